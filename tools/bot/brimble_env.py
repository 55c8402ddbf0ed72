"""An environment over Brimble's live mode, in the reset / step style.

    env = StackingEnv(binary="./build/brimble")
    observation = env.reset(level=3, seed=7)
    observation, reward, done, info = env.step({"type": "place", "x": 230})

An observation is the level section of the state dump (see docs/automation.md) with a few
keys the environment adds: `timeMs` (the game's clock), `base` (`top`, `left`, `right` of
the base), `waitingPiece` (the waiting piece's entry, or None), `decision` (what the game
waits for: "piece", "bomb", "end") and `dropDeadlineMs` (the clock time at which the
waiting piece drops by itself).

Actions, as dicts:
    {"type": "place", "x": X}            carry the waiting piece over X and let it go just
                                         above what lies under it ("gap": how far, default 4;
                                         "bottom": the piece's bottom y instead)
    {"type": "throw_bomb"}               drag the bomb off the field beside the base
    {"type": "tap_block", "x": X}        wait for the sweeping block to pass over X, tap it
    {"type": "wait", "ms": MS}           let the game run
The game has no turning of pieces: a piece falls as it is offered.

After an action the environment runs the game on to the next decision: the stack has
settled (or the waiting piece is about to drop by itself), a bomb has come in, or the level
has ended. The reward is 1 for a won level, -1 for a lost one, else 0.
"""
import copy
import math

from brimble_client import Session

FADE_MS = 1500  # the scene's fade before it takes touches
POLL_MS = 100  # how often the environment looks while it waits without `until settled`
STEP_MS = 1000.0 / 60.0
BASE_CENTRE_X = 160.0
SPAWN = (160.0, 60.0)
DROP_GUARD_MS = 250  # a decision comes this long before the waiting piece drops by itself
SETTLE_LIMIT_MS = 2500
STILL = 0.2  # content units: a piece that moved less than this between looks stands still


def drop_delay_ms(level_number):
    """The waiting piece's time before it drops by itself (the level table's pace column)."""
    return 2000.0 if level_number >= 11 else 5000.0


def turned_half_extents(width, height, angle_degrees):
    a = math.radians(angle_degrees)
    c, s = abs(math.cos(a)), abs(math.sin(a))
    return 0.5 * (width * c + height * s), 0.5 * (width * s + height * c)


def box_of(entry):
    """(left, top, right, bottom) of a piece or field object's turned bounding box."""
    hw, hh = turned_half_extents(entry["width"], entry["height"], entry.get("angle", 0.0))
    return entry["x"] - hw, entry["y"] - hh, entry["x"] + hw, entry["y"] + hh


def stack_entries(level):
    """What the stack is made of: the landed, solid pieces and a dropped block."""
    entries = [p for p in level["pieces"]
               if not p["waiting"] and p.get("collisionFlag") == 1 and not p["sensor"] and p.get("colorFlag") != 1]
    special = level.get("special")
    if special and special.get("myName") == "myMovingObject" and special.get("collisionFlag") == 1:
        entries.append(special)
    return entries


def falling_pieces(level):
    return [p for p in level["pieces"] if not p["waiting"] and p.get("collisionFlag") != 1 and not p["sensor"]]


def column_top(level, base, left, right):
    """The highest top (smallest y) of what lies under [left, right], or the base's top."""
    top = base["top"]
    for entry in stack_entries(level):
        l, t, r, b = box_of(entry)
        if r > left and l < right and entry["y"] < base["top"] + 10:
            top = min(top, t)
    return top


class StackingEnv:
    def __init__(self, binary=None, settings=None, record=None, game_snapshots=True, pack_level=None):
        self.binary = binary
        self.pack_level = pack_level  # "ID:N": level N of a level pack in place of a built-in level
        self.game_snapshots = game_snapshots
        self.settings = settings
        self.record = record
        self.session = None
        self.level_number = None
        self.base = None
        self.marks = {}  # the environment's own bookkeeping, restored with a snapshot
        self._kept_marks = {}

    # ---- the session ----

    def reset(self, level, seed):
        """Starts level `level` on `seed` and gives the first observation, play begun."""
        self.close()
        self.marks, self._kept_marks = {}, {}
        self.level_number = int(level)
        scene = "balance_packLevel" if self.pack_level else "balance_level%d" % self.level_number
        extra = ["--pack-level", self.pack_level] if self.pack_level else []
        self.session = Session(scene, seed=seed, binary=self.binary, settings=self.settings, record=self.record,
                               game_snapshots=self.game_snapshots, extra_args=extra)
        self.session.wait(FADE_MS)
        state = self.session.state()
        if state["level"]["state"] == "gate":
            button = next(o for o in state["objects"] if o.get("image") == "tap-to-continue.png")
            self.session.command("tap %g %g" % (button["x"], button["y"]))
            state = self.session.state()
        self.base = self._read_base(state)
        level = state["level"]
        now = state["timeMs"]
        start = now - level["playMs"] if level.get("playMs") is not None else now
        self.marks = {"playStartMs": start, "dropTimerMs": now, "lastDropMs": now, "lastBoxes": None}
        return self.observe()

    def close(self):
        if self.session:
            self.session.close()
        self.session = None

    @property
    def native(self):
        return bool(self.session and self.session.native)

    def snapshot(self, name):
        self.session.snapshot(name)
        self._kept_marks[name] = copy.deepcopy(self.marks)

    def restore(self, name):
        self.session.restore(name)
        self.marks = copy.deepcopy(self._kept_marks[name])

    @staticmethod
    def _read_base(state):
        for o in state["objects"]:
            if o.get("image") == "base-box.png" and o.get("height") == 20:
                return {"top": o["y"] - 10, "left": o["x"] - 0.5 * o["width"], "right": o["x"] + 0.5 * o["width"],
                        "y": o["y"]}
        raise RuntimeError("the level shows no base")

    # ---- looking ----

    def observe(self):
        if self.native and self.marks.get("playStartMs") is not None:
            # The game's own `playMs` counts from the start of play, as the marks do.
            level = self.session.level_state()
            played = level.get("playMs") if level else None
            now = self.marks["playStartMs"] + played if played is not None else self.session.state()["timeMs"]
        else:
            state = self.session.state()
            level, now = state["level"], state["timeMs"]
        if level is None:
            return None
        level = dict(level)
        level["timeMs"] = now
        level["base"] = self.base
        level["waitingPiece"] = next((p for p in level["pieces"] if p["waiting"]), None)
        level["dropDeadlineMs"] = self._drop_deadline(level)
        level["decision"] = self._decision(level)
        return level

    def _drop_deadline(self, level):
        if level.get("dropInMs") is not None:
            return level["timeMs"] + level["dropInMs"]
        return self.marks["dropTimerMs"] + drop_delay_ms(self.level_number)

    @staticmethod
    def bomb_to_throw(level):
        special = level.get("special")
        return (special is not None and special.get("myName") == "fireObject" and special.get("touchable", False)
                and special["y"] <= level["bottomLineY"])

    def _decision(self, level):
        if level["state"] in ("won", "lost"):
            return "end"
        if self.bomb_to_throw(level):
            return "bomb"
        return "piece"

    # ---- acting ----

    def step(self, action):
        kind = action.get("type")
        if kind == "place":
            self._place(action)
        elif kind == "throw_bomb":
            self._throw_bomb()
        elif kind == "tap_block":
            self._tap_block(float(action["x"]))
        elif kind == "wait":
            self._run(float(action.get("ms", POLL_MS)), stop_at_decision=False)
        else:
            raise ValueError("unknown action %r" % (action,))
        observation = self.run_to_decision()
        reward, done = 0.0, False
        if observation is None or observation["state"] in ("won", "lost"):
            done = True
            reward = 1.0 if observation and observation["state"] == "won" else -1.0
        return observation, reward, done, {"timeMs": observation["timeMs"] if observation else None}

    def _place(self, action):
        level = self.observe()
        piece = level["waitingPiece"]
        if piece is None or level["state"] != "playing":
            return
        half_w, h = 0.5 * piece["width"], piece["height"]
        x = min(max(float(action["x"]), half_w), 320.0 - half_w)
        if "bottom" in action:
            bottom = float(action["bottom"])
        else:
            bottom = column_top(level, self.base, x - half_w, x + half_w) - float(action.get("gap", 4))
        bottom = min(max(bottom, 40.0 + h + 0.5), level["bottomLineY"] - 0.5)
        lift = 20.0 if self.level_number == 1 else 0.0  # level 1 carries the piece above the finger
        finger = bottom + lift
        self.session.command("down %g %g" % (piece["x"], piece["y"]))
        self.session.command("move %g %g" % (x, finger))
        self.session.command("up %g %g" % (x, finger))
        now = self.observe()["timeMs"]
        self.marks.update(lastDropMs=now, dropTimerMs=now, lastBoxes=None)

    def must_hold(self, level):
        return (level["state"] == "playing" and level["waitingPiece"] is not None
                and level["dropDeadlineMs"] - DROP_GUARD_MS <= level["timeMs"])

    def hold(self, level):
        """Touches the waiting piece down again where it stands: every touch-down gives it the
        whole delay before it drops by itself, so the stack can settle first."""
        piece = level["waitingPiece"]
        if piece is None or level["state"] != "playing":
            return
        self.session.command("down %g %g" % (piece["x"], piece["y"] + 0.5 * piece["height"] - 1))
        self.marks["dropTimerMs"] = level["timeMs"] + STEP_MS

    def _throw_bomb(self):
        level = self.observe()
        bomb = level.get("special")
        if not self.bomb_to_throw(level):
            return
        self.session.command("drag %g %g %g %g 50" % (bomb["x"], bomb["y"], 320.0, bomb["y"]))

    def _tap_block(self, x):
        """Waits (up to two sweeps) for the block's centre to pass within a step's travel of x,
        then taps it."""
        for _ in range(240):
            level = self.observe()
            block = level.get("special")
            if level["state"] != "playing" or not block or block.get("myName") != "myMovingObject":
                return
            if not block.get("sweeping") or abs(block["x"] - x) <= 2.2:
                self.session.command("tap %g %g" % (block["x"], block["y"]))
                return
            self.session.command("wait %g" % STEP_MS)

    # ---- running on ----

    def _run(self, ms, stop_at_decision=True):
        """Runs up to `ms`, looking every POLL_MS so that a bomb is seen as it comes."""
        end = self.observe()["timeMs"] + ms
        while True:
            level = self.observe()
            if level is None or level["state"] in ("won", "lost"):
                return level
            if stop_at_decision and level["decision"] == "bomb":
                return level
            left = end - level["timeMs"]
            if left < STEP_MS * 0.5:
                return level
            if self.must_hold(level):
                self.hold(level)
                continue
            self.session.wait(min(POLL_MS, left))

    def _stack_still(self, level):
        boxes = [box_of(e) for e in stack_entries(level)]
        last = self.marks.get("lastBoxes")
        self.marks["lastBoxes"] = boxes
        if last is None or len(last) != len(boxes):
            return False
        return all(max(abs(a - b) for a, b in zip(u, v)) < STILL for u, v in zip(boxes, last))

    def settled(self, level):
        if "settled" in level:
            return bool(level["settled"]) and not falling_pieces(level)
        return self._stack_still(level) and not falling_pieces(level)

    def run_to_decision(self):
        """Runs until the game asks something of the player: a bomb to throw, the waiting piece
        once the stack is still (or before it drops by itself), or the end of the level."""
        while True:
            level = self.observe()
            if level is None or level["state"] in ("won", "lost"):
                return level
            if level["decision"] == "bomb":
                return level
            if level["state"] == "counting":
                self._run(POLL_MS)
                continue
            if level["state"] != "playing":
                self.session.wait(POLL_MS)
                continue
            left = level["dropDeadlineMs"] - DROP_GUARD_MS - level["timeMs"]
            waiting = level["waitingPiece"] is not None
            if waiting and self.settled(level):
                return level
            if waiting and left <= 0:
                if level["timeMs"] - self.marks["lastDropMs"] >= SETTLE_LIMIT_MS:
                    return level
                self.hold(level)
                continue
            if level["completeFlag"] == 1:  # the count-down begins at its next tick
                self._run(POLL_MS)
                continue
            if self.native:
                # The game runs to the settling itself, stopping for the bomb and the drop timer.
                budget = min(SETTLE_LIMIT_MS, max(left, STEP_MS)) if waiting else POLL_MS
                due = self.bomb_due_in(level)
                if due is not None:
                    budget = min(budget, due + STEP_MS)
                _, ran = self.session.until_settled(max(budget, STEP_MS))
                if ran < STEP_MS * 0.5:  # still already, yet a piece has not landed: look again later
                    self._run(min(POLL_MS, budget))
            else:
                self._run(min(POLL_MS, max(left, STEP_MS)) if waiting else POLL_MS)

    @staticmethod
    def bomb_due_in(level):
        """The ms until a bomb comes in (the game's `nextDueMs`), or None."""
        special = level.get("special")
        if special and special.get("myName") is None and special.get("nextDueMs") is not None:
            return special["nextDueMs"]
        return None
