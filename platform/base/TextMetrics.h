#pragma once
// Screen resolution and text measurement over fontconfig and FreeType, standing in for a
// screen device context with a selected font. Families pass through the font-substitution
// table; a family that is not installed gets the configuration's nearest match, and the
// always-present fallback family when nothing matches. A character the font's face lacks
// is measured in a face that holds it instead: the first of the configuration's fonts, in
// its order of preference for the family, that holds the whole character (a letter with
// the marks that follow it), so a Chinese character in a Latin face takes the width of its
// CJK glyph, not of the face's empty box. The faces chosen are told with FacePieces, and
// the drawing layer draws each piece in its face, so that what was measured is what is
// drawn. Letters of scripts that join or combine (Arabic, Mongolian, the Indic scripts)
// are measured shaped, as they are drawn. Fonts are meant for one thread at a time (the
// user-interface thread).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/WinTypes.h"

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE;

typedef struct FT_FaceRec_* FT_Face;
struct hb_font_t;

namespace platform {

// Pixels per inch of the screen: the variable LV_SCREEN_DPI (24 to 960) when set, else
// 96. Read once per process.
int ScreenDpiX();
int ScreenDpiY();
// The family names of the installed fonts, each once, in no particular order.
std::vector<std::u16string> InstalledFontFamilies();
// The file of the installed font of that PostScript name ("DejaVuSans-Bold"); empty when
// none has it.
std::string InstalledFontFileOf(const std::string& postScriptName);

// The longest face name a font takes, as in the platform's font record (31 characters).
constexpr size_t kMaxFaceNameLength = 31;

struct FontDescription {
  std::u16string face;  // cut to kMaxFaceNameLength when the font is created
  // Negative: the em height in pixels; positive: the cell height (ascent plus descent);
  // 0: 12 points at the screen's resolution.
  int height = 0;
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  // Angle of the base line in tenths of a degree. Measurement is always along the base
  // line, so the angle does not change a measured size.
  int escapement = 0;
};

// Whether text holding the character must be shaped to be measured and drawn right: a
// letter that joins its neighbours (Arabic, Syriac, Mongolian, N'Ko), a joiner or
// non-joiner, or a character of a right-to-left script or of a script whose letters
// combine into syllables (the Indic and South-East Asian scripts), as the character
// database classifies them.
bool NeedsShaping(char32_t codePoint);
// Whether the character is a control character (C0, DEL, C1): one that no face draws, so
// it is measured in the font's own face and never sends a search through the fallbacks.
bool IsControlCharacter(char32_t codePoint);

class Font {
 public:
  // Null when no font file can be opened at all. At most `maxFallbackFaces` faces are
  // opened for characters the font lacks; past that the font's own face measures them (as
  // its empty box).
  static std::unique_ptr<Font> Create(const FontDescription& description, size_t maxFallbackFaces = kMaxFallbackFaces);
  // The font of a fresh screen device context: the fallback family with a cell height of
  // 16 pixels. Created on first use.
  static const Font* Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The rectangle that drawing the text would cover, from the origin, in pixels: line
  // breaks (CR LF, LF or CR) start new lines, lines are not wrapped, tabs are not
  // expanded; with `mnemonics` a "&" marks the next character and "&&" stands for one
  // "&". An empty text measures (0, 0).
  SIZE MeasureText(std::u16string_view text, bool mnemonics) const;

  // A place in a line where a caret may stand: `offset` UTF-16 units from the line's
  // start, `before` the width of the line before it, in pixels.
  struct Boundary {
    size_t offset = 0;
    LONG before = 0;
  };
  // One line of text (up to its first line break; no mnemonics) laid out once: the
  // boundaries of its characters in order, from its start (0) to its end, never inside a
  // surrogate pair, a letter with its marks or any other grapheme cluster. Each width is
  // what MeasureText gives for the line up to there, except inside a run of a script that
  // is shaped: there it is the width of the glyphs before the boundary in the run shaped
  // whole (a glyph that several characters make is shared out among them).
  std::vector<Boundary> LineBoundaries(std::u16string_view text) const;

  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int LineHeight() const { return m_ascent + m_descent; }
  // The font file that was chosen, and its family.
  const std::string& File() const { return m_file; }
  const std::string& Family() const { return m_family; }

  // A stretch of a line that one face draws: `length` UTF-16 units from `offset`, in
  // `face` (0 the font's own, then 1 + the index of a fallback).
  struct FacePiece {
    size_t offset = 0;
    size_t length = 0;
    uint8_t face = 0;
    friend bool operator==(const FacePiece&, const FacePiece&) = default;
  };
  // One line of text (no mnemonics) cut where the face that MeasureText measures it in
  // changes; line breaks belong to no piece.
  std::vector<FacePiece> FacePieces(std::u16string_view text) const;
  // The family of a face of the pieces (that of an unknown face is the font's own).
  const std::string& FaceFamily(uint8_t face) const;

  static constexpr size_t kMaxFallbackFaces = 16;

 private:
  struct Fallbacks;
  Font();
  // The advance in pixels and the face that draws the character (0 the font's own, then
  // 1 + the index of its fallback).
  struct Glyph {
    int advance = -1;
    uint8_t face = 0;
  };
  Glyph GlyphOf(char32_t codePoint) const;
  FT_Face FaceOf(uint8_t face) const;
  // The advance of the character's glyph in the face, in pixels.
  int AdvanceIn(uint8_t face, char32_t codePoint) const;
  bool Holds(uint8_t face, std::u32string_view codePoints) const;
  // The first fallback face that holds every one of the code points; 0 when none does (or
  // the faces are all opened).
  uint8_t FallbackFace(std::u32string_view codePoints) const;
  // The face that draws a character made of a letter and the marks that follow it.
  uint8_t ClusterFace(std::u32string_view codePoints) const;
  // Calls visit(begin, end, codePoints, face) for each character of the text, a letter
  // with the marks that follow it, from UTF-16 unit `begin` to `end`, and lineBreak() at
  // each line break; with `mnemonics` a "&" marks the next character and "&&" stands
  // for one "&".
  template <class Visit, class LineBreak>
  void ForEachCharacter(std::u16string_view text, bool mnemonics, Visit&& visit, LineBreak&& lineBreak) const;
  // The width in pixels of code points shaped together in one face.
  int ShapedWidth(uint8_t face, std::u32string_view codePoints) const;
  // The widths in 64ths of a pixel before each UTF-16 unit of a run shaped whole in one
  // face, and after its last.
  std::vector<int64_t> ShapedWidthsBefore(uint8_t face, std::u16string_view run) const;
  // The face's shaper, made on first use; null when it cannot be made.
  hb_font_t* Shaper(uint8_t face) const;

  FT_Face m_face = nullptr;
  std::string m_file;
  std::string m_family;
  int m_weight = 400;
  bool m_italic = false;
  unsigned m_emPixels = 0;
  int m_ascent = 0;
  int m_descent = 0;
  // Advance widths and faces by code point, filled as characters are met.
  mutable std::vector<Glyph> m_latinGlyphs;
  mutable std::unordered_map<char32_t, Glyph> m_otherGlyphs;
  // The fallback faces, opened as characters need them, at most m_maxFallbackFaces.
  std::unique_ptr<Fallbacks> m_fallbacks;
  size_t m_maxFallbackFaces = kMaxFallbackFaces;
};

}  // namespace platform
