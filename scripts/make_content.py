#!/usr/bin/env python3
"""Makes the game's content and shared facts (game/content/*.json) and the question bank
(game/content/bank/*.json) into what the builds read.

Usage: make_content.py [--content FOLDER] [--header FILE] [--script FILE] [--bank-script FILE]
                       [--items-script FILE] [--bank-file FILE] [--review FILE]
                       [--fill TEMPLATE OUTPUT]...

  --header       a C++ header of constexpr data (SITUATIONS, BANK, TRANSLATIONS, LICENSE_TEXT, ...)
  --script       content.js, a classic script setting the frozen globalThis.SeulgiContent (and
                 module.exports under node) for the page and the tests, without the bank's items
  --bank-script  bank.js, the bank's items the same way (globalThis.SeulgiBank), for the tests:
                 the module has its own compiled copy, and the page never reads them
  --items-script record_items.js, each question's text and right answer by the id an answer row
                 names it by (globalThis.SeulgiRecordItems), for the records view
  --bank-file    the bank's items as the browser's module reads them when a practice starts (see
                 game/question_bank.hpp): one item a line, its fields split by tabs
  --review       the bank as Markdown for its readers, docs/content/questions.md in the repository
  --fill         TEMPLATE with each @name@ replaced by that fact (@sessionFile@, @levels@, ...)

A file that is not valid JSON, or whose content the game cannot use, stops it with one line per
fault, "file:line: what", and status 1; nothing is written then. Python's standard library only.
"""

import argparse
import bisect
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "game" / "content"
FILES = ("situations.json", "texts.json", "dialogs.json", "facts.json")

# The keys the game asks the catalogue for.
CATALOGUE_KEYS = (
    "press_space", "controls", "level", "question", "score", "complete", "all_complete",
    "next_level", "next_level_or_menu", "menu", "press_i", "license_title", "press_esc",
    "pick_answer", "correct", "records_moved", "records_not_kept", "text_size_normal",
    "text_size_large", "practice_title", "practice_resume", "practice_unavailable",
    "practice_length", "practice_progress", "practice_right_way", "practice_praise_1",
    "practice_praise_2", "practice_praise_3", "practice_praise_4", "practice_next",
    "practice_done", "practice_score", "practice_went_well", "practice_keep_going",
    "practice_remember", "practice_to_menu", "player_pick_title", "player_pick_previous",
    "player_pick_next", "player_pick_back", "player_colour_0", "player_colour_1",
    "player_colour_2", "player_colour_3", "player_colour_4", "player_colour_5",
    # The desktop's "사람 관리".
    "people_title", "people_rename", "people_remove", "people_add", "people_none",
    "people_page_back", "people_page_next", "people_name", "people_save", "people_cancel",
    "people_name_empty", "people_name_taken", "people_full", "people_remove_ask",
    "people_remove_again", "people_keep", "people_not_moved", "people_not_saved",
    "people_no_folder", "wrong",
)
# The texts the game puts together around numbers: the two summaries and the banner's last line.
COMPOSED_KEYS = ("levelScore", "totalScore", "platform")
# A page text that differs by the input in use: for a keyboard, and for touch alone.
PAGE_INPUTS = ("keys", "touch")
# The page's three dialogs; only the level summary has a second button.
DIALOGS = {"levelComplete": True, "gameComplete": False, "guide": False}
# The session logger names the file after the game.
SESSION_FILE_SUFFIX = "_sessions.csv"
# The bank's folder inside the content's, one file per domain, named in the facts' "bankDomains".
BANK = "bank"
BANK_FIELDS = ("id", "domain", "grade", "q", "answer", "wrong", "reason")
GRADES = (1, 2, 3)
BANK_WRONG = 3
# The command that makes the review file of the repository again.
REVIEW_COMMAND = "python3 scripts/make_content.py --review docs/content/questions.md"


class ContentError(Exception):
    """The faults found, each "file:line: what"."""

    def __init__(self, faults):
        super().__init__("\n".join(faults))
        self.faults = faults


# ---- Reading: JSON values with the line each begins on ----


def _shown(path):
    try:
        return path.relative_to(ROOT).as_posix()
    except ValueError:
        return str(path)


class _Located:
    """The line of every value of a valid JSON text, by its path of keys and indices, and the keys
    an object gives twice (which the json module would silently take the last of)."""

    def __init__(self, text):
        self.text = text
        self.starts = [0] + [m.end() for m in re.finditer("\n", text)]
        self.lines = {}
        self.repeated = []
        self._value(0, ())

    def line_at(self, index):
        return bisect.bisect_right(self.starts, index)

    def _skip(self, i):
        while i < len(self.text) and self.text[i] in " \t\r\n":
            i += 1
        return i

    def _string_end(self, i):
        i += 1
        while self.text[i] != '"':
            i += 2 if self.text[i] == "\\" else 1
        return i + 1

    def _value(self, i, path):
        i = self._skip(i)
        self.lines[path] = self.line_at(i)
        opening = self.text[i]
        if opening == '"':
            return self._string_end(i)
        if opening not in "{[":
            while i < len(self.text) and self.text[i] not in ",]} \t\r\n":
                i += 1
            return i
        closing = "}" if opening == "{" else "]"
        i = self._skip(i + 1)
        if self.text[i] == closing:
            return i + 1
        seen = {}
        index = 0
        while True:
            if opening == "{":
                i = self._skip(i)
                end = self._string_end(i)
                key = json.loads(self.text[i:end])
                if key in seen:
                    self.repeated.append((self.line_at(i), key, seen[key]))
                seen.setdefault(key, self.line_at(i))
                i = self._skip(end) + 1  # past the colon
            else:
                key = index
                index += 1
            i = self._skip(self._value(i, path + (key,)))
            if self.text[i] == closing:
                return i + 1
            i += 1  # past the comma


def _read(path):
    """The file's value and its lines; a fault of encoding or syntax raises ContentError."""
    shown = _shown(path)
    data = path.read_bytes()
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        line = data[: error.start].count(b"\n") + 1
        raise ContentError([f"{shown}:{line}: not UTF-8 text (byte {data[error.start]:#04x})"])
    try:
        value = json.loads(text)
    except json.JSONDecodeError as error:
        raise ContentError([f"{shown}:{error.lineno}: {error.msg} (column {error.colno})"])
    located = _Located(text)
    faults = [f'{shown}:{line}: "{key}" is given twice (first on line {first})'
              for line, key, first in located.repeated]
    if faults:
        raise ContentError(faults)
    return value, located.lines


# ---- Checking ----


def _kind(value):
    if isinstance(value, bool):
        return "true or false"
    if value is None:
        return "null"
    return {dict: "an object", list: "a list", str: "a text", int: "a number",
            float: "a number"}[type(value)]


class _Checks:
    """The checks of one file; each fault is kept with the line of the value it is about."""

    def __init__(self, path, faults):
        self.value, self.lines = _read(path)
        self.shown = _shown(path)
        self.faults = faults

    def fault(self, path, message):
        while path not in self.lines:
            path = path[:-1]
        self.faults.append(f"{self.shown}:{self.lines[path]}: {message}")

    def get(self, path):
        value = self.value
        for key in path:
            value = value[key]
        return value

    def text(self, path, name, may_be_empty=False):
        value = self.get(path)
        if not isinstance(value, str):
            self.fault(path, f"{name} should be a text in quotes, not {_kind(value)}")
            return False
        if not value and not may_be_empty:
            self.fault(path, f"{name} is empty")
            return False
        control = re.search(r"[\x00-\x1f\x7f\u2028\u2029]", value)
        if control:
            self.fault(path, f"{name} holds a line break or another control character "
                       f"(U+{ord(control.group()):04X}); it is shown on one line")
            return False
        return True

    def whole_number(self, path, name, least):
        value = self.get(path)
        if isinstance(value, bool) or not isinstance(value, int):
            self.fault(path, f"{name} should be a whole number, not {_kind(value)}")
            return False
        if value < least:
            self.fault(path, f"{name} should be at least {least}, not {value}")
            return False
        return True

    def list(self, path, name, least=1):
        value = self.get(path)
        if not isinstance(value, list):
            self.fault(path, f"{name} should be a list in [ ], not {_kind(value)}")
            return False
        if len(value) < least:
            self.fault(path, f"{name} should have at least {least}, not {len(value)}")
            return False
        return True

    def object(self, path, name, required, optional=()):
        """True when the value at `path` is an object with every field of `required`; a field
        that is neither required nor `optional` is a fault too, but its fellows are still
        checked."""
        value = self.get(path)
        if not isinstance(value, dict):
            self.fault(path, f"{name} should be an object in {{ }}, not {_kind(value)}")
            return False
        whole = True
        for field in required:
            if field not in value:
                self.fault(path, f'{name} has no "{field}"')
                whole = False
        known = tuple(required) + tuple(optional)
        for field in value:
            if field not in known:
                self.fault(path + (field,), f'{name}: "{field}" is not one of its fields '
                           f"({', '.join(known)})")
        return whole


def _name_part(checks, field, what):
    """A text that becomes part of a file's or a folder's name."""
    if not checks.text((field,), f'"{field}"'):
        return False
    if not re.fullmatch(r"[a-z0-9_]+", checks.get((field,))):
        checks.fault((field,), f'"{field}" is {what}: use only a to z, 0 to 9 and _')
        return False
    return True


def _check_columns(checks):
    if not checks.list(("columns",), '"columns"'):
        return False
    whole = True
    seen = {}
    for i, column in enumerate(checks.get(("columns",))):
        name = f"column {i + 1}"
        if not checks.text(("columns", i), name):
            whole = False
        elif column in seen:
            checks.fault(("columns", i), f'{name} repeats column {seen[column]}, "{column}"')
            whole = False
        else:
            seen[column] = i + 1
    return whole


def _check_options(checks, levels):
    """The option counts by level: entries from level 1 on, each starting after the one before."""
    if not checks.list(("optionsPerLevel",), '"optionsPerLevel"'):
        return False
    whole = True
    previous = 0
    for i in range(len(checks.get(("optionsPerLevel",)))):
        path = ("optionsPerLevel", i)
        name = f'entry {i + 1} of "optionsPerLevel"'
        if not (checks.object(path, name, ("fromLevel", "options")) and
                checks.whole_number(path + ("fromLevel",), f'{name}: "fromLevel"', 1) and
                checks.whole_number(path + ("options",), f'{name}: "options"', 2)):
            whole = False
            continue
        first = checks.get(path + ("fromLevel",))
        if i == 0 and first != 1:
            checks.fault(path + ("fromLevel",), f"{name} should start at level 1, not {first}")
            whole = False
        elif first <= previous:
            checks.fault(path + ("fromLevel",), f"{name} should start after level {previous}")
            whole = False
        elif levels is not None and first > levels:
            checks.fault(path + ("fromLevel",), f"{name} starts after the last level, {levels}")
            whole = False
        previous = first
    return whole


def _check_facts(checks):
    """Whether the facts are whole, so that the other files can be checked against them."""
    fields = ("game", "sessionFolder", "sessionFile", "columns", "levels", "questionsPerLevel",
              "optionsPerLevel", "screen", "smallTextSize", "bankDomains")
    if not checks.object((), "the facts", fields):
        return False
    results = [_name_part(checks, "sessionFolder", "a folder's name")]
    game = _name_part(checks, "game", "the session file's name")
    results.append(game)
    if checks.text(("sessionFile",), '"sessionFile"') and game:
        expected = checks.get(("game",)) + SESSION_FILE_SUFFIX
        if checks.get(("sessionFile",)) != expected:
            checks.fault(("sessionFile",), f'"sessionFile" should be "{expected}": the session '
                         f'logger names the file after the game, followed by "{SESSION_FILE_SUFFIX}"')
            results.append(False)
    else:
        results.append(False)
    results.append(_check_columns(checks))
    levels = checks.whole_number(("levels",), '"levels"', 1)
    results.append(levels)
    results.append(checks.whole_number(("questionsPerLevel",), '"questionsPerLevel"', 1))
    results.append(_check_options(checks, checks.get(("levels",)) if levels else None))
    results.append(checks.object(("screen",), '"screen"', ("width", "height")) and all(
        [checks.whole_number(("screen", side), f'"screen": "{side}"', 1)
         for side in ("width", "height")]))
    results.append(checks.whole_number(("smallTextSize",), '"smallTextSize"', 1))
    results.append(_check_domains(checks))
    return all(results)


def _check_domains(checks):
    """The bank's domains: each names its file (without ".json", which is also its items' id
    prefix), its text, and whether its items must name the guidance they follow."""
    if not checks.list(("bankDomains",), '"bankDomains"'):
        return False
    whole = True
    files, names = {}, {}
    for i, entry in enumerate(checks.get(("bankDomains",))):
        path = ("bankDomains", i)
        name = f'domain {i + 1} of "bankDomains"'
        if not checks.object(path, name, ("file", "domain", "needsSource")):
            whole = False
            continue
        if not isinstance(entry["needsSource"], bool):
            checks.fault(path + ("needsSource",), f'{name}: "needsSource" should be true or '
                         f'false, not {_kind(entry["needsSource"])}')
            whole = False
        if not checks.text(path + ("file",), f'{name}: "file"') or \
                not checks.text(path + ("domain",), f'{name}: "domain"'):
            whole = False
            continue
        if not re.fullmatch(r"[a-z]+", entry["file"]):
            checks.fault(path + ("file",), f'{name}: "file" is a file\'s name and its items\' id '
                         "prefix: use only a to z")
            whole = False
        for key, seen in (("file", files), ("domain", names)):
            if entry[key] in seen:
                checks.fault(path + (key,), f'{name} has the "{key}" of domain {seen[entry[key]]}')
                whole = False
            seen.setdefault(entry[key], i + 1)
    return whole


def _check_situations(checks, facts):
    if not checks.list((), "the situations"):
        return
    situations = checks.get(())
    if facts and len(situations) < facts["questionsPerLevel"]:
        checks.fault((), f"there are {len(situations)} situations; a level asks "
                     f'{facts["questionsPerLevel"]} different ones ("questionsPerLevel")')
    most_options = max(entry["options"] for entry in facts["optionsPerLevel"]) if facts else 0
    questions = {}
    for s in range(len(situations)):
        name = f"situation {s + 1}"
        if not checks.object((s,), name, ("question", "answer", "wrong")):
            continue
        texts = {}
        if checks.text((s, "question"), f"{name}: the question"):
            question = situations[s]["question"]
            if question in questions:
                checks.fault((s, "question"), f"{name} has the question of situation "
                             f"{questions[question] + 1} again")
            questions.setdefault(question, s)
        if checks.text((s, "answer"), f"{name}: the answer"):
            texts[situations[s]["answer"]] = "the answer"
        if not checks.list((s, "wrong"), f"{name}: the wrong answers"):
            continue
        wrong = situations[s]["wrong"]
        if len(wrong) < most_options - 1:
            checks.fault((s, "wrong"), f"{name} has {len(wrong)} wrong answers; a level of "
                         f"{most_options} options needs {most_options - 1}")
        for w, text in enumerate(wrong):
            label = f"wrong answer {w + 1}"
            if not checks.text((s, "wrong", w), f"{name}: {label}"):
                continue
            if text in texts:
                checks.fault((s, "wrong", w), f"{name}: {label} is the same as {texts[text]}")
            texts.setdefault(text, label)


def _check_page(checks):
    """The host page's own words: each a text, or the pair it shows by the input in use."""
    page = checks.get(("page",))
    if not isinstance(page, dict):
        checks.fault(("page",), f'"page" should be an object in {{ }}, not {_kind(page)}')
        return
    for key, value in page.items():
        if isinstance(value, dict):
            if checks.object(("page", key), f'"page": "{key}"', PAGE_INPUTS):
                for kind in PAGE_INPUTS:
                    checks.text(("page", key, kind), f'"page": "{key}": "{kind}"')
        else:
            checks.text(("page", key), f'"page": "{key}"')


def _check_texts(checks):
    fields = ("title", "subtitle", "caption", "guide", "catalogue", "composed", "page")
    if not checks.object((), "the texts", fields):
        return
    for field in ("title", "subtitle", "caption"):
        checks.text((field,), f'"{field}"')
    if checks.list(("guide",), '"guide"'):
        for i in range(len(checks.get(("guide",)))):
            checks.text(("guide", i), f"guide line {i + 1}", may_be_empty=True)
    if checks.object(("catalogue",), "the catalogue", CATALOGUE_KEYS):
        for key in CATALOGUE_KEYS:
            checks.text(("catalogue", key), f'the catalogue\'s "{key}"')
    if checks.object(("composed",), '"composed"', COMPOSED_KEYS):
        for key in COMPOSED_KEYS:
            checks.text(("composed", key), f'"composed": "{key}"')
    _check_page(checks)


def _check_dialogs(checks):
    if not checks.object((), "the dialogs", tuple(DIALOGS)):
        return
    kickers = {}
    for dialog, two_buttons in DIALOGS.items():
        fields = ("kicker", "kickerOnPage", "title", "body", "primary")
        fields += ("secondary",) if two_buttons else ()
        if not checks.object((dialog,), f'dialog "{dialog}"', fields):
            continue
        if not all([checks.text((dialog, field), f'dialog "{dialog}": "{field}"')
                    for field in fields]):
            continue
        kicker = checks.get((dialog, "kicker"))
        if kicker in kickers:
            checks.fault((dialog, "kicker"), f'dialog "{dialog}" has the kicker of dialog '
                         f'"{kickers[kicker]}": the page tells the dialogs apart by it')
        kickers.setdefault(kicker, dialog)


def _situation_texts(situations):
    """The texts of the situations (checked already; a malformed one gives what it can)."""
    texts = set()
    for situation in situations if isinstance(situations, list) else ():
        if not isinstance(situation, dict):
            continue
        wrong = situation.get("wrong")
        for text in [situation.get("question"), situation.get("answer"),
                     *(wrong if isinstance(wrong, list) else ())]:
            if isinstance(text, str):
                texts.add(text)
    return texts


class _BankSeen:
    """What the bank's files have given so far, across files: ids and questions, each with where
    it stands, and the situations' texts, which the bank must not repeat."""

    def __init__(self, situation_texts):
        self.ids = {}
        self.questions = {}
        self.situation_texts = situation_texts


def _check_bank_item(checks, i, domain, seen):
    """Whether item `i` of a domain's file is whole; the faults found are kept."""
    name = f"item {i + 1}"
    optional = ("source",)
    if not checks.object((i,), name, BANK_FIELDS, optional):
        return False
    item = checks.get((i,))
    whole = True
    if checks.text((i, "id"), f'{name}: "id"'):
        prefix = domain["file"] + "-"
        if not re.fullmatch(re.escape(prefix) + r"[0-9]{3}", item["id"]):
            checks.fault((i, "id"), f'{name}: "id" should be "{prefix}" and three digits, '
                         f'not "{item["id"]}"')
            whole = False
        elif item["id"] in seen.ids:
            checks.fault((i, "id"), f'{name}: "id" {item["id"]} is given again (first in '
                         f"{seen.ids[item['id']]})")
            whole = False
        seen.ids.setdefault(item["id"], f"{checks.shown}:{checks.lines[(i, 'id')]}")
    else:
        whole = False
    if checks.text((i, "domain"), f'{name}: "domain"') and item["domain"] != domain["domain"]:
        checks.fault((i, "domain"), f'{name}: "domain" should be "{domain["domain"]}", the '
                     f"domain of this file, not \"{item['domain']}\"")
        whole = False
    grade = item["grade"]
    if isinstance(grade, bool) or not isinstance(grade, int) or grade not in GRADES:
        shown = grade if _kind(grade) == "a number" else _kind(grade)
        checks.fault((i, "grade"), f'{name}: "grade" should be 1, 2 or 3, not {shown}')
        whole = False
    texts = {}
    if checks.text((i, "q"), f"{name}: the question"):
        if not item["q"].endswith("?"):
            checks.fault((i, "q"), f"{name}: the question should end with a question mark")
            whole = False
        if item["q"] in seen.questions:
            checks.fault((i, "q"), f"{name} has the question of {seen.questions[item['q']]} again")
            whole = False
        seen.questions.setdefault(item["q"], f"{checks.shown}:{checks.lines[(i, 'q')]}")
        texts[item["q"]] = "the question"
    else:
        whole = False
    if checks.text((i, "answer"), f"{name}: the answer"):
        if item["answer"] in texts:
            checks.fault((i, "answer"), f"{name}: the answer is the same as the question")
            whole = False
        texts.setdefault(item["answer"], "the answer")
    else:
        whole = False
    if checks.list((i, "wrong"), f"{name}: the wrong answers"):
        if len(item["wrong"]) != BANK_WRONG:
            checks.fault((i, "wrong"), f"{name} has {len(item['wrong'])} wrong answers, not "
                         f"{BANK_WRONG}")
            whole = False
        for w, text in enumerate(item["wrong"]):
            label = f"wrong answer {w + 1}"
            if not checks.text((i, "wrong", w), f"{name}: {label}"):
                whole = False
            elif text in texts:
                checks.fault((i, "wrong", w), f"{name}: {label} is the same as {texts[text]}")
                whole = False
            else:
                texts[text] = label
    else:
        whole = False
    for text, label in texts.items():
        if text in seen.situation_texts:
            checks.fault((i,), f"{name}: {label} is a text of game/content/situations.json; "
                         "the bank's texts are its own")
            whole = False
    if checks.text((i, "reason"), f"{name}: the reason"):
        if not item["reason"].endswith("."):
            checks.fault((i, "reason"), f"{name}: the reason should be one sentence ending "
                         'with "."')
            whole = False
    else:
        whole = False
    if "source" in item:
        whole = checks.text((i, "source"), f'{name}: "source"') and whole
    elif domain["needsSource"]:
        checks.fault((i,), f'{name} has no "source": every item of {domain["domain"]} names '
                     "the guidance it follows")
        whole = False
    return whole


def _read_bank(folder, domains, situations, faults):
    """The bank's items in the order of the domains and of their files. A domain without a file
    has no items yet; a file of no domain is a fault."""
    bank = Path(folder) / BANK
    by_file = {domain["file"] + ".json": domain for domain in domains}
    present = sorted(path.name for path in bank.glob("*.json")) if bank.is_dir() else []
    for name in present:
        if name not in by_file:
            faults.append(f"{_shown(bank / name)}:1: is the file of no domain; the domains' files "
                          f"are {', '.join(by_file)} (\"bankDomains\" in facts.json)")
    seen = _BankSeen(_situation_texts(situations))
    items = []
    for name, domain in by_file.items():
        if name not in present:
            continue
        try:
            checks = _Checks(bank / name, faults)
        except ContentError as error:
            faults.extend(error.faults)
            continue
        if not checks.list((), f"the items of {domain['domain']}", least=0):
            continue
        for i in range(len(checks.get(()))):
            if _check_bank_item(checks, i, domain, seen):
                items.append(checks.get((i,)))
    return items


def load(folder=CONTENT):
    """The content as content.js holds it; raises ContentError with every fault found."""
    folder = Path(folder)
    faults = []
    read = {}
    for name in FILES:
        try:
            read[name] = _Checks(folder / name, faults)
        except ContentError as error:
            faults.extend(error.faults)
        except OSError as error:
            faults.append(f"{_shown(folder / name)}:1: cannot be read ({error.strerror})")
    facts = None
    if "facts.json" in read and _check_facts(read["facts.json"]):
        facts = read["facts.json"].value
    if "situations.json" in read:
        _check_situations(read["situations.json"], facts)
    if "texts.json" in read:
        _check_texts(read["texts.json"])
    if "dialogs.json" in read:
        _check_dialogs(read["dialogs.json"])
    bank = []
    if facts:
        situations = read["situations.json"].value if "situations.json" in read else []
        bank = _read_bank(folder, facts["bankDomains"], situations, faults)
    if faults:
        raise ContentError(faults)

    texts = read["texts.json"].value
    dialogs = dict(read["dialogs.json"].value)
    dialogs["kickers"] = {d["kicker"]: d["kickerOnPage"] for d in read["dialogs.json"].value.values()}
    return {
        "title": texts["title"],
        "subtitle": texts["subtitle"],
        "caption": texts["caption"],
        "guide": "".join(line + "\n" for line in texts["guide"]),
        "catalogue": texts["catalogue"],
        "composed": texts["composed"],
        "page": texts["page"],
        "situations": read["situations.json"].value,
        "bank": bank,
        "dialogs": dialogs,
        **facts,
    }


def texts(value):
    """Every text the content holds, keys included, for the font cuts."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)


# ---- Writing ----


def _cpp(text):
    # "??" is escaped so that no compiler could read a trigraph; nothing else needs it, as the
    # checks let no control character through.
    body = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("??", "?\\?")
    return f'"{body}"'


def header(content):
    situations = content["situations"]
    wrong = [text for situation in situations for text in situation["wrong"]]
    lines = [
        "// Made by scripts/make_content.py from game/content/*.json; edit those, not this.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <span>",
        "#include <string_view>",
        "#include <utility>",
        "",
        '#include "game/content_types.hpp"',
        "",
        "namespace seulgi {",
        "",
        f"inline constexpr std::string_view GAME_TITLE = {_cpp(content['title'])};",
        f"inline constexpr std::string_view GAME_SUBTITLE = {_cpp(content['subtitle'])};",
        f"inline constexpr std::string_view GAME_CAPTION = {_cpp(content['caption'])};",
        "inline constexpr std::string_view LICENSE_TEXT =",
    ]
    guide = content["guide"].splitlines(keepends=True)
    lines += [f"    {_cpp(line)}" for line in guide]
    lines[-1] += ";"
    catalogue = content["catalogue"]
    lines.append("inline constexpr std::array<std::pair<std::string_view, std::string_view>, "
                 f"{len(catalogue)}> TRANSLATIONS{{{{")
    lines += [f"    {{{_cpp(key)}, {_cpp(text)}}}," for key, text in catalogue.items()]
    lines.append("}};")
    composed = content["composed"]
    lines += [
        f"inline constexpr std::string_view LEVEL_SCORE_TEXT = {_cpp(composed['levelScore'])};",
        f"inline constexpr std::string_view TOTAL_SCORE_TEXT = {_cpp(composed['totalScore'])};",
        f"inline constexpr std::string_view BANNER_PLATFORM_TEXT = {_cpp(composed['platform'])};",
        "",
        f"inline constexpr std::array<std::string_view, {len(wrong)}> SITUATION_WRONG_ANSWERS{{{{",
    ]
    lines += [f"    {_cpp(text)}," for text in wrong]
    lines.append("}};")
    lines.append(f"inline constexpr std::array<Situation, {len(situations)}> SITUATIONS{{{{")
    first = 0
    for situation in situations:
        count = len(situation["wrong"])
        lines += [
            f"    {{{_cpp(situation['question'])},",
            f"     {_cpp(situation['answer'])},",
            f"     std::span(SITUATION_WRONG_ANSWERS).subspan({first}, {count})}},",
        ]
        first += count
    lines.append("}};")
    lines += _bank_header(content)
    lines.append("")
    for name, dialog in (("LEVEL_COMPLETE_DIALOG", "levelComplete"),
                         ("GAME_COMPLETE_DIALOG", "gameComplete"), ("GUIDE_DIALOG", "guide")):
        texts_of = content["dialogs"][dialog]
        lines.append(f"inline constexpr DialogTexts {name}{{")
        lines += [f"    .{field} = {_cpp(texts_of[field])},"
                  for field in ("kicker", "title", "body", "primary", "secondary")
                  if field in texts_of]
        lines.append("};")
    columns = content["columns"]
    options = content["optionsPerLevel"]
    lines += [
        "",
        f"inline constexpr std::string_view GAME_KEY = {_cpp(content['game'])};",
        f"inline constexpr std::string_view SESSION_FOLDER = {_cpp(content['sessionFolder'])};",
        f"inline constexpr std::string_view SESSION_FILE = {_cpp(content['sessionFile'])};",
        f"inline constexpr std::array<std::string_view, {len(columns)}> SESSION_COLUMNS{{{{",
    ]
    lines += [f"    {_cpp(column)}," for column in columns]
    lines += [
        "}};",
        f"inline constexpr int TOTAL_LEVELS = {content['levels']};",
        f"inline constexpr int TRIALS_PER_LEVEL = {content['questionsPerLevel']};",
        f"inline constexpr std::array<LevelOptions, {len(options)}> LEVEL_OPTIONS{{{{",
    ]
    lines += [f"    {{.first_level = {entry['fromLevel'] - 1}, .option_count = {entry['options']}}},"
              for entry in options]
    lines += [
        "}};",
        f"inline constexpr ScreenSize LOGICAL_SCREEN{{{content['screen']['width']}, "
        f"{content['screen']['height']}}};",
        f"inline constexpr int SMALL_TEXT_SIZE = {content['smallTextSize']};",
        "",
        "}  // namespace seulgi",
    ]
    return "\n".join(lines) + "\n"


def _bank_header(content):
    bank = content["bank"]
    lines = ["", f"inline constexpr std::array<std::string_view, {len(bank)}> BANK_IDS{{{{"]
    lines += [f"    {_cpp(item['id'])}," for item in bank]
    lines += ["}};", f"inline constexpr std::array<BankItem, {len(bank)}> BANK{{{{"]
    for item in bank:
        wrong = ", ".join(_cpp(text) for text in item["wrong"])
        lines += [
            f"    {{.id = {_cpp(item['id'])},",
            f"     .domain = {_cpp(item['domain'])},",
            f"     .grade = {item['grade']},",
            f"     .q = {_cpp(item['q'])},",
            f"     .answer = {_cpp(item['answer'])},",
            f"     .wrong = {{{{{wrong}}}}},",
            f"     .reason = {_cpp(item['reason'])},",
        ]
        if "source" in item:
            lines.append(f"     .source = {_cpp(item['source'])},")
        lines.append("    },")
    lines.append("}};")
    return lines


def script(content):
    """content.js: everything but the bank's items, which the page would download for nothing."""
    return _frozen_script("SeulgiContent", {key: value for key, value in content.items()
                                            if key != "bank"},
                          "The game's content and shared facts")


def bank_script(content):
    return _frozen_script("SeulgiBank", content["bank"], "The question bank's items")


def items_script(content):
    """record_items.js: what the records view says of a question an answer row names, the bank's
    by its id and the game's by its 1-based number."""
    items = {
        "practice": {item["id"]: {"q": item["q"], "answer": item["answer"],
                                  "domain": item["domain"]} for item in content["bank"]},
        "game": {str(number): {"q": situation["question"], "answer": situation["answer"]}
                 for number, situation in enumerate(content["situations"], 1)},
    }
    return _frozen_script("SeulgiRecordItems", items, "The questions the answers name")


def bank_file(content):
    # No text of the bank holds a control character (the checks above), so tabs and line breaks
    # cannot stand inside a field.
    lines = []
    for item in content["bank"]:
        fields = [item["id"], item["domain"], str(item["grade"]), item["q"], item["answer"],
                  *item["wrong"], item["reason"], item.get("source", "")]
        lines.append("\t".join(fields) + "\n")
    return "".join(lines)


def _frozen_script(name, value, what):
    # ASCII, and with no "<" at all, so that the script can be inlined in an HTML <script> element
    # (the records report does) and read whatever charset a server names.
    data = json.dumps(value, ensure_ascii=True, indent=2).replace("<", "\\u003c")
    return (
        "// Made by scripts/make_content.py from game/content/*.json; edit those, not this.\n"
        f"// {what}: globalThis.{name}, and module.exports under\n"
        "// node. Frozen all the way down, so that no reader can change what another reads.\n"
        "(function (root) {\n"
        "  'use strict';\n"
        "  var freeze = function (value) {\n"
        "    if (value !== null && typeof value === 'object') {\n"
        "      Object.values(value).forEach(freeze);\n"
        "      Object.freeze(value);\n"
        "    }\n"
        "    return value;\n"
        "  };\n"
        f"  var content = freeze({data});\n"
        f"  root.{name} = content;\n"
        "  if (typeof module === 'object' && module.exports) {\n"
        "    module.exports = content;\n"
        "  }\n"
        "})(globalThis);\n"
    )


# What each grade asks of the player, as the review file names it.
GRADE_NAMES = {
    1: "단서가 하나인 문항",
    2: "그럴듯한 함정이 있는 문항",
    3: "두 단계나 순서를 따지거나 습관과 다른 판단이 필요한 문항",
}


def _md(text):
    # "~" between two words would strike them through in some readers.
    return text.replace("\\", "\\\\").replace("~", "\\~")


def review(content):
    """The bank by domain and grade, with each item's answers, reason and source, for a carer, a
    clinician or a teacher who checks the content."""
    bank = content["bank"]
    domains = [domain["domain"] for domain in content["bankDomains"]]
    lines = [
        "<!-- Made by scripts/make_content.py from game/content/bank/*.json; edit those, not this."
        f" Refresh: {REVIEW_COMMAND} -->",
        "# 슬기곳간 문항 모음",
        "",
        f"생활 속 문제를 푸는 연습 문항 {len(bank)}개를 영역과 단계에 따라 모았습니다. "
        "문항마다 맞는 답, 틀린 답 셋, 맞는 답이 문제를 푸는 까닭, 그리고 안전·건강·돈·날씨 "
        "문항이 따르는 공공 안내를 적었습니다.",
        "",
        "단계: " + ", ".join(f"{grade}단계는 {name}" for grade, name in GRADE_NAMES.items()) + ".",
        "",
        "| 영역 | " + " | ".join(f"{grade}단계" for grade in GRADE_NAMES) + " | 모두 |",
        "|---|" + "---:|" * (len(GRADE_NAMES) + 1),
    ]
    for domain in domains:
        counts = [sum(1 for item in bank if item["domain"] == domain and item["grade"] == grade)
                  for grade in GRADE_NAMES]
        lines.append(f"| {domain} | " + " | ".join(map(str, counts)) + f" | {sum(counts)} |")
    for domain in domains:
        items = [item for item in bank if item["domain"] == domain]
        lines += ["", f"## {domain} ({len(items)}문항)"]
        for grade, name in GRADE_NAMES.items():
            graded = [item for item in items if item["grade"] == grade]
            if not graded:
                continue
            lines += ["", f"### {grade}단계: {name} ({len(graded)}문항)"]
            for item in graded:
                lines += [
                    "",
                    f"**{item['id']}** {_md(item['q'])}",
                    "",
                    f"- 맞는 답: {_md(item['answer'])}",
                    *(f"- 틀린 답: {_md(text)}" for text in item["wrong"]),
                    f"- 까닭: {_md(item['reason'])}",
                ]
                if "source" in item:
                    lines.append(f"- 근거: {_md(item['source'])}")
    return "\n".join(lines) + "\n"


def fill(template, content, shown):
    """The template with each @name@ replaced by that fact; a name that is no fact is a fault."""
    faults = []

    def value(match):
        name = match.group(1)
        fact = content.get(name)
        if not isinstance(fact, (str, int)) or isinstance(fact, bool):
            line = template.count("\n", 0, match.start()) + 1
            faults.append(f"{shown}:{line}: @{name}@ names no text or number of the content")
            return match.group()
        return str(fact)

    filled = re.sub(r"@([A-Za-z]+)@", value, template)
    if faults:
        raise ContentError(faults)
    return filled


def _write(path, text):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", type=Path, default=CONTENT)
    parser.add_argument("--header", type=Path)
    parser.add_argument("--script", type=Path)
    parser.add_argument("--bank-script", type=Path)
    parser.add_argument("--items-script", type=Path)
    parser.add_argument("--bank-file", type=Path)
    parser.add_argument("--review", type=Path)
    parser.add_argument("--fill", nargs=2, action="append", default=[], type=Path,
                        metavar=("TEMPLATE", "OUTPUT"))
    arguments = parser.parse_args(argv)
    try:
        content = load(arguments.content)
        filled = [(output, fill(template.read_text(encoding="utf-8"), content, _shown(template)))
                  for template, output in arguments.fill]
    except ContentError as error:
        for fault in error.faults:
            print(fault, file=sys.stderr)
        return 1
    if arguments.header:
        _write(arguments.header, header(content))
    if arguments.script:
        _write(arguments.script, script(content))
    if arguments.bank_script:
        _write(arguments.bank_script, bank_script(content))
    if arguments.items_script:
        _write(arguments.items_script, items_script(content))
    if arguments.bank_file:
        _write(arguments.bank_file, bank_file(content))
    if arguments.review:
        _write(arguments.review, review(content))
    for output, text in filled:
        _write(output, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
