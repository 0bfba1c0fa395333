#!/usr/bin/python3
"""Checks the report's data block (argv[1]) against the session file's bytes (argv[2]) and the
source's name (argv[3]): JSON that Python reads back as exactly those texts, ill-formed UTF-8
replaced as Python replaces it. Prints "same" or what differed, and exits 1 on a difference."""
import json
import sys

with open(sys.argv[1], encoding="ascii") as file:
    data = json.load(file)
with open(sys.argv[2], "rb") as file:
    csv = file.read().decode("utf-8", errors="replace")
expected = {"source": sys.argv[3], "csv": csv}
if data == expected:
    print("same")
else:
    print(json.dumps({"read": data, "expected": expected}, ensure_ascii=True))
    sys.exit(1)
