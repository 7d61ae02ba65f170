// The drag manager: drags inside the program run on the mouse capture of the source and
// on our own hit testing over the showing forms. Handlers may cancel the drag, free the
// source or the target, or start another drag; every step checks that its drag is still
// the one going on, and controls that go away are forgotten through free notification.

#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "platform/vcl/DragInput.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/PeerGraphics.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/ToolWin.h"

namespace vcl {

namespace {
// The mouse in screen units, as the last mouse input left it.
TPoint g_mouse{0, 0};
// The shift state of the input event being delivered.
TShiftState g_eventShift = 0;
bool g_eventShiftSet = false;
}  // namespace

class DragManager {
 public:
  static DragManager& Get() {
    static DragManager manager;
    return manager;
  }

  enum class Phase { None, Pending, Starting, Active };

  bool Busy() const { return m_phase != Phase::None; }
  bool IsSource(const TControl* control) const { return Busy() && m_source == control; }
  TDragObject* Object() const { return m_phase == Phase::Active ? m_object : nullptr; }
  TCursor Cursor() const { return m_cursor; }

  void Begin(TControl& source, bool immediate, int threshold) {
    if (Busy()) return;
    Reset();
    m_source = &source;
    Watch(m_source);
    m_sourceOwner = source.Owner();
    m_start = g_mouse;
    m_threshold = threshold < 0 ? kDragThreshold : threshold;
    m_phase = Phase::Pending;
    if (immediate) Start();
  }

  // The mouse moved with the drag going on; true when the manager took the move.
  bool Move(TPoint screen) {
    if (m_phase == Phase::Pending) {
      if (std::abs(screen.X - m_start.X) < m_threshold && std::abs(screen.Y - m_start.Y) < m_threshold) return true;
      if (!Start()) return true;
    }
    if (m_phase != Phase::Active) return false;
    DragTo(screen);
    return true;
  }

  // The button went up; true when the manager took it (a drag had started).
  bool Release(TPoint screen) {
    if (m_phase == Phase::Pending) {
      // No drag after all: the press was a click.
      Unwatch();
      Reset();
      return false;
    }
    if (m_phase != Phase::Active) return false;
    unsigned generation = m_generation;
    DragTo(screen);
    if (generation != m_generation || m_phase != Phase::Active) return true;
    Finish(true);
    return true;
  }

  void Cancel() {
    if (m_phase == Phase::Pending) {
      Unwatch();
      Reset();
    } else if (m_phase == Phase::Starting) {
      m_cancelled = true;
    } else if (m_phase == Phase::Active) {
      Finish(false);
    }
  }

  void Drop() {
    if (m_phase == Phase::Pending && !Start()) return;
    if (m_phase == Phase::Active) Release(g_mouse);
  }

  // A watched component is being freed.
  void Gone(TComponent* component) {
    if (component == m_target) {
      m_target = nullptr;
      m_accepted = false;
      if (m_object) m_object->m_target = nullptr;
    }
    if (component == m_images) m_images = nullptr;
    if (component == m_dockTarget) m_dockTarget = nullptr;
    if (component == m_sourceOwner) m_sourceOwner = nullptr;
    if (component == m_dropSource) m_dropSource = nullptr;
    if (component == m_dropTarget) m_dropTarget = nullptr;
    if (component == m_outsideTarget) {
      m_outsideTarget = nullptr;
      m_outside.reset();
    }
    if (component == m_source) SourceGone();
  }

  // Drags from other programs; one at a time, beside any drag of our own.
  bool OutsideDrag(TControl& control, std::vector<std::u16string> files, TPoint at, TDragState state) {
    auto* win = dynamic_cast<TWinControl*>(&control);
    if (!win || !AcceptsFiles(win->Handle())) return false;
    if (state == dsDragEnter) {
      EndOutside();
      if (files.empty()) return false;
      m_outside = std::make_unique<TFileListDragObject>(std::move(files));
      m_outsideTarget = &control;
      Watch(m_outsideTarget);
    }
    if (m_outsideTarget != &control || !m_outside) return false;
    TFileListDragObject* object = m_outside.get();
    object->m_target = &control;
    object->m_targetPos = at;
    object->m_pos = control.ClientToScreen(at);
    bool accept = false;
    control.DragOver(object, at.X, at.Y, state, accept);
    if (state == dsDragLeave) {
      EndOutside();
      return false;
    }
    if (m_outside.get() != object) return false;
    if (state == dsDragEnter) control.DragOver(object, at.X, at.Y, dsDragMove, accept);
    if (m_outside.get() != object) return false;
    m_outsideAccepted = accept;
    return accept;
  }

  bool OutsideDrop(TControl& control, TPoint at) {
    if (m_outsideTarget != &control || !m_outside) return false;
    bool accepted = m_outsideAccepted;
    std::unique_ptr<TFileListDragObject> object = std::move(m_outside);
    bool ignored = false;
    control.DragOver(object.get(), at.X, at.Y, dsDragLeave, ignored);
    if (m_outsideTarget != &control) return false;  // freed by its handler
    object->m_dropped = accepted;
    if (accepted) control.DragDrop(object.get(), at.X, at.Y);
    EndOutside();
    return accepted;
  }

 private:
  void EndOutside() {
    TControl* left = m_outsideTarget;
    m_outsideTarget = nullptr;
    Release(left);
    m_outside.reset();
    m_outsideAccepted = false;
  }

  class Watcher : public TComponent {
   public:
    Watcher() : TComponent(nullptr) {}

   protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
      TComponent::Notification(AComponent, Operation);
      if (Operation == TOperation::opRemove) DragManager::Get().Gone(AComponent);
    }
  };

  DragManager() : m_watcher(new Watcher) {}

  // One free notification serves every role a component has (the source may be the
  // target too): it is dropped only when no role is left.
  void Watch(TComponent* c) {
    if (c) c->FreeNotification(m_watcher);
  }
  bool Tracked(const TComponent* c) const {
    return c == m_source || c == m_target || c == m_images || c == m_dockTarget || c == m_sourceOwner ||
           c == m_dropSource || c == m_dropTarget || c == m_outsideTarget;
  }
  // Forgets `c` in a role already cleared.
  void Release(TComponent* c) {
    if (c && !Tracked(c)) c->RemoveFreeNotification(m_watcher);
  }
  // Clears the roles of the drag (not those of an outside drag or a drop in progress).
  void Unwatch() {
    TComponent* roles[] = {m_source, m_target, m_images, m_dockTarget, m_sourceOwner};
    m_source = nullptr;
    m_target = nullptr;
    m_images = nullptr;
    m_dockTarget = nullptr;
    m_sourceOwner = nullptr;
    for (TComponent* c : roles) Release(c);
  }

  void Reset() {
    m_phase = Phase::None;
    m_source = nullptr;
    m_sourceOwner = nullptr;
    m_object = nullptr;
    m_images = nullptr;
    m_target = nullptr;
    m_dockTarget = nullptr;
    m_dockWindow = nullptr;
    m_accepted = false;
    m_cancelled = false;
    m_endDrag = {};
    ++m_generation;
  }

  static TWinControl* CaptureHolder(TControl* c) {
    for (; c; c = c->Parent())
      if (auto* win = dynamic_cast<TWinControl*>(c)) return win;
    return nullptr;
  }

  // The source's dockable window: the source itself or the nearest one holding it.
  static TTBCustomDockableWindow* DockWindowOf(TControl* c) {
    for (; c; c = c->Parent())
      if (auto* w = dynamic_cast<TTBCustomDockableWindow*>(c)) return w;
    return nullptr;
  }

  // The handlers' Source: the dragged control for drags of controls, else the object.
  TObject* SourceArg() const {
    if (m_sourceFreed) return m_object;
    if (auto* c = dynamic_cast<TBaseDragControlObject*>(m_object)) return c->Control();
    return m_object;
  }

  bool Start() {
    unsigned generation = m_generation;
    if (m_source->DragKind() == dkDock) {
      m_dockWindow = DockWindowOf(m_source);
      if (!m_dockWindow) {
        Unwatch();
        Reset();
        return false;
      }
    }
    m_phase = Phase::Starting;
    TDragObject* object = nullptr;
    if (!m_dockWindow) m_source->DoStartDrag(object);
    if (generation != m_generation) {
      // The handler freed the source (or started over): the drag is gone with it.
      if (object && object->FreedByManager()) delete object;
      return false;
    }
    if (m_cancelled) {
      if (object && object->FreedByManager()) delete object;
      Unwatch();
      Reset();
      return false;
    }
    if (!object) object = new TDragControlObjectEx(m_source);
    m_object = object;
    m_endDrag = m_source->OnEndDrag;
    Watch(m_sourceOwner);
    m_phase = Phase::Active;
    m_savedCursor = Screen->Cursor();
    if (TWinControl* holder = CaptureHolder(m_source)) {
      m_capture = holder->Handle();
      SetCapture(m_capture);
    }
    m_images = m_object->GetDragImages();
    if (m_images) {
      Watch(m_images);
      m_images->BeginDrag(g_mouse);
    }
    DragTo(g_mouse);
    return m_phase == Phase::Active && generation == m_generation;
  }

  void SetCursorShown(TCursor cursor) {
    m_cursor = cursor;
    Screen->SetCursor(cursor);
  }

  // Sends a drag-over message to `target`; false when the drag ended meanwhile.
  bool Over(TControl* target, TPoint screen, TDragState state, bool& accept) {
    unsigned generation = m_generation;
    TPoint p = target->ScreenToClient(screen);
    target->DragOver(SourceArg(), p.X, p.Y, state, accept);
    return generation == m_generation && m_phase == Phase::Active;
  }

  void DragTo(TPoint screen) {
    m_object->m_pos = screen;
    if (m_images) m_images->DragMove(screen);
    if (m_dockWindow) return DockTo(screen);
    TControl* target = FindDragTarget(screen, false);
    if (target != m_target) {
      if (TControl* old = m_target) {
        bool ignored = false;
        if (!Over(old, screen, dsDragLeave, ignored)) return;
        TControl* left = m_target;
        m_target = nullptr;
        Release(left);
      }
      m_target = target;
      m_object->m_target = target;
      m_accepted = false;
      if (target) {
        Watch(target);
        m_object->m_targetPos = target->ScreenToClient(screen);
        bool ignored = false;
        if (!Over(target, screen, dsDragEnter, ignored)) return;
      }
    }
    bool accept = false;
    if (m_target) {
      m_object->m_targetPos = m_target->ScreenToClient(screen);
      if (!Over(m_target, screen, dsDragMove, accept)) return;
    }
    m_accepted = accept && m_target;
    SetCursorShown(m_object->GetDragCursor(m_accepted, screen.X, screen.Y));
  }

  // Dock drags: the dock under the mouse that takes the window, or none (it floats).
  void DockTo(TPoint screen) {
    TTBXDock* dock = nullptr;
    for (TControl* c = FindDragTarget(screen, true); c; c = c->Parent())
      if (auto* d = dynamic_cast<TTBXDock*>(c)) {
        dock = d;
        break;
      }
    if (dock && !m_dockWindow->CanDockTo(*dock)) dock = nullptr;
    if (dock != m_dockTarget) {
      TTBXDock* left = m_dockTarget;
      m_dockTarget = dock;
      Release(left);
      Watch(dock);
    }
    m_accepted = dock || m_dockWindow->CanFloat();
    SetCursorShown(m_accepted ? crDefault : crNoDrop);
  }

  void EndVisuals() {
    if (m_images) m_images->EndDrag();
    Screen->SetCursor(m_savedCursor);
    m_cursor = crDefault;
    // A window that is gone holds no capture any more.
    if (m_capture && GetCapture() == m_capture) ReleaseCapture();
    m_capture = 0;
  }

  void Finish(bool drop) {
    TDragObject* object = m_object;
    TControl* source = m_source;
    TControl* target = m_target;
    TPoint screen = object->m_pos;
    bool accepted = drop && m_accepted;
    object->m_cancelling = !drop;
    unsigned generation = m_generation;
    if (m_dockWindow) {
      TTBCustomDockableWindow* window = m_dockWindow;
      TTBXDock* dock = m_dockTarget;
      EndVisuals();
      Unwatch();
      Reset();
      if (accepted) DockWindow(*window, dock, screen);
      delete object;
      return;
    }
    TPoint at{0, 0};
    if (target) {
      at = target->ScreenToClient(screen);
      bool ignored = false;
      // The target hears that the drag leaves it, whether it is dropped there or not.
      if (!Over(target, screen, dsDragLeave, ignored)) return;
      if (generation != m_generation) return;
      target = m_target;  // it may have been freed meanwhile
      accepted = accepted && target;
    }
    object->m_dropped = accepted;
    TObject* sourceArg = SourceArg();
    EndVisuals();
    Unwatch();
    Reset();
    // Watch the target and the source across the drop: its handler may free them.
    m_dropSource = source;
    Watch(source);
    if (accepted) {
      m_dropTarget = target;
      Watch(target);
      target->DragDrop(sourceArg, at.X, at.Y);
      target = m_dropTarget;
      m_dropTarget = nullptr;
      Release(target);
    }
    bool sourceAlive = m_dropSource == source;
    m_dropSource = nullptr;
    if (sourceAlive) Release(source);
    // A control's drag object tells its control, which must still be there.
    if (sourceAlive || !dynamic_cast<TBaseDragControlObject*>(object))
      object->Finished(accepted ? target : nullptr, at.X, at.Y, accepted);
    if (object->FreedByManager()) delete object;
  }

  static void DockWindow(TTBCustomDockableWindow& window, TTBXDock* dock, TPoint screen) {
    if (dock) {
      window.SetCurrentDock(dock);
      TPoint p = dock->ScreenToClient(screen);
      window.SetDockPos(std::max(0, dock->Vertical() ? p.Y : p.X));
      return;
    }
    TRect r = window.FloatingRect();
    window.SetFloatingRect(Bounds(screen.X, screen.Y, r.Width(), r.Height()));
    window.SetFloating(true);
  }

  // The source is being freed: the drag ends without a target, and nothing of the source
  // is used again. Its OnEndDrag (kept when the drag started) hears it with a null
  // Sender, unless the source's owner is going too (its handlers with it).
  void SourceGone() {
    m_sourceFreed = true;
    TDragObject* object = m_object;
    bool active = m_phase == Phase::Active;
    bool ownerGoing = m_sourceOwner && m_sourceOwner->Destroying();
    TEndDragEvent endDrag = std::move(m_endDrag);
    TControl* target = m_target;
    unsigned generation = m_generation;
    if (active && target) {
      object->m_cancelling = true;
      bool ignored = false;
      if (!Over(target, object->m_pos, dsDragLeave, ignored) || generation != m_generation) {
        m_sourceFreed = false;
        return;
      }
    }
    if (active) EndVisuals();
    m_source = nullptr;
    Unwatch();
    Reset();
    m_sourceFreed = false;
    if (!active) return;
    if (!dynamic_cast<TBaseDragControlObject*>(object))
      object->Finished(nullptr, 0, 0, false);
    else if (endDrag && !ownerGoing)
      endDrag(nullptr, nullptr, 0, 0);
    if (object->FreedByManager()) delete object;
  }

  Watcher* m_watcher;
  Phase m_phase = Phase::None;
  TControl* m_source = nullptr;
  TComponent* m_sourceOwner = nullptr;
  TDragObject* m_object = nullptr;
  TDragImageList* m_images = nullptr;
  TControl* m_target = nullptr;
  TControl* m_dropSource = nullptr;
  TControl* m_dropTarget = nullptr;
  std::unique_ptr<TFileListDragObject> m_outside;
  TControl* m_outsideTarget = nullptr;
  bool m_outsideAccepted = false;
  TTBCustomDockableWindow* m_dockWindow = nullptr;
  TTBXDock* m_dockTarget = nullptr;
  TEndDragEvent m_endDrag;
  TPoint m_start{0, 0};
  int m_threshold = kDragThreshold;
  bool m_accepted = false;
  bool m_cancelled = false;
  bool m_sourceFreed = false;
  TCursor m_cursor = crDefault;
  TCursor m_savedCursor = crDefault;
  HWND m_capture = 0;
  unsigned m_generation = 0;
};

// ---------------------------------------------------------------------------------------
// Drag objects

TDragObject::~TDragObject() = default;

void TDragObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}

void TDragObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

TCursor TBaseDragControlObject::GetDragCursor(bool Accepted, int, int) {
  return Accepted ? m_control->DragCursor() : crNoDrop;
}

void TBaseDragControlObject::Finished(TObject* Target, int X, int Y, bool) { m_control->DoEndDrag(Target, X, Y); }

TDragImageList* TDragControlObject::GetDragImages() { return Control()->GetDragImages(); }

// ---------------------------------------------------------------------------------------
// Drag image lists

TDragImageList::~TDragImageList() {
  if (m_dragging) peer::ShowDragImage(nullptr, {});
}

bool TDragImageList::SetDragImage(int Index, int HotSpotX, int HotSpotY) {
  if (Index < 0 || Index >= Count()) return false;
  m_dragIndex = Index;
  m_hotSpot = {HotSpotX, HotSpotY};
  if (m_dragging) UpdateWindow();
  return true;
}

void TDragImageList::UpdateWindow() {
  if (!DragImageShown() || m_dragIndex < 0 || m_dragIndex >= Count()) return peer::ShowDragImage(nullptr, {});
  gfx::Bitmap image = Image(m_dragIndex);
  TPoint p = DragImagePos();
  peer::ShowDragImage(&image, {TControl::ScaleToPixels(p.X), TControl::ScaleToPixels(p.Y)});
}

bool TDragImageList::BeginDrag(TPoint screenPos) {
  if (m_dragIndex < 0 || m_dragIndex >= Count()) return false;
  m_dragging = true;
  m_hidden = 0;
  m_pos = screenPos;
  UpdateWindow();
  return true;
}

bool TDragImageList::DragMove(TPoint screenPos) {
  if (!m_dragging) return false;
  m_pos = screenPos;
  if (DragImageShown()) {
    TPoint p = DragImagePos();
    peer::MoveDragImage({TControl::ScaleToPixels(p.X), TControl::ScaleToPixels(p.Y)});
  }
  return true;
}

void TDragImageList::EndDrag() {
  if (!m_dragging) return;
  m_dragging = false;
  m_hidden = 0;
  peer::ShowDragImage(nullptr, {});
}

void TDragImageList::HideDragImage() {
  if (!m_dragging) return;
  ++m_hidden;
  UpdateWindow();
}

void TDragImageList::ShowDragImage() {
  if (!m_dragging || m_hidden == 0) return;
  --m_hidden;
  UpdateWindow();
}

// ---------------------------------------------------------------------------------------
// The control's side

void TControl::BeginDrag(bool Immediate, int Threshold) { DragManager::Get().Begin(*this, Immediate, Threshold); }

void TControl::EndDrag(bool Drop) {
  DragManager& manager = DragManager::Get();
  if (!manager.IsSource(this)) return;
  if (Drop)
    manager.Drop();
  else
    manager.Cancel();
}

bool TControl::Dragging() const { return DragManager::Get().IsSource(this); }

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

bool IsDragging() { return DragManager::Get().Busy(); }
void CancelDrag() { DragManager::Get().Cancel(); }
TDragObject* CurrentDragObject() { return DragManager::Get().Object(); }
TCursor CurrentDragCursor() { return DragManager::Get().Cursor(); }

namespace {
TControl* ControlAt(TControl& control, TPoint p, bool allowDisabled) {
  auto* win = dynamic_cast<TWinControl*>(&control);
  if (!win) return &control;
  for (int i = win->ControlCount(); i-- > 0;) {
    TControl* child = win->Controls(i);
    if (!child->Visible() || (!allowDisabled && !child->Enabled())) continue;
    if (!child->BoundsRect().Contains(p)) continue;
    return ControlAt(*child, {p.X - child->Left(), p.Y - child->Top()}, allowDisabled);
  }
  return &control;
}
}  // namespace

TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  // The active form lies above the others; among them the last shown is topmost.
  auto hit = [&](TCustomForm* form) -> TControl* {
    if (!form || !form->Showing() || (!allowDisabled && !form->Enabled())) return nullptr;
    // On the screen where the window system shows it: a view inside the main window lies
    // where its holder puts it, not at its own bounds.
    const TPoint at = form->ScreenToClient(screenPos);
    if (!Rect(0, 0, form->Width(), form->Height()).Contains(at)) return nullptr;
    return ControlAt(*form, at, allowDisabled);
  };
  if (TControl* c = hit(Screen->ActiveForm())) return c;
  for (int i = Screen->FormCount(); i-- > 0;)
    if (Screen->Forms(i) != Screen->ActiveForm())
      if (TControl* c = hit(Screen->Forms(i))) return c;
  return nullptr;
}

namespace {
std::unordered_set<HWND>& FileWindows() {
  static std::unordered_set<HWND> windows;
  return windows;
}
}  // namespace

void DragAcceptFiles(HWND window, bool accept) {
  TWinControl* control = FindControl(window);
  if (!control) return;
  if (accept)
    FileWindows().insert(window);
  else
    FileWindows().erase(window);
  peer::SetAcceptDrops(*control->Peer(), accept);
}

bool AcceptsFiles(HWND window) { return FindControl(window) && FileWindows().count(window) > 0; }

namespace drag {

bool OutsideDrag(TControl& control, std::vector<std::u16string> files, TPoint at, TDragState state) {
  return DragManager::Get().OutsideDrag(control, std::move(files), at, state);
}

bool OutsideDrop(TControl& control, TPoint at) { return DragManager::Get().OutsideDrop(control, at); }

void NoteMouse(const TControl& control, TPoint at) { g_mouse = control.ClientToScreen(at); }

TPoint NotedMouse() { return g_mouse; }

bool TakeMove(const TControl& control, TPoint at, TShiftState shift) {
  DragManager& manager = DragManager::Get();
  if (!manager.Busy()) return false;
  // A drag that waits for its threshold needs the button held; its release went astray.
  if (!manager.Object() && !(shift & ssLeft)) {
    manager.Cancel();
    return false;
  }
  NoteMouse(control, at);
  return manager.Move(g_mouse);
}

bool TakeRelease(const TControl& control, TPoint at) {
  DragManager& manager = DragManager::Get();
  if (!manager.Busy()) return false;
  NoteMouse(control, at);
  return manager.Release(g_mouse);
}

bool TakeEscape() {
  if (!DragManager::Get().Object()) return false;
  CancelDrag();
  return true;
}

EventShiftScope::EventShiftScope(TShiftState shift) : m_previous(g_eventShift), m_previousSet(g_eventShiftSet) {
  g_eventShift = shift;
  g_eventShiftSet = true;
}

EventShiftScope::~EventShiftScope() {
  g_eventShift = m_previous;
  g_eventShiftSet = m_previousSet;
}

bool EventShift(TShiftState& shift) {
  shift = g_eventShift;
  return g_eventShiftSet;
}

}  // namespace drag

}  // namespace vcl
