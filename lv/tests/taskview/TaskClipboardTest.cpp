// The task view's clipboard: what Copy puts there (judged by xmllint and python), Paste
// as new tasks in one undo group, and what other programs may put under the task format.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "core/model/XmlStorage2.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/taskview/TaskClipboard.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/GridClipboard.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

// Copies, cuts and pastes through the view's own handlers and judges the result from the
// clipboard's formats and the task document. FormatText and PutFormatText are the two ends of the
// private task format: one reads what Copy wrote, the other plays a foreign program that fills it.
// The tests open the view first and, where they copy, select the rows before that. The document
// starts with three tasks, the base for the counts below.
struct TaskClipboardTest : lvtest::TaskViewFixture {
  static std::string FormatText() {
    // Registering the same name again yields the same format id, so this finds what the view
    // wrote. A missing format comes back as an empty string, which callers must rule out
    // themselves.
    const auto bytes = Clipboard().GetBuffer(RegisterClipboardFormat(u"CLV Task Format"));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  static void PutFormatText(const std::string& text) {
    Clipboard().Open();
    // Clear drops the other formats too; otherwise Paste could meet leftovers of an earlier copy.
    Clipboard().Clear();
    Clipboard().SetBuffer(RegisterClipboardFormat(u"CLV Task Format"),
                          std::vector<std::uint8_t>(text.begin(), text.end()));
    Clipboard().Close();
  }
  void SelectAll() {
    for (int row = 0; row < Grid().RowCount(); ++row) Grid().SetSelected(row, true);
  }
  // A set drops duplicates, so comparing it with the full range proves both that no tag is missing
  // and, together with the task count, that none is used twice.
  std::set<int> Tags() {
    std::set<int> tags;
    for (int i = 0; i < Tasks()->GetTasks()->GetCount(); ++i) tags.insert(Tasks()->GetTasks()->GetAt(i)->GetTag());
    return tags;
  }
};

TEST_F(TaskClipboardTest, CopyWritesTheTasksUnderPackageInRowOrderAndAsText) {
  Open();
  // The subject holds the characters that XML and HTML must escape, so one copy tests both
  // writers.
  RowTask(0)->SetSubject(u"Charter <draft> & \"scope\"");
  SelectAll();
  view->OnEditCopyClick();
  const std::string text = FormatText();
  ASSERT_FALSE(text.empty());
  // Clipboard text often ends in a null character, which is not allowed in XML and would make the
  // parsers below reject it.
  EXPECT_NE(text.back(), '\0');
  const std::string path = lvtest::FreshPath("taskview/copy.xml");
  // Binary mode keeps the bytes as they were copied, and the temporary stream is closed before
  // xmllint opens the file.
  std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
  // A second parser checks the content: the root's name, and the subjects in row order with the
  // escaped one read back as typed. A failed assert gives a non-zero exit status.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "assert root.tag == 'Package', root.tag\n"
      "subjects = [e.text for e in root.iter('Subject')]\n"
      "assert subjects == ['Charter <draft> & \"scope\"', 'Measure the baseline', 'Pick the team'], subjects\n";
  const std::string scriptPath = lvtest::FreshPath("taskview/check.py");
  std::ofstream(scriptPath) << script;
  EXPECT_EQ(std::system(("python3 " + scriptPath + " " + path).c_str()), 0);
  const std::u16string plain = Clipboard().AsText();
  EXPECT_NE(plain.find(u"Measure the baseline"), std::u16string::npos);
  EXPECT_NE(plain.find(u"Tool Link"), std::u16string::npos) << "the text-only page names its picture columns";
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  const auto html = Clipboard().GetBuffer(RegisterClipboardFormat(u"HTML Format"));
  ASSERT_TRUE(html.has_value());
  const std::string htmlText(html->begin(), html->end());
  EXPECT_NE(htmlText.find("Charter &lt;draft&gt; &amp;"), std::string::npos);
  // An unescaped subject would show up here as a tag and vanish from the pasted text.
  EXPECT_EQ(htmlText.find("<draft>"), std::string::npos);
}

// The HTML another program pastes: every column as text, the priority named, and no
// address of the program's own pictures (which only the program can show).
TEST_F(TaskClipboardTest, TheCopiedHtmlNamesThePriorityAndPointsAtNoPictureOfTheProgram) {
  // Checked before anything is opened, so a machine without the parser leaves the test early with
  // a report.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  Open();
  SelectAll();
  view->OnEditCopyClick();
  const auto html = Clipboard().GetBuffer(RegisterClipboardFormat(u"HTML Format"));
  ASSERT_TRUE(html.has_value());
  const std::string path = lvtest::FreshPath("taskview/copied.html");
  lvtest::WriteAll(path, std::string(html->begin(), html->end()));
  // The fragment between the clipboard's markers, parsed: the pictures' addresses, then
  // the rows' cells (their texts, without comments).
  const std::string script =
      "import sys, html5lib\n"
      "t = open(sys.argv[1], 'rb').read().decode('utf-8')\n"
      "t = t[t.index('<!--StartFragment-->'):t.index('<!--EndFragment-->')]\n"
      "d = html5lib.parseFragment(t, namespaceHTMLElements=False)\n"
      "print([i.get('src') for i in d.iter('img')])\n"
      "text = lambda c: ''.join(x.text or '' for x in c.iter() if not str(x.tag).startswith('<')).strip()\n"
      "for r in d.iter('tr'): print('|'.join(text(c) for c in r.iter('td')))\n";
  const std::string parsed =
      lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
  // The script's first line is the list of picture addresses; "[]" means that the fragment has no
  // img element at all.
  EXPECT_TRUE(parsed.starts_with("[]\n")) << parsed;
  EXPECT_NE(parsed.find("\nPriority|Tool Link|Subject|"), std::string::npos) << parsed;
  // The leading line break ties the match to the start of a row, and the empty second cell is the
  // tool link of a task without a tool.
  EXPECT_NE(parsed.find("\nNormal||Write the charter|"), std::string::npos) << parsed;
  EXPECT_NE(parsed.find("\nHigh||Measure the baseline|"), std::string::npos) << parsed;
  EXPECT_EQ(parsed.find("res:"), std::string::npos) << parsed;
}

TEST_F(TaskClipboardTest, PasteAddsNewTasksWithNewIdsAsOneUndoStep) {
  Open();
  SelectAll();
  view->OnEditCopyClick();
  // Kept to show that pasting leaves the original at its place with its own id.
  const GUID first = RowTask(0)->GetGUID();
  view->OnEditPasteClick();
  // Two pastes of three copies each bring the count from 3 to 9, and the tags must run on to 9
  // instead of repeating the copied ones.
  view->OnEditPasteClick();
  ASSERT_EQ(Tasks()->GetTasks()->GetCount(), 9);
  EXPECT_EQ(Tags(), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  std::set<GUID> ids;
  for (int i = 0; i < 9; ++i) ids.insert(Tasks()->GetTasks()->GetAt(i)->GetGUID());
  EXPECT_EQ(ids.size(), 9u);
  EXPECT_EQ(RowTask(0)->GetGUID(), first);
  EXPECT_EQ(std::u16string(Tasks()->GetTasks()->GetAt(3)->GetSubject()), u"Write the charter");
  // A pasted task must belong to the document it was pasted into.
  EXPECT_EQ(Tasks()->GetTasks()->GetAt(3)->GetDocument(), Tasks());
  view->OnEditUndoClick();
  // One undo takes back the whole second paste, 9 to 6, and leaves the first.
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 6);
}

TEST_F(TaskClipboardTest, PastedUnderAFilterTheRowsShowAndTheCaptionCounts) {
  Open();
  SelectAll();
  view->OnEditCopyClick();
  view->SetFilter(tfOverdue);
  view->OnEditPasteClick();
  EXPECT_EQ(Grid().RowCount(), 4);
  // Six is the three tasks plus their three copies; the caption has to agree with the grid on the
  // four shown.
  EXPECT_EQ(view->Caption(), u"Tasks - showing 4 of 6");
  EXPECT_FALSE(view->FilterItem(tfOverdue)->Checked());
}

// Another program's data: only tasks are kept, the rest is freed, and data that does
// not parse pastes nothing and leaves no undo step.
TEST_F(TaskClipboardTest, OnlyTasksArePastedFromForeignData) {
  Open();
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    // The pass covers only the two saves and ends with this block, before the storage is turned
    // into text.
    const CFragmentPass pass(Tasks(), CFragmentPass::EReading::kNo);
    // Saved into the same storage as the task, so one text holds an entry that Paste must refuse
    // next to one it must take.
    CTeamMember member(project.GetTeamDoc());
    member.SetName(u"Intruder");
    member.Save(&storage);
    CTask task(Tasks());
    task.SetSubject(u"Welcome");
    task.Save(&storage);
  }
  const std::string mixed = storage.SaveToText();
  struct Case {
    const char* what;
    std::string text;
    int added;
  };
  // Half of a valid text is no longer well formed, so not even a part of it may arrive. The empty
  // package does parse but holds nothing to add.
  const Case cases[] = {
      {"a team member and a task", mixed, 1},
      {"no XML", "not a package", 0},
      {"an empty package", "<Package/>", 0},
      {"cut short", mixed.substr(0, mixed.size() / 2), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted afresh for each row because the first row's task stays: emptying the undo manager
    // only hands back its steps and reverts nothing. That is why "Welcome" is still at index 3
    // after the loop.
    const int before = Tasks()->GetTasks()->GetCount();
    const int teamBefore = project.GetTeamDoc()->GetTeamMembers()->GetCount();
    while (view->UndoManager().CanUndo()) view->UndoManager().Undo();
    PutFormatText(c.text);
    view->OnEditPasteClick();
    EXPECT_EQ(Tasks()->GetTasks()->GetCount(), before + c.added);
    EXPECT_EQ(project.GetTeamDoc()->GetTeamMembers()->GetCount(), teamBefore);
    // The steps were emptied before the paste, so one found here can only come from it.
    EXPECT_EQ(view->UndoManager().CanUndo(), c.added > 0);
  }
  EXPECT_EQ(std::u16string(Tasks()->GetTasks()->GetAt(3)->GetSubject()), u"Welcome");
}

TEST_F(TaskClipboardTest, WithTheEditorOpenCutAndPasteWorkOnItsText) {
  Open();
  // Seeded with other text, so the later check shows that Cut replaced it.
  Clipboard().SetAsText(u"pasted");
  ASSERT_TRUE(Grid().EditCell(tcSubject, 0));
  auto* editor = dynamic_cast<TCustomEdit*>(Grid().InplaceEditor());
  ASSERT_NE(editor, nullptr);
  editor->SelectAll();
  // The same handler that cuts tasks must go to the open editor: the text leaves the cell while
  // all three tasks stay.
  view->OnEditCutClick();
  EXPECT_EQ(editor->Text(), u"");
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 3);
  EXPECT_EQ(Clipboard().AsText(), u"Write the charter");
  view->OnEditPasteClick();
  EXPECT_EQ(editor->Text(), u"Write the charter");
}

}  // namespace
