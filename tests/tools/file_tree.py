#!/usr/bin/python3
"""Prints every entry below the folder argv[1] as os.walk finds it, one a line, sorted: its path
relative to the folder, a folder's with "/" after it and anything but a folder or a regular file
(a link, a FIFO) with "@" after it, so that a test sees the whole tree and nothing else."""
import os
import stat
import sys

top = sys.argv[1]
entries = []
for folder, folders, files in os.walk(top):
    for name in folders + files:
        path = os.path.join(folder, name)
        relative = os.path.relpath(path, top)
        mode = os.lstat(path).st_mode
        if stat.S_ISDIR(mode):
            entries.append(relative + "/")
        elif stat.S_ISREG(mode):
            entries.append(relative)
        else:
            entries.append(relative + "@")
for entry in sorted(entries):
    print(entry)
