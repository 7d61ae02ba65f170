#include "lv/diagram/FishBoneLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowPaint.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"

namespace {

using platform::RoundedInt;
using platform::SaturatedInt;
using platform::TruncatedInt;

double MaxOf(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double SumOf(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum;
}

// The extent of a row or stack of measured subtrees with a gap between neighbours.
double Span(const std::vector<double>& sizes, int gap) {
  return sizes.empty() ? 0.0 : SumOf(sizes) + static_cast<double>(sizes.size() - 1) * gap;
}

bool Horizontal(TFishBoneLayout::EDirection d) {
  return d == TFishBoneLayout::dirLeft || d == TFishBoneLayout::dirRight || d == TFishBoneLayout::dirNone;
}

}  // namespace

// One node of a pass: where it lies, its two groups in the order they are used, and its
// measured area.
struct TFishBoneLayout::TTreeEntry {
  TFlowNode* node = nullptr;
  EDirection d = dirNone;
  EShape s = shNone;
  EDirection parentDir = dirNone;
  int parent = -1;
  int order = 0;              // the place among the parent's children
  std::vector<int> children;  // in connector order
  std::vector<int> head;      // in the order of use
  std::vector<int> tail;
  double width = 0, height = 0;
  // The area the parent gives the subtree.
  double x = 0, y = 0, areaWidth = 0, areaHeight = 0;
};

// One pass's view of the subtree: every node once, in the order it was reached. A parent
// always comes before its children.
struct TFishBoneLayout::TTree {
  using TEntry = TTreeEntry;
  std::vector<TEntry> entries;
  std::unordered_map<const TFlowNode*, int> index;

  // Gives a child its area.
  void Give(int child, double x, double y, double width, double height) {
    TEntry& c = entries[static_cast<size_t>(child)];
    c.x = x;
    c.y = y;
    c.areaWidth = width;
    c.areaHeight = height;
  }

  void Sizes(const std::vector<int>& group, std::vector<double>& widths, std::vector<double>& heights) const {
    widths.clear();
    heights.clear();
    for (int i : group) {
      widths.push_back(entries[static_cast<size_t>(i)].width);
      heights.push_back(entries[static_cast<size_t>(i)].height);
    }
  }
};

// The widths and heights of a parent's two groups: the head (A) and the tail (B). Held by
// the pass and filled again for each parent.
struct TFishBoneLayout::TGroupSizes {
  std::vector<double> Aw, Ah, Bw, Bh;
};

TFishBoneLayout::TFishBoneLayout(vcl::TComponent* owner) : TFlowLayout(owner) {}

TFishBoneLayout::~TFishBoneLayout() { RemoveCenterLine(); }

void TFishBoneLayout::SetLayoutDirection(ELayoutDirection value) {
  if (value == ldHeadLeft || value == ldHeadRight) m_direction = value;
}

int TFishBoneLayout::UsedAngle() const { return std::clamp(Angle, 1, 89); }

double TFishBoneLayout::Tangent() const { return std::tan(UsedAngle() * std::numbers::pi / 180.0); }

// ---------------------------------------------------------------------------------------
// Measuring

std::unique_ptr<TFishBoneLayout::TTree> TFishBoneLayout::Measure(TFlowNode* node, EDirection d, EShape s) {
  auto tree = std::make_unique<TTree>();
  if (!node) return tree;
  if (TFlowChart* chart = node->Chart()) {
    const size_t most = static_cast<size_t>(chart->Nodes().GetCount()) + 1;
    tree->entries.reserve(most);
    tree->index.reserve(most);
  }
  tree->entries.push_back({});
  tree->entries[0].node = node;
  tree->entries[0].d = d == dirNone ? dirLeft : d;
  tree->entries[0].s = s;
  tree->index.emplace(node, 0);
  Reach(*tree);
  // Children come after their parent, so backwards every child is measured first.
  TGroupSizes sizes;
  for (size_t n = tree->entries.size(); n-- > 0;) MeasureEntry(*tree, tree->entries[n], sizes);
  return tree;
}

// Reaches the nodes depth first, the first child first; a node takes as children only the
// nodes no one reached before it.
void TFishBoneLayout::Reach(TTree& tree) {
  std::vector<int> stack{0};
  std::vector<TFlowNode*> found, fresh;
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    found.clear();
    fresh.clear();
    GetChildNodes(tree.entries[static_cast<size_t>(at)].node, found);
    for (TFlowNode* child : found)
      if (tree.index.emplace(child, -1).second) fresh.push_back(child);
    if (fresh.empty()) continue;
    AddChildren(tree, at, fresh);
    const TTree::TEntry& parent = tree.entries[static_cast<size_t>(at)];
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) stack.push_back(*it);
  }
}

// The fresh children of the entry at `at` join the tree in their two groups, with the
// direction and shape of their group.
void TFishBoneLayout::AddChildren(TTree& tree, int at, const std::vector<TFlowNode*>& fresh) {
  std::vector<TFlowNode*> head, tail;
  SubgroupNodes(fresh, head, tail);
  const EDirection pd = tree.entries[static_cast<size_t>(at)].d;
  const EShape ps = tree.entries[static_cast<size_t>(at)].s;
  EDirection headDir = dirLeft, tailDir = dirRight;
  EShape headShape = ps, tailShape = ps;
  if (Horizontal(pd)) {
    headDir = dirAbove;
    tailDir = dirBelow;
    headShape = pd == dirRight ? shRising : shFalling;
    tailShape = pd == dirRight ? shFalling : shRising;
  }
  if (ps != shNone && pd != dirAbove) {
    std::reverse(head.begin(), head.end());
    std::reverse(tail.begin(), tail.end());
  }
  auto add = [&](TFlowNode* child, EDirection cd, EShape cs) {
    const int i = static_cast<int>(tree.entries.size());
    tree.entries.push_back({});
    TTree::TEntry& e = tree.entries.back();
    e.node = child;
    e.d = cd;
    e.s = cs;
    e.parentDir = pd;
    e.parent = at;
    tree.index[child] = i;
    return i;
  };
  std::vector<int> headIdx, tailIdx;
  for (TFlowNode* child : head) headIdx.push_back(add(child, headDir, headShape));
  for (TFlowNode* child : tail) tailIdx.push_back(add(child, tailDir, tailShape));
  TTree::TEntry& parent = tree.entries[static_cast<size_t>(at)];
  for (TFlowNode* child : fresh) {
    const int i = tree.index[child];
    tree.entries[static_cast<size_t>(i)].order = static_cast<int>(parent.children.size());
    parent.children.push_back(i);
  }
  parent.head = std::move(headIdx);
  parent.tail = std::move(tailIdx);
}

// The area of one entry, its children measured.
void TFishBoneLayout::MeasureEntry(const TTree& tree, TTree::TEntry& e, TGroupSizes& sizes) {
  const double W = e.node->GetWidth(), H = e.node->GetHeight();
  if (e.children.empty()) {
    e.width = W + H / Tangent();
    e.height = H;
    return;
  }
  tree.Sizes(e.head, sizes.Aw, sizes.Ah);
  tree.Sizes(e.tail, sizes.Bw, sizes.Bh);
  if (Horizontal(e.d))
    MeasureAlongBone(e, sizes);
  else
    MeasureStacked(e, sizes);
}

// A parent on a horizontal bone: its groups stand above and below it.
void TFishBoneLayout::MeasureAlongBone(TTree::TEntry& e, const TGroupSizes& sizes) const {
  const double t = Tangent();
  const double HS = HorzSpacing, VS = VertSpacing;
  const double W = e.node->GetWidth(), H = e.node->GetHeight();
  const double up = std::max(H / 2, VS + MaxOf(sizes.Ah));
  const double down = std::max(H / 2, VS + MaxOf(sizes.Bh));
  const double span = std::max(Span(sizes.Aw, HorzSpacing), Span(sizes.Bw, HorzSpacing));
  if (e.s == shNone) {
    e.height = 2 * std::max(up, down);
    e.width = span + std::max(MaxOf(sizes.Ah), MaxOf(sizes.Bh)) / t + HS + W;
  } else {
    e.height = up + down;
    e.width = W + span + H / t + HS + VS / t;
  }
}

// A parent on a slanted bone: its groups are stacked on either side of the bone.
void TFishBoneLayout::MeasureStacked(TTree::TEntry& e, const TGroupSizes& sizes) const {
  const double t = Tangent();
  const double HS = HorzSpacing, VS = VertSpacing;
  const double W = e.node->GetWidth(), H = e.node->GetHeight();
  double stackA = Span(sizes.Ah, VertSpacing), stackB = Span(sizes.Bh, VertSpacing);
  if (Stagger) (e.d == dirAbove ? stackB : stackA) += VS / 2;
  const bool slanted = (e.s == shFalling && e.d == dirAbove) || (e.s == shRising && e.d == dirBelow);
  const double halfWidth = W / 2 + (slanted ? H / t : 0.0);
  e.height = std::max(stackA, stackB) + H + VS;
  e.width = std::max(HS + MaxOf(sizes.Aw), halfWidth) + std::max(HS + MaxOf(sizes.Bw), halfWidth);
}

void TFishBoneLayout::CalcArea(TFlowNode* node, EDirection d, EShape s, double& width, double& height) {
  width = height = 0;
  if (!node) return;
  const auto tree = Measure(node, d, s);
  width = tree->entries[0].width;
  height = tree->entries[0].height;
}

void TFishBoneLayout::CalcWidthAndHeight(const std::vector<TFlowNode*>& nodes, EDirection d, EShape s,
                                         std::vector<double>& widths, std::vector<double>& heights) {
  for (TFlowNode* node : nodes) {
    double w = 0, h = 0;
    CalcArea(node, d, s, w, h);
    widths.push_back(w);
    heights.push_back(h);
  }
}

// ---------------------------------------------------------------------------------------
// Placing

void TFishBoneLayout::Place(TTree& tree, double x, double y, double width, double height) {
  if (tree.entries.empty()) return;
  tree.entries[0].x = x;
  tree.entries[0].y = y;
  tree.entries[0].areaWidth = width;
  tree.entries[0].areaHeight = height;
  TGroupSizes sizes;
  // Parents come first, so each subtree has its area before it is placed.
  for (TTree::TEntry& e : tree.entries) {
    if (e.children.empty()) {
      PlaceLeaf(e);
      continue;
    }
    tree.Sizes(e.head, sizes.Aw, sizes.Ah);
    tree.Sizes(e.tail, sizes.Bw, sizes.Bh);
    if (!Horizontal(e.d))
      PlaceStacked(tree, e, sizes);
    else if (e.s == shNone)
      PlaceOnSpine(tree, e, sizes);
    else
      PlaceAlongBone(tree, e, sizes);
  }
}

// A node without children fills its area at the side its direction and shape give.
void TFishBoneLayout::PlaceLeaf(TTree::TEntry& e) const {
  TFlowNode* node = e.node;
  const double t = Tangent();
  const double X = e.x, Y = e.y, Wd = e.areaWidth, Ht = e.areaHeight;
  const double W = node->GetWidth(), H = node->GetHeight();
  const bool falling = e.s == shFalling;
  double left = X + Wd - W - (falling ? 0.0 : Ht / t), top = Y;
  switch (e.d) {
    case dirRight: left = X + (falling ? Ht / t : 0.0); break;
    case dirAbove: left = X + (falling ? H : Ht - H) / t; break;
    case dirBelow:
      left = X + (falling ? Ht : H - Ht) / t;
      top = Y + Ht - H;
      break;
    default: break;
  }
  node->SetLeft(RoundedInt(left));
  node->SetTop(RoundedInt(top));
}

// The head on the spine: every main cause gets an area of the same height on both sides
// of the spine, which lies at Y + m.
void TFishBoneLayout::PlaceOnSpine(TTree& tree, TTree::TEntry& e, const TGroupSizes& sizes) const {
  const double t = Tangent();
  const double HS = HorzSpacing, VS = VertSpacing;
  const double X = e.x, Y = e.y, Wd = e.areaWidth;
  const int Hi = e.node->GetHeight();
  const double W = e.node->GetWidth(), H = Hi, halfH = Hi / 2;
  const double maxAh = MaxOf(sizes.Ah);
  const double up = std::max(H / 2, VS + maxAh);
  const double down = std::max(H / 2, VS + MaxOf(sizes.Bh));
  const double m = std::max(up, down);
  double cx = X + Wd - (W + (m - VS) / t);
  double cy = Y + up - (VS + maxAh);
  for (size_t i = 0; i < e.head.size(); ++i) {
    cx -= sizes.Aw[i] + HS;
    tree.Give(e.head[i], cx, cy, sizes.Aw[i], m - VS);
  }
  cx = X + Wd - W;
  cy = Y + m + VS;
  for (size_t i = 0; i < e.tail.size(); ++i) {
    cx -= sizes.Bw[i] + HS;
    tree.Give(e.tail[i], cx, cy, sizes.Bw[i], m - VS);
  }
  e.node->SetLeft(RoundedInt(X + Wd - W));
  e.node->SetTop(RoundedInt(Y + m - halfH));
}

// A cause on a horizontal bone off a slanted one: its head group in a row above the bone,
// its tail group in a row below, both running from the bone's free end.
void TFishBoneLayout::PlaceAlongBone(TTree& tree, TTree::TEntry& e, const TGroupSizes& sizes) const {
  const double t = Tangent();
  const double HS = HorzSpacing, VS = VertSpacing;
  const double X = e.x, Y = e.y, Wd = e.areaWidth;
  const int Hi = e.node->GetHeight();
  const double W = e.node->GetWidth(), H = Hi, halfH = Hi / 2;
  const bool falling = e.s == shFalling;
  const double g = falling ? 1.0 : -1.0;
  const double maxAh = MaxOf(sizes.Ah);
  const double up = std::max(H / 2, VS + maxAh);
  const bool left = e.d == dirLeft;
  // One row: leftwards from `cx` for a bone pointing left, rightwards otherwise.
  const auto row = [&](const std::vector<int>& group, const std::vector<double>& widths,
                       const std::vector<double>& heights, double cx, double cy) {
    for (size_t i = 0; i < group.size(); ++i) {
      if (left) cx -= widths[i] + HS;
      tree.Give(group[i], cx, cy, widths[i], heights[i]);
      if (!left) cx += widths[i] + HS;
    }
  };
  const double headX =
      left ? X + Wd + HS - (falling ? 0.0 : 2 * (up - VS) / t) : X + (falling ? 2 * (up - VS) / t : 0.0);
  row(e.head, sizes.Aw, sizes.Ah, headX, Y + up - (VS + maxAh));
  row(e.tail, sizes.Bw, sizes.Bh, (left ? X + Wd + HS : X) + g * (VS + up) / t, Y + up + VS);
  e.node->SetTop(RoundedInt(Y + maxAh + VS - halfH));
  if (left)
    e.node->SetLeft(RoundedInt(X + g * (up - halfH) / t));
  else
    e.node->SetLeft(RoundedInt(X + Wd - W + (falling ? (up - halfH) / t : -(halfH + up) / t)));
}

// Stacked along a slanted bone whose line runs through x = X + LA + HS + g (y - Y) / t:
// the head group on its left, the tail group on its right, the free height shared out.
void TFishBoneLayout::PlaceStacked(TTree& tree, TTree::TEntry& e, const TGroupSizes& sizes) const {
  const double t = Tangent();
  const double HS = HorzSpacing, VS = VertSpacing;
  const double X = e.x, Y = e.y, Ht = e.areaHeight;
  const int Wi = e.node->GetWidth(), Hi = e.node->GetHeight();
  const double H = Hi, halfW = Wi / 2;
  const bool falling = e.s == shFalling;
  const double g = falling ? 1.0 : -1.0;
  const bool above = e.d == dirAbove;
  const double nA = static_cast<double>(e.head.size()), nB = static_cast<double>(e.tail.size());
  const double stackA = Span(sizes.Ah, VertSpacing), stackB = Span(sizes.Bh, VertSpacing);
  const double LA = std::max(MaxOf(sizes.Aw), halfW + (falling ? 0.0 : H / t) - HS);
  const double y0 = above ? Y + H + VS : Y;
  double freeA = Ht - H - VS - stackA, freeB = Ht - H - VS - stackB;
  if (Stagger) {
    if (above) {
      freeA -= std::min(VS / 2, std::max(0.0, VS / 2 + stackB - stackA));
      freeB -= VS / 2;
    } else {
      freeA -= VS / 2;
      freeB -= std::min(VS / 2, std::max(0.0, VS / 2 + stackA - stackB));
    }
  }
  const double gapA = freeA / (nA + 1), gapB = freeB / (nB + 1);
  double yA = y0 + gapA + (Stagger && !above ? VS / 2 : 0.0);
  for (size_t i = 0; i < e.head.size(); ++i) {
    tree.Give(e.head[i], X + LA + g * (yA - Y) / t - sizes.Aw[i], yA, sizes.Aw[i], sizes.Ah[i]);
    yA += sizes.Ah[i] + VS + gapA;
  }
  double yB = y0 + gapB + (Stagger && above ? VS / 2 : 0.0);
  for (size_t i = 0; i < e.tail.size(); ++i) {
    tree.Give(e.tail[i], X + LA + 2 * HS + g * (yB - Y) / t, yB, sizes.Bw[i], sizes.Bh[i]);
    yB += sizes.Bh[i] + VS + gapB;
  }
  const int top = TruncatedInt(above ? Y : Y + Ht - H);
  e.node->SetTop(top);
  if (above)
    e.node->SetLeft(RoundedInt(X + LA + HS - halfW + g * H / t));
  else
    e.node->SetLeft(RoundedInt(X + LA + HS + g * (top - Y) / t - halfW));
}

void TFishBoneLayout::SetArea(TFlowNode* node, double x, double y, double width, double height, EDirection d,
                              EShape s) {
  if (!node) return;
  auto tree = Measure(node, d, s);
  Place(*tree, x, y, width, height);
}

// ---------------------------------------------------------------------------------------
// Bones

namespace {

// Brings the connectors, each named once, to the front in the order given, as one
// BringToFront after the other would, with a single sort of the item list instead of one
// per connector.
void BringToFrontInOrder(TFlowChart* chart, const std::vector<TFlowLink*>& order) {
  if (order.empty()) return;
  if (!chart) {
    for (TFlowLink* link : order) link->BringToFront();
    return;
  }
  TFlowItems& items = chart->Items();
  // Already on top in this order, as after the previous pass: nothing moves, nothing to tell.
  const int from = items.GetCount() - static_cast<int>(order.size());
  bool inPlace = from >= 0;
  for (size_t i = 0; inPlace && i < order.size(); ++i) inPlace = items.GetItem(from + static_cast<int>(i)) == order[i];
  if (inPlace) return;
  const bool wasLoading = items.IsLoading();
  int z = items.GetCount() + 1;
  for (const TFlowLink* link : order) z = std::max(z, link->ZOrder() + 1);
  items.SetLoading(true);
  for (TFlowLink* link : order) link->SetZOrder(z++);
  items.SetLoading(wasLoading);
  items.Sort();
  for (TFlowLink* link : order) link->Repaint(ctOrder);
}

}  // namespace

void TFishBoneLayout::Bone(TFlowLink* link, TFlowNode* node, EDirection d, EDirection p) {
  TFlowNode* child = link->GetEndNode();
  const bool head = child->LayoutGroupingHint == lgHead;
  link->EndArrow().SetType(child->IsExpanded() ? atNone : atPlusCircle);
  if (p == dirNone) {
    link->BeginArrow().SetType(atNone);
    link->SetBeginHandle(hfLeft);
    link->SetEndHandle(head ? hfBottom : hfTop);
  } else {
    if (node->IsExpanded()) link->BeginArrow().SetType(atMinusCircle);
    switch (d) {
      // clang-format off
      case dirLeft: link->SetBeginHandle(hfRight); link->SetEndHandle(head ? hfBottom : hfTop); break;
      case dirRight: link->SetBeginHandle(hfLeft); link->SetEndHandle(head ? hfBottom : hfTop); break;
      case dirAbove: link->SetBeginHandle(hfBottom); link->SetEndHandle(head ? hfRight : hfLeft); break;
      case dirBelow: link->SetBeginHandle(hfTop); link->SetEndHandle(head ? hfRight : hfLeft); break;
      // clang-format on
      default: break;
    }
  }
  // The heads and the caption follow a bend that moved.
  const TPoint bend = CalcLinkMidPoint(link->BeginPoint(), link->EndPoint(), d, p, /*unplaced=*/false);
  TFlowPoints& points = link->Points();
  if (points.Count() == 1 && points.Item(0) == bend) return;
  points.Clear();
  points.Add(bend);
  link->UpdatePoints();
}

void TFishBoneLayout::Connect(TTree& tree) {
  if (tree.entries.empty()) return;
  // Depth first, as a recursion would go: the bones to a child, then the child's subtree,
  // then the bones to the next child. The bones come to the front in that order.
  struct TFrame {
    size_t entry;
    std::vector<std::pair<int, TFlowLink*>> bones;  // by the child's place, then connector order
    size_t next = 0;                                // the next bone
    size_t child = 0;                               // the next child
  };
  std::vector<TFrame> stack;
  std::vector<TFlowLink*> fronts;
  auto enter = [&](size_t at) {
    const TTree::TEntry& e = tree.entries[at];
    TFlowNode* node = e.node;
    TNodeLinks& list = node->Links();
    if (e.children.empty()) {
      // What leads away from here leads to hidden nodes.
      for (int i = 0; i < list.GetCount(); ++i)
        if (auto* link = dynamic_cast<TFlowLink*>(list.GetItem(i)); link && link->GetBeginNode() == node) {
          link->BeginArrow().SetType(atNone);
          link->BeginArrow().SetForceVisible(false);
        }
      return;
    }
    TFrame frame{at, {}};
    for (int i = 0; i < list.GetCount(); ++i) {
      auto* link = dynamic_cast<TFlowLink*>(list.GetItem(i));
      if (!link) continue;
      link->SetType(ltCustom);
      const auto found = tree.index.find(link->GetEndNode());
      if (found == tree.index.end() || link->GetEndNode() == node) continue;
      const TTree::TEntry& child = tree.entries[static_cast<size_t>(found->second)];
      if (child.parent == static_cast<int>(at)) frame.bones.emplace_back(child.order, link);
    }
    std::stable_sort(frame.bones.begin(), frame.bones.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    stack.push_back(std::move(frame));
  };
  enter(0);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TTree::TEntry& e = tree.entries[frame.entry];
    if (frame.child == e.children.size()) {
      stack.pop_back();
      continue;
    }
    const int k = static_cast<int>(frame.child++);
    for (; frame.next < frame.bones.size() && frame.bones[frame.next].first == k; ++frame.next) {
      fronts.push_back(frame.bones[frame.next].second);
      Bone(frame.bones[frame.next].second, e.node, e.d, e.parentDir);
    }
    enter(static_cast<size_t>(e.children[static_cast<size_t>(k)]));  // may move the frames
  }
  // A connector is a bone of its begin node alone, so each is named once.
  BringToFrontInOrder(tree.entries[0].node->Chart(), fronts);
}

void TFishBoneLayout::SetHandlePosition(TFlowNode* node, EDirection d, EDirection parent) {
  if (!node) return;
  auto tree = Measure(node, d, parent == dirNone ? shNone : shFalling);
  tree->entries[0].d = d;
  tree->entries[0].parentDir = parent;
  Connect(*tree);
}

TPoint TFishBoneLayout::CalcLinkMidPoint(TPoint begin, TPoint end, EDirection d, EDirection parent,
                                         bool unplaced) const {
  const long long run = RoundedInt(std::abs(static_cast<double>(end.Y) - begin.Y) / Tangent());
  if (parent == dirNone) return {SaturatedInt(d == dirLeft && unplaced ? end.X - run : end.X + run), begin.Y};
  if (d == dirLeft) return {SaturatedInt(end.X + run), begin.Y};
  if (d == dirRight) return {SaturatedInt(end.X - run), begin.Y};
  int k = parent == dirLeft ? 1 : -1;
  if (unplaced) k = -k;
  return {SaturatedInt(begin.X + k * run), end.Y};
}

// ---------------------------------------------------------------------------------------
// The pass and the spine

void TFishBoneLayout::LayoutImp(TFlowChart* chart) {
  if (!RootNode || !chart) return;
  TFlowItems& items = chart->Items();
  items.BeginUpdate();
  struct TEnd {
    TFlowItems& items;
    ~TEnd() { items.EndUpdate(); }
  } end{items};
  auto tree = Measure(RootNode, dirLeft, shNone);
  Place(*tree, HorzMargin, VertMargin, tree->entries[0].width, tree->entries[0].height);
  tree->entries[0].parentDir = dirNone;
  Connect(*tree);
  bool anyVisible = false;
  TNodeLinks& links = RootNode->Links();
  for (int i = 0; i < links.GetCount() && !anyVisible; ++i) anyVisible = links.GetItem(i)->GetVisible();
  if (anyVisible)
    AddCenterLine(RootNode);
  else
    RemoveCenterLine();
  if (m_direction == ldHeadLeft) FlipHorizontally(chart);
}

void TFishBoneLayout::EndLayoutImp() { RemoveCenterLine(); }

void TFishBoneLayout::AddCenterLine(TFlowNode* root) {
  RemoveCenterLine();
  if (!root || root->Links().GetCount() == 0) return;
  const TPoint from = root->Links().GetItem(0)->BeginPoint();
  const int c = m_direction == ldHeadRight ? 0 : root->GetWidth();
  // Made without a chart: it is in no item list, and can never outlive the chart it is
  // drawn on.
  m_spine = std::make_unique<TFlowLink>(nullptr, ltLine, TRect{HorzMargin + c, from.Y, from.X + c, from.Y}, true);
  m_spine->Selectable = false;
}

void TFishBoneLayout::RemoveCenterLine() { m_spine.reset(); }

vcl::TRect TFishBoneLayout::PaintedExtent(bool selectedOnly) const {
  if (!m_spine || !RootNode || (selectedOnly && !RootNode->GetSelected())) return {};
  const TPoint from = m_spine->BeginPoint(), to = m_spine->EndPoint();
  const int half = std::max(1, m_spine->Pen().Width() / 2 + 1);
  return {std::min(from.X, to.X) - half, std::min(from.Y, to.Y) - half, std::max(from.X, to.X) + half,
          std::max(from.Y, to.Y) + half};
}

void TFishBoneLayout::OnPrePaint(vcl::TCanvas* canvas, bool selectedOnly) {
  if (!m_spine || !RootNode || !canvas || !canvas->Handle()) return;
  if (selectedOnly && !RootNode->GetSelected()) return;
  // The spine is in no chart: it is drawn at the zoom and scroll of its root's.
  gfx::Graphics graphics(*canvas->Handle());
  PrepareItemGraphics(graphics, RootNode->Chart());
  graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
  const TPoint from = m_spine->BeginPoint(), to = m_spine->EndPoint();
  graphics.DrawLine(ItemPen(m_spine->Pen()), static_cast<float>(from.X), static_cast<float>(from.Y),
                    static_cast<float>(to.X), static_cast<float>(to.Y));
}
