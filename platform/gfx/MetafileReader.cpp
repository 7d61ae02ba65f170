/*
 * Reads WMF and EMF metafiles by playing their records into a device context that records the
 * drawing on a surface. ReadMetafile picks the format from the first bytes; ReadWmf or ReadEmf
 * then checks the header, works out the picture's size at 96 dpi and starts a player. Both players
 * share a Player, which holds the context, the object table, the save depth and the budget charged
 * after each record. A WMF is mapped onto the picture while it plays; an EMF plays at the size of
 * its reference device and is then replayed through a scaling matrix. Embedded bitmaps go through
 * DecodeDib.
 */
#include "platform/gfx/MetafileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include "platform/base/CodePage.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/DeviceContext.h"

namespace gfx {

namespace {

// Bounds of what a file may make.
constexpr int kMaxObjects = 65535;
constexpr int kMaxSaveDepth = 1024;
constexpr int kMaxFrameSide = 100000;  // pixels at 96 dpi

// Numbers are put together byte by byte, low byte first, so neither the alignment of the data nor
// the byte order of the host matters. The callers check that the bytes exist.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// The same 16 bits read as signed: 0xFFFF gives -1.
int16_t S16(const uint8_t* p) { return int16_t(U16(p)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }

// Fills a slot for an object that is not drawn with. SelectObject matches none of its three kinds,
// so selecting it leaves the current pen, brush and font alone.
struct Unknown {};
using Object = std::variant<Unknown, LogPen, LogBrush, LogFont>;

// Stops playback when a file makes more than its size allows: what the picture holds may
// reach 64 times the file's size, and 2 MiB more.
class Budget {
 public:
  // A file of 1000 bytes may hold 64000 + 2097152 = 2161152 units of cost. The sum is signed so
  // that it can go below zero.
  explicit Budget(size_t inputSize) : m_left(int64_t(inputSize) * 64 + (int64_t(2) << 20)) {}
  // Charges what the commands added since `from` hold; false once it is spent.
  bool Charge(const RecordingSurface& surface, size_t from) {
    const auto& commands = surface.Commands();
    for (size_t i = from; i < commands.size(); ++i) {
      const RecordedCommand& c = commands[i];
      // A fixed price per command, so that many tiny commands also use up the budget; points,
      // pixels and characters are added on top.
      int64_t cost = int64_t(sizeof(RecordedCommand)) + 64;
      for (const Figure& f : c.Shape().logical) cost += int64_t(f.points.size()) * 32;
      // The width is widened first, so the product is taken in 64 bits.
      cost += int64_t(c.Picture().bitmap.Width()) * c.Picture().bitmap.Height() * 4;
      cost += int64_t(c.Text().run.text.size()) * 16;
      m_left -= cost;
    }
    // Once negative, m_left stays so, since nothing is ever added back. The commands are already
    // recorded by the time they are charged, so playback can overshoot by what one record adds.
    return m_left >= 0;
  }

 private:
  int64_t m_left;
};

// What both players share: the device context, the object table and the bounds.
class Player {
 public:
  Player(RecordingSurface& surface, size_t inputSize) : dc(surface), m_surface(surface), m_budget(inputSize) {
    // The starting background mode; it holds until a record of the file sets another.
    dc.SetBkMode(TRANSPARENT);
  }

  DeviceContext dc;

  // The lowest free slot (WMF) or the given one (EMF); false when out of bounds.
  bool Create(Object object) {
    // WMF create records carry no index: the file counts on the lowest free slot being taken. With
    // slots 0 to 3 in use and 1 deleted, the next object becomes 1, and later select records refer
    // to it by that number.
    for (size_t i = 0; i < m_objects.size(); ++i)
      if (!m_used[i]) return Put(i, std::move(object));
    if (m_objects.size() >= m_tableSize) return false;
    return Put(m_objects.size(), std::move(object));
  }
  bool CreateAt(uint32_t index, Object object) {
    // EMF records name their slot, and index 0 is reserved for the metafile itself. An occupied
    // slot is simply overwritten.
    if (index == 0 || index >= m_tableSize) return false;
    return Put(index, std::move(object));
  }
  void Select(uint32_t index) {
    // An index that is out of range or free is ignored, and the current selection stays.
    if (index >= m_objects.size() || !m_used[index]) return;
    SelectObject(m_objects[index]);
  }
  // Exactly one of the three tests can match, as the variant holds one kind at a time. Stock
  // objects come here directly, without a slot in the table.
  void SelectObject(const Object& object) {
    if (auto* pen = std::get_if<LogPen>(&object)) dc.SelectPen(*pen);
    if (auto* brush = std::get_if<LogBrush>(&object)) dc.SelectBrush(*brush);
    if (auto* font = std::get_if<LogFont>(&object)) dc.SelectFont(*font);
  }
  void Delete(uint32_t index) {
    if (index < m_objects.size()) {
      // The slot is only marked free; the table never shrinks, so the other indexes keep their
      // meaning. The device context is not touched.
      m_used[index] = false;
      m_objects[index] = Unknown{};
    }
  }
  // The file's own table size can lower the limit but not raise it above kMaxObjects. It bounds
  // later creations and allocates nothing.
  void SetTableSize(size_t size) { m_tableSize = std::min<size_t>(size, kMaxObjects); }

  void Save() {
    // A save past the limit is ignored and not counted, so m_depth keeps matching the states
    // really saved.
    if (m_depth >= kMaxSaveDepth) return;
    dc.SaveDC();
    ++m_depth;
  }
  void Restore(int which) {
    // Relative (negative) levels only within what was saved; absolute ones as given.
    if (which < 0 && -which > m_depth) return;
    // The count changes only when the context did restore. From depth 3, Restore(-1) leaves 2;
    // Restore(2) goes back to the state of the second save and leaves 1, because that state and
    // the ones above it are used up.
    if (dc.RestoreDC(which)) m_depth = which < 0 ? m_depth + which : std::max(0, which - 1);
  }

  // Records `from` on; false when the picture grew beyond its budget.
  size_t Mark() const { return m_surface.Commands().size(); }
  // Play takes Mark before a record and charges from there afterwards, so each command is paid for
  // once.
  bool Charge(size_t from) { return m_budget.Charge(m_surface, from); }

  void Blit(Rect destination, const Bitmap& bitmap, Rect source) {
    if (destination.left > destination.right) std::swap(destination.left, destination.right);
    if (destination.top > destination.bottom) std::swap(destination.top, destination.bottom);
    // Each far edge is clamped no lower than the near edge already clamped, so the source can
    // become empty but never reversed. In a bitmap 100 wide, a source of 80 to 150 becomes 80 to
    // 100, and one of 120 to 150 becomes 100 to 100, which is then skipped.
    source.left = std::clamp(source.left, 0, bitmap.Width());
    source.right = std::clamp(source.right, source.left, bitmap.Width());
    source.top = std::clamp(source.top, 0, bitmap.Height());
    source.bottom = std::clamp(source.bottom, source.top, bitmap.Height());
    if (source.IsEmpty() || destination.IsEmpty()) return;
    dc.StretchBlt(destination, bitmap, source);
  }

 private:
  bool Put(size_t index, Object object) {
    // Both vectors grow together. Slots skipped on the way, which EMF indexes can cause, stay
    // Unknown and unused.
    if (index >= m_objects.size()) {
      m_objects.resize(index + 1);
      m_used.resize(index + 1, false);
    }
    m_objects[index] = std::move(object);
    m_used[index] = true;
    return true;
  }

  RecordingSurface& m_surface;
  Budget m_budget;
  std::vector<Object> m_objects;
  // Runs parallel to m_objects: true where the slot holds a created object, including an Unknown
  // placeholder.
  std::vector<bool> m_used;
  size_t m_tableSize = kMaxObjects;
  // How many saved states are still on the context's stack.
  int m_depth = 0;
};

// The rectangle of a corner and a size. The file's numbers may lie anywhere: the sums are
// taken wide and brought into the range of int.
Rect Extent(int64_t left, int64_t top, int64_t width, int64_t height) {
  return {platform::SaturatedInt(left), platform::SaturatedInt(top), platform::SaturatedInt(left + width),
          platform::SaturatedInt(top + height)};
}

// The source rectangle of a DIB given from its lower-left corner (bottom-up bitmaps).
Rect DibSource(const Bitmap& bitmap, bool bottomUp, int x, int y, int width, int height) {
  // For a bottom-up bitmap 100 high, y = 10 and height = 30 count from the bottom: the top edge is
  // 100 - 10 - 30 = 60 and the bottom edge 90. The widening keeps the subtraction from
  // overflowing.
  return Extent(x, bottomUp ? int64_t(bitmap.Height()) - y - height : y, width, height);
}

bool BottomUp(std::span<const uint8_t> info) {
  // The height is the signed number at byte 8 of a 40-byte or longer header; a negative one means
  // that the top row comes first. The short 12-byte header counts as bottom-up.
  if (info.size() >= 40 && U32(info.data()) >= 40) return S32(info.data() + 8) > 0;
  return true;
}

std::u16string FaceName(std::u16string face) {
  // The name ends at the first NUL. When there is none, find returns npos and the minimum keeps
  // the full length.
  face.resize(std::min(face.find(u'\0'), face.size()));
  return face.empty() ? std::u16string(u"Arial") : face;
}

// 8-bit text in the code page of the font's character set; Windows-1252 for a set that
// has none (the default, symbol and OEM sets).
std::u16string Decoded(std::string_view bytes, const LogFont& font) {
  const int codePage = platform::CharsetCodePage(font.charset);
  return platform::CodePageToUtf16(bytes, codePage ? codePage : 1252);
}

// WMF.

constexpr size_t kPlaceableSize = 22;

// Steps through WMF records, whose sizes and parameters count in 16-bit words. Most records store
// the arguments of the matching GDI call last to first, which is why x is usually read from a
// later word than y. It keeps a reference to the player and a view of the bytes, so both must
// outlive it.
class WmfPlayer {
 public:
  WmfPlayer(Player& player, std::span<const uint8_t> data) : m_p(player), m_data(data) {}

  // The records from `offset` to META_EOF or the end; false with an error when damaged.
  bool Play(size_t offset, std::string& error) {
    while (offset + 6 <= m_data.size()) {
      uint32_t words = U32(&m_data[offset]);
      uint16_t function = U16(&m_data[offset + 4]);
      // The size includes the three words of the record's own header, so anything smaller is
      // damaged and 0 would never advance. Halving the remaining bytes, instead of doubling
      // `words`, avoids overflow: with 20 bytes left, at most 10 words fit.
      if (words < 3 || words > (m_data.size() - offset) / 2) {
        error = "a record runs past the end of the file";
        return false;
      }
      if (function == 0) return true;
      // A record of no parameters may end the file: its parameters start at the end.
      const uint8_t* params = m_data.data() + offset + 6;
      size_t count = words - 3;  // parameter words
      size_t mark = m_p.Mark();
      Record(function, params, count);
      if (!m_p.Charge(mark)) {
        error = "the picture holds more than its size allows";
        return false;
      }
      offset += size_t(words) * 2;
    }
    return true;  // a file without META_EOF keeps what it drew
  }

 private:
  // Parameter word i, signed. Nothing is checked here: each case in Record compares n first.
  static int W(const uint8_t* params, size_t i) { return S16(params + 2 * i); }
  static COLORREF Color(const uint8_t* params, size_t i) {
    // A colour takes two words, the low one first, with red in the lowest byte. The words 0x80FF
    // and 0x0010 give 0x1080FF: red 255, green 128, blue 16. The mask drops the unused top byte.
    return (U16(params + 2 * i) | (uint32_t(U16(params + 2 * i + 2)) << 16)) & 0xFFFFFF;
  }

  // Point arrays, unlike call arguments, store x before y. The caller has checked that first + 2 *
  // n words are there.
  std::vector<Point> Points(const uint8_t* params, size_t first, size_t n) {
    std::vector<Point> points(n);
    for (size_t i = 0; i < n; ++i) points[i] = {W(params, first + 2 * i), W(params, first + 2 * i + 1)};
    return points;
  }

  // The packed DIB from word `dibWord` on: its source (x, y from the lower-left corner of
  // a bottom-up bitmap) into the destination (x, y, width, height).
  void DrawDib(const uint8_t* p, size_t n, size_t dibWord, int x, int y, int width, int height, Rect to) {
    // The callers make sure that n is at least dibWord, so the subtraction cannot wrap. With
    // nothing after the fields the span is empty and decoding returns nothing.
    std::span<const uint8_t> dib(p + 2 * dibWord, (n - dibWord) * 2);
    auto bitmap = DecodePackedDib(dib);
    if (!bitmap) return;
    // `to` carries a corner and a size in the four fields of a Rect. They come from 16-bit words,
    // so plain int sums cannot overflow here.
    m_p.Blit({to.left, to.top, to.left + to.right, to.top + to.bottom}, *bitmap,
             DibSource(*bitmap, BottomUp(dib), x, y, width, height));
  }

  // Plays one record. A record too short for its fields is skipped without an error, and playback
  // goes on with the next one.
  void Record(uint16_t function, const uint8_t* p, size_t n) {
    DeviceContext& dc = m_p.dc;
    switch (function) {
      case 0x001E: m_p.Save(); break;  // SAVEDC
      case 0x0127:                     // RESTOREDC
        if (n >= 1) m_p.Restore(W(p, 0));
        break;
      // clang-format off
      case 0x0201: if (n >= 2) dc.SetBkColor(Color(p, 0)); break;      // SETBKCOLOR
      case 0x0102: if (n >= 1) dc.SetBkMode(W(p, 0)); break;           // SETBKMODE
      case 0x0106: if (n >= 1) dc.SetPolyFillMode(W(p, 0)); break;     // SETPOLYFILLMODE
      case 0x0107: if (n >= 1) dc.SetStretchBltMode(W(p, 0)); break;   // SETSTRETCHBLTMODE
      case 0x0209: if (n >= 2) dc.SetTextColor(Color(p, 0)); break;    // SETTEXTCOLOR
      case 0x012E: if (n >= 1) dc.SetTextAlign(U16(p)); break;         // SETTEXTALIGN
      // clang-format on
      case 0x0103: break;  // SETMAPMODE: the frame's mapping stays
      case 0x020B:
        if (n >= 2) dc.SetWindowOrgEx(W(p, 1), W(p, 0));
        break;      // SETWINDOWORG
      case 0x020C:  // SETWINDOWEXT
        // A zero extent would make the mapping singular, so such a record changes nothing.
        if (n >= 2 && W(p, 0) != 0 && W(p, 1) != 0) dc.SetWindowExtEx(W(p, 1), W(p, 0));
        break;
      case 0x020F:  // OFFSETWINDOWORG
        if (n >= 2) {
          // The offsets are added to the origin in effect, and the sum is set as the new origin.
          Point org = dc.GetWindowOrg();
          dc.SetWindowOrgEx(org.x + W(p, 1), org.y + W(p, 0));
        }
        break;
      case 0x0416:  // INTERSECTCLIPRECT
        if (n >= 4) dc.IntersectClipRect(W(p, 3), W(p, 2), W(p, 1), W(p, 0));
        break;
      case 0x02FA:  // CREATEPENINDIRECT
        // The low four bits hold the pen's style. The width is a point of which only x is used; a
        // record too short still takes a slot, so that later objects keep their numbers.
        if (n >= 5)
          m_p.Create(LogPen{W(p, 0) & 0xF, std::abs(W(p, 1)), Color(p, 3)});
        else
          m_p.Create(Unknown{});
        break;
      case 0x02FC:  // CREATEBRUSHINDIRECT
        if (n >= 4)
          m_p.Create(LogBrush{W(p, 0), Color(p, 1), W(p, 3)});
        else
          m_p.Create(Unknown{});
        break;
      case 0x02FB: {  // CREATEFONTINDIRECT
        if (n < 9) {
          m_p.Create(Unknown{});
          break;
        }
        LogFont font;
        font.height = W(p, 0);
        font.escapement = W(p, 2);
        font.weight = W(p, 4);
        // The single-byte fields lie two to a word: italic in the low byte and underline in the
        // high one, then strikeout and character set in the next word.
        font.italic = (U16(p + 10) & 0xFF) != 0;
        font.underline = (U16(p + 10) >> 8) != 0;
        font.strikeOut = (U16(p + 12) & 0xFF) != 0;
        font.charset = U16(p + 12) >> 8;
        // The name starts at byte 18, after nine words, and has at most 32 bytes or what the
        // record still holds. The character set must be filled in before this, since Decoded picks
        // the code page from it.
        size_t faceBytes = std::min<size_t>((n - 9) * 2, 32);
        font.faceName = FaceName(Decoded(std::string_view(reinterpret_cast<const char*>(p + 18), faceBytes), font));
        m_p.Create(font);
        break;
      }
      // Other objects take a slot too, so that later indexes stay right.
      case 0x00F7:  // CREATEPALETTE
      case 0x01F9:  // CREATEPATTERNBRUSH
      case 0x06FF:  // CREATEREGION
        m_p.Create(Unknown{});
        break;
      case 0x0142:  // DIBCREATEPATTERNBRUSH: drawn in grey
        m_p.Create(LogBrush{BS_SOLID, 0x808080, 0});
        break;
      case 0x012D:
        if (n >= 1) m_p.Select(U16(p));
        break;  // SELECTOBJECT
      case 0x01F0:
        if (n >= 1) m_p.Delete(U16(p));
        break;  // DELETEOBJECT
      case 0x0214:
        if (n >= 2) dc.MoveToEx(W(p, 1), W(p, 0));
        break;  // MOVETO
      case 0x0213:
        if (n >= 2) dc.LineTo(W(p, 1), W(p, 0));
        break;  // LINETO
      case 0x041B:
        if (n >= 4) dc.Rectangle(W(p, 3), W(p, 2), W(p, 1), W(p, 0));
        break;  // RECTANGLE
      case 0x0418:
        if (n >= 4) dc.Ellipse(W(p, 3), W(p, 2), W(p, 1), W(p, 0));
        break;  // ELLIPSE
      case 0x061C:
        // The first two words give the size of the corner ellipse and are passed over; the box is
        // drawn with square corners.
        if (n >= 6) dc.Rectangle(W(p, 5), W(p, 4), W(p, 3), W(p, 2));
        break;        // ROUNDRECT
      case 0x0324:    // POLYGON
      case 0x0325: {  // POLYLINE
        if (n < 1) break;
        size_t count = U16(p);
        // One word for the count and two for each point: a triangle needs 7 words.
        if (1 + 2 * count > n) break;
        std::vector<Point> points = Points(p, 1, count);
        if (function == 0x0324)
          dc.Polygon(points.data(), int(count));
        else
          dc.Polyline(points.data(), int(count));
        break;
      }
      case 0x0538: {  // POLYPOLYGON
        if (n < 1) break;
        size_t polygons = U16(p);
        // Checked before the vector is sized, so the count cannot ask for more entries than the
        // record has words.
        if (1 + polygons > n) break;
        std::vector<int> counts(polygons);
        size_t total = 0;
        // Stores each polygon's count and adds it to the total in one go; the total is checked
        // against the record before a point is read.
        for (size_t i = 0; i < polygons; ++i) total += counts[i] = U16(p + 2 * (1 + i));
        if (1 + polygons + 2 * total > n) break;
        std::vector<Point> points = Points(p, 1 + polygons, total);
        dc.PolyPolygon(points.data(), counts.data(), int(polygons));
        break;
      }
      case 0x0521: {  // TEXTOUT
        if (n < 1) break;
        size_t length = U16(p);
        // The string is padded to a whole word, with y and x behind it. Five bytes take 3 words,
        // so y is word 4, x is word 5 and the record needs at least 6 words.
        size_t stringWords = (length + 1) / 2;
        if (1 + stringWords + 2 > n) break;
        std::u16string text = Decoded(std::string_view(reinterpret_cast<const char*>(p + 2), length), dc.GetFont());
        dc.TextOut(W(p, 1 + stringWords + 1), W(p, 1 + stringWords), text);
        break;
      }
      case 0x0A32: {  // EXTTEXTOUT
        if (n < 4) break;
        size_t length = U16(p + 4);
        int options = U16(p + 6);
        size_t at = 4 + ((options & 0x6) ? 4 : 0);  // ETO_OPAQUE, ETO_CLIPPED carry a rectangle
        // The text starts at word 4, or at word 8 behind a rectangle. Its byte length is rounded
        // up to words before the comparison.
        if (at + (length + 1) / 2 > n) break;
        std::u16string text =
            Decoded(std::string_view(reinterpret_cast<const char*>(p + 2 * at), length), dc.GetFont());
        dc.TextOut(W(p, 1), W(p, 0), text);
        break;
      }
      // The blits: their fields, then a packed DIB from the word after them.
      case 0x0F43:  // STRETCHDIB: rop, usage, source height, width, y, x, destination ditto
        if (n >= 11) DrawDib(p, n, 11, W(p, 6), W(p, 5), W(p, 4), W(p, 3), {W(p, 10), W(p, 9), W(p, 8), W(p, 7)});
        break;
      case 0x0B41:  // DIBSTRETCHBLT: rop, source height, width, y, x, destination ditto
        if (n >= 10) DrawDib(p, n, 10, W(p, 5), W(p, 4), W(p, 3), W(p, 2), {W(p, 9), W(p, 8), W(p, 7), W(p, 6)});
        break;
      case 0x0940:  // DIBBITBLT: rop, source y, x, height, width, destination y, x
        // This blit does not scale, so words 5 and 4 serve as the size of both source and
        // destination.
        if (n >= 8) DrawDib(p, n, 8, W(p, 3), W(p, 2), W(p, 5), W(p, 4), {W(p, 7), W(p, 6), W(p, 5), W(p, 4)});
        break;
      default: break;  // records without a drawing of their own here
    }
  }

  Player& m_p;
  std::span<const uint8_t> m_data;
};

// EMF.

class EmfPlayer {
 public:
  EmfPlayer(Player& player, std::span<const uint8_t> data) : m_p(player), m_data(data) {}

  // Plays the records from `offset` to the end record or the end of the data; false with an error
  // when a size is damaged or the budget is spent.
  bool Play(size_t offset, std::string& error) {
    while (offset + 8 <= m_data.size()) {
      uint32_t type = U32(&m_data[offset]);
      uint32_t size = U32(&m_data[offset + 4]);
      // Here the size is in bytes and includes the 8 bytes of type and size. The lower bound also
      // makes sure that each pass moves forward.
      if (size < 8 || size % 4 != 0 || size > m_data.size() - offset) {
        error = "a record runs past the end of the file";
        return false;
      }
      if (type == 14) return true;  // EOF
      size_t mark = m_p.Mark();
      // The span keeps the record's header, so offsets in Record and its helpers count from the
      // type field, and the first field of a record is at byte 8.
      Record(type, m_data.subspan(offset, size));
      if (!m_p.Charge(mark)) {
        error = "the picture holds more than its size allows";
        return false;
      }
      offset += size;
    }
    return true;
  }

 private:
  static int32_t I(std::span<const uint8_t> r, size_t at) { return S32(r.data() + at); }
  static COLORREF Color(std::span<const uint8_t> r, size_t at) { return U32(r.data() + at) & 0xFFFFFF; }

  // `count` points of 8 or 4 bytes at `at`; none when they run past the record.
  static std::optional<std::vector<Point>> Points(std::span<const uint8_t> r, size_t at, uint64_t count, bool small) {
    size_t each = small ? 4 : 8;
    // The start is tested first, so the subtraction cannot wrap, and dividing avoids an
    // overflowing product. From byte 28 of a 100-byte record, 72 / 8 = 9 full-size points fit, or
    // 18 small ones.
    if (at > r.size() || count > (r.size() - at) / each) return std::nullopt;
    std::vector<Point> points(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* q = r.data() + at + i * each;
      points[i] = small ? Point{S16(q), S16(q + 2)} : Point{S32(q), S32(q + 4)};
    }
    return points;
  }

  // The bitmap of a blit record: the header and pixels at their offsets in the record.
  static std::optional<Bitmap> RecordDib(std::span<const uint8_t> r, size_t fields, bool& bottomUp) {
    // `fields` is where four numbers lie: offset and size of the header, then offset and size of
    // the pixels. Both offsets count from the start of the record.
    if (fields + 16 > r.size()) return std::nullopt;
    uint32_t offInfo = U32(r.data() + fields), cbInfo = U32(r.data() + fields + 4);
    uint32_t offBits = U32(r.data() + fields + 8), cbBits = U32(r.data() + fields + 12);
    if (cbInfo == 0 || offInfo > r.size() || cbInfo > r.size() - offInfo || offBits > r.size() ||
        cbBits > r.size() - offBits)
      return std::nullopt;
    std::span<const uint8_t> info = r.subspan(offInfo, cbInfo);
    // Set only once the ranges are checked; on an earlier return the caller's value stays.
    bottomUp = BottomUp(info);
    return DecodeDib(info, r.subspan(offBits, cbBits));
  }

  // Stock objects follow the Windows numbering and live outside the object table. Brushes 0 to 4
  // run from white to black, 5 is the empty brush, and 6 to 8 are the white, black and empty pens.
  // Numbers not listed leave the selection as it is.
  void Stock(uint32_t index) {
    static const COLORREF greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (index <= 4)
      m_p.SelectObject(LogBrush{BS_SOLID, greys[index], 0});
    else if (index == 5)
      m_p.SelectObject(LogBrush{BS_NULL, 0, 0});
    else if (index == 6)
      m_p.SelectObject(LogPen{PS_SOLID, 0, 0xFFFFFF});
    else if (index == 7)
      m_p.SelectObject(LogPen{PS_SOLID, 0, 0});
    else if (index == 8)
      m_p.SelectObject(LogPen{PS_NULL, 0, 0});
    else if (index >= 10 && index <= 17)
      m_p.SelectObject(LogFont{});
  }

  void Poly(uint32_t type, std::span<const uint8_t> r) {
    DeviceContext& dc = m_p.dc;
    // Types from 85 on store points as 16-bit pairs, the lower ones as 32-bit pairs. Both have the
    // bounds at byte 8, the count at 24 and the points at 28.
    bool small = type >= 85;
    if (r.size() < 28) return;
    auto points = Points(r, 28, U32(r.data() + 24), small);
    // Fewer than two points make no line, and then the current position does not move either.
    if (!points || points->size() < 2) return;
    int n = int(points->size());
    switch (type) {
      case 3:
      case 86: dc.Polygon(points->data(), n); break;
      case 4:
      case 87: dc.Polyline(points->data(), n); break;
      case 6:
      case 89: {  // POLYLINETO: from the current position
        std::vector<Point> line;
        line.reserve(points->size() + 1);
        // The current position becomes the first point, so the new run joins on to what was drawn
        // before.
        line.push_back(m_position);
        line.insert(line.end(), points->begin(), points->end());
        dc.Polyline(line.data(), int(line.size()));
        m_position = points->back();
        // Keeps the context's own position equal to m_position, so that a LINETO that follows
        // starts at the last point.
        dc.MoveToEx(m_position.x, m_position.y);
        break;
      }
      default: break;
    }
  }

  // Draws several polygons or polylines from one record: the number of figures is at byte 24, the
  // total of points at 28, one count per figure from 32 on, and all the points in one run after
  // the counts.
  void PolyPoly(uint32_t type, std::span<const uint8_t> r) {
    if (r.size() < 32) return;
    bool small = type >= 90;
    uint64_t polygons = U32(r.data() + 24), total = U32(r.data() + 28);
    // Also bounds the vector of counts below by the size of the record.
    if (polygons == 0 || polygons > (r.size() - 32) / 4) return;
    std::vector<int> counts(polygons);
    uint64_t sum = 0;
    for (size_t i = 0; i < polygons; ++i) {
      uint32_t count = U32(r.data() + 32 + 4 * i);
      sum += count;
      // A count cut down here is never drawn: its total would need more bytes than a record can
      // have, and Points refuses it.
      counts[i] = int(std::min<uint32_t>(count, uint32_t(std::numeric_limits<int>::max())));
    }
    // The counts must add up to the stated total, as the loops below walk the points by the counts
    // alone.
    if (sum != total) return;
    auto points = Points(r, 32 + 4 * polygons, total, small);
    if (!points) return;
    if (type == 8 || type == 91) {
      m_p.dc.PolyPolygon(points->data(), counts.data(), int(polygons));
      return;
    }
    const Point* at = points->data();
    // Open figures are drawn one by one, with `at` moving through the shared run of points.
    for (int count : counts) {
      m_p.dc.Polyline(at, count);
      at += count;
    }
  }

  void Text(std::span<const uint8_t> r, bool wide) {
    // bounds, graphics mode, scales, then the text: reference point, length, offset,
    // options, rectangle, advances.
    if (r.size() < 76) return;
    Point at{I(r, 36), I(r, 40)};
    uint64_t length = U32(r.data() + 44), offset = U32(r.data() + 48);
    // Taken in 64 bits: a length near the 32-bit limit, doubled for wide text, does not wrap and
    // is refused by the range check.
    uint64_t bytes = length * (wide ? 2 : 1);
    if (offset > r.size() || bytes > r.size() - offset) return;
    std::u16string text;
    if (wide) {
      text.resize(length);
      for (size_t i = 0; i < length; ++i) text[i] = char16_t(U16(r.data() + offset + 2 * i));
    } else {
      text = platform::AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(r.data() + offset), length));
    }
    m_p.dc.TextOut(at.x, at.y, text);
  }

  // Plays one record. Each case checks that the record reaches past its last field, so a field at
  // byte 20 needs n >= 24; shorter records are skipped.
  void Record(uint32_t type, std::span<const uint8_t> r) {
    DeviceContext& dc = m_p.dc;
    size_t n = r.size();
    switch (type) {
      // clang-format off
      case 3: case 4: case 6: case 86: case 87: case 89: Poly(type, r); break;
      case 7: case 8: case 90: case 91: PolyPoly(type, r); break;
      case 9: if (n >= 16 && I(r, 8) != 0 && I(r, 12) != 0) dc.SetWindowExtEx(I(r, 8), I(r, 12)); break;
      case 10: if (n >= 16) dc.SetWindowOrgEx(I(r, 8), I(r, 12)); break;
      case 11: if (n >= 16 && I(r, 8) != 0 && I(r, 12) != 0) dc.SetViewportExtEx(I(r, 8), I(r, 12)); break;
      case 12: if (n >= 16) dc.SetViewportOrgEx(I(r, 8), I(r, 12)); break;
      case 17: if (n >= 12) dc.SetMapMode(I(r, 8)); break;
      case 18: if (n >= 12) dc.SetBkMode(I(r, 8)); break;
      case 19: if (n >= 12) dc.SetPolyFillMode(I(r, 8)); break;
      case 21: if (n >= 12) dc.SetStretchBltMode(I(r, 8)); break;
      case 22: if (n >= 12) dc.SetTextAlign(I(r, 8)); break;
      case 24: if (n >= 12) dc.SetTextColor(Color(r, 8)); break;
      case 25: if (n >= 12) dc.SetBkColor(Color(r, 8)); break;
      // clang-format on
      case 27:  // MOVETOEX
        if (n >= 16) {
          // The position is kept here as well as in the context, because POLYLINETO needs it as
          // the first point of its line.
          m_position = {I(r, 8), I(r, 12)};
          dc.MoveToEx(m_position.x, m_position.y);
        }
        break;
      case 54:  // LINETO
        if (n >= 16) {
          m_position = {I(r, 8), I(r, 12)};
          dc.LineTo(m_position.x, m_position.y);
        }
        break;
      case 30:
        if (n >= 24) dc.IntersectClipRect(I(r, 8), I(r, 12), I(r, 16), I(r, 20));
        break;
      case 33: m_p.Save(); break;
      case 34:
        if (n >= 12) m_p.Restore(I(r, 8));
        break;
      case 37:  // SELECTOBJECT
        if (n >= 12) {
          uint32_t index = U32(r.data() + 8);
          // The top bit marks a stock object, and the rest is its number; without the bit the
          // value is a slot of the table.
          if (index & 0x80000000u)
            Stock(index & 0x7FFFFFFFu);
          else
            m_p.Select(index);
        }
        break;
      case 40:
        if (n >= 12) m_p.Delete(U32(r.data() + 8));
        break;
      case 38:  // CREATEPEN
        if (n >= 28) m_p.CreateAt(U32(r.data() + 8), LogPen{I(r, 12) & 0xF, std::abs(I(r, 16)), Color(r, 24)});
        break;
      case 95:  // EXTCREATEPEN
        // Offsets and sizes of an optional bitmap fill bytes 12 to 27, so the style is at 28, the
        // width at 32 and, behind the brush style, the colour at 40.
        if (n >= 44) m_p.CreateAt(U32(r.data() + 8), LogPen{I(r, 28) & 0xF, std::abs(I(r, 32)), Color(r, 40)});
        break;
      case 39:  // CREATEBRUSHINDIRECT
        if (n >= 24) m_p.CreateAt(U32(r.data() + 8), LogBrush{I(r, 12), Color(r, 16), I(r, 20)});
        break;
      case 93:
      case 94:  // CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT: drawn in grey
        if (n >= 12) m_p.CreateAt(U32(r.data() + 8), LogBrush{BS_SOLID, 0x808080, 0});
        break;
      case 82: {  // EXTCREATEFONTINDIRECTW
        // The slot number ends at byte 12. The font takes 92 bytes from there: 28 of numbers and
        // flags, then 32 characters of two bytes, which is why the name is read from byte 40.
        if (n < 12 + 92) break;
        LogFont font;
        font.height = I(r, 12);
        font.escapement = I(r, 20);
        font.weight = I(r, 28);
        font.italic = r[32] != 0;
        font.underline = r[33] != 0;
        font.strikeOut = r[34] != 0;
        std::u16string face(32, u'\0');
        for (size_t i = 0; i < 32; ++i) face[i] = char16_t(U16(r.data() + 40 + 2 * i));
        font.faceName = FaceName(face);
        m_p.CreateAt(U32(r.data() + 8), font);
        break;
      }
      case 42:
        if (n >= 24) dc.Ellipse(I(r, 8), I(r, 12), I(r, 16), I(r, 20));
        break;
      case 43:
      case 44:
        if (n >= 24) dc.Rectangle(I(r, 8), I(r, 12), I(r, 16), I(r, 20));
        break;
      case 83: Text(r, false); break;
      case 84: Text(r, true); break;
      case 81: {  // STRETCHDIBITS
        if (n < 80) break;
        bool bottomUp = true;
        auto bitmap = RecordDib(r, 48, bottomUp);
        if (!bitmap) break;
        // The source corner and size are at bytes 32 to 47; the destination has its corner at 24
        // and its size at 72, so the two may differ in scale.
        Rect source = DibSource(*bitmap, bottomUp, I(r, 32), I(r, 36), I(r, 40), I(r, 44));
        m_p.Blit(Extent(I(r, 24), I(r, 28), I(r, 72), I(r, 76)), *bitmap, source);
        break;
      }
      case 76:
      case 77: {  // BITBLT, STRETCHBLT
        if (n < 100) break;
        Rect destination = Extent(I(r, 24), I(r, 28), I(r, 32), I(r, 36));
        bool bottomUp = true;
        auto bitmap = RecordDib(r, 84, bottomUp);
        if (!bitmap) {
          // A pixel offset of zero means that the record carries no bitmap. A bitmap that is there
          // but cannot be decoded draws nothing.
          if (U32(r.data() + 92) == 0) dc.FillRect(destination, dc.GetBrush());  // a pattern fill
          break;
        }
        // BITBLT has one size for source and destination. STRETCHBLT adds a source size at bytes
        // 100 and 104, used when the record is long enough to hold it.
        int width = I(r, 32), height = I(r, 36);
        if (type == 77 && n >= 108) {
          width = I(r, 100);
          height = I(r, 104);
        }
        m_p.Blit(destination, *bitmap, DibSource(*bitmap, bottomUp, I(r, 44), I(r, 48), width, height));
        break;
      }
      default: break;  // records without a drawing of their own here
    }
  }

  Player& m_p;
  std::span<const uint8_t> m_data;
  // The current position in logical units, as MOVETOEX, LINETO and POLYLINETO leave it.
  Point m_position;
};

// An inch is 2540 hundredths of a millimetre, so 2540 gives 96 pixels; 21000, which is 210 mm,
// gives 793.7, rounded to 794.
int Pixels(double hundredthsOfMm) { return int(std::lround(hundredthsOfMm * 96 / 2540)); }

bool FrameFits(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

MetafileReadResult Fail(std::string error) { return {std::nullopt, std::move(error)}; }

MetafileReadResult ReadWmf(std::span<const uint8_t> bytes, bool placeable) {
  size_t offset = placeable ? kPlaceableSize : 0;
  // The standard header has 18 bytes, the 9 words asked for below, and follows the placeable
  // header when there is one.
  if (bytes.size() < offset + 18) return Fail("the file is too short for a metafile");
  const uint8_t* header = bytes.data() + offset;
  uint16_t headerWords = U16(header + 2);
  if (U16(header) > 2 || headerWords != 9) return Fail("the metafile header is damaged");
  Rect bounds;
  // Units per inch when no placeable header names them, which makes one unit a twip.
  int inch = 1440;
  if (placeable) {
    bounds = {S16(&bytes[6]), S16(&bytes[8]), S16(&bytes[10]), S16(&bytes[12])};
    inch = U16(&bytes[14]);
    if (inch == 0) return Fail("the metafile names no units per inch");
  } else {
    // Without a placeable header the window the file sets first is its frame.
    for (size_t at = offset + 18; at + 6 <= bytes.size();) {
      uint32_t words = U32(&bytes[at]);
      // A damaged record only ends this search for a frame; Play makes the same check and reports
      // it if the picture has a size.
      if (words < 3 || words > (bytes.size() - at) / 2) break;
      uint16_t function = U16(&bytes[at + 4]);
      if (function == 0) break;
      if (function == 0x020C && words >= 5) {
        // An origin met earlier is already in `bounds`, so the extent is added to it. In both
        // records y lies at byte 6 and x at byte 8, and the search stops at the first extent.
        bounds.right = bounds.left + S16(&bytes[at + 8]);
        bounds.bottom = bounds.top + S16(&bytes[at + 6]);
        break;
      }
      if (function == 0x020B && words >= 5) {
        bounds.left = S16(&bytes[at + 8]);
        bounds.top = S16(&bytes[at + 6]);
      }
      at += size_t(words) * 2;
    }
  }
  // The extents may be negative for a flipped picture, so only their magnitude gives the size.
  // 1440 units at 1440 per inch are 2540 hundredths of a millimetre, or 96 pixels.
  double mmWidth = std::abs(bounds.Width()) * 2540.0 / inch, mmHeight = std::abs(bounds.Height()) * 2540.0 / inch;
  int width = Pixels(mmWidth), height = Pixels(mmHeight);
  if (!FrameFits(width, height)) return Fail("the metafile has no usable size");

  auto surface = std::make_shared<RecordingSurface>(DeviceInfo::Plain(width, height), TextMetricsKind::Font);
  Player player(*surface, bytes.size());
  // The header states how many objects the file uses at once; a count of 0 still leaves room for
  // one.
  player.SetTableSize(std::max<size_t>(U16(header + 10), 1));
  DeviceContext& dc = player.dc;
  // The mode must come before the extents, which cannot be changed in the fixed modes. The signed
  // window extents are kept, so a flipped frame still fills the picture from its own corner.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowOrgEx(bounds.left, bounds.top);
  dc.SetWindowExtEx(bounds.Width(), bounds.Height());
  dc.SetViewportExtEx(width, height);
  WmfPlayer wmf(player, bytes);
  std::string error;
  if (!wmf.Play(offset + size_t(headerWords) * 2, error)) return Fail(error);
  return {MetafilePicture{false, width, height, int(std::lround(mmWidth)), int(std::lround(mmHeight)), surface}, ""};
}

MetafileReadResult ReadEmf(std::span<const uint8_t> bytes) {
  if (bytes.size() < 88) return Fail("the file is too short for a metafile");
  uint32_t headerSize = U32(&bytes[4]);
  if (headerSize < 88 || headerSize > bytes.size() || headerSize % 4 != 0)
    return Fail("the metafile header is damaged");
  // The frame decides the size of the picture, and further down which part of the reference device
  // it shows.
  Rect frame{S32(&bytes[24]), S32(&bytes[28]), S32(&bytes[32]), S32(&bytes[36])};  // hundredths of a mm, inclusive
  int32_t deviceX = S32(&bytes[72]), deviceY = S32(&bytes[76]);
  // The reference device's size is given in millimetres and turned into micrometres. Headers of
  // 108 bytes or more also state it in micrometres, which is finer and used when both numbers are
  // positive.
  double umX = double(S32(&bytes[80])) * 1000, umY = double(S32(&bytes[84])) * 1000;
  if (headerSize >= 108 && S32(&bytes[100]) > 0 && S32(&bytes[104]) > 0) {
    umX = S32(&bytes[100]);
    umY = S32(&bytes[104]);
  }
  if (deviceX <= 0 || deviceY <= 0 || !(umX > 0) || !(umY > 0)) return Fail("the metafile names no reference device");
  double mmWidth = double(frame.right) - frame.left, mmHeight = double(frame.bottom) - frame.top;
  int width = Pixels(mmWidth), height = Pixels(mmHeight);
  if (!FrameFits(width, height)) return Fail("the metafile has no usable size");

  // Played on the reference device, then placed by the frame on the picture's pixels.
  double pxPerHundredthX = deviceX / (umX / 10), pxPerHundredthY = deviceY / (umY / 10);
  // The size of the frame in reference pixels. A device of 1920 pixels over 508000 micrometres has
  // 1920 / 50800 pixels per hundredth of a millimetre, so a frame 2540 wide covers 96 of them.
  double refWidth = mmWidth * pxPerHundredthX, refHeight = mmHeight * pxPerHundredthY;
  if (!(refWidth > 0) || !(refHeight > 0) || refWidth > 1e7 || refHeight > 1e7)
    return Fail("the metafile has no usable size");
  RecordingSurface reference(DeviceInfo::Plain(deviceX, deviceY), TextMetricsKind::Font);
  Player player(reference, bytes.size());
  // The header's count of handles includes the reserved index 0, which CreateAt refuses.
  player.SetTableSize(std::max<uint32_t>(U16(&bytes[56]), 1));
  EmfPlayer emf(player, bytes);
  std::string error;
  // The header is itself the first record, so playback starts right behind it.
  if (!emf.Play(headerSize, error)) return Fail(error);

  auto surface = std::make_shared<RecordingSurface>(DeviceInfo::Plain(width, height), TextMetricsKind::Font);
  double sx = width / refWidth, sy = height / refHeight;
  // Scales the frame to the picture and moves its top left corner to (0, 0): a point at frame.left
  // * pxPerHundredthX maps to x = 0, and one refWidth further right to x = width.
  Matrix toPicture(sx, 0, 0, sy, -frame.left * pxPerHundredthX * sx, -frame.top * pxPerHundredthY * sy);
  reference.Replay(*surface, toPicture, std::nullopt);
  return {MetafilePicture{true, width, height, int(std::lround(mmWidth)), int(std::lround(mmHeight)), surface}, ""};
}

}  // namespace

// The tests exclude one another, so their order does not matter: an EMF starts with the 16-bit
// words 1 and 0, a plain WMF with 1 or 2 followed by 9. Each length check covers the bytes its own
// test reads, and the readers check the full header lengths.
MetafileFormat DetectMetafileFormat(std::span<const uint8_t> bytes) {
  if (bytes.size() >= kPlaceableSize && U32(bytes.data()) == 0x9AC6CDD7u) return MetafileFormat::PlaceableWmf;
  if (bytes.size() >= 44 && U32(bytes.data()) == 1 && U32(bytes.data() + 40) == 0x464D4520u) return MetafileFormat::Emf;
  if (bytes.size() >= 18 && (U16(bytes.data()) == 1 || U16(bytes.data()) == 2) && U16(bytes.data() + 2) == 9)
    return MetafileFormat::Wmf;
  return MetafileFormat::Unknown;
}

MetafileReadResult ReadMetafile(std::span<const uint8_t> bytes) {
  switch (DetectMetafileFormat(bytes)) {
    case MetafileFormat::PlaceableWmf: return ReadWmf(bytes, true);
    case MetafileFormat::Wmf: return ReadWmf(bytes, false);
    case MetafileFormat::Emf: return ReadEmf(bytes);
    case MetafileFormat::Unknown: break;
  }
  return Fail("the file is not a metafile");
}

// Turns a bitmap header with its masks and palette (`info`) and the pixel rows (`bits`) into an
// opaque 32-bit bitmap with the top row first. Returns nothing for a form it does not read or for
// data too short for the stated size.
std::optional<Bitmap> DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  if (info.size() < 12) return std::nullopt;
  uint32_t headerSize = U32(info.data());
  int64_t width = 0, height = 0;
  int bitCount = 0;
  uint32_t compression = 0, colorsUsed = 0;
  size_t paletteEntry = 4;
  if (headerSize == 12) {  // BITMAPCOREHEADER
    width = U16(info.data() + 4);
    height = S16(info.data() + 6);
    bitCount = U16(info.data() + 10);
    // The short header has 16-bit sizes, no compression field and palette entries of three bytes
    // instead of four.
    paletteEntry = 3;
  } else if (headerSize >= 40 && headerSize <= info.size()) {
    width = S32(info.data() + 4);
    height = S32(info.data() + 8);
    bitCount = U16(info.data() + 14);
    compression = U32(info.data() + 16);
    colorsUsed = U32(info.data() + 32);
  } else {
    return std::nullopt;
  }
  bool topDown = height < 0;
  // Held in 64 bits, so even the lowest 32-bit height has a positive counterpart, and the product
  // of width and height below cannot overflow.
  height = std::abs(height);
  if (width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) return std::nullopt;
  // Compression 0 is plain pixels and 3 is plain pixels with explicit colour masks, which make
  // sense only at 16 and 32 bits. Run-length and other packed forms are refused.
  if (compression != 0 && !(compression == 3 && (bitCount == 16 || bitCount == 32))) return std::nullopt;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return std::nullopt;

  size_t at = headerSize;
  // Where no masks are given, 16-bit pixels hold five bits per colour with red on top, and 32-bit
  // pixels hold eight.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
  }
  if (compression == 3) {
    // Headers of 52 bytes or more contain the masks at byte 40. After a 40-byte header they follow
    // as 12 extra bytes, which `at` must then pass to reach the palette.
    size_t maskAt = headerSize >= 52 ? 40 : headerSize;
    if (maskAt + 12 > info.size()) return std::nullopt;
    for (int i = 0; i < 3; ++i) masks[i] = U32(info.data() + maskAt + 4 * i);
    if (headerSize == 40) at += 12;
  }
  std::vector<uint32_t> palette;
  if (bitCount <= 8) {
    // A stated count of 0 means the full palette: 2, 16 or 256 entries for 1, 4 or 8 bits.
    size_t entries = colorsUsed ? std::min<size_t>(colorsUsed, size_t(1) << bitCount) : size_t(1) << bitCount;
    // A palette cut short is used as far as it goes; with no whole entry the bitmap is refused.
    if (at > info.size() || entries > (info.size() - at) / paletteEntry) {
      entries = at > info.size() ? 0 : (info.size() - at) / paletteEntry;
      if (entries == 0) return std::nullopt;
    }
    // Always the full size, with opaque black for missing entries, so that any index a pixel can
    // hold is in range.
    palette.resize(size_t(1) << bitCount, 0xFF000000u);
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* q = info.data() + at + i * paletteEntry;
      palette[i] = 0xFF000000u | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
    }
  }
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes. The next
  // line checks all rows at once, so the loops read without further checks.
  uint64_t stride = ((uint64_t(width) * bitCount + 31) / 32) * 4;
  if (stride * uint64_t(height) > bits.size()) return std::nullopt;

  // Takes the bits under the mask and stretches them to 0 to 255. With the mask 0x7C00, the value
  // 0x4000 shifts down by 10 to 16 out of 31, and 16 * 255 / 31 = 131. The zero test is needed, as
  // the shifting loop would not end without a set bit.
  auto channel = [](uint32_t value, uint32_t mask) -> uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    uint32_t v = (value >> shift) & mask;
    return mask >= 255 ? (v * 255 / mask) & 0xFF : v * 255 / mask;
  };
  Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
  if (bitmap.IsNull()) return std::nullopt;
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* line = bits.data() + stride * uint64_t(row);
    // The first stored row of a bottom-up bitmap is the lowest: with a height of 10, row 0 goes to
    // y = 9.
    int y = int(topDown ? row : height - 1 - row);
    uint32_t* out = bitmap.Bits() + size_t(y) * size_t(width);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t argb = 0;
      switch (bitCount) {
        // Within a byte the leftmost pixel is in the highest bits: pixel 0 is bit 7 here, and the
        // upper four bits in the next case.
        case 1: argb = palette[(line[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: argb = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: argb = palette[line[x]]; break;
        case 16:
        case 32: {
          uint32_t value = bitCount == 16 ? U16(line + 2 * x) : U32(line + 4 * x);
          // The top byte is always set to opaque, so alpha in a 32-bit source is not carried over.
          argb = 0xFF000000u | (channel(value, masks[0]) << 16) | (channel(value, masks[1]) << 8) |
                 channel(value, masks[2]);
          break;
        }
        case 24: {
          const uint8_t* q = line + 3 * x;
          argb = 0xFF000000u | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
          break;
        }
      }
      out[x] = argb;
    }
  }
  return bitmap;
}

// Splits a DIB stored in one piece, where the pixels follow straight after the header, masks and
// palette. It works out the length of that first part and leaves the other checks to DecodeDib.
std::optional<Bitmap> DecodePackedDib(std::span<const uint8_t> dib) {
  if (dib.size() < 12) return std::nullopt;
  uint32_t headerSize = U32(dib.data());
  size_t at;
  if (headerSize == 12) {
    int bitCount = U16(dib.data() + 10);
    // For 8 bits this is 12 + 256 * 3 = 780 bytes; pixels of more than 8 bits have no palette.
    at = 12 + (bitCount <= 8 ? (size_t(1) << bitCount) * 3 : 0);
  } else {
    if (headerSize < 40 || headerSize > dib.size()) return std::nullopt;
    int bitCount = U16(dib.data() + 14);
    uint32_t compression = U32(dib.data() + 16), colorsUsed = U32(dib.data() + 32);
    at = headerSize;
    // Must agree with how DecodeDib steps over the masks, or palette and pixels would be split in
    // the wrong place.
    if (compression == 3 && headerSize == 40) at += 12;
    // With a 40-byte header, 8 bits and 16 colours used, the pixels start at 40 + 4 * 16 = 104.
    if (bitCount <= 8 && bitCount > 0)
      at += 4 * (colorsUsed ? std::min<size_t>(colorsUsed, size_t(1) << bitCount) : size_t(1) << bitCount);
  }
  if (at > dib.size()) return std::nullopt;
  return DecodeDib(dib.subspan(0, at), dib.subspan(at));
}

}  // namespace gfx
