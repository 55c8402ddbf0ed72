"""A client of Brimble's live mode (`brimble --headless --interactive`).

A session is one game process on pipes: every command line sent gets exactly one JSON line
back. The client raises `GameDied` when the process is gone and `CommandFailed` when the game
answers `{"ok":false,...}`, both with what was sent and what the game said.

Snapshots: when the game answers `snapshot NAME` itself, `snapshot` and `restore` are the
game's own. When it does not (an older game), the client keeps them all the same: it keeps
every command that changed the game, and a restore starts a fresh process on the same seed
and sends it the commands up to the snapshot. The game is deterministic on its virtual
clock, so both ways lead to the same state; the game's own are only faster.

Python's standard library only.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile

SNAPSHOT_NAME = re.compile(r"^[A-Za-z0-9_-]{1,32}$")
# Commands that only read the game: a replayed history leaves them out.
READ_ONLY = ("state", "shot", "snapshot", "restore")
# A replayed history is sent in batches this long before their answers are read, so that
# the answers never fill the pipe while the client is still writing.
REPLAY_BATCH = 256
PROBE_SNAPSHOT = "client-probe"


class GameError(RuntimeError):
    """Something went wrong between the client and the game."""


class GameDied(GameError):
    """The game's process ended (or never started) while the client waited for an answer."""


class CommandFailed(GameError):
    """The game answered a command with `{"ok":false,"error":...}`."""

    def __init__(self, line, error):
        super().__init__("%s: %s" % (line, error))
        self.line = line
        self.error = error


def find_binary(binary=None):
    """The game binary: the one given, else $BRIMBLE_BINARY, else ./build/brimble."""
    path = binary or os.environ.get("BRIMBLE_BINARY") or os.path.join("build", "brimble")
    if not os.path.isfile(path) or not os.access(path, os.X_OK):
        raise GameDied("no game binary at %r (give one, or set BRIMBLE_BINARY)" % path)
    return path


class Session:
    """One live session of the game, started on a scene and a seed in a data directory of its
    own (removed at close unless one was given)."""

    def __init__(self, scene, seed=1, binary=None, data_dir=None, settings=None, record=None, extra_args=(),
                 game_snapshots=True):
        self.binary = find_binary(binary)
        self.scene = scene
        self.seed = int(seed)
        self.settings = settings
        self.record = record
        self.extra_args = list(extra_args)
        self._own_data_dir = data_dir is None
        self.data_dir = data_dir
        self.process = None
        self.history = []  # every command that changed the game, in order
        self.snapshots = {}  # name -> length of the history when it was taken
        # Whether the game has snapshots, `until settled` and `state - level` (game_snapshots
        # False: the client's replays stand in for them even so).
        self.native = None
        self.game_snapshots = game_snapshots
        self._start_and_probe()

    def _start_and_probe(self):
        self._start()
        try:
            self._probe()
        except GameError:
            self._stop()
            raise

    # ---- the process ----

    def _arguments(self):
        args = [self.binary, "--headless", "--interactive", "--data-dir", self.data_dir, "--seed", str(self.seed),
                "--scene", self.scene]
        if self.settings:
            args += ["--settings", self.settings]
        if self.record:
            args += ["--record", self.record]
        return args + self.extra_args

    def _start(self):
        if self._own_data_dir:
            self.data_dir = tempfile.mkdtemp(prefix="brimble-bot-")
        try:
            self.process = subprocess.Popen(self._arguments(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, text=True, bufsize=1,
                                            start_new_session=True)  # its snapshots are its own group
        except OSError as error:
            raise GameDied("the game could not start: %s" % error) from error

    def _probe(self):
        """Asks the game whether it has the newer commands: a game without snapshots answers
        `snapshot` with an error (and would take `state - level` for a file name, so that is
        never sent to it)."""
        if not self.game_snapshots:
            self.native = False
            return
        answer = self.send("snapshot " + PROBE_SNAPSHOT)
        self.native = isinstance(answer, dict) and answer.get("ok") is True

    def _stop(self):
        if self.process is None:
            return None
        process, self.process = self.process, None
        try:
            if process.poll() is None:
                process.stdin.write("quit\n")
                process.stdin.flush()
        except (BrokenPipeError, OSError):
            pass
        try:
            process.stdin.close()
        except OSError:
            pass
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            code = process.wait()
        try:
            os.killpg(process.pid, signal.SIGKILL)  # any copy its snapshots kept that outlived it
        except (ProcessLookupError, PermissionError):
            pass
        process.stdout.close()
        process.stderr.close()
        if self._own_data_dir and self.data_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)
        return code

    def close(self):
        """Ends the session (`quit`); gives the process's exit status."""
        return self._stop()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _died(self, line):
        code = None
        if self.process:
            try:
                code = self.process.wait(timeout=2)  # its output has ended: so does it, mostly
            except subprocess.TimeoutExpired:
                pass
        detail = ""
        if self.process and code is not None:
            detail = (self.process.stderr.read() or "").strip()
        return GameDied("the game ended (status %s) without answering %r%s" %
                        (code, line, (": " + detail[-400:]) if detail else ""))

    # ---- commands ----

    def send_many(self, lines):
        """Sends the lines at once and reads their answers, in order: a list of JSON values."""
        if self.process is None:
            raise GameDied("the session is closed")
        for line in lines:
            if "\n" in line:
                raise ValueError("a command is one line: %r" % line)
        try:
            self.process.stdin.write("".join(line + "\n" for line in lines))
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self._died(lines[0] if lines else "") from None
        answers = []
        for line in lines:
            text = self.process.stdout.readline()
            if not text:
                raise self._died(line)
            try:
                answers.append(json.loads(text))
            except json.JSONDecodeError as error:
                raise GameError("the game answered %r with no JSON: %r" % (line, text[:200])) from error
            if line.split(" ", 1)[0] not in READ_ONLY:
                self.history.append(line)
        return answers

    def send(self, line):
        """Sends one command; gives its answer, whatever it says."""
        return self.send_many([line])[0]

    def command(self, line):
        """Sends one command; gives its answer, or raises CommandFailed on an error answer."""
        answer = self.send(line)
        if isinstance(answer, dict) and answer.get("ok") is False:
            if line.split(" ", 1)[0] not in READ_ONLY and self.history and self.history[-1] == line:
                self.history.pop()  # a refused command changed nothing
            raise CommandFailed(line, answer.get("error", "failed"))
        return answer

    def state(self):
        """The whole state dump."""
        answer = self.send("state -")
        if isinstance(answer, dict) and answer.get("ok") is False:
            raise CommandFailed("state -", answer.get("error", "failed"))
        return answer

    def level_state(self):
        """The level section of the dump (None outside a level), by `state - level` where the
        game answers it."""
        if self.native:
            answer = self.send("state - level")
            if isinstance(answer, dict) and answer.get("ok") is False:
                raise CommandFailed("state - level", answer.get("error", "failed"))
            return answer
        return self.state().get("level")

    def wait(self, ms):
        if ms > 0:
            self.command("wait %g" % ms)

    def until_settled(self, ms):
        """Runs until nothing moves or `ms` pass (the game's `until settled`); gives (settled,
        ms run). None where the game has no such command: the caller then waits and looks."""
        if not self.native:
            return None
        answer = self.command("until settled %g" % ms)
        return bool(answer.get("settled")), float(answer.get("ms", 0))

    # ---- snapshots ----

    def snapshot(self, name):
        """Keeps the game as it stands under `name`."""
        if not SNAPSHOT_NAME.match(name):
            raise ValueError("a snapshot name is 1 to 32 letters, digits, '-' or '_': %r" % name)
        if self.native:
            self.command("snapshot " + name)
        self.snapshots[name] = len(self.history)  # an older game: kept by the history

    def restore(self, name):
        """Brings the game back to the snapshot `name`."""
        if name not in self.snapshots:
            raise CommandFailed("restore " + name, "no snapshot named %r" % name)
        length = self.snapshots[name]
        if self.native:
            self.command("restore " + name)
            del self.history[length:]
            return
        commands = self.history[:length]
        self._stop()
        self.history = []
        self._start_and_probe()
        for start in range(0, len(commands), REPLAY_BATCH):
            batch = commands[start:start + REPLAY_BATCH]
            for line, answer in zip(batch, self.send_many(batch)):
                if isinstance(answer, dict) and answer.get("ok") is False:
                    raise GameError("replaying %r failed: %s" % (line, answer.get("error")))
