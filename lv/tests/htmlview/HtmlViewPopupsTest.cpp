/*
 * Drives the HTML view's pop-up editors by calling their click handlers directly and checks where
 * they open, what they write back and when they close. A recording view lets the real pop-ups run
 * but logs the hooks they call, so a test can compare the exact order of focus, begin, commit and
 * end. The rotated text editor opens and closes through posted messages, so those tests pump the
 * message queue before they look. The last tests cover the view's own posted messages and its flag
 * for table-like clipboard text.
 */
#include <gtest/gtest.h>

#include "lv/htmlview/RotatedTextEditPopup.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// A view that records the pop-up hooks and accepts a rotated text unless told otherwise.
class TPopupView : public TRecordingHtmlView {
 public:
  using TRecordingHtmlView::TRecordingHtmlView;
  bool accept = true;
  // The base's pop-ups, not the recording stand-ins.
  void OnDatePickerClick(IHTMLElement* element) override { THtmlView::OnDatePickerClick(element); }
  void OnRotatedTextClick(IHTMLElement* element, IRotatedTextBehavior* behavior) override {
    THtmlView::OnRotatedTextClick(element, behavior);
  }
  void FocusControl(IHTMLElement*) override { log.push_back("focus"); }
  void DoElementTextChanged(IHTMLElement*) override { log.push_back("changed"); }
  std::u16string GetRotatedTextValue(IHTMLElement*) override { return u"start"; }
  void DoRotatedTextEditBegin(IHTMLElement*) override { log.push_back("begin"); }
  void DoRotatedTextEditEnd() override { log.push_back("end"); }
  // The logged text is what the editor hands over after trimming: typing "  new  " gives "commit
  // new". The third argument is left untouched.
  bool CommitControlValue(IHTMLElement*, const std::u16string& text, std::u16string&) override {
    log.push_back("commit " + platform::ToUtf8(text));
    return accept;
  }
};

class HtmlViewPopupsTest : public HtmlViewTest {
 protected:
  // Hides the fixture's function of the same name and calls it by its qualified name. The zero
  // body margin makes page coordinates equal the left and top given in the markup, and the log is
  // cleared so that entries from loading don't mix with the test's own.
  TPopupView* ShowPage(const std::string& body) {
    auto* view = vcl::New<TPopupView>(vcl::Application, &project, "A");
    view->SetBounds(0, 0, 600, 400);
    HtmlViewTest::ShowPage(view, "<html><body style=\"margin:0\">" + body + "</body></html>");
    view->log.clear();
    return view;
  }
  // The box is 80 by 20 pixels and absolutely placed, so a field at (50, 40) has its bottom edge
  // at 60, where the pop-up is expected.
  static std::string DateField(int left, int top) {
    return "<span id=\"date\" clv:control=\"date\" contenteditable=\"true\" style=\"position:absolute;left:" +
           std::to_string(left) + "px;top:" + std::to_string(top) + "px;width:80px;height:20px\">3/4/2025</span>";
  }
  static void Pump() { vcl::Application->ProcessMessages(); }
  // Goes from the browser panel through screen coordinates to the view, so expected positions hold
  // wherever the panel sits inside the view.
  static vcl::TPoint InView(THtmlView* view, int x, int y) {
    return view->ScreenToClient(view->pnlBrowser->ClientToScreen({x, y}));
  }
};

TEST_F(HtmlViewPopupsTest, TheDatePopupOpensBesideTheFieldInsideTheView) {
  TPopupView* view = ShowPage(DateField(50, 40));
  auto field = ById(view, u"date");
  view->OnDatePickerClick(field.get());
  ASSERT_TRUE(view->DatePopup());
  EXPECT_TRUE(view->DatePopup()->Opened());
  EXPECT_EQ(view->DatePopup()->Width(), 151);
  EXPECT_EQ((vcl::TPoint{view->DatePopup()->Left(), view->DatePopup()->Top()}), InView(view, 50, 60)) << "under it";
  EXPECT_EQ(view->log, (std::vector<std::string>{"focus"}));

  // The pop-up object outlives its closing; whether it shows is told by Opened(), not by a null
  // pointer.
  view->OnDatePickerClick(field.get());
  EXPECT_FALSE(view->DatePopup()->Opened()) << "a second click closes it";
  view->OnDatePickerClick(field.get());
  EXPECT_TRUE(view->DatePopup()->Opened());
  view->OnDatePickerDeactivate();
  view->OnDatePickerClick(field.get());
  EXPECT_TRUE(view->DatePopup()->Opened()) << "after a deactivation a click opens it again";

  // The call names no field: the text lands in the field whose click opened the pop-up.
  view->OnDatePickerInput(u"5/6/2025");
  EXPECT_FALSE(view->DatePopup()->Opened());
  EXPECT_EQ(BodyText(view), u"5/6/2025");
  EXPECT_EQ(view->log.back(), "changed");
  view->OnDatePickerClick(field.get());
  EXPECT_TRUE(view->DatePopup()->Opened()) << "after a day was chosen the first click opens it again";
}

TEST_F(HtmlViewPopupsTest, NearTheRightAndBottomEdgesThePopupMovesInside) {
  // An empty page shown first gives the size of the visible area; the second view has the same
  // bounds, so the field can be placed from these numbers.
  TPopupView* probe = ShowPage("");
  const int width = probe->GetViewWidth(), height = probe->GetViewHeight();
  TPopupView* view = ShowPage(DateField(width - 100, height - 30));
  view->OnDatePickerClick(ById(view, u"date").get());
  // The field starts at width - 100, so a pop-up 151 wide would end 51 pixels past the view; it
  // moves left to width - 151. The field's bottom is 10 pixels above the view's, too little room
  // below, so the pop-up's bottom meets the field's top at height - 30, which puts its top 163
  // higher.
  EXPECT_EQ((vcl::TPoint{view->DatePopup()->Left(), view->DatePopup()->Top()}),
            InView(view, width - 151, height - 30 - 163))
      << "its right edge at the view's, above the field";
}

TEST_F(HtmlViewPopupsTest, TheRotatedTextEditorCommitsOnceOnEnterAndDropsOnEscape) {
  TPopupView* view = ShowPage(
      "<span id=\"r\" clv:control=\"rotatedtext\" style=\"position:absolute;left:20px;top:20px;width:30px;"
      "height:100px\"></span>");
  view->OnRotatedTextClick(ById(view, u"r").get(), nullptr);
  EXPECT_FALSE(view->RotatedTextPopup()) << "the editor opens from a posted message";
  Pump();
  TRotatedTextEditPopup* editor = view->RotatedTextPopup();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Text(), u"start");
  EXPECT_EQ(editor->Width(), 200);
  EXPECT_FALSE(editor->Ctl3D()) << "a flat frame, without the 3-D border";
  // The field ends at 20 + 30 = 50 and the editor starts 5 pixels further. The field's bottom is
  // at 20 + 100 = 120, so a top of 70 means an editor 50 high.
  EXPECT_EQ(editor->Left(), InView(view, 55, 0).X) << "right of the field";
  EXPECT_EQ(editor->Top(), InView(view, 0, 70).Y) << "bottom edges aligned";
  vcltest::TypeText(*editor, u"  new  ");
  vcltest::PressKey(13);
  Pump();
  EXPECT_FALSE(view->RotatedTextPopup());
  EXPECT_EQ(view->log, (std::vector<std::string>{"begin", "commit new", "end"}))
      << "the typing replaced the selected text; trimmed, once";

  view->log.clear();
  view->OnRotatedTextClick(ById(view, u"r").get(), nullptr);
  Pump();
  ASSERT_TRUE(view->RotatedTextPopup());
  // PressKey names no control, so the editor needs the focus to receive the Escape.
  view->RotatedTextPopup()->SetFocus();
  vcltest::PressKey(27);
  Pump();
  EXPECT_FALSE(view->RotatedTextPopup());
  EXPECT_EQ(view->log, (std::vector<std::string>{"begin", "end"})) << "Escape commits nothing";
}

TEST_F(HtmlViewPopupsTest, LockedFieldsAndDesignPagesOpenNoEditor) {
  TPopupView* view = ShowPage(
      "<span id=\"locked\" clv:control=\"rotatedtext\" clv:read-only=\"true\"></span>"
      "<span id=\"capital\" clv:control=\"rotatedtext\" clv:read-only=\"True\"></span>");
  view->OnRotatedTextClick(ById(view, u"locked").get(), nullptr);
  Pump();
  EXPECT_FALSE(view->RotatedTextPopup());
  view->OnRotatedTextClick(ById(view, u"capital").get(), nullptr);
  Pump();
  EXPECT_TRUE(view->RotatedTextPopup()) << "only the exact word locks";
  // Closed here so that the design-mode check below starts with no editor; the same field that has
  // just opened one must then open none.
  view->CloseRotatedTextEditor();

  view->SetPageMode(EHtmlPageMode::kDesign);
  view->OnRotatedTextClick(ById(view, u"capital").get(), nullptr);
  Pump();
  EXPECT_FALSE(view->RotatedTextPopup());
}

TEST_F(HtmlViewPopupsTest, TheViewsMessagesRunLater) {
  TPopupView* view = ShowPage("<p>x</p>");
  view->PostViewCommand(THtmlView::kCloseRotatedText);
  EXPECT_TRUE(view->log.empty());
  Pump();
  EXPECT_EQ(view->log, (std::vector<std::string>{"end"})) << "no editor: only the end hook";

  EXPECT_TRUE(view->TabAsEscape());
  // The flag starts true, so 0 shows it being cleared, 2 shows that a non-zero value other than 1
  // does not set it, and 1 comes last to show it being set again.
  for (WPARAM wParam : {WPARAM(0), WPARAM(2), WPARAM(1)}) {
    vcl::PostMessage(view->Handle(), THtmlView::kTabAsEscapeMessage, wParam, 0);
    Pump();
    EXPECT_EQ(view->TabAsEscape(), wParam == 1);
  }
}

TEST_F(HtmlViewPopupsTest, TheClipboardTableFlagFollowsEveryChange) {
  TPopupView* view = ShowPage("<p>x</p>");
  struct Case {
    const char16_t* text;
    bool table;
  };
  // A line break or a tab is enough to count as a table. The plain word comes last so that the
  // flag has to fall back to false, and no messages are pumped between the change and the check.
  for (const Case& test : {Case{u"one\r\ntwo", true}, Case{u"a\tb", true}, Case{u"word", false}}) {
    SCOPED_TRACE(platform::ToUtf8(test.text));
    vcl::Clipboard().SetAsText(test.text);
    EXPECT_EQ(view->ClipboardHoldsTable(), test.table);
  }
}

}  // namespace
