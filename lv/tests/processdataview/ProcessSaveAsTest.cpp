// The process data view's save-as writers, judged by outside programs where they can read
// the result: the text file's encoding, the web archive's parts and its temporary page in
// the private folder, the picture, the data definitions of the shown tab's item type, and
// the dialog's selection.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/SupportsCustomProperties.h"
#include "core/project/ProjectDocument.h"
#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/processdataview/ProcessSaveAs.h"
#include "lv/tests/processdataview/ProcessOutputFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/tools/ToolViewModels.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace lvtest {
namespace {

// Saves the process data view's grids through CProcessSaveAs, and at the end through the view's
// export command, then reads the written files back. Fill supplies three X variables and opens the
// view; SaveAs makes a new writer for each call, so what carries over from one save to the next is
// the view's own state, its active tab and selected rows. Dialogs are answered by scripts that
// have to be queued before the call that opens them. Python, pngcheck and xmllint judge the
// formats where they are installed.
std::string Python(const std::string& script, const std::string& path) {
  return RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
}

// The error code makes a folder that cannot be opened give an empty set instead of an exception. A
// set of full paths compares equal whatever order the directory is read in.
std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) names.insert(entry.path().string());
  return names;
}

struct ProcessSaveAsTest : ProcessOutputFixture {
  void Fill() {
    // The name holds markup characters and one letter outside ASCII, so that both escaping and
    // encoding are put to use.
    CDataItem* speed = Add(u"xvariable", u"Speed <&> \u00e9");
    speed->SetProperty(u"units", u"rpm");
    Add(u"xvariable", u"Heat");
    Add(u"xvariable", u"Flow");
    Open();
  }
  // The writer works on the current view, so this may be called only between Open and the deletion
  // of the view.
  CProcessSaveAs SaveAs() { return CProcessSaveAs(*view); }
};

TEST_F(ProcessSaveAsTest, TheTextFileIsUtf16AfterItsByteOrderMark) {
  Fill();
  const std::string path = FreshPath("variables");  // the extension is added
  SaveAs().SaveTextFile(platform::FromUtf8(path).c_str(), presenters::satAll);
  const std::string bytes = ReadAll(path + ".txt");
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The two bytes of the mark are skipped and the rest is halved into code units: a file of 10
  // bytes gives (10 - 2) / 2 = 4.
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(u"Speed <&> \u00e9"), std::u16string::npos);
  EXPECT_NE(text.find(u"Flow"), std::u16string::npos);
  // A zero unit would mean that a terminator had been written along with the text.
  EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
  if (!RequireTool("python3")) return;
  // Strict decoding fails on an odd number of bytes or a broken surrogate pair, so the expected
  // count also vouches for the encoding as a whole.
  EXPECT_EQ(Python("import sys; t=open(sys.argv[1],'rb').read(); print(t[2:].decode('utf-16-le').count('Heat'))",
                   path + ".txt"),
            "1\n");
}

TEST_F(ProcessSaveAsTest, TheWebPageIsTheGridPageWithTheSelectedRowsOnlyWhenAsked) {
  Fill();
  view->gvInput->ClearSelection();
  view->gvInput->SetSelected(0, true);
  // Rows 0 and 2 leave a gap at row 1, so a writer that took the selection as one continuous range
  // would be caught.
  view->gvInput->SetSelected(2, true);
  const std::string page = FreshPath("data");
  SaveAs().SaveWebPage(platform::FromUtf8(page).c_str(), presenters::satSelection, presenters::scNone);
  const std::string written = ReadAll(page + ".htm");
  // The file has to match the grid's page byte for byte, so the writer may add nothing of its own.
  EXPECT_EQ(written, CProcessGridHtml(*view).WriteGridHtml(true, u"Table", -1, true, view->gvInput));
  EXPECT_EQ(written.find(">" + platform::ToUtf8(view->gvInput->Cells(icName, 1)) + "<"), std::string::npos);
  const std::string html = FreshPath("data.html");
  SaveAs().SaveWebPage(platform::FromUtf8(html).c_str(), presenters::satAll, presenters::scNone);
  EXPECT_TRUE(std::filesystem::exists(html)) << "an .html name is kept";
  EXPECT_NE(ReadAll(html).find(">Heat<"), std::string::npos);
}

// The temporary page lies in a folder of its own in the private temporary folder, not in
// a shared folder under a name that another user can guess; it is gone afterwards.
TEST_F(ProcessSaveAsTest, TheWebArchiveHoldsThePageAndLeavesNoTemporaryFiles) {
  Fill();
  const std::string privateFolder = platform::PrivateTempFolder();
  // The folder may hold entries of other origin, so it is compared with its earlier contents
  // rather than expected to be empty.
  const std::set<std::string> before = EntriesOf(privateFolder);
  const std::string target = FreshPath("report.final.mht");
  SaveAs().SaveWebArchive(platform::FromUtf8(target).c_str(), presenters::satAll, presenters::scNone);
  EXPECT_EQ(EntriesOf(privateFolder), before);
  const std::u16string shared = GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER));
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(shared) + "report.htm"));
  if (!RequireTool("python3")) return;
  // The script counts the parts of type text/html and looks for a name after the transfer encoding
  // has been undone, since the encoded bytes need not contain it literally. Multipart containers
  // are passed over because they have no payload of their own.
  const std::string parts = Python(
      "import sys,email; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
      "print([p.get_content_type() for p in m.walk()].count('text/html'),"
      "any(b'Heat' in (p.get_payload(decode=True) or b'') for p in m.walk() if not p.is_multipart()))",
      target);
  EXPECT_EQ(parts, "1 True\n");
}

// The page is drawn at least 640 pixels wide; the X variables' columns make it wider.
TEST_F(ProcessSaveAsTest, ThePictureIsAValidPngAtLeast640PixelsWide) {
  Fill();
  const std::string picture = FreshPath("variables");
  SaveAs().SavePngPicture(platform::FromUtf8(picture).c_str(), presenters::satAll);
  ASSERT_TRUE(std::filesystem::exists(picture + ".png"));
  // Each tool guards only its own check, so the JPEG part below runs even where neither is
  // installed.
  if (RequireTool("pngcheck")) {
    EXPECT_EQ(RunCommand("pngcheck -q " + ShellQuoted(picture + ".png")).status, 0);
  }
  if (RequireTool("python3")) {
    EXPECT_EQ(
        Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).size[0] >= 640)", picture + ".png"),
        "True\n");
  }
  const std::string jpeg = FreshPath("variables.jpeg");
  SaveAs().SaveJpegPicture(platform::FromUtf8(jpeg).c_str(), presenters::satAll);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(ReadAll(jpeg).substr(0, 2), "\xFF\xD8");
}

// The definitions are those of the shown tab's item type; without the project service
// nothing is written.
TEST_F(ProcessSaveAsTest, TheDataDefinitionsAreThoseOfTheShownTabsItemType) {
  Fill();
  const std::string none = FreshPath("none.lvd");
  // This has to come before the project service is set up below, as it covers the case without
  // one.
  SaveAs().SaveDataDefinitionsFile(platform::FromUtf8(none).c_str());
  EXPECT_FALSE(std::filesystem::exists(none));
  auto services = std::make_unique<CServicesProject>(FreshPath("process-settings.xml"));
  ASSERT_NE(services->Project(), nullptr);
  // Each type gets one field with a name of its own, owner for activities and gauge for X
  // variables, so the files show whose definitions they hold.
  for (const char16_t* type : {u"activity", u"xvariable"}) {
    auto* custom = new CCustomCatalogItem();
    custom->SetItemFlag(IF_TYPE, type);
    custom->SetItemFlag(IF_UINAME, type);
    // Converting one side to a string makes this compare the text; two bare pointers would compare
    // addresses.
    custom->CreateProperty(type == std::u16string(u"activity") ? u"owner" : u"gauge", u"Field", u"Field", 0, 0, u"",
                           u"", u"lean", u"", u"");
    services->Project()->GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  }
  const std::string lean = FreshPath("lean.lvd");
  view->SetActiveTab(ptLean);
  SaveAs().SaveDataDefinitionsFile(platform::FromUtf8(lean).c_str());
  // This name has no extension and is written as "input.lvd", while "lean.lvd" above is kept as
  // given.
  const std::string input = FreshPath("input");
  view->SetActiveTab(ptInput);
  SaveAs().SaveDataDefinitionsFile(platform::FromUtf8(input).c_str());
  // A target that cannot be written is named in the file error.
  const std::string folder = FreshFolder("taken.lvd");
  // Queued first because the message box opens modally inside the save call and has to be answered
  // there.
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrOk);
  // Without its trailing slash the path names an existing directory, which cannot be opened as a
  // file.
  SaveAs().SaveDataDefinitionsFile(platform::FromUtf8(folder.substr(0, folder.size() - 1)).c_str());
  // The view is deleted before the services, so it does not outlive the project they hand out. The
  // files stay on disk for the checks that follow.
  delete view;
  view = nullptr;
  services.reset();
  ASSERT_TRUE(std::filesystem::exists(input + ".lvd"));
  if (!RequireTool("xmllint")) return;
  EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuoted(lean)).status, 0);
  EXPECT_NE(ReadAll(lean).find("owner"), std::string::npos);
  EXPECT_EQ(ReadAll(lean).find("gauge"), std::string::npos);
  EXPECT_NE(ReadAll(input + ".lvd").find("gauge"), std::string::npos);
  EXPECT_EQ(ReadAll(input + ".lvd").find("owner"), std::string::npos);
}

TEST_F(ProcessSaveAsTest, TheDialogOffersTheSelectionOnlyWithSelectedRows) {
  Fill();
  const std::string folder = FreshFolder("process-save-as/");
  for (bool select : {false, true}) {
    SCOPED_TRACE(select);
    view->gvInput->ClearSelection();
    if (select) view->gvInput->SelectCell(icName, 1);
    // A new state for each pass keeps the first answer from showing up in the second.
    presenters::CSaveToolAsDialogState state(u"Save As", u"Data", u"Web Page (*.htm)|*.htm", u"1", 1);
    vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& component) {
      auto& dialog = static_cast<vcl::TSaveDialog&>(component);
      dialog.SetFolder(platform::FromUtf8(folder));
      // The selection is chosen in both passes. Without selected rows the choice has no effect and
      // the state reports all rows.
      dialog.Controls().SetSelectedItem(kSaveOptionsList, kSaveOptionSelection);
      return dialog.PressOk();
    });
    ASSERT_TRUE(SaveAs().ShowSaveAsDialog(&state));
    EXPECT_EQ(state.GetSaveAsSelectionType(), select ? presenters::satSelection : presenters::satAll);
  }
}

// The view's save-as command with the program's own view model: the command names the
// shown tab in the dialog's title and file name and writes the chosen format through the
// view.
TEST_F(ProcessSaveAsTest, TheSaveCommandOfTheViewModelSavesTheShownTabUnderItsName) {
  Add(u"yvariable", u"Yield <&>");
  Add(u"xvariable", u"Speed");
  presenters::CTraditionalToolViewModelFactory tools(nullptr, nullptr);
  // The factory has to be in place before Open, so that the view is opened with the program's own
  // view model.
  factory = &tools;
  Open();
  ASSERT_NE(view->ViewModel(), nullptr);
  ASSERT_NE(view->ViewModel()->GetSaveAsCommand(), nullptr) << "the view resolves its callback and project";
  // The project is handed out as its custom-properties side, whose address is not the
  // project's own: the command calls it through that interface.
  void* project = nullptr;
  // A void pointer carries no type, so the receiver takes the address as that of the interface it
  // asked for. Resolve must already have adjusted it to that base; the project's own address would
  // lead to calls through the wrong table.
  ASSERT_TRUE(view->Resolve(presenters::IID_ISupportsCustomProperties, &project));
  EXPECT_EQ(project, static_cast<ISupportsCustomProperties*>(view->GetProjectDocument()));
  EXPECT_NE(project, static_cast<void*>(view->GetProjectDocument()));
  view->SetActiveTab(ptOutput);
  const std::string folder = FreshFolder("process-export/");
  std::u16string title, name;
  vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& component) {
    auto& dialog = static_cast<vcl::TSaveDialog&>(component);
    // Title and name are copied out because the dialog is gone by the time they are checked. The
    // name is read before the type changes, so it still shows the web page suggestion.
    title = dialog.Title;
    name = dialog.GetInputFileName();
    dialog.SetFolder(platform::FromUtf8(folder));
    dialog.ChooseType(6);  // text
    dialog.SetInputFileName(u"Y Variables");
    return dialog.PressOk();
  });
  view->OnFileExport();
  // No script left over means that the dialog really was opened.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_NE(title.find(u"Y Variables"), std::u16string::npos) << platform::ToUtf8(title);
  EXPECT_EQ(name, u"Y Variables.htm") << "the tab's name, as a web page first";
  const std::string bytes = ReadAll(folder + "Y Variables.txt");
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(u"Yield <&>"), std::u16string::npos);
  EXPECT_EQ(text.find(u"Speed"), std::u16string::npos) << "only the shown grid";
  // A dialog closed with Cancel writes nothing.
  view->SetActiveTab(ptLean);
  vcltest::ExpectDialog(u"dlgSaveAs", [](vcl::TComponent&) { return false; });
  view->OnFileExport();
  // The text file from the first export is the one entry. The tab was switched in between, so a
  // file saved by mistake under the Lean tab's name would make it two.
  EXPECT_EQ(EntriesOf(folder).size(), 1u);
}

}  // namespace
}  // namespace lvtest
