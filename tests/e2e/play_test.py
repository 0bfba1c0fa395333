#!/usr/bin/env python3
"""./play in a fresh clone of the repository's HEAD, on two cores and without a display: it
builds the game and its records report and nothing else (no test, benchmark or tool program, no
npm packages), starts the game, which ends at once with a line on standard error, and ends with
status 0; ./play --package then, in the same clone, builds the Debian package as the package
target does and tells its path and how to install it. Prints how long each took.
Usage: play_test.py REPOSITORY [unittest args]"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

REPOSITORY = None
PROGRAMS = {"seulgigotgan", "seulgigotgan-report"}
BANNER_END = "현재 플랫폼: Linux"
NO_DISPLAY = "슬기곳간: 창을 띄울 화면이 없어 끝납니다 (no display to show the window on: "
# Far more than a build on two cores takes; only a stalled run meets it.
PLAY_SECONDS = 1200


def fresh_clone(folder):
    """The commit at the repository's HEAD, checked out alone in `folder`."""
    subprocess.run(["git", "init", "-q", str(folder)], check=True)
    subprocess.run(["git", "-C", str(folder), "fetch", "-q", REPOSITORY, "HEAD"], check=True)
    subprocess.run(["git", "-C", str(folder), "checkout", "-q", "--detach", "FETCH_HEAD"],
                   check=True)


def two_cores():
    """Two of the cores this process may run on, so that nproc tells ./play to run two jobs."""
    cores = sorted(os.sched_getaffinity(0))
    return set(cores[-2:])


def programs_built(build):
    """The names of the executable programs a build made, outside CMake's own probes."""
    found = set()
    for path in build.rglob("*"):
        if "CMakeFiles" in path.parts or not path.is_file() or not os.access(path, os.X_OK):
            continue
        with open(path, "rb") as file:
            if file.read(4) == b"\x7fELF":
                found.add(path.name)
    return found


def play(clone, home, *arguments):
    """./play with `arguments` run in `clone`, on two cores and without a display, with `home` as
    its HOME: what the run gave."""
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                  "CMAKE_BUILD_PARALLEL_LEVEL", "MAKEFLAGS")}
    environment["HOME"] = str(home)
    started = time.monotonic()
    done = subprocess.run(["./play", *arguments], cwd=clone, env=environment, capture_output=True,
                          text=True, timeout=PLAY_SECONDS,
                          preexec_fn=lambda: os.sched_setaffinity(0, two_cores()))
    seconds = time.monotonic() - started
    print(f"{' '.join(['./play', *arguments])} on two cores: {seconds:.0f} s", file=sys.stderr)
    return done


def shown(done):
    return f"stdout:\n{done.stdout[-4000:]}\nstderr:\n{done.stderr[-4000:]}"


class PlayInAFreshClone(unittest.TestCase):
    """./play in a fresh clone, then ./play --package in the same clone: the package's build
    needs all of the release build, of which ./play builds a part, so one clone spares building
    that part twice. What ./play left is taken before --package builds the rest."""

    @classmethod
    def setUpClass(cls):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="seulgi_play_"))
        cls.addClassCleanup(shutil.rmtree, folder, ignore_errors=True)
        cls.clone = folder / "clone"
        fresh_clone(cls.clone)
        build = cls.clone / "build" / "release"
        cls.played = play(cls.clone, folder / "home")
        cls.programs = programs_built(build)
        cls.font = (build / "assets" / "fonts" / "NotoSansCJKkr-Bold-subset.otf").is_file()
        cls.note = (build / "RESEARCH_BASIS.md").is_file()
        cls.node_modules = (cls.clone / "node_modules").exists()
        cls.session_logs = (build / "session_logs").exists()
        cls.packaged = play(cls.clone, folder / "home", "--package")

    def test_builds_only_the_programs_and_ends_without_a_display(self):
        done = self.played
        output = shown(done)
        self.assertEqual(done.returncode, 0, output)
        self.assertIn(BANNER_END, done.stdout.splitlines(), output)
        self.assertEqual([line for line in done.stderr.splitlines() if line.startswith(NO_DISPLAY)],
                         [NO_DISPLAY + "only SDL's offscreen video driver started)"], output)

        self.assertEqual(self.programs, PROGRAMS)
        # What the game needs beside it at run time.
        self.assertTrue(self.font)
        self.assertTrue(self.note)
        self.assertFalse(self.node_modules)
        # The game started on the menu and ended there: no session was written.
        self.assertFalse(self.session_logs)

    def test_package_builds_the_deb_and_says_how_to_install_it(self):
        done = self.packaged
        output = shown(done)
        self.assertEqual(done.returncode, 0, output)
        architecture = subprocess.run(["dpkg", "--print-architecture"], check=True,
                                      capture_output=True, text=True).stdout.strip()
        version = re.search(r"project\(\S+ VERSION (\S+)",
                            (self.clone / "CMakeLists.txt").read_text(encoding="utf-8")).group(1)
        relative = f"build/release/seulgigotgan_{version}_{architecture}.deb"
        self.assertEqual(done.stdout.splitlines()[-2:],
                         [str(self.clone / relative), f"설치하기: sudo apt install ./{relative}"],
                         output)
        deb = self.clone / relative
        fields = subprocess.run(["dpkg-deb", "--field", str(deb), "Package", "Version"],
                                check=True, capture_output=True, text=True).stdout
        self.assertEqual(fields.splitlines(), ["Package: seulgigotgan", f"Version: {version}"])
        listed = subprocess.run(["dpkg-deb", "--contents", str(deb)], check=True,
                                capture_output=True, text=True).stdout
        for path in ("./usr/games/seulgigotgan", "./usr/games/seulgigotgan-report",
                     "./usr/share/doc/seulgigotgan/RESEARCH_BASIS.html"):
            self.assertIn(path, listed.split())


if __name__ == "__main__":
    REPOSITORY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
