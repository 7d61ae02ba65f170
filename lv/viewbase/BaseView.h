#pragma once
// The base form of every tool view: an MDI child of the main window that shows one core
// document without owning it. The base fixes the lifecycle the main window drives
// (initialise once on the first activation, activate, deactivate, gain and lose the
// frame's activation, commit edits, refresh, apply options, close), hands the view's
// command handlers to the router, owns the three sinks through which the find/replace,
// spell-check and print services reach the view's content, observes the document's coach
// content and page setup, and switches the main window's toolbars when the view becomes
// active. Concrete views override the virtual operations; the base's answers are the
// harmless defaults (nothing to find or spell, printable with no pages).
//
// Re-entrancy: the guarded lifecycle operations clear the idle flag around the view's
// callbacks and give it back its earlier value afterwards (so an InitView inside the
// first Activate leaves the flag cleared for the rest of the activation), and a view
// never agrees to close while it is not idle, nor while a print runs. Every lifecycle operation is a no-op once
// destruction has begun. A missing service (view, settings, print, find/replace, spell-check) makes the operation that
// needs it skip its work. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lv/viewbase/EventSinks.h"
#include "platform/vcl/Dialogs.h"
#include "servicehub/ViewService.h"

class CCustomHelp;
class CDocument;
class CPageSetup;
class IViewService;
namespace vcl {
class TPageControl;
class TPicture;
}  // namespace vcl

// How CommitEdits treats an edit in progress (text in place, a grid cell). What the view
// shows is what is saved: a save (Save, Save As, the save on closing), a closing view, a
// copy, an export and a save as template end the edit first and keep what was typed
// (kEndEditing). The auto-save alone keeps the edit going (kKeepEditing), so that it never
// closes an editor under the user's typing: a grid cell's typed text is written and its
// editor opens again as it was (GridEditing.h); text typed into a diagram shape is written
// into the shape with its editor left open (DiagramDocumentBinding.h).
enum class ECommitEdits { kKeepEditing, kEndEditing };

// The argument of SetViewAction.
enum eViewAction : int { vaDeactivated = 0, vaActivated = 1 };

// Message 3027, posted to the main window by a closing view (lParam: the view).
inline constexpr UINT WM_VIEW_CLOSED = 3027;

class TBaseView : public vcl::TTntForm {
 public:
  // Made with vcl::New, as every form: registering with the router and RegisterCommands
  // run in AfterConstruction, where the concrete view's override is the one called.
  TBaseView(vcl::TComponent* owner, CDocument* document);
  ~TBaseView() override;
  void AfterConstruction() override;

  // Lifecycle, driven by the main window.
  void InitView();
  void Activate();
  void Deactivate();
  void GainFocus();
  void LoseFocus();
  void UpdateCommandState();
  void CommitEdits(ECommitEdits commit);
  // Typing not yet stored makes the project changed from its first key (TypedEdit.h). The
  // main window's idle pass calls this for the active view.
  void NoteTypedEdit();
  void RefreshView();
  void ApplyOptions();
  void DetachDocument();
  // Observes the document's coach content as it is now: a document that replaced its
  // content (a ballot's set-up writes a new one) is followed again. Attaching twice is
  // harmless.
  void ObserveCoachContent();
  bool CanCloseView();
  // The project closes (Exit, the window's close, a quit request): a value its field
  // refuses holds nothing up. The field shows what is stored again, without a message, and
  // the close goes on to its question.
  void GiveUpRefusedEdit() { OnGiveUpRefusedEdit(); }
  bool CanLeaveView() { return OnCanLeave(); }
  bool IsEditable() const { return m_editable; }
  bool IsInitialised() const { return m_initialised; }
  bool IsActive() const { return m_active; }
  bool IsFrameActive() const { return m_frameActive; }
  bool IsIdle() const { return m_idle; }
  // Opens the find/replace dialog (mode 0 find, 1 replace) or the spelling dialog for
  // this view's sink, when the service is there and available.
  void ShowFindReplace(int mode);
  void ShowSpellCheck();

  // The view's virtual operations, in their slot order.
  virtual void OnInitialize() {}
  virtual void OnUninitialize() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  virtual void OnUpdateCommands() {}
  virtual void OnCommitEdits(ECommitEdits commit) {}
  // Whether an editor of the view holds text the user typed that the document does not
  // hold yet (TypedEdit.h); a view without an editor has none.
  virtual bool OnHasTypedEdit() { return false; }
  virtual void OnRefresh() {}
  virtual void OnApplyOptions() {}
  virtual bool OnCanClose() { return true; }
  virtual void OnGiveUpRefusedEdit() {}
  // May the main window run another command now.
  virtual bool OnCanLeave() { return true; }
  virtual void ShowToolbars(bool show);
  virtual void SetViewAction(eViewAction action);
  // The view's own floating toolbar, if it has one: the first kind its document's tool uses.
  virtual bool GetViewToolbar(EViewToolbarType& kind);
  // Every toolbar kind the view uses: those its document's tool shows.
  virtual void GetToolbars(std::vector<EViewToolbarType>& kinds);
  virtual const std::vector<std::u16string>& GetPrintStyles() { return m_printStyles; }
  // Draws the view into the picture; a view that drew sets *state to -1.
  virtual bool RenderToPicture(vcl::TPicture* picture, int* state) { return false; }
  virtual void InitDefaultStyles() {}
  virtual void AttachDocument(CDocument* document) {}
  virtual CDocument* GetDocument() { return m_document; }
  virtual vcl::TCustomForm* GetHostForm() { return this; }
  // The items of the view's "main" and "view" menus, linked into the main window's.
  virtual vcl::TComponent* GetMenuContainer(const std::u16string& name) { return nullptr; }
  // Construction: the view adds its command handlers to the router. Runs inside the base's
  // constructor, so a handler may capture the view but not rely on anything the concrete
  // view's own construction sets up.
  virtual void RegisterCommands() {}
  virtual void GetViewTypeId(GUID& viewType) { viewType = GUID_NULL; }
  // The data category a category view shows, which names its window; empty for the others.
  virtual std::u16string CategoryName() const { return {}; }
  // The null view type matches any view of the document; the name is for views that show
  // one part of it.
  virtual bool IsViewOf(CDocument* document, const GUID& viewType, const char16_t* name);
  virtual void OnGlobalDataNotify(int hint, const char16_t* name) {}
  // The sink of IID_IFindReplaceEvents, IID_ISpellCheckEvents or IID_IPrintEvents; null
  // for any other id.
  virtual IBaseEvents* GetEventSink(const GUID& interfaceId);

  // Behind the sinks (EventSinks.h). The base takes part in printing only.
  virtual bool SupportsService(const GUID& service, int mode);
  virtual void BeginFind(char16_t* selection, int* scope, void** context);
  virtual bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) { return false; }
  virtual bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info,
                           bool replaceAll, void* context) {
    return false;
  }
  virtual int ReplacementsMade(void* context) { return 0; }
  virtual void EndFind(void* context) {}
  virtual void BeginSpellCheck(void** context);
  virtual bool GetNextWord(char16_t* word, void* context) { return false; }
  virtual void SelectWord(void* context) {}
  virtual void ReplaceWord(const char16_t* word, bool all, void* context) {}
  virtual void EndSpellCheck(void* context) {}
  virtual void GetPrintSettings(PRINTJOBINFO* settings) {}
  virtual void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {}
  virtual void PrintPage(vcl::TCanvas* canvas, int page) {}
  virtual void BeginPrint() {}
  virtual void EndPrint() {}
  virtual void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) {}
  virtual void OnPageSetupNotify(CPageSetup* subject, int hint, std::intptr_t data) {}

  // The observers' calls (CObserverHelper).
  void OnSubjectNotify(CCustomHelp* subject, int hint, std::intptr_t data) { OnCustomHelpNotify(subject, hint, data); }
  void OnSubjectNotify(CPageSetup* subject, int hint, std::intptr_t data) { OnPageSetupNotify(subject, hint, data); }

  // Form overrides.
  bool CloseQuery() override;
  bool IsShortCut(vcl::TMsg& Message) override;

 protected:
  // The caption a kind of view shows while its document has no name; a named document's
  // name, taken when the base was made, stays.
  void SetDefaultCaption(const std::u16string& caption);
  void DoClose(vcl::TCloseAction& Action) override;
  void Dispatch(vcl::TMessage& Message) override;
  std::vector<std::u16string>& PrintStyles() { return m_printStyles; }

  static vcl::TPageControl* FindParentPageControl(vcl::TControl* control);
  bool IsControlInOtherForm(vcl::TControl* control) const;
  // True unless every page hides its tab (a wizard).
  static bool ShowsTabs(const vcl::TPageControl& pages);
  void MoveKeysOn(vcl::TWinControl* focused, vcl::TShiftState shift);

 private:
  struct ToolbarState {
    IViewService* viewService = nullptr;  // null, or registered and available
    bool docked = true;
    bool hideInactive = true;
  };
  ToolbarState GetToolbarState(EViewToolbarType kind) const;
  void OnMouseActivate(vcl::TMessage& Message);

  bool m_initialised = false;
  bool m_destroying = false;
  bool m_active = false;
  bool m_frameActive = false;
  bool m_idle = true;
  bool m_editable = true;
  bool m_closeApproved = false;
  std::vector<std::u16string> m_printStyles;
  CDocument* m_document;  // not owned
  std::unique_ptr<CFindReplaceEventsHelper<TBaseView>> m_findReplaceSink;
  std::unique_ptr<CSpellCheckEventsHelper<TBaseView>> m_spellCheckSink;
  std::unique_ptr<CPrintEventsHelper<TBaseView>> m_printSink;
  std::unique_ptr<CObserverHelper<CCustomHelp, TBaseView>> m_coachObserver;
  std::unique_ptr<CObserverHelper<CPageSetup, TBaseView>> m_pageSetupObserver;
};
