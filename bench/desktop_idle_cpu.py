#!/usr/bin/python3
"""The desktop game's CPU while it waits on a screen, against a minimal SDL2 loop that presents
its window every tick, started side by side, each on an Xvfb of its own with openbox: the
reference's window is never covered, so its X server draws every present it is sent.

Usage: desktop_idle_cpu.py [--short] [--budget=strict|gross|report] [--runs N] [--seconds S]
                           PROGRAM REFERENCE

Each run starts the reference loop and the game (from a folder of its own), brings the game to
each screen in turn (menu, guide, question waiting, level summary) with real X input, and takes
the CPU time of both processes and of their X servers over the same window of S seconds. The
figure of a screen is the game's CPU over the reference's (printed also with their X servers');
the budget holds for the worst screen's median. --short (for ./test) is one run of 3 s windows,
checked grossly unless --budget says otherwise; strict fails past the budget, gross only past
twice the budget, report never (an instrumented build).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from display import Display, die_with_parent, read_output, stop_process  # noqa: E402
from desktop_play_test import CAPTION, Frame, Screen  # noqa: E402

BUDGET = 1.0
REFERENCE_CAPTION = "sdl_reference_loop"
SCREENS = ["menu", "guide", "question", "summary"]
START_SECONDS = 30
SETTLE_SECONDS = 1.0
QUESTIONS = 4


def cpu_seconds(pid):
    """CPU time of every thread of `pid` so far, to the nanosecond (the scheduler's own count;
    the clock ticks of /proc/PID/stat are too coarse for a process that mostly sleeps)."""
    total = 0
    tasks = f"/proc/{pid}/task"
    for task in os.listdir(tasks):
        try:
            with open(f"{tasks}/{task}/schedstat") as file:
                total += int(file.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


class Run:
    """The game on one Xvfb with openbox, the reference loop on another."""

    def __init__(self, program, reference):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="seulgigotgan_idle_")
        self.display = None
        self.reference_display = None
        try:
            home = os.path.join(self.root, "home")
            os.mkdir(home)
            env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"), SDL_AUDIODRIVER="dummy")
            env.pop("SDL_VIDEODRIVER", None)
            env.pop("WAYLAND_DISPLAY", None)
            self.display = Display(env, window_manager=True)
            self.reference_display = Display(env, window_manager=True)
            self.env = dict(env, DISPLAY=self.display.name)
            self.reference_env = dict(env, DISPLAY=self.reference_display.name)
            self.reference = self._spawn([reference], self.reference_env)
            self.game = self._spawn([self._copy(program)], self.env)
            self.window = self._window(self.game, self.env, CAPTION)
            self._window(self.reference, self.reference_env, REFERENCE_CAPTION)
            self._x(["xdotool", "windowactivate", "--sync", str(self.window)])
            self.wait_for("menu")
        except BaseException:
            self.close()
            raise

    def _copy(self, program):
        app = os.path.join(self.root, "app")
        os.mkdir(app)
        copied = shutil.copy2(program, app)
        assets = os.path.join(os.path.dirname(program), "assets")
        if os.path.isdir(assets):
            shutil.copytree(assets, os.path.join(app, "assets"))
        return copied

    def _spawn(self, args, env):
        output = open(os.path.join(self.root, os.path.basename(args[0]) + ".log"), "w+b")
        process = subprocess.Popen(args, env=env, cwd=self.root, stdin=subprocess.DEVNULL,
                                   stdout=output, stderr=subprocess.STDOUT,
                                   preexec_fn=die_with_parent)
        process.output = output
        self.processes.append(process)
        return process

    def _diagnosis(self):
        """For the message of a failed wait: what the programs said and what the display shows."""
        said = "".join(f"\n{process.args[0]} said:\n{read_output(process.output)}"
                       for process in self.processes)
        return (f"{said}\n{self.display.describe()}\nThe reference's display:\n"
                f"{self.reference_display.describe()}")

    def _x(self, args):
        return subprocess.run(args, env=self.env, check=True, timeout=10,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout

    def _window(self, process, env, caption):
        deadline = time.monotonic() + START_SECONDS
        while True:
            self._check_running()
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(process.pid), "--name", f"^{caption}$"], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
            if found.stdout.split():
                return int(found.stdout.split()[0])
            if time.monotonic() > deadline:
                raise RuntimeError(f"the window of {process.args[0]} did not appear within "
                                   f"{START_SECONDS} s{self._diagnosis()}")
            time.sleep(0.05)

    def _check_running(self):
        for process in (self.reference, self.game):
            if process.poll() is not None:
                raise RuntimeError(f"{process.args[0]} exited with status {process.returncode}; "
                                   f"it said:\n{read_output(process.output)}")

    def screen(self):
        return Screen(Frame(self._x(["xwd", "-silent", "-nobdrs", "-id", str(self.window)])))

    def wait_for(self, kind, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            self._check_running()
            shown = self.screen()
            if shown.kind == kind:
                return
            if time.monotonic() > deadline:
                raise RuntimeError(f"the {kind} did not show within {timeout} s; it shows {shown}"
                                   f"{self._diagnosis()}")
            time.sleep(0.05)

    def key(self, name):
        self._x(["xdotool", "key", name])

    def go_to(self, screen):
        """From the screen before it in SCREENS."""
        if screen == "guide":
            self.key("i")
            self.wait_for("guide")
        elif screen == "question":
            self.key("Escape")
            self.wait_for("menu")
            self.key("space")
            self.wait_for("play")
        elif screen == "summary":
            for question in range(QUESTIONS):
                self.key("space")
                self.wait_for("feedback")
                self.wait_for("play" if question + 1 < QUESTIONS else "summary")

    def measure(self, seconds):
        """CPU of one core, in per cent, of the game, the reference and their X servers."""
        processes = [self.game, self.reference, self.display.processes[0],
                     self.reference_display.processes[0]]
        time.sleep(SETTLE_SECONDS)
        before = [cpu_seconds(p.pid) for p in processes]
        start = time.monotonic()
        time.sleep(seconds)
        after = [cpu_seconds(p.pid) for p in processes]
        elapsed = time.monotonic() - start
        self._check_running()
        return [100 * (b - a) / elapsed for a, b in zip(before, after)]

    def close(self):
        for process in self.processes:
            stop_process(process)
            process.output.close()
        for display in (self.display, self.reference_display):
            if display:
                display.stop()
        shutil.rmtree(self.root, ignore_errors=True)


def spread(values):
    return min(values), statistics.median(values), max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--short", action="store_true")
    parser.add_argument("--budget", choices=["strict", "gross", "report"])
    parser.add_argument("--runs", type=int)
    parser.add_argument("--seconds", type=float)
    parser.add_argument("program")
    parser.add_argument("reference")
    args = parser.parse_args()
    runs = args.runs or (1 if args.short else 5)
    seconds = args.seconds or (3.0 if args.short else 20.0)
    mode = args.budget or ("gross" if args.short else "strict")
    if runs < 1 or seconds <= 0:
        parser.error("--runs and --seconds must be positive")

    figures = {screen: [] for screen in SCREENS}
    for number in range(runs):
        run = Run(os.path.abspath(args.program), os.path.abspath(args.reference))
        try:
            for screen in SCREENS:
                run.go_to(screen)
                game, reference, server, reference_server = run.measure(seconds)
                figures[screen].append((game, reference, server, reference_server))
                print(f"run {number + 1}, {screen}: game {game:.2f} %, reference "
                      f"{reference:.2f} %, X servers {server:.2f} % and {reference_server:.2f} %,"
                      f" ratio {game / reference:.2f}x, with the X servers "
                      f"{(game + server) / (reference + reference_server):.2f}x", flush=True)
        finally:
            run.close()

    print(f"\nIdle CPU of one core at 1440 x 900, {seconds:g} s windows, min / median / max of "
          f"{runs} run{'s' if runs > 1 else ''}")
    print(f"  {'screen':10} {'game %':>22} {'reference %':>22} {'game X server %':>22} "
          f"{'reference X server %':>22} {'ratio':>22} {'with the X servers':>22}")
    worst = None
    for screen in SCREENS:
        columns = [[row[i] for row in figures[screen]] for i in range(4)]
        ratios = [row[0] / row[1] for row in figures[screen]]
        with_servers = [(row[0] + row[2]) / (row[1] + row[3]) for row in figures[screen]]
        text = "".join(f" {'%.2f / %.2f / %.2f' % spread(values):>22}"
                       for values in columns + [ratios, with_servers])
        print(f"  {screen:10}{text}")
        median = statistics.median(ratios)
        if worst is None or median > worst[1]:
            worst = (screen, median)
    limit = 2 * BUDGET if mode == "gross" else BUDGET
    verdict = {"strict": "", "gross": f" (gross check, fails past {limit:.2f}x)",
               "report": " (figures only, not checked)"}[mode]
    past = mode != "report" and worst[1] > limit
    outcome = "" if mode == "report" else ": PAST THE BUDGET" if past else ": within"
    print(f"worst screen ({worst[0]}): {worst[1]:.2f}x, budget {BUDGET:.2f}x{verdict}{outcome}")
    return 1 if past else 0


if __name__ == "__main__":
    sys.exit(main())
