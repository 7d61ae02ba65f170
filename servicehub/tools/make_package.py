#!/usr/bin/env python3
"""Packs a contents file as the single part "Contents.xml" of a zip package.

Usage: make_package.py <contents.xml> <package> [<MARKER>=<file>...] [PART:<name>=<file>...]

Each "@MARKER@" of the contents is replaced by the text of its file, which lands inside
a CDATA section and so may not hold "]]>". Each "PART:" argument adds the bytes of its
file unchanged as one more part of that name, after "Contents.xml" and in the order given.
The package is the same byte for byte on every build: a fixed time stamp and deflate.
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


def write_part(package: zipfile.ZipFile, name: str, data: bytes) -> None:
    info = zipfile.ZipInfo(name, date_time=(2011, 2, 28, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    package.writestr(info, data)


def main() -> int:
    source, target = sys.argv[1], sys.argv[2]
    parts = [arg[len("PART:"):] for arg in sys.argv[3:] if arg.startswith("PART:")]
    insertions = [arg for arg in sys.argv[3:] if not arg.startswith("PART:")]
    with open(source, "rb") as handle:
        contents = fill(handle.read(), insertions)
    with zipfile.ZipFile(target + ".part", "w") as package:
        write_part(package, "Contents.xml", contents)
        for part in parts:
            name, _, path = part.partition("=")
            if not name or name == "Contents.xml":
                raise SystemExit("make_package.py: bad part name in PART:%s" % part)
            with open(path, "rb") as handle:
                write_part(package, name, handle.read())
    os.replace(target + ".part", target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
