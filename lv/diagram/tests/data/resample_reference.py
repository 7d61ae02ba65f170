#!/usr/bin/env python3
"""Reference resampler for the tests, written from the filter formulas alone.

Each line of the case file (argv[1]) reads: filter radius sw sh dw dh input output,
where input holds sw*sh RGB triples (row by row) and output receives dw*dh of them.
Kernels run in single precision: every operation is rounded to a 32-bit float.
"""
import math
import struct
import sys


def f(x):
    return struct.unpack("f", struct.pack("f", x))[0]


PI = f(math.pi)
TWO_THIRDS, SIXTEEN_THIRDS, SEVEN_THIRDS, THIRTY_TWO_THIRDS = f(2 / 3), f(16 / 3), f(7 / 3), f(32 / 3)


def sinc(x):
    if x == 0:
        return 1.0
    px = f(PI * x)
    return f(f(math.sin(px)) / px)


def kernel(name, x):
    ax = abs(x)
    xx = f(x * x)
    if name == "box":
        return 1.0 if -0.5 < x <= 0.5 else 0.0
    if name == "triangle":
        return f(1 - ax) if ax < 1 else 0.0
    if name == "hermite":
        return f(f(f(f(2 * ax) - 3) * xx) + 1) if ax < 1 else 0.0
    if name == "bell":
        if ax < 0.5:
            return f(0.75 - xx)
        t = f(ax - 1.5)
        return f(0.5 * f(t * t)) if ax < 1.5 else 0.0
    if name == "bspline":
        if ax < 1:
            return f(f(f(0.5 * f(xx * ax)) - xx) + TWO_THIRDS)
        t = f(2 - ax)
        return f(f(f(t * t) * t) / 6) if ax < 2 else 0.0
    if name == "lanczos3":
        return f(sinc(x) * sinc(f(x / 3))) if ax < 3 else 0.0
    if name == "mitchell":
        if ax < 1:
            return f(f(f(f(7 * f(xx * ax)) - f(12 * xx)) + SIXTEEN_THIRDS) / 6)
        if ax < 2:
            v = f(f(-SEVEN_THIRDS) * f(xx * ax))
            v = f(v + f(12 * xx))
            v = f(v - f(20 * ax))
            v = f(v + THIRTY_TWO_THIRDS)
            return f(v / 6)
        return 0.0
    raise ValueError(name)


DEFAULT_RADIUS = {"box": 0.5, "triangle": 1.0, "hermite": 1.0, "bell": 1.5, "bspline": 2.0,
                  "lanczos3": 3.0, "mitchell": 2.0}


def contributors(name, radius, source, target):
    r = f(radius) if radius > 0 else DEFAULT_RADIUS[name]
    s = f((target - 1) / (source - 1))
    lists = []
    for i in range(target):
        c = f(i / s)
        window = r if s >= 1 else f(r / s)
        entry = []
        for j in range(math.floor(f(c - window)), math.ceil(f(c + window)) + 1):
            d = f(c - j)
            if s >= 1:
                w = round(f(kernel(name, d) * 256))
            else:
                w = round(f(f(kernel(name, f(d * s)) * s) * 256))
            if w == 0:
                continue
            n = -j if j < 0 else (2 * source - 1 - j if j >= source else j)
            entry.append((w, min(max(n, 0), source - 1)))
        lists.append(entry)
    return lists


def clamp_byte(v):
    return 0 if v < 0 else (255 if v > 255 else v)


def channel(total, weights):
    if weights != 0:
        q = abs(total) // abs(weights)
        return clamp_byte(q if (total < 0) == (weights < 0) else -q)
    return clamp_byte((total & 0xFFFFFFFF) >> 8)


def resample_line(line, entries):
    out = []
    for entry in entries:
        sums = [0, 0, 0]
        weights = 0
        for w, n in entry:
            for k in range(3):
                sums[k] += w * line[n][k]
            weights += w
        out.append(tuple(channel(sums[k], weights) for k in range(3)))
    return out


def main():
    for case in open(sys.argv[1]).read().split("\n"):
        if not case.strip():
            continue
        name, radius, sw, sh, dw, dh, path_in, path_out = case.split()
        sw, sh, dw, dh, radius = int(sw), int(sh), int(dw), int(dh), float(radius)
        data = open(path_in, "rb").read()
        rows = [[tuple(data[3 * (y * sw + x):3 * (y * sw + x) + 3]) for x in range(sw)] for y in range(sh)]
        columns = contributors(name, radius, sw, dw)
        work = [resample_line(row, columns) for row in rows]
        vertical = contributors(name, radius, sh, dh)
        target = [[None] * dw for _ in range(dh)]
        for x in range(dw):
            column = resample_line([work[y][x] for y in range(sh)], vertical)
            for y in range(dh):
                target[y][x] = column[y]
        with open(path_out, "wb") as out:
            out.write(bytes(v for row in target for pixel in row for v in pixel))


main()
