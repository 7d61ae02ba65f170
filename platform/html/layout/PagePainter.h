#pragma once
// Painting a laid-out page onto a surface: the page's content under the one transform
// that takes the page's pixels through the document's scroll position and the body's zoom
// to the target's device pixels, the pages of its frames in their boxes, then what lies
// over it in the document's order: the painters of behaviours, the selection (text in the highlight colours, grab
// handles around selected controls), the dotted outlines of borderless tables and cells in design mode, the focus
// rectangle and the caret.
//
// Painting runs on the user-interface thread. The painter keeps what the next paint and
// the hit testing need: the sizes painters were last told (OnResize comes when an element's
// size changes), each painter's box as the page was last laid out (asked again only when the
// page's boxes, its tree or its behaviours change), the latest painter hit and the caret's
// blink phase on the timer clock.

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/mshtml/EditEngine.h"

namespace html::layout {

// The caret is shown and hidden in turn for this long (the system's blink time).
constexpr uint32_t kCaretBlinkMs = 530;

struct PaintRequest {
  // View pixels (the control's client pixels) to the target's device pixels.
  gfx::Matrix viewToDevice;
  // The view's size in view pixels: what is painted (the background first).
  double viewWidth = 0, viewHeight = 0;
  // The part of the target to paint, in device pixels; none: the whole view.
  std::optional<gfx::RectD> update;
  // Selection, caret, focus rectangle and design marks (off for pictures and prints;
  // painters of behaviours paint either way).
  bool overlays = true;
  // The timer clock's time (milliseconds) for the caret's blink.
  uint32_t now = 0;
};

// The latest answer of a painter to a hit test.
struct PainterHit {
  Element* element = nullptr;
  IHTMLPainter* painter = nullptr;
  POINT local{0, 0};  // from the top-left corner of the painter's bounds
  BOOL hit = 0;
  LONG part = 0;
  HRESULT result = S_OK;
};

class PagePainter {
 public:
  PagePainter(Document& doc, LitehtmlLayout& layout) : doc_(&doc), layout_(layout) {}

  void Paint(gfx::Surface& target, const PaintRequest& request);

  // Asks every painter that hit-tests and lies under the point (view pixels), topmost
  // first, whether the point hits it; the first that answers a hit is kept as the latest
  // hit. False when none does.
  bool HitTest(LONG x, LONG y, PainterHit& hit);
  const std::optional<PainterHit>& LastHit() const { return lastHit_; }

  // Whether the caret shows at `now`: on for a blink time from its last move, then off.
  bool CaretShown(uint32_t now) const { return ((now - blinkStart_) / kCaretBlinkMs) % 2 == 0; }
  void RestartBlink(uint32_t now) { blinkStart_ = now; }
  // The caret's bar in view pixels, when the document has a caret to show.
  std::optional<RECT> CaretRect();
  // What the highlight of the text selection covers, in view pixels; none without one.
  std::optional<RECT> SelectionRect();
  // How often the painters were put in the document's order: once for the paints between
  // two changes of the tree or of its behaviours, however many.
  size_t PainterOrderings() const { return orderings_; }
  // How many painters' boxes were asked of the layout so far: each painter's once after the
  // page's boxes, its tree or its behaviours change, none for paints and hit tests between.
  size_t PainterBoxesAsked() const { return boxesAsked_; }

 private:
  // A painter with its box in the unscrolled, unzoomed page and what it told of itself.
  struct Placed {
    Element* element;
    IHTMLPainter* painter;
    LayoutRect box;  // CSS pixels of the page, its scrolling aside
    HTML_PAINTER_INFO info;
  };
  // A painter to draw in this paint.
  struct Drawn {
    Element* element;
    IHTMLPainter* painter;
    RECT bounds;  // view pixels
    SIZE size;    // its element's box in view pixels
    bool belowContent;
  };
  // The painters whose bounds meet `update` (view pixels), in the document's order.
  std::vector<Drawn> PaintersIn(const RECT& update);
  // Those of `painters` on the given side of the content, each told its size first when
  // it changed.
  void DrawPainters(gfx::Surface& target, const PaintRequest& request, const RECT& update,
                    const std::vector<Drawn>& painters, bool belowContent);
  // The painters in the document's order, kept while neither the tree nor its behaviours
  // change (a caret's blink or a scroll of a page of thousands of fields walks none of it).
  const std::vector<ElementPainter>& OrderedPainters();
  // The painters laid out with their boxes and information, kept while the page's boxes,
  // its tree and its behaviours stay (a paint of a part of a page of thousands of fields
  // asks none of their boxes again).
  const std::vector<Placed>& PlacedPainters();
  // A painter's bounds in view pixels at the page's zoom and scroll position.
  static RECT BoundsOf(const Placed& p, double zoom, POINT scroll);
  // The pages of the document's frames, each through its own layout into its frame's box.
  void PaintFrames(gfx::Surface& target, const PaintRequest& request);
  void PaintSelection(const PaintCanvas& client, double zoom);
  // Each piece of the selected text with the part of its box that shows (inside the
  // elements that clip it), in client coordinates; pieces clipped away are left out.
  void ForEachSelectedPart(const std::function<void(const LitehtmlLayout::TextPart&, const gfx::RectD&)>& visit);
  void PaintZeroBorders(const PaintCanvas& client);
  void PaintFocus(const PaintCanvas& client);
  void PaintCaret(const PaintCanvas& client, double zoom, uint32_t now);

  Ref<Document> doc_;
  LitehtmlLayout& layout_;
  std::unordered_map<const IHTMLPainter*, SIZE> sizes_;
  size_t sizedAtChanges_ = 0;                    // the document's behaviour changes when sizes_ was last kept
  using OrderKey = std::pair<uint64_t, size_t>;  // the tree's generation, the behaviour changes
  std::vector<ElementPainter> ordered_;
  std::optional<OrderKey> orderedAt_;
  size_t orderings_ = 0;
  size_t orderChanges_ = 0;  // the orderings that came out otherwise than the one before
  // A change of the tree that leaves the painters in their order and every box in its place
  // (a chart's markers written anew inside its frame) keeps them.
  struct PlacedKey {
    size_t orderChanges;
    size_t behaviorChanges;  // a painter let go may leave its address to a new one
    size_t placements;       // the layout's placement changes
    bool operator==(const PlacedKey&) const = default;
  };
  // The key after laying the page out when it changed.
  PlacedKey CurrentPlacedKey();
  std::vector<Placed> placed_;
  std::optional<PlacedKey> placedAt_;
  size_t boxesAsked_ = 0;
  std::optional<PainterHit> lastHit_;
  uint32_t blinkStart_ = 0;
  Point caretAt_{};
};

}  // namespace html::layout
