#!/usr/bin/env python3
"""The layering check over small trees of its own: a folder that takes a home with hooks
passes when the home's contract test reaches one of its headers and fails when nothing
does, and an include that climbs the layers fails."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_layers  # noqa: E402

HOME = "lv/viewbase/PageSaveAs.h"
CONTRACT = "lv/tests/viewbase/PageSaveAsContractTest.cpp"


def run_check(files):
    """The check's exit code and what it printed over a tree of `files` (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        said = io.StringIO()
        with contextlib.redirect_stdout(said), contextlib.redirect_stderr(said):
            code = check_layers.main(root)
        return code, said.getvalue()


def include(*targets):
    return "".join(f'#include "{t}"\n' for t in targets)


# The contract test reaches the form view through its hosts' header.
TREE = {
    HOME: "",
    "lv/formview/FormSaveAs.h": include(HOME),
    "lv/tests/viewbase/PageViewHosts.h": include("lv/formview/FormSaveAs.h"),
    CONTRACT: include("lv/tests/viewbase/PageViewHosts.h"),
}


class ContractRows(unittest.TestCase):
    def setUp(self):
        self.pending = check_layers.CONTRACTS_PENDING
        check_layers.CONTRACTS_PENDING = {}

    def tearDown(self):
        check_layers.CONTRACTS_PENDING = self.pending

    def test_cases(self):
        cases = [
            ("every user a row", {}, 0, None),
            ("a user reached by no host", {"lv/homeview/HomeViewExport.cpp": include(HOME)}, 1,
             "lv/homeview/HomeViewExport.cpp: includes lv/viewbase/PageSaveAs.h"),
            ("a user through another header of its folder",
             {"lv/teamview/TeamSaveAs.h": include(HOME), "lv/teamview/TeamView.h": "",
              "lv/tests/viewbase/GridViewHosts.h": include("lv/teamview/TeamView.h"),
              CONTRACT: include("lv/tests/viewbase/PageViewHosts.h", "lv/tests/viewbase/GridViewHosts.h")}, 0, None),
            ("the home's own folder and tests are no hosts",
             {"lv/viewbase/PageSaveAs.cpp": include(HOME), "lv/tests/homeview/HomeViewTest.cpp": include(HOME)}, 0,
             None),
            ("a missing contract test", {CONTRACT: None}, 1, "its contract test " + CONTRACT + " is missing"),
            ("an include that climbs the layers", {"lv/viewbase/Climb.h": include("lv/formview/FormSaveAs.h")}, 1,
             "lv/viewbase/Climb.h:1: includes lv/formview/FormSaveAs.h: lv/formview is not below lv/viewbase"),
        ]
        for name, change, code, said in cases:
            with self.subTest(name):
                tree = {**TREE, **change}
                tree = {path: text for path, text in tree.items() if text is not None}
                got, output = run_check(tree)
                self.assertEqual(got, code, output)
                if said:
                    self.assertIn(said, output)

    def test_the_pending_list_holds_a_user_back(self):
        check_layers.CONTRACTS_PENDING = {HOME: ("lv/homeview",)}
        got, output = run_check({**TREE, "lv/homeview/HomeViewExport.cpp": include(HOME)})
        self.assertEqual(got, 0, output)


DIAGRAM_HOME = "lv/viewbase/DiagramSaveAs.h"
DIAGRAM_CONTRACT = "lv/tests/viewbase/DiagramSaveAsContractTest.cpp"


class DiagramSaveAsRows(unittest.TestCase):
    """The diagram save-as is a home with hooks: each folder that fills them in is a row."""

    def test_cases(self):
        tree = {DIAGRAM_HOME: "", "lv/processmap/FlowView.h": include(DIAGRAM_HOME),
                DIAGRAM_CONTRACT: include("lv/processmap/FlowView.h")}
        cases = [
            ("every user a row", {}, 0, None),
            ("a diagram view reached by no host", {"lv/vsmview/VsmView.h": include(DIAGRAM_HOME)}, 1,
             "lv/vsmview/VsmView.h: includes lv/viewbase/DiagramSaveAs.h, whose hooks lv/vsmview/ fills in"),
            ("a user without the contract test", {DIAGRAM_CONTRACT: None}, 1,
             "its contract test " + DIAGRAM_CONTRACT + " is missing"),
        ]
        for name, change, code, said in cases:
            with self.subTest(name):
                files = {path: text for path, text in {**tree, **change}.items() if text is not None}
                got, output = run_check(files)
                self.assertEqual(got, code, output)
                if said:
                    self.assertIn(said, output)


if __name__ == "__main__":
    unittest.main()
