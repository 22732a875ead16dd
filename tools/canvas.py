"""A tiny anti-aliased painter for the stock pictures, and a 24-bit BMP writer.

Shapes are plain "inside" tests in pixel coordinates (x to the right, y downwards).
Each shape is painted over what is already there, with its coverage of every pixel
estimated from sub-samples, so edges come out smooth at any later scaling.
Standard library only.
"""

import math
import struct


class Shape:
    """Base class: a bounding box (x0, y0, x1, y1) and an inside test."""

    def bbox(self):
        raise NotImplementedError

    def inside(self, x, y):
        raise NotImplementedError


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry, angle_deg=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        a = math.radians(angle_deg)
        self.cos, self.sin = math.cos(a), math.sin(a)

    def bbox(self):
        r = max(self.rx, self.ry)
        return (self.cx - r, self.cy - r, self.cx + r, self.cy + r)

    def inside(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u = (dx * self.cos + dy * self.sin) / self.rx
        v = (-dx * self.sin + dy * self.cos) / self.ry
        return u * u + v * v <= 1.0


class SuperEllipse(Shape):
    """|x/rx|^n + |y/ry|^n <= 1: between an ellipse (n = 2) and a rectangle (large n)."""

    def __init__(self, cx, cy, rx, ry, n):
        self.cx, self.cy, self.rx, self.ry, self.n = cx, cy, rx, ry, n

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)

    def inside(self, x, y):
        u = abs(x - self.cx) / self.rx
        v = abs(y - self.cy) / self.ry
        return u ** self.n + v ** self.n <= 1.0


class Polygon(Shape):
    def __init__(self, points):
        self.points = list(points)

    def bbox(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))

    def inside(self, x, y):
        # Even-odd rule by counting edge crossings of a ray to the right.
        result = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y):
                xc = xi + (y - yi) * (xj - xi) / (yj - yi)
                if x < xc:
                    result = not result
            j = i
        return result


class Capsule(Shape):
    """A segment with round ends whose radius runs from r0 to r1 (a tapered stroke)."""

    def __init__(self, x0, y0, x1, y1, r0, r1=None):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.r0 = r0
        self.r1 = r0 if r1 is None else r1
        self.dx, self.dy = x1 - x0, y1 - y0
        self.len2 = self.dx * self.dx + self.dy * self.dy

    def bbox(self):
        r = max(self.r0, self.r1)
        return (min(self.x0, self.x1) - r, min(self.y0, self.y1) - r,
                max(self.x0, self.x1) + r, max(self.y0, self.y1) + r)

    def inside(self, x, y):
        px, py = x - self.x0, y - self.y0
        t = 0.0 if self.len2 == 0 else (px * self.dx + py * self.dy) / self.len2
        t = min(1.0, max(0.0, t))
        ex, ey = px - t * self.dx, py - t * self.dy
        r = self.r0 + (self.r1 - self.r0) * t
        return ex * ex + ey * ey <= r * r


class Heart(Shape):
    """The curve (u^2 + v^2 - 1)^3 - u^2 v^3 = 0 (v upwards), scaled by s pixels per unit.

    It reaches about u = +-1.14 sideways, v = 1.24 at the lobes and v = -1 at the tip;
    (cx, cy) is the pixel where u = v = 0.
    """

    def __init__(self, cx, cy, s):
        self.cx, self.cy, self.s = cx, cy, s

    def bbox(self):
        s = self.s
        return (self.cx - 1.2 * s, self.cy - 1.3 * s, self.cx + 1.2 * s, self.cy + 1.05 * s)

    def inside(self, x, y):
        u = (x - self.cx) / self.s
        v = (self.cy - y) / self.s
        a = u * u + v * v - 1.0
        return a * a * a - u * u * v * v * v <= 0.0


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes

    def bbox(self):
        boxes = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def inside(self, x, y):
        return any(s.inside(x, y) for s in self.shapes)


class Difference(Shape):
    """Points of the first shape that are not in the second."""

    def __init__(self, keep, cut):
        self.keep, self.cut = keep, cut

    def bbox(self):
        return self.keep.bbox()

    def inside(self, x, y):
        return self.keep.inside(x, y) and not self.cut.inside(x, y)


class Intersection(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def bbox(self):
        ba, bb = self.a.bbox(), self.b.bbox()
        return (max(ba[0], bb[0]), max(ba[1], bb[1]), min(ba[2], bb[2]), min(ba[3], bb[3]))

    def inside(self, x, y):
        return self.a.inside(x, y) and self.b.inside(x, y)


def bezier_stroke(p0, p1, p2, r0, r1=None, pieces=12):
    """A quadratic Bezier curve drawn as a chain of capsules (radius r0 to r1)."""
    if r1 is None:
        r1 = r0
    pts = []
    for i in range(pieces + 1):
        t = i / pieces
        a, b, c = (1 - t) * (1 - t), 2 * (1 - t) * t, t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    parts = []
    for i in range(pieces):
        ra = r0 + (r1 - r0) * i / pieces
        rb = r0 + (r1 - r0) * (i + 1) / pieces
        parts.append(Capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], ra, rb))
    return Union(*parts)


def mix(c0, c1, t):
    """Linear blend of two RGB colours, t = 0 gives c0, t = 1 gives c1."""
    t = min(1.0, max(0.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def radial(cx, cy, r, inner, outer):
    """Colour function: inner at (cx, cy), outer at distance r and beyond."""
    def colour(x, y):
        return mix(inner, outer, math.hypot(x - cx, y - cy) / r)
    return colour


def linear(x0, y0, x1, y1, c0, c1):
    """Colour function: c0 at (x0, y0), c1 at (x1, y1), constant across."""
    dx, dy = x1 - x0, y1 - y0
    d2 = dx * dx + dy * dy

    def colour(x, y):
        return mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / d2)
    return colour


class Canvas:
    # 4 x 4 sub-samples per pixel where an edge passes; a 2 x 2 pre-test decides
    # the pixels that lie wholly inside or outside (no shape here is thinner than that).
    FINE = [(i + 0.5) / 4.0 for i in range(4)]
    COARSE = [0.125, 0.875]

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.rows = [[list(map(float, background)) for _ in range(width)] for _ in range(height)]

    def fill_with(self, colour_at):
        """Sets every pixel from a colour function (for backgrounds)."""
        for y in range(self.height):
            for x in range(self.width):
                self.rows[y][x] = list(colour_at(x + 0.5, y + 0.5))

    def coverage(self, shape, x, y):
        inside = shape.inside
        coarse = sum(1 for sy in self.COARSE for sx in self.COARSE if inside(x + sx, y + sy))
        if coarse == 0:
            return 0.0
        if coarse == 4:
            return 1.0
        hits = sum(1 for sy in self.FINE for sx in self.FINE if inside(x + sx, y + sy))
        return hits / 16.0

    def paint(self, shape, colour, opacity=1.0):
        """Paints shape with a fixed colour or a colour function of (x, y)."""
        bx0, by0, bx1, by1 = shape.bbox()
        x0, y0 = max(0, int(math.floor(bx0))), max(0, int(math.floor(by0)))
        x1, y1 = min(self.width, int(math.ceil(bx1)) + 1), min(self.height, int(math.ceil(by1)) + 1)
        for y in range(y0, y1):
            row = self.rows[y]
            for x in range(x0, x1):
                cov = self.coverage(shape, x, y)
                if cov == 0.0:
                    continue
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                a = cov * opacity
                p = row[x]
                p[0] += (c[0] - p[0]) * a
                p[1] += (c[1] - p[1]) * a
                p[2] += (c[2] - p[2]) * a

    def paint_glow(self, cx, cy, rx, ry, angle_deg, colour, peak):
        """A soft spot: opacity peak at the centre, falling smoothly to 0 at the ellipse edge."""
        a = math.radians(angle_deg)
        ca, sa = math.cos(a), math.sin(a)
        r = max(rx, ry)
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 2)):
            row = self.rows[y]
            for x in range(max(0, int(cx - r)), min(self.width, int(cx + r) + 2)):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u = (dx * ca + dy * sa) / rx
                v = (-dx * sa + dy * ca) / ry
                d2 = u * u + v * v
                if d2 >= 1.0:
                    continue
                k = peak * (1.0 - d2) * (1.0 - d2)
                p = row[x]
                p[0] += (colour[0] - p[0]) * k
                p[1] += (colour[1] - p[1]) * k
                p[2] += (colour[2] - p[2]) * k

    def save_bmp(self, path):
        """Uncompressed 24-bit BMP, rows stored bottom-up, each padded to 4 bytes."""
        row_size = (self.width * 3 + 3) // 4 * 4
        image_size = row_size * self.height
        data = bytearray()
        for y in range(self.height - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.rows[y]:
                line += bytes((clamp_byte(b), clamp_byte(g), clamp_byte(r)))
            line += b"\0" * (row_size - len(line))
            data += line
        pixels_per_metre = 2835  # 72 dpi
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0,
                           image_size, pixels_per_metre, pixels_per_metre, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + bytes(data))


def clamp_byte(v):
    return max(0, min(255, int(round(v))))
