#!/usr/bin/env python3
"""Packs a contents file as the single part "Contents.xml" of a zip package.

Usage: make_package.py <contents.xml> <package> [<MARKER>=<file>...]

Each "@MARKER@" of the contents is replaced by the text of its file, which lands inside
a CDATA section and so may not hold "]]>". The package is the same byte for byte on every
build: a fixed time stamp and deflate.
"""
import os
import sys
import zipfile


def fill(contents: bytes, insertions: list) -> bytes:
    for insertion in insertions:
        marker, _, path = insertion.partition("=")
        with open(path, "rb") as handle:
            text = handle.read()
        key = ("@" + marker + "@").encode()
        if b"]]>" in text or key not in contents:
            raise SystemExit("make_package.py: cannot insert %s for %s" % (path, key.decode()))
        contents = contents.replace(key, text)
    return contents


def main() -> int:
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as handle:
        contents = fill(handle.read(), sys.argv[3:])
    info = zipfile.ZipInfo("Contents.xml", date_time=(2011, 2, 28, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(target + ".part", "w") as package:
        package.writestr(info, contents)
    os.replace(target + ".part", target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
