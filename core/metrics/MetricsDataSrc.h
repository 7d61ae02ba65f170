#pragma once
// The data source of the metric chart: each variable of the selected metric is a series
// whose points are the dynamic measurements with both a date and a value, in row order:
// x the date (an OLE date, read in the user's locale), y the value's leading number, the
// label the value in the user's number format (as the axis and the table show it), or as
// written when it is no number. The source reads its own parse of the metric XML, or one it
// shares with the caller.

#include <memory>
#include <string>
#include <vector>

#include "core/charts/ChartDataSource.h"
#include "groundwork/XmlUtil.h"

class CMetricsDataSrc : public IXYDataSrc {
 public:
  CMetricsDataSrc() = default;
  ~CMetricsDataSrc() override = default;

  // x is a date, y is not; needs no document.
  void GetAxisDateData(const char* table, const char* xField, const char* yField, bool& xIsDate,
                       bool& yIsDate) override;
  // Appends the points of the variable whose id is yField; a measurement without an item
  // of that variable gives no point.
  void GetSeriesData(const char* table, const char* xField, const char* yField, const char* labelField,
                     std::vector<CXYData>& points) override;
  // Reference lines do not come from here: the chart's builder adds them.
  void GetRefLineData(const char* table, const char* labelField, const char* valueField, CRefLineList& lines) override;

  // Parses the text; one that does not parse leaves no document.
  virtual void SetData(const std::string& xml);
  // Reads a parse the caller already holds, which nothing changes while the source reads it.
  void SetDocument(std::shared_ptr<_xmlDoc> doc) { m_doc = std::move(doc); }
  // The parsed text, for callers that read more of it; null when it did not parse.
  _xmlDoc* Document() const { return m_doc.get(); }

 private:
  std::shared_ptr<_xmlDoc> m_doc;
};
