// The help window's word search over large word indexes.
// - BM_HelpSearch/2000, /4000: three words searched in an index of that many pages of 40
//   words each (every word in about one page of eight): the XPath, the scores and the
//   ranked result lines; compared with BM_HelpSearchBaseline/<pages>, libxml2 evaluating
//   the same XPath on the same document and reading each match's two count attributes
//   (the aim is at most 2 times the baseline).

#include <benchmark/benchmark.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "lv/startpage/HelpSearch.h"

namespace {

constexpr int kWordsPerPage = 40;
constexpr int kVocabulary = 320;

groundwork::XmlDocHandle IndexOf(int pages) {
  std::string xml = "<index>";
  for (int p = 0; p < pages; ++p) {
    xml += "<file title='Topic " + std::to_string(p) + "' src='topics/t" + std::to_string(p) + ".htm' type='Help'>";
    for (int w = 0; w < kWordsPerPage; ++w) {
      const int word = (p * 7 + w * 8) % kVocabulary;
      xml += "<word value='w" + std::to_string(word) + "' count='" + std::to_string(1 + (p + w) % 5) +
             "' titlecount='" + std::to_string(w == 0 ? 1 : 0) + "'/>";
    }
    xml += "</file>";
  }
  xml += "</index>";
  return groundwork::XmlDocHandle(ParseXML(xml.c_str(), static_cast<int>(xml.size())));
}

const std::vector<std::u16string>& Words() {
  static const std::vector<std::u16string> words = HelpSearchWords(u"w8 w16 w24");
  return words;
}

void BM_HelpSearch(benchmark::State& state) {
  auto index = IndexOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CHelpScores scores;
    scores.ScoreIndex(index.get(), Words());
    std::u16string lines = HelpResultLines(scores.Ranked());
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_HelpSearch)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_HelpSearchBaseline(benchmark::State& state) {
  auto index = IndexOf(static_cast<int>(state.range(0)));
  const std::string path = HelpIndexXPath(Words());
  for (auto _ : state) {
    xmlXPathContextPtr context = xmlXPathNewContext(index.get());
    xmlXPathObjectPtr result = xmlXPathEvalExpression(groundwork::ToXmlChar(path.c_str()), context);
    long total = 0;
    if (result && result->nodesetval)
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        xmlNodePtr node = result->nodesetval->nodeTab[i];
        for (const char* name : {"count", "titlecount"}) {
          xmlChar* value = xmlGetProp(node, groundwork::ToXmlChar(name));
          if (value) total += std::atol(groundwork::FromXmlChar(value));
          xmlFree(value);
        }
      }
    benchmark::DoNotOptimize(total);
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
  }
}
BENCHMARK(BM_HelpSearchBaseline)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
