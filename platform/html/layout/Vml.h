#pragma once
// Charts written as VML drawn on the page: groups with their own coordinate spaces (nested
// groups map their children into their parent's), lines, polylines, rectangles, shapes of
// a shape type's path, with their strokes, fills and text along a line. Lengths of strokes
// and text stay in page pixels whatever a group's scale; every number read is limited, so
// hostile attributes cost no more than their length.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/Matrix.h"
#include "platform/html/dom/Node.h"
#include "platform/html/layout/PaintCanvas.h"

namespace html::layout {

// Groups nested deeper than this draw nothing.
constexpr int kMaxVmlDepth = 32;

// True for an element of the VML vocabulary ("v:..." as written, any case).
bool IsVmlElement(const Element& e);

// Paints the group `group` into `box` (the canvas's coordinates, page pixels) with
// everything it holds. Shape types are looked up by id in the group's document.
void PaintVmlGroup(const Element& group, const gfx::RectD& box, const PaintCanvas& canvas);

// The readers of attribute values, for tests and the fuzz target.
// Numbers of a list separated by commas or blanks ("1,2 3"), at most `limit` of them;
// each is clamped to +-1e7. Units ("px", "pt") after a number are skipped.
std::vector<double> VmlNumbers(std::u16string_view text, size_t limit = 1u << 20);
// A path of m (move), l (line, one or more pairs), x (close) and e (end) commands:
// each figure's points and whether it is closed.
struct VmlFigure {
  std::vector<gfx::PointD> points;
  bool closed = false;
};
std::vector<VmlFigure> VmlPath(std::u16string_view path);
// A colour as VML writes it ("#RRGGBB", "#RGB", a colour name); none for anything else.
std::optional<gfx::Color> VmlColor(std::u16string_view text);
// An opacity: "50%", "0.5", or a fixed-point "32768f"; limited to 0..1.
double VmlOpacity(std::u16string_view text);
// The dash pattern of a dash style name, in multiples of the line width (empty: solid).
std::vector<float> VmlDashPattern(std::u16string_view style);
// A length of a style property ("left", "width", ...) in `style`, in the units it is
// written in (px and bare numbers as they stand, pt as 4/3 px); none when absent.
std::optional<double> VmlStyleLength(std::u16string_view style, std::u16string_view property);

}  // namespace html::layout
