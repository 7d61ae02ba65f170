#pragma once
// Theme services: the elements of the desktop's look drawn onto a canvas. Each element is
// a kind, a state and a rectangle (with its text, and the range of a bar); the desktop's
// style draws it (the application's widget style: the desktop's own, or the one named by
// LV_STYLE), on screen, on pictures, in metafiles and on printed pages alike. A recording
// canvas keeps one element record for each (gfx::RecordedCommand::element), so tests see
// what was drawn without looking at pixels.
//
// Element sizes come from the style too, in 96-dpi units: GetSystemMetrics answers them
// scaled to the screen.
//
// User-interface thread only.

#include <string_view>

#include "platform/vcl/Graphics.h"

namespace vcl {

enum class TThemedElement {
  tePushButton,
  teToolButton,
  teCheckBox,
  teRadioButton,
  teEditFrame,  // the panel of a line edit: its field and frame
  teListFrame,  // the frame alone of a list, tree, grid or memo
  teComboBox,   // the whole closed box: frame, text and drop button
  teComboDropButton,
  teScrollArrowUp,
  teScrollArrowDown,
  teScrollArrowLeft,
  teScrollArrowRight,
  teScrollTrackHorz,
  teScrollTrackVert,
  teScrollThumbHorz,
  teScrollThumbVert,
  teScrollBarHorz,  // the whole bar: arrows, track and thumb by the range
  teScrollBarVert,
  teTab,
  teTabPane,
  teHeaderSection,
  teTreeExpander,  // tsChecked: the node is expanded
  teProgressBar,   // the bar filled by the range
  teMenuItem,
  teMenuSeparator,
  teMenuBarItem,
  teStatusPanel,
  teSplitter,
  teGroupBox,  // the frame with its caption
  teSizeGrip,
};
using enum TThemedElement;

// States combine: a focused checked box, a hot pressed button.
enum TThemedStateFlag : unsigned {
  tsNormal = 0,
  tsHot = 1,
  tsPressed = 2,
  tsDisabled = 4,
  tsFocused = 8,
  tsChecked = 16,
  tsMixed = 32,
};
using TThemedState = unsigned;

// The range of a bar element: a progress bar's fill, a scroll bar's thumb.
struct TThemedRange {
  int Min = 0;
  int Max = 0;
  int Position = 0;
  int Page = 0;
};

// Sizes the style gives, in 96-dpi units.
enum class TThemeMetric {
  tmCheckBoxSize,     // the indicator of a check box
  tmRadioSize,        // the indicator of a radio button
  tmFrameWidth,       // an edit's or list's frame
  tmScrollBarExtent,  // the width of a vertical bar, the height of a horizontal one
  tmScrollArrow,      // the length of an arrow button along its bar
  tmThumbMinimum,     // the shortest thumb
  tmEdgeWidth,        // a sunken or raised edge
  tmMenuHeight,       // a menu bar's row
  tmSplitterWidth,
  tmButtonMargin,  // between a push button's frame and its text
};
using enum TThemeMetric;

// The parts of a scroll bar, as the style lays them out.
enum class TScrollBarPart { sbpNone, sbpLineUp, sbpLineDown, sbpPageUp, sbpPageDown, sbpThumb, sbpTrack };
using enum TScrollBarPart;

class TCustomStyleServices {
 public:
  // True when the desktop's style draws the elements (always, once the application is up).
  bool Enabled() const;
  // Draws the element in `rect` (the canvas's units) with the canvas's mapping and clip.
  void DrawElement(TCanvas& canvas, TThemedElement kind, TThemedState state, const TRect& rect,
                   std::u16string_view text = {}, const TThemedRange& range = {}) const;
  // A length of the style, in 96-dpi units.
  int Metric(TThemeMetric metric) const;
  // Scroll bars drawn in `rect` with `range` (teScrollBarVert or teScrollBarHorz): the
  // rectangle of a part (sbpTrack: the groove the thumb moves in), the part under a
  // point, and the position a thumb whose leading edge lies `offset` units into the
  // track stands for.
  TRect ScrollBarPartRect(TThemedElement bar, const TRect& rect, const TThemedRange& range, TScrollBarPart part) const;
  TScrollBarPart ScrollBarPartAt(TThemedElement bar, const TRect& rect, const TThemedRange& range, TPoint at) const;
  int ScrollBarValueAt(TThemedElement bar, const TRect& rect, const TThemedRange& range, int offset) const;
  // The name of the style in use ("fusion", "windows" ...), in lower case.
  std::u16string StyleName() const;
};

// The services of the running application.
TCustomStyleServices& StyleServices();

// The state a control gives its elements: disabled, and focused for a windowed control
// that has the focus.
TThemedState ThemeStateOf(const TControl& control);

}  // namespace vcl
