// The task view's page of its rows in the "Table" and "Memo" layouts, and the page
// helpers the grid views share. Each row's copy of the template is filled for its own task
// before it is appended, so the page is built in time linear in its size.

#include "lv/taskview/TaskMarkup.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/DateUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/taskview/TaskView.h"
#include "platform/base/Ascii.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "servicehub/ViewService.h"

using namespace vcl;

// ---- Shared helpers ----

std::vector<int> MarkupColumnWidths(const std::vector<int>& widths, int pageWidth) {
  // With a page of 500 and widths 100, 300, 200: the first column needs 100 + 300 + 10 and fits,
  // so it stays 100 and leaves 400. The second needs 300 + 200 + 10, which is over 400, so it is
  // written as 400 + 10 = 410 and a new page starts. The last stays 200.
  const int page = pageWidth < 1 ? 640 : pageWidth;
  int room = page;
  int pageNumber = 1;
  std::vector<int> written;
  written.reserve(widths.size());
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int width = widths[i];
    // The last column has no successor, so it counts 0 here and needs just its own width plus 10
    // to keep its size.
    const int next = i + 1 < widths.size() ? widths[i + 1] : 0;
    // A column as wide as the page or wider starts on a fresh page, because the column before it
    // could not fit it in the remaining room and was stretched. It is cut to the page width plus
    // the margin, and the next column again has a full page.
    if (width >= page) {
      written.push_back(pageNumber == 1 ? page + 10 : page + 20);
      room = page;
    } else if (next + width + 10 <= room) {
      written.push_back(width);
      room -= width;
    } else {
      written.push_back(pageNumber == 1 ? room + 10 : room + 20);
      room = page;
      ++pageNumber;
    }
  }
  return written;
}

std::u16string MarkupEscaped(std::u16string_view text) {
  // The view is copied first because HtmlEscape takes a pointer to a terminated string, which a
  // string_view does not promise.
  return groundwork::HtmlEscape(std::u16string(text).c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/false);
}

// The template and the value table must both build a name's placeholder through this function,
// since the lookup compares the whole text. Spaces and line breaks are left as they are, so "Due
// Date" becomes "<!--Due Date-->".
std::u16string MarkupPlaceholder(std::u16string_view name) {
  return u"<!--" +
         groundwork::HtmlEscape(std::u16string(name).c_str(), /*spaces=*/false, /*lineBreaks=*/false,
                                /*dashes=*/false) +
         u"-->";
}

// Null and an empty value mean different things to AppendFilled: null leaves the placeholder in
// the page, where a browser treats it as a comment, while an empty value removes it. The pointer
// refers into the map and lasts no longer than this object.
const std::u16string* CPlaceholderValues::Find(std::u16string_view placeholder) const {
  const auto found = m_values.find(placeholder);
  return found == m_values.end() ? nullptr : &found->second;
}

// With X set to "1", "a<!--X-->b" is read as open = 1 and close = 6, so the 8 characters of the
// placeholder are looked up, "1" is appended and the scan goes on at 9, giving "a1b". `text` must
// not view the storage of `out`, since an append may reallocate it.
void AppendFilled(std::u16string& out, std::u16string_view text, const CPlaceholderValues& values) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(u"<!--", at);
    if (open == std::u16string_view::npos) break;
    // The search starts behind the opening mark, so its own dashes cannot serve as the closing
    // mark. A comment that is not closed ends the loop, and the rest of the text is copied
    // unchanged below.
    const std::size_t close = text.find(u"-->", open + 4);
    if (close == std::u16string_view::npos) break;
    const std::u16string_view placeholder = text.substr(open, close + 3 - open);
    out.append(text.substr(at, open - at));
    const std::u16string* value = values.Find(placeholder);
    out.append(value ? std::u16string_view(*value) : placeholder);
    at = close + 3;
  }
  // This copies what follows the last placeholder, or the whole text when there is none. When `at`
  // equals the size, substr yields an empty view and does not throw.
  out.append(text.substr(at));
}

std::u16string ProgramHtmlResourceUrl(std::u16string_view name) { return u"res://lv/HTML/" + std::u16string(name); }

std::u16string MarkupStyleSheet() {
  const platform::ResourceBytes bytes = platform::FindResourceData(kLvModule, "HTML", "IDH_STYLE_BODY");
  if (!bytes) return {};
  return platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size));
}

// ---- The task view's page ----

namespace {

constexpr char16_t kTableStyle[] = u"Table";
// This fragment starts inside an open table row and closes that table itself, so BuildPageFrame
// has to write "<table><tr>" directly before it in both layouts.
constexpr char16_t kTitleRow[] =
    u"<td class=\"title\"><!--Project Name--> <!--Filter--></td></tr><tr><td>&nbsp</td></tr></table>";

// The header labels of the fixed columns 3 to 10 (the first two are pictures).
constexpr const char16_t* kFixedLabels[tcPercentComplete] = {u"",
                                                             u"",
                                                             u"",
                                                             u"ID",
                                                             u"Subject",
                                                             u"Assigned To",
                                                             u"Planned Start Date",
                                                             u"Due Date",
                                                             u"Actual Start Date",
                                                             u"Completion Date",
                                                             u"Status"};

// The placeholder of a fixed column's cell in the "Table" rows.
std::u16string FixedColumnPlaceholder(int column, bool textOnly) {
  // Only the two picture columns depend on textOnly. The names returned here have to match those
  // added in AddTaskPlaceholders, or the cell keeps an unfilled comment and looks empty.
  switch (column) {
    case tcPriority: return textOnly ? u"<!--PriorityText-->" : u"<!--PriorityImage-->";
    case tcTool: return textOnly ? u"<!--ToolLink-->" : u"<!--ToolImage-->";
    case tcID: return u"<!--TaskID-->";
    case tcSubject: return u"<!--Subject-->";
    case tcAssignedTo: return u"<!--AssignedTo-->";
    case tcStartDate: return u"<!--StartDate-->";
    case tcDueDate: return u"<!--DueDate-->";
    case tcActualStartDate: return u"<!--ActualStartDate-->";
    case tcCompletionDate: return u"<!--CompletionDate-->";
    case tcStatus: return u"<!--Status-->";
    default: return {};
  }
}

// The result is the picture's resource name, to be passed to ProgramHtmlResourceUrl. `document`
// must not be null for the project view, whose picture depends on the document's name.
std::u16string PicturePath(const GUID& view, CDocument* document, const char16_t* hint) {
  const struct {
    const GUID& view;
    const char16_t* picture;
  } kPictures[] = {
      {CLSID_TTeamView, u"GIF_TEAM"},
      {CLSID_TTaskView, u"GIF_TASKS"},
      {CLSID_THomeView, u"GIF_HOME"},
      {CLSID_TProcessView, u"GIF_PROCESSMAP_DATA"},
      {CLSID_TMetricsView, u"GIF_METRICS"},
      {CLSID_TFlowView, u"GIF_PROCESSMAP"},
      {CLSID_TSlideView, u"GIF_PRESENTATION"},
      {CLSID_TFormView, u"GIF_FORM"},
      {CLSID_TConsensusView, u"GIF_CONSENSUS"},
      {CLSID_TBrainstormView, u"GIF_BRAINSTORM"},
      {CLSID_RelatedDocument, u"GIF_RELATEDDOC"},
      {CLSID_TCustomGridView, u"GIF_CUSTOMDATA_LIST"},
      {CLSID_TCustomDataView, u"GIF_CUSTOMDAT_SINGLE"},
      {CLSID_TVsmView, u"GIF_VSM"},
  };
  if (view == CLSID_TProjectView) {
    std::u16string name = document->GetName();
    std::transform(name.begin(), name.end(), name.begin(), [](char16_t c) { return platform::ToLowerAscii(c); });
    // The hint is compared as given with the name in ASCII lower case: a document "Plan" with the
    // hint "plan" gets GIF_PROJECT, any other hint GIF_PROJECTFINANCIAL. A null hint counts as
    // empty.
    return name == (hint ? hint : u"") ? u"GIF_PROJECT" : u"GIF_PROJECTFINANCIAL";
  }
  for (const auto& row : kPictures)
    if (row.view == view) return row.picture;
  return u"GIF_BLANK";
}

// A missing service and one that is not available both come back as null, so callers have a single
// test to make.
IViewService* AvailableViews() {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  return views && views->IsAvailable() ? views : nullptr;
}

}  // namespace

// Kind 2 gives the picture of the task's tool and kind 1 that of its priority; another kind gives
// an empty text. The element's id joins a word for the kind with the task's tag, so the tool
// picture of tag 12 is "tasktool12" and the two pictures of one task have different ids.
std::u16string TTaskView::GetTaskImageHtml(CTask* task, int kind) const {
  if (!task) return {};
  std::u16string picture;
  std::u16string id;
  if (kind == 2) {
    id = u"tasktool";
    // The blank picture stays when the link finds no document or the view service is not
    // available, so the tool cell still gets an image.
    picture = u"GIF_BLANK";
    CDocument* document = m_project ? m_project->FindDocument(task->GetToolGUID()) : nullptr;
    IViewService* views = AvailableViews();
    if (document && views) {
      GUID view = task->GetToolViewGUID();
      // A task that stores no view of its own takes the class the view service gives for the
      // document. ToolLinkText follows the same rule, which keeps picture and text in step.
      if (view == GUID_NULL) view = views->GetViewClass(document, u"");
      picture = PicturePath(view, document, task->GetToolViewHint());
    }
  } else if (kind == 1) {
    id = u"taskpriority";
    switch (task->GetPriority()) {
      case 1: picture = u"GIF_HIGHESTPRIORITY"; break;
      case 2: picture = u"GIF_HIGHPRIORITY"; break;
      case 4: picture = u"GIF_LOWPRIORITY"; break;
      case 5: picture = u"GIF_LOWESTPRIORITY"; break;
      // Priority 3 and values outside 1 to 5 have no picture, and the cell is left empty.
      default: return {};
    }
  } else {
    return {};
  }
  return u"<img id=\"" + id + groundwork::BaseIntToStr(task->GetTag(), 10) + u"\" src= \"" +
         ProgramHtmlResourceUrl(picture) + u"\" >";
}

// The text that names the task's tool; empty when the link resolves to nothing.
std::u16string TTaskView::ToolLinkText(CTask* task, IViewService& views) const {
  // The document may be null here. A stored view can still name the tool through the fixed texts
  // below, while a link with neither a document nor a view gives an empty text.
  CDocument* document = m_project ? m_project->FindDocument(task->GetToolGUID()) : nullptr;
  const std::u16string name = document ? document->GetName() : u"";
  GUID view = task->GetToolViewGUID();
  if (view == GUID_NULL && document) view = views.GetViewClass(document, u"");
  if (view == GUID_NULL) return {};
  if (view == CLSID_THomeView) return u"Project Today";
  if (view == CLSID_TTeamView) return u"Team Members";
  if (view == CLSID_TTaskView) return u"Tasks";
  if (view == CLSID_TProcessView) return u"Process Map Data";
  if (view == CLSID_TMetricsView) return u"Y Metrics";
  // These views are told apart by the hint stored with the task, so the category name is shown in
  // place of the document's name.
  if (view == CLSID_TCustomGridView || view == CLSID_TCustomDataView || view == CLSID_TProjectView)
    return GetCategoryName(task->GetToolViewHint());
  return name;
}

// Nothing is added without a task or a catalog item, and the placeholders then remain in the page
// as comments. The order of the calls matters because the first value for a placeholder wins: a
// later column or custom field captioned "Subject" cannot replace the task's subject.
void TTaskView::AddTaskPlaceholders(CPlaceholderValues& values, CTask* task) const {
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (!task || !category) return;
  // `key` selects the stored value and `shownAs` the property whose display rules format it. The
  // two differ for the actual start and completion dates, which are formatted like the planned
  // dates.
  auto display = [&](const char16_t* shownAs, const char16_t* key, CDataItem::EPropertyAccessOption option) {
    const std::u16string value = task->GetProperty(key, option);
    return MarkupEscaped(category->GetDisplayValue(shownAs, value.c_str()));
  };
  const auto plain = CDataItem::paoPlainText;
  const auto stored = CDataItem::paoDefault;
  values.Add(u"<!--TaskID-->", display(u"tag", u"tag", stored));
  values.Add(u"<!--Subject-->", display(u"subject", u"subject", stored));
  values.Add(u"<!--Status-->", display(u"status", u"status", stored));
  values.Add(u"<!--AssignedTo-->", display(u"assignedto", u"assignedto", stored));
  values.Add(u"<!--StartDate-->", display(u"startdate", u"startdate", stored));
  values.Add(u"<!--DueDate-->", display(u"enddate", u"enddate", stored));
  values.Add(u"<!--ActualStartDate-->", display(u"startdate", u"actualstartdate", stored));
  values.Add(u"<!--CompletionDate-->", display(u"enddate", u"completiondate", stored));
  // The two long texts are taken in their plain-text form and escaped directly, without passing
  // through GetDisplayValue.
  values.Add(u"<!--Description-->", MarkupEscaped(task->GetProperty(u"description", plain)));
  values.Add(u"<!--Comments-->", MarkupEscaped(task->GetProperty(u"comments", plain)));
  // The picture values are finished markup and go in without escaping; MarkupEscaped would turn
  // the img elements into visible text.
  values.Add(u"<!--ToolImage-->", GetTaskImageHtml(task, 2));
  values.Add(u"<!--PriorityImage-->", GetTaskImageHtml(task, 1));
  values.Add(u"<!--PriorityText-->", display(u"priority", u"priority", stored));
  values.Add(u"<!--PercentComplete-->", display(u"percentcomplete", u"percentcomplete", stored));
  // Columns from tcPercentComplete on are keyed by their caption, exactly as BuildRowTemplate
  // writes them for the "Table" rows.
  for (int column = tcPercentComplete; column < gvTasks->Columns().Count(); ++column) {
    const std::u16string key = GetColumnPropertyName(column);
    values.Add(MarkupPlaceholder(gvTasks->Columns()[column]->Header().Caption()),
               display(key.c_str(), key.c_str(), plain));
  }
  if (IViewService* views = AvailableViews()) {
    values.Add(u"<!--ToolLink-->", MarkupEscaped(ToolLinkText(task, *views)));
    // Custom fields are added again under their property names, because CustomDetailRows uses
    // those names and not the grid captions. Where name and caption are equal, the value added
    // above stays.
    if (CCatalogItem* custom = category->GetAttachedCatalogItem())
      for (const std::u16string& name : custom->GetPropertyList())
        values.Add(MarkupPlaceholder(name), display(name.c_str(), name.c_str(), plain));
  }
  // The quotes belong to the value, since the row template writes the color attribute without any.
  values.Add(u"<!--FontColor-->", IsTaskOverdue(*task, groundwork::GetCurrentDate()) ? u"\"#FF0000\"" : u"\"#000000\"");
}

void TTaskView::FillTaskPlaceholders(std::u16string& text, CTask* task) const {
  if (!task || !m_taskDocument) return;
  CPlaceholderValues values;
  AddTaskPlaceholders(values, task);
  // The result is built in a second string because AppendFilled reads `text` through a view while
  // it appends.
  std::u16string filled;
  filled.reserve(text.size());
  AppendFilled(filled, text, values);
  text = std::move(filled);
}

// The entries are grid column indexes, which can be compared with the tc constants, but they are
// ordered by position on screen. Column 0 is left out. The header, the widths and the row template
// each call this, so their cells line up as long as the grid does not change in between.
std::vector<int> TTaskView::MarkupColumns() const {
  std::vector<int> columns;
  for (int column = 1; column < gvTasks->Columns().Count(); ++column)
    if (gvTasks->Columns()[column]->Visible()) columns.push_back(column);
  std::stable_sort(columns.begin(), columns.end(), [this](int a, int b) {
    return gvTasks->Columns()[a]->Position() < gvTasks->Columns()[b]->Position();
  });
  return columns;
}

// The frame holds the placeholders for project name, filter, style and body, which BuildMarkupText
// fills afterwards. `textOnly` and `pageWidth` have an effect in the "Table" layout alone.
std::u16string TTaskView::BuildPageFrame(const std::u16string& style, bool textOnly, int pageWidth) const {
  std::u16string page =
      u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" /><title><!--Project "
      u"Name--><!--Filter--></title><!--Style--></head><body>";
  // Any style other than "Table", an empty one included, gets the two-column layout of labels and
  // values. BuildRowTemplate makes the same choice, and the two must agree or the rows will not
  // suit the table around them.
  if (style != kTableStyle) {
    page += u"<table width=\"100%\"><tr>";
    page += kTitleRow;
    page += u"<table width=\"100%\"><col width=\"25%\"><col width=\"75%\"><!--Body-->";
    return page + u"</table></body></html>";
  }
  page += u"<table width=\"100%\"><tr>";
  page += kTitleRow;
  page += u"<table class=\"gridtable\">";
  const std::vector<int> columns = MarkupColumns();
  std::vector<int> widths;
  // The widths are collected in display order because MarkupColumnWidths decides on a page break
  // by looking at the next column.
  for (int column : columns) widths.push_back(gvTasks->Columns()[column]->Width());
  for (int width : MarkupColumnWidths(widths, pageWidth))
    page += u"<col width=\"" + groundwork::BaseIntToStr(width, 10) + u"\">";
  page += u"<tr>";
  for (int column : columns) {
    std::u16string label;
    switch (column) {
      case tcPriority:
        label = textOnly ? u"Priority"
                         : u"<img id=\"Priority\" src= \"" + ProgramHtmlResourceUrl(u"GIF_PRIORITYHEADER") + u"\" >";
        break;
      case tcTool:
        label =
            textOnly ? u"Tool Link" : u"<img id=\"ToolBox\" src= \"" + ProgramHtmlResourceUrl(u"GIF_TOOLBOX") + u"\" >";
        break;
      default:
        // From column 11 on the caption is the grid's (a custom field's is the user's).
        label = column < tcPercentComplete ? kFixedLabels[column]
                                           : MarkupEscaped(gvTasks->Columns()[column]->Header().Caption());
        break;
    }
    page += u"<td class=\"label\">" + label + u"</td>";
  }
  // The header row is part of the frame, so it appears once, and the task rows take the place of
  // the body placeholder behind it.
  page += u"</tr><!--Body--></table></body></html>";
  return page;
}

// Label and placeholder are inserted as they are, so a caller with text from a project file has to
// escape it first, as CustomDetailRows does. A row that is not shown yields an empty text, which
// lets callers append the result without a test.
std::u16string TTaskView::BuildDetailRow(bool show, const std::u16string& label, const std::u16string& placeholder) {
  if (!show) return {};
  return u"<tr><td class=\"label\" style=\"vertical-align=top\">" + label +
         u":</td><td class=\"text\" style=\"vertical-align=top\">" + placeholder + u"</td></tr>";
}

// Tasks come in the order of the grid's rows, and rows for which RowTask gives null are skipped.
// The list may therefore be shorter than the number of selected rows.
std::vector<CTask*> TTaskView::ExportedTasks(bool selectedOnly) const {
  std::vector<CTask*> tasks;
  for (int row = 0; row < gvTasks->RowCount(); ++row)
    if (!selectedOnly || gvTasks->Selected(row))
      if (CTask* task = RowTask(row)) tasks.push_back(task);
  return tasks;
}

// One template serves all exported tasks; BuildMarkupText fills a copy of it for each. In the
// "Table" layout it depends on the columns alone, and `selectedOnly` is not used.
std::u16string TTaskView::BuildRowTemplate(bool selectedOnly, const std::u16string& style, bool textOnly) const {
  if (style == kTableStyle) {
    std::u16string row = u"<tr>";
    for (int column : MarkupColumns()) {
      const std::u16string placeholder = column < tcPercentComplete
                                             ? FixedColumnPlaceholder(column, textOnly)
                                             : MarkupPlaceholder(gvTasks->Columns()[column]->Header().Caption());
      row += u"<td class=\"text\"><font color = <!--FontColor-->>" + placeholder + u"</font></td>";
    }
    return row + u"</tr>";
  }
  const std::vector<CTask*> tasks = ExportedTasks(selectedOnly);
  // A detail row is kept as soon as one exported task has a value for it. If one of two tasks has
  // a due date, both get the "Due Date" row and it is up to the value whether the cell shows
  // anything. An empty list gives false, so these rows are then dropped.
  auto any = [&tasks](auto has) { return std::any_of(tasks.begin(), tasks.end(), has); };
  const bool some = !tasks.empty();
  const struct {
    const char16_t* label;
    const char16_t* placeholder;
    bool show;
  } kRows[] = {
      {u"ID", u"<!--TaskID-->", any([](CTask* t) { return t->GetTag() != -1; })},
      {u"Subject", u"<!--Subject-->", any([](CTask* t) { return *t->GetSubject() != 0; })},
      {u"Tool Link", u"<!--ToolLink-->", some},
      {u"Assigned To", u"<!--AssignedTo-->", any([](CTask* t) { return *t->GetAssignedTo() != 0; })},
      {u"Priority", u"<!--PriorityText-->", some},
      {u"Planned Start Date", u"<!--StartDate-->", any([](CTask* t) { return t->GetStartDate() != 0; })},
      {u"Due Date", u"<!--DueDate-->", any([](CTask* t) { return t->GetDueDate() != 0; })},
      {u"Actual Start Date", u"<!--ActualStartDate-->", any([](CTask* t) { return t->GetActualStartDate() != 0; })},
      {u"Completion Date", u"<!--CompletionDate-->", any([](CTask* t) { return t->GetCompletionDate() != 0; })},
      {u"Status", u"<!--Status-->", some},
      {u"Description", u"<!--Description-->", any([](CTask* t) { return !t->GetDescription(false).empty(); })},
      {u"Comments", u"<!--Comments-->", any([](CTask* t) { return !t->GetComments(false).empty(); })},
      {u"% Complete", u"<!--PercentComplete-->", some},
  };
  std::u16string rows;
  for (const auto& row : kRows) rows += BuildDetailRow(row.show, row.label, row.placeholder);
  // The closing rule spans both columns and separates one task's block from the next.
  return rows + CustomDetailRows() + u"<tr><td colspan=\"2\"><hr noshade=\"noshade\" size=\"1\" /></td></tr>";
}

// One row per field of the custom task category, in its order; the captions come from
// project files and are escaped.
std::u16string TTaskView::CustomDetailRows() const {
  // These rows are shown even when a task has no value for the field. The label is the field's
  // caption, but the placeholder is built from its property name, which is the key
  // AddTaskPlaceholders uses.
  std::u16string rows;
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (CCatalogItem* custom = category ? category->GetAttachedCatalogItem() : nullptr)
    for (const std::u16string& name : custom->GetPropertyList())
      rows += BuildDetailRow(true, MarkupEscaped(custom->GetPropertyFlag(name.c_str(), PF_UINAME, nullptr)),
                             MarkupPlaceholder(name));
  return rows;
}

// The page is filled in two stages: first the row template for each task, then the frame with the
// joined rows as its body. Since inserted values are not searched again, a placeholder left over
// in a row is not touched by the second stage.
std::u16string TTaskView::BuildMarkupText(bool selectedOnly, const std::u16string& style, int pageWidth,
                                          bool textOnly) const {
  std::u16string projectName;
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  // Without an open project the name stays empty, and its placeholder is replaced by nothing.
  if (session && session->IsAvailable() && session->GetProject())
    projectName = MarkupEscaped(groundwork::ExtractFileName(session->GetProject()));
  const std::vector<CTask*> tasks = ExportedTasks(selectedOnly);
  // A selection that covers every row counts as the whole list and keeps the view's caption; with
  // 2 of 5 rows selected the title reads "Tasks".
  const bool part = selectedOnly && gvTasks->SelectedCount() != gvTasks->RowCount();
  const std::u16string rowTemplate = BuildRowTemplate(selectedOnly, style, textOnly);
  std::u16string body;
  for (CTask* task : tasks) {
    // Each task needs a fresh table. Add keeps the first value it is given, so a shared one would
    // repeat the first task's values in every row.
    CPlaceholderValues values;
    AddTaskPlaceholders(values, task);
    AppendFilled(body, rowTemplate, values);
  }
  CPlaceholderValues page;
  page.Add(u"<!--Project Name-->", projectName);
  page.Add(u"<!--Filter-->", part ? u"Tasks" : Caption());
  page.Add(u"<!--Style-->", MarkupStyleSheet());
  page.Add(u"<!--Body-->", body.empty() ? u"&nbsp;" : std::move(body));
  std::u16string out;
  AppendFilled(out, BuildPageFrame(style, textOnly, pageWidth), page);
  return out;
}

void TTaskView::BuildMarkup(bool selectedOnly, TStream& stream, const std::u16string& style, int pageWidth,
                            bool textOnly) const {
  // The UTF-8 byte order mark goes in front of the page, in agreement with the charset named in
  // its head. The length passed to Write counts bytes after the conversion, not UTF-16 units.
  const std::string page = "\xEF\xBB\xBF" + platform::ToUtf8(BuildMarkupText(selectedOnly, style, pageWidth, textOnly));
  stream.Write(page.data(), static_cast<std::int64_t>(page.size()));
}
