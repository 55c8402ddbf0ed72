#!/usr/bin/env python3
"""Plays the bot over many levels and seeds, one game a worker process, and prints the table
of wins (a row a level, a column a seed: W won, L lost, - neither) with each level's win
count and wall time.

    python3 tools/bot/evaluate.py --levels 1-15 --seeds 101-110 --jobs 8

Exits 0 when every level was won on at least --need of its seeds (default: all of them).
"""
import argparse
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from brimble_env import StackingEnv  # noqa: E402
from stacker_bot import Bot  # noqa: E402


def number_range(text):
    """"1-15", "3", "1,4,7-9" as a sorted list of numbers."""
    numbers = set()
    for part in text.split(","):
        low, _, high = part.partition("-")
        numbers.update(range(int(low), int(high or low) + 1))
    return sorted(numbers)


def play_one(job):
    level, seed, binary, settings, game_snapshots = job
    started = time.monotonic()
    env = StackingEnv(binary=binary, settings=settings, game_snapshots=game_snapshots)
    bot = Bot(env)
    try:
        result = bot.play(level, seed)
    except Exception as error:  # a game that failed is a game not won; the table says why
        result = "error: %s" % error
    finally:
        env.close()
    return level, seed, result, time.monotonic() - started, bot.moves, bot.tries


def run(games, binary, jobs, progress=None, settings=None, game_snapshots=True):
    """Plays every (level, seed) of `games`; gives {(level, seed): (result, seconds, moves, tries)}.
    game_snapshots False: the client's replays stand in for the game's snapshots."""
    work = [(level, seed, binary, settings, game_snapshots) for level, seed in games]
    results = {}
    with multiprocessing.Pool(jobs) as pool:
        for level, seed, result, seconds, moves, tries in pool.imap_unordered(play_one, work):
            results[(level, seed)] = (result, seconds, moves, tries)
            if progress:
                progress("level %d seed %d: %s (%.1f s, %d moves, %d tries)" % (level, seed, result, seconds, moves,
                                                                                 tries))
    return results


def table(levels, seeds, results):
    lines = ["level  " + " ".join("%4d" % s for s in seeds) + "   wins   wall s (mean)"]
    for level in levels:
        marks, wins, wall = [], 0, 0.0
        for seed in seeds:
            result, seconds, _, _ = results[(level, seed)]
            wins += result == "won"
            wall += seconds
            marks.append("   " + ("W" if result == "won" else "L" if result == "lost" else "-"))
        lines.append("%5d  %s   %2d/%-2d  %6.1f" % (level, " ".join(marks), wins, len(seeds), wall / len(seeds)))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", help="the game (default: $BRIMBLE_BINARY, else ./build/brimble)")
    parser.add_argument("--settings", help="the link settings file the games start with (default: the game's)")
    parser.add_argument("--levels", default="1-15")
    parser.add_argument("--seeds", default="101-110")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--need", type=int, help="wins a level needs (default: every seed)")
    parser.add_argument("--quiet", action="store_true", help="no line per game")
    options = parser.parse_args()
    levels, seeds = number_range(options.levels), number_range(options.seeds)
    started = time.monotonic()
    results = run([(level, seed) for level in levels for seed in seeds], options.binary, max(1, options.jobs),
                  None if options.quiet else lambda text: print(text, flush=True), options.settings)
    print(table(levels, seeds, results))
    print("%d of %d games won in %.1f s" % (sum(r[0] == "won" for r in results.values()), len(results),
                                            time.monotonic() - started))
    failures = [r[0] for r in results.values() if r[0].startswith("error")]
    for failure in sorted(set(failures)):
        print(failure)
    need = len(seeds) if options.need is None else options.need
    ok = all(sum(results[(level, seed)][0] == "won" for seed in seeds) >= need for level in levels)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
