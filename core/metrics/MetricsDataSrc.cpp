#include "core/metrics/MetricsDataSrc.h"

#include "core/metrics/MetricXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "platform/base/WinTypes.h"

void CMetricsDataSrc::GetAxisDateData(const char*, const char*, const char*, bool& xIsDate, bool& yIsDate) {
  xIsDate = true;
  yIsDate = false;
}

void CMetricsDataSrc::GetSeriesData(const char*, const char*, const char* yField, const char*,
                                    std::vector<CXYData>& points) {
  if (!m_doc || !yField) return;
  std::vector<_xmlNode*> measurements;
  SimpleDoXPath(metricxml::kMeasurements, m_doc.get(), measurements);
  points.reserve(points.size() + measurements.size());
  const std::string item = "item[@id=" + SafeXPathString(yField) + "]";
  for (_xmlNode* measurement : measurements) {
    // The variable's item inside this measurement, wherever it stands.
    _xmlNode* cell = SimpleDoXPath(item.c_str(), measurement);
    if (!cell) continue;
    const std::string date = GetNodeAttrib(measurement, "date");
    const std::string value = GetNodeAttrib(cell, "value");
    if (date.empty() || value.empty()) continue;
    double x = 0;
    if (!groundwork::ConvertStrToDate(groundwork::FromUtf8(date).c_str(), &x, LOCALE_USER_DEFAULT)) continue;
    points.push_back(CXYData{x, metricxml::LeadingNumber(value), value});
  }
}

void CMetricsDataSrc::GetRefLineData(const char*, const char*, const char*, CRefLineList&) {}

void CMetricsDataSrc::SetData(const std::string& xml) { m_doc.reset(ParseXML(xml.c_str(), -1)); }
