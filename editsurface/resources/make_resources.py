#!/usr/bin/env python3
"""Draws the editing designer's icons (PNG, 24-bit, no alpha) and its three table
resize cursors (monochrome .cur, 32 x 32, hot spot 15, 15) into the folder of this script
(or the folder given). Run it again after changing a drawing; the files are committed and
compiled into editsurface by its CMakeLists.txt.
"""

import os
import struct
import sys
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
PALE = (224, 224, 224)
BLUE = (0, 64, 160)
SKY = (96, 144, 224)
RED = (200, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (255, 224, 96)
MAGENTA = (255, 0, 255)  # the colour that painters leave out when they draw transparent


class Picture:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.px = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """Fills [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.set(x, top, colour)
            self.set(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.set(left, y, colour)
            self.set(right - 1, y, colour)

    def glyph(self, x0, y0, rows, colour):
        """Draws a pixel pattern: '#' marks a pixel."""
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    self.set(x0 + dx, y0 + dy, colour)

    def png(self):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def calendar(size):
    """A window with a blue title bar over a grid of grey day squares."""
    p = Picture(size, size)
    p.fill(0, 0, size, size, WHITE)
    p.frame(0, 0, size, size, GREY)
    bar = 4 if size >= 16 else 3
    p.fill(1, 1, size - 1, 1 + bar, BLUE)
    p.set(size - 3, 2, WHITE)  # the window's close box
    cell = 3 if size >= 16 else 2
    top = 2 + bar
    y = top
    while y + cell <= size - 1:
        x = 2
        while x + cell <= size - 1:
            p.fill(x, y, x + cell - 1, y + cell - 1, LIGHT)
            x += cell
        y += cell
    p.fill(size - 2 - cell * 2, top + cell, size - 3 - cell, top + cell * 2 - 1, RED)  # today
    return p


def row_icon():
    p = Picture(15, 15, PALE)
    p.frame(0, 0, 15, 15, GREY)
    for y in (4, 7, 10):
        p.fill(3, y, 12, y + 2, BLUE if y == 7 else GREY)
    return p


def column_icon():
    p = Picture(15, 15, PALE)
    p.frame(0, 0, 15, 15, GREY)
    for x in (4, 7, 10):
        p.fill(x, 3, x + 2, 12, BLUE if x == 7 else GREY)
    return p


def formula_icon():
    p = Picture(12, 10, WHITE)
    p.glyph(1, 1, ["  ##  ", " #    ", "####  ", " #  # #", " #   # ", " #  # #", "#      ", "       "], BLUE)
    return p


def text_type_icon():
    p = Picture(19, 11, WHITE)
    p.frame(0, 0, 19, 11, GREY)
    p.glyph(2, 2, [" #  #    ", "# # ###  ###", "### # # #", "# # ###  ###", "            "], BLACK)
    p.fill(15, 2, 16, 9, BLACK)  # the text cursor
    return p


def number_type_icon():
    p = Picture(17, 10, WHITE)
    p.frame(0, 0, 17, 10, GREY)
    p.glyph(2, 2, [" #  ### ###", "##    #   #", " #  ###  ##", " #  #     #", "### ### ###"], BLACK)
    return p


def rich_text_icon():
    p = Picture(12, 12, WHITE)
    p.frame(0, 0, 12, 12, GREY)
    p.glyph(2, 2, ["###", "# #", "## ", "# #", "###"], BLACK)  # a bold B
    p.fill(6, 3, 10, 4, RED)
    p.fill(6, 5, 10, 6, BLUE)
    p.fill(2, 8, 10, 9, GREEN)
    return p


def sort_icon():
    p = Picture(14, 14, PALE)
    p.frame(0, 0, 14, 14, GREY)
    p.glyph(2, 3, ["   #   ", "  ###  ", " ##### ", "   #   ", "   #   ", "   #   ", "   #   "], BLACK)
    p.glyph(7, 4, ["  #  ", "  #  ", "  #  ", "  #  ", "#####", " ### ", "  #  "], BLUE)
    return p


def quick_fill_icon():
    p = Picture(12, 12, LIGHT)
    p.frame(0, 0, 12, 12, GREY)
    p.glyph(3, 4, ["######", " #### ", "  ##  "], BLACK)
    return p


def invalid_source_icon():
    p = Picture(16, 16, WHITE)
    p.frame(0, 0, 16, 16, RED)
    for i in range(3, 13):
        for w in (0, 1):
            p.set(i + w, i, RED)
            p.set(15 - i - w, i, RED)
    return p


def default_section_icon():
    p = Picture(15, 15, PALE)
    p.frame(0, 0, 15, 15, GREY)
    p.fill(3, 7, 12, 8, BLACK)  # a plus in a box
    p.fill(7, 3, 8, 12, BLACK)
    return p


def section_icon(kind):
    """The seven icons that a section's icon attribute chooses from."""
    p = Picture(16, 16, WHITE)
    if kind == 0:  # a folder
        p.fill(1, 4, 15, 14, YELLOW)
        p.fill(1, 3, 7, 5, YELLOW)
        p.frame(1, 4, 15, 14, GREY)
    elif kind == 1:  # a page
        p.fill(3, 1, 13, 15, WHITE)
        p.frame(3, 1, 13, 15, GREY)
        for y in (4, 7, 10):
            p.fill(5, y, 11, y + 1, BLUE)
    elif kind == 2:  # a tick
        p.glyph(2, 4, ["           ##", "          ## ", "         ##  ", "##      ##   ", " ##    ##    ",
                       "  ##  ##     ", "   ####      ", "    ##       "], GREEN)
    elif kind == 3:  # a warning sign
        for y in range(2, 14):
            half = (y - 2) // 2
            p.fill(8 - half - 1, y, 8 + half + 1, y + 1, YELLOW)
        p.fill(7, 5, 9, 10, BLACK)
        p.fill(7, 11, 9, 13, BLACK)
    elif kind == 4:  # a person, 8-bit
        p.fill(6, 2, 10, 6, SKY)
        p.fill(4, 7, 12, 14, BLUE)
    elif kind == 5:  # a clock, 8-bit
        for y in range(16):
            for x in range(16):
                d = (x - 7.5) ** 2 + (y - 7.5) ** 2
                if d <= 49:
                    p.set(x, y, GREY if d > 36 else WHITE)
        p.fill(7, 3, 9, 8, BLACK)
        p.fill(7, 7, 12, 9, BLACK)
    else:  # a star
        p.glyph(1, 1, ["       ##      ", "      ####     ", "      ####     ", "##############",
                       " ############ ", "  ##########  ", "   ########   ", "  ##########  ",
                       "  ####  ####  ", " ###      ### ", " ##        ## "], (230, 160, 0))
    return p


def cursor(kind):
    """A monochrome 32 x 32 cursor file with its hot spot at (15, 15): two black arrows
    around a bar of two lines, drawn over white, the rest transparent."""
    size = 32
    shape = [[None] * size for _ in range(size)]  # None transparent, else 0 black / 1 white

    def put(x, y, v):
        if 0 <= x < size and 0 <= y < size:
            shape[y][x] = v

    def arrows(horizontal):
        for t in range(-9, 10):
            for w in (-1, 0, 1):
                put(15 + t, 15 + w, 0) if horizontal else put(15 + w, 15 + t, 0)
        for i in range(5):
            for j in range(-i, i + 1):
                if horizontal:
                    put(6 + i, 15 + j, 0)
                    put(24 - i, 15 + j, 0)
                else:
                    put(15 + j, 6 + i, 0)
                    put(15 + j, 24 - i, 0)
        for t in range(-6, 7):  # the bar being moved
            if horizontal:
                put(14, 15 + t, 0)
                put(16, 15 + t, 0)
            else:
                put(15 + t, 14, 0)
                put(15 + t, 16, 0)

    if kind in (0, 2):
        arrows(True)
    if kind in (1, 2):
        arrows(False)
    # A white halo one pixel wide, as system cursors have.
    for y in range(size):
        for x in range(size):
            if shape[y][x] is None and any(
                    0 <= x + dx < size and 0 <= y + dy < size and shape[y + dy][x + dx] == 0
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                shape[y][x] = 1
    xor, mask = b"", b""
    for y in reversed(range(size)):  # bottom row first
        xbits = mbits = 0
        for x in range(size):
            v = shape[y][x]
            xbits = (xbits << 1) | (1 if v == 1 else 0)
            mbits = (mbits << 1) | (1 if v is None else 0)
        xor += struct.pack(">I", xbits)
        mask += struct.pack(">I", mbits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor + mask
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, 15, 15, len(image), 22) + image


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = {
        10001: row_icon(), 10002: column_icon(), 10004: calendar(16), 10005: calendar(13),
        10006: formula_icon(), 10007: text_type_icon(), 10008: number_type_icon(), 10009: rich_text_icon(),
        10010: sort_icon(), 10011: quick_fill_icon(), 10012: invalid_source_icon(), 10100: default_section_icon(),
    }
    for i in range(7):
        pictures[10101 + i] = section_icon(i)
    for number, picture in pictures.items():
        with open(os.path.join(folder, f"{number}.png"), "wb") as f:
            f.write(picture.png())
    for i in range(3):
        with open(os.path.join(folder, f"{10200 + i}.cur"), "wb") as f:
            f.write(cursor(i))


if __name__ == "__main__":
    main()
