#!/usr/bin/env python3
"""Writes DIST/index.html and DIST/page_scripts.js: the page's markup with its list of classic
scripts replaced by the one script that holds them all, in the same order, so that a first visit
asks for one file rather than a dozen behind the browser's six connections.

Usage: make_page_scripts.py DIST HTML SCRIPT...

HTML is the page's markup; its consecutive <script src="..."> lines name the scripts, each found
among SCRIPT by its file name. Each script keeps its own function scope (and so its own 'use
strict'), and one that throws is reported as the browser reports a script's uncaught error, the
scripts after it still running, as they did each in a file of its own. A file is rewritten only
when its text changes, so an unchanged build keeps its ETag.
"""

import re
import sys
from pathlib import Path

BUNDLE = "page_scripts.js"
SCRIPT_LINE = re.compile(r'^[ \t]*<script src="([^"/]+)"></script>\n', re.MULTILINE)


def bundle_text(names, scripts):
    parts = []
    for name in names:
        source = scripts[name].read_text(encoding="utf-8")
        parts.append(f"// {name}\ntry {{\n(function () {{\n{source}\n}}).call(this);\n"
                     "} catch (error) {\n  reportError(error);\n}\n")
    return "".join(parts)


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    dist, html = Path(sys.argv[1]), Path(sys.argv[2])
    scripts = {Path(script).name: Path(script) for script in sys.argv[3:]}
    markup = html.read_text(encoding="utf-8")
    lines = list(SCRIPT_LINE.finditer(markup))
    if not lines or any(a.end() != b.start() for a, b in zip(lines, lines[1:])):
        print(f"make_page_scripts.py: {html} has no one run of script lines", file=sys.stderr)
        return 1
    names = [line.group(1) for line in lines]
    if sorted(names) != sorted(scripts):
        print(f"make_page_scripts.py: {html} names {' '.join(names)}, given {' '.join(scripts)}",
              file=sys.stderr)
        return 1
    indent = re.match(r"[ \t]*", lines[0].group(0)).group(0)
    page = (markup[:lines[0].start()] + f'{indent}<script src="{BUNDLE}"></script>\n' +
            markup[lines[-1].end():])
    dist.mkdir(parents=True, exist_ok=True)
    write_if_changed(dist / BUNDLE, bundle_text(names, scripts))
    write_if_changed(dist / "index.html", page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
