#pragma once
// The chart model of the scatterplot: series of (x, y) points drawn as markers, calculated
// lines through typed points, vertical and horizontal reference lines (at typed values or
// at the values of a data-source field), five display flags and optional fixed axis
// ranges. Options travel in chart XML: the top group's attributes and the "series",
// "calc-line", "x-ref-line" and "y-ref-line" component groups, which LoadOptions reads
// back. Texts are UTF-8.

#include <string>
#include <utility>
#include <vector>

#include "core/charts/ChartDataSource.h"
#include "core/charts/GraphProxy.h"
#include "core/charts/VMLHelper.h"

class CScatterplotProxy : public CGraphProxy {
 public:
  struct CSeriesData {
    std::string name;
    std::string yvariable;
    std::string xvariable;
    std::string label;
    std::string symbol;  // a marker type name; empty: by series index
    std::string color;   // empty: by series index
  };

  // Positions are texts in their axis's form: raw numbers, or dates on a date axis.
  struct CCalcLineData {
    std::string label;
    bool bShowName = false;
    bool bLabelPosSpecified = false;
    std::string labelPosX;
    std::string labelPosY;
    std::vector<std::pair<std::string, std::string>> points;
    std::string color;  // empty: red
  };

  struct CRefLineData {
    // A value line: the position and its label. A reference line: the fields whose values
    // give the positions and the labels.
    std::string value;
    std::string label;
    std::string color;
    CVMLHelper::ELineStyles lineStyle = CVMLHelper::lsSolid;
    int type = 0;  // 0 value line, 1 reference line
    // (position, label), filled when the data are fetched.
    std::vector<std::pair<double, std::string>> resolvedValues;
  };

  // 1 is X (vertical lines); anything else is Y.
  enum ERefLineDirection : int { rldY = 0, rldX = 1 };

  CScatterplotProxy() = default;
  ~CScatterplotProxy() override;

  // The caller keeps the source. A source that SetData made is released.
  void SetDataSrc(IXYDataSrc* source);
  // Series held in memory: one series per entry, named (and found) by its name.
  void SetData(const std::vector<CXYDataSrc::CSeriesData>& series);

  // Adds the chart's options, series and lines to what the proxy holds.
  void LoadOptions(const char* xml) override;

  std::string GetDataSource() const { return m_sDataSource; }
  void SetDataSource(const char* name);

  int GetNumberOfSeries() const { return static_cast<int>(m_vSeries.size()); }
  void GetSeries(int index, CSeriesData& out) const;
  void AddSeries(const CSeriesData& series) { m_vSeries.push_back(series); }
  int GetNumberOfCalcLines() const { return static_cast<int>(m_vCalcLines.size()); }
  void GetCalcLine(int index, CCalcLineData& out) const;
  void AddCalcLine(const CCalcLineData& line) { m_vCalcLines.push_back(line); }
  int GetNumberOfRefLines(ERefLineDirection direction) const;
  void GetRefLine(ERefLineDirection direction, int index, CRefLineData& out) const;
  void AddRefLine(ERefLineDirection direction, const CRefLineData& line);

  bool GetPlotDateOnX() const { return m_bPlotDateOnX; }
  void SetPlotDateOnX(bool on) { m_bPlotDateOnX = on; }
  bool GetPlotDateOnY() const { return m_bPlotDateOnY; }
  void SetPlotDateOnY(bool on) { m_bPlotDateOnY = on; }
  bool GetConnectPoints() const { return m_bConnectPoints; }
  void SetConnectPoints(bool on) { m_bConnectPoints = on; }
  bool GetShowDataLabelOnGraph() const { return m_bShowDataLabelOnGraph; }
  void SetShowDataLabelOnGraph(bool on) { m_bShowDataLabelOnGraph = on; }
  bool GetShowDataLabelWithTooltip() const { return m_bShowDataLabelWithTooltip; }
  void SetShowDataLabelWithTooltip(bool on) { m_bShowDataLabelWithTooltip = on; }

  // Kept when min < max; a range once set is never cleared.
  void SetXScaleRange(double min, double max);
  void SetYScaleRange(double min, double max);
  // Whether the range is set; the outputs are written only then.
  bool GetXScaleRange(double* min, double* max) const;
  bool GetYScaleRange(double* min, double* max) const;

  // A value's place along the axis in percent of the axis range, unclamped; 0 when the
  // range has no width or is not finite.
  double GetXPercentile(double value) const;
  double GetYPercentile(double value) const;
  // A value text of the axis: a date in the user's locale on a date axis, else a raw
  // number. 0, with the flag false, when it does not read.
  double ConvertXValue(const char* text, bool* ok) const;
  double ConvertYValue(const char* text, bool* ok) const;

  // Shows the legend for a single series too.
  void SetForceLegend(bool force) { m_bForceLegend = force; }

  // Fetches the series points, resolves the reference lines and scales both axes over
  // everything that is drawn, fixed ranges included. Each run starts afresh.
  void GetDataFromSource();

  const std::vector<std::vector<IXYDataSrc::CXYData>>& GetSeriesPoints() const { return m_vSeriesPoints; }
  const std::vector<double>& GetXTickValues() const { return m_vXTickValues; }
  const std::vector<double>& GetYTickValues() const { return m_vYTickValues; }
  void GetAxisRange(double& xMin, double& xMax, double& yMin, double& yMax) const {
    xMin = m_dXMin, xMax = m_dXMax, yMin = m_dYMin, yMax = m_dYMax;
  }

 protected:
  // Fetches the data, shows the regions and hands the scale and legend texts to the layout.
  void OnGraphCreate(bool designMode) override;
  std::string CreatePreMainData() override;
  std::string CreateMainOptions() override;
  // The option components are written in design mode too; the drawing follows them.
  std::string CreateDataRegionData() override;
  std::string CreateAdditionalData() override;

  // The series and calculated-line components of the data region.
  std::string CreateOptionComponents() const;
  // The "x-ref-line" or "y-ref-line" component group.
  std::string CreateRefLineComponent(ERefLineDirection direction) const;

  std::vector<CRefLineData>& RefLines(ERefLineDirection direction) {
    return direction == rldX ? m_vXRefLines : m_vYRefLines;
  }
  const std::vector<CRefLineData>& RefLines(ERefLineDirection direction) const {
    return direction == rldX ? m_vXRefLines : m_vYRefLines;
  }

  std::string m_sDataSource;
  std::vector<CSeriesData> m_vSeries;
  std::vector<CCalcLineData> m_vCalcLines;
  std::vector<CRefLineData> m_vXRefLines;
  std::vector<CRefLineData> m_vYRefLines;
  bool m_bConnectPoints = false;
  bool m_bPlotDateOnX = false;
  bool m_bPlotDateOnY = false;
  bool m_bShowDataLabelWithTooltip = false;
  bool m_bShowDataLabelOnGraph = true;
  CChartSourceSlot<IXYDataSrc> m_dataSrc;
  // The axis ends that the data fetch settles.
  double m_dXMin = 0, m_dXMax = 0, m_dYMin = 0, m_dYMax = 0;
  bool m_bFixedXRange = false, m_bFixedYRange = false;
  double m_dFixedXMin = 0, m_dFixedXMax = 0, m_dFixedYMin = 0, m_dFixedYMax = 0;
  std::vector<std::vector<IXYDataSrc::CXYData>> m_vSeriesPoints;
  std::vector<double> m_vXTickValues, m_vYTickValues;
  bool m_bForceLegend = false;

 private:
  void ResolveRefLines(ERefLineDirection direction, double& low, double& high);
  std::string CreateDataDrawing();
  void Transform(double x, double y, int& X, int& Y, double* px = nullptr);
  std::string CreateScales();
  std::string CreateRefLineLabels();
  std::string CreateLegend();
};
