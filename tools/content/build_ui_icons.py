#!/usr/bin/python3
"""Builds the pictures of the interface (assets/ui/icons/<id>.png, 256x256 RGBA) and their list
(assets/ui/icons/icons.json): the jokers and boosters on their buttons and in the shop, the coin of
prices and balances, the star, the life, the lock, the crown tiers and the corner marks.

  build_ui_icons.py [ID ...]   only the named icons (default: all)

Each line of ICONS is "<id>: <recipe>", a recipe being parts joined by " + ", painted in order:
  name [~Colour[+Colour...]]    a drawing of the emoji set, recoloured as in art.py
  @name [~Colour]               one of our own drawings (drawings.py)
  badge:<kind>                  a round badge in the lower right corner: "plus" (a white plus on
                                blue, apart from the green plus of the purchase mark) or
                                "1".."3" (that digit on a dark disc)
A "|rim" at the end puts a white rim around the whole silhouette, so that the picture reads on any
button colour.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "ui", "icons")
sys.path.insert(0, HERE)

import build_items  # noqa: E402
import drawings  # noqa: E402
from lib import recolour, shapes as S  # noqa: E402

SIZE = 256
# One line per icon; the ids are the names the game asks for.
ICONS = """
joker_A: magnet |rim
joker_B: boxing-glove |rim
joker_C: tornado |rim
joker_D: snowflake |rim
booster_A: bullseye |rim
booster_B: stopwatch + badge:plus |rim
coin: @special_coin
star: star
life: red-heart
lock: locked
crown_1: crown ~Bronze + badge:1
crown_2: crown ~Silver + badge:2
crown_3: crown ~Gold + badge:3
check: check-mark ~White
plus: plus ~White
infinite: infinity ~White
close: multiply ~White
home: house |rim
trophy: trophy |rim
team: busts-in-silhouette |rim
gear: gear |rim
gift: wrapped-gift |rim
chest: package |rim
star_chest: glowing-star |rim
coin_bag: money-bag |rim
medal_1: 1st-place-medal
medal_2: 2nd-place-medal
medal_3: 3rd-place-medal
weekly: spiral-calendar |rim
free_life: heart-with-ribbon |rim
music: musical-notes |rim
sound: speaker-high-volume |rim
haptics: vibration-mode |rim
bell: bell |rim
pencil: pencil |rim
globe: globe-with-meridians |rim
document: page-facing-up |rim
shield: shield |rim
mail: envelope |rim
bug: bug |rim
thumbs_up: thumbs-up |rim
thumbs_down: thumbs-down |rim
avatar: bust-in-silhouette |rim
heart_eyes: smiling-face-with-heart-eyes
reset: counterclockwise-arrows-button |rim
warning: warning |rim
offline: electric-plug |rim
search: magnifying-glass-tilted-left |rim
chat: speech-balloon |rim
arrow_up: @chevron_up
arrow_down: @chevron_down
hand: backhand-index-pointing-up |rim
"""

# Metal tones of the crown tiers (hue, lightness, saturation), on top of the recolouring targets.
recolour.TARGETS.setdefault("Bronze", (0.07, 0.45, 0.62))
recolour.TARGETS.setdefault("Silver", (0.60, 0.74, 0.10))
recolour.TARGETS.setdefault("Gold", (0.125, 0.55, 0.98))


def table():
    """[(id, [parts], rim)] in file order."""
    out = []
    for line in ICONS.strip().splitlines():
        name, _, recipe = line.partition(":")
        rim = recipe.strip().endswith("|rim")
        recipe = recipe.replace("|rim", "")
        out.append((name.strip(), [p.strip() for p in recipe.split(" + ")], rim))
    return out


def badge(kind):
    """A corner badge in drawing units (the drawing spans 0..32)."""
    cx, cy, r = 25.0, 25.0, 6.6
    if kind == "plus":
        return (drawings._c(cx, cy, r + 0.9, "#ffffff") + drawings._c(cx, cy, r, "#1c8cf0")
                + drawings._r(cx - 3.9, cy - 1.1, 7.8, 2.2, "#ffffff", 1.1)
                + drawings._r(cx - 1.1, cy - 3.9, 2.2, 7.8, "#ffffff", 1.1))
    if kind in ("1", "2", "3"):
        digit = drawings.glyph_path(kind, (cx - 3.6, cy - 4.2, 7.2, 8.4))
        return (drawings._c(cx, cy, r + 0.9, "#ffffff") + drawings._c(cx, cy, r, "#3b2f66")
                + f'<path fill="#ffffff" d="{digit}"/>')
    raise ValueError(f"unknown badge {kind!r}")


def part_shapes(part):
    words = part.split()
    colours = []
    if len(words) > 1 and words[-1].startswith("~"):
        colours = words.pop()[1:].split("+")
    source = " ".join(words)
    if source.startswith("badge:"):
        body = badge(source[len("badge:"):])
    elif source.startswith("@"):
        body = drawings.CUSTOM[source[1:]]()
    else:
        body = build_items.emoji(source)
    shapes = S.parse(build_items.document(body), tolerance=0.02)
    if not shapes:
        raise RuntimeError(f"{part}: no shapes")
    if colours:
        recolour.recolour(shapes, colours)
    return shapes


def with_rim(image, width):
    """The picture on a white copy of its silhouette grown by `width` pixels."""
    from PIL import Image, ImageFilter
    alpha = image.getchannel("A")
    grown = alpha.filter(ImageFilter.MaxFilter(2 * width + 1)).filter(ImageFilter.GaussianBlur(1.0))
    base = Image.new("RGBA", image.size, (255, 255, 255, 0))
    base.putalpha(grown)
    base.alpha_composite(image)
    return base


def render(shapes, margin):
    """The shapes centred in a SIZE x SIZE square, the larger side of their bounds filling 1/margin of it."""
    import io
    import cairosvg
    import numpy as np
    from PIL import Image
    points = np.vstack([r for s in shapes for r in s.rings])
    lo, hi = points.min(axis=0), points.max(axis=0)
    cx, cy = (lo + hi) / 2
    half = float(max(hi - lo)) * margin / 2
    svg = S.to_svg(shapes)
    svg = re.sub(r'viewBox="[^"]*"', f'viewBox="{cx - half:.4f} {cy - half:.4f} {2 * half:.4f} {2 * half:.4f}"',
                 svg, count=1)
    png = cairosvg.svg2png(bytestring=svg.encode(), output_width=SIZE, output_height=SIZE)
    return Image.open(io.BytesIO(png)).convert("RGBA")


def build_one(name, parts, rim):
    shapes = [s for p in parts for s in part_shapes(p)]
    # The rim needs room inside the square.
    image = render(shapes, 1.14 if rim else 1.04)
    if rim:
        image = with_rim(image, 7)
    image.save(os.path.join(OUT_DIR, name + ".png"), optimize=True)
    return {"id": name, "file": f"ui/icons/{name}.png", "source": " + ".join(parts)}


def main(argv):
    os.makedirs(OUT_DIR, exist_ok=True)
    rows = table()
    known = {n for n, _, _ in rows}
    unknown = [a for a in argv if a not in known]
    if unknown:
        print(f"ui icons: unknown ids {unknown}", file=sys.stderr)
        return 1
    listing = [build_one(n, p, r) if not argv or n in argv else
               {"id": n, "file": f"ui/icons/{n}.png", "source": " + ".join(p)} for n, p, r in rows]
    with open(os.path.join(OUT_DIR, "icons.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps({"size": SIZE, "icons": listing}, indent=2) + "\n")
    print(f"ui icons: {len(argv) if argv else len(rows)} built into assets/ui/icons/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
