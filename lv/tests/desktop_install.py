#!/usr/bin/env python3
"""Installs the program into a temporary prefix and checks the installation as a desktop would.

usage: desktop_install.py <build folder> <sample project>

1. `cmake --install` puts the program, its libraries (the in-process servers, which it
   loads by name, beside it), the locale folder with the sample and every installed
   template the build wrote, the desktop entry, the file types and their icons under the
   prefix.
2. desktop-file-validate accepts the entry, which starts the installed program; xmllint
   reads the file types, which name .lvp, .lvt, .lvf and .lvd; every icon is well-formed SVG.
3. The installed program starts offscreen with a copy of the sample, opens it and ends on
   SIGTERM with exit code 0 (the smoke test's run, against the installed program).
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_smoke  # noqa: E402

MIME = "{http://www.freedesktop.org/standards/shared-mime-info}"


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise AssertionError("%s failed: %s%s" % (command[0], result.stdout, result.stderr))
    return result.stdout


def check_entry(prefix):
    entry = os.path.join(prefix, "share", "applications", "lumivane.desktop")
    run("desktop-file-validate", entry)
    with open(entry, encoding="utf-8") as f:
        lines = dict(line.strip().split("=", 1) for line in f if "=" in line)
    program = lines["Exec"].split()[0]
    if program != os.path.join(prefix, "bin", "lv") or not os.access(program, os.X_OK):
        raise AssertionError("the entry does not start the installed program: %r" % lines["Exec"])
    return program


def check_file_types(prefix):
    types = os.path.join(prefix, "share", "mime", "packages", "lumivane.xml")
    run("xmllint", "--noout", types)
    globs = {g.get("pattern") for g in ElementTree.parse(types).getroot().iter(MIME + "glob")}
    if globs != {"*.lvp", "*.lvt", "*.lvf", "*.lvd"}:
        raise AssertionError("file types: %r" % globs)
    icons = os.path.join(prefix, "share", "icons", "hicolor", "scalable")
    names = {os.path.splitext(n)[0] for d in ("apps", "mimetypes") for n in os.listdir(os.path.join(icons, d))}
    wanted = {"lumivane"} | {i.get("name") for i in ElementTree.parse(types).getroot().iter(MIME + "icon")}
    if not wanted <= names:
        raise AssertionError("icons missing: %r" % (wanted - names))
    for folder, _, files in os.walk(icons):
        for name in files:
            run("xmllint", "--noout", os.path.join(folder, name))


def main():
    build, sample = sys.argv[1:]
    with tempfile.TemporaryDirectory() as root:
        prefix = os.path.join(root, "prefix")
        run("cmake", "--install", build, "--prefix", prefix)
        program = check_entry(prefix)
        check_file_types(prefix)
        installed_sample = os.path.join(prefix, "bin", "1033", "samples", "Demo.lvp")
        if not os.path.exists(installed_sample):
            raise AssertionError("the sample project was not installed")
        built = os.path.join(os.path.dirname(os.path.dirname(sample)), "Templates")
        installed = os.path.join(prefix, "bin", "1033", "Templates")
        expected = sorted(n for n in os.listdir(built) if n.endswith(".lvt"))
        found = sorted(os.listdir(installed)) if os.path.isdir(installed) else []
        if not expected or found != expected:
            raise AssertionError("the installed templates %s are not the built %s" % (found, expected))
        for server in ("libeditsurface.so", "libprotohandler.so"):
            if not os.path.exists(os.path.join(prefix, "bin", server)):
                raise AssertionError("the in-process server %s is not beside the program" % server)
        program_smoke.start_and_terminate(program, sample, os.path.join(root, "run"))
    print("ok")


if __name__ == "__main__":
    main()
