// The theme services: elements drawn by the desktop's style match Qt's own widgets of the
// same size, text and state pixel for pixel (within a small tolerance); a recording canvas
// keeps one element record each; metrics answer the style's sizes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/gfx/QtCanvas.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Tests the drawing of themed elements from two sides. Themed draws an element straight to a
// picture, which DifferingShare compares with a grab of the matching Qt widget; ElementsOf paints
// a whole control on a recording surface and returns the element records it left, so kind, state,
// text and range can be checked without pixels. Further tests change the application's palette
// through DarkPalette, which restores it on leaving scope, and look at system colours, live
// windows and a saved dialog picture. Palette and screen density are shared by the whole program,
// so both have to be put back.
class Themes : public VclTest {};

// The elements a control draws, from a recording of its painting.
std::vector<gfx::ElementInfo> ElementsOf(TControl& control) {
  // The surface has exactly the control's size, so bounds must be set before this is called.
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(control.Width(), control.Height()));
  control.PaintTo(surface);
  return surface.Elements();
}

// The share of pixels (0 to 1) that differ by more than `tolerance` in a channel.
double DifferingShare(const QImage& a, const QImage& b, int tolerance = 24) {
  // Pictures of different sizes count as wholly different, which also keeps the loops below within
  // both.
  if (a.size() != b.size()) return 1;
  // One common format, so that both pictures are read as the same kind of pixel.
  QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      // One channel beyond the tolerance is enough to count the pixel; a difference of exactly 24
      // still passes. Alpha is not compared.
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        ++differing;
    }
  return double(differing) / (x.width() * x.height());
}

// The element drawn by the theme service on a picture filled with the window colour, as
// a top-level widget's background is.
QImage Themed(TThemedElement kind, TThemedState state, QSize size, std::u16string_view text,
              const TThemedRange& range = {}) {
  QColor window = QApplication::palette().color(QPalette::Window);
  gfx::ImageSurface surface(size.width(), size.height(), gfx::Color(255, window.red(), window.green(), window.blue()));
  TCanvas canvas;
  // Attached at 96 dpi, so the element's rectangle covers the picture one unit to a pixel.
  canvas.Attach(surface, 96);
  StyleServices().DrawElement(canvas, kind, state, Rect(0, 0, size.width(), size.height()), text, range);
  canvas.Detach();
  // The copy owns its pixels; the surface they came from ends with this function.
  return gfx::ImageQImage(surface).copy();
}

// Qt's widget of that size, shown in an active window as the program's controls are.
QImage Grabbed(QWidget& widget, QSize size) {
  // Without this the widget could take the focus when shown and draw a focus mark that the plain
  // states don't have.
  widget.setFocusPolicy(Qt::NoFocus);
  widget.setFixedSize(size);
  widget.show();
  // Styles and palettes may draw an inactive window differently, so the widget's window is made
  // the active one before the grab.
  QApplication::setActiveWindow(&widget);
  QImage image = widget.grab().toImage();
  widget.hide();
  return image;
}

// One look described twice: kind, state, text and range for the theme service, and make for a Qt
// widget set up the same way. The two halves must be changed together, or the pictures differ for
// no fault of the drawing.
struct GrabCase {
  const char* what;
  TThemedElement kind;
  TThemedState state;
  QSize size;
  std::u16string text;
  TThemedRange range;
  std::function<std::unique_ptr<QWidget>()> make;
};

TEST_F(Themes, ElementsMatchQtWidgetsOfTheSameSizeTextAndState) {
  // A range reads minimum, maximum, position, page. The vertical bar's {0, 90, 30, 10} therefore
  // pairs with setRange(0, 90), setValue(30) and setPageStep(10).
  const GrabCase cases[] = {
      {"push button",
       tePushButton,
       tsNormal,
       {90, 28},
       u"Apply",
       {},
       [] { return std::make_unique<QPushButton>(QStringLiteral("Apply")); }},
      {"check box checked",
       teCheckBox,
       tsChecked,
       {120, 22},
       u"Show grid",
       {},
       [] {
         auto box = std::make_unique<QCheckBox>(QStringLiteral("Show grid"));
         box->setChecked(true);
         return box;
       }},
      {"check box unchecked",
       teCheckBox,
       tsNormal,
       {120, 22},
       u"Show grid",
       {},
       [] { return std::make_unique<QCheckBox>(QStringLiteral("Show grid")); }},
      {"radio box checked",
       teRadioButton,
       tsChecked,
       {120, 22},
       u"Weekly",
       {},
       [] {
         auto box = std::make_unique<QRadioButton>(QStringLiteral("Weekly"));
         box->setChecked(true);
         return box;
       }},
      {"disabled push button",
       tePushButton,
       tsDisabled,
       {90, 28},
       u"Apply",
       {},
       [] {
         auto button = std::make_unique<QPushButton>(QStringLiteral("Apply"));
         button->setEnabled(false);
         return button;
       }},
      {"combo box",
       teComboBox,
       tsNormal,
       {140, 26},
       u"Monthly",
       {},
       [] {
         auto combo = std::make_unique<QComboBox>();
         combo->addItem(QStringLiteral("Monthly"));
         return combo;
       }},
      {"edit frame", teEditFrame, tsNormal, {140, 24}, u"", {}, [] { return std::make_unique<QLineEdit>(); }},
      {"progress bar",
       teProgressBar,
       tsNormal,
       {160, 20},
       u"40%",
       {0, 100, 40, 0},
       [] {
         // QProgressBar writes its own percentage, 40 of 0 to 100, so the element is given "40%"
         // as its text.
         auto bar = std::make_unique<QProgressBar>();
         bar->setRange(0, 100);
         bar->setValue(40);
         return bar;
       }},
      {"vertical scroll bar",
       teScrollBarVert,
       tsNormal,
       {16, 200},
       u"",
       {0, 90, 30, 10},
       [] {
         auto bar = std::make_unique<QScrollBar>(Qt::Vertical);
         bar->setRange(0, 90);
         bar->setPageStep(10);
         bar->setValue(30);
         return bar;
       }},
      {"horizontal scroll bar",
       teScrollBarHorz,
       tsNormal,
       {220, 16},
       u"",
       {0, 40, 40, 20},
       [] {
         // The position equals the maximum, so this case covers the slider at the far end of its
         // track.
         auto bar = std::make_unique<QScrollBar>(Qt::Horizontal);
         bar->setRange(0, 40);
         bar->setPageStep(20);
         bar->setValue(40);
         return bar;
       }},
  };
  for (const GrabCase& c : cases) {
    std::unique_ptr<QWidget> widget = c.make();
    QImage qt = Grabbed(*widget, c.size);
    QImage ours = Themed(c.kind, c.state, c.size, c.text, c.range);
    // One pixel in a hundred may differ: for the 90 by 28 button, with 2520 pixels, that is 25.
    EXPECT_LE(DifferingShare(qt, ours), 0.01) << c.what;
  }
  // The tolerance still tells the states apart.
  QCheckBox box(QStringLiteral("Show grid"));
  box.setChecked(true);
  // The widget is checked but the element is drawn unchecked, so the share has to exceed the limit
  // that the matching pairs stay under.
  EXPECT_GT(DifferingShare(Grabbed(box, {120, 22}), Themed(teCheckBox, tsNormal, {120, 22}, u"Show grid")), 0.01);
}

TEST_F(Themes, ATabMatchesTheTabOfAQtTabBar) {
  QTabBar bar;
  // The base line belongs to the bar and not to the tab, so it is left out of the picture.
  bar.setDrawBase(false);
  bar.addTab(QStringLiteral("General"));
  // A tab's size follows from its text and font, so the bar is asked for it and the element is
  // drawn to fit.
  QSize size = bar.tabRect(0).size();
  QImage qt = Grabbed(bar, size);
  // The first tab added to a QTabBar becomes the current one, hence the checked state.
  QImage ours = Themed(teTab, tsChecked, size, u"General");
  EXPECT_LE(DifferingShare(qt, ours), 0.01);
}

TEST_F(Themes, ARecordingCanvasKeepsOneRecordPerElementAtTheDevicePixels) {
  // The device has 192 dpi while the canvas counts in 96ths of an inch, so each canvas unit covers
  // two device pixels.
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 400, 192, 192));
  TCanvas canvas;
  canvas.Attach(surface, 96);
  StyleServices().DrawElement(canvas, tePushButton, tsPressed | tsFocused, Rect(10, 20, 85, 43), u"OK");
  StyleServices().DrawElement(canvas, teProgressBar, tsNormal, Rect(0, 50, 100, 70), u"", {0, 10, 5, 0});
  StyleServices().DrawElement(canvas, teCheckBox, tsNormal, Rect(5, 5, 5, 20));  // empty: nothing
  canvas.Detach();

  std::vector<gfx::ElementInfo> elements = surface.Elements();
  // The three calls leave two records, because the check box's rectangle has left and right both
  // at 5 and so no width. The test stops here on a wrong count, as the records are indexed next.
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].kind, int(tePushButton));
  EXPECT_EQ(elements[0].state, int(tsPressed | tsFocused));
  // The record keeps the rectangle in the caller's units; the doubling shows only in the picture's
  // size.
  EXPECT_EQ(elements[0].rect, (gfx::RectD{10, 20, 85, 43}));
  EXPECT_EQ(elements[0].text, u"OK");
  EXPECT_EQ(elements[1].position, 5);
  EXPECT_EQ(elements[1].maximum, 10);
  // Drawn by the style at twice the size, not a 96-dpi picture stretched.
  const gfx::RecordedCommand& button = surface.Commands()[0];
  // 85 - 10 = 75 units wide gives 150 pixels, and 43 - 20 = 23 units high gives 46.
  EXPECT_EQ(button.Picture().bitmap.Width(), 150);
  EXPECT_EQ(button.Picture().bitmap.Height(), 46);
}

// A control and the element its painting must contain. The make function only creates and sets up
// the control with the form as owner; the test's loop gives it its parent.
struct ControlCase {
  const char* what;
  std::function<TControl*(TForm*)> make;
  TThemedElement kind;
  TThemedState state;
  std::u16string text;  // the element's text, when it draws the caption itself
};

TEST_F(Themes, StandardControlsDrawTheirStylesElementsWithTheirState) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 400, 300);
  const ControlCase cases[] = {
      {"button", [](TForm* f) { return new TButton(f); }, tePushButton, tsNormal, u""},
      {"disabled button",
       [](TForm* f) {
         auto* b = new TButton(f);
         b->SetEnabled(false);
         return b;
       },
       tePushButton, tsDisabled, u""},
      {"grayed check box",
       [](TForm* f) {
         auto* c = new TCheckBox(f);
         c->SetAllowGrayed(true);
         c->SetState(cbGrayed);
         return c;
       },
       teCheckBox, tsMixed, u""},
      {"checked radio",
       [](TForm* f) {
         auto* r = new TRadioButton(f);
         r->SetChecked(true);
         return r;
       },
       teRadioButton, tsChecked, u""},
      {"edit", [](TForm* f) { return new TEdit(f); }, teEditFrame, tsNormal, u""},
      {"memo", [](TForm* f) { return new TMemo(f); }, teListFrame, tsNormal, u""},
      {"list box", [](TForm* f) { return new TListBox(f); }, teListFrame, tsNormal, u""},
      {"combo box", [](TForm* f) { return new TComboBox(f); }, teComboBox, tsNormal, u""},
      {"group box",
       [](TForm* f) {
         auto* g = new TGroupBox(f);
         // The mark for the access key stays in the element's text, so the expected text has the
         // "&" too.
         g->SetCaption(u"&Advanced");
         return g;
       },
       teGroupBox, tsNormal, u"&Advanced"},
      {"page control",
       [](TForm* f) {
         auto* p = new TPageControl(f);
         (new TTabSheet(f))->SetPageControl(p);
         return p;
       },
       teTabPane, tsNormal, u""},
      {"spin edit", [](TForm* f) { return new TSpinEdit(f); }, teToolButton, tsNormal, u""},
      {"splitter",
       [](TForm* f) {
         auto* s = new TSplitter(f);
         s->SetBeveled(true);
         return s;
       },
       teSplitter, tsNormal, u""},
      {"flat speed button down",
       [](TForm* f) {
         auto* b = new TSpeedButton(f);
         b->SetFlat(true);
         // The group comes before the down state: in the VCL a speed button stays down only as a
         // member of a nonzero group.
         b->SetGroupIndex(1);
         b->SetDown(true);
         return b;
       },
       teToolButton, tsPressed | tsChecked, u""},
      {"string grid", [](TForm* f) { return new TStringGrid(f); }, teHeaderSection, tsNormal, u""},
  };
  for (const ControlCase& c : cases) {
    TControl* control = c.make(form);
    // The parent is set before painting, so that the control is recorded in its place on a form.
    control->SetParent(form);
    std::vector<gfx::ElementInfo> elements = ElementsOf(*control);
    // A control may draw several elements, so the first one of the expected kind is looked up and
    // its state and text are compared.
    auto found = std::find_if(elements.begin(), elements.end(), [&](auto& e) { return e.kind == int(c.kind); });
    // Fatal when none is found, because the iterator is followed on the next lines.
    ASSERT_NE(found, elements.end()) << c.what;
    EXPECT_EQ(found->state, int(c.state)) << c.what;
    EXPECT_EQ(found->text, c.text) << c.what;
  }
}

TEST_F(Themes, FocusAndThePressedMouseShowOnAButtonsFace) {
  auto* form = new TForm(Application);
  auto* button = new TButton(form);
  button->SetParent(form);
  form->Show();
  button->SetFocus();
  // The at call throws if the button drew no element, which fails the test instead of reading past
  // the end.
  EXPECT_EQ(ElementsOf(*button).at(0).state, int(tsFocused));
  MouseDown(*button, {5, 5});
  // Recorded between press and release; the focus bit has to survive next to the pressed one.
  EXPECT_EQ(ElementsOf(*button).at(0).state, int(tsFocused | tsPressed));
  MouseUp(*button, {5, 5});
  EXPECT_EQ(ElementsOf(*button).at(0).state, int(tsFocused));
}

TEST_F(Themes, AScrollBarGivesTheStyleTheRangeWithoutItsLastPage) {
  auto* form = new TForm(Application);
  auto* bar = new TScrollBar(form);
  bar->SetParent(form);
  bar->SetKind(sbVertical);
  // The order is position, minimum, maximum: 30 in 0 to 100.
  bar->SetParams(30, 0, 100);
  bar->SetPageSize(11);
  gfx::ElementInfo e = ElementsOf(*bar).at(0);
  EXPECT_EQ(e.kind, int(teScrollBarVert));
  // With a page of 11 the last position that still shows a full page is 100 - 11 + 1 = 90, and
  // that is the maximum handed to the style. Position and page go through unchanged.
  EXPECT_EQ(e.maximum, 90);
  EXPECT_EQ(e.position, 30);
  EXPECT_EQ(e.page, 11);
}

// An owner-drawn combo keeps its contract: the style's box first, then the owner draws the
// item over it.
TEST_F(Themes, OwnerDrawnControlsDrawTheStylesBackgroundBeforeTheOwner) {
  auto* form = new TForm(Application);
  auto* combo = new TComboBox(form);
  combo->SetParent(form);
  combo->SetStyle(csOwnerDrawFixed);
  combo->Items().Add(u"Solid");
  // With an item selected there is something for the owner to draw in the box.
  combo->SetItemIndex(0);
  combo->OnDrawItem = [&](TWinControl*, int, TRect rect, TOwnerDrawState) {
    // Red marks the owner's line, so that its stroke can be found among the recorded commands.
    combo->Canvas().Pen().SetColor(clRed);
    combo->Canvas().MoveTo(rect.Left, rect.Top);
    combo->Canvas().LineTo(rect.Right, rect.Top);
  };
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(combo->Width(), combo->Height()));
  combo->PaintTo(surface);
  const auto& commands = surface.Commands();
  // Only a command made by the theme service carries an element; the first of them is the combo's
  // box.
  auto box = std::find_if(commands.begin(), commands.end(), [](auto& c) { return c.Picture().element.has_value(); });
  auto owner = std::find_if(commands.begin(), commands.end(), [](auto& c) {
    return c.kind == gfx::CommandKind::Stroke && c.Shape().stroke.color == gfx::Color(255, 0, 0);
  });
  ASSERT_NE(box, commands.end());
  ASSERT_NE(owner, commands.end());
  // The commands are kept in drawing order, so the smaller index was painted first and lies
  // underneath.
  EXPECT_LT(box - commands.begin(), owner - commands.begin());
}

// A dark desktop palette for the time of a test: window and base colours dark, texts light.
class DarkPalette {
 public:
  // The current palette is saved before it is replaced. The restore sits in the destructor, so it
  // also happens when a fatal check leaves a test early.
  DarkPalette() : m_saved(QApplication::palette()) {
    // Qt works out a whole palette from the button colour (53) and the window colour (42); the
    // lines below then set the roles whose exact values the tests depend on.
    QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(dark);
  }
  ~DarkPalette() { QApplication::setPalette(m_saved); }

 private:
  QPalette m_saved;
};

// A COLORREF holds red in its lowest byte, then green, then blue. Pure red, 0x0000FF, gives red
// 255 and a gray of 255 * 11 / 32 = 87 by qGray's weights.
int Gray(COLORREF c) { return qGray(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

TEST_F(Themes, SystemColoursFollowTheDesktopsPalette) {
  const QPalette& light = QApplication::palette();
  // Packs a Qt colour in COLORREF order, red lowest, so it can be compared directly.
  auto rgb = [](QColor c) { return COLORREF(c.red() | c.green() << 8 | c.blue() << 16); };
  // clWindow is the background of fields and lists, which Qt calls Base; Qt's own Window role is
  // the face of a dialog.
  EXPECT_EQ(ColorToRGB(clWindow), rgb(light.color(QPalette::Active, QPalette::Base)));
  EXPECT_EQ(ColorToRGB(clBtnFace), rgb(light.color(QPalette::Active, QPalette::Button)));
  EXPECT_EQ(ColorToRGB(clHighlight), rgb(light.color(QPalette::Active, QPalette::Highlight)));
  // Gray text is the ordinary text colour of the palette's disabled group, not a role of its own.
  EXPECT_EQ(ColorToRGB(clGrayText), rgb(light.color(QPalette::Disabled, QPalette::Text)));
  EXPECT_EQ(ColorToRGB(clInfoBk), rgb(light.color(QPalette::Active, QPalette::ToolTipBase)));
  EXPECT_EQ(ColorToRGB(clInactiveCaptionText), rgb(light.color(QPalette::Inactive, QPalette::WindowText)));
  EXPECT_EQ(GetSysColor(24), ColorToRGB(clInfoBk));
  // An unknown index answers 0, which is also the value of black.
  EXPECT_EQ(GetSysColor(99), 0u);
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);  // plain colours stay as they are

  DarkPalette dark;
  // The limits leave room around the dark palette's values: base 30 is under 60, text 230 over 200
  // and button 53 under 80.
  EXPECT_LT(Gray(ColorToRGB(clWindow)), 60);
  EXPECT_GT(Gray(ColorToRGB(clWindowText)), 200);
  EXPECT_LT(Gray(ColorToRGB(clBtnFace)), 80);
  EXPECT_EQ(GetSysColor(5), ColorToRGB(clWindow));
}

// Controls given system colours before the palette changed take the new ones while they
// show; one given a fixed colour keeps it.
TEST_F(Themes, APaletteChangeWhileWindowsShowRefreshesTheSystemColoursGivenEarlier) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 200, 100);
  form->SetColor(clBtnFace);
  auto* window = new TCustomControl(form);
  window->SetParent(form);
  // The first control covers 10 to 50 and the second 60 to 100 across, so (30, 30) and (80, 30)
  // fall inside them while (150, 80) hits only the form.
  window->SetBounds(10, 10, 40, 40);
  window->SetColor(clWindow);
  window->Font().SetColor(clWindowText);
  auto* fixed = new TCustomControl(form);
  fixed->SetParent(form);
  fixed->SetBounds(60, 10, 40, 40);
  fixed->SetColor(TColor(0x00C0FF));
  form->Show();
  auto pixel = [&](int x, int y) {
    // Each call grabs the form anew, so a read after the palette change can't return an old
    // picture.
    QColor c = peer::WidgetOf(*form)->grab().toImage().pixelColor(x, y);
    return COLORREF(c.red() | c.green() << 8 | c.blue() << 16);
  };
  const COLORREF lightFace = ColorToRGB(clBtnFace);
  // Fatal, because the later checks mean nothing if the form didn't start out in the light colour.
  ASSERT_EQ(pixel(150, 80), lightFace);

  DarkPalette dark;
  // Makes sure that the two palettes differ in this colour; otherwise the next check would pass
  // without any refresh.
  EXPECT_NE(ColorToRGB(clBtnFace), lightFace);
  EXPECT_EQ(pixel(150, 80), ColorToRGB(clBtnFace)) << "the form's face";
  EXPECT_EQ(pixel(30, 30), ColorToRGB(clWindow)) << "a control's window colour";
  // The control draws no text whose pixels could be read, so its text colour is taken from the
  // widget's palette.
  QColor text = peer::WidgetOf(*window)->palette().color(QPalette::WindowText);
  EXPECT_GT(text.lightness(), 200) << "its text colour";
  EXPECT_EQ(pixel(80, 30), 0x00C0FFu) << "a fixed colour stays";
  // The form goes while the dark palette is still set; the light one returns only when the test's
  // scope ends.
  delete form;
}

// A dialog of standard controls drawn under the palette: its picture for the eye, checked
// by pngcheck and for a dark field.
void SaveDialogPicture(const std::string& name, bool dark) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 330, 220);
  form->SetCaption(u"Options");
  // Puts a control straight on the form. It returns the plain TControl, which is enough to set a
  // caption in the same statement.
  auto place = [&](TControl* c, int x, int y, int w, int h) {
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
  };
  auto* group = new TGroupBox(form);
  place(group, 8, 8, 150, 110)->SetCaption(u"&Chart");
  auto* grid = new TCheckBox(form);
  // The check box and the radio button belong to the group, so they don't go through place, and
  // their bounds count from the group's corner.
  grid->SetParent(group);
  grid->SetBounds(10, 22, 130, 20);
  grid->SetCaption(u"Show &grid");
  grid->SetChecked(true);
  auto* weekly = new TRadioButton(form);
  weekly->SetParent(group);
  weekly->SetBounds(10, 46, 130, 20);
  weekly->SetCaption(u"&Weekly");
  weekly->SetChecked(true);
  auto* edit = new TEdit(form);
  place(edit, 170, 14, 150, 24);
  edit->SetText(u"Cycle time");
  auto* combo = new TComboBox(form);
  place(combo, 170, 46, 150, 24);
  combo->Items().Add(u"Monthly");
  combo->SetItemIndex(0);
  auto* list = new TListBox(form);
  place(list, 170, 78, 150, 60);
  for (const char16_t* s : {u"Define", u"Measure", u"Analyze"}) list->Items().Add(s);
  list->SetItemIndex(1);
  auto* bar = new TScrollBar(form);
  place(bar, 8, 128, 150, 16);
  bar->SetPageSize(20);
  bar->SetPosition(30);
  auto* ok = new TButton(form);
  place(ok, 164, 184, 75, 25)->SetCaption(u"OK");
  ok->SetDefault(true);
  place(new TButton(form), 245, 184, 75, 25)->SetCaption(u"Cancel");
  form->Show();
  std::string path = SaveScreenshot(*form, name);
  // A fatal failure leaves only this function, so the calling test still goes on to its next
  // picture.
  ASSERT_FALSE(path.empty());
  QImage image(QString::fromStdString(path));
  // The edit spans x 170 to 320 and y 14 to 38, so this point is well inside its frame.
  QColor field = image.pixelColor(250, 27);  // inside the edit, right of its text
  // The field shows the palette's base colour: 30 in the dark palette, below the limit of 80,
  // while the light one has to lie at or above it.
  EXPECT_EQ(field.lightness() < 80, dark) << name;
  // The file's format is checked only when the tool is there; the brightness check above doesn't
  // depend on it.
  if (lvtest::RequireTool("pngcheck")) {
    EXPECT_NE(lvtest::RunTool("pngcheck '" + path + "'").find("OK"), std::string::npos);
  }
  delete form;
}

TEST_F(Themes, AThemedDialogInALightAndADarkPalette) {
  SaveDialogPicture("themed_dialog_light.png", false);
  // Set after the first picture, so only the second dialog is created and drawn in dark colours.
  DarkPalette dark;
  SaveDialogPicture("themed_dialog_dark.png", true);
}

TEST_F(Themes, MetricsAreTheStylesSizesScaledByTheScreen) {
  // The expected sizes are asked of the running style itself, so they hold whatever numbers it
  // uses.
  QStyle* style = QApplication::style();
  EXPECT_EQ(StyleServices().StyleName(), u"fusion");
  EXPECT_EQ(StyleServices().Metric(tmCheckBoxSize), style->pixelMetric(QStyle::PM_IndicatorWidth));
  int extent = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), extent);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), extent);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), style->pixelMetric(QStyle::PM_DefaultFrameWidth));
  EXPECT_GT(GetSystemMetrics(SM_CYVSCROLL), 0);
  // A menu bar has to be higher than one line of the application's font, so the limit follows the
  // font and is not a fixed number.
  EXPECT_GT(GetSystemMetrics(SM_CYMENU), QFontMetrics(QApplication::font()).height());
  Screen->SetPixelsPerInch(192);
  // 192 dpi is twice 96, so the style's size doubles.
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 2 * extent);
  // The density is put back because Screen outlives this test.
  Screen->SetPixelsPerInch(96);
}

}  // namespace
