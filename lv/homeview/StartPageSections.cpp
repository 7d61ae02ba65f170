// The section builders of the start page: tasks, status, variables, ballots and the
// financial figures. The markup is the page's contract with its stylesheet and script.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/document/DocumentSchedule.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/homeview/StartPage.h"
#include "lv/homeview/StartPageText.h"

using namespace startpage;

namespace {

// The dates chosen here must match those that TaskRow and BuildStatusRow write, which test the
// same setting. The completion heading is a parameter because the two sections spell it
// differently.
std::u16string DateHeaders(bool planned, const char16_t* completion) {
  return planned ? std::u16string(u"<th nowrap>Planned start date</th><th nowrap>Due date</th>")
                 : std::u16string(u"<th nowrap>Actual start date</th><th nowrap>") + completion + u"</th>";
}

// Ends the header row. With the name and the two dates before them, these three make the six
// columns that the full-width rows span.
constexpr const char16_t* kTrailingHeaders =
    u"<th nowrap>% Complete</th><th nowrap>Status</th><th nowrap>Assigned to</th></tr>";

// The rows of a paged list that show: those of the asked page (a page past the last shows
// the last), or every row with no pager.
struct SPageRange {
  // The page counts from 0, and the rows run from begin up to but not including end.
  std::size_t page, begin, end;
  bool paged;
};
SPageRange ShownRange(std::size_t listed, std::size_t asked, std::size_t perPage, bool every) {
  // This return also covers an empty list, so the subtraction below cannot wrap round from 0.
  if (every || listed <= perPage) return {0, 0, listed, false};
  // Subtracting 1 keeps a full last page from being followed by an empty one: 200 rows at 100 a
  // page end on page 1. For 250 rows the last page is 2, so asking for page 9 gives page 2 with
  // rows 200 to 249.
  const std::size_t page = std::min(asked, (listed - 1) / perPage);
  return {page, page * perPage, std::min(listed, (page + 1) * perPage), true};
}

// A document without a schedule sorts like one without a due date.
double ScheduleDue(CDocument* document) {
  const CDocumentSchedule* schedule = document->GetSchedule();
  return schedule ? DueOrder(schedule->GetEndDate()) : kNoDueDateOrder;
}

}  // namespace

// The tasks that the filters keep, in collection order: those read, or while they are
// still to be read their summaries, which list the same.
CStartPageBuilder::STaskList CStartPageBuilder::TasksToList() const {
  // The rows point into the summaries held beside them in a deque, whose elements stay where they
  // are as more are added at the end. A vector could move them and leave the rows dangling, and a
  // copy of the list would still point into the original.
  STaskList list;
  CTaskDocument* document = m_project.GetTaskDoc();
  const auto keep = [this](const STaskSummary& fields) {
    return IncludeItem(m_settings.tasks, {fields.assignedTo.c_str(), fields.status, fields.dueDate}, m_user, m_today);
  };
  if (const std::vector<STaskSummary>* summaries = document ? document->GetTaskSummaries() : nullptr) {
    // The index stored is the place among all summaries, before filtering, because that is what
    // TaskOfSummary is later given.
    for (std::size_t i = 0; i < summaries->size(); ++i)
      if (keep((*summaries)[i])) list.rows.push_back({&(*summaries)[i], nullptr, i});
  } else if (CTasks* all = document ? document->GetTasks() : nullptr) {
    // The walk has no count and stops at the first null that GetAt returns.
    for (uint32_t i = 0; CTask* task = all->GetAt(i); ++i) {
      // A task is reduced to a summary before it is filtered, so both sources go through the same
      // test and TaskRow reads one kind of record.
      STaskSummary fields = SummaryOfTask(*task);
      if (!keep(fields)) continue;
      list.read.push_back(std::move(fields));
      list.rows.push_back({&list.read.back(), task, 0});
    }
  }
  return list;
}

// The first `count` rows of the list by due date, in collection order among equals; the
// rows after them are left in no order, as no page shows them.
void CStartPageBuilder::SortTasksUpTo(std::vector<SListedTask>& rows, std::size_t count) {
  // The sort used below is not stable. Adding the original position to the key breaks ties, so
  // tasks due on the same day keep their collection order, and their rows do not jump between
  // pages from one build to the next.
  struct SKey {
    double due;
    std::size_t order;
    bool operator<(const SKey& other) const { return due < other.due || (due == other.due && order < other.order); }
  };
  std::vector<std::pair<SKey, SListedTask>> keyed;
  keyed.reserve(rows.size());
  // The sort value is worked out once for each row, not again at each comparison.
  for (std::size_t i = 0; i < rows.size(); ++i) keyed.push_back({{DueOrder(rows[i].fields->dueDate), i}, rows[i]});
  // The count is capped at the list's length, as the sort must not be given a bound past the end.
  const auto shown = keyed.begin() + static_cast<std::ptrdiff_t>(std::min(count, keyed.size()));
  std::partial_sort(keyed.begin(), shown, keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // All rows are written back, including the unsorted rest, so none is lost or doubled.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
}

std::u16string CStartPageBuilder::BuildTasksSection() {
  // Both tables must be emptied, even though a build fills just one of them. Serial numbers and
  // summary places can coincide, and an entry left from a build made before the tasks were read
  // could then answer for a new link.
  m_taskLinks.clear();
  m_summaryLinks.clear();
  const SItemFilterSettings& settings = m_settings.tasks;
  const bool link = ViewLink(u"\\View\\Tasks");
  std::u16string html;
  html.reserve(kSectionCapacity);
  html +=
      u"<div style='border: 1px solid silver; border-collapse: collapse; margin-bottom:10px'>"
      u"<table cellspacing='0' width='100%'>";
  html +=
      u"<tr><td style='font-family: Tahoma' align='left' valign='middle' class='table_heading' height='18'>"
      u"<img src='images/tasks16.gif'/>&nbsp;<a ";
  if (link) html += u"href='taskview:' ";
  html += u"class='table_heading_link'>Tasks &raquo;</a></td>";
  html += ToggleCell(u"task", settings.collapsed);
  html += u"</table>";
  html += u"<table id='task_content' cellspacing='2' width='100%'";
  html += CollapseText(settings.collapsed, EQuote::kSingle);
  html += u">";
  STaskList list = TasksToList();
  // A reference to the rows, not a copy, so it shows the new order once they are sorted below.
  const std::vector<SListedTask>& tasks = list.rows;
  if (!tasks.empty())
    html += u"<tr valign='top'><th nowrap>Subject</th>" + DateHeaders(settings.plannedDates, u"Completion date") +
            kTrailingHeaders;
  // Counts the whole filtered list, before it is cut to a page.
  m_listedTasks = tasks.size();
  const SPageRange shown = ShownRange(tasks.size(), m_tasksPage, kTasksPerPage, m_everyRow);
  // Sorting up to the end of the shown page is enough. With 250 tasks, page 0 orders 100 rows and
  // page 1 orders 200, since the rows before a page have to be in place as well.
  SortTasksUpTo(list.rows, shown.end);
  // TaskRow also records the link, so just the rows on the shown page can be looked up later.
  for (std::size_t i = shown.begin; i < shown.end; ++i) html += TaskRow(tasks[i], link);
  if (shown.paged) html += Pager(u"Tasks", u"taskspage:", shown.page, kTasksPerPage, tasks.size());
  html += u"<tr valign='top'><td colspan='6'>";
  // The dash leads on to the link that follows, so it is left out when there is no link.
  if (tasks.empty()) html += link ? u"No tasks assigned to you - " : u"No tasks assigned to you.";
  if (link) html += u"<A href='taskview:'><b>Manage Tasks</b></a>";
  html += u"</td></tr></table></div>";
  return html;
}

std::u16string CStartPageBuilder::TaskRow(const SListedTask& listed, bool link) {
  const STaskSummary& task = *listed.fields;
  const bool overdue = Overdue(task.dueDate, CTask::IsFinished(task.status, task.percentComplete), m_today);
  // A summary's link names its place among the summaries, counted from 1.
  const std::uint32_t id =
      listed.task ? listed.task->GetSerialNumber() : static_cast<std::uint32_t>(listed.summary + 1);
  // Which table receives the identifier depends on where the row came from. TaskOfLink searches
  // both.
  if (listed.task)
    m_taskLinks[id] = listed.task;
  else
    m_summaryLinks[id] = listed.summary;
  std::u16string row = overdue ? u"<tr valign='top' class='overdue'>" : u"<tr valign='top'>";
  row += u"<td nowrap><A ";
  if (link) row += u"href='task:" + Count(id) + u"' ";
  // The overdue style takes precedence. The black colour is for a subject that is neither overdue
  // nor a link.
  if (overdue)
    row += u"class='overdue'";
  else if (!link)
    row += u"style='color:black'";
  row += u">" + Escaped(task.subject.c_str()) + u"</a>";
  const bool planned = m_settings.tasks.plannedDates;
  // These cells are not closed, since in HTML the next cell's opening tag ends the one before.
  row += u"<td nowrap>" + DateText(planned ? task.startDate : task.actualStart);
  row += u"<td nowrap>" + DateText(planned ? task.dueDate : task.completion);
  row += u"<td nowrap>" + PercentText(task.percentComplete);
  row += std::u16string(u"<td nowrap>") + StatusText(task.status);
  row += u"<td nowrap>" + EscapedOrNone(task.assignedTo.c_str()) + u"</td></tr>";
  return row;
}

std::u16string CStartPageBuilder::BuildStatusSection() {
  // This table is shared with the ballots section, which adds to it without clearing. Building
  // this section after the ballots would drop their links, apart from ballots listed again here.
  m_documentLinks.clear();
  const SToolsSectionSettings& settings = m_settings.tools;
  std::u16string html;
  html.reserve(kStatusCapacity);
  html += kFrameOpen;
  html += PlainHeading(u"images/status.gif", u"Status", u"status", settings.collapsed);
  html += u"</table><table id='status_content' cellspacing='2' width='100%'";
  html += CollapseText(settings.collapsed, EQuote::kSingle);
  html += u"><tr valign='top'><th nowrap>Project</th>" + DateHeaders(settings.plannedDates, u"Completion Date") +
          kTrailingHeaders;
  // The project's own row is not filtered, not paged and not counted among the tools.
  html += BuildStatusRow(m_project, /*isProject=*/true);
  // The separator row as the page has always carried it, closing tags crossed.
  html += u"<tr><td colspan=\"6\"><hr noshade size=\"1\"/></tr></td>";
  std::vector<CDocument*> tools;
  // A null document is skipped before the filter, which takes a reference.
  for (CDocument* document : PhaseDocuments(m_project))
    if (document && IncludeTool(*document)) tools.push_back(document);
  // The sort is stable, so tools with equal due dates keep their phase order. With another order
  // setting the list stays as the phases give it.
  if (settings.order == EToolOrder::kDueDate)
    std::stable_sort(tools.begin(), tools.end(),
                     [](CDocument* a, CDocument* b) { return ScheduleDue(a) < ScheduleDue(b); });
  if (!tools.empty()) html += u"<tr valign='top'><th nowrap colspan='6'>Tools</th>";
  m_listedTools = tools.size();
  const SPageRange shown = ShownRange(tools.size(), m_toolsPage, kToolsPerPage, m_everyRow);
  // Building a row notes its tool, so tools on other pages have no entry until their page is
  // built.
  for (std::size_t i = shown.begin; i < shown.end; ++i) html += BuildStatusRow(*tools[i], /*isProject=*/false);
  if (shown.paged) html += Pager(u"Tools", u"toolspage:", shown.page, kToolsPerPage, tools.size());
  html += u"<tr valign='top'><td colspan='6'>";
  if (tools.empty()) html += u"No tools assigned to you - ";
  html += u"<A id='AddTool' href='add:'><b>Add a Tool</b></a></td></tr></table></div>";
  return html;
}

// The page comes in counted from 0. For page 1 of 250 rows at 100 a page, the text reads 101-200
// of 250, the previous link carries 1 and the next one 3. Page 2 reads 201-250 and has no next
// link.
std::u16string CStartPageBuilder::Pager(const char16_t* rows, const char16_t* scheme, std::size_t page,
                                        std::size_t perPage, std::size_t listed) {
  const std::size_t first = page * perPage + 1;
  const std::size_t last = std::min(listed, first + perPage - 1);
  std::u16string row = u"<tr valign='top'><td colspan='6'>" + std::u16string(rows) + u" " + Count(first) + u"-" +
                       Count(last) + u" of " + Count(listed);
  // The links number the pages from 1, as the user reads them.
  if (page > 0) row += u"&nbsp;&nbsp;<A href='" + std::u16string(scheme) + Count(page) + u"'>&laquo; Previous</a>";
  if (last < listed) row += u"&nbsp;&nbsp;<A href='" + std::u16string(scheme) + Count(page + 2) + u"'>Next &raquo;</a>";
  return row + u"</td></tr>";
}

std::u16string CStartPageBuilder::BuildStatusRow(CDocument& document, bool isProject) {
  const CDocumentSchedule* schedule = document.GetSchedule();
  const bool overdue = schedule && Overdue(schedule->GetEndDate(), schedule->GetFinished(), m_today);
  const bool projectLink = isProject && ViewLink(u"\\View\\ProjectData");
  // The project is not entered in the link table; its cells use a fixed address and need no
  // identifier.
  const std::u16string id = isProject ? u"" : Count(NoteDocument(document));
  // Opens the anchor for one cell. A tool's address joins scheme, digit and identifier, so
  // document 42 can give "property:2:42". For the project's row the scheme and digit are ignored,
  // and the cells lead to the project view or, if that link is off, nowhere.
  auto anchor = [&](const char16_t* scheme, char16_t digit) {
    std::u16string a = u"<a ";
    if (isProject && projectLink) a += u"href='projectview:'";
    if (isProject && !projectLink && !overdue) a += u"style='color:black'";
    if (!isProject) a += std::u16string(u"href='") + scheme + u":" + digit + u":" + id + u"' ";
    if (overdue) a += u"class='overdue'";
    return a + u">";
  };
  const bool planned = m_settings.tools.plannedDates;
  std::u16string row;
  row.reserve(kStatusRowCapacity);
  row += overdue ? u"<tr valign='top' class='overdue'>" : u"<tr valign='top'>";
  row += u"<td>" + anchor(u"tool", u'0') + Escaped(document.GetName()) + u"</a></td>";
  // One wide cell fills the five remaining columns. This serves the project's row, as the filter
  // has already dropped tools without a schedule.
  if (!schedule) return row + u"<td colspan='5'></td></tr>";
  // The same setting chose the column headings, so planned and actual dates must change together
  // in both places.
  row += u"<td nowrap>" + anchor(u"property", u'2') +
         DateText(planned ? schedule->GetStartDate() : schedule->GetActualStartDate()) + u"</a></td>";
  row += u"<td nowrap>" + anchor(u"property", u'2') +
         DateText(planned ? schedule->GetEndDate() : schedule->GetCompletionDate()) + u"</a></td>";
  row += u"<td nowrap>" + anchor(u"property", u'2') + PercentText(schedule->GetPercentComplete()) + u"</a></td>";
  row += u"<td nowrap>" + anchor(u"property", u'2') + StatusText(schedule->GetStatus()) + u"</a></td>";
  row += u"<td>" + anchor(u"property", u'0') + EscapedOrNone(schedule->GetAssigned()) + u"</a></td></tr>";
  return row;
}
