/*
 * Hosts task panes in a frame: it keeps the collection of panes, shows one at a time as a page in
 * an embedded browser, and has a bar with a panes menu, back, home, forward and close. Control
 * runs through ShowPane, which lets the old pane save, updates history, caption and menu, and
 * loads the new page; when that completes, HookPaneElements connects the pane to its document.
 * Other code calls in through a service registered by the constructor. The collection, the history
 * lists, the menu tags and m_shown share raw entry pointers, so removing a pane must clear them
 * all.
 */
#include "lv/mainwindow/PaneMgr.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlFunctionObject.h"
#include "lv/services/TaskPaneManager.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;

// One pane the host knows, with its info as the pane last filled it.
class CTaskPaneHostEntry : public CTaskPaneInfo {
 public:
  explicit CTaskPaneHostEntry(ITaskPane* pane) : m_pane(pane) { Refresh(); }
  // Takes a copy of the pane's info, so a changed title, kind or flag is noticed at the next
  // Refresh, which UpdatePane does for spReload.
  void Refresh() {
    TaskPaneInfo info{};
    m_pane->GetInfo(&info);
    // The title is a fixed array filled by the pane; forcing its last unit to zero ends the copy
    // below even if the pane used the whole array.
    info.title[std::size(info.title) - 1] = 0;
    title = info.title;
    kind = info.kind;
    flags = info.flags;
    paneId = info.paneId;
  }
  ITaskPane* Pane() const { return m_pane; }
  // An unlisted pane can be shown, but it gets no menu item and is not recorded in the history.
  bool IsHidden() const { return (flags & tpfUnlisted) != 0; }
  bool SameAs(const CTaskPaneHostEntry* other) const {
    return other && other->m_pane == m_pane && platform::EqualsNoCaseAscii(other->title, title);
  }

  std::u16string title;
  int kind = 0;
  int flags = 0;
  GUID paneId{};

 private:
  ITaskPane* m_pane;  // not owned
};

// The registered service: forwards to the host while there is one.
class CTaskPaneServiceHelper : public ITaskPaneService {
 public:
  explicit CTaskPaneServiceHelper(TPaneManager* host) : m_host(host) {}
  ~CTaskPaneServiceHelper() override = default;
  // Holders of the service may keep their reference after the frame is gone; from here on the
  // calls about panes do nothing or return null.
  void Detach() { m_host = nullptr; }

  bool IsAvailable() override { return true; }
  void AddPane(ITaskPane* pane, bool show) override {
    if (m_host && pane) m_host->AddPane(pane, show);
  }
  void RemovePane(ITaskPane* pane) override {
    if (m_host) m_host->RemovePane(pane);
  }
  ITaskPane* FindPaneByGuid(const GUID& paneId) override { return m_host ? m_host->FindPaneByGuid(paneId) : nullptr; }
  ITaskPane* GetActivePane() override { return m_host ? m_host->GetActivePane() : nullptr; }
  void ShowPane(ITaskPane* pane, int flags) override {
    if (m_host) m_host->UpdatePane(pane, flags);
  }

 private:
  TPaneManager* m_host;  // not owned
};

namespace {

constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 22;
constexpr int kCaptionMargin = 4;
constexpr char16_t kShowHelpLink[] = u"clv:showhelp/";
constexpr char16_t kShowHowLink[] = u"clv:showhow/";
constexpr DWORD kPaneHostFlags = 13;  // a dialog, no 3-D border, no scroll bars
constexpr WORD kHelpContextCommand = 1, kHelpTopicCommand = 258;

// A button of the pane bar, drawn by the style as a toolbar's button: raised under the
// mouse, sunk while the left button holds it, and checked while it is down or its menu
// hangs below it. A caption kept at the left ends in an ellipsis where it does not fit.
class TPaneBarButton final : public TSpeedButton {
 public:
  enum class ECaption { kCentred, kLeft };
  TPaneBarButton(TComponent* owner, ECaption caption) : TSpeedButton(owner), m_caption(caption) { SetFlat(true); }
  void SetDropped(bool dropped) {
    m_dropped = dropped;
    Invalidate();
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    if (button == TMouseButton::mbLeft) SetHeld(true);
    TSpeedButton::MouseDown(button, shift, x, y);
  }
  // Let go before the click, which may open a menu.
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    if (button == TMouseButton::mbLeft) SetHeld(false);
    TSpeedButton::MouseUp(button, shift, x, y);
  }
  void Paint() override;

 private:
  void SetHeld(bool held) {
    m_held = held;
    Invalidate();
  }
  TThemedState State() const;
  ECaption m_caption;
  bool m_held = false;
  bool m_dropped = false;
};

TThemedState TPaneBarButton::State() const {
  TThemedState state = ThemeStateOf(*this);
  // A disabled button shows neither the mouse nor a held or dropped state, whatever the flags
  // still say.
  if (!Enabled()) return state;
  if (MouseInControl()) state |= tsHot;
  if (m_held) state |= tsPressed;
  if (m_dropped || Down()) state |= tsChecked;
  return state;
}

// The text cut at its end, with an ellipsis, to fit `width`.
std::u16string FittedText(TCanvas& canvas, std::u16string text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  while (!text.empty() && canvas.TextWidth(text + u"\u2026") > width) text.pop_back();
  // The loop measures the text with the ellipsis already added. When no part of the text fits, the
  // ellipsis is returned alone, even where it is wider than `width`.
  return text + u"\u2026";
}

void TPaneBarButton::Paint() {
  TCanvas& c = ControlCanvas();
  const TRect r = Rect(0, 0, Width(), Height());
  c.Brush().SetColor(Parent() ? Parent()->Color() : clBtnFace);
  c.FillRect(r);
  const TThemedState state = State();
  StyleServices().DrawElement(c, teToolButton, state, r);
  // A pressed or checked button moves its text by one pixel right and down, so that it looks
  // pushed in.
  const int sunk = state & (tsPressed | tsChecked) ? 1 : 0;
  // Both margins come off the width: a button 22 wide leaves 14 for its caption.
  const std::u16string text = FittedText(c, StripHotkey(Caption()), Width() - 2 * kCaptionMargin);
  const TPoint extent = c.TextExtent(text);
  const int x = m_caption == ECaption::kLeft ? kCaptionMargin : (Width() - extent.X) / 2;
  c.Brush().SetStyle(bsClear);
  if (!Enabled()) c.Font().SetColor(clGrayText);
  c.TextOut(x + sunk, (Height() - extent.Y) / 2 + sunk, text);
}

// A bar button with a short caption; the hint names it. `left` orders the buttons of one side.
TPaneBarButton* MakeBarButton(TPanel* parent, const char16_t* name, const char16_t* caption, const char16_t* hint,
                              TAlign align, int left = 0,
                              TPaneBarButton::ECaption place = TPaneBarButton::ECaption::kCentred) {
  auto* button = new TPaneBarButton(parent, place);
  button->SetName(name);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  // Controls aligned to the same side are ordered by their left edge, so it is set before the
  // alignment and the parent: Back at 0, Home at 22, Forward at 44.
  button->SetLeft(left);
  button->SetWidth(kButtonWidth);
  button->SetAlign(align);
  button->SetParent(parent);
  return button;
}

std::u16string VariantText(const VARIANT* value) {
  // A variant of another type, a null pointer and a null string all give empty text.
  if (!value || value->vt != VT_BSTR || !value->bstrVal) return {};
  return std::u16string(value->bstrVal, platform::SysStringLen(value->bstrVal));
}

// What a pane writes into a zeroed buffer, up to its first zero byte.
template <class Fill>
std::string PaneText(Fill fill) {
  std::string buffer(kTaskPaneBufferBytes, '\0');
  fill(buffer.data());
  // The pane receives just the pointer and must itself keep to kTaskPaneBufferBytes. The zero in
  // the last byte makes strlen stop inside the buffer when the pane filled it to the end.
  buffer[kTaskPaneBufferBytes - 1] = '\0';
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

std::string PageOf(ITaskPane& pane) {
  return PaneText([&pane](char* buffer) { pane.GetPage(buffer); });
}

std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, since an empty text is found at every position.
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A help reference of a "clv:showhelp/" link: a whole number other than -1 is a help
// context, other text a help topic.
std::optional<int> WholeNumber(std::u16string_view text) {
  const std::size_t digits = text.starts_with(u'-') ? 1 : 0;
  // `digits` is the index of the first digit. At most nine digits are accepted, so the value stays
  // below 1,000,000,000 and fits a 32-bit int. "-12" gives -12, while "-", "12a" and a number of
  // ten digits give nothing and are taken as topics.
  if (text.size() <= digits || text.size() > 9 + digits) return std::nullopt;
  int value = 0;
  for (char16_t c : text.substr(digits)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return digits ? -value : value;
}

void RequestHelp(const std::u16string& reference) {
  if (reference.empty() || !Application) return;
  if (const std::optional<int> context = WholeNumber(reference)) {
    // A reference of -1 is a number without a help page: it opens nothing and is not tried as a
    // topic either.
    if (*context != -1) Application->HelpCommand(kHelpContextCommand, *context);
    return;
  }
  // The topic travels as a pointer inside an integer, so the string has to live until the call
  // returns.
  Application->HelpCommand(kHelpTopicCommand, reinterpret_cast<std::intptr_t>(reference.c_str()));
}

constexpr DISPID kDispIdContextMenu = 1023;
// Pictures of the standard image list for the pane's own items.
constexpr int kCutImage = 5, kCopyImage = 6, kPasteImage = 7, kDeleteImage = 8, kSelectAllImage = 18;

// The edit commands of a text field's menu, by tag.
struct TStandardCommand {
  int tag;
  const char16_t* name;
  const char16_t* caption;
  DWORD command;
  int image;
};
// The tag leads OnStandardContextClick to the command and the name leads OnStandardContextPopup to
// the menu item, so both must be unique. CreateContextMenus puts a separator before tag 5, which
// ties that number to Select All.
constexpr TStandardCommand kStandardCommands[] = {
    {1, u"miStandardCut", StandardCommand(cmd::kCut).caption, IDM_CUT, kCutImage},
    {2, u"miStandardCopy", StandardCommand(cmd::kCopy).caption, IDM_COPY, kCopyImage},
    {3, u"miStandardPaste", StandardCommand(cmd::kPaste).caption, IDM_PASTE, kPasteImage},
    {4, u"miStandardDelete", StandardCommand(cmd::kDelete).caption, IDM_DELETE, kDeleteImage},
    {5, u"miStandardSelectAll", StandardCommand(cmd::kSelectAll).caption, IDM_SELECTALL, kSelectAllImage},
};

// The picture of an item of a pane's own menu: cut, copy and paste by id, a delete by its
// caption.
int PaneItemImage(int id, const std::u16string& caption) {
  // Ids 0, 1 and 2 become pictures 5, 6 and 7, which works as long as the cut, copy and paste
  // pictures stay consecutive. A result of -1 means no picture.
  if (id >= 0 && id <= 2) return kCutImage + id;
  return caption.find(u"Delete") != std::u16string::npos ? kDeleteImage : -1;
}

// The event the page's window is handling now, or null.
platform::ComPtr<IHTMLEventObj> CurrentEvent(IHTMLDocument2* document) {
  IHTMLWindow2* window = nullptr;
  IHTMLEventObj* event = nullptr;
  if (SUCCEEDED(document->get_parentWindow(&window)) && window) {
    window->get_event(&event);
    window->Release();
  }
  // Adopt takes over the reference that get_event handed out without adding another. If a step
  // failed, the pointer is still null and so is the result.
  return platform::ComPtr<IHTMLEventObj>::Adopt(event);
}

struct TEventRow {
  int bit;
  const char16_t* name;
  DISPID dispId;
};
constexpr TEventRow kElementEvents[] = {
    {teClick, u"onclick", kDispIdClick},    {teKeyDown, u"onkeydown", kDispIdKeyDown},
    {teKeyUp, u"onkeyup", kDispIdKeyUp},    {teKeyPress, u"onkeypress", kDispIdKeyPress},
    {teChange, u"onchange", kDispIdChange},
};

bool TakesChangeEvents(IHTMLElement* element) {
  const std::u16string tag = platform::AsciiLower(webtext::TagName(element));
  // Other elements get no change events even if the pane asks for them; a select element is one
  // example.
  return tag == u"input" || tag == u"textarea";
}

// The page's input element of that id, or null.
platform::ComPtr<IHTMLInputElement> InputById(IHTMLDocument2* document, const std::u16string& id) {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  IHTMLElement* element = nullptr;
  if (document3) document3->getElementById(ATL::CComBSTR(id.c_str()), &element);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(element);
  // An element of that id which is not an input, such as a textarea, also gives null.
  return webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
}

bool IsReadOnly(IHTMLInputElement* field) {
  // If the call fails this value stays, and the field counts as editable.
  VARIANT_BOOL readOnly = VARIANT_FALSE;
  field->get_readOnly(&readOnly);
  return readOnly != VARIANT_FALSE;
}

// The field's date in the user's format; today when it is empty or no date.
double FieldDate(IHTMLInputElement* field) {
  ATL::CComBSTR value;
  field->get_value(&value.m_str);
  // Trimming makes a field that holds nothing but blanks count as empty.
  const std::u16string text = groundwork::Trim(webtext::BstrText(value).c_str());
  double date = 0;
  if (text.empty() || !TryParseDate(text.c_str(), date)) date = TodayDate();
  return date;
}

}  // namespace

TPaneManager::TPaneManager(TComponent* owner) : TFrame(owner), m_panes(std::make_unique<CTaskPaneManager>()) {
  SetName(u"PaneManager");
  CreateBar();
  CreateBrowser();
  CreateContextMenus();
  // The helper is registered after the bar, the browser and the menus exist, because a call
  // through the service may use them at once.
  m_service = new CServiceObject<CTaskPaneServiceHelper>(this);
  // This is the frame's own reference. It keeps the helper alive until the destructor has detached
  // it, even if the broker has let go of the service before.
  m_service->AddRef();
  // The broker takes its own reference while the service is registered.
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, m_service);
}

TPaneManager::~TPaneManager() {
  // The service is unregistered just when the broker still holds this helper; another one may have
  // been registered under the same id since.
  if (GetServiceBroker()->QueryService(servicehub::kTaskPaneServiceGuid) == m_service)
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
  m_service->Detach();
  m_service->Release();
  // The shown pane is the page's external object and is not owned here, so the handler and the
  // browser both let go of it first.
  m_hostHandler->SetExternal(nullptr);
  wbHelp->Browser().SetExternal(nullptr);
  // The frame owns the browser and would delete it in the base class destructor, after the
  // handler's release below. Deleting it here makes it go while the handler is still held.
  delete wbHelp;
  wbHelp = nullptr;
  m_hostHandler->Release();
}

void TPaneManager::CreateBar() {
  pnlTitle = new TPanel(this);
  pnlTitle->SetName(u"pnlTitle");
  pnlTitle->SetCaption(u"");
  pnlTitle->SetHeight(kTitleHeight);
  pnlTitle->SetAlign(TAlign::alTop);
  pnlTitle->SetParent(this);
  btnBack = MakeBarButton(pnlTitle, u"btnBack", u"<", u"Back", TAlign::alLeft, 0);
  // A click just queues a step; the move itself happens when the timer fires.
  btnBack->OnClick = [this](TObject*) { QueueStep(tmrBackNavigation, m_pendingBack); };
  btnHome = MakeBarButton(pnlTitle, u"btnHome", u"\u2302", u"Home", TAlign::alLeft, kButtonWidth);
  btnHome->OnClick = [this](TObject*) { OnHomeClick(); };
  btnForward = MakeBarButton(pnlTitle, u"btnForward", u">", u"Forward", TAlign::alLeft, 2 * kButtonWidth);
  btnForward->OnClick = [this](TObject*) { QueueStep(tmrForwardNavigation, m_pendingForward); };
  btnClose = MakeBarButton(pnlTitle, u"btnClose", u"\u00D7", u"Close", TAlign::alRight);
  btnClose->OnClick = [this](TObject*) { OnCloseClick(); };
  auto* panes = MakeBarButton(pnlTitle, u"btnPanes", u"Task Panes", u"Task Panes", TAlign::alClient, 0,
                              TPaneBarButton::ECaption::kLeft);
  btnPanes = panes;
  pmPanes = new TPopupMenu(this);
  pmPanes->SetName(u"pmPanes");
  btnPanes->SetPopupMenu(pmPanes);
  btnPanes->OnClick = [this, panes](TObject*) {
    const TPoint at = btnPanes->ClientToScreen(TPoint{0, btnPanes->Height()});
    // Popup returns when the menu has closed, so the button is drawn as checked for as long as the
    // menu is open.
    panes->SetDropped(true);
    pmPanes->Popup(at.X, at.Y);
    panes->SetDropped(false);
  };
  for (TSpeedButton* bold : {btnPanes, btnClose}) bold->Font().SetStyle(fsBold);
  auto makeTimer = [this](const char16_t* name) {
    auto* timer = new TTimer(this);
    timer->SetName(name);
    timer->SetEnabled(false);
    timer->SetInterval(kBackForwardDelay);
    return timer;
  };
  tmrBackNavigation = makeTimer(u"tmrBackNavigation");
  // Back and forward share one routine and differ in the list they take from and the list that
  // receives the pane being left.
  tmrBackNavigation->OnTimer = [this](TObject*) {
    OnNavigationTimer(tmrBackNavigation, m_pendingBack, m_back, m_forward);
  };
  tmrForwardNavigation = makeTimer(u"tmrForwardNavigation");
  tmrForwardNavigation->OnTimer = [this](TObject*) {
    OnNavigationTimer(tmrForwardNavigation, m_pendingForward, m_forward, m_back);
  };
  UpdateNavigationButtons();
}

void TPaneManager::CreateBrowser() {
  pnlPage = new TPanel(this);
  pnlPage->SetName(u"pnlPage");
  pnlPage->SetCaption(u"");
  pnlPage->SetAlign(TAlign::alClient);
  pnlPage->SetParent(this);
  // The scroll box does the scrolling, not the browser: the browser is made as tall as its page
  // and as wide as the box, which is why no horizontal bar is needed.
  psContent = new TScrollBox(this);
  psContent->SetName(u"psContent");
  psContent->SetBorderStyle(TBorderStyle::bsNone);
  psContent->HorzScrollBar().Visible = false;
  psContent->SetAlign(TAlign::alClient);
  psContent->SetParent(pnlPage);
  psContent->OnResize = [this](TObject*) { OnContentResize(); };
  wbHelp = new TCppWebBrowser(this);
  wbHelp->SetName(u"wbHelp");
  wbHelp->SetParent(psContent);
  aeEvents = new TApplicationEvents(this);
  aeEvents->SetName(u"aeEvents");
  // A page can change its height after it has loaded, through its script or an edit by the pane,
  // so the fit is repeated whenever the application is idle.
  aeEvents->OnIdle = [this](TObject*, bool&) { FitBrowserHeight(); };
  aeEvents->OnMessage = [this](TMsg& msg, bool& handled) { OnApplicationMessage(msg, handled); };
  m_hostHandler = new CDocHostUIHandlerImpl(wbHelp);
  // The destructor gives this reference back after the browser is gone.
  m_hostHandler->AddRef();
  m_hostHandler->SetHostFlags(kPaneHostFlags);
  wbHelp->Browser().SetHostHandler(m_hostHandler);
  wbHelp->Browser().AllowFolder(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)), /*trusted=*/true);
  wbHelp->OnBeforeNavigate2 = [this](TObject*, IDispatch*, const VARIANT* url, const VARIANT*, const VARIANT*,
                                     const VARIANT*, const VARIANT*,
                                     VARIANT_BOOL* cancel) { OnHelpBeforeNavigate(VariantText(url), cancel); };
  wbHelp->OnDocumentComplete = [this](TObject*, IDispatch* browser, const VARIANT* url) {
    OnHelpDocumentComplete(browser, VariantText(url));
  };
}

std::u16string TPaneManager::Title() const { return m_shown ? m_shown->title : std::u16string(); }

// This greys the buttons but leaves the history lists as they are, so the next
// UpdateNavigationButtons enables the buttons again if there are entries.
void TPaneManager::ResetNavigationButtons() {
  btnBack->SetEnabled(false);
  btnForward->SetEnabled(false);
}

// The page goes with its external object, the pane, which may be freed next.
void TPaneManager::DropPage() {
  CloseDatePopup();
  m_hostHandler->SetExternal(nullptr);
  wbHelp->Browser().SetExternal(nullptr);
  ClearPage();
}

void TPaneManager::ClearPage() {
  // While this flag is set, OnHelpBeforeNavigate lets an address through without looking for help
  // links, and then clears it. It therefore has to be set before the navigation starts.
  m_navigating = true;
  wbHelp->Navigate(u"about:blank");
}

// The result may be null. Callers use it within their own call and do not release it.
IHTMLDocument2* TPaneManager::PageDocument() const { return static_cast<IHTMLDocument2*>(wbHelp->Document()); }

// ---- The collection ----------------------------------------------------------------------

CTaskPaneHostEntry* TPaneManager::EntryOf(ITaskPane* pane) const {
  if (!pane) return nullptr;
  // The downcasts here and in the other searches rely on AddPane, which fills the collection with
  // CTaskPaneHostEntry objects.
  return static_cast<CTaskPaneHostEntry*>(m_panes->GetPanes()->Find(
      [pane](const CTaskPaneInfo* info) { return static_cast<const CTaskPaneHostEntry*>(info)->Pane() == pane; }));
}

void TPaneManager::AddPane(ITaskPane* pane, bool activate) {
  if (!pane) return;
  CTaskPaneHostEntry* entry = EntryOf(pane);
  if (!entry) {
    // OnAdded comes before the entry is built, because the entry reads the pane's info at once and
    // the pane may settle its title or kind in OnAdded.
    pane->OnAdded();
    entry = new CTaskPaneHostEntry(pane);
    m_panes->GetPanes()->Add(entry);
    RebuildPanesMenu();
  }
  if (!activate) return;
  // Activating does not show the pane but gives it a role. If A, B and C are added in turn with
  // `activate`, A becomes the home pane, B the view pane, and C is merely listed and leaves the
  // history alone.
  if (!m_home)
    m_home = entry;
  else if (!m_viewPane)
    m_viewPane = entry;
  else
    return;
  ClearHistory();
}

void TPaneManager::RemovePane(ITaskPane* pane) {
  CTaskPaneHostEntry* entry = EntryOf(pane);
  if (!entry) return;
  DropFromHistory(entry);
  if (m_viewPane == entry) m_viewPane = nullptr;
  if (m_home == entry) m_home = nullptr;
  if (m_shown == entry) {
    // Clearing this before ShowPane matters: the pane being removed is then neither asked whether
    // it can be left, nor told to save, nor pushed onto the history.
    m_shown = nullptr;
    // The view pane takes the place of the removed one, or else the home pane. Both pointers were
    // cleared above if they meant this entry, so it cannot follow itself.
    if (CTaskPaneHostEntry* next = m_viewPane ? m_viewPane : m_home) {
      ShowPane(next, EHistory::kSkip);
    } else {
      SetPanelVisible(false);
      btnPanes->SetCaption(u"Task Panes");
      DropPage();
    }
  }
  pane->OnRemoved();
  m_panes->GetPanes()->Remove(entry);
  // The menu items carry entry addresses in their tags, so the menu is rebuilt to drop the one
  // just removed.
  RebuildPanesMenu();
}

ITaskPane* TPaneManager::FindPaneByCaption(const char16_t* caption) const {
  auto* entry = m_panes->GetPanes()->Find(
      [caption](const CTaskPaneInfo* info) { return static_cast<const CTaskPaneHostEntry*>(info)->title == caption; });
  return entry ? static_cast<CTaskPaneHostEntry*>(entry)->Pane() : nullptr;
}

ITaskPane* TPaneManager::FindPaneByGuid(const GUID& paneId) const {
  auto* entry = m_panes->GetPanes()->Find(
      [&paneId](const CTaskPaneInfo* info) { return static_cast<const CTaskPaneHostEntry*>(info)->paneId == paneId; });
  return entry ? static_cast<CTaskPaneHostEntry*>(entry)->Pane() : nullptr;
}

// The shown pane is remembered while the panel is closed. This method then gives null, whereas
// ShownPane still returns the pane.
ITaskPane* TPaneManager::GetActivePane() const { return m_shown && IsPanelVisible() ? m_shown->Pane() : nullptr; }

ITaskPane* TPaneManager::ShownPane() const { return m_shown ? m_shown->Pane() : nullptr; }

void TPaneManager::UpdatePane(ITaskPane* pane, int flags) {
  CTaskPaneHostEntry* entry = EntryOf(pane);
  if (!entry) return;
  bool show = (flags & (spShow | spOpenDock)) != 0;
  // This flag shows the pane when none is shown or when the shown one is of another kind. A pane
  // of kind 2 thus replaces one of kind 1, but not another of kind 2 unless a different flag asks
  // for it.
  if ((flags & spOtherKindOnly) && (!m_shown || m_shown->kind != entry->kind)) show = true;
  // A reload reads title, kind and flags again, and the menu is rebuilt because its captions,
  // order and hidden items follow from them. The page is loaded anew if the pane is the shown one.
  if (flags & spReload) {
    entry->Refresh();
    RebuildPanesMenu();
    if (entry == m_shown) show = true;
  }
  if (flags & spOpenDock) SetPanelVisible(true);
  if (show) ShowPane(entry, EHistory::kRecord);
}

// ---- Showing a pane ----------------------------------------------------------------------

void TPaneManager::ShowPane(CTaskPaneHostEntry* entry, EHistory history) {
  // Loading a page may pull the focus into the browser. The control that had it is noted here and
  // gets it back at the end if it can still take it. Without a Screen this is null, which also
  // covers the use of Screen in the last line.
  TWinControl* focused = Screen ? Screen->ActiveControl() : nullptr;
  // OnHomeClick passes null when there is no home pane. If the shown pane refuses to be left,
  // nothing has been changed yet.
  if (!entry || !LeaveShownPane(entry)) return;
  // Moves made with kSkip leave the recording out: OnNavigationTimer has already updated both
  // lists, and a push here would clear the forward list.
  if (m_shown && history == EHistory::kRecord && !entry->SameAs(m_shown)) PushHistory(m_shown);
  btnPanes->SetCaption(entry->title);
  m_shown = entry;
  // Back must not lead to the pane already on view. With A and B on the back list and B as the
  // view pane, removing the shown pane C brings up B, which is taken off here so that Back leads
  // to A.
  if (!m_back.empty() && m_back.back()->SameAs(entry)) m_back.pop_back();
  UpdateNavigationButtons();
  CheckMenuItemOf(entry);
  // m_shown has to be set by now, because the document may complete while the load is still being
  // waited for, and it is then hooked to m_shown.
  LoadPage(*entry);
  if (focused && Screen->ActiveControl() != focused && focused->CanFocus()) focused->SetFocus();
}

// False when the shown pane refuses to be left for another pane; otherwise it gets its
// page's HTML (UTF-8) to keep.
bool TPaneManager::LeaveShownPane(CTaskPaneHostEntry* next) {
  if (!m_shown) return true;
  // Showing the same pane again is a reload: it is not asked for leave, but its state is still
  // saved below.
  if (next->Pane() != m_shown->Pane() && !m_shown->Pane()->CanLeave()) return false;
  std::string html;
  if (IHTMLDocument2* document = PageDocument()) {
    platform::ComPtr<IHTMLElement> root;
    if (auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3)) {
      IHTMLElement* element = nullptr;
      if (SUCCEEDED(document3->get_documentElement(&element)) && element) {
        root = platform::ComPtr<IHTMLElement>::Adopt(element);
        ATL::CComBSTR outer;
        root->get_outerHTML(&outer.m_str);
        html = platform::ToUtf8(webtext::BstrText(outer));
      }
    }
  }
  // The text lasts for this call, so a pane that needs it later must copy it. Without a document
  // or a root element it is empty.
  m_shown->Pane()->SaveState(html.c_str());
  return true;
}

void TPaneManager::LoadPage(CTaskPaneHostEntry& entry) {
  CloseDatePopup();
  const std::string page = PageOf(*entry.Pane());
  // Without tpfPageIsHtml the pane's text is an address and goes through NavigatePane with its
  // second attempt. With the flag the text is the page itself and is handed to the browser once.
  if (!(entry.flags & tpfPageIsHtml)) {
    m_navigating = true;
    NavigatePane(platform::FromUtf8(page));
    return;
  }
  const std::u16string html = ReplaceAll(platform::FromUtf8(page), kHtmlRootPlaceholder, kHtmlRootAddress);
  m_navigating = true;
  m_pageLoaded = false;
  wbHelp->Browser().Load(platform::ToUtf8(html), u"about:blank", /*trusted=*/true);
}

// A page that did not load gets one more attempt through a blank page; an address that
// the desktop opens gets none.
void TPaneManager::NavigatePane(const std::u16string& url) {
  // OnHelpDocumentComplete sets this when the page arrives during the wait, so afterwards it tells
  // whether the attempt worked.
  m_pageLoaded = false;
  NavigateAndWait(wbHelp, url.c_str(), nullptr);
  // A web or mail address went to the desktop's programs and loads nothing here: a second
  // attempt would open it twice.
  if (m_pageLoaded || IsWebAddress(url) || platform::AsciiLower(url).starts_with(u"mailto:")) return;
  NavigateAndWait(wbHelp, u"about:blank", nullptr);
  // The earlier attempts may have used up the flag that LoadPage set, and the address must not be
  // searched for help links this time either.
  m_navigating = true;
  NavigateAndWait(wbHelp, url.c_str(), nullptr);
}

// ---- The panes menu ----------------------------------------------------------------------

// Kinds 0 and 1 above the separator, kind 2 below it, each in collection order; other
// kinds go first.
void TPaneManager::RebuildPanesMenu() {
  pmPanes->Items()->Clear();
  auto* separator = new TMenuItem(pmPanes);
  separator->SetCaption(u"-");
  pmPanes->Items()->Add(separator);
  // These count the items on either side of the separator. With two above and one below, the
  // separator is at 2, so a new item of kind 2 goes to 2 + 1 + 1 = 4, while one of kind 0 or 1
  // goes to 2 and pushes the separator down.
  int upper = 0, lower = 0;
  CTaskPaneInfos* panes = m_panes->GetPanes();
  for (int i = 0; i < panes->GetCount(); ++i) {
    auto* entry = static_cast<CTaskPaneHostEntry*>(panes->GetAt(i));
    if (entry->IsHidden()) continue;
    auto* item = new TMenuItem(pmPanes);
    // A title such as "R&D" would otherwise lose its ampersand to the menu's hotkey marking.
    item->SetCaption(EscapeMenuAmpersands(entry->title));
    item->SetRadioItem(true);
    // Radio items of one group uncheck one another, so CheckMenuItemOf just has to check the new
    // one.
    item->SetGroupIndex(1);
    item->SetTag(reinterpret_cast<std::intptr_t>(entry));
    item->SetChecked(entry == m_shown);
    item->OnClick = [this, item](TObject*) {
      item->SetChecked(true);
      ShowPane(reinterpret_cast<CTaskPaneHostEntry*>(item->Tag()), EHistory::kRecord);
    };
    int at = 0;
    if (entry->kind == 0 || entry->kind == 1)
      at = upper++;
    else if (entry->kind == 2)
      at = upper + lower++ + 1;
    pmPanes->Items()->Insert(at, item);
  }
}

void TPaneManager::CheckMenuItemOf(const CTaskPaneHostEntry* entry) {
  for (int i = 0; i < pmPanes->Items()->Count(); ++i) {
    TMenuItem* item = pmPanes->Items()->Items(i);
    // An unlisted pane has no item, so showing one leaves the mark where it was.
    if (item->Tag() == reinterpret_cast<std::intptr_t>(entry)) item->SetChecked(true);
  }
}

void TPaneManager::SetPanelVisible(bool visible) {
  // In a parent that is not a dockable panel this does nothing, and IsPanelVisible then reports
  // the frame as visible.
  if (auto* panel = dynamic_cast<TTBXDockablePanel*>(Parent())) panel->SetVisible(visible);
}

bool TPaneManager::IsPanelVisible() const {
  auto* panel = dynamic_cast<TTBXDockablePanel*>(Parent());
  return !panel || panel->Visible();
}

// ---- History -----------------------------------------------------------------------------

void TPaneManager::PushHistory(CTaskPaneHostEntry* entry) {
  // A pane that is not recorded here leaves the forward list intact as well.
  if (entry->IsHidden() || (!m_back.empty() && m_back.back()->SameAs(entry))) return;
  m_back.push_back(entry);
  // A new move starts a new branch: after going back from C to B and then opening D, Forward no
  // longer leads to C.
  m_forward.clear();
  UpdateNavigationButtons();
}

void TPaneManager::ClearHistory() {
  m_back.clear();
  m_forward.clear();
  UpdateNavigationButtons();
}

void TPaneManager::DropFromHistory(const CTaskPaneHostEntry* entry) {
  // A pane may stand in a list several times, as in A, B, A; erase takes out every occurrence.
  std::erase(m_back, entry);
  std::erase(m_forward, entry);
  UpdateNavigationButtons();
}

void TPaneManager::UpdateNavigationButtons() {
  btnBack->SetEnabled(!m_back.empty());
  btnForward->SetEnabled(!m_forward.empty());
}

void TPaneManager::QueueStep(TTimer* timer, int& pending) {
  ++pending;
  // Switching the timer off and on starts the delay afresh, so clicks in quick succession are
  // gathered and carried out together after the last one.
  timer->SetEnabled(false);
  timer->SetEnabled(true);
}

// The steps queued during the delay, shown once at the end; the panes stepped over are
// not recorded on the other list.
void TPaneManager::OnNavigationTimer(TTimer* timer, int& pending, std::vector<CTaskPaneHostEntry*>& from,
                                     std::vector<CTaskPaneHostEntry*>& to) {
  // The timer works as a single shot; QueueStep starts it again.
  timer->SetEnabled(false);
  CTaskPaneHostEntry* target = nullptr;
  CTaskPaneHostEntry* current = m_shown;
  // With A, B and C on the back list and D shown, two clicks on Back first take C and put D on the
  // forward list. Then they take B, and C is not recorded because `current` is null by now. B is
  // shown, the back list keeps A, and the forward list has D.
  for (; pending > 0; --pending) {
    // Clicks beyond the end of the list are still counted off, so none is left over for the next
    // time.
    if (from.empty()) continue;
    target = from.back();
    from.pop_back();
    if (current && !current->IsHidden()) to.push_back(current);
    current = nullptr;
  }
  if (target) ShowPane(target, EHistory::kSkip);
  UpdateNavigationButtons();
}

void TPaneManager::OnHomeClick() {
  // The view pane takes precedence over the home pane and is opened as an ordinary recorded move.
  // Going to the home pane instead starts with an empty history.
  if (m_viewPane) {
    ShowPane(m_viewPane, EHistory::kRecord);
    return;
  }
  ClearHistory();
  ShowPane(m_home, EHistory::kSkip);
}

void TPaneManager::OnCloseClick() {
  // The pane may refuse, as it may when another pane is to replace it. Closing hides the panel and
  // leaves m_shown, the page and the history as they are.
  if (GetActivePane() && m_shown->Pane()->CanLeave()) SetPanelVisible(false);
}

// ---- The browser -------------------------------------------------------------------------

void TPaneManager::OnHelpBeforeNavigate(const std::u16string& url, VARIANT_BOOL* cancel) {
  if (m_navigating) {
    m_navigating = false;
    return;
  }
  if (url.find(kShowHowLink) != std::u16string::npos) return;
  const std::size_t at = url.find(kShowHelpLink);
  if (at == std::u16string::npos) return;
  *cancel = VARIANT_TRUE;
  // std::size counts the closing zero of the prefix, hence the 1 taken off. For "clv:showhelp/120"
  // the navigation is cancelled and RequestHelp gets "120", a help context.
  RequestHelp(url.substr(at + std::size(kShowHelpLink) - 1));
}

void TPaneManager::OnHelpDocumentComplete(IDispatch* browser, const std::u16string& url) {
  // Frames inside a page report their own completion; the comparison lets through just the event
  // of the whole browser.
  if (url.empty() || !webtext::SameObject(browser, wbHelp->ControlInterface())) return;
  m_hostHandler->AttachToDocument();
  // This clears the flag where no OnHelpBeforeNavigate came to do it, so that the next link the
  // user clicks is examined.
  m_navigating = false;
  // No pane is shown when the blank page loaded by DropPage completes, and HookPaneElements needs
  // one.
  if (m_shown) HookPaneElements(wbHelp->Document());
  wbHelp->SetTop(0);
  psContent->SetVertPosition(0);
  FitBrowserHeight();
  m_pageLoaded = true;
}

// The browser is as tall as its page, at least as tall as the scroller, and as wide as it.
void TPaneManager::FitBrowserHeight() {
  int pageHeight = 0;
  if (IHTMLDocument2* document = PageDocument()) {
    IHTMLElement* body = nullptr;
    if (SUCCEEDED(document->get_body(&body)) && body) {
      auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
      LONG height = 0;
      if (auto body2 = webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2)) body2->get_scrollHeight(&height);
      pageHeight = int(height);
    }
  }
  // Without a document or a body the page height is 0 and the browser just fills the scroller.
  const int height = std::max(psContent->ClientHeight(), pageHeight);
  // Sizes are set when they differ, because this runs at every idle moment.
  if (wbHelp->Height() != height) wbHelp->SetHeight(height);
  // The scroller's bar may have come or gone with the new height.
  if (wbHelp->Width() != psContent->ClientWidth()) wbHelp->SetWidth(psContent->ClientWidth());
  if (psContent->VertScrollBar().Position == 0 && wbHelp->Top() != 0) wbHelp->SetTop(0);
}

// A taller scroller shows more of the page above, not blank space below.
void TPaneManager::OnContentResize() {
  const int gained = psContent->ClientHeight() - m_lastScrollerHeight;
  m_lastScrollerHeight = psContent->ClientHeight();
  // If the scroller grows from 300 to 400 at position 150, the position becomes 50; from position
  // 60 it stops at 0.
  if (gained > 0 && psContent->VertScrollBar().Position > 0)
    psContent->SetVertPosition(std::max(0, psContent->VertScrollBar().Position - gained));
  FitBrowserHeight();
}

// The pane is the page's external object, hears the document, and gets the element events
// it asks for; its date pictures open the date popup.
void TPaneManager::HookPaneElements(IDispatch* document) {
  // A pane without IDispatch gives null here, which also takes the previous pane's object away
  // from the page.
  auto* external = dynamic_cast<IDispatch*>(m_shown->Pane());
  m_hostHandler->SetExternal(external);
  wbHelp->Browser().SetExternal(external);
  auto document2 = webtext::QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!document2) return;
  // The pane hears of the document before the elements are collected, so those it adds or changes
  // in this call are included below.
  m_shown->Pane()->OnDocumentComplete(document2.get());
  IHTMLElement* body = nullptr;
  if (SUCCEEDED(document2->get_body(&body)) && body) {
    auto heldBody = platform::ComPtr<IHTMLElement>::Adopt(body);
    CHtmlFunctionObject<TPaneManager>::Attach(this, &TPaneManager::OnPageContextMenu, kDispIdContextMenu, body,
                                              document, u"oncontextmenu");
  }
  IHTMLElementCollection* all = nullptr;
  if (FAILED(document2->get_all(&all)) || !all) return;
  auto held = platform::ComPtr<IHTMLElementCollection>::Adopt(all);
  for (LONG i = 0, n = webtext::CollectionLength(all); i < n; ++i) {
    auto element = webtext::QueryAs<IHTMLElement>(webtext::CollectionItem(all, i).get(), IID_IHTMLElement);
    if (!element) continue;
    ATL::CComBSTR id;
    element->get_id(&id.m_str);
    // The pane is asked about elements by their id, so those without one are passed over.
    if (!id.m_str || !*id.m_str) continue;
    // Both start at zero for each element, so a pane that leaves them untouched asks for nothing.
    int events = 0, datePicker = 0;
    m_shown->Pane()->GetElementEvents(id.m_str, &events);
    m_shown->Pane()->IsDatePickerElement(id.m_str, &datePicker);
    if (datePicker & kDatePickerElement)
      CHtmlFunctionObject<TPaneManager>::Attach(this, &TPaneManager::OnDatePickerClick, kDispIdClick, element.get(),
                                                document, u"onclick");
    for (const TEventRow& row : kElementEvents) {
      if (!(events & row.bit) || (row.bit == teChange && !TakesChangeEvents(element.get()))) continue;
      CHtmlFunctionObject<TPaneManager>::Attach(this, &TPaneManager::OnElementEvent, row.dispId, element.get(),
                                                document, row.name);
    }
  }
}

void TPaneManager::OnElementEvent(int dispId, IDispatch* element, VARIANT*) {
  IHTMLDocument2* document = PageDocument();
  if (!m_shown || !document) return;
  // The pane is called even when there is no current event and then gets null for it. The pointer
  // is held until the call is over.
  auto heldEvent = CurrentEvent(document);
  IHTMLEventObj* event = heldEvent.get();
  auto target = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  m_shown->Pane()->OnElementEvent(dispId, target.get(), event, document);
}

// ---- The date popup ----------------------------------------------------------------------

// A picture "dateimage<id>" aims the popup at the field <id>; any other element opens it
// for the field last aimed at. Only a field that may be edited gets it.
void TPaneManager::OnDatePickerClick(int, IDispatch* element, VARIANT*) {
  IHTMLDocument2* document = PageDocument();
  auto clicked = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  if (!m_shown || !document || !clicked) return;
  ATL::CComBSTR id;
  clicked->get_id(&id.m_str);
  const std::u16string clickedId = webtext::BstrText(id);
  // The id "dateimagedue" aims at the field "due". If there is no such input, the target becomes
  // null and the next line ends the call.
  if (clickedId.starts_with(kDateImagePrefix))
    m_dateTarget = InputById(document, clickedId.substr(std::size(kDateImagePrefix) - 1));
  if (!m_dateTarget || IsReadOnly(m_dateTarget.get())) return;
  // The popup is created at the first use and kept for later ones.
  if (!m_datePopup) CreateDatePopup();
  m_datePopup->SetDate(FieldDate(m_dateTarget.get()));
  // The calendar may be wider than a narrow pane: it stands on the window, inside it.
  TWinControl* window = GetParentForm(this) ? static_cast<TWinControl*>(GetParentForm(this)) : this;
  if (m_datePopup->Parent() != window) m_datePopup->SetParent(window);
  // The place comes in the frame's units and has to go through screen units to reach those of the
  // window.
  TPoint at = window->ScreenToClient(ClientToScreen(DatePopupPlace(clicked.get())));
  // The lower limit is applied last, so in a window narrower than the calendar it starts at 0 and
  // not at a negative position.
  at.X = std::max(0, std::min(at.X, window->ClientWidth() - kPaneDatePopupWidth));
  m_datePopup->Popup(at.X, at.Y);
  m_datePopup->BringToFront();
}

// Below the clicked element's parent (the field's cell), in the frame's client units; it
// ends at the page's right edge when it would pass it, and opens above the cell when it
// would pass the bottom and the page has room above.
TPoint TPaneManager::DatePopupPlace(IHTMLElement* clicked) const {
  IHTMLElement* parent = nullptr;
  clicked->get_parentElement(&parent);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(parent);
  gfx::Rect box;
  GetElementPositionOnClient(parent ? parent : clicked, &box);
  // The element's box is measured within the browser, which may be scrolled inside the frame, so
  // the corner is converted through the screen.
  const TPoint topLeft = ScreenToClient(wbHelp->ClientToScreen(TPoint{box.left, box.top}));
  const TRect cell = Bounds(topLeft.X, topLeft.Y, box.Width(), box.Height());
  const TRect page = pnlPage->BoundsRect();
  TPoint at{cell.Left, cell.Bottom};
  // On a page no wider than the calendar it keeps the cell's left edge, and OnDatePickerClick then
  // moves it within the window.
  if (page.Width() > kPaneDatePopupWidth && page.Right - cell.Left < kPaneDatePopupWidth)
    at.X = page.Right - kPaneDatePopupWidth;
  // With too little room both below and above, it stays below the cell.
  if (page.Bottom < cell.Bottom + kPaneDatePopupHeight && cell.Top - kPaneDatePopupHeight >= page.Top)
    at.Y = cell.Top - kPaneDatePopupHeight;
  return at;
}

void TPaneManager::CreateDatePopup() {
  m_datePopup = new TNxDatePopup(this);
  m_datePopup->SetName(u"dpPaneDate");
  m_datePopup->SetWidth(kPaneDatePopupWidth);
  m_datePopup->SetHeight(kPaneDatePopupHeight);
  m_datePopup->SetTodayCaption(LoadLvString(IDS_HTMLVIEW_TODAY));
  m_datePopup->SetNoneCaption(LoadLvString(IDS_HTMLVIEW_NONE));
  m_datePopup->OnInput = [this](TObject*, const std::u16string& text) { OnDatePopupInput(text); };
  // Forgetting the field here means that a later click on an element without the prefix finds no
  // target and opens nothing.
  m_datePopup->OnDeactivate = [this](TObject*) { m_dateTarget.Reset(); };
}

// The date's text (empty for None) goes into the field, which takes the focus.
void TPaneManager::OnDatePopupInput(const std::u16string& text) {
  if (m_dateTarget) {
    m_dateTarget->put_value(ATL::CComBSTR(text.c_str()));
    if (auto field = webtext::QueryAs<IHTMLElement2>(m_dateTarget.get(), IID_IHTMLElement2)) field->focus();
  }
  // The popup is closed last because its OnDeactivate clears m_dateTarget, which the steps above
  // still need.
  m_datePopup->ClosePopup();
}

// The open calendar takes its own keys from the pane's page (turning months, moving its
// mark, choosing).
void TPaneManager::OnApplicationMessage(TMsg& msg, bool& handled) {
  if (msg.message != vcl::WM_KEYDOWN || !m_datePopup || !m_datePopup->Opened()) return;
  // The loop climbs the parents until it meets this frame or runs out of them, so keys typed
  // elsewhere in the window are left alone.
  TControl* target = FindControl(msg.hwnd);
  while (target && target != this) target = target->Parent();
  // A key the calendar has no use for goes on to the page.
  if (target && m_datePopup->TakeKey(static_cast<WORD>(msg.wParam), static_cast<TShiftState>(msg.lParam)))
    handled = true;
}

// A new page has fields of its own.
void TPaneManager::CloseDatePopup() {
  // The target is dropped even when the popup is closed, since it would keep a field of the old
  // page alive.
  m_dateTarget.Reset();
  if (m_datePopup && m_datePopup->Opened()) m_datePopup->ClosePopup();
}

// ---- Context menus -----------------------------------------------------------------------

void TPaneManager::CreateContextMenus() {
  pmPaneContext = new TPopupMenu(this);
  pmPaneContext->SetName(u"pmPaneContext");
  pmStandardContext = new TPopupMenu(this);
  pmStandardContext->SetName(u"pmStandardContext");
  pmStandardContext->OnPopup = [this](TObject*) { OnStandardContextPopup(); };
  for (const TStandardCommand& row : kStandardCommands) {
    if (row.tag == 5) {
      auto* separator = new TMenuItem(pmStandardContext);
      separator->SetCaption(u"-");
      pmStandardContext->Items()->Add(separator);
    }
    auto* item = new TMenuItem(pmStandardContext);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    item->SetTag(row.tag);
    item->SetImageIndex(row.image);
    item->OnClick = [this, tag = row.tag](TObject*) { OnStandardContextClick(tag); };
    pmStandardContext->Items()->Add(item);
  }
  // UIModule has to exist before the frame for the menus to have pictures; without it they work
  // with text alone.
  if (UIModule) {
    pmPaneContext->SetImages(UIModule->imlStandard);
    pmStandardContext->SetImages(UIModule->imlStandard);
  }
}

// The pane's own menu for the element under the mouse; without one, a text field gets the
// edit commands. The page's own menu never shows.
void TPaneManager::OnPageContextMenu(int, IDispatch*, VARIANT*) {
  IHTMLDocument2* document = PageDocument();
  if (!m_shown || !document) return;
  auto heldEvent = CurrentEvent(document);
  IHTMLEventObj* event = heldEvent.get();
  if (!event) return;
  LONG x = 0, y = 0;
  event->get_clientX(&x);
  event->get_clientY(&y);
  IHTMLElement* element = nullptr;
  document->elementFromPoint(x, y, &element);
  // The element is kept in a member because the menu items hand it to the pane when they are
  // clicked, outside this call.
  m_contextElement = platform::ComPtr<IHTMLElement>::Adopt(element);
  ATL::CComBSTR id;
  if (element) element->get_id(&id.m_str);
  const TPoint at = wbHelp->ClientToScreen(TPoint{int(x), int(y)});
  VARIANT cancel{};
  cancel.vt = VT_BOOL;
  cancel.boolVal = VARIANT_FALSE;
  // A false return value keeps the page's own menu away. It is set before any menu is tried, so it
  // also holds where no menu opens at all.
  event->put_returnValue(cancel);
  if (PopupPaneContextMenu(webtext::BstrText(id), at)) return;
  const int type = element ? GetHTMLControlType(element) : 0;
  if (type == kHtmlTextInput || type == kHtmlTextArea) pmStandardContext->Popup(at.X, at.Y);
}

// False when the pane has no menu for the element.
bool TPaneManager::PopupPaneContextMenu(const std::u16string& id, TPoint at) {
  const std::string buffer = PaneText([this, &id](char* text) { m_shown->Pane()->GetContextMenu(id.c_str(), text); });
  // The old items go before the test, so a pane without a menu for this element does not keep
  // those of the last one.
  pmPaneContext->Items()->Clear();
  if (buffer.empty()) return false;
  CTaskPaneMenuHelper menu;
  menu.LoadXml(platform::FromUtf8(buffer));
  menu.EnumItems(
      [this, &id](int itemId, const std::u16string& caption, bool enabled, std::intptr_t) {
        auto* item = new TMenuItem(pmPaneContext);
        // The count is taken before the new item goes in, so it is the position just past the end.
        const int count = pmPaneContext->Items()->Count();
        if (platform::EqualsNoCaseAscii(caption, u"Separator")) {
          item->SetCaption(u"-");
        } else {
          item->SetName(u"miPaneContext" + platform::FromUtf8(std::to_string(itemId)));
          item->SetCaption(caption);
          item->SetTag(itemId);
          item->SetEnabled(enabled);
          item->SetImageIndex(PaneItemImage(itemId, caption));
          // The id and the item's number are copied because the click may come after the locals
          // are gone. m_shown is tested again because the pane may have been removed by then.
          item->OnClick = [this, id, itemId](TObject*) {
            if (m_shown) m_shown->Pane()->OnContextMenuCommand(id.c_str(), m_contextElement.get(), itemId);
          };
        }
        // The item's id doubles as its wished position, limited to the items present: id 7 in a
        // menu of two goes to 2, and id 0 goes to the front.
        pmPaneContext->Items()->Insert(std::clamp(itemId, 0, count), item);
      },
      0);
  pmPaneContext->Popup(at.X, at.Y);
  return true;
}

// Each edit command is usable exactly when the page enables it.
void TPaneManager::OnStandardContextPopup() {
  auto commands = webtext::QueryAs<IOleCommandTarget>(PageDocument(), IID_IOleCommandTarget);
  for (const TStandardCommand& row : kStandardCommands) {
    // The state starts at 0, so without a document that answers the command is disabled.
    OLECMD state{row.command, 0};
    if (commands) commands->QueryStatus(&CGID_MSHTML, 1, &state, nullptr);
    if (TMenuItem* item = pmStandardContext->Items()->Find(row.name)) item->SetEnabled(state.cmdf & OLECMDF_ENABLED);
  }
}

void TPaneManager::OnStandardContextClick(int tag) {
  auto commands = webtext::QueryAs<IOleCommandTarget>(PageDocument(), IID_IOleCommandTarget);
  if (!commands) return;
  // The command goes to the document, which applies it to its current selection, so
  // m_contextElement is not needed here.
  for (const TStandardCommand& row : kStandardCommands)
    if (row.tag == tag) commands->Exec(&CGID_MSHTML, row.command, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
}
