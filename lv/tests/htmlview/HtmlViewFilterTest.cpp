// The view's message filter, seen from a second application-events listener made after
// the view: it receives what the filter let through, with the key the browser will see.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// "plain" is editable but has no clv:control, so it does not count as a field. "last" sits in the
// table's single data row, which makes it the end of the last row.
constexpr const char* kPage =
    "<html><body><p id=\"plain\" contenteditable=\"true\">plain</p>"
    "<span id=\"field\" clv:control=\"text\" contenteditable=\"true\">field</span>"
    "<span id=\"date\" clv:control=\"date\" contenteditable=\"true\">12/03/2026</span>"
    "<table clv:datatable=\"table\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\"><td>"
    "<span id=\"last\" clv:control=\"text\" contenteditable=\"true\">last</span></td></tr></tbody></table>"
    "</body></html>";

// Opens one shown view on kPage for each test and records the key messages that get past its
// filter. Entries read "down" or "up" and the virtual key code, so Enter is 13, Tab 9, Escape 27
// and End 35.
class HtmlViewFilterTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    view = Open("A");
    ShowPage(view, kPage);
    // The view owns the listener, which therefore goes away with it. The handler leaves its bool
    // parameter alone, so recording a message does not stop it from going on to the browser.
    recorder = new vcl::TApplicationEvents(view);
    recorder->OnMessage = [this](vcl::TMsg& msg, bool&) {
      if (msg.message == vcl::WM_KEYDOWN) seen.push_back("down " + std::to_string(msg.wParam));
      if (msg.message == vcl::WM_KEYUP) seen.push_back("up " + std::to_string(msg.wParam));
    };
  }

  // Puts the caret behind the element's last character: the range covers its text, collapsing with
  // VARIANT_FALSE keeps the end, and select makes it the caret. The id must exist on the page,
  // since the element is used without a check.
  void CaretInto(const char16_t* id) {
    platform::ComPtr<IHTMLElement> element = ById(view, id);
    webtext::QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2)->focus();
    platform::ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(element.get(), ComOut(range));
    range->collapse(VARIANT_FALSE);
    range->select();
  }
  // Down and up on the page, the keys the listener saw.
  std::vector<std::string> Press(WORD key, vcl::TShiftState shift = 0) {
    // Starts from an empty record, so the result holds this key press alone. The input goes to the
    // browser's server window, where the page takes its keys.
    seen.clear();
    vcl::TWinControl& server = *view->wbBrowser->ServerWindow();
    vcl::input::KeyDown(server, key, shift);
    vcl::input::KeyUp(server, key, shift);
    return seen;
  }

  TRecordingHtmlView* view = nullptr;
  vcl::TApplicationEvents* recorder = nullptr;
  std::vector<std::string> seen;
};

using Keys = std::vector<std::string>;

TEST_F(HtmlViewFilterTest, EnterInAFillOutFieldGoesOnAsTab) {
  struct Case {
    const char16_t* where;
    vcl::TShiftState shift;
    Keys seen;
  };
  // Down and up are listed apart because the filter treats them differently: on "last" the
  // key-down turns into End while the key-up stays Enter, and with Ctrl the key-up alone comes
  // through.
  const Case cases[] = {
      {u"field", 0, {"down 9", "up 9"}},   {u"date", 0, {"down 9", "up 9"}},
      {u"field", vcl::ssCtrl, {"up 13"}},   // the key-down is dropped
      {u"plain", 0, {"down 13", "up 13"}},  // no field
      {u"last", 0, {"down 35", "up 13"}},   // the end of the last data row
  };
  for (const Case& c : cases) {
    // Set again for each case, as the key of the case before may have moved the caret.
    CaretInto(c.where);
    EXPECT_EQ(Press(vcl::VK_RETURN, c.shift), c.seen) << platform::ToUtf8(c.where) << " " << c.shift;
  }
  // In design mode Enter belongs to the editor, so the same field now gets it unchanged.
  view->SetPageMode(EHtmlPageMode::kDesign);
  CaretInto(u"field");
  EXPECT_EQ(Press(vcl::VK_RETURN), (Keys{"down 13", "up 13"}));
}

TEST_F(HtmlViewFilterTest, TabLeavesADesignPageAsEscapeUntilTheSwitchIsOff) {
  view->SetPageMode(EHtmlPageMode::kDesign);
  CaretInto(u"field");
  EXPECT_EQ(Press(vcl::VK_TAB), (Keys{"down 27", "up 27"}));
  EXPECT_EQ(view->TabOutDirection(), 1);
  EXPECT_EQ(Press(vcl::VK_TAB, vcl::ssShift), (Keys{"down 27", "up 27"}));
  EXPECT_EQ(view->TabOutDirection(), 2);

  // The message is posted, not sent, so it takes effect once ProcessMessages has run. Afterwards
  // Tab arrives as 9 instead of 27.
  vcl::PostMessage(view->Handle(), THtmlView::kTabAsEscapeMessage, 0, 0);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(Press(vcl::VK_TAB), (Keys{"down 9", "up 9"}));
}

TEST_F(HtmlViewFilterTest, TheBrowsersOwnUndoAndRedoKeysNeverReachThePage) {
  CaretInto(u"field");
  // The key-down is swallowed and the key-up still passes. Without Ctrl, Z is ordinary typing and
  // both come through.
  EXPECT_EQ(Press('Z', vcl::ssCtrl), (Keys{"up 90"}));
  EXPECT_EQ(Press('Y', vcl::ssCtrl), (Keys{"up 89"}));
  EXPECT_EQ(Press('Z'), (Keys{"down 90", "up 90"}));
}

TEST_F(HtmlViewFilterTest, TypingALetterClosesTheDatePopupAndMovesTheCaret) {
  CaretInto(u"date");
  // The qualified call is needed: the recording view overrides OnDatePickerClick to write a log
  // entry, which would open no popup.
  view->THtmlView::OnDatePickerClick(ById(view, u"date").get());
  ASSERT_TRUE(view->DatePopup() && view->DatePopup()->Opened());
  Press('A');
  EXPECT_FALSE(view->DatePopup()->Opened());
  EXPECT_TRUE(view->CaretMoved());
}

// The open calendar takes its keys before the page: PageDown turns its month and neither
// closes it nor reaches the page; Escape closes it.
TEST_F(HtmlViewFilterTest, TheOpenDatePopupTakesItsOwnKeysBeforeThePage) {
  CaretInto(u"date");
  view->THtmlView::OnDatePickerClick(ById(view, u"date").get());
  vcl::TNxDatePopup* popup = view->DatePopup();
  ASSERT_TRUE(popup && popup->Opened());
  const double month = popup->ShownMonth();
  const Keys pageDown = Press(vcl::VK_NEXT);
  // Looks for the key-down alone, so a key-up that still arrives is no failure.
  EXPECT_EQ(std::count(pageDown.begin(), pageDown.end(), "down 34"), 0) << "the page saw the key";
  EXPECT_TRUE(popup->Opened());
  EXPECT_GT(popup->ShownMonth(), month);
  Press(vcl::VK_ESCAPE);
  EXPECT_FALSE(popup->Opened());
}

TEST_F(HtmlViewFilterTest, MessagesForWindowsOutsideTheViewAreLeftAlone) {
  view->SetPageMode(EHtmlPageMode::kDesign);
  auto* other = vcl::New<vcl::TForm>(vcl::Application);
  auto* edit = new vcl::TEdit(other);
  edit->SetParent(other);
  other->Show();
  // The listener hears the whole application, so it also sees keys meant for the other form. Press
  // would send them to the browser, hence the direct input and the clearing by hand. Tab must stay
  // 9 here although the view is in design mode, where its own Tab becomes 27.
  seen.clear();
  vcl::input::KeyDown(*edit, vcl::VK_TAB, 0);
  vcl::input::KeyDown(*edit, 'Z', vcl::ssCtrl);
  EXPECT_EQ(seen, (Keys{"down 9", "down 90"}));
  EXPECT_EQ(view->TabOutDirection(), 0);
  delete other;
}

}  // namespace
