# Reads "value text hex flip html" lines (value, ColorToHex, HexToColor, FlipColor and
# HTMLColorToColor, numbers in decimal); prints each line that disagrees with Python's
# reading of the text and its byte swap, then "checked N".
import sys

def swap(v):
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF)

n = 0
for line in sys.stdin:
    value, text, hexed, flipped, html = line.split()
    value, hexed, flipped, html = int(value), int(hexed), int(flipped), int(html)
    n += 1
    ok = (text == "#%06x" % value and int(text[1:], 16) == value and hexed == value
          and flipped == swap(value) and html == swap(value))
    if not ok:
        print("mismatch", line.strip())
print("checked", n)
