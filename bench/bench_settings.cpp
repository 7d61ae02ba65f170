// Reading settings from a store of 200 KB: 1,000 GetString calls outside an update (each
// reads the file) and inside one (the file read once), each against libxml2 doing the same
// work alone (the file parsed as often, the same XPath evaluated from the root). Rows
// "ratio" give the store's time over the baseline's; the row "update_speedup" gives the
// time outside an update over the time inside one (aim: at least 50).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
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

// 50 keys of 40 items, about 200 KB.
const std::string& SettingsFile() {
  static const std::string path = [] {
    static bench::CScratchFolder scratch;
    const std::string file = scratch.path + "settings.xml";
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences version=\"1\">\n";
    for (int k = 0; k < 50; ++k) {
      out << "  <Key name=\"Section" << k << "\">\n";
      for (int i = 0; i < 40; ++i)
        out << "    <Item name=\"Setting" << i << "\">value of a setting " << k * 40 + i << " with some text</Item>\n";
      out << "  </Key>\n";
    }
    out << "</Preferences>\n";
    return file;
  }();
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
  Ratio(state, "ratio", [] { return StoreSeconds(false); }, [] { return BaselineSeconds(false); });
}
void BM_GetStringInsideUpdate(benchmark::State& state) {
  Ratio(state, "ratio", [] { return StoreSeconds(true); }, [] { return BaselineSeconds(true); });
}
void BM_UpdateSpeedup(benchmark::State& state) {
  Ratio(state, "update_speedup", [] { return StoreSeconds(false); }, [] { return StoreSeconds(true); });
}

}  // namespace

BENCHMARK(BM_GetStringOutsideUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetStringInsideUpdate)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UpdateSpeedup)->Unit(benchmark::kMillisecond)->Iterations(3);
