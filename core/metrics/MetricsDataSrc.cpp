#include "core/metrics/MetricsDataSrc.h"

#include "core/metrics/MetricXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "platform/base/WinTypes.h"

namespace {

// What "item[@id=...]" finds in a measurement, walked directly: the first child element
// "item" in no namespace whose "id" attribute (in no namespace) is the id. A query per
// measurement made a chart's read cost an XPath context per row.
_xmlNode* ItemOfVariable(_xmlNode* measurement, const char* id) {
  for (_xmlNode* child = measurement->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || child->ns || !xmlStrEqual(child->name, groundwork::ToXmlChar("item")))
      continue;
    if (NoNsNodeAttribIs(child, "id", id)) return child;
  }
  return nullptr;
}

}  // namespace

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
  for (_xmlNode* measurement : measurements) {
    // The variable's item inside this measurement, wherever it stands.
    _xmlNode* cell = ItemOfVariable(measurement, yField);
    if (!cell) continue;
    const std::string date = GetNodeAttrib(measurement, "date");
    const std::string value = GetNodeAttrib(cell, "value");
    if (date.empty() || value.empty()) continue;
    double x = 0;
    if (!groundwork::ConvertStrToDate(groundwork::FromUtf8(date).c_str(), &x, LOCALE_USER_DEFAULT)) continue;
    points.push_back(CXYData{x, metricxml::LeadingNumber(value), NumberDisplayText(value)});
  }
}

void CMetricsDataSrc::GetRefLineData(const char*, const char*, const char*, CRefLineList&) {}

void CMetricsDataSrc::SetData(const std::string& xml) {
  m_doc = std::shared_ptr<_xmlDoc>(ParseXML(xml.c_str(), -1), groundwork::XmlDocFree());
}
