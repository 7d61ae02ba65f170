#pragma once
// The base of every chart model. A proxy holds the options shared by all chart kinds and
// the chart's layout; CreateGraph fixes the order in which a chart is produced (regions by
// text, the kind's data, the size, the layout) and writes the chart XML frame: the top
// "v:group" with the common option attributes, the background, the title and axis-label
// texts marked with "clv:component", and the data-region group. Kinds fill the frame
// through four content hooks and read their own options back in LoadOptions.
//
// The chart XML declares no namespace: whoever stores it wraps it in a root that binds the
// prefixes "v" and "clv"; readers resolve both through that document's declarations.
// Texts crossing this interface are UTF-8.

#include <memory>
#include <string>
#include <vector>

#include "core/charts/LayoutManager.h"
#include "core/charts/VMLHelper.h"
#include "groundwork/XmlUtil.h"

struct _xmlDoc;

// The size of the place that shows a chart; implemented by the callers.
class IGraphSizeInfo {
 public:
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  virtual ~IGraphSizeInfo() = default;
};

// A size held by value, for callers that draw a chart at a size of their own.
class CGraphSize : public IGraphSizeInfo {
 public:
  CGraphSize(int width, int height) : m_iWidth(width), m_iHeight(height) {}
  int GetWidth() override { return m_iWidth; }
  int GetHeight() override { return m_iHeight; }
  void SetWidth(int width) override { m_iWidth = width; }
  void SetHeight(int height) override { m_iHeight = height; }

 private:
  int m_iWidth;
  int m_iHeight;
};

class CGraphProxy {
 public:
  CGraphProxy();
  virtual ~CGraphProxy();
  CGraphProxy(const CGraphProxy&) = delete;
  CGraphProxy& operator=(const CGraphProxy&) = delete;

  // Reads the kind's options (and the common ones) from chart XML.
  virtual void LoadOptions(const char* xml) = 0;
  // The chart XML at the size of info (600 x 400 without one, grown as the regions need);
  // a size that had to grow is written back, the height first. Each side is taken within 0
  // to kMaxGraphSide; a side outside is written back too.
  virtual std::string CreateGraph(bool designMode, IGraphSizeInfo* info);
  static constexpr int kMaxGraphSide = 32767;

  std::string GetTitle() const { return m_sTitle; }
  std::string GetYAxisLabel() const { return m_sYAxisLabel; }
  std::string GetXAxisLabel() const { return m_sXAxisLabel; }
  const std::string& GetLegendTitleText() const { return m_sLegendTitle; }
  const std::string& GetFontName() const { return m_sFontName; }
  const std::string& GetFontColor() const { return m_sTextColor; }
  int GetTitleFontSize() const { return m_iTitleFontSize; }
  int GetMarkerSize() const { return markerSize; }

  // A null text changes nothing; an empty one is stored.
  void SetTitle(const char* text);
  void SetLegendTitleText(const char* text);
  void SetYAxisLabel(const char* text);
  void SetXAxisLabel(const char* text);
  void SetFontColor(const char* color);
  // Kept when above 0. The drawn title takes its size from the layout.
  void SetTitleFontSize(int size);
  // Kept when 0 <= angle <= 90.
  void SetXScaleTickLabelAngle(bool primary, int angle);
  int GetXScaleTickLabelAngle(bool primary) const { return primary ? m_iXPrimeAngle : m_iXSecAngle; }
  void SetShowLegendBelowGraph(bool below) { m_bLegendBelowGraph = below; }
  bool GetShowLegendBelowGraph() const { return m_bLegendBelowGraph; }

  // The chart XML for the current layout.
  std::string CreateGraphVML(bool designMode);
  // Reads the title, the axis labels, the tick-label angles and the legend position; an
  // option whose element is missing keeps its value.
  void LoadOptionsBase(_xmlDoc* doc);
  // The chart XML parsed and its common options read; null when it does not parse (the
  // chart's markup comes from the project: no failed check). The line is not used.
  groundwork::XmlDocHandle ParseOptions(const char* xml, int assertLine);

  CLayoutManager* GetLayoutManager() const { return m_pLayout.get(); }

  // The leading integer of a text as options store them: leading blanks and a sign are
  // allowed, reading stops at the first non-digit, no number gives 0 (saturating).
  static int ReadOptionInt(const std::string& text);
  // An option attribute, 'name="value" ' with its trailing blank; the value is escaped.
  static std::string OptionAttribute(const char* name, const std::string& value);

 protected:
  virtual void OnGraphCreate(bool designMode);
  virtual std::string CreatePreMainData();
  virtual std::string CreateMainOptions();
  virtual std::string CreateDataRegionData();
  virtual std::string CreateAdditionalData();

  // A user text drawn in the chart's font and colour at the region's font size, escaped.
  std::string CreateUserText(const std::string& text, const char16_t* region, const Corvanta::Rect<int>& baseline,
                             CVMLHelper::ETextAlign align);
  // The start tag of the legend group, whose coordinates are the legend's own, and the
  // legend's box; the caller closes the group.
  std::string CreateLegendFrame(int unused);
  // A legend entry of a bar-like chart: a box in the colour, shrunk by 5 pixels inside its
  // symbol cell, and the escaped name.
  std::string CreateBoxLegendItem(int index, const char* name, const char* color);
  // The framed legend of a bar-like chart: the legend title over every used column, then one
  // box entry per series name in its colour.
  std::string CreateSeriesLegend(const std::vector<std::string>& names, const std::vector<std::string>& colors,
                                 std::size_t drawnSeries);
  // The empty marker groups that carry the series names for LoadOptions.
  static std::string SeriesMarkers(const std::vector<std::string>& series);
  // A stored colour list: pieces between ";", trimmed, empty ones skipped.
  static std::vector<std::string> ReadColorList(const std::string& value);

  std::string m_sTitle;
  std::string m_sLegendTitle;
  std::string m_sYAxisLabel;
  std::string m_sXAxisLabel;
  bool designMode = false;
  std::unique_ptr<CLayoutManager> m_pLayout;
  int m_iTitleFontSize = 16;
  std::string m_sFontName = "tahoma";
  std::string m_sTextColor = "black";
  int markerSize = 8;
  int m_iXPrimeAngle = 0;
  int m_iXSecAngle = 0;
  bool m_bLegendBelowGraph = false;

 private:
  std::string CreateTextPart(const std::string& text, const char16_t* region, const Corvanta::Rect<int>& line,
                             const char* component);
};
