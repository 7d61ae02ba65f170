// The style manager through the modal driver: the list and its buttons by style kind and
// document, New, Copy, Modify, Rename and Delete with what their commits send, Apply,
// Close and Escape, and the previews.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "core/processmap/FlowActivity.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/dialogs/StyleDialogFixture.h"
#include "platform/gfx/Types.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;
using namespace vcltest;
using Received = lvtest::TRecordingMainForm::Received;

namespace {

// Drives the style manager through its modal loop. Run sets the dialog up over a document and
// plays a script that clicks buttons and reads the list; a script that does not close the dialog
// leaves it as Escape would. Dialogs and message boxes opened from the manager need their answer
// registered before the click that opens them. After Run, the tests compare the recorded messages
// and the document's styles, which shows what was committed and what was dropped.
class StyleManagerDialogTest : public lvtest::StyleDialogTest {
 protected:
  void TearDown() override {
    // The dialog must go before the base class removes the settings service and the main form.
    dialog.reset();
    lvtest::StyleDialogTest::TearDown();
  }
  // Shows the manager over the document and runs the script; Escape unless the script
  // closes it.
  int Run(CDocument& doc, const std::function<void(TStyleManagerDialog&)>& script,
          EStyleApply apply = EStyleApply::kEnabled) {
    dialog.reset();
    dialog = std::make_unique<TStyleManagerDialog>(Application);
    // The selection is null unless the test fills it before calling Run.
    dialog->Setup(&doc, apply, selection.get());
    ExpectModal(u"StyleManagerDialog", [&](TCustomForm&) {
      script(*dialog);
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    return dialog->ShowModal();
  }
  // The format dialog opened next runs `edit` on its style and closes with the result.
  static void ExpectFormat(TModalResult result, std::function<void(CStyle&)> edit = {}) {
    // Both values are captured by copy because the script runs after this function has returned.
    ExpectModal(u"StylePropertyDialog", [result, edit](TCustomForm& form) {
      auto& format = dynamic_cast<TStylePropertyDialog&>(form);
      if (result == mrOk) {
        Click(*format.btnOk);
        // The edit follows the OK click, so nothing the click does to the style can undo it, and
        // it still runs before control returns to the manager.
        if (edit) edit(*format.Style());
      } else {
        Click(*format.btnCancel);
      }
    });
  }
  static std::vector<std::u16string> Captions(TStyleManagerDialog& d) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < d.lvStyles->Items().Count(); ++i) captions.push_back(d.lvStyles->Items().Item(i)->Caption());
    return captions;
  }
  static std::u16string SelectedCaption(TStyleManagerDialog& d) {
    return d.lvStyles->Selected() ? d.lvStyles->Selected()->Caption() : u"";
  }
  static void Select(TStyleManagerDialog& d, const std::u16string& caption) {
    // With no matching caption the selection stays as it was.
    for (int i = 0; i < d.lvStyles->Items().Count(); ++i)
      if (d.lvStyles->Items().Item(i)->Caption() == caption) d.lvStyles->SetSelected(d.lvStyles->Items().Item(i));
  }
  static void EndCaptionEdit(TStyleManagerDialog& d) {
    // Return accepts the caption; without an open edit the call does nothing.
    if (d.lvStyles->IsEditing()) PhysicalKey(*d.lvStyles->EditControl(), VK_RETURN);
  }

  // Whether the picture's pixel has the colour.
  static bool PixelIs(TImage& image, int x, int y, COLORREF color) {
    // Compares the whole colour value, alpha included, not just the three channels.
    return image.Picture().Bitmap().Image().GetPixel(x, y).GetValue() == gfx::Color::FromCOLORREF(color).GetValue();
  }

  std::unique_ptr<CStyle> selection;
  std::unique_ptr<TStyleManagerDialog> dialog;
};

}  // namespace

TEST_F(StyleManagerDialogTest, TheListShowsLiveStylesSortedAndTheButtonsFollowTheKindAndDocument) {
  AddStyle(u"Accent", CStyle::styUserDefined);
  CFlowDocument flow;
  auto* connector = new CStyle();
  connector->SetName(u"Connector");
  connector->SetType(CStyle::styBuiltIn);
  flow.GetStyles()->Add(connector);
  struct Case {
    CDocument* doc;
    const char16_t* select;
    bool modify, remove;
  };
  // The same built-in "Connector" is locked in the value stream map but can be modified in the
  // flow document, and can be deleted in neither.
  for (const Case c : {Case{&document, u"Connector", false, false}, Case{&document, u"Mine", true, true},
                       Case{&flow, u"Connector", true, false}}) {
    SCOPED_TRACE(lvtest::Utf8(c.select));
    Run(*c.doc, [&](TStyleManagerDialog& d) {
      if (c.doc == &document) {
        EXPECT_EQ(Captions(d), (std::vector<std::u16string>{u"Accent", u"Connector", u"Mine"}));
        // "Accent" was added last; it is selected on opening because it sorts first.
        EXPECT_EQ(SelectedCaption(d), u"Accent");
      }
      Select(d, c.select);
      EXPECT_EQ(d.btnModify->Enabled(), c.modify);
      EXPECT_EQ(d.btnDelete->Enabled(), c.remove);
      EXPECT_TRUE(d.btnCopy->Enabled());
    });
  }
}

TEST_F(StyleManagerDialogTest, NewStylesAreNumberedPastTakenNamesAndCancelAddsNothing) {
  // Written in lower case and still takes number 1, so numbering starts at 2.
  AddStyle(u"new style 1", CStyle::styUserDefined);
  selection = std::make_unique<CStyle>();
  selection->SetFontSize(20);
  Run(document, [&](TStyleManagerDialog& d) {
    ExpectFormat(mrOk);
    Click(*d.btnNew);
    EXPECT_EQ(SelectedCaption(d), u"New Style 2");
    EXPECT_TRUE(d.lvStyles->IsEditing());  // the new name is offered for editing
    EndCaptionEdit(d);
    EXPECT_EQ(d.SelectedItem()->GetCopy()->GetFontSize(), 20);  // from the selection
    ExpectFormat(mrCancel);
    Click(*d.btnNew);
    // "Connector", "Mine", "new style 1" and "New Style 2": the cancelled one added no row. It
    // used up no number either, as the next is 3.
    EXPECT_EQ(d.lvStyles->Items().Count(), 4);
    ExpectFormat(mrOk);
    Click(*d.btnNew);
    EXPECT_EQ(SelectedCaption(d), u"New Style 3");
    EndCaptionEdit(d);
    Click(*d.btnClose);
  });
  // Nothing was sent until Close, which committed both styles in the order they were added.
  EXPECT_EQ(main->received, (std::vector<Received>{{CStyleCache::scAdded, u"New Style 2", CStyle::styUserDefined},
                                                   {CStyleCache::scAdded, u"New Style 3", CStyle::styUserDefined}}));
  ASSERT_NE(DocumentStyle(u"New Style 3"), nullptr);
  EXPECT_EQ(DocumentStyle(u"New Style 2")->GetFontSize(), 20);
}

TEST_F(StyleManagerDialogTest, NewThenModifyThenApplyAddsOnceWithTheChangeAndHandsItToOnApply) {
  CStyle* applied = nullptr;
  int applies = 0;
  Run(document, [&](TStyleManagerDialog& d) {
    d.OnApply = [&](TStyleManagerDialog*, CStyle* style) { applied = style, ++applies; };
    ExpectFormat(mrOk);
    Click(*d.btnNew);
    EndCaptionEdit(d);
    // The style is still uncommitted here, so the change to 30 travels inside the single add
    // message.
    ExpectFormat(mrOk, [](CStyle& s) { s.SetFontSize(30); });
    Click(*d.btnModify);
    Click(*d.btnApply);
    EXPECT_EQ(d.ModalResult(), mrNone);
    // With nothing to commit, Apply still calls OnApply, which makes two calls, but sends no
    // second message.
    Click(*d.btnApply);  // nothing left to commit
  });
  ASSERT_EQ(main->received.size(), 1u);
  EXPECT_EQ(main->received[0].change, CStyleCache::scAdded);
  EXPECT_EQ(applies, 2);
  // OnApply gets the document's own style and not the cache's working copy, so the pointer can be
  // compared with the stored one.
  ASSERT_EQ(applied, DocumentStyle(u"New Style 1"));
  EXPECT_EQ(applied->GetFontSize(), 30);
}

TEST_F(StyleManagerDialogTest, DeleteAsksAndCommitsDeletedStylesWithAGuidName) {
  std::u16string asked;
  Run(document, [&](TStyleManagerDialog& d) {
    Select(d, u"Mine");
    lvtest::AnswerMessageBox(mrNo, &asked);
    Click(*d.btnDelete);
    // U+2068 and U+2069 are Unicode directional isolates; they keep the text direction of a style
    // name from affecting the quotes around it.
    EXPECT_EQ(asked, u"Delete Item?\n'\u2068Mine\u2069'");
    EXPECT_EQ(d.lvStyles->Items().Count(), 2);
    Select(d, u"Mine");
    lvtest::AnswerMessageBox(mrYes);
    // The Delete key in the list asks and deletes just as the button does.
    PhysicalKey(*d.lvStyles, VK_DELETE);
    ExpectFormat(mrOk);
    Click(*d.btnNew);
    EndCaptionEdit(d);
    lvtest::AnswerMessageBox(mrYes);
    Click(*d.btnDelete);  // the new style, never committed
    EXPECT_EQ(Captions(d), (std::vector<std::u16string>{u"Connector"}));
    Click(*d.btnClose);
  });
  // One message is for "Mine" and one for the new style, which is announced as deleted although it
  // was never added.
  ASSERT_EQ(main->received.size(), 2u);
  for (const Received& r : main->received) {
    EXPECT_EQ(r.change, CStyleCache::scDeleted);
    EXPECT_EQ(r.type, CStyle::styAnonymous);
    // 32 hex digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(r.name.size(), 38u);  // a GUID in registry form
  }
  EXPECT_EQ(DocumentStyle(u"Mine"), nullptr);
  // "Connector", the old "Mine" and "{gone}": deletion turns a style anonymous but keeps it in the
  // list.
  EXPECT_EQ(document.GetStyles()->GetCount(), 3u);  // nothing added
}

TEST_F(StyleManagerDialogTest, OnlyUserStylesAreRenamedAndABlankNameIsRefused) {
  Run(document, [&](TStyleManagerDialog& d) {
    Select(d, u"Connector");
    // False means that the edit could not begin, as the style is built-in.
    EXPECT_FALSE(EditLabel(*d.lvStyles, *d.lvStyles->Selected(), u"Renamed"));
    Select(d, u"Mine");
    // True means only that the edit took place; the blank name is then refused and the old caption
    // comes back.
    EXPECT_TRUE(EditLabel(*d.lvStyles, *d.lvStyles->Selected(), u"   "));
    EXPECT_EQ(Captions(d), (std::vector<std::u16string>{u"Connector", u"Mine"}));
    Select(d, u"Mine");
    EXPECT_TRUE(EditLabel(*d.lvStyles, *d.lvStyles->Selected(), u"Ours "));
    Click(*d.btnClose);
  });
  // One message for three attempts, with the trailing blank of "Ours " kept.
  EXPECT_EQ(main->received, (std::vector<Received>{{CStyleCache::scModified, u"Ours ", CStyle::styUserDefined}}));
}

TEST_F(StyleManagerDialogTest, CloseWhileEditingEndsTheEditAndStaysOpen) {
  EXPECT_EQ(Run(document,
                [&](TStyleManagerDialog& d) {
                  // Copy opens no format dialog and goes straight to editing the new caption.
                  Click(*d.btnCopy);  // of the first, "Connector"
                  ASSERT_TRUE(d.lvStyles->IsEditing());
                  d.lvStyles->EditControl()->SetText(u"Link");
                  // The first Close only accepts the typed caption; it takes a second one to
                  // commit and leave.
                  Click(*d.btnClose);
                  EXPECT_EQ(d.ModalResult(), mrNone);
                  EXPECT_FALSE(d.lvStyles->IsEditing());
                  EXPECT_EQ(SelectedCaption(d), u"Link");
                  Click(*d.btnClose);
                }),
            mrOk);
  ASSERT_NE(DocumentStyle(u"Link"), nullptr);
  // The source is built-in, but its copy is a user style and so can be renamed and deleted.
  EXPECT_EQ(DocumentStyle(u"Link")->GetType(), CStyle::styUserDefined);
}

TEST_F(StyleManagerDialogTest, EscapeDropsWhatWasNotCommittedAndKeepsWhatApplyCommitted) {
  EXPECT_EQ(Run(document,
                [&](TStyleManagerDialog& d) {
                  Click(*d.btnCopy);
                  EndCaptionEdit(d);
                  Click(*d.btnApply);
                  Click(*d.btnCopy);
                  EndCaptionEdit(d);
                  PhysicalKey(*d.lvStyles, VK_ESCAPE);
                  EXPECT_EQ(d.ModalResult(), mrCancel);
                }),
            mrCancel);
  EXPECT_EQ(main->received.size(), 1u);
  // Three styles from the fixture and the one copy that Apply committed; the second copy went with
  // Escape.
  EXPECT_EQ(document.GetStyles()->GetCount(), 4u);
}

TEST_F(StyleManagerDialogTest, WithOnlyDeletedStylesTheListIsEmptyApplyPassesNullAndNewWorks) {
  CVsmDocument empty;
  auto* gone = new CStyle();
  gone->SetType(CStyle::styAnonymous);
  empty.GetStyles()->Add(gone);
  bool called = false;
  // Starts as a real pointer, so the null found at the end must have come from OnApply.
  CStyle* applied = gone;
  Run(empty, [&](TStyleManagerDialog& d) {
    EXPECT_EQ(d.lvStyles->Items().Count(), 0);
    d.OnApply = [&](TStyleManagerDialog*, CStyle* style) { called = true, applied = style; };
    // No format dialog is registered here, because Modify without a selection should open none.
    Click(*d.btnModify);  // acts on nothing
    Click(*d.btnApply);
    ExpectFormat(mrOk);
    Click(*d.btnNew);
    EXPECT_EQ(Captions(d), (std::vector<std::u16string>{u"New Style 1"}));
    EndCaptionEdit(d);
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(applied, nullptr);
  // The new style was listed but never committed, so only the anonymous one remains.
  EXPECT_EQ(empty.GetStyles()->GetCount(), 1u);  // left with Escape
}

TEST_F(StyleManagerDialogTest, ThePreviewsDrawTheSelectedStyleAndTheParagraphTakesItsAlignment) {
  CStyle* mine = DocumentStyle(u"Mine");
  mine->SetBackgroundColor(0x0000FF);
  mine->SetTextAlign(CStyle::txaCenter);
  mine->SetFontSize(20);
  AddStyle(u"Dark", CStyle::styUserDefined)->SetBackgroundColor(0);
  Run(document, [&](TStyleManagerDialog& d) {
    Select(d, u"Mine");
    TImage& graphical = *d.imgGraphical;
    const int w = graphical.Width(), h = graphical.Height();
    EXPECT_TRUE(PixelIs(graphical, w / 2, h / 2, 0x0000FF));
    EXPECT_TRUE(PixelIs(graphical, 4, 4, 0xFFFFFF));  // outside the inset rectangle
    // The middle lines (the fourth and fifth) take the style; the first keeps its look.
    int middle = 0;
    // Adds up the first three lines with 1 for each line break, giving the start of the fourth.
    // Lines of 10, 5 and 7 characters would give 11 + 6 + 8 = 25.
    for (int i = 0; i < 3; ++i) middle += static_cast<int>(d.reParagraph->Lines().Strings(i).size()) + 1;
    d.reParagraph->SetSelStart(middle);
    d.reParagraph->SetSelLength(1);
    // The style holds twice the size the control reports: 20 here reads as 10.
    EXPECT_EQ(d.reParagraph->SelAttributes().Size(), mine->GetFontSize() / 2);
    EXPECT_EQ(d.reParagraph->Paragraph().Alignment(), taCenter);
    // One position back is the break that ends the third line, which keeps the surrounding text's
    // size of 6.
    d.reParagraph->SetSelStart(middle - 1);
    EXPECT_EQ(d.reParagraph->SelAttributes().Size(), 6);
    d.reParagraph->SetSelStart(0);
    EXPECT_EQ(d.reParagraph->Paragraph().Alignment(), taLeftJustify);
    Select(d, u"Connector");
    // "Connector" has no background of its own, so the red of "Mine" must give way to white.
    EXPECT_TRUE(PixelIs(graphical, w / 2, h / 2, 0xFFFFFF));
    Select(d, u"Dark");
    // In a COLORREF this is blue 1 with red and green 0, so a plain 0 would fail the comparison.
    EXPECT_TRUE(PixelIs(graphical, w / 2, h / 2, 0x00010000));  // black is drawn near-black
  });
}
