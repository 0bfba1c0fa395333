#!/usr/bin/python3
"""The desktop program played as a person would: its own Xvfb and openbox, real X input
through XTEST (xdotool), the window read back pixel by pixel (xwd), the session log read with
Python's csv module.

Usage: desktop_play_test.py PROGRAM [unittest arguments]

Each case copies the program and its assets into a fresh folder, so it starts without a
session log, and runs on a display of its own.
"""
import csv
import datetime
import io
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from display import Display, die_with_parent, read_output, stop_process

PROGRAM = ""
HERE = os.path.dirname(os.path.abspath(__file__))
SCREENSHOTS = os.path.normpath(os.path.join(HERE, "..", "..", "build", "screenshots", "desktop"))

CAPTION = "슬기곳간"
LOG_NAME = os.path.join("session_logs", "tollen_50_everyday_problem_solving_sessions.csv")
HEADER = ["game", "status", "started_at", "ended_at", "duration_seconds", "language",
          "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"]
TIMESTAMP = re.compile(r"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}")
INTEGER = re.compile(r"-?(0|[1-9][0-9]*)")

# With a 1920 x 1080 desktop the logical screen is 1440 x 900.
WIDTH, HEIGHT = 1440, 900
LEVELS, QUESTIONS = 20, 4
FEEDBACK_SECONDS = 72 / 60
# Bounds on start-up and on the ending after a window close.
START_SECONDS = 30
EXIT_SECONDS = 15

BLACK = (52, 50, 44)
DARK_GRAY = (112, 108, 98)
PANEL_BORDER = (161, 131, 81)
SUCCESS = (98, 156, 92)
ERROR = (206, 100, 84)
ACCENT = (184, 123, 21)
BACKGROUND = (252, 250, 244)

# Option buttons (x, y, width, height) by the number of options.
BUTTONS = {
    3: [(160, 436, 1120, 126), (160, 586, 1120, 126), (160, 736, 1120, 126)],
    4: [(160, 436, 1120, 88), (160, 548, 1120, 88), (160, 660, 1120, 88), (160, 772, 1120, 88)],
}


def contrast(first, second):
    """WCAG's contrast ratio of two colours."""
    def luminance(colour):
        def channel(value):
            c = value / 255
            return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
        r, g, b = (channel(v) for v in colour)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def options_on_level(level):
    return 3 if level <= 10 else 4


class Frame:
    """One capture of the game window (xwd's ZPixmap format, 32 bits per pixel)."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, pixmap_format, depth = fields[0], fields[2], fields[3]
        self.width, self.height = fields[4], fields[5]
        byte_order, bits_per_pixel, self.stride = fields[7], fields[11], fields[12]
        masks, colours = fields[14:17], fields[19]
        if (pixmap_format, depth, bits_per_pixel, byte_order, masks) != (
                2, 24, 32, 0, (0xFF0000, 0xFF00, 0xFF)):
            raise AssertionError(f"unexpected xwd pixel layout {fields}")
        self.base = header_size + colours * 12
        self.data = data
        if len(data) < self.base + self.stride * self.height:
            raise AssertionError("truncated xwd capture")

    def pixel(self, x, y):
        """The colour at (x, y); None outside the window, which may be of any size."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        at = self.base + y * self.stride + x * 4
        return (self.data[at + 2], self.data[at + 1], self.data[at])

    def pixels(self):
        return self.data[self.base:self.base + self.stride * self.height]

    def find(self, colour, xs, ys):
        """The first (x, y) of the grid that has exactly `colour`, or None."""
        for y in ys:
            for x in xs:
                if self.pixel(x, y) == colour:
                    return (x, y)
        return None

    def png(self):
        rgb = bytearray()
        for y in range(self.height):
            row = self.data[self.base + y * self.stride:self.base + y * self.stride +
                            self.width * 4]
            line = bytearray(self.width * 3)
            line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
            rgb += b"\x00" + line

        def chunk(tag, body):
            return (struct.pack(">I", len(body)) + tag + body +
                    struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(rgb), 6)) + chunk(b"IEND", b""))


class Screen:
    """What a frame shows, judged from a few pixels whose colours only that screen has."""

    def __init__(self, frame):
        self.frame = frame
        self.kind = "unknown"
        self.options = None
        self.focus = None
        self.feedback = None
        self.marks = {}
        # The top bar's white header has a PANEL_BORDER outline; only the play screen has it.
        if frame.pixel(21, 64) == PANEL_BORDER:
            self.kind = "play"
            self.options = self._option_count()
            if self.options:
                self.focus = self._focus()
            # The feedback box, centred on the top bar at (720, 64), is outlined in its
            # message's colour.
            for y in range(0, 130):
                colour = frame.pixel(WIDTH // 2, y)
                if colour in (SUCCESS, ERROR):
                    self.kind = "feedback"
                    self.feedback = "correct" if colour == SUCCESS else "wrong"
                    break
            if self.options:
                self.marks = self._marks()
            return
        # Both summaries have a title in SUCCESS centred on y 370 (level) or 380 (game); which
        # one it is shows in where the next press leads.
        if frame.find(SUCCESS, range(200, WIDTH - 200, 2), range(330, 420, 2)):
            self.kind = "summary"
        elif frame.find(DARK_GRAY, range(400, WIDTH - 400, 2), range(HEIGHT - 38, HEIGHT - 14)):
            self.kind = "guide"  # its hint is centred on (720, 874)
        elif frame.find(DARK_GRAY, range(400, WIDTH - 400, 2), range(176, 204)):
            self.kind = "menu"  # its subtitle is centred on (720, 190)

    def _option_count(self):
        # A button's left outline is 3 wide from x 160 (in its mark's colour while the message
        # shows); a label wider than the button covers it in the middle rows, so any row of its
        # straight part will do.
        def outlined(y, h):
            return any(self.frame.pixel(161, row) in (PANEL_BORDER, SUCCESS, ERROR)
                       for row in range(y + 20, y + h - 20, 4))

        for count, rects in BUTTONS.items():
            # A row that is a gap in this layout lies inside a button of the other one.
            gaps = [y + h + 12 for _, y, _, h in rects[:-1]]
            if (all(outlined(y, h) for _, y, _, h in rects) and
                    all(self.frame.pixel(161, y) not in (PANEL_BORDER, SUCCESS, ERROR)
                        for y in gaps)):
                return count
        return None

    def _marks(self):
        # A marked answer has a round badge in the margin left of its button, in the colour of
        # its mark: SUCCESS for the tick, ERROR for the cross.
        marks = {}
        for i, (x, y, _, h) in enumerate(BUTTONS[self.options]):
            colour = self.frame.pixel(x - 8, y + h // 2)
            if colour in (SUCCESS, ERROR):
                marks[i] = "tick" if colour == SUCCESS else "cross"
        return marks

    def _focus(self):
        # The focus ring lies 6 pixels outside its button and is 4 wide: its top edge is at
        # y - 6 .. y - 3, clear of any label.
        found = [i for i, (_, y, _, _) in enumerate(BUTTONS[self.options])
                 if self.frame.pixel(300, y - 4) == ACCENT]
        return found[0] if len(found) == 1 else None

    def __str__(self):
        text = self.kind
        if self.options:
            text += f", {self.options} options, focus {self.focus}"
        if self.feedback:
            text += f", {self.feedback} answer, marks {self.marks}"
        return text


def run(args, timeout=10, **kwargs):
    return subprocess.run(args, check=True, timeout=timeout, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, **kwargs)


def copy_program(program_folder, data_folder):
    """Copies the program into `program_folder` and its assets, if any, into `data_folder`;
    gives the copy's path."""
    program = os.path.join(program_folder, os.path.basename(PROGRAM))
    shutil.copy2(PROGRAM, program)
    assets = os.path.join(os.path.dirname(PROGRAM), "assets")
    if os.path.isdir(assets):
        shutil.copytree(assets, os.path.join(data_folder, "assets"))
    return program


class Desktop:
    """An Xvfb display with openbox, and the program running on it from a folder of its own.
    `screen` and `bottom_margin` set the display's size and the room its work area leaves free at
    the bottom; `window` is the window size the program must open on it (None: not checked)."""

    def __init__(self, case, screen="1920x1080x24", bottom_margin=0, window=(WIDTH, HEIGHT)):
        self.expected_window = window
        self.case = case
        self.failure_shot = "failed_" + case.id().rsplit(".", 1)[-1]
        stale = os.path.join(SCREENSHOTS, self.failure_shot + ".png")
        if os.path.exists(stale):
            os.remove(stale)  # left by an earlier run
        self.display = None
        self.game = None
        self.root = tempfile.mkdtemp(prefix="seulgigotgan_e2e_")
        case.addCleanup(self.close)
        self.home = os.path.join(self.root, "home")
        os.mkdir(self.home)
        self.env = dict(os.environ, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                        SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.program, self.log_path = self.place_program()
        self.display = Display(self.env, window_manager=True, size=screen,
                               bottom_margin=bottom_margin)
        self.env["DISPLAY"] = self.display.name
        self._start_program()

    def place_program(self):
        """Copies the program and its assets into a folder of their own; gives the copy's path
        and where its session log goes."""
        app = os.path.join(self.root, "app")
        os.mkdir(app)
        return copy_program(app, app), os.path.join(app, LOG_NAME)

    # Processes

    def _output(self):
        return read_output(self.game_output)

    def _diagnosis(self):
        """For the message of a failed wait: what the program said and what the display shows."""
        return f"\nthe program said:\n{self._output()}\n{self.display.describe()}"

    def _start_program(self):
        self.game_output = open(os.path.join(self.root, "program.log"), "w+b")
        self.game = subprocess.Popen([self.program], env=self.env, cwd=self.root,
                                     stdin=subprocess.DEVNULL, stdout=self.game_output,
                                     stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        # Generous: a sanitizer build on a small, busy machine starts slowly.
        deadline = time.monotonic() + START_SECONDS
        self.window = None
        while self.window is None:
            self.check_running("while its window was awaited")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.game.pid), "--name", f"^{CAPTION}$"],
                                   env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, timeout=10)
            ids = found.stdout.split()
            if ids:
                self.window = int(ids[0])
            elif time.monotonic() > deadline:
                self.case.fail(f"window did not appear within {START_SECONDS} s"
                               f"{self._diagnosis()}")
            else:
                time.sleep(0.05)
        self.measure_window()
        if self.expected_window:
            self.case.assertEqual(self.size, self.expected_window, "window size on the desktop")
            self.case.assertGreaterEqual(self.left, 0, "window lies on the desktop")
            self.case.assertLessEqual(self.top + self.size[1], 1080, "window lies on the desktop")
        try:
            run(["xdotool", "windowactivate", "--sync", str(self.window)], env=self.env)
        except subprocess.TimeoutExpired:
            self.case.fail(f"the window was not made active within 10 s{self._diagnosis()}")
        self.wait_for("the menu", lambda s: s.kind == "menu", timeout=START_SECONDS)

    def measure_window(self):
        """Where the window's pixels lie on the display, their size and the frame around them."""
        info = run(["xwininfo", "-id", str(self.window)], env=self.env).stdout.decode()
        self.left = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        self.top = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        self.size = (int(re.search(r"Width:\s+(\d+)", info).group(1)),
                     int(re.search(r"Height:\s+(\d+)", info).group(1)))
        extents = run(["xprop", "-id", str(self.window), "_NET_FRAME_EXTENTS"],
                      env=self.env).stdout.decode()
        found = re.findall(r"\d+", extents.split("=", 1)[-1]) if "=" in extents else []
        self.frame = tuple(int(v) for v in found) if len(found) == 4 else (0, 0, 0, 0)
        return self.size

    def work_area(self):
        """The display's work area (x, y, width, height) as the window manager announces it."""
        shown = run(["xprop", "-root", "_NET_WORKAREA"], env=self.env).stdout.decode()
        return tuple(int(v) for v in re.findall(r"\d+", shown.split("=", 1)[1])[:4])

    def check_running(self, when):
        status = self.game.poll()
        if status is not None:
            self.case.fail(f"program exited with status {status} {when}; output:\n"
                           f"{self._output()}")

    def close_window(self):
        """Asks for the window to close, as its close button does (WM_DELETE_WINDOW)."""
        run(["wmctrl", "-i", "-c", hex(self.window)], env=self.env)
        try:
            status = self.game.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.case.fail(f"program did not exit within {EXIT_SECONDS} s after its window was "
                           f"closed{self._diagnosis()}")
        self.case.assertEqual(status, 0, "exit status after the window was closed; output:\n" +
                              self._output())

    def close(self):
        if self.game:
            stop_process(self.game)
            self.game_output.close()
        # Last: the program is not to lose its X server while it runs.
        if self.display:
            self.display.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    # Input

    def key(self, *names):
        run(["xdotool", "key", "--delay", "60", *names], env=self.env)

    # No --sync on mousemove: it waits forever when the pointer is already there. The server
    # handles the move before the press either way.
    def point_at(self, x, y):
        run(["xdotool", "mousemove", str(self.left + x), str(self.top + y)], env=self.env)

    def click(self, x, y):
        """Presses the left button at window pixel (x, y)."""
        run(["xdotool", "mousemove", str(self.left + x), str(self.top + y), "click", "1"],
            env=self.env)

    def wheel(self, button, times):
        run(["xdotool", "click", "--repeat", str(times), "--delay", "60", str(button)],
            env=self.env)

    # Output

    def capture(self):
        data = run(["xwd", "-silent", "-nobdrs", "-id", str(self.window)], env=self.env).stdout
        return Screen(Frame(data))

    def wait_for(self, what, predicate, timeout=5):
        deadline = time.monotonic() + timeout
        while True:
            self.check_running(f"while {what} was awaited")
            screen = self.capture()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                self.save(screen, self.failure_shot)
                self.case.fail(f"{what} did not show within {timeout} s; the screen shows: "
                               f"{screen}{self._diagnosis()}")
            time.sleep(0.02)

    def hold(self, what, predicate, seconds=0.25):
        """Checks that the screen keeps satisfying `predicate` for `seconds` (15 frames)."""
        deadline = time.monotonic() + seconds
        while True:
            self.check_running(f"while checking that {what}")
            screen = self.capture()
            self.case.assertTrue(predicate(screen), f"{what}; the screen shows: {screen}")
            if time.monotonic() > deadline:
                return screen
            time.sleep(0.02)

    def save(self, screen, name):
        os.makedirs(SCREENSHOTS, exist_ok=True)
        with open(os.path.join(SCREENSHOTS, name + ".png"), "wb") as file:
            file.write(screen.frame.png())

    def rows(self):
        """The session log's records after its header, or [] when there is no file."""
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, "rb") as file:
            data = file.read()
        self.case.assertFalse(data.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        records = list(csv.reader(io.StringIO(data.decode("utf-8"), newline=""), strict=True))
        self.case.assertEqual(data.count(b"\r\n"), len(records), "every record ends in CR LF")
        self.case.assertEqual(data.count(b"\n"), len(records), "no bare line feed")
        self.case.assertTrue(data.endswith(b"\r\n"))
        self.case.assertEqual(records[0], HEADER)
        return records[1:]


def is_question(screen, options=None):
    """A question waiting for its answer: no message, no mark, and no focus ring before a key has
    moved or used the focus."""
    return (screen.kind == "play" and screen.focus is None and not screen.marks and
            (options is None or screen.options == options))


class Player:
    """Answers questions and keeps count of what the feedback messages said."""

    def __init__(self, case, desktop):
        self.case = case
        self.desktop = desktop
        self.correct = 0
        self.wrong = 0

    def answer(self, option, method, options=3):
        """Answers the next question with `option` and returns the screen with its feedback
        message. `method`: a key ("space", "Return") after arrow keys, or a press ("centre",
        "corner", "far corner") on the button."""
        desktop = self.desktop
        desktop.wait_for(f"a question with {options} options", lambda s: is_question(s, options))
        x, y, w, h = BUTTONS[options][option]
        by_key = method in ("space", "Return")
        if by_key:
            # Up and the sideways keys leave the focus where it is in one column.
            keys = ["Up", "Left"] + ["Down"] * option + ["Right"]
            desktop.key(*keys)
            desktop.wait_for(f"the focus on option {option + 1}", lambda s: s.focus == option)
            desktop.key(method)
        else:
            point = {"centre": (x + w // 2, y + h // 2), "corner": (x, y),
                     "far corner": (x + w - 1, y + h - 1)}[method]
            desktop.click(*point)
        shown = desktop.wait_for("the feedback message", lambda s: s.kind == "feedback")
        # A press answers without showing a focus ring; keys show it on the answer they gave.
        self.case.assertEqual(shown.focus, option if by_key else None, "focus during the message")
        # The answer given is marked; after a wrong one, the right one has its tick too.
        given = "tick" if shown.feedback == "correct" else "cross"
        self.case.assertEqual(shown.marks.get(option), given, f"marks {shown.marks}")
        self.case.assertEqual(list(shown.marks.values()).count("tick"), 1,
                              f"one right answer marked: {shown.marks}")
        self.case.assertEqual(len(shown.marks), 1 if given == "tick" else 2, f"{shown.marks}")
        if shown.feedback == "correct":
            self.correct += 1
        else:
            self.wrong += 1
        return shown

    def wait_feedback_end(self, what, predicate):
        # The debug build under the sanitizers may draw well below 60 frames a second.
        return self.desktop.wait_for(what, predicate, timeout=FEEDBACK_SECONDS * 4 + 3)

    @property
    def answers(self):
        return self.correct + self.wrong


class DesktopPlayTest(unittest.TestCase):

    def setUp(self):
        self.desktop = Desktop(self)
        self.player = Player(self, self.desktop)

    def assert_rows(self, expected, started_after=None):
        """The session log holds exactly the `expected` (status, correct, wrong) records."""
        rows = self.desktop.rows()
        for row in rows:
            self.assertEqual(len(row), 12, row)
            self.assertEqual(row[0], "tollen_50_everyday_problem_solving")
            self.assertEqual(row[5], "ko")
            for value in row[4], *row[6:]:
                self.assertIsNotNone(INTEGER.fullmatch(value), row)
            self.assertEqual([row[6], row[9], row[10]], ["0", "0", "0"],
                             "levels_cleared, hints_used and restarts stay 0")
            self.assertEqual(row[11], row[7], "score is the game's right answers")
            for value in row[2:4]:
                self.assertIsNotNone(TIMESTAMP.fullmatch(value), row)
            started, ended = (datetime.datetime.strptime(v, "%Y-%m-%dT%H:%M:%S") for v in row[2:4])
            duration = int(row[4])
            self.assertGreaterEqual(duration, 0, row)
            self.assertLessEqual(started, ended, row)
            # Whole seconds of the full-precision times: within one of the printed difference.
            self.assertLessEqual(abs((ended - started).total_seconds() - duration), 1, row)
            if started_after:
                self.assertGreaterEqual(started, started_after.replace(microsecond=0), row)
                self.assertLessEqual(ended, datetime.datetime.now(), row)
        self.assertEqual([(r[1], int(r[7]), int(r[8])) for r in rows], expected,
                         f"session records {rows}")
        return rows

    def test_whole_game_with_keys_and_presses(self):
        desktop, player = self.desktop, self.player
        methods = ["space", "centre", "Return", "corner", "space", "far corner"]
        begun = datetime.datetime.now()
        desktop.key("space")
        first = desktop.wait_for("the first question", is_question)
        clock = time.monotonic()
        self.assertEqual(first.options, 3)
        desktop.save(first, "play")
        for level in range(1, LEVELS + 1):
            options = options_on_level(level)
            for question in range(QUESTIONS):
                turn = (level - 1) * QUESTIONS + question
                if turn % 9 == 4:
                    # A press in the gap between two buttons answers nothing.
                    desktop.wait_for("a question", lambda s: is_question(s, options))
                    _, y, _, h = BUTTONS[options][0]
                    desktop.click(WIDTH // 2, y + h + 12)
                    desktop.hold("a press between buttons is ignored",
                                 lambda s: is_question(s, options))
                shown = player.answer(turn * 5 % options, methods[turn % len(methods)], options)
                keys_during_message = turn % 7 == 2 and question < QUESTIONS - 1
                if keys_during_message:
                    desktop.key("Down", "space", "Return")
                    desktop.hold("keys during the message leave the focus",
                                 lambda s: (s.kind == "feedback" and s.focus == shown.focus) or
                                 is_question(s, options))
                if question < QUESTIONS - 1:
                    player.wait_feedback_end(f"question {question + 2} of level {level}",
                                             lambda s: is_question(s, options))
                if keys_during_message:
                    desktop.hold("keys during the message neither answer nor move the focus",
                                 lambda s: is_question(s, options))
            if level < LEVELS:
                player.wait_feedback_end(f"the summary of level {level}",
                                         lambda s: s.kind == "summary")
                self.assert_rows([])  # no record before the game ends
                advance = level % 3
                if advance == 0:
                    desktop.key("space")
                elif advance == 1:
                    desktop.key("Return")
                else:
                    desktop.click(300, 200)
        player.wait_feedback_end("the game summary", lambda s: s.kind == "summary")
        played = time.monotonic() - clock
        self.assertEqual(player.answers, LEVELS * QUESTIONS)
        rows = self.assert_rows([("completed", player.correct, player.wrong)], begun)
        self.assertLessEqual(abs(int(rows[0][4]) - played), 2,
                             f"duration_seconds against {played:.1f} s of play")
        desktop.key("Escape")
        desktop.hold("Esc on the game summary is ignored", lambda s: s.kind == "summary")
        desktop.key("space")
        desktop.wait_for("the menu after the game summary", lambda s: s.kind == "menu")
        self.assert_rows([("completed", player.correct, player.wrong)])
        desktop.close_window()
        self.assert_rows([("completed", player.correct, player.wrong)])

    def test_esc_during_play_stops_the_session(self):
        desktop, player = self.desktop, self.player
        begun = datetime.datetime.now()
        desktop.key("Escape")
        desktop.hold("Esc on the menu is ignored", lambda s: s.kind == "menu")
        self.assertFalse(os.path.exists(desktop.log_path), "no session log without a game")
        desktop.key("space")
        for turn, (option, method) in enumerate([(1, "space"), (2, "centre"), (0, "Return")]):
            player.answer(option, method)
            if turn < 2:
                player.wait_feedback_end("the next question", is_question)
        # The third answer's message is still showing.
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc during the message", lambda s: s.kind == "menu")
        self.assert_rows([("stopped", player.correct, player.wrong)], begun)
        desktop.key("Escape")
        desktop.hold("Esc on the menu is ignored", lambda s: s.kind == "menu")
        self.assert_rows([("stopped", player.correct, player.wrong)])
        desktop.click(700, 300)
        # The new game starts clean: no message left over from the stopped one.
        desktop.wait_for("the new game's first question", lambda s: is_question(s, 3))
        desktop.hold("the new game waits for an answer", lambda s: is_question(s, 3),
                     FEEDBACK_SECONDS / 2)
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc during a question", lambda s: s.kind == "menu")
        expected = [("stopped", player.correct, player.wrong), ("stopped", 0, 0)]
        self.assert_rows(expected, begun)
        desktop.close_window()
        self.assert_rows(expected)

    def test_esc_on_a_level_summary_returns_to_the_menu_and_stops_the_session(self):
        desktop, player = self.desktop, self.player
        begun = datetime.datetime.now()
        desktop.key("space")
        for question in range(QUESTIONS):
            player.answer(question % 3, "space" if question % 2 else "centre")
            if question < QUESTIONS - 1:
                player.wait_feedback_end("the next question", is_question)
        player.wait_feedback_end("the level's summary", lambda s: s.kind == "summary")
        self.assert_rows([])
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc on the level summary", lambda s: s.kind == "menu")
        self.assert_rows([("stopped", player.correct, player.wrong)], begun)
        desktop.close_window()
        self.assert_rows([("stopped", player.correct, player.wrong)])

    def test_outlines_ring_and_messages_stand_out_in_the_drawn_frame(self):
        desktop = self.desktop
        desktop.key("space")
        question = desktop.wait_for("the first question", is_question)
        x, y, _, h = BUTTONS[3][1]
        frame = question.frame
        outline = frame.pixel(x + 1, y + h // 2)
        self.assertEqual(outline, PANEL_BORDER)
        for beside in (frame.pixel(x - 3, y + h // 2), frame.pixel(x + 6, y + h // 2)):
            self.assertGreaterEqual(contrast(outline, beside), 3, f"outline by {beside}")
        desktop.key("Down")
        ringed = desktop.wait_for("the ring on the second answer", lambda s: s.focus == 1).frame
        ring = ringed.pixel(300, y - 4)
        for beside in (ringed.pixel(300, y - 9), ringed.pixel(300, y - 1)):
            self.assertGreaterEqual(contrast(ring, beside), 3, f"ring by {beside}")
        desktop.key("space")
        shown = desktop.wait_for("the message", lambda s: s.kind == "feedback")
        # The message's text: the darkest ink in the middle of its box, on the box's white.
        frame = shown.frame
        inks = [frame.pixel(px, py) for px in range(WIDTH // 2 - 200, WIDTH // 2 + 200, 2)
                for py in range(50, 80)]
        ink = min(inks, key=lambda c: sum(c))
        self.assertNotEqual(ink, (255, 255, 255))
        self.assertGreaterEqual(contrast(ink, (255, 255, 255)), 7, f"message text {ink}")
        desktop.close_window()

    def test_termination_signals_during_play_write_the_session(self):
        # SIGHUP is what closing the terminal that runs the program sends.
        for number, sent in enumerate([signal.SIGHUP, signal.SIGTERM, signal.SIGINT]):
            with self.subTest(sent.name):
                if number > 0:
                    self.desktop.close()
                    self.desktop = Desktop(self)
                    self.player = Player(self, self.desktop)
                desktop, player = self.desktop, self.player
                desktop.key("space")
                player.answer(1, "space")
                player.wait_feedback_end("the next question", is_question)
                desktop.game.send_signal(sent)
                try:
                    status = desktop.game.wait(timeout=EXIT_SECONDS)
                except subprocess.TimeoutExpired:
                    self.fail(f"program did not exit within {EXIT_SECONDS} s after {sent.name}")
                self.assertEqual(status, 0, desktop._output())
                self.assert_rows([("stopped", player.correct, player.wrong)])

    def test_guide_scrolls_with_the_wheel_and_writes_nothing(self):
        desktop = self.desktop
        desktop.key("i")
        top = desktop.wait_for("the guide", lambda s: s.kind == "guide").frame.pixels()
        desktop.point_at(WIDTH // 2, HEIGHT // 2)  # the wheel goes to the window under it
        # Turned away from the user at the top it stays at the top; then three lines down.
        desktop.wheel(4, 2)
        desktop.wheel(5, 3)
        scrolled = desktop.wait_for("the guide scrolled",
                                    lambda s: s.kind == "guide" and s.frame.pixels() != top)
        scrolled = self._settled(scrolled)
        desktop.save(scrolled, "guide")
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc on the guide", lambda s: s.kind == "menu")
        desktop.key("i")
        desktop.wait_for("the guide where it was left",
                         lambda s: s.frame.pixels() == scrolled.frame.pixels())
        desktop.wheel(4, 3)
        desktop.wait_for("the guide back at its top", lambda s: s.frame.pixels() == top)
        desktop.click(WIDTH // 2, HEIGHT // 2)
        desktop.wait_for("the menu after a press on the guide", lambda s: s.kind == "menu")
        desktop.close_window()
        self.assertFalse(os.path.exists(desktop.log_path), "no session log without a game")

    def _settled(self, screen):
        """The screen once two captures in a row agree (wheel events may span frames)."""
        for _ in range(50):
            time.sleep(0.1)
            again = self.desktop.capture()
            if again.frame.pixels() == screen.frame.pixels():
                return again
            screen = again
        self.fail("the screen kept changing for 5 s")

    def test_window_closed_during_play(self):
        desktop, player = self.desktop, self.player
        begun = datetime.datetime.now()
        desktop.key("Return")
        desktop.wait_for("the first question", is_question)
        desktop.key("i")
        desktop.hold("I during play is ignored", is_question)
        player.answer(2, "centre")
        player.wait_feedback_end("the second question", is_question)
        desktop.close_window()
        self.assert_rows([("stopped", player.correct, player.wrong)], begun)


class InstalledWithoutDataFolder(Desktop):
    """The program in an installed layout made here, run with neither HOME nor XDG_DATA_HOME."""

    def place_program(self):
        self.prefix = os.path.join(self.root, "usr")
        games = os.path.join(self.prefix, "games")
        data = os.path.join(self.prefix, "share", "seulgigotgan")
        os.makedirs(games)
        os.makedirs(data)
        program = copy_program(games, data)
        self.env.pop("HOME")
        self.env.pop("XDG_DATA_HOME")
        return program, None


def files_under(root):
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, folders, files in os.walk(root) for name in folders + files)


class NoDataFolderTest(unittest.TestCase):

    def test_the_rows_are_kept_in_memory_and_never_written_under_the_prefix(self):
        desktop = InstalledWithoutDataFolder(self)
        player = Player(self, desktop)
        placed = files_under(desktop.root)
        desktop.key("space")
        player.answer(1, "space")
        player.wait_feedback_end("the next question", is_question)
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc", lambda s: s.kind == "menu")
        desktop.close_window()

        # Root could write beside the program: nothing is, nor anywhere else.
        self.assertEqual(files_under(desktop.root), placed)
        said = desktop._output()
        self.assertEqual(said.count("records cannot be kept"), 1, said)
        self.assertEqual(said.count("1 record could not be written and is lost"), 1, said)
        self.assertNotIn("kept to write later", said)


def outline_columns(frame, y):
    """The x of every PANEL_BORDER pixel on row `y`."""
    return [x for x in range(frame.width) if frame.pixel(x, y) == PANEL_BORDER]


class Layout:
    """The play screen of a window of any size, read from its outlines: the top bar's left and
    right edges, and the (top, bottom) of the board and of each answer button."""

    def __init__(self, frame):
        self.frame = frame
        lefts = []
        for y in range(frame.height * 3 // 10, frame.height, 3):
            row = [x for x in range(frame.width // 3) if frame.pixel(x, y) == PANEL_BORDER]
            if row:
                lefts.append(row[0])
        self.left = min(lefts) if lefts else None
        self.panels = self._panels() if self.left is not None else []

    def _panels(self):
        # The straight part of each outline's left side, then its bottom edge past the corner.
        frame, x = self.frame, self.left + 1
        panels, y = [], 0
        while y < frame.height:
            if frame.pixel(x, y) != PANEL_BORDER:
                y += 1
                continue
            start = y
            while y < frame.height and frame.pixel(x, y) == PANEL_BORDER:
                y += 1
            if y - start < 16:
                continue
            bottom = y
            while bottom < frame.height and frame.pixel(x + 40, bottom) != PANEL_BORDER:
                bottom += 1
            while bottom + 1 < frame.height and frame.pixel(x + 40, bottom + 1) == PANEL_BORDER:
                bottom += 1
            panels.append((start, bottom))
            y = bottom + 1
        return panels

    @property
    def buttons(self):
        return self.panels[1:]

    def header_edges(self, y):
        """The top bar's outermost outline columns on row `y`."""
        columns = outline_columns(self.frame, y)
        return (columns[0], columns[-1]) if columns else (None, None)


def playing(frame):
    """A question on screen (the top bar's outline at its left), and whether its message shows:
    the message box over the top bar's middle is outlined in SUCCESS or ERROR."""
    bar = any(frame.pixel(x, y) == PANEL_BORDER for x in range(18, 26) for y in (60, 70, 80))
    message = any(frame.pixel(frame.width // 2, y) in (SUCCESS, ERROR)
                  for y in range(0, min(frame.height, 160)))
    return bar, message


class WindowFitTest(unittest.TestCase):
    """The window on a laptop's screen with a taskbar, maximised and full screen on a large one."""

    def test_every_answer_inside_the_work_area_of_a_laptop_with_a_taskbar(self):
        desktop = Desktop(self, screen="1366x768x24", bottom_margin=40, window=None)
        area = desktop.work_area()
        self.assertEqual(area, (0, 0, 1366, 728))
        # A busy openbox may frame the window after the program's first fit; the program fits
        # it again once the frame is known.
        deadline = time.monotonic() + 30
        while True:
            desktop.measure_window()
            left, right, top, bottom = desktop.frame
            inside = (top > 0 and desktop.left - left >= 0 and desktop.top - top >= 0
                      and desktop.left + desktop.size[0] + right <= 1366
                      and desktop.top + desktop.size[1] + bottom <= 728)
            if inside or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.assertGreater(top, 0, "openbox frames the window")
        self.assertGreaterEqual(desktop.left - left, 0)
        self.assertGreaterEqual(desktop.top - top, 0)
        self.assertLessEqual(desktop.left + desktop.size[0] + right, 1366, "frame in the area")
        self.assertLessEqual(desktop.top + desktop.size[1] + bottom, 728, "frame in the area")
        # The menu has the top bar too: its start button is no answer, so the loop begins on the
        # first question, which a busy program may show well after the key.
        desktop.key("space")
        desktop.wait_for("the first question", lambda s: s.kind != "menu", timeout=10)
        seen = set()
        deadline = time.monotonic() + 600
        while 4 not in seen:
            self.assertLess(time.monotonic(), deadline, "four options did not come")
            frame = desktop.capture().frame
            bar, message = playing(frame)
            if bar and not message:
                layout = Layout(frame)
                count = len(layout.buttons)
                self.assertIn(count, (3, 4), f"buttons {layout.panels}")
                for number, (_, lowest) in enumerate(layout.buttons):
                    self.assertLess(desktop.top + lowest, 728,
                                    f"answer {number + 1} of {count} inside the work area")
                if count not in seen:
                    desktop.save(desktop.capture(), f"laptop_taskbar_{count}_options")
                seen.add(count)
                if count == 4:
                    break
                desktop.key("space")
                desktop.wait_for("the message", lambda s: playing(s.frame)[1] or
                                 not playing(s.frame)[0], timeout=10)
            elif not bar:
                desktop.key("Return")  # a level summary
                desktop.wait_for("the next level", lambda s: playing(s.frame)[0], timeout=10)
            else:
                time.sleep(0.05)
        desktop.close_window()

    def _filled(self, desktop, what):
        """Waits until the play screen fills the window as measured now: the top bar spans it
        with its margins, the column stands in its middle and reaches down near its bottom."""
        width, height = desktop.measure_window()
        scale = max(1, height / 900)

        def fills(screen):
            bar, message = playing(screen.frame)
            if screen.frame.width != width or not bar or message:
                return False
            layout = Layout(screen.frame)
            first, last = layout.header_edges(int(64 * scale))
            if first is None or not layout.buttons:
                return False
            board_right = max(outline_columns(screen.frame, layout.panels[0][0] + 60))
            return (abs(first - round(20 * scale)) <= 2 and
                    abs((width - 1 - last) - round(20 * scale)) <= 2 and
                    abs(layout.left - (width - 1 - board_right)) <= 2 and
                    layout.buttons[-1][1] >= height * 0.9 and
                    layout.buttons[-1][1] < height)

        return desktop.wait_for(what, fills, timeout=10)

    def test_a_maximised_and_a_full_screen_window_are_filled_by_the_frame(self):
        desktop = Desktop(self)
        desktop.key("space")
        desktop.wait_for("the first question", is_question)
        run(["wmctrl", "-i", "-r", hex(desktop.window), "-b",
             "add,maximized_vert,maximized_horz"], env=desktop.env)
        deadline = time.monotonic() + 10
        while desktop.measure_window() == (WIDTH, HEIGHT):
            self.assertLess(time.monotonic(), deadline, "the window was not maximised")
            time.sleep(0.05)
        maximised = desktop.measure_window()
        self.assertGreater(maximised[1], HEIGHT)
        desktop.save(self._filled(desktop, "the frame filling the maximised window"), "maximised")
        desktop.key("F11")
        deadline = time.monotonic() + 10
        while desktop.measure_window() != (1920, 1080):
            self.assertLess(time.monotonic(), deadline, "F11 did not make the window full screen")
            time.sleep(0.05)
        self._filled(desktop, "the frame filling the full screen")
        desktop.key("F11")
        deadline = time.monotonic() + 10
        while desktop.measure_window() == (1920, 1080):
            self.assertLess(time.monotonic(), deadline, "F11 did not leave full screen")
            time.sleep(0.05)
        self._filled(desktop, "the frame filling the window after full screen")
        desktop.close_window()


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: desktop_play_test.py PROGRAM [unittest arguments]")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
