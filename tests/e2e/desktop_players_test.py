#!/usr/bin/python3
"""Two players on one desktop, on the display, input and pixel reading of desktop_play_test: a
players.txt planted beside the session files before the program starts, then one game each,
the player chosen on "누가 하시나요?" by a digit key for the first and by a press on the tile
for the second. Each player's session file and answers.csv, read with Python's csv module, lie
in the player's own folder and hold that player's game alone; nothing is written beside them,
and the list puts the one who played last first.

Usage: desktop_players_test.py PROGRAM [unittest arguments]

Without players.txt the session file stays where it always was: desktop_play_test reads it
there (and desktop_practice_test the practice's files).
"""
import csv
import io
import os
import sys
import unittest

import desktop_play_test as play

PLAYERS = "players.txt"
GAME_FILE = os.path.basename(play.LOG_NAME)
ANSWERS_FILE = "answers.csv"
# p1 in orange (colour 2), p2 in blue (colour 0); p1 played last.
LIST = "seulgi-players 1\nnext 3\nplayer p1 2 김영희\nplayer p2 0 박철수\nend\n"
BAND = {"p1": (0xD9, 0x82, 0x2B), "p2": (0x2F, 0x6F, 0xD0)}


class PlayersDesktop(play.Desktop):
    """The program with the list of two players in its session folder from the start."""

    def place_program(self):
        program, log_path = super().place_program()
        self.session_folder = os.path.dirname(log_path)
        os.makedirs(self.session_folder)
        with open(os.path.join(self.session_folder, PLAYERS), "w", encoding="utf-8",
                  newline="") as file:
            file.write(LIST)
        return program, log_path

    def band(self, screen, player):
        """Where the player's tile shows its colour's band, or None."""
        return screen.frame.find(BAND[player], range(0, play.WIDTH, 4),
                                 range(100, play.HEIGHT - 100, 4))

    def wait_picker(self):
        return self.wait_for("누가 하시나요?",
                             lambda s: all(self.band(s, p) for p in BAND))

    def records(self, player, name):
        """The records of the player's file after its header, read with the csv module."""
        path = os.path.join(self.session_folder, player, name)
        with open(path, "rb") as file:
            data = file.read()
        self.case.assertTrue(data.endswith(b"\r\n"), path)
        return list(csv.reader(io.StringIO(data.decode("utf-8"), newline=""), strict=True))


class DesktopPlayersTest(unittest.TestCase):

    def play_one_question(self, desktop):
        """One question answered by a key, then Esc back to the menu."""
        player = play.Player(self, desktop)
        player.answer(0, "space")
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc", lambda s: s.kind == "menu")
        return player

    def test_two_players_one_game_each_in_their_own_folders(self):
        desktop = PlayersDesktop(self)
        desktop.key("space")
        shown = desktop.wait_picker()
        desktop.save(shown, "players_pick")
        # The one who played last stands first: above or left of the other.
        first, second = desktop.band(shown, "p1"), desktop.band(shown, "p2")
        self.assertLess((first[1], first[0]), (second[1], second[0]), "p1 first")
        desktop.key("2")
        desktop.wait_for("p2's first question", lambda s: play.is_question(s, 3))
        by_key = self.play_one_question(desktop)

        desktop.key("space")
        shown = desktop.wait_picker()
        first, second = desktop.band(shown, "p2"), desktop.band(shown, "p1")
        self.assertLess((first[1], first[0]), (second[1], second[0]), "p2 first now")
        x, y = second
        desktop.click(x + 120, y)
        desktop.wait_for("p1's first question", lambda s: play.is_question(s, 3))
        by_pointer = self.play_one_question(desktop)
        desktop.close_window()

        for player, played in (("p2", by_key), ("p1", by_pointer)):
            sessions = desktop.records(player, GAME_FILE)
            self.assertEqual(sessions[0], play.HEADER)
            self.assertEqual(len(sessions), 2, f"{player}: one session")
            row = dict(zip(play.HEADER, sessions[1]))
            self.assertEqual((row["status"], row["correct_actions"], row["wrong_actions"]),
                             ("stopped", str(played.correct), str(played.wrong)), player)
            answers = desktop.records(player, ANSWERS_FILE)
            self.assertEqual(len(answers), 2, f"{player}: one answer")
            self.assertEqual(answers[1][2], "game")
        self.assertEqual(sorted(os.listdir(desktop.session_folder)), ["p1", "p2", PLAYERS],
                         "nothing outside the players' folders")
        with open(os.path.join(desktop.session_folder, PLAYERS), encoding="utf-8",
                  newline="") as file:
            self.assertEqual(file.read(), LIST, "p1, who played last, first again")


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: desktop_players_test.py PROGRAM [unittest arguments]")
    play.PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
