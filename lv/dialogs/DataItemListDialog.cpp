/*
 * Lists the data items of one category in a grid and lets the user tick some of them. The
 * constructor builds the controls with only the tick column; Initialize then adds the field
 * columns and rows, restores the column settings and applies the caller's items. A grid column and
 * its entry in m_columnFields share one index, which the filling, the settings keys and the header
 * menu rely on. The tick cell of a row also carries the pointer to its data item, from which
 * GetSelectedItems builds its answer. The destructor writes the settings back.
 */
#include "lv/dialogs/DataItemListDialog.h"

#include <algorithm>
#include <cmath>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/StringUtil.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr char16_t kSettingsKey[] = u"General\\Windows\\DataSelection";
// Posted to the dialog when the grid gets the focus: scroll to the selected row.
constexpr UINT WM_SCROLL_TO_SELECTED = 4125;
constexpr int kActivityWidth = 200;

// A service that exists but is not available counts as missing, so callers need to test for null
// only.
IRegistryService* Settings() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  return settings && settings->IsAvailable() ? settings : nullptr;
}

}  // namespace

TDataItemListDialog::TDataItemListDialog(TComponent* AOwner) : TForm(AOwner) {
  BuildForm();
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
}

// The two answers are opposites: when help is allowed, callHelp becomes true and the result is
// false, and the other way round.
bool TDataItemListDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}

// The settings are stored in the destructor body because the grid is still there at that point;
// the base class takes the form down afterwards.
TDataItemListDialog::~TDataItemListDialog() { StoreSettings(); }

void TDataItemListDialog::BuildForm() {
  SetName(u"DataItemListDialog");
  SetCaption(u"Data Selection");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kMinWidth);
  SetClientHeight(kMinHeight);
  lblDataItemList = MakeLabel(this, this, u"lblDataItemList", u"List", 12, 10);
  gvDataItems = MakeControl<TNextGrid>(this, this, u"gvDataItems", 12, 28, 316, 240);
  gvDataItems->SetAnchors(akLeft | akTop | akRight | akBottom);
  gvDataItems->SetOptions(gvDataItems->Options() | goMultiSelect | goSelectFullRow);
  gvDataItems->SetGridLinesColor(clSilver);
  gcCheckBoxColumn = new TNxCheckBoxColumn(gvDataItems);
  gcCheckBoxColumn->SetName(u"gcCheckBoxColumn");
  gcCheckBoxColumn->SetWidth(24);
  gvDataItems->Columns().AddColumn(gcCheckBoxColumn);
  // The tick box column gets an empty field key, so that m_columnFields[n] belongs to grid column
  // n from the start. AddFieldColumns keeps the two in step by adding to both.
  m_columnFields.emplace_back();
  gvDataItems->OnCompare = [](TObject*, TCell& a, TCell& b, int& result) {
    result = groundwork::CompareStringA(a.AsString().c_str(), b.AsString().c_str());
  };
  gvDataItems->OnContextPopup = [this](TObject*, TPoint at, bool& handled) { handled = OnGridContextPopup(at); };
  // The scroll is posted, not done here, so it runs after the grid has finished handling the focus
  // change. Dispatch picks the message up.
  gvDataItems->OnEnter = [this](TObject*) { PostMessage(Handle(), WM_SCROLL_TO_SELECTED, 0, 0); };
  pmHeaderMenu = new TPopupMenu(this);
  pmHeaderMenu->SetName(u"pmHeaderMenu");
  btnSelectAll = MakeButton(this, this, u"btnSelectAll", u"&Check All", 340, 28, mrNone);
  btnSelectAll->OnClick = [this](TObject* s) { OnSelectAllClick(s); };
  btnDeselectAll = MakeButton(this, this, u"btnDeselectAll", u"&Uncheck All", 340, 60, mrNone);
  btnDeselectAll->OnClick = [this](TObject* s) { OnDeselectAll(s); };
  btnToggle = MakeButton(this, this, u"btnToggle", u"&Toggle", 340, 92, mrNone);
  btnToggle->OnClick = [this](TObject* s) { OnToggleClick(s); };
  for (TControl* button : {btnSelectAll, btnDeselectAll, btnToggle}) button->SetAnchors(akTop | akRight);
  pnlNoRowsError = MakePanel(this, this, u"pnlNoRowsError", 12, 272, 316, 18);
  pnlNoRowsError->SetAnchors(akLeft | akRight | akBottom);
  imgNoRows = MakeControl<TImage>(this, pnlNoRowsError, u"imgNoRows", 0, 1, 16, 16);
  imgNoRows->Picture().SetGraphic(SystemIcon(kIconInformation));
  lblNoRowsMessage = MakeLabel(this, pnlNoRowsError, u"lblNoRowsMessage", u"", 20, 2);
  // Hidden until ShowNoRowsWhenEmpty finds the grid without rows.
  pnlNoRowsError->SetVisible(false);
  btnHelp = MakeButton(this, this, u"btnHelp", u"&Help", 12, 290, mrNone);
  // The click asks the same rule as CancelHelp, so the button opens nothing where help is not
  // allowed.
  btnHelp->OnClick = [this](TObject*) {
    if (IsHelpRequestAllowed()) Application->HelpContext(HelpContext());
  };
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 260, 290, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 340, 290, mrCancel, EButtonRole::Cancel);
  btnHelp->SetAnchors(akLeft | akBottom);
  for (TControl* button : {btnOk, btnCancel}) button->SetAnchors(akRight | akBottom);
  pbGripper = MakeControl<TPaintBox>(this, this, u"pbGripper", kMinWidth - 14, kMinHeight - 14, 14, 14);
  pbGripper->SetAnchors(akRight | akBottom);
  pbGripper->OnPaint = [this](TObject*) { DrawSizeGrip(pbGripper->Canvas(), 0, 0, 14, 14); };
}

// Call it once per dialog: FillGrid appends columns and rows without clearing earlier ones. The
// store and category must be set before FillGrid, which reads both, and the rows must exist before
// ApplyItems can match them against the given items.
void TDataItemListDialog::Initialize(CDataStore* dataStore, const std::u16string& category, int mode,
                                     std::vector<CDataItem*> items) {
  m_dataStore = dataStore;
  m_category = category;
  CResizeDialog(this).Resize(kMinWidth, kMinHeight);
  FillGrid();
  ApplyItems(mode, items);
  // Without a store, a category or a catalog item the label keeps the plain "List" it was built
  // with.
  CCatalogItem* catalog =
      m_dataStore && !m_category.empty() ? m_dataStore->GetCatalogItemByType(m_category.c_str()) : nullptr;
  // The name is the user's: its ampersands are doubled so that they show.
  if (catalog) lblDataItemList->SetCaption(EscapeMenuAmpersands(catalog->GetItemFlag(IF_UINAME)) + u" List");
}

// Joins the base key, the category and the field key: category "task" and field "name" give
// "General\Windows\DataSelection\task\name". The column must be a valid index into m_columnFields.
// The key uses the field rather than the column number, so settings stay with their field when the
// property list changes order.
std::u16string TDataItemListDialog::ColumnKey(int column) const {
  return std::u16string(kSettingsKey) + u"\\" + m_category + u"\\" + m_columnFields[column];
}

// All checks come before BeginUpdate, so each BeginUpdate here is matched by the EndUpdate at the
// end. An early return leaves the grid with the tick column alone.
void TDataItemListDialog::FillGrid() {
  IRegistryService* settings = Settings();
  if (!m_dataStore || m_category.empty() || !settings) return;
  CCatalogItem* catalog = m_dataStore->GetCatalogItemByType(m_category.c_str());
  if (!catalog) return;
  settings->BeginUpdate();
  AddFieldColumns();
  const CDataTypeFilter ofCategory(m_category.c_str());
  CDataItems* items = m_dataStore->GetDataItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    CDataItem* item = items->GetAt(i);
    if (!ofCategory.IsValid(item)) continue;
    // The row count before AddRow is the index of the row that it appends.
    const int row = gvDataItems->RowCount();
    gvDataItems->AddRow();
    // This reference is the only link from a row back to its data item; RowItem reads it from the
    // same cell.
    gvDataItems->Cell(0, row).SetObjectReference(item);
    // Starts at 1 because column 0 is the tick box, which has no field to read.
    for (int column = 1; column < static_cast<int>(m_columnFields.size()); ++column) {
      const char16_t* field = m_columnFields[column].c_str();
      gvDataItems->SetCells(column, row, catalog->GetDisplayValue(field, item->GetProperty(field).c_str()));
    }
  }
  ShowNoRowsWhenEmpty();
  RestoreColumns();
  settings->EndUpdate();
}

// A text column per field in property order; rich-text fields get none.
void TDataItemListDialog::AddFieldColumns() {
  // Needs a catalog item for the category; FillGrid has checked that before it calls. The header
  // menu is emptied first, since RestoreColumns adds one entry per field column.
  CCatalogItem* catalog = m_dataStore->GetCatalogItemByType(m_category.c_str());
  while (pmHeaderMenu->Items()->Count() > 0) delete pmHeaderMenu->Items()->Items(0);
  const std::vector<std::u16string> fields = catalog->GetPropertyList();
  for (size_t position = 0; position < fields.size(); ++position) {
    const std::u16string& field = fields[position];
    if (catalog->GetPropertyFlag(field.c_str(), PF_CONTROLTYPE, nullptr) == u"4") continue;
    auto* column = new TNxTextColumn(gvDataItems);
    // The name uses the place in the property list, which also counts skipped fields. If the
    // second of three fields is skipped, the columns are named Column0 and Column2 but stand at
    // grid indexes 1 and 2.
    column->SetName(u"Column" + platform::FromUtf8(std::to_string(position)));
    column->Header().SetCaption(catalog->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr));
    // Clears the editing bit and keeps the other options, so that the user cannot type into the
    // shown values.
    column->SetOptions(column->Options() & ~TNxColumnOptions(coEditing));
    // Custom sorting sends the comparison to the grid's OnCompare handler.
    column->SetSortType(stCustom);
    gvDataItems->Columns().AddColumn(column);
    m_columnFields.push_back(field);
  }
}

// Runs after AddFieldColumns, as it needs the columns and their field keys. Each stored value
// falls back to what the column has at that moment, and a column without a stored visibility is
// shown.
void TDataItemListDialog::RestoreColumns() {
  IRegistryService* settings = Settings();
  const int count = gvDataItems->Columns().Count();
  for (int index = 1; index < count; ++index) {
    TNxCustomColumn* column = gvDataItems->Columns()[index];
    const std::u16string key = ColumnKey(index);
    // Set before the stored width is read, so that it serves as the default for this field and a
    // stored width still wins.
    if (m_columnFields[index] == u"activity") column->SetWidth(kActivityWidth);
    column->SetWidth(ReadSettingInt(settings, key.c_str(), u"Width", column->Width()));
    const int position = ReadSettingInt(settings, key.c_str(), u"Position", column->Position());
    // Keeps a stored position within the present columns, which may be fewer than when it was
    // saved. With 4 columns, 9 becomes 3 and -2 becomes 0.
    column->SetPosition(std::clamp(position, 0, count - 1));
    column->SetVisible(settings->GetBool(key.c_str(), u"Visible", true));
    auto* item = new TMenuItem(this);
    item->SetCaption(EscapeMenuAmpersands(column->Header().Caption()));
    // The tag holds the grid index, by which OnToggleColumn finds this entry again.
    item->SetTag(index);
    item->SetChecked(column->Visible());
    item->OnClick = [this, index](TObject*) { OnToggleColumn(index); };
    pmHeaderMenu->Items()->Add(item);
  }
}

// Writes the dialog's size in any case, and the columns from index 1 on. When FillGrid returned
// early there is only the tick column, so the loop does nothing and no key with an empty category
// is written.
void TDataItemListDialog::StoreSettings() {
  IRegistryService* settings = Settings();
  if (!settings) return;
  settings->BeginUpdate();
  settings->SetNumeric(kSettingsKey, u"Width", Width());
  settings->SetNumeric(kSettingsKey, u"Height", Height());
  for (int index = 1; index < gvDataItems->Columns().Count(); ++index) {
    TNxCustomColumn* column = gvDataItems->Columns()[index];
    const std::u16string key = ColumnKey(index);
    settings->SetNumeric(key.c_str(), u"Width", column->Width());
    settings->SetNumeric(key.c_str(), u"Position", column->Position());
    settings->SetBool(key.c_str(), u"Visible", column->Visible());
  }
  settings->EndUpdate();
}

// Matches rows to the given items by pointer, so the items must come from the same store. A row
// that is already ticked is neither changed nor left out, and with imNone no row changes.
void TDataItemListDialog::ApplyItems(int mode, const std::vector<CDataItem*>& items) {
  for (int row = 0; row < gvDataItems->RowCount();) {
    CDataItem* item = RowItem(row);
    const bool given = item && !Checked(row) && std::find(items.begin(), items.end(), item) != items.end();
    if (given && mode == imCheck) SetChecked(row, true);
    if (given && mode == imLeaveOut) {
      // The following row moves up into this index, so the loop goes on without advancing. With
      // rows A, B, C and B left out, C arrives at index 1 and is tested next; advancing here would
      // skip it.
      gvDataItems->DeleteRow(row);
      continue;
    }
    ++row;
  }
  // Checked again after FillGrid, because leaving items out may have removed the last row.
  ShowNoRowsWhenEmpty();
}

// Works one way: it disables the list and shows the message, and nothing here turns them back on.
// That is enough because after FillGrid rows are only removed.
void TDataItemListDialog::ShowNoRowsWhenEmpty() {
  if (gvDataItems->RowCount() > 0) return;
  for (TControl* control : {static_cast<TControl*>(gvDataItems), static_cast<TControl*>(btnSelectAll),
                            static_cast<TControl*>(btnDeselectAll), static_cast<TControl*>(btnToggle)})
    EnableControlTree(control, false, true);
  lblNoRowsMessage->SetCaption(u"There are currently no rows to select.");
  pnlNoRowsError->SetVisible(true);
}

// The cast relies on FillGrid storing nothing but CDataItem pointers in this cell. Callers test
// the result for null.
CDataItem* TDataItemListDialog::RowItem(int row) const {
  return static_cast<CDataItem*>(gvDataItems->Cell(0, row).ObjectReference());
}

int TDataItemListDialog::RowCount() const { return gvDataItems->RowCount(); }

// Finds the column through m_columnFields; the empty key at index 0 cannot match "name". The count
// check covers a grid with the tick column alone, where the fallback column 1 does not exist and
// the text is empty.
std::u16string TDataItemListDialog::RowText(int row) const {
  const auto name = std::find(m_columnFields.begin(), m_columnFields.end(), u"name");
  const int column = name != m_columnFields.end() ? static_cast<int>(name - m_columnFields.begin()) : 1;
  return column < gvDataItems->Columns().Count() ? gvDataItems->Cells(column, row) : std::u16string();
}

bool TDataItemListDialog::Checked(int row) const { return gvDataItems->Cell(0, row).AsBoolean(); }

void TDataItemListDialog::SetChecked(int row, bool checked) { gvDataItems->Cell(0, row).SetAsBoolean(checked); }

// Hands out the store's own item pointers, not copies, so they are valid only as long as the items
// are. What the vector already holds stays in it.
void TDataItemListDialog::GetSelectedItems(std::vector<CDataItem*>& items) const {
  for (int row = 0; row < gvDataItems->RowCount(); ++row)
    if (Checked(row) && RowItem(row)) items.push_back(RowItem(row));
}

void TDataItemListDialog::OnSelectAllClick(TObject*) {
  for (int row = 0; row < gvDataItems->RowCount(); ++row) SetChecked(row, true);
  gvDataItems->Invalidate();
}

void TDataItemListDialog::OnDeselectAll(TObject*) {
  for (int row = 0; row < gvDataItems->RowCount(); ++row) SetChecked(row, false);
  gvDataItems->Invalidate();
}

void TDataItemListDialog::OnToggleClick(TObject*) {
  for (int row = 0; row < gvDataItems->RowCount(); ++row)
    if (gvDataItems->Selected(row)) SetChecked(row, !Checked(row));
  gvDataItems->Invalidate();
}

void TDataItemListDialog::OnToggleColumn(int column) {
  // Column 0 is refused so that the tick boxes cannot be hidden.
  if (column <= 0 || column >= gvDataItems->Columns().Count()) return;
  TNxCustomColumn* shown = gvDataItems->Columns()[column];
  shown->SetVisible(!shown->Visible());
  TMenuItem* items = pmHeaderMenu->Items();
  // Looks the entry up by its tag, so the result does not depend on the order of the menu.
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Tag() == column) items->Items(i)->SetChecked(shown->Visible());
}

bool TDataItemListDialog::OnGridContextPopup(TPoint at) {
  // Only the header band opens the menu. With a header size of 20, Y from 0 to 19 counts and 20 is
  // already the first row's area; false leaves the click to the grid's usual handling.
  if (at.Y < 0 || at.Y >= gvDataItems->HeaderSize()) return false;
  // The grid reports the point in its own coordinates, while the menu opens at a screen position.
  const TPoint screen = gvDataItems->ClientToScreen(at);
  pmHeaderMenu->Popup(screen.X, screen.Y);
  return true;
}

void TDataItemListDialog::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_SCROLL_TO_SELECTED) return TForm::Dispatch(Message);
  // A negative row means that nothing is selected, and the grid then stays where it is.
  if (gvDataItems->SelectedRow() >= 0) gvDataItems->ScrollToRow(gvDataItems->SelectedRow());
}
