#!/usr/bin/python3
"""Renders the research note (RESEARCH_BASIS.md) to one HTML page in the host page's colours.

Usage: make_research_page.py NOTE PAGE_CSS NOTE_CSS OUTPUT_HTML

The page's palette is the first `:root { }` block of PAGE_CSS, so the note follows the page's
colours; NOTE_CSS lays out the note. Both are inlined, so that the page needs nothing beside it
(the browser build's folder and the package's documents alike). Debian's python3-markdown renders
the Markdown, hence Debian's own interpreter in the first line.
"""

import html
import pathlib
import re
import sys

import markdown

ROOT_BLOCK = re.compile(r":root\s*\{[^}]*\}")


def palette(page_css):
    found = ROOT_BLOCK.search(page_css)
    if found is None:
        raise ValueError("no :root { } block in the page's styles")
    return found.group()


def render(note, page_css, note_css):
    body = markdown.markdown(note, extensions=["tables", "sane_lists"], output_format="html")
    heading = re.search(r"<h1>(.*?)</h1>", body, re.S)
    title = re.sub(r"<[^>]+>", "", heading.group(1)) if heading else "슬기곳간"
    return (
        "<!doctype html>\n"
        '<html lang="ko">\n'
        "<head>\n"
        '<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(html.unescape(title), quote=False)}</title>\n"
        f"<style>\n{palette(page_css)}\n{note_css}</style>\n"
        "</head>\n"
        "<body>\n"
        f'<main class="note">\n{body}\n</main>\n'
        "</body>\n"
        "</html>\n"
    )


def main(argv):
    if len(argv) != 5:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    note, page_css, note_css, output = (pathlib.Path(argument) for argument in argv[1:])
    try:
        text = render(note.read_text(encoding="utf-8"), page_css.read_text(encoding="utf-8"),
                      note_css.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        print(f"make_research_page.py: {error}", file=sys.stderr)
        return 1
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
