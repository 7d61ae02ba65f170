// The main of test binaries that create widgets: the test process as every test binary
// has it (its own HOME and XDG folders, which Qt reads too), then the QApplication on
// Qt's offscreen platform (no X server), before any test runs; on the platform that
// LV_TEST_PLATFORM names instead ("xcb" under scripts/on_display.sh, for the tests of
// what shows only on a real display). The look is fixed, so that
// pictures are the same on every machine: the Fusion style with its own palette.

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>

#include "platform/vcl/testkit/VclTestKit.h"

int main(int argc, char** argv) {
  lvtest::InitTestProcess(&argc, argv);
  const char* platform = std::getenv("LV_TEST_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  vcltest::InstallTestEnvironment();
  return RUN_ALL_TESTS();
}
