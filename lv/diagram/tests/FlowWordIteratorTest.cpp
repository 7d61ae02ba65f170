// The walk of find, replace and spelling: the scope of a pass, wrapping, the restored
// selection and editing, replacements, and the words with Unicode letters and apostrophes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowTable.h"
#include "lv/diagram/FlowWordIterator.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/base/Utf.h"

namespace {

// The iterator under test picks its scope from the chart's selection and editing state when it is
// built, and gives that state back when it is destroyed. The tests therefore set up texts and
// selection first, and put the iterator in an inner block where they check what it restores.
class WordIterator : public lvdiagram_test::ChartTest {
 protected:
  // The text is given as UTF-8 bytes. Nodes are 2880 wide, so the steps of 5000 used by the tests
  // keep them from overlapping.
  TFlowNode* Text(const char* text, int left) {
    TFlowNode* node = Node({left, 0, left + 2880, 720});
    node->SetText(text);
    return node;
  }
  // Every word of a pass.
  static std::vector<std::u16string> Words(TFlowWordIterator& it) {
    std::vector<std::u16string> words;
    // A true result may come with an empty word, for the rest of a text that holds no further
    // word. Such steps are skipped here, but the walk must go on, since later nodes can still have
    // words.
    while (it.NextWord())
      if (!it.GetCurrentWord().empty()) words.push_back(it.GetCurrentWord());
    return words;
  }
  // The empty option set matches in either case and also inside longer words.
  static constexpr vcl::TFindOptions kAnyCase{};
};

TEST_F(WordIterator, WithNothingSelectedEveryTextIsSearchedPastInkAndTables) {
  TFlowNode* a = Text("plan one", 0);
  chart->Items().Add(new TFlowInk(chart.get()));
  chart->Items().Add(new TFlowTable(chart.get(), {0, 2000, 2880, 3000}));
  TFlowNode* b = Text("plan two", 5000);
  Link(a, b);  // without a caption: left out
  // A link's caption is a node of its own, so the search reports that text node as the current one
  // and not the link.
  auto* captioned = new TFlowLink(chart.get(), ltLine, a, hfBottom, b, hfBottom, true);
  chart->Items().Add(captioned);
  captioned->GetTextNode()->SetText("plan three");
  TFlowWordIterator it(chart.get());
  EXPECT_EQ(it.Scope(), TFlowWordIterator::TScope::kAllItems);
  std::vector<TFlowNode*> found;
  while (it.FindNext(u"plan", kAnyCase, TFlowWordIterator::TAfter::kMatch, u"")) found.push_back(it.CurrentNode());
  EXPECT_EQ(found, (std::vector<TFlowNode*>{a, b, captioned->GetTextNode()})) << "the node after the table too";
  // Not found once; then the next call starts again from the beginning.
  EXPECT_TRUE(it.FindNext(u"plan", kAnyCase, TFlowWordIterator::TAfter::kMatch, u""));
  // The false that ended the loop is given once per pass; this call wraps to the first text.
  EXPECT_EQ(it.CurrentNode(), a);
  // The spelling walk also passes the table.
  TFlowWordIterator words(chart.get());
  EXPECT_EQ(Words(words), (std::vector<std::u16string>{u"plan", u"one", u"plan", u"two", u"plan", u"three"}));
}

TEST_F(WordIterator, OneSelectedItemStartsThePassAndWrapsAndIsSelectedAgain) {
  TFlowNode* a = Text("alpha", 0);
  TFlowNode* b = Text("alpha beta", 5000);
  TFlowNode* c = Text("alpha", 10000);
  chart->SetSelected(b);
  {
    TFlowWordIterator it(chart.get());
    EXPECT_EQ(it.Scope(), TFlowWordIterator::TScope::kFromCurrentItem);
    std::vector<TFlowNode*> found;
    while (it.FindNext(u"alpha", kAnyCase, TFlowWordIterator::TAfter::kMatch, u"")) found.push_back(it.CurrentNode());
    // The pass starts with the selected item, runs to the end of the chart and wraps to the items
    // before it.
    EXPECT_EQ(found, (std::vector<TFlowNode*>{b, c, a}));
    // With the selection emptied here, a selected item after the block can only come from the
    // iterator's destructor.
    chart->Selection().Clear();
  }
  EXPECT_EQ(chart->SelectedItem(), b) << "given back when the dialog closes";
  // Two selected: only they, in selection order, and both selected again.
  chart->Selection().Clear();
  // The later node is selected first, to tell selection order from the order of items in the
  // chart.
  chart->Selection().Add(c);
  chart->Selection().Add(a);
  {
    TFlowWordIterator it(chart.get());
    EXPECT_EQ(it.Scope(), TFlowWordIterator::TScope::kSelectedItems);
    EXPECT_TRUE(it.FindNext(u"alpha", kAnyCase, TFlowWordIterator::TAfter::kMatch, u""));
    EXPECT_EQ(it.CurrentNode(), c);
    chart->Selection().Clear();
  }
  EXPECT_EQ(chart->Selection().GetCount(), 2);
}

TEST_F(WordIterator, AnEditWithASelectionSearchesBehindItAndComesBack) {
  TFlowNode* a = Text("red red red", 0);
  Text("red", 5000);
  chart->SetSelected(a);
  chart->StartEdit();
  // Selects the middle "red", characters 4 to 6, so the search has matches both before and behind
  // it.
  chart->Editor().SetSelStart(4);
  chart->Editor().SetSelLength(3);
  {
    TFlowWordIterator it(chart.get());
    EXPECT_EQ(it.Scope(), TFlowWordIterator::TScope::kEditedNode);
    // Building the iterator ends the running edit, after its selection has been noted for the
    // scope and for the return.
    EXPECT_FALSE(chart->IsEditing());
    ASSERT_TRUE(it.FindNext(u"red", kAnyCase, TFlowWordIterator::TAfter::kMatch, u""));
    // The search starts at 4 + 3 = 7, behind the selection, and so meets the third "red" at 8.
    EXPECT_EQ(it.MatchStart(), 8);
    // Showing the match opens the editor again with the match selected, which is why the test ends
    // the edit before searching on.
    EXPECT_TRUE(it.SelectCurrent());
    EXPECT_EQ(chart->Editor().SelStart(), 8);
    chart->EndEdit();
    // The pass neither wraps to the matches at 0 and 4 nor goes on to the second node.
    EXPECT_FALSE(it.FindNext(u"red", kAnyCase, TFlowWordIterator::TAfter::kMatch, u"")) << "the edited node only";
    chart->EndEdit();
  }
  // The destructor has reopened the edit with the selection it began with, not with the last
  // match.
  ASSERT_TRUE(chart->IsEditing());
  EXPECT_EQ(chart->Editor().SelStart(), 4);
  EXPECT_EQ(chart->Editor().SelLength(), 3);
  chart->EndEdit();
}

TEST_F(WordIterator, AfterALongerReplacementTheSearchGoesOnBehindIt) {
  TFlowNode* a = Text("cat cat", 0);
  TFlowWordIterator it(chart.get());
  ASSERT_TRUE(it.FindNext(u"cat", kAnyCase, TFlowWordIterator::TAfter::kMatch, u""));
  EXPECT_TRUE(it.Replace(u"cat", u"catalogue", it.MatchStart(), it.MatchLength(), kAnyCase));
  EXPECT_EQ(a->GetPlainText(), u"catalogue cat");
  // The search goes on from the match's start plus the replacement's nine characters, so the "cat"
  // inside "catalogue" is not found again. The next match is at 9 + 1 = 10, after the space.
  ASSERT_TRUE(it.FindNext(u"cat", kAnyCase, TFlowWordIterator::TAfter::kReplacement, u"catalogue"));
  EXPECT_EQ(it.MatchStart(), 10);
  Text("cat", 5000);
  TFlowWordIterator all(chart.get());
  EXPECT_TRUE(all.ReplaceAll(u"cat", u"dog", kAnyCase));
  // Without a whole-word option the start of "catalogue" is replaced too.
  EXPECT_EQ(a->GetPlainText(), u"dogalogue dog");
}

TEST_F(WordIterator, WordsAreUnicodeLettersAndDigitsWithInnerApostrophes) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
  // would become part of it.
  Text(
      "Gr\xc3\xb6\xc3\x9f"
      "e don't 42x 'quoted' ends'",
      0);
  TFlowWordIterator it(chart.get());
  // An apostrophe belongs to a word only between word characters: "don't" keeps its own, while the
  // quotes around "quoted" and the one after "ends" are cut off.
  EXPECT_EQ(Words(it), (std::vector<std::u16string>{u"Gr\u00f6\u00dfe", u"don't", u"42x", u"quoted", u"ends"}));
  // The rest of a text without a word gives one empty word at its end.
  chart->Items().Clear();
  Text("word ...", 0);
  TFlowWordIterator tail(chart.get());
  ASSERT_TRUE(tail.NextWord());
  EXPECT_EQ(tail.GetCurrentWord(), u"word");
  ASSERT_TRUE(tail.NextWord());
  EXPECT_EQ(tail.GetCurrentWord(), u"");
  // The empty word still has a match length of 1, so the length of the word cannot stand in for
  // that of the match.
  EXPECT_EQ(tail.MatchLength(), 1);
  EXPECT_FALSE(tail.NextWord());
  const std::u16string apostrophes = u"a'b 'c";
  // Positions count from 1: 2 is the apostrophe between two letters, and 5 is the one after the
  // space. Positions outside the text, such as 0 and 99, give false.
  EXPECT_TRUE(TFlowWordIterator::IsWordChar(apostrophes, 2));
  EXPECT_FALSE(TFlowWordIterator::IsWordChar(apostrophes, 5));
  EXPECT_FALSE(TFlowWordIterator::IsWordChar(apostrophes, 0));
  EXPECT_FALSE(TFlowWordIterator::IsWordChar(apostrophes, 99));
}

}  // namespace
