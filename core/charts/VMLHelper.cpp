/*
 * Turns coordinates, colours and texts into the markup of single VML elements and hands out the
 * styles that tell chart series apart. The style getters fill the shared static tables through
 * Init on first use and pick from them by a wrapped index. The element writers assemble their
 * output in a Markup buffer and return it with Take. A shape from CreateShape refers by id to a
 * definition from CreateShapeTypeList, so both must end up in one document.
 */
#include "core/charts/VMLHelper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"

std::map<CVMLHelper::ELineStyles, std::string> CVMLHelper::m_cLineStyleMap;
std::vector<CVMLHelper::ELineStyles> CVMLHelper::m_vLineStyles;
std::vector<std::string> CVMLHelper::m_vsMarkerTypes;
std::vector<std::string> CVMLHelper::m_vsMarkerColors;
std::vector<std::string> CVMLHelper::m_vsBarColors;
bool CVMLHelper::m_bInitialized = false;

namespace {

// clang-format off
constexpr const char* kDashStyles[] = {"solid", "shortdash", "shortdot",    "shortdashdot", "shortdashdotdot", "dot",
                                       "dash",  "longdash",  "dashdot",     "longdashdot",  "longdashdotdot"};
// The order is tied to kShapeTypes: CreateShapeTypeList joins name i with shape i, so an entry
// moved in one table must move in the other.
constexpr const char* kMarkerTypes[] = {"TriangleUp", "TriangleDown", "Square",       "Diamond",      "Circle",
                                        "Cross",      "XCross",       "HourGlass",    "TriangleLeft", "TriangleRight"};
// clang-format on
constexpr const char* kMarkerColors[] = {"#0000FF", "#008000", "#FF0000", "#800080", "#FF8C00",
                                         "#800000", "#008080", "#FF00FF", "#00FF00", "#00FFFF"};
constexpr const char* kBarColors[] = {"#00FF00", "#1E90FF", "#FF7F50", "#9370DB", "#008080",
                                      "#FFD700", "#C0C0C0", "#FF00FF", "#00FFFF", "#A0522D"};

struct ShapeType {
  const char* coordsize;
  const char* path;
};
// By marker type, in table order.
constexpr ShapeType kShapeTypes[] = {
    {"100,100", "m 0,75 l 50,0 l 100,75 xe"},
    {"100 100", "m 0,25 l 50,100 l 100,25 xe"},
    {"100 100", "m 10,10 l 10,90 l 90,90 l 90,10 xe"},
    {"100 100", "m 50,0 l 100,50 l 50,100 l 0,50 xe"},
    {"10000 10000",
     "m 9000,4500 l 8847,3335 l 8397,2250 l 7682,1318 l 6750,603 l 5665,153 l 4500,0 l 3335,153 l 2250,603 l "
     "1318,1318 l 603,2250 l 153,3335 l 0,4500 l 153,5665 l 603,6750 l 1318,7682 l 2250,8397 l 3335,8847 l "
     "4500,9000 l 5665,8847 l 6750,8397 l 7682,7682 l 8397,6750 l 8847,5665 xe"},
    {"100 100", "m 10,40 l 40,40 l 40,10 l 60,10 l 60,40 l 90,40 l 90,60 l 60,60 l 60,90 l 40,90 l 40,60 l 10,60 xe"},
    {"100 100", "m 10,20 l 20,10 l 50,50 l 80,10 l 90,20 l 50,50 l 90,80 l 80,90 l 50,50 l 20,90 l 10,80 l 50,50 xe"},
    {"100 100", "m 10,10 l 90,10 l 50,50 l 90,90 l 10,90 l 50,50 xe"},
    {"100 100", "m 0,50 l 80,12 l 80,87 xe"},
    {"100 100", "m 0,12 l 80,50 l 0,87 xe"},
};

// Markup of one element, written through a pointer into a buffer of the size the caller
// expects (on the stack when it is small) and handed out as one string of its exact size.
// Should an element outgrow the expectation, it continues in a larger string. Integers are
// written by hand, never through a locale.
#define LV_MARKUP_INLINE inline __attribute__((always_inline))

class Markup {
 public:
  explicit Markup(size_t expected) {
    if (expected > sizeof m_buffer) Grow(expected);
  }
  // m_begin, m_next and m_end point into this object's own storage, so a copy would write into the
  // buffer of its source.
  Markup(const Markup&) = delete;
  Markup& operator=(const Markup&) = delete;

  LV_MARKUP_INLINE Markup& operator<<(std::string_view text) {
    Append(text.data(), text.size());
    return *this;
  }
  LV_MARKUP_INLINE Markup& operator<<(const char* text) {
    if (text) Append(text, std::strlen(text));
    return *this;
  }
  LV_MARKUP_INLINE Markup& operator<<(int value) {
    // Eleven free characters cover the longest int, -2147483648, so the digits need no further
    // checks.
    if (m_end - m_next < 11) [[unlikely]]
      Grow(2 * Capacity());
    // Negation is done in unsigned arithmetic because -INT_MIN does not fit an int; 0u -
    // 2147483648u gives the right magnitude.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (value < 0) *m_next++ = '-';
    // The digits straight into the buffer: chart coordinates are short.
    int count = 1;
    // The digit count fixes where the number ends, and the digits are then filled in from the
    // back: 305 has count 3 and is written as 5, 0, 3.
    for (unsigned rest = magnitude / 10; rest; rest /= 10) ++count;
    char* p = m_next + count;
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    m_next += count;
    return *this;
  }
  LV_MARKUP_INLINE Markup& operator<<(char c) {
    if (m_next == m_end) [[unlikely]]
      Grow(2 * Capacity());
    *m_next++ = c;
    return *this;
  }
  // Ends the use of this object: a heap string is moved out while the pointers still refer to its
  // old storage. The resize first cuts off the unused tail.
  std::string Take() {
    const size_t length = static_cast<size_t>(m_next - m_begin);
    if (m_begin == m_buffer) return std::string(m_buffer, length);
    m_heap.resize(length);
    return std::move(m_heap);
  }

 private:
  LV_MARKUP_INLINE void Append(const char* text, size_t size) {
    // Adding size before doubling makes room in one step even for a text longer than the whole
    // buffer.
    if (size > static_cast<size_t>(m_end - m_next)) [[unlikely]]
      Grow(2 * (Capacity() + size));
    std::memcpy(m_next, text, size);
    m_next += size;
  }
  size_t Capacity() const { return static_cast<size_t>(m_end - m_begin); }
  // The first growth copies the text out of m_buffer; later ones rely on resize keeping the
  // contents. The pointers are set anew each time, because resize may move the characters.
  void Grow(size_t capacity) {
    const size_t length = static_cast<size_t>(m_next - m_begin);
    if (m_begin == m_buffer) {
      m_heap.resize(capacity);
      std::memcpy(m_heap.data(), m_buffer, length);
    } else {
      m_heap.resize(capacity);
    }
    m_begin = m_heap.data();
    m_next = m_begin + length;
    m_end = m_begin + capacity;
  }

  char m_buffer[512];
  char* m_begin = m_buffer;
  char* m_next = m_buffer;
  char* m_end = m_buffer + sizeof m_buffer;
  std::string m_heap;
};

const char* DashStyle(CVMLHelper::ELineStyles style) {
  const int index = static_cast<int>(style);
  return index >= 0 && index < 11 ? kDashStyles[index] : "";
}

// Switches the fill off as well, since VML fills a path by default and an open polyline would show
// as an area.
void AppendStroke(Markup& out, int weight, const char* color, CVMLHelper::ELineStyles style, int opacity) {
  out << "<v:stroke weight=\"" << weight << "\" color=\"" << color << "\" dashstyle=\"" << DashStyle(style)
      << "\" opacity=\"" << opacity << "%\"></v:stroke><v:fill on=\"false\"></v:fill>";
}

const char* AlignWord(CVMLHelper::ETextAlign align) {
  switch (align) {
    case CVMLHelper::taLeft: return "left";
    case CVMLHelper::taCenter: return "center";
    case CVMLHelper::taRight: return "right";
  }
  return "";
}

// Lengthens a baseline shorter than 100 along one axis so that a text path has room; a
// centred text grows by 100 on each side.
void Lengthen(int& a1, int& a2, CVMLHelper::ETextAlign align) {
  // Widened to long long so that the difference cannot overflow. Left aligned, 10 to 60 becomes 10
  // to 260; centred, it becomes -90 to 160.
  if (std::abs(static_cast<long long>(a1) - a2) >= 100) return;
  switch (align) {
    case CVMLHelper::taLeft: a2 += a1 < a2 ? 200 : -200; break;
    case CVMLHelper::taCenter:
      // Moving a1 first widens the gap in the direction it already has, so the second test chooses
      // the same way. Equal ends count as descending: 50 and 50 become 150 and -50.
      a1 += a1 < a2 ? -100 : 100;
      a2 += a1 < a2 ? 100 : -100;
      break;
    case CVMLHelper::taRight: a1 += a1 < a2 ? -200 : 200; break;
  }
}

}  // namespace

// Must run before a table is read: without it the modulo in GetLineStyle would divide by zero. The
// map is ordered by enum value, so position and value agree.
void CVMLHelper::Init() {
  if (m_bInitialized) return;
  m_bInitialized = true;
  for (int i = 0; i < 11; ++i) m_cLineStyleMap.emplace(static_cast<ELineStyles>(i), kDashStyles[i]);
  for (int i = 0; i < 10; ++i) {
    m_vsMarkerTypes.emplace_back(kMarkerTypes[i]);
    m_vsMarkerColors.emplace_back(kMarkerColors[i]);
    m_vsBarColors.emplace_back(kBarColors[i]);
  }
}

CVMLHelper::ELineStyles CVMLHelper::GetLineStyle(int index) {
  Init();
  auto itr = m_cLineStyleMap.begin();
  // The cast makes a negative index usable: -1 becomes 4294967295, which lands on position 3.
  // Index 12 gives position 1, lsShortDash.
  std::advance(itr, static_cast<unsigned>(index) % m_cLineStyleMap.size());
  return itr->first;
}

std::string CVMLHelper::GetMarkerType(int index) {
  Init();
  return m_vsMarkerTypes[static_cast<unsigned>(index) % 10];
}

std::string CVMLHelper::GetMarkerColor(int index) {
  Init();
  const unsigned i = static_cast<unsigned>(index);
  // Each further ten series move the colour by one against the shape: series 0 and 10 are both
  // TriangleUp, but with colours 0 and 1. A pair of shape and colour first repeats at series 100.
  return m_vsMarkerColors[(i + i / 10) % 10];
}

std::string CVMLHelper::GetBarColor(int index) {
  Init();
  return m_vsBarColors[static_cast<unsigned>(index) % 10];
}

const std::vector<CVMLHelper::ELineStyles>& CVMLHelper::GetLineStyles() {
  Init();
  if (m_vLineStyles.empty()) {
    m_vLineStyles.reserve(m_cLineStyleMap.size());
    for (const auto& [style, dash] : m_cLineStyleMap) m_vLineStyles.push_back(style);
  }
  return m_vLineStyles;
}

const std::vector<std::string>& CVMLHelper::GetMarkerTypes() {
  Init();
  return m_vsMarkerTypes;
}

const std::vector<std::string>& CVMLHelper::GetMarkerColors() {
  Init();
  return m_vsMarkerColors;
}

const std::vector<std::string>& CVMLHelper::GetBarColors() {
  Init();
  return m_vsBarColors;
}

std::string CVMLHelper::CreateText(const char* text, int fontSize, const char* fontFamily, const char* color,
                                   const Corvanta::Rect<int>& baseline, ETextAlign align, const char* extraAttributes) {
  Init();
  int x1 = baseline.left, x2 = baseline.right, y1 = baseline.top, y2 = baseline.bottom;
  // An exactly vertical or horizontal baseline is nudged by a pixel and, if short, lengthened; a
  // slanted one keeps its ends. From (10,20) to (60,20), left aligned, the line ends at (260,21).
  // A single point is handled as vertical: (50,50) gives (51,50) to (50,-150).
  if (x1 == x2) {
    ++x1;
    Lengthen(y1, y2, align);
  }
  if (y1 == y2) {
    ++y2;
    Lengthen(x1, x2, align);
  }
  Markup out(320);
  out << "<v:line from=\"" << x1 << ',' << y1 << "\" to=\"" << x2 << ',' << y2
      << "\" filled=\"t\" fillcolor=\"black\" stroked=\"f\"";
  if (extraAttributes) out << ' ' << extraAttributes;
  out << "><v:fill color=\"" << color << "\"></v:fill><v:stroke></v:stroke><v:path textpathok=\"t\"></v:path>"
      << "<v:textpath style=\"font: " << fontSize << "pt " << fontFamily << "; v-text-align:" << AlignWord(align)
      << "\" on=\"t\" string=\"" << text << "\"></v:textpath></v:line>";
  return out.Take();
}

std::string CVMLHelper::CreateLine(const Corvanta::Rect<int>& line, int weight, const char* color, ELineStyles style,
                                   int opacity) {
  Init();
  Markup out(160);
  // The rectangle serves as a start and an end point and is not normalised, so right may be
  // smaller than left.
  out << "<v:line from=\"" << line.left << ',' << line.top << "\" to=\"" << line.right << ',' << line.bottom << "\">";
  AppendStroke(out, weight, color, style, opacity);
  out << "</v:line>";
  return out.Take();
}

std::string CVMLHelper::CreatePolyline(const std::vector<std::pair<int, int>>& points, int weight, const char* color,
                                       ELineStyles style, int opacity) {
  Init();
  Markup out(160 + points.size() * 12);
  out << "<v:polyline points=\"";
  bool first = true;
  for (const auto& [x, y] : points) {
    if (!first) out << ',';
    first = false;
    out << x << ',' << y;
  }
  out << "\">";
  AppendStroke(out, weight, color, style, opacity);
  out << "</v:polyline>";
  return out.Take();
}

std::string CVMLHelper::CreateShapeTypeList() {
  Init();
  Markup out(2048);
  for (size_t i = 0; i < m_vsMarkerTypes.size(); ++i) {
    out << "<v:shapetype id=\"" << m_vsMarkerTypes[i] << "\" coordsize=\"" << kShapeTypes[i].coordsize << "\" path=\""
        << kShapeTypes[i].path << '"';
    out << (i == 0 ? "></v:shapetype>" : "/>");
  }
  return out.Take();
}

std::string CVMLHelper::CreateShape(int x, int y, const char* markerType, const char* color, int size,
                                    const char* extraAttributes) {
  Init();
  Markup out(160);
  // The marker is centred on (x, y) with integer halves: size 7 at x 100 starts at 97 and covers
  // 97 to 103, size 8 covers 96 to 103.
  out << "<v:shape style=\"left:" << x - size / 2 << "; width:" << size << "; top:" << y - size / 2
      << "; height:" << size << "\" type=\"#" << markerType << "\" fillcolor=\"" << color << "\" strokecolor=\""
      << color << '"';
  if (extraAttributes) out << ' ' << extraAttributes;
  out << "></v:shape>";
  return out.Take();
}

std::string CVMLHelper::CreateRect(const Corvanta::Rect<int>& rect, int strokeWeight, const char* strokeColor,
                                   const char* fillColor, const char* title) {
  Init();
  Markup out(200);
  // Right and bottom belong to the rectangle, hence the + 1: left 10 and right 19 give width 10,
  // and equal edges one pixel.
  out << "<v:rect style=\"left:" << rect.left << "; width:" << rect.right - rect.left + 1 << "; top:" << rect.top
      << "; height:" << rect.bottom - rect.top + 1 << '"';
  if (title) out << " title=\"" << title << '"';
  out << '>';
  // A null colour must switch the stroke off explicitly, because VML draws an outline by default;
  // strokeWeight then has no effect.
  if (strokeColor) {
    out << "<v:stroke weight=\"" << strokeWeight << "\" color=\"" << strokeColor << "\"></v:stroke>";
  } else {
    out << "<v:stroke on=\"false\"></v:stroke>";
  }
  if (fillColor) {
    out << "<v:fill color=\"" << fillColor << "\"></v:fill>";
  } else {
    out << "<v:fill on=\"false\"></v:fill>";
  }
  out << "</v:rect>";
  return out.Take();
}

std::string CVMLHelper::EscapeAttribute(const char* text) {
  if (!text) return std::string();
  // Well-formed UTF-8 first, so that the result is well-formed XML whatever came in.
  const std::string clean = groundwork::ToUtf8(groundwork::FromUtf8(text));
  const std::string escaped =
      groundwork::HtmlEscape(clean.c_str(), /*spaces=*/false, /*lineBreaks=*/true, /*dashes=*/false);
  std::string out;
  out.reserve(escaped.size() + 16);
  for (size_t i = 0; i < escaped.size(); ++i) {
    // Unsigned, so that the bytes of multi-byte UTF-8 characters, 0x80 and up, pass the 0x20 test
    // below instead of counting as negative and being dropped.
    const unsigned char c = static_cast<unsigned char>(escaped[i]);
    if (c == '<') {  // only the line breaks: every "<" of the text is an entity by now
      out += "&lt;br/&gt;";
      // Steps over the rest of the five-character break element; the loop's own increment adds the
      // last step.
      i += 4;
    } else if (c == '\n') {
      out += "&#10;";
    } else if (c == '\r') {
      out += "&#13;";
    } else if (c == '\t') {
      out += "&#9;";
    } else if (c >= 0x20) {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}
