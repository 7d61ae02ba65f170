// Copy and paste of 1,000 process-map shapes with their activities and 2,000 variables: the
// activity text written and read back with the diagram paste, against the outside baseline
// of core's contents-XML storage writing and reading the same objects plus the diagram
// XML's save and load of the same shapes. The ratio of the two is the figure (aim: at most
// 1.5x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/ProcessMapView.h"
#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/ProcessVariables.h"
#include "groundwork/EncodingUtil.h"
#include "platform/vcl/Clipbrd.h"

namespace {

constexpr int kShapes = 1000;

struct TClipboardFixture : bench::TProcessMapView {
  explicit TClipboardFixture(int count) {
    bench::UseMemoryClipboard();
    const TUndoSuspension quiet(view->UndoRedo());
    CDataStore* store = map.GetDataStore();
    for (int i = 0; i < count; ++i) {
      auto* activity = static_cast<CFlowActivity*>(AddGridShape(i)->Data);
      activity->SetProperty(u"cycletime", u"12.5");
      activities.push_back(activity);
      for (const char16_t* type : {u"xvariable", u"yvariable"}) {
        CCatalogItem* catalog = store->GetCatalogItemByType(type);
        CDataItem* variable = catalog->CreateNewItem();
        variable->SetProperty(u"activity", groundwork::GUIDToString(activity->GetGUID(), false).c_str(),
                              CDataItem::paoListValue);
        variable->SetProperty(u"units", u"mm");
        catalog->AddItemToCollection(variable);
        variables.push_back(variable);
      }
    }
  }

  // Takes the pasted shapes, activities and variables out again.
  void RemovePasted(int items) {
    const TUndoSuspension quiet(view->UndoRedo());
    for (const char16_t* type : {u"xvariable", u"yvariable"})
      for (CDataItem* variable : map.GetDataStore()->GetDataItemsOfType(type))
        if (std::find(variables.begin(), variables.end(), variable) == variables.end()) delete variable;
    TFlowItems& all = view->fcFlow->Items();
    while (all.GetCount() > items) all.Remove(all.GetItem(all.GetCount() - 1), /*free=*/true);
  }

  std::vector<CFlowActivity*> activities;
  std::vector<CDataItem*> variables;
};

TClipboardFixture& Fixture() { return bench::FixtureOfSize<TClipboardFixture>(kShapes); }

void BM_ActivityCopyPaste(benchmark::State& state) {
  TClipboardFixture& f = Fixture();
  const int items = f.view->fcFlow->Items().GetCount();
  // The diagram formats (with their pictures) are the chart's copy, not measured here.
  vcl::Clipboard().Open();
  f.view->fcFlow->CopyToClipboard(TFlowChart::TCopyScope::kWholeDiagram);
  vcl::Clipboard().Close();
  const std::vector<std::uint8_t> diagram = *vcl::Clipboard().GetBuffer(f.view->fcFlow->ClipboardFormat());
  for (auto _ : state) {
    const std::string text = f.view->WriteActivityClipboardText(TFlowView::ECopiedItems::kAllItems);
    vcl::Clipboard().Open();
    vcl::Clipboard().SetBuffer(f.view->fcFlow->ClipboardFormat(), diagram);
    vcl::Clipboard().SetBuffer(f.view->ActivityFormat(), std::vector<std::uint8_t>(text.begin(), text.end()));
    vcl::Clipboard().Close();
    f.view->PasteActivityData();
    state.PauseTiming();
    f.RemovePasted(items);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ActivityCopyPaste)->Unit(benchmark::kMillisecond);

// Reads the storage's objects back, each made by its class and freed.
void ReadAll(CXmlStorage2& storage) {
  while (storage.NextToken() == 2) {
    bool reference = false;
    std::unique_ptr<CPersistBase> made(CRuntimeManager::Instance().Create(&storage, reference));
    if (auto* activity = dynamic_cast<CFlowActivity*>(made.get()))
      activity->Load(&storage);
    else if (auto* input = dynamic_cast<CProcessInput*>(made.get()))
      input->Load(&storage);
    else if (auto* output = dynamic_cast<CProcessOutput*>(made.get()))
      output->Load(&storage);
    else
      break;
  }
}

// The baseline: the same objects through the contents XML, and the same shapes through the
// diagram XML.
void BM_StorageAndDiagramXml(benchmark::State& state) {
  TClipboardFixture& f = Fixture();
  TFlowChart loaded(nullptr);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  for (auto _ : state) {
    CXmlStorage2 written;
    written.NewDoc();
    manager.IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
    for (size_t i = 0; i < f.activities.size(); ++i) {
      f.activities[i]->Save(&written);
      f.variables[2 * i]->Save(&written);
      f.variables[2 * i + 1]->Save(&written);
    }
    const std::string text = written.SaveToText();
    CXmlStorage2 read;
    read.LoadFromText(text.c_str());
    ReadAll(read);
    manager.ClearRunningObjects();
    manager.IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
    std::string diagram;
    f.view->fcFlow->Items().SaveToXml(diagram, false);
    benchmark::DoNotOptimize(loaded.Items().LoadFromXml(diagram, false));
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_StorageAndDiagramXml)->Unit(benchmark::kMillisecond);

}  // namespace
