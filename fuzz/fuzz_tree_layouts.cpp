// The tree, outline and symmetric layouts over any connector graph a file or the user's
// drawing can give: cycles, self loops, nodes with several parents, hidden and empty
// nodes. Every pass ends, visits each node once, and paints its drop feedback.
//
// Input: a flags byte (direction in the low three bits modulo 7, outline switch in bit 3,
// outline start level in bits 4-5, drop position in bits 6-7 modulo 3), a node count
// (modulo 64, plus one), three bytes a node (width / 20, height / 10, and flags: bit 0
// hidden, bit 1 collapsed, bits 2-3 grouping hint), then connector pairs (begin, end) by
// node number modulo the count, at most 256.
//
// Checked: the symmetric layout leaves the smallest left and top at the margins.
#include <QApplication>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/OutlineLayout.h"
#include "lv/diagram/SymmetricLayout.h"
#include "lv/diagram/TreeLayout.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2 || size > 4096) return 0;
  const uint8_t flags = data[0];
  const int count = data[1] % 64 + 1;
  size_t at = 2;
  TFlowChart chart(nullptr);
  std::vector<TFlowNode*> nodes;
  for (int i = 0; i < count; ++i) {
    const uint8_t w = at < size ? data[at++] : 50, h = at < size ? data[at++] : 40, f = at < size ? data[at++] : 0;
    auto* node = new TFlowNode(&chart, ntRectangle, TRect{0, 0, w * 20, h * 10});
    chart.Items().Add(node);
    if (f & 1) node->SetVisible(false);
    if (f & 2) node->Collapse();
    node->LayoutGroupingHint = static_cast<EGroupingHint>((f >> 2) % 3);
    nodes.push_back(node);
  }
  for (int links = 0; at + 1 < size && links < 256; at += 2, ++links) {
    TFlowNode* from = nodes[data[at] % count];
    TFlowNode* to = nodes[data[at + 1] % count];
    chart.Items().Add(new TFlowLink(&chart, ltLine, from, hfRight, to, hfLeft, false));
  }

  TTreeLayout tree(nullptr);
  tree.RootNode = nodes[0];
  tree.LayoutDirection = static_cast<ELayoutDirection>((flags & 7) % 7);
  tree.OutlineEnabled = flags & 8;
  tree.OutlineStartLevel = (flags >> 4) & 3;
  tree.Layout(&chart);
  int width = 0, height = 0;
  tree.CalcArea(nodes[count - 1], width, height, tree.LayoutDirection);
  FUZZ_CHECK(tree.GetLevel(nodes[count - 1]) <= count);

  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200, 96, 96));
  vcl::TCanvas canvas;
  canvas.Attach(surface, 1440);
  tree.DropTargetNode = nodes[0];
  tree.DropReferenceNode = nodes[count / 2];
  tree.DropPosition = (flags >> 6) % 3;
  tree.OnPostPaint(&canvas, &chart, false);

  TOutlineLayout outline(nullptr);
  outline.RootNode = nodes[count / 2];
  outline.Layout(&chart);

  TSymmetricLayout symmetric(nullptr);
  symmetric.RootNode = nodes[0];
  symmetric.Layout(&chart);
  int minLeft = INT_MAX, minTop = INT_MAX;
  for (TFlowNode* node : nodes) {
    minLeft = std::min(minLeft, node->GetLeft());
    minTop = std::min(minTop, node->GetTop());
  }
  FUZZ_CHECK(minLeft == symmetric.HorzMargin && minTop == symmetric.VertMargin);
  return 0;
}
