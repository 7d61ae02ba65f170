// The fishbone layout over a diagram read from a file: connectors from files and from the
// user's drawing make any graph, with cycles, shared children, hidden ends and absurd
// sizes. A pass must end, visit each node once and stay defined; the insertion preview
// must paint without touching the diagram. The first byte chooses stagger, direction and
// drop position, the second the angle (out of range too); the rest is the document.
//
// Checked: with the root on the right a second pass moves nothing (on nodes of sizes a
// page holds); the preview adds no item.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

namespace {

TFlowChart* g_chart = nullptr;

// Nodes of sizes a page can hold, far from the ends of int; beyond that the node's own
// bounds arithmetic is out of its range and positions need not repeat.
bool Sane(TFlowItems& nodes) {
  constexpr int kFar = 1 << 24;
  for (int i = 0; i < nodes.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(nodes.GetItem(i)))
      if (node->GetWidth() < 0 || node->GetWidth() > kFar || node->GetHeight() < 0 || node->GetHeight() > kFar ||
          std::abs(node->GetLeft()) > kFar || std::abs(node->GetTop()) > kFar)
        return false;
  return true;
}

std::vector<vcl::TPoint> Positions(TFlowItems& nodes) {
  std::vector<vcl::TPoint> out;
  for (int i = 0; i < nodes.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(nodes.GetItem(i))) out.push_back({node->GetLeft(), node->GetTop()});
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  g_chart = new TFlowChart(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  TFlowItems& items = g_chart->Items();
  items.Clear();
  if (!items.LoadFromXml(fuzz::Bytes(data + 2, size - 2), false)) return 0;
  TFlowItems& nodes = g_chart->Nodes();
  if (nodes.GetCount() == 0) return 0;

  TFishBoneLayout layout(nullptr);
  layout.Stagger = data[0] & 1;
  layout.Angle = static_cast<int>(data[1]) * 2 - 100;
  layout.RootNode = dynamic_cast<TFlowNode*>(nodes.GetItem(0));
  if (!layout.RootNode) return 0;
  g_chart->SetFlowLayout(&layout);
  const bool sane = Sane(nodes);
  layout.Layout(g_chart);
  const std::vector<vcl::TPoint> first = Positions(nodes);
  layout.Layout(g_chart);
  if (sane) FUZZ_CHECK(Positions(nodes) == first);

  layout.SetLayoutDirection(data[0] & 2 ? ldHeadLeft : ldHeadRight);
  layout.Layout(g_chart);

  const int count = items.GetCount();
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200));
  vcl::TCanvas canvas;
  canvas.Attach(surface, 1440);
  layout.DropPosition = (data[0] >> 2) & 3;
  for (int i = 0; i < nodes.GetCount() && i < 8; ++i) {
    layout.DropTarget = dynamic_cast<TFlowNode*>(nodes.GetItem(i));
    layout.DropReferenceNode = dynamic_cast<TFlowNode*>(nodes.GetItem((i + 1) % nodes.GetCount()));
    layout.OnPrePaint(&canvas, false);
    layout.OnPostPaint(&canvas, g_chart, false);
    layout.DropReferenceNode = layout.DropTarget;
    layout.OnPostPaint(&canvas, g_chart, false);
  }
  FUZZ_CHECK(items.GetCount() == count);
  g_chart->SetFlowLayout(nullptr);
  return 0;
}
