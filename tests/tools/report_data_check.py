#!/usr/bin/python3
"""Checks the report's data block (argv[1]) against the session files it holds, given as pairs of
a file's bytes and its source's name (argv[2], argv[3], then argv[4], argv[5], ...): JSON that
Python reads back as exactly those texts in that order, ill-formed UTF-8 replaced as Python
replaces it. Prints "same" or what differed, and exits 1 on a difference."""
import json
import sys

with open(sys.argv[1], encoding="ascii") as file:
    data = json.load(file)
files = []
for csv_path, source in zip(sys.argv[2::2], sys.argv[3::2]):
    with open(csv_path, "rb") as file:
        files.append({"source": source, "csv": file.read().decode("utf-8", errors="replace")})
expected = {"files": files}
if data == expected:
    print("same")
else:
    print(json.dumps({"read": data, "expected": expected}, ensure_ascii=True))
    sys.exit(1)
