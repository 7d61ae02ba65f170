/*
 * Measures UTF-16 text in pixels and decides which font face draws each character. Font::Create
 * finds a file through fontconfig, opens it with FreeType and fixes its pixel size. GlyphOf and
 * ClusterFace then give characters to the font's own face, numbered 0, or to fallback faces,
 * numbered from 1 in the order they were opened. ForEachCharacter cuts text into characters for
 * FacePieces, MeasureText and LineBoundaries; the latter two add up glyph advances or, for scripts
 * that NeedsShaping picks out, the widths HarfBuzz gives a whole run.
 */
#include "platform/base/TextMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/base/FontSubstitution.h"
#include "platform/base/Utf.h"

namespace platform {

namespace {

constexpr int kDefaultDpi = 96;
// Code points below this have their glyphs cached in a flat array, the others in a map; see
// GlyphOf.
constexpr size_t kLatinRange = 0x800;
constexpr int kDefaultFontCellHeight = 16;

int ReadDpi() {
  const char* text = std::getenv("LV_SCREEN_DPI");
  if (!text) return kDefaultDpi;
  int value = 0;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
  // The whole value must be a number in range: "120" gives 120, but "120dpi" stops at the "d" and
  // gives the default, as "10" does for being too small.
  if (error != std::errc() || *end != 0 || value < 24 || value > 960) return kDefaultDpi;
  return value;
}

// Held while faces are opened and closed, since those calls change the FreeType library object
// that the fonts share. It is not recursive, so code that holds it must not call Create or
// FallbackFace.
std::mutex g_libraryMutex;

FT_Library Library() {
  // Started once, on first use. A failed start is remembered as null and not tried again.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

struct Match {
  std::string file;
  std::string family;
  int index = 0;
};

// The pattern that asks the configuration for the family, weight and slant, with its
// substitutions made; null when fontconfig cannot start.
FcPattern* FontPattern(const std::string& family, int weight, bool italic) {
  static bool initialised = FcInit() == FcTrue;
  if (!initialised) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Fontconfig has its own weight scale, on which OpenType's 400 is 80 and 700 is 200.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before matching or sorting: the first applies the configuration's
  // rules, such as family aliases, and the second fills in properties that are still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// The configuration's best font file for the family, weight and slant.
bool MatchFont(const std::string& family, int weight, bool italic, Match& match) {
  FcPattern* pattern = FontPattern(family, weight, italic);
  if (!pattern) return false;
  FcResult result = FcResultNoMatch;
  // This gives the nearest font rather than an exact one, so match.family can differ from the
  // family asked for.
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    // The strings belong to `found`, so they are copied before it is destroyed.
    match.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch && name)
      match.family = reinterpret_cast<const char*>(name);
    if (FcPatternGetInteger(found, FC_INDEX, 0, &match.index) != FcResultMatch) match.index = 0;
  }
  FcPatternDestroy(found);
  return ok;
}

int RoundPixels(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Lists the fonts that carry exactly this PostScript name instead of matching the nearest one, so
// a font that is not installed gives an empty path rather than a substitute's.
std::string InstalledFontFileOf(const std::string& postScriptName) {
  static bool initialised = FcInit() == FcTrue;
  if (!initialised || postScriptName.empty()) return {};
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
  FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = wanted ? FcFontList(nullptr, pattern, wanted) : nullptr;
  std::string path;
  FcChar8* file = nullptr;
  if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  if (fonts) FcFontSetDestroy(fonts);
  if (wanted) FcObjectSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return path;
}

int ScreenDpiX() {
  // Read once; later changes to the environment have no effect.
  static const int dpi = ReadDpi();
  return dpi;
}

int ScreenDpiY() { return ScreenDpiX(); }

// Opens the family asked for, or else the fallback family, and derives the pixel size and line
// metrics from the face. Null when FreeType cannot start or neither family can be opened. The lock
// is held throughout, which covers both FT_New_Face calls.
std::unique_ptr<Font> Font::Create(const FontDescription& description, size_t maxFallbackFaces) {
  std::lock_guard<std::mutex> lock(g_libraryMutex);
  FT_Library library = Library();
  if (!library) return nullptr;

  std::u16string face = description.face.substr(0, kMaxFaceNameLength);
  std::string family = ToUtf8(SubstituteFontFamily(face));
  Match match;
  FT_Face ftFace = nullptr;
  bool opened = MatchFont(family, description.weight, description.italic, match) &&
                FT_New_Face(library, match.file.c_str(), match.index, &ftFace) == 0;
  if (!opened) {
    ftFace = nullptr;
    // The first attempt may have filled this in before its file failed to open.
    match = Match();
    opened = MatchFont(ToUtf8(kFallbackFontFamily), description.weight, description.italic, match) &&
             FT_New_Face(library, match.file.c_str(), match.index, &ftFace) == 0;
  }
  if (!opened) return nullptr;

  // Ascent and descent as the font's Windows metrics give them, else its horizontal header.
  double unitsPerEm = ftFace->units_per_EM ? ftFace->units_per_EM : 2048;
  double ascentUnits = ftFace->ascender;
  // The header counts the descender as negative below the baseline; here both distances are
  // positive.
  double descentUnits = -static_cast<double>(ftFace->descender);
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascentUnits = os2->usWinAscent;
    descentUnits = os2->usWinDescent;
  }
  // Without usable metrics the em is split 80 to 20, which also keeps the division below away from
  // zero.
  if (ascentUnits + descentUnits <= 0) {
    ascentUnits = unitsPerEm * 0.8;
    descentUnits = unitsPerEm * 0.2;
  }
  int height = description.height;
  // Zero asks for the default of 12 points: at 96 dpi, 12 * 96 / 72 = 16, made negative so that it
  // is read as an em height.
  if (height == 0) height = -RoundPixels(12.0 * ScreenDpiY() / 72.0);
  // A negative height is the em size itself; a positive one is the whole cell, ascent plus
  // descent, and is scaled down to the em. With 2048 units per em, ascent 1854 and descent 434, a
  // cell of 16 gives 16 * 2048 / 2288 = 14.3, so an em of 14 pixels.
  double emPixels = height < 0 ? -height : height * unitsPerEm / (ascentUnits + descentUnits);
  emPixels = std::max(1.0, emPixels);
  FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(std::lround(emPixels)));

  // From here the Font owns the face, and its destructor closes it.
  std::unique_ptr<Font> font(new Font());
  font->m_face = ftFace;
  font->m_file = match.file;
  font->m_family = match.family;
  font->m_weight = description.weight;
  font->m_italic = description.italic;
  font->m_emPixels = static_cast<unsigned>(std::lround(emPixels));
  // Scaled from the rounded em, the size actually set on the face. In the example above 14 / 2048
  // turns 1854 and 434 into 13 and 3, which add up to the 16 asked for.
  double scale = std::lround(emPixels) / unitsPerEm;
  font->m_ascent = RoundPixels(ascentUnits * scale);
  font->m_descent = RoundPixels(descentUnits * scale);
  font->m_latinGlyphs.assign(kLatinRange, Glyph());
  font->m_maxFallbackFaces = std::min(maxFallbackFaces, kMaxFallbackFaces);
  return font;
}

// One shared font, created on first use and owned here. Null if Create failed then, and it stays
// null.
const Font* Font::Default() {
  static const std::unique_ptr<Font> font = Create({std::u16string(kFallbackFontFamily), kDefaultFontCellHeight});
  return font.get();
}

// The faces that draw what the font's own face lacks, in the configuration's order.
struct Font::Fallbacks {
  struct Face {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    std::string family;
  };
  // Set before the sort is tried, so a failed sort is not repeated for each missing character.
  bool sorted = false;
  FcFontSet* candidates = nullptr;  // the configuration's fonts for the family, best first
  // Only ever appended to: cached glyphs and callers hold a face's position plus 1, so removing or
  // reordering entries would make them name another face.
  std::vector<Face> faces;
  // The shapers of the faces (0 the font's own, then the fallbacks), made on first use.
  std::vector<hb_font_t*> shapers;
};

Font::Font() : m_fallbacks(std::make_unique<Fallbacks>()) {}

Font::~Font() {
  std::lock_guard<std::mutex> lock(g_libraryMutex);
  // The shapers hold their own references to the faces, so it does no harm that this one is given
  // up before they are destroyed.
  if (m_face) FT_Done_Face(m_face);
  for (hb_font_t* shaper : m_fallbacks->shapers)
    if (shaper) hb_font_destroy(shaper);
  for (const Fallbacks::Face& f : m_fallbacks->faces) FT_Done_Face(f.face);
  if (m_fallbacks->candidates) FcFontSetDestroy(m_fallbacks->candidates);
}

// Gives the number of the first candidate font that has all the code points, opening it if need
// be, or 0 when none serves. The candidate list is sorted on the first call only.
uint8_t Font::FallbackFace(std::u32string_view codePoints) const {
  Fallbacks& fallbacks = *m_fallbacks;
  if (!fallbacks.sorted) {
    fallbacks.sorted = true;
    if (FcPattern* pattern = FontPattern(m_family, m_weight, m_italic)) {
      FcResult result = FcResultNoMatch;
      // FcTrue trims the list: fonts that add no characters to those before them are left out.
      fallbacks.candidates = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
      FcPatternDestroy(pattern);
    }
  }
  if (!fallbacks.candidates) return 0;
  for (int i = 0; i < fallbacks.candidates->nfont; ++i) {
    FcPattern* candidate = fallbacks.candidates->fonts[i];
    FcCharSet* characters = nullptr;
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &characters) != FcResultMatch ||
        !std::all_of(codePoints.begin(), codePoints.end(),
                     [&](char32_t c) { return FcCharSetHasChar(characters, c); }) ||
        FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch || !file ||
        (FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable))
      continue;
    int index = 0;
    if (FcPatternGetInteger(candidate, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    const std::string path = reinterpret_cast<const char*>(file);
    // Compared by path alone, so other faces in the font's own file are passed over as well.
    if (path == m_file) continue;
    for (size_t k = 0; k < fallbacks.faces.size(); ++k)
      if (fallbacks.faces[k].file == path && fallbacks.faces[k].index == index) return static_cast<uint8_t>(k + 1);
    // At the limit no further face is opened, and the search ends here with 0.
    if (fallbacks.faces.size() >= m_maxFallbackFaces) return 0;
    Fallbacks::Face face{nullptr, path, index, {}};
    {
      std::lock_guard<std::mutex> lock(g_libraryMutex);
      // A file that does not open is passed over for the next candidate.
      if (!Library() || FT_New_Face(Library(), path.c_str(), index, &face.face) != 0) continue;
    }
    // The same pixel size as the font's own face, so that advances from different faces can be
    // added up.
    FT_Set_Pixel_Sizes(face.face, 0, m_emPixels);
    FcChar8* family = nullptr;
    if (FcPatternGetString(candidate, FC_FAMILY, 0, &family) == FcResultMatch && family)
      face.family = reinterpret_cast<const char*>(family);
    fallbacks.faces.push_back(std::move(face));
    // The number is the position plus 1, so the first fallback opened is 1 and 0 stays free for
    // the font's own face.
    return static_cast<uint8_t>(fallbacks.faces.size());
  }
  return 0;
}

// Finds the face and advance of a single code point and caches them, so font files are consulted
// once per code point. A character that no face has keeps face 0 and gets the advance of that
// face's missing-character glyph.
Font::Glyph Font::GlyphOf(char32_t codePoint) const {
  Glyph* cached = nullptr;
  if (codePoint < kLatinRange) {
    cached = &m_latinGlyphs[codePoint];
    // A negative advance marks a slot that has not been measured yet.
    if (cached->advance >= 0) return *cached;
  } else {
    auto found = m_otherGlyphs.find(codePoint);
    if (found != m_otherGlyphs.end()) return found->second;
  }
  Glyph glyph;
  // If measuring fails below, this 0 is what gets cached; a negative value would leave the slot
  // looking unmeasured.
  glyph.advance = 0;
  FT_Face face = m_face;
  FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
  // Control characters draw nothing anywhere; every other missing character is drawn by
  // a fallback face, whose advance counts.
  if (index == 0 && !IsControlCharacter(codePoint)) {
    glyph.face = FallbackFace(std::u32string_view(&codePoint, 1));
    if (glyph.face) {
      face = m_fallbacks->faces[glyph.face - 1].face;
      index = FT_Get_Char_Index(face, codePoint);
    }
  }
  FT_Fixed units = 0;
  // The advance comes in 16.16 fixed point, and adding 0x8000 before the shift rounds it to the
  // nearest pixel: 7.5 is 0x78000, which becomes 0x80000 and so 8.
  if (FT_Get_Advance(face, index, FT_LOAD_DEFAULT, &units) == 0)
    glyph.advance = static_cast<int>((units + 0x8000) >> 16);
  if (cached)
    *cached = glyph;
  else
    m_otherGlyphs.emplace(codePoint, glyph);
  return glyph;
}

FT_Face Font::FaceOf(uint8_t face) const {
  // A number beyond the opened fallbacks also gives the font's own face.
  return face && face <= m_fallbacks->faces.size() ? m_fallbacks->faces[face - 1].face : m_face;
}

const std::string& Font::FaceFamily(uint8_t face) const {
  return face && face <= m_fallbacks->faces.size() ? m_fallbacks->faces[face - 1].family : m_family;
}

// The advance of a code point in a given face, which need not be the one GlyphOf chooses for it
// alone. A letter in face 0 may, for example, be drawn from face 2 because only that one has its
// accent too. The cache serves when both agree; otherwise the face is asked directly.
int Font::AdvanceIn(uint8_t face, char32_t codePoint) const {
  const Glyph glyph = GlyphOf(codePoint);
  if (glyph.face == face) return glyph.advance;
  FT_Face ftFace = FaceOf(face);
  FT_Fixed units = 0;
  if (FT_Get_Advance(ftFace, FT_Get_Char_Index(ftFace, codePoint), FT_LOAD_DEFAULT, &units) != 0) return 0;
  return static_cast<int>((units + 0x8000) >> 16);
}

bool Font::Holds(uint8_t face, std::u32string_view codePoints) const {
  FT_Face ftFace = FaceOf(face);
  return std::all_of(codePoints.begin(), codePoints.end(),
                     [&](char32_t c) { return FT_Get_Char_Index(ftFace, c) != 0; });
}

// Keeps a letter and its marks in one face where possible. The letter's own face is tried first,
// then the font's own, then the fallbacks. `codePoints` must not be empty.
uint8_t Font::ClusterFace(std::u32string_view codePoints) const {
  const uint8_t letter = GlyphOf(codePoints.front()).face;
  if (codePoints.size() == 1 || Holds(letter, codePoints)) return letter;
  if (Holds(0, codePoints)) return 0;
  // The first face that holds the whole character; else the letter's own.
  const uint8_t face = FallbackFace(codePoints);
  return face ? face : letter;
}

bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

namespace {

// Whether the character belongs to the character before it: a combining or spacing mark,
// or a joiner.
bool ExtendsCharacter(char32_t c) {
  // Combining marks start at U+0300, so common text is spared the property lookup.
  if (c < 0x0300) return false;
  const int kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
  return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}

}  // namespace

// Whether a character's width depends on its neighbours, so that adding up single advances would
// be wrong. Arabic beh counts because it joins on both sides, Hebrew alef for its right-to-left
// script and Devanagari ka for its syllabic category; a Han character has none of these and does
// not.
bool NeedsShaping(char32_t c) {
  // Nothing before Hebrew's letters joins, nor belongs to a script that must be shaped.
  if (c < 0x0590) return false;
  if (u_hasBinaryProperty(c, UCHAR_JOIN_CONTROL)) return true;
  switch (u_getIntPropertyValue(c, UCHAR_JOINING_TYPE)) {
    case U_JT_DUAL_JOINING:
    case U_JT_RIGHT_JOINING:
    case U_JT_LEFT_JOINING:
    case U_JT_JOIN_CAUSING: return true;
    default: break;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &status);
  // Characters shared between scripts, such as punctuation, do not call for shaping by themselves.
  if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
    return false;
  return uscript_isRightToLeft(script) || u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY) != U_INSC_OTHER;
}

namespace {

// No kerning, as the drawing layer sets its fonts.
const hb_feature_t& NoKerning() {
  static const hb_feature_t feature = [] {
    hb_feature_t f;
    hb_feature_from_string("-kern", -1, &f);
    return f;
  }();
  return feature;
}

}  // namespace

// Gives the HarfBuzz font of a face, making it on first use. HarfBuzz takes its scale from the
// face at that moment, so the pixel size must already be set, as Create and FallbackFace do. Null
// if it cannot be made.
hb_font_t* Font::Shaper(uint8_t face) const {
  std::vector<hb_font_t*>& shapers = m_fallbacks->shapers;
  if (shapers.size() <= face) shapers.resize(face + 1, nullptr);
  if (!shapers[face]) {
    shapers[face] = hb_ft_font_create_referenced(FaceOf(face));
    // Unhinted, as the drawing layer shapes.
    if (shapers[face]) hb_ft_font_set_load_flags(shapers[face], FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
  }
  return shapers[face];
}

// The width of a run in whole pixels, rounded once for the run and not per glyph: three glyphs of
// 474 units make 1422 / 64 = 22.2, so 22, where rounding each would give 21.
int Font::ShapedWidth(uint8_t face, std::u32string_view codePoints) const {
  hb_font_t* shaper = Shaper(face);
  hb_buffer_t* buffer = hb_buffer_create();
  if (!shaper || !hb_buffer_allocation_successful(buffer)) {
    hb_buffer_destroy(buffer);
    // Unshaped, each glyph by its own advance.
    int nominal = 0;
    for (char32_t c : codePoints) nominal += AdvanceIn(face, c);
    return nominal;
  }
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(codePoints.data()), static_cast<int>(codePoints.size()),
                      0, static_cast<int>(codePoints.size()));
  // Direction, script and language are worked out from the text itself.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(shaper, buffer, &NoKerning(), 1);
  unsigned count = 0;
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  int64_t units = 0;  // 64ths of a pixel
  for (unsigned i = 0; i < count; ++i) units += positions[i].x_advance;
  hb_buffer_destroy(buffer);
  return static_cast<int>(std::llround(units / 64.0));
}

// Gives, for each UTF-16 unit of the run and for its end, the width of what comes before it in
// 64ths of a pixel. The values are left unrounded so that the caller can round each position from
// the start of the run, without errors adding up.
std::vector<int64_t> Font::ShapedWidthsBefore(uint8_t face, std::u16string_view run) const {
  // The advance of the glyphs of each cluster, at the unit the cluster starts.
  std::vector<int64_t> advance(run.size() + 1, 0);
  std::vector<bool> starts(run.size() + 1, false);
  // Marking the end stops the search for the next cluster start below.
  starts[0] = starts[run.size()] = true;
  hb_font_t* shaper = Shaper(face);
  hb_buffer_t* buffer = hb_buffer_create();
  if (shaper && hb_buffer_allocation_successful(buffer)) {
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(run.data()), static_cast<int>(run.size()), 0,
                        static_cast<int>(run.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper, buffer, &NoKerning(), 1);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      // The text was added as UTF-16, so cluster values are offsets into `run`. Right-to-left
      // glyphs arrive in visual order, and filing them by cluster puts them back in text order.
      const size_t cluster = std::min<size_t>(infos[i].cluster, run.size());
      // Added, not assigned, since several glyphs can share a cluster.
      advance[cluster] += positions[i].x_advance;
      starts[cluster] = true;
    }
  } else {
    // Unshaped, each glyph by its own advance.
    for (size_t i = 0; i < run.size(); ++i) {
      const bool pair = i + 1 < run.size() && (run[i] & 0xFC00) == 0xD800 && (run[i + 1] & 0xFC00) == 0xDC00;
      // D83D DE00, for example, gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      const char32_t c = pair ? 0x10000 + ((run[i] - 0xD800) << 10) + (run[i + 1] - 0xDC00) : run[i];
      // Brought to 64ths of a pixel, the unit of the shaped advances.
      advance[i] = int64_t(AdvanceIn(face, c)) * 64;
      starts[i] = true;
      if (pair) ++i;
    }
  }
  hb_buffer_destroy(buffer);
  // A cluster's advance shared out evenly among its units.
  std::vector<int64_t> before(run.size() + 1, 0);
  int64_t width = 0;
  for (size_t start = 0; start < run.size();) {
    size_t end = start + 1;
    while (!starts[end]) ++end;
    // A cluster of two units with advance 640 at the start of the run puts 0 before its first unit
    // and 320 before its second; the next cluster then starts at 640.
    for (size_t i = start; i < end; ++i) before[i] = width + advance[start] * int64_t(i - start) / int64_t(end - start);
    width += advance[start];
    start = end;
  }
  before[run.size()] = width;
  return before;
}

// Cuts the text into characters, each a code point with the marks and joiners that extend it, and
// calls `visit` with its range in UTF-16 units, its code points and its face. `lineBreak` is
// called at each line end, after the character before it has been visited. The ranges refer to
// `text`, so with mnemonics they can take in an "&" that is not shown: in "a&b" the "a" spans 0 to
// 2.
template <class Visit, class LineBreak>
void Font::ForEachCharacter(std::u16string_view text, bool mnemonics, Visit&& visit, LineBreak&& lineBreak) const {
  std::u32string character;  // the code points of the character being read
  size_t begin = 0;
  const auto finish = [&](size_t end) {
    // Makes it harmless to finish at the start of the text or after a line break, where nothing is
    // pending.
    if (character.empty()) return;
    visit(begin, end, std::u32string_view(character), ClusterFace(character));
    character.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    if (text[i] == u'\r' || text[i] == u'\n') {
      finish(at);
      // CR LF is one break, so it is skipped as a pair.
      i += text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
      lineBreak();
      continue;
    }
    if (mnemonics && text[i] == u'&') {
      if (i + 1 >= text.size()) break;  // a lone "&" at the end shows nothing
      if (text[i + 1] != u'&') {        // marks the next character, which is measured
        ++i;
        continue;
      }
      ++i;  // "&&" is one "&"
    }
    char32_t c = text[i++];
    // A surrogate without its partner is kept as a code point of its own.
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    // A mark with nothing before it, or following a control character, starts a character of its
    // own.
    if (character.empty() || IsControlCharacter(character.front()) || !ExtendsCharacter(c)) {
      finish(at);
      begin = at;
    }
    character.push_back(c);
  }
  finish(i);
}

// Groups neighbouring characters drawn by the same face into pieces.
std::vector<Font::FacePiece> Font::FacePieces(std::u16string_view text) const {
  std::vector<FacePiece> pieces;
  ForEachCharacter(
      text, false,
      [&](size_t begin, size_t end, std::u32string_view, uint8_t face) {
        // Line breaks belong to no piece, so equal faces are not enough and the ranges must also
        // touch: "ab\ncd" in one face gives two pieces, at 0 and at 3.
        if (!pieces.empty() && pieces.back().face == face && pieces.back().offset + pieces.back().length == begin)
          pieces.back().length = end - pieces.back().offset;
        else
          pieces.push_back({begin, end - begin, face});
      },
      [] {});
  return pieces;
}

// The widest line's width and the height of all lines. Empty text measures 0 by 0, while a line
// break at the end adds a line: "a\n" is two lines high.
SIZE Font::MeasureText(std::u16string_view text, bool mnemonics) const {
  SIZE size{0, 0};
  if (text.empty()) return size;
  LONG lines = 1;
  LONG width = 0;
  LONG widest = 0;
  // Characters of scripts whose glyphs join or combine are measured shaped, a run of them
  // in one face at a time; every other character by its glyphs' own advances.
  std::u32string shaped;
  uint8_t shapedFace = 0;
  const auto flush = [&] {
    if (!shaped.empty()) width += ShapedWidth(shapedFace, shaped);
    shaped.clear();
  };
  ForEachCharacter(
      text, mnemonics,
      [&](size_t, size_t, std::u32string_view character, uint8_t face) {
        if (NeedsShaping(character.front())) {
          // A run is shaped with a single face, so a change of face ends it.
          if (!shaped.empty() && face != shapedFace) flush();
          shapedFace = face;
          shaped += character;
          return;
        }
        // An unshaped character ends the run before it, so that text on either side is not shaped
        // as if it were adjacent.
        flush();
        for (char32_t c : character) width += AdvanceIn(face, c);
      },
      [&] {
        // The pending run belongs to the line that ends here, so it is added before the width is
        // compared and reset.
        flush();
        widest = std::max(widest, width);
        width = 0;
        ++lines;
      });
  // The last line has no break after it to close its run and compare its width.
  flush();
  widest = std::max(widest, width);
  size.cx = widest;
  size.cy = lines * LineHeight();
  return size;
}

namespace {

// The grapheme cluster boundaries of the text, ascending, its start and end among them.
std::vector<size_t> ClusterBoundaries(std::u16string_view text) {
  std::vector<size_t> boundaries;
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* clusters =
      ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
  // With no boundaries to go by, LineBoundaries keeps only the start and the end of the text.
  if (U_FAILURE(status)) {
    ubrk_close(clusters);
    return boundaries;
  }
  for (int32_t at = ubrk_first(clusters); at != UBRK_DONE; at = ubrk_next(clusters)) boundaries.push_back(size_t(at));
  ubrk_close(clusters);
  return boundaries;
}

}  // namespace

// The places in the first line where one character ends and the next can begin, each with its
// distance in pixels from the line's start. They come in ascending order of offset, beginning with
// {0, 0} even for empty text.
std::vector<Font::Boundary> Font::LineBoundaries(std::u16string_view text) const {
  // Without a line break the search gives npos, which min turns into the full length.
  text = text.substr(0, std::min(text.find_first_of(u"\r\n"), text.size()));
  std::vector<Boundary> boundaries{{0, 0}};
  LONG width = 0;
  // A run of characters shaped together, as MeasureText shapes them, and where they end.
  size_t shapedBegin = 0;
  uint8_t shapedFace = 0;
  std::vector<size_t> shapedEnds;
  const auto flush = [&] {
    if (shapedEnds.empty()) return;
    // The run is one unbroken stretch of `text`, because line breaks have been cut off and no
    // mnemonics are skipped.
    const std::vector<int64_t> before =
        ShapedWidthsBefore(shapedFace, text.substr(shapedBegin, shapedEnds.back() - shapedBegin));
    for (size_t end : shapedEnds)
      boundaries.push_back({end, width + static_cast<LONG>(std::llround(before[end - shapedBegin] / 64.0))});
    // Rounded just as the run's last boundary is, so the text that follows starts exactly there.
    width += static_cast<LONG>(std::llround(before.back() / 64.0));
    shapedEnds.clear();
  };
  ForEachCharacter(
      text, false,
      [&](size_t begin, size_t end, std::u32string_view character, uint8_t face) {
        if (NeedsShaping(character.front())) {
          if (!shapedEnds.empty() && face != shapedFace) flush();
          if (shapedEnds.empty()) shapedBegin = begin, shapedFace = face;
          shapedEnds.push_back(end);
          return;
        }
        flush();
        for (char32_t c : character) width += AdvanceIn(face, c);
        boundaries.push_back({end, width});
      },
      [] {});
  flush();
  // Only where a grapheme cluster ends too.
  const std::vector<size_t> clusters = ClusterBoundaries(text);
  auto cluster = clusters.begin();
  // Both lists ascend, so one pass with a cursor that moves only forward is enough. With
  // boundaries 0, 1, 2, 3 and clusters 0, 1, 3, the boundary at 2 is dropped. The start and end of
  // the text stay in any case.
  std::erase_if(boundaries, [&](const Boundary& b) {
    while (cluster != clusters.end() && *cluster < b.offset) ++cluster;
    return b.offset != 0 && b.offset != text.size() && (cluster == clusters.end() || *cluster != b.offset);
  });
  return boundaries;
}

}  // namespace platform

namespace platform {

// Gives each family name once, in the order fontconfig first lists it. For a font with several
// family names only the first is taken.
std::vector<std::u16string> InstalledFontFamilies() {
  std::vector<std::u16string> families;
  if (FcInit() != FcTrue) return families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  // The empty pattern matches every font, and the object set limits what is fetched to the family.
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    std::u16string name = FromUtf8(reinterpret_cast<const char*>(family));
    if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(std::move(name));
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return families;
}

}  // namespace platform
