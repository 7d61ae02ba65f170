// The main of test binaries that create widgets: the test process as every test binary
// has it (its own HOME and XDG folders, which Qt reads too), then the QApplication on
// Qt's offscreen platform (no X server), before any test runs; on the platform that
// LV_TEST_PLATFORM names instead ("xcb" under scripts/on_display.sh, for the tests of
// what shows only on a real display).
//
// Nothing of the desk the tests run on reaches them: the look is fixed (the Fusion style
// with its own palette, no platform theme or style of the desktop), the scale is 1 on
// every screen unless LV_TEST_SCALE_FACTOR asks for another (the stage that runs the
// program's window at scale 2), and printing goes to a machine without printers (the PDF
// file destination alone) unless a test installs its own printers.

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>

#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// What a desktop may set for Qt that changes sizes, looks or printers.
void FixTheDesk() {
  for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                               "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI",
                               "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_USE_PHYSICAL_DPI"})
    unsetenv(variable);
  const char* scale = std::getenv("LV_TEST_SCALE_FACTOR");
  if (scale && *scale) setenv("QT_SCALE_FACTOR", scale, 1);
  // The print system's own server is out of reach: no printer or default paper of the
  // machine is read, even by Qt asking for a default printer behind our back.
  setenv("CUPS_SERVER", "/nonexistent/lv-tests/cups.sock", 1);
}

}  // namespace

int main(int argc, char** argv) {
  lvtest::InitTestProcess(&argc, argv);
  FixTheDesk();
  const char* platform = std::getenv("LV_TEST_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  vcltest::InstallTestEnvironment();
  vcl::SetPrintSystem(&vcltest::TestPrintSystem());
  return RUN_ALL_TESTS();
}
