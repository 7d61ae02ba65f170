#pragma once
// The base of every tool view that shows a page: a view form hosting one browser control.
// It installs the program's host handler, creates the editing designer's table designer,
// table selector and behaviour factory, registers the "zid" scheme with the process's
// session, and after each page load wires the page's DOM events and the designers'
// events to the virtual hooks below. Derived views override the hooks; a hook's base does
// nothing, the drag hooks refuse the browser's own drag and drop.
//
// The one "zid" class object of the process answers with the provider it was handed
// last: each activation hands it this view's, and each load of this view (navigation,
// stream load, reload) makes this view's current for the load and hands back the active
// view's afterwards, so an inactive view never reads another view's document. A designer
// or the protocol that cannot be created is asserted and the view goes on without it.
// The view's destructor clears the view link of its provider and sinks, so late calls
// from designers or the class object find no view. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lv/htmlview/HtmlViewSinks.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/ComPtr.h"
#include "platform/html/browser/UrlMon.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Types.h"
#include "webtext/io/HtmlRendering.h"

class CBitmapPageProducer;
class CDocHostUIHandlerImpl;
class CStyle;
class IFindReplaceHelperEvents;
class ISpellCheckHelperEvents;
class TRotatedTextEditPopup;
namespace vcl {
class TApplicationEvents;
class TCppWebBrowser;
class TPanel;
class TPrintDialog;
class TScrollBar;
class TBitmap;
class TNxDatePopup;
class TTimer;
}  // namespace vcl

// The view's edit state that the page load follows.
enum class EHtmlPageMode { kFillOut, kDesign };

class THtmlView : public TBaseView {
 public:
  THtmlView(vcl::TComponent* owner, CDocument* document);
  ~THtmlView() override;

  // The form's controls.
  vcl::TPanel* pnlWorkspace = nullptr;
  vcl::TPanel* pnlScrollBars = nullptr;
  vcl::TScrollBar* scbHorz = nullptr;
  vcl::TScrollBar* scbVert = nullptr;
  vcl::TPanel* pnlBrowser = nullptr;
  vcl::TCppWebBrowser* wbBrowser = nullptr;
  vcl::TApplicationEvents* aeHtml = nullptr;
  vcl::TPrintDialog* dlgPrint = nullptr;

  // TBaseView.
  void OnActivate() override;
  void OnUpdateCommands() override;
  void OnPageSetupNotify(CPageSetup* subject, int hint, std::intptr_t data) override;
  void OnDeactivate() override {}
  void GetViewTypeId(GUID& viewType) override { viewType = GUID_NULL; }

  // Loads: each serves "zid" from this view's provider while it runs.
  HRESULT Navigate(std::u16string_view url);
  // Returns once the page is complete; false when the browser has no document or the load
  // failed.
  bool LoadDocumentFromStream(std::string_view html);
  void Reload();
  // The page's HTML (UTF-8, with its byte-order mark); nothing without a document.
  void SaveDocumentToStream(std::string& out, bool terminate);

  // The browser's current document, or null.
  platform::ComPtr<IHTMLDocument2> Document() const;
  EHtmlPageMode PageMode() const { return m_designMode ? EHtmlPageMode::kDesign : EHtmlPageMode::kFillOut; }

  // Hooks of the browser's events.
  virtual void DoNavigationComplete() {}
  virtual void DoDocumentComplete() {}
  virtual void DoNavigationError() {}
  virtual void DoPreFileDownload() {}
  virtual void NotifyDocumentEvent(int event) {}
  virtual void DoBeforeNavigate(const std::u16string& url, bool& cancel) {}
  virtual void DoNewWindow(IDispatch** newWindow, bool& cancel) {}
  virtual void DoCommandStateChange(int command, VARIANT_BOOL enable) {}
  // Hooks of the page's DOM events.
  virtual void DoClick() {}
  virtual void DoDblClick() {}
  virtual void DoMouseDown() {}
  virtual void DoMouseUp() {}
  virtual void DoMouseMove() {}
  virtual void DoDrag(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoDragStart(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoDragEnd(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoDragEnter(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoDragLeave(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoDragOver(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoDrop(IHTMLElement* element, bool& cancel) { cancel = true; }
  virtual void DoSelectionChange() {}
  virtual void DoKeyUp() {}
  virtual void DoKeyDown() {}
  // Whether the page takes Tab (and the view's key-down hook moves the focus) where the
  // page's own tab order ends; the base leaves Tab to the window then.
  virtual bool TakesTab(bool forward) { return false; }
  virtual void DoKeyPress() {}
  virtual void DoResizeStart(IHTMLElement* element, bool& cancel) {}
  virtual void DoResizeEnd(IHTMLElement* element, bool& cancel) {}
  // Names and ids of new controls, for views that insert them.
  virtual std::u16string NewControlName() { return {}; }
  virtual std::u16string NewDataTableName() { return {}; }
  virtual std::u16string NewControlID() { return {}; }
  virtual void StoreElementValue(IHTMLElement* element, bool flag) {}
  virtual void FocusControl(IHTMLElement* element) {}
  virtual void DoElementTextChanged(IHTMLElement* element) {}
  virtual bool CommitControlValue() { return true; }
  // The pop-up editors' hooks: the value the rotated-text editor starts with, its begin
  // and end, and the commit of an edited value (false rejects it; the message, when
  // filled, is shown beside the field).
  virtual std::u16string GetRotatedTextValue(IHTMLElement* element) { return {}; }
  virtual void DoRotatedTextEditBegin(IHTMLElement* element) {}
  virtual void DoRotatedTextEditEnd() {}
  virtual bool CommitControlValue(IHTMLElement* element, const std::u16string& text, std::u16string& message) {
    return true;
  }
  // Hooks of paste and insertion: whether the view takes the page of pasted HTML, the
  // render flags of copy and printing (kRenderSelectionPicture or none), and what follows
  // a paste or an insertion of HTML.
  virtual bool CanPasteHtml(const std::u16string& page) { return true; }
  // The render flag by which copy takes the selection and a picture of it, and printing a
  // picture of the page or the selection, rather than the whole page through the browser.
  static constexpr int kRenderSelectionPicture = 1;
  virtual int GetRenderFlags() { return 0; }
  virtual void DoAfterPaste() {}
  virtual void DoAfterInsertHtml() {}
  bool IsDesignMode() const { return m_designMode; }

  // The page protocol's request (answered: true, with the data and its binary flag set).
  // The base serves the pictures of rich-text fields: domain "picture", item the picture
  // id, the data item's id and the property's name.
  virtual bool ProvideProtocolData(const std::u16string& url, const std::u16string& protocol,
                                   const std::u16string& domain, const std::u16string& item, VARIANT_BOOL& isBinary,
                                   std::string& data);

  // The designers' events.
  virtual int OnBehaviorCreated(IUnknown* behavior);
  virtual int OnTablePainterClick(int x, int y, IDispatch* element, ETablePainterEvent event, int index,
                                  bool rightClick) {
    return 0;
  }
  virtual bool OnShowAllLabels() { return m_showAllLabels; }
  // The browser's next context menu shows nothing: a right click the view answered with
  // a menu of its own.
  void SuppressNextContextMenu();
  virtual void OnQuickFillClick(IDispatch* element) {}
  virtual void OnQuickFillHasItems(IDispatch* element, VARIANT_BOOL* hasItems) {}
  // The date field's icon opens the date pop-up under the field (above it near the
  // bottom); a second click on the same field closes it.
  virtual void OnDatePickerClick(IHTMLElement* element);
  // A double click on a rotated-text field of a fill-out page that is not locked opens its
  // editor beside the field once the click has been handled.
  virtual void OnRotatedTextClick(IHTMLElement* element, IRotatedTextBehavior* behavior);

  // The left edge of the browser control in its panel (negative while scrolled right).
  int BrowserLeft() const;

  // Geometry. The browser is as wide as the page at the zoom and moves left and right in
  // its panel; the view's two bars (range 0 to 1000, page size the visible share) scroll
  // it. A zoom setting is a percentage, kZoomFitWidth or kZoomFitPage; a percentage that
  // is not positive counts as 100, and a fit the page gives no size for keeps the zoom.
  static constexpr int kZoomFitWidth = -2;
  static constexpr int kZoomFitPage = -3;
  virtual int GetViewHeight();
  virtual int GetViewWidth();
  void UpdateScrollBars(bool force);
  // After the page was filled: the browser's size and the bars are laid out now when the
  // view has painted before, else at its first paint (or its first resize once shown), so a
  // page closed before it ever showed is never laid out.
  void UpdateScrollBarsWhenShown();
  // Marks that part of the page (all of it for null) to be painted again at once.
  void InvalidateDocumentRect(const vcl::TRect* rect);
  // A position of -1 applies the bar's current one again.
  void OnScroll(vcl::TScrollBar* bar, int position);
  void OnFormMouseWheel(vcl::TShiftState shift, int wheelDelta, bool& handled);
  void OnFormResize();
  void SetZoom(int setting);
  int ZoomPercent() const { return m_zoomPercent; }
  virtual void DisableScrollSync() { ++m_scrollSyncSuspended; }
  virtual void EnableScrollSync() {
    if (m_scrollSyncSuspended > 0) --m_scrollSyncSuspended;
  }
  void EnsureCaretVisible();
  void SetCaretMoved() { m_caretMoved = true; }
  // One step of the auto-scroll timer, by the steps of the mouse's edge.
  void SetAutoScrollSteps(int horizontal, int vertical) {
    m_autoScrollX = horizontal;
    m_autoScrollY = vertical;
  }
  void AutoScrollStep();
  // Width and height in screen pixels of the printable area of the document's page.
  std::pair<int, int> PageContentSize() const { return m_pageContent; }

  // Selection, scrolling and edit commands. A command takes its id from the sender's Tag;
  // every one of them does nothing without a document.
  // The selected element and text range (either out pointer may be null); null for none.
  void QuerySelection(IHTMLElement** element, IHTMLTxtRange** range);
  // Controls, pictures or table cells are selected, or a text range that is not empty.
  bool HasSelection();
  bool WriteSelectionToStream(std::string& out, TSelectionHead head);
  bool GetActiveElement(IHTMLElement** element);
  // x: how far the browser is moved left in its panel; y: the body's scrollTop.
  vcl::TPoint GetScrollPosition();
  void ScrollTo(int x, int y);
  // Horizontally only, moving the page as little as it can: an element whose start shows
  // stays; one that fits comes inside the view with a margin of up to 20 pixels; a wider
  // one has its start at the view's edge. A caret inside it is kept in view.
  void ScrollElementIntoView(IHTMLElement* element);
  // The page's focused element comes into view both ways, with the same margin (one taller
  // than the view shows its top): run after Tab has moved the focus, before the next key.
  void ScrollFocusIntoView();
  // The page's window takes the keyboard back from the window a click, F6, a double click in
  // the project tree or a task pane's link gave it, while this view is the one in front: a
  // field that refused its value keeps the keys, a row or column a command added takes them.
  void TakeKeyboardBack();
  void ExecuteEditCommand(vcl::TObject* sender);
  void FormatSelection(vcl::TObject* sender);
  void ShowFormatDialog(vcl::TObject* sender);
  // kApplyNamed: the style named in the style box; kManage: the style manager dialog.
  enum class EStyleRequest { kApplyNamed, kManage };
  void ApplyStyle(vcl::TObject* sender, EStyleRequest request);
  void ShowHtmlSource();
  // Only with a page painter: flips the page-break switch and hands it over.
  void ToggleShowPageBreaks();
  // Hands the page painter the printed page's size and the page-break switch.
  void UpdatePagePainter();
  bool ShowPageBreaks() const { return m_showPageBreaks; }
  bool ListRepaintPending() const { return m_listRepaint; }
  bool MouseCaptured() const { return m_mouseCaptured; }
  std::pair<int, int> AutoScrollSteps() const { return {m_autoScrollX, m_autoScrollY}; }
  // Runs AutoScrollStep while the left button is held near an edge of the page.
  vcl::TTimer* tmrAutoScroll = nullptr;
  // Hooks of the edit commands.
  // Copy: HTML, text and a picture (of the selected cells, of the selection with render
  // flag bit 0, else of the whole page), and in design mode the private HTML format.
  virtual void CopySelection();
  // Paste by the page's mode: HTML, then text, then a bitmap, then a metafile in design
  // pages and rich-text fields; only text into a plain field of a fill-out page.
  virtual void Paste();
  virtual void DoAfterCut() {}

  // Pop-up editors.
  static constexpr int kDatePopupWidth = 151, kDatePopupHeight = 163;
  static constexpr int kRotatedEditorWidth = 200, kRotatedEditorHeight = 50;
  void OnDatePickerInput(const std::u16string& text);
  void OnDatePickerDeactivate();
  void OpenRotatedTextEditor();
  void CloseRotatedTextEditor();
  // Finishes the rotated-text edit (kDrop: the text is not committed); the editor closes
  // from a posted message. Whether the value was accepted.
  enum class ECommit { kDrop, kCommit };
  enum class EShowMessage { kNo, kYes };
  bool CommitRotatedTextEdit(ECommit commit, EShowMessage showMessage);
  // Hands the rich-text field around the selection to StoreElementValue (fill-out only).
  void StoreRichTextValue(bool flag);
  vcl::TNxDatePopup* DatePopup() const { return m_datePopup; }
  IHTMLElement* DateElement() const { return m_dateElement.get(); }
  TRotatedTextEditPopup* RotatedTextPopup() const { return m_rotatedTextPopup; }
  IHTMLElement* RotatedTextElement() const { return m_rotatedTextElement.get(); }

  // The view's own messages, always posted: 4125 runs the view command of its WPARAM, 4327
  // sets the tab-as-escape switch (WPARAM 1: on).
  static constexpr UINT kViewCommandMessage = 4125;
  static constexpr UINT kTabAsEscapeMessage = 4327;
  enum EViewCommand : WPARAM { kFocusPage = 1, kOpenRotatedText = 2, kCloseRotatedText = 3, kShowFocus = 4 };
  void WndProc(vcl::TMessage& message) override;
  void PostViewCommand(EViewCommand command);
  // The OnMessage of aeHtml: changes or drops the key and mouse messages bound for the
  // page before the browser sees them (Enter as Tab in fill-out fields, Tab as Escape in
  // design pages, the main form's shortcuts and never the browser's own undo and redo
  // keys, right clicks that keep a cell selection, pop-ups closed by clicks and the wheel).
  // Messages for windows outside the view are left alone.
  void OnApplicationMessage(vcl::TMsg& msg, bool& handled);
  // How the last Tab left a design page: 1 forward, 2 backward, 0 not yet.
  int TabOutDirection() const { return m_tabOutDirection; }
  bool CaretMoved() const { return m_caretMoved; }

  // The OnEnter of the view's panels and bars: the page takes the focus.
  void OnBrowserFocus(vcl::TObject* sender);
  // Whether the clipboard's text reads as a table (several rows or cells); refreshed on
  // every clipboard change and activation.
  void RefreshClipboardTable();
  bool ClipboardHoldsTable() const { return m_clipboardTable; }
  bool TabAsEscape() const { return m_tabAsEscape; }

  // Copy and paste by format. Pictures pasted into a page become storages of the view's
  // document shown through "zid://picture/".
  enum class EBlanks { kCollapse, kKeep };
  enum class ELineBreaks { kBlank, kBreak };
  enum class EDashes { kKeep, kEscape };
  // True when the view accepted the HTML (also when it had no place to go).
  bool PasteHtml();
  bool PasteText(EBlanks blanks, ELineBreaks lineBreaks, EDashes dashes);
  bool PasteBitmap();
  bool PasteMetafile();
  // EInvalidGraphic when the file is no picture.
  void InsertPictureFile(const std::u16string& path);
  void InsertPicture(std::string_view bytes);
  // Into the selected text range; without one, in place of the selected element when
  // replace is kYes.
  void InsertHtmlAtSelection(const std::u16string& html, EReplaceControl replace);
  // The new storage's name, or empty when nothing was stored.
  virtual std::u16string StorePastedImage(std::string_view bytes);
  enum class ERenderScope { kPage, kSelection };
  // The caller owns the picture; null when nothing could be drawn.
  virtual std::unique_ptr<vcl::TBitmap> RenderBitmap(ERenderScope scope);
  // The page (or its selection with the page's head) that the pictures and the printed
  // drawing are made of (UTF-8).
  virtual std::string RenderedPage(ERenderScope scope);

  // Find, spell check and printing. A find or spell-check context is the engine the
  // begin operation made; the end operation deletes it. The find-and-spell idle flag is
  // false from a begin to its end.
  bool SupportsService(const GUID& service, int mode) override;
  void BeginFind(char16_t* selection, int* scope, void** context) override;
  bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) override;
  bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool flag,
                   void* context) override;
  int ReplacementsMade(void* context) override;
  void EndFind(void* context) override;
  void BeginSpellCheck(void** context) override;
  bool GetNextWord(char16_t* word, void* context) override;
  void SelectWord(void* context) override;
  void ReplaceWord(const char16_t* word, bool all, void* context) override;
  void EndSpellCheck(void* context) override;
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;
  void EndPrint() override;
  bool FindSpellIdle() const { return m_findSpellIdle; }
  // The engines' event objects of derived views (null: none); the engine does not own them.
  virtual IFindReplaceHelperEvents* CreateFindReplaceEvents() { return nullptr; }
  virtual ISpellCheckHelperEvents* CreateSpellCheckEvents() { return nullptr; }

  // Renders the page (or, with render flag bit 0 and a selection range, the selection) and
  // hands it to the page producer with the page breaks; writes the page count, 0 when no
  // picture could be drawn (the page is too large, or there is no page).
  enum class ESelectionRange { kHonour, kIgnore };
  virtual void PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, ESelectionRange range);
  // The vertical middles of the page-break elements in page pixels, in document order.
  virtual void FindPageBreaks(std::vector<int>& breaks);
  CBitmapPageProducer* PageProducer() const { return m_pageProducer.get(); }

  // A new memory stream at its start holding the view's selection as HTML (kSelection) or
  // its whole page; the caller owns it. Empty for a view without a page.
  static platform::ComPtr<IStream> CreateDocumentStream(THtmlView* view, ERenderScope kind);

  // What the designers and the protocol are bound to, for derived views and tests.
  ITableDesigner* TableDesigner() const { return m_tableDesigner.get(); }
  ITableSelector* TableSelector() const { return m_tableSelector.get(); }
  IBehaviorFactory* BehaviorFactory() const { return m_behaviorFactory.get(); }
  IPagePainter* PagePainter() const { return m_pagePainter.get(); }
  IPageProtocolProvider* Provider() const { return m_provider.get(); }
  bool LeftButtonDown() const { return m_leftButtonDown; }

  // Handlers bound to the form and its controls.
  void OnFormCreate();
  void OnFormClose();
  void OnNavigationComplete();
  void OnDocumentComplete();
  void OnNavigationError();
  void OnPreFileDownload();
  // Before the browser or its panel paints: a frame left to the first paint is laid out.
  void OnBrowserPaint();
  void OnCommandStateChange(int command, VARIANT_BOOL enable);
  void OnBeforeNavigate2(const VARIANT* url, VARIANT_BOOL* cancel);
  void OnNewWindow(IDispatch** newWindow, VARIANT_BOOL* cancel);

 protected:
  // The "tool=" value of printed pages: the view's title for the view class.
  virtual std::u16string PrintTitle(const GUID& viewClass);
  void SetPageMode(EHtmlPageMode mode) { m_designMode = mode == EHtmlPageMode::kDesign; }
  void SetShowZeroBorders(bool show) { m_showZeroBorders = show; }
  void SetShowAllLabels(bool show) { m_showAllLabels = show; }
  // Runs the MSHTML command on the document; nothing without its command target.
  void ExecCommand(DWORD command, DWORD option, VARIANT* in = nullptr);

 private:
  class CProviderScope;
  class CRichTextBracket;
  void CreateComponents();
  void CreateDesigners();
  void CreateSinks();
  void HandProviderToClassObject(IPageProtocolProvider* provider);
  void ReadPageContentSize();
  void UpdateHorizontalBar();
  void UpdateVerticalBar(IHTMLDocument2* document, IHTMLElement2* body, double zoom);
  void ScrollVertically(IHTMLDocument2* document, int position);
  // The page's scrolling as read for a scroll: its root and body, its top and how far it
  // scrolls (its height past its client area); no root when the page has none.
  struct TPageScroll {
    platform::ComPtr<IHTMLElement2> root, body;
    LONG top = 0, scrollable = 0;
  };
  static TPageScroll ReadPageScroll(IHTMLDocument2* document);
  void PutPageTop(const TPageScroll& scroll, LONG top);
  int CurrentBodyZoom(IHTMLDocument2* document);
  int FitZoom(int setting, IHTMLElement2* body, int current);
  bool ScrollCaretIntoView();
  bool SelectionExtent(int& x, int& width);
  bool IsScrollOutOfSync();
  void ReleaseDesigners();
  // Page load.
  void WireDomEvents(IHTMLDocument2* document);
  void BindDesigners(IHTMLDocument2* document);
  void ApplyEditOptions();
  // DOM event handlers.
  void OnSelectionChangeEvent(int eventId);
  void OnBodyEvent(int eventId, IDispatch* element, VARIANT* result);
  void OnDragEvent(int eventId, IDispatch* element, VARIANT* result);
  void OnResizeEvent(int eventId, IDispatch* element, VARIANT* result);
  // The drag auto-scroll, run before the mouse hooks.
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnMouseMoveScroll();
  void CutSelection(IHTMLDocument2* document);
  void DeleteSelectedCells(IHTMLDocument2* document);
  // Format commands.
  void ApplyFormatChange(CStyle& change, int sides, DWORD listCommand);
  void SetStyleInUndoUnit(CStyle& style, int sides);
  void NoteListControlSelected();
  void ShowStyleManager(IHTMLDocument2* document);
  // Copy and paste.
  int RenderWidth();
  std::unique_ptr<vcl::TBitmap> CopySelectedCells(IHTMLDocument2* document, std::u16string& groupedText);
  std::unique_ptr<vcl::TBitmap> CopyThroughBrowser(IHTMLDocument2* document);
  void WriteCopiedFormats(const vcl::TBitmap* picture, const std::u16string& groupedText, const std::string& text,
                          const std::string& html, const std::string& privateHtml);
  platform::ComPtr<IHTMLElement> PasteTarget();
  void StorePastedPictures(IHTMLDocument2* document);
  // Pop-ups: the page's visible origin and a field's rectangle relative to it.
  vcl::TRect VisibleRect(IHTMLElement* element);
  void CreateDatePopup();
  void RunViewCommand(WPARAM command);
  // The message filter's steps.
  bool IsInView(vcl::HWND window) const;
  void FilterEnter(vcl::TMsg& msg, bool& handled);
  // Alt+Down or F4 in a date field opens its calendar as its button does (once more: closes it).
  void FilterCalendarKey(vcl::TMsg& msg, bool& handled);
  // The field the caret is in and the kind of control it is ("clv:control"); null for none.
  platform::ComPtr<IHTMLElement> FieldAtCaret(std::u16string& kind);
  void FilterPageKeys(vcl::TMsg& msg, bool& handled);
  void FilterWheel(vcl::TMsg& msg, bool& handled);
  void RepeatArrowKeyUp(WPARAM key);
  void KeepCellSelection(LPARAM point);
  // Printing.
  std::unique_ptr<vcl::TBitmap> RenderPrintBitmap(const PRINTJOBINFO& settings, ESelectionRange range, int width);
  void SetPrintFields(const PRINTJOBINFO& settings);
  // While a printout is rendered: the width of the paper's content area in pixels, which
  // the page is laid out at instead of the page setup's; 0 otherwise.
  int m_printWidth = 0;

  UINT m_cfHtml = 0;
  UINT m_cfPrivateHtml = 0;
  UINT m_cfRichText = 0;
  UINT m_cfSession = 0;
  CDocHostUIHandlerImpl* m_hostHandler = nullptr;  // one reference
  bool m_designMode = false;
  bool m_showZeroBorders = true;
  bool m_showAllLabels = false;
  bool m_leftButtonDown = false;
  platform::ComPtr<ITableDesigner> m_tableDesigner;
  platform::ComPtr<ITableSelector> m_tableSelector;
  platform::ComPtr<IPagePainter> m_pagePainter;
  platform::ComPtr<IBehaviorFactory> m_behaviorFactory;
  // One reference each; their view link is cleared before they are released.
  platform::ComPtr<CBehaviorFactoryEvents> m_behaviorFactorySink;
  platform::ComPtr<CTablePainterEvents> m_tablePainterSink;
  platform::ComPtr<CFormPainterEvents> m_formPainterSink;
  platform::ComPtr<CDatePickerEvents> m_datePickerSink;
  platform::ComPtr<CRotatedTextEvents> m_rotatedTextSink;
  platform::ComPtr<IClassFactory> m_protocolFactory;
  platform::ComPtr<IInternetSession> m_session;
  platform::ComPtr<CPageProtocolProvider> m_provider;
  int m_loadDepth = 0;  // loads of this view in progress (they may nest)
  int m_lastDocumentWidth = 0;
  int m_lastDocumentHeight = 0;
  int m_zoomSetting = 100;
  int m_zoomPercent = 100;
  std::pair<int, int> m_pageContent{0, 0};
  int m_scrollSyncSuspended = 0;  // never below 0
  bool m_caretMoved = false;
  int m_autoScrollX = 0;
  int m_autoScrollY = 0;
  bool m_mouseCaptured = false;
  bool m_closing = false;                    // the form is closing: resizing is ignored
  bool m_resizePending = false;              // resized while covered: laid out when it shows
  bool m_painted = false;                    // the browser has painted the page once
  bool m_scrollBarsPending = false;          // filled before the first paint: laid out then
  vcl::TNxDatePopup* m_datePopup = nullptr;  // owned by the form; made on first use
  platform::ComPtr<IHTMLElement> m_dateElement;
  TRotatedTextEditPopup* m_rotatedTextPopup = nullptr;  // owned; null while closed
  platform::ComPtr<IHTMLElement> m_rotatedTextElement;
  platform::ComPtr<IRotatedTextBehavior> m_rotatedTextBehavior;
  int m_clipboardListener = 0;
  bool m_clipboardTable = false;
  bool m_tabAsEscape = true;
  bool m_showPageBreaks = false;
  bool m_listRepaint = false;  // the page draws its own list controls: nothing to repaint
  bool m_findSpellIdle = true;
  bool m_enterAsTab = false;  // the key-down of Enter went on as Tab: so does its key-up
  int m_tabOutDirection = 0;
  std::unique_ptr<CBitmapPageProducer> m_pageProducer;
};
