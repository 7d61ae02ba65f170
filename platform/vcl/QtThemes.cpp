// The Qt half of the theme services: each element is drawn by the application's QStyle
// with the style option the matching Qt widget would fill, so that an element looks as
// the widget does under every style.
#include <QFrame>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <algorithm>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {

// The length is passed along, so the text needs no terminating zero.
QString ToQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The application is ensured first because QApplication::style() and the fonts and palettes read
// after it belong to a QApplication.
QStyle* Style() {
  peer::EnsureApplication();
  return QApplication::style();
}

// The application's font at the size that shows as the desktop's font once the element's
// painter scales the 96-dpi units to the screen.
QFont UnitFont() {
  QFont font = QApplication::font();
  // At 144 dpi the scale is 96 / 144, so a 9-point font becomes 6 points, and the painter's
  // enlargement by 1.5 shows it at 9 again. With no Screen the scale is 1 and the font is returned
  // as it is.
  const double scale = 96.0 / (Screen ? Screen->PixelsPerInch() : 96);
  if (scale == 1) return font;
  // A QFont holds its size in points or in pixels, and the unit not in use reads as -1. The pixel
  // size is rounded and kept at 1 or more, since Qt refuses a size of zero.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * scale);
  else if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale + 0.5)));
  return font;
}

// What QStyleOption::initFrom takes from a widget of an active window.
void InitOption(QStyleOption& option, const gfx::ElementInfo& element, const QRectF& rect) {
  // The rectangle is rounded to whole units, as style options hold integers. State is assigned
  // here, not added to, so callers must add their own flags after this call or lose them.
  option.rect = rect.toRect();
  option.palette = QApplication::palette();
  option.fontMetrics = QFontMetrics(UnitFont());
  option.direction = QApplication::layoutDirection();
  option.state = QStyle::State_Active;
  // Styles take their colours from the palette's current group, so a disabled element needs the
  // group switched as well as State_Enabled left out.
  if (element.state & tsDisabled)
    option.palette.setCurrentColorGroup(QPalette::Disabled);
  else
    option.state |= QStyle::State_Enabled;
  if (element.state & tsFocused) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  if (element.state & tsHot) option.state |= QStyle::State_MouseOver;
}

// On, off or neither, as check boxes, tool buttons and menu items show it.
QStyle::State CheckState(unsigned state) {
  // Mixed is tested first and so wins when tsChecked is set too.
  if (state & tsMixed) return QStyle::State_NoChange;
  return (state & tsChecked) ? QStyle::State_On : QStyle::State_Off;
}

// Serves push buttons, check boxes and radio buttons, which share one option type. A push button
// is raised or sunken and gets State_On only when checked; the other two carry exactly one of on,
// off or no change.
void PaintButton(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, QStyle::ControlElement control) {
  QStyleOptionButton option;
  InitOption(option, e, rect);
  option.text = ToQString(e.text);
  if (control == QStyle::CE_PushButton) {
    option.state |= (e.state & tsPressed) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (e.state & tsChecked) option.state |= QStyle::State_On;
  } else {
    option.state |= CheckState(e.state);
    if (e.state & tsPressed) option.state |= QStyle::State_Sunken;
    option.iconSize = QSize(16, 16);
  }
  Style()->drawControl(control, &option, &p);
}

// AutoRaise marks a flat button, as in a tool bar. State_Raised is added only for a hot, pressed
// or checked one, so that an idle button keeps its flat look.
void PaintToolButton(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOptionToolButton option;
  InitOption(option, e, rect);
  option.text = ToQString(e.text);
  option.subControls = QStyle::SC_ToolButton;
  option.toolButtonStyle = Qt::ToolButtonTextOnly;
  option.state |= QStyle::State_AutoRaise;
  if (e.state & (tsHot | tsPressed | tsChecked)) option.state |= QStyle::State_Raised;
  if (e.state & tsPressed) option.state |= QStyle::State_Sunken;
  if (e.state & tsChecked) option.state |= QStyle::State_On;
  Style()->drawComplexControl(QStyle::CC_ToolButton, &option, &p);
}

// The frame of a line edit (its panel), or of a list's scroll area.
void PaintFrame(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, TThemedElement kind) {
  QStyleOptionFrame option;
  InitOption(option, e, rect);
  // The option is passed to the metric query so that the style can answer for this element; it
  // must therefore be filled by InitOption first.
  option.lineWidth = Style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  // The edit's panel is a primitive, while the list's frame goes through CE_ShapedFrame, which
  // reads frameShape to choose what to draw.
  if (kind == teEditFrame) return Style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p);
  option.frameShape = QFrame::StyledPanel;
  Style()->drawControl(QStyle::CE_ShapedFrame, &option, &p);
}

void PaintCombo(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, TThemedElement kind) {
  QStyleOptionComboBox option;
  InitOption(option, e, rect);
  option.editable = false;
  option.frame = true;
  option.currentText = ToQString(e.text);
  // A drop button on its own asks for the arrow alone; the full combo box asks for all its parts.
  option.subControls = kind == teComboBox ? QStyle::SC_All : QStyle::SC_ComboBoxArrow;
  if (e.state & tsPressed) {
    option.state |= QStyle::State_On | QStyle::State_Sunken;
    option.activeSubControls = QStyle::SC_ComboBoxArrow;
  }
  Style()->drawComplexControl(QStyle::CC_ComboBox, &option, &p);
  // CC_ComboBox leaves out the current text, so a full combo box needs this second call, made
  // after the box so that the text lies on top.
  if (kind == teComboBox) Style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &p);
}

// Adds the range to an option already set up by InitOption; the order matters because the
// orientation flag is added to the state.
void InitSlider(QStyleOptionSlider& option, const gfx::ElementInfo& e, Qt::Orientation orientation) {
  option.orientation = orientation;
  if (orientation == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = e.minimum;
  // The maximum is raised to the minimum when a range is reversed, because std::clamp needs
  // ordered bounds. A range of 0 to -1 becomes 0 to 0, and the position becomes 0.
  option.maximum = std::max(e.minimum, e.maximum);
  option.sliderPosition = option.sliderValue = std::clamp(e.position, option.minimum, option.maximum);
  option.singleStep = 1;
  // A page of 0 or less counts as 1.
  option.pageStep = std::max(1, e.page);
  option.upsideDown = false;
}

// The whole bar, as QScrollBar paints itself; tsPressed sinks the thumb, tsHot lights it.
void PaintScrollBar(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, Qt::Orientation orientation) {
  QStyleOptionSlider option;
  InitOption(option, e, rect);
  InitSlider(option, e, orientation);
  option.subControls = QStyle::SC_All;
  // The active sub-control tells the style which part the hot or sunken state belongs to; here
  // that is the thumb, not the arrows.
  if (e.state & (tsPressed | tsHot)) option.activeSubControls = QStyle::SC_ScrollBarSlider;
  if (e.state & tsPressed) option.state |= QStyle::State_Sunken;
  Style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p);
}

// One part of a bar: the style places its parts in a whole bar, so the bar is laid out
// around `rect` to put the part there, and drawn clipped to it.
void PaintScrollPart(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, TThemedElement kind) {
  bool vertical =
      kind == teScrollArrowUp || kind == teScrollArrowDown || kind == teScrollTrackVert || kind == teScrollThumbVert;
  double along = vertical ? rect.height() : rect.width();
  // An arrow button is taken to be as long as the bar is thick, so the bar's thickness stands for
  // the arrow's length below.
  double arrow = vertical ? rect.width() : rect.height();
  QRectF bar = rect;
  QStyle::SubControl part = QStyle::SC_ScrollBarSlider;
  switch (kind) {
    case teScrollArrowUp:
    case teScrollArrowLeft:
      // The bar begins at the arrow and runs on for four times its length: a 16 by 16 up arrow
      // gives a bar 64 high whose first button falls on `rect`.
      part = QStyle::SC_ScrollBarSubLine;
      (vertical ? bar.setHeight(along * 4) : bar.setWidth(along * 4));
      break;
    case teScrollArrowDown:
    case teScrollArrowRight:
      // The far arrow is the mirror case: the bar ends where `rect` ends and reaches back four
      // lengths, so its last button falls on `rect`.
      part = QStyle::SC_ScrollBarAddLine;
      (vertical ? bar.setTop(rect.bottom() - along * 4) : bar.setLeft(rect.right() - along * 4));
      break;
    // Tracks and thumbs get room for an arrow at either end. A vertical part 16 wide and 100 high
    // is drawn in a bar 132 high that starts 16 above it.
    default:
      if (kind == teScrollTrackHorz || kind == teScrollTrackVert) part = QStyle::SC_ScrollBarGroove;
      (vertical ? bar.adjust(0, -arrow, 0, arrow) : bar.adjust(-arrow, 0, arrow, 0));
      break;
  }
  QStyleOptionSlider option;
  InitOption(option, e, bar);
  gfx::ElementInfo whole = e;
  // With an empty range Qt's common layout lets the thumb fill the groove, so a thumb covers
  // `rect` whatever position the caller's element carries.
  whole.minimum = whole.maximum = whole.position = 0;
  InitSlider(option, whole, vertical ? Qt::Vertical : Qt::Horizontal);
  option.subControls = part;
  if (e.state & (tsPressed | tsHot)) option.activeSubControls = part;
  if (e.state & tsPressed) option.state |= QStyle::State_Sunken;
  p.save();
  // Intersecting keeps a clip already set on the painter; save and restore confine the change to
  // this one part.
  p.setClipRect(rect, Qt::IntersectClip);
  Style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p);
  p.restore();
}

void PaintTab(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOptionTab option;
  InitOption(option, e, rect);
  option.text = ToQString(e.text);
  option.shape = QTabBar::RoundedNorth;
  // Each tab is drawn as if it stood alone, so the style joins it to no neighbour and to no
  // selected tab beside it.
  option.position = QStyleOptionTab::OnlyOneTab;
  option.selectedPosition = QStyleOptionTab::NotAdjacent;
  if (e.state & tsChecked) option.state |= QStyle::State_Selected;
  Style()->drawControl(QStyle::CE_TabBarTab, &option, &p);
}

void PaintTabPane(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOptionTabWidgetFrame option;
  InitOption(option, e, rect);
  option.shape = QTabBar::RoundedNorth;
  option.lineWidth = Style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
  Style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p);
}

void PaintHeader(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOptionHeader option;
  InitOption(option, e, rect);
  option.text = ToQString(e.text);
  // As with tabs, a section is drawn as the sole one, without regard to its place in the row.
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.orientation = Qt::Horizontal;
  option.state |= QStyle::State_Horizontal | ((e.state & tsPressed) ? QStyle::State_Sunken : QStyle::State_Raised);
  Style()->drawControl(QStyle::CE_Header, &option, &p);
}

void PaintExpander(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOption option;
  InitOption(option, e, rect);
  // State_Children makes the branch indicator show an expander at all; State_Open then picks the
  // expanded form for a checked element.
  option.state |= QStyle::State_Children;
  if (e.state & tsChecked) option.state |= QStyle::State_Open;
  Style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &p);
}

void PaintProgress(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOptionProgressBar option;
  InitOption(option, e, rect);
  option.minimum = e.minimum;
  // Reversed limits collapse to the minimum, as in InitSlider, so the clamp below has ordered
  // bounds.
  option.maximum = std::max(e.minimum, e.maximum);
  option.progress = std::clamp(e.position, option.minimum, option.maximum);
  option.text = ToQString(e.text);
  // An empty text also turns the label off, so the style is not asked to place one.
  option.textVisible = !e.text.empty();
  option.textAlignment = Qt::AlignLeft;
  option.state |= QStyle::State_Horizontal;
  Style()->drawControl(QStyle::CE_ProgressBar, &option, &p);
}

void PaintMenuItem(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, TThemedElement kind) {
  QStyleOptionMenuItem option;
  InitOption(option, e, rect);
  option.text = ToQString(e.text);
  option.menuRect = option.rect;
  // Menus show the item under the pointer as selected, so tsHot maps to State_Selected on top of
  // the mouse-over flag from InitOption.
  if (e.state & tsHot) option.state |= QStyle::State_Selected;
  if (kind == teMenuBarItem) {
    option.menuItemType = QStyleOptionMenuItem::Normal;
    if (e.state & tsPressed) option.state |= QStyle::State_Sunken | QStyle::State_Selected;
    return Style()->drawControl(QStyle::CE_MenuBarItem, &option, &p);
  }
  // The menu's background goes down first and the item is drawn over it. Items of a menu bar have
  // returned above and get no such fill.
  p.fillRect(option.rect, option.palette.window());
  option.menuItemType = kind == teMenuSeparator ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
  // An item that is neither checked nor mixed is declared not checkable, so it shows no empty box.
  // A mixed one is checkable with `checked` false, and its state stays without a no-change flag.
  option.checkType =
      (e.state & (tsChecked | tsMixed)) ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
  option.checked = (e.state & tsChecked) != 0;
  option.maxIconWidth = 0;
  option.reservedShortcutWidth = 0;
  Style()->drawControl(QStyle::CE_MenuItem, &option, &p);
}

void PaintGroupBox(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) {
  QStyleOptionGroupBox option;
  InitOption(option, e, rect);
  option.text = ToQString(e.text);
  option.subControls = QStyle::SC_GroupBoxFrame;
  // The label is requested only when there is text, so an untitled box asks for its frame alone.
  if (!e.text.empty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  option.textAlignment = Qt::AlignLeft;
  option.textColor = option.palette.color(QPalette::WindowText);
  Style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p);
}

// Handles the elements that need no text or range. The default case is the size grip, the one
// other kind that Paint sends here.
void PaintSimple(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect, TThemedElement kind) {
  QStyleOption option;
  InitOption(option, e, rect);
  switch (kind) {
    case teStatusPanel: return Style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &p);
    case teSplitter:
      // Qt calls a splitter horizontal when its panes lie side by side, which makes the handle
      // itself a tall strip: 4 by 200 sets the flag, 200 by 4 does not.
      if (rect.width() <= rect.height()) option.state |= QStyle::State_Horizontal;
      return Style()->drawControl(QStyle::CE_Splitter, &option, &p);
    default: {
      // The grip's corner lives in its own option type, so a second option is filled and the plain
      // one goes unused.
      QStyleOptionSizeGrip grip;
      InitOption(grip, e, rect);
      grip.corner = Qt::BottomRightCorner;
      return Style()->drawControl(QStyle::CE_SizeGrip, &grip, &p);
    }
  }
}

// Turns an element back into a call on the style. DrawElement stores the kind as an int and Paint
// casts it back, so a new TThemedElement needs a case here, without which it draws nothing. The
// class holds no state, which lets one instance serve every canvas.
class StylePainter : public gfx::QtElementPainter {
 public:
  void Paint(QPainter& p, const gfx::ElementInfo& e, const QRectF& rect) const override {
    // The painter a widget's paint event begins: its font and its text colour.
    p.setFont(UnitFont());
    // Set for each element, because the painter may still carry the pen and font of whatever was
    // drawn before.
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    auto kind = static_cast<TThemedElement>(e.kind);
    switch (kind) {
      case tePushButton: return PaintButton(p, e, rect, QStyle::CE_PushButton);
      case teCheckBox: return PaintButton(p, e, rect, QStyle::CE_CheckBox);
      case teRadioButton: return PaintButton(p, e, rect, QStyle::CE_RadioButton);
      case teToolButton: return PaintToolButton(p, e, rect);
      case teEditFrame:
      case teListFrame: return PaintFrame(p, e, rect, kind);
      case teComboBox:
      case teComboDropButton: return PaintCombo(p, e, rect, kind);
      case teScrollBarHorz: return PaintScrollBar(p, e, rect, Qt::Horizontal);
      case teScrollBarVert: return PaintScrollBar(p, e, rect, Qt::Vertical);
      case teScrollArrowUp:
      case teScrollArrowDown:
      case teScrollArrowLeft:
      case teScrollArrowRight:
      case teScrollTrackHorz:
      case teScrollTrackVert:
      case teScrollThumbHorz:
      case teScrollThumbVert: return PaintScrollPart(p, e, rect, kind);
      case teTab: return PaintTab(p, e, rect);
      case teTabPane: return PaintTabPane(p, e, rect);
      case teHeaderSection: return PaintHeader(p, e, rect);
      case teTreeExpander: return PaintExpander(p, e, rect);
      case teProgressBar: return PaintProgress(p, e, rect);
      case teMenuItem:
      case teMenuSeparator:
      case teMenuBarItem: return PaintMenuItem(p, e, rect, kind);
      case teGroupBox: return PaintGroupBox(p, e, rect);
      case teStatusPanel:
      case teSplitter:
      case teSizeGrip: return PaintSimple(p, e, rect, kind);
    }
  }
};

// The height of a menu bar's row: an item of the application font's height.
int MenuBarHeight(QStyle& style) {
  QStyleOptionMenuItem option;
  option.fontMetrics = QFontMetrics(UnitFont());
  option.menuItemType = QStyleOptionMenuItem::Normal;
  // The width of 10 is only a filler for the size query, as just the height of the answer is used.
  // The panel width and the vertical margin are then added for both top and bottom.
  QSize item = style.sizeFromContents(QStyle::CT_MenuBarItem, &option, QSize(10, option.fontMetrics.height()));
  return item.height() + 2 * style.pixelMetric(QStyle::PM_MenuBarPanelWidth) +
         2 * style.pixelMetric(QStyle::PM_MenuBarVMargin);
}

}  // namespace

// Asking this also creates the application if there is none yet, through Style().
bool TCustomStyleServices::Enabled() const { return Style() != nullptr; }

// Packs the call into an ElementInfo and hands it to the device context together with the painter
// that can draw it; the context decides when and at what scale Paint runs.
void TCustomStyleServices::DrawElement(TCanvas& canvas, TThemedElement kind, TThemedState state, const TRect& rect,
                                       std::u16string_view text, const TThemedRange& range) const {
  gfx::DeviceContext* dc = canvas.Handle();
  // A canvas without a context, or an empty or reversed rectangle, draws nothing.
  if (!dc || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  // Static, so the painter outlives the call however long the context refers to it.
  static const StylePainter painter;
  gfx::ElementInfo element;
  element.kind = static_cast<int>(kind);
  element.state = static_cast<int>(state);
  element.rect = {double(rect.Left), double(rect.Top), double(rect.Right), double(rect.Bottom)};
  // The view is copied into a string the element owns.
  element.text = std::u16string(text);
  element.minimum = range.Min;
  element.maximum = range.Max;
  element.position = range.Position;
  element.page = range.Page;
  dc->DrawElement(element, painter);
}

int TCustomStyleServices::Metric(TThemeMetric metric) const {
  QStyle* style = Style();
  switch (metric) {
    case tmCheckBoxSize: return style->pixelMetric(QStyle::PM_IndicatorWidth);
    case tmRadioSize: return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
    case tmFrameWidth:
    case tmEdgeWidth: return style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    case tmScrollBarExtent: return style->pixelMetric(QStyle::PM_ScrollBarExtent);
    // No pixel metric gives an arrow's length, so a sample vertical bar, 400 long with a range of
    // 0 to 100, is laid out and its first button measured.
    case tmScrollArrow: {
      QStyleOptionSlider option;
      option.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_ScrollBarExtent), 400);
      option.orientation = Qt::Vertical;
      option.maximum = 100;
      option.pageStep = 10;
      return style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine).height();
    }
    case tmThumbMinimum: return style->pixelMetric(QStyle::PM_ScrollBarSliderMin);
    case tmMenuHeight: return MenuBarHeight(*style);
    case tmSplitterWidth: return style->pixelMetric(QStyle::PM_SplitterWidth);
    case tmButtonMargin: return style->pixelMetric(QStyle::PM_ButtonMargin);
  }
  return 0;
}

namespace {

// The style lays a bar's parts out from its own origin: the bar is placed at (0, 0).
QStyleOptionSlider ScrollBarOption(TThemedElement bar, const TRect& rect, const TThemedRange& range) {
  // Builds the one option that the three geometry queries below share, so that they agree on the
  // layout. As its origin is (0, 0), each caller shifts its points or rectangles by the bar's Left
  // and Top.
  QStyleOptionSlider option;
  gfx::ElementInfo e;
  e.minimum = range.Min;
  e.maximum = range.Max;
  e.position = range.Position;
  e.page = range.Page;
  InitOption(option, e, QRectF(0, 0, rect.Width(), rect.Height()));
  InitSlider(option, e, bar == teScrollBarHorz ? Qt::Horizontal : Qt::Vertical);
  option.subControls = QStyle::SC_All;
  return option;
}

// Read in both directions, from our part to the style's and back, so a part or sub-control should
// appear once.
constexpr std::pair<TScrollBarPart, QStyle::SubControl> kScrollParts[] = {
    {sbpLineUp, QStyle::SC_ScrollBarSubLine}, {sbpLineDown, QStyle::SC_ScrollBarAddLine},
    {sbpPageUp, QStyle::SC_ScrollBarSubPage}, {sbpPageDown, QStyle::SC_ScrollBarAddPage},
    {sbpThumb, QStyle::SC_ScrollBarSlider},   {sbpTrack, QStyle::SC_ScrollBarGroove}};

}  // namespace

TRect TCustomStyleServices::ScrollBarPartRect(TThemedElement bar, const TRect& rect, const TThemedRange& range,
                                              TScrollBarPart part) const {
  QStyleOptionSlider option = ScrollBarOption(bar, rect, range);
  for (auto [ours, theirs] : kScrollParts)
    if (ours == part) {
      QRect r = Style()->subControlRect(QStyle::CC_ScrollBar, &option, theirs).translated(rect.Left, rect.Top);
      // QRect's right() and bottom() name the last pixel inside, while TRect ends one past it: a
      // part at 0 and 16 wide has right() 15 and returns 16.
      return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
  // A part that is not in the table gives an empty rectangle.
  return {};
}

TScrollBarPart TCustomStyleServices::ScrollBarPartAt(TThemedElement bar, const TRect& rect, const TThemedRange& range,
                                                     TPoint at) const {
  QStyleOptionSlider option = ScrollBarOption(bar, rect, range);
  // The point is brought into the bar's own coordinates, the reverse of the shift in
  // ScrollBarPartRect.
  QPoint point(at.X - rect.Left, at.Y - rect.Top);
  QStyle::SubControl hit = Style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, point);
  for (auto [ours, theirs] : kScrollParts)
    if (theirs == hit) return ours;
  // A point outside the bar's parts finds no match in the table and ends here.
  return sbpNone;
}

// Maps a thumb's offset along the groove to a value, for dragging. Offset 0 gives the minimum and
// the full span the maximum; offsets beyond either end are clamped.
int TCustomStyleServices::ScrollBarValueAt(TThemedElement bar, const TRect& rect, const TThemedRange& range,
                                           int offset) const {
  QStyleOptionSlider option = ScrollBarOption(bar, rect, range);
  QRect groove = Style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove);
  QRect thumb = Style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
  bool horizontal = bar == teScrollBarHorz;
  // The thumb's start can travel the groove less the thumb's own length. A groove of 100 and a
  // thumb of 20 leave 80, so offset 20 in a range of 0 to 200 gives 50.
  int span = horizontal ? groove.width() - thumb.width() : groove.height() - thumb.height();
  return QStyle::sliderValueFromPosition(option.minimum, option.maximum, std::clamp(offset, 0, std::max(span, 0)),
                                         std::max(span, 0));
}

std::u16string TCustomStyleServices::StyleName() const {
  // Lower case lets callers compare names without regard to how a style spells its own.
  QString name = Style()->name().toLower();
  return std::u16string(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
}

// Built at the first call and shared from then on.
TCustomStyleServices& StyleServices() {
  static TCustomStyleServices services;
  return services;
}

}  // namespace vcl
