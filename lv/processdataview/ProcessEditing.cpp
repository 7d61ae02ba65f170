// Editing in the process data view's grids: the input rows that make new X and Y
// variables, validation of cell edits against the catalog, the write-back of the typed
// text in the raw form, the status dialog, the two percentage rules, the key filters, the
// activity lists and the rows kept in step with the data items.

#include <cmath>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/processmap/ActivityLookups.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/VariableStatusDialog.h"
#include "lv/processdataview/ProcessColumnMenus.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridCellEditor.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// TextToDate and DateToText share this locale, so a date text written by one is read back by the
// other in the same order of day, month and year.
constexpr LCID kUserLocale = 1024;
constexpr char16_t kShortDate[] = u"ddddd";
constexpr TColor kErrorColor = 0x0000FF;  // red 255
// Two sums of fractions count as equal within this: the fractions of whole percentages
// do not add up exactly in binary.
constexpr double kSumTolerance = 1e-9;
constexpr GUID kProcessMapViewClass = {0x0E8D3697, 0xA6E8, 0x467E, {0x91, 0x3E, 0x48, 0xFA, 0x72, 0xCC, 0xC5, 0x96}};

// The text as a day number; 0 when it is empty or no date.
double TextToDate(const std::u16string& text) {
  // Dropping the fraction removes any time of day. Since 0 stands for "no date" throughout,
  // unreadable text and empty text end up the same.
  double date = 0;
  if (text.empty() || !groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale)) return 0;
  return std::floor(date);
}

// Run after TextToDate, this normalises a typed date to the short form and turns text that is no
// date into an empty string.
std::u16string DateToText(double date) {
  std::u16string text;
  if (date != 0) groundwork::ConvertDateToStr(date, kShortDate, text, kUserLocale);
  return text;
}

// The stored form of a typed date: its day number in the raw form, empty for no date.
std::u16string DateToStored(const std::u16string& text) {
  const double date = TextToDate(text);
  return date == 0 ? std::u16string() : groundwork::DoubleToStr(date, groundwork::eRawFormat);
}

// Empty and unreadable text both count as 0, so callers that must tell "no value" from a zero test
// for empty text first.
double RawNumber(const std::u16string& text) {
  return text.empty() ? 0.0 : groundwork::StrToDouble(text.c_str(), groundwork::eRawFormat, 0.0);
}

// A typed "5" becomes "0.05", the form in which percentages are stored. Empty stays empty, so a
// cleared cell does not turn into a stored zero. The grid fill multiplies by 100 again for
// display.
std::u16string PercentToFraction(const std::u16string& raw) {
  if (raw.empty()) return raw;
  return groundwork::DoubleToStr(RawNumber(raw) * 0.01, groundwork::eRawFormat);
}

// Strips every leading and trailing code unit up to the space, tabs and line breaks included;
// inner blanks stay. Text of blanks alone becomes empty, because begin runs up to end.
std::u16string Trimmed(const std::u16string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return text.substr(begin, end - begin);
}

// No activity gives the text of the null GUID, not an empty string; that is what a variable
// without an activity gets as its "activity" value.
std::u16string GuidText(CDataItem* activity) {
  return groundwork::GUIDToString(activity ? activity->GetGUID() : GUID_NULL, /*withoutBraces=*/false);
}

TNextGrid* AsGrid(TObject* sender) { return dynamic_cast<TNextGrid*>(sender); }

void ShowBalloonAtPoint(const std::u16string& text, TPoint at) { ShowBalloonHintAt(text, bkError, at.X, at.Y); }

}  // namespace

// Works on stored fractions, with a missing value counting as 0. Scrap 0.6 with rework 0.4 holds,
// as the sum is 1; 0.7 with 0.4 gives 1.1 and fails.
bool ScrapReworkRuleHolds(const std::u16string& scrap, const std::u16string& rework) {
  if (scrap.empty() && rework.empty()) return true;
  const double s = RawNumber(scrap), r = RawNumber(rework);
  if (s == 0 && r == 0) return true;
  return s + r <= 1 + kSumTolerance;
}

bool ValueSplitRuleHolds(const std::u16string& va, const std::u16string& bva, const std::u16string& nva) {
  if (va.empty() && bva.empty() && nva.empty()) return true;
  const double a = RawNumber(va), b = RawNumber(bva), n = RawNumber(nva);
  if (a == 0 && b == 0 && n == 0) return true;
  return std::fabs(a + b + n - 1) <= kSumTolerance;
}

// ---- Lookups ----

CDataItem* TProcessView::FindActivityInList(TNextGrid* grid, const std::u16string& text) const {
  // Each list entry carries its activity as the entry's object, put there when the timer handler
  // rebuilds the lists. The match is on the exact text and the first one wins; no match gives
  // null, which GuidText turns into the null GUID.
  if (grid != gvInput && grid != gvOutput) return nullptr;
  auto* combo = dynamic_cast<TNxComboBoxColumn*>(grid->Columns()[icActivity]);
  if (!combo) return nullptr;
  for (int i = 0; i < combo->Items().Count(); ++i)
    if (combo->Items().Strings(i) == text) return reinterpret_cast<CDataItem*>(combo->Items().Objects(i));
  return nullptr;
}

// Call this before writing new values: the payload is made from the item as it stands at that
// moment, and the undo entry also notes the active tab.
void TProcessView::RecordItemChange(CDataItem* item) {
  if (!item || !m_undo) return;
  CDataUndoItem payload(item);
  m_undo->Add(new CProcessDataGridChangeUndoRedo(ukChanged, &payload, m_activeTab));
}

// Null unless exactly one row is selected, so callers need no separate test for an empty or
// multiple selection, nor for a suspended one.
CDataItem* TProcessView::GetSelectedItem() const {
  TNextGrid* grid = GetActiveGrid();
  if (!grid || m_selectionSuspended || grid->SelectedCount() != 1) return nullptr;
  return RowItem(grid, grid->SelectedRow());
}

// The item stores the status as a list position while the grid and its input row show the name.
// This and StatusNameToIndex convert between the two through the X variables' catalog; without it
// they give an empty name and position 0.
std::u16string TProcessView::StatusIndexToName(int index) const {
  CCatalogItem* catalog = GetCatalogOfGrid(gvInput);
  return catalog ? catalog->ListIndexToName(u"status", index) : std::u16string();
}

int TProcessView::StatusNameToIndex(const std::u16string& name) const {
  CCatalogItem* catalog = GetCatalogOfGrid(gvInput);
  return catalog ? catalog->ListNameToIndex(u"status", name.c_str()) : 0;
}

void TProcessView::ShowCellBalloon(TNextGrid* grid, int column, int row, const std::u16string& text) {
  ShowBalloonAtPoint(text, GetGridCellScreenPos(grid, column, row));
}

// ---- The input rows ----

void TProcessView::OnEditInputAccept(TObject* sender, int column, bool& accept, std::u16string& value) {
  // m_inputRowFlag carries the verdict on the last edit to OnGridInputAccept: true lets the input
  // row become a variable, false holds it back once. In the status column only the three localized
  // status names pass; other text is refused with a balloon pointing to the status button.
  TNextGrid* grid = AsGrid(sender);
  if (grid != gvInput) return;
  m_inputRowFlag = true;
  if (column != icStatus) return;
  for (unsigned id : {IDS_PROCESS_STATUS_POTENTIAL, IDS_PROCESS_STATUS_CRITICAL, IDS_PROCESS_STATUS_ELIMINATED})
    if (value == LoadLvString(id)) return;
  accept = false;
  m_inputRowFlag = false;
  // The cell rectangle is in the grid's client coordinates while the balloon wants screen
  // coordinates, hence the conversion.
  const TRect cell = grid->GetCellRect(column, kNxInputRow);
  ShowBalloonAtPoint(LoadLvString(IDS_PROCESS_USE_STATUS_BUTTON),
                     grid->ClientToScreen(TPoint{cell.Left, cell.Top + 5}));
}

// Last check before the input row becomes a real row. It gives the pending item its activity,
// normalises the date cells, validates the name and finally applies the verdict left by
// OnEditInputAccept. Setting accept to false keeps the text in the input row.
void TProcessView::OnGridInputAccept(TObject* sender, bool& accept) {
  TNextGrid* grid = AsGrid(sender);
  if (grid != gvInput && grid != gvOutput) return;
  CDataItem* pending = grid == gvInput ? m_newXVariable.get() : m_newYVariable.get();
  if (grid == gvInput) {
    TNxCustomColumn* date = grid->Columns()[icStatusDate];
    date->SetInputValue(DateToText(TextToDate(date->InputValue())));
  }
  // The activity is set before the name is validated, so the catalog sees the pending item with
  // the activity chosen in the row.
  if (pending) {
    CDataItem* activity = FindActivityInList(grid, grid->Columns()[icActivity]->InputValue());
    pending->SetProperty(u"activity", GuidText(activity).c_str(), CDataItem::paoListValue);
  }
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  if (catalog && pending) {
    // Column 0 holds the row's item reference and no property, so the loop starts at 1. Columns
    // whose flag 4 is 3 are handled as dates, as in the cell edits below.
    for (int column = 1; column < grid->Columns().Count(); ++column) {
      if (PropertyFlag(catalog, GetColumnProperty(column, grid), 4) != 3) continue;
      TNxCustomColumn* date = grid->Columns()[column];
      date->SetInputValue(DateToText(TextToDate(date->InputValue())));
    }
    const std::u16string name = grid->Columns()[icName]->InputValue();
    if (!catalog->Validate(pending, u"name", name.c_str(), CCatalogItem::EValidateOption(0))) {
      accept = false;
      // An untouched input row is refused silently. Only when the user has entered something is
      // the name cell scrolled into view and reopened, with the catalog's error shown as a balloon
      // at the column header.
      if (!IsGridInputRowUnchanged(grid)) {
        grid->ScrollToColumn(icName);
        grid->EndEditing();
        grid->InputColumn(icName, u"");
        ShowCellBalloon(grid, icName, kNxHeaderRow, catalog->GetValidateError());
      }
    }
  }
  // The refusal works once: the flag goes back to true here, so the next attempt is judged afresh
  // and the row is not blocked for good.
  if (!m_inputRowFlag) {
    accept = false;
    m_inputRowFlag = true;
  }
}

// The new row is the last one. Its item is found only if OnGridChange has already taken over the
// pending item and put the reference in column 0; without an item nothing is recorded for undo.
void TProcessView::OnGridInputAdded(TObject* sender) {
  TNextGrid* grid = AsGrid(sender);
  if (!grid || grid->RowCount() == 0) return;
  if (CDataItem* item = RowItem(grid, grid->RowCount() - 1)) {
    CDataUndoItem payload(item);
    m_undo->Add(new CProcessDataGridChangeUndoRedo(ukAdded, &payload, m_activeTab));
  }
  // The message is posted, not sent, so its handler runs only after the grid's own event has
  // returned. m_finishPosted keeps a second message from being queued while one is outstanding.
  if (!m_finishPosted && HandleAllocated()) {
    m_finishPosted = true;
    PostMessage(Handle(), WM_PROCESS_FINISH_INPUT_ROW, 0, 0);
  }
}

void TProcessView::ResortGrid(TNextGrid* grid) {
  const int sorted = GetSortColumn(grid);
  if (!grid || sorted < 0 || sorted >= grid->Columns().Count()) return;
  // The column is given the sort kind it already has: the direction stays the same and only the
  // order of the rows is brought up to date.
  TNxCustomColumn* column = grid->Columns()[sorted];
  if (column->Sorted()) column->SetSortKind(column->SortKind());
}

void TProcessView::FinishInputRowAdd() {
  TNextGrid* grid = GetActiveGrid();
  if (!grid || grid->RowCount() == 0) return;
  const int last = grid->RowCount() - 1;
  // The row must be filled before the sort: afterwards the last index may belong to another item.
  // The input row is then reopened at the name, ready for the next variable.
  if (CDataItem* item = RowItem(grid, last)) FillItemRow(last, item, grid);
  if (grid != gvInput && grid != gvOutput) return;
  ResortGrid(grid);
  grid->ScrollToColumn(icName);
  grid->InputColumn(icName, u"");
}

// Moves on to the name only when the pick was made in the input row; choosing an activity in an
// ordinary row leaves the focus alone.
void TProcessView::OnInputActivitySelect(TObject*) {
  if (gvInput->InputSelected()) gvInput->InputColumn(icName, u"");
}

void TProcessView::OnOutputActivitySelect(TObject*) {
  if (gvOutput->InputSelected()) gvOutput->InputColumn(ocName, u"");
}

// ---- Validation and write-back ----

void TProcessView::OnGridEditAccept(TObject* sender, int column, int row, std::u16string& value, bool& accept) {
  // Judges a cell edit before the grid takes it over. The typed text is converted step by step to
  // its stored form in v, and the catalog validates that form. The property itself is not written
  // here: OnGridChange does so later, repeating the conversion from the cell's text.
  TNextGrid* grid = AsGrid(sender);
  if (!grid) return;
  CDataItem* item = RowItem(grid, row);
  const bool variables = grid == gvInput || grid == gvOutput;
  const std::u16string property = GetColumnProperty(column, grid);
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  // Conversions work on this copy, so value keeps what the user typed; only an accepted date
  // replaces it, with its normalised text.
  std::u16string v = value;
  int option = 0;
  if (variables && column == icActivity) {
    v = GuidText(FindActivityInList(grid, v));
    option = 1;
  }
  const int control = PropertyFlag(catalog, property, 4);
  const bool dateCell = (grid == gvInput && column == icStatusDate) || control == 3;
  if (dateCell) v = DateToStored(v);
  // List columns are validated by position, not by text. Activity columns are left out: in the
  // variable grids v already holds a GUID, which would not be found among the list's entries.
  const bool activityColumn = (variables && column == icActivity) || (!variables && column == pcActivity);
  if (!activityColumn)
    if (auto* combo = dynamic_cast<TNxComboBoxColumn*>(grid->Columns()[column]))
      v = groundwork::BaseIntToStr(combo->Items().IndexOf(v), 10);
  bool recorded = false;
  if (catalog && !property.empty()) {
    const int format = PropertyFlag(catalog, property, 3);
    // Text that is no number in the user's format goes to Validate unconverted, so the catalog
    // decides about it. In a percentage column a typed "5" is validated as "0.05".
    if ((format == 1 || format == 2) && groundwork::IsNumber(v.c_str(), groundwork::eUserFormat)) {
      std::u16string raw;
      if (groundwork::UserToRaw(v.c_str(), raw)) v = raw;
      if (IsPercentColumn(grid, column)) v = PercentToFraction(v);
    }
    if (!catalog->Validate(item, property.c_str(), v.c_str(), CCatalogItem::EValidateOption(option))) {
      accept = false;
      const bool status = grid == gvInput && column == icStatus;
      ShowCellBalloon(
          grid, column, row,
          status ? LoadLvString(IDS_PROCESS_USE_STATUS_BUTTON) : std::u16string(catalog->GetValidateError()));
      // After a refused activity the cell's object reference is set again from the activity still
      // stored in the item, so that it does not point to the refused choice.
      if (variables && column == icActivity && item && m_dataStore) {
        const GUID id = groundwork::StringToGUID(item->GetProperty(u"activity", CDataItem::paoListValue).c_str());
        grid->Cell(icActivity, row).SetObjectReference(m_dataStore->FindDataItemOfType(id, u"activity"));
      }
      return;
    }
    // The cell and an open in-place editor both get the date in short form, so OnGridChange later
    // reads a text that TextToDate understands.
    if (dateCell) {
      value = DateToText(RawNumber(v));
      if (auto* editor = dynamic_cast<TCustomEdit*>(grid->InplaceEditor())) editor->SetText(value);
      RecordItemChange(item);
      recorded = true;
    }
  }
  // One accepted edit makes one undo entry; recorded keeps the date branch from adding a second.
  // This must come before OnGridChange writes the property.
  if (!recorded) RecordItemChange(item);
}

// A row the grid just made from its input row: the pending item joins the store (the
// collection observer suspended meanwhile, so it gets no second row) and a new pending
// item takes its place.
CDataItem* TProcessView::TakeOverPendingItem(TNextGrid* grid, int row) {
  // Both early exits and their null result come before anything is moved, so on failure the
  // pending item stays where it is.
  std::unique_ptr<CDataItem>& pending = grid == gvInput ? m_newXVariable : m_newYVariable;
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  if (!pending || !catalog || !m_dataStore) return nullptr;
  CDataItems* items = m_dataStore->GetDataItems();
  items->SuspendObserver(m_dataItemsObserver.get());
  // Ownership leaves the unique_ptr here. The released item is handed to the collection at once,
  // and pending is refilled further down so that the next input row has an item to work on.
  CDataItem* item = pending.release();
  catalog->AddItemToCollection(item);
  grid->Cell(icActivity, row).SetObjectReference(GetActivityFromVariable(item, m_dataStore));
  pending.reset(catalog->CreateNewItem());
  // From here on RowItem finds the item, so further changes in this row no longer count as coming
  // from the input row. The observer attached next is the same one AppendItemRow attaches for rows
  // made in other ways.
  grid->Cell(0, row).SetObjectReference(item);
  item->Attach(m_dataItemObserver.get());
  items->ResumeObserver(m_dataItemsObserver.get());
  return item;
}

// Writes a changed cell back to its item in stored form. The conversion depends on the column: an
// activity becomes a GUID, a date a day number, a list text its position, and a number its raw
// form, as a fraction if it is a percentage.
void TProcessView::OnGridChange(TObject* sender, int column, int row) {
  TNextGrid* grid = AsGrid(sender);
  if (!grid || column <= 0 || row < 0 || row >= grid->RowCount()) return;
  const bool variables = grid == gvInput || grid == gvOutput;
  CDataItem* item = RowItem(grid, row);
  // A variable row without an item has just been made from the input row, so the first changed
  // cell triggers the takeover. The other grids have no input item, and a row without one is
  // ignored there.
  if (!item && variables) item = TakeOverPendingItem(grid, row);
  if (!item) return;
  std::u16string text = Trimmed(grid->Cells(column, row));
  const std::u16string property = GetColumnProperty(column, grid);
  if (property.empty()) return;
  auto option = CDataItem::paoDefault;
  if (variables && column == icActivity) {
    text = GuidText(FindActivityInList(grid, text));
    option = CDataItem::paoListValue;
  }
  // The process and lean grids do not write their activity column back through this path.
  if (!variables && column == pcActivity) return;
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  if (!catalog) return;
  const int control = PropertyFlag(catalog, property, 4);
  const int format = PropertyFlag(catalog, property, 3);
  const bool activityColumn = variables && column == icActivity;
  // The order of the tests matters: dates and lists are settled first, so the numeric conversion
  // never sees a date text or a list name.
  if (control == 3 || (grid == gvInput && column == icStatusDate)) {
    text = DateToStored(text);
  } else if (control == 2 && !activityColumn) {
    auto* combo = dynamic_cast<TNxComboBoxColumn*>(grid->Columns()[column]);
    // If the column is no combo box, the catalog's own list gives the position.
    const int index = combo ? combo->Items().IndexOf(text) : catalog->ListNameToIndex(property.c_str(), text.c_str());
    text = groundwork::BaseIntToStr(index, 10);
  } else if (format == 1 || format == 2) {
    std::u16string raw;
    if (groundwork::UserToRaw(text.c_str(), raw)) text = raw;
    if (IsPercentColumn(grid, column)) text = PercentToFraction(text);
  }
  // Flag 4 with the value 5 marks formula properties, whose cells show a result or "*" for an
  // error; writing that text back would overwrite the property with display text.
  if (control != 5) item->SetProperty(property.c_str(), text.c_str(), option);
}

// ---- Status dialog ----

void TProcessView::OnEditStatusClick(TObject*) {
  // Serves both the input row and the selected row. For the input row, the results go into the
  // input cells and the comments into the pending item; for an existing row they go through the
  // cells into the data item. Closing the dialog without OK changes nothing.
  TNextGrid* grid = GetActiveGrid();
  if (!grid) return;
  const bool input = grid->InputSelected();
  const int row = grid->SelectedRow();
  CDataItem* item = input ? nullptr : RowItem(grid, row);
  if (!input && (row < 0 || row >= grid->RowCount())) return;
  auto text = [&](int column) { return input ? grid->Columns()[column]->InputValue() : grid->Cells(column, row); };
  std::u16string comments;
  if (input && m_newXVariable) comments = m_newXVariable->GetProperty(u"statuscomments", CDataItem::paoPlainText);
  if (!input && item) comments = item->GetProperty(u"statuscomments", CDataItem::paoPlainText);
  auto* dialog = new TVariableStatusDialog(Application);
  dialog->SetValues(StatusNameToIndex(text(icStatus)), text(icAnalysis), TextToDate(text(icStatusDate)), text(icResult),
                    comments);
  if (dialog->ShowModal() == mrOk) {
    const std::u16string values[] = {StatusIndexToName(dialog->GetStatus()), DateToText(dialog->GetStatusDate()),
                                     dialog->GetAnalysisTool(), dialog->GetResult()};
    // The order must match that of values above, as the two arrays are walked with one index.
    const int columns[] = {icStatus, icStatusDate, icAnalysis, icResult};
    if (input) {
      for (int i = 0; i < 4; ++i) grid->Columns()[columns[i]]->SetInputValue(values[i]);
      if (m_newXVariable) m_newXVariable->SetProperty(u"statuscomments", dialog->GetComments().c_str());
    } else if (item) {
      // Recorded once, before the first write, so a single undo entry stands for the four cells
      // and the comments together.
      RecordItemChange(item);
      for (int i = 0; i < 4; ++i) {
        grid->SetCells(columns[i], row, values[i]);
        // Running each cell through OnGridChange gives the dialog's values the same conversion to
        // stored form as typed text.
        OnGridChange(grid, columns[i], row);
      }
      item->SetProperty(u"statuscomments", dialog->GetComments().c_str());
      UpdateCommentsPane(true);
    }
  }
  delete dialog;
  grid->EndEditing();
  grid->Invalidate();
}

// ---- Cell colours and the percentage rules ----

void TProcessView::OnCellFormatting(TObject* sender, int column, int row) {
  // Picks the background of a cell each time it is formatted: computed cells get m_computedColor,
  // cells that break a percentage rule turn red with an explaining hint, and the others get the
  // window colour.
  TNextGrid* grid = AsGrid(sender);
  if (!grid || row < 0 || row >= grid->RowCount() || column < 0 || column >= grid->Columns().Count()) return;
  CDataItem* item = RowItem(grid, row);
  enum class ELook { kNormal, kComputed, kRuleA, kRuleB } look = ELook::kNormal;
  if (grid == gvProcess &&
      (column == pcCaption || column == pcTradYield || column == pcDefect || column == pcRight1stYield))
    look = ELook::kComputed;
  else if (grid == gvProcess && (column == pcScrap || column == pcRework))
    look = ELook::kRuleA;
  else if (grid == gvLean && (column == lcCaption || (column >= lcVaCt && column <= lcNvaCt)))
    look = ELook::kComputed;
  else if (grid == gvLean && column >= lcVaPct && column <= lcNvaPct)
    look = ELook::kRuleB;
  else if (PropertyFlag(GetCatalogOfGrid(grid), GetColumnProperty(column, grid), 4) == 5)
    look = ELook::kComputed;
  TCell& cell = grid->Cell(column, row);
  TColor color = clWindow;
  if (look == ELook::kComputed) color = m_computedColor;
  // The rules read the properties of an activity, so a row without an item, or with an item of
  // another type, keeps the window colour.
  const bool activity = item && item->GetItemType() && std::u16string_view(item->GetItemType()) == u"activity";
  if ((look == ELook::kRuleA || look == ELook::kRuleB) && activity) {
    // The rule is checked on the item's stored fractions, not on the cell's text, so all columns
    // of one rule get the same verdict: scrap 0.7 and rework 0.4 turn both cells red.
    const bool holds = look == ELook::kRuleA
                           ? ScrapReworkRuleHolds(item->GetProperty(u"scrap"), item->GetProperty(u"rework"))
                           : ValueSplitRuleHolds(item->GetProperty(u"vapct"), item->GetProperty(u"bvapct"),
                                                 item->GetProperty(u"nvapct"));
    const std::u16string message =
        LoadLvString(look == ELook::kRuleA ? IDS_PROCESS_RULE_SCRAP_REWORK : IDS_PROCESS_RULE_VALUE_SPLIT);
    if (!holds) {
      color = kErrorColor;
      if (cell.Hint() != message) cell.SetHint(message);
    } else if (!cell.Hint().empty()) {
      cell.SetHint(u"");
    }
  }
  // Colour and hint are set only when they differ, so formatting a cell that is already right
  // changes nothing. IsComputedCell later recognises computed cells by this very colour.
  if (cell.Color() != color) cell.SetColor(color);
}

// ---- Key filters ----

namespace {

// The menu key, or Shift+F10: the keys that ask for a context menu from the keyboard.
bool IsContextMenuKey(WORD key, TShiftState shift) {
  // Only Ctrl, Alt and Shift are compared; other bits in the shift state must not keep Shift+F10
  // from being recognised.
  const TShiftState modifiers = shift & (ssCtrl | ssAlt | ssShift);
  return (key == VK_APPS && !modifiers) || (key == VK_F10 && modifiers == ssShift);
}

}  // namespace

void TProcessView::OnGridKeyDown(TObject* sender, WORD& key, TShiftState shift) {
  TNextGrid* grid = AsGrid(sender);
  // A popup asked for from the keyboard opens at the selected cell, not in the middle of
  // the grid: the grids' popup handler gets it as the keyboard's (-1, -1).
  if (grid && IsContextMenuKey(key, shift)) {
    bool handled = false;
    OnGridContextPopup(*this, grid, TPoint{-1, -1}, handled);
    if (handled) key = 0;
    return;
  }
  // The status cell is not typed into. While it is selected but not being edited, a key other than
  // Tab and Enter is swallowed and opens the cell's editor, in the input row or in the selected
  // row.
  if (grid != gvInput || grid->SelectedColumn() != icStatus || grid->Editing()) return;
  if (key == VK_TAB || key == VK_RETURN) return;
  key = 0;
  grid->EditCell(icStatus, grid->InputSelected() ? kNxInputRow : grid->SelectedRow());
}

void TProcessView::OnGridEditKeyDown(TObject* sender, WORD& key, TShiftState shift) {
  TNextGrid* grid = AsGrid(sender);
  if (grid != gvInput || grid->EditingColumn() != icStatus) return;
  // Ctrl+Z in the input row's status editor passes on to the view's undo. The in-place
  // edit keeps no undo text of its own, so the key cannot bring back an earlier status
  // text past the status dialog.
  if (grid->InputSelected() && key == 'Z' && (shift & (ssCtrl | ssAlt | ssShift)) == ssCtrl) return;
  // Inside the status editor only Tab gets through, to leave the cell. Characters are stopped
  // separately in OnGridEditKeyPress.
  if (key != VK_TAB) key = 0;
}

void TProcessView::OnGridEditKeyPress(TObject* sender, char16_t& key) {
  TNextGrid* grid = AsGrid(sender);
  if (!grid || !grid->Editing()) return;
  const int column = grid->EditingColumn();
  FilterNumericCellKey(*grid, GetCatalogOfGrid(grid), GetColumnProperty(column, grid), key);
  // Comes after the numeric filter so that it has the last word: whatever the filter let through,
  // the status text takes no character.
  if (grid == gvInput && column == icStatus) key = 0;
}

// Leaving the cell lifts a refusal set by OnEditInputAccept, so an abandoned status text does not
// hold back the row.
void TProcessView::OnInputGridDeselectCell() { m_inputRowFlag = true; }

void TProcessView::OnGridBeforeSelect(TObject* sender, int, int row, bool&) {
  TNextGrid* grid = AsGrid(sender);
  // The comments are saved before the selection moves, while the pane still belongs to the old
  // row. A click within the same row saves nothing.
  if (grid && grid == GetActiveGrid() && row != grid->SelectedRow()) m_commentsPane->SaveStateIfShown();
}

// ---- Activity lists ----

void TProcessView::OnUpdateActivityComboBoxTimerExpired() {
  // Switched off first, so each start of the timer leads to one rebuild; changes to activities
  // start it anew instead of rebuilding the lists themselves.
  tUpdateActivityComboBoxTimer->SetEnabled(false);
  auto* process = dynamic_cast<TNxComboBoxColumn*>(gvProcess->Columns()[pcActivity]);
  if (!process) return;
  std::vector<std::pair<std::u16string, CDataItem*>> list;
  MakeActivityList(m_dataStore, list);
  // The process grid's list is built once and copied to the other three. The entries' objects are
  // plain pointers to activities that the list does not own, which is why removing an activity
  // also restarts the timer.
  process->Items().Clear();
  for (const auto& [text, activity] : list) process->Items().AddObject(text, reinterpret_cast<TObject*>(activity));
  for (TNxCustomColumn* column :
       {gvLean->Columns()[lcActivity], gvInput->Columns()[icActivity], gvOutput->Columns()[ocActivity]})
    if (auto* combo = dynamic_cast<TNxComboBoxColumn*>(column)) combo->Items().Assign(process->Items());
  const std::u16string unmapped = LoadLvString(IDS_PROCESS_UNMAPPED_VARIABLE);
  for (TNextGrid* grid : {gvInput, gvOutput}) {
    // The default covers input rows started later, while the input value resets the choice
    // standing in the present one.
    grid->Columns()[icActivity]->SetDefaultValue(unmapped);
    grid->Columns()[icActivity]->SetInputValue(unmapped);
  }
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) RefreshActivityPaths(grid);
}

// ---- Rows kept in step with the data items ----

void TProcessView::OnSubjectNotify(CDataItems*, int hint, std::intptr_t data) {
  // The notification's integer argument carries the pointer of the item concerned; the collection
  // itself is not needed.
  OnDataItemsChanged(hint, reinterpret_cast<CDataItem*>(data));
}

void TProcessView::OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data) {
  OnDataItemChanged(subject, hint, data);
}

void TProcessView::OnSubjectNotify(CDocument* subject, int hint, std::intptr_t) {
  OnFlowDocumentChanged(subject, hint);
}

void TProcessView::OnSubjectNotify(CDocuments*, int hint, std::intptr_t data) {
  OnProjectDocumentsChanged(hint, reinterpret_cast<CDocument*>(data));
}

// An activity has a row in both the process and the lean grid, a variable in just one. Items of
// other types get no row.
void TProcessView::OnDataItemsChanged(int hint, CDataItem* item) {
  if (!item || !item->GetItemType()) return;
  const std::u16string_view type = item->GetItemType();
  if (hint == kNotifyMemberAdded) {
    if (type == u"activity") {
      RestartActivityComboTimer();
      AppendItemRow(item, gvProcess);
      AppendItemRow(item, gvLean);
    } else if (type == u"xvariable") {
      AppendItemRow(item, gvInput);
    } else if (type == u"yvariable") {
      AppendItemRow(item, gvOutput);
    }
  } else if (hint == kNotifyMemberRemoved) {
    if (type == u"activity") {
      RemoveItemRow(gvProcess, item);
      RemoveItemRow(gvLean, item);
      RestartActivityComboTimer();
    } else if (type == u"xvariable") {
      RemoveItemRow(gvInput, item);
    } else if (type == u"yvariable") {
      RemoveItemRow(gvOutput, item);
    }
    // The pointer is dropped together with the row, so that the comments are not kept tied to an
    // item that has left the collection.
    if (m_commentsItem == item) m_commentsItem = nullptr;
  }
}

void TProcessView::OnDataItemChanged(CDataItem* item, int hint, std::intptr_t) {
  if (hint != 0 || !item || !item->GetItemType()) return;
  const std::u16string_view type = item->GetItemType();
  if (type == u"activity") {
    RestartActivityComboTimer();
    // An item without a row gives -1 from FindItemRow, which FillItemRow ignores, so no test is
    // needed here.
    for (TNextGrid* grid : {gvProcess, gvLean}) FillItemRow(FindItemRow(item, grid), item, grid);
  } else if (type == u"xvariable") {
    FillItemRow(FindItemRow(item, gvInput), item, gvInput);
  } else if (type == u"yvariable") {
    FillItemRow(FindItemRow(item, gvOutput), item, gvOutput);
  } else {
    return;
  }
  UpdateCommentsPane(true);
}

// A process-map document: its view class is the process map's (asked of the view
// service; without one, a flow document counts).
static bool IsProcessMap(CDocument* document) {
  if (!document) return false;
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  // When the service is available its answer is final; the class test below is reached only
  // without it.
  if (views && views->IsAvailable()) return views->GetViewClass(document, u"") == kProcessMapViewClass;
  return dynamic_cast<CFlowDocument*>(document) != nullptr;
}

void TProcessView::OnFlowDocumentChanged(CDocument* document, int hint) {
  // A document being destroyed is left alone before IsProcessMap can ask the view service about
  // it.
  if (hint == kNotifyDestroying) return;
  if (IsProcessMap(document)) RestartActivityComboTimer();
}

void TProcessView::OnProjectDocumentsChanged(int hint, CDocument* document) {
  // Attaching the observer makes later changes of the added process map arrive in
  // OnFlowDocumentChanged, which restarts the timer for the activity lists.
  if (hint == kNotifyMemberAdded && IsProcessMap(document)) document->Attach(m_flowDocumentObserver.get());
}
