// What a page's field repaints while a user types into it: a key repaints the field it
// changed (the widget is asked for that area, the page's buffer paints that area and the
// rest of the page is not laid out again; a blinking caret is AtRestTest's), and keys
// that come faster than the program handles them still show as they go, not all at once
// when the last one is handled. Typed as Qt delivers keys, to the widget with the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <string>
#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/gfx/Surface.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/QtPeer.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"

namespace page_painting {

using e2e::Utf8;

constexpr char16_t kSponsor[] = u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B";

// The paints one widget gets: how many, and the part of the widget each covered.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* watched) : widget(watched) { widget->installEventFilter(this); }
  ~PaintLog() override {
    if (widget) widget->removeEventFilter(this);
  }
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == widget && event->type() == QEvent::Paint) {
      areas.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
      if (onPaint) onPaint();
    }
    return false;
  }
  QPointer<QWidget> widget;
  std::vector<QRect> areas;
  std::function<void()> onPaint;
};

class PagePainting : public e2e::E2eTest {
 protected:
  // The charter with the caret in its one-line Sponsor field, a few words typed.
  THtmlView& TypingInTheSponsorField() {
    Start();
    THtmlView& view = OpenPageView(u"Project Charter");
    ClickPageElement(*view.wbBrowser, kSponsor);
    PressKey('A', vcl::ssCtrl);
    TypeText(u"Dana");
    Wait(50);
    return view;
  }
  static QWidget* Widget(THtmlView& view) { return vcl::peer::WidgetOf(*view.wbBrowser); }
  static vcl::PageLayout& Layout(THtmlView& view) {
    return *vcl::PageLayout::Of(html::NodeFromInterface(view.wbBrowser->Document())->OwnerDocument());
  }
  // The field's box in the browser widget's pixels.
  QRect FieldInWidget(THtmlView& view) {
    const vcl::TRect box = PageElementOnScreen(*view.wbBrowser, kSponsor);
    const QPoint corner = Widget(view)->mapFromGlobal(QPoint(box.Left, box.Top));
    return QRect(corner, QSize(box.Width(), box.Height()));
  }
};

// A key typed into the field repaints the field with the room its outline may take, never
// the page; the page is not laid out again; the typed letter shows.
TEST_F(PagePainting, AKeyTypedIntoAOneLineFieldRepaintsThatFieldAlone) {
  THtmlView& view = TypingInTheSponsorField();
  const QRect field = FieldInWidget(view);
  const QRect room = field.adjusted(-40, -40, 40, 40);
  const int layouts = Layout(view).Layout().LayoutCount();
  PaintLog log(Widget(view));
  TypeText(u" F");
  ASSERT_FALSE(log.areas.empty()) << "the key was not shown";
  for (const QRect& area : log.areas)
    EXPECT_TRUE(room.contains(area)) << "a paint of " << area.width() << "x" << area.height() << " at " << area.x()
                                     << "," << area.y() << " for a field of " << field.width() << "x" << field.height();
  const vcl::TRect painted = view.wbBrowser->LastPaintedArea();
  EXPECT_LE(painted.Width(), room.width());
  EXPECT_LE(painted.Height(), room.height());
  EXPECT_EQ(Layout(view).Layout().LayoutCount(), layouts) << "a key laid out the whole page";
  EXPECT_EQ(Utf8(PageElementText(*view.wbBrowser, kSponsor)), "Dana F");
  Screenshot("typed");
}

// 2,000 keys queued at once (an auto-typer, a barcode reader) are shown as they are
// handled: the field repaints while keys are still waiting, and every key arrives.
TEST_F(PagePainting, KeysQueuedFasterThanTheyAreHandledShowAsTheyGo) {
  THtmlView& view = TypingInTheSponsorField();
  constexpr int kKeys = 2000;
  PaintLog log(Widget(view));
  std::vector<size_t> shownLengths;
  log.onPaint = [&] { shownLengths.push_back(PageElementText(*view.wbBrowser, kSponsor).size()); };
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  for (int i = 0; i < kKeys; ++i) {
    const QChar c(char16_t(u'a' + i % 26));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, c));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, c));
  }
  Pump();
  const size_t all = std::u16string(u"Dana").size() + kKeys;
  ASSERT_EQ(PageElementText(*view.wbBrowser, kSponsor).size(), all);
  int whileQueued = 0;
  for (size_t length : shownLengths) whileQueued += length < all ? 1 : 0;
  EXPECT_GE(whileQueued, 2) << "the field showed nothing until the last key";
}

// A key typed at the end of a field that holds thousands of characters measures about
// the stretch it changed, not the field's text, and the field shows the caret at the end
// of the typing, inside the field.
TEST_F(PagePainting, AKeyTypedIntoALongFieldMeasuresWhatItChanged) {
  THtmlView& view = TypingInTheSponsorField();
  constexpr int kKeys = 4000;
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  for (int i = 0; i < kKeys; ++i) {
    const bool space = i % 6 == 5;
    const QChar c(space ? u' ' : char16_t(u'a' + i % 26));
    const int key = space ? Qt::Key_Space : Qt::Key_A + i % 26;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, c));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, c));
  }
  Pump();
  const size_t before = gfx::MeasuredTextUnits();
  TypeText(u"xyz");
  Wait(50);
  const size_t perKey = (gfx::MeasuredTextUnits() - before) / 3;
  const std::u16string text = PageElementText(*view.wbBrowser, kSponsor);
  ASSERT_EQ(text.size(), std::u16string(u"Dana").size() + kKeys + 3);
  EXPECT_EQ(text.substr(text.size() - 3), u"xyz");
  EXPECT_LT(perKey, text.size() / 2) << "a key measured the field's text";
  const QRect field = FieldInWidget(view);
  const std::optional<vcl::TRect> caret = view.wbBrowser->PageCaretRect();
  ASSERT_TRUE(caret.has_value());
  const QPoint middle((caret->Left + caret->Right) / 2, (caret->Top + caret->Bottom) / 2);
  EXPECT_TRUE(field.contains(middle)) << middle.x() << "," << middle.y() << " outside the field";
  Screenshot("long");
}

}  // namespace page_painting
