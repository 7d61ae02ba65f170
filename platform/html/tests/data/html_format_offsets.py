# Checks an "HTML Format" clipboard block by the byte offsets of its header alone. Reads
# the block (argument 1) and the expected fragment (argument 2, UTF-8) and prints "ok", or
# what is wrong; the exit status is 1 on a fault.
import re
import sys


def main():
    block = open(sys.argv[1], 'rb').read()
    expected = open(sys.argv[2], 'rb').read()
    faults = []
    numbers = {}
    for key in ('StartHTML', 'EndHTML', 'StartFragment', 'EndFragment', 'StartSelection', 'EndSelection'):
        m = re.search(rb'(?m)^' + key.encode() + rb':(\d{10})(\r\n|$|<)', block)
        if not m:
            faults.append('no ten-digit %s' % key)
        else:
            numbers[key] = int(m.group(1))
    if not block.startswith(b'Version:0.9\r\n'):
        faults.append('no version line first')
    if not faults:
        html = block[numbers['StartHTML']:numbers['EndHTML']]
        if not html.startswith(b'<HTML>') or not html.endswith(b'</HTML>'):
            faults.append('StartHTML..EndHTML is not the page: %r' % html[:40])
        if numbers['EndHTML'] != len(block.rstrip(b'\0')):
            faults.append('EndHTML %d is not the end of the block (%d)' % (numbers['EndHTML'], len(block)))
        fragment = block[numbers['StartFragment']:numbers['EndFragment']]
        if fragment != expected:
            faults.append('fragment %r, expected %r' % (fragment, expected))
        if block[:numbers['StartFragment']].endswith(b'<!--StartFragment-->') is False:
            faults.append('StartFragment is not just after the start marker')
        if not block[numbers['EndFragment']:].startswith(b'<!--EndFragment-->'):
            faults.append('EndFragment is not at the end marker')
        if (numbers['StartSelection'], numbers['EndSelection']) != (numbers['StartFragment'], numbers['EndFragment']):
            faults.append('the selection is not the fragment')
    print('; '.join(faults) if faults else 'ok')
    return 1 if faults else 0


sys.exit(main())
