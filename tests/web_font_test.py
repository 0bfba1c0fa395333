#!/usr/bin/python3
"""The page's face holds every character the page can show: its markup, the strings of its
scripts, every text of the game's content (the guide, the situations and the question bank among
them), digits and punctuation. It comes in two files, the menu's and the rest's, each character in
one; the page's styles name the menu's characters as its face's range, and the rest's file, only
syllables, has no kerning or contextual form that a split run would lose. The faces and styles are made by scripts/make_web_font.py as the
build makes them, and read back with fontTools. Usage: web_font_test.py [unittest args]"""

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


FACE_RULE = re.compile(r"@font-face\s*\{([^}]*)\}")


def unicode_range(text):
    """The code points a CSS unicode-range names."""
    points = set()
    for part in text.split(","):
        low, _, high = part.strip().removeprefix("U+").partition("-")
        points.update(range(int(low, 16), int(high or low, 16) + 1))
    return points


class WebFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp())
        subprocess.run([str(ROOT / "scripts/make_web_font.py"), str(cls.folder)], check=True,
                       capture_output=True)
        cls.menu = TTFont(cls.folder / "fonts/noto-sans-cjk-kr-bold-menu.woff2")
        cls.rest = TTFont(cls.folder / "fonts/noto-sans-cjk-kr-bold-rest.woff2")
        cls.styles = (cls.folder / "page.css").read_text(encoding="utf-8")
        cls.characters = set(cls.menu.getBestCmap()) | set(cls.rest.getBestCmap())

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

    def test_faces_are_the_bold_korean_face_and_woff2(self):
        for face in (self.menu, self.rest):
            self.assertEqual(face.flavor, "woff2")
            self.assertEqual(face["name"].getDebugName(4), "Noto Sans CJK KR Bold")
            self.assertEqual(face["OS/2"].usWeightClass, 700)
            # One line box whichever file a character comes from.
            self.assertEqual((face["hhea"].ascent, face["hhea"].descent, face["hhea"].lineGap),
                             (self.menu["hhea"].ascent, self.menu["hhea"].descent,
                              self.menu["hhea"].lineGap))

    def test_each_character_in_one_file_and_the_menu_in_the_first(self):
        menu, rest = set(self.menu.getBestCmap()), set(self.rest.getBestCmap())
        self.assertEqual(menu & rest, set())
        self.assertTrue(all(0xAC00 <= c <= 0xD7A3 for c in rest), "only syllables in the rest")
        shown = {ord(c) for text in markup_texts() for c in text if c.isprintable()}
        self.assertEqual(sorted(chr(c) for c in shown - menu), [], "the markup's characters")

    def test_styles_give_the_menu_face_its_characters_and_the_rest_the_others(self):
        rules = FACE_RULE.findall(self.styles)
        self.assertEqual(len(rules), 2)
        rest_rule, menu_rule = rules
        self.assertIn("-rest.woff2", rest_rule)
        self.assertNotIn("unicode-range", rest_rule)
        self.assertIn("-menu.woff2", menu_rule)
        for rule in rules:
            self.assertIn("font-family: 'Noto Sans KR';", rule)
            self.assertIn("font-weight: 700;", rule)
        # The later rule is tried first: a character in its range is drawn from the menu's file.
        named = unicode_range(re.search(r"unicode-range:([^;]*);", menu_rule).group(1))
        self.assertEqual(named, set(self.menu.getBestCmap()))
        self.assertTrue(self.styles.endswith((ROOT / "web/page.css").read_text(encoding="utf-8")))

    def test_no_kerning_or_contextual_form_in_the_rest(self):
        # A pair or context across the two files would be lost where the browser splits the run.
        glyphs = set(self.rest.getBestCmap().values())
        for table in ("GPOS", "GSUB"):
            if table not in self.rest:
                continue
            for lookup in self.rest[table].table.LookupList.Lookup:
                for sub in lookup.SubTable:
                    sub = getattr(sub, "ExtSubTable", sub)
                    covered = set(getattr(getattr(sub, "Coverage", None), "glyphs", []))
                    for name in ("BacktrackCoverage", "InputCoverage", "LookAheadCoverage"):
                        for coverage in getattr(sub, name, None) or []:
                            covered.update(coverage.glyphs)
                    with self.subTest(table=table, type=lookup.LookupType):
                        self.assertEqual(sorted(covered & glyphs), [])


if __name__ == "__main__":
    unittest.main()
