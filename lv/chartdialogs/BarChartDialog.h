#pragma once
// The properties of a bar chart of a form: the data table, the main and comparison columns
// and the label column; title and axis labels; reference lines across the value axis in
// one colour; the order and angle of the category labels, the two bar colours and where
// the legend goes. User-interface thread only.

#include "lv/chartdialogs/ChartDialogBase.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/NxGrid.h"

class TBarChartPropertyDialog : public TChartDialogBase {
 public:
  static constexpr int kHelpGeneral = 2101, kHelpLabels = 2102, kHelpRefLines = 2103, kHelpOptions = 2104;
  // The grid's columns.
  static constexpr int kColValue = 0, kColLabel = 1;
  // The posted steps of the reference-line grid's input row.
  enum EInputStep : int { kStepNothing = 0, kStepInputValue = 1, kStepInputLabel = 2 };

  explicit TBarChartPropertyDialog(vcl::TComponent* AOwner);
  ~TBarChartPropertyDialog() override;

  vcl::TComboBox* cbDataValues;
  vcl::TComboBox* cbCompDataValues;
  vcl::TComboBox* cbXLabels;
  vcl::TTabSheet* tsRefLines;
  vcl::TNextGrid* gvRefLines;
  vcl::TBitBtn* btnDeleteRefLine;
  vcl::TmbXPJustCombo* cpYRefLineColor;
  vcl::TTabSheet* tsOptions;
  vcl::TRadioButton* rbSortAlphanumeric;
  vcl::TRadioButton* rbSortAsAppeared;
  vcl::TComboBox* cbBarLabelAngle;
  vcl::TmbXPJustCombo* cpMainDataBarColor;
  vcl::TmbXPJustCombo* cpCompDataBarColor;
  vcl::TComboBox* cbLegendPos;

  // The grid's events, as the grid raises them.
  void OnGvRefLinesCellEditorKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnGvRefLinesEditAccept(vcl::TObject* Sender, int ACol, int ARow, std::u16string& Value, bool& Accept);
  void OnGvRefLinesInputAccept(vcl::TObject* Sender, bool& Accept);
  void OnRemoveRefLineClick(vcl::TObject* Sender);
  void OnCompDataChange(vcl::TObject* Sender);

 protected:
  EChartKind Kind() const override { return EChartKind::kBar; }
  std::unique_ptr<CGraphProxy> NewModel() const override;
  void LoadControls(CGraphProxy& model) override;
  std::unique_ptr<CGraphProxy> ModelFromControls() override;
  void OnChangeDataSource(vcl::TObject* Sender) override;
  void RunPostedStep(int step) override;
  void OnIdle(vcl::TObject* Sender) override;

 private:
  void BuildGeneralPage();
  void BuildRefLinesPage();
  void BuildOptionsPage();
  void UpdateCompColorState();
};
