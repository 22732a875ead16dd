#!/usr/bin/env python3
"""Writes the program's icon, the heart of Herzchen.bmp on a transparent ground, for the
hicolor icon theme: assets/icons/hicolor/<n>x<n>/apps/<id>.png and scalable/apps/<id>.svg.

The same run always gives the same bytes.
"""

import math
import os
import struct
import zlib

from canvas import Heart

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICONS = os.path.join(ROOT, "assets", "icons", "hicolor")
ICON_ID = "de.torvink.Glitzertupfjagen"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

RIM = (150, 8, 22)
BODY_FROM = (240, 62, 74)
BODY_TO = (188, 12, 30)


def layout(n):
    """The heart as Herzchen.bmp places it, scaled to an n x n picture."""
    s = 104.0 * n / 256
    return n / 2, n / 2 + 0.12 * s, s


def gradient(cx, cy, s, x, y):
    """Colour of the body at (x, y): from light at the upper left to dark at the lower right."""
    x0, y0 = cx - 0.9 * s, cy - 1.1 * s
    dx, dy = 1.6 * s, 2.0 * s
    t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return tuple(a + (b - a) * t for a, b in zip(BODY_FROM, BODY_TO))


def render(n):
    cx, cy, s = layout(n)
    rim = Heart(cx, cy, s)
    body = Heart(cx, cy + 0.015 * s, s * 0.96)
    sub = 4
    rows = []
    for py in range(n):
        row = bytearray([0])  # filter type none
        for px in range(n):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for j in range(sub):
                for i in range(sub):
                    x = px + (i + 0.5) / sub
                    y = py + (j + 0.5) / sub
                    if body.inside(x, y):
                        colour = gradient(cx, cy, s, x, y)
                    elif rim.inside(x, y):
                        colour = RIM
                    else:
                        continue
                    covered += 1
                    for k in range(3):
                        acc[k] += colour[k]
            if covered:
                row += bytes(round(a / covered) for a in acc)
                row.append(round(255 * covered / (sub * sub)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return b"".join(rows)


def png(n, pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def outline(cx, cy, s, steps=720):
    """Points of the heart's boundary: along each ray from the centre, its outermost crossing."""
    points = []
    for k in range(steps):
        a = 2 * math.pi * k / steps
        cu, sv = math.cos(a), math.sin(a)

        def f(r):
            u, v = r * cu, r * sv
            w = u * u + v * v - 1.0
            return w * w * w - u * u * v * v * v

        r_out = 0.0
        r = 0.0
        while r < 2.0:
            if f(r) <= 0.0 < f(r + 0.01):
                lo, hi = r, r + 0.01
                for _ in range(40):
                    mid = (lo + hi) / 2
                    if f(mid) <= 0.0:
                        lo = mid
                    else:
                        hi = mid
                r_out = lo
            r += 0.01
        points.append((cx + s * r_out * cu, cy - s * r_out * sv))
    return points


def svg():
    n = 256
    cx, cy, s = layout(n)

    def path(points):
        return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in points) + " Z"

    rim = path(outline(cx, cy, s))
    body = path(outline(cx, cy + 0.015 * s, 0.96 * s))
    x0, y0 = cx - 0.9 * s, cy - 1.1 * s
    x1, y1 = cx + 0.7 * s, cy + 0.9 * s
    hexa = "#{:02x}{:02x}{:02x}".format
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{n}" height="{n}" '
        f'viewBox="0 0 {n} {n}">\n'
        '  <defs>\n'
        f'    <linearGradient id="koerper" gradientUnits="userSpaceOnUse" x1="{x0:.2f}" '
        f'y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}">\n'
        f'      <stop offset="0" stop-color="{hexa(*BODY_FROM)}"/>\n'
        f'      <stop offset="1" stop-color="{hexa(*BODY_TO)}"/>\n'
        '    </linearGradient>\n'
        '  </defs>\n'
        f'  <path fill="{hexa(*RIM)}" d="{rim}"/>\n'
        f'  <path fill="url(#koerper)" d="{body}"/>\n'
        '</svg>\n')


def main():
    for n in SIZES:
        folder = os.path.join(ICONS, f"{n}x{n}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, ICON_ID + ".png"), "wb") as f:
            f.write(png(n, render(n)))
    folder = os.path.join(ICONS, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ICON_ID + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
