// Reading settings from a store of 200 KB: 1,000 GetString calls outside an update (each
// reads the file) and inside one (the file read once), each against libxml2 doing the same
// work alone (the file parsed as often, the same XPath evaluated from the root). Rows
// "ratio" give the store's time over the baseline's; the row "update_speedup" gives the
// time outside an update over the time inside one (aim: at least 50). A last row reads
// among 100,000 siblings of one key, against libxml2 with a hash table of their names.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchScratch.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryStore.h"

namespace {

class CBenchStore : public CRegistryService {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
};

constexpr int kReads = 1000;

// A settings file of the benchmark's scratch folder, its body written by `fill`.
std::string ScratchSettings(const char* name, const std::function<void(std::ofstream&)>& fill) {
  static bench::CScratchFolder scratch;
  const std::string file = scratch.path + name;
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences version=\"1\">\n";
  fill(out);
  out << "</Preferences>\n";
  return file;
}

// 50 keys of 40 items, about 200 KB.
const std::string& SettingsFile() {
  static const std::string path = ScratchSettings("settings.xml", [](std::ofstream& out) {
    for (int k = 0; k < 50; ++k) {
      out << "  <Key name=\"Section" << k << "\">\n";
      for (int i = 0; i < 40; ++i)
        out << "    <Item name=\"Setting" << i << "\">value of a setting " << k * 40 + i << " with some text</Item>\n";
      out << "  </Key>\n";
    }
  });
  return path;
}

std::u16string Key(int n) { return u"\\Section" + platform::FromUtf8(std::to_string(n % 50)); }
std::u16string Item(int n) { return u"Setting" + platform::FromUtf8(std::to_string(n % 40)); }

double StoreSeconds(bool inUpdate) {
  CBenchStore store;
  store.OpenSettings(platform::FromUtf8(SettingsFile()).c_str());
  const auto start = std::chrono::steady_clock::now();
  if (inUpdate) store.BeginUpdate();
  for (int n = 0; n < kReads; ++n) benchmark::DoNotOptimize(store.GetString(Key(n).c_str(), Item(n * 7).c_str(), u""));
  if (inUpdate) store.EndUpdate();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string XPath(int n) {
  return "/Preferences/Key[@name=\"Section" + std::to_string(n % 50) + "\"]/Item[@name=\"Setting" +
         std::to_string(n * 7 % 40) + "\"]";
}

// libxml2 alone: parse (once per read, or once in all), evaluate, take the text.
double BaselineSeconds(bool once) {
  const auto start = std::chrono::steady_clock::now();
  xmlDoc* doc = nullptr;
  for (int n = 0; n < kReads; ++n) {
    if (!doc) doc = xmlReadFile(SettingsFile().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    xmlXPathContext* context = xmlXPathNewContext(doc);
    xmlXPathObject* result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(XPath(n).c_str()), context);
    if (result && result->nodesetval && result->nodesetval->nodeNr > 0) {
      xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[0]);
      benchmark::DoNotOptimize(text);
      xmlFree(text);
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    if (!once) {
      xmlFreeDoc(doc);
      doc = nullptr;
    }
  }
  xmlFreeDoc(doc);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs both timings in each iteration and reports the first's total over the second's.
template <class First, class Second>
void Ratio(benchmark::State& state, const char* counter, First first, Second second) {
  double a = 0;
  double b = 0;
  for (auto _ : state) {
    a += first();
    b += second();
  }
  state.counters[counter] = b > 0 ? a / b : 0;
}

void BM_GetStringOutsideUpdate(benchmark::State& state) {
  Ratio(
      state, "ratio", [] { return StoreSeconds(false); }, [] { return BaselineSeconds(false); });
}
void BM_GetStringInsideUpdate(benchmark::State& state) {
  Ratio(
      state, "ratio", [] { return StoreSeconds(true); }, [] { return BaselineSeconds(true); });
}
void BM_UpdateSpeedup(benchmark::State& state) {
  Ratio(
      state, "update_speedup", [] { return StoreSeconds(false); }, [] { return StoreSeconds(true); });
}

// One key of 100,000 items (about 3.5 MB), 1,000 reads inside one update: the store against
// libxml2 parsing the file once and indexing the key's items by name in a hash table.
constexpr int kSiblings = 100'000;

const std::string& WideKeyFile() {
  static const std::string path = ScratchSettings("wide.xml", [](std::ofstream& out) {
    out << "<Key name=\"K\">";
    for (int i = 0; i < kSiblings; ++i) out << "<Item name=\"i" << i << "\">" << i << "</Item>";
    out << "</Key>\n";
  });
  return path;
}

double WideStoreSeconds() {
  CBenchStore store;
  store.OpenSettings(platform::FromUtf8(WideKeyFile()).c_str());
  const auto start = std::chrono::steady_clock::now();
  store.BeginUpdate();
  for (int n = 0; n < kReads; ++n) {
    const std::u16string item = u"i" + platform::FromUtf8(std::to_string(n * 97 % kSiblings));
    benchmark::DoNotOptimize(store.GetString(u"\\K", item.c_str(), u""));
  }
  store.EndUpdate();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double WideBaselineSeconds() {
  const auto start = std::chrono::steady_clock::now();
  xmlDoc* doc = xmlReadFile(WideKeyFile().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  std::unordered_map<std::string, xmlNode*> items;
  for (xmlNode* item = xmlDocGetRootElement(doc)->children->children; item; item = item->next) {
    xmlChar* name = xmlGetProp(item, reinterpret_cast<const xmlChar*>("name"));
    items.emplace(reinterpret_cast<const char*>(name), item);
    xmlFree(name);
  }
  for (int n = 0; n < kReads; ++n) {
    xmlChar* text = xmlNodeGetContent(items["i" + std::to_string(n * 97 % kSiblings)]);
    benchmark::DoNotOptimize(text);
    xmlFree(text);
  }
  xmlFreeDoc(doc);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GetStringAmongManySiblings(benchmark::State& state) {
  Ratio(
      state, "ratio", [] { return WideStoreSeconds(); }, [] { return WideBaselineSeconds(); });
}

}  // namespace

BENCHMARK(BM_GetStringAmongManySiblings)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetStringOutsideUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetStringInsideUpdate)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UpdateSpeedup)->Unit(benchmark::kMillisecond)->Iterations(3);
