/*
 * Builds the pages for a bar chart on top of the common chart dialog and carries their values to
 * and from a CBarChartProxy. The base class calls LoadControls for an existing chart and
 * ModelFromControls on OK; until then edits live in the controls alone. The chosen table
 * determines the column lists, so it has to be set before the columns. New reference lines are
 * checked in the grid's input row, whose follow-up moves run as posted steps after the grid's
 * event has returned.
 */
#include "lv/chartdialogs/BarChartDialog.h"

#include <algorithm>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

constexpr int kNumericTypes = 3, kLabelTypes = 7, kSingleOrListForms = 3;
// TColor holds blue in its high byte, so 0xFF0000 is blue here, where an HTML colour with the same
// digits would be red.
constexpr TColor kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000), kGrey = TColor(0x808080);

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

}  // namespace

TBarChartPropertyDialog::TBarChartPropertyDialog(TComponent* AOwner)
    : TChartDialogBase(AOwner, u"BarChartPropertyDialog", u"Bar Chart Properties") {
  BuildGeneralPage();
  AddLabelsPage(kHelpLabels, u"Bar Chart", u"Data", u"");
  BuildRefLinesPage();
  BuildOptionsPage();
  SetHelpContext(kHelpGeneral);
  // Has to come after the pages are built: it reads the comparison list of the General page and
  // sets the colour box of the Options page.
  UpdateCompColorState();
}

// The handler captures this object and uses its members, so it is detached before they go away and
// a late change event finds nothing to call.
TBarChartPropertyDialog::~TBarChartPropertyDialog() { cbCompDataValues->OnChange = nullptr; }

void TBarChartPropertyDialog::BuildGeneralPage() {
  tsGeneral->SetHelpContext(kHelpGeneral);
  cbDataValues = AddList(tsGeneral, u"cbDataValues", u"Data &values:", 76);
  cbCompDataValues = AddList(tsGeneral, u"cbCompDataValues", u"&Comparison data values:", 108);
  cbCompDataValues->OnChange = [this](TObject* s) { OnCompDataChange(s); };
  cbXLabels = AddList(tsGeneral, u"cbXLabels", u"&X labels:", 140);
}

void TBarChartPropertyDialog::BuildRefLinesPage() {
  tsRefLines = AddPage(u"tsRefLines", u"Reference Lines", kHelpRefLines);
  gvRefLines = AddLineGrid(tsRefLines, u"gvRefLines", 8, 8, ClientWidthOfPage() - 52, 220);
  // The order of the pairs must match kColValue and kColLabel, because cells and input values are
  // addressed by these indices.
  for (auto [name, caption] : {std::pair{u"clValue", u"Value"}, {u"clLabel", u"Label"}}) {
    auto* column = new TNxTextColumn(gvRefLines);
    column->SetName(name);
    column->Header().SetCaption(caption);
    // The name is a pointer to characters; comparing with a string object compares the text and
    // not the addresses.
    column->SetWidth(name == std::u16string(u"clValue") ? 110 : 230);
    gvRefLines->Columns().AddColumn(column);
  }
  gvRefLines->OnCellEditorKeyPress = [this](TObject* s, char16_t& k) { OnGvRefLinesCellEditorKeyPress(s, k); };
  gvRefLines->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnGvRefLinesEditAccept(s, c, r, v, a);
  };
  gvRefLines->OnInputAccept = [this](TObject* s, bool& a) { OnGvRefLinesInputAccept(s, a); };
  btnDeleteRefLine = MakeControl<TBitBtn>(this, tsRefLines, u"btnDeleteRefLine", ClientWidthOfPage() - 36, 8, 28, 25);
  btnDeleteRefLine->SetCaption(u"\u2715");
  btnDeleteRefLine->SetHint(u"Delete");
  btnDeleteRefLine->SetShowHint(true);
  // OnIdle switches the button on once a row is selected.
  btnDeleteRefLine->SetEnabled(false);
  btnDeleteRefLine->OnClick = [this](TObject* s) { OnRemoveRefLineClick(s); };
  cpYRefLineColor = AddColorBox(tsRefLines, u"YRefLineColor", u"&Color: ", 150, 240, kGrey);
}

void TBarChartPropertyDialog::BuildOptionsPage() {
  tsOptions = AddPage(u"tsOptions", u"Options", kHelpOptions);
  MakeLabel(this, tsOptions, u"lblXLabels", u"X-labels", 8, 8);
  MakeLabel(this, tsOptions, u"lblDisplayOrder", u"Display order:", 16, 28);
  rbSortAlphanumeric = MakeControl<TRadioButton>(this, tsOptions, u"rbSortAlphanumeric", 24, 46, 380, 17);
  rbSortAlphanumeric->SetCaption(u"&Alphanumeric order");
  rbSortAsAppeared = MakeControl<TRadioButton>(this, tsOptions, u"rbSortAsAppeared", 24, 66, 380, 17);
  rbSortAsAppeared->SetCaption(u"&Order that the x-labels appear in the data table");
  rbSortAsAppeared->SetChecked(true);
  cbBarLabelAngle = AddAngleList(tsOptions, u"cbBarLabelAngle", 90);
  cpMainDataBarColor = AddColorBox(tsOptions, u"MainDataBarColor", u"&Main data bar color:", 190, 130, kGreen);
  cpCompDataBarColor = AddColorBox(tsOptions, u"CompDataBarColor", u"&Comparison data bar color:", 190, 162, kBlue);
  cbLegendPos = AddLegendList(tsOptions, 200);
}

std::unique_ptr<CGraphProxy> TBarChartPropertyDialog::NewModel() const { return std::make_unique<CBarChartProxy>(); }

void TBarChartPropertyDialog::OnChangeDataSource(TObject*) {
  // The former table's columns go first, so that without a chosen table the three lists stay empty
  // and the comparison colour is disabled.
  for (TComboBox* list : {cbDataValues, cbCompDataValues, cbXLabels}) list->Items().Clear();
  const int index = cbDataSource->ItemIndex();
  if (index < 0) return UpdateCompColorState();
  const std::u16string table = cbDataSource->Items().Strings(index);
  FillCategoryLists(*cbDataValues, *cbCompDataValues, *cbXLabels, ColumnsOf(table, kNumericTypes, kSingleOrListForms),
                    ColumnsOf(table, kLabelTypes, kSingleOrListForms));
  UpdateCompColorState();
}

void TBarChartPropertyDialog::LoadControls(CGraphProxy& graph) {
  // The cast holds because NewModel and ModelFromControls of this class both create a
  // CBarChartProxy.
  auto& model = static_cast<CBarChartProxy&>(graph);
  LoadLabels(model);
  SelectText(*cbDataSource, model.GetDataSource());
  // Called directly to fill the column lists for the table just selected; LoadCategorySeries can
  // then find the stored columns in them. In the opposite order the selections would be wiped by
  // the refill.
  OnChangeDataSource(cbDataSource);
  LoadCategorySeries(model, *cbDataValues, *cbCompDataValues, *cbXLabels);
  (model.GetXLabelOrder() == CBarChartProxy::xloAsAppeared ? rbSortAsAppeared : rbSortAlphanumeric)->SetChecked(true);
  for (int i = 0; i < model.GetNumberOfRefLines(); ++i) {
    CBarChartProxy::CRefLineData line;
    model.GetRefLine(i, line);
    std::u16string shown;
    // Stored values are in the raw number format and shown in the user's. Text that does not
    // convert is shown as it was stored.
    if (!groundwork::RawToUser(platform::FromUtf8(line.m_sValue).c_str(), shown))
      shown = platform::FromUtf8(line.m_sValue);
    gvRefLines->InsertRow(i);
    gvRefLines->SetCells(kColValue, i, shown);
    gvRefLines->SetCells(kColLabel, i, platform::FromUtf8(line.m_sLabel));
    // The dialog has one colour for the reference lines, so the first line's colour stands for
    // them all.
    if (i == 0) LoadColor(*cpYRefLineColor, line.m_sColor);
  }
  LoadCategoryLook(model, *cbBarLabelAngle, *cpMainDataBarColor, *cpCompDataBarColor, *cbLegendPos);
  // The comparison column was selected after the earlier update, so the colour box is brought into
  // line once more.
  UpdateCompColorState();
}

std::unique_ptr<CGraphProxy> TBarChartPropertyDialog::ModelFromControls() {
  auto model = std::make_unique<CBarChartProxy>();
  SaveLabels(*model);
  model->SetDataSource(SelectedText(*cbDataSource, ENoneEntry::kIsText).c_str());
  SaveCategorySeries(*model, *cbDataValues, *cbCompDataValues, *cbXLabels);
  model->SetXLabelOrder(rbSortAlphanumeric->Checked() ? CBarChartProxy::xloAlphanumeric
                                                      : CBarChartProxy::xloAsAppeared);
  const std::string lineColor = ChartColorText(cpYRefLineColor->SelectedColor());
  const auto addLine = [&](const std::u16string& value, const std::u16string& label) {
    std::u16string raw;
    // A row counts as a line if its value is filled in and converts from the user's number format;
    // other rows are dropped without a message. The label may be empty.
    if (value.empty() || !groundwork::UserToRaw(value.c_str(), raw)) return;
    model->AddRefLine({Utf8(raw), Utf8(label), lineColor});
  };
  for (int row = 0; row < gvRefLines->RowCount(); ++row)
    addLine(gvRefLines->Cells(kColValue, row), gvRefLines->Cells(kColLabel, row));
  // A line typed into the input row but not yet accepted counts too.
  addLine(gvRefLines->Columns()[kColValue]->InputValue(), gvRefLines->Columns()[kColLabel]->InputValue());
  SaveCategoryLook(*model, *cbBarLabelAngle, *cpMainDataBarColor, *cpCompDataBarColor, *cbLegendPos);
  return model;
}

void TBarChartPropertyDialog::UpdateCompColorState() {
  // Entry 0 means no comparison column and -1 means no selection, so a real column has an index
  // above 0.
  EnableColorBox(cpCompDataBarColor, cbCompDataValues->ItemIndex() > 0);
}

void TBarChartPropertyDialog::OnCompDataChange(TObject*) { UpdateCompColorState(); }

// --- Reference-line grid ----------------------------------------------------------------

void TBarChartPropertyDialog::OnGvRefLinesCellEditorKeyPress(TObject*, char16_t& Key) {
  // Labels take free text; the numeric key filter concerns the value column.
  if (gvRefLines->SelectedColumn() != kColValue) return;
  auto* editor = dynamic_cast<TCustomEdit*>(gvRefLines->InplaceEditor());
  if (!editor) return;
  IsNumericKeyAllowed(Key, editor->Text(), editor->SelStart(), editor->SelStart() + editor->SelLength(),
                      /*noDecimals=*/false, /*noNegatives=*/false);
}

void TBarChartPropertyDialog::OnGvRefLinesEditAccept(TObject*, int ACol, int, std::u16string& Value, bool& Accept) {
  // Clearing the value of an existing line is refused, as a line without a value would be dropped
  // on saving. An empty label is accepted.
  Accept = !(ACol == kColValue && Value.empty());
}

void TBarChartPropertyDialog::OnGvRefLinesInputAccept(TObject*, bool& Accept) {
  const std::u16string value = gvRefLines->Columns()[kColValue]->InputValue();
  const std::u16string label = gvRefLines->Columns()[kColLabel]->InputValue();
  // Refusal is the starting point, so each early return below leaves the input row unaccepted.
  Accept = false;
  if (value.empty()) return;
  // The text is judged in the user's format, the same one from which ModelFromControls later
  // converts it.
  if (!groundwork::IsNumber(value.c_str(), groundwork::eUserFormat)) {
    const TPoint at = GetGridCellScreenPos(gvRefLines, kColValue, kNxInputRow);
    ShowBalloonHintAt(LoadLvString(IDS_ENTER_NUMBER), bkError, at.X, at.Y);
    return PostStep(kStepInputValue);
  }
  // With 5 typed as the value and no label, the first accept moves on to the label column.
  // Accepting again from there adds the line with an empty label, and input returns to the value
  // column.
  if (label.empty() && gvRefLines->SelectedColumn() != kColLabel) return PostStep(kStepInputLabel);
  Accept = true;
  PostStep(kStepInputValue);
}

// Input restarts with what the input row already holds, so a refused entry stays as typed.
void TBarChartPropertyDialog::RunPostedStep(int step) {
  if (step == kStepNothing) return;
  const int column = step == kStepInputLabel ? kColLabel : kColValue;
  if (step == kStepInputLabel) gvRefLines->EndEditing();
  gvRefLines->SetSelectedColumn(column);
  gvRefLines->InputColumn(column, gvRefLines->Columns()[column]->InputValue());
}

void TBarChartPropertyDialog::OnRemoveRefLineClick(TObject*) {
  std::vector<int> rows;
  // The rows are collected before deleting, in ascending order, because deleting changes both the
  // indices and the selection.
  for (int row = 0; row < gvRefLines->RowCount(); ++row)
    if (gvRefLines->Selected(row)) rows.push_back(row);
  if (rows.empty()) return;
  int deleted = 0;
  // Each deletion moves the later rows up by one. For rows 1 and 3, row 1 goes first, then the
  // former row 3 is deleted at index 3 - 1 = 2.
  for (int row : rows) gvRefLines->DeleteRow(row - deleted++);
  // Selects the row that followed the last deleted one: after deleting rows 1 and 3, that is 3 - 2
  // + 1 = 2, formerly row 4.
  SelectGridRow(gvRefLines, rows.back() - deleted + 1);
}

void TBarChartPropertyDialog::OnIdle(TObject*) { btnDeleteRefLine->SetEnabled(gvRefLines->SelectedCount() > 0); }
