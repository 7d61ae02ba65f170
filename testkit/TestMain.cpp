// The main of every test binary: a private temporary HOME with XDG folders for the whole
// process, the locale of no desk (see FixTheLocale), and message boxes (assertions) that fail the running test unless a
// test expects them (lvtest::ScopedMessageBoxAnswer).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/Diagnostics.h"
#include "testkit/TestKit.h"

namespace lvtest {
namespace {
std::string g_home;
}

const std::string& HomeDir() { return g_home; }

namespace {

void MakeHome() {
  std::string base = std::filesystem::temp_directory_path().string() + "/lvtest-XXXXXX";
  if (!mkdtemp(base.data())) {
    perror("mkdtemp");
    std::exit(2);
  }
  g_home = base + "/";
  const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", ".config"},
                                                         {"XDG_DATA_HOME", ".local/share"},
                                                         {"XDG_CACHE_HOME", ".cache"},
                                                         {"XDG_RUNTIME_DIR", "run"},
                                                         {"TMPDIR", "tmp"}};
  setenv("HOME", base.c_str(), 1);
  for (const auto& [var, sub] : folders) {
    std::filesystem::path p = std::filesystem::path(base) / sub;
    std::filesystem::create_directories(p);
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    setenv(var, p.c_str(), 1);
  }
}

// The desk's language and formats stay out: the user locale is en-US unless LV_LOCALE (a
// stage such as de-DE) or a test names another.
void FixTheLocale() {
  for (const char* variable : {"LC_ALL", "LANGUAGE", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                               "LC_MESSAGES", "LC_PAPER", "LC_MEASUREMENT"})
    unsetenv(variable);
  setenv("LANG", "C.UTF-8", 1);
}

class HomeEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    if (!g_home.empty()) std::filesystem::remove_all(g_home, ec);
  }
};

}  // namespace

void InitTestProcess(int* argc, char** argv) {
  MakeHome();
  FixTheLocale();
  platform::SetMessageBoxHandler([](std::u16string_view text, std::u16string_view caption, UINT) {
    ADD_FAILURE() << "unexpected message box \"" << Utf8(caption) << "\": " << Utf8(text);
    return IDNO;
  });
  ::testing::InitGoogleTest(argc, argv);
  ::testing::AddGlobalTestEnvironment(new HomeEnvironment);
}

}  // namespace lvtest
