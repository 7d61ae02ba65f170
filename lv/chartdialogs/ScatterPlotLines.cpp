// The scatterplot dialog's pages of calculated lines (named polylines typed point by point)
// and reference lines (horizontal lines at Y values, vertical ones at X values, typed or
// taken from the form's fields).

#include <algorithm>
#include <set>

#include "core/charts/ScatterplotProxy.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/chartdialogs/ScatterPlotDialog.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

// These masks are keys of FFieldLists as well as arguments for gathering field names, so a mask
// that OnTablesListed does not loop over finds no list. 15 contains the bits of both 3 and 8.
constexpr int kNumericTypes = 3, kDateTypes = 8, kAnyTypes = 15, kSingleOrListForms = 3;
constexpr WORD kDeleteKey = 46, kF2Key = 113;
// The 21st line is the first for which FitCalcLineColumn leaves room for a scroll bar.
constexpr int kListedLinesBeforeScrollBar = 20;
constexpr TColor kGrey = TColor(0x808080);
constexpr const char16_t* kNewCalcLine = u"New Line";
constexpr const char16_t* kShortDate = u"ddddd";
constexpr const char16_t* kStoredDate = u"yyyy-MM-dd";

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }
std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// An empty text counts as no date, so callers that accept on this test also refuse an emptied
// cell.
bool IsUserDate(const std::u16string& text) {
  return !text.empty() && groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT);
}
bool IsUserNumber(const std::u16string& text) {
  return !text.empty() && groundwork::IsNumber(text.c_str(), groundwork::eUserFormat);
}

// A typed number or date in the form the chart stores; empty when it does not convert.
std::u16string StoredNumber(const std::u16string& text) {
  // An empty result doubles as the failure signal: SaveRefLines and SaveLines drop a value or
  // point whose conversion comes back empty.
  std::u16string raw;
  return !text.empty() && groundwork::UserToRaw(text.c_str(), raw) ? raw : std::u16string();
}
std::u16string StoredDate(const std::u16string& text) {
  std::u16string stored;
  return !text.empty() && groundwork::ConvertDateFormat(text.c_str(), stored, kStoredDate, LOCALE_USER_DEFAULT)
             ? stored
             : std::u16string();
}
// A stored number or date as the user reads it; empty when it does not convert.
std::u16string ShownNumber(const std::string& stored) {
  std::u16string shown;
  return !stored.empty() && groundwork::RawToUser(Wide(stored).c_str(), shown) ? shown : std::u16string();
}
std::u16string ShownDate(const std::string& stored) {
  std::u16string shown;
  return !stored.empty() && groundwork::ConvertDateFormat(Wide(stored).c_str(), shown, kShortDate, LOCALE_USER_DEFAULT)
             ? shown
             : std::u16string();
}

// The rows come back in ascending order, which DeleteSelectedRows relies on for its index
// arithmetic.
std::vector<int> SelectedRows(TNextGrid& grid) {
  std::vector<int> rows;
  for (int row = 0; row < grid.RowCount(); ++row)
    if (grid.Selected(row)) rows.push_back(row);
  return rows;
}

// Deletes the selected rows and selects the one after the last deleted (the last row, or
// the input row, when none follows).
void DeleteSelectedRows(TNextGrid& grid) {
  // The selection is gathered before the first deletion, because each deletion shifts the rows
  // behind it.
  const std::vector<int> rows = SelectedRows(grid);
  if (rows.empty()) return;
  int deleted = 0;
  // Each deleted row moves the later ones up by one, so the number already deleted is taken off.
  // For rows 1 and 3 the calls delete row 1 and then row 2.
  for (int row : rows) grid.DeleteRow(row - deleted++);
  // The loop has left the number of deleted rows in the counter. With rows 1 and 3 of five deleted
  // this gives 3 - 2 + 1 = 2, where the former row 4 now stands.
  SelectGridRow(&grid, rows.back() - deleted + 1);
}

// The typed grids hold a number and a date column for X, one of them hidden, so the caret cannot
// simply go to column 0. In the X reference grid the answer is 0 for numbers and 1 for dates.
int FirstVisibleColumn(TNextGrid& grid) {
  for (int i = 0; i < grid.Columns().Count(); ++i)
    if (grid.Columns()[i]->Visible()) return i;
  return 0;
}

// Columns get their index from the order of these calls, and the kCol constants must match that
// order. Name, caption, width and options are set before the grid receives the column.
TNxCustomColumn* AddColumn(TNextGrid& grid, TNxCustomColumn* column, const char16_t* name, const char16_t* caption,
                           int width) {
  column->SetName(name);
  column->Header().SetCaption(caption);
  column->SetWidth(width);
  column->SetOptions(coCanInput | coEditing | coCanClick | coEditorAutoSelect);
  grid.Columns().AddColumn(column);
  return column;
}

}  // namespace

// ---- Building the pages -----------------------------------------------------------------

void TScatterPlotPropertyDialog::BuildLinePages() {
  // UpdateLineControls and OnIdle test just lvCalcLines before they use the controls of both
  // pages. Neither may therefore run between these two calls, when the first page exists and the
  // second does not.
  BuildCalcLinesPage();
  BuildRefLinesPage();
}

TBitBtn* TScatterPlotPropertyDialog::AddDeleteButton(TWinControl* parent, const char16_t* name, int left, int top) {
  auto* button = MakeControl<TBitBtn>(this, parent, name, left, top, 28, 25);
  button->SetCaption(u"\u2715");
  button->SetHint(u"Delete");
  button->SetShowHint(true);
  // The button starts disabled, and OnIdle enables it while its grid has selected rows.
  button->SetEnabled(false);
  return button;
}

// Builds the list of lines on the left and, on the right, the controls that show one line at a
// time. The controls start out empty; LoadCalcLine fills them from the selected line's record.
void TScatterPlotPropertyDialog::BuildCalcLinesPage() {
  tsCalcLines = AddPage(u"tsCalcLines", u"Calculated Lines", kHelpCalcLines);
  const int width = ClientWidthOfPage();
  lvCalcLines = MakeControl<TListView>(this, tsCalcLines, u"lvCalcLines", 8, 24, 130, 196);
  MakeLabel(this, tsCalcLines, u"lbllvCalcLines", u"&Lines:", 8, 8)->SetFocusControl(lvCalcLines);
  lvCalcLines->SetViewStyle(vsReport);
  lvCalcLines->SetShowColumnHeaders(false);
  lvCalcLines->SetRowSelect(true);
  // The selected line stays marked while the focus is in the point grid, so the user still sees
  // whose points are being edited.
  lvCalcLines->SetHideSelection(false);
  // This one column carries the line names. It has to exist before FitCalcLineColumn below sets
  // the width of column 0.
  lvCalcLines->AddColumn();
  lvCalcLines->OnChanging = [this](TObject* s, TListItem* item, TItemChange change, bool& allow) {
    OnLvCalcLinesChanging(s, item, change, allow);
  };
  lvCalcLines->OnChange = [this](TObject* s, TListItem* item, TItemChange change) {
    OnLvCalcLinesChange(s, item, change);
  };
  lvCalcLines->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnLvCalcLinesKeyDown(s, key, shift); };
  FitCalcLineColumn();
  btnAddCalcLine = MakeControl<TButton>(this, tsCalcLines, u"btnAddCalcLine", 8, 226, 75, 25);
  btnAddCalcLine->SetCaption(u"&Add");
  btnAddCalcLine->OnClick = [this](TObject* s) { OnAddCalcLineClick(s); };

  // The 40 pixels leave room for the delete button. On a page 500 wide the grid runs from 148 to
  // 460 and the button from 464 to 492.
  const int gridLeft = 148, gridWidth = width - gridLeft - 40;
  gvCalcLines = AddLineGrid(tsCalcLines, u"gvCalcLines", gridLeft, 24, gridWidth, 136);
  gvCalcLines->SetInputCaption(u"Add a data point");
  // The order Y, X number, X date must match kColCalcY, kColCalcX and kColCalcXDate. The two X
  // columns share a caption and width because one of them is hidden at a time, so two halves fill
  // the grid.
  AddColumn(*gvCalcLines, new TNxTextColumn(gvCalcLines), u"colYValues", u"Y-values", gridWidth / 2 - 2);
  AddColumn(*gvCalcLines, new TNxTextColumn(gvCalcLines), u"colXValues", u"X-values", gridWidth / 2 - 2);
  auto* date = new TNxDateColumn(gvCalcLines);
  AddColumn(*gvCalcLines, date, u"colXValuesDate", u"X-values", gridWidth / 2 - 2);
  // With default and input value empty, an untouched input row reads as having no date.
  // ReadCalcLinePointInput would otherwise take a preset date for a typed one.
  date->SetDefaultValue(u"");
  date->SetInputValue(u"");
  // Points need a line to belong to, so the grid stays disabled until OnLvCalcLinesChange sees a
  // selection.
  gvCalcLines->SetEnabled(false);
  gvCalcLines->OnCellEditorKeyPress = [this](TObject* s, char16_t& k) { OnGridNumericKeyPress(s, k); };
  gvCalcLines->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnGvCalcLinesEditAccept(s, c, r, v, a);
  };
  gvCalcLines->OnInputAccept = [this](TObject* s, bool& a) { OnGvCalcLinesInputAccept(s, a); };
  gvCalcLines->OnEnter = [this](TObject*) { FocusInputColumn(gvCalcLines, FirstVisibleColumn(*gvCalcLines)); };
  btnDeleteCalcLineValue = AddDeleteButton(tsCalcLines, u"btnDeleteCalcLineValue", width - 36, 24);
  btnDeleteCalcLineValue->OnClick = [this](TObject* s) { OnDeleteCalcLineValueClick(s); };

  xbShowCalcLineName = MakeControl<TCheckBox>(this, tsCalcLines, u"xbShowCalcLineName", gridLeft, 168, 250, 17);
  xbShowCalcLineName->SetCaption(u"&Show calculated line names");
  xbSpecifyLabelPos = MakeControl<TCheckBox>(this, tsCalcLines, u"xbSpecifyLabelPos", gridLeft + 16, 190, 234, 17);
  xbSpecifyLabelPos->SetCaption(u"&Manually position line names");
  xbShowCalcLineName->OnClick = [this](TObject*) { UpdateControls(); };
  xbSpecifyLabelPos->OnClick = [this](TObject*) { UpdateControls(); };
  MakeLabel(this, tsCalcLines, u"lblLabelPosX", u"&X:", gridLeft + 32, 218);
  ebLabelPosX = MakeControl<TEdit>(this, tsCalcLines, u"ebLabelPosX", gridLeft + 50, 214, 90, 21);
  // The date box lies exactly over the number box, and UpdateLineControls shows the one that fits
  // the X type.
  dpLabelPosX = MakeControl<TDateTimePicker>(this, tsCalcLines, u"dpLabelPosX", gridLeft + 50, 214, 90, 21);
  dpLabelPosX->SetAllowEmpty(true);
  dpLabelPosX->SetText(u"");
  ebLabelPosY = MakeControl<TEdit>(this, tsCalcLines, u"ebLabelPosY", gridLeft + 168, 214, 80, 21);
  MakeLabel(this, tsCalcLines, u"lblLabelPosY", u"&Y:", gridLeft + 150, 218)->SetFocusControl(ebLabelPosY);
  for (TEdit* box : {ebLabelPosX, ebLabelPosY}) {
    box->OnKeyPress = [this](TObject* s, char16_t& key) { OnKeyPressNumericEditBox(s, key); };
    box->OnExit = [this](TObject* s) { OnExitNumericEdit(s); };
  }
  dpLabelPosX->OnExit = [this](TObject* s) { OnExitDatePicker(s); };
  cpCalcLineColor = AddColorBox(tsCalcLines, u"CalcLineColor", u"C&olor: ", gridLeft + 50, 244, clRed);
  // The label is found by name: "lbl" followed by the name given to AddColorBox above. Both texts
  // have to change together.
  static_cast<TControl*>(FindComponent(u"lblCalcLineColor"))->SetLeft(gridLeft);
  cpCalcLineColor->OnChange = [this](TObject* s) { OnCalcLineColorChange(s); };
  // This needs both X columns in place, so it comes after the grid is built.
  ShowCalcLineColumns();
}

// Builds one of the four reference-line grids. With fromControls both columns are drop-down lists
// of field names; otherwise values are typed, and the X grid gets an extra date column that moves
// its label from index 1 to index 2.
TNextGrid* TScatterPlotPropertyDialog::AddRefLineGrid(TPanel* panel, const char16_t* name, bool fromControls) {
  TNextGrid* grid = AddLineGrid(panel, name, 0, 0, panel->Width() - 36, panel->Height());
  grid->SetInputCaption(u"Click here to add a line");
  const int half = (grid->Width() - 4) / 2;
  const std::u16string stem = name;
  // The axis is read from the control's name: "gvXRefLines" contains "XRef" and "gvYRefLines" does
  // not. Renaming a grid can therefore change its columns.
  const bool x = stem.find(u"XRef") != std::u16string::npos;
  if (fromControls) {
    // The loop order gives Value index 0 and Label index 1, as kColRefValue and kColRefLabel
    // expect on either axis.
    for (const char16_t* caption : {u"Value", u"Label"}) {
      auto* column = new TNxComboBoxColumn(grid);
      column->SetStyle(TNxComboBoxStyle::cbsDropDownList);
      AddColumn(*grid, column, (stem + u"Col" + caption).c_str(), caption, half);
    }
    grid->OnInputAccept = [this](TObject* s, bool& a) { OnGvRefLinesDataSrcInputAccept(s, a); };
    grid->OnInputAdded = [grid](TObject*) { grid->ScrollToRow(grid->RowCount() - 1); };
    // Which labels can be chosen depends on the value in the same row, so the list is refilled
    // each time a label cell is about to be edited. The input row has a handler of its own below,
    // because its value is not held in a cell.
    grid->OnBeforeEdit = [this, grid](TObject*, int col, int row, bool&) {
      if (col == kColRefLabel) FillDataSourceLabels(grid, grid->Cells(kColRefValue, row));
    };
    grid->OnBeforeInputEdit = [this, grid](TObject*, int col, bool&) {
      if (col == kColRefLabel) FillDataSourceLabels(grid, grid->Columns()[kColRefValue]->InputValue());
    };
    // Entries picked from a list need no number or date check, so this kind of grid leaves before
    // the typing handlers are attached.
    return grid;
  }
  if (x) {
    // The order must match kColXRefValue, kColXRefDate and kColXRefLabel. The number column shares
    // index 0 with kColRefValue, which OnGridNumericKeyPress makes use of.
    AddColumn(*grid, new TNxTextColumn(grid), u"colXRefLinesValue", u"Value", half);
    auto* date = new TNxDateColumn(grid);
    AddColumn(*grid, date, u"colXRefLinesDateValue", u"Value", half);
    date->SetDefaultValue(u"");
    date->SetInputValue(u"");
    AddColumn(*grid, new TNxTextColumn(grid), u"colXRefLinesLabel", u"Label", half);
  } else {
    AddColumn(*grid, new TNxTextColumn(grid), u"colYRefLinesValue", u"Value", half);
    AddColumn(*grid, new TNxTextColumn(grid), u"colYRefLinesLabel", u"Label", half);
  }
  grid->OnCellEditorKeyPress = [this](TObject* s, char16_t& k) { OnGridNumericKeyPress(s, k); };
  grid->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnGvRefLinesEditAccept(s, c, r, v, a);
  };
  grid->OnInputAccept = [this](TObject* s, bool& a) { OnGvRefLinesInputAccept(s, a); };
  grid->OnEnter = [this, grid](TObject*) { FocusInputColumn(grid, FirstVisibleColumn(*grid)); };
  return grid;
}

// One lambda builds the whole block of an axis, shifted down by its top value. Each axis has two
// panels in the same place, one for typed values and one for fields, and its mode list decides
// which is visible.
void TScatterPlotPropertyDialog::BuildRefLinesPage() {
  tsRefLines = AddPage(u"tsRefLines", u"Reference Lines", kHelpRefLines);
  const int width = ClientWidthOfPage() - 16;
  const auto axis = [&](bool x, int top) {
    const std::u16string a = x ? u"X" : u"Y";
    MakeLabel(this, tsRefLines, (u"lbl" + a + u"RefLines").c_str(),
              x ? u"Vertical lines (X-axis values)" : u"Horizontal lines (Y-axis values)", 8, top + 4);
    // The reference makes the assignment below set the dialog's own member for this axis. The
    // panels and delete buttons further down work the same way.
    TComboBox*& mode = x ? cbXRefLineDataOption : cbYRefLineDataOption;
    mode =
        MakeControl<TComboBox>(this, tsRefLines, (u"cb" + a + u"RefLineDataOption").c_str(), 200, top, width - 192, 21);
    mode->SetStyle(csDropDownList);
    // The entries are chosen by index, so their order must stay that of ERefLineMode: 0 for typed
    // values, 1 for fields.
    mode->Items().Add(u"Manually enter data values");
    mode->Items().Add(u"Use data values from controls");
    mode->SetItemIndex(kRefManual);
    mode->OnChange = [this](TObject*) { UpdateControls(); };
    const auto panel = [&](const std::u16string& name) {
      auto* p = MakeControl<TPanel>(this, tsRefLines, name.c_str(), 8, top + 26, width, 74);
      p->SetBevelOuter(TBevelCut::bvNone);
      p->SetCaption(u"");
      return p;
    };
    TPanel*& grid = x ? pnlXRefLineGrid : pnlYRefLineGrid;
    TPanel*& source = x ? pnlXRefLineDataSrc : pnlYRefLineDataSrc;
    grid = panel(u"pnl" + a + u"RefLineGrid");
    source = panel(u"pnl" + a + u"RefLineDataSrc");
    (x ? gvXRefLines : gvYRefLines) = AddRefLineGrid(grid, (u"gv" + a + u"RefLines").c_str(), false);
    (x ? gvXRefLinesDataSrc : gvYRefLinesDataSrc) =
        AddRefLineGrid(source, (u"gv" + a + u"RefLinesDataSrc").c_str(), true);
    TBitBtn*& deleteManual = x ? btnDeleteXRefLine : btnDeleteYRefLine;
    TBitBtn*& deleteFields = x ? btnDeleteXRefLineDataSrc : btnDeleteYRefLineDataSrc;
    // AddRefLineGrid makes the grid 36 pixels narrower than the panel, and the button takes the
    // last 28. In a panel 484 wide the grid ends at 448 and the button starts at 456.
    deleteManual = AddDeleteButton(grid, (u"btnDelete" + a + u"RefLine").c_str(), width - 28, 0);
    deleteFields = AddDeleteButton(source, (u"btnDelete" + a + u"RefLineDataSrc").c_str(), width - 28, 0);
    for (TBitBtn* button : {deleteManual, deleteFields})
      button->OnClick = [this](TObject* s) { OnDeleteRefLinesClick(s); };
    (x ? cpXRefLineColor : cpYRefLineColor) =
        AddColorBox(tsRefLines, (a + u"RefLineColor").c_str(), x ? u"C&olor:" : u"&Color:", 60, top + 106, kGrey);
  };
  axis(true, 6);
  axis(false, 150);
  cbXRefLineLabelAngle = AddAngleList(tsRefLines, u"cbXRefLineLabelAngle", 112, u"Label &angle:");
  // The angle list shares its row with the X colour box, whose top is also 6 + 106 = 112. It and
  // its two labels are therefore moved to the right edge, the labels being reached through names
  // derived from the list's.
  cbXRefLineLabelAngle->SetLeft(width - 118);
  static_cast<TControl*>(FindComponent(u"lblcbXRefLineLabelAngle"))->SetLeft(width - 194);
  static_cast<TControl*>(FindComponent(u"lblDegreescbXRefLineLabelAngle"))->SetLeft(width - 52);
  // A label of another data source than its value's does not stay: the input row's is
  // emptied, a line's becomes "(None)". The X lines follow the same rule as the Y lines.
  for (TNextGrid* grid : {gvXRefLinesDataSrc, gvYRefLinesDataSrc}) {
    // Covers a new value in the input row. Comparing sources is enough, as FillDataSourceLabels
    // offers labels from the value's own source.
    grid->OnAfterInputEdit = [this, grid](TObject*, int col) {
      if (col != kColRefValue) return;
      TNxCustomColumn* label = grid->Columns()[kColRefLabel];
      const std::u16string value = grid->Columns()[kColRefValue]->InputValue();
      if (!label->InputValue().empty() && DataSourceOfField(label->InputValue()) != DataSourceOfField(value))
        label->SetInputValue(u"");
    };
    // Covers a new value in an existing line. If the value comes from a table and the label is one
    // of the form's own fields, the sources differ and the label is replaced.
    grid->OnChange = [this, grid](TObject*, int col, int row) {
      if (col != kColRefValue) return;
      const std::u16string label = grid->Cells(kColRefLabel, row);
      // An empty label and the none entry are not fields, so there is no source to compare.
      if (label.empty() || label == kNoneEntry) return;
      if (DataSourceOfField(label) != DataSourceOfField(grid->Cells(kColRefValue, row)))
        grid->SetCells(kColRefLabel, row, kNoneEntry);
    };
  }
  ShowXRefLineColumns();
}

// ---- Enabling and visibility ------------------------------------------------------------

void TScatterPlotPropertyDialog::UpdateLineControls() {
  if (!lvCalcLines) return;
  const bool line = FCalcLineSelected;
  xbShowCalcLineName->SetEnabled(line);
  // The check boxes form a chain, each read after the one above it has been settled. With no line
  // selected the name box is cleared, so the position box is cleared too and the position entries
  // are disabled. StoreCalcLine must have read the boxes before this happens.
  if (!line) xbShowCalcLineName->SetChecked(false);
  EnableColorBox(cpCalcLineColor, line);
  const bool showName = xbShowCalcLineName->Checked();
  xbSpecifyLabelPos->SetEnabled(showName);
  if (!showName) xbSpecifyLabelPos->SetChecked(false);
  const bool manual = xbSpecifyLabelPos->Checked();
  ebLabelPosX->SetVisible(FNumericX);
  dpLabelPosX->SetVisible(!FNumericX);
  auto* labelX = static_cast<TLabel*>(FindComponent(u"lblLabelPosX"));
  // The label's access key has to lead to the box that is visible, as a hidden one cannot take the
  // focus.
  labelX->SetFocusControl(FNumericX ? static_cast<TWinControl*>(ebLabelPosX) : dpLabelPosX);
  for (TWinControl* box : std::initializer_list<TWinControl*>{ebLabelPosX, dpLabelPosX, ebLabelPosY})
    EnableControlTree(box, manual, /*children=*/false);
  labelX->SetEnabled(manual);
  static_cast<TLabel*>(FindComponent(u"lblLabelPosY"))->SetEnabled(manual);

  // Switching the mode just swaps the panels. The lines of the hidden grid stay in it and return
  // when the mode is switched back, but SaveRefLines writes the visible grid.
  const bool xFields = cbXRefLineDataOption->ItemIndex() == kRefFromControls;
  const bool yFields = cbYRefLineDataOption->ItemIndex() == kRefFromControls;
  pnlXRefLineGrid->SetVisible(!xFields);
  pnlXRefLineDataSrc->SetVisible(xFields);
  pnlYRefLineGrid->SetVisible(!yFields);
  pnlYRefLineDataSrc->SetVisible(yFields);
}

// The delete buttons follow the row selection by polling in idle time, so code that adds, removes
// or deselects rows need not update them.
void TScatterPlotPropertyDialog::OnIdle(TObject*) {
  if (!lvCalcLines) return;
  btnDeleteCalcLineValue->SetEnabled(gvCalcLines->SelectedCount() > 0);
  btnDeleteXRefLine->SetEnabled(gvXRefLines->SelectedCount() > 0);
  btnDeleteYRefLine->SetEnabled(gvYRefLines->SelectedCount() > 0);
  btnDeleteXRefLineDataSrc->SetEnabled(gvXRefLinesDataSrc->SelectedCount() > 0);
  btnDeleteYRefLineDataSrc->SetEnabled(gvYRefLinesDataSrc->SelectedCount() > 0);
}

// Just the visibility changes: the texts in the hidden column stay, and StoreCalcLine reads both X
// columns.
void TScatterPlotPropertyDialog::ShowCalcLineColumns() {
  gvCalcLines->Columns()[kColCalcX]->SetVisible(FNumericX);
  gvCalcLines->Columns()[kColCalcXDate]->SetVisible(!FNumericX);
}

void TScatterPlotPropertyDialog::ShowXRefLineColumns() {
  gvXRefLines->Columns()[kColXRefValue]->SetVisible(FNumericX);
  gvXRefLines->Columns()[kColXRefDate]->SetVisible(!FNumericX);
}

// ---- Calculated lines -------------------------------------------------------------------

TScatterPlotPropertyDialog::CCalcLineData* TScatterPlotPropertyDialog::CalcLineOf(const TListItem* item) const {
  // The map is searched by the item's address. A null item or one already taken out finds nothing,
  // and callers use the null result as "no line".
  const auto found = FCalcLines.find(item);
  return found == FCalcLines.end() ? nullptr : found->second.get();
}

TScatterPlotPropertyDialog::CCalcLineData* TScatterPlotPropertyDialog::SelectedCalcLine() const {
  return lvCalcLines ? CalcLineOf(lvCalcLines->Selected()) : nullptr;
}

void TScatterPlotPropertyDialog::FitCalcLineColumn() {
  int width = lvCalcLines->Width() - 4;
  // The scroll bar takes its width from the list's inside, so the name column is narrowed once
  // there are more than 20 lines.
  if (lvCalcLines->Items().Count() > kListedLinesBeforeScrollBar) width -= GetSystemMetrics(SM_CXVSCROLL);
  lvCalcLines->Column(0)->SetWidth(std::max(width, 1));
}

// Adds an empty line with the default red and opens its name for typing. The map owns the record,
// while the item's data is a plain pointer to it.
void TScatterPlotPropertyDialog::OnAddCalcLineClick(TObject*) {
  auto record = std::make_unique<CCalcLineData>();
  TListItem* item = lvCalcLines->Items().Add();
  item->SetCaption(kNewCalcLine);
  // The pointer is taken before the record is moved into the map. Moving the unique_ptr leaves the
  // record at the same address.
  item->SetData(record.get());
  FCalcLines[item] = std::move(record);
  FitCalcLineColumn();
  item->EditCaption();
}

// Takes the line out of the map before its item goes, so change events raised by the deletion find
// no record and store nothing. The item must have a record in the map.
void TScatterPlotPropertyDialog::DeleteCalcLine(TListItem* item) {
  // The local variable keeps the record alive until the end of the method. ClearCalcLineGrid has
  // by then reset FShownCalcLine, so that pointer does not outlive its record.
  auto record = std::move(FCalcLines[item]);
  FCalcLines.erase(item);
  item->SetData(nullptr);
  item->Delete();
  ClearCalcLineGrid();
  FitCalcLineColumn();
}

void TScatterPlotPropertyDialog::OnLvCalcLinesKeyDown(TObject*, WORD& Key, TShiftState) {
  // While a name is being typed, Delete and F2 belong to its editor. Without this test Delete
  // would remove the whole line instead of a character.
  if (lvCalcLines->IsEditing()) return;
  TListItem* selected = lvCalcLines->Selected();
  if (!selected) return;
  if (Key == kDeleteKey) {
    DeleteCalcLine(selected);
    // The state is set here directly, so the controls are disabled without relying on a change
    // event from the list.
    FCalcLineSelected = false;
    gvCalcLines->SetEnabled(false);
    UpdateControls();
    // Zero marks the key as handled, so it is not processed further.
    Key = 0;
  } else if (Key == kF2Key) {
    selected->EditCaption();
    Key = 0;
  }
}

// A label position box that is enabled and holds a text that is no valid entry keeps the
// line selected; the box shows why when it is left.
void TScatterPlotPropertyDialog::OnLvCalcLinesChanging(TObject*, TListItem*, TItemChange Change, bool& AllowChange) {
  // Just changes of item state, such as the selection, can be refused; a new caption passes.
  if (Change != ctState) return;
  const auto invalid = [](TWinControl* box, const std::u16string& text, bool date) {
    // A hidden box is ignored even if it still holds a text: with a numeric X the date box plays
    // no part. Empty boxes do not hold the selection back either, whereas ValidateCalcLineLabels
    // hands empty texts to the validators too.
    if (!box->Enabled() || !box->Visible() || text.empty()) return false;
    return !(date ? ValidateDateText(text) : ValidateNumberText(text)).empty();
  };
  if (invalid(ebLabelPosX, ebLabelPosX->Text(), false) || invalid(dpLabelPosX, dpLabelPosX->Text(), true) ||
      invalid(ebLabelPosY, ebLabelPosY->Text(), false))
    AllowChange = false;
}

// Moving from one line to another concerns two items: the one left is stored and the grid emptied,
// the one entered is loaded by a posted step. In between FShownCalcLine is null, so controls that
// belong to neither line cannot be stored.
void TScatterPlotPropertyDialog::OnLvCalcLinesChange(TObject*, TListItem* Item, TItemChange Change) {
  if (Change != ctState || !Item) return;
  if (!Item->Selected()) {
    // Storing has to come first, because clearing empties the rows and resets FShownCalcLine,
    // without which StoreCalcLine does nothing.
    StoreCalcLine(CalcLineOf(Item));
    ClearCalcLineGrid();
  } else {
    // Loaded once the list has finished its change.
    PostStep(kLoadCalcLine);
  }
  // The list is asked rather than the item of this event, which may be the one just left while
  // another is already selected.
  FCalcLineSelected = lvCalcLines->Selected() != nullptr;
  gvCalcLines->SetEnabled(FCalcLineSelected);
  UpdateControls();
}

void TScatterPlotPropertyDialog::ClearCalcLineGrid() {
  // Reset before the rows go, so a store triggered during the clearing cannot overwrite the record
  // with a half-emptied grid.
  FShownCalcLine = nullptr;
  gvCalcLines->EndEditing();
  gvCalcLines->ClearRows();
  // The input row is not among the rows and must be emptied separately. StoreCalcLine would
  // otherwise add what is left in it to the next line.
  for (int column = 0; column < gvCalcLines->Columns().Count(); ++column)
    gvCalcLines->Columns()[column]->SetInputValue(u"");
}

// Texts that are no number or date are dropped, and X is read from the visible column alone, so at
// most one of the two X texts is filled. With Y "12" and X "abc" the point keeps its Y, has no X,
// and the result is false.
bool TScatterPlotPropertyDialog::ReadCalcLinePointInput(CCalcLineDataPt& point) const {
  const auto input = [this](int column) { return gvCalcLines->Columns()[column]->InputValue(); };
  point = {};
  if (const std::u16string y = input(kColCalcY); IsDoubleText(y, /*userFormat=*/true)) point.y = y;
  if (FNumericX) {
    if (const std::u16string x = input(kColCalcX); IsDoubleText(x, true)) point.xNumber = x;
  } else if (const std::u16string x = input(kColCalcXDate); IsUserDate(x)) {
    point.xDate = x;
  }
  return !point.y.empty() && !(point.xNumber.empty() && point.xDate.empty());
}

// SaveLines and the second half of ValidateCalcLineLabels read the records, not the controls. They
// see the latest edits of the selected line after this has run.
void TScatterPlotPropertyDialog::StoreSelectedCalcLine() { StoreCalcLine(SelectedCalcLine()); }

// Only the line the controls show is stored: a line selected but not yet loaded keeps its
// record as it is.
void TScatterPlotPropertyDialog::StoreCalcLine(CCalcLineData* record) {
  if (!record || record != FShownCalcLine) return;
  // Brings the text of a cell still being edited into the grid, so the loop below reads it.
  gvCalcLines->ApplyEditing();
  // Starting from an empty list makes a repeated store harmless: the point in the input row is
  // added once per store and does not pile up.
  record->points.clear();
  // The extra place is for the point that may still stand in the input row.
  record->points.reserve(static_cast<size_t>(gvCalcLines->RowCount()) + 1);
  record->color = cpCalcLineColor->SelectedColor();
  record->showName = xbShowCalcLineName->Checked();
  record->manualPosition = xbSpecifyLabelPos->Checked();
  record->labelXNumber = ebLabelPosX->Text();
  record->labelXDate = dpLabelPosX->Text();
  record->labelY = ebLabelPosY->Text();
  for (int row = 0; row < gvCalcLines->RowCount(); ++row) {
    // The values follow the order of the struct, X number, X date, Y, which is not the order of
    // the grid's columns.
    CCalcLineDataPt point{gvCalcLines->Cells(kColCalcX, row), gvCalcLines->Cells(kColCalcXDate, row),
                          gvCalcLines->Cells(kColCalcY, row)};
    double date = 0;
    // A text that does not convert, or converts to 0, is treated as no date. The number text is
    // kept as it is, so both X forms survive a change of the X type.
    if (!groundwork::ConvertStrToDate(point.xDate.c_str(), &date, LOCALE_USER_DEFAULT) || date == 0)
      point.xDate.clear();
    record->points.push_back(std::move(point));
  }
  // A point typed into the input row counts even when it was not confirmed.
  if (CCalcLineDataPt typed; ReadCalcLinePointInput(typed)) record->points.push_back(std::move(typed));
}

// Shows a record in the controls, or empties points and positions when there is none. Edits not
// stored before the call are lost.
void TScatterPlotPropertyDialog::LoadCalcLine(const CCalcLineData* record) {
  ClearCalcLineGrid();
  ebLabelPosX->SetText(u"");
  ebLabelPosY->SetText(u"");
  dpLabelPosX->SetText(u"");
  if (record) {
    // Set after ClearCalcLineGrid, which resets it. From here on StoreCalcLine and
    // OnCalcLineColorChange accept this record.
    FShownCalcLine = record;
    cpCalcLineColor->SetSelectedColor(record->color);
    xbShowCalcLineName->SetChecked(record->showName);
    xbSpecifyLabelPos->SetChecked(record->manualPosition);
    ebLabelPosX->SetText(record->labelXNumber);
    dpLabelPosX->SetText(record->labelXDate);
    ebLabelPosY->SetText(record->labelY);
    for (const CCalcLineDataPt& point : record->points) {
      // The count before AddRow is the index of the new row: with three rows present it is row 3.
      const int row = gvCalcLines->RowCount();
      gvCalcLines->AddRow();
      // All three columns are filled, the hidden one too. StoreCalcLine reads both X columns back,
      // so an omitted text would be lost at the next store.
      gvCalcLines->SetCells(kColCalcY, row, point.y);
      gvCalcLines->SetCells(kColCalcX, row, point.xNumber);
      gvCalcLines->SetCells(kColCalcXDate, row, point.xDate);
    }
  }
  gvCalcLines->ClearSelection();
  UpdateControls();
}

void TScatterPlotPropertyDialog::OnCalcLineColorChange(TObject*) {
  CCalcLineData* record = SelectedCalcLine();
  // Between the selection of a line and its posted loading the box still shows the colour of the
  // line before. The second test keeps that colour out of the new line's record.
  if (record && record == FShownCalcLine) record->color = cpCalcLineColor->SelectedColor();
}

void TScatterPlotPropertyDialog::OnGvCalcLinesEditAccept(TObject*, int ACol, int, std::u16string& Value, bool& Accept) {
  // Column 2 is tested as a date, the others as numbers. An empty date is refused, so editing
  // cannot take the date away from an existing point.
  Accept = ACol == kColCalcXDate ? IsUserDate(Value) : IsDoubleText(Value, /*userFormat=*/true);
}

void TScatterPlotPropertyDialog::InputBalloon(TNextGrid* grid, int column, int message) {
  // The balloon points at the cell of the input row, which is addressed by a row constant of its
  // own because it has no index among the rows.
  const TPoint at = GetGridCellScreenPos(grid, column, kNxInputRow);
  ShowBalloonHintAt(LoadLvString(message), bkError, at.X, at.Y);
}

// Takes the input row through Y and then X. With Y "5" and no X the entry is refused and the caret
// goes to X; once X holds "7" the point is accepted and the caret returns to Y for the next one.
// The caret moves by posted steps, after the grid has finished this event.
void TScatterPlotPropertyDialog::OnGvCalcLinesInputAccept(TObject*, bool& Accept) {
  Accept = false;
  CCalcLineDataPt point;
  // The result is not needed, as the tests below find out which half is missing. A text that was
  // filtered out counts as missing here and moves the caret without a balloon.
  ReadCalcLinePointInput(point);
  const int xColumn = FNumericX ? kColCalcX : kColCalcXDate;
  if (point.y.empty()) return PostStep(kFocusCalcY);
  if (!IsUserNumber(point.y)) {
    InputBalloon(gvCalcLines, kColCalcY, IDS_ENTER_NUMBER);
    return PostStep(kFocusCalcY);
  }
  if (point.xNumber.empty() && point.xDate.empty()) return PostStep(kFocusCalcX);
  if (!point.xNumber.empty() && !IsUserNumber(point.xNumber)) {
    InputBalloon(gvCalcLines, xColumn, IDS_ENTER_NUMBER);
    return PostStep(kFocusCalcX);
  }
  if (!point.xDate.empty() && !IsUserDate(point.xDate)) {
    InputBalloon(gvCalcLines, xColumn, IDS_ENTER_DATE);
    return PostStep(kFocusCalcX);
  }
  Accept = true;
  PostStep(kFocusCalcY);
}

void TScatterPlotPropertyDialog::OnDeleteCalcLineValueClick(TObject*) {
  DeleteSelectedRows(*gvCalcLines);
  FitCalcLineColumn();
}

void TScatterPlotPropertyDialog::OnGridNumericKeyPress(TObject* Sender, char16_t& Key) {
  auto* grid = dynamic_cast<TNextGrid*>(Sender);
  if (!grid) return;
  const int column = grid->EditingColumn();
  // Column 0 holds the number in either typed reference grid, so one constant serves both axes.
  // Date and label columns take any key.
  const bool numeric = grid == gvCalcLines ? column == kColCalcY || column == kColCalcX : column == kColRefValue;
  if (!numeric) return;
  auto* editor = dynamic_cast<TCustomEdit*>(grid->InplaceEditor());
  if (!editor) return;
  // The selection is passed as start and end, not as start and length: with the caret at 2 and
  // three characters selected it is 2 to 5.
  IsNumericKeyAllowed(Key, editor->Text(), editor->SelStart(), editor->SelStart() + editor->SelLength(),
                      /*noDecimals=*/false, /*noNegatives=*/false);
}

// The X type changed: the selected line was stored, positions typed for the other type
// no longer hold, and the grids show the X column of the new type.
void TScatterPlotPropertyDialog::LinesFollowXType() {
  if (!lvCalcLines) return;
  // Cleared for each record before the selected one is loaded below, so the check box shows the
  // new state.
  for (auto& [item, record] : FCalcLines) record->manualPosition = false;
  ShowCalcLineColumns();
  ShowXRefLineColumns();
  // The points keep their texts of the other type. A point with X "3" shows an empty X after a
  // switch to dates, and its "3" again after switching back.
  LoadCalcLine(SelectedCalcLine());
  RefillXRefLineDataSourceValues();
}

// Returns true for a valid text. Otherwise it brings the box into view, puts the focus there and
// shows the message. A null line means that the text is the one already standing in the box.
bool TScatterPlotPropertyDialog::CheckLabelPosition(TWinControl* box, const std::u16string& text, bool date,
                                                    TListItem* line) {
  const std::u16string message = date ? ValidateDateText(text) : ValidateNumberText(text);
  if (message.empty()) return true;
  if (line && lvCalcLines->Selected() != line) {
    lvCalcLines->SetSelected(line);
    // The selection just posts its loading, which would come after the balloon. Loading at once
    // puts the faulty text into the box before it is pointed at.
    LoadCalcLine(CalcLineOf(line));
  }
  // The page has to be in front and the box enabled before the focus is set, as a control that is
  // hidden or disabled cannot take it.
  pcPages->SetActivePage(tsCalcLines);
  EnableControlTree(box, true, /*children=*/false);
  if (box->CanFocus()) box->SetFocus();
  ShowBalloonHintForControl(message, bkError, box);
  return false;
}

// Checks the boxes first and the records second. Once the boxes are valid, OnLvCalcLinesChanging
// has no reason to refuse when CheckLabelPosition selects another line.
bool TScatterPlotPropertyDialog::ValidateCalcLineLabels() {
  if (ebLabelPosX->Enabled() && ebLabelPosX->Visible() &&
      !CheckLabelPosition(ebLabelPosX, ebLabelPosX->Text(), false, nullptr))
    return false;
  if (dpLabelPosX->Enabled() && dpLabelPosX->Visible() &&
      !CheckLabelPosition(dpLabelPosX, dpLabelPosX->Text(), true, nullptr))
    return false;
  // The Y box needs no test of visibility, because it is shown for either X type.
  if (ebLabelPosY->Enabled() && !CheckLabelPosition(ebLabelPosY, ebLabelPosY->Text(), false, nullptr)) return false;
  for (int i = 0; i < lvCalcLines->Items().Count(); ++i) {
    TListItem* item = lvCalcLines->Items().Item(i);
    const CCalcLineData* record = CalcLineOf(item);
    // A line whose label is placed automatically may hold leftover position texts, which do not
    // block the dialog.
    if (!record || !record->manualPosition) continue;
    const bool xValid = FNumericX ? CheckLabelPosition(ebLabelPosX, record->labelXNumber, false, item)
                                  : CheckLabelPosition(dpLabelPosX, record->labelXDate, true, item);
    if (!xValid || !CheckLabelPosition(ebLabelPosY, record->labelY, false, item)) return false;
  }
  return true;
}

void TScatterPlotPropertyDialog::LinesShown() {
  // Selecting the first line starts its loading through OnLvCalcLinesChange, so the point grid is
  // usable from the start. An existing selection is kept.
  if (lvCalcLines->Items().Count() > 0 && !lvCalcLines->Selected())
    lvCalcLines->SetSelected(lvCalcLines->Items().Item(0));
}

void TScatterPlotPropertyDialog::FreeLineRecords() {
  if (!lvCalcLines) return;
  // The items outlive their records here, so their pointers are cleared first. Afterwards
  // CalcLineOf finds nothing, and a later deselection stores nothing.
  for (int i = 0; i < lvCalcLines->Items().Count(); ++i) lvCalcLines->Items().Item(i)->SetData(nullptr);
  FCalcLines.clear();
}

// ---- Reference lines --------------------------------------------------------------------

void TScatterPlotPropertyDialog::OnGvRefLinesEditAccept(TObject* Sender, int ACol, int, std::u16string& Value,
                                                        bool& Accept) {
  if (Sender == gvXRefLines) {
    // Label columns match none of these tests and keep the answer the grid came with.
    if (ACol == kColXRefValue) Accept = IsDoubleText(Value, /*userFormat=*/true);
    if (ACol == kColXRefDate) Accept = IsUserDate(Value);
  } else if (ACol == kColRefValue) {
    Accept = IsDoubleText(Value, /*userFormat=*/true);
  }
}

void TScatterPlotPropertyDialog::OnGvRefLinesInputAccept(TObject* Sender, bool& Accept) {
  Accept = false;
  const bool x = Sender == gvXRefLines;
  TNextGrid* grid = x ? gvXRefLines : gvYRefLines;
  const bool date = x && !FNumericX;
  // The typed X grid has its value in column 0 or 1 and its label in column 2, the Y grid has them
  // in 0 and 1.
  const int valueColumn = x ? (date ? kColXRefDate : kColXRefValue) : kColRefValue;
  const int labelColumn = x ? kColXRefLabel : kColRefLabel;
  const int valueStep = x ? kFocusXRefValue : kFocusYRefValue;
  const int labelStep = x ? kFocusXRefLabel : kFocusYRefLabel;
  const std::u16string value = grid->Columns()[valueColumn]->InputValue();
  const std::u16string label = grid->Columns()[labelColumn]->InputValue();
  if (value.empty()) {
    // A row without value and label is left quietly. The balloon appears when a label was typed
    // without the value it belongs to.
    if (!label.empty()) InputBalloon(grid, valueColumn, date ? IDS_ENTER_DATE : IDS_ENTER_NUMBER);
    return PostStep(valueStep);
  }
  // A label is optional but offered once. Confirming "10" in the value column moves the caret to
  // the label, and confirming there with no label accepts the line. A faulty value typed without a
  // label is therefore reported at the second confirmation.
  if (label.empty() && grid->SelectedColumn() != labelColumn) return PostStep(labelStep);
  if (!date && !IsUserNumber(value)) {
    InputBalloon(grid, valueColumn, IDS_ENTER_NUMBER);
    return PostStep(valueStep);
  }
  if (date && !IsUserDate(value)) {
    InputBalloon(grid, valueColumn, IDS_ENTER_DATE);
    return PostStep(valueStep);
  }
  Accept = true;
  PostStep(valueStep);
}

void TScatterPlotPropertyDialog::OnGvRefLinesDataSrcInputAccept(TObject* Sender, bool& Accept) {
  auto* grid = static_cast<TNextGrid*>(Sender);
  const std::u16string value = grid->Columns()[kColRefValue]->InputValue();
  TNxCustomColumn* label = grid->Columns()[kColRefLabel];
  // A value is all that is required. A missing label, or one from another source, becomes the none
  // entry instead of holding the line back.
  Accept = !value.empty();
  if (!Accept) return;
  if (label->InputValue().empty() || DataSourceOfField(label->InputValue()) != DataSourceOfField(value))
    label->SetInputValue(kNoneEntry);
}

void TScatterPlotPropertyDialog::OnDeleteRefLinesClick(TObject* Sender) {
  // Each button acts on its own grid, so the lines of the mode not shown are left alone.
  if (Sender == btnDeleteXRefLine) DeleteSelectedRows(*gvXRefLines);
  if (Sender == btnDeleteYRefLine) DeleteSelectedRows(*gvYRefLines);
  if (Sender == btnDeleteXRefLineDataSrc) DeleteSelectedRows(*gvXRefLinesDataSrc);
  if (Sender == btnDeleteYRefLineDataSrc) DeleteSelectedRows(*gvYRefLinesDataSrc);
}

void TScatterPlotPropertyDialog::FocusInputColumn(TNextGrid* grid, int column) {
  // This also runs when the grid receives the focus, and moving to the input row would then
  // disturb a cell already being edited.
  if (!grid->CanFocus() || grid->Editing()) return;
  grid->SetSelectedColumn(column);
  grid->InputColumn(column, grid->Columns()[column]->InputValue());
}

// Input restarts with what the input row already holds, so a refused entry stays as typed.
void TScatterPlotPropertyDialog::RunPostedStep(int step) {
  const auto restart = [](TNextGrid* grid, int column) {
    grid->EndEditing();
    grid->SetSelectedColumn(column);
    grid->InputColumn(column, grid->Columns()[column]->InputValue());
  };
  switch (step) {
    case kFocusCalcY: return restart(gvCalcLines, kColCalcY);
    // The X column is chosen when the step runs, not when it was posted, so it fits the X type
    // then in force.
    case kFocusCalcX: return restart(gvCalcLines, FNumericX ? kColCalcX : kColCalcXDate);
    case kFocusXRefValue:
      // In date mode the input date is emptied before typing restarts, so the next line does not
      // begin with the previous date.
      if (!FNumericX) gvXRefLines->Columns()[kColXRefDate]->SetInputValue(u"");
      return restart(gvXRefLines, FNumericX ? kColXRefValue : kColXRefDate);
    case kFocusXRefLabel: return restart(gvXRefLines, kColXRefLabel);
    case kFocusYRefValue: return restart(gvYRefLines, kColRefValue);
    case kFocusYRefLabel: return restart(gvYRefLines, kColRefLabel);
    // Loads the line selected now. If the selection moved on after the posting, that later line is
    // loaded; with none selected the controls are emptied.
    case kLoadCalcLine: return LoadCalcLine(SelectedCalcLine());
    default: return;
  }
}

// ---- Field lists of the data-source grids -----------------------------------------------

void TScatterPlotPropertyDialog::OnTablesListed(const std::vector<std::u16string>& tables) {
  // The lists are emptied even without a form, so fields of an earlier listing cannot be found.
  FFieldLists.clear();
  if (!Form()) return;
  std::vector<std::u16string> global;
  for (int types : {kNumericTypes, kDateTypes, kAnyTypes}) {
    // The vector is reused for the three masks, so the names of the previous one must go.
    global.clear();
    GetFieldNamesGlobal(Form()->GetNoDataXmlDoc(), global, types, kSingleOrListForms);
    FFieldLists[u""][types] = global;
    for (const std::u16string& table : tables) FFieldLists[table][types] = ColumnsOf(table, types, kSingleOrListForms);
  }
  FillDataSourceColumn(gvYRefLinesDataSrc, kNumericTypes);
  // The refill also empties the rows of the X field grid, so lines from the model have to be
  // loaded after the tables are listed.
  RefillXRefLineDataSourceValues();
}

void TScatterPlotPropertyDialog::FillDataSourceColumn(TNextGrid* grid, int types) {
  std::vector<std::u16string> names;
  for (const auto& [source, lists] : FFieldLists)
    if (const auto found = lists.find(types); found != lists.end())
      names.insert(names.end(), found->second.begin(), found->second.end());
  // The removal below drops equal names just where they are neighbours, so sorting must come
  // first. A field found in a table and on the form then appears once.
  std::stable_sort(names.begin(), names.end(), groundwork::CompareStringPredicate());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  auto* column = static_cast<TNxComboBoxColumn*>(grid->Columns()[kColRefValue]);
  column->Items().Clear();
  for (const std::u16string& name : names) column->Items().Add(name);
}

void TScatterPlotPropertyDialog::RefillXRefLineDataSourceValues() {
  // The X type can be settled before the page is built, and then there is no grid to fill.
  if (!gvXRefLinesDataSrc) return;
  FillDataSourceColumn(gvXRefLinesDataSrc, FNumericX ? kNumericTypes : kDateTypes);
  gvXRefLinesDataSrc->EndEditing();
  // Fields already chosen were of the former type, dates instead of numbers or the reverse, so the
  // rows and the input row are emptied with the list.
  gvXRefLinesDataSrc->ClearRows();
  for (int column = 0; column < gvXRefLinesDataSrc->Columns().Count(); ++column)
    gvXRefLinesDataSrc->Columns()[column]->SetInputValue(u"");
}

std::u16string TScatterPlotPropertyDialog::DataSourceOfField(const std::u16string& field) const {
  std::u16string result;
  // The map runs in key order with the empty key of the form's own fields first. That hit is kept
  // while the search goes on, and the first table holding the field ends it. A field on the form
  // and in tables "Adults" and "Visits" gives "Adults"; a field found nowhere gives the same empty
  // result as an own field.
  for (const auto& [source, lists] : FFieldLists) {
    const auto any = lists.find(kAnyTypes);
    if (any == lists.end() || std::find(any->second.begin(), any->second.end(), field) == any->second.end()) continue;
    result = source;
    if (!result.empty()) break;
  }
  return result;
}

void TScatterPlotPropertyDialog::FillDataSourceLabels(TNextGrid* grid, const std::u16string& value) {
  std::vector<std::u16string> names;
  // The value's source is looked up with the mask for any type, since a label need not be a number
  // or a date. A value found nowhere leads to the form's own fields.
  if (const auto source = FFieldLists.find(DataSourceOfField(value)); source != FFieldLists.end())
    if (const auto any = source->second.find(kAnyTypes); any != source->second.end()) names = any->second;
  std::stable_sort(names.begin(), names.end(), groundwork::CompareStringPredicate());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  auto* column = static_cast<TNxComboBoxColumn*>(grid->Columns()[kColRefLabel]);
  column->Items().Clear();
  // Added after the sort, so the none entry stays at the top and is there even when no field is
  // found.
  column->Items().Add(kNoneEntry);
  for (const std::u16string& name : names) column->Items().Add(name);
}

// ---- Loading and writing ----------------------------------------------------------------

TNextGrid* TScatterPlotPropertyDialog::RefLineGrid(int direction) const {
  const bool x = direction == CScatterplotProxy::rldX;
  const TComboBox* mode = x ? cbXRefLineDataOption : cbYRefLineDataOption;
  if (mode->ItemIndex() == kRefFromControls) return x ? gvXRefLinesDataSrc : gvYRefLinesDataSrc;
  return x ? gvXRefLines : gvYRefLines;
}

// The X type must be known before the call, as it decides how typed X values are converted and
// which column receives them.
void TScatterPlotPropertyDialog::LoadRefLines(const CScatterplotProxy& model, int direction) {
  const auto axis = static_cast<CScatterplotProxy::ERefLineDirection>(direction);
  const bool x = axis == CScatterplotProxy::rldX;
  for (int i = 0; i < model.GetNumberOfRefLines(axis); ++i) {
    CScatterplotProxy::CRefLineData line;
    model.GetRefLine(axis, i, line);
    const bool fromControls = line.type == 1;
    // Colour and mode exist once per axis in the dialog, so the first line decides them for the
    // rest. The mode has to be set before RefLineGrid is asked below.
    if (i == 0) {
      LoadColor(*(x ? cpXRefLineColor : cpYRefLineColor), line.color);
      (x ? cbXRefLineDataOption : cbYRefLineDataOption)->SetItemIndex(fromControls ? kRefFromControls : kRefManual);
    }
    TNextGrid* grid = RefLineGrid(direction);
    std::u16string value, label = Wide(line.label);
    int valueColumn = kColRefValue, labelColumn = kColRefLabel;
    if (grid == gvXRefLines || grid == gvYRefLines) {
      if (x) {
        valueColumn = FNumericX ? kColXRefValue : kColXRefDate;
        labelColumn = kColXRefLabel;
      }
      // Typed values are converted to the user's format, whereas field names further down are
      // shown as stored.
      value = x && !FNumericX ? ShownDate(line.value) : ShownNumber(line.value);
    } else {
      value = Wide(line.value);
      if (label.empty()) label = kNoneEntry;
    }
    // A value that does not convert for the current X type gets no row, and so is not written back
    // either.
    if (value.empty()) continue;
    const int row = grid->RowCount();
    grid->AddRow();
    grid->SetCells(valueColumn, row, value);
    grid->SetCells(labelColumn, row, label);
  }
}

// Makes a record and a list item for each stored line, then fills the reference grids. FNumericX
// must already be set, because each stored X is read as the type it names.
void TScatterPlotPropertyDialog::LoadLines(const CScatterplotProxy& model) {
  for (int i = 0; i < model.GetNumberOfCalcLines(); ++i) {
    CScatterplotProxy::CCalcLineData line;
    model.GetCalcLine(i, line);
    auto record = std::make_unique<CCalcLineData>();
    record->showName = line.bShowName;
    record->manualPosition = line.bLabelPosSpecified;
    // An empty colour text keeps the record's default red, and one that does not convert is set to
    // the same red.
    if (!line.color.empty() && !ChartColorFromText(line.color, record->color)) record->color = clRed;
    if (record->manualPosition) {
      if (FNumericX)
        record->labelXNumber = ShownNumber(line.labelPosX);
      else
        record->labelXDate = ShownDate(line.labelPosX);
      record->labelY = ShownNumber(line.labelPosY);
    }
    for (const auto& [px, py] : line.points) {
      CCalcLineDataPt point;
      if (FNumericX)
        point.xNumber = ShownNumber(px);
      else
        point.xDate = ShownDate(px);
      // A point whose text does not convert is still added, with an empty cell the user can fill.
      // SaveLines leaves it out if it stays incomplete.
      point.y = ShownNumber(py);
      record->points.push_back(std::move(point));
    }
    TListItem* item = lvCalcLines->Items().Add();
    item->SetCaption(Wide(line.label));
    item->SetData(record.get());
    FCalcLines[item] = std::move(record);
  }
  FitCalcLineColumn();
  LoadRefLines(model, CScatterplotProxy::rldY);
  LoadRefLines(model, CScatterplotProxy::rldX);
  // The label angle of the vertical lines is kept in the model as the tick label angle of the
  // non-primary X scale. SaveLines writes it back to the same place.
  cbXRefLineLabelAngle->SetItemIndex(AngleIndex(model.GetXScaleTickLabelAngle(/*primary=*/false)));
}

// Writes the lines of the grid that the mode shows. Those left in the other grid of the axis are
// not saved.
void TScatterPlotPropertyDialog::SaveRefLines(CScatterplotProxy& model, int direction) const {
  const auto axis = static_cast<CScatterplotProxy::ERefLineDirection>(direction);
  const bool x = axis == CScatterplotProxy::rldX;
  TNextGrid* grid = RefLineGrid(direction);
  const bool fromControls = grid == gvXRefLinesDataSrc || grid == gvYRefLinesDataSrc;
  const bool date = x && !FNumericX;
  // Both field grids and the typed Y grid have value and label in columns 0 and 1; the typed X
  // grid alone has them in 0 or 1 and in 2.
  const int valueColumn = fromControls || !x ? kColRefValue : (date ? kColXRefDate : kColXRefValue);
  const int labelColumn = fromControls || !x ? kColRefLabel : kColXRefLabel;
  const std::string color = ChartColorText((x ? cpXRefLineColor : cpYRefLineColor)->SelectedColor());
  const auto add = [&](const std::u16string& typed, const std::u16string& label) {
    // A field name passes unchanged, while a typed value is converted from the user's format. A
    // value that fails to convert is empty and its line is skipped.
    const std::u16string value = fromControls ? typed : (date ? StoredDate(typed) : StoredNumber(typed));
    if (value.empty()) return;
    CScatterplotProxy::CRefLineData line;
    line.value = Utf8(value);
    // The reverse of loading: the none entry exists in the dialog alone, and the model receives an
    // empty label for it.
    line.label = label == kNoneEntry ? std::string() : Utf8(label);
    line.color = color;
    line.type = fromControls ? 1 : 0;
    model.AddRefLine(axis, line);
  };
  for (int row = 0; row < grid->RowCount(); ++row) add(grid->Cells(valueColumn, row), grid->Cells(labelColumn, row));
  // A line typed into the input row but not confirmed is written too.
  if (const std::u16string typed = grid->Columns()[valueColumn]->InputValue(); !typed.empty())
    add(typed, grid->Columns()[labelColumn]->InputValue());
}

// Works from the records, so StoreSelectedCalcLine has to run before it for the latest edits to
// count.
void TScatterPlotPropertyDialog::SaveLines(CScatterplotProxy& model) const {
  const auto storedX = [this](const std::u16string& number, const std::u16string& date) {
    return FNumericX ? StoredNumber(number) : StoredDate(date);
  };
  // The list gives the order in which lines are written. FCalcLines is ordered by item address and
  // would mix them up.
  for (int i = 0; i < lvCalcLines->Items().Count(); ++i) {
    const TListItem* item = lvCalcLines->Items().Item(i);
    const CCalcLineData* record = CalcLineOf(item);
    if (!record) continue;
    CScatterplotProxy::CCalcLineData line;
    line.label = Utf8(item->Caption());
    line.bShowName = record->showName;
    line.bLabelPosSpecified = record->manualPosition;
    line.color = ChartColorText(record->color);
    // A position text that is empty or does not convert is written as an empty position.
    line.labelPosX = Utf8(storedX(record->labelXNumber, record->labelXDate));
    line.labelPosY = Utf8(StoredNumber(record->labelY));
    for (const CCalcLineDataPt& point : record->points) {
      const std::u16string px = storedX(point.xNumber, point.xDate), py = StoredNumber(point.y);
      // A point needs both halves. Of the points ("1", "5") and ("", "7") just the first is
      // written.
      if (!px.empty() && !py.empty()) line.points.emplace_back(Utf8(px), Utf8(py));
    }
    // A line without one complete point is left out.
    if (!line.points.empty()) model.AddCalcLine(line);
  }
  SaveRefLines(model, CScatterplotProxy::rldY);
  SaveRefLines(model, CScatterplotProxy::rldX);
  model.SetXScaleTickLabelAngle(/*primary=*/false, SelectedAngle(*cbXRefLineLabelAngle));
}
