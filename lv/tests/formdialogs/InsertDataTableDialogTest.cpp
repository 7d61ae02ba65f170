// The insert data table dialog: the column count and widths, the data-sharing choice, the
// name check against the form's data tables and the sections of the markup it builds.

#include <gtest/gtest.h>

#include <string>

#include "lv/formdialogs/InsertDataTableDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace insert_data_table_dialog_test {

using namespace vcl;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TInsertDataTableDlg;
using Map = CHtmlElementProperties;

// Drives the insert data table dialog through scripts that fill in its controls and press OK, then
// examines the markup it leaves behind. Each test works on a dialog made with a known width, table
// name and list of names in use, and reads the result after the modal run has ended. Count finds
// how often a piece of markup occurs, which is how columns, rows and cells are checked. Refused
// input shows up as a balloon and a run that ends in mrCancel.
size_t Count(const std::u16string& text, const std::u16string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class InsertDataTableDialogTest : public lvtest::DataDialogTest {
 protected:
  // Builds a fresh dialog with valid defaults, so a test changes only what it is about. The new
  // dialog is constructed before the old one is deleted, and references from an earlier call are
  // dead afterwards.
  Dialog& Make() {
    dialog = std::make_unique<Dialog>(vcl::Application, nullptr);
    dialog->SetAvailableWidth(700);
    dialog->SetTableName(u"Table1");
    dialog->SetFormXml("<Form><DataTable key=\"RISKS\"/></Form>");
    return *dialog;
  }
  // Runs the dialog modally with the script and returns the modal result. The fixture keeps the
  // dialog, so its markup and counts can still be read after it closes.
  int Show(const std::function<void(Dialog&)>& script) {
    return formdialogtest::ShowWithScript<Dialog>(dialog->Name(), *dialog, script);
  }
  void TearDown() override {
    // The dialog must go before the base class takes down the surroundings it was built in.
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  std::unique_ptr<Dialog> dialog;
};

TEST_F(InsertDataTableDialogTest, ColumnsAre120PixelsUntilTheyNoLongerFit) {
  const struct {
    // The width is 120 if all columns fit, otherwise an equal share, but not below 20. Five
    // columns in 600 just fit at 120; in 500 they get 500 / 5 = 100. Sixty in 500 would get 8 and
    // seven in 130 would get 18, so both are raised to 20.
    int columns, available, width;
  } cases[] = {{5, 700, 120}, {5, 600, 120}, {5, 500, 100}, {60, 500, 20}, {7, 130, 20}, {1, 0, 20}};
  Make();
  for (const auto& c : cases) {
    dialog->SetAvailableWidth(c.available);
    EXPECT_EQ(dialog->ColumnWidth(c.columns), c.width) << c.columns << " in " << c.available;
  }
}

// A count typed past the spin edit's range is held to it, never built as typed.
TEST_F(InsertDataTableDialogTest, TheTypedColumnCountIsHeldToOneToSixty) {
  const struct {
    const char16_t* typed;
    // Numbers outside the range go to the nearer bound, while text that is no number, or no text,
    // counts as 1.
    int columns;
  } cases[] = {{u"5", 5}, {u"60", 60}, {u"100000", 60}, {u"61", 60}, {u"0", 1}, {u"-3", 1}, {u"many", 1}, {u"", 1}};
  for (const auto& c : cases) {
    Make();
    const int result = Show([&](Dialog& d) {
      d.seNumCols->SetText(c.typed);
      Click(*d.btnOk);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog->ColumnCount(), c.columns) << lvtest::Utf8(c.typed);
    // The trailing space in the search text keeps the enclosing colgroup tag out of the count.
    EXPECT_EQ(Count(dialog->GetTableHtml(), u"<col "), static_cast<size_t>(c.columns)) << lvtest::Utf8(c.typed);
  }
}

TEST_F(InsertDataTableDialogTest, TheMarkupHasOneHeaderOneRepeatingBodyAndOneFooterRow) {
  Make();
  Show([](Dialog& d) {
    d.seNumCols->SetValue(3);
    Click(*d.btnOk);
  });
  const std::u16string& html = dialog->GetTableHtml();
  EXPECT_EQ(Count(html, u"<tr "), 3u);
  EXPECT_EQ(Count(html, u"clv:repeatrowindex=\"1\""), 1u);
  for (const char16_t* section : {u"header", u"body", u"footer"})
    EXPECT_EQ(Count(html, u"<tbody clv:datatable=\"" + std::u16string(section) + u"\">"), 1u) << lvtest::Utf8(section);
  // Three sections of one row with three columns each make 9 cells.
  EXPECT_EQ(Count(html, u"<td "), 9u);
  EXPECT_EQ(Count(html, u"clv:controlname=\"__TempControlID__\""), 3u) << "only the body cells hold text boxes";
  const size_t body = html.find(u"clv:datatable=\"body\""), footer = html.find(u"clv:datatable=\"footer\"");
  // Together with the next check this places the first text box after the start of the body
  // section and before the footer.
  EXPECT_LT(html.find(Dialog::kTempControlName), footer);
  EXPECT_GT(html.find(Dialog::kTempControlName), body);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // markup begins with this text. The width is 120 because three columns need 360 of the 700
  // available.
  EXPECT_EQ(html.rfind(u"<table id=\"" + dialog->GetTableId() +
                           u"\" clv:controlname=\"Table1\" clv:datatable=\"table\" "
                           u"clv:datasrc-row=\"\" clv:filter-row=\"\" clv:datamode-row=\"\" style=\"table-layout: "
                           u"fixed; word-wrap: break-word; border-collapse: collapse\" ><colgroup><col style=\"width: "
                           u"120;\" >",
                       0),
            0u)
      << lvtest::Utf8(html);
}

TEST_F(InsertDataTableDialogTest, SharingNeedsASourceAndWritesItsModeAndEscapedFilter) {
  Make();
  CloseBalloons();
  // Sharing is switched on but no data source has been set. OK must refuse with one balloon and
  // build no markup.
  EXPECT_EQ(Show([](Dialog& d) {
              Choose(*d.cbDataSharing, u"Apply data sharing");
              EXPECT_TRUE(d.btnDataSource->Enabled());
              Click(*d.btnOk);
            }),
            mrCancel);
  EXPECT_EQ(Balloons().size(), 1u);
  EXPECT_TRUE(dialog->GetTableHtml().empty());
  Make();
  // The source, mode and filter are put straight into the dialog's properties, which spares the
  // test a run through the data source button.
  Map::SetProperty(dialog->Properties(), u"datasrc-row", u"/_risk");
  Map::SetProperty(dialog->Properties(), u"datamode-row", u"filter");
  // The filter holds <, & and a double quote, each of which would break the attribute if written
  // unescaped.
  Map::SetProperty(dialog->Properties(), u"filter-row", u"cost < 5 & \"x\"");
  EXPECT_EQ(Show([](Dialog& d) {
              Choose(*d.cbDataSharing, u"Apply data sharing");
              Click(*d.btnOk);
            }),
            mrOk);
  const std::u16string& html = dialog->GetTableHtml();
  EXPECT_NE(html.find(u"clv:datasrc-row=\"/_risk\" clv:filter-row=\"cost &lt; 5 &amp; &quot;x&quot;\" "
                      u"clv:datamode-row=\"filter\""),
            std::u16string::npos)
      << lvtest::Utf8(html);
}

TEST_F(InsertDataTableDialogTest, ANameInUseOrNotAllowedIsRefusedAtTheNameBox) {
  const struct {
    const char16_t* name;
    // "risks" clashes with the key "RISKS" in the form XML, so names are compared without regard
    // to case. The empty name and one that starts with a digit are refused as well.
    bool accepted;
  } cases[] = {{u"Table1", true}, {u"risks", false}, {u"", false}, {u"1st", false}};
  for (const auto& c : cases) {
    Make().SetTableName(c.name);
    CloseBalloons();
    EXPECT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), c.accepted ? mrOk : mrCancel) << lvtest::Utf8(c.name);
    EXPECT_EQ(Balloons().empty(), c.accepted) << lvtest::Utf8(c.name);
  }
}

TEST_F(InsertDataTableDialogTest, Pictured) {
  Make();
  Show([](Dialog& d) { lvtest::Picture(d, "insert_data_table.png"); });
}

}  // namespace insert_data_table_dialog_test
