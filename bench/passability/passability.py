#!/usr/bin/env python3
"""How far the built-in pilot gets: for each level, runs the game headless with --autoplay over a
set of seeds and prints the share of runs that complete the level and the mean distance reached.

  bench/passability/passability.py [--build build] [--levels 1,5,10,25,45,65] [--seeds 20] [--jobs N]
                                   [--gliders all | --gliders 0,3,Kite]

Each run starts from a fresh data directory whose saved level is the level under test. Without
--gliders the first glider of the catalogue is flown; with it, each chosen glider (a catalogue
index or a model name, or "all") is owned and equipped in the data directory, the table is printed
once per glider, and a last table gives each glider's share on the first of the levels. The exit
status is 0 when every run ended with a readable dump that flew the glider asked for, 1 otherwise.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARKER = 20  # the value of a marker key ("Levels", "SkinsManager") that says its record exists


def catalogue(data):
    """The glider catalogue as (model name, craft template) pairs in catalogue order."""
    with open(os.path.join(data, "templates", "gliders.json")) as f:
        gliders = json.load(f)["GliderCatalogue"]["components"][0]["gliders"]
    with open(os.path.join(data, "screens", "parts", "game-craft.json")) as f:
        objects = json.load(f)["objects"]
    ships = next(c["ships"] for o in objects for c in o.get("components", []) if c.get("type") == "ShipSelectManager")
    return [(g["shipType"], ships[i] if i < len(ships) else None) for i, g in enumerate(gliders)]


def chosen_gliders(choice, models):
    if choice is None:
        return [0]
    if choice == "all":
        return list(range(len(models)))
    picked = []
    for item in choice.split(","):
        item = item.strip()
        if item.isdigit() and int(item) < len(models):
            picked.append(int(item))
        elif item in [m for m, _ in models]:
            picked.append([m for m, _ in models].index(item))
        else:
            raise SystemExit(f"--gliders: {item!r} is neither a catalogue index below {len(models)} nor a model name")
    return picked


def encode(tool, record_class, members, out, work):
    record = os.path.join(work, record_class + ".json")
    with open(record, "w") as f:
        json.dump({"class": record_class, "members": members}, f)
    subprocess.run([tool, "encode", record_class, record, out], check=True)


def run_one(build, data, models, glider, level, seed):
    tool = os.path.join(build, "updraft-save")
    with tempfile.TemporaryDirectory(prefix="updraft-pass-") as work:
        player = os.path.join(work, "player")
        os.makedirs(player)
        if level > 1:
            encode(tool, "LevelData", {"currentLevel": level, "levelExpLength": 0, "totalDistance": 0},
                   os.path.join(player, "levelData.dat"), work)
            subprocess.run([tool, "set-pref", player, "Levels", str(MARKER)], check=True, stdout=subprocess.DEVNULL)
        if glider > 0:
            # The glider owned and equipped, as after buying it; the first stays owned.
            ships = [{"shipType": m, "isEquipped": i == glider, "isUnlocked": i in (0, glider)}
                     for i, (m, _) in enumerate(models)]
            encode(tool, "Skins", {"currentSkin": glider, "gliderShips": ships},
                   os.path.join(player, "skinsManager.dat"), work)
            subprocess.run([tool, "set-pref", player, "SkinsManager", str(MARKER)], check=True,
                           stdout=subprocess.DEVNULL)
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
        flown = ((d.get("ShipSelectManager") or {}).get("currentShip") or {}).get("name")
        if flown != models[glider][1]:
            print(f"glider {glider} ({models[glider][0]}), level {level}, seed {seed}: flew {flown!r}",
                  file=sys.stderr)
            return None
        lm = d.get("LevelManager") or {}
        complete = bool(lm.get("isLevelComplete"))
        length = int(lm.get("levelExpLength") or 0)
        # The distance counts until the level is complete or the run is over.
        return {"complete": complete, "distance": length if complete else int(lm.get("distance") or 0),
                "length": length}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--levels", default="1,5,10,25,45,65")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--gliders", default=None,
                        help='"all", or catalogue indices and model names separated by commas (default: the first)')
    parser.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) // 2)))
    args = parser.parse_args()
    levels = [int(x) for x in args.levels.split(",")]
    seeds = list(range(args.first_seed, args.first_seed + args.seeds))
    models = catalogue(args.data)
    gliders = chosen_gliders(args.gliders, models)

    failed = False
    first_level = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {(g, lv, s): pool.submit(run_one, args.build, args.data, models, g, lv, s)
                   for g in gliders for lv in levels for s in seeds}
        # With gliders chosen and a single level, the last table alone says it all.
        tables = args.gliders is None or len(levels) > 1
        for g in gliders:
            if tables and args.gliders is not None:
                print(f"glider {g} {models[g][0]} ({models[g][1]})")
            if tables:
                print(f"{'level':>5}  {'length':>6}  {'completed':>9}  {'mean distance':>13}")
            for lv in levels:
                results = [futures[(g, lv, s)].result() for s in seeds]
                good = [r for r in results if r is not None]
                failed = failed or len(good) != len(results)
                done = sum(r["complete"] for r in good)
                mean = sum(min(r["distance"], r["length"]) for r in good) / max(1, len(good))
                length = good[0]["length"] if good else 0
                if tables:
                    print(f"{lv:>5}  {length:>6}  {done:>4} / {len(results):<2}  {mean:>13.1f}", flush=True)
                if lv == levels[0]:
                    first_level[g] = (done, len(results), mean)
            if tables and args.gliders is not None:
                print()
    if args.gliders is not None:
        print(f"level {levels[0]} per glider")
        print(f"{'glider':>6}  {'model':<18} {'completed':>9}  {'mean distance':>13}")
        for g in gliders:
            done, total, mean = first_level[g]
            print(f"{g:>6}  {models[g][0]:<18} {done:>4} / {total:<2}  {mean:>13.1f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
