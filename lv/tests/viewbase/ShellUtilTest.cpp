// Handing work to the desktop: the opener's argument vectors, the reachability probe, the
// folder browser and the program's text resources.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/viewbase/ShellUtil.h"
#include "platform/base/Http.h"
#include "platform/base/Launch.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Argv = std::vector<std::string>;

// Runs the shell helpers with the desktop and the network replaced by hooks held in memory. The
// launcher hook records each argument vector and answers launchAnswer, the wire source returns
// response text kept by the test, and scripted dialogs stand in for the user. The fixture swaps
// the launcher in before each test and takes both hooks out afterwards, since they are set through
// free functions and would otherwise outlast the test whose objects they refer to.
class ShellUtil : public VclTest {
 protected:
  void SetUp() override {
    previous = platform::SetLauncherForTesting([this](const Argv& argv) {
      launched.push_back(argv);
      // Read through the fixture at each launch, so a test can turn a later launch into a refusal.
      return launchAnswer;
    });
  }
  void TearDown() override {
    platform::SetLauncherForTesting(previous);
    // The reachability test's source refers to that test's local variables, which are gone by now.
    platform::SetHttpWireSource({});
    VclTest::TearDown();
  }
  platform::Launcher previous;
  std::vector<Argv> launched;
  bool launchAnswer = true;
};

}  // namespace

TEST_F(ShellUtil, FilesOpenThroughTheDesktopsOpenerWithoutAShell) {
  struct Case {
    const char16_t* file;
    const char16_t* parameters;
    const char16_t* verb;
    Argv argv;  // empty: nothing starts
  };
  // The first row's "; rm -rf ~" stays inside one argument. Parameters are split at blanks with
  // quotes grouping: -x and "two words" give two arguments, and the double blank adds no empty
  // one. Verbs are matched without case.
  const Case cases[] = {
      {u"/home/u/Charter; rm -rf ~.pdf", u"", u"open", {"xdg-open", "/home/u/Charter; rm -rf ~.pdf"}},
      {u"/tmp/a.lvp", u"", u"Open", {"xdg-open", "/tmp/a.lvp"}},
      {u"/tmp/a.lvp", u"", u"openas", {"xdg-open", "/tmp/a.lvp"}},
      {u"/tmp/a.lvp", u"", u"", {"xdg-open", "/tmp/a.lvp"}},
      {u"/tmp/a.lvp", u"-x  \"two words\"", u"open", {"xdg-open", "/tmp/a.lvp", "-x", "two words"}},
      {u"/tmp/a.lvp", u"", u"print", {}},
      {u"", u"", u"open", {}},
  };
  for (const Case& c : cases) {
    launched.clear();
    // Starts out non-null, so the null check below proves that the call wrote to it.
    void* handle = reinterpret_cast<void*>(0x1);
    const bool started = ShellExecuteFile(c.file, c.parameters, 1, c.verb, &handle);
    EXPECT_EQ(started, !c.argv.empty());
    EXPECT_EQ(handle, nullptr) << "no process handle is kept";
    if (c.argv.empty())
      EXPECT_TRUE(launched.empty());
    else
      EXPECT_EQ(launched, std::vector<Argv>{c.argv});
  }
  launchAnswer = false;
  EXPECT_FALSE(ShellExecuteFile(u"/tmp/a.lvp", u"", 1, u"open"));
}

TEST_F(ShellUtil, AnAddressIsReachableWhenAnyHttpAnswerComes) {
  std::vector<platform::HttpRequest> asked;
  // A 404 on purpose: the status does not matter, only that an answer came.
  std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
  platform::SetHttpWireSource([&](const platform::HttpRequest& request) {
    asked.push_back(request);
    return answer;
  });
  EXPECT_TRUE(IsUrlReachable(u"http://portal.example/status"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].userAgent, "Mozilla/4.0 (compatible; MSIE 6.0)");
  EXPECT_FALSE(asked[0].direct) << "asked through the user's proxy";
  EXPECT_EQ(asked[0].connectTimeoutMs, kUrlReachableTimeoutMs);
  EXPECT_EQ(asked[0].method, "GET");
  answer.clear();  // the connection closes without an answer
  EXPECT_FALSE(IsUrlReachable(u"http://portal.example/status"));
  EXPECT_FALSE(IsUrlReachable(u"ftp://portal.example/status")) << "http and https only";
  EXPECT_FALSE(IsUrlReachable(u"https://portal.example/")) << "no TLS from the stand-in: not reachable";
  EXPECT_FALSE(IsUrlReachable(u""));
}

TEST_F(ShellUtil, TheFolderBrowserStartsAtTheInitialFolderAndGivesThePick) {
  ExpectDialog(u"TFolderDialog", [](TComponent& c) {
    auto& dialog = static_cast<TFolderDialog&>(c);
    EXPECT_EQ(dialog.InitialFolder, u"/tmp/");
    EXPECT_EQ(dialog.Title, u"Choose a folder");
    dialog.Folder = u"/tmp/picked/";
    return true;
  });
  EXPECT_EQ(BrowseForFolder(u"/tmp/", Application), u"/tmp/picked/");
  // A cancelled dialog gives an empty path, and a null owner is accepted.
  ExpectDialog(u"TFolderDialog", [](TComponent&) { return false; });
  EXPECT_EQ(BrowseForFolder(u"", nullptr), u"");
}

TEST_F(ShellUtil, TextResourcesAreReadWholeAndAMissingOneThrows) {
  const std::u16string project = LoadTextResource("IDT_PROJECT", "BINARY");
  EXPECT_EQ(project.substr(0, 2), u"PK") << "the blank project, a zip archive";
  // A zip header has zero bytes near its start, so this length shows that reading does not stop at
  // the first one.
  EXPECT_GT(project.size(), 100u);
  EXPECT_THROW(LoadTextResource("IDT_NOTHING", "TEXT"), EResNotFound);
  EXPECT_THROW(LoadTextResource(nullptr, nullptr), EResNotFound);
}
