#!/usr/bin/python3
"""Cuts a face for the font tests: one face of SOURCE (a font file or collection) reduced to the
characters of TEXT, saved as OUTPUT under FAMILY, so that a test can tell from the family name
which face was taken.

Usage: cut_face.py SOURCE FACE_INDEX FAMILY TEXT OUTPUT
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Family, full name, and the typographic family that some readers prefer to the first.
FAMILY_NAME_IDS = (1, 4, 16)


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    source, face_index, family, text, output = sys.argv[1:]
    face = TTFont(source, fontNumber=int(face_index), recalcTimestamp=False)
    subsetter = subset.Subsetter(subset.Options())
    subsetter.populate(text=text)
    subsetter.subset(face)
    names = face["name"]
    for record in list(names.names):
        if record.nameID in FAMILY_NAME_IDS:
            names.setName(family, record.nameID, record.platformID, record.platEncID,
                          record.langID)
    face.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
