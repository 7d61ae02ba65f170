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
#include <vector>

#include "lv/chartdialogs/ChartDialogBase.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/ExtCtrls.h"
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

  // A point of a calculated line as typed, in the user's format: both X texts are kept and
  // the X type decides which one counts.
  struct CCalcLineDataPt {
    std::u16string xNumber, xDate, y;
  };
  // A calculated line: its name is its list item's caption.
  struct CCalcLineData {
    bool showName = false;
    bool manualPosition = false;
    std::u16string labelXNumber, labelXDate, labelY;
    std::vector<CCalcLineDataPt> points;
    vcl::TColor color = vcl::clRed;
  };
  // Columns of the line grids.
  static constexpr int kColCalcY = 0, kColCalcX = 1, kColCalcXDate = 2;
  static constexpr int kColXRefValue = 0, kColXRefDate = 1, kColXRefLabel = 2;
  static constexpr int kColRefValue = 0, kColRefLabel = 1;
  // The steps the dialog posts to itself (as the focus message's parameter): the caret into
  // an input column of a grid, or the selected calculated line loaded into its controls.
  enum EFocusStep : int {
    kFocusCalcY = 1,
    kFocusCalcX = 2,
    kFocusXRefValue = 3,
    kFocusXRefLabel = 4,
    kFocusYRefValue = 5,
    kFocusYRefLabel = 6,
    kLoadCalcLine = 8
  };
  // The entries of the reference-line mode lists.
  enum ERefLineMode : int { kRefManual = 0, kRefFromControls = 1 };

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

  // The record of a calculated line's item; null for none.
  CCalcLineData* CalcLineOf(const vcl::TListItem* item) const;
  // The data source (a table's name, or empty for the form's own fields) that holds the
  // field: the tables in name order win over the form's own fields.
  std::u16string DataSourceOfField(const std::u16string& field) const;

  vcl::TTabSheet* tsCalcLines = nullptr;
  vcl::TListView* lvCalcLines = nullptr;
  vcl::TButton* btnAddCalcLine = nullptr;
  vcl::TNextGrid* gvCalcLines = nullptr;
  vcl::TBitBtn* btnDeleteCalcLineValue = nullptr;
  vcl::TCheckBox* xbShowCalcLineName = nullptr;
  vcl::TCheckBox* xbSpecifyLabelPos = nullptr;
  vcl::TEdit* ebLabelPosX = nullptr;
  vcl::TDateTimePicker* dpLabelPosX = nullptr;
  vcl::TEdit* ebLabelPosY = nullptr;
  vcl::TmbXPJustCombo* cpCalcLineColor = nullptr;
  vcl::TTabSheet* tsRefLines = nullptr;
  vcl::TComboBox* cbXRefLineDataOption = nullptr;
  vcl::TComboBox* cbYRefLineDataOption = nullptr;
  vcl::TPanel* pnlXRefLineGrid = nullptr;
  vcl::TPanel* pnlYRefLineGrid = nullptr;
  vcl::TPanel* pnlXRefLineDataSrc = nullptr;
  vcl::TPanel* pnlYRefLineDataSrc = nullptr;
  vcl::TNextGrid* gvXRefLines = nullptr;
  vcl::TNextGrid* gvYRefLines = nullptr;
  vcl::TNextGrid* gvXRefLinesDataSrc = nullptr;
  vcl::TNextGrid* gvYRefLinesDataSrc = nullptr;
  vcl::TBitBtn* btnDeleteXRefLine = nullptr;
  vcl::TBitBtn* btnDeleteYRefLine = nullptr;
  vcl::TBitBtn* btnDeleteXRefLineDataSrc = nullptr;
  vcl::TBitBtn* btnDeleteYRefLineDataSrc = nullptr;
  vcl::TmbXPJustCombo* cpXRefLineColor = nullptr;
  vcl::TmbXPJustCombo* cpYRefLineColor = nullptr;
  vcl::TComboBox* cbXRefLineLabelAngle = nullptr;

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
  void OnAddCalcLineClick(vcl::TObject* Sender);
  void OnLvCalcLinesChanging(vcl::TObject* Sender, vcl::TListItem* Item, vcl::TItemChange Change, bool& AllowChange);
  void OnLvCalcLinesChange(vcl::TObject* Sender, vcl::TListItem* Item, vcl::TItemChange Change);
  void OnLvCalcLinesKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void OnGvCalcLinesEditAccept(vcl::TObject* Sender, int ACol, int ARow, std::u16string& Value, bool& Accept);
  void OnGvCalcLinesInputAccept(vcl::TObject* Sender, bool& Accept);
  void OnGvRefLinesEditAccept(vcl::TObject* Sender, int ACol, int ARow, std::u16string& Value, bool& Accept);
  void OnGvRefLinesInputAccept(vcl::TObject* Sender, bool& Accept);
  void OnGvRefLinesDataSrcInputAccept(vcl::TObject* Sender, bool& Accept);
  void OnGridNumericKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnDeleteCalcLineValueClick(vcl::TObject* Sender);
  void OnDeleteRefLinesClick(vcl::TObject* Sender);
  void OnCalcLineColorChange(vcl::TObject* Sender);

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
  void RunPostedStep(int step) override;
  void OnIdle(vcl::TObject* Sender) override;
  void OnTablesListed(const std::vector<std::u16string>& tables) override;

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

  // The pages of calculated and reference lines, and their steps in the dialog's flow.
  void BuildLinePages();
  void BuildCalcLinesPage();
  void BuildRefLinesPage();
  vcl::TNextGrid* AddRefLineGrid(vcl::TPanel* panel, const char16_t* name, bool fromControls);
  vcl::TBitBtn* AddDeleteButton(vcl::TWinControl* parent, const char16_t* name, int left, int top);
  void StoreSelectedCalcLine();
  void LinesFollowXType();
  void LoadLines(const CScatterplotProxy& model);
  void SaveLines(CScatterplotProxy& model) const;
  bool ValidateCalcLineLabels();
  void LinesShown();
  static bool EndListCaptionEditing(vcl::TListView* list, ECaptionEdit how);
  void FreeLineRecords();
  void UpdateLineControls();

  CCalcLineData* SelectedCalcLine() const;
  void StoreCalcLine(CCalcLineData* record);
  void LoadCalcLine(const CCalcLineData* record);
  void ClearCalcLineGrid();
  // The input row's point after the filtering of what it holds; false when it makes none.
  bool ReadCalcLinePointInput(CCalcLineDataPt& point) const;
  void FitCalcLineColumn();
  void ShowCalcLineColumns();
  void ShowXRefLineColumns();
  void DeleteCalcLine(vcl::TListItem* item);
  void FocusInputColumn(vcl::TNextGrid* grid, int column);
  void InputBalloon(vcl::TNextGrid* grid, int column, int message);
  // The numeric or date value list of a data-source grid, each field once, sorted.
  void FillDataSourceColumn(vcl::TNextGrid* grid, int types);
  void RefillXRefLineDataSourceValues();
  void FillDataSourceLabels(vcl::TNextGrid* grid, const std::u16string& value);
  void LoadRefLines(const CScatterplotProxy& model, int direction);
  void SaveRefLines(CScatterplotProxy& model, int direction) const;
  // The grid of an axis that its mode shows.
  vcl::TNextGrid* RefLineGrid(int direction) const;
  bool CheckLabelPosition(vcl::TWinControl* box, const std::u16string& text, bool date, vcl::TListItem* line);

  // The fields of each data source (empty key: the form's own fields), by type mask.
  std::map<std::u16string, std::map<int, std::vector<std::u16string>>> FFieldLists;
  std::map<const vcl::TListItem*, std::unique_ptr<CCalcLineData>> FCalcLines;
  // True while a calculated line is selected.
  bool FCalcLineSelected = false;
  // The record whose points and label the controls show; only it is stored from them.
  const CCalcLineData* FShownCalcLine = nullptr;

  bool FNumericX = true;
  std::map<const vcl::TListItem*, std::unique_ptr<CVariableSelections>> FSeries;
};
