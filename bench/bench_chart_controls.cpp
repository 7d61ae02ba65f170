// The update of a form's chart controls (UpdateGraphicControl), from the stored options and
// the form's data document to the chart's markup.
// - A Pareto chart in count mode over 10,000 and 20,000 raw values of one field (one
//   category per 10 values, every category drawn with its bar, cumulative point and table
//   cells), against the same work done with libxml2 and ICU alone (BM_ParetoBaseline):
//   the field's cells selected by XPath and read, counted in a std::map, ordered by
//   descending count and then by ICU's numeric collation with std::stable_sort, and a
//   libxml2 tree with the same elements per category (a bar, four texts, a point) built
//   and written out.
// - A Gantt chart of 2,000 and 4,000 tasks sorted by name (names with numbers, so the
//   natural order decides), against the same with libxml2 and ICU (BM_GanttBaseline): the
//   four fields selected and read, the dates read as ISO dates, the tasks ordered by ICU's
//   numeric collation with std::stable_sort, and a tree with two bars and a name per task
//   written out.
// The aims: growth per doubling of at most 2.3 each; the ratio to the baseline is reported
// beside it.

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

const char* const kRoot =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Graph xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">";

const std::string& ParetoOptions() {
  static const std::string options = std::string(kRoot) +
                                     "<v:group clv:data-source=\"D\" clv:use-category-variable=\"true\" "
                                     "clv:show-categories-up-to=\"100\" clv:display-cumulative-percent=\"true\">"
                                     "<v:group><v:group clv:component=\"series\" clv:data-value=\"Kind\"/></v:group>"
                                     "</v:group></Graph>";
  return options;
}

const std::string& GanttOptions() {
  static const std::string options = std::string(kRoot) +
                                     "<v:group clv:data-source=\"P\" clv:begin-date=\"Begin\" clv:end-date=\"End\" "
                                     "clv:progress=\"Done\" clv:task-name=\"Task\" clv:task-sortorder=\"alphanumeric\" "
                                     "clv:show-today=\"false\"/></Graph>";
  return options;
}

groundwork::XmlDocHandle Parse(const std::string& xml) {
  return groundwork::XmlDocHandle(ParseXML(xml.c_str(), static_cast<int>(xml.size())));
}

// `values` texts of one field, ten of each category, the categories in scattered order.
groundwork::XmlDocHandle MakeCountTable(int values) {
  const int categories = values / 10;
  std::string xml = "<Form><DataTable name=\"D\"><Body>";
  for (int i = 0; i < values; ++i) {
    const int category = static_cast<int>((static_cast<long long>(i) * 7919) % categories);
    xml += "<Row><Field name=\"Kind\" datatype=\"text\" dataform=\"single\">Cause " + std::to_string(category) +
           "</Field></Row>";
  }
  return Parse(xml + "</Body></DataTable></Form>");
}

std::string IsoDate(int day) {
  // Days from 2020-01-01 within a year of 12 months of 28 days: valid dates all.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2020 + day / 336, 1 + day % 336 / 28, 1 + day % 28);
  return text;
}

groundwork::XmlDocHandle MakePlan(int tasks) {
  std::string xml = "<Form><DataTable name=\"P\"><Body>";
  for (int i = 0; i < tasks; ++i) {
    const int begin = i % 300;
    xml += "<Row><Field name=\"Begin\" datatype=\"date\">" + IsoDate(begin) +
           "</Field><Field name=\"End\" datatype=\"date\">" + IsoDate(begin + 1 + i % 30) +
           "</Field><Field name=\"Done\" datatype=\"decimal\">0.5</Field>" +
           "<Field name=\"Task\" datatype=\"text\">Task " + std::to_string(static_cast<long long>(i) * 7919 % tasks) +
           "</Field></Row>";
  }
  return Parse(xml + "</Body></DataTable></Form>");
}

_xmlDoc* CountTable(int values) {
  static groundwork::XmlDocHandle small = MakeCountTable(10000);
  static groundwork::XmlDocHandle large = MakeCountTable(20000);
  return values == 10000 ? small.get() : large.get();
}

_xmlDoc* Plan(int tasks) {
  static groundwork::XmlDocHandle small = MakePlan(2000);
  static groundwork::XmlDocHandle large = MakePlan(4000);
  return tasks == 2000 ? small.get() : large.get();
}

// The control regenerated from its options over the form document, as the form view does.
void Update(benchmark::State& state, _xmlDoc* doc, const std::string& options, const char* type) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    CGraphSize size(600, 400);
    const std::string markup = UpdateGraphicControl(doc, options.c_str(), type, &size, false);
    bytes = markup.size();
    benchmark::DoNotOptimize(markup.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UpdatePareto(benchmark::State& state) {
  Update(state, CountTable(static_cast<int>(state.range(0))), ParetoOptions(), "pareto-chart");
}
BENCHMARK(BM_UpdatePareto)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_UpdateGantt(benchmark::State& state) {
  Update(state, Plan(static_cast<int>(state.range(0))), GanttOptions(), "gantt-chart");
}
BENCHMARK(BM_UpdateGantt)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// --- The baselines: libxml2 and ICU alone ---

std::unique_ptr<icu::Collator> NumericCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("en", "US"), status));
  collator->setStrength(icu::Collator::SECONDARY);
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  return collator;
}

// The text of every cell of a field, in document order.
std::vector<std::string> FieldTexts(_xmlDoc* doc, const char* table, const char* field) {
  std::vector<std::string> texts;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  const std::string expression =
      std::string("/Form/DataTable[@name='") + table + "']/Body/Row/Field[@name='" + field + "']";
  xmlXPathObjectPtr result = xmlXPathEvalExpression(groundwork::ToXmlChar(expression.c_str()), context);
  for (int i = 0; result && result->nodesetval && i < result->nodesetval->nodeNr; ++i) {
    xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
    texts.emplace_back(reinterpret_cast<const char*>(text));
    xmlFree(text);
  }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return texts;
}

xmlNodePtr Element(xmlNodePtr parent, const char* name,
                   std::initializer_list<std::pair<const char*, std::string>> attributes) {
  xmlNodePtr node = xmlNewChild(parent, nullptr, groundwork::ToXmlChar(name), nullptr);
  for (const auto& [key, value] : attributes)
    xmlNewProp(node, groundwork::ToXmlChar(key), groundwork::ToXmlChar(value.c_str()));
  return node;
}

std::size_t WriteOut(xmlDocPtr doc) {
  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc, &out, &size);
  xmlFree(out);
  xmlFreeDoc(doc);
  return static_cast<std::size_t>(size);
}

void BM_ParetoBaseline(benchmark::State& state) {
  _xmlDoc* doc = CountTable(static_cast<int>(state.range(0)));
  const std::unique_ptr<icu::Collator> collator = NumericCollator();
  for (auto _ : state) {
    std::map<std::string, int> counts;
    for (const std::string& text : FieldTexts(doc, "D", "Kind")) ++counts[text];
    struct Category {
      icu::UnicodeString label;
      std::string text;
      int count;
    };
    std::vector<Category> ordered;
    double total = 0;
    for (const auto& [text, count] : counts) {
      ordered.push_back({icu::UnicodeString::fromUTF8(text), text, count});
      total += count;
    }
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Category& a, const Category& b) {
      if (a.count != b.count) return a.count > b.count;
      UErrorCode status = U_ZERO_ERROR;
      return collator->compare(a.label, b.label, status) == UCOL_LESS;
    });
    xmlDocPtr out = xmlNewDoc(groundwork::ToXmlChar("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, groundwork::ToXmlChar("group"));
    xmlDocSetRootElement(out, root);
    std::string points;
    double cumulative = 0;
    char number[32];
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      const int x = static_cast<int>(i % 600);
      cumulative += ordered[i].count;
      Element(root, "rect",
              {{"style", "left:" + std::to_string(x) + ";top:10;width:1;height:" + std::to_string(ordered[i].count)},
               {"fillcolor", "#8080ff"}});
      Element(root, "line", {{"from", std::to_string(x) + ",390"}, {"string", ordered[i].text}});
      std::snprintf(number, sizeof number, "%d", ordered[i].count);
      Element(root, "line", {{"from", std::to_string(x) + ",400"}, {"string", number}});
      std::snprintf(number, sizeof number, "%.1f", 100 * ordered[i].count / total);
      Element(root, "line", {{"from", std::to_string(x) + ",410"}, {"string", number}});
      std::snprintf(number, sizeof number, "%.1f", 100 * cumulative / total);
      Element(root, "line", {{"from", std::to_string(x) + ",420"}, {"string", number}});
      Element(root, "shape", {{"style", "left:" + std::to_string(x) + ";top:" + number}, {"type", "#Circle"}});
      points += std::to_string(x) + "," + number + " ";
    }
    Element(root, "polyline", {{"points", points}});
    benchmark::DoNotOptimize(WriteOut(out));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParetoBaseline)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Day number of an ISO date on the automation scale.
double IsoDay(const std::string& text) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return 0;
  // Days from civil (proleptic Gregorian), shifted to 1899-12-30.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097.0 + doe - 719468 + 25569;
}

void BM_GanttBaseline(benchmark::State& state) {
  _xmlDoc* doc = Plan(static_cast<int>(state.range(0)));
  const std::unique_ptr<icu::Collator> collator = NumericCollator();
  for (auto _ : state) {
    const std::vector<std::string> begins = FieldTexts(doc, "P", "Begin");
    const std::vector<std::string> ends = FieldTexts(doc, "P", "End");
    const std::vector<std::string> done = FieldTexts(doc, "P", "Done");
    const std::vector<std::string> names = FieldTexts(doc, "P", "Task");
    struct Task {
      double begin, end, progress;
      icu::UnicodeString key;
      std::string name;
    };
    std::vector<Task> tasks;
    tasks.reserve(begins.size());
    for (std::size_t i = 0; i < begins.size(); ++i)
      tasks.push_back({IsoDay(begins[i]), IsoDay(ends[i]), std::strtod(done[i].c_str(), nullptr),
                       icu::UnicodeString::fromUTF8(names[i]), names[i]});
    std::stable_sort(tasks.begin(), tasks.end(), [&](const Task& a, const Task& b) {
      UErrorCode status = U_ZERO_ERROR;
      return collator->compare(a.key, b.key, status) == UCOL_LESS;
    });
    double low = tasks.front().begin, high = tasks.front().end;
    for (const Task& t : tasks) low = std::min(low, t.begin), high = std::max(high, t.end);
    xmlDocPtr out = xmlNewDoc(groundwork::ToXmlChar("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, groundwork::ToXmlChar("group"));
    xmlDocSetRootElement(out, root);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const int left = static_cast<int>(500 * (tasks[i].begin - low) / (high - low));
      const int right = static_cast<int>(500 * (tasks[i].end - low) / (high - low));
      const int done = left + static_cast<int>((right - left) * tasks[i].progress);
      const std::string top = std::to_string(i % 400);
      Element(root, "rect",
              {{"style", "left:" + std::to_string(left) + ";top:" + top + ";width:" + std::to_string(right - left)},
               {"fillcolor", "#c0c0c0"}});
      Element(root, "rect",
              {{"style", "left:" + std::to_string(left) + ";top:" + top + ";width:" + std::to_string(done - left)},
               {"fillcolor", "#8080ff"}});
      Element(root, "line", {{"from", "0," + top}, {"string", tasks[i].name}});
    }
    benchmark::DoNotOptimize(WriteOut(out));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GanttBaseline)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
