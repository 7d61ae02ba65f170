// What every task pane writes the same way: its record for the host, its page location and
// its page's help link.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/ResourceUtil.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Calls the helpers that fill the host's fixed-size record and buffer and that put help text into
// a loaded page, then reads back what they wrote. The memory is filled with other characters
// beforehand, so a missing terminator shows up in the comparison. The help test loads a one-line
// page in the headless browser and lets CHelp play the view model.
constexpr GUID kPane = {0x1449399C, 0x2631, 0x469F, {0xA8, 0x98, 0xBF, 0x30, 0x06, 0xFE, 0xAB, 0xD5}};

TEST(TaskPaneSupportTest, TheRecordTakesTheTitleCutAndTerminatedWithTheKindFlagsAndId) {
  TaskPaneInfo info{};
  std::fill(std::begin(info.title), std::end(info.title), u'x');
  FillPaneInfo(&info, u"Project Data Tasks", kPane, tpfPageByLocation);
  EXPECT_EQ(std::u16string(info.title), u"Project Data Tasks");
  // The call above names no kind, so this is the default one.
  EXPECT_EQ(info.kind, kToolPaneKind);
  EXPECT_EQ(info.flags, tpfPageByLocation);
  EXPECT_EQ(info.paneId, kPane);

  const std::u16string longTitle(300, u'a');
  // Reuses the filled record, so the zeros must overwrite the kind and flags of the first call. Of
  // the 300 characters 255 fit, followed by the terminator.
  FillPaneInfo(&info, longTitle, kPane, 0, 0);
  EXPECT_EQ(std::u16string(info.title), longTitle.substr(0, 255)) << "the last place keeps the terminator";
  EXPECT_EQ(info.kind, 0);
  EXPECT_EQ(info.flags, 0);
  FillPaneInfo(nullptr, u"none", kPane);  // a null record is left alone
}

TEST(TaskPaneSupportTest, ThePageLiesInTheLocaleFolderAsSpeltAndAnOverlongTextIsCutToTheBuffer) {
  std::string buffer(kTaskPaneBufferBytes, '#');
  WritePanePage(buffer.data(), "metrics_tasks.htm");
  EXPECT_EQ(std::string(buffer.c_str()),
            platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/metrics_tasks.htm");

  const std::string overlong(kTaskPaneBufferBytes + 10, 'p');
  WritePaneBuffer(buffer.data(), overlong);
  // Without a terminator inside the buffer the text would run on to the string's own end and count
  // one more character than expected.
  EXPECT_EQ(std::string(buffer.c_str()).size(), static_cast<size_t>(kTaskPaneBufferBytes - 1));
}

class CHelp : public presenters::IHelpTaskPane {
 public:
  // Keeps the pointer only, so the text must outlive this object; the literals in the cases do.
  explicit CHelp(const char16_t* text) : m_text(text) {}
  int GetHelpCommand() override { return 0; }
  int GetHelpContext() override { return 0; }
  const char16_t* GetHelpText() override { return m_text; }

 private:
  const char16_t* m_text;
};

// A page keeps its own help text unless the view model has one to give.
TEST(TaskPaneSupportTest, TheHelpLinkTakesTheViewModelsTextOnlyWhenThereIsOne) {
  struct Case {
    const char* what;
    const char16_t* text;  // null: no view model
    const char16_t* expected;
  };
  // The last row's <b> is read back as <B>: the text goes in as markup, which the page parses and
  // writes out again in its own spelling.
  const Case cases[] = {
      {"no view model", nullptr, u"Own help"},
      {"no text", u"", u"Own help"},
      {"a text", u"Help on <b>data</b>", u"Help on <B>data</B>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    html::browser::HtmlBrowser browser;
    ASSERT_EQ(browser.Load("<html><body><span id='helptext'>Own help</span></body></html>",
                           u"file:///lv/1033/panes/test.htm", /*trusted=*/true),
              S_OK);
    // Built in every case, but with a null text it is not passed on, so GetHelpText does not run
    // then.
    CHelp help(c.text);
    FillPaneHelpText(browser.Document(), c.text ? &help : nullptr, u"helptext");
    IHTMLElement* element = nullptr;
    // The element comes with a reference that the test has to release, which it does once the text
    // is read.
    ASSERT_TRUE(FindElementByID(u"helptext", browser.Document(), &element) && element);
    ATL::CComBSTR inner;
    element->get_innerHTML(&inner.m_str);
    element->Release();
    EXPECT_EQ(std::u16string(inner.m_str ? inner.m_str : u""), c.expected);
  }
  FillPaneHelpText(nullptr, nullptr);  // no page, nothing to do
}

}  // namespace
