#!/usr/bin/env python3
"""Writes a placeable WMF by hand, record by record, as another program would: a red
rectangle, a green ellipse, a blue triangle, a square with a square hole, a line and the
text "Hello". Usage: make_wmf.py OUT.wmf"""
import struct
import sys

records = []


def rec(function, *words):
    records.append(struct.pack('<IH', 3 + len(words), function) + b''.join(struct.pack('<H', w & 0xFFFF) for w in words))


def color(r, g, b):
    return [r | (g << 8), b]


def text_words(data):
    if len(data) % 2:
        data += b'\0'
    return list(struct.unpack('<%dh' % (len(data) // 2), data))


rec(0x020B, 0, 0)                         # SETWINDOWORG y, x
rec(0x020C, 1440, 2880)                   # SETWINDOWEXT height, width
rec(0x02FC, 0, *color(255, 0, 0), 0)      # brush 0: solid red
rec(0x02FA, 5, 0, 0, *color(0, 0, 0))     # pen 1: null
rec(0x012D, 0)
rec(0x012D, 1)
rec(0x041B, 720, 1440, 0, 0)              # RECTANGLE bottom, right, top, left
rec(0x02FC, 0, *color(0, 255, 0), 0)      # brush 2: green
rec(0x012D, 2)
rec(0x0418, 1440, 2880, 720, 1440)        # ELLIPSE
rec(0x01F0, 0)                            # slot 0 free again
rec(0x02FC, 0, *color(0, 0, 255), 0)      # brush 0: blue
rec(0x012D, 0)
rec(0x0324, 3, 0, 1440, 720, 720, 1440, 1440)  # POLYGON
rec(0x0106, 1)                            # ALTERNATE
rec(0x0538, 2, 4, 4,                      # POLYPOLYGON: a square with a hole
    1500, 100, 2800, 100, 2800, 700, 1500, 700,
    1800, 250, 2500, 250, 2500, 550, 1800, 550)
rec(0x02FA, 0, 0, 0, *color(0, 0, 0))     # pen 3: black, one pixel
rec(0x012D, 3)
rec(0x0214, 1440, 0)                      # MOVETO y, x
rec(0x0213, 1440, 1440)                   # LINETO
face = b'Arial'.ljust(32, b'\0')
rec(0x02FB, -240, 0, 0, 0, 400, 0, 0, 0, 0, *text_words(face))  # font 4: 16 pixels
rec(0x012D, 4)
rec(0x0209, *color(0, 0, 128))            # SETTEXTCOLOR
rec(0x0102, 1)                            # TRANSPARENT
rec(0x0521, 5, *text_words(b'Hello'), 800, 1500)  # TEXTOUT count, text, y, x
rec(0x0000)                               # EOF

body = b''.join(records)
header_words = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, 5,
                           max(len(r) for r in records) // 2, 0)
placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 2880, 1440, 1440, 0)
checksum = 0
for (w,) in struct.iter_unpack('<H', placeable):
    checksum ^= w
with open(sys.argv[1], 'wb') as out:
    out.write(placeable + struct.pack('<H', checksum) + header_words + body)
