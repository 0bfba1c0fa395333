#!/usr/bin/env python3
"""Runs scripts/guide_text.py on game/language.hpp and prints the text the page's script holds.

Usage: guide_script_text.py   (the text goes to stdout, exactly, without a newline of its own)
"""

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def main() -> int:
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "guide_text.js"
        subprocess.run(
            [sys.executable, str(ROOT / "scripts" / "guide_text.py"),
             str(ROOT / "game" / "language.hpp"), str(out)],
            check=True,
        )
        script = out.read_text(encoding="utf-8")
    match = re.fullmatch(r"(?://[^\n]*\n)*window\.__seulgiGuideText = (\".*\");\n", script)
    if not match:
        print("unexpected script:\n" + script, file=sys.stderr)
        return 1
    sys.stdout.buffer.write(json.loads(match.group(1)).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
