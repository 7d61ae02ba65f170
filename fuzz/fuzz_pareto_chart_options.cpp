// Stored Pareto charts, as form data and chart dialogs hand them back. Input: the chart XML
// document (a "Graph" root that binds "v" and "clv"). The options are loaded, the chart is
// written in design mode and with drawing (over a few ragged categories, so the cut, the
// table, the cumulative line and the legend are drawn too), and each written chart must be
// well-formed and load back with the same options and series.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/charts/GraphCtrl.h"
#include "fuzz/ChartFuzzing.h"

namespace {

void CheckSame(const CParetoChartProxy& a, const CParetoChartProxy& b) {
  FUZZ_CHECK(a.GetNumberOfSeries() == b.GetNumberOfSeries());
  FUZZ_CHECK(a.GetDataSource() == b.GetDataSource() && a.GetXLabel() == b.GetXLabel());
  FUZZ_CHECK(a.GetBarColors() == b.GetBarColors() && a.GetUseCateVariable() == b.GetUseCateVariable());
  FUZZ_CHECK(a.GetShowCategoriesUpTo() == b.GetShowCategoriesUpTo());
  FUZZ_CHECK(a.GetShowOtherCate() == b.GetShowOtherCate() && a.GetShowCumuPercent() == b.GetShowCumuPercent());
  for (int i = 0; i < a.GetNumberOfSeries(); ++i) FUZZ_CHECK(a.GetSeries(i) == b.GetSeries(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ToleratePreconditionAsserts();
  const std::string xml = fuzz::UpToNul(fuzz::Bytes(data, size));
  CParetoChartProxy loaded;
  loaded.LoadOptions(xml.c_str());
  loaded.SetData({{{3, -1}, "a&<"}, {{2}, ""}, {{3}, "b"}}, {});
  fuzz::CheckChartRoundTrip(loaded, CheckSame, [](const CParetoChartProxy&, const CParetoChartProxy&) {});
  return 0;
}
