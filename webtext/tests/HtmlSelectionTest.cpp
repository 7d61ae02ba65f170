// Classifying selected elements, the selection filters, and stripping text formatting
// out of check boxes and option groups.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "webtext/dom/HtmlCompoundFormat.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelectionFilters.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::ComPtr;
using webtexttest::Page;

// get_id hands over a string the caller must free, so the text is copied before SysFreeString. A
// missing id becomes an empty string.
std::u16string IdOf(IHTMLElement* element) {
  BSTR id = nullptr;
  element->get_id(&id);
  std::u16string result(id ? id : u"");
  platform::SysFreeString(id);
  return result;
}

// The tag is looked at before the clv:control value: the picture marked as a text control is still
// eSelImage and does not count as a control.
TEST(ControlType, ClassifiesByTagThenExactKind) {
  Page page(
      "<hr id=hr><img id=img clv:control=text>"
      "<div id=t clv:control=text></div><div id=rt clv:control=richtext></div>"
      "<div id=dt clv:control=date></div><div id=ls clv:control=list></div>"
      "<div id=dd clv:control=dropdown></div><div id=ck clv:control=check></div>"
      "<div id=og clv:control=optiongroup></div><div id=fm clv:control=formula></div>"
      "<div id=os clv:control=optionalsection></div><div id=ro clv:control=rotatedtext></div>"
      "<div id=gr clv:control=graph></div><div id=hl clv:control=hyperlink></div>"
      "<div id=upper clv:control=Text></div><div id=longer clv:control=textbox></div>"
      "<div id=cb clv:control=checkbutton></div><div id=empty clv:control=''></div><p id=plain></p>");
  struct Case {
    const char16_t* id;
    ESelectedHtmlItem item;
    bool control;
  };
  // The last rows fix how strictly the value is matched. "Text" fails on its capital letter,
  // "textbox" although it starts with "text", and "checkbutton" although it starts with "check".
  // An empty value and a missing attribute both give eSelNone.
  const Case cases[] = {
      // clang-format off
      {u"hr", eSelHorizontalRule, false}, {u"img", eSelImage, false},   {u"t", eSelTextBox, true},
      {u"rt", eSelRichTextBox, true},     {u"dt", eSelDate, true},      {u"ls", eSelListBox, true},
      {u"dd", eSelDropDown, true},        {u"ck", eSelCheckBox, true},  {u"og", eSelOptionGroup, true},
      {u"fm", eSelFormula, true},         {u"os", eSelOptionalSection, true},
      {u"ro", eSelRotatedText, true},     {u"gr", eSelChart, true},     {u"hl", eSelHyperlink, true},
      {u"upper", eSelNone, false},        {u"longer", eSelNone, false}, {u"cb", eSelNone, false},
      {u"empty", eSelNone, false},        {u"plain", eSelNone, false},
      // clang-format on
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Starting from the opposite of the expected answer makes the check fail if the function
    // leaves the flag unwritten, including where false is expected.
    bool control = !c.control;
    EXPECT_EQ(CheckSelectedControlType(page.ById(c.id).get(), &control), c.item) << "case " << i;
    EXPECT_EQ(control, c.control) << "case " << i;
    // The flag is optional; leaving it out must not change the classification.
    EXPECT_EQ(CheckSelectedControlType(page.ById(c.id).get(), nullptr), c.item);
  }
  EXPECT_EQ(CheckSelectedControlType(nullptr, nullptr), eSelNone);
}

// Runs a filter over elements and returns, per element, the answer and the id of the
// element taken ("-" when skipped).
std::vector<std::u16string> Offer(IHtmlSelectionFilter& filter, const Page& page,
                                  const std::vector<const char16_t*>& ids) {
  // The filter may carry state from one element to the next, so the ids are offered in the order
  // given and the answers depend on that order.
  std::vector<std::u16string> result;
  for (const char16_t* id : ids) {
    ComPtr<IHTMLElement> element = page.ById(id);
    IHTMLElement* replacement = nullptr;
    const int answer = filter.FilterElement(element.get(), &replacement);
    // A replacement arrives with a reference of its own. Adopt takes it over without adding
    // another, so it is released at the end of the pass; for a taken or skipped element there is
    // nothing to release.
    ComPtr<IHTMLElement> taken = ComPtr<IHTMLElement>::Adopt(replacement);
    // Taking means the offered element itself is wanted, so the filter must leave the replacement
    // null.
    if (answer == IHtmlSelectionFilter::eTake) {
      EXPECT_EQ(replacement, nullptr);
      result.push_back(IdOf(element.get()));
    } else if (answer == IHtmlSelectionFilter::eReplace) {
      EXPECT_NE(replacement, nullptr);
      // The ">" tells a replacement from a plain take even when both name the same element, as
      // with ">h1" further down.
      result.push_back(u">" + (taken ? IdOf(taken.get()) : u""));
    } else {
      EXPECT_EQ(answer, IHtmlSelectionFilter::eSkip);
      result.push_back(u"-");
    }
  }
  return result;
}

using Answers = std::vector<std::u16string>;

TEST(SelectionFilters, ParagraphsInRangeClimbToNearestParagraph) {
  Page page(
      "<div id=d><table><tr><td id=td><b id=b>x</b></td></tr></table><p id=p>y</p></div>"
      "<h1 id=h>z</h1>");
  CHtmlSelFilterParasInRange filter;
  EXPECT_EQ(filter.GetSelectionType(), 1);
  // The bold text climbs to td, the nearest paragraph above it, and not on to the outer div. The
  // other three count as paragraphs themselves and are taken as they are.
  EXPECT_EQ(Offer(filter, page, {u"b", u"td", u"p", u"d"}), (Answers{u">td", u"td", u"p", u"d"}));

  // The heading lies in the body alone: no paragraph above it.
  EXPECT_EQ(Offer(filter, page, {u"h"}), (Answers{u"-"}));

  CHtmlElemFindWithParaStyle finder;
  // The finder's own address serves as a recognisable value that is never dereferenced. A finder
  // that has met no element must leave the caller's pointer alone, not set it to null.
  IHTMLElement* untouched = reinterpret_cast<IHTMLElement*>(&finder);
  finder.GetElement(&untouched);
  EXPECT_EQ(untouched, reinterpret_cast<IHTMLElement*>(&finder));
}

TEST(SelectionFilters, ControlParagraphsSkipRulesAndListLikeControls) {
  Page page(
      "<p id=p1><span id=tx clv:control=text>a</span></p><hr id=hr>"
      "<p id=p2><span id=pb clv:control=pagebreak></span><span id=ls clv:control=list></span>"
      "<span id=dd clv:control=dropdown></span><span id=og clv:control=optiongroup></span>"
      "<b id=ck clv:control=check>c</b></p>");
  CHtmlSelFilterCtrlParas filter;
  EXPECT_EQ(filter.GetSelectionType(), 2);
  // The text control is taken as itself, while the check control on a B element is replaced by the
  // paragraph around it, p2. The rule, the page break, the list, the drop-down and the option
  // group are skipped without climbing, although four of them also lie in p2.
  EXPECT_EQ(Offer(filter, page, {u"tx", u"hr", u"pb", u"ls", u"dd", u"og", u"ck"}),
            (Answers{u"tx", u"-", u"-", u"-", u"-", u"-", u">p2"}));
}

TEST(SelectionFilters, ControlsAndPictures) {
  Page page(
      "<img id=img><hr id=hr><span id=tx clv:control=text></span><span id=pb clv:control=pagebreak></span>"
      "<p id=p></p>");
  CHtmlSelFilterCtrlAndImg filter;
  EXPECT_EQ(filter.GetSelectionType(), 2);
  // Carrying a clv:control attribute is not enough: the page break has one and is skipped, as are
  // the rule and the plain paragraph.
  EXPECT_EQ(Offer(filter, page, {u"img", u"hr", u"tx", u"pb", u"p"}), (Answers{u"img", u"-", u"tx", u"-", u"-"}));
}

TEST(SelectionFilters, TableCellsClimbWithinTheFirstTableMet) {
  const char* markup =
      "<table id=t1><tr><td id=a1><span id=c1>x</span></td><td id=a2><span id=c3>z</span></td>"
      "<th id=h1><span id=c4>w</span></th></tr></table>"
      "<table id=t2><tr><td id=b1><span id=c2>y</span></td></tr></table><p id=out>o</p>";
  Page page(markup);
  CHtmlSelFilterTableCells climbing(true);
  EXPECT_EQ(climbing.GetSelectionType(), 2);
  // TD cells of any table count; climbing keeps to the table of the first climb, and
  // reaches TH cells only by climbing.
  EXPECT_EQ(Offer(climbing, page, {u"b1", u"c1", u"c2", u"a1", u"c3", u"c4", u"out", u"h1"}),
            (Answers{u"b1", u">a1", u"-", u"a1", u">a2", u">h1", u"-", u">h1"}));

  // A new filter is needed, since the climbing one remembers its table. Without climbing neither
  // the span nor the TH cell is accepted.
  CHtmlSelFilterTableCells staying(false);
  EXPECT_EQ(Offer(staying, page, {u"c1", u"a1", u"h1"}), (Answers{u"-", u"a1", u"-"}));
}

TEST(CompoundControlFormat, StripsNestedFormattingOnlyInCheckBoxesAndOptionGroups) {
  Page page(
      "<div id=ck clv:control=check><input type=checkbox><strong><font color=red>Yes</font></strong></div>"
      "<div id=og clv:control=optiongroup><em>A</em> <u>B</u> <strike>C</strike> <i>D</i></div>"
      "<div id=tx clv:control=text><strong>keep</strong></div><p id=p><font>keep</font></p>");
  // One call handles the whole document, so the checks below cover both the controls that are
  // stripped and the ones that must keep their formatting.
  ClearCompoundCtrlFormat(page.doc.get());
  // The nested STRONG and FONT both go while their text stays in place, and the INPUT is not
  // touched.
  EXPECT_EQ(webtexttest::Outer(page.ById(u"ck").get()),
            u"<DIV id=\"ck\" clv:control=\"check\"><INPUT type=\"checkbox\">Yes</DIV>");
  EXPECT_EQ(webtexttest::Outer(page.ById(u"og").get()),
            u"<DIV id=\"og\" clv:control=\"optiongroup\">A B C <I>D</I></DIV>");
  EXPECT_EQ(webtexttest::Outer(page.ById(u"tx").get()),
            u"<DIV id=\"tx\" clv:control=\"text\"><STRONG>keep</STRONG></DIV>");
  EXPECT_EQ(webtexttest::Outer(page.ById(u"p").get()), u"<P id=\"p\"><FONT>keep</FONT></P>");

  // A null document must be accepted quietly; getting past this call is the whole check.
  ClearCompoundCtrlFormat(nullptr);
}

}  // namespace
