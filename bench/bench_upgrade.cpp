// Upgrading a generated project of the first format through the whole chain, against bare
// libxml2 parsing and serialising each storage document once per step that visits it
// (the work that the storage steps cannot avoid). Forms hold a stylesheet and a data
// document, process maps a diagram. Reported: time per upgrade, and the upgrade's own peak
// of heap memory (the most it held at once above what was held when it started, counted
// by the allocator below) as a multiple of the unpacked contents ("peak_per_contents") and
// of the file ("peak_per_file": the generated storages repeat themselves and pack tightly,
// so this one says little).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "upgrade/Upgrade.h"

// Heap counting: every allocation of the process (this program's, the libraries' and
// libxml2's) goes through these, which keep the bytes in use and their peak.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void* Counted(void* block) {
  if (block) {
    const long long now = g_inUse += static_cast<long long>(malloc_usable_size(block));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
  }
  return block;
}

void Uncount(void* block) {
  if (block) g_inUse -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) {
  Uncount(block);
  void* moved = __libc_realloc(block, size);
  if (!moved && size != 0) return Counted(block);  // failed: the old block stays
  return Counted(moved);
}
void free(void* block) {
  Uncount(block);
  __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  void* aligned = Counted(__libc_memalign(alignment, size));
  if (!aligned) return ENOMEM;
  *block = aligned;
  return 0;
}
}

namespace {

// The steps that visit form stylesheets, form data and process-map diagrams.
constexpr int kStylesheetVisits = 19;
constexpr int kDataVisits = 7;
constexpr int kDiagramVisits = 7;

// A word of pseudo-random letters, so that the generated storages pack about as well as
// real ones do (a package whose parts expand too far is refused as a zip bomb).
std::string Word(unsigned& seed) {
  std::string word;
  for (int i = 0; i < 8; ++i) {
    seed = seed * 1103515245u + 12345u;
    word += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return word;
}

// Pieces made by `piece` (given a running number) until the text has `bytes`.
template <typename Piece>
std::string Repeat(std::size_t bytes, Piece piece) {
  std::string text;
  unsigned seed = 7;
  for (int i = 0; text.size() < bytes; ++i) text += piece(i, Word(seed));
  return text;
}

std::string Stylesheet(std::size_t bytes) {
  return "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='urn:clv'><style "
         "type='text/css'>p{}</style>" +
         Repeat(bytes,
                [](int i, const std::string& word) {
                  return "<span clv:control='text' clv:datasrc='/f/" + word + "' style='width:" + std::to_string(i) +
                         "px'>" + word + "</span><td style='padding-left:2px;'/>";
                }) +
         "</xsl:stylesheet>";
}

std::string Data(std::size_t bytes) {
  return "<Form>" +
         Repeat(bytes,
                [](int i, const std::string& word) {
                  return "<Field name='" + word + "' datasrc='/f/" + word + "'>" + std::to_string(i) + "</Field>";
                }) +
         "</Form>";
}

std::string Diagram(std::size_t bytes) {
  return "<g>" +
         Repeat(bytes,
                [](int i, const std::string& word) {
                  return "<Shape ID='" + std::to_string(i) + "' Type='7'><DataGraphics><DataGraphic Tag='" + word +
                         "' Key='k'/></DataGraphics></Shape>";
                }) +
         "</g>";
}

std::string StorageXml(const char* name, const std::string& text) {
  return std::string("<Storage><Name>") + name + "</Name><Data><![CDATA[" + text + "]]></Data></Storage>";
}

struct Project {
  std::string path;
  std::size_t size;          // the package as stored
  std::size_t contentsSize;  // its contents unpacked
};

Project MakeProject(int forms, int maps, std::size_t storageBytes) {
  std::string body = "<Project><Document><PropertyMap><PropertyMap><Propertys count='0'/></PropertyMap></PropertyMap>"
                     "<Documents>";
  for (int i = 0; i < forms; ++i)
    body += "<Form><Document><Storages count='2'>" + StorageXml("contents-xslt", Stylesheet(storageBytes)) +
            StorageXml("data-xml", Data(storageBytes)) + "</Storages></Document></Form>";
  for (int i = 0; i < maps; ++i)
    body += "<Flowchart><Document><Storages count='1'>" + StorageXml("diagram-xml", Diagram(storageBytes)) +
            "</Storages></Document></Flowchart>";
  body += "</Documents></Document></Project>";
  const std::string xml = "<?xml version='1.0' encoding='UTF-8'?><Package version='2' format='2'>" + body + "</Package>";
  const std::string path = std::filesystem::temp_directory_path() / ("bench-upgrade-" + std::to_string(forms) + ".lvp");
  groundwork::CZip zip;
  zip.Open(groundwork::FromUtf8(path).c_str(), false);
  zip.AddPart(u"Contents.xml", xml.data(), static_cast<unsigned>(xml.size()));
  zip.Close();
  return {path, std::filesystem::file_size(path), xml.size()};
}

void RoundTrip(const std::string& text, int times) {
  for (int i = 0; i < times; ++i) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    benchmark::DoNotOptimize(size);
    xmlFree(out);
    xmlFreeDoc(doc);
  }
}

// Arguments: forms, process maps, bytes per storage document.
void BM_UpgradeFromFirstFormat(benchmark::State& state) {
  const Project project = MakeProject(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                      static_cast<std::size_t>(state.range(2)));
  const std::u16string source = groundwork::FromUtf8(project.path);
  const std::u16string target = groundwork::FromUtf8(project.path + ".new");
  long long peak = 0;
  for (auto _ : state) {
    const long long before = g_inUse.load();
    g_peak = before;
    benchmark::DoNotOptimize(Upgrade::UpgradeFile(source.c_str(), target.c_str()));
    peak = std::max(peak, g_peak.load() - before);
  }
  state.counters["peak_per_contents"] = static_cast<double>(peak) / static_cast<double>(project.contentsSize);
  state.counters["peak_per_file"] = static_cast<double>(peak) / static_cast<double>(project.size);
  state.counters["contents_bytes"] = static_cast<double>(project.contentsSize);
}
BENCHMARK(BM_UpgradeFromFirstFormat)->Args({100, 25, 100000})->Args({200, 50, 100000})->Unit(benchmark::kMillisecond);

void BM_BareLibxml2Visits(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(2));
  const std::string stylesheet = Stylesheet(bytes), data = Data(bytes), diagram = Diagram(bytes);
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      RoundTrip(stylesheet, kStylesheetVisits);
      RoundTrip(data, kDataVisits);
    }
    for (int i = 0; i < state.range(1); ++i) RoundTrip(diagram, kDiagramVisits);
  }
}
BENCHMARK(BM_BareLibxml2Visits)->Args({100, 25, 100000})->Args({200, 50, 100000})->Unit(benchmark::kMillisecond);

}  // namespace
