#!/usr/bin/python3
"""Checks the report's data block (argv[1]) against the players and session files it holds: the
players given in argv[2], a file of lines "id<TAB>colour<TAB>name", and the files as triples of
a file's bytes, its source's name and its player's id (argv[3], argv[4], argv[5], then argv[6],
...): JSON that Python reads back as exactly those texts in that order, ill-formed UTF-8 replaced
as Python replaces it. Prints "same" or what differed, and exits 1 on a difference."""
import json
import sys

with open(sys.argv[1], encoding="ascii") as file:
    data = json.load(file)
players = []
with open(sys.argv[2], "rb") as file:
    for line in file.read().decode("utf-8").split("\n"):
        if line:
            player_id, colour, name = line.split("\t", 2)
            players.append({"id": player_id, "name": name, "colour": int(colour)})
files = []
for csv_path, source, player in zip(sys.argv[3::3], sys.argv[4::3], sys.argv[5::3]):
    with open(csv_path, "rb") as file:
        files.append({"source": source, "csv": file.read().decode("utf-8", errors="replace"),
                      "player": player})
expected = {"files": files, "players": players}
if data == expected:
    print("same")
else:
    print(json.dumps({"read": data, "expected": expected}, ensure_ascii=True))
    sys.exit(1)
