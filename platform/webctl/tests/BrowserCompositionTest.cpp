// Input-method composition on an editable page of the browser control, through Qt's
// input-method events: the committed text is typed into the page as one edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <algorithm>

#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using namespace vcltest;

namespace {

class BrowserComposition : public VclTest {};

// Sends one input-method event straight to the control's widget; sendEvent returns once it is
// handled, so the caller can check the page at once. An empty commit leaves the event with preedit
// text only.
void Compose(TControl& control, const QString& preedit, const QString& commit = {}) {
  QInputMethodEvent event(preedit, {});
  if (!commit.isEmpty()) event.setCommitString(commit);
  QApplication::sendEvent(peer::WidgetOf(control), &event);
}

// Whether painting the control draws `text` (underlined beneath it, as composed text is).
bool Drew(TControl& control, std::u16string_view text) {
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(control.Width(), control.Height()));
  control.PaintTo(s);
  const auto& commands = s.Commands();
  // Only a text run equal to the whole of `text` counts, not one that merely contains it.
  auto at = std::find_if(commands.begin(), commands.end(),
                         [&](const auto& c) { return c.kind == gfx::CommandKind::Text && c.Text().run.text == text; });
  // The underline is taken to be a stroke recorded after that run; its place is not checked.
  return at != commands.end() &&
         std::any_of(at, commands.end(), [](const auto& c) { return c.kind == gfx::CommandKind::Stroke; });
}

// Follows one composition from its first letters to its undo, comparing the body's markup and the
// caret rectangle along the way.
TEST_F(BrowserComposition, AnEditablePageTakesTheCommittedTextAsOneEdit) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 400);
  auto* b = new TCppWebBrowser(&form);
  b->SetParent(&form);
  b->SetAlign(alClient);
  form.Show();
  b->Browser().Load("<body><p id=a>ab</p></body>", u"res://lumivane/page.htm", true);
  html::Document& doc = html::NodeFromInterface(b->Browser().Document())->OwnerDocument();
  auto body = [&] { return platform::ToUtf8(html::InnerHtml(*doc.Body())); };
  TBrowserServer& server = *b->ServerWindow();
  QWidget* widget = peer::WidgetOf(server);
  EXPECT_FALSE(widget->inputMethodQuery(Qt::ImEnabled).toBool()) << "a page without a caret";

  // Design mode gives the page a caret, without which the widget reports input methods as off.
  doc.SetDesignMode(true);
  b->SetFocus();
  html::browser::EditController& in = b->Browser().Input();
  in.PressKey(0x23);  // End: the caret after "ab"
  ASSERT_TRUE(widget->inputMethodQuery(Qt::ImEnabled).toBool());
  // Taken before composing, as the base that both later caret positions are compared with.
  QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GT(caret.height(), 0);

  Compose(server, QStringLiteral("ni"));
  // The second preedit replaces the first, so the paint below shows nih and not ninih.
  Compose(server, QStringLiteral("nih"));
  EXPECT_EQ(body(), "<P id=\"a\">ab</P>") << "composing types nothing yet";
  EXPECT_TRUE(Drew(*b, u"nih")) << "the composed text shows at the caret";
  EXPECT_GT(widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), caret.x()) << "after the composed text";
  // An empty preedit with a commit string ends the composition and types the text.
  Compose(server, {}, QString::fromUtf8("你"));
  EXPECT_EQ(body(), "<P id=\"a\">ab你</P>");
  EXPECT_FALSE(Drew(*b, u"nih"));
  EXPECT_GT(widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), caret.x());
  // A single undo takes the body back to ab, which shows that the commit went in as one edit.
  in.PressKey('Z', html::browser::kCtrlKey);
  EXPECT_EQ(body(), "<P id=\"a\">ab</P>");
}

}  // namespace
