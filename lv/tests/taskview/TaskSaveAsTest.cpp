// "Save Tasks As": the tool file and the definitions against the open project, and the
// "Memo" page as a web page and as text, checked from outside with python3.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/document/Document.h"
#include "lv/taskview/TaskSaveAs.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/application/InterfaceIds.h"
#include "testkit/TestFiles.h"

namespace {

// Saves the tasks of a view as text, web page, tool file and definitions, and inspects the
// resulting files byte by byte. The Save functions are given a path, and the checks read it back
// with the extension of its kind. Where the structure matters, a short python3 script gets the
// file as its first argument and its printed output is compared, closing line break included;
// without python3 those last checks are skipped. One fixture has no project service and the other
// has one with a custom task field, because definitions are written only with a project.
std::string Python(const std::string& script, const std::string& path) {
  return lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
}

// Reads in binary mode so that byte order marks and line ends arrive unchanged. A file that cannot
// be opened gives an empty string, so a check that some text is absent means little unless another
// check shows that the file has content.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::u16string Wide(const std::string& path) { return platform::FromUtf8(path); }

// Without the project service: the page kinds, and no definitions at all.
struct TaskSaveAsTest : lvtest::TaskViewFixture {};

TEST_F(TaskSaveAsTest, TheTextFileIsUtf16WithoutAClosingZero) {
  Tasks()->GetTasks()->GetAt(0)->SetDescription(u"Scope <first>", false);
  Open();
  const std::string path = lvtest::FreshPath("tasks-text");
  view->SaveAs().SaveTextFile(Wide(path).c_str(), presenters::satAll);
  const std::string bytes = Bytes(path + ".txt");
  // Guards the checks below, which take the first two bytes and index back from the end.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.size() % 2, 0u);
  // Both bytes of the last unit are tested, since a single zero byte is normal: a line feed is
  // stored as 0A 00.
  EXPECT_FALSE(bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0) << "no closing zero character";
  if (!lvtest::RequireTool("python3")) return;
  // The script drops the two-byte mark and decodes the rest strictly, then also looks for a zero
  // character anywhere in the text, not just at its end.
  EXPECT_EQ(Python("import sys; t=open(sys.argv[1],'rb').read()[2:].decode('utf-16-le');"
                   "print('Write the charter' in t, 'Scope <first>' in t, '\\x00' in t)",
                   path + ".txt"),
            "True True False\n");
}

TEST_F(TaskSaveAsTest, TheWebPageIsTheMemoPageOfTheChosenRows) {
  Open();
  Grid().ClearSelection();
  // The task is looked up by object because its grid row need not equal its index in the
  // collection.
  Grid().SetSelected(Grid().FindObjectRow(tcImage, Tasks()->GetTasks()->GetAt(1)), true);
  const std::string path = lvtest::FreshPath("tasks-page");
  view->SaveAs().SaveWebPage(Wide(path).c_str(), presenters::satSelection, presenters::ESaveComments{});
  const std::string page = Bytes(path + ".htm");
  EXPECT_EQ(page.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(page.find("Measure the baseline"), std::string::npos);
  // The first task is in the view but not selected, so its absence shows that satSelection was
  // respected.
  EXPECT_EQ(page.find("Write the charter"), std::string::npos);
  EXPECT_NE(page.find("<col width=\"25%\">"), std::string::npos) << "the Memo layout";
  if (!lvtest::RequireTool("python3")) return;
  // The parser puts elements in the XHTML namespace, so the tag must be searched for by its
  // qualified name. One task was chosen and one rule is expected.
  EXPECT_EQ(Python("import sys,html5lib; d=html5lib.parse(open(sys.argv[1],'rb').read());"
                   "print(len(d.findall('.//{http://www.w3.org/1999/xhtml}hr')))",
                   path + ".htm"),
            "1\n");
}

TEST_F(TaskSaveAsTest, DefinitionsWithoutAProjectLeaveTheTargetAsItWas) {
  Open();
  const std::string path = lvtest::FreshPath("tasks-definitions") + ".lvd";
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the save runs.
  std::ofstream(path, std::ios::binary) << "kept";
  view->SaveAs().SaveDataDefinitionsFile(Wide(path).c_str());
  EXPECT_EQ(Bytes(path), "kept");
}

TEST_F(TaskSaveAsTest, TheResolverGivesTheCallbackTheNameAndTheProject) {
  Open();
  void* out = nullptr;
  EXPECT_TRUE(view->SaveAs().Resolve(presenters::IID_IToolSaveAsCallback, &out));
  // The cast matters: an interface pointer can differ in address from the object that implements
  // it.
  EXPECT_EQ(out, static_cast<presenters::IToolSaveAsCallback*>(&view->SaveAs()));
  EXPECT_TRUE(view->SaveAs().Resolve(IID_INameProvider, &out));
  EXPECT_EQ(out, static_cast<INameProvider*>(Tasks()));
  EXPECT_TRUE(view->SaveAs().Resolve(presenters::IID_ISupportsCustomProperties, &out));
  // The variable still holds the pointer from the call before, so the null below proves that a
  // failed Resolve clears it.
  EXPECT_FALSE(view->SaveAs().Resolve(GUID{}, &out));
  EXPECT_EQ(out, nullptr);
}

// With the project service and a custom task field.
struct TaskSaveAsProjectTest : lvtest::TViewTest<lvtest::DataDialogTest> {
  void SetUp() override {
    TViewTest::SetUp();
    for (const char16_t* subject : {u"Charter", u"Baseline"}) {
      auto* task = new CTask(project->GetTaskDoc());
      task->SetSubject(subject);
      project->GetTaskDoc()->GetTasks()->Add(task);
    }
    // The field is defined before the view is built, so the view starts with it in place.
    AddFields(AddCategory(u"task", u"Task"), {{u"_site", u"Site"}});
    view = vcl::New<TTaskView>(nullptr, nullptr, project->GetTaskDoc());
    view->InitView();
  }
  void TearDown() override {
    // The view works on the project's task document, so it goes before the base class tears the
    // project down.
    delete view;
    TViewTest::TearDown();
  }
  TTaskView* view = nullptr;
};

TEST_F(TaskSaveAsProjectTest, TheToolFileHoldsTheTasksInRowOrderAndTheDefinitions) {
  const std::string path = lvtest::FreshPath("tasks-tool");
  view->SaveAs().SaveToolFile(Wide(path).c_str(), presenters::satAll);
  const std::string definitions = lvtest::FreshPath("tasks-defs");
  view->SaveAs().SaveDataDefinitionsFile(Wide(definitions).c_str());
  EXPECT_NE(Bytes(definitions + ".lvd").find("_site"), std::string::npos);
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(Python("import sys,zipfile; print(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))", path + ".lvf"),
            "Contents.xml CustomDataDef.xml\n");
  // Compares where the two subjects first occur in the contents; "Charter" was added first and
  // must come first.
  EXPECT_EQ(Python("import sys,zipfile,xml.etree.ElementTree as E; z=zipfile.ZipFile(sys.argv[1]);"
                   "t=z.read('Contents.xml').decode('utf-8','replace'); r=E.fromstring(t.encode());"
                   "print(r.tag, t.index('Charter') < t.index('Baseline'), b'_site' in z.read('CustomDataDef.xml'))",
                   path + ".lvf"),
            "Package True True\n");
}

}  // namespace
