#pragma once
// The chart models of forms and result pages: the bar and Pareto charts, which draw
// categories, and the Gantt chart, which draws tasks over time. A model keeps its options,
// fetches its data from a data source, orders it and scales its axes, and produces the
// chart XML through CGraphProxy. Options travel as the top group's attributes and as
// component groups, which LoadOptions reads back. Texts are UTF-8.
//
// UpdateGraphicControl regenerates the chart of a form's chart control, of any of the four
// kinds, from the control's stored options and the form's data.

#include <string>
#include <vector>

#include "core/charts/ChartDataSource.h"
#include "core/charts/GraphProxy.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

// What the bar and Pareto charts share: a category data source, which the proxy may own, the
// names of the table, series and category columns, the categories read, the count axis
// ticks and the user's bar colours.
class CCategoryChartProxy : public CGraphProxy {
 public:
  CCategoryChartProxy() = default;
  ~CCategoryChartProxy() override;
  CCategoryChartProxy(const CCategoryChartProxy&) = delete;
  CCategoryChartProxy& operator=(const CCategoryChartProxy&) = delete;

  // A source the caller owns; it must outlive the last CreateGraph. An owned one is released.
  void SetDataSrc(IBarDataSrc* source);
  // Adds the series names and installs an owned in-memory source holding a copy of the categories.
  void SetData(const std::vector<IBarDataSrc::CBarData>& categories, const std::vector<std::string>& series);

  std::string GetDataSource() const { return m_sDataSource; }
  void SetDataSource(const char* name);
  int GetNumberOfSeries() const { return static_cast<int>(m_vsSeries.size()); }
  void AddSeries(const char* name);
  // Empty for an index out of range.
  std::string GetSeries(int index) const;
  std::string GetXLabel() const { return m_sXLabel; }
  void SetXLabel(const char* name);
  bool GetUseCateVariable() const { return m_bUseCateVariable; }
  void SetUseCateVariable(bool on) { m_bUseCateVariable = on; }
  const std::vector<std::string>& GetBarColors() const { return m_vsBarColors; }
  void SetBarColors(const std::vector<std::string>& colors) { m_vsBarColors = colors; }

  const std::vector<IBarDataSrc::CBarData>& GetBars() const { return m_vBars; }
  const std::vector<double>& GetYTicks() const { return m_vdYTicks; }

  std::string CreateLegendItem(int index, const char* name, const char* color) {
    return CreateBoxLegendItem(index, name, color);
  }

 protected:
  // The user's colour of a series, by index modulo their number, else the standard one.
  std::string SeriesColor(std::size_t series) const;
  // The legend of the drawn series, when there is more than one.
  std::string CreateDrawnSeriesLegend();
  // The line the category charts' parse assertion reports.
  static constexpr int kParseAssertLine = 2542;
  // The names, the count flag and the colours of the chart's top group.
  void ReadSharedOptions(_xmlNode* group);
  // The series markers of the data region, appended in document order.
  void ReadSeriesMarkers(CDoXPath& xpath);
  // The options that open the top group's attributes, and the colour option.
  std::string SharedLeadingOptions() const;
  std::string BarColorsOption() const;
  // The series count drawn: the first category's number of values.
  std::size_t DrawnSeriesCount() const { return m_vBars.empty() ? 0 : m_vBars.front().m_vValues.size(); }

  CChartSourceSlot<IBarDataSrc> m_dataSrc;
  std::string m_sDataSource;
  std::vector<std::string> m_vsSeries;
  std::string m_sXLabel;
  bool m_bUseCateVariable = false;
  std::vector<IBarDataSrc::CBarData> m_vBars;
  std::vector<double> m_vdYTicks;
  std::vector<std::string> m_vsBarColors;
};

class CBarChartProxy : public CCategoryChartProxy {
 public:
  // A horizontal reference line: its value as text (a leading number, "." as decimal
  // point), the label drawn at the right edge and a VML colour.
  struct CRefLineData {
    std::string m_sValue;
    std::string m_sLabel;
    std::string m_sColor;
  };

  // The category order on the X axis: by name, or as the data source gives them.
  enum EXLabelOrder : int { xloAlphanumeric = 0, xloAsAppeared = 1 };

  CBarChartProxy() = default;

  // Adds the chart's options, series and reference lines to what the proxy holds.
  void LoadOptions(const char* xml) override;

  EXLabelOrder GetXLabelOrder() const { return m_eXLabelOrder; }
  void SetXLabelOrder(EXLabelOrder order) { m_eXLabelOrder = order; }
  int GetNumberOfRefLines() const { return static_cast<int>(m_vRefLines.size()); }
  // The record is left untouched for an index outside the list.
  void GetRefLine(int index, CRefLineData& out) const;
  void AddRefLine(const CRefLineData& line) { m_vRefLines.push_back(line); }
  // Kept when min < max; the outputs are written only while a range is kept.
  bool GetYScaleRange(double* min, double* max) const;
  void SetYScaleRange(double min, double max);

  // Fetches the categories, scales the value axis over the values, the reference lines,
  // the caller's range and zero, and orders the categories. Each run starts afresh.
  void GetDataFromSource();

  void GetAxisRange(double& min, double& max) const { min = m_dAxisMin, max = m_dAxisMax; }

  // A value's height in percent of the value axis, unclamped; 0 while the axis has no
  // length.
  double GetYPercentile(double value) const;

 protected:
  // Fetches the data, shows the regions and hands the scale and legend texts to the layout.
  void OnGraphCreate(bool designMode) override;
  std::string CreateMainOptions() override;
  std::string CreateDataRegionData() override;
  std::string CreateAdditionalData() override;

  // A reference line's value; text that does not begin with a number counts as 0.
  static double RefLineValue(const CRefLineData& line);

  EXLabelOrder m_eXLabelOrder = xloAlphanumeric;
  std::vector<CRefLineData> m_vRefLines;
  double m_dAxisMin = 0;
  double m_dAxisMax = 0;
  bool m_bYScaleRange = false;
  double m_dYScaleMin = 0;
  double m_dYScaleMax = 0;
};

// A Pareto chart: categories in descending order of their count, optionally cut at a
// cumulative percentage with the rest gathered in an "Others" category, a cumulative-percent
// line against a 0..100 axis, and a table of counts and percentages under the bars.
class CParetoChartProxy : public CCategoryChartProxy {
 public:
  CParetoChartProxy() = default;

  void LoadOptions(const char* xml) override;

  int GetShowCategoriesUpTo() const { return m_iShowCategoriesUpTo; }
  void SetShowCategoriesUpTo(int percent) { m_iShowCategoriesUpTo = percent; }
  bool GetShowOtherCate() const { return m_bShowOtherCate; }
  void SetShowOtherCate(bool on) { m_bShowOtherCate = on; }
  bool GetShowCumuPercent() const { return m_bShowCumuPercent; }
  void SetShowCumuPercent(bool on) { m_bShowCumuPercent = on; }

  // Fetches the categories, clears negative counts, totals, orders, cuts and scales the count axis.
  void GetDataFromSource();

  const std::vector<double>& GetSeriesTotals() const { return m_vdSeriesTotals; }
  double GetYScaleMax() const { return m_dYScaleMax; }

  // A count as a percentage of the count axis; 0 while the axis has no length.
  double GetYPercentile(double value) const;

 protected:
  void OnGraphCreate(bool designMode) override;
  std::string CreatePreMainData() override;
  std::string CreateMainOptions() override;
  std::string CreateDataRegionData() override;
  std::string CreateAdditionalData() override;

  // Value s of a category; a category with fewer values counts 0 there.
  static double ValueAt(const IBarDataSrc::CBarData& bar, std::size_t s) {
    return s < bar.m_vValues.size() ? bar.m_vValues[s] : 0.0;
  }

  int m_iShowCategoriesUpTo = 100;
  bool m_bShowOtherCate = false;
  bool m_bShowCumuPercent = false;
  double m_dYScaleMax = 0;
  std::vector<double> m_vdSeriesTotals;
  std::vector<double> m_vdPercentTicks{0, 20, 40, 60, 80, 100};
};

// A Gantt chart: one row per task with a bar from its begin date to its end date, the first
// part of which, in the bar colour, shows the progress; vertical lines at reference dates
// and at today. Time runs left to right over day numbers; the task names label the rows.
class CGanttChartProxy : public CGraphProxy {
 public:
  // A reference line: its date as the data source gave it, and the label shown above it.
  struct CRefLineData {
    std::string m_sValue;
    std::string m_sLabel;
  };

  // The order of the task rows, top to bottom.
  enum ELabelSortOrder : int { lsoBeginDate = 0, lsoEndDate = 1, lsoAsAppeared = 2, lsoAlphanumeric = 3 };

  CGanttChartProxy() = default;
  ~CGanttChartProxy() override;

  void LoadOptions(const char* xml) override;

  // A source the caller owns; it must outlive the last CreateGraph. An owned one is released.
  virtual void SetDataSrc(IGanttDataSrc* source);
  // Installs an owned in-memory source holding a copy of the tasks; it has no reference lines.
  void SetData(const std::vector<IGanttDataSrc::CGanttData>& tasks);

  std::string GetDataSource() const { return m_sDataSource; }
  void SetDataSource(const char* v) { m_sDataSource = v; }
  std::string GetBeginDate() const { return m_sBeginDate; }
  void SetBeginDate(const char* v) { m_sBeginDate = v; }
  std::string GetEndDate() const { return m_sEndDate; }
  void SetEndDate(const char* v) { m_sEndDate = v; }
  std::string GetProgress() const { return m_sProgress; }
  void SetProgress(const char* v) { m_sProgress = v; }
  std::string GetLabel() const { return m_sLabel; }
  void SetLabel(const char* v) { m_sLabel = v; }
  std::string GetRefLineDataSource() const { return m_sRefLineDataSource; }
  void SetRefLineDataSource(const char* v) { m_sRefLineDataSource = v; }
  std::string GetRefLineLabel() const { return m_sRefLineLabel; }
  void SetRefLineLabel(const char* v) { m_sRefLineLabel = v; }
  std::string GetRefLineValue() const { return m_sRefLineValue; }
  void SetRefLineValue(const char* v) { m_sRefLineValue = v; }
  ELabelSortOrder GetLabelSortOrder() const { return m_eLabelSortOrder; }
  void SetLabelSortOrder(ELabelSortOrder order) { m_eLabelSortOrder = order; }
  bool GetShowToday() const { return m_bShowToday; }
  void SetShowToday(bool on) { m_bShowToday = on; }
  std::string GetBarColor() const { return m_sBarColor; }
  void SetBarColor(const char* v) { m_sBarColor = v; }

  // Fetches the tasks and reference lines, orders the tasks and builds the time axis. With
  // no date at all (no task dates, no reference dates, today off) there is no time axis:
  // both ends 0 and no ticks.
  void GetDataFromSource();

  const std::vector<IGanttDataSrc::CGanttData>& GetTasks() const { return m_vTasks; }
  const std::vector<CRefLineData>& GetRefLines() const { return m_vRefLines; }
  const std::vector<double>& GetTicks() const { return m_vdTicks; }
  void GetAxisRange(double& min, double& max) const { min = m_dAxisMin, max = m_dAxisMax; }

  // A date's position in percent of the plot width; 0 while the axis has no length.
  double GetXPercentile(double date) const;

 protected:
  void OnGraphCreate(bool designMode) override;
  std::string CreatePreMainData() override { return std::string(); }
  std::string CreateMainOptions() override;
  std::string CreateDataRegionData() override;
  std::string CreateAdditionalData() override;

 private:
  // The date of a reference line's text in the user's locale; false when it is none.
  static bool RefLineDate(const std::string& value, double& date);
  // A label on the secondary time scale at a date, as reference lines and today have them.
  std::string SecondaryLabel(const std::string& text, double date, const char16_t* region);

  CChartSourceSlot<IGanttDataSrc> m_dataSrc;
  std::string m_sDataSource;
  std::string m_sBeginDate;
  std::string m_sEndDate;
  std::string m_sProgress;
  std::string m_sLabel;
  std::string m_sRefLineDataSource;
  std::string m_sRefLineLabel;
  std::string m_sRefLineValue;
  ELabelSortOrder m_eLabelSortOrder = lsoBeginDate;
  std::vector<IGanttDataSrc::CGanttData> m_vTasks;
  double m_dAxisMin = 0;
  double m_dAxisMax = 0;
  std::vector<double> m_vdTicks;
  std::vector<CRefLineData> m_vRefLines;
  double m_dBarGap = 0.4;
  int m_iMinRows = 8;
  bool m_bShowToday = true;
  std::string m_sBarColor = "#8080ff";
};

// The markup of a form's chart control, built afresh from its options and the form's data.
// `formData` is the form's data document ("Form" with its data tables), only read; null
// reads no data. `options` is the chart XML inside a root that binds "v" and "clv";
// options that do not parse assert and the chart is drawn with the defaults. `graphType`
// is "scatter-plot", "bar-chart", "pareto-chart" or "gantt-chart", compared exactly; any
// other name (null too) gives an empty result. `sizeInfo` is the control's size, which
// receives the size the layout settled on; null asserts and gives an empty result. In
// design mode no data is read.
std::string UpdateGraphicControl(_xmlDoc* formData, const char* options, const char* graphType,
                                 IGraphSizeInfo* sizeInfo, bool designMode);
