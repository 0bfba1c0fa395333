#!/usr/bin/env python3
"""Writes DIST/sw.js: the worker of TEMPLATE with the build's version and the list of the files
(paths relative to DIST) that it keeps for offline play.

Usage: make_service_worker.py DIST TEMPLATE FILE...

The version is a digest of the files' paths and contents, so that any changed file makes a new
worker (browsers compare its bytes) with a cache of its own. sw.js is rewritten only when its text
changes, so an unchanged build keeps its ETag.
"""

import hashlib
import json
import sys
from pathlib import Path


def worker_text(dist, template, files):
    digest = hashlib.sha256()
    for name in files:
        data = (dist / name).read_bytes()
        digest.update(f"{name}\0{len(data)}\0".encode())
        digest.update(data)
    header = (
        f"const BUILD_VERSION = '{digest.hexdigest()[:16]}';\n"
        f"const BUILD_FILES = {json.dumps(files, indent=2)};\n"
    )
    return header + template.read_text(encoding="utf-8")


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    dist, template, files = Path(sys.argv[1]), Path(sys.argv[2]), sorted(set(sys.argv[3:]))
    missing = [name for name in files if not (dist / name).is_file()]
    if missing:
        print(f"make_service_worker.py: not in {dist}: {' '.join(missing)}", file=sys.stderr)
        return 1
    text = worker_text(dist, template, files)
    worker = dist / "sw.js"
    if not worker.exists() or worker.read_text(encoding="utf-8") != text:
        worker.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
