#!/usr/bin/env python3
"""scripts/check_layers.py on small trees of sources that git tracks, and on this repository,
whose folder graph docs/ARCHITECTURE.md shows."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "scripts" / "check_layers.py"

# Sources that keep every rule: each includes its own folder and lower layers only, and the
# tests include whatever they check.
CLEAN = {
    "app/desktop/main.cpp": ["platform/sdl/media.hpp", "game/game.hpp", "surface.hpp"],
    "app/web/main.cpp": ["platform/web/media.hpp", "web/overlay.hpp", "game/game.hpp"],
    "platform/sdl/media.hpp": ["platform/pacer.hpp", "game/media.hpp", "surface.hpp"],
    "platform/web/media.hpp": ["platform/pacer.hpp", "game/media.hpp"],
    "platform/pacer.hpp": ["surface.hpp"],
    "web/overlay.hpp": ["game/game.hpp"],
    "game/game.hpp": ["game/media.hpp", "game/content/texts.hpp", "surface.hpp"],
    "game/media.hpp": ["surface.hpp"],
    "game/content/texts.hpp": [],
    "surface.hpp": [],
    "tests/game_test.cpp": ["app/desktop/main.cpp", "game/game.hpp", "tools/report.hpp"],
    "tools/report.hpp": ["web/overlay.hpp", "platform/sdl/media.hpp"],
    "bench/frame_bench.cpp": ["tests/game_test.cpp", "platform/web/media.hpp"],
}


def run(arguments, tree=None):
    """The script's status and output, run on `tree` (the clean sources with these changed)."""
    with tempfile.TemporaryDirectory(prefix="seulgi_layers_") as folder:
        root = pathlib.Path(folder)
        for source, included in {**CLEAN, **(tree or {})}.items():
            path = root / source
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{header}"\n' for header in included) +
                            "#include <vector>\n", encoding="utf-8")
        subprocess.run(["git", "init", "-q"], cwd=root, check=True)
        subprocess.run(["git", "add", "-A"], cwd=root, check=True)
        done = subprocess.run([sys.executable, str(SCRIPT), *arguments, str(root)],
                              capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class Findings(unittest.TestCase):
    def test_clean_tree_passes(self):
        self.assertEqual(run([]), (0, []))

    def test_each_broken_rule_is_told(self):
        cases = [
            ("an upward include",
             {"game/game.hpp": ["game/media.hpp", "platform/sdl/media.hpp"]},
             ["game/game.hpp: includes platform/sdl/media.hpp, of platform/sdl, a higher layer "
              "than game",
              "folders that include one another: game -> platform/sdl -> game"]),
            ("the root including the game",
             {"surface.hpp": ["game/content/texts.hpp"]},
             ["surface.hpp: includes game/content/texts.hpp, of game, a higher layer than root",
              "folders that include one another: root -> game -> root"]),
            ("a platform layer including the other",
             {"platform/web/media.hpp": ["platform/sdl/media.hpp"]},
             ["platform/web/media.hpp: includes platform/sdl/media.hpp, of platform/sdl, a folder "
              "of platform/web's own layer"]),
            ("a layer including a test",
             {"game/media.hpp": ["tests/game_test.cpp"]},
             ["game/media.hpp: includes tests/game_test.cpp, which no layer may include",
              "folders that include one another: app/desktop -> game -> tests -> app/desktop"]),
            ("a relative path",
             {"game/media.hpp": ["../surface.hpp"]},
             ["game/media.hpp: includes ../surface.hpp, a path relative to itself"]),
            ("a folder of no layer",
             {"extras/more.cpp": ["surface.hpp"]},
             ["extras/more.cpp: a source in a folder of no layer"]),
        ]
        for what, tree, expected in cases:
            with self.subTest(what):
                self.assertEqual(run([], tree), (1, expected))

    def test_cycles_are_told_once(self):
        cases = [
            # Free folders break no layer rule, so only the cycle shows.
            ("between free folders",
             {"tools/report.hpp": ["tests/game_test.cpp"]},
             ["folders that include one another: tests -> tools -> tests"]),
            ("between two layers, besides the upward include",
             {"game/media.hpp": ["web/overlay.hpp"]},
             ["game/media.hpp: includes web/overlay.hpp, of web, a higher layer than game",
              "folders that include one another: game -> web -> game"]),
            ("round three folders",
             {"tools/report.hpp": ["bench/frame_bench.cpp"]},
             ["folders that include one another: bench -> tests -> tools -> bench"]),
        ]
        for what, tree, expected in cases:
            with self.subTest(what):
                self.assertEqual(run([], tree), (1, expected))


class Graph(unittest.TestCase):
    def test_each_layer_folder_and_what_it_includes_from_the_top(self):
        status, lines = run(["--graph"], {"web/overlay.hpp": ["game/game.hpp", "surface.hpp"]})
        self.assertEqual(status, 0)
        self.assertEqual([line.split() for line in lines], [
            ["app/desktop", "->", "platform/sdl,", "game,", "root"],
            ["app/web", "->", "platform/web,", "web,", "game"],
            ["platform/sdl", "->", "platform,", "game,", "root"],
            ["platform/web", "->", "platform,", "game"],
            ["web", "->", "game,", "root"],
            ["platform", "->", "root"],
            ["game", "->", "root"],
            ["root", "->", "(nothing)"],
        ])

    def test_architecture_shows_this_repositorys_graph(self):
        drawn = subprocess.run([sys.executable, str(SCRIPT), "--graph"], capture_output=True,
                               text=True, check=True).stdout
        architecture = (ROOT / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
        self.assertTrue("```\n" + drawn + "```\n" in architecture,
                      "docs/ARCHITECTURE.md should show what scripts/check_layers.py --graph "
                      "prints:\n" + drawn)

    def test_this_repository_keeps_the_rules(self):
        done = subprocess.run([sys.executable, str(SCRIPT)], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
