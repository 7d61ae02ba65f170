// Diagram XML as a chart loads it from storage, the clipboard or an import: a damaged or
// hostile document is refused or read, never a crash, and what is read is sound. The
// first byte chooses a load or a paste; the rest is the document.
//
// Checked: the writer's output reads back to the same text; the item-by-item reader refuses
// and reads what the whole parse does, each item alike; a load never leaves an id at
// or above the counter's cap, nor a counter below an id read; every grouped item is in its
// group's member list, and every member is an item of the chart; lanes and their members
// are items of the chart, and phases never outlast the departments. Strokes read are hit,
// moved and stretched, wherever their points lie. A chart grown past 1,000 items is
// cleared, as closing the drawing clears it.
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
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowTable.h"

namespace {

TFlowChart* g_chart = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  g_chart = new TFlowChart(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::string text = fuzz::Bytes(data + 1, size - 1);
  TDiagramElement root;
  std::string error, itemError;
  const bool parsed = ParseDiagramXml(text, root, &error);
  if (parsed) {
    const std::string written = WriteDiagramXml(root);
    TDiagramElement again;
    FUZZ_CHECK(ParseDiagramXml(written, again));
    FUZZ_CHECK(WriteDiagramXml(again) == written);
  }
  // Read item by item, the document is refused or read as the whole parse refuses or reads it.
  TDiagramItemReader reader;
  FUZZ_CHECK(reader.Open(text, EReadItems::kOneByOne, &itemError) == parsed);
  FUZZ_CHECK(itemError == error);
  if (parsed) {
    FUZZ_CHECK(reader.Count() == root.Children.size());
    for (size_t i = 0; i < reader.Count(); ++i) {
      FUZZ_CHECK(reader.Name(i) == root.Children[i]->Name);
      FUZZ_CHECK(reader.ItemInt(i, "PageID", 7) == root.Children[i]->GetInt("PageID", 7));
      FUZZ_CHECK(WriteDiagramXml(reader.Item(i)) == WriteDiagramXml(*root.Children[i]));
    }
  }
  const bool paste = data[0] & 1;
  TFlowItems& items = g_chart->Items();
  if (items.LoadFromXml(text, paste)) {
    for (int i = 0; i < items.GetCount(); ++i) {
      const int id = items.GetItem(i)->UniqueID();
      FUZZ_CHECK(id > 0 && id < INT_MAX);
      if (!paste) FUZZ_CHECK(id <= items.NextID);
      TFlowItem* item = items.GetItem(i);
      if (TFlowGroup* group = item->Group()) FUZZ_CHECK(group->Members().IndexOf(item) >= 0);
      if (item->IsGroup()) {
        TFlowItems& members = static_cast<TFlowGroup*>(item)->Members();
        for (int m = 0; m < members.GetCount(); ++m) FUZZ_CHECK(items.IndexOf(members.GetItem(m)) >= 0);
      }
    }
    FUZZ_CHECK(items.NextID < INT_MAX);
    // Ink and tables, read with whatever points, rows and cells the file gave, are hit,
    // dragged and resized.
    for (int i = 0; i < items.GetCount() && i < 64; ++i) {
      TFlowItem* item = items.GetItem(i);
      if (!dynamic_cast<TFlowInk*>(item) && !dynamic_cast<TFlowTable*>(item)) continue;
      const TRect b = item->GetBoundsRect();
      item->HitTest({b.Left, b.Top});
      item->HandleTest({b.Right, b.Bottom});
      for (const THandleFlag h : {hfMiddle, hfBottomRight, hfTopLeft}) {
        item->Track(h, {b.Right, b.Bottom}, tmBegin, false);
        item->Track(h, {b.Left / 2, b.Top / 2}, tmMove, false);
        item->Track(h, {b.Left / 2, b.Top / 2}, tmEnd, false);
      }
    }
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
  // As a close does: every item goes, big groups too.
  if (items.GetCount() > 1000) items.Clear();
  return 0;
}
