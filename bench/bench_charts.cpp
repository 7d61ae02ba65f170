// The chart layer.
// - Form sources over a data table of 10,000 and 20,000 rows: GetSeriesData (x, y, label)
//   and GetBarData (a category and two value fields), against the same queries run through
//   libxml2's XPath with every cell's text read (BM_XPathCells). The aim: growth per
//   doubling of at most 2.2, one query per field rather than one per cell.
// - The VML writer: CreateShape and CreateText for 100,000 elements appended to one chart,
//   against appending the same bytes to a reserved std::string (BM_AppendSameBytes). The
//   aim: a ratio of at most 3.

#include <benchmark/benchmark.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

#include "core/charts/FormChartDataSource.h"
#include "core/charts/VMLHelper.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

groundwork::XmlDocHandle MakeTable(int rows) {
  std::string xml = "<Form><DataTable name=\"T\"><Body>";
  for (int i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    xml += "<Row><Field name=\"C\" datatype=\"text\" dataform=\"single\">cat " + std::to_string(i % 50) +
           "</Field><Field name=\"X\" datatype=\"decimal\" dataform=\"single\">" + n +
           "</Field><Field name=\"Y\" datatype=\"decimal\" dataform=\"single\">" + std::to_string(i % 97) +
           ".5</Field><Field name=\"L\" datatype=\"text\" dataform=\"single\">point " + n + "</Field></Row>";
  }
  xml += "</Body></DataTable></Form>";
  return groundwork::XmlDocHandle(ParseXML(xml.c_str(), static_cast<int>(xml.size())));
}

_xmlDoc* Table(int rows) {
  static groundwork::XmlDocHandle small = MakeTable(10000);
  static groundwork::XmlDocHandle large = MakeTable(20000);
  return rows == 10000 ? small.get() : large.get();
}

void BM_FormSeriesData(benchmark::State& state) {
  CXYDataSrcForm source;
  source.SetFormData(Table(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::vector<IXYDataSrc::CXYData> points;
    source.GetSeriesData("T", "X", "Y", "L", points);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormSeriesData)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FormBarData(benchmark::State& state) {
  CBarDataSrcForm source;
  source.SetFormData(Table(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::vector<IBarDataSrc::CBarData> bars;
    source.GetBarData("T", {"X", "Y"}, "C", 0, bars);
    benchmark::DoNotOptimize(bars.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormBarData)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The outside baseline: the three field queries of GetSeriesData through libxml2 alone,
// every cell's text read.
void BM_XPathCells(benchmark::State& state) {
  _xmlDoc* doc = Table(static_cast<int>(state.range(0)));
  const char* fields[] = {"X", "Y", "L"};
  for (auto _ : state) {
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    size_t bytes = 0;
    for (const char* field : fields) {
      const std::string expression = std::string("/Form/DataTable[@name='T']/Body/Row/Field[@name='") + field + "']";
      xmlXPathObjectPtr result = xmlXPathEvalExpression(groundwork::ToXmlChar(expression.c_str()), context);
      for (int i = 0; result && result->nodesetval && i < result->nodesetval->nodeNr; ++i) {
        xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
        bytes += xmlStrlen(text);
        xmlFree(text);
      }
      xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(context);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XPathCells)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

constexpr int kElements = 100000;

std::string Shape(int i) {
  return CVMLHelper::CreateShape(i % 600, i % 400, "Circle", "#FF8C00", 7, "clv:data-value=\"point\"");
}
std::string Text(int i) {
  return CVMLHelper::CreateText("Tick label", 10, "tahoma", "#000000", Corvanta::Rect<int>(i % 600, i % 600 + 50, 20, 20),
                                CVMLHelper::taCenter, nullptr);
}

void BM_CreateShape(benchmark::State& state) {
  std::string chart;
  for (auto _ : state) {
    chart.clear();
    chart.reserve(size_t{kElements} * 160);
    for (int i = 0; i < kElements; ++i) chart += Shape(i);
    benchmark::DoNotOptimize(chart.data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_CreateShape)->Unit(benchmark::kMillisecond);

void BM_CreateText(benchmark::State& state) {
  std::string chart;
  for (auto _ : state) {
    chart.clear();
    chart.reserve(size_t{kElements} * 340);
    for (int i = 0; i < kElements; ++i) chart += Text(i);
    benchmark::DoNotOptimize(chart.data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_CreateText)->Unit(benchmark::kMillisecond);

// The baseline: the same element texts, made beforehand, appended to a reserved string.
void BM_AppendSameBytes(benchmark::State& state) {
  std::vector<std::string> pieces;
  pieces.reserve(kElements);
  for (int i = 0; i < kElements; ++i) pieces.push_back(state.range(0) ? Text(i) : Shape(i));
  std::string chart;
  for (auto _ : state) {
    chart.clear();
    chart.reserve(size_t{kElements} * 340);
    for (const std::string& piece : pieces) chart += piece;
    benchmark::DoNotOptimize(chart.data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_AppendSameBytes)->Arg(0)->Arg(1)->ArgName("text")->Unit(benchmark::kMillisecond);

}  // namespace
