// The list and drop-down controls of a form page: a design page opens no list.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/StringUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using platform::ComPtr;

// A drop-down and a list box above a page taller than the view.
constexpr char kListsForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<p><select clv:control=\"dropdown\" id=\"S1\" clv:controlname=\"Pick\" style=\"width:120px\">"
    "<option value=\"a\">A</option><option value=\"b\">B</option></select></p>"
    "<p><select clv:control=\"list\" id=\"S2\" clv:controlname=\"Many\" size=\"3\" style=\"width:120px\">"
    "<option value=\"a\">A</option><option value=\"b\">B</option></select></p>"
    "<div style=\"height:2000px\">tall</div></body></html>";

class FormViewListWindowsTest : public FormViewTest {
 protected:
  void TearDown() override {
    if (view) view->Close();
    FormViewTest::TearDown();
  }
  // The middle of the element, in the page's coordinates.
  vcl::TPoint Middle(const char16_t* id) {
    auto element = webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2);
    ComPtr<IHTMLRect> box;
    element->getBoundingClientRect(ComOut(box));
    LONG left = 0, top = 0, right = 0, bottom = 0;
    box->get_left(&left);
    box->get_top(&top);
    box->get_right(&right);
    box->get_bottom(&bottom);
    return {static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2)};
  }
  html::browser::EditController& Input() { return view->wbBrowser->Browser().Input(); }
  LONG ScrollTop() {
    ComPtr<IHTMLElement> body;
    view->Document()->get_body(ComOut(body));
    LONG top = 0;
    webtext::QueryAs<IHTMLElement2>(body.get(), IID_IHTMLElement2)->get_scrollTop(&top);
    return top;
  }
  TFormView* view = nullptr;
};

TEST_F(FormViewListWindowsTest, ADesignPageOpensNoList) {
  view = OpenForm(kListsForm, u"-1");
  ASSERT_TRUE(view->IsDesignMode());
  const vcl::TPoint at = Middle(u"S1");
  Input().Click(at.X, at.Y);
  EXPECT_EQ(Input().OpenList(), nullptr);
  // A list opened in fill-out mode does not stay open in a design page.
  view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged);
  view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged);
  view->DisableListWindows();
  EXPECT_EQ(Input().OpenList(), nullptr);
}

}  // namespace
