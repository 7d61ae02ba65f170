#pragma once
// Layout of rich text into a rectangle, the format-range operation: lines broken at word
// boundaries within the width, alignment, indents, paragraph and line spacing, bullets and
// numbers. Fonts and widths come from a reference surface's text measurement. Everything
// is in twips, from the rectangle's top-left corner; rendering maps twips to the target's
// pixels by its dpi.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/text/RichText.h"

namespace rtf {

// A rectangle in twips.
using TwipsRect = gfx::Rect;

// One piece of a line in one format: text, or a bullet or number.
struct Box {
  int32_t start = 0;  // character position; -1 for a bullet or number
  std::u16string text;
  gfx::TextFont font;
  CharFormat format;
  double x = 0;  // left edge, from the rectangle's left
  double width = 0;
  double trailing = 0;       // the part of width taken by blanks at the box's end
  double baselineShift = 0;  // positive raises (superscript, \up)
  double ascent = 0;
  double descent = 0;
};

struct Line {
  int32_t start = 0;  // first character position
  int32_t end = 0;    // one past the last, its break or paragraph mark not included
  std::size_t paragraph = 0;
  double top = 0;  // from the rectangle's top
  double height = 0;
  double baseline = 0;  // from the line's top
  std::vector<Box> boxes;
};

struct FormatRequest {
  TwipsRect rect;  // where to lay the text out
  TwipsRect page;  // the page; lines below either bottom are not laid out
  int32_t first = 0;
  int32_t last = -1;  // -1: to the end
};

struct FormatResult {
  int32_t nextChar = 0;  // the first character that did not fit, or the range's end
  TwipsRect used;        // the rectangle with its bottom at the end of the laid-out text
};

class RichLayout {
 public:
  // Measures with `reference` (kept by reference; it must outlive the layout).
  explicit RichLayout(const gfx::Surface& reference) : m_reference(reference) {}

  // Lays out [first, last) of the text and keeps the lines.
  FormatResult Format(const RichText& text, const FormatRequest& request);
  // Drops the lines (the empty request).
  void Reset() { m_lines.clear(); }
  const std::vector<Line>& Lines() const { return m_lines; }

  // The laid-out lines drawn onto `target` with the rectangle's top-left at `originTwips`
  // of the target (in twips of its dpi); nothing but the text and its background colours
  // is painted. Returns the union of the drawn text boxes in twips, blanks at their ends
  // left out. A clip (device pixels) keeps the drawing inside it.
  TwipsRect Render(gfx::Surface& target, double originXTwips, double originYTwips,
                   const gfx::Matrix& extra = gfx::Matrix(),
                   const std::optional<gfx::RectD>& deviceClip = std::nullopt) const;

  // What Render returns, without drawing: the union of the text boxes in twips.
  TwipsRect InkBounds() const;

  // The character position nearest to a point of the layout (twips from the rectangle's
  // top-left), and the caret's place before a position (its line's top and height too).
  int32_t HitTest(double x, double y) const;
  struct Caret {
    double x = 0, top = 0, height = 0;
  };
  Caret CaretAt(int32_t position) const;

 private:
  const gfx::Surface& m_reference;
  std::vector<Line> m_lines;
  TwipsRect m_rect;
};

// The font a format draws with, its em in twips.
gfx::TextFont FontOf(const CharFormat& format);

}  // namespace rtf
