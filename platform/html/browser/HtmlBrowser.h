#pragma once
// The headless browser behind every view that shows HTML: navigation with its events,
// history, loading from strings, the schemes, and the scripts of trusted pages.
//
// Loading is synchronous: when Navigate or Load returns, the document is complete (ready
// state "complete", DocumentComplete fired), or the load failed, NavigateError was fired
// and an error page is complete in its place. No wait depends on a page.
//
// Schemes: "about:blank"; "res:" pages of the program, served by the resource reader;
// "file:" only inside the allowed folders (the locale resource folder and the program's
// temporary folders; nothing else, ".." and links resolved first); "zid:" and any other
// scheme registered with the session (UrlMon.h), the address handed to the protocol as it
// is; "clv:" is never loaded (the owner acts on it in BeforeNavigate2); "http:", "https:"
// and "mailto:" go to the desktop opener once BeforeNavigate2 has let them through.
// Nothing a page holds (IMG, LINK, SCRIPT src, IFRAME src) is ever fetched.
//
// Trust: scripts run only in our own pages: "about:blank", "res:" pages, files of the
// locale resource folder, and markup the owner loads with `trusted` set (pages built from
// our own stylesheets). Pages served by "zid:" (project content), other files and web
// pages never run scripts; their links still navigate.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/browser/DocHost.h"
#include "platform/html/browser/DocumentLayout.h"
#include "platform/html/browser/OleDocument.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/html/script/ScriptEngine.h"

namespace html::browser {

constexpr long navNoHistory = 2;

class EditController;

// The events of the browser control. A handler left empty is not called.
struct BrowserEvents {
  std::function<void(const std::u16string& url, bool& cancel)> beforeNavigate2;
  std::function<void(const std::u16string& url)> navigateComplete2;
  std::function<void(const std::u16string& url)> documentComplete;
  std::function<void(const std::u16string& url, HRESULT status, bool& cancel)> navigateError;
  // enable: whether GoBack (command 2) or GoForward (command 1) can act now.
  std::function<void(long command, bool enable)> commandStateChange;
  // The page called window.close(): the owner destroys the window (after the script ended).
  std::function<void()> windowClosing;
  // A navigation asks for a new window (target "_blank"): the handler may cancel it or give
  // the browser (IWebBrowser2) that shows it; with neither it loads in this browser.
  std::function<void(IDispatch** browser, bool& cancel)> newWindow2;
  // Before the content of a navigation is read (activeDocument: it is a page to show);
  // cancel leaves the current page as it is.
  std::function<void(bool activeDocument, bool& cancel)> fileDownload;
  // The page asked for the host's print (IDM_PRINT, 27) or find dialog (IDM_FIND, 67), by
  // its command target or ExecWB(OLECMDID_PRINT). Without a handler both are disabled.
  std::function<HRESULT(DWORD command)> hostCommand;
  // A page script set a timer: the owner runs Script()->RunTimers once NextTimer says so.
  std::function<void()> timerSet;
  // A click on a link asked for a navigation, which waits until the script that caused it
  // has ended: the owner calls RunPendingNavigation at its next turn.
  std::function<void()> navigationQueued;
  // Where the view's client origin lies on the screen, for the pages' window.screenLeft and
  // window.screenTop; without a handler both are 0.
  std::function<void(int& x, int& y)> screenOrigin;
};

constexpr long CSC_NAVIGATEFORWARD = 1;
constexpr long CSC_NAVIGATEBACK = 2;

class HtmlBrowser {
 public:
  HtmlBrowser();
  ~HtmlBrowser();  // fires the page's "onunload"
  HtmlBrowser(const HtmlBrowser&) = delete;
  HtmlBrowser& operator=(const HtmlBrowser&) = delete;

  BrowserEvents events;
  // Reads a "res:" page, picture or stylesheet by its path ("res://lv/HTML/start.htm" gives
  // "lv/HTML/start.htm"); false when there is none. The resources compiled into the
  // system's modules by default (ReadModuleResource, ResProtocol.h).
  std::function<bool(std::u16string_view path, std::string& bytes)> resourceReader;
  // Opens a web or mail address in the desktop's programs (xdg-open by default).
  std::function<void(const std::u16string& url)> desktopOpener;
  // The folders "file:" may load from; scripts run only in those marked trusted.
  void AllowFolder(const std::string& folder, bool trusted);

  // The host's external object for the pages' window.external (null: none). Without one,
  // the host handler's GetExternal gives it at each load.
  void SetExternal(IDispatch* external);
  // The handler asked when the document has none of its own (ICustomDoc::SetUIHandler);
  // its GetHostInfo is asked at each load.
  void SetHostHandler(IDocHostUIHandler* handler);
  DWORD HostFlags() const;  // the flags of the last GetHostInfo

  // Lays out each document the browser shows: its page (stream loads included) at the
  // view's size, and the page of each frame at the frame element's client size in the page
  // that holds it. The parser documents of scripts are never shown and get none. Without a
  // factory, geometry answers 0. Applies from the next load.
  void SetLayoutFactory(LayoutFactory factory);
  // The view's size in pixels (800 x 600 until told): the shown page and its frames are laid
  // out again for it.
  void SetViewSize(int width, int height);

  // A right click at `at`: true when the handler answered S_OK (its menu, or none, replaces
  // the browser's); false when the browser would show its own.
  bool ContextMenu(POINT at);
  // A key message with the modifiers held: the handler's TranslateAccelerator decides
  // first (Ctrl+C/X/V as 15/16/26, Ctrl+F as 67, Alt+Enter as 28 in CGID_MSHTML, other keys
  // with no group and 0). Keys it lets through act: Backspace goes back outside editable
  // text, F5 refreshes, Alt+Left/Right go back and forward. True when the browser acted.
  bool Key(const MSG& msg, bool ctrl, bool alt);
  // The two steps of Key: the handler's TranslateAccelerator (true: it withheld the key),
  // and the browser's own action on a key let through (true when it acted).
  bool HostWithholdsKey(const MSG& msg, bool ctrl, bool alt);
  bool BrowserKey(const MSG& msg, bool ctrl, bool alt);
  // The input of the page: keys, mouse, focus and drops through the event route
  // (EditController.h).
  EditController& Input();

  // flags: navNoHistory keeps the history as it is. S_OK when the navigation was done,
  // cancelled or handed on; the failure code when loading failed (the error page shows).
  HRESULT Navigate(const std::u16string& url, long flags = 0);
  // IWebBrowser2::Navigate: the flags as a number; a target "_blank" asks NewWindow2 first.
  HRESULT Navigate(const std::u16string& url, long flags, std::u16string_view target);
  // Loads UTF-8 markup (a byte-order mark allowed) as the page at `url`.
  HRESULT Load(std::string_view bytes, const std::u16string& url, bool trusted);
  // Whether pages loaded into the document through IPersistStreamInit run their scripts
  // (false unless the owner builds those pages from our own stylesheets). They keep the
  // address of the page they replace.
  void SetStreamTrust(bool trusted);
  HRESULT GoBack();
  HRESULT GoForward();
  HRESULT Refresh();
  // The page goes (its "onunload" runs) and none takes its place: Document() is null after.
  void Close();
  // A click from the host's input: the element's onclick handlers, then the default action
  // (a link navigates, by its href and target) at once. False when a handler cancelled it.
  bool Click(IHTMLElement* element);
  // The host gives the element the keys, as a Tab to it does: the element that had them
  // gets "onblur", this one "onfocus", and whoever follows the page's input hears of it.
  void Focus(IHTMLElement* element);
  // Runs the navigation a link click queued; false when there is none.
  bool RunPendingNavigation();

  IHTMLDocument2* Document() const;  // no reference added; null before the first load
  // The browser object its documents give through IServiceProvider (no reference added).
  IWebBrowser2* WebBrowser() const;
  const std::u16string& LocationURL() const;
  bool Busy() const { return false; }  // loads never outlive their call
  bool Trusted() const;                // the page's scripts run
  // The page's scripts, or null when the page is not trusted.
  script::ScriptEngine* Script() const;

  // The largest page that is read (protocol or file); larger ones fail.
  static constexpr size_t kMaxPageBytes = 16u << 20;

  struct State;

 private:
  std::unique_ptr<State> s_;
  std::unique_ptr<EditController> input_;
};

// The modifiers of the key being translated (for handlers inside TranslateAccelerator).
struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;
};
KeyModifiers CurrentKeyModifiers();

// Whether a page at `url` would run scripts without the owner's say (about, res).
bool IsTrustedScheme(std::u16string_view url);

}  // namespace html::browser
