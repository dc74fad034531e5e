"""Flat vector drawings as lists of coloured shapes.

A drawing is an SVG document; each filled element becomes one Shape in paint order, its outline
flattened to polygons (drawing units, y down) and grouped into outer rings with their holes.
"""
import colorsys
import io
import math
import re

import numpy as np
import svgelements as se


class Shape:
    def __init__(self, colour, rings, rule):
        self.colour = colour  # (r, g, b) sRGB, 0..1
        self.rings = rings    # list of np.ndarray (n, 2), flattened subpaths as drawn
        self.rule = rule      # "nonzero" or "evenodd"

    def area(self):
        return sum(abs(ring_area(r)) for r, _ in polygons(self)) - sum(
            abs(ring_area(h)) for _, holes in polygons(self) for h in holes)


def ring_area(ring):
    x, y = ring[:, 0], ring[:, 1]
    return 0.5 * float(np.dot(x, np.roll(y, -1)) - np.dot(np.roll(x, -1), y))


def point_in_ring(pt, ring):
    x, y = pt
    xs, ys = ring[:, 0], ring[:, 1]
    xn, yn = np.roll(xs, -1), np.roll(ys, -1)
    cond = (ys > y) != (yn > y)
    with np.errstate(divide="ignore", invalid="ignore"):
        xi = xs + (y - ys) * (xn - xs) / (yn - ys)
    return int(np.count_nonzero(cond & (x < xi))) % 2 == 1


def _inner_point(ring):
    """A point just inside the ring near its first edge, for containment tests."""
    c = ring.mean(axis=0)
    for i in range(len(ring)):
        p = ring[i] * 0.98 + c * 0.02
        if point_in_ring(p, ring):
            return p
    return c


def polygons(shape):
    """[(outer ring, [hole rings])] of a shape, outer rings clockwise in y-down coordinates."""
    rings = [r for r in shape.rings if len(r) >= 3 and abs(ring_area(r)) > 1e-6]
    if not rings:
        return []
    probes = [_inner_point(r) for r in rings]
    areas = [ring_area(r) for r in rings]
    parents = []
    for i, r in enumerate(rings):
        containers = [j for j, o in enumerate(rings)
                      if j != i and abs(areas[j]) > abs(areas[i]) and point_in_ring(probes[i], o)]
        parents.append(containers)
    out = {}
    kind = {}
    order = sorted(range(len(rings)), key=lambda i: len(parents[i]))
    for i in order:
        direct = min(parents[i], key=lambda j: abs(areas[j])) if parents[i] else None
        if direct is None:
            kind[i] = "outer"
        elif shape.rule == "evenodd":
            kind[i] = "hole" if kind[direct] == "outer" else "outer"
        else:
            same = (areas[i] > 0) == (areas[direct] > 0)
            if kind[direct] == "outer":
                kind[i] = "inside" if same else "hole"
            elif kind[direct] == "hole":
                kind[i] = "outer" if not same else "hole"
            else:
                kind[i] = "inside"
        if kind[i] == "outer":
            out[i] = []
        elif kind[i] == "hole" and direct is not None:
            owner = direct
            while kind.get(owner) != "outer" and parents[owner]:
                owner = min(parents[owner], key=lambda j: abs(areas[j]))
            if kind.get(owner) == "outer":
                out[owner].append(i)
    result = []
    for i, holes in out.items():
        outer = rings[i] if ring_area(rings[i]) > 0 else rings[i][::-1]
        hs = [rings[h] if ring_area(rings[h]) < 0 else rings[h][::-1] for h in holes]
        result.append((outer, hs))
    return result


def _parse_colour(value, gradients):
    if value is None:
        return None
    text = str(value)
    m = re.match(r"url\(#([^)]+)\)", text)
    if m:
        return gradients.get(m.group(1))
    if text in ("none", "None"):
        return None
    c = se.Color(text)
    return (c.red / 255.0, c.green / 255.0, c.blue / 255.0)


def _gradient_colours(svg_text):
    """First stop colour of each gradient; flat drawings use very few."""
    out = {}
    for m in re.finditer(r'<(?:linear|radial)Gradient[^>]*id="([^"]+)"(.*?)</(?:linear|radial)Gradient>',
                         svg_text, re.S):
        stops = re.findall(r'stop-color="([^"]+)"', m.group(2))
        if stops:
            c = se.Color(stops[len(stops) // 2])
            out[m.group(1)] = (c.red / 255.0, c.green / 255.0, c.blue / 255.0)
    return out


def flatten(path, tolerance):
    """Subpaths of an svgelements Path as point arrays."""
    rings = []
    for sub in path.as_subpaths():
        pts = []
        for seg in sub:
            if isinstance(seg, se.Move):
                if seg.end is not None:
                    pts.append((seg.end.x, seg.end.y))
            elif isinstance(seg, (se.Line, se.Close)):
                if seg.end is not None:
                    pts.append((seg.end.x, seg.end.y))
            else:
                length = seg.length(error=1e-3) if hasattr(seg, "length") else 1.0
                n = max(2, min(48, int(math.ceil(length / max(tolerance * 4, 1e-3)))))
                for t in np.linspace(0, 1, n + 1)[1:]:
                    p = seg.point(t)
                    pts.append((p.x, p.y))
        arr = np.array(pts, dtype=float)
        if len(arr) >= 2:
            keep = np.ones(len(arr), bool)
            keep[1:] = np.any(np.abs(np.diff(arr, axis=0)) > 1e-7, axis=1)
            arr = arr[keep]
            if len(arr) > 1 and np.allclose(arr[0], arr[-1]):
                arr = arr[:-1]
        if len(arr) >= 3:
            rings.append(arr)
    return rings


def parse(svg_text, tolerance=0.05):
    gradients = _gradient_colours(svg_text)
    doc = se.SVG.parse(io.StringIO(svg_text))
    shapes = []
    for e in doc.elements():
        if not isinstance(e, se.Shape) or isinstance(e, se.Group):
            continue
        raw_fill = e.values.get("fill")
        colour = _parse_colour(raw_fill, gradients)
        if colour is None and raw_fill is None and e.fill is not None and e.fill.value is not None:
            colour = _parse_colour(e.fill, gradients)
        if colour is None:
            continue
        opacity = float(e.values.get("opacity", 1) or 1) * float(e.values.get("fill-opacity", 1) or 1)
        if opacity <= 0.05:
            continue
        path = se.Path(e)
        path.reify()
        rings = flatten(path, tolerance)
        if not rings:
            continue
        rule = e.values.get("fill-rule", "nonzero")
        shape = Shape(colour, rings, "evenodd" if rule == "evenodd" else "nonzero")
        if opacity < 0.98:
            below = shapes[-1].colour if shapes else (1.0, 1.0, 1.0)
            shape.colour = tuple(opacity * a + (1 - opacity) * b for a, b in zip(colour, below))
        shapes.append(shape)
    return shapes


def to_svg(shapes, size=32.0, pad=0.0):
    """An SVG document drawing the shapes, for rendering icons."""
    parts = []
    for s in shapes:
        d = " ".join("M" + " L".join(f"{x:.3f},{y:.3f}" for x, y in r) + " Z" for r in s.rings)
        r, g, b = (max(0, min(255, int(round(c * 255)))) for c in s.colour)
        parts.append(f'<path fill="#{r:02x}{g:02x}{b:02x}" fill-rule="{s.rule}" d="{d}"/>')
    v = f"{-pad} {-pad} {size + 2 * pad} {size + 2 * pad}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{v}" width="{size}" height="{size}">'
            + "".join(parts) + "</svg>")


def hls(rgb):
    return colorsys.rgb_to_hls(*rgb)


def rgb(h, l, s):
    return colorsys.hls_to_rgb(h % 1.0, max(0.0, min(1.0, l)), max(0.0, min(1.0, s)))
