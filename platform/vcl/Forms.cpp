#include "platform/vcl/Forms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Collator.h"
#include "platform/base/Diagnostics.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/DragInput.h"
#include "platform/vcl/LoopWakeUp.h"
#include "platform/vcl/MdiChildFrame.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/PeerGraphics.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WindowActivation.h"

namespace vcl {

namespace {
// The forms that show without taking the activation; few, so a list.
std::vector<const TCustomForm*>& FormsShownWithoutActivating() {
  static std::vector<const TCustomForm*> forms;
  return forms;
}
}  // namespace

bool ActivatesOnShow(const TCustomForm& form) {
  const auto& forms = FormsShownWithoutActivating();
  return std::find(forms.begin(), forms.end(), &form) == forms.end();
}

void SetActivatesOnShow(TCustomForm& form, bool activates) {
  auto& forms = FormsShownWithoutActivating();
  if (activates == ActivatesOnShow(form)) return;
  if (activates)
    std::erase(forms, &form);
  else
    forms.push_back(&form);
  if (peer::ControlPeer* window = form.Peer()) peer::SetShowWithoutActivating(*window, !activates);
}

TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

// ---------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  AssignVisible(false);
  peer::SetVisible(*Peer(), /*visible=*/false);
  SetBounds(0, 0, 320, 240);
  ApplyWindowFrame();
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  std::erase(FormsShownWithoutActivating(), this);
  if (OnDestroy) OnDestroy(this);
  SetDestroying();
  if (TCustomForm* frame = MDIFrame()) frame->MDIChildGone(this);
  // The children's windows sat in ours; they become windows of their own. Hidden
  // children are off the list of shown ones but their windows sit in ours all the same.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* child = Screen->Forms(i);
    if (child == this || child->MDIFrame() != this) continue;
    child->m_formStyle = fsNormal;
    child->m_mdiFrame = nullptr;
    child->m_childFrame.reset();
    peer::SetParent(*child->Peer(), nullptr);
  }
  m_mdiChildren.clear();
  m_activeControl = m_focusTarget = nullptr;
  Screen->RemoveForm(this);
  Application->FormDestroyed(this);
}

void TCustomForm::AfterConstruction() {
  if (m_created) return;
  m_created = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::SetParent(TWinControl* parent) {
  TWinControl::SetParent(parent);
  ApplyWindowFrame();
}

void TCustomForm::TextChanged() {
  peer::SetWindowTitle(*Peer(), Caption());
  if (m_childFrame) Invalidate();  // the caption bar shows it
}

TRect TCustomForm::ClientRect() const {
  return m_childFrame && m_childFrame->Shown() ? m_childFrame->ClientArea() : TWinControl::ClientRect();
}

void TCustomForm::Paint() {
  if (m_childFrame) m_childFrame->Paint(ControlCanvas());
}

void TCustomForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (m_childFrame && m_childFrame->MouseDown(Button, Shift, {X, Y})) return;
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomForm::MouseMove(TShiftState Shift, int X, int Y) {
  if (m_childFrame && m_childFrame->MouseMove({X, Y})) return;
  TWinControl::MouseMove(Shift, X, Y);
}

void TCustomForm::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (m_childFrame && m_childFrame->MouseUp(Button, {X, Y})) return;
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomForm::ApplyWindowFrame() {
  if (!Parent() && m_formStyle != fsMDIChild)
    peer::SetWindowFrame(*Peer(), static_cast<int>(m_borderStyle), static_cast<int>(m_formStyle));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
  m_borderStyle = style;
  ApplyWindowFrame();
}

TCustomForm* TCustomForm::MDIFrame() const { return m_formStyle == fsMDIChild ? m_mdiFrame : nullptr; }

void TCustomForm::SetFormStyle(TFormStyle style) {
  if (style == m_formStyle) return;
  if (style == fsMDIChild && !(Application->MainForm() && Application->MainForm()->m_formStyle == fsMDIForm))
    throw EInvalidOperation(u"Cannot create form. No MDI forms are currently active");
  if (TCustomForm* frame = MDIFrame()) frame->MDIChildGone(this);
  m_formStyle = style;
  m_mdiFrame = style == fsMDIChild ? Application->MainForm() : nullptr;
  if (style == fsMDIChild)
    m_childFrame = std::make_unique<TMdiChildFrame>(*this);
  else
    m_childFrame.reset();
  Realign();
  if (TCustomForm* frame = MDIFrame()) {
    peer::SetParent(*Peer(), frame->Peer());
    if (Visible()) frame->MDIChildActivated(this);
  }
  ApplyWindowFrame();
}

void TCustomForm::SetWindowState(TWindowState state) {
  if (state == m_windowState) return;
  if (TCustomForm* frame = MDIFrame()) {
    frame->ChangeMDIChildState(this, state);
    // One maximised child maximises them all, as the frame shows one at a time.
    if (state != wsMaximized)
      for (TCustomForm* child : frame->m_mdiChildren)
        if (child != this && child->m_windowState == wsMaximized) frame->ChangeMDIChildState(child, wsNormal);
    return;
  }
  m_windowState = state;
  // In full screen the state is the one the window goes back to.
  if (!m_fullScreen) peer::SetWindowState(*Peer(), static_cast<int>(state));
}

void TCustomForm::SetFullScreen(bool fullScreen) {
  if (fullScreen == m_fullScreen || Parent() || m_formStyle == fsMDIChild) return;
  m_fullScreen = fullScreen;
  if (fullScreen) {
    m_fullScreenBounds = BoundsRect();
    // The window manager places a full-screen window itself: the bounds only follow.
    {
      platform::AutoReset<bool> following(m_followingWindow, true);
      SetBoundsRect(Screen->MonitorFromRect(BoundsRect()).BoundsRect);
    }
    peer::SetFullScreen(*Peer(), /*fullScreen=*/true, static_cast<int>(m_windowState));
    return;
  }
  peer::SetFullScreen(*Peer(), /*fullScreen=*/false, static_cast<int>(m_windowState));
  // A maximised window gets its place from the window manager again; a normal one goes
  // back to where it was.
  if (m_windowState == wsNormal) {
    SetBoundsRect(m_fullScreenBounds);
  } else {
    platform::AutoReset<bool> following(m_followingWindow, true);
    SetBoundsRect(m_fullScreenBounds);
  }
}

void TCustomForm::WindowStateChanged(TWindowState state) {
  if (m_fullScreen || Parent() || m_formStyle == fsMDIChild) return;
  m_windowState = state;
}

void TCustomForm::UpdatePeerGeometry() {
  if (!m_followingWindow) TWinControl::UpdatePeerGeometry();
}

void TCustomForm::WindowResized(int widthPixels, int heightPixels) {
  int w = ScaleFromPixels(widthPixels), h = ScaleFromPixels(heightPixels);
  platform::AutoReset<bool> following(m_followingWindow, true);
  if (w != Width() || h != Height()) TControl::SetBounds(Left(), Top(), w, h);
}

void TCustomForm::WindowMoved(int leftPixels, int topPixels) {
  int left = ScaleFromPixels(leftPixels), top = ScaleFromPixels(topPixels);
  platform::AutoReset<bool> following(m_followingWindow, true);
  if (left != Left() || top != Top()) SetBoundsFromAlign(left, top, Width(), Height());
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
  TWinControl::AlignControls(AControl, Rect);
  if (m_formStyle != fsMDIForm) return;
  // What the aligned bars leave is the client area of the MDI children. When a bar comes
  // or goes the children keep their places in that area, as in a client window of their
  // own; a minimised child's icon stays along the bottom.
  const TRect before = m_mdiClient;
  m_mdiClient = Rect;
  const int dx = Rect.Left - before.Left, dy = Rect.Top - before.Top;
  const bool moved = before.Width() > 0 && before.Height() > 0 && (dx != 0 || dy != 0);
  for (TCustomForm* child : m_mdiChildren) {
    if (moved) child->m_restoreBounds = child->m_restoreBounds.Offset(dx, dy);
    if (child->m_windowState == wsMaximized)
      LayoutMaximizedChild(child);
    else if (moved && child->m_windowState == wsNormal)
      child->SetBoundsFromAlign(child->Left() + dx, child->Top() + dy, child->Width(), child->Height());
  }
}

void TCustomForm::LayoutMaximizedChild(TCustomForm* child) {
  child->SetBoundsFromAlign(m_mdiClient.Left, m_mdiClient.Top, m_mdiClient.Width(), m_mdiClient.Height());
}

void TCustomForm::PlaceByPosition() {
  if (Parent() || m_formStyle == fsMDIChild) return;
  auto centreOn = [this](const TRect& r) {
    TControl::SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(), Height());
  };
  TCustomForm* other = nullptr;
  switch (m_position) {
    case poScreenCenter: centreOn(Screen->MonitorFromRect(BoundsRect()).WorkareaRect); break;
    case poDesktopCenter: centreOn(Screen->DesktopRect()); break;
    case poOwnerFormCenter: other = dynamic_cast<TCustomForm*>(Owner()); [[fallthrough]];
    case poMainFormCenter:
      if (!other) other = Application->MainForm();
      if (other && other != this && other->Visible())
        centreOn(other->BoundsRect());
      else
        centreOn(Screen->PrimaryMonitor().WorkareaRect);
      break;
    default: break;
  }
}

void TCustomForm::SetShown(bool visible) {
  if (visible) {
    AfterConstruction();
    PlaceByPosition();
    TCustomForm* frame = MDIFrame();
    if (frame) {
      // A new child opens maximised when the active one is, laid out before it shows.
      if (TCustomForm* active = frame->ActiveMDIChild(); active && active->m_windowState == wsMaximized)
        frame->ChangeMDIChildState(this, wsMaximized);
      if (m_windowState == wsMaximized) frame->LayoutMaximizedChild(this);
      if (const TRect place = frame->NormalPlace(BoundsRect()); m_windowState == wsNormal && place != BoundsRect())
        SetBoundsRect(place);
    }
    AssignVisible(true);
    DoShow();
    if (!Visible()) return;  // OnShow hid it again
    peer::SetVisible(*Peer(), /*visible=*/true);
    if (m_windowState != wsNormal) peer::SetWindowState(*Peer(), static_cast<int>(m_windowState));
    if (ActivatesOnShow(*this)) Activate();
  } else {
    AssignVisible(false);
    DoHide();
    peer::SetVisible(*Peer(), /*visible=*/false);
    if (TCustomForm* frame = MDIFrame()) frame->MDIChildGone(this);
    if (Screen->ActiveForm() == this) {
      // The most recently shown form that is still visible takes over.
      TCustomForm* next = nullptr;
      for (int i = Screen->FormCount(); i-- > 0;) {
        TCustomForm* f = Screen->Forms(i);
        if (f != this && f->Visible() && f->m_formStyle != fsMDIChild) {
          next = f;
          break;
        }
      }
      Screen->SetActiveForm(next);
    }
  }
}

void TCustomForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  SetShown(visible);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

bool TCustomForm::Active() const {
  if (TCustomForm* frame = MDIFrame()) return frame->Active() && frame->ActiveMDIChild() == this;
  return Screen->ActiveForm() == this;
}

void TCustomForm::Activate() {
  if (!Visible()) return;
  if (Parent()) {
    // A form placed inside another control is part of the form it sits on.
    if (TCustomForm* top = GetParentForm(this); top && top != this) top->Activate();
    return;
  }
  if (TCustomForm* frame = MDIFrame()) {
    frame->MDIChildActivated(this);
    if (!frame->Active()) frame->Activate();
  } else {
    Screen->SetActiveForm(this);
    peer::ActivateWindow(*Peer());
  }
  if (m_enterOnShow) {
    m_enterOnShow = false;
    TWinControl* remembered = m_activeControl;
    m_activeControl = nullptr;
    SetActiveControl(remembered);
  }
  if (!m_activeControl || !m_activeControl->CanFocus()) SelectNext(true);
  // A frame gives the focus back where it was: to its own control or to its child's.
  if (TWinControl* focus = FocusedControl()) peer::SetFocus(*focus->Peer());
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control && GetParentForm(control) != this) throw EInvalidOperation(u"Invalid control for this form");
  // The latest request wins: an OnExit or OnEnter handler that asks for another control
  // (the one that is leaving, say) ends the change under way.
  m_focusTarget = control;
  if (Visible()) NoteFocusPlaced(control);
  if (control == m_activeControl) return;
  if (!Visible()) {
    // A hidden form only remembers it; the control is entered when the form shows.
    m_activeControl = control;
    m_enterOnShow = control != nullptr;
    return;
  }
  TWinControl* old = m_activeControl;
  // Exits from the old control up to the container both share, then enters down to the
  // new one.
  for (TWinControl* c = old; c && c != this && !(control && c->ContainsControl(control)); c = c->Parent()) {
    c->DoExit();
    if (m_focusTarget != control || m_activeControl != old) return;
  }
  m_activeControl = control;
  std::vector<TWinControl*> enter;
  for (TWinControl* c = control; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
    enter.push_back(c);
  for (auto it = enter.rbegin(); it != enter.rend(); ++it) {
    (*it)->DoEnter();
    if (m_focusTarget != control) return;
  }
  if (control && Visible()) peer::SetFocus(*control->Peer());
}

void TCustomForm::NoteFocusPlaced(TWinControl* control) {
  if (TCustomForm* frame = MDIFrame())
    frame->m_focusInFrame = false;
  else if (m_formStyle == fsMDIForm)
    m_focusInFrame = control != nullptr;
}

TWinControl* TCustomForm::FocusedControl() const {
  if (m_formStyle == fsMDIForm && !m_focusInFrame)
    if (TCustomForm* child = ActiveMDIChild(); child && child->ActiveControl()) return child->ActiveControl();
  return m_activeControl;
}

void TCustomForm::LeaveUnfocusableActiveControl() {
  // An inactive form (under a modal dialog, say) moves on as it is activated again.
  if (Active() && m_activeControl && !m_activeControl->CanFocus()) SelectNext(true);
}

bool TCustomForm::SelectNext(bool forward) {
  std::vector<TWinControl*> all;
  GetTabOrderList(all);
  std::vector<TWinControl*> list;
  for (TWinControl* c : all)
    if (c->TabStop() && c->CanFocus()) list.push_back(c);
  if (list.empty()) return false;
  auto it = std::find(list.begin(), list.end(), m_activeControl);
  size_t index;
  if (it == list.end())
    index = forward ? 0 : list.size() - 1;
  else {
    size_t at = static_cast<size_t>(it - list.begin());
    index = forward ? (at + 1) % list.size() : (at + list.size() - 1) % list.size();
  }
  if (list[index] == m_activeControl) return false;
  SetActiveControl(list[index]);
  return true;
}

bool TCustomForm::IsShortCut(TMsg& Message) {
  bool handled = false;
  if (OnShortCut) OnShortCut(Message, handled);
  if (handled) return true;
  TShiftState keyShift = (Message.message == WM_SYSKEYDOWN ? static_cast<TShiftState>(ssAlt) : 0u) |
                         static_cast<TShiftState>(Message.lParam);
  TShortCut key = ShortCut(static_cast<WORD>(Message.wParam), keyShift);
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* actions = dynamic_cast<IFormActions*>(Components(i)); actions && actions->HandleShortCut(key))
      return true;
  if (m_menuShortCuts && m_menuShortCuts->HandleShortCut(key)) return true;
  return false;
}

void TCustomForm::UpdateActions() {
  // By index: an update handler may make or free components.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* actions = dynamic_cast<IFormActions*>(Components(i))) actions->UpdateActions();
}

bool TCustomForm::DialogKey(WORD key, TShiftState shift) {
  // A control that takes the key itself (a memo and Enter) keeps it.
  if (m_activeControl && m_activeControl != this && m_activeControl->WantsKey(key, shift)) return false;
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    SelectNext(!(shift & ssShift));
    return true;
  }
  // Enter and Escape go to the buttons: the default or focused one, the cancel one.
  if (key == VK_RETURN || key == VK_ESCAPE)
    return OfferToControls([&](TControl& c) { return c.DialogKey(key, shift); });
  return false;
}

void TCustomForm::SetAlphaBlend(bool blend) {
  m_alphaBlend = blend;
  peer::SetWindowOpacity(*Peer(), blend ? m_alphaBlendValue : 255);
}

void TCustomForm::SetAlphaBlendValue(int value) {
  m_alphaBlendValue = std::clamp(value, 0, 255);
  if (m_alphaBlend) peer::SetWindowOpacity(*Peer(), m_alphaBlendValue);
}

bool TCustomForm::OfferToControls(const std::function<bool(TControl&)>& offer) {
  std::function<bool(TWinControl&)> walk = [&](TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* c = parent.Controls(i);
      if (!c->Visible() || !c->Enabled()) continue;
      if (offer(*c)) return true;
      if (auto* win = dynamic_cast<TWinControl*>(c); win && !dynamic_cast<TCustomForm*>(c) && walk(*win)) return true;
    }
    return false;
  };
  return walk(*this);
}

bool TCustomForm::DialogChar(char16_t key) {
  return OfferToControls([&](TControl& c) { return c.DialogChar(key); });
}

bool TCustomForm::OpenFirstMenu() {
  return OfferToControls([](TControl& c) { return c.OpenFirstMenu(); });
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || m_modal) throw EInvalidOperation(u"Cannot make a visible window modal");
  BeginModal();
  TModalResult result = ModalDriver().RunModal(*this);
  EndModal();
  return result;
}

void TCustomForm::BeginModal() {
  m_modal = true;
  m_modalResult = mrNone;
  m_activeBeforeModal = Screen->ActiveForm();
  peer::SetWindowModal(*Peer(), /*modal=*/true);
  SetVisible(true);
}

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone)
    m_modalResult = mrNone;
  else if (action == caFree)
    Release();
}

void TCustomForm::EndModal() {
  TCustomForm* back = nullptr;
  for (int i = 0; m_activeBeforeModal && i < Screen->FormCount(); ++i)
    if (Screen->Forms(i) == m_activeBeforeModal && m_activeBeforeModal->Visible()) back = m_activeBeforeModal;
  m_activeBeforeModal = nullptr;
  // The keys typed on go to the window the form goes back to, even before it is active; only
  // when the form had the keyboard, never taking it from another program.
  if (back && back->Peer() && Screen->ActiveForm() == this) peer::HandKeyboardTo(*back->Peer());
  SetVisible(false);
  peer::SetWindowModal(*Peer(), /*modal=*/false);
  ApplyWindowFrame();
  m_modal = false;
  if (back) back->Activate();
}

bool TCustomForm::CloseQuery() {
  if (m_formStyle == fsMDIForm) {
    std::vector<TCustomForm*> children = m_mdiChildren;
    for (TCustomForm* child : children)
      if (!child->CloseQuery()) return false;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (m_modal) {
    m_modalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = m_formStyle == fsMDIChild ? caMinimize : caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    case caNone: break;
  }
}

void TCustomForm::Release() { Application->PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_RELEASE) {
    delete this;
    return;
  }
  if (m_formStyle == fsMDIForm && DispatchMDIClient(Message)) return;
  TWinControl::Dispatch(Message);
}

TCustomForm* TCustomForm::MDIChildOfHandle(WPARAM handle) const {
  if (handle == 0) return ActiveMDIChild();
  for (TCustomForm* child : m_mdiChildren)
    if (child->Handle() == handle) return child;
  return nullptr;
}

bool TCustomForm::DispatchMDIClient(TMessage& Message) {
  TCustomForm* child = nullptr;
  switch (Message.Msg) {
    case WM_MDIACTIVATE:
      if ((child = MDIChildOfHandle(Message.WParam)) != nullptr) child->Activate();
      return true;
    case WM_MDIRESTORE:
    case WM_MDIMAXIMIZE:
      if ((child = MDIChildOfHandle(Message.WParam)) != nullptr)
        child->SetWindowState(Message.Msg == WM_MDIRESTORE ? wsNormal : wsMaximized);
      return true;
    case WM_MDIDESTROY:
      if ((child = MDIChildOfHandle(Message.WParam)) != nullptr) child->Release();
      return true;
    case WM_MDINEXT:
      if (Message.LParam == 0)
        Next();
      else
        Previous();
      return true;
    case WM_MDITILE: Tile(); return true;
    case WM_MDICASCADE: Cascade(); return true;
    case WM_MDIICONARRANGE: ArrangeIcons(); return true;
    case WM_MDIGETACTIVE: Message.Result = ActiveMDIChild() ? ActiveMDIChild()->Handle() : 0; return true;
    default: return false;
  }
}

TCustomForm* TCustomForm::MDIChildren(int index) const {
  if (index < 0 || index >= MDIChildCount()) throw EListError(u"List index out of bounds");
  return m_mdiChildren[static_cast<size_t>(index)];
}

void TCustomForm::MDIChildActivated(TCustomForm* child) {
  auto it = std::find(m_mdiChildren.begin(), m_mdiChildren.end(), child);
  TCustomForm* previous = ActiveMDIChild();
  if (it == m_mdiChildren.end())
    m_mdiChildren.insert(m_mdiChildren.begin(), child);
  else
    std::rotate(m_mdiChildren.begin(), it, it + 1);
  m_focusInFrame = false;
  if (previous == child) return;
  if (previous && previous->m_windowState == wsMaximized) ChangeMDIChildState(child, wsMaximized);
  // The caption bars show which child is active.
  if (previous) previous->Invalidate();
  child->Invalidate();
  peer::Raise(*child->Peer());
  if (previous && previous->OnDeactivate) previous->OnDeactivate(previous);
  if (child->OnActivate) child->OnActivate(child);
}

// The child that had the keyboard hands it to the one activated after it, as the frame's
// own window system does; a focus in the frame's own controls stays there.
void TCustomForm::MDIChildGone(TCustomForm* child) {
  bool wasActive = ActiveMDIChild() == child;
  const bool hadKeyboard = wasActive && !m_focusInFrame && Screen->ActiveForm() == this;
  m_mdiChildren.erase(std::remove(m_mdiChildren.begin(), m_mdiChildren.end(), child), m_mdiChildren.end());
  if (wasActive && !m_mdiChildren.empty() && !Destroying()) {
    TCustomForm* next = m_mdiChildren.front();
    m_mdiChildren.erase(m_mdiChildren.begin());
    MDIChildActivated(next);
    if (hadKeyboard) next->Activate();
  }
}

void TCustomForm::Tile() {
  std::vector<TCustomForm*> list;
  for (TCustomForm* c : m_mdiChildren)
    if (c->m_windowState != wsMinimized) list.push_back(c);
  if (list.empty()) return;
  // Lines of equal windows, the last line's windows sharing all of it: tiling vertically
  // puts them side by side in rows, horizontally one above the other in columns.
  int n = static_cast<int>(list.size());
  int across = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  int lines = (n + across - 1) / across;
  bool vertical = m_tileMode == tbHorizontal;  // the lines run down the client area
  std::reverse(list.begin(), list.end());      // the oldest first, the active one last
  for (int i = 0; i < n; ++i) {
    int line = i / across, place = i % across;
    int inLine = line == lines - 1 ? n - line * across : across;
    int w = vertical ? m_mdiClient.Width() / lines : m_mdiClient.Width() / inLine;
    int h = vertical ? m_mdiClient.Height() / inLine : m_mdiClient.Height() / lines;
    int x = vertical ? line * w : place * w, y = vertical ? place * h : line * h;
    TCustomForm* c = list[static_cast<size_t>(i)];
    c->SetBoundsFromAlign(m_mdiClient.Left + x, m_mdiClient.Top + y, w, h);
    c->MDIChildStateSet(wsNormal);
  }
}

void TCustomForm::Cascade() {
  constexpr int step = 24;
  std::vector<TCustomForm*> list(m_mdiChildren.rbegin(), m_mdiChildren.rend());
  int n = static_cast<int>(list.size());
  int w = std::max(m_mdiClient.Width() - (n - 1) * step, m_mdiClient.Width() / 2);
  int h = std::max(m_mdiClient.Height() - (n - 1) * step, m_mdiClient.Height() / 2);
  for (int i = 0; i < n; ++i) {
    TCustomForm* c = list[static_cast<size_t>(i)];
    c->SetBoundsFromAlign(m_mdiClient.Left + i * step, m_mdiClient.Top + i * step, w, h);
    c->MDIChildStateSet(wsNormal);
    peer::Raise(*c->Peer());
  }
}

void TCustomForm::Next() {
  if (m_mdiChildren.size() < 2) return;
  TCustomForm* current = m_mdiChildren.front();
  MDIChildActivated(m_mdiChildren[1]);
  // The one left goes to the back, so Next walks through them all.
  m_mdiChildren.erase(std::find(m_mdiChildren.begin(), m_mdiChildren.end(), current));
  m_mdiChildren.push_back(current);
}

void TCustomForm::Previous() {
  if (m_mdiChildren.size() < 2) return;
  MDIChildActivated(m_mdiChildren.back());
}

bool TCustomForm::ChangeMDIChildState(TCustomForm* child, TWindowState state) {
  if (child->m_windowState == state) return false;
  if (child->m_windowState == wsNormal) child->m_restoreBounds = child->BoundsRect();
  child->m_windowState = state;
  switch (state) {
    case wsMaximized: LayoutMaximizedChild(child); break;
    case wsMinimized: {
      TRect icon = IconSlot(FreeIconSlot(child));
      child->SetBoundsFromAlign(icon.Left, icon.Top, icon.Width(), icon.Height());
      break;
    }
    case wsNormal: {
      const TRect r = NormalPlace(child->m_restoreBounds);
      child->SetBoundsFromAlign(r.Left, r.Top, r.Width(), r.Height());
      break;
    }
  }
  // Placed, then the client area inside the frame the new state shows (or none).
  child->MDIChildStateSet(state);
  return true;
}

void TCustomForm::MDIChildStateSet(TWindowState state) {
  m_windowState = state;
  Realign();
  Invalidate();
  // The caption bar's buttons come, go or change their names.
  if (AccessibilityActive()) NotifyAccessible(*this, aeChildrenChanged);
}

TRect TCustomForm::NormalPlace(const TRect& bounds) const {
  // A child that has only ever been maximised still has the bounds it was made with, which
  // may lie over the frame's bars: it is moved down and right into the client area and made
  // no larger than that area, so the menu bar and the toolbars stay in sight.
  const int w = std::min(bounds.Width(), m_mdiClient.Width()), h = std::min(bounds.Height(), m_mdiClient.Height());
  const int left = std::clamp(bounds.Left, m_mdiClient.Left, std::max(m_mdiClient.Left, m_mdiClient.Right - w));
  const int top = std::clamp(bounds.Top, m_mdiClient.Top, std::max(m_mdiClient.Top, m_mdiClient.Bottom - h));
  return Rect(left, top, left + w, top + h);
}

TRect TCustomForm::IconSlot(int index) const {
  // The size Windows gives a minimised child window.
  constexpr int kIconWidth = 160, kIconHeight = 24;
  int perRow = std::max(1, m_mdiClient.Width() / kIconWidth);
  int left = m_mdiClient.Left + (index % perRow) * kIconWidth;
  int bottom = m_mdiClient.Bottom - (index / perRow) * kIconHeight;
  return Rect(left, bottom - kIconHeight, left + kIconWidth, bottom);
}

int TCustomForm::FreeIconSlot(const TCustomForm* except) const {
  // At most one slot per child is taken, so one of the first count + 1 is free.
  for (int slot = 0;; ++slot) {
    TRect r = IconSlot(slot);
    bool taken = std::any_of(m_mdiChildren.begin(), m_mdiChildren.end(), [&](const TCustomForm* c) {
      return c != except && c->m_windowState == wsMinimized && c->BoundsRect() == r;
    });
    if (!taken) return slot;
  }
}

void TCustomForm::RestoreMinimizedChildren() {
  for (TCustomForm* child : std::vector<TCustomForm*>(m_mdiChildren))
    if (child->m_windowState == wsMinimized) ChangeMDIChildState(child, wsNormal);
}

void TCustomForm::MinimizeAllChildren() {
  for (TCustomForm* child : std::vector<TCustomForm*>(m_mdiChildren)) ChangeMDIChildState(child, wsMinimized);
}

void TCustomForm::CloseAllChildren() {
  // A copy: a child's close may free it or open another.
  std::vector<TCustomForm*> children = m_mdiChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (std::find(m_mdiChildren.begin(), m_mdiChildren.end(), *it) != m_mdiChildren.end()) (*it)->Close();
}

void TCustomForm::ArrangeIcons() {
  int slot = 0;
  for (TCustomForm* child : m_mdiChildren) {
    if (child->m_windowState != wsMinimized) continue;
    TRect icon = IconSlot(slot++);
    child->SetBoundsFromAlign(icon.Left, icon.Top, icon.Width(), icon.Height());
  }
}

// ---------------------------------------------------------------------------------------

TFrame::TFrame(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 320, 240); }

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

TDataModule::~TDataModule() {
  if (OnDestroy) OnDestroy(this);
}

void TDataModule::AfterConstruction() {
  if (m_created) return;
  m_created = true;
  if (OnCreate) OnCreate(this);
}

// ---------------------------------------------------------------------------------------
// TScreen

TScreen::TScreen() { SetMonitors({}); }

void TScreen::SetMonitors(std::vector<TMonitor> monitors) {
  if (monitors.empty()) {
    TMonitor m;
    m.Primary = true;
    m.BoundsRect = m.WorkareaRect = Rect(0, 0, 1024, 768);
    monitors.push_back(m);
  }
  for (size_t i = 0; i < monitors.size(); ++i) monitors[i].MonitorNum = static_cast<int>(i);
  m_monitors = std::move(monitors);
}

const TMonitor& TScreen::Monitors(int index) const {
  if (index < 0 || index >= MonitorCount()) throw EListError(u"List index out of bounds");
  return m_monitors[static_cast<size_t>(index)];
}

const TMonitor& TScreen::PrimaryMonitor() const {
  for (const TMonitor& m : m_monitors)
    if (m.Primary) return m;
  return m_monitors.front();
}

const TMonitor& TScreen::MonitorFromRect(const TRect& r) const {
  const TMonitor* best = &PrimaryMonitor();
  long long bestArea = 0;
  for (const TMonitor& m : m_monitors) {
    long long w = std::min(r.Right, m.BoundsRect.Right) - std::max(r.Left, m.BoundsRect.Left);
    long long h = std::min(r.Bottom, m.BoundsRect.Bottom) - std::max(r.Top, m.BoundsRect.Top);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = &m;
    }
  }
  return *best;
}

TRect TScreen::DesktopRect() const {
  TRect r = m_monitors.front().BoundsRect;
  for (const TMonitor& m : m_monitors) {
    r.Left = std::min(r.Left, m.BoundsRect.Left);
    r.Top = std::min(r.Top, m.BoundsRect.Top);
    r.Right = std::max(r.Right, m.BoundsRect.Right);
    r.Bottom = std::max(r.Bottom, m.BoundsRect.Bottom);
  }
  return r;
}

TWinControl* TScreen::ActiveControl() const { return m_activeForm ? m_activeForm->FocusedControl() : nullptr; }

TCustomForm* TScreen::Forms(int index) const {
  if (index < 0 || index >= FormCount()) throw EListError(u"List index out of bounds");
  return m_forms[static_cast<size_t>(index)];
}

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == m_cursor) return;
  m_cursor = cursor;
  peer::SetOverrideCursor(cursor);
}

void TScreen::AddForm(TCustomForm* form) { m_forms.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), form), m_forms.end());
  if (m_activeForm == form) {
    m_activeForm = nullptr;
    if (OnActiveFormChange) OnActiveFormChange(this);
  }
}

void TScreen::SetActiveForm(TCustomForm* form) {
  if (form == m_activeForm) return;
  TCustomForm* old = m_activeForm;
  m_activeForm = form;
  if (old && old->OnDeactivate) old->OnDeactivate(old);
  if (form && form->OnActivate) form->OnActivate(form);
  if (OnActiveFormChange) OnActiveFormChange(this);
}

// ---------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::SetIcon(const std::vector<std::string>& pictureFiles, std::string_view desktopEntry) {
  peer::SetApplicationIcon(pictureFiles, desktopEntry);
}

void TApplication::Initialize() {
  peer::EnsureApplication();
  peer::ReadScreens(*Screen);
  peer::WatchApplicationState([this](bool active) { ActiveChanged(active); });
  platform::SetMessageBoxHandler([](std::u16string_view text, std::u16string_view caption, UINT flags) {
    return ModalDriver().MessageBox(text, caption, flags);
  });
}

void TApplication::Run() {
  if (m_mainForm && m_showMainForm) m_mainForm->Show();
  while (!m_terminated) HandleMessage();
}

namespace {

// What WaitMessage rests on: a count of the wake-ups, raised from any thread.
struct MessageWait {
  std::mutex mutex;
  std::condition_variable woken;
  std::uint64_t wakes = 0;
};

MessageWait& TheMessageWait() {
  static MessageWait wait;
  return wait;
}

// Wakes the platform's loop and a WaitMessage alike.
void WakeUpWaits() {
  MessageWait& wait = TheMessageWait();
  {
    std::lock_guard<std::mutex> lock(wait.mutex);
    ++wait.wakes;
  }
  wait.woken.notify_all();
  peer::WakeUp();
}

}  // namespace

void TApplication::Terminate() {
  m_terminated = true;
  WakeUpWaits();
}

void TApplication::HandleMessage() {
  if (DeliverOneMessage() || peer::ProcessPlatformEvents(false)) return;
  // Nothing waiting: idle, and sleep until input only once idle work is done.
  if (DoIdle() && m_queue.empty() && !m_terminated) peer::ProcessPlatformEvents(true);
}

void WakeUpMessageLoop() { WakeUpWaits(); }

void TApplication::ProcessMessages() {
  peer::ProcessPlatformEvents(false);
  DeliverWaitingMessages();
}

void TApplication::DeliverWaitingMessages() {
  // Only what is waiting now: a handler that posts again is served on the next call.
  for (size_t n = m_queue.size(); n > 0 && !m_queue.empty(); --n) DeliverOneMessage();
}

void TApplication::DeliverPostedMessages() {
  // What the delivered messages post comes too, for a few rounds: a message that posts
  // itself again must not hold the input off.
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds && !m_queue.empty(); ++round) DeliverWaitingMessages();
}

bool TApplication::EachHandlerSet(const std::function<bool(TApplicationEventHandlers&)>& handle) {
  if (handle(*this)) return true;
  // A copy: a handler may free a listener or make one.
  for (TApplicationEvents* e : std::vector<TApplicationEvents*>(m_listeners))
    if (std::find(m_listeners.begin(), m_listeners.end(), e) != m_listeners.end() && handle(*e)) return true;
  return false;
}

bool TApplication::DoIdle() {
  // Done only when every handler is done.
  bool done = true;
  EachHandlerSet([&](TApplicationEventHandlers& h) {
    bool d = true;
    if (h.OnIdle) h.OnIdle(this, d);
    done = done && d;
    return false;
  });
  // While a modal form runs, it alone takes input: the forms behind it keep their actions'
  // states until it has gone, as their windows are disabled meanwhile.
  TCustomForm* modal = InnermostModalForm();
  for (int i = 0; Screen && i < Screen->FormCount(); ++i)
    if (TCustomForm* form = Screen->Forms(i); form->Showing() && (!modal || form == modal)) form->UpdateActions();
  peer::NoteIdlePassForKeys();
  return done;
}

void TApplication::SetHint(std::u16string_view hint) {
  if (hint == m_hint) return;
  m_hint = hint;
  EachHandlerSet([&](TApplicationEventHandlers& h) {
    if (h.OnHint) h.OnHint(this);
    return false;
  });
}

void TApplication::HintMouseMessage(TControl* control, std::u16string_view hint) {
  SetHint(GetLongHint(hint));
  if (control == m_hintControl && hint == m_hintSource) return;
  if (m_hintControl) m_hintControl->RemoveFreeNotification(this);
  m_hintControl = control;
  m_hintSource = hint;
  m_hintRectSet = false;
  if (m_hintControl) m_hintControl->FreeNotification(this);
  RearmHint();
}

void TApplication::HintMouseMoved(TControl& control, TPoint at) {
  if (&control != m_hintControl || !m_hintRectSet || m_hintRect.Contains(control.ClientToScreen(at))) return;
  m_hintRectSet = false;
  RearmHint();
}

void TApplication::RearmHint() {
  // Moving on from a hint that showed (the mouse leaves one control and enters the next
  // at once) takes the short pause.
  const std::uint64_t now = TimerClock().Now();
  if (m_hintShowing) {
    peer::HideHintText();
    m_hintMovedOff = true;
    m_hintMovedOffAt = now;
  }
  m_hintShowing = false;
  bool wasShowing = m_hintMovedOff && now - m_hintMovedOffAt < static_cast<std::uint64_t>(m_hintPause);
  TControl* control = m_hintControl;
  bool wanted = control && m_showHint && control->HintsShown() &&
                (!GetShortHint(m_hintSource).empty() || control->HintsByPoint());
  if (!wanted) {
    if (m_hintTimer) m_hintTimer->SetEnabled(false);
    return;
  }
  if (!m_hintTimer) {
    m_hintTimer = new TTimer(this);
    m_hintTimer->OnTimer = [this](TObject*) { HintTimerFired(); };
  }
  m_hintTimer->SetEnabled(false);
  m_hintTimer->SetInterval(static_cast<std::uint32_t>(wasShowing ? m_hintShortPause : m_hintPause));
  m_hintTimer->SetEnabled(true);
}

void TApplication::HintTimerFired() {
  m_hintTimer->SetEnabled(false);
  if (m_hintShowing || !m_hintControl) {
    // Shown long enough.
    if (m_hintShowing) peer::HideHintText();
    m_hintShowing = false;
    m_hintMovedOff = false;
    return;
  }
  THintInfo info{m_hintControl->ScreenToClient(input::LastMousePos()), m_hintControl->ClientRect(),
                 GetShortHint(m_hintSource)};
  m_hintControl->HintShow(info);
  if (!m_hintControl) return;  // the control went while it answered
  const TPoint topLeft = m_hintControl->ClientToScreen({info.cursorRect.Left, info.cursorRect.Top});
  m_hintRect = {topLeft.X, topLeft.Y, topLeft.X + info.cursorRect.Width(), topLeft.Y + info.cursorRect.Height()};
  m_hintRectSet = true;
  // Refused: nothing shows until the pointer leaves the rectangle.
  if (info.hintStr.empty()) return;
  m_hintText = info.hintStr;
  m_hintShowing = true;
  // Below the mouse, as the system shows tooltips.
  TPoint at = GetCursorPos();
  peer::ShowHintText(m_hintText, TPoint{at.X, at.Y + TControl::ScaleToPixels(20)});
  m_hintTimer->SetInterval(static_cast<std::uint32_t>(m_hintHidePause));
  m_hintTimer->SetEnabled(true);
}

void TApplication::CancelHint() {
  if (m_hintShowing) peer::HideHintText();
  m_hintShowing = false;
  m_hintMovedOff = false;
  if (m_hintTimer) m_hintTimer->SetEnabled(false);
  if (m_hintControl) m_hintControl->RemoveFreeNotification(this);
  m_hintControl = nullptr;
  m_hintSource.clear();
  m_hintRectSet = false;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_hintControl) {
    m_hintControl = nullptr;
    CancelHint();
  }
  if (Operation == TOperation::opRemove && AComponent == m_hintTimer) m_hintTimer = nullptr;
}

void TApplication::ActiveChanged(bool active) {
  m_active = active;
  EachHandlerSet([&](TApplicationEventHandlers& h) {
    if (TNotifyEvent& e = active ? h.OnActivate : h.OnDeactivate) e(this);
    return false;
  });
}

bool TApplication::HelpCommand(WORD command, std::intptr_t data) {
  bool callHelp = true;
  return EachHandlerSet([&](TApplicationEventHandlers& h) { return h.OnHelp && h.OnHelp(command, data, callHelp); });
}

bool TApplication::HelpContext(int context) { return HelpCommand(HELP_CONTEXT, context); }

int TApplication::MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) {
  return ModalDriver().MessageBox(text, caption.empty() ? std::u16string_view(m_title) : caption, flags);
}

bool TApplication::PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FindControl(window)) return false;
  m_queue.push_back(TMsg{window, msg, wParam, lParam, platform::TimeGetTime()});
  WakeUpWaits();
  return true;
}

bool TApplication::PeekMessage(TMsg& msg, HWND window, UINT first, UINT last, bool remove) {
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    if (window && it->hwnd != window) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    msg = *it;
    if (remove) m_queue.erase(it);
    return true;
  }
  return false;
}

LRESULT TApplication::SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = FindControl(window);
  return control ? control->Perform(msg, wParam, lParam) : 0;
}

bool TApplication::DeliverOneMessage() {
  if (m_queue.empty()) return false;
  TMsg msg = m_queue.front();
  m_queue.pop_front();
  DeliverMessage(msg);
  return true;
}

void TApplication::DeliverMessage(TMsg& msg) {
  if (IsMessageHandled(msg)) return;
  if (TWinControl* control = FindControl(msg.hwnd)) {
    TMessage m{msg.message, msg.wParam, msg.lParam, 0};
    control->WndProc(m);
  }
}

bool TApplication::IsMessageHandled(TMsg& msg) {
  bool handled = false;
  return EachHandlerSet([&](TApplicationEventHandlers& h) {
    if (h.OnMessage) h.OnMessage(msg, handled);
    return handled;
  });
}

void TApplication::AddListener(TApplicationEvents* events) { m_listeners.push_back(events); }

void TApplication::RemoveListener(TApplicationEvents* events) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), events), m_listeners.end());
}

void TApplication::FormDestroyed(TCustomForm* form) {
  if (m_mainForm == form) m_mainForm = nullptr;
}

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) { Application->AddListener(this); }

TApplicationEvents::~TApplicationEvents() { Application->RemoveListener(this); }

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Application->PostMessage(window, msg, wParam, lParam);
}

namespace {
HWND g_lockedWindow = 0;
}

bool LockWindowUpdate(HWND window) {
  // A locked window that is gone holds the lock no more.
  TWinControl* locked = g_lockedWindow ? FindControl(g_lockedWindow) : nullptr;
  if (!locked) g_lockedWindow = 0;
  if (window == 0) {
    if (locked) peer::SetUpdatesEnabled(*locked->Peer(), /*enabled=*/true);
    g_lockedWindow = 0;
    return locked != nullptr;
  }
  if (g_lockedWindow != 0) return false;
  TWinControl* control = FindControl(window);
  if (!control) return false;
  g_lockedWindow = window;
  peer::SetUpdatesEnabled(*control->Peer(), /*enabled=*/false);
  return true;
}

HWND LockedWindow() { return g_lockedWindow && FindControl(g_lockedWindow) ? g_lockedWindow : 0; }

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Application->SendMessage(window, msg, wParam, lParam);
}

bool PeekMessage(TMsg* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return false;
  if (Application->PeekMessage(*msg, window, first, last, (remove & PM_REMOVE) != 0)) return true;
  if (auto* virtualClock = dynamic_cast<TVirtualClock*>(&TimerClock()))
    virtualClock->Advance(1);
  else
    RunDueTimers();
  return false;
}

void WaitMessage(DWORD ms) {
  if (Application->PendingMessages() > 0) return;
  TTimerClock& clock = TimerClock();
  const std::uint64_t now = clock.Now();
  std::uint64_t until = now + ms;
  if (std::uint64_t due = 0; NextTimerDue(due)) until = std::min(until, due);
  if (until <= now) return;
  if (auto* virtualClock = dynamic_cast<TVirtualClock*>(&clock)) {
    // The test clock rests by moving on, short of the millisecond that the caller's next
    // PeekMessage moves it.
    if (until > now + 1) virtualClock->Advance(static_cast<std::uint32_t>(until - now - 1));
    return;
  }
  if (&clock != &peer::SystemClock()) return;
  MessageWait& wait = TheMessageWait();
  std::unique_lock<std::mutex> lock(wait.mutex);
  const std::uint64_t seen = wait.wakes;
  wait.woken.wait_for(lock, std::chrono::milliseconds(until - now), [&] { return wait.wakes != seen; });
}

void DispatchMessage(TMsg* msg) {
  if (msg) Application->DispatchMessage(*msg);
}

DWORD GetTickCount() { return static_cast<DWORD>(TimerClock().Now()); }

// ---------------------------------------------------------------------------------------
// The key pipeline

namespace input {

namespace {

int HelpContextFor(TWinControl& control) {
  for (TControl* c = &control; c; c = c->Parent())
    if (c->HelpContext() != 0) return c->HelpContext();
  if (TCustomForm* form = Screen->ActiveForm()) {
    if (TCustomForm* child = form->ActiveMDIChild(); child && child->HelpContext()) return child->HelpContext();
    return form->HelpContext();
  }
  return 0;
}

// The modifier state travels in lParam of our key messages, for the shortcut tests.
TMsg KeyMessage(TWinControl& control, UINT msg, WORD key, TShiftState shift) {
  return TMsg{control.Handle(), msg, key, static_cast<LPARAM>(shift & (ssShift | ssCtrl | ssAlt)),
              platform::TimeGetTime()};
}

}  // namespace

// The MDI keys of the window system, taken after the child's own shortcuts and before its
// frame's while an MDI child has the keys: Ctrl+F4 closes it, Ctrl+F6 and Ctrl+Tab go to the next child (with Shift
// the previous one), Alt+Minus opens its window menu, and a Move or Size chosen there takes
// the keys until it is done.
bool MDISystemKey(TCustomForm* form, WORD key, TShiftState shift) {
  if (!form || form->FormStyle() != fsMDIChild) return false;
  TCustomForm* frame = Application->MainForm();
  if (!frame || frame->FormStyle() != fsMDIForm) return false;
  if (TMdiChildFrame* childFrame = form->MDIChildFrame()) {
    if (childFrame->TrackKey(key)) return true;
    if (key == VK_SUBTRACT && (shift & (ssCtrl | ssAlt | ssShift)) == ssAlt) {
      childFrame->ShowSystemMenu();
      return true;
    }
  }
  if ((shift & (ssCtrl | ssAlt)) != ssCtrl) return false;
  if (key == VK_F4 && !(shift & ssShift)) {
    form->Close();
    return true;
  }
  if (key != VK_F6 && key != VK_TAB) return false;
  if (shift & ssShift)
    frame->Previous();
  else
    frame->Next();
  // The keys go on in the view now active, where its focus was last.
  if (TCustomForm* active = frame->ActiveMDIChild()) active->Activate();
  return true;
}

bool KeyDown(TWinControl& control, WORD key, TShiftState shift) {
  drag::EventShiftScope scope(shift);
  Application->CancelHint();
  TMsg msg = KeyMessage(control, (shift & ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, key, shift);
  if (Application->IsMessageHandled(msg)) return true;
  key = WORD(msg.wParam);  // the hook may change the key the control sees
  // A drag going on takes Escape: it cancels the drag.
  if (key == VK_ESCAPE && drag::TakeEscape()) return true;
  TCustomForm* form = GetParentForm(&control);
  // The form's shortcuts come first, so that a child window can keep an MDI key.
  if (form && form->IsShortCut(msg)) return true;
  if (MDISystemKey(form, key, shift)) return true;
  if (form) {
    if (form->FormStyle() == fsMDIChild && Application->MainForm() && Application->MainForm()->IsShortCut(msg))
      return true;
    if (form->DialogKey(key, shift)) return true;
  }
  if (form && form->KeyPreview() && form != &control) {
    form->KeyDown(key, shift);
    if (key == 0) return false;
  }
  // The menu bar's keys reach the MDI frame's menu bar from a view inside it too.
  TCustomForm* frame = form && form->FormStyle() == fsMDIChild ? Application->MainForm() : nullptr;
  if (key == VK_F10 && !(shift & (ssCtrl | ssAlt | ssShift)) && form &&
      (form->OpenFirstMenu() || (frame && frame->OpenFirstMenu())))
    return true;
  control.KeyDown(key, shift);
  bool letterOrDigit = platform::IsAsciiUpper(key) || platform::IsAsciiDigit(key);
  if (form && letterOrDigit && (shift & (ssAlt | ssCtrl)) == ssAlt &&
      (form->DialogChar(platform::CharLower(key)) || (frame && frame->DialogChar(platform::CharLower(key)))))
    return true;
  // The menu key (or Shift+F10) that the control left opens its context menu.
  if ((key == VK_APPS && !(shift & (ssCtrl | ssAlt | ssShift))) ||
      (key == VK_F10 && (shift & (ssCtrl | ssAlt | ssShift)) == ssShift)) {
    if (ContextPopup(control, TPoint{control.ClientWidth() / 2, control.ClientHeight() / 2})) return true;
  }
  if (key == VK_F1 && !(shift & (ssCtrl | ssAlt))) {
    if (int context = HelpContextFor(control)) Application->HelpContext(context);
  }
  return false;
}

void KeyPress(TWinControl& control, char16_t key, TShiftState shift) {
  drag::EventShiftScope scope(shift);
  TMsg msg = KeyMessage(control, WM_CHAR, key, 0);
  if (Application->IsMessageHandled(msg)) return;
  TCustomForm* form = GetParentForm(&control);
  if (form && form->KeyPreview() && form != &control) {
    form->KeyPress(key);
    if (key == 0) return;
  }
  control.KeyPress(key);
}

void KeyUp(TWinControl& control, WORD key, TShiftState shift) {
  drag::EventShiftScope scope(shift);
  TMsg msg = KeyMessage(control, (shift & ssAlt) ? WM_SYSKEYUP : WM_KEYUP, key, shift);
  if (Application->IsMessageHandled(msg)) return;
  key = WORD(msg.wParam);
  TCustomForm* form = GetParentForm(&control);
  if (form && form->KeyPreview() && form != &control) {
    form->KeyUp(key, shift);
    if (key == 0) return;
  }
  control.KeyUp(key, shift);
}

void FocusIn(TWinControl& control) {
  TCustomForm* form = GetParentForm(&control);
  if (!form || form == &control) return;
  if (form->ActiveControl() != &control)
    form->SetActiveControl(&control);
  else
    form->NoteFocusPlaced(&control);  // back from another level of an MDI frame
}

bool TabKey(TWinControl& control, bool forward) {
  TCustomForm* form = GetParentForm(&control);
  return form && form->SelectNext(forward);
}

}  // namespace input

}  // namespace vcl
