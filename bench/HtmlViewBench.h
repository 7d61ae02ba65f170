#pragma once
// What a benchmark of the program's HTML views binds as the program does: the offscreen
// application, and every class the program serves by id (the page protocol, the designer's
// behaviour factory and the behaviours it makes: a page's fields get their painters and
// date pickers, as on the display); message boxes are answered "no". Made once.

#include "bench/OffscreenApp.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "platform/base/Diagnostics.h"

namespace bench {

inline void BindHtmlViewClasses() {
  StartOffscreenApp();
  static bool bound = false;
  if (bound) return;
  bound = true;
  platform::SetMessageBoxHandler([](std::u16string_view, std::u16string_view, UINT) { return IDNO; });
  BindInprocServers();
}

}  // namespace bench
