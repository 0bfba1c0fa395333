#!/usr/bin/env python3
"""scripts/make_content.py, run as the build runs it: the content as it stands makes the header,
the script and a filled template; each malformed file stops it with "file:line: what" and
status 1, and nothing is written.

Every case below is the real content with one fault planted in one file. Usage:
make_content_test.py [unittest args]"""

import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "game" / "content"
MAKER = ROOT / "scripts" / "make_content.py"


def replace(old, new, count=1):
    def edit(text):
        if text.count(old) < count:
            raise AssertionError(f"the content no longer holds {old!r}: the case needs mending")
        return text.replace(old, new, count)
    return edit


def situation_field(number, field):
    """The text of a field of the real situation `number` (from 1)."""
    situations = json.loads((CONTENT / "situations.json").read_text(encoding="utf-8"))
    return situations[number - 1][field]


def three_situations(text):
    situations = json.loads(text)[:3]
    return json.dumps(situations, ensure_ascii=False, indent=2)


FIRST_QUESTION = situation_field(1, "question")
SECOND_ANSWER = situation_field(2, "answer")
SECOND_WRONG = situation_field(2, "wrong")
FOURTH_QUESTION = situation_field(4, "question")

def quoted(text):
    return json.dumps(text, ensure_ascii=False)


# (name, file, the fault planted, [(marker, what is said)]): each fault is told on the line that
# holds its marker, or its marker's nth occurrence when the marker is (text, n).
CASES = [
    ("a missing comma", "situations.json",
     replace(f"{quoted(situation_field(1, 'answer'))},\n", f"{quoted(situation_field(1, 'answer'))}\n"),
     [('"wrong": [', "Expecting ',' delimiter (column 5)")]),
    ("a comma after the last entry", "texts.json",
     replace('"다시 한 번 생각해 보세요."\n', '"다시 한 번 생각해 보세요.",\n'),
     [('  },\n  "composed"', "Expecting property name enclosed in double quotes (column 3)")]),
    ("text saved in another encoding", "situations.json", lambda text: text.encode("cp949"),
     [(FIRST_QUESTION, "not UTF-8 text (byte 0xbe)")]),
    ("a field missing", "situations.json",
     replace(f'    "answer": {quoted(SECOND_ANSWER)},\n', ""),
     [(("  {", 2), 'situation 2 has no "answer"')]),
    ("a number for a text", "situations.json", replace(quoted(SECOND_ANSWER), "5"),
     [('"answer": 5', "situation 2: the answer should be a text in quotes, not a number")]),
    ("an empty text", "situations.json", replace(quoted(SECOND_ANSWER), '""'),
     [('"answer": ""', "situation 2: the answer is empty")]),
    ("a line break in a text", "situations.json",
     replace(quoted(SECOND_ANSWER), '"두 줄로\\n된 답"'),
     [("두 줄로", "situation 2: the answer holds a line break or another control character "
       "(U+000A); it is shown on one line")]),
    ("too few wrong answers for four options", "situations.json",
     replace(f",\n      {quoted(SECOND_WRONG[2])}\n", "\n"),
     [(('"wrong": [', 2), "situation 2 has 2 wrong answers; a level of 4 options needs 3")]),
    ("the answer among the wrong ones", "situations.json",
     replace(quoted(SECOND_WRONG[1]), quoted(SECOND_ANSWER)),
     [((quoted(SECOND_ANSWER), 2), "situation 2: wrong answer 2 is the same as the answer")]),
    ("a situation twice", "situations.json",
     replace(quoted(FOURTH_QUESTION), quoted(FIRST_QUESTION)),
     [((quoted(FIRST_QUESTION), 2), "situation 4 has the question of situation 1 again")]),
    ("fewer situations than a level asks", "situations.json", three_situations,
     [("[", 'there are 3 situations; a level asks 4 different ones ("questionsPerLevel")')]),
    ("a field given twice", "situations.json",
     replace('    "wrong": [\n', '    "answer": "또",\n    "wrong": [\n'),
     [('"answer": "또"', '"answer" is given twice (first on line 4)')]),
    ("a catalogue key missing", "texts.json",
     replace(',\n    "wrong": "다시 한 번 생각해 보세요."\n', "\n"),
     [('"catalogue": {', 'the catalogue has no "wrong"')]),
    ("a catalogue key misspelt", "texts.json", replace('"pick_answer"', '"pick_anwser"'),
     [('"catalogue": {', 'the catalogue has no "pick_answer"'),
      ('"pick_anwser"', 'the catalogue: "pick_anwser" is not one of its fields (' +
       ", ".join(json.loads((CONTENT / "texts.json").read_text(encoding="utf-8"))["catalogue"]) +
       ")")]),
    ("a guide line that is no text", "texts.json",
     replace('    "연구 힌트",\n', '    ["연구 힌트"],\n'),
     [('["연구 힌트"]', "guide line 3 should be a text in quotes, not a list")]),
    ("a page text for one input misspelt", "texts.json",
     replace('"touch": "시작하기를', '"tuch": "시작하기를'),
     [('"menuHint": {', '"page": "menuHint" has no "touch"'),
      ('"tuch"', '"page": "menuHint": "tuch" is not one of its fields (keys, touch)')]),
    ("a page text that is a number", "texts.json",
     replace('"toMenu": "처음 화면으로"', '"toMenu": 1'),
     [('"toMenu"', '"page": "toMenu" should be a text in quotes, not a number')]),
    ("page texts in a list", "texts.json",
     lambda text: text[:text.index('  "page": {')] + '  "page": ["처음 화면으로"]\n}\n',
     [('"page"', '"page" should be an object in { }, not a list')]),
    ("a dialog without its second button", "dialogs.json",
     replace(',\n    "secondary": "메인으로"\n', "\n"),
     [('"levelComplete": {', 'dialog "levelComplete" has no "secondary"')]),
    ("two dialogs with one kicker", "dialogs.json",
     replace('"kicker": "COMPLETE"', '"kicker": "GUIDE"'),
     [(('"kicker": "GUIDE"', 2), 'dialog "guide" has the kicker of dialog "gameComplete": the '
       "page tells the dialogs apart by it")]),
    ("a session file not named after the game", "facts.json",
     replace('_sessions.csv"', '_session.csv"'),
     [('"sessionFile"', '"sessionFile" should be "tollen_50_everyday_problem_solving_sessions.csv": '
       'the session logger names the file after the game, followed by "_sessions.csv"')]),
    ("a count in quotes", "facts.json", replace('"levels": 20', '"levels": "20"'),
     [('"levels"', '"levels" should be a whole number, not a text')]),
    ("options from a level after the first", "facts.json",
     replace('{"fromLevel": 1, "options": 3}', '{"fromLevel": 2, "options": 3}'),
     [('"fromLevel": 2', 'entry 1 of "optionsPerLevel" should start at level 1, not 2')]),
    ("an unknown fact", "facts.json",
     replace('  "smallTextSize": 34', '  "smallTextSize": 34,\n  "speed": 2'),
     [('"speed"', 'the facts: "speed" is not one of its fields (game, sessionFolder, sessionFile, '
       "columns, levels, questionsPerLevel, optionsPerLevel, screen, smallTextSize, bankDomains)")]),
    ("a domain whose source flag is a text", "facts.json",
     replace('"needsSource": true}', '"needsSource": "yes"}'),
     [('"needsSource": "yes"', 'domain 1 of "bankDomains": "needsSource" should be true or false, '
       "not a text")]),
    ("two domains with one file", "facts.json", replace('"file": "kitchen"', '"file": "health"'),
     [(('"file": "health"', 2), 'domain 2 of "bankDomains" has the "file" of domain 1')]),
]


def bank_item(file, number, **changes):
    """A sound item of the domain whose file is `file`, with `changes`; a change to None leaves
    the field out."""
    domains = {d["file"]: d for d in
               json.loads((CONTENT / "facts.json").read_text(encoding="utf-8"))["bankDomains"]}
    item = {
        "id": f"{file}-{number:03d}",
        "domain": domains[file]["domain"],
        "grade": 1,
        "q": f"시험 문항 {file} {number}번에서는 어떻게 할까요?",
        "answer": f"바른 답 {number}을 고른다",
        "wrong": [f"틀린 답 {number}-{w}을 고른다" for w in (1, 2, 3)],
        "reason": "시험을 위한 문항이기 때문입니다.",
        "source": "시험 기관 「시험 안내」",
    }
    item.update(changes)
    return {key: value for key, value in item.items() if value is not None}


def where(said, bank):
    """`said` with each {file.json} put as the path of that bank file."""
    return re.sub(r"\{([a-z]+\.json)\}", lambda match: str(bank / match.group(1)), said)


def bank_file(*items):
    return json.dumps(list(items), ensure_ascii=False, indent=2) + "\n"


# (name, {bank file: its text}, [(bank file, marker, what is said)]): each fault is told on the
# line of the bank file that holds its marker, or its marker's nth occurrence, as above.
BANK_CASES = [
    ("a missing comma", {"health.json": bank_file(bank_item("health", 1)).replace(
        '"grade": 1,', '"grade": 1')},
     [("health.json", '"q"', "Expecting ',' delimiter (column 5)")]),
    ("not a list", {"kitchen.json": json.dumps(bank_item("kitchen", 1), ensure_ascii=False)},
     [("kitchen.json", "{", "the items of 식사와 부엌 should be a list in [ ], not an object")]),
    ("a field missing and one unknown",
     {"phone.json": bank_file(bank_item("phone", 1, reason=None, hint="힌트"))},
     [("phone.json", "{", 'item 1 has no "reason"'),
      ("phone.json", '"hint"', 'item 1: "hint" is not one of its fields (id, domain, grade, q, '
       "answer, wrong, reason, source)")]),
    ("an id of another domain's prefix", {"money.json": bank_file(bank_item("money", 1,
                                                                            id="phone-001"))},
     [("money.json", '"id"', 'item 1: "id" should be "money-" and three digits, not "phone-001"')]),
    ("an id given twice", {"home.json": bank_file(bank_item("home", 1),
                                                  bank_item("home", 2, id="home-001"))},
     [("home.json", ('"id"', 2), 'item 2: "id" home-001 is given again (first in {home.json}:3)')]),
    ("a domain other than its file's", {"outing.json": bank_file(bank_item("outing", 1,
                                                                           domain="집 안전"))},
     [("outing.json", '"domain"', 'item 1: "domain" should be "외출과 교통", the domain of this '
       'file, not "집 안전"')]),
    ("grades out of range and in quotes",
     {"errands.json": bank_file(bank_item("errands", 1, grade=4),
                                bank_item("errands", 2, grade="2"))},
     [("errands.json", '"grade": 4', 'item 1: "grade" should be 1, 2 or 3, not 4'),
      ("errands.json", '"grade": "2"', 'item 2: "grade" should be 1, 2 or 3, not a text')]),
    ("a grade with a fraction", {"errands.json": bank_file(bank_item("errands", 1, grade=1.0))},
     [("errands.json", '"grade": 1.0', 'item 1: "grade" should be 1, 2 or 3, not 1.0')]),
    ("two wrong answers", {"weather.json": bank_file(bank_item("weather", 1,
                                                               wrong=["춥다고 참는다",
                                                                      "나중에 한다"]))},
     [("weather.json", '"wrong"', "item 1 has 2 wrong answers, not 3")]),
    ("the answer among the wrong ones",
     {"health.json": bank_file(bank_item("health", 1, wrong=["바른 답 1을 고른다", "하나를 한다",
                                                             "둘을 한다"]))},
     [("health.json", ("바른 답 1을 고른다", 2), "item 1: wrong answer 1 is the same as the answer")]),
    ("a question without its question mark",
     {"kitchen.json": bank_file(bank_item("kitchen", 1, q="이럴 때는 어떻게 할까요."))},
     [("kitchen.json", '"q"', "item 1: the question should end with a question mark")]),
    ("one question in two files",
     {"phone.json": bank_file(bank_item("phone", 1, q="같은 문항은 어떻게 할까요?")),
      "money.json": bank_file(bank_item("money", 1, q="같은 문항은 어떻게 할까요?"))},
     [("money.json", '"q"', "item 1 has the question of {phone.json}:6 again")]),
    ("a reason without its full stop",
     {"home.json": bank_file(bank_item("home", 1, reason="안전하기 때문입니다"))},
     [("home.json", '"reason"', 'item 1: the reason should be one sentence ending with "."')]),
    ("a guided domain's item without its source, and an empty one",
     {"weather.json": bank_file(bank_item("weather", 1, source=None),
                                bank_item("weather", 2, source=""))},
     [("weather.json", "{", 'item 1 has no "source": every item of 계절과 날씨 names the '
       "guidance it follows"),
      ("weather.json", '"source": ""', 'item 2: "source" is empty')]),
    ("a text of the situations",
     {"health.json": bank_file(bank_item("health", 1, answer=situation_field(1, "answer")))},
     [("health.json", "{", "item 1: the answer is a text of game/content/situations.json; the "
       "bank's texts are its own")]),
    ("a file of no domain", {"garden.json": bank_file(bank_item("home", 1))},
     [("garden.json", "[", "is the file of no domain; the domains' files are health.json, "
       "kitchen.json, phone.json, money.json, home.json, outing.json, errands.json, weather.json "
       '("bankDomains" in facts.json)')]),
]


def line_of(text, marker):
    marker, occurrence = marker if isinstance(marker, tuple) else (marker, 1)
    at = -1
    for _ in range(occurrence):
        at = text.index(marker, at + 1)
    return text[:at].count("\n") + 1


def make(folder, *arguments):
    return subprocess.run([sys.executable, str(MAKER), "--content", str(folder), *arguments],
                          capture_output=True, text=True)


class MakeContentTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)
        self.content = self.work / "content"
        shutil.copytree(CONTENT, self.content)

    def test_the_content_makes_a_header_a_script_and_a_filled_template(self):
        template = self.work / "page.in"
        template.write_text("file @sessionFile@ in @sessionFolder@/, @levels@ levels\n",
                            encoding="utf-8")
        made = make(self.content, "--header", str(self.work / "content_data.hpp"),
                    "--script", str(self.work / "content.js"),
                    "--fill", str(template), str(self.work / "page"))
        self.assertEqual((made.returncode, made.stderr), (0, ""))
        header = (self.work / "content_data.hpp").read_text(encoding="utf-8")
        self.assertIn("inline constexpr std::array<Situation, 12> SITUATIONS{{", header)
        self.assertIn('inline constexpr int TOTAL_LEVELS = 20;', header)
        script = (self.work / "content.js").read_text(encoding="utf-8")
        self.assertTrue(script.isascii())
        self.assertNotIn("<", script)
        self.assertEqual((self.work / "page").read_text(encoding="utf-8"),
                         "file tollen_50_everyday_problem_solving_sessions.csv in session_logs/, "
                         "20 levels\n")

    def test_each_fault_is_told_with_its_file_and_line_and_nothing_is_written(self):
        for name, file, plant, faults in CASES:
            with self.subTest(name):
                shutil.rmtree(self.content)
                shutil.copytree(CONTENT, self.content)
                path = self.content / file
                planted = plant(path.read_text(encoding="utf-8"))
                if isinstance(planted, bytes):
                    path.write_bytes(planted)
                    text = planted.decode("cp949")
                else:
                    path.write_text(planted, encoding="utf-8")
                    text = planted
                made = make(self.content, "--header", str(self.work / "out.hpp"),
                            "--script", str(self.work / "out.js"))
                self.assertEqual(made.returncode, 1, made.stderr)
                expected = [f"{path}:{line_of(text, marker)}: {said}" for marker, said in faults]
                self.assertEqual(made.stderr.splitlines(), expected)
                self.assertFalse((self.work / "out.hpp").exists())
                self.assertFalse((self.work / "out.js").exists())

    def test_the_bank_is_made_with_each_field_and_a_domain_without_a_file_is_empty(self):
        bank = self.content / "bank"
        shutil.rmtree(bank, ignore_errors=True)
        bank.mkdir()
        (bank / "kitchen.json").write_text(bank_file(
            bank_item("kitchen", 2, grade=3, source=None, q='"따옴표"와 \\ 기호는 어떻게 할까요?'),
            bank_item("kitchen", 1)), encoding="utf-8")
        (bank / "health.json").write_text(bank_file(bank_item("health", 7)), encoding="utf-8")
        made = make(self.content, "--header", str(self.work / "content_data.hpp"),
                    "--script", str(self.work / "content.js"),
                    "--bank-script", str(self.work / "bank.js"),
                    "--items-script", str(self.work / "record_items.js"),
                    "--review", str(self.work / "questions.md"))
        self.assertEqual((made.returncode, made.stderr), (0, ""))
        header = (self.work / "content_data.hpp").read_text(encoding="utf-8")
        # The domains' order, then each file's; an item without a source has none.
        self.assertIn("inline constexpr std::array<BankItem, 3> BANK{{\n"
                      '    {.id = "health-007",', header)
        self.assertIn('    {.id = "kitchen-002",\n'
                      '     .domain = "식사와 부엌",\n'
                      "     .grade = 3,\n"
                      '     .q = "\\"따옴표\\"와 \\\\ 기호는 어떻게 할까요?",\n'
                      '     .answer = "바른 답 2을 고른다",\n'
                      '     .wrong = {{"틀린 답 2-1을 고른다", "틀린 답 2-2을 고른다", '
                      '"틀린 답 2-3을 고른다"}},\n'
                      '     .reason = "시험을 위한 문항이기 때문입니다.",\n'
                      "    },\n", header)
        shown = {name: json.loads(subprocess.run(
            ["node", "-e", "process.stdout.write(JSON.stringify(require(process.argv[1])))",
             str(self.work / name)], capture_output=True, text=True, check=True).stdout)
            for name in ("bank.js", "content.js", "record_items.js")}
        self.assertEqual([item["id"] for item in shown["bank.js"]],
                         ["health-007", "kitchen-002", "kitchen-001"])
        # The page's script holds the domains the records view names, not the items.
        self.assertNotIn("bank", shown["content.js"])
        facts = json.loads((self.content / "facts.json").read_text(encoding="utf-8"))
        self.assertEqual(shown["content.js"]["bankDomains"], facts["bankDomains"])
        # The records view's questions: the bank's by id, the game's by their 1-based number.
        items = shown["record_items.js"]
        self.assertEqual(items["practice"]["kitchen-002"], {
            "q": '"따옴표"와 \\ 기호는 어떻게 할까요?', "answer": "바른 답 2을 고른다",
            "domain": "식사와 부엌"})
        self.assertEqual(sorted(items["practice"]), ["health-007", "kitchen-001", "kitchen-002"])
        situations = shown["content.js"]["situations"]
        self.assertEqual(sorted(items["game"], key=int),
                         [str(n) for n in range(1, len(situations) + 1)])
        self.assertEqual(items["game"]["2"], {"q": situations[1]["question"],
                                              "answer": situations[1]["answer"]})
        review = (self.work / "questions.md").read_text(encoding="utf-8")
        self.assertIn("| 약과 건강 | 1 | 0 | 0 | 1 |", review)
        self.assertIn("| 외출과 교통 | 0 | 0 | 0 | 0 |", review)
        self.assertLess(review.index("**kitchen-001**"), review.index("**kitchen-002**"),
                        "grade 1 comes before grade 3")

    def test_each_fault_of_a_bank_file_is_told_with_its_file_and_line(self):
        bank = self.content / "bank"
        for name, files, faults in BANK_CASES:
            with self.subTest(name):
                shutil.rmtree(bank, ignore_errors=True)
                bank.mkdir()
                for file, text in files.items():
                    (bank / file).write_text(text, encoding="utf-8")
                made = make(self.content, "--header", str(self.work / "out.hpp"))
                self.assertEqual(made.returncode, 1, made.stderr)
                expected = [f"{bank / file}:{line_of(files[file], marker)}: {where(said, bank)}"
                            for file, marker, said in faults]
                self.assertEqual(made.stderr.splitlines(), expected)
                self.assertFalse((self.work / "out.hpp").exists())

    def test_a_missing_file_and_a_template_naming_no_fact(self):
        (self.content / "dialogs.json").unlink()
        made = make(self.content)
        self.assertEqual(made.returncode, 1)
        self.assertEqual(made.stderr,
                         f"{self.content / 'dialogs.json'}:1: cannot be read (No such file or "
                         "directory)\n")
        shutil.copy(CONTENT / "dialogs.json", self.content)
        template = self.work / "page.in"
        template.write_text("one\n@sessionFile@ and @colour@\n", encoding="utf-8")
        made = make(self.content, "--fill", str(template), str(self.work / "page"))
        self.assertEqual((made.returncode, made.stderr),
                         (1, f"{template}:2: @colour@ names no text or number of the content\n"))
        self.assertFalse((self.work / "page").exists())


if __name__ == "__main__":
    unittest.main()
