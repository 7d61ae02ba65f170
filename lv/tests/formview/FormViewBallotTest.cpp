// Create Ballot from Table: what the ballot service is told for the table around the caret
// and the convert dialog's answers, and the new ballot's view.

#include <string>
#include <vector>

#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/consensusview/ConvertToBallotDialog.h"
#include "lv/tests/consensusview/BallotServiceDoubles.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/BallotService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;

// Candidates in the first column (a text and a list), ratings in the second.
constexpr char kVotePage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Options\"><colgroup><col><col></colgroup>"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"C1\" clv:controlname=\"Option\">c</span></td>"
    "<td><span clv:control=\"text\" id=\"S1\" clv:controlname=\"Cost\">s</span></td>"
    "</tr></tbody></table><p id=\"P\">outside</p></body></html>";

using lvtest::CBallotCalls;
using COpenedViews = lvtest::CRecordingViews;

class FormViewBallotTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    GetServiceBroker()->RegisterService(servicehub::kBallotServiceGuid, &ballots);
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kBallotServiceGuid);
    FormViewTest::TearDown();
  }
  // Three rows: "Alpha", an empty one and a list whose chosen entry is "Gamma".
  TFormView* Open() {
    TFormView* view = OpenForm(kVotePage, u"0");
    form->SetName(u"Choices");
    _xmlDoc* data = form->GetDataXmlDoc();
    AddRowToXMLDoc(data, u"D1", 1, /*before=*/false, nullptr);
    AddRowToXMLDoc(data, u"D1", 2, /*before=*/false, nullptr);
    std::vector<_xmlNode*> options;
    SimpleDoXPath("//Field[@id='C1']", data, options);
    EXPECT_EQ(options.size(), 3u);
    SetNodeValue(options[0], "Alpha", true);
    SetNodeValue(options[1], "", true);
    SetInnerXml(options[2], "stored<Item>Beta</Item><Item selected=\"true\">Gamma</Item>");
    xmlSetProp(options[2], groundwork::ToXmlChar("dataform"), groundwork::ToXmlChar("list"));
    return view;
  }
  static void CaretIn(THtmlView* view, const char16_t* id) {
    auto element = webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2);
    element->focus();
  }

  CBallotCalls ballots;
  COpenedViews views;
};

TEST_F(FormViewBallotTest, TheTableBecomesARatingBallotWhoseViewOpens) {
  TFormView* view = Open();
  auto* ballotDoc = new CFormDocument();
  forms.project.GetDocs()->Add(ballotDoc);
  forms.project.GetProjectDocs()->Add(ballotDoc);
  ballots.made = ballotDoc->GetPersistID();
  std::u16string askedTable;
  view->SetBallotDialog([&](TFormView&, _xmlDoc* data, const std::u16string& table, IHTMLElement* element,
                            TFormView::TBallotRequest& request) {
    EXPECT_EQ(data, form->GetDataXmlDoc());
    EXPECT_EQ(GetHTMLNodeAttributeText(element, u"id"), u"D1");
    askedTable = table;
    request.candidateSource = u"C1:1";
    // Two typed into the dialog, of no column, one with a colon in its caption.
    request.criteria = {u"Cost:S1:1", u"Broken:S1", u"Risk:S1:2", u"Speed:", u"Fit: team:"};
    request.scale = 12;  // outside 3 to 10: 5
    return true;
  });
  CaretIn(view, u"S1");
  view->OnConvertToBallotClick(nullptr);
  EXPECT_EQ(askedTable, u"Options");
  EXPECT_EQ(ballots.calls,
            (std::vector<std::string>{"info Choices 2", "source C1", "candidate Alpha", "candidate Gamma",
                                      "criterion Cost S1:1 5", "criterion Risk S1:2 5", "criterion Speed  5",
                                      "criterion Fit: team  5", "create"}));
  EXPECT_EQ(views.opened, std::vector<CDocument*>{ballotDoc});
}

// The command's own dialog (the table has no header: its criterion is "Column2"): the
// chosen columns are coloured in the page while it is open
// and uncoloured after, and its answers reach the ballot service.
TEST_F(FormViewBallotTest, TheConvertDialogTurnsTheTableIntoABallot) {
  TFormView* view = Open();
  _xmlNode* cost = SimpleDoXPath("//Field[@id='S1']", form->GetDataXmlDoc());
  xmlSetProp(cost, groundwork::ToXmlChar("datatype"), groundwork::ToXmlChar("integer"));
  xmlSetProp(cost, groundwork::ToXmlChar("dataform"), groundwork::ToXmlChar("single"));
  std::vector<std::u16string> marked;
  vcltest::ExpectModal(u"ConvertToBallotDialog", [&](vcl::TCustomForm& shown) {
    auto& dialog = static_cast<TConvertToBallotDialog&>(shown);
    ASSERT_EQ(dialog.gvCriteria->RowCount(), 1);
    dialog.gvCriteria->Cell(0, 0).SetAsBoolean(true);
    dialog.OnGridChange(nullptr, 0, 0);
    dialog.cbScale->SetItemIndex(4);  // 1...7
    auto table = webtext::QueryAs<IHTMLTable>(ById(view, u"D1").get(), IID_IHTMLTable);
    std::vector<IHTMLElement*> columns;
    GetTableColElements(table.get(), columns);
    for (IHTMLElement* column : columns) {
      marked.push_back(GetHTMLNodeAttributeText(column, u"clv:highlight"));
      column->Release();
    }
    dialog.OnOkClick(nullptr);
    vcltest::TryCloseModal(dialog);
  });
  CaretIn(view, u"S1");
  view->OnConvertToBallotClick(nullptr);
  EXPECT_EQ(marked, (std::vector<std::u16string>{u"0:255:204", u"255:0:51"}));
  // Closing took every colour off the table.
  auto table = webtext::QueryAs<IHTMLTable>(ById(view, u"D1").get(), IID_IHTMLTable);
  std::vector<IHTMLElement*> columns;
  GetTableColElements(table.get(), columns);
  ASSERT_EQ(columns.size(), 2u);
  for (IHTMLElement* column : columns) {
    EXPECT_EQ(GetHTMLNodeAttributeText(column, u"clv:highlight"), u"");
    column->Release();
  }
  EXPECT_EQ(ballots.calls, (std::vector<std::string>{"info Choices 2", "source C1", "candidate Alpha",
                                                     "candidate Gamma", "criterion Column2 S1:1 7", "create"}));
}

// Outside a table, on Cancel, or with a candidate column the dialog gave in a form that
// is not a position, the service makes nothing from it.
TEST_F(FormViewBallotTest, NothingReachesTheServiceWithoutATableOrOnCancel) {
  TFormView* view = Open();
  bool asked = false;
  view->SetBallotDialog([&](TFormView&, _xmlDoc*, const std::u16string&, IHTMLElement*, TFormView::TBallotRequest&) {
    asked = true;
    return false;
  });
  CaretIn(view, u"P");
  view->OnConvertToBallotClick(nullptr);
  EXPECT_FALSE(asked);
  CaretIn(view, u"C1");
  view->OnConvertToBallotClick(nullptr);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(ballots.calls.empty());

  for (const char16_t* source : {u"C1:0", u"C1:1] | //*[1", u"C1"}) {
    ballots.calls.clear();
    TFormView::TBallotRequest request;
    request.candidateSource = source;
    view->CreateBallotFromTable(form->GetDataXmlDoc(), request);
    EXPECT_EQ(ballots.calls, (std::vector<std::string>{"info Choices 2", "create"})) << platform::ToUtf8(source);
  }
}

}  // namespace
