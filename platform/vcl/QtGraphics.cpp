// The Qt side of the pictures and of the system facilities.
#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QStyle>
#include <QStyleHints>
#include <algorithm>
#include <limits>

#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/PeerGraphics.h"
#include "platform/vcl/QtPeer.h"

namespace vcl::peer {

bool PictureSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
  if (bytes.size() > size_t(std::numeric_limits<int>::max())) return false;
  QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QSize size = reader.size();
  if (!size.isValid()) return false;
  width = size.width();
  height = size.height();
  return true;
}

gfx::Bitmap SystemIcon(int id) {
  QStyle::StandardPixmap which;
  switch (id) {
    case 101: which = QStyle::SP_MessageBoxWarning; break;
    case 102: which = QStyle::SP_MessageBoxQuestion; break;
    case 103: which = QStyle::SP_MessageBoxCritical; break;
    case 104: which = QStyle::SP_MessageBoxInformation; break;
    default: return {};
  }
  EnsureApplication();
  QImage image = QApplication::style()->standardIcon(which).pixmap(16, 16).toImage();
  if (image.isNull()) return {};
  if (image.size() != QSize(16, 16)) image = image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return gfx::FromQImage(image);
}

std::vector<std::u16string> FileTypeIconNames(std::u16string_view fileName) {
  const QString name = QString::fromUtf16(fileName.data(), static_cast<qsizetype>(fileName.size()));
  const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return {};
  std::vector<std::u16string> names;
  for (const QString& icon : {type.iconName(), type.genericIconName()})
    if (!icon.isEmpty()) names.emplace_back(reinterpret_cast<const char16_t*>(icon.utf16()), icon.size());
  return names;
}

gfx::Bitmap ThemeIcon(std::u16string_view iconName, int size) {
  EnsureApplication();
  const QString name = QString::fromUtf16(iconName.data(), static_cast<qsizetype>(iconName.size()));
  if (!QIcon::hasThemeIcon(name)) return {};
  QImage image = QIcon::fromTheme(name).pixmap(size, size).toImage();
  if (image.isNull()) return {};
  if (image.size() != QSize(size, size))
    image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return gfx::FromQImage(image);
}

TPoint CursorPos() {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

bool KeyHeld(WORD vk) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  Qt::MouseButtons b = QGuiApplication::mouseButtons();
  switch (vk) {
    case VK_SHIFT: return m & Qt::ShiftModifier;
    case VK_CONTROL: return m & Qt::ControlModifier;
    case VK_MENU: return m & Qt::AltModifier;
    case 0x01: return b & Qt::LeftButton;
    case 0x02: return b & Qt::RightButton;
    case 0x04: return b & Qt::MiddleButton;
    default: return false;
  }
}

void RingBell() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

int DoubleClickTime() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 500;
  int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  return ms > 0 ? ms : 500;
}

namespace {

// Mouse capture is the layer's own: while a peer holds it, every mouse press, move, release
// and double click that Qt delivers to another of our widgets goes to that peer instead,
// at the same point of the screen. The pointer is never grabbed at the platform, so the
// offscreen platform of the tests routes as the desktop does. An open popup (a menu) keeps
// its own mouse.
class CaptureRouter final : public QObject {
 public:
  // Held as the widget: a peer being destroyed is only a QWidget by the time its last
  // events pass this filter.
  QPointer<QWidget> target;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!target || !IsMouse(event->type()) || QApplication::activePopupWidget()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == target) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPointF global = mouse->globalPosition();
    QMouseEvent routed(event->type(), target->mapFromGlobal(global), global, mouse->button(), mouse->buttons(),
                       mouse->modifiers());
    QPointer<QWidget> to = target;
    QCoreApplication::sendEvent(to, &routed);
    return true;
  }

 private:
  static bool IsMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
  }
};

// The router, watching the application that runs (one for the life of the process: Qt's
// filter list holds it).
CaptureRouter& Router() {
  static auto* router = new CaptureRouter;
  static QPointer<QCoreApplication> watched;
  if (qApp && watched != qApp) {
    qApp->installEventFilter(router);
    watched = qApp;
  }
  return *router;
}

}  // namespace

void GrabMouse(ControlPeer* peer) { Router().target = peer; }

void SetWindowShape(ControlPeer& peer, const std::vector<std::vector<TPoint>>& polygons) {
  if (polygons.empty()) return peer.clearMask();
  QRegion region;
  for (const auto& polygon : polygons) {
    QPolygon q;
    for (TPoint p : polygon) q << QPoint(p.X, p.Y);
    region = region.xored(QRegion(q, Qt::OddEvenFill));
  }
  peer.setMask(region);
}

std::optional<COLORREF> DesktopColor(int index) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
  struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  };
  using P = QPalette;
  // By system colour index: scroll bar, desktop, captions, menu, window, frame, texts,
  // borders, work space, highlight, the 3D faces, tool tips, hot links, the menu bar.
  // clang-format off
  static constexpr Role roles[] = {
      {P::Active, P::Button},       {P::Active, P::Window},         {P::Active, P::Highlight},
      {P::Inactive, P::Mid},        {P::Active, P::Window},         {P::Active, P::Base},
      {P::Active, P::Shadow},       {P::Active, P::WindowText},     {P::Active, P::Text},
      {P::Active, P::HighlightedText}, {P::Active, P::Button},      {P::Inactive, P::Button},
      {P::Active, P::Dark},         {P::Active, P::Highlight},      {P::Active, P::HighlightedText},
      {P::Active, P::Button},       {P::Active, P::Dark},           {P::Disabled, P::Text},
      {P::Active, P::ButtonText},   {P::Inactive, P::WindowText},   {P::Active, P::Light},
      {P::Active, P::Shadow},       {P::Active, P::Midlight},       {P::Active, P::ToolTipText},
      {P::Active, P::ToolTipBase},  {P::Active, P::Window},         {P::Active, P::Link},
      {P::Active, P::Highlight},    {P::Inactive, P::Mid},          {P::Active, P::Highlight},
      {P::Active, P::Window}};
  // clang-format on
  if (index < 0 || index >= static_cast<int>(std::size(roles))) return std::nullopt;
  QColor c = QGuiApplication::palette().color(roles[index].group, roles[index].role);
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void SetWindowOpacity(ControlPeer& peer, int alpha) { peer.setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0); }

}  // namespace vcl::peer
