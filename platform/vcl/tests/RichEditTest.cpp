// The rich edit control over the rich-text editing state: keys and typing through the
// key pipeline, attributes of the selection, lines and streams, find, the size request,
// the clipboard keys and painting through the canvas.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <sstream>

#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class RichEditTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    form = new TForm(Application);
    edit = new TRichEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 200, 100);
    form->Show();
    edit->SetFocus();
  }
  TForm* form = nullptr;
  TRichEdit* edit = nullptr;
};

TEST_F(RichEditTest, TypingKeysAndEvents) {
  int changes = 0, selections = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->OnSelectionChange = [&](TObject*) { ++selections; };
  TypeText(*edit, u"ab cd");
  EXPECT_EQ(edit->Text(), u"ab cd");
  EXPECT_EQ(changes, 5);
  EXPECT_GT(selections, 0);
  PressKey(VK_LEFT, ssShift);
  PressKey(VK_LEFT, ssShift);
  EXPECT_EQ(edit->SelText(), u"cd");
  PressKey(VK_RETURN);
  EXPECT_EQ(edit->Text(), u"ab \r\n");
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  EXPECT_EQ(edit->Text(), u"ab");
  PressKey('Z', ssCtrl);
  EXPECT_EQ(edit->Text(), u"ab ");
  PressKey('A', ssCtrl);
  EXPECT_EQ(edit->SelLength(), 3);

  edit->SetReadOnly(true);
  TypeText(*edit, u"x");
  EXPECT_EQ(edit->Text(), u"ab ");

  // The mouse puts the caret and drags a selection.
  edit->SetReadOnly(false);
  edit->SetText(u"hello world");
  vcltest::MouseDown(*edit, {2, 5});
  EXPECT_EQ(edit->SelStart(), 0);
  vcltest::MouseMove(*edit, {190, 5});
  vcltest::MouseUp(*edit, {190, 5});
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 11);
  vcltest::MouseMove(*edit, {2, 5});  // the button is up: nothing changes
  EXPECT_EQ(edit->SelLength(), 11);

  // The caret stays in view: the text scrolls as lines are added, and back to the top.
  edit->SetText(u"");
  for (int i = 0; i < 20; ++i) TypeText(*edit, u"line\r");
  EXPECT_GT(edit->ScrollTop(), 0);
  const int scrolled = edit->ScrollTop();
  vcltest::MouseDown(*edit, {2, 5});
  vcltest::MouseUp(*edit, {2, 5});
  EXPECT_GT(edit->SelStart(), 0);  // the top row shows a later line
  PressKey(VK_HOME, ssCtrl);
  EXPECT_EQ(edit->ScrollTop(), 0);
  EXPECT_LT(edit->ScrollTop(), scrolled);

  // Text set in code goes in as UTF-16 unchanged.
  edit->SetText(u"\u0414\u3042\r\nB");
  EXPECT_EQ(edit->Lines().Count(), 2);
  EXPECT_EQ(edit->Lines().Strings(0), u"\u0414\u3042");
}

// An edit that shows nowhere keeps the caret in view as one that shows: its scroll is
// settled when it is asked for, and when the edit is placed on a form.
TEST_F(RichEditTest, AHiddenEditScrollsToTheCaretWhenAsked) {
  TRichEdit hidden(nullptr);
  hidden.SetBounds(0, 0, 200, 100);
  std::u16string text;
  for (int i = 0; i < 20; ++i) text += u"line\r\n";
  hidden.SetText(text);
  hidden.SetSelStart(static_cast<int>(text.size()));
  EXPECT_GT(hidden.ScrollTop(), 0);
  hidden.SetSelStart(0);
  EXPECT_EQ(hidden.ScrollTop(), 0);
  hidden.SetSelStart(static_cast<int>(text.size()));
  hidden.SetParent(form);
  EXPECT_GT(hidden.ScrollTop(), 0);
  hidden.SetParent(nullptr);
}

TEST_F(RichEditTest, AttributesReportMixedStates) {
  TypeText(*edit, u"plain");
  edit->SelAttributes().SetStyle(fsBold);
  edit->SelAttributes().SetColor(clRed);
  TypeText(*edit, u"bold");
  edit->SetSelStart(0);
  edit->SetSelLength(9);
  EXPECT_FALSE(edit->SelAttributes().GetFormat().mask & rtf::CharMaskBold);
  edit->SetSelStart(6);
  edit->SetSelLength(2);
  EXPECT_EQ(edit->SelAttributes().Style(), TFontStyles(fsBold));
  EXPECT_EQ(edit->SelAttributes().Color(), clRed);
  edit->SelAttributes().SetSize(20);
  EXPECT_EQ(edit->SelAttributes().Size(), 20);
  edit->SelAttributes().SetName(u"Arial");
  EXPECT_EQ(edit->SelAttributes().Name(), u"Arial");

  edit->Paragraph().SetAlignment(taCenter);
  edit->Paragraph().SetFirstIndent(10);
  edit->Paragraph().SetNumbering(nsBullet);
  EXPECT_EQ(edit->Paragraph().Alignment(), taCenter);
  EXPECT_EQ(edit->Paragraph().FirstIndent(), 10);
  EXPECT_EQ(edit->Paragraph().Numbering(), nsBullet);
}

TEST_F(RichEditTest, LinesStreamsAndFind) {
  edit->Lines().Add(u"first line");
  edit->Lines().Add(u"Second");
  EXPECT_EQ(edit->Text(), u"first line\r\nSecond");
  edit->Lines().Delete(0);
  EXPECT_EQ(edit->Text(), u"Second");

  std::stringstream rtf;
  edit->SelectAll();
  edit->SelAttributes().SetStyle(fsItalic);
  ASSERT_TRUE(edit->Lines().SaveToStream(rtf));
  EXPECT_EQ(rtf.str().rfind("{\\rtf1", 0), 0u);
  TRichEdit other(form);
  std::istringstream in(rtf.str());
  ASSERT_TRUE(other.Lines().LoadFromStream(in));
  EXPECT_EQ(other.Text(), u"Second");
  other.SelectAll();
  EXPECT_EQ(other.SelAttributes().Style(), TFontStyles(fsItalic));

  std::istringstream broken("{\\rtf1 kept\\bin999 }");
  EXPECT_FALSE(other.Lines().LoadFromStream(broken));
  EXPECT_EQ(other.Text(), u"kept");

  other.SetPlainText(true);
  std::istringstream plain("{\\rtf1 shown as it is}");
  ASSERT_TRUE(other.Lines().LoadFromStream(plain));
  EXPECT_EQ(other.Text(), u"{\\rtf1 shown as it is}");

  edit->SetText(u"Cat scatter cat");
  EXPECT_EQ(edit->FindText(u"cat", 0, -1, {}), 0);
  EXPECT_EQ(edit->FindText(u"cat", 1, -1, {true, true}), 12);
  EXPECT_EQ(edit->FindText(u"cat", 1, 5, {}), -1);
}

TEST_F(RichEditTest, SizeRequestClipboardAndPainting) {
  TRect requested;
  edit->OnResizeRequest = [&](TObject*, TRect r) { requested = r; };
  edit->SetText(u"one");
  edit->RequestSize();
  const int oneLine = requested.Height();
  EXPECT_GT(oneLine, 0);
  edit->SetText(u"one\r\ntwo\r\nthree");
  edit->RequestSize();
  EXPECT_GT(requested.Height(), oneLine);
  EXPECT_EQ(requested.Left, 10);

  // Copies put both forms on the clipboard; a paste takes the rich text, or the text
  // another program left there.
  TMemoryClipboardStore store;
  IClipboardStore* previous = SetClipboardStore(&store);
  edit->SetSelStart(4);
  edit->SetSelLength(3);
  PressKey('C', ssCtrl);
  EXPECT_EQ(Clipboard().AsText(), u"two");
  const auto rich = Clipboard().GetBuffer(RegisterClipboardFormat(u"Rich Text Format"));
  ASSERT_TRUE(rich);
  EXPECT_EQ(std::string(rich->begin(), rich->begin() + 5), "{\\rtf");
  edit->SetSelStart(0);
  PressKey('V', ssCtrl);
  EXPECT_EQ(edit->Lines().Strings(0), u"twoone");
  store.SetForeign({{"text/plain;charset=utf-8", std::vector<std::uint8_t>{'s', 'e', 'e', ' '}}});
  edit->SetSelStart(0);
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Lines().Strings(0), u"see twoone");
  SetClipboardStore(previous);

  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 100));
  bool frame = false;
  edit->OnNonClientPaint = [&](TCanvas&, TRect r) { frame = r.Width() == 200; };
  edit->PaintTo(surface);
  std::vector<std::u16string> texts;
  for (const gfx::RecordedCommand& c : surface.Commands()) {
    if (c.kind == gfx::CommandKind::Text) texts.push_back(c.Text().run.text);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"see ", u"twoone", u"two", u"three"}));
  EXPECT_TRUE(frame);
}

// Printing lays the text out over the printable area page after page, and says when the
// printer refused the job.
TEST_F(RichEditTest, PrintsOverAsManyPagesAsTheTextNeeds) {
  vcltest::FakePrintSystem system;
  vcltest::FakePrinterSpec spec;
  spec.name = u"Desk";
  spec.dpi = 96;
  system.Add(spec);
  IPrintSystem* previous = SetPrintSystem(&system);
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"line " + platform::FromUtf8(std::to_string(i)) + u"\r\n";
  edit->SetText(text + u"last");
  ASSERT_TRUE(edit->Print(u"Notes"));
  ASSERT_EQ(system.Jobs().size(), 1u);
  const vcltest::FakePrintJob& job = system.Jobs()[0];
  EXPECT_EQ(job.title, u"Notes");
  EXPECT_TRUE(job.finished);
  ASSERT_GT(job.pages.size(), 1u);
  // Every line once, none lost or doubled between pages.
  std::u16string printed, expected;
  for (const auto& page : job.pages)
    for (const gfx::RecordedCommand& c : page)
      if (c.kind == gfx::CommandKind::Text) printed += c.Text().run.text;
  for (int i = 0; i < 200; ++i) expected += u"line " + platform::FromUtf8(std::to_string(i));
  EXPECT_EQ(printed, expected + u"last");

  system.Spec(u"Desk").refuses = true;
  EXPECT_FALSE(edit->Print(u"Notes"));
  SetPrintSystem(previous);
}

// Rich text another program put on the system clipboard (Qt's, offscreen here) as
// text/rtf is what a paste takes.
TEST_F(RichEditTest, PastesRichTextFromTheSystemClipboard) {
  auto* mime = new QMimeData;
  mime->setData("text/rtf", QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold}\\par}"));
  mime->setText("not this");
  QGuiApplication::clipboard()->setMimeData(mime);
  edit->SetText(u"");
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), u"plain bold");
  edit->SetSelStart(7);
  EXPECT_TRUE(edit->SelAttributes().Style() & fsBold);
}

}  // namespace
