// The options dialog's view models of both editions over a real project's property map
// and the settings store, created through the dialog factories.
#include <gtest/gtest.h>

#include <memory>

#include "core/document/PropertyMap.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "platform/base/Utf.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "presenters/tests/dialogs/DialogTestSupport.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::FixedUrl;

// Members are built in declaration order and destroyed in reverse, so `window` has to stay above
// the two factories that take its address. The project exists in every test, but the window offers
// its property map only after OpenProject.
class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { window.Provide(IID_IDashboardUrlProvider, static_cast<IDashboardUrlProvider*>(&url)); }

  void OpenProject() { window.Provide(IID_IPropertyMap, static_cast<IPropertyMap*>(project.GetPropertyMap())); }

  // The factory hands back a raw pointer to a more general type, so the cast picks out the options
  // interface and the unique_ptr takes ownership. A failed cast is recorded as a test failure and
  // returned as an empty pointer.
  std::unique_ptr<IOptionsDialogViewModel> Create(IDialogFactory& factory) {
    auto* options = dynamic_cast<IOptionsDialogViewModel*>(factory.CreateDialogViewModel(kOptionsDialogId));
    EXPECT_NE(options, nullptr);
    return std::unique_ptr<IOptionsDialogViewModel>(options);
  }

  std::string settingsPath = lvtest::FreshPath("options-settings.xml");
  FakeMainWindow window{"options-settings.xml"};
  FixedUrl url;
  CProjectDocument project;
  CTraditionalApplicationDialogFactory desktop{&window};
  CTessarinApplicationDialogFactory server{&window};
};

TEST_F(OptionsDialogTest, DesktopHasFileLocationsAndBackupButNoDashboardPage) {
  auto options = Create(desktop);
  EXPECT_TRUE(options->IsFileLocationsPageAvailable());
  EXPECT_TRUE(options->IsBackupOptionAvailable());
  // A null view model is how an edition without the dashboard page reports that; the page's
  // captions are then empty strings.
  EXPECT_EQ(options->GetDashboardSettingsViewModel(), nullptr);
  for (const std::u16string& text : {options->GetDashboardPageCaption(), options->GetDashboardSettingsCaption(),
                                     options->GetDashboardUrlLabel(), options->GetRememberPasswordCaption()})
    EXPECT_EQ(text, u"");
  EXPECT_TRUE(options->IsHelpAvailable());
}

TEST_F(OptionsDialogTest, ServerShowsTheDashboardPageWithItsTexts) {
  auto options = Create(server);
  EXPECT_FALSE(options->IsFileLocationsPageAvailable());
  EXPECT_FALSE(options->IsBackupOptionAvailable());
  // The pointer is dereferenced on the next line, so a null has to end the test here instead of
  // merely being recorded.
  ASSERT_NE(options->GetDashboardSettingsViewModel(), nullptr);
  EXPECT_EQ(std::u16string(options->GetDashboardSettingsViewModel()->GetDashboardUrl()), u"https://dashboard.example/");
  EXPECT_EQ(options->GetDashboardPageCaption(), u"Tessarin");
  EXPECT_EQ(options->GetDashboardSettingsCaption(), u"Tessarin Settings");
  EXPECT_EQ(options->GetDashboardUrlLabel(), u"Tessarin Cloud Services Web Address:");
  EXPECT_EQ(options->GetRememberPasswordCaption(), u"&Remember my Tessarin password");
  EXPECT_FALSE(options->IsHelpAvailable());
}

TEST_F(OptionsDialogTest, DictionariesLieInTheEditionsFolder) {
  const std::string localData = lvtest::FreshFolder("options-localdata");
  // The override must be in place before either path is asked for, and it lasts until the end of
  // the test.
  lvtest::ScopedEnv xdg("XDG_DATA_HOME", localData);
  // The file name is appended without a slash, so `localData` has to end in one: a folder
  // "/tmp/d/" gives "/tmp/d/Lumivane/user.adu".
  EXPECT_EQ(Create(desktop)->GetUserDictionaryPath(), platform::FromUtf8(localData + "Lumivane/user.adu"));
  EXPECT_EQ(Create(server)->GetProjectDictionaryPath(), platform::FromUtf8(localData + "Tessarin Tools/project.adu"));
}

TEST_F(OptionsDialogTest, FlagsReadAsTheNumberOne) {
  CPropertyMap* map = project.GetPropertyMap();
  // "01" is not the text "1" but has the value one, so it counts as set. "yes" is no number and
  // "2" is a number other than one, so both read as false.
  map->SetValue(u"\\View\\Team", u"01");
  map->SetValue(u"\\View\\Tasks", u"yes");
  map->SetValue(u"\\View\\ProjectToday", u"1");
  map->SetValue(u"\\View\\Custom", u"2");
  // The map is offered once its values are in place and before the view model is created, so the
  // test holds whether the flags are read on creation or on first use.
  OpenProject();
  auto options = Create(desktop);  // the state lives in the view model
  ProjectManagerState* state = options->GetProjectManagerState();
  EXPECT_TRUE(state->Team);
  EXPECT_TRUE(state->ProjectToday);
  EXPECT_FALSE(state->Tasks);
  EXPECT_FALSE(state->Custom);
  // This item was never put in the map; a missing item reads as false.
  EXPECT_FALSE(state->CapabilityMetrics);
}

TEST_F(OptionsDialogTest, WithoutAProjectCommitWritesNothingAndStillUpdatesTheProjectManager) {
  // OpenProject is not called, so the window has no property map to give to the view model.
  auto options = Create(desktop);
  ProjectManagerState* state = options->GetProjectManagerState();
  EXPECT_FALSE(state->ProjectToday || state->Team || state->RelatedDocs || state->CapabilityMetrics);
  options->Commit();
  // Comparing the whole list also proves that the update is sent exactly once and that the window
  // gets no other call.
  EXPECT_EQ(window.Calls(), std::vector<std::string>{"UpdateProjectManager()"});
  // The fixture's project still has a map, so a stray write would show up here. FindValue
  // returning null means that the item does not exist, which is stricter than an empty value.
  EXPECT_EQ(project.GetPropertyMap()->FindValue(u"\\View\\Team"), nullptr);
}

// The options are the user's settings: a Commit that leaves the project's items as they
// were neither writes them nor tells the main window, which would mark the project changed.
TEST_F(OptionsDialogTest, CommitOfUnchangedItemsLeavesTheProjectAlone) {
  // The spelling "01" makes a needless write visible: the flag reads as true, and saving it again
  // as "1" would change the text checked at the end.
  project.GetPropertyMap()->SetValue(u"\\View\\Team", u"01");
  OpenProject();
  auto options = Create(desktop);
  options->Commit();
  EXPECT_TRUE(window.Calls().empty());
  EXPECT_EQ(std::u16string(project.GetPropertyMap()->GetValue(u"\\View\\Team")), u"01");
  // An item that was absent and reads as false counts as unchanged, so Commit must not create it
  // with the value 0.
  EXPECT_EQ(project.GetPropertyMap()->FindValue(u"\\View\\Tasks"), nullptr);
}

// After Commit, python3 finds the remembered sign-in in settings.xml and the eleven items
// in the saved project's property map.
TEST_F(OptionsDialogTest, CommitSavesTheDashboardFlagAndTheProjectsItems) {
  OpenProject();
  auto options = Create(server);
  // The flag is set on the nested dashboard view model, yet the single Commit on the options view
  // model below has to save it together with the project's items.
  options->GetDashboardSettingsViewModel()->SetRememberMe(true);
  ProjectManagerState* state = options->GetProjectManagerState();
  state->Team = true;
  state->CapabilityMetrics = true;
  options->Commit();
  EXPECT_EQ(window.Calls(), std::vector<std::string>{"UpdateProjectManager()"});

  const std::string package = lvtest::FreshPath("options/Plan.lvp");
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  ASSERT_TRUE(storage.SaveToArchive(package.c_str()));
  // Without both tools the test ends here; the window call and the saving of the archive have been
  // checked by then, but not the contents of the files.
  if (!lvtest::RequireTool("python3") || !lvtest::RequireTool("unzip")) return;

  const std::string remembered = test::RunPythonOn(
      "import sys, xml.etree.ElementTree as E\n"
      "k = E.parse(sys.argv[1]).getroot().find(\"Key[@name='Dashboard']/Key[@name='Credentials']\")\n"
      "print(k.find(\"Item[@name='RememberMe']\").text)\n",
      settingsPath);
  EXPECT_EQ(remembered, "1\n");

  const std::string contents = lvtest::FreshPath("options/Contents.xml");
  // With -p, unzip writes the entry to standard output, so it can be captured and stored as a
  // plain file for the script.
  lvtest::WriteAll(contents, lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(package) + " Contents.xml"));
  const std::string items = test::RunPythonOn(
      "import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "texts = [e.text or '' for e in root.iter()]\n"
      "found = [(t, texts[i + 1]) for i, t in enumerate(texts[:-1]) if t.startswith('\\\\View\\\\')]\n"
      "print(' '.join(n[6:] + '=' + v for n, v in found))\n",
      contents);
  // Two flags were changed, but all eleven items are written, the untouched ones as 0, and their
  // order is checked too.
  EXPECT_EQ(items,
            "ProjectToday=0 Team=1 Tasks=0 Financial=0 ProcessMap=0 YMetrics=0 RelatedDocs=0 Custom=0 ProjectData=0 "
            "ProjectSummary=0 CapabilityMetrics=1\n");
}

}  // namespace
}  // namespace presenters
