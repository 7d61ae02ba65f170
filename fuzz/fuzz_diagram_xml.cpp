// Diagram XML as a chart loads it from storage, the clipboard or an import: a damaged or
// hostile document is refused or read, never a crash, and what is read is sound. The
// first byte chooses a load or a paste; the rest is the document.
//
// Checked: the writer's output reads back to the same text; a load never leaves an id at
// or above the counter's cap, nor a counter below an id read; lanes and their members are
// items of the chart, and phases never outlast the departments.
#include <QApplication>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/testkit/BoxItem.h"

namespace {

// The least item, written back under the element name the reader knows.
class TFuzzItem : public lvdiagram_test::TBoxItem {
 public:
  using TBoxItem::TBoxItem;
  void SaveToXml(TDiagramElement& element) override {
    TFlowItem::SaveToXml(element);
    element.Name = "Shape";
  }
};

TFlowChart* g_chart = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  TFlowItems::ExtraItemCreator() = [](TFlowChart* chart, const std::string& name, bool) -> TFlowItem* {
    return name == "Shape" ? new TFuzzItem(chart) : nullptr;
  };
  g_chart = new TFlowChart(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::string text = fuzz::Bytes(data + 1, size - 1);
  TDiagramElement root;
  if (ParseDiagramXml(text, root)) {
    const std::string written = WriteDiagramXml(root);
    TDiagramElement again;
    FUZZ_CHECK(ParseDiagramXml(written, again));
    FUZZ_CHECK(WriteDiagramXml(again) == written);
  }
  const bool paste = data[0] & 1;
  TFlowItems& items = g_chart->Items();
  if (items.GetCount() > 1000) items.Clear();
  if (items.LoadFromXml(text, paste)) {
    for (int i = 0; i < items.GetCount(); ++i) {
      const int id = items.GetItem(i)->UniqueID();
      FUZZ_CHECK(id > 0 && id < INT_MAX);
      if (!paste) FUZZ_CHECK(id <= items.NextID);
    }
    FUZZ_CHECK(items.NextID < INT_MAX);
    TFlowCrossFunction& lanes = g_chart->CrossFunction();
    FUZZ_CHECK(lanes.Departments().GetCount() > 0 || lanes.Phases().GetCount() == 0);
    for (TFlowItems* list : {&lanes.Departments(), &lanes.Phases()})
      for (int i = 0; i < list->GetCount(); ++i) {
        auto* lane = static_cast<TFlowLane*>(list->GetItem(i));
        FUZZ_CHECK(items.Contains(lane));
        for (int j = 0; j < lane->Members().GetCount(); ++j) FUZZ_CHECK(items.Contains(lane->Members().GetItem(j)));
      }
    std::string saved;
    items.SaveToXml(saved, false);
  }
  return 0;
}
