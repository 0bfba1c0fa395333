#!/usr/bin/python3
"""Regenerates the built-in face: Noto Sans CJK KR Bold cut down to printable ASCII and every
character that a string literal of the game's sources uses.

Run it again whenever a text of the game changes. It needs Debian's fonts-noto-cjk and
python3-fonttools, hence Debian's own interpreter in the first line.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FACE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")
KOREAN_FACE_INDEX = 1  # fc-query: index 1 of the collection is "Noto Sans CJK KR"
OUTPUT = ROOT / "game" / "assets" / "fonts" / "NotoSansCJKkr-Bold-subset.otf"
SOURCE_GLOBS = ("game/*.hpp", "game/*.cpp", "web/*.hpp", "web/*.cpp")

# Lines the game puts together around numbers; listed here so that the face holds them even
# before the code that composes them is written.
COMPOSED_TEXTS = ("이번 단계 점수", "전체 점수", "현재 플랫폼:", "단계", "문항", "점수")


def _skip_raw_string(text, start):
    """Returns the contents of the raw string whose R" begins at `start`, and the index past it."""
    open_paren = text.index("(", start + 2)
    closing = ")" + text[start + 2 : open_paren] + '"'
    end = text.index(closing, open_paren)
    return text[open_paren + 1 : end], end + len(closing)


def string_literals(text):
    """Yields the contents of every string and character literal of a C++ source, leaving out
    comments."""
    i = 0
    while i < len(text):
        if text.startswith("//", i):
            i = text.find("\n", i)
            if i < 0:
                return
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            literal, i = _skip_raw_string(text, i)
            yield literal
        elif text[i] in "\"'":
            quote = text[i]
            j = i + 1
            while text[j] != quote:
                j += 2 if text[j] == "\\" else 1
            yield text[i + 1 : j]
            i = j + 1
        else:
            i += 1


def game_characters():
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for pattern in SOURCE_GLOBS:
        for path in sorted(ROOT.glob(pattern)):
            for literal in string_literals(path.read_text(encoding="utf-8")):
                characters.update(c for c in literal if ord(c) > 0x7E)
    for text in COMPOSED_TEXTS:
        characters.update(text)
    return characters


def main():
    characters = game_characters()
    options = subset.Options()
    # Keep the licence fields beside the names; layout features stay at the subsetter's defaults
    # (without `calt` the spacing of Hangul changes), outlines stay CFF.
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 7, 13, 14]
    face = TTFont(SOURCE_FACE, fontNumber=KOREAN_FACE_INDEX, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(face)
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    face.save(OUTPUT)
    print(f"{OUTPUT.relative_to(ROOT)}: {len(characters)} characters, {OUTPUT.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
