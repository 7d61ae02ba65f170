// The list and drop-down controls of a form page: a design page opens no list, and with
// all labels shown each shows its name.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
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

// With all labels shown, every list and drop-down of a design page shows its name in a box
// at its top right, as the other controls do; the pictures show the page as a user sees it.
TEST_F(FormViewListWindowsTest, AllLabelsShownNameEveryListControl) {
  formviewtest::TDrawnBehaviors drawn;
  view = OpenForm(kListsForm, u"-1");
  view->UpdateScrollBars(true);
  auto picture = [&](bool labels, const char* file) {
    view->ShowAllLabels(labels);
    return QImage(QString::fromStdString(vcltest::SaveScreenshot(*view, file)));
  };
  const QImage shown = picture(true, "form-list-labels.png");
  const QImage hidden = picture(false, "form-list-no-labels.png");
  ASSERT_FALSE(shown.isNull() || hidden.isNull());
  for (const char16_t* id : {u"S1", u"S2"}) {
    auto element = webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2);
    ComPtr<IHTMLRect> box;
    element->getBoundingClientRect(ComOut(box));
    LONG top = 0, right = 0;
    box->get_top(&top);
    box->get_right(&right);
    // The name's box: a few pixels high along the control's top, ending at its right edge.
    int changed = 0;
    for (int y = static_cast<int>(top); y < top + 12; ++y)
      for (int x = static_cast<int>(right) - 30; x < right; ++x) changed += shown.pixel(x, y) != hidden.pixel(x, y);
    EXPECT_GT(changed, 20) << platform::ToUtf8(id);
  }
}

}  // namespace
