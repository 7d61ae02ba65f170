// "Install Templates": the folder choice by the configured folders, installing the chosen
// files with and without overwrite, the balloon of the files that failed, and the dialog
// closing once its list is empty.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "lv/dialogs/InstallTemplatesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryService.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Adds a source folder and a personal template folder, both fresh for each test, and points the
// folder setting at the latter before a dialog is built. The base SetUp comes first because it
// creates the services project with the settings store.
class InstallTemplatesDialogTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    sources = lvtest::FreshFolder("install-templates/sources");
    target = lvtest::FreshFolder("install-templates/personal");
    Settings().SetString(u"\\General\\Folders", u"PersonalTemplates", platform::FromUtf8(target).c_str());
  }
  // The result is dereferenced unchecked, so this may be called only while the services project
  // exists.
  IRegistryService& Settings() { return *servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // dialog reads the file.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // A file that cannot be opened reads as an empty string, so a missing file differs from an
  // expected one only when the expected text is not empty.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Folder and name are joined without a separator, so the folder strings have to end in one. The
  // returned path is what AddFiles takes and what the list shows as caption.
  std::u16string Source(const std::string& name, const std::string& text) {
    Write(sources + name, text);
    return platform::FromUtf8(sources + name);
  }
  static std::vector<std::u16string> Listed(TInstallTemplatesDialog& dialog) {
    std::vector<std::u16string> listed;
    TListItems& items = dialog.lvInstallTemplatesFileList->Items();
    for (int i = 0; i < items.Count(); ++i) listed.push_back(items.Item(i)->Caption());
    return listed;
  }
  std::string sources, target;
};

TEST_F(InstallTemplatesDialogTest, TheWorkgroupChoiceShowsOnlyWithAConfiguredFolder) {
  struct Case {
    const char16_t* workgroup;
    int choices;
  };
  for (const Case& c : {Case{u"", 1}, Case{u"/srv/templates/", 2}}) {
    // The setting is written before the dialog is constructed, so that each case builds its
    // choices from its own value.
    Settings().SetString(u"\\General\\Folders", u"WorkgroupTemplates", c.workgroup);
    TInstallTemplatesDialog dialog(Application);
    EXPECT_EQ(dialog.cbInstallToLocation->Items().Count(), c.choices);
    EXPECT_EQ(dialog.cbInstallToLocation->ItemIndex(), 0);
    EXPECT_EQ(dialog.cbInstallToLocation->Items().Strings(0), u"Personal");
    EXPECT_EQ(dialog.TargetFolder(), platform::FromUtf8(target));
    EXPECT_FALSE(dialog.btnInstallTemplates->Enabled()) << "nothing chosen yet";
    EXPECT_EQ(dialog.HelpContext(), TInstallTemplatesDialog::kHelpContext);
    if (c.choices == 2) {
      // The second choice turns the target into the workgroup setting exactly as configured,
      // trailing slash included.
      dialog.cbInstallToLocation->SetItemIndex(1);
      EXPECT_EQ(dialog.TargetFolder(), c.workgroup);
    }
  }
}

// Three files, one of which is there already: two are installed and leave the list, the
// third stays with its error in the balloon and the dialog stays open; with overwrite on
// the last one goes too and the dialog closes.
TEST_F(InstallTemplatesDialogTest, FailedFilesStayListedAndAnEmptyListClosesTheDialog) {
  // The file that will fail stands in the middle, which shows that a failure does not stop the
  // files after it and that removing installed rows skips none.
  const std::u16string a = Source("a.lvt", "A"), b = Source("b.lvt", "B"), c = Source("c.lvt", "new C");
  Write(target + "b.lvt", "old B");
  TInstallTemplatesDialog dialog(Application);
  dialog.Show();
  dialog.AddFiles({a, b, c});
  EXPECT_TRUE(dialog.btnInstallTemplates->Enabled()) << "every added file is selected";
  Click(*dialog.btnInstallTemplates);
  EXPECT_EQ(Listed(dialog), std::vector<std::u16string>{b});
  EXPECT_EQ(Read(target + "a.lvt"), "A");
  EXPECT_EQ(Read(target + "c.lvt"), "new C");
  // A refused file leaves the existing target untouched.
  EXPECT_EQ(Read(target + "b.lvt"), "old B");
  const std::vector<std::u16string> balloons = Balloons();
  ASSERT_EQ(balloons.size(), 1u);
  // The balloon starts with the full source path, then a full stop and a line break, with the
  // error text after it.
  EXPECT_TRUE(balloons[0].starts_with(b + u".\n")) << platform::ToUtf8(balloons[0]);
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  // Closed here so that the later check for no balloons speaks of the second run alone.
  CloseBalloons();

  // The button follows the selection, not the mere presence of rows: clearing the only row's
  // selection disables it, and selecting the row again makes the next click possible.
  dialog.lvInstallTemplatesFileList->Items().Item(0)->SetSelected(false);
  EXPECT_FALSE(dialog.btnInstallTemplates->Enabled());
  dialog.lvInstallTemplatesFileList->Items().Item(0)->SetSelected(true);
  dialog.xbOverwriteExistingTemplates->SetChecked(true);
  Click(*dialog.btnInstallTemplates);
  EXPECT_TRUE(Listed(dialog).empty());
  EXPECT_EQ(Read(target + "b.lvt"), "B");
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(dialog.ModalResult(), mrOk);
}

// Only the selected files are installed; a missing source fails like an existing target.
TEST_F(InstallTemplatesDialogTest, OnlySelectedFilesAreInstalledAndAMissingSourceFails) {
  const std::u16string a = Source("a.lvt", "A"), b = Source("b.lvt", "B");
  // This file is never written; only its path is listed, and the failure appears when the
  // installation tries to copy it.
  const std::u16string gone = platform::FromUtf8(sources + "gone.lvt");
  TInstallTemplatesDialog dialog(Application);
  dialog.Show();
  dialog.AddFiles({a, b, gone});
  dialog.lvInstallTemplatesFileList->Items().Item(1)->SetSelected(false);
  Click(*dialog.btnInstallTemplates);
  // The unselected file and the failed one both remain, in their original order, so the dialog
  // stays open. The extra parentheses keep the macro from splitting its argument at the comma
  // inside the braces.
  EXPECT_EQ(Listed(dialog), (std::vector<std::u16string>{b, gone}));
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_TRUE(Balloons()[0].starts_with(gone + u".\n"));
  EXPECT_EQ(dialog.ModalResult(), mrNone);
}

TEST_F(InstallTemplatesDialogTest, Screenshot) {
  Settings().SetString(u"\\General\\Folders", u"WorkgroupTemplates", u"/srv/templates/");
  TInstallTemplatesDialog dialog(Application);
  dialog.Show();
  // These paths need not exist, since the test lists them without installing.
  dialog.AddFiles({u"/home/ann/Templates/Kaizen event.lvt", u"/home/ann/Templates/DMAIC project.lvt"});
  EXPECT_FALSE(SaveScreenshot(dialog, "install_templates_dialog.png").empty());
}

}  // namespace
