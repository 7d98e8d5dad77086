#!/usr/bin/env python3
"""Draws the pictures of the built-in project template: the toolbar button pictures
(datamisc/ButtonImg0..8, 24x24 PNG with alpha), the company logo (complogo.bmp, 40x40) and the
table-of-contents strip (tocimg.bmp, 42 pictures of 16x16 side by side, magenta where a
picture is transparent).

Everything is computed from the shapes below, so running the script again gives the same bytes.
  python3 make_pictures.py           writes the pictures beside this script
  python3 make_pictures.py --check   exits 1 when a committed picture differs from a fresh one
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SUBSAMPLES = 4  # per side: coverage of a pixel is the share of its 4x4 sample points inside
MAGENTA = (255, 0, 255)

# --- Shapes: functions of a point (x, y) in pixel units that say whether it lies inside.


def polygon(*points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def rect(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def line(x1, y1, x2, y2, width):
    length2 = (x2 - x1) ** 2 + (y2 - y1) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / length2))
        px, py = x1 + t * (x2 - x1), y1 + t * (y2 - y1)
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(*corners)


# --- Canvases


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [list(background) for _ in range(width * height)]

    def coverage(self, shape, px, py):
        step = 1.0 / SUBSAMPLES
        hits = sum(shape(px + (i + 0.5) * step, py + (j + 0.5) * step)
                   for i in range(SUBSAMPLES) for j in range(SUBSAMPLES))
        return hits / (SUBSAMPLES * SUBSAMPLES)

    def fill(self, shape, colour, left=0, top=0, size=None):
        """Paints `shape`, given in the coordinates of a tile at (left, top), in `colour`."""
        width = size or self.width
        height = size or self.height
        for py in range(height):
            for px in range(width):
                share = self.coverage(shape, px, py)
                if share > 0:
                    self.paint((top + py) * self.width + left + px, colour, share)


class RgbaCanvas(Canvas):
    """Smooth edges through the alpha channel."""

    def __init__(self, width, height):
        super().__init__(width, height, (0, 0, 0, 0))

    def paint(self, index, colour, share):
        old = self.pixels[index]
        old_alpha = old[3] / 255
        alpha = share + old_alpha * (1 - share)
        mixed = [round((c * share + o * old_alpha * (1 - share)) / alpha)
                 for c, o in zip(colour, old[:3])]
        self.pixels[index] = mixed + [round(alpha * 255)]


class KeyedCanvas(Canvas):
    """Hard edges over a key colour, for bitmaps without alpha."""

    def paint(self, index, colour, share):
        if share >= 0.5:
            self.pixels[index] = list(colour)


# --- File formats


def png_bytes(canvas):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(
        b"\x00" + bytes(v for p in canvas.pixels[y * canvas.width:(y + 1) * canvas.width]
                        for v in p)
        for y in range(canvas.height))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def bmp_bytes(canvas):
    """24 bits a pixel, rows bottom-up, each padded to four bytes."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for r, g, b in canvas.pixels[y * canvas.width:(y + 1) * canvas.width]:
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\x00" * (stride - len(row)))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(image),
                       2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    return header + info + image


# --- Toolbar buttons, 24x24: Home, Reload, Back, Next, Print, Search, Contents, Favorites, Exit

INK = (52, 73, 94, 255)
BLUE = (41, 128, 185, 255)
GREEN = (39, 174, 96, 255)
PAPER = (250, 250, 250, 255)
GOLD = (241, 196, 15, 255)
RED = (192, 57, 43, 255)


def arrow(pointing_right):
    points = [(3, 12), (11, 4), (11, 9), (21, 9), (21, 15), (11, 15), (11, 20)]
    if pointing_right:
        points = [(24 - x, y) for x, y in points]
    return [(polygon(*points), GREEN)]


def reload_arrow():
    gap = polygon((12, 12), (24, 0), (24, 12))
    return [(minus(ring(12, 12, 8.5, 5.5), gap), BLUE),
            (polygon((15.5, 2.5), (22.5, 9.5), (14, 11.5)), BLUE)]


BUTTONS = [
    [(polygon((2, 12), (12, 2.5), (22, 12)), RED),
     (minus(rect(5, 11, 19, 21), rect(10, 14, 14, 21)), INK)],
    reload_arrow(),
    arrow(False),
    arrow(True),
    [(rect(7, 3, 17, 9), PAPER), (minus(rect(7, 3, 17, 9), rect(8, 4, 16, 9)), INK),
     (rect(3, 9, 21, 17), INK), (rect(7, 14, 17, 21), PAPER),
     (minus(rect(7, 14, 17, 21), rect(8, 14, 16, 20)), INK),
     (rect(9, 16, 15, 17), INK), (rect(9, 18, 14, 19), INK), (disc(18, 11.5, 1), GREEN)],
    [(disc(10, 10, 5), PAPER), (ring(10, 10, 7, 5), INK), (line(15, 15, 20.5, 20.5, 3.5), INK)],
    [piece for row in range(3) for piece in (
        (disc(5, 6 + row * 6, 1.8), BLUE), (rect(9, 5 + row * 6, 21, 7 + row * 6), INK))],
    [(star(12, 12.5, 10, 4.2), GOLD)],
    [(disc(12, 12, 10), RED),
     (line(8, 8, 16, 16, 3), PAPER), (line(16, 8, 8, 16, 3), PAPER)],
]


def button_picture(pieces):
    canvas = RgbaCanvas(24, 24)
    for shape, colour in pieces:
        canvas.fill(shape, colour)
    return png_bytes(canvas)


# --- Company logo, 40x40: threads woven over and under, the weft of Weftpress


def logo_picture():
    canvas = KeyedCanvas(40, 40, (255, 255, 255))
    warp, weft = (41, 128, 185), (230, 126, 34)
    bands = [(4 + 8 * i, 10 + 8 * i) for i in range(4)]
    for k, (a, b) in enumerate(bands):
        canvas.fill(rect(a, 2, b, 38), warp)
    for k, (a, b) in enumerate(bands):
        canvas.fill(rect(2, a, 38, b), weft)
        for m, (c, d) in enumerate(bands):
            if (k + m) % 2 == 0:  # the warp thread passes over here
                canvas.fill(rect(c, a, d, b), warp)
    return bmp_bytes(canvas)


# --- Table-of-contents strip: fourteen pictures in three colour families. Pictures 0 and 1 are
# the closed and the open book that every entry of a new table of contents shows.


def toc_shapes(main, light):
    dark = tuple(c * 3 // 5 for c in main)
    white = (255, 255, 255)
    return [
        [(rect(3, 1, 13, 15), dark), (rect(4, 1, 13, 14), main), (rect(5, 3, 11, 5), light)],
        [(polygon((1, 3), (8, 5), (8, 14), (1, 12)), main),
         (polygon((15, 3), (8, 5), (8, 14), (15, 12)), main),
         (polygon((2, 4.5), (7, 6), (7, 12), (2, 11)), white),
         (polygon((14, 4.5), (9, 6), (9, 12), (14, 11)), white)],
        [(polygon((3, 1), (10, 1), (13, 4), (13, 15), (3, 15)), dark),
         (polygon((4, 2), (9, 2), (12, 5), (12, 14), (4, 14)), white),
         (rect(6, 7, 11, 8), main), (rect(6, 9, 11, 10), main), (rect(6, 11, 10, 12), main)],
        [(rect(1, 3, 7, 5), dark), (rect(1, 4, 15, 14), main), (rect(1, 6, 15, 7), light)],
        [(rect(1, 3, 7, 5), dark), (rect(1, 4, 13, 14), dark),
         (polygon((3, 7), (15, 7), (13, 14), (1, 14)), main)],
        [(disc(8, 8, 7), main), (ring(8, 8, 7, 6), dark), (rect(1, 7.5, 15, 8.5), light),
         (line(8, 1, 8, 15, 1), light), (ring(8, 8, 4, 3), light)],
        [(rect(1, 2, 15, 14), dark), (rect(2, 3, 14, 13), white), (disc(5.5, 6, 1.5), main),
         (polygon((3, 12), (7, 7), (10, 10), (11.5, 8.5), (13, 12)), main)],
        [(line(11, 2, 11, 12, 1.5), dark), (disc(8.5, 12, 2.5), main),
         (polygon((10.5, 1.5), (15, 4), (15, 6), (10.5, 4)), dark)],
        [(rect(1, 3, 15, 13), dark), (rect(4, 4, 12, 12), main),
         *[(rect(2, y, 3, y + 1), white) for y in (4, 6, 8, 10)],
         *[(rect(13, y, 14, y + 1), white) for y in (4, 6, 8, 10)]],
        [(star(8, 8.5, 7.5, 3.2), main)],
        [(disc(8, 8, 7), main), (rect(7, 7, 9, 12), white), (disc(8, 4.5, 1.2), white)],
        [(disc(8, 8, 7), main), (minus(ring(8, 6, 3, 1.6), rect(3, 6, 8, 10)), white),
         (rect(7.2, 7.5, 8.8, 10), white), (disc(8, 12, 1.1), white)],
        [(minus(ring(8, 6, 4, 2.5), rect(3, 6, 13, 10)), dark), (rect(3, 7, 13, 15), main),
         (rect(7, 9, 9, 13), dark)],
        [(line(2, 8.5, 6, 12.5, 2.5), main), (line(6, 12.5, 14, 3.5, 2.5), main)],
    ]


FAMILIES = [((41, 98, 185), (174, 214, 241)),
            ((30, 132, 73), (171, 235, 198)),
            ((176, 58, 46), (245, 183, 177))]


def toc_strip():
    pictures = [shape for main, light in FAMILIES for shape in toc_shapes(main, light)]
    canvas = KeyedCanvas(16 * len(pictures), 16, MAGENTA)
    for index, pieces in enumerate(pictures):
        for shape, colour in pieces:
            canvas.fill(shape, colour, left=16 * index, top=0, size=16)
    return bmp_bytes(canvas)


def pictures():
    result = {os.path.join("datamisc", "ButtonImg%d" % i): button_picture(pieces)
              for i, pieces in enumerate(BUTTONS)}
    result["complogo.bmp"] = logo_picture()
    result["tocimg.bmp"] = toc_strip()
    return result


def main():
    check = sys.argv[1:] == ["--check"]
    differing = []
    for name, data in sorted(pictures().items()):
        path = os.path.join(HERE, name)
        if check:
            with open(path, "rb") as committed:
                if committed.read() != data:
                    differing.append(name)
        else:
            with open(path, "wb") as out:
                out.write(data)
    for name in differing:
        print("differs from a fresh drawing:", name)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
