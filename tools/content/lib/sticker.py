"""Chunky sticker models: a slab cut from the drawing's silhouette, every shape extruded a little on it.

Model space: about 1 unit across, centred at the origin, y up, the drawing facing +Z; the same
drawing, stacked the other way, covers the back so a face-down item still reads.
"""
import io
import math

import cairosvg
import mapbox_earcut as earcut
import numpy as np
from PIL import Image, ImageFilter

from . import glb
from .shapes import Shape, polygons, ring_area, to_svg

SLAB_HALF = 0.075        # half thickness of the slab, model units
LAYER_STEP = 0.014       # extra height of each shape over the one painted before it
LAYER_SPAN = 0.07        # the whole stack of shapes never rises more than this above the slab
RIM = 0.55               # slab margin around the silhouette, drawing units
RASTER = 256             # silhouette raster size


def srgb_to_linear(c):
    c = np.asarray(c, float)
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def simplify(ring, tol):
    """Douglas-Peucker on a closed ring."""
    n = len(ring)
    if n <= 4 or tol <= 0:
        return ring
    # split at the point farthest from the first one
    far = int(np.argmax(np.sum((ring - ring[0]) ** 2, axis=1)))
    def dp(pts):
        if len(pts) <= 2:
            return [0, len(pts) - 1]
        a, b = pts[0], pts[-1]
        ab = b - a
        L = math.hypot(*ab)
        if L < 1e-12:
            d = np.hypot(*(pts - a).T)
        else:
            d = np.abs(ab[0] * (pts[:, 1] - a[1]) - ab[1] * (pts[:, 0] - a[0])) / L
        i = int(np.argmax(d))
        if d[i] <= tol:
            return [0, len(pts) - 1]
        left = dp(pts[:i + 1])
        right = dp(pts[i:])
        return left[:-1] + [j + i for j in right]
    first = ring[:far + 1]
    second = np.vstack([ring[far:], ring[:1]])
    keep = [ring[i] for i in dp(first)[:-1]] + [second[i] for i in dp(second)[:-1]]
    out = np.array(keep)
    # a ring that collapses at this tolerance is too small to keep (callers skip it)
    return out if len(out) >= 3 and abs(ring_area(out)) > 1e-6 else ring[:0]


def _marching_squares(field, level=0.5):
    """Closed iso-lines of a 2D field (rows = y) padded with zeros; points in pixel coordinates."""
    f = np.pad(field, 1)
    h, w = f.shape
    inside = f > level
    case = (inside[:-1, :-1].astype(int) * 8 + inside[:-1, 1:] * 4 + inside[1:, 1:] * 2 + inside[1:, :-1] * 1)
    # edges: 0 top, 1 right, 2 bottom, 3 left
    table = {1: [(3, 2)], 2: [(2, 1)], 3: [(3, 1)], 4: [(1, 0)], 5: [(3, 0), (1, 2)], 6: [(2, 0)],
             7: [(3, 0)], 8: [(0, 3)], 9: [(0, 2)], 10: [(0, 1), (2, 3)], 11: [(0, 1)], 12: [(1, 3)],
             13: [(1, 2)], 14: [(2, 3)]}

    def edge_key(i, j, e):
        return {0: ("h", i, j), 1: ("v", i, j + 1), 2: ("h", i + 1, j), 3: ("v", i, j)}[e]

    def edge_point(key):
        kind, i, j = key
        if kind == "h":
            a, b = f[i, j], f[i, j + 1]
            t = (level - a) / (b - a) if b != a else 0.5
            return (j + t - 1, i - 1)
        a, b = f[i, j], f[i + 1, j]
        t = (level - a) / (b - a) if b != a else 0.5
        return (j - 1, i + t - 1)

    nxt = {}
    ii, jj = np.nonzero((case > 0) & (case < 15))
    for i, j in zip(ii.tolist(), jj.tolist()):
        for a, b in table[int(case[i, j])]:
            nxt[edge_key(i, j, a)] = edge_key(i, j, b)
    loops = []
    seen = set()
    for start in list(nxt):
        if start in seen:
            continue
        loop, k = [], start
        while k not in seen and k in nxt:
            seen.add(k)
            loop.append(edge_point(k))
            k = nxt[k]
        if len(loop) >= 3:
            loops.append(np.array(loop, float))
    return loops


class Frame:
    """Maps drawing coordinates (y down) to model coordinates (y up, ~1 unit across)."""

    def __init__(self, cx, cy, size):
        self.cx, self.cy, self.size = cx, cy, size

    def apply(self, pts):
        out = np.empty_like(pts, dtype=float)
        out[:, 0] = (pts[:, 0] - self.cx) / self.size
        out[:, 1] = -(pts[:, 1] - self.cy) / self.size
        return out


def render(shapes, px, frame, margin=1.06):
    """RGBA image of the shapes, framed like the model."""
    half = frame.size * margin / 2
    svg = to_svg(shapes)
    vb = f'viewBox="{frame.cx - half:.4f} {frame.cy - half:.4f} {2 * half:.4f} {2 * half:.4f}"'
    svg = svg.replace('viewBox="0.0 0.0 32.0 32.0"', vb).replace('viewBox="0 0 32 32"', vb)
    svg = svg.replace('width="32.0" height="32.0"', f'width="{px}" height="{px}"')
    png = cairosvg.svg2png(bytestring=svg.encode(), output_width=px, output_height=px)
    return Image.open(io.BytesIO(png)).convert("RGBA")


def silhouette(shapes, rim=RIM):
    """Outer and hole rings of the drawing's silhouette grown by rim, in drawing units."""
    span = 32.0 + 2 * (rim + 2)
    frame = Frame(16.0, 16.0, span / 1.0)
    img = render(shapes, RASTER, frame, margin=1.0)
    alpha = img.getchannel("A")
    px_per_unit = RASTER / span
    grown = alpha.filter(ImageFilter.GaussianBlur(rim * px_per_unit * 0.75))
    mask = (np.asarray(grown, float) / 255.0 > 0.08).astype(np.float32)
    smooth = np.asarray(Image.fromarray((mask * 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(1.2)),
                        float) / 255.0
    loops = _marching_squares(smooth)
    x0 = 16.0 - span / 2
    rings = [np.column_stack([x0 + (l[:, 0] + 0.5) / px_per_unit, x0 + (l[:, 1] + 0.5) / px_per_unit])
             for l in loops]
    rings = [r for r in rings if abs(ring_area(r)) > 0.6]
    return Shape((0, 0, 0), rings, "evenodd")


class MeshBuilder:
    def __init__(self):
        self.pos, self.nrm, self.col, self.idx = [], [], [], []
        self.count = 0

    def add(self, pos, nrm, col, tris):
        pos = np.asarray(pos, np.float32)
        self.pos.append(pos)
        self.nrm.append(np.broadcast_to(np.asarray(nrm, np.float32), pos.shape).copy())
        self.col.append(np.broadcast_to(np.asarray(col, np.uint8), (len(pos), 4)).copy())
        self.idx.append(np.asarray(tris, np.int64).reshape(-1, 3) + self.count)
        self.count += len(pos)

    def face(self, outer, holes, z, normal_z, colour):
        rings = [outer] + holes
        verts = np.vstack(rings).astype(np.float32)
        ends = np.cumsum([len(r) for r in rings]).astype(np.uint32)
        tris = np.asarray(earcut.triangulate_float32(verts, ends), np.int64).reshape(-1, 3)
        if len(tris) == 0:
            return
        a, b, c = verts[tris[:, 0]], verts[tris[:, 1]], verts[tris[:, 2]]
        cross = (b[:, 0] - a[:, 0]) * (c[:, 1] - a[:, 1]) - (b[:, 1] - a[:, 1]) * (c[:, 0] - a[:, 0])
        flip = (cross * normal_z) < 0
        tris[flip] = tris[flip][:, [0, 2, 1]]
        pos = np.column_stack([verts, np.full(len(verts), z, np.float32)])
        self.add(pos, (0, 0, normal_z), colour, tris)

    def wall(self, ring, z0, z1, colour, outward_sign=1.0):
        """Side of a ring between z0 and z1; outer rings counter-clockwise, holes clockwise."""
        n = len(ring)
        if n < 3 or abs(z1 - z0) < 1e-6:
            return
        p, q = ring, np.roll(ring, -1, axis=0)
        d = q - p
        length = np.hypot(d[:, 0], d[:, 1])
        length[length < 1e-9] = 1e-9
        en = np.column_stack([d[:, 1], -d[:, 0]]) / length[:, None] * outward_sign
        prev = np.roll(en, 1, axis=0)
        smooth = np.sum(prev * en, axis=1) > math.cos(math.radians(40))
        pos, nrm, tris = [], [], []
        # each vertex gets one pair (smooth corner) or two pairs (sharp corner)
        start_of = [0] * n
        end_of = [0] * n
        k = 0
        for i in range(n):
            if smooth[i]:
                m = prev[i] + en[i]
                m /= max(np.hypot(*m), 1e-9)
                pos += [(ring[i][0], ring[i][1], z0), (ring[i][0], ring[i][1], z1)]
                nrm += [(m[0], m[1], 0)] * 2
                end_of[(i - 1) % n] = k
                start_of[i] = k
                k += 2
            else:
                for nn in (prev[i], en[i]):
                    pos += [(ring[i][0], ring[i][1], z0), (ring[i][0], ring[i][1], z1)]
                    nrm += [(nn[0], nn[1], 0)] * 2
                end_of[(i - 1) % n] = k
                start_of[i] = k + 2
                k += 4
        for i in range(n):
            a, b = start_of[i], end_of[i]
            tris += [(a, b, b + 1), (a, b + 1, a + 1)]
        pos = np.array(pos, np.float32)
        nrm = np.array(nrm, np.float32)
        tris = np.array(tris, np.int64)
        # orient each triangle to its vertices' normal
        A, B, C = pos[tris[:, 0]], pos[tris[:, 1]], pos[tris[:, 2]]
        fn = np.cross(B - A, C - A)
        flip = np.sum(fn * nrm[tris[:, 0]], axis=1) < 0
        tris[flip] = tris[flip][:, [0, 2, 1]]
        self.add(pos, nrm, colour, tris)

    def arrays(self):
        return (np.vstack(self.pos), np.vstack(self.nrm), np.vstack(self.col),
                np.vstack(self.idx).reshape(-1))


def _rgba(rgb):
    lin = srgb_to_linear(rgb)
    return tuple(int(round(v * 255)) for v in lin) + (255,)


def _oriented(poly_list, frame, tol, min_area=0.0, keep_outer=False):
    """Model-space polygons (outer counter-clockwise, holes clockwise), simplified; parts and holes
    smaller than min_area (drawing units squared) left out. keep_outer keeps an outline that would
    collapse at this tolerance as it is (the slab must not vanish)."""
    out = []
    least = max(1e-5, min_area / frame.size ** 2)
    for outer, holes in poly_list:
        simple = simplify(outer, tol)
        o = frame.apply(simple if len(simple) or not keep_outer else outer)
        if len(o) < 3 or abs(ring_area(o)) < least:
            continue
        if ring_area(o) < 0:
            o = o[::-1]
        hs = []
        for h in holes:
            hh = frame.apply(simplify(h, tol))
            if len(hh) < 3 or abs(ring_area(hh)) < least:
                continue
            hs.append(hh if ring_area(hh) < 0 else hh[::-1])
        out.append((o, hs))
    return out


def frame_for(sil):
    pts = np.vstack(sil.rings)
    lo, hi = pts.min(axis=0), pts.max(axis=0)
    size = float(max(hi - lo))
    return Frame(float((lo[0] + hi[0]) / 2), float((lo[1] + hi[1]) / 2), size)


def triangle_count(mesh):
    return len(mesh[3]) // 3


def build(shapes, slab_colour, tol, both_sides=True, back_walls=True, slab_half=SLAB_HALF, min_area=0.04,
          front_walls=True):
    """min_area (drawing units squared) drops shapes smaller than that: they vanish into the one under
    them. Without walls a shape is a flat face at its height, which reads the same from the front."""
    sil = silhouette(shapes)
    frame = frame_for(sil)
    mb = MeshBuilder()
    tol_units = tol
    slab = _oriented(polygons(sil), frame, tol_units * 1.5, keep_outer=True)
    sc = _rgba(slab_colour)
    for outer, holes in slab:
        mb.face(outer, holes, slab_half, 1.0, sc)
        mb.face(outer, holes, -slab_half, -1.0, sc)
        for r in [outer] + holes:
            mb.wall(r, -slab_half, slab_half, sc)
    visible = [s for s in shapes if s.area() > min_area]
    step = min(LAYER_STEP, LAYER_SPAN / max(len(visible), 1))
    sides = (1.0, -1.0) if both_sides else (1.0,)
    for i, s in enumerate(visible):
        polys = _oriented(polygons(s), frame, tol_units, min_area)
        c = _rgba(s.colour)
        top = slab_half + step * (i + 1)
        for sign in sides:
            for outer, holes in polys:
                mb.face(outer, holes, sign * top, sign, c)
                if (sign > 0 and front_walls) or (sign < 0 and back_walls):
                    for r in [outer] + holes:
                        mb.wall(r, sign * slab_half, sign * top, c)
    pos, nrm, col, idx = mb.arrays()
    depth = slab_half + step * len(visible)
    return (pos, nrm, col, idx), collider(slab, depth), frame


def _hull(points):
    pts = sorted(set(map(tuple, np.round(points, 5).tolist())))
    if len(pts) <= 2:
        return np.array(pts)
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return np.array(lower[:-1] + upper[:-1])


def collider(slab, depth, max_points=8):
    """Convex hull of the slab outline, cut down to max_points corners, as a 3D hull of twice that."""
    pts = np.vstack([o for o, _ in slab])
    hull = _hull(pts)
    while len(hull) > max_points:
        # drop the corner whose removal loses the least area
        prev, nxt = np.roll(hull, 1, axis=0), np.roll(hull, -1, axis=0)
        loss = np.abs((hull[:, 0] - prev[:, 0]) * (nxt[:, 1] - prev[:, 1])
                      - (hull[:, 1] - prev[:, 1]) * (nxt[:, 0] - prev[:, 0]))
        hull = np.delete(hull, int(np.argmin(loss)), axis=0)
    d = round(float(depth), 4)
    return {"kind": "hull", "points": [[round(float(x), 4), round(float(y), 4), z]
                                       for z in (d, -d) for x, y in hull]}


def write_glb(path, mesh, name):
    pos, nrm, col, idx = mesh
    return glb.write(path, pos, nrm, col, idx, name=name)


def glb_size(mesh):
    pos, nrm, col, idx = mesh
    n = len(pos)
    ib = len(idx) * (2 if n < 65536 else 4)
    return 1200 + n * 28 + ib + 4
