#!/usr/bin/env python3
"""An example bot: plays one level of Brimble through the live mode.

It starts the game as `brimble --headless --interactive`, sends one script command a line
and reads the one JSON line that answers it. Before every move it reads the state dump
(`state -`): the level's lines, the base, the waiting piece and the landed ones. It sets
each piece down just above the top of the stack over the base and waits for the stack to
settle before the next. Python's standard library only.

    python3 tools/bot/stacker_bot.py --binary ./build/brimble --level 1 --seed 7
"""
import argparse
import json
import math
import subprocess
import sys
import tempfile

POLL_MS = 50
DROP_GAP = 4  # a piece is let go this far above what it lands on


class Game:
    """The game in the live mode: a command goes in, one JSON line comes back."""

    def __init__(self, args):
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError("the game ended without answering " + repr(line))
        return json.loads(answer)

    def command(self, line):
        answer = self.send(line)
        if not answer.get("ok"):
            raise RuntimeError(line + ": " + answer.get("error", "failed"))

    def state(self):
        return self.send("state -")

    def wait(self, ms):
        self.command("wait %g" % ms)

    def close(self):
        self.send("quit")
        self.process.stdin.close()
        return self.process.wait()


def turned_box(x, y, width, height, angle_degrees):
    a = math.radians(angle_degrees)
    c, s = abs(math.cos(a)), abs(math.sin(a))
    return {"x": x, "y": y, "half_width": 0.5 * (width * c + height * s), "half_height": 0.5 * (width * s + height * c)}


def base_of(state):
    """The base's top and half width, from the drawn objects (the 20 high base box)."""
    for o in state["objects"]:
        if o.get("image") == "base-box.png" and o.get("height") == 20:
            return o["y"] - 10, 0.5 * o["width"]
    return 400.0, 100.0


def landed_boxes(level):
    boxes = []
    for p in level["pieces"]:
        if p["waiting"] or p["collisionFlag"] != 1 or p["sensor"]:
            continue
        boxes.append(turned_box(p["x"], p["y"], p["width"], p["height"], p["angle"]))
    return boxes


class Stacker:
    def __init__(self, game):
        self.game = game
        self.last_boxes = None
        self.last_drop_ms = -1e9
        self.moves = 0

    def play_level(self, limit_ms=65000):
        start = self.game.state()["timeMs"]
        while True:
            state = self.game.state()
            level = state["level"]
            if level is None:
                return ""
            phase = level["state"]
            if phase in ("won", "lost") or state["timeMs"] - start > limit_ms:
                return phase
            if phase == "gate":
                self.open_gate(state)
            elif phase == "playing" and self.settled(state):
                self.place_waiting_piece(state)
            else:
                self.game.wait(POLL_MS)

    def open_gate(self, state):
        for o in state["objects"]:
            if o.get("image") == "tap-to-continue.png":
                self.game.command("tap %g %g" % (o["x"], o["y"]))
                self.moves += 1
                self.game.wait(100)
                self.last_drop_ms = self.game.state()["timeMs"]
                return
        self.game.wait(POLL_MS)

    def settled(self, state):
        """Nothing of the stack moved since the last look and nothing is falling, or the
        waiting piece must go now before it drops by itself (after about five seconds)."""
        boxes = landed_boxes(state["level"])
        still = self.last_boxes is not None and len(boxes) == len(self.last_boxes) and all(
            abs(a["x"] - b["x"]) < 0.2 and abs(a["y"] - b["y"]) < 0.2 for a, b in zip(boxes, self.last_boxes))
        self.last_boxes = boxes
        falling = any(not p["waiting"] and p["collisionFlag"] == 0 and not p["sensor"] for p in state["level"]["pieces"])
        since_drop = state["timeMs"] - self.last_drop_ms
        return (still and not falling and since_drop > 300) or since_drop > 4600

    def place_waiting_piece(self, state):
        level = state["level"]
        waiting = next((p for p in level["pieces"] if p["waiting"]), None)
        if waiting is None:
            return self.game.wait(POLL_MS)
        half = 0.5 * waiting["width"]
        x = 160.0
        base_top, _ = base_of(state)
        top = base_top
        for box in landed_boxes(level):
            if box["x"] + box["half_width"] > x - half and box["x"] - box["half_width"] < x + half:
                top = min(top, box["y"] - box["half_height"])
        bottom = min(max(top - DROP_GAP, 40 + waiting["height"]), level["bottomLineY"])
        # Take hold of the piece and see how far above the finger it rides (a level may lift it).
        self.game.command("down %g %g" % (waiting["x"], waiting["y"]))
        self.game.command("move %g %g" % (waiting["x"], waiting["y"] + 20))
        held = next((p for p in self.game.state()["level"]["pieces"] if p["waiting"]), waiting)
        lift = (waiting["y"] + 20) - (held["y"] + 0.5 * held["height"])
        finger_y = bottom + lift
        steps = 8
        for i in range(1, steps + 1):
            t = i / steps
            self.game.command("move %g %g" % (waiting["x"] + (x - waiting["x"]) * t,
                                              waiting["y"] + 20 + (finger_y - waiting["y"] - 20) * t))
        self.let_go(x, finger_y)

    def let_go(self, x, y):
        """The finger up at (x, y): the piece drops, and the next waits for the stack to settle."""
        self.game.command("up %g %g" % (x, y))
        self.moves += 1
        self.last_drop_ms = self.game.state()["timeMs"]
        self.game.wait(POLL_MS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="./build/brimble")
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--settings", help="the link settings file (default: the game's)")
    parser.add_argument("--record", help="also record the session into this file")
    parser.add_argument("--pack-level", help="play level N of a level pack, given as ID:N, in place of --level")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as data:
        args = [options.binary, "--headless", "--interactive", "--data-dir", data, "--seed", str(options.seed),
                "--scene", "balance_level%d" % options.level]
        if options.pack_level:
            args += ["--pack-level", options.pack_level]
        if options.settings:
            args += ["--settings", options.settings]
        if options.record:
            args += ["--record", options.record]
        game = Game(args)
        game.wait(1500)  # the scene's fade
        bot = Stacker(game)
        result = bot.play_level()
        game.close()
    print("level %d: %s after %d moves" % (options.level, result or "no level", bot.moves))
    return 0 if result == "won" else 1


if __name__ == "__main__":
    sys.exit(main())
