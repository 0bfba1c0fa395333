#!/usr/bin/python3
"""Cuts the page's face: Noto Sans CJK KR Bold, the desktop's face too, reduced to printable ASCII,
every character of the game's content (game/content/*.json and the question bank,
game/content/bank/*.json) and every character of the page's own files, and written as one WOFF2
file.

Usage: make_web_font.py OUTPUT_WOFF2

The browser build runs it, so a text added to the content or the page is in the face of the next
build. It needs Debian's fonts-noto-cjk, python3-fonttools and python3-brotli (for WOFF2), hence
Debian's own interpreter in the first line.
"""

import pathlib
import sys

from fontTools import subset

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_builtin_font import cut_face, game_characters  # noqa: E402
from make_content import ROOT  # noqa: E402

# The page's markup, styles and scripts: whatever they can show is in their text, comments and all.
PAGE_FILES = ("web/*.html", "web/*.css", "web/*.js")


def page_characters():
    characters = game_characters()
    for path in sorted(p for pattern in PAGE_FILES for p in ROOT.glob(pattern)):
        characters.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return {c for c in characters if c.isprintable() or c == " "}


def main():
    options = subset.Options()
    options.flavor = "woff2"
    # The page needs no hinting.
    options.hinting = False
    options.desubroutinize = True
    return cut_face(__doc__, page_characters, options)


if __name__ == "__main__":
    sys.exit(main())
