// Form data documents of project files read by the chart sources, and the axes scaled from
// what they give. Input: flags byte (bit 0 Pareto), then the table name, x field, y field
// and label field as NUL-terminated texts, then the form data XML. Every point, bar value
// and task read must be a finite number, and every scale made from them must have 3 to 11
// finite ticks (dates: 1 to 4).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/charts/FormChartDataSource.h"
#include "core/charts/GraphScale.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"

namespace {

void CheckNumericScale(double lo, double hi) {
  double axisMin = 0, axisMax = 0;
  std::vector<double> ticks;
  CalcAxisScale(lo, hi, axisMin, axisMax, ticks, 0.15, 0.15, 0.06, 0.06);
  FUZZ_CHECK(ticks.size() >= 3 && ticks.size() <= 11);
  FUZZ_CHECK(std::isfinite(axisMin) && std::isfinite(axisMax));
  for (double t : ticks) FUZZ_CHECK(std::isfinite(t));
}

void CheckDateScale(double first, double last) {
  double axisMin = 0, axisMax = 0;
  std::vector<double> ticks;
  CalcDateAxisScale(first, last, axisMin, axisMax, ticks);
  FUZZ_CHECK(!ticks.empty() && ticks.size() <= 4);
  FUZZ_CHECK(std::isfinite(axisMin) && std::isfinite(axisMax));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader reader(data, size);
  const uint8_t flags = reader.Byte();
  const std::string table = reader.Text();
  const std::string x = reader.Text();
  const std::string y = reader.Text();
  const std::string label = reader.Text();
  const std::string xml = reader.Rest();
  groundwork::XmlDocHandle doc(ParseXML(xml.data(), static_cast<int>(xml.size())));
  if (!doc) return 0;

  CXYDataSrcForm points;
  points.SetFormData(doc.get());
  bool xDate = false, yDate = false;
  points.GetAxisDateData(table.c_str(), x.c_str(), y.c_str(), xDate, yDate);
  std::vector<IXYDataSrc::CXYData> series;
  points.GetSeriesData(table.c_str(), x.c_str(), y.c_str(), label.c_str(), series);
  double lo = 0, hi = 0;
  for (size_t i = 0; i < series.size(); ++i) {
    FUZZ_CHECK(std::isfinite(series[i].m_dX) && std::isfinite(series[i].m_dY));
    lo = i ? std::min(lo, series[i].m_dX) : series[i].m_dX;
    hi = i ? std::max(hi, series[i].m_dX) : series[i].m_dX;
  }
  CheckNumericScale(lo, hi);
  CheckDateScale(lo, hi);
  CRefLineList lines;
  points.GetRefLineData(table.c_str(), label.c_str(), y.c_str(), lines);
  points.GetRefLineData("", label.c_str(), x.c_str(), lines);

  CBarDataSrcForm bars;
  bars.SetFormData(doc.get());
  bars.SetPareto(flags & 1);
  for (int mode : {0, 1}) {
    std::vector<IBarDataSrc::CBarData> groups;
    bars.GetBarData(table.c_str(), {x, y}, label.c_str(), mode, groups);
    for (const auto& group : groups) {
      FUZZ_CHECK(group.m_vValues.size() == 2);
      for (double v : group.m_vValues) {
        FUZZ_CHECK(std::isfinite(v));
        CheckNumericScale(0, v);
      }
    }
  }

  CGanttDataSrcForm tasks;
  tasks.SetFormData(doc.get());
  std::vector<IGanttDataSrc::CGanttData> rows;
  tasks.GetGanttData(table.c_str(), x.c_str(), y.c_str(), label.c_str(), label.c_str(), rows);
  for (const auto& row : rows) {
    FUZZ_CHECK(std::isfinite(row.m_dBegin) && std::isfinite(row.m_dEnd) && std::isfinite(row.m_dProgress));
    CheckDateScale(row.m_dBegin, row.m_dEnd);
  }
  return 0;
}
