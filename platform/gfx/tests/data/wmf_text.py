#!/usr/bin/env python3
"""Prints the text of a placeable WMF's TEXTOUT and EXTTEXTOUT records as UTF-8, one record
a line, each decoded by Python's codecs in the code page of the character set of the font
selected when it is drawn, as a reader of the format does. Usage: wmf_text.py IN.wmf"""
import struct
import sys

CODECS = {0: 'cp1252', 1: 'cp1252', 238: 'cp1250', 204: 'cp1251', 161: 'cp1253', 162: 'cp1254',
          186: 'cp1257', 163: 'cp1258', 177: 'cp1255', 178: 'cp1256', 222: 'cp874', 134: 'gbk',
          128: 'cp932', 129: 'cp949', 136: 'cp950'}
CREATES = {0x00F7, 0x01F9, 0x0142, 0x02FA, 0x02FB, 0x02FC, 0x06FF}

data = open(sys.argv[1], 'rb').read()
at = 22 if data[:4] == b'\xd7\xcd\xc6\x9a' else 0
at += struct.unpack_from('<H', data, at + 2)[0] * 2
objects = {}
font = 0
out = sys.stdout.buffer
while at + 6 <= len(data):
    size, function = struct.unpack_from('<IH', data, at)
    params = data[at + 6:at + size * 2]
    at += size * 2
    if size < 3 or function == 0:
        break
    if function in CREATES:
        slot = next(i for i in range(len(objects) + 1) if i not in objects)
        objects[slot] = params[13] if function == 0x02FB else None
    elif function == 0x01F0:
        objects.pop(struct.unpack_from('<H', params)[0], None)
    elif function == 0x012D:
        selected = objects.get(struct.unpack_from('<H', params)[0])
        if selected is not None:
            font = selected
    elif function == 0x0521:
        count = struct.unpack_from('<H', params)[0]
        out.write(params[2:2 + count].decode(CODECS[font]).encode('utf-8') + b'\n')
    elif function == 0x0A32:
        count, options = struct.unpack_from('<HH', params, 4)
        start = 8 + (8 if options & 6 else 0)
        out.write(params[start:start + count].decode(CODECS[font]).encode('utf-8') + b'\n')
