#pragma once
// The chart models of forms and result pages that draw categories: the bar chart. A model
// keeps its options, fetches its categories from a bar data source, orders them and scales
// the value axis, and produces the chart XML through CGraphProxy. Options travel as the top
// group's attributes and as the "series" and "y-ref-line" component groups, which
// LoadOptions reads back. Texts are UTF-8.

#include <string>
#include <vector>

#include "core/charts/ChartDataSource.h"
#include "core/charts/GraphProxy.h"

class CBarChartProxy : public CGraphProxy {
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
  ~CBarChartProxy() override;

  // The caller keeps the source alive until the markup is made. A source that SetData
  // made is released.
  void SetDataSrc(IBarDataSrc* source);
  // Adds the series names and draws from a copy of the categories, which the proxy owns.
  void SetData(const std::vector<IBarDataSrc::CBarData>& categories, const std::vector<std::string>& series);

  // Adds the chart's options, series and reference lines to what the proxy holds.
  void LoadOptions(const char* xml) override;

  std::string GetDataSource() const { return m_sDataSource; }
  void SetDataSource(const char* name);
  int GetNumberOfSeries() const { return static_cast<int>(m_vsSeries.size()); }
  void AddSeries(const char* name);
  // Empty for an index outside the list.
  std::string GetSeries(int index) const;
  std::string GetXLabel() const { return m_sXLabel; }
  void SetXLabel(const char* name);
  bool GetUseCateVariable() const { return m_bUseCateVariable; }
  void SetUseCateVariable(bool on) { m_bUseCateVariable = on; }
  EXLabelOrder GetXLabelOrder() const { return m_eXLabelOrder; }
  void SetXLabelOrder(EXLabelOrder order) { m_eXLabelOrder = order; }
  int GetNumberOfRefLines() const { return static_cast<int>(m_vRefLines.size()); }
  // The record is left untouched for an index outside the list.
  void GetRefLine(int index, CRefLineData& out) const;
  void AddRefLine(const CRefLineData& line) { m_vRefLines.push_back(line); }
  // Kept when min < max; the outputs are written only while a range is kept.
  bool GetYScaleRange(double* min, double* max) const;
  void SetYScaleRange(double min, double max);
  const std::vector<std::string>& GetBarColors() const { return m_vsBarColors; }
  void SetBarColors(const std::vector<std::string>& colors) { m_vsBarColors = colors; }

  // Fetches the categories, scales the value axis over the values, the reference lines,
  // the caller's range and zero, and orders the categories. Each run starts afresh.
  void GetDataFromSource();

  const std::vector<IBarDataSrc::CBarData>& GetBars() const { return m_vBars; }
  const std::vector<double>& GetYTicks() const { return m_vdYTicks; }
  void GetAxisRange(double& min, double& max) const { min = m_dAxisMin, max = m_dAxisMax; }

  // A value's height in percent of the value axis, unclamped; 0 while the axis has no
  // length.
  double GetYPercentile(double value) const;
  // The colour box and the text of one legend entry, in legend coordinates.
  std::string CreateLegendItem(int index, const char* name, const char* color);

 protected:
  // Fetches the data, shows the regions and hands the scale and legend texts to the layout.
  void OnGraphCreate(bool designMode) override;
  std::string CreateMainOptions() override;
  std::string CreateDataRegionData() override;
  std::string CreateAdditionalData() override;

  // A reference line's value; text that does not begin with a number counts as 0.
  static double RefLineValue(const CRefLineData& line);
  // The fill of series k: the user's colours in turn, else the default table.
  std::string SeriesColor(std::size_t series) const;
  // The number of values of the first category, which the drawing takes as the series
  // count; a category with fewer values draws the missing ones as 0.
  std::size_t DrawnSeriesCount() const { return m_vBars.empty() ? 0 : m_vBars.front().m_vValues.size(); }

  IBarDataSrc* m_pDataSrc = nullptr;
  bool m_bOwnDataSrc = false;
  std::string m_sDataSource;
  std::vector<std::string> m_vsSeries;
  std::string m_sXLabel;
  bool m_bUseCateVariable = false;
  EXLabelOrder m_eXLabelOrder = xloAlphanumeric;
  std::vector<CRefLineData> m_vRefLines;
  std::vector<IBarDataSrc::CBarData> m_vBars;
  double m_dAxisMin = 0;
  double m_dAxisMax = 0;
  bool m_bYScaleRange = false;
  double m_dYScaleMin = 0;
  double m_dYScaleMax = 0;
  std::vector<double> m_vdYTicks;
  std::vector<std::string> m_vsBarColors;

 private:
  void ReleaseOwnedSource();
};
