#pragma once
// The diagram the chart benchmarks draw, point at and edit: shapes of mixed types in rows
// of 100 (two-line texts, fills, hatches, every other one shadowed), each joined to the
// next by an orthogonal connector (or one of another type) with a head and a caption.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"

namespace bench {

inline constexpr int kDiagramColumns = 100;

// The box of shape i, `origin` twips from the page's corner.
inline TRect DiagramBox(int i, int origin = 0) {
  const int x = origin + (i % kDiagramColumns) * 2200, y = origin + (i / kDiagramColumns) * 1500;
  return {x, y, x + 1440, y + 900};
}

enum class TDiagramLinks { kJoined, kNone };

// Replaces the chart's items by `count` shapes (and their connectors of that type).
inline void FillDiagram(TFlowChart& chart, int count, TDiagramLinks links = TDiagramLinks::kJoined, int origin = 0,
                        TLinkType type = ltOrthogonal) {
  static constexpr TNodeType kTypes[] = {ntRectangle, ntEllipse, ntDiamond, ntRoundRect, ntHexagon, ntDocument};
  static constexpr vcl::TBrushStyle kStyles[] = {vcl::bsSolid, vcl::bsSolid, vcl::bsCross, vcl::bsFDiagonal};
  TFlowItems& items = chart.Items();
  items.Clear();
  chart.BeginUpdate();
  {
    // One renumbering at the end, not one per added item.
    const TFlowItems::TBulkAdd bulk(items);
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < count; ++i) {
      auto* shape = new TFlowShape(&chart, kTypes[i % 6], DiagramBox(i, origin));
      shape->UpdatePolygon();
      shape->GetBackground().SetColor(static_cast<vcl::TColor>(0x99E6FF + i % 7));
      shape->GetBackground().Brush().SetStyle(kStyles[i % 4]);
      shape->GetShadow().SetVisible(i % 2 == 0);
      items.Add(shape);
      shape->SetText("Step " + std::to_string(i) + "\vowner team");
      shapes.push_back(shape);
    }
    for (int i = 0; links == TDiagramLinks::kJoined && i + 1 < count; ++i) {
      auto* link = new TFlowLink(&chart, type, shapes[static_cast<size_t>(i)], hfRight,
                                 shapes[static_cast<size_t>(i + 1)], hfLeft, true);
      link->EndArrow().SetType(atFilledArrow);
      items.Add(link);
      link->GetTextNode()->SetText("yes");
    }
  }
  chart.EndUpdate();
}

// Empties the chart as a view about to open a diagram finds it: the shapes go without the
// view's unbinding of their activities.
inline void ClearWithoutUnbinding(TFlowChart& chart) {
  auto removed = std::move(chart.OnItemRemoved);
  chart.OnItemRemoved = nullptr;
  chart.Items().Clear();
  chart.OnItemRemoved = std::move(removed);
}

// The fixture of that many shapes, made again only when the count changes.
template <class Fixture>
Fixture& FixtureOfSize(int count) {
  // Kept to the end of the process: freed at exit, a view's fixture would outlive the
  // toolkit's application object, made later than this and so gone first.
  static auto* const fixture = new std::unique_ptr<Fixture>;
  static int made = 0;
  if (made != count) fixture->reset(), *fixture = std::make_unique<Fixture>(count), made = count;
  return **fixture;
}

}  // namespace bench
