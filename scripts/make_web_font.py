#!/usr/bin/python3
"""Cuts the page's face: Noto Sans CJK KR Bold, the desktop's face too, reduced to printable ASCII,
every character of the game's content (game/content/*.json and the question bank,
game/content/bank/*.json) and every character of the page's own files. It comes in two WOFF2
files of one family: the menu's, with every character the page shows before and on its menu and
every one that is not a Hangul syllable, and the rest's, the other syllables. The page's styles
are written with the two faces' rules in front of web/page.css: the menu's face, with its
characters as its unicode-range, is the later rule, which the browser tries first, and the rest's
file is fetched only when a text needs a character outside that range.

Usage: make_web_font.py OUTPUT_FOLDER

writes OUTPUT_FOLDER/page.css and the faces under OUTPUT_FOLDER/fonts/. The browser build runs it,
so a text added to the content or the page is in the face of the next build. It needs Debian's
fonts-noto-cjk, python3-fonttools and python3-brotli (for WOFF2), hence Debian's own interpreter
in the first line.
"""

import pathlib
import sys

from fontTools import subset

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_builtin_font import cut, game_characters  # noqa: E402
import make_content  # noqa: E402

ROOT = make_content.ROOT
# The page's markup, styles and scripts: whatever they can show is in their text, comments and all.
PAGE_FILES = ("web/*.html", "web/*.css", "web/*.js")
# What shows before the game's first state: the markup (loading, menu, footer) and the loading's
# messages.
MENU_FILES = ("web/index.html", "web/page_loading.js")
# The content's texts the menu shows: its title and subtitle, its buttons' labels, its hint and the
# one message it can give.
MENU_TEXTS = (("title",), ("subtitle",), ("page", "menuHint"),
              *(("catalogue", key) for key in ("text_size_normal", "text_size_large",
                                               "practice_title", "practice_resume",
                                               "practice_length", "practice_unavailable")))
MENU_FACE = "fonts/noto-sans-cjk-kr-bold-menu.woff2"
REST_FACE = "fonts/noto-sans-cjk-kr-bold-rest.woff2"
# The rest's face blocks rather than swaps: a text waiting for it stays hidden for a moment instead
# of showing its syllables in another face beside the menu face's characters.
FACE_RULE = """@font-face {{
  font-family: 'Noto Sans KR';
  font-weight: 700;
  font-display: {display};
  src: url('{file}') format('woff2');{range}
}}
"""


def page_characters():
    characters = game_characters()
    for path in sorted(p for pattern in PAGE_FILES for p in ROOT.glob(pattern)):
        characters.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return {c for c in characters if c.isprintable() or c == " "}


def menu_characters(content):
    characters = {c for name in MENU_FILES for c in (ROOT / name).read_text(encoding="utf-8")}
    for path in MENU_TEXTS:
        value = content
        for key in path:
            value = value[key]
        characters.update(c for text in make_content.texts(value) for c in text)
    return characters


def is_syllable(character):
    return "\uac00" <= character <= "\ud7a3"


def unicode_range(characters):
    """The characters as a CSS unicode-range, runs of consecutive code points joined."""
    points = sorted(ord(c) for c in characters)
    runs = []
    for point in points:
        if runs and runs[-1][1] == point - 1:
            runs[-1][1] = point
        else:
            runs.append([point, point])
    return ", ".join(f"U+{low:X}" if low == high else f"U+{low:X}-{high:X}" for low, high in runs)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = pathlib.Path(sys.argv[1])
    try:
        every = page_characters()
        menu = menu_characters(make_content.load())
    except make_content.ContentError as error:
        print(error, file=sys.stderr)
        return 1
    # Only syllables go to the rest: the face's kerning and contextual forms are all among Latin
    # letters, digits and punctuation, which the menu's face holds.
    rest = {c for c in every if is_syllable(c) and c not in menu}
    first = every - rest
    rules = []
    for characters, file in ((rest, REST_FACE), (first, MENU_FACE)):
        options = subset.Options()
        options.flavor = "woff2"
        # The page needs no hinting.
        options.hinting = False
        options.desubroutinize = True
        cut(characters, options, folder / file)
    rules.append(FACE_RULE.format(display="block", file=REST_FACE, range=""))
    rules.append(FACE_RULE.format(display="swap", file=MENU_FACE,
                                  range=f"\n  unicode-range: {unicode_range(first)};"))
    styles = (ROOT / "web/page.css").read_text(encoding="utf-8")
    (folder / "page.css").write_text("".join(rules) + "\n" + styles, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
