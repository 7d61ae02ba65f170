#include "lv/mainwindow/ProgramEntry.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "groundwork/ProfileUtil.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComActivation.h"
#include "platform/base/NamedMutex.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QuitRequests.h"
#include "platform/vcl/Timers.h"
#include "presenters/application/CommandLineParser.h"
#include "protohandler/PageProtocolTlb.h"
#include "servicehub/StepSleeper.h"
#include "webtext/dom/DesignerTlb.h"

namespace {

constexpr const char* kStartupMutexName = "LV2 Startup";
constexpr int kStartupTries = 50;
constexpr int kStartupPause = 200;  // ms

std::unique_ptr<platform::NamedMutex> g_startupMutex;
std::u16string g_commandLine;
std::optional<std::uint64_t> g_programStart;

bool IsSwitchStart(char16_t c) { return c == u'-' || c == u'/'; }

// A quit request may be the first step of a logout that kills the program a few seconds
// later, whatever its question is still waiting for: the changes go into the recovery copy
// first, then the window closes as File > Exit closes it.
void CloseMainForm() {
  if (!vcl::Application || !vcl::Application->MainForm()) return;
  if (auto* main = dynamic_cast<TMainForm*>(vcl::Application->MainForm())) main->WriteRecoveryCopyOfChanges();
  vcl::Application->MainForm()->Close();
}

struct ServerRow {
  const CLSID* clsid;
  const char* library;
};

// The editing designer's classes (those it does not serve yet answer so when asked for)
// and the page protocol.
constexpr const char* kEditSurface = "libeditsurface.so";
constexpr ServerRow kServers[] = {
    {&CLSID_PagePainter, kEditSurface},
    {&CLSID_TableDesigner, kEditSurface},
    {&CLSID_FormPainter, kEditSurface},
    {&CLSID_BehaviorFactory, kEditSurface},
    {&CLSID_TablePainter, kEditSurface},
    {&CLSID_TableSelector, kEditSurface},
    {&CLSID_DatePickerBehavior, kEditSurface},
    {&CLSID_BehaviorFactoryForPrint, kEditSurface},
    {&CLSID_OptionalSectionBehavior, kEditSurface},
    {&CLSID_RotatedTextBehavior, kEditSurface},
    {&CLSID_DataShareBehavior, kEditSurface},
    {&CLSID_PageBreakBehavior, kEditSurface},
    {&CLSID_PageProtocol, "libprotohandler.so"},
};

// The program's icon in every size it comes in: the copy beside the data in the build
// tree, else the installation's icon theme, one folder up from its data.
std::vector<std::string> ProgramIconFiles() {
  std::vector<std::string> files;
  const std::string data = platform::ProgramDataDir();
  for (const char* size : {"16", "24", "32", "48", "64", "128", "256"}) {
    const std::string picture = std::string("hicolor/") + size + "x" + size + "/apps/lumivane.png";
    for (const std::string& folder : {data + "icons/", data + "../icons/"})
      if (std::error_code error; std::filesystem::is_regular_file(folder + picture, error)) {
        files.push_back(folder + picture);
        break;
      }
  }
  return files;
}

int RunWindow() {
  BindInprocServers();
  vcl::Application->Initialize();
  vcl::Application->SetIcon(ProgramIconFiles(), "lumivane");
  InstallProgramQuitHandler();
  // The shared pictures and colours come first: the window and its views take them.
  auto* module = vcl::New<TUIModule>(vcl::Application);
  auto* form = vcl::New<TMainForm>(vcl::Application, EMainWindowSetup::kProgram);
  vcl::Application->SetMainForm(form);
  vcl::Application->Run();
  vcl::RemoveQuitRequestHandler();
  delete form;
  delete module;
  return 0;
}

}  // namespace

bool InstallProgramQuitHandler() { return vcl::InstallQuitRequestHandler(CloseMainForm); }

bool AcquireStartupMutex(servicehub::CStepSleeper* sleeper) {
  servicehub::CStepSleeper realSleeper;
  if (!sleeper) sleeper = &realSleeper;
  g_startupMutex = std::make_unique<platform::NamedMutex>(kStartupMutexName);  // the first try
  for (int tries = 1;; ++tries) {
    if (g_startupMutex->IsOwned()) return true;
    // A mutex whose file cannot be opened is not waited for.
    if (!g_startupMutex->IsHeldElsewhere()) break;
    sleeper->Step(kStartupPause);  // also after the last try
    if (tries == kStartupTries) break;
    g_startupMutex->TryAcquire();
  }
  g_startupMutex.reset();
  return false;
}

void BindInprocServers() {
  for (const ServerRow& row : kServers) platform::RegisterInprocServer(*row.clsid, row.library);
}

void UnbindInprocServers() {
  for (const ServerRow& row : kServers) platform::UnregisterInprocServer(*row.clsid);
}

void ReleaseStartupMutex() { g_startupMutex.reset(); }

bool HoldsStartupMutex() { return g_startupMutex && g_startupMutex->IsOwned(); }

const std::u16string& ProgramCommandLine() { return g_commandLine; }
void SetProgramCommandLine(std::u16string commandLine) { g_commandLine = std::move(commandLine); }

std::optional<std::uint64_t> ProgramStartTime() { return g_programStart; }
void SetProgramStartTime(std::optional<std::uint64_t> at) { g_programStart = at; }

presenters::ESKUType ReadProgramEdition() {
  return ReadProgramEdition(platform::FromUtf8(platform::ProgramDataDir() + "lvan.ini"));
}

presenters::ESKUType ReadProgramEdition(const std::u16string& ini) {
  const std::u16string value = groundwork::ReadProfileString(ini, u"Lumivane", u"Edition");
  if (value.empty() || value == u"0") return presenters::skuTraditional;
  return value == u"1" ? presenters::skuTessarin : presenters::skuUnknown;
}

bool HasCommandLineSwitch(std::u16string_view commandLine, std::u16string_view name) {
  size_t at = 0;
  while (at < commandLine.size()) {
    while (at < commandLine.size() && platform::IsAsciiSpace(commandLine[at])) ++at;
    size_t end = at;
    while (end < commandLine.size() && !platform::IsAsciiSpace(commandLine[end])) ++end;
    std::u16string_view token = commandLine.substr(at, end - at);
    if (token.size() >= 2 && token.front() == u'"' && token.back() == u'"') token = token.substr(1, token.size() - 2);
    if (token.size() > 1 && IsSwitchStart(token[0]) && platform::EqualsNoCaseAscii(token.substr(1), name)) return true;
    at = end;
  }
  return false;
}

int RunProgram(int argc, char** argv) {
  try {
    // The loading of the libraries before main counts: the process's age says how long it took.
    const std::uint64_t now = vcl::TimerClock().Now();
    SetProgramStartTime(now - std::min(now, platform::ProcessAgeMs()));
    SetProgramCommandLine(presenters::JoinCommandLine(argc, argv));
    if (!AcquireStartupMutex()) {
      std::fprintf(stderr, "lv: another copy of the program is still starting; try again.\n");
      return 1;
    }
    const int code = RunWindow();
    ReleaseStartupMutex();
    return code;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lv: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "lv: the program ended on an unexpected error.\n");
  }
  ReleaseStartupMutex();
  return 1;
}
