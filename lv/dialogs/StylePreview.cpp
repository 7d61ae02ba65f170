/*
 * Draws a style into the bitmaps of two images, as sample text in a bordered box and as a framed
 * rectangle. Blank gives each image a white canvas; a null style then goes to DrawDefault, which
 * uses a default-constructed CStyle. For a real style the font comes first, because the box is
 * computed from the measured sample. The fill is painted next, then the text and the side lines,
 * so that the fill can't cover them.
 */
#include "lv/dialogs/StylePreview.h"

#include <string>

#include "core/document/Style.h"
#include "lv/LvStrings.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// TColor keeps blue in its third byte, so this is black with the lowest blue bit set: it looks
// black but is not 0.
constexpr TColor kNearBlack = 0x00010000;
constexpr int kInsetX = 12, kInsetY = 8;

// The picture of the image, sized to it and filled white.
TCanvas& Blank(TImage& image) {
  TBitmap& bitmap = image.Picture().Bitmap();
  bitmap.SetSize(image.Width(), image.Height());
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect({0, 0, image.Width(), image.Height()});
  return canvas;
}

void SetFont(TCanvas& canvas, const CStyle& style, TColor color) {
  TFont& font = canvas.Font();
  font.SetName(style.GetFontName());
  font.SetSize(style.GetFontSize());
  font.SetColor(color);
  font.SetStyle(FontStylesOf(style));
}

// The cast relies on CBorderStyle and TPenStyle having the same order up to bdrInsideFrame; a
// border style beyond that is drawn with a solid pen.
TPenStyle PenStyle(CStyle::CBorderStyle style) {
  return style <= CStyle::bdrInsideFrame ? static_cast<TPenStyle>(style) : psSolid;
}

void DrawDefault(TImage& character, TImage& graphical) {
  const CStyle style;
  const std::u16string sample = LoadLvString(IDS_STYLE_SAMPLE);
  TCanvas& text = Blank(character);
  SetFont(text, style, static_cast<TColor>(style.GetColor()));
  text.Brush().SetStyle(bsClear);
  text.TextOut((character.Width() - text.TextWidth(sample)) / 2, (character.Height() - text.TextHeight(sample)) / 2,
               sample);
  TCanvas& shape = Blank(graphical);
  shape.Pen().SetColor(static_cast<TColor>(style.GetBorderColor()));
  shape.Pen().SetWidth(static_cast<int>(style.GetBorderWidth() * 0.05));
  shape.Pen().SetStyle(psSolid);
  shape.Brush().SetColor(static_cast<TColor>(style.GetBackgroundColor()));
  shape.Rectangle(kInsetX, kInsetX, graphical.Width() - kInsetX, graphical.Height() - kInsetX);
}

// Whether a filled rectangle also gets its outline in the pen.
enum class EOutline { kWithout, kWith };

// Fills the rectangle with the style's fill: the background, with the hatch over it.
void Fill(TCanvas& canvas, const TRect& r, const CStyle& style, TColor background, TColor pattern, EOutline outline) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(background);
  if (outline == EOutline::kWith)
    canvas.Rectangle(r);
  else
    canvas.FillRect(r);
  // A solid pattern needs one pass only. For the others the pattern value is cast to a brush
  // style, so the two enums have to number the hatches alike.
  if (style.GetPatternStyle() == CStyle::patSolid) return;
  canvas.Brush().SetStyle(static_cast<TBrushStyle>(style.GetPatternStyle()));
  canvas.Brush().SetColor(pattern);
  if (outline == EOutline::kWith)
    canvas.Rectangle(r);
  else
    canvas.FillRect(r);
}

void DrawSides(TCanvas& canvas, const TRect& box, const CStyle& style) {
  // The right and bottom edges of a TRect lie just outside it, so the lines run one pixel further
  // in.
  const int right = box.Right - 1, bottom = box.Bottom - 1;
  if (style.GetBorderTop()) canvas.MoveTo(box.Left, box.Top), canvas.LineTo(right, box.Top);
  if (style.GetBorderBottom()) canvas.MoveTo(box.Left, bottom), canvas.LineTo(right, bottom);
  if (style.GetBorderLeft()) canvas.MoveTo(box.Left, box.Top), canvas.LineTo(box.Left, bottom);
  if (style.GetBorderRight()) canvas.MoveTo(right, box.Top), canvas.LineTo(right, bottom);
}

}  // namespace

TFontStyles FontStylesOf(const CStyle& style) {
  TFontStyles styles = 0;
  if (style.GetBold()) styles |= fsBold;
  if (style.GetItalic()) styles |= fsItalic;
  if (style.GetUnderline()) styles |= fsUnderline;
  if (style.GetStrikeThrough()) styles |= fsStrikeOut;
  return styles;
}

void DrawStylePreviews(TImage& character, TImage& graphical, CStyle* style, EPreviewBlack black) {
  if (!style) {
    DrawDefault(character, graphical);
    return;
  }
  const auto shown = [black](COLORREF color) {
    return color == 0 && black == EPreviewBlack::kNearBlack ? kNearBlack : static_cast<TColor>(color);
  };
  const std::u16string sample = LoadLvString(IDS_STYLE_SAMPLE);
  // A twentieth of the stored width, used as pen width and as padding: 40 gives 2.0, while 30
  // gives 1.5 and a pen of 1 after the cast.
  const double p = style->GetBorderWidth() * 0.05;
  TCanvas& text = Blank(character);
  TCanvas& shape = Blank(graphical);
  SetFont(text, *style, shown(style->GetColor()));
  const int w = text.TextWidth(sample), h = text.TextHeight(sample), width = character.Width();
  int x = 0;
  switch (style->GetTextAlign()) {
    case CStyle::txaLeft: x = static_cast<int>(2 * p); break;
    case CStyle::txaRight: x = static_cast<int>(width - w - 2 * p); break;
    case CStyle::txaCenter: x = (width - w) / 2; break;
    default: break;
  }
  const int y = (character.Height() - h) / 2;
  // The box surrounds the text by p on each side. With p = 2, a sample of 100 x 20 and an image of
  // 200 x 60, right alignment gives x = 96 and y = 20, so the box runs from (94, 18) to (198, 42).
  const int boxLeft = static_cast<int>(x - p), boxTop = static_cast<int>(y - p);
  const TRect box{boxLeft, boxTop, boxLeft + static_cast<int>(w + 2 * p), boxTop + static_cast<int>(h + 2 * p)};
  const TRect rect{kInsetX, kInsetY, graphical.Width() - kInsetX, graphical.Height() - kInsetY};
  for (TCanvas* canvas : {&text, &shape}) {
    canvas->Pen().SetColor(static_cast<TColor>(style->GetBorderColor()));
    canvas->Pen().SetWidth(static_cast<int>(p));
    canvas->Pen().SetStyle(PenStyle(style->GetBorderStyle()));
  }
  const TColor background = shown(style->GetBackgroundColor()), pattern = shown(style->GetPatternColor());
  // A hatch without a background colour is not drawn: the rectangle gets just its outline, and the
  // text box stays white.
  if (style->GetPatternStyle() != CStyle::patSolid && style->GetBackgroundColor() == CStyle::clNone) {
    shape.Brush().SetStyle(bsClear);
    shape.Rectangle(rect);
  } else {
    Fill(text, box, *style, background, pattern, EOutline::kWithout);
    Fill(shape, rect, *style, background, pattern, EOutline::kWith);
  }
  // With a clear brush the text leaves the fill behind its letters visible.
  text.Brush().SetStyle(bsClear);
  text.TextOut(x, y, sample);
  DrawSides(text, box, *style);
  character.Invalidate();
  graphical.Invalidate();
}
