// A form's fields as a user fills them in: Tab and Shift+Tab through a table's fields, a
// refused date that keeps the caret and what was typed, the keys typed after a refused value
// and a click elsewhere, and a date field's calendar button
// opening the date picker, which turns months and years, and whose day goes into the field.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "core/globaldata/DataItem.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/dialogs/NewViewDialog.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/CalendarMath.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/QtPeer.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using e2e::Utf8;
using platform::ComPtr;

// The charter's team table: a member's name, role and time; and its first date field.
constexpr char16_t kName[] = u"2CFDC1A8-59A5-55FB-835A-C9527B58AC3D";
constexpr char16_t kRole[] = u"002767BE-2BD5-5644-98FF-B57C2EC3AB2E";
constexpr char16_t kDate[] = u"D84710CE-BC81-573D-94B6-A9B393BB2D49";

class FormFields : public e2e::E2eTest {
 protected:
  THtmlView& Charter() { return OpenPageView(u"Project Charter"); }
  static ComPtr<IHTMLElement> Element(THtmlView& view, const char16_t* id) {
    auto document = webtext::QueryAs<IHTMLDocument3>(view.wbBrowser->Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(id), &element);
    return ComPtr<IHTMLElement>::Adopt(element);
  }
  static std::u16string Text(THtmlView& view, const char16_t* id) {
    ComPtr<IHTMLElement> element = Element(view, id);
    std::u16string text;
    if (element) GetHTMLNodeText(element.get(), text);
    return text;
  }
  static std::u16string Focused(THtmlView& view) {
    auto document = webtext::QueryAs<IHTMLDocument2>(view.wbBrowser->Document(), IID_IHTMLDocument2);
    IHTMLElement* active = nullptr;
    if (document) document->get_activeElement(&active);
    if (!active) return u"<none>";
    auto held = ComPtr<IHTMLElement>::Adopt(active);
    ATL::CComBSTR id;
    active->get_id(&id.m_str);
    return id.m_str ? std::u16string(id.m_str) : u"<no id>";
  }
  // Clicks the calendar button at the right end of the charter's date field; the picker
  // that opened, or null (the test has failed then). `shown`: the field on the screen.
  vcl::TNxDatePopup* OpenDatePicker(THtmlView& view, vcl::TRect& shown) {
    const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, kDate);
    ClickPageElement(*view.wbBrowser, kDate);  // scrolled into view, the caret in the field
    shown = PageElementOnScreen(*view.wbBrowser, kDate);
    EXPECT_GT(shown.Width(), 0) << field.Width();
    vcl::TBrowserServer& server = *view.wbBrowser->ServerWindow();
    const vcl::TPoint button = server.ScreenToClient({shown.Right - 6, shown.Bottom - 6});
    vcltest::PhysicalMove(server, button);
    ClickAt(server, button);
    Pump();
    auto* picker = dynamic_cast<vcl::TNxDatePopup*>(view.FindComponent(u"dpDate"));
    EXPECT_NE(picker, nullptr) << "no date picker was made";
    EXPECT_TRUE(picker && picker->Opened() && picker->Showing()) << "the date picker did not open";
    return picker && picker->Opened() ? picker : nullptr;
  }
  static vcl::TPoint Middle(const vcl::TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
};

// Tab from a member's name goes to the role beside it, and what is typed lands there;
// Shift+Tab comes back to the name.
TEST_F(FormFields, TabAndShiftTabMoveThroughATablesFields) {
  Start();
  THtmlView& view = Charter();
  // Both fields emptied first, as in a new project's charter.
  for (const char16_t* id : {kRole, kName}) {
    ClickPageElement(*view.wbBrowser, id);
    PressKey('A', vcl::ssCtrl);
    PressKey(vcl::VK_DELETE);
  }
  ASSERT_EQ(Text(view, kRole), u"");
  TypeText(u"Ann Lee");
  PressKey(vcl::VK_TAB);
  EXPECT_EQ(Utf8(Focused(view)), Utf8(kRole));
  TypeText(u"Leader");
  EXPECT_EQ(Utf8(Text(view, kRole)), "Leader");
  EXPECT_EQ(Utf8(Text(view, kName)), "Ann Lee");
  PressKey(vcl::VK_TAB, vcl::ssShift);
  EXPECT_EQ(Utf8(Focused(view)), Utf8(kName));
  Screenshot("tabbed");
}

// The pages whose date fields refuse a text that is no date: the charter (a form) and the
// project data page, each with its Start date and the Target date after it.
struct DatePage {
  const char* what;
  const char16_t* node;  // the project tree's node that opens it
  const char16_t* attribute;
  const char16_t* start;  // the Start date's value of `attribute`
  const char16_t* target;
};
const DatePage kDatePages[] = {
    {"the charter", u"Project Charter", u"id", kDate, u"8F5FD471-261C-5F59-8D0C-71D079C8C58D"},
    {"the project data page", u"Shorten order cycle time", u"clv:datasrc", u"/project/startdate", u"/project/enddate"},
};

bool BalloonShown() {
  for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
    if (dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) return true;
  return false;
}

std::u16string InnerText(IHTMLElement& element) {
  ATL::CComBSTR shown;
  element.get_innerText(&shown.m_str);
  return shown.m_str ? std::u16string(shown.m_str, shown.Length()) : std::u16string();
}

// "abc" typed over the Start date and Tab: the balloon tells why, and the caret stays in the
// field with the text as typed, to be corrected, also when the next field is clicked. A date
// typed over it then and Tab store it and move on to the Target date.
TEST_F(FormFields, ARefusedDateKeepsTheCaretAndWhatWasTyped) {
  Start();
  for (const DatePage& page : kDatePages) {
    SCOPED_TRACE(page.what);
    THtmlView& view = OpenPageView(page.node);
    vcl::TCppWebBrowser& browser = *view.wbBrowser;
    const ComPtr<IHTMLElement> start = FirstPageElementWith(browser, page.attribute, page.start);
    const ComPtr<IHTMLElement> target = FirstPageElementWith(browser, page.attribute, page.target);
    ASSERT_TRUE(start && target) << "the page has both date fields";
    auto focusedIs = [&](IHTMLElement* field) {
      ComPtr<IHTMLElement> active;
      if (auto document = webtext::QueryAs<IHTMLDocument2>(browser.Document(), IID_IHTMLDocument2))
        document->get_activeElement(ComOut(active));
      return active && webtext::SameObject(active.get(), field);
    };
    ClickPageElement(browser, *start, u"the Start date");
    PressKey('A', vcl::ssCtrl);
    TypeText(u"abc");
    PressKey(vcl::VK_TAB);
    EXPECT_TRUE(BalloonShown()) << "no message for a text that is no date";
    EXPECT_TRUE(focusedIs(start.get())) << "the caret left the refused field";
    EXPECT_FALSE(focusedIs(target.get()));
    EXPECT_EQ(Utf8(InnerText(*start)), "abc");
    Screenshot("refused");
    // A click into the Target date does not take the caret there either.
    ClickPageElement(browser, *target, u"the Target date");
    EXPECT_TRUE(focusedIs(start.get())) << "a click took the caret out of the refused field";
    PressKey(vcl::VK_END);
    TypeText(u"d");
    EXPECT_EQ(Utf8(InnerText(*start)), "abcd") << "what was typed after the click went elsewhere";

    // The day after the stored start (still before the target) typed over the refused text.
    CCatalogItem* category = nullptr;
    CDataItem* record = nullptr;
    FindCategoryAndItem(u"project", Tree().GetProject()->GetDataStore(), &category, &record);
    ASSERT_NE(record, nullptr);
    const double date = std::stod(platform::ToUtf8(record->GetProperty(u"startdate"))) + 1;
    PressKey('A', vcl::ssCtrl);
    TypeText(vcl::ShortDateText(date));
    PressKey(vcl::VK_TAB);
    EXPECT_TRUE(focusedIs(target.get())) << "the corrected date did not let the caret on";
    EXPECT_EQ(Utf8(InnerText(*start)), Utf8(vcl::ShortDateText(date)));
    EXPECT_EQ(std::stod(platform::ToUtf8(record->GetProperty(u"startdate"))), date);
  }
}

// The refused values of two forms, each with the field clicked next: the sample's charter
// (a date), and a new Cause and Effect Matrix (an integer).
struct RefusedThenClicked {
  const char* what;
  const char16_t* newForm;  // the template File > New > Form makes, or null: the sample's charter
  const char16_t* refused;  // the field's id, the text it refuses, and a value it takes
  const char16_t* bad;
  const char16_t* good;
  const char16_t* clicked;  // the field clicked next
};
const RefusedThenClicked kRefusedThenClicked[] = {
    {"the charter's Start date", nullptr, kDate, u"31/31", u"1/6/2026", u"22021E59-3E27-5496-8831-D16992C675C5"},
    {"the matrix's Importance 1", u"Cause and Effect Matrix", u"875FE36E-9F59-5F6A-B53B-6E2BAF05EBA5", u"abc", u"9",
     u"A681151C-A74B-52C8-BC7E-4576C29B29BF"},
};

// The New dialog File > New > Form opens next: the template chosen in its list by the keys.
void ExpectNewForm(const char16_t* templ, std::function<void(WORD)> press) {
  vcltest::ExpectModal(u"TNewViewDialog", [templ, press](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    for (int i = 0; i < 40; ++i) {
      vcl::TListItem* selected = dialog.lvTemplates->Selected();
      if (selected && selected->Caption() == templ) break;
      press(vcl::VK_DOWN);
    }
    press(vcl::VK_RETURN);
  });
}

// Whether the window shows a frame of black on the field's top edge (the outline of the
// field that holds the caret; a field at rest has a grey border).
bool Framed(vcl::TControl& window, vcl::TPoint windowOnScreen, const vcl::TRect& field) {
  const QImage picture = vcl::peer::WidgetOf(window)->grab().toImage();
  const int top = field.Top - windowOnScreen.Y;
  int black = 0;
  for (int x = field.Left - windowOnScreen.X + 4; x < field.Left - windowOnScreen.X + 24; ++x)
    for (int y = top - 1; y <= top + 2; ++y)
      if (picture.valid(x, y) && qGray(picture.pixel(x, y)) < 40) ++black;
  return black >= 10;
}

// A refused value, then a click into another field and typing on: the keys land where the
// caret and the one frame show, in the refused field after what was typed there, and the
// clicked field neither changes nor shows a frame. A double click on another tool in the
// tree is refused alike: the balloon comes again and the keys come back to the field. The
// value put right then moves on with Tab as before.
TEST_F(FormFields, AfterARefusedValueTheKeysGoWhereTheFrameIs) {
  Start();
  for (const RefusedThenClicked& c : kRefusedThenClicked) {
    SCOPED_TRACE(c.what);
    if (c.newForm) {
      ExpectNewForm(c.newForm, [this](WORD key) { PressKey(key); });
      ClickMenuPath(u"File", {u"New", u"Form"});
    }
    THtmlView& view = c.newForm ? *dynamic_cast<THtmlView*>(ActiveView()) : Charter();
    vcl::TCppWebBrowser& browser = *view.wbBrowser;
    const std::u16string clickedBefore = Text(view, c.clicked);
    ClickPageElement(browser, c.refused);
    PressKey('A', vcl::ssCtrl);
    TypeText(c.bad);
    PressKey(vcl::VK_TAB);
    ASSERT_TRUE(BalloonShown()) << "no message for the refused value";

    ClickPageElement(browser, c.clicked);
    EXPECT_TRUE(BalloonShown()) << "the click that would leave the refused field says why it stays";
    TypeText(u" typed on");
    EXPECT_EQ(Utf8(Focused(view)), Utf8(c.refused));
    EXPECT_EQ(Utf8(Text(view, c.refused)), Utf8(c.bad) + " typed on") << "what was typed vanished";
    EXPECT_EQ(Utf8(Text(view, c.clicked)), Utf8(clickedBefore));
    Pump();
    const vcl::TPoint origin = ShownOnScreen(Main(), {0, 0});
    EXPECT_TRUE(Framed(Main(), origin, PageElementOnScreen(browser, c.refused)));
    EXPECT_FALSE(Framed(Main(), origin, PageElementOnScreen(browser, c.clicked)))
        << "the clicked field is drawn as if it had the keys";
    Screenshot("clicked-and-typed");

    DoubleClickTreeNode(u"SIPOC");
    EXPECT_EQ(ActiveView(), &view) << "the view with the refused value was left";
    TypeText(u"!");
    EXPECT_EQ(Utf8(Text(view, c.refused)), Utf8(c.bad) + " typed on!") << "the keys after the tree's double click";

    PressKey('A', vcl::ssCtrl);
    TypeText(c.good);
    PressKey(vcl::VK_TAB);
    EXPECT_NE(Utf8(Focused(view)), Utf8(c.refused)) << "the value put right did not let the caret on";
  }
}

// One outline, where the caret is: a middle click into the team table's first name and
// typing on through its row leaves the name unframed once the caret is in the time; a
// refused Importance 1 put right and Tab leaves only Output 2 framed.
TEST_F(FormFields, OnlyTheFieldWithTheCaretIsFramed) {
  Start();
  constexpr char16_t kTime[] = u"400324FE-21AC-575C-B929-317CCE66845E";
  constexpr char16_t kImportance1[] = u"875FE36E-9F59-5F6A-B53B-6E2BAF05EBA5";
  constexpr char16_t kOutput2[] = u"A681151C-A74B-52C8-BC7E-4576C29B29BF";
  const vcl::TPoint origin = ShownOnScreen(Main(), {0, 0});
  {
    THtmlView& view = Charter();
    vcl::TCppWebBrowser& browser = *view.wbBrowser;
    ClickPageElement(browser, kName);  // scrolled into view
    const vcl::TRect name = PageElementOnScreen(browser, kName);
    vcl::TBrowserServer& server = *browser.ServerWindow();
    MiddleClickAt(server, server.ScreenToClient(Middle(name)));
    TypeText(u"Kim");
    PressKey(vcl::VK_TAB);
    TypeText(u"Analyst");
    PressKey(vcl::VK_TAB);
    TypeText(u"50%");
    Pump();
    EXPECT_EQ(Utf8(Focused(view)), Utf8(kTime));
    EXPECT_TRUE(Framed(Main(), origin, PageElementOnScreen(browser, kTime)));
    EXPECT_FALSE(Framed(Main(), origin, PageElementOnScreen(browser, kName))) << "the name keeps a frame";
    Screenshot("team-row");
  }
  ExpectNewForm(u"Cause and Effect Matrix", [this](WORD key) { PressKey(key); });
  ClickMenuPath(u"File", {u"New", u"Form"});
  auto& matrix = *dynamic_cast<THtmlView*>(ActiveView());
  vcl::TCppWebBrowser& browser = *matrix.wbBrowser;
  ClickPageElement(browser, kImportance1);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"abc");
  PressKey(vcl::VK_TAB);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"9");
  PressKey(vcl::VK_TAB);
  Pump();
  EXPECT_EQ(Utf8(Focused(matrix)), Utf8(kOutput2));
  EXPECT_TRUE(Framed(Main(), origin, PageElementOnScreen(browser, kOutput2)));
  EXPECT_FALSE(Framed(Main(), origin, PageElementOnScreen(browser, kImportance1))) << "Importance 1 keeps a frame";
  Screenshot("put-right");
}

// A value the project data page refuses ("你好0" in Tracking Period) left by F6 or by a click
// in the project tree is refused as Tab refuses it: the keys typed on stay in the field, and
// what the field shows after Ctrl+S is what the project holds.
TEST_F(FormFields, LeavingTheDataPageByF6OrTheTreeRefusesAsTabDoes) {
  Start();
  const std::function<void()> leaves[] = {[this] { PressKey(vcl::VK_F6); }, [this] { ClickTreeNode(u"Tasks"); }};
  for (const auto& leave : leaves) {
    THtmlView& view = OpenPageView(u"Financial Data");
    vcl::TCppWebBrowser& browser = *view.wbBrowser;
    const ComPtr<IHTMLElement> field = FirstPageElementWith(browser, u"clv:datasrc", u"/financial/trackingperiod");
    ASSERT_TRUE(field);
    ClickPageElement(browser, *field, u"Tracking Period");
    PressKey('A', vcl::ssCtrl);
    TypeText(u"你好0");
    leave();
    TypeText(u"5");
    EXPECT_EQ(Utf8(InnerText(*field)), "你好05") << "the keys after leaving went elsewhere";
    PressKey('S', vcl::ssCtrl);
    CDataItem* record = nullptr;
    FindCategoryAndItem(u"financial", Tree().GetProject()->GetDataStore(), nullptr, &record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Utf8(InnerText(*field)), Utf8(record->GetProperty(u"trackingperiod"))) << "shown is not what is stored";
  }
}

// A click on the calendar button at the date field's right end opens the date picker
// below the field; a click on a day puts that day into the field and closes it.
TEST_F(FormFields, TheCalendarButtonOfADateFieldOpensTheDatePicker) {
  Start();
  THtmlView& view = Charter();
  vcl::TRect shown;
  vcl::TNxDatePopup* picker = OpenDatePicker(view, shown);
  ASSERT_NE(picker, nullptr);
  const vcl::TPoint below = ShownOnScreen(*picker, {0, 0});
  EXPECT_GE(below.Y, shown.Top) << "at the field";
  Screenshot("picker");

  // A day of the calendar's grid, found from the middle of the picker downwards.
  vcl::TPoint day{-1, -1};
  for (int y = picker->ClientHeight() / 2; y < picker->ClientHeight() && day.X < 0; y += 4)
    for (int x = 4; x < picker->ClientWidth(); x += 4)
      if (picker->DateAt({x, y}) != 0) {
        day = {x, y};
        break;
      }
  ASSERT_GE(day.X, 0) << "the picker shows no days";
  const double chosen = picker->DateAt(day);
  ClickAt(*picker, day);
  Pump();
  EXPECT_FALSE(picker->Opened());
  EXPECT_EQ(Utf8(Text(view, kDate)), Utf8(vcl::ShortDateText(chosen)));
}

// The open date picker turns its month by keys and by its buttons: PageDown and PageUp a
// month, with Ctrl a year, the arrow buttons of its header a month or a year; the field
// keeps its text until a day is chosen, and Enter chooses the marked one.
TEST_F(FormFields, TheDatePickerTurnsMonthsAndYearsByKeysAndButtons) {
  Start();
  THtmlView& view = Charter();
  vcl::TRect shown;
  vcl::TNxDatePopup* picker = OpenDatePicker(view, shown);
  ASSERT_NE(picker, nullptr);
  const std::u16string before = Text(view, kDate);
  namespace cal = platform::calendar;
  const auto monthIndex = [&] {
    const cal::CivilDate d = cal::DateOfAutomationDay(static_cast<std::int64_t>(picker->ShownMonth()));
    return d.year * 12 + d.month - 1;
  };
  const int start = monthIndex();
  struct Step {
    const char* what;
    std::function<void()> act;
    int months;  // from the month the picker opened on
  };
  const Step steps[] = {
      {"PageDown", [&] { PressKey(vcl::VK_NEXT); }, 1},
      {"PageDown again", [&] { PressKey(vcl::VK_NEXT); }, 2},
      {"Ctrl+PageDown", [&] { PressKey(vcl::VK_NEXT, vcl::ssCtrl); }, 14},
      {"PageUp", [&] { PressKey(vcl::VK_PRIOR); }, 13},
      {"Ctrl+PageUp", [&] { PressKey(vcl::VK_PRIOR, vcl::ssCtrl); }, 1},
      {"the month-on button", [&] { ClickAt(*picker, Middle(picker->TurnButtonRect(vcl::ctMonthOn))); }, 2},
      {"the year-on button", [&] { ClickAt(*picker, Middle(picker->TurnButtonRect(vcl::ctYearOn))); }, 14},
      {"the year-back button", [&] { ClickAt(*picker, Middle(picker->TurnButtonRect(vcl::ctYearBack))); }, 2},
      {"the month-back button", [&] { ClickAt(*picker, Middle(picker->TurnButtonRect(vcl::ctMonthBack))); }, 1},
      {"PageDown twice",
       [&] {
         PressKey(vcl::VK_NEXT);
         PressKey(vcl::VK_NEXT);
       },
       3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Pump();
    ASSERT_TRUE(picker->Opened() && picker->Showing()) << "the picker closed";
    EXPECT_EQ(monthIndex() - start, step.months);
    EXPECT_EQ(Utf8(Text(view, kDate)), Utf8(before)) << "nothing chosen yet";
  }
  Screenshot("three-months-on");
  // The mark stands in the month shown; Enter puts it into the field.
  const double marked = picker->Date();
  EXPECT_EQ(cal::DateOfAutomationDay(static_cast<std::int64_t>(marked)).month,
            cal::DateOfAutomationDay(static_cast<std::int64_t>(picker->ShownMonth())).month);
  PressKey(vcl::VK_RETURN);
  Pump();
  EXPECT_FALSE(picker->Opened());
  EXPECT_EQ(Utf8(Text(view, kDate)), Utf8(vcl::ShortDateText(marked)));
  Screenshot("chosen");
}

}  // namespace
