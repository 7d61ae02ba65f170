#!/usr/bin/python3
# Reads a web archive with python's email package and prints its parts: the type of each,
# its location, and for base64 bodies whether they decode to the bytes of the file given
# after the archive for that location ("location=path" arguments). Also checks the line
# ends: every line ends in CR LF, base64 lines have at most 76 characters.
import base64
import email
import sys

raw = open(sys.argv[1], 'rb').read()
files = dict(a.split('=', 1) for a in sys.argv[2:])
message = email.message_from_bytes(raw)
print('multipart', message.is_multipart(), message.get_content_type(), message.get_param('type'))
for part in message.get_payload():
    location = part.get('Content-Location')
    line = part.get_content_type()
    if location:
        line += ' ' + location
    if part.get('Content-Transfer-Encoding', '').lower() == 'base64':
        # The line feed before the next boundary line belongs to that line.
        body = part.get_payload().rstrip('\r\n')
        lines = body.split('\r\n')
        shaped = all(len(l) <= 76 and '\n' not in l for l in lines)
        expected = open(files[location], 'rb').read() if location in files else None
        line += ' decodes' if base64.b64decode(body) == expected else ' WRONG'
        line += '' if shaped else ' BAD-LINES'
    print(line)
print('every line CR LF', all(l.endswith(b'\r') for l in raw.split(b'\n')[:-1]) and raw.endswith(b'\r\n'))
