#!/usr/bin/env python3
"""Prints a JSON file of [text, text-or-null] pairs as lines a C++ test reads without a JSON
parser: each text as the hex of its UTF-8 bytes, a tab between, "-" for null."""

import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    for first, second in json.load(f):
        out = "-" if second is None else second.encode("utf-8").hex()
        print(f"{first.encode('utf-8').hex()}\t{out}")
