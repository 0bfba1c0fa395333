#!/usr/bin/python3
"""The page's face holds every character the page can show: its markup, the strings of its
scripts, every text of the game's content (the guide, the situations and the question bank among
them), digits and punctuation. The face is cut by scripts/make_web_font.py as the build cuts it, and read back with
fontTools. Usage: web_font_test.py [unittest args]"""

import html.parser
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE_SCRIPTS = tuple(sorted(path.relative_to(ROOT).as_posix() for path in ROOT.glob("web/*.js")))
sys.path.insert(0, str(ROOT / "scripts"))
import make_content  # noqa: E402


class _PageText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.texts = []

    def handle_data(self, data):
        self.texts.append(data)

    def handle_starttag(self, tag, attrs):
        self.texts.extend(value for _, value in attrs if value)


def markup_texts():
    parser = _PageText()
    parser.feed((ROOT / "web/index.html").read_text(encoding="utf-8"))
    return parser.texts


SCRIPT_LITERAL = r"'(?:[^'\\\n]|\\.)*'|\"(?:[^\"\\\n]|\\.)*\"|`(?:[^`\\]|\\.)*`"


def literals(path, literal):
    """The literals matching `literal` in a source file, its comments left out."""
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    found = []
    for line in text.splitlines():
        for match in re.finditer(rf"{literal}|//.*", line):
            if not match.group().startswith("//"):
                found.append(match.group()[1:-1])
    return found


def content_texts():
    return list(make_content.texts(make_content.load()))


def bank_texts():
    """Every text of the question bank's files, read with the json module alone."""
    texts = []
    for path in sorted((ROOT / "game/content/bank").glob("*.json")):
        for item in json.loads(path.read_text(encoding="utf-8")):
            texts += [item["id"], item["domain"], item["q"], item["answer"], *item["wrong"],
                      item["reason"], item.get("source", "")]
    return texts


class WebFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp())
        face = cls.folder / "face.woff2"
        subprocess.run([str(ROOT / "scripts/make_web_font.py"), str(face)], check=True, capture_output=True)
        cls.face = TTFont(face)
        cls.characters = set(cls.face.getBestCmap())

    def assert_covered(self, where, texts):
        missing = sorted({c for text in texts for c in text if c.isprintable() and ord(c) not in self.characters})
        self.assertEqual(missing, [], f"characters of {where} missing from the page's face")

    def test_every_text_is_covered(self):
        sources = [
            ("digits and punctuation", [chr(c) for c in range(0x20, 0x7F)]),
            ("web/index.html", markup_texts()),
            ("game/content/", content_texts()),
        ]
        sources += [(name, literals(ROOT / name, SCRIPT_LITERAL)) for name in PAGE_SCRIPTS]
        for where, texts in sources:
            with self.subTest(where):
                self.assertTrue(texts, f"no text found in {where}")
                self.assert_covered(where, texts)
        # The bank's size is its own test's to judge; an empty bank has nothing to cover.
        self.assert_covered("game/content/bank/", bank_texts())

    def test_the_situations_the_guide_and_the_game_title_are_there(self):
        # A check on the gathering above: the texts it must find, found.
        texts = content_texts()
        self.assertTrue(any("가스" in text for text in texts), "the situations of game/content/")
        self.assertTrue(any(text.startswith("슬기곳간 안내\n") for text in texts), "the guide")
        self.assertIn("슬기곳간", markup_texts())
        self.assertEqual(sorted(set(bank_texts()) - set(texts) - {""}), [],
                         "the question bank's texts among the content's")

    def test_face_is_the_bold_korean_face_and_woff2(self):
        names = self.face["name"]
        self.assertEqual(self.face.flavor, "woff2")
        self.assertEqual(names.getDebugName(4), "Noto Sans CJK KR Bold")
        self.assertEqual(self.face["OS/2"].usWeightClass, 700)


if __name__ == "__main__":
    unittest.main()
