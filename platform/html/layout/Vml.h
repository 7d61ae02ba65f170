#pragma once
// Charts written as VML drawn on the page: groups with their own coordinate spaces (nested
// groups map their children into their parent's), lines, polylines, rectangles, shapes of
// a shape type's path, with their strokes, fills and text along a line. Lengths of strokes
// and text stay in page pixels whatever a group's scale; every number read is limited, so
// hostile attributes cost no more than their length.

#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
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

class VmlRecorder;
struct VmlItem;

// A drawing recorded once as what it paints and kept while some of its items change: each
// line, polyline, rectangle and shape of its groups keeps the figures, strokes, fills and
// text it paints with the box its ink covers, in the drawing's coordinates (page pixels
// from the corner of the box it is drawn into). A paint plays the items whose boxes meet
// the canvas's clip, so the repaint of a few changed markers of a chart of thousands
// costs a few markers. The drawing holds the elements of its group: every change below
// the group must be told to `Change` while the drawing is kept.
class VmlDrawing {
 public:
  // `measure` measures the text along lines; it outlives the drawing.
  VmlDrawing(const Element& group, gfx::PointD size, const gfx::Surface& measure);
  ~VmlDrawing();
  VmlDrawing(const VmlDrawing&) = delete;
  VmlDrawing& operator=(const VmlDrawing&) = delete;

  const Element& GroupElement() const { return element_; }
  gfx::PointD Size() const { return size_; }

  // Paints the drawing with its corner at `at` (the canvas's coordinates).
  void Paint(gfx::PointD at, const PaintCanvas& canvas) const;

  // Takes in a change reported below the drawing's group: records again what the change
  // reaches and gives the area (drawing coordinates; empty when nothing drawn changed) that
  // the change shows in, what those items covered before and cover now. False when the
  // drawing is to be recorded whole again: the group's own attributes changed, a shape
  // type changed, came or went, or a child came where it cannot be placed cheaply.
  bool Change(const Mutation& m, gfx::RectD& area);

 private:
  struct Group;
  struct Entry;
  void Record(Group& g);
  std::list<Entry>::iterator Place(Group& g, std::list<Entry>::iterator before, const Element& e);
  void Fill(const Group& parent, Entry& entry);
  void Forget(const Entry& entry);
  static void PaintGroup(const Group& g, const PaintCanvas& canvas, double pixel);

  const Element& element_;
  gfx::PointD size_;
  std::unique_ptr<VmlRecorder> recorder_;
  std::unique_ptr<Group> root_;
  std::unordered_map<const Element*, Group*> groups_;  // every group recorded, by its element
  struct Where {
    Group* group;
    std::list<Entry>::iterator at;
  };
  std::unordered_map<const Element*, Where> places_;  // every entry of every group
};

// Whether a change reaches a shape type (inside one, or one came or went): drawings that
// name types by id are then recorded again.
bool TouchesShapeTypes(const Mutation& m);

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
