/*
 * Builds the task grid with its columns, menus and panes, and turns clicks, keys and commands into
 * changes of the task document. A row leads to its task through the object reference in its Image
 * cell, which RowTask reads. The commands here change the task or the collection and leave a
 * record on m_undo, and an added task gets its row from the collection. Construction makes the
 * form first and then reads the document; OnInitialize loads the grid state and the view model,
 * and OnActivate attaches panes and filter choices that OnDeactivate takes away again.
 * OnUninitialize drops the document, so handlers test m_taskDocument before they use it.
 */
#include "lv/taskview/TaskView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/catalog/CatalogProperty.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/services/PageProducer.h"
#include "lv/taskview/TaskClipboard.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/taskview/TaskSaveAs.h"
#include "lv/taskview/TaskTaskPanes.h"
#include "lv/taskview/TaskToolLinks.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

enum ECommand : int {
  // OnActivate gives the router the filter choices under this id, and OnDeactivate replaces them
  // with an empty text.
  kTaskFilter = 155,
};
constexpr int kHelpContext = 100;
constexpr TColor kIdColumnColor = 0xD3D3D3;  // red, green and blue 211
// Commas part the choices, so a name with a blank stands in quotes. The six run in the same order
// as the items of the Show submenu.
constexpr char16_t kFilterChoices[] = u"All,\"High Priority\",Overdue,\"My Tasks\",Completed,UnCompleted";
constexpr char16_t kClipboardFormatName[] = u"CLV Task Format";

// One fixed column of the grid: its kind, header, width, sort and options.
enum class EColumnKind { kImage, kCombo, kList, kText, kDate };
// The place of a row in kColumns is the index of its column, because MakeColumn appends them in
// turn. The tc constants address columns by that index, so a row moved or inserted here must be
// matched there.
struct CColumnRow {
  const char16_t* name;
  EColumnKind kind;
  const char16_t* caption;
  const char16_t* sortHint;  // after "Sort by: "; none for the Image column
  int width;
  TNxSortType sort;
  TNxSortKind startKind;
  TNxColumnOptions extra;    // added to the grid's defaults
  TNxColumnOptions removed;  // taken from them
  const char16_t* defaultValue;
};
constexpr TNxColumnOptions kFixed = coFixedSize;
// Room a header needs beside its caption: the text's padding and the sort mark.
constexpr int kHeaderCaptionRoom = 20;
constexpr TNxColumnOptions kFitHint = coShowTextFitHint;
// clang-format off
constexpr CColumnRow kColumns[kTaskFixedColumns] = {
    {u"gcImage", EColumnKind::kImage, u"", nullptr, 20, stNumeric, skAscending, kFixed | coDisableMoving, coCanSort | coEditing | coCanInput, u""},
    {u"gcPriority", EColumnKind::kList, u"Priority", u"Priority", 20, stCustom, skDescending, kFixed, 0, u"Normal"},
    {u"gcTool", EColumnKind::kImage, u"Tool", u"Tool Link", 20, stNumeric, skAscending, kFixed, coEditing | coCanInput, u""},
    {u"gcID", EColumnKind::kText, u"ID", u"ID", 32, stNumeric, skDescending, kFitHint, coEditing | coCanInput, u""},
    {u"gcSubject", EColumnKind::kText, u"Subject", u"Subject", 213, stAlphabetic, skAscending, kFitHint, 0, u""},
    {u"gcAssignedTo", EColumnKind::kCombo, u"Assigned To", u"Assigned To", 79, stAlphabetic, skDescending, kFitHint, 0, u""},
    {u"gcStartDate", EColumnKind::kDate, u"Planned Start Date", u"Planned Start Date", 75, stDate, skAscending, kFitHint, 0, u""},
    {u"gcDueDate", EColumnKind::kDate, u"Due Date", u"Due Date", 75, stDate, skAscending, kFitHint, 0, u""},
    {u"gcActualStartDate", EColumnKind::kDate, u"Actual Start Date", u"Actual Start Date", 95, stDate, skAscending, kFitHint, 0, u""},
    {u"gcCompletionDate", EColumnKind::kDate, u"Completion Date", u"Completion Date", 95, stDate, skAscending, kFitHint, 0, u""},
    {u"gcStatus", EColumnKind::kList, u"Status", u"Status", 68, stAlphabetic, skDescending, kFitHint, 0, u"Not Started"},
    {u"gcPercentComplete", EColumnKind::kList, u"% Complete", u"% Complete", 69, stCustom, skAscending, kFitHint, 0, u"0%"},
};
// clang-format on

// The priority shows as its disc of the shared marker images (the first of five at
// kFirstPriorityMarker); the text stands in without the module.
class TTaskPriorityColumn : public TNxComboBoxColumn {
 public:
  // Priority codes count from 1, so code 1 draws picture 4 and code 5 draws picture 8.
  static constexpr int kFirstPriorityMarker = 4;
  explicit TTaskPriorityColumn(TComponent* owner) : TNxComboBoxColumn(owner) {}
  // Looks the cell's text up among the column's choices and takes the priority code stored beside
  // the match. A text that is not among the choices is drawn as plain text by the base class.
  void DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const override {
    TImageList* markers = UIModule ? UIModule->imlInsert : nullptr;
    const int index = Items().IndexOf(cell.AsString());
    if (!markers || index < 0) return TNxComboBoxColumn::DrawContent(canvas, r, cell, enabled);
    // The object slot holds a number that FillChoiceList cast to a pointer; it must be cast back
    // and not dereferenced.
    const int priority = static_cast<int>(reinterpret_cast<std::intptr_t>(Items().Objects(index)));
    // Centres the marker: a cell 20 wide with a marker 16 wide starts it 2 in from the left. A
    // marker larger than the cell starts at the edge instead of reaching into the neighbour on the
    // left.
    const int x = r.Left + std::max(0, (r.Width() - markers->Width()) / 2);
    const int y = r.Top + std::max(0, (r.Height() - markers->Height()) / 2);
    markers->Draw(canvas, x, y, kFirstPriorityMarker + priority - 1, enabled);
  }
};

// Makes the column class that fits the row's kind, sets it up and appends it to the grid. The grid
// is passed as the column's owner.
TNxCustomColumn* MakeColumn(TNextGrid* grid, const CColumnRow& row) {
  TNxCustomColumn* column = nullptr;
  switch (row.kind) {
    case EColumnKind::kImage: column = new TNxImageColumn(grid); break;
    case EColumnKind::kText: column = new TNxTextColumn(grid); break;
    case EColumnKind::kDate: {
      auto* date = new TNxDateColumn(grid);
      date->SetHideWhenEmpty(true);
      date->SetEmptyCaption(u"None");
      column = date;
      break;
    }
    case EColumnKind::kCombo:
    case EColumnKind::kList: {
      // The view makes this a comparison of characters; two plain pointers would be compared by
      // address. Priority alone gets the column that draws markers.
      auto* combo =
          row.name == std::u16string_view(u"gcPriority") ? new TTaskPriorityColumn(grid) : new TNxComboBoxColumn(grid);
      // A list column accepts just its listed choices, while a combo column such as Assigned To
      // also takes a typed name.
      combo->SetStyle(row.kind == EColumnKind::kList ? cbsDropDownList : cbsDropDown);
      column = combo;
      break;
    }
  }
  column->SetName(row.name);
  column->Header().SetCaption(row.caption);
  if (row.sortHint) column->Header().SetHint(std::u16string(u"Sort by: ") + row.sortHint);
  column->SetWidth(row.width);
  column->SetSortType(row.sort);
  column->SetSortKind(row.startKind);
  // Removal comes last, so an option named in both sets ends up off. The Image column, for
  // example, gains a fixed size and a fixed place and loses sorting, editing and input.
  column->SetOptions((column->Options() | row.extra) & ~row.removed);
  column->SetDefaultValue(row.defaultValue);
  column->SetInputValue(row.defaultValue);
  grid->Columns().AddColumn(column);
  return column;
}

}  // namespace

// Compares whole days, with 0 standing for no due date. A task due at 45000.25 is not overdue at
// 45000.75, since both cut to 45000, but it is at 45001.0 unless it is finished.
bool IsTaskOverdue(const CTask& task, double today) {
  const double due = task.GetDueDate();
  return due != 0 && static_cast<long long>(today) > static_cast<long long>(due) && !task.GetFinished();
}

// Reads digits up to the first other character: "75%" gives 75, while an empty text or one that
// starts with a letter gives 0.
int LeadingWholeNumber(std::u16string_view text) {
  int value = 0;
  for (char16_t c : text) {
    // The bound is tested before the multiplication, so the largest step is 100000000 * 10 + 9 =
    // 1000000009, which fits an int. A longer number is cut: "12345678901" gives 123456789.
    if (!platform::IsAsciiDigit(c) || value > 100000000) break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// A document of another class leaves m_taskDocument null. The form and both panes are still built
// then, but the choice lists, the input task and the custom columns are left out.
TTaskView::TTaskView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TBaseView(owner, document),
      m_taskDocument(dynamic_cast<CTaskDocument*>(document)),
      m_factory(factory),
      m_undo(std::make_unique<CUndoRedoManager<CTaskGridUndoRedo>>()),
      m_tasksObserver(std::make_unique<CObserverHelper<CTasks, TTaskView>>()),
      m_taskDataObserver(std::make_unique<CObserverHelper<CDataItem, TTaskView>>()) {
  SetHelpContext(kHelpContext);
  m_tasksObserver->SetOwner(this);
  m_taskDataObserver->SetOwner(this);
  SetCaption(u"Tasks");
  // Must come before the choice lists and custom fields below, which work on the columns made
  // here.
  BuildForm();
  if (m_taskDocument) {
    m_taskDocument->GetTasks()->Attach(m_tasksObserver.get());
    m_taskDocument->SetName(u"Tasks");
    // Stays null when the parent is not a project; link lookups test m_project for that reason.
    m_project = dynamic_cast<CProjectDocument*>(m_taskDocument->GetParent());
  }
  m_clipboardFormat = RegisterClipboardFormat(kClipboardFormatName);
  PrintStyles().push_back(u"Memo");
  PrintStyles().push_back(u"Table");
  m_saveAs = std::make_unique<CTaskSaveAs>(*this);
  m_tasksPane = std::make_unique<CTaskTaskPane>(this);
  m_summaryPane = std::make_unique<CTaskSummaryTaskPane>(this);
  if (!m_taskDocument) return;
  for (int column : {tcPriority, tcStatus, tcPercentComplete, tcAssignedTo}) FillChoiceList(column);
  m_inputTask = std::make_unique<CTask>(m_taskDocument);
  // The custom fields' columns are added after the fixed ones exist, so the tc indexes go on
  // naming the fixed columns.
  if (CCatalogTask* category = m_taskDocument->GetCatalogItem()) {
    if (CCatalogItem* custom = category->GetAttachedCatalogItem())
      FillGridColumns(gvTasks, custom, m_columnNames, nullptr, m_columnDefinitions);
  }
  RememberDefinitions();
}

// The observers go before the remaining members are destroyed. If OnUninitialize ran earlier they
// are already null and the resets do nothing.
TTaskView::~TTaskView() {
  m_taskDataObserver.reset();
  m_tasksObserver.reset();
  m_toolObserver.reset();
  m_projectDocsObserver.reset();
  m_toolDocsObserver.reset();
  m_phasesObserver.reset();
}

TBaseView* CreateTaskView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TTaskView>(owner, factory, document);
}

// ---- Form ----

void TTaskView::BuildForm() {
  gvTasks = new TNextGrid(this);
  gvTasks->SetName(u"gvTasks");
  gvTasks->SetParent(this);
  gvTasks->SetAlign(alClient);
  gvTasks->SetOptions(goGrid | goHeader | goMultiSelect | goSelectFullRow);
  gvTasks->SetShowInput(true);
  gvTasks->SetHeaderSize(22);
  gvTasks->SetRowSize(18);
  gvTasks->SetGridLinesColor(clSilver);
  BuildColumns();
  gvTasks->SetInputCaption(u"Click here to add a task");
  BindGridEvents();
  // Comes after the grid is made, because BuildMenus ends in BuildTaskMenu, which hangs the popup
  // menus and the mouse and key handlers on it.
  BuildMenus();
}

void TTaskView::BuildColumns() {
  for (const CColumnRow& row : kColumns) MakeColumn(gvTasks, row);
  BuildToolPictures();
  gvTasks->Columns()[tcID]->SetColor(kIdColumnColor);
  gvTasks->Columns()[tcID]->SetVisible(false);
  FitHeaderWidths(EHeaderFit::kAllColumns);
}

// Index 0 is the picture of a cell without a link; the link pictures follow (ToolLinkLook
// counts them from ToolkitCount).
void TTaskView::BuildToolPictures() {
  imlToolCol = new TImageList(this);
  imlToolCol->SetName(u"imlToolCol");
  TBitmap blank;
  blank.SetSize(imlToolCol->Width(), imlToolCol->Height());
  // The whole picture is filled with the colour that AddMasked treats as transparent, so index 0
  // shows nothing.
  blank.Canvas().Brush().SetColor(clFuchsia);
  blank.Canvas().FillRect(Rect(0, 0, blank.Width(), blank.Height()));
  imlToolCol->AddMasked(&blank, clFuchsia);
  if (UIModule && UIModule->imlToolkit) {
    imlToolCol->AddImagesOf(*UIModule->imlToolkit);
    m_toolkitCount = UIModule->imlToolkit->Count();
  }
  // The order of the additions fixes the indexes. With 15 toolkit pictures these take 1 to 15 and
  // the item pictures begin at 16, so a link picture 9 past the toolkit's is 24, the ninth item
  // picture.
  if (UIModule && UIModule->imlItemImages) imlToolCol->AddImagesOf(*UIModule->imlItemImages);
  if (auto* tool = dynamic_cast<TNxImageColumn*>(gvTasks->Columns()[tcTool])) tool->SetImages(imlToolCol);
}

// A column never starts narrower than its header caption with the sort mark beside it.
// Stored widths of the columns the user can resize stay as they are; the fixed-size
// columns are widened again after the grid state was read.
void TTaskView::FitHeaderWidths(EHeaderFit fit) {
  TCanvas& canvas = gvTasks->Canvas();
  // TextWidth measures with the canvas's own font, so that must be the grid's font before any
  // caption is measured.
  canvas.Font().Assign(gvTasks->Font());
  for (int i = 0; i < gvTasks->Columns().Count(); ++i) {
    TNxCustomColumn* column = gvTasks->Columns()[i];
    const std::u16string& caption = column->Header().Caption();
    // A column without a caption, such as Image, keeps its width in both modes.
    if (caption.empty() || (fit == EHeaderFit::kFixedSizeColumns && !column->HasOption(coFixedSize))) continue;
    // A caption 40 wide needs 60, so a column that starts at 20 grows to 60 while one of 75 stays
    // as it is.
    const int needed = canvas.TextWidth(caption) + kHeaderCaptionRoom;
    if (column->Width() < needed) column->SetWidth(needed);
  }
}

// The first number of a menu row is its depth: the six filters at depth 2 fall under Show at depth
// 1. The names matter too, because items are looked up by them here and in UpdateEditCommands.
void TTaskView::BuildMenus() {
  using V = TTaskView;
  // clang-format off
  static constexpr TMenuRow<V> kActionRows[] = {
      {0, u"miActions", u"&Actions"},
      {1, u"miActionsNew", u"&New Task...", 0, &V::OnNewClick},
      {1, u"miActionsNewSeparator", u"-"},
      {1, u"miActionsFilter", u"&Show"},
      {2, u"miActionsFilterAll", u"&All Tasks", tfAll, &V::SetFilter},
      {2, u"miActionsFilterHigh", u"&High Priority", tfHighPriority, &V::SetFilter},
      {2, u"miActionsFilterOverdue", u"&Overdue", tfOverdue, &V::SetFilter},
      {2, u"miActionsFilterMyTasks", u"&My Tasks", tfMyTasks, &V::SetFilter},
      {2, u"miActionsFilterFinished", u"&Completed", tfCompleted, &V::SetFilter},
      {2, u"miActionsFilterUnfinished", u"&Uncompleted", tfUncompleted, &V::SetFilter},
      {1, u"miActionsFilterSeparator", u"-"},
      {1, u"miActionsOpenTool", u"&Open Tool", 0, &V::OnOpenToolClick},
      {1, u"miActionsRemoveTool", u"&Remove Tool", 0, &V::OnRemoveToolClick},
      {1, u"miActionsNotify", u"Noti&fy Assignees", 0, &V::OnNotifyAssigneeClick},
      {1, u"miActionsToolSeparator", u"-"},
      {1, u"miActionsAddColumn", u"Add a &Column...", 0, &V::OnNewField},
  };
  static constexpr TMenuRow<V> kViewRows[] = {
      {0, u"miShowColumns", u"&Columns"},
      {0, u"miTaskSummary", u"Additional T&ask Data", 0, &V::OnTaskSummaryClick},
  };
  static constexpr TMenuRow<V> kTaskRows[] = {
      {0, u"miNew", u"&New Task...", 0, &V::OnNewClick},
      {0, u"miNewSeparator", u"-"},
      StandardMenuRow<V>(cmd::kCut, &V::OnEditCutClick),
      StandardMenuRow<V>(cmd::kCopy, &V::OnEditCopyClick),
      StandardMenuRow<V>(cmd::kPaste, &V::OnEditPasteClick),
      {0, u"miPasteSeparator", u"-"},
      StandardMenuRow<V>(cmd::kDelete, &V::OnEditDeleteClick),
      StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAllClick),
      {0, u"miSelectAllSeparator", u"-"},
      {0, u"miOpenTool", u"&Open Tool", 0, &V::OnOpenToolClick},
      {0, u"miRemoveTool", u"&Remove Tool", 0, &V::OnRemoveToolClick},
      {0, u"miNotify", u"Noti&fy Assignees", 0, &V::OnNotifyAssigneeClick},
      {0, u"miToolSeparator", u"-"},
      {0, u"miProperties", u"Propertie&s", 0, &V::OnPropertiesClick},
  };
  // clang-format on
  CMenuItems items;
  tbiMain = items.AddMenu<TTBItemContainer>(*this, u"tbiMain", kActionRows);
  // The items are taken by position and stored by filter value, so the filter rows of the table
  // must stand in the order of the tf constants.
  for (int filter = 0; filter < kTaskFilterCount; ++filter)
    m_filterItems[filter] = items.Find(u"miActionsFilter")->Items(filter);
  m_filterItems[tfAll]->SetChecked(true);
  tbiView = items.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  miShowColumns = items.Find(u"miShowColumns");
  pmHeaderMenu = MakeMenu<TPopupMenu>(*this, u"pmHeaderMenu");
  pmTask = items.AddMenu<TPopupMenu>(*this, u"pmTask", kTaskRows);
  // Each tool command exists in the Actions menu and in the context menu. Collecting both lets
  // OnUpdateCommands enable the pair together.
  for (const char16_t* name : {u"miActionsOpenTool", u"miActionsRemoveTool", u"miOpenTool", u"miRemoveTool"})
    m_toolItems.push_back(items.Find(name));
  for (const char16_t* name : {u"miActionsNotify", u"miNotify"}) m_notifyItems.push_back(items.Find(name));
  BuildTaskMenu();
}

// Connects the grid's mouse and key events to the handlers below. A single click on a Tool cell
// only starts tmrClick, whose expiry opens the link dialog; a double click that follows a link
// stops the timer first.
void TTaskView::BuildTaskMenu() {
  gvTasks->SetPopupMenu(pmTask);
  gvTasks->SetHeaderPopupMenu(pmHeaderMenu);
  // A click is handled where it was given, not where the pointer has gone since: a busy
  // program hears it late.
  gvTasks->OnDblClick = [this](TObject*) { OnGridDblClickAt(gvTasks->ScreenToClient(input::LastMousePos())); };
  gvTasks->OnClick = [this](TObject*) { OnGridClickAt(gvTasks->ScreenToClient(input::LastMousePos())); };
  tmrClick = new TTimer(this);
  // The timer rests until OnGridClickAt sets its interval and starts it.
  tmrClick->SetEnabled(false);
  tmrClick->OnTimer = [this](TObject*) { OnClickTimer(); };
  gvTasks->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { OnGridKeyDown(key); };
  // A click or a key on the input row where its column takes no input goes to the subject
  // (after the click's own handling).
  // The press is hit-tested before the grid scrolls the row it selects into view.
  gvTasks->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    // The second press of a double click is passed over, so m_pressed keeps the cell of the first
    // press, before the grid could scroll under the pointer.
    if (button != TMouseButton::mbLeft || (shift & ssDouble)) return;
    m_pressed = gvTasks->HitTest(x, y);
    m_pressedAt = {x, y};
  };
  gvTasks->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::mbLeft) StartInputAt({x, y});
  };
  gvTasks->OnKeyPress = [this](TObject*, char16_t& key) {
    // Characters below the blank, such as Enter and Escape, do not move the selection, and neither
    // does typing in an editor that is already open.
    if (key >= u' ' && gvTasks->InputSelected() && !gvTasks->Editing())
      gvTasks->SetSelectedColumn(GridInputColumnAt(*gvTasks, gvTasks->SelectedColumn(), tcSubject));
  };
}

// While nothing is typed on the input row its caption covers the Priority picture and
// invites the task's subject: a click there, or on any other cell of the row that takes no
// text (a date, a list), starts the subject, so that what is typed next lands in the field
// whose caret shows and never in a date or a status. Once the row holds a value, the click
// edits the cell clicked.
void TTaskView::StartInputAt(TPoint clientPoint) {
  const TNxHitInfo hit = gvTasks->HitTest(clientPoint.X, clientPoint.Y);
  // The column is checked against both bounds before it is used as an index, since a hit on the
  // input row need not lie on a column.
  const bool startsSubject = hit.area == TNxHitInfo::Area::Input && gvTasks->InputEmpty() && hit.col >= 0 &&
                             hit.col < gvTasks->Columns().Count() && !GridColumnTakesText(*gvTasks->Columns()[hit.col]);
  // An editor already open on the subject is left to the shared handler instead of being ended and
  // opened again.
  if (!startsSubject || gvTasks->EditingColumn() == tcSubject) {
    StartGridInputAt(*gvTasks, clientPoint, tcSubject);
    return;
  }
  if (gvTasks->Editing()) gvTasks->EndEditing();
  // The editor opens only if the grid accepts the selection of the subject cell.
  if (gvTasks->SelectCell(tcSubject, kNxInputRow)) gvTasks->EditCell(tcSubject, kNxInputRow);
}

// The choices of a combo column from the task category: the list's names, each with its
// code (for "percentcomplete" the percentage that starts the name).
void TTaskView::FillChoiceList(int column) {
  auto* combo = dynamic_cast<TNxComboBoxColumn*>(gvTasks->Columns()[column]);
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (!combo || !category) return;
  const std::u16string key = GetColumnPropertyName(column);
  // The list is filled again on activation, at least for the assignees, so the former entries must
  // go or they would appear twice.
  combo->Items().Clear();
  for (const auto& [name, value] : category->GetListValues(key.c_str())) {
    // The percentage is read from the name, so "75%" carries 75 whatever its list value is. Other
    // lists use the value itself, with 0 for one that is no number.
    const intptr_t code =
        key == u"percentcomplete" ? LeadingWholeNumber(name) : groundwork::BaseStrToInt(value.c_str(), 0);
    // The code travels in the object slot as a bare number and belongs to nobody; nothing may
    // follow or free it as an object.
    combo->Items().AddObject(name, reinterpret_cast<TObject*>(code));
  }
}

// Runs at each activation, so names added to the category meanwhile show up. Sorting happens here
// and not in FillChoiceList, which leaves the other lists in the category's order.
void TTaskView::FillAssigneeChoices() {
  FillChoiceList(tcAssignedTo);
  if (auto* combo = dynamic_cast<TNxComboBoxColumn*>(gvTasks->Columns()[tcAssignedTo])) SortComboStrings(combo);
  gvTasks->Invalidate();
}

// ---- Base slots ----

void TTaskView::OnInitialize() {
  WatchToolDocuments();
  // The stored state is read before the font and the header fit are applied, so a stored width of
  // a fixed-size column cannot undo the fit.
  LoadGridState();
  SetGridColumnsFontName(gvTasks, u"Tahoma");
  FitHeaderWidths(EHeaderFit::kFixedSizeColumns);
  // Without a factory there is no view model: the panes are given none and the notify items below
  // are hidden.
  if (m_factory) m_viewModel.reset(m_factory->CreateTasksViewModel(m_saveAs.get()));
  if (m_viewModel) {
    m_tasksPane->SetViewModel(m_viewModel->GetTasksTaskPaneViewModel());
    m_summaryPane->SetViewModel(m_viewModel->GetAdditionalDataTaskPaneViewModel());
  }
  presenters::ICommand* notify = m_viewModel ? m_viewModel->GetNotifyAssigneeCommand() : nullptr;
  // Availability is settled once here and decides whether the items show at all; whether they are
  // enabled follows the selection in OnUpdateCommands.
  for (TMenuItem* item : m_notifyItems) item->SetVisible(notify && notify->IsAvailable(nullptr));
}

void TTaskView::OnUninitialize() {
  m_taskDataObserver.reset();
  m_tasksObserver.reset();
  m_toolObserver.reset();
  m_projectDocsObserver.reset();
  m_toolDocsObserver.reset();
  m_phasesObserver.reset();
  m_viewModel.reset();
  // From here on FindTask finds nothing, and the commands that test the document return at once.
  m_taskDocument = nullptr;
}

void TTaskView::OnActivate() {
  if (auto* panes = TaskPanes()) {
    panes->AddPane(m_tasksPane.get(), /*show=*/true);
    panes->AddPane(m_summaryPane.get(), /*show=*/false);
    // The first activation opens the command pane. Later ones use the pane noted by OnDeactivate,
    // and fall back to the command pane if none was active then.
    if (!m_rememberedPane) m_rememberedPane = m_tasksPane.get();
    panes->ShowPane(m_rememberedPane, m_panesShown ? spOtherKindOnly : spShow);
    m_panesShown = true;
  }
  FillAssigneeChoices();
  CEventHandler& router = CEventHandler::Instance();
  router.SetItems(kTaskFilter, kFilterChoices);
  router.SetCaption(cmd::kSaveToolAs, u"Save Tasks &As...");
  if (gvTasks->CanFocus()) gvTasks->SetFocus();
  gvTasks->Invalidate();
}

void TTaskView::OnDeactivate() {
  // Applying comes first so that the typed value reaches its cell before the view gives up its
  // panes.
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  CEventHandler::Instance().SetItems(kTaskFilter, u"");
  if (auto* panes = TaskPanes()) {
    // The active pane is noted before the removals below, after which neither of this view's panes
    // could be reported.
    m_rememberedPane = panes->GetActivePane();
    panes->RemovePane(m_tasksPane.get());
    panes->RemovePane(m_summaryPane.get());
  }
  if (gvTasks->Editing()) gvTasks->EndEditing();
}

void TTaskView::OnFocusLost() {
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  // The state is asked again, because the editor may already be closed once its text is applied.
  if (gvTasks->Editing()) gvTasks->EndEditing();
  gvTasks->Invalidate();
}

bool TTaskView::OnHasTypedEdit() { return gvTasks && HasTypedCellEdit(*gvTasks); }

void TTaskView::OnCommitEdits(ECommitEdits commit) {
  // The lambda lets the shared helper find the task behind a row without knowing this view.
  CommitCellEdit(gvTasks, commit, [this](int row) { return RowTask(row); });
  // The grid state is saved on each call, whether or not a cell was being edited.
  SaveGridState();
}

TComponent* TTaskView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TTaskView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TTaskView; }

void TTaskView::RegisterCommands() {
  using V = TTaskView;
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kDelete, &V::OnEditDeleteClick},       {cmd::kUndo, &V::OnEditUndoClick},
      {cmd::kRedo, &V::OnEditRedoClick},           {cmd::kNew, &V::OnNewClick},
      {cmd::kSelectAll, &V::OnEditSelectAllClick}, {cmd::kCut, &V::OnEditCutClick},
      {cmd::kCopy, &V::OnEditCopyClick},           {cmd::kPaste, &V::OnEditPasteClick},
      {cmd::kProperties, &V::OnPropertiesClick},   {cmd::kSaveToolAs, &V::OnFileExport},
  };
  RegisterCommandRows(*this, kRows);
}

void TTaskView::OnFileExport() {
  // A value still in the cell editor is written first, so that the saved output contains it.
  OnCommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

// ---- Commands ----

void TTaskView::UpdateEditCommands() {
  CEventHandler& router = CEventHandler::Instance();
  const bool editing = gvTasks->Editing();
  // Null when no editor is open or when it is not a text edit; the editing case then counts as
  // having no selection.
  auto* editor = dynamic_cast<TCustomEdit*>(gvTasks->InplaceEditor());
  const bool any = gvTasks->SelectedCount() > 0;
  // While a cell is edited, the commands concern its text and not the rows. With three rows
  // selected and only a caret in the editor, copy, cut and delete are off.
  const bool hasSelection = editing ? editor && editor->SelLength() > 0 : any;
  // An open editor takes plain text, whereas rows can be pasted only from the format this view
  // registered.
  const bool canPaste = editing ? Clipboard().HasFormat(CF_TEXT) : Clipboard().HasFormat(m_clipboardFormat);
  router.EnableCommand(cmd::kCopy, hasSelection);
  router.EnableCommand(cmd::kCut, IsEditable() && hasSelection);
  router.EnableCommand(cmd::kDelete, IsEditable() && hasSelection);
  router.EnableCommand(cmd::kPaste, canPaste);
  router.EnableCommand(cmd::kSelectAll, editing || gvTasks->RowCount() > 0);
  router.EnableCommand(cmd::kProperties, gvTasks->SelectedCount() == 1);
  router.EnableCommand(cmd::kNew, IsEditable());
  FollowUndoManager(*m_undo);
  const bool deletable = IsEditable() && hasSelection;
  // The items are found by name among the form's components, and a name that is not there is
  // passed over.
  for (const char16_t* name : {u"miDelete", u"miCut"})
    if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(deletable);
  if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(u"miCopy"))) item->SetEnabled(hasSelection);
  if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(u"miPaste"))) item->SetEnabled(canPaste);
  for (const char16_t* name : {u"miNew", u"miActionsNew"})
    if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(IsEditable());
  if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(u"miProperties")))
    item->SetEnabled(gvTasks->SelectedCount() == 1);
}

void TTaskView::OnUpdateCommands() {
  UpdateTaskPanes(/*force=*/false);
  presenters::ICommand* notify = m_viewModel ? m_viewModel->GetNotifyAssigneeCommand() : nullptr;
  presenters::CNotifyAssigneeCommandArgs selection(gvTasks->SelectedCount() > 0);
  // The command itself judges the selection; without a view model the items are disabled.
  for (TMenuItem* item : m_notifyItems) item->SetEnabled(notify && notify->IsEnabled(&selection));
  UpdateEditCommands();
  const int count = gvTasks->Columns().Count();
  TMenuItem* header = pmHeaderMenu->Items();
  for (int i = 0; i < header->Count(); ++i) {
    TMenuItem* item = header->Items(i);
    // An item's tag is the index of its column. A tag past the last column belongs to no column
    // and shows unchecked instead of reading out of range.
    const auto tag = static_cast<int>(item->Tag());
    const bool checked = tag < count && gvTasks->Columns()[tag]->Visible();
    item->SetChecked(checked);
    // The Columns submenu runs parallel to the header menu by position; the test covers the case
    // that it has fewer items.
    if (i < miShowColumns->Count()) miShowColumns->Items(i)->SetChecked(checked);
  }
  CTask* single = GetSingleSelectedTask();
  CDocument* tool = nullptr;
  if (single && m_project) {
    tool = m_project->FindDocument(single->GetToolGUID());
    // A tool GUID whose document the project no longer finds is cleared in the task itself,
    // without an undo record, merely because the task is selected.
    if (!tool) single->SetToolGUID(GUID{});
  }
  for (TMenuItem* item : m_toolItems) item->SetEnabled(tool != nullptr);
}

// Gives null for a row outside the grid, such as -1 when none is selected, so a selected row can
// be passed unchecked but the result must be tested.
CTask* TTaskView::RowTask(int row) const {
  if (row < 0 || row >= gvTasks->RowCount()) return nullptr;
  // Read through the grid's const side: its other side repaints the cell for a write.
  return static_cast<CTask*>(std::as_const(*gvTasks).Cell(tcImage, row).ObjectReference());
}

CTask* TTaskView::GetSingleSelectedTask() const {
  // While m_columnSync is set no task counts as the single one, so commands that ask for it do
  // nothing.
  if (m_columnSync || gvTasks->SelectedCount() != 1) return nullptr;
  return RowTask(gvTasks->SelectedRow());
}

// Collects in the order of the grid, not in the order of selecting, and leaves out rows without a
// task.
std::vector<CTask*> TTaskView::SelectedTasks() const {
  std::vector<CTask*> tasks;
  for (int row = 0; row < gvTasks->RowCount(); ++row)
    if (gvTasks->Selected(row))
      if (CTask* task = RowTask(row)) tasks.push_back(task);
  return tasks;
}

// Undo records name a task by its GUID because a pointer would not last: undoing a deletion makes
// a new object with the old identity. The search is linear and gives null when the task is gone.
CTask* TTaskView::FindTask(const GUID& id) const {
  if (!m_taskDocument) return nullptr;
  CTasks* tasks = m_taskDocument->GetTasks();
  for (int i = 0; i < tasks->GetCount(); ++i)
    if (tasks->GetAt(i)->GetGUID() == id) return tasks->GetAt(i);
  return nullptr;
}

void TTaskView::OnEditSelectAllClick() {
  if (gvTasks->Editing()) {
    // In an open editor the command selects its text and leaves the rows alone.
    if (auto* editor = dynamic_cast<TCustomEdit*>(gvTasks->InplaceEditor())) editor->SelectAll();
    return;
  }
  // The selection is first moved from the input row to a real row, so that the loop below selects
  // among the rows.
  if (gvTasks->InputSelected() && gvTasks->RowCount() > 0) SelectGridRow(gvTasks, 0);
  for (int row = 0; row < gvTasks->RowCount(); ++row) gvTasks->SetSelected(row, true);
}

// Supplies the shared row commands with what is special to tasks: finding, recording, removing,
// reading and adding one. The hooks hold this view's pointer and use m_taskDocument, so callers
// must have tested the document.
TGridRowHooks<CTaskGridUndoRedo, CTask> TTaskView::RowHooks() {
  TGridRowHooks<CTaskGridUndoRedo, CTask> hooks;
  hooks.object = [this](int row) { return RowTask(row); };
  hooks.record = [](int32_t kind, CTask& task) { return MakeDataItemEntry<CTaskGridUndoRedo>(kind, &task); };
  hooks.remove = [this](CTask& task) { m_taskDocument->GetTasks()->Remove(&task); };
  hooks.read = [this](std::string_view text) { return ReadTaskFragment(text, m_taskDocument); };
  hooks.adopt = [this](std::unique_ptr<CTask> task) {
    // The tag is set before the task joins, because joining creates its row at once. The
    // collection owns the task after Add, and the raw pointer just reports it to the caller.
    task->SetTag(m_taskDocument->GetNextTag());
    CTask* added = task.release();
    m_taskDocument->GetTasks()->Add(added);  // adds its row
    return added;
  };
  return hooks;
}

// Deleting is one group: each task's state goes on the undo stack before it leaves.
void TTaskView::OnEditDeleteClick() {
  // The order of the tests matters: an open cell editor gets the deletion first, and then no row
  // is touched.
  if (DeleteInCellEditor(gvTasks) || !m_taskDocument || !IsEditable()) return;
  TUndoGroup<CTaskGridUndoRedo> group(*m_undo);
  const int first = DeleteSelectedRows(gvTasks, group, RowHooks());
  // A negative result means that no row was deleted, so the selection and the count stay.
  if (first < 0) return;
  SelectGridRow(gvTasks, first);
  ShowFilterCount();
}

// The task's state before the dialog is one step back, kept only when OK wrote the task.
void TTaskView::OnPropertiesClick() {
  CTask* task = GetSingleSelectedTask();
  if (!task || !m_taskDocument) return;
  // Captured before the dialog opens, since afterwards the old values would be lost. On Cancel the
  // record is dropped with its pointer, and on OK release hands it to the undo manager.
  CDataUndoItem payload(task);
  auto record = std::make_unique<CTaskGridUndoRedo>(ukChanged, &payload);
  const ETaskEditing editing = IsEditable() ? ETaskEditing::kEditable : ETaskEditing::kReadOnly;
  BeginCustomFieldEdit();
  // The field definitions from before the dialog are kept for DecideCustomFieldEdit, which runs
  // after Cancel as well as after OK.
  const CFieldDefinitions fields = CustomFieldDefinitions();
  if (RunTaskPropertyDialog(task, editing)) m_undo->Add(record.release());
  DecideCustomFieldEdit(fields);
}

// A new task joins the document only when the dialog closes with OK.
void TTaskView::OnNewClick() {
  if (!m_taskDocument || !IsEditable()) return;
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  // Until OK the task belongs to this pointer, so Cancel destroys it and the document is not
  // touched.
  auto task = std::make_unique<CTask>(m_taskDocument);
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (session && session->IsAvailable()) task->SetCreatedBy(session->GetName());
  BeginCustomFieldEdit();
  const CFieldDefinitions fields = CustomFieldDefinitions();
  if (RunTaskPropertyDialog(task.get(), ETaskEditing::kEditable)) {
    CTask* added = task.release();
    m_taskDocument->GetTasks()->Add(added);
    // The state is taken after the dialog has filled the task, because redo makes the task again
    // from it; undo needs just its identity.
    CDataUndoItem payload(added);
    m_undo->Add(new CTaskGridUndoRedo(ukAdded, &payload));
  }
  DecideCustomFieldEdit(fields);
}

// Null when the task, the project or the linked document is missing. A result therefore proves
// that both the task and m_project exist, which FollowToolLink relies on.
CDocument* TTaskView::LinkedDocument(CTask* task) const {
  return task && m_project ? m_project->FindDocument(task->GetToolGUID()) : nullptr;
}

void TTaskView::OnOpenToolClick() {
  // The typed text is applied before the task is looked up, but the editor is closed only once
  // there is a document to open.
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  CTask* task = GetSingleSelectedTask();
  CDocument* tool = LinkedDocument(task);
  if (!tool) return;
  if (gvTasks->Editing()) gvTasks->EndEditing();
  FollowToolLink(task, tool);
}

// Expects a task and a document obtained through LinkedDocument and uses m_project without a test.
// Without an available view service it does nothing.
void TTaskView::FollowToolLink(CTask* task, CDocument* tool) {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!views || !views->IsAvailable()) return;
  const std::u16string hint = task->GetToolViewHint();
  CDataStore* store = m_project->GetDataStore();
  CCatalogItem* category = store ? store->GetCatalogItemByType(hint.c_str()) : nullptr;
  std::u16string name = category ? category->GetItemFlag(IF_UINAME) : std::u16string();
  // A hint that names no data category, or one without a display name, serves as the name itself.
  if (name.empty()) name = hint;
  const std::u16string link = groundwork::GUIDToString(task->GetToolGUID(), /*withoutBraces=*/false);
  CHyperlink hyperlink;
  hyperlink.SetupHyperlink(name.c_str(), link.c_str(), tool);
  hyperlink.SetToolName(name.c_str());
  hyperlink.SetToolViewGuid(task->GetToolViewGUID());
  hyperlink.SetToolViewHint(hint.c_str());
  views->FollowHyperlink(hyperlink);
}

// Below the header and inside the grid's client area.
bool TTaskView::InGridBody(TPoint clientPoint) const {
  const TRect body = gvTasks->ClientRect();
  // The right and bottom edges are outside: in a grid 400 wide, x = 399 counts and x = 400 does
  // not. With a header of 22, y = 22 is the first line of the body.
  return clientPoint.X >= body.Left && clientPoint.X < body.Right && clientPoint.Y >= gvTasks->HeaderSize() &&
         clientPoint.Y < body.Bottom;
}

TNxHitInfo TTaskView::ClickedCell(TPoint clientPoint) const {
  // The release and the double click come where the press was (within the double-click
  // distance); a press elsewhere is not this click's.
  constexpr int kSamePlace = 4;
  // After a press at (100, 50), a point at (104, 46) still gets the cell noted at the press, while
  // x = 105 is tested afresh.
  const bool same =
      std::abs(clientPoint.X - m_pressedAt.X) <= kSamePlace && std::abs(clientPoint.Y - m_pressedAt.Y) <= kSamePlace;
  return same ? m_pressed : gvTasks->HitTest(clientPoint.X, clientPoint.Y);
}

// On a row: the Image column opens the properties, the Tool column follows the link;
// below the rows: a new task.
void TTaskView::OnGridDblClickAt(TPoint clientPoint) {
  if (!InGridBody(clientPoint)) return;
  if (gvTasks->Editing()) gvTasks->EndEditing();
  const TNxHitInfo hit = ClickedCell(clientPoint);
  if (hit.area == TNxHitInfo::Area::Input) return;
  // Whatever is neither the input row nor an existing row, such as the empty space under the last
  // one, starts a new task.
  if (hit.area != TNxHitInfo::Area::Cell || hit.row < 0 || hit.row >= gvTasks->RowCount()) return OnNewClick();
  if (hit.col == tcImage) return OnPropertiesClick();
  if (hit.col != tcTool) return;
  CTask* task = RowTask(hit.row);
  CDocument* tool = LinkedDocument(task);
  // Without a linked document the timer started by the click goes on running, so the link dialog
  // comes up instead.
  if (!tool) return;
  // The interval is 1.1 times the double-click time, for example 550 ms for 500 ms, so the timer
  // is still pending here and would open the dialog over the tool.
  tmrClick->SetEnabled(false);  // the link opens, no link dialog
  FollowToolLink(task, tool);
}

// Setting the key to 0 marks it as used, so the grid does not act on it a second time.
void TTaskView::OnGridKeyDown(WORD& key) {
  switch (key) {
    case VK_RETURN:
      // In other columns Return is left to the grid.
      if (gvTasks->SelectedColumn() != tcImage) return;
      key = 0;
      return OnPropertiesClick();
    case VK_ESCAPE:
      // The key is not set to 0, so the grid still receives Escape after the input row is cleared.
      if (gvTasks->InputSelected()) ClearGridInputRow(gvTasks, {tcImage, tcTool});
      return;
    case VK_INSERT: key = 0; return OnNewClick();
    case VK_DELETE:
      // While a cell is edited, Delete belongs to the editor and must not remove rows.
      if (gvTasks->Editing()) return;
      key = 0;
      return OnEditDeleteClick();
    default: return;
  }
}

// One step back, then the link is gone and the cell shows the blank picture.
void TTaskView::OnRemoveToolClick() {
  CTask* task = GetSingleSelectedTask();
  if (!task) return;
  // Applied before the record is made, so the saved state includes what was just typed and undo
  // brings back only the link.
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  // Must precede ClearToolLink, or the record would hold a task whose link is already gone.
  PushTaskUndo(task);
  ClearToolLink(task);
  TCell& cell = gvTasks->Cell(tcTool, gvTasks->SelectedRow());
  cell.SetAsString(u"0");
  cell.SetHint(u"");
}
