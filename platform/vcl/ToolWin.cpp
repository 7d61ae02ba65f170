#include "platform/vcl/ToolWin.h"

#include <algorithm>
#include <map>

#include "platform/vcl/Menus.h"

namespace vcl {

TTBXDock::TTBXDock(TComponent* AOwner) : TCustomControl(AOwner) {
  SetAlign(alTop);
  SetHeight(0);
}

void TTBXDock::SetPosition(TTBDockPosition position) {
  m_position = position;
  static constexpr TAlign kAligns[] = {alTop, alBottom, alLeft, alRight};
  SetAlign(kAligns[static_cast<int>(position)]);
  ArrangeToolbars();
}

std::vector<TTBCustomDockableWindow*> TTBXDock::DockedWindows() const {
  std::vector<TTBCustomDockableWindow*> windows = m_windows;
  std::stable_sort(windows.begin(), windows.end(), [](auto* a, auto* b) {
    return a->DockRow() != b->DockRow() ? a->DockRow() < b->DockRow() : a->DockPos() < b->DockPos();
  });
  return windows;
}

void TTBXDock::WindowDocked(TTBCustomDockableWindow* window) {
  if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) m_windows.push_back(window);
  ArrangeToolbars();
}

void TTBXDock::WindowUndocked(TTBCustomDockableWindow* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  ArrangeToolbars();
}

void TTBXDock::ArrangeToolbars() {
  // Rows in order; in each row the windows go left to right from their positions, pushed
  // on when one would overlap the one before. Hidden windows take no room.
  int offset = 0;
  int row = -1, rowThickness = 0, along = 0;
  for (TTBCustomDockableWindow* w : DockedWindows()) {
    if (!w->Visible()) continue;
    if (w->DockRow() != row) {
      offset += rowThickness;
      row = w->DockRow();
      rowThickness = 0;
      along = 0;
    }
    int start = std::max(w->DockPos(), along);
    int length = w->DockedLength(), thickness = w->DockedThickness();
    if (Vertical())
      w->SetBounds(offset, start, thickness, length);
    else
      w->SetBounds(start, offset, length, thickness);
    along = start + length;
    rowThickness = std::max(rowThickness, thickness);
  }
  int total = offset + rowThickness;
  if (Vertical())
    SetWidth(total);
  else
    SetHeight(total);
}

TTBCustomDockableWindow::TTBCustomDockableWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

TTBCustomDockableWindow::~TTBCustomDockableWindow() {
  if (m_dock) m_dock->WindowUndocked(this);
}

bool TTBCustomDockableWindow::CanDockTo(const TTBXDock& dock) const {
  return (m_dockableTo & (1u << static_cast<unsigned>(dock.Position()))) != 0;
}

void TTBCustomDockableWindow::SetCurrentDock(TTBXDock* dock) {
  if (dock == m_dock) return;
  if (dock && !CanDockTo(*dock)) return;
  if (!dock && !m_canFloat) return;
  if (m_dock) {
    m_dock->RemoveFreeNotification(this);
    m_dock->WindowUndocked(this);
  }
  m_dock = dock;
  if (m_dock) {
    m_lastDock = m_dock;
    m_dock->FreeNotification(this);
    SetParent(m_dock);
    m_dock->WindowDocked(this);
  } else {
    SetParent(nullptr);
    SetBoundsRect(m_floatRect);
  }
}

void TTBCustomDockableWindow::SetDockRow(int row) {
  m_dockRow = std::clamp(row, 0, kMaxDockRow);
  if (m_dock) m_dock->ArrangeToolbars();
}

void TTBCustomDockableWindow::SetDockPos(int pos) {
  m_dockPos = std::clamp(pos, 0, kMaxDockPos);
  if (m_dock) m_dock->ArrangeToolbars();
}

void TTBCustomDockableWindow::SetFloating(bool floating) {
  if (floating)
    SetCurrentDock(nullptr);
  else if (!m_dock && m_lastDock)
    SetCurrentDock(m_lastDock);
}

void TTBCustomDockableWindow::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TCustomControl::SetVisible(visible);
  if (m_dock) m_dock->ArrangeToolbars();
  if (OnVisibleChanged) OnVisibleChanged(this);
}

void TTBCustomDockableWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == m_dock) m_dock = nullptr;
  if (AComponent == m_lastDock) m_lastDock = nullptr;
}

TTBXToolbar::TTBXToolbar(TComponent* AOwner) : TTBCustomDockableWindow(AOwner), m_root(new TMenuItem(nullptr)) {}

TTBXToolbar::~TTBXToolbar() {
  SetMenuBar(false);
  delete m_root;
}

TCustomImageList* TTBXToolbar::Images() const { return m_root->SubMenuImages(); }
void TTBXToolbar::SetImages(TCustomImageList* images) { m_root->SetSubMenuImages(images); }

void TTBXToolbar::SetMenuBar(bool menuBar) {
  m_menuBar = menuBar;
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (!form) return;
  if (menuBar)
    form->SetMenuShortCuts(this);
  else if (form->MenuShortCuts() == this)
    form->SetMenuShortCuts(nullptr);
}

bool TTBXToolbar::HandleShortCut(TShortCut shortCut) { return HandleMenuShortCut(*m_root, shortCut); }

int TTBXToolbar::DockedLength() const {
  // Buttons of 23 units, separators of 6, at least one button's room.
  int length = 0;
  for (TMenuItem* item : m_root->ShownItems()) length += item->IsSeparator() ? 6 : 23;
  return std::max(length, 23) + 4;
}

void TTBXDockablePanel::SetDockedWidth(int width) {
  m_dockedWidth = std::clamp(width, 16, 4096);
  if (CurrentDock()) CurrentDock()->ArrangeToolbars();
}

namespace {

std::vector<TTBCustomDockableWindow*> DockableWindows(TComponent& owner) {
  std::vector<TTBCustomDockableWindow*> windows;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* w = dynamic_cast<TTBCustomDockableWindow*>(owner.Components(i)); w && !w->Name().empty())
      windows.push_back(w);
  return windows;
}

bool OnSomeMonitor(const TRect& r) {
  for (int i = 0; i < Screen->MonitorCount(); ++i) {
    const TRect& m = Screen->Monitors(i).BoundsRect;
    if (r.Left < m.Right && r.Right > m.Left && r.Top < m.Bottom && r.Bottom > m.Top) return true;
  }
  return false;
}

}  // namespace

void TBCustomSavePositions(TComponent& owner, const TPositionWriteIntProc& writeInt,
                           const TPositionWriteStringProc& writeString) {
  for (TTBCustomDockableWindow* w : DockableWindows(owner)) {
    const std::u16string& name = w->Name();
    writeInt(name, u"Visible", w->Visible() ? 1 : 0);
    writeString(name, u"Dock", w->CurrentDock() ? w->CurrentDock()->Name() : u"");
    writeInt(name, u"Row", w->DockRow());
    writeInt(name, u"Pos", w->DockPos());
    writeInt(name, u"Floating", w->Floating() ? 1 : 0);
    TRect f = w->FloatingRect();
    writeInt(name, u"FloatLeft", f.Left);
    writeInt(name, u"FloatTop", f.Top);
    writeInt(name, u"FloatRight", f.Right);
    writeInt(name, u"FloatBottom", f.Bottom);
  }
}

void TBCustomLoadPositions(TComponent& owner, const TPositionReadIntProc& readInt,
                           const TPositionReadStringProc& readString) {
  for (TTBCustomDockableWindow* w : DockableWindows(owner)) {
    const std::u16string name = w->Name();
    std::u16string dockName = readString(name, u"Dock", w->CurrentDock() ? w->CurrentDock()->Name() : u"");
    auto* dock = dockName.empty() ? nullptr : dynamic_cast<TTBXDock*>(owner.FindComponent(dockName));
    w->SetDockRow(readInt(name, u"Row", w->DockRow()));
    w->SetDockPos(readInt(name, u"Pos", w->DockPos()));
    TRect f = w->FloatingRect();
    constexpr int kLimit = 1 << 20;
    TRect saved = Rect(std::clamp(readInt(name, u"FloatLeft", f.Left), -kLimit, kLimit),
                       std::clamp(readInt(name, u"FloatTop", f.Top), -kLimit, kLimit),
                       std::clamp(readInt(name, u"FloatRight", f.Right), -kLimit, kLimit),
                       std::clamp(readInt(name, u"FloatBottom", f.Bottom), -kLimit, kLimit));
    if (saved.Right > saved.Left && saved.Bottom > saved.Top) w->SetFloatingRect(saved);
    bool floating = readInt(name, u"Floating", w->Floating() ? 1 : 0) != 0;
    // A float rectangle off every screen could never be reached: the window docks instead.
    if (floating && w->CanFloat() && OnSomeMonitor(w->FloatingRect()))
      w->SetFloating(true);
    else if (dock && w->CanDockTo(*dock))
      w->SetCurrentDock(dock);
    else
      w->SetFloating(false);
    w->SetVisible(readInt(name, u"Visible", w->Visible() ? 1 : 0) != 0);
  }
}

}  // namespace vcl
