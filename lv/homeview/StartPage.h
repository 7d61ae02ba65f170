#pragma once
// The HTML of the start page's sections, built from the open project and the user's start
// page settings. Each builder returns one section's text; the page's own elements receive
// them (THomeView::FillStartPage). Links carry the serial number of their task or tool,
// looked up in the table that the last build made: an identifier is only valid while the
// page that carries it shows. While a project's tasks are still to be read, the task list
// is built from their summaries, the same rows in the same order, and a task's link
// carries its place among them.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/tasks/TaskRecordScan.h"
#include "lv/viewbase/StartPageSettings.h"

class CCatalogItem;
class CDataItem;
class CDocument;
class CDocumentSchedule;
class CProjectDocument;
class CProjectFinancial;
class CTask;

// "Not Started" for -2 ... "Closed" for -15, "None" for any other code.
const char16_t* StatusText(int status);

// What the task and tool filters read of one listed item.
struct SScheduledItem {
  const char16_t* assignedTo;
  int status;
  double dueDate;  // 0: none
};

// The rule that lists a task or a tool: "mine" keeps only the user's items, completed
// ones only when asked, and with the limit on, unfinished ones due within the window.
bool IncludeItem(const SItemFilterSettings& filter, const SScheduledItem& item, const std::u16string& user,
                 double today);

class CStartPageBuilder {
 public:
  // Borrows the project and the settings for the builder's life.
  CStartPageBuilder(CProjectDocument& project, const SStartPageSettings& settings);

  void SetUser(std::u16string user) { m_user = std::move(user); }
  // The day that decides what is overdue and what falls into a due window (no time part).
  void SetToday(double today) { m_today = today; }
  // Which page of the listed tools the status section shows, from 0; a page past the last
  // shows the last. A long list is shown a page at a time, so that the start page of a
  // project of thousands of tools is laid out as quickly as one of a hundred.
  void SetToolsPage(std::size_t page) { m_toolsPage = page; }
  std::size_t ToolsPage() const { return m_toolsPage; }
  static constexpr std::size_t kToolsPerPage = 100;
  // Which page of the listed tasks the tasks section shows, from 0, in the same way: the
  // start of a project of thousands of open tasks lays out one page of them.
  void SetTasksPage(std::size_t page) { m_tasksPage = page; }
  std::size_t TasksPage() const { return m_tasksPage; }
  static constexpr std::size_t kTasksPerPage = 100;
  // Every task and every tool on one page, with no pager: the page a save or a printout
  // takes, which is read away from the program and so cannot turn its pages.
  void SetEveryRow(bool every) { m_everyRow = every; }
  // How many tools the last status section, and how many tasks the last tasks section,
  // listed in all, over their pages.
  std::size_t ListedTools() const { return m_listedTools; }
  std::size_t ListedTasks() const { return m_listedTasks; }

  bool IncludeTask(const CTask& task) const;
  bool IncludeTool(CDocument& document) const;

  // Each build of the tasks or status section starts its part of the link table afresh.
  std::u16string BuildTasksSection();
  std::u16string BuildStatusSection();
  std::u16string BuildVariablesSection() const;
  std::u16string BuildBallotsSection();
  std::u16string BuildFinancialSection() const;

  // The task or the tool that a link's identifier names on the current page, or null.
  CTask* TaskOfLink(std::uint32_t id) const;
  CDocument* DocumentOfLink(std::uint32_t id) const;

  static constexpr size_t kSectionCapacity = 10240;
  static constexpr size_t kStatusCapacity = 51200;
  static constexpr size_t kStatusRowCapacity = 512;

 private:
  bool ViewLink(const char16_t* key) const;
  bool TwoColumns() const { return m_settings.style != 0; }
  // A row of the task list: a task read (`task`), or one still to be read, by the index of
  // its summary; `fields` what the row shows.
  struct SListedTask {
    const STaskSummary* fields = nullptr;
    CTask* task = nullptr;
    std::size_t summary = 0;
  };
  // The rows, and what they show of the tasks read.
  struct STaskList {
    std::vector<SListedTask> rows;
    std::deque<STaskSummary> read;
  };
  STaskList TasksToList() const;
  static void SortTasksUpTo(std::vector<SListedTask>& rows, std::size_t count);
  std::u16string TaskRow(const SListedTask& listed, bool link);
  std::u16string BuildStatusRow(CDocument& document, bool isProject);
  std::u16string FinancialTwoColumns(const CProjectFinancial& figures) const;
  std::u16string FinancialOneColumn(const CProjectFinancial& figures) const;
  // The rows of the custom financial fields switched on, each label in `labelCell`.
  std::u16string CustomFinancialRows(const char16_t* labelCell) const;
  std::uint32_t NoteDocument(CDocument& document);
  // The row under a list of more than one page: which rows show ("Tools 1-100 of 250"),
  // and the links (`scheme` and the page number from 1) to the pages before and after.
  static std::u16string Pager(const char16_t* rows, const char16_t* scheme, std::size_t page, std::size_t perPage,
                              std::size_t listed);

  CProjectDocument& m_project;
  const SStartPageSettings& m_settings;
  std::u16string m_user;
  double m_today = 0;
  std::size_t m_toolsPage = 0;
  std::size_t m_tasksPage = 0;
  bool m_everyRow = false;
  std::size_t m_listedTools = 0;
  std::size_t m_listedTasks = 0;
  std::unordered_map<std::uint32_t, CTask*> m_taskLinks;
  // The links of the rows of tasks still to be read, to the index of their summary.
  std::unordered_map<std::uint32_t, std::size_t> m_summaryLinks;
  std::unordered_map<std::uint32_t, CDocument*> m_documentLinks;
};

// The value cell of a custom financial field (its opening tag and text): by the field's
// control type and data format, from `values` (the financial data item; null reads empty).
std::u16string CustomFinancialValueText(CCatalogItem& item, CDataItem* values, const std::u16string& key);
