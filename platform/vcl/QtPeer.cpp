#include "platform/vcl/QtPeer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/DesktopFont.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MdiChildFrame.h"
#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WindowActivation.h"

namespace vcl::peer {

namespace {

QString ToQ(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

QColor FromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Counts the events a widget is in, so a control freed by its own handler frees its
// widget only after the event is over.
class EventScope {
 public:
  explicit EventScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~EventScope() { --m_depth; }

 private:
  int& m_depth;
};

TMouseButton ButtonFromQt(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

TShiftState MouseShift(const QSinglePointEvent* e) {
  TShiftState s = ShiftFromQt(e->modifiers());
  if (e->buttons() & Qt::LeftButton) s |= ssLeft;
  if (e->buttons() & Qt::RightButton) s |= ssRight;
  if (e->buttons() & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

}  // namespace

ControlPeer::ControlPeer(TControl& control) : m_control(&control) {
  setAttribute(Qt::WA_NoSystemBackground);
  // Asked for each focus: only controls that take composition answer ImEnabled.
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

void ControlPeer::inputMethodEvent(QInputMethodEvent* e) {
  TWinControl* win = Windowed();
  if (!win || !win->TakesComposition()) return QWidget::inputMethodEvent(e);
  EventScope scope(m_eventDepth);
  QString commit = e->commitString(), preedit = e->preeditString();
  win->Composition(std::u16string_view(reinterpret_cast<const char16_t*>(commit.utf16()), commit.size()),
                   std::u16string_view(reinterpret_cast<const char16_t*>(preedit.utf16()), preedit.size()));
  e->accept();
}

QVariant ControlPeer::inputMethodQuery(Qt::InputMethodQuery query) const {
  TWinControl* win = Windowed();
  if (!win) return QWidget::inputMethodQuery(query);
  switch (query) {
    case Qt::ImEnabled: return win->TakesComposition();
    case Qt::ImCursorRectangle: {
      TRect r = win->CompositionCaret();
      return QRect(TControl::ScaleToPixels(r.Left), TControl::ScaleToPixels(r.Top), TControl::ScaleToPixels(r.Width()),
                   TControl::ScaleToPixels(r.Height()));
    }
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
      std::u16string text;
      int cursor = 0, anchor = 0;
      if (!win->CompositionSurrounding(text, cursor, anchor)) return QWidget::inputMethodQuery(query);
      if (query == Qt::ImSurroundingText) return ToQ(text);
      return query == Qt::ImCursorPosition ? cursor : anchor;
    }
    default: return QWidget::inputMethodQuery(query);
  }
}

bool ControlPeer::Freeing() const {
  // Hiding widgets while a form and its controls are freed makes Qt send enter and leave
  // events: they reach no control then.
  for (const TControl* c = m_control; c; c = c->Parent())
    if (c->Destroying()) return true;
  return false;
}

TWinControl* ControlPeer::Windowed() const { return dynamic_cast<TWinControl*>(m_control); }

TPoint ControlPeer::Units(QPointF p) const {
  return {TControl::ScaleFromPixels(static_cast<int>(p.x())), TControl::ScaleFromPixels(static_cast<int>(p.y()))};
}

bool ControlPeer::event(QEvent* e) {
  // Keys go to our pipeline whole: Qt's own Tab handling and shortcuts stay out of it.
  if (e->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void ControlPeer::paintEvent(QPaintEvent* e) {
  if (!m_control) return;
  EventScope scope(m_eventDepth);
  PaintControl(e->rect());
  if (TWinControl* win = Windowed(); win && win->Focused()) PaintFocusMark();
}

// A dotted line in the text colour round what has the focus (Accessibility.h).
void ControlPeer::PaintFocusMark() {
  const std::optional<TRect> mark = FocusMarkRect(*m_control);
  if (!mark) return;
  const QRect pixels =
      QRect(QPoint(TControl::ScaleToPixels(mark->Left), TControl::ScaleToPixels(mark->Top)),
            QPoint(TControl::ScaleToPixels(mark->Right) - 1, TControl::ScaleToPixels(mark->Bottom) - 1))
          .intersected(rect());
  if (pixels.width() < 2 || pixels.height() < 2) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(pixels.adjusted(0, 0, -1, -1));
}

void ControlPeer::PaintControl(const QRect& r) {
  QPainter painter(this);
  if (m_control->IsOpaque() && m_background.isValid()) painter.fillRect(rect(), m_background);
  // The control draws through its canvas on the widget's back buffer.
  int ppi = Screen ? Screen->PixelsPerInch() : 96;
  gfx::PainterSurface surface(painter, gfx::DeviceInfo::Plain(width(), height(), ppi, ppi));
  if (r.contains(rect())) return m_control->PaintTo(surface);
  // A partial paint: the area in units, rounded outwards when scaled.
  const int m = ppi == 96 ? 0 : 1;
  m_control->PaintPartTo(surface,
                         {TControl::ScaleFromPixels(r.left()) - m, TControl::ScaleFromPixels(r.top()) - m,
                          TControl::ScaleFromPixels(r.right() + 1) + m, TControl::ScaleFromPixels(r.bottom() + 1) + m});
}

void ControlPeer::keyPressEvent(QKeyEvent* e) {
  TWinControl* win = Windowed();
  if (!win) return QWidget::keyPressEvent(e);
  EventScope scope(m_eventDepth);
  QPointer<ControlPeer> self(this);
  TShiftState shift = ShiftFromQt(e->modifiers());
  WORD vk = VirtualKeyFromQt(e->key());
  if (e->key() == Qt::Key_Backtab) shift |= ssShift;
  bool consumed = vk != 0 && input::KeyDown(*win, vk, shift);
  if (consumed || !self || !m_control) return;
  for (QChar c : e->text()) {
    if (!self || !m_control) return;
    input::KeyPress(*win, c.unicode(), shift);
  }
  e->accept();
}

void ControlPeer::keyReleaseEvent(QKeyEvent* e) {
  TWinControl* win = Windowed();
  WORD vk = VirtualKeyFromQt(e->key());
  if (!win || !vk || e->isAutoRepeat()) return QWidget::keyReleaseEvent(e);
  EventScope scope(m_eventDepth);
  input::KeyUp(*win, vk, ShiftFromQt(e->modifiers()));
}

void ControlPeer::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (TWinControl* win = Windowed()) {
    EventScope scope(m_eventDepth);
    input::FocusIn(*win);
  }
  if (m_control) TellFocusedPartAfterFocusIn(*this);
}

bool ControlPeer::focusNextPrevChild(bool next) {
  TWinControl* win = Windowed();
  return win && input::TabKey(*win, next);
}

void ControlPeer::mousePressEvent(QMouseEvent* e) {
  if (!m_control) return;
  EventScope scope(m_eventDepth);
  input::MouseDown(*m_control, ButtonFromQt(e->button()), MouseShift(e), Units(e->position()));
}

void ControlPeer::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_control) return;
  EventScope scope(m_eventDepth);
  input::MouseUp(*m_control, ButtonFromQt(e->button()), MouseShift(e), Units(e->position()));
}

void ControlPeer::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!m_control) return;
  EventScope scope(m_eventDepth);
  input::DoubleClick(*m_control, MouseShift(e), Units(e->position()));
}

void ControlPeer::mouseMoveEvent(QMouseEvent* e) {
  if (!m_control) return;
  EventScope scope(m_eventDepth);
  input::MouseMove(*m_control, MouseShift(e), Units(e->position()));
}

void ControlPeer::wheelEvent(QWheelEvent* e) {
  if (!m_control) return;
  EventScope scope(m_eventDepth);
  // Qt gives eighths of a degree, 120 to a notch, as the wheel message does. The route
  // offers the turn to the parents itself, so Qt must not pass it on to their widgets.
  input::MouseWheel(*m_control, MouseShift(e), e->angleDelta().y(), Units(e->position()));
  e->accept();
}

void ControlPeer::enterEvent(QEnterEvent*) {
  if (!m_control || Freeing()) return;
  EventScope scope(m_eventDepth);
  // The sizing cursor of a view's frame stays on the frame: the view's controls inherit it.
  if (TCustomForm* form = GetParentForm(m_control); form && form != m_control && form->MDIChildFrame())
    form->MDIChildFrame()->MouseLeft();
  m_control->MouseEnter();
}

void ControlPeer::leaveEvent(QEvent*) {
  if (!m_control || Freeing()) return;
  EventScope scope(m_eventDepth);
  if (auto* form = dynamic_cast<TCustomForm*>(m_control); form && form->MDIChildFrame())
    form->MDIChildFrame()->MouseLeft();
  m_control->MouseLeave();
}

void ControlPeer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (settingGeometry || !isWindow()) return;
  if (auto* form = dynamic_cast<TCustomForm*>(m_control)) {
    EventScope scope(m_eventDepth);
    form->WindowResized(width(), height());
  }
}

void ControlPeer::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (settingGeometry || !isWindow()) return;
  if (auto* form = dynamic_cast<TCustomForm*>(m_control)) form->WindowMoved(pos().x(), pos().y());
}

// The widget's own place keeps the frame it last measured until the window next moves; the
// window's frame position reads the window manager's extents anew.
void ControlPeer::FollowFrame() {
  if (settingGeometry || !isWindow() || !windowHandle()) return;
  const QPoint frame = windowHandle()->framePosition();
  if (auto* form = dynamic_cast<TCustomForm*>(m_control)) form->WindowMoved(frame.x(), frame.y());
}

// The window manager's maximise, minimise and restore (title bar, its keys) reach the form.
void ControlPeer::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || !isWindow()) return;
  auto* form = dynamic_cast<TCustomForm*>(m_control);
  if (!form) return;
  const Qt::WindowStates state = windowState();
  if (state & Qt::WindowFullScreen) return;
  // A modal window stays as the program shows it: the program would be left with no window
  // to click. A window manager that offers minimise and maximise on dialogs whatever their
  // hints say (openbox keeps its buttons by design) has them undone at once.
  if (form->IsModal() && (state & (Qt::WindowMinimized | Qt::WindowMaximized))) {
    QTimer::singleShot(0, this, [this] {
      setWindowState(Qt::WindowNoState);
      show();
      activateWindow();
    });
    return;
  }
  form->WindowStateChanged((state & Qt::WindowMinimized)   ? wsMinimized
                           : (state & Qt::WindowMaximized) ? wsMaximized
                                                           : wsNormal);
}

void ControlPeer::closeEvent(QCloseEvent* e) {
  // The window's close button asks the form, which decides.
  e->ignore();
  if (auto* form = dynamic_cast<TCustomForm*>(m_control)) {
    EventScope scope(m_eventDepth);
    form->Close();
  }
}

// ---------------------------------------------------------------------------------------

namespace {

// Input from the window system, as Qt hands it to a window.
bool IsWindowSystemInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
  }
}

// Input that a key's window takes as keys: the keyboard's, and the input method's.
bool IsKeyInput(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

// The window a modal window or an open popup menu keeps input from, and the window that
// takes the keys meant for it instead; null when the window takes its input.
QWindow* WindowTakingInputOf(QObject* target) {
  QWindow* window = qobject_cast<QWindow*>(target);
  if (!window)
    if (auto* widget = qobject_cast<QWidget*>(target)) window = widget->window()->windowHandle();
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup->windowHandle() == window ? nullptr : popup->windowHandle();
  QWindow* modal = QGuiApplication::modalWindow();
  if (!modal || !window || modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients)) return nullptr;
  return modal;
}

// Watches what reaches the application as a whole.
// - The desktop's palette change (its light or dark colours): every control resolves the
//   system colours it was given again.
// - Input from the window system: the messages the program posted wait for no input that
//   came after them. Qt hands over all the input that waits at once, so a key typed on
//   behind an Enter would reach the program before the step the Enter posted; the posted
//   messages are delivered first, as the system's own loop takes posted messages before
//   input.
// - Input keeps its order through those deliveries: the input whose entry delivered them
//   waits for them, and a handler among them may pump or run a modal box, whose loop takes
//   the input that came after it. Before any later input is handled, the input that waits
//   is handled (the innermost delivery's last), once: at its window, or, when a modal box
//   or a popup menu now keeps input from that window, its keys at that box or menu, as the
//   system hands queued keys to the window that has the keyboard then (a click on a window
//   that a modal box keeps from input is dropped, as Qt drops it). An input that was
//   handled so is not handled again when the delivery returns.
class ApplicationWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == qApp && e->type() == QEvent::ApplicationPaletteChange) {
      for (QWidget* w : QApplication::allWidgets())
        if (auto* peer = dynamic_cast<ControlPeer*>(w); peer && peer->Control()) peer->Control()->SystemColorsChanged();
      return false;
    }
    // A waiting input handed over below goes its way.
    if (e == m_forwarding) return false;
    // Only at the window, where the window system's input enters: the widgets it goes on
    // to are reached within the same input (a focus change on the way may post too). The
    // input method's commits and compositions enter elsewhere: its context sends them
    // straight to the focused widget, as events of the program's own.
    const bool entering = e->type() == QEvent::InputMethod || (watched->isWindowType() && e->spontaneous());
    if (!entering || !IsWindowSystemInput(e->type())) return false;
    HandWaitingInput();
    if (!Application || Application->PendingMessages() == 0) return false;
    // A popup menu runs Qt's own loop, into which the program's messages are not taken:
    // they wait until it has closed, as Qt keeps a deletion asked for outside a nested
    // loop until that loop has ended (a menu's choice runs once the menu has gone).
    if (QApplication::activePopupWidget()) return false;
    QPointer<QObject> window(watched);
    m_waiting.push_back({window, e, false});
    Application->DeliverPostedMessages();
    const bool handed = m_waiting.back().handed;
    m_waiting.pop_back();
    // A window (or widget) that a message freed takes no more input.
    return !window || handed;
  }

 private:
  struct WaitingInput {
    QPointer<QObject> target;
    QEvent* event;  // Qt's, alive while its delivery waits
    bool handed;
  };

  // Hands each input that waits for a delivery (outermost first) to where it goes now.
  void HandWaitingInput() {
    for (std::size_t i = 0; i < m_waiting.size(); ++i) {
      if (m_waiting[i].handed) continue;
      m_waiting[i].handed = true;
      QObject* target = m_waiting[i].target;
      QEvent* input = m_waiting[i].event;
      if (!target) continue;
      if (QWindow* instead = WindowTakingInputOf(target)) {
        if (!IsKeyInput(input->type())) continue;
        target = input->type() == QEvent::InputMethod ? instead->focusObject() : instead;
        if (!target) continue;
      }
      QEvent* outer = std::exchange(m_forwarding, input);
      qApp->notify(target, input);
      m_forwarding = outer;
    }
  }

  std::vector<WaitingInput> m_waiting;  // the deliveries under way, innermost last
  QEvent* m_forwarding = nullptr;
};

void WatchApplication() {
  static QPointer<ApplicationWatch> watch;  // goes with the application
  if (watch) return;
  watch = new ApplicationWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

}  // namespace

ControlPeer* CreatePeer(TControl& control) {
  EnsureApplication();
  WatchApplication();
  return new ControlPeer(control);
}

void DestroyPeer(ControlPeer* peer) {
  if (!peer) return;
  peer->Detach();
  if (peer->InEvent()) {
    peer->hide();
    peer->setParent(nullptr);
    peer->deleteLater();
  } else {
    delete peer;
  }
}

void SetParent(ControlPeer& peer, ControlPeer* parent) {
  Qt::WindowFlags flags = peer.windowFlags();
  peer.setParent(parent);
  if (!parent) peer.setWindowFlags(flags & ~Qt::WindowType_Mask);
}

void SetObjectName(ControlPeer& peer, std::u16string_view name) { peer.setObjectName(ToQ(name)); }

namespace {

// A window whose border does not size (a dialog, a single or tool border) keeps the size the
// program gives it: the window manager then offers no sizing edge or grip.
constexpr char kFixedFrame[] = "lvFixedFrame";

void ApplyFixedSize(ControlPeer& peer, int width, int height) {
  if (!peer.isWindow()) return;
  if (peer.property(kFixedFrame).toBool())
    peer.setFixedSize(width, height);
  else if (peer.minimumSize() == peer.maximumSize() && peer.minimumSize() != QSize(0, 0))
    peer.setMinimumSize(0, 0), peer.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace

void SetGeometry(ControlPeer& peer, const TRect& r) {
  peer.settingGeometry = true;
  ApplyFixedSize(peer, r.Width(), r.Height());
  if (peer.isWindow()) {
    // A window's place is that of its frame, title bar included, as the window system
    // shows it; its size is that of the widget.
    peer.resize(r.Width(), r.Height());
    peer.move(r.Left, r.Top);
  } else {
    peer.setGeometry(r.Left, r.Top, r.Width(), r.Height());
  }
  peer.settingGeometry = false;
}

TPoint MapToScreen(const ControlPeer& peer, TPoint p) {
  const QPoint g = peer.mapToGlobal(QPoint(p.X, p.Y));
  return TPoint{g.x(), g.y()};
}

TPoint MapFromScreen(const ControlPeer& peer, TPoint p) {
  const QPoint l = peer.mapFromGlobal(QPoint(p.X, p.Y));
  return TPoint{l.x(), l.y()};
}

void SetVisible(ControlPeer& peer, bool visible) { peer.setVisible(visible); }
void SetEnabled(ControlPeer& peer, bool enabled) { peer.setEnabled(enabled); }
void SetFocus(ControlPeer& peer) { peer.setFocus(Qt::OtherFocusReason); }
void SetFocusable(ControlPeer& peer, bool focusable) { peer.setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus); }
void SetToolTip(ControlPeer& peer, std::u16string_view text) { peer.setToolTip(ToQ(text)); }

void InputMethodChanged(ControlPeer& peer) {
  if (QApplication::focusWidget() != &peer) return;
  QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                         Qt::ImCursorPosition | Qt::ImAnchorPosition);
}
// Qt commits the composition when the focus leaves a widget with the input-method
// attribute; every peer carries it (ImEnabled answers what a control takes).
CompositionKeptOnFocusLoss::CompositionKeptOnFocusLoss(ControlPeer* peer) : m_peer(peer) {
  if (m_peer) m_peer->setAttribute(Qt::WA_InputMethodEnabled, false);
}
CompositionKeptOnFocusLoss::~CompositionKeptOnFocusLoss() {
  if (m_peer) m_peer->setAttribute(Qt::WA_InputMethodEnabled, true);
}
void SetBackground(ControlPeer& peer, COLORREF rgb) { peer.SetBackgroundColor(FromColorRef(rgb)); }

namespace {
bool CursorShape(TCursor cursor, Qt::CursorShape& shape) {
  // clang-format off
  static const std::pair<TCursor, Qt::CursorShape> shapes[] = {
      {crArrow, Qt::ArrowCursor},        {crCross, Qt::CrossCursor},         {crIBeam, Qt::IBeamCursor},
      {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},      {crSizeNWSE, Qt::SizeFDiagCursor},
      {crSizeWE, Qt::SizeHorCursor},     {crUpArrow, Qt::UpArrowCursor},     {crHourGlass, Qt::WaitCursor},
      {crDrag, Qt::DragMoveCursor},      {crNoDrop, Qt::ForbiddenCursor},    {crHSplit, Qt::SplitHCursor},
      {crVSplit, Qt::SplitVCursor},      {crMultiDrag, Qt::DragCopyCursor},  {crSQLWait, Qt::WaitCursor},
      {crNo, Qt::ForbiddenCursor},       {crAppStart, Qt::BusyCursor},       {crHelp, Qt::WhatsThisCursor},
      {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor}, {crNone, Qt::BlankCursor}};
  // clang-format on
  for (auto [c, q] : shapes)
    if (c == cursor) {
      shape = q;
      return true;
    }
  return false;
}

// A cursor of the program's cursor table (Screen->Cursors).
bool CustomCursor(TCursor cursor, QCursor& qt) {
  std::shared_ptr<const TCursorImage> custom = Screen ? Screen->Cursors(cursor) : nullptr;
  if (!custom || custom->image.IsNull()) return false;
  qt = QCursor(QPixmap::fromImage(gfx::ToQImage(custom->image)), custom->hotSpot.X, custom->hotSpot.Y);
  return true;
}
}  // namespace

void SetCursor(ControlPeer& peer, TCursor cursor) {
  Qt::CursorShape shape;
  QCursor custom;
  if (CursorShape(cursor, shape))
    peer.setCursor(shape);
  else if (CustomCursor(cursor, custom))
    peer.setCursor(custom);
  else
    peer.unsetCursor();
}

void SetFont(ControlPeer& peer, std::u16string_view family, int pointSize, bool bold, bool italic, bool underline,
             bool strikeOut, COLORREF rgb) {
  QFont font(ToQ(family), pointSize > 0 ? pointSize : 8);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  peer.setFont(font);
  QPalette palette = peer.palette();
  palette.setColor(QPalette::WindowText, FromColorRef(rgb));
  peer.setPalette(palette);
}

void Invalidate(ControlPeer& peer) { peer.update(); }
void Invalidate(ControlPeer& peer, int left, int top, int right, int bottom) {
  peer.update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}
void Update(ControlPeer& peer) {
  if (peer.isVisible()) peer.repaint();
}
void Raise(ControlPeer& peer) { peer.raise(); }
void Lower(ControlPeer& peer) { peer.lower(); }

void SetWindowTitle(ControlPeer& peer, std::u16string_view title) { peer.setWindowTitle(ToQ(title)); }

namespace {
constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}  // namespace

void SetWindowFrame(ControlPeer& peer, int borderStyle, int formStyle) {
  if (!peer.isWindow()) return;
  Qt::WindowFlags flags = Qt::Window;
  switch (static_cast<TFormBorderStyle>(borderStyle)) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    // Only a title and the close box: without the customise hint the window manager adds
    // minimise and maximise.
    case bsDialog: flags = kDialogFrame; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
  }
  if (static_cast<TFormStyle>(formStyle) == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  flags |= peer.windowFlags() & Qt::WindowDoesNotAcceptFocus;
  const auto border = static_cast<TFormBorderStyle>(borderStyle);
  peer.setProperty(kFixedFrame, border == bsDialog || border == bsSingle || border == bsToolWindow);
  bool visible = peer.isVisible();
  peer.setWindowFlags(flags);
  ApplyFixedSize(peer, peer.width(), peer.height());
  if (visible) peer.show();
}

// A modal window can be neither minimised nor maximised: the program would be left with
// no window to click. Leaving the modal state, the form applies its own frame again.
void SetWindowModal(ControlPeer& peer, bool modal) {
  if (!peer.isWindow()) return;
  if (modal) {
    const bool visible = peer.isVisible();
    const Qt::WindowFlags stayOnTop = peer.windowFlags() & Qt::WindowStaysOnTopHint;
    if ((peer.windowFlags() & ~stayOnTop) != kDialogFrame) peer.setWindowFlags(kDialogFrame | stayOnTop);
    // It belongs to the window it was opened over: the window manager keeps it above that
    // one and minimises the two together.
    if (QWidget* over = QApplication::activeWindow(); over && over != &peer && over->windowHandle()) {
      peer.winId();
      if (peer.windowHandle()) peer.windowHandle()->setTransientParent(over->windowHandle());
    }
    if (visible) peer.show();
  }
  peer.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void SetShowWithoutActivating(ControlPeer& peer, bool without) {
  peer.setAttribute(Qt::WA_ShowWithoutActivating, without);
  if (!peer.isWindow()) return;
  const bool visible = peer.isVisible();
  peer.setWindowFlag(Qt::WindowDoesNotAcceptFocus, without);
  if (visible) peer.show();
}

void ActivateWindow(ControlPeer& peer) {
  if (!peer.isWindow() || !peer.isVisible()) return;
  peer.activateWindow();
}

void SetWindowState(ControlPeer& peer, int state) {
  if (!peer.isWindow()) return;
  switch (static_cast<TWindowState>(state)) {
    case wsMaximized: peer.setWindowState(Qt::WindowMaximized); break;
    case wsMinimized: peer.setWindowState(Qt::WindowMinimized); break;
    case wsNormal: peer.setWindowState(Qt::WindowNoState); break;
  }
}

void SetFullScreen(ControlPeer& peer, bool fullScreen, int state) {
  if (!peer.isWindow()) return;
  // Full screen alone, so that leaving it asks the window manager for the whole state to
  // go back to (maximised again, say), whatever it made of that state meanwhile.
  if (fullScreen) {
    peer.setWindowState(Qt::WindowFullScreen);
    return;
  }
  // Qt asks the window manager only for what differs from the state it last heard of, and
  // on the way into full screen the window manager passes through others (maximised taken
  // off before full screen is put on). Having heard of one of those and not yet of full
  // screen, Qt would never ask to take full screen off, and the window would stay so: full
  // screen is named again first, so that the way back takes it off whatever Qt heard.
  if (!(peer.windowState() & Qt::WindowFullScreen)) peer.setWindowState(Qt::WindowFullScreen);
  SetWindowState(peer, state);
}

namespace {

// Watches the application while a drop-down list is open: a mouse press or the focus
// elsewhere, the anchor hidden or the application left close the list.
class DropDownWatch final : public QObject {
 public:
  DropDownWatch(ControlPeer& list, ControlPeer& anchor, std::function<void()> outside)
      : QObject(&list), m_list(&list), m_anchor(&anchor), m_outside(std::move(outside)) {
    qApp->installEventFilter(this);
  }
  ~DropDownWatch() override { Stop(); }
  // Deaf from now on; freed once the current event is over (it may be the one it watches).
  void Stop() {
    qApp->removeEventFilter(this);
    m_outside = nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    bool closes = false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::FocusIn: closes = widget && !IsInside(widget); break;
      case QEvent::Hide: closes = widget && widget == m_anchor; break;
      case QEvent::ApplicationDeactivate: closes = true; break;
      default: break;
    }
    if (!closes) return false;
    // The callback may free the list and with it this watch: nothing of it is used after.
    std::function<void()> outside = m_outside;
    if (outside) outside();
    return false;
  }

 private:
  bool IsInside(QWidget* widget) const {
    return (m_list && (widget == m_list || m_list->isAncestorOf(widget))) ||
           (m_anchor && (widget == m_anchor || m_anchor->isAncestorOf(widget)));
  }

  QPointer<ControlPeer> m_list, m_anchor;
  std::function<void()> m_outside;
};

void StopDropDownWatches(ControlPeer& list) {
  for (auto* watch : list.findChildren<DropDownWatch*>(Qt::FindDirectChildrenOnly)) {
    watch->Stop();
    watch->setParent(nullptr);
    watch->deleteLater();
  }
}

}  // namespace

void ShowDropDown(ControlPeer& list, ControlPeer& anchor, int widthPixels, int heightPixels,
                  std::function<void()> outside) {
  // A window of the anchor's window: a modal dialog's list takes clicks as the dialog does.
  list.setParent(anchor.window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  list.setAttribute(Qt::WA_ShowWithoutActivating);
  list.setFocusPolicy(Qt::NoFocus);
  QPoint at = anchor.mapToGlobal(QPoint(0, anchor.height()));
  // Above the field when there is no room below it on its screen.
  if (const QScreen* screen = anchor.screen()) {
    const QRect area = screen->availableGeometry();
    if (at.y() + heightPixels > area.bottom() + 1) at.setY(anchor.mapToGlobal(QPoint(0, 0)).y() - heightPixels);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - widthPixels)));
  }
  StopDropDownWatches(list);
  new DropDownWatch(list, anchor, std::move(outside));
  list.settingGeometry = true;
  list.setGeometry(at.x(), at.y(), widthPixels, heightPixels);
  list.settingGeometry = false;
  list.show();
  list.raise();
}

void HideDropDown(ControlPeer& list) {
  StopDropDownWatches(list);
  list.hide();
}

void ShowHintText(std::u16string_view text, TPoint screenPixels) {
  QToolTip::showText(QPoint(screenPixels.X, screenPixels.Y), ToQ(text));
}

void HideHintText() { QToolTip::hideText(); }

void SetUpdatesEnabled(ControlPeer& peer, bool enabled) {
  peer.setUpdatesEnabled(enabled);
  if (enabled) peer.update();
}

// ---------------------------------------------------------------------------------------
// The event loop

void EnsureApplication() {
  // After the application's own factories, so that the controls' interfaces win.
  if (QCoreApplication::instance()) {
    InstallAccessibility();
    InstallKeysAheadOfDialogs();
    WatchFrameExtents();
    return;
  }
  static int argc = 1;
  static char name[] = "lv";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // The desktop's style unless one is named.
  if (const char* name = std::getenv("LV_STYLE"); name && *name)
    if (QStyle* style = QStyleFactory::create(QString::fromUtf8(name))) QApplication::setStyle(style);
  InstallAccessibility();
  InstallKeysAheadOfDialogs();
  WatchFrameExtents();
}

bool ProcessPlatformEvents(bool wait) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return false;
  QCoreApplication::sendPostedEvents();
  return dispatcher->processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

// The dispatcher of the application's thread, also when another thread asks.
void WakeUp() {
  QCoreApplication* app = QCoreApplication::instance();
  if (QAbstractEventDispatcher* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr)
    dispatcher->wakeUp();
}

void PostTask(std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    task();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

namespace {

// A loop of the window system's own: a modal dialog's or a popup's.
bool RunsOwnLoop(const QWidget& w) {
  if (!w.isWindow() || !w.isVisible()) return false;
  if (w.windowType() == Qt::Popup) return true;
  const auto* dialog = qobject_cast<const QDialog*>(&w);
  return dialog && dialog->isModal();
}

// As Escape ends it: a message box with its escape answer, a dialog rejected, a popup closed.
void CancelWindow(QWidget& w) {
  if (auto* box = qobject_cast<QMessageBox*>(&w); box && box->escapeButton())
    box->escapeButton()->click();
  else if (auto* dialog = qobject_cast<QDialog*>(&w))
    dialog->reject();
  else
    w.close();
}

// Cancels each modal window as it shows (after its show, so that its loop has started).
class ModalCanceller : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      QPointer<QWidget> w = static_cast<QWidget*>(watched);
      if (RunsOwnLoop(*w))
        QMetaObject::invokeMethod(
            this,
            [w] {
              if (w && RunsOwnLoop(*w)) CancelWindow(*w);
            },
            Qt::QueuedConnection);
    }
    return false;
  }
};

std::unique_ptr<ModalCanceller> g_canceller;

}  // namespace

void CancelPlatformModals(bool on) {
  if (!on) {
    g_canceller.reset();
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!g_canceller) {
    g_canceller = std::make_unique<ModalCanceller>();
    QCoreApplication::instance()->installEventFilter(g_canceller.get());
  }
  // Popups first: one may be open over a dialog, never the other way round.
  for (int i = 0; i < 10; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (RunsOwnLoop(*w)) CancelWindow(*w);
}

namespace {

// The steady clock, woken by one single-shot Qt timer set to the earliest due time.
class QtSystemClock : public TTimerClock {
 public:
  std::uint64_t Now() const override {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  void WakeAt(std::uint64_t due) override {
    if (!QCoreApplication::instance()) return;
    if (!m_timer) {
      m_timer = new QTimer(QCoreApplication::instance());
      m_timer->setSingleShot(true);
      m_timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(m_timer, &QTimer::timeout, [this] {
        m_target = 0;
        RunDueTimers();
      });
    }
    if (m_timer->isActive() && m_target != 0 && m_target <= due) return;
    std::uint64_t now = Now();
    m_target = due;
    m_timer->start(static_cast<int>(due > now ? due - now : 0));
  }

 private:
  QTimer* m_timer = nullptr;
  std::uint64_t m_target = 0;
};

}  // namespace

TTimerClock& SystemClock() {
  static QtSystemClock clock;
  return clock;
}

int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) {
  QMessageBox box;
  box.setText(ToQ(text));
  box.setWindowTitle(ToQ(caption));
  switch (flags & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case 0x30: box.setIcon(QMessageBox::Warning); break;
    case 0x40: box.setIcon(QMessageBox::Information); break;
  }
  using B = QMessageBox::StandardButton;
  static const std::pair<B, int> answers[] = {{B::Ok, IDOK},       {B::Cancel, IDCANCEL}, {B::Abort, IDABORT},
                                              {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}, {B::Yes, IDYES},
                                              {B::No, IDNO}};
  // The buttons in their order on the box, which MB_DEFBUTTON2 and MB_DEFBUTTON3 count.
  std::vector<B> order;
  switch (flags & 0x0F) {
    case 1: order = {B::Ok, B::Cancel}; break;
    case 2: order = {B::Abort, B::Retry, B::Ignore}; break;
    case 3: order = {B::Yes, B::No, B::Cancel}; break;
    case 4: order = {B::Yes, B::No}; break;
    case 5: order = {B::Retry, B::Cancel}; break;
    default: order = {B::Ok}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (B button : order) buttons |= button;
  box.setStandardButtons(buttons);
  if (const std::size_t place = (flags >> 8) & 0x0F; place > 0 && place < order.size())
    box.setDefaultButton(order[place]);
  // Escape gives the answer a cancelled box gives (the one the program takes on a quit).
  for (auto [button, id] : answers)
    if (id == CancelAnswer(flags)) box.setEscapeButton(button);
  int pressed = box.exec();
  for (auto [button, id] : answers)
    if (pressed == button) return id;
  return IDCANCEL;
}

void SetOverrideCursor(TCursor cursor) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Qt::CursorShape shape;
  QCursor custom;
  if (cursor == crDefault) return;
  if (CursorShape(cursor, shape))
    QApplication::setOverrideCursor(QCursor(shape));
  else if (CustomCursor(cursor, custom))
    QApplication::setOverrideCursor(custom);
}

void WatchApplicationState(std::function<void(bool)> changed) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  QObject::connect(
      app, &QGuiApplication::applicationStateChanged, app,
      [changed = std::move(changed)](Qt::ApplicationState state) { changed(state == Qt::ApplicationActive); });
}

namespace {
// The size of the desktop's font that the forms' own fonts and layouts are designed beside.
constexpr double kNormalFontPoints = 10;

// How much larger than usual the desktop's font is: the forms, their fonts and layouts grow
// with it, as a larger system font grows a dialog's units. A smaller font leaves them as
// designed.
double FontScaleOf(double dotsPerInch) {
  const QFont font = QGuiApplication::font();
  double points = font.pointSizeF();
  if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * 72.0 / dotsPerInch;
  return std::max(1.0, points / kNormalFontPoints);
}
}  // namespace

void ReadScreens(TScreen& screen) {
  const auto screens = QGuiApplication::screens();
  if (screens.isEmpty()) return;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) {
    const double dpi = primary->logicalDotsPerInch(), scale = FontScaleOf(dpi);
    SetDesktopFontScale(scale);
    screen.SetPixelsPerInch(static_cast<int>(dpi * scale + 0.5));
  }
  // The monitors in the units the forms are placed in, so that a form compares with them.
  auto units = [](const QRect& r) {
    return Rect(TControl::ScaleFromPixels(r.left()), TControl::ScaleFromPixels(r.top()),
                TControl::ScaleFromPixels(r.left() + r.width()), TControl::ScaleFromPixels(r.top() + r.height()));
  };
  std::vector<TMonitor> monitors;
  for (QScreen* s : screens) {
    TMonitor m;
    m.BoundsRect = units(s->geometry());
    m.WorkareaRect = units(s->availableGeometry());
    m.Primary = s == primary;
    monitors.push_back(m);
  }
  screen.SetMonitors(std::move(monitors));
}

// ---------------------------------------------------------------------------------------
// Keys

namespace {
struct KeyPair {
  int qt;
  WORD vk;
};
constexpr KeyPair kKeys[] = {
    // clang-format off
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Menu, VK_APPS},      {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    // clang-format on
};
}  // namespace

WORD VirtualKeyFromQt(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<WORD>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
  for (const KeyPair& k : kKeys)
    if (k.qt == key) return k.vk;
  return 0;
}

int QtKeyFromVirtualKey(WORD vk) {
  if (platform::IsAsciiUpper(vk) || platform::IsAsciiDigit(vk)) return vk;
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;
  return 0;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

Qt::KeyboardModifiers QtFromShift(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s & ssShift) m |= Qt::ShiftModifier;
  if (s & ssCtrl) m |= Qt::ControlModifier;
  if (s & ssAlt) m |= Qt::AltModifier;
  return m;
}

}  // namespace vcl::peer

namespace vcl {

namespace {
double g_desktopFontScale = 1;
}  // namespace

double DesktopFontScale() { return g_desktopFontScale; }
void SetDesktopFontScale(double scale) { g_desktopFontScale = scale >= 1 ? scale : 1; }

int PagePixelsPerInch() {
  const int ppi = Screen ? Screen->PixelsPerInch() : 96;
  return std::max(1, static_cast<int>(ppi / g_desktopFontScale + 0.5));
}

}  // namespace vcl
