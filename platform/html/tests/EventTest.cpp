// Events: attach and detach, dispatch to the target with bubbling, cancelBubble, the
// window's event object and returnValue; the window's own events.
#include <gtest/gtest.h>

#include "platform/html/tests/HtmlTestSupport.h"

namespace event_test {

using namespace htmltest;

// Handlers live on the test's stack: they are declared before the page, so that the page
// (which holds references to them) goes first.
struct Page {
  // The dispatch target in these tests is the <b>; its cell "c" and table "t" are ancestors, so an
  // event sent to "b" has to climb to reach their handlers.
  Com<IHTMLDocument2> doc = Load("<table id=t><tr><td id=c><b id=b>x</b></td></tr></table>");
  Com<IHTMLDocument3> d3;
  Com<IHTMLWindow2> window;
  Page() {
    EXPECT_EQ(doc.Query(IID_IHTMLDocument3, d3), S_OK);
    EXPECT_EQ(doc->get_parentWindow(window.Out()), S_OK);
  }
  // The element must exist and the name must carry its "on" prefix. A failed ASSERT ends this
  // helper alone, so the calling test runs on and fails later at its log check.
  void Attach(const char16_t* id, const char16_t* event, Handler& h) {
    Com<IHTMLElement2> e2;
    ASSERT_EQ(ById(doc, id).Query(IID_IHTMLElement2, e2), S_OK);
    VARIANT_BOOL ok = VARIANT_FALSE;
    Bstr name(event);
    ASSERT_EQ(e2->attachEvent(name, &h, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
  }
  // The interface pointer is a temporary that goes at the end of the statement; the node stays
  // because it belongs to the tree that doc holds. The id must exist, since the result is
  // dereferenced unchecked.
  html::Node& NodeOf(const char16_t* id) { return *html::NodeFromInterface(ById(doc, id).get()); }
};

TEST(HtmlEvents, BubbleFromTargetToDocument) {
  std::vector<std::string> log;
  Handler onCell("cell", &log), onTable("table", &log), onDoc("document", &log), other("other event", &log);
  Page page;
  page.Attach(u"c", u"onclick", onCell);
  page.Attach(u"t", u"onClick", onTable);  // names compare without case
  // Sits on the same table under another event, so its entry in the log would show that dispatch
  // ignores the name.
  page.Attach(u"t", u"onmousedown", other);
  Bstr click(u"onclick");
  page.d3->attachEvent(click, &onDoc, nullptr);

  html::EventInfo ev;
  ev.type = u"onclick";
  EXPECT_TRUE(html::DispatchEvent(page.NodeOf(u"b"), ev));
  EXPECT_EQ(log, (std::vector<std::string>{"cell", "table", "document"}));

  // Detached handlers are not called and lose their reference.
  Com<IHTMLElement2> cell;
  ById(page.doc, u"c").Query(IID_IHTMLElement2, cell);
  cell->detachEvent(click, &onCell);
  // A count of zero means that the page held the sole reference to the handler, and that detaching
  // gave it back.
  EXPECT_EQ(onCell.refs(), 0u);
  log.clear();
  html::DispatchEvent(page.NodeOf(u"b"), ev);
  EXPECT_EQ(log, (std::vector<std::string>{"table", "document"}));

  // A name without "on" or a null handler is refused.
  Bstr bad(u"click");
  // Starts as true so that the false read below must have been written by the refused call.
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(cell->attachEvent(bad, &onCell, &ok), E_INVALIDARG);
  EXPECT_EQ(ok, VARIANT_FALSE);
  EXPECT_EQ(cell->attachEvent(click, nullptr, &ok), E_INVALIDARG);
}

TEST(HtmlEvents, WindowEventObjectCancelBubbleAndReturnValue) {
  std::vector<std::string> log;
  Com<IHTMLElement> source;
  LONG button = 0, x = 0, y = 0, key = 0;
  // The handler has to be built before the page, so its lambda reaches the page through this
  // pointer, which is set once the page exists.
  Page* current = nullptr;
  // Ignores its argument and asks the window instead, which shows that window.event is set while
  // handlers run.
  Handler onCell("cell", &log, [&](IHTMLEventObj*) {
    Com<IHTMLEventObj> ev;
    ASSERT_EQ(current->window->get_event(ev.Out()), S_OK);
    ASSERT_TRUE(ev);
    ev->get_srcElement(source.Out());
    ev->get_button(&button);
    ev->get_x(&x);
    ev->get_y(&y);
    ev->get_keyCode(&key);
    // A false returnValue makes DispatchEvent return false but does not stop the bubbling: "table"
    // is still logged after "cell".
    ev->put_returnValue(VarBool(false));
  });
  // Cancelling the bubble lets this handler finish and keeps the event from the document, so
  // "document" is missing from the log.
  Handler onTable("table", &log, [](IHTMLEventObj* ev) { ev->put_cancelBubble(VARIANT_TRUE); });
  Handler onDoc("document", &log);
  Page page;
  current = &page;
  page.Attach(u"c", u"onmousedown", onCell);
  page.Attach(u"t", u"onmousedown", onTable);
  Bstr down(u"onmousedown");
  page.d3->attachEvent(down, &onDoc, nullptr);

  html::EventInfo ev;
  ev.type = u"onmousedown";
  ev.button = 2;
  ev.x = 15;
  ev.y = 7;
  ev.keyCode = 13;
  EXPECT_FALSE(html::DispatchEvent(page.NodeOf(u"b"), ev));
  EXPECT_EQ(log, (std::vector<std::string>{"cell", "table"}));
  // The source is the <b> the event was sent to, not the cell whose handler asked.
  EXPECT_EQ(Outer(source.get()), u"<B id=\"b\">x</B>");
  EXPECT_EQ(button, 2);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(key, 13);
  // Outside a dispatch the window has no event.
  Com<IHTMLEventObj> after;
  ASSERT_EQ(page.window->get_event(after.Out()), S_OK);
  EXPECT_FALSE(after);
}

TEST(HtmlEvents, FireEventAndClickReachHandlers) {
  std::vector<std::string> log;
  Handler cancel("cell", &log, [](IHTMLEventObj* ev) { ev->put_returnValue(VarBool(false)); });
  Handler clicked("click", &log);
  Page page;
  page.Attach(u"c", u"onchange", cancel);
  Com<IHTMLElement3> e3;
  ById(page.doc, u"b").Query(IID_IHTMLElement3, e3);
  Bstr change(u"onchange");
  VARIANT_BOOL result = VARIANT_TRUE;
  // Fired at "b", the event bubbles to the cell's handler, whose false returnValue comes back
  // through the last argument.
  ASSERT_EQ(e3->fireEvent(change, nullptr, &result), S_OK);
  EXPECT_EQ(result, VARIANT_FALSE);

  VARIANT prop;
  platform::VariantInit(&prop);
  prop.vt = VT_DISPATCH;
  // The variant borrows the handler without adding a reference, so it must not be cleared; the
  // zero count at the end relies on this.
  prop.pdispVal = &clicked;
  auto cell = ById(page.doc, u"c");
  cell->put_onclick(prop);
  ASSERT_EQ(ById(page.doc, u"b")->click(), S_OK);
  EXPECT_EQ(log, (std::vector<std::string>{"cell", "click"}));
  VARIANT empty;
  platform::VariantInit(&empty);
  // An empty variant takes the handler off again and releases it.
  cell->put_onclick(empty);
  EXPECT_EQ(clicked.refs(), 0u);
}

TEST(HtmlEvents, WindowEventsReachOnlyTheWindow) {
  std::vector<std::string> log;
  Handler onUnload("unload", &log), onDocUnload("document", &log);
  Page page;
  Com<IHTMLWindow3> w3;
  ASSERT_EQ(page.window.Query(IID_IHTMLWindow3, w3), S_OK);
  Bstr unload(u"onunload");
  VARIANT_BOOL ok;
  ASSERT_EQ(w3->attachEvent(unload, &onUnload, &ok), S_OK);
  page.d3->attachEvent(unload, &onDocUnload, nullptr);
  // The window object may go and come back: its handlers stay with the document.
  w3.Reset();
  // With w3 gone as well, the test holds no window pointer, so the handler has to be found through
  // the document.
  page.window.Reset();
  html::EventInfo ev;
  ev.type = u"onunload";
  html::Document& doc = *static_cast<html::Document*>(html::NodeFromInterface(page.doc.get()));
  EXPECT_TRUE(html::DispatchWindowEvent(doc, ev));
  EXPECT_EQ(log, (std::vector<std::string>{"unload"}));
  // Both pointers refer to the one document, so both must go before it can release the handler;
  // the reference taken above must not be used from here on.
  page.doc.Reset();
  page.d3.Reset();
  EXPECT_EQ(onUnload.refs(), 0u);  // released with the document
}

}  // namespace event_test
