#!/usr/bin/python3
"""Builds every item's mesh (assets/items/meshes/<Type>.glb), icon (assets/items/icons/<Type>.png)
and collider (tools/content/out/colliders.json, merged into the catalogue by catalogue.py).

  build_items.py [TYPE ...]   only the named types (default: all)
"""
import json
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MESHES = os.path.join(ROOT, "assets", "items", "meshes")
ICONS = os.path.join(ROOT, "assets", "items", "icons")
OUT = os.path.join(HERE, "out")
EMOJI = os.path.join(HERE, "node_modules", "@iconify-json", "fluent-emoji-flat", "icons.json")
sys.path.insert(0, HERE)

import art  # noqa: E402
import drawings  # noqa: E402
import items  # noqa: E402
from lib import recolour, shapes as S, sticker  # noqa: E402

MAX_BYTES = 58000
# A full board draws 510 items: a model aims at TRIANGLE_TARGET triangles. A busy drawing that would
# lose its parts at that count (a tolerance of COARSE or more) takes the coarsest finer step that
# fits TRIANGLE_CEILING.
TRIANGLE_TARGET = 160
TRIANGLE_CEILING = 400
COARSE = 1.0
# Simplification steps, finest first: outline tolerance and the smallest shape kept (both in drawing
# units of the 32-unit drawing).
STEPS = ((0.15, 0.2), (0.25, 0.3), (0.35, 0.5), (0.5, 0.8), (0.7, 1.2), (1.0, 2.0), (1.4, 3.0), (2.0, 5.0),
         (2.5, 8.0))
GLYPH_COLOURS = {"Red": "#f8312f", "Orange": "#ff822d", "Yellow": "#ffc83d", "Green": "#00c45a",
                 "Blue": "#1c8cf0", "Purple": "#8d65c5", "Pink": "#ff6dc6"}
_emoji = None


def emoji(name):
    global _emoji
    if _emoji is None:
        with open(EMOJI, encoding="utf-8") as f:
            data = json.load(f)
        _emoji = data["icons"]
        for alias, a in data.get("aliases", {}).items():
            _emoji.setdefault(alias, _emoji.get(a["parent"]))
    return _emoji[name]["body"]


def document(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'viewBox="0 0 32 32" width="32" height="32">{body}</svg>')


def drawing_for(name, source, props):
    if source.startswith("#"):
        colour = next((GLYPH_COLOURS[p] for p in props if p in GLYPH_COLOURS), "#1c8cf0")
        return f'<path fill="{colour}" d="{drawings.glyph_path(source[1:])}"/>'
    if source.startswith("@weekly "):
        return drawings.weekly(int(name.rsplit("_", 1)[1]), emoji(source.split()[1]))
    if source.startswith("@powerball "):
        kind = source.split()[1]
        return drawings.powerball(kind, emoji(kind))
    if source.startswith("@"):
        return drawings.CUSTOM[source[1:]]()
    return emoji(source)


def slab_colour(shapes):
    big = max(shapes, key=lambda s: s.area())
    h, l, s = S.hls(big.colour)
    return S.rgb(h, l * 0.45, s * 0.85)


def build_one(job):
    name, value, props, source, targets = job
    shapes = S.parse(document(drawing_for(name, source, props)))
    if not shapes:
        raise RuntimeError(f"{name}: drawing {source} has no shapes")
    if targets:
        recolour.recolour(shapes, targets)
    special = value >= 10000
    half = sticker.SLAB_HALF * (1.35 if special else 1.0)
    # The shapes are flat faces on the slab: the sides of a layer are a pixel high on screen, and
    # their triangles go to the outlines instead.
    built = []
    for tol, min_area in STEPS:
        built.append((tol,) + sticker.build(shapes, slab_colour(shapes), tol, back_walls=False, front_walls=False,
                                            slab_half=half, min_area=min_area))
        if sticker.triangle_count(built[-1][1]) <= TRIANGLE_TARGET:
            break
    tol, mesh, col, frame = built[-1]
    if tol >= COARSE:
        fine = [b for b in built if b[0] < COARSE and sticker.triangle_count(b[1]) <= TRIANGLE_CEILING]
        fitting = [b for b in built if sticker.triangle_count(b[1]) <= TRIANGLE_CEILING]
        tol, mesh, col, frame = fine[-1] if fine else (fitting[0] if fitting else built[-1])
    if sticker.triangle_count(mesh) > TRIANGLE_CEILING or sticker.glb_size(mesh) > MAX_BYTES:
        raise RuntimeError(f"{name}: {sticker.triangle_count(mesh)} triangles at the coarsest step")
    size = sticker.write_glb(os.path.join(MESHES, name + ".glb"), mesh, name)
    sticker.render(shapes, 128, frame, margin=1.04).save(os.path.join(ICONS, name + ".png"), optimize=True)
    return name, col, size, sticker.triangle_count(mesh)


def main(argv):
    os.makedirs(MESHES, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    table = art.art()
    jobs = [(n, v, p) + table[n] for n, v, p in items.items() if not argv or n in argv]
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        results = pool.map(build_one, jobs, chunksize=4)
    side = os.path.join(OUT, "colliders.json")
    colliders = {}
    if argv and os.path.exists(side):
        with open(side, encoding="utf-8") as f:
            colliders = json.load(f)
    for name, col, size, verts in results:
        colliders[name] = col
    with open(side, "w", encoding="utf-8") as f:
        json.dump(colliders, f)
    biggest = max(results, key=lambda r: r[2])
    average = sum(r[3] for r in results) / max(len(results), 1)
    print(f"items: {len(results)} built, largest {biggest[0]} {biggest[2]} bytes, "
          f"{average:.0f} triangles on average, at most {max(r[3] for r in results)}")


if __name__ == "__main__":
    main(sys.argv[1:])
