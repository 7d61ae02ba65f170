/*
 * Swaps the application's palette for a dark one during an object's lifetime, and measures
 * pictures by counting pixels. Both counters first flatten the picture onto an opaque background,
 * so they judge the blended colours that would appear on screen.
 */
#include "platform/vcl/testkit/ColorScheme.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/Types.h"

namespace vcltest {

namespace {

QPalette DarkPalette() {
  const QColor face(TDarkScheme::kFace), field(TDarkScheme::kField), text(TDarkScheme::kText);
  const QColor disabled(TDarkScheme::kDisabledText);
  QPalette dark;
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Mid, QPalette::Dark})
    dark.setColor(role, face);
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase}) dark.setColor(role, field);
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText, QPalette::ToolTipText})
    dark.setColor(role, text);
  // Must follow the loop above: setColor without a group writes every group, the disabled one
  // included, and would overwrite these dimmer colours.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    dark.setColor(QPalette::Disabled, role, disabled);
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
  dark.setColor(QPalette::ToolTipBase, face);
  dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

}  // namespace

// The current palette is copied in the initializer, before the body replaces it; the destructor
// puts that copy back.
TDarkScheme::TDarkScheme() : m_desk(std::make_unique<QPalette>(QApplication::palette())) {
  QApplication::setPalette(DarkPalette());
}

TDarkScheme::~TDarkScheme() { QApplication::setPalette(*m_desk); }

double ContrastRatio(unsigned rgb1, unsigned rgb2) {
  // 0xRRGGBB to the class library's 0xBBGGRR.
  const auto swapped = [](unsigned rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); };
  return vcl::ContrastRatio(swapped(rgb1), swapped(rgb2));
}

namespace {
QImage LaidOver(const QImage& picture, unsigned background) {
  QImage laid(picture.size(), QImage::Format_RGB32);
  laid.fill(QColor(background));
  // The temporary painter ends with this statement, so painting is finished before the image is
  // returned.
  QPainter(&laid).drawImage(0, 0, picture);
  return laid;
}
}  // namespace

int InkPixels(const QImage& picture, unsigned background) {
  const QImage laid = LaidOver(picture, background);
  const int behind = qGray(background);
  int ink = 0;
  // Over white (grey 255), a pixel of grey 214 counts and one of 215 does not.
  for (int y = 0; y < laid.height(); ++y)
    for (int x = 0; x < laid.width(); ++x) ink += std::abs(qGray(laid.pixel(x, y)) - behind) > 40;
  return ink;
}

int KeyFringePixels(const QImage& picture, unsigned ink, unsigned background) {
  const QImage laid = LaidOver(picture, background);
  // Blending rounds each channel, so a value may overshoot the range by this much without
  // counting.
  constexpr int kRounding = 3;
  const auto beyond = [](int value, int a, int b) {
    return value > std::max(a, b) + kRounding || value < std::min(a, b) - kRounding;
  };
  const QColor i(ink), b(background);
  int fringe = 0;
  for (int y = 0; y < laid.height(); ++y)
    for (int x = 0; x < laid.width(); ++x) {
      const QColor c = laid.pixelColor(x, y);
      // One channel out of range is enough, and a pixel counts once. With black ink on 0x353535
      // each channel may reach 53 + 3 = 56, so a paler edge pixel of 57 counts.
      fringe += beyond(c.red(), i.red(), b.red()) || beyond(c.green(), i.green(), b.green()) ||
                beyond(c.blue(), i.blue(), b.blue());
    }
  return fringe;
}

}  // namespace vcltest
