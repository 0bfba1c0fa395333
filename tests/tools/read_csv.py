#!/usr/bin/python3
"""Prints the records of a CSV file as a JSON array of arrays of strings.

Decoded as strict UTF-8 (a byte-order mark would show in the first field) and parsed with
strict quoting, so a malformed record makes this exit with an error.
"""
import csv
import json
import sys

with open(sys.argv[1], encoding="utf-8", newline="") as file:
    rows = list(csv.reader(file, strict=True))
sys.stdout.buffer.write(json.dumps(rows, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
