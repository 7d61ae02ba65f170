# Reads "value suffix target dpi" lines; writes the length in the target unit under CSS's
# absolute units (1in = 2.54cm = 25.4mm = 72pt = 6pc = 96px at 96 dpi; px at the given dpi).
import sys

TWIPS = {"in": 1440.0, "cm": 1440.0 / 2.54, "mm": 144.0 / 2.54, "pt": 20.0, "pc": 240.0}
for line in sys.stdin:
    value, suffix, target, dpi = line.split()
    dpi = float(dpi)
    units = dict(TWIPS, px=1440.0 / dpi, tw=1.0)
    print(repr(float(value) * units[suffix] / units[target]))
