// The application's icon and desktop entry name, over Qt's application object.
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/vcl/PeerApi.h"

namespace vcl::peer {

void SetApplicationIcon(const std::vector<std::string>& pictureFiles, std::string_view desktopEntry) {
  EnsureApplication();
  QIcon icon;
  for (const std::string& file : pictureFiles) {
    QPixmap picture;
    if (picture.load(QString::fromStdString(file))) icon.addPixmap(picture);
  }
  if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntry.data(), qsizetype(desktopEntry.size())));
}

}  // namespace vcl::peer
