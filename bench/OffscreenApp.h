#pragma once
// The Qt application a benchmark of controls needs, on the offscreen platform; made once.

#include <QApplication>
#include <cstdlib>

namespace bench {

inline void StartOffscreenApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

}  // namespace bench
