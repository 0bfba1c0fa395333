#!/usr/bin/env python3
"""Checks that the C++ includes point down the layers, or prints the graph of folders they draw.

The layers, from the top: the two entries; each build's layer and the page overlay; what both
platform layers share; this game; the root, shared by the family of games. A source may include
the files of its own folder and of any lower layer: never one of a higher layer, nor one of
another folder of its own layer. A subfolder belongs to its folder (game/content is game's).
Tests, benchmarks and tools stand outside the layers and may include anything, but no layer may
include them, and no folders may include one another round in a cycle.

Usage: check_layers.py [--graph] [ROOT]
  Checks the sources git tracks in ROOT (this repository by default) and prints each finding;
  the status is 1 when there is any. --graph prints instead, for each layer's folder, the folders
  its sources include."""

import pathlib
import re
import subprocess
import sys

LAYERS = (
    ("app/desktop", "app/web"),
    ("platform/sdl", "platform/web", "web"),
    ("platform",),
    ("game",),
    ("",),
)
FREE = ("tests", "bench", "tools")
RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The layer folder or free folder a file belongs to ("" the root), or None for neither."""
    parent = pathlib.PurePosixPath(path).parent.as_posix()
    if parent == ".":
        return ""
    found = None
    for folder in (*RANK, *FREE):
        if folder and (parent == folder or parent.startswith(folder + "/")):
            if found is None or len(folder) > len(found):
                found = folder
    return found


def name(folder):
    return folder or "root"


def includes(root):
    """Each tracked source's name and the names it includes in quotes."""
    tracked = subprocess.run(["git", "ls-files", "*.cpp", "*.hpp"], cwd=root, check=True,
                             capture_output=True, text=True).stdout.split()
    return {source: INCLUDE.findall((root / source).read_text(encoding="utf-8"))
            for source in tracked}


def edges(sources):
    """The folder graph: each folder and the other folders its sources include."""
    graph = {}
    for source, included in sources.items():
        folder = folder_of(source)
        if folder is None:
            continue
        targets = graph.setdefault(folder, set())
        for header in included:
            target = folder_of(header)
            if target is not None and target != folder and not header.startswith("../"):
                targets.add(target)
    return graph


def _paths_from(graph, start):
    """The shortest path from `start` to each folder it reaches, `start` itself included only
    when a path leads back to it."""
    paths = {}
    queue = [[start]]
    while queue:
        path = queue.pop(0)
        for target in sorted(graph.get(path[-1], ())):
            if target not in paths:
                paths[target] = path + [target]
                queue.append(paths[target])
    return paths


def cycles(graph):
    """One cycle for each group of folders that include one another round: the shortest from the
    group's first folder back to it."""
    reach = {folder: _paths_from(graph, folder) for folder in graph}
    found = []
    told = set()
    for start in sorted(graph):
        if start in told or start not in reach[start]:
            continue
        told |= {folder for folder in reach[start] if start in reach.get(folder, {})}
        found.append(reach[start][start])
    return found


def problems(sources):
    found = []
    for source, included in sorted(sources.items()):
        folder = folder_of(source)
        if folder is None:
            found.append(f"{source}: a source in a folder of no layer")
            continue
        if folder in FREE:
            continue
        for header in included:
            target = folder_of(header)
            if header.startswith("../"):
                found.append(f"{source}: includes {header}, a path relative to itself")
            elif target is None or target in FREE:
                found.append(f"{source}: includes {header}, which no layer may include")
            elif target == folder:
                continue
            elif RANK[target] < RANK[folder]:
                found.append(f"{source}: includes {header}, of {name(target)}, a higher layer "
                             f"than {name(folder)}")
            elif RANK[target] == RANK[folder]:
                found.append(f"{source}: includes {header}, of {name(target)}, a folder of "
                             f"{name(folder)}'s own layer")
    for cycle in cycles(edges(sources)):
        found.append("folders that include one another: " + " -> ".join(map(name, cycle)))
    return found


def graph_text(sources):
    graph = edges(sources)
    lines = []
    for layer in LAYERS:
        for folder in layer:
            targets = sorted(graph.get(folder, ()),
                             key=lambda target: (RANK.get(target, len(LAYERS)), target))
            lines.append(f"{name(folder):<12} -> {', '.join(map(name, targets)) or '(nothing)'}")
    return "\n".join(lines) + "\n"


def main(arguments):
    show_graph = "--graph" in arguments
    rest = [argument for argument in arguments if argument != "--graph"]
    if len(rest) > 1 or any(argument.startswith("-") for argument in rest):
        print("usage: check_layers.py [--graph] [ROOT]", file=sys.stderr)
        return 2
    root = pathlib.Path(rest[0]) if rest else pathlib.Path(__file__).resolve().parent.parent
    sources = includes(root)
    if show_graph:
        sys.stdout.write(graph_text(sources))
        return 0
    found = problems(sources)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
