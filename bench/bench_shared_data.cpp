// The shared data dialog's Setup over a project of 100 and 200 categories of 100 fields
// each: the tree of every category and field, each category's fields sorted by display
// name. Against a QTreeWidget filled with the same texts, each category's names sorted
// with std::sort. The growth per doubling of the categories should stay near 2.

#include <benchmark/benchmark.h>

#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "servicehub/ProjectService.h"
#include "servicehub/tests/ServiceDoubles.h"

namespace {

constexpr int kFields = 100;

std::u16string Number(int n) { return platform::FromUtf8(std::to_string(n)); }

// The project service with a blank project holding `categories` user categories, made
// once per size; the fields' display names run backwards so that sorting has work to do.
class CBenchProject {
 public:
  explicit CBenchProject(int categories) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    m_service = new CServiceObject<CProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, m_service);
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, &m_settings);
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &m_session);
    m_service->SetUIHandler(&m_ui);
    CDocument* document = nullptr;
    m_service->NewProject(u"Bench", u"Missing", &document);
    auto* project = dynamic_cast<CProjectDocument*>(document);
    for (int c = 0; c < categories; ++c) {
      auto* category = new CCustomCatalogItem();
      category->SetItemFlag(IF_TYPE, (u"_c" + Number(c)).c_str());
      category->SetItemFlag(IF_UINAME, (u"Category " + Number(c)).c_str());
      category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
      for (int f = 0; f < kFields; ++f) {
        const std::u16string key = u"_f" + Number(f), name = u"Field " + Number(kFields - f);
        category->CreateProperty(key.c_str(), name.c_str(), name.c_str(), DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"",
                                 u"", u"", u"", u"");
      }
      project->GetDataDoc()->GetCustomCatalogItems()->Add(category);
      m_names.push_back(u"Category " + Number(c));
    }
  }
  ~CBenchProject() {
    m_service->SetViewer(true);
    m_service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  }
  const std::vector<std::u16string>& Names() const { return m_names; }

 private:
  CProjectService* m_service = nullptr;
  lvtest::CMemoryRegistry m_settings;
  lvtest::CFixedSession m_session;
  lvtest::CScriptedUI m_ui;
  std::vector<std::u16string> m_names;
};

void BM_SharedDataSetup(benchmark::State& state) {
  const int categories = static_cast<int>(state.range(0));
  CBenchProject project(categories);
  CHtmlElementProperties map;
  for (auto _ : state) {
    state.PauseTiming();
    auto* dialog = new TSharedDataDialog(nullptr);
    dialog->SetModes(cmAll, fmAll, 0, 0);
    state.ResumeTiming();
    dialog->Setup(&map, u"datasrc", TSharedDataDialog::kHelpData);
    benchmark::DoNotOptimize(dialog->tvSharedData->Items().Count());
    state.PauseTiming();
    delete dialog;
    state.ResumeTiming();
  }
  state.SetComplexityN(categories);
  state.SetItemsProcessed(state.iterations() * categories * kFields);
}
BENCHMARK(BM_SharedDataSetup)->Arg(100)->Arg(200)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The baseline: the same texts sorted per category and filled into a QTreeWidget.
void BM_QTreeWidgetSortedFill(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  const int categories = static_cast<int>(state.range(0));
  for (auto _ : state) {
    QTreeWidget tree;
    for (int c = 0; c < categories; ++c) {
      auto* top = new QTreeWidgetItem(&tree, QStringList(QString("Category %1").arg(c)));
      std::vector<QString> names;
      for (int f = 0; f < kFields; ++f) names.push_back(QString("Field %1").arg(kFields - f));
      std::sort(names.begin(), names.end(),
                [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
      for (const QString& name : names) new QTreeWidgetItem(top, QStringList(name));
      new QTreeWidgetItem(top, QStringList("Add..."));
    }
    benchmark::DoNotOptimize(tree.topLevelItemCount());
  }
  state.SetComplexityN(categories);
  state.SetItemsProcessed(state.iterations() * categories * kFields);
}
BENCHMARK(BM_QTreeWidgetSortedFill)->Arg(100)->Arg(200)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
