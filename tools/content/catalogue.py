#!/usr/bin/env python3
"""Writes assets/items/catalogue.json from the table in items.py.

When the mesh builder has run, each entry also names its mesh, its icon and its collider
(taken from tools/content/out/colliders.json, or kept from the existing catalogue); otherwise
"prop" and "icon" stay null.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
CATALOGUE = os.path.join(ASSETS, "items", "catalogue.json")
sys.path.insert(0, HERE)

import items  # noqa: E402


def entry_line(entry):
    return json.dumps(entry, separators=(", ", ": "))


def write(entries, path=CATALOGUE):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    body = ",\n".join("    " + entry_line(e) for e in entries)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write('{\n  "items": [\n' + body + "\n  ]\n}\n")
    os.replace(path + ".tmp", path)


def build(colliders=None):
    colliders = colliders or {}
    entries = []
    for name, value, props in items.items():
        mesh = f"items/meshes/{name}.glb"
        icon = f"items/icons/{name}.png"
        has_mesh = os.path.exists(os.path.join(ASSETS, mesh))
        has_icon = os.path.exists(os.path.join(ASSETS, icon))
        entry = {"type": name, "value": value, "properties": props,
                 "prop": mesh if has_mesh else None, "icon": icon if has_icon else None}
        if name in colliders:
            entry["collider"] = colliders[name]
        entries.append(entry)
    return entries


def main():
    colliders = {}
    side = os.path.join(HERE, "out", "colliders.json")
    if os.path.exists(side):
        with open(side, encoding="utf-8") as f:
            colliders = json.load(f)
    elif os.path.exists(CATALOGUE):
        with open(CATALOGUE, encoding="utf-8") as f:
            colliders = {e["type"]: e["collider"] for e in json.load(f)["items"] if "collider" in e}
    write(build(colliders))
    print(f"catalogue: {CATALOGUE}")


if __name__ == "__main__":
    main()
