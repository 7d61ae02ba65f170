#pragma once
// What a benchmark of the whole program sets up as the tests do: a private home for the
// program's settings and recent files, the offscreen platform, the test clock and the page
// views' servers, once for the run; the main window made, shown and started on the command
// line set before it, and closed again. Header only: each benchmark program links it once.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/BenchScratch.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace bench {

// The run's scratch folder: the private home below it, and the projects the run writes.
inline CScratchFolder& ProgramScratch() {
  static CScratchFolder folder;
  return folder;
}

inline void EnsureProgramEnvironment() {
  static const bool ready = [] {
    const std::string home = ProgramScratch().path + "home";
    setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      setenv(name, (home + "/" + name).c_str(), 1);
    // Offscreen unless a platform is named (scripts/on_display.sh names xcb).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::Application->Initialize();
    vcltest::InstallTestEnvironment();
    // The page views' servers, as the program binds them before its window.
    BindInprocServers();
    return true;
  }();
  (void)ready;
}

inline constexpr std::uint32_t kStartupTimerMs = 300;

// The name the first project asks for is there already.
inline void GiveUserName() {
  if (auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid))
    settings->SetString(u"\\User", u"Name", u"Ann Lee");
}

// The program's window shown with the project of its command line, to its first idle pass
// and the paint that follows it: what a view leaves to its first paint is counted too.
inline TMainForm* StartProgram() {
  auto* main = vcl::New<TMainForm>(vcl::Application, EMainWindowSetup::kProgram);
  vcl::Application->SetMainForm(main);
  GiveUserName();
  main->Show();
  vcltest::Advance(kStartupTimerMs);
  main->Perform(kIdlePassMessage, 0, 0);
  benchmark::DoNotOptimize(vcl::peer::WidgetOf(*main)->grab());
  return main;
}

inline void EndProgram(TMainForm* main) {
  main->Close();  // as File > Exit: the project closes and its lock goes
  delete main;
  vcl::Application->SetMainForm(nullptr);
}

}  // namespace bench
