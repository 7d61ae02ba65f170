// The browser server hears its window lose the keyboard focus to another window of the
// program, by a click, by Tab or by the program's own move: the page's focused field then
// loses the focus too, as it does when the user moves within the page, so a field that
// commits on blur commits.
// Pop-up menus and windows that come up (a message box) take the focus for a while only
// and leave the field as it is.
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "platform/vcl/QtPeer.h"
#include "platform/webctl/BrowserWindows.h"

namespace vcl {
namespace {

class FocusLossFilter final : public QObject, public TFocusLossWatch {
 public:
  FocusLossFilter(std::function<void()> lost, QWidget& widget) : m_widget(&widget), m_lost(std::move(lost)) {
    widget.installEventFilter(this);
  }
  ~FocusLossFilter() override {
    if (m_widget) m_widget->removeEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // The program's own moves of the focus (a click on a control that takes the focus in its
    // handler) come as OtherFocusReason.
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::OtherFocusReason)
      m_lost();
    return false;
  }

 private:
  QPointer<QWidget> m_widget;
  std::function<void()> m_lost;
};

}  // namespace

std::unique_ptr<TFocusLossWatch> WatchKeyboardFocusLoss(TWinControl& control, std::function<void()> lost) {
  QWidget* widget = peer::WidgetOf(control);
  if (!widget) return nullptr;
  return std::make_unique<FocusLossFilter>(std::move(lost), *widget);
}

}  // namespace vcl
