/*
 * Builds the property pages of a Pareto chart and moves their settings between the controls and a
 * CParetoChartProxy. The constructor creates the pages, LoadControls fills them from a model, and
 * ModelFromControls writes them to a new one. The choice of raw or summary data steers much of the
 * rest: it decides which columns the value list offers, whether the label list is enabled and
 * which sample picture shows. OnChangeDataSource refills the column lists for the chosen table,
 * and UpdateDataTypeState then brings the dependent controls into line. FSummary holds the
 * arrangement that the lists currently reflect, and FRemembered the list positions of the other
 * one.
 */
#include "lv/chartdialogs/ParetoChartDialog.h"

#include <algorithm>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kNumericTypes = 3, kLabelTypes = 7, kSingleOrListForms = 3;
// A TColor keeps blue in its high byte and red in its low byte, so 0xFF0000 is blue here, not red.
constexpr TColor kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000), kTint = TColor(0xF4ECE4);
constexpr int kSampleWidth = 200, kSampleHeight = 100;

// One line of the sample table. A null length marks a sample with a single column; DrawSample
// decides this from the first row alone.
struct SampleRow {
  const char16_t *color, *length;
};

// A sample: the data column(s) at the left, bars of the values at the right.
void DrawSample(TImage& image, const std::vector<SampleRow>& rows,
                const std::vector<std::pair<const char16_t*, double>>& bars, const char16_t* axis) {
  // Rows must not be empty, because the first one is read to choose between one and two columns.
  // Text lines start at 14 and are 12 apart, so the seven rows of the raw sample end with one at
  // 86, still inside the height of 100.
  TBitmap bitmap;
  bitmap.SetSize(kSampleWidth, kSampleHeight);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect(0, 0, kSampleWidth, kSampleHeight));
  canvas.Font().SetSize(7);
  const bool twoColumns = rows.front().length != nullptr;
  canvas.TextOut(4, 2, twoColumns ? u"Color  Length" : u"Color");
  for (size_t i = 0; i < rows.size(); ++i) {
    const int top = 14 + static_cast<int>(i) * 12;
    canvas.TextOut(4, top, rows[i].color);
    if (twoColumns) canvas.TextOut(42, top, rows[i].length);
  }
  const int left = 110, bottom = 84, height = 70;
  canvas.TextOut(84, 2, axis);
  canvas.MoveTo(left, bottom - height);
  canvas.LineTo(left, bottom);
  canvas.LineTo(kSampleWidth - 4, bottom);
  // Bars are scaled to the largest value, which takes the full 70 pixels. Values of 4 and 3 give
  // 70 and 52, as 52.5 is cut to a whole number. At least one value must be above zero, since the
  // largest is the divisor.
  double most = 0;
  for (const auto& bar : bars) most = std::max(most, bar.second);
  for (size_t i = 0; i < bars.size(); ++i) {
    // Bars start at 120 and 160 and are 28 wide, so the second ends at 188, before the axis ends
    // at 196. A third would start at 200, outside the picture.
    const int x = left + 10 + static_cast<int>(i) * 40;
    canvas.Brush().SetColor(TColor(0xC08040));
    canvas.FillRect(TRect(x, bottom - static_cast<int>(height * bars[i].second / most), x + 28, bottom));
    // Text is drawn on a background of the brush colour, so the brush goes back to white before
    // the caption is written under the bar.
    canvas.Brush().SetColor(clWhite);
    canvas.TextOut(x, bottom + 2, bars[i].first);
  }
  image.Picture().SetGraphic(&bitmap);
}

}  // namespace

TParetoChartPropertyDialog::TParetoChartPropertyDialog(TComponent* AOwner)
    : TChartDialogBase(AOwner, u"ParetoChartPropertyDialog", u"Pareto Chart Properties") {
  // The General and Options pages must both exist before UpdateDataTypeState runs, because it sets
  // controls on both, such as the sample pictures and the cumulative percent box.
  BuildGeneralPage();
  AddLabelsPage(kHelpLabels, u"Pareto Chart", u"Count", u"");
  BuildOptionsPage();
  SetHelpContext(kHelpGeneral);
  UpdateDataTypeState();
}

TParetoChartPropertyDialog::~TParetoChartPropertyDialog() {
  // These handlers call methods of this class through the captured pointer. They are removed here
  // so that a change event during the teardown of the base class cannot reach a part of the object
  // that is already destroyed.
  cbDataType->OnChange = nullptr;
  cbCompDataValues->OnChange = nullptr;
}

void TParetoChartPropertyDialog::BuildGeneralPage() {
  tsGeneral->SetHelpContext(kHelpGeneral);
  cbDataType = MakeControl<TComboBox>(this, tsGeneral, u"cbDataType", 8, 72, 392, 21);
  cbDataType->SetStyle(csDropDownList);
  for (const char16_t* entry : {u"Data are arranged as raw unprocessed data", u"Data are arranged as summary data"})
    cbDataType->Items().Add(entry);
  // The list must start on raw data to agree with FSummary, which starts as false;
  // OnDataTypeChange compares the two to see whether anything changed.
  cbDataType->SetItemIndex(kRawData);
  cbDataType->OnChange = [this](TObject* s) { OnDataTypeChange(s); };
  imgDataTypeHint = MakeControl<TImage>(this, tsGeneral, u"imgDataTypeHint", 8, 97, 16, 16);
  imgDataTypeHint->Picture().SetGraphic(SystemIcon(kIconInformation));
  lblDataTypeHint = MakeLabel(this, tsGeneral, u"lblDataTypeHint", u"", 28, 98);
  cbDataValues = AddList(tsGeneral, u"cbDataValues", u"Data &values:", 116);
  cbCompDataValues = AddList(tsGeneral, u"cbCompDataValues", u"&Comparison data values:", 142);
  cbCompDataValues->OnChange = [this](TObject* s) { OnComparisonDataValuesChange(s); };
  cbXLabels = AddList(tsGeneral, u"cbXLabels", u"&X labels:", 168);
  BuildSample();
}

void TParetoChartPropertyDialog::BuildSample() {
  shpBackground = MakeControl<TPanel>(this, tsGeneral, u"shpBackground", 8, 194, ClientWidthOfPage() - 16, 102);
  shpBackground->SetColor(kTint);
  shpBackground->SetBevelOuter(bvNone);
  lblSample = MakeLabel(this, shpBackground, u"lblSample", u"Sample", 6, 4);
  lblSampleHint = MakeLabel(this, shpBackground, u"lblSampleHint", u"", 6, 22);
  lblSampleHint->SetWordWrap(true);
  // With automatic sizing off, the hint keeps its width of 190 and wraps there. It ends at 196,
  // just before the pictures at 200.
  lblSampleHint->SetAutoSize(false);
  lblSampleHint->SetBounds(6, 22, 190, 76);
  // Both pictures take the same place on the panel, and UpdateDataTypeState shows one and hides
  // the other.
  imgPrevCounts = MakeControl<TImage>(this, shpBackground, u"imgPrevCounts", 200, 1, kSampleWidth, kSampleHeight);
  imgPrevNumeric = MakeControl<TImage>(this, shpBackground, u"imgPrevNumeric", 200, 1, kSampleWidth, kSampleHeight);
  // The bars must agree with the rows beside them: Red occurs four times in the list and Blue
  // three times.
  DrawSample(*imgPrevCounts,
             {{u"Blue", nullptr},
              {u"Red", nullptr},
              {u"Red", nullptr},
              {u"Blue", nullptr},
              {u"Red", nullptr},
              {u"Red", nullptr},
              {u"Blue", nullptr}},
             {{u"Red", 4}, {u"Blue", 3}}, u"Count");
  DrawSample(*imgPrevNumeric, {{u"Blue", u"3.5"}, {u"Red", u"2.7"}}, {{u"Blue", 3.5}, {u"Red", 2.7}}, u"Length");
}

void TParetoChartPropertyDialog::BuildOptionsPage() {
  tsOptions = AddPage(u"tsOptions", u"Options", kHelpOptions);
  MakeLabel(this, tsOptions, u"lblCategories", u"Categories", 8, 8);
  seCategoriesUpTo = MakeControl<TSpinEdit>(this, tsOptions, u"seCategoriesUpTo", 150, 26, 60, 21);
  seCategoriesUpTo->SetMin(1);
  seCategoriesUpTo->SetMax(100);
  seCategoriesUpTo->SetIncrement(1);
  seCategoriesUpTo->SetValue(95);
  MakeLabel(this, tsOptions, u"lblCategoriesUpTo", u"&Show categories up to:", 16, 30)
      ->SetFocusControl(seCategoriesUpTo);
  MakeLabel(this, tsOptions, u"lblPercent", u"%", 214, 30);
  xbDisplayOther = MakeControl<TCheckBox>(this, tsOptions, u"xbDisplayOther", 16, 54, 300, 17);
  xbDisplayOther->SetCaption(u"&Display \"Others\" category");
  xbDisplayOther->SetChecked(true);
  MakeLabel(this, tsOptions, u"lblDisplay", u"Display", 8, 80);
  xbChartCumulative = MakeControl<TCheckBox>(this, tsOptions, u"xbChartCumulative", 16, 98, 300, 17);
  xbChartCumulative->SetCaption(u"C&hart cumulative percent");
  xbChartCumulative->SetChecked(true);
  MakeLabel(this, tsOptions, u"lblXLabels", u"X-labels", 8, 124);
  cbBarLabelAngle = AddAngleList(tsOptions, u"cbBarLabelAngle", 142, u"&Angle:");
  MakeLabel(this, tsOptions, u"lblBars", u"Bars", 8, 172);
  cpMainDataBarColor = AddColorBox(tsOptions, u"MainDataBarColor", u"&Main data bar color:", 190, 190, kGreen);
  cpCompDataBarColor = AddColorBox(tsOptions, u"CompDataBarColor", u"&Comparison data bar color:", 190, 218, kBlue);
  cbLegendPos = AddLegendList(tsOptions, 248);
}

// LoadControls casts the model it is given to this type, so the two must change together.
std::unique_ptr<CGraphProxy> TParetoChartPropertyDialog::NewModel() const {
  return std::make_unique<CParetoChartProxy>();
}

// The order is fixed: OnDataTypeChange stores positions by index in FRemembered, as values,
// comparison and labels. Another list here would also need a larger FRemembered and a larger local
// array there.
std::vector<TComboBox*> TParetoChartPropertyDialog::SeriesLists() const {
  return {cbDataValues, cbCompDataValues, cbXLabels};
}

void TParetoChartPropertyDialog::UpdateDataTypeState() {
  const bool summary = cbDataType->ItemIndex() == kSummaryData;
  EnableControlTree(cbXLabels, summary, /*children=*/false);
  // The label is looked up by its component name, so renaming the list or its label would leave
  // the label's state unchanged without an error.
  if (TComponent* label = FindComponent(u"lblcbXLabels")) static_cast<TControl*>(label)->SetEnabled(summary);
  imgPrevNumeric->SetVisible(summary);
  imgPrevCounts->SetVisible(!summary);
  const std::u16string product = GetProductName();
  const bool traditional = product.empty() || product == u"Lumivane";
  lblSampleHint->SetCaption(
      summary       ? u"Choose if you have summary data in one column and corresponding labels in another."
      : traditional ? u"Choose if you want Lumivane to count the unique values in a column and chart the frequency "
                      u"of each."
                    : u"Choose if you want Tessarin Tools to count the unique values in a column and chart the "
                      u"frequency of each.");
  lblDataTypeHint->SetCaption(summary ? u"Only numeric data values are allowed."
                                      : u"Numeric and text data values are allowed.");
  // Index 0 counts as no comparison, and so does -1, which an empty list gives. Once a comparison
  // is chosen, the cumulative percent is switched off and its tick removed. Going back to none
  // enables the box again but does not restore the tick.
  const bool noComparison = cbCompDataValues->ItemIndex() <= 0;
  xbChartCumulative->SetEnabled(noComparison);
  if (!noComparison) xbChartCumulative->SetChecked(false);
  EnableColorBox(cpCompDataBarColor, cbCompDataValues->ItemIndex() > 0);
}

void TParetoChartPropertyDialog::OnChangeDataSource(TObject*) {
  // The lists are emptied before the index is checked, so with no data source chosen they do not
  // keep columns of the previous table.
  for (TComboBox* list : SeriesLists()) list->Items().Clear();
  const int index = cbDataSource->ItemIndex();
  if (index < 0) return;
  const std::u16string table = cbDataSource->Items().Strings(index);
  const std::vector<std::u16string> labels = ColumnsOf(table, kLabelTypes, kSingleOrListForms);
  // Raw values are counted, so text columns will do and the value list gets the same columns as
  // the labels. Summary values are charted as they are, which needs numeric columns.
  const std::vector<std::u16string> values =
      cbDataType->ItemIndex() == kSummaryData ? ColumnsOf(table, kNumericTypes, kSingleOrListForms) : labels;
  FillCategoryLists(*cbDataValues, *cbCompDataValues, *cbXLabels, values, labels);
  UpdateDataTypeState();
}

// Each arrangement gets back the choices it had when it was left; the first switch takes
// the first entries.
void TParetoChartPropertyDialog::OnDataTypeChange(TObject*) {
  const bool summary = cbDataType->ItemIndex() == kSummaryData;
  // Picking the entry that is already active must stop here. Going on would exchange the current
  // choices with those remembered for the other arrangement.
  if (summary == FSummary) return;
  const std::vector<TComboBox*> lists = SeriesLists();
  // The positions are noted before the refill, which loses them. If raw data stood at 2, 0, 1 and
  // nothing was remembered yet, summary data starts at 0, 0, 0 and FRemembered becomes 2, 0, 1.
  // Switching back puts 2, 0, 1 into the lists again.
  int noted[3];
  for (size_t i = 0; i < lists.size(); ++i) noted[i] = lists[i]->ItemIndex();
  OnChangeDataSource(cbDataSource);
  // A remembered position beyond the end of the refilled list becomes -1, no selection. This also
  // covers an empty list, where even position 0 does not exist.
  for (size_t i = 0; i < lists.size(); ++i)
    lists[i]->SetItemIndex(FRemembered[i] < lists[i]->Items().Count() ? FRemembered[i] : -1);
  std::copy(std::begin(noted), std::end(noted), FRemembered);
  FSummary = summary;
  UpdateDataTypeState();
}

void TParetoChartPropertyDialog::OnComparisonDataValuesChange(TObject*) { UpdateDataTypeState(); }

void TParetoChartPropertyDialog::LoadControls(CGraphProxy& graph) {
  auto& model = static_cast<CParetoChartProxy&>(graph);
  LoadLabels(model);
  SelectText(*cbDataSource, model.GetDataSource());
  // The arrangement is set before the lists are filled, because OnChangeDataSource reads it to
  // choose the columns. FSummary is set with it, so that the next switch by the user is measured
  // against the loaded state.
  cbDataType->SetItemIndex(model.GetUseCateVariable() ? kRawData : kSummaryData);
  FSummary = !model.GetUseCateVariable();
  OnChangeDataSource(cbDataSource);
  LoadCategorySeries(model, *cbDataValues, *cbCompDataValues, *cbXLabels);
  seCategoriesUpTo->SetValue(model.GetShowCategoriesUpTo());
  xbDisplayOther->SetChecked(model.GetShowOtherCate());
  xbChartCumulative->SetChecked(model.GetShowCumuPercent());
  LoadCategoryLook(model, *cbBarLabelAngle, *cpMainDataBarColor, *cpCompDataBarColor, *cbLegendPos);
  // This comes last because it depends on the comparison column loaded above. A model with both a
  // comparison and a cumulative percent ends up with the percent unticked.
  UpdateDataTypeState();
}

std::unique_ptr<CGraphProxy> TParetoChartPropertyDialog::ModelFromControls() {
  // The settings go into a new model that the caller owns, so the one passed to LoadControls is
  // not touched here.
  auto model = std::make_unique<CParetoChartProxy>();
  model->SetDataSource(SelectedText(*cbDataSource, ENoneEntry::kIsText).c_str());
  SaveCategorySeries(*model, *cbDataValues, *cbCompDataValues, *cbXLabels);
  model->SetUseCateVariable(cbDataType->ItemIndex() == kRawData);
  SaveLabels(*model);
  model->SetShowCategoriesUpTo(static_cast<int>(seCategoriesUpTo->Value()));
  model->SetShowOtherCate(xbDisplayOther->Checked());
  model->SetShowCumuPercent(xbChartCumulative->Checked());
  SaveCategoryLook(*model, *cbBarLabelAngle, *cpMainDataBarColor, *cpCompDataBarColor, *cbLegendPos);
  return model;
}
