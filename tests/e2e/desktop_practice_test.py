#!/usr/bin/python3
"""The daily practice of the desktop program played as a person would, once by keys and once by
pointer, on the display, input and pixel reading of desktop_play_test: a length of 6, one answer
wrong on purpose (its right answer found in the question bank), the right answer marked and the
reason's board shown, nothing going on by itself for 5 s, "다음", the session left in the middle
(Esc, or the window closed) and continued with "이어서 하기" at the question where it stopped,
then finished. The practice's session file and answers.csv, read with Python's csv module, then
hold exactly the answers given, and the specified game's session file reads as before.

Usage: desktop_practice_test.py PROGRAM [unittest arguments]

Which question is on screen, and the order of its options, the test reads from the practice
state the program keeps in its user data folder (practice.txt), and its texts from the bank.
"""
import csv
import datetime
import glob
import io
import json
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

import desktop_play_test as play

HERE = os.path.dirname(os.path.abspath(__file__))
BANK_FILES = os.path.join(HERE, "..", "..", "game", "content", "bank", "*.json")

GAME_KEY = "tollen_50_everyday_problem_solving"
PRACTICE_KEY = GAME_KEY + "_practice"
PRACTICE_LOG = os.path.join("session_logs", PRACTICE_KEY + "_sessions.csv")
ANSWERS_LOG = os.path.join("session_logs", "answers.csv")
ANSWERS_HEADER = ["answered_at", "session_started_at", "mode", "item", "domain", "grade",
                  "options", "chosen", "result", "seconds"]
LENGTH = 6
SECONDS = re.compile(r"\d+\.\d")
SITUATIONS = os.path.join(HERE, "..", "..", "game", "content", "situations.json")

WIDTH, HEIGHT = play.WIDTH, play.HEIGHT
OUTLINES = (play.PANEL_BORDER, play.SUCCESS, play.ERROR)
PRESSED = (247, 228, 190)
HOVER = (253, 241, 214)
SUCCESS_TEXT = (46, 94, 42)

# The menu's practice buttons at the normal text size: the start in the middle of the lower part,
# with the resume beside it while a session can be continued, the length in the top left corner.
MENU_START = (440, 493, 560, 112)
MENU_START_BESIDE_RESUME = (208, 493, 560, 112)
MENU_RESUME = (792, 493, 440, 112)
MENU_LENGTH = (24, 24, 260, 80)
# The summary's button back to the menu.
SUMMARY_BUTTON = (510, 772, 420, 96)
# The board and the answers stand in the play screen's column; "다음" at the board's right.
COLUMN_LEFT = 160
NEXT_SIZE = (220, 88)
BOARD_PADDING = 24


def load_bank():
    bank = {}
    for path in glob.glob(BANK_FILES):
        with open(path, encoding="utf-8") as file:
            for item in json.load(file):
                bank[item["id"]] = item
    return bank


BANK = load_bank()


def centre(rect):
    x, y, w, h = rect
    return (x + w // 2, y + h // 2)


class PracticeScreen:
    """A practice frame, read from its outlines: the board and the answer buttons in the column,
    each as (top, bottom) of the straight part of its left side, and the marks beside them."""

    def __init__(self, frame):
        self.frame = frame
        self.top_bar = frame.pixel(21, 64) == play.PANEL_BORDER
        self.panels = []
        y = 120
        x = COLUMN_LEFT + 1
        while y < HEIGHT:
            if frame.pixel(x, y) not in OUTLINES:
                y += 1
                continue
            start = y
            while y < HEIGHT and frame.pixel(x, y) in OUTLINES:
                y += 1
            if y - start >= 16:
                self.panels.append((start, y - 1))
        self.marks = {}
        for i, (top, bottom) in enumerate(self.options):
            colour = frame.pixel(COLUMN_LEFT - 8, (top + bottom) // 2)
            if colour in (play.SUCCESS, play.ERROR):
                self.marks[i] = "tick" if colour == play.SUCCESS else "cross"

    @property
    def board(self):
        return self.panels[0] if self.panels else None

    @property
    def options(self):
        return self.panels[1:]

    @property
    def asking(self):
        return self.top_bar and len(self.options) in (3, 4) and not self.marks

    @property
    def answered(self):
        return self.top_bar and len(self.options) in (3, 4) and bool(self.marks)

    @property
    def focus(self):
        """The answer the focus ring is around (6 pixels outside its button, 4 wide: above the
        top edge of its outline at x 300), or None."""
        found = []
        for i, (top, _) in enumerate(self.options):
            edge = next((y for y in range(top, top - 40, -1)
                         if self.frame.pixel(300, y) in OUTLINES), None)
            if edge is not None and any(self.frame.pixel(300, y) == play.ACCENT
                                        for y in range(edge - 7, edge - 1)):
                found.append(i)
        return found[0] if len(found) == 1 else None

    def option_centre(self, index):
        top, bottom = self.options[index]
        return (WIDTH // 2, (top + bottom) // 2)

    def next_centre(self):
        top, bottom = self.board
        right = WIDTH - COLUMN_LEFT
        return (right - BOARD_PADDING - NEXT_SIZE[0] // 2, (top + bottom) // 2)

    def __str__(self):
        if not self.top_bar:
            return play.Screen(self.frame).kind
        return f"practice, panels {self.panels}, marks {self.marks}"


def is_summary(screen):
    """The summary: no top bar, its title in the success colour near the top, its button below."""
    frame = screen.frame
    return (frame.pixel(21, 64) != play.PANEL_BORDER and
            frame.find(SUCCESS_TEXT, range(300, WIDTH - 300, 2), range(60, 120, 2)) is not None and
            frame.pixel(SUMMARY_BUTTON[0] + 16, centre(SUMMARY_BUTTON)[1]) in (PRESSED, HOVER))


def menu_resume_shown(screen):
    x, y, _, h = MENU_RESUME
    return screen.kind == "menu" and screen.frame.pixel(x + 1, y + h // 2) == play.PANEL_BORDER


class PracticeDesktop(play.Desktop):
    """The program on its display, with the practice's files at hand."""

    def data_folder(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "seulgigotgan", "seulgigotgan")

    def app_file(self, name):
        return os.path.join(os.path.dirname(self.log_path), os.path.basename(name))

    def practice(self):
        return PracticeScreen(self.capture().frame)

    def wait_practice(self, what, predicate, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            self.check_running(f"while {what} was awaited")
            screen = self.practice()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                self.save(screen, self.failure_shot)
                self.case.fail(f"{what} did not show within {timeout} s; the screen shows: "
                               f"{screen}{self._diagnosis()}")
            time.sleep(0.02)

    def asked(self):
        """The run's questions as the practice state holds them: (id, order, chosen) each, the
        order the options' places in the item's answers (0 the right one)."""
        path = os.path.join(self.data_folder(), "practice.txt")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as file:
            lines = file.read().split("\n")
        asked = []
        for line in lines:
            words = line.split(" ")
            if words[0] == "ask":
                asked.append((words[1], [int(c) for c in words[2]],
                              None if words[3] == "-" else int(words[3])))
        return asked

    def records(self, name, header):
        """The records of a log beside the program after its header, read strictly."""
        path = self.app_file(name)
        with open(path, "rb") as file:
            data = file.read()
        self.case.assertFalse(data.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        records = list(csv.reader(io.StringIO(data.decode("utf-8"), newline=""), strict=True))
        self.case.assertEqual(data.count(b"\r\n"), len(records), f"{name}: records end in CR LF")
        self.case.assertEqual(data.count(b"\n"), len(records), f"{name}: no bare line feed")
        self.case.assertEqual(records[0], header)
        return records[1:]


class Answer:
    def __init__(self, item, options, chosen, right):
        self.item, self.options, self.chosen, self.right = item, options, chosen, right


class PracticePlayer:
    """Plays practice questions, by keys or by pointer, and keeps what it answered."""

    def __init__(self, case, desktop, by_keys):
        self.case = case
        self.desktop = desktop
        self.by_keys = by_keys
        self.given = []

    def current(self, position):
        """The question on screen at `position` (1-based): its bank item and option texts in
        shown order, and the index of the right one; once the state names it."""
        deadline = time.monotonic() + 10
        while True:
            asked = self.desktop.asked()
            if len(asked) == position and asked[-1][2] is None:
                break
            self.case.assertLess(time.monotonic(), deadline,
                                 f"the state names question {position}: {asked}")
            time.sleep(0.05)
        item_id, order, _ = asked[-1]
        item = BANK[item_id]
        texts = [item["answer"], *item["wrong"]]
        return item, [texts[i] for i in order], order.index(0)

    def answer(self, position, right):
        desktop = self.desktop
        shown = desktop.wait_practice(f"question {position}", lambda s: s.asking)
        item, options, correct = self.current(position)
        self.case.assertEqual(len(shown.options), len(options), f"{shown}")
        pick = correct if right else (correct + 1) % len(options)
        if self.by_keys:
            desktop.key("Up", "Left", *(["Down"] * pick), "Right")
            desktop.wait_practice(f"the focus on answer {pick + 1}", lambda s: s.focus == pick)
            desktop.key("space" if position % 2 else "Return")
        else:
            desktop.click(*shown.option_centre(pick))
        answered = desktop.wait_practice("the answer's feedback", lambda s: s.answered)
        given = "tick" if right else "cross"
        self.case.assertEqual(answered.marks.get(pick), given, f"{answered}")
        self.case.assertEqual(answered.marks.get(correct), "tick", f"{answered}")
        self.case.assertEqual(len(answered.marks), 1 if right else 2, f"{answered}")
        # The board now holds the feedback's words instead of the question's.
        top, bottom = answered.board
        self.case.assertNotEqual(self._board_pixels(shown.frame, top, bottom),
                                 self._board_pixels(answered.frame, top, bottom),
                                 "the board shows the feedback")
        self.given.append(Answer(item, len(options), options[pick], right))
        return answered

    @staticmethod
    def _board_pixels(frame, top, bottom):
        return bytes(frame.pixel(x, y)[0] for y in range(top, bottom, 3)
                     for x in range(COLUMN_LEFT + 8, WIDTH - COLUMN_LEFT - 8, 3))

    def next(self, answered, position):
        """Goes on from the feedback: Space or Enter, or a press on "다음"."""
        if self.by_keys:
            self.desktop.key("Return" if position % 2 else "space")
        else:
            self.desktop.click(*answered.next_centre())


class DesktopPracticeTest(unittest.TestCase):

    def start(self):
        return PracticeDesktop(self)

    def assert_practice_rows(self, desktop, parts, statuses):
        rows = desktop.records(PRACTICE_LOG, play.HEADER)
        self.assertEqual([(r[0], r[1]) for r in rows], [(PRACTICE_KEY, s) for s in statuses])
        for row, part in zip(rows, parts):
            right = sum(1 for a in part if a.right)
            self.assertEqual(row[5:], ["ko", "0", str(right), str(len(part) - right), "0", "0",
                                       str(right)], row)
            for value in row[2:4]:
                self.assertIsNotNone(play.TIMESTAMP.fullmatch(value), row)
            self.assertLessEqual(row[2], row[3], row)
        return rows

    def assert_answers(self, desktop, parts, rows):
        """answers.csv holds one row for each answer given, in order, each naming its part."""
        answers = desktop.records(ANSWERS_LOG, ANSWERS_HEADER)
        practice = [a for a in answers if a[2] == "practice"]
        given = [(a, rows[i][2]) for i, part in enumerate(parts) for a in part]
        self.assertEqual(len(practice), len(given), answers)
        for record, (answer, started) in zip(practice, given):
            answered_at, session_started, _, item, domain, grade, options, chosen, result, \
                seconds = record
            self.assertIsNotNone(play.TIMESTAMP.fullmatch(answered_at), record)
            self.assertGreaterEqual(answered_at, started, record)
            self.assertEqual([session_started, item, domain, grade, options, chosen, result],
                             [started, answer.item["id"], answer.item["id"].split("-")[0],
                              str(answer.item["grade"]), str(answer.options), answer.chosen,
                              "right" if answer.right else "wrong"], record)
            self.assertIsNotNone(SECONDS.fullmatch(seconds), record)
        return answers

    def play_until_leaving(self, desktop, player):
        """Three answers, the second wrong on purpose and held 5 s; stays on the fourth."""
        for position, right in ((1, True), (2, False), (3, True)):
            answered = player.answer(position, right)
            if not right:
                desktop.save(answered, f"practice_wrong_{'keys' if player.by_keys else 'pointer'}")
                before = answered.frame.pixels()
                desktop.hold("nothing goes on by itself for 5 s",
                             lambda s: s.frame.pixels() == before, seconds=5)
            player.next(answered, position)
        waiting = desktop.wait_practice("question 4", lambda s: s.asking)
        player.current(4)
        return waiting

    def finish(self, desktop, player, waiting, asked_before):
        """Continues at the question where the session stopped and answers the rest."""
        resumed = desktop.wait_practice("the question where it stopped", lambda s: s.asking)
        self.assertEqual(resumed.panels, waiting.panels, "the same question's layout")
        self.assertEqual(desktop.asked()[:4], asked_before[:4], "the same question, not a new one")
        for position in range(4, LENGTH + 1):
            answered = player.answer(position, True)
            player.next(answered, position)
        desktop.wait_for("the summary", is_summary)
        desktop.save(desktop.capture(), f"practice_summary_{'keys' if player.by_keys else 'pointer'}")

    def test_by_keys_left_with_esc(self):
        desktop = self.start()
        player = PracticePlayer(self, desktop, by_keys=True)
        desktop.click(*centre(MENU_LENGTH))
        desktop.click(*centre(MENU_LENGTH))
        desktop.key("p")
        waiting = self.play_until_leaving(desktop, player)
        asked_before = desktop.asked()
        desktop.key("Escape")
        desktop.wait_for("the menu with 이어서 하기", menu_resume_shown)
        before = list(player.given)
        rows = self.assert_practice_rows(desktop, [before], ["stopped"])
        self.assert_answers(desktop, [before], rows)

        desktop.key("r")
        self.finish(desktop, player, waiting, asked_before)
        after = player.given[len(before):]
        desktop.key("space")
        desktop.wait_for("the menu after the summary", lambda s: s.kind == "menu")
        desktop.hold("no 이어서 하기 after a finished session",
                     lambda s: s.kind == "menu" and not menu_resume_shown(s))
        rows = self.assert_practice_rows(desktop, [before, after], ["stopped", "completed"])
        self.assert_answers(desktop, [before, after], rows)
        desktop.close_window()
        self.assert_practice_rows(desktop, [before, after], ["stopped", "completed"])
        self.assertFalse(os.path.exists(desktop.log_path), "no row of the game")
        with open(os.path.join(desktop.data_folder(), "settings.txt"), encoding="utf-8") as file:
            self.assertIn("practice_length=6", file.read().splitlines(), "the length is kept")

    def test_by_pointer_left_by_closing_the_window(self):
        desktop = self.start()
        player = PracticePlayer(self, desktop, by_keys=False)
        desktop.click(*centre(MENU_LENGTH))
        desktop.click(*centre(MENU_LENGTH))
        desktop.click(*centre(MENU_START))
        waiting = self.play_until_leaving(desktop, player)
        asked_before = desktop.asked()
        desktop.close_window()
        before = list(player.given)
        rows = self.assert_practice_rows(desktop, [before], ["stopped"])
        self.assert_answers(desktop, [before], rows)

        desktop.game_output.close()
        desktop._start_program()
        desktop.wait_for("the menu with 이어서 하기", menu_resume_shown)
        desktop.click(*centre(MENU_RESUME))
        self.finish(desktop, player, waiting, asked_before)
        after = player.given[len(before):]
        desktop.click(*centre(SUMMARY_BUTTON))
        desktop.wait_for("the menu after the summary", lambda s: s.kind == "menu")
        rows = self.assert_practice_rows(desktop, [before, after], ["stopped", "completed"])

        # The specified game after it, as before: its own session file, its answers beside.
        begun = datetime.datetime.now()
        desktop.key("space")
        game = play.Player(self, desktop)
        game.answer(1, "centre")
        game.wait_feedback_end("the next question", play.is_question)
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc", lambda s: s.kind == "menu")
        self.desktop = desktop
        play.DesktopPlayTest.assert_rows(self, [("stopped", game.correct, game.wrong)], begun)
        answers = self.assert_answers(desktop, [before, after], rows)
        # The game's answer: its situation's number, no domain nor grade, its three options.
        with open(SITUATIONS, encoding="utf-8") as file:
            situations = json.load(file)
        games = [a for a in answers if a[2] == "game"]
        self.assertEqual(len(games), 1, answers)
        answered_at, started, _, number, domain, grade, options, chosen, result, seconds = games[0]
        situation = situations[int(number) - 1]
        self.assertIn(chosen, [situation["answer"], *situation["wrong"]])
        self.assertEqual([domain, grade, options, result],
                         ["", "", "3", "right" if game.correct else "wrong"])
        self.assertEqual(started, desktop.rows()[0][2])
        self.assertIsNotNone(SECONDS.fullmatch(seconds), games[0])
        desktop.close_window()
        self.assert_report_embeds(desktop, [play.LOG_NAME, PRACTICE_LOG, ANSWERS_LOG])

    def assert_report_embeds(self, desktop, names):
        """The records report, run from beside the program, holds each of the files as it is."""
        built = os.path.join(os.path.dirname(play.PROGRAM), "seulgigotgan-report")
        if not os.path.exists(built):
            self.skipTest("no seulgigotgan-report beside the program")
        program = os.path.join(os.path.dirname(desktop.program), "seulgigotgan-report")
        shutil.copy2(built, program)
        output = os.path.join(desktop.root, "report.html")
        env = {k: v for k, v in desktop.env.items() if k != "DISPLAY"}
        subprocess.run([program, "--no-open", "--output", output], env=env, check=True,
                       timeout=30, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        with open(output, encoding="utf-8") as file:
            html = file.read()
        data = re.search(r'<script type="application/json" id="records-data">(.*?)</script>',
                         html, re.S)
        embedded = json.loads(data.group(1))["files"]
        expected = []
        for name in names:
            with open(desktop.app_file(name), encoding="utf-8", newline="") as file:
                # Files outside any player's folder belong to no player.
                expected.append({"source": desktop.app_file(name), "csv": file.read(),
                                 "player": ""})
        self.assertEqual(embedded, expected)


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: desktop_practice_test.py PROGRAM [unittest arguments]")
    play.PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
