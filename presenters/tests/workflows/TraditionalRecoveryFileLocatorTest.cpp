// The desktop edition's recovery files: this process's name, and which files in the
// recovery folder are orphans of runs that have ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/ProcessChecker.h"
#include "platform/base/SafeFiles.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"

namespace presenters {
namespace {

// Process 200 runs the program; this process is 4242.
class FakeProcessChecker : public IProcessChecker {
 public:
  bool FindAnotherApplicationInstance() override { return !running.empty(); }
  bool IsAnotherApplicationInstance(DWORD id) override { return running.count(id) != 0; }
  DWORD GetProcessId() override { return 4242; }
  std::u16string GetExecutableFilePath() override { return u"/opt/lumivane/lv"; }
  // Process numbers that count as running. 4242 is absent, so this process's own number reads as
  // no other instance and its own file passes for an orphan.
  std::set<DWORD> running = {200};
};

class RecoveryFileLocatorTest : public ::testing::Test {
 protected:
  // The checker has to be provided before Folder() is called, because Folder() constructs a
  // locator and the constructor throws without a checker. All tests here share one folder, so it
  // is removed first; files left by an earlier test would otherwise show up in the listings.
  void SetUp() override {
    window.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&checker));
    std::filesystem::remove_all(groundwork::ToNativePath(Folder()));
  }
  std::u16string Folder() { return CTraditionalRecoveryFileLocator(&window).GetFolder(); }
  void Touch(const std::u16string& name) {
    ASSERT_TRUE(groundwork::CreateFolder(Folder()));
    ASSERT_TRUE(platform::WriteFileAtomically(groundwork::ToNativePath(Folder() + name), "PK"));
  }

  test::FakeMainWindow window;
  FakeProcessChecker checker;
};

TEST_F(RecoveryFileLocatorTest, NamesThisProcessesFileInTheProductFolderOnce) {
  CTraditionalRecoveryFileLocator locator(&window);
  const std::u16string folder = groundwork::GetSpecialFolder(26) + u"Corvanta/Lumivane/";
  EXPECT_EQ(locator.GetFolder(), folder);
  EXPECT_EQ(std::u16string(locator.GetRecoveryFileName()), folder + u"as4242.lvp");
  EXPECT_EQ(locator.GetRecoveryFileName(), locator.GetRecoveryFileName());
}

TEST_F(RecoveryFileLocatorTest, ListsOnlyTheOrphansInNameOrderWhateverTheirCase) {
  // Each name tries one rule. 200 is running, notes.lvp lacks the prefix, as.lvp has no number,
  // asx1.lvp has a letter before the digit, and as100.lvt has another extension. as7.copy.lvp does
  // count, since its number ends at the first dot.
  for (const char16_t* name : {u"as200.lvp", u"as100.lvp", u"notes.lvp", u"as.lvp", u"asx1.lvp", u"AS31.LVP",
                               u"as4242.lvp", u"as100.lvt", u"as7.copy.lvp"})
    Touch(name);
  ASSERT_TRUE(groundwork::CreateFolder(Folder() + u"as5.lvp"));  // a folder is skipped
  // Links are skipped, to a file or not: a copy that is a link would be written through.
  Touch(u"precious.lvp");
  const std::string folder8 = groundwork::ToNativePath(Folder());
  // No process 90004 is running, so by its name this would be an orphan; being a link is what
  // keeps it out.
  ASSERT_EQ(::symlink((folder8 + "precious.lvp").c_str(), (folder8 + "as90004.lvp").c_str()), 0);
  ASSERT_EQ(::symlink((folder8 + "gone").c_str(), (folder8 + "as90005.lvp").c_str()), 0);
  std::vector<std::u16string> found = {u"kept"};
  CTraditionalRecoveryFileLocator(&window).FindRecoveryFiles(found);
  const std::u16string folder = Folder();
  // Results are appended after what the vector already holds. The order compares characters, not
  // numbers: upper case sorts before lower case, and as4242 comes before as7 because '4' is less
  // than '7'.
  EXPECT_EQ(found, (std::vector<std::u16string>{u"kept", folder + u"AS31.LVP", folder + u"as100.lvp",
                                                folder + u"as4242.lvp", folder + u"as7.copy.lvp"}));
}

TEST_F(RecoveryFileLocatorTest, TellsOrphansByTheNumberBetweenAsAndTheFirstDot) {
  CTraditionalRecoveryFileLocator locator(&window);
  // This folder is never created, so the answer must come from the name and the process checker
  // alone.
  EXPECT_TRUE(locator.IsOrphanRecoveryFile(u"/any/folder/as100.lvp"));
  EXPECT_TRUE(locator.IsOrphanRecoveryFile(u"as4242.lvp"));  // this process's own
  EXPECT_FALSE(locator.IsOrphanRecoveryFile(u"as200.lvp"));  // still running
  for (const char16_t* name : {u"as.lvp", u"a.lvp", u"asx1.lvp", u"as1x.lvp", u"as-3.lvp", u"as", u""})
    EXPECT_FALSE(locator.IsOrphanRecoveryFile(name)) << test::U8(name);
  EXPECT_FALSE(locator.IsOrphanRecoveryFile(nullptr));
}

TEST_F(RecoveryFileLocatorTest, AMissingFolderListsNothingAndAMissingCheckerThrows) {
  std::vector<std::u16string> found;
  CTraditionalRecoveryFileLocator(&window).FindRecoveryFiles(found);
  EXPECT_TRUE(found.empty());
  test::FakeMainWindow bare;
  bare.Omit(IID_IProcessChecker);
  // The braces matter: with parentheses the statement would parse as the declaration of a
  // reference named bare, not as a constructor call.
  EXPECT_THROW(CTraditionalRecoveryFileLocator{&bare}, std::runtime_error);
}

}  // namespace
}  // namespace presenters
