"""Small solids for modelled props (reward containers): chamfered boxes, cylinders, tori, spheres
and extruded outlines, vertex-coloured, collected into one mesh per moving part."""
import math

import numpy as np

from . import glb


def linear(hex_colour):
    """'#rrggbb' (sRGB) -> linear RGBA bytes, as the GLB's COLOR_0 holds them."""
    h = hex_colour.lstrip("#")
    c = np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return np.append(np.round(lin * 255), 255).astype(np.uint8)


def rot_x(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def rot_y(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rot_z(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


class Part:
    """Triangles of one moving part; positions are relative to the part's pivot when written."""

    def __init__(self, name):
        self.name = name
        self.pos, self.nrm, self.col, self.idx = [], [], [], []
        self.count = 0

    def _add(self, pos, nrm, colour, tris, R=None, t=(0, 0, 0)):
        pos = np.asarray(pos, float)
        nrm = np.asarray(nrm, float)
        if R is not None:
            pos = pos @ np.asarray(R).T
            nrm = nrm @ np.asarray(R).T
        pos = pos + np.asarray(t, float)
        self.pos.append(pos)
        self.nrm.append(nrm / np.maximum(np.linalg.norm(nrm, axis=1, keepdims=True), 1e-9))
        self.col.append(np.repeat(linear(colour)[None, :], len(pos), axis=0))
        self.idx.append(np.asarray(tris, int).reshape(-1) + self.count)
        self.count += len(pos)

    def flat(self, polys, colour, centre=None, R=None, t=(0, 0, 0)):
        """Planar convex polygons with flat normals; each faces away from `centre` when given."""
        pos, nrm, tris = [], [], []
        for poly in polys:
            poly = np.asarray(poly, float)
            n = np.cross(poly[1] - poly[0], poly[2] - poly[0])
            if centre is not None and np.dot(n, poly.mean(axis=0) - np.asarray(centre)) < 0:
                poly = poly[::-1]
                n = -n
            base = len(pos)
            pos.extend(poly)
            nrm.extend([n] * len(poly))
            tris.extend([(base, base + k, base + k + 1) for k in range(1, len(poly) - 1)])
        self._add(pos, nrm, colour, tris, R, t)

    def box(self, lo, hi, colour, chamfer=0.0, R=None, t=(0, 0, 0)):
        lo, hi = np.asarray(lo, float), np.asarray(hi, float)
        c, h = (lo + hi) / 2, (hi - lo) / 2
        r = min(chamfer, *(h * 0.45))
        polys = []
        # Faces, inset by the chamfer; edges as quads; corners as triangles.
        for axis in range(3):
            u, v = (axis + 1) % 3, (axis + 2) % 3
            for sign in (-1, 1):
                face = []
                for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = np.zeros(3)
                    p[axis] = sign * h[axis]
                    p[u] = su * (h[u] - r)
                    p[v] = sv * (h[v] - r)
                    face.append(p)
                polys.append(face)
        if r > 0:
            for axis in range(3):  # edges along `axis`
                u, v = (axis + 1) % 3, (axis + 2) % 3
                for su in (-1, 1):
                    for sv in (-1, 1):
                        quad = []
                        for sa in (-1, 1):
                            for k in ((0, 1) if sa < 0 else (1, 0)):
                                p = np.zeros(3)
                                p[axis] = sa * (h[axis] - r)
                                p[u] = su * (h[u] - (r if k else 0))
                                p[v] = sv * (h[v] - (0 if k else r))
                                quad.append(p)
                        polys.append(quad)
            for sx in (-1, 1):
                for sy in (-1, 1):
                    for sz in (-1, 1):
                        s = np.array([sx, sy, sz], float)
                        tri = []
                        for axis in range(3):
                            p = s * (h - r)
                            p[axis] = s[axis] * h[axis]
                            tri.append(p)
                        polys.append(tri)
        polys = [[p + c for p in poly] for poly in polys]
        self.flat(polys, colour, centre=c, R=R, t=t)

    def cylinder(self, centre, radius, length, colour, axis="y", segments=20, arc=(0.0, 360.0),
                 caps=True, R=None, t=(0, 0, 0), radius_end=None):
        """Along `axis`, centred; `arc` in degrees, measured in the plane of the other two axes."""
        a0, a1 = math.radians(arc[0]), math.radians(arc[1])
        full = abs(a1 - a0 - 2 * math.pi) < 1e-6
        n = segments
        r1 = radius if radius_end is None else radius_end
        pos, nrm, tris = [], [], []
        for i in range(n + 1):
            a = a0 + (a1 - a0) * i / n
            ca, sa = math.cos(a), math.sin(a)
            slope = (radius - r1) / length
            for y, r in ((-length / 2, radius), (length / 2, r1)):
                pos.append((r * ca, y, r * sa))
                nrm.append((ca, slope, sa))
        for i in range(n):
            b = 2 * i
            tris += [(b, b + 2, b + 1), (b + 1, b + 2, b + 3)]
        if caps:
            for y, r, sign in ((-length / 2, radius, -1), (length / 2, r1, 1)):
                base = len(pos)
                pos.append((0, y, 0))
                nrm.append((0, sign, 0))
                for i in range(n + 1):
                    a = a0 + (a1 - a0) * i / n
                    pos.append((r * math.cos(a), y, r * math.sin(a)))
                    nrm.append((0, sign, 0))
                for i in range(n):
                    tris.append((base, base + 1 + i, base + 2 + i) if sign < 0 else (base, base + 2 + i, base + 1 + i))
            if not full:  # the flat side of a part cylinder
                for a in (a0, a1):
                    ca, sa = math.cos(a), math.sin(a)
                    side = np.cross((0, 1, 0), (ca, 0, sa))
                    if a == a0:
                        side = -side
                    base = len(pos)
                    for y, r in ((-length / 2, 0), (-length / 2, radius), (length / 2, r1), (length / 2, 0)):
                        pos.append((r * ca, y, r * sa))
                        nrm.append(side)
                    tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
        pos = np.asarray(pos, float)
        nrm = np.asarray(nrm, float)
        # local y is the cylinder's axis
        to_axis = {"y": np.eye(3), "x": rot_z(-90), "z": rot_x(90)}[axis]
        pos = pos @ to_axis.T + np.asarray(centre, float)
        nrm = nrm @ to_axis.T
        self._add(pos, nrm, colour, tris, R, t)

    def torus(self, centre, major, minor, colour, R=None, t=(0, 0, 0), segments=(20, 10), arc=(0, 360)):
        """In the xy plane around `centre` (before R), tube of radius `minor`."""
        n1, n2 = segments
        a0, a1 = math.radians(arc[0]), math.radians(arc[1])
        pos, nrm, tris = [], [], []
        for i in range(n1 + 1):
            a = a0 + (a1 - a0) * i / n1
            ring = np.array([math.cos(a), math.sin(a), 0])
            for j in range(n2):
                b = 2 * math.pi * j / n2
                d = ring * math.cos(b) + np.array([0, 0, 1]) * math.sin(b)
                pos.append(ring * major + d * minor)
                nrm.append(d)
        for i in range(n1):
            for j in range(n2):
                p, q = i * n2 + j, i * n2 + (j + 1) % n2
                tris += [(p, p + n2, q), (q, p + n2, q + n2)]
        pos = np.asarray(pos) + np.asarray(centre, float) if R is None else np.asarray(pos)
        if R is not None:
            pos = pos @ np.asarray(R).T + np.asarray(centre, float)
            nrm = np.asarray(nrm) @ np.asarray(R).T
        self._add(pos, nrm, colour, tris, None, t)

    def sphere(self, centre, radius, colour, segments=(12, 8), scale=(1, 1, 1), R=None, t=(0, 0, 0)):
        n1, n2 = segments
        pos, nrm, tris = [], [], []
        for j in range(n2 + 1):
            v = math.pi * j / n2
            for i in range(n1 + 1):
                u = 2 * math.pi * i / n1
                d = np.array([math.sin(v) * math.cos(u), math.cos(v), math.sin(v) * math.sin(u)])
                pos.append(d * radius * np.asarray(scale))
                nrm.append(d / np.asarray(scale))
        for j in range(n2):
            for i in range(n1):
                p, q = j * (n1 + 1) + i, (j + 1) * (n1 + 1) + i
                tris += [(p, p + 1, q), (p + 1, q + 1, q)]
        pos = np.asarray(pos)
        nrm = np.asarray(nrm)
        if R is not None:
            pos = pos @ np.asarray(R).T
            nrm = nrm @ np.asarray(R).T
        self._add(pos + np.asarray(centre, float), nrm, colour, tris, None, t)

    def prism(self, outline, z0, z1, colour, R=None, t=(0, 0, 0)):
        """An outline in the xy plane (star-shaped about its mean) extruded from z0 to z1."""
        pts = np.asarray(outline, float)
        mid = pts.mean(axis=0)
        area = 0.5 * np.sum(pts[:, 0] * np.roll(pts[:, 1], -1) - np.roll(pts[:, 0], -1) * pts[:, 1])
        if area < 0:
            pts = pts[::-1]
        n = len(pts)
        pos, nrm, tris = [], [], []
        for z, sign in ((z1, 1), (z0, -1)):
            base = len(pos)
            pos.append((mid[0], mid[1], z))
            nrm.append((0, 0, sign))
            for p in pts:
                pos.append((p[0], p[1], z))
                nrm.append((0, 0, sign))
            for i in range(n):
                a, b = base + 1 + i, base + 1 + (i + 1) % n
                tris.append((base, a, b) if sign > 0 else (base, b, a))
        for i in range(n):
            p, q = pts[i], pts[(i + 1) % n]
            e = q - p
            side = np.array([e[1], -e[0], 0.0])
            base = len(pos)
            for x, y, z in ((p[0], p[1], z0), (q[0], q[1], z0), (q[0], q[1], z1), (p[0], p[1], z1)):
                pos.append((x, y, z))
                nrm.append(side)
            tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
        self._add(pos, nrm, colour, tris, R, t)

    def triangles(self):
        return sum(len(i) for i in self.idx) // 3

    def write(self, path, pivot=(0, 0, 0)):
        pos = np.concatenate(self.pos) - np.asarray(pivot, float)
        return glb.write(path, pos, np.concatenate(self.nrm), np.concatenate(self.col),
                         np.concatenate(self.idx), name=self.name)

    def arrays(self, offset=(0, 0, 0)):
        return (np.concatenate(self.pos) + np.asarray(offset, float), np.concatenate(self.nrm),
                np.concatenate(self.col).astype(float), np.concatenate(self.idx))


def star(points, outer, inner, centre=(0, 0), turn=90.0):
    out = []
    for k in range(points * 2):
        a = math.radians(turn) + math.pi * k / points
        r = outer if k % 2 == 0 else inner
        out.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a)))
    return out


def circle(radius, segments=16, centre=(0, 0)):
    return [(centre[0] + radius * math.cos(2 * math.pi * k / segments),
             centre[1] + radius * math.sin(2 * math.pi * k / segments)) for k in range(segments)]
