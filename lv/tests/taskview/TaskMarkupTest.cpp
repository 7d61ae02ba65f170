// The task view's pages: the column-width rule, the "Table" layout following the grid's
// display order, the "Memo" rows shown by what the exported tasks hold, placeholders
// filled per task with escaped values, and the page's bytes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "lv/taskview/TaskMarkup.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"

namespace {

// Checks the pages made from the task view at several levels: the width and placeholder helpers
// alone, whole pages as text, one task's rows exactly, the encoded stream, printing, and the
// result of a real HTML parser. The view builds a row template from what the exported tasks hold
// and fills its placeholders for each task, so tasks and fields must be set up before a page is
// built. Grid settings such as selection, visibility and position also shape the pages, and tests
// change them after Open.
TEST(TaskMarkupWidths, AColumnWhoseSuccessorWouldNotFitIsStretchedToThePageEnd) {
  // A column is stretched when it and its successor together pass the page end. With three columns
  // of 300 on 640, the first two end at 600 and fit; the second starts at 300 and the third would
  // end at 900, so the second gets 640 - 300 = 340, plus 10 on the first page. The third then
  // starts a new page. The last column has no successor and keeps its width.
  const struct {
    std::vector<int> widths;
    int page;
    std::vector<int> written;
  } kCases[] = {
      {{100, 200, 300}, 640, {100, 200, 300}},
      {{300, 300, 300}, 640, {300, 350, 300}},                      // the second leaves no room: 340 + 10
      {{300, 300, 300, 300, 300}, 640, {300, 350, 300, 360, 300}},  // on the second page + 20
      {{700, 50}, 640, {650, 50}},                                  // wider than the page
      {{100, 600}, 0, {650, 600}},                                  // 0 means 640
      {{100, 600}, -5, {650, 600}},
      {{}, 640, {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(MarkupColumnWidths(c.widths, c.page), c.written);
}

TEST(TaskMarkupFill, PlaceholdersAreFilledOnceAndUnknownOnesStay) {
  CPlaceholderValues values;
  values.Add(u"<!--A-->", u"<!--B-->");
  values.Add(u"<!--B-->", u"b");
  values.Add(u"<!--A-->", u"second");  // the first value counts
  std::u16string out;
  // The text is filled in a single pass: the "<!--B-->" put in for A is not looked at again,
  // whereas the one in the text becomes "b". The unknown C and the unclosed "<!--A" at the end are
  // copied as they are.
  AppendFilled(out, u"x<!--A-->y<!--B--><!--C--><!--A", values);
  EXPECT_EQ(out, u"x<!--B-->yb<!--C--><!--A");
  EXPECT_EQ(MarkupPlaceholder(u"% Complete"), u"<!--% Complete-->");
  // The name is escaped, so a "-->" within it cannot end the placeholder's comment early.
  EXPECT_EQ(MarkupPlaceholder(u"a-->\"<b>&"), u"<!--a--&gt;&quot;&lt;b&gt;&amp;-->");
  // A line break of two characters becomes one br, and of two blanks in a row the first becomes a
  // non-breaking one so that both stay visible.
  EXPECT_EQ(MarkupEscaped(u"a<b\r\nc  d"), u"a&lt;b<br/>c&nbsp; d");
}

struct TaskMarkupTest : lvtest::TaskViewFixture {
  std::u16string Page(bool selectedOnly, const char16_t* style, bool textOnly = false) {
    return view->BuildMarkupText(selectedOnly, style, 640, textOnly);
  }
  static int Count(const std::u16string& text, const std::u16string& part) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches would count too.
    for (std::size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(TaskMarkupTest, TheTablePageFollowsTheDisplayOrderAndSkipsHiddenColumns) {
  Open();
  Grid().Columns()[tcAssignedTo]->SetVisible(false);
  // Moves the status to the subject's place, so display order and column index differ and the page
  // can be seen to follow the display order.
  Grid().Columns()[tcStatus]->SetPosition(Grid().Columns()[tcSubject]->Position());
  const std::u16string page = Page(false, u"Table", /*textOnly=*/true);
  const std::size_t status = page.find(u"<td class=\"label\">Status</td>");
  const std::size_t subject = page.find(u"<td class=\"label\">Subject</td>");
  ASSERT_NE(status, std::u16string::npos);
  ASSERT_NE(subject, std::u16string::npos);
  EXPECT_LT(status, subject);
  EXPECT_EQ(page.find(u">Assigned To<"), std::u16string::npos);
  // A text-only page names the picture columns in words; the page with pictures uses an image as
  // the header of the priority column.
  EXPECT_NE(page.find(u"<td class=\"label\">Priority</td><td class=\"label\">Tool Link</td>"), std::u16string::npos);
  int visible = 0;
  // Starts at column 1, as column 0 has no place in the page. Each visible column then gives one
  // col element, one label, and one text cell per row.
  for (int column = 1; column < Grid().Columns().Count(); ++column) visible += Grid().Columns()[column]->Visible();
  EXPECT_EQ(Count(page, u"<col width="), visible);
  EXPECT_EQ(Count(page, u"<td class=\"label\">"), visible);
  EXPECT_EQ(Count(page, u"<td class=\"text\">"), visible * Grid().RowCount());
  // Data cells in the same order: the first row's status before its subject.
  const std::size_t row = page.find(u"<tr><td class=\"text\">");
  ASSERT_NE(row, std::u16string::npos);
  // Both searches start at the first data row, so nothing in the header or title can match.
  EXPECT_LT(page.find(u"Not Started", row), page.find(u"Write the charter", row));
  EXPECT_NE(page.find(u"<style"), std::u16string::npos) << "the stylesheet is in the page";
}

TEST_F(TaskMarkupTest, ValuesAreEscapedPerTaskWithOverdueRedAndNoPictureForNormal) {
  Tasks()->GetTasks()->GetAt(1)->SetSubject(u"Fix <b>\r\nnow");
  Open();
  const std::u16string page = Page(false, u"Table");
  EXPECT_NE(page.find(u"Fix &lt;b&gt;<br/>now"), std::u16string::npos);
  EXPECT_EQ(page.find(u"<b>"), std::u16string::npos);
  const std::size_t charter = page.find(u"Write the charter");
  // The nearest red font before the subject of the overdue task.
  const std::size_t red = page.rfind(u"<font color = \"#FF0000\">", charter);
  ASSERT_NE(red, std::u16string::npos);
  // If the next row start is the same seen from the red font and from the subject, no row begins
  // between them, so both are in one row.
  EXPECT_EQ(page.find(u"<tr>", red), page.find(u"<tr>", charter)) << "the overdue task's own row is red";
  // The fixed columns less the two that the page leaves out. The quotes are part of the search, so
  // only the attribute value counts.
  EXPECT_EQ(Count(page, u"\"#FF0000\""), kTaskFixedColumns - 2) << "one overdue row, every visible column";
  // Priority 2 shows its picture; the two of priority 3 none.
  EXPECT_EQ(Count(page, u"src= \"res://lv/HTML/GIF_HIGHPRIORITY\""), 1);
  EXPECT_EQ(Count(page, u"<img id=\"taskpriority"), 1);
  EXPECT_EQ(Count(page, u"src= \"res://lv/HTML/GIF_PRIORITYHEADER\""), 1);
  // A placeholder left unfilled would remain as a comment, so no comment opening may be found.
  EXPECT_EQ(page.find(u"<!--"), std::u16string::npos) << "every placeholder filled";
}

TEST_F(TaskMarkupTest, NoSelectedTaskGivesAnEmptyBodyAndThePartialTitleReadsTasks) {
  Open();
  Grid().ClearSelection();
  std::u16string page = Page(true, u"Table");
  // With no task rows a non-breaking space stands between the header row and the end of the table.
  EXPECT_NE(page.find(u"</tr>&nbsp;</table>"), std::u16string::npos);
  EXPECT_NE(page.find(u"<title>Tasks</title>"), std::u16string::npos);
  Grid().SetSelected(1, true);
  page = Page(true, u"Table", true);
  EXPECT_EQ(Count(page, u"<tr><td class=\"text\">"), 1);
  EXPECT_NE(page.find(u"<title>Tasks</title>"), std::u16string::npos);
  view->SetFilter(tfOverdue);
  // The filter leaves a single row, so selecting it selects everything shown, and the title then
  // names the filter. A partial selection reads just "Tasks".
  Grid().SetSelected(0, true);
  page = Page(true, u"Table", true);
  EXPECT_NE(page.find(u"<title>Tasks - (Overdue)</title>"), std::u16string::npos) << "all rows selected";
}

TEST_F(TaskMarkupTest, MemoRowsShowWhatSomeExportedTaskHoldsAndCustomLabelsAreEscaped) {
  CCustomCatalogItem* custom = MakeCustom();
  custom->CreateProperty(u"_site", u"Site <i>&", u"Site", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                         u"");
  Tasks()->GetTasks()->GetAt(0)->SetDescription(u"Scope first", false);
  Open();
  std::u16string page = Page(false, u"Memo");
  // The template is shared by the exported tasks: one description is enough to give three rows,
  // two of them empty.
  EXPECT_EQ(Count(page, u">Description:</td>"), 3) << "every task gets the row";
  EXPECT_EQ(Count(page, u">Comments:</td>"), 0);
  // The custom field has its row for each task although this test gives it no value.
  EXPECT_EQ(Count(page, u">Site &lt;i&gt;&amp;:</td>"), 3);
  EXPECT_EQ(page.find(u"<i>"), std::u16string::npos);
  EXPECT_EQ(Count(page, u"<hr noshade=\"noshade\" size=\"1\" /></td></tr>"), 3);
  // Only the selected task counts: no description row without one.
  Grid().ClearSelection();
  // Found by the task object, since its row in the grid is not assumed. This task has no
  // description, so the description row disappears from the template.
  Grid().SetSelected(Grid().FindObjectRow(tcImage, Tasks()->GetTasks()->GetAt(1)), true);
  page = Page(true, u"Memo");
  EXPECT_EQ(Count(page, u">Description:</td>"), 0);
  EXPECT_EQ(Count(page, u">Subject:</td>"), 1);
}

// One task's "Memo" rows, byte for byte.
TEST_F(TaskMarkupTest, TheMemoRowsOfOneTask) {
  Open();
  Grid().ClearSelection();
  CTask* task = Tasks()->GetTasks()->GetAt(1);
  Grid().SetSelected(Grid().FindObjectRow(tcImage, task), true);
  // Has to precede the template, which gets a "Comments" row only if an exported task holds a
  // comment.
  task->SetComments(u"A & B", false);
  // Built first and then filled in place; the template itself depends on the selection made above.
  std::u16string rows = view->BuildRowTemplate(true, u"Memo", false);
  view->FillTaskPlaceholders(rows, task);
  CCatalogTask* category = Tasks()->GetCatalogItem();
  // Expected values take the display text of the catalog and escape it, so the test does not fix
  // the wording of dates or priorities.
  auto shown = [&](const char16_t* key) {
    return MarkupEscaped(category->GetDisplayValue(key, task->GetProperty(key).c_str()));
  };
  auto row = [](const std::u16string& label, const std::u16string& value) {
    return u"<tr><td class=\"label\" style=\"vertical-align=top\">" + label +
           u":</td><td class=\"text\" style=\"vertical-align=top\">" + value + u"</td></tr>";
  };
  // The order of the rows is part of the expectation. Values that this task lacks, such as a
  // description, have no row.
  const std::u16string expected = row(u"ID", shown(u"tag")) + row(u"Subject", u"Measure the baseline") +
                                  row(u"Tool Link", u"<!--ToolLink-->") + row(u"Priority", shown(u"priority")) +
                                  row(u"Due Date", shown(u"enddate")) + row(u"Status", shown(u"status")) +
                                  row(u"Comments", u"A &amp; B") + row(u"% Complete", shown(u"percentcomplete")) +
                                  u"<tr><td colspan=\"2\"><hr noshade=\"noshade\" size=\"1\" /></td></tr>";
  EXPECT_EQ(rows, expected) << "without a view service the tool link stays a comment";
}

TEST_F(TaskMarkupTest, TheStreamStartsWithTheByteOrderMark) {
  Open();
  vcl::TStringStream stream(std::string{});
  view->BuildMarkup(false, stream, u"Table", 640, false);
  const std::string bytes = stream.DataString();
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // Past the three bytes of the mark, the decoded stream must equal the text built with the same
  // arguments.
  EXPECT_EQ(platform::FromUtf8(bytes.substr(3)), view->BuildMarkupText(false, u"Table", 640, false));
}

}  // namespace

namespace {

// Printing offers the selection whenever a row is selected and lays every row out; the
// picture of the view is the page at 640 pixels.
TEST_F(TaskMarkupTest, PrintingPresetsTheSelectionAndThePictureIsSixHundredFortyWide) {
  Open();
  const struct {
    int selectedRows;
    EPrintRange range;
    std::uint32_t flags;
  } kCases[] = {
      {0, prAll, pjfBase},
      {1, EPrintRange::prSelection, pjfBase | pjfSelection},
      {3, EPrintRange::prSelection, pjfBase | pjfSelection},
  };
  for (const auto& c : kCases) {
    Grid().ClearSelection();
    for (int row = 0; row < c.selectedRows; ++row) Grid().SetSelected(row, true);
    PRINTJOBINFO settings{};
    // The selection flag is set beforehand, so the case without selected rows shows that the call
    // also removes it.
    settings.dwFlags = pjfBase | pjfSelection;
    view->GetPrintSettings(&settings);
    EXPECT_EQ(settings.nRange, c.range) << c.selectedRows;
    EXPECT_EQ(settings.dwFlags, c.flags) << c.selectedRows;
    EXPECT_EQ(settings.nFromPage, 1);
    // At 1440 twips to the inch this is 8.5 by 11 inches.
    PRINTPAGEINFO letter{0, 12240, 15840};  // in twips
    // Uses the settings filled in just above, so the two calls must stay in this order.
    view->GetPageCount(&letter, &settings);
    EXPECT_GE(letter.nPages, 1) << c.selectedRows;
  }
  vcl::TPicture picture;
  int state = 0;
  EXPECT_TRUE(view->RenderToPicture(&picture, &state));
  // The call overwrites the 0 that the state started with.
  EXPECT_EQ(state, -1);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_GE(picture.Graphic()->Width(), 640) << "the table's columns may need more";
  // Without a picture to fill, the call reports failure.
  EXPECT_FALSE(view->RenderToPicture(nullptr, &state));
}

}  // namespace

namespace {

std::string WritePage(const std::string& name, const std::u16string& page) {
  const std::string path = lvtest::FreshPath(name);
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the path is handed to another process. The byte order mark tells the parser that the
  // bytes are UTF-8.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << platform::ToUtf8(page);
  return path;
}

std::string Python(const std::string& script, const std::string& path) {
  // Both arguments are quoted for the shell, as the scripts contain quotes, brackets and
  // semicolons. The result keeps the newline that print adds, which is why the expected texts end
  // in one.
  return lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
}

// The header labels of the Table page and the labels of the Memo and mail pages, as an
// HTML parser reads them from a fixture with markup characters and line breaks.
TEST_F(TaskMarkupTest, AnHtmlParserReadsTheLabelsAndValuesOfEveryPage) {
  CCustomCatalogItem* custom = MakeCustom();
  custom->CreateProperty(u"_site", u"Site <b>\r\nB", u"Site", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                         u"");
  // Comes after the definition, to bring the tasks' data in line with the new field.
  project.GetDataDoc()->UpdateCustomDataItems(nullptr);
  Tasks()->GetTasks()->GetAt(0)->SetSubject(u"a<b & \"c\"\r\nnext");
  Tasks()->GetTasks()->GetAt(0)->SetDescription(u"line one\r\n<i>two</i>", false);
  Open();
  // Shows the ID, moves the due date to the priority's place and hides the status; the expected
  // label list reflects the three changes.
  Grid().Columns()[tcID]->SetVisible(true);
  Grid().Columns()[tcDueDate]->SetPosition(Grid().Columns()[tcPriority]->Position());
  Grid().Columns()[tcStatus]->SetVisible(false);
  // Text-only, so that the header labels are words that the parser can read.
  const std::string table = WritePage("task-table.htm", view->BuildMarkupText(false, u"Table", 640, true));
  const std::string memo = WritePage("task-memo.htm", view->BuildMarkupText(false, u"Memo", 640, false));
  const std::string mail = WritePage("task-mail.htm", view->GetTaskMailHtml(Tasks()->GetTasks()->GetAt(0)));
  if (!lvtest::RequireTool("python3")) return;
  // Joins the text inside each label cell with "|". Only text is collected, so a br leaves no
  // trace and "Site <b>", line break, "B" reads as "Site <b>B".
  const std::string labels =
      "import sys,html5lib; d=html5lib.parse(open(sys.argv[1],'rb').read());"
      "ns='{http://www.w3.org/1999/xhtml}';"
      "print('|'.join(''.join(t.itertext()) for t in d.iter(ns+'td') if t.get('class')=='label'))";
  EXPECT_EQ(Python(labels, table),
            "Due Date|Priority|Tool Link|ID|Subject|Assigned To|Planned Start Date|Actual Start Date|Completion "
            "Date|% Complete|Site <b>B\n")
      << "a line break is a br element";
  // Prints whether a cell holds exactly the subject, whether one holds the custom label with its
  // colon, and how many i and b elements exist. Two zeros mean that the tags in the subject, label
  // and description arrived as text and not as elements.
  const std::string subjects =
      "import sys,html5lib; d=html5lib.parse(open(sys.argv[1],'rb').read());"
      "ns='{http://www.w3.org/1999/xhtml}';"
      "print(any(''.join(t.itertext())=='a<b & \"c\"next' for t in d.iter(ns+'td')),"
      " any(''.join(t.itertext())=='Site <b>B:' for t in d.iter(ns+'td')),"
      " len(list(d.iter(ns+'i'))), len(list(d.iter(ns+'b'))))";
  EXPECT_EQ(Python(subjects, memo), "True True 0 0\n");
  EXPECT_EQ(Python(subjects, mail), "True True 0 0\n");
}

}  // namespace
