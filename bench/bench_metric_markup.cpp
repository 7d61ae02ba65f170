// The printed page of the metric document on hostile metric XML of about 40 KB: one with
// 250 variables, three static rows and 200 displayed milestones (a chart of many series and
// lines), one with a single variable of 460 dated values (a chart of many points).
//
// Reported besides the time: the peak heap of one page (every allocation through operator
// new and libxml2's allocator counted) as a multiple of the input ("peak_per_input"), and
// as a ratio to the outside baseline ("peak_vs_baseline"): libxml2 alone holding that same
// page as a tree and writing it out, which is the least a page filled through the tree costs.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"

namespace {

// Heap in use and its peak, counted by usable block size.
std::size_t g_current = 0;
std::size_t g_peak = 0;

void Counted(void* block) {
  if (!block) return;
  g_current += malloc_usable_size(block);
  g_peak = std::max(g_peak, g_current);
}
void Uncounted(void* block) {
  if (!block) return;
  const std::size_t size = malloc_usable_size(block);
  g_current = g_current > size ? g_current - size : 0;
}

void* CountedMalloc(std::size_t size) {
  void* block = std::malloc(size);
  Counted(block);
  return block;
}
// The blocks come from std::malloc, whichever allocator handed them out.
[[gnu::noinline]] void CountedFree(void* block) {
  Uncounted(block);
  std::free(block);
}
void* CountedRealloc(void* block, std::size_t size) {
  Uncounted(block);
  void* moved = std::realloc(block, size);
  Counted(moved ? moved : block);
  return moved;
}
char* CountedStrdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CountedMalloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

// Installed before main, ahead of libxml2's first allocation.
const bool g_xmlCounted = [] {
  xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup);
  return true;
}();

// Peak heap of the work, above what was in use when it started.
template <class Work>
std::size_t PeakOf(Work work) {
  const std::size_t start = g_current;
  g_peak = g_current;
  work();
  return g_peak - start;
}

constexpr char kStylesheet[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    " xmlns:clv='http://schemas.corvanta.com/clv/2005'>"
    "<xsl:template match='/metrics'><HTML><BODY>"
    "<xsl:for-each select=\"metric[@selected='true']/variable\"><SPAN contenteditable='true'>"
    "<xsl:value-of select='@name'/></SPAN></xsl:for-each>"
    "<DIV id='MetricGraph' clv:control='graph'/><DIV clv:control='graph'/></BODY></HTML></xsl:template>"
    "</xsl:stylesheet>";

std::string ManySeries() {
  std::string xml = "<metrics><metric selected='true' name='M'>";
  for (int v = 0; v < 250; ++v) xml += "<variable id='v" + std::to_string(v) + "' name='n" + std::to_string(v) + "'/>";
  for (int s = 0; s < 3; ++s) {
    xml += "<measurement type='static' id='s" + std::to_string(s) + "' name='S'>";
    for (int v = 0; v < 250; ++v)
      xml += "<item id='v" + std::to_string(v) + "' value='" + std::to_string(v + s) + "'/>";
    xml += "</measurement>";
  }
  xml += "</metric>";
  for (int m = 0; m < 200; ++m)
    xml += "<milestone display='true' date='2026-01-" + std::to_string(10 + m % 18) + "' name='m" + std::to_string(m) +
           "'/>";
  return xml + "</metrics>";
}

std::string ManyPoints() {
  std::string xml = "<metrics><metric selected='true' name='M'><variable id='a' name='A'/>";
  for (int i = 0; i < 460; ++i)
    xml += "<measurement type='dynamic' date='20" + std::to_string(10 + i / 336) + "-" +
           std::to_string(10 + i / 28 % 3) + "-" + std::to_string(10 + i % 18) + "'><item id='a' value='" +
           std::to_string(i) + "'/></measurement>";
  return xml + "</metric></metrics>";
}

const std::string& Input(int which) {
  static const std::string inputs[] = {ManySeries(), ManyPoints()};
  return inputs[which];
}

std::string Page(const std::string& xml) {
  CMetricDocument doc;
  doc.GetMetricsXSLT()->SetUTF8(kStylesheet);
  doc.GetMetricsXML()->SetUTF8(xml.c_str());
  return doc.GetMarkup(0);
}

// libxml2 alone: the page parsed into a tree and written out again.
void HoldAndWrite(const std::string& page) {
  xmlDoc* doc = xmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, nullptr, XML_PARSE_NONET);
  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
  benchmark::DoNotOptimize(out);
  xmlFree(out);
  xmlFreeDoc(doc);
}

void BM_MetricMarkup(benchmark::State& state) {
  const std::string& xml = Input(static_cast<int>(state.range(0)));
  std::string page;
  const std::size_t peak = PeakOf([&] { page = Page(xml); });
  const std::size_t baseline = PeakOf([&] { HoldAndWrite(page); });
  for (auto _ : state) benchmark::DoNotOptimize(Page(xml).size());
  state.counters["input_kb"] = static_cast<double>(xml.size()) / 1024;
  state.counters["page_kb"] = static_cast<double>(page.size()) / 1024;
  state.counters["peak_kb"] = static_cast<double>(peak) / 1024;
  state.counters["peak_per_input"] = static_cast<double>(peak) / static_cast<double>(xml.size());
  state.counters["peak_vs_baseline"] = static_cast<double>(peak) / static_cast<double>(baseline);
}

void BM_HoldAndWriteBaseline(benchmark::State& state) {
  const std::string page = Page(Input(static_cast<int>(state.range(0))));
  for (auto _ : state) HoldAndWrite(page);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = CountedMalloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

BENCHMARK(BM_MetricMarkup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldAndWriteBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
