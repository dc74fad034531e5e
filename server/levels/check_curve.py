#!/usr/bin/env python3
"""Plays every level of levels-v1.json with tumble-sim's greedy bot at a few tapping paces and
prints the share of levels won per rank band, to see where the progression starts to bite.

  python3 server/levels/check_curve.py [--sim build/release/tools/sim/tumble-sim] [--paces 1.5,1.0,0.8]
"""
import argparse
import collections
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BANDS = [(1, 10), (11, 25), (26, 50), (51, 100), (101, 150), (151, 200), (201, 300), (301, 400), (401, 500),
         (501, 600)]


def play(sim, level_path, pace, random_state):
    out = subprocess.run([sim, "--level", level_path, "--bot", "greedy", "--taps-per-second", str(pace),
                          "--random-state", str(random_state)], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if line.startswith('{"result"'):
            return json.loads(line)["result"]["Reason"] == "LevelSuccess"
    raise RuntimeError("no result line from tumble-sim")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "tools", "sim", "tumble-sim"))
    parser.add_argument("--levels", default=os.path.join(HERE, "..", "..", "assets", "levels", "levels-v1.json"))
    parser.add_argument("--paces", default="1.5,1.0,0.8")
    parser.add_argument("--runs", type=int, default=2, help="random states per level and pace")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    paces = [float(p) for p in args.paces.split(",")]
    with open(args.levels, encoding="utf-8") as f:
        levels = json.load(f)["levels"]

    with tempfile.TemporaryDirectory() as tmp:
        paths = {}
        for level in levels:
            paths[level["rank"]] = os.path.join(tmp, f"{level['rank']:04d}.json")
            with open(paths[level["rank"]], "w", encoding="utf-8") as f:
                json.dump(level, f)
        jobs = [(rank, pace, run) for rank in paths for pace in paces for run in range(1, args.runs + 1)]
        wins = collections.Counter()
        played = collections.Counter()
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {pool.submit(play, args.sim, paths[r], p, s): (r, p) for r, p, s in jobs}
            for future in concurrent.futures.as_completed(futures):
                rank, pace = futures[future]
                band = next((b for b in BANDS if b[0] <= rank <= b[1]), None)
                if band:
                    played[(band, pace)] += 1
                    wins[(band, pace)] += future.result()

    print("ranks     " + "".join(f"{p:>6.1f}/s" for p in paces))
    for band in BANDS:
        if played[(band, paces[0])]:
            print(f"{band[0]:3d}-{band[1]:3d}  " +
                  "".join(f"{100 * wins[(band, p)] / played[(band, p)]:7.0f}%" for p in paces))
    return 0


if __name__ == "__main__":
    sys.exit(main())
