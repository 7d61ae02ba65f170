// The custom grid view's editing: cell and input-row values with their checks, rows
// deleted, copied and pasted, fields added, edited and deleted, and the undo history of
// all of these.

#include <memory>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridPane.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/GridCellEditor.h"
#include "lv/viewbase/GridClipboard.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "webtext/io/HtmlConvert.h"
#include "webtext/io/HtmlRendering.h"

using namespace vcl;

namespace {

// Ties the grid's edit events and commands to the category's items and records changes for undo.
// Column 0 of a row holds the pointer to its item, and m_columnFields gives the field behind a
// column. A typed value first passes OnEditAccept, which checks it and records the item as it was,
// and then OnGridChange, which stores the cell's text in the item. For the input row,
// OnInputAccept checks the values, OnGridChange turns m_templateItem into the new row's item, and
// OnInputAdded records it. Delete and paste share RowHooks and put their entries in one undo
// group.
constexpr LCID kUserLocale = 1024;
constexpr char16_t kFailedNumber[] = u"ABC";  // stands for a number that did not convert
constexpr char16_t kFailedDate[] = u"A";      // makes the category record its date message

CDataItem* RowItem(TNextGrid* grid, int row) {
  // Any row number may be passed: one outside the grid, such as RowCount() - 1 = -1 in an empty
  // grid, gives null. A row that the input line has just added also gives null until OnGridChange
  // binds an item to it.
  return row >= 0 && row < grid->RowCount() ? static_cast<CDataItem*>(grid->Cell(0, row).ObjectReference()) : nullptr;
}

// A number typed in the user's form in its raw form; "ABC" when it does not convert.
std::u16string RawNumber(const std::u16string& typed, bool& converted) {
  std::u16string raw;
  converted = groundwork::UserToRaw(typed.c_str(), raw);
  return converted ? raw : kFailedNumber;
}

}  // namespace

CCustomCatalogItem* TCustomGridView::Category() const { return dynamic_cast<CCustomCatalogItem*>(m_catalogItem); }

void TCustomGridView::RegisterCommands() {
  using V = TCustomGridView;
  // The table pairs a command id with its handler. A new edit command needs a row here and, if it
  // depends on the selection, a line in UpdateEditCommands.
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndoClick},     {cmd::kRedo, &V::OnEditRedoClick},
      {cmd::kDelete, &V::OnEditDeleteClick}, {cmd::kSelectAll, &V::OnEditSelectAllClick},
      {cmd::kCopy, &V::OnEditCopyClick},     {cmd::kCut, &V::OnEditCutClick},
      {cmd::kPaste, &V::OnEditPasteClick},   {cmd::kSaveToolAs, &V::OnFileExport},
  };
  RegisterCommandRows(*this, kRows);
}

void TCustomGridView::BindGridEvents() {
  // The handlers capture the view and drop the sender. `value` and `accept` go on by reference,
  // because the grid reads the answer from them.
  gvGrid->OnEditAccept = [this](TObject*, int column, int row, std::u16string& value, bool& accept) {
    OnEditAccept(column, row, value, accept);
  };
  gvGrid->OnChange = [this](TObject*, int column, int row) { OnGridChange(column, row); };
  gvGrid->OnInputAccept = [this](TObject*, bool& accept) { OnInputAccept(accept); };
  gvGrid->OnInputAdded = [this](TObject*) { OnInputAdded(); };
  gvGrid->OnCellEditorKeyPress = [this](TObject*, char16_t& key) { OnGridCellEditorKeyPress(key); };
  gvGrid->OnBeforeSelect = [this](TObject*, int, int row, bool& accept) { OnBeforeSelect(row, accept); };
  gvGrid->OnSelectCell = [this](TObject*, int, int) { Pane()->RefreshFieldValues(); };
  gvGrid->OnInputSelectCell = [this](TObject*, int) { Pane()->RefreshFieldValues(); };
  // The flag is left unnamed and untouched, so this handler never decides whether the input row
  // may be edited; it only brings the pane up to date.
  gvGrid->OnBeforeInputEdit = [this](TObject*, int, bool&) { Pane()->RefreshFieldValues(); };
}

// Number fields take only what a number may hold (Ctrl+V is the editor's own paste).
void TCustomGridView::OnGridCellEditorKeyPress(char16_t& key) {
  FilterNumericCellKey(*gvGrid, m_catalogItem, m_columnFields[gvGrid->EditingColumn()], key);
}

// The same commands serve two targets. With a cell editor open they act on its text, otherwise on
// the selected rows.
void TCustomGridView::UpdateEditCommands() {
  CEventHandler& router = CEventHandler::Instance();
  const bool editing = gvGrid->Editing();
  auto* editor = dynamic_cast<TCustomEdit*>(gvGrid->InplaceEditor());
  const bool hasSelection = editing ? editor && editor->SelLength() > 0 : gvGrid->SelectedCount() > 0;
  // In an editor plain text is enough. For rows the view's own format must be registered (a
  // nonzero id) and be on the clipboard, so text copied from elsewhere does not enable pasting
  // rows.
  const bool canPaste =
      editing ? Clipboard().HasFormat(CF_TEXT) : m_clipboardFormatId && Clipboard().HasFormat(m_clipboardFormatId);
  router.EnableCommand(cmd::kPaste, canPaste);
  router.EnableCommand(cmd::kCut, hasSelection);
  router.EnableCommand(cmd::kDelete, hasSelection);
  router.EnableCommand(cmd::kCopy, hasSelection);
  router.EnableCommand(cmd::kSelectAll, editing || gvGrid->RowCount() > 0);
  FollowUndoManager(*m_undo);
}

// ---- Values ----

// Checks a typed value of the field against the category: `text` becomes what the cell
// shows, `value` what is checked and stored. False with the category's message kept.
bool TCustomGridView::CheckValue(CDataItem* item, const std::u16string& field, int, std::u16string& text,
                                 std::u16string& value) {
  // The control type is looked at before the data format: dates and lists return here, and their
  // stored form is worked out later in StoredText.
  const int control = FieldFlag(field, PF_CONTROLTYPE);
  if (control == CONTROLTYPE_DATE) {
    std::u16string converted;
    // A date that does not convert leaves `text` as the caller set it, and the answer is still
    // true. OnInputAccept therefore checks dates itself and does not come here for them.
    if (groundwork::ConvertDateFormat(value.c_str(), converted, u"ddddd", kUserLocale)) text = converted;
    return true;
  }
  // A list cell keeps the entry's name; the commit stores its index.
  if (control == CONTROLTYPE_LIST) return true;
  const int format = FieldFlag(field, PF_DATAFORMAT);
  // An empty value passes without a check, so a number cell can be cleared.
  if (value.empty() || (format != DATAFORMAT_INT && format != DATAFORMAT_FLOAT)) return true;
  bool converted = false;
  const std::u16string raw = RawNumber(value, converted);
  // An integer is shown in its raw form, while a float keeps the typed form. With a decimal comma,
  // "1,5" leaves `text` as "1,5" and turns `value` into "1.5".
  if (format == DATAFORMAT_INT)
    text = raw;
  else
    text = value, value = raw;
  const bool valid = m_catalogItem->Validate(item, field.c_str(), raw.c_str(), CCatalogItem::voListIndex);
  return converted && valid;
}

// Decides whether a cell's typed value may stand. A column without a field leaves `accept` and the
// value as the grid set them.
void TCustomGridView::OnEditAccept(int column, int row, std::u16string& value, bool& accept) {
  CDataItem* item = RowItem(gvGrid, row);
  const std::u16string field = m_columnFields[column];
  if (!m_catalogItem || field.empty()) return;
  std::u16string text = groundwork::Trim(m_catalogItem->GetDisplayValue(field.c_str(), value.c_str()).c_str());
  // A row without an item yet is checked against the template item, so Validate has an item to
  // work with.
  accept = CheckValue(item ? item : m_templateItem.get(), field, column, text, value);
  if (!accept) {
    const TPoint at = GetGridCellScreenPos(gvGrid, column, row);
    ShowBalloonHintAt(m_catalogItem->GetValidateError(), bkError, at.X, at.Y);
    return;
  }
  // The entry must be made here, before OnGridChange writes the property; afterwards the old value
  // would be gone.
  if (item) PushItemChange(item);
  // The cell gets the display form back. For a float, CheckValue has put the raw "1.5" in `value`,
  // and this returns it to the typed "1,5"; OnGridChange converts it again for storage.
  if (text != value) value = text;
}

// The cell's text in the field's stored form.
std::u16string TCustomGridView::StoredText(const std::u16string& field, int, const std::u16string& text) {
  std::u16string stored = text;
  switch (FieldFlag(field, PF_CONTROLTYPE)) {
    case CONTROLTYPE_DATE: {
      double date = 0;
      groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale);
      // A date that comes out as 0 is stored as an empty string, so an emptied date cell clears
      // the property. Other dates are stored as the raw number, free of the user's format.
      stored = date == 0 ? std::u16string() : FormatDouble(date, /*userFormat=*/false);
      break;
    }
    case CONTROLTYPE_LIST:
      // The cell holds the entry's name, but the item keeps its index in decimal digits.
      stored = groundwork::BaseIntToStr(m_catalogItem->ListNameToIndex(field.c_str(), text.c_str()), 10);
      break;
    default: break;
  }
  const int format = FieldFlag(field, PF_DATAFORMAT);
  // This runs on the outcome of the switch, so a list index or a date number also passes through
  // it when the field has a number format. Text that does not convert is kept as it is.
  if (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT) {
    std::u16string raw;
    if (groundwork::UserToRaw(stored.c_str(), raw)) stored = raw;
  }
  return stored;
}

// Writes a changed cell to its item, and on the first change of a row that came from the input
// line also gives that row its item.
void TCustomGridView::OnGridChange(int column, int row) {
  if (!m_catalogItem || row < 0 || row >= gvGrid->RowCount()) return;
  CDataItem* item = RowItem(gvGrid, row);
  CDataItems* items = m_dataStore ? m_dataStore->GetDataItems() : nullptr;
  if (!item && m_templateItem) {
    // The row the grid added from the input line.
    if (items) items->Detach(m_collectionObserver.get());
    // The template itself becomes the row's item and its ownership passes to the collection. The
    // collection observer is detached meanwhile, because the grid already has this row and adding
    // an item otherwise adds one. MakeTemplateItem then supplies a fresh template for the next
    // input row.
    item = m_templateItem.release();
    m_catalogItem->AddItemToCollection(item);
    gvGrid->Cell(0, row).SetObjectReference(item);
    MakeTemplateItem();
    if (items) items->Attach(m_collectionObserver.get());
  }
  const std::u16string field = m_columnFields[column];
  if (!item || field.empty()) return;
  // A formula's result is not written back; its cell text is computed, not entered.
  if (FieldFlag(field, PF_CONTROLTYPE) != CONTROLTYPE_FORMULA)
    item->SetProperty(field.c_str(), StoredText(field, column, gvGrid->Cells(column, row)).c_str());
  item->Attach(m_itemObserver.get());
}

// ---- The input row ----

void TCustomGridView::OnInputAccept(bool& accept) {
  // A value still in the open editor has to reach its column first, or the loop below would check
  // the old input.
  if (gvGrid->Editing()) gvGrid->ApplyEditing();
  accept = false;
  m_inputMessage.clear();
  // Starts at 1 because column 0 carries the item, not a field. The loop stops at the first bad
  // value, so one message is shown at a time.
  for (int column = 1; column < gvGrid->Columns().Count() && m_catalogItem; ++column) {
    TNxCustomColumn* col = gvGrid->Columns()[column];
    std::u16string value = col->InputValue();
    const std::u16string field = m_columnFields[column];
    if (value.empty() || field.empty()) continue;
    std::u16string text = value;
    bool valid = true;
    if (FieldFlag(field, PF_CONTROLTYPE) == CONTROLTYPE_DATE) {
      double date = 0;
      valid = groundwork::ConvertDateFormat(value.c_str(), text, u"ddddd", kUserLocale) &&
              groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale);
      if (valid) col->SetInputValue(text);
      const std::u16string checked = valid ? groundwork::DoubleToStr(date, groundwork::eRawFormat) : kFailedDate;
      // Validate stands before `&& valid` on purpose: the other way round, a failed conversion
      // would skip it and leave no message.
      valid =
          m_catalogItem->Validate(m_templateItem.get(), field.c_str(), checked.c_str(), CCatalogItem::voListIndex) &&
          valid;
    } else {
      valid = CheckValue(m_templateItem.get(), field, column, text, value);
    }
    if (!valid) {
      m_inputMessage = m_catalogItem->GetValidateError();
      m_inputMessageAt = GetGridCellScreenPos(gvGrid, column, kNxHeaderRow);
      // Puts the user back in the offending column with the typed value still there.
      gvGrid->InputColumn(column, col->InputValue());
      break;
    }
  }
  // A row without errors is taken only if it holds something besides defaults.
  if (m_inputMessage.empty()) accept = IsInputRowNew();
  if (!m_inputMessage.empty()) ShowBalloonHintAt(m_inputMessage, bkError, m_inputMessageAt.X, m_inputMessageAt.Y);
}

// Whether some input value differs from its column's default and, in its stored form,
// from its field's.
bool TCustomGridView::IsInputRowNew() {
  for (int column = 1; column < gvGrid->Columns().Count(); ++column) {
    const std::u16string field = m_columnFields[column];
    if (field.empty()) continue;
    const std::u16string fallback = m_catalogItem->GetPropertyFlag(field.c_str(), PF_DEFAULT, nullptr);
    TNxCustomColumn* col = gvGrid->Columns()[column];
    const std::u16string input = col->InputValue();
    // The column shows the default as it stands (a list its entry for an empty default).
    if (input.empty() || input == col->DefaultValue()) continue;
    if (FieldFlag(field, PF_CONTROLTYPE) == CONTROLTYPE_FORMULA) continue;
    // The comparison uses the stored form, since the field's default is kept that way. For a list
    // default of "2", an input naming entry 2 becomes "2" and does not count as new.
    if (StoredText(field, column, input) != fallback) return true;
  }
  return false;
}

void TCustomGridView::OnInputAdded() {
  // Relies on OnGridChange having bound an item to the last row; without one, no entry is added.
  CDataItem* item = RowItem(gvGrid, gvGrid->RowCount() - 1);
  if (item) {
    CDataUndoItem payload(item);
    m_undo->Add(new CCustomGridChangeUndoRedo(ukAdded, &payload));
  }
  PostMessage(Handle(), WM_REFRESH_LAST_ROW, 0, 0);
}

void TCustomGridView::PushItemChange(CDataItem* item) {
  // Call this before changing the item, as the entry is built from its present state. Nothing is
  // recorded while the undo manager is suspended.
  if (!item || m_undo->IsSuspended()) return;
  CDataUndoItem payload(item);
  m_undo->Add(new CCustomGridChangeUndoRedo(ukChanged, &payload));
}

// ---- Rows ----

std::vector<CDataItem*> TCustomGridView::SelectedItems() {
  std::vector<CDataItem*> items;
  for (int row = 0; row < gvGrid->RowCount(); ++row)
    if (gvGrid->Selected(row))
      if (CDataItem* item = RowItem(gvGrid, row)) items.push_back(item);
  return items;
}

// The callbacks let the shared row routines delete and paste without knowing this view's item
// types. They hold `this`, so they must not outlive the view.
TGridRowHooks<CCustomGridChangeUndoRedo, CDataItem> TCustomGridView::RowHooks() {
  TGridRowHooks<CCustomGridChangeUndoRedo, CDataItem> hooks;
  hooks.object = [this](int row) -> CDataItem* { return dynamic_cast<CCustomDataItem*>(RowItem(gvGrid, row)); };
  hooks.record = [](int32_t kind, CDataItem& item) {
    return MakeDataItemEntry<CCustomGridChangeUndoRedo>(kind, &item);
  };
  hooks.remove = [this](CDataItem& item) {
    // The static_cast leans on the `object` hook above, which yields only rows whose item is a
    // CCustomDataItem.
    m_dataDocument->GetCustomDataItems()->Remove(static_cast<CCustomDataItem*>(&item));  // its row goes with it
  };
  hooks.read = [this](std::string_view text) { return ReadGridItems(text, m_dataDocument, GetCategoryName()); };
  hooks.adopt = [this](std::unique_ptr<CDataItem> item) {
    // The property is set before the item joins the collection, so the row is added with a
    // "dataid" that matches the item's own id.
    item->SetProperty(u"dataid", groundwork::GUIDToString(item->GetPersistID(), /*withoutBraces=*/false).c_str());
    CDataItem* kept = item.release();
    m_catalogItem->AddItemToCollection(kept);  // adds its row
    return kept;
  };
  return hooks;
}

void TCustomGridView::OnEditDeleteClick() {
  if (DeleteInCellEditor(gvGrid) || !m_dataDocument) return;
  // The group makes the whole deletion one undo step, however many rows it covers.
  TUndoGroup<CCustomGridChangeUndoRedo> group(*m_undo);
  const int first = DeleteSelectedRows(gvGrid, group, RowHooks());
  // A negative result means that no row was deleted, so selection and pane stay as they are.
  if (first < 0) return;
  SelectGridRow(gvGrid, first);
  m_pane->RefreshFieldValues();
}

void TCustomGridView::OnEditSelectAllClick() {
  if (auto* editor = dynamic_cast<TCustomEdit*>(gvGrid->InplaceEditor())) return editor->SelectAll();
  for (int row = 0; row < gvGrid->RowCount(); ++row) gvGrid->SetSelected(row, true);
}

void TCustomGridView::OnEditCopyClick() {
  if (auto* editor = dynamic_cast<TCustomEdit*>(gvGrid->InplaceEditor())) return CopyCellEditorText(*editor);
  // An empty selection returns before the clipboard is opened, so its earlier content survives.
  const std::vector<CDataItem*> items = SelectedItems();
  if (items.empty()) return;
  const std::string xml = WriteGridItems(m_dataDocument, items);
  const std::string html = BuildGridHtml(EGridRows::kSelected);
  std::string converted;
  CHtmlConvertForCopy(CHtmlConvertForCopy::cmControlsToText, &html, nullptr).Convert(converted);
  std::string text = html;
  std::u16string plain;
  // The text comes back as UTF-16 bytes in a byte string, hence the cast and the halved length: 10
  // bytes are 5 code units. Closing zero units are then dropped.
  if (HtmlToText(text, TTextSource::kStream))
    plain.assign(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2);
  while (!plain.empty() && plain.back() == u'\0') plain.pop_back();
  TClipboard& clipboard = Clipboard();
  // Open holds the clipboard until Close, so the HTML, the plain text and the view's own XML stand
  // side by side. Without it a later format would replace an earlier one.
  clipboard.Open();
  clipboard.Clear();
  clipboard.SetBuffer(RegisterClipboardFormat(u"HTML Format"),
                      std::vector<std::uint8_t>(converted.begin(), converted.end()));
  clipboard.SetAsText(plain);
  if (m_clipboardFormatId) clipboard.SetBuffer(m_clipboardFormatId, std::vector<std::uint8_t>(xml.begin(), xml.end()));
  clipboard.Close();
}

void TCustomGridView::OnEditCutClick() {
  CutGridSelection(
      gvGrid, [this] { OnEditCopyClick(); }, [this] { OnEditDeleteClick(); });
}

void TCustomGridView::OnEditPasteClick() {
  // An open cell editor takes the paste for itself, and rows are read only from the view's own
  // format.
  if (PasteIntoCellEditor(gvGrid) || !m_catalogItem || !m_clipboardFormatId) return;
  TUndoGroup<CCustomGridChangeUndoRedo> group(*m_undo);
  if (PasteRows(gvGrid, m_clipboardFormatId, group, RowHooks()) > 0) gvGrid->Invalidate();
}
