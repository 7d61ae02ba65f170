#pragma once
// The Qt widget behind every control. Internal to platform/vcl and its test kit: system
// code never includes this header.

#include <QColor>
#include <QWidget>

#include "platform/vcl/Controls.h"
#include "platform/vcl/PeerApi.h"

namespace vcl::peer {

class ControlPeer : public QWidget {
 public:
  explicit ControlPeer(TControl& control);

  // Null once the control is gone (the widget may outlive it by an event).
  TControl* Control() const { return m_control; }
  void Detach() { m_control = nullptr; }
  bool InEvent() const { return m_eventDepth > 0; }
  void SetBackgroundColor(QColor color) {
    m_background = color;
    update();
  }
  bool settingGeometry = false;
  // The frame the window manager draws round a window has changed, the window itself has not
  // moved: its form takes the frame's place as the window system has it now.
  void FollowFrame();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Drops from other programs (QtDragDrop.cpp).
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // Input methods, for controls that take composition.
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  TWinControl* Windowed() const;
  // The control's paint of the area (pixels), then the focus mark while the widget has
  // the focus.
  void PaintControl(const QRect& area);
  void PaintFocusMark();
  // The control or one of its parents is being freed.
  bool Freeing() const;
  TPoint Units(QPointF pixels) const;

  TControl* m_control;
  QColor m_background;
  int m_eventDepth = 0;
};

// The widget of a control.
inline QWidget* WidgetOf(const TControl& control) { return control.Peer(); }

// The control's widget took the keyboard focus: once the window system has told a listening
// assistive client of the control itself, the client hears of the part the keys are on (a
// tree's node, a grid's cell), unless the focus on a part was told since (QtAccessibility.cpp).
void TellFocusedPartAfterFocusIn(ControlPeer& peer);

// Key codes between Qt and virtual keys (0 when there is none).
WORD VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(WORD vk);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers QtFromShift(TShiftState shift);

}  // namespace vcl::peer
