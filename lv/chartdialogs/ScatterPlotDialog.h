#pragma once
// The properties of a scatterplot of a form: the data table, the series with their Y, X
// and data-label columns, markers and colours; whether X plots numbers or dates; fixed
// axis ranges; title and axis labels; connecting the points, where the data labels show
// and where the legend goes. User-interface thread only.
//
// Each series keeps its choices in a record of its own, owned by the dialog beside the
// series' list item; the records go with their series, and all of them when OK or Cancel
// closes the dialog.

#include <map>
#include <memory>
#include <string>

#include "lv/chartdialogs/ChartDialogBase.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

class CScatterplotProxy;

class TScatterPlotPropertyDialog : public TChartDialogBase {
 public:
  static constexpr int kHelpGeneral = 2131, kHelpScales = 2150, kHelpLabels = 2132, kHelpRefLines = 2134,
                       kHelpCalcLines = 2130, kHelpOptions = 2133;
  static constexpr int kMarkerCount = 10, kMarkerColumns = 2, kMarkerRows = 5;
  // The entries of cbXVarDataType.
  enum EXType : int { kXNumbers = 0, kXDates = 1 };

  // The choices of one series; the name is its list item's caption.
  struct CVariableSelections {
    std::u16string yVariable, xVariable, labelVariable;
    int marker = 0;  // index in the marker table
    vcl::TColor color = vcl::clBlack;
  };

  explicit TScatterPlotPropertyDialog(vcl::TComponent* AOwner);
  ~TScatterPlotPropertyDialog() override;

  // The marker table: the symbol the chart stores ("" outside the table), its first colour,
  // and the index of a symbol (0 for one not in the table).
  static std::string MarkerSymbolName(int index);
  static std::string MarkerDefaultColor(int index);
  static int MarkerIndexOfSymbol(const std::string& symbol);
  // The message of a number or date entry that does not pass; empty when it does.
  static std::u16string ValidateNumberText(const std::u16string& text);
  static std::u16string ValidateDateText(const std::u16string& text);

  bool NumericX() const { return FNumericX; }
  // The record of a series item; null for none.
  CVariableSelections* SelectionsOf(const vcl::TListItem* item) const;

  vcl::TComboBox* cbXVarDataType;
  vcl::TListView* lvLines;
  vcl::TButton* btnAdd;
  vcl::TComboBox* cbYVariable;
  vcl::TComboBox* cbXVariable;
  vcl::TComboBox* cbDataLabels;
  vcl::TBitBtn* btnMarker;
  vcl::TPopupMenu* pmMarkers;
  vcl::TTBXToolPalette* tbxMarkers;
  vcl::TImageList* imgMarkers;
  vcl::TmbXPJustCombo* cpMarkerColor;
  vcl::TTabSheet* tsScales;
  vcl::TCheckBox* xbXAxisScaleRange;
  vcl::TEdit* ebXMin;
  vcl::TEdit* ebXMax;
  vcl::TDateTimePicker* dpXMin;
  vcl::TDateTimePicker* dpXMax;
  vcl::TCheckBox* xbYAxisScaleRange;
  vcl::TEdit* ebYMin;
  vcl::TEdit* ebYMax;
  vcl::TTabSheet* tsOptions;
  vcl::TCheckBox* xbUseConnector;
  vcl::TCheckBox* xbShowDataLabelOnGraph;
  vcl::TCheckBox* xbShowDataLabelInTooltip;
  vcl::TComboBox* cbLegendPos;

  // The events, as the controls raise them.
  void OnXVarTypeChange(vcl::TObject* Sender);
  void OnAddLinesClick(vcl::TObject* Sender);
  void OnLvLinesChange(vcl::TObject* Sender, vcl::TListItem* Item, vcl::TItemChange Change);
  void OnLvLinesKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void OnYVariableChange(vcl::TObject* Sender);
  void OnXVariableChange(vcl::TObject* Sender);
  void OnDataLabelsChange(vcl::TObject* Sender);
  void OnMarkerCellClick(vcl::TObject* Sender, int Row, int Column, bool& Accept);
  void OnMarkerColorChange(vcl::TObject* Sender);
  void OnClickXAxisScaleRange(vcl::TObject* Sender);
  void OnClickYAxisScaleRange(vcl::TObject* Sender);
  void OnKeyPressNumericEditBox(vcl::TObject* Sender, char16_t& Key);
  void OnExitNumericEdit(vcl::TObject* Sender);
  void OnExitDatePicker(vcl::TObject* Sender);

 protected:
  EChartKind Kind() const override { return EChartKind::kScatter; }
  std::unique_ptr<CGraphProxy> NewModel() const override;
  void LoadControls(CGraphProxy& model) override;
  std::unique_ptr<CGraphProxy> ModelFromControls() override;
  void OnChangeDataSource(vcl::TObject* Sender) override;
  bool ValidateKind() override;
  void OnShown() override;
  void OnClosed() override;
  bool EndCaptionEditing(ECaptionEdit how) override;

 private:
  void BuildGeneralPage();
  void BuildSeriesControls();
  void BuildMarkerButton();
  void BuildScalesPage();
  void BuildOptionsPage();
  vcl::TComboBox* AddSideList(const char16_t* name, const char16_t* label, int top);
  vcl::TCheckBox* AddCheckBox(vcl::TWinControl* parent, const char16_t* name, const char16_t* caption, int left,
                              int top);
  void DrawMarkers();
  void ShowMarker(int index);
  // A series added with its marker and colour from the table, by the number of series.
  vcl::TListItem* AddSeries(const std::u16string& name, std::unique_ptr<CVariableSelections> record);
  void DeleteSeries(vcl::TListItem* item);
  void FreeItemData();
  void AdjustSeriesToVariables();
  void UpdateSeriesControls();
  void UpdateControls();
  // The X range box of that end that the X type shows.
  enum ERangeEnd { kLow, kHigh };
  vcl::TWinControl* XRangeBox(ERangeEnd end) const;
  bool ValidateScales();
  bool CheckEntry(vcl::TWinControl* control, const std::u16string& message);
  void LoadScales(const CScatterplotProxy& model);
  void SaveScales(CScatterplotProxy& model) const;
  CVariableSelections* SelectedSeries() const;

  // The pages of calculated and reference lines come in through these steps of the
  // dialog's flow; until they are there, each step has nothing to do.
  void BuildLinePages() {}
  void StoreSelectedCalcLine() {}
  void LinesFollowXType() {}
  void LoadLines(const CScatterplotProxy& /*model*/) {}
  void SaveLines(CScatterplotProxy& /*model*/) const {}
  bool ValidateCalcLineLabels() { return true; }
  void LinesShown() {}
  bool EndLineCaptionEditing(ECaptionEdit /*how*/) { return false; }
  void FreeLineRecords() {}

  bool FNumericX = true;
  std::map<const vcl::TListItem*, std::unique_ptr<CVariableSelections>> FSeries;
};
