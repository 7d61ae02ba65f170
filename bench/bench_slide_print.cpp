// Counting the print pages of a presentation: n slides of 50 shapes each, every slide
// loaded once into the print job's hidden diagram and divided into pages, at n = 25, 50
// and 100. The outside baseline is libxml2's parse of the same slide texts; the figures
// are the count's time over the baseline's and its growth per doubling of n.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/OffscreenApp.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/SlidePrint.h"
#include "lv/viewbase/PrintJobInfo.h"

namespace {

// One slide of 50 labelled shapes over a page and a half, so that it needs two pages.
std::string SlideText(int slide) {
  bench::StartOffscreenApp();
  TFlowChart chart(nullptr);
  for (int i = 0; i < 50; ++i) {
    const int x = (i % 10) * 1800, y = (i / 10) * 1200;
    auto* shape = new TFlowShape(&chart, ntRectangle, TRect{x, y, x + 1440, y + 720});
    shape->SetPlainText(u"Slide " + std::u16string(1, static_cast<char16_t>(u'0' + slide % 10)) + u" step");
    chart.Items().Add(shape);
  }
  std::string text;
  chart.Items().SaveToXml(text, true);
  return text;
}

const std::vector<std::string>& Slides(int count) {
  static std::vector<std::string> slides;
  while (static_cast<int>(slides.size()) < count) slides.push_back(SlideText(static_cast<int>(slides.size())));
  return slides;
}

void BM_CountSlidePages(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string>& slides = Slides(count);
  slideview::CSlidePrintJob job(
      nullptr, nullptr,
      {[count] { return count; }, [&slides](int index) -> std::optional<std::string> { return slides[index]; }});
  int pages = 0;
  for (auto _ : state) {
    PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Talk", 0);
    pages = job.GetPageCount(settings, 0);
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
}

void BM_Libxml2ParseSlides(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string>& slides = Slides(count);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      xmlDocPtr doc = xmlReadMemory(slides[i].data(), static_cast<int>(slides[i].size()), nullptr, "UTF-8", 0);
      benchmark::DoNotOptimize(doc);
      xmlFreeDoc(doc);
    }
  }
}

BENCHMARK(BM_CountSlidePages)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2ParseSlides)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
