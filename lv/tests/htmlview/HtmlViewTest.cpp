/*
 * Tests an HTML view from outside: which view's provider answers a "zid" address, how picture
 * references turn into base64, and how page, DOM and behaviour events reach the view. The tests
 * open recording views through the fixture and compare the entries in their log, in order, with
 * the calls the hooks should have had. The scheme's registration is shared between views, so a
 * browser belonging to no view shows whose provider is in force. Tests that take a class away do
 * so before opening the view, because the view looks for it while it is being opened.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/PictureReference.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/UrlMon.h"

namespace {

using platform::ComPtr;

// Stand-ins of the designer's behaviours, keeping the sink they are advised with.
class FakeTablePainter final : public DispatchStub<ITablePainter, IID_ITablePainter> {
 public:
  HRESULT Advise(ITablePainterEvents* events) override {
    sink = ComPtr<ITablePainterEvents>(events);
    return S_OK;
  }
  // Keeps the sink reachable from the test, which calls through it again after the view has been
  // deleted.
  ComPtr<ITablePainterEvents> sink;
};

class FakeDatePicker final : public DispatchStub<IDatePickerBehavior, IID_IDatePickerBehavior> {
 public:
  HRESULT Advise(IDatePickerEvents* events) override {
    sink = ComPtr<IDatePickerEvents>(events);
    return S_OK;
  }
  HRESULT HideIcon(VARIANT_BOOL) override { return S_OK; }
  ComPtr<IDatePickerEvents> sink;
};

class FakePagePainter final : public DispatchStub<IPagePainter, IID_IPagePainter> {
 public:
  HRESULT SetBreakInfo(PAGEBREAKINFO) override { return S_OK; }
  HRESULT SetShowBreaks(VARIANT_BOOL) override { return S_OK; }
  HRESULT GetBreakInfo(PAGEBREAKINFO*) override { return S_OK; }
  HRESULT GetShowBreaks(VARIANT_BOOL*) override { return S_OK; }
};

// A behaviour of no kind the view knows.
class OtherBehavior final : public DispatchStub<IDispatch, IID_IDispatch> {};

// A browser of no view, as another part of the program shows "zid" pages.
class OtherBrowser {
 public:
  OtherBrowser() : form(vcl::New<vcl::TForm>(vcl::Application)), browser(new vcl::TCppWebBrowser(form)) {
    browser->SetParent(form);
    browser->SetBounds(0, 0, 300, 200);
  }
  // The browser was constructed with the form as its owner, so deleting the form frees both.
  ~OtherBrowser() { delete form; }
  // Reads the body straight after Navigate, so it counts on the page being loaded when that call
  // returns. A missing body gives "<no body>", which keeps a failed load apart from a page whose
  // text is empty.
  std::u16string Show(const char16_t* url) {
    browser->Navigate(url);
    auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
    IHTMLElement* body = nullptr;
    if (!document || FAILED(document->get_body(&body)) || !body) return u"<no body>";
    // get_body hands out a counted reference; adopting it means it is released here on return and
    // not counted twice.
    auto held = ComPtr<IHTMLElement>::Adopt(body);
    ATL::CComBSTR text;
    body->get_innerText(&text.m_str);
    return text.m_str ? std::u16string(text.m_str) : u"";
  }

 private:
  // Declared before browser because members are initialised in this order and the browser is built
  // from the form.
  vcl::TForm* form;
  vcl::TCppWebBrowser* browser;
};

// The assertions shown while it lives, each answered "go on".
struct AssertionsAnsweredNo {
  AssertionsAnsweredNo()
      : previous(platform::SetMessageBoxHandler([this](std::u16string_view text, std::u16string_view, UINT) {
          texts.emplace_back(text);
          return IDNO;
        })) {}
  // The installed handler captured this object's address, so the earlier one must be back before
  // the object goes. For the same reason the object must stay where it was constructed.
  ~AssertionsAnsweredNo() { platform::SetMessageBoxHandler(previous); }
  // Declared before previous, whose initialiser installs the handler that appends here; the vector
  // therefore exists before the first message can arrive.
  std::vector<std::u16string> texts;
  platform::MessageBoxHandler previous;
};

// Looks the scheme up as a browser would. The factory found comes with a reference, which the
// adopting pointer gives back at the end of the statement.
bool SchemeRegistered() { return ComPtr<IClassFactory>::Adopt(html::browser::FindNameSpace(u"zid")).get() != nullptr; }

// ---- "zid" and the provider of each view ----

TEST_F(HtmlViewTest, TheSchemeAnswersForTheViewActivatedLast) {
  TRecordingHtmlView* a = Open("A");
  TRecordingHtmlView* b = Open("B");
  OtherBrowser other;
  // Both views exist before either is activated, and A answers last although it was opened first,
  // so the activation decides and not the order of opening.
  b->Activate();
  EXPECT_EQ(other.Show(u"zid://page/x"), u"B");
  a->Activate();
  EXPECT_EQ(other.Show(u"zid://page/x"), u"A");
}

TEST_F(HtmlViewTest, AnInactiveViewsLoadsAreAnsweredByItsOwnProvider) {
  TRecordingHtmlView* a = Open("A");
  TRecordingHtmlView* b = Open("B");
  // B holds the scheme from here on, so every answer A gets below has to come from A's provider
  // standing in during A's own load.
  b->Activate();
  a->Navigate(u"zid://page/x");
  EXPECT_EQ(BodyText(a), u"A") << "the page of the view that loads it";
  a->Reload();
  EXPECT_EQ(BodyText(a), u"A");
  EXPECT_TRUE(a->LoadDocumentFromStream("<html><body><img src=\"zid://page/picture\"></body></html>"));
  // Navigate and Reload log four entries each: the page is asked for, navigated, its picture asked
  // for, then complete. The stream load adds only "asked" and "complete", since its HTML is passed
  // in and just the picture goes through the scheme. That makes 4 + 4 + 2 = 10.
  EXPECT_EQ(a->log, (std::vector<std::string>{"asked", "navigated", "asked", "complete", "asked", "navigated", "asked",
                                              "complete", "asked", "complete"}))
      << "each page and its picture asked of A";
  EXPECT_EQ(b->log, std::vector<std::string>{});
  OtherBrowser other;
  EXPECT_EQ(other.Show(u"zid://page/x"), u"B") << "the active view's provider is back";
}

TEST_F(HtmlViewTest, DestroyingAViewRemovesOnlyItsRegistrationAndItsProvider) {
  TRecordingHtmlView* a = Open("A");
  TRecordingHtmlView* b = Open("B");
  a->Activate();
  b->Activate();
  // B is deleted while it is the view activated last, the case in which its provider would
  // otherwise still be the one in force.
  delete b;
  EXPECT_TRUE(SchemeRegistered()) << "A's registration stays";
  OtherBrowser other;
  // Only rules B out; what the browser shows with no view activated since is left open. A answers
  // again once it is activated.
  EXPECT_NE(other.Show(u"zid://page/x"), u"B") << "the gone view is not asked";
  a->Activate();
  EXPECT_EQ(other.Show(u"zid://page/x"), u"A");
  delete a;
  EXPECT_FALSE(SchemeRegistered());
}

TEST_F(HtmlViewTest, AViewWithoutTheProtocolAssertsAndLoadsNoZidPages) {
  // Must come before Open, since the view obtains the protocol's factory while it is being opened,
  // as the assertion counted right after Open shows.
  platform::UnregisterInprocServer(CLSID_PageProtocol);
  AssertionsAnsweredNo assertions;
  TRecordingHtmlView* view = Open("A");
  ASSERT_EQ(assertions.texts.size(), 1u);
  EXPECT_NE(assertions.texts[0].find(u"m_pProtocolFactory"), std::u16string::npos);
  EXPECT_EQ(view->Provider(), nullptr);
  // Activation has to cope with the missing factory: it returns normally and leaves the scheme
  // unregistered.
  view->Activate();
  EXPECT_FALSE(SchemeRegistered());
}

// ---- The base answer: pictures of rich-text fields ----

class HtmlViewPictureTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    // Entries are a braced id followed directly by its base64, with commas between them. The first
    // id stands here twice with different data, "QUFB" and "c2Vjb25k", so the test can see which
    // entry the lookup takes.
    item.pictures =
        u"{A0000000-0000-0000-0000-00000000000A}QUFB,{C0000000-0000-0000-0000-00000000000C}Q0ND,"
        u"{A0000000-0000-0000-0000-00000000000A}c2Vjb25k";
    project.GetDataStore()->GetDataItems()->Add(&item);
    view = Open("A");
  }
  void TearDown() override {
    // The store was given the address of a member of this fixture, so the item is taken out before
    // that member is destroyed.
    project.GetDataStore()->GetDataItems()->Remove(&item);
    HtmlViewTest::TearDown();
  }
  // The braces are kept because a reference is split by its braced parts; without them the data
  // item's id would be read as part of the property.
  static std::u16string ItemId() { return groundwork::GUIDToString(TPictureItem::kId, /*withoutBraces=*/false); }

  TPictureItem item;
  TRecordingHtmlView* view = nullptr;
};

TEST_F(HtmlViewPictureTest, AReferenceIsAnsweredWithThePicturesBase64) {
  const std::u16string a = u"{A0000000-0000-0000-0000-00000000000A}";
  const std::u16string c = u"{C0000000-0000-0000-0000-00000000000C}";
  struct Case {
    const char* what;
    std::u16string domain, item;
    const char* answer;  // null: not answered
  };
  // An answer needs the domain spelled exactly "picture", then the picture's id, the data item's
  // id and the property, in that order. The refused cases change one of these at a time.
  const Case cases[] = {
      {"picture, item, property", u"picture", a + ItemId() + u"Notes", "QUFB"},
      {"the other picture", u"picture", c + ItemId() + u"Notes", "Q0ND"},
      {"a second entry of an id loses", u"picture", a + ItemId() + u"Notes", "QUFB"},
      {"the parts in the other order", u"picture", ItemId() + a + u"Notes", nullptr},
      {"one braced part", u"picture", a + u"Notes", nullptr},
      {"three braced parts", u"picture", a + ItemId() + u"{x}Notes", nullptr},
      {"a picture the list lacks", u"picture", u"{B0000000-0000-0000-0000-00000000000B}" + ItemId() + u"Notes",
       nullptr},
      {"another property", u"picture", a + ItemId() + u"Title", nullptr},
      {"a data item that is not there", u"picture", a + c + u"Notes", nullptr},
      {"the domain in another case", u"Picture", a + ItemId() + u"Notes", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    VARIANT_BOOL binary = VARIANT_FALSE;
    // A value no answer contains, so a refused reference can be seen to leave the caller's data as
    // it was.
    std::string data = "before";
    const bool answered = view->ProvideProtocolData(u"", u"zid", test.domain, test.item, binary, data);
    EXPECT_EQ(answered, test.answer != nullptr);
    EXPECT_EQ(data, test.answer ? test.answer : "before");
    EXPECT_EQ(binary, test.answer ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

TEST_F(HtmlViewPictureTest, TheProviderGivesBackWhatItWasGivenWhenTheViewDoesNotAnswer) {
  ATL::CComBSTR url(u"zid://other/x"), protocol(u"zid"), domain(u"other"), itemText(u"x");
  // The text goes in through the same pointer it comes back by, and passes through a narrow string
  // on the way. Umlauts, a dash and Chinese characters would show any loss in the conversion.
  BSTR data = platform::SysAllocString(u"Grüße – 中文");
  VARIANT_BOOL binary = VARIANT_FALSE;
  EXPECT_EQ(view->Provider()->GetData(url, protocol, domain, itemText, &binary, &data), S_OK);
  EXPECT_EQ(std::u16string(data), u"Grüße – 中文") << "UTF-8 both ways keeps every character";
  EXPECT_EQ(binary, VARIANT_FALSE);
  platform::SysFreeString(data);

  const std::u16string reference = u"{C0000000-0000-0000-0000-00000000000C}" + ItemId() + u"Notes";
  ATL::CComBSTR pictureDomain(u"picture"), pictureItem(reference.c_str());
  // The string was freed just above, so the pointer is cleared before it goes in again as an
  // in-out argument. This also covers an answer given to a caller who passes no data.
  data = nullptr;
  EXPECT_EQ(view->Provider()->GetData(url, protocol, pictureDomain, pictureItem, &binary, &data), S_OK);
  EXPECT_EQ(std::u16string(data), u"Q0ND");
  EXPECT_EQ(binary, VARIANT_TRUE);
  platform::SysFreeString(data);
}

TEST(PictureReferenceTest, TheTwoBracedPartsAndTheRest) {
  struct Case {
    std::u16string item;
    bool parsed;
    std::u16string picture, dataItem, property;
  };
  // Exactly two parts must be found: "{p}{d}{e}" has three and fails, while "{p\n}{d}{e}" passes
  // because its first brace pair holds a line break and does not count. The property is what
  // remains once the two parts, written one after the other, are cut out, so "{p}x{d}Notes" stays
  // whole.
  const Case cases[] = {
      {u"{p}{d}Notes", true, u"{p}", u"{d}", u"Notes"},
      {u"Notes{p}{d}", true, u"{p}", u"{d}", u"Notes"},
      {u"{p}x{d}Notes", true, u"{p}", u"{d}", u"{p}x{d}Notes"},  // only the joined parts go
      {u"{}}{d}", true, u"{}}", u"{d}", u""},                    // a part holds at least one character
      {u"{{p}{d}", true, u"{{p}", u"{d}", u""},
      {u"{p\n}{d}{e}", true, u"{d}", u"{e}", u"{p\n}"},  // no line break inside a part
      {u"{p}", false, u"", u"", u""},
      {u"{p}{d}{e}", false, u"", u"", u""},
      {u"{}{}", false, u"", u"", u""},
      {u"{p", false, u"", u"", u""},
      {u"", false, u"", u"", u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(platform::ToUtf8(test.item));
    TPictureReference reference;
    ASSERT_EQ(ParsePictureReference(test.item, reference), test.parsed);
    // For a refused text the contents of the reference are not checked, so callers should look at
    // the result first.
    if (!test.parsed) continue;
    EXPECT_EQ(reference.pictureId, test.picture);
    EXPECT_EQ(reference.dataItemId, test.dataItem);
    EXPECT_EQ(reference.property, test.property);
  }
}

// ---- Page load, DOM events and the designers' events ----

TEST_F(HtmlViewTest, EachLoadBindsTheDesignersForItsMode) {
  TRecordingHtmlView* view = Open("A");
  view->Navigate(u"zid://page/x");
  // The lists gain one entry a load, so the new mode shows up with the Reload: the table designer
  // goes from "none" to "design", while the selector gets "design" both times.
  view->SetPageMode(EHtmlPageMode::kDesign);
  view->Reload();
  EXPECT_EQ(Designers().tableDesigner, (std::vector<std::string>{"none", "design"}))
      << "the table designer edits design pages only";
  EXPECT_EQ(Designers().tableSelector, (std::vector<std::string>{"design", "design"}));
  EXPECT_NE(view->BehaviorFactory(), nullptr);
}

TEST_F(HtmlViewTest, AViewWithoutADesignerAssertsAndGoesOn) {
  platform::RevokeClassObject(CLSID_TableSelector);
  AssertionsAnsweredNo assertions;
  TRecordingHtmlView* view = Open("A");
  ASSERT_EQ(assertions.texts.size(), 1u);
  EXPECT_NE(assertions.texts[0].find(u"m_pTableSelector"), std::u16string::npos);
  // The message carries the line of the asserting statement, so moving that statement in its
  // source means changing this number.
  EXPECT_NE(assertions.texts[0].find(u"Line: 111"), std::u16string::npos);
  view->Navigate(u"zid://page/x");
  EXPECT_EQ(BodyText(view), u"A");
  // One missing designer does not keep the others from being bound when the page loads.
  EXPECT_EQ(Designers().tableDesigner.size(), 1u);
}

TEST_F(HtmlViewTest, PageEventsReachTheHooksUntilThePageUnloads) {
  TRecordingHtmlView* view = Open("A");
  view->Navigate(u"zid://page/x");
  // Drops the entries of the page load, leaving only what the fired events add.
  view->log.clear();
  auto who = ById(view, u"who");
  ASSERT_TRUE(who);
  EXPECT_FALSE(Fire(who.get(), u"onclick"));
  EXPECT_FALSE(Fire(who.get(), u"onkeydown"));
  // Fire gives true when the handler cancelled the event.
  EXPECT_TRUE(Fire(who.get(), u"ondragstart")) << "a plain view refuses the browser's drag and drop";
  EXPECT_FALSE(Fire(who.get(), u"onresizestart"));
  view->allowDrag = true;
  view->cancelResize = true;
  EXPECT_FALSE(Fire(who.get(), u"ondragstart"));
  EXPECT_TRUE(Fire(who.get(), u"onresizestart"));
  // The drag and resize hooks are logged twice each, once for either setting of the flags, so they
  // are consulted whether or not the event ends up cancelled.
  EXPECT_EQ(view->log, (std::vector<std::string>{"click", "keydown", "dragstart body", "resizestart", "dragstart body",
                                                 "resizestart"}));

  view->log.clear();
  // The element is still held here, so events can be fired at the old page after its handlers are
  // gone. With allowDrag set the drag would return false anyway; the empty log is what proves the
  // detaching.
  view->OnFormClose();
  EXPECT_FALSE(Fire(who.get(), u"onclick"));
  EXPECT_FALSE(Fire(who.get(), u"ondragstart"));
  EXPECT_EQ(view->log, std::vector<std::string>{}) << "every function object detached itself";
}

TEST_F(HtmlViewTest, BehavioursGetTheirSinksAndASecondPagePainterReplacesTheFirst) {
  TRecordingHtmlView* view = Open("A");
  ComPtr<FakeTablePainter> table(new FakeTablePainter());
  ComPtr<FakePagePainter> first(new FakePagePainter()), second(new FakePagePainter());
  ComPtr<OtherBehavior> other(new OtherBehavior());
  EXPECT_EQ(view->OnBehaviorCreated(other.get()), 0) << "a behaviour of no known kind is left alone";
  EXPECT_EQ(view->OnBehaviorCreated(table.get()), 0);
  view->OnBehaviorCreated(first.get());
  view->OnBehaviorCreated(second.get());
  EXPECT_EQ(view->PagePainter(), static_cast<IPagePainter*>(second.get()));
  ASSERT_TRUE(table->sink);

  // An aligned control is placed by its parent, which would undo the SetLeft below. With the
  // browser at -200, the click at 215 lies at 215 - 200 = 15 in the panel.
  view->wbBrowser->SetAlign(vcl::alNone);
  view->wbBrowser->SetLeft(-200);
  // The 7 comes from the view through the sink; once the view is deleted the same call gives S_OK.
  EXPECT_EQ(table->sink->OnClick(215, 9, nullptr, tpeColIconClick, 3, VARIANT_TRUE), 7);
  EXPECT_EQ(view->log, std::vector<std::string>{"table 15,9 1 3 right"}) << "x in the panel's coordinates";

  delete view;
  EXPECT_EQ(table->sink->OnClick(215, 9, nullptr, tpeColIconClick, 3, VARIANT_TRUE), S_OK)
      << "a sink outliving its view answers and calls nothing";
}

TEST_F(HtmlViewTest, TheDateSinkPassesOnlyElements) {
  TRecordingHtmlView* view = Open("A");
  view->Navigate(u"zid://page/x");
  ComPtr<FakeDatePicker> picker(new FakeDatePicker());
  view->OnBehaviorCreated(picker.get());
  ASSERT_TRUE(picker->sink);
  ComPtr<OtherBehavior> notAnElement(new OtherBehavior());
  // This object offers IDispatch but is no HTML element. The sink answers S_OK in both cases, so
  // only the log tells them apart.
  EXPECT_EQ(picker->sink->OnClick(notAnElement.get()), S_OK);
  EXPECT_EQ(picker->sink->OnClick(ById(view, u"who").get()), S_OK);
  EXPECT_EQ(view->log.back(), "date");
  EXPECT_EQ(std::count(view->log.begin(), view->log.end(), "date"), 1) << "only an element reaches the view";
}
}  // namespace
