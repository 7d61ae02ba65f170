#!/usr/bin/python3
# Slices each "HTML Format" block at its header's byte offsets and prints what lies there:
# the DOCTYPE just before StartHTML (which points at the page's own first byte), the
# markers around the fragment, the end, and the fragment's elements as html5lib parses it.
import re
import sys

import html5lib

for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    if data.endswith(b'\0'):
        data = data[:-1]
    numbers = {k.decode(): int(v) for k, v in re.findall(rb'(\w+):(\d{10})', data[:200])}
    start, end = numbers['StartHTML'], numbers['EndHTML']
    fstart, fend = numbers['StartFragment'], numbers['EndFragment']
    doctype = b'<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">'
    ok = (data[:start].endswith(doctype) and data[fstart - 20:fstart] == b'<!--StartFragment-->'
          and data[fend:fend + 18] == b'<!--EndFragment-->' and end == len(data)
          and numbers['StartSelection'] == fstart and numbers['EndSelection'] == fend)
    fragment = data[fstart:fend].decode('utf-8')
    tree = html5lib.parseFragment(fragment, namespaceHTMLElements=False)
    tags = [e.tag for e in tree.iter() if isinstance(e.tag, str)][1:]
    print('ok' if ok else 'BAD', repr(fragment), tags)
