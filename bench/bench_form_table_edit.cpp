// Editing data tables of a form: sorting the body rows by a text column whose values hold
// digits, and pasting a block of rows into an unbound table. Each is reported per doubling
// of the rows (the aim is linear or n log n growth, a ratio of at most 2.3) and against an
// outside baseline doing the same work without the form code:
// - the sort against std::stable_sort of the same key texts with the system's text
//   comparison (the sort itself should cost at most 2 times that). The baseline does less
//   than the sort: its keys are given, not read from the rows, and no row moves; the
//   sort's own part is finding the table and the key fields, reading the texts and
//   relinking the rows once, in order;
// - the paste against libxml2 copying the model row and setting the cell texts directly.

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/forms/FormDocUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

// Texts such as "Lot 4711-b 12": words with digit runs of varied length, some repeated.
std::vector<std::string> KeyTexts(int count) {
  std::mt19937 random(20260307u);
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(count));
  static const char* words[] = {"Lot", "lot", "Batch", "item", "Part"};
  for (int i = 0; i < count; ++i) {
    keys.push_back(std::string(words[random() % 5]) + " " + std::to_string(random() % 100000) + "-" +
                   static_cast<char>('a' + random() % 26) + " " + std::to_string(random() % 50));
  }
  return keys;
}

std::string Field(const char* id, const char* type, const std::string& value) {
  return std::string("<Field id=\"") + id + "\" name=\"" + id + "\" datatype=\"" + type +
         "\" dataform=\"single\" default-value=\"\">" + value + "</Field>";
}

std::string TableOf(const std::vector<std::string>& keys) {
  std::string xml = "<Form><DataTable id=\"T\"><Header/><Body>";
  for (size_t i = 0; i < keys.size(); ++i) {
    xml += "<Row>" + Field("K", "text", keys[i]) + Field("N", "decimal", std::to_string(i)) +
           Field("C", "text", "comment") + Field("Q", "integer", "3") + Field("D", "text", "x") + "</Row>";
  }
  return xml + "</Body><Footer/></DataTable></Form>";
}

// The model parsed anew in place of the last document, its free settled too: the
// allocator merges the freed blocks at its next large request, which must not land in the
// timed part.
void Fresh(groundwork::XmlDocHandle& doc, const std::string& model) {
  doc.reset();
  malloc_trim(0);
  doc.reset(ParseXML(model.c_str(), -1));
}

void BM_SortDataTable(benchmark::State& state) {
  const std::string model = TableOf(KeyTexts(static_cast<int>(state.range(0))));
  groundwork::XmlDocHandle doc;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(doc, model);
    state.ResumeTiming();
    SortDataTable(doc.get(), u"T", u"K", true, -1);
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortDataTable)->Arg(10000)->Arg(20000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

void BM_StableSortKeysBaseline(benchmark::State& state) {
  std::vector<std::u16string> keys;
  for (const std::string& key : KeyTexts(static_cast<int>(state.range(0)))) keys.push_back(groundwork::FromUtf8(key));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::u16string> copy = keys;
    state.ResumeTiming();
    std::stable_sort(copy.begin(), copy.end(), groundwork::CompareStringPredicate());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StableSortKeysBaseline)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

std::vector<std::vector<std::u16string>> Block(int rows) {
  std::vector<std::vector<std::u16string>> block;
  block.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const std::u16string n = groundwork::FromUtf8(std::to_string(i));
    block.push_back({u"key " + n, n + u".5", u"pasted <text> & more", n, u"last"});
  }
  return block;
}

// Times `paste` of a block of the state's count of rows into a fresh copy of a table with
// one body row.
template <typename Paste>
void RunPaste(benchmark::State& state, Paste paste) {
  const std::string model = TableOf({"first"});
  const std::vector<std::vector<std::u16string>> block = Block(static_cast<int>(state.range(0)));
  groundwork::XmlDocHandle doc;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(doc, model);
    state.ResumeTiming();
    paste(doc.get(), block);
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetComplexityN(state.range(0));
}

void BM_PopulateDataTable(benchmark::State& state) {
  RunPaste(state, [](_xmlDoc* doc, const std::vector<std::vector<std::u16string>>& block) {
    std::u16string message;
    benchmark::DoNotOptimize(PopulateDataTable(doc, u"T", 1, -1, u"K", block, message));
  });
}
BENCHMARK(BM_PopulateDataTable)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The same rows made by libxml2 alone: copies of the model row after it, each cell's text
// set, escaped as the paste stores it.
void BM_PopulateBaseline(benchmark::State& state) {
  RunPaste(state, [](_xmlDoc* doc, const std::vector<std::vector<std::u16string>>& block) {
    _xmlNode* row = SimpleDoXPath("/Form/DataTable/Body/Row", doc);
    std::vector<_xmlNode*> rows{row};
    for (size_t i = 1; i < block.size(); ++i) {
      _xmlNode* copy = xmlCopyNode(row, 1);
      xmlAddNextSibling(row, copy);
      rows.push_back(copy);
    }
    for (size_t i = 0; i < block.size(); ++i) {
      size_t column = 0;
      for (_xmlNode* cell = rows[i]->children; cell && column < block[i].size(); cell = cell->next, ++column) {
        xmlChar* text = xmlEncodeSpecialChars(doc, groundwork::ToXmlChar(groundwork::ToUtf8(block[i][column]).c_str()));
        xmlNodeSetContent(cell, text);
        xmlFree(text);
        xmlSetProp(cell, groundwork::ToXmlChar("modified"), groundwork::ToXmlChar("true"));
      }
    }
  });
}
BENCHMARK(BM_PopulateBaseline)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
