/*
 * Paints form controls and the broken-picture frame from plain fills, strokes, ellipses and
 * clipped text, keeping no state between calls. PaintControl picks a branch by the control's look
 * and works from back to front, because later drawing covers earlier: background, then edges,
 * marks and text. Fields and text areas take their text position from FieldTextFrameOf, so its
 * offsets must stay the single source for anything that has to line up with the drawn text. Fixed
 * sizes are in the canvas's units and scale with its transform.
 */
#include "platform/html/layout/ReplacedElements.h"

#include <algorithm>
#include <cmath>

namespace html::layout {

namespace {

// Multiplies each colour channel and keeps alpha: 160 at 0.5 becomes 80. The clamp holds factors
// above 1 at 255.
gfx::Color Scaled(gfx::Color c, double f) {
  auto ch = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return gfx::Color(c.GetA(), ch(c.GetR()), ch(c.GetG()), ch(c.GetB()));
}

// Moves each channel the fraction `f` of its way to white, so 55 at 0.5 becomes 55 + 200 * 0.5 =
// 155; alpha is kept.
gfx::Color Lighter(gfx::Color c, double f) {
  auto ch = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v + (255 - v) * f), 0L, 255L)); };
  return gfx::Color(c.GetA(), ch(c.GetR()), ch(c.GetG()), ch(c.GetB()));
}

// A sunken (or raised) two-pixel edge inside `r`.
void Edge3D(const gfx::RectD& r, bool sunken, const PaintCanvas& c) {
  // Sunken: shadow and dark shadow above and left, white and light below and right;
  // raised: light and white above and left, dark shadow and shadow below and right.
  gfx::Color tl1 = sunken ? kButtonShadow : kLight, tl2 = sunken ? kDarkShadow : kWindow;
  gfx::Color br1 = sunken ? kWindow : kDarkShadow, br2 = sunken ? kLight : kButtonShadow;
  // Draws a one-unit ring. The bottom and right strips come last, so the top-right and bottom-left
  // corners take the `br` colour.
  auto band = [&](const gfx::RectD& o, gfx::Color tl, gfx::Color br) {
    c.FillRect({o.left, o.top, o.right, o.top + 1}, tl);
    c.FillRect({o.left, o.top, o.left + 1, o.bottom}, tl);
    c.FillRect({o.left, o.bottom - 1, o.right, o.bottom}, br);
    c.FillRect({o.right - 1, o.top, o.right, o.bottom}, br);
  };
  band(r, tl1, br1);
  band({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, tl2, br2);
}

void TextIn(const gfx::RectD& box, const ControlState& s, std::u16string_view text, double x, gfx::Color color,
            const PaintCanvas& c) {
  if (text.empty()) return;
  PaintCanvas clipped = c.ClippedTo(box);
  double h = clipped.Measure(s.font, text).Height();
  // Text lower than the box is centred, 14 in a box of 20 starting 3 down; taller text starts at
  // the top and loses its bottom to the clip.
  clipped.Text(s.font, text, {x, box.top + std::max(0.0, (box.Height() - h) / 2)}, color);
}

void Arrow(const gfx::RectD& b, gfx::Color color, const PaintCanvas& c) {
  // Rounding the centre down keeps the triangle's corners on whole coordinates; it is 8 wide and 4
  // high with its tip down.
  double cx = std::floor((b.left + b.right) / 2), cy = std::floor((b.top + b.bottom) / 2);
  c.FillPolygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}}, color);
}

}  // namespace

EdgeColors ThreeDColors(gfx::Color color) {
  // The mask drops alpha, so black of any opacity takes the fixed greys; scaling black would leave
  // both shades black. Otherwise a channel of 100 gives 178 and 139 lit, 50 and 35 shaded.
  if ((color.GetValue() & 0xFFFFFF) == 0) return {kWindow, kLight, kButtonShadow, kDarkShadow};
  return {Lighter(color, 0.5), Lighter(color, 0.25), Scaled(color, 0.5), Scaled(color, 0.35)};
}

void PaintControl(const ControlState& s, const gfx::RectD& box, double padding, const PaintCanvas& c) {
  gfx::Color text = s.disabled ? kGrayText : s.color;
  gfx::RectD content{box.left + padding, box.top + padding, box.right - padding, box.bottom - padding};
  switch (s.look) {
    case ControlLook::TextField:
    case ControlLook::Password: {
      c.FillRect(box, s.disabled ? kButtonFace : kWindow);
      std::u16string shown = ShownText(s);
      if (shown.empty()) break;
      // The height is measured on the text as shown, so a password is centred by its bullets and
      // not by its value.
      FieldTextFrame frame = FieldTextFrameOf(s, box, padding, c.Measure(s.font, shown).Height());
      c.ClippedTo(content).Text(s.font, shown, {frame.left, frame.top}, text);
      break;
    }
    case ControlLook::File: {
      // The button takes up to 80 units from the right; a box 60 wide is all button and leaves the
      // field no width.
      double button = std::min(box.Width(), 80.0);
      gfx::RectD field{box.left, box.top, box.right - button, box.bottom};
      c.FillRect(field, kWindow);
      TextIn(field, s, s.text, field.left + 2, text, c);
      gfx::RectD b{box.right - button, box.top, box.right, box.bottom};
      c.FillRect(b, kButtonFace);
      Edge3D(b, false, c);
      double w = c.Measure(s.font, u"Browse...").width;
      // A label wider than the button starts left of it, and the clip then cuts both ends equally.
      TextIn(b, s, u"Browse...", b.left + (b.Width() - w) / 2, text, c);
      break;
    }
    case ControlLook::CheckBox:
    case ControlLook::Radio: {
      double size = std::min({13.0, box.Width(), box.Height()});
      // The mark sits at the left, centred vertically on a whole coordinate: size 13 in a height
      // of 20 starts 3 down.
      gfx::RectD b{box.left, box.top + std::floor((box.Height() - size) / 2), 0, 0};
      b.right = b.left + size;
      b.bottom = b.top + size;
      if (s.look == ControlLook::CheckBox) {
        c.FillRect(b, s.disabled ? kButtonFace : kWindow);
        Edge3D(b, true, c);
        if (s.checked) {
          // With the box at 0,0 the tick runs from (3,5) to (5,7) to (10,4), which fits the full
          // 13-unit size.
          double x = b.left + 3, y = b.top + 5;
          c.Stroke({{x, y}, {x + 2, y + 2}, {x + 7, y - 3}}, text, 2);
        }
      } else {
        c.FillEllipse(b, s.disabled ? kButtonFace : kWindow);
        // The half-unit inset keeps the one-unit line, centred on its path, within the circle's
        // bounds.
        c.StrokeEllipse({b.left + 0.5, b.top + 0.5, b.right - 0.5, b.bottom - 0.5}, kButtonShadow, 1);
        if (s.checked) c.FillEllipse({b.left + 4, b.top + 4, b.right - 4, b.bottom - 4}, text);
      }
      break;
    }
    case ControlLook::PushButton: {
      c.FillRect(box, kButtonFace);
      double w = c.Measure(s.font, s.text).width;
      // A label too wide to centre starts at the padding, so its beginning stays visible and only
      // its end is cut.
      TextIn(box, s, s.text, box.left + std::max(padding, (box.Width() - w) / 2), text, c);
      break;
    }
    case ControlLook::DropDown: {
      c.FillRect(box, s.disabled ? kButtonFace : kWindow);
      double bw = std::min(16.0, box.Width());
      gfx::RectD b{box.right - bw, box.top, box.right, box.bottom};
      std::u16string shown;
      // The first selected row is the one shown. `selected` may be shorter than `rows`; rows past
      // its end count as unselected, and with none selected the text stays empty.
      for (size_t i = 0; i < s.rows.size(); ++i)
        if (i < s.selected.size() && s.selected[i]) {
          shown = s.rows[i];
          break;
        }
      // The text's box ends at the button's left edge, so a long option is cut there.
      TextIn({content.left, content.top, b.left, content.bottom}, s, shown, content.left + 2, text, c);
      c.FillRect(b, kButtonFace);
      Edge3D(b, false, c);
      Arrow(b, s.disabled ? kGrayText : gfx::Color(0, 0, 0), c);
      break;
    }
    case ControlLook::ListBox: {
      c.FillRect(box, s.disabled ? kButtonFace : kWindow);
      PaintCanvas clipped = c.ClippedTo(content);
      double y = content.top;
      // Rows starting at or below the content's bottom are skipped: with 50 units and lines of 16,
      // four rows are drawn, the last cut to 2 units by the clip.
      for (size_t i = 0; i < s.rows.size() && y < content.bottom; ++i, y += s.lineHeight) {
        bool sel = i < s.selected.size() && s.selected[i];
        gfx::RectD row{content.left, y, content.right, y + s.lineHeight};
        if (sel) clipped.FillRect(row, kHighlight);
        clipped.Text(s.font, s.rows[i], {row.left + 2, row.top}, sel ? kHighlightText : text);
      }
      break;
    }
    case ControlLook::TextArea: {
      c.FillRect(box, s.disabled ? kButtonFace : kWindow);
      PaintCanvas clipped = c.ClippedTo(content);
      FieldTextFrame frame = FieldTextFrameOf(s, box, padding, s.lineHeight);
      double y = frame.top;
      size_t start = 0;
      // Using `<=` gives a text ending in a newline its last, empty line; `start` then passes the
      // size and ends the loop. Empty lines draw nothing but still move `y` down.
      while (start <= s.text.size() && y < content.bottom) {
        size_t end = s.text.find(u'\n', start);
        if (end == std::u16string::npos) end = s.text.size();
        std::u16string_view line = std::u16string_view(s.text).substr(start, end - start);
        // Lines split at the newline keep the carriage return of a CR LF pair, which must not be
        // drawn.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        clipped.Text(s.font, line, {frame.left, y}, text);
        y += frame.lineHeight;
        start = end + 1;
      }
      break;
    }
  }
}

std::u16string ShownText(const ControlState& s) {
  // There is one bullet per UTF-16 unit, so the shown text is as long as the value and positions
  // in one hold in the other.
  return s.look == ControlLook::Password ? std::u16string(s.text.size(), u'\u25CF') : s.text;
}

FieldTextFrame FieldTextFrameOf(const ControlState& s, const gfx::RectD& box, double padding, double textHeight) {
  gfx::RectD content{box.left + padding, box.top + padding, box.right - padding, box.bottom - padding};
  // A text area starts at the content's top and steps by the control's line height; `textHeight`
  // plays no part.
  if (s.look == ControlLook::TextArea) return {content.left + 1, content.top, s.lineHeight};
  // A field's one line sits in the middle of its box.
  return {content.left + 1, content.top + std::max(0.0, (content.Height() - textHeight) / 2), textHeight};
}

void PaintBrokenImage(const gfx::RectD& box, std::u16string_view alt, const gfx::TextFont& font,
                      const PaintCanvas& canvas) {
  if (box.IsEmpty()) return;
  // The icon has a fixed size, so in a small box this clip is what keeps it and the text inside.
  PaintCanvas c = canvas.ClippedTo(box);
  c.FrameRect(box, kButtonShadow);
  c.FrameRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kWindow);
  // The small picture of a broken page: a white sheet with a red cross.
  gfx::RectD icon{box.left + 4, box.top + 4, box.left + 20, box.top + 20};
  c.FillRect(icon, kWindow);
  c.FrameRect(icon, kButtonShadow);
  gfx::Color red(0xFF, 0, 0);
  c.Stroke({{icon.left + 4, icon.top + 4}, {icon.right - 4, icon.bottom - 4}}, red, 2);
  c.Stroke({{icon.right - 4, icon.top + 4}, {icon.left + 4, icon.bottom - 4}}, red, 2);
  // For a box at 0,0 the icon spans 4 to 20 and the text starts at x = 24, level with the icon's
  // top.
  if (!alt.empty()) c.Text(font, alt, {icon.right + 4, icon.top}, gfx::Color(0, 0, 0));
}

}  // namespace html::layout
