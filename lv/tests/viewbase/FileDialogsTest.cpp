// Strings, folders and file names, and the save dialog as the program prepares it: the
// remembered folder, the filter's extensions, the template folder, the program's own
// overwrite and name checks, and the save options.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/PresentersStrings.h"
#include "presenters/workflows/TraditionalProjectServiceProxy.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ServicehubStrings.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;
namespace fs = std::filesystem;

namespace {

// Runs the file helpers and the prepared dialogs against real files in a fresh folder, with
// settings read from a file in that folder. A dialog test goes through fixed steps: InitFileDialog
// sets the dialog up, Execute runs it, a callback queued beforehand plays the user, and
// FreeFileDialogEvents ends the use. Message boxes raised inside PressOk are also answered by
// queued expectations, so each must be queued before the press that raises it. The last used
// folder lives outside the fixture and is cleared before and after each test.
std::u16string U(const std::string& text) { return platform::FromUtf8(text); }
std::string A(const std::u16string& text) { return platform::ToUtf8(text); }

// Creates the file or cuts an existing one down to a single character; the temporary stream closes
// it at once.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class FileDialogs : public VclTest {
 protected:
  void SetUp() override {
    root = lvtest::FreshFolder("file-dialogs");
    settings = new CServiceObject<CRegistryService>();
    // The settings file lies in the test's own folder, so the folders below are the ones the
    // dialogs see, whatever the user has set.
    settings->OpenSettings(U(root + "settings.xml").c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    fs::create_directories(root + "docs");
    fs::create_directories(root + "templates");
    // "Initial" is where a dialog opens while no folder is remembered; "PersonalTemplates" is
    // where it moves when the template type is chosen.
    settings->SetString(u"\\General\\Folders", u"Initial", U(root + "docs/").c_str());
    settings->SetString(u"\\General\\Folders", u"PersonalTemplates", U(root + "templates/").c_str());
    SetLastFileFolder(u"");
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    SetLastFileFolder(u"");
    VclTest::TearDown();
  }
  // A save dialog of the project and template types.
  TSaveDialog* ProjectDialog(const std::u16string& fileName) {
    auto* dialog = new TSaveDialog(Application);
    dialog->Filter = LoadStringResource(IDS_PROJECT_FILTER);
    // Filter indexes count from 1: the first is the project type with .lvp, the second the
    // template type with .lvt.
    dialog->FilterIndex = 1;
    dialog->FileName = fileName;
    // Switched on so that a test can see InitFileDialog take it off again.
    dialog->Options |= ofOverwritePrompt;
    return dialog;
  }
  std::string root;
  CRegistryService* settings = nullptr;
};

}  // namespace

TEST_F(FileDialogs, StringsAreLoadedAndFormatted) {
  EXPECT_EQ(LoadStringResource(IDS_SAVE_OPTIONS), u"Save Options:");
  // An id without a text gives an empty string, not an error.
  EXPECT_EQ(LoadStringResource(1), u"");
  EXPECT_EQ(FormatStringResource(IDS_FILE_EXISTS_REPLACE, {u"Plan.lvp"}),
            u"Plan.lvp already exists.\nDo you want to replace it?");
  // A placeholder without an argument is filled with nothing, which leaves the space that followed
  // the name at the start.
  EXPECT_EQ(FormatStringResource(IDS_FILE_EXISTS_REPLACE, {}), u" already exists.\nDo you want to replace it?");
}

// A name holding an unclosed right-to-left override, quoted by the messages of every layer:
// each shows it between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so the override
// ends with the name and the program's words after it read the right way; a name made of
// the program's words stays as it stands.
TEST_F(FileDialogs, EveryMessageIsolatesTheNameItQuotes) {
  const std::u16string name = u"Q3 \u202Eplan.lvp";
  const struct {
    const char* what;
    std::u16string shown;
  } messages[] = {
      {"open failure", servicehub::FillPlaceholder(ServicehubString(IDS_DAMAGED_FILE), name)},
      {"save failure", SaveFailureMessage(fsMoveFailed, name, SSaveFailure{EACCES, "/data/"})},
      {"full temporary folder", SaveFailureMessage(fsWriteFailed, name, SSaveFailure{})},
      {"status", presenters::CTraditionalProjectServiceProxy::FormatFileMessage(presenters::IDS_SAVING_PROJECT_STATUS,
                                                                                name.c_str())},
      {"a tool's delete question", FormatMessageResource(IDS_REMOVE_FROM_PROJECT, {name})},
      {"overwrite question", FormatMessageResource(IDS_FILE_EXISTS_REPLACE, {name})},
  };
  const std::u16string isolated = u"\u2068" + name + u"\u2069";
  for (const auto& m : messages) {
    const size_t at = m.shown.find(isolated);
    // Must stop the test here: erase with npos as its position would throw.
    ASSERT_NE(at, std::u16string::npos) << m.what << ": " << A(m.shown);
    std::u16string words = m.shown;
    // With the isolated name cut out, only the program's words remain. An override still found in
    // them would mean the name was quoted a second time without isolation.
    words.erase(at, isolated.size());
    EXPECT_EQ(words.find(u'\u202E'), std::u16string::npos)
        << m.what << ": the words around the name stand outside it: " << A(m.shown);
    EXPECT_FALSE(words.empty()) << m.what;
  }
  // FormatStringResource inserts the name bare, while FormatMessageResource wraps it. Text that is
  // stored as a name must use the first, or the invisible marks would become part of it.
  EXPECT_EQ(FormatStringResource(IDS_PASTE_COPY_OF, {name}).find(u'\u2068'), std::u16string::npos)
      << "a name made of the program's words is stored as it stands";
}

TEST_F(FileDialogs, FileNameRules) {
  // A name without a listed extension gets the first in the list. Case does not matter, any listed
  // one is accepted, and a quoted or empty name is left alone.
  EXPECT_EQ(EnsureFileExtension(u"report", u".htm,.html"), u"report.htm");
  EXPECT_EQ(EnsureFileExtension(u"report.HTML", u".htm,.html"), u"report.HTML");
  EXPECT_EQ(EnsureFileExtension(u"\"report\"", u".htm"), u"\"report\"");
  EXPECT_EQ(EnsureFileExtension(u"", u".htm"), u"");
  // The dot in the folder name is not taken for the start of an extension.
  EXPECT_EQ(EnsureFileExtension(u"v1.2/report", u".htm"), u"v1.2/report.htm");
  EXPECT_EQ(MakeValidFileName(u"a/b:c", u"_"), u"a_b_c");
  // Blanks at both ends go and each forbidden character is replaced by the given text, here
  // nothing: the brackets, ?, *, |, the backslash and the quotes vanish, leaving "Plan" and "x".
  EXPECT_EQ(MakeValidFileName(u" \t<Plan>?*|\\\"x\" ", u""), u"Planx");

  const std::string folder = root + "unique/";
  fs::create_directories(folder);
  EXPECT_EQ(MakeUniqueFileName(U(folder + "Note.htm")), U(folder + "Note.htm"));
  Touch(folder + "Note.htm");
  Touch(folder + "Note(1).htm");
  // The plain name and number 1 are taken, so the search goes on to 2.
  EXPECT_EQ(MakeUniqueFileName(U(folder + "Note.htm")), U(folder + "Note(2).htm"));
  Touch(folder + "a.b.c");
  // The number follows the part before the first dot, and the ending starts at the last one, so
  // the middle part "b" is not kept.
  EXPECT_EQ(MakeUniqueFileName(U(folder + "a.b.c")), U(folder + "a(1).c"));
  EXPECT_TRUE(FileExistsQuietly(U(folder + "Note.htm")));
  // A folder exists on disk but does not count as a file.
  EXPECT_FALSE(FileExistsQuietly(U(folder)));
  EXPECT_FALSE(FileExistsQuietly(u""));

  EXPECT_EQ(GetFileDialogButtonId(fdbOk), 1);
  EXPECT_EQ(GetFileDialogButtonId(fdbCancel), 2);
  EXPECT_EQ(GetFileDialogButtonId(fdbHelp), 1038);
  EXPECT_EQ(GetFileDialogButtonId(3), 0);
}

TEST_F(FileDialogs, FoldersOfTheUser) {
  const std::u16string appData = GetAppDataPath(u"Corvanta/Lumivane");
  ASSERT_FALSE(appData.empty());
  EXPECT_EQ(appData, U(platform::SpecialFolder(platform::CSIDL_APPDATA)) + u"Corvanta/Lumivane/");
  // Asking for the path also creates the folder, so a caller can write there at once.
  EXPECT_TRUE(fs::is_directory(A(appData)));
  EXPECT_FALSE(GetDocumentsPath().empty());
  EXPECT_EQ(GetDocumentsPath().back(), u'/');
}

TEST_F(FileDialogs, TemporaryNamesAreReservedInThePrivateFolder) {
  const std::u16string name = MakeTempFileName(u"");
  ASSERT_FALSE(name.empty());
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(A(name).rfind(platform::PrivateTempFolder() + "LV", 0), 0u);
  EXPECT_FALSE(fs::exists(A(name))) << "only the name is reserved";
  // The first name has no file on disk, yet the second call does not hand it out again.
  EXPECT_NE(MakeTempFileName(u""), name);
  // A folder that does not exist gives an empty name, which callers have to check for.
  EXPECT_EQ(MakeTempFileName(U(root + "no/such/folder")), u"");
}

TEST_F(FileDialogs, OldFilesGoOnlyInsideTheProgramsFolders) {
  const std::string temp = platform::PrivateTempFolder() + "old-files/";
  // This folder lies in the program's temporary folder and not under root, so leftovers of an
  // earlier run that broke off must be cleared first.
  fs::remove_all(temp);
  fs::create_directories(temp + "sub/deeper");
  Touch(temp + "old.tmp");
  Touch(temp + "new.tmp");
  Touch(temp + ".hidden.tmp");
  Touch(temp + "sub/deeper/any.txt");
  Touch(root + "outside.tmp");
  // The link matches *.tmp but points outside the program's folders; deleting through it would
  // destroy outside.tmp.
  fs::create_symlink(root + "outside.tmp", temp + "link.tmp");
  ::chmod((temp + "new.tmp").c_str(), 0400);
  // Three days back, which is past the limit of two days used below; the other files were made
  // just now.
  const utimbuf longAgo{std::time(nullptr) - 3 * 86400, std::time(nullptr) - 3 * 86400};
  ::utime((temp + "old.tmp").c_str(), &longAgo);

  // old.tmp, new.tmp and link.tmp match the pattern, but only the first is old enough, so the
  // count is 1.
  EXPECT_EQ(DeleteFilesOlderThan(U(temp + "*.tmp"), 2, /*recursive=*/false), 1);
  EXPECT_FALSE(fs::exists(temp + "old.tmp"));
  EXPECT_TRUE(fs::exists(temp + "new.tmp"));
  EXPECT_EQ(fs::status(temp + "new.tmp").permissions(), fs::perms::owner_read) << "a read-only file stays so";

  // Folders outside the program's, empty and relative ones, and ".." out of them: nothing.
  for (const std::string& pattern : {root + "*.*", std::string("*.*"), std::string("relative/*.*"), std::string(""),
                                     temp + "../../*.*", root + "../*.*"}) {
    // Zero days and recursion would take everything that matches, so a result of 0 shows that the
    // folder itself was refused.
    EXPECT_EQ(DeleteFilesOlderThan(U(pattern), 0, true), 0) << pattern;
  }
  EXPECT_TRUE(fs::exists(root + "outside.tmp"));

  // The file system's clock may stamp a file just made a second ahead of time(): zero days
  // removes it all the same.
  const utimbuf ahead{std::time(nullptr) + 60, std::time(nullptr) + 60};
  ::utime((temp + "new.tmp").c_str(), &ahead);
  // Removed folders are counted like files, although "sub" and "deeper" have no dot in their
  // names. The read-only new.tmp goes too, while the hidden file is left out of the pattern.
  EXPECT_EQ(DeleteFilesOlderThan(U(temp + "*.*"), 0, /*recursive=*/true), 5);  // new, link, any, deeper, sub
  EXPECT_TRUE(fs::exists(root + "outside.tmp")) << "a link is removed, never followed";
  EXPECT_FALSE(fs::is_symlink(temp + "link.tmp"));
  EXPECT_FALSE(fs::exists(temp + "sub"));
  EXPECT_TRUE(fs::exists(temp + ".hidden.tmp"));
  fs::remove_all(temp);
}

TEST_F(FileDialogs, ASaveDialogOpensInTheRememberedFolderWithTheFiltersExtension) {
  // The given name has a folder and the template extension, but the selected type is the project
  // type. The preparation drops the folder and swaps the extension, giving Plan.lvp.
  TSaveDialog* dialog = ProjectDialog(u"/x/Plan.lvt");
  InitFileDialog(*dialog, nullptr);
  EXPECT_EQ(dialog->InitialDir, U(root + "docs/"));
  EXPECT_EQ(dialog->FileName, u"Plan.lvp");
  // The program asks its own question before replacing a file; with the option left on, the user
  // could be asked twice.
  EXPECT_FALSE(dialog->Options & ofOverwritePrompt);
  std::u16string shownFolder, shownName;
  ExpectDialog(u"TSaveDialog", [&](TComponent& c) {
    auto& d = static_cast<TSaveDialog&>(c);
    // Saved here because choosing another type below changes both the folder and the name.
    shownFolder = d.Folder();
    shownName = d.GetInputFileName();
    d.ChooseType(2);  // the template type: its extension and folder
    EXPECT_EQ(d.GetInputFileName(), u"Plan.lvt");
    EXPECT_EQ(d.Folder(), U(root + "templates/"));
    return d.PressOk();
  });
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(shownFolder, U(root + "docs/"));
  EXPECT_EQ(shownName, u"Plan.lvp");
  EXPECT_EQ(dialog->FileName, U(root + "templates/Plan.lvt"));
  StoreFileDialogFolder(*dialog);
  FreeFileDialogEvents(*dialog);
  EXPECT_EQ(GetLastFileFolder(), U(root + "docs/")) << "the templates folder is not remembered";

  // This folder is never created: remembering it goes by the path in FileName alone.
  dialog->FileName = U(root + "elsewhere/Plan.lvp");
  StoreFileDialogFolder(*dialog);
  EXPECT_EQ(GetLastFileFolder(), U(root + "elsewhere/"));
}

TEST_F(FileDialogs, TheProgramAsksBeforeReplacingAndRefusesABareExtension) {
  // The file must exist before the dialog is confirmed, or no question would come up for the
  // queued answer.
  Touch(root + "docs/Plan.lvp");
  TSaveDialog* dialog = ProjectDialog(u"Plan.lvp");
  InitFileDialog(*dialog, nullptr);
  ExpectDialog(u"TSaveDialog", [&](TComponent& c) {
    auto& d = static_cast<TSaveDialog&>(c);
    // Queued before PressOk, since the message is shown and answered while that call is still
    // running.
    ExpectModalResult(u"TMessageForm", mrNo);
    EXPECT_FALSE(d.PressOk()) << "No keeps the dialog open";
    // A name that is nothing but the extension is refused with a message, and the dialog stays
    // open for another try.
    d.SetInputFileName(u".lvp");
    std::u16string refusal;
    ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
      refusal =
          form.FindComponent(u"Message") ? static_cast<TControl*>(form.FindComponent(u"Message"))->Caption() : u"";
      form.SetModalResult(mrOk);
    });
    EXPECT_FALSE(d.PressOk());
    EXPECT_EQ(refusal, FormatMessageResource(IDS_FILE_NAME_NOT_VALID, {u".lvp"}));
    // Without an extension, the name is completed to Plan.lvp, which exists in docs, so the
    // question comes again and this time gets Yes.
    d.SetInputFileName(u"Plan");
    ExpectModalResult(u"TMessageForm", mrYes);
    return d.PressOk();
  });
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, U(root + "docs/Plan.lvp"));
  FreeFileDialogEvents(*dialog);
}

TEST_F(FileDialogs, SaveOptionsFollowTheTypeAndGiveTheChoicesBack) {
  auto* dialog = new TSaveDialog(Application);
  dialog->Filter = u"Web Page (*.htm)|*.htm|Tool (*.lvf)|*.lvf|Text (*.txt)|*.txt";
  dialog->FilterIndex = 1;
  dialog->FileName = u"Page";
  Corvanta::FILESAVEOPTIONS options;
  // The "offered" bits say which options the dialog shows, the "chosen" bits how they are set at
  // the start. The latter also carry the user's choices back.
  options.flags = Corvanta::FSO_SELECTION_OFFERED | Corvanta::FSO_COMMENTS_OFFERED | Corvanta::FSO_SELECTION_CHOSEN |
                  Corvanta::FSO_COMMENTS_CHOSEN;
  // Each digit is a filter index: types 1 and 3 offer the selection, type 2 does not.
  options.filterIndexes = u"13";
  options.selectionCaption = u"Selected rows";
  // The dialog works on this object through its address and writes the result into it, so it must
  // live until Execute has returned.
  InitFileDialog(*dialog, &options);
  ExpectDialog(u"TSaveDialog", [&](TComponent& c) {
    auto& d = static_cast<TSaveDialog&>(c);
    TFileDialogControls& controls = d.Controls();
    EXPECT_EQ(controls.ItemLabel(kSaveOptionsList, kSaveOptionSelection), u"Selected rows");
    EXPECT_EQ(controls.Label(kSaveOptionsGroup), u"Save Options:");
    EXPECT_EQ(controls.SelectedItem(kSaveOptionsList), kSaveOptionSelection);
    EXPECT_FALSE(controls.State(kSaveOptionComments) & kControlEnabled);
    d.ChooseType(2);  // not listed: "All", greyed; a tool file keeps its comments
    EXPECT_EQ(d.GetInputFileName(), u"Page.lvf");
    // The switch to "All" is forced by the type and does not replace the user's choice, which
    // returns when type 1 is chosen again.
    EXPECT_EQ(controls.SelectedItem(kSaveOptionsList), kSaveOptionAll);
    EXPECT_FALSE(controls.ItemState(kSaveOptionsList, kSaveOptionSelection) & kControlEnabled);
    EXPECT_TRUE(controls.Checked(kSaveOptionComments));
    d.ChooseType(1);  // listed again: the remembered "Selection"; a page offers comments
    EXPECT_EQ(d.GetInputFileName(), u"Page.htm");
    EXPECT_EQ(controls.SelectedItem(kSaveOptionsList), kSaveOptionSelection);
    EXPECT_TRUE(controls.State(kSaveOptionComments) & kControlEnabled);
    controls.SetChecked(kSaveOptionComments, false);
    return d.PressOk();
  });
  ASSERT_TRUE(dialog->Execute());
  // Compares the whole value: clearing the check box removed the comments choice, and the
  // "offered" bits are gone as well, leaving just the selection.
  EXPECT_EQ(options.flags, Corvanta::FSO_SELECTION_CHOSEN);
  FreeFileDialogEvents(*dialog);
}

TEST_F(FileDialogs, AnOpenDialogGetsNoEventsAndNoName) {
  auto* dialog = new TOpenDialog(Application);
  dialog->Filter = LoadStringResource(IDS_PROJECT_FILTER);
  dialog->FileName = u"/x/Plan.lvp";
  // The remembered folder goes before the "Initial" one from the settings, which would otherwise
  // give docs.
  SetLastFileFolder(u"/remembered/");
  InitFileDialog(*dialog, nullptr);
  EXPECT_EQ(dialog->InitialDir, u"/remembered/");
  EXPECT_EQ(dialog->FileName, u"");
  // The checks on replacing and on bare extensions belong to saving, so an open dialog gets no
  // handler for closing.
  EXPECT_FALSE(dialog->OnCanClose);
  EXPECT_TRUE(SetFileDialogButtonText(*dialog, GetFileDialogButtonId(fdbOk), u"Insert"));
  EXPECT_EQ(dialog->ButtonText(1), u"Insert");
  // May be called even though the preparation attached no closing handler, so callers need not
  // tell open and save dialogs apart.
  FreeFileDialogEvents(*dialog);
}
