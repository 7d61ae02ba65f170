// Outside programs judge the markup of a new layout table, a new data table and a rebuilt
// one: tidy finds no error that the bare page did not have, python's html.parser reads
// back names, sources and filters holding quotes, "&" and "<" unchanged, and the form
// document stores the new table so that xmllint finds it with its three sections.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/forms/FormDoc.h"
#include "groundwork/ClvNamespace.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/DataTablePropertiesDialog.h"
#include "lv/formdialogs/InsertDataTableDialog.h"
#include "lv/formdialogs/InsertTableDialogs.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

using Map = CHtmlElementProperties;
using Attributes = std::map<std::string, std::string>;

constexpr const char16_t* kName = u"R\"isk & <co>";  // refused by the name check; markup holds it all the same
// Mixed case on purpose of the key check in the last test, where the form document holds the name
// as "RISKS_1".
constexpr const char16_t* kTableName = u"Risks_1";
// The quote would end the attribute early if it were written raw, so reading this value back whole
// shows that it was escaped.
constexpr const char16_t* kSource = u"/_risk\"x";
constexpr const char16_t* kFilter = u"cost < 5 & name = \"a\"";

// The bare page and the tested pages share this frame, so whatever tidy says of the frame itself
// appears on both sides of the comparison.
std::string Page(const std::u16string& body) {
  return "<!DOCTYPE html><html><head><title>t</title></head><body>" + platform::ToUtf8(body) + "</body></html>";
}

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before an outside program opens it. Folder and name are joined as they are, so the folder must
// end with its separator.
std::string Write(const std::string& folder, const std::string& name, const std::string& text) {
  const std::string path = folder + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The attributes of the first table start tag that html.parser finds on the page.
Attributes TableAttributes(const std::string& path) {
  const lvtest::CommandResult result =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("formdialogs/table_markup.py")) +
                         " " + lvtest::ShellQuoted(path));
  // A failed run is reported here with its output, but the function still returns, since a fatal
  // assertion cannot be used where a value is returned. A missing attribute then fails at the
  // caller's lookup.
  EXPECT_EQ(result.status, 0) << result.output;
  Attributes attributes;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // A line has three parts divided by tabs: "table", the attribute's name and its value. For
    // "table", "id", "t" the tabs stand at 5 and 8, so the name is the two characters from 6.
    // Lines without a second tab are skipped, further tabs stay in the value, and a repeated name
    // keeps its first value.
    const size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (line.rfind("table\t", 0) == 0 && second != std::string::npos && !attributes.count(line.substr(6, second - 6)))
      attributes[line.substr(first + 1, second - first - 1)] = line.substr(second + 1);
  }
  return attributes;
}

// tidy's error lines (its warnings left out).
std::string TidyErrors(const std::string& path) {
  // Tidy reports on the error stream, hence the redirection before grep. Grep ends with status 1
  // when nothing matches, and "|| true" turns that normal case into success with empty output.
  const lvtest::CommandResult result =
      lvtest::RunCommand("/usr/bin/tidy -q -e " + lvtest::ShellQuoted(path) + " 2>&1 | grep -i ' error: ' || true");
  return result.output;
}

class TableMarkupCheckTest : public lvtest::DataDialogTest {
 protected:
  // Runs the insert dialog to OK and returns its markup. The source, mode and filter are put
  // straight into the properties, so the source need not exist in the catalog. The property names
  // go in without the clv: prefix that the finished attributes carry.
  std::u16string InsertedTable(int columns) {
    TInsertDataTableDlg dialog(vcl::Application, nullptr);
    dialog.SetAvailableWidth(700);
    dialog.SetTableName(kTableName);
    dialog.cbDataSharing->SetItemIndex(TInsertDataTableDlg::kApplySharing);
    Map::SetProperty(dialog.Properties(), u"datasrc-row", kSource);
    Map::SetProperty(dialog.Properties(), u"datamode-row", u"filter");
    Map::SetProperty(dialog.Properties(), u"filter-row", kFilter);
    dialog.seNumCols->SetValue(columns);
    // The script has to be registered before ShowModal, which runs it and returns once OK has set
    // the result.
    vcltest::ExpectModal(dialog.Name(), [&](vcl::TCustomForm&) { vcltest::Click(*dialog.btnOk); });
    EXPECT_EQ(dialog.ShowModal(), vcl::mrOk);
    return dialog.GetTableHtml();
  }
};

// The html.parser module decodes character references, so the values are compared with the plain
// constants and not with their escaped form.
TEST_F(TableMarkupCheckTest, AnInsertedDataTableReadsBackAndTidyFindsNoNewError) {
  const std::string folder = lvtest::FreshFolder("table-markup");
  const std::string bare = Write(folder, "bare.html", Page(u""));
  const std::string page = Write(folder, "inserted.html", Page(InsertedTable(3)));
  EXPECT_EQ(TidyErrors(page), TidyErrors(bare));
  const Attributes attributes = TableAttributes(page);
  EXPECT_EQ(attributes.at("clv:controlname"), platform::ToUtf8(kTableName));
  EXPECT_EQ(attributes.at("clv:datasrc-row"), platform::ToUtf8(kSource));
  EXPECT_EQ(attributes.at("clv:filter-row"), platform::ToUtf8(kFilter));
  EXPECT_EQ(attributes.at("clv:datamode-row"), "filter");
  // A quote that slipped through unescaped would cut its value short and leave the rest as extra
  // attributes, which this count would show.
  EXPECT_EQ(attributes.size(), 7u) << "id, five data attributes and the style; nothing added";
}

// The markup is composed from the fields without showing the dialog. The border box and the row
// count are set first because GetTableHtml reads them at the call.
TEST_F(TableMarkupCheckTest, AnInsertedLayoutTableWithABorderGivesTidyNoNewError) {
  TInsertTableDialog dialog(vcl::Application);
  dialog.SetPageWidth(500);
  dialog.xbBorder->SetChecked(true);
  dialog.seNumRows->SetText(u"3");
  const std::string folder = lvtest::FreshFolder("layout-table-markup");
  const std::string bare = Write(folder, "bare.html", Page(u""));
  const std::string page = Write(folder, "layout.html", Page(dialog.GetTableHtml()));
  EXPECT_EQ(TidyErrors(page), TidyErrors(bare));
  EXPECT_EQ(TableAttributes(page).at("cellpadding"), "1px");
}

TEST_F(TableMarkupCheckTest, ARebuiltDataTableReadsBackAndTidyFindsNoNewError) {
  AddCategory(u"_risk", u"Risk");
  auto* form = new CFormDocument();
  project->GetDocs()->Add(form);
  // The stored manual filter is {A}&" in escaped form. It must be decoded on reading and escaped
  // once on writing: a second escaping would read back as {A}&amp;quot; or the like and fail the
  // last check.
  const formviewtest::Page page(
      "<html><body><table id=t clv:datatable=table clv:controlname=Old clv:datasrc-row=/_risk "
      "clv:datamode-row=manual clv:filter-row-manual=\"{A}&amp;&quot;\"><tbody><tr><td>x</td></tr></tbody></table>"
      "</body></html>");
  TDataTablePropertiesDialog dialog(vcl::Application);
  dialog.Initialize(page.ById(u"t").get(), form);
  // The name holds a quote, an ampersand and a "<". ComposeTableHtml is called directly and OK is
  // not pressed, so the refusal of such a name does not stop the test.
  dialog.ebName->SetText(kName);
  Map::SetProperty(dialog.Properties(), u"filter-row", kFilter);
  const std::string folder = lvtest::FreshFolder("table-rebuilt");
  const std::string bare = Write(folder, "bare.html", Page(u""));
  const std::string path = Write(folder, "rebuilt.html", Page(dialog.ComposeTableHtml()));
  EXPECT_EQ(TidyErrors(path), TidyErrors(bare));
  const Attributes attributes = TableAttributes(path);
  EXPECT_EQ(attributes.at("clv:controlname"), platform::ToUtf8(kName));
  EXPECT_EQ(attributes.at("clv:filter-row"), platform::ToUtf8(kFilter));
  EXPECT_EQ(attributes.at("clv:filter-row-manual"), "{A}&\"");
}

// Follows the table one step further, from the dialog's markup through SetData into the form's own
// XML, which xmllint then reads from a file.
TEST_F(TableMarkupCheckTest, TheFormDocumentStoresTheInsertedTableWithItsThreeSections) {
  auto* form = new CFormDocument();
  project->GetDocs()->Add(form);
  const std::u16string table = InsertedTable(2);
  // The table's attributes use the clv prefix, so the page declares its namespace on the root
  // element.
  const std::string html = std::string("<html xmlns:clv=\"") + groundwork::kClvNamespaceURI + "\"><body>" +
                           platform::ToUtf8(table) + "</body></html>";
  form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  // Fatal, because the XML text is taken from this document right afterwards.
  ASSERT_NE(form->GetNoDataXmlDoc(), nullptr);
  const std::string folder = lvtest::FreshFolder("table-nodata");
  const std::string xml = GetXML(form->GetNoDataXmlDoc());
  const std::string path = Write(folder, "nodata.xml", xml);
  // Cuts the newline that ends xmllint's output, so that an answer can be compared with a plain
  // "1". The expression is quoted for the shell because of its parentheses and slashes.
  const auto query = [&](const std::string& expression) {
    std::string output = lvtest::RunCommand("/usr/bin/xmllint --xpath " + lvtest::ShellQuoted(expression) + " " +
                                            lvtest::ShellQuoted(path))
                             .output;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  };
  // The document keys the table by its name in upper case, so "Risks_1" is looked up as "RISKS_1".
  const std::string key = platform::ToUtf8(groundwork::ToUpper(kTableName));
  EXPECT_EQ(query("count(//DataTable)"), "1") << xml;
  EXPECT_EQ(query("string(//DataTable/@key)"), key) << xml;
  // The count must be exactly one for each section, so a doubled section fails just as a lost one
  // does.
  for (const char* section : {"Header", "Body", "Footer"})
    EXPECT_EQ(query(std::string("count(//DataTable/") + section + ")"), "1") << section << "\n" << xml;
}

}  // namespace
