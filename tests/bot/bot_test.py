#!/usr/bin/env python3
"""The bot's client, its environment and the bot itself, on the real game.

    bot_test.py BRIMBLE_BINARY

The client says clearly what went wrong (no binary, a game that dies, a refused command, a
closed session); a snapshot restored gives the game back as it was, and the game then goes
on as it went the first time; and the bot wins a level of each kind on fixed seeds: the
plain level 1, the turning bar of level 3, the sweeping block of level 7, and the bomb of
level 12.
"""
import json
import os
import signal
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "bot"))

from brimble_client import CommandFailed, GameDied, Session  # noqa: E402
from brimble_env import StackingEnv  # noqa: E402
import evaluate  # noqa: E402

BINARY = None
SETTINGS = None  # every address on a closed loopback port: nothing leaves the machine
CLOSED_LINKS = {key: "http://127.0.0.1:9/" + key for key in (
    "connectivityProbeUrl", "spotAdFeedUrl", "storePageUrl", "publisherPageUrl", "microblogShareUrl",
    "socialGraphUrl")}

# A level of each kind, with a seed the bot wins it on.
WINS = [(1, 7), (3, 2), (7, 4), (12, 3)]


class ClientErrors(unittest.TestCase):
    def test_a_missing_binary_is_named(self):
        with self.assertRaises(GameDied) as caught:
            Session("balance_level1", binary="/nonexistent/brimble")
        self.assertIn("/nonexistent/brimble", str(caught.exception))

    def test_a_game_that_dies_at_once_is_a_dead_process_not_a_hang(self):
        with tempfile.TemporaryDirectory() as folder:
            dying = os.path.join(folder, "dying-game")
            with open(dying, "w") as script:
                script.write("#!/bin/sh\necho 'no such scene' >&2\nexit 3\n")
            os.chmod(dying, 0o755)
            with self.assertRaises(GameDied) as caught:
                Session("balance_level1", binary=dying)
            self.assertIn("status 3", str(caught.exception))
            self.assertIn("no such scene", str(caught.exception))

    def test_a_refused_command_raises_with_the_games_reason_and_the_session_goes_on(self):
        with Session("balance_level1", binary=BINARY, settings=SETTINGS) as game:
            for line, reason in [("jump 3", "unknown command"), ("wait -5", "needs a time"),
                                 ("tap 10", "needs 2 numbers")]:
                with self.subTest(line=line):
                    with self.assertRaises(CommandFailed) as caught:
                        game.command(line)
                    self.assertEqual(caught.exception.line, line)
                    self.assertIn(reason, caught.exception.error)
            self.assertEqual(game.command("wait 100"), {"ok": True})
            self.assertNotIn("jump 3", game.history)

    def test_a_closed_session_and_a_killed_game_say_so(self):
        game = Session("balance_level1", binary=BINARY, settings=SETTINGS)
        os.killpg(game.process.pid, signal.SIGKILL)  # the game and the copies its snapshots keep
        with self.assertRaises(GameDied) as caught:
            game.wait(100)
        self.assertIn("wait 100", str(caught.exception))
        game.close()
        with self.assertRaises(GameDied):
            game.state()

    def test_a_restore_of_a_name_never_kept_is_refused(self):
        with Session("balance_level1", binary=BINARY, settings=SETTINGS) as game:
            with self.assertRaises(CommandFailed):
                game.restore("never-kept")
            with self.assertRaises(ValueError):
                game.snapshot("a name with spaces")


class Snapshots(unittest.TestCase):
    def test_a_restored_game_is_as_it_was_and_goes_on_as_before(self):
        # The game's own snapshots, and the client's replay in a fresh process that stands in
        # for them with a game that has none.
        for game_snapshots in (True, False):
            with self.subTest(game_snapshots=game_snapshots):
                env = StackingEnv(binary=BINARY, settings=SETTINGS, game_snapshots=game_snapshots)
                try:
                    first = env.reset(level=2, seed=5)
                    self.assertEqual(env.native, game_snapshots)
                    env.snapshot("start")
                    after_move, _, _, _ = env.step({"type": "place", "x": 150})
                    later = env.session.state()
                    self.assertNotEqual(after_move["pieces"], first["pieces"])
                    env.restore("start")
                    self.assertEqual(env.observe()["pieces"], first["pieces"])
                    again, _, _, _ = env.step({"type": "place", "x": 150})
                    self.assertEqual(again["pieces"], after_move["pieces"])
                    self.assertEqual(env.session.state(), later)
                finally:
                    env.close()


class Wins(unittest.TestCase):
    def test_the_bot_wins_a_level_of_each_kind(self):
        results = evaluate.run(WINS, BINARY, jobs=len(WINS), settings=SETTINGS)
        for level, seed in WINS:
            with self.subTest(level=level, seed=seed):
                self.assertEqual(results[(level, seed)][0], "won")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    with tempfile.TemporaryDirectory() as work:
        SETTINGS = os.path.join(work, "links.json")
        with open(SETTINGS, "w") as handle:
            json.dump(dict(CLOSED_LINKS, connectivityTimeoutMs=500,
                           storeRatingPageTemplate="http://127.0.0.1:9/rate?id={package}"), handle)
        unittest.main()
