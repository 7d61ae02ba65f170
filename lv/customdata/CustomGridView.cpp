/*
 * Shows the data items of one custom category as grid rows and keeps rows, columns and menus in
 * step with the store and the catalog. The factory creates the view first and then binds it with
 * SetCategory, which builds columns, menus and rows in that order and then restores the saved
 * layout. Added and changed items end in UpdateRow, which finds each column's field through
 * m_columnFields. Global-data notifications compare the definition strings in m_columnKeys and
 * replace only the columns that differ. Both maps are keyed by grid column index, so they must
 * change together with the grid's columns.
 */
#include "lv/customdata/CustomGridView.h"

#include <algorithm>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/customdata/CustomGridPane.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/services/PageProducer.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr int kHelpContext = 220;
constexpr int kAddColumnImage = 5;
constexpr int kDeleteColumnImage = 3;
// Tags of the header menu's fixed items past the column items.
constexpr int kMenuTagPastColumns = 10;
// Collection hints of the store's data items.
constexpr int kItemAdded = 2;
constexpr int kItemRemoved = 3;

// The field name of a definition string: its text before the first ",".
std::u16string FieldOfKey(const std::u16string& key) { return key.substr(0, key.find(u',')); }

// For type "Part" and field "Size" the key is "\Visible\PartSize". Saving and restoring both build
// their keys here and in PositionKey, so a changed form would no longer find the layouts already
// stored in projects.
std::u16string VisibleKey(const std::u16string& type, const std::u16string& field) {
  return u"\\Visible\\" + type + field;
}
std::u16string PositionKey(const std::u16string& type, const std::u16string& field) {
  return u"\\Position\\" + type + field;
}

}  // namespace

// m_dataDocument stays null when the document is not a CDataDocument; SetCategory then finds no
// category. The observers get their owner here but are attached to subjects only later, by
// SetCategory and the row methods.
TCustomGridView::TCustomGridView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TBaseView(owner, document),
      m_dataDocument(dynamic_cast<CDataDocument*>(document)),
      m_undo(std::make_unique<CUndoRedoManager<CCustomGridChangeUndoRedo>>()),
      m_factory(factory) {
  BuildForm();
  m_collectionObserver = std::make_unique<CObserverHelper<CDataItems, TCustomGridView>>();
  m_collectionObserver->SetOwner(this);
  m_itemObserver = std::make_unique<CObserverHelper<CDataItem, TCustomGridView>>();
  m_itemObserver->SetOwner(this);
  m_pane = std::make_unique<CCustomGridPane>(this);
  SetHelpContext(kHelpContext);
}

// The observers go first on purpose: left to member order, the pane and the view model, which are
// declared after them, would be destroyed while the observers still existed.
TCustomGridView::~TCustomGridView() {
  m_collectionObserver.reset();
  m_itemObserver.reset();
}

void TCustomGridView::BuildForm() {
  gvGrid = new TNextGrid(this);
  gvGrid->SetName(u"gvGrid");
  gvGrid->SetParent(this);
  gvGrid->SetAlign(alClient);
  gvGrid->SetOptions(gvGrid->Options() | goMultiSelect | goSelectFullRow);
  gvGrid->SetShowInput(true);
  gvGrid->SetGridLinesColor(clSilver);
  gcImage = new TNxImageColumn(gvGrid);
  gcImage->SetName(u"gcImage");
  // Added before all field columns, so it gets index 0. The row code relies on this: cell 0 holds
  // the item pointer, field columns start at 1, and a column count of 1 means that there are no
  // fields yet.
  gvGrid->Columns().AddColumn(gcImage);
  // Compares the displayed text, so a list field sorts by its names and not by its stored index.
  gvGrid->OnCompare = [](TObject*, TCell& a, TCell& b, int& result) {
    result = groundwork::CompareStringA(a.AsString().c_str(), b.AsString().c_str());
  };
  // ShowHeaderMenu returns false for a point below the header, which leaves the click unhandled
  // here.
  gvGrid->OnContextPopup = [this](TObject*, TPoint at, bool& handled) { handled = ShowHeaderMenu(at); };
  BindGridEvents();
  BuildMenus();
}

void TCustomGridView::BuildMenus() {
  using V = TCustomGridView;
  // clang-format off
  static constexpr TMenuRow<V> kGridRows[] = {
      StandardMenuRow<V>(cmd::kCut, &V::OnEditCutClick),
      StandardMenuRow<V>(cmd::kCopy, &V::OnEditCopyClick),
      StandardMenuRow<V>(cmd::kPaste, &V::OnEditPasteClick),
      {0, u"miEditOptionsSeparator", u"-"},
      StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAllClick),
      StandardMenuRow<V>(cmd::kDelete, &V::OnEditDeleteClick),
  };
  static constexpr TMenuRow<V> kActionRows[] = {
      {0, u"miActions", u"&Actions"},
      {1, u"miActionsAddColumn", u"Add a &Column...", 0, &V::OnNewField},
  };
  static constexpr TMenuRow<V> kViewRows[] = {
      {0, u"miShowColumns", u"&Columns"},
  };
  // clang-format on
  CMenuItems items;
  // Starts empty; BuildColumnMenus fills it once the columns are known and again after each field
  // change.
  pmHeaderMenu = MakeMenu<TPopupMenu>(*this, u"pmHeaderMenu");
  pmGrid = items.AddMenu<TPopupMenu>(*this, u"pmGrid", kGridRows);
  gvGrid->SetPopupMenu(pmGrid);
  gvGrid->SetHeaderPopupMenu(pmHeaderMenu);
  tbiMain = items.AddMenu<TTBItemContainer>(*this, u"tbiMain", kActionRows);
  tbiView = items.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  // Can be looked up only after the view rows have been added. The pointer is kept because
  // BuildColumnMenus refills this submenu.
  miShowColumns = items.Find(u"miShowColumns");
}

TBaseView* CreateCustomGridView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TCustomGridView>(owner, factory, document);
}

// A view of another class is left alone, as the cast then yields null.
void SetCustomGridCategory(TBaseView* view, const std::u16string& hint, CProjectDocument*) {
  if (auto* grid = dynamic_cast<TCustomGridView*>(view)) grid->SetCategory(hint);
}

// ---- Binding ----

void TCustomGridView::SetCategory(const std::u16string& type) {
  // An unknown type or a document without global data gives null, and the steps below that need a
  // category are skipped.
  CCustomCatalogItem* custom =
      m_dataDocument ? m_dataDocument->GetCustomCatalogItems()->Find(CCatalogTypeFind(type.c_str())) : nullptr;
  m_catalogItem = custom;
  m_dataStore = GetDocument() ? GetDocument()->GetDataStore() : nullptr;
  if (m_catalogItem) {
    SetCaption(GetCategoryUIName());
    // Only the image column exists, so the field columns are made now. A further call with the
    // columns in place would not add them a second time.
    if (gvGrid->Columns().Count() == 1) {
      FillGridColumns(gvGrid, m_catalogItem, m_columnFields, nullptr, m_columnKeys);
      MakeTemplateItem();
    }
    // Taken as the baseline against which AddColumnsOf later tells a new memo field from a known
    // one.
    RememberFieldSignatures();
  }
  // The empty name marks column 0 as holding no field; the loops over m_columnFields skip it for
  // that reason.
  m_columnFields[0] = u"";
  BuildColumnMenus();
  if (m_dataStore) {
    m_dataStore->GetDataItems()->Attach(m_collectionObserver.get());
    // Rows come after the columns, because UpdateRow fills only columns that are already in
    // m_columnFields.
    AddItemRows(m_dataStore->GetDataItemsOfType(type.c_str()));
  }
  if (m_catalogItem) {
    CaptionSaveCommand();
    m_clipboardFormat = u"Lumivane " + GetCategoryUIName() + u" Format";
    m_clipboardFormatId = RegisterClipboardFormat(m_clipboardFormat);
  }
  RestoreColumnState();
  SetInputCaption();
  // Leaves opening the pane, and the new-field dialog of an empty category, to the first
  // OnUpdateCommands.
  m_firstUpdate = true;
}

// Dereferences m_catalogItem without a check, so callers must have made sure that there is a
// category.
int TCustomGridView::FieldFlag(const std::u16string& field, int flag) const {
  return groundwork::BaseStrToInt(m_catalogItem->GetPropertyFlag(field.c_str(), flag, nullptr).c_str(), 0);
}

std::u16string TCustomGridView::GetCategoryName() const {
  return m_catalogItem ? m_catalogItem->GetItemFlag(IF_TYPE) : std::u16string();
}

std::u16string TCustomGridView::GetCategoryUIName() const {
  return m_catalogItem ? m_catalogItem->GetItemFlag(IF_UINAME) : std::u16string();
}

void TCustomGridView::MakeTemplateItem() {
  m_templateItem.reset(m_catalogItem ? m_catalogItem->CreateNewItem() : nullptr);
}

void TCustomGridView::RememberFieldSignatures() {
  m_fieldSignatures.clear();
  if (!m_catalogItem) return;
  for (const std::u16string& field : m_catalogItem->GetPropertyList())
    m_fieldSignatures.insert(m_catalogItem->GetPropertyString(field.c_str()));
}

// The caption belongs to a command shared through the CEventHandler singleton, so it is set again
// on activation and after global-data changes. The name is escaped because a single "&" in a menu
// caption marks an access key.
void TCustomGridView::CaptionSaveCommand() {
  CEventHandler::Instance().SetCaption(
      cmd::kSaveToolAs, FormatStringResource(IDS_GRID_SAVE_TOOL_AS, {EscapeMenuAmpersands(GetCategoryUIName())}));
}

// Cell 0 is the only link from a row to its item. While m_refreshing is set the result is null, so
// code that asks during a column rebuild sees no selection.
CDataItem* TCustomGridView::GetSelectedDataItem() const {
  if (m_refreshing || gvGrid->SelectedCount() != 1) return nullptr;
  const int row = gvGrid->SelectedRow();
  if (row < 0 || row >= gvGrid->RowCount()) return nullptr;
  return static_cast<CDataItem*>(gvGrid->Cell(0, row).ObjectReference());
}

int TCustomGridView::FindColumn(const std::u16string& field) const {
  int found = -1;
  for (const auto& [column, name] : m_columnFields)
    if (name == field) found = column;
  return found;
}

// ---- Rows ----

std::u16string TCustomGridView::CellText(CDataItem* item, const std::u16string& field, std::u16string& hint) {
  // Cleared first, so a hint from an earlier call cannot remain; only the formula case sets one.
  hint.clear();
  const std::u16string value = item->GetProperty(field.c_str());
  switch (FieldFlag(field, PF_CONTROLTYPE)) {
    case CONTROLTYPE_LIST:
      // The stored value is an index. Text that is not a number counts as index 0.
      return m_catalogItem->ListIndexToName(field.c_str(), groundwork::BaseStrToInt(value.c_str(), 0));
    case CONTROLTYPE_FORMULA: {
      std::u16string text = value;
      std::u16string user;
      // Only float formulas are converted to the user's number form; if the conversion fails, the
      // raw value stays.
      if (FieldFlag(field, PF_DATAFORMAT) == DATAFORMAT_FLOAT && groundwork::RawToUser(value.c_str(), user))
        text = user;
      // A formula message becomes the cell's hint and adds an asterisk: text "7" with a message
      // shows as "7*", without one as "7". The asterisk is display only and not part of the item's
      // value.
      hint = item->GetProperty(field.c_str(), CDataItem::paoFormulaMessage);
      if (!hint.empty()) text += u"*";
      return text;
    }
    default: return m_catalogItem->GetDisplayValue(field.c_str(), value.c_str());
  }
}

void TCustomGridView::UpdateRow(int row, CDataItem* item) {
  if (!item || row < 0 || row >= gvGrid->RowCount() || !m_catalogItem) return;
  // Takes the change handler off until the method returns, so that filling cells is not handled as
  // a user's edit. Nested use from the row-adding methods works too: the inner guard saves and
  // puts back null.
  platform::AutoReset<TNxCellEvent> quiet(gvGrid->OnChange, nullptr);
  for (const auto& [column, field] : m_columnFields) {
    // Skips the image column and any map entry beyond the grid's present columns.
    if (field.empty() || column >= gvGrid->Columns().Count()) continue;
    std::u16string hint;
    const std::u16string text = CellText(item, field, hint);
    TCell& cell = gvGrid->Cell(column, row);
    // Cells whose text is unchanged are not written again. The hint is set regardless, since a
    // formula message can change while the text stays the same.
    if (cell.AsString() != text) cell.SetAsString(text);
    cell.SetHint(hint);
  }
}

void TCustomGridView::AddItemRow(CDataItem* item) {
  if (!item) return;
  // Without this the view would not hear of later changes to the item.
  item->Attach(m_itemObserver.get());
  platform::AutoReset<TNxCellEvent> quiet(gvGrid->OnChange, nullptr);
  gvGrid->AddRow();
  const int row = gvGrid->RowCount() - 1;
  // Must be set before the row can be found again: FindObjectRow, the selection and the refresh
  // loops all go through this reference.
  gvGrid->Cell(0, row).SetObjectReference(item);
  UpdateRow(row, item);
}

// The rows are made in one step: the grid grows once, not once per item.
void TCustomGridView::AddItemRows(const std::vector<CDataItem*>& items) {
  platform::AutoReset<TNxCellEvent> quiet(gvGrid->OnChange, nullptr);
  // The row count before growing is the index of the first new row: with 3 rows present, 2 items
  // land in rows 3 and 4.
  const int first = gvGrid->RowCount();
  gvGrid->BeginUpdate();
  gvGrid->AddRow(static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    const int row = first + static_cast<int>(i);
    items[i]->Attach(m_itemObserver.get());
    gvGrid->Cell(0, row).SetObjectReference(items[i]);
    UpdateRow(row, items[i]);
  }
  gvGrid->EndUpdate();
}

// The collection holds items of other categories too, so an added item gets a row only if its type
// equals this view's category. A removed item that has no row here is ignored.
void TCustomGridView::OnItemsChanged(int hint, CDataItem* item) {
  if (!item) return;
  if (hint == kItemAdded) {
    const char16_t* type = item->GetItemType();
    if (m_catalogItem && type && GetCategoryName() == type) AddItemRow(item);
  } else if (hint == kItemRemoved) {
    const int row = gvGrid->FindObjectRow(0, item);
    if (row >= 0) gvGrid->DeleteRow(row);
  }
}

// Hints other than 0 are ignored, as are items without a row.
void TCustomGridView::OnItemChanged(CDataItem* item, int hint) {
  if (hint != 0) return;
  const int row = gvGrid->FindObjectRow(0, item);
  if (row >= 0) UpdateRow(row, item);
  if (row >= 0) ShowPane(spOtherKindOnly);
}

// For collection notifications the data argument carries the pointer of the item concerned.
void TCustomGridView::OnSubjectNotify(CDataItems*, int hint, std::intptr_t data) {
  OnItemsChanged(hint, reinterpret_cast<CDataItem*>(data));
}

void TCustomGridView::OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t) {
  // The item is going away, so it must not be read for a row refresh.
  if (hint == kNotifyDestroying) return;
  OnItemChanged(subject, hint);
}

void TCustomGridView::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_REFRESH_LAST_ROW) return TBaseView::Dispatch(Message);
  // The row is looked up when the message arrives, not when it was posted; with no rows left
  // nothing happens.
  const int last = gvGrid->RowCount() - 1;
  if (last >= 0) UpdateRow(last, static_cast<CDataItem*>(gvGrid->Cell(0, last).ObjectReference()));
}

// ---- Column layout ----

void TCustomGridView::RestoreColumnState() {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  if (!map || !m_catalogItem) return;
  const std::u16string type = GetCategoryName();
  for (const auto& [column, field] : m_columnFields) {
    if (field.empty() || column >= gvGrid->Columns().Count()) continue;
    TNxCustomColumn* col = gvGrid->Columns()[column];
    const char16_t* visible = map->FindValue(VisibleKey(type, field).c_str());
    // A column with no stored entry is shown. A stored "1" shows it; "0" or text that is not a
    // number hides it.
    col->SetVisible(!visible || groundwork::BaseStrToInt(visible, 0) == 1);
    const char16_t* position = map->FindValue(PositionKey(type, field).c_str());
    // -1 stands for a missing or unreadable position and leaves the column where it is.
    const int place = position ? groundwork::BaseStrToInt(position, -1) : -1;
    if (place != -1) col->SetPosition(place);
  }
}

// Without a category no field column is in the map, so nothing is written under an empty type.
void TCustomGridView::SaveColumnState() {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  if (!map) return;
  for (const auto& [column, field] : m_columnFields) {
    if (field.empty() || column >= gvGrid->Columns().Count()) continue;
    const std::u16string type = GetCategoryName();
    TNxCustomColumn* col = gvGrid->Columns()[column];
    map->SetValue(VisibleKey(type, field).c_str(), col->Visible() ? u"1" : u"0");
    map->SetValue(PositionKey(type, field).c_str(), groundwork::BaseIntToStr(col->Position(), 10).c_str());
  }
}

void TCustomGridView::SetInputCaption() {
  for (int column = 1; column < gvGrid->Columns().Count(); ++column) {
    TNxCustomColumn* col = gvGrid->Columns()[column];
    // The first field column that accepts input is used. If there is none, m_inputCaptionColumn
    // keeps its value, and while that is 0 OnGlobalDataNotify tries again.
    if (!col->HasOption(coCanInput)) continue;
    const std::u16string caption = LoadLvString(IDS_GRID_ADD_ROW);
    gvGrid->SetInputCaption(caption);
    TCanvas& canvas = gvGrid->Canvas();
    canvas.Font().SetName(gvGrid->Columns()[1]->Font().Name());
    canvas.Font().SetSize(col->Font().Size());
    const int width = canvas.TextWidth(caption);
    // The column is only ever widened here, so that the caption fits; a wider one keeps its width.
    if (col->Width() < width) col->SetWidth(width);
    m_inputCaptionColumn = column;
    return;
  }
}

bool TCustomGridView::OnHasTypedEdit() { return gvGrid && HasTypedCellEdit(*gvGrid); }

void TCustomGridView::OnCommitEdits(ECommitEdits commit) {
  CommitCellEdit(gvGrid, commit, [this](int row) { return gvGrid->Cell(0, row).ObjectReference(); });
  // Every commit also writes the column layout to the property map, after the pending cell edit is
  // finished.
  SaveColumnState();
}

// ---- Menus ----

void TCustomGridView::AddHeaderMenuItem(const char16_t* name, unsigned int caption, int image, int tag,
                                        void (TCustomGridView::*handler)()) {
  auto* item = new TMenuItem(this);
  item->SetName(name);
  item->SetCaption(LoadLvString(caption));
  item->SetImageIndex(image);
  item->SetTag(tag);
  item->OnClick = [this, handler](TObject*) { (this->*handler)(); };
  pmHeaderMenu->Items()->Add(item);
}

void TCustomGridView::BuildColumnMenus() {
  // Both menus are emptied first; the loops end because deleting an item also takes it out of its
  // menu. Each new item captures its column index, so the menus must be rebuilt whenever columns
  // are added or removed.
  TMenuItem* header = pmHeaderMenu->Items();
  while (header->Count() > 0) delete header->Items(0);
  while (miShowColumns->Count() > 0) delete miShowColumns->Items(0);
  const int count = gvGrid->Columns().Count();
  for (int column = 1; column < count; ++column) {
    const std::u16string caption = EscapeMenuAmpersands(gvGrid->Columns()[column]->Header().Caption());
    for (TMenuItem* menu : {header, miShowColumns}) {
      auto* item = new TMenuItem(this);
      item->SetCaption(caption);
      item->SetTag(column);
      item->OnClick = [this, column](TObject*) { OnToggleColumn(column); };
      menu->Add(item);
    }
  }
  auto* separator = new TMenuItem(this);
  separator->SetCaption(u"-");
  // The tag lies beyond every column index: with 4 columns it is 14. OnUpdateCommands therefore
  // never takes these items for a column and leaves them unchecked.
  separator->SetTag(count + kMenuTagPastColumns);
  header->Add(separator);
  AddHeaderMenuItem(u"miAddColumn", IDS_GRID_ADD_COLUMN, kAddColumnImage, count + kMenuTagPastColumns,
                    &TCustomGridView::OnNewField);
  AddHeaderMenuItem(u"miEditColumn", IDS_GRID_EDIT_COLUMN, -1, kFieldColumnTag, &TCustomGridView::OnEditField);
  AddHeaderMenuItem(u"miDeleteColumn", IDS_GRID_DELETE_COLUMN, kDeleteColumnImage, kFieldColumnTag,
                    &TCustomGridView::OnDeleteField);
}

void TCustomGridView::OnToggleColumn(int column) {
  // Column 0 cannot be hidden, and an index past the last column is ignored.
  if (column <= 0 || column >= gvGrid->Columns().Count()) return;
  TNxCustomColumn* col = gvGrid->Columns()[column];
  col->SetVisible(!col->Visible());
  if (gvGrid->Editing()) gvGrid->EndEditing();
}

bool TCustomGridView::ShowHeaderMenu(TPoint clientPoint) {
  if (clientPoint.Y < 0 || clientPoint.Y >= gvGrid->HeaderSize()) return false;
  const TNxHitInfo hit = gvGrid->HitTest(clientPoint.X, clientPoint.Y);
  const int column = hit.area == TNxHitInfo::Area::None ? -1 : hit.col;
  // The test for a positive column comes first, so the image column and a miss (-1) never reach
  // the map lookup. The edit and delete items are then hidden, while adding a column stays
  // possible.
  const bool field = column > 0 && !m_columnFields[column].empty();
  TMenuItem* items = pmHeaderMenu->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Tag() == kFieldColumnTag) items->Items(i)->SetVisible(field);
  // Stored before the menu opens, so that it already matches the click when a menu command runs.
  m_headerColumn = column;
  const TPoint screen = gvGrid->ClientToScreen(clientPoint);
  pmHeaderMenu->Popup(screen.X, screen.Y);
  return true;
}

void TCustomGridView::OnUpdateCommands() {
  UpdateEditCommands();
  const int count = gvGrid->Columns().Count();
  TMenuItem* header = pmHeaderMenu->Items();
  for (int i = 0; i < header->Count(); ++i) {
    TMenuItem* item = header->Items(i);
    const auto tag = static_cast<int>(item->Tag());
    const bool checked = tag > 0 && tag < count && gvGrid->Columns()[tag]->Visible();
    item->SetChecked(checked);
    // Both menus list the columns first and in the same order, so index i means the same column in
    // each; the header's extra items lie past the end of the columns menu.
    if (i < miShowColumns->Count()) miShowColumns->Items(i)->SetChecked(checked);
  }
  if (!m_firstUpdate) return;
  // Cleared before the pane and the dialog are opened, so a nested update cannot run this part
  // again.
  m_firstUpdate = false;
  ShowPane(spOpenDock);
  // A category that has only the image column has no fields yet, so the user is taken straight to
  // defining one.
  if (m_catalogItem && count == 1) OnNewField();
}

// ---- Base slots ----

void TCustomGridView::OnInitialize() {
  // Made once and kept for later calls. Without a factory there is no view model, and the pane
  // gets no help model.
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateMultiValueDataViewModel(&SaveAs()));
  if (m_viewModel) m_pane->SetHelpViewModel(m_viewModel->GetMainTaskPaneViewModel());
}

void TCustomGridView::OnUninitialize() {
  m_collectionObserver.reset();
  m_itemObserver.reset();
}

void TCustomGridView::OnActivate() {
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->AddPane(m_pane.get(), /*show=*/true);
    panes->ShowPane(m_pane.get(), spOtherKindOnly);
  }
  if (gvGrid->CanFocus()) gvGrid->SetFocus();
  gvGrid->Invalidate();
  if (m_catalogItem) CaptionSaveCommand();
}

// Undoes the AddPane of OnActivate, so the pane is registered only while the view is active.
void TCustomGridView::OnDeactivate() {
  if (ITaskPaneService* panes = TaskPanes()) panes->RemovePane(m_pane.get());
}

TComponent* TCustomGridView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TCustomGridView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TCustomGridView; }

bool TCustomGridView::IsViewOf(CDocument* document, const GUID& viewType, const char16_t* name) {
  // Views of different categories share one view type, so the category name must match before the
  // base class compares the rest.
  if (!name || GetCategoryName() != name) return false;
  return TBaseView::IsViewOf(document, viewType, name);
}

// ---- Field changes ----

void TCustomGridView::OnGlobalDataNotify(int hint, const char16_t*) {
  // An open cell editor is closed before columns can be deleted or moved under it.
  if (gvGrid->Editing()) gvGrid->EndEditing();
  // Only hint 0 reconciles the columns; the rows, the signatures and the pane are refreshed for
  // every hint.
  if (hint == 0) ApplyFieldChanges();
  if (m_inputCaptionColumn <= 0) SetInputCaption();
  for (int row = 0; row < gvGrid->RowCount(); ++row)
    UpdateRow(row, static_cast<CDataItem*>(gvGrid->Cell(0, row).ObjectReference()));
  // Must follow ApplyFieldChanges, which still needs the previous signatures to recognise new memo
  // fields.
  RememberFieldSignatures();
  m_pane->RefreshHeader();
  m_pane->RefreshFieldValues();
  if (gvGrid->Columns().Count() == 1) m_inputCaptionColumn = 0;
  if (IsActive() && m_catalogItem) CaptionSaveCommand();
}

void TCustomGridView::ApplyFieldChanges() {
  // Makes GetSelectedDataItem return null until this method ends, so a pane reload meanwhile finds
  // no item.
  platform::AutoReset<bool> refreshing(m_refreshing, true);
  if (PaneShown()) ShowPane(spReload);
  std::vector<std::u16string> oldKeys;
  for (const auto& [column, key] : m_columnKeys)
    if (!key.empty()) oldKeys.push_back(key);
  std::vector<std::u16string> newKeys;
  if (m_catalogItem) {
    SetCaption(GetCategoryUIName());
    for (const std::u16string& field : m_catalogItem->GetPropertyList())
      newKeys.push_back(m_catalogItem->GetPropertyString(field.c_str()));
  }
  // Keys in both lists stand for fields that did not change.
  for (auto it = oldKeys.begin(); it != oldKeys.end();) {
    auto same = std::find(newKeys.begin(), newKeys.end(), *it);
    if (same == newKeys.end()) {
      ++it;
      continue;
    }
    newKeys.erase(same);
    it = oldKeys.erase(it);
  }
  // Removal goes first: a changed field has the same name in both lists, and FindColumn must still
  // find its old column.
  RemoveColumnsOf(oldKeys);
  AddColumnsOf(newKeys);
  BuildColumnMenus();
  MakeTemplateItem();
}

void TCustomGridView::RemoveColumnsOf(std::vector<std::u16string>& oldKeys) {
  for (auto it = oldKeys.rbegin(); it != oldKeys.rend(); ++it) {
    const int column = FindColumn(FieldOfKey(*it));
    // Resetting to 0 makes OnGlobalDataNotify choose a column for the input caption again.
    if (column == m_inputCaptionColumn) m_inputCaptionColumn = 0;
    if (gvGrid->Editing()) gvGrid->EndEditing();
    // Covers a field without a column (-1) and protects the image column.
    if (column <= 0) continue;
    gvGrid->Columns().Delete(column);
    // Rebuilds both maps to match the grid, where later columns move down by one: after deleting
    // column 2, the entry of column 3 becomes that of column 2.
    GridColumnMap fields, keys;
    for (const auto& [index, name] : m_columnFields)
      if (index != column) fields[index > column ? index - 1 : index] = name;
    for (const auto& [index, key] : m_columnKeys)
      if (index != column) keys[index > column ? index - 1 : index] = key;
    m_columnFields = std::move(fields);
    m_columnKeys = std::move(keys);
  }
}

void TCustomGridView::AddColumnsOf(const std::vector<std::u16string>& newKeys) {
  if (!m_catalogItem) return;
  for (const std::u16string& key : newKeys) {
    const std::u16string field = FieldOfKey(key);
    FillGridColumn(gvGrid, m_catalogItem, m_columnFields, field.c_str(), m_columnKeys);
    // A new memo field is edited in the pane: bring it forward.
    const bool newMemo = FieldFlag(field, PF_CONTROLTYPE) == CONTROLTYPE_MEMO && !m_fieldSignatures.contains(key);
    if (newMemo && IsActive() && !PaneShown()) ShowPane(spOpenDock);
  }
}

// ---- The pane ----

void TCustomGridView::ShowPane(int flags) {
  // Does nothing when there is no task pane service.
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_pane.get(), flags);
}

bool TCustomGridView::PaneShown() const {
  ITaskPaneService* panes = TaskPanes();
  return panes && panes->GetActivePane() == m_pane.get();
}

// The page posts its edits to the item that is still selected.
void TCustomGridView::OnBeforeSelect(int row, bool&) {
  // Runs before the selection moves; choosing the row that is already selected posts nothing.
  if (row != gvGrid->SelectedRow()) m_pane->SaveState(nullptr);
}
