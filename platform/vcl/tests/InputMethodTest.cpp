// Input-method composition through Qt's input-method events: the composed text shows at
// the caret without entering the text, the committed text is typed once (one OnChange,
// one undo step), and the input method is told where the caret is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <functional>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Gives each test a form, owned by the application and not yet shown, to put controls on. A test
// shows it before setting the focus, because a hidden form only remembers its active control.
class InputMethod : public VclTest {
 public:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 300);
  }
  template <class T>
  T* Place(T* control, int top) {
    // The calls go through the TControl base, so they do not depend on what T itself declares,
    // while the caller still gets its concrete type back.
    TControl* placed = control;
    placed->SetParent(form);
    placed->SetBounds(10, top, 200, 60);
    return control;
  }
  TForm* form = nullptr;
};

// Sends one step of a composition. The preedit replaces the one before it, and an empty preedit
// with a commit ends the composition. The event is delivered synchronously, so the effect can be
// checked on return.
void Compose(TControl& control, const QString& preedit, const QString& commit = {}) {
  QList<QInputMethodEvent::Attribute> attributes;
  // Puts the caret after the last composed character; a length of 0 instead of 1 would hide it.
  attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1);
  QInputMethodEvent event(preedit, attributes);
  if (!commit.isEmpty()) event.setCommitString(commit);
  QApplication::sendEvent(peer::WidgetOf(control), &event);
}

// Paints the control into a recording surface and collects its text runs in drawing order. This is
// how the tests see composed text, which the control's Text does not report.
std::vector<std::u16string> DrawnTexts(TControl& control) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(control.Width(), control.Height()));
  control.PaintTo(surface);
  std::vector<std::u16string> texts;
  for (const auto& c : surface.Commands())
    if (c.kind == gfx::CommandKind::Text) texts.push_back(c.Text().run.text);
  return texts;
}

// Matches a whole run, not a part of one.
bool Drew(TControl& control, std::u16string_view text) {
  auto texts = DrawnTexts(control);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Uses the same query through which an input method learns where to place its window.
int CaretX(TControl& control) { return peer::WidgetOf(control)->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); }

struct TextControlCase {
  const char* what;
  std::function<TWinControl*(InputMethod&)> make;
  std::function<std::u16string(TWinControl&)> text;
  // Returns a reference, so the test can attach its handler through it.
  std::function<TNotifyEvent&(TWinControl&)> onChange;
};

TEST_F(InputMethod, ACompositionLeavesItsCommittedTextOnceInEachTextControl) {
  // Serves the edit, rich edit and memo, which share a base class; the combo box needs accessors
  // of its own.
  auto editText = [](TWinControl& c) { return static_cast<TCustomEdit&>(c).Text(); };
  auto editChange = [](TWinControl& c) -> TNotifyEvent& { return static_cast<TCustomEdit&>(c).OnChange; };
  const TextControlCase cases[] = {
      {"edit", [](InputMethod& t) { return t.Place(new TEdit(t.form), 10); }, editText, editChange},
      {"rich edit", [](InputMethod& t) { return t.Place(new TRichEdit(t.form), 80); }, editText, editChange},
      {"memo", [](InputMethod& t) { return t.Place(new TMemo(t.form), 230); }, editText, editChange},
      {"combo's edit", [](InputMethod& t) { return t.Place(new TComboBox(t.form), 160); },
       [](TWinControl& c) { return static_cast<TComboBox&>(c).Text(); },
       [](TWinControl& c) -> TNotifyEvent& { return static_cast<TComboBox&>(c).OnChange; }},
  };
  form->Show();
  for (const TextControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    TWinControl* control = c.make(*this);
    control->SetFocus();
    int changes = 0;
    c.onChange(*control) = [&](TObject*) { ++changes; };
    EXPECT_TRUE(peer::WidgetOf(*control)->inputMethodQuery(Qt::ImEnabled).toBool());
    int caretBefore = CaretX(*control);

    // The second call sends "nih" as the full composed text, not as an addition to "ni".
    Compose(*control, QStringLiteral("ni"));
    Compose(*control, QStringLiteral("nih"));
    EXPECT_EQ(c.text(*control), u"") << "composing types nothing yet";
    EXPECT_EQ(changes, 0);
    EXPECT_GT(CaretX(*control), caretBefore) << "the caret follows the composed text";
    auto texts = DrawnTexts(*control);
    // Searches within the runs, because a control may draw the composed text together with other
    // text.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](auto& t) { return t.find(u"nih") != t.npos; }));

    Compose(*control, {}, QString::fromUtf8("你"));
    EXPECT_EQ(c.text(*control), u"你");
    // Counted over the whole composition: three events, but only the commit changes the text.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Drew(*control, u"nih"));
  }
}

TEST_F(InputMethod, TheCommittedTextIsOneUndoStepOfARichEdit) {
  auto* rich = Place(new TRichEdit(form), 10);
  form->Show();
  rich->SetFocus();
  // Typed first as a step of its own, so that undoing the composition has something to leave
  // behind.
  rich->SetSelText(u"ab");
  Compose(*rich, QStringLiteral("ni"));
  Compose(*rich, QStringLiteral("nihao"));
  Compose(*rich, {}, QString::fromUtf8("你好"));
  EXPECT_EQ(rich->Text(), u"ab你好");
  // Pressed once. Had the two preedits been recorded as steps, a single undo would not get back to
  // "ab".
  PressKey('Z', ssCtrl);
  EXPECT_EQ(rich->Text(), u"ab") << "the composition is undone whole, its preedits left no steps";
}

TEST_F(InputMethod, OnlyControlsThatTakeTextLetTheInputMethodIn) {
  auto* edit = Place(new TEdit(form), 10);
  auto* button = Place(new TButton(form), 80);
  auto* list = Place(new TComboBox(form), 150);
  // In this style the combo box only offers its list, so there is no edit to compose in.
  list->SetStyle(csDropDownList);
  form->Show();
  EXPECT_FALSE(peer::WidgetOf(*button)->inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_FALSE(peer::WidgetOf(*list)->inputMethodQuery(Qt::ImEnabled).toBool());
  // Changed while the form is showing, so the answer must follow the current state and not the one
  // at creation.
  edit->SetReadOnly(true);
  EXPECT_FALSE(peer::WidgetOf(*edit)->inputMethodQuery(Qt::ImEnabled).toBool());
  // Sent straight to the widget although input is reported as off, so the edit itself has to
  // ignore the commit.
  Compose(*edit, {}, QStringLiteral("x"));
  EXPECT_EQ(edit->Text(), u"");
}

}  // namespace
