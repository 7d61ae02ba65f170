#include "platform/webctl/CppWebBrowser.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/EngineClipboard.h"
#include "platform/webctl/PageLayout.h"

namespace vcl {

namespace {

// Posted to the control itself: a page script closed the window.
constexpr UINT kCloseWindowMessage = WM_USER + 0x0E10;
// Posted to the control itself: a link was clicked inside a script; its navigation runs now.
constexpr UINT kNavigateMessage = WM_USER + 0x0E11;

// A VT_BSTR variant that frees its text.
class TextVariant {
 public:
  explicit TextVariant(std::u16string_view text) {
    platform::VariantInit(&v_);
    v_.vt = VT_BSTR;
    v_.bstrVal = platform::SysAllocStringLen(text.data(), UINT(text.size()));
  }
  ~TextVariant() { platform::VariantClear(&v_); }
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;
  VARIANT* get() { return &v_; }

 private:
  VARIANT v_;
};

VARIANT Long(LONG value) {
  VARIANT v;
  platform::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT_BOOL Bool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

TCppWebBrowser::TCppWebBrowser(TComponent* AOwner)
    : TWinControl(AOwner), m_browser(std::make_unique<html::browser::HtmlBrowser>()) {
  // Only a frame for the page's windows: Tab goes to the page itself (the server), never to
  // this unnamed container on its way there.
  SetTabStop(false);
  // The control paints all it shows (its colour, then the page's buffer over it): what lies
  // beneath it is not painted first for a repaint of a part of the page.
  peer::WidgetOf(*this)->setAttribute(Qt::WA_OpaquePaintEvent);
  InstallEngineClipboard();
  m_browser->SetViewSize(ClientWidth(), ClientHeight());
  m_browser->SetLayoutFactory([](html::Document& doc, int width, int height, html::browser::PictureReader pictures) {
    return std::make_unique<PageLayout>(doc, width, height, std::move(pictures));
  });
  EnsureScrollBars();
  m_docView = new TBrowserDocView(*this);
  m_server = new TBrowserServer(*this, *m_docView);
  html::browser::EditController& input = m_browser->Input();
  input.SetDropFormats({CF_UNICODETEXT, RegisterClipboardFormat(u"HTML Format")});
  input.captureMouse = [this](bool capture) {
    if (capture)
      SetCaptureOnIE(Handle());
    else
      ReleaseCaptureFromIE(Handle());
  };
  input.changed = [this] {
    FollowEditing();
    m_server->CompositionChanged();
    m_server->FollowAccessible();
  };
  input.painterHit = [this](int x, int y) { return PainterElementAt(x, y); };
  m_scriptTimer = new TTimer(this);
  m_scriptTimer->SetEnabled(false);
  m_scriptTimer->OnTimer = [this](TObject*) { RunScriptTimers(); };

  auto& e = m_browser->events;
  e.beforeNavigate2 = [this](const std::u16string& url, bool& cancel) {
    if (!OnBeforeNavigate2) return;
    TextVariant u(url);
    VARIANT flags = Long(0), empty;
    platform::VariantInit(&empty);
    VARIANT_BOOL c = Bool(cancel);
    OnBeforeNavigate2(this, ControlInterface(), u.get(), &flags, &empty, &empty, &empty, &c);
    cancel = c != VARIANT_FALSE;
  };
  e.navigateComplete2 = [this](const std::u16string& url) {
    if (!OnNavigateComplete2) return;
    TextVariant u(url);
    OnNavigateComplete2(this, ControlInterface(), u.get());
  };
  e.documentComplete = [this](const std::u16string& url) {
    m_closed = false;
    if (html::Node* node = m_browser->Document() ? html::NodeFromInterface(m_browser->Document()) : nullptr)
      if (PageLayout* page = PageLayout::Of(node->OwnerDocument())) page->SizePictures();
    // The page is laid out again in the room its bars leave, and shown whole: the buffer
    // still holds the page before it, and a control that is neither painted for another
    // reason nor focused would go on showing that.
    UpdateScrollBars();
    Invalidate();
    ArmScriptTimer();
    m_server->PageShown();
    if (!OnDocumentComplete) return;
    TextVariant u(url);
    OnDocumentComplete(this, ControlInterface(), u.get());
  };
  e.navigateError = [this](const std::u16string& url, HRESULT status, bool& cancel) {
    if (!OnNavigateError) return;
    TextVariant u(url), frame(u"");
    VARIANT code = Long(status);
    VARIANT_BOOL c = Bool(cancel);
    OnNavigateError(this, ControlInterface(), u.get(), frame.get(), &code, &c);
    cancel = c != VARIANT_FALSE;
  };
  e.newWindow2 = [this](IDispatch** browser, bool& cancel) {
    if (!OnNewWindow2) return;
    VARIANT_BOOL c = Bool(cancel);
    OnNewWindow2(this, browser, &c);
    cancel = c != VARIANT_FALSE;
  };
  e.fileDownload = [this](bool active, bool& cancel) {
    if (!OnFileDownload) return;
    VARIANT_BOOL c = Bool(cancel);
    OnFileDownload(this, Bool(active), &c);
    cancel = c != VARIANT_FALSE;
  };
  e.commandStateChange = [this](long command, bool enable) {
    if (OnCommandStateChange) OnCommandStateChange(this, int(command), Bool(enable));
  };
  e.hostCommand = [this](DWORD command) -> HRESULT {
    return OnHostCommand ? OnHostCommand(this, command) : OLECMDERR_E_DISABLED;
  };
  e.timerSet = [this] { ArmScriptTimer(); };
  e.screenOrigin = [this](int& x, int& y) {
    if (!m_server) return;
    const TPoint origin = m_server->ClientToScreen(TPoint{0, 0});
    x = origin.X;
    y = origin.Y;
  };
  e.navigationQueued = [this] { PostMessage(Handle(), kNavigateMessage, 0, 0); };
  e.windowClosing = [this] {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    if (OnWindowClosing) OnWindowClosing(this, VARIANT_FALSE, &cancel);
    if (cancel == VARIANT_FALSE) PostMessage(Handle(), kCloseWindowMessage, 0, 0);
  };
  // A right click asks the host handler, unless the page's "oncontextmenu" cancelled it;
  // the browser of this engine has no menu of its own.
  OnContextPopup = [this](TObject*, TPoint at, bool& handled) {
    handled = true;
    if (m_browser->Document() && !m_browser->Input().ContextMenu(at.X, at.Y)) return;
    TPoint screen = ClientToScreen(at);
    m_browser->ContextMenu(POINT{screen.X, screen.Y});
  };
}

TCppWebBrowser::~TCppWebBrowser() {
  // Marked before the browser goes, so that the windows going after it (the server losing
  // the focus) leave the page alone.
  SetDestroying();
  // The page's "onunload" runs as the browser goes: nothing of it reaches this control then.
  m_browser->events = {};
  m_paint.reset();
  m_browser->Input().captureMouse = nullptr;
  m_browser->Input().changed = nullptr;
  m_browser->Input().painterHit = nullptr;
  m_browser.reset();
}

HRESULT TCppWebBrowser::Navigate(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                                 VARIANT* Headers) {
  return ControlInterface()->Navigate(URL, Flags, TargetFrameName, PostData, Headers);
}

HRESULT TCppWebBrowser::Navigate(std::u16string_view url, long flags) {
  return m_browser->Navigate(std::u16string(url), flags);
}

HRESULT TCppWebBrowser::GoBack() { return m_browser->GoBack(); }
HRESULT TCppWebBrowser::GoForward() { return m_browser->GoForward(); }
HRESULT TCppWebBrowser::Refresh() { return m_browser->Refresh(); }
HRESULT TCppWebBrowser::Stop() { return S_OK; }

HRESULT TCppWebBrowser::ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) {
  return ControlInterface()->ExecWB(command, option, in, out);
}

IDispatch* TCppWebBrowser::Document() const { return m_browser->Document(); }
std::u16string TCppWebBrowser::LocationURL() const { return m_browser->LocationURL(); }

std::u16string TCppWebBrowser::LocationName() const {
  if (IHTMLDocument2* doc = m_browser->Document()) {
    BSTR title = nullptr;
    doc->get_title(&title);
    std::u16string text(title ? title : u"", platform::SysStringLen(title));
    platform::SysFreeString(title);
    if (!text.empty()) return text;
  }
  return m_browser->LocationURL();
}

READYSTATE TCppWebBrowser::ReadyState() const {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  ControlInterface()->get_ReadyState(&state);
  return state;
}

IWebBrowser2* TCppWebBrowser::ControlInterface() const { return m_browser->WebBrowser(); }

void TCppWebBrowser::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (!Key || !m_browser->Document()) return;
  unsigned modifiers = ((Shift & ssShift) ? html::browser::kShiftKey : 0u) |
                       ((Shift & ssCtrl) ? html::browser::kCtrlKey : 0u) |
                       ((Shift & ssAlt) ? html::browser::kAltKey : 0u);
  if (m_browser->Input().KeyDown(Key, modifiers)) Key = 0;
}

void TCppWebBrowser::DoEnter() {
  TWinControl::DoEnter();
  // Focus given to the control itself goes on to the page's windows: the document view,
  // then the server.
  TCustomForm* form = GetParentForm(this);
  if (form && form->ActiveControl() == this && m_docView && m_docView->CanFocus()) m_docView->SetFocus();
}

void TCppWebBrowser::Resize() {
  TWinControl::Resize();
  m_browser->SetViewSize(ClientWidth(), ClientHeight());
  Invalidate();
}

void TCppWebBrowser::WndProc(TMessage& Message) {
  if (Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) return ScrollPage(Message);
  if (Message.Msg == kCloseWindowMessage) {
    CloseWindow();
    return;
  }
  if (Message.Msg == kNavigateMessage) {
    m_browser->RunPendingNavigation();
    return;
  }
  TWinControl::WndProc(Message);
}

void TCppWebBrowser::CloseWindow() {
  if (m_closed) return;
  m_closed = true;
  m_scriptTimer->SetEnabled(false);
  Hide();
  m_browser->Close();
  const WPARAM notify = WPARAM(WM_DESTROY);
  for (TWinControl* p = Parent(); p; p = p->Parent())
    PostMessage(p->Handle(), WM_PARENTNOTIFY, notify, LPARAM(Handle()));
}

void TCppWebBrowser::ArmScriptTimer() {
  html::script::ScriptEngine* engine = m_browser->Script();
  long next = engine ? engine->NextTimer(platform::TimeGetTime()) : -1;
  m_scriptTimer->SetEnabled(false);
  if (next < 0) return;
  m_scriptTimer->SetInterval(std::uint32_t(next > 0 ? next : 1));
  m_scriptTimer->SetEnabled(true);
}

void TCppWebBrowser::RunScriptTimers() {
  if (html::script::ScriptEngine* engine = m_browser->Script()) engine->RunTimers(platform::TimeGetTime());
  ArmScriptTimer();
}

}  // namespace vcl
