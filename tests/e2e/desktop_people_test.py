#!/usr/bin/python3
""""사람 관리" of the desktop program used as a carer would, on the display, input and pixel reading
of desktop_play_test: the list opened with M, two players added by typing their names through
SDL's text input (xdotool type, Korean names), one renamed with Backspace and more typing, the
other removed after both of its questions, and back on the menu, where Space still starts the
game. players.txt then holds exactly the one player left, and the removed player's folder stands
whole under session_logs/removed/.

Usage: desktop_people_test.py PROGRAM [unittest arguments]

The screens are told apart by a few pixels at the normal text size in the 1440x900 window: the
list by its "사람 추가" button, the name entry by its orange colour button, the removal's
questions by their "그만두기" button.
"""
import os
import sys
import time
import unittest

import desktop_play_test as play

PRESSED = (247, 228, 190)
ORANGE = (0xD9, 0x82, 0x2B)
# "사람 추가" at the bottom, left of "처음 화면으로"; "그만두기" under a removal's question; the
# name entry's third colour, whose swatch stands where the list has a white button.
ADD_BUTTON = (395, 836)
KEEP_BUTTON = (720, 534)
ORANGE_SWATCH = (950, 250)


def is_list(screen):
    return (screen.frame.pixel(*ADD_BUTTON) == PRESSED and
            screen.frame.pixel(*ORANGE_SWATCH) != ORANGE)


def is_name_entry(screen):
    return screen.frame.pixel(*ORANGE_SWATCH) == ORANGE


def is_asking(screen):
    return (screen.frame.pixel(*KEEP_BUTTON) == PRESSED and
            screen.frame.pixel(*ADD_BUTTON) != PRESSED)


class DesktopPeopleTest(unittest.TestCase):

    def setUp(self):
        self.desktop = play.Desktop(self)
        # A pointer over a button would shade it.
        self.desktop.point_at(5, 5)
        self.folder = os.path.dirname(self.desktop.log_path)
        self.players = os.path.join(self.folder, "players.txt")

    def saved(self):
        if not os.path.exists(self.players):
            return None
        with open(self.players, "rb") as file:
            return file.read().decode("utf-8")

    def wait_saved(self, what, text):
        deadline = time.monotonic() + 10
        while self.saved() != text:
            self.desktop.check_running(f"while {what} was awaited")
            self.assertLess(time.monotonic(), deadline,
                            f"{what}: players.txt holds {self.saved()!r}, not {text!r}")
            time.sleep(0.05)

    def type(self, text):
        """Types `text` a character at a time, each until the name field shows it. For a
        character the keyboard lacks, xdotool maps a key for the press and takes it back after
        its delay; a program that reads the press later (on a loaded machine) finds nothing on
        that key, and the character is lost, never late. So each press is given a long delay,
        and a character that changed nothing on the screen within a few seconds is typed again."""
        for character in text:
            for _ in range(3):
                before = self.desktop.capture().frame.pixels()
                play.run(["xdotool", "type", "--delay", "400", character], env=self.desktop.env)
                if self.changed_from(before):
                    break
            else:
                self.fail(f"{character!r} never reached the name field")

    def changed_from(self, pixels, seconds=3):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.desktop.check_running("while a typed character was awaited")
            if self.desktop.capture().frame.pixels() != pixels:
                return True
            time.sleep(0.02)
        return False

    def add(self, tabs, name):
        """From the list: to "사람 추가" with `tabs` Tabs, the name typed, and Enter."""
        desktop = self.desktop
        if tabs:
            desktop.key(*(["Tab"] * tabs))
        desktop.key("Return")
        desktop.wait_for("the name entry", is_name_entry)
        self.type(name)
        desktop.key("Return")
        desktop.wait_for("the list after saving", is_list)

    def test_players_added_renamed_and_removed(self):
        desktop = self.desktop
        desktop.key("m")
        desktop.wait_for("the list of players", is_list)
        self.assertIsNone(self.saved(), "nothing is written before a player is made")

        # The list holds "사람 추가" first while it is empty, then after each player's two
        # buttons.
        self.add(0, "김영희")
        self.wait_saved("the first player", "seulgi-players 1\nnext 2\nplayer p1 0 김영희\nend\n")
        self.add(2, "박철수")
        self.wait_saved("the second player",
                        "seulgi-players 1\nnext 3\nplayer p1 0 김영희\nplayer p2 1 박철수\nend\n")

        # Renamed: the first row's "이름 바꾸기" has the focus; one syllable taken back, one typed.
        desktop.key("Return")
        desktop.wait_for("the name entry with the name", is_name_entry)
        desktop.key("BackSpace")
        self.type("순")
        desktop.key("Return")
        desktop.wait_for("the list after renaming", is_list)
        self.wait_saved("the renamed player",
                        "seulgi-players 1\nnext 3\nplayer p1 0 김영순\nplayer p2 1 박철수\nend\n")

        # Records of the second player, which are to be kept aside.
        records = os.path.join(self.folder, "p2")
        os.makedirs(records)
        with open(os.path.join(records, "answers.csv"), "wb") as file:
            file.write(b"rows\r\n")
        desktop.key("Tab", "Tab", "Tab", "Return")
        desktop.wait_for("the first question", is_asking)
        # "그만두기" has the focus: Left goes to "빼기".
        desktop.key("Left", "Return")
        time.sleep(0.5)
        desktop.wait_for("the second question", is_asking)
        self.assertIn("박철수", self.saved(), "removed after one question")
        desktop.key("Left", "Return")
        desktop.wait_for("the list after removing", is_list)
        self.wait_saved("the list without the removed player",
                        "seulgi-players 1\nnext 3\nplayer p1 0 김영순\nend\n")
        self.assertFalse(os.path.exists(records))
        with open(os.path.join(self.folder, "removed", "p2", "answers.csv"), "rb") as file:
            self.assertEqual(file.read(), b"rows\r\n")

        # Back on the menu keys are keys again: Space starts the game.
        desktop.key("Escape")
        desktop.wait_for("the menu", lambda s: s.kind == "menu")
        desktop.key("space")
        desktop.wait_for("the first question", lambda s: s.kind == "play")
        desktop.close_window()


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: desktop_people_test.py PROGRAM [unittest arguments]")
    play.PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
