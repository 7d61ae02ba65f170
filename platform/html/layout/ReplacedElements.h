#pragma once
// The looks of the elements the page does not draw with text and boxes: form controls
// (Windows' classic three-dimensional looks: sunken white fields, raised grey buttons,
// 13-pixel check boxes and radio buttons, a drop-down button with its arrow, list rows
// with the selected ones in the highlight colours) and the frame that stands for a
// picture that cannot be shown. The page's own borders around a control (its 2 px inset or
// outset border) are drawn by the border painting; these draw what lies inside.

#include <string>
#include <vector>

#include "platform/html/layout/PaintCanvas.h"

namespace html::layout {

// The face, shadow and dark shadow of three-dimensional edges, and the grey of disabled text.
inline constexpr gfx::Color kButtonFace{0xF0, 0xF0, 0xF0};
inline constexpr gfx::Color kButtonShadow{0xA0, 0xA0, 0xA0};
inline constexpr gfx::Color kDarkShadow{0x69, 0x69, 0x69};
inline constexpr gfx::Color kLight{0xE3, 0xE3, 0xE3};
inline constexpr gfx::Color kGrayText{0x6D, 0x6D, 0x6D};
inline constexpr gfx::Color kWindow{0xFF, 0xFF, 0xFF};

enum class ControlLook { TextField, Password, CheckBox, Radio, PushButton, File, DropDown, ListBox, TextArea };

struct ControlState {
  ControlLook look = ControlLook::TextField;
  std::u16string text;               // the value, label or text area's text
  std::vector<std::u16string> rows;  // the options of a list
  std::vector<bool> selected;        // one per row
  bool checked = false;
  bool disabled = false;
  gfx::TextFont font;
  double lineHeight = 16;
  gfx::Color color{0, 0, 0};
};

// Paints a control whose padding box is `box` (content inset by `padding` on each side).
void PaintControl(const ControlState& state, const gfx::RectD& box, double padding, const PaintCanvas& canvas);

// The text a text field or text area shows: a password's value as bullets.
std::u16string ShownText(const ControlState& state);
// Where a text field or text area of padding box `box` draws its text: the left edge of
// its lines, the top of the first and the distance between lines (`textHeight`, the height
// of the field's text as measured, centres a field's one line). The caret and clicks in
// the field follow the same frame.
struct FieldTextFrame {
  double left = 0;
  double top = 0;
  double lineHeight = 0;
};
FieldTextFrame FieldTextFrameOf(const ControlState& state, const gfx::RectD& box, double padding, double textHeight);

// The broken-picture frame: a sunken one-pixel frame with a small red cross in its
// top-left corner and the alternative text beside it, clipped to the box.
void PaintBrokenImage(const gfx::RectD& box, std::u16string_view alt, const gfx::TextFont& font,
                      const PaintCanvas& canvas);

// The colours of a three-dimensional edge of `color` for inset and outset borders: the
// lit side and the shaded side. Black (a border without a colour of its own) gives the
// system's grey edges.
struct EdgeColors {
  gfx::Color outerLit, innerLit, outerShade, innerShade;
};
EdgeColors ThreeDColors(gfx::Color color);

}  // namespace html::layout
