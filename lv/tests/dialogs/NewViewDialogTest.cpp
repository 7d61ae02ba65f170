/*
 * Drives the new-view dialog over small template files written to a scratch folder, and checks
 * what it lists, filters, selects, returns and remembers. The fixture registers a registry service
 * and a template service with the broker, and AddTemplate collects the paths that Open then hands
 * to the dialog state. A test therefore adds its templates first, opens the dialog next, and reads
 * the outcome from the dialog's controls or from the shared state. Launch requests are recorded
 * instead of started, so the folder link can be checked by its command line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/DocumentProperties.h"
#include "groundwork/FileUtil.h"
#include "lv/dialogs/NewViewDialog.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Each test gets its own fixture object, so the members start empty. What outlives a test is the
// static property map, the broker's registrations and the launcher, which is why TearDown has to
// undo these.
class NewViewDialogTest : public VclTest {
 protected:
  void SetUp() override {
    // This map is static and shared by the whole process. It is emptied before and after a test so
    // that summaries recorded for one test's files cannot show up in another's.
    CDocumentProperties::m_mapDocProps.clear();
    auto* settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("newview/settings.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    templates = new CServiceObject<CTemplateService>();
    root = platform::FromUtf8(lvtest::FreshPath("newview/folders")) + u"/";
    // The order matters: the index is cast to ETemplateLocation below, so "personal/" at index 1
    // becomes the folder of location 1. Reordering the names would give templates the wrong
    // origin.
    const char16_t* names[] = {u"installed/", u"personal/", u"workgroup/", u"local/"};
    for (int location = 0; location < 4; ++location) {
      groundwork::CreateFolder(root + names[location]);
      templates->SetTemplateFolder((root + names[location]).c_str(),
                                   static_cast<ITemplateService::ETemplateLocation>(location));
    }
    GetServiceBroker()->RegisterService(servicehub::kTemplateServiceGuid, templates);
    // The launcher in use until now is returned and kept for TearDown. The replacement captures
    // this fixture, so it must not stay installed after the test ends. Returning true reports a
    // successful launch without starting a process.
    previousLauncher = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  // Undoes SetUp before the base class tears down its part, with the services leaving in the
  // reverse order of their registration.
  void TearDown() override {
    platform::SetLauncherForTesting(previousLauncher);
    GetServiceBroker()->UnregisterService(servicehub::kTemplateServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    CDocumentProperties::m_mapDocProps.clear();
    VclTest::TearDown();
  }

  // A template file in the folder ("installed/", "personal/", ...) with its summary.
  std::u16string AddTemplate(const char16_t* folder, const char16_t* name, const char* key, const char* categories,
                             const char* createdBy = "Ann", const char* description = "About it") {
    // The parts are joined as they are, so the folder argument must end in "/".
    const std::u16string path = root + folder + name;
    // The arguments go into the XML without escaping, so they must not contain characters such as
    // "&" or "<".
    lvtest::WriteAll(path, std::string("<?xml version=\"1.0\"?>\n<Project><Document id=\"1\"><TemplateKey>") + key +
                               "</TemplateKey><Summary id=\"2\"><CreatedBy>" + createdBy +
                               "</CreatedBy><Created>2023-03-14 15:30:00</Created><Category>" + categories +
                               "</Category><Description>" + description +
                               "</Description></Summary></Document></Project>");
    // The dialog is given this list, not the folders, so a file written without this step would be
    // unknown to it.
    paths.push_back(path);
    return path;
  }

  // The dialog over the templates added so far, set up, shown and through two idle passes
  // (the first selects, the second enables what a selection allows).
  std::unique_ptr<TNewViewDialog> Open(bool multiSelect = false) {
    // The state receives the address of the path list rather than a copy made here. Each call also
    // replaces the state of the previous dialog, so a test reads a selection before it opens the
    // next one.
    state = std::make_unique<presenters::CTraditionalNewTemplateDialogState>(u"Tool", u"", &paths, multiSelect);
    auto dialog = std::make_unique<TNewViewDialog>(Application, state.get());
    dialog->Setup();
    dialog->Show();
    Application->DoIdle();
    Application->DoIdle();
    return dialog;
  }

  // Captions in list order, so a comparison checks the order as well as the content.
  static std::vector<std::u16string> Captions(TListView& list) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < list.Items().Count(); ++i) captions.push_back(list.Items().Item(i)->Caption());
    return captions;
  }
  static std::vector<std::u16string> Entries(TComboBox& combo) {
    std::vector<std::u16string> entries;
    for (int i = 0; i < combo.Items().Count(); ++i) entries.push_back(combo.Items().Strings(i));
    return entries;
  }

  CServiceObject<CTemplateService>* templates = nullptr;
  std::u16string root;
  std::vector<std::u16string> paths;
  // Declared after the paths it points to, and so destroyed before them.
  std::unique_ptr<presenters::CTraditionalNewTemplateDialogState> state;
  platform::Launcher previousLauncher;
  std::vector<std::vector<std::string>> launched;
};

TEST_F(NewViewDialogTest, CategoriesAreTrimmedNormalisedAndFilterTheList) {
  std::vector<std::u16string> parts;
  // The text splits at ";" into " a ", " " and "b "; trimming leaves "a", nothing and "b", and the
  // blank part is dropped. With a separator on both sides of each name, a search for ";b;" cannot
  // hit a longer name that merely contains it.
  EXPECT_EQ(TNewViewDialog::NormalizeCategories(u" a ; ;b ", &parts), u";a;b;");
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"a", u"b"}));
  // Blank parts alone give an empty string rather than a lone ";", and the list of parts may be
  // null when only the text is wanted.
  EXPECT_EQ(TNewViewDialog::NormalizeCategories(u" ; ", nullptr), u"");

  AddTemplate(u"installed/", u"Alpha.lvt", "Process Map", " a ; ;b ");
  AddTemplate(u"installed/", u"Beta.lvt", "Form", "");
  AddTemplate(u"installed/", u"Gamma.lvt", "Ballot", "b;c");
  auto dialog = Open();
  EXPECT_TRUE(dialog->pnlCategories->Visible());
  // The two fixed entries come first. "b" belongs to both Alpha and Gamma but is entered once.
  EXPECT_EQ(Entries(*dialog->cbCategories), (std::vector<std::u16string>{u"All", u"Uncategorized", u"a", u"b", u"c"}));
  EXPECT_EQ(Captions(*dialog->lvTemplates), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  EXPECT_EQ(static_cast<CListNodeData*>(dialog->lvTemplates->Items().Item(0)->Data())->categories, u";a;b;");

  struct Case {
    const char16_t* category;
    std::vector<std::u16string> listed;
  };
  // A template with several categories is listed under each of them, as Gamma with "b;c" is under
  // "b" and "c". "All" comes last to show that a filtered list is filled again completely.
  const Case cases[] = {{u"Uncategorized", {u"Beta"}},
                        {u"a", {u"Alpha"}},
                        {u"b", {u"Alpha", u"Gamma"}},
                        {u"c", {u"Gamma"}},
                        {u"All", {u"Alpha", u"Beta", u"Gamma"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.category));
    Choose(*dialog->cbCategories, c.category);
    EXPECT_EQ(Captions(*dialog->lvTemplates), c.listed);
    // Filtering rebuilds the selection too: the first remaining template is selected after each
    // choice.
    EXPECT_TRUE(dialog->lvTemplates->Items().Item(0)->Selected());
  }
}

TEST_F(NewViewDialogTest, TemplatesCarryTheirOriginsOverlayAndKindImage) {
  AddTemplate(u"installed/", u"Map.lvt", "Process Map", "");
  AddTemplate(u"personal/", u"Mine.lvt", "Value Stream Map", "");
  AddTemplate(u"local/", u"Shared.lvt", "Project Charter", "");
  AddTemplate(u"workgroup/", u"Team.lvt", "Other", "");
  auto dialog = Open();
  // No template here has a category, so there is nothing to filter by and the panel is hidden.
  EXPECT_FALSE(dialog->pnlCategories->Visible());
  TListItems& items = dialog->lvTemplates->Items();
  struct Expected {
    const char16_t* caption;
    int origin, image;
  };
  // A local template counts as a workgroup one, so Shared and Team have the same origin. The image
  // follows the template key, and "Other" gets image 0.
  const Expected expected[] = {
      {u"Map", toStandard, 4}, {u"Mine", toPersonal, 10}, {u"Shared", toWorkgroup, 7}, {u"Team", toWorkgroup, 0}};
  ASSERT_EQ(items.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items.Item(i)->Caption(), expected[i].caption);
    EXPECT_EQ(items.Item(i)->OverlayIndex(), expected[i].origin);
    EXPECT_EQ(items.Item(i)->GroupID(), expected[i].origin);
    EXPECT_EQ(items.Item(i)->ImageIndex(), expected[i].image);
  }
  // "Process Map" comes before "Project" in the order of kinds.
  EXPECT_EQ(TNewViewDialog::ImageIndexOfKey(u"Project Process Map"), 4);
  // Four templates make three groups because the local and the workgroup template share one.
  EXPECT_EQ(dialog->lvTemplates->GroupCount(), 3);
  // The personal template is selected first, with its details.
  EXPECT_EQ(dialog->lvTemplates->Selected()->Caption(), u"Mine");
  EXPECT_EQ(dialog->lblLocationValue->Caption(), u"Personal");
  EXPECT_EQ(dialog->lblCreatedByValue->Caption(), u"Ann");
  EXPECT_TRUE(dialog->btnOk->Enabled());
}

TEST_F(NewViewDialogTest, WithOnlyInstalledTemplatesTheFirstIsSelectedAndOkReturnsIt) {
  const std::u16string first = AddTemplate(u"installed/", u"A.lvt", "Form", "", "Bob", "First one");
  AddTemplate(u"installed/", u"B.lvt", "Form", "");
  auto dialog = Open();
  EXPECT_EQ(dialog->lvTemplates->Selected()->Caption(), u"A");
  EXPECT_EQ(dialog->lblCreatedByValue->Caption(), u"Bob");
  EXPECT_EQ(dialog->lblLocationValue->Caption(), u"Standard");
  // The memo ends its line with CR LF, although the file holds the description without a line
  // break.
  EXPECT_EQ(dialog->mmDescription->Lines().Text(), u"First one\r\n");
  EXPECT_FALSE(dialog->lblCreatedValue->Caption().empty());
  Click(*dialog->btnOk);
  EXPECT_EQ(state->GetSelectedTemplates(), std::vector<std::u16string>{first});
  EXPECT_EQ(dialog->ModalResult(), mrOk);
}

TEST_F(NewViewDialogTest, OkReturnsEverySelectedPathAndDoubleClickOnlyTheOneClicked) {
  const std::u16string a = AddTemplate(u"installed/", u"A.lvt", "Form", "");
  const std::u16string b = AddTemplate(u"installed/", u"B.lvt", "Form", "");
  const std::u16string c = AddTemplate(u"installed/", u"C.lvt", "Form", "");
  auto dialog = Open(/*multiSelect=*/true);
  EXPECT_TRUE(dialog->lvTemplates->MultiSelect());
  // Opening has already selected A, so adding C makes two selected templates and leaves B out.
  dialog->lvTemplates->Items().Item(2)->SetSelected(true);
  Click(*dialog->btnOk);
  EXPECT_EQ(state->GetSelectedTemplates(), (std::vector<std::u16string>{a, c}));

  auto again = Open(/*multiSelect=*/true);
  TListItem* second = again->lvTemplates->Items().Item(1);
  again->lvTemplates->Items().Item(2)->SetSelected(true);
  second->SetSelected(true);
  // All three are selected by now; the focused item decides which single path the double click
  // returns.
  second->SetFocused(true);
  DoubleClick(*again->lvTemplates);
  EXPECT_EQ(state->GetSelectedTemplates(), std::vector<std::u16string>{b});
  EXPECT_EQ(again->ModalResult(), mrOk);
}

TEST_F(NewViewDialogTest, SizeAndViewStyleAreKeptForTheNextOpening) {
  AddTemplate(u"installed/", u"A.lvt", "Form", "");
  {
    // The inner block destroys the dialog before the settings are read and the next one is opened.
    auto dialog = Open();
    EXPECT_EQ(dialog->lvTemplates->ViewStyle(), vsReport);  // the default is the list
    EXPECT_TRUE(dialog->btnList->Down());
    Click(*dialog->btnLargeIcons);
    EXPECT_EQ(dialog->lvTemplates->ViewStyle(), vsIcon);
    dialog->SetBounds(0, 0, 700, 500);
  }
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  EXPECT_EQ(std::u16string(settings->GetString(TNewViewDialog::kSettingsKey, u"ViewStyle", u"")), u"Icon");
  EXPECT_EQ(settings->GetNumeric(TNewViewDialog::kSettingsKey, u"Width", 0), 700);
  {
    auto dialog = Open();
    EXPECT_EQ(dialog->lvTemplates->ViewStyle(), vsIcon);
    EXPECT_TRUE(dialog->btnLargeIcons->Down());
    EXPECT_EQ(dialog->Width(), 700);
    EXPECT_EQ(dialog->Height(), 500);
    // Going back to the default style must be stored as well, or the third opening would still
    // show icons.
    Click(*dialog->btnList);
  }
  auto dialog = Open();
  EXPECT_EQ(dialog->lvTemplates->ViewStyle(), vsReport);
}

TEST_F(NewViewDialogTest, WithoutTheTemplateServiceTheListStaysEmptyAndOkDisabled) {
  AddTemplate(u"installed/", u"A.lvt", "Form", "");
  // The path is still handed to the dialog, so the empty list comes from the absent service.
  // TearDown unregisters the same id again, which the broker has to accept.
  GetServiceBroker()->UnregisterService(servicehub::kTemplateServiceGuid);
  auto dialog = Open();
  EXPECT_EQ(dialog->lvTemplates->Items().Count(), 0);
  EXPECT_FALSE(dialog->btnOk->Enabled());
  EXPECT_FALSE(dialog->lblOpenFolder->Enabled());
}

TEST_F(NewViewDialogTest, TheFolderLinkOpensTheWorkgroupFolderForItsLocalCopy) {
  AddTemplate(u"local/", u"Shared.lvt", "Form", "");
  auto dialog = Open();
  Click(*dialog->lblOpenFolder);
  ASSERT_EQ(launched.size(), 1u);
  // The template lies in "local/", yet the folder opened is "workgroup/". The program and its
  // argument are separate elements, so the path needs no quoting.
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", platform::ToUtf8(root + u"workgroup/")}));
}

TEST_F(NewViewDialogTest, Picture) {
  AddTemplate(u"personal/", u"My Charter.lvt", "Project Charter", "Planning");
  AddTemplate(u"workgroup/", u"Team Map.lvt", "Process Map", "Mapping; Planning");
  AddTemplate(u"installed/", u"Ballot.lvt", "Ballot", "");
  AddTemplate(u"installed/", u"Brainstorm.lvt", "Brainstorm", "");
  auto dialog = Open();
  EXPECT_EQ(dialog->lvTemplates->Column(0)->Width(), dialog->lvTemplates->ClientWidth()) << "the column spans the list";
  // Only the saving of the picture is checked, not its content; an empty result means that nothing
  // was saved.
  EXPECT_FALSE(SaveScreenshot(*dialog, "new-view-list.png").empty());
  Click(*dialog->btnLargeIcons);
  EXPECT_FALSE(SaveScreenshot(*dialog, "new-view-icons.png").empty());
}

}  // namespace
