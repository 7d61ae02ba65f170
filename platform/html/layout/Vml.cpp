#include "platform/html/layout/Vml.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/base/Ascii.h"
#include "platform/base/FontSubstitution.h"
#include "platform/gfx/Font.h"

namespace html::layout {

namespace {

constexpr double kMaxNumber = 1e7;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool IsDigit(char16_t c) { return platform::IsAsciiDigit(c); }
char16_t Lower(char16_t c) { return platform::ToLowerAscii(c); }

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
  size_t j = i;
  bool negative = false;
  if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) negative = t[j++] == u'-';
  double v = 0, scale = 1;
  bool any = false, point = false;
  for (; j < t.size(); ++j) {
    char16_t c = t[j];
    if (c == u'.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      any = true;
      if (point) {
        scale /= 10;
        v += (c - u'0') * scale;
      } else if (v < kMaxNumber * 10) {
        v = v * 10 + (c - u'0');
      }
    } else {
      break;
    }
  }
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
  std::vector<float> dash;
};

gfx::Color WithOpacity(gfx::Color c, double opacity) {
  return gfx::Color(uint8_t(std::lround(c.GetA() * std::clamp(opacity, 0.0, 1.0))), c.GetR(), c.GetG(), c.GetB());
}

// A weight: bare numbers and px as pixels, pt as 4/3 pixels.
double Weight(std::u16string_view text, double fallback) {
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
  if (const Element* s = ChildNamed(e, u"stroke")) {
    if (IsFalse(s->GetAttribute(u"on"))) p.on = false;
    if (IsTrue(s->GetAttribute(u"on"))) p.on = true;
    if (const std::u16string* c = s->GetAttribute(u"color"))
      if (auto v = VmlColor(*c)) p.color = *v;
    if (const std::u16string* w = s->GetAttribute(u"weight")) p.width = Weight(*w, 1);
    if (const std::u16string* d = s->GetAttribute(u"dashstyle")) p.dash = VmlDashPattern(*d);
    if (const std::u16string* o = s->GetAttribute(u"opacity")) p.color = WithOpacity(p.color, VmlOpacity(*o));
  }
  return p;
}

Paint FillOf(const Element& e, bool filledByDefault) {
  Paint p;
  const std::u16string* filled = e.GetAttribute(u"filled");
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
  return n.size() == 2 ? gfx::PointD{n[0], n[1]} : fallback;
}

// The box a child states in its style, in its parent group's units.
gfx::RectD StyleBox(const Element& e) {
  const std::u16string* style = e.GetAttribute(u"style");
  std::u16string_view s = style ? std::u16string_view(*style) : std::u16string_view();
  double l = VmlStyleLength(s, u"left").value_or(0), t = VmlStyleLength(s, u"top").value_or(0);
  double w = VmlStyleLength(s, u"width").value_or(0), h = VmlStyleLength(s, u"height").value_or(0);
  return {l, t, l + w, t + h};
}

// The matrix taking a coordinate space of `size` from `origin` onto `box`.
gfx::Matrix SpaceOnto(const gfx::RectD& box, gfx::PointD origin, gfx::PointD size) {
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
  if (const Node* child = n->FirstChild()) return child;
  for (; n; n = n->Parent())
    if (const Node* next = n->NextSibling()) return next;
  return nullptr;
}

class VmlPainter {
 public:
  VmlPainter(const Element& root, const PaintCanvas& canvas) : root_(root), canvas_(canvas) {}

  void Group(const Element& g, const gfx::Matrix& toPage, int depth) {
    if (depth > kMaxVmlDepth) return;
    for (const auto& c : g.Children()) {
      const Element* e = AsElem(*c);
      if (!e || !IsVmlElement(*e)) continue;
      std::u16string_view name = LocalName(*e);
      if (EqualsLower(name, u"group")) {
        gfx::RectD box = StyleBox(*e);
        Group(*e, gfx::Matrix::Then(SpaceOf(*e, box), toPage), depth + 1);
      } else if (EqualsLower(name, u"line")) {
        Line(*e, toPage);
      } else if (EqualsLower(name, u"polyline")) {
        Polyline(*e, toPage);
      } else if (EqualsLower(name, u"rect")) {
        Rect(*e, toPage);
      } else if (EqualsLower(name, u"shape")) {
        Shape(*e, toPage);
      }
    }
  }

 private:
  std::vector<gfx::PointD> Mapped(const std::vector<gfx::PointD>& pts, const gfx::Matrix& m) const {
    std::vector<gfx::PointD> out;
    out.reserve(pts.size());
    for (const auto& p : pts) out.push_back(m.Map(p));
    return out;
  }

  void StrokePoints(const std::vector<gfx::PointD>& pts, const Paint& s, bool closed) const {
    if (!s.on || pts.size() < 2) return;
    canvas_.StrokeDashed(pts, s.color, std::max(s.width, 0.0), s.dash, closed);
  }

  void Line(const Element& e, const gfx::Matrix& toPage) {
    gfx::PointD a = toPage.Map(PairOf(e.GetAttribute(u"from"), {0, 0}));
    gfx::PointD b = toPage.Map(PairOf(e.GetAttribute(u"to"), {10, 10}));
    const Element* path = ChildNamed(e, u"path");
    const Element* text = ChildNamed(e, u"textpath");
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
    for (size_t i = 0; i + 1 < n.size(); i += 2) pts.push_back(toPage.Map({n[i], n[i + 1]}));
    Paint fill = FillOf(e, false);
    if (fill.on) canvas_.FillPolygon(pts, fill.color);
    StrokePoints(pts, StrokeOf(e, true), false);
  }

  void Rect(const Element& e, const gfx::Matrix& toPage) {
    gfx::RectD box = StyleBox(e);
    std::vector<gfx::PointD> pts = Mapped(RectPoints(box), toPage);
    Paint fill = FillOf(e, true);
    if (fill.on) canvas_.FillPolygon(pts, fill.color);
    StrokePoints(pts, StrokeOf(e, true), true);
  }

  const Element* ShapeType(std::u16string_view id) {
    // The document is read in its order only as far as the type asked for, and the types
    // met on the way are kept: the first of an id in the document is the one it names.
    const std::u16string key(id);
    auto it = types_.find(key);
    while (it == types_.end() && typesNext_) {
      const Node* n = typesNext_;
      typesNext_ = NextInOrder(n);
      const Element* t = AsElem(*n);
      if (!t || !IsVmlElement(*t) || !EqualsLower(LocalName(*t), u"shapetype")) continue;
      if (const std::u16string* tid = t->GetAttribute(u"id")) types_.emplace(*tid, t);
      it = types_.find(key);
    }
    return it == types_.end() ? nullptr : it->second;
  }

  void Shape(const Element& e, const gfx::Matrix& toPage) {
    const Element* type = nullptr;
    if (const std::u16string* t = e.GetAttribute(u"type"); t && !t->empty() && (*t)[0] == u'#')
      type = ShapeType(std::u16string_view(*t).substr(1));
    const std::u16string* path = e.GetAttribute(u"path");
    if (!path && type) path = type->GetAttribute(u"path");
    if (!path) return;
    const Element& space = e.GetAttribute(u"coordsize") || !type ? e : *type;
    gfx::Matrix local = gfx::Matrix::Then(SpaceOf(space, StyleBox(e)), toPage);
    Paint fill = FillOf(e, true), stroke = StrokeOf(e, true);
    // What the shape does not state, its type does.
    if (type && !e.GetAttribute(u"fillcolor")) fill = FillOf(*type, true);
    if (type && !e.GetAttribute(u"strokecolor") && !ChildNamed(e, u"stroke")) stroke = StrokeOf(*type, true);
    for (const VmlFigure& f : VmlPath(*path)) {
      std::vector<gfx::PointD> pts = Mapped(f.points, local);
      if (fill.on && f.closed) canvas_.FillPolygon(pts, fill.color);
      StrokePoints(pts, stroke, f.closed);
    }
  }

  void TextAlong(const Element& line, const Element& textPath, gfx::PointD a, gfx::PointD b) {
    const std::u16string* str = textPath.GetAttribute(u"string");
    if (!str || str->empty()) return;
    gfx::TextFont font;
    font.family = u"Arial";
    font.emSize = 16;
    std::u16string_view align;
    if (const std::u16string* style = textPath.GetAttribute(u"style")) ReadTextStyle(*style, font, align);
    font.resolved = platform::SubstituteFontFamily(font.family);
    gfx::Color color(0, 0, 0);
    if (const std::u16string* c = line.GetAttribute(u"fillcolor"))
      if (auto v = VmlColor(*c)) color = *v;
    if (const Element* f = ChildNamed(line, u"fill"))
      if (const std::u16string* c = f->GetAttribute(u"color"))
        if (auto v = VmlColor(*c)) color = *v;
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length <= 0) return;
    gfx::TextExtent extent = canvas_.Measure(font, *str);
    double start = EqualsLower(align, u"center")  ? (length - extent.width) / 2
                   : EqualsLower(align, u"right") ? length - extent.width
                                                  : 0;
    double c = dx / length, s = dy / length;
    PaintCanvas along = canvas_.Within(gfx::Matrix(c, s, -s, c, a.x, a.y));
    along.Text(font, *str, {start, -extent.Height() / 2}, color);
  }

  // "font: bold 10pt Arial; v-text-align:center"
  static void ReadTextStyle(std::u16string_view style, gfx::TextFont& font, std::u16string_view& align) {
    ForEachDeclaration(style, [&](std::u16string_view name, std::u16string_view value) {
      if (EqualsLower(name, u"v-text-align")) {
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
  PaintCanvas canvas_;
  // The node of the document the search for shape types goes on from (null at its end).
  const Node* typesNext_ = &root_.OwnerDocument();
  std::unordered_map<std::u16string, const Element*> types_;
};

}  // namespace

bool IsVmlElement(const Element& e) {
  const std::u16string& n = e.TagName();
  return n.size() > 2 && Lower(n[0]) == u'v' && n[1] == u':';
}

void PaintVmlGroup(const Element& group, const gfx::RectD& box, const PaintCanvas& canvas) {
  VmlPainter painter(group, canvas);
  painter.Group(group, SpaceOf(group, box), 1);
}

std::vector<double> VmlNumbers(std::u16string_view text, size_t limit) {
  std::vector<double> out;
  size_t i = 0;
  while (i < text.size() && out.size() < limit) {
    double v = 0;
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

std::vector<VmlFigure> VmlPath(std::u16string_view path) {
  std::vector<VmlFigure> figures;
  char16_t command = 0;
  std::vector<double> pending;
  auto flushPoint = [&]() {
    if (pending.size() < 2) return;
    gfx::PointD p{pending[0], pending[1]};
    pending.clear();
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
  return std::nullopt;
}

double VmlOpacity(std::u16string_view text) {
  text = Trim(text);
  size_t i = 0;
  double v = 0;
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
  for (double v : VmlNumbers(style, 16))
    if (v > 0) own.push_back(float(std::min(v, 1000.0)));
  if (own.size() % 2) own.push_back(own.back());
  return own;
}

std::optional<double> VmlStyleLength(std::u16string_view style, std::u16string_view property) {
  std::optional<double> found;
  ForEachDeclaration(style, [&](std::u16string_view name, std::u16string_view value) {
    if (!EqualsLower(name, property)) return false;
    size_t k = 0;
    double v = 0;
    if (ReadNumber(value, k, v)) found = EqualsLower(Trim(value.substr(k)), u"pt") ? v * 96 / 72 : v;
    return true;
  });
  return found;
}

}  // namespace html::layout
