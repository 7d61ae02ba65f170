// Scripts of a page, and the event being dispatched with its source element.
#include <gtest/gtest.h>

#include <functional>

#include "webtext/dom/HtmlEvents.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::ComPtr;
using webtexttest::Page;

TEST(HtmlEvents, ScriptsOfAPage) {
  EXPECT_TRUE(DoesHtmlDocContainScript(Page("<p>x</p><script>var a = 1;</script>").doc.get()));
  EXPECT_FALSE(DoesHtmlDocContainScript(Page("<p>no scripts</p>").doc.get()));
  EXPECT_FALSE(DoesHtmlDocContainScript(nullptr));
}

// A handler on the test's stack that runs an action while the event is dispatched.
class Handler final : public webtexttest::StackDispatch<IDispatch> {
 public:
  explicit Handler(std::function<void()> action) : action_(std::move(action)) {}
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    action_();
    return S_OK;
  }

 private:
  std::function<void()> action_;
};

TEST(HtmlEvents, LastEventAndItsSourceInsideAHandlerOnly) {
  IHTMLElement* sourceSeen = nullptr;
  LONG keySeen = 0;
  Page* current = nullptr;
  Handler onClick([&] {
    IHTMLEventObj* event = nullptr;
    GetLastEvent(current->doc.get(), &event);
    ASSERT_NE(event, nullptr);
    event->get_keyCode(&keySeen);
    event->Release();
    GetEventSrc(current->doc.get(), &sourceSeen);
  });
  Page page("<div id=d><b id=b>x</b></div>");
  current = &page;
  auto div = page.ById<IHTMLElement2>(u"d", IID_IHTMLElement2);
  VARIANT_BOOL attached = VARIANT_FALSE;
  ASSERT_EQ(div->attachEvent(ATL::CComBSTR(u"onclick"), &onClick, &attached), S_OK);

  html::EventInfo info;
  info.type = u"onclick";
  info.keyCode = 13;
  html::DispatchEvent(*html::NodeFromInterface(page.ById(u"b").get()), info);
  EXPECT_EQ(keySeen, 13);
  ASSERT_NE(sourceSeen, nullptr);
  EXPECT_EQ(html::NodeFromInterface(sourceSeen), html::NodeFromInterface(page.ById(u"b").get()));
  sourceSeen->Release();

  // Outside an event, and for what is no HTML document, the out pointers stay as they were.
  auto* const marker = reinterpret_cast<IHTMLElement*>(&onClick);
  IHTMLElement* source = marker;
  GetEventSrc(page.doc.get(), &source);
  EXPECT_EQ(source, marker);
  GetEventSrc(nullptr, &source);
  GetEventSrc(&onClick, &source);
  EXPECT_EQ(source, marker);
  auto* const eventMarker = reinterpret_cast<IHTMLEventObj*>(&onClick);
  IHTMLEventObj* event = eventMarker;
  GetLastEvent(nullptr, &event);
  GetLastEvent(&onClick, &event);
  EXPECT_EQ(event, eventMarker);
}

}  // namespace
