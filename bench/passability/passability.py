#!/usr/bin/env python3
"""How far the built-in pilot gets: for each level, runs the game headless with --autoplay over a
set of seeds and prints the share of runs that complete the level and the mean distance reached.

  bench/passability/passability.py [--build build] [--levels 1,5,10,25,45,65] [--seeds 20] [--jobs N]

Each run starts from a fresh data directory whose saved level is the level under test. The exit
status is 0 when every run ended with a readable dump, 1 otherwise.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARKER = 20  # the value of the "Levels" key that says a level record exists


def run_one(build, data, level, seed):
    with tempfile.TemporaryDirectory(prefix="updraft-pass-") as work:
        player = os.path.join(work, "player")
        os.makedirs(player)
        if level > 1:
            record = os.path.join(work, "level.json")
            with open(record, "w") as f:
                json.dump({"class": "LevelData", "members": {"currentLevel": level, "levelExpLength": 0,
                                                              "totalDistance": 0}}, f)
            tool = os.path.join(build, "updraft-save")
            subprocess.run([tool, "encode", "LevelData", record, os.path.join(player, "levelData.dat")], check=True)
            subprocess.run([tool, "set-pref", player, "Levels", str(MARKER)], check=True, stdout=subprocess.DEVNULL)
        dump = os.path.join(work, "dump.json")
        # A long cap in case a run never ends; a pilot's run ends by itself once it is decided.
        subprocess.run([os.path.join(build, "updraft"), "--headless", "--autoplay", "--screen", "Game",
                        "--seed", str(seed), "--data", data, "--data-dir", player, "--dump", dump],
                       check=False, timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            with open(dump) as f:
                d = json.load(f)
        except (OSError, ValueError):
            return None
        lm = d.get("LevelManager") or {}
        return {"complete": bool(lm.get("isLevelComplete")), "distance": int(lm.get("currentLevelExp") or 0),
                "length": int(lm.get("levelExpLength") or 0), "level": int(lm.get("currentLevel") or 0)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--levels", default="1,5,10,25,45,65")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) // 2)))
    args = parser.parse_args()
    levels = [int(x) for x in args.levels.split(",")]
    seeds = list(range(args.first_seed, args.first_seed + args.seeds))

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {(lv, s): pool.submit(run_one, args.build, args.data, lv, s) for lv in levels for s in seeds}
        print(f"{'level':>5}  {'length':>6}  {'completed':>9}  {'mean distance':>13}")
        for lv in levels:
            results = [futures[(lv, s)].result() for s in seeds]
            good = [r for r in results if r is not None]
            failed = failed or len(good) != len(results)
            done = sum(r["complete"] for r in good)
            mean = sum(min(r["distance"], r["length"]) for r in good) / max(1, len(good))
            length = good[0]["length"] if good else 0
            print(f"{lv:>5}  {length:>6}  {done:>4} / {len(results):<2}  {mean:>13.1f}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
