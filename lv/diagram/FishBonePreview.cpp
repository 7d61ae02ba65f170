// The fishbone's insertion preview: while an idea is dragged over the diagram, a red bone
// drawn the way the layout would draw the new one, ending at a translucent red box of
// the chart's default node size. Nothing of the diagram changes.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/vcl/Graphics.h"

namespace {

using platform::SaturatedInt;

constexpr gfx::Color kPreviewRed(255, 200, 0, 0);
constexpr gfx::Color kPreviewFill(75, 200, 0, 0);

// A site names the side of the node that the bone touches, so the node lies the opposite way: a
// bone touching the right side gives dirLeft. Other sites give dirNone, for which OnPostPaint
// draws nothing unless the new idea is a child of a node without a parent.
TFishBoneLayout::EDirection DirectionOfSite(THandleFlag site) {
  switch (site) {
    case hfRight: return TFishBoneLayout::dirLeft;
    case hfLeft: return TFishBoneLayout::dirRight;
    case hfBottom: return TFishBoneLayout::dirAbove;
    case hfTop: return TFishBoneLayout::dirBelow;
    default: return TFishBoneLayout::dirNone;
  }
}

bool SideSite(THandleFlag site) { return site == hfLeft || site == hfRight; }
bool EndSite(THandleFlag site) { return site == hfTop || site == hfBottom; }

TFlowLink* AsLink(TFlowItem* item) { return dynamic_cast<TFlowLink*>(item); }

// The begin node of the last connector that ends at the node.
TFlowNode* ParentOf(TFlowNode* node) {
  TFlowNode* parent = nullptr;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (TFlowLink* link = AsLink(links.GetItem(i)); link && link->GetEndNode() == node) parent = link->GetBeginNode();
  return parent;
}

}  // namespace

// The drawing tools of one paint: the page in twips through the chart's zoom and scroll.
struct TFishBoneLayout::TPreview {
  // The pens are built from px and the box size from the chart's defaults, so one TPreview serves
  // one paint of one chart. The zoom is a percentage, 50 scaling by 0.5, and the scale is set
  // before the scroll offset is applied.
  TPreview(gfx::DeviceContext& dc, TFlowChart* chart)
      : g(dc),
        px(TwipsPerPixelX()),
        line(kPreviewRed, static_cast<float>(static_cast<int>(2 * px))),
        outline(kPreviewRed, static_cast<float>(px)),
        brush(kPreviewFill),
        minWidth(chart->Defaults().MinWidth),
        minHeight(chart->Defaults().MinHeight) {
    g.SetPageUnit(gfx::Unit::Pixel);
    const int zoom = chart->GetZoom();
    if (zoom != 100) g.ScaleTransform(zoom / 100.0f, zoom / 100.0f);
    g.TranslateTransform(static_cast<float>(-chart->ScrollX()), static_cast<float>(-chart->ScrollY()));
    g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
  }
  void Bone(TPoint from, TPoint bend, TPoint to) {
    const gfx::PointF points[] = {{static_cast<float>(from.X), static_cast<float>(from.Y)},
                                  {static_cast<float>(bend.X), static_cast<float>(bend.Y)},
                                  {static_cast<float>(to.X), static_cast<float>(to.Y)}};
    g.DrawLine(line, points[0].X, points[0].Y, points[1].X, points[1].Y);
    g.DrawLine(line, points[1].X, points[1].Y, points[2].X, points[2].Y);
  }
  // Takes the top left corner, in 64 bits, so callers can add offsets to node positions without
  // overflowing an int.
  void Box(long long x, long long y) {
    const gfx::RectF box{static_cast<float>(x), static_cast<float>(y), static_cast<float>(minWidth),
                         static_cast<float>(minHeight)};
    g.FillRectangle(brush, box);
    g.DrawRectangle(outline, box);
  }

  gfx::Graphics g;
  // Must stay declared above the pens: members are initialised in order of declaration, and both
  // pen widths are computed from it.
  int px;
  gfx::Pen line;
  gfx::Pen outline;
  gfx::SolidBrush brush;
  int minWidth, minHeight;
};

// With no `other`, the answer comes from the connector that ends at the node, the last one
// winning, as in ParentOf. Otherwise the connector from node to other is read at its begin site
// when asParent is set, at its end site when not. One that leaves at hfLeft and arrives at
// hfBottom gives dirRight as parent and dirAbove as child.
TFishBoneLayout::EDirection TFishBoneLayout::GetNodePosition(TFlowNode* node, TFlowNode* other, bool asParent) const {
  // The drawing steps pass the parent of a root here, which is null, and take dirNone as its
  // position.
  if (!node) return dirNone;
  EDirection result = dirNone;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i) {
    TFlowLink* link = AsLink(links.GetItem(i));
    if (!link) continue;
    if (!other) {
      if (link->GetEndNode() == node) result = DirectionOfSite(link->EndSite());
      continue;
    }
    if (link->GetBeginNode() != node || link->GetEndNode() != other) continue;
    const THandleFlag b = link->BeginSite(), e = link->EndSite();
    // Only the pairs of sites the layout gives a bone: a side with an end, or the reverse.
    if ((SideSite(b) && EndSite(e)) || (EndSite(b) && SideSite(e))) result = DirectionOfSite(asParent ? b : e);
  }
  return result;
}

// The first matching connector is returned, while GetNodePosition lets the last one decide.
TFlowLink* TFishBoneLayout::GetLink(TFlowNode* node, TFlowNode* other) {
  if (!node) return nullptr;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (TFlowLink* link = AsLink(links.GetItem(i)); link && link->GetBeginNode() == node && link->GetEndNode() == other)
      return link;
  return nullptr;
}

bool TFishBoneLayout::IsCQ(TFlowNode* node) {
  // A null node is not a root. The drawing steps ask this about the parent of a node, so the
  // answer is true for a main cause and false for the root itself.
  if (!node) return false;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (TFlowLink* link = AsLink(links.GetItem(i)); link && link->GetEndNode() == node) return false;
  return true;
}

// Returns `start` for an empty list, so passing a node's own top makes that node take part in the
// comparison.
int TFishBoneLayout::GetTopMostChildsTop(const std::vector<TFlowNode*>& nodes, int start) {
  for (const TFlowNode* node : nodes) start = std::min(start, node->GetTop());
  return start;
}

// Compares tops, not bottom edges: the result is the greatest top, since y grows downward.
int TFishBoneLayout::GetBottomMostChildsTop(const std::vector<TFlowNode*>& nodes, int start) {
  for (const TFlowNode* node : nodes) start = std::max(start, node->GetTop());
  return start;
}

// Children with neither hint count for neither group. The outputs are set even when the answer is
// false, and OnPostPaint relies on joinsHead then to draw the first bone of the empty group.
bool TFishBoneLayout::DetermineNextChildPosition(EDirection d, TFlowNode* node, const std::vector<TFlowNode*>& children,
                                                 TFlowLink*& lastLink, TFlowNode*& lastNode, bool& joinsHead) const {
  int heads = 0, tails = 0;
  TFlowNode* lastHead = nullptr;
  TFlowNode* lastTail = nullptr;
  // Whether a comes after b in the order the layout placed them; ties go to the later one.
  auto later = [d](const TFlowNode* a, const TFlowNode* b) {
    // Later means further along the way DrawNextChildLink steps: right for dirLeft, left for
    // dirRight, down for dirAbove, up for dirBelow. The two must agree, or the preview would land
    // among the existing children.
    switch (d) {
      case dirLeft: return a->GetLeft() >= b->GetLeft();
      case dirRight: return a->GetLeft() <= b->GetLeft();
      case dirAbove: return a->GetTop() >= b->GetTop();
      default: return a->GetTop() <= b->GetTop();
    }
  };
  for (TFlowNode* child : children) {
    if (child->LayoutGroupingHint == lgHead) {
      ++heads;
      if (!lastHead || later(child, lastHead)) lastHead = child;
    } else if (child->LayoutGroupingHint == lgTail) {
      ++tails;
      if (!lastTail || later(child, lastTail)) lastTail = child;
    }
  }
  // The new child joins the smaller group, and the head group on a tie. With one head and no tail
  // it joins the tails, whose last node is null, so the function returns false.
  joinsHead = tails >= heads;
  lastNode = joinsHead ? lastHead : lastTail;
  lastLink = lastNode ? GetLink(node, lastNode) : nullptr;
  return lastNode && lastLink;
}

namespace {

// The side of the node or of its parent is not fixed yet.
bool Unplaced(const TFlowNode* parent, const TFlowNode* node) {
  // A null parent does not count as unplaced; a root is judged by its own hint alone.
  return (parent && parent->LayoutGroupingHint == lgUnspecified) || (node && node->LayoutGroupingHint == lgUnspecified);
}

// Sums of page positions and offsets, held to the range of int: positions come from files.
TPoint Moved(TPoint p, long long dx, long long dy) { return {SaturatedInt(p.X + dx), SaturatedInt(p.Y + dy)}; }
// Widened before the addition, because a left edge near the limit of int plus a width would
// overflow.
long long Right(const TFlowNode* node) { return static_cast<long long>(node->GetLeft()) + node->GetWidth(); }

}  // namespace

TPoint TFishBoneLayout::DrawFirstChildLink(TPreview& paint, TFlowLink* link, TFlowNode* parent, TFlowNode* node,
                                           EDirection d, bool joinsHead) {
  const long long px = paint.px;
  // Under a parent the new bone leaves where the node's own bone arrives; from a root it
  // leaves where the root's first connector does.
  const TPoint begin = parent ? link->EndPoint() : link->BeginPoint();
  const TPoint q = link->EndPoint();
  TPoint end = q;
  if (d == dirLeft || (d == dirRight && parent)) {
    end = Moved(q, 0, (joinsHead ? -15 : 15) * px);
  } else if (d == dirRight) {
    // From a root the end is measured from the start of the connector, not from its far end: 20
    // pixels left and 15 up or down, which at 15 twips a pixel is 300 and 225.
    end = Moved(link->BeginPoint(), -20 * px, (joinsHead ? -15 : 15) * px);
  } else {
    const bool root = IsCQ(parent);
    const bool fromRight = link->BeginSite() == hfRight;
    const bool wide = (root && fromRight) || (!root && !fromRight);
    // Heads go left and tails right. When wide is set a head moves 20 pixels and a tail 10;
    // otherwise the distances are exchanged.
    const long long a = (joinsHead == wide ? 20 : 10) * px;
    end = Moved(q, joinsHead ? -a : a, (d == dirAbove ? 10 : -10) * px);
  }
  const TPoint bend =
      CalcLinkMidPoint(begin, end, d, GetNodePosition(parent, node, /*asParent=*/true), Unplaced(parent, node));
  paint.Bone(begin, bend, end);
  return end;
}

// The bone starts where the last sibling's bone starts, and only its end moves on by one step.
TPoint TFishBoneLayout::DrawNextChildLink(TPreview& paint, TFlowNode* parent, TFlowNode* node, TFlowLink* last,
                                          EDirection d) {
  const long long px = paint.px;
  const TPoint begin = last->BeginPoint();
  const TPoint q = last->EndPoint();
  TPoint end = q;
  if (d == dirLeft) {
    end = Moved(q, 15 * px, 0);
  } else if (d == dirRight) {
    end = Moved(q, -15 * px, 0);
  } else {
    // For a root there is no parent and so no connector; fromRight and root are then both false
    // and the step goes left.
    const TFlowLink* own = GetLink(parent, node);
    const bool fromRight = own && own->BeginSite() == hfRight;
    const bool root = IsCQ(parent);
    // True when exactly one of the two holds. Under a main cause whose bone leaves the root at
    // hfLeft, with dirAbove and 15 twips a pixel, the end moves 150 right and 300 down, following
    // the slant.
    const bool plus = (fromRight && !root) || (!fromRight && root);
    end = Moved(q, (plus ? 10 : -10) * px, (d == dirAbove ? 20 : -20) * px);
  }
  const TPoint bend =
      CalcLinkMidPoint(begin, end, d, GetNodePosition(parent, node, /*asParent=*/true), Unplaced(parent, node));
  paint.Bone(begin, bend, end);
  return end;
}

// Draws the bone for a sibling insertion. x and y are the left and the top to measure from;
// `shift` reports how far the end was moved sideways, so that the caller can move the box too.
TPoint TFishBoneLayout::DrawLink(TPreview& paint, TFlowLink* link, int x, int y, TFlowNode* node, TFlowNode* parent,
                                 EDirection d, long long& shift) {
  const long long px = paint.px, s = 20 * px;
  const bool first = DropPosition == 0;
  const TPoint begin = link->BeginPoint();
  long long endX = 0, endY = 0;
  if (d == dirLeft || d == dirRight) {
    // Both are the centre of a default-width box whose outer edge lies 20 pixels outside the
    // sibling. With s 300, a right edge at 2200 and a width of 800, the box spans 1700 to 2500 and
    // `beyond` is 2100.
    const long long beyond = Right(DropReferenceNode) + s - paint.minWidth / 2, before = x - s + paint.minWidth / 2;
    // Under dirLeft the order runs left to right, under dirRight right to left, so "before"
    // changes sides with the direction.
    endX = (d == dirLeft) == first ? before : beyond;
    endY = y + (link->EndSite() == hfBottom ? paint.minHeight : 0);
  } else {
    endX = x + (link->EndSite() == hfRight ? paint.minWidth : 0);
    // Half the default height brings the end to the middle of the box, which OnPostPaint draws 10
    // pixels above or below the same y.
    endY = y + ((d == dirAbove) == first ? -10 : 10) * px + paint.minHeight / 2;
  }
  TPoint end{SaturatedInt(endX), SaturatedInt(endY)};
  const bool unplaced = Unplaced(parent, node);
  TPoint bend = CalcLinkMidPoint(begin, end, d, GetNodePosition(parent, node, /*asParent=*/true), unplaced);
  shift = 0;
  // A bone of a side not yet fixed may bend back past its start: move it out by the overlap.
  if (unplaced && ((d == dirLeft && bend.X <= begin.X) || (d == dirRight && bend.X >= begin.X))) {
    // Start 1000, bend 900 and s 300 give a shift of 400: the end moves right by 400 and the bend
    // lands on 1300, s past the start. A shift made here is at least s, so zero can mean "not
    // moved".
    shift = std::abs(static_cast<long long>(bend.X) - begin.X) + s;
    end = Moved(end, d == dirLeft ? shift : -shift, 0);
    bend.X = SaturatedInt(begin.X + (d == dirLeft ? s : -s));
  }
  paint.Bone(begin, bend, end);
  return end;
}

void TFishBoneLayout::OnPostPaint(vcl::TCanvas* canvas, TFlowChart* chart, bool) {
  if (!DropTarget || !canvas || !canvas->Handle() || !chart) return;
  const bool asChild = DropPosition == 2;
  // From here `node` is the would-be parent in both cases; `sibling` is null for a child
  // insertion, and later tests use that to tell the cases apart.
  TFlowNode* node = asChild ? DropReferenceNode : DropTarget;
  TFlowNode* sibling = asChild ? nullptr : DropReferenceNode;
  if (!node || (!asChild && !sibling)) return;
  EDirection d =
      asChild ? GetNodePosition(node, nullptr, /*asParent=*/false) : GetNodePosition(node, sibling, /*asParent=*/true);
  TFlowNode* parent = ParentOf(node);
  // No bone arrives at a root, so its direction is unknown; its children hang on the spine to its
  // left, which is drawn as dirRight.
  if (asChild && d == dirNone && !parent) d = dirRight;

  TPreview paint(*canvas->Handle(), chart);
  const long long px = paint.px, s = 20 * px;
  const long long minW = paint.minWidth, minH = paint.minHeight;
  TNodeLinks& links = node->Links();
  if (links.GetCount() == 0 && !parent && asChild) {
    // A lone root: the first bone leaves its left side.
    const TPoint begin{node->GetLeft(), SaturatedInt(node->GetTop() + static_cast<long long>(node->GetHeight()) / 2)};
    // The same offset DrawFirstChildLink uses for the first head of a root.
    const TPoint end = Moved(begin, -s, -15 * px);
    paint.Bone(begin, CalcLinkMidPoint(begin, end, d, dirNone, /*unplaced=*/false), end);
    paint.Box(end.X - minW / 2, end.Y - minH);
    return;
  }
  if (d < dirLeft || d > dirBelow) return;
  const bool horizontal = d == dirLeft || d == dirRight;
  std::vector<TFlowNode*> children;
  for (int i = 0; i < links.GetCount(); ++i) {
    TFlowLink* link = AsLink(links.GetItem(i));
    if (!link) continue;
    // A sibling needs the connector from the parent to it. A child needs the one arriving at the
    // node, or for a root its first item, which supplies the starting point.
    const bool take = sibling ? link->GetBeginNode() == node && link->GetEndNode() == sibling
                              : link->GetEndNode() == node || (i == 0 && !parent);
    if (!take) continue;

    if (asChild) {
      children.clear();
      GetChildNodes(node, children);
      // Stays true when the node has no children, since DetermineNextChildPosition is then not
      // called: the first child is drawn as a head.
      bool joinsHead = true;
      TFlowLink* last = nullptr;
      TFlowNode* lastNode = nullptr;
      TPoint end;
      if (!children.empty() && DetermineNextChildPosition(d, node, children, last, lastNode, joinsHead))
        end = DrawNextChildLink(paint, parent, node, last, d);
      else
        end = DrawFirstChildLink(paint, link, parent, node, d, joinsHead);
      // The box touches the end of the bone: above it for a head and below for a tail on a slanted
      // bone, left or right of it on a horizontal one.
      if (horizontal)
        paint.Box(end.X - minW / 2, joinsHead ? end.Y - minH : end.Y);
      else
        paint.Box(joinsHead ? end.X - minW : end.X, end.Y - minH / 2);
      continue;
    }

    const bool first = DropPosition == 0;
    int top = sibling->GetTop();
    // Siblings stacked above one another have their own children beside their bones, so the
    // insertion point is taken from the highest or lowest child top rather than from the sibling
    // alone.
    if (!horizontal) {
      children.clear();
      GetChildNodes(sibling, children);
      if (!children.empty())
        top = (d == dirAbove) == first ? GetTopMostChildsTop(children, top) : GetBottomMostChildsTop(children, top);
    }
    long long shift = 0;
    DrawLink(paint, link, sibling->GetLeft(), horizontal ? sibling->GetTop() : top, node, parent, d, shift);
    const long long left = sibling->GetLeft();
    // A nonzero shift replaces the usual position, because DrawLink has then moved the end of the
    // bone away from it.
    switch (d) {
      case dirLeft:
        paint.Box(shift ? left + shift - s : first ? left - s : Right(sibling) + s - minW, sibling->GetTop());
        break;
      case dirRight:
        paint.Box(shift ? left - shift + s : first ? Right(sibling) + s - minW : left - s, sibling->GetTop());
        break;
      // Uses the same test and the same 10 pixels as DrawLink, so that the bone ends at half the
      // height of the box; change both together.
      default: paint.Box(left, top + ((d == dirAbove) == first ? -10 : 10) * px); break;
    }
  }
}
