#pragma once
// The host side of the editing layer: the clipboard it copies to and pastes from, the
// host's handler of the commands it forwards (print, find), the layout seam, and the
// hooks through which the event and paint steps reach designers, behaviours and sinks.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Node.h"
#include "platform/html/dom/Range.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace html {

// The clipboard as the editing commands see it: "HTML Format" blocks (UTF-8) and
// Unicode text. The user-interface layer's clipboard implements it; without one the
// engine keeps an in-memory clipboard of its own.
class ClipboardAdapter {
 public:
  virtual ~ClipboardAdapter() = default;
  // Replaces the clipboard's content with both formats.
  virtual void Write(const std::string& htmlFormat, const std::u16string& text) = 0;
  // False when the format is absent.
  virtual bool ReadHtml(std::string& htmlFormat) = 0;
  virtual bool ReadText(std::u16string& text) = 0;
  // Either format is present (what Paste asks at every command update): the clipboard
  // may answer without reading a long content.
  virtual bool HoldsContent() {
    std::string htmlFormat;
    std::u16string text;
    return ReadHtml(htmlFormat) || ReadText(text);
  }
  // The text just selected, for the window system's primary selection (what a middle
  // click pastes in other programs); the clipboard itself stays as it is.
  virtual void WriteSelection(const std::u16string& text) { (void)text; }
  // The primary selection's text (what a middle click pastes); false when it holds none.
  virtual bool ReadSelection(std::u16string& text) {
    (void)text;
    return false;
  }
};

class MemoryClipboard final : public ClipboardAdapter {
 public:
  void Write(const std::string& htmlFormat, const std::u16string& text) override {
    ++writes;
    html_ = htmlFormat;
    text_ = text;
    hasHtml_ = !htmlFormat.empty();
    hasText_ = true;
  }
  bool ReadHtml(std::string& htmlFormat) override {
    htmlFormat = html_;
    return hasHtml_;
  }
  bool ReadText(std::u16string& text) override {
    text = text_;
    return hasText_;
  }
  void SetHtml(std::string html) {
    html_ = std::move(html);
    hasHtml_ = true;
  }
  void SetText(std::u16string text) {
    text_ = std::move(text);
    hasText_ = true;
  }
  void WriteSelection(const std::u16string& text) override { selection = text; }
  bool ReadSelection(std::u16string& text) override {
    text = selection;
    return !selection.empty();
  }
  int writes = 0;            // the number of Write calls
  std::u16string selection;  // what WriteSelection was given last

 private:
  std::string html_;
  std::u16string text_;
  bool hasHtml_ = false, hasText_ = false;
};

// The clipboard that copy, cut and paste use for every document (null: the engine's own
// in-memory one). Not owned.
void SetClipboard(ClipboardAdapter* clipboard);
ClipboardAdapter& CurrentClipboard();

// "HTML Format": the block that copy writes for a fragment (the header's byte offsets
// point at the document, the fragment and the selection), and the fragment between the
// markers of a block (the header's numbers are never trusted). Empty when a marker is
// missing or out of order.
std::string MakeHtmlFormat(std::u16string_view fragment);
std::u16string FragmentOfHtmlFormat(std::string_view block);

// The handler of the commands the engine forwards to its host (27 print, 67 find).
using HostCommandHandler = std::function<HRESULT(DWORD id, VARIANT* in, VARIANT* out)>;
void SetHostCommandHandler(Document& doc, HostCommandHandler handler);

// A box in CSS pixels of the unzoomed page.
struct LayoutRect {
  LONG left = 0, top = 0, width = 0, height = 0;
};

// The eight resize handles around a selected element's box (page units) at a zoom:
// squares of kResizeHandleSize view pixels just outside the corners and at the middles of
// the sides, each with the edges it moves (-1 left or top, 1 right or bottom, 0 neither).
// What is drawn is what a press hits.
constexpr double kResizeHandleSize = 7;
struct ResizeHandle {
  double left, top, right, bottom;
  int hEdge, vEdge;
  bool Contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};
inline std::array<ResizeHandle, 8> ResizeHandles(const LayoutRect& box, double zoom) {
  double h = kResizeHandleSize / zoom;
  double l = box.left, t = box.top, r = box.left + box.width, b = box.top + box.height;
  const double xs[3] = {l - h, (l + r - h) / 2, r}, ys[3] = {t - h, (t + b - h) / 2, b};
  std::array<ResizeHandle, 8> out{};
  size_t n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (i != 1 || j != 1) out[n++] = {xs[i], ys[j], xs[i] + h, ys[j] + h, i - 1, j - 1};
  return out;
}

// The layout seam: geometry questions the document model cannot answer alone. Without a
// provider (no layout) they fail, and the geometry members answer 0 as an unrendered page
// does. Points and boxes are in CSS pixels of the unzoomed page; "client" points are
// relative to the view's top-left corner (the page less the document's scroll position).
class ILayoutProvider {
 public:
  virtual ~ILayoutProvider() = default;
  // The caret's place before the unit `offset` of a text node (or child `offset` of an
  // element), in client coordinates: the top of its line.
  virtual bool CaretLocation(Node& node, int offset, POINT& where) = 0;
  // The caret's bar at that place, in client coordinates: as wide as a pixel and as high
  // as its line (16 pixels where the layout does not know the line).
  virtual bool CaretBar(Node& node, int offset, LayoutRect& bar) {
    POINT at{0, 0};
    if (!CaretLocation(node, offset, at)) return false;
    bar = LayoutRect{at.x, at.y, 1, 16};
    return true;
  }
  // The text position nearest to a client point.
  virtual bool PointToPosition(LONG x, LONG y, Node*& node, int& offset) = 0;
  // The border box, its left and top from the offset parent's padding edge (from the
  // page's origin when the offset parent is BODY), and the offset parent (null for none).
  // False for an element without a box (undisplayed, outside the document).
  virtual bool OffsetBox(Element& e, LayoutRect& box, Element*& offsetParent) = 0;
  // The border box in client coordinates.
  virtual bool BoundingBox(Element& e, LayoutRect& box) = 0;
  // The client box: left and top are the left and top border widths, width and height
  // the padding box's size (the view's for BODY and the root element).
  virtual bool ClientBox(Element& e, LayoutRect& box) = 0;
  // The scroll position (left, top) and extent (width, height): the document's for BODY
  // and the root element.
  virtual bool ScrollBox(Element& e, LayoutRect& box) = 0;
  // Sets the scroll position, limited to the extent; false when the element cannot scroll.
  virtual bool SetScroll(Element& e, LONG left, LONG top) = 0;
  // The element under a client point (null for none).
  virtual Element* ElementFromPoint(LONG x, LONG y) = 0;
  // The element's text as rendered: white space collapsed, undisplayed content left out,
  // one CR LF at each block boundary, at each BR and after each table row.
  virtual bool RenderedText(Element& e, std::u16string& text) = 0;
  // A property of the element's computed style, as CSS text ("300px", "block", "bold").
  virtual bool ComputedStyle(Element& e, std::u16string_view property, std::u16string& value) = 0;
  // Whether the element is not displayed: it or an ancestor has display "none" (false where
  // the layout cannot tell). Such an element takes neither the focus nor the caret.
  virtual bool Undisplayed(Element& e) {
    (void)e;
    return false;
  }
  // The client box around the rendered text between two points (start before end); for a
  // collapsed range, the caret's place with no size. False when nothing between is shown.
  virtual bool TextBox(const Point& start, const Point& end, LayoutRect& box) {
    (void)start, (void)end, (void)box;
    return false;
  }
};
void SetLayoutProvider(Document& doc, ILayoutProvider* provider);
// The document's provider; null without one.
ILayoutProvider* LayoutProviderOf(Document& doc);

// The end of a page's editing, when the page goes (its browser unloads it): the behaviours
// are detached and released, the designers released, and the sinks advised on the
// elements' event sources let go. Each of them holds the page, whose own state holds them
// in turn: without this the page and everything in it would never be freed.
void ReleaseEditing(Document& doc);

// For the event step: the designers in order of addition (no references added).
std::vector<IHTMLEditDesigner*> DesignersOf(Document& doc);
// Calls every sink advised on the element's default event source with the dispatch id
// (for instance -605, -606, -607); returns the number of sinks called.
int FireElementEvent(Element& e, DISPID id);
// For the paint step: the painters of the behaviours attached to the element.
std::vector<IHTMLPainter*> PaintersOf(Element& e);
// Every painter of the document with its element, in the order the behaviours were added
// (no references added).
struct ElementPainter {
  Element* element;
  IHTMLPainter* painter;
};
std::vector<ElementPainter> PaintersOf(Document& doc);
// A count that grows with each behaviour attached to or taken off an element of the
// document: what was found of its painters is found again when it moved.
size_t BehaviorChanges(Document& doc);
// The checks the document's editing state has made so far for nodes taken out of it
// (behaviours, live points and segments that may lie among them): they grow with the nodes
// taken out, and with the points and segments asked, not with the page's behaviours.
size_t MutationChecks(Document& doc);
// What a painter's IHTMLPaintSite::InvalidateRect asks for: its element, and the
// rectangle in the painter's coordinates (null: the whole element). The control that
// shows the document repaints that area at its next paint.
using PaintInvalidation = std::function<void(Element& e, const RECT* rect)>;
void SetPaintInvalidation(Document& doc, PaintInvalidation invalidate);
// Asks the control that shows the element's document to paint the whole element again at
// its next paint (its content moved inside it, as when it scrolls its content).
void InvalidatePaint(Element& e);

// For the paint step: the document's editing state (selection, caret, the switches of its
// design-mode marks) and the element that has the focus (null for none).
EditContext& EditingOf(Document& doc);
Element* FocusedElementOf(Document& doc);

}  // namespace html
