#pragma once
// The properties of a Gantt chart of a form: the activity table with its start-date,
// due-date, name and progress columns; title and axis labels; an optional milestone table
// drawn as dated lines with the angle of their labels and a line at today; the order of
// the activities and the bar colour. User-interface thread only.

#include "lv/chartdialogs/ChartDialogBase.h"
#include "platform/vcl/ColorCombo.h"

class TGanttChartPropertyDialog : public TChartDialogBase {
 public:
  static constexpr int kHelpGeneral = 2146, kHelpLabels = 2147, kHelpMilestones = 2148, kHelpOptions = 2149;

  explicit TGanttChartPropertyDialog(vcl::TComponent* AOwner);
  ~TGanttChartPropertyDialog() override;

  vcl::TComboBox* cbStartDates;
  vcl::TComboBox* cbDueDates;
  vcl::TComboBox* cbActivityNames;
  vcl::TComboBox* cbProgress;
  vcl::TTabSheet* tsMilestones;
  vcl::TComboBox* cbRefLineDataSource;
  vcl::TComboBox* cbRefLineNames;
  vcl::TComboBox* cbRefLineDates;
  vcl::TComboBox* cbLabelAngle;
  vcl::TCheckBox* xbShowToday;
  vcl::TTabSheet* tsOptions;
  vcl::TRadioButton* rbSortStartDate;
  vcl::TRadioButton* rbSortDueDate;
  vcl::TRadioButton* rbSortAsAppeared;
  vcl::TRadioButton* rbSortAlphanumeric;
  vcl::TmbXPJustCombo* cpBarColor;

  void OnChangeRefLineDataSource(vcl::TObject* Sender);

 protected:
  EChartKind Kind() const override { return EChartKind::kGantt; }
  std::unique_ptr<CGraphProxy> NewModel() const override;
  void LoadControls(CGraphProxy& model) override;
  std::unique_ptr<CGraphProxy> ModelFromControls() override;
  void OnChangeDataSource(vcl::TObject* Sender) override;
  // The milestone tables: "(None)" chosen, then the form's tables.
  void OnTablesListed(const std::vector<std::u16string>& tables) override;

 private:
  void BuildGeneralPage();
  void BuildMilestonesPage();
  void BuildOptionsPage();
  // The order radios, in the order of the model's values.
  std::vector<vcl::TRadioButton*> OrderButtons() const;
};
