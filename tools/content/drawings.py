"""Our own drawings, for item types the emoji set has nothing close to, and the special designs.

Each returns the body of an SVG with a 32x32 view box, in the flat style of the emoji set.
"""
import colorsys
import math

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

GLYPH_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
_font = None


def glyph_path(char, box=(3, 3, 26, 26)):
    """SVG path data of one character of the bold font, fitted into box (x, y, w, h)."""
    global _font
    if _font is None:
        _font = TTFont(GLYPH_FONT)
    gs = _font.getGlyphSet()
    name = _font.getBestCmap()[ord(char)]
    from fontTools.pens.boundsPen import BoundsPen
    bp = BoundsPen(gs)
    gs[name].draw(bp)
    x0, y0, x1, y1 = bp.bounds
    x, y, w, h = box
    s = min(w / (x1 - x0), h / (y1 - y0))
    tx = x + (w - (x1 - x0) * s) / 2 - x0 * s
    ty = y + (h - (y1 - y0) * s) / 2 + y1 * s
    pen = SVGPathPen(gs)
    gs[name].draw(TransformPen(pen, (s, 0, 0, -s, tx, ty)))
    return pen.getCommands()


def _p(d, fill, extra=""):
    return f'<path fill="{fill}" d="{d}"{extra}/>'


def _c(cx, cy, r, fill):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>'


def _e(cx, cy, rx, ry, fill, rot=0):
    t = f' transform="rotate({rot} {cx} {cy})"' if rot else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{t}/>'


def _r(x, y, w, h, fill, rx=0, rot=None):
    t = f' transform="rotate({rot[0]} {rot[1]} {rot[2]})"' if rot else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{t}/>'


def _poly(points, fill):
    return _p("M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in points) + "Z", fill)


def _stroke(points, width, fill):
    """A polyline drawn as a filled band (our shapes are fills only)."""
    left, right = [], []
    n = len(points)
    for i, (x, y) in enumerate(points):
        ax, ay = points[max(i - 1, 0)]
        bx, by = points[min(i + 1, n - 1)]
        dx, dy = bx - ax, by - ay
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L * width / 2, dx / L * width / 2
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    return _poly(left + right[::-1], fill)


def _arc(cx, cy, r, a0, a1, n=24):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def _star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _hex(h, l, s):
    r, g, b = colorsys.hls_to_rgb(h % 1, l, s)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def ball():
    return (_c(16, 16, 13, "#f8312f") + _p("M4.6 10.5 C10 14 22 14 27.4 10.5 L28.6 14 C22 18 10 18 3.4 14Z", "#ffd6d5")
            + _e(11, 8.5, 3.4, 2, "#ff8b87", -25))


def cannon():
    return (_r(5, 9, 22, 8, "#5b5866", 4, (-20, 16, 13)) + _e(26.2, 8.8, 2.4, 4.4, "#3a3842", -20)
            + _e(26.4, 8.8, 1.2, 2.6, "#1c1b21", -20) + _r(6, 20, 20, 4, "#6d4534", 2)
            + _c(12, 22, 7, "#a56953") + _c(12, 22, 4.2, "#6d4534") + _c(12, 22, 1.6, "#d3a06f")
            + _c(25, 26, 3, "#3a3842") + _c(24.2, 25.2, 0.9, "#8a8794"))


def desk():
    return (_r(2, 8, 28, 4, "#8c5a2b", 1.5) + _r(3, 12, 11, 16, "#a56b38", 1) + _r(4.5, 14, 8, 5, "#c98a4b", 1)
            + _r(4.5, 21, 8, 5, "#c98a4b", 1) + _r(7.5, 15.8, 2, 1.4, "#6b3f1b", 0.7)
            + _r(7.5, 22.8, 2, 1.4, "#6b3f1b", 0.7) + _r(25, 12, 3.5, 16, "#a56b38", 1)
            + _r(16, 4, 7, 4, "#9b9b9b", 0.8) + _r(18.5, 2.5, 2, 2, "#636363", 0.5))


def table():
    return (_e(16, 11, 14, 4.5, "#e39a55") + _e(16, 10, 14, 4.2, "#f3b373") + _r(5, 12, 3, 16, "#c47a3a", 1.4)
            + _r(24, 12, 3, 16, "#c47a3a", 1.4) + _r(12, 13, 2.6, 12, "#a9662d", 1.2)
            + _r(17.4, 13, 2.6, 12, "#a9662d", 1.2) + _e(12, 9, 4, 1.2, "#ffd3a6"))


def dragonfly():
    return (_e(9, 11, 7, 2.6, "#bfe6ff", -25) + _e(23, 11, 7, 2.6, "#bfe6ff", 25) + _e(9.5, 16.5, 6, 2.2, "#9fd5f7", 15)
            + _e(22.5, 16.5, 6, 2.2, "#9fd5f7", -15) + _r(14.6, 10, 2.8, 19, "#1f7fe0", 1.4)
            + _e(16, 10.5, 2.4, 3, "#1f7fe0") + _c(14.3, 6.5, 2, "#0b4fa8") + _c(17.7, 6.5, 2, "#0b4fa8")
            + _c(13.8, 6, 0.6, "#ffffff") + _c(17.2, 6, 0.6, "#ffffff"))


def fork():
    return (_r(14.3, 14, 3.4, 16, "#b4acbc", 1.7) + _p("M9.5 3 h2 v7 h2 v-7 h2 v7 h2 v-7 h2 v7 h2 v-7 h2 v8 c0 4 -3 6 -6.5 6 c-3.5 0 -6.5 -2 -6.5 -6z", "#b4acbc")
            + _r(15.2, 16, 1.2, 12, "#d9d4de", 0.6))


def igloo():
    dome = _arc(16, 24, 14, 180, 360)
    blocks = "".join(_r(x, y, w, 0.9, "#bcd3ea") for x, y, w in
                     [(3.5, 18.5, 25), (5.5, 14, 21), (8.5, 10.2, 15)])
    seams = "".join(_r(x, y, 0.9, 3.6, "#bcd3ea") for x, y in
                    [(8, 19.4), (14, 14.9), (20, 19.4), (11, 11.1), (20, 11.1), (25, 19.4)])
    door = _p("M11 24 v-4 a5 5 0 0 1 10 0 v4z", "#4d6f99") + _p("M13 24 v-3.6 a3 3 0 0 1 6 0 v3.6z", "#2e4a70")
    return _poly(dome, "#f4f8fc") + blocks + seams + door + _r(1.5, 24, 29, 3, "#d6e6f5", 1.5)


def ink():
    return (_e(16, 27, 12, 3, "#2b3fb8") + _r(8, 10, 16, 17, "#5870e8", 4) + _r(10, 13, 12, 11, "#1f2f9c", 3)
            + _r(12, 5, 8, 6, "#3a3a3a", 1.5) + _r(11, 9, 10, 2, "#222222", 1) + _e(12.5, 14, 1.2, 3, "#9aa8ff"))


def lamp():
    return (_p("M9 3 h14 l5 12 h-24z", "#f3ecd9") + _p("M10.5 4.5 h3 l-3 9 h-3z", "#fffaf0")
            + _r(15, 15, 2, 10, "#8f8a84") + _e(16, 27, 8, 2.5, "#6e6963") + _e(16, 26, 7, 2, "#8f8a84")
            + _e(16, 15.5, 10, 1.2, "#d8cfb8"))


def potion():
    glass = "M16 10 a10 10 0 1 1 -0.01 0z M16 11.5 a8.5 8.5 0 1 0 0.01 0z"
    return (_p(glass, "#c9d6e6", ' fill-rule="evenodd"') + _c(16, 20, 8.5, "#f8312f") + _r(9, 17, 14, 1.6, "#c9d6e6", 0.8)
            + _r(13, 4, 6, 8, "#c9d6e6", 1.5) + _r(12, 2, 8, 4, "#a0623a", 1.5)
            + _c(12, 23, 1.3, "#ff9c9a") + _c(19, 25, 0.9, "#ff9c9a") + _e(11.5, 15.5, 1.3, 3, "#ffffff", 30))


def questionbox():
    return (_r(2, 2, 28, 28, "#e39d12", 5) + _r(3.5, 3.5, 25, 25, "#ffc83d", 4)
            + "".join(_c(x, y, 1.1, "#e39d12") for x in (6.5, 25.5) for y in (6.5, 25.5))
            + _p(glyph_path("?", (9, 6.5, 14, 19)), "#ffffff"))


def tambourine():
    jingles = "".join(_e(16 + 12.2 * math.cos(math.radians(a)), 16 + 12.2 * math.sin(math.radians(a)), 2.6, 1.6,
                         "#c9c9d1", a + 90) for a in range(0, 360, 60))
    return (_c(16, 16, 13, "#d9902f") + _c(16, 16, 10.5, "#f6e3bd") + jingles + _c(16, 16, 3, "#e7c98f")
            + _e(12, 11, 3, 1.5, "#fff6e3", -35))


def tank():
    return (_r(2, 20, 28, 8, "#3d3d3d", 4) + "".join(_c(x, 24, 2.2, "#777777") for x in (6.5, 12, 17.5, 23, 27))
            + _r(3, 15, 26, 6, "#5d7d3a", 2) + _p("M9 15 l2 -6 h10 l2 6z", "#6f9447")
            + _r(19, 9.5, 12, 2.6, "#4c6a2d", 1.2) + _c(14, 12, 1.3, "#a9c77f"))


def xylophone():
    cols = ["#f8312f", "#ff822d", "#ffc83d", "#00d26a", "#1c8cf0", "#8d65c5"]
    bars = "".join(_r(4 + i * 4.2, 6 + i * 1.6, 3.4, 20 - i * 3.2, c, 1.2) for i, c in enumerate(cols))
    return (_r(2, 9, 28, 1.6, "#8c5a2b", 0.8, (8, 16, 9.8)) + _r(2, 22, 28, 1.6, "#8c5a2b", 0.8, (-8, 16, 22.8)) + bars
            + _stroke([(18, 29), (29, 21)], 1.2, "#a56953") + _c(29, 21, 1.9, "#ffffff"))


def yogurt():
    return (_p("M5 9 h22 l-3 20 h-16z", "#f4f4f6") + _p("M6.2 17 h19.6 l-0.7 5 h-18.2z", "#b8c4d6")
            + _r(4, 6, 24, 4, "#dcdcdc", 2) + _e(16, 6.5, 11, 2.5, "#ffffff") + _c(16, 19.5, 1.6, "#f4f4f6"))


def beachball():
    segs = []
    cols = ["#f8312f", "#ffffff", "#ffc83d", "#ffffff", "#1c8cf0", "#ffffff"]
    for i, c in enumerate(cols):
        pts = [(16, 16)] + _arc(16, 16, 13, i * 60 - 90, (i + 1) * 60 - 90, 10)
        segs.append(_poly(pts, c))
    return _c(16, 16, 13.4, "#d9d9d9") + "".join(segs) + _c(16, 16, 3, "#ffffff") + _e(10, 9, 3, 1.6, "#ffffff", -35)


def candycane():
    path = _arc(12, 10, 6, 180, 360, 16) + [(18, 10 + i * 1.6) for i in range(1, 12)]
    out = _stroke(path, 6.2, "#c2c2cc") + _stroke(path, 5, "#ffffff")
    for k in range(0, len(path) - 2, 3):
        out += _stroke(path[k:k + 2], 5.05, "#f8312f")
    return out


def lollipop():
    out = _r(15, 16, 2.4, 15, "#f3e9d8", 1.2) + _c(16, 13, 11, "#f8312f")
    pts = [(16 + 0.75 * t * math.cos(t * 1.05), 13 + 0.75 * t * math.sin(t * 1.05)) for t in
           [i * 0.22 for i in range(1, 62)]]
    return out + _stroke(pts, 1.9, "#ffffff") + _e(10, 7, 2.6, 1.3, "#ffb3b2", -35)


def cinnamon_bun():
    out = _c(16, 16, 13.5, "#c17a3a") + _c(16, 16, 12, "#d99a5b")
    pts = [(16 + 0.95 * t * math.cos(t * 1.0), 16 + 0.95 * t * math.sin(t * 1.0)) for t in
           [i * 0.2 for i in range(2, 62)]]
    out += _stroke(pts, 1.8, "#8a4f1d")
    icing = [(7 + i * 1.2, 12 + 3 * math.sin(i * 0.9)) for i in range(15)]
    return out + _stroke(icing, 1.4, "#fff7ea") + _e(10, 9, 2.5, 1.2, "#f2c38c", -35)


def umbrella():
    out = _stroke([(16, 8), (16, 26), (16.2, 27.6), (17.2, 28.6), (18.6, 28.8), (19.8, 28), (20.4, 26.6)], 1.8,
                  "#7d4533")
    edges = [2, 9, 16, 23, 30]
    for k in range(4):
        a, b = edges[k], edges[k + 1]
        pts = [(16, 3)] + [(a + (b - a) * i / 8, 16 - 1.6 * math.sin(math.pi * i / 8)) for i in range(9)]
        pts[1] = (a, 16)
        out += _poly(pts, ["#8d65c5", "#a07fd6", "#8d65c5", "#a07fd6"][k])
    return out + _c(16, 3, 1.1, "#5a3f8a")


def gumball():
    return (_c(16, 16, 13, "#ff6dc6") + _p("M5 12 C12 9 20 9 27 12 L27.9 15 C20 12 12 12 4.1 15Z", "#ffffff")
            + _p("M4.3 19 C12 16 20 16 27.7 19 L26.8 22 C20 19 12 19 5.2 22Z", "#ffffff")
            + _e(11, 8, 3, 1.6, "#ffc2e8", -25))


def popit():
    rows = ["#f8312f", "#ffc83d", "#00d26a", "#1c8cf0"]
    out = _r(2, 2, 28, 28, "#e9e9ef", 6)
    for r, c in enumerate(rows):
        for k in range(4):
            x, y = 7 + k * 6, 7 + r * 6
            out += _c(x, y, 2.6, c) + _c(x - 0.7, y - 0.7, 0.9, "#ffffff")
    return out


def watermelon():
    out = _e(16, 16, 14, 11.5, "#2e9d43")
    for x in (6, 11, 16, 21, 26):
        pts = [(x + 1.2 * math.sin(t * 1.4), 5 + t * 2.2) for t in range(11)]
        out += _stroke(pts, 1.8, "#145c24")
    return out + _e(10, 9, 4, 2, "#7fd08b", -20)


def napoleon():
    out = _poly([(3, 27), (29, 27), (29, 9), (3, 15)], "#f2d9a6")
    for k, y in enumerate((12.4, 16, 19.6, 23.2)):
        out += _poly([(3, y + 3.6 - 2.2 * (1 - k / 4)), (29, y - 1.6), (29, y), (3, y + 5.6 - 2.2 * (1 - k / 4))],
                     "#8a5a34")
    return out + _poly([(3, 15), (29, 9), (29, 7.5), (3, 13.5)], "#c6925c") + _r(3, 26, 26, 2, "#8a5a34", 1)


def _cookie_base(pts):
    return _poly(pts, "#d99a5b")


def cookie_flower():
    petals = "".join(_c(16 + 8 * math.cos(math.radians(a)), 16 + 8 * math.sin(math.radians(a)), 6, "#d99a5b")
                     for a in range(0, 360, 60))
    icing = "".join(_c(16 + 8 * math.cos(math.radians(a)), 16 + 8 * math.sin(math.radians(a)), 4.6, "#ffd43b")
                    for a in range(0, 360, 60))
    return petals + _c(16, 16, 8, "#d99a5b") + icing + _c(16, 16, 5, "#ff822d") + _c(14.5, 14.5, 1.4, "#ffb56b")


def _heart(cx, cy, s):
    return (f"M{cx} {cy + 9 * s} C{cx - 14 * s} {cy} {cx - 10 * s} {cy - 11 * s} {cx} {cy - 5 * s} "
            f"C{cx + 10 * s} {cy - 11 * s} {cx + 14 * s} {cy} {cx} {cy + 9 * s}Z")


def cookie_heart():
    return (_p(_heart(16, 17, 1.25), "#d99a5b") + _p(_heart(16, 16.5, 1.0), "#f8312f")
            + _e(11, 11.5, 2, 1.2, "#ff9c9a", -30))


def cookie_star():
    return (_poly(_star(16, 16.5, 15, 7), "#d99a5b") + _poly(_star(16, 16.5, 12, 5.6), "#ffd43b")
            + _c(13, 12, 1.2, "#fff1a6"))


def filled_donut():
    return (_c(16, 17, 13, "#e6a15c") + _p("M4 15 C5 6 27 6 28 15 C26 21 24 17 22 21 C20 17 18 22 16 19 "
                                           "C14 22 12 17 10 21 C8 17 6 21 4 15Z", "#3f8cf0")
            + _c(16, 12, 3.5, "#bfe0ff") + "".join(_r(x, y, 2.4, 0.9, "#ffffff", 0.4, (a, x, y))
                                                    for x, y, a in [(9, 10, 30), (21, 9, -20), (24, 14, 60)]))


def eclair():
    return (_r(2, 11, 28, 12, "#d9934a", 6) + _p("M3 16 C3 11 6 10 9 10 h14 c3 0 6 1 6 6 c-2 2 -4 -1 -6 1 "
                                                  "c-2 -2 -4 1 -6 -1 c-2 2 -4 -1 -6 1 c-2 -2 -4 1 -7 -1z", "#ff8fc8")
            + _e(10, 12.5, 4, 1, "#ffd1ea"))


def macaron():
    return (_e(16, 10.5, 13, 6, "#ff8fb8") + _e(16, 21.5, 13, 6, "#ff8fb8") + _r(4, 14.2, 24, 3.6, "#fff4e6", 1.8)
            + _r(4.5, 12.6, 23, 1.4, "#e86f9b", 0.7) + _r(4.5, 18, 23, 1.4, "#e86f9b", 0.7)
            + _e(11, 8, 4, 1.4, "#ffc6da", -10))


def muffin():
    return (_p("M6 16 h20 l-3 13 h-14z", "#c1853f") + "".join(_r(x, 17, 1, 11, "#a56b2e", 0.4) for x in (11, 15.5, 20))
            + _p("M4 17 C3 9 9 4 16 4 C23 4 29 9 28 17z", "#a2673a")
            + "".join(_c(x, y, 1.8, "#4d3d9e") for x, y in [(9, 12), (15, 8), (21, 11), (13, 14), (23, 15), (18, 14.5)])
            + "".join(_c(x - 0.5, y - 0.5, 0.5, "#9d8ff0") for x, y in [(9, 12), (15, 8), (21, 11)]))


def palmier():
    out = _p(_heart(16, 15, 1.35), "#e3a348")
    for cx, sign in ((11, 1), (21, -1)):
        pts = [(cx + sign * 0.9 * t * math.cos(t * 1.1), 13 + 0.9 * t * math.sin(t * 1.1)) for t in
               [i * 0.25 for i in range(1, 22)]]
        out += _stroke(pts, 1.1, "#9c5a1c")
    return out + _e(10, 8.5, 3, 1.2, "#f7d38c", -30)


def spatula():
    return (_r(14.3, 15, 3.4, 15, "#3a8f3e", 1.7) + _r(8, 2, 16, 14, "#4cb050", 3)
            + "".join(_r(x, 5, 1.6, 8, "#2e6b31", 0.8) for x in (11.5, 15.2, 18.9)) + _c(16, 27, 0.9, "#b4e0b6"))


def tart():
    straw = "".join(_p(_heart(x, y, 0.32), "#f8312f") + _c(x, y - 1.3, 0.5, "#ffe37a")
                    for x, y in [(16, 13), (11, 16), (21, 16), (13.5, 20.5), (18.5, 20.5), (16, 16.8)])
    return _c(16, 17, 13.5, "#d99a5b") + _c(16, 17, 11, "#fff0c9") + straw


def special_coin():
    return (_c(16, 16, 14.5, "#e38d0b") + _c(16, 16, 12.5, "#ffc83d") + _c(16, 16, 10, "#f7b218")
            + _poly(_star(16, 16.5, 8, 3.6), "#fff3b0") + _e(9.5, 9, 3, 1.4, "#ffe9a0", -40))


def chevron_up():
    return _stroke([(5.5, 21.5), (16, 11), (26.5, 21.5)], 5.2, "#ffffff")


def chevron_down():
    return _stroke([(5.5, 10.5), (16, 21), (26.5, 10.5)], 5.2, "#ffffff")


def _embed(body, scale, cx=16, cy=16):
    t = cx - 16 * scale
    u = cy - 16 * scale
    return f'<g transform="translate({t:.3f} {u:.3f}) scale({scale})">{body}</g>'


def weekly(index, emoji_body):
    hue = (index * 0.13 + 0.05) % 1.0
    return (_poly(_star(16, 16, 15.6, 12.6, n=12, rot=0), _hex(hue, 0.5, 0.9))
            + _c(16, 16, 11.2, _hex(hue, 0.82, 0.9)) + _c(16, 16, 10, "#ffffff") + _embed(emoji_body, 0.62))


def powerball(kind, emoji_body):
    hue = {"bullseye": 0.99, "stopwatch": 0.58, "fireworks": 0.78}[kind]
    return (_c(16, 16, 15.5, _hex(hue, 0.32, 0.9)) + _c(16, 16, 14, _hex(hue, 0.5, 0.95))
            + _p("M3 16 a13 13 0 0 1 26 0 a13 9 0 0 0 -26 0z", _hex(hue, 0.62, 0.95))
            + _c(16, 17, 9, "#ffffff") + _embed(emoji_body, 0.5, 16, 17) + _e(9, 7.5, 3.2, 1.5, "#ffffff", -35))


CUSTOM = {name: fn for name, fn in globals().items()
          if callable(fn) and not name.startswith("_") and name not in
          ("glyph_path", "weekly", "powerball", "TTFont", "SVGPathPen", "TransformPen")}
