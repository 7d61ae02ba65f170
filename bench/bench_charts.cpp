// The chart layer.
// - Form sources over a data table of 10,000 and 20,000 rows: GetSeriesData (x, y, label)
//   and GetBarData (a category and two value fields), against the same queries run through
//   libxml2's XPath with every cell's text read (BM_XPathCells). The aim: growth per
//   doubling of at most 2.2, one query per field rather than one per cell.
// - CreateGraph of a scatterplot with 3 series of 10,000 and 20,000 points from an
//   in-memory source, labels and connect lines on, against libxml2 building a tree with the
//   same elements (a marker with five attributes and a label element per point) and
//   writing it out (BM_LibxmlSameElements). The aim: growth per doubling of at most 2.2;
//   the output size is reported as a counter.
// - Nudging 5,000 and 10,000 reference-line labels spread over a scale, against sorting
//   the same baselines by top and pairing the values with their indexes in a std::multimap
//   (BM_SortLabels, the bookkeeping the nudging does around its walk). The aim: growth per
//   doubling of at most 2.5. 20,000 labels at one value run without growing the stack
//   (BM_NudgeOneValue).
// - The VML writer: CreateShape and CreateText for 100,000 elements appended to one chart,
//   against appending the same bytes to a reserved std::string: the finished elements
//   (BM_AppendSameBytes, memory copies alone) and the same pieces and numbers that make
//   up a marker, appended one by one (BM_AppendShapePieces). The aim: a ratio of at most 3.

#include <benchmark/benchmark.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/charts/FormChartDataSource.h"
#include "core/charts/NudgeYTickLabelPos.h"
#include "core/charts/ScatterplotProxy.h"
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
  return CVMLHelper::CreateText("Tick label", 10, "tahoma", "#000000",
                                Corvanta::Rect<int>(i % 600, i % 600 + 50, 20, 20), CVMLHelper::taCenter, nullptr);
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

void AppendInt(std::string& out, int value) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// The baseline of the marker's own work: its pieces straight into the reserved chart.
void BM_AppendShapePieces(benchmark::State& state) {
  std::string chart;
  for (auto _ : state) {
    chart.clear();
    chart.reserve(size_t{kElements} * 160);
    for (int i = 0; i < kElements; ++i) {
      const int x = i % 600, y = i % 400, size = 7;
      chart += "<v:shape style=\"left:";
      AppendInt(chart, x - size / 2);
      chart += "; width:";
      AppendInt(chart, size);
      chart += "; top:";
      AppendInt(chart, y - size / 2);
      chart += "; height:";
      AppendInt(chart, size);
      chart += "\" type=\"#";
      chart += "Circle";
      chart += "\" fillcolor=\"";
      chart += "#FF8C00";
      chart += "\" strokecolor=\"";
      chart += "#FF8C00";
      chart += "\" ";
      chart += "clv:data-value=\"point\"";
      chart += "></v:shape>";
    }
    benchmark::DoNotOptimize(chart.data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_AppendShapePieces)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

struct LabelSet {
  std::vector<double> values;
  std::vector<Corvanta::Rect<int>> baselines;
  int bottom;
};

LabelSet SpreadLabels(int count) {
  std::mt19937 random(7);
  LabelSet set{{}, {}, count * 2};
  for (int i = 0; i < count; ++i) {
    const int y = static_cast<int>(random() % static_cast<unsigned>(set.bottom));
    set.values.push_back(static_cast<double>(set.bottom - y));
    set.baselines.emplace_back(0, 40, y, y);
  }
  return set;
}

void BM_NudgeSpread(benchmark::State& state) {
  const LabelSet set = SpreadLabels(static_cast<int>(state.range(0)));
  CNudgeYTickLabelPos nudge(set.bottom, 8, u"tahoma");
  for (auto _ : state) {
    std::vector<Corvanta::Rect<int>> baselines = set.baselines;
    nudge.Nudge(set.values, baselines);
    benchmark::DoNotOptimize(baselines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NudgeSpread)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SortLabels(benchmark::State& state) {
  const LabelSet set = SpreadLabels(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<Corvanta::Rect<int>> rects = set.baselines;
    std::multimap<double, std::size_t> byValue;
    for (std::size_t i = 0; i < set.values.size(); ++i) byValue.emplace(set.values[i], i);
    std::stable_sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) { return a.top < b.top; });
    benchmark::DoNotOptimize(rects.data());
    benchmark::DoNotOptimize(byValue.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLabels)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NudgeOneValue(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CNudgeYTickLabelPos nudge(count * 20, 8, u"tahoma");
  const std::vector<double> values(static_cast<std::size_t>(count), 1.0);
  for (auto _ : state) {
    std::vector<Corvanta::Rect<int>> baselines(static_cast<std::size_t>(count), Corvanta::Rect<int>(0, 40, 10, 10));
    nudge.Nudge(values, baselines);
    benchmark::DoNotOptimize(baselines.data());
  }
}
BENCHMARK(BM_NudgeOneValue)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

std::vector<CXYDataSrc::CSeriesData> ScatterSeries(int points) {
  std::vector<CXYDataSrc::CSeriesData> series;
  for (int s = 0; s < 3; ++s) {
    CXYDataSrc::CSeriesData one{"series " + std::to_string(s), {}};
    for (int i = 0; i < points; ++i)
      one.m_vData.push_back(
          {static_cast<double>(i), static_cast<double>((i * 37 + s * 11) % 1000) / 7, "p" + std::to_string(i)});
    series.push_back(std::move(one));
  }
  return series;
}

void BM_ScatterplotCreateGraph(benchmark::State& state) {
  const auto series = ScatterSeries(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    CScatterplotProxy proxy;
    proxy.SetData(series);
    proxy.SetConnectPoints(true);
    const std::string xml = proxy.CreateGraph(false, nullptr);
    bytes = xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_ScatterplotCreateGraph)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LibxmlSameElements(benchmark::State& state) {
  const auto series = ScatterSeries(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "group");
    xmlDocSetRootElement(doc, root);
    for (const auto& one : series)
      for (const auto& point : one.m_vData) {
        const std::string x = std::to_string(static_cast<int>(point.m_dX)),
                          y = std::to_string(static_cast<int>(point.m_dY));
        xmlNodePtr label = xmlNewChild(root, nullptr, BAD_CAST "line", nullptr);
        xmlSetProp(label, BAD_CAST "from", BAD_CAST(x + "," + y).c_str());
        xmlSetProp(label, BAD_CAST "string", BAD_CAST point.m_sLabel.c_str());
        xmlNodePtr shape = xmlNewChild(root, nullptr, BAD_CAST "shape", nullptr);
        xmlSetProp(shape, BAD_CAST "style", BAD_CAST("left:" + x + "; top:" + y).c_str());
        xmlSetProp(shape, BAD_CAST "type", BAD_CAST "#Circle");
        xmlSetProp(shape, BAD_CAST "fillcolor", BAD_CAST "#0000FF");
        xmlSetProp(shape, BAD_CAST "strokecolor", BAD_CAST "#0000FF");
        xmlSetProp(shape, BAD_CAST "title", BAD_CAST point.m_sLabel.c_str());
      }
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &out, &size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
    xmlFreeDoc(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_LibxmlSameElements)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
