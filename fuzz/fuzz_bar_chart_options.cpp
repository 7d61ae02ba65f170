// Stored bar charts, as form data and chart dialogs hand them back. Input: the chart XML
// document (a "Graph" root that binds "v" and "clv"). The options are loaded, the chart is
// written in design mode and with drawing (over a few categories, so the bars, labels and
// legend are drawn too), and each written chart must be well-formed and load back with the
// same options, series and lines.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/charts/GraphCtrl.h"
#include "fuzz/ChartFuzzing.h"

namespace {

void CheckSame(const CBarChartProxy& a, const CBarChartProxy& b) {
  FUZZ_CHECK(a.GetNumberOfSeries() == b.GetNumberOfSeries());
  FUZZ_CHECK(a.GetNumberOfRefLines() == b.GetNumberOfRefLines());
  FUZZ_CHECK(a.GetDataSource() == b.GetDataSource() && a.GetXLabel() == b.GetXLabel());
  FUZZ_CHECK(a.GetBarColors() == b.GetBarColors() && a.GetXLabelOrder() == b.GetXLabelOrder());
  for (int i = 0; i < a.GetNumberOfSeries(); ++i) FUZZ_CHECK(a.GetSeries(i) == b.GetSeries(i));
  for (int i = 0; i < a.GetNumberOfRefLines(); ++i) {
    CBarChartProxy::CRefLineData x, y;
    a.GetRefLine(i, x);
    b.GetRefLine(i, y);
    FUZZ_CHECK(x.m_sValue == y.m_sValue && x.m_sLabel == y.m_sLabel && x.m_sColor == y.m_sColor);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ToleratePreconditionAsserts();
  const std::string xml = fuzz::UpToNul(fuzz::Bytes(data, size));
  CBarChartProxy loaded;
  loaded.LoadOptions(xml.c_str());
  loaded.SetData({{{3, -1}, "a&<"}, {{2}, ""}}, {});
  fuzz::CheckChartRoundTrip(loaded, CheckSame, [](const CBarChartProxy&, const CBarChartProxy&) {});
  return 0;
}
