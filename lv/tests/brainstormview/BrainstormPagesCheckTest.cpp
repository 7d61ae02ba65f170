// Outside programs judge what the brainstorm panes hand over: python3's html5lib parses the
// three pane pages without an error and finds every element id and page function the panes
// use, and xmllint reads both context-menu resources of the list pane.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "groundwork/ResourceUtil.h"
#include "lv/services/TaskPaneManager.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

// Arguments: the page, then "ids" and "functions", each followed by a comma list. Prints
// each missing name; fails on a parse error of the strict parser too.
constexpr const char* kPageCheck = R"PY(
import re, sys, html5lib
path, ids, functions = sys.argv[1], sys.argv[2].split(","), sys.argv[3].split(",")
with open(path, "rb") as page:
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    tree = parser.parse(page)
found = {element.get("id") for element in tree.iter() if element.get("id")}
script = "\n".join(element.text or "" for element in tree.iter("script"))
missing = [i for i in ids if i and i not in found]
missing += [f + "()" for f in functions if f and not re.search(r"function\s+" + f + r"\s*\(", script)]
print(" ".join(missing))
sys.exit(1 if missing else 0)
)PY";

struct TPage {
  const char* file;
  const char* ids;
  const char* functions;
};

// clang-format off
const TPage kPages[] = {
    {"brainstorm_list.htm", "ideatable,help_text,ideatext,ideatablediv,help",
     "LoadIdea,FocusEditLine,OneRowSelected,RowsExist,InsertIdea,CopyIdeas,DeleteSelectedIdeasFromDoc,"
     "DeleteMovedIdeas,SelectAll,BeginEditMode,EndDragCleanup"},
    {"brainstorm_properties.htm", "help_text", "setData,setErrorMessage,savePaneState"},
    {"brainstorm_tasks.htm", "help_text,coach_text,coach_blurb,datastorelinksection", "hideElement"},
};
// clang-format on

TEST(BrainstormPagesCheckTest, EveryPaneParsesAndHasTheIdsAndFunctionsItsPaneUses) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0) {
    lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
    return;
  }
  const std::string script = lvtest::FreshFolder("brainstorm-pages") + "check.py";
  std::ofstream(script) << kPageCheck;
  const std::string panes = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/";
  for (const TPage& page : kPages) {
    SCOPED_TRACE(page.file);
    const lvtest::CommandResult result =
        lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(script) + " " +
                           lvtest::ShellQuoted(panes + page.file) + " " + page.ids + " " + page.functions + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

TEST(BrainstormPagesCheckTest, BothContextMenuResourcesAreXmlWithTheirItems) {
  if (!lvtest::RequireTool("xmllint")) return;
  const std::string folder = lvtest::FreshFolder("brainstorm-menus");
  struct TMenu {
    const char* name;
    const char* items;  // the ids in order
  } const menus[] = {
      {kBrainstormEnterIdeaMenu, "0 1 2 3 4 5"},
      {kBrainstormListMenu, "0 1 2 3 4 5 6 7 8"},
  };
  for (const TMenu& menu : menus) {
    SCOPED_TRACE(menu.name);
    const std::string path = folder + menu.name + ".xml";
    std::ofstream(path) << platform::ToUtf8(LoadMenuTemplate(menu.name));
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(path) + " 2>&1").status, 0);
    const std::string ids = lvtest::RunTool("xmllint --xpath \"/Menu/MenuItem/@id\" " + lvtest::ShellQuoted(path));
    std::string compact;
    for (size_t at = 0; (at = ids.find("id=\"", at)) != std::string::npos; at += 4)
      compact += (compact.empty() ? "" : " ") + ids.substr(at + 4, ids.find('"', at + 4) - at - 4);
    EXPECT_EQ(compact, menu.items);
  }
}

}  // namespace
