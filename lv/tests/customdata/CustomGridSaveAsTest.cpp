// The custom grid view's save-as writers, judged by outside programs where they can read
// the result: the tool file's parts, the text file's encoding, the picture's width, the
// web archive's temporary page and the print dialog's preset range.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

using CustomGridSaveAsTest = lvtest::CustomGridFixture;
using lvtest::ShellQuoted;

// Saves through the view's save-as object and then reads the files back, as bytes in C++ or with
// Python, xmllint and unzip. Checks that need no tool come before RequireTool, so they still count
// on a machine without it. Commands run through a shell, which is why paths and scripts are
// quoted; a script finds the file's path in sys.argv[1], and its printed line break is part of the
// expected text. The last tests look at choices instead of contents: which rows the save dialog
// settles on, how the temporary page is named and what the print dialog is offered.
std::string Python(const std::string& script, const std::string& path) {
  return lvtest::RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
}

TEST_F(CustomGridSaveAsTest, TheToolFileHoldsTheItemsAndNoEmptyDefinitionsPart) {
  Open();
  // Selects the nut alone, so that a tool file holding the bolt as well would show that the
  // selection was ignored.
  Grid().SelectCell(1, 1);
  const std::string path = lvtest::FreshPath("parts");  // the extension is added
  view->SaveAs().SaveToolFile(platform::FromUtf8(path).c_str(), presenters::satSelection);
  ASSERT_TRUE(std::filesystem::exists(path + ".lvf"));
  if (!lvtest::RequireTool("python3")) return;
  // Without the project service there are no definitions, and their part is left out.
  EXPECT_EQ(Python("import sys,zipfile; print(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))", path + ".lvf"),
            "Contents.xml\n");
  // Only the selected part travels.
  const std::string contents = Python(
      "import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); c=z.read('Contents.xml').decode();"
      "print('nut' in c, 'bolt' in c)",
      path + ".lvf");
  EXPECT_EQ(contents, "True False\n");
}

// With the project service the definitions of the one category travel in both files.
TEST_F(CustomGridSaveAsTest, TheDefinitionsOfTheCategoryAreWrittenForTheServicesProject) {
  // Supplies the project service that the plain fixture lacks. The category is built in the
  // service's project, not in the fixture's, because the definitions are taken from there.
  auto services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("customdata-settings.xml"));
  CProjectDocument* open = services->Project();
  ASSERT_NE(open, nullptr);
  CCustomCatalogItem* parts = lvtest::MakeCategory(u"_part");
  lvtest::AddField(parts, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  open->GetDataDoc()->GetCustomCatalogItems()->Add(parts);
  // Present only to be left out: a writer that saved all definitions would make the second count 1
  // instead of 0.
  CCustomCatalogItem* other = lvtest::MakeCategory(u"_other");
  open->GetDataDoc()->GetCustomCatalogItems()->Add(other);
  // Made by hand because Open() would show the fixture's own document.
  view = vcl::New<TCustomGridView>(nullptr, nullptr, open->GetDataDoc());
  view->SetCategory(u"_part");
  const std::string lvd = lvtest::FreshPath("parts.lvd");
  const std::string lvf = lvtest::FreshPath("parts.lvf");
  view->SaveAs().SaveDataDefinitionsFile(platform::FromUtf8(lvd).c_str());
  view->SaveAs().SaveToolFile(platform::FromUtf8(lvf).c_str(), presenters::satAll);
  // The view shows the document of the services' project, so it must go before them. It is set to
  // null because the fixture's TearDown deletes it too, and deleting null does nothing.
  delete view;
  view = nullptr;
  services.reset();
  if (!lvtest::RequireTool("xmllint") || !lvtest::RequireTool("unzip")) return;
  const std::string count = "xmllint --xpath 'count(/DataDefinitions//*[@Type=\"_part\"])' ";
  const std::string others = "xmllint --xpath 'count(/DataDefinitions//*[@Type=\"_other\"])' ";
  EXPECT_EQ(lvtest::RunTool(count + ShellQuoted(lvd)), "1\n");
  EXPECT_EQ(lvtest::RunTool(others + ShellQuoted(lvd)), "0\n");
  // Compares the two definitions byte by byte. cmp prints nothing when they are equal, and only
  // then does the shell go on to print "same".
  EXPECT_EQ(lvtest::RunTool("unzip -p " + ShellQuoted(lvf) + " CustomDataDef.xml | cmp - " + ShellQuoted(lvd) +
                            " && echo same"),
            "same\n");
  // With --noout nothing is printed; the exit status alone says whether the contents are
  // well-formed XML.
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + ShellQuoted(lvf) + " Contents.xml | xmllint --noout -").status, 0);
}

TEST_F(CustomGridSaveAsTest, DefinitionsNeedTheProjectService) {
  Open();
  const std::string path = lvtest::FreshPath("parts.lvd");
  view->SaveAs().SaveDataDefinitionsFile(platform::FromUtf8(path).c_str());
  // The category exists and the path can be written, yet no file may appear, not even an empty
  // one, when the definitions cannot be obtained.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CustomGridSaveAsTest, TheTextFileIsUtf16AfterItsByteOrderMarkWithTheCellsIntact) {
  // Markup characters and a letter outside ASCII: the text file must hold them as they are,
  // neither escaped as in the web page nor lost in the conversion.
  Doc()->GetCustomDataItems()->GetAt(0)->SetProperty(u"_name", u"<b> & \u00e9");
  Open();
  const std::string path = lvtest::FreshPath("parts.txt");
  view->SaveAs().SaveTextFile(platform::FromUtf8(path).c_str(), presenters::satAll);
  const std::string bytes = lvtest::ReadAll(path);
  // FF FE is the byte order mark of little-endian UTF-16.
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // Skips the mark's two bytes and halves the rest, since each code unit takes two bytes. Reading
  // them directly as char16_t relies on a little-endian machine.
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(u"<b> & \u00e9"), std::u16string::npos);
  EXPECT_NE(text.find(u"nut"), std::u16string::npos);
  // A zero unit inside the text would mean that a string's terminator had been written along with
  // it.
  EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
}

TEST_F(CustomGridSaveAsTest, TheWebPageIsTheGridPageAndThePictureIs640Wide) {
  Open();
  // Given without an extension, so the writer has to add .htm; the picture's path below already
  // has its own.
  const std::string page = lvtest::FreshPath("parts");
  view->SaveAs().SaveWebPage(platform::FromUtf8(page).c_str(), presenters::satAll, presenters::scNone);
  EXPECT_EQ(lvtest::ReadAll(page + ".htm"), view->BuildGridHtml(TCustomGridView::EGridRows::kAll));
  const std::string picture = lvtest::FreshPath("parts.png");
  view->SaveAs().SavePngPicture(platform::FromUtf8(picture).c_str(), presenters::satAll);
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).size[0])", picture), "640\n");
}

TEST_F(CustomGridSaveAsTest, AParserReadsTheGridCellsOfTheWebPageWithTheirMarkupCharacters) {
  // Put into the page unescaped, <b & c> would be read as a tag and vanish from the cell's text.
  Doc()->GetCustomDataItems()->GetAt(0)->SetProperty(u"_name", u"a<b & c>");
  Open();
  const std::string page = lvtest::FreshPath("cells.htm");
  view->SaveAs().SaveWebPage(platform::FromUtf8(page).c_str(), presenters::satAll, presenters::scNone);
  // Python alone is not enough here: the import is tried first, so a missing html5lib is reported
  // as a missing tool and not as a wrong page.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  // The script takes the first table of class gridtable and joins the text of its cells, row by
  // row, with bars. The header's cells are included, so the field names come first.
  const std::string cells = lvtest::RunTool(
      "/usr/bin/python3 -c " +
      ShellQuoted("import sys,html5lib\n"
                  "d=html5lib.parse(open(sys.argv[1],'rb').read(),namespaceHTMLElements=False)\n"
                  "t=[x for x in d.iter('table') if x.get('class')=='gridtable'][0]\n"
                  "print('|'.join(''.join(c.itertext()) for r in t.iter('tr') for c in r.iter('td')))") +
      " " + ShellQuoted(page));
  std::string expected = "_name|_size|_count";
  // Column 0 is skipped, as it is not among the exported cells. DisplayText gives what the user
  // sees, so the bolt's size is expected as Large and not as its stored index 1.
  for (int row = 0; row < Grid().RowCount(); ++row)
    for (int column = 1; column <= 3; ++column)
      expected += "|" + platform::ToUtf8(Grid().Columns()[column]->DisplayText(Grid().Cell(column, row)));
  EXPECT_EQ(cells, expected + "\n");
  // Makes sure that the expected text itself holds the characters in question; otherwise both
  // sides could agree while lacking them.
  EXPECT_NE(expected.find("a<b & c>"), std::string::npos);
}

TEST_F(CustomGridSaveAsTest, TheWebArchiveHoldsThePageAndLeavesNoTemporaryPage) {
  Open();
  const std::string target = lvtest::FreshPath("report.final.mht");
  view->SaveAs().SaveWebArchive(platform::FromUtf8(target).c_str(), presenters::satAll, presenters::scNone);
  const std::u16string folder = GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER));
  // The name is worked out by the function the writer's naming rule lives in: for report.final.mht
  // it is report.htm in the temporary folder. After the save that page must be gone.
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(WebArchivePageName(folder, platform::FromUtf8(target)))));
  if (!lvtest::RequireTool("python3")) return;
  // Walks the archive's MIME parts and undoes their transfer encoding before searching, since an
  // encoded part need not contain "bolt" literally. Exactly one HTML part is allowed, and
  // containers are skipped because they have no content of their own.
  const std::string parts = Python(
      "import sys,email; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
      "print([p.get_content_type() for p in m.walk()].count('text/html'),"
      "any(b'bolt' in (p.get_payload(decode=True) or b'') for p in m.walk() if not p.is_multipart()))",
      target);
  EXPECT_EQ(parts, "1 True\n");
}

TEST_F(CustomGridSaveAsTest, TheDialogSavesTheSelectionOnlyWhenRowsAreSelectedAndTheUserChoseIt) {
  Open();
  const std::string folder = lvtest::FreshFolder("grid-save-as/");
  struct Case {
    const char* what;
    bool selectRow, chooseSelection;
    presenters::ESaveAsSelectionType expected;
  } cases[] = {
      {"no row selected, whatever is chosen", false, true, presenters::satAll},
      {"a row, all chosen", true, false, presenters::satAll},
      {"a row, the selection chosen", true, true, presenters::satSelection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The view is shared by all cases, so the row selected for one must not carry over to the
    // next.
    Grid().ClearSelection();
    if (c.selectRow) Grid().SelectCell(1, 0);
    presenters::CSaveToolAsDialogState state(u"Save As", u"Parts", u"Web Page (*.htm)|*.htm", u"1", 1);
    // The answer is prepared before the dialog is shown, because ShowSaveAsDialog returns only
    // after it has closed. The first case chooses the selection without any row selected and must
    // still end up with all rows.
    vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& component) {
      auto& dialog = static_cast<vcl::TSaveDialog&>(component);
      dialog.SetFolder(platform::FromUtf8(folder));
      dialog.Controls().SetSelectedItem(kSaveOptionsList, c.chooseSelection ? kSaveOptionSelection : kSaveOptionAll);
      return dialog.PressOk();
    });
    ASSERT_TRUE(view->SaveAs().ShowSaveAsDialog(&state));
    EXPECT_EQ(state.GetSaveAsSelectionType(), c.expected);
    // The suggested name Parts gets the extension of the chosen filter, and the folder is the one
    // set in the dialog.
    EXPECT_EQ(std::u16string(state.GetFilePath()), platform::FromUtf8(folder + "Parts.htm"));
  }
}

TEST(CustomGridWebArchive, TheTemporaryPageTakesTheNameUpToItsFirstDot) {
  struct Case {
    const char16_t* target;
    const char16_t* page;
  };
  // In the first case the folder is dropped, leaving report.final.mht; the cut at the first dot
  // leaves report, and .htm is added in the given folder. Cutting at the last dot would give
  // report.final.htm. A name without a dot is used whole.
  const Case cases[] = {
      {u"/home/u/report.final.mht", u"/tmp/lv/report.htm"},
      {u"/home/u/report.mht", u"/tmp/lv/report.htm"},
      {u"plain", u"/tmp/lv/plain.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebArchivePageName(u"/tmp/lv", c.target), c.page) << platform::ToUtf8(c.target);
}

TEST_F(CustomGridSaveAsTest, PrintingPresetsTheSelectionFromTwoSelectedRowsAndOffersAllOnlyWithoutOne) {
  Open();
  struct Case {
    int selectedRows;
    EPrintRange range;
    std::uint32_t flags;
  };
  // One selected row only makes the selection available, with all rows still preset; from two rows
  // on the selection itself is preset.
  const Case cases[] = {
      {0, prAll, pjfBase},
      {1, prAll, pjfBase | pjfSelection},
      {2, prSelection, pjfBase | pjfSelection},
  };
  for (const Case& c : cases) {
    Grid().ClearSelection();
    for (int row = 0; row < c.selectedRows; ++row) Grid().SetSelected(row, true);
    PRINTJOBINFO settings{};
    // Both flags are set beforehand, so with no row selected the view must take pjfSelection away,
    // not merely refrain from adding it.
    settings.dwFlags = pjfBase | pjfSelection;
    view->GetPrintSettings(&settings);
    EXPECT_EQ(settings.nRange, c.range) << c.selectedRows;
    EXPECT_EQ(settings.dwFlags, c.flags) << c.selectedRows;
  }
}

}  // namespace
