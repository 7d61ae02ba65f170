// Metric XML of project files, as the table editing, its paste and the chart's data source
// read it. Input: a position byte (row and column, signed), a flags byte (bit 0 before),
// the variable id as a NUL-terminated text, then the metric XML. Every edit must leave a
// text that parses again, with no more than one variable and one row added, and every
// point of the series must have a finite x.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/metrics/MetricTable.h"
#include "core/metrics/MetricsDataSrc.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"

namespace {

bool Parses(const std::string& xml) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  return doc != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader reader(data, size);
  const int position = static_cast<int8_t>(reader.Byte());
  const bool before = (reader.Byte() & 1) != 0;
  const std::string variable = reader.Text();
  const std::string xml = reader.Rest();
  if (!Parses(xml)) return 0;

  const int rows = GetNumberOfRows(u"t", xml);
  const int columns = GetNumberOfColumns(u"t", xml);
  FUZZ_CHECK(rows >= 0 && columns >= 0);

  std::string edited = xml;
  AddRowToXMLData(edited, position, before);
  FUZZ_CHECK(Parses(edited) && GetNumberOfRows(u"t", edited) <= rows + 1);
  AddColumnToXMLData(edited, position, before);
  DeleteRowFromXMLData(edited, position);
  DeleteColumnFromXMLData(edited, position);
  FUZZ_CHECK(Parses(edited));

  std::u16string message;
  std::string pasted = xml;
  PopulateMetricTable(pasted, u"t", position, position % 3, u"f", {{u"1.5", u"x"}, {u"2026-01-01"}, {}}, message);
  FUZZ_CHECK(Parses(pasted));

  CMetricsDataSrc source;
  source.SetData(xml);
  std::vector<IXYDataSrc::CXYData> points;
  source.GetSeriesData("", "", variable.c_str(), "", points);
  for (const IXYDataSrc::CXYData& p : points) FUZZ_CHECK(std::isfinite(p.m_dX));
  return 0;
}
