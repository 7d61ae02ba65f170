#pragma once
// The web browser control: a windowed control of the class library that shows one page of
// the headless browser (platform/html/browser/HtmlBrowser.h), with the control's properties,
// methods and events in the shape the views use. Layout and painting of the page come from
// the HTML engine's layout; the control itself only hosts it.
//
// Loads are synchronous (see HtmlBrowser.h): when Navigate returns, the page is complete
// and its events have fired, so Busy is always false and ReadyState is complete once a page
// is loaded. The events carry the control's browser object (IWebBrowser2) as pDisp and the
// address as a VT_BSTR variant.
//
// Keys reach the browser through the host handler's TranslateAccelerator (HtmlBrowser::Key);
// a right click routes "oncontextmenu" at its point, then, unless the page cancelled it,
// asks the host handler's ShowContextMenu (OnContextPopup is the control's route to both
// and should be left alone). Page timers run on the timer clock. When a page
// script closes its window, the control hides, drops the page (its "onunload" runs) and
// its windowed parents hear WM_PARENTNOTIFY with WM_DESTROY in the low word of WPARAM and
// the control's handle in LPARAM, posted, so they act once the script has ended. A link that
// a script clicks navigates the same way, at the next turn of the message loop; clicks of
// the host's input (HtmlBrowser::Click) navigate at once.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DataObject.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TTimer;
class TBrowserDocView;
class TBrowserServer;
class PageLayout;

using TWebBrowserBeforeNavigate2 = std::function<void(
    TObject* Sender, IDispatch* pDisp, const VARIANT* URL, const VARIANT* Flags, const VARIANT* TargetFrameName,
    const VARIANT* PostData, const VARIANT* Headers, VARIANT_BOOL* Cancel)>;
using TWebBrowserNavigateComplete2 = std::function<void(TObject* Sender, IDispatch* pDisp, const VARIANT* URL)>;
using TWebBrowserDocumentComplete = std::function<void(TObject* Sender, IDispatch* pDisp, const VARIANT* URL)>;
using TWebBrowserNewWindow2 = std::function<void(TObject* Sender, IDispatch** ppDisp, VARIANT_BOOL* Cancel)>;
using TWebBrowserNavigateError =
    std::function<void(TObject* Sender, IDispatch* pDisp, const VARIANT* URL, const VARIANT* Frame,
                       const VARIANT* StatusCode, VARIANT_BOOL* Cancel)>;
using TWebBrowserFileDownload = std::function<void(TObject* Sender, VARIANT_BOOL ActiveDocument, VARIANT_BOOL* Cancel)>;
using TWebBrowserCommandStateChange = std::function<void(TObject* Sender, int Command, VARIANT_BOOL Enable)>;
using TWebBrowserWindowClosing = std::function<void(TObject* Sender, VARIANT_BOOL IsChildWindow, VARIANT_BOOL* Cancel)>;
// The page asked for printing (IDM_PRINT, 27) or the find dialog (IDM_FIND, 67): the
// owner's answer is the command's result. Without a handler both are disabled.
using TWebBrowserHostCommand = std::function<HRESULT(TObject* Sender, DWORD Command)>;

class TCppWebBrowser : public TWinControl {
 public:
  explicit TCppWebBrowser(TComponent* AOwner);
  ~TCppWebBrowser() override;

  // IWebBrowser2::Navigate: flags 2 (navNoHistory) keeps the history; a target "_blank"
  // asks OnNewWindow2 first; the other arguments may be null or missing.
  HRESULT Navigate(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName = nullptr, VARIANT* PostData = nullptr,
                   VARIANT* Headers = nullptr);
  HRESULT Navigate(std::u16string_view url, long flags = 0);
  HRESULT GoBack();
  HRESULT GoForward();
  HRESULT Refresh();
  HRESULT Stop();
  // OLECMDID_PRINT asks OnHostCommand for IDM_PRINT; refresh and stop act; others are not
  // supported.
  HRESULT ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in = nullptr, VARIANT* out = nullptr);

  // The page's document (IHTMLDocument2), no reference added; null before the first page
  // and after the window was closed.
  IDispatch* Document() const;
  std::u16string LocationURL() const;
  std::u16string LocationName() const;  // the page's title, else its address
  bool Busy() const { return false; }
  READYSTATE ReadyState() const;
  // The browser object the events and the documents' IServiceProvider give.
  IWebBrowser2* ControlInterface() const;
  // The headless browser: schemes, allowed folders, trust, the host handler and external.
  html::browser::HtmlBrowser& Browser() { return *m_browser; }
  // Whether a page script closed the window.
  bool WindowClosed() const { return m_closed; }

  TWebBrowserBeforeNavigate2 OnBeforeNavigate2;
  TWebBrowserNavigateComplete2 OnNavigateComplete2;
  TWebBrowserDocumentComplete OnDocumentComplete;
  TWebBrowserNewWindow2 OnNewWindow2;
  TWebBrowserNavigateError OnNavigateError;
  TWebBrowserFileDownload OnFileDownload;
  TWebBrowserCommandStateChange OnCommandStateChange;
  TWebBrowserWindowClosing OnWindowClosing;
  TWebBrowserHostCommand OnHostCommand;
  // Each paint, before the page is drawn: a host that left the control's size and its own
  // bars to the first paint sets them here.
  TNotifyEvent OnBeforePaint;

  // The data a drag of the program's own windows carries into the page, for its source
  // (one reference for the caller; null refuses the drag). Drags from other programs bring
  // their own data.
  std::function<IDataObject*(TObject* Sender, TObject* Source)> OnDragData;

  // Whether the page takes Tab where its own tab order ends at the focused element (the
  // host then moves the focus on inside the page itself); unset, it does not and Tab leaves
  // the page.
  std::function<bool(TObject* Sender, bool forward)> OnWantsTab;

  // The child windows (BrowserWindows.h): the document view and the browser server, which
  // takes the page's keys and mouse input.
  TBrowserDocView* DocumentView() const { return m_docView; }
  TBrowserServer* ServerWindow() const { return m_server; }

  void KeyDown(WORD& Key, TShiftState Shift) override;
  void DoEnter() override;
  void WndProc(TMessage& Message) override;

  // Painting: the page goes into the control's back buffer, where only what was marked
  // dirty since the last paint (the page changed, a painter's InvalidateRect, the caret's
  // blink) is painted again, and all of it once the page scrolled or zoomed, by whatever
  // means; the buffer then goes to the widget.
  void PaintTo(gfx::Surface& surface) override;
  // Marks an area of the client (96-dpi units) for the next paint.
  void InvalidateArea(const TRect& area);
  // Keys that come faster than they are handled (an auto-typer, a barcode reader, a held
  // key) hold the widget's paint back until the last of them is handled. The browser's
  // input calls this after each key: a change of the page not shown for kLongestUnshownMs
  // is painted at once.
  static constexpr int kLongestUnshownMs = 50;
  void RepaintIfOverdue();
  // The part of the back buffer the last paint painted again (device pixels; empty when
  // nothing was dirty), and the parts apart it painted, which that part bounds.
  TRect LastPaintedArea() const;
  std::vector<TRect> LastPaintedParts() const;
  // The part of the control the back buffer covers (device pixels): what its parents leave
  // on show, never more, however wide the page makes the control.
  TRect BackBufferArea() const;
  // The mouse shows the cursor of what lies under it: over a painter that hits the point
  // the cursor it chose (the control's as it stands), else the element's CSS cursor, the
  // hand over links, the I-beam over editable text.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  TCursor CursorAt(int X, int Y);
  // The tooltip of a point of the page, as browsers show it: the title of the element under
  // it, or of the nearest element around that one with a title ("" for none); `area` gets
  // the client box within which that answer holds (the element under the point, or the
  // point alone when there is no title).
  std::u16string TitleAt(int X, int Y, TRect& area);
  // The page's caret bar in client units, when the shown page has a caret (an editable
  // page or field with the focus); input methods place their window by it.
  std::optional<TRect> PageCaretRect();
  // The text an input method is composing on the page ("" when none): drawn over the page
  // at its caret, underlined, not yet part of the page.
  const std::u16string& PagePreedit() const { return m_preedit; }
  void SetPagePreedit(std::u16string_view preedit);
  // Where the caret shows while composing: after the composed text.
  std::optional<TRect> CompositionCaretRect();

  // The page's scroll bars: the vertical one while the page is taller than the view (or
  // always, greyed while the page fits, when the body says scroll="yes"), the horizontal
  // one while the page is wider; none when the body says scroll="no" or the host's flags
  // hold DOCHOSTUIFLAG_SCROLL_NO, whose pages scroll themselves, or the control has no
  // height or width. They scroll the document by view pixels, and the page is laid out in
  // the room they leave.
  TRect ClientRect() const override;
  void UpdateScrollBars() override;

 protected:
  // The control's client size is the view the page is laid out for.
  void Resize() override;

 private:
  enum class TPageBars { pbNone, pbByContent, pbVerticalAlways };
  TPageBars PageBars() const;
  // Scrolls the page by WM_VSCROLL's and WM_HSCROLL's codes.
  void ScrollPage(TMessage& Message);
  void PaintPageBars(gfx::Surface& surface);
  void PaintBackBuffer(PageLayout* page, double scale, double scaleY);
  // After an edit of the page's input: the caret's and the selection's old and new places
  // are painted again (what the edit changed of the page, its changes mark).
  void FollowEditing();
  void ShowBackBuffer(gfx::Surface& surface, double scale, double scaleY);
  void PaintPreedit(gfx::Surface& surface);
  // The element of the painter that hits the point (view pixels), or null.
  html::Element* PainterElementAt(int X, int Y);
  void ArmScriptTimer();
  void RunScriptTimers();
  void CloseWindow();

  struct PaintState;
  struct PaintStateDeleter {
    void operator()(PaintState* state) const;
  };
  PaintState& Painting();
  std::unique_ptr<PaintState, PaintStateDeleter> m_paint;
  std::unique_ptr<html::browser::HtmlBrowser> m_browser;
  TTimer* m_scriptTimer = nullptr;       // owned as a component
  TBrowserDocView* m_docView = nullptr;  // owned as components
  TBrowserServer* m_server = nullptr;
  bool m_closed = false;
  std::u16string m_preedit;
};

}  // namespace vcl
