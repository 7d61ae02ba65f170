// Upgrading a generated project of the first format through the whole chain, against bare
// libxml2 parsing and serialising each storage document once per step that visits it
// (the work that the storage steps cannot avoid). Forms hold a stylesheet and a data
// document, process maps a diagram. Reported: time per upgrade, and the peak resident
// memory as a multiple of the file size ("peak_per_file": the generated storages repeat
// themselves and pack tightly) and of the unpacked contents ("peak_per_contents").

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "upgrade/Upgrade.h"

namespace {

// The steps that visit form stylesheets, form data and process-map diagrams.
constexpr int kStylesheetVisits = 21;
constexpr int kDataVisits = 9;
constexpr int kDiagramVisits = 6;

std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

std::string Stylesheet(std::size_t bytes) {
  return "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='urn:clv'><style "
         "type='text/css'>p{}</style>" +
         Repeat("<span clv:control='text' clv:datasrc='/f/a' style='width:10px'>t</span><td style='padding-left:2px;'/>",
                bytes) +
         "</xsl:stylesheet>";
}

std::string Data(std::size_t bytes) { return "<Form>" + Repeat("<Field name='f' datasrc='/f/a'>1</Field>", bytes) + "</Form>"; }

std::string Diagram(std::size_t bytes) {
  return "<g>" + Repeat("<Shape ID='1' Type='7'><DataGraphics><DataGraphic Tag='cost' Key='k'/></DataGraphics></Shape>", bytes) +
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
  for (auto _ : state) benchmark::DoNotOptimize(Upgrade::UpgradeFile(source.c_str(), target.c_str()));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_per_file"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(project.size);
  state.counters["peak_per_contents"] =
      static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(project.contentsSize);
  state.counters["file_bytes"] = static_cast<double>(project.size);
}
BENCHMARK(BM_UpgradeFromFirstFormat)->Args({25, 12, 20000})->Args({50, 25, 20000})->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_BareLibxml2Visits)->Args({25, 12, 20000})->Args({50, 25, 20000})->Unit(benchmark::kMillisecond);

}  // namespace
