// Metric table editing under load.
//
// AddRowToXMLData (the text form: parse, copy a row, write the document back) on a metric
// of 1,000 rows and 20 variables, against a bare libxml2 parse and formatted dump of the
// same text. Aim: at most 1.5x.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "core/metrics/MetricTable.h"

namespace {

std::string MetricText(int rows, int variables) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metrics><metric id=\"M\" selected=\"true\" name=\"m\">";
  for (int v = 0; v < variables; ++v)
    xml += "<variable id=\"00000000-0000-0000-0000-0000000000" + std::to_string(10 + v) +
           "\" name=\"v\" projecty=\"false\"/>";
  for (int r = 0; r < rows; ++r) {
    xml += "<measurement id=\"R" + std::to_string(r) + "\" date=\"2026-01-01\" name=\"\" type=\"" +
           (r < 3 ? "static" : "dynamic") + "\">";
    for (int v = 0; v < variables; ++v)
      xml += "<item id=\"00000000-0000-0000-0000-0000000000" + std::to_string(10 + v) + "\" value=\"" +
             std::to_string(r * v) + ".5\"/>";
    xml += "</measurement>";
  }
  return xml + "</metric></metrics>";
}

const std::string& Text() {
  static const std::string text = MetricText(1000, 20);
  return text;
}

void BM_AddRowToXMLData(benchmark::State& state) {
  for (auto _ : state) {
    std::string xml = Text();
    AddRowToXMLData(xml, 500, false);
    benchmark::DoNotOptimize(xml.data());
  }
}

void BM_ParseAndDumpBaseline(benchmark::State& state) {
  for (auto _ : state) {
    xmlDoc* doc = xmlReadMemory(Text().data(), static_cast<int>(Text().size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    std::string text(reinterpret_cast<const char*>(out), static_cast<std::size_t>(size));
    benchmark::DoNotOptimize(text.data());
    xmlFree(out);
    xmlFreeDoc(doc);
  }
}

}  // namespace

BENCHMARK(BM_AddRowToXMLData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndDumpBaseline)->Unit(benchmark::kMillisecond);
