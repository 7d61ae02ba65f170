// Find and replace over a page: where a search starts, wraps and ends, what it passes
// over, what a replace leaves, and the walk over selected cells.
#include <gtest/gtest.h>

#include <vector>

#include "webtext/io/Htmltext.h"
#include "webtext/tests/io/TextRangeTestSupport.h"

namespace {

using namespace webtexttest;

// Drives CHtmlFindReplaceHelper the way the dialog does and checks which matches it selects, in
// what order, and what a replace leaves in the page. The two constants differ in their last flag,
// which sets the direction. The helper starts from the page's current selection, so each test
// places a caret, a selection or a set of selected cells before it creates the helper. A find
// moves the selection to its match, and that is how Finds reads the positions back. Tests that
// replace in plain paragraphs switch design mode on first.
constexpr FINDREPLACEINFO kDown{false, false, true}, kUp{false, false, false};

using SearchPage = TextPage;
using Events = RecordedEvents<IFindReplaceHelperEvents>;

// The selection start after each find until the first false.
std::vector<int> Finds(CHtmlFindReplaceHelper& helper, const SearchPage& page, const char16_t* what,
                       FINDREPLACEINFO info) {
  std::vector<int> starts;
  // The limit of ten turns a search that never ends into a failed comparison instead of a hanging
  // test.
  for (int i = 0; i < 10 && helper.OnFindData(what, &info); ++i) starts.push_back(page.SelectionStart());
  return starts;
}

// What the dialog does when it opens: the events, then the look at the selection (which
// always answers 1).
void Open(CHtmlFindReplaceHelper& helper, char16_t* what, IFindReplaceHelperEvents* events) {
  // The events are set before OnInit, and a null pointer is allowed. OnInit may write the find
  // text into the buffer, so callers pass an array with room to spare.
  helper.SetEvents(events);
  int value = 0;
  helper.OnInit(what, &value);
  EXPECT_EQ(value, 1);
}

TEST(HtmlFindReplaceTest, FromTheCaretASearchWrapsOnceAndStopsWhereItBegan) {
  // 0   4   8   12  16  20
  SearchPage page("<p>cat one cat two cat</p>");
  page.Place(u"two", 0, SearchPage::TAt::kAfter);
  {
    CHtmlFindReplaceHelper helper(page.doc.get());
    Events events;
    char16_t what[1024] = u"keep";
    Open(helper, what, &events);
    EXPECT_EQ(std::u16string(what), u"keep");  // a caret gives no find text
    // The caret stands at 15, behind "two". The search finds 16, wraps to 0 and 8, and ends before
    // it would pass the caret again.
    EXPECT_EQ(Finds(helper, page, u"cat", kDown), (std::vector<int>{16, 0, 8}));
    EXPECT_EQ(events.selected.size(), 3u);
    // A search that has ended starts afresh from the caret.
    EXPECT_EQ(Finds(helper, page, u"cat", kDown).size(), 3u);
  }
  page.Place(u"two", 0, SearchPage::TAt::kBefore);
  CHtmlFindReplaceHelper up(page.doc.get());
  // Upward from 12, before "two", the order is 8, 0 and then, after the wrap, 16.
  EXPECT_EQ(Finds(up, page, u"cat", kUp), (std::vector<int>{8, 0, 16}));
}

TEST(HtmlFindReplaceTest, AOneWordSelectionBecomesTheFindTextAndIsReplacedFirst) {
  SearchPage page("<p>cat dog cat</p>");
  page.Place(u"cat", 0, SearchPage::TAt::kSelect);
  {
    CHtmlFindReplaceHelper helper(page.doc.get());
    char16_t what[1024] = u"";
    Open(helper, what, nullptr);
    EXPECT_EQ(std::u16string(what), u"cat");  // without the blank the word unit takes along
    // After the word; wrapped, the search stops before the word it began at.
    EXPECT_EQ(Finds(helper, page, what, kDown), (std::vector<int>{8}));
  }
  // Without design mode the text of a plain paragraph counts as read-only and a replace would pass
  // over it.
  page.doc->put_designMode(ATL::CComBSTR(u"On"));
  page.Place(u"cat", 0, SearchPage::TAt::kSelect);
  CHtmlFindReplaceHelper helper(page.doc.get());
  Events events;
  char16_t what[1024] = u"";
  Open(helper, what, &events);
  FINDREPLACEINFO info = kDown;
  // A replace changes the match that an earlier call has found and then moves to the next one.
  // This first call has no found match yet, so it selects the word at 0 and changes nothing.
  EXPECT_TRUE(helper.OnReplaceData(what, u"cow", &info, false));  // finds the word itself
  EXPECT_EQ(page.SelectionStart(), 0);
  EXPECT_TRUE(helper.OnReplaceData(what, u"cow", &info, false));
  EXPECT_EQ(page.SelectionStart(), 8);
  // False means that no further match follows, not that nothing was done: this call still turns
  // the last "cat" into "cow", as the text and the second changed event show.
  EXPECT_FALSE(helper.OnReplaceData(what, u"cow", &info, false));
  EXPECT_EQ(page.Text(), u"cow dog cow");
  EXPECT_EQ(events.changed, (std::vector<std::u16string>{u"<P>cow dog cat</P>", u"<P>cow dog cow</P>"}));
}

TEST(HtmlFindReplaceTest, ASelectionOfSeveralWordsBoundsTheSearch) {
  SearchPage page("<p>cat a cat b cat</p>");
  // The selection covers 4 to 11 and holds one "cat", at 6. Those at 0 and 12 lie outside it.
  page.Place(u"a cat b", 0, SearchPage::TAt::kSelect);
  CHtmlFindReplaceHelper helper(page.doc.get());
  char16_t what[1024] = u"old";
  Open(helper, what, nullptr);
  // Several words give no find text, so the buffer keeps what it held.
  EXPECT_EQ(std::u16string(what), u"old");
  EXPECT_EQ(Finds(helper, page, u"cat", kDown), (std::vector<int>{6}));
  // The same helper searches again in the other direction, and the bounds taken from the selection
  // still hold although the first search has moved it.
  EXPECT_EQ(Finds(helper, page, u"cat", kUp), (std::vector<int>{6}));
}

TEST(HtmlFindReplaceTest, HiddenAndReadOnlyTextIsPassedOverOutsideDesignMode) {
  const char* markup =
      "<p>x <span style='display:none'>cat</span> <span contenteditable=false>cat</span> "
      "<span contenteditable=true>cat</span></p>";
  {
    SearchPage page(markup);
    page.Place(u"x", 0, SearchPage::TAt::kBefore);
    CHtmlFindReplaceHelper finder(page.doc.get());
    // Finding and replacing differ here: a find stops at read-only text as well, a replace takes
    // the editable span alone.
    EXPECT_EQ(Finds(finder, page, u"cat", kDown).size(), 2u);  // not the hidden one
    // The finds have moved the selection, so the caret goes back to the start for the second
    // helper.
    page.Place(u"x", 0, SearchPage::TAt::kBefore);
    CHtmlFindReplaceHelper replacer(page.doc.get());
    FINDREPLACEINFO info = kDown;
    // The count serves to stop a loop that would not end; the text afterwards is what is judged.
    int replaced = 0;
    while (replacer.OnReplaceData(u"cat", u"dog", &info, false) && replaced < 5) ++replaced;
    EXPECT_EQ(page.Text(), u"x cat cat dog");  // the hidden text stays in innerText
  }
  SearchPage design(markup);
  design.doc->put_designMode(ATL::CComBSTR(u"On"));
  design.Place(u"x", 0, SearchPage::TAt::kBefore);
  CHtmlFindReplaceHelper finder(design.doc.get());
  // In design mode hidden and read-only text both count, which makes three matches.
  EXPECT_EQ(Finds(finder, design, u"cat", kDown).size(), 3u);
}

TEST(HtmlFindReplaceTest, AnUpwardReplaceLeavesTheNextMatchBeforeTheNewText) {
  SearchPage page("<p>cat cat cat</p>");
  // The caret stands at 11, behind the third "cat", so the upward search meets the matches at 8, 4
  // and 0.
  page.Place(u"cat", 2, SearchPage::TAt::kAfter);
  page.doc->put_designMode(ATL::CComBSTR(u"On"));
  CHtmlFindReplaceHelper helper(page.doc.get());
  FINDREPLACEINFO info = kUp;
  EXPECT_TRUE(helper.OnFindData(u"cat", &info));
  EXPECT_EQ(page.SelectionStart(), 8);
  EXPECT_TRUE(helper.OnReplaceData(u"cat", u"doggy", &info, false));
  // The longer "doggy" went in at 8, behind the next match, so the earlier positions don't shift.
  // A search that went on from behind the new text would meet that text first.
  EXPECT_EQ(page.SelectionStart(), 4);
  EXPECT_TRUE(helper.OnReplaceData(u"cat", u"doggy", &info, false));
  // The match at 0 is found but not yet replaced, which is why the text still begins with "cat".
  EXPECT_EQ(page.SelectionStart(), 0);
  EXPECT_EQ(page.Text(), u"cat doggy doggy");
}

TEST(HtmlFindReplaceTest, SelectedCellsAreSearchedOneAfterTheOther) {
  SearchPage page("<table><tr><td id=a>none</td><td id=b>cat</td><td id=c>cat cat</td><td id=d>cat</td></tr></table>");
  TABLECELL_VECTOR cells;
  // Detach hands a reference over to the vector, which holds bare pointers. The loop after
  // SetSelectedTableCells gives those references back.
  for (const char16_t* id : {u"a", u"b", u"c"})
    cells.push_back(page.ById<IHTMLTableCell>(id, IID_IHTMLTableCell).Detach());
  SetSelectedTableCells(cells, page.doc.get());
  for (IHTMLTableCell* cell : cells) cell->Release();
  CHtmlFindReplaceHelper helper(page.doc.get());
  Events events;
  char16_t what[1024] = u"";
  Open(helper, what, &events);
  EXPECT_EQ(Finds(helper, page, u"cat", kDown).size(), 3u);  // not in d
  // There is one event for each match, carrying the cell around it: cell c holds two matches and
  // appears twice, and cell a has none and doesn't appear.
  EXPECT_EQ(events.selected, (std::vector<std::u16string>{u"<TD id=\"b\">cat</TD>", u"<TD id=\"c\">cat cat</TD>",
                                                          u"<TD id=\"c\">cat cat</TD>"}));
}

TEST(HtmlFindReplaceTest, WithoutADocumentNothingIsFound) {
  FINDREPLACEINFO info = kDown;
  // A null document is allowed; both calls answer false instead of failing.
  CHtmlFindReplaceHelper none(nullptr);
  EXPECT_FALSE(none.OnReplaceData(u"cat", u"dog", &info, false));
  EXPECT_FALSE(none.OnFindData(u"cat", &info));
}

}  // namespace
