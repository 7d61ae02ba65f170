// Walk orders and early stops of the document walkers, and the finders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtmlEdit.h"
#include "testkit/TestKit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace html_walkers_test {

using webtexttest::ComPtr;
using webtexttest::Page;

// Records the id (or the tag) of every element offered and stops after `stopAfter`.
struct Recorder : CHtmlElemAccess {
  std::vector<std::u16string> seen;
  // The default is out of reach for the number of elements seen, so a plain Recorder takes the
  // whole walk.
  size_t stopAfter = SIZE_MAX;
  bool OnElementFound(IHTMLElement* element) override {
    BSTR id = nullptr;
    element->get_id(&id);
    // A null BSTR stands for an empty string, but a std::u16string must not be built from a null
    // pointer.
    std::u16string name(id ? id : u"");
    platform::SysFreeString(id);
    if (name.empty()) {
      BSTR tag = nullptr;
      element->get_tagName(&tag);
      name = tag ? tag : u"";
      platform::SysFreeString(tag);
    }
    seen.push_back(name);
    // The element is stored before the test, so the one that reaches the limit is still recorded:
    // with stopAfter 3 the third call answers false and seen holds three names.
    return seen.size() < stopAfter;
  }
};

using Ids = std::vector<std::u16string>;

// d2 lies behind s1 in the source, so a walk grouped by tag and a walk in source order give
// different lists.
constexpr const char* kPage =
    "<div id=d1><span id=s1>a</span><div id=d2><span id=s2>b</span></div></div><span id=s3>c</span>";

TEST(HtmlWalkers, WholeDocumentAndTagsInBothOrders) {
  Page page(kPage);
  Recorder all;
  all.stopAfter = 3;
  IterateHtmlDoc(page.doc.get(), &all);
  // The markup names none of these three elements; the parser supplies them around it.
  EXPECT_EQ(all.seen, (Ids{u"HTML", u"HEAD", u"BODY"}));

  Recorder grouped;
  grouped.m_TagNames = {u"DIV", u"SPAN"};
  IterateHtmlDoc(page.doc.get(), &grouped);
  // Without sorting, the tag names are taken one after another: both DIVs first, then the three
  // SPANs.
  EXPECT_EQ(grouped.seen, (Ids{u"d1", u"d2", u"s1", u"s2", u"s3"}));

  Recorder ordered;
  ordered.m_TagNames = {u"DIV", u"SPAN", u"DIV"};  // listed twice, offered once
  ordered.m_bSortBySourceIndex = true;
  IterateHtmlDoc(page.doc.get(), &ordered);
  EXPECT_EQ(ordered.seen, (Ids{u"d1", u"s1", u"d2", u"s2", u"s3"}));

  Recorder twice;
  IterateHtmlDocByTagNames(page.doc.get(), &twice, {u"DIV", u"DIV"}, false);
  // Called directly and unsorted, the walk makes one pass per listed name, so a repeated name
  // offers its elements again.
  EXPECT_EQ(twice.seen, (Ids{u"d1", u"d2", u"d1", u"d2"}));

  // A null document or a null visitor must simply make the walk return.
  IterateHtmlDoc(nullptr, &all);
  IterateHtmlDoc(page.doc.get(), nullptr);
}

// Removes every element it is offered from the page: the walk in source order has taken
// its elements before it offers the first, so it offers them all and none dangles.
struct Remover : Recorder {
  bool OnElementFound(IHTMLElement* element) override {
    Recorder::OnElementFound(element);
    ComPtr<IHTMLDOMNode> node = webtext::QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
    IHTMLDOMNode* removed = nullptr;
    // VARIANT_TRUE takes the descendants out along with the node, so removing d1 also takes s1, d2
    // and s2 off the page before they are offered.
    if (node) node->removeNode(VARIANT_TRUE, &removed);
    if (removed) removed->Release();
    // The recorder's own answer is dropped, so stopAfter has no effect here.
    return true;
  }
};

TEST(HtmlWalkers, WholeDocumentWalkSeesThePageAsAVisitorChangesIt) {
  // The walk reads the length once and each element at its step: a visitor that takes out
  // a later element is not offered it, and the steps past the shortened end offer nothing.
  struct TakesOutB : Recorder {
    // Borrowed from the page without a reference. It must be set before the walk, and the page
    // must outlive the visitor.
    IHTMLDocument3* doc3 = nullptr;
    bool OnElementFound(IHTMLElement* element) override {
      Recorder::OnElementFound(element);
      // The page changes once, while a is being offered; for other elements the visitor only
      // records.
      if (seen.back() != u"a") return true;
      IHTMLElement* b = nullptr;
      doc3->getElementById(ATL::CComBSTR(u"b"), &b);
      // Adopt takes over the reference that getElementById handed out, so no separate Release is
      // needed.
      ComPtr<IHTMLElement> held = ComPtr<IHTMLElement>::Adopt(b);
      ComPtr<IHTMLDOMNode> node = webtext::QueryAs<IHTMLDOMNode>(held.get(), IID_IHTMLDOMNode);
      IHTMLDOMNode* removed = nullptr;
      if (node) node->removeNode(VARIANT_TRUE, &removed);
      if (removed) removed->Release();
      return true;
    }
  };
  Page page("<div id=a></div><div id=b></div><div id=c></div>");
  TakesOutB visitor;
  visitor.doc3 = page.doc3.get();
  IterateHtmlDoc(page.doc.get(), &visitor);
  // The walk starts with six elements, and a is number 3 counted from 0. Once b is gone, step 4
  // finds c and step 5 lies past the end, so c is offered once and nothing follows it.
  EXPECT_EQ(visitor.seen, (Ids{u"HTML", u"HEAD", u"BODY", u"a", u"c"}));
}

TEST(HtmlWalkers, SourceOrderTakesTagsInAnyCaseAndHoldsItsElements) {
  Page page(kPage);
  Recorder lower;
  IterateHtmlDocByTagNames(page.doc.get(), &lower, {u"span", u"Div"}, true);
  // The order of the names in the list does not matter either: span is listed first, yet d1 leads.
  EXPECT_EQ(lower.seen, (Ids{u"d1", u"s1", u"d2", u"s2", u"s3"}));

  Recorder stopped;
  stopped.stopAfter = 2;
  IterateHtmlDocByTagNames(page.doc.get(), &stopped, {u"SPAN", u"DIV"}, true);
  EXPECT_EQ(stopped.seen, (Ids{u"d1", u"s1"}));

  Remover remover;
  IterateHtmlDocByTagNames(page.doc.get(), &remover, {u"DIV", u"SPAN"}, true);
  // Elements that left the page together with d1 are still offered, in their former order.
  EXPECT_EQ(remover.seen, (Ids{u"d1", u"s1", u"d2", u"s2", u"s3"}));
  Recorder left;
  IterateHtmlDocByTagNames(page.doc.get(), &left, {u"DIV", u"SPAN"}, true);
  // A fresh walk collects from the changed page and finds no DIV or SPAN any more.
  EXPECT_TRUE(left.seen.empty());
}

// A long page's controls are handed to several visitors in one pass that wraps only the
// controls: the rows' other elements cost no interface object (a walk per visitor by its
// tags wrapped every DIV and SPAN of every row), and each visitor gets the controls of its
// tags in source order, until it answers false.
TEST(HtmlWalkers, ControlsWalkOffersOnlyTheControlsOfEachVisitorsTags) {
  std::string markup = "<div id=c0 clv:control=text>x</div>";
  for (int row = 1; row <= 20; ++row) {
    const std::string n = std::to_string(row);
    markup += "<div><span>row " + n + "</span><span id=v" + n + " clv:control=text>1</span></div>";
  }
  markup += "<input id=c21 clv:control=text><p id=p22 clv:control=text>y</p>";
  Page page(markup);
  // The model behind the interfaces can be inspected without creating interface objects, which
  // would spoil the count.
  html::Document& model = html::NodeFromInterface(page.doc.get())->OwnerDocument();
  // Counts the elements without a clv:control attribute that have an interface object, which the
  // model keeps in extension.
  const auto othersWrapped = [&model] {
    size_t wrapped = 0;
    for (const html::Element* element : model.AllElements())
      wrapped += !element->GetAttribute(u"clv:control") && element->extension ? 1 : 0;
    return wrapped;
  };
  // Taken before the walk, so that objects which exist already are not charged to it.
  const size_t wrappedBefore = othersWrapped();
  Recorder spans, fields, first;
  spans.m_TagNames = {u"span"};
  fields.m_TagNames = {u"DIV", u"SPAN", u"INPUT"};
  // This visitor lists no tags and is therefore offered controls of every tag, until its second
  // one.
  first.stopAfter = 2;
  IterateHtmlControls(page.doc.get(), {&spans, &fields, &first});
  Ids values;
  for (int row = 1; row <= 20; ++row) {
    const std::string n = std::to_string(row);
    values.push_back(u"v" + std::u16string(n.begin(), n.end()));
  }
  EXPECT_EQ(spans.seen, values);
  // Builds c0, v1 to v20, c21. The paragraph p22 is a control too, but P is not among the tags of
  // this visitor.
  Ids all = values;
  all.insert(all.begin(), u"c0");
  all.push_back(u"c21");
  EXPECT_EQ(fields.seen, all);
  // Its stop after v1 concerns this visitor alone: the others, served in the same pass, still
  // received the later controls.
  EXPECT_EQ(first.seen, (Ids{u"c0", u"v1"}));

  EXPECT_EQ(othersWrapped(), wrappedBefore);
  IterateHtmlControls(nullptr, {&spans});
}

TEST(HtmlWalkers, DownUpAndDom) {
  Page page(kPage);
  ComPtr<IHTMLElement> d1 = page.ById(u"d1");

  Recorder down;
  down.stopAfter = 1;  // the start element's answer does not stop the walk
  IterateHtmlDocDown(d1.get(), &down);
  // d1 answers false and s1 is offered all the same. The answer of s1 is false as well, and that
  // one ends the walk before d2.
  EXPECT_EQ(down.seen, (Ids{u"d1", u"s1"}));

  Recorder up;
  IterateHtmlDocUp(page.ById(u"s2").get(), &up);
  // The upward walk offers the start element itself, then each ancestor as far as HTML.
  EXPECT_EQ(up.seen, (Ids{u"s2", u"d2", u"d1", u"BODY", u"HTML"}));

  Recorder dom;
  EXPECT_TRUE(IterateHtmlDocDOM(d1.get(), &dom));
  // Unlike the other two walks, this one leaves out its start element and offers only the
  // descendants, in source order.
  EXPECT_EQ(dom.seen, (Ids{u"s1", u"d2", u"s2"}));
  Recorder stopped;
  stopped.stopAfter = 2;
  // The result tells whether the walk ran to its end: false means that a visitor stopped it.
  EXPECT_FALSE(IterateHtmlDocDOM(d1.get(), &stopped));
  EXPECT_EQ(stopped.seen, (Ids{u"s1", u"d2"}));
  // A walk with nothing to visit counts as complete, and so does one with a null element or
  // visitor.
  EXPECT_TRUE(IterateHtmlDocDOM(page.ById(u"s1").get(), &dom));  // no element children
  EXPECT_TRUE(IterateHtmlDocDOM(nullptr, &dom));
  EXPECT_TRUE(IterateHtmlDocDOM(d1.get(), nullptr));
  IterateHtmlDocDown(nullptr, &dom);
  IterateHtmlDocUp(nullptr, &dom);
}

// Each span is nested in the one before, 20000 levels deep. A walk that called itself for each
// level would need as many stack frames and could exhaust the stack.
TEST(HtmlWalkers, DomWalkCostsNoCallDepth) {
  constexpr int kDepth = 20000;
  Page page("<div id=top></div>");
  ComPtr<IHTMLDOMNode> parent = page.ById<IHTMLDOMNode>(u"top", IID_IHTMLDOMNode);
  for (int i = 0; i < kDepth; ++i) {
    IHTMLElement* span = nullptr;
    ASSERT_EQ(page.doc->createElement(ATL::CComBSTR(u"span"), &span), S_OK);
    // The temporary that adopted the span lives until the end of this statement; after it, child
    // holds the element through its own reference.
    auto child = webtext::QueryAs<IHTMLDOMNode>(ComPtr<IHTMLElement>::Adopt(span).get(), IID_IHTMLDOMNode);
    IHTMLDOMNode* appended = nullptr;
    ASSERT_EQ(parent->appendChild(child.get(), &appended), S_OK);
    if (appended) appended->Release();
    // The next span goes into this one, which makes a chain and not a row of siblings.
    parent = child;
  }
  Recorder all;
  EXPECT_TRUE(IterateHtmlDocDOM(page.ById(u"top").get(), &all));
  EXPECT_EQ(all.seen.size(), size_t(kDepth));
  Recorder stopped;
  // Stops at element 19999, one short of the deepest, so the false answer has to come back from
  // almost the full depth.
  stopped.stopAfter = kDepth - 1;
  EXPECT_FALSE(IterateHtmlDocDOM(page.ById(u"top").get(), &stopped));
}

TEST(HtmlFinders, ByIdAttributeAndTag) {
  Page page(
      R"(<p id=Para clv:x="Value">1</p><p clv:x="value">2</p><p clv:x="Value ">3</p><P id=last clv:x="Value">4</P>)");
  CHtmlElemFindByID exact(u"para");
  IterateHtmlDoc(page.doc.get(), &exact);
  // The finder compares case by default, so para does not match the id Para.
  EXPECT_FALSE(exact.IsElementFound());
  CHtmlElemFindByID anyCase(u"para");
  anyCase.SetCaseSensitive(false);
  IterateHtmlDoc(page.doc.get(), &anyCase);
  ASSERT_TRUE(anyCase.IsElementFound());
  IHTMLElement* found = nullptr;
  anyCase.GetElement(&found);
  ASSERT_NE(found, nullptr);
  // Compares the nodes behind the two pointers, not the pointers themselves.
  EXPECT_EQ(html::NodeFromInterface(found), html::NodeFromInterface(page.ById(u"Para").get()));
  // GetElement hands out a reference that the caller has to release.
  found->Release();
  CHtmlElemFindByID noId(u"");  // the first element without an id
  IterateHtmlDoc(page.doc.get(), &noId);
  EXPECT_TRUE(noId.IsElementFound());

  // The last argument tells whether to stop at the first match. With false the finder goes on and
  // collects the first and the fourth paragraph.
  CHtmlElemFindByAttribute byValue(u"clv:x", u"Value", false);
  IterateHtmlDoc(page.doc.get(), &byValue);
  EXPECT_EQ(byValue.GetNumberOfElements(), 2);  // not "value", not "Value "
  CHtmlElemFindByAttribute byName(u"clv:x", true);
  IterateHtmlDoc(page.doc.get(), &byName);
  // Four elements carry the attribute, but with true the finder stops after one.
  EXPECT_EQ(byName.GetNumberOfElements(), 1);

  CHtmlElemFindByTagName byTag(u"P", false);
  IterateHtmlDoc(page.doc.get(), &byTag);
  // The tag written as <P> in the markup counts like the three in lower case.
  ASSERT_EQ(byTag.GetNumberOfElements(), 4);
  IHTMLElement* unchanged = nullptr;
  // With four elements the valid indices are 0 to 3, so 4 and -1 must leave the pointer null.
  byTag.GetElement(&unchanged, 4);
  byTag.GetElement(&unchanged, -1);
  EXPECT_EQ(unchanged, nullptr);
  byTag.GetElement(&unchanged, 3);
  ASSERT_NE(unchanged, nullptr);
  EXPECT_EQ(html::NodeFromInterface(unchanged), html::NodeFromInterface(page.ById(u"last").get()));
  unchanged->Release();
}

TEST(HtmlFinders, TypesTablesAndControls) {
  Page page(
      R"(<table id=outer><tbody clv:datatable="body"><tr clv:repeatrowindex="2"><td clv:repeatcolindex="3">)"
      R"(<table id=inner><tr><td id=cell><b id=b>x</b></td></tr></table></td></tr></tbody></table>)"
      R"(<span id=free clv:control="textbox">t</span><div clv:control="pagebreak"></div><div clv:control="">e</div>)");
  CHtmlElemFindByType<IHTMLTableCell> cellFinder(IID_IHTMLTableCell);
  // Going up from b, the first element with the cell interface is the inner td, not the outer one.
  IterateHtmlDocUp(page.ById(u"b").get(), &cellFinder);
  ASSERT_TRUE(cellFinder.m_pElement);
  EXPECT_EQ(html::NodeFromInterface(cellFinder.m_pElement.get()), html::NodeFromInterface(page.ById(u"cell").get()));
  IHTMLTableCell* cell = nullptr;
  GetEnclosingTableCell(page.ById(u"cell").get(), &cell);  // a cell is its own enclosing cell
  ASSERT_NE(cell, nullptr);
  cell->Release();

  CHtmlElemFindDataTableAttr inner;
  IterateHtmlDocUp(page.ById(u"b").get(), &inner);  // the innermost table stops the walk
  EXPECT_EQ(std::u16string(inner.GetDataTableID()), u"inner");
  // The inner table has no repeat attributes, and those of the outer table are not reached, so
  // both indices keep -1.
  EXPECT_EQ(inner.GetRepeatColIndex(), -1);
  EXPECT_EQ(inner.GetRepeatRowIndex(), -1);
  CHtmlElemFindDataTableAttr outside;
  IterateHtmlDocUp(page.ById(u"free").get(), &outside);
  EXPECT_EQ(std::u16string(outside.GetDataTableID()), u"");
  EXPECT_EQ(std::u16string(outside.GetTableSection()), u"");
  EXPECT_EQ(outside.GetRepeatColIndex(), -1);
  CHtmlElemFindDataTableAttr outer;
  ComPtr<IHTMLElement> innerTable = page.ById(u"inner");
  IHTMLElement* outerCell = nullptr;
  // Starting at the inner table would stop there at once, so the walk begins at its parent, the
  // outer cell. On the way up, the cell gives column 3, the row gives 2, the tbody gives body and
  // the table gives its id.
  innerTable->get_parentElement(&outerCell);
  IterateHtmlDocUp(outerCell, &outer);
  outerCell->Release();
  EXPECT_EQ(std::u16string(outer.GetDataTableID()), u"outer");
  EXPECT_EQ(std::u16string(outer.GetTableSection()), u"body");
  EXPECT_EQ(outer.GetRepeatColIndex(), 3);
  EXPECT_EQ(outer.GetRepeatRowIndex(), 2);

  CHtmlElemFindCLVControls controls;
  controls.AddToExcludeList(u"pagebreak");
  IterateHtmlDoc(page.doc.get(), &controls);
  ASSERT_TRUE(controls.IsCtrlFound());
  // Three elements carry clv:control: pagebreak is on the exclude list and the empty value does
  // not count, which leaves the textbox.
  EXPECT_EQ(controls.GetNumberOfElements(), 1);
  // A null out pointer must be tolerated.
  controls.GetElement(nullptr, 0);
}

}  // namespace html_walkers_test

namespace html_walkers_test {

// A text range over the element's text.
ComPtr<IHTMLTxtRange> RangeOver(const Page& page, const char16_t* id) {
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(page.ById(id).get(), &range);
  // The fatal ASSERT macros of googletest work only in functions returning void, so a missing
  // range is reported here and execution goes on.
  EXPECT_NE(range, nullptr);
  return ComPtr<IHTMLTxtRange>::Adopt(range);
}

TEST(HtmlWalkers, EnclosingParagraphCellAndRowOfARange) {
  Page page("<table><tr id=r><td id=c><p id=p>in <b id=b>cell</b></p></td></tr></table><p id=out>out</p>");
  ComPtr<IHTMLTxtRange> inner = RangeOver(page, u"b");
  IHTMLParaElement* paragraph = nullptr;
  IHTMLTableCell* cell = nullptr;
  IHTMLTableRow* row = nullptr;
  GetEnclosingParagraph(inner.get(), &paragraph);
  GetEnclosingTableCell(inner.get(), &cell);
  GetEnclosingTableRow(inner.get(), &row);
  // Fatal, because the lines below use and release all three pointers.
  ASSERT_TRUE(paragraph && cell && row);
  EXPECT_TRUE(webtext::SameObject(paragraph, page.ById(u"p").get()));
  EXPECT_TRUE(webtext::SameObject(cell, page.ById(u"c").get()));
  EXPECT_TRUE(webtext::SameObject(row, page.ById(u"r").get()));
  paragraph->Release();
  cell->Release();
  row->Release();
  // Cleared after the release, so that the null checks at the end prove something and no stale
  // pointer remains.
  cell = nullptr;
  row = nullptr;
  // Outside a table the out pointers stay as they were.
  ComPtr<IHTMLTxtRange> outside = RangeOver(page, u"out");
  GetEnclosingTableCell(outside.get(), &cell);
  GetEnclosingTableRow(outside.get(), &row);
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(row, nullptr);
}

TEST(HtmlWalkers, EnclosingFormsCheckTheirArguments) {
  Page page("<p id=p>x</p>");
  ComPtr<IHTMLTxtRange> range = RangeOver(page, u"p");
  // Answers the message boxes in place of a user and records them, so that the four failing calls
  // below can be checked.
  lvtest::ScopedMessageBoxAnswer box(IDNO);
  IHTMLTableCell* cell = nullptr;
  // A bare null pointer would fit both the range and the element overload, so the cast picks one.
  GetEnclosingTableCell(static_cast<IHTMLTxtRange*>(nullptr), &cell);
  GetEnclosingTableRow(range.get(), nullptr);
  GetEnclosingParagraph(range.get(), nullptr);
  GetEnclosingTableCell(static_cast<IHTMLElement*>(nullptr), &cell);
  ASSERT_EQ(box.shown().size(), 4u);
  // Listed in the order of the four calls, each naming the argument that was null there.
  const char* conditions[] = {"pTxtRange", "ppTableRow", "ppParaElem", "pElement"};
  for (size_t i = 0; i < 4; ++i) {
    const std::string text = lvtest::Utf8(box.shown()[i].text);
    // The space after the name keeps a longer name with the same beginning from matching.
    EXPECT_NE(text.find(std::string("Condition: ") + conditions[i] + " "), std::string::npos) << text;
    EXPECT_NE(text.find("HtmlDOM"), std::string::npos) << text;
  }
  EXPECT_EQ(cell, nullptr);
}

}  // namespace html_walkers_test
