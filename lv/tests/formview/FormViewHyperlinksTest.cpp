// The hyperlink controls of a form: opening, editing and deleting them from the context
// menu, and the pointing hand over them in a fill-out page.

#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "groundwork/EncodingUtil.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

namespace {

using platform::ComPtr;

// An external link, a tool link, a tool link without target and plain text.
constexpr char kLinksPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><p id=\"P\">"
    "<a clv:control=\"hyperlink\" id=\"W\" href=\"#\" clv:hyperlink-url=\"https://example.org/plan\" "
    "clv:hyperlink-type=\"external\">Plan</a> and "
    "<a clv:control=\"hyperlink\" id=\"T\" href=\"#\" clv:hyperlink-url=\"{6B29FC40-CA47-1067-B31D-00DD010662DA}\" "
    "clv:hyperlink-type=\"internal\" clv:hyperlink-toolname=\"Charter\" "
    "clv:hyperlink-toolguid=\"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\" clv:hyperlink-toolhint=\"page2\">Charter</a> "
    "<a clv:control=\"hyperlink\" id=\"E\" href=\"#\" clv:hyperlink-url=\"\" clv:hyperlink-type=\"internal\">None</a>"
    " <span id=\"S\">text</span></p></body></html>";

// Counted, never deleting itself: it lives in the fixture.
class CFollowedLinks : public CViewServiceStub {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  bool FollowHyperlink(const CHyperlink& link) override {
    followed.push_back(link);
    return true;
  }
  std::vector<CHyperlink> followed;
};

class FormViewHyperlinksTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    FormViewTest::TearDown();
  }
  // The context menu's command with that Tag on the element, as a right click runs it.
  static void RunOn(TFormView* view, const char16_t* id, TFormView::EHyperlinkCommand command) {
    view->UpdateViewPopup(ById(view, id).get());
    vcl::TComponent sender(nullptr);
    sender.SetTag(command);
    view->OnHyperlinkCommandClick(&sender);
  }
  static std::u16string Cursor(TFormView* view, const char16_t* id) {
    auto element = webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2);
    ComPtr<IHTMLStyle> style;
    element->get_runtimeStyle(ComOut(style));
    webtext::ScopedVariant value;
    style->getAttribute(ATL::CComBSTR(u"cursor"), 0, &value.v);
    return value.v.vt == VT_BSTR && value.v.bstrVal ? std::u16string(value.v.bstrVal) : u"";
  }

  // The links page with its tool link leading to the project's "Charter", which a link to
  // a tool no longer in the project would not survive the opening of the form.
  TFormView* OpenLinks(const char16_t* mode) {
    auto* charter = new CFormDocument();
    charter->SetName(u"Charter");
    forms.project.GetDocs()->Add(charter);
    forms.project.GetProjectDocs()->Add(charter);
    std::string page = kLinksPage;
    const std::string target = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";
    page.replace(page.find(target), target.size(),
                 groundwork::ToUtf8(groundwork::GUIDToString(charter->GetPersistID(), /*withoutBraces=*/false)));
    return OpenForm(page.c_str(), mode);
  }

  CFollowedLinks views;
};

TEST_F(FormViewHyperlinksTest, OpenFollowsLinksWithAnAddressThroughTheViewService) {
  TFormView* view = OpenLinks(u"0");
  for (const char16_t* id : {u"W", u"T", u"E", u"S"}) RunOn(view, id, TFormView::kOpenHyperlink);
  ASSERT_EQ(views.followed.size(), 2u);
  const CHyperlink& web = views.followed[0];
  EXPECT_EQ(web.GetType(), CHyperlink::htExternal);
  EXPECT_EQ(std::u16string(web.GetLink()), u"https://example.org/plan");
  EXPECT_EQ(std::u16string(web.GetDisplay()), u"Plan");
  const CHyperlink& tool = views.followed[1];
  EXPECT_EQ(tool.GetType(), CHyperlink::htInternal);
  EXPECT_EQ(std::u16string(tool.GetToolName()), u"Charter");
  EXPECT_EQ(std::u16string(tool.GetToolViewHint()), u"page2");
  EXPECT_EQ(tool.GetToolViewGuid(), groundwork::StringToGUID(u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
  // A click on a link of a fill-out page follows it the same way.
  view->FollowHyperlinkControl(ById(view, u"W").get());
  EXPECT_EQ(views.followed.size(), 3u);
}

TEST_F(FormViewHyperlinksTest, DeleteRemovesTheLinkWithItsText) {
  TFormView* view = OpenLinks(u"-1");
  RunOn(view, u"W", TFormView::kDeleteHyperlink);
  EXPECT_FALSE(ById(view, u"W"));
  ATL::CComBSTR text;
  ById(view, u"P")->get_innerText(&text.m_str);
  EXPECT_EQ(webtext::BstrText(text).find(u"Plan"), std::u16string::npos);
  EXPECT_TRUE(ById(view, u"T"));
}

// Cancel keeps the element; OK writes it anew from the dialog, also when only the text
// changed, keeping the address it leads to.
TEST_F(FormViewHyperlinksTest, EditRewritesTheLinkOnlyOnOk) {
  TFormView* view = OpenLinks(u"-1");
  const ComPtr<IHTMLElement> before = ById(view, u"W");
  vcltest::ExpectModalResult(u"HyperlinkDialog", vcl::mrCancel);
  RunOn(view, u"W", TFormView::kEditHyperlink);
  EXPECT_EQ(ById(view, u"W").get(), before.get());

  vcltest::ExpectModal(u"HyperlinkDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<THyperlinkDialog&>(form);
    EXPECT_EQ(dialog.ebDisplay->Text(), u"Plan");
    dialog.ebDisplay->SetText(u"Project plan");
    dialog.OnOkClick(dialog.btnOk);
  });
  RunOn(view, u"W", TFormView::kEditHyperlink);
  CHtmlElemFindByAttribute find(u"clv:control", u"hyperlink", /*stopAtFirst=*/false);
  IterateHtmlDoc(view->Document().get(), &find);
  bool rewritten = false;
  for (int i = 0; i < find.GetNumberOfElements(); ++i) {
    ComPtr<IHTMLElement> link;
    find.GetElement(ComOut(link), i);
    ATL::CComBSTR text;
    link->get_innerText(&text.m_str);
    if (webtext::BstrText(text) != u"Project plan") continue;
    rewritten = true;
    EXPECT_NE(link.get(), before.get());
    EXPECT_EQ(GetHTMLNodeAttributeText(link.get(), u"clv:hyperlink-url"), u"https://example.org/plan");
    EXPECT_NE(GetHTMLNodeAttributeText(link.get(), u"clv:hyperlink-type"), u"internal");
  }
  EXPECT_TRUE(rewritten);
}

TEST_F(FormViewHyperlinksTest, OnlyAFillOutPageGivesLinksThePointingHand) {
  EXPECT_EQ(Cursor(OpenLinks(u"0"), u"W"), u"pointer");
  EXPECT_EQ(Cursor(OpenLinks(u"-1"), u"W"), u"");
}

}  // namespace
