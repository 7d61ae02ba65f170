// The XML layer against bare libxml2: load and save of a generated 50 MB project-like
// document, and free-function XPath queries on a 20,000-element document with namespaces.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

// A private folder for the run's files (about 150 MB at its fullest), removed with
// everything in it when the run ends.
class CScratchFolder {
 public:
  CScratchFolder() : m_path(std::filesystem::temp_directory_path().string() + "/lv-bench-xml-XXXXXX") {
    if (!mkdtemp(m_path.data())) std::abort();
    m_path += "/";
  }
  ~CScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

std::string Folder() {
  static const CScratchFolder folder;
  return folder.Path();
}

// A file a benchmark writes goes as soon as the benchmark is done.
void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// About 50 MB of indented elements with attributes and text, as project files hold them.
const std::string& LargeFile() {
  static const std::string path = [] {
    const std::string file = Folder() + "large.xml";
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns:clv=\"urn:clv\">\n", out);
    long written = 0;
    for (int i = 0; written < 50L * 1024 * 1024; ++i) {
      written += std::fprintf(out,
                              "  <Tool id=\"%d\" clv:kind=\"chart\" name=\"Pareto &amp; run chart %d\">\n"
                              "    <Value>%d.25</Value>\n    <Note>Qualität der Daten, Messung %d</Note>\n"
                              "  </Tool>\n",
                              i, i, i * 7, i);
    }
    std::fputs("</Project>\n", out);
    std::fclose(out);
    return file;
  }();
  return path;
}

void BM_LoadSaveXML(benchmark::State& state) {
  const std::u16string source = groundwork::FromUtf8(LargeFile());
  const std::u16string target = groundwork::FromUtf8(Folder() + "saved.xml");
  for (auto _ : state) {
    xmlDoc* doc = LoadXML(source.c_str());
    benchmark::DoNotOptimize(SaveXML(target.c_str(), doc));
    FreeXMLDoc(doc);
  }
  RemoveFile(Folder() + "saved.xml");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(LargeFile())));
}
BENCHMARK(BM_LoadSaveXML)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_BareLibxml2LoadSave(benchmark::State& state) {
  const std::string target = Folder() + "bare.xml";
  for (auto _ : state) {
    xmlDoc* doc = xmlReadFile(LargeFile().c_str(), nullptr, 0);
    benchmark::DoNotOptimize(xmlSaveFormatFileEnc(target.c_str(), doc, "UTF-8", 1));
    xmlFreeDoc(doc);
  }
  RemoveFile(target);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(LargeFile())));
}
BENCHMARK(BM_BareLibxml2LoadSave)->Unit(benchmark::kMillisecond)->MinTime(3);

// 20,000 elements: the root declares a default namespace and "clv"; "v" is declared on the
// last section only, so a query over it walks the whole tree to find the declaration.
xmlDoc* QueryDocument() {
  static xmlDoc* doc = [] {
    std::string text = "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"urn:clv\"><body>";
    for (int s = 0; s < 100; ++s) {
      text += s == 99 ? "<div xmlns:v=\"urn:vml\" id=\"s" : "<div id=\"s";
      text += std::to_string(s) + "\">";
      for (int i = 0; i < 199; ++i) {
        text += "<span clv:control=\"c" + std::to_string(s * 199 + i) + "\"/>";
      }
      text += "</div>";
    }
    text += "</body></html>";
    return ParseXML(text.c_str(), -1);
  }();
  return doc;
}

constexpr int kQueries = 10000;

void RunQueries(benchmark::State& state, const char* expression, const char* defaultPrefix) {
  xmlDoc* doc = QueryDocument();
  for (auto _ : state) {
    for (int q = 0; q < kQueries; ++q) benchmark::DoNotOptimize(DoXPath(expression, doc, defaultPrefix));
  }
  state.counters["queries"] = kQueries;
}

void BM_XPathNoPrefix(benchmark::State& state) { RunQueries(state, "/*[1]/*[1]/*[2]", nullptr); }
BENCHMARK(BM_XPathNoPrefix)->Unit(benchmark::kMillisecond);

void BM_XPathDefaultPrefix(benchmark::State& state) { RunQueries(state, "/h:html/h:body/h:div[3]", "h"); }
BENCHMARK(BM_XPathDefaultPrefix)->Unit(benchmark::kMillisecond);

void BM_XPathRootPrefix(benchmark::State& state) { RunQueries(state, "/*[1]/*[1]/*[1]/*[@clv:control='c5']", nullptr); }
BENCHMARK(BM_XPathRootPrefix)->Unit(benchmark::kMillisecond);

// The worst case: the prefix's declaration stands at the end of the document.
void BM_XPathLatePrefix(benchmark::State& state) { RunQueries(state, "/*[1]/*[1]/*[100]/@v:x", nullptr); }
BENCHMARK(BM_XPathLatePrefix)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same default-prefix query through one evaluator: the document is searched for the
// prefix once, not per query.
void BM_XPathReusedEvaluator(benchmark::State& state) {
  xmlDoc* doc = QueryDocument();
  for (auto _ : state) {
    CDoXPath evaluator(doc, "h");
    for (int q = 0; q < kQueries; ++q) benchmark::DoNotOptimize(evaluator.DoXPath("/h:html/h:body/h:div[3]"));
  }
  state.counters["queries"] = kQueries;
}
BENCHMARK(BM_XPathReusedEvaluator)->Unit(benchmark::kMillisecond);

}  // namespace
