#!/usr/bin/env python3
"""A bot for the endless run and the daily challenge of Brimble, through the live mode.

It plays as the level bot does (tools/bot/stacker_bot.py: each piece set down just above
the stack's top over the middle of the base, once the stack has settled), with the one
difference of the endless field: the view climbs, so the dump's pieces stand in the field's
own units and the bot's finger goes where the camera shows them (`level.endless.camera`).
It plays until the third piece has fallen off and prints the run's figures.

    python3 tools/bot/endless_bot.py --binary ./build/brimble --seed 7 [--daily]
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stacker_bot import DROP_GAP, POLL_MS, Game, Stacker, base_of, landed_boxes  # noqa: E402


class EndlessStacker(Stacker):
    def __init__(self, game, shots=None):
        super().__init__(game)
        self.shots = shots
        self.goals_shot = 0

    def place_waiting_piece(self, state):
        level = state["level"]
        if self.shots and level["endless"]["goalsHeld"] > self.goals_shot:
            self.goals_shot = level["endless"]["goalsHeld"]
            self.game.command("shot %s" % os.path.join(self.shots, "goal-%02d.png" % self.goals_shot))
        camera_y = level["endless"]["camera"][1]
        waiting = next((p for p in level["pieces"] if p["waiting"]), None)
        if waiting is None:
            return self.game.wait(POLL_MS)
        half = 0.5 * waiting["width"]
        x = 160.0
        base_top, _ = base_of(state)  # drawn, so on the screen already
        top = base_top
        for box in landed_boxes(level):
            if box["x"] + box["half_width"] > x - half and box["x"] - box["half_width"] < x + half:
                top = min(top, box["y"] - camera_y - box["half_height"])
        bottom = min(max(top - DROP_GAP, 40 + waiting["height"]), level["bottomLineY"] - camera_y)
        wx, wy = waiting["x"], waiting["y"] - camera_y
        self.game.command("down %g %g" % (wx, wy))
        steps = 8
        for i in range(1, steps + 1):
            t = i / steps
            self.game.command("move %g %g" % (wx + (x - wx) * t, wy + (bottom - wy) * t))
        self.let_go(x, bottom)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="./build/brimble")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--daily", action="store_true", help="the daily challenge instead of the endless run")
    parser.add_argument("--limit-minutes", type=float, default=30, help="give up after this much game time")
    parser.add_argument("--shots", help="a directory for a picture at every goal held and at the end")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as data:
        scene = "balance_daily" if options.daily else "balance_endless"
        game = Game([options.binary, "--headless", "--interactive", "--data-dir", data, "--seed", str(options.seed),
                     "--scene", scene])
        game.wait(1500)  # the scene's fade
        bot = EndlessStacker(game, options.shots)
        result = bot.play_level(limit_ms=options.limit_minutes * 60000)
        if options.shots:
            game.wait(1500)
            game.command("shot %s" % os.path.join(options.shots, "end.png"))
        run = game.state()["level"]["endless"]
        clock = game.state()["level"]["clock"]
        game.close()
    print("%s: %s at %d m, %d goals held, %d moves, clock %s" %
          (scene, result or "no run", run["height"], run["goalsHeld"], bot.moves, clock))
    return 0 if result == "lost" else 1


if __name__ == "__main__":
    sys.exit(main())
