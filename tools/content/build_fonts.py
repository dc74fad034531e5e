#!/usr/bin/python3
"""Fonts for the interface: Comfortaa (Latin, Cyrillic, Greek) as shipped by Debian, and Noto Sans CJK
cut down to the characters the game shows (cjk_words.txt and the string files under assets/Localizations/)."""
import glob
import gzip
import json
import os
import shutil
import sys

from fontTools import subset

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FONTS = os.path.join(ROOT, "assets", "fonts")
COMFORTAA = "/usr/share/fonts/truetype/comfortaa"
NOTO = "/usr/share/fonts/opentype/noto"


def strings_text():
    text = []
    with open(os.path.join(HERE, "cjk_words.txt"), encoding="utf-8") as f:
        text += [line for line in f if not line.startswith("#")]
    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "Localizations", "*.json"))):
        with open(path, encoding="utf-8") as f:
            def walk(v):
                if isinstance(v, str):
                    text.append(v)
                elif isinstance(v, dict):
                    for x in v.values():
                        walk(x)
                elif isinstance(v, list):
                    for x in v:
                        walk(x)
            walk(json.load(f))
    chars = set("".join(text)) | {chr(c) for c in range(0x20, 0x7F)}
    return "".join(sorted(c for c in chars if not c.isspace() or c == " "))


def main(argv):
    os.makedirs(FONTS, exist_ok=True)
    for weight in ("Regular", "Bold"):
        shutil.copyfile(os.path.join(COMFORTAA, f"Comfortaa-{weight}.ttf"), os.path.join(FONTS, f"Comfortaa-{weight}.ttf"))
    with gzip.open("/usr/share/doc/fonts-comfortaa/OFL.txt.gz", "rt", encoding="utf-8") as f:
        ofl = f.read()
    with open(os.path.join(FONTS, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write(ofl)
    chars = strings_text()
    for weight, out in (("Regular", "NotoSansCJK-Subset.otf"), ("Bold", "NotoSansCJK-Bold-Subset.otf")):
        opts = subset.Options()
        opts.font_number = 2  # Noto Sans CJK SC in Debian's collection
        opts.layout_features = ["*"]
        opts.hinting = False
        opts.name_IDs = ["*"]
        opts.notdef_outline = True
        font = subset.load_font(os.path.join(NOTO, f"NotoSansCJK-{weight}.ttc"), opts)
        sub = subset.Subsetter(opts)
        sub.populate(text=chars)
        sub.subset(font)
        subset.save_font(font, os.path.join(FONTS, out), opts)
    with open(os.path.join(FONTS, "cjk-characters.txt"), "w", encoding="utf-8") as f:
        f.write(chars + "\n")
    print(f"fonts: Comfortaa, Noto Sans CJK cut to {len(chars)} characters")


if __name__ == "__main__":
    main(sys.argv[1:])
