/*
 * Carries a document's window through initialisation, activation, focus changes and closing, and
 * hands the view-specific work to On... hooks. The first activation initialises the view if that
 * has not happened yet; closing commits edits, deactivates, then lets go of the document. While a
 * hook runs, m_idle is usually held false, and CloseQuery refuses to close the view until it is
 * true again. m_destroying makes the lifecycle methods return at once during teardown. Find,
 * spelling and print services call back through sink objects that the view owns, and toolbars are
 * shown or hidden through the view service.
 */
#include "lv/viewbase/BaseView.h"

#include <algorithm>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/DebugHelper.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/viewbase/ViewToolbars.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using servicehub::FindService;

namespace {

constexpr char16_t kDisplayKey[] = u"General\\Display";
constexpr char16_t kHideInactiveToolbars[] = u"HideInactiveToolbars";

bool IsMDIFrame(const TCustomForm* form) { return form && form->FormStyle() == fsMDIForm; }

}  // namespace

// The sinks and observers exist before the document is looked at, so a view made with a null
// document still has them. Such a view keeps the placeholder caption and observes nothing.
TBaseView::TBaseView(TComponent* owner, CDocument* document)
    : TTntForm(owner),
      m_findReplaceSink(std::make_unique<CFindReplaceEventsHelper<TBaseView>>()),
      m_spellCheckSink(std::make_unique<CSpellCheckEventsHelper<TBaseView>>()),
      m_printSink(std::make_unique<CPrintEventsHelper<TBaseView>>()),
      m_coachObserver(std::make_unique<CObserverHelper<CCustomHelp, TBaseView>>()),
      m_pageSetupObserver(std::make_unique<CObserverHelper<CPageSetup, TBaseView>>()) {
  SetCaption(u"BaseView");
  // A view made without the main window (a picture of a tool) is a form of its own.
  if (IsMDIFrame(Application->MainForm())) SetFormStyle(fsMDIChild);
  m_findReplaceSink->SetView(this);
  m_spellCheckSink->SetView(this);
  m_printSink->SetView(this);
  m_coachObserver->SetOwner(this);
  m_pageSetupObserver->SetOwner(this);
  m_document = document;
  if (!document) return;
  if (document->GetName()[0] != u'\0') SetCaption(document->GetName());
  ObserveCoachContent();
  if (CPageSetup* pageSetup = document->GetPageSetup()) pageSetup->Attach(m_pageSetupObserver.get());
}

// A document's own name wins: the given caption is used only when there is no document or its name
// is empty.
void TBaseView::SetDefaultCaption(const std::u16string& caption) {
  if (!m_document || m_document->GetName()[0] == u'\0') SetCaption(caption);
}

// Pairs with the UnregisterView call in the destructor.
void TBaseView::AfterConstruction() {
  CEventHandler::Instance().RegisterView(this);
  RegisterCommands();
  TTntForm::AfterConstruction();
}

// The flag goes up first, so a lifecycle call that arrives during teardown returns without
// reaching a hook. The view leaves the event handler before its sinks are freed.
TBaseView::~TBaseView() {
  m_destroying = true;
  CEventHandler::Instance().UnregisterView(this);
  m_printStyles.clear();
  m_findReplaceSink.reset();
  m_spellCheckSink.reset();
  m_printSink.reset();
  // Each observer detaches itself from what it observes.
  m_coachObserver.reset();
  m_pageSetupObserver.reset();
}

// Runs its work once; later calls return at the first test. Options are applied before
// OnInitialize, so that hook can rely on them.
void TBaseView::InitView() {
  if (m_destroying || m_initialised) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  AttachDocument(m_document);
  ApplyOptions();
  OnInitialize();
  m_initialised = true;
}

// The inner block ends the busy state before the commands are updated. m_active has to be set by
// then, because UpdateCommandState does nothing for an inactive view.
void TBaseView::Activate() {
  if (m_destroying) return;
  {
    const platform::AutoReset<bool> inCallback(m_idle, false);
    CEventHandler::Instance().SetActiveView(this);
    if (!m_initialised) InitView();
    m_active = true;
    ShowToolbars(true);
    SetViewAction(vaActivated);
    OnActivate();
    m_initialised = true;
  }
  UpdateCommandState();
}

// m_active is cleared last, so OnDeactivate still runs as part of an active view.
void TBaseView::Deactivate() {
  if (m_destroying) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  CEventHandler::Instance().SetActiveView(nullptr);
  SetViewAction(vaDeactivated);
  OnDeactivate();
  m_active = false;
}

// WM_NCACTIVATE with 1 makes Windows draw the title bar as active. m_frameActive makes a repeated
// call do nothing, so OnFocusGained comes once per gain.
void TBaseView::GainFocus() {
  if (m_destroying || m_frameActive) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  SendMessage(Handle(), WM_NCACTIVATE, 1, 0);
  m_frameActive = true;
  OnFocusGained();
}

// The flag drops before the message is sent, so a nested call made while it is handled returns at
// once.
void TBaseView::LoseFocus() {
  if (m_destroying || !m_frameActive) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  m_frameActive = false;
  SendMessage(Handle(), WM_NCACTIVATE, 0, 0);
  OnFocusLost();
}

// Commands are updated only while the host form or the form named MainForm is in front. With
// another form active, such as a dialog, they stay as they were.
void TBaseView::UpdateCommandState() {
  if (m_destroying || !m_active) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  TCustomForm* activeForm = Screen->ActiveForm();
  if (!activeForm) return;
  if (activeForm == GetHostForm() || activeForm->Name() == u"MainForm") OnUpdateCommands();
}

void TBaseView::CommitEdits(ECommitEdits commit) {
  if (m_destroying || !m_document) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  OnCommitEdits(commit);
}

// OnHasTypedEdit is asked only while the runtime is still clean. This method can set the dirty
// mark but never clears it.
void TBaseView::NoteTypedEdit() {
  if (m_destroying || !m_document) return;
  CRuntimeManager& runtime = CRuntimeManager::Instance();
  if (!runtime.IsDirty() && OnHasTypedEdit()) runtime.SetDirty(true);
}

void TBaseView::RefreshView() {
  if (m_destroying) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  OnRefresh();
}

void TBaseView::ApplyOptions() {
  if (m_destroying) return;
  const platform::AutoReset<bool> inCallback(m_idle, false);
  OnApplyOptions();
}

// OnUninitialize comes first because it may still need m_document. The observers are then detached
// through the document, which must happen before the pointer is dropped. A second call finds no
// document and returns.
void TBaseView::DetachDocument() {
  if (m_destroying || !m_document) return;
  OnUninitialize();
  if (CCustomHelp* help = m_document->GetCustomHelp()) help->Detach(m_coachObserver.get());
  if (CPageSetup* pageSetup = m_document->GetPageSetup()) pageSetup->Detach(m_pageSetupObserver.get());
  m_document = nullptr;
  m_active = false;
  m_idle = true;
}

void TBaseView::ObserveCoachContent() {
  if (CCustomHelp* help = m_document ? m_document->GetCustomHelp() : nullptr) help->Attach(m_coachObserver.get());
}

// Approval is remembered: after OnCanClose has agreed, the next call does not ask it again.
// Printing in progress refuses the close and also clears the approval, so OnCanClose is asked anew
// once printing ends. Without a print service, only OnCanClose decides.
bool TBaseView::CanCloseView() {
  bool ok = true;
  if (auto* print = FindService<IPrintService>(servicehub::kPrintServiceGuid)) ok = !print->IsPrinting();
  if (!m_closeApproved && ok) ok = OnCanClose();
  m_closeApproved = ok;
  return ok;
}

void TBaseView::ShowFindReplace(int mode) {
  if (auto* service = AvailableService<IFindReplaceService>(servicehub::kFindReplaceServiceGuid))
    service->ShowDialog(m_findReplaceSink.get(), mode);
}

void TBaseView::ShowSpellCheck() {
  if (auto* service = AvailableService<ISpellCheckService>(servicehub::kSpellCheckServiceGuid))
    service->CheckSpelling(m_spellCheckSink.get());
}

// Without the registry service hideInactive is false, and ShowToolbars then leaves the toolbars
// alone.
TBaseView::ToolbarState TBaseView::GetToolbarState(EViewToolbarType kind) const {
  ToolbarState state;
  state.viewService = AvailableService<IViewService>(servicehub::kViewServiceGuid);
  if (state.viewService) state.docked = state.viewService->IsToolbarDocked(kind);
  auto* settings = FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  state.hideInactive = settings && settings->GetBool(kDisplayKey, kHideInactiveToolbars, true);
  return state;
}

// Toolbars that are not this view's are hidden whatever `show` says; `show` applies only to its
// own. With true and a view that lists one toolbar, that one appears and the rest of the range
// disappears.
void TBaseView::ShowToolbars(bool show) {
  ToolbarState state = GetToolbarState(EViewToolbarType::vtFormatting);
  if (!state.hideInactive || !state.viewService || state.viewService->IsDropInProgress()) return;
  std::vector<EViewToolbarType> kinds;
  GetToolbars(kinds);
  std::vector<EViewToolbarType> mine, others;
  // Walks the enum by number, so a toolbar kind placed outside vtBrainstorm to vtFormatting is
  // neither shown nor hidden here.
  for (int k = EViewToolbarType::vtBrainstorm; k <= EViewToolbarType::vtFormatting; ++k) {
    auto kind = static_cast<EViewToolbarType>(k);
    (std::find(kinds.begin(), kinds.end(), kind) != kinds.end() ? mine : others).push_back(kind);
  }
  for (EViewToolbarType kind : mine) state.viewService->ShowToolbar(kind, show);
  for (EViewToolbarType kind : others) state.viewService->ShowToolbar(kind, false);
}

// Handles only the toolbar GetViewToolbar names, and does so regardless of the hide-inactive
// setting that governs ShowToolbars.
void TBaseView::SetViewAction(eViewAction action) {
  EViewToolbarType kind = EViewToolbarType::vtNone;
  if (!GetViewToolbar(kind)) return;
  ToolbarState state = GetToolbarState(kind);
  // A docked toolbar keeps its visibility.
  if (state.docked || !state.viewService) return;
  switch (action) {
    case vaDeactivated: state.viewService->ShowToolbar(kind, false); break;
    case vaActivated: state.viewService->ShowToolbar(kind, true); break;
    default: DebugHlpr_MASSERT("Invalid eViewAction argument type", __FILE__, __LINE__);
  }
}

// Takes the first toolbar listed for the document; an empty list gives vtNone and false.
bool TBaseView::GetViewToolbar(EViewToolbarType& kind) {
  const auto kinds = ToolbarsOfDocument(GetDocument());
  kind = kinds.size() > 0 ? *kinds.begin() : EViewToolbarType::vtNone;
  return kind != EViewToolbarType::vtNone;
}

void TBaseView::GetToolbars(std::vector<EViewToolbarType>& kinds) {
  const auto shown = ToolbarsOfDocument(GetDocument());
  kinds.assign(shown.begin(), shown.end());
}

// GUID_NULL as the type matches a view of any type, provided the document is the same object.
bool TBaseView::IsViewOf(CDocument* document, const GUID& viewType, const char16_t*) {
  if (document != m_document) return false;
  GUID own = GUID_NULL;
  GetViewTypeId(own);
  return viewType == GUID_NULL || viewType == own;
}

// The view keeps ownership, so a returned sink is valid only until the view is destroyed. An
// unknown interface gives null.
IBaseEvents* TBaseView::GetEventSink(const GUID& interfaceId) {
  if (interfaceId == IID_IFindReplaceEvents) return m_findReplaceSink.get();
  if (interfaceId == IID_ISpellCheckEvents) return m_spellCheckSink.get();
  if (interfaceId == IID_IPrintEvents) return m_printSink.get();
  return nullptr;
}

bool TBaseView::SupportsService(const GUID& service, int) { return service == servicehub::kPrintServiceGuid; }

void TBaseView::BeginFind(char16_t*, int* scope, void**) {
  if (scope) *scope = fsNoDirection;
}

void TBaseView::BeginSpellCheck(void** context) {
  if (context) *context = nullptr;
}

// CanCloseView comes first, so it is consulted even while a callback runs. m_idle is tested again
// at the end because it may have changed during the base class's query.
bool TBaseView::CloseQuery() {
  bool ok = CanCloseView() && m_idle && TTntForm::CloseQuery();
  return ok && m_idle;
}

// Edits are committed first, since CommitEdits does nothing once the document is detached.
// Detaching clears m_document, so a second close returns here and leaves Action untouched.
void TBaseView::DoClose(TCloseAction& Action) {
  if (!m_document) return;
  Action = caFree;
  CommitEdits(ECommitEdits::kEndEditing);
  if (m_active) Deactivate();
  DetachDocument();
  // Posted rather than sent, so the main window handles it later and not in the middle of this
  // close.
  if (TCustomForm* main = Application->MainForm())
    PostMessage(main->Handle(), WM_VIEW_CLOSED, 0, reinterpret_cast<LPARAM>(this));
}

// The search starts at the control itself and gives the nearest page control; a null control gives
// null.
TPageControl* TBaseView::FindParentPageControl(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* pages = dynamic_cast<TPageControl*>(c)) return pages;
  return nullptr;
}

// The first form met on the way up decides, so a control in a form embedded in this view counts as
// being in another form. A null control, or one without a form above it, gives false.
bool TBaseView::IsControlInOtherForm(TControl* control) const {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form != this;
  return false;
}

bool TBaseView::ShowsTabs(const TPageControl& pages) {
  return pages.FindNextPage(nullptr, /*forward=*/true, /*checkTabVisible=*/true) != nullptr;
}

// A wizard's pages turn by its own buttons, never by Ctrl+Tab: there the key moves the keys
// on as Tab does, and out of a list (whose Tab goes through its new row's cells) at once.
void TBaseView::MoveKeysOn(TWinControl* focused, TShiftState shift) {
  for (TControl* c = focused; c; c = c->Parent())
    if (auto* grid = dynamic_cast<TNextGrid*>(c)) {
      // The grid's own Ctrl+Tab, through its editor while one is open (its text is kept).
      WORD key = VK_TAB;
      if (grid->Editing())
        grid->EditorKeyDown(key, shift);
      else
        grid->KeyDown(key, shift);
      // A key set to 0 means the grid used it. Otherwise the search stops at this grid and the
      // focus moves on as below.
      if (key == 0) return;
      break;
    }
  // Shift reverses the direction, as it does for Tab.
  SelectNext(!(shift & ssShift));
}

// Returning true marks the key as handled. Ctrl+Tab inside a page control turns its pages or, when
// no tab is visible, moves the focus on. Outside one, Ctrl+Tab from a control in another form is
// swallowed, as is Ctrl+F4, so the base class does not act on them. Other keys go to the base
// class.
bool TBaseView::IsShortCut(TMsg& Message) {
  auto shift = static_cast<TShiftState>(Message.lParam);
  if (!(shift & ssCtrl)) return TTntForm::IsShortCut(Message);
  TWinControl* focused = Screen->ActiveControl();
  if (Message.wParam == VK_TAB) {
    if (TPageControl* pages = FindParentPageControl(focused)) {
      if (ShowsTabs(*pages))
        SendMessage(pages->Handle(), CM_DIALOGKEY, VK_TAB, static_cast<LPARAM>(shift));
      else
        MoveKeysOn(focused, shift);
      return true;
    }
    if (IsControlInOtherForm(focused)) return true;
  } else if (Message.wParam == VK_F4 && IsControlInOtherForm(focused)) {
    return true;
  }
  return TTntForm::IsShortCut(Message);
}

// The focus is moved before the base class handles the click.
void TBaseView::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEACTIVATE || Message.Msg == WM_NCLBUTTONDOWN) OnMouseActivate(Message);
  TTntForm::Dispatch(Message);
}

// A click into an inactive view first gives its active control the focus.
void TBaseView::OnMouseActivate(TMessage&) {
  // A view whose frame is already active keeps its focus where it is.
  if (!m_frameActive && ActiveControl()) ActiveControl()->SetFocus();
}
