/*
 * Draws the toolbar pictures in code and collects them in image lists. MakeToolbarImages first
 * settles the ink and the button face in two globals, then adds one painted image for each glyph
 * number. PaintGlyph sends a number to the letter cards or to one of four painters, which draw
 * through small helpers that set the canvas's pen and brush. OnFace and EdgeOf adjust colours to
 * the globals, so these must be set before painting starts. SharedToolbarImages builds a list the
 * first time an ink is needed and hands out the same one afterwards.
 */
#include "lv/viewbase/ToolbarGlyphs.h"

#include <array>
#include <map>
#include <string_view>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

using namespace vcl;

namespace {

// The painters' coordinates are literal positions on this 16 by 16 grid, so a new size here would
// not scale the drawings.
constexpr int kSize = 16;
constexpr TColor kDarkInk = 0x404040;  // on a light button, and on the glyphs' own white fills
// A TColor holds blue, green and red from the high byte down: 0xF0D8B0 is blue F0, green D8, red
// B0.
constexpr TColor kShape = 0xF0D8B0;    // shape fill (light blue)
constexpr TColor kAccent = 0x2060C0;   // arrows and highlights (dark orange)
// The ink of the lines and letters drawn on the button itself, chosen for each image list
// (ToolbarGlyphInk), and the face of the buttons it was chosen for; user-interface thread only.
TColor g_ink = kDarkInk;
COLORREF g_face = 0xF0F0F0;

// On a dark face (a dark scheme) the glyphs keep what the light one shows. A colour drawn
// straight on the button that stands too little apart from the face (a fill by
// kFillContrast, a line by kLineContrast) is made lighter, halfway to white at a time, until
// it does: a navy disk would be a hole in a dark bar. The light scheme keeps its colours.
constexpr double kFillContrast = 1.5, kLineContrast = 3;
// The ink alone tells the scheme: ToolbarGlyphInk gives kDarkInk for a light face and the button's
// text colour otherwise.
bool DarkFace() { return g_ink != kDarkInk; }
TColor OnFace(TColor color, double contrast) {
  if (!DarkFace()) return color;
  COLORREF rgb = ColorToRGB(color);
  // The step limit only bounds the loop. Even a channel of 0 reaches 255 in eight steps (128, 192,
  // 224, 240, 248, 252, 254, 255), so sixteen are enough to arrive at white.
  for (int step = 0; step < 16 && ContrastRatio(rgb, g_face) < contrast; ++step) {
    // Each channel moves halfway to 0xFF, rounded up: 0x20 becomes 0x90, then 0xC8. Without the
    // added 1 a channel at 254 would stay there and never reach 255. The shift to the right binds
    // tighter than the mask, and the division tighter than the shift back.
    const auto lighter = [&](int shift) { return ((rgb >> shift & 0xFF) + 0xFF + 1) / 2 << shift; };
    rgb = lighter(0) | lighter(8) | lighter(16);
  }
  return static_cast<TColor>(rgb);
}
// The outline of a filled part: the ink, unless the ink would vanish in the fill (the light
// ink of a dark scheme round a white page or a yellow note), where it is the dark ink, so
// that a page laid over another keeps its edge.
TColor EdgeOf(TColor fill) {
  // A part filled with the ink itself keeps an ink outline. Its contrast with its own fill is 1,
  // so the test below would otherwise give it a dark edge.
  if (!DarkFace() || fill == g_ink) return g_ink;
  return ContrastRatio(ColorToRGB(g_ink), ColorToRGB(fill)) < kFillContrast ? kDarkInk : g_ink;
}

void Pen(TCanvas& c, TColor color, int width = 1) {
  c.Pen().SetColor(color);
  c.Pen().SetWidth(width);
}
void Fill(TCanvas& c, TColor color) {
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(color);
}
void Hollow(TCanvas& c) { c.Brush().SetStyle(bsClear); }
// A part filled with `fill`, outlined as EdgeOf says.
void Filled(TCanvas& c, TColor fill) {
  // The edge is chosen against the colour really painted, after any lightening, and not against
  // the one asked for.
  const TColor shown = OnFace(fill, kFillContrast);
  Pen(c, EdgeOf(shown));
  Fill(c, shown);
}
void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}
void Shape(TCanvas& c, std::initializer_list<TPoint> points) {
  // Filled sets both pen and brush, so it has to come before the drawing call; the canvas draws
  // with whatever was set last.
  Filled(c, kShape);
  c.Polygon(std::span<const TPoint>(points.begin(), points.size()));
}
void Box(TCanvas& c, int x1, int y1, int x2, int y2, TColor fill = kShape) {
  Filled(c, fill);
  c.Rectangle(x1, y1, x2, y2);
}
// One or two letters centred in the glyph, in `style`.
void Letters(TCanvas& c, std::u16string_view text, TFontStyles style = fsBold, TColor color = g_ink) {
  c.Font().SetName(u"DejaVu Sans");
  // A negative height asks for the size of the characters themselves in pixels, without the
  // leading. One character gets 12 pixels, and longer texts get 9 to fit the width.
  c.Font().SetHeight(text.size() > 1 ? -9 : -12);
  c.Font().SetStyle(style);
  c.Font().SetColor(color);
  // The clear brush keeps the text from painting a background box over the card or the button.
  Hollow(c);
  const int w = c.TextWidth(text), h = c.TextHeight(text);
  // A text 10 pixels wide starts at x = 3, which leaves 3 pixels on either side.
  c.TextOut((kSize - w) / 2, (kSize - h) / 2, text);
}
// Letters on a framed card: the glyph of a tool or a kind without a picture of its own.
void Card(TCanvas& c, std::u16string_view text) {
  Box(c, 1, 2, 15, 14, clWhite);
  Letters(c, text, fsBold, kDarkInk);
}
void Bars(TCanvas& c, std::initializer_list<std::array<int, 2>> rows) {
  Pen(c, g_ink);
  // Each pair is a bar's left and right end. The bars lie 3 pixels apart, so four of them stand at
  // y = 3, 6, 9 and 12.
  int y = 3;
  for (const auto& [x1, x2] : rows) {
    Line(c, x1, y, x2, y);
    y += 3;
  }
}
void Arrow(TCanvas& c, int x1, int y1, int x2, int y2, bool head, bool tail) {
  Pen(c, g_ink);
  Line(c, x1, y1, x2, y2);
  Fill(c, g_ink);
  auto tip = [&](int x, int y, int dx, int dy) {
    // The point lies on the line's end, and the two other corners lie 3 pixels back and 2 to
    // either side. For the undo arrow, from (13, 8) to (3, 8), dx is -1 and dy is 0, which gives
    // (3, 8), (6, 10) and (6, 6).
    const TPoint p[] = {{x, y}, {x - 3 * dx - 2 * dy, y - 3 * dy - 2 * dx}, {x - 3 * dx + 2 * dy, y - 3 * dy + 2 * dx}};
    c.Polygon(p);
  };
  // Only the sign of each difference is kept, so the head has the same size whatever the arrow's
  // length.
  const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
  if (head) tip(x2, y2, dx, dy);
  // The head at the start points the other way, hence the reversed direction.
  if (tail) tip(x1, y1, -dx, -dy);
}
void RightAngle(TCanvas& c, bool head, bool tail) {
  Pen(c, g_ink);
  Line(c, 2, 3, 8, 3);
  Line(c, 8, 3, 8, 12);
  Arrow(c, 8, 12, 14, 12, head, false);
  // The first leg is drawn again from the corner back to its start, so the start becomes the end
  // that gets a head.
  if (tail) Arrow(c, 8, 3, 2, 3, true, false);
}

void PaintFile(TCanvas& c, EToolbarGlyph glyph) {
  switch (glyph) {
    case glOpen: Shape(c, {{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 13}, {1, 13}}); return;
    case glSave:
      // Parts are painted from back to front: each later box covers what lies under it, here the
      // white label on the coloured body.
      Box(c, 2, 2, 14, 14, 0x804020);
      Box(c, 4, 2, 12, 7, clWhite);
      return;
    case glPrint:
      Box(c, 4, 1, 12, 6, clWhite);
      Box(c, 1, 6, 15, 12, clSilver);
      Box(c, 4, 10, 12, 15, clWhite);
      return;
    case glCut:
      Pen(c, g_ink, 2);
      Line(c, 4, 1, 10, 10);
      Line(c, 12, 1, 6, 10);
      // The brush is cleared before the ellipses, so that they come out as rings and do not cover
      // the blades' ends.
      Hollow(c);
      // These rings lie straight on the button, so their colour goes through OnFace.
      Pen(c, OnFace(kAccent, kLineContrast), 2);
      c.Ellipse(2, 10, 7, 15);
      c.Ellipse(9, 10, 14, 15);
      return;
    case glCopy:
      Box(c, 1, 1, 10, 11, clWhite);
      Box(c, 6, 5, 15, 15, clWhite);
      return;
    case glPaste:
      Box(c, 2, 2, 13, 15, 0x4080C0);
      Box(c, 6, 6, 15, 15, clWhite);
      return;
    case glUndo: Arrow(c, 13, 8, 3, 8, true, false); return;
    case glRedo: Arrow(c, 3, 8, 13, 8, true, false); return;
    case glPanWindow:
      Box(c, 1, 1, 15, 15, clWhite);
      // This frame lies on the white box just drawn, not on the button, so the accent is used
      // without OnFace.
      Pen(c, kAccent, 2);
      Hollow(c);
      c.Rectangle(5, 5, 12, 11);
      return;
    case glAutoPan:
      Arrow(c, 8, 1, 8, 15, true, true);
      Arrow(c, 1, 8, 15, 8, true, true);
      return;
    default: return;
  }
}

void PaintText(TCanvas& c, EToolbarGlyph glyph) {
  switch (glyph) {
    case glBold: return Letters(c, u"B", fsBold);
    case glItalic: return Letters(c, u"I", fsItalic);
    case glUnderline: return Letters(c, u"U", fsUnderline);
    case glAlignLeft: return Bars(c, {{2, 14}, {2, 10}, {2, 14}, {2, 9}});
    case glAlignCenter: return Bars(c, {{2, 14}, {4, 12}, {2, 14}, {5, 11}});
    case glAlignRight: return Bars(c, {{2, 14}, {6, 14}, {2, 14}, {7, 14}});
    case glNumbers: Letters(c, u"1."); return;
    case glBullets:
      Fill(c, g_ink);
      for (int y : {3, 7, 11}) c.Rectangle(2, y, 4, y + 2);
      Pen(c, g_ink);
      for (int y : {4, 8, 12}) Line(c, 6, y, 14, y);
      return;
    // The bars start at x = 6 to leave the left columns free for the arrow, which runs at y = 8
    // between the second and third bar.
    case glIndentDecrease: Bars(c, {{6, 14}, {6, 14}, {6, 14}, {6, 14}}); return Arrow(c, 5, 8, 1, 8, true, false);
    case glIndentIncrease: Bars(c, {{6, 14}, {6, 14}, {6, 14}, {6, 14}}); return Arrow(c, 1, 8, 5, 8, true, false);
    case glFontColor: return Letters(c, u"A", fsBold);
    case glLineColor: Pen(c, g_ink, 2); return Line(c, 3, 10, 12, 2);
    case glFillColor: return Shape(c, {{3, 7}, {8, 2}, {13, 7}, {8, 12}});
    case glBorder:
      Box(c, 1, 1, 15, 15, clWhite);
      Pen(c, clGray);
      Line(c, 8, 1, 8, 15);
      return Line(c, 1, 8, 15, 8);
    case glPainter: Box(c, 3, 1, 13, 6, 0x40A0E0); return Box(c, 7, 6, 9, 15, g_ink);
    default: return;
  }
}

void PaintFlow(TCanvas& c, EToolbarGlyph glyph) {
  switch (glyph) {
    case glSelect: return Shape(c, {{4, 1}, {4, 13}, {7, 10}, {10, 15}, {12, 14}, {9, 9}, {13, 9}});
    case glMultiInsert:
      Shape(c, {{2, 1}, {2, 9}, {4, 7}, {6, 11}, {7, 10}, {6, 6}, {8, 6}});
      // This is the pointer above moved by 6 to the right and 4 down: (2, 1) becomes (8, 5). A
      // change to one outline needs the same change in the other.
      return Shape(c, {{8, 5}, {8, 13}, {10, 11}, {12, 15}, {13, 14}, {12, 10}, {14, 10}});
    case glProcess: return Box(c, 1, 4, 15, 12);
    case glDecision: return Shape(c, {{8, 1}, {15, 8}, {8, 15}, {1, 8}});
    case glTerminator: Filled(c, kShape); return c.RoundRect(1, 4, 15, 12, 8, 8);
    case glAlternate: Filled(c, kShape); return c.RoundRect(1, 4, 15, 12, 4, 4);
    case glConnector: Filled(c, kShape); return c.Ellipse(3, 3, 13, 13);
    case glDocument: return Shape(c, {{1, 3}, {15, 3}, {15, 12}, {11, 11}, {6, 13}, {1, 12}});
    case glData: return Shape(c, {{4, 4}, {15, 4}, {12, 12}, {1, 12}});
    case glStorage: return Shape(c, {{1, 3}, {15, 3}, {8, 14}});
    case glDelay: return Shape(c, {{1, 3}, {9, 3}, {13, 5}, {15, 8}, {13, 11}, {9, 13}, {1, 13}});
    case glDisplay: return Shape(c, {{1, 8}, {5, 3}, {12, 3}, {15, 8}, {12, 13}, {5, 13}});
    case glDiskStorage:
      // The body comes first, so that the ellipse covers its straight top edge and reads as the
      // disk's lid.
      Box(c, 3, 3, 13, 13);
      Filled(c, kShape);
      c.Ellipse(3, 1, 13, 6);
      return;
    case glTransport: return Shape(c, {{1, 5}, {9, 5}, {9, 2}, {15, 8}, {9, 14}, {9, 11}, {1, 11}});
    case glLineStraight: return Arrow(c, 2, 13, 14, 3, false, false);
    case glLineStraightArrow: return Arrow(c, 2, 8, 14, 8, true, false);
    case glLineStraightArrows: return Arrow(c, 2, 8, 14, 8, true, true);
    case glLineRightAngle: return RightAngle(c, false, false);
    case glLineRightAngleArrow: return RightAngle(c, true, false);
    case glLineRightAngleArrows: return RightAngle(c, true, true);
    case glTextBox: Box(c, 1, 2, 15, 14, clWhite); return Letters(c, u"A", 0, kDarkInk);
    case glDepartment:
      Box(c, 1, 2, 15, 14, clWhite);
      Pen(c, kDarkInk);
      return Line(c, 1, 8, 15, 8);
    case glPhase:
      Box(c, 1, 2, 15, 14, clWhite);
      Pen(c, kDarkInk);
      return Line(c, 8, 2, 8, 14);
    case glGrid:
      Pen(c, clGray);
      // Lines fall at 2, 6, 10 and 14 in both directions; the comma keeps both calls inside the
      // loop.
      for (int i = 2; i < kSize; i += 4) Line(c, i, 1, i, 15), Line(c, 1, i, 15, i);
      return;
    default: return;
  }
}

void PaintTools(TCanvas& c, EToolbarGlyph glyph) {
  switch (glyph) {
    case glIdea:
      Filled(c, clYellow);
      c.Ellipse(3, 1, 13, 11);
      return Box(c, 6, 11, 10, 15, clSilver);
    case glAffinity:
      Box(c, 1, 1, 9, 7, clYellow);
      Box(c, 7, 5, 15, 11, clYellow);
      return Box(c, 3, 9, 11, 15, clYellow);
    case glFirst: return Shape(c, {{3, 2}, {5, 2}, {5, 7}, {12, 2}, {12, 14}, {5, 9}, {5, 14}, {3, 14}});
    case glPrevious: return Shape(c, {{4, 8}, {12, 2}, {12, 14}});
    case glNext: return Shape(c, {{12, 8}, {4, 2}, {4, 14}});
    case glLast: return Shape(c, {{13, 2}, {11, 2}, {11, 7}, {4, 2}, {4, 14}, {11, 9}, {11, 14}, {13, 14}});
    case glFullScreen: Box(c, 1, 3, 15, 13, clNavy); return Arrow(c, 4, 10, 12, 5, true, false);
    case glNewSlide: Box(c, 1, 3, 15, 13, clWhite); return Letters(c, u"+", fsBold, kDarkInk);
    case glPicture: Box(c, 1, 2, 15, 14, 0xFFE0C0); return Shape(c, {{2, 13}, {6, 7}, {9, 11}, {11, 9}, {14, 13}});
    case glFreehand:
      Pen(c, OnFace(kAccent, kLineContrast), 2);
      c.MoveTo(2, 12);
      c.LineTo(5, 5);
      c.LineTo(8, 11);
      c.LineTo(11, 4);
      return c.LineTo(14, 9);
    case glOval: Filled(c, kShape); return c.Ellipse(1, 3, 15, 13);
    case glRectangle: return Box(c, 2, 3, 14, 13);
    case glWord: Box(c, 1, 1, 15, 15, 0x9C572B); return Letters(c, u"W", fsBold, clWhite);
    case glPowerPoint: Box(c, 1, 1, 15, 15, 0x2447D2); return Letters(c, u"P", fsBold, clWhite);
    case glCheck:
      Box(c, 2, 2, 14, 14, clWhite);
      Pen(c, kDarkInk, 2);
      Line(c, 4, 8, 7, 11);
      return Line(c, 7, 11, 12, 4);
    case glOption:
      Filled(c, clWhite);
      c.Ellipse(2, 2, 14, 14);
      Fill(c, kDarkInk);
      return c.Ellipse(5, 5, 11, 11);
    case glBarChart:
    case glPareto:
      Filled(c, kAccent);
      c.Rectangle(2, 4, 5, 15);
      c.Rectangle(6, 7, 9, 15);
      c.Rectangle(10, 10, 13, 15);
      // The bars are shared with the plain chart; only the curve is added, drawn with the pen that
      // Filled left set.
      if (glyph == glPareto) Line(c, 3, 12, 8, 4), Line(c, 8, 4, 14, 2);
      return;
    case glScatter:
      Fill(c, OnFace(kAccent, kLineContrast));
      Pen(c, OnFace(kAccent, kLineContrast));
      // The first point names its type, from which the type of the whole list is deduced. Pen and
      // brush have the same colour here, so the small marks show no separate outline.
      for (const auto& [x, y] : {std::array{3, 11}, {6, 8}, {9, 9}, {11, 5}, {13, 3}}) c.Rectangle(x, y, x + 2, y + 2);
      Pen(c, g_ink);
      Line(c, 1, 1, 1, 15);
      return Line(c, 1, 14, 15, 14);
    case glGantt:
      Filled(c, kAccent);
      c.Rectangle(1, 2, 8, 5);
      c.Rectangle(5, 7, 12, 10);
      return c.Rectangle(9, 12, 15, 15);
    case glCoach:  // a question in a speech bubble
      Shape(c, {{1, 2}, {14, 2}, {14, 11}, {7, 11}, {4, 14}, {4, 11}, {1, 11}});
      // The question mark lies on the bubble's fill, so the accent is taken as it is.
      Pen(c, kAccent, 2);
      c.MoveTo(5, 5);
      c.LineTo(6, 4);
      c.LineTo(9, 4);
      c.LineTo(10, 5);
      c.LineTo(8, 7);
      c.LineTo(8, 8);
      return Line(c, 8, 9, 8, 10);
    default: return;
  }
}

// The glyphs drawn as letters on a card.
struct CardGlyph {
  EToolbarGlyph glyph;
  const char16_t* text;
};
constexpr CardGlyph kCards[] = {
    {glDesign, u"D"},    {glFillOut, u"F"},    {glList, u"Li"},        {glDropDown, u"Dd"},
    {glDate, u"31"},     {glFormula, u"fx"},   {glRichEdit, u"Rt"},    {glOptionalSection, u"[ ]"},
    {glNumeric, u"12"},  {glHyperlink, u"@"},  {glLayoutTable, u"Tb"}, {glDataTable, u"Dt"},
    {glMetrics, u"Y"},   {glMilestones, u"M"}, {glVariables, u"Yv"},   {glTimeline, u"Tl"},
    {glInventory, u"I"}, {glFactory, u"Fa"},   {glTruck, u"Tr"},       {glKanban, u"K"},
    {glKaizen, u"Kz"},   {glOperator, u"Op"},  {glInformation, u"In"},
};

void PaintGlyph(TCanvas& c, EToolbarGlyph glyph) {
  // The table is searched before the ranges below, so a card glyph may stand anywhere in the
  // enumeration.
  for (const CardGlyph& card : kCards)
    if (card.glyph == glyph) return Card(c, card.text);
  // The tests rely on the order of EToolbarGlyph: glAutoPan, glPainter and glGrid each close a
  // group. A new glyph has to be placed in the group whose painter has its case, since a painter
  // that doesn't know a number draws nothing and the image stays blank.
  if (glyph <= glAutoPan) return PaintFile(c, glyph);
  if (glyph <= glPainter) return PaintText(c, glyph);
  if (glyph <= glGrid) return PaintFlow(c, glyph);
  PaintTools(c, glyph);
}

}  // namespace

TColor ToolbarGlyphInk() {
  const COLORREF face = ColorToRGB(clBtnFace), text = ColorToRGB(clBtnText);
  // Brightness decides which of the two is the darker. Equal brightness counts as a light face and
  // gives the dark ink.
  return ColorBrightness(face) >= ColorBrightness(text) ? kDarkInk : static_cast<TColor>(text);
}

TImageList* MakeToolbarImages(TComponent* owner) {
  // Both globals are set before the first image is added, because the painters read them and take
  // no scheme as an argument.
  g_ink = ToolbarGlyphInk();
  g_face = ColorToRGB(clBtnFace);
  auto* list = new TImageList(owner);
  list->SetName(u"imlToolbars");
  list->SetWidth(kSize);
  list->SetHeight(kSize);
  // Every number from 0 up gets an image, even one that paints nothing, so an image's index stays
  // equal to its EToolbarGlyph value.
  for (int glyph = 0; glyph < glGlyphCount; ++glyph)
    list->AddPainted([glyph](TCanvas& canvas) { PaintGlyph(canvas, static_cast<EToolbarGlyph>(glyph)); });
  return list;
}

const TImageList& SharedToolbarImages() {
  // One for each ink, kept for the whole run: the table is never destroyed, so the lists
  // stay reachable and are never freed after the application's pictures have gone.
  static auto& lists = *new std::map<TColor, const TImageList*>;
  // This is a reference to the map's own slot, which starts as null for a new ink; the assignment
  // below therefore stores the list in the table.
  const TImageList*& glyphs = lists[ToolbarGlyphInk()];
  // The list is made without an owner, so no component's destruction frees it while the table
  // still points to it.
  if (!glyphs) glyphs = MakeToolbarImages(nullptr);
  return *glyphs;
}
