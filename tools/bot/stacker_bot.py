#!/usr/bin/env python3
"""The example bot: plays a level of Brimble through the live mode and wins it.

It plays on the environment of brimble_env.py. At every decision it tries each candidate
move and looks at what comes of it: it takes a snapshot, makes the move, lets the stack
settle, scores the stack (its height, pieces lost, whether the count-down has begun) and
restores the snapshot. The three best are looked at one move further: each is made again
and every candidate for the next piece (the one the game shows as coming) tried after it;
the move whose best follow-up scores highest is made for real. A game with snapshots of its
own restores in place; with an older game the client restores by replaying the session in
a fresh process, which is slower and leads to the same moves.

The candidates: the waiting piece over a row of places across the base (beside the turning
bar, clear of its band and its circle, in the levels that have one); the sweeping block
tapped down over the stack once the stack has reached the bottom line; a bomb is always
thrown off the field beside the base as it comes. Python's standard library only.

    python3 tools/bot/stacker_bot.py --binary ./build/brimble --level 12 --seed 7
"""
import argparse
import sys

from brimble_env import BASE_CENTRE_X, StackingEnv, box_of, falling_pieces, stack_entries

PLAY_LIMIT_MS = 70000  # the level's clock is one minute
HERE = "bot-here"
NEXT = "bot-next"
FOLLOW_UP_WIDTH = 3  # how many of the best moves are looked at one move further

# Scores of the stack a move leaves.
WON = 1e6
COUNTING = 1e5
FALLEN = 250.0  # a piece fallen off costs a piece of the supply
UNSETTLED = 15.0
UNLANDED = 60.0  # a piece in the field that never landed: dead weight that holds nothing up
POINTED_TOP = 350.0  # nothing stays on a triangle's point or a ball
POINTED = ("8", "4")
TILTED_TOP = 60.0  # a top piece turned 45 degrees: what is set on it slides off
OFF_CENTRE = 0.15
LOOK_AHEAD_MS = 800


def stack_height(level):
    entries = stack_entries(level)
    if not entries:
        return 0.0, None
    top_entry = min(entries, key=lambda e: box_of(e)[1])
    return level["base"]["top"] - box_of(top_entry)[1], top_entry


def score(level, supply_before):
    if level is None:
        return -WON
    if level["state"] == "won":
        return WON
    if level["state"] == "lost":
        return -WON
    height, top = stack_height(level)
    value = height
    if level["state"] == "counting" or level["completeFlag"] == 1:
        value += COUNTING
    value -= FALLEN * max(0, supply_before - level["supply"])
    value -= UNLANDED * len(falling_pieces(level))
    if top is not None and level["state"] == "playing":
        if top.get("image") in POINTED:
            value -= POINTED_TOP
        turn = abs(top.get("angle", 0.0)) % 90.0
        value -= TILTED_TOP * min(turn, 90.0 - turn) / 45.0
    if top is not None:
        value -= OFF_CENTRE * abs(top["x"] - BASE_CENTRE_X) * (1 + 100.0 / (level["base"]["right"] - BASE_CENTRE_X))
    if level.get("settled") is False:
        value -= UNSETTLED
    return value


def bar_clearance(level, half_width):
    """How far from the middle a piece's centre must stay in a level with the turning bar."""
    special = level.get("special")
    if not special or special.get("myName") != "mySteadyObject":
        return 0.0
    reach = 0.5 * special["width"]
    return max(reach + half_width + 2, special["bandHalfWidth"] + 1)


def place_candidates(level):
    piece = level["waitingPiece"]
    half = 0.5 * piece["width"]
    base = level["base"]
    left, right = base["left"] + 0.3 * half, base["right"] - 0.3 * half
    span = right - left
    step = 8.0 if span > 150 else (6.0 if span > 90 else 4.0)
    clearance = bar_clearance(level, half)
    xs = []
    if clearance:
        # Both sides of the bar, from next to it outwards.
        for k in range(0, 7):
            for side in (1, -1):
                x = BASE_CENTRE_X + side * (clearance + k * step)
                if left <= x <= right:
                    xs.append(x)
    else:
        for k in range(-4, 5):
            x = BASE_CENTRE_X + k * step
            if left <= x <= right:
                xs.append(x)
    # And off the field, beside the base: a piece lost on purpose rather than a stack knocked down.
    off = base["right"] + half + 4 if base["right"] + half + 4 <= 320 - half else base["left"] - half - 4
    return [{"type": "place", "x": x} for x in xs] + [{"type": "place", "x": off, "bottom": level["bottomLineY"]}]


def block_candidates(level):
    block = level.get("special")
    if not block or block.get("myName") != "myMovingObject" or not block.get("sweeping"):
        return []
    if not block.get("touchable", True):
        return []
    reached = any(p.get("storeY") is not None and p["storeY"] <= level["bottomLineY"] for p in level["pieces"])
    if not reached:
        return []
    return [{"type": "tap_block", "x": BASE_CENTRE_X + dx} for dx in (0, -8, 8)]


def candidates_of(level):
    return block_candidates(level) + place_candidates(level)


class Bot:
    def __init__(self, env, search=True, log=None, depth=2):
        self.env = env
        self.search = search
        self.depth = depth
        self.moves = 0
        self.tries = 0
        self.log = log

    def note(self, text):
        if self.log:
            self.log(text)

    def play(self, level, seed):
        observation = self.env.reset(level, seed)
        start = observation["timeMs"]
        while observation is not None and observation["decision"] != "end":
            if observation["timeMs"] - start > PLAY_LIMIT_MS:
                break
            if observation["decision"] == "bomb":
                observation, _, _, _ = self.env.step({"type": "throw_bomb"})
                continue
            if observation["waitingPiece"] is None or observation["state"] != "playing":
                observation, _, _, _ = self.env.step({"type": "wait", "ms": 100})
                continue
            action = self.choose(observation)
            self.note("%.0f ms: %s" % (observation["timeMs"], action))
            observation, _, _, _ = self.env.step(action)
            self.moves += 1
        return observation["state"] if observation else ""

    def settle_after(self, action):
        """Makes the move and throws off any bomb that comes meanwhile; the observation and
        whether the level has ended."""
        observation, _, done, _ = self.env.step(action)
        while not done and observation["decision"] == "bomb":
            observation, _, done, _ = self.env.step({"type": "throw_bomb"})
        return observation, done

    def outcome(self, action, supply_before):
        observation, done = self.settle_after(action)
        if not done and observation["state"] == "playing":
            # A while longer: a stack that stands only for the moment shows it.
            observation, _, done, _ = self.env.step({"type": "wait", "ms": LOOK_AHEAD_MS})
        return score(observation, supply_before)

    def try_each(self, candidates, supply_before, name):
        """Each candidate tried from the snapshot `name`: [(score, action)], best first."""
        self.env.snapshot(name)
        scored = []
        for action in candidates:
            value = self.outcome(action, supply_before)
            self.tries += 1
            self.env.restore(name)
            scored.append((value, action))
            if value >= WON:
                break
        return sorted(scored, key=lambda pair: -pair[0])

    def best_follow_up(self, action, supply_before):
        """The score of the best next move after `action` (the next piece is the one the
        game shows as coming), or None when the move ends the level or leaves no decision."""
        observation, done = self.settle_after(action)
        if done or observation["state"] != "playing" or observation["waitingPiece"] is None:
            return None
        follow = self.try_each(candidates_of(observation), supply_before, NEXT)
        return follow[0][0] if follow else None

    def choose(self, observation):
        candidates = candidates_of(observation)
        if not self.search or len(candidates) == 1:
            return candidates[0]
        scored = self.try_each(candidates, observation["supply"], HERE)
        if scored[0][0] >= COUNTING or self.depth < 2:
            return scored[0][1]
        # The few best looked at one move further: a stack that takes the next piece well.
        best, best_value = scored[0][1], None
        for value, action in scored[:FOLLOW_UP_WIDTH]:
            follow = self.best_follow_up(action, observation["supply"])
            self.env.restore(HERE)
            combined = value if follow is None else follow
            if best_value is None or combined > best_value:
                best, best_value = action, combined
        return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", help="the game (default: $BRIMBLE_BINARY, else ./build/brimble)")
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--settings", help="the link settings file (default: the game's)")
    parser.add_argument("--record", help="also record the session into this file")
    parser.add_argument("--pack-level", help="play level N of a level pack, given as ID:N; --level then names "
                        "the built-in level whose rules it follows")
    parser.add_argument("--no-search", action="store_true", help="take the first candidate, trying nothing")
    parser.add_argument("--verbose", action="store_true", help="print every move")
    options = parser.parse_args()
    env = StackingEnv(binary=options.binary, settings=options.settings, record=options.record,
                      pack_level=options.pack_level)
    bot = Bot(env, search=not options.no_search, log=print if options.verbose else None)
    try:
        result = bot.play(options.level, options.seed)
    finally:
        env.close()
    print("level %d: %s after %d moves" % (options.level, result or "no level", bot.moves))
    return 0 if result == "won" else 1


if __name__ == "__main__":
    sys.exit(main())
