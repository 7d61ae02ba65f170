#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/tests/ListMarkupChecks.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestLocale.h"

namespace {

const std::string kHead =
    "<HTML><Body><Table Border><TR><TD>*Pic*</TD><TD>Priority</TD><TD>Tool</TD><TD>ID</TD><TD>Subject</TD>"
    "<TD>Assigned To</TD><TD>Start Date</TD><TD>End Date</TD><TD>Status</TD><TD>% Complete</TD></TR>";
const std::string kTail = "</Table></Body></HTML>";

CTask* AddTask(CTaskDocument* doc, const char16_t* subject) {
  auto* task = new CTask();
  task->SetSubject(subject);
  doc->GetTasks()->Add(task);
  return task;
}

TEST(TaskMarkupTest, OnePartOfHtmlWhateverTheIndexAndAnEmptyTable) {
  CTaskDocument doc;
  EXPECT_EQ(doc.GetPartCount(), 1u);
  EXPECT_EQ(doc.GetMarkupType(3), ".html");
  EXPECT_EQ(doc.GetMarkup(0), kHead + kTail);
  AddTask(&doc, u"Call");
  EXPECT_EQ(doc.GetMarkup(7), doc.GetMarkup(0));
  // Reached through the interface as the printing and export code do.
  IMarkupSource* source = &doc;
  EXPECT_EQ(source->GetMarkup(1), doc.GetMarkup(0));
}

// The list cells name the entry of the stored value (priority 3 is "Normal", not the
// fourth entry "Low"); a value that no entry has is shown as stored; a tool is named by the
// first entry that links its document; no tool is an empty cell.
TEST(TaskMarkupTest, RowsInCollectionOrderByteForByte) {
  lvtest::ScopedUserLocale locale("en-US");
  CProjectDocument project;
  CTaskDocument* doc = project.GetTaskDoc();
  CTask* first = AddTask(doc, u"Fix <valve> & \"seal\"");
  first->SetTag(12);
  first->SetAssignedTo(u"Zo\u00EB");
  first->SetStartDate(46000);      // 12/9/2025
  first->SetDueDate(46100);        // 3/19/2026
  first->SetPercentComplete(0.5);  // and so "In Progress"
  first->SetToolGUID(project.GetTeamDoc()->GetPersistID());
  CTask* second = AddTask(doc, u"");
  second->SetTag(-1);
  second->SetPriority(9);
  second->SetStatus(0);
  second->SetPercentComplete(0.25);
  second->SetToolGUID(groundwork::StringToGUID(u"{0A1B2C3D-0000-4000-8000-00000000000F}"));
  CTask* third = AddTask(doc, u"Plan");
  third->SetTag(2);
  third->SetPriority(1);
  third->SetStatus(-4);
  third->SetToolGUID(project.GetPersistID());

  const std::string page = doc->GetMarkup(0);
  EXPECT_EQ(page, kHead +
                      "<TR><TD>PICTURE</TD><TD>Normal</TD><TD>Team Members</TD><TD>12</TD>"
                      "<TD>Fix &lt;valve&gt; &amp; &quot;seal&quot;</TD><TD>Zo\xC3\xAB</TD><TD>12/9/2025</TD>"
                      "<TD>3/19/2026</TD><TD>In Progress</TD><TD>50%</TD></TR>"
                      "<TR><TD>PICTURE</TD><TD>9</TD><TD>{0A1B2C3D-0000-4000-8000-00000000000F}</TD><TD>-1</TD>"
                      "<TD></TD><TD></TD><TD></TD><TD></TD><TD>0</TD><TD>0.25</TD></TR>"
                      "<TR><TD>PICTURE</TD><TD>Highest</TD><TD>Project Data</TD><TD>2</TD><TD>Plan</TD><TD></TD>"
                      "<TD></TD><TD></TD><TD>Completed</TD><TD>100%</TD></TR>" +
                      kTail);

  // Fields the page does not show change nothing on it.
  first->SetDescription(u"<b>long</b>", /*rich=*/true);
  first->SetComments(u"see & note", /*rich=*/false);
  first->SetActualStartDate(45990);
  third->SetCompletionDate(46200);  // already completed: the rules leave status and percentage
  third->SetToolViewHint(u"hint");
  EXPECT_EQ(doc->GetMarkup(0), page);
}

TEST(TaskMarkupTest, DatesFollowTheUsersShortDateForm) {
  lvtest::ScopedUserLocale locale("de-DE");
  CTaskDocument doc;
  CTask* task = AddTask(&doc, u"Call");
  task->SetStartDate(46000.75);  // the time of day is not shown
  const std::string page = doc.GetMarkup(0);
  EXPECT_NE(page.find("<TD>Call</TD><TD></TD><TD>09.12.2025</TD><TD></TD>"), std::string::npos) << page;
}

// Texts that would be markup, quotes, line breaks and letters outside ASCII, read back by
// outside parsers; dates against Python's calendar under two locales.
TEST(TaskMarkupTest, OutsideParsersReadTheTableBack) {
  for (const char* tag : {"en-US", "de-DE"}) {
    SCOPED_TRACE(tag);
    lvtest::ScopedUserLocale locale(tag);
    CTaskDocument doc;
    const struct {
      const char16_t* subject;
      const char16_t* assignee;
      double start, due;
    } rows[] = {
        {u"A & B <c> \"d\" 'e'", u"J\u00FCrgen \u0141uk", 46000, 46100},
        {u"two\r\nlines", u"\u65E5\u672C", 0, 36526.5},
        {u"&amp; stays text", u"", 2, 0},
    };
    // clang-format off
    std::vector<lvtest::ExpectedRow> expected = {
        {{"*Pic*"}, {"Priority"}, {"Tool"}, {"ID"}, {"Subject"}, {"Assigned To"}, {"Start Date"}, {"End Date"},
         {"Status"}, {"% Complete"}}};
    // clang-format on
    for (const auto& row : rows) {
      CTask* task = AddTask(&doc, row.subject);
      task->SetAssignedTo(row.assignee);
      task->SetStartDate(row.start);
      task->SetDueDate(row.due);
      // clang-format off
      expected.push_back({{"PICTURE"}, {"Normal"}, {""}, {std::to_string(task->GetTag())},
                          {groundwork::ToUtf8(row.subject)}, {groundwork::ToUtf8(row.assignee)},
                          {std::to_string(row.start), true}, {std::to_string(row.due), true}, {"Not Started"}, {"0%"}});
      // clang-format on
    }
    lvtest::CheckListMarkupOutside("tasks", doc.GetMarkup(0), expected, tag);
  }
}

}  // namespace
