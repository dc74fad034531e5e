"""Minimal glTF 2.0 binary writer and reader for indexed, vertex-coloured triangle meshes."""
import json
import struct

import numpy as np

FLOAT, USHORT, UINT, UBYTE = 5126, 5123, 5125, 5121
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


def _pad(b, fill=b"\0"):
    return b + fill * ((4 - len(b) % 4) % 4)


def write(path, positions, normals, colours, indices, name="item"):
    """positions, normals: (n, 3) float; colours: (n, 4) uint8 (linear RGBA); indices: (m,) int."""
    positions = np.asarray(positions, np.float32)
    normals = np.asarray(normals, np.float32)
    colours = np.asarray(colours, np.uint8)
    n = len(positions)
    itype, idt = (USHORT, np.uint16) if n < 65536 else (UINT, np.uint32)
    index_bytes = _pad(np.asarray(indices, idt).tobytes())
    chunks = [positions.tobytes(), normals.tobytes(), colours.tobytes(), index_bytes]
    views, offset = [], 0
    for i, c in enumerate(chunks):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(c),
                      "target": ELEMENT_ARRAY_BUFFER if i == 3 else ARRAY_BUFFER})
        offset += len(_pad(c))
    binary = b"".join(_pad(c) for c in chunks)
    doc = {
        "asset": {"version": "2.0", "generator": "tumble content tools"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}, "indices": 3, "mode": 4}]}],
        "buffers": [{"byteLength": len(binary)}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": FLOAT, "count": n, "type": "VEC3",
             "min": [float(v) for v in positions.min(axis=0)], "max": [float(v) for v in positions.max(axis=0)]},
            {"bufferView": 1, "componentType": FLOAT, "count": n, "type": "VEC3"},
            {"bufferView": 2, "componentType": UBYTE, "normalized": True, "count": n, "type": "VEC4"},
            {"bufferView": 3, "componentType": itype, "count": int(len(indices)), "type": "SCALAR"},
        ],
    }
    js = _pad(json.dumps(doc, separators=(",", ":")).encode(), b" ")
    total = 12 + 8 + len(js) + 8 + len(binary)
    data = (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(js), 0x4E4F534A) + js
            + struct.pack("<II", len(binary), 0x004E4942) + binary)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


class GlbError(Exception):
    pass


COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
SIZES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}


def read(data):
    """Parses a GLB: (json document, binary chunk). Raises GlbError on a malformed file."""
    if len(data) < 20:
        raise GlbError("shorter than a GLB header")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2:
        raise GlbError("not a glTF 2.0 binary")
    if length != len(data):
        raise GlbError(f"header length {length} but file has {len(data)} bytes")
    jlen, jtype = struct.unpack_from("<II", data, 12)
    if jtype != 0x4E4F534A or 20 + jlen > len(data):
        raise GlbError("first chunk is not JSON")
    try:
        doc = json.loads(data[20:20 + jlen].decode("utf-8"))
    except ValueError as e:
        raise GlbError(f"bad JSON chunk: {e}")
    off = 20 + jlen
    binary = b""
    if off < len(data):
        blen, btype = struct.unpack_from("<II", data, off)
        if btype != 0x004E4942 or off + 8 + blen > len(data):
            raise GlbError("second chunk is not BIN")
        binary = data[off + 8:off + 8 + blen]
    return doc, binary


def accessor(doc, binary, index):
    """The data of one accessor as a numpy array (normalized integers stay integers)."""
    a = doc["accessors"][index]
    v = doc["bufferViews"][a["bufferView"]]
    comps = COMPONENTS[a["type"]]
    size = SIZES[a["componentType"]]
    start = v.get("byteOffset", 0) + a.get("byteOffset", 0)
    end = start + a["count"] * comps * size
    if end > v.get("byteOffset", 0) + v["byteLength"] or end > len(binary):
        raise GlbError(f"accessor {index} runs past its buffer")
    dt = {5120: np.int8, 5121: np.uint8, 5122: np.int16, 5123: np.uint16, 5125: np.uint32,
          5126: np.float32}[a["componentType"]]
    arr = np.frombuffer(binary[start:end], dt)
    return arr.reshape(-1, comps) if comps > 1 else arr
