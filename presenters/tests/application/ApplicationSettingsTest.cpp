// The installation settings of both editions over an "lvan.ini" and a registry file that
// python3's configparser writes, and the server edition's help-system version against the
// loopback dashboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "dashlink/SignIn.h"
#include "dashlink/WebRequest.h"
#include "groundwork/FileUtil.h"
#include "platform/base/Utf.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/tests/FakeMainWindow.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::RunPythonOn;

// Builds a settings object on a test folder and rewrites the files beneath it between reads, so
// that the checks show which answers are kept and which are looked up again. The fixture names the
// folder and points LV_REGISTRY_FILE into it, Install fills it through python3, and the getters
// are then compared with what was written. Install replaces both files whole, so a value left out
// of a later call is gone from disk, and an answer that survives it comes from the settings
// object.
constexpr char kKey[] = "SOFTWARE\\Corvanta\\Lumivane";

// Writes "lvan.ini" (with `regKey` and `helpUrl` unless empty) and "registry.ini" (the
// installation key with the given values) into the folder given as argument.
std::string InstallerScript(const std::string& regKey, const std::string& helpUrl, const std::string& values) {
  // The key and the address go into raw triple-quoted Python literals, so the backslashes of kKey
  // arrive unchanged; neither text may contain three single quotes. An empty text selects the else
  // branch, which leaves its section without entries. `values` is pasted as the inside of a dict,
  // so callers pass Python source such as 'Version': '7.2.0'. Setting optionxform to str keeps the
  // case of names, which configparser would otherwise lower.
  return "import configparser, os, sys\n"
         "folder = sys.argv[1]\n"
         "ini = configparser.ConfigParser(interpolation=None)\n"
         "ini.optionxform = str\n"
         "ini['Lumivane'] = {'RegKey': r'''" +
         regKey + "'''} if r'''" + regKey +
         "''' else {}\n"
         "ini['1033'] = {'HelpUrl': r'''" +
         helpUrl + "'''} if r'''" + helpUrl +
         "''' else {}\n"
         "with open(os.path.join(folder, 'lvan.ini'), 'w') as f: ini.write(f)\n"
         "reg = configparser.ConfigParser(interpolation=None)\n"
         "reg.optionxform = str\n"
         "reg[r'HKEY_LOCAL_MACHINE\\" +
         std::string(kKey) + "'] = {" + values +
         "}\n"
         "with open(os.path.join(folder, 'registry.ini'), 'w') as f: reg.write(f)\n"
         "print('ok')\n";
}

class ApplicationSettingsTest : public ::testing::Test {
 protected:
  // Runs the installer; false (the test skipped) without python3.
  bool Install(const std::string& regKey, const std::string& helpUrl, const std::string& values) {
    // The script prints ok after both files are closed, so finding it means both were written. A
    // script that fails midway gives false just as a missing python3 does.
    if (RunPythonOn(InstallerScript(regKey, helpUrl, values), folder_).find("ok") == std::string::npos) return false;
    return true;
  }
  std::u16string Folder() const { return platform::FromUtf8(folder_); }

  // Must stay above registry_, whose initializer reads it: members are initialized in declaration
  // order. The path ends with a separator, since file names are appended directly.
  std::string folder_ = lvtest::FreshFolder("install");
  lvtest::ScopedEnv registry_{"LV_REGISTRY_FILE", folder_ + "registry.ini"};
};

TEST_F(ApplicationSettingsTest, DesktopReadsTheKeyFromTheIniAndTheVersionFromTheRegistryOnce) {
  if (!Install(kKey, "", "'Version': '7.2.0'")) GTEST_SKIP() << "python3 is missing";
  CTraditionalApplicationSettings settings(Folder());
  EXPECT_EQ(std::u16string(settings.GetRegistryKey()), platform::FromUtf8(kKey));
  EXPECT_EQ(std::u16string(settings.GetApplicationVersion()), u"7.2.0");
  // python3 has already run once here, so a false now is a real failure and not a reason to skip.
  ASSERT_TRUE(Install(kKey, "", "'Version': '8.0'"));
  EXPECT_EQ(std::u16string(settings.GetApplicationVersion()), u"7.2.0");  // read once found
}

TEST_F(ApplicationSettingsTest, DesktopLooksAgainWhileTheIniOrTheVersionIsMissing) {
  CTraditionalApplicationSettings settings(Folder());
  // Install has not run yet, so both first reads find nothing; the same object must still pick up
  // the values written later.
  EXPECT_EQ(std::u16string(settings.GetRegistryKey()), u"");
  EXPECT_EQ(std::u16string(settings.GetApplicationVersion()), u"");
  // A version that is present but empty counts as not found: it reads as empty here, and the next
  // read still finds 7.3.
  if (!Install(kKey, "", "'Version': ''")) GTEST_SKIP() << "python3 is missing";
  EXPECT_EQ(std::u16string(settings.GetRegistryKey()), platform::FromUtf8(kKey));
  EXPECT_EQ(std::u16string(settings.GetApplicationVersion()), u"");
  ASSERT_TRUE(Install(kKey, "", "'Version': '7.3'"));
  EXPECT_EQ(std::u16string(settings.GetApplicationVersion()), u"7.3");
}

TEST_F(ApplicationSettingsTest, ServerReadsEveryValueAndKeepsWhatItFound) {
  // 21 characters of address and 300 letters make 321; the getter is expected to return the first
  // 259, which is the address and 238 letters.
  const std::string longUrl = "https://help.example/" + std::string(300, 'a');
  if (!Install(kKey, longUrl, "'Version': '5.1', 'LocationCode': 'de-DE'")) GTEST_SKIP() << "python3 is missing";
  CTessarinApplicationSettings settings(Folder());
  EXPECT_EQ(std::u16string(settings.GetRegistryKey()), platform::FromUtf8(kKey));
  EXPECT_EQ(std::u16string(settings.GetHelpBaseUrl()), platform::FromUtf8(longUrl.substr(0, 259)));
  EXPECT_EQ(std::u16string(settings.GetLocaleCode()), u"de-DE");
  EXPECT_EQ(std::u16string(settings.GetDashboardUrl()), u"");  // not there yet

  ASSERT_TRUE(Install(kKey, longUrl, "'Version': '6', 'DashboardUrl': 'https://db.example/'"));
  EXPECT_EQ(std::u16string(settings.GetDashboardUrl()), u"https://db.example/");
  ASSERT_TRUE(Install(kKey, longUrl, "'Version': '6', 'DashboardUrl': 'https://other.example/'"));
  EXPECT_EQ(std::u16string(settings.GetDashboardUrl()), u"https://db.example/");

  // The one-operation interfaces answer with the same texts.
  IDashboardUrlProvider& urls = settings;
  IApplicationSettings& application = settings;
  EXPECT_EQ(urls.GetDashboardUrl(), settings.GetDashboardUrl());
  EXPECT_EQ(application.GetApplicationVersion(), settings.GetApplicationVersion());
  // The version was not asked for while 5.1 was on disk, so its first read finds the 6 of the
  // later installs.
  EXPECT_EQ(std::u16string(application.GetApplicationVersion()), u"6");
}

TEST_F(ApplicationSettingsTest, ServerFoldersAreCreatedWithTheirParent) {
  const std::string localData = lvtest::FreshFolder("localdata");
  // Set before the settings object is made, so that the expected paths start with localData.
  lvtest::ScopedEnv xdg("XDG_DATA_HOME", localData);
  CTessarinApplicationSettings settings(Folder());
  EXPECT_EQ(std::u16string(settings.GetCorruptFilePath()), platform::FromUtf8(localData + "Tessarin/Support Files/"));
  EXPECT_EQ(std::u16string(settings.GetDownloadFilePath()),
            platform::FromUtf8(localData + "Tessarin/Downloaded Files/"));
  EXPECT_TRUE(std::filesystem::is_directory(localData + "Tessarin/Support Files"));
  EXPECT_TRUE(std::filesystem::is_directory(localData + "Tessarin/Downloaded Files"));
}

TEST_F(ApplicationSettingsTest, HelpSystemVersionIsAskedUntilTheServerAnswersAndThenKept) {
  // Held by pointer so that the test can shut the server down before its end.
  auto server = std::make_unique<lvtest::DashboardTestServer>();
  if (!Install(kKey, "", "'DashboardUrl': '" + server->DashboardUrl() + "'")) GTEST_SKIP() << "python3 is missing";
  dashlink::ClearCookies();
  WebRequestFactory signInRequests;
  CSignInProxy signIn(&signInRequests);
  const std::u16string url = platform::FromUtf8(server->DashboardUrl());
  // The response is freed at the end of this statement; the settings object is handed no session,
  // so the sign-in serves it through the process's cookie store.
  std::unique_ptr<SignInResponse>(signIn.SignIn(url.c_str(), u"ann", u"secret"));

  CTessarinApplicationSettings settings(Folder());
  server->SetHostile(lvtest::DashboardTestServer::Hostile::kHtml500);
  // Counted after the sign-in. The higher count below shows that the empty version came from a
  // request that was really made.
  size_t requests = server->Dashboard().RequestCount();
  EXPECT_EQ(std::u16string(settings.GetHelpSystemVersion()), u"");
  EXPECT_GT(server->Dashboard().RequestCount(), requests);

  server->SetHostile(lvtest::DashboardTestServer::Hostile::kNone);
  EXPECT_EQ(std::u16string(settings.GetHelpSystemVersion()), u"7.4.1");
  // An unchanged count after the next call proves that the version was kept and not fetched again.
  requests = server->Dashboard().RequestCount();
  EXPECT_EQ(std::u16string(settings.GetHelpSystemVersion()), u"7.4.1");
  EXPECT_EQ(server->Dashboard().RequestCount(), requests);

  // A second object is needed, because the first already holds 7.4.1 and would answer without the
  // server.
  CTessarinApplicationSettings unanswered(Folder());
  server.reset();
  EXPECT_EQ(std::u16string(unanswered.GetHelpSystemVersion()), u"");
  dashlink::ClearCookies();
}

}  // namespace
}  // namespace presenters
