#!/usr/bin/python3
"""Builds the reward containers: gift boxes, treasure chests and the safe vault, modelled from
solids (lib/solids.py), one GLB per moving part (assets/rewards/meshes/<Container>_<Type>_<Part>.glb),
the coin pictures of the payout counters (assets/rewards/icons/coins_<tier>.png), the weekly
challenge's grand prize (assets/rewards/icons/grand_prize.png) and the list the game
reads (assets/rewards/rewards.json): each container's parts with their pivots, where rewards fly out,
and the colours of its particles.

  build_rewards.py            everything
  build_rewards.py --sheet    also tools/content/out/rewards-sheet.png (closed and open views)

Model units: about 1 across, y up, the front facing +Z, the container standing on y = -0.5.
A part's mesh is written relative to its pivot (the hinge of a lid or door), so turning the part's
node swings it open.
"""
import json
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "rewards")
sys.path.insert(0, HERE)

from lib import preview  # noqa: E402
from lib.solids import Part, circle, rot_x, rot_y, rot_z, star  # noqa: E402

GOLD, GOLD_DARK, GOLD_LIGHT = "#f5b82e", "#c98a12", "#ffe07a"

# --- gift boxes --------------------------------------------------------------------------------
# Type: box colour, its shade, ribbon colour, decoration ("dots", "stripes", "stars", "")
GIFTS = [
    ("Tier1", "#5bc85a", "#3f9a40", "#ffd84a", ""),
    ("Tier2", "#3c8ff0", "#2a68b8", "#ffffff", "dots"),
    ("Tier3", "#9b59e0", "#7440b0", "#ffcf3a", "stripes"),
    ("Tier4", "#f04848", "#b83030", "#ffd24a", "dots"),
    ("Tier5", "#ff7fbf", "#d95a98", "#ffffff", "stripes"),
    ("Tier6", "#ffc928", "#d99a10", "#e8353b", "stars"),
    ("TierDaily", "#22c2b5", "#169488", "#ff5c8a", "stars"),
]


def darker(hex_colour, amount):
    h = hex_colour.lstrip("#")
    c = [int(h[i:i + 2], 16) * (1 - amount) for i in (0, 2, 4)]
    return "#" + "".join(f"{int(v):02x}" for v in c)


def gift(kind, colour, shade, ribbon, decoration):
    body, lid = Part("Body"), Part("Lid")
    body.box((-0.42, -0.5, -0.42), (0.42, 0.12, 0.42), colour, 0.025)
    body.box((-0.085, -0.5, -0.43), (0.085, 0.12, 0.43), ribbon, 0.01)
    body.box((-0.43, -0.5, -0.085), (0.43, 0.12, 0.085), ribbon, 0.01)
    # inside, seen when the lid is off: a rim round a dark, deep-looking floor
    body.box((-0.39, 0.10, -0.39), (0.39, 0.124, 0.39), darker(shade, 0.45))
    for lo, hi in (((-0.42, -0.42), (0.42, -0.39)), ((-0.42, 0.39), (0.42, 0.42)),
                   ((-0.42, -0.39), (-0.39, 0.39)), ((0.39, -0.39), (0.42, 0.39))):
        body.box((lo[0], 0.1, lo[1]), (hi[0], 0.15, hi[1]), colour)
    if decoration == "dots":
        for x in (-0.26, 0.26):
            for y in (-0.32, -0.06):
                body.cylinder((x, y, 0.425), 0.055, 0.012, "#ffffff", axis="z", segments=14)
                body.cylinder((0.425, y, x), 0.055, 0.012, "#ffffff", axis="x", segments=14)
    elif decoration == "stripes":
        for y in (-0.38, -0.18, 0.0):
            body.box((-0.425, y - 0.03, -0.425), (0.425, y + 0.03, 0.425), shade)
    elif decoration == "stars":
        for x in (-0.26, 0.26):
            body.prism(star(5, 0.075, 0.032, (x, -0.2)), 0.42, 0.432, "#ffffff")
            body.prism(star(5, 0.075, 0.032, (x, -0.2)), 0.42, 0.432, "#ffffff", R=rot_y(90))
    # Lid: a skirt over the top of the box, its ribbon bands and a bow.
    lid.box((-0.455, 0.06, -0.455), (0.455, 0.22, 0.455), colour, 0.03)
    lid.box((-0.09, 0.055, -0.465), (0.09, 0.228, 0.465), ribbon, 0.012)
    lid.box((-0.465, 0.055, -0.09), (0.465, 0.228, 0.09), ribbon, 0.012)
    lid.box((-0.45, 0.055, -0.45), (0.45, 0.075, 0.45), shade)
    for side in (-1, 1):
        # loops standing up from the knot, leaning out and a little forward
        R = rot_y(side * 18) @ rot_z(side * -38)
        lid.torus((side * 0.1, 0.33, 0.0), 0.12, 0.04, ribbon, R=R, segments=(18, 8))
        tail = rot_y(side * 35) @ rot_z(side * 12)
        lid.box((-0.04, -0.012, -0.02), (0.26, 0.012, 0.08) if side > 0 else (0.26, 0.012, 0.08),
                ribbon, R=rot_y(180 if side < 0 else 0) @ tail, t=(0, 0.235, 0.04))
    lid.sphere((0, 0.255, 0), 0.07, ribbon, scale=(1.1, 0.75, 1.1))
    return {"Body": (body, (0, 0, 0)), "Lid": (lid, (0, 0.06, -0.455))}


# --- treasure chests ---------------------------------------------------------------------------
# Type: wood, wood shade, metal, metal shade, emblem, ray colour, dust colour
CHESTS = [
    ("Generic", "#a0642d", "#7a4a1f", "#9aa3ad", "#6c747d", "", "#fff3b0", "#ffd54a"),
    ("StarChest", "#3a6fd8", "#2a52a8", GOLD, GOLD_DARK, "star", "#fff6c0", "#ffe14d"),
    ("LevelChest", "#c0392b", "#8e2a20", GOLD, GOLD_DARK, "gem", "#ffe0c0", "#ff9a3c"),
    ("DailyGift", "#8e44ad", "#6c3483", GOLD, GOLD_DARK, "heart", "#ffd6f0", "#ff7ac8"),
    ("WeeklyChallenge", "#1f9e73", "#15785a", "#d9dde3", "#9aa3ad", "crown", "#d8fff0", "#6effc8"),
]
EMBLEM_COLOURS = {"star": GOLD_LIGHT, "gem": "#e8353b", "heart": "#ff4f9a", "crown": GOLD}


def heart(size):
    pts = []
    for k in range(24):
        t = 2 * math.pi * k / 24
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x * size / 17, y * size / 17 + size * 0.1))
    return pts


def crown_outline(w, h):
    return [(-w, -h), (w, -h), (w, h * 0.9), (w * 0.5, h * 0.1), (0, h), (-w * 0.5, h * 0.1), (-w, h * 0.9)]


def chest(kind, wood, wood_shade, metal, metal_shade, emblem, *_):
    body, lid = Part("Body"), Part("Lid")
    W, D, TOP = 0.5, 0.31, 0.08
    body.box((-W, -0.46, -D), (W, TOP, D), wood, 0.02)
    for y in (-0.27, -0.09):  # plank grooves
        body.box((-W - 0.004, y - 0.012, -D - 0.004), (W + 0.004, y + 0.012, D + 0.004), wood_shade)
    body.box((-W - 0.015, -0.5, -D - 0.015), (W + 0.015, -0.42, D + 0.015), metal, 0.015)
    for x in (-0.33, 0.33):
        body.box((x - 0.05, -0.5, -D - 0.012), (x + 0.05, TOP, D + 0.012), metal, 0.01)
        for z in (-D - 0.014, D + 0.014):
            for y in (-0.36, -0.02):
                body.sphere((x, y, z), 0.018, metal_shade, segments=(8, 6))
    for sx in (-1, 1):  # corner guards
        body.box((sx * W - 0.03, -0.5, -D - 0.02), (sx * W + 0.03, -0.32, D + 0.02), metal_shade, 0.01)
    # lock plate and keyhole
    body.box((-0.1, -0.16, D), (0.1, TOP - 0.005, D + 0.035), GOLD, 0.012)
    body.cylinder((0, -0.05, D + 0.036), 0.025, 0.01, "#2b1a0e", axis="z", segments=12)
    body.box((-0.012, -0.11, D + 0.03), (0.012, -0.05, D + 0.042), "#2b1a0e")
    # inside: dark floor and a heap of coins, seen once the lid is up
    body.box((-W + 0.04, TOP - 0.01, -D + 0.04), (W - 0.04, TOP + 0.004, D - 0.04), "#3a220f")
    rng = np.random.default_rng(7 + len(kind))
    for k in range(26):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0, 1) ** 0.7
        x, z = math.cos(a) * r * (W - 0.12), math.sin(a) * r * (D - 0.1)
        y = TOP + 0.012 + 0.09 * (1 - r) + rng.uniform(0, 0.01)
        body.cylinder((x, y, z), 0.055, 0.018, GOLD if k % 3 else GOLD_LIGHT, segments=12,
                      R=rot_x(rng.uniform(-25, 25)) @ rot_z(rng.uniform(-25, 25)), t=(0, 0, 0))
    # Lid: a half barrel over the box, with bands and the clasp that meets the lock plate.
    lid.cylinder((0, TOP, 0), D, 2 * W, wood, axis="x", segments=18, arc=(90, 270))
    lid.cylinder((0, TOP, 0), D * 0.93, 2 * W + 0.004, wood_shade, axis="x", segments=18, arc=(90, 270),
                 caps=False)
    for x in (-0.33, 0.33):
        lid.cylinder((x, TOP, 0), D + 0.015, 0.1, metal, axis="x", segments=18, arc=(90, 270))
    for x in (-W, W):
        lid.cylinder((x, TOP, 0), D + 0.01, 0.03, metal_shade, axis="x", segments=18, arc=(90, 270))
    # the rim round the open side, and the dark inside of the lid
    for lo, hi in (((-W - 0.012, -D - 0.012), (W + 0.012, -D + 0.03)), ((-W - 0.012, D - 0.03), (W + 0.012, D + 0.012)),
                   ((-W - 0.012, -D), (-W + 0.03, D)), ((W - 0.03, -D), (W + 0.012, D))):
        lid.box((lo[0], TOP - 0.01, lo[1]), (hi[0], TOP + 0.03, hi[1]), metal, 0.008)
    lid.box((-W + 0.03, TOP - 0.004, -D + 0.03), (W - 0.03, TOP + 0.002, D - 0.03), "#4a2a12")
    lid.box((-0.07, TOP - 0.02, D - 0.01), (0.07, TOP + 0.1, D + 0.04), GOLD, 0.012)
    if emblem:
        # on the front of the barrel, leaning back with its curve
        face = rot_x(-38)
        centre = np.array([0, TOP + D * math.sin(math.radians(52)), D * math.cos(math.radians(52))])
        colour = EMBLEM_COLOURS[emblem]
        if emblem == "star":
            lid.prism(star(5, 0.12, 0.05), 0.0, 0.035, colour, R=face, t=centre)
        elif emblem == "heart":
            lid.prism(heart(0.1), 0.0, 0.035, colour, R=face, t=centre)
        elif emblem == "crown":
            lid.prism(crown_outline(0.11, 0.075), 0.0, 0.035, colour, R=face, t=centre)
            for x in (-0.11, 0.0, 0.11):
                lid.sphere(face @ np.array([x, 0.085 if x == 0 else 0.075, 0.02]) + centre, 0.02, "#e8353b",
                           segments=(8, 6))
        elif emblem == "gem":
            lid.cylinder((0, 0, 0.01), 0.1, 0.025, GOLD, axis="z", segments=20, R=face, t=centre)
            lid.sphere((0, 0, 0.035), 0.065, colour, segments=(6, 4), scale=(1, 1, 0.6), R=face, t=centre)
    return {"Body": (body, (0, 0, 0)), "Lid": (lid, (0, TOP, -D))}


# --- safe vault --------------------------------------------------------------------------------
def vault():
    body, door = Part("Body"), Part("Door")
    steel, steel_dark, steel_light = "#7d8a99", "#566270", "#aab6c4"
    F = 0.3  # the front of the walls
    body.box((-0.45, -0.46, -0.36), (-0.37, 0.46, F), steel, 0.02)
    body.box((0.37, -0.46, -0.36), (0.45, 0.46, F), steel, 0.02)
    body.box((-0.45, 0.38, -0.36), (0.45, 0.46, F), steel, 0.02)
    body.box((-0.45, -0.46, -0.36), (0.45, -0.38, F), steel, 0.02)
    body.box((-0.45, -0.46, -0.36), (0.45, 0.46, -0.3), steel_dark)
    body.box((-0.37, -0.38, -0.3), (0.37, 0.38, -0.28), "#2c333b")
    for x in (-0.36, 0.36):  # feet
        for z in (-0.28, 0.22):
            body.box((x - 0.05, -0.5, z - 0.05), (x + 0.05, -0.46, z + 0.05), "#3a424b", 0.01)
    # a shelf of gold bars and a stack of coins inside
    body.box((-0.37, -0.05, -0.3), (0.37, -0.02, 0.25), steel_dark)
    for i, x in enumerate((-0.24, 0.0, 0.24)):
        body.box((x - 0.1, -0.38, -0.15), (x + 0.1, -0.28, 0.12), GOLD, 0.02)
    body.box((-0.12, -0.28, -0.15), (0.12, -0.18, 0.12), GOLD_LIGHT, 0.02)
    for k in range(6):
        body.cylinder((-0.2, -0.01 + 0.022 * k + 0.011, 0.0), 0.07, 0.02, GOLD if k % 2 else GOLD_LIGHT,
                      segments=14)
        body.cylinder((0.15, -0.01 + 0.022 * k + 0.011, 0.05), 0.07, 0.02, GOLD_LIGHT if k % 2 else GOLD,
                      segments=14)
    body.sphere((0.0, 0.1, 0.0), 0.09, "#4fd1ff", segments=(6, 4), scale=(1, 0.8, 1))
    # Door: a thick plate with a raised panel, a dial with its ring of ticks, a three-spoke wheel,
    # bolts around the panel and two hinges on its left edge.
    door.box((-0.37, -0.38, F - 0.02), (0.37, 0.38, F + 0.06), steel_light, 0.025)
    door.box((-0.3, -0.31, F + 0.05), (0.3, 0.31, F + 0.085), steel, 0.02)
    for x in (-0.26, 0.26):
        for y in (-0.27, 0.27):
            door.sphere((x, y, F + 0.09), 0.022, steel_light, segments=(8, 6))
    door.cylinder((0.0, 0.07, F + 0.1), 0.13, 0.03, steel_dark, axis="z", segments=28)
    door.cylinder((0.0, 0.07, F + 0.12), 0.1, 0.02, "#d9dde3", axis="z", segments=28)
    for k in range(12):
        a = 2 * math.pi * k / 12
        door.box((-0.006, 0.112, -0.006), (0.006, 0.128, 0.006), steel_dark, R=rot_z(math.degrees(a)),
                 t=(0, 0.07, F + 0.125))
    door.cylinder((0.0, 0.07, F + 0.14), 0.035, 0.03, steel_dark, axis="z", segments=14)
    for k in range(3):
        R = rot_z(90 + 120 * k)
        door.box((0.0, -0.012, -0.012), (0.17, 0.012, 0.012), GOLD_DARK, R=R, t=(0.0, -0.17, F + 0.11))
        door.sphere(R @ np.array([0.17, 0, 0]) + np.array([0, -0.17, F + 0.11]), 0.026, GOLD, segments=(8, 6))
    door.cylinder((0.0, -0.17, F + 0.11), 0.04, 0.04, GOLD, axis="z", segments=14)
    for y in (-0.24, 0.24):
        door.cylinder((-0.375, y, F + 0.02), 0.03, 0.12, steel_dark, axis="y", segments=12)
    return {"Body": (body, (0, 0, 0)), "Door": (door, (-0.375, 0, F + 0.02))}


# --- coin pictures of the payout counters ------------------------------------------------------
def coin_pile(tier):
    p = Part("Coins")
    spots = {
        0: [(0, 0, 0, 0)],
        1: [(-0.18, -0.05, 0, 0), (0.16, -0.02, 0, 1), (0, 0.12, 0.05, 0)],
        2: [(x, 0, 0, k) for k, x in enumerate((-0.22, 0.0, 0.22))],
        3: [(x, 0, 0, k) for k, x in enumerate((-0.28, -0.09, 0.1, 0.29))],
        4: "pile",
        5: "bag",
    }[tier]
    if spots == "pile" or spots == "bag":
        rng = np.random.default_rng(3 + tier)
        base = -0.3
        for k in range(34):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(0, 1) ** 0.8
            x, z = math.cos(a) * r * 0.36, math.sin(a) * r * 0.2
            y = base + 0.32 * (1 - r) ** 1.5 + rng.uniform(0, 0.02)
            p.cylinder((x, y, z), 0.11, 0.035, GOLD if k % 3 else GOLD_LIGHT, segments=16,
                       R=rot_x(rng.uniform(-20, 20)) @ rot_z(rng.uniform(-30, 30)))
        if spots == "bag":
            p.sphere((0, 0.12, -0.1), 0.28, "#c8904a", segments=(16, 12), scale=(1, 1.05, 0.8))
            p.cylinder((0, 0.41, -0.1), 0.09, 0.1, "#a8743a", segments=14, radius_end=0.15)
            p.torus((0, 0.37, -0.1), 0.1, 0.025, GOLD_DARK, R=rot_x(90), segments=(16, 6))
            p.cylinder((0, 0.16, 0.14), 0.09, 0.03, GOLD, axis="z", segments=20)
            p.prism(star(5, 0.06, 0.025, (0, 0.16)), 0.15, 0.165, GOLD_DARK)
        return p
    for x, y, z, _ in spots if tier < 2 else []:
        if True:  # single coins standing, facing the viewer
            p.cylinder((x, y, z), 0.3 if tier == 0 else 0.2, 0.06, GOLD, axis="z", segments=28)
            p.cylinder((x, y, z + 0.031), 0.23 if tier == 0 else 0.15, 0.01, GOLD_LIGHT, axis="z", segments=28)
            p.prism(star(5, 0.12 if tier == 0 else 0.08, 0.05 if tier == 0 else 0.033, (x, y)), z + 0.03,
                    z + 0.05, GOLD_DARK)
    if tier in (2, 3):
        n = (3, 5, 4) if tier == 2 else (5, 8, 6, 4)
        xs = (-0.22, 0.0, 0.22) if tier == 2 else (-0.3, -0.1, 0.1, 0.3)
        for x, count in zip(xs, n):
            for k in range(count):
                p.cylinder((x, -0.24 + 0.07 * k, 0.05 * (k % 2) - 0.02), 0.12, 0.06,
                           GOLD if k % 2 else GOLD_LIGHT, segments=20)
    return p


def render_rgba(part, px, yaw, pitch, zoom=1.0):
    pos, nrm, col, idx = part.arrays()
    pos = pos * zoom
    big = px * 2
    black = np.asarray(preview.render(pos, nrm, col, idx, px=big, yaw=yaw, pitch=pitch, background=(0, 0, 0)))
    white = np.asarray(preview.render(pos, nrm, col, idx, px=big, yaw=yaw, pitch=pitch,
                                      background=(255, 255, 255)))
    alpha = np.where(np.all(black == white, axis=2), 255, 0).astype(np.uint8)
    rgba = np.dstack([black, alpha])
    return Image.fromarray(rgba, "RGBA").resize((px, px), Image.LANCZOS)


# --- pictures of the opening's light: a soft glow, a sparkle and a burst of rays (white, tinted
# by the game in the container's colours)
def effects():
    n = 128
    yy, xx = np.mgrid[0:n, 0:n] + 0.5
    dx, dy = (xx - n / 2) / (n / 2), (yy - n / 2) / (n / 2)
    r = np.hypot(dx, dy)
    glow = np.clip(1 - r, 0, 1) ** 2
    a = np.abs(dx) * np.abs(dy)
    sparkle = np.clip(1 - (np.abs(dx) ** 0.5 + np.abs(dy) ** 0.5) / 1.0, 0, 1) ** 1.5 + 0.6 * glow ** 3
    del a
    big = 512
    yy, xx = np.mgrid[0:big, 0:big] + 0.5
    dx, dy = (xx - big / 2) / (big / 2), (yy - big / 2) / (big / 2)
    r = np.hypot(dx, dy)
    ang = np.arctan2(dy, dx)
    rays = (0.5 + 0.5 * np.cos(ang * 12)) ** 3 * np.clip(1 - r, 0, 1) ** 1.2 * np.clip(r * 4, 0, 1)
    rays = np.clip(rays + 0.35 * np.clip(1 - r * 1.6, 0, 1) ** 2, 0, 1)

    def white(alpha):
        alpha = (np.clip(alpha, 0, 1) * 255).astype(np.uint8)
        return Image.fromarray(np.dstack([np.full_like(alpha, 255)] * 3 + [alpha]), "RGBA")

    return {"glow": white(glow), "sparkle": white(sparkle), "rays": white(rays)}


# --- the whole set -----------------------------------------------------------------------------
def containers():
    """[(container, type, {part: (Part, pivot)}, extra)] in the game's enumeration order."""
    out = []
    for kind, colour, shade, ribbon, decoration in GIFTS:
        out.append(("GiftBox", kind, gift(kind, colour, shade, ribbon, decoration),
                    {"rays": ribbon, "dust": colour}))
    for row in CHESTS:
        out.append(("TreasureChest", row[0], chest(*row), {"rays": row[6], "dust": row[7]}))
    out.append(("SafeVault", "Default", vault(), {"rays": "#fff3b0", "dust": GOLD}))
    return out


SOURCES = {"GiftBox": (0, 0.35, 0), "TreasureChest": (0, 0.2, 0.05), "SafeVault": (0, 0.2, 0.35)}


def main(argv):
    meshes = os.path.join(OUT, "meshes")
    icons = os.path.join(OUT, "icons")
    os.makedirs(meshes, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    doc = {"containers": {}}
    built = containers()
    for container, kind, parts, colours in built:
        entry = {"parts": [], "rewardSource": list(SOURCES[container]), "rayColor": colours["rays"],
                 "dustColor": colours["dust"]}
        for name, (part, pivot) in parts.items():
            mesh_name = f"{container}_{kind}_{name}"
            part.write(os.path.join(meshes, mesh_name + ".glb"), pivot)
            entry["parts"].append({"name": name, "mesh": f"rewards/meshes/{mesh_name}",
                                   "pivot": [round(float(v), 4) for v in pivot], "triangles": part.triangles()})
        doc["containers"].setdefault(container, {})[kind] = entry
    doc["coinTiers"] = []
    for tier in range(6):
        img = render_rgba(coin_pile(tier), 256, 0.35, 0.3, zoom=(1.05, 1.05, 1.5, 1.35, 1.3, 1.15)[tier])
        name = f"coins_{tier}"
        img.save(os.path.join(icons, name + ".png"))
        doc["coinTiers"].append(f"rewards/icons/{name}")
    for name, img in effects().items():
        img.save(os.path.join(icons, name + ".png"))
        doc[name] = f"rewards/icons/{name}"
    # The weekly challenge's grand prize as a picture (its badge, cell and popups): the week's
    # chest, closed, turned as the overlay shows it.
    weekly = next(parts for container, kind, parts, _ in built
                  if container == "TreasureChest" and kind == "WeeklyChallenge")
    render_rgba(assembled(weekly), 256, 0.45, 0.35, zoom=0.95).save(os.path.join(icons, "grand_prize.png"))
    doc["grandPrize"] = "rewards/icons/grand_prize"
    with open(os.path.join(OUT, "rewards.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    if "--sheet" in argv:
        sheet(built)


def assembled(parts, opened=False, container="TreasureChest"):
    """The parts of a container as one model, the opening part turned open when `opened`."""
    whole = Part("all")
    for name, (part, pivot) in parts.items():
        pos, nrm, col, idx = part.arrays()
        if opened and name != "Body":
            R = rot_y(-105) if name == "Door" else rot_x(-105 if container == "TreasureChest" else -70)
            pv = np.asarray(pivot)
            pos = (pos - pv) @ R.T + pv + (np.array([0, 0.25, -0.1]) if container == "GiftBox" else 0)
            nrm = nrm @ R.T
        whole.pos.append(pos)
        whole.nrm.append(nrm)
        whole.col.append(col.astype(np.uint8))
        whole.idx.append(idx + whole.count)
        whole.count += len(pos)
    return whole


def sheet(built):
    cell = 220
    cols = 4
    rows = (len(built) + 1) // 2
    img = Image.new("RGB", (cols * cell, rows * (cell + 20)), (40, 44, 60))
    draw = ImageDraw.Draw(img)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13)
    for k, (container, kind, parts, _) in enumerate(built):
        for opened in (0, 1):
            view = render_rgba(assembled(parts, opened, container), cell - 10, 0.45, 0.35, zoom=0.85)
            x, y = ((k % 2) * 2 + opened) * cell, (k // 2) * (cell + 20)
            img.paste(view, (x + 5, y + 5), view)
            draw.text((x + 8, y + cell), f"{container} {kind}{' open' if opened else ''}", fill=(230, 230, 230),
                      font=font)
    out = os.path.join(HERE, "out")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "rewards-sheet.png")
    img.save(path)
    print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
