#!/usr/bin/env python3
"""Each situation's texts, the session file's name and the game's key are written in exactly one
tracked file outside tests/ and docs/, and that file is under game/content/; each text of the
question bank is written in its files and nowhere else outside game/content/ (two domains may
share a wrong answer, and a bank text may stand inside a longer text of a situation): every
other place takes them from there. Usage: content_places_test.py [unittest args]"""

import pathlib
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "scripts"))
import make_content  # noqa: E402

# Where copies may stand: the tests check against texts of their own, and the docs quote them.
FREE = ("tests/", "docs/")
CONTENT = "game/content/"
BANK = CONTENT + "bank/"


def tracked_texts():
    """Path -> text of every tracked file outside FREE that is UTF-8 text."""
    names = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True,
                           capture_output=True).stdout.decode("utf-8").split("\0")
    texts = {}
    for name in names:
        if not name or name.startswith(FREE):
            continue
        try:
            texts[name] = (ROOT / name).read_text(encoding="utf-8")
        except (UnicodeDecodeError, FileNotFoundError):
            continue
    return texts


class ContentPlacesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.content = make_content.load()
        cls.files = tracked_texts()

    def assert_in_one_content_file(self, text):
        holders = sorted(name for name, body in self.files.items() if text in body)
        self.assertEqual(len(holders), 1, f"{text!r} is written in {holders}")
        self.assertTrue(holders[0].startswith("game/content/"), holders)

    def test_each_situation_text_is_written_once(self):
        for number, situation in enumerate(self.content["situations"], 1):
            for text in (situation["question"], situation["answer"], *situation["wrong"]):
                with self.subTest(situation=number, text=text):
                    self.assert_in_one_content_file(text)

    def test_each_bank_text_is_written_in_the_content_alone(self):
        for item in self.content["bank"]:
            for text in (item["q"], item["answer"], *item["wrong"], item["reason"]):
                with self.subTest(item=item["id"], text=text):
                    holders = sorted(name for name, body in self.files.items() if text in body)
                    self.assertTrue([h for h in holders if h.startswith(BANK)],
                                    f"{text!r} is in no tracked file of {BANK}")
                    self.assertEqual([h for h in holders if not h.startswith(CONTENT)], [],
                                     f"{text!r} is written outside {CONTENT}")

    def test_the_session_file_and_the_game_key_are_written_once(self):
        for text in (self.content["sessionFile"], self.content["game"]):
            with self.subTest(text):
                self.assert_in_one_content_file(text)

    def test_the_files_looked_at_include_the_sources(self):
        # A check on the gathering: the places copies used to stand are looked at.
        for name in ("game/constants.hpp", "web/page.js", "web/records_view.js", "README.md",
                     "game/content/situations.json"):
            self.assertIn(name, self.files)


if __name__ == "__main__":
    unittest.main()
