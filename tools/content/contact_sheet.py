#!/usr/bin/python3
"""Contact sheets of every item (icon and a turned 3D view, with its name) in tools/content/out/.

  contact_sheet.py [--per-sheet N] [--no-3d] [--only TYPE,TYPE]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import items  # noqa: E402
from lib import glb, preview  # noqa: E402

CELL_W, CELL_H, IMG = 220, 128, 100


def mesh_view(path):
    with open(path, "rb") as f:
        doc, binary = glb.read(f.read())
    prim = doc["meshes"][0]["primitives"][0]
    a = prim["attributes"]
    pos = glb.accessor(doc, binary, a["POSITION"]).astype(float)
    nrm = glb.accessor(doc, binary, a["NORMAL"]).astype(float)
    col = glb.accessor(doc, binary, a["COLOR_0"]).astype(float)
    idx = glb.accessor(doc, binary, prim["indices"]).astype(int)
    return preview.render(pos, nrm, col, idx, px=IMG, yaw=0.6, pitch=0.45)


def main(argv):
    per = int(argv[argv.index("--per-sheet") + 1]) if "--per-sheet" in argv else 60
    three_d = "--no-3d" not in argv
    out = os.path.join(HERE, "out")
    os.makedirs(out, exist_ok=True)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)
    table = items.items()
    if "--only" in argv:
        only = set(argv[argv.index("--only") + 1].split(","))
        table = [t for t in table if t[0] in only]
    cols = 6
    sheets = []
    for start in range(0, len(table), per):
        chunk = table[start:start + per]
        rows = (len(chunk) + cols - 1) // cols
        sheet = Image.new("RGB", (cols * CELL_W, rows * CELL_H), (245, 245, 248))
        draw = ImageDraw.Draw(sheet)
        for k, (name, value, _) in enumerate(chunk):
            x, y = (k % cols) * CELL_W, (k // cols) * CELL_H
            icon = os.path.join(ROOT, "assets", "items", "icons", name + ".png")
            mesh = os.path.join(ROOT, "assets", "items", "meshes", name + ".glb")
            if os.path.exists(icon):
                im = Image.open(icon).convert("RGBA").resize((IMG, IMG))
                sheet.paste(im, (x + 4, y + 4), im)
            if three_d and os.path.exists(mesh):
                sheet.paste(mesh_view(mesh), (x + IMG + 12, y + 4))
            draw.text((x + 4, y + IMG + 8), f"{value} {name}", fill=(20, 20, 20), font=font)
        path = os.path.join(out, f"contact-sheet-{len(sheets) + 1}.png")
        sheet.save(path)
        sheets.append(path)
    print("\n".join(sheets))


if __name__ == "__main__":
    main(sys.argv[1:])
