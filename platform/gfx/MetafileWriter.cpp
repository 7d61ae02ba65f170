#include "platform/gfx/MetafileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/MetafileShapes.h"
#include "platform/gfx/QtOutlines.h"

namespace gfx {

namespace {

using namespace metafile;

constexpr int kMaxUnitsPerInch = 1440;
constexpr size_t kMaxWmfCount = 0x7FFF;

// Windows-1252's characters at 0x80 to 0x9F (0 where the code page leaves a byte unused).
// clang-format off
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// clang-format on

// 16-bit records.
class WmfStream {
 public:
  void Record(uint16_t function, std::initializer_list<uint16_t> words) {
    Record(function, std::vector<uint16_t>(words));
  }
  void Record(uint16_t function, const std::vector<uint16_t>& words) {
    uint32_t size = static_cast<uint32_t>(3 + words.size());
    m_maxRecord = std::max(m_maxRecord, size);
    Put32(size);
    Put16(function);
    for (uint16_t w : words) Put16(w);
  }
  const std::vector<uint16_t>& Words() const { return m_words; }
  uint32_t MaxRecord() const { return m_maxRecord; }

 private:
  void Put16(uint16_t w) { m_words.push_back(w); }
  void Put32(uint32_t v) {
    Put16(static_cast<uint16_t>(v & 0xFFFF));
    Put16(static_cast<uint16_t>(v >> 16));
  }
  std::vector<uint16_t> m_words;
  uint32_t m_maxRecord = 0;
};

uint16_t W(int32_t v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }
void AddColor(std::vector<uint16_t>& words, Color c) {
  COLORREF ref = c.ToCOLORREF();
  words.push_back(static_cast<uint16_t>(ref & 0xFFFF));
  words.push_back(static_cast<uint16_t>(ref >> 16));
}
void AddBytes(std::vector<uint16_t>& words, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); i += 2) {
    uint16_t lo = static_cast<uint8_t>(bytes[i]);
    uint16_t hi = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
    words.push_back(static_cast<uint16_t>(lo | hi << 8));
  }
}
void AddPoints(std::vector<uint16_t>& words, const std::vector<Point>& points) {
  for (const Point& p : points) {
    words.push_back(W(p.x));
    words.push_back(W(p.y));
  }
}

// Function numbers.
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SAVEDC = 0x001E;
constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETPOLYFILLMODE = 0x0106;
constexpr uint16_t META_RESTOREDC = 0x0127;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_SETBKCOLOR = 0x0201;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_POLYGON = 0x0324;
constexpr uint16_t META_POLYLINE = 0x0325;
constexpr uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr uint16_t META_TEXTOUT = 0x0521;
constexpr uint16_t META_POLYPOLYGON = 0x0538;
constexpr uint16_t META_STRETCHDIB = 0x0F43;

constexpr uint32_t SRCCOPY = 0x00CC0020;

void WmfPen(WmfStream& out, int style, int width, Color color) {
  std::vector<uint16_t> words{static_cast<uint16_t>(style), W(width), 0};
  AddColor(words, color);
  out.Record(META_CREATEPENINDIRECT, words);
}

void WmfBrush(WmfStream& out, int style, Color color, int hatch) {
  std::vector<uint16_t> words{static_cast<uint16_t>(style)};
  AddColor(words, color);
  words.push_back(static_cast<uint16_t>(hatch));
  out.Record(META_CREATEBRUSHINDIRECT, words);
}

// A piece of a text run that one character set's code page writes.
struct CharsetPiece {
  int charset = 0;
  size_t first = 0;  // its first UTF-16 unit in the run
  std::string bytes;
};

bool IsKana(char16_t c) { return c >= 0x3040 && c <= 0x30FF; }
bool IsHangul(char16_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// The character sets to try for a run: the table's order, except that Japanese (a run
// with kana) or Korean (with hangul) comes before Chinese, whose code page holds many of
// their characters too.
std::vector<platform::FontCharset> CharsetOrder(std::u16string_view text) {
  std::vector<platform::FontCharset> order(platform::FontCharsets().begin(), platform::FontCharsets().end());
  const auto first = [&](int codePage) {
    auto found = std::find_if(order.begin(), order.end(), [&](const auto& c) { return c.codePage == codePage; });
    if (found != order.end()) std::rotate(order.begin(), found, found + 1);
  };
  if (std::any_of(text.begin(), text.end(), IsHangul)) first(949);
  if (std::any_of(text.begin(), text.end(), IsKana)) first(932);
  return order;
}

// The run cut where its characters change code page: a piece goes on in its character
// set while the next character has bytes there, else a new piece takes the first set
// that holds the character. Characters that no code page holds make pieces of their own
// (kOutlineCharset), drawn as their glyphs' outlines.
constexpr int kOutlineCharset = -1;

std::vector<CharsetPiece> CharsetPieces(std::u16string_view text) {
  const std::vector<platform::FontCharset> order = CharsetOrder(text);
  // Each set's converter, opened when a character first asks it.
  std::vector<std::optional<platform::CodePageEncoder>> encoders(order.size());
  const auto encode = [&](size_t set, std::u16string_view character) {
    if (!encoders[set]) encoders[set].emplace(order[set].codePage);
    return (*encoders[set])(character);
  };
  std::vector<CharsetPiece> pieces;
  size_t current = 0;  // the set of the last piece in `order`, unless it is an outline piece
  for (size_t i = 0; i < text.size();) {
    const bool pair =
        text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::u16string_view character = text.substr(i, pair ? 2 : 1);
    std::optional<std::string> bytes;
    if (!pieces.empty() && pieces.back().charset != kOutlineCharset) bytes = encode(current, character);
    if (bytes) {
      pieces.back().bytes += *bytes;
    } else {
      size_t chosen = 0;
      while (chosen < order.size() && !(bytes = encode(chosen, character))) ++chosen;
      if (chosen < order.size()) {
        pieces.push_back({order[chosen].charset, i, *bytes});
        current = chosen;
      } else if (pieces.empty() || pieces.back().charset != kOutlineCharset) {
        pieces.push_back({kOutlineCharset, i, {}});
      }
    }
    i += character.size();
  }
  return pieces;
}

// The fills that draw the run's outline pieces: each piece's glyphs as the Qt surfaces
// draw them, at the piece's place on the base line, in the text's colour.
std::vector<RecordedCommand> OutlineFills(const RecordedCommand& c, const std::vector<CharsetPiece>& pieces) {
  std::vector<RecordedCommand> fills;
  const RecordedText& line = c.Text();
  if (line.deviceEm <= 0 || line.run.font.emSize <= 0) return fills;
  const double radians = line.angle * std::numbers::pi / 180;
  const double ascent = line.run.ascent * line.deviceEm / line.run.font.emSize;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].charset != kOutlineCharset) continue;
    const size_t end = k + 1 < pieces.size() ? pieces[k + 1].first : line.run.text.size();
    double along = 0;
    for (size_t unit = 0; unit < pieces[k].first && unit < line.advances.size(); ++unit) along += line.advances[unit];
    // Along the base line, then down to it across the line (the origin is the box's top).
    const PointD baseline{line.deviceOrigin.x + along * std::cos(radians) - ascent * std::sin(radians),
                          line.deviceOrigin.y + along * std::sin(radians) + ascent * std::cos(radians)};
    RecordedCommand fill;
    fill.kind = CommandKind::Fill;
    fill.clip = c.clip;
    RecordedShape& shape = fill.NewShape();
    shape.fillMode = FillMode::Winding;
    shape.fill.color = line.run.color;
    shape.device =
        QtTextOutlines(line.run.font, std::u16string_view(line.run.text).substr(pieces[k].first, end - pieces[k].first),
                       line.deviceEm, baseline, line.angle);
    if (!shape.device.empty()) fills.push_back(std::move(fill));
  }
  return fills;
}

// The font record of a text command in a character set; the face name in the set's code
// page where it has bytes there.
void WmfFont(WmfStream& out, const RecordedCommand& c, const Scaler& scale, int charset) {
  const RecordedText& line = c.Text();
  const TextRun& run = line.run;
  const uint16_t angle = W(static_cast<int32_t>(std::lround(-line.angle * 10)));
  std::vector<uint16_t> font{W(-scale(line.deviceEm)),
                             0,
                             angle,
                             angle,
                             static_cast<uint16_t>(run.font.style & FontStyleBold ? 700 : 400),
                             static_cast<uint16_t>((run.font.style & FontStyleItalic ? 1 : 0) |
                                                   (run.font.style & FontStyleUnderline ? 1 : 0) << 8),
                             static_cast<uint16_t>((run.font.style & FontStyleStrikeout ? 1 : 0) | charset << 8),
                             0,
                             0};
  const std::u16string family = run.font.family.substr(0, 31);
  std::string face =
      platform::Utf16ToCodePage(family, platform::CharsetCodePage(charset)).value_or(ToWindows1252(family));
  face.resize(31);
  face.resize(32, '\0');
  AddBytes(font, face);
  out.Record(META_CREATEFONTINDIRECT, font);
}

// Each drawing command stands alone: saved state, its clip, its objects in slots 0 and 1
// (selected, then deleted after the state is restored, when nothing selects them). A text
// command comes with its run's character-set pieces.
void WmfCommand(WmfStream& out, const RecordedCommand& c, const Scaler& scale,
                const std::vector<CharsetPiece>& pieces = {}) {
  out.Record(META_SAVEDC, {});
  if (c.clip) {
    out.Record(META_INTERSECTCLIPRECT,
               {W(scale(c.clip->bottom)), W(scale(c.clip->right)), W(scale(c.clip->top)), W(scale(c.clip->left))});
  }
  int firstObject = 0, objects = 0;  // the slots [firstObject, objects) are deleted at the end
  switch (c.kind) {
    case CommandKind::Fill:
    case CommandKind::Stroke: {
      const RecordedShape& shape = c.Shape();
      Shapes shapes = ShapesOf(c, scale);
      // Point and polygon counts are 16-bit: larger figures cannot be written and are left
      // out rather than written with a count that would corrupt the file.
      auto tooLarge = [](const std::vector<Point>& points) { return points.size() > kMaxWmfCount; };
      std::erase_if(shapes.closed, tooLarge);
      std::erase_if(shapes.open, tooLarge);
      if (shapes.closed.size() > kMaxWmfCount) shapes.closed.resize(kMaxWmfCount);
      if (c.kind == CommandKind::Fill) {
        WmfPen(out, 5 /* PS_NULL */, 0, Color(0));
        if (shape.fill.type == BrushType::Hatch) {
          WmfBrush(out, 2 /* BS_HATCHED */, shape.fill.color, static_cast<int>(shape.fill.hatch));
          if (shape.fill.background.GetA() > 0) {
            std::vector<uint16_t> color;
            AddColor(color, shape.fill.background);
            out.Record(META_SETBKCOLOR, color);
            out.Record(META_SETBKMODE, {2 /* OPAQUE */});
          } else {
            out.Record(META_SETBKMODE, {1 /* TRANSPARENT */});
          }
        } else {
          WmfBrush(out, 0 /* BS_SOLID */, shape.fill.color, 0);
        }
        out.Record(META_SETPOLYFILLMODE, {static_cast<uint16_t>(shape.fillMode == FillMode::Winding ? 2 : 1)});
      } else {
        int width = shape.stroke.deviceWidth <= 1 ? 0 : scale(shape.stroke.deviceWidth);
        WmfPen(out, 0 /* PS_SOLID */, width, shape.stroke.color);
        WmfBrush(out, 1 /* BS_NULL */, Color(0), 0);
      }
      objects = 2;
      out.Record(META_SELECTOBJECT, {0});
      out.Record(META_SELECTOBJECT, {1});
      if (shapes.closed.size() == 1) {
        std::vector<uint16_t> words{static_cast<uint16_t>(shapes.closed[0].size())};
        AddPoints(words, shapes.closed[0]);
        out.Record(META_POLYGON, words);
      } else if (shapes.closed.size() > 1) {
        std::vector<uint16_t> words{static_cast<uint16_t>(shapes.closed.size())};
        for (const auto& polygon : shapes.closed) words.push_back(static_cast<uint16_t>(polygon.size()));
        for (const auto& polygon : shapes.closed) AddPoints(words, polygon);
        out.Record(META_POLYPOLYGON, words);
      }
      for (const auto& line : shapes.open) {
        std::vector<uint16_t> words{static_cast<uint16_t>(line.size())};
        AddPoints(words, line);
        out.Record(META_POLYLINE, words);
      }
      break;
    }
    case CommandKind::Text: {
      const RecordedText& line = c.Text();
      const TextRun& run = line.run;
      std::vector<uint16_t> color;
      AddColor(color, run.color);
      out.Record(META_SETTEXTCOLOR, color);
      out.Record(META_SETBKMODE, {1});
      out.Record(META_SETTEXTALIGN, {0});
      // Each piece in a font of its character set, placed by the measured advances along
      // the base line. A piece's font takes the slot its predecessor's does not hold, and
      // the predecessor is deleted once the piece's font is selected.
      const double radians = line.angle * std::numbers::pi / 180;
      double along = 0;
      size_t unit = 0;
      for (size_t k = 0, written = 0; k < pieces.size(); ++k) {
        const CharsetPiece& piece = pieces[k];
        for (; unit < piece.first && unit < line.advances.size(); ++unit) along += line.advances[unit];
        if (piece.charset == kOutlineCharset) continue;  // drawn as outlines after the text
        const int slot = static_cast<int>(written++ % 2);
        WmfFont(out, c, scale, piece.charset);
        out.Record(META_SELECTOBJECT, {static_cast<uint16_t>(slot)});
        if (written > 1) out.Record(META_DELETEOBJECT, {static_cast<uint16_t>(1 - slot)});
        firstObject = slot;
        objects = slot + 1;
        const std::string bytes = piece.bytes.substr(0, kMaxWmfCount);
        std::vector<uint16_t> words{static_cast<uint16_t>(bytes.size())};
        AddBytes(words, bytes);
        Point at = scale(
            PointD{line.deviceOrigin.x + along * std::cos(radians), line.deviceOrigin.y + along * std::sin(radians)});
        words.push_back(W(at.y));
        words.push_back(W(at.x));
        out.Record(META_TEXTOUT, words);
      }
      break;
    }
    case CommandKind::Image: {
      std::optional<Dib> dib = DibOf(c, scale);
      if (!dib) break;
      Point tl = dib->topLeft, br = dib->bottomRight;
      // clang-format off
      std::vector<uint16_t> words{static_cast<uint16_t>(SRCCOPY & 0xFFFF), static_cast<uint16_t>(SRCCOPY >> 16), 0,
                                  W(dib->height), W(dib->width), 0, 0, W(br.y - tl.y), W(br.x - tl.x), W(tl.y), W(tl.x)};
      // clang-format on
      std::string header(40, '\0');
      auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&header[at], &v, 4); };
      put32(0, 40);
      put32(4, static_cast<uint32_t>(dib->width));
      put32(8, static_cast<uint32_t>(dib->height));
      header[12] = 1;   // planes
      header[14] = 24;  // bits per pixel
      put32(20, static_cast<uint32_t>(dib->pixels.size()));
      AddBytes(words, header);
      AddBytes(words, std::string(dib->pixels.begin(), dib->pixels.end()));
      out.Record(META_STRETCHDIB, words);
      break;
    }
    case CommandKind::Page: break;
  }
  out.Record(META_RESTOREDC, {W(-1)});
  for (int i = firstObject; i < objects; ++i) out.Record(META_DELETEOBJECT, {static_cast<uint16_t>(i)});
}

}  // namespace

std::string ToWindows1252(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      bytes += static_cast<char>(c);
      continue;
    }
    const char16_t* found = std::find(std::begin(kHighControls), std::end(kHighControls), c);
    bytes += found != std::end(kHighControls) && c != 0 ? static_cast<char>(0x80 + (found - kHighControls)) : '?';
  }
  return bytes;
}

int WmfUnitsPerInch(const MetafileFrame& frame) {
  int largest = std::max({frame.width, frame.height, 1});
  double fit = std::floor(double(kMaxWmfCoordinate) * frame.dpi / largest);
  return static_cast<int>(std::clamp(fit, 1.0, double(kMaxUnitsPerInch)));
}

// An invisible polygon (null pen, null brush) over the whole frame. Players that fit the
// extent of what is drawn to the picture's size, as libwmf's converters do, take it for
// the frame; without it a drawing that leaves margins is stretched unevenly into them.
void WmfFrameMark(WmfStream& out, int32_t width, int32_t height) {
  out.Record(META_SAVEDC, {});
  WmfPen(out, 5 /* PS_NULL */, 0, Color(0));
  WmfBrush(out, 1 /* BS_NULL */, Color(0), 0);
  out.Record(META_SELECTOBJECT, {0});
  out.Record(META_SELECTOBJECT, {1});
  out.Record(META_POLYGON, {4, 0, 0, W(width), 0, W(width), W(height), 0, W(height)});
  out.Record(META_RESTOREDC, {W(-1)});
  out.Record(META_DELETEOBJECT, {0});
  out.Record(META_DELETEOBJECT, {1});
}

std::vector<uint8_t> WriteWmf(const std::vector<RecordedCommand>& commands, const MetafileFrame& frame) {
  int inch = WmfUnitsPerInch(frame);
  Scaler scale(double(inch) / frame.dpi, kMaxWmfCoordinate);
  int32_t width = scale(double(frame.width));
  int32_t height = scale(double(frame.height));

  WmfStream body;
  body.Record(META_SETMAPMODE, {8 /* MM_ANISOTROPIC */});
  body.Record(META_SETWINDOWORG, {0, 0});
  body.Record(META_SETWINDOWEXT, {W(height), W(width)});
  body.Record(META_SETBKMODE, {1});
  WmfFrameMark(body, width, height);
  for (const RecordedCommand& c : commands) {
    if (c.kind == CommandKind::Page) continue;
    if (c.kind != CommandKind::Text) {
      WmfCommand(body, c, scale);
      continue;
    }
    const std::vector<CharsetPiece> pieces = CharsetPieces(c.Text().run.text);
    WmfCommand(body, c, scale, pieces);
    for (const RecordedCommand& outline : OutlineFills(c, pieces)) WmfCommand(body, outline, scale);
  }
  body.Record(META_EOF, {});

  std::vector<uint16_t> words;
  // Placeable header: key, handle, bounds, units per inch, reserved, checksum.
  words = {0xCDD7, 0x9AC6, 0, 0, 0, W(width), W(height), static_cast<uint16_t>(inch), 0, 0};
  uint16_t checksum = 0;
  for (uint16_t w : words) checksum ^= w;
  words.push_back(checksum);
  uint32_t total = static_cast<uint32_t>(9 + body.Words().size());
  uint32_t maxRecord = body.MaxRecord();
  std::vector<uint16_t> header{1,
                               9,
                               0x0300,
                               static_cast<uint16_t>(total & 0xFFFF),
                               static_cast<uint16_t>(total >> 16),
                               2,
                               static_cast<uint16_t>(maxRecord & 0xFFFF),
                               static_cast<uint16_t>(maxRecord >> 16),
                               0};
  words.insert(words.end(), header.begin(), header.end());
  words.insert(words.end(), body.Words().begin(), body.Words().end());

  std::vector<uint8_t> bytes(words.size() * 2);
  for (size_t i = 0; i < words.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  return bytes;
}

}  // namespace gfx
