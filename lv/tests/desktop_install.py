#!/usr/bin/env python3
"""Installs the program into a temporary prefix and checks the installation as a desktop would.

usage: desktop_install.py <build folder> <sample project>

1. `cmake --install` puts the program alone in bin/, its libraries (the in-process
   servers, which it loads by name, among them) in lib/lumivane/, its data (the locale
   folder with the sample and every installed template the build wrote) in
   share/lumivane/, and the desktop entry, the file types and their icons where a desktop
   looks for them.
2. desktop-file-validate accepts the entry, which starts the installed program; xmllint
   reads the file types, which name .lvp, .lvt, .lvf and .lvd, and the lock file "~*.lvp";
   every scalable icon is well-formed SVG and the program's icon comes as PNG in every size
   of the icon theme's list, each checked by pngcheck. With the file types in a desktop's
   database (update-mime-database, read by GLib's gio), a project is a project in any
   letter case and its lock file is not.
3. The installed program starts offscreen with a copy of the installed sample, opens it and
   ends on SIGTERM with exit code 0 (the smoke test's run, against the installed program),
   and it finds each of its libraries in the prefix.
"""
import itertools
import os
import shutil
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
    # The project's extension and its lock's in every letter case.
    project_globs = {"*." + "".join(c) for c in itertools.product("lL", "vV", "pP")}
    if globs != project_globs | {"*.lvt", "*.lvf", "*.lvd"} | {"~" + g for g in project_globs}:
        raise AssertionError("file types: %r" % globs)
    icons = os.path.join(prefix, "share", "icons", "hicolor", "scalable")
    names = {os.path.splitext(n)[0] for d in ("apps", "mimetypes") for n in os.listdir(os.path.join(icons, d))}
    wanted = {"lumivane"} | {i.get("name") for i in ElementTree.parse(types).getroot().iter(MIME + "icon")}
    if not wanted <= names:
        raise AssertionError("icons missing: %r" % (wanted - names))
    for folder, _, files in os.walk(icons):
        for name in files:
            run("xmllint", "--noout", os.path.join(folder, name))
    for size in (16, 24, 32, 48, 64, 128, 256):
        picture = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "lumivane.png")
        if "%d x %d" % (size, size) not in run("pngcheck", "-v", picture):
            raise AssertionError("the %d pixel icon is not a %d pixel picture" % (size, size))


def check_lock_type(prefix, sample, root):
    """A desktop's reading of the names: gio over the prefix's own MIME database."""
    run("update-mime-database", os.path.join(prefix, "share", "mime"))
    files = os.path.join(root, "files")
    os.makedirs(files)
    project = os.path.join(files, "Demo.lvp")
    shutil.copyfile(sample, project)
    mixed = os.path.join(files, "Demo.Lvp")
    shutil.copyfile(sample, mixed)
    lock = os.path.join(files, "~Demo.lvp")
    mixed_lock = os.path.join(files, "~Demo.Lvp")
    for held in (lock, mixed_lock):
        with open(held, "w", encoding="utf-8") as f:
            f.write("Ann Lee\n")
    env = dict(os.environ, XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share",
               XDG_DATA_HOME=os.path.join(root, "no-data"))
    for path, wanted in ((project, "application/x-lumivane-project"), (mixed, "application/x-lumivane-project"),
                         (lock, "application/x-lumivane-lock"), (mixed_lock, "application/x-lumivane-lock")):
        result = subprocess.run(["gio", "info", "-a", "standard::content-type", path], capture_output=True,
                                text=True, timeout=60, env=env)
        if "standard::content-type: " + wanted not in result.stdout:
            raise AssertionError("%s is read as %r, not %s" % (path, result.stdout, wanted))


def check_layout(prefix):
    bin_files = sorted(os.listdir(os.path.join(prefix, "bin")))
    if bin_files != ["lv"]:
        raise AssertionError("bin/ holds more than the program: %r" % bin_files)
    libraries = os.path.join(prefix, "lib", "lumivane")
    for server in ("libeditsurface.so", "libprotohandler.so", "liblv_program.so"):
        if not os.path.exists(os.path.join(libraries, server)):
            raise AssertionError("%s is not among the program's libraries" % server)
    linked = run("ldd", os.path.join(prefix, "bin", "lv"))
    for line in linked.splitlines():
        found = line.split("=>")[1].split("(")[0].strip() if "=>" in line else ""
        if "liblv_program" in line and os.path.realpath(found) != os.path.realpath(
                os.path.join(libraries, "liblv_program.so")):
            raise AssertionError("the program does not find its libraries in the prefix: %s" % line.strip())
        if "not found" in line:
            raise AssertionError("a library is missing: %s" % line.strip())


def main():
    build, sample = sys.argv[1:]
    with tempfile.TemporaryDirectory() as root:
        prefix = os.path.join(root, "prefix")
        run("cmake", "--install", build, "--prefix", prefix)
        program = check_entry(prefix)
        check_file_types(prefix)
        check_layout(prefix)
        data = os.path.join(prefix, "share", "lumivane")
        installed_sample = os.path.join(data, "1033", "samples", "Demo.lvp")
        if not os.path.exists(installed_sample):
            raise AssertionError("the sample project was not installed")
        built = os.path.join(os.path.dirname(os.path.dirname(sample)), "Templates")
        installed = os.path.join(data, "1033", "Templates")
        expected = sorted(n for n in os.listdir(built) if n.endswith(".lvt"))
        found = sorted(os.listdir(installed)) if os.path.isdir(installed) else []
        if not expected or found != expected:
            raise AssertionError("the installed templates %s are not the built %s" % (found, expected))
        check_lock_type(prefix, installed_sample, root)
        program_smoke.start_and_terminate(program, installed_sample, os.path.join(root, "run"))
    print("ok")


if __name__ == "__main__":
    main()
