#!/usr/bin/python3
"""Fonts for the interface: Comfortaa (Latin with its accents, Cyrillic, Greek) as shipped by Debian,
and the Japanese, Korean and Simplified Chinese faces of Noto Sans CJK cut down to the characters the
game shows, with the fallback chains that tell the game which face draws what (Fallbacks.json).

Each CJK face holds the characters of its own language's string file and of its section of
cjk_words.txt, the "All" sections (the language list's names, punctuation), and whatever any other
string file uses that Comfortaa lacks. The same Han character is drawn differently in Japan, Korea
and China, so each language's chain asks its own face first."""
import glob
import gzip
import json
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FONTS = os.path.join(ROOT, "assets", "fonts")
STRINGS = os.path.join(ROOT, "assets", "Localizations")
COMFORTAA = "/usr/share/fonts/truetype/comfortaa"
NOTO = "/usr/share/fonts/opentype/noto"
WEIGHTS = ("Regular", "Bold")
# (file tag, face number in Debian's NotoSansCJK-*.ttc, the language of the string file it serves)
FACES = (("jp", 0, "Japanese"), ("kr", 1, "Korean"), ("sc", 2, "Chinese"))
# Languages without a face of their own ask in this order.
DEFAULT_ORDER = ("sc", "jp", "kr")
ASCII = {chr(c) for c in range(0x20, 0x7F)}


def face_name(tag, weight):
    return f"NotoSansCJK{tag}-{weight}-Subset"


def string_values(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    return [e["value"] for e in doc.get("strings", []) if isinstance(e, dict) and isinstance(e.get("value"), str)]


def word_sections():
    """section name ("Japanese", "All") -> its characters"""
    sections = {}
    current = None
    with open(os.path.join(HERE, "cjk_words.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                title = line[1:].strip()
                current = "All" if title.startswith("All") else title if title in {f[2] for f in FACES} else None
                continue
            if current:
                sections.setdefault(current, set()).update(line.strip())
    return sections


def characters_per_face(primary_cmap):
    sections = word_sections()
    texts = {}
    for path in sorted(glob.glob(os.path.join(STRINGS, "*.json"))):
        texts[os.path.splitext(os.path.basename(path))[0]] = set("".join(string_values(path)))
    own_languages = {language for _, _, language in FACES}
    # What the other languages show and Comfortaa cannot draw goes to every face.
    strays = set()
    for language, chars in texts.items():
        if language not in own_languages:
            strays |= {c for c in chars if ord(c) not in primary_cmap and not c.isspace()}
    out = {}
    for tag, _, language in FACES:
        chars = texts.get(language, set()) | sections.get(language, set()) | sections.get("All", set()) | strays
        out[tag] = "".join(sorted((chars | ASCII) - {c for c in chars if c.isspace() and c != " "}))
    return out


def main(argv):
    os.makedirs(FONTS, exist_ok=True)
    for weight in WEIGHTS:
        shutil.copyfile(os.path.join(COMFORTAA, f"Comfortaa-{weight}.ttf"), os.path.join(FONTS, f"Comfortaa-{weight}.ttf"))
    with gzip.open("/usr/share/doc/fonts-comfortaa/OFL.txt.gz", "rt", encoding="utf-8") as f:
        ofl = f.read()
    with open(os.path.join(FONTS, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write(ofl)
    for old in glob.glob(os.path.join(FONTS, "NotoSansCJK*-Subset.otf")):
        os.remove(old)

    primary_cmap = TTFont(os.path.join(FONTS, "Comfortaa-Bold.ttf"))["cmap"].getBestCmap()
    chars = characters_per_face(primary_cmap)
    for weight in WEIGHTS:
        for tag, number, _ in FACES:
            opts = subset.Options()
            opts.font_number = number
            opts.layout_features = ["*"]
            opts.hinting = False
            opts.name_IDs = ["*"]
            opts.notdef_outline = True
            font = subset.load_font(os.path.join(NOTO, f"NotoSansCJK-{weight}.ttc"), opts)
            sub = subset.Subsetter(opts)
            sub.populate(text=chars[tag])
            sub.subset(font)
            subset.save_font(font, os.path.join(FONTS, face_name(tag, weight) + ".otf"), opts)

    chains = {}
    for weight in WEIGHTS:
        by_language = {"*": [face_name(t, weight) for t in DEFAULT_ORDER]}
        for tag, _, language in FACES:
            by_language[language] = [face_name(tag, weight)] + [face_name(t, weight) for t in DEFAULT_ORDER if t != tag]
        chains[f"Comfortaa-{weight}"] = by_language
    with open(os.path.join(FONTS, "Fallbacks.json"), "w", encoding="utf-8") as f:
        json.dump(chains, f, indent=2)
        f.write("\n")
    with open(os.path.join(FONTS, "cjk-characters.txt"), "w", encoding="utf-8") as f:
        for tag, _, language in FACES:
            f.write(f"{face_name(tag, '*')} ({language}): {chars[tag]}\n")
    sizes = ", ".join(f"{t} {len(chars[t])}" for t, _, _ in FACES)
    print(f"fonts: Comfortaa, Noto Sans CJK cut to ({sizes}) characters")


if __name__ == "__main__":
    main(sys.argv[1:])
