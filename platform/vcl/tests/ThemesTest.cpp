// The theme services: elements drawn by the desktop's style match Qt's own widgets of the
// same size, text and state pixel for pixel (within a small tolerance); a recording canvas
// keeps one element record each; metrics answer the style's sizes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <functional>
#include <memory>

#include "platform/gfx/QtCanvas.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class Themes : public VclTest {};

// The share of pixels (0 to 1) that differ by more than `tolerance` in a channel.
double DifferingShare(const QImage& a, const QImage& b, int tolerance = 24) {
  if (a.size() != b.size()) return 1;
  QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      QRgb p = x.pixel(col, row), q = y.pixel(col, row);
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
  canvas.Attach(surface, 96);
  StyleServices().DrawElement(canvas, kind, state, Rect(0, 0, size.width(), size.height()), text, range);
  canvas.Detach();
  return gfx::ImageQImage(surface).copy();
}

// Qt's widget of that size, shown in an active window as the program's controls are.
QImage Grabbed(QWidget& widget, QSize size) {
  widget.setFocusPolicy(Qt::NoFocus);
  widget.setFixedSize(size);
  widget.show();
  QApplication::setActiveWindow(&widget);
  QImage image = widget.grab().toImage();
  widget.hide();
  return image;
}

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
    EXPECT_LE(DifferingShare(qt, ours), 0.01) << c.what;
  }
  // The tolerance still tells the states apart.
  QCheckBox box(QStringLiteral("Show grid"));
  box.setChecked(true);
  EXPECT_GT(DifferingShare(Grabbed(box, {120, 22}), Themed(teCheckBox, tsNormal, {120, 22}, u"Show grid")), 0.01);
}

TEST_F(Themes, ATabMatchesTheTabOfAQtTabBar) {
  QTabBar bar;
  bar.setDrawBase(false);
  bar.addTab(QStringLiteral("General"));
  QSize size = bar.tabRect(0).size();
  QImage qt = Grabbed(bar, size);
  QImage ours = Themed(teTab, tsChecked, size, u"General");
  EXPECT_LE(DifferingShare(qt, ours), 0.01);
}

TEST_F(Themes, ARecordingCanvasKeepsOneRecordPerElementAtTheDevicePixels) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 400, 192, 192));
  TCanvas canvas;
  canvas.Attach(surface, 96);
  StyleServices().DrawElement(canvas, tePushButton, tsPressed | tsFocused, Rect(10, 20, 85, 43), u"OK");
  StyleServices().DrawElement(canvas, teProgressBar, tsNormal, Rect(0, 50, 100, 70), u"", {0, 10, 5, 0});
  StyleServices().DrawElement(canvas, teCheckBox, tsNormal, Rect(5, 5, 5, 20));  // empty: nothing
  canvas.Detach();

  std::vector<gfx::ElementInfo> elements = surface.Elements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].kind, int(tePushButton));
  EXPECT_EQ(elements[0].state, int(tsPressed | tsFocused));
  EXPECT_EQ(elements[0].rect, (gfx::RectD{10, 20, 85, 43}));
  EXPECT_EQ(elements[0].text, u"OK");
  EXPECT_EQ(elements[1].position, 5);
  EXPECT_EQ(elements[1].maximum, 10);
  // Drawn by the style at twice the size, not a 96-dpi picture stretched.
  const gfx::RecordedCommand& button = surface.Commands()[0];
  EXPECT_EQ(button.bitmap.Width(), 150);
  EXPECT_EQ(button.bitmap.Height(), 46);
}

TEST_F(Themes, MetricsAreTheStylesSizesScaledByTheScreen) {
  QStyle* style = QApplication::style();
  EXPECT_EQ(StyleServices().StyleName(), u"fusion");
  EXPECT_EQ(StyleServices().Metric(tmCheckBoxSize), style->pixelMetric(QStyle::PM_IndicatorWidth));
  int extent = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), extent);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), extent);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), style->pixelMetric(QStyle::PM_DefaultFrameWidth));
  EXPECT_GT(GetSystemMetrics(SM_CYVSCROLL), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYMENU), QFontMetrics(QApplication::font()).height());
  Screen->SetPixelsPerInch(192);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 2 * extent);
  Screen->SetPixelsPerInch(96);
}

}  // namespace
