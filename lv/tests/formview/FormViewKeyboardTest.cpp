// Keys in the data tables of a fill-out page reach the form view's table actions.

#include <string>

#include "groundwork/StringUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Sends key presses to the browser window inside a form view and reads which element is active
// afterwards. A case must set the focus first, since the keys act from the active element.
class FormViewKeyboardTest : public FormViewTest {
 protected:
  void Focus(TFormView* view, const char16_t* id) {
    webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2)->focus();
  }
  void Press(TFormView* view, WORD key, vcl::TShiftState shift) {
    // Keys go to the browser's server window, not to the form view itself.
    vcl::TWinControl& server = *view->wbBrowser->ServerWindow();
    vcl::input::KeyDown(server, key, shift);
    vcl::input::KeyUp(server, key, shift);
  }
  // Gives an empty string when no element is active or the active one has no id, so lost focus
  // fails the comparison.
  std::string ActiveId(TFormView* view) {
    platform::ComPtr<IHTMLElement> active;
    view->Document()->get_activeElement(ComOut(active));
    ATL::CComBSTR id;
    if (active) active->get_id(&id.m_str);
    return id.m_str ? groundwork::ToUtf8(std::u16string(id.m_str, id.Length())) : "";
  }
};

TEST_F(FormViewKeyboardTest, CtrlHomeAndCtrlEndGoToTheEndsOfTheRow) {
  TFormView* view = OpenForm();
  Focus(view, u"K1");
  Press(view, vcl::VK_END, vcl::ssCtrl);
  EXPECT_EQ(ActiveId(view), "V1");
  Press(view, vcl::VK_HOME, vcl::ssCtrl);
  EXPECT_EQ(ActiveId(view), "K1");
}

}  // namespace
