#pragma once
// The one back-end interface under both drawing levels. The levels flatten curves, lay out
// text and resolve pens, brushes and fonts; a back end receives figures in the caller's
// coordinates together with the one transform that takes them to device pixels, the
// device clip and the resolved styles, and paints, records or writes them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Pen.h"

namespace gfx {

// What a device context reports about its device (GetDeviceCaps).
struct DeviceInfo {
  int width = 0;  // printable area in device pixels
  int height = 0;
  int dpiX = 96;
  int dpiY = 96;
  int physicalWidth = 0;  // the whole sheet; equal to the printable area off printers
  int physicalHeight = 0;
  int offsetX = 0;  // where the printable area starts on the sheet
  int offsetY = 0;
  bool printer = false;

  // A device without margins: screens, pictures, metafiles.
  static DeviceInfo Plain(int width, int height, int dpiX = 96, int dpiY = 96);
  // The screen's resolution (platform::ScreenDpiX and Y) for a device of that size.
  static DeviceInfo Screen(int width, int height);
};

// Everything a drawing call needs besides its geometry.
struct DrawContext {
  Matrix toDevice;            // the caller's coordinates to device pixels
  std::optional<RectD> clip;  // device pixels; none: the whole device
  bool antialias = false;     // shapes
  bool antialiasText = true;  // text
};

struct StrokeStyle {
  Color color;
  double width = 1;                // in the caller's units
  double deviceWidth = 1;          // in device pixels, at least 1
  std::vector<float> dashPattern;  // multiples of the width; empty: solid
  PenAlignment alignment = PenAlignment::Center;
  LineCap cap = LineCap::Flat;
  LineJoin join = LineJoin::Miter;
};

struct FillStyle {
  BrushType type = BrushType::Solid;
  Color color;       // solid colour or hatch foreground
  Color background;  // hatch background
  HatchStyle hatch = HatchStyle::Horizontal;
  int hatchScale = 1;  // device pixels per pattern pixel
};

// A font resolved for drawing: the em height in the caller's units.
struct TextFont {
  std::u16string family;    // as asked for
  std::u16string resolved;  // after substitution
  double emSize = 0;
  int style = 0;  // FontStyle bits
};

struct TextExtent {
  double width = 0;  // advance of the text, in the em's units
  double ascent = 0;
  double descent = 0;
  double Height() const { return ascent + descent; }
};

// A place in a line of text where a caret may stand: `offset` UTF-16 units from the
// line's start, `before` the width of the line before it, in the em's units.
struct TextBoundary {
  size_t offset = 0;
  double before = 0;
};

// One line of text, its box's top-left corner at `origin` (the base line lies `ascent`
// below it), in the caller's coordinates.
struct TextRun {
  TextFont font;
  std::u16string text;
  PointD origin;
  double ascent = 0;
  Color color;
};

// What a back end keeps of a run it has drawn, for the next draw of the same run: a run
// kept in a picture is drawn again with every replay, and the back end need not look its
// laid-out glyphs up again. Opaque to all but the back end that filled it in.
struct TextRunMemo {
  uint64_t owner = 0;  // the back end's; 0: none
  std::shared_ptr<const void> value;
};

enum class Interpolation { NearestNeighbor = 0, Bilinear = 1, Halftone = 2 };

struct ImageDraw {
  RectD source;       // pixels of the picture
  RectD destination;  // the caller's coordinates
  Interpolation interpolation = Interpolation::NearestNeighbor;
  std::optional<Color> transparent;  // pixels of this colour are not drawn
};

// A themed element of the user interface (a button face, a check box, a scroll bar's
// thumb): the drawing layer's own kind, state and part numbers, the rectangle in the
// caller's coordinates and the text it shows. The layer that knows the desktop's style
// paints it; the surface only places it.
struct ElementInfo {
  int kind = 0;
  int state = 0;
  RectD rect;
  std::u16string text;
  // Bars (progress, scroll): the range, the position and the page.
  int minimum = 0;
  int maximum = 0;
  int position = 0;
  int page = 0;
  friend bool operator==(const ElementInfo&, const ElementInfo&) = default;
};

class ElementPainter {
 public:
  virtual ~ElementPainter() = default;
  // The element drawn into a transparent picture of `width` by `height` device pixels,
  // `scale` device pixels to the caller's unit.
  virtual Bitmap Render(const ElementInfo& element, int width, int height, double scale) const = 0;
};

// Surfaces, like the device contexts and graphics over them, belong to one thread at a
// time (the user-interface thread).
//
// Every back end puts figures on pixels the same way. A fill covers the pixels whose
// centres lie inside it. A stroke one device pixel wide names pixels by its coordinates
// (a line at y = 48 lights row 48, whose centre is at 48.5) and lights each pixel it
// passes: with square or round caps from an open figure's first point through its last
// (a figure that stays on one point lights that pixel), with flat caps the last point
// left out. Pictures, pages, prints and metafiles all follow this, so the levels can place
// their shapes by their EdgeRule (Mapping.h) once for all of them.
class Surface {
 public:
  virtual ~Surface() = default;

  virtual const DeviceInfo& Info() const = 0;
  virtual void Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) = 0;
  virtual void Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) = 0;
  virtual void Text(const TextRun& run, const DrawContext& context) = 0;
  // A run that the caller keeps as it is between draws, with a memo kept with it for the
  // back end; the default draws it as any run.
  virtual void KeptText(const TextRun& run, const DrawContext& context, TextRunMemo& memo) {
    (void)memo;
    Text(run, context);
  }
  virtual void Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) = 0;
  // A themed element. The default renders it at the device size of its rectangle and
  // draws that picture (metafiles and printers keep the picture); the Qt surfaces let the
  // style paint on their painter, and the recording surface notes the element too.
  virtual void Element(const ElementInfo& element, const ElementPainter& painter, const DrawContext& context);
  // Ends the current page and starts the next one; false on surfaces without pages.
  virtual bool NewPage() { return false; }

  // The extent of one line of text. The default measures the resolved family's font file
  // (fontconfig and FreeType), scaled linearly from one reference size, so that sizes are
  // the same at every zoom; the recording surface answers with fixed metrics.
  virtual TextExtent MeasureText(const TextFont& font, std::u16string_view text) const;
  // One line of text laid out once: the places where a caret may stand, in order from the
  // line's start to its end (never inside a surrogate pair or a grapheme cluster), each
  // with the width before it as MeasureText measures (platform::Font::LineBoundaries).
  virtual void MeasureBoundaries(const TextFont& font, std::u16string_view text,
                                 std::vector<TextBoundary>& boundaries) const;
};

// A stretch of a long line of text that may be drawn on its own: `length` UTF-16 units
// from `offset`, `left` the width of the line before it, as Surface::MeasureText measures.
struct TextStretch {
  size_t offset = 0;
  size_t length = 0;
  double left = 0;
};
// The stretches of a long line that reach into [from, to] (the caller's units from the
// line's start), in order: drawn each at its `left`, they draw the line's glyphs that
// range shows, and each glyph in the same place whatever the range (a line is cut where
// its text alone decides). False for a line drawn whole: a short one, one with a line
// break, or one holding letters of a right-to-left or shaped script.
bool TextStretches(const TextFont& font, std::u16string_view text, double from, double to,
                   std::vector<TextStretch>& stretches);
// UTF-16 units the default measurement has measured since the process began, counting
// what long lines reuse of earlier measurements only once.
size_t MeasuredTextUnits();
// Texts the default measurement has measured or laid out (MeasureText, MeasureBoundaries)
// since the process began.
size_t LaidOutTexts();

// The family and file that a resolved family opens (for diagnostics and tests).
struct FontFileInfo {
  std::string family;
  std::string file;
};
std::optional<FontFileInfo> FindFontFile(const TextFont& font);

// A stretch of one line of text that one face draws: `length` UTF-16 units from `offset`,
// in the face of `family`.
struct TextFace {
  size_t offset = 0;
  size_t length = 0;
  std::u16string family;
  friend bool operator==(const TextFace&, const TextFace&) = default;
};
// The faces that Surface::MeasureText measures the line in, each stretch of it in the face
// that holds its characters (the font's own, or a fallback for characters it lacks): the
// faces a back end that draws glyphs draws them in. Line breaks belong to no stretch.
std::vector<TextFace> MeasuredFaces(const TextFont& font, std::u16string_view text);

}  // namespace gfx
