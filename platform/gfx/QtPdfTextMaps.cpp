#include "platform/gfx/QtPdfTextMaps.h"

#include <QByteArray>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "platform/base/TextMetrics.h"

namespace gfx {

namespace {

constexpr std::string_view kToUnicode = "/ToUnicode ";

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// Reads a whole number at `at` (after blanks), leaving `at` past it; nothing for none.
std::optional<long long> ReadNumber(std::string_view text, size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  const size_t start = at;
  long long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 18)
    value = value * 10 + (text[at++] - '0');
  if (at == start) return std::nullopt;
  return value;
}

bool ReadWord(std::string_view text, size_t& at, std::string_view word) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (text.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

bool IsPresentationForm(char16_t c) { return (c >= 0xFB00 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE); }

// The characters a presentation form stands for; the form itself where it stands for no
// others. Readers put a glyph's characters where the page draws the glyph, and a line of
// right-to-left letters, drawn right to left, they turn round as a whole: the letters of
// a ligature of such letters ("\u0644\u0627" of lam-alef) are written in the order they are
// drawn, so that they come out as typed.
std::u16string TypedCharacters(char16_t form) {
  const QString decomposed = QString(QChar(form)).normalized(QString::NormalizationForm_KC);
  std::u16string typed;
  bool rightToLeft = true;
  for (QChar c : decomposed) {
    if (c == u' ') continue;
    typed += static_cast<char16_t>(c.unicode());
    rightToLeft = rightToLeft && (c.direction() == QChar::DirAL || c.direction() == QChar::DirR);
  }
  if (rightToLeft) std::reverse(typed.begin(), typed.end());
  return typed.empty() ? std::u16string(1, form) : typed;
}

// One text map: the code of each glyph and the characters it stands for, in the map's
// order, and where its entries stand in the map's text.
struct TextMap {
  std::vector<std::pair<uint32_t, std::u16string>> entries;
  size_t codeDigits = 4;
  size_t entriesStart = 0, entriesEnd = 0;
};

// The digits of a hexadecimal string "<...>" at `at` (after blanks).
std::optional<std::string> ReadHex(std::string_view text, size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at >= text.size() || text[at] != '<') return std::nullopt;
  const size_t end = text.find('>', at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string digits;
  for (size_t i = at + 1; i < end; ++i) {
    if (IsSpace(text[i])) continue;
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    digits += text[i];
  }
  at = end + 1;
  return digits;
}

std::optional<uint32_t> HexCode(const std::string& digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

std::optional<std::u16string> HexCharacters(const std::string& digits) {
  if (digits.size() % 4) return std::nullopt;
  std::u16string units;
  for (size_t i = 0; i < digits.size(); i += 4)
    units += static_cast<char16_t>(std::stoul(digits.substr(i, 4), nullptr, 16));
  return units;
}

// The entries of the map's "beginbfchar" and "beginbfrange" sections; nothing for a map
// that does not read as one.
std::optional<TextMap> ReadTextMap(std::string_view text) {
  TextMap map;
  size_t at = 0;
  bool first = true;
  for (;;) {
    const size_t chars = text.find("beginbfchar", at), ranges = text.find("beginbfrange", at);
    const size_t section = std::min(chars, ranges);
    if (section == std::string_view::npos) break;
    const bool isRange = section == ranges;
    if (first) {
      // From the line of the first section's count.
      map.entriesStart = text.rfind('\n', section) == std::string_view::npos ? 0 : text.rfind('\n', section) + 1;
      first = false;
    }
    at = section + (isRange ? 12 : 11);
    const std::string_view end = isRange ? "endbfrange" : "endbfchar";
    for (;;) {
      size_t probe = at;
      if (ReadWord(text, probe, end)) {
        at = probe;
        break;
      }
      const auto source = ReadHex(text, at);
      if (!source) return std::nullopt;
      const auto from = HexCode(*source);
      if (!from) return std::nullopt;
      map.codeDigits = source->size();
      uint32_t to = *from;
      if (isRange) {
        const auto last = ReadHex(text, at);
        const auto lastCode = last ? HexCode(*last) : std::nullopt;
        if (!lastCode || *lastCode < *from) return std::nullopt;
        to = *lastCode;
        if (to - *from > 0xFFFF) return std::nullopt;
      }
      while (at < text.size() && IsSpace(text[at])) ++at;
      if (isRange && at < text.size() && text[at] == '[') {
        ++at;
        for (uint32_t code = *from; code <= to; ++code) {
          const auto value = ReadHex(text, at);
          const auto characters = value ? HexCharacters(*value) : std::nullopt;
          if (!characters) return std::nullopt;
          map.entries.emplace_back(code, *characters);
        }
        if (!ReadWord(text, at, "]")) return std::nullopt;
        continue;
      }
      const auto value = ReadHex(text, at);
      auto characters = value ? HexCharacters(*value) : std::nullopt;
      if (!characters || characters->empty()) return std::nullopt;
      for (uint32_t code = *from; code <= to; ++code) {
        map.entries.emplace_back(code, *characters);
        ++characters->back();
      }
    }
    map.entriesEnd = at;
  }
  if (first) return std::nullopt;
  return map;
}

std::string Hex(uint32_t value, size_t digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", static_cast<int>(digits), value);
  return buffer;
}

using MapEntries = std::vector<std::pair<uint32_t, std::u16string>>;

// The map's text with its presentation forms replaced and the entries `added` (glyphs it
// left out) put in, its entries written as single codes; nothing when it needs neither.
std::optional<std::string> MendedTextMap(std::string_view text, const MapEntries& added) {
  std::optional<TextMap> map = ReadTextMap(text);
  if (!map) return std::nullopt;
  bool mended = !added.empty();
  map->entries.insert(map->entries.end(), added.begin(), added.end());
  std::stable_sort(map->entries.begin(), map->entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [code, characters] : map->entries) {
    if (std::none_of(characters.begin(), characters.end(), IsPresentationForm)) continue;
    std::u16string typed;
    for (char16_t c : characters) typed += IsPresentationForm(c) ? TypedCharacters(c) : std::u16string(1, c);
    mended = mended || typed != characters;
    characters = std::move(typed);
  }
  if (!mended) return std::nullopt;
  std::string entries;
  // At most a hundred entries a section.
  for (size_t start = 0; start < map->entries.size(); start += 100) {
    const size_t count = std::min<size_t>(100, map->entries.size() - start);
    entries += std::to_string(count) + " beginbfchar\n";
    for (size_t i = start; i < start + count; ++i) {
      entries += "<" + Hex(map->entries[i].first, map->codeDigits) + "> <";
      for (char16_t c : map->entries[i].second) entries += Hex(c, 4);
      entries += ">\n";
    }
    entries += "endbfchar\n";
  }
  size_t rest = map->entriesEnd;
  if (rest < text.size() && text[rest] == '\n') ++rest;
  return std::string(text.substr(0, map->entriesStart)) + entries + std::string(text.substr(rest));
}

struct XrefEntry {
  long long offset = 0;
  int generation = 0;
  bool used = false;
};

// The file's one cross-reference table: its entries by object number, where it starts and
// where its trailer starts; nothing for another layout.
struct Xref {
  std::vector<std::pair<int, XrefEntry>> entries;
  size_t start = 0, trailer = 0, trailerEnd = 0;
};

std::optional<Xref> ReadXref(std::string_view pdf) {
  const size_t keyword = pdf.rfind("startxref");
  if (keyword == std::string_view::npos) return std::nullopt;
  size_t at = keyword + 9;
  const auto start = ReadNumber(pdf, at);
  if (!start || *start <= 0 || static_cast<size_t>(*start) >= keyword) return std::nullopt;
  Xref xref;
  xref.start = static_cast<size_t>(*start);
  xref.trailerEnd = keyword;
  at = xref.start;
  if (!ReadWord(pdf, at, "xref")) return std::nullopt;
  for (;;) {
    size_t probe = at;
    if (ReadWord(pdf, probe, "trailer")) {
      xref.trailer = probe - 7;
      break;
    }
    const auto first = ReadNumber(pdf, at), count = ReadNumber(pdf, at);
    if (!first || !count || *count > 10000000) return std::nullopt;
    for (long long i = 0; i < *count; ++i) {
      XrefEntry entry;
      const auto offset = ReadNumber(pdf, at), generation = ReadNumber(pdf, at);
      while (at < pdf.size() && IsSpace(pdf[at])) ++at;
      if (!offset || !generation || at >= pdf.size() || (pdf[at] != 'n' && pdf[at] != 'f')) return std::nullopt;
      entry.offset = *offset;
      entry.generation = static_cast<int>(*generation);
      entry.used = pdf[at++] == 'n';
      xref.entries.emplace_back(static_cast<int>(*first + i), entry);
    }
  }
  // A file updated since has a table before this one.
  if (pdf.substr(xref.trailer, keyword - xref.trailer).find("/Prev") != std::string_view::npos) return std::nullopt;
  return xref;
}

// The objects the fonts name as their text maps.
std::set<int> TextMapObjects(std::string_view pdf) {
  std::set<int> objects;
  for (size_t at = pdf.find(kToUnicode); at != std::string_view::npos; at = pdf.find(kToUnicode, at)) {
    at += kToUnicode.size();
    size_t probe = at;
    if (const auto number = ReadNumber(pdf, probe); number && *number < 10000000) objects.insert(int(*number));
  }
  return objects;
}

// A part of the file in place of another.
struct Replacement {
  size_t start = 0, end = 0;
  std::string text;
};

// ---- Glyphs beyond U+FFFF ----
// Qt's writer finds each glyph's character among the codes up to U+FFFF alone, and leaves a
// glyph of a character beyond them (an emoji, two units of UTF-16) out of its font's map:
// readers then gave nothing for it. Such a glyph is known by its outline, the same in the
// font subset the file holds as in the installed font it was taken from.

// Where "/<key>" stands in `text` as a whole name, or npos.
size_t FindKey(std::string_view text, std::string_view key) {
  for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    const size_t after = at + key.size();
    if (after >= text.size() || !std::isalnum(static_cast<unsigned char>(text[after]))) return at;
  }
  return std::string_view::npos;
}

// The object number of the reference "/<key> N G R" (or "/<key> [N G R]").
std::optional<int> Reference(std::string_view text, std::string_view key) {
  size_t at = FindKey(text, key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  ReadWord(text, at, "[");
  const auto number = ReadNumber(text, at), generation = ReadNumber(text, at);
  if (!number || !generation || !ReadWord(text, at, "R") || *number >= 10000000) return std::nullopt;
  return static_cast<int>(*number);
}

// The start of object `number` in the file, or npos.
size_t ObjectStart(std::string_view pdf, const Xref& xref, int number) {
  const auto entry = std::find_if(xref.entries.begin(), xref.entries.end(),
                                  [&](const auto& e) { return e.first == number && e.second.used; });
  if (entry == xref.entries.end() || static_cast<size_t>(entry->second.offset) >= pdf.size())
    return std::string_view::npos;
  size_t at = static_cast<size_t>(entry->second.offset);
  const auto read = ReadNumber(pdf, at);
  return read == number ? static_cast<size_t>(entry->second.offset) : std::string_view::npos;
}

// An object's dictionary: from its start to the first ">>" that closes no inner "<<".
std::string_view Dictionary(std::string_view pdf, const Xref& xref, int number) {
  const size_t start = ObjectStart(pdf, xref, number);
  if (start == std::string_view::npos) return {};
  int depth = 0;
  for (size_t at = start; at + 1 < pdf.size() && at < start + 65536; ++at) {
    if (pdf.substr(at, 2) == "<<") {
      ++depth;
      ++at;
    } else if (pdf.substr(at, 2) == ">>") {
      if (--depth == 0) return pdf.substr(start, at + 2 - start);
      ++at;
    }
  }
  return {};
}

// A number written directly, or as a reference to an object that holds it.
std::optional<long long> NumberOf(std::string_view pdf, const Xref& xref, std::string_view dictionary,
                                  std::string_view key) {
  if (const auto object = Reference(dictionary, key)) {
    size_t at = ObjectStart(pdf, xref, *object);
    if (at == std::string_view::npos) return std::nullopt;
    ReadNumber(pdf, at);
    ReadNumber(pdf, at);
    if (!ReadWord(pdf, at, "obj")) return std::nullopt;
    return ReadNumber(pdf, at);
  }
  size_t at = FindKey(dictionary, key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  return ReadNumber(dictionary, at);
}

// The bytes of a stream object, inflated when they are deflated; nothing for another filter.
std::optional<QByteArray> StreamBytes(std::string_view pdf, const Xref& xref, int number) {
  const std::string_view dictionary = Dictionary(pdf, xref, number);
  const auto length = NumberOf(pdf, xref, dictionary, "/Length");
  if (dictionary.empty() || !length || *length <= 0) return std::nullopt;
  size_t at = static_cast<size_t>(dictionary.data() - pdf.data()) + dictionary.size();
  if (!ReadWord(pdf, at, "stream")) return std::nullopt;
  if (at < pdf.size() && pdf[at] == '\r') ++at;
  if (at >= pdf.size() || pdf[at] != '\n' || at + 1 + static_cast<size_t>(*length) > pdf.size()) return std::nullopt;
  QByteArray bytes(pdf.data() + at + 1, static_cast<qsizetype>(*length));
  if (FindKey(dictionary, "/Filter") == std::string_view::npos) return bytes;
  if (dictionary.find("/FlateDecode") == std::string_view::npos) return std::nullopt;
  // qUncompress reads the size the data inflate to from four bytes before them.
  const long long inflated = NumberOf(pdf, xref, dictionary, "/Length1").value_or(*length * 4);
  if (inflated <= 0 || inflated > (64 << 20)) return std::nullopt;
  const uint32_t size = static_cast<uint32_t>(inflated);
  const char head[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
  QByteArray inflatedBytes = qUncompress(QByteArray(head, 4) + bytes);
  if (inflatedBytes.isEmpty()) return std::nullopt;
  return inflatedBytes;
}

// The font whose text map is object `map`: its embedded subset, and the PostScript name of
// the installed font it was taken from; nothing when either cannot be had.
struct EmbeddedFont {
  QRawFont subset;
  std::string name;
};

std::optional<EmbeddedFont> FontOfMap(std::string_view pdf, const Xref& xref, int map) {
  const std::string reference = std::string(kToUnicode) + std::to_string(map) + " ";
  for (size_t at = pdf.find(reference); at != std::string_view::npos; at = pdf.find(reference, at + 1)) {
    const size_t object = pdf.rfind(" obj", at);
    if (object == std::string_view::npos) continue;
    const std::string_view font = pdf.substr(object, at - object);
    const auto descendant = Reference(font, "/DescendantFonts");
    const auto descriptor =
        descendant ? Reference(Dictionary(pdf, xref, *descendant), "/FontDescriptor") : std::nullopt;
    const std::string_view described = descriptor ? Dictionary(pdf, xref, *descriptor) : std::string_view();
    const auto file = Reference(described, "/FontFile2");
    size_t name = FindKey(described, "/FontName");
    if (!file || name == std::string_view::npos) continue;
    name += 9;
    while (name < described.size() && (IsSpace(described[name]) || described[name] == '/')) ++name;
    size_t nameEnd = name;
    while (nameEnd < described.size() && !IsSpace(described[nameEnd]) && described[nameEnd] != '/') ++nameEnd;
    std::string_view fontName = described.substr(name, nameEnd - name);
    if (const size_t plus = fontName.find('+'); plus != std::string_view::npos) fontName.remove_prefix(plus + 1);
    const std::optional<QByteArray> bytes = StreamBytes(pdf, xref, *file);
    if (!bytes) continue;
    EmbeddedFont embedded{QRawFont(*bytes, 1000, QFont::PreferNoHinting), std::string(fontName)};
    if (embedded.subset.isValid()) return embedded;
  }
  return std::nullopt;
}

// How far apart two outlines drawn at the same size lie: the largest distance of their
// points along an axis; nothing when their elements differ.
std::optional<double> OutlineDistance(const QPainterPath& a, const QPainterPath& b) {
  if (a.elementCount() != b.elementCount()) return std::nullopt;
  double distance = 0;
  for (int i = 0; i < a.elementCount(); ++i) {
    const QPainterPath::Element p = a.elementAt(i), q = b.elementAt(i);
    if (p.type != q.type) return std::nullopt;
    distance = std::max({distance, std::abs(p.x - q.x), std::abs(p.y - q.y)});
  }
  return distance;
}
// Qt's writer makes the subset's outlines again from its own paths, so that their control
// points come out a little apart from the installed font's: the nearest outline within a
// twentieth of the em is the glyph's (fonts are read at 1000 pixels to the em).
constexpr double kSameOutline = 50;

// The planes beyond U+FFFF in which characters are looked for.
constexpr std::pair<char32_t, char32_t> kPlanesBeyondBmp[] = {{0x10000, 0x3FFFF}, {0xE0000, 0xE01EF}};

// The outlines of the installed font's glyphs beyond U+FFFF, each read once and kept by the
// kinds of its elements in order, so that a glyph of the subset is measured only against
// those drawn the same way.
class InstalledOutlines {
 public:
  // False when the font cannot be read or draws no character beyond U+FFFF.
  bool Read(const std::string& name) {
    const std::string file = platform::InstalledFontFileOf(name);
    if (file.empty()) return false;
    const QRawFont font(QString::fromStdString(file), 1000, QFont::PreferNoHinting);
    if (!font.isValid()) return false;
    // Each glyph once, as its first character in code order: a character its character
    // map turns into a glyph another one already reached adds nothing.
    std::set<quint32> seen;
    for (const auto& [first, last] : kPlanesBeyondBmp)
      for (char32_t c = first; c <= last; ++c) {
        if (!font.supportsCharacter(c)) continue;
        const QList<quint32> glyph = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (glyph.isEmpty() || !seen.insert(glyph.front()).second) continue;
        QPainterPath outline = font.pathForGlyph(glyph.front());
        if (outline.isEmpty()) continue;
        m_byShape[ShapeOf(outline)].push_back({c, std::move(outline)});
      }
    return !m_byShape.empty();
  }
  // The character whose glyph has the outline nearest to it within kSameOutline; where
  // several share the nearest (a Latin and a Greek capital drawn alike), the first in
  // code order, which a text is likelier to hold.
  std::optional<char32_t> CharacterOf(const QPainterPath& outline) const {
    const auto shape = m_byShape.find(ShapeOf(outline));
    if (shape == m_byShape.end()) return std::nullopt;
    std::optional<char32_t> best;
    double nearest = kSameOutline;
    for (const auto& [c, candidate] : shape->second) {
      const std::optional<double> distance = OutlineDistance(candidate, outline);
      if (!distance || *distance > nearest || (*distance == nearest && best)) continue;
      nearest = *distance;
      best = c;
    }
    return best;
  }
  // How many outlines were read, for tests that count the work of a file.
  size_t Count() const {
    size_t count = 0;
    for (const auto& [shape, outlines] : m_byShape) count += outlines.size();
    return count;
  }

 private:
  static std::string ShapeOf(const QPainterPath& outline) {
    std::string shape;
    shape.reserve(static_cast<size_t>(outline.elementCount()));
    for (int i = 0; i < outline.elementCount(); ++i) shape += static_cast<char>('0' + outline.elementAt(i).type);
    return shape;
  }

  std::map<std::string, std::vector<std::pair<char32_t, QPainterPath>>> m_byShape;
};

thread_local uint64_t t_outlinesRead = 0;

// The entries for the glyphs of the font beyond those the map names, each the character
// beyond U+FFFF whose glyph in the installed font has its outline.
MapEntries GlyphsBeyondBmp(std::string_view pdf, const Xref& xref, int mapNumber, std::string_view mapText) {
  const std::optional<TextMap> map = ReadTextMap(mapText);
  if (!map) return {};
  std::set<uint32_t> named;
  for (const auto& entry : map->entries) named.insert(entry.first);
  const std::optional<EmbeddedFont> font = FontOfMap(pdf, xref, mapNumber);
  if (!font) return {};
  // The subset's glyphs, numbered from 0 (the missing glyph, which stands for nothing).
  const QByteArray maxp = font->subset.fontTable("maxp");
  const uint32_t glyphs = maxp.size() >= 6 ? (uint8_t(maxp[4]) << 8 | uint8_t(maxp[5])) : 0;
  MapEntries added;
  std::optional<InstalledOutlines> installed;  // read at the first glyph the map left out
  for (uint32_t code = 1; code < glyphs; ++code) {
    if (named.count(code)) continue;
    const QPainterPath outline = font->subset.pathForGlyph(code);
    if (outline.isEmpty()) continue;
    if (!installed) {
      installed.emplace();
      if (!installed->Read(font->name)) return {};
      t_outlinesRead += installed->Count();
    }
    const std::optional<char32_t> c = installed->CharacterOf(outline);
    if (!c) continue;
    const QString units = QString::fromUcs4(&*c, 1);
    added.emplace_back(code, std::u16string(reinterpret_cast<const char16_t*>(units.utf16()), units.size()));
  }
  return added;
}

// The object at `offset` written again with its map mended; nothing when its map holds no
// presentation form and leaves no glyph out, or it is not an uncompressed stream of a direct
// length.
std::optional<Replacement> MendedMapObject(std::string_view pdf, const Xref& xref, int number, const XrefEntry& entry) {
  size_t at = static_cast<size_t>(entry.offset);
  if (at >= pdf.size()) return std::nullopt;
  const auto read = ReadNumber(pdf, at), generation = ReadNumber(pdf, at);
  if (read != number || generation != entry.generation || !ReadWord(pdf, at, "obj") || !ReadWord(pdf, at, "<<"))
    return std::nullopt;
  const size_t close = pdf.find(">>", at);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view dictionary = pdf.substr(at, close - at);
  size_t length = dictionary.find("/Length");
  if (length == std::string_view::npos || dictionary.find("/Filter") != std::string_view::npos ||
      dictionary.find('R') != std::string_view::npos)
    return std::nullopt;
  length += 7;
  const auto size = ReadNumber(dictionary, length);
  at = close + 2;
  if (!size || !ReadWord(pdf, at, "stream")) return std::nullopt;
  if (at < pdf.size() && pdf[at] == '\r') ++at;
  if (at >= pdf.size() || pdf[at] != '\n') return std::nullopt;
  const size_t content = at + 1;
  if (content + static_cast<size_t>(*size) > pdf.size()) return std::nullopt;
  const size_t end = pdf.find("endobj", content + static_cast<size_t>(*size));
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view mapText = pdf.substr(content, static_cast<size_t>(*size));
  const std::optional<std::string> mended = MendedTextMap(mapText, GlyphsBeyondBmp(pdf, xref, number, mapText));
  if (!mended) return std::nullopt;
  Replacement replacement;
  replacement.start = static_cast<size_t>(entry.offset);
  replacement.end = end + 6;
  replacement.text = std::to_string(number) + " " + std::to_string(entry.generation) + " obj\n<< /Length " +
                     std::to_string(mended->size()) + " >>\nstream\n" + *mended + "\nendstream\nendobj";
  return replacement;
}

}  // namespace

uint64_t InstalledOutlinesRead() { return t_outlinesRead; }

std::optional<std::string> WithTypedCharactersInTextMaps(std::string_view pdf) {
  const std::set<int> maps = TextMapObjects(pdf);
  if (maps.empty()) return std::nullopt;
  const std::optional<Xref> xref = ReadXref(pdf);
  if (!xref) return std::nullopt;
  std::vector<Replacement> replacements;
  for (const auto& [number, entry] : xref->entries)
    if (entry.used && maps.count(number))
      if (std::optional<Replacement> replacement = MendedMapObject(pdf, *xref, number, entry))
        replacements.push_back(std::move(*replacement));
  if (replacements.empty()) return std::nullopt;
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
  for (size_t i = 1; i < replacements.size(); ++i)
    if (replacements[i].start < replacements[i - 1].end) return std::nullopt;
  if (replacements.back().end > xref->start) return std::nullopt;
  // Where a place of the old file lies in the new one.
  auto moved = [&](size_t offset) {
    long long shift = 0;
    for (const Replacement& r : replacements)
      if (r.start < offset) shift += static_cast<long long>(r.text.size()) - static_cast<long long>(r.end - r.start);
    return static_cast<long long>(offset) + shift;
  };
  std::string out;
  out.reserve(pdf.size() + 4096);
  size_t copied = 0;
  for (const Replacement& r : replacements) {
    out.append(pdf.substr(copied, r.start - copied));
    out += r.text;
    copied = r.end;
  }
  out.append(pdf.substr(copied, xref->start - copied));
  const size_t table = out.size();
  out += "xref\n";
  // Written again as one section per run of numbers, as they stood.
  for (size_t i = 0; i < xref->entries.size();) {
    size_t j = i + 1;
    while (j < xref->entries.size() && xref->entries[j].first == xref->entries[j - 1].first + 1) ++j;
    out += std::to_string(xref->entries[i].first) + " " + std::to_string(j - i) + "\n";
    for (; i < j; ++i) {
      const XrefEntry& e = xref->entries[i].second;
      char line[32];
      std::snprintf(line, sizeof line, "%010lld %05d %c \n", e.used ? moved(static_cast<size_t>(e.offset)) : e.offset,
                    e.generation, e.used ? 'n' : 'f');
      out += line;
    }
  }
  out.append(pdf.substr(xref->trailer, xref->trailerEnd - xref->trailer));
  out += "startxref\n" + std::to_string(table) + "\n%%EOF\n";
  return out;
}

}  // namespace gfx
