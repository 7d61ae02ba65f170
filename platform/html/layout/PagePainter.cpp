/*
 * Draws one laid-out document onto a surface in back-to-front order and answers which behaviour
 * painter lies under a point. Paint lays the page out first, then builds transforms for scroll
 * position, zoom and device pixels that its steps share. Behaviour painters pass through three
 * stages: put in document order, given a box and information, then filtered by the update area for
 * drawing. The first two stages are cached under keys, so a paint and a hit test between changes
 * reuse the same list. Painter callbacks can change the page, so the keys are compared again after
 * drawing, and hit tests work from copies.
 */
#include "platform/html/layout/PagePainter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gfx/DeviceContext.h"
#include "platform/html/browser/DocumentLayout.h"
#include "platform/html/mshtml/ComSupport.h"

namespace html::layout {

namespace {

gfx::RectD RectOf(const LayoutRect& r) {
  return {double(r.left), double(r.top), double(r.left + r.width), double(r.top + r.height)};
}

bool IsFormControl(const Element& e) {
  return e.Is(Tag::Input) || e.Is(Tag::Select) || e.Is(Tag::TextArea) || e.Is(Tag::Button);
}

// Lower-cased so that it can be compared with lower-case literals; a missing attribute gives an
// empty string, which matches none of them.
std::u16string TypeOf(const Element& e) {
  const std::u16string* t = e.GetAttribute(u"type");
  return t ? AsciiLower(*t) : std::u16string();
}

// The painters in the document's order of their elements (one element's in the order they
// were attached); those of elements out of the tree go last.
std::vector<ElementPainter> InDocumentOrder(Document& doc) {
  std::vector<ElementPainter> painters = PaintersOf(doc);
  if (painters.size() < 2) return painters;
  auto rank = [&doc](const ElementPainter& p) {
    const long at = p.element ? doc.SourceIndex(*p.element) : -1;
    // SourceIndex below zero means out of the tree, and LONG_MAX sorts such an element last.
    // Because the sort is stable, painters with equal ranks keep the order PaintersOf gave them.
    return at < 0 ? LONG_MAX : at;
  };
  std::stable_sort(painters.begin(), painters.end(),
                   [&](const ElementPainter& a, const ElementPainter& b) { return rank(a) < rank(b); });
  return painters;
}

// A device context whose logical units are the view's pixels, clipped to the update area.
void ViewContext(gfx::DeviceContext& dc, const PaintRequest& request) {
  // Only the scale (elements 0 and 3) and the offset (4 and 5) are read, so the transform must
  // have no rotation or shear.
  const auto& m = request.viewToDevice.Elements();
  // Map modes take whole-number extents, so the scale is expressed as a ratio over 10000, which
  // keeps four decimals: a scale of 1.25 becomes a viewport of 12500 against a window of 10000.
  constexpr int kExtent = 10000;
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExtEx(kExtent, kExtent);
  dc.SetViewportExtEx(int(std::lround(kExtent * m[0])), int(std::lround(kExtent * m[3])));
  dc.SetViewportOrgEx(int(std::lround(m[4])), int(std::lround(m[5])));
  gfx::RectD viewDevice = request.viewToDevice.MapBounds({0, 0, request.viewWidth, request.viewHeight});
  gfx::RectD clip = request.update ? request.update->Intersect(viewDevice) : viewDevice;
  // Rounded outward, so that device pixels the update area covers only in part are painted too.
  gfx::Rect deviceClip{int(std::floor(clip.left)), int(std::floor(clip.top)), int(std::ceil(clip.right)),
                       int(std::ceil(clip.bottom))};
  dc.SelectClipRgn(&deviceClip);
}

}  // namespace

void PagePainter::PaintFrames(gfx::Surface& target, const PaintRequest& request) {
  auto frames = detail::FramesOf(*doc_);
  if (frames.empty()) return;
  double zoom = layout_.Zoom();
  gfx::DeviceContext dc(target);
  ViewContext(dc, request);
  for (auto [element, page] : frames) {
    browser::DocumentLayout* frame = page ? browser::DocumentLayout::Of(*page) : nullptr;
    LayoutRect box, client;
    // A frame is left out when its page has no DocumentLayout, or when its element has no box in
    // this layout.
    if (!frame || !element || !layout_.BoundingBox(*element, box) || !layout_.ClientBox(*element, client)) continue;
    // The client box's left and top are offsets inside the element's box, so the frame's page
    // starts within the borders. With a box at 10, a border of 2 and a zoom of 1.5, it starts at
    // view pixel 18.
    LONG left = LONG(std::lround((box.left + client.left) * zoom)),
         top = LONG(std::lround((box.top + client.top) * zoom));
    RECT bounds{left, top, left + LONG(std::lround(client.width * zoom)),
                top + LONG(std::lround(client.height * zoom))};
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) continue;
    // All frames share one device context and IntersectClipRect can only narrow its clip. Without
    // the save and restore, the second frame would show only where it overlaps the first.
    int saved = dc.SaveDC();
    dc.IntersectClipRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    frame->Draw(static_cast<HDC>(&dc), bounds);
    dc.RestoreDC(saved);
  }
}

void PagePainter::Paint(gfx::Surface& target, const PaintRequest& request) {
  // The layout must be current before the zoom and scroll position are read, since every transform
  // below is built from them.
  layout_.ensureLayout();
  double zoom = layout_.Zoom();
  POINT scroll = layout_.ScrollPosition();
  gfx::Matrix clientToDevice = gfx::Matrix::Then(gfx::Matrix(zoom, 0, 0, zoom, 0, 0), request.viewToDevice);
  // The scroll position is in CSS pixels, so it is taken off before zooming. At zoom 2 and
  // scrolled down by 100, page y 130 becomes client y 30 and then view pixel 60.
  gfx::Matrix pageToDevice = gfx::Matrix::Then(gfx::Matrix(1, 0, 0, 1, -scroll.x, -scroll.y), clientToDevice);
  gfx::RectD viewDevice = request.viewToDevice.MapBounds({0, 0, request.viewWidth, request.viewHeight});
  gfx::RectD clip = request.update ? request.update->Intersect(viewDevice) : viewDevice;
  PaintCanvas client(target, clientToDevice, clip);
  PaintCanvas page(target, pageToDevice, clip);

  // The view's background, then the page over it.
  PaintCanvas(target, request.viewToDevice, clip)
      .FillRect({0, 0, request.viewWidth, request.viewHeight}, gfx::Color(0xFF, 0xFF, 0xFF));
  // A painter let go may leave its address to a new one, which must hear its size.
  if (const size_t changes = BehaviorChanges(*doc_); changes != sizedAtChanges_) {
    // With the sizes forgotten, DrawPainters calls OnResize for each painter the next time it is
    // drawn, even if its size is the same as before.
    sizes_.clear();
    sizedAtChanges_ = changes;
  }
  // Starts as a copy of the forward transform and becomes the inverse only when Invert succeeds;
  // otherwise the update stays the whole view.
  gfx::Matrix deviceToView = request.viewToDevice;
  gfx::RectD updateView{0, 0, request.viewWidth, request.viewHeight};
  if (deviceToView.Invert()) updateView = deviceToView.MapBounds(clip);
  const RECT update{LONG(std::floor(updateView.left)), LONG(std::floor(updateView.top)),
                    LONG(std::ceil(updateView.right)), LONG(std::ceil(updateView.bottom))};
  // The painters of both passes found at once; should a painter's Draw change the page,
  // those over the content are found again.
  std::vector<Drawn> painters = PaintersIn(update);
  // Taken after PaintersIn, which has just brought placedAt_ up to date, and before the first Draw
  // call, so that the comparison below notices changes made by painters of the first pass.
  const std::optional<PlacedKey> placedBefore = placedAt_;
  DrawPainters(target, request, update, painters, true);
  gfx::Matrix deviceToPage = pageToDevice;
  gfx::RectD area{0, 0, 0, 0};
  if (deviceToPage.Invert()) area = deviceToPage.MapBounds(clip);
  layout_.PaintContent(page, area);
  PaintFrames(target, request);
  if (request.overlays) {
    PaintZeroBorders(client);
    PaintSelection(client, zoom);
  }
  // CurrentPlacedKey lays the page out again if needed. The painters are collected anew only when
  // their order, the behaviours or the placements differ; otherwise the list from before the
  // content serves both passes.
  if (CurrentPlacedKey() != placedBefore) painters = PaintersIn(update);
  DrawPainters(target, request, update, painters, false);
  if (request.overlays) {
    PaintFocus(client);
    PaintCaret(client, zoom, request.now);
  }
}

const std::vector<ElementPainter>& PagePainter::OrderedPainters() {
  const OrderKey now{doc_->Generation(), BehaviorChanges(*doc_)};
  if (!orderedAt_ || *orderedAt_ != now) {
    std::vector<ElementPainter> ordered = InDocumentOrder(*doc_);
    const auto same = [](const ElementPainter& a, const ElementPainter& b) {
      return a.element == b.element && a.painter == b.painter;
    };
    // Counted only when the sequence really differs. A tree change that gives the same painters in
    // the same order renews orderedAt_ but leaves orderChanges_, and with it the placed boxes,
    // valid.
    if (!std::equal(ordered.begin(), ordered.end(), ordered_.begin(), ordered_.end(), same)) ++orderChanges_;
    ordered_ = std::move(ordered);
    orderedAt_ = now;
    ++orderings_;
  }
  return ordered_;
}

PagePainter::PlacedKey PagePainter::CurrentPlacedKey() {
  // Both calls come before the key is read: the layout may raise its placement count, and
  // OrderedPainters may raise orderChanges_. A key read earlier would describe the previous state.
  layout_.ensureLayout();
  OrderedPainters();
  return PlacedKey{orderChanges_, BehaviorChanges(*doc_), layout_.PlacementChanges()};
}

// The returned reference is to the cache itself. A later call under a changed key clears and
// refills it, so pointers into it must not be held across calls into painters.
const std::vector<PagePainter::Placed>& PagePainter::PlacedPainters() {
  const PlacedKey now = CurrentPlacedKey();
  if (placedAt_ == now) return placed_;
  placed_.clear();
  const POINT scroll = layout_.ScrollPosition();
  for (const ElementPainter& p : OrderedPainters()) {
    LayoutRect box;
    ++boxesAsked_;
    if (!layout_.BoundingBox(*p.element, box)) continue;
    // BoundingBox answers relative to the scrolled view. Adding the scroll position makes the
    // stored box independent of it, so scrolling the page needs no new boxes; BoundsOf subtracts
    // the current position again.
    box.left += scroll.x;
    box.top += scroll.y;
    HTML_PAINTER_INFO info{};
    // Set before the call, so a painter that leaves the order untouched is drawn above the
    // content. After a failure the structure is reset, as it may have been partly filled.
    info.lZOrder = HTMLPAINT_ZORDER_ABOVE_CONTENT;
    if (FAILED(p.painter->GetPainterInfo(&info))) {
      info = HTML_PAINTER_INFO{};
      info.lZOrder = HTMLPAINT_ZORDER_ABOVE_CONTENT;
    }
    placed_.push_back({p.element, p.painter, box, info});
  }
  // The key was taken before the painters were asked, so if GetPainterInfo itself changes the
  // page, the next call sees a different key and rebuilds the list.
  placedAt_ = now;
  return placed_;
}

RECT PagePainter::BoundsOf(const Placed& p, double zoom, POINT scroll) {
  const LONG left = LONG(std::lround((p.box.left - scroll.x) * zoom)),
             top = LONG(std::lround((p.box.top - scroll.y) * zoom));
  const LONG width = LONG(std::lround(p.box.width * zoom)), height = LONG(std::lround(p.box.height * zoom));
  // The expansion is added in view pixels and is not zoomed. A box at 110 with width 40, scrolled
  // by 10 at zoom 1.5, spans 150 to 210; an expansion of 4 on each side makes it 146 to 214.
  const RECT& expand = p.info.rcExpand;
  return RECT{left - expand.left, top - expand.top, left + width + expand.right, top + height + expand.bottom};
}

std::vector<PagePainter::Drawn> PagePainter::PaintersIn(const RECT& update) {
  const std::vector<Placed>& placed = PlacedPainters();
  const double zoom = layout_.Zoom();
  const POINT scroll = layout_.ScrollPosition();
  std::vector<Drawn> in;
  for (const Placed& p : placed) {
    const RECT bounds = BoundsOf(p, zoom, scroll);
    // Edges are half-open: bounds ending at 50 do not meet an update that starts at 50.
    if (bounds.right <= update.left || bounds.left >= update.right || bounds.bottom <= update.top ||
        bounds.top >= update.bottom)
      continue;
    // The size is that of the element's box without the expansion, and is what OnResize reports,
    // while the bounds passed to Draw include the expansion.
    const LONG width = LONG(std::lround(p.box.width * zoom)), height = LONG(std::lround(p.box.height * zoom));
    // Just the one z-order goes under the content; every other value is drawn in the second pass.
    in.push_back({p.element, p.painter, bounds, SIZE{width, height}, p.info.lZOrder == HTMLPAINT_ZORDER_BELOW_CONTENT});
  }
  return in;
}

void PagePainter::DrawPainters(gfx::Surface& target, const PaintRequest& request, const RECT& update,
                               const std::vector<Drawn>& painters, bool belowContent) {
  // Avoids setting up a device context for a pass that has nothing to draw.
  if (std::none_of(painters.begin(), painters.end(), [&](const Drawn& p) { return p.belowContent == belowContent; }))
    return;
  gfx::DeviceContext dc(target);
  ViewContext(dc, request);
  for (const Drawn& p : painters) {
    if (p.belowContent != belowContent) continue;
    auto known = sizes_.find(p.painter);
    if (known == sizes_.end() || known->second.cx != p.size.cx || known->second.cy != p.size.cy) {
      // Stored before the call, so a paint started from inside OnResize finds the size already
      // known and does not report it again.
      sizes_[p.painter] = p.size;
      p.painter->OnResize(p.size);
    }
    // Whatever a painter leaves selected or clipped in the shared context is undone before the
    // next one draws.
    int saved = dc.SaveDC();
    p.painter->Draw(p.bounds, update, 0, static_cast<HDC>(&dc), nullptr);
    dc.RestoreDC(saved);
  }
}

bool PagePainter::HitTest(LONG x, LONG y, PainterHit& hit) {
  // Every painter under the point hears it, as the mouse passes over all of them: two
  // painters of one field (its box and its calendar button) each learn where the point
  // lies in their own part; the topmost that answers a hit keeps it.
  // A behaviour taken off since the last paint (a table drawn again) has let its painter go:
  // only the painters still attached are asked, where the page now lays them out.
  const std::vector<Placed>& placed = PlacedPainters();
  // The painter pointer is only compared here, not called, because the object behind it may be
  // gone.
  if (lastHit_ &&
      std::none_of(placed.begin(), placed.end(), [&](const Placed& p) { return p.painter == lastHit_->painter; }))
    lastHit_.reset();
  const double zoom = layout_.Zoom();
  const POINT scroll = layout_.ScrollPosition();
  // Those under the point first, topmost first: a painter's answer may change the page.
  std::vector<std::pair<const Placed*, RECT>> under;
  // Walked backwards because painters later in document order are drawn over earlier ones.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (!(it->info.lFlags & HTMLPAINTER_HITTEST)) continue;
    const RECT b = BoundsOf(*it, zoom, scroll);
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) under.emplace_back(&*it, b);
  }
  // Copied out of the cache before any painter is called: a HitTestPoint that changes the page
  // could cause placed_ to be refilled and leave the pointers in `under` dangling.
  std::vector<PainterHit> asked;
  for (const auto& [p, b] : under) {
    PainterHit h;
    h.element = p->element;
    h.painter = p->painter;
    h.local = POINT{x - b.left, y - b.top};
    asked.push_back(h);
  }
  std::optional<PainterHit> found;
  for (PainterHit& h : asked) {
    h.result = h.painter->HitTestPoint(h.local, &h.hit, &h.part);
    // The hit flag decides, not the returned HRESULT, which is just recorded. The loop goes on
    // after a hit so that the remaining painters hear the point too.
    if (h.hit && !found) found = h;
  }
  // A miss leaves both `hit` and the previous lastHit_ as they were.
  if (!found) return false;
  lastHit_ = *found;
  hit = *found;
  return true;
}

void PagePainter::PaintSelection(const PaintCanvas& client, double zoom) {
  EditContext& edit = EditingOf(*doc_);
  if (edit.Type() == EditContext::SelectionType::Text) {
    ForEachSelectedPart([&](const LitehtmlLayout::TextPart& part, const gfx::RectD& shown) {
      client.FillRect(shown, kHighlight);
      // The text is drawn again over its highlight. It starts at the full box's left edge, not the
      // visible part's, so the glyphs stay in place when an element around them cuts the text off.
      client.ClippedTo(shown).Text(part.font, part.text, {RectOf(part.box).left, double(part.textTop)}, kHighlightText);
    });
    return;
  }
  if (edit.Type() != EditContext::SelectionType::Control) return;
  // Eight handles around each selected element; the first element (the primary one) has
  // black handles, the others white ones.
  bool primary = true;
  for (const Segment& s : edit.Segments()) {
    if (!s.element) continue;
    LayoutRect box;
    if (!layout_.BoundingBox(*s.element, box)) continue;
    gfx::RectD r = RectOf(box);
    // The canvas multiplies by the zoom, so 1 / zoom is one view pixel: at zoom 2 the frame is 0.5
    // CSS pixels thick and lies that far outside the box.
    client.FrameRect({r.left - 1 / zoom, r.top - 1 / zoom, r.right + 1 / zoom, r.bottom + 1 / zoom},
                     gfx::Color(0x80, 0x80, 0x80), 1 / zoom, LineStyle::Dotted);
    for (const ResizeHandle& at : ResizeHandles(box, zoom)) {
      gfx::RectD handle{at.left, at.top, at.right, at.bottom};
      client.FillRect(handle, primary ? gfx::Color(0, 0, 0) : gfx::Color(0xFF, 0xFF, 0xFF));
      client.FrameRect(handle, primary ? gfx::Color(0xFF, 0xFF, 0xFF) : gfx::Color(0, 0, 0), 1 / zoom);
    }
    // Reached only after handles were drawn, so a selected element without a box does not use up
    // the primary colours.
    primary = false;
  }
}

void PagePainter::PaintZeroBorders(const PaintCanvas& client) {
  if (!doc_->DesignMode() || !EditingOf(*doc_).showZeroBorders) return;
  ForEachDescendant(*doc_, [&](const Node& n) {
    if (!n.IsElement()) return;
    Element& e = const_cast<Element&>(static_cast<const Element&>(n));
    if (!e.Is(Tag::Table) && !e.Is(Tag::Td) && !e.Is(Tag::Th)) return;
    static constexpr std::u16string_view kSides[] = {u"border-left-width", u"border-top-width", u"border-right-width",
                                                     u"border-bottom-width"};
    for (auto side : kSides) {
      std::u16string w;
      // One side with a width, or one the layout cannot answer for, leaves the element without an
      // outline; an empty value counts as zero.
      if (!layout_.ComputedStyle(e, side, w) || (w != u"0px" && !w.empty())) return;
    }
    LayoutRect box;
    if (!layout_.BoundingBox(e, box)) return;
    client.FrameRect(RectOf(box), gfx::Color(0xC0, 0xC0, 0xC0), 1, LineStyle::Dotted);
  });
}

void PagePainter::PaintFocus(const PaintCanvas& client) {
  if (EditingOf(*doc_).disableEditFocusUi) return;
  Element* e = FocusedElementOf(*doc_);
  if (!e || !IsFormControl(*e)) return;
  std::u16string type = TypeOf(*e);
  bool button = e->Is(Tag::Button) || type == u"button" || type == u"submit" || type == u"reset";
  bool check = type == u"checkbox" || type == u"radio";
  if (!button && !check) return;  // text controls show the caret instead
  LayoutRect box;
  if (!layout_.BoundingBox(*e, box)) return;
  gfx::RectD r = RectOf(box);
  // Positive insets, negative outsets: a button from 10 to 90 gets its rectangle from 13 to 87, a
  // check box from 10 to 23 gets one from 9 to 24.
  double in = button ? 3 : -1;
  client.FrameRect({r.left + in, r.top + in, r.right - in, r.bottom - in}, gfx::Color(0, 0, 0), 1, LineStyle::Dotted);
}

void PagePainter::ForEachSelectedPart(
    const std::function<void(const LitehtmlLayout::TextPart&, const gfx::RectD&)>& visit) {
  EditContext& edit = EditingOf(*doc_);
  if (edit.Type() != EditContext::SelectionType::Text) return;
  for (const Segment& s : edit.Segments()) {
    if (s.element || !s.start || !s.end) continue;
    Point a = s.start->Get(), b = s.end->Get();
    // A selection can run backwards, with its start after its end; TextParts is given the points
    // in document order.
    if (ComparePoints(a, b) > 0) std::swap(a, b);
    layout_.TextParts(a, b, [&](const LitehtmlLayout::TextPart& part) {
      gfx::RectD shown = RectOf(part.box);
      if (part.clip) shown = shown.Intersect(RectOf(*part.clip));
      if (!shown.IsEmpty()) visit(part, shown);
    });
  }
}

std::optional<RECT> PagePainter::SelectionRect() {
  std::optional<gfx::RectD> all;
  ForEachSelectedPart([&](const LitehtmlLayout::TextPart&, const gfx::RectD& r) {
    // Grows one rectangle around all visible pieces, so a selection over several lines or segments
    // also covers the gaps between them.
    all = all ? gfx::RectD{std::min(all->left, r.left), std::min(all->top, r.top), std::max(all->right, r.right),
                           std::max(all->bottom, r.bottom)}
              : r;
  });
  if (!all) return std::nullopt;
  const double zoom = layout_.Zoom();
  // Rounded outward after zooming, so that no partly highlighted pixel falls outside: 10.2 to 20.1
  // gives 10 to 21.
  return RECT{LONG(std::floor(all->left * zoom)), LONG(std::floor(all->top * zoom)), LONG(std::ceil(all->right * zoom)),
              LONG(std::ceil(all->bottom * zoom))};
}

std::optional<RECT> PagePainter::CaretRect() {
  EditContext& edit = EditingOf(*doc_);
  if (!edit.caretVisible || edit.disableEditFocusUi || !edit.Caret().IsSet() ||
      edit.Type() == EditContext::SelectionType::Control)
    return std::nullopt;
  // Selected text shows in the highlight colours, without the caret.
  for (const Segment& seg : edit.Segments())
    if (!seg.element && seg.start && seg.end && ComparePoints(seg.start->Get(), seg.end->Get()) != 0)
      return std::nullopt;
  Point at = edit.Caret().Get();
  LayoutRect bar;
  if (!layout_.CaretBar(*at.node, at.offset, bar)) return std::nullopt;
  double zoom = layout_.Zoom();
  LONG x = LONG(std::lround(bar.left * zoom)), y = LONG(std::lround(bar.top * zoom));
  // The bar is one view pixel wide at any zoom; only its position and height scale.
  return RECT{x, y, x + 1, y + LONG(std::lround(bar.height * zoom))};
}

void PagePainter::PaintCaret(const PaintCanvas& client, double zoom, uint32_t now) {
  EditContext& edit = EditingOf(*doc_);
  if (edit.Caret().IsSet()) {
    Point at = edit.Caret().Get();
    // A caret that moved shows at once and blinks from there.
    if (at.node != caretAt_.node || at.offset != caretAt_.offset) {
      caretAt_ = at;
      // Done before CaretShown is asked, so the new position falls in a visible phase. A caret
      // that moved at 1000 shows through 1529 and is hidden from 1530 through 2059.
      RestartBlink(now);
    }
  }
  std::optional<RECT> bar = CaretRect();
  if (!bar || !CaretShown(now)) return;
  // CaretRect answers in view pixels while this canvas takes CSS pixels and zooms them, so the
  // zoom is divided out first.
  client.FillRect({bar->left / zoom, bar->top / zoom, bar->right / zoom, bar->bottom / zoom}, gfx::Color(0, 0, 0));
}

}  // namespace html::layout
