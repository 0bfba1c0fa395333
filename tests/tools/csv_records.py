#!/usr/bin/python3
"""Reads a JSON array of texts on standard input and prints, for each, the records Python's csv
module reads from it as from a file opened with newline='': a JSON array of {"line", "fields"},
"line" being the line the record starts on."""
import csv
import io
import json
import sys

results = []
for text in json.load(sys.stdin):
    reader = csv.reader(io.StringIO(text, newline=""))
    records = []
    while True:
        start = reader.line_num + 1
        try:
            fields = next(reader)
        except StopIteration:
            break
        records.append({"line": start, "fields": fields})
    results.append(records)
sys.stdout.write(json.dumps(results))
