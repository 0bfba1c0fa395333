#!/usr/bin/env python3
"""Makes the Debian package's documents from the repository's sources.

Usage: package_docs.py copyright HEAD LICENCE OUT
         HEAD (the copyright file's paragraphs) followed by the font's licence, LICENCE from its
         title on, as the standalone OFL-1.1 paragraph.
       package_docs.py gzip IN OUT
         IN compressed as Debian wants documents: at the highest level, with no name or time in
         the header, so the same input gives the same bytes.
"""

import gzip
import pathlib
import sys

TITLE = "SIL OPEN FONT LICENSE"


def copyright_file(head, licence):
    lines = licence.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith(TITLE)), None)
    if start is None:
        sys.exit(f"package_docs.py: no line beginning {TITLE!r} in the licence")
    # The rule above the title belongs to it.
    if start > 0 and lines[start - 1].startswith("---"):
        start -= 1
    body = [f" {line.rstrip()}" if line.strip() else " ." for line in lines[start:]]
    while body and body[-1] == " .":
        body.pop()
    return head.rstrip("\n") + "\n\nLicense: OFL-1.1\n" + "\n".join(body) + "\n"


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "copyright":
        head, licence, out = (pathlib.Path(argument) for argument in sys.argv[2:])
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(copyright_file(head.read_text(encoding="utf-8"),
                                      licence.read_text(encoding="utf-8")), encoding="utf-8")
    elif len(sys.argv) == 4 and sys.argv[1] == "gzip":
        source, out = pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
        out.parent.mkdir(parents=True, exist_ok=True)
        with open(out, "wb") as file, gzip.GzipFile(filename="", mode="wb", compresslevel=9,
                                                    fileobj=file, mtime=0) as packed:
            packed.write(source.read_bytes())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
