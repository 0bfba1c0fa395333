#!/usr/bin/python3
"""Loads a content.js in node, as the page's tests do, and prints what it holds.

Usage: content_script.py CONTENT_JS          every text, one "label|text" line each, labelled as
                                             tests/golden/texts.txt labels them
       content_script.py CONTENT_JS FIELD    the text of one top-level field, exactly, without a
                                             line break of its own
"""
import json
import subprocess
import sys

DIALOGS = (("levelComplete", "level_complete"), ("gameComplete", "game_complete"),
           ("guide", "guide"))


def load(script):
    shown = subprocess.run(
        ["node", "-e", "process.stdout.write(JSON.stringify(require(process.argv[1])))", script],
        check=True, capture_output=True)
    return json.loads(shown.stdout)


def labelled(content):
    yield "title", content["title"]
    yield "subtitle", content["subtitle"]
    yield "caption", content["caption"]
    for key, text in content["catalogue"].items():
        yield f"catalogue {key}", text
    for key, text in content["composed"].items():
        yield f"composed {key}", text
    for key, text in content["page"].items():
        if isinstance(text, dict):
            for kind, shown in text.items():
                yield f"page {key} {kind}", shown
        else:
            yield f"page {key}", text
    for s, situation in enumerate(content["situations"], 1):
        yield f"situation {s} q", situation["question"]
        yield f"situation {s} answer", situation["answer"]
        for w, text in enumerate(situation["wrong"], 1):
            yield f"situation {s} wrong {w}", text
    guide = content["guide"]
    lines = guide.split("\n")
    for number, line in enumerate(lines[:-1], 1):
        yield f"guide {number}", line
    if lines[-1]:
        yield f"guide {len(lines)} (no line break)", lines[-1]
    for key, name in DIALOGS:
        dialog = content["dialogs"][key]
        for field, part in (("kicker", "kicker"), ("kickerOnPage", "kicker on page"),
                            ("title", "title"), ("body", "body"), ("primary", "primary"),
                            ("secondary", "secondary")):
            if field in dialog:
                yield f"dialog {name} {part}", dialog[field]


def main():
    content = load(sys.argv[1])
    if len(sys.argv) == 3:
        sys.stdout.buffer.write(content[sys.argv[2]].encode("utf-8"))
        return
    out = "".join(f"{label}|{text}\n" for label, text in labelled(content))
    sys.stdout.buffer.write(out.encode("utf-8"))


if __name__ == "__main__":
    main()
