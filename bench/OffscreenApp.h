#pragma once
// The Qt application a benchmark of controls needs, on the offscreen platform; made once
// and destroyed by the benchmarks' main (bench/BenchMain.cpp) before it returns, while
// everything the application's clean-up uses is still there.

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace bench {

inline std::unique_ptr<QApplication>& OffscreenApp() {
  static auto* const app = new std::unique_ptr<QApplication>;  // never freed by the exit handlers
  return *app;
}

inline void StartOffscreenApp() {
  if (OffscreenApp()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  OffscreenApp() = std::make_unique<QApplication>(argc, argv);
}

inline void StopOffscreenApp() { OffscreenApp().reset(); }

}  // namespace bench
