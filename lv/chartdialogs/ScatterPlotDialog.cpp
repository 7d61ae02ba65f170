/*
 * Runs the property pages of a scatterplot: its series, axis types, fixed scales, labels and
 * lines. Every series is an item of lvLines with a CVariableSelections record that FSeries owns
 * under the item's pointer. The lists, marker button and colour box on the General page show the
 * selected series, and their change handlers write straight into its record. A new data source or
 * X type refills the column lists and then adjusts the records to them. FNumericX decides
 * throughout whether X works with numbers in edit boxes or dates in pickers. ValidateKind checks
 * the entries, ModelFromControls builds the new model, and FreeItemData drops the records on
 * closing.
 */
#include "lv/chartdialogs/ScatterPlotDialog.h"

#include <array>
#include <vector>

#include "core/charts/ScatterplotProxy.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormCtrlMarkup.h"
#include "groundwork/DateUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"

using namespace vcl;

namespace {

constexpr int kNumericTypes = 3, kDateTypes = 8, kLabelTypes = 15, kSingleOrListForms = 3;
constexpr int kSideLabelLeft = 190, kSideLeft = 270, kSideWidth = 134, kMarkerSize = 16;
constexpr WORD kDeleteKey = 46, kF2Key = 113;
constexpr const char16_t* kNewSeries = u"New Line";
constexpr const char16_t* kShortDate = u"ddddd";

// Both texts are in the form the chart stores: the symbol by name and the colour as #RRGGBB, which
// ChartColorFromText turns into a TColor.
struct MarkerRow {
  const char* symbol;
  const char* color;
};
// Marker index, symbol stored in the chart and first colour; the index is also the image
// and the palette cell (row * 2 + column).
constexpr std::array<MarkerRow, TScatterPlotPropertyDialog::kMarkerCount> kMarkers{{{"TriangleUp", "#0000FF"},
                                                                                    {"TriangleDown", "#008000"},
                                                                                    {"Square", "#FF0000"},
                                                                                    {"Diamond", "#800080"},
                                                                                    {"Circle", "#FF8C00"},
                                                                                    {"Cross", "#800000"},
                                                                                    {"XCross", "#008080"},
                                                                                    {"HourGlass", "#FF00FF"},
                                                                                    {"TriangleLeft", "#00FF00"},
                                                                                    {"TriangleRight", "#00FFFF"}}};

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }
std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

TColor MarkerColor(int index) {
  TColor color = clBlack;
  ChartColorFromText(TScatterPlotPropertyDialog::MarkerDefaultColor(index), color);
  return color;
}

// The outline of a marker in a cell of kMarkerSize; an empty outline draws a circle.
std::vector<TPoint> MarkerOutline(int index) {
  // Points are listed in the order the outline is walked, and Polygon joins the last to the first.
  // They stay between 1 and 15 to fit the 16-pixel cell. Index 4, the circle, has no case and
  // falls to the empty default.
  switch (index) {
    case 0: return {{8, 2}, {14, 13}, {2, 13}};
    case 1: return {{2, 3}, {14, 3}, {8, 14}};
    case 2: return {{3, 3}, {13, 3}, {13, 13}, {3, 13}};
    case 3: return {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
    case 5:
      return {{6, 2},   {10, 2}, {10, 6}, {14, 6}, {14, 10}, {10, 10},
              {10, 14}, {6, 14}, {6, 10}, {2, 10}, {2, 6},   {6, 6}};
    case 6:
      return {{3, 1}, {8, 6}, {13, 1}, {15, 3}, {10, 8}, {15, 13}, {13, 15}, {8, 10}, {3, 15}, {1, 13}, {6, 8}, {1, 3}};
    // The order makes the two slanted edges cross in the middle, which gives the two triangles of
    // the hourglass. Swapping the last two points would draw a square.
    case 7: return {{2, 2}, {14, 2}, {2, 14}, {14, 14}};
    case 8: return {{2, 8}, {13, 2}, {13, 14}};
    case 9: return {{3, 2}, {14, 8}, {3, 14}};
    default: return {};
  }
}

}  // namespace

// An index outside the table gives an empty name rather than reading past its end. LoadControls
// takes an empty symbol as a sign to choose the marker by the position of the series.
std::string TScatterPlotPropertyDialog::MarkerSymbolName(int index) {
  return index >= 0 && index < kMarkerCount ? kMarkers[index].symbol : "";
}

std::string TScatterPlotPropertyDialog::MarkerDefaultColor(int index) {
  return index >= 0 && index < kMarkerCount ? kMarkers[index].color : "";
}

// Names are compared exactly, including case, and an unknown one becomes marker 0, TriangleUp. An
// empty name would end there too, which is why LoadControls tests for it before calling.
int TScatterPlotPropertyDialog::MarkerIndexOfSymbol(const std::string& symbol) {
  for (int i = 0; i < kMarkerCount; ++i)
    if (symbol == kMarkers[i].symbol) return i;
  return 0;
}

// Returns the message to show, or an empty string when the text is valid. The final parse uses the
// same user format as ValidateScales and SaveScales, so a text accepted here can also be read
// there.
std::u16string TScatterPlotPropertyDialog::ValidateNumberText(const std::u16string& text) {
  if (text.empty()) return LoadLvString(IDS_ENTER_NUMBER);
  CFormCtrlDataValidation validation(/*flag=*/true);
  validation.SetDataType(eCtrlDataTypeDecimal);
  std::u16string message;
  if (!validation.Validate(text.c_str(), message, /*userForm=*/true)) return message;
  return TryParseDouble(text, nullptr, /*userFormat=*/true) ? std::u16string() : LoadLvString(IDS_ENTER_NUMBER);
}

// Same contract as ValidateNumberText: an empty result means a valid date. Empty text is refused,
// so callers that allow an empty picker must test for that first.
std::u16string TScatterPlotPropertyDialog::ValidateDateText(const std::u16string& text) {
  double date = 0;
  if (!text.empty() && groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT)) return {};
  return LoadLvString(IDS_ENTER_DATE);
}

// ---- Construction -----------------------------------------------------------------------

TScatterPlotPropertyDialog::TScatterPlotPropertyDialog(TComponent* AOwner)
    : TChartDialogBase(AOwner, u"ScatterPlotPropertyDialog", u"Scatterplot Properties") {
  // All pages must be built before the two update calls at the end, which reach controls across
  // them and look up some labels by name. As there is no series yet, UpdateSeriesControls leaves
  // the series controls disabled.
  BuildGeneralPage();
  BuildScalesPage();
  AddLabelsPage(kHelpLabels, u"Scatterplot", u"", u"");
  BuildLinePages();
  BuildOptionsPage();
  SetHelpContext(kHelpGeneral);
  UpdateSeriesControls();
  UpdateControls();
}

TScatterPlotPropertyDialog::~TScatterPlotPropertyDialog() {
  // The handlers come off first, so that list events during teardown cannot call into this object
  // once its records are gone.
  lvLines->OnChange = nullptr;
  lvCalcLines->OnChanging = nullptr;
  lvCalcLines->OnChange = nullptr;
  FSeries.clear();
}

void TScatterPlotPropertyDialog::BuildGeneralPage() {
  tsGeneral->SetHelpContext(kHelpGeneral);
  cbXVarDataType = MakeControl<TComboBox>(this, tsGeneral, u"cbXVarDataType", 8, 76, 392, 21);
  cbXVarDataType->SetStyle(csDropDownList);
  for (const char16_t* item : {u"Plot numeric values on X-axis", u"Plot date values on X-axis"})
    cbXVarDataType->Items().Add(item);
  cbXVarDataType->SetItemIndex(kXNumbers);
  cbXVarDataType->OnChange = [this](TObject* s) { OnXVarTypeChange(s); };
  BuildSeriesControls();
}

TComboBox* TScatterPlotPropertyDialog::AddSideList(const char16_t* name, const char16_t* label, int top) {
  auto* list = MakeControl<TComboBox>(this, tsGeneral, name, kSideLeft, top, kSideWidth, 21);
  list->SetStyle(csDropDownList);
  // The label's name is "lbl" followed by the name of the list. UpdateSeriesControls finds it by
  // that rule to enable or disable it with the list.
  MakeLabel(this, tsGeneral, (std::u16string(u"lbl") + name).c_str(), label, kSideLabelLeft, top + 4)
      ->SetFocusControl(list);
  return list;
}

void TScatterPlotPropertyDialog::BuildSeriesControls() {
  lvLines = MakeControl<TListView>(this, tsGeneral, u"lvLines", 8, 124, 170, 140);
  MakeLabel(this, tsGeneral, u"lbllvLines", u"&Series:", 8, 108)->SetFocusControl(lvLines);
  lvLines->SetViewStyle(vsReport);
  lvLines->SetShowColumnHeaders(false);
  lvLines->SetRowSelect(true);
  // The selection stays visible when the focus moves to the lists on the right, so the user still
  // sees which series they are changing.
  lvLines->SetHideSelection(false);
  lvLines->AddColumn()->SetWidth(164);
  lvLines->OnChange = [this](TObject* s, TListItem* item, TItemChange change) { OnLvLinesChange(s, item, change); };
  lvLines->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnLvLinesKeyDown(s, key, shift); };
  btnAdd = MakeControl<TButton>(this, tsGeneral, u"btnAdd", 8, 270, 75, 25);
  btnAdd->SetCaption(u"&Add");
  btnAdd->OnClick = [this](TObject* s) { OnAddLinesClick(s); };
  cbYVariable = AddSideList(u"cbYVariable", u"&Y variable:", 124);
  cbYVariable->OnChange = [this](TObject* s) { OnYVariableChange(s); };
  cbXVariable = AddSideList(u"cbXVariable", u"&X variable:", 156);
  cbXVariable->OnChange = [this](TObject* s) { OnXVariableChange(s); };
  cbDataLabels = AddSideList(u"cbDataLabels", u"Data la&bels:", 188);
  cbDataLabels->OnChange = [this](TObject* s) { OnDataLabelsChange(s); };
  BuildMarkerButton();
  cpMarkerColor = AddColorBox(tsGeneral, u"MarkerColor", u"&Color:", kSideLeft, 252, MarkerColor(0));
  // The result is used without a test, so AddColorBox must have created a label of exactly this
  // name. It is moved left to line up with the labels of the side lists.
  static_cast<TControl*>(FindComponent(u"lblMarkerColor"))->SetLeft(kSideLabelLeft);
  cpMarkerColor->OnChange = [this](TObject* s) { OnMarkerColorChange(s); };
}

// The marker button drops a palette of the ten markers, two to a row.
void TScatterPlotPropertyDialog::BuildMarkerButton() {
  // The images are drawn before the menu refers to them. The list, menu and palette are created
  // with this dialog as their owner.
  imgMarkers = new TImageList(this);
  imgMarkers->SetName(u"imgMarkers");
  imgMarkers->SetWidth(kMarkerSize);
  imgMarkers->SetHeight(kMarkerSize);
  DrawMarkers();
  pmMarkers = new TPopupMenu(this);
  pmMarkers->SetName(u"pmMarkers");
  pmMarkers->SetImages(imgMarkers);
  tbxMarkers = new TTBXToolPalette(this);
  tbxMarkers->SetName(u"tbxMarkers");
  tbxMarkers->SetColCount(kMarkerColumns);
  tbxMarkers->SetRowCount(kMarkerRows);
  tbxMarkers->OnCellClick = [this](TObject* s, int row, int column, bool& accept) {
    OnMarkerCellClick(s, row, column, accept);
  };
  pmMarkers->Items()->Add(tbxMarkers);
  btnMarker = MakeControl<TBitBtn>(this, tsGeneral, u"btnMarker", kSideLeft, 220, 40, 25);
  MakeLabel(this, tsGeneral, u"lblbtnMarker", u"&Marker:", kSideLabelLeft, 224)->SetFocusControl(btnMarker);
  btnMarker->OnClick = [this](TObject*) {
    // Popup takes screen coordinates, so the lower left corner of the button is converted first;
    // the palette then opens directly beneath it.
    const TPoint at = btnMarker->ClientToScreen(TPoint{0, btnMarker->Height()});
    pmMarkers->Popup(at.X, at.Y);
  };
  ShowMarker(0);
}

// Pictures are added in the order of the marker table, so that the image number equals the marker
// index that ShowMarker and the palette use.
void TScatterPlotPropertyDialog::DrawMarkers() {
  for (int i = 0; i < kMarkerCount; ++i) {
    TBitmap picture;
    picture.SetSize(kMarkerSize, kMarkerSize);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, kMarkerSize, kMarkerSize});
    canvas.Brush().SetColor(MarkerColor(i));
    canvas.Pen().SetColor(clBlack);
    const std::vector<TPoint> outline = MarkerOutline(i);
    if (outline.empty()) {
      canvas.Ellipse(2, 2, 14, 14);
    } else {
      canvas.Polygon(outline);
    }
    // White becomes transparent, which removes the square background. A marker with white as its
    // default colour would vanish with it.
    imgMarkers->AddMasked(&picture, clWhite);
  }
}

// Changes the button alone, not the record of a series, so a caller that means to change the
// series must store the index itself. The index has to be a valid image number.
void TScatterPlotPropertyDialog::ShowMarker(int index) {
  imgMarkers->GetBitmap(index, &btnMarker->Glyph());
  btnMarker->SetTag(index);
  btnMarker->Invalidate();
}

TCheckBox* TScatterPlotPropertyDialog::AddCheckBox(TWinControl* parent, const char16_t* name, const char16_t* caption,
                                                   int left, int top) {
  auto* box = MakeControl<TCheckBox>(this, parent, name, left, top, 380, 17);
  box->SetCaption(caption);
  return box;
}

void TScatterPlotPropertyDialog::BuildScalesPage() {
  tsScales = AddPage(u"tsScales", u"Scales", kHelpScales);
  MakeLabel(this, tsScales, u"lblScaleInstructions", u"To use fixed scales, enter ranges below.", 8, 8);
  // Makes the tick box and the two captions of one axis. The captions are named after the edit
  // boxes, for example lblebXMin, and UpdateControls finds the X captions by those names. The edit
  // boxes themselves are created further down.
  const auto range = [&](const char16_t* box, const char16_t* caption, int top, const char16_t* min,
                         const char16_t* max) {
    TCheckBox* check = AddCheckBox(tsScales, box, caption, 8, top);
    check->SetWidth(120);
    MakeLabel(this, tsScales, (std::u16string(u"lbl") + min).c_str(), u"&Minimum:", 24, top + 26);
    MakeLabel(this, tsScales, (std::u16string(u"lbl") + max).c_str(), u"M&aximum:", 210, top + 26);
    return check;
  };
  xbXAxisScaleRange = range(u"xbXAxisScaleRange", u"&X axis", 36, u"ebXMin", u"ebXMax");
  xbYAxisScaleRange = range(u"xbYAxisScaleRange", u"&Y axis", 100, u"ebYMin", u"ebYMax");
  const auto edit = [&](const char16_t* name, int left, int top) {
    auto* box = MakeControl<TEdit>(this, tsScales, name, left, top, 100, 21);
    box->OnKeyPress = [this](TObject* s, char16_t& key) { OnKeyPressNumericEditBox(s, key); };
    box->OnExit = [this](TObject* s) { OnExitNumericEdit(s); };
    return box;
  };
  const auto picker = [&](const char16_t* name, int left, int top) {
    auto* box = MakeControl<TDateTimePicker>(this, tsScales, name, left, top, 100, 21);
    // A picker may stay empty, so that it does not suggest a date nobody has chosen. If the X
    // range is ticked, ValidateScales reports an empty picker.
    box->SetAllowEmpty(true);
    box->SetText(u"");
    box->OnExit = [this](TObject* s) { OnExitDatePicker(s); };
    return box;
  };
  // The number boxes and date pickers for X share the same two places, and UpdateControls shows
  // the pair that fits FNumericX. A change to the position of one pair has to be made to the other
  // as well.
  ebXMin = edit(u"ebXMin", 90, 58);
  ebXMax = edit(u"ebXMax", 280, 58);
  dpXMin = picker(u"dpXMin", 90, 58);
  dpXMax = picker(u"dpXMax", 280, 58);
  ebYMin = edit(u"ebYMin", 90, 122);
  ebYMax = edit(u"ebYMax", 280, 122);
  xbXAxisScaleRange->OnClick = [this](TObject* s) { OnClickXAxisScaleRange(s); };
  xbYAxisScaleRange->OnClick = [this](TObject* s) { OnClickYAxisScaleRange(s); };
  auto* hint = MakeControl<TPanel>(this, tsScales, u"pnlScaleHint", 8, 170, 400, 40);
  hint->SetCaption(u"");
  TLabel* text =
      MakeLabel(this, hint, u"lblScaleHint",
                u"The scales automatically adjust to display data that fall beyond the specified ranges.", 8, 4);
  text->SetAutoSize(false);
  text->SetWordWrap(true);
  text->SetBounds(8, 4, 384, 32);
}

void TScatterPlotPropertyDialog::BuildOptionsPage() {
  tsOptions = AddPage(u"tsOptions", u"Options", kHelpOptions);
  xbUseConnector = AddCheckBox(tsOptions, u"xbUseConnector", u"&Connect points with a line", 8, 12);
  MakeLabel(this, tsOptions, u"lblDataLabels", u"Data labels", 8, 44);
  xbShowDataLabelOnGraph = AddCheckBox(tsOptions, u"xbShowDataLabelOnGraph", u"Show on &graph", 24, 64);
  xbShowDataLabelOnGraph->SetChecked(true);
  xbShowDataLabelInTooltip = AddCheckBox(tsOptions, u"xbShowDataLabelInTooltip", u"Show as t&ooltip", 24, 86);
  cbLegendPos = AddLegendList(tsOptions, 120);
}

// LoadControls casts its model to this type without a check, so both must name the same class.
std::unique_ptr<CGraphProxy> TScatterPlotPropertyDialog::NewModel() const {
  return std::make_unique<CScatterplotProxy>();
}

// ---- Series -----------------------------------------------------------------------------

TScatterPlotPropertyDialog::CVariableSelections* TScatterPlotPropertyDialog::SelectionsOf(const TListItem* item) const {
  // A null item, as when nothing is selected, is not a key of the map and gives null. Callers use
  // that to tell that there is no series to change.
  const auto found = FSeries.find(item);
  return found == FSeries.end() ? nullptr : found->second.get();
}

TScatterPlotPropertyDialog::CVariableSelections* TScatterPlotPropertyDialog::SelectedSeries() const {
  return SelectionsOf(lvLines->Selected());
}

TListItem* TScatterPlotPropertyDialog::AddSeries(const std::u16string& name,
                                                 std::unique_ptr<CVariableSelections> record) {
  TListItem* item = lvLines->Items().Add();
  item->SetCaption(name);
  // The item gets a plain pointer while the map takes ownership. The pointer must be set before
  // the move, which leaves the local variable empty.
  item->SetData(record.get());
  FSeries[item] = std::move(record);
  return item;
}

void TScatterPlotPropertyDialog::DeleteSeries(TListItem* item) {
  // The record leaves the map before the item is deleted, so a change event raised by the deletion
  // finds no series for the dying item. The local variable keeps the record alive until the end of
  // the method, so the item's data pointer stays valid while the item goes.
  auto record = std::move(FSeries[item]);
  FSeries.erase(item);
  item->Delete();
  UpdateSeriesControls();
}

void TScatterPlotPropertyDialog::FreeItemData() {
  // The items lose their pointers before the records are destroyed, so no item is left pointing at
  // freed memory.
  for (int i = 0; i < lvLines->Items().Count(); ++i) lvLines->Items().Item(i)->SetData(nullptr);
  FSeries.clear();
  FreeLineRecords();
}

// The colour shifts by one against the marker after every ten series.
void TScatterPlotPropertyDialog::OnAddLinesClick(TObject*) {
  // With 3 series present, the new one gets marker 3 and colour 3. With 10 it gets marker 0 and
  // colour 1, since (10 + 1) % 10 is 1, and so differs from the first series, which has marker 0
  // and colour 0.
  const int n = lvLines->Items().Count();
  auto record = std::make_unique<CVariableSelections>();
  record->marker = n % kMarkerCount;
  record->color = MarkerColor((n + n / kMarkerCount) % kMarkerCount);
  TListItem* item = AddSeries(kNewSeries, std::move(record));
  // The item is selected once its record is in the map, so the change handler can find it and give
  // the new series the first entries of the lists as its variables. The name is then opened for
  // typing over.
  lvLines->SetSelected(item);
  item->EditCaption();
}

void TScatterPlotPropertyDialog::OnLvLinesKeyDown(TObject*, WORD& Key, TShiftState) {
  // While a caption is being edited, Delete belongs to the text and must not remove the whole
  // series.
  if (lvLines->IsEditing()) return;
  TListItem* selected = lvLines->Selected();
  if (!selected) return;
  if (Key == kDeleteKey) {
    DeleteSeries(selected);
    // Setting the key to 0 marks it as handled, so that the list does not process it again.
    Key = 0;
  } else if (Key == kF2Key) {
    selected->EditCaption();
    Key = 0;
  }
}

void TScatterPlotPropertyDialog::OnLvLinesChange(TObject*, TListItem*, TItemChange Change) {
  // ctState reports changes of state such as the selection. Other changes, such as a new caption,
  // do not affect what the controls show.
  if (Change == ctState) UpdateSeriesControls();
}

// The lists show the selected series' choices, or their first entries, and what they show
// becomes the series' choice.
void TScatterPlotPropertyDialog::UpdateSeriesControls() {
  CVariableSelections* record = SelectedSeries();
  const bool on = record != nullptr;
  for (TControl* control : std::initializer_list<TControl*>{cbYVariable, cbXVariable, cbDataLabels, btnMarker}) {
    control->SetEnabled(on);
    // The controls to the right follow the same naming rule for their labels, including
    // lblbtnMarker for the button. A control without such a label is simply passed over.
    if (TComponent* label = FindComponent(u"lbl" + control->Name())) static_cast<TControl*>(label)->SetEnabled(on);
  }
  EnableColorBox(cpMarkerColor, on);
  // Without a series the Y and X lists show nothing, while the data label list returns to its
  // first entry if it has one.
  if (!record) {
    cbYVariable->SetItemIndex(-1);
    cbXVariable->SetItemIndex(-1);
    cbDataLabels->SetItemIndex(cbDataLabels->Items().Count() > 0 ? 0 : -1);
    return;
  }
  SelectTextOrNone(*cbYVariable, Utf8(record->yVariable));
  SelectTextOrNone(*cbXVariable, Utf8(record->xVariable));
  SelectTextOrNone(*cbDataLabels, Utf8(record->labelVariable));
  ShowMarker(record->marker);
  const TColor color = record->color;
  cpMarkerColor->SetSelectedColor(color);
  // The choices shown are written back, because a new series starts with empty names and the user
  // may accept the first entries without touching the lists. Without this step the series would be
  // saved with no variables although the lists show some.
  record->yVariable = Wide(SelectedText(*cbYVariable, ENoneEntry::kIsText));
  record->xVariable = Wide(SelectedText(*cbXVariable, ENoneEntry::kIsText));
  record->labelVariable = Wide(SelectedText(*cbDataLabels, ENoneEntry::kMeansEmpty));
}

void TScatterPlotPropertyDialog::OnYVariableChange(TObject*) {
  // With no series selected the change is ignored; this holds for the similar handlers below too.
  if (CVariableSelections* record = SelectedSeries())
    record->yVariable = Wide(SelectedText(*cbYVariable, ENoneEntry::kIsText));
}

void TScatterPlotPropertyDialog::OnXVariableChange(TObject*) {
  if (CVariableSelections* record = SelectedSeries())
    record->xVariable = Wide(SelectedText(*cbXVariable, ENoneEntry::kIsText));
}

void TScatterPlotPropertyDialog::OnDataLabelsChange(TObject*) {
  // Here the first entry of the list means no label and is stored as an empty name, unlike in the
  // Y and X lists, where the entry's text counts.
  if (CVariableSelections* record = SelectedSeries())
    record->labelVariable = Wide(SelectedText(*cbDataLabels, ENoneEntry::kMeansEmpty));
}

void TScatterPlotPropertyDialog::OnMarkerCellClick(TObject*, int Row, int Column, bool&) {
  // Cells are counted row by row with two to a row, so row 2, column 1 is index 5, the Cross. The
  // check that follows guards the marker table and the image list against a cell outside them.
  const int index = Row * kMarkerColumns + Column;
  if (index < 0 || index >= kMarkerCount) return;
  ShowMarker(index);
  if (CVariableSelections* record = SelectedSeries()) record->marker = index;
}

// Every colour the box takes, from its palette or from "More Colors...", goes to the series.
void TScatterPlotPropertyDialog::OnMarkerColorChange(TObject*) {
  if (CVariableSelections* record = SelectedSeries()) record->color = cpMarkerColor->SelectedColor();
}

// ---- Data source and X type -------------------------------------------------------------

void TScatterPlotPropertyDialog::OnChangeDataSource(TObject*) {
  // With no data source chosen, the lists stay empty and the records are left as they are, since
  // the adjustment at the end is not reached.
  for (TComboBox* list : {cbYVariable, cbXVariable, cbDataLabels}) list->Items().Clear();
  const int index = cbDataSource->ItemIndex();
  if (index < 0) return;
  const std::u16string table = cbDataSource->Items().Strings(index);
  const std::vector<std::u16string> numbers = ColumnsOf(table, kNumericTypes, kSingleOrListForms);
  FillList(*cbYVariable, numbers, ENoneEntry::kIsText);
  // Y is numeric in both modes, while X offers date columns when dates are plotted. FNumericX must
  // therefore be up to date before this method is called.
  FillList(*cbXVariable, FNumericX ? numbers : ColumnsOf(table, kDateTypes, kSingleOrListForms), ENoneEntry::kIsText);
  FillList(*cbDataLabels, ColumnsOf(table, kLabelTypes, kSingleOrListForms), ENoneEntry::kMeansEmpty);
  // The first entries are selected before the records are adjusted. The records are changed by
  // name and not through these selections, so a series that is not selected is corrected as well.
  for (TComboBox* list : {cbYVariable, cbXVariable, cbDataLabels})
    if (list->Items().Count() > 0) list->SetItemIndex(0);
  AdjustSeriesToVariables();
}

// A choice the lists no longer hold (compared exactly) becomes their first entry, or
// empty; a data label not held becomes empty.
void TScatterPlotPropertyDialog::AdjustSeriesToVariables() {
  // The search for data labels starts at 1 to skip the entry that means no label. With Y columns A
  // and B, a series that used C moves to A and one that used B keeps it, while a label column that
  // is gone is cleared.
  const auto holds = [](TComboBox& list, const std::u16string& text, int from) {
    for (int i = from; i < list.Items().Count(); ++i)
      if (list.Items().Strings(i) == text) return true;
    return false;
  };
  const auto first = [](TComboBox& list) {
    return list.Items().Count() > 0 ? list.Items().Strings(0) : std::u16string();
  };
  for (auto& [item, record] : FSeries) {
    if (!holds(*cbYVariable, record->yVariable, 0)) record->yVariable = first(*cbYVariable);
    if (!holds(*cbXVariable, record->xVariable, 0)) record->xVariable = first(*cbXVariable);
    if (!holds(*cbDataLabels, record->labelVariable, 1)) record->labelVariable.clear();
  }
}

void TScatterPlotPropertyDialog::OnXVarTypeChange(TObject*) {
  // This must come first, because the steps below read it to choose columns and boxes. An index of
  // -1 counts as numbers.
  FNumericX = cbXVarDataType->ItemIndex() != kXDates;
  StoreSelectedCalcLine();
  OnChangeDataSource(cbDataSource);
  UpdateSeriesControls();
  LinesFollowXType();
  // The X limits were entered for the other type, so the fixed range is switched off. For the same
  // reason LoadControls calls LoadScales after this method; the other way round, a stored X range
  // would lose its tick.
  xbXAxisScaleRange->SetChecked(false);
  UpdateControls();
}

// ---- Scales -----------------------------------------------------------------------------

void TScatterPlotPropertyDialog::UpdateControls() {
  const bool x = xbXAxisScaleRange->Checked(), y = xbYAxisScaleRange->Checked();
  // Visibility follows the X type and enabling follows the tick, so both X pairs are enabled
  // together although one of them is hidden.
  for (TControl* box : std::initializer_list<TControl*>{ebXMin, ebXMax}) box->SetVisible(FNumericX);
  for (TControl* box : std::initializer_list<TControl*>{dpXMin, dpXMax}) box->SetVisible(!FNumericX);
  // The captions serve both pairs, so their focus target has to move to the visible one; otherwise
  // the shortcut key would point at a hidden box.
  static_cast<TLabel*>(FindComponent(u"lblebXMin"))->SetFocusControl(XRangeBox(kLow));
  static_cast<TLabel*>(FindComponent(u"lblebXMax"))->SetFocusControl(XRangeBox(kHigh));
  for (TControl* box : std::initializer_list<TControl*>{ebXMin, ebXMax, dpXMin, dpXMax})
    EnableControlTree(box, x, /*children=*/false);
  for (TControl* box : std::initializer_list<TControl*>{ebYMin, ebYMax}) EnableControlTree(box, y, false);
  UpdateLineControls();
}

// Returns an edit box when FNumericX is set and a date picker otherwise. ValidateScales casts the
// result by the same flag, so the two must stay in step.
TWinControl* TScatterPlotPropertyDialog::XRangeBox(ERangeEnd end) const {
  if (FNumericX) return end == kLow ? static_cast<TWinControl*>(ebXMin) : ebXMax;
  return end == kLow ? static_cast<TWinControl*>(dpXMin) : dpXMax;
}

void TScatterPlotPropertyDialog::OnClickXAxisScaleRange(TObject*) { UpdateControls(); }

void TScatterPlotPropertyDialog::OnClickYAxisScaleRange(TObject*) { UpdateControls(); }

void TScatterPlotPropertyDialog::OnKeyPressNumericEditBox(TObject* Sender, char16_t& Key) {
  auto* edit = dynamic_cast<TCustomEdit*>(Sender);
  if (!edit) return;
  // The selection is passed as start and end, because a typed character replaces it. A start of 2
  // with a length of 3 gives 2 and 5.
  IsNumericKeyAllowed(Key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(),
                      /*noDecimals=*/false, /*noNegatives=*/false);
}

void TScatterPlotPropertyDialog::OnExitNumericEdit(TObject* Sender) {
  auto* edit = dynamic_cast<TCustomEdit*>(Sender);
  // Leaving an empty box is accepted quietly, as the user may not have finished. The hint here
  // does not hold the focus; ValidateScales is the step that refuses an empty or wrong entry, and
  // then just for a ticked range.
  if (!edit || edit->Text().empty()) return;
  const std::u16string message = ValidateNumberText(edit->Text());
  if (!message.empty()) ShowBalloonHintForControl(message, bkError, edit);
}

void TScatterPlotPropertyDialog::OnExitDatePicker(TObject* Sender) {
  auto* picker = dynamic_cast<TDateTimePicker*>(Sender);
  if (!picker || picker->Text().empty()) return;
  const std::u16string message = ValidateDateText(picker->Text());
  if (!message.empty()) ShowBalloonHintForControl(message, bkError, picker);
}

// Returns true for an empty message, so that validation results can be chained with && and ||.
// Given a message, it leads the user to the box and returns false.
bool TScatterPlotPropertyDialog::CheckEntry(TWinControl* control, const std::u16string& message) {
  if (message.empty()) return true;
  // The page is brought to the front first, because a control on a hidden page cannot take the
  // focus.
  pcPages->SetActivePage(tsScales);
  if (control->CanFocus()) control->SetFocus();
  ShowBalloonHintForControl(message, bkError, control);
  return false;
}

// Only the checked ranges count; each minimum must lie below its maximum.
bool TScatterPlotPropertyDialog::ValidateScales() {
  if (xbXAxisScaleRange->Checked()) {
    TWinControl* low = XRangeBox(kLow);
    TWinControl* high = XRangeBox(kHigh);
    // The cast relies on XRangeBox returning the kind of box that FNumericX stands for.
    const auto check = [this](TWinControl* box) {
      return FNumericX ? ValidateNumberText(static_cast<TEdit*>(box)->Text())
                       : ValidateDateText(static_cast<TDateTimePicker*>(box)->Text());
    };
    // The minimum is checked first and the first failure ends the method, so a single hint appears
    // at a time.
    if (!CheckEntry(low, check(low)) || !CheckEntry(high, check(high))) return false;
    double min = 0, max = 0;
    if (FNumericX) {
      // The results of these reads are not tested, because both texts have just passed a check
      // that includes the same conversion.
      TryParseDouble(ebXMin->Text(), &min, /*userFormat=*/true);
      TryParseDouble(ebXMax->Text(), &max, /*userFormat=*/true);
    } else {
      groundwork::ConvertStrToDate(dpXMin->Text().c_str(), &min, LOCALE_USER_DEFAULT);
      groundwork::ConvertStrToDate(dpXMax->Text().c_str(), &max, LOCALE_USER_DEFAULT);
    }
    // Equal limits are refused too: 5 to 5 fails. The call always returns false here because its
    // message is not empty, and the focus goes to the minimum.
    if (!(min < max)) return CheckEntry(low, LoadLvString(IDS_MIN_BELOW_MAX));
  }
  // The Y axis has numbers in both X modes, so it needs no choice of boxes.
  if (!xbYAxisScaleRange->Checked()) return true;
  if (!CheckEntry(ebYMin, ValidateNumberText(ebYMin->Text())) ||
      !CheckEntry(ebYMax, ValidateNumberText(ebYMax->Text())))
    return false;
  double min = 0, max = 0;
  TryParseDouble(ebYMin->Text(), &min, /*userFormat=*/true);
  TryParseDouble(ebYMax->Text(), &max, /*userFormat=*/true);
  return min < max || CheckEntry(ebYMin, LoadLvString(IDS_MAX_GREATER_THAN_MIN));
}

void TScatterPlotPropertyDialog::LoadScales(const CScatterplotProxy& model) {
  double min = 0, max = 0;
  // FNumericX must already match the model, since it decides whether the limits are written as
  // numbers or dates. If the model has no stored range, the tick and the boxes are left alone.
  if (model.GetXScaleRange(&min, &max)) {
    xbXAxisScaleRange->SetChecked(true);
    if (FNumericX) {
      ebXMin->SetText(FormatDouble(min, /*userFormat=*/true));
      ebXMax->SetText(FormatDouble(max, /*userFormat=*/true));
    } else {
      std::u16string low, high;
      // A limit that cannot be turned into a date leaves its picker as it was.
      if (groundwork::ConvertDateToStr(min, kShortDate, low, LOCALE_USER_DEFAULT)) dpXMin->SetText(low);
      if (groundwork::ConvertDateToStr(max, kShortDate, high, LOCALE_USER_DEFAULT)) dpXMax->SetText(high);
    }
  }
  if (model.GetYScaleRange(&min, &max)) {
    xbYAxisScaleRange->SetChecked(true);
    ebYMin->SetText(FormatDouble(min, /*userFormat=*/true));
    ebYMax->SetText(FormatDouble(max, /*userFormat=*/true));
  }
}

void TScatterPlotPropertyDialog::SaveScales(CScatterplotProxy& model) const {
  double min = 0, max = 0;
  if (xbXAxisScaleRange->Checked()) {
    // Both ends must be readable before the range is stored, so a half-read range does not reach
    // the model. An unticked range is not written at all.
    const bool read = FNumericX
                          ? TryParseDouble(ebXMin->Text(), &min, true) && TryParseDouble(ebXMax->Text(), &max, true)
                          : groundwork::ConvertStrToDate(dpXMin->Text().c_str(), &min, LOCALE_USER_DEFAULT) &&
                                groundwork::ConvertStrToDate(dpXMax->Text().c_str(), &max, LOCALE_USER_DEFAULT);
    if (read) model.SetXScaleRange(min, max);
  }
  if (xbYAxisScaleRange->Checked() && TryParseDouble(ebYMin->Text(), &min, true) &&
      TryParseDouble(ebYMax->Text(), &max, true))
    model.SetYScaleRange(min, max);
}

// ---- Loading, OK and Cancel -------------------------------------------------------------

void TScatterPlotPropertyDialog::LoadControls(CGraphProxy& graph) {
  auto& model = static_cast<CScatterplotProxy&>(graph);
  SelectText(*cbDataSource, model.GetDataSource());
  // The lists are filled before any series is added. At this point FNumericX may not yet match the
  // model, and AdjustSeriesToVariables would replace a date column of an existing series by the
  // first numeric one.
  OnChangeDataSource(cbDataSource);
  xbUseConnector->SetChecked(model.GetConnectPoints());
  for (int i = 0; i < model.GetNumberOfSeries(); ++i) {
    CScatterplotProxy::CSeriesData series;
    model.GetSeries(i, series);
    auto record = std::make_unique<CVariableSelections>();
    record->yVariable = Wide(series.yvariable);
    record->xVariable = Wide(series.xvariable);
    record->labelVariable = Wide(series.label);
    // A series without a symbol gets one by position: the series at index 12 gets marker 2. If the
    // colour text cannot be read, the default colour of that same position is used.
    record->marker = series.symbol.empty() ? i % kMarkerCount : MarkerIndexOfSymbol(series.symbol);
    if (!ChartColorFromText(series.color, record->color)) record->color = MarkerColor(i % kMarkerCount);
    AddSeries(Wide(series.name), std::move(record));
  }
  LoadLabels(model);
  cbXVarDataType->SetItemIndex(model.GetPlotDateOnX() ? kXDates : kXNumbers);
  // Runs the handler directly so that the lists are refilled for the stored X type and the series
  // just added are adjusted to them. It also clears the X range tick, so it must come before
  // LoadScales.
  OnXVarTypeChange(cbXVarDataType);
  // Selecting the first item brings its choices into the controls through the change handler. This
  // waits until the lists hold the right columns.
  if (lvLines->Items().Count() > 0) lvLines->SetSelected(lvLines->Items().Item(0));
  xbShowDataLabelInTooltip->SetChecked(model.GetShowDataLabelWithTooltip());
  xbShowDataLabelOnGraph->SetChecked(model.GetShowDataLabelOnGraph());
  LoadScales(model);
  LoadLines(model);
  cbLegendPos->SetItemIndex(model.GetShowLegendBelowGraph() ? 1 : 0);
  // Called again because LoadScales may have ticked ranges since the last update, and their boxes
  // have to be enabled.
  UpdateControls();
}

std::unique_ptr<CGraphProxy> TScatterPlotPropertyDialog::ModelFromControls() {
  auto model = std::make_unique<CScatterplotProxy>();
  model->SetDataSource(SelectedText(*cbDataSource, ENoneEntry::kIsText).c_str());
  model->SetConnectPoints(xbUseConnector->Checked());
  model->SetPlotDateOnX(!FNumericX);
  SaveLabels(*model);
  model->SetShowDataLabelOnGraph(xbShowDataLabelOnGraph->Checked());
  model->SetShowDataLabelWithTooltip(xbShowDataLabelInTooltip->Checked());
  // Series are stored in the order of the list. The name is read from the item's caption, as the
  // record does not hold it and renaming changes the caption alone.
  for (int i = 0; i < lvLines->Items().Count(); ++i) {
    const TListItem* item = lvLines->Items().Item(i);
    const CVariableSelections* record = SelectionsOf(item);
    if (!record) continue;
    model->AddSeries({Utf8(item->Caption()), Utf8(record->yVariable), Utf8(record->xVariable),
                      Utf8(record->labelVariable), MarkerSymbolName(record->marker), ChartColorText(record->color)});
  }
  SaveScales(*model);
  SaveLines(*model);
  model->SetShowLegendBelowGraph(cbLegendPos->ItemIndex() == 1);
  return model;
}

bool TScatterPlotPropertyDialog::ValidateKind() {
  StoreSelectedCalcLine();
  // The scales are checked first, and if they fail the line labels are not checked, so the user
  // deals with one problem at a time.
  return ValidateScales() && ValidateCalcLineLabels();
}

// A new chart starts with one series.
void TScatterPlotPropertyDialog::OnShown() {
  // Loaded() tells an existing chart from a new one. For a new chart the Add handler is used, so
  // the first series gets its marker, colour and caption editing like any later one.
  if (!Loaded()) OnAddLinesClick(btnAdd);
  LinesShown();
  UpdateControls();
}

void TScatterPlotPropertyDialog::OnClosed() { FreeItemData(); }

// The editing ends as Enter or Escape in the editor ends it, and the focus is back on the
// list.
bool TScatterPlotPropertyDialog::EndListCaptionEditing(TListView* list, ECaptionEdit how) {
  // A null list, or one with no caption being edited, gives false, which lets EndCaptionEditing go
  // on to the other list.
  TListItem* editing = list ? list->EditingItem() : nullptr;
  if (!editing) return false;
  if (how == ECaptionEdit::kCancel) {
    editing->CancelEdit();
  } else {
    // Accepting goes through the editor's own Enter handling, so the new caption is taken over
    // just as if the user had pressed the key.
    WORD enter = VK_RETURN;
    list->EditControl()->KeyDown(enter, 0);
  }
  if (list->CanFocus()) list->SetFocus();
  return true;
}

bool TScatterPlotPropertyDialog::EndCaptionEditing(ECaptionEdit how) {
  // The second list is tried only when the first had no caption being edited. The result is true
  // if an edit was ended in either.
  return EndListCaptionEditing(lvCalcLines, how) || EndListCaptionEditing(lvLines, how);
}
