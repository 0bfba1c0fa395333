"""Writes Python's json.dumps of each value described in the input file, one line per value.

Input: one value per line as space-separated tokens in prefix form:
  N | T | F | I<decimal> | D<hex float> | S<hex bytes, decoded as UTF-8 with replacement>
  A<n> followed by n values | O<n> followed by n pairs of an S key and a value
"""

import json
import sys


def parse(tokens, position):
    token = tokens[position]
    kind, rest = token[0], token[1:]
    position += 1
    if kind == "N":
        return None, position
    if kind == "T":
        return True, position
    if kind == "F":
        return False, position
    if kind == "I":
        return int(rest), position
    if kind == "D":
        return float.fromhex(rest), position
    if kind == "S":
        return bytes.fromhex(rest).decode("utf-8", errors="replace"), position
    if kind == "A":
        items = []
        for _ in range(int(rest)):
            item, position = parse(tokens, position)
            items.append(item)
        return items, position
    if kind == "O":
        members = {}
        for _ in range(int(rest)):
            key, position = parse(tokens, position)
            members[key], position = parse(tokens, position)
        return members, position
    raise ValueError(f"unknown token {token!r}")


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="ascii") as lines, open(target, "w", encoding="ascii") as out:
        for line in lines:
            value, _ = parse(line.split(), 0)
            out.write(json.dumps(value) + "\n")


if __name__ == "__main__":
    main()
