// Keys in the fields of a fill-out page's data table, typed through the browser control:
// arrows move between editable fields once the caret is at the field's edge, the row
// commands reach the view's actions, and the last field of the last data row appends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/htmlview/HtmlTableKeyboard.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Two data rows of text, check box and text fields; the header row has a text field.
constexpr const char* kTable =
    "<html><body><table id=\"t\" clv:datatable=\"table\" border=\"1\">"
    "<tbody clv:datatable=\"header\"><tr><td><span id=\"h\" clv:control=\"text\" contenteditable=\"true\">Head</span>"
    "</td><td>-</td><td>-</td></tr></tbody>"
    "<tbody clv:datatable=\"body\">"
    "<tr clv:repeatrowindex=\"1\"><td><span id=\"a1\" clv:control=\"text\" contenteditable=\"true\">alpha</span></td>"
    "<td><input id=\"c1\" type=\"checkbox\" clv:control=\"checkbox\"></td>"
    "<td><span id=\"b1\" clv:control=\"text\" contenteditable=\"true\">beta</span></td></tr>"
    "<tr clv:repeatrowindex=\"2\"><td><span id=\"a2\" clv:control=\"text\" contenteditable=\"true\">gamma</span></td>"
    "<td><input id=\"c2\" type=\"checkbox\" clv:control=\"checkbox\"></td>"
    "<td><span id=\"b2\" clv:control=\"richtext\" contenteditable=\"true\">delta</span></td></tr>"
    "</tbody></table></body></html>";

class TActions : public IDataTableAction {
 public:
  std::vector<std::string> log;
  void AddRow(IDispatch*, int row) override { log.push_back("add " + std::to_string(row)); }
  void DeleteRow(IDispatch*, int row) override { log.push_back("delete " + std::to_string(row)); }
  void Redraw(IDispatch*, int) override { log.push_back("redraw"); }
  void FocusRowStart(IDispatch*, int row) override { log.push_back("start " + std::to_string(row)); }
  void FocusRowEnd(IDispatch*, int row) override { log.push_back("end " + std::to_string(row)); }
};

class HtmlTableKeyboardTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    view = Open("A");
    ShowPage(view, kTable);
    handler.Attach(view->Document().get());
  }

  // The caret into the field: at its end, at its start, or over all its text.
  enum class ECaret { kEnd, kStart, kAll };
  void PlaceCaret(const char16_t* id, ECaret caret) {
    platform::ComPtr<IHTMLElement> field = ById(view, id);
    webtext::QueryAs<IHTMLElement2>(field.get(), IID_IHTMLElement2)->focus();
    platform::ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(field.get(), ComOut(range));
    if (caret != ECaret::kAll) range->collapse(caret == ECaret::kStart ? VARIANT_TRUE : VARIANT_FALSE);
    range->select();
  }
  void Press(WORD key, vcl::TShiftState shift = 0) {
    vcl::TWinControl& server = *view->wbBrowser->ServerWindow();
    vcl::input::KeyDown(server, key, shift);
    vcl::input::KeyUp(server, key, shift);
  }
  std::u16string ActiveId() {
    platform::ComPtr<IHTMLElement> active;
    view->Document()->get_activeElement(ComOut(active));
    ATL::CComBSTR id;
    if (active) active->get_id(&id.m_str);
    return id.m_str ? std::u16string(id.m_str, id.Length()) : u"";
  }

  TRecordingHtmlView* view = nullptr;
  TActions actions;
  CHtmlTableKeyboardHandler<TActions> handler{&actions};
};

TEST_F(HtmlTableKeyboardTest, ArrowsLeaveAFieldOnlyFromItsEdgeAndSkipNonTextFields) {
  struct Case {
    const char16_t* from;
    ECaret caret;
    WORD key;
    const char16_t* to;
  };
  const Case cases[] = {
      {u"a1", ECaret::kEnd, vcl::VK_RIGHT, u"b1"},    // over the check box
      {u"a1", ECaret::kStart, vcl::VK_RIGHT, u"a1"},  // the caret is not at the end
      {u"b1", ECaret::kStart, vcl::VK_LEFT, u"a1"},
      {u"b1", ECaret::kAll, vcl::VK_LEFT, u"b1"},  // a selection stays in its field
      {u"a1", ECaret::kEnd, vcl::VK_DOWN, u"a2"},
      {u"a1", ECaret::kEnd, vcl::VK_UP, u"h"},
      {u"a2", ECaret::kEnd, vcl::VK_DOWN, u"a2"},  // the last row
  };
  for (const Case& c : cases) {
    PlaceCaret(c.from, c.caret);
    Press(c.key);
    EXPECT_EQ(ActiveId(), c.to) << platform::ToUtf8(c.from) << " key " << c.key;
  }
}

TEST_F(HtmlTableKeyboardTest, RowCommandsReachTheActionsOnlyInDataRows) {
  PlaceCaret(u"a2", ECaret::kEnd);
  Press(vcl::VK_INSERT, vcl::ssCtrl);
  Press(vcl::VK_DELETE, vcl::ssCtrl);
  Press(vcl::VK_HOME, vcl::ssCtrl);
  Press(vcl::VK_END, vcl::ssCtrl);
  PlaceCaret(u"h", ECaret::kEnd);
  Press(vcl::VK_DELETE, vcl::ssCtrl);  // the header row is no data row
  EXPECT_EQ(actions.log, (std::vector<std::string>{"add 2", "delete 2", "start 2", "end 2"}));
}

TEST_F(HtmlTableKeyboardTest, EnterInTheLastFieldOfTheLastDataRowAppendsARow) {
  EXPECT_FALSE(CHtmlTableKeyboardHandlerCore::IsLastEditableCell(ById(view, u"a1").get()));
  EXPECT_FALSE(CHtmlTableKeyboardHandlerCore::IsLastEditableCell(ById(view, u"a2").get()));
  EXPECT_TRUE(CHtmlTableKeyboardHandlerCore::IsLastEditableCell(ById(view, u"b2").get()));
  EXPECT_FALSE(CHtmlTableKeyboardHandlerCore::IsLastEditableCell(nullptr));

  PlaceCaret(u"b1", ECaret::kEnd);
  Press(vcl::VK_RETURN);  // not the last data row
  PlaceCaret(u"b2", ECaret::kEnd);
  Press(vcl::VK_RETURN);  // a rich-text field never appends
  EXPECT_TRUE(actions.log.empty());

  SetHTMLNodeAttribute(ById(view, u"b2").get(), u"clv:control", u"text");
  PlaceCaret(u"b2", ECaret::kEnd);
  Press(vcl::VK_RETURN);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"add 2"}));
}

}  // namespace
