#!/usr/bin/python3
"""Prints the named columns of every record of a CSV file, the header naming them, as a JSON
array of arrays of strings: python3 csv_columns.py FILE COLUMN...

Decoded as strict UTF-8 and parsed with strict quoting; a malformed record, a record whose
length differs from the header's, or a column the header lacks makes this exit with an error.
"""
import csv
import json
import sys

with open(sys.argv[1], encoding="utf-8", newline="") as file:
    header, *records = list(csv.reader(file, strict=True))
wanted = [header.index(column) for column in sys.argv[2:]]
out = []
for record in records:
    if len(record) != len(header):
        sys.exit(f"a record of {len(record)} fields under a header of {len(header)}")
    out.append([record[i] for i in wanted])
sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
