#pragma once
// What a benchmark of the program's HTML views binds as the program does: the offscreen
// application, the page protocol and the designer's behaviour factory by class id; message
// boxes are answered "no". Made once.

#include "bench/OffscreenApp.h"
#include "platform/base/ComActivation.h"
#include "platform/base/Diagnostics.h"
#include "protohandler/PageProtocolTlb.h"
#include "webtext/dom/DesignerTlb.h"

namespace bench {

inline void BindHtmlViewClasses() {
  StartOffscreenApp();
  static bool bound = false;
  if (bound) return;
  bound = true;
  platform::SetMessageBoxHandler([](std::u16string_view, std::u16string_view, UINT) { return IDNO; });
  platform::RegisterInprocServer(CLSID_PageProtocol, "libprotohandler.so");
  platform::RegisterInprocServer(CLSID_BehaviorFactory, "libeditsurface.so");
}

}  // namespace bench
