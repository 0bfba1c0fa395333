#!/usr/bin/env python3
"""scripts/make_content.py, run as the build runs it: the content as it stands makes the header,
the script and a filled template; each malformed file stops it with "file:line: what" and
status 1, and nothing is written.

Every case below is the real content with one fault planted in one file. Usage:
make_content_test.py [unittest args]"""

import json
import pathlib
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
       "columns, levels, questionsPerLevel, optionsPerLevel, screen, smallTextSize)")]),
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
