#!/usr/bin/python3
# Reads a file of vCards with python3-vobject, as another program would, and prints each
# card's formatted name and note as one JSON list of pairs.
import json
import sys

import vobject

with open(sys.argv[1], encoding="utf-8") as f:
    cards = list(vobject.readComponents(f.read()))
out = []
for card in cards:
    name = card.fn.value if hasattr(card, "fn") else ""
    note = card.note.value if hasattr(card, "note") else ""
    out.append([name, note])
print(json.dumps(out))
