#!/usr/bin/python3
# Reads a file of vCards with python3-vobject, as another program would, and prints each
# card's formatted name, structured name (given, family), work address (box, extended,
# street, locality, region, code, country), note and e-mail as one JSON list.
import json
import sys

import vobject

with open(sys.argv[1], encoding="utf-8") as f:
    cards = list(vobject.readComponents(f.read()))
out = []
for card in cards:
    n = card.n.value if hasattr(card, "n") else None
    adr = card.adr.value if hasattr(card, "adr") else None
    out.append({
        "fn": card.fn.value if hasattr(card, "fn") else "",
        "n": [n.given, n.family] if n else [],
        "adr": [adr.box, adr.extended, adr.street, adr.city, adr.region, adr.code, adr.country] if adr else [],
        "note": card.note.value if hasattr(card, "note") else "",
        "email": card.email.value if hasattr(card, "email") else "",
    })
print(json.dumps(out, ensure_ascii=False))
