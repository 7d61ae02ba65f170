// Stored Gantt charts, as form data and chart dialogs hand them back. Input: the chart XML
// document (a "Graph" root that binds "v" and "clv"). The options are loaded, the chart is
// written in design mode and with drawing (over a few tasks with odd dates and progress, so
// every sort order, the bars and the time axis are drawn too), and each written chart must
// be well-formed and load back with the same options.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/charts/GraphCtrl.h"
#include "fuzz/ChartFuzzing.h"

namespace {

void CheckSame(const CGanttChartProxy& a, const CGanttChartProxy& b) {
  FUZZ_CHECK(a.GetDataSource() == b.GetDataSource() && a.GetBeginDate() == b.GetBeginDate());
  FUZZ_CHECK(a.GetEndDate() == b.GetEndDate() && a.GetProgress() == b.GetProgress() && a.GetLabel() == b.GetLabel());
  FUZZ_CHECK(a.GetRefLineDataSource() == b.GetRefLineDataSource() && a.GetRefLineValue() == b.GetRefLineValue());
  FUZZ_CHECK(a.GetRefLineLabel() == b.GetRefLineLabel() && a.GetBarColor() == b.GetBarColor());
  FUZZ_CHECK(a.GetLabelSortOrder() == b.GetLabelSortOrder() && a.GetShowToday() == b.GetShowToday());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ToleratePreconditionAsserts();
  const std::string xml = fuzz::UpToNul(fuzz::Bytes(data, size));
  CGanttChartProxy loaded;
  loaded.LoadOptions(xml.c_str());
  loaded.SetData({{45000, 45009, 0.25, "a&<"}, {NAN, 45001, 2, ""}, {45003, 45003, -1, "b\r\nc"}, {0, 0, 1, "x"}});
  fuzz::CheckChartRoundTrip(loaded, CheckSame, [](const CGanttChartProxy&, const CGanttChartProxy&) {});
  return 0;
}
