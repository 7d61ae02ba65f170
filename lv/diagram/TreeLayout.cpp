/*
 * Arranges a tree of nodes in levels and draws the preview of a drop. A TPass measures the area of
 * each subtree per direction, from the leaves up, and then hands each child a rectangle of that
 * size from the root down. Measuring and placing use matching formulas, so a change to one needs
 * the same change in the other. LayoutImp measures, places and then lets SetHandlePosition choose
 * the connector handles from the direction and the grouping hints. The drawing code reads those
 * handles back through GetNodePosition to learn which way children grow, then draws a ghost
 * connector and box.
 */
#include "lv/diagram/TreeLayout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/LayoutTree.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/vcl/DesktopFont.h"
#include "platform/vcl/Forms.h"

namespace {

using platform::SaturatedInt;

using TPointF = gfx::PointF;

bool IsCentre(ELayoutDirection d) { return d == ldCenterLeftRight || d == ldCenterTopBottom; }

// The side a centre direction measures a lone child on.
ELayoutDirection OneSided(ELayoutDirection d) {
  if (d == ldCenterLeftRight) return ldHeadRight;
  if (d == ldCenterTopBottom) return ldBottomToTop;
  return d;
}

// The two sides of a centre direction: the head side first.
ELayoutDirection FirstSide(ELayoutDirection d) { return d == ldCenterLeftRight ? ldHeadRight : ldBottomToTop; }
ELayoutDirection SecondSide(ELayoutDirection d) { return d == ldCenterLeftRight ? ldHeadLeft : ldTopToBottom; }

// Twips of one screen pixel.
double PixelTwips() {
  const int ppi = vcl::PagePixelsPerInch();
  // At 96 pixels per inch this gives 15 twips. The lower bound of 1 prevents a division by zero.
  return 1440.0 / std::max(1, ppi);
}

TPointF ToPointF(TPoint p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

// Gives null for an item that is not a TFlowLink, so callers test the result before using it.
TFlowLink* LinkAt(TFlowNode* node, int index) { return dynamic_cast<TFlowLink*>(node->Links().GetItem(index)); }

struct TSize {
  long long width = 0;
  long long height = 0;
};

}  // namespace

// One layout pass: the tree below its root, the measured areas by node and direction,
// and the depths, so that every node is measured once per direction however often
// placing asks again.
class TTreeLayout::TPass {
 public:
  TPass(TTreeLayout& layout, TFlowNode* root)
      : m_layout(layout),
        m_tree(layout, root),
        m_areas(static_cast<size_t>(m_tree.Count())),
        m_known(static_cast<size_t>(m_tree.Count()), 0) {}

  const TLayoutTree& Tree() const { return m_tree; }

  // A group of children measured in one direction.
  struct TGroup {
    ELayoutDirection direction;
    std::vector<int> members;
  };
  struct TExtent {
    // Across adds widths and Along adds heights, with one gap fewer than there are siblings: three
    // of height 100 with a gap of 20 give 340.
    long long maxWidth = 0, maxHeight = 0, sumWidth = 0, sumHeight = 0;
    long long count = 0;
    // The siblings' block across and along the level, or 0 for no siblings.
    long long Along(long long gap) const { return count ? sumHeight + (count - 1) * gap : 0; }
    long long Across(long long gap) const { return count ? sumWidth + (count - 1) * gap : 0; }
  };

  bool OutlineRule(int index) {
    // The level comes from the connectors of the whole chart, not from the depth below this pass's
    // root, so a pass started at an inner node decides as the full layout does.
    if (m_layout.LayoutDirection != ldTopToBottom || !m_layout.OutlineEnabled) return false;
    return Level(m_tree.Node(index)) >= m_layout.OutlineStartLevel;
  }

  // The direction a member of a group is measured in.
  ELayoutDirection MeasuredIn(int index, ELayoutDirection group) { return OutlineRule(index) ? ldOutline : group; }

  // The children of a node split as measuring sees them: one group, the children as they
  // are, or the two sides of a centre direction (stamping the hints of children without a
  // side).
  bool OneGroup(int index, ELayoutDirection d) const { return m_tree.Children(index).size() < 2 || !IsCentre(d); }

  std::vector<TGroup> Sides(int index, ELayoutDirection d) {
    std::vector<TFlowNode*> head, tail;
    m_layout.SubgroupNodes(m_tree.ChildNodes(index), head, tail);
    TGroup first{FirstSide(d), {}}, second{SecondSide(d), {}};
    for (TFlowNode* node : head) first.members.push_back(m_tree.IndexOf(node));
    for (TFlowNode* node : tail) second.members.push_back(m_tree.IndexOf(node));
    return {first, second};
  }

  TSize Area(int index, ELayoutDirection d) {
    if (!Known(index, d)) Measure(index, d);
    return m_areas[static_cast<size_t>(index)][d];
  }

  TExtent Extent(const TGroup& group, std::vector<TSize>* sizes = nullptr) {
    return Extent(group.direction, group.members, sizes);
  }
  TExtent Extent(ELayoutDirection direction, const std::vector<int>& members, std::vector<TSize>* sizes = nullptr) {
    TExtent e;
    for (int member : members) {
      const TSize s = Area(member, MeasuredIn(member, direction));
      e.maxWidth = std::max(e.maxWidth, s.width);
      e.maxHeight = std::max(e.maxHeight, s.height);
      e.sumWidth += s.width;
      e.sumHeight += s.height;
      ++e.count;
      if (sizes) sizes->push_back(s);
    }
    return e;
  }

  // Depth through the connectors that enter a node, as GetLevel counts it, kept for the
  // pass: a long chain costs one walk.
  int Level(TFlowNode* node) {
    if (const auto known = m_levels.find(node); known != m_levels.end()) return known->second;
    // For a fresh chain A, B, C asked at C, the path is C, B, A and the loop at the end stores 0,
    // 1 and 2 from its back. A node D below C then needs a single step up and gets 3.
    std::vector<TFlowNode*> path;
    const int bound = NodeBound(node);
    int level = 0;
    // Climbs until it meets a node of known level or one without a parent. The length test ends
    // the climb when connectors form a ring.
    for (TFlowNode* n = node;;) {
      if (const auto found = m_levels.find(n); found != m_levels.end()) {
        level = found->second + 1;
        break;
      }
      path.push_back(n);
      TFlowNode* parent = m_layout.GetParent(n);
      if (!parent || static_cast<int>(path.size()) > bound) break;
      n = parent;
    }
    // `level` belongs to the last node of the path; each step down adds one.
    for (auto it = path.rbegin(); it != path.rend(); ++it, ++level) m_levels[*it] = std::min(level, NodeBound(*it));
    return m_levels[node];
  }

 private:
  // A node on no chart has bound 0 and therefore level 0, which agrees with GetLevel.
  static int NodeBound(TFlowNode* node) { return node->Chart() ? node->Chart()->Nodes().GetCount() : 0; }

  // One bit for each direction, so the byte in m_known serves the seven slots of m_areas.
  bool Known(int index, ELayoutDirection d) const { return m_known[static_cast<size_t>(index)] & (1u << d); }

  // Measures without recursion: a node waits on the stack until its children are measured.
  void Measure(int index, ELayoutDirection d) {
    struct TTask {
      int index;
      ELayoutDirection direction;
      bool expanded;
    };
    std::vector<TTask> stack{{index, d, false}};
    while (!stack.empty()) {
      const TTask task = stack.back();
      if (Known(task.index, task.direction)) {
        stack.pop_back();
        continue;
      }
      if (!task.expanded) {
        // Set before wait pushes the children: afterwards back() is a child, and growing the
        // vector may have moved the tasks, which is why `task` is a copy.
        stack.back().expanded = true;
        const auto wait = [&](ELayoutDirection direction, const std::vector<int>& members) {
          for (int member : members) {
            const ELayoutDirection md = MeasuredIn(member, direction);
            if (!Known(member, md)) stack.push_back({member, md, false});
          }
        };
        if (OneGroup(task.index, task.direction))
          wait(OneSided(task.direction), m_tree.Children(task.index));
        else
          for (const TGroup& group : Sides(task.index, task.direction)) wait(group.direction, group.members);
        continue;
      }
      stack.pop_back();
      // On the second visit the children are measured, so the calls of Area inside Combine find
      // their answers stored and do not start another Measure.
      m_areas[static_cast<size_t>(task.index)][task.direction] = Combine(task.index, task.direction);
      m_known[static_cast<size_t>(task.index)] |= static_cast<uint8_t>(1u << task.direction);
    }
  }

  TSize Combine(int index, ELayoutDirection d) {
    TFlowNode* node = m_tree.Node(index);
    const long long W = node->GetWidth(), H = node->GetHeight();
    const long long spacing = m_layout.LevelSpacing, gap = m_layout.AdjacentSpacing;
    const long long n = static_cast<long long>(m_tree.Children(index).size());
    if (n == 0) return {W, H};
    if (OneGroup(index, d)) {
      const ELayoutDirection one = OneSided(d);
      const TExtent e = Extent(one, m_tree.Children(index));
      // Take a node of 100 by 40 with two leaves of 80 by 40, a level spacing of 50 and a gap of
      // 20. Levels side by side give 80 + 100 + 50 = 230 wide and 100 high; stacked levels give
      // 180 wide and 40 + 40 + 50 = 130 high.
      switch (one) {
        case ldHeadLeft:
        case ldHeadRight: return {e.maxWidth + W + spacing, std::max(e.Along(gap), H)};
        case ldTopToBottom:
        case ldBottomToTop: return {std::max(e.Across(gap), W), e.maxHeight + H + spacing};
        // An outline indents by half the node's width plus a gap and puts a gap above each child,
        // without the level spacing: the same shapes take 80 + 50 + 20 = 150 by 80 + 40 + 2 * 20 =
        // 160.
        default: return {std::max(e.maxWidth + W / 2 + gap, W), e.sumHeight + H + n * gap};
      }
    }
    const std::vector<TGroup> groups = Sides(index, d);
    // An empty side has extent 0 but its level spacing is still counted; Place leaves the same
    // room, so the two agree.
    const TExtent first = Extent(groups[0]), second = Extent(groups[1]);
    if (d == ldCenterLeftRight)
      return {first.maxWidth + W + 2 * spacing + second.maxWidth, std::max({first.Along(gap), second.Along(gap), H})};
    return {std::max({first.Across(gap), second.Across(gap), W}), first.maxHeight + H + 2 * spacing + second.maxHeight};
  }

  TTreeLayout& m_layout;
  TLayoutTree m_tree;
  std::vector<std::array<TSize, 7>> m_areas;
  std::vector<uint8_t> m_known;
  // The depths found, in one pooled block freed with the pass.
  std::pmr::monotonic_buffer_resource m_pool;
  // Declared after m_pool so that it is destroyed before the memory it lives in.
  std::pmr::unordered_map<const TFlowNode*, int> m_levels{&m_pool};

 public:
  // Places the subtree of the node inside the rectangle, top down.
  // With `still`, the shapes are held standing still from the end of placing for as long
  // as the caller keeps it.
  void Place(int index, long long left, long long top, long long width, long long height, ELayoutDirection d,
             std::optional<TFlowChart::TObstacleHold>* still = nullptr) {
    struct TTask {
      int index;
      long long left, top, width, height;
      ELayoutDirection direction;
    };
    std::vector<TTask> stack{{index, left, top, width, height, d}};
    const long long spacing = m_layout.LevelSpacing, gap = m_layout.AdjacentSpacing;
    // Placing reads only boxes: outlines and connectors follow each node once, when all
    // are placed, in the order they were placed.
    struct THeld {
      std::optional<TFlowChart::TObstacleHold>* still;
      std::vector<TFlowNode*> nodes;
      std::vector<TFlowLink*> links;
      ~THeld() {
        // Runs when Place returns. Boxes are released before connectors so that routes are made
        // from final outlines; a release after each move would route round shapes that have yet to
        // move.
        for (TFlowNode* node : nodes) node->ReleaseGeometry();
        // The shapes stand still while their connectors are routed.
        TFlowChart* chart = nodes.empty() ? nullptr : nodes.front()->Chart();
        // Without a caller's `still` the hold ends with this destructor, after the connectors are
        // released; with it, the caller decides how long the shapes stay held.
        std::optional<TFlowChart::TObstacleHold> own;
        (still ? *still : own).emplace(chart);
        for (TFlowLink* link : links) link->ReleasePoints();
      }
    } held{still, {}, {}};
    while (!stack.empty()) {
      const TTask t = stack.back();
      stack.pop_back();
      TFlowNode* node = m_tree.Node(t.index);
      const long long W = node->GetWidth(), H = node->GetHeight();
      const long long L = t.left, T = t.top, RW = t.width, RH = t.height;
      const std::vector<int>& children = m_tree.Children(t.index);
      auto moveTo = [node, &held](long long x, long long y) {
        node->HoldGeometry();
        held.nodes.push_back(node);
        for (int i = 0; i < node->Links().GetCount(); ++i)
          if (TFlowLink* link = LinkAt(node, i)) {
            // A connector between two placed nodes is met from both ends and held twice. The list
            // takes it twice too, so holds and releases balance.
            link->HoldPoints();
            held.links.push_back(link);
          }
        node->SetLeft(LayoutPosition(x));
        node->SetTop(LayoutPosition(y));
      };
      std::vector<TTask> placed;
      auto child = [&](int member, long long x, long long y, TSize s, ELayoutDirection cd) {
        placed.push_back({member, x, y, s.width, s.height, cd});
      };
      if (children.empty()) {
        moveTo(L, T);
      } else if (children.size() == 1 || !IsCentre(t.direction)) {
        ELayoutDirection one = OneSided(t.direction);
        if (IsCentre(t.direction)) {
          TFlowNode* only = m_tree.Node(children[0]);
          // Measuring took a lone child on the first side whatever its hint. Placed on the second
          // it still fits the area, because opposite directions use the same size formulas.
          if (only->LayoutGroupingHint == lgTail) {
            one = SecondSide(t.direction);
          } else {
            only->LayoutGroupingHint = lgHead;
            one = FirstSide(t.direction);
          }
        }
        std::vector<TSize> sizes;
        const TExtent e = Extent(one, children, &sizes);
        const long long TW = e.Across(gap), TH = e.Along(gap);
        long long x = 0, y = 0;
        switch (one) {
          case ldHeadLeft:
            // Node and children are centred separately in the height: in a rectangle 100 high a
            // node of 40 starts at 30, while two children of 40 with a gap of 20 start at 0 and
            // 60.
            moveTo(L, T + (RH - H) / 2);
            x = L + W + spacing, y = T + (RH - TH) / 2;
            for (size_t i = 0; i < children.size(); y += sizes[i].height + gap, ++i)
              child(children[i], x, y, sizes[i], ldHeadLeft);
            break;
          case ldHeadRight:
            // The mirror case: the node goes to the right edge and children are aligned by their
            // right edges at L + maxWidth. In a measured width of 230 a node of 100 starts at 130
            // and children of 80 end at 80, which leaves the level spacing of 50.
            moveTo(L + RW - W, T + (RH - H) / 2);
            y = T + (RH - TH) / 2;
            for (size_t i = 0; i < children.size(); y += sizes[i].height + gap, ++i)
              child(children[i], L + e.maxWidth - sizes[i].width, y, sizes[i], ldHeadRight);
            break;
          case ldTopToBottom:
            moveTo(L + (RW - W) / 2, T);
            x = L + (RW - TW) / 2, y = T + H + spacing;
            for (size_t i = 0; i < children.size(); x += sizes[i].width + gap, ++i)
              child(children[i], x, y, sizes[i], OutlineRule(children[i]) ? ldOutline : ldTopToBottom);
            break;
          case ldBottomToTop:
            // Children of different height line up at their lower edge, nearest the node, so the
            // space a short subtree does not need is left above it.
            moveTo(L + (RW - W) / 2, T + RH - H);
            x = L + (RW - TW) / 2;
            for (size_t i = 0; i < children.size(); x += sizes[i].width + gap, ++i)
              child(children[i], x, T + e.maxHeight - sizes[i].height, sizes[i], ldBottomToTop);
            break;
          default:
            moveTo(L, T);
            x = L + W / 2 + gap, y = T + H + gap;
            for (size_t i = 0; i < children.size(); y += sizes[i].height + gap, ++i)
              child(children[i], x, y, sizes[i], ldOutline);
        }
      } else {
        const std::vector<TGroup> sides = Sides(t.index, t.direction);
        std::vector<TSize> firstSizes, secondSizes;
        const TExtent first = Extent(sides[0], &firstSizes), second = Extent(sides[1], &secondSizes);
        const std::vector<int>& f = sides[0].members;
        const std::vector<int>& s = sides[1].members;
        if (t.direction == ldCenterLeftRight) {
          // This branch and the next centre on the extents instead of the rectangle's own width
          // and height, so a larger rectangle leaves its surplus at the right and bottom.
          const long long M = std::max({first.Along(gap), second.Along(gap), H});
          moveTo(L + first.maxWidth + spacing, T + (M - H) / 2);
          long long y = T + (M - first.Along(gap)) / 2;
          for (size_t i = 0; i < f.size(); y += firstSizes[i].height + gap, ++i)
            child(f[i], L + first.maxWidth - firstSizes[i].width, y, firstSizes[i], ldHeadRight);
          y = T + (M - second.Along(gap)) / 2;
          for (size_t i = 0; i < s.size(); y += secondSizes[i].height + gap, ++i)
            child(s[i], L + first.maxWidth + W + 2 * spacing, y, secondSizes[i], ldHeadLeft);
        } else {
          const long long M = std::max({first.Across(gap), second.Across(gap), W});
          moveTo(L + (M - W) / 2, T + first.maxHeight + spacing);
          long long x = L + (M - first.Across(gap)) / 2;
          for (size_t i = 0; i < f.size(); x += firstSizes[i].width + gap, ++i)
            child(f[i], x, T + first.maxHeight - firstSizes[i].height, firstSizes[i], ldBottomToTop);
          x = L + (M - second.Across(gap)) / 2;
          for (size_t i = 0; i < s.size(); x += secondSizes[i].width + gap, ++i)
            child(s[i], x, T + first.maxHeight + H + 2 * spacing, secondSizes[i], ldTopToBottom);
        }
      }
      // The first child on top, so the subtrees are placed in list order.
      stack.insert(stack.end(), placed.rbegin(), placed.rend());
    }
  }
};

TTreeLayout::TTreeLayout(vcl::TComponent* owner) : TFlowLayout(owner) {}

TTreeLayout::~TTreeLayout() = default;

void TTreeLayout::SetLinkType(TLinkType value) {
  if (value == ltLine || value == ltOrthogonal) m_linkType = value;
}

void TTreeLayout::LayoutImp(TFlowChart* chart) {
  if (!RootNode || !chart) return;
  // Held from the end of placing through the batch's end, whose reroute then finds the
  // routes made since the shapes stood still.
  std::optional<TFlowChart::TObstacleHold> still;
  // Declared after `still`, so the batch ends first, while the shapes are still held.
  const TItemsUpdate update(*chart);
  TPass pass(*this, RootNode);
  const ELayoutDirection d = pass.OutlineRule(0) ? ldOutline : LayoutDirection;
  const TSize area = pass.Area(0, d);
  pass.Place(0, HorzMargin, VertMargin, area.width, area.height, d, &still);
  if (!still) still.emplace(chart);
  SetHandlePosition(RootNode, d);
}

// Measures afresh on each call. A value too large for int is saturated, and a null node gives 0 by
// 0.
void TTreeLayout::CalcArea(TFlowNode* node, int& width, int& height, ELayoutDirection direction) {
  width = height = 0;
  if (!node) return;
  TPass pass(*this, node);
  const TSize area = pass.Area(0, direction);
  width = SaturatedInt(area.width);
  height = SaturatedInt(area.height);
}

void TTreeLayout::CalcAreaGroup(const std::vector<TFlowNode*>& nodes, std::vector<int>& widths,
                                std::vector<int>& heights, ELayoutDirection direction) {
  // Results are appended, one for each node; an empty list still appends a single 0 to both
  // vectors, so neither is left empty.
  if (nodes.empty()) {
    widths.push_back(0);
    heights.push_back(0);
    return;
  }
  for (TFlowNode* node : nodes) {
    int w = 0, h = 0;
    CalcArea(node, w, h, OutlineRuleApplies(node) ? ldOutline : direction);
    widths.push_back(w);
    heights.push_back(h);
  }
}

void TTreeLayout::SetPosition(TFlowNode* node, const TRect& rect, ELayoutDirection direction) {
  if (!node) return;
  TPass pass(*this, node);
  // Moves shapes only; handles and connector types are left to SetHandlePosition. Right-aligned
  // and bottom-aligned directions keep the level spacing only if the rectangle has the size
  // CalcArea gives.
  pass.Place(0, rect.Left, rect.Top, rect.Width(), rect.Height(), direction);
}

void TTreeLayout::SetHandlePosition(TFlowNode* node, ELayoutDirection direction) {
  if (!node) return;
  // Every connector is followed, to hidden children too; a node already reached is no
  // child of a later parent, and its connector from there is left as it is.
  struct TFrame {
    TFlowNode* node;
    ELayoutDirection direction;
    int next;
  };
  // The walk's set lives in one block, freed with it: a pass over thousands of nodes makes
  // no allocation for each.
  std::pmr::monotonic_buffer_resource pool;
  std::pmr::unordered_set<const TFlowNode*> reached(&pool);
  if (node->Chart()) reached.reserve(static_cast<size_t>(node->Chart()->Nodes().GetCount()));
  reached.insert(node);
  std::vector<TFrame> stack{{node, direction, 0}};
  // No root is needed: this pass serves only as the cache of levels.
  TPass levels(*this, nullptr);
  auto outline = [&](TFlowNode* n) {
    return LayoutDirection == ldTopToBottom && OutlineEnabled && levels.Level(n) >= OutlineStartLevel;
  };
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    TFlowNode* parent = frame.node;
    if (frame.next >= parent->Links().GetCount()) {
      stack.pop_back();
      continue;
    }
    TFlowLink* link = LinkAt(parent, frame.next++);
    if (!link) continue;
    TFlowNode* end = link->GetEndNode();
    // The node's incoming connector also turns up in its list, and so do loops. They lead no
    // further down; here the arrowhead at the child's end is removed.
    if (!end || end == parent) {
      link->EndArrow().SetType(atNone);
      continue;
    }
    if (!reached.insert(end).second) continue;
    const ELayoutDirection d = frame.direction;
    link->SetType(m_linkType);
    TArrowSettings& mark = link->BeginArrow();
    // The mark at the parent's end tells its state: none at the root, a minus when expanded, a
    // plus kept visible when collapsed. Below a hidden, collapsed parent the type stays and only
    // the forced visibility goes.
    if (parent == RootNode) {
      mark.SetType(atNone);
    } else if (parent->IsExpanded()) {
      mark.SetType(atMinusCircle);
      mark.SetForceVisible(false);
    } else if (parent->GetVisible()) {
      mark.SetType(atPlusCircle);
      mark.SetForceVisible(true);
    } else {
      mark.SetForceVisible(false);
    }
    ELayoutDirection sited = d;
    ELayoutDirection next = d;
    // A centre direction lasts one level: each child continues on a single side. An unset hint
    // counts as the second side; in a layout, Place has already stamped a lone child without the
    // tail hint as head.
    if (IsCentre(d)) {
      const bool head = end->LayoutGroupingHint == lgHead;
      sited = next = head ? FirstSide(d) : SecondSide(d);
    }
    switch (sited) {
      case ldHeadLeft: link->SetBeginHandle(hfRight), link->SetEndHandle(hfLeft); break;
      case ldHeadRight: link->SetBeginHandle(hfLeft), link->SetEndHandle(hfRight); break;
      case ldTopToBottom: link->SetBeginHandle(hfBottom), link->SetEndHandle(hfTop); break;
      case ldBottomToTop: link->SetBeginHandle(hfTop), link->SetEndHandle(hfBottom); break;
      default: link->SetBeginHandle(hfBottom), link->SetEndHandle(hfLeft); break;
    }
    // Changed only after the handles are chosen: the first outline node is still entered from the
    // top, and its children then hang from its bottom edge to their left edges.
    if (outline(end)) next = ldOutline;
    stack.push_back({end, next, 0});  // `frame` is not used past this point
  }
}

TFlowNode* TTreeLayout::GetParent(TFlowNode* node) const {
  if (!node) return nullptr;
  // The first connector that ends at the node decides; later ones do not count. Its begin may be
  // null, which reads as no parent.
  for (int i = 0; i < node->Links().GetCount(); ++i)
    if (TFlowLink* link = LinkAt(node, i); link && link->GetEndNode() == node) return link->GetBeginNode();
  return nullptr;
}

int TTreeLayout::GetLevel(TFlowNode* node) const {
  if (!node) return 0;
  // The count of the chart's nodes limits the climb, so a ring of connectors on a chart of 5 nodes
  // gives 5 instead of running on.
  const int bound = node->Chart() ? node->Chart()->Nodes().GetCount() : 0;
  int level = 0;
  for (TFlowNode* parent = GetParent(node); parent && level < bound; parent = GetParent(parent)) ++level;
  return level;
}

bool TTreeLayout::OutlineRuleApplies(TFlowNode* node) const {
  return node && LayoutDirection == ldTopToBottom && OutlineEnabled && GetLevel(node) >= OutlineStartLevel;
}

TFlowLink* TTreeLayout::GetLink(TFlowNode* from, TFlowNode* to) const {
  if (!from || !to) return nullptr;
  for (int i = 0; i < from->Links().GetCount(); ++i)
    if (TFlowLink* link = LinkAt(from, i); link && link->GetBeginNode() == from && link->GetEndNode() == to)
      return link;
  return nullptr;
}

TTreeLayout::EDirection TTreeLayout::GetNodePosition(TFlowNode* node, TFlowNode* child, bool) const {
  if (!node) return edNone;
  // The loop does not stop at a match, so among several matching connectors the last one with a
  // known handle decides.
  EDirection result = edNone;
  for (int i = 0; i < node->Links().GetCount(); ++i) {
    TFlowLink* link = LinkAt(node, i);
    if (!link) continue;
    const THandleFlag b = link->BeginSite(), e = link->EndSite();
    if (child) {
      if (link->GetBeginNode() != node || link->GetEndNode() != child) continue;
      if (b == hfLeft && e == hfRight)
        result = edLeft;
      else if (b == hfRight && e == hfLeft)
        result = edRight;
      else if (b == hfTop && e == hfBottom)
        result = edUp;
      else if (b == hfBottom && e == hfTop)
        result = edDown;
      else if (b == hfBottom && e == hfLeft)
        result = edOutline;
    } else {
      // Without a child the incoming connector tells: entered at its left edge, the node grows to
      // the right. A left or top entry can also belong to an outline node, so the rule is asked
      // there.
      if (link->GetEndNode() != node) continue;
      if (e == hfRight)
        result = edLeft;
      else if (e == hfLeft)
        result = OutlineRuleApplies(node) ? edOutline : edRight;
      else if (e == hfBottom)
        result = edUp;
      else if (e == hfTop)
        result = OutlineRuleApplies(node) ? edOutline : edDown;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// Drop feedback

namespace {

bool EndsAt(TFlowLink* link, TFlowNode* node) { return link && link->GetEndNode() == node; }

// Whether a connector from another node enters the node.
bool HasParentLink(TFlowNode* node) {
  for (int i = 0; i < node->Links().GetCount(); ++i) {
    TFlowLink* link = LinkAt(node, i);
    // A loop on the node or a connector without a begin does not count as a parent.
    if (EndsAt(link, node) && link->GetBeginNode() && link->GetBeginNode() != node) return true;
  }
  return false;
}

TPointF Offset(TPointF p, double dx, double dy) { return {static_cast<float>(p.X + dx), static_cast<float>(p.Y + dy)}; }

}  // namespace

void TTreeLayout::CalcLinkMidPoints(TPointF begin, TPointF end, EDirection direction,
                                    std::vector<TPointF>& points) const {
  // The distances are absolute and the direction supplies the sign. From (0, 0) to (100, 40) going
  // right the corners are (50, 0) and (50, 40); an outline has the one corner (0, 40).
  const float dx = std::fabs(end.X - begin.X), dy = std::fabs(end.Y - begin.Y);
  switch (direction) {
    case edRight:
    case edLeft: {
      const float x = direction == edRight ? begin.X + dx / 2 : begin.X - dx / 2;
      points.push_back({x, begin.Y});
      points.push_back({x, end.Y});
      break;
    }
    case edDown:
    case edUp: {
      const float y = direction == edDown ? begin.Y + dy / 2 : begin.Y - dy / 2;
      points.push_back({begin.X, y});
      points.push_back({end.X, y});
      break;
    }
    case edOutline: points.push_back({begin.X, end.Y}); break;
    default: break;
  }
}

void TTreeLayout::DrawGhost(gfx::Graphics& graphics, const gfx::Pen& pen, TPointF begin, TPointF end,
                            EDirection direction) {
  std::vector<TPointF> points{begin};
  CalcLinkMidPoints(begin, end, direction, points);
  points.push_back(end);
  graphics.DrawLines(pen, points.data(), static_cast<int>(points.size()));
}

TPointF TTreeLayout::DrawFirstChildFrom(gfx::Graphics& graphics, const gfx::Pen& pen, TPointF q, TFlowNode* node,
                                        EDirection direction, double pixel) {
  const double W = node->GetWidth(), H = node->GetHeight();
  // q is where the node's own connector enters, so crossing the node by its width or height
  // reaches the opposite edge. Going right from (0, 0) with a width of 1000 and 15 twips a pixel,
  // the line runs from 1000 to 1150.
  TPointF start = q, end = q;
  switch (direction) {
    case edRight: start = Offset(q, W, 0), end = Offset(start, 10 * pixel, 0); break;
    case edLeft: start = Offset(q, -W, 0), end = Offset(start, -10 * pixel, 0); break;
    case edDown: start = Offset(q, 0, H), end = Offset(start, 0, 10 * pixel); break;
    case edUp: start = Offset(q, 0, -H), end = Offset(start, 0, -10 * pixel); break;
    case edOutline:
      // Below the first outline level the node is entered at the middle of its left edge, at the
      // first level in the middle of its top; both offsets lead to the middle of the bottom edge.
      start = GetLevel(node) > OutlineStartLevel ? Offset(q, W / 2, H / 2) : Offset(q, 0, H);
      end = Offset(start, 15 * pixel, 12 * pixel);
      break;
    default: return q;
  }
  if (direction == edOutline)
    DrawGhost(graphics, pen, start, end, edOutline);
  else
    graphics.DrawLine(pen, start.X, start.Y, end.X, end.Y);
  return end;
}

TPointF TTreeLayout::DrawFirstChildLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart*, TFlowLink* link,
                                        TFlowNode* node, EDirection direction, double pixel) {
  if (!link || !node) return {};
  return DrawFirstChildFrom(graphics, pen, ToPointF(link->EndPoint()), node, direction, pixel);
}

TPointF TTreeLayout::DrawNextChildLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart* chart, TFlowLink* link,
                                       EDirection direction, double pixel) {
  if (!link || !chart) return {};
  const double mw = chart->Defaults().MinWidth, mh = chart->Defaults().MinHeight;
  const TPointF begin = ToPointF(link->BeginPoint()), last = ToPointF(link->EndPoint());
  TPointF end = last;
  if (direction == edDown || direction == edUp) {
    const double childWidth = link->GetEndNode() ? link->GetEndNode()->GetWidth() : 0;
    // From the middle of the last child this leaves 5 pixels before the new box. With a child 1000
    // wide, a minimum width of 600 and 15 twips a pixel the shift is 500 + 300 + 75 = 875, and the
    // box starts at 575, 75 beyond the child.
    end = Offset(last, childWidth / 2 + mw / 2 + 5 * pixel, 0);
  } else {
    end = Offset(last, 0, mh + 10 * pixel);
  }
  DrawGhost(graphics, pen, begin, end, direction);
  return end;
}

TPointF TTreeLayout::DrawFirstOnSideLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart*, TFlowNode* node,
                                         EDirection direction, double pixel) {
  if (!node) return {};
  const double y = node->GetTop() + node->GetHeight() / 2.0;
  const bool right = direction == edRight;
  const TPointF start{static_cast<float>(right ? node->GetLeft() + node->GetWidth() : node->GetLeft()),
                      static_cast<float>(y)};
  const TPointF end = Offset(start, right ? 20 * pixel : -20 * pixel, 0);
  graphics.DrawLine(pen, start.X, start.Y, end.X, end.Y);
  return end;
}

TPointF TTreeLayout::CalcLinkEndPoint(TFlowNode* node, TFlowLink* link, EDirection direction) const {
  if (!node || !link) return {};
  TFlowChart* chart = node->Chart();
  const double pixel = PixelTwips();
  const double mw = chart ? chart->Defaults().MinWidth : 0, mh = chart ? chart->Defaults().MinHeight : 0;
  TNodeLinks& links = node->Links();
  const int i = links.IndexOf(link), last = links.GetCount() - 1;
  // Below the top level the first entry of the list is taken to be the connector from the parent,
  // so the search for a neighbour stops before it.
  const int first = GetLevel(node) == 0 ? 0 : 1;
  // 1 drops behind the reference; other values that get here drop before it.
  const bool after = DropPosition == 1;
  const int step = after ? 1 : -1;
  TFlowLink* neighbour = nullptr;
  // At the end of the list, or with a link the node does not hold, there is no neighbour and the
  // reference's own box decides below.
  if (i >= 0 && (after ? i < last : i > first)) neighbour = LinkAt(node, i + step);
  TFlowNode* reference = link->GetEndNode();
  // Across the centre of a left-and-right tree the neighbour is the next one on the
  // reference's own side.
  if (neighbour && reference && LayoutDirection == ldCenterLeftRight && (direction == edRight || direction == edLeft) &&
      reference->LayoutGroupingHint != lgUnspecified) {
    const EGroupingHint side = reference->LayoutGroupingHint;
    auto onSide = [&](TFlowLink* l) { return l && l->GetEndNode() && l->GetEndNode()->LayoutGroupingHint == side; };
    if (!onSide(neighbour)) {
      // The direct neighbour has just failed the test, so the search goes on from two steps away.
      // If none is on the side, it stays null and the drop counts as at that side's end.
      neighbour = nullptr;
      for (int j = i + 2 * step; after ? j <= last : j >= first; j += step)
        if (TFlowLink* candidate = LinkAt(node, j); onSide(candidate)) {
          neighbour = candidate;
          break;
        }
    }
  }
  const TPointF k = ToPointF(link->EndPoint());
  const bool vertical = direction == edDown || direction == edUp;
  if (neighbour) {
    const TPointF n = ToPointF(neighbour->EndPoint());
    // Half way to the neighbour: with k at 100 and the neighbour at 300, dropping after gives 200.
    if (vertical) return after ? Offset(k, std::fabs((n.X - k.X) / 2), 0) : Offset(k, -std::fabs((k.X - n.X) / 2), 0);
    return after ? Offset(k, 0, std::fabs((n.Y - k.Y) / 2)) : Offset(k, 0, -std::fabs((k.Y - n.Y) / 2));
  }
  if (!reference) return k;
  if (vertical) {
    // Half the minimum size leads to the centre of the preview box, and 5 pixels keep it clear of
    // the reference.
    const double x = after ? reference->GetLeft() + reference->GetWidth() + mw / 2 + 5 * pixel
                           : reference->GetLeft() - 5 * pixel - mw / 2;
    return {static_cast<float>(x), k.Y};
  }
  const double y = after ? reference->GetTop() + reference->GetHeight() + mh / 2 + 5 * pixel
                         : reference->GetTop() - 5 * pixel - mh / 2;
  return {k.X, static_cast<float>(y)};
}

TPointF TTreeLayout::DrawLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart*, TFlowLink* link,
                              TFlowNode* parent, TFlowNode*, EDirection direction, double) {
  if (!link || !parent) return {};
  const TPointF begin = ToPointF(link->BeginPoint());
  const TPointF end = CalcLinkEndPoint(parent, link, direction);
  DrawGhost(graphics, pen, begin, end, direction);
  return end;
}

TFlowNode* TTreeLayout::DetermineNextChildPosition(EDirection direction, TFlowNode* parent,
                                                   std::vector<TFlowNode*> children, TFlowNode*& child,
                                                   TFlowLink*& link) const {
  child = nullptr;
  link = nullptr;
  const bool byLeft = direction == edDown || direction == edUp;
  const bool centreRoot = parent && parent == RootNode && LayoutDirection == ldCenterLeftRight;
  // The farthest child by position is sought, not the last in the list, and on equal keys the
  // later one wins.
  long long best = LLONG_MIN;
  for (TFlowNode* candidate : children) {
    if (!candidate || !candidate->GetVisible()) continue;
    if (centreRoot) {
      // Around the centre root the heads are on the left and the tails on the right, so only
      // children of the side asked for compete.
      const EGroupingHint side = direction == edRight ? lgTail : direction == edLeft ? lgHead : lgUnspecified;
      if (candidate->LayoutGroupingHint != side || !GetLink(parent, candidate)) continue;
    }
    const long long key = byLeft ? candidate->GetLeft() : candidate->GetTop();
    if (key >= best) best = key, child = candidate;
  }
  if (child) link = GetLink(parent, child);
  // `child` can stay set while `link` is null, so a caller that reads the out parameters must test
  // both.
  return child && link ? child : nullptr;
}

void TTreeLayout::OnPostPaint(vcl::TCanvas* canvas, TFlowChart* chart, bool) {
  if (!DropTargetNode || !canvas || !canvas->Handle() || !chart) return;
  gfx::Graphics graphics(*canvas->Handle());
  graphics.SetPageUnit(gfx::Unit::Pixel);
  const int zoom = chart->GetZoom();
  if (zoom != 100) graphics.ScaleTransform(zoom / 100.0f, zoom / 100.0f);
  graphics.TranslateTransform(static_cast<float>(-chart->ScrollX()), static_cast<float>(-chart->ScrollY()));
  graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
  const double pixel = PixelTwips();
  const gfx::Pen linkPen(gfx::Color(255, 200, 0, 0), static_cast<float>(static_cast<int>(pixel * 2)));
  const gfx::SolidBrush boxFill(gfx::Color(75, 200, 0, 0));
  const gfx::Pen boxPen(gfx::Color(255, 200, 0, 0), static_cast<float>(pixel));
  const float mw = static_cast<float>(chart->Defaults().MinWidth), mh = static_cast<float>(chart->Defaults().MinHeight);

  // With position 2 the preview shows a new child of the reference; otherwise DropTargetNode is
  // the parent and the reference is the sibling beside the drop.
  TFlowNode* anchor = DropPosition == 2 ? DropReferenceNode : DropTargetNode;
  TFlowNode* reference = DropPosition == 2 ? nullptr : DropReferenceNode;
  if (!anchor) return;
  EDirection s = GetNodePosition(anchor, reference);
  const bool hasParent = HasParentLink(anchor);
  bool emptySide = false;
  // A node that nothing enters has no handle to read, so the layout's direction decides.
  if (DropPosition == 2 && s == edNone && !hasParent) {
    switch (LayoutDirection) {
      case ldHeadLeft: s = edRight; break;
      case ldHeadRight: s = edLeft; break;
      case ldTopToBottom: s = OutlineRuleApplies(anchor) ? edOutline : edDown; break;
      case ldBottomToTop: s = edUp; break;
      case ldCenterTopBottom: s = edDown; break;
      case ldCenterLeftRight: {
        int heads = 0, tails = 0;
        for (int i = 0; i < anchor->Links().GetCount(); ++i) {
          TFlowLink* link = LinkAt(anchor, i);
          if (!link || link->GetBeginNode() != anchor || !link->GetEndNode()) continue;
          heads += link->GetEndNode()->LayoutGroupingHint == lgHead;
          tails += link->GetEndNode()->LayoutGroupingHint == lgTail;
        }
        // The side with fewer children is chosen, the left on a tie: two heads and one tail give
        // the right. If just one side is empty, it is the one chosen.
        s = tails < heads ? edRight : edLeft;
        emptySide = heads == 0 || tails == 0;
        break;
      }
      default: break;
    }
  }
  if (s == edNone) return;

  // The end point lies in the middle of the box edge that faces the connector: the right edge
  // going left, the top going down, the bottom going up, otherwise the left.
  auto box = [&](TPointF e) {
    gfx::RectF r{e.X, e.Y - mh / 2, mw, mh};
    if (s == edLeft) r.X = e.X - mw;
    if (s == edDown || s == edUp) r = {e.X - mw / 2, s == edDown ? e.Y : e.Y - mh, mw, mh};
    graphics.FillRectangle(boxFill, r);
    graphics.DrawRectangle(boxPen, r);
  };

  if (DropPosition == 2 && anchor->Links().GetCount() == 0) {
    const double left = anchor->GetLeft(), top = anchor->GetTop(), W = anchor->GetWidth(), H = anchor->GetHeight();
    // There is no connector to take the entry point from, so q is put where one would enter, as
    // DrawFirstChildFrom expects.
    TPointF q{static_cast<float>(left), static_cast<float>(top + H / 2)};
    if (s == edLeft) q.X = static_cast<float>(left + W);
    // The same boundary as in DrawFirstChildFrom: up to OutlineStartLevel the node counts as
    // entered from the top, deeper ones from the left.
    if (s == edDown || (s == edOutline && GetLevel(anchor) <= OutlineStartLevel))
      q = {static_cast<float>(left + W / 2), static_cast<float>(top)};
    if (s == edUp) q = {static_cast<float>(left + W / 2), static_cast<float>(top + H)};
    box(DrawFirstChildFrom(graphics, linkPen, q, anchor, s, pixel));
    return;
  }

  for (int i = 0; i < anchor->Links().GetCount(); ++i) {
    TFlowLink* link = LinkAt(anchor, i);
    if (!link) continue;
    // A node without a parent has no connector from above to start from, so its first connector
    // stands in to run the body once.
    const bool matches = reference ? link->GetBeginNode() == anchor && link->GetEndNode() == reference
                                   : EndsAt(link, anchor) || (DropPosition == 2 && !hasParent && i == 0);
    if (!matches) continue;
    TPointF end;
    if (DropPosition == 2) {
      TFlowNode* last = nullptr;
      TFlowLink* lastLink = nullptr;
      if (HasChildNode(anchor)) {
        std::vector<TFlowNode*> children;
        GetChildNodes(anchor, children);
        DetermineNextChildPosition(s, anchor, children, last, lastLink);
      }
      if (last && lastLink)
        end = DrawNextChildLink(graphics, linkPen, chart, lastLink, s, pixel);
      else if (HasChildNode(anchor) && (s == edRight || s == edLeft) && emptySide)
        end = DrawFirstOnSideLink(graphics, linkPen, chart, anchor, s, pixel);
      else
        end = DrawFirstChildLink(graphics, linkPen, chart, link, anchor, s, pixel);
    } else {
      end = DrawLink(graphics, linkPen, chart, link, anchor, reference, s, pixel);
    }
    box(end);
  }
}
