#!/usr/bin/env python3
"""The content check must catch broken content: runs it on a damaged copy of assets/."""
import json
import os
import shutil
import subprocess
import sys
import struct
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def write_png(path, size, rgba):
    """A flat square PNG of one colour."""
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
    rows = b"".join(b"\0" + bytes(rgba) * size for _ in range(size))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def with_triangles_repeated(path):
    """Rewrites a GLB with its index list ten times over: a valid file over the triangle budget."""
    with open(path, "rb") as f:
        data = f.read()
    jlen = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jlen])
    blen = struct.unpack_from("<I", data, 20 + jlen)[0]
    binary = data[28 + jlen:28 + jlen + blen]
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["indices"]]
    view = doc["bufferViews"][acc["bufferView"]]
    size = {5123: 2, 5125: 4}[acc["componentType"]] * acc["count"]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    indices = binary[start:start + size] * 10
    indices += b"\0" * ((4 - len(indices) % 4) % 4)
    doc["bufferViews"].append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(indices)})
    acc.update(bufferView=len(doc["bufferViews"]) - 1, byteOffset=0, count=acc["count"] * 10)
    binary += indices
    doc["buffers"][0]["byteLength"] = len(binary)
    js = json.dumps(doc).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    total = 12 + 8 + len(js) + 8 + len(binary)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(js), 0x4E4F534A) + js
                + struct.pack("<II", len(binary), 0x004E4942) + binary)


def run(assets):
    env = dict(os.environ, TUMBLE_CONTENT_ASSETS=assets)
    p = subprocess.run([sys.executable, os.path.join(HERE, "check")], env=env, capture_output=True, text=True)
    return p.returncode, p.stdout


def main():
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        code, out = run(assets)
        if code != 0:
            print(out)
            return "the check fails on the real assets"
        meshes = os.path.join(assets, "items", "meshes")
        with open(os.path.join(meshes, "Apple.glb"), "r+b") as f:
            f.truncate(100)
        shutil.copyfile(os.path.join(meshes, "Banana.glb"), os.path.join(meshes, "Carrot.glb"))
        with_triangles_repeated(os.path.join(meshes, "Cat.glb"))
        os.remove(os.path.join(assets, "items", "icons", "Dog.png"))
        cat = os.path.join(assets, "items", "catalogue.json")
        with open(cat, encoding="utf-8") as f:
            doc = json.load(f)
        doc["items"][1], doc["items"][2] = doc["items"][2], doc["items"][1]
        doc["items"][3]["properties"].append("Sparkly")
        doc["items"][4]["collider"] = {"kind": "hull", "points": [[0, 0, 0]] * 17}
        del doc["items"][-1]
        with open(cat, "w", encoding="utf-8") as f:
            json.dump(doc, f)
        os.remove(os.path.join(assets, "sounds", "sfx_tornado.ogg"))
        ui = os.path.join(assets, "ui", "icons")
        os.remove(os.path.join(ui, "coin.png"))
        shutil.copyfile(os.path.join(assets, "items", "icons", "Star.png"), os.path.join(ui, "star.png"))
        write_png(os.path.join(ui, "lock.png"), 256, (255, 255, 255, 0))
        write_png(os.path.join(ui, "life.png"), 256, (255, 255, 255, 255))
        with open(os.path.join(ui, "icons.json"), encoding="utf-8") as f:
            listing = json.load(f)
        listing["icons"] = [e for e in listing["icons"] if e["id"] != "check"]
        with open(os.path.join(ui, "icons.json"), "w", encoding="utf-8") as f:
            json.dump(listing, f)
        rewards = os.path.join(assets, "rewards")
        with open(os.path.join(rewards, "meshes", "TreasureChest_StarChest_Lid.glb"), "r+b") as f:
            f.truncate(60)
        os.remove(os.path.join(rewards, "icons", "coins_3.png"))
        with open(os.path.join(rewards, "rewards.json"), encoding="utf-8") as f:
            art = json.load(f)
        del art["containers"]["GiftBox"]["Tier5"]
        with open(os.path.join(rewards, "rewards.json"), "w", encoding="utf-8") as f:
            json.dump(art, f)
        code, out = run(assets)
        expected = ["rewards TreasureChest StarChest: Lid", "rewards: picture rewards/icons/coins_3",
                    "rewards GiftBox Tier5: missing", "has 320 entries", "(Airplane): expected Ant", "unknown property Sparkly", "(Apple): mesh",
                    "same model as Banana", "(Dog): icon", "(Cat): mesh has", "4 to 16 points", "sfx_tornado is listed but has no clip",
                    "ui icon coin:", "ui icon star: 128x128", "ui icon lock: 0% of it is opaque",
                    "ui icon life: its corners", "ui icon check is used by the game but not listed"]
        missing = [e for e in expected if e not in out]
        if code == 0 or missing:
            print(out)
            return f"the check missed: {missing}"
    print("test_check: the check catches broken content")
    return 0


if __name__ == "__main__":
    sys.exit(main())
