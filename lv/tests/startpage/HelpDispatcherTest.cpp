// The server edition's web help: the address of a context's page, the current context
// before and after a view change, and that only web addresses reach the desktop's opener.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/startpage/HelpDispatcher.h"
#include "lv/tests/startpage/FixedHelpSettings.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"

namespace {

using CFixedSettings = CFixedHelpSettings;

class HelpDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  void TearDown() override { platform::SetLauncherForTesting(std::move(previous)); }
  // The one address handed to the opener since the last call, or "" when none was.
  std::string Opened() {
    std::string url = launched.size() == 1 && launched[0].size() == 2 && launched[0][0] == "xdg-open"
                          ? launched[0][1]
                          : std::string(launched.empty() ? "" : "<unexpected>");
    launched.clear();
    return url;
  }
  CFixedSettings settings;
  HelpDispatcher dispatcher{&settings};
  std::vector<std::vector<std::string>> launched;
  platform::Launcher previous;
};

// The builder escapes the values and writes the query in the order of its names.
TEST_F(HelpDispatcherTest, TheCurrentContextIsZeroUntilAViewChangeMakesIt2500) {
  EXPECT_TRUE(dispatcher.ShowCurrentHelp());
  EXPECT_EQ(Opened(), "https://help.example.org/lumivane/index.htm?hid=0&lc=en%2DUS&pc=T&vn=3%2E2");
  dispatcher.ResetContext();
  EXPECT_TRUE(dispatcher.ShowCurrentHelp());
  EXPECT_EQ(Opened(), "https://help.example.org/lumivane/index.htm?hid=2500&lc=en%2DUS&pc=T&vn=3%2E2");
  EXPECT_TRUE(dispatcher.ShowContextHelp(1621)) << "a context request wins over the current id";
  EXPECT_EQ(Opened(), "https://help.example.org/lumivane/index.htm?hid=1621&lc=en%2DUS&pc=T&vn=3%2E2");
  EXPECT_EQ(dispatcher.CurrentContext(), HelpDispatcher::kDefaultContext);
}

TEST_F(HelpDispatcherTest, OnlyAnHttpOrHttpsHelpBaseOpensAnything) {
  struct Case {
    const char16_t* base;
    bool opened;
  };
  const Case cases[] = {
      {u"http://intranet/help/", true}, {u"file:///usr/share/help/index.htm", false},
      {u"/usr/bin/xterm", false},       {u"", false},
      {u"not a url at all", false},
  };
  for (const Case& c : cases) {
    settings.base = c.base;
    EXPECT_EQ(dispatcher.ShowContextHelp(1234), c.opened) << platform::ToUtf8(std::u16string(c.base));
    EXPECT_EQ(!Opened().empty(), c.opened) << platform::ToUtf8(std::u16string(c.base));
  }
}

TEST_F(HelpDispatcherTest, QueryValuesAreEscapedAndNeverSplitTheArgument) {
  settings.version = u"3 & 4=x";
  const std::u16string url = dispatcher.HelpUrl(1300);
  EXPECT_EQ(url.find(u"3 & 4"), std::u16string::npos) << platform::ToUtf8(url);
  EXPECT_NE(url.find(u"hid=1300"), std::u16string::npos);
  EXPECT_NE(url.find(u"&pc=T&"), std::u16string::npos) << platform::ToUtf8(url);
  EXPECT_TRUE(dispatcher.ShowContextHelp(1300));
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].size(), 2u) << "one argument, whatever the values hold";
}

}  // namespace
