// The start page's sections built from a small project: which tasks and tools are listed
// and how, the variables, ballots and financial figures, the settings that steer them,
// and markup characters in the project's texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/catalog/CatalogItem.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/globaldata/DataStore.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/homeview/StartPage.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// Builds sections of the start page as HTML strings and checks them by looking for exact pieces of
// markup, so a change of wording, quotes or attribute order fails here. StartPageTest fills an
// in-memory project through its Add helpers, adjusts the shared settings, then has one
// CStartPageBuilder build a section. Link look-ups such as TaskOfLink come after a build, because
// they answer for the rows that build listed. Free functions for status texts and filtering are
// tested without a project, and a second fixture reads settings from a store in a fresh folder.
// Due dates are offsets from this fixed day.
constexpr double kToday = 46000;  // a Monday in 2025

bool Has(const std::u16string& html, const char16_t* piece) { return html.find(piece) != std::u16string::npos; }

// Counts matches that do not overlap, going on behind each match. The piece must not be empty: the
// search would then step forward by nothing and never end.
size_t Occurrences(const std::u16string& html, std::u16string_view piece) {
  size_t n = 0;
  for (size_t at = html.find(piece); at != std::u16string::npos; at = html.find(piece, at + piece.size())) ++n;
  return n;
}

class StartPageTest : public vcltest::VclTest {
 protected:
  // Switches on tasks and tools with their planned dates, and fixes the day, so that overdue marks
  // and due windows do not depend on the clock. The members are already constructed when this body
  // runs; tests may change the same settings afterwards.
  StartPageTest() {
    settings.tasks.shown = settings.tools.shown = true;
    settings.tasks.all = settings.tools.all = true;
    settings.tasks.plannedDates = settings.tools.plannedDates = true;
    builder.SetToday(kToday);
  }

  // A due date of 0 means undated, and the default status -2 reads Not Started. The task is handed
  // to the project's collection and the returned pointer is only borrowed, for later changes or
  // for its serial number.
  CTask* AddTask(const char16_t* subject, double due, int status = -2, const char16_t* assigned = u"") {
    auto* task = new CTask();
    task->SetSubject(subject);
    task->SetDueDate(due);
    task->SetStatus(status);
    task->SetAssignedTo(assigned);
    project.GetTaskDoc()->GetTasks()->Add(task);
    return task;
  }
  // Created at the first tool, so a test without tools keeps a project without this phase. Later
  // tools join the same phase and so stand in the order they were added.
  CPhase& Phase() {
    if (!m_phase) {
      m_phase = new CPhase();
      m_phase->SetName(u"Define");
      project.GetPhases()->Add(m_phase);
    }
    return *m_phase;
  }
  // Doc is the kind of tool, a plain CDocument or a CConsensusDocument for a ballot. Due date and
  // assignee go into the tool's schedule, where the status section takes them from; a due date of
  // 0 leaves it undated.
  template <class Doc>
  Doc* AddTool(const char16_t* name, double due, const char16_t* assigned = u"") {
    auto* tool = new Doc();
    tool->SetName(name);
    tool->GetSchedule()->SetEndDate(due);
    tool->GetSchedule()->SetAssigned(assigned);
    Phase().GetDocs()->Add(tool);
    return tool;
  }
  // Returns null when the project's data store has no catalog for the type, and adds nothing then,
  // so a caller that depends on the variable has to check. The status is a digit in text form,
  // stored as a list value.
  CDataItem* AddVariable(const char16_t* type, const char16_t* name, const char16_t* status) {
    CCatalogItem* catalog = project.GetDataStore()->GetCatalogItemByType(type);
    if (!catalog) return nullptr;
    CDataItem* item = catalog->CreateNewItem();
    item->SetProperty(u"name", name);
    item->SetProperty(u"status", status, CDataItem::paoListValue);
    catalog->AddItemToCollection(item);
    return item;
  }

  CProjectDocument project;
  SStartPageSettings settings;
  // Declared after project and settings because it is initialised from both, and members are
  // constructed in the order of declaration. Tests change the two after this point and expect the
  // next build to follow, so nothing has to be passed to the builder again.
  CStartPageBuilder builder{project, settings};

 private:
  // Null until Phase() is first called; afterwards it points to the phase held in the project's
  // collection.
  CPhase* m_phase = nullptr;
};

// The codes are not contiguous, so the table also tries the neighbours just outside the two ends,
// -1 and -16, and 0. All three must read None instead of failing.
TEST(StartPageStatus, EveryCodeHasItsTextAndOthersReadNone) {
  struct Case {
    int code;
    const char16_t* text;
  };
  const Case cases[] = {{-2, u"Not Started"}, {-3, u"In Progress"}, {-4, u"Completed"}, {-8, u"Define"},
                        {-15, u"Closed"},     {-1, u"None"},        {-16, u"None"},     {0, u"None"}};
  for (const Case& c : cases) EXPECT_EQ(std::u16string(StatusText(c.code)), c.text) << c.code;
}

// Each row changes few switches, so that a failure points at one rule. The limit concerns
// uncompleted items: with completed ones asked for, a status -4 item due 400 days ahead is listed
// even under a one-week limit. The window includes its last day: 46007 is in for one week and
// 46008 is out.
TEST(StartPageFilter, TheListingRuleFollowsTheSettings) {
  struct Case {
    const char* what;
    bool mine, completed, limit, noDueDate;
    EDueWindow window;
    const char16_t* assigned;
    int status;
    double due;
    const char16_t* user;
    bool listed;
  };
  constexpr EDueWindow k1 = EDueWindow::kOneWeek, k2 = EDueWindow::kTwoWeeks, kAny = EDueWindow::kNoLimit;
  // clang-format off
  const Case cases[] = {
      {"no limit lists far-off tasks",        false, false, false, false, k1,   u"", -2, kToday + 400, u"", true},
      {"completed ones are left out",         false, false, false, false, k1,   u"", -4, kToday,       u"", false},
      {"unless asked for",                    false, true,  true,  false, k1,   u"", -4, kToday + 400, u"", true},
      {"one week: day 7 is in",               false, false, true,  false, k1,   u"", -2, kToday + 7,   u"", true},
      {"one week: day 8 is out",              false, false, true,  false, k1,   u"", -2, kToday + 8,   u"", false},
      {"two weeks: day 14 is in",             false, false, true,  false, k2,   u"", -2, kToday + 14,  u"", true},
      {"two weeks: day 15 is out",            false, false, true,  false, k2,   u"", -2, kToday + 15,  u"", false},
      {"other window: no limit",              false, false, true,  false, kAny, u"", -2, kToday + 900, u"", true},
      {"no due date left out under a limit",  false, false, true,  false, k1,   u"", -2, 0,            u"", false},
      {"unless no due date is asked for",     false, false, true,  true,  k1,   u"", -2, 0,            u"", true},
      {"mine: someone else's is out",         true,  false, false, false, k1,   u"Bo", -2, 0,          u"Ann", false},
      {"mine: exact name only",               true,  false, false, false, k1,   u"ann", -2, 0,         u"Ann", false},
      {"mine: the user's own is in",          true,  false, false, false, k1,   u"Ann", -2, 0,         u"Ann", true},
      {"mine without user: unassigned only",  true,  false, false, false, k1,   u"", -2, 0,            u"", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SItemFilterSettings filter;
    filter.mine = c.mine;
    filter.completed = c.completed;
    filter.limitUncompleted = c.limit;
    filter.noDueDate = c.noDueDate;
    filter.window = c.window;
    // The owner is compared with the user as exact text, which is why an empty user matches just
    // the unassigned items. The label is printed on failure, since the loop would otherwise not
    // tell which row broke.
    EXPECT_EQ(IncludeItem(filter, {c.assigned, c.status, c.due}, c.user, kToday), c.listed) << c.what;
  }
}

TEST_F(StartPageTest, TasksAreSortedByDueDateWithUndatedOnesLastAndOverdueOnesMarked) {
  AddTask(u"Later", kToday + 3);
  AddTask(u"Undated", 0);
  AddTask(u"Yesterday", kToday - 1);
  AddTask(u"Today", kToday);
  // The status stays -3, In Progress, so that the full percentage, and not the Completed status,
  // has to keep this late task unmarked.
  CTask* done = AddTask(u"Done late", kToday - 5, -3);
  done->SetPercentComplete(1);  // finished: never overdue
  settings.tasks.completed = false;
  const std::u16string html = builder.BuildTasksSection();
  const size_t yesterday = html.find(u">Yesterday<"), today = html.find(u">Today<"), later = html.find(u">Later<"),
               undated = html.find(u">Undated<");
  // The other three positions need no such check. A text not found gives npos, the largest size_t,
  // which cannot be less than anything, so the strict chain below also proves that they were
  // found.
  ASSERT_NE(undated, std::u16string::npos);
  EXPECT_LT(yesterday, today);
  EXPECT_LT(today, later);
  EXPECT_LT(later, undated);
  // Yesterday's task is the one marked row. A task due today is not overdue yet, an undated one
  // (0) does not count as long past, and the finished one is exempt.
  EXPECT_EQ(Occurrences(html, u"<tr valign='top' class='overdue'>"), 1u) << platform::ToUtf8(html);
  EXPECT_TRUE(Has(html, u"<th nowrap>Planned start date</th><th nowrap>Due date</th>"));
  EXPECT_TRUE(Has(html, u"<td nowrap>None</td></tr>"));  // nobody assigned
  // Without a task view link the subjects are plain black text and the footer has no link.
  EXPECT_TRUE(Has(html, u"<A style='color:black'>Later</a>"));
  EXPECT_FALSE(Has(html, u"Manage Tasks"));
}

TEST_F(StartPageTest, ATaskLinkCarriesAnIdentifierThatFindsItsTask) {
  // With this property set the task view counts as available: subjects become links and the footer
  // offers Manage Tasks. The test before leaves it unset and gets plain text for both.
  project.GetPropertyMap()->SetValue(u"\\View\\Tasks", u"1");
  CTask* task = AddTask(u"Call the supplier", kToday + 1);
  const std::u16string html = builder.BuildTasksSection();
  const std::u16string href =
      u"href='task:" + std::u16string(platform::FromUtf8(std::to_string(task->CTask::GetSerialNumber()))) + u"'";
  EXPECT_TRUE(Has(html, href.c_str())) << platform::ToUtf8(html);
  // The way back from a clicked link: the number in the href leads to the very same task object.
  // The section must have been built first. A number that belongs to no listed task, such as 0,
  // gives null.
  EXPECT_EQ(builder.TaskOfLink(task->CTask::GetSerialNumber()), task);
  EXPECT_EQ(builder.TaskOfLink(0), nullptr);
  EXPECT_TRUE(Has(html, u"<A href='taskview:'><b>Manage Tasks</b></a>"));
}

// The strings are built while the table is initialised, before the first check. For the X
// variables the piece runs from the count straight to the end of the cell, which shows that an
// empty list gets no status headings.
TEST_F(StartPageTest, AnEmptyProjectSaysSoInEverySection) {
  struct Case {
    const char* what;
    std::u16string html;
    const char16_t* text;
  };
  const Case cases[] = {
      {"tasks", builder.BuildTasksSection(), u"No tasks assigned to you.</td>"},
      {"status", builder.BuildStatusSection(), u"No tools assigned to you - <A id='AddTool' href='add:'>"},
      {"ballots", builder.BuildBallotsSection(), u"No ballots assigned to you - <a href=\"consensusview:\">"},
      {"variables", builder.BuildVariablesSection(), u"<b>0 X variables</b></td>"},
      {"variables", builder.BuildVariablesSection(), u"<b>0 Y variables</b>"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(c.html, c.text)) << c.what << ": " << platform::ToUtf8(c.html);
}

// The filter for the user's own tools drops Map because it is unassigned, not because of its date.
// Charter, due two days ago, carries the overdue class on each of its links, and its serial number
// is the last part of every href, so DocumentOfLink can find it again.
TEST_F(StartPageTest, ToolsFollowTheirSchedulesAndLinkToTheirProperties) {
  auto* late = AddTool<CDocument>(u"Charter", kToday - 2, u"Ann");
  AddTool<CDocument>(u"Map", kToday + 30);
  settings.tools.order = EToolOrder::kDueDate;
  settings.tools.mine = true;
  builder.SetUser(u"Ann");
  const std::u16string html = builder.BuildStatusSection();
  const std::u16string id = platform::FromUtf8(std::to_string(late->CDocument::GetSerialNumber()));
  EXPECT_TRUE(Has(html, (u"<a href='tool:0:" + id + u"' class='overdue'>Charter</a>").c_str()))
      << platform::ToUtf8(html);
  EXPECT_TRUE(Has(html, (u"<a href='property:2:" + id + u"' class='overdue'>").c_str()));
  EXPECT_TRUE(Has(html, (u"<a href='property:0:" + id + u"' class='overdue'>Ann</a>").c_str()));
  EXPECT_FALSE(Has(html, u">Map<"));  // not Ann's
  EXPECT_EQ(builder.DocumentOfLink(late->CDocument::GetSerialNumber()), late);
  EXPECT_TRUE(Has(html, u"<tr><td colspan=\"6\"><hr noshade size=\"1\"/></tr></td>"));
}

// A list longer than a page shows one page of it with links to the pages beside; the links
// of the tools not shown lead nowhere, and a page past the end shows the last.
TEST_F(StartPageTest, ALongToolListShowsAPageAtATime) {
  // Two full pages and a half one, 250 tools. The expected texts below spell out 100, 200 and 250,
  // so they hold for a page size of 100 and must be changed together with it.
  constexpr std::size_t kListed = 2 * CStartPageBuilder::kToolsPerPage + 50;
  std::vector<CDocument*> tools;
  for (std::size_t i = 1; i <= kListed; ++i)
    tools.push_back(AddTool<CDocument>(platform::FromUtf8("Tool " + std::to_string(i)).c_str(), kToday + 30));
  // Sets the page on the shared builder and builds again, so the last call decides what later link
  // look-ups see. The brackets around the name keep Tool 1 from matching Tool 10 or Tool 100.
  const auto listedOn = [&](std::size_t page, const char16_t* name) {
    builder.SetToolsPage(page);
    return Has(builder.BuildStatusSection(), (std::u16string(u">") + name + u"</a>").c_str());
  };
  struct Case {
    // Counted from 0, while the links count from 1: page 0 offers toolspage:2 as its next one, and
    // page 1 points back to toolspage:1.
    std::size_t page;
    const char16_t* pager;
    const char16_t* first;
    const char16_t* last;
    const char16_t* before;  // the last tool of the page before, not shown
  };
  const Case cases[] = {
      {0, u"Tools 1-100 of 250&nbsp;&nbsp;<A href='toolspage:2'>Next &raquo;</a></td></tr>", u"Tool 1", u"Tool 100",
       nullptr},
      {1,
       u"Tools 101-200 of 250&nbsp;&nbsp;<A href='toolspage:1'>&laquo; Previous</a>&nbsp;&nbsp;"
       u"<A href='toolspage:3'>Next &raquo;</a>",
       u"Tool 101", u"Tool 200", u"Tool 100"},
      {2, u"Tools 201-250 of 250&nbsp;&nbsp;<A href='toolspage:2'>&laquo; Previous</a></td></tr>", u"Tool 201",
       u"Tool 250", u"Tool 200"},
      {9, u"Tools 201-250 of 250", u"Tool 201", u"Tool 250", u"Tool 200"},
  };
  for (const Case& c : cases) {
    builder.SetToolsPage(c.page);
    const std::u16string html = builder.BuildStatusSection();
    EXPECT_TRUE(Has(html, c.pager)) << c.page << ": " << platform::ToUtf8(html.substr(html.size() - 400));
    EXPECT_TRUE(listedOn(c.page, c.first) && listedOn(c.page, c.last)) << c.page;
    if (c.before) {
      EXPECT_FALSE(listedOn(c.page, c.before)) << c.page;
    }
    // Pages 0 and 1 are full. Page 2 holds the remaining 50, and page 9 falls back to it, so it
    // has 50 as well.
    EXPECT_EQ(Occurrences(html, u"<a href='tool:0:"), c.page == 0 || c.page == 1 ? 100u : 50u) << c.page;
  }
  // The last build in the loop was for page 9, shown as tools 201 to 250. The first tool therefore
  // has no live link and the last one does.
  EXPECT_EQ(builder.DocumentOfLink(tools[0]->CDocument::GetSerialNumber()), nullptr) << "not on the page shown";
  EXPECT_EQ(builder.DocumentOfLink(tools.back()->CDocument::GetSerialNumber()), tools.back());
  // A list of one page has no pager.
  settings.tools.mine = true;
  builder.SetUser(u"Ann");
  // Names count from 1 and the vector from 0, so this is Tool 4. It becomes the single tool that
  // passes the filter, and the list shrinks to one page while the builder still holds page 9.
  // Asking for page 5 below must likewise show that one page.
  tools[3]->GetSchedule()->SetAssigned(u"Ann");
  EXPECT_FALSE(Has(builder.BuildStatusSection(), u"toolspage:"));
  EXPECT_TRUE(listedOn(5, u"Tool 4"));
}

// The open tasks are paged as the tools are, so that a project of thousands of them starts
// with one page laid out; a save or a printout (every row) lists every task and every tool.
TEST_F(StartPageTest, ALongTaskListShowsAPageAtATimeAndEveryRowListsThemAll) {
  constexpr std::size_t kListed = 2 * CStartPageBuilder::kTasksPerPage + 50;
  std::vector<CTask*> tasks;
  for (std::size_t i = 1; i <= kListed; ++i)
    tasks.push_back(AddTask(platform::FromUtf8("Task " + std::to_string(i)).c_str(), kToday + 30));
  // One tool more than fits on a page, just enough for the tools to be paged when not every row is
  // asked for.
  for (std::size_t i = 1; i <= CStartPageBuilder::kToolsPerPage + 1; ++i)
    AddTool<CDocument>(platform::FromUtf8("Tool " + std::to_string(i)).c_str(), kToday + 30);
  // Counts the cells that open with a subject link, one for each task row; heading and footer
  // links are not inside such a cell.
  const auto rows = [](const std::u16string& html) { return Occurrences(html, u"<td nowrap><A "); };
  struct Case {
    std::size_t page;
    const char16_t* pager;
    const char16_t* shown;
    std::size_t rows;
  };
  const Case cases[] = {
      {0, u"Tasks 1-100 of 250&nbsp;&nbsp;<A href='taskspage:2'>Next &raquo;</a></td></tr>", u">Task 100</a>", 100},
      {1,
       u"Tasks 101-200 of 250&nbsp;&nbsp;<A href='taskspage:1'>&laquo; Previous</a>&nbsp;&nbsp;"
       u"<A href='taskspage:3'>Next &raquo;</a>",
       u">Task 101</a>", 100},
      {7, u"Tasks 201-250 of 250&nbsp;&nbsp;<A href='taskspage:2'>&laquo; Previous</a></td></tr>", u">Task 250</a>",
       50},
  };
  for (const Case& c : cases) {
    builder.SetTasksPage(c.page);
    const std::u16string html = builder.BuildTasksSection();
    EXPECT_TRUE(Has(html, c.pager)) << c.page << ": " << platform::ToUtf8(html.substr(html.size() - 400));
    EXPECT_TRUE(Has(html, c.shown)) << c.page;
    EXPECT_EQ(rows(html), c.rows) << c.page;
  }
  // The number of tasks in the whole list, not the 50 on the page last built.
  EXPECT_EQ(builder.ListedTasks(), kListed);
  EXPECT_EQ(builder.TaskOfLink(tasks[0]->GetSerialNumber()), nullptr) << "not on the page shown";
  EXPECT_EQ(builder.TaskOfLink(tasks.back()->GetSerialNumber()), tasks.back());

  // Overrides the page still set from the loop, page 7, and applies to both sections: all 250
  // tasks and all 101 tools come out, without a pager.
  builder.SetEveryRow(true);
  const std::u16string every = builder.BuildTasksSection(), status = builder.BuildStatusSection();
  EXPECT_EQ(rows(every), kListed);
  EXPECT_FALSE(Has(every, u"taskspage:"));
  EXPECT_EQ(Occurrences(status, u"<a href='tool:0:"), CStartPageBuilder::kToolsPerPage + 1);
  EXPECT_FALSE(Has(status, u"toolspage:"));
}

// Each page lists its slice of the whole list by due date, equal dates in the tasks' own
// order and undated tasks last, however the due dates lie over the pages.
TEST_F(StartPageTest, EachPageOfTasksListsItsSliceOfTheSortedList) {
  // 237 tasks give pages of 100, 100 and 37 rows, so the last one is cut short.
  constexpr std::size_t kListed = 2 * CStartPageBuilder::kTasksPerPage + 37;
  std::vector<std::pair<double, std::u16string>> sorted;
  for (std::size_t i = 0; i < kListed; ++i) {
    // Scatters the due dates over 23 days so that neighbours in the project land on different
    // pages: task 1 is due on day 14, task 2 on day 5 (74 % 23). Tasks 0 and 23 share day 0 and
    // test the order of equal dates. Every ninth task from number 4 on is undated, 26 in all,
    // which belong at the end of the last page.
    const double due = i % 9 == 4 ? 0 : kToday + static_cast<double>((i * 37) % 23);
    const std::u16string subject = platform::FromUtf8("T" + std::to_string(i));
    AddTask(subject.c_str(), due);
    // Undated tasks get a key far above the latest real due date, 46022, so that sorting puts them
    // last.
    sorted.emplace_back(due == 0 ? 1e9 : due, subject);
  }
  // The expected order is worked out apart from the builder. The sort must be stable and compare
  // the dates alone; comparing whole pairs would order equal dates by subject text, with T10
  // before T2.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  settings.tasks.noDueDate = true;
  std::vector<std::u16string> listed;
  for (std::size_t page = 0; page < 3; ++page) {
    builder.SetTasksPage(page);
    const std::u16string html = builder.BuildTasksSection();
    // A subject follows the closing quote and bracket of its link tag. In '>T12< the match starts
    // at the quote, the name begins 2 further on, and the distance to the next < less 2 gives its
    // 3 characters. The digit test passes over other texts that start with T.
    for (std::size_t at = html.find(u"'>T"); at != std::u16string::npos; at = html.find(u"'>T", at + 1))
      if (at + 3 < html.size() && html[at + 3] >= u'0' && html[at + 3] <= u'9')
        listed.push_back(html.substr(at + 2, html.find(u'<', at) - at - 2));
  }
  // Stops here on a wrong count, because the loop below indexes the listed subjects up to kListed.
  ASSERT_EQ(listed.size(), kListed);
  for (std::size_t i = 0; i < kListed; ++i)
    EXPECT_EQ(platform::ToUtf8(listed[i]), platform::ToUtf8(sorted[i].second)) << i;
}

// A collapsed section keeps its content table in the page and hides it by style, so it can be
// expanded without a new build. The status section is left open to show that the state belongs to
// each section.
TEST_F(StartPageTest, CollapsedSectionsHideTheirContentAndOfferToExpand) {
  settings.tasks.collapsed = true;
  settings.ballots.collapsed = true;
  EXPECT_TRUE(Has(builder.BuildTasksSection(),
                  u"<table id='task_content' cellspacing='2' width='100%' style='display:none;'>"));
  EXPECT_TRUE(Has(builder.BuildTasksSection(), u"title='Expand'>u</span>"));
  EXPECT_TRUE(
      Has(builder.BuildBallotsSection(),
          u"id=\"ballot_content\" role=\"presentation\" cellspacing=\"2\" width=\"100%\" style=\"display:none;\">"));
  EXPECT_TRUE(Has(builder.BuildStatusSection(), u"title='Collapse'>t</span>"));
}

TEST_F(StartPageTest, BallotsShowTheirVotingStateAndCounts) {
  auto* open = AddTool<CConsensusDocument>(u"Pick a fix", 0);
  open->SetVotingState(vsVoting);
  auto* voter = new CRespondent();
  voter->SetFinished(true);
  open->GetRespondents()->Add(voter);
  // The second voter has not finished: he counts among the voters (2) but not among the votes cast
  // (1).
  open->GetRespondents()->Add(new CRespondent());
  auto* closed = AddTool<CConsensusDocument>(u"Old vote", 0);
  closed->SetVotingState(vsComplete);
  // A new ballot may or may not come with a section, so one is added if needed before the first is
  // given its caption. That caption becomes the link's title; the open ballot has none and shows
  // Blank Ballot.
  if (closed->GetSections()->GetCount() == 0) closed->GetSections()->Add(new CSection(closed));
  closed->GetSections()->GetAt(0)->SetCaption(u"Root causes");
  const std::u16string html = builder.BuildBallotsSection();
  EXPECT_TRUE(Has(html,
                  u"title=\"Blank Ballot\">Pick a fix</a> (Voting open)<li>Number of votes cast = 1</li>"
                  u"<li>Number of voters = 2</li>"))
      << platform::ToUtf8(html);
  EXPECT_TRUE(Has(html, u"title=\"Root causes\">Old vote</a> (Voting closed)"));
  EXPECT_FALSE(Has(html, u"No ballots assigned"));
}

TEST_F(StartPageTest, XVariablesAreCountedAllButListedByKnownStatusOnly) {
  if (!AddVariable(u"xvariable", u"Speed", u"1")) GTEST_SKIP() << "no variable catalog in a bare project";
  AddVariable(u"xvariable", u"Feed", u"2");
  // Status 7 belongs to none of the three groups. The variable still counts in the total of 3,
  // while the groups add up to 2 and its name appears nowhere.
  AddVariable(u"xvariable", u"Odd", u"7");
  AddVariable(u"yvariable", u"Yield", u"0");
  const std::u16string html = builder.BuildVariablesSection();
  EXPECT_TRUE(Has(html,
                  u"<b>3 X variables</b><li><b>1 Critical</b></li><ul><li>Speed</li></ul>"
                  u"<li><b>1 Potential</b></li><ul><li>Feed</li></ul><li><b>0 Eliminated</b></li><ul></td>"))
      << platform::ToUtf8(html);
  EXPECT_FALSE(Has(html, u"Odd"));
  EXPECT_TRUE(Has(html, u"<b>1 Y variables</b><li>Yield</li></td></tr>"));
}

TEST_F(StartPageTest, CashFlowRowsAreLeftOutByDefaultInBothForms) {
  // Clears every financial switch first, so that the rows found come from the ones set next and
  // the cash flow and soft savings rows must stay away.
  settings.financial = {};
  settings.financial.shown = true;
  settings.financial.estimatedHard = settings.financial.finalHard = true;
  project.GetProjectFinancial()->SetHardSavingsEstimate(1234.6);
  for (int style : {0, 1, 2}) {
    settings.style = style;
    const std::u16string html = builder.BuildFinancialSection();
    EXPECT_FALSE(Has(html, u"Cash Flow")) << style;
    EXPECT_TRUE(Has(html, u"Hard Savings")) << style;
    EXPECT_FALSE(Has(html, u"Soft Savings")) << style;
    // Rounded and grouped in the user's number format ("1,235", "1.235").
    const std::u16string money = u">" + groundwork::FormatNumber(1235, 0, false, true) + u"</td>";
    EXPECT_TRUE(Has(html, money.c_str())) << style << platform::ToUtf8(html);
    EXPECT_EQ(Has(html, u"width=\"90%\""), style != 0) << style;  // the two-column form for any style but 0
  }
}

// An outside parser reads every section of a project whose texts hold markup characters:
// each text shows as typed, once, and no row or cell is lost to a stray bracket.
TEST_F(StartPageTest, AnOutsideParserShowsMarkupCharactersAsTypedInEverySection) {
  // The check needs a Python library that a machine may lack. The test then reports that and ends
  // without judging the sections.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0) {
    lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
    return;
  }
  // Gives the tasks section its subject and footer links, on which the count of three links at the
  // end relies.
  project.GetPropertyMap()->SetValue(u"\\View\\Tasks", u"1");
  AddTask(u"Fix <valve> & \"seal\"", kToday + 1, -2, u"O'Neil & Co");
  AddTool<CDocument>(u"Map <as-is> & 'to-be'", kToday + 3, u"<Ann>");
  auto* ballot = AddTool<CConsensusDocument>(u"Vote \"A&B\"", 0);
  if (ballot->GetSections()->GetCount() == 0) ballot->GetSections()->Add(new CSection(ballot));
  ballot->GetSections()->GetAt(0)->SetCaption(u"Pick <one>");
  AddVariable(u"xvariable", u"Speed <rpm> & feed", u"1");
  settings.financial.shown = settings.financial.estimatedHard = true;
  const std::string folder = lvtest::FreshFolder("start-page-sections");
  std::string command = "/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("homeview/page_texts.py"));
  int page = 0;
  for (const std::u16string& section :
       {builder.BuildTasksSection(), builder.BuildStatusSection(), builder.BuildBallotsSection(),
        builder.BuildVariablesSection(), builder.BuildFinancialSection()}) {
    // The file name is joined directly to the folder, which relies on FreshFolder returning a path
    // that ends in a separator.
    const std::string path = folder + std::to_string(page++) + ".html";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the command reads it.
    std::ofstream(path, std::ios::binary)
        << "<!DOCTYPE html><html><body>" << platform::ToUtf8(section) << "</body></html>";
    command += " " + lvtest::ShellQuoted(path);
  }
  const lvtest::CommandResult result = lvtest::RunCommand(command);
  ASSERT_EQ(result.status, 0) << result.output;
  // Dashes are written as minus signs, as everywhere the program escapes page text.
  const std::vector<std::string> shown = {
      "Fix <valve> & \"seal\"", "O'Neil & Co", "Map <as\u2212is> & 'to\u2212be'", "<Ann>", "Vote \"A&B\"",
  };
  for (const std::string& text : shown) EXPECT_NE(result.output.find(text), std::string::npos) << text;
  // A bare project may have no variable catalog, and AddVariable then added nothing. The text is
  // expected just where the variable exists, and the other sections are checked either way.
  if (GetDataItemsOfType(project.GetDataStore(), u"xvariable").size() == 1) {
    EXPECT_NE(result.output.find("Speed <rpm> & feed"), std::string::npos);
  }
  // The parser has already turned entities back into characters. One that is still visible in its
  // output would mean a text was escaped twice.
  for (const char* escaped : {"&amp;", "&lt;", "&gt;", "&quot;"})
    EXPECT_EQ(result.output.find(escaped), std::string::npos) << escaped << "\n" << result.output;
  // The tasks section whole: heading, header, task and closing rows; the heading's two
  // cells, the task's six and the closing one; the heading, subject and footer links.
  EXPECT_NE(result.output.find("counts a=3 tr=4 td=9"), std::string::npos) << result.output;
}

// Reads the settings back from a store the way the customize dialog leaves them.
class StartPageSettingsTest : public vcltest::VclTest {
 protected:
  // A folder of its own for each test, so that the store starts empty and values written by one
  // test do not reach the next.
  void SetUp() override {
    store->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("start-page") + "settings.xml").c_str());
  }
  std::unique_ptr<CServiceObject<CRegistryService>> owned = std::make_unique<CServiceObject<CRegistryService>>();
  // Borrowed from owned, which has to be declared first because this pointer is initialised from
  // it.
  CRegistryService* store = owned.get();
};

TEST_F(StartPageSettingsTest, AnEmptyStoreGivesTheDefaultsAndNoStoreHidesEverything) {
  const SStartPageSettings defaults = ReadStartPageSettings(store);
  EXPECT_TRUE(defaults.tasks.shown && defaults.tools.shown && defaults.welcome.shown && defaults.ballots.shown);
  EXPECT_TRUE(defaults.tasks.plannedDates && defaults.tasks.all && !defaults.tasks.mine);
  EXPECT_TRUE(defaults.financial.estimatedHard && !defaults.financial.estimatedCashFlow);
  EXPECT_EQ(defaults.tools.window, EDueWindow::kOneWeek);
  // No store is a different case from an empty one: instead of the defaults, which show the
  // sections, the result has them hidden and style 0.
  const SStartPageSettings none = ReadStartPageSettings(nullptr);
  EXPECT_FALSE(none.tasks.shown || none.tools.shown || none.welcome.shown || none.financial.shown);
  EXPECT_EQ(none.style, 0);
}

TEST_F(StartPageSettingsTest, StoredValuesAreReadAndTheToggleWritesCollapsedPerSection) {
  // The style is stored as a number and cut to a whole one: 1.9 reads as 1, where rounding would
  // give 2.
  store->SetNumeric(u"General\\StartPage", u"Style", 1.9);
  // Index 5 stands for neither one nor two weeks and reads as no limit.
  store->SetNumeric(u"General\\StartPage\\Tasks", u"WeeksForTasksIndex", 5);
  store->SetNumeric(u"General\\StartPage\\Tools", u"SortForToolsIndex", 1);
  store->SetBool(u"General\\StartPage\\Tools", u"MyTools", true);
  // The toggle takes the section's name from the page, which differs from the settings: status
  // collapses the tools and variable the variables. An unknown name returns false, and the tasks,
  // never toggled here, stay open.
  EXPECT_TRUE(StoreSectionCollapsed(store, u"status", true));
  EXPECT_TRUE(StoreSectionCollapsed(store, u"variable", true));
  EXPECT_FALSE(StoreSectionCollapsed(store, u"nonsense", true));
  const SStartPageSettings read = ReadStartPageSettings(store);
  EXPECT_EQ(read.style, 1);
  EXPECT_EQ(read.tasks.window, EDueWindow::kNoLimit);
  EXPECT_EQ(read.tools.order, EToolOrder::kDueDate);
  EXPECT_TRUE(read.tools.mine);
  EXPECT_TRUE(read.tools.collapsed);
  EXPECT_TRUE(read.variables.collapsed);
  EXPECT_FALSE(read.tasks.collapsed);
}

}  // namespace
