#include "platform/vcl/testkit/ColorScheme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <algorithm>
#include <cmath>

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
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    dark.setColor(QPalette::Disabled, role, disabled);
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
  dark.setColor(QPalette::ToolTipBase, face);
  dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

double Luminance(unsigned rgb) {
  const auto channel = [](unsigned value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

}  // namespace

TDarkScheme::TDarkScheme() : m_desk(std::make_unique<QPalette>(QApplication::palette())) {
  QApplication::setPalette(DarkPalette());
}

TDarkScheme::~TDarkScheme() { QApplication::setPalette(*m_desk); }

double ContrastRatio(unsigned rgb1, unsigned rgb2) {
  const double a = Luminance(rgb1), b = Luminance(rgb2);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace vcltest
