#pragma once
// The floor of the document loads: libxml2's parse of the saved bytes into its tree
// (xmlReadMemory) and nothing more, timed per iteration and reported per n.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>

namespace bench {

inline void ParseWithLibxml2(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "Contents.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace bench
