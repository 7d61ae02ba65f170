// The editing state of the rich edit control: typing and the editing keys, undo, the
// selection's formats, streams, the clipboard's two forms and the size the text needs.

#include <gtest/gtest.h>

#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichEditor.h"

namespace rtf {
namespace {

TEST(RichEditorTest, TypingKeysAndUndo) {
  RichEditor e;
  int changes = 0, moves = 0;
  e.onChange = [&] { ++changes; };
  e.onSelectionChange = [&] { ++moves; };
  e.Type(u"hello");
  e.Type(u" world");
  EXPECT_EQ(e.PlainText(), u"hello world");
  EXPECT_EQ(e.Caret(), 11);
  EXPECT_GT(changes, 0);
  EXPECT_GT(moves, 0);

  e.Key(EditKey::Left, false, true);  // a word left
  EXPECT_EQ(e.Caret(), 6);
  e.Key(EditKey::Enter);
  EXPECT_EQ(e.PlainText(), u"hello \r\nworld");
  EXPECT_EQ(e.Caret(), 7);
  e.Key(EditKey::Backspace);  // joins the paragraphs again
  EXPECT_EQ(e.PlainText(), u"hello world");
  e.Key(EditKey::Home, true);  // select to the start
  EXPECT_EQ(e.SelText(), u"hello ");
  e.Key(EditKey::Delete);
  EXPECT_EQ(e.PlainText(), u"world");
  e.Key(EditKey::End);
  e.Key(EditKey::Delete);  // nothing after the end
  EXPECT_EQ(e.PlainText(), u"world");

  // Undo goes back an edit at a time; the two typed pieces were one.
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.PlainText(), u"hello world");
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.PlainText(), u"hello \r\nworld");
  EXPECT_TRUE(e.Undo());
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.PlainText(), u"");
  EXPECT_FALSE(e.Undo());

  e.readOnly = true;
  e.Type(u"x");
  EXPECT_FALSE(e.Key(EditKey::Enter));
  EXPECT_EQ(e.PlainText(), u"");
}

TEST(RichEditorTest, SelectionFormatsReportMixedStatesAndApplyToTyping) {
  RichEditor e;
  e.Type(u"ab");
  CharFormat bold;
  bold.mask = CharMaskBold;
  bold.effects = EffectBold;
  e.SetSelFormat(bold);  // empty selection: what is typed next
  EXPECT_TRUE(e.SelFormat().effects & EffectBold);
  e.Type(u"cd");
  e.SetSel(0, -1);
  EXPECT_FALSE(e.SelFormat().mask & CharMaskBold);
  e.SetSel(2, 4);
  EXPECT_TRUE(e.SelFormat().mask & CharMaskBold);
  EXPECT_TRUE(e.SelFormat().effects & EffectBold);

  ParaFormat centre;
  centre.mask = ParaMaskAlignment;
  centre.alignment = Align::Centre;
  e.SetSel(4, 4);
  e.Key(EditKey::Enter);
  e.Type(u"next");
  e.SetSelParaFormat(centre);
  e.SetSel(0, -1);
  EXPECT_FALSE(e.SelParaFormat().mask & ParaMaskAlignment);
}

// Field codes in a header are replaced one at a time, each value in its code's format.
TEST(RichEditorTest, ReplacingASelectionKeepsItsFormat) {
  RichEditor e;
  ASSERT_TRUE(e.LoadRtf("{\\rtf1 Page {\\b &[Page]} of &[pages]\\par}"));
  const std::pair<std::u16string, std::u16string> fields[] = {{u"page", u"3"}, {u"pages", u"&[pages]9"}};
  for (const auto& [name, value] : fields) {
    const std::u16string code = u"&[" + name + u"]";
    // A value holding its own code is not searched again.
    for (int32_t from = 0, at; (at = e.Find(code, from, -1, 0)) >= 0; from = at + static_cast<int32_t>(value.size())) {
      e.SetSel(at, at + static_cast<int32_t>(code.size()));
      e.ReplaceSel(value);
    }
  }
  EXPECT_EQ(e.PlainText(), u"Page 3 of &[pages]9");
  e.SetSel(5, 6);
  EXPECT_TRUE(e.SelFormat().effects & EffectBold);
  e.SetSel(7, 9);
  EXPECT_FALSE(e.SelFormat().effects & EffectBold);

  // A formatted part goes in as the selection with its formats.
  e.SetSel(0, 4);
  ASSERT_TRUE(e.ReplaceSelRtf("{\\rtf1 {\\i Sheet}}"));
  EXPECT_EQ(e.PlainText(), u"Sheet 3 of &[pages]9");
  e.SetSel(0, 5);
  EXPECT_TRUE(e.SelFormat().effects & EffectItalic);
  EXPECT_FALSE(e.ReplaceSelRtf("{\\rtf1 x\\bin99 }"));
  EXPECT_EQ(e.PlainText(), u"Sheet 3 of &[pages]9");
}

TEST(RichEditorTest, StreamsKeepUnicodeAndReportFailure) {
  RichEditor e;
  // Plain text goes in as UTF-16 unchanged, outside any narrow code page.
  e.SetPlainText(u"\u0414\u3042\U0001F600\r\nB");
  EXPECT_EQ(e.PlainText(), u"\u0414\u3042\U0001F600\r\nB");
  RichEditor back;
  EXPECT_TRUE(back.LoadRtf(e.SaveRtf()));
  EXPECT_EQ(back.PlainText(), e.PlainText());

  std::string error;
  EXPECT_FALSE(back.LoadRtf("{\\rtf1 kept\\bin999 x}", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(back.PlainText(), u"kept");
  EXPECT_FALSE(back.LoadRtf("not rtf at all"));
}

TEST(RichEditorTest, ClipboardCarriesRtfAndText) {
  RichEditor a;
  a.Type(u"one two\rthree");
  CharFormat italic;
  italic.mask = CharMaskItalic;
  italic.effects = EffectItalic;
  a.SetSel(4, 11);
  a.SetSelFormat(italic);
  const ClipData clip = a.Copy();
  EXPECT_EQ(clip.text, u"two\r\nthr");
  EXPECT_EQ(clip.rtf.rfind("{\\rtf1", 0), 0u);

  RichEditor b;
  b.Type(u"[]");
  b.SetSel(1, 1);
  b.Paste(clip);
  EXPECT_EQ(b.PlainText(), u"[two\r\nthr]");
  EXPECT_EQ(b.Caret(), 8);
  b.SetSel(1, 4);
  EXPECT_TRUE(b.SelFormat().mask & CharMaskItalic);
  EXPECT_TRUE(b.SelFormat().effects & EffectItalic);

  // Without RTF the text is taken; cut removes what it copies.
  b.SetSel(0, -1);
  b.Paste(ClipData{"", u"plain"});
  EXPECT_EQ(b.PlainText(), u"plain");
  b.SetSel(0, 2);
  EXPECT_EQ(b.Cut().text, u"pl");
  EXPECT_EQ(b.PlainText(), u"ain");
}

TEST(RichEditorTest, RequiredRectAndVerticalKeysFollowTheLayout) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(100, 100));
  RichEditor e;
  CharFormat em;
  em.mask = CharMaskSize;
  em.height = 200;
  e.SetDefaultFormat(em);
  e.Type(u"aaa bbb ccc");
  EXPECT_EQ(e.RequiredRect(surface, 800), (TwipsRect{0, 0, 800, 400}));
  EXPECT_EQ(e.RequiredRect(surface, 2000).bottom, 200);

  RichLayout layout(surface);
  FormatRequest r;
  r.rect = {0, 0, 800, 14400};
  layout.Format(e.Text(), r);
  e.SetSel(1, 1);
  e.Key(EditKey::Down, false, false, &layout);
  EXPECT_EQ(e.Caret(), 9);
  e.Key(EditKey::Up, true, false, &layout);
  EXPECT_EQ(e.Caret(), 1);
  EXPECT_EQ(e.SelLength(), 8);  // shift extends from where the caret was
}

}  // namespace
}  // namespace rtf
