#!/usr/bin/env python3
"""Checks that every #include keeps to the layering of the libraries.

Rules:
  1. A library includes only itself and the libraries below it (LAYERS below). The user
     interface layers sit above groundwork, so nothing under them includes them. The
     program's folders are layers too: lv/viewbase at the foot, the dialogs, services and
     views in the middle (a view includes another only where its line names it), the
     project tree and the main window on top. LAYERS has no cycle.
  2. Library code never includes test code (tests/ folders and the test kits); a test
     folder includes its own library's tests/ and the test kits, never another library's
     tests/.
  3. core/model/ (the persistence and notification framework) includes no other folder of
     core; core/CoreStrings.h, at core's root, is allowed.
  4. formula/stats/ (the statistics library) includes nothing else of formula.
  5. core/charts/ (the chart layer: layout, scaling, VML writing, data sources) includes of
     core only itself, core/model/, core/forms/ (form data values) and core/CoreStrings.h;
     the tool documents sit above it.
  6. In library code only files named Qt* include Qt, so Qt stays behind the peers and
     back ends of the platform layers.
  7. Only platform/html/layout/ includes litehtml, so that another litehtml changes that
     folder alone.
  8. One home per helper (ONE_HOME below): library code outside a helper's home does not
     write the helper again (in lv/: the web archive writer, the undo group's markers and
     the open project among them).
  9. The in-process servers (protohandler, spdocs, editsurface) are reached by class id,
     never linked: a library includes of them only their declaration headers, and a
     server includes outside its layers only the declarations listed (DECLARATIONS below).
 10. Every user of a home with hooks is a row of its contract (CONTRACTS below): when code
     of a folder outside lv/viewbase/ includes the home, the contract test reaches, through
     the headers it includes (its hosts and fixtures), a header of that folder.

bench/ and fuzz/ sit on top of everything and are not checked, nor are the build's
precompiled headers in cmake/pch/. Prints every break with
its file and line and exits 1 when there is one; runs in well under a second.
"""

import os
import re
import subprocess
import sys

# Each library folder and the libraries it sits on directly; what it may include is the
# closure of this relation. A new library gets its line here.
LAYERS = {
    "platform/base": [],
    "groundwork": ["platform/base"],
    "formula": ["groundwork"],
    "core": ["formula"],
    "upgrade": ["groundwork"],
    "dashlink": ["groundwork"],
    "servicehub": ["core", "upgrade"],
    "presenters": ["servicehub", "dashlink"],
    # The user-interface layers: the canvas over groundwork, the others over the canvas.
    "platform/gfx": ["groundwork"],
    "platform/vcl": ["platform/gfx", "platform/text"],
    "platform/html": ["platform/gfx"],
    "platform/text": ["platform/gfx"],
    # Word and PowerPoint documents written as files, over groundwork's packages.
    "platform/office": ["groundwork"],
    # The browser control: a control of the class library over the HTML engine.
    "platform/webctl": ["platform/vcl", "platform/html"],
    "webtext": ["core", "platform/webctl", "platform/text"],
    # The diagram model of the program.
    "lv/diagram": ["core", "platform/vcl"],
    # The program, in three layers over the diagram model. At the foot, lv/'s own files
    # (the string table and the view class ids) and the view base: the base classes of the
    # views and the helpers every folder uses.
    "lv": ["lv/diagram", "presenters", "webtext", "servicehub", "platform/office"],
    "lv/viewbase": ["lv"],
    # In the middle, the dialogs, the services and the views. A view folder includes another
    # only where its line here names it.
    "lv/dialogs": ["lv/viewbase"],
    "lv/services": ["lv/dialogs"],
    # The page view and the helpers of HTML pages (data tables, charts, formula results).
    "lv/htmlview": ["lv/services"],
    # Hyperlinks, help and the home page's dialogs.
    "lv/startpage": ["lv/services"],
    # The form-control, formula, data-sharing and custom-field dialogs.
    "lv/formdialogs": ["lv/htmlview"],
    "lv/chartdialogs": ["lv/formdialogs"],
    "lv/customdata": ["lv/formdialogs"],
    "lv/homeview": ["lv/formdialogs", "lv/startpage"],
    "lv/processmap": ["lv/formdialogs", "lv/startpage"],
    "lv/brainstormview": ["lv/formdialogs", "lv/startpage"],
    "lv/taskview": ["lv/formdialogs", "lv/startpage"],
    "lv/teamview": ["lv/formdialogs"],
    # The value stream map's shapes link to tools and pages and its panes are data panes, as
    # the process map's; the consensus view shows charts.
    "lv/vsmview": ["lv/formdialogs", "lv/startpage"],
    "lv/consensusview": ["lv/chartdialogs"],
    # The process data pages are written as the task pages are.
    "lv/processdataview": ["lv/taskview"],
    # A form turns into a ballot and shows charts.
    "lv/formview": ["lv/chartdialogs", "lv/consensusview", "lv/startpage"],
    "lv/metricsview": ["lv/chartdialogs"],
    # A slide shows pictures of the brainstorm and links to the home view's tools.
    "lv/slideview": ["lv/brainstormview", "lv/homeview"],
    # On top, the project tree, which builds every view, and the main window over it.
    "lv/projecttree": ["lv/customdata", "lv/formview", "lv/metricsview", "lv/processdataview", "lv/processmap",
                       "lv/slideview", "lv/teamview", "lv/vsmview"],
    "lv/mainwindow": ["lv/projecttree"],
    # The template and sample builders, and the program's tests over everything of lv/.
    "lv/tools": ["lv/brainstormview"],
    "lv/tests": ["lv/mainwindow", "lv/tools"],
    # The test kit every test binary links.
    "testkit": ["platform/base"],
    # The in-process servers: the page protocol and the SharePoint open-document class over
    # groundwork, the editing designer over the document helpers.
    "protohandler": ["groundwork"],
    "spdocs": ["groundwork"],
    "editsurface": ["webtext", "platform/html", "platform/vcl", "platform/webctl"],
}

# Declaration headers (interfaces and GUIDs, nothing to link) that a library may include
# outside its layers: the servers' declarations for their callers, and the browser's
# protocol interfaces for the page protocol.
DECLARATIONS = {
    "protohandler": ("platform/html/browser/UrlMon.h",),
    "lv": ("protohandler/PageProtocolTlb.h", "spdocs/OpenLumivaneTlb.h"),
}
# Files that sit in a layer other than their folder's: the program's entry file stands at
# lv/'s root but starts the main window.
PLACED = {"lv/Main.cpp": "lv/mainwindow"}
# Libraries that a library's tests may use besides its own layers: the page protocol is
# tested end to end in the browser.
TESTS_ALSO = {"protohandler": {"platform/html"}}

# Test code: a tests/ folder of a library, and the test kits.
TEST_KITS = ("testkit/", "platform/vcl/testkit/")
# cmake/pch/ holds the build's precompiled headers, which include only the standard library
# and GoogleTest.
UNCHECKED = ("bench/", "fuzz/", "cmake/")
CHARTS_MAY_INCLUDE = ("core/charts/", "core/model/", "core/forms/", "core/CoreStrings.h")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
QT_HEADER = re.compile(r"^Q[A-Z]\w*(/|$)|^Qt")
LITEHTML_HEADER = re.compile(r"^litehtml(/|\.h$)")
LITEHTML_FOLDER = "platform/html/layout/"
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^">]+)[">]', re.M)


# One home per helper: what library code outside the home may not write, in the manner of
# a banned-function list. Each row: a name, the pattern, the files that are the home, the
# folders the rule holds in (all when empty), and what to use instead. Test code may spell
# out what it checks; comments are not looked at.
ONE_HOME = [
    ("int clamp",
     re.compile(r"\bclamp\b[^;]*\bINT_MIN\b|\bclamp<long long>\([^;]*\bINT_MAX\b|"
                r"INT_M(IN|AX)\)*\s*return\s+INT_M(IN|AX)\b"),
     ("platform/base/Saturate.h",), (),
     "a clamp to int: use SaturatedInt, TruncatedInt or RoundedInt of platform/base/Saturate.h"),
    ("ASCII range",
     re.compile(r">=\s*u?'[aA0]'\s*&&[^;]*<=\s*u?'[zZ9]'"),
     ("platform/base/Ascii.h",), (),
     "a hand-written ASCII range: use IsAsciiDigit, IsAsciiLetter and the others of platform/base/Ascii.h"),
    ("calendar days",
     re.compile(r"\b146097\b"),
     ("platform/base/CalendarMath.h",), (),
     "day arithmetic of the calendar: use platform/base/CalendarMath.h"),
    ("isolated name",
     re.compile(r"\\u2068\"\s*\+[^;]*\\u2069"),
     ("groundwork/MessageText.h",), (),
     "a name or path isolated by hand: use groundwork::Isolated of groundwork/MessageText.h"),
    ("flag reset",
     re.compile(r"~\w+\(\)\s*\{\s*[\w.>-]+\s*=\s*(false|true)\s*;\s*\}"),
     (), (),
     "a destructor that resets a flag: use platform::AutoReset of platform/base/AutoReset.h"),
    ("servicehub files",
     re.compile(r"::unlink\(|::rmdir\(|\bopendir\("),
     (), ("servicehub/",),
     "servicehub/ removes and lists files through groundwork/FileUtil.h"),
    ("web archive",
     re.compile(r"\bnew\s+CMhtCreator\b"),
     ("lv/viewbase/PageExport.cpp",), ("lv/",),
     "a web archive is written by WriteWebArchive of lv/viewbase/PageExport.h"),
    ("undo group",
     re.compile(r"->\s*SetCount\("),
     ("lv/viewbase/UndoRedoManager.h",), ("lv/",),
     "an undo step of several entries is a TUndoGroup of lv/viewbase/UndoRedoManager.h, which counts its markers"),
    ("open project",
     re.compile(r"IsAvailable\(\)\s*\?\s*\w+->GetProjectDoc\(\)"),
     ("lv/viewbase/ViewServices.cpp",), ("lv/",),
     "the open project is OpenProjectDocument of lv/viewbase/ViewServices.h"),
]
# Files that still hold a copy, each to be mended on the branch that owns it; an entry goes
# when its file is mended.
ONE_HOME_PENDING: dict = {}
LINE_COMMENT = re.compile(r"//.*$", re.M)

# The homes whose callers fill in hooks, each with the typed test that asks its rules of
# every host. A folder whose code includes the home is a host, and the test reaches it.
CONTRACTS = {
    "lv/viewbase/PageSaveAs.h": "lv/tests/viewbase/PageSaveAsContractTest.cpp",
    "lv/viewbase/DiagramDocumentBinding.h": "lv/tests/viewbase/DiagramBindingContractTest.cpp",
    "lv/viewbase/GridEditing.h": "lv/tests/viewbase/GridEditingContractTest.cpp",
    "lv/viewbase/OpenTextEdit.h": "lv/tests/viewbase/DiagramBindingContractTest.cpp",
    "lv/viewbase/TypedEdit.h": "lv/tests/e2e/TypedEditContractTest.cpp",
    "lv/viewbase/DiagramSaveAs.h": "lv/tests/viewbase/DiagramSaveAsContractTest.cpp",
}
# The homes' own folder, whose files are the home and its helpers, not its hosts.
CONTRACT_HOMES_FOLDER = "lv/viewbase/"
# Hosts not yet rows of their contract, each to be added on the branch that owns it; an
# entry goes when its row is written.
CONTRACTS_PENDING: dict = {}


def closure(name, seen=None):
    seen = set() if seen is None else seen
    for lower in LAYERS.get(name, []):
        if lower not in seen:
            seen.add(lower)
            closure(lower, seen)
    return seen


ALLOWED = {name: closure(name) for name in LAYERS}
# A library may include the declarations its own line or a line below it names.
DECLARED = {name: {d for lower in {name} | ALLOWED[name] for d in DECLARATIONS.get(lower, ())} for name in LAYERS}


def library_of(path):
    """The library folder a repository path belongs to, or None."""
    if path in PLACED:
        return PLACED[path]
    parts = path.split("/")
    for length in (2, 1):
        candidate = "/".join(parts[:length])
        if candidate in LAYERS and len(parts) > length:
            return candidate
    return None


def is_test_code(path):
    return "/tests/" in path or path.startswith(TEST_KITS)


def source_files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard"],
                                capture_output=True, text=True, check=True).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for folder, subfolders, files in os.walk(root):
            subfolders[:] = [s for s in subfolders if not s.startswith((".", "build"))]
            listed += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(p for p in listed if p.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, p)))


def check_include(path, target):
    """The break of the rules by `path` including `target`, or None."""
    source = library_of(path)
    included = library_of(target)
    test = is_test_code(path)
    if included is None:
        if not test and QT_HEADER.match(target) and not os.path.basename(path).startswith("Qt"):
            return "only files named Qt* include Qt"
        if LITEHTML_HEADER.match(target) and not path.startswith(LITEHTML_FOLDER):
            return "only platform/html/layout/ includes litehtml"
        return None  # a system or outside library's header
    if is_test_code(target):
        if not test:
            return "library code includes test code"
        own_tests = source + "/" if source.endswith("/tests") else source + "/tests/"
        if "/tests/" in target and not target.startswith(own_tests):
            return f"the tests of {source} include the tests of another library; shared helpers go to testkit/"
    if target in DECLARED[source]:
        return None
    if included != source:
        allowed = ALLOWED[source] | ({"testkit"} | TESTS_ALSO.get(source, set()) if test else set())
        if included not in allowed:
            if not allowed:
                return f"{included} is not below {source}, which includes no other library"
            return f"{included} is not below {source}, which may include only {', '.join(sorted(allowed))}"
    if not test and path.startswith("core/model/") and target.startswith("core/"):
        if not target.startswith("core/model/") and target != "core/CoreStrings.h":
            return "core/model/ includes no other folder of core (core/CoreStrings.h aside)"
    if not test and path.startswith("core/charts/") and target.startswith("core/"):
        if not target.startswith(CHARTS_MAY_INCLUDE):
            return "core/charts/ includes of core only core/charts/, core/model/, core/forms/ and core/CoreStrings.h"
    if not test and path.startswith("formula/stats/") and target.startswith("formula/"):
        if not target.startswith("formula/stats/"):
            return "formula/stats/ includes nothing else of formula"
    return None


def one_home_breaks(path, text):
    """Each copy of a helper that `path` writes outside the helper's home."""
    if is_test_code(path):
        return []
    code = LINE_COMMENT.sub("", text)
    breaks = []
    for name, pattern, homes, folders, message in ONE_HOME:
        if path in homes or path in ONE_HOME_PENDING.get(name, ()):
            continue
        if folders and not path.startswith(folders):
            continue
        for match in pattern.finditer(code):
            line = code.count("\n", 0, match.start()) + 1
            breaks.append(f"{path}:{line}: {message}")
    return breaks


def reached_from(start, includes):
    """Every file that `start` includes, directly or through the files it includes."""
    seen, todo = set(), [start]
    while todo:
        for target in includes.get(todo.pop(), ()):
            if target not in seen:
                seen.add(target)
                todo.append(target)
    return seen


def contract_breaks(includes):
    """Each folder that includes a home with hooks and is no row of the home's contract.

    `includes` maps each source file to the files it includes."""
    breaks = []
    for home, contract in CONTRACTS.items():
        hosts = {}
        for path, targets in includes.items():
            if home in targets and not is_test_code(path) and not path.startswith(CONTRACT_HOMES_FOLDER):
                hosts.setdefault(os.path.dirname(path), path)
        if not hosts:
            continue
        if contract not in includes:
            breaks.append(f"{home}: its contract test {contract} is missing")
            continue
        rows = {os.path.dirname(path) for path in reached_from(contract, includes)}
        for folder, path in sorted(hosts.items()):
            if folder not in rows and folder not in CONTRACTS_PENDING.get(home, ()):
                breaks.append(f"{path}: includes {home}, whose hooks {folder}/ fills in, but {contract} "
                              f"reaches no header of {folder}/: add its host to the contract")
    return breaks


def main(root=None):
    root = root or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    # The table itself is a ladder: no library sits, through others, on itself.
    breaks = [f"scripts/check_layers.py: {name} sits on itself through LAYERS" for name in LAYERS if name in ALLOWED[name]]
    includes = {}
    for path in source_files(root):
        if path.startswith(UNCHECKED):
            continue
        if library_of(path) is None:
            parts = path.split("/")
            top = "/".join(parts[:2] if parts[0] == "platform" else parts[:1])
            if len(parts) > 1 and not top.startswith((".", "build")):
                breaks.append(f"{path}: the folder {top}/ has no place in the layer table of scripts/check_layers.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        includes[path] = [match.group(1) for match in INCLUDE.finditer(text)]
        for match in INCLUDE.finditer(text):
            problem = check_include(path, match.group(1))
            if problem:
                line = text.count("\n", 0, match.start()) + 1
                breaks.append(f"{path}:{line}: includes {match.group(1)}: {problem}")
        breaks += one_home_breaks(path, text)
    breaks += contract_breaks(includes)
    if breaks:
        print("Layering check failed:", file=sys.stderr)
        for entry in breaks:
            print("  " + entry, file=sys.stderr)
        print("The layers, bottom up: platform/base -> groundwork -> formula -> core -> servicehub; "
              "platform/gfx, platform/vcl and platform/html sit above groundwork; in lv/, "
              "lv/viewbase -> dialogs, services and views -> lv/projecttree -> lv/mainwindow "
              "(see scripts/check_layers.py); each helper has one home (ONE_HOME there), and each "
              "user of a home with hooks is a row of its contract (CONTRACTS there).", file=sys.stderr)
        return 1
    print("Layering check passed.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
