#!/usr/bin/env python3
"""Runs the soak program and judges what it left: every session's record whole and in the
order played (read with Python's csv module), and resident memory flat within 2 MB after the
warm-up. Usage: soak_test.py SOAK_PROGRAM [GAMES ESC_CYCLES]"""

import csv
import datetime
import os
import re
import subprocess
import sys
import tempfile

HEADER = ["game", "status", "started_at", "ended_at", "duration_seconds", "language",
          "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"]
LOG_NAME = "tollen_50_everyday_problem_solving_sessions.csv"
FLAT_KIB = 2048


def main():
    program = sys.argv[1]
    counts = sys.argv[2:4]
    with tempfile.TemporaryDirectory(prefix="seulgi_soak_") as folder:
        expected_path = os.path.join(folder, "expected.txt")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([program, folder, expected_path, *counts], env=env,
                             stdout=subprocess.PIPE, text=True, check=False)
        print(run.stdout, end="")
        if run.returncode != 0:
            print(f"soak program ended with status {run.returncode}")
            return 1
        with open(expected_path, encoding="ascii") as file:
            expected = [line.strip().split(",") for line in file]
        with open(os.path.join(folder, LOG_NAME), encoding="utf-8", newline="") as file:
            data = file.read()
        records = list(csv.reader(data.splitlines(keepends=True), strict=True))
        problems = []
        if data.count("\r\n") != len(records) or data.count("\n") != len(records):
            problems.append("a record does not end in CR LF")
        if records[0] != HEADER:
            problems.append(f"header is {records[0]}")
        rows = records[1:]
        if len(rows) != len(expected):
            problems.append(f"{len(rows)} records for {len(expected)} sessions")
        previous = None
        for number, (row, (status, correct, wrong)) in enumerate(zip(rows, expected)):
            started, ended = (datetime.datetime.strptime(v, "%Y-%m-%dT%H:%M:%S") for v in row[2:4])
            whole = (len(row) == 12 and row[0] == "tollen_50_everyday_problem_solving" and
                     row[5] == "ko" and all(re.fullmatch(r"-?\d+", v) for v in [row[4], *row[6:]]))
            if not whole or [row[1], row[7], row[8]] != [status, correct, wrong] or \
                    row[11] != correct or started > ended or (previous and started < previous):
                problems.append(f"record {number + 1}: {row}, expected {status} {correct} {wrong}")
            previous = ended
        figures = re.search(r"soak-figures: warm=(\d+) highest=(\d+)", run.stdout)
        growth = int(figures.group(2)) - int(figures.group(1))
        print(f"soak: {len(rows)} records, all whole and in order: {not problems}")
        if growth > FLAT_KIB:
            problems.append(f"resident memory grew by {growth} KiB after the warm-up")
        for problem in problems[:20]:
            print(problem)
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
