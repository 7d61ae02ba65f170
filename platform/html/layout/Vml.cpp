/*
 * Records the VML items of a group as paint operations, replays them, and brings the recording up
 * to date when the document changes. VmlDrawing's constructor walks the group: each nested group
 * becomes a Group, each other drawn element an item whose points VmlRecorder has already mapped to
 * the drawing's coordinates, so that Paint reads no attributes. Two maps, groups_ and places_,
 * lead from an element to its record, and Change uses them to record again just the entry a
 * mutation touches and to report the area. The parsers for numbers, paths, colours and styles fall
 * back or return nothing on text they cannot read.
 */
#include "platform/html/layout/Vml.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/Ascii.h"
#include "platform/base/FontSubstitution.h"
#include "platform/gfx/Font.h"
#include "platform/html/dom/Range.h"

namespace html::layout {

namespace {

// ReadNumber clamps to this bound either way, so the matrices and boxes made from page text start
// from finite numbers.
constexpr double kMaxNumber = 1e7;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool IsDigit(char16_t c) { return platform::IsAsciiDigit(c); }
char16_t Lower(char16_t c) { return platform::ToLowerAscii(c); }

// Only `a` is folded, so the second argument must be in lower case already.
bool EqualsLower(std::u16string_view a, std::u16string_view lowerB) {
  if (a.size() != lowerB.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != lowerB[i]) return false;
  return true;
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// One number at `i` (sign, digits, fraction, no exponent); false when none starts there.
bool ReadNumber(std::u16string_view t, size_t& i, double& out) {
  // `i` and `out` change only on success; a caller that scans on after a failure has to step `i`
  // itself, as VmlNumbers and VmlPath do.
  size_t j = i;
  bool negative = false;
  if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) negative = t[j++] == u'-';
  double v = 0, scale = 1;
  bool any = false, point = false;
  for (; j < t.size(); ++j) {
    char16_t c = t[j];
    // A second point ends the number, so "1.2.3" reads as 1.2 and then .3.
    if (c == u'.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      any = true;
      if (point) {
        scale /= 10;
        v += (c - u'0') * scale;
      } else if (v < kMaxNumber * 10) {
        // Digits past ten times the bound are passed over without being added, so a very long run
        // of them cannot overflow; the clamp below then yields the bound.
        v = v * 10 + (c - u'0');
      }
    } else {
      break;
    }
  }
  // A lone sign or point is no number.
  if (!any) return false;
  out = std::clamp(negative ? -v : v, -kMaxNumber, kMaxNumber);
  i = j;
  return true;
}

// Calls f(name, value) for each "name: value" declaration of a style, trimmed; an f that
// returns true ends the walk.
template <class F>
void ForEachDeclaration(std::u16string_view style, F&& f) {
  size_t i = 0;
  while (i < style.size()) {
    size_t end = style.find(u';', i);
    if (end == std::u16string_view::npos) end = style.size();
    std::u16string_view decl = style.substr(i, end - i);
    // Moved on before the declaration is looked at, so that skipping one without a colon still
    // makes progress.
    i = end + 1;
    size_t colon = decl.find(u':');
    if (colon == std::u16string_view::npos) continue;
    if (f(Trim(decl.substr(0, colon)), Trim(decl.substr(colon + 1)))) return;
  }
}

const Element* AsElem(const Node& n) { return As<Element>(const_cast<Node*>(&n)); }

std::u16string_view LocalName(const Element& e) {
  std::u16string_view n = e.TagName();
  size_t colon = n.find(u':');
  return colon == std::u16string_view::npos ? n : n.substr(colon + 1);
}

// False for a missing or unknown value, as IsTrue is too: callers ask for the one that departs
// from their default, and anything unreadable leaves the default standing.
bool IsFalse(const std::u16string* v) {
  if (!v) return false;
  std::u16string_view t = Trim(*v);
  return EqualsLower(t, u"f") || EqualsLower(t, u"false") || t == u"0";
}

bool IsTrue(const std::u16string* v) {
  if (!v) return false;
  std::u16string_view t = Trim(*v);
  return EqualsLower(t, u"t") || EqualsLower(t, u"true") || t == u"1";
}

// Looks at direct children alone and takes the first of the name.
const Element* ChildNamed(const Element& e, std::u16string_view local) {
  for (const auto& c : e.Children())
    if (const Element* ce = AsElem(*c); ce && IsVmlElement(*ce) && EqualsLower(LocalName(*ce), local)) return ce;
  return nullptr;
}

// A stroke or fill as the element and its "v:stroke" or "v:fill" child give it.
struct Paint {
  bool on = false;
  gfx::Color color;
  double width = 1;  // page pixels
  // Empty for a solid line.
  std::vector<float> dash;
};

// Scales the alpha the colour already has: 255 at opacity 0.5 becomes 128.
gfx::Color WithOpacity(gfx::Color c, double opacity) {
  return gfx::Color(uint8_t(std::lround(c.GetA() * std::clamp(opacity, 0.0, 1.0))), c.GetR(), c.GetG(), c.GetB());
}

// A weight: bare numbers and px as pixels, pt as 4/3 pixels.
double Weight(std::u16string_view text, double fallback) {
  // "0.75pt" gives 0.75 * 96 / 72 = 1 pixel. Text without a number gives the fallback, and a
  // negative weight comes out as 0.
  text = Trim(text);
  size_t i = 0;
  double v = 0;
  if (!ReadNumber(text, i, v)) return fallback;
  std::u16string_view unit = Trim(text.substr(i));
  if (EqualsLower(unit, u"pt")) v = v * 96 / 72;
  return std::clamp(v, 0.0, 1000.0);
}

Paint StrokeOf(const Element& e, bool strokedByDefault) {
  Paint p;
  p.on = strokedByDefault && !IsFalse(e.GetAttribute(u"stroked"));
  p.color = gfx::Color(0, 0, 0);
  if (const std::u16string* c = e.GetAttribute(u"strokecolor"))
    if (auto v = VmlColor(*c)) p.color = *v;
  if (const std::u16string* w = e.GetAttribute(u"strokeweight")) p.width = Weight(*w, 1);
  // The child is read after the element's own attributes and wins over them; its "on" can also
  // bring back a stroke that "stroked" turned off.
  if (const Element* s = ChildNamed(e, u"stroke")) {
    if (IsFalse(s->GetAttribute(u"on"))) p.on = false;
    if (IsTrue(s->GetAttribute(u"on"))) p.on = true;
    if (const std::u16string* c = s->GetAttribute(u"color"))
      if (auto v = VmlColor(*c)) p.color = *v;
    if (const std::u16string* w = s->GetAttribute(u"weight")) p.width = Weight(*w, 1);
    if (const std::u16string* d = s->GetAttribute(u"dashstyle")) p.dash = VmlDashPattern(*d);
    // Comes last, as a colour read above replaces the whole value, alpha included.
    if (const std::u16string* o = s->GetAttribute(u"opacity")) p.color = WithOpacity(p.color, VmlOpacity(*o));
  }
  return p;
}

Paint FillOf(const Element& e, bool filledByDefault) {
  Paint p;
  const std::u16string* filled = e.GetAttribute(u"filled");
  // With a default of filled, anything but a stated false fills; with a default of unfilled (a
  // polyline), nothing but a stated true does.
  p.on = filledByDefault ? !IsFalse(filled) : IsTrue(filled);
  p.color = gfx::Color(0xFF, 0xFF, 0xFF);
  if (const std::u16string* c = e.GetAttribute(u"fillcolor"))
    if (auto v = VmlColor(*c)) p.color = *v;
  if (const Element* f = ChildNamed(e, u"fill")) {
    if (IsFalse(f->GetAttribute(u"on"))) p.on = false;
    if (IsTrue(f->GetAttribute(u"on"))) p.on = true;
    if (const std::u16string* c = f->GetAttribute(u"color"))
      if (auto v = VmlColor(*c)) p.color = *v;
    if (const std::u16string* o = f->GetAttribute(u"opacity")) p.color = WithOpacity(p.color, VmlOpacity(*o));
  }
  return p;
}

gfx::PointD PairOf(const std::u16string* text, gfx::PointD fallback) {
  if (!text) return fallback;
  std::vector<double> n = VmlNumbers(*text, 2);
  // A single number is not half a pair: "10" gives the whole fallback.
  return n.size() == 2 ? gfx::PointD{n[0], n[1]} : fallback;
}

// The box a child states in its style, in its parent group's units.
gfx::RectD StyleBox(const Element& e) {
  const std::u16string* style = e.GetAttribute(u"style");
  std::u16string_view s = style ? std::u16string_view(*style) : std::u16string_view();
  // A side the style leaves out counts as 0, so a box without a width or height has no extent.
  double l = VmlStyleLength(s, u"left").value_or(0), t = VmlStyleLength(s, u"top").value_or(0);
  double w = VmlStyleLength(s, u"width").value_or(0), h = VmlStyleLength(s, u"height").value_or(0);
  return {l, t, l + w, t + h};
}

// The matrix taking a coordinate space of `size` from `origin` onto `box`.
gfx::Matrix SpaceOnto(const gfx::RectD& box, gfx::PointD origin, gfx::PointD size) {
  // A box 200 by 100 at the corner with a size of 1000,1000 and origin 0,0 gives scales 0.2 and
  // 0.1, so (500, 500) lands on (100, 50). A zero size takes scale 1 instead of dividing by it.
  double sx = size.x != 0 ? box.Width() / size.x : 1, sy = size.y != 0 ? box.Height() / size.y : 1;
  return gfx::Matrix(sx, 0, 0, sy, box.left - origin.x * sx, box.top - origin.y * sy);
}

gfx::Matrix SpaceOf(const Element& e, const gfx::RectD& box) {
  gfx::PointD size = PairOf(e.GetAttribute(u"coordsize"), {1000, 1000});
  gfx::PointD origin = PairOf(e.GetAttribute(u"coordorigin"), {0, 0});
  return SpaceOnto(box, origin, size);
}

// The node after `n` in document order; null at the end.
const Node* NextInOrder(const Node* n) {
  // Children come first, then the nearest following sibling of the node or of an ancestor. The
  // climb has no stopping node, so a walk started inside a subtree leaves it.
  if (const Node* child = n->FirstChild()) return child;
  for (; n; n = n->Parent())
    if (const Node* next = n->NextSibling()) return next;
  return nullptr;
}

gfx::RectD Union(const gfx::RectD& a, bool aSet, const gfx::RectD& b) {
  // While nothing has been added, `a` is a placeholder at 0,0; joining it would stretch the result
  // to the drawing's corner.
  if (!aSet) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

gfx::RectD PointsBounds(const std::vector<gfx::PointD>& pts, double room) {
  // Needs at least one point; callers test their point counts first.
  gfx::RectD r{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
  for (const gfx::PointD& p : pts) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return {r.left - room, r.top - room, r.right + room, r.bottom + room};
}

}  // namespace

// What one item of a drawing paints, in the drawing's coordinates (page pixels from the
// corner of the box it is drawn into).
struct VmlOp {
  enum class Kind : uint8_t { Fill, Stroke, Text };
  struct TextRun {
    gfx::TextFont font;
    std::u16string text;
    gfx::Matrix along;  // the run's own coordinates (along its line) to the drawing's
    gfx::PointD origin;
  };
  Kind kind = Kind::Fill;
  bool closed = false;
  gfx::Color color;
  double width = 1;
  double room = 0;  // how far the ink reaches past the points
  std::vector<gfx::PointD> points;
  std::vector<float> dash;
  // Set for Kind::Text alone, which uses neither points nor width. Being a unique_ptr it also
  // makes an op movable but not copyable.
  std::unique_ptr<TextRun> text;
  gfx::RectD bounds;  // the box the ink covers
};

// The ops of a line, polyline, rectangle or shape, and the box their ink covers.
struct VmlItem {
  std::vector<VmlOp> ops;
  gfx::RectD bounds;
  // While false, `bounds` means nothing.
  bool inked = false;
};

// Makes the ops of a drawing's items. Shape types are looked up by id in the group's
// document, read in its order only as far as the type asked for; the types met on the way
// are kept (the first of an id in the document is the one it names).
class VmlRecorder {
 public:
  // Both are kept by reference and must outlive the recorder: the surface is used again whenever a
  // text line is recorded anew after a change.
  VmlRecorder(const Element& root, const gfx::Surface& measure) : root_(root), measure_(measure) {}

  // The walk for shape types starts again from the document's start: a change may have
  // taken away the node it had reached.
  void Restart() { typesNext_ = &root_.OwnerDocument(); }

  // The ops of `e`, a line, polyline, rectangle or shape, under `toDrawing`.
  VmlItem Item(const Element& e, std::u16string_view name, const gfx::Matrix& toDrawing) {
    VmlItem item;
    // Add writes through out_, so the item builders below work only inside this call. A name that
    // none of the branches knows leaves the item empty.
    out_ = &item;
    if (EqualsLower(name, u"line"))
      Line(e, toDrawing);
    else if (EqualsLower(name, u"polyline"))
      Polyline(e, toDrawing);
    else if (EqualsLower(name, u"rect"))
      Rect(e, toDrawing);
    else if (EqualsLower(name, u"shape"))
      Shape(e, toDrawing);
    out_ = nullptr;
    return item;
  }

 private:
  void Add(VmlOp op, const gfx::RectD& bounds) {
    // Union has to see `inked` as it was before this op; set first, the placeholder box would be
    // joined in.
    out_->bounds = Union(out_->bounds, out_->inked, bounds);
    out_->inked = true;
    op.bounds = bounds;
    out_->ops.push_back(std::move(op));
  }

  void FillPolygon(std::vector<gfx::PointD> pts, gfx::Color color) {
    // Fewer than three points enclose nothing, and a fully transparent fill leaves no ink; neither
    // may widen the item's box.
    if (pts.size() < 3 || color.GetA() == 0) return;
    VmlOp op;
    op.kind = VmlOp::Kind::Fill;
    op.color = color;
    op.room = 1;
    // Reckoned before the points are moved into the op.
    const gfx::RectD bounds = PointsBounds(pts, op.room);
    op.points = std::move(pts);
    Add(std::move(op), bounds);
  }

  void StrokePoints(std::vector<gfx::PointD> pts, const Paint& s, bool closed) {
    if (!s.on || pts.size() < 2) return;
    VmlOp op;
    op.kind = VmlOp::Kind::Stroke;
    op.color = s.color;
    op.width = std::max(s.width, 0.0);
    op.dash = s.dash;
    op.closed = closed;
    // Joins reach out at most twice the width (the miter limit); a line is one device
    // pixel wide at least, which the paint allows for.
    op.room = 2 * op.width + 1;
    const gfx::RectD bounds = PointsBounds(pts, op.room);
    op.points = std::move(pts);
    Add(std::move(op), bounds);
  }

  std::vector<gfx::PointD> Mapped(const std::vector<gfx::PointD>& pts, const gfx::Matrix& m) const {
    std::vector<gfx::PointD> out;
    out.reserve(pts.size());
    for (const auto& p : pts) out.push_back(m.Map(p));
    return out;
  }

  void Line(const Element& e, const gfx::Matrix& toPage) {
    gfx::PointD a = toPage.Map(PairOf(e.GetAttribute(u"from"), {0, 0}));
    gfx::PointD b = toPage.Map(PairOf(e.GetAttribute(u"to"), {10, 10}));
    const Element* path = ChildNamed(e, u"path");
    const Element* text = ChildNamed(e, u"textpath");
    // A line turns into text when its path allows it and its text path is not switched off; the
    // line itself is then not stroked.
    if (path && IsTrue(path->GetAttribute(u"textpathok")) && text && !IsFalse(text->GetAttribute(u"on"))) {
      TextAlong(e, *text, a, b);
      return;
    }
    StrokePoints({a, b}, StrokeOf(e, true), false);
  }

  void Polyline(const Element& e, const gfx::Matrix& toPage) {
    const std::u16string* text = e.GetAttribute(u"points");
    std::vector<double> n = text ? VmlNumbers(*text) : std::vector<double>();
    std::vector<gfx::PointD> pts;
    pts.reserve(n.size() / 2);
    // A last number without a partner is dropped: "0,0 10,0 10" gives two points.
    for (size_t i = 0; i + 1 < n.size(); i += 2) pts.push_back(toPage.Map({n[i], n[i + 1]}));
    Paint fill = FillOf(e, false);
    // The fill takes a copy and is recorded before the stroke, which therefore paints over it.
    if (fill.on) FillPolygon(pts, fill.color);
    StrokePoints(std::move(pts), StrokeOf(e, true), false);
  }

  void Rect(const Element& e, const gfx::Matrix& toPage) {
    gfx::RectD box = StyleBox(e);
    std::vector<gfx::PointD> pts = Mapped(RectPoints(box), toPage);
    Paint fill = FillOf(e, true);
    if (fill.on) FillPolygon(pts, fill.color);
    StrokePoints(std::move(pts), StrokeOf(e, true), true);
  }

  const Element* ShapeType(std::u16string_view id) {
    // Ids are compared exactly, case included. An id found nowhere costs one walk to the
    // document's end; after that typesNext_ is null and further misses cost a lookup, until
    // Restart.
    const std::u16string key(id);
    auto it = types_.find(key);
    while (it == types_.end() && typesNext_) {
      const Node* n = typesNext_;
      // Advanced before the node is examined, so the next search resumes behind it.
      typesNext_ = NextInOrder(n);
      const Element* t = AsElem(*n);
      if (!t || !IsVmlElement(*t) || !EqualsLower(LocalName(*t), u"shapetype")) continue;
      // emplace leaves an id already present alone, which is how the first one in the document
      // stays the one named, also when a restarted walk meets the same types again.
      if (const std::u16string* tid = t->GetAttribute(u"id")) types_.emplace(*tid, t);
      it = types_.find(key);
    }
    return it == types_.end() ? nullptr : it->second;
  }

  void Shape(const Element& e, const gfx::Matrix& toPage) {
    const Element* type = nullptr;
    // Only a reference of the form "#id" is followed.
    if (const std::u16string* t = e.GetAttribute(u"type"); t && !t->empty() && (*t)[0] == u'#')
      type = ShapeType(std::u16string_view(*t).substr(1));
    const std::u16string* path = e.GetAttribute(u"path");
    if (!path && type) path = type->GetAttribute(u"path");
    if (!path) return;
    // Reads as (has coordsize or no type) ? e : *type. Size and origin come from the same element:
    // a shape without a coordsize takes its type's origin too, while the box is still the shape's
    // own.
    const Element& space = e.GetAttribute(u"coordsize") || !type ? e : *type;
    gfx::Matrix local = gfx::Matrix::Then(SpaceOf(space, StyleBox(e)), toPage);
    Paint fill = FillOf(e, true), stroke = StrokeOf(e, true);
    // What the shape does not state, its type does.
    if (type && !e.GetAttribute(u"fillcolor")) fill = FillOf(*type, true);
    if (type && !e.GetAttribute(u"strokecolor") && !ChildNamed(e, u"stroke")) stroke = StrokeOf(*type, true);
    for (const VmlFigure& f : VmlPath(*path)) {
      std::vector<gfx::PointD> pts = Mapped(f.points, local);
      // An open figure is stroked but never filled.
      if (fill.on && f.closed) FillPolygon(pts, fill.color);
      StrokePoints(std::move(pts), stroke, f.closed);
    }
  }

  void TextAlong(const Element& line, const Element& textPath, gfx::PointD a, gfx::PointD b) {
    const std::u16string* str = textPath.GetAttribute(u"string");
    if (!str || str->empty()) return;
    auto run = std::make_unique<VmlOp::TextRun>();
    gfx::TextFont& font = run->font;
    font.family = u"Arial";
    font.emSize = 16;
    std::u16string_view align;
    if (const std::u16string* style = textPath.GetAttribute(u"style")) ReadTextStyle(*style, font, align);
    // Must follow the reading of the style, which may have replaced the family.
    font.resolved = platform::SubstituteFontFamily(font.family);
    gfx::Color color(0, 0, 0);
    if (const std::u16string* c = line.GetAttribute(u"fillcolor"))
      if (auto v = VmlColor(*c)) color = *v;
    if (const Element* f = ChildNamed(line, u"fill"))
      if (const std::u16string* c = f->GetAttribute(u"color"))
        if (auto v = VmlColor(*c)) color = *v;
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // A line of no length has no direction, and the division by `length` below needs one.
    if (length <= 0) return;
    gfx::TextExtent extent = measure_.MeasureText(font, *str);
    double start = EqualsLower(align, u"center")  ? (length - extent.width) / 2
                   : EqualsLower(align, u"right") ? length - extent.width
                                                  : 0;
    // The cosine and sine of the line's direction. The matrix turns the x axis onto the line and
    // puts 0,0 at `a`; half the text's height upwards then centres the text on the line.
    double c = dx / length, s = dy / length;
    run->along = gfx::Matrix(c, s, -s, c, a.x, a.y);
    run->origin = {start, -extent.Height() / 2};
    run->text = *str;
    // The run's box along its line, with room for glyphs that reach past their advances.
    const double room = font.emSize / 2 + 2;
    const gfx::RectD box = run->along.MapBounds(
        {start - room, -extent.Height() / 2 - room, start + extent.width + room, extent.Height() / 2 + room});
    VmlOp op;
    op.kind = VmlOp::Kind::Text;
    op.color = color;
    op.text = std::move(run);
    Add(std::move(op), box);
  }

  // "font: bold 10pt Arial; v-text-align:center"
  static void ReadTextStyle(std::u16string_view style, gfx::TextFont& font, std::u16string_view& align) {
    // The callback always returns false, so all declarations are read and a later one overrides an
    // earlier one.
    ForEachDeclaration(style, [&](std::u16string_view name, std::u16string_view value) {
      if (EqualsLower(name, u"v-text-align")) {
        // A view into the style text, which must outlive `align`; TextAlong passes the attribute's
        // own string.
        align = value;
      } else if (EqualsLower(name, u"font-family")) {
        if (!value.empty()) font.family = std::u16string(value);
      } else if (EqualsLower(name, u"font-size")) {
        font.emSize = std::clamp(Weight(value, font.emSize), 1.0, 1000.0);
      } else if (EqualsLower(name, u"font")) {
        // Style words, then the size, then the family.
        size_t k = 0;
        while (k < value.size()) {
          while (k < value.size() && IsSpace(value[k])) ++k;
          size_t w = k;
          while (k < value.size() && !IsSpace(value[k])) ++k;
          std::u16string_view word = value.substr(w, k - w);
          // "bold 10pt Arial" sets the bold flag, then the size 10 * 96 / 72 = 13.33, and takes
          // all that follows the size as the family. Words not known before the size are passed
          // over, and without a size no family is read.
          if (EqualsLower(word, u"bold")) {
            font.style |= gfx::FontStyleBold;
          } else if (EqualsLower(word, u"italic")) {
            font.style |= gfx::FontStyleItalic;
          } else if (!word.empty() && (IsDigit(word[0]) || word[0] == u'.')) {
            font.emSize = std::clamp(Weight(word, font.emSize), 1.0, 1000.0);
            std::u16string_view family = Trim(value.substr(k));
            while (!family.empty() && (family.front() == u'"' || family.front() == u'\'')) family.remove_prefix(1);
            while (!family.empty() && (family.back() == u'"' || family.back() == u'\'')) family.remove_suffix(1);
            if (!family.empty()) font.family = std::u16string(family);
            break;
          }
        }
      }
      return false;
    });
  }

  const Element& root_;
  const gfx::Surface& measure_;
  VmlItem* out_ = nullptr;
  // The node of the document the search for shape types goes on from (null at its end).
  const Node* typesNext_ = &root_.OwnerDocument();
  // By id; the elements belong to the document.
  std::unordered_map<std::u16string, const Element*> types_;
};

namespace {

// Whether the element is one a group draws (a nested group, a line, polyline, rectangle
// or shape).
bool IsDrawn(const Element& e) {
  if (!IsVmlElement(e)) return false;
  std::u16string_view n = LocalName(e);
  return EqualsLower(n, u"group") || EqualsLower(n, u"line") || EqualsLower(n, u"polyline") ||
         EqualsLower(n, u"rect") || EqualsLower(n, u"shape");
}

bool IsShapeType(const Node& n) {
  const Element* e = AsElem(n);
  return e && IsVmlElement(*e) && EqualsLower(LocalName(*e), u"shapetype");
}

// Whether the subtree of `root` holds a shape type, looked for through a bounded number of
// nodes (more counts as holding one).
bool HoldsShapeType(const Node& root) {
  constexpr int kMostNodes = 4096;
  int seen = 0;
  for (const Node* at = &root; at;) {
    // Giving up counts as a find because the answer true just makes Change decline, which costs
    // work, whereas a type missed would leave shapes drawn from old data.
    if (IsShapeType(*at) || ++seen > kMostNodes) return true;
    if (const Node* child = at->FirstChild()) {
      at = child;
      continue;
    }
    while (at != &root && !at->NextSibling()) at = at->Parent();
    // The climb above stops at `root`, so the walk never strays to the root's own siblings.
    at = at == &root ? nullptr : at->NextSibling();
  }
  return false;
}

}  // namespace

// ---- The drawing ----

namespace {

// Where the ink of two recordings of one item differs, added to `area`: an op whose
// points alone moved differs only about the points that moved and their neighbours (a
// figure's edges meet there; a dashed line's pattern runs on to its end); other ops differ
// wholly where they differ at all.
void AddDifference(const VmlItem& before, const VmlItem& after, gfx::RectD& area, bool& any) {
  const auto add = [&](const gfx::RectD& r) {
    area = Union(area, any, r);
    any = true;
  };
  const auto wholly = [&] {
    if (before.inked) add(before.bounds);
    if (after.inked) add(after.bounds);
  };
  // With differing counts the ops cannot be paired by index.
  if (before.ops.size() != after.ops.size()) return wholly();
  for (size_t i = 0; i < before.ops.size(); ++i) {
    const VmlOp& a = before.ops[i];
    const VmlOp& b = after.ops[i];
    // Comparing the negated pointers asks whether both or neither hold a text, so the code below
    // may read b.text wherever a.text is set.
    const bool sameStyle = a.kind == b.kind && a.closed == b.closed && a.color == b.color && a.width == b.width &&
                           a.dash == b.dash && a.points.size() == b.points.size() && !a.text == !b.text;
    if (sameStyle && a.text) {
      const VmlOp::TextRun &x = *a.text, &y = *b.text;
      // The resolved family is left out, being derived from the family compared here.
      if (x.text == y.text && x.font.family == y.font.family && x.font.emSize == y.font.emSize &&
          x.font.style == y.font.style && x.origin == y.origin && x.along == y.along)
        continue;
    }
    if (!sameStyle || a.text) {
      add(a.bounds);
      add(b.bounds);
      continue;
    }
    const std::vector<gfx::PointD>& p = a.points;
    const std::vector<gfx::PointD>& q = b.points;
    // Narrowed to the range [first, last) of points that differ. If point 4 of 10 moved, first is
    // 4 and last is 5, so from = 3 and to = 6: points 3, 4 and 5 are boxed. With a dash, `to` is
    // 10.
    size_t first = 0, last = p.size();
    while (first < p.size() && p[first] == q[first]) ++first;
    if (first == p.size()) continue;
    while (last > first && p[last - 1] == q[last - 1]) --last;
    const size_t from = first > 0 ? first - 1 : 0;
    const size_t to = a.dash.empty() ? std::min(p.size(), last + 1) : p.size();
    // The closing edge joins the last point to the first, so a change at either end moves that
    // edge as well and both ends are needed.
    const bool wraps = a.closed && (first == 0 || last == p.size());
    // The old points cover ink that has to go, the new ones ink that has to appear.
    for (const std::vector<gfx::PointD>* pts : {&p, &q}) {
      std::vector<gfx::PointD> part(pts->begin() + long(from), pts->begin() + long(to));
      if (wraps) {
        part.push_back(pts->front());
        part.push_back(pts->back());
      }
      add(PointsBounds(part, a.room));
    }
  }
}

}  // namespace

// One drawn child of a group, either a nested group or a recorded item. Inked and Bounds hide
// which, and have a group's box reckoned first where it is not known.
struct VmlDrawing::Entry {
  const Element* element = nullptr;
  std::unique_ptr<Group> group;  // a nested group; else `item`
  VmlItem item;
  bool Inked() const;
  const gfx::RectD& Bounds() const;
};

struct VmlDrawing::Group {
  const Element* element = nullptr;
  gfx::Matrix toDrawing;
  int depth = 1;
  // A list because places_ keeps iterators into it, which must survive the insertion and removal
  // of other entries.
  std::list<Entry> entries;
  // The box of what the group draws, found again at the next paint after a change.
  mutable gfx::RectD bounds;
  mutable bool inked = false;
  mutable bool boundsKnown = false;

  // Union ignores the old `bounds` for the first inked entry, so no reset is needed; with nothing
  // inked, `bounds` keeps a leftover that must not be read.
  void Rebound() const {
    inked = false;
    for (const Entry& e : entries)
      if (e.Inked()) {
        bounds = Union(bounds, inked, e.Bounds());
        inked = true;
      }
    boundsKnown = true;
  }
};

bool VmlDrawing::Entry::Inked() const {
  if (group && !group->boundsKnown) group->Rebound();
  return group ? group->inked : item.inked;
}
const gfx::RectD& VmlDrawing::Entry::Bounds() const {
  if (group && !group->boundsKnown) group->Rebound();
  return group ? group->bounds : item.bounds;
}

VmlDrawing::VmlDrawing(const Element& group, gfx::PointD size, const gfx::Surface& measure)
    : element_(group), size_(size), recorder_(std::make_unique<VmlRecorder>(group, measure)) {
  root_ = std::make_unique<Group>();
  root_->element = &group;
  // The outermost group is fitted to the size the caller gives; unlike a nested group's, its own
  // style box is not read.
  root_->toDrawing = SpaceOf(group, {0, 0, size.x, size.y});
  Record(*root_);
}

// Defined here, where Group and VmlRecorder are complete types, as their unique_ptr members
// require.
VmlDrawing::~VmlDrawing() = default;

void VmlDrawing::Record(Group& g) {
  // Entered even when the group is too deep to have its children recorded, so that Change
  // recognises mutations under it as touching nothing drawn.
  groups_[g.element] = &g;
  if (g.depth > kMaxVmlDepth) return;
  for (const auto& c : g.element->Children())
    if (const Element* e = AsElem(*c); e && IsDrawn(*e)) Place(g, g.entries.end(), *e);
}

std::list<VmlDrawing::Entry>::iterator VmlDrawing::Place(Group& g, std::list<Entry>::iterator before,
                                                         const Element& e) {
  // The entry goes into the list empty, so that its iterator can be registered, and is then filled
  // where it stands. Passing entries.end() appends.
  auto at = g.entries.insert(before, Entry{});
  at->element = &e;
  places_[&e] = {&g, at};
  Fill(g, *at);
  g.boundsKnown = false;
  return at;
}

void VmlDrawing::Fill(const Group& parent, Entry& entry) {
  const Element& e = *entry.element;
  std::u16string_view name = LocalName(e);
  if (EqualsLower(name, u"group")) {
    entry.group = std::make_unique<Group>();
    entry.group->element = &e;
    entry.group->depth = parent.depth + 1;
    // The group's own space applies first, then its parent's. With left 100, width 200 and a
    // coordsize of 1000, x = 500 becomes 200 in the parent; a parent scale of 0.2 makes that 40 in
    // the drawing.
    entry.group->toDrawing = gfx::Matrix::Then(SpaceOf(e, StyleBox(e)), parent.toDrawing);
    Record(*entry.group);
  } else {
    entry.item = recorder_->Item(e, name, parent.toDrawing);
  }
}

void VmlDrawing::Forget(const Entry& entry) {
  // Clears the map entries for a group and all beneath it, and must run while the group still
  // exists, as the maps point into it. The entry's own place stays: the caller erases it on
  // removal or keeps it when filling the entry again.
  if (!entry.group) return;
  groups_.erase(entry.element);
  for (const Entry& e : entry.group->entries) {
    places_.erase(e.element);
    Forget(e);
  }
}

void VmlDrawing::Paint(gfx::PointD at, const PaintCanvas& canvas) const {
  const PaintCanvas drawing = canvas.Within(gfx::Matrix(1, 0, 0, 1, at.x, at.y));
  // Boxes are widened by this before they are tested against the canvas, since a thinner line is
  // still painted a device pixel wide.
  const double pixel = drawing.Pixel();
  PaintGroup(*root_, drawing, pixel);
}

void VmlDrawing::PaintGroup(const Group& g, const PaintCanvas& canvas, double pixel) {
  // Entries follow the order of the document, so later siblings paint over earlier ones.
  for (const Entry& e : g.entries) {
    if (!e.Inked()) continue;
    const gfx::RectD& b = e.Bounds();
    // For a nested group this skips the whole subtree with one test.
    if (canvas.Outside({b.left - pixel, b.top - pixel, b.right + pixel, b.bottom + pixel})) continue;
    if (e.group) {
      PaintGroup(*e.group, canvas, pixel);
      continue;
    }
    for (const VmlOp& op : e.item.ops) {
      if (canvas.Outside(
              {op.bounds.left - pixel, op.bounds.top - pixel, op.bounds.right + pixel, op.bounds.bottom + pixel}))
        continue;
      switch (op.kind) {
        case VmlOp::Kind::Fill: canvas.FillPolygon(op.points, op.color); break;
        case VmlOp::Kind::Stroke: canvas.StrokeDashed(op.points, op.color, op.width, op.dash, op.closed); break;
        case VmlOp::Kind::Text:
          canvas.Within(op.text->along).Text(op.text->font, op.text->text, op.text->origin, op.color);
          break;
      }
    }
  }
}

bool VmlDrawing::Change(const Mutation& m, gfx::RectD& area) {
  // Stays an empty box when the answer is true but nothing inked changed. On false the recording
  // has not been brought up to date, and the area says nothing.
  area = gfx::RectD{};
  bool any = false;
  const auto note = [&](const Entry& e) {
    if (!e.Inked()) return;
    area = Union(area, any, e.Bounds());
    any = true;
  };
  recorder_->Restart();
  const bool own = m.kind == Mutation::Attribute || m.kind == Mutation::RuntimeStyle;
  // A shape type changed, came or went: what any shape draws may follow.
  if (TouchesShapeTypes(m)) return false;
  // A child of a group came or went.
  if (!own && (m.kind == Mutation::Inserted || m.kind == Mutation::Removed)) {
    auto found = groups_.find(static_cast<const Element*>(As<Element>(m.target)));
    // A target that is no recorded group, such as a line that gains a stroke child, falls through
    // to the walk up the ancestors below.
    if (found != groups_.end()) {
      Group& g = *found->second;
      const Element* child = m.child ? AsElem(*m.child) : nullptr;
      if (!child || !IsDrawn(*child) || g.depth > kMaxVmlDepth) return true;  // nothing drawn came or went
      if (m.kind == Mutation::Removed) {
        auto place = places_.find(child);
        if (place == places_.end() || place->second.group != &g) return true;
        // The order matters: the box is read while the entry lives, Forget needs its group, and
        // `place` supplies the iterator for the list before it is erased itself.
        note(*place->second.at);
        Forget(*place->second.at);
        g.entries.erase(place->second.at);
        places_.erase(place);
        g.boundsKnown = false;
        return true;
      }
      // Inserted: before the entry of the next drawn sibling.
      auto before = g.entries.end();
      // Siblings that are not drawn have no entry and are passed over. With no drawn sibling left,
      // `before` stays at the end and the child is appended.
      for (const Node* next = child->NextSibling(); next; next = next->NextSibling()) {
        const Element* e = AsElem(*next);
        if (!e || !IsDrawn(*e)) continue;
        auto place = places_.find(e);
        if (place == places_.end() || place->second.group != &g) return false;  // not as recorded
        before = place->second.at;
        break;
      }
      note(*Place(g, before, *child));
      return true;
    }
  }
  // A change inside an item, or of a nested group's own attributes: that entry is recorded
  // again.
  for (const Node* n = m.target; n; n = n->Parent()) {
    if (n == root_->element) return false;  // the drawing's own space changed
    // For a change to a "v:stroke" inside a line, the first step finds no place for the stroke,
    // and the second finds the line, which is then recorded again.
    const Element* e = AsElem(*n);
    auto place = e ? places_.find(e) : places_.end();
    if (place == places_.end()) {
      // Below a group, but nothing it draws (a group's own fill, a text box).
      if (const Node* parent = n->Parent(); parent && groups_.count(AsElem(*parent))) return true;
      continue;
    }
    Group& g = *place->second.group;
    Entry& entry = *place->second.at;
    if (entry.group) {
      // Noted before and after, so the area covers both the old ink and the new. Forget must
      // precede the reset, which frees what the maps point at.
      note(entry);
      Forget(entry);
      entry.group.reset();
      Fill(g, entry);
      note(entry);
    } else {
      // The old item is moved out before Fill overwrites it, so the two can be compared and the
      // area kept to the points that moved.
      VmlItem before = std::move(entry.item);
      Fill(g, entry);
      AddDifference(before, entry.item, area, any);
    }
    g.boundsKnown = false;
    return true;
  }
  // The target lies outside the recorded group.
  return false;
}

bool TouchesShapeTypes(const Mutation& m) {
  for (const Node* n = m.target; n; n = n->Parent())
    if (IsShapeType(*n)) return true;
  // The walk above covers a change within a type; this covers a subtree that brings a type along
  // or takes one away.
  return (m.kind == Mutation::Inserted || m.kind == Mutation::Removed) && m.child && HoldsShapeType(*m.child);
}

bool IsVmlElement(const Element& e) { return IsDrawingElement(e); }

void PaintVmlGroup(const Element& group, const gfx::RectD& box, const PaintCanvas& canvas) {
  // Records, paints once and discards; the canvas's surface also serves to measure text.
  VmlDrawing(group, {box.Width(), box.Height()}, canvas.Surface()).Paint({box.left, box.top}, canvas);
}

std::vector<double> VmlNumbers(std::u16string_view text, size_t limit) {
  std::vector<double> out;
  size_t i = 0;
  while (i < text.size() && out.size() < limit) {
    double v = 0;
    // Separators of any sort are skipped one character at a time, and units are dropped without
    // conversion: "10pt,20" gives 10 and 20.
    if (ReadNumber(text, i, v)) {
      out.push_back(v);
      // A unit right after the number.
      while (i < text.size() && platform::IsAsciiLetter(text[i])) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// In "m0,0 l10,0,10,10 x e" the move opens a figure at 0,0, the line adds two points, and "x"
// closes it: one closed figure of three points. Signs part numbers too, so "10-5" is 10 and -5.
std::vector<VmlFigure> VmlPath(std::u16string_view path) {
  std::vector<VmlFigure> figures;
  char16_t command = 0;
  std::vector<double> pending;
  auto flushPoint = [&]() {
    if (pending.size() < 2) return;
    gfx::PointD p{pending[0], pending[1]};
    pending.clear();
    // Each move opens a figure once its first pair is complete; a line with no figure before it
    // opens one as well.
    if (command == u'm' || figures.empty()) {
      figures.push_back({});
      command = command == u'm' ? u'l' : command;  // further pairs after a move are lines
    }
    figures.back().points.push_back(p);
  };
  size_t i = 0;
  while (i < path.size()) {
    char16_t c = Lower(path[i]);
    double v = 0;
    if (c == u'm' || c == u'l') {
      pending.clear();
      command = c;
      ++i;
    } else if (c == u'x') {
      pending.clear();
      if (!figures.empty()) figures.back().closed = true;
      // Numbers after a close or an end belong to no command and are skipped until the next move
      // or line.
      command = 0;
      ++i;
    } else if (c == u'e') {
      pending.clear();
      command = 0;
      ++i;
    } else if ((command == u'm' || command == u'l') && ReadNumber(path, i, v)) {
      pending.push_back(v);
      flushPoint();
    } else {
      ++i;
    }
  }
  std::erase_if(figures, [](const VmlFigure& f) { return f.points.empty(); });
  return figures;
}

std::optional<gfx::Color> VmlColor(std::u16string_view text) {
  text = Trim(text);
  // A colour may be followed by a comment in brackets ("#FF0000 [2]").
  if (size_t sp = text.find(u' '); sp != std::u16string_view::npos) text = text.substr(0, sp);
  if (!text.empty() && text[0] == u'#') {
    std::u16string_view hex = text.substr(1);
    auto nibble = [](char16_t c) -> int {
      c = Lower(c);
      return IsDigit(c) ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : -1;
    };
    for (char16_t c : hex)
      if (nibble(c) < 0) return std::nullopt;
    if (hex.size() == 6)
      return gfx::Color(uint8_t(nibble(hex[0]) * 16 + nibble(hex[1])), uint8_t(nibble(hex[2]) * 16 + nibble(hex[3])),
                        uint8_t(nibble(hex[4]) * 16 + nibble(hex[5])));
    // Each digit is doubled by the factor 17: "#F80" gives FF, 88 and 00, as 8 * 17 = 136.
    if (hex.size() == 3)
      return gfx::Color(uint8_t(nibble(hex[0]) * 17), uint8_t(nibble(hex[1]) * 17), uint8_t(nibble(hex[2]) * 17));
    return std::nullopt;
  }
  struct Named {
    std::u16string_view name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {u"black", 0x000000},  {u"white", 0xFFFFFF},   {u"red", 0xFF0000},   {u"green", 0x008000},  {u"blue", 0x0000FF},
      {u"yellow", 0xFFFF00}, {u"gray", 0x808080},    {u"grey", 0x808080},  {u"silver", 0xC0C0C0}, {u"maroon", 0x800000},
      {u"purple", 0x800080}, {u"fuchsia", 0xFF00FF}, {u"lime", 0x00FF00},  {u"olive", 0x808000},  {u"navy", 0x000080},
      {u"teal", 0x008080},   {u"aqua", 0x00FFFF},    {u"orange", 0xFFA500}};
  for (const Named& n : kNames)
    if (EqualsLower(text, n.name)) return gfx::Color(uint8_t(n.rgb >> 16), uint8_t(n.rgb >> 8), uint8_t(n.rgb));
  // Callers keep the colour they already had when a text yields none.
  return std::nullopt;
}

double VmlOpacity(std::u16string_view text) {
  text = Trim(text);
  size_t i = 0;
  double v = 0;
  // Unreadable text counts as opaque. Otherwise "50%", "32768f" (in 65536ths) and "0.5" all give
  // 0.5.
  if (!ReadNumber(text, i, v)) return 1;
  std::u16string_view rest = Trim(text.substr(i));
  if (rest == u"%")
    v /= 100;
  else if (EqualsLower(rest, u"f"))
    v /= 65536;
  return std::clamp(v, 0.0, 1.0);
}

std::vector<float> VmlDashPattern(std::u16string_view style) {
  style = Trim(style);
  struct Named {
    std::u16string_view name;
    std::vector<float> pattern;
  };
  static const Named kStyles[] = {
      {u"solid", {}},
      {u"shortdash", {3, 1}},
      {u"shortdot", {1, 1}},
      {u"shortdashdot", {3, 1, 1, 1}},
      {u"shortdashdotdot", {3, 1, 1, 1, 1, 1}},
      {u"dot", {1, 3}},
      {u"dash", {4, 3}},
      {u"longdash", {8, 3}},
      {u"dashdot", {4, 3, 1, 3}},
      {u"longdashdot", {8, 3, 1, 3}},
      {u"longdashdotdot", {8, 3, 1, 3, 1, 3}},
  };
  for (const Named& n : kStyles)
    if (EqualsLower(style, n.name)) return n.pattern;
  // A pattern of its own: "2 2".
  std::vector<float> own;
  // A name not in the table holds no numbers as a rule, and so ends as an empty pattern, a solid
  // line.
  for (double v : VmlNumbers(style, 16))
    if (v > 0) own.push_back(float(std::min(v, 1000.0)));
  // The pattern alternates dash and gap, so an odd count is evened by repeating the last length:
  // "4 2 1" becomes 4, 2, 1, 1.
  if (own.size() % 2) own.push_back(own.back());
  return own;
}

std::optional<double> VmlStyleLength(std::u16string_view style, std::u16string_view property) {
  std::optional<double> found;
  ForEachDeclaration(style, [&](std::u16string_view name, std::u16string_view value) {
    if (!EqualsLower(name, property)) return false;
    size_t k = 0;
    double v = 0;
    // "72pt" gives 96; with any other unit the bare number is taken. The first declaration of the
    // name ends the walk even when its value cannot be read, and the result is then none.
    if (ReadNumber(value, k, v)) found = EqualsLower(Trim(value.substr(k)), u"pt") ? v * 96 / 72 : v;
    return true;
  });
  return found;
}

}  // namespace html::layout
