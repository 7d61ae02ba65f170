#!/usr/bin/env python3
"""Draws the diagram control's cursors and its auto-pan marker.

Writes one Windows cursor file (32 x 32, 32-bit colour with alpha) per cursor and the
marker as a 24-bit bitmap whose white stands for transparent, into the folder of this
script (or the folder given). Run it again after changing a drawing; the files are
committed and compiled into lv_diagram by its CMakeLists.txt.
"""

import math
import os
import struct
import sys

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def set(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def fill_polygon(self, points, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, colour)

    def outlined_polygon(self, points):
        """A white shape with a black edge one pixel wide, as system cursors are drawn."""
        self.fill_polygon(points, BLACK)
        self.fill_polygon(shrink(points, 1.0), WHITE)

    def ring(self, cx, cy, radius, width, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if radius - width <= d <= radius:
                    self.set(x, y, colour)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def shrink(points, by):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy) or 1.0
        out.append((x - (x - cx) * by / d * 1.6, y - (y - cy) * by / d * 1.6))
    return out


ARROW = [(1, 1), (1, 18), (5, 14), (8, 21), (11, 20), (8, 13), (13, 13)]


def arrow_cursor(extra):
    c = Canvas()
    c.outlined_polygon(ARROW)
    extra(c)
    return c, (1, 1)


def node_badge(c):
    for y in range(20, 29):
        for x in range(16, 28):
            edge = y in (20, 28) or x in (16, 27)
            c.set(x, y, BLACK if edge else WHITE)


def link_badge(c):
    for i in range(10):
        for w in (-1, 0, 1):
            c.set(16 + i + w, 28 - i, BLACK)
    for x, y in ((15, 28), (26, 18)):
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                c.set(x + dx, y + dy, BLACK)


def cross():
    c = Canvas()
    for i in range(4, 28):
        if abs(i - 15.5) > 2:
            for w in (15, 16):
                c.set(i, w, BLACK)
                c.set(w, i, BLACK)
    return c, (15, 15)


# Unit directions of the pan arrows: north is up.
DIRECTIONS = {
    "NORTH": (0, -1), "SOUTH": (0, 1), "WEST": (-1, 0), "EAST": (1, 0),
    "NORTHWEST": (-1, -1), "NORTHEAST": (1, -1), "SOUTHWEST": (-1, 1), "SOUTHEAST": (1, 1),
}


def pan_arrow(c, dx, dy):
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    tip = (15.5 + ux * 15, 15.5 + uy * 15)
    base = (15.5 + ux * 9, 15.5 + uy * 9)
    left = (base[0] - uy * 5, base[1] + ux * 5)
    right = (base[0] + uy * 5, base[1] - ux * 5)
    c.outlined_polygon([tip, left, right])


def pan(directions):
    c = Canvas()
    c.ring(15.5, 15.5, 7, 3, BLACK)
    c.ring(15.5, 15.5, 6, 1, WHITE)
    for d in directions:
        pan_arrow(c, *DIRECTIONS[d])
    for y in (15, 16):
        for x in (15, 16):
            c.set(x, y, BLACK)
    return c, (15, 15)


def pen():
    c = Canvas()
    # A pencil lying from the top right to its point at the bottom left.
    c.outlined_polygon([(1, 30), (4, 22), (24, 2), (29, 7), (9, 27)])
    c.fill_polygon([(1, 30), (3, 25), (6, 28)], BLACK)
    return c, (1, 30)


def cursor_file(canvas, hotspot):
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        for x in range(SIZE):
            r, g, b, a = canvas.px[y][x]
            rows.append(struct.pack("<BBBB", b, g, r, a))
    colour = b"".join(rows)
    mask = b""
    for y in range(SIZE - 1, -1, -1):
        bits = 0
        for x in range(SIZE):
            if canvas.px[y][x][3] == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def bitmap_file(canvas):
    stride = (SIZE * 3 + 3) // 4 * 4
    pixels = b""
    for y in range(SIZE - 1, -1, -1):
        row = b""
        for x in range(SIZE):
            r, g, b, a = canvas.px[y][x]
            if a == 0:
                r, g, b = 255, 255, 255
            row += struct.pack("<BBB", b, g, r)
        pixels += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def main(folder):
    cursors = {
        "CURSOR_CROSS": cross(),
        "CURSOR_NODE": arrow_cursor(node_badge),
        "CURSOR_LINK": arrow_cursor(link_badge),
        "CURSOR_AUTOPAN": pan(["NORTH", "SOUTH", "WEST", "EAST"]),
        "CURSOR_PEN": pen(),
    }
    for d in DIRECTIONS:
        cursors[f"CURSOR_{d}PAN"] = pan([d])
    for name, (canvas, hotspot) in cursors.items():
        with open(os.path.join(folder, name.lower() + ".cur"), "wb") as f:
            f.write(cursor_file(canvas, hotspot))
    ghost, _ = pan(["NORTH", "SOUTH", "WEST", "EAST"])
    with open(os.path.join(folder, "bitmap_autopan_ghost.bmp"), "wb") as f:
        f.write(bitmap_file(ghost))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
