#pragma once
// The task-pane host: the frame in the main window's right dock that shows one task pane at
// a time in its browser, under a bar with the "Task Panes" menu button (captioned with the
// shown pane's title), back, home, forward and close. It keeps every pane offered to it (the
// CTaskPaneManager collection owns one entry per pane; the panes are not owned), a history
// for back and forward, and registers itself as the task-pane service for its life.
//
// Pages are a location or HTML text (tpfPageIsHtml); texts cross the pane contract as UTF-8
// both ways. Page links "clv:showhelp/<context or topic>" become help requests of the
// application and never navigate. Back and forward wait kBackForwardDelay ms so that quick
// clicks add up to one move. A pane that refuses to be left keeps the host on it.
// User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Forms.h"

namespace vcl {
class TPanel;
class TPopupMenu;
class TScrollBox;
class TApplicationEvents;
class TSpeedButton;
class TTimer;
class TCppWebBrowser;
class TNxDatePopup;
}  // namespace vcl
class CDocHostUIHandlerImpl;
class CTaskPaneManager;
class CTaskPaneHostEntry;
class CTaskPaneServiceHelper;
struct IHTMLDocument2;
struct IHTMLElement;
struct IHTMLInputElement;

// The delay of the back and forward buttons.
inline constexpr int kBackForwardDelay = 350;
// What stands for the program's own HTML resources in an HTML page of a pane.
inline constexpr char16_t kHtmlRootPlaceholder[] = u"<%HTML_ROOT%>";
inline constexpr char16_t kHtmlRootAddress[] = u"res://lv/HTML/";

// The calendar that a page's date field opens, and the prefix of the id of the picture that
// opens it: "dateimageDue" opens it for the field "Due".
inline constexpr int kPaneDatePopupWidth = 151, kPaneDatePopupHeight = 163;
inline constexpr char16_t kDateImagePrefix[] = u"dateimage";

// Whether a move records the pane it leaves in the history.
enum class EHistory { kSkip, kRecord };

class TPaneManager : public vcl::TFrame {
 public:
  explicit TPaneManager(vcl::TComponent* owner);
  ~TPaneManager() override;

  // The title of the pane on show; empty while the page is blank.
  std::u16string Title() const;
  // Back and forward go disabled (a project has just opened).
  void ResetNavigationButtons();
  // Shows a blank page without a title.
  void ClearPage();

  // ---- The task-pane service (also reached through the broker; ShowPane there is UpdatePane) ----
  void AddPane(ITaskPane* pane, bool activate);
  void RemovePane(ITaskPane* pane);
  ITaskPane* FindPaneByCaption(const char16_t* caption) const;
  ITaskPane* FindPaneByGuid(const GUID& paneId) const;
  ITaskPane* GetActivePane() const;
  // EShowPaneFlags.
  void UpdatePane(ITaskPane* pane, int flags);

  // The pane on show (whether or not the panel is visible), or null.
  ITaskPane* ShownPane() const;
  int BackCount() const { return static_cast<int>(m_back.size()); }
  int ForwardCount() const { return static_cast<int>(m_forward.size()); }
  // The calendar of the date fields, made on first use (null before).
  vcl::TNxDatePopup* DatePopup() const { return m_datePopup; }

  // Form components, owned by the frame.
  vcl::TPanel* pnlTitle = nullptr;
  vcl::TSpeedButton* btnPanes = nullptr;  // opens pmPanes; caption: the shown pane's title
  vcl::TSpeedButton* btnBack = nullptr;
  vcl::TSpeedButton* btnHome = nullptr;
  vcl::TSpeedButton* btnForward = nullptr;
  vcl::TSpeedButton* btnClose = nullptr;
  vcl::TPanel* pnlPage = nullptr;
  vcl::TScrollBox* psContent = nullptr;  // scrolls the browser, which is as tall as its page
  vcl::TCppWebBrowser* wbHelp = nullptr;
  vcl::TPopupMenu* pmPanes = nullptr;            // one radio item per listed pane, the entry as tag
  vcl::TPopupMenu* pmPaneContext = nullptr;      // the shown pane's own menu, rebuilt on each right click
  vcl::TPopupMenu* pmStandardContext = nullptr;  // Cut, Copy, Paste, Delete, Select All of a text field
  vcl::TTimer* tmrBackNavigation = nullptr;
  vcl::TTimer* tmrForwardNavigation = nullptr;
  vcl::TApplicationEvents* aeEvents = nullptr;

 private:
  void CreateBar();
  IHTMLDocument2* PageDocument() const;
  void DropPage();
  void CreateBrowser();
  CTaskPaneHostEntry* EntryOf(ITaskPane* pane) const;
  void ShowPane(CTaskPaneHostEntry* entry, EHistory history);
  bool LeaveShownPane(CTaskPaneHostEntry* next);
  void LoadPage(CTaskPaneHostEntry& entry);
  void NavigatePane(const std::u16string& url);
  void RebuildPanesMenu();
  void CheckMenuItemOf(const CTaskPaneHostEntry* entry);
  void SetPanelVisible(bool visible);
  bool IsPanelVisible() const;

  // History.
  void PushHistory(CTaskPaneHostEntry* entry);
  void ClearHistory();
  void DropFromHistory(const CTaskPaneHostEntry* entry);
  void UpdateNavigationButtons();
  void OnNavigationTimer(vcl::TTimer* timer, int& pending, std::vector<CTaskPaneHostEntry*>& from,
                         std::vector<CTaskPaneHostEntry*>& to);
  void QueueStep(vcl::TTimer* timer, int& pending);
  void OnHomeClick();
  void OnCloseClick();

  // The browser.
  void OnHelpBeforeNavigate(const std::u16string& url, VARIANT_BOOL* cancel);
  void OnHelpDocumentComplete(IDispatch* browser, const std::u16string& url);
  void HookPaneElements(IDispatch* document);
  void OnElementEvent(int dispId, IDispatch* element, VARIANT* result);

  // Sizing: the page never shows a scroll bar of its own; the scroller scrolls the browser.
  void FitBrowserHeight();
  void OnContentResize();

  // The date popup: a page's date picture opens it under the picture's cell, at the date of
  // its field; the date chosen goes into the field. Read-only fields get none.
  void OnDatePickerClick(int dispId, IDispatch* element, VARIANT* result);
  vcl::TPoint DatePopupPlace(IHTMLElement* clicked) const;
  void CreateDatePopup();
  void OnDatePopupInput(const std::u16string& text);
  void CloseDatePopup();
  void OnApplicationMessage(vcl::TMsg& msg, bool& handled);

  // Context menus.
  void CreateContextMenus();
  void OnPageContextMenu(int dispId, IDispatch* element, VARIANT* result);
  bool PopupPaneContextMenu(const std::u16string& id, vcl::TPoint at);
  void OnStandardContextPopup();
  void OnStandardContextClick(int command);

  std::unique_ptr<CTaskPaneManager> m_panes;       // owns the entries
  CTaskPaneServiceHelper* m_service = nullptr;     // one reference held; the broker holds another
  CDocHostUIHandlerImpl* m_hostHandler = nullptr;  // one reference held
  CTaskPaneHostEntry* m_shown = nullptr;
  CTaskPaneHostEntry* m_home = nullptr;
  CTaskPaneHostEntry* m_viewPane = nullptr;
  std::vector<CTaskPaneHostEntry*> m_back;
  std::vector<CTaskPaneHostEntry*> m_forward;
  int m_pendingBack = 0;
  int m_pendingForward = 0;
  bool m_navigating = true;  // the next navigation is the host's own and passes unchecked
  bool m_pageLoaded = false;
  int m_lastScrollerHeight = 0;
  platform::ComPtr<IHTMLElement> m_contextElement;   // under the last right click
  vcl::TNxDatePopup* m_datePopup = nullptr;          // owned by the frame; made on first use
  platform::ComPtr<IHTMLInputElement> m_dateTarget;  // the field the date popup writes to
};
