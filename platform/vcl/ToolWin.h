#pragma once
// Docks on the four sides of a form, toolbars and dockable panels in them (rows and
// positions laid out by us), floating with a float rectangle, and the saving and loading
// of their positions through the caller's callbacks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace vcl {

class TMenuItem;
class TCustomImageList;
class TTBCustomDockableWindow;

enum class TTBDockPosition { dpTop, dpBottom, dpLeft, dpRight };
using enum TTBDockPosition;
enum TTBDockableTo : unsigned { dkTop = 1, dkBottom = 2, dkLeft = 4, dkRight = 8, dkAll = 15 };

// A dock: aligned to its side, its windows in rows; its thickness is that of its rows.
class TTBXDock : public TCustomControl {
 public:
  explicit TTBXDock(TComponent* AOwner);
  TTBDockPosition Position() const { return m_position; }
  void SetPosition(TTBDockPosition position);
  bool Vertical() const { return m_position == dpLeft || m_position == dpRight; }
  // The docked windows, in row order then position.
  std::vector<TTBCustomDockableWindow*> DockedWindows() const;
  // Lays the rows out again.
  void ArrangeToolbars();

  // Internal: kept by the windows.
  void WindowDocked(TTBCustomDockableWindow* window);
  void WindowUndocked(TTBCustomDockableWindow* window);

 private:
  TTBDockPosition m_position = dpTop;
  std::vector<TTBCustomDockableWindow*> m_windows;
};

// What toolbars and dockable panels share: the dock, row and position, floating.
class TTBCustomDockableWindow : public TCustomControl {
 public:
  explicit TTBCustomDockableWindow(TComponent* AOwner);
  ~TTBCustomDockableWindow() override;

  TTBXDock* CurrentDock() const { return m_dock; }
  // Docks into `dock` (when the window may dock to that side); null floats.
  void SetCurrentDock(TTBXDock* dock);
  int DockRow() const { return m_dockRow; }
  void SetDockRow(int row);
  int DockPos() const { return m_dockPos; }
  void SetDockPos(int pos);
  bool Floating() const { return m_dock == nullptr; }
  // Floats at FloatingRect when floating is allowed.
  void SetFloating(bool floating);
  TRect FloatingRect() const { return m_floatRect; }
  void SetFloatingRect(const TRect& r) { m_floatRect = r; }
  unsigned DockableTo() const { return m_dockableTo; }
  void SetDockableTo(unsigned sides) { m_dockableTo = sides; }
  bool CanFloat() const { return m_canFloat; }
  void SetCanFloat(bool canFloat) { m_canFloat = canFloat; }
  bool CanDockTo(const TTBXDock& dock) const;
  // The size docked along the dock's thickness (height in a top dock, width in a side one).
  virtual int DockedThickness() const { return 26; }
  virtual int DockedLength() const { return 23 * 8; }

  void SetVisible(bool visible) override;
  TNotifyEvent OnVisibleChanged;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TTBXDock* m_dock = nullptr;
  TTBXDock* m_lastDock = nullptr;
  int m_dockRow = 0;
  int m_dockPos = 0;
  TRect m_floatRect = Rect(100, 100, 300, 150);
  unsigned m_dockableTo = dkAll;
  bool m_canFloat = true;
};

// A toolbar: its items (buttons, combos, submenus) in a row; with MenuBar it is the form's
// menu bar and takes its shortcuts.
class TTBXToolbar : public TTBCustomDockableWindow, public IShortCutHandler {
 public:
  explicit TTBXToolbar(TComponent* AOwner);
  ~TTBXToolbar() override;
  TMenuItem* Items() const { return m_root; }
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* images);
  bool MenuBar() const { return m_menuBar; }
  void SetMenuBar(bool menuBar);
  bool HandleShortCut(TShortCut shortCut) override;
  int DockedLength() const override;

 private:
  TMenuItem* m_root;
  bool m_menuBar = false;
};

// A dockable panel with a caption and its docked width.
class TTBXDockablePanel : public TTBCustomDockableWindow {
 public:
  explicit TTBXDockablePanel(TComponent* AOwner) : TTBCustomDockableWindow(AOwner) {}
  int DockedWidth() const { return m_dockedWidth; }
  void SetDockedWidth(int width);
  int DockedThickness() const override { return m_dockedWidth; }

 private:
  int m_dockedWidth = 128;
};

// The callbacks positions are read and written through, each given the toolbar's name and
// the value's name ("Visible", "Dock", "Row", "Pos", "Floating", "FloatLeft", ...). A
// reader returns `fallback` for a value it does not hold.
using TPositionWriteIntProc = std::function<void(std::u16string_view toolbar, std::u16string_view value, int data)>;
using TPositionWriteStringProc =
    std::function<void(std::u16string_view toolbar, std::u16string_view value, std::u16string_view data)>;
using TPositionReadIntProc = std::function<int(std::u16string_view toolbar, std::u16string_view value, int fallback)>;
using TPositionReadStringProc = std::function<std::u16string(std::u16string_view toolbar, std::u16string_view value,
                                                             std::u16string_view fallback)>;

// The highest row and position a loaded value may give; larger ones are clamped.
constexpr int kMaxDockRow = 63;
constexpr int kMaxDockPos = 8192;

// Writes the position of every dockable window `owner` owns.
void TBCustomSavePositions(TComponent& owner, const TPositionWriteIntProc& writeInt,
                           const TPositionWriteStringProc& writeString);
// Reads them back, bounded: rows and positions are clamped, a dock that is not one of the
// owner's (or not allowed for the window) keeps the window where it is, and a float
// rectangle on no monitor docks the window in its saved row instead.
void TBCustomLoadPositions(TComponent& owner, const TPositionReadIntProc& readInt,
                           const TPositionReadStringProc& readString);

}  // namespace vcl
