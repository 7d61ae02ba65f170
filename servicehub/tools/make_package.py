#!/usr/bin/env python3
"""Packs a contents file as the single part "Contents.xml" of a zip package.

Usage: make_package.py <contents.xml> <package>

The package is the same byte for byte on every build: a fixed time stamp and deflate.
"""
import os
import sys
import zipfile


def main() -> int:
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as handle:
        contents = handle.read()
    info = zipfile.ZipInfo("Contents.xml", date_time=(2011, 2, 28, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(target + ".part", "w") as package:
        package.writestr(info, contents)
    os.replace(target + ".part", target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
