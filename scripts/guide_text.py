#!/usr/bin/env python3
"""Writes the guide text of game/language.hpp (LICENSE_TEXT) as a script for the host page.

Usage: guide_text.py LANGUAGE_HPP OUTPUT_JS

The page shows the same lines as the desktop's guide screen, so they are taken from the game's
source at build time rather than written out a second time.
"""

import json
import re
import sys
from pathlib import Path

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def license_text(source: str) -> str:
    match = re.search(r"\bLICENSE_TEXT\s*=\s*((?:\s*\"(?:[^\"\\\n]|\\.)*\")+)\s*;", source)
    if not match:
        raise ValueError("no LICENSE_TEXT of string literals found")
    text = []
    for literal in re.findall(r"\"((?:[^\"\\\n]|\\.)*)\"", match.group(1)):
        pieces = re.split(r"(\\.)", literal)
        for piece in pieces:
            if piece.startswith("\\"):
                if piece[1] not in ESCAPES:
                    raise ValueError(f"escape {piece} in LICENSE_TEXT is not handled")
                text.append(ESCAPES[piece[1]])
            else:
                text.append(piece)
    return "".join(text)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    text = license_text(Path(sys.argv[1]).read_text(encoding="utf-8"))
    Path(sys.argv[2]).write_text(
        "// Made by scripts/guide_text.py from game/language.hpp; do not edit.\n"
        f"window.__seulgiGuideText = {json.dumps(text, ensure_ascii=True)};\n",
        encoding="utf-8",
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
