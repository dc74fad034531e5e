"""Colour variants: the drawing's dominant colour group moved to a named colour."""
from .shapes import hls, rgb

# hue (0..1), lightness, saturation of each named target
TARGETS = {
    "Red": (0.995, 0.50, 0.80),
    "Orange": (0.075, 0.55, 0.95),
    "Yellow": (0.135, 0.58, 0.95),
    "Green": (0.33, 0.42, 0.62),
    "Blue": (0.59, 0.52, 0.82),
    "Purple": (0.77, 0.52, 0.62),
    "Pink": (0.92, 0.72, 0.85),
    "Brown": (0.065, 0.33, 0.50),
    "White": (0.10, 0.92, 0.15),
    "Gray": (0.60, 0.58, 0.06),
    "Black": (0.60, 0.20, 0.05),
    "Pale": (0.11, 0.84, 0.45),
    "Caramel": (0.085, 0.50, 0.75),
    "Salmon": (0.025, 0.70, 0.85),
}
ACHROMATIC = {"White", "Gray", "Black"}


def _hue_distance(a, b):
    d = abs(a - b) % 1.0
    return min(d, 1.0 - d)


def _saturated(c):
    h, l, s = hls(c)
    return s > 0.25 and 0.12 < l < 0.93


def dominant_group(shapes, mode=""):
    """Indices of the shapes that make up the drawing's main colour: the larger of the main hue
    among saturated shapes and the lightness band of the largest unsaturated shape."""
    areas = [max(s.area(), 0.0) for s in shapes]
    candidates = []
    sat = [i for i, s in enumerate(shapes) if _saturated(s.colour)]
    if sat:
        bins = [0.0] * 36
        for i in sat:
            h = hls(shapes[i].colour)[0]
            for k in (-1, 0, 1):
                bins[(int(h * 36) + k) % 36] += areas[i] * (1.0 if k == 0 else 0.5)
        h0 = (bins.index(max(bins)) + 0.5) / 36
        group = [i for i in sat if _hue_distance(hls(shapes[i].colour)[0], h0) < 0.06]
        if group:
            candidates.append(group)
    grey = [i for i, s in enumerate(shapes) if not _saturated(s.colour)]
    if grey:
        big = max(grey, key=lambda i: areas[i])
        l0 = hls(shapes[big].colour)[1]
        candidates.append([i for i in grey if abs(hls(shapes[i].colour)[1] - l0) < 0.22])
    if mode == "*":  # every light unsaturated part: the body of a white object
        return [i for i, sh in enumerate(shapes)
                if hls(sh.colour)[1] > 0.45 and hls(sh.colour)[2] < 0.5] or candidates[-1]
    if mode == "^" and sat:  # every saturated part, even when unsaturated parts are larger
        return sat
    return max(candidates, key=lambda g: sum(areas[i] for i in g))


def recolour(shapes, targets):
    """Moves the dominant group to the target colours (several targets alternate over its shapes).
    A last target of "*" or "^" picks the group: all light unsaturated parts, or the main hue."""
    mode = ""
    if targets and targets[-1] in ("*", "^"):
        mode, targets = targets[-1], targets[:-1]
    group = dominant_group(shapes, mode)
    areas = [max(shapes[i].area(), 1e-6) for i in group]
    wsum = sum(areas)
    h0 = hls(shapes[max(group, key=lambda i: shapes[i].area())].colour)[0]
    lm = sum(hls(shapes[i].colour)[1] * a for i, a in zip(group, areas)) / wsum
    sm = sum(hls(shapes[i].colour)[2] * a for i, a in zip(group, areas)) / wsum
    by_area = sorted(group, key=lambda i: -shapes[i].area())
    assign = {i: targets[k % len(targets)] for k, i in enumerate(by_area)} if len(targets) > 1 else {}
    for i in group:
        name = assign.get(i, targets[0])
        th, tl, ts = TARGETS[name]
        h, l, s = hls(shapes[i].colour)
        spread = 0.35 if name in ("White", "Pale") else 0.8
        nl = tl + (l - lm) * spread
        if name in ACHROMATIC:
            ns = ts
            nh = th
        else:
            ns = ts * (s / sm if sm > 0.05 else 1.0)
            dh = (h - h0 + 0.5) % 1.0 - 0.5
            nh = th + dh * 0.3
        shapes[i].colour = rgb(nh, nl, min(ns, 1.0))
    return shapes
