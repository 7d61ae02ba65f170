// Stored scatterplot charts, as form data and chart dialogs hand them back. Input: the
// chart XML document (a "Graph" root that binds "v" and "clv"). The options are loaded,
// the chart is written again in design mode and with drawing, and each written chart must
// be well-formed and load back with the same series and lines.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/charts/ScatterplotProxy.h"
#include "fuzz/ChartFuzzing.h"

namespace {

void CheckSame(const CScatterplotProxy& a, const CScatterplotProxy& b) {
  FUZZ_CHECK(a.GetNumberOfSeries() == b.GetNumberOfSeries());
  FUZZ_CHECK(a.GetNumberOfCalcLines() == b.GetNumberOfCalcLines());
  for (auto direction : {CScatterplotProxy::rldX, CScatterplotProxy::rldY})
    FUZZ_CHECK(a.GetNumberOfRefLines(direction) == b.GetNumberOfRefLines(direction));
  FUZZ_CHECK(a.GetDataSource() == b.GetDataSource());
  FUZZ_CHECK(a.GetConnectPoints() == b.GetConnectPoints());
  for (int i = 0; i < a.GetNumberOfSeries(); ++i) {
    CScatterplotProxy::CSeriesData x, y;
    a.GetSeries(i, x);
    b.GetSeries(i, y);
    FUZZ_CHECK(x.name == y.name && x.xvariable == y.xvariable && x.color == y.color);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ToleratePreconditionAsserts();
  const std::string xml = fuzz::UpToNul(fuzz::Bytes(data, size));
  CScatterplotProxy loaded;
  loaded.LoadOptions(xml.c_str());
  fuzz::CheckChartRoundTrip(loaded, CheckSame, [](const CScatterplotProxy& a, const CScatterplotProxy& b) {
    FUZZ_CHECK(a.GetNumberOfSeries() == b.GetNumberOfSeries());
    FUZZ_CHECK(a.GetNumberOfCalcLines() == b.GetNumberOfCalcLines());
  });
  return 0;
}
