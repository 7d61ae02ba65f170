/*
 * Supplies the pieces that the section builders of the start page share: text and heading
 * formatters, the filter rule for listed items, and the tables behind the page's links. The
 * builders call IncludeItem, directly or through IncludeTool, to choose rows, then turn fields
 * into cells with the formatters. While they write rows they record in the link tables which task,
 * summary or tool an identifier stands for. TaskOfLink and DocumentOfLink read those tables back,
 * so they answer for the rows of the latest build and give null for other identifiers.
 */
#include "lv/homeview/StartPage.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/homeview/StartPageText.h"
#include "lv/viewbase/UIUtil.h"

namespace startpage {

std::u16string Escaped(const char16_t* text) { return groundwork::HtmlEscape(text ? text : u"", true, true, true); }

std::u16string EscapedOrNone(const char16_t* text) { return text && *text ? Escaped(text) : u"None"; }

// A zero date means that none is set. A date that cannot be formatted reads the same, so the cell
// is not left blank.
std::u16string DateText(double date) {
  std::u16string out;
  if (date == 0 || !FormatDate(date, u"ddddd", out)) return u"None";
  return out;
}

// Takes a fraction and returns a whole number without a percent sign: 0.256 becomes 25.6, then 26.
std::u16string PercentText(double fraction) { return FormatDouble(std::round(fraction * 100), /*userFormat=*/true); }

// The value is rounded before it is formatted with no decimals, so 1234.6 shows as 1235 with its
// digits grouped.
std::u16string MoneyText(double value) {
  return groundwork::FormatNumber(std::round(value), 0, /*leadingZero=*/false, /*groupDigits=*/true);
}

// The digits are plain ASCII, so widening them one by one is enough. They are not grouped, which
// lets the result serve inside link addresses as well as in text.
std::u16string Count(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  return {digits.begin(), digits.end()};
}

// The result starts with a space because callers append it straight after the last attribute of an
// open tag.
const char16_t* CollapseText(bool collapsed, EQuote quote) {
  if (!collapsed) return u"";
  return quote == EQuote::kSingle ? u" style='display:none;'" : u" style=\"display:none;\"";
}

// The chosen literal closes the title attribute and the opening tag before it gives the letter,
// which the marlett font draws as a symbol. The end of the result also closes the table row, so
// the caller must have opened one.
std::u16string ToggleCell(const char16_t* toggleId, bool collapsed) {
  return std::u16string(u"<td align='right'><span id='") + toggleId +
         u"' style='font-family: marlett; cursor: pointer' onclick='toggle_part(this)' title='" +
         (collapsed ? u"Expand'>u" : u"Collapse'>t") + u"</span></td></tr>";
}

std::u16string PlainHeading(const char16_t* picture, const char16_t* title, const char16_t* toggleId, bool collapsed) {
  return std::u16string(u"<tr><td align='left' class='table_heading' height='18'><img src='") + picture +
         u"' />&nbsp;" + title + u"</td>" + ToggleCell(toggleId, collapsed);
}

std::u16string LinkHeading(const char16_t* picture, const char16_t* title, const char16_t* href,
                           const char16_t* toggleId, bool collapsed) {
  std::u16string heading =
      std::u16string(u"<tr><td align='left' class='table_heading' height='18'><img src='") + picture + u"' />&nbsp;<a ";
  // With a null address the anchor is still written but has no target, so the heading keeps its
  // style without being a link.
  if (href) heading += std::u16string(u"href='") + href + u"' ";
  return heading + u"class='table_heading_link'>" + title + u"</a></td>" + ToggleCell(toggleId, collapsed);
}

// Phases are walked in order and the documents of a phase in theirs, which gives the order that
// lists keep when they are not sorted. A missing phase or document collection adds nothing. The
// pointers are borrowed, and an entry is passed on without a null test, so callers make their own.
std::vector<CDocument*> PhaseDocuments(CProjectDocument& project) {
  std::vector<CDocument*> documents;
  CPhases* phases = project.GetPhases();
  for (int32_t p = 0; phases && p < phases->GetCount(); ++p) {
    CPhaseDocuments* docs = phases->GetAt(static_cast<uint32_t>(p))->GetDocs();
    for (int32_t d = 0; docs && d < docs->GetCount(); ++d) documents.push_back(docs->GetAt(static_cast<uint32_t>(d)));
  }
  return documents;
}

}  // namespace startpage

using namespace startpage;

const char16_t* StatusText(int status) {
  static constexpr const char16_t* kTexts[] = {u"Not Started", u"In Progress", u"Completed", u"Waiting", u"Deferred",
                                               u"Proposed",    u"Define",      u"Measure",   u"Analyze", u"Improve",
                                               u"Control",     u"Rejected",    u"Approved",  u"Closed"};
  // Codes count down from -2, so -4 gives index 2, "Completed". A code of 0 gives -2, which fails
  // the range test and reads "None".
  const int index = -status - 2;
  return index >= 0 && index < static_cast<int>(std::size(kTexts)) ? kTexts[index] : u"None";
}

bool IncludeItem(const SItemFilterSettings& filter, const SScheduledItem& item, const std::u16string& user,
                 double today) {
  // This test comes first, so another user's item is dropped whatever its status or date. A
  // missing assignee compares as an empty name.
  if (filter.mine && user != (item.assignedTo ? item.assignedTo : u"")) return false;
  if (filter.completed && item.status == kCompletedStatus) return true;
  if (filter.limitUncompleted) {
    // A zero date would otherwise compare as earlier than the end of a window and pass as due.
    if (item.dueDate == 0) return filter.noDueDate;
    // The last day counts: with today at 100, an item due on 107 stays and one due on 108 goes.
    // There is no lower bound, so items already overdue stay too.
    if (filter.window == EDueWindow::kOneWeek && item.dueDate > today + 7) return false;
    if (filter.window == EDueWindow::kTwoWeeks && item.dueDate > today + 14) return false;
  }
  return item.status != kCompletedStatus || filter.completed;
}

CStartPageBuilder::CStartPageBuilder(CProjectDocument& project, const SStartPageSettings& settings)
    : m_project(project), m_settings(settings) {}

bool CStartPageBuilder::IncludeTask(const CTask& task) const {
  return IncludeItem(m_settings.tasks, {task.GetAssignedTo(), task.GetStatus(), task.GetDueDate()}, m_user, m_today);
}

bool CStartPageBuilder::IncludeTool(CDocument& document) const {
  const CDocumentSchedule* schedule = document.GetSchedule();
  // A tool without a schedule has no assignee, status or date to filter by, and is not listed.
  if (!schedule) return false;
  return IncludeItem(m_settings.tools, {schedule->GetAssigned(), schedule->GetStatus(), schedule->GetEndDate()}, m_user,
                     m_today);
}

bool CStartPageBuilder::ViewLink(const char16_t* key) const {
  const CPropertyMap* map = m_project.GetPropertyMap();
  const char16_t* value = map ? map->FindValue(key) : nullptr;
  double number = 0;
  // A missing map, a missing key, text that is not a number and a number other than 1 all switch
  // the link off.
  return value && TryParseDouble(value, &number, /*userFormat=*/false) && number == 1;
}

CTask* CStartPageBuilder::TaskOfLink(std::uint32_t id) const {
  // Tasks already read are found directly. Otherwise the identifier leads to a summary's index,
  // which the task document turns into the task.
  if (auto found = m_taskLinks.find(id); found != m_taskLinks.end()) return found->second;
  auto listed = m_summaryLinks.find(id);
  CTaskDocument* document = m_project.GetTaskDoc();
  return listed == m_summaryLinks.end() || !document ? nullptr : document->TaskOfSummary(listed->second);
}

CDocument* CStartPageBuilder::DocumentOfLink(std::uint32_t id) const {
  auto found = m_documentLinks.find(id);
  return found == m_documentLinks.end() ? nullptr : found->second;
}

std::uint32_t CStartPageBuilder::NoteDocument(CDocument& document) {
  const std::uint32_t id = document.GetSerialNumber();
  // Noting the same document twice, as when a ballot is also listed as a tool, just rewrites the
  // same entry.
  m_documentLinks[id] = &document;
  return id;
}
