// The new-view dialog filling its list from N templates, against the outside baseline of
// reading the same summaries with CDocumentProperties::Open alone (the cache cleared each
// time in both, so that every file is read). The dialog's own work (records, categories,
// list items, images) should stay within 1.3x of the reading.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "core/document/DocumentProperties.h"
#include "lv/dialogs/NewViewDialog.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"

namespace {

// N template files with summaries in a scratch folder, made once per size.
const std::vector<std::u16string>& Templates(int count) {
  static std::vector<std::vector<std::u16string>> made(2);
  std::vector<std::u16string>& paths = made[count > 250];
  if (!paths.empty()) return paths;
  static bench::CScratchFolder scratch;
  const std::string folder = scratch.path + std::to_string(count);
  std::filesystem::create_directory(folder);
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/Tool " + std::to_string(i) + ".lvt";
    platform::WriteFileAtomically(
        path,
        "<?xml version=\"1.0\"?>\n<Project><Document id=\"1\"><TemplateKey>process</TemplateKey>"
        "<Summary id=\"2\"><CreatedBy>Ann</CreatedBy><Created>2023-03-14 15:30:00</Created><Category>Lean;" +
            std::to_string(i % 7) + "</Category><Description>Template " + std::to_string(i) +
            "</Description></Summary></Document></Project>");
    paths.push_back(platform::FromUtf8(path));
  }
  return paths;
}

void BM_ReadSummaries(benchmark::State& state) {
  std::vector<std::u16string> paths = Templates(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CDocumentProperties::m_mapDocProps.clear();
    for (const std::u16string& path : paths) {
      CDocumentProperties summary;
      benchmark::DoNotOptimize(summary.Open(path.c_str()));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSummaries)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_NewViewDialogFill(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  // The dialog lists templates only where a template service is there.
  static const bool registered =
      GetServiceBroker()->RegisterService(servicehub::kTemplateServiceGuid, new CServiceObject<CTemplateService>());
  benchmark::DoNotOptimize(registered);
  std::vector<std::u16string> paths = Templates(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CDocumentProperties::m_mapDocProps.clear();
    presenters::CTraditionalNewTemplateDialogState dialogState(u"Tool", u"", &paths, false);
    TNewViewDialog dialog(vcl::Application, &dialogState);
    dialog.Setup();
    dialog.Show();  // the list fills as the dialog shows
    benchmark::DoNotOptimize(dialog.lvTemplates->Items().Count());
    dialog.Hide();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewViewDialogFill)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
