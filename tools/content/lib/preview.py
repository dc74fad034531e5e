"""A small software renderer for looking at generated models (contact sheets, checks by eye)."""
import math

import numpy as np
from PIL import Image


def rotation(yaw, pitch):
    cy, sy = math.cos(yaw), math.sin(yaw)
    cp, sp = math.cos(pitch), math.sin(pitch)
    ry = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    rx = np.array([[1, 0, 0], [0, cp, -sp], [0, sp, cp]])
    return rx @ ry


def render(pos, nrm, col, idx, px=160, yaw=0.5, pitch=0.35, background=(235, 235, 240)):
    R = rotation(yaw, pitch)
    p = pos @ R.T
    n = nrm @ R.T
    light = np.array([0.35, 0.6, 0.75])
    light /= np.linalg.norm(light)
    lin = col[:, :3] / 255.0
    srgb = np.where(lin <= 0.0031308, lin * 12.92, 1.055 * lin ** (1 / 2.4) - 0.055)
    shade = 0.45 + 0.55 * np.clip(n @ light, 0, 1)
    vc = np.clip(srgb * shade[:, None], 0, 1)
    scale = px * 0.8
    sx = p[:, 0] * scale + px / 2
    sy = -p[:, 1] * scale + px / 2
    sz = p[:, 2]
    img = np.zeros((px, px, 3))
    img[:] = np.array(background) / 255.0
    zb = np.full((px, px), -1e9)
    tris = idx.reshape(-1, 3)
    for t in tris:
        x, y, z = sx[t], sy[t], sz[t]
        x0, x1 = int(max(0, math.floor(x.min()))), int(min(px - 1, math.ceil(x.max())))
        y0, y1 = int(max(0, math.floor(y.min()))), int(min(px - 1, math.ceil(y.max())))
        if x1 < x0 or y1 < y0:
            continue
        den = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2])
        if abs(den) < 1e-12:
            continue
        gx, gy = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        a = ((y[1] - y[2]) * (gx - x[2]) + (x[2] - x[1]) * (gy - y[2])) / den
        b = ((y[2] - y[0]) * (gx - x[2]) + (x[0] - x[2]) * (gy - y[2])) / den
        c = 1 - a - b
        inside = (a >= -1e-6) & (b >= -1e-6) & (c >= -1e-6)
        if not inside.any():
            continue
        zz = a * z[0] + b * z[1] + c * z[2]
        sub = zb[y0:y1 + 1, x0:x1 + 1]
        win = inside & (zz > sub)
        if not win.any():
            continue
        sub[win] = zz[win]
        colour = a[..., None] * vc[t[0]] + b[..., None] * vc[t[1]] + c[..., None] * vc[t[2]]
        img[y0:y1 + 1, x0:x1 + 1][win] = colour[win]
    return Image.fromarray((img * 255).astype(np.uint8))
