#include "lv/viewbase/MainWindowHost.h"

namespace {
IMainWindowHost* g_host = nullptr;
}  // namespace

IMainWindowHost* MainWindowHost() { return g_host; }

void RegisterMainWindowHost(IMainWindowHost* host) { g_host = host; }

void UnregisterMainWindowHost(IMainWindowHost* host) {
  if (g_host == host) g_host = nullptr;
}
