#!/usr/bin/env python3
"""Benchmark of the bot: its win rate and wall time per level, and what one tried move costs.

    python3 tools/bot/bench_bot.py --binary ./build/brimble --levels 1-15 --seeds 101-103 --jobs 4

A row a level: games won of those played, the mean wall time of a game, its moves and tried
moves, and the wall time per tried move (a try is a snapshot, the move, the settling and a
restore). The restores are the game's own where it has snapshots, else replays in a fresh
process (`--replays` asks for those even so); the first line says which. Wall times are of one run on a shared machine: compare
them as ratios within a run.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import evaluate  # noqa: E402
from brimble_client import Session  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", help="the game (default: $BRIMBLE_BINARY, else ./build/brimble)")
    parser.add_argument("--levels", default="1-15")
    parser.add_argument("--seeds", default="101-103")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--replays", action="store_true",
                        help="restore by replay in a fresh process even where the game has snapshots of its own")
    options = parser.parse_args()
    levels, seeds = evaluate.number_range(options.levels), evaluate.number_range(options.seeds)
    with Session("balance_level1", binary=options.binary, game_snapshots=not options.replays) as probe:
        mode = "the game's own snapshots" if probe.native else "restores by replay in a fresh process"
    print("bot benchmark: %d levels x %d seeds, %d jobs, %s" % (len(levels), len(seeds), options.jobs, mode))
    started = time.monotonic()
    results = evaluate.run([(level, seed) for level in levels for seed in seeds], options.binary, options.jobs,
                           game_snapshots=not options.replays)
    print("level   won   wall s/game   moves   tries   ms/try")
    for level in levels:
        rows = [results[(level, seed)] for seed in seeds]
        wins = sum(r[0] == "won" for r in rows)
        wall = sum(r[1] for r in rows)
        moves = sum(r[2] for r in rows)
        tries = sum(r[3] for r in rows)
        print("%5d  %2d/%-2d  %11.2f  %6.1f  %6.1f  %7.1f" % (level, wins, len(rows), wall / len(rows), moves / len(rows),
                                                            tries / len(rows), 1000.0 * wall / max(1, tries)))
    total = sum(r[0] == "won" for r in results.values())
    print("win rate %.2f (%d of %d), %.1f s wall in all" % (total / len(results), total, len(results),
                                                            time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
