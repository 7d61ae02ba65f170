// The mirror of the document model in litehtml and the geometry read from it.
#include "platform/html/layout/LitehtmlLayout.h"

// litehtml.h first: the element headers rely on its declarations.
// clang-format off
#include <litehtml/litehtml.h>
// clang-format on
#include <litehtml/el_anchor.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_para.h>
#include <litehtml/el_space.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_text.h>
#include <litehtml/el_tr.h>
#include <litehtml/iterators.h>

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/FontSubstitution.h"
#include "platform/base/SharedEnds.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Font.h"
#include "platform/html/dom/Style.h"
#include "platform/html/dom/ToldMutation.h"
#include "platform/html/layout/AddressMap.h"
#include "platform/html/layout/CustomProperties.h"
#include "platform/html/layout/DefaultStyle.h"
#include "platform/html/layout/Presentation.h"
#include "platform/html/layout/ReplacedElements.h"
#include "platform/html/layout/SelectorMatch.h"
#include "platform/html/layout/StyleScan.h"
#include "platform/html/layout/TableCells.h"
#include "platform/html/layout/Vml.h"

namespace html {

namespace lh = litehtml;

namespace {

bool IsDigit(char16_t c) { return platform::IsAsciiDigit(c); }
bool IsNameUnit(char16_t c) { return platform::IsAsciiLetter(c) || c == u'_'; }

// The text of the line strut: the zero-width piece that gives a line holding only a line
// break the height of a line (litehtml gives such a line none). It measures and draws
// nothing.
constexpr const char* kStrut = "\u200B";
bool IsStrut(const lh::tchar_t* text) { return text && std::string_view(text) == kStrut; }

// Whether the element's own contenteditable makes it a field the user types into.
bool IsTypedInto(const Element& e) {
  const std::u16string* v = e.GetAttribute(u"contenteditable");
  return v && (v->empty() || platform::EqualsNoCaseAscii(*v, u"true"));
}

// The first family of a font-family list, without quotes.
std::u16string FirstFamily(std::string_view list) {
  std::string_view f = list.substr(0, list.find(','));
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
  };
  return platform::FromUtf8(trim(f));
}

// The text of a numbered list marker: decimal, letters or roman numerals (1-based).
std::u16string NumberMarker(lh::list_style_type type, int index) {
  int n = std::max(1, index);
  std::string out;
  switch (type) {
    case lh::list_style_type_lower_alpha:
    case lh::list_style_type_lower_latin:
    case lh::list_style_type_upper_alpha:
    case lh::list_style_type_upper_latin: {
      bool upper = type == lh::list_style_type_upper_alpha || type == lh::list_style_type_upper_latin;
      for (int k = n; k > 0; k = (k - 1) / 26) out.insert(out.begin(), char((upper ? 'A' : 'a') + (k - 1) % 26));
      break;
    }
    case lh::list_style_type_lower_roman:
    case lh::list_style_type_upper_roman: {
      // clang-format off
      static constexpr std::pair<int, const char*> kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                               {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                               {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                               {1, "i"}};
      // clang-format on
      if (n >= 4000) {
        out = std::to_string(n);
        break;
      }
      for (auto [v, r] : kRoman)
        while (n >= v) out += r, n -= v;
      if (type == lh::list_style_type_upper_roman) out = AsciiUpper(out);
      break;
    }
    case lh::list_style_type_decimal_leading_zero: out = (n < 10 ? "0" : "") + std::to_string(n); break;
    default: out = std::to_string(n); break;
  }
  return platform::FromUtf8(out);
}

// The children of a litehtml element from `first` on, taken off it in one step (litehtml's
// removeChild searches and erases one child at a time).
struct ChildrenAccess : lh::element {
  using lh::element::m_children;
};
std::vector<lh::element::ptr> TakeChildrenFrom(lh::element& parent, const lh::element* first) {
  lh::elements_vector& children = parent.*(&ChildrenAccess::m_children);
  auto from = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == first; });
  std::vector<lh::element::ptr> tail(std::make_move_iterator(from), std::make_move_iterator(children.end()));
  children.erase(from, children.end());
  for (auto& c : tail) c->parent(nullptr);
  return tail;
}

// The pieces a text is laid out in, by their index among the page's pieces: most texts of a
// page are one piece (a field's value, the white space between cells), kept in place.
using PieceList = boost::container::small_vector<size_t, 1>;

// A word or a run of white space of one of the page's texts as litehtml lays it out, knowing
// its own entry among the page's pieces (none once its text is split again, or the box
// around it mirrored again): a long page's pieces are not looked up in a map of their own.
struct PieceEntry {
  static constexpr size_t kNone = size_t(-1);
  size_t piece = kNone;
};
template <class Base>
class PieceElement final : public Base, public PieceEntry {
 public:
  using Base::Base;
};
// The entry of `el` when it is a piece of a text still laid out; null for any other box.
PieceEntry* PieceOf(const lh::element* el) {
  auto* entry = dynamic_cast<PieceEntry*>(const_cast<lh::element*>(el));
  return entry && entry->piece != PieceEntry::kNone ? entry : nullptr;
}

// Whether the width an element reports to the box laying it out, and those of its own
// content, can change with the width offered once everything fits: lengths in percent
// of the width, auto side margins, boxes against the right edge or placed outside the
// flow, tables (they report their columns without their own borders), and inline
// elements with room on their right (the line breaks counting it, the reported width not).
struct TagAccess : lh::html_tag {
  using lh::html_tag::m_css_borders;
  using lh::html_tag::m_css_margins;
  using lh::html_tag::m_css_max_width;
  using lh::html_tag::m_css_min_width;
  using lh::html_tag::m_css_padding;
  using lh::html_tag::m_css_text_indent;
  using lh::html_tag::m_css_width;
  using lh::html_tag::m_pos;
  using lh::html_tag::m_text_align;
};
// The cells of a table's grid, which litehtml keeps to itself: named here through an
// explicit instantiation, where access is not checked.
struct GridCellsTag {
  using type = lh::table_grid::rows lh::table_grid::*;
  friend type Opened(GridCellsTag);
};
template <typename Tag, typename Tag::type Member>
struct MemberOpening {
  friend typename Tag::type Opened(Tag) { return Member; }
};
template struct MemberOpening<GridCellsTag, &lh::table_grid::m_cells>;
lh::table_grid::rows& GridCells(lh::table_grid& grid) { return grid.*Opened(GridCellsTag{}); }
// A style's properties, likewise.
struct StylePropertiesTag {
  using type = lh::props_map lh::style::*;
  friend type Opened(StylePropertiesTag);
};
template struct MemberOpening<StylePropertiesTag, &lh::style::m_properties>;
// A property of a style by its name, as litehtml finds it, without a text made of the name
// at each look-up (litehtml makes one, a heap block for each of the longer names).
const lh::tchar_t* OwnProperty(const lh::style& style, const lh::tchar_t* name) {
  if (!name) return nullptr;
  thread_local std::string key;
  key.assign(name);
  const lh::props_map& properties = style.*Opened(StylePropertiesTag{});
  const auto found = properties.find(key);
  return found == properties.end() ? nullptr : found->second.m_value.c_str();
}

bool WidthFollowsTheWidthOffered(const lh::element& el) {
  const auto* tag = dynamic_cast<const lh::html_tag*>(&el);
  if (!tag) return false;
  const auto percent = [](const lh::css_length& l) { return l.units() == lh::css_units_percentage; };
  const lh::css_margins& margins = tag->*(&TagAccess::m_css_margins);
  const lh::css_margins& padding = tag->*(&TagAccess::m_css_padding);
  if (percent(tag->*(&TagAccess::m_css_width)) || percent(tag->*(&TagAccess::m_css_min_width)) ||
      percent(tag->*(&TagAccess::m_css_max_width)) || percent(tag->*(&TagAccess::m_css_text_indent)) ||
      percent(margins.left) || percent(margins.right) || margins.left.is_predefined() ||
      margins.right.is_predefined() || percent(padding.left) || percent(padding.right))
    return true;
  const lh::style_display display = el.get_display();
  const lh::element_position position = el.get_element_position();
  if (el.get_float() == lh::float_right || position == lh::element_position_absolute ||
      position == lh::element_position_fixed || display == lh::display_table || display == lh::display_inline_table)
    return true;
  if (display != lh::display_inline || el.is_replaced()) return false;
  const lh::css_border& right = (tag->*(&TagAccess::m_css_borders)).right;
  return margins.right.val() != 0 || padding.right.val() != 0 ||
         (right.style != lh::border_style_none && right.style != lh::border_style_hidden && right.width.val() != 0);
}

// The widths offered to a box over which a layout of it reports the same width.
struct ReportSpan {
  long long from = 0, to = -1;
  bool Holds(int width) const { return from <= width && width <= to; }
  ReportSpan Shifted(long long by) const { return {from + by, to + by}; }
  void Meet(const ReportSpan& o) {
    from = std::max(from, o.from);
    to = std::min(to, o.to);
  }
  bool Empty() const { return from > to; }
};

// A box that keeps its layouts (RulesParsedOnce), asked to lay its content out as it shows.
class KeptLayout {
 public:
  virtual void Settle() = 0;
  // After each layout made (not kept) of the box.
  virtual void LaidOut() {}
  // How a table cell's next layouts serve its table (TableBox::MarkRenders): `measures`
  // layouts that only measure it (`sizing` when they also place it), then those that
  // place it; `measures` -1 once its table's layout is over.
  virtual void TableRenders(int measures, bool sizing) = 0;
  // `measures` for a cell whose table lays it out as litehtml does, measures and all.
  static constexpr int kMeasuresAlone = -2;
  // Over which widths the box's last layout reports the same, and the width it was
  // offered; none when unknown.
  virtual std::optional<ReportSpan> LastSpan(int& offered) const = 0;
  // The same for the last layout that measured a cell for its table.
  virtual std::optional<ReportSpan> MeasuredSpan(int& offered) const = 0;
  // Whether the user types into the box (its element's own contenteditable says so).
  bool typedInto = false;

 protected:
  ~KeptLayout() = default;
};

// The document container: fonts and text widths from the measuring surface, the view's
// size, and no outside resources at all (stylesheets and pictures are never fetched).
class Container final : public lh::document_container {
 public:
  explicit Container(const gfx::Surface& surface) : surface_(surface) {}

  int viewWidth = 0;  // CSS pixels the page is laid out in
  int viewHeight = 0;
  // Whether the page's last layout of its flow asked the view's rectangle: heights in
  // percent of the view lie by its height. (litehtml also asks it to make the root cover
  // the view once the page's extent is reckoned, and to place boxes fixed to the view:
  // neither is the flow's layout.)
  mutable bool viewSizeRead = false;
  bool layingOutRoot = false;  // while the root lays out the page's flow
  // The element of ours whose litehtml element is being made (for create_element).
  const Element* creating = nullptr;
  // While a cell of a table with collapsed borders draws its borders.
  bool collapsedBorders = false;
  // Counts the layouts of the page's boxes (the page, or its view's size; not a field laid
  // out in its own box).
  int layoutSerial = 0;
  // Counts the layouts of table cells, each a measure or a placing by its table.
  size_t cellLayouts = 0;
  // Counts the parses of style sheet rules' declarations for the elements they apply to.
  size_t ruleParses = 0;
  // Counts the layouts of boxes that keep their layout (RulesParsedOnce::render), each
  // made, not kept.
  size_t boxRenders = 0;
  // Changes at each layout of the page or of a part of it: a box keeps its layout only
  // within one.
  unsigned renderEpoch = 0;
  // Whether a box may show a kept layout while its content lies as another, laid out again
  // as it shows once the page is laid out (Settle): not on a page with boxes positioned
  // outside the flow, which litehtml places from where the flow left them.
  bool layoutsKeptAhead = true;
  std::vector<KeptLayout*> unsettled;
  // Whether a box laid out at a width it did not fill reports the same width, and so
  // shrinks to the same layout, at any width down to that one: nothing in it depends on
  // the width offered once its content fits (WidthFollowsTheWidthOffered). Found once for
  // each element in one layout of the page.
  bool ShrinksAlikeOverWidths(const lh::element& el) {
    if (shrinkAlikeEpoch_ != renderEpoch) {
      shrinkAlike_.clear();
      shrinkAlikeEpoch_ = renderEpoch;
    }
    if (auto it = shrinkAlike_.find(&el); it != shrinkAlike_.end()) return it->second;
    bool alike = el.get_display() == lh::display_none || !WidthFollowsTheWidthOffered(el);
    if (el.get_display() != lh::display_none)
      for (size_t i = 0; alike && i < el.get_children_count(); ++i) {
        const lh::element::ptr child = el.get_child(int(i));
        alike = !child || ShrinksAlikeOverWidths(*child);
      }
    shrinkAlike_[&el] = alike;
    return alike;
  }
  // While a cell is measured and laid out by itself, not by its table.
  bool cellAlone = false;
  // The root's box as its last layout left it, before litehtml makes it cover the view.
  std::optional<lh::position> rootLaidOut;
  // How many cells are being measured for their tables, one inside the other; and the
  // placings of cells skipped while so (MayLeaveHeights).
  int measuring = 0;
  size_t placingsSkipped = 0;
  // Whether a cell placed by its table while a cell around it is measured may be left
  // as it lies: the measure takes widths alone, and no cell around it has boxes beside its
  // flow (floats, positioned) that its heights would move.
  bool MayLeaveHeights(const lh::element& cell) {
    for (lh::element::ptr p = cell.parent(); p; p = p->parent())
      if (p->get_display() == lh::display_table_cell && FlowHasBoxesBeside(*p)) return false;
    return true;
  }
  bool FlowHasBoxesBeside(const lh::element& el) {
    if (const bool* known = beside_.Find(el, renderEpoch)) return *known;
    bool found = false;
    for (size_t i = 0; !found && i < el.get_children_count(); ++i) {
      const lh::element::ptr child = el.get_child(int(i));
      if (!child || child->get_display() == lh::display_none) continue;
      const lh::element_position position = child->get_element_position();
      found = child->get_float() != lh::float_none || position == lh::element_position_absolute ||
              position == lh::element_position_fixed;
      if (!found && child->get_display() != lh::display_table && child->get_display() != lh::display_inline_table)
        found = FlowHasBoxesBeside(*child);
    }
    return beside_.Note(el, found);
  }
  // Over which widths offered to `cell` (laid out at `offered`) its layout reports the
  // same width: from where its own lines reach, each unchanged as the width narrows down
  // to it, to the width it was laid out at (or any wider, when none of its lines broke for
  // want of room); or, laid out with no room at all, every width that leaves none. Each
  // table in it narrows that to the widths its own report holds over. None when anything
  // in it follows the width offered.
  std::optional<ReportSpan> SpanOfCell(const lh::element& cell, int offered) {
    if (WidthFollowsTheWidthOffered(cell) || !AlignsLeft(cell)) return std::nullopt;
    SpanWalk walk{cell.get_placement().x, offered,
                  ReportSpan{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    if (!Walk(cell, 0, walk)) return std::nullopt;
    const int margins = cell.content_margins_left() + cell.content_margins_right();
    ReportSpan span = walk.span;
    if (offered - margins <= -1) {
      if (walk.negative) return std::nullopt;
      span.Meet({std::numeric_limits<int>::min(), margins - 1});
    } else {
      // Its lines unbroken, a wider width leaves each where it lies.
      span.Meet({walk.reach + margins + 1, walk.wraps ? offered : std::numeric_limits<int>::max()});
    }
    if (!span.Holds(offered)) return std::nullopt;
    return span;
  }
  // Whether the flow of a page laid out with `offered` for `el` (the root, or a block of
  // no width of its own inside) lies alike offered `by` more: `el` and the blocks like it
  // inside stretch (collected in `stretched`) with their content where it lies, and every
  // other box keeps its width and place. A new layout at the wider width would make the
  // same boxes.
  bool StretchesAlike(lh::element& el, int offered, int by, std::vector<lh::element*>& stretched);
  void Settle() {
    while (!unsettled.empty()) {
      KeptLayout* box = unsettled.back();
      unsettled.pop_back();
      box->Settle();
    }
  }

  // The declarations of a style sheet's rule (its text and the address its sheet came
  // from) as parsed once for the page, for `el` the first time; null for a rule that names
  // custom properties ("var(": its values are the element's), or once the page has more
  // distinct rules than are kept.
  const lh::style* ParsedRule(const lh::tstring& text, const lh::tstring& base, const lh::element* el) {
    if (text.find("var(") != lh::tstring::npos) return nullptr;
    std::string key = base + '\0' + text;
    if (auto it = parsedRules_.find(key); it != parsedRules_.end()) return &it->second;
    if (parsedRules_.size() >= kMaxParsedRules) return nullptr;
    ++ruleParses;
    lh::style& parsed = parsedRules_[std::move(key)];
    parsed.add(text.c_str(), base.c_str(), el);
    return &parsed;
  }
  // While the page paints: the canvas of the page's coordinates, one more for each clip.
  std::vector<layout::PaintCanvas> canvases;
  LitehtmlLayout::PictureSource pictures;

  const layout::PaintCanvas* Canvas() const { return canvases.empty() ? nullptr : &canvases.back(); }

  // The VML drawings as last painted, by their outermost element; each follows the changes
  // below its element (Impl::TakeInDrawingChange) and is made again at another size.
  std::unordered_map<const Element*, std::unique_ptr<layout::VmlDrawing>> drawings;
  layout::VmlDrawing& Drawing(const Element& group, gfx::PointD size) {
    std::unique_ptr<layout::VmlDrawing>& d = drawings[&group];
    if (!d || d->Size() != size) d = std::make_unique<layout::VmlDrawing>(group, size, surface_);
    return *d;
  }
  const gfx::Bitmap* Picture(const lh::tchar_t* src, const lh::tchar_t* base) const {
    if (!pictures || !src || !*src) return nullptr;
    return pictures(platform::FromUtf8(src), platform::FromUtf8(base ? base : ""));
  }

  const gfx::TextFont* Font(lh::uint_ptr handle) const {
    return handle > 0 && handle <= fonts_.size() ? &fonts_[handle - 1] : nullptr;
  }
  double Width(const gfx::TextFont& font, std::u16string_view text) const { return Extent(font, text).width; }
  gfx::TextExtent Extent(const gfx::TextFont& font, std::u16string_view text) const {
    return surface_.MeasureText(font, text);
  }

  lh::uint_ptr create_font(const lh::tchar_t* faceName, int size, int weight, lh::font_style italic,
                           unsigned int decoration, lh::font_metrics* fm) override {
    gfx::TextFont f;
    f.family = FirstFamily(faceName ? faceName : "");
    if (f.family.empty()) f.family = u"Times New Roman";
    f.resolved = platform::SubstituteFontFamily(f.family);
    f.emSize = std::clamp(size, 1, int(kMaxLayoutLength));
    f.style = (weight >= 600 ? gfx::FontStyleBold : 0) | (italic == lh::fontStyleItalic ? gfx::FontStyleItalic : 0) |
              (decoration & lh::font_decoration_underline ? gfx::FontStyleUnderline : 0) |
              (decoration & lh::font_decoration_linethrough ? gfx::FontStyleStrikeout : 0);
    gfx::TextExtent x = surface_.MeasureText(f, u"x");
    int ascent = int(std::lround(x.ascent)), descent = int(std::lround(x.descent));
    if (fm) {
      fm->ascent = ascent;
      fm->descent = descent;
      fm->height = fm->ascent + fm->descent;
      fm->x_height = int(std::lround(x.ascent / 2));
      fm->draw_spaces = decoration != 0;
    }
    fonts_.push_back(std::move(f));
    lines_.push_back({ascent, descent});
    return fonts_.size();
  }
  void delete_font(lh::uint_ptr) override {}
  // A run of spaces measures as that many single spaces, as when each was a piece of its own.
  int text_width(const lh::tchar_t* text, lh::uint_ptr handle) override {
    const gfx::TextFont* f = Font(handle);
    if (!f || !text || IsStrut(text)) return 0;
    if (const size_t n = std::strspn(text, " "); n > 1 && text[n] == 0) return int(n) * SpaceWidth(*f);
    std::u16string scratch;
    return int(std::lround(Width(*f, Utf16(text, scratch))));
  }
  int SpaceWidth(const gfx::TextFont& f) const { return int(std::lround(Width(f, u" "))); }

  // A long text handed to litehtml, kept with its UTF-8 (a field's typed text: measured and
  // drawn at every key, it is not converted back each time).
  void KeepLongText(const std::string& utf8, std::u16string_view utf16) {
    if (utf8.size() < kLongTextBytes) return;
    Converted& slot = converted_[nextConverted_];
    nextConverted_ = (nextConverted_ + 1) % std::size(converted_);
    slot.utf8 = utf8;
    slot.utf16.assign(utf16);
  }
  // The UTF-8 of a text for litehtml: a long one that keeps most of a kept ASCII one
  // (whose units and bytes agree) made from it and its changed middle, else converted
  // whole.
  std::string Utf8(std::u16string_view text) const {
    if (text.size() >= kLongTextBytes)
      for (const Converted& c : converted_) {
        if (c.utf8.size() != c.utf16.size()) continue;
        const size_t begin = platform::SharedBeginning(c.utf16, text);
        const size_t end = platform::SharedEnd(c.utf16, text, std::min(c.utf16.size(), text.size()) - begin);
        if (begin + end < text.size() / 2) continue;
        std::string utf8(c.utf8, 0, begin);
        platform::AppendUtf8(utf8, text.substr(begin, text.size() - begin - end));
        utf8.append(c.utf8, c.utf8.size() - end, end);
        return utf8;
      }
    return platform::ToUtf8(text);
  }
  // The text of litehtml's in UTF-16: a kept one's own, else converted into `scratch`.
  std::u16string_view Utf16(const lh::tchar_t* text, std::u16string& scratch) const {
    const std::string_view utf8(text);
    if (utf8.size() >= kLongTextBytes)
      for (const Converted& c : converted_)
        if (c.utf8 == utf8) return c.utf16;
    scratch = platform::FromUtf8(utf8);
    return scratch;
  }
  void draw_text(lh::uint_ptr, const lh::tchar_t* text, lh::uint_ptr font, lh::web_color color,
                 const lh::position& pos) override;
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const lh::tchar_t* get_default_font_name() const override { return "Times New Roman"; }
  void draw_list_marker(lh::uint_ptr, const lh::list_marker& marker) override;
  void load_image(const lh::tchar_t*, const lh::tchar_t*, bool) override {}
  LitehtmlLayout::ImageSizer imageSizer;
  void get_image_size(const lh::tchar_t* src, const lh::tchar_t* base, lh::size& sz) override {
    sz.width = sz.height = 0;
    int w = 0, h = 0;
    if (imageSizer && src && imageSizer(platform::FromUtf8(src), platform::FromUtf8(base ? base : ""), w, h)) {
      sz.width = std::clamp(w, 0, int(kMaxLayoutLength));
      sz.height = std::clamp(h, 0, int(kMaxLayoutLength));
    }
  }
  void draw_background(lh::uint_ptr, const lh::background_paint& bg) override;
  void draw_borders(lh::uint_ptr, const lh::borders& borders, const lh::position& box, bool root) override;
  void set_caption(const lh::tchar_t*) override {}
  void set_base_url(const lh::tchar_t*) override {}
  void link(const std::shared_ptr<lh::document>&, const lh::element::ptr&) override {}
  void on_anchor_click(const lh::tchar_t*, const lh::element::ptr&) override {}
  void set_cursor(const lh::tchar_t*) override {}
  void transform_text(lh::tstring& text, lh::text_transform tt) override {
    if (tt == lh::text_transform_uppercase) text = platform::AsciiUpper(text);
    if (tt == lh::text_transform_lowercase) text = platform::AsciiLower(text);
  }
  // Linked stylesheets are never fetched: the page's own STYLE elements and the master
  // stylesheet are all the layout reads.
  void import_css(lh::tstring& text, const lh::tstring&, lh::tstring&) override { text.clear(); }
  void set_clip(const lh::position& pos, const lh::border_radiuses&, bool validX, bool validY) override {
    if (canvases.empty()) return;
    constexpr double kFar = 1e9;
    gfx::RectD r{validX ? double(pos.x) : -kFar, validY ? double(pos.y) : -kFar,
                 validX ? double(pos.x + pos.width) : kFar, validY ? double(pos.y + pos.height) : kFar};
    canvases.push_back(canvases.back().ClippedTo(r));
  }
  void del_clip() override {
    if (canvases.size() > 1) canvases.pop_back();
  }
  // The system colours pages name: the selection's highlight colours.
  lh::tstring resolve_color(const lh::tstring& color) const override {
    std::string c = AsciiLower(color);
    if (c == "highlight") return "#3399ff";
    if (c == "highlighttext") return "#ffffff";
    return lh::tstring();
  }
  void get_client_rect(lh::position& client) const override {
    if (layingOutRoot) viewSizeRead = true;
    client = lh::position(0, 0, viewWidth, viewHeight);
  }
  // Form controls are replaced elements whose intrinsic sizes are ours.
  std::shared_ptr<lh::element> create_element(const lh::tchar_t* tag, const lh::string_map& attributes,
                                              const std::shared_ptr<lh::document>& doc) override;
  void get_media_features(lh::media_features& media) const override {
    media.type = lh::media_type_screen;
    media.width = media.device_width = viewWidth;
    media.height = media.device_height = viewHeight;
    media.color = 8;
    media.resolution = 96;
  }
  void get_language(lh::tstring& language, lh::tstring& culture) const override {
    language = "en";
    culture.clear();
  }

 private:
  const gfx::Surface& surface_;
  std::vector<gfx::TextFont> fonts_;
  struct LineMetrics {
    int ascent, descent;
  };
  std::vector<LineMetrics> lines_;  // one per font
  // The long texts last handed to litehtml.
  static constexpr size_t kLongTextBytes = 512;
  struct Converted {
    std::string utf8;
    std::u16string utf16;
  };
  Converted converted_[2];
  size_t nextConverted_ = 0;
  static constexpr size_t kMaxParsedRules = 4096;
  std::unordered_map<std::string, lh::style> parsedRules_;
  std::unordered_map<const lh::element*, bool> shrinkAlike_;
  // What was found of each element in one layout of the page.
  struct FoundInLayout {
    std::unordered_map<const lh::element*, bool> found;
    unsigned epoch = ~0u;
    const bool* Find(const lh::element& el, unsigned now) {
      if (epoch != now) {
        found.clear();
        epoch = now;
      }
      auto it = found.find(&el);
      return it == found.end() ? nullptr : &it->second;
    }
    bool Note(const lh::element& el, bool value) { return found[&el] = value; }
  };
  FoundInLayout beside_;
  struct SpanWalk {
    int left;     // the cell's content box
    int offered;  // the width the cell was offered
    ReportSpan span;
    long long reach = 0;  // the furthest its content reaches right, with the room right of it
    bool negative = false;
    // The line of the block being walked; whether a line of its was broken for want of room.
    struct Line {
      bool open = false, afterBreak = false;
      int bottom = 0;
    } line = {};
    bool wraps = false;
  };
  static bool AlignsLeft(const lh::element& el) {
    const auto* tag = dynamic_cast<const lh::html_tag*>(&el);
    return !tag || tag->*(&TagAccess::m_text_align) == lh::text_align_left;
  }
  static bool Negative(const lh::element& el) {
    const auto* tag = dynamic_cast<const lh::html_tag*>(&el);
    if (!tag) return false;
    const lh::css_margins& m = tag->*(&TagAccess::m_css_margins);
    return m.left.val() < 0 || m.right.val() < 0 || (tag->*(&TagAccess::m_css_text_indent)).val() < 0;
  }
  bool Walk(const lh::element& el, int rightRoom, SpanWalk& walk);
  static bool ClipsAtItsOwnWidth(const lh::element& el) {
    const auto* tag = dynamic_cast<const lh::html_tag*>(&el);
    if (!tag || el.get_overflow() == lh::overflow_visible) return false;
    const lh::css_length& width = tag->*(&TagAccess::m_css_width);
    return !width.is_predefined() && width.units() != lh::css_units_percentage;
  }
  static bool KeepsItsWidth(const lh::element& table, int offered, int by);
  // A piece of a line at `at`: a piece below the line before it, not after a line break,
  // starts a line its block broke for want of room.
  static void NoteLine(const lh::element& piece, const lh::position& at, SpanWalk& walk) {
    SpanWalk::Line& line = walk.line;
    if (line.open && at.y >= line.bottom && !line.afterBreak) walk.wraps = true;
    if (!line.open || at.y >= line.bottom) line = {true, false, at.bottom()};
    line.bottom = std::max(line.bottom, at.bottom());
    const auto* tag = dynamic_cast<const lh::html_tag*>(&piece);
    if (tag && tag->get_tagName() && std::string_view(tag->get_tagName()) == "br") line.afterBreak = true;
  }
  unsigned shrinkAlikeEpoch_ = ~0u;

 public:
  // The top of a text's box in a line fragment of litehtml's (its base line lies the
  // font's descent above the fragment's bottom).
  std::optional<double> Ascent(lh::uint_ptr handle) const {
    if (handle == 0 || handle > lines_.size()) return std::nullopt;
    return lines_[handle - 1].ascent;
  }
  int TextTop(lh::uint_ptr handle, const lh::position& pos) const {
    if (handle == 0 || handle > lines_.size()) return pos.y;
    const LineMetrics& m = lines_[handle - 1];
    return pos.y + pos.height - m.descent - m.ascent;
  }
};

gfx::Color ColorOf(const lh::web_color& c) { return gfx::Color(c.alpha, c.red, c.green, c.blue); }

gfx::RectD RectOf(const lh::position& p) {
  return {double(p.x), double(p.y), double(p.x + p.width), double(p.y + p.height)};
}

void Container::draw_text(lh::uint_ptr, const lh::tchar_t* text, lh::uint_ptr font, lh::web_color color,
                          const lh::position& pos) {
  const layout::PaintCanvas* c = Canvas();
  const gfx::TextFont* f = Font(font);
  if (!c || !f || !text || !*text || IsStrut(text)) return;
  std::u16string scratch;
  const std::u16string_view t = Utf16(text, scratch);
  // Spaces draw only their decorations.
  bool blank = std::all_of(t.begin(), t.end(), [](char16_t ch) { return ch == u' ' || ch == u'\u00A0'; });
  if (blank && !(f->style & (gfx::FontStyleUnderline | gfx::FontStyleStrikeout))) return;
  if (c->Outside(RectOf(pos))) return;
  c->Text(*f, t, {double(pos.x), double(TextTop(font, pos))}, ColorOf(color), Ascent(font));
}

void Container::draw_list_marker(lh::uint_ptr, const lh::list_marker& marker) {
  const layout::PaintCanvas* c = Canvas();
  if (!c) return;
  gfx::RectD box = RectOf(marker.pos);
  gfx::Color color = ColorOf(marker.color);
  if (!marker.image.empty()) {
    if (const gfx::Bitmap* b = Picture(marker.image.c_str(), marker.baseurl)) {
      c->Image(*b, {box.left, box.top, box.left + b->Width(), box.top + b->Height()});
      return;
    }
  }
  switch (marker.marker_type) {
    case lh::list_style_type_none: return;
    case lh::list_style_type_circle:
      c->StrokeEllipse({box.left + 0.5, box.top + 0.5, box.right - 0.5, box.bottom - 0.5}, color, 1);
      return;
    case lh::list_style_type_square: c->FillRect(box, color); return;
    case lh::list_style_type_disc: c->FillEllipse(box, color); return;
    default: break;
  }
  // Numbered kinds: the number and a full stop, right-aligned before the item.
  const gfx::TextFont* f = Font(marker.font);
  if (!f) return;
  std::u16string text = NumberMarker(marker.marker_type, marker.index) + u".";
  double w = Width(*f, text);
  c->Text(*f, text, {box.right - w, double(TextTop(marker.font, marker.pos))}, color);
}

void Container::draw_background(lh::uint_ptr, const lh::background_paint& bg) {
  const layout::PaintCanvas* c = Canvas();
  if (!c) return;
  gfx::RectD clip = RectOf(bg.clip_box);
  if (c->Outside(clip)) return;
  c->FillRect(clip, ColorOf(bg.color));
  if (bg.image.empty()) return;
  const gfx::Bitmap* b = Picture(bg.image.c_str(), bg.baseurl.c_str());
  if (!b) return;
  double w = bg.image_size.width > 0 ? bg.image_size.width : b->Width();
  double h = bg.image_size.height > 0 ? bg.image_size.height : b->Height();
  if (w <= 0 || h <= 0) return;
  layout::PaintCanvas in = c->ClippedTo(clip);
  double x0 = bg.origin_box.x + bg.position_x, y0 = bg.origin_box.y + bg.position_y;
  bool rx = bg.repeat == lh::background_repeat_repeat || bg.repeat == lh::background_repeat_repeat_x;
  bool ry = bg.repeat == lh::background_repeat_repeat || bg.repeat == lh::background_repeat_repeat_y;
  if (rx) x0 -= std::ceil((x0 - clip.left) / w) * w;
  if (ry) y0 -= std::ceil((y0 - clip.top) / h) * h;
  // A tiling is bounded: tiny tiles over a large box draw the first tile alone.
  double across = rx ? std::ceil((clip.right - x0) / w) : 1, down = ry ? std::ceil((clip.bottom - y0) / h) : 1;
  if (across * down > 4096) across = down = 1;
  for (int j = 0; j < int(down); ++j)
    for (int i = 0; i < int(across); ++i) in.Image(*b, {x0 + i * w, y0 + j * h, x0 + (i + 1) * w, y0 + (j + 1) * h});
}

void Container::draw_borders(lh::uint_ptr, const lh::borders& borders, const lh::position& pos, bool) {
  const layout::PaintCanvas* c = Canvas();
  if (!c) return;
  gfx::RectD box = RectOf(pos);
  if (c->Outside(box)) return;
  const lh::border* sides[4] = {&borders.left, &borders.top, &borders.right, &borders.bottom};
  double w[4];
  for (int i = 0; i < 4; ++i)
    w[i] = sides[i]->style == lh::border_style_none || sides[i]->style == lh::border_style_hidden
               ? 0
               : std::max(0, sides[i]->width);
  // The band of side i between the depths a and b (fractions of the border's width),
  // mitred at the corners.
  auto band = [&](int i, double a, double b, gfx::Color color) {
    auto edge = [&](double f) {
      return gfx::RectD{box.left + w[0] * f, box.top + w[1] * f, box.right - w[2] * f, box.bottom - w[3] * f};
    };
    gfx::RectD o = edge(a), n = edge(b);
    std::vector<gfx::PointD> p;
    switch (i) {
      case 0: p = {{o.left, o.top}, {n.left, n.top}, {n.left, n.bottom}, {o.left, o.bottom}}; break;
      case 1: p = {{o.left, o.top}, {o.right, o.top}, {n.right, n.top}, {n.left, n.top}}; break;
      case 2: p = {{o.right, o.top}, {o.right, o.bottom}, {n.right, n.bottom}, {n.right, n.top}}; break;
      default: p = {{o.left, o.bottom}, {n.left, n.bottom}, {n.right, n.bottom}, {o.right, o.bottom}}; break;
    }
    c->FillPolygon(p, color);
  };
  for (int i = 0; i < 4; ++i) {
    if (w[i] <= 0) continue;
    const lh::border& s = *sides[i];
    gfx::Color color = ColorOf(s.color);
    bool litSide = i == 0 || i == 1;  // left and top
    switch (s.style) {
      case lh::border_style_dotted:
      case lh::border_style_dashed: {
        double h = c->LineInset(w[i]), far = c->Pixel() + h;
        std::vector<gfx::PointD> line;
        switch (i) {
          case 0: line = {{box.left + h, box.top}, {box.left + h, box.bottom}}; break;
          case 1: line = {{box.left, box.top + h}, {box.right, box.top + h}}; break;
          case 2: line = {{box.right - far, box.top}, {box.right - far, box.bottom}}; break;
          default: line = {{box.left, box.bottom - far}, {box.right, box.bottom - far}}; break;
        }
        c->Stroke(line, color, w[i],
                  s.style == lh::border_style_dotted ? layout::LineStyle::Dotted : layout::LineStyle::Dashed);
        break;
      }
      case lh::border_style_double:
        if (w[i] >= 3) {
          band(i, 0, 1.0 / 3, color);
          band(i, 2.0 / 3, 1, color);
        } else {
          band(i, 0, 1, color);
        }
        break;
      case lh::border_style_inset:
      case lh::border_style_outset:
      case lh::border_style_groove:
      case lh::border_style_ridge: {
        layout::EdgeColors e = layout::ThreeDColors(color);
        // Collapsed, a cell's edge is shared with its neighbour's or the table's: one
        // colour on every side, so that no edge of the grid looks lit.
        if (collapsedBorders) {
          band(i, 0, 1, e.outerShade);
          break;
        }
        bool sunkenOuter = s.style == lh::border_style_inset || s.style == lh::border_style_groove;
        bool sunkenInner = s.style == lh::border_style_inset || s.style == lh::border_style_ridge;
        // Sunken edges are shaded above and left, lit below and right; raised the reverse.
        gfx::Color outer = (sunkenOuter == litSide) ? e.outerShade : e.outerLit;
        gfx::Color inner = (sunkenInner == litSide) ? e.innerShade : e.innerLit;
        if (w[i] < 2) {
          band(i, 0, 1, outer);
        } else {
          band(i, 0, 0.5, outer);
          band(i, 0.5, 1, inner);
        }
        break;
      }
      default: band(i, 0, 1, color); break;
    }
  }
}

// A count attribute ("size", "rows"): its leading digits, limited; `fallback` when there
// are none or they read 0.
int CountOf(const std::string& text, int fallback, int limit) {
  long n = 0;
  bool any = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    any = true;
    n = std::min<long>(n * 10 + (c - '0'), limit);
  }
  return any && n > 0 ? int(n) : fallback;
}

// The content of a cell for SpanOfCell: each box of its flow, a table as what it reports.
bool Container::Walk(const lh::element& el, int rightRoom, SpanWalk& walk) {
  for (size_t i = 0; i < el.get_children_count(); ++i) {
    const lh::element::ptr child = el.get_child(int(i));
    if (!child || child->get_display() == lh::display_none) continue;
    const lh::style_display display = child->get_display();
    if (display == lh::display_table) {
      const auto* table = dynamic_cast<const KeptLayout*>(child.get());
      int at = 0;
      const std::optional<ReportSpan> span = table ? table->LastSpan(at) : std::nullopt;
      if (!span) return false;
      walk.span.Meet(span->Shifted((long long)walk.offered - at));
      continue;
    }
    const lh::element_position position = child->get_element_position();
    if (display == lh::display_inline_table || child->get_float() != lh::float_none ||
        position == lh::element_position_absolute || position == lh::element_position_fixed ||
        WidthFollowsTheWidthOffered(*child) || !AlignsLeft(*child))
      return false;
    walk.negative = walk.negative || Negative(*child);
    const int room = rightRoom + child->content_margins_right();
    const bool block = display == lh::display_block || display == lh::display_list_item;
    // A piece moved from its place in the line would hide where the lines break.
    if (position == lh::element_position_relative) walk.wraps = true;
    // A block of a length of its own that clips its content lays that out at its own
    // width, whatever the cell is offered: what it holds counts for nothing (a chart's
    // drawing in its frame).
    const bool closed = block && ClipsAtItsOwnWidth(*child);
    if (closed || child->get_children_count() == 0 || child->is_replaced() || display == lh::display_inline_block) {
      const lh::position at = child->get_placement();
      walk.reach = std::max<long long>(walk.reach, (long long)at.right() + room - walk.left);
      NoteLine(*child, at, walk);
      if (display == lh::display_inline_block && !child->is_replaced()) walk.wraps = true;  // its lines unseen
    }
    if (block) walk.line = {};
    if (!closed && !child->is_replaced() && !Walk(*child, room, walk)) return false;
    if (block) walk.line = {};
  }
  return true;
}

bool Container::StretchesAlike(lh::element& el, int offered, int by, std::vector<lh::element*>& stretched) {
  const auto* tag = dynamic_cast<const lh::html_tag*>(&el);
  if (!tag || el.get_display() != lh::display_block || el.get_float() != lh::float_none ||
      el.get_element_position() != lh::element_position_static || el.get_overflow() != lh::overflow_visible ||
      WidthFollowsTheWidthOffered(el) || !AlignsLeft(el) || Negative(el))
    return false;
  if (!(tag->*(&TagAccess::m_css_width)).is_predefined() || !(tag->*(&TagAccess::m_css_max_width)).is_predefined() ||
      (tag->*(&TagAccess::m_css_min_width)).val() != 0 || el.width() != offered)
    return false;
  const int inner = el.get_position().width;
  bool lines = false, boxes = false;
  for (size_t i = 0; i < el.get_children_count(); ++i) {
    const lh::element::ptr child = el.get_child(int(i));
    if (!child || child->get_display() == lh::display_none) continue;
    const lh::style_display display = child->get_display();
    if (display == lh::display_block) {
      if (!StretchesAlike(*child, inner, by, stretched)) return false;
      boxes = true;
    } else if (display == lh::display_table) {
      if (!KeepsItsWidth(*child, inner, by)) return false;
      boxes = true;
    } else if (display == lh::display_inline || display == lh::display_inline_block ||
               display == lh::display_inline_table || display == lh::display_inline_text) {
      // White space between blocks makes no line.
      const lh::white_space ws = child->get_white_space();
      if (!child->is_white_space() || (ws != lh::white_space_normal && ws != lh::white_space_nowrap)) lines = true;
    } else {
      return false;
    }
  }
  // A block's lines lie alike where none broke for want of room (SpanOfCell); lines among
  // blocks are left to a new layout.
  if (lines) {
    if (boxes) return false;
    const std::optional<ReportSpan> span = SpanOfCell(el, offered);
    if (!span || !span->Holds(offered + by)) return false;
  }
  stretched.push_back(&el);
  return true;
}

// A table of a width of its own or none, in the flow against the left, whose cells measure
// alike offered `by` more: one that did not fill the width it was offered took the width its
// columns ask, as it does offered more; one that overflows the wider width too took its
// least width, as it does there.
bool Container::KeepsItsWidth(const lh::element& table, int offered, int by) {
  const auto* tag = dynamic_cast<const lh::html_tag*>(&table);
  if (!tag || table.get_float() != lh::float_none || table.get_element_position() != lh::element_position_static ||
      !dynamic_cast<const KeptLayout*>(&table))
    return false;
  const auto percent = [](const lh::css_length& l) { return l.units() == lh::css_units_percentage; };
  const lh::css_margins& margins = tag->*(&TagAccess::m_css_margins);
  const lh::css_margins& padding = tag->*(&TagAccess::m_css_padding);
  if (percent(tag->*(&TagAccess::m_css_width)) || percent(tag->*(&TagAccess::m_css_min_width)) ||
      percent(tag->*(&TagAccess::m_css_max_width)) || percent(margins.left) || percent(margins.right) ||
      margins.left.is_predefined() || margins.right.is_predefined() || percent(padding.left) ||
      percent(padding.right) || Negative(table))
    return false;
  // Its cells measure alike at the wider width (TableBox::SpanOfLayout).
  int at = 0;
  const std::optional<ReportSpan> span = dynamic_cast<const KeptLayout&>(table).LastSpan(at);
  if (!span || at != offered || !span->Holds(offered + by)) return false;
  const int width = table.width();
  return width + table.content_margins_width() < offered || width >= offered + by;
}

// An element that takes the style sheets' rules as parsed once for the page: litehtml
// parses a rule's declarations again for every element it applies to (a page's "TD { ... }"
// for each of its table's thousands of cells). Parsed alike, a rule combines into the
// element's style as its parse would: a property the element holds as important stays
// unless the rule's is important too.
//
// It also keeps its layout: a box that starts a layout of its own inside (an inline-block,
// a float, a table, one that clips its content) and is laid out again in one layout of the
// page at the width and in the height around it it was last laid out in comes out as it
// did, and is only moved. litehtml lays a box that shrinks to fit out twice, once to
// measure it, and so each such box around doubles the work of those inside; kept, and a
// layout at a width the box did not fill standing for the widths down to the one it
// shrinks to (ShrinksAlikeFrom), the work grows with the page, however deep they nest. A
// table cell is laid out afresh each time its table places it: its table moves and aligns
// its content after laying it out. litehtml measures a cell of a column of no length at
// width 1 and at its table's width before it places it, each a layout of the tables inside
// at a width of its own; a measure at a width over which the cell's last measure holds
// (SpanOfCell) reports that measure, and a cell placed while one around it is only
// measured is left unplaced (Container::MayLeaveHeights), so that nested tables too take
// work that grows with their depth.
template <class Base>
class RulesParsedOnce : public Base, public KeptLayout {
 public:
  using Base::Base;
  int render(int x, int y, int max_width, bool second_pass = false) override {
    auto* container = static_cast<Container*>(this->get_document()->container());
    // litehtml's second pass of a box that shrinks to fit comes from its first.
    if (rendering_ && second_pass) shrunk_ = true;
    if (!this->have_parent()) {
      container->layingOutRoot = true;
      const int width = Base::render(x, y, max_width, second_pass);
      container->layingOutRoot = false;
      container->rootLaidOut = this->m_pos;
      return width;
    }
    lastSpan_.reset();
    lastOffered_ = max_width;
    const Role role = NextRole();
    if (rendering_ || !KeepsItsLayout()) return LaysOutAlone(x, y, max_width, second_pass);
    const lh::element::ptr parent = this->parent();
    if (!parent) return LaysOutAlone(x, y, max_width, second_pass);
    const Key key{container->renderEpoch, max_width, second_pass, parent->get_position().height};
    if (!outcomes_.empty() && outcomes_.front().key.epoch != key.epoch) outcomes_.clear();
    if (!measured_.empty() && measured_.front().key.epoch != key.epoch) measured_.clear();
    // Placed while a cell around it is only measured: its heights count for nothing.
    if (role == Role::Places && container->measuring > 0 && container->MayLeaveHeights(*this)) {
      ++container->placingsSkipped;
      return 0;
    }
    if (role == Role::Measures && !second_pass)
      for (const Measured& m : measured_)
        if (m.key.epoch == key.epoch && m.key.around == key.around && !m.key.secondPass && m.span.Holds(max_width)) {
          NoteMeasure(m.span, max_width);
          // The table places the cell at a width of its own: it lays it out there.
          this->m_pos.width = kNotLaidOut;
          return m.width;
        }
    const bool measures = role == Role::Measures || role == Role::Sizes;
    if (role == Role::Measures) ++container->measuring;
    const int width = MadeOrKept(key, x, y, max_width, second_pass, measures);
    if (role == Role::Measures) --container->measuring;
    if (measures) NoteMeasure(lastSpan_, max_width);
    if (role == Role::Measures) {
      if (!second_pass) measured_.push_back(Measured{key, width, lastSpan_.value_or(ReportSpan{max_width, max_width})});
      this->m_pos.width = kNotLaidOut;
    }
    return width;
  }
  void TableRenders(int measures, bool sizing) override {
    rendersLeft_ = std::max(measures, -1);
    sizing_ = sizing;
    if (measures != -1) measuredSpan_.reset();
  }
  std::optional<ReportSpan> LastSpan(int& offered) const override {
    offered = lastOffered_;
    return lastSpan_;
  }
  std::optional<ReportSpan> MeasuredSpan(int& offered) const override {
    offered = measuredAt_;
    return measuredSpan_;
  }
  int get_base_line() override { return shown_ != laidOut_ ? outcomes_[shown_].baseline : BaseLine(); }

  // Lays the content out as the box shows when it shows a kept layout other than the one
  // its content lies in; the box stays where its parent put it.
  void Settle() override {
    if (shown_ == laidOut_ || shown_ >= outcomes_.size()) return;
    const Outcome o = outcomes_[shown_];
    const lh::position placed = this->m_pos;
    const lh::margins margins = this->m_margins, padding = this->m_padding, borders = this->m_borders;
    LayOut(o.x, o.y, o.key.maxWidth, o.key.secondPass);
    this->m_pos = placed;
    this->m_margins = margins;
    this->m_padding = padding;
    this->m_borders = borders;
    laidOut_ = shown_;
    // A cell's table aligns its content once it is placed.
    if (this->get_display() == lh::display_table_cell) this->apply_vertical_align();
  }

 private:
  // A layout at a width its box did not fill is laid out again at the width it reports
  // (litehtml's second pass, when the report leaves room beside its margins, padding and
  // borders); where that report is the same at any width down to the one that leaves
  // that room, every such width ends in the same layout.
  int ShrinksAlikeFrom(int width, bool second_pass) {
    auto* container = static_cast<Container*>(this->get_document()->container());
    if (second_pass || !shrunk_ || !container->ShrinksAlikeOverWidths(*this)) return kNoWidth;
    return width + this->content_margins_left() + this->content_margins_right() + 1;
  }
  bool KeepsItsLayout() const {
    const lh::style_display display = this->get_display();
    return display == lh::display_inline_block || display == lh::display_table || display == lh::display_table_cell ||
           display == lh::display_inline_table || this->get_float() != lh::float_none ||
           this->get_element_position() == lh::element_position_absolute ||
           this->get_overflow() != lh::overflow_visible;
  }
  // litehtml's layout of the box, from the state its last one left.
  int LaysOutAlone(int x, int y, int max_width, bool second_pass) {
    BeforeLayingOut();
    const int width = Base::render(x, y, max_width, second_pass);
    HoldEmptyLine();
    return width;
  }
  // A box the user types into holds, while empty, the line the caret stands in, as in a
  // browser: it is at least a line of its font high, its baseline where that line's is, so
  // that it keeps its height and place (and its row its height) as the first character is
  // typed. A height or greatest height of its own stands.
  void HoldEmptyLine() {
    emptyLine_ = typedInto && this->m_boxes.empty() && this->get_display() != lh::display_inline &&
                 this->m_css_height.is_predefined() && this->m_css_max_height.is_predefined();
    if (emptyLine_) this->m_pos.height = std::max(this->m_pos.height, this->line_height());
  }
  // As litehtml reads the baseline of a box's last line: from the line's bottom, below the
  // padding and border.
  int BaseLine() {
    if (!emptyLine_) return Base::get_base_line();
    lh::font_metrics font;
    this->get_font(&font);
    return font.base_line() + (this->line_height() - font.height) / 2 + this->content_margins_bottom();
  }
  // Just before litehtml lays the box out.
  virtual void BeforeLayingOut() {}
  int LayOut(int x, int y, int max_width, bool second_pass) {
    ++static_cast<Container*>(this->get_document()->container())->boxRenders;
    rendering_ = true;
    const int width = LaysOutAlone(x, y, max_width, second_pass);
    rendering_ = false;
    LaidOut();
    return width;
  }
  void Show(size_t i, int x, int y) {
    const Outcome& o = outcomes_[i];
    this->m_pos = o.pos;
    this->m_pos.x += x - o.x;
    this->m_pos.y += y - o.y;
    this->m_margins = o.margins;
    this->m_padding = o.padding;
    this->m_borders = o.borders;
    shown_ = i;
  }

  // The layouts kept in one layout of the page, each a different width or height around.
  static constexpr size_t kMaxKept = 64;
  struct Key {
    unsigned epoch;
    int maxWidth;
    bool secondPass;
    int around;  // the height of the box around, which percentages of height refer to
    bool operator==(const Key&) const = default;
  };
  struct Outcome {
    Key key;
    int x, y;  // where it was laid out from
    lh::position pos;
    lh::margins margins, padding, borders;
    int width, baseline;
    // The smallest width of a first pass this layout also stands for (ShrinksAlikeFrom),
    // up to the width it was laid out at.
    int alikeFrom;
    bool partial;  // made with cells inside left unplaced (Container::MayLeaveHeights)
    std::optional<ReportSpan> span;
  };
  // A width a cell reported to its table's measure, and over which widths it holds.
  struct Measured {
    Key key;
    int width;
    ReportSpan span;
  };
  // A kept layout of the same key, or one made now; `span` whether to find over which
  // widths it reports alike.
  int MadeOrKept(const Key& key, int x, int y, int max_width, bool second_pass, bool span) {
    auto* container = static_cast<Container*>(this->get_document()->container());
    for (size_t i = 0; i < outcomes_.size(); ++i) {
      if (!Serves(outcomes_[i], key) || (i != laidOut_ && !container->layoutsKeptAhead)) continue;
      if (outcomes_[i].partial && container->measuring == 0) continue;
      Show(i, x, y);
      if (i != laidOut_) container->unsettled.push_back(this);
      lastSpan_ = outcomes_[i].key == key ? outcomes_[i].span : std::nullopt;
      return outcomes_[i].width;
    }
    if (outcomes_.size() >= kMaxKept) outcomes_.clear();
    shrunk_ = false;
    const size_t skipped = container->placingsSkipped;
    const int width = LayOut(x, y, max_width, second_pass);
    if (span || this->get_display() == lh::display_table) lastSpan_ = SpanOfLayout(max_width);
    outcomes_.push_back(Outcome{key, x, y, this->m_pos, this->m_margins, this->m_padding, this->m_borders, width,
                                BaseLine(), ShrinksAlikeFrom(width, second_pass), container->placingsSkipped != skipped,
                                lastSpan_});
    laidOut_ = shown_ = outcomes_.size() - 1;
    return width;
  }
  // Over which widths offered a layout just made reports the same (Container::SpanOfCell).
  virtual std::optional<ReportSpan> SpanOfLayout(int offered) {
    if (this->get_display() != lh::display_table_cell) return std::nullopt;
    return static_cast<Container*>(this->get_document()->container())->SpanOfCell(*this, offered);
  }
  // What a layout of a cell serves its table as: one of those that measure it, the one
  // that measures and places it, one that places it, or none of its table's.
  enum class Role { Measures, Sizes, Places, Alone };
  Role NextRole() {
    if (rendersLeft_ < 0) return Role::Alone;
    if (rendersLeft_ == 0) return Role::Places;
    --rendersLeft_;
    return sizing_ ? Role::Sizes : Role::Measures;
  }
  void NoteMeasure(const std::optional<ReportSpan>& span, int offered) {
    measuredSpan_ = span;
    measuredAt_ = offered;
  }
  struct Measured;
  std::vector<Measured> measured_;
  std::optional<ReportSpan> lastSpan_, measuredSpan_;
  int lastOffered_ = 0, measuredAt_ = 0;
  int rendersLeft_ = -1;
  bool sizing_ = false;
  static constexpr int kNotLaidOut = std::numeric_limits<int>::min();

  static constexpr int kNoWidth = std::numeric_limits<int>::max();
  static bool Serves(const Outcome& o, const Key& key) {
    if (o.key == key) return true;
    return !key.secondPass && !o.key.secondPass && o.key.epoch == key.epoch && o.key.around == key.around &&
           o.alikeFrom <= key.maxWidth && key.maxWidth <= o.key.maxWidth;
  }
  std::vector<Outcome> outcomes_;
  size_t laidOut_ = 0;  // the outcome the content lies as
  size_t shown_ = 0;    // the outcome the box shows
  bool rendering_ = false;
  bool shrunk_ = false;     // whether the layout being made took litehtml's second pass
  bool emptyLine_ = false;  // whether the last layout made holds an empty line (HoldEmptyLine)

 public:
  // A property of the box's style, else (inherited, or "inherit") that of the box around, as
  // litehtml finds it; asked for every property of every box as the page's styles are read,
  // and again of each box around for the inherited ones.
  const lh::tchar_t* get_style_property(const lh::tchar_t* name, bool inherited,
                                        const lh::tchar_t* def = nullptr) const override {
    const lh::tchar_t* own = OwnProperty(this->m_style, name);
    if ((own && platform::EqualsNoCaseAscii(own, "inherit")) || (!own && inherited))
      if (const lh::element::ptr parent = this->parent()) own = parent->get_style_property(name, inherited, def);
    return own ? own : def;
  }
  void add_style(const lh::tstring& style, const lh::tstring& baseurl) override {
    auto* container = static_cast<Container*>(this->get_document()->container());
    if (const lh::style* parsed = container->ParsedRule(style, baseurl, this)) {
      this->m_style.combine(*parsed);
      return;
    }
    ++container->ruleParses;
    Base::add_style(style, baseurl);
  }
};

// The kinds of form control, each with its intrinsic size.
enum class ControlKind { TextField, Check, PushButton, File, DropDown, ListBox, TextArea };

// A form control in the line: its content box is its intrinsic size unless the page gives
// a width or height, which (as for controls in the browser the pages were made for) holds
// its padding and border.
class ControlBox final : public RulesParsedOnce<lh::html_tag> {
 public:
  ControlBox(const std::shared_ptr<lh::document>& doc, ControlKind kind, lh::string_map attributes,
             const Element* element)
      : RulesParsedOnce(doc), kind_(kind), attributes_(std::move(attributes)), element_(element) {}

  bool is_replaced() const override { return true; }
  // What a control holds (options, a button's content) is drawn by the control.
  void draw_children(lh::uint_ptr, int, int, const lh::position*, lh::draw_flag, int) override {}

  void draw(lh::uint_ptr hdc, int x, int y, const lh::position* clip) override {
    auto* container = static_cast<Container*>(get_document()->container());
    const layout::PaintCanvas* c = container->Canvas();
    if (!c) return;
    // A replaced element draws its own background and borders.
    draw_background(hdc, x, y, clip);
    lh::position pos = m_pos;
    pos.x += x;
    pos.y += y;
    gfx::RectD box{double(pos.x - m_padding.left), double(pos.y - m_padding.top),
                   double(pos.x + pos.width + m_padding.right), double(pos.y + pos.height + m_padding.bottom)};
    if (c->Outside(box)) return;
    layout::PaintControl(State(), box, Padding(), *c);
  }

  // The caret's bar before unit `index` of the text a text field or text area shows, in
  // page coordinates; false for the other controls.
  bool TextCaret(int index, lh::position& bar) {
    layout::ControlState s = State();
    if (!ShowsText(s.look)) return false;
    std::u16string shown = layout::ShownText(s);
    size_t at = std::min(size_t(std::max(index, 0)), shown.size());
    size_t newline = at ? shown.rfind(u'\n', at - 1) : std::u16string::npos;
    size_t lineStart = newline == std::u16string::npos ? 0 : newline + 1;
    auto line = std::count(shown.begin(), shown.begin() + std::ptrdiff_t(lineStart), u'\n');
    layout::FieldTextFrame frame = Frame(s, shown);
    double x = frame.left + LineWidth(s, std::u16string_view(shown).substr(lineStart, at - lineStart));
    bar = lh::position(int(std::lround(x)), int(std::lround(frame.top + double(line) * frame.lineHeight)), 1,
                       std::max(1, int(std::lround(frame.lineHeight))));
    return true;
  }

  // The boundary between units of that text nearest a page point (on the point's line);
  // -1 for the other controls.
  int TextIndexAt(int x, int y) {
    layout::ControlState s = State();
    if (!ShowsText(s.look)) return -1;
    std::u16string shown = layout::ShownText(s);
    layout::FieldTextFrame frame = Frame(s, shown);
    double row = frame.lineHeight > 0 ? std::floor((y - frame.top) / frame.lineHeight) : 0;
    size_t start = 0;
    for (double r = 0; r < row; ++r) {
      size_t next = shown.find(u'\n', start);
      if (next == std::u16string::npos) break;
      start = next + 1;
    }
    size_t end = std::min(shown.find(u'\n', start), shown.size());
    std::u16string_view text = std::u16string_view(shown).substr(start, end - start);
    size_t best = 0;
    for (size_t k = 1; k <= text.size(); ++k) {
      double before = LineWidth(s, text.substr(0, k - 1)), after = LineWidth(s, text.substr(0, k));
      if (x - frame.left < (before + after) / 2) break;
      best = k;
    }
    return int(start + best);
  }

 private:
  static bool ShowsText(layout::ControlLook look) {
    return look == layout::ControlLook::TextField || look == layout::ControlLook::Password ||
           look == layout::ControlLook::TextArea;
  }
  Container& Host() { return *static_cast<Container*>(get_document()->container()); }
  double Padding() const { return std::min({m_padding.left, m_padding.top}) * 1.0; }
  // The padding box in page coordinates.
  gfx::RectD PaddingBox() {
    lh::position p = get_placement();
    return {double(p.x - m_padding.left), double(p.y - m_padding.top), double(p.x + p.width + m_padding.right),
            double(p.y + p.height + m_padding.bottom)};
  }
  layout::FieldTextFrame Frame(const layout::ControlState& s, std::u16string_view shown) {
    // A field centres its text as measured; an empty one, a line of the font.
    double height = s.look == layout::ControlLook::TextArea
                        ? s.lineHeight
                        : Host().Extent(s.font, shown.empty() ? u"x" : shown).Height();
    return layout::FieldTextFrameOf(s, PaddingBox(), Padding(), height);
  }
  // The width of a piece of one line as the control draws it (a line's CR is not drawn).
  double LineWidth(const layout::ControlState& s, std::u16string_view text) {
    if (!text.empty() && text.back() == u'\r') text.remove_suffix(1);
    return text.empty() ? 0 : Host().Extent(s.font, text).width;
  }

  layout::ControlState State() {
    auto* container = &Host();
    lh::font_metrics fm;
    lh::uint_ptr font = get_font(&fm);
    layout::ControlState state;
    if (const gfx::TextFont* f = container->Font(font)) state.font = *f;
    state.lineHeight = std::max(1, fm.height);
    state.color = ColorOf(get_color("color", true, lh::web_color(0, 0, 0)));
    state.disabled = attributes_.count("disabled") > 0;
    state.checked = attributes_.count("checked") > 0;
    std::string type = AsciiLower(Text("type"));
    switch (kind_) {
      case ControlKind::TextField:
        state.look = type == "password" ? layout::ControlLook::Password : layout::ControlLook::TextField;
        state.text = platform::FromUtf8(Text("value"));
        break;
      case ControlKind::Check:
        state.look = type == "radio" ? layout::ControlLook::Radio : layout::ControlLook::CheckBox;
        break;
      case ControlKind::PushButton:
        state.look = layout::ControlLook::PushButton;
        state.text = platform::FromUtf8(Label());
        break;
      case ControlKind::File: state.look = layout::ControlLook::File; break;
      case ControlKind::DropDown:
      case ControlKind::ListBox: {
        state.look = kind_ == ControlKind::DropDown ? layout::ControlLook::DropDown : layout::ControlLook::ListBox;
        bool any = false;
        if (element_)
          ForEachDescendant(*element_, [&](const Node& n) {
            const Element* o = As<Element>(const_cast<Node*>(&n));
            if (!o || !o->Is(Tag::Option)) return;
            std::u16string t = o->TextContent();
            std::erase_if(t, [](char16_t ch) { return ch == u'\r' || ch == u'\n'; });
            state.rows.push_back(std::move(t));
            state.selected.push_back(o->HasAttribute(u"selected"));
            any = any || state.selected.back();
          });
        // A single-choice list without a selected option shows its first.
        if (!any && kind_ == ControlKind::DropDown && !state.selected.empty()) state.selected[0] = true;
        break;
      }
      case ControlKind::TextArea:
        state.look = layout::ControlLook::TextArea;
        if (element_) state.text = element_->TextContent();
        break;
    }
    return state;
  }

 public:
  int render(int x, int y, int max_width, bool) override {
    calc_outlines(max_width);
    m_pos.move_to(x, y);
    Extent intrinsic = Intrinsic();
    int outlineW = m_padding.width() + m_borders.width(), outlineH = m_padding.height() + m_borders.height();
    // A percentage is of the width the line gives (the body's, a block's or a table cell's),
    // which the parent may not know yet: litehtml's own reckoning takes a share of an
    // unknown width as none. While a table measures its columns (no width given) the
    // control asks for none, as the browser's controls do, so that a column fits the room
    // left.
    const lh::css_length css = get_css_width();
    int w = calc_width(-1);
    if (!css.is_predefined() && css.units() == lh::css_units_percentage)
      w = max_width > 0 ? static_cast<int>(max_width * css.val() / 100) : outlineW;
    m_pos.width = w >= 0 ? std::max(0, w - outlineW) : intrinsic.width;
    int h = 0;
    m_pos.height = get_predefined_height(h) ? std::max(0, h - outlineH) : intrinsic.height;
    m_pos.x += content_margins_left();
    m_pos.y += content_margins_top();
    return m_pos.width + content_margins_left() + content_margins_right();
  }

 private:
  int Attribute(const char* name, int fallback, int limit) const {
    auto it = attributes_.find(name);
    return it == attributes_.end() ? fallback : CountOf(it->second, fallback, limit);
  }
  std::string Text(const char* name) const {
    auto it = attributes_.find(name);
    return it == attributes_.end() ? std::string() : it->second;
  }

  // A push button's label: its value, the default of its type, else its content.
  std::string Label() {
    std::string label = Text("value");
    if (label.empty()) {
      std::string type = AsciiLower(Text("type"));
      label = type == "reset" ? "Reset" : type == "submit" ? "Submit Query" : "";
    }
    if (label.empty()) get_text(label);
    return label;
  }

  struct Extent {
    int width, height;
  };
  Extent Intrinsic() {
    lh::font_metrics fm;
    lh::uint_ptr font = get_font(&fm);
    lh::document_container* c = get_document()->container();
    auto width = [&](const std::string& t) { return t.empty() ? 0 : c->text_width(t.c_str(), font); };
    // The average character: a tenth of ten.
    int ch = std::max(1, width("xxxxxxxxxx") / 10);
    int line = std::max(1, fm.height);
    switch (kind_) {
      case ControlKind::TextField: return {Attribute("size", 20, 4096) * ch, line};
      case ControlKind::Check: return {13, 13};
      case ControlKind::PushButton: {
        return {width(Label()), line};
      }
      case ControlKind::File: return {Attribute("size", 20, 4096) * ch + 80, line};
      case ControlKind::DropDown:
      case ControlKind::ListBox: {
        int widest = 0;
        for (auto& child : m_children) {
          if (t_strcmp(child->get_tagName(), "option") != 0) continue;
          std::string t;
          child->get_text(t);
          widest = std::max(widest, width(t));
        }
        int rows = kind_ == ControlKind::ListBox ? Attribute("size", 4, 4096) : 1;
        return {widest + 20, rows * line};
      }
      case ControlKind::TextArea: return {Attribute("cols", 20, 4096) * ch + 16, Attribute("rows", 2, 4096) * line};
    }
    return {0, 0};
  }

  ControlKind kind_;
  lh::string_map attributes_;
  const Element* element_;
};

// A picture: the host's bitmap stretched over the content box, or the broken-picture frame
// when the host has none for its address.
class ImageBox final : public RulesParsedOnce<lh::el_image> {
 public:
  using RulesParsedOnce::RulesParsedOnce;
  void draw(lh::uint_ptr hdc, int x, int y, const lh::position* clip) override {
    auto* container = static_cast<Container*>(get_document()->container());
    const layout::PaintCanvas* c = container->Canvas();
    if (!c) return;
    draw_background(hdc, x, y, clip);
    gfx::RectD box = RectOf(m_pos);
    box = {box.left + x, box.top + y, box.right + x, box.bottom + y};
    if (c->Outside(box)) return;
    if (const gfx::Bitmap* b = container->Picture(get_attr("src", ""), nullptr)) {
      c->Image(*b, box);
      return;
    }
    gfx::TextFont font;
    if (const gfx::TextFont* f = container->Font(get_font())) font = *f;
    layout::PaintBrokenImage(box, platform::FromUtf8(get_attr("alt", "")), font, *c);
  }
};

// A VML element: the outermost one of a drawing paints the drawing (its group with what
// that holds) over its content box; the elements inside paint nothing of their own.
class VmlBox final : public RulesParsedOnce<lh::html_tag> {
 public:
  VmlBox(const std::shared_ptr<lh::document>& doc, const Element* element) : RulesParsedOnce(doc), element_(element) {}
  void draw_children(lh::uint_ptr, int, int, const lh::position*, lh::draw_flag, int) override {}
  void draw(lh::uint_ptr, int x, int y, const lh::position*) override {
    auto* container = static_cast<Container*>(get_document()->container());
    const layout::PaintCanvas* c = container->Canvas();
    if (!c || !element_) return;
    if (lh::element::ptr p = parent(); p && dynamic_cast<VmlBox*>(p.get())) return;
    gfx::RectD box = RectOf(m_pos);
    box = {box.left + x, box.top + y, box.right + x, box.bottom + y};
    if (c->Outside(box)) return;
    container->Drawing(*element_, {box.Width(), box.Height()}).Paint({box.left, box.top}, *c);
  }

 private:
  const Element* element_;
};

// A table cell that tells the container, while it draws its borders, whether its table
// collapses them, and draws nothing of its content for a paint that does not reach it: a
// table of thousands of cells is not walked through for the repaint of one field.
class CellBox final : public RulesParsedOnce<lh::el_td> {
 public:
  explicit CellBox(const std::shared_ptr<lh::document>& doc) : RulesParsedOnce(doc) {}

  void draw_children(lh::uint_ptr hdc, int x, int y, const lh::position* clip, lh::draw_flag flag,
                     int zindex) override {
    if (clip && ContentInside()) {
      lh::position box = BorderBox();
      box.x += x - kInkRoom;
      box.y += y - kInkRoom;
      box.width += 2 * kInkRoom;
      box.height += 2 * kInkRoom;
      if (!box.does_intersect(clip)) return;
    }
    el_td::draw_children(hdc, x, y, clip, flag, zindex);
  }

  void LaidOut() override {
    ++static_cast<Container*>(get_document()->container())->cellLayouts;
    aligned_ = 0;
  }

  // Notes what its table lays it out with (sizing).
  int render(int x, int y, int max_width, bool second_pass = false) override {
    const int width = RulesParsedOnce::render(x, y, max_width, second_pass);
    if (!static_cast<Container*>(get_document()->container())->cellAlone) sizing.Note(max_width, height());
    return width;
  }
  layout::CellSizing sizing;

  // As litehtml aligns a cell's content in its height, from where the content was laid out:
  // a cell that keeps its layout is aligned again by its table.
  void apply_vertical_align() override {
    if (m_boxes.empty()) return;
    const int content = m_boxes.back()->bottom() - aligned_;
    int add = 0;
    if (m_pos.height > content && m_vertical_align == lh::va_middle) add = (m_pos.height - content) / 2;
    if (m_pos.height > content && m_vertical_align == lh::va_bottom) add = m_pos.height - content;
    if (add == aligned_) return;
    for (auto& box : m_boxes) box->y_shift(add - aligned_);
    aligned_ = add;
  }

  // The cell's content was laid out again alone: whether it lies inside is found afresh.
  void ForgetContent() { checkedLayout_ = -1; }

  void draw_background(lh::uint_ptr hdc, int x, int y, const lh::position* clip) override {
    auto* container = static_cast<Container*>(get_document()->container());
    container->collapsedBorders = Collapses();
    el_td::draw_background(hdc, x, y, clip);
    container->collapsedBorders = false;
  }

  // Whether the cell's table collapses its borders, as styled at the page's last layout.
  bool Collapses() {
    auto* container = static_cast<Container*>(get_document()->container());
    if (collapseLayout_ != container->layoutSerial) {
      collapseLayout_ = container->layoutSerial;
      const lh::tchar_t* collapse = get_style_property("border-collapse", true, "separate");
      collapse_ = collapse && std::string_view(collapse) == "collapse";
    }
    return collapse_;
  }

  // How far a glyph's ink may reach past its text's box.
  static constexpr int kInkRoom = 4;

  // The border box, from the origin the parent draws the cell at.
  lh::position BorderBox() const {
    return lh::position(m_pos.x - m_padding.left - m_borders.left, m_pos.y - m_padding.top - m_borders.top,
                        m_pos.width + m_padding.width() + m_borders.width(),
                        m_pos.height + m_padding.height() + m_borders.height());
  }

  // Whether all the cell holds lies inside its box as last laid out, nothing of it
  // positioned: what lies inside elements that clip their content counts as their box (a
  // field's scrolled text). Found once for each layout of the page.
  bool ContentInside() { return ContentInside(static_cast<Container*>(get_document()->container())->layoutSerial); }
  // The same, for the page's layout `serial` (a table asking for each of its cells).
  bool ContentInside(int serial) {
    if (checkedLayout_ == serial) return inside_;
    checkedLayout_ = serial;
    inside_ = AllInside();
    return inside_;
  }

 private:
  bool AllInside() const {
    // In the coordinates of the cell's content box.
    const lh::position own(-m_padding.left - m_borders.left - kInkRoom, -m_padding.top - m_borders.top - kInkRoom,
                           m_pos.width + m_padding.width() + m_borders.width() + 2 * kInkRoom,
                           m_pos.height + m_padding.height() + m_borders.height() + 2 * kInkRoom);
    struct Item {
      lh::element* el;
      int x, y;  // the origin its parent lays it out from
    };
    std::vector<Item> stack;
    for (size_t i = 0; i < get_children_count(); ++i) stack.push_back({get_child(int(i)).get(), 0, 0});
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      lh::element* el = item.el;
      if (!el || el->get_display() == lh::display_none) continue;
      if (el->is_positioned()) return false;
      const bool inlineParts = el->get_display() == lh::display_inline && !el->is_replaced();
      const lh::position p = el->get_position();
      if (!inlineParts) {
        const lh::position box(
            item.x + p.x - el->padding_left() - el->border_left(), item.y + p.y - el->padding_top() - el->border_top(),
            p.width + el->padding_left() + el->padding_right() + el->border_left() + el->border_right(),
            p.height + el->padding_top() + el->padding_bottom() + el->border_top() + el->border_bottom());
        if (box.left() < own.left() || box.top() < own.top() || box.right() > own.right() ||
            box.bottom() > own.bottom())
          return false;
        if (el->get_overflow() != lh::overflow_visible) continue;
      }
      // An inline element's parts are laid out by the lines its block makes.
      const int x = inlineParts ? item.x : item.x + p.x, y = inlineParts ? item.y : item.y + p.y;
      for (size_t i = 0; i < el->get_children_count(); ++i) stack.push_back({el->get_child(int(i)).get(), x, y});
    }
    return true;
  }

  int checkedLayout_ = -1;
  bool inside_ = false;
  int aligned_ = 0;  // how far the content is moved down by its alignment
  // Whether the cell's table collapses its borders, as styled at that layout of the page.
  int collapseLayout_ = -1;
  bool collapse_ = false;
};

// A table that draws, for a paint that reaches only some of its rows, those rows alone: a
// table of thousands of rows is not walked through cell by cell (each asking its style)
// for the repaint of one field or of a chart beside it. A row is passed over when the
// boxes of the cells that start in it, with the row's own padding and borders, lie outside
// the painted area and all those cells hold their content inside them; what a spanning
// cell covers is its starting row's. Everything else draws as the engine draws a table.
class TableBox final : public RulesParsedOnce<lh::el_table> {
 public:
  explicit TableBox(const std::shared_ptr<lh::document>& doc) : RulesParsedOnce(doc) {}

  // The table's grid, as litehtml makes it, in work that grows with its cells: litehtml
  // finds whether a cell spanning rows above covers a column by walking every row above,
  // for each cell (thousands of rows took a time growing with their square). Here each
  // column keeps the last row a cell above it spans down to.
  void init() override {
    if (m_display != lh::display_table && m_display != lh::display_inline_table) return RulesParsedOnce::init();
    if (m_grid)
      m_grid->clear();
    else
      m_grid = std::make_unique<lh::table_grid>();
    lh::go_inside_table inside;
    lh::table_rows_selector rowsOnly;
    lh::table_cells_selector cellsOnly;
    lh::table_grid::rows& grid = GridCells(*m_grid);
    std::vector<long long> spannedTo;  // of each column: the last row a cell above covers
    lh::elements_iterator rows(shared_from_this(), &inside, &rowsOnly);
    for (lh::element::ptr row = rows.next(false); row; row = rows.next(false)) {
      m_grid->begin_row(row);
      const long long r = static_cast<long long>(grid.size()) - 1;
      std::vector<lh::table_cell>& line = grid.back();
      lh::elements_iterator cells(row, &inside, &cellsOnly);
      for (lh::element::ptr el = cells.next(); el; el = cells.next(false)) {
        lh::table_cell cell;
        cell.el = el;
        cell.colspan = std::atoi(el->get_attr("colspan", "1"));
        cell.rowspan = std::atoi(el->get_attr("rowspan", "1"));
        cell.borders = el->get_borders();
        while (line.size() < spannedTo.size() && spannedTo[line.size()] >= r) line.emplace_back();
        // As litehtml has it, a cell covers the rows below in its first column only.
        if (cell.rowspan > 1) {
          if (spannedTo.size() <= line.size()) spannedTo.resize(line.size() + 1, -1);
          spannedTo[line.size()] = std::max(spannedTo[line.size()], r + cell.rowspan - 1);
        }
        line.push_back(cell);
        for (int i = 1; i < cell.colspan; ++i) line.emplace_back();
      }
    }
    for (const lh::element::ptr& el : m_children)
      if (el->get_display() == lh::display_table_caption) m_grid->captions().push_back(el);
    m_grid->finish();
    for (const lh::element::ptr& el : m_children) el->init();
  }

  // litehtml moves each row of a table with a caption down by the caption's height from
  // where the row's last layout left it, so that the rows, and the cells in them, sank
  // further below the table at each layout: each starts from the table's top.
  void BeforeLayingOut() override {
    if (!m_grid || m_grid->captions().empty()) return;
    for (int row = 0; row < m_grid->rows_count(); ++row)
      if (const lh::element::ptr& el = m_grid->row(row).el_row) el->get_position().y = 0;
  }

  int render(int x, int y, int max_width, bool second_pass = false) override {
    MarkRenders(true);
    const int width = RulesParsedOnce::render(x, y, max_width, second_pass);
    MarkRenders(false);
    return width;
  }

  // After each layout of the table: what it measured its cells with is theirs, and its
  // columns' widest cells are noted.
  void LaidOut() override {
    if (!m_grid) return;
    sizing_.Begin(m_grid->cols_count());
    const lh::element* last = nullptr;
    for (int row = 0; row < m_grid->rows_count(); ++row)
      for (int col = 0; col < m_grid->cols_count(); ++col) {
        lh::table_cell* cell = m_grid->cell(col, row);
        if (!cell) continue;
        sizing_.Note(*cell, col);
        if (!cell->el || cell->el.get() == last) continue;
        last = cell->el.get();
        if (auto* box = dynamic_cast<CellBox*>(cell->el.get())) box->sizing.Close(row, col);
      }
  }
  lh::table_grid* Grid() { return m_grid.get(); }
  layout::TableSizing& Sizing() { return sizing_; }
  // How the table measures the cells of a column: at one width the cell's least and
  // greatest width (a table of one column that sizes its width), at the column's width
  // (a column that sizes its width in a length), or at the narrowest and then the widest.
  enum class CellMeasure { OneWidth, ColumnWidth, LeastAndMost };
  CellMeasure MeasureOf(int col) const {
    if (m_grid->cols_count() == 1 && !m_css_width.is_predefined()) return CellMeasure::OneWidth;
    const lh::css_length& width = m_grid->column(col).css_width;
    if (!width.is_predefined() && width.units() != lh::css_units_percentage) return CellMeasure::ColumnWidth;
    return CellMeasure::LeastAndMost;
  }
  // Whether the table is as high as its rows make it (no height of its own, no caption).
  bool HeightOfItsRows() const {
    return m_css_height.is_predefined() && (m_css_min_height.is_predefined() || m_css_min_height.val() == 0) &&
           m_grid->captions().empty();
  }
  // The rows moved: their extents are found again at the next paint.
  void ForgetBands() { bandsLayout_ = -1; }

  void draw_children(lh::uint_ptr hdc, int x, int y, const lh::position* clip, lh::draw_flag flag,
                     int zindex) override {
    if (!clip || !m_grid || (m_display != lh::display_table && m_display != lh::display_inline_table)) {
      el_table::draw_children(hdc, x, y, clip, flag, zindex);
      return;
    }
    const int serial = static_cast<Container*>(get_document()->container())->layoutSerial;
    const std::vector<Band>& bands = Bands(serial);
    lh::position pos = m_pos;
    pos.x += x;
    pos.y += y;
    // Its captions first, as the table draws them itself.
    for (const lh::element::ptr& caption : m_grid->captions()) {
      if (flag == lh::draw_block) caption->draw(hdc, pos.x, pos.y, clip);
      caption->draw_children(hdc, pos.x, pos.y, clip, flag, zindex);
    }
    for (int row = 0; row < m_grid->rows_count(); ++row) {
      const Band& band = bands[size_t(row)];
      if (band.cells && (pos.y + band.bottom <= clip->top() || pos.y + band.top >= clip->bottom()) &&
          HoldTheirContent(row, serial))
        continue;
      if (flag == lh::draw_block) m_grid->row(row).el_row->draw_background(hdc, pos.x, pos.y, clip);
      for (int col = 0; col < m_grid->cols_count(); ++col) {
        lh::table_cell* cell = m_grid->cell(col, row);
        if (!cell || !cell->el) continue;
        if (flag == lh::draw_block) cell->el->draw(hdc, pos.x, pos.y, clip);
        cell->el->draw_children(hdc, pos.x, pos.y, clip, flag, zindex);
      }
    }
  }

 private:
  // The rows' extents from the table's origin, with room for ink; `cells` is false for a
  // row that is always drawn (no cell starts in it, or one that is not a cell box of ours).
  struct Band {
    int top = 0, bottom = 0;
    bool cells = false;
  };

  const std::vector<Band>& Bands(int serial) {
    if (bandsLayout_ == serial && bands_.size() == size_t(m_grid->rows_count())) return bands_;
    bandsLayout_ = serial;
    bands_.assign(size_t(m_grid->rows_count()), Band{});
    for (int row = 0; row < m_grid->rows_count(); ++row) {
      Band& band = bands_[size_t(row)];
      bool any = false, ours = true;
      for (int col = 0; col < m_grid->cols_count(); ++col) {
        lh::table_cell* cell = m_grid->cell(col, row);
        if (!cell || !cell->el) continue;
        auto* box = dynamic_cast<CellBox*>(cell->el.get());
        if (!box) {
          ours = false;
          break;
        }
        const lh::position b = box->BorderBox();
        band.top = any ? std::min(band.top, b.top()) : b.top();
        band.bottom = any ? std::max(band.bottom, b.bottom()) : b.bottom();
        any = true;
      }
      band.cells = any && ours;
      if (!band.cells) continue;
      const lh::element::ptr& tr = m_grid->row(row).el_row;
      const int room = CellBox::kInkRoom;
      band.top -= room + (tr ? tr->padding_top() + tr->border_top() : 0);
      band.bottom += room + (tr ? tr->padding_bottom() + tr->border_bottom() : 0);
    }
    return bands_;
  }

  // Whether every cell starting in the row holds its content inside its box.
  bool HoldTheirContent(int row, int serial) {
    for (int col = 0; col < m_grid->cols_count(); ++col) {
      lh::table_cell* cell = m_grid->cell(col, row);
      if (cell && cell->el && !static_cast<CellBox*>(cell->el.get())->ContentInside(serial)) return false;
    }
    return true;
  }

  // Tells each cell how the layout of the table about to be made lays it out: litehtml
  // measures a cell of a column of no length twice (at width 1 and at the table's width)
  // before it places it, and one of a column of a length (or of the one column of a table
  // of a width) once, placing it there. A cell met twice in the grid is told nothing.
  void MarkRenders(bool on) {
    if (!m_grid || (m_display != lh::display_table && m_display != lh::display_inline_table)) return;
    // The cells met so far: a set, as a long table has thousands.
    std::unordered_set<const lh::element*> seen;
    if (on) seen.reserve(size_t(m_grid->rows_count()) * size_t(m_grid->cols_count()));
    ForEachCell([&](KeptLayout& box, lh::element& el, int col) {
      if (!on) return box.TableRenders(-1, false);
      if (!seen.insert(&el).second) return box.TableRenders(kMeasuresAlone, false);
      const bool measured = MeasureOf(col) == CellMeasure::LeastAndMost;
      box.TableRenders(measured ? 2 : 1, !measured);
    });
  }
  template <class F>
  void ForEachCell(F&& f) {
    for (int row = 0; row < m_grid->rows_count(); ++row)
      for (int col = 0; col < m_grid->cols_count(); ++col) {
        lh::table_cell* cell = m_grid->cell(col, row);
        auto* box = cell && cell->el ? dynamic_cast<KeptLayout*>(cell->el.get()) : nullptr;
        if (box) f(*box, *cell->el, col);
      }
  }
  // The table reports the sum of its columns' widest measures (its captions are laid out
  // at the width that makes): over the widths its cells' measures hold over, with a width
  // of its own that is none, all or a length of what it is offered.
  std::optional<ReportSpan> SpanOfLayout(int offered) override {
    if (!m_grid || m_display != lh::display_table || !WidthAlikeOverOffers()) return std::nullopt;
    ReportSpan span{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    bool known = true;
    ForEachCell([&](KeptLayout& box, lh::element&, int col) {
      const CellMeasure measure = MeasureOf(col);
      if (measure == CellMeasure::ColumnWidth) return;
      const lh::css_length& width = m_grid->column(col).css_width;
      int at = 0;
      const std::optional<ReportSpan> cell = box.MeasuredSpan(at);
      if (!cell || (measure == CellMeasure::LeastAndMost && !width.is_predefined())) {
        known = false;
        return;
      }
      span.Meet(cell->Shifted((long long)offered - at));
    });
    if (!known || !span.Holds(offered)) return std::nullopt;
    return span;
  }
  bool WidthAlikeOverOffers() const {
    const auto percent = [](const lh::css_length& l) { return l.units() == lh::css_units_percentage; };
    if (percent(m_css_margins.left) || percent(m_css_margins.right) || percent(m_css_padding.left) ||
        percent(m_css_padding.right) || percent(m_css_min_width) || percent(m_css_max_width))
      return false;
    return m_css_width.is_predefined() || !percent(m_css_width) || m_css_width.val() == 100;
  }

  std::vector<Band> bands_;
  int bandsLayout_ = -1;
  layout::TableSizing sizing_;
};

std::shared_ptr<lh::element> Container::create_element(const lh::tchar_t* tag, const lh::string_map& attributes,
                                                       const std::shared_ptr<lh::document>& doc) {
  std::string_view name = tag ? tag : "";
  if (name == "img") return std::make_shared<ImageBox>(doc);
  if (name == "td" || name == "th") return std::make_shared<CellBox>(doc);
  if (name == "table") return std::make_shared<TableBox>(doc);
  if (creating && layout::IsVmlElement(*creating)) return std::make_shared<VmlBox>(doc, creating);
  auto attr = [&](const char* n) {
    auto it = attributes.find(n);
    return it == attributes.end() ? std::string() : platform::AsciiLower(it->second);
  };
  ControlKind kind;
  if (name == "input") {
    std::string type = attr("type");
    if (type == "hidden" || type == "image") return nullptr;
    kind = type == "checkbox" || type == "radio"                     ? ControlKind::Check
           : type == "button" || type == "submit" || type == "reset" ? ControlKind::PushButton
           : type == "file"                                          ? ControlKind::File
                                                                     : ControlKind::TextField;
  } else if (name == "select") {
    kind = attributes.count("multiple") || CountOf(attr("size"), 1, 4096) > 1 ? ControlKind::ListBox
                                                                              : ControlKind::DropDown;
  } else if (name == "textarea") {
    kind = ControlKind::TextArea;
  } else if (name == "button") {
    kind = ControlKind::PushButton;
  } else {
    // The elements of a long table and of its cells, as litehtml makes them; the others
    // are litehtml's own.
    if (name == "tr") return std::make_shared<RulesParsedOnce<lh::el_tr>>(doc);
    if (name == "div") return std::make_shared<RulesParsedOnce<lh::el_div>>(doc);
    if (name == "p") return std::make_shared<RulesParsedOnce<lh::el_para>>(doc);
    if (name == "a") return std::make_shared<RulesParsedOnce<lh::el_anchor>>(doc);
    if (name == "font") return std::make_shared<RulesParsedOnce<lh::el_font>>(doc);
    static constexpr std::string_view kLitehtmlOwn[] = {"br",   "link",   "title", "style", "base",
                                                        "body", "script", "li",    "ol",    "ul"};
    if (std::find(std::begin(kLitehtmlOwn), std::end(kLitehtmlOwn), name) != std::end(kLitehtmlOwn)) return nullptr;
    return std::make_shared<RulesParsedOnce<lh::html_tag>>(doc);
  }
  return std::make_shared<ControlBox>(doc, kind, attributes, creating);
}

// Attributes whose values litehtml reads as lengths: their numbers are clamped.
bool IsLengthAttribute(std::u16string_view name) {
  static constexpr std::u16string_view kNames[] = {u"width",  u"height", u"cellspacing", u"cellpadding",
                                                   u"border", u"size",   u"cols",        u"rows",
                                                   u"hspace", u"vspace", u"span"};
  for (auto n : kNames)
    if (n == name) return true;
  return false;
}

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// A cell's "colspan" or "rowspan" as litehtml is to read it: as browsers read them, a column
// span of 1 to 1000 and a row span of 0 to 65534, 1 for a value that is no number, so that
// no page makes a grid of millions of columns. Litehtml spans a cell over the rows there are
// but takes a row span of 0 (to the table's last row) for a negative one: that is given as
// the most rows.
std::u16string CellSpan(std::u16string_view name, std::u16string_view value) {
  size_t i = 0;
  while (i < value.size() && IsWhite(value[i])) ++i;
  const bool negative = i < value.size() && value[i] == u'-';
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) ++i;
  const bool rows = name == u"rowspan";
  const long most = rows ? 65534 : 1000;
  long n = -1;
  for (; i < value.size() && IsDigit(value[i]); ++i) n = std::min(std::max(n, 0L) * 10 + (value[i] - u'0'), most);
  if (n < 0 || (negative && n > 0)) n = 1;
  if (n == 0) n = rows ? most : 1;
  return platform::FromUtf8(std::to_string(n));
}

// True when nothing shows on the line before the line break `br`: it stands at the start
// of its block, right after another break or a block, with only white space and empty
// inline elements between. Such a break ends an empty line, which keeps a line's height.
bool EndsEmptyLine(Element& br) {
  Node* n = &br;
  for (;;) {
    if (Node* before = n->PreviousSibling()) {
      n = before;
      // The last thing the node shows, from its end inwards.
      while (Element* e = As<Element>(n)) {
        if (e->Is(Tag::Br) || IsBlockElement(*e)) return true;
        if (IsReplacedElement(*e)) return false;
        if (!e->LastChild()) break;
        n = e->LastChild();
      }
      if (Text* t = As<Text>(n); t && !IsCollapsibleWhite(t->Data())) return false;
      continue;
    }
    Element* parent = n->ParentElement();
    if (!parent || IsBlockElement(*parent)) return true;
    n = parent;
  }
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty = true;
  void Add(int ax, int ay, int aw, int ah) {
    if (empty) {
      *this = Rect{ax, ay, aw, ah, false};
      return;
    }
    int r = std::max(x + w, ax + aw), b = std::max(y + h, ay + ah);
    x = std::min(x, ax);
    y = std::min(y, ay);
    w = r - x;
    h = b - y;
  }
};

}  // namespace

std::u16string ClampLengths(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    bool startsNumber = IsDigit(text[i]) || (text[i] == u'.' && i + 1 < text.size() && IsDigit(text[i + 1]));
    if (!startsNumber) {
      out += text[i++];
      continue;
    }
    // Digits that continue a name or a colour ("h1", "x99", "#123456") are left alone. The
    // unit that starts the run is copied first, so a point after a unit ("1px.5px") moves on.
    if (i > 0 && (IsNameUnit(text[i - 1]) || text[i - 1] == u'#')) {
      do out += text[i++];
      while (i < text.size() && (IsNameUnit(text[i]) || IsDigit(text[i])));
      continue;
    }
    size_t start = i;
    double value = 0;
    int fraction = 0;
    bool point = false;
    while (i < text.size() && (IsDigit(text[i]) || (text[i] == u'.' && !point))) {
      if (text[i] == u'.') {
        point = true;
      } else if (value < 1e300) {
        value = value * 10 + (text[i] - u'0');
        if (point) ++fraction;
      }
      ++i;
    }
    int exponent = 0;
    size_t e = i;
    if (e < text.size() && (text[e] == u'e' || text[e] == u'E')) {
      size_t d = e + 1;
      bool negative = false;
      if (d < text.size() && (text[d] == u'+' || text[d] == u'-')) negative = text[d++] == u'-';
      if (d < text.size() && IsDigit(text[d])) {
        while (d < text.size() && IsDigit(text[d])) {
          if (exponent < 10000) exponent = exponent * 10 + (text[d] - u'0');
          ++d;
        }
        if (negative) exponent = -exponent;
        i = d;
      }
    }
    double magnitude = value * std::pow(10.0, double(exponent - fraction));
    if (magnitude > kMaxLayoutLength)
      out += u"16777216";
    else
      out.append(text.substr(start, i - start));
  }
  return out;
}

namespace {

// The page's style text as litehtml reads it: without comments, or nothing when the
// pre-scan refuses it (the page then lays out with the master stylesheet alone).
std::string PageStyle(const std::u16string& cssText) {
  layout::CStyleScan scan = layout::ScanStyle(platform::ToUtf8(ClampLengths(cssText)));
  if (!scan.WithinLimits())
    platform::OutputDebugText(platform::FromUtf8(layout::StyleScanMessage(scan) + " The page lays out without it.\n"));
  return std::move(scan.text);
}

}  // namespace

// ---- The mirror ----

struct LitehtmlLayout::Impl final : public MutationObserver {
  // A word, a white-space unit or a run of white space that collapses, of a text node, as
  // litehtml lays it out.
  struct Piece {
    Text* text;
    int offset;
    int length;
    lh::element* el;
  };

  Impl(Document& d, const gfx::Surface& measure) : doc(&d), container(measure) {
    context.load_master_stylesheet(layout::DefaultStyleSheet());
    doc->AddObserver(this);
  }
  ~Impl() { doc->RemoveObserver(this); }

  // A change of a text's data is applied to its own pieces alone; every other change
  // mirrors the page again.
  // A change inside a box that keeps its size whatever it holds marks that box alone: its
  // content is mirrored and laid out again by itself (RelayHolds). An attribute no box reads
  // (a page's own data, "clv:graph-hash"; a tab index) changes no box.
  void OnMutation(const Mutation& m) override {
    TakeInDrawingChange(m);
    if (dirty) return;
    if ((m.kind == Mutation::Attribute && IsInertAttribute(m)) || InsideVml(m)) return;
    Text* t = m.kind == Mutation::CharacterData ? As<Text>(m.target) : nullptr;
    auto it = t ? piecesOfText.find(t) : piecesOfText.end();
    if (it != piecesOfText.end() && !it->second.empty() && ShowsText(it->second) == !IsCollapsibleWhite(t->Data())) {
      if (std::find(changedTexts.begin(), changedTexts.end(), t) == changedTexts.end()) changedTexts.push_back(t);
      return;
    }
    // An element's own attributes and style may change its box: the hold lies around it.
    const bool own = m.kind == Mutation::Attribute || m.kind == Mutation::RuntimeStyle;
    if (Element* hold = HoldAround(own ? m.target->Parent() : m.target)) {
      if (changedHoldSet.insert(hold).second) changedHolds.emplace_back(hold);
      // Kept until the hold is mirrored again: no node made meanwhile takes its address.
      if (m.kind == Mutation::Removed && m.child) keptRemoved.emplace_back(m.child);
      return;
    }
    dirty = true;
    changedTexts.clear();
    changedHolds.clear();
    changedHoldSet.clear();
    keptRemoved.clear();
  }

  // The drawings follow every change: a change below one is taken in by it (the items it
  // reaches recorded again), a drawing whose element went, or that cannot take the change
  // in, is let go (made again at its next paint), and a change that reaches a shape type
  // lets them all go. Taken in once, whichever of the page's observers asks first.
  void TakeInDrawingChange(const Mutation& m) {
    const uint64_t report = ToldMutation();
    if (report != 0 && report == drawingReport) return;
    drawingReport = report;
    drawingChange = DrawingChange{};
    auto& drawings = container.drawings;
    if (drawings.empty()) return;
    if (m.kind == Mutation::Removed && m.child)
      std::erase_if(drawings, [&](const auto& d) {
        for (const Node* n = d.first; n; n = n->Parent())
          if (n == m.child) return true;
        return false;
      });
    // Shapes of every drawing may name the type, by its id.
    if (layout::TouchesShapeTypes(m)) {
      drawings.clear();
      return;
    }
    const Element* vml = nullptr;
    for (Node* n = m.target; n; n = n->Parent())
      if (const Element* e = As<Element>(n); e && layout::IsVmlElement(*e)) vml = e;
    auto it = vml ? drawings.find(vml) : drawings.end();
    if (it == drawings.end()) return;
    gfx::RectD area;
    if (!it->second->Change(m, area)) {
      drawings.erase(it);
      return;
    }
    drawingChange = DrawingChange{vml, area, report};
  }

  // Where the change last taken in shows in its drawing (the drawing's coordinates).
  struct DrawingChange {
    const Element* group = nullptr;
    gfx::RectD area;
    uint64_t report = 0;
  };
  DrawingChange drawingChange;
  uint64_t drawingReport = 0;

  // Whether the pieces show more than white space.
  bool ShowsText(const PieceList& list) const {
    return std::any_of(list.begin(), list.end(),
                       [&](size_t i) { return pieces[i].el && !pieces[i].el->is_white_space(); });
  }

  Ref<Document> doc;
  Container container;
  lh::context context;
  lh::document::ptr page;
  lh::size extent;  // the page's content with the body's margins (ExtentWidth)
  bool dirty = true;
  bool resized = false;  // the view's size changed since the last layout, the page did not
  int layouts = 0;
  int viewWidth = 0, viewHeight = 0;  // device pixels
  double zoom = 1;
  int scrollLeft = 0, scrollTop = 0;
  // The scroll positions of elements that clip their content (overflow other than
  // visible): their content is laid out as usual, then moved by these.
  std::unordered_map<const Element*, POINT> scrolled;
  layout::AddressMap<const Node*, lh::element*> boxOf;
  layout::AddressMap<const lh::element*, Element*> elementOf;
  std::vector<Piece> pieces;
  // The pieces of each text, in their order.
  layout::AddressMap<const Text*, PieceList> piecesOfText;
  size_t deadPieces = 0;  // entries of `pieces` left empty by a changed text, until compacted
  bool styled = false;    // litehtml's elements have read their styles
  layout::PresentationMap presentation;
  std::vector<Text*> changedTexts;  // texts whose data changed since the last layout
  // The line struts before the breaks that end empty lines, by their break.
  std::unordered_map<Element*, lh::element*> strutOf;
  // The boxes whose content changed since the last layout, each keeping its size (HoldAround),
  // and the nodes taken out of them meanwhile.
  std::vector<Ref<Element>> changedHolds;
  std::unordered_set<const Element*> changedHoldSet;
  std::vector<Ref<Node>> keptRemoved;
  // The page's style sheet as last applied, whether a box's content may be styled alone by
  // it, and the attribute names its selectors and the master's name (lower case).
  std::unique_ptr<lh::css> pageCss;
  bool holdsStyleAlone = false;
  std::vector<std::string> selectorAttributes;
  int boxLayouts = 0;                           // fields and held boxes laid out alone
  int boxMoves = 0;                             // rows moved below a cell laid out alone
  size_t contentScrolls = 0;                    // elements' contents scrolled (boxes moved without a layout)
  bool mirrorsUnread = false;                   // the boxes hold the attributes no box reads (AttributesOf)
  size_t boxAttributes = 0;                     // the attributes the boxes were made with
  std::vector<Text*>* mirroredTexts = nullptr;  // while a hold is mirrored: the texts it holds
  // The custom properties of the page's style as last mirrored, and the boxes whose style
  // attribute declares one (while the page is mirrored).
  layout::CustomPropertyCheck customProperties;
  std::vector<lh::element*> customStyled;

  double ReadZoom() const {
    Element* body = doc->Body();
    if (!body) return 1;
    for (const auto& [name, value] : body->RuntimeStyle()) {
      if (name != u"zoom" || value.empty()) continue;
      std::string v = platform::ToUtf8(value);
      bool percent = v.back() == '%';
      if (percent) v.pop_back();
      double n = 0, scale = 1;
      bool point = false, any = false;
      for (char c : v) {
        if (c == '.' && !point) {
          point = true;
        } else if (platform::IsAsciiDigit(c)) {
          any = true;
          if (point) scale /= 10;
          n = point ? n + (c - '0') * scale : n * 10 + (c - '0');
        } else {
          return 1;
        }
      }
      if (!any) return 1;
      double z = percent ? n / 100 : n;
      return z > 0 ? std::clamp(z, 0.01, 100.0) : 1;
    }
    return 1;
  }

  // The attributes of `e` its box is made with: those no box reads (IsUnreadName) only
  // when a selector of the page names one of them.
  lh::string_map AttributesOf(const Element& e) {
    lh::string_map attrs;
    for (const auto& a : e.Attributes()) {
      if (a->Name() == u"style" || (!mirrorsUnread && IsUnreadName(a->Name()))) continue;
      std::u16string value = IsLengthAttribute(a->Name()) ? ClampLengths(a->Value()) : a->Value();
      if (a->Name() == u"colspan" || a->Name() == u"rowspan") value = CellSpan(a->Name(), a->Value());
      attrs[platform::ToUtf8(a->Name())] = platform::ToUtf8(value);
      ++boxAttributes;
    }
    // The presentational attributes, the inline style over them, the runtime style over
    // both.
    std::u16string style;
    if (auto it = presentation.find(&e); it != presentation.end()) style = it->second;
    if (const std::u16string* inline_ = e.GetAttribute(u"style")) style += *inline_ + u";";
    for (const auto& [name, value] : e.RuntimeStyle())
      if (name != u"zoom") style += name + u":" + value + u";";
    if (!style.empty()) attrs["style"] = platform::ToUtf8(ClampLengths(style));
    return attrs;
  }

  // True when no line can break inside the text of `parent`: its white space is "nowrap",
  // and the block it flows in, whose white space litehtml breaks lines by, keeps them too
  // ("nowrap" or "pre") and is not justified (justification spreads a line by its pieces).
  // Known only once the styles are read.
  bool KeepsWordsTogether(const lh::element* parent) const {
    if (!styled || !parent || parent->get_white_space() != lh::white_space_nowrap) return false;
    const lh::element* block = parent;
    while (block && block->get_display() == lh::display_inline) block = block->parent().get();
    if (!block) return false;
    const lh::white_space ws = block->get_white_space();
    if (ws != lh::white_space_nowrap && ws != lh::white_space_pre) return false;
    const char* align = block->get_style_property("text-align", true, "left");
    return !align || std::string_view(align) != "justify";
  }

  // True when the white space of the text in `parent` collapses ("normal" or "nowrap"):
  // a run of it shows as one space at most, as litehtml lays out a run of white-space units
  // (it drops every unit after a space, and those at a line's start). Taken as true until
  // the styles are read; a text mirrored so is split again once they are (RewordStyled).
  bool CollapsesWhiteSpace(const lh::element* parent) const {
    if (!styled || !parent) return true;
    const lh::white_space ws = parent->get_white_space();
    return ws == lh::white_space_normal || ws == lh::white_space_nowrap;
  }

  // True when the spaces of the text in `parent` are kept ("pre" or "pre-wrap") and a run of
  // them never ends a line: litehtml keeps such a space on its line whatever its width, so a
  // run of them lays out as one piece exactly as it would space by space.
  bool JoinsKeptSpaces(const lh::element* parent) const {
    if (!styled || !parent) return false;
    const lh::white_space ws = parent->get_white_space();
    return ws == lh::white_space_pre || ws == lh::white_space_pre_wrap;
  }
  // Whether a piece is a run of kept spaces (JoinsKeptSpaces), U+0020 alone.
  static bool IsRunOfSpaces(const Piece& p) {
    if (p.length <= 1 || !p.el || !p.el->is_space()) return false;
    const std::u16string_view units = std::u16string_view(p.text->Data()).substr(size_t(p.offset), size_t(p.length));
    return units.find_first_not_of(u' ') == std::u16string_view::npos;
  }

  // A run of white space mirrored as one piece (CollapsesWhiteSpace): it shows as its first
  // unit, the others collapsed away. A run of kept spaces shows every one.
  static bool IsJoinedWhiteSpace(const Piece& p) {
    return p.length > 1 && p.el && p.el->is_space() && p.el->is_white_space();
  }
  // The units of a piece that show: those of a word, the first of a run of white space.
  static int ShownLength(const Piece& p) { return IsJoinedWhiteSpace(p) ? 1 : p.length; }

  // Splits a text into the pieces litehtml lays out: its words, and its white space, as
  // litehtml's own parser splits it, except that a run of white space that collapses is one
  // piece: the indentation between a page's tags is then one element, not one for each of its
  // characters. Where no line can break (a one-line field), words with the single spaces
  // between them are one piece: such a field's text is then one element, not one for each
  // word and space typed. Runs of more white space, and the white space at either end, stay
  // pieces of their own, which litehtml collapses and drops at line ends. Where spaces are
  // kept (JoinsKeptSpaces), a run of them is one piece: a page of a million kept spaces is
  // then a few elements, not a million; tabs and line ends stay pieces of their own.
  void AddText(Text& text, const lh::element::ptr& parent) {
    if (mirroredTexts) mirroredTexts->push_back(&text);
    const std::u16string& data = text.Data();
    auto& list = piecesOfText[&text];
    list.clear();
    const bool together = KeepsWordsTogether(parent.get());
    const bool collapse = CollapsesWhiteSpace(parent.get());
    const bool joinSpaces = !collapse && JoinsKeptSpaces(parent.get());
    size_t i = 0;
    while (i < data.size()) {
      size_t j = i + 1;
      lh::element::ptr el;
      PieceEntry* entry = nullptr;
      if (IsWhite(data[i])) {
        while (collapse && j < data.size() && IsWhite(data[j])) ++j;
        while (joinSpaces && data[i] == u' ' && j < data.size() && data[j] == u' ') ++j;
        auto space =
            std::make_shared<PieceElement<lh::el_space>>(platform::ToUtf8(data.substr(i, j - i)).c_str(), page);
        entry = space.get();
        el = std::move(space);
      } else {
        for (;;) {
          while (j < data.size() && !IsWhite(data[j])) ++j;
          if (!together || j + 1 >= data.size() || data[j] != u' ' || IsWhite(data[j + 1])) break;
          j += 2;
        }
        const std::u16string_view piece = std::u16string_view(data).substr(i, j - i);
        const std::string utf8 = container.Utf8(piece);
        container.KeepLongText(utf8, piece);
        auto word = std::make_shared<PieceElement<lh::el_text>>(utf8.c_str(), page);
        entry = word.get();
        el = std::move(word);
      }
      // Tables and rows refuse text between their parts.
      if (!parent->appendChild(el)) {
        i = j;
        continue;
      }
      entry->piece = pieces.size();
      list.push_back(pieces.size());
      pieces.push_back(Piece{&text, int(i), int(j - i), el.get()});
      i = j;
    }
  }

  // Builds litehtml's tree from ours, without recursion: each element through the
  // document's create_element (so the container's hook sees it), each text split into
  // words and spaces as litehtml's own parser splits it.
  void Mirror(lh::css& pageCss) {
    boxOf.clear();
    elementOf.clear();
    pieces.clear();
    piecesOfText.clear();
    strutOf.clear();
    deadPieces = 0;
    styled = false;
    page = lh::document::createFromUTF8("", &container, &context);
    lh::element::ptr root = page ? page->root() : nullptr;
    Element* html = doc->DocumentElement();
    if (!root || !html) return;
    root->clearRecursive();
    presentation.clear();
    layout::AddPresentationalStyles(*html, presentation);
    for (const auto& [name, value] : AttributesOf(*html)) root->set_attr(name.c_str(), value.c_str());
    // The maps of boxes are made at the page's size at once, not grown by rehashing them
    // again and again over thousands of elements.
    const size_t elements = doc->AllElements().size();
    boxOf.reserve(elements);
    elementOf.reserve(elements);
    piecesOfText.reserve(elements);
    boxOf[html] = root.get();
    elementOf[root.get()] = html;

    customProperties = {};
    customStyled.clear();
    NoteCustomProperties(root);
    std::u16string cssText;
    MirrorChildren(*html, root, 1, cssText);
    std::string sheet = PageStyle(cssText);
    customProperties.Note(sheet);
    if (customProperties.AnyInvalid()) {
      platform::OutputDebugText(
          u"Some custom properties of the page's style would grow too long: they are left out.\n");
      sheet = customProperties.Clean(sheet);
      for (lh::element* el : customStyled)
        el->set_attr("style", customProperties.Clean(el->get_attr("style", "")).c_str());
    }
    customStyled.clear();
    pageCss.parse_stylesheet(sheet.c_str(), nullptr, page, nullptr);
    pageCss.sort_selectors();
  }

  // Notes the custom properties an element's style attribute declares, if any.
  void NoteCustomProperties(const lh::element::ptr& el) {
    const char* style = el->get_attr("style", nullptr);
    if (!style || !std::strstr(style, "--")) return;
    customProperties.Note(style);
    customStyled.push_back(el.get());
  }

  // Mirrors the children of `node` (at `depth` below the root) into `parent`; the text of
  // STYLE elements met goes to `cssText`.
  void MirrorChildren(const Node& from, const lh::element::ptr& parent, int depth, std::u16string& cssText) {
    struct Item {
      const Node* node;
      lh::element::ptr parent;
      int depth;
    };
    std::vector<Item> stack;
    auto pushChildren = [&](const Node& n, const lh::element::ptr& parent, int depth) {
      for (auto it = n.Children().rbegin(); it != n.Children().rend(); ++it)
        stack.push_back({it->get(), parent, depth});
    };
    pushChildren(from, parent, depth);
    while (!stack.empty()) {
      Item item = stack.back();
      stack.pop_back();
      Node* node = const_cast<Node*>(item.node);
      if (Text* t = As<Text>(node)) {
        AddText(*t, item.parent);
        continue;
      }
      Element* e = As<Element>(node);
      if (!e) continue;
      if (e->Is(Tag::Style)) {
        cssText += e->TextContent() + u"\n";
        continue;
      }
      // What a VML element holds is drawn by it from the document (its nested shapes are
      // placed in its own coordinates, never by the page's flow): none of it is mirrored.
      const bool vml = layout::IsVmlElement(*e);
      if (item.depth > kMaxLayoutDepth) {
        // Too deep: the content goes flat into the last mirrored ancestor.
        if (!vml) pushChildren(*e, item.parent, item.depth);
        continue;
      }
      if (e->Is(Tag::Br) && EndsEmptyLine(*e)) {
        auto strut = std::make_shared<lh::el_text>(kStrut, page);
        if (item.parent->appendChild(strut)) strutOf[e] = strut.get();
      }
      std::u16string tag = AsciiLower(e->TagName());
      layout::AddPresentationalStyles(*e, presentation);
      lh::string_map attributes = AttributesOf(*e);
      container.creating = e;
      lh::element::ptr el = page->create_element(platform::ToUtf8(tag).c_str(), attributes);
      container.creating = nullptr;
      // A table takes only its sections and caption; what it refuses has no box.
      if (!el || !item.parent->appendChild(el)) continue;
      boxOf[e] = el.get();
      elementOf[el.get()] = e;
      if (auto* kept = dynamic_cast<KeptLayout*>(el.get())) kept->typedInto = IsTypedInto(*e);
      NoteCustomProperties(el);
      if (vml || e->Is(Tag::Script) || e->Is(Tag::Title) || e->Is(Tag::TextArea)) continue;
      pushChildren(*e, el, item.depth + 1);
    }
  }

  void Layout() {
    zoom = ReadZoom();
    SetContainerSize();
    pageCss = std::make_unique<lh::css>();
    // The boxes are made without the attributes no box reads, and made again with them
    // where the page's style names one.
    mirrorsUnread = false;
    Mirror(*pageCss);
    NoteSelectors();
    if (SelectorsNameUnread()) {
      mirrorsUnread = true;
      pageCss = std::make_unique<lh::css>();
      Mirror(*pageCss);
      NoteSelectors();
    }
    presentation.clear();
    if (page && page->root()) {
      lh::element::ptr root = page->root();
      root->apply_stylesheet(context.master_css());
      root->parse_attributes();
      // After the master stylesheet: links know their ":link" then.
      if (!layout::PrematchSelectors(*pageCss, *root, elementOf.size()))
        platform::OutputDebugText(
            u"Some selectors of the page's style would take too long to match: they are not applied.\n");
      root->apply_stylesheet(*pageCss);
      root->parse_styles();
      styled = true;
      RewordStyled();
      root->init();
      container.layoutsKeptAhead = std::none_of(elementOf.begin(), elementOf.end(), [](const auto& box) {
        const lh::element_position at = box.first->get_element_position();
        return at == lh::element_position_absolute || at == lh::element_position_fixed;
      });
      ++container.renderEpoch;
      container.viewSizeRead = false;
      page->render(container.viewWidth);
      container.Settle();
      ReckonExtent();
    }
    ++layouts;
    ++container.layoutSerial;
    dirty = false;
    resized = false;
    changedTexts.clear();
    changedHolds.clear();
    changedHoldSet.clear();
    keptRemoved.clear();
    ClampScroll();
    ScrollElements();
  }

  void SetContainerSize() {
    container.viewWidth = std::max(0, int(viewWidth / zoom));
    container.viewHeight = std::max(0, int(viewHeight / zoom));
  }

  // The same page's boxes again, at the view's size: its elements and styles stay. When the
  // new size turns a media query on or off, the page is mirrored again instead (litehtml
  // would apply the style sheets anew without the presentational attributes).
  void Reflow() {
    SetContainerSize();
    if (page->media_changed()) {
      Layout();
      return;
    }
    RenderAgain();
  }

  // The view's new size. On a page with no box placed outside the flow whose last layout
  // never asked the view's rectangle, a new height leaves every box where it lies: the
  // root covers the new view and the scroll follows it (a view whose toolbars or scroll
  // bars come and go does not lay a long page out again); so does a greater width where
  // the page lies alike at it (Widen).
  void Resize() {
    const int width = container.viewWidth;
    SetContainerSize();
    if (page->media_changed()) {
      Layout();
      return;
    }
    if (container.viewSizeRead || !container.layoutsKeptAhead ||
        (container.viewWidth != width && !Widen(width, container.viewWidth))) {
      RenderAgain();
      return;
    }
    ReckonExtent();
    resized = false;
    ClampScroll();
    ScrollElements();
  }

  // A view made wider than the page's last layout: where that layout lies alike at the new
  // width (Container::StretchesAlike), the blocks that stretch to it are widened and every
  // other box stays (a view widened to a page wider than it, as for a long table, does
  // not lay the page out again).
  bool Widen(int from, int to) {
    lh::element::ptr root = page->root();
    if (to < from || !root || !container.rootLaidOut) return false;
    const lh::position covering = root->get_position();
    root->get_position() = *container.rootLaidOut;
    std::vector<lh::element*> stretched;
    const bool alike = container.StretchesAlike(*root, from, to - from, stretched);
    root->get_position() = covering;
    if (!alike) return false;
    for (lh::element* el : stretched) el->get_position().width += to - from;
    container.rootLaidOut->width += to - from;
    return true;
  }

  void RenderAgain() {
    ++container.renderEpoch;
    container.viewSizeRead = false;
    page->render(container.viewWidth);
    container.Settle();
    ReckonExtent();
    ++layouts;
    ++container.layoutSerial;
    resized = false;
    ClampScroll();
    ScrollElements();
  }

  // Whether a text's pieces, mirrored before the styles were read, lie otherwise than its
  // styles lay it out: words apart where no line can break, or white space joined where it
  // does not collapse.
  bool SplitOtherwiseThanStyled(const PieceList& list) const {
    if (list.empty()) return false;
    const lh::element* parent = pieces[list.front()].el->parent().get();
    if (list.size() > 1 && KeepsWordsTogether(parent)) return true;
    if (CollapsesWhiteSpace(parent)) return false;
    const bool joinSpaces = JoinsKeptSpaces(parent);
    return std::any_of(list.begin(), list.end(), [&](size_t i) {
      const Piece& p = pieces[i];
      return p.length > 1 && p.el && p.el->is_space() && !(joinSpaces && IsRunOfSpaces(p));
    });
  }

  // Once the styles are read: the texts mirrored otherwise than they lay out are split
  // again, as their styles ask.
  void RewordStyled() {
    std::vector<Text*> texts;
    for (const auto& [text, list] : piecesOfText)
      if (SplitOtherwiseThanStyled(list)) texts.push_back(const_cast<Text*>(text));
    for (Text* t : texts) Reword(*t);
  }

  // Replaces the pieces of a changed text in its litehtml parent, in their place.
  bool Reword(Text& text) {
    auto it = piecesOfText.find(&text);
    if (it == piecesOfText.end() || it->second.empty()) return false;
    const PieceList old = it->second;
    lh::element::ptr parent = pieces[old.front()].el->parent();
    if (!parent) return false;
    // Take off the children from the text's first piece on; those of other nodes go back
    // after the new pieces.
    std::vector<lh::element::ptr> tail = TakeChildrenFrom(*parent, pieces[old.front()].el);
    std::unordered_set<const lh::element*> gone;
    for (size_t i : old) {
      gone.insert(pieces[i].el);
      if (PieceEntry* entry = PieceOf(pieces[i].el)) entry->piece = PieceEntry::kNone;
      pieces[i] = Piece{nullptr, 0, 0, nullptr};
    }
    deadPieces += old.size();
    size_t first = pieces.size();
    AddText(text, parent);
    for (size_t i = first; i < pieces.size(); ++i) pieces[i].el->parse_styles();
    // The text's new pieces take its old entries back, in their order, and only those it
    // has more than before are added: typing into a field adds no entries at each key.
    PieceList& fresh = piecesOfText[&text];
    const size_t reused = std::min(fresh.size(), old.size());
    for (size_t k = 0; k < fresh.size(); ++k) {
      const size_t to = k < reused ? old[k] : first + (k - reused);
      if (to == fresh[k]) continue;
      pieces[to] = pieces[fresh[k]];
      PieceOf(pieces[to].el)->piece = to;
      fresh[k] = to;
    }
    pieces.resize(first + fresh.size() - reused);
    deadPieces -= reused;
    for (auto& c : tail)
      if (!gone.count(c.get())) parent->appendChild(c);
    CompactPieces();
    return true;
  }

  // Drops the empty entries once they are as many as the others, keeping the order of the
  // rest: typing into a field rewords its text with every key, and the entries left
  // behind would grow with the square of the keys, as would every walk over them.
  void CompactPieces() {
    constexpr size_t kFewDead = 64;
    if (deadPieces < kFewDead || deadPieces * 2 < pieces.size()) return;
    std::vector<size_t> moved(pieces.size(), 0);
    std::vector<Piece> kept;
    kept.reserve(pieces.size() - deadPieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (!pieces[i].el) continue;
      moved[i] = kept.size();
      kept.push_back(pieces[i]);
    }
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].el) PieceOf(pieces[i].el)->piece = moved[i];
    for (auto& [text, list] : piecesOfText)
      for (size_t& index : list) index = moved[index];
    pieces = std::move(kept);
    deadPieces = 0;
  }

  // The box a change of the text's data cannot reach out of: the nearest element around it
  // that clips its content and whose CSS fixes its width and height in lengths (a one-line
  // field of a form), or null.
  lh::element* FixedFieldOf(const Text& text) const {
    auto it = piecesOfText.find(&text);
    if (it == piecesOfText.end() || it->second.empty()) return nullptr;
    const Element* body = doc->Body();
    const lh::element* bodyBox = body ? BoxOf(*body) : nullptr;
    for (lh::element::ptr p = pieces[it->second.front()].el->parent(); p && p.get() != bodyBox; p = p->parent()) {
      if (p->get_display() == lh::display_inline) continue;
      if (!Clips(p.get())) return nullptr;
      auto fixed = [](const lh::css_length& l) { return !l.is_predefined() && l.units() != lh::css_units_percentage; };
      return fixed(p->get_css_width()) && fixed(p->get_css_height()) ? p.get() : nullptr;
    }
    return nullptr;
  }

  // ---- Table cells laid out alone ----

  // What a table cell's content asks of its table: the width it lays out in at the least and
  // at the most (for a cell whose CSS fixes its width, as the table asks it: that width, or
  // what its content needs at that width when more), and its height at its column's width.
  struct CellNeeds {
    int least = 0, most = 0, height = 0;
    bool operator==(const CellNeeds&) const = default;
  };
  struct LoneCell {
    lh::element* cell;
    lh::position placed;  // as the table placed it
    int column;           // the width of its column
    CellNeeds needs;      // before the change
  };

  CellNeeds MeasureCell(lh::element* cell, int column) {
    ++container.renderEpoch;
    container.cellAlone = true;
    CellNeeds n;
    const lh::css_length width = cell->get_css_width();
    if (!width.is_predefined() && width.units() != lh::css_units_percentage) {
      const int fixed = int(width.val());
      n.least = n.most = std::max(fixed, cell->render(0, 0, fixed));
    } else {
      n.least = cell->render(0, 0, 1);
      n.most = cell->render(0, 0, std::max(container.viewWidth, column));
    }
    cell->render(0, 0, column);
    container.Settle();
    container.cellAlone = false;
    n.height = cell->get_position().height;
    return n;
  }

  // A cell of one column and one row with nothing positioned in it: a change of its content
  // reaches its table only through what the cell asks of it.
  bool IsLoneCell(lh::element* el) const {
    if (!el || el->get_display() != lh::display_table_cell || AnyPositioned(el)) return false;
    auto it = elementOf.find(el);
    if (it == elementOf.end()) return false;
    for (const char16_t* span : {u"colspan", u"rowspan"})
      if (const std::u16string* v = it->second->GetAttribute(span); v && *v != u"1") return false;
    return true;
  }

  LoneCell MeasureLone(lh::element* cell) {
    const lh::position placed = cell->get_position();
    const int column = placed.width + cell->content_margins_left() + cell->content_margins_right();
    return LoneCell{cell, placed, column, TableOf(cell) ? CellNeeds{} : MeasureCell(cell, column)};
  }

  // The cell laid out at its column's width again and put where the table placed it, when it
  // asks of its table what it asked before; false when it does not.
  bool RelayCell(LoneCell& lone) {
    if (TableBox* table = TableOf(lone.cell)) return RelayInTable(*table, lone);
    if (!(MeasureCell(lone.cell, lone.column) == lone.needs)) return false;
    lone.cell->get_position() = lone.placed;
    lone.cell->apply_vertical_align();
    if (auto* box = dynamic_cast<CellBox*>(lone.cell)) box->ForgetContent();
    ++boxLayouts;
    return true;
  }

  // The table of ours a cell of ours lies in; null for none.
  static TableBox* TableOf(lh::element* cell) {
    if (!dynamic_cast<CellBox*>(cell)) return nullptr;
    for (lh::element::ptr p = cell->parent(); p; p = p->parent())
      if (p->get_display() == lh::display_table || p->get_display() == lh::display_inline_table)
        return dynamic_cast<TableBox*>(p.get());
    return nullptr;
  }

  // A cell of one of our tables laid out by itself: measured as its table measured it at
  // its last layout, and placed again where its column keeps its least and greatest widths.
  // A change of its height grows its row, moves the rows below and grows the table and the
  // boxes around it. False when the table must be laid out again.
  bool RelayInTable(TableBox& table, LoneCell& lone) {
    lh::table_grid* grid = table.Grid();
    auto* box = static_cast<CellBox*>(lone.cell);
    const int row = box->sizing.Row(), col = box->sizing.Col();
    if (!grid || box->sizing.Height() < 0 || row < 0 || row >= grid->rows_count() || col < 0 ||
        col >= grid->cols_count() || grid->cell(col, row)->el.get() != lone.cell)
      return false;
    int least = 0, most = 0;
    if (!MeasureAsItsTable(table, *box, col, lone.column, least, most)) return false;
    if (!table.Sizing().KeepColumn(*grid, row, col, least, most)) return false;
    const int was = box->sizing.Height(), now = lone.cell->height();
    box->sizing.SetHeight(now);
    const std::optional<int> dy = layout::RowGrowth(*grid, row, col, was, now, [](lh::element* el) {
      auto* cell = dynamic_cast<CellBox*>(el);
      return cell ? cell->sizing.Height() : -1;
    });
    if (!dy || (*dy != 0 && (!table.HeightOfItsRows() || table.Sizing().RowSpans() || !container.layoutsKeptAhead)))
      return false;
    lone.cell->get_position() = lone.placed;
    box->ForgetContent();
    ++boxLayouts;
    if (*dy == 0) {
      lone.cell->apply_vertical_align();
      return true;
    }
    layout::GrowRow(*grid, row, *dy);
    table.get_position().height += *dy;
    table.ForgetBands();
    ++boxMoves;
    if (!layout::GrowAround(table, *dy, *page)) return false;
    extent.width = page->width();
    extent.height = page->height();
    ClampScroll();
    return true;
  }

  // The cell's least and greatest widths measured as its table measures them, and the cell
  // then laid out at its column's width `column`.
  bool MeasureAsItsTable(TableBox& table, CellBox& cell, int col, int column, int& least, int& most) {
    const std::optional<int> first = cell.sizing.Width(0), second = cell.sizing.Width(1);
    if (!first) return false;
    ++container.renderEpoch;
    container.cellAlone = true;
    bool measured = true;
    switch (table.MeasureOf(col)) {
      case TableBox::CellMeasure::OneWidth: least = most = cell.render(0, 0, *first); break;
      case TableBox::CellMeasure::ColumnWidth: least = most = std::max(*first, cell.render(0, 0, *first)); break;
      case TableBox::CellMeasure::LeastAndMost:
        measured = *first == 1 && second;
        if (!measured) break;
        least = cell.render(0, 0, 1);
        most = cell.render(0, 0, *second);
        break;
    }
    cell.render(0, 0, column);
    container.Settle();
    container.cellAlone = false;
    return measured;
  }

  // The lone table cell a text is laid out in, as last laid out; null for none.
  lh::element* CellOfText(const Text& text) const {
    auto it = piecesOfText.find(&text);
    if (it == piecesOfText.end() || it->second.empty()) return nullptr;
    for (lh::element::ptr p = pieces[it->second.front()].el->parent(); p; p = p->parent())
      if (p->get_display() == lh::display_table_cell) return IsLoneCell(p.get()) ? p.get() : nullptr;
    return nullptr;
  }

  // Lays out again the fields whose texts alone changed, each in its own box, where that
  // gives what a layout of the page would: the field keeps its size and the baseline its
  // line is placed by, so nothing around it moves. False when one does not, and the page
  // is then laid out again.
  // Texts in no such field that lie in a table cell lay out that cell alone where it asks of
  // its table what it asked before (`cells`, measured before the change).
  bool ReflowFields(const std::vector<Text*>& texts, std::vector<LoneCell>& cells) {
    for (Text* t : texts) {
      lh::element* field = FixedFieldOf(*t);
      if (!field) continue;
      if (!RenderAlone(field)) return false;
      if (auto it = elementOf.find(field); it != elementOf.end()) Rescroll(it->second);
    }
    for (LoneCell& cell : cells)
      if (!RelayCell(cell)) return false;
    return true;
  }

  // ---- Boxes whose content is laid out alone ----

  // Notes what of the page's style a box's content can be styled by alone: not a selector
  // with a descendant or general-sibling combinator, which the prematch rewrites for the
  // whole tree at once. And the attribute names any selector reads.
  void NoteSelectors() {
    selectorAttributes.clear();
    holdsStyleAlone = true;
    auto note = [&](const lh::css& sheet, bool page) {
      for (const lh::css_selector::ptr& sel : sheet.selectors())
        for (const lh::css_selector* at = sel.get(); at; at = at->m_left.get()) {
          for (const lh::css_attribute_selector& attr : at->m_right.m_attrs)
            selectorAttributes.push_back(AsciiLower(attr.attribute));
          if (page && at->m_left &&
              (at->m_combinator == lh::combinator_descendant || at->m_combinator == lh::combinator_general_sibling))
            holdsStyleAlone = false;
        }
    };
    note(context.master_css(), false);
    if (pageCss) note(*pageCss, true);
  }

  // A change below a VML element, or of its children, leaves every box as it is: the
  // element draws what it holds from the document.
  static bool InsideVml(const Mutation& m) {
    const bool own = m.kind == Mutation::Attribute || m.kind == Mutation::RuntimeStyle;
    for (Node* n = own ? m.target->Parent() : m.target; n; n = n->Parent())
      if (const Element* e = As<Element>(n); e && layout::IsVmlElement(*e)) return true;
    return false;
  }

  // An attribute a box never reads: a prefixed one (a page's own data, "data-" or
  // namespaced), one for assistive technologies ("aria-", a role), or one of the attributes
  // of focus and hints.
  static bool IsUnreadName(std::u16string_view name) {
    static constexpr std::u16string_view kUnread[] = {u"tabindex", u"title", u"accesskey", u"role"};
    auto startsWith = [&](std::u16string_view prefix) {
      return name.size() >= prefix.size() && platform::EqualsNoCaseAscii(name.substr(0, prefix.size()), prefix);
    };
    return name.find(u':') != std::u16string_view::npos || startsWith(u"data-") || startsWith(u"aria-") ||
           std::any_of(std::begin(kUnread), std::end(kUnread),
                       [&](std::u16string_view n) { return platform::EqualsNoCaseAscii(name, n); });
  }
  // Whether a selector of the page's style names an attribute no box reads otherwise.
  bool SelectorsNameUnread() const {
    return std::any_of(selectorAttributes.begin(), selectorAttributes.end(),
                       [](const std::string& name) { return IsUnreadName(platform::FromUtf8(name)); });
  }

  // An attribute no selector names that a box never reads (IsUnreadName).
  bool IsInertAttribute(const Mutation& m) const {
    if (!IsUnreadName(m.name)) return false;
    const std::string name = platform::ToUtf8(AsciiLower(std::u16string(m.name)));
    return std::find(selectorAttributes.begin(), selectorAttributes.end(), name) == selectorAttributes.end();
  }

  // A box no change of its content can resize: not inline, not positioned or floating, its
  // CSS fixing its width and height in lengths, clipping what it holds (a chart's frame, a
  // one-line field).
  static bool HoldsItsSize(lh::element* el) {
    if (!el || el->get_display() == lh::display_inline || !Clips(el) || el->is_positioned() ||
        el->get_float() != lh::float_none)
      return false;
    auto fixed = [](const lh::css_length& l) { return !l.is_predefined() && l.units() != lh::css_units_percentage; };
    return fixed(el->get_css_width()) && fixed(el->get_css_height());
  }

  // The nearest element from `node` up whose box holds its size, or a lone table cell, as
  // last laid out; null when there is none below the body or a box's content cannot be
  // styled alone.
  Element* HoldAround(Node* node) const {
    if (!page || resized || !holdsStyleAlone) return nullptr;
    const Element* body = doc->Body();
    const Element* html = doc->DocumentElement();
    for (Node* n = node; n && n != body && n != html; n = n->Parent()) {
      Element* e = As<Element>(n);
      lh::element* el = e ? BoxOf(*e) : nullptr;
      if (!el) continue;
      auto back = elementOf.find(el);
      if (back != elementOf.end() && back->second == e && (HoldsItsSize(el) || IsLoneCell(el))) return e;
    }
    return nullptr;
  }

  // The box, as last laid out, whose part of the page alone the change may show in: the
  // outermost VML element around it (whose elements that clip it bound what it draws), the
  // element of an attribute no selector names, the box that holds its size around it, or
  // the fixed field of a text; null for none.
  const lh::element* ChangedBox(const Mutation& m) const {
    const Element* vml = nullptr;
    for (Node* n = m.target; n; n = n->Parent())
      if (const Element* e = As<Element>(n); e && layout::IsVmlElement(*e)) vml = e;
    if (vml && InsideVml(m)) return BoxOf(*vml);
    if (m.kind == Mutation::Attribute && IsInertAttribute(m))
      if (const Element* e = As<Element>(m.target)) return BoxOf(*e);
    if (const Text* t = m.kind == Mutation::CharacterData ? As<Text>(m.target) : nullptr) {
      auto it = piecesOfText.find(t);
      if (it != piecesOfText.end() && !it->second.empty()) {
        const lh::element* field = FixedFieldOf(*t);
        return field ? field : CellOfText(*t);
      }
    }
    const bool own = m.kind == Mutation::Attribute || m.kind == Mutation::RuntimeStyle;
    const Element* hold = HoldAround(own ? m.target->Parent() : m.target);
    return hold ? BoxOf(*hold) : nullptr;
  }

  // Whether the box, or a box below it, is positioned: those are laid out by the page's
  // pass over its positioned boxes.
  static bool AnyPositioned(lh::element* el) {
    std::vector<lh::element*> stack{el};
    while (!stack.empty()) {
      lh::element* at = stack.back();
      stack.pop_back();
      if (at->is_positioned()) return true;
      for (size_t i = 0; i < at->get_children_count(); ++i) stack.push_back(at->get_child(int(i)).get());
    }
    return false;
  }

  // Forgets the mirror of everything below `el`, which stays; the texts whose pieces went
  // are noted in `gone`.
  void ForgetBelow(lh::element* el, std::vector<const Text*>& gone) {
    std::vector<lh::element*> stack;
    std::unordered_set<const lh::element*> below;
    for (size_t i = 0; i < el->get_children_count(); ++i) stack.push_back(el->get_child(int(i)).get());
    while (!stack.empty()) {
      lh::element* at = stack.back();
      stack.pop_back();
      below.insert(at);
      for (size_t i = 0; i < at->get_children_count(); ++i) stack.push_back(at->get_child(int(i)).get());
      if (auto it = elementOf.find(at); it != elementOf.end()) {
        if (auto box = boxOf.find(it->second); box != boxOf.end() && box->second == at) boxOf.erase(box);
        elementOf.erase(it);
      }
      if (PieceEntry* entry = PieceOf(at)) {
        Piece& piece = pieces[entry->piece];
        if (piece.text && piecesOfText.erase(piece.text)) gone.push_back(piece.text);
        piece = Piece{nullptr, 0, 0, nullptr};
        ++deadPieces;
        entry->piece = PieceEntry::kNone;
      }
    }
    // The struts of the empty lines below go with their boxes.
    std::erase_if(strutOf, [&](const auto& entry) { return below.count(entry.second) > 0; });
    // A text's pieces all lie in the one parent its node is mirrored into.
    el->clearRecursive();
  }

  // Mirrors, styles and lays out again the content of each changed hold, each in its own
  // box. False when one cannot be (the page is then laid out whole); `alone` turns false
  // when a box's layout came out otherwise than before (the page's boxes are then laid out
  // again, the mirror kept). The texts mirrored afresh leave `texts`.
  bool RelayHolds(std::vector<Ref<Element>>& holds, std::vector<Text*>& texts, bool& alone) {
    // The outermost holds: a hold inside another is mirrored with it.
    std::unordered_set<const Node*> held;
    for (const Ref<Element>& h : holds) held.insert(h.get());
    std::vector<Element*> outer;
    for (const Ref<Element>& h : holds) {
      bool inside = false;
      for (const Node* p = h->Parent(); p && !inside; p = p->Parent()) inside = held.count(p) > 0;
      if (!inside) outer.push_back(h.get());
    }
    std::vector<const Text*> gone;
    for (Element* e : outer) {
      lh::element* el = doc->Contains(e) ? BoxOf(*e) : nullptr;
      const bool cell = IsLoneCell(el);
      if (!el || (!cell && !HoldsItsSize(el)) || AnyPositioned(el)) return false;
      std::optional<LoneCell> lone;
      if (cell && alone) lone = MeasureLone(el);
      int depth = 0;
      for (lh::element::ptr p = el->parent(); p; p = p->parent()) ++depth;
      ForgetBelow(el, gone);
      std::u16string cssText;
      presentation.clear();
      layout::AddPresentationalStyles(*e, presentation);
      std::vector<Text*> mirrored;
      mirroredTexts = &mirrored;
      MirrorChildren(*e, el->shared_from_this(), depth + 1, cssText);
      mirroredTexts = nullptr;
      presentation.clear();
      // New style text, or custom properties the page's check has not seen: the page again.
      const bool restyled = !cssText.empty() || !customStyled.empty();
      customStyled.clear();
      if (restyled) return false;
      for (size_t i = 0; i < el->get_children_count(); ++i) {
        lh::element::ptr c = el->get_child(int(i));
        c->apply_stylesheet(context.master_css());
        c->parse_attributes();
        c->apply_stylesheet(*pageCss);
        c->parse_styles();
      }
      RewordStyled(mirrored);
      el->init();
      if (AnyPositioned(el)) return false;
      if (alone && !(lone ? RelayCell(*lone) : RenderAlone(el))) alone = false;
      if (alone) RescrollBelow(el);
    }
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [&](Text* t) { return std::find(gone.begin(), gone.end(), t) != gone.end(); }),
                texts.end());
    CompactPieces();
    return true;
  }

  // The texts just mirrored, split again where they lie otherwise than their styles ask.
  void RewordStyled(const std::vector<Text*>& texts) {
    for (Text* t : texts)
      if (auto it = piecesOfText.find(t); it != piecesOfText.end() && SplitOtherwiseThanStyled(it->second)) Reword(*t);
  }

  // Lays the box out again in its own place, as a layout of the page would where it keeps
  // its size, and its baseline where a line is placed by it (a box inside a line); false
  // when it does not.
  bool RenderAlone(lh::element* box) {
    lh::element::ptr parent = box->parent();
    if (!parent) return false;
    const lh::position before = box->get_position();
    const int baseline = box->get_base_line();
    ++container.renderEpoch;
    box->render(0, 0, parent->get_position().width);
    container.Settle();
    lh::position& now = box->get_position();
    const lh::style_display around = parent->get_display();
    const bool inFlowOfBlocks =
        box->get_display() == lh::display_block &&
        (around == lh::display_block || around == lh::display_list_item || around == lh::display_table_cell);
    if (now.width != before.width || now.height != before.height ||
        (!inFlowOfBlocks && box->get_base_line() != baseline))
      return false;
    now.x = before.x;
    now.y = before.y;
    ++boxLayouts;
    return true;
  }

  // The elements below `hold` that scroll their content get their positions again; those
  // no longer mirrored or clipping lose theirs. The hold's own content stays where it is.
  void RescrollBelow(lh::element* hold) {
    for (auto it = scrolled.begin(); it != scrolled.end();) {
      lh::element* el = BoxOf(*it->first);
      auto back = el ? elementOf.find(el) : elementOf.end();
      bool below = false;
      for (lh::element::ptr p = el ? el->parent() : nullptr; p && !below; p = p->parent()) below = p.get() == hold;
      if (!below && el && el != hold) {
        ++it;
        continue;
      }
      if (el == hold) {
        ScrollFreshContent(el, it->second);
        ++it;
      } else if (back == elementOf.end() || back->second != it->first || !Clips(el)) {
        it = scrolled.erase(it);
      } else {
        ScrollFreshContent(el, it->second);
        ++it;
      }
    }
  }

  // Whether a strut of an empty line lies inside `box`: such a cell is laid out with the
  // page, since laid out alone its lines below the empty one came out a line lower.
  bool HoldsStrut(const lh::element* box) const {
    for (const auto& entry : strutOf)
      for (lh::element::ptr p = entry.second->parent(); p; p = p->parent())
        if (p.get() == box) return true;
    return false;
  }

  void Ensure() {
    if (!dirty && page && (!changedTexts.empty() || !changedHolds.empty())) {
      std::vector<Text*> texts;
      texts.swap(changedTexts);
      std::vector<Ref<Element>> holds;
      holds.swap(changedHolds);
      changedHoldSet.clear();
      bool alone = !resized;
      if (!holds.empty() && !RelayHolds(holds, texts, alone)) dirty = true;
      keptRemoved.clear();
      std::vector<LoneCell> cells;
      for (Text* t : texts) {
        if (dirty || !alone || FixedFieldOf(*t)) continue;
        lh::element* cell = CellOfText(*t);
        if (cell && HoldsStrut(cell)) cell = nullptr;
        if (!cell)
          alone = false;
        else if (std::none_of(cells.begin(), cells.end(), [&](const LoneCell& c) { return c.cell == cell; }))
          cells.push_back(MeasureLone(cell));
      }
      for (Text* t : texts)
        if (!dirty && !Reword(*t)) dirty = true;
      if (!dirty && alone && ReflowFields(texts, cells)) return;
      if (!dirty) {
        Reflow();
        return;
      }
    }
    if (dirty)
      Layout();
    else if (resized && page)
      Resize();
  }

  // The page's extent: its content with the body's margins, which may be smaller than the
  // view (a short page's scroll height is its own).
  int ExtentWidth() const { return page ? extent.width : 0; }
  int ExtentHeight() const { return page ? extent.height : 0; }
  // litehtml reckons the page's extent (and makes its root cover the view) at the end of its
  // layout, before the boxes that show a kept layout lay their content out as they show
  // (Container::Settle): reckoned again from the root as laid out.
  void ReckonExtent() {
    extent = lh::size{};
    lh::element::ptr root = page->root();
    if (!root) return;
    if (container.rootLaidOut) (*root).*(&TagAccess::m_pos) = *container.rootLaidOut;
    root->calc_document_size(extent);
  }
  void ClampScroll() {
    scrollLeft = std::clamp(scrollLeft, 0, std::max(0, ExtentWidth() - container.viewWidth));
    scrollTop = std::clamp(scrollTop, 0, std::max(0, ExtentHeight() - container.viewHeight));
  }

  // The node after `n` in document order: its first child when `into`, else the next node
  // outside it; null at the end.
  static Node* NextInOrder(Node* n, bool into) {
    if (into && n->FirstChild()) return n->FirstChild();
    for (; n; n = n->Parent())
      if (Node* next = n->NextSibling()) return next;
    return nullptr;
  }

  // The part of a laid-out piece between two points, given to `visit` when there is one.
  void VisitTextPart(const Piece& p, const Point& start, const Point& end,
                     const std::function<void(const LitehtmlLayout::TextPart&)>& visit) {
    if (!p.el || p.el->skip() || !Displayed(p.el)) return;
    Point from{p.text, p.offset}, to{p.text, p.offset + ShownLength(p)};
    if (ComparePoints(to, start) <= 0 || ComparePoints(from, end) >= 0) return;
    int a = ComparePoints(start, from) > 0 ? start.offset - p.offset : 0;
    int b = ComparePoints(end, to) < 0 ? end.offset - p.offset : ShownLength(p);
    if (b <= a) return;
    lh::position pos = p.el->get_placement();
    int left = int(std::lround(PrefixWidth(p, a))), right = int(std::lround(PrefixWidth(p, b)));
    LitehtmlLayout::TextPart part;
    part.box =
        LayoutRect{LONG(pos.x + left - scrollLeft), LONG(pos.y - scrollTop), LONG(right - left), LONG(pos.height)};
    part.text = p.text->Data().substr(size_t(p.offset + a), size_t(b - a));
    if (const gfx::TextFont* f = container.Font(p.el->get_font())) part.font = *f;
    part.textTop = LONG(container.TextTop(p.el->get_font(), pos) - scrollTop);
    if (Rect clip; ClipAround(p.el, clip))
      part.clip = LayoutRect{LONG(clip.x - scrollLeft), LONG(clip.y - scrollTop), LONG(clip.w), LONG(clip.h)};
    visit(part);
  }

  // ---- Boxes ----

  lh::element* BoxOf(const Node& n) const {
    auto it = boxOf.find(&n);
    return it == boxOf.end() ? nullptr : it->second;
  }

  // False when the element or an ancestor is not displayed.
  static bool Displayed(lh::element* el) {
    for (lh::element::ptr p = el->shared_from_this(); p; p = p->parent())
      if (p->get_display() == lh::display_none) return false;
    return true;
  }

  static bool IsUnion(lh::style_display d) {
    return d == lh::display_inline || d == lh::display_table_row || d == lh::display_table_row_group ||
           d == lh::display_table_header_group || d == lh::display_table_footer_group;
  }

  // How a box's edges are read. Where a table collapses its borders, each cell is drawn
  // with its whole borders, over the half its neighbour (or the table) shares: as drawn, the
  // cells of a row overlap those above by the shared border. Scripts read each cell, as
  // browsers give it, to the middle of the borders it shares (the top and left halves
  // rounded up), so that the cells and rows tile the table.
  enum class BoxEdges { kDrawn, kShared };

  // The border box in page coordinates: litehtml's own for blocks, cells, tables and
  // replaced elements; the union of the parts for rows, sections and inline elements.
  Rect BorderBox(lh::element* el, BoxEdges edges = BoxEdges::kDrawn) const {
    Rect r;
    lh::style_display d = el->get_display();
    const bool piece = PieceOf(el) != nullptr;
    if (piece || !IsUnion(d) || el->is_replaced()) {
      if (el->skip() && piece) return r;
      lh::position p = el->get_placement();
      r.Add(p.x - el->padding_left() - el->border_left(), p.y - el->padding_top() - el->border_top(),
            p.width + el->padding_left() + el->padding_right() + el->border_left() + el->border_right(),
            p.height + el->padding_top() + el->padding_bottom() + el->border_top() + el->border_bottom());
      auto* cell = edges == BoxEdges::kShared ? dynamic_cast<CellBox*>(el) : nullptr;
      if (cell && cell->Collapses()) {
        const int left = (el->border_left() + 1) / 2, top = (el->border_top() + 1) / 2;
        r.x += left;
        r.y += top;
        r.w = std::max(0, r.w - left - el->border_right() / 2);
        r.h = std::max(0, r.h - top - el->border_bottom() / 2);
      }
      return r;
    }
    // White space between a row's cells (a page written with its markup indented) has no
    // place of its own in the table and is left out of a row's or section's box.
    const bool tablePart = d != lh::display_inline;
    for (size_t i = 0; i < el->get_children_count(); ++i) {
      lh::element::ptr c = el->get_child(int(i));
      if (!c || c->get_display() == lh::display_none || (c->skip() && PieceOf(c.get()))) continue;
      if (tablePart && c->is_white_space()) continue;
      if (c->get_element_position() == lh::element_position_absolute ||
          c->get_element_position() == lh::element_position_fixed)
        continue;
      Rect cr = BorderBox(c.get(), edges);
      if (!cr.empty) r.Add(cr.x, cr.y, cr.w, cr.h);
    }
    if (d == lh::display_inline && !r.empty) {
      int l = el->padding_left() + el->border_left(), t = el->padding_top() + el->border_top();
      r.Add(r.x - l, r.y - t, r.w + l + el->padding_right() + el->border_right(),
            r.h + t + el->padding_bottom() + el->border_bottom());
    }
    return r;
  }

  // A table that collapses its borders shares its own with its outer cells: what lies in
  // it is placed from where its first cell's box starts, as `BoxEdges::kShared` reads it
  // (a browser's table keeps half the outer border, and its first row starts at its top).
  void CollapsedGridOrigin(lh::element* el, int& x, int& y) const {
    auto* table = dynamic_cast<TableBox*>(el);
    lh::table_grid* grid = table ? table->Grid() : nullptr;
    lh::table_cell* first = grid && grid->rows_count() > 0 && grid->cols_count() > 0 ? grid->cell(0, 0) : nullptr;
    auto* cell = first ? dynamic_cast<CellBox*>(first->el.get()) : nullptr;
    if (!cell || !cell->Collapses() || !Displayed(cell)) return;
    const Rect box = BorderBox(cell, BoxEdges::kShared);
    x = box.x;
    y = box.y;
  }

  // The offset parent: the nearest positioned ancestor, else the nearest cell or table,
  // else the body.
  Element* OffsetParentOf(Element& e) const {
    Element* body = doc->Body();
    if (&e == body || &e == doc->DocumentElement()) return nullptr;
    lh::element* own = BoxOf(e);
    if (own && own->get_element_position() == lh::element_position_fixed) return nullptr;
    for (Element* p = e.ParentElement(); p; p = p->ParentElement()) {
      if (p == body) return body;
      lh::element* b = BoxOf(*p);
      if (b && b->is_positioned()) return p;
      if (p->Is(Tag::Td) || p->Is(Tag::Th) || p->Is(Tag::Table)) return p;
    }
    return body;
  }

  // The box of a displayed element, or null.
  lh::element* LaidOut(Element& e) {
    if (&e.OwnerDocument() != doc.get()) return nullptr;
    Ensure();
    lh::element* el = BoxOf(e);
    return el && Displayed(el) ? el : nullptr;
  }

  bool IsDocumentScroller(const Element& e) const { return &e == doc->Body() || &e == doc->DocumentElement(); }

  // The padding box (page coordinates) that the elements around `el` which clip their
  // content leave it to show in, the page's own scrolling aside; false when none clips.
  bool ClipAround(lh::element* el, Rect& clip) {
    Element* body = doc->Body();
    const lh::element* page = body ? BoxOf(*body) : nullptr;
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (lh::element::ptr p = el->parent(); p && p.get() != page && p->parent(); p = p->parent()) {
      if (!Clips(p.get()) || p->get_display() == lh::display_inline) continue;
      const lh::position at = p->get_placement();
      const int l = at.x - p->padding_left(), t = at.y - p->padding_top();
      const int r = at.x + at.width + p->padding_right(), b = at.y + at.height + p->padding_bottom();
      left = any ? std::max(left, l) : l;
      top = any ? std::max(top, t) : t;
      right = any ? std::min(right, r) : r;
      bottom = any ? std::min(bottom, b) : b;
      any = true;
    }
    if (any) clip = Rect{left, top, std::max(0, right - left), std::max(0, bottom - top), false};
    return any;
  }

  // ---- Elements that scroll their own content ----

  static bool Clips(lh::element* el) { return el->get_overflow() != lh::overflow_visible; }

  // Moves the content of `el` by (dx, dy): its children, and for inline children (whose
  // parts are placed by the same lines) their children in their stead.
  static void MoveContent(lh::element* el, int dx, int dy) {
    for (size_t i = 0; i < el->get_children_count(); ++i) {
      lh::element::ptr c = el->get_child(int(i));
      if (!c) continue;
      if (c->get_display() == lh::display_inline && !c->is_replaced() && c->get_children_count() > 0) {
        MoveContent(c.get(), dx, dy);
        continue;
      }
      lh::position& pos = c->get_position();
      pos.x += dx;
      pos.y += dy;
    }
  }

  // The width and height of the content of a clipping element as unscrolled, from its
  // padding edge: at least its client box.
  LayoutRect ScrollExtent(lh::element* el) {
    const lh::position at = el->get_placement();
    const int left = at.x - el->padding_left(), top = at.y - el->padding_top();
    const int clientW = at.width + el->padding_left() + el->padding_right();
    const int clientH = at.height + el->padding_top() + el->padding_bottom();
    Rect content;
    for (size_t i = 0; i < el->get_children_count(); ++i) {
      lh::element::ptr c = el->get_child(int(i));
      if (!c || c->get_display() == lh::display_none) continue;
      Rect r = BorderBox(c.get());
      if (!r.empty) content.Add(r.x, r.y, r.w, r.h);
    }
    POINT s{0, 0};
    for (const auto& [e, p] : scrolled)
      if (BoxOf(*e) == el) s = p;
    int w = clientW, h = clientH;
    if (!content.empty) {
      w = std::max(w, content.x + content.w + int(s.x) - left + el->padding_right());
      h = std::max(h, content.y + content.h + int(s.y) - top + el->padding_bottom());
    }
    return LayoutRect{s.x, s.y, w, h};
  }

  // Gives the freshly laid-out content of the scrolled elements their scroll positions
  // again, each within its element's extent; elements no longer laid out or clipping lose
  // theirs.
  void ScrollElements() {
    for (auto it = scrolled.begin(); it != scrolled.end();) {
      lh::element* el = BoxOf(*it->first);
      if (!el || !Displayed(el) || !Clips(el)) {
        it = scrolled.erase(it);
        continue;
      }
      ScrollFreshContent(el, it->second);
      ++it;
    }
  }

  // The element's freshly laid-out content given its scroll position (`kept`, its entry of
  // `scrolled`) again, as far as its extent lets it go.
  void ScrollFreshContent(lh::element* el, POINT& kept) {
    const POINT want = kept;
    kept = POINT{0, 0};  // the extent is measured from the content as laid out
    const LayoutRect extent = ScrollExtent(el);
    const lh::position at = el->get_placement();
    const LONG clientW = at.width + el->padding_left() + el->padding_right();
    const LONG clientH = at.height + el->padding_top() + el->padding_bottom();
    const POINT now{std::clamp<LONG>(want.x, 0, std::max<LONG>(0, extent.width - clientW)),
                    std::clamp<LONG>(want.y, 0, std::max<LONG>(0, extent.height - clientH))};
    MoveContent(el, -int(now.x), -int(now.y));
    kept = now;
  }

  // A scrolled element whose content alone was laid out again.
  void Rescroll(Element* e) {
    auto it = scrolled.find(e);
    if (it != scrolled.end()) ScrollFreshContent(BoxOf(*e), it->second);
  }

  bool ScrollElement(Element& e, LONG left, LONG top) {
    lh::element* el = LaidOut(e);
    if (!el || !Clips(el)) return false;
    const LayoutRect extent = ScrollExtent(el);
    const lh::position at = el->get_placement();
    const LONG clientW = at.width + el->padding_left() + el->padding_right();
    const LONG clientH = at.height + el->padding_top() + el->padding_bottom();
    const POINT now{std::clamp<LONG>(left, 0, std::max<LONG>(0, extent.width - clientW)),
                    std::clamp<LONG>(top, 0, std::max<LONG>(0, extent.height - clientH))};
    MoveContent(el, int(extent.left - now.x), int(extent.top - now.y));
    ++contentScrolls;
    if (now.x == 0 && now.y == 0)
      scrolled.erase(&e);
    else
      scrolled[&e] = now;
    return true;
  }

  // ---- The text of text fields and text areas ----

  // The laid-out text control holding a point (an INPUT with an offset into its value, a
  // TEXTAREA's text) and the index of the point in the text the control shows.
  ControlBox* FieldOf(Node& node, int offset, int& index) {
    Element* control = As<Element>(&node);
    if (Text* t = As<Text>(&node)) {
      control = t->ParentElement();
      if (!control || !control->Is(Tag::TextArea)) return nullptr;
      offset = std::min(offset, int(t->Data().size()));
      for (const auto& child : control->Children()) {
        if (child.get() == t) break;
        offset += int(child->TextContent().size());
      }
    } else if (control && control->Is(Tag::TextArea)) {
      const auto& kids = control->Children();
      int units = 0;
      for (size_t i = 0; i < kids.size() && int(i) < offset; ++i) units += int(kids[i]->TextContent().size());
      offset = units;
    }
    if (!control || !IsTextControl(*control)) return nullptr;
    lh::element* el = LaidOut(*control);
    index = offset;
    return el ? dynamic_cast<ControlBox*>(el) : nullptr;
  }

  // The caret's bar at a point of a text control's text, in client coordinates.
  bool FieldCaret(Node& node, int offset, LayoutRect& bar) {
    int index = 0;
    ControlBox* field = FieldOf(node, offset, index);
    lh::position at;
    if (!field || !field->TextCaret(index, at)) return false;
    bar = LayoutRect{LONG(at.x - scrollLeft), LONG(at.y - scrollTop), LONG(at.width), LONG(at.height)};
    return true;
  }

  // The line strut of the break that the point stands right before, or null.
  lh::element* StrutAt(Node& node, int offset) const {
    Element* e = As<Element>(&node);
    if (!e || offset < 0 || size_t(offset) >= e->Children().size()) return nullptr;
    Element* next = As<Element>(e->Children()[size_t(offset)].get());
    auto it = next ? strutOf.find(next) : strutOf.end();
    return it != strutOf.end() && Displayed(it->second) ? it->second : nullptr;
  }

  // The point before unit `index` of a text control's text.
  static Point FieldPoint(Element& control, int index) {
    if (!control.Is(Tag::TextArea)) return {&control, index};
    for (const auto& child : control.Children()) {
      Text* t = As<Text>(child.get());
      int size = t ? int(t->Data().size()) : 0;
      if (t && index <= size) return {t, index};
      index -= int(child->TextContent().size());
    }
    return EndOf(control);
  }

  // ---- Text ----

  double PrefixWidth(const Piece& p, int units) const {
    const gfx::TextFont* f = container.Font(p.el->get_font());
    if (!f || units <= 0) return 0;
    if (IsRunOfSpaces(p)) return double(units) * container.SpaceWidth(*f);
    return container.Width(*f, std::u16string_view(p.text->Data()).substr(size_t(p.offset), size_t(units)));
  }
};

LitehtmlLayout::LitehtmlLayout(Document& doc, const gfx::Surface& measure, int width, int height)
    : impl_(std::make_unique<Impl>(doc, measure)) {
  impl_->viewWidth = std::max(0, width);
  impl_->viewHeight = std::max(0, height);
  SetLayoutProvider(doc, this);
}

LitehtmlLayout::~LitehtmlLayout() {
  if (LayoutProviderOf(*impl_->doc) == this) SetLayoutProvider(*impl_->doc, nullptr);
}

void LitehtmlLayout::SetImageSizer(ImageSizer sizer) {
  impl_->container.imageSizer = std::move(sizer);
  impl_->dirty = true;
}

void LitehtmlLayout::SetViewSize(int width, int height) {
  if (width == impl_->viewWidth && height == impl_->viewHeight) return;
  impl_->viewWidth = std::max(0, width);
  impl_->viewHeight = std::max(0, height);
  impl_->resized = true;
}

double LitehtmlLayout::Zoom() {
  impl_->Ensure();
  return impl_->zoom;
}

void LitehtmlLayout::ensureLayout() { impl_->Ensure(); }

void LitehtmlLayout::SetPictureSource(PictureSource pictures) { impl_->container.pictures = std::move(pictures); }

void LitehtmlLayout::PaintContent(const layout::PaintCanvas& page, const gfx::RectD& area) {
  Impl& m = *impl_;
  m.Ensure();
  if (!m.page || !m.page->root()) return;
  m.container.canvases.assign(1, page);
  lh::position clip(int(std::floor(area.left)), int(std::floor(area.top)),
                    int(std::ceil(area.right)) - int(std::floor(area.left)),
                    int(std::ceil(area.bottom)) - int(std::floor(area.top)));
  m.page->draw(0, 0, 0, &clip);
  m.container.canvases.clear();
}

int LitehtmlLayout::PageWidth() {
  impl_->Ensure();
  return impl_->ExtentWidth();
}

int LitehtmlLayout::PageHeight() {
  impl_->Ensure();
  return impl_->ExtentHeight();
}

POINT LitehtmlLayout::ScrollPosition() {
  impl_->Ensure();
  return POINT{impl_->scrollLeft, impl_->scrollTop};
}

void LitehtmlLayout::TextParts(const Point& start, const Point& end,
                               const std::function<void(const TextPart&)>& visit) {
  if (!start.node || !end.node || ComparePoints(start, end) >= 0) return;
  Impl& m = *impl_;
  m.Ensure();
  // The texts from the start's node to the end's, in document order: a selection in one
  // field walks that field's text, not the page's.
  Node* at = start.node;
  if (!As<Text>(at)) {
    const auto& children = at->Children();
    if (start.offset >= 0 && size_t(start.offset) < children.size())
      at = children[size_t(start.offset)].get();
    else
      at = Impl::NextInOrder(at, /*into=*/false);
  }
  for (; at; at = Impl::NextInOrder(at, /*into=*/true)) {
    Text* text = As<Text>(at);
    if (!text) {
      if (ComparePoints(Point{at, 0}, end) >= 0) break;
      continue;
    }
    if (ComparePoints(Point{text, 0}, end) >= 0) break;
    auto pieces = m.piecesOfText.find(text);
    if (pieces == m.piecesOfText.end()) continue;
    for (size_t i : pieces->second) m.VisitTextPart(m.pieces[i], start, end, visit);
  }
}

bool LitehtmlLayout::CaretBar(Node& node, int offset, LayoutRect& bar) {
  impl_->Ensure();
  if (impl_->FieldCaret(node, offset, bar)) return true;
  POINT at{};
  if (!CaretLocation(node, offset, at)) return false;
  Impl& m = *impl_;
  LONG height = 0;
  if (lh::element* strut = m.StrutAt(node, offset)) height = strut->get_placement().height;
  if (Text* t = As<Text>(&node)) {
    auto it = m.piecesOfText.find(t);
    if (it != m.piecesOfText.end())
      for (size_t i : it->second) {
        const Impl::Piece& p = m.pieces[i];
        if (offset >= p.offset && offset <= p.offset + Impl::ShownLength(p) && !p.el->skip()) {
          height = p.el->get_placement().height;
          break;
        }
      }
  }
  if (height <= 0) height = 16;
  bar = LayoutRect{at.x, at.y, 1, height};
  return true;
}
int LitehtmlLayout::LayoutCount() const { return impl_->layouts; }

int LitehtmlLayout::BoxLayoutCount() const { return impl_->boxLayouts; }

int LitehtmlLayout::BoxMoveCount() const { return impl_->boxMoves; }

size_t LitehtmlLayout::TextPieceCount() const { return impl_->pieces.size() - impl_->deadPieces; }

size_t LitehtmlLayout::CellLayoutCount() const { return impl_->container.cellLayouts; }
size_t LitehtmlLayout::KeptBoxLayoutCount() const { return impl_->container.boxRenders; }

size_t LitehtmlLayout::PlacementChanges() const {
  return size_t(impl_->container.renderEpoch) + impl_->contentScrolls + size_t(impl_->boxMoves);
}

size_t LitehtmlLayout::RuleParseCount() const { return impl_->container.ruleParses; }

size_t LitehtmlLayout::BoxAttributeCount() const { return impl_->boxAttributes; }

bool LitehtmlLayout::OffsetBox(Element& e, LayoutRect& box, Element*& offsetParent) {
  offsetParent = nullptr;
  lh::element* el = impl_->LaidOut(e);
  if (!el) return false;
  Rect r = impl_->BorderBox(el, Impl::BoxEdges::kShared);
  offsetParent = impl_->OffsetParentOf(e);
  int originX = 0, originY = 0;
  if (offsetParent && offsetParent != impl_->doc->Body()) {
    if (lh::element* p = impl_->BoxOf(*offsetParent)) {
      Rect pr = impl_->BorderBox(p);
      originX = pr.x + p->border_left();
      originY = pr.y + p->border_top();
      impl_->CollapsedGridOrigin(p, originX, originY);
    }
  }
  box = LayoutRect{r.x - originX, r.y - originY, r.w, r.h};
  return true;
}

bool LitehtmlLayout::FixedFieldOf(Text& text, Element*& field, LayoutRect& box) {
  Impl& m = *impl_;
  lh::element* el = m.dirty || !m.page || m.resized || !m.changedHolds.empty() ? nullptr : m.FixedFieldOf(text);
  auto it = el ? m.elementOf.find(el) : m.elementOf.end();
  if (it == m.elementOf.end()) return false;
  field = it->second;
  const Rect r = m.BorderBox(el);
  box = LayoutRect{r.x - m.scrollLeft, r.y - m.scrollTop, r.w, r.h};
  return true;
}

bool LitehtmlLayout::IsUnreadAttribute(const Mutation& change) const {
  return change.kind == Mutation::Attribute && !impl_->dirty && impl_->page && impl_->IsInertAttribute(change);
}

bool LitehtmlLayout::ChangedArea(const Mutation& change, gfx::RectD& area) {
  Impl& m = *impl_;
  // A shape type's change shows wherever a shape names it.
  if (m.dirty || !m.page || m.resized || layout::TouchesShapeTypes(change)) return false;
  const lh::element* el = m.ChangedBox(change);
  if (!el) return false;
  Rect r;
  if (m.InsideVml(change)) {
    // Where the drawing's changed items were and are, when the drawing took the change in.
    m.TakeInDrawingChange(change);
    const uint64_t report = ToldMutation();
    if (report != 0 && m.drawingChange.report == report) {
      const gfx::RectD& changed = m.drawingChange.area;
      if (changed.IsEmpty()) {
        area = gfx::RectD{};
        return true;
      }
      const lh::position at = const_cast<lh::element*>(el)->get_placement();
      gfx::RectD page{at.x + changed.left, at.y + changed.top, at.x + changed.right, at.y + changed.bottom};
      if (Rect clip; m.ClipAround(const_cast<lh::element*>(el), clip))
        page = page.Intersect({double(clip.x), double(clip.y), double(clip.x + clip.w), double(clip.y + clip.h)});
      const double z = m.zoom;
      area = {(page.left - m.scrollLeft) * z, (page.top - m.scrollTop) * z, (page.right - m.scrollLeft) * z,
              (page.bottom - m.scrollTop) * z};
      return true;
    }
    if (!m.ClipAround(const_cast<lh::element*>(el), r)) return false;
  } else {
    r = m.BorderBox(const_cast<lh::element*>(el));
  }
  const double z = m.zoom;
  area = {(r.x - m.scrollLeft) * z, (r.y - m.scrollTop) * z, (r.x + r.w - m.scrollLeft) * z,
          (r.y + r.h - m.scrollTop) * z};
  return true;
}

// An element without a box of its own (one the layout skips) is displayed as the nearest
// ancestor that has one.
bool LitehtmlLayout::Undisplayed(Element& e) {
  if (&e.OwnerDocument() != impl_->doc.get()) return false;
  impl_->Ensure();
  for (Element* p = &e; p; p = p->ParentElement())
    if (lh::element* el = impl_->BoxOf(*p)) return !Impl::Displayed(el);
  return false;
}

bool LitehtmlLayout::BoundingBox(Element& e, LayoutRect& box) {
  lh::element* el = impl_->LaidOut(e);
  if (!el) return false;
  Rect r = impl_->BorderBox(el);
  box = LayoutRect{r.x - impl_->scrollLeft, r.y - impl_->scrollTop, r.w, r.h};
  return true;
}

bool LitehtmlLayout::ClientBox(Element& e, LayoutRect& box) {
  lh::element* el = impl_->LaidOut(e);
  if (!el) return false;
  if (impl_->IsDocumentScroller(e)) {
    box = LayoutRect{el->border_left(), el->border_top(), impl_->container.viewWidth, impl_->container.viewHeight};
    return true;
  }
  // Inline boxes have no client area.
  if (el->get_display() == lh::display_inline && !el->is_replaced()) {
    box = LayoutRect{};
    return true;
  }
  // A row or section is as high as its offset box: in a table that collapses its borders,
  // its cells' halves of the borders they share.
  Rect r = impl_->BorderBox(el, Impl::IsUnion(el->get_display()) ? Impl::BoxEdges::kShared : Impl::BoxEdges::kDrawn);
  box = LayoutRect{el->border_left(), el->border_top(), std::max(0, r.w - el->border_left() - el->border_right()),
                   std::max(0, r.h - el->border_top() - el->border_bottom())};
  return true;
}

bool LitehtmlLayout::ScrollBox(Element& e, LayoutRect& box) {
  lh::element* el = impl_->LaidOut(e);
  if (!el) return false;
  if (impl_->IsDocumentScroller(e)) {
    box = LayoutRect{impl_->scrollLeft, impl_->scrollTop, impl_->ExtentWidth(), impl_->ExtentHeight()};
    return true;
  }
  if (Impl::Clips(el)) {
    box = impl_->ScrollExtent(el);
    return true;
  }
  LayoutRect client;
  ClientBox(e, client);
  box = LayoutRect{0, 0, client.width, client.height};
  return true;
}

bool LitehtmlLayout::SetScroll(Element& e, LONG left, LONG top) {
  if (!impl_->LaidOut(e)) return false;
  if (!impl_->IsDocumentScroller(e)) return impl_->ScrollElement(e, left, top);
  impl_->scrollLeft = int(std::clamp<LONG>(left, 0, LONG(kMaxLayoutLength)));
  impl_->scrollTop = int(std::clamp<LONG>(top, 0, LONG(kMaxLayoutLength)));
  impl_->ClampScroll();
  return true;
}

Element* LitehtmlLayout::ElementFromPoint(LONG x, LONG y) {
  Impl& m = *impl_;
  m.Ensure();
  if (!m.page || !m.page->root() || x < 0 || y < 0 || x >= m.container.viewWidth || y >= m.container.viewHeight)
    return nullptr;
  int px = int(x) + m.scrollLeft, py = int(y) + m.scrollTop;
  lh::element::ptr hit = m.page->root()->get_element_by_point(px, py, int(x), int(y));
  for (; hit; hit = hit->parent()) {
    auto it = m.elementOf.find(hit.get());
    if (it == m.elementOf.end()) continue;
    Element* e = it->second;
    if (e == m.doc->DocumentElement()) break;
    // Between the cells of a table (its cell spacing) the point is the table's.
    if (e->Is(Tag::Tr) || e->Is(Tag::TBody) || e->Is(Tag::THead) || e->Is(Tag::TFoot)) continue;
    return e;
  }
  return m.doc->Body();
}

bool LitehtmlLayout::TextBox(const Point& start, const Point& end, LayoutRect& box) {
  if (!start.node || !end.node) return false;
  if (ComparePoints(start, end) >= 0) {
    POINT at{};
    if (!CaretLocation(*start.node, start.offset, at)) return false;
    box = LayoutRect{at.x, at.y, 0, 0};
    return true;
  }
  Impl& m = *impl_;
  m.Ensure();
  Rect all;
  for (const Impl::Piece& p : m.pieces) {
    if (!p.el || p.el->skip() || !Impl::Displayed(p.el)) continue;  // an entry left by a changed text
    Point from{p.text, p.offset}, to{p.text, p.offset + Impl::ShownLength(p)};
    if (ComparePoints(to, start) <= 0 || ComparePoints(from, end) >= 0) continue;
    int a = ComparePoints(start, from) > 0 ? start.offset - p.offset : 0;
    int b = ComparePoints(end, to) < 0 ? end.offset - p.offset : Impl::ShownLength(p);
    lh::position pos = p.el->get_placement();
    int left = int(std::lround(m.PrefixWidth(p, a))), right = int(std::lround(m.PrefixWidth(p, b)));
    all.Add(pos.x + left, pos.y, right - left, pos.height);
  }
  if (all.empty) return false;
  box = LayoutRect{LONG(all.x - m.scrollLeft), LONG(all.y - m.scrollTop), LONG(all.w), LONG(all.h)};
  return true;
}

bool LitehtmlLayout::CaretLocation(Node& node, int offset, POINT& where) {
  Impl& m = *impl_;
  m.Ensure();
  LayoutRect bar;
  if (m.FieldCaret(node, offset, bar)) {
    where = POINT{bar.left, bar.top};
    return true;
  }
  const Impl::Piece* at = nullptr;
  int units = 0;
  if (Text* t = As<Text>(&node)) {
    auto it = m.piecesOfText.find(t);
    if (it == m.piecesOfText.end() || it->second.empty()) return false;
    for (size_t i : it->second) {
      const Impl::Piece& p = m.pieces[i];
      if (offset >= p.offset && offset <= p.offset + Impl::ShownLength(p) && !p.el->skip()) {
        at = &p;
        units = offset - p.offset;
        break;
      }
    }
    if (!at) {
      // In white space that collapsed away: before the next piece shown, else after the
      // last.
      const Impl::Piece* last = nullptr;
      for (size_t i : it->second) {
        const Impl::Piece& p = m.pieces[i];
        if (p.el->skip()) continue;
        if (p.offset >= offset) {
          at = &p;
          break;
        }
        last = &p;
      }
      if (!at && last) {
        at = last;
        units = Impl::ShownLength(*last);
      }
    }
    // A text that shows nothing (the white space between blocks): where the node shown
    // next to it stands.
    if (!at) return NextToCollapsedText(*t, where);
    if (!Impl::Displayed(at->el)) return false;
    lh::position pos = at->el->get_placement();
    where.x = LONG(pos.x + std::lround(m.PrefixWidth(*at, units)) - m.scrollLeft);
    where.y = LONG(pos.y - m.scrollTop);
    return true;
  }
  Element* e = As<Element>(&node);
  if (!e) return false;
  const auto& kids = e->Children();
  if (offset < 0 || size_t(offset) > kids.size()) return false;
  if (lh::element* strut = m.StrutAt(node, offset)) {
    const lh::position pos = strut->get_placement();
    where = POINT{LONG(pos.x - m.scrollLeft), LONG(pos.y - m.scrollTop)};
    return true;
  }
  LayoutRect r;
  if (size_t(offset) < kids.size()) {
    Node& child = *kids[size_t(offset)];
    if (child.Type() == NodeType::Text) return CaretLocation(child, 0, where);
    if (Element* ce = As<Element>(&child); ce && BoundingBox(*ce, r)) {
      where = POINT{r.left, r.top};
      return true;
    }
  }
  if (!BoundingBox(*e, r)) return false;
  where = POINT{r.left, r.top};
  return true;
}

bool LitehtmlLayout::NextToCollapsedText(Text& text, POINT& where) {
  Impl& m = *impl_;
  auto shows = [&](Node& n) {
    auto it = m.piecesOfText.find(As<Text>(&n));
    return it != m.piecesOfText.end() &&
           std::any_of(it->second.begin(), it->second.end(), [&](size_t i) { return !m.pieces[i].el->skip(); });
  };
  LayoutRect box;
  for (Node* n = text.NextSibling(); n; n = n->NextSibling()) {
    if (As<Text>(n) && shows(*n)) return CaretLocation(*n, 0, where);
    if (Element* e = As<Element>(n); e && BoundingBox(*e, box)) {
      where = POINT{box.left, box.top};
      return true;
    }
  }
  for (Node* n = text.PreviousSibling(); n; n = n->PreviousSibling()) {
    if (Text* t = As<Text>(n); t && shows(*n)) return CaretLocation(*n, int(t->Data().size()), where);
    if (Element* e = As<Element>(n); e && BoundingBox(*e, box)) {
      where = POINT{box.left, box.top};
      return true;
    }
  }
  return false;
}

namespace {

// The first element at or below `root` that the user may type into (contenteditable).
Element* EditableFieldIn(Element& root) {
  if (IsTypedInto(root)) return &root;
  for (const Ref<Node>& child : root.Children())
    if (Element* e = As<Element>(child.get()))
      if (Element* found = EditableFieldIn(*e)) return found;
  return nullptr;
}

}  // namespace

// The table cell holding `hit` when none of its text is laid out; null otherwise.
Element* LitehtmlLayout::EmptyCellAt(Element* hit) {
  Element* cell = hit;
  while (cell && !cell->Is(Tag::Td) && !cell->Is(Tag::Th)) cell = cell->ParentElement();
  if (!cell) return nullptr;
  for (const Impl::Piece& p : impl_->pieces) {
    if (!p.text || p.length <= 0 || !cell->Contains(p.text)) continue;
    // White space between the cell's elements shows nothing.
    const std::u16string_view shown = std::u16string_view(p.text->Data()).substr(p.offset, p.length);
    if (shown.find_first_not_of(u" \t\r\n\u00A0") != std::u16string_view::npos) return nullptr;
  }
  return cell;
}

bool LitehtmlLayout::PointToPosition(LONG x, LONG y, Node*& node, int& offset) {
  Impl& m = *impl_;
  m.Ensure();
  int px = int(x) + m.scrollLeft, py = int(y) + m.scrollTop;
  // In a text field or text area: the nearest boundary of the text it shows.
  if (Element* hit = ElementFromPoint(x, y); hit && IsTextControl(*hit))
    if (auto* field = dynamic_cast<ControlBox*>(m.LaidOut(*hit))) {
      Point p = Impl::FieldPoint(*hit, std::max(0, field->TextIndexAt(px, py)));
      node = p.node;
      offset = p.offset;
      return true;
    }
  // In a table cell that shows no text: its empty editable field, or the cell itself; the
  // caret never jumps into the text of a neighbouring cell.
  if (Element* cell = EmptyCellAt(ElementFromPoint(x, y))) {
    Element* field = EditableFieldIn(*cell);
    node = field ? field : cell;
    offset = 0;
    return true;
  }
  // The nearest piece: on the point's line first, then by horizontal distance.
  auto distance = [&](const lh::element& el) {
    const lh::position pos = el.get_placement();
    long dy = py < pos.y ? pos.y - py : (py >= pos.y + pos.height ? py - pos.y - pos.height + 1 : 0);
    long dx = px < pos.x ? pos.x - px : (px >= pos.x + pos.width ? px - pos.x - pos.width + 1 : 0);
    return dy * 100000 + dx;
  };
  const Impl::Piece* best = nullptr;
  long bestScore = 0;
  for (const Impl::Piece& p : m.pieces) {
    if (!p.el || p.el->skip() || !Impl::Displayed(p.el)) continue;
    long score = distance(*p.el);
    if (!best || score < bestScore) best = &p, bestScore = score;
  }
  // An empty line nearer than any text: the point before its break.
  Element* nearestBreak = nullptr;
  for (const auto& [br, strut] : m.strutOf) {
    if (!Impl::Displayed(strut)) continue;
    long score = distance(*strut);
    if ((!best && !nearestBreak) || score < bestScore) nearestBreak = br, bestScore = score;
  }
  if (nearestBreak) {
    const Point p = PointBefore(*nearestBreak);
    node = p.node;
    offset = p.offset;
    return true;
  }
  if (!best) return false;
  // The boundary before the first unit whose middle lies past the point, found by halves:
  // the prefixes' widths only grow, and a one-line field's piece is its whole text.
  lh::position pos = best->el->get_placement();
  auto beforeMiddle = [&](int k) { return px - pos.x < (m.PrefixWidth(*best, k - 1) + m.PrefixWidth(*best, k)) / 2; };
  int low = 1, high = Impl::ShownLength(*best) + 1;  // the first unit (1-based) the point is before
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (beforeMiddle(mid))
      high = mid;
    else
      low = mid + 1;
  }
  const int units = low - 1;
  node = best->text;
  offset = best->offset + units;
  return true;
}

}  // namespace html

namespace html {

namespace {

// Builds rendered text: runs of white space become one space, dropped at the start and end
// of lines; block boundaries ask for one line break, which the next text honours.
class TextBuilder {
 public:
  void Word(std::u16string_view text) {
    if (text.empty()) return;
    if (breakPending_ && !out_.empty() && !EndsWithBreak()) out_ += u"\r\n";
    breakPending_ = false;
    if (spacePending_ && !out_.empty() && !EndsWithBreak()) out_ += u' ';
    spacePending_ = cellStart_ = false;
    out_.append(text);
  }
  void Space() { spacePending_ = !cellStart_; }
  // A cell's edge: nothing stands between cells, nor at the start of a cell.
  void CellEdge() {
    spacePending_ = false;
    cellStart_ = true;
  }
  void Block() {
    breakPending_ = true;
    spacePending_ = false;
  }
  // A line break ends its line after the block boundary before it: a break alone in a
  // block after text makes an empty line.
  void Break() {
    if (breakPending_ && !out_.empty() && !EndsWithBreak()) out_ += u"\r\n";
    out_ += u"\r\n";
    breakPending_ = spacePending_ = false;
  }
  // Preformatted text, as it stands (line feeds as CR LF).
  void Pre(std::u16string_view text) {
    if (text.empty()) return;
    Word(u"");
    if (breakPending_ && !out_.empty() && !EndsWithBreak()) out_ += u"\r\n";
    breakPending_ = spacePending_ = false;
    for (char16_t c : text) {
      if (c == u'\r') continue;
      if (c == u'\n')
        out_ += u"\r\n";
      else
        out_ += c;
    }
  }
  std::u16string Take() {
    while (out_.size() >= 2 && EndsWithBreak()) out_.resize(out_.size() - 2);
    return std::move(out_);
  }

 private:
  bool EndsWithBreak() const { return out_.size() >= 2 && out_[out_.size() - 2] == u'\r' && out_.back() == u'\n'; }
  std::u16string out_;
  bool spacePending_ = false;
  bool breakPending_ = false;
  bool cellStart_ = false;
};

bool IsBlockDisplay(lh::style_display d) {
  return d == lh::display_block || d == lh::display_list_item || d == lh::display_table ||
         d == lh::display_table_caption || d == lh::display_table_row;
}

bool IsTableInternal(const Node* n) {
  const Element* e = As<Element>(const_cast<Node*>(n));
  return e && (e->Is(Tag::Table) || e->Is(Tag::TBody) || e->Is(Tag::THead) || e->Is(Tag::TFoot) || e->Is(Tag::Tr));
}

}  // namespace

bool LitehtmlLayout::RenderedText(Element& e, std::u16string& text) {
  lh::element* own = impl_->LaidOut(e);
  text.clear();
  if (!own) return false;
  TextBuilder out;
  struct Item {
    const Node* node;
    bool exit;
  };
  std::vector<Item> stack;
  auto pushChildren = [&](const Node& n) {
    for (auto it = n.Children().rbegin(); it != n.Children().rend(); ++it) stack.push_back({it->get(), false});
  };
  pushChildren(e);
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    const Node* node = item.node;
    if (const Text* t = As<Text>(const_cast<Node*>(node))) {
      if (IsTableInternal(t->Parent())) continue;
      lh::element* parent = impl_->BoxOf(*t->ParentElement());
      for (const Element* a = t->ParentElement(); !parent && a; a = a->ParentElement()) parent = impl_->BoxOf(*a);
      lh::white_space ws = parent ? parent->get_white_space() : lh::white_space_normal;
      if (ws == lh::white_space_pre || ws == lh::white_space_pre_wrap) {
        out.Pre(t->Data());
        continue;
      }
      const std::u16string& d = t->Data();
      size_t i = 0;
      while (i < d.size()) {
        if (IsWhite(d[i])) {
          out.Space();
          ++i;
          continue;
        }
        size_t j = i;
        while (j < d.size() && !IsWhite(d[j])) ++j;
        out.Word(std::u16string_view(d).substr(i, j - i));
        i = j;
      }
      continue;
    }
    const Element* el = As<Element>(const_cast<Node*>(node));
    if (!el) continue;
    lh::element* box = impl_->BoxOf(*el);
    lh::style_display display = box ? box->get_display() : lh::display_inline;
    if (item.exit) {
      if (el->Is(Tag::Tr)) {
        out.Break();
      } else if (el->Is(Tag::Td) || el->Is(Tag::Th)) {
        out.CellEdge();
      } else if (IsBlockDisplay(display)) {
        out.Block();
      }
      continue;
    }
    if (display == lh::display_none || el->Is(Tag::Script) || el->Is(Tag::Style) || el->Is(Tag::Title)) continue;
    if (el->Is(Tag::Br)) {
      out.Break();
      continue;
    }
    if (el->Is(Tag::Td) || el->Is(Tag::Th)) out.CellEdge();
    if (IsBlockDisplay(display) && !el->Is(Tag::Tr)) out.Block();
    stack.push_back({el, true});
    pushChildren(*el);
  }
  text = out.Take();
  return true;
}

}  // namespace html

namespace html {

namespace {

// clang-format off
constexpr const char* kDisplayNames[] = {"none",         "block",          "inline",          "inline-block",
                                         "inline-table", "list-item",      "table",           "table-caption",
                                         "table-cell",   "table-column",   "table-column-group",
                                         "table-footer-group", "table-header-group", "table-row",
                                         "table-row-group", "inline"};
// clang-format on

// "fontSize" and "font-size" alike, as CSS names them.
std::string CssName(std::u16string_view property) {
  std::string name;
  for (char16_t c : property) {
    if (platform::IsAsciiUpper(c)) {
      name += '-';
      name += char(platform::ToLowerAscii(c));
    } else if (c < 128) {
      name += char(c);
    }
  }
  return name;
}

std::u16string Px(int v) { return platform::FromUtf8(std::to_string(v) + "px"); }

bool IsInheritedProperty(std::string_view name) {
  return name.rfind("font", 0) == 0 || name == "color" || name == "text-align" || name == "white-space" ||
         name == "visibility" || name == "line-height" || name == "text-transform" || name == "list-style-type";
}

}  // namespace

bool LitehtmlLayout::ComputedStyle(Element& e, std::u16string_view property, std::u16string& value) {
  value.clear();
  Impl& m = *impl_;
  if (&e.OwnerDocument() != m.doc.get()) return false;
  m.Ensure();
  lh::element* el = m.BoxOf(e);
  if (!el) return false;
  const std::string name = CssName(property);
  const bool shown = Impl::Displayed(el);
  const bool inlineBox = el->get_display() == lh::display_inline && !el->is_replaced();
  if (name == "display") {
    size_t d = size_t(el->get_display());
    value = platform::FromUtf8(d < std::size(kDisplayNames) ? kDisplayNames[d] : "inline");
    return true;
  }
  if ((name == "width" || name == "height") && shown && !inlineBox) {
    Rect r = m.BorderBox(el);
    value =
        name == "width"
            ? Px(std::max(0, r.w - el->padding_left() - el->padding_right() - el->border_left() - el->border_right()))
            : Px(std::max(0, r.h - el->padding_top() - el->padding_bottom() - el->border_top() - el->border_bottom()));
    return true;
  }
  struct Used {
    const char* name;
    int (lh::element::*get)() const;
  };
  static constexpr Used kUsed[] = {
      // clang-format off
      {"padding-left", &lh::element::padding_left},  {"padding-right", &lh::element::padding_right},
      {"padding-top", &lh::element::padding_top},    {"padding-bottom", &lh::element::padding_bottom},
      // clang-format on
      {"border-left-width", &lh::element::border_left},
      {"border-right-width", &lh::element::border_right},
      {"border-top-width", &lh::element::border_top},
      {"border-bottom-width", &lh::element::border_bottom},
      // clang-format off
      {"margin-left", &lh::element::margin_left},    {"margin-right", &lh::element::margin_right},
      {"margin-top", &lh::element::margin_top},      {"margin-bottom", &lh::element::margin_bottom},
      // clang-format on
  };
  if (shown)
    for (const Used& u : kUsed)
      if (name == u.name) {
        value = Px((el->*u.get)());
        return true;
      }
  if (name == "font-size") {
    value = Px(el->get_font_size());
    return true;
  }
  const char* v = el->get_style_property(name.c_str(), IsInheritedProperty(name), nullptr);
  if (v) {
    value = platform::FromUtf8(v);
  } else if (name == "width" || name == "height") {
    value = u"auto";
  } else if (name == "font-family") {
    value = u"Times New Roman";
  } else if (name == "color") {
    value = u"black";
  }
  return true;
}

}  // namespace html
