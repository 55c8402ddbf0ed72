#!/usr/bin/env python3
"""A bot for the endless run and the daily challenge of Brimble, through the live mode.

It sets each piece down just above the stack's top over the middle of the base, once the
stack has settled. The endless field's view climbs, so the dump's pieces stand in the
field's own units and the bot's finger goes where the camera shows them
(`level.endless.camera`). It plays until the third piece has fallen off and prints the
run's figures.

    python3 tools/bot/endless_bot.py --binary ./build/brimble --seed 7 [--daily]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from brimble_client import Session  # noqa: E402
from brimble_env import BASE_CENTRE_X, FADE_MS, STILL, box_of  # noqa: E402

POLL_MS = 50
DROP_GAP = 4  # a piece is let go this far above what it lands on
SETTLE_MS = 300  # a piece goes no sooner than this after the last one
MUST_GO_MS = 4600  # nor later: the waiting piece would drop by itself (after about five seconds)


def base_top(state):
    """The base's top, from the drawn objects (the 20 high base box): on the screen already."""
    for o in state["objects"]:
        if o.get("image") == "base-box.png" and o.get("height") == 20:
            return o["y"] - 10
    return 400.0


def landed(level):
    """The landed, solid pieces (in the field's units)."""
    return [p for p in level["pieces"] if not p["waiting"] and p["collisionFlag"] == 1 and not p["sensor"]]


def falling(level):
    return any(not p["waiting"] and p["collisionFlag"] == 0 and not p["sensor"] for p in level["pieces"])


class EndlessStacker:
    def __init__(self, session, shots=None):
        self.session = session
        self.shots = shots
        self.goals_shot = 0
        self.last_centres = None
        self.last_drop_ms = -1e9
        self.moves = 0

    def play(self, limit_ms):
        """Plays until the run ends or `limit_ms` of game time pass; gives the level's phase."""
        start = self.session.state()["timeMs"]
        while True:
            state = self.session.state()
            level = state["level"]
            if level is None:
                return ""
            phase = level["state"]
            if phase in ("won", "lost") or state["timeMs"] - start > limit_ms:
                return phase
            if phase == "playing" and self.settled(state):
                self.place_waiting_piece(state)
            else:
                self.session.wait(POLL_MS)

    def settled(self, state):
        """Nothing of the stack moved since the last look and nothing is falling, or the
        waiting piece must go now before it drops by itself."""
        centres = [(p["x"], p["y"]) for p in landed(state["level"])]
        last, self.last_centres = self.last_centres, centres
        still = last is not None and len(centres) == len(last) and all(
            abs(x - u) < STILL and abs(y - v) < STILL for (x, y), (u, v) in zip(centres, last))
        since_drop = state["timeMs"] - self.last_drop_ms
        return (still and not falling(state["level"]) and since_drop > SETTLE_MS) or since_drop > MUST_GO_MS

    def place_waiting_piece(self, state):
        level = state["level"]
        run = level["endless"]
        if self.shots and run["goalsHeld"] > self.goals_shot:
            self.goals_shot = run["goalsHeld"]
            self.session.command("shot %s" % os.path.join(self.shots, "goal-%02d.png" % self.goals_shot))
        camera_y = run["camera"][1]
        waiting = next((p for p in level["pieces"] if p["waiting"]), None)
        if waiting is None:
            return self.session.wait(POLL_MS)
        x, half = BASE_CENTRE_X, 0.5 * waiting["width"]
        top = base_top(state)
        for left, box_top, right, _ in map(box_of, landed(level)):
            if right > x - half and left < x + half:
                top = min(top, box_top - camera_y)
        bottom = min(max(top - DROP_GAP, 40 + waiting["height"]), level["bottomLineY"] - camera_y)
        wx, wy = waiting["x"], waiting["y"] - camera_y
        self.session.command("down %g %g" % (wx, wy))
        steps = 8
        for i in range(1, steps + 1):
            t = i / steps
            self.session.command("move %g %g" % (wx + (x - wx) * t, wy + (bottom - wy) * t))
        self.session.command("up %g %g" % (x, bottom))
        self.moves += 1
        self.last_drop_ms = self.session.state()["timeMs"]
        self.session.wait(POLL_MS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="./build/brimble")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--daily", action="store_true", help="the daily challenge instead of the endless run")
    parser.add_argument("--limit-minutes", type=float, default=30, help="give up after this much game time")
    parser.add_argument("--shots", help="a directory for a picture at every goal held and at the end")
    options = parser.parse_args()
    scene = "balance_daily" if options.daily else "balance_endless"
    if options.shots:
        os.makedirs(options.shots, exist_ok=True)
    with Session(scene, seed=options.seed, binary=options.binary) as session:
        session.wait(FADE_MS)  # the scene's fade
        bot = EndlessStacker(session, options.shots)
        result = bot.play(limit_ms=options.limit_minutes * 60000)
        if options.shots:
            session.wait(1500)
            session.command("shot %s" % os.path.join(options.shots, "end.png"))
        level = session.state()["level"]
        run, clock = level["endless"], level["clock"]
    print("%s: %s at %d m, %d goals held, %d moves, clock %s" %
          (scene, result or "no run", run["height"], run["goalsHeld"], bot.moves, clock))
    return 0 if result == "lost" else 1


if __name__ == "__main__":
    sys.exit(main())
