// Tools > Options: the settings it reads and writes, its field exits and the calls OK makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/document/DataStorage.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MessageText.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/services/SpellCheck.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Utf.h"
#include "platform/text/Spelling.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/TemplateService.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The view model of either edition, without a project map: it counts its commits.
class CFakeOptionsViewModel : public presenters::IOptionsDialogViewModel,
                              public presenters::CTraditionalGenericDialogViewModel,
                              public presenters::IDashboardSettingsViewModel {
 public:
  // The flag selects the edition. The server edition has dashboard settings but neither the file
  // locations page nor the backup option; the desktop edition is the reverse.
  explicit CFakeOptionsViewModel(bool server) : m_server(server) {}
  bool IsFileLocationsPageAvailable() override { return !m_server; }
  bool IsBackupOptionAvailable() override { return !m_server; }
  // The fake serves as its own dashboard view model, so a test can read rememberMe directly from
  // it. The desktop edition answers null.
  presenters::IDashboardSettingsViewModel* GetDashboardSettingsViewModel() override {
    return m_server ? this : nullptr;
  }
  // Points into the model itself, so a test can set flags in the public state before it opens the
  // dialog.
  presenters::ProjectManagerState* GetProjectManagerState() override { return &state; }
  void Commit() override { ++commits; }
  // The same scratch files that the word list tests write and read back.
  std::u16string GetUserDictionaryPath() override { return platform::FromUtf8(lvtest::Scratch("dialogs/user.adu")); }
  std::u16string GetProjectDictionaryPath() override {
    return platform::FromUtf8(lvtest::Scratch("dialogs/project.adu"));
  }
  std::u16string GetDashboardPageCaption() override { return u"Tessarin"; }
  std::u16string GetDashboardSettingsCaption() override { return u"Tessarin Settings"; }
  std::u16string GetDashboardUrlLabel() override { return u"Tessarin Cloud Services Web Address:"; }
  std::u16string GetRememberPasswordCaption() override { return u"&Remember my Tessarin password"; }
  void Save() override {}
  bool GetRememberMe() override { return rememberMe; }
  void SetRememberMe(bool remember) override { rememberMe = remember; }
  const char16_t* GetDashboardUrl() override { return u"https://dashboard.example/"; }

  presenters::ProjectManagerState state;
  int commits = 0;
  bool rememberMe = true;

 private:
  bool m_server;
};

// The base fixture supplies the open project and the registry service; this one adds the template
// service, which receives the folders when OK is clicked. It is registered after the base SetUp
// and removed before the base TearDown.
class OptionsDialogTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    templates = new CServiceObject<CTemplateService>();
    GetServiceBroker()->RegisterService(servicehub::kTemplateServiceGuid, templates);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kTemplateServiceGuid);
    lvtest::DataDialogTest::TearDown();
  }
  // Dereferences the service without a check, so it may be called only while the registry service
  // is registered.
  static IRegistryService& Settings() {
    return *servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  }
  // A shown dialog over the open project on the page.
  std::unique_ptr<TOptionsDialog> Open(CFakeOptionsViewModel& model, int page = TOptionsDialog::kGeneralPage) {
    // The dialog gets the model by address, so tests declare the model before the dialog to keep
    // it alive longer.
    auto dialog = std::make_unique<TOptionsDialog>(Application, &model);
    dialog->Setup(project, page);
    dialog->Show();
    return dialog;
  }
  // Clicks OK; true when the dialog would close with OK.
  static bool ClickOk(TOptionsDialog& dialog) {
    // A refused OK leaves another modal result, so false means that a check in the dialog stopped
    // it.
    Click(*dialog.btnOk);
    return dialog.ModalResult() == mrOk;
  }

  CTemplateService* templates = nullptr;
};

// Checks one OK from end to end: the defaults shown, the edits made, the calls to the project, the
// template service and the view model, and finally the settings file as a separate XML parser sees
// it.
TEST_F(OptionsDialogTest, OkWritesEveryRowOfTheSettingsTableAsPythonReadsIt) {
  const std::string workgroup = lvtest::FreshFolder("dialogs/workgroup");
  CFakeOptionsViewModel model(false);
  // Set before opening, so that the check mark of the Tasks node can be seen to come from the
  // state.
  model.state.Tasks = true;
  auto dialog = Open(model);
  EXPECT_EQ(dialog->ebName->Text(), u"");
  EXPECT_TRUE(dialog->xbShowOnOpen->Checked());  // the defaults when nothing is stored
  EXPECT_TRUE(dialog->xbHideInactiveToolbars->Checked());
  EXPECT_EQ(dialog->ebPersonalLibrary->Text(), TOptionsDialog::DefaultPersonalFolder());
  EXPECT_EQ(dialog->seAutoSaveTime->Text(), u"10");
  EXPECT_EQ(dialog->cbDictionary->Text(), u"en_US");  // "american.adm" as hunspell names it
  EXPECT_EQ(TCustomizeProjectManagerTreePanel::StateOf(*dialog->pnlCustomizeProjectManager->ItemNode(8)),
            csChecked);  // Tasks

  dialog->ebName->SetText(u"Ann Lee");
  dialog->xbSaveDesktop->SetChecked(true);
  dialog->xbHideInactiveToolbars->SetChecked(false);
  dialog->cbMeasurementUnits->SetItemIndex(1);
  // The folder is typed without its final "/" and with spaces around it. "/x/workgroup/" would be
  // entered as "  /x/workgroup  " and must come back as "/x/workgroup/".
  dialog->ebMainLibrary->SetText(u"  " + platform::FromUtf8(workgroup.substr(0, workgroup.size() - 1)) + u"  ");
  // An emptied personal folder is not stored empty: OK puts the default folder in its place, as
  // the checks on the template service and the file show.
  dialog->ebPersonalLibrary->SetText(u"");
  dialog->xbSpellIgnoreNumbers->SetChecked(true);
  dialog->xbBackup->SetChecked(true);
  dialog->seAutoSaveTime->SetText(u"15");
  // Being optional, this tells a handler that was never called from one called with false; an
  // empty optional does not equal false.
  std::optional<bool> toolbars;
  dialog->OnHideInactiveToolbars = [&toolbars](bool hide) { toolbars = hide; };
  ASSERT_TRUE(ClickOk(*dialog));

  EXPECT_EQ(toolbars, false);
  EXPECT_EQ(model.commits, 1);
  EXPECT_EQ(std::u16string(project->GetDataStore()->GetAuthor()), u"Ann Lee");
  EXPECT_EQ(dialog->ebMainLibrary->Text(), platform::FromUtf8(workgroup));  // trimmed, "/" appended
  EXPECT_TRUE(dialog->WorkgroupFolderChanged());
  EXPECT_EQ(templates->GetTemplateFolder(ITemplateService::eWorkgroupTemplates), platform::FromUtf8(workgroup));
  EXPECT_EQ(templates->GetTemplateFolder(ITemplateService::ePersonalTemplates),
            TOptionsDialog::DefaultPersonalFolder());

  // Walks the nested Key elements and prints one line for each Item, such as
  // "\General\Save|Backup=1". The four backslashes become two in the Python source and one in its
  // output.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "def walk(e, path):\n"
      "  for c in e:\n"
      "    if c.tag == 'Key': walk(c, path + '\\\\' + c.get('name'))\n"
      "    elif c.tag == 'Item': print(path + '|' + c.get('name') + '=' + (c.text or ''))\n"
      "walk(E.parse(sys.argv[1]).getroot(), '')\n";
  const std::string program = lvtest::FreshPath("dialogs/options.py");
  lvtest::WriteAll(program, script);
  // The file is read while the settings service is still registered, so what OK writes must have
  // reached the disk by the time the click returns.
  const std::string out =
      lvtest::RunTool("python3 " + program + " " + lvtest::ShellQuoted(lvtest::Scratch("dialogs/settings.xml")));
  const std::string documents = platform::ToUtf8(GetDocumentsPath());
  // Rows the test never touched, such as OpenMostRecent=0, are expected too, because OK writes
  // defaults out as well. Each row is searched with its line end, so "AutoSaveTime=15" would not
  // be satisfied by "AutoSaveTime=150".
  for (const std::string& row : std::vector<std::string>{
           "\\User|Name=Ann Lee", "\\General\\StartPage|ShowOnOpen=1", "\\General\\Display|SaveDesktop=1",
           "\\General\\Display|OpenMostRecent=0", "\\General\\Display|HideInactiveToolbars=0",
           "\\General\\Display|DisplayUnits=1", "\\General\\Folders|WorkgroupTemplates=" + workgroup,
           "\\General\\Folders|PersonalTemplates=" + platform::ToUtf8(TOptionsDialog::DefaultPersonalFolder()),
           "\\General\\Folders|Initial=" + documents, "\\General\\Spelling|Dictionary=en_US",
           "\\General\\Spelling|IgnoreUppercase=0", "\\General\\Spelling|IgnoreNumbers=1",
           "\\General\\Spelling|IgnoreAddresses=0", "\\General\\Spelling|IgnoreQuotes=0",
           "\\General\\Spelling|IgnoreAbbreviations=0", "\\General\\Save|Backup=1", "\\General\\Save|AutoSave=1",
           "\\General\\Save|AutoSaveTime=15"})
    EXPECT_NE(out.find(row + "\n"), std::string::npos) << row << "\n" << out;
}

// An empty folder field is accepted, while a relative path or a folder that does not exist is
// refused. An empty user name is refused by OK itself.
TEST_F(OptionsDialogTest, FieldExitsRefuseWhatNamesNoFolderAndAnEmptyName) {
  const std::string existing = lvtest::FreshFolder("dialogs/existing");
  // toCancel says which button the focus moves to, and refused whether the field should object.
  // The same bad texts appear with both buttons to show that only the target makes the difference.
  struct Case {
    std::u16string text;
    bool toCancel, refused;
  } const cases[] = {
      {u"", false, false},
      {platform::FromUtf8(existing), false, false},
      {u"relative/folder", false, true},
      {u"/no/such/folder", false, true},
      {u"/no/such/folder", true, false},  // on the way to Cancel
      {u"relative/folder", true, false},
  };
  for (const Case& c : cases) {
    // Balloons left from the previous case would spoil the count below.
    CloseBalloons();
    CFakeOptionsViewModel model(false);
    auto dialog = Open(model, TOptionsDialog::kFoldersPage);
    // The field must have the focus first, or moving to a button would not count as leaving it.
    dialog->SetActiveControl(dialog->ebInitialDirectory);
    dialog->ebInitialDirectory->SetText(c.text);
    // Preset to mrOk so that a refusal is visible: it must reset the result to mrNone, while an
    // accepted exit leaves it alone.
    dialog->SetModalResult(mrOk);
    dialog->SetActiveControl(c.toCancel ? dialog->btnCancel : dialog->btnOk);
    // Runs the pending messages before the balloon, the modal result and the returned focus are
    // examined.
    Application->ProcessMessages();
    const std::string what = lvtest::Utf8(c.text) + (c.toCancel ? " to Cancel" : "");
    EXPECT_EQ(Balloons().size(), c.refused ? 1u : 0u) << what;
    EXPECT_EQ(dialog->ModalResult(), c.refused ? mrNone : mrOk) << what;
    if (c.refused) {
      EXPECT_EQ(dialog->ActiveControl(), dialog->ebInitialDirectory) << what;
    }
  }
  CloseBalloons();
  CFakeOptionsViewModel model(false);
  auto dialog = Open(model);
  dialog->ebName->SetText(u"");
  EXPECT_FALSE(ClickOk(*dialog));
  EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Please enter a valid Name."});
  EXPECT_EQ(model.commits, 0);  // nothing is handed on
}

TEST_F(OptionsDialogTest, AutoSaveTimeAndUnitsEdges) {
  // 7 matches no entry of the units list. The box then shows no selection, index -1, and OK stores
  // that -1 instead of keeping 7.
  Settings().SetNumeric(u"\\General\\Display", u"DisplayUnits", 7);
  CFakeOptionsViewModel model(false);
  auto dialog = Open(model, TOptionsDialog::kSavePage);
  // OK refuses an empty name, so the tests that need it to succeed fill the name in first.
  dialog->ebName->SetText(u"Ann");
  EXPECT_EQ(dialog->cbMeasurementUnits->ItemIndex(), -1);
  TypeText(*dialog->seAutoSaveTime, u"3");
  EXPECT_TRUE(dialog->xbAutoSave->Checked());  // typing in the time checks the box
  // Cleared after the typing, because typing would check the box again.
  dialog->xbAutoSave->SetChecked(false);
  ASSERT_TRUE(ClickOk(*dialog));
  // The fallback is true, so false can come only from a stored value. The units check below works
  // the same way, with 0 as its fallback.
  EXPECT_FALSE(Settings().GetBool(u"\\General\\Save", u"AutoSave", true));
  EXPECT_EQ(Settings().GetNumeric(u"\\General\\Display", u"DisplayUnits", 0), -1);
}

TEST_F(OptionsDialogTest, PagesFollowTheEditionAndTheIndex) {
  CFakeOptionsViewModel desktop(false), server(true);
  EXPECT_EQ(Open(desktop, TOptionsDialog::kSpellingPage)->pcPages->ActivePage()->Name(), u"tsSpelling");
  // Index 6 leads to the General page instead of failing. The dialog is a temporary that lives
  // until the end of the statement, so the page may be read through it.
  EXPECT_EQ(Open(desktop, 6)->pcPages->ActivePage()->Name(), u"tsGeneral");
  auto dialog = Open(server, TOptionsDialog::kSpellingPage);
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsSpelling);
  EXPECT_FALSE(dialog->tsFolders->TabVisible());
  EXPECT_FALSE(dialog->xbBackup->Visible());
  ASSERT_TRUE(dialog->tsTessarin->TabVisible());
  EXPECT_EQ(dialog->stUrl->Caption(), u"https://dashboard.example/");
  dialog->pcPages->SetActivePage(dialog->tsTessarin);
  // The view model learns of this click at once; the check on it comes before OK.
  Click(*dialog->xbRememberPassword);
  EXPECT_FALSE(server.rememberMe);
  dialog->ebName->SetText(u"Ann");
  ASSERT_TRUE(ClickOk(*dialog));  // the hidden controls are written all the same
  EXPECT_TRUE(Settings().ItemExists(u"\\General\\Save", u"Backup"));
  EXPECT_TRUE(Settings().ItemExists(u"\\General\\Folders", u"Initial"));
}

// The user's words live in two places, the settings and a file, and accepting the word list dialog
// must bring both to the new list. Clearing the project list does the same for its file and the
// project's skip words storage.
TEST_F(OptionsDialogTest, TheWordListsMoveBetweenSettingsAndFiles) {
  Settings().SetBool(u"\\Spelling\\AddedWords", u"gemba", true);
  lvtest::WriteAll(lvtest::Scratch("dialogs/user.adu"), "gemba\n");
  CFakeOptionsViewModel model(false);
  auto dialog = Open(model, TOptionsDialog::kSpellingPage);
  // The handler is set up before the click, since a modal dialog keeps the click from returning
  // until it is closed.
  ExpectModal(u"TDictionaryDialog", [](TCustomForm& form) {
    auto& words = Find<TMemo>(form, u"mleWordList");
    // Compares just the five letters of the word and leaves open which line ending the memo adds.
    EXPECT_EQ(words.Text().substr(0, 5), u"gemba");
    words.SetText(u"kaizen");
    Click(Find<TButton>(form, u"btnOk"));
  });
  Click(*dialog->btnSpellUserList);
  EXPECT_FALSE(Settings().ItemExists(u"\\Spelling\\AddedWords", u"gemba"));
  EXPECT_TRUE(Settings().GetBool(u"\\Spelling\\AddedWords", u"kaizen", false));
  // The word was entered without a line break, but the file ends each word with one.
  EXPECT_EQ(lvtest::ReadAll(lvtest::Scratch("dialogs/user.adu")), "kaizen\n");

  lvtest::WriteAll(lvtest::Scratch("dialogs/project.adu"), "muda\n");
  Click(*dialog->btnClearProjectList);
  EXPECT_EQ(lvtest::ReadAll(lvtest::Scratch("dialogs/project.adu")), "");
  CDataStorage* skipWords = project->GetStorages()->FindStorage(kSkipWordsStorage);
  // Clearing leaves a storage with empty text rather than no storage, so it must exist before its
  // text is read.
  ASSERT_NE(skipWords, nullptr);
  EXPECT_EQ(std::u16string(skipWords->GetText()), u"");
  // With nothing left to clear, the button turns itself off.
  EXPECT_FALSE(dialog->btnClearProjectList->Enabled());
}

// A word list that is too large to read, or cannot be read, is said and left as it is: no
// dialog over an empty list, the settings' added words kept, the file not written.
TEST_F(OptionsDialogTest, AWordListThatCannotBeReadIsSaidAndLeftAsItIs) {
  const std::string path = lvtest::Scratch("dialogs/user.adu");
  CFakeOptionsViewModel model(false);
  auto dialog = Open(model, TOptionsDialog::kSpellingPage);
  // make puts the unreadable thing at the path just before its row is tried, since both rows use
  // the same path.
  struct Row {
    const char* what;
    std::function<void()> make;
  };
  // The first row is six bytes over the limit: "gemba" and its line break, followed by as many "x"
  // as the limit allows in total.
  const Row rows[] = {
      {"too large", [&] { lvtest::WriteAll(path, "gemba\n" + std::string(platform::kMaxWordListBytes, 'x')); }},
      {"a folder",
       [&] {
         // The file from the first row has to go, because a directory cannot be created where a
         // file already stands.
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
  };
  for (const Row& row : rows) {
    // Stored again for each row, so that a word lost in one row cannot affect the next.
    Settings().SetBool(u"\\Spelling\\AddedWords", u"gemba", true);
    row.make();
    std::u16string shown;
    // Prepared before the click, because the message box is modal. The text it showed is placed in
    // shown.
    lvtest::AnswerMessageBox(mrOk, &shown);
    Click(*dialog->btnSpellUserList);
    EXPECT_EQ(shown, u"The word list cannot be read:\n" + groundwork::Isolated(platform::FromUtf8(path)) +
                         u"\n\nIt is left as it is.");
    EXPECT_TRUE(Settings().GetBool(u"\\Spelling\\AddedWords", u"gemba", false)) << row.what;
  }
  EXPECT_TRUE(std::filesystem::is_directory(path)) << "nothing is written in its place";
  std::filesystem::remove(path);
  lvtest::WriteAll(path, "gemba\n");
  // Cancel closes the dialog without writing, so the file must still hold the same bytes.
  ExpectModalResult(u"TDictionaryDialog", mrCancel);
  Click(*dialog->btnSpellUserList);  // a list that reads opens as before
  EXPECT_EQ(lvtest::ReadAll(path), "gemba\n");
}

// The factory of the desktop edition's options view model, as the main window holds it.
class CFakeFactory : public presenters::IDialogFactory {
 public:
  presenters::IGenericDialogViewModel* CreateDialogViewModel(const GUID& id) override {
    // Makes a new desktop model for each request with the options id and answers null for any
    // other id.
    return id == presenters::kOptionsDialogId ? new CFakeOptionsViewModel(false) : nullptr;
  }
};

TEST_F(OptionsDialogTest, TheSpellingDialogsOptionsButtonOpensTheSpellingPage) {
  {
    // The first dialog exists without a factory and has its button disabled. A second one is built
    // after the factory is set, so the test does not depend on an open dialog noticing the change.
    TSpellCheckDialog spelling(Application);
    EXPECT_FALSE(spelling.btnOptions->Enabled());  // no factory yet
  }
  CFakeFactory factory;
  SetOptionsDialogFactory(&factory);
  TSpellCheckDialog spelling(Application);
  ASSERT_TRUE(spelling.btnOptions->Enabled());
  spelling.Show();
  ExpectModal(u"OptionsDialog", [](TCustomForm& form) {
    // The cast relies on the form being the one named "OptionsDialog", which the expectation asks
    // for.
    auto& options = static_cast<TOptionsDialog&>(form);
    EXPECT_EQ(options.pcPages->ActivePage(), options.tsSpelling);
    options.ebName->SetText(u"Ann");
    options.xbSpellIgnoreUpperCase->SetChecked(true);
    Click(*options.btnOk);
  });
  Click(*spelling.btnOptions);
  // The factory is a local object, so the global pointer is cleared before it goes out of scope.
  SetOptionsDialogFactory(nullptr);
  EXPECT_TRUE(Settings().GetBool(u"\\General\\Spelling", u"IgnoreUppercase", false));
}

TEST_F(OptionsDialogTest, Pictures) {
  // The server edition is used, so that the dashboard page has settings to show. The pictures are
  // only saved, not compared with anything.
  CFakeOptionsViewModel model(true);
  for (int page = 0; page < TOptionsDialog::kPageCount; ++page) {
    auto dialog = Open(model, page);
    const std::string name = "options-" + std::to_string(page) + ".png";
    EXPECT_FALSE(SaveScreenshot(*dialog, name).empty()) << name;
  }
}

}  // namespace
