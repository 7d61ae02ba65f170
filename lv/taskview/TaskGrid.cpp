// The task grid's rows, columns and grid state: loading, filling rows from tasks, the
// filter, sorting, the header menu and writing the state back into the document.

#include <array>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "core/model/ObjectCollection.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

// Paths of the grid state in the document's property map. LoadGridState reads them and
// SaveGridState writes them, so a changed path would leave the state of existing documents unread.
constexpr char16_t kSortKind[] = u"\\Sort\\Kind";
constexpr char16_t kSortColumn[] = u"\\Sort\\Column";
constexpr char16_t kFilterKey[] = u"\\Filter";
constexpr char16_t kPriorityHint[] = u" - Click to edit priority.";
// Shared tag of the Edit Column and Delete Column items, by which ShowHeaderMenu finds them. The
// column items carry their column index as tag, so this number has to stay far above any real
// column count.
constexpr int kEditColumnTag = 12345;
constexpr int kMenuTagPastColumns = 10;
constexpr int kAddColumnImage = 2;
constexpr int kDeleteColumnImage = 3;

// Property keys by column index, so the order must follow the grid's fixed columns. An entry left
// out at the end would be a null pointer, from which GetColumnPropertyName cannot build a string.
constexpr std::array<const char16_t*, kTaskFixedColumns> kColumnKeys = {
    u"",        u"priority",        u"tool",           u"tag",    u"subject",        u"assignedto", u"startdate",
    u"enddate", u"actualstartdate", u"completiondate", u"status", u"percentcomplete"};
// Window captions by filter number. That number is stored in the document, so reordering the
// filters would change what a saved document shows.
constexpr std::array<const char16_t*, kTaskFilterCount> kFilterCaptions = {u"Tasks",
                                                                           u"Tasks - (High Priority)",
                                                                           u"Tasks - (Overdue)",
                                                                           u"Tasks - (My Tasks)",
                                                                           u"Tasks - (Completed)",
                                                                           u"Tasks - (Uncompleted)"};

// ColumnKey(u"\\Width\\", 3) gives \Width\3. The number is the column's index, not its place on
// screen, so moving a column does not change its keys.
std::u16string ColumnKey(const char16_t* prefix, int column) { return prefix + groundwork::BaseIntToStr(column, 10); }

// A stored decimal text; 0 when it is no number.
int StoredInt(const char16_t* text) { return text ? groundwork::BaseStrToInt(text, 0) : 0; }

// The percentage of a cell; -1 for an empty cell.
int LeadingPercent(const std::u16string& text) { return text.empty() ? -1 : LeadingWholeNumber(text); }

// Empty when there is no session, the session is unavailable or it has no name; MatchesFilter then
// counts no task as the user's own.
std::u16string UserName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable()) return {};
  const char16_t* name = session->GetName();
  return name ? name : u"";
}

}  // namespace

// Fixed columns take their key from the table, added ones from m_columnNames. An unknown column
// gives an empty string, which FillTaskRow skips and FieldFlag answers with 0.
std::u16string TTaskView::GetColumnPropertyName(int column) const {
  if (column >= 0 && column < kTaskFixedColumns) return kColumnKeys[column];
  const auto found = m_columnNames.find(column);
  return found == m_columnNames.end() ? std::u16string() : found->second;
}

// A property flag of the document's category as a number. Without a category or key, or with text
// that is no number, the result is 0, which a caller cannot tell from a stored 0.
int TTaskView::FieldFlag(const std::u16string& key, int flag) const {
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (!category || key.empty()) return 0;
  return groundwork::BaseStrToInt(category->GetPropertyFlag(key.c_str(), flag, nullptr).c_str(), 0);
}

// ---- Loading ----

void TTaskView::LoadGridState() {
  if (!m_taskDocument) return;
  {
    // Filling cells must not look like the user's edits, so the change handler is off until this
    // block ends, when AutoReset puts the old one back.
    platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
    gvTasks->BeginUpdate();
    int sortKind = 0;
    // Sets m_sortColumn and sortKind but sorts nothing yet; the sort is applied below, once the
    // rows are in the grid.
    ReadSortState(sortKind);
    CPropertyMap* map = m_taskDocument->GetPropertyMap();
    // The filter has to be known before AddFilteredRows, which tests each task against m_filter.
    if (const char16_t* filter = map ? map->FindValue(kFilterKey) : nullptr) {
      m_filter = StoredInt(filter);
      // SetFilterCaption uses m_filter as an array index without a check, so a stored number
      // outside the range must not reach it.
      if (m_filter >= 0 && m_filter < kTaskFilterCount) SetFilterCaption();
    }
    AddFilteredRows();
    ValidateToolLinks();
    for (int row = 0; row < gvTasks->RowCount(); ++row) UpdateToolCell(row);
    BuildHeaderMenu();
    ReadColumnState();
    // A sort column of -1 means that the stored state was invalid, and the rows stay in the order
    // they were added.
    if (m_sortColumn >= 0) {
      TNxCustomColumn* column = gvTasks->Columns()[m_sortColumn];
      column->SetSortKind(sortKind == 1 ? skDescending : skAscending);
      column->SetSorted(true);
    }
  }
  gvTasks->EndUpdate();
  gvTasks->InputColumn(tcSubject, u"");
  gvTasks->EndEditing();
  // The default print style is no change of the document.
  CPageSetup* setup = m_taskDocument->GetPageSetup();
  if (!setup || *setup->GetLayoutStyle() != 0) return;
  // Tracking is off while the default style is set, so that opening a document does not count as
  // editing it. The earlier setting is put back, not simply true, because tracking may already
  // have been off.
  const bool tracking = setup->IsTrackingChanges();
  setup->SetTrackChanges(false);
  setup->SetLayoutStyle(u"Table");
  setup->SetTrackChanges(tracking);
}

// The sort column and kind from the grid state; a column outside the grid or a kind other
// than 0 and 1 leaves the rows unsorted, a kind without a column gives the default sort.
void TTaskView::ReadSortState(int& sortKind) {
  // Stands when either key is missing: ascending by tcID. Stored values "1" and "4" give column 4
  // descending; a kind of "2" gives column -1, so no sort. Text that is no number reads as 0.
  m_sortColumn = tcID;
  sortKind = 0;
  CPropertyMap* map = m_taskDocument->GetPropertyMap();
  const char16_t* kind = map ? map->FindValue(kSortKind) : nullptr;
  const char16_t* column = map ? map->FindValue(kSortColumn) : nullptr;
  if (!kind || !column) return;
  const int storedKind = StoredInt(kind);
  const int storedColumn = StoredInt(column);
  const bool valid =
      (storedKind == 0 || storedKind == 1) && storedColumn >= 0 && storedColumn < gvTasks->Columns().Count();
  m_sortColumn = valid ? storedColumn : -1;
  sortKind = valid ? storedKind : 0;
}

// Applies the stored layout column by column. A column without a stored position or width keeps
// the one it has, so a newly added column needs no entries.
void TTaskView::ReadColumnState() {
  CPropertyMap* map = m_taskDocument->GetPropertyMap();
  if (!map) return;
  for (int i = 0; i < gvTasks->Columns().Count(); ++i) {
    TNxCustomColumn* column = gvTasks->Columns()[i];
    if (const char16_t* position = map->FindValue(ColumnKey(u"\\Position\\", i).c_str()))
      column->SetPosition(StoredInt(position));
    const char16_t* visible = map->FindValue(ColumnKey(u"\\Visible\\", i).c_str());
    // Without an entry, each column but tcID is shown. With one, just the value 1 shows the
    // column; 0, 2 or text that is no number hides it.
    column->SetVisible((visible ? StoredInt(visible) : (i == tcID ? 0 : 1)) == 1);
    if (const char16_t* width = map->FindValue(ColumnKey(u"\\Width\\", i).c_str())) column->SetWidth(StoredInt(width));
  }
}

// Needs m_filter in the range 0 to kTaskFilterCount - 1; the callers check it first.
void TTaskView::SetFilterCaption() {
  for (int filter = 0; filter < kTaskFilterCount; ++filter) m_filterItems[filter]->SetChecked(filter == m_filter);
  GetHostForm()->SetCaption(kFilterCaptions[m_filter]);
}

// After an edit or an added row under a filter: the row may no longer pass it, so the
// filter's item is unticked and the caption counts the rows shown.
void TTaskView::ShowFilterCount() {
  // m_filter itself is left as it is, so SaveGridState still stores the chosen filter although its
  // menu item is no longer ticked.
  if (m_filter == tfAll || !m_taskDocument) return;
  if (m_filter > 0 && m_filter < kTaskFilterCount) m_filterItems[m_filter]->SetChecked(false);
  const std::u16string rows = groundwork::BaseIntToStr(gvTasks->RowCount(), 10);
  const std::u16string tasks = groundwork::BaseIntToStr(m_taskDocument->GetTasks()->GetCount(), 10);
  GetHostForm()->SetCaption(FormatStringResource(IDS_TASK_SHOWING_COUNT, {rows, tasks}));
}

// ---- Rows ----

void TTaskView::AddTaskRow(CTask* task, EFilterUse filter) {
  if (!task) return;
  // Attached before the filter test, so that a task without a row is observed too.
  static_cast<CDataItem*>(task)->Attach(m_taskDataObserver.get());
  if (filter == EFilterUse::kApply && !MatchesFilter(task)) return;
  {
    platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
    gvTasks->AddRow();
    const int row = gvTasks->RowCount() - 1;
    // This reference ties the row to its task: FindObjectRow searches the tcImage cells for it
    // when the task changes or is removed.
    gvTasks->Cell(tcImage, row).SetObjectReference(task);
    FillTaskRow(row, task);
    TCell& priority = gvTasks->Cell(tcPriority, row);
    // Must come after FillTaskRow, which sets the hint of each cell it fills and would wipe this
    // one. The text is the priority shown, followed by the click hint.
    priority.SetHint(priority.AsString() + kPriorityHint);
  }
  SelectGridRowByObject(gvTasks, tcImage, task);
}

// A row per task that passes the filter, made in one step: the grid grows once and no row
// is selected one by one. Every task is followed, shown or not.
void TTaskView::AddFilteredRows() {
  platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
  CTasks* tasks = m_taskDocument->GetTasks();
  std::vector<CTask*> shown;
  for (int i = 0; i < tasks->GetCount(); ++i) {
    CTask* task = tasks->GetAt(i);
    static_cast<CDataItem*>(task)->Attach(m_taskDataObserver.get());
    if (MatchesFilter(task)) shown.push_back(task);
  }
  // Rows already in the grid stay in front: with 5 rows present, the third task in the list goes
  // to row 5 + 2 = 7.
  const int first = gvTasks->RowCount();
  gvTasks->AddRow(static_cast<int>(shown.size()));
  for (size_t i = 0; i < shown.size(); ++i) {
    const int row = first + static_cast<int>(i);
    gvTasks->Cell(tcImage, row).SetObjectReference(shown[i]);
    FillTaskRow(row, shown[i]);
    TCell& priority = gvTasks->Cell(tcPriority, row);
    priority.SetHint(priority.AsString() + kPriorityHint);
  }
}

// Text and hint for one cell, starting from the category's display value; list and formula fields
// replace it below. The document and its category must exist, which FillTaskRow checks before
// calling.
std::u16string TTaskView::CellText(CTask* task, const std::u16string& key, std::u16string& hint) const {
  CCatalogTask* category = m_taskDocument->GetCatalogItem();
  const std::u16string raw = task->GetProperty(key.c_str(), CDataItem::paoDefault);
  std::u16string text = category->GetDisplayValue(key.c_str(), raw.c_str());
  hint.clear();
  const int control = FieldFlag(key, PF_CONTROLTYPE);
  // A list field may hold the item's index instead of its name. A raw value of "2" is turned into
  // the name of item 2, while a raw value that is no integer keeps its display value.
  if (control == CONTROLTYPE_LIST && groundwork::IsInteger(raw.c_str(), groundwork::eRawFormat))
    text = category->ListIndexToName(key.c_str(), groundwork::BaseStrToInt(raw.c_str(), 0));
  if (control != CONTROLTYPE_FORMULA) return text;
  text = raw;
  std::u16string user;
  // Float results are shown in the user's number format; if the conversion fails, the raw text
  // stays.
  if (FieldFlag(key, PF_DATAFORMAT) == DATAFORMAT_FLOAT && groundwork::RawToUser(raw.c_str(), user)) text = user;
  // A formula message becomes the cell's hint, and the star marks the cell that has one: a result
  // of 12 with a message shows as "12*".
  hint = task->GetProperty(key.c_str(), CDataItem::paoFormulaMessage);
  if (!hint.empty()) text += u"*";
  return text;
}

// Refills a whole row from its task, for new rows as well as changed ones. A missing task,
// document or category, or a row outside the grid, makes it do nothing. Column 0 has no property
// key and is left out.
void TTaskView::FillTaskRow(int row, CTask* task) {
  if (!task || !m_taskDocument || !m_taskDocument->GetCatalogItem() || row < 0 || row >= gvTasks->RowCount()) return;
  platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
  for (int column = 1; column < gvTasks->Columns().Count(); ++column) {
    // The Tool cell shows the link's picture and name, kept by the tool-link code.
    const std::u16string key = GetColumnPropertyName(column);
    if (key.empty() || column == tcTool) continue;
    std::u16string hint;
    const std::u16string text = CellText(task, key, hint);
    TCell& cell = gvTasks->Cell(column, row);
    if (cell.AsString() != text) cell.SetAsString(text);
    // Set even when the text is unchanged, so that an old formula message disappears once the
    // formula has none.
    cell.SetHint(hint);
  }
  UpdateToolCell(row);
}

// The task list's notifications; data carries the task's pointer. An added task gets a row
// whatever the filter says, so that it does not vanish on creation. A removed task hidden by the
// filter has no row, and nothing is deleted.
void TTaskView::OnSubjectNotify(CTasks*, int hint, std::intptr_t data) {
  auto* task = reinterpret_cast<CTask*>(data);
  if (hint == kNotifyMemberAdded) return AddTaskRow(task, EFilterUse::kIgnore);
  if (hint != kNotifyMemberRemoved) return;
  const int row = gvTasks->FindObjectRow(tcImage, task);
  if (row >= 0) gvTasks->DeleteRow(row);
}

// A change in a single task. Its row is refilled in place and stays even if the task no longer
// passes the filter; a task without a row is ignored.
void TTaskView::OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t) {
  // Has to come before the cast: an object being destroyed may no longer be a complete CTask, and
  // its properties must not be read.
  if (hint == kNotifyDestroying) return;
  auto* task = dynamic_cast<CTask*>(subject);
  const int row = task ? gvTasks->FindObjectRow(tcImage, task) : -1;
  if (row < 0) return;
  FillTaskRow(row, task);
  UpdateTaskPanes(/*force=*/true);
}

// ---- Filter ----

bool TTaskView::MatchesFilter(CTask* task) const {
  switch (m_filter) {
    case tfAll: return true;
    case tfHighPriority: return task->GetPriority() == 1 || task->GetPriority() == 2;
    case tfOverdue: return IsTaskOverdue(*task, groundwork::GetCurrentDate());
    case tfMyTasks: {
      const std::u16string user = UserName();
      // The name may stand anywhere in the assigned-to text, so a task given to several people
      // matches too. The empty check is needed because find locates an empty string in any text,
      // which would make every task match.
      return !user.empty() && std::u16string_view(task->GetAssignedTo()).find(user) != std::u16string_view::npos;
    }
    case tfCompleted: return task->GetFinished();
    case tfUncompleted: return !task->GetFinished();
    // A filter number from the document that is none of the known ones shows no tasks.
    default: return false;
  }
}

void TTaskView::SetFilter(int filter) {
  // An open edit is applied first, while its row still exists; ClearRows below would take the row
  // away. If the editor is still open after that, it is closed.
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  if (gvTasks->Editing()) gvTasks->EndEditing();
  if (filter < 0 || filter >= kTaskFilterCount || !m_taskDocument) return;
  m_filter = filter;
  SetFilterCaption();
  gvTasks->ClearRows();
  AddFilteredRows();
  // The new rows stand in the order of the task list, so the sort in force has to be applied
  // again.
  SortRowsAgain();
}

void TTaskView::SortRowsAgain() {
  if (m_sortColumn < 0 || m_sortColumn >= gvTasks->Columns().Count()) return;
  TNxCustomColumn* column = gvTasks->Columns()[m_sortColumn];
  // Setting the kind the column already has is meant to make the grid sort anew; the direction
  // does not change.
  if (column->Sorted()) column->SetSortKind(column->SortKind());
}

// ---- Sorting ----

// A cell's key for sorting: the percentage of "% Complete", the priority by its place in
// the column's list with the last item first, any other column's text in natural order.
void TTaskView::CellSortKey(int column, const TCell& cell, TNxSortKey& key) const {
  if (column == tcPercentComplete) {
    // Compared as numbers, so 5 comes before 10. An empty cell counts as -1 and sorts below 0
    // percent.
    key.SetNumber(LeadingPercent(cell.AsString()));
  } else if (column == tcPriority) {
    const auto& items = static_cast<TNxComboBoxColumn*>(gvTasks->Columns()[tcPriority])->Items();
    // The negated list index reverses the order: item 0 gets 0 and item 3 gets -3, so ascending
    // puts item 3 first. A text that is not in the list has index -1, gets 1 and comes after all
    // items.
    key.SetNumber(-items.IndexOf(cell.AsString()));
  } else {
    key.SetText(cell.AsString());
  }
}

// ---- Grid state ----

void TTaskView::SaveGridState() {
  // Nothing is written before the view is initialised, since the grid's starting layout would then
  // overwrite the stored one.
  CPropertyMap* map = m_taskDocument && IsInitialised() ? m_taskDocument->GetPropertyMap() : nullptr;
  if (!map) return;
  const int count = gvTasks->Columns().Count();
  for (int i = 0; i < count; ++i) {
    TNxCustomColumn* column = gvTasks->Columns()[i];
    map->SetValue(ColumnKey(u"\\Visible\\", i).c_str(), column->Visible() ? u"1" : u"0");
    map->SetValue(ColumnKey(u"\\Position\\", i).c_str(), groundwork::BaseIntToStr(column->Position(), 10).c_str());
  }
  if (m_sortColumn < 0 || m_sortColumn >= count) {
    m_sortColumn = 0;
  } else {
    // The same coding LoadGridState reads: 1 is descending, and any other sort kind is stored as
    // 0, ascending.
    const int kind = gvTasks->Columns()[m_sortColumn]->SortKind() == skDescending ? 1 : 0;
    map->SetValue(kSortKind, groundwork::BaseIntToStr(kind, 10).c_str());
    map->SetValue(kSortColumn, groundwork::BaseIntToStr(m_sortColumn, 10).c_str());
  }
  map->SetValue(kFilterKey, groundwork::BaseIntToStr(m_filter, 10).c_str());
}

// Widths are written apart from the rest of the grid state, under the keys ReadColumnState reads.
void TTaskView::WriteWidths() {
  CPropertyMap* map = m_taskDocument && IsInitialised() ? m_taskDocument->GetPropertyMap() : nullptr;
  if (!map) return;
  for (int i = 0; i < gvTasks->Columns().Count(); ++i)
    map->SetValue(ColumnKey(u"\\Width\\", i).c_str(),
                  groundwork::BaseIntToStr(gvTasks->Columns()[i]->Width(), 10).c_str());
}

// ---- Header menu ----

void TTaskView::BuildHeaderMenu() {
  // A deleted menu item takes itself out of its parent, so deleting item 0 until the count is 0
  // empties the menu. The old items must go before the named ones are made again below.
  TMenuItem* header = pmHeaderMenu->Items();
  while (header->Count() > 0) delete header->Items(0);
  while (miShowColumns->Count() > 0) delete miShowColumns->Items(0);
  const int count = gvTasks->Columns().Count();
  // Column 0 and Subject get no item, so the user cannot show or hide them from these menus.
  for (int column = 1; column < count; ++column) {
    if (column == tcSubject) continue;
    // A single ampersand in a caption would be taken as the mark of a shortcut key and not be
    // shown.
    const std::u16string caption = EscapeMenuAmpersands(gvTasks->Columns()[column]->Header().Caption());
    // A menu item can have just one parent, so each of the two menus gets its own item.
    for (TMenuItem* menu : {header, miShowColumns}) {
      auto* item = new TMenuItem(this);
      item->SetCaption(caption);
      item->SetTag(column);
      // The index is captured by value when the menu is built, so the menu has to be rebuilt when
      // columns are added or removed.
      item->OnClick = [this, column](TObject*) { OnHeaderMenuColumnClick(column); };
      menu->Add(item);
    }
  }
  struct Fixed {
    const char16_t* name;
    const char16_t* caption;
    int image;
    int tag;
    void (TTaskView::*handler)();
  };
  // The first two tags lie past the column indexes: with 12 columns they are 12 + 10 = 22. The
  // last two share kEditColumnTag, so they are shown and hidden together.
  const Fixed fixed[] = {
      {u"miHeaderSeparator", u"-", -1, count + kMenuTagPastColumns, nullptr},
      {u"miAddColumn", u"Add a Column...", kAddColumnImage, count + kMenuTagPastColumns, &TTaskView::OnNewField},
      {u"miEditColumn", u"Edit Column...", -1, kEditColumnTag, &TTaskView::OnEditField},
      {u"miDeleteColumn", u"Delete Column", kDeleteColumnImage, kEditColumnTag, &TTaskView::OnDeleteField}};
  for (const Fixed& row : fixed) {
    auto* item = new TMenuItem(this);
    // Component names must be unique within their owner; a second item of the same name would
    // raise an exception.
    item->SetName(row.name);
    item->SetCaption(row.caption);
    item->SetImageIndex(row.image);
    item->SetTag(row.tag);
    if (row.handler) item->OnClick = [this, handler = row.handler](TObject*) { (this->*handler)(); };
    header->Add(item);
  }
}

void TTaskView::OnHeaderMenuColumnClick(int column) {
  // Column 0 is refused here as well, and the upper bound covers an index that no longer exists in
  // the grid.
  if (column <= 0 || column >= gvTasks->Columns().Count()) return;
  TNxCustomColumn* col = gvTasks->Columns()[column];
  col->SetVisible(!col->Visible());
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  if (gvTasks->Editing()) gvTasks->EndEditing();
}

// Returns true when a menu was opened, and false for a point outside the header, which is left to
// the caller.
bool TTaskView::ShowHeaderMenu(TPoint clientPoint) {
  // Windows reports -1, -1 when the context menu is called from the keyboard. There is no mouse
  // position then, so the task menu opens at the lower left corner of the selected cell, with
  // column 0 standing in if none is selected.
  if (clientPoint.X == -1 && clientPoint.Y == -1) {
    const TRect cell = gvTasks->GetCellRect(std::max(gvTasks->SelectedColumn(), 0), gvTasks->SelectedRow());
    const TPoint screen = gvTasks->ClientToScreen(TPoint{cell.Left, cell.Bottom});
    pmTask->Popup(screen.X, screen.Y);
    return true;
  }
  if (clientPoint.Y < 0 || clientPoint.Y >= gvTasks->HeaderSize()) return false;
  const TNxHitInfo hit = gvTasks->HitTest(clientPoint.X, clientPoint.Y);
  // Kept in a member so that the column clicked is still known after the menu closes; -1 means
  // that no column was hit.
  m_headerColumn = hit.area == TNxHitInfo::Area::None ? -1 : hit.col;
  const auto name = m_columnNames.find(m_headerColumn);
  // Just the columns with a name in m_columnNames can be edited or deleted, so both items are
  // hidden over a fixed column or empty header space.
  const bool custom = name != m_columnNames.end() && !name->second.empty();
  TMenuItem* items = pmHeaderMenu->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Tag() == kEditColumnTag) items->Items(i)->SetVisible(custom);
  const TPoint screen = gvTasks->ClientToScreen(clientPoint);
  pmHeaderMenu->Popup(screen.X, screen.Y);
  return true;
}
