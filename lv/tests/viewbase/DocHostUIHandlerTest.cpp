// The browser host handler: context menus, host flags, the external object and the key
// filter, on pages of a real browser control.

#include <gtest/gtest.h>

#include <string>

#include "lv/viewbase/DocHostUIHandler.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using namespace vcltest;
using platform::ComPtr;

namespace {

constexpr WPARAM kBackspace = 0x08, kEnter = 0x0D, kLeft = 0x25, kRight = 0x27, kF5 = 0x74;

// A minimal automation object to hand to the handler. The tests compare its address and do not
// call it.
class CExternal : public CDispatchImpl<CExternal> {
 public:
  void close() {}
  static const CDispatchEntry<CExternal>* DispatchTable() {
    static const CDispatchEntry<CExternal> table[] = {DispEntry<&CExternal::close>(u"close"), DispEnd<CExternal>()};
    return table;
  }
};

// Hosts a real browser control on a shown form. A test loads a page, which also installs the
// handler on its document, then focuses an element and asks through Reaches whether a key would
// get to the browser.
class HostHandler : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    browser = new TCppWebBrowser(form);
    browser->SetParent(form);
    handler = new CDocHostUIHandlerImpl(browser);
    // The fixture holds a reference of its own, so the handler stays usable in a test whatever the
    // document does with its reference. TearDown gives it back.
    handler->AddRef();
    form->Show();
  }
  void TearDown() override {
    handler->Release();
    VclTest::TearDown();
  }
  void Load(const char* body, bool designMode = false) {
    std::string page = std::string("<html><body>") + body + "</body></html>";
    // A failed ASSERT leaves this helper but not the test that called it, so one failed load can
    // be followed by further failures.
    ASSERT_EQ(browser->Browser().Load(page, u"res://lv/host.htm", /*trusted=*/true), S_OK);
    if (designMode) {
      ATL::CComBSTR on(u"On");
      Document()->put_designMode(on);
    }
    // The handler is installed on the document, so this has to come after the load that creates
    // it.
    handler->AttachToDocument();
  }
  IHTMLDocument2* Document() { return static_cast<IHTMLDocument2*>(browser->Document()); }
  void Focus(const char16_t* id) {
    void* doc3 = nullptr;
    ASSERT_EQ(Document()->QueryInterface(IID_IHTMLDocument3, &doc3), S_OK);
    // QueryInterface has already counted a reference for the caller. Adopt takes that one over
    // without adding another, and it is released at the end of the scope.
    auto document = ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(doc3));
    IHTMLElement* element = nullptr;
    ATL::CComBSTR name(id);
    ASSERT_EQ(document->getElementById(name, &element), S_OK);
    // The lookup can succeed and still give no element when the id is not on the page.
    ASSERT_NE(element, nullptr);
    auto held = ComPtr<IHTMLElement>::Adopt(element);
    void* element2 = nullptr;
    ASSERT_EQ(element->QueryInterface(IID_IHTMLElement2, &element2), S_OK);
    ComPtr<IHTMLElement2>::Adopt(static_cast<IHTMLElement2*>(element2))->focus();
  }
  // Whether the handler lets the browser act on the key, as the browser asks it.
  bool Reaches(WPARAM key, bool ctrl = false, bool alt = false, UINT message = 0) {
    MSG msg{};
    // Windows sends a key pressed with Alt but without Ctrl as a system key message, and this does
    // the same unless the caller names the message.
    msg.message = message ? message : (alt && !ctrl ? ::WM_SYSKEYDOWN : ::WM_KEYDOWN);
    msg.wParam = key;
    // The browser asks whether the host keeps the key from it, so the answer is turned round.
    return !browser->Browser().HostWithholdsKey(msg, ctrl, alt);
  }
  TForm* form = nullptr;
  TCppWebBrowser* browser = nullptr;
  CDocHostUIHandlerImpl* handler = nullptr;
};

// One element for each kind of focus the key rules tell apart: a single-line field, a text area,
// an editable block that is not a field, and a button where nothing is typed.
constexpr const char* kFields =
    "<p id='text'>Plain text</p><input id='input' type='text'><textarea id='area'></textarea>"
    "<div id='editable' contenteditable='true'>Edit me</div><button id='button'>Go</button>";

}  // namespace

TEST_F(HostHandler, IsInstalledOnTheDocumentAndCountsItsReferences) {
  Load("<p>x</p>");
  EXPECT_EQ(ComPtr<IDocHostUIHandler>::Adopt(html::browser::UIHandlerOf(browser->Document())).get(), handler);
  void* object = nullptr;
  EXPECT_EQ(handler->QueryInterface(IID_IDocHostUIHandler, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDocHostUIHandler*>(handler));
  // Gives back the reference from the successful query. Without it the count checked below would
  // be 4 and not 3.
  static_cast<IUnknown*>(object)->Release();
  // A refused interface must also set the pointer to null, so that a caller does not go on with
  // the old one.
  EXPECT_EQ(handler->QueryInterface(IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(handler->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  EXPECT_EQ(handler->AddRef(), 3u) << "the owner's and the document's";
  EXPECT_EQ(handler->Release(), 2u);
}

TEST_F(HostHandler, TheHostFlagsAddReconversionAndTheme) {
  handler->SetHostFlags(0x4);
  DOCHOSTUIINFO info{};
  OLECHAR css[] = u"p {}";
  info.pchHostCss = css;
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  // The handler fills in the size although it was passed as 0: three numbers and two pointers of
  // four bytes each.
  EXPECT_EQ(info.cbSize, 20u);
  // The flag that was set, 0x4, is joined with 0x20000 and 0x40000, which gives 0x60004.
  EXPECT_EQ(info.dwFlags, 0x60004u);
  EXPECT_EQ(info.dwDoubleClick, 0u);
  EXPECT_EQ(info.pchHostCss, css) << "left as the browser passed it";
}

TEST_F(HostHandler, TheExternalObjectIsHandedOutOnlyWhenSet) {
  // A made-up address that is never followed. It shows whether the handler writes to the pointer
  // when it has nothing to hand out.
  IDispatch* external = reinterpret_cast<IDispatch*>(0x1);
  EXPECT_EQ(handler->GetExternal(&external), E_NOTIMPL);
  EXPECT_EQ(external, reinterpret_cast<IDispatch*>(0x1)) << "left untouched";
  CExternal object;
  handler->SetExternal(&object);
  EXPECT_EQ(handler->GetExternal(&external), S_OK);
  EXPECT_EQ(external, static_cast<IDispatch*>(&object));
  // The object lives on the stack and the handler outlives it, so the handler must let go of it
  // before the test returns.
  handler->SetExternal(nullptr);
}

TEST_F(HostHandler, TheControlsPopupMenuReplacesTheBrowsersAndCanBeSuppressedOnce) {
  Load("<p>x</p>");
  POINT at{40, 30};
  // S_OK tells the browser that the host has dealt with the menu, so its own does not appear
  // either.
  EXPECT_EQ(handler->ShowContextMenu(0, &at, nullptr, nullptr), S_OK) << "no menu at all without one";
  auto* menu = new TPopupMenu(form);
  menu->SetName(u"pmBrowser");
  auto* item = new TMenuItem(form);
  item->SetName(u"miCopy");
  item->SetCaption(u"&Copy");
  int clicked = 0;
  item->OnClick = [&](TObject*) { ++clicked; };
  menu->Items()->Add(item);
  browser->SetPopupMenu(menu);
  handler->SuppressNextContextMenu();
  EXPECT_TRUE(browser->Browser().ContextMenu(at)) << "suppressed: nothing shows, and not the browser's";
  // Announced only after the suppressed request, so the popup belongs to the second one. The
  // single click counted below comes from there.
  ExpectPopup(u"pmBrowser", u"miCopy");
  EXPECT_TRUE(browser->Browser().ContextMenu(at));
  EXPECT_EQ(clicked, 1);
}

// In text fields mode the focused element decides, in the other two modes it makes no difference.
// The page is loaded once and the mode changed on it, so a new mode has to take effect without
// attaching the handler again.
TEST_F(HostHandler, ClipboardKeysFollowTheMode) {
  Load(kFields);
  struct Case {
    EClipboardKeyMode mode;
    const char16_t* focus;
    bool reaches;
  };
  const Case cases[] = {
      {ckmInTextFields, u"input", true}, {ckmInTextFields, u"area", true}, {ckmInTextFields, u"button", false},
      {ckmNever, u"input", false},       {ckmNever, u"button", false},     {ckmAlways, u"button", true},
      {ckmAlways, u"input", true},
  };
  for (const Case& c : cases) {
    handler->SetClipboardKeyMode(c.mode);
    Focus(c.focus);
    for (WPARAM key : {WPARAM('C'), WPARAM('X'), WPARAM('V')})
      EXPECT_EQ(Reaches(key, /*ctrl=*/true), c.reaches) << "mode " << c.mode << " key " << char(key);
  }
}

TEST_F(HostHandler, ReloadNewWindowPrintFindPropertiesAndHistoryKeysNeverReachTheBrowser) {
  Load(kFields);
  Focus(u"input");
  for (WPARAM key : {'F', 'N', 'P', 'B', 'I', 'U'}) EXPECT_FALSE(Reaches(key, /*ctrl=*/true)) << char(key);
  EXPECT_FALSE(Reaches(kF5));
  // Alt and Enter are sent as an ordinary key message here, since Reaches would otherwise choose
  // the system one.
  EXPECT_FALSE(Reaches(kEnter, false, /*alt=*/true, ::WM_KEYDOWN));
  EXPECT_FALSE(Reaches(kLeft, false, /*alt=*/true));
  EXPECT_FALSE(Reaches(kRight, false, /*alt=*/true));
  // The same keys without their modifier pass, so the filter must look at the combination and not
  // at the key alone.
  EXPECT_TRUE(Reaches(kLeft));
  EXPECT_TRUE(Reaches('A'));
  EXPECT_TRUE(Reaches('N')) << "without Ctrl";
  // There is no message here, so the command number alone has to be enough to stop the command,
  // and the missing message must be tolerated.
  EXPECT_EQ(handler->TranslateAccelerator(nullptr, nullptr, IDM_FIND), S_OK);
  EXPECT_EQ(handler->TranslateAccelerator(nullptr, nullptr, IDM_PROPERTIES), S_OK);
}

TEST_F(HostHandler, BackspaceDeletesOnlyWhereTextIsEdited) {
  Load(kFields);
  for (const char16_t* id : {u"input", u"area", u"editable"}) {
    Focus(id);
    EXPECT_TRUE(Reaches(kBackspace)) << platform::ToUtf8(id);
  }
  Focus(u"button");
  EXPECT_FALSE(Reaches(kBackspace)) << "ordinary page content never navigates back";
  // Design mode makes the whole document editable, so Backspace now passes with the same button
  // focused that stopped it before.
  Load(kFields, /*designMode=*/true);
  Focus(u"button");
  EXPECT_TRUE(Reaches(kBackspace)) << "a document in design mode";
}

TEST_F(HostHandler, WithoutADocumentEveryKeyButTheFixedOnesIsLetThrough) {
  // Calls the handler directly, as no page is loaded: S_OK means that it kept the key, S_FALSE
  // that the browser may act on it.
  auto key = [&](WPARAM k, DWORD command = 0) {
    MSG msg{};
    msg.message = ::WM_KEYDOWN;
    msg.wParam = k;
    return handler->TranslateAccelerator(&msg, nullptr, command);
  };
  EXPECT_EQ(key('C', IDM_COPY), S_FALSE);
  EXPECT_EQ(key(kBackspace), S_FALSE);
  EXPECT_EQ(key(kF5), S_OK);
  handler->AttachToDocument();  // nothing to attach to
  // A handler without any browser has to cope with attaching and with a menu request. Its one
  // reference is taken here and given up at the end.
  CDocHostUIHandlerImpl* orphan = new CDocHostUIHandlerImpl(nullptr);
  orphan->AddRef();
  orphan->AttachToDocument();
  POINT at{1, 1};
  EXPECT_EQ(orphan->ShowContextMenu(0, &at, nullptr, nullptr), S_OK);
  orphan->Release();
}
