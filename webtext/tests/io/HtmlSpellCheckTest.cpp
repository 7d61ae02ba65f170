// The spelling walk over a page: where it starts, wraps and ends, what it passes over,
// and what a change leaves (the blanks after a word, its label, markup characters).
#include <gtest/gtest.h>

#include <vector>

#include "webtext/io/Htmltext.h"
#include "webtext/tests/io/TextRangeTestSupport.h"

namespace {

using namespace webtexttest;

// Walks pages word by word with CHtmlSpellCheckHelper and checks which words come, in what order,
// and what a change leaves in the markup. The walk starts from the page's selection, so a test
// places a caret or selects text or cells before it creates the helper. FindNextWord then makes a
// word the current one, and Select and Change act on that word. SpellPage switches design mode on
// unless told otherwise, which decides whether hidden and read-only words take part.
struct SpellPage : TextPage {
  explicit SpellPage(std::string_view markup, const char16_t* design = u"On") : TextPage(markup) {
    doc->put_designMode(ATL::CComBSTR(design));
  }
};

std::vector<std::u16string> Words(CHtmlSpellCheckHelper& helper) {
  std::vector<std::u16string> words;
  std::u16string word;
  // The limit of twenty keeps a walk that never ends from hanging the test; the longest list
  // expected here has six words.
  for (int i = 0; i < 20 && helper.FindNextWord(word); ++i) words.push_back(word);
  return words;
}

using Words_ = std::vector<std::u16string>;

TEST(HtmlSpellCheckTest, FromACaretInsideAWordTheWalkWrapsOnce) {
  SpellPage page("<p>one two three four</p>");
  // The caret stands two characters into "three", yet the walk begins with the whole word. After
  // the wrap it ends at "two" and doesn't offer "three" again.
  page.PlaceCaretInto(u"three", 2);
  CHtmlSpellCheckHelper helper(page.doc.get());
  EXPECT_EQ(Words(helper), (Words_{u"three", u"four", u"one", u"two"}));
}

TEST(HtmlSpellCheckTest, ASelectionWithTextBoundsTheWalk) {
  SpellPage page("<p>one two three four</p>");
  // Inside a selection there is no wrap to the rest of the page: "four" and "one" are not
  // delivered.
  page.Place(u"two three", 0, TextPage::TAt::kSelect);
  CHtmlSpellCheckHelper helper(page.doc.get());
  EXPECT_EQ(Words(helper), (Words_{u"two", u"three"}));
}

TEST(HtmlSpellCheckTest, HiddenReadOnlyAndDropDownWordsAreNeverDelivered) {
  const char* markup =
      "<div contenteditable=true>alpha <span style='display:none'>hidden</span> "
      "<span contenteditable=false>fixed</span> <select><option>choice</option></select> omega</div>";
  // Outside design mode the editable div is what makes its words eligible at all; the fixed span
  // takes itself out again.
  SpellPage browse(markup, u"Off");
  browse.PlaceCaretInto(u"alpha", 0);
  CHtmlSpellCheckHelper walk(browse.doc.get());
  EXPECT_EQ(Words(walk), (Words_{u"alpha", u"omega"}));

  SpellPage design(markup);
  design.PlaceCaretInto(u"alpha", 0);
  CHtmlSpellCheckHelper designWalk(design.doc.get());
  // Design mode adds the hidden and the read-only word. The option of the drop-down list stays out
  // in both modes.
  EXPECT_EQ(Words(designWalk), (Words_{u"alpha", u"hidden", u"fixed", u"omega"}));
}

// A drop-down list after the last block ends the walk after the block's word, in design
// and in fill-out mode alike.
TEST(HtmlSpellCheckTest, ADropDownListAfterTheLastBlockEndsTheWalk) {
  for (const char16_t* design : {u"On", u"Off"}) {
    SpellPage page("<p contenteditable=true>wrod</p><select><option>zzz</option></select>", design);
    page.PlaceCaretInto(u"wrod", 0);
    CHtmlSpellCheckHelper helper(page.doc.get());
    // The second letter tells "On" from "Off" for the message.
    EXPECT_EQ(Words(helper), (Words_{u"wrod"})) << (design[1] == u'n' ? "design" : "fill-out");
  }
}

using Events = RecordedEvents<ISpellCheckHelperEvents>;

TEST(HtmlSpellCheckTest, AChangeReplacesOnlyTheWordAndKeepsItsLabel) {
  // The two blanks after "teh" are deliberate: the change must leave both of them standing.
  SpellPage page("<p id=p>teh  end <label id=l for=x>wrod</label></p>");
  page.PlaceCaretInto(u"teh", 0);
  CHtmlSpellCheckHelper helper(page.doc.get());
  Events events;
  helper.SetEvents(&events);
  std::u16string word;
  ASSERT_TRUE(helper.FindNextWord(word));
  EXPECT_EQ(word, u"teh");
  helper.Select();
  // The one event comes from Select; finding the word alone raised none.
  EXPECT_EQ(events.selected.size(), 1u);
  helper.Change(u"the", CHtmlSpellCheckHelper::TChange::kThisWord);
  // After a change the walk goes on behind the new word and does not deliver "the".
  ASSERT_TRUE(helper.FindNextWord(word));
  EXPECT_EQ(word, u"end");
  ASSERT_TRUE(helper.FindNextWord(word));
  EXPECT_EQ(word, u"wrod");
  helper.Change(u"word", CHtmlSpellCheckHelper::TChange::kThisWord);
  // The label keeps its id and its for attribute although the changed word was all it held.
  EXPECT_EQ(page.BodyHtml(), u"<P id=\"p\">the  end <LABEL id=\"l\" for=\"x\">word</LABEL></P>");
  EXPECT_EQ(events.changed.size(), 2u);
}

// The new word is text, also where it holds markup characters.
TEST(HtmlSpellCheckTest, ANewWordWithMarkupCharactersStaysText) {
  SpellPage page("<p>teh end</p>");
  page.PlaceCaretInto(u"teh", 0);
  CHtmlSpellCheckHelper helper(page.doc.get());
  std::u16string word;
  ASSERT_TRUE(helper.FindNextWord(word));
  helper.Change(u"a<b>&", CHtmlSpellCheckHelper::TChange::kThisWord);
  // The characters come out as entities, so the word adds no element to the page.
  EXPECT_EQ(page.BodyHtml(), u"<P>a&lt;b&gt;&amp; end</P>");
}

TEST(HtmlSpellCheckTest, ChangeAllTakesTheExactLaterWordsAndTheWalkGoesOn) {
  SpellPage page("<p>teh one teh Teh two teh</p>");
  page.PlaceCaretInto(u"teh", 0);
  CHtmlSpellCheckHelper helper(page.doc.get());
  std::u16string word;
  ASSERT_TRUE(helper.FindNextWord(word));
  helper.Change(u"the", CHtmlSpellCheckHelper::TChange::kAll);
  // The later words are changed at once, before the walk reaches them. "Teh" differs in case and
  // stays.
  EXPECT_EQ(page.BodyHtml(), u"<P>the one the Teh two the</P>");
  // The walk goes on after the first word changed. (The caret it began at moved behind
  // the new first word, so the wrapped walk offers that word once more at its end.)
  EXPECT_EQ(Words(helper), (Words_{u"one", u"the", u"Teh", u"two", u"the", u"the"}));
}

TEST(HtmlSpellCheckTest, ChangeAllOverSelectedCellsGoesOnInTheCellItStoodIn) {
  SpellPage page("<table><tr><td id=a>teh x</td><td id=b>teh</td><td id=c>y teh</td></tr></table>");
  TABLECELL_VECTOR cells;
  for (const char16_t* id : {u"a", u"b", u"c"})
    cells.push_back(page.ById<IHTMLTableCell>(id, IID_IHTMLTableCell).Detach());
  SetSelectedTableCells(cells, page.doc.get());
  for (IHTMLTableCell* cell : cells) cell->Release();
  CHtmlSpellCheckHelper helper(page.doc.get());
  std::u16string word;
  ASSERT_TRUE(helper.FindNextWord(word));
  EXPECT_EQ(word, u"teh");
  // The current word stands in cell a, and the change reaches into b and c, which the walk has not
  // visited yet.
  helper.Change(u"the", CHtmlSpellCheckHelper::TChange::kAll);
  EXPECT_EQ(Outer(page.ById(u"c").get()), u"<TD id=\"c\">y the</TD>");
  // The walk resumes behind the changed word in cell a, with "x", and then goes through b and c.
  // It delivers the changed words there in their new form.
  EXPECT_EQ(Words(helper), (Words_{u"x", u"the", u"y", u"the"}));
}

TEST(HtmlSpellCheckTest, AdjustHtmlToChangeKeepsALabelThatTheWordFills) {
  struct Case {
    const char16_t* oldHtml;
    const char16_t* result;
  };
  // In the first case the old markup has one character, the blank, before the label, and the
  // result takes over both the blank and the label around the new word. A label tag that isn't
  // closed, or no label at all, leaves the plain word.
  const Case cases[] = {
      {u" <LABEL for=x>wrod</LABEL>", u" <LABEL for=x>word</LABEL>"},
      {u"<LABEL for=x>wrod</LABEL>", u"word"},  // the label must stand one character in
      {u" <LABEL for=x", u"word"},
      {u"wrod", u"word"},
  };
  CHtmlSpellCheckCore core(false);
  for (const Case& c : cases) {
    // The string is both input and output: it goes in as the new word and comes back as the markup
    // to insert, so each case needs a fresh one.
    std::u16string word = u"word";
    core.AdjustHtmlToChange(c.oldHtml, word);
    EXPECT_EQ(word, c.result);
  }
}

}  // namespace
