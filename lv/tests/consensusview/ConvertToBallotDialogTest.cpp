// The convert-to-ballot dialog on a form's data table: which columns it offers, their
// keys and captions, the column colours it asks for, its refusal, and the form view's
// command running it through to the ballot service.

#include <cstdint>
#include <string>
#include <vector>

#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/consensusview/ConvertToBallotDialog.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;

// A header row over five columns: a text, two ratings, a date and a check box; the
// third column's header is empty.
constexpr char kTablePage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"It's\">"
    "<tbody clv:datatable=\"header\"><tr><td>Option</td><td>Cost</td><td></td><td>When</td><td>Done</td></tr></tbody>"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"C1\" clv:controlname=\"Option\">c</span></td>"
    "<td><span clv:control=\"text\" id=\"S1\" clv:controlname=\"Score\">1</span></td>"
    "<td><span clv:control=\"text\" id=\"S2\" clv:controlname=\"Other\">2</span></td>"
    "<td><span clv:control=\"text\" id=\"W1\" clv:controlname=\"When\">d</span></td>"
    "<td><span clv:control=\"text\" id=\"K1\" clv:controlname=\"Done\">k</span></td>"
    "</tr></tbody></table></body></html>";

class ConvertToBallotDialogTest : public FormViewTest {
 protected:
  TFormView* Open() {
    TFormView* view = OpenForm(kTablePage, u"0");
    _xmlDoc* data = form->GetDataXmlDoc();
    // S2 becomes a second "Score" field, as a repeated column gives.
    // Both quotes in a name: it still finds its field and its column.
    Set(data, "C1", {{"name", "Say \"it's\""}});
    Set(data, "S1", {{"datatype", "integer"}, {"dataform", "single"}});
    Set(data, "S2", {{"datatype", "decimal"}, {"dataform", "single"}, {"name", "Score"}});
    Set(data, "W1", {{"datatype", "date"}});
    Set(data, "K1", {{"dataform", "true-false"}});
    return view;
  }
  static void Set(_xmlDoc* data, const char* id, std::vector<std::pair<const char*, const char*>> attributes) {
    _xmlNode* field = SimpleDoXPath(("//Field[@id='" + std::string(id) + "']").c_str(), data);
    ASSERT_NE(field, nullptr) << id;
    for (auto& [name, value] : attributes) xmlSetProp(field, groundwork::ToXmlChar(name), groundwork::ToXmlChar(value));
  }
  ComPtr<IHTMLElement> Table(TFormView* view) {
    ComPtr<IHTMLElement> table;
    FindElementByID(u"D1", view->Document().get(), ComOut(table));
    return table;
  }
  std::vector<std::string> colours;
};

TEST_F(ConvertToBallotDialogTest, OffersQualifyingColumnsWithKeysAndCaptions) {
  TFormView* view = Open();
  TConvertToBallotDialog dialog(vcl::Application);
  dialog.OnColumnColor = [&](TConvertToBallotDialog&, const std::u16string& key, const std::u16string& colour) {
    colours.push_back(platform::ToUtf8(key) + " " + platform::ToUtf8(colour));
  };
  dialog.Setup(form->GetDataXmlDoc(), u"It's", Table(view).get());
  // Neither the date nor the check box is a candidate; both "Score" fields are.
  ASSERT_EQ(dialog.cbCandidates->Items().Count(), 3);
  EXPECT_EQ(dialog.cbCandidates->Items().Strings(0), u"Option");
  EXPECT_EQ(dialog.cbCandidates->Items().Strings(1), u"Cost");
  EXPECT_EQ(dialog.cbCandidates->Items().Strings(2), u"Column3");
  EXPECT_EQ(dialog.GetCandidateKey(), u"C1:1");
  ASSERT_EQ(dialog.gvCriteria->RowCount(), 2);
  EXPECT_EQ(dialog.gvCriteria->Cells(TConvertToBallotDialog::colGuid, 0), u"S1:1");
  EXPECT_EQ(dialog.gvCriteria->Cells(TConvertToBallotDialog::colGuid, 1), u"S1:2");
  EXPECT_EQ(dialog.gvCriteria->Cells(TConvertToBallotDialog::colName, 1), u"Column3");
  EXPECT_EQ(dialog.GetScale(), 5);
  EXPECT_EQ(colours, std::vector<std::string>{"C1:1 0:255:204"});

  // Ticking and unticking the candidate's own column gives the candidate colour back.
  dialog.cbCandidates->SetItemIndex(1);
  dialog.OnCandidateChange(nullptr);
  dialog.gvCriteria->Cell(0, 0).SetAsBoolean(true);
  dialog.OnGridChange(nullptr, 0, 0);
  dialog.gvCriteria->Cell(0, 0).SetAsBoolean(false);
  dialog.OnGridChange(nullptr, 0, 0);
  EXPECT_EQ(colours,
            (std::vector<std::string>{"C1:1 0:255:204", "C1:1 ", "S1:1 0:255:204", "S1:1 255:0:51", "S1:1 0:255:204"}));

  // The candidate column as a criterion too is refused and the dialog stays open.
  dialog.gvCriteria->Cell(0, 0).SetAsBoolean(true);
  std::u16string refusal;
  lvtest::AnswerMessageBox(vcl::mrOk, &refusal);
  dialog.OnOkClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
  EXPECT_EQ(refusal, u"Candidate column cannot be the same as a criterion column.");
  dialog.cbCandidates->SetItemIndex(0);
  dialog.OnOkClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
  std::vector<std::u16string> criteria;
  dialog.GetCriteria(criteria);
  EXPECT_EQ(criteria, std::vector<std::u16string>{u"Cost:S1:1"});
  dialog.Show();
  EXPECT_NE(vcltest::SaveScreenshot(dialog, "convert_to_ballot.png"), "");
  // Closing removes every colour of the table.
  colours.clear();
  dialog.Close();
  EXPECT_EQ(colours, std::vector<std::string>{"C1:-1 RemoveAllColors"});
}

// Criteria of no column are typed into the input row: trimmed, each caption once, ticked,
// without a colour, given back as "caption:".
TEST_F(ConvertToBallotDialogTest, TheInputRowAddsTickedCriteriaOfNoColumn) {
  TFormView* view = Open();
  TConvertToBallotDialog dialog(vcl::Application);
  dialog.OnColumnColor = [&](TConvertToBallotDialog&, const std::u16string& key, const std::u16string& colour) {
    colours.push_back(platform::ToUtf8(key) + " " + platform::ToUtf8(colour));
  };
  dialog.Setup(form->GetDataXmlDoc(), u"It's", Table(view).get());
  EXPECT_TRUE(dialog.gvCriteria->ShowInput());
  EXPECT_EQ(dialog.gvCriteria->InputCaption(), u"Click here to add a criterion");
  EXPECT_EQ(dialog.gvCriteria->GridLinesColor(), vcl::clSilver);
  colours.clear();
  using D = TConvertToBallotDialog;
  struct Case {
    const char16_t* typed;
    bool added;
  };
  for (const Case& c : {Case{u"  Speed ", true}, Case{u"Speed", false}, Case{u"   ", false}, Case{u"Cost", false},
                        Case{u"Fit: team", true}}) {
    const int rows = dialog.gvCriteria->RowCount();
    dialog.gvCriteria->InputColumn(D::colName, c.typed);
    dialog.gvCriteria->ApplyEditing();
    EXPECT_EQ(dialog.gvCriteria->AcceptInput(), c.added) << platform::ToUtf8(c.typed);
    EXPECT_EQ(dialog.gvCriteria->RowCount(), rows + (c.added ? 1 : 0));
    if (!c.added) {
      EXPECT_EQ(dialog.gcName->InputValue(), u"") << "a refused caption is cleared";
    }
  }
  ASSERT_EQ(dialog.gvCriteria->RowCount(), 4);
  EXPECT_EQ(dialog.gvCriteria->Cells(D::colName, 2), u"Speed");
  EXPECT_TRUE(dialog.gvCriteria->Cell(D::colCheck, 2).AsBoolean());
  EXPECT_EQ(dialog.gvCriteria->Cells(D::colGuid, 2), u"");
  EXPECT_TRUE(colours.empty()) << "a typed criterion has no column to colour";
  dialog.gvCriteria->Cell(D::colCheck, 0).SetAsBoolean(true);
  std::vector<std::u16string> criteria;
  dialog.GetCriteria(criteria);
  EXPECT_EQ(criteria, (std::vector<std::u16string>{u"Cost:S1:1", u"Speed:", u"Fit: team:"}));
  dialog.Show();
  EXPECT_NE(vcltest::SaveScreenshot(dialog, "convert_to_ballot_typed.png"), "");
}

// A table without qualifying fields offers nothing, says why and accepts OK at once; a
// scale outside 3 to 10 counts as 5.
TEST_F(ConvertToBallotDialogTest, AnEmptyTableAcceptsAtOnceAndAStrangeScaleIsFive) {
  TFormView* view = Open();
  TConvertToBallotDialog dialog(vcl::Application);
  dialog.Setup(form->GetDataXmlDoc(), u"No such table", Table(view).get());
  EXPECT_EQ(dialog.cbCandidates->Items().Count(), 0);
  EXPECT_EQ(dialog.gvCriteria->RowCount(), 0);
  EXPECT_EQ(dialog.lblCriteriaHint->Caption(),
            u"The criteria column must contain a text box with a decimal or integer data type.");
  dialog.OnOkClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
  EXPECT_EQ(dialog.GetCandidateKey(), u"");
  dialog.cbScale->AddItem(u"1...12", reinterpret_cast<vcl::TObject*>(std::intptr_t{12}));
  dialog.cbScale->SetItemIndex(dialog.cbScale->Items().Count() - 1);
  EXPECT_EQ(dialog.GetScale(), 5);
  dialog.cbScale->SetItemIndex(5);
  EXPECT_EQ(dialog.GetScale(), 8);
}

}  // namespace
