#pragma once
// The layout of a document: its elements mirrored into litehtml (CSS 2.1 block, inline
// and table layout), laid out for a view, answering the geometry the document model asks
// for through the layout seam. What litehtml does not give (boxes of rows, sections and
// inline elements, presentational attributes, the document's scroll position and zoom,
// the depth and size limits) is built here. litehtml stays inside this folder.
//
// The layout follows the document: a change of the tree marks it dirty, and every
// geometry question first lays the page out again when needed (ensureLayout). A change of a
// fixed field's text, or inside a box that holds its size, lays out that box alone; one
// inside a table cell that leaves its column's widths lays out that cell alone, the rows
// below moved when its row's height changes (TableCells.h).

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/Surface.h"
#include "platform/html/layout/PaintCanvas.h"
#include "platform/html/mshtml/EditEngine.h"

namespace html {

// Content nested deeper than this is laid out flat in its last mirrored ancestor, so that
// no page exhausts the stack of litehtml's recursive layout.
constexpr int kMaxLayoutDepth = 128;
// Every length the page states is clamped to this many pixels either way.
constexpr double kMaxLayoutLength = 16777216.0;

class LitehtmlLayout final : public ILayoutProvider {
 public:
  // Lays out `doc` for a view of `width` x `height` pixels, text measured by `measure`
  // (which must outlive the layout), and becomes the document's layout provider until it
  // goes.
  LitehtmlLayout(Document& doc, const gfx::Surface& measure, int width, int height);
  ~LitehtmlLayout() override;
  LitehtmlLayout(const LitehtmlLayout&) = delete;
  LitehtmlLayout& operator=(const LitehtmlLayout&) = delete;

  // The host's answer to the size of a picture the page names (its "src" as written, and
  // the page's base address); false when it has none. The layout itself never fetches
  // anything: pictures the host does not size measure 0 unless the page sizes them.
  using ImageSizer = std::function<bool(std::u16string_view src, std::u16string_view base, int& width, int& height)>;
  void SetImageSizer(ImageSizer sizer);
  // The host's picture for an address the page names (IMG, backgrounds, list images), as
  // for the sizer; null when it has none (an IMG then draws the broken-picture frame).
  using PictureSource = std::function<const gfx::Bitmap*(std::u16string_view src, std::u16string_view base)>;
  void SetPictureSource(PictureSource pictures);

  // Paints the page's content (text, backgrounds, borders, list markers, form controls,
  // pictures and VML drawings) through `page`, a canvas in the unzoomed, unscrolled page's
  // CSS pixels; `area` (the same coordinates) bounds what needs painting.
  void PaintContent(const layout::PaintCanvas& page, const gfx::RectD& area);
  // The page's size in CSS pixels and its scroll position.
  int PageWidth();
  int PageHeight();
  POINT ScrollPosition();
  // A piece of laid-out text between two points: its client box (CSS pixels), the text
  // of that part, its font, the top of the text's box, and the client box it shows in when
  // elements around it clip their content (a field whose text scrolls).
  struct TextPart {
    LayoutRect box;
    std::u16string text;
    gfx::TextFont font;
    LONG textTop = 0;
    std::optional<LayoutRect> clip;
  };
  void TextParts(const Point& start, const Point& end, const std::function<void(const TextPart&)>& visit);
  // The caret's bar before a text position: its client top and the height of its line.
  bool CaretBar(Node& node, int offset, LayoutRect& bar) override;

  // The element around `text` that a change of the text's data alone leaves the rest of the
  // page as it is (a field whose CSS fixes its size and which clips its text), and its box
  // in client coordinates, both as last laid out: answered without laying out again, so an
  // observer may ask while the change is reported. False when there is none, or the page
  // changed otherwise since its last layout. A field whose text then changes its size or its
  // baseline lays the page out again after all (LayoutCount tells).
  bool FixedFieldOf(Text& text, Element*& field, LayoutRect& box);

  // The part of the view (its pixels, the page's zoom and scrolling as last laid out)
  // outside which the change shows nothing, asked while the change is reported (answered
  // without laying out again): the fixed field of a text,
  // the box around it that holds its size, the element of an attribute no box reads (a
  // prefixed one no selector names, a tab index), or, for a change inside a VML drawing,
  // the box of the elements that clip it.
  // False when the change may show anywhere. Where boxes then come out otherwise, the
  // page is laid out again (LayoutCount tells).
  bool ChangedArea(const Mutation& change, gfx::RectD& area);
  // Whether the change is of an attribute no box reads and no selector names (a prefixed
  // one, "data-" or "aria-" ones, a role, a tab index, a title): it shows only where
  // something paints from the attribute itself.
  bool IsUnreadAttribute(const Mutation& change) const;

  // The view's size in pixels; the page is laid out at its width divided by the zoom.
  void SetViewSize(int width, int height);
  // The zoom the body's runtime style gives ("150%" is 1.5); 1 without one.
  double Zoom();
  // Lays the page out again when it changed since the last layout.
  void ensureLayout();
  // The number of layouts of the page's boxes made so far (the page mirrored and laid out
  // whole, or its boxes laid out again at a new size).
  int LayoutCount() const;
  // The number of boxes laid out alone so far, each in its place, the rest of the page as
  // it was: a fixed field whose text changed, and a box that holds its size (not inline,
  // positioned or floating, its CSS fixing its width and height in lengths, clipping its
  // content: a chart's frame) whose content changed, mirrored again below it. Where the box
  // comes out otherwise, the page's boxes are laid out again (LayoutCount tells).
  int BoxLayoutCount() const;
  // The number of times boxes moved without a layout of the page so far: a table cell laid
  // out alone came out higher or lower, and the rows below it, its table and the boxes
  // around moved and grew with it (a change that shows below its cell too).
  int BoxMoveCount() const;
  // The number of pieces the page's texts are laid out in: a word or white-space unit
  // each, a run of white space where it collapses, or a run of words where no line can break.
  size_t TextPieceCount() const;
  // The number of times table cells were laid out so far: each table measures its cells and
  // then places them, each time it is laid out.
  size_t CellLayoutCount() const;
  // The number of times boxes that keep their layout (inline-blocks, floats, tables, boxes
  // that clip their content) were laid out so far; one laid out again at the width and in
  // the height it last was, in the same layout of the page, keeps its layout and is not
  // counted.
  size_t KeptBoxLayoutCount() const;
  // A count that grows whenever boxes may have been placed anew (any layout, of the page or
  // of a box or cell alone, and a scroll of an element's content); while it stays, every
  // element's box in the unscrolled page stays where it was.
  size_t PlacementChanges() const;
  // The number of times the declarations of a style sheet's rule were parsed so far for the
  // elements the rule applies to: once for each rule a page lays out with, however many
  // elements it styles.
  size_t RuleParseCount() const;
  // The number of attributes the page's boxes were made with so far: those a box reads, or
  // that a selector of the page names (a page's own data, "clv:" or "data-" ones, is left
  // out otherwise).
  size_t BoxAttributeCount() const;

  bool CaretLocation(Node& node, int offset, POINT& where) override;
  bool PointToPosition(LONG x, LONG y, Node*& node, int& offset) override;
  bool OffsetBox(Element& e, LayoutRect& box, Element*& offsetParent) override;
  bool BoundingBox(Element& e, LayoutRect& box) override;
  bool ClientBox(Element& e, LayoutRect& box) override;
  bool ScrollBox(Element& e, LayoutRect& box) override;
  bool SetScroll(Element& e, LONG left, LONG top) override;
  Element* ElementFromPoint(LONG x, LONG y) override;
  bool RenderedText(Element& e, std::u16string& text) override;
  bool ComputedStyle(Element& e, std::u16string_view property, std::u16string& value) override;
  bool TextBox(const Point& start, const Point& end, LayoutRect& box) override;
  bool Undisplayed(Element& e) override;

  struct Impl;

 private:
  // The table cell holding `hit` when none of its text is laid out (null otherwise): a
  // point there lies in the cell, or in its empty field, never in a neighbour's text.
  Element* EmptyCellAt(Element* hit);
  // The caret's place in a text that shows nothing (white space between blocks): where the
  // node shown after it stands, else where the one before it ends; false without either.
  bool NextToCollapsedText(Text& text, POINT& where);
  std::unique_ptr<Impl> impl_;
};

// A copy of CSS or attribute text whose numbers are limited to kMaxLayoutLength.
std::u16string ClampLengths(std::u16string_view text);

}  // namespace html
