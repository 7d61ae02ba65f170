// A page field holding a long text, pasted as a user pastes it: the main window's idle
// passes ask whether the view may be left (the field's value checked, or stored) and what
// Paste may do. A pass with nothing typed since the last reads neither the field's text
// nor the clipboard's; a key makes the next pass read the field once; and a value the
// field refuses is still refused when the user leaves it, however often it was accepted
// before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lv/customdata/FieldPageView.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using platform::ComPtr;

// A clipboard of the process that counts the reads of its content.
class CountingClipboard : public vcl::TMemoryClipboardStore {
 public:
  std::optional<std::vector<std::uint8_t>> Data(const std::string& mimeType, std::size_t limit) const override {
    ++reads;
    return TMemoryClipboardStore::Data(mimeType, limit);
  }
  mutable int reads = 0;
};

// The page views whose fields are checked before they are left: a form and a data page.
struct FieldPage {
  const char* what;
  const char16_t* node;        // the project tree's node that opens it
  const char16_t* textSource;  // the long text field's "clv:datasrc", or null: by id
  const char16_t* textId;      // ... its id
  const char16_t* dateSource;  // a date field's, likewise
  const char16_t* dateId;
  std::function<int(vcl::TCustomForm*)> checks;  // how many checks the view ran
};

int FormChecks(vcl::TCustomForm* view) {
  auto* form = dynamic_cast<TFormView*>(view);
  return form ? form->m_leaveCheck.Checks() : -1;
}
int DataPageChecks(vcl::TCustomForm* view) {
  auto* page = dynamic_cast<TFieldPageView*>(view);
  return page ? page->LeaveCheck().Checks() : -1;
}

const FieldPage kPages[] = {
    {"the charter's Project name (a form)", u"Project Charter", nullptr, u"F31279CC-2EDD-52AE-87A2-18AB2637C55F",
     nullptr, u"D84710CE-BC81-573D-94B6-A9B393BB2D49", FormChecks},
    {"the project data's Name (a data page)", u"Shorten order cycle time", u"/project/name", nullptr,
     u"/project/startdate", nullptr, DataPageChecks},
};

class LongFieldPasses : public e2e::E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    previousStore = vcl::SetClipboardStore(&clipboard);
  }
  void TearDown() override {
    E2eTest::TearDown();
    vcl::SetClipboardStore(previousStore);
  }
  // The main window's pass asked for at once (it asks whether the view may be left), then
  // the application's own.
  void Pass() {
    Main().Perform(kIdlePassMessage, 0, 0);
    Pump();
  }
  ComPtr<IHTMLElement> Field(vcl::TCppWebBrowser& browser, const char16_t* source, const char16_t* id) {
    if (source) return FirstPageElementWith(browser, u"clv:datasrc", source);
    return FirstPageElementWith(browser, u"id", id);
  }
  static std::u16string TextOf(IHTMLElement& field) {
    ATL::CComBSTR shown;
    field.get_innerText(&shown.m_str);
    return shown.m_str ? std::u16string(shown.m_str, shown.Length()) : std::u16string();
  }
  static bool BalloonShown() {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) return true;
    return false;
  }
  void Run(const FieldPage& page);
  CountingClipboard clipboard;
  vcl::IClipboardStore* previousStore = nullptr;
};

// 20,000 characters pasted at the end of the page's text field, then passes with nothing
// typed, a key, and a date field of the page made no date and left.
void LongFieldPasses::Run(const FieldPage& page) {
  Start();
  std::u16string longText;
  for (int i = 0; longText.size() < 20000; ++i) longText += i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26);
  DoubleClickTreeNode(page.node);
  auto* view = dynamic_cast<THtmlView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  vcl::TCppWebBrowser& browser = *view->wbBrowser;
  const ComPtr<IHTMLElement> text = Field(browser, page.textSource, page.textId);
  const ComPtr<IHTMLElement> date = Field(browser, page.dateSource, page.dateId);
  ASSERT_TRUE(text && date) << "the page has both fields";

  ClickPageElement(browser, *text, u"the text field");
  PressKey(vcl::VK_END);
  vcl::Clipboard().SetAsText(longText);
  Pass();
  PressKey('V', vcl::ssCtrl);
  Pass();
  ASSERT_GE(TextOf(*text).size(), longText.size()) << "the paste filled the field";
  const int checked = page.checks(ActiveView());
  const int reads = clipboard.reads;
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_EQ(page.checks(ActiveView()), checked) << "passes with nothing typed read the field";
  EXPECT_EQ(clipboard.reads, reads) << "passes with nothing typed read the clipboard's content";
  TypeText(u"z");
  Pass();
  EXPECT_EQ(page.checks(ActiveView()), checked + 1) << "the pass after a key reads the field once";
  Pass();
  EXPECT_EQ(page.checks(ActiveView()), checked + 1);
  // The caret back at the text's start brings the page back to its left edge.
  PressKey(vcl::VK_HOME);
  Pass();

  // The date field, accepted as it stands at a pass, then made no date and left.
  ClickPageElement(browser, *date, u"the date field");
  Pass();
  ASSERT_FALSE(BalloonShown()) << "the stored date is accepted";
  const int accepted = page.checks(ActiveView());
  const std::u16string stored = TextOf(*date);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"abc");
  PressKey(vcl::VK_TAB);
  Pass();
  EXPECT_TRUE(BalloonShown()) << "no date is refused when the field is left";
  EXPECT_GT(page.checks(ActiveView()), accepted) << "the changed date was checked again";
  Screenshot("refused");
  // The stored date typed back: the field may be left again.
  PressKey('A', vcl::ssCtrl);
  TypeText(stored);
  PressKey(vcl::VK_TAB);
  Pass();
}

TEST_F(LongFieldPasses, AFormFieldIsReadOnlyAfterAChangeAndARefusedValueIsStillRefused) { Run(kPages[0]); }

TEST_F(LongFieldPasses, ADataPageFieldIsReadOnlyAfterAChangeAndARefusedValueIsStillRefused) { Run(kPages[1]); }

}  // namespace
