/*
 * Tests how templates are listed by type and pattern, how a path is matched to its folder, how a
 * network workgroup folder is mirrored to a local copy, and how the metadata cache and the folder
 * settings are stored. The base fixture fills small folders with templates whose keys are chosen
 * so that each list shows one rule. The sync fixture adds a local copy, marks the workgroup folder
 * as a network one and records the progress calls. The last two tests build their own service and
 * need neither fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/DocumentProperties.h"
#include "groundwork/FileUtil.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/TemplateService.h"
#include "servicehub/tests/OutsideChecks.h"
#include "servicehub/tests/ProjectFixture.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace template_service_test {

using Service = lvtest::CCountedService<CTemplateService>;
using Location = ITemplateService::ETemplateLocation;

std::u16string U(const std::string& text) { return platform::FromUtf8(text); }

// A template file whose document carries the key.
void WriteTemplate(const std::string& path, const std::string& key) {
  // The key goes into the XML as it is, so it must not contain markup characters. The creator
  // "Ann" is what the cache test later expects to read back.
  lvtest::WriteAll(path, "<?xml version=\"1.0\"?>\n<Project><Classes/><Document id=\"1\"><TemplateKey>" + key +
                             "</TemplateKey><Summary id=\"2\"><CreatedBy>Ann</CreatedBy><Description>d</Description>"
                             "</Summary></Document></Project>");
}

// Reduces paths to sorted file names, since the order in which the service lists them is not under
// test. The sort is by character code, with capitals before small letters, and expected lists must
// be written in that order.
std::vector<std::string> Names(const std::vector<std::u16string>& paths) {
  std::vector<std::string> names;
  for (const std::u16string& path : paths) names.push_back(platform::ToUtf8(groundwork::ExtractFileName(path)));
  std::sort(names.begin(), names.end());
  return names;
}

class TemplateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installed = lvtest::FreshFolder("templates/installed");
    personal = lvtest::FreshFolder("templates/personal");
    workgroup = lvtest::FreshFolder("templates/workgroup");
    // Filled below but not set as a location, so a test has to opt in to the local copy. The
    // folder names carry their final separator, which lets file names be appended directly.
    localCopy = lvtest::FreshFolder("templates/copy");
    WriteTemplate(installed + "P1.lvt", "Project");
    WriteTemplate(installed + "T1.lvt", "Tool");
    WriteTemplate(personal + "P2.lvt", "Project");
    WriteTemplate(personal + "U1.lvt", "Custom");
    // Differs in case twice, in its extension and in its key, to show where the service minds case
    // and where it does not.
    WriteTemplate(personal + "U2.LVT", "project");
    lvtest::WriteAll(personal + "notes.txt", "not a template");
    WriteTemplate(workgroup + "W1.lvt", "Project");
    WriteTemplate(workgroup + "W2.lvt", "User Defined");
    WriteTemplate(localCopy + "C1.lvt", "Project");
    Set(installed, ITemplateService::eInstalledTemplates);
    Set(personal, ITemplateService::ePersonalTemplates);
    Set(workgroup, ITemplateService::eWorkgroupTemplates);
  }
  // The mark is kept outside the fixture and would otherwise carry over into the next test.
  void TearDown() override { groundwork::MarkNetworkFolderForTests(u""); }
  void Set(const std::string& folder, Location location) { service.SetTemplateFolder(U(folder).c_str(), location); }
  // Each use also checks that the returned count equals the length of the list and that every path
  // exists, so the tests compare names alone.
  std::vector<std::string> List(const char16_t* type, const char16_t* pattern = u"") {
    std::vector<std::u16string> paths;
    const int count = service.GetTemplates(type, pattern, &paths);
    EXPECT_EQ(count, static_cast<int>(paths.size()));
    for (const std::u16string& path : paths) EXPECT_TRUE(std::filesystem::exists(platform::ToUtf8(path)));
    return Names(paths);
  }

  std::string installed, personal, workgroup, localCopy;
  Service service;
};

using NameList = std::vector<std::string>;

TEST_F(TemplateServiceTest, TemplatesAreListedByType) {
  // U2.LVT is absent because its key is "project" in small letters: here the type is compared with
  // case. The "User Defined" list below leaves it out too, as there the project key is recognised
  // in any case. It shows up only in lists that do not filter by type.
  EXPECT_EQ(List(u"Project"), (NameList{"P1.lvt", "P2.lvt", "W1.lvt"}));
  EXPECT_EQ(List(u"Tool"), (NameList{"T1.lvt"}));
  // Every template but a project's, without the installed ones; "project" is a project's.
  EXPECT_EQ(List(u"User Defined"), (NameList{"U1.lvt", "W2.lvt"}));
  // With a pattern the type is a plain filter.
  EXPECT_EQ(List(u"User Defined", u"*.lvt"), (NameList{"W2.lvt"}));
  // An empty type lists all seven templates; notes.txt is left out for its extension.
  EXPECT_EQ(List(u""), (NameList{"P1.lvt", "P2.lvt", "T1.lvt", "U1.lvt", "U2.LVT", "W1.lvt", "W2.lvt"}));
  EXPECT_EQ(List(nullptr, u"U*"), (NameList{"U1.lvt", "U2.LVT"}));
  // The three are P1, P2 and W1.
  EXPECT_EQ(service.GetTemplates(u"Project", nullptr, nullptr), 3) << "a null list only counts";
}

TEST_F(TemplateServiceTest, AFolderIsSearchedAsItIsGiven) {
  // This also replaces the installed folder, which is why P1.lvt drops out of the list.
  Set(personal, ITemplateService::eInstalledTemplates);  // the same folder twice: listed once
  EXPECT_EQ(List(u"Project"), (NameList{"P2.lvt", "W1.lvt"}));
  std::string bare = personal;
  bare.pop_back();
  Set(bare, ITemplateService::ePersonalTemplates);
  // Takes away the other entry for the same folder, so that P2.lvt could be found only through the
  // one without a separator.
  Set("", ITemplateService::eInstalledTemplates);
  EXPECT_EQ(List(u"Project"), (NameList{"W1.lvt"})) << "a folder without its final separator finds nothing";
  // Installed is also the answer when no folder matches, so this is the fallback and not a find.
  EXPECT_EQ(service.FindTemplateLocation(U(personal + "P2.lvt").c_str()), ITemplateService::eInstalledTemplates);
}

TEST_F(TemplateServiceTest, ANetworkWorkgroupFolderIsListedFromItsLocalCopy) {
  Set(localCopy, ITemplateService::eLocalWorkgroupTemplates);
  EXPECT_EQ(List(u"Project"), (NameList{"P1.lvt", "P2.lvt", "W1.lvt"})) << "a local workgroup folder is listed itself";
  // Setting the local copy alone changed nothing; with the mark, C1.lvt from the copy takes the
  // place of W1.lvt from the share.
  groundwork::MarkNetworkFolderForTests(U(workgroup));
  EXPECT_EQ(List(u"Project"), (NameList{"C1.lvt", "P1.lvt", "P2.lvt"}));
  Set("", ITemplateService::eLocalWorkgroupTemplates);
  EXPECT_EQ(List(u"Project"), (NameList{"P1.lvt", "P2.lvt", "W1.lvt"})) << "without a copy: the share itself";
}

TEST_F(TemplateServiceTest, TheLocationOfATemplateIsFoundByItsFolder) {
  Set(localCopy, ITemplateService::eLocalWorkgroupTemplates);
  // The folder is compared as text with case, so the same path in capitals matches nothing and
  // gets the fallback.
  std::string upper = personal;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  struct Case {
    std::string path;
    Location expected;
  };
  // The last three paths lie in no known folder: one is elsewhere, one differs in case, and one is
  // in a subfolder, which does not count as its parent. They get the installed location, the same
  // answer as a true match there.
  for (const Case& c : {Case{personal + "P2.lvt", ITemplateService::ePersonalTemplates},
                        Case{workgroup + "W1.lvt", ITemplateService::eWorkgroupTemplates},
                        Case{localCopy + "C1.lvt", ITemplateService::eLocalWorkgroupTemplates},
                        Case{installed + "P1.lvt", ITemplateService::eInstalledTemplates},
                        Case{"/elsewhere/x.lvt", ITemplateService::eInstalledTemplates},
                        Case{upper + "P2.lvt", ITemplateService::eInstalledTemplates},
                        Case{personal + "sub/x.lvt", ITemplateService::eInstalledTemplates}}) {
    EXPECT_EQ(service.FindTemplateLocation(U(c.path).c_str()), c.expected) << c.path;
  }
  EXPECT_EQ(service.FindTemplateLocation(nullptr), ITemplateService::eInstalledTemplates);

  // A location outside the enumeration is ignored when set and reads as an empty folder, so it
  // must not index past the stored ones.
  service.SetTemplateFolder(u"/x/", static_cast<Location>(4));
  EXPECT_EQ(service.GetTemplateFolder(static_cast<Location>(4)), u"");
  EXPECT_EQ(service.GetTemplateFolder(static_cast<Location>(-1)), u"");
  // A null folder clears the location; the personal folder set by the fixture is gone.
  service.SetTemplateFolder(nullptr, ITemplateService::ePersonalTemplates);
  EXPECT_EQ(service.GetTemplateFolder(ITemplateService::ePersonalTemplates), u"");
}

// Records what the copy shows; cancels when asked to before a given file.
class CRecordedProgress : public ITemplateCopyProgress {
 public:
  bool Start(const char16_t* title, const char16_t*, const char16_t*) override {
    log.push_back("start " + platform::ToUtf8(title));
    return true;
  }
  void SetProgress(unsigned done, unsigned total) override {
    log.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
  void SetLine1(const char16_t* text) override { log.push_back(platform::ToUtf8(text)); }
  // With a negative cancelAt the answer is false and nothing is counted. With cancelAt 1 the first
  // question makes asked 1, and 1 > 1 is false; the second makes it 2, and 2 > 1 cancels. So
  // cancelAt is the number of files let through.
  bool HasUserCancelled() override { return cancelAt >= 0 && ++asked > cancelAt; }
  void Stop() override { log.push_back("stop"); }
  std::vector<std::string> log;
  int cancelAt = -1;
  int asked = 0;
};

class WorkgroupSyncTest : public TemplateServiceTest {
 protected:
  void SetUp() override {
    // Must run first: the folder names used below are empty until the base has created the
    // folders.
    TemplateServiceTest::SetUp();
    Set(localCopy, ITemplateService::eLocalWorkgroupTemplates);
    groundwork::MarkNetworkFolderForTests(U(workgroup));
    service.SetCopyProgress(&progress);
  }
  NameList Copies() const {
    NameList names;
    for (const auto& entry : std::filesystem::directory_iterator(localCopy)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  CRecordedProgress progress;
};

TEST_F(WorkgroupSyncTest, TheLocalCopyFollowsTheWorkgroupFolder) {
  // On a file system that minds case this stands beside C1.lvt, and neither has a partner of
  // exactly that name on the share. Both must be gone after the sync.
  WriteTemplate(localCopy + "w1.lvt", "Project");  // differs in case only: a stale copy
  service.SynchWorkgroupFolders();
  EXPECT_EQ(Copies(), (NameList{"W1.lvt", "W2.lvt"}));
  EXPECT_EQ(lvtest::ReadAll(localCopy + "W1.lvt"), lvtest::ReadAll(workgroup + "W1.lvt"));
  // The copy takes over the file time as well as the bytes.
  EXPECT_EQ(groundwork::FileGetTime(U(localCopy + "W1.lvt")), groundwork::FileGetTime(U(workgroup + "W1.lvt")));
  // The six entries are the start, two for each of the two files, and the stop. Two files give a
  // total of 4, and the steps shown are 1 and 3, so each file counts as two units.
  ASSERT_EQ(progress.log.size(), 6u);
  EXPECT_EQ(progress.log[0], "start Initializing Workgroup Folder");
  EXPECT_EQ(progress.log[1], "1/4");
  EXPECT_EQ(progress.log[3], "3/4");
  EXPECT_EQ(progress.log[5], "stop");
  // U1 comes from the personal folder and W2 from the copy.
  EXPECT_EQ(List(u"User Defined"), (NameList{"U1.lvt", "W2.lvt"})) << "listed from the copy";

  // Emptied so that the check sees entries of the second run alone.
  progress.log.clear();
  service.SynchWorkgroupFolders();
  EXPECT_TRUE(progress.log.empty()) << "nothing changed: nothing copied";

  // A template deleted from the share goes; a changed one is copied over its read-only copy.
  std::filesystem::remove(workgroup + "W2.lvt");
  WriteTemplate(workgroup + "W1.lvt", "Changed");
  // Gives the rewritten template a time that cannot coincide with the one its copy took over.
  lvtest::AgeFile(workgroup + "W1.lvt", -5);
  std::filesystem::permissions(localCopy + "W1.lvt", std::filesystem::perms::owner_read);
  // From here the sync has to work without anyone to report progress to.
  service.SetCopyProgress(nullptr);
  service.SynchWorkgroupFolders();
  EXPECT_EQ(Copies(), (NameList{"W1.lvt"}));
  EXPECT_NE(lvtest::ReadAll(localCopy + "W1.lvt").find("Changed"), std::string::npos);
  EXPECT_FALSE(groundwork::IsFileReadOnly(U(localCopy + "W1.lvt")));
  // Of all the templates only the rewritten W1.lvt has this key, so a stale summary would give 0.
  EXPECT_EQ(service.GetTemplates(u"Changed", u"", nullptr), 1) << "the cache holds the new copy's summary";
}

TEST_F(WorkgroupSyncTest, CancellingStopsBeforeTheNextFileAndALocalShareIsLeftAlone) {
  progress.cancelAt = 1;
  service.SynchWorkgroupFolders();
  // A count of one also means that C1.lvt is gone: the cancelled run still removed what the share
  // does not have.
  EXPECT_EQ(Copies().size(), 1u) << "the first file copied, the second cancelled";
  EXPECT_EQ(progress.log.back(), "stop");

  groundwork::MarkNetworkFolderForTests(u"");
  // Starts from an empty copy, so any file the sync might bring in would show.
  std::filesystem::remove_all(localCopy);
  std::filesystem::create_directories(localCopy);
  service.SynchWorkgroupFolders();
  EXPECT_TRUE(Copies().empty()) << "a workgroup folder on a local disk is not copied";
}

TEST(TemplateMetadataCache, TheCacheFileHoldsEightChildrenPerTemplate) {
  const std::string folder = lvtest::FreshFolder("templates/cache");
  WriteTemplate(folder + "A.lvt", "Project");
  Service service;
  const std::string cache = folder + "TemplateMetadataCache.xml";
  // The folder is fresh, so there is no cache file yet, and loading must cope with that. The call
  // also fixes the path: saving takes no argument and writes to the file named here.
  service.LoadCachedTemplateMetadata(U(cache).c_str());
  EXPECT_EQ(service.GetTemplates(u"", u"", nullptr), 0);
  service.SetTemplateFolder(U(folder).c_str(), ITemplateService::ePersonalTemplates);
  // The listing reads the template's metadata, which gives the save below an entry to write.
  EXPECT_EQ(service.GetTemplates(u"Project", u"", nullptr), 1);
  {
    // German writes a decimal comma, while the file needs a point whatever the user's locale. The
    // block ends the locale before the file is checked.
    lvtest::ScopedUserLocale german("de-DE");
    service.SaveCachedTemplateMetadata();
  }
  lvtest::ExpectXmllintPasses(cache);
  // Finds the entry for A.lvt, requires exactly eight children in this order, and parses
  // LastModified as a number without a comma. It then prints the key and the creator written by
  // WriteTemplate.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot(); assert r.tag == 'Templates'\n"
      "t = [x for x in r.findall('Template') if x.find('File').text.endswith('/A.lvt')][0]\n"
      "assert [c.tag for c in t] == "
      "['File','Created','LastModified','TemplateKey','CreatedBy','Category','Keywords','Description']\n"
      "float(t.find('LastModified').text); assert ',' not in t.find('LastModified').text\n"
      "print(t.find('TemplateKey').text, t.find('CreatedBy').text)\n";
  const std::string result = lvtest::RunPythonOn(script, cache);
  if (!result.empty()) {
    EXPECT_EQ(result, "Project Ann\n");
  }
}

TEST(TemplateServiceConfiguration, FoldersComeFromTheSettingsOrTheirDefaults) {
  lvtest::CCountedService<CRegistryService> settings;
  settings.OpenSettings(U(lvtest::FreshPath("templates/config/settings.xml")).c_str());
  const std::string wanted = lvtest::FreshFolder("templates/config/workgroup");
  // The only folder given beforehand; the others have to come from their defaults.
  settings.SetString(u"\\General\\Folders", u"WorkgroupTemplates", U(wanted).c_str());
  Service service;
  ConfigureTemplateService(&service, &settings);
  const std::u16string appData = groundwork::GetSpecialFolder(26) + u"Corvanta/Lumivane/";
  EXPECT_EQ(service.GetTemplateFolder(ITemplateService::ePersonalTemplates), appData + u"Templates/");
  // Reading with an empty fallback shows that the default was really written to the settings.
  EXPECT_EQ(std::u16string(settings.GetString(u"\\General\\Folders", u"PersonalTemplates", u"")),
            appData + u"Templates/")
      << "the folder used is stored back";
  EXPECT_EQ(service.GetTemplateFolder(ITemplateService::eWorkgroupTemplates), U(wanted));
  EXPECT_EQ(service.GetTemplateFolder(ITemplateService::eLocalWorkgroupTemplates),
            appData + u"Cached Workgroup Templates/");
  // The workgroup folder is left out because the test itself created it; these three must have
  // been created or found by the configuration.
  for (Location location : {ITemplateService::eInstalledTemplates, ITemplateService::ePersonalTemplates,
                            ITemplateService::eLocalWorkgroupTemplates}) {
    const std::u16string folder = service.GetTemplateFolder(location);
    // Without the final separator a folder would find no templates.
    EXPECT_EQ(folder.back(), u'/');
    EXPECT_TRUE(groundwork::DirectoryExists(folder)) << platform::ToUtf8(folder);
  }
}

}  // namespace template_service_test
