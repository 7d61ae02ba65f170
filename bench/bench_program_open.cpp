// The program opening a project from its command line to its first idle pass: the main
// window made as the program makes it, its start-up timer run on the test clock, the
// project of 100 and 200 phases (20 process maps each) loaded, shown in the project tree
// and the pane host, then one idle pass. The baseline does the reading alone with outside
// libraries: minizip opens the same package and libxml2 parses every entry. The program's
// run ends with the window painted once, as the user first sees it. Read the
// growth per doubling of the phases (at most 2.2) and the ratio to the baseline. A tool's
// view opened in front of Project Today is measured against the same open without it.
//
// A process map of 1,000 and 2,000 shapes joined in a row opened from the tree, to the next
// idle pass and its paint, with square connectors against the same map with straight ones
// (argument 1: square). Run under scripts/on_display.sh it is timed on a real display.
//
// A modal box in front of Project Today at rest, against the same window at rest without it
// (the CPU of the whole process per second of real time).
//
// A start with Project Today on a project of 100 to 10,000 open tasks (each the user's, due
// in the weeks around today, so that every one is listed), to the first idle pass and the
// paint after it, as above. The baseline is the same start with 100 open tasks: the first
// screen and more. It does not read the other tasks' records from the package, which the
// start must; the aim is a start within 1.5 times the baseline at 10,000 tasks, that is one
// that grows with what the first screen shows, not with the tasks. What reading the
// records costs at the least shows in BM_UnzipAndParseTasksPackage (the same package
// unzipped and parsed by outside libraries, without making the task objects); what the
// records cost when they are scanned for Project Today's fields without a tree shows in
// BM_UnzipAndScanTaskRecords. "task_reads" counts the starts that read the task records
// set aside at the open (0 when the start lists them from their summaries).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <minizip/unzip.h>

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/DiagramBench.h"
#include "bench/PhasedProject.h"
#include "bench/ProgramBench.h"
#include "bench/TasksProject.h"
#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/tasks/TaskRecordScan.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/projecttree/ProjectMgr.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/LoopWakeUp.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace {

using bench::EndProgram;
using bench::EnsureProgramEnvironment;
using bench::StartProgram;

bench::CScratchFolder& Scratch() { return bench::ProgramScratch(); }

// `showToday`: the project shows Project Today in its tree, so that it opens with it.
std::string WriteProject(int phases, bool showToday = false) {
  static std::map<std::pair<int, bool>, std::string> written;
  if (auto found = written.find({phases, showToday}); found != written.end()) return found->second;
  bench::StampLatestFormat();
  CProjectDocument project;
  bench::AddPhases(project, phases, bench::kToolsPerPhase, [](CProjectDocument& owner, int n) {
    auto* map = new CFlowDocument(&owner);
    map->SetName(bench::NumberedName(u"Map ", n).c_str());
    return map;
  });
  if (showToday) project.GetPropertyMap()->SetValue(u"\\View\\ProjectToday", u"1");
  const std::string path = Scratch().path + "phases-" + std::to_string(phases) + (showToday ? "-today" : "") + ".lvp";
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  storage.SaveToArchive(path.c_str());
  return written[{phases, showToday}] = path;
}

// A project of one phase whose one tool is a process map of `shapes` shapes joined in a row
// by connectors of the type.
std::string WriteMapProject(int shapes, TLinkType type) {
  static std::map<std::pair<int, int>, std::string> written;
  if (auto found = written.find({shapes, type}); found != written.end()) return found->second;
  bench::StampLatestFormat();
  TFlowChart chart(nullptr);
  bench::FillDiagram(chart, shapes, bench::TDiagramLinks::kJoined, 0, type);
  std::string xml;
  chart.Items().SaveToXml(xml, /*reset=*/false);
  CProjectDocument project;
  bench::AddPhases(project, 1, 1, [&xml](CProjectDocument& owner, int) {
    auto* map = new CFlowDocument(&owner);
    map->SetName(u"Map");
    map->GetData()->SetUTF8(xml.c_str());
    return map;
  });
  const std::string path =
      Scratch().path + "map-" + std::to_string(shapes) + (type == ltOrthogonal ? "-square" : "-straight") + ".lvp";
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  storage.SaveToArchive(path.c_str());
  return written[{shapes, type}] = path;
}

std::string WriteProjectWithTasks(int tasks) { return bench::WriteProjectWithTasks(Scratch().path, tasks); }

// Argument 1: the project shows Project Today, whose start page lists every tool.
void BM_ProgramOpensProjectToFirstIdle(benchmark::State& state) {
  EnsureProgramEnvironment();
  const std::string path = WriteProject(static_cast<int>(state.range(0)), state.range(1) != 0);
  SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(path)}));
  for (auto _ : state) {
    TMainForm* main = StartProgram();
    if (!main->IsStarted()) state.SkipWithError("the window did not start");
    state.PauseTiming();
    EndProgram(main);
    state.ResumeTiming();
  }
  SetProgramCommandLine(u"");
}
BENCHMARK(BM_ProgramOpensProjectToFirstIdle)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);

// The project of that many open tasks, to the first idle pass; 100 is the baseline.
void BM_ProgramStartsWithOpenTasks(benchmark::State& state) {
  EnsureProgramEnvironment();
  const std::string path = WriteProjectWithTasks(static_cast<int>(state.range(0)));
  SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(path)}));
  const std::size_t readsBefore = CTaskDocument::SetAsideLoads();
  for (auto _ : state) {
    TMainForm* main = StartProgram();
    if (!main->IsStarted() || main->MDIChildCount() != 1) state.SkipWithError("Project Today did not open");
    state.PauseTiming();
    EndProgram(main);
    state.ResumeTiming();
  }
  // Reads of the task records set aside at the open, per start (0: the start read none).
  state.counters["task_reads"] = benchmark::Counter(static_cast<double>(CTaskDocument::SetAsideLoads() - readsBefore),
                                                    benchmark::Counter::kAvgIterations);
  SetProgramCommandLine(u"");
}
BENCHMARK(BM_ProgramStartsWithOpenTasks)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Whether a row waits for the paint that follows the idle pass.
enum class EPaint { kLeft, kTaken };

// Opens the first tool's view from the tree, to the next idle pass (and its paint when
// taken), and closes it again outside the timing; `views` is how many views show with it.
void OpenFirstToolInTurn(benchmark::State& state, TMainForm* main, int views, EPaint paint) {
  TProjectManager* tree = main->GetProjectManager();
  for (auto _ : state) {
    tree->OpenNode(tree->RoadmapNode()->Item(0)->Item(0));
    main->Perform(kIdlePassMessage, 0, 0);
    if (paint == EPaint::kTaken) benchmark::DoNotOptimize(vcl::peer::WidgetOf(*main)->grab());
    state.PauseTiming();
    if (main->MDIChildCount() != views) state.SkipWithError("the tool's view did not open");
    main->ActiveMDIChild()->Close();
    vcl::Application->ProcessMessages();
    main->Perform(kIdlePassMessage, 0, 0);
    state.ResumeTiming();
  }
}

// Opening the first tool's view from the tree, to the next idle pass, with the project of
// 100 and 200 phases open in the program. Argument 1: Project Today is open and maximised,
// its Tools table listing every tool, and the tool opens in front of it; argument 0, the
// baseline: the same project and open with no other view. The ratio of the two is what the
// page behind costs, which a page that does not show never lays out (near 1).
void BM_ToolViewOpensInFrontOfProjectToday(benchmark::State& state) {
  EnsureProgramEnvironment();
  const bool today = state.range(1) != 0;
  const std::string path = WriteProject(static_cast<int>(state.range(0)), today);
  SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(path)}));
  TMainForm* main = StartProgram();
  if (today) {
    if (main->MDIChildCount() != 1) state.SkipWithError("Project Today did not open");
    main->ActiveMDIChild()->SetWindowState(vcl::wsMaximized);
    main->Perform(kIdlePassMessage, 0, 0);
  }
  OpenFirstToolInTurn(state, main, today ? 2 : 1, EPaint::kLeft);
  EndProgram(main);
  SetProgramCommandLine(u"");
}
BENCHMARK(BM_ToolViewOpensInFrontOfProjectToday)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ProcessMapOpensInTheProgram(benchmark::State& state) {
  EnsureProgramEnvironment();
  const std::string path =
      WriteMapProject(static_cast<int>(state.range(0)), state.range(1) != 0 ? ltOrthogonal : ltLine);
  SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(path)}));
  TMainForm* main = StartProgram();
  OpenFirstToolInTurn(state, main, 1, EPaint::kTaken);
  EndProgram(main);
  SetProgramCommandLine(u"");
}
BENCHMARK(BM_ProcessMapOpensInTheProgram)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

// The program's own modal loop for `ms` of real time (a wake-up ends it); the CPU time the
// whole process took meanwhile, as a share of one core.
double CoreShareOfModalLoop(int ms) {
  bool over = false;
  QTimer::singleShot(ms, [&] {
    over = true;
    vcl::WakeUpMessageLoop();
  });
  timespec before{}, after{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  while (!over) vcl::Application->HandleMessage();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  const double cpu = static_cast<double>(after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) * 1e-9;
  return cpu * 1000.0 / ms;
}

// The Options box (its focused control a text box) opened in front of Project Today and
// left alone for a second of real time: "core_share" is the share of one core the process
// takes while the box waits (the aim: under 0.02). The baseline, argument 0, is the same
// window at rest with no box: the floor of the program's loop when nothing happens.
void BM_ModalBoxAtRest(benchmark::State& state) {
  EnsureProgramEnvironment();
  const std::string path = WriteProject(100, /*showToday=*/true);
  SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(path)}));
  TMainForm* main = StartProgram();
  vcl::Application->Restart();  // the end of an earlier run told the loop to end
  const bool box = state.range(0) != 0;
  double share = 0;
  for (auto _ : state) {
    if (!box) {
      share += CoreShareOfModalLoop(1000);
      continue;
    }
    vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
      CoreShareOfModalLoop(300);  // the box shows and settles
      share += CoreShareOfModalLoop(1000);
      form.SetModalResult(vcl::mrCancel);
    });
    main->actToolsOptions->Execute();
  }
  state.counters["core_share"] = share / static_cast<double>(state.iterations());
  EndProgram(main);
  SetProgramCommandLine(u"");
}
BENCHMARK(BM_ModalBoxAtRest)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every entry of the package unzipped and handed to `read`, which answers whether it read it.
template <class Read>
void UnzipEach(benchmark::State& state, const std::string& path, Read read) {
  std::vector<char> buffer;
  for (auto _ : state) {
    unzFile zip = unzOpen(path.c_str());
    int parsed = 0;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
      unz_file_info info{};
      unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
      buffer.resize(info.uncompressed_size);
      unzOpenCurrentFile(zip);
      const int bytes = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
      unzCloseCurrentFile(zip);
      if (bytes > 0 && read(std::string_view(buffer.data(), static_cast<std::size_t>(bytes)))) ++parsed;
    }
    unzClose(zip);
    benchmark::DoNotOptimize(parsed);
  }
}

// The baseline: every entry of the same package unzipped and parsed as XML.
void UnzipAndParse(benchmark::State& state, const std::string& path) {
  UnzipEach(state, path, [](std::string_view text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlFreeDoc(doc);
    return doc != nullptr;
  });
}
void BM_UnzipAndParseSamePackage(benchmark::State& state) {
  UnzipAndParse(state, WriteProject(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_UnzipAndParseSamePackage)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
// The floor of the start with open tasks: its package read with outside libraries.
void BM_UnzipAndParseTasksPackage(benchmark::State& state) {
  UnzipAndParse(state, WriteProjectWithTasks(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_UnzipAndParseTasksPackage)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
// What a start that leaves the task records unread until they are used pays for them: the
// same package unzipped and its records scanned, without a tree, for the fields Project
// Today lists. Read against BM_UnzipAndParseTasksPackage at the same size.
void BM_UnzipAndScanTaskRecords(benchmark::State& state) {
  const std::size_t tasks = static_cast<std::size_t>(state.range(0));
  UnzipEach(state, WriteProjectWithTasks(static_cast<int>(tasks)), [&state, tasks](std::string_view text) {
    const CTaskRecordScan scan = ScanTaskRecords(text);
    if (scan.verdict != ETaskScan::kIndexed || scan.tasks.size() != tasks)
      state.SkipWithError("the records were not read");
    return scan.verdict == ETaskScan::kIndexed;
  });
}
BENCHMARK(BM_UnzipAndScanTaskRecords)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
