#!/usr/bin/env python3
"""Starts the desktop program, reads its start-up banner, ends it with SIGTERM and checks that it
leaves with status 0 and without a session row. Usage: banner_test.py PROGRAM [unittest args]"""

import os
import pathlib
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from display import Display, die_with_parent

PROGRAM = None
BANNER = [
    "=" * 60,
    "슬기곳간",
    "생활에서 겪는 일을 어떻게 풀지 골라 보세요.",
    "=" * 60,
    "현재 플랫폼: Linux",
]
STARTUP_SECONDS = 30
EXIT_SECONDS = 15


class RunningProgram:
    """The program copied into its own folder (its session log lands beside it) and started."""

    def __init__(self, environment):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="seulgi_e2e_"))
        program = self.folder / "program" / "seulgigotgan"
        program.parent.mkdir()
        shutil.copy2(PROGRAM, program)
        assets = pathlib.Path(PROGRAM).parent / "assets"
        if assets.is_dir():
            shutil.copytree(assets, program.parent / "assets")
        env = {
            key: value
            for key, value in os.environ.items()
            if key not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY")
        }
        env.update(
            {
                "HOME": str(self.folder / "home"),
                "XDG_DATA_HOME": str(self.folder / "data"),
                "SDL_AUDIODRIVER": "dummy",
            }
        )
        env.update(environment)
        self.stderr = open(self.folder / "stderr.txt", "w+b")
        self.process = subprocess.Popen(
            [str(program)], stdout=subprocess.PIPE, stderr=self.stderr, env=env,
            preexec_fn=die_with_parent,
        )
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read_stdout, daemon=True)
        self.reader.start()

    def _read_stdout(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode("utf-8").rstrip("\n"))
        self.lines.put(None)

    def read_lines(self, count, timeout):
        deadline = time.monotonic() + timeout
        lines = []
        while len(lines) < count:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                break
            try:
                line = self.lines.get(timeout=remaining)
            except queue.Empty:
                break
            if line is None:
                break
            lines.append(line)
        return lines

    def terminate_and_wait(self):
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=EXIT_SECONDS)

    def session_files(self):
        return sorted(str(path) for path in self.folder.rglob("*_sessions.csv"))

    def error_output(self):
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join(timeout=5)
        self.process.stdout.close()
        self.stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class BannerAndTermination(unittest.TestCase):
    def run_until_terminated(self, environment, while_running=None):
        program = RunningProgram(environment)
        self.addCleanup(program.close)
        self.assertEqual(
            program.read_lines(len(BANNER), STARTUP_SECONDS), BANNER, program.error_output()
        )
        if while_running:
            while_running(program)
        started = time.monotonic()
        status = program.terminate_and_wait()
        self.assertEqual(status, 0, program.error_output())
        self.assertLess(time.monotonic() - started, EXIT_SECONDS)
        # Terminated on the menu: no session was open, so none is written.
        self.assertEqual(program.session_files(), [])
        return program

    def test_no_display_ends_at_once(self):
        # SDL would otherwise fall back to its offscreen driver and run with no window for ever.
        unused = next(n for n in range(299, 90, -1)
                      if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                      and not os.path.exists(f"/tmp/.X{n}-lock"))
        for name, environment in [("DISPLAY unset", {}),
                                  ("DISPLAY naming no server", {"DISPLAY": f":{unused}"})]:
            with self.subTest(name):
                program = RunningProgram(environment)
                self.addCleanup(program.close)
                try:
                    status = program.process.wait(timeout=EXIT_SECONDS)
                except subprocess.TimeoutExpired:
                    self.fail(f"still running {EXIT_SECONDS} s after start without a display")
                self.assertEqual(status, 0, program.error_output())
                self.assertEqual(program.read_lines(len(BANNER), 1), BANNER)
                self.assertEqual(program.session_files(), [])

    def test_closed_pipes_on_standard_output_and_error_are_no_end(self):
        # Both programs write to standard output and error at once; a pipe nobody reads makes
        # those writes fail, and neither may die of SIGPIPE for it.
        folder = pathlib.Path(tempfile.mkdtemp(prefix="seulgi_pipes_"))
        self.addCleanup(shutil.rmtree, folder, True)
        sessions = folder / "tollen_50_everyday_problem_solving_sessions.csv"
        sessions.write_bytes(
            b"game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
            b"correct_actions,wrong_actions,hints_used,restarts,score\r\n")
        report = pathlib.Path(PROGRAM).parent / "seulgigotgan-report"
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
        env.update({"HOME": str(folder / "home"), "XDG_DATA_HOME": str(folder / "data"),
                    "SDL_AUDIODRIVER": "dummy"})
        for name, command in [("the game without a display", [PROGRAM]),
                              ("the report", [str(report), "--no-open", str(sessions)])]:
            with self.subTest(name):
                read_out, write_out = os.pipe()
                read_err, write_err = os.pipe()
                os.close(read_out)
                os.close(read_err)
                try:
                    process = subprocess.Popen(command, stdout=write_out, stderr=write_err,
                                               stdin=subprocess.DEVNULL, env=env, cwd=folder,
                                               preexec_fn=die_with_parent)
                finally:
                    os.close(write_out)
                    os.close(write_err)
                try:
                    status = process.wait(timeout=EXIT_SECONDS)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
                    self.fail(f"still running {EXIT_SECONDS} s after start")
                self.assertEqual(status, 0)

    def test_dummy_video_driver(self):
        self.run_until_terminated({"SDL_VIDEODRIVER": "dummy"})

    @unittest.skipIf(
        shutil.which("Xvfb") is None or shutil.which("xdotool") is None,
        "Xvfb or xdotool is not installed",
    )
    def test_x_server(self):
        display = Display()
        self.addCleanup(display.stop)

        def window_is_shown(program):
            # The desktop of 1920 x 1080 gives the largest screen, 1440 x 900. The caption is
            # matched apart: xdotool's --name search misreads the UTF-8 title.
            deadline = time.monotonic() + STARTUP_SECONDS
            shown = ""
            while time.monotonic() < deadline:
                found = subprocess.run(
                    ["xdotool", "search", "--classname", "seulgigotgan", "getwindowname",
                     "getwindowgeometry"],
                    env=display.env,
                    capture_output=True,
                    text=True,
                )
                shown = found.stdout
                # The caption may follow the window by a moment.
                if shown.startswith("슬기곳간\n") and "Geometry:" in shown:
                    break
                time.sleep(0.1)
            said = f"the program said:\n{program.error_output()}\n{display.describe()}"
            self.assertEqual(shown.splitlines()[0:1], ["슬기곳간"], said)
            self.assertIn("Geometry: 1440x900", shown, said)

        self.run_until_terminated({"DISPLAY": display.name}, window_is_shown)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
