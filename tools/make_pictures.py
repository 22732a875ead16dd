#!/usr/bin/env python3
"""Writes the stock pictures assets/Bilder/Herzchen.bmp and assets/Bilder/Orang.bmp.

Both are drawn from simple shapes; the same run always gives the same bytes.
"""

import os
import random

from canvas import (Canvas, Capsule, Difference, Ellipse, Heart, Intersection, Polygon,
                    SuperEllipse, Union, bezier_stroke, linear, radial)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURES = os.path.join(ROOT, "assets", "Bilder")

WHITE = (255, 255, 255)


def draw_heart():
    size = 256
    c = Canvas(size, size, WHITE)
    # The heart reaches 1.24 units up and 1 unit down from its centre and 1.14 units
    # sideways; 104 px per unit fills about 92 % of the picture.
    s = 104.0
    cx, cy = size / 2, size / 2 + 0.12 * s
    # A darker rim first, so the outline stays crisp when the picture is shrunk.
    c.paint(Heart(cx, cy, s), (150, 8, 22))
    body = linear(cx - 0.9 * s, cy - 1.1 * s, cx + 0.7 * s, cy + 0.9 * s,
                  (240, 62, 74), (188, 12, 30))
    c.paint(Heart(cx, cy + 0.015 * s, s * 0.96), body)
    # Highlight on the left lobe: a broad soft shine with a small brighter core.
    c.paint_glow(cx - 0.55 * s, cy - 0.68 * s, 0.34 * s, 0.20 * s, -38, WHITE, 0.45)
    c.paint_glow(cx - 0.62 * s, cy - 0.74 * s, 0.12 * s, 0.07 * s, -38, WHITE, 0.55)
    c.save_bmp(os.path.join(PICTURES, "Herzchen.bmp"))


# Colours of the orang-utan.
HAIR = (196, 92, 34)
HAIR_DARK = (150, 62, 24)
HAIR_LIGHT = (220, 122, 56)
HAIR_MID = (176, 74, 28)
FLANGE = (94, 70, 60)
FLANGE_RIM = (70, 50, 43)
SKIN = (124, 90, 74)
MUZZLE = (170, 130, 104)
DARK = (40, 26, 22)


def hair_strands(c, rng, region, count, length, width, direction, colours, opacity=0.55):
    """Random tapered strands starting inside region, pointing roughly along direction."""
    bx0, by0, bx1, by1 = region.bbox()
    placed = 0
    while placed < count:
        x = rng.uniform(bx0, bx1)
        y = rng.uniform(by0, by1)
        if not region.inside(x, y):
            continue
        dx, dy = direction(x, y)
        l = length * rng.uniform(0.6, 1.2)
        bend = rng.uniform(-0.2, 0.2)
        ex, ey = x + (dx + bend * dy) * l, y + (dy - bend * dx) * l
        colour = colours[rng.randrange(len(colours))]
        c.paint(Capsule(x, y, ex, ey, width, width * 0.45), colour, opacity)
        placed += 1


def draw_orang():
    w, h = 230, 256
    cx = w / 2
    rng = random.Random(20240611)
    c = Canvas(w, h, WHITE)
    c.fill_with(linear(0, 0, 0, h, (232, 242, 222), (204, 226, 192)))

    # Hair behind the head and down over shoulders and arms: one broad shaggy mass,
    # so that orange hair frames the flanges.
    body = Union(Ellipse(cx, 320, 150, 150), Ellipse(cx - 80, 250, 50, 70, 20),
                 Ellipse(cx + 80, 250, 50, 70, -20), Ellipse(cx, 150, 118, 98))
    c.paint(body, linear(0, 60, 0, h, HAIR, HAIR_DARK))
    # Strands fall outwards and down from the top of the head.
    hair_strands(c, rng, body, 700, 30, 1.9,
                 lambda x, y: ((x - cx) / 160.0, 1.0),
                 [HAIR_DARK, HAIR_LIGHT, HAIR, HAIR_MID], 0.5)
    # Loose strands sticking out at the sides and shoulders break the outline.
    edge = Difference(body, Union(Ellipse(cx, 320, 138, 138), Ellipse(cx, 150, 108, 88),
                                  Ellipse(cx - 80, 250, 40, 60, 20), Ellipse(cx + 80, 250, 40, 60, -20)))
    hair_strands(c, rng, edge, 160, 12, 1.5,
                 lambda x, y: ((x - cx) / 110.0, (y - 150) / 220.0 + 0.3),
                 [HAIR_DARK, HAIR, HAIR_MID], 0.6)

    # Crown hair on top of the head, standing up a little.
    crown = Ellipse(cx, 68, 64, 52)
    c.paint(crown, radial(cx, 36, 80, HAIR_LIGHT, HAIR))
    hair_strands(c, rng, crown, 220, 12, 1.7,
                 lambda x, y: ((x - cx) / 70.0, -0.8),
                 [HAIR_DARK, HAIR_LIGHT, HAIR_MID], 0.5)

    # Cheek flanges: the broad, flat pads framing the face, with a darker rim
    # and a soft light on each pad so that they read as cushions.
    fy = 122
    c.paint(SuperEllipse(cx, fy, 100, 70, 2.3), FLANGE_RIM)
    c.paint(SuperEllipse(cx, fy, 96, 66, 2.3), FLANGE)
    for side in (-1, 1):
        c.paint_glow(cx + side * 62, fy + 4, 34, 50, 0, (146, 116, 100), 0.55)
    # Thin hair along the top edge of the flanges.
    fringe = Difference(SuperEllipse(cx, fy - 4, 92, 68, 2.3), SuperEllipse(cx, fy + 2, 92, 64, 2.3))
    hair_strands(c, rng, Intersection(fringe, Polygon([(0, 0), (w, 0), (w, fy - 24), (0, fy - 24)])),
                 50, 8, 1.4, lambda x, y: ((x - cx) / 200.0, -1.0), [HAIR_DARK, HAIR], 0.6)

    # Beard below the mouth, hanging over the lower edge of the flanges.
    beard = Ellipse(cx, 204, 46, 30)
    c.paint(beard, HAIR_MID, 0.9)
    hair_strands(c, rng, beard, 90, 20, 2.2,
                 lambda x, y: ((x - cx) / 90.0, 1.0),
                 [HAIR_DARK, HAIR_LIGHT, HAIR], 0.6)

    # Inner face: a long egg shape, a little darker at its edge.
    c.paint(Ellipse(cx, 130, 46, 64), radial(cx, 124, 62, (142, 106, 86), SKIN))
    # Brow ridge casting a shadow over the eyes.
    c.paint_glow(cx, 96, 44, 12, 0, (92, 66, 56), 0.8)

    # Eyes: dark sockets, brown irises, black pupils and a light catch for a friendly look.
    for ex in (cx - 18, cx + 18):
        c.paint(Ellipse(ex, 106, 12.5, 9.5), (80, 56, 46))
        c.paint(Ellipse(ex, 106, 8.6, 7.2), (226, 212, 198))
        c.paint(Ellipse(ex, 106, 6.6, 6.6), (112, 62, 28))
        c.paint(Ellipse(ex, 106, 3.4, 3.4), (20, 12, 10))
        c.paint(Ellipse(ex - 2.2, 103.6, 1.8, 1.8), WHITE)
        # Upper lid line.
        c.paint(bezier_stroke((ex - 10, 103), (ex, 95), (ex + 10, 103), 1.3), (58, 38, 32))

    # Muzzle: lighter bare skin around nose and mouth.
    c.paint(Ellipse(cx, 162, 38, 28), radial(cx, 152, 42, (188, 148, 120), MUZZLE))
    # Flat nose: a faint bridge and two nostrils.
    c.paint_glow(cx, 128, 8, 18, 0, (158, 120, 98), 0.7)
    c.paint(Ellipse(cx - 6, 143, 3.8, 2.6, 30), DARK)
    c.paint(Ellipse(cx + 6, 143, 3.8, 2.6, -30), DARK)

    # A wide, gentle smile with a hint of lower lip.
    c.paint(bezier_stroke((cx - 25, 163), (cx, 182), (cx + 25, 163), 1.2, 1.2, 16), DARK)
    c.paint_glow(cx, 181, 15, 4, 0, (140, 100, 82), 0.7)

    c.save_bmp(os.path.join(PICTURES, "Orang.bmp"))


def main():
    os.makedirs(PICTURES, exist_ok=True)
    draw_heart()
    draw_orang()


if __name__ == "__main__":
    main()
