#!/usr/bin/env python3
"""Checks that includes point one way: platform and web -> game -> root. The two entries put
everything together and may include any folder; tests, benchmarks and tools too."""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ENTRIES = {"app/desktop/main.cpp", "app/web/main.cpp"}
FREE = ("tests/", "bench/", "tools/")
# What each folder's files may include, by the folder of the included file ("" is the root).
ALLOWED = {
    "": {""},
    "game": {"", "game"},
    "web": {"", "game", "web"},
    "platform/sdl": {"", "game", "platform/sdl"},
    "platform/web": {"", "game", "platform/web"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main():
    tracked = subprocess.run(["git", "ls-files", "*.cpp", "*.hpp"], cwd=ROOT, check=True,
                             capture_output=True, text=True).stdout.split()
    problems = []
    for name in tracked:
        if name in ENTRIES or name.startswith(FREE):
            continue
        folder = str(pathlib.PurePosixPath(name).parent).replace(".", "")
        allowed = ALLOWED.get(folder)
        if allowed is None:
            problems.append(f"{name}: a source in a folder of no layer")
            continue
        for included in INCLUDE.findall((ROOT / name).read_text(encoding="utf-8")):
            target = str(pathlib.PurePosixPath(included).parent).replace(".", "")
            if included.startswith("../") or target not in allowed:
                problems.append(f"{name}: includes {included}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
