/*
 * Builds the pages of the Gantt chart dialog and moves chart options between their controls and a
 * CGanttChartProxy. Two data-source lists drive the column lists: choosing a table on the general
 * page refills the date, name and progress lists, and choosing one for the milestones refills the
 * milestone lists. Loading therefore selects a table, refills its lists and only then selects the
 * stored columns. Saving goes the other way and starts from a fresh model, so an option that is
 * not read from a control there does not survive OK.
 */
#include "lv/chartdialogs/GanttChartDialog.h"

#include <vector>

#include "core/charts/GraphCtrl.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "lv/dialogs/DialogSupport.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

// Bit masks for ColumnsOf. 15 is 7 | 8, so milestone names can also come from the date columns,
// which the activity names (7) leave out.
constexpr int kDateTypes = 8, kLabelTypes = 7, kDecimalTypes = 2, kMilestoneNameTypes = 15;
constexpr int kSingleForm = 1, kSingleOrListForms = 3;
constexpr TColor kBarColor = TColor(0xFF8080);  // (128, 128, 255) as red, green, blue

// An empty list keeps no selection, and SelectedText later turns that into an empty text.
void SelectFirst(TComboBox& list) {
  if (list.Items().Count() > 0) list.SetItemIndex(0);
}

}  // namespace

TGanttChartPropertyDialog::TGanttChartPropertyDialog(TComponent* AOwner)
    : TChartDialogBase(AOwner, u"GanttChartPropertyDialog", u"Gantt Chart Properties") {
  BuildGeneralPage();
  // The Y axis text comes before the X axis text: activities are listed along Y, dates run along
  // X.
  AddLabelsPage(kHelpLabels, u"Gantt Chart", u"Activity", u"Date");
  BuildMilestonesPage();
  BuildOptionsPage();
  SetHelpContext(kHelpGeneral);
}

// The handler captures this object, and the base destructor runs after this one, so the handler is
// detached while the object is still whole.
TGanttChartPropertyDialog::~TGanttChartPropertyDialog() { cbRefLineDataSource->OnChange = nullptr; }

void TGanttChartPropertyDialog::BuildGeneralPage() {
  tsGeneral->SetHelpContext(kHelpGeneral);
  cbStartDates = AddList(tsGeneral, u"cbStartDates", u"&Start dates:", 76);
  cbDueDates = AddList(tsGeneral, u"cbDueDates", u"D&ue dates:", 108);
  cbActivityNames = AddList(tsGeneral, u"cbActivityNames", u"&Activity names:", 140);
  cbProgress = AddList(tsGeneral, u"cbProgress", u"&Progress:", 172);
}

void TGanttChartPropertyDialog::BuildMilestonesPage() {
  tsMilestones = AddPage(u"tsMilestones", u"Milestones", kHelpMilestones);
  cbRefLineDataSource = AddList(tsMilestones, u"cbRefLineDataSource", u"&Data source:", 12);
  cbRefLineDataSource->OnChange = [this](TObject* s) { OnChangeRefLineDataSource(s); };
  cbRefLineNames = AddList(tsMilestones, u"cbRefLineNames", u"&Names:", 44);
  cbRefLineDates = AddList(tsMilestones, u"cbRefLineDates", u"D&ates:", 76);
  cbLabelAngle = AddAngleList(tsMilestones, u"cbLabelAngle", 108, u"&Label angle:");
  xbShowToday = MakeControl<TCheckBox>(this, tsMilestones, u"xbShowToday", 8, 144, 250, 17);
  xbShowToday->SetCaption(u"&Show today");
}

void TGanttChartPropertyDialog::BuildOptionsPage() {
  tsOptions = AddPage(u"tsOptions", u"Options", kHelpOptions);
  MakeLabel(this, tsOptions, u"lblOrder", u"Activity labels (Y axis) order", 8, 8);
  const struct {
    TRadioButton** button;
    const char16_t *name, *caption;
  } radios[] = {{&rbSortStartDate, u"rbSortStartDate", u"&Start date"},
                {&rbSortDueDate, u"rbSortDueDate", u"&Due date"},
                {&rbSortAsAppeared, u"rbSortAsAppeared", u"&Order in table"},
                {&rbSortAlphanumeric, u"rbSortAlphanumeric", u"&Alphanumeric order"}};
  // The buttons sit at 28, 48, 68 and 88, which leaves top at 108; the "Bars" heading then lands
  // at 120 and the colour box at 140. Another entry in the table moves both down by 20.
  int top = 28;
  for (const auto& radio : radios) {
    *radio.button = MakeControl<TRadioButton>(this, tsOptions, radio.name, 24, top, 300, 17);
    (*radio.button)->SetCaption(radio.caption);
    top += 20;
  }
  rbSortStartDate->SetChecked(true);
  MakeLabel(this, tsOptions, u"lblBars", u"Bars", 8, top + 12);
  cpBarColor = AddColorBox(tsOptions, u"BarColor", u"&Color:", 150, top + 32, kBarColor);
}

// LoadControls uses the model's numeric sort order as an index into this list, so the sequence
// must follow the values of ELabelSortOrder.
std::vector<TRadioButton*> TGanttChartPropertyDialog::OrderButtons() const {
  return {rbSortStartDate, rbSortDueDate, rbSortAsAppeared, rbSortAlphanumeric};
}

std::unique_ptr<CGraphProxy> TGanttChartPropertyDialog::NewModel() const {
  return std::make_unique<CGanttChartProxy>();
}

// The "(None)" entry comes first even when the form has no tables, so index 0 exists and a new
// chart starts without milestones.
void TGanttChartPropertyDialog::OnTablesListed(const std::vector<std::u16string>& tables) {
  FillList(*cbRefLineDataSource, tables, ENoneEntry::kMeansEmpty);
  cbRefLineDataSource->SetItemIndex(0);
}

// The lists are cleared before the index check, so that without a chosen table no columns of an
// earlier one remain. Afterwards the two date lists start at their first column, names and
// progress at "(None)".
void TGanttChartPropertyDialog::OnChangeDataSource(TObject*) {
  for (TComboBox* list : {cbStartDates, cbDueDates, cbActivityNames, cbProgress}) list->Items().Clear();
  const int index = cbDataSource->ItemIndex();
  if (index < 0) return;
  const std::u16string table = cbDataSource->Items().Strings(index);
  const std::vector<std::u16string> dates = ColumnsOf(table, kDateTypes, kSingleForm);
  FillList(*cbStartDates, dates, ENoneEntry::kIsText);
  FillList(*cbDueDates, dates, ENoneEntry::kIsText);
  FillList(*cbActivityNames, ColumnsOf(table, kLabelTypes, kSingleOrListForms), ENoneEntry::kMeansEmpty);
  FillList(*cbProgress, ColumnsOf(table, kDecimalTypes, kSingleOrListForms), ENoneEntry::kMeansEmpty);
  for (TComboBox* list : {cbStartDates, cbDueDates, cbActivityNames, cbProgress}) SelectFirst(*list);
}

// "(None)" is no table's name: a table name holds no brackets or spaces.
void TGanttChartPropertyDialog::OnChangeRefLineDataSource(TObject*) {
  cbRefLineDates->Items().Clear();
  cbRefLineNames->Items().Clear();
  const int index = cbRefLineDataSource->ItemIndex();
  if (index < 0) return;
  const std::u16string table = cbRefLineDataSource->Items().Strings(index);
  // Neither milestone list has a "(None)" entry; leaving milestones out is decided by the data
  // source alone.
  FillList(*cbRefLineDates, ColumnsOf(table, kDateTypes, kSingleForm), ENoneEntry::kIsText);
  FillList(*cbRefLineNames, ColumnsOf(table, kMilestoneNameTypes, kSingleOrListForms), ENoneEntry::kIsText);
  SelectFirst(*cbRefLineDates);
  SelectFirst(*cbRefLineNames);
}

// The model must be of the kind NewModel makes, as the cast is unchecked.
void TGanttChartPropertyDialog::LoadControls(CGraphProxy& graph) {
  auto& model = static_cast<CGanttChartProxy&>(graph);
  LoadLabels(model);
  SelectText(*cbDataSource, model.GetDataSource());
  // Must run between choosing the table and choosing the columns: it fills the lists searched
  // below and resets their selection.
  OnChangeDataSource(cbDataSource);
  // A stored date column that the table no longer offers leaves its list without a choice, whereas
  // a lost name or progress column falls back to "(None)".
  SelectText(*cbStartDates, model.GetBeginDate());
  SelectText(*cbDueDates, model.GetEndDate());
  SelectTextOrNone(*cbActivityNames, model.GetLabel());
  SelectTextOrNone(*cbProgress, model.GetProgress());
  SelectTextOrNone(*cbRefLineDataSource, model.GetRefLineDataSource());
  OnChangeRefLineDataSource(cbRefLineDataSource);
  SelectText(*cbRefLineDates, model.GetRefLineValue());
  SelectText(*cbRefLineNames, model.GetRefLineLabel());
  xbShowToday->SetChecked(model.GetShowToday());
  // A stored 45 selects entry 3. An angle outside the steps, such as 40, shows as "0", and OK then
  // writes 0.
  cbLabelAngle->SetItemIndex(AngleIndex(model.GetXScaleTickLabelAngle(/*primary=*/false)));
  const std::vector<TRadioButton*> order = OrderButtons();
  const int sort = static_cast<int>(model.GetLabelSortOrder());
  // A value outside the four orders leaves the button checked so far, which is the start date in a
  // new dialog.
  if (sort >= 0 && sort < static_cast<int>(order.size())) order[sort]->SetChecked(true);
  LoadColor(*cpBarColor, model.GetBarColor());
}

std::unique_ptr<CGraphProxy> TGanttChartPropertyDialog::ModelFromControls() {
  auto model = std::make_unique<CGanttChartProxy>();
  SaveLabels(*model);
  model->SetDataSource(SelectedText(*cbDataSource, ENoneEntry::kIsText).c_str());
  model->SetBeginDate(SelectedText(*cbStartDates, ENoneEntry::kIsText).c_str());
  model->SetEndDate(SelectedText(*cbDueDates, ENoneEntry::kIsText).c_str());
  model->SetLabel(SelectedText(*cbActivityNames, ENoneEntry::kMeansEmpty).c_str());
  model->SetProgress(SelectedText(*cbProgress, ENoneEntry::kMeansEmpty).c_str());
  // Index 0 is "(None)" and -1 is no choice; in both cases the three milestone fields keep the new
  // model's defaults.
  if (cbRefLineDataSource->ItemIndex() > 0) {
    model->SetRefLineDataSource(SelectedText(*cbRefLineDataSource, ENoneEntry::kMeansEmpty).c_str());
    model->SetRefLineValue(SelectedText(*cbRefLineDates, ENoneEntry::kIsText).c_str());
    model->SetRefLineLabel(SelectedText(*cbRefLineNames, ENoneEntry::kIsText).c_str());
  }
  model->SetShowToday(xbShowToday->Checked());
  model->SetXScaleTickLabelAngle(/*primary=*/false, SelectedAngle(*cbLabelAngle));
  // Start date also serves as the fallback, so its button needs no test.
  CGanttChartProxy::ELabelSortOrder sort = CGanttChartProxy::lsoBeginDate;
  if (rbSortDueDate->Checked())
    sort = CGanttChartProxy::lsoEndDate;
  else if (rbSortAsAppeared->Checked())
    sort = CGanttChartProxy::lsoAsAppeared;
  else if (rbSortAlphanumeric->Checked())
    sort = CGanttChartProxy::lsoAlphanumeric;
  model->SetLabelSortOrder(sort);
  // Written even when the user never touched the box; the initial colour gives "#8080FF".
  model->SetBarColor(ChartColorText(cpBarColor->SelectedColor()).c_str());
  return model;
}
