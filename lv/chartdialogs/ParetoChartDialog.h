#pragma once
// The properties of a Pareto chart of a form: the data table, whether its values are raw
// values the chart counts or summary values beside a label column, an optional comparison
// column; title and axis labels; how many categories show before the rest is pooled as
// "Others", the cumulative-percent line, the label angle, two bar colours and the legend.
// User-interface thread only.

#include "lv/chartdialogs/ChartDialogBase.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Spin.h"

class TParetoChartPropertyDialog : public TChartDialogBase {
 public:
  static constexpr int kHelpGeneral = 2126, kHelpLabels = 2127, kHelpOptions = 2125;
  // The entries of the data arrangement list.
  enum EArrangement : int { kRawData = 0, kSummaryData = 1 };

  explicit TParetoChartPropertyDialog(vcl::TComponent* AOwner);
  ~TParetoChartPropertyDialog() override;

  bool SummaryData() const { return FSummary; }

  vcl::TComboBox* cbDataType;
  vcl::TImage* imgDataTypeHint;
  vcl::TLabel* lblDataTypeHint;
  vcl::TComboBox* cbDataValues;
  vcl::TComboBox* cbCompDataValues;
  vcl::TComboBox* cbXLabels;
  vcl::TPanel* shpBackground;
  vcl::TLabel* lblSample;
  vcl::TLabel* lblSampleHint;
  vcl::TImage* imgPrevCounts;
  vcl::TImage* imgPrevNumeric;
  vcl::TTabSheet* tsOptions;
  vcl::TSpinEdit* seCategoriesUpTo;
  vcl::TCheckBox* xbDisplayOther;
  vcl::TCheckBox* xbChartCumulative;
  vcl::TComboBox* cbBarLabelAngle;
  vcl::TmbXPJustCombo* cpMainDataBarColor;
  vcl::TmbXPJustCombo* cpCompDataBarColor;
  vcl::TComboBox* cbLegendPos;

  void OnDataTypeChange(vcl::TObject* Sender);
  void OnComparisonDataValuesChange(vcl::TObject* Sender);

 protected:
  EChartKind Kind() const override { return EChartKind::kPareto; }
  std::unique_ptr<CGraphProxy> NewModel() const override;
  void LoadControls(CGraphProxy& model) override;
  std::unique_ptr<CGraphProxy> ModelFromControls() override;
  void OnChangeDataSource(vcl::TObject* Sender) override;

 private:
  void BuildGeneralPage();
  void BuildSample();
  void BuildOptionsPage();
  // What follows the arrangement and the comparison column: the label list, the sample
  // and hints, the cumulative percent and the comparison colour.
  void UpdateDataTypeState();
  std::vector<vcl::TComboBox*> SeriesLists() const;

  bool FSummary = false;
  int FRemembered[3] = {0, 0, 0};  // values, comparison, labels
};
