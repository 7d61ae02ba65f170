// Converting generated Visio drawings of 1,000 and 2,000 shapes (half of them connectors
// glued to the shapes before them, 50 masters, style sheets and a colour table) into a
// process map in memory, against libxml2's parse of the same drawing. At those sizes and at
// the conversion's cap of shapes it also reports the most heap held at once while the
// drawing is read and converted and its project written out as the import writes it into
// its file (here the project's bytes are only counted), above what was held before (the
// drawing's text itself is the caller's), counted by bench/HeapCounter.h, as a multiple of
// the drawing's bytes ("peak_per_file"), beside the same for libxml2's parse alone
// ("parse_peak_per_file"), and the project's size as a multiple of the drawing's
// ("project_per_file").
// Beside it, File > Import of drawings of 100 to 10,000 empty pages (BM_ImportVisioPages).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchScratch.h"
#include "bench/HeapCounter.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VisioImport.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XmlUtil.h"

namespace {

constexpr char kTemplate[] =
    "<Flowchart><Document><Name>Map</Name><Storages><Storage><Name>diagram-xml</Name><Data/></Storage></Storages>"
    "</Document><AutoInc>1</AutoInc><FlowActivitys/></Flowchart>";

std::string Drawing(int shapes) {
  static const char* const kMasters[] = {"Process", "Decision", "Document", "Data", "Terminator", "Dynamic connector"};
  std::string text =
      "<?xml version='1.0'?><VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'>"
      "<Colors>";
  for (int i = 0; i < 24; ++i)
    text += "<ColorEntry IX='" + std::to_string(i) + "' RGB='#" + std::to_string(100000 + i * 7) + "'/>";
  text += "</Colors><StyleSheets>";
  for (int i = 0; i < 10; ++i)
    text += "<StyleSheet ID='" + std::to_string(i) + "' LineStyle='" + std::to_string(i / 2) +
            "'><Line><LineWeight>0.01</LineWeight><LineColor>" + std::to_string(i) +
            "</LineColor></Line><Fill><FillForegnd>#FF8000</FillForegnd><FillPattern>1</FillPattern></Fill>"
            "<Para><Bullet>0</Bullet></Para></StyleSheet>";
  text += "</StyleSheets><Masters>";
  for (int i = 0; i < 50; ++i)
    text += "<Master ID='" + std::to_string(i) + "' NameU='" +
            (i < 6 ? std::string(kMasters[i]) : "Master " + std::to_string(i)) + "'><Shapes><Shape ID='1' FillStyle='" +
            std::to_string(i % 10) + "'/></Shapes></Master>";
  text +=
      "</Masters><Pages><Page ID='0'><PageSheet><PageProps><PageHeight>40</PageHeight></PageProps></PageSheet>"
      "<Shapes>";
  std::string connects;
  for (int i = 1; i <= shapes; ++i) {
    const std::string id = std::to_string(i);
    const double x = (i % 40) + 0.5, y = 39.0 - (i / 40) * 0.7;
    if (i % 2 == 1) {
      text += "<Shape ID='" + id + "' Type='Shape' Master='" + std::to_string(i % 5) + "' LineStyle='" +
              std::to_string(i % 10) + "'><XForm><PinX>" + std::to_string(x) + "</PinX><PinY>" + std::to_string(y) +
              "</PinY><Width>0.75</Width><Height>0.5</Height></XForm><Text>Step " + id + "</Text></Shape>";
    } else {
      const std::string from = std::to_string(i - 1), to = std::to_string(i + 1);
      text += "<Shape ID='" + id + "' Type='Shape' Master='5'><XForm1D><BeginX F='PAR(PNT(Sheet." + from +
              "!Connections.X1))'>" + std::to_string(x - 1) + "</BeginX><BeginY>" + std::to_string(y) +
              "</BeginY><EndX F='PAR(PNT(Sheet." + to + "!Connections.X1))'>" + std::to_string(x) + "</EndX><EndY>" +
              std::to_string(y - 0.3) +
              "</EndY></XForm1D><TextXForm><TxtPinX>0.5</TxtPinX>"
              "<TxtWidth>1</TxtWidth><TxtHeight>0.25</TxtHeight></TextXForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>"
              "<LineTo><X>0.5</X><Y>0</Y></LineTo><LineTo><X>0.5</X><Y>-0.3</Y></LineTo><LineTo><X>1</X><Y>-0.3</Y>"
              "</LineTo></Geom></Shape>";
      connects += "<Connect FromSheet='" + id + "' FromCell='BeginX' ToSheet='" + from + "'/><Connect FromSheet='" +
                  id + "' FromCell='EndX' ToSheet='" + to + "'/>";
    }
  }
  return text + "</Shapes><Connects>" + connects + "</Connects></Page></Pages></VisioDocument>";
}

// Converts the drawing's text, as the import does with a file's, each page's project
// written out as it is made, its bytes counted into `projectBytes`; the pages converted.
std::size_t ParseAndConvert(const std::string& text, std::size_t& projectBytes) {
  std::size_t pages = 0;
  projectBytes = 0;
  groundwork::VisioProjectOutput output;
  output.Write = [&projectBytes](std::string_view piece) {
    benchmark::DoNotOptimize(piece.data());
    projectBytes += piece.size();
  };
  output.End = [&pages] { ++pages; };
  groundwork::ConvertVisioText(
      text, [] { return ParseXML(kTemplate, -1); }, output);
  return pages;
}

void BM_ConvertVisioDrawing(benchmark::State& state) {
  const std::string text = Drawing(static_cast<int>(state.range(0)));
  std::size_t projectBytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ParseAndConvert(text, projectBytes));
  state.counters["drawing_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ConvertVisioDrawing)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ConvertVisioPeakMemory(benchmark::State& state) {
  const std::string text = Drawing(static_cast<int>(state.range(0)));
  long long peak = 0, parsePeak = 0;
  std::size_t pages = 0, projectBytes = 0;
  for (auto _ : state) {
    peak = std::max(peak, benchheap::PeakOf([&] { pages = ParseAndConvert(text, projectBytes); }));
    parsePeak = std::max(parsePeak, benchheap::PeakOf([&] {
                           xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
                           benchmark::DoNotOptimize(doc);
                           xmlFreeDoc(doc);
                         }));
  }
  if (pages != 1) state.SkipWithError("the drawing was not converted");
  const double size = static_cast<double>(text.size());
  state.counters["drawing_bytes"] = size;
  state.counters["peak_per_file"] = static_cast<double>(peak) / size;
  state.counters["parse_peak_per_file"] = static_cast<double>(parsePeak) / size;
  state.counters["project_per_file"] = static_cast<double>(projectBytes) / size;
}
BENCHMARK(BM_ConvertVisioPeakMemory)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(static_cast<int>(groundwork::kMaxVisioShapes))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Libxml2ParseOfTheDrawing(benchmark::State& state) {
  const std::string text = Drawing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
}
BENCHMARK(BM_Libxml2ParseOfTheDrawing)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// File > Import of a drawing of 100 to 10,000 empty pages (a page element of some 50 bytes
// each, 530 KB at 10,000) from its file, each page written into a project file of its own
// and the files deleted again, as the import does. Past groundwork::kMaxVisioPages the
// drawing is refused before a page is written ("refused" 1). "per_baseline" is the time as a
// multiple of what libxml2 alone takes for comparable work: reading the drawing and, for
// each page it imports, reading the template and saving it to a file of its own.
void BM_ImportVisioPages(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  bench::PrivateHome();
  static const bench::CScratchFolder scratch;
  const std::string drawing = scratch.path + "pages-" + std::to_string(count) + ".vdx";
  const std::string templ = scratch.path + "template.lvt";
  {
    std::string text =
        "<?xml version='1.0'?><VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'><Pages>";
    for (std::size_t i = 1; i <= count; ++i) text += "<Page ID='" + std::to_string(i) + "'/>";
    std::FILE* file = std::fopen(drawing.c_str(), "wb");
    std::fputs((text + "</Pages></VisioDocument>").c_str(), file);
    std::fclose(file);
    file = std::fopen(templ.c_str(), "wb");
    std::fputs(kTemplate, file);
    std::fclose(file);
  }
  const std::u16string drawingPath = groundwork::FromUtf8(drawing), templatePath = groundwork::FromUtf8(templ);
  groundwork::VisioImportResult result;
  double imported = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    result = groundwork::ImportVisioDrawing(drawingPath, templatePath);
    for (const std::u16string& file : result.files) groundwork::DeleteFile(file);
    imported += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The baseline, timed apart.
  double baseline = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    xmlDoc* doc = xmlReadFile(drawing.c_str(), nullptr, XML_PARSE_NONET);
    xmlFreeDoc(doc);
    for (std::size_t page = 0; page < result.files.size(); ++page) {
      xmlDoc* project = xmlReadFile(templ.c_str(), nullptr, XML_PARSE_NONET);
      const std::string out = scratch.path + "baseline.lvp";
      xmlSaveFormatFileEnc(out.c_str(), project, "UTF-8", 1);
      xmlFreeDoc(project);
      std::remove(out.c_str());
    }
    baseline += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["pages_imported"] = static_cast<double>(result.files.size());
  state.counters["refused"] = result.outcome == groundwork::EVisioImport::kTooManyPages ? 1 : 0;
  state.counters["per_baseline"] = baseline > 0 ? imported / baseline : 0;
}
BENCHMARK(BM_ImportVisioPages)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// A page's item texts read back in the order kept and backwards (as departments sorted
// by their place can ask for them): backwards should cost a small multiple of in order,
// whatever the number of items, since each read starts at the restart point before it.
void ItemTextsReadBack(benchmark::State& state, bool backwards) {
  const auto items = static_cast<std::size_t>(state.range(0));
  std::string head(60, 'h'), tail = "</Shape>";
  for (auto _ : state) {
    groundwork::VisioItemTexts texts;
    for (std::size_t i = 0; i < items; ++i) {
      head.replace(0, 8, std::to_string(10000000 + i));
      texts.Add(head, tail, static_cast<int32_t>(i), false);
    }
    std::size_t bytes = 0;
    const groundwork::VisioTextSink out = [&bytes](std::string_view piece) { bytes += piece.size(); };
    for (std::size_t n = 0; n < items; ++n) texts.Write(backwards ? items - n : n + 1, out, {});
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
}
void BM_VisioItemTextsInOrder(benchmark::State& state) { ItemTextsReadBack(state, false); }
void BM_VisioItemTextsBackwards(benchmark::State& state) { ItemTextsReadBack(state, true); }
BENCHMARK(BM_VisioItemTextsInOrder)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisioItemTextsBackwards)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
