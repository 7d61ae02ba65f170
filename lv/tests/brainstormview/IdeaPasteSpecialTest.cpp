// Paste special of ideas: the choices the dialog offers for what the clipboard holds, in
// their order and with the first preselected, and what each choice makes under the
// selected node, as one undo step; cancelling or having no selected node makes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/Style.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using TCaptions = std::vector<std::u16string>;

// Each test fills the clipboard, usually selects a node, and runs the view's paste special command
// against a scripted dialog. The fixture draws a small tree, Effect over People over Training, and
// gives each idea its type's default style before the nodes are made. PasteSpecial queues the
// script, calls the command and leaves what the dialog offered in shown and preselected. The
// outcome is then read from the idea tree, the view's nodes and the undo manager.
class IdeaPasteSpecialTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    for (int i = 0; i < brainstorm.GetIdeas()->GetCount(); ++i) {
      CIdea* idea = brainstorm.GetIdeas()->GetAt(i);
      idea->SetStyle(brainstorm.GetDefaultStyle(idea->GetType()));
    }
    // Only the central question is added by hand; People and Training get their nodes along with
    // it, and Select counts on those nodes being there.
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
  }
  // A null idea leaves the selection empty, which is how a test asks for no selected node.
  void Select(const CIdea* idea) {
    view->Flow()->Selection().Clear();
    if (idea) view->Flow()->Selection().Add(view->FindIdeaNode(idea));
  }
  // Runs paste special: the dialog's entries and preselected id are recorded, then the
  // choice is made (-1 keeps the preselection) and closed with the result.
  void PasteSpecial(int choice, TModalResult result = mrOk) {
    // The script has to be queued first, because the command below runs the dialog to its end
    // before it returns.
    ExpectModal(u"PasteSpecialDialog", [this, choice, result](TCustomForm& form) {
      auto& dialog = static_cast<TPasteSpecialDialog&>(form);
      shown.clear();
      for (int i = 0; i < dialog.lbFormats->Items().Count(); ++i) shown.push_back(dialog.lbFormats->Items().Strings(i));
      // Read before the loop below moves the item index, or it would report the choice instead of
      // the preselection.
      preselected = dialog.GetSelectedFormat();
      // The entry is searched by format id because its position depends on what the clipboard
      // holds: plain text comes first for one line and second after a table. A choice of -1 skips
      // the loop and leaves the list untouched.
      for (int i = 0; choice >= 0 && i < dialog.lbFormats->Items().Count(); ++i) {
        dialog.lbFormats->SetItemIndex(i);
        if (dialog.GetSelectedFormat() == choice) break;
      }
      dialog.SetModalResult(result);
    });
    view->OnEditPasteSpecial();
    // A script still pending means that the command never opened the dialog, in which case shown
    // and preselected would be left from an earlier run.
    EXPECT_EQ(PendingScripts(), 0);
  }
  static TCaptions Children(const CIdea* idea) {
    TCaptions captions;
    for (int i = 0; i < idea->GetSubIdeas()->GetCount(); ++i)
      captions.push_back(idea->GetSubIdeas()->GetAt(i)->GetCaption());
    return captions;
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training;
  TCaptions shown;
  // Starts at a value other than -1, which is what an empty list reports, so a dialog that never
  // ran cannot pass for one that offered nothing.
  int preselected = -2;
};

TEST_F(IdeaPasteSpecialTest, TheDialogOffersWhatTheClipboardHoldsInItsOrderTheFirstPreselected) {
  const std::string rtf = R"({\rtf1\ansi {\b Night} shift})";
  struct TCase {
    const char* what;
    const char16_t* text;  // null: no text
    bool richText;
    TCaptions offered;
    int first;
  } const cases[] = {
      {"one line", u"Night shift", false, {u"Unformatted Unicode Text"}, pcPlainText},
      {"one line with a tab",
       u"Night\tshift",
       false,
       {u"Tab Delimited Unicode Text", u"Unformatted Unicode Text"},
       pcTable},
      {"two lines", u"Night\r\nshift", false, {u"Tab Delimited Unicode Text", u"Unformatted Unicode Text"}, pcTable},
      {"rich text and a line",
       u"Night shift",
       true,
       {u"Rich Text Format (RTF)", u"Unformatted Unicode Text"},
       pcRichText},
      {"nothing", nullptr, false, {}, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clipboard().Clear();
    // Text and rich text go in between one Open and Close so that the clipboard holds both at
    // once, as the fourth case needs.
    Clipboard().Open();
    if (c.text) Clipboard().SetAsText(c.text);
    if (c.richText) Clipboard().SetBuffer(RichTextFormat(), std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
    Clipboard().Close();
    PasteSpecial(-1, mrCancel);
    EXPECT_EQ(shown, c.offered);
    EXPECT_EQ(preselected, c.first);
  }
  EXPECT_EQ(Children(people), TCaptions{u"Training"}) << "cancelling makes nothing";
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "and records no undo step";
}

TEST_F(IdeaPasteSpecialTest, ATableOfTwoRowsAndThreeColumnsWithAnEmptyCellMakesFiveIdeasInRowOrder) {
  // The first row gives a, b and c; the second gives d and f, as its middle cell is empty. The
  // closing line break adds no further row, so five ideas follow Training.
  Clipboard().SetAsText(u"a\tb\tc\r\nd\t\tf\r\n");
  Select(people);
  PasteSpecial(pcTable);
  EXPECT_EQ(Children(people), (TCaptions{u"Training", u"a", u"b", u"c", u"d", u"f"}));
  // Positions 1 and 5 are the first and the last pasted idea, a and f, since Training keeps
  // position 0.
  for (const CIdea* idea : {people->GetSubIdeas()->GetAt(1), people->GetSubIdeas()->GetAt(5)}) {
    EXPECT_NE(view->FindIdeaNode(idea), nullptr);
    EXPECT_EQ(idea->GetType(), CIdea::itIdea);
  }
  view->OnEditUndo();
  // People is looked up by caption again, so the check does not depend on undo keeping the same
  // idea object.
  EXPECT_EQ(Children(brainstorm.GetIdea(u"People")), TCaptions{u"Training"}) << "one undo step takes all five";
}

TEST_F(IdeaPasteSpecialTest, UnformattedTextBecomesOneIdeaHoldingTheWholeText) {
  Clipboard().SetAsText(u"a\tb\r\nc");
  Select(training);
  PasteSpecial(pcPlainText);
  // Pasted as a table this text would be split at the tab and the line break; here both stay
  // inside a single caption.
  ASSERT_EQ(Children(training), TCaptions{u"a\tb\r\nc"});
  EXPECT_EQ(training->GetSubIdeas()->GetAt(0)->GetStyle(), brainstorm.GetDefaultStyle(CIdea::itIdea));
}

TEST_F(IdeaPasteSpecialTest, RichTextBecomesAFormattedNodeWhoseIdeaHoldsThePlainText) {
  const std::string rtf = R"({\rtf1\ansi {\b Night} shift})";
  Clipboard().SetBuffer(RichTextFormat(), std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
  Select(training);
  PasteSpecial(pcRichText);
  ASSERT_EQ(Children(training), TCaptions{u"Night shift"});
  // A reverse search that starts at position 0 can only match there, so this asks whether the
  // node's text begins with RTF while the idea's caption is plain.
  EXPECT_EQ(view->FindIdeaNode(training->GetSubIdeas()->GetAt(0))->Text().rfind("{\\rtf", 0), 0u);
}

TEST_F(IdeaPasteSpecialTest, WithoutASelectedNodeNoChoiceMakesAnIdea) {
  const int before = brainstorm.GetIdeas()->GetCount();
  // The tab makes the dialog offer both formats, so each of the two choices can really be
  // selected.
  for (int choice : {pcPlainText, pcTable}) {
    Clipboard().SetAsText(u"a\tb");
    Select(nullptr);
    PasteSpecial(choice);
  }
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), before);
}

TEST_F(IdeaPasteSpecialTest, CopiedIdeasArePreselectedAndPasteUnderTheNodeSharingTheDocumentsStyles) {
  Select(training);
  view->OnClickIdeaCopy();
  // Counted after the copy and before the paste, so that a style added by pasting would show.
  const int styles = brainstorm.GetStyles()->GetCount();
  Select(people);
  PasteSpecial(-1);
  EXPECT_EQ(shown.front(), u"Lumivane Brainstorm Shape");
  EXPECT_EQ(preselected, pcShapes);
  ASSERT_EQ(Children(people), (TCaptions{u"Training", u"Training"}));
  const CIdea* pasted = people->GetSubIdeas()->GetAt(1);
  EXPECT_NE(pasted, training);
  ASSERT_NE(pasted->GetStyle(), nullptr);
  // Styles are compared by address: the pasted idea must use one of the document's own style
  // objects, not an equal copy of it.
  bool documents = false;
  for (int i = 0; i < brainstorm.GetStyles()->GetCount(); ++i)
    documents = documents || brainstorm.GetStyles()->GetAt(i) == pasted->GetStyle();
  EXPECT_TRUE(documents) << "the matching style is the document's";
  EXPECT_EQ(std::u16string(pasted->GetStyle()->GetDescription()), training->GetStyle()->GetDescription());
  EXPECT_EQ(brainstorm.GetStyles()->GetCount(), styles) << "no style is added";
  EXPECT_NE(view->FindIdeaNode(pasted), nullptr);
}

TEST_F(IdeaPasteSpecialTest, Picture) {
  Clipboard().SetAsText(u"a\tb");
  ExpectModal(u"PasteSpecialDialog", [](TCustomForm& form) {
    // Lets the form handle its waiting messages, painting among them, before the picture is taken.
    Application->ProcessMessages();
    EXPECT_NE(SaveScreenshot(form, "brainstorm-paste-special.png"), "");
    form.SetModalResult(mrCancel);
  });
  view->OnEditPasteSpecial();
}

}  // namespace
