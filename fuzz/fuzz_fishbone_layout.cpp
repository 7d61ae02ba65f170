// The fishbone layout over any connector graph: connectors from files and from the user's
// drawing give cycles, shared children, self loops, hidden nodes and connectors,
// collapsed nodes and stale hints. A pass must end, stay defined and visit each node
// once; the insertion preview must paint without touching the diagram. (Reading the
// diagram XML has a target of its own; this one builds the graph from the bytes.)
//
// The input: a byte of flags (stagger, direction, drop position), a byte of angle (out of
// range too), the node count less one, three bytes a node (width, height, flags: hidden,
// collapsed, hint), then three bytes a connector (from, to, flags: hidden, type).
//
// Checked: with the root on the right a second pass moves nothing; the preview adds no
// item.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

namespace {

TFlowChart* g_chart = nullptr;

std::vector<vcl::TPoint> Positions(const std::vector<TFlowNode*>& nodes) {
  std::vector<vcl::TPoint> out;
  for (const TFlowNode* node : nodes) out.push_back({node->GetLeft(), node->GetTop()});
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  SetTwipsPerPixel(15, 15);
  g_chart = new TFlowChart(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3 || size > 4096) return 0;
  TFlowItems& items = g_chart->Items();
  items.Clear();
  const size_t count = static_cast<size_t>(data[2]) + 1;
  size_t at = 3;
  if (size < at + 3 * count) return 0;
  std::vector<TFlowNode*> nodes;
  items.SetLoading(true);  // no restacking after each item
  for (size_t i = 0; i < count; ++i, at += 3) {
    auto* node = new TFlowNode(g_chart, ntRectangle, TRect{0, 0, data[at] * 40, data[at + 1] * 20});
    items.Add(node);
    node->SetVisible(!(data[at + 2] & 1));
    if (data[at + 2] & 2) node->Collapse();
    node->LayoutGroupingHint = static_cast<EGroupingHint>((data[at + 2] >> 2) % 3);
    nodes.push_back(node);
  }
  for (; at + 3 <= size; at += 3) {
    TFlowNode* from = nodes[data[at] % count];
    TFlowNode* to = nodes[data[at + 1] % count];
    if (from == to) continue;  // a connector cannot hold one node at both ends
    auto* link = new TFlowLink(g_chart, static_cast<TLinkType>((data[at + 2] >> 1) % 4), from, hfRight, to, hfLeft,
                               data[at + 2] & 8);
    items.Add(link);
    link->SetVisible(!(data[at + 2] & 1));
  }
  items.SetLoading(false);

  TFishBoneLayout layout(nullptr);
  layout.Stagger = data[0] & 1;
  layout.Angle = static_cast<int>(data[1]) * 2 - 100;
  layout.RootNode = nodes[0];
  g_chart->SetFlowLayout(&layout);
  layout.Layout(g_chart);
  const std::vector<vcl::TPoint> first = Positions(nodes);
  layout.Layout(g_chart);
  FUZZ_CHECK(Positions(nodes) == first);
  layout.SetLayoutDirection(data[0] & 2 ? ldHeadLeft : ldHeadRight);
  layout.Layout(g_chart);

  const int before = items.GetCount();
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200));
  vcl::TCanvas canvas;
  canvas.Attach(surface, 1440);
  layout.DropPosition = (data[0] >> 2) & 3;
  for (size_t i = 0; i < count && i < 16; ++i) {
    layout.DropTarget = nodes[i];
    layout.DropReferenceNode = nodes[(i + 1) % count];
    layout.OnPrePaint(&canvas, true);
    layout.OnPostPaint(&canvas, g_chart, false);
    layout.DropReferenceNode = nodes[i];
    layout.OnPostPaint(&canvas, g_chart, false);
  }
  FUZZ_CHECK(items.GetCount() == before);
  g_chart->SetFlowLayout(nullptr);
  return 0;
}
