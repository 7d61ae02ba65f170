// File > Import Visio... in the program's window, from the drawing chosen to the last page
// attached: drawings of 250, 500 and 1,000 pages of 10 process shapes each (1,000 pages is
// within the import's bound of pages), each page converted into a project file of its
// own, attached to the open project as a process map (the first in its view, the others in
// the project tree) and its file deleted. The blank project opens untimed before each run.
// "per_baseline" is the time as a multiple of what libxml2 alone takes for comparable
// work: parsing the drawing and, for each page, parsing the page's project file that the
// import wrote and writing it out again. Read the growth per doubling of the pages (near 2:
// the attaching no longer runs every formula over every activity of the project for each
// activity added) and the ratio to the baseline.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ProgramBench.h"
#include "groundwork/FileUtil.h"
#include "groundwork/VisioImport.h"
#include "lv/mainwindow/MainFrm.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/VisioDrawings.h"

namespace {

// `pages` pages of `shapes` process shapes in a column, as a user's drawing of many sheets.
std::string WriteDrawing(std::size_t pages, std::size_t shapes) {
  const std::string path = bench::ProgramScratch().path + "drawing-" + std::to_string(pages) + ".vdx";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs(lvtest::VisioDrawingOfPages(pages, shapes).c_str(), file);
  std::fclose(file);
  return path;
}

// libxml2's share of the same work: the drawing parsed, each page's project parsed and
// written to a file of its own. The page projects are those the import itself writes.
double Libxml2Seconds(const std::string& drawing, const std::vector<std::string>& pageProjects) {
  const auto start = std::chrono::steady_clock::now();
  xmlDoc* doc = xmlReadFile(drawing.c_str(), nullptr, XML_PARSE_NONET);
  xmlFreeDoc(doc);
  const std::string out = bench::ProgramScratch().path + "baseline.lvp";
  for (const std::string& page : pageProjects) {
    xmlDoc* project = xmlReadFile(page.c_str(), nullptr, XML_PARSE_NONET);
    xmlSaveFormatFileEnc(out.c_str(), project, "UTF-8", 1);
    xmlFreeDoc(project);
  }
  std::remove(out.c_str());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProgramImportsVisioPages(benchmark::State& state) {
  bench::EnsureProgramEnvironment();
  const auto pages = static_cast<std::size_t>(state.range(0)), shapes = static_cast<std::size_t>(state.range(1));
  const std::string drawing = WriteDrawing(pages, shapes);
  // The page projects for the baseline, converted once as the import converts them.
  std::vector<std::string> pageProjects;
  const groundwork::VisioImportResult converted =
      groundwork::ImportVisioDrawing(platform::FromUtf8(drawing), groundwork::VisioTemplatePath());
  for (const std::u16string& file : converted.files) pageProjects.push_back(platform::ToUtf8(file));
  double imported = 0, baseline = 0;
  std::size_t attached = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMainForm* main = bench::StartProgram();
    const int before = main->MDIChildCount();
    vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
      static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(drawing);
      return true;
    });
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    main->OnFileImportExecute(nullptr);
    imported += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    if (main->MDIChildCount() != before + 1) state.SkipWithError("the first page did not open in its view");
    attached = converted.files.size();
    vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the close asks whether to save: no
    bench::EndProgram(main);
    while (vcltest::PendingScripts() > 0) vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
    state.ResumeTiming();
  }
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) baseline += Libxml2Seconds(drawing, pageProjects);
  for (const std::string& page : pageProjects) std::remove(page.c_str());
  state.counters["pages"] = static_cast<double>(attached);
  state.counters["import_s"] = imported / static_cast<double>(state.iterations());
  state.counters["per_baseline"] = baseline > 0 ? imported / baseline : 0;
}
BENCHMARK(BM_ProgramImportsVisioPages)
    ->Args({250, 10})
    ->Args({500, 10})
    ->Args({1000, 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
