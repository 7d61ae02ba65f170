// Drags and Qt: the window that carries the drag image along with the cursor, and drops
// of files from other programs, which Qt's drag loop brings and the drag manager hands to
// the control as an in-program drag of a file list.

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QUrl>

#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DragInput.h"
#include "platform/vcl/PeerGraphics.h"
#include "platform/vcl/QtPeer.h"

namespace vcl::peer {

namespace {
// Qt frees the window with the application, if it ever does; the pointer follows.
QPointer<QLabel>& DragImageWindow() {
  static QPointer<QLabel> window;
  return window;
}

// The pixels of the picture that cover anything, as runs of each row.
QRegion CoveredPixels(const QImage& picture) {
  QRegion covered;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width();) {
      if (qAlpha(picture.pixel(x, y)) == 0) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < picture.width() && qAlpha(picture.pixel(x, y)) != 0) ++x;
      covered += QRect(first, y, x - first, 1);
    }
  return covered;
}
}  // namespace

void MoveDragImage(TPoint topLeft) {
  if (QLabel* window = DragImageWindow()) window->move(topLeft.X, topLeft.Y);
}

void ShowDragImage(const gfx::Bitmap* image, TPoint topLeft) {
  QPointer<QLabel>& window = DragImageWindow();
  if (!image || image->IsNull()) {
    if (window) window->hide();
    return;
  }
  if (!window) {
    window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setObjectName(QStringLiteral("DragImage"));
  }
  const QImage picture = gfx::ToQImage(*image);
  window->setPixmap(QPixmap::fromImage(picture));
  window->resize(image->Width(), image->Height());
  // A desk that composes windows blends the picture's smoothed edges with what lies behind;
  // one that does not shows the transparent pixels of a translucent window black. The
  // window's shape leaves those out there, so the picture shows on anything behind it (its
  // smoothed edges then darken towards black) and never as a black box.
  window->setMask(CoveredPixels(picture));
  window->move(topLeft.X, topLeft.Y);
  // The offscreen platform cannot raise a window (and says so each time).
  if (!window->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) window->show();
}

void SetAcceptDrops(ControlPeer& peer, bool accept) { peer.setAcceptDrops(accept); }

namespace {
// The local files a drop carries, as UTF-16 paths; addresses of anything else are left out.
std::vector<std::u16string> LocalFiles(const QMimeData* data) {
  std::vector<std::u16string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    if (!path.isEmpty()) files.emplace_back(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
  }
  return files;
}
}  // namespace

// The data of a drop for controls that take it: its types (at most kMaxOutsideTypes, each
// within the clipboard's block limit) and its local files.
constexpr int kMaxOutsideTypes = 32;
TOutsideData OutsideData(const QMimeData* data) {
  TOutsideData out;
  if (!data) return out;
  out.files = LocalFiles(data);
  for (const QString& type : data->formats()) {
    if (int(out.types.size()) >= kMaxOutsideTypes) break;
    QByteArray bytes = data->data(type);
    if (bytes.isEmpty() || size_t(bytes.size()) > kMaxClipboardBlock) continue;
    out.types.emplace_back(type.toStdString(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  return out;
}

void ControlPeer::dragEnterEvent(QDragEnterEvent* e) {
  if (!m_control || Freeing()) return e->ignore();
  if (m_control->TakesOutsideData()) {
    TOutsideData data = OutsideData(e->mimeData());
    bool take = m_control->OutsideDataDrag(&data, Units(e->position()), dsDragEnter, false);
    return take ? e->acceptProposedAction() : e->ignore();
  }
  bool accept = drag::OutsideDrag(*m_control, LocalFiles(e->mimeData()), Units(e->position()), dsDragEnter);
  accept ? e->acceptProposedAction() : e->ignore();
}

void ControlPeer::dragMoveEvent(QDragMoveEvent* e) {
  if (!m_control || Freeing()) return e->ignore();
  if (m_control->TakesOutsideData()) {
    bool take = m_control->OutsideDataDrag(nullptr, Units(e->position()), dsDragMove, false);
    return take ? e->acceptProposedAction() : e->ignore();
  }
  bool accept = drag::OutsideDrag(*m_control, {}, Units(e->position()), dsDragMove);
  accept ? e->acceptProposedAction() : e->ignore();
}

void ControlPeer::dragLeaveEvent(QDragLeaveEvent*) {
  if (m_control && !Freeing() && m_control->TakesOutsideData()) {
    m_control->OutsideDataDrag(nullptr, {0, 0}, dsDragLeave, false);
    return;
  }
  if (m_control && !Freeing()) drag::OutsideDrag(*m_control, {}, {0, 0}, dsDragLeave);
}

void ControlPeer::dropEvent(QDropEvent* e) {
  if (!m_control || Freeing()) return e->ignore();
  if (m_control->TakesOutsideData()) {
    bool take = m_control->OutsideDataDrag(nullptr, Units(e->position()), dsDragMove, true);
    return take ? e->acceptProposedAction() : e->ignore();
  }
  bool taken = drag::OutsideDrop(*m_control, Units(e->position()));
  taken ? e->acceptProposedAction() : e->ignore();
}

}  // namespace vcl::peer
