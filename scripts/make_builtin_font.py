#!/usr/bin/python3
"""Cuts the built-in face: Noto Sans CJK KR Bold reduced to printable ASCII and every character of
the game's content (game/content/*.json and the question bank, game/content/bank/*.json), so that
every text the game draws has its glyphs.

Usage: make_builtin_font.py OUTPUT_OTF

The desktop build runs it whenever the content changes. It needs Debian's fonts-noto-cjk and
python3-fonttools, hence Debian's own interpreter in the first line.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_content  # noqa: E402

SOURCE_FACE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")
KOREAN_FACE_INDEX = 1  # fc-query: index 1 of the collection is "Noto Sans CJK KR"
# The licence fields stay beside the names.
NAME_IDS = [0, 1, 2, 3, 4, 5, 6, 7, 13, 14]


def game_characters():
    """Printable ASCII and the characters of every text of the content, line breaks left out."""
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for text in make_content.texts(make_content.load()):
        characters.update(c for c in text if c != "\n")
    return characters


def cut(characters, options, output):
    """Cuts Noto Sans CJK KR Bold into `output`, to `characters`, with the subsetter's `options`
    (their flavor is the file's)."""
    options.name_IDs = NAME_IDS
    face = TTFont(SOURCE_FACE, fontNumber=KOREAN_FACE_INDEX, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(face)
    output.parent.mkdir(parents=True, exist_ok=True)
    face.flavor = options.flavor
    face.save(output)
    print(f"{output.name}: {len(characters)} characters, {output.stat().st_size} bytes")


def cut_face(usage, characters_of, options):
    """Cuts the face into the file named on the command line, to the characters that
    `characters_of()` gives, with the subsetter's `options`. Returns the exit status: 2 on a usage
    error, 1 when the content cannot be used."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        return 2
    try:
        characters = characters_of()
    except make_content.ContentError as error:
        print(error, file=sys.stderr)
        return 1
    cut(characters, options, pathlib.Path(sys.argv[1]))
    return 0


def main():
    # Layout features stay at the subsetter's defaults (without `calt` the spacing of Hangul
    # changes), outlines stay CFF.
    return cut_face(__doc__, game_characters, subset.Options())


if __name__ == "__main__":
    sys.exit(main())
