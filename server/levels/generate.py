#!/usr/bin/env python3
"""Writes assets/levels/levels-v1.json, the level progression served as content version "1".

The game ships the same file and plays it offline as its fallback levels, rank by rank.

The progression rises in cycles of ten levels: each cycle ramps up to a hard level in its middle,
drops to a breather, and ends on a very hard level; the next cycle starts a little above the last.
Over the ranks the tuple count grows, the seconds per tuple shrink towards the three seconds the
game itself would compute, and the number of distinct item types grows, which is what fills the
storage bar. The first three levels are fixed tutorials of a few very different items.

Class-based levels draw from classes picked to be far apart early (different colours, shapes and
kinds) and alike later (shared colour or kind). Property-based levels pick property sets whose
number of matching catalogue classes fits the variety wanted at that rank.

Run it again after the catalogue changes: python3 server/levels/generate.py [--check]
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CATALOGUE = os.path.join(ROOT, "assets", "items", "catalogue.json")
OUTPUT = os.path.join(ROOT, "assets", "levels", "levels-v1.json")

VERSION = "1"
RANKS = 600

# Item property flags, one bit each from bit 0 upwards.
PROPERTY_NAMES = [
    "Blue", "Red", "Green", "Orange", "Yellow", "White", "Black", "Pink", "Brown", "Gray", "Purple",
    "Round", "Cubic", "Elongated", "Multicolor", "Entities", "Clothing", "Sports", "Food", "Fruits",
    "Vegetables", "Animals", "Insects", "Plants", "Letters", "Numbers", "Vehicles", "Objects", "Music",
    "Furniture", "Misc",
]
PROPERTY = {name: 1 << bit for bit, name in enumerate(PROPERTY_NAMES)}
COLOURS = PROPERTY_NAMES[:11]
SHAPES = ["Round", "Cubic", "Elongated"]
KINDS = ["Clothing", "Sports", "Food", "Fruits", "Vegetables", "Animals", "Insects", "Plants",
         "Letters", "Numbers", "Vehicles", "Objects", "Music", "Furniture", "Misc", "Entities"]

FIXED, CLASS_BASED, PROPERTY_BASED = 0, 1, 2
NORMAL, HARD, VERY_HARD = 1, 2, 3
TIME_MIN, TIME_MAX, TUPLES_MAX = 30, 600, 170

# Position in a cycle of ten: (tuple factor, time factor, variety factor, difficulty).
CYCLE = [
    (0.85, 1.10, 0.85, NORMAL),
    (0.95, 1.00, 0.95, NORMAL),
    (1.00, 1.00, 1.00, NORMAL),
    (1.05, 0.97, 1.05, NORMAL),
    (1.20, 0.92, 1.15, HARD),
    (0.75, 1.25, 0.80, NORMAL),  # breather
    (0.95, 1.00, 0.95, NORMAL),
    (1.05, 0.97, 1.05, NORMAL),
    (1.10, 0.95, 1.10, NORMAL),
    (1.35, 0.90, 1.25, VERY_HARD),
]

# Hand-picked first levels: few, very different items and plenty of time.
TUTORIALS = [
    ("First steps", ["Apple", "Car", "Duck", "Ball"], [0, 1, 2, 3, 0], 60),
    ("Colours", ["Banana", "Frog", "Book2", "Cake"], [0, 1, 2, 3, 1, 2], 60),
    ("More of them", ["Star", "Fish", "Carrot", "Guitar", "Moon"], [0, 1, 2, 3, 4, 0, 3], 70),
]


def load_catalogue(path):
    with open(path, encoding="utf-8") as f:
        items = json.load(f)["items"]
    classes = []
    for item in items:
        if item["value"] >= 10000:
            continue
        flags = 0
        for name in item["properties"]:
            flags |= PROPERTY[name]
        classes.append({"name": item["type"], "value": item["value"], "flags": flags,
                        "props": set(item["properties"])})
    return classes


def candidates(classes, values):
    """The classes a property-based level draws from, in the game's order: per value, every class
    holding all of its bits, without repeats."""
    out, seen = [], set()
    for value in values:
        for c in classes:
            if c["flags"] & value == value and c["value"] not in seen:
                seen.add(c["value"])
                out.append(c)
    return out


def base_tuples(rank):
    return 4.0 + rank ** 0.68


def seconds_per_tuple(rank):
    return 3.2 + 8.8 * math.exp(-(rank - 1) / 60.0)


def base_variety(rank):
    return 3.0 + 1.1 * math.sqrt(rank)


def level_seed(rank):
    # Fixed per rank, so that every player meets the same level; never 0 (which means "draw one").
    value = (rank * 2654435761 + 97531) % 2147483647
    return value or 1


def distance(a, b):
    union = a["props"] | b["props"]
    return 1.0 - len(a["props"] & b["props"]) / len(union) if union else 0.0


def pick_distinct(classes, count, rng):
    """Classes far apart: each next one maximises its smallest distance to those taken."""
    pool = list(classes)
    rng.shuffle(pool)
    chosen = [pool.pop()]
    while len(chosen) < count and pool:
        best = max(pool, key=lambda c: (min(distance(c, d) for d in chosen), rng.random()))
        pool.remove(best)
        chosen.append(best)
    return chosen


def pick_alike(classes, count, rng, avoid):
    """Classes sharing a colour or a kind, topped up with near neighbours when the group is small."""
    groups = [g for g in COLOURS + KINDS if sum(1 for c in classes if g in c["props"]) >= max(4, count // 2)]
    group = rng.choice([g for g in groups if g not in avoid] or groups)
    inside = [c for c in classes if group in c["props"]]
    rng.shuffle(inside)
    chosen = inside[:count]
    if len(chosen) < count:
        rest = [c for c in classes if c not in chosen]
        rest.sort(key=lambda c: (min(distance(c, d) for d in chosen), rng.random()))
        chosen += rest[: count - len(chosen)]
    return chosen, group


def property_options(classes):
    """Property sets with their candidate counts: single flags, two flags together, and two values."""
    options = []
    names = PROPERTY_NAMES
    for a in names:
        options.append(([PROPERTY[a]], a))
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            options.append(([PROPERTY[a] | PROPERTY[b]], f"{a} & {b}"))
    themed = KINDS + SHAPES
    for i, a in enumerate(themed):
        for b in themed[i + 1:]:
            options.append(([PROPERTY[a], PROPERTY[b]], f"{a} or {b}"))
    out = []
    for values, label in options:
        n = len(candidates(classes, values))
        if n >= 3:
            out.append((values, label, n))
    return out


def expected_distinct(candidate_count, tuples):
    return candidate_count * (1.0 - (1.0 - 1.0 / candidate_count) ** tuples)


def make_levels(classes):
    by_name = {c["name"]: c for c in classes}
    options = property_options(classes)
    levels = []
    recent_labels = []
    recent_groups = []
    for rank in range(1, RANKS + 1):
        rng = random.Random(rank * 7919)
        seed = level_seed(rank)
        if rank <= len(TUTORIALS):
            name, picks, order, time = TUTORIALS[rank - 1]
            tuples = [by_name[picks[i]]["value"] for i in order]
            config = {"type": FIXED, "difficulty": NORMAL, "name": name, "time": time, "seed": seed,
                      "count": len(tuples), "tuples": tuples, "classes": [], "properties": []}
            levels.append({"id": f"v1-{rank:04d}", "rank": rank, "config": config})
            continue

        tuple_factor, time_factor, variety_factor, difficulty = CYCLE[(rank - 1) % 10]
        if rank <= 12:
            # The first cycle stays gentle: no hard levels before the player knows the game.
            tuple_factor, time_factor, variety_factor, difficulty = min(tuple_factor, 1.0), max(time_factor, 1.05), min(variety_factor, 1.0), NORMAL
        # Each cycle of 50 ends on a bigger peak.
        if rank % 50 == 0:
            tuple_factor, time_factor, variety_factor = 1.45, 0.88, 1.3
        count = max(4, min(TUPLES_MAX, round(base_tuples(rank) * tuple_factor)))
        variety = max(3, min(count, round(base_variety(rank) * variety_factor)))
        time = round(count * seconds_per_tuple(rank) * time_factor)
        time = max(TIME_MIN, min(TIME_MAX, time))

        use_properties = rank >= 8 and rank % 3 == 0
        config = {"type": CLASS_BASED, "difficulty": difficulty, "name": "", "time": time, "seed": seed,
                  "count": count, "tuples": [], "classes": [], "properties": []}
        if use_properties:
            # Candidate counts that give about `variety` distinct types over `count` draws.
            fitting = [o for o in options
                       if 0.75 * variety <= expected_distinct(o[2], count) <= 1.3 * variety
                       and o[1] not in recent_labels]
            if fitting:
                values, label, _ = rng.choice(fitting)
                config.update(type=PROPERTY_BASED, name=label, properties=values)
                recent_labels = (recent_labels + [label])[-30:]
        if config["type"] == CLASS_BASED:
            if rank < 60 or (rank % 10) in (1, 6):
                chosen = pick_distinct(classes, variety, rng)
                label = "Mixed bag"
            else:
                chosen, group = pick_alike(classes, variety, rng, recent_groups)
                label = f"Mostly {group}"
                recent_groups = (recent_groups + [group])[-6:]
            config.update(name=label, classes=[c["value"] for c in chosen])
        levels.append({"id": f"v1-{rank:04d}", "rank": rank, "config": config})
    return levels


def write(levels, path):
    lines = ",\n".join("    " + json.dumps(level, separators=(", ", ": ")) for level in levels)
    text = '{\n  "version": "' + VERSION + '",\n  "levels": [\n' + lines + "\n  ]\n}\n"
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    return text


def summary(levels, classes):
    print("rank  type  diff  count  time  s/tuple  pool")
    for level in levels:
        c = level["config"]
        pool = len(c["classes"]) if c["type"] == CLASS_BASED else (
            len(candidates(classes, c["properties"])) if c["type"] == PROPERTY_BASED else len(set(c["tuples"])))
        if level["rank"] <= 20 or level["rank"] % 25 == 0:
            print(f"{level['rank']:4d}  {c['type']:4d}  {c['difficulty']:4d}  {c['count']:5d}  {c['time']:4d}"
                  f"  {c['time'] / c['count']:7.2f}  {pool:4d}  {c['name']}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the committed file is out of date")
    parser.add_argument("--summary", action="store_true", help="print the curve")
    args = parser.parse_args()
    classes = load_catalogue(CATALOGUE)
    levels = make_levels(classes)
    if args.summary:
        summary(levels, classes)
    if args.check:
        lines = ",\n".join("    " + json.dumps(level, separators=(", ", ": ")) for level in levels)
        expected = '{\n  "version": "' + VERSION + '",\n  "levels": [\n' + lines + "\n  ]\n}\n"
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != expected:
                print("levels-v1.json is out of date: run server/levels/generate.py", file=sys.stderr)
                return 1
        return 0
    write(levels, OUTPUT)
    print(f"wrote {len(levels)} levels to {os.path.relpath(OUTPUT, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
