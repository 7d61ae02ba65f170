// The system clipboard and primary selection through QClipboard: each MIME type of the
// content is one entry of a QMimeData, replaced as a whole; deferred blocks are made when
// a reader asks.

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <limits>

#include "platform/vcl/Clipbrd.h"

namespace vcl {

namespace {

// The content as the window system sees it: the types are listed at once, each block's
// bytes are made only when a program (this one included) reads that type.
class DeferredMimeData : public QMimeData {
 public:
  explicit DeferredMimeData(IClipboardStore::Items items) : m_items(std::move(items)) {}

  QStringList formats() const override {
    QStringList types;
    for (const auto& [type, data] : m_items) types.push_back(QString::fromStdString(type));
    return types;
  }
  bool hasFormat(const QString& mimeType) const override { return m_items.count(mimeType.toStdString()) > 0; }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType) const override {
    auto found = m_items.find(mimeType.toStdString());
    if (found == m_items.end()) return {};
    const std::vector<std::uint8_t>& bytes = found->second.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  }

 private:
  IClipboardStore::Items m_items;
};

class QtClipboardStore : public IClipboardStore {
 public:
  explicit QtClipboardStore(QClipboard::Mode mode) : m_mode(mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto changed = [this] {
      m_pictureSize.reset();
      if (m_changed) m_changed();
    };
    m_connection = mode == QClipboard::Selection ? QObject::connect(clipboard, &QClipboard::selectionChanged, changed)
                                                 : QObject::connect(clipboard, &QClipboard::dataChanged, changed);
  }
  ~QtClipboardStore() override { QObject::disconnect(m_connection); }

  void Publish(Items items) override {
    m_pictureSize.reset();
    QGuiApplication::clipboard()->setMimeData(new DeferredMimeData(std::move(items)), m_mode);
  }

  std::vector<std::string> Types() const override {
    std::vector<std::string> types;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!data) return types;
    for (const QString& format : data->formats()) types.push_back(format.toStdString());
    // A program that offers a picture object offers it as PNG too.
    if (data->hasImage() && !data->hasFormat("image/png")) types.push_back("image/png");
    return types;
  }

  std::optional<std::vector<std::uint8_t>> Data(const std::string& mimeType, std::size_t limit) const override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!data) return std::nullopt;
    QString type = QString::fromStdString(mimeType);
    QByteArray bytes;
    if (data->hasFormat(type)) {
      bytes = data->data(type);
    } else if (mimeType == "image/png" && data->hasImage()) {
      QImage image = qvariant_cast<QImage>(data->imageData());
      if (image.isNull() || std::uint64_t(image.width()) * std::uint64_t(image.height()) > (std::uint64_t(1) << 28))
        return std::nullopt;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
    } else {
      return std::nullopt;
    }
    if (std::size_t(bytes.size()) > limit) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }

  std::optional<std::size_t> Size(const std::string& mimeType) const override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!data) return std::nullopt;
    QString type = QString::fromStdString(mimeType);
    // The bytes are shared with the clipboard's copy, not copied.
    if (data->hasFormat(type)) return std::size_t(data->data(type).size());
    // A picture object is encoded to find its size, as reading it does; once for each
    // content, as idle updates ask again and again.
    if (mimeType != "image/png" || !data->hasImage()) return std::nullopt;
    if (!m_pictureSize) {
      auto bytes = Data(mimeType, std::numeric_limits<std::size_t>::max());
      m_pictureSize = bytes ? bytes->size() : std::numeric_limits<std::size_t>::max();
    }
    return m_pictureSize;
  }

  void Watch(std::function<void()> changed) override { m_changed = std::move(changed); }

 private:
  QClipboard::Mode m_mode;
  QMetaObject::Connection m_connection;
  std::function<void()> m_changed;
  mutable std::optional<std::size_t> m_pictureSize;  // of the picture object, once encoded
};

}  // namespace

std::unique_ptr<IClipboardStore> CreateSystemClipboardStore() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  return std::make_unique<QtClipboardStore>(QClipboard::Clipboard);
}

std::unique_ptr<IClipboardStore> CreateSystemSelectionStore() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  if (!QGuiApplication::clipboard()->supportsSelection()) return nullptr;
  return std::make_unique<QtClipboardStore>(QClipboard::Selection);
}

}  // namespace vcl
