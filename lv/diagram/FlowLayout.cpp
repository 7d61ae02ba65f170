/*
 * Runs the part of a diagram layout that concrete layouts share. A pass goes through a guard, the
 * start event, the subclass's arrangement and the end event, while a list of attached charts lets
 * the destructor release those still using the layout. The node helpers read a chart's connectors
 * as a tree, from begin node to end node, and share children out between two sides.
 * FlipHorizontally stands apart from the class: it measures the visible extent, then moves nodes,
 * then connectors, in that order.
 */
#include "lv/diagram/FlowLayout.h"

#include <algorithm>
#include <climits>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Saturate.h"

TFlowLayout::TFlowLayout(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TFlowLayout::~TFlowLayout() {
  // SetFlowLayout(nullptr) detaches, so walk a copy.
  const std::vector<TFlowChart*> charts = m_charts;
  for (TFlowChart* chart : charts)
    if (chart->Layout() == this) chart->SetFlowLayout(nullptr);
}

// Attaching a chart twice keeps one entry, and detaching one that is not listed changes nothing.
void TFlowLayout::Attach(TFlowChart* chart) {
  if (std::find(m_charts.begin(), m_charts.end(), chart) == m_charts.end()) m_charts.push_back(chart);
}

void TFlowLayout::Detach(TFlowChart* chart) { std::erase(m_charts, chart); }

void TFlowLayout::Layout(TFlowChart* chart) {
  if (m_inLayout || !chart || chart->UpdateCount() > 0) return;
  // Set before the events fire, so a handler that asks for a layout returns at the guard above.
  // The flag is restored on leaving the scope, also when the arrangement throws.
  const platform::AutoReset inLayout(m_inLayout, true);
  if (OnStartLayout) OnStartLayout(this);
  LayoutImp(chart);
  if (OnEndLayout) OnEndLayout(this);
}

void TFlowLayout::EndLayout() { EndLayoutImp(); }

void TFlowLayout::OnPrePaint(vcl::TCanvas*, bool) {}

void TFlowLayout::OnPostPaint(vcl::TCanvas*, TFlowChart*, bool) {}

vcl::TRect TFlowLayout::PaintedExtent(bool) const { return {}; }

namespace {

// The end node of a connector that leads away from the node to a visible child.
TFlowNode* ChildThrough(TFlowItem* link, const TFlowNode* node) {
  auto* connector = dynamic_cast<TFlowLink*>(link);
  if (!connector) return nullptr;
  TFlowNode* end = connector->GetEndNode();
  // A node's list also holds the connectors that end at it; those have the node itself as their
  // end and are passed over, as are connectors with a free end.
  if (!end || end == node || !end->GetVisible()) return nullptr;
  return end;
}

}  // namespace

// Two connectors to the same child list it twice. A null node leaves the list as it was.
void TFlowLayout::GetChildNodes(TFlowNode* node, std::vector<TFlowNode*>& children) const {
  if (!node) return;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (TFlowNode* child = ChildThrough(links.GetItem(i), node)) children.push_back(child);
}

bool TFlowLayout::HasChildNode(TFlowNode* node) const {
  if (!node) return false;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (ChildThrough(links.GetItem(i), node)) return true;
  return false;
}

void TFlowLayout::SubgroupNodes(const std::vector<TFlowNode*>& nodes, std::vector<TFlowNode*>& head,
                                std::vector<TFlowNode*>& tail) const {
  head.reserve(head.size() + nodes.size() / 2 + 1);
  tail.reserve(tail.size() + nodes.size() / 2 + 1);
  for (TFlowNode* node : nodes) {
    switch (node->LayoutGroupingHint) {
      case lgHead: head.push_back(node); break;
      case lgTail: tail.push_back(node); break;
      default:
        // The sizes include what the caller's lists already held and the hinted nodes met so far;
        // a tie goes to the head. From empty lists, three nodes without a hint go head, tail,
        // head. The hint stored here gives the same split on the next call.
        if (head.size() <= tail.size()) {
          head.push_back(node);
          node->LayoutGroupingHint = lgHead;
        } else {
          tail.push_back(node);
          node->LayoutGroupingHint = lgTail;
        }
    }
  }
}

namespace {

THandleFlag MirroredSite(THandleFlag site) {
  if (site == hfRight) return hfLeft;
  if (site == hfLeft) return hfRight;
  return site;
}

}  // namespace

void FlipHorizontally(TFlowChart* chart) {
  if (!chart) return;
  TFlowItems& items = chart->Items();
  long long minX = INT_MAX, maxX = 0;
  bool any = false;
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem* item = items.GetItem(i);
    if (!item->GetVisible()) continue;
    if (auto* node = dynamic_cast<TFlowNode*>(item)) {
      any = true;
      minX = std::min<long long>(minX, node->GetLeft());
      maxX = std::max<long long>(maxX, static_cast<long long>(node->GetLeft()) + node->GetWidth());
    } else if (auto* link = dynamic_cast<TFlowLink*>(item)) {
      any = true;
      const long long a = link->BeginPoint().X, b = link->EndPoint().X;
      minX = std::min({minX, a, b});
      maxX = std::max({maxX, a, b});
      // Custom points are mirrored below, so they must count towards the extent, or a bend beyond
      // the ends would land outside it.
      if (link->Type() == ltCustom)
        for (int p = 0; p < link->Points().Count(); ++p) {
          const long long x = link->Points().Item(p).X;
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
    }
  }
  if (!any) return;
  // A coordinate x maps to mirror - x, and a node's left edge also gives up its width. With an
  // extent of 1000 to 5000, mirror is 6000: a node at 1000, 800 wide, moves to 4200 and ends at
  // 5000.
  const long long mirror = minX + maxX;
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem* item = items.GetItem(i);
    if (!item->GetVisible()) continue;
    if (auto* node = dynamic_cast<TFlowNode*>(item))
      node->SetLeft(platform::SaturatedInt(mirror - node->GetWidth() - node->GetLeft()));
  }
  // Needs the nodes in their new places: setting a handle takes the end's point from the node's
  // site as it lies then.
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* link = dynamic_cast<TFlowLink*>(items.GetItem(i));
    if (!link || !link->GetVisible()) continue;
    // A free end is mirrored; an end on a node's left or right side changes sides, and the
    // node, already moved, gives its point.
    const auto mirrorEnd = [&](THandleFlag site, TPoint point, auto setPoint, auto setSite) {
      if (site == hfNone) {
        point.X = platform::SaturatedInt(mirror - point.X);
        setPoint(point);
      } else if (site == hfLeft || site == hfRight) {
        setSite(MirroredSite(site));
      }
    };
    mirrorEnd(
        link->BeginSite(), link->BeginPoint(), [link](TPoint p) { link->SetBegin(p); },
        [link](THandleFlag h) { link->SetBeginHandle(h); });
    mirrorEnd(
        link->EndSite(), link->EndPoint(), [link](TPoint p) { link->SetEnd(p); },
        [link](THandleFlag h) { link->SetEndHandle(h); });
    // UpdatePoints leaves custom points untouched, so the setters above have not moved them.
    if (link->Type() == ltCustom)
      for (int p = 0; p < link->Points().Count(); ++p) {
        TPoint& point = link->Points().Item(p);
        point.X = platform::SaturatedInt(mirror - point.X);
      }
  }
}
