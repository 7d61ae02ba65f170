// The editing model: text ranges, the selection, markup services, undo, commands, the
// clipboard and the designer and behaviour hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/html/browser/CaretMoves.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/EditSupport.h"
#include "platform/html/tests/HtmlTestSupport.h"
#include "testkit/TestFiles.h"

namespace editing_test {

using namespace htmltest;

// Each test drives the editor through the COM interfaces that doc hands out, and uses d where it
// needs the engine's own tree. Both name the same document, so a change made through one shows at
// once through the other.
struct Page {
  Com<IHTMLDocument2> doc;
  // Borrowed from doc and holding no reference of its own, so it may be used only while doc is
  // alive. Both go together when the Page leaves its scope.
  html::Document* d = nullptr;
  explicit Page(const std::string& markup) : doc(Load(markup)) {
    d = static_cast<html::Document*>(html::NodeFromInterface(doc.get()));
  }
  // Every call makes a new range over the whole text of the body, so a test can move one range and
  // still take a fresh one to measure against. The range edits the same document as the others.
  Com<IHTMLTxtRange> Body() const {
    Com<IHTMLElement> body;
    doc->get_body(body.Out());
    Com<IHTMLBodyElement> b;
    body.Query(IID_IHTMLBodyElement, b);
    Com<IHTMLTxtRange> r;
    EXPECT_EQ(b->createTextRange(r.Out()), S_OK);
    return r;
  }
  // Reads the markup back from the tree rather than from the string that was loaded. Expected
  // values therefore use the serializer's form: "<p id=a>x</p>" comes back as "<P id=\"a\">x</P>",
  // with upper-case tags and quoted attributes.
  std::string BodyHtml() const { return lvtest::Utf8(html::InnerHtml(*d->Body())); }
  Com<IOleCommandTarget> Commands() const {
    Com<IOleCommandTarget> c;
    EXPECT_EQ(doc.Query(IID_IOleCommandTarget, c), S_OK);
    return c;
  }
  // A command with in set applies a value, and one with in null and out set reads the current
  // value, as the font test does with IDM_FORECOLOR. The HRESULT is handed back unchecked because
  // several tests expect a failure.
  HRESULT Exec(DWORD id, VARIANT* in = nullptr, VARIANT* out = nullptr) const {
    return Commands()->Exec(&CGID_MSHTML, id, OLECMDEXECOPT_DONTPROMPTUSER, in, out);
  }
  Com<ISelectionServices> SelectionServices() const {
    Com<IServiceProvider> sp;
    doc.Query(IID_IServiceProvider, sp);
    Com<IHTMLEditServices> es;
    EXPECT_EQ(sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, es.OutVoid()), S_OK);
    Com<ISelectionServices> ss;
    // An EXPECT failure does not stop the function, so this check keeps a failed QueryService from
    // being followed by a call through an empty pointer. Callers then get an empty result and test
    // it with ASSERT_TRUE.
    if (es) {
      EXPECT_EQ(es->GetSelectionServices(nullptr, ss.Out()), S_OK);
    }
    return ss;
  }
  DWORD Status(DWORD id) const {
    // The flags start at 0, so a command that the target does not know, or a query that fails
    // outright, reads as neither supported nor enabled nor latched.
    OLECMD c{id, 0};
    Commands()->QueryStatus(&CGID_MSHTML, 1, &c, nullptr);
    return c.cmdf;
  }
};

// Gives the range's rendered text as UTF-8. A break between blocks appears here as the two
// characters "\r\n", although moving over it counts as one step, so string lengths and move counts
// differ once a range spans blocks.
std::string Text(IHTMLTxtRange* r) {
  Bstr b;
  r->get_text(b.Out());
  return lvtest::Utf8(b.Str());
}

LONG Move(IHTMLTxtRange* r, const char16_t* what, const char16_t* unit, LONG count) {
  Bstr u(unit);
  // Starting at 0 means that a refused move reads as nothing moved. The expand test relies on this
  // when it passes the unit "paragraph", and a name in what other than the three below gives 0 as
  // well.
  LONG moved = 0;
  std::u16string_view w(what);
  if (w == u"move") r->move(u, count, &moved);
  if (w == u"start") r->moveStart(u, count, &moved);
  if (w == u"end") r->moveEnd(u, count, &moved);
  return moved;
}

// Selects the characters [from, from + length) of the body's text.
Com<IHTMLTxtRange> SelectChars(const Page& p, LONG from, LONG length) {
  auto r = p.Body();
  // The range is first collapsed to the start of the body, so that from counts from there. Moving
  // the empty range and then only its end gives the length. A block break counts as one character:
  // in "<p>one</p><p>two</p>" the values 0 and 7 cover 3 letters, the break and 3 letters.
  r->collapse(VARIANT_TRUE);
  Move(r.get(), u"move", u"character", from);
  Move(r.get(), u"end", u"character", length);
  // The range becomes the document's selection, which is what the commands run by Exec act on. The
  // returned range is still usable by itself, for instance to compare its markup with what a copy
  // wrote.
  r->select();
  return r;
}

TEST(HtmlTextRange, RenderedTextCollapsesBlanksAndBreaksBlocks) {
  // The rows cover what rendering drops or joins: runs of blanks and newlines become one blank,
  // blanks at a block's edges go, an empty paragraph adds no second break, and neither a script's
  // source nor a field's value counts as text.
  struct Case {
    const char* markup;
    const char* text;
  } cases[] = {
      {"<p>a  b\n c</p>", "a b c"},
      {"<p> lead</p><p>trail </p>", "lead\r\ntrail"},
      {"<div>x<br>y</div>", "x\r\ny"},
      {"a<b> bold </b> tail", "a bold tail"},
      {"<p>one</p><p></p><p>two</p>", "one\r\ntwo"},
      {"a<script>var x;</script>b", "ab"},
      {"x<input value=zz>y", "xy"},
  };
  for (const auto& c : cases) {
    Page p(c.markup);
    EXPECT_EQ(Text(p.Body().get()), c.text) << c.markup;
  }
}

// A move reports only what it moved: after a block followed by a drop-down list (whose
// text a range does not show), stepping the end by words reaches the page's end, each
// reported step moving the end on, and then reports 0.
TEST(HtmlTextRange, EachReportedWordStepMovesTheEnd) {
  for (const char* markup : {"<p>wrod</p><select><option>zzz</option></select>",
                             "<p>wrod</p><select><option>zzz</option></select><p>tail</p>",
                             "<div>a</div><select></select><select><option>b</option></select>"}) {
    Page p(markup);
    auto r = p.Body();
    r->collapse(VARIANT_TRUE);
    int steps = 0;
    // The limit of 20 is far above the number of words in these pages. It turns an end that never
    // stops reporting progress into a failed check after the loop instead of a test that hangs.
    for (; steps < 20; ++steps) {
      Com<IHTMLTxtRange> before;
      // The copy keeps the end as it was before the step. It has to be taken before the move,
      // because the comparison below asks whether the range's end now lies beyond the copy's end.
      r->duplicate(before.Out());
      if (Move(r.get(), u"end", u"word", 1) == 0) break;
      Bstr how(u"EndToEnd");
      LONG cmp = 0;
      r->compareEndPoints(how, before.get(), &cmp);
      // The result 1 says that the range's end is after the copy's. A 0 here would be a step that
      // was reported but moved nothing, which is the case that would keep a caller's loop running.
      EXPECT_EQ(cmp, 1) << markup << " step " << steps;
    }
    EXPECT_LT(steps, 20) << markup;
  }
}

TEST(HtmlTextRange, MovesReportTheCountMovedAndStopAtTheEnds) {
  // The text has 21 positions: 16 in "Hello big, world", one for the break and 4 in "next". That
  // is why a move by 1000000 characters reports 21 below.
  Page p("<p>Hello big, world</p><p>next</p>");
  struct Case {
    // Word steps end after the blanks that follow a word, and punctuation is a step of its own. So
    // "Hello ", "big", ", ", "world" and the break make five steps, which is the row with count 5.
    const char16_t* what;
    const char16_t* unit;
    LONG count, moved;
    const char* text;  // after the move, from a range collapsed at the start
  } cases[] = {
      {u"end", u"character", 3, 3, "Hel"},
      {u"end", u"word", 1, 1, "Hello "},
      {u"end", u"word", 2, 2, "Hello big"},
      {u"end", u"word", 3, 3, "Hello big, "},
      {u"end", u"word", 5, 5, "Hello big, world\r\n"},
      {u"end", u"character", 1000000, 21, "Hello big, world\r\nnext"},
      {u"end", u"textedit", 1, 1, "Hello big, world\r\nnext"},
      {u"end", u"character", -5, 0, ""},
      {u"start", u"character", -1000000, 0, ""},
  };
  for (const auto& c : cases) {
    auto r = p.Body();
    // Each case starts from a fresh range collapsed at the start of the body, so backward moves
    // have nowhere to go and must report 0 with the text still empty.
    r->collapse(VARIANT_TRUE);
    EXPECT_EQ(Move(r.get(), c.what, c.unit, c.count), c.moved) << lvtest::Utf8(c.unit) << c.count;
    EXPECT_EQ(Text(r.get()), c.text) << lvtest::Utf8(c.unit) << c.count;
  }
  // Backwards by word from the end: "next", the break, "world".
  auto r = p.Body();
  r->collapse(VARIANT_FALSE);
  // Backward moves report a negative count, so the sign of the result follows the direction and
  // its size tells how far the move got.
  EXPECT_EQ(Move(r.get(), u"start", u"word", -3), -3);
  EXPECT_EQ(Text(r.get()), "world\r\nnext");
  // At the end a move reports 0, and the comparison agrees: the loop of a caller ends.
  auto e = p.Body();
  e->collapse(VARIANT_FALSE);
  EXPECT_EQ(Move(e.get(), u"move", u"character", 1), 0);
  auto s = p.Body();
  int steps = 0;
  // The range's start is compared with its own end. The result stays -1 while text is left between
  // them and becomes 0 when the 21st step brings the start to the end, so the loop stops with
  // steps at 21. The bound of 100 only guards against a comparison that never changes.
  for (LONG cmp = -1; cmp < 0 && steps < 100; ++steps) {
    if (Move(s.get(), u"start", u"character", 1) == 0) break;
    Bstr how(u"StartToEnd");
    s->compareEndPoints(how, s.get(), &cmp);
  }
  EXPECT_EQ(steps, 21);
}

TEST(HtmlTextRange, CompareEndPointsAndSetEndPoint) {
  Page p("<p>abcdef</p>");
  auto a = p.Body();
  auto b = p.Body();
  Move(b.get(), u"start", u"character", 2);
  // Two characters are taken off each side of "abcdef", so b is "cd", strictly inside a. None of
  // the four comparisons between them can then come out equal.
  Move(b.get(), u"end", u"character", -2);  // "cd"
  struct Case {
    // The first word names the end of the range that is called and the second the end of the
    // argument. For StartToEnd, a's start at 0 is compared with b's end at 4, which gives -1.
    const char16_t* how;
    LONG expect;
  } cases[] = {{u"StartToStart", -1}, {u"StartToEnd", -1}, {u"EndToStart", 1}, {u"EndToEnd", 1}};
  for (const auto& c : cases) {
    Bstr how(c.how);
    // 9 is a value no comparison returns, so a call that answers S_OK without writing its result
    // still fails the check.
    LONG v = 9;
    EXPECT_EQ(a->compareEndPoints(how, b.get(), &v), S_OK);
    EXPECT_EQ(v, c.expect) << lvtest::Utf8(c.how);
    EXPECT_EQ(a->compareEndPoints(how, a.get(), &v), S_OK);
    // Compared with itself, a range that is not empty has its start before its end and its end
    // after its start. Only StartToStart and EndToEnd are equal, and give 0.
    EXPECT_EQ(v, std::u16string_view(c.how) == u"StartToEnd"   ? -1
                 : std::u16string_view(c.how) == u"EndToStart" ? 1
                                                               : 0);
  }
  Bstr bad(u"Sideways");
  LONG v;
  EXPECT_EQ(a->compareEndPoints(bad, b.get(), &v), E_INVALIDARG);
  Bstr ste(u"EndToStart");
  // Moves a's end to b's start, position 2, and leaves a's own start at 0. What remains of
  // "abcdef" is "ab".
  a->setEndPoint(ste, b.get());
  EXPECT_EQ(Text(a.get()), "ab");
}

TEST(HtmlTextRange, FindTextWithFlagsAndDirections) {
  Page p("<p>The cat scattered Cat food; the CAT.</p>");
  // A negative count searches backwards from the end of the range. The rows show flag 4 to make
  // case count and flag 2 to accept whole words only: backwards, "cat" with 4 is found inside
  // "scattered" at 9, while with 6 that match is refused and the word at 4 is taken.
  struct Case {
    const char16_t* what;
    LONG count, flags;
    bool found;
    LONG startAt;  // characters before the match
  } cases[] = {
      // clang-format off
      {u"cat", 1, 0, true, 4},        {u"cat", 1, 4, true, 4},  {u"Cat", 1, 4, true, 18},
      {u"cat", -1, 0, true, 32},      {u"cat", -1, 4, true, 9}, {u"cat", -1, 6, true, 4},
      {u"at", 1, 2, false, 0},        {u"dog", 1, 0, false, 0}, {u"CAT", -1, 6, true, 32},
      // clang-format on
  };
  for (const auto& c : cases) {
    // A successful search moves the range onto its match, so each case needs a range over the
    // whole body again. Otherwise it would search only within what the case before it found.
    auto r = p.Body();
    Bstr what(c.what);
    VARIANT_BOOL found = VARIANT_FALSE;
    // Finding nothing is not an error: the call still answers S_OK and the outcome is only in
    // found. A caller that checks the HRESULT alone would take a miss for a match.
    EXPECT_EQ(r->findText(what, c.count, c.flags, &found), S_OK);
    EXPECT_EQ(found != VARIANT_FALSE, c.found) << lvtest::Utf8(c.what) << c.flags;
    if (!c.found) continue;
    auto start = p.Body();
    Bstr how(u"StartToStart");
    LONG moved = Move(start.get(), u"end", u"character", 0);
    (void)moved;
    // The position of the match is measured by pulling the end of a whole-body range back to the
    // start of the match and counting the text before it. The page is one paragraph of plain
    // letters, so string length and character position agree.
    start->setEndPoint(Bstr(u"EndToStart"), r.get());
    EXPECT_EQ(LONG(Text(start.get()).size()), c.startAt) << lvtest::Utf8(c.what);
    // The match may differ from the searched text in case, so only the lengths are compared. The
    // position checked above already tells which occurrence it is.
    EXPECT_EQ(lvtest::Utf8(c.what).size(), Text(r.get()).size());
  }
}

// A range moved to the text of an empty element (a field with nothing in it yet) lies
// inside that element, not at the text position it shares with its neighbours: selected,
// its caret is there, and text put in goes into the element.
TEST(HtmlTextRange, TheTextOfAnEmptyElementIsInsideIt) {
  Page p("<p>before<span id=f contenteditable=true></span><span id=g>after</span></p>");
  auto r = p.Body();
  ASSERT_EQ(r->moveToElementText(ById(p.doc, u"f").get()), S_OK);
  EXPECT_EQ(Text(r.get()), "");
  Com<IHTMLElement> parent;
  // The empty text proves little, since a range between the two spans would read as empty too. The
  // parent element is what tells a point inside f from a point beside it.
  r->parentElement(parent.Out());
  Bstr id;
  if (parent) parent->get_id(id.Out());
  EXPECT_EQ(lvtest::Utf8(id.Str()), "f");
  r->select();
  Bstr typed(u"typed");
  r->put_text(typed);
  EXPECT_EQ(p.BodyHtml(),
            "<P>before<SPAN id=\"f\" contenteditable=\"true\">typed</SPAN><SPAN id=\"g\">after</SPAN></P>");
}

TEST(HtmlTextRange, TextHtmlTextAndPasteHtmlEditTheDocument) {
  Page p("<p id=a>one <b>two</b> three</p>");
  auto r = p.Body();
  Bstr two(u"two");
  VARIANT_BOOL found;
  // The match lies wholly inside the B element, so the range's markup is the bare text "two"
  // without the tags around it, and the parent element is B rather than the paragraph.
  r->findText(two, 1, 0, &found);
  Bstr html;
  r->get_htmlText(html.Out());
  EXPECT_EQ(lvtest::Utf8(html.Str()), "two");
  Com<IHTMLElement> parent;
  r->parentElement(parent.Out());
  Bstr tag;
  parent->get_tagName(tag.Out());
  EXPECT_EQ(lvtest::Utf8(tag.Str()), "B");
  Bstr two2(u"2");
  // The text is replaced inside the element that held it, so the new text stays bold. The range
  // afterwards serves as the insertion point for the paste that follows.
  r->put_text(two2);
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">one <B>2</B> three</P>");
  // The range is collapsed after the new text; pasteHTML inserts sanitised markup.
  Bstr paste(u"<i onclick=\"x()\">new</i><script>bad()</script><a href=\"javascript:evil()\">l</a>");
  r->pasteHTML(paste);
  // Of the pasted markup, the onclick attribute and the script with its content are gone. The link
  // keeps its element and its text but loses the address, so the reader's text survives the
  // filtering.
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">one <B>2<I>new</I><A>l</A></B> three</P>");
  // A range across elements reports the partly covered elements around their part.
  auto all = p.Body();
  // The text is now "one 2newl three". Moving the start by 2 and the end by -2 leaves "e 2newl
  // thr". Both ends lie in the paragraph itself, so its tags are left out while the B between them
  // is reported whole.
  Move(all.get(), u"start", u"character", 2);
  Move(all.get(), u"end", u"character", -2);
  all->get_htmlText(html.Out());
  EXPECT_EQ(lvtest::Utf8(html.Str()), "e <B>2<I>new</I><A>l</A></B> thr");
  EXPECT_EQ(all->moveToPoint(1, 1), E_FAIL);
}

TEST(HtmlTextRange, RangesInsideTextBoxesStopAtTheirValue) {
  Page p("<p>before <input id=i value=\"abc def\"> after</p>");
  Com<IHTMLInputTextElement> in;
  ById(p.doc, u"i").Query(IID_IHTMLInputTextElement, in);
  Com<IHTMLTxtRange> r;
  // This range belongs to the field's value and not to the page's text, where the field shows
  // nothing. Moves are bounded by the value alone.
  ASSERT_EQ(in->createTextRange(r.Out()), S_OK);
  EXPECT_EQ(Text(r.get()), "abc def");
  r->collapse(VARIANT_FALSE);
  // "abc def" has 7 characters, so a huge backward move stops at -7 instead of running on into
  // "before " in the paragraph.
  EXPECT_EQ(Move(r.get(), u"start", u"character", -1000000), -7);
  // The range covers the whole value after the move above. Taking the end back by one word drops
  // "def" and leaves "abc " with its blank, so the replacement "xyz " gives "xyz def".
  Move(r.get(), u"end", u"word", -1);
  EXPECT_EQ(Text(r.get()), "abc ");
  Bstr x(u"xyz ");
  r->put_text(x);
  Bstr v;
  in->get_value(v.Out());
  EXPECT_EQ(lvtest::Utf8(v.Str()), "xyz def");
}

// The ends of a range are live points in the tree. They have to stay with the text they mark when
// nodes before them are removed or added, since a position counted from the start of the body
// would go stale.
TEST(HtmlTextRange, PointsFollowChangesOfTheTree) {
  Page p("<p id=a>first</p><p id=b>second</p>");
  auto r = p.Body();
  Bstr what(u"second");
  VARIANT_BOOL found;
  r->findText(what, 1, 0, &found);
  auto a = ById(p.doc, u"a");
  Bstr empty(u"");
  a->put_outerHTML(empty);  // removes the first paragraph
  EXPECT_EQ(Text(r.get()), "second");
  Com<IHTMLElement> elem = ById(p.doc, u"b");
  Bstr before(u"beforeBegin"), extra(u"<p>new</p>");
  elem->insertAdjacentHTML(before, extra);
  // The new paragraph goes in directly before the one that holds the range. The range must not
  // grow to take it in, so its text is still only "second", while a new range over the body shows
  // both paragraphs.
  EXPECT_EQ(Text(r.get()), "second");
  EXPECT_EQ(Text(p.Body().get()), "new\r\nsecond");
}

// The document owns its editing state, so a point of it never keeps the document: a caret
// that a removal moves onto the document itself (the whole content replaced) lets the
// document go when its last reference does.
TEST(HtmlTextRange, ACaretMovedOntoTheDocumentLetsTheDocumentGo) {
  html::Ref<html::Document> doc = html::ParseDocument("<body><p>words</p></body>");
  html::Ref<html::Element> kept(doc->Body());  // keeps the document object, not a reference to it
  html::EditContext& ctx = html::detail::EditOf(*doc);
  // The caret is put at offset 2 in the text node "words", reached through the body's first child,
  // the paragraph. The removal below takes out a far ancestor of that node.
  ctx.Caret().Set({kept->FirstChild()->FirstChild(), 2});
  doc->RemoveChild(*doc->DocumentElement());
  // With the whole content gone, the nearest place left is the document node itself, at the index
  // where its element was. This is the case in which a counted reference from the point would form
  // a loop with the document that owns it.
  ASSERT_EQ(ctx.Caret().Get().node, doc.get());
  EXPECT_EQ(ctx.Caret().Get().offset, 0);
  // A plain pointer is kept so that the object can be looked at after the last reference is
  // dropped. Reading through it works because kept still holds the memory of the object in place.
  html::Document* gone = doc.get();
  doc = nullptr;
  // The editing state hangs on the document as its extension. Once the document's last reference
  // goes, it must be released, and a null extension is the visible sign of that.
  EXPECT_EQ(gone->extension, nullptr) << "the editing state still holds the document";
}

TEST(HtmlSelection, TextControlAndMultipleSelections) {
  Page p("<p>text <img id=i1> and <img id=i2></p>");
  Com<IHTMLSelectionObject> sel;
  ASSERT_EQ(p.doc->get_selection(sel.Out()), S_OK);
  Bstr type;
  sel->get_type(type.Out());
  EXPECT_EQ(lvtest::Utf8(type.Str()), "None");
  SelectChars(p, 0, 4);
  // The same selection object is asked again after each change, so it reports the present state
  // and not the one at the time it was obtained.
  sel->get_type(type.Out());
  EXPECT_EQ(lvtest::Utf8(type.Str()), "Text");
  Com<IDispatch> made;
  // What createRange returns depends on the kind of selection: a text range for text and a control
  // range for selected elements. The caller therefore gets an IDispatch and has to query for the
  // interface it expects.
  sel->createRange(made.Out());
  Com<IHTMLTxtRange> tr;
  ASSERT_EQ(made.Query(IID_IHTMLTxtRange, tr), S_OK);
  EXPECT_EQ(Text(tr.get()), "text");

  // A control range of two images.
  Com<IHTMLElement2> body2;
  Com<IHTMLElement> body;
  p.doc->get_body(body.Out());
  body.Query(IID_IHTMLElement2, body2);
  Com<IDispatch> crd;
  body2->createControlRange(crd.Out());
  Com<IHTMLControlRange> cr;
  crd.Query(IID_IHTMLControlRange, cr);
  for (const char16_t* id : {u"i1", u"i2"}) {
    Com<IHTMLControlElement> c;
    ById(p.doc, id).Query(IID_IHTMLControlElement, c);
    EXPECT_EQ(cr->add(c.get()), S_OK);
  }
  // Selecting the control range replaces the text selected earlier, so the document's selection
  // changes its type from Text to Control.
  cr->select();
  sel->get_type(type.Out());
  EXPECT_EQ(lvtest::Utf8(type.Str()), "Control");
  sel->createRange(made.Out());
  Com<IHTMLControlRange> back;
  ASSERT_EQ(made.Query(IID_IHTMLControlRange, back), S_OK);
  LONG n = 0;
  back->get_length(&n);
  EXPECT_EQ(n, 2);

  // Selection services: element segments add up only with multiple selection on.
  Com<ISelectionServices> ss = p.SelectionServices();
  ASSERT_TRUE(ss);
  Com<ISegmentList> list;
  ASSERT_EQ(ss.Query(IID_ISegmentList, list), S_OK);
  // Counts with a new iterator each time, because an iterator only goes forward. IsDone answers
  // S_FALSE, which is a success code, while a segment is left, so it has to be compared by value
  // rather than tested for failure.
  auto countSegments = [&] {
    Com<ISegmentListIterator> it;
    list->CreateIterator(it.Out());
    int k = 0;
    for (; it->IsDone() == S_FALSE; it->Advance()) ++k;
    return k;
  };
  EXPECT_EQ(countSegments(), 2);
  Com<IElementSegment> seg;
  // Multiple selection is still off, so adding one image replaces the two that the control range
  // had selected and the count falls from 2 to 1.
  ss->AddElementSegment(ById(p.doc, u"i1").get(), seg.Out());
  EXPECT_EQ(countSegments(), 1);
  VARIANT on;
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  EXPECT_EQ(p.Exec(IDM_MULTIPLESELECTION, &on), S_OK);
  // The flags are compared exactly: the switch is supported and enabled, and latched now that it
  // is on.
  EXPECT_EQ(p.Status(IDM_MULTIPLESELECTION), OLECMDF_SUPPORTED | OLECMDF_ENABLED | OLECMDF_LATCHED);
  Com<IElementSegment> seg2;
  // With the switch on, the second image joins the first. Both segments are elements, so the list
  // as a whole still counts as a control selection.
  ss->AddElementSegment(ById(p.doc, u"i2").get(), seg2.Out());
  EXPECT_EQ(countSegments(), 2);
  SELECTION_TYPE st;
  list->GetType(&st);
  EXPECT_EQ(st, SELECTION_TYPE_Control);
  // A segment is removed by the object that was returned when it was added, so the caller has to
  // keep that object for as long as it may want to take the segment out.
  EXPECT_EQ(ss->RemoveSegment(seg.get()), S_OK);
  EXPECT_EQ(countSegments(), 1);
  // Setting the type to none also drops the segment that was left, so the list then reports no
  // selection.
  ss->SetSelectionType(SELECTION_TYPE_None, nullptr);
  list->GetType(&st);
  EXPECT_EQ(st, SELECTION_TYPE_None);
}

TEST(HtmlMarkup, PointersCompareMoveAndGiveTheirScope) {
  Page p("<p id=a>ab</p><p id=b>cd</p>");
  Com<IMarkupServices> ms;
  ASSERT_EQ(p.doc.Query(IID_IMarkupServices, ms), S_OK);
  Com<IMarkupPointer> x, y;
  ms->CreateMarkupPointer(x.Out());
  ms->CreateMarkupPointer(y.Out());
  BOOL positioned = TRUE;
  // A new pointer is nowhere in the document until it is moved there. The flag starts as TRUE so
  // that the check fails if the call writes nothing.
  x->IsPositioned(&positioned);
  EXPECT_FALSE(positioned);
  // The pointer x goes just inside the first paragraph and y just before the tag of the second,
  // outside both. They lie on different levels of the tree, so the order between them is that of
  // the document and not of siblings.
  x->MoveAdjacentToElement(ById(p.doc, u"a").get(), ELEM_ADJ_AfterBegin);
  y->MoveAdjacentToElement(ById(p.doc, u"b").get(), ELEM_ADJ_BeforeBegin);
  BOOL r = FALSE;
  x->IsLeftOf(y.get(), &r);
  EXPECT_TRUE(r);
  y->IsRightOfOrEqualTo(x.get(), &r);
  EXPECT_TRUE(r);
  Com<IHTMLElement> scope;
  x->CurrentScope(scope.Out());
  Bstr id;
  scope->get_id(id.Out());
  EXPECT_EQ(lvtest::Utf8(id.Str()), "a");
  // Cluster moves over the rendered text: a, b, the break, then into "cd".
  for (int i = 0; i < 3; ++i) EXPECT_EQ(x->MoveUnit(MOVEUNIT_NEXTCLUSTERBEGIN), S_OK);
  // After three steps, over "a", "b" and the break, the pointer stands before "c". Its scope is
  // now the second paragraph, although no step went over a tag as such.
  x->CurrentScope(scope.Out());
  scope->get_id(id.Out());
  EXPECT_EQ(lvtest::Utf8(id.Str()), "b");
  y->MoveToPointer(x.get());
  x->IsEqualTo(y.get(), &r);
  EXPECT_TRUE(r);
  // Selection services give segments their pointers.
  Com<ISelectionServices> ss;
  p.doc.Query(IID_ISelectionServices, ss);
  Com<ISegment> seg;
  Com<IMarkupPointer> s0, e0;
  ms->CreateMarkupPointer(s0.Out());
  ms->CreateMarkupPointer(e0.Out());
  s0->MoveAdjacentToElement(ById(p.doc, u"a").get(), ELEM_ADJ_AfterBegin);
  e0->MoveAdjacentToElement(ById(p.doc, u"b").get(), ELEM_ADJ_BeforeEnd);
  ASSERT_EQ(ss->AddSegment(s0.get(), e0.get(), seg.Out()), S_OK);
  Com<IMarkupPointer> s1, e1;
  // GetPointers does not create pointers: it moves the ones it is given to the segment's ends.
  // Both must therefore exist before the call, placed or not.
  ms->CreateMarkupPointer(s1.Out());
  ms->CreateMarkupPointer(e1.Out());
  seg->GetPointers(s1.get(), e1.get());
  s1->IsEqualTo(s0.get(), &r);
  EXPECT_TRUE(r);
}

TEST(HtmlUndo, NestedUnitsUndoAndRedoOneUnitEach) {
  Page p("<p id=a>x</p>");
  Com<IMarkupServices> ms;
  p.doc.Query(IID_IMarkupServices, ms);
  Com<IServiceProvider> sp;
  p.doc.Query(IID_IServiceProvider, sp);
  Com<IOleUndoManager> um;
  ASSERT_EQ(sp->QueryService(SID_SOleUndoManager, IID_IOleUndoManager, um.OutVoid()), S_OK);
  Bstr d;
  EXPECT_EQ(um->GetLastUndoDescription(d.Out()), E_FAIL);
  auto a = ById(p.doc, u"a");
  // The inner unit opened below is folded into this one: its End closes only the inner level, and
  // the title and the content become one step for the user.
  ms->BeginUndoUnit(u"Outer");
  Bstr t1(u"one");
  a->put_title(t1);
  ms->BeginUndoUnit(u"Inner");
  Bstr h(u"<b>y</b>");
  a->put_innerHTML(h);
  ms->EndUndoUnit();
  ms->EndUndoUnit();
  // Both units are closed by now, so a third End has nothing to match and is refused instead of
  // disturbing the history.
  EXPECT_EQ(ms->EndUndoUnit(), E_UNEXPECTED);
  ms->BeginUndoUnit(u"LV:SkipUndo");
  Bstr t2(u"two");
  a->put_title(t2);
  ms->EndUndoUnit();
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\" title=\"two\"><B>y</B></P>");
  // Undo repeated while the top is "LV:SkipUndo": two undos, then the loop ends.
  int undos = 0;
  // First round: the top is "LV:SkipUndo", one undo takes the title back to "one" and the loop
  // goes on. Second round: the top is "Outer", its undo takes back both the title and the content,
  // and the loop stops. The description must be read before the undo, which removes that unit from
  // the top.
  for (;;) {
    Bstr desc;
    if (um->GetLastUndoDescription(desc.Out()) != S_OK) break;
    EXPECT_EQ(p.Exec(IDM_UNDO), S_OK);
    ++undos;
    if (desc.Str() != u"LV:SkipUndo") break;
  }
  EXPECT_EQ(undos, 2);
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">x</P>");
  // With the history empty the command fails rather than reporting a success that changed nothing.
  EXPECT_EQ(p.Exec(IDM_UNDO), E_FAIL);
  EXPECT_EQ(um->GetLastRedoDescription(d.Out()), S_OK);
  // The unit undone last is redone first, so the redo side has "Outer" on top. Redoing it brings
  // back the title "one" and the bold text in one step.
  EXPECT_EQ(lvtest::Utf8(d.Str()), "Outer");
  EXPECT_EQ(p.Exec(IDM_REDO), S_OK);
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\" title=\"one\"><B>y</B></P>");
  // A change outside any unit is a unit of its own.
  Bstr t3(u"three");
  a->put_className(t3);
  EXPECT_EQ(p.Exec(IDM_UNDO), S_OK);
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\" title=\"one\"><B>y</B></P>");
}

// A run of typing is one unit that keeps its node's text once before and once after, not
// twice per key: the history stays the size of the text, and the unit undoes and redoes
// whole.
TEST(HtmlUndo, ARunOfTypingKeepsItsTextOnceBeforeAndOnceAfter) {
  html::Ref<html::Document> doc = html::ParseDocument("<p id=a>start</p><p id=b>b</p>");
  // The test makes its own editing context on the document and uses the undo manager directly.
  // This gives access to Reopen and UndoBytes, which are not reached through the COM interfaces.
  html::EditContext context(*doc);
  html::UndoManager& undo = context.Undo();
  auto* text = static_cast<html::CharacterData*>(doc->FindById(u"a")->FirstChild());
  constexpr int kKeys = 2000;
  undo.Begin(u"Typing");
  // The unit is begun once, and every later key reopens it, changes the text and closes it again.
  // There is a closed unit between any two keys, as there would be while a user types, and yet all
  // 2000 keys must end up in it.
  for (int i = 0; i < kKeys; ++i) {
    if (i > 0) {
      ASSERT_TRUE(undo.Reopen());
    }
    text->SetData(text->Data() + u"x");
    undo.End();
  }
  // The final text has 5 + 2000 code units, which is 4010 bytes, so the history may hold at most
  // 8020. Keeping the full text for every key would grow with the square of the number of keys.
  const size_t finalBytes = text->Data().size() * sizeof(char16_t);
  EXPECT_LE(undo.UndoBytes(), 2 * finalBytes) << "kept per key instead of once";
  // Another node's change in the same unit stays a change of its own, in its place.
  undo.Reopen();
  // A change to a second node falls between two changes of the first. The unit has to keep them in
  // order and not merge the last one over it, so that undo and redo go through the nodes
  // correctly.
  static_cast<html::CharacterData*>(doc->FindById(u"b")->FirstChild())->SetData(u"bb");
  text->SetData(text->Data() + u"y");
  undo.End();
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(lvtest::Utf8(text->Data()), "start");
  EXPECT_EQ(lvtest::Utf8(static_cast<html::CharacterData*>(doc->FindById(u"b")->FirstChild())->Data()), "b");
  // Nothing is left to undo after one step, which shows that the 2000 keys and the change in the
  // other paragraph were one unit.
  EXPECT_FALSE(undo.CanUndo());
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(text->Data(), u"start" + std::u16string(kKeys, u'x') + u"y");
}

// Splices of one text inside a unit are kept as one splice where they meet (typing on,
// backspacing into the old text, deleting ahead, retyping over a selection) and apart where
// they do not: every sequence undoes to the text before it and redoes to the text after,
// and a run of typed keys keeps only what it typed.
TEST(HtmlUndo, SplicesOfOneTextUndoAndRedoAsOneUnit) {
  // Replaces count code units at offset by text, so a count of 0 inserts and an empty text
  // deletes. The largest size_t as offset marks a step that sets the node's whole text instead.
  struct Splice {
    size_t offset, count;
    const char16_t* text;
  };
  // Offsets refer to the text as the earlier splices left it. In "apart, then joining both",
  // "start text" becomes "s1tart text", then "s1tart te2xt", and removing 7 units at 2 joins the
  // two insertions to "s12xt".
  struct Case {
    const char* name;
    std::vector<Splice> splices;
    const char16_t* after;
  } cases[] = {
      {"typing on", {{5, 0, u"a"}, {6, 0, u"b"}, {7, 0, u"c"}}, u"startabc text"},
      {"typing then backspacing into the old text",
       {{5, 0, u"ab"}, {6, 1, u""}, {5, 1, u""}, {4, 1, u""}},
       u"star text"},
      {"deleting ahead then typing", {{5, 1, u""}, {5, 1, u""}, {5, 0, u"X"}}, u"startXext"},
      {"over a selection, then past its end", {{2, 5, u"Z"}, {3, 2, u"YY"}}, u"stZYYt"},
      {"a wider splice over the last", {{4, 1, u"QQ"}, {2, 6, u""}}, u"stext"},
      {"apart, then joining both", {{1, 0, u"1"}, {9, 0, u"2"}, {2, 7, u""}}, u"s12xt"},
      {"the whole text set between splices", {{0, 0, u"<"}, {~size_t{0}, 0, u"new"}, {3, 0, u">"}}, u"new>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    html::Ref<html::Document> doc = html::ParseDocument("<p id=a>start text</p>");
    // A fresh document and context for each case keep one sequence from leaving units in the
    // history of the next, which the check of CanUndo depends on.
    html::EditContext context(*doc);
    html::UndoManager& undo = context.Undo();
    auto* text = static_cast<html::CharacterData*>(doc->FindById(u"a")->FirstChild());
    undo.Begin(u"Typing");
    for (size_t i = 0; i < c.splices.size(); ++i) {
      if (i > 0) {
        ASSERT_TRUE(undo.Reopen());
      }
      const Splice& s = c.splices[i];
      if (s.offset == ~size_t{0})
        text->SetData(s.text);
      else
        text->ReplaceData(s.offset, s.count, s.text);
      undo.End();
    }
    // Checked before the undo, so that a mistake in the expected text is not mistaken for a fault
    // in the history. A failed ASSERT ends the test here, as the steps below would mean nothing.
    ASSERT_EQ(text->Data(), c.after);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(lvtest::Utf8(text->Data()), "start text");
    EXPECT_FALSE(undo.CanUndo());
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(text->Data(), c.after);
  }
  // A long run keeps the keys it typed and what they replaced, not the text around them.
  html::Ref<html::Document> doc = html::ParseDocument("<p id=a>" + std::string(5000, 'o') + "</p>");
  html::EditContext context(*doc);
  auto* text = static_cast<html::CharacterData*>(doc->FindById(u"a")->FirstChild());
  context.Undo().Begin(u"Typing");
  for (size_t i = 0; i < 100; ++i) {
    if (i > 0) {
      ASSERT_TRUE(context.Undo().Reopen());
    }
    // The keys go into the middle of 5000 letters, each behind the one before it, so the
    // insertions meet and can be kept as one splice.
    text->ReplaceData(2500 + i, 0, u"x");
    context.Undo().End();
  }
  // The 100 typed keys take 200 bytes and the limit is 400. One copy of the text around them would
  // take 10000 bytes, so the limit tells clearly which of the two is kept.
  EXPECT_LE(context.Undo().UndoBytes(), 200 * sizeof(char16_t)) << "the node's whole text kept";
  ASSERT_TRUE(context.Undo().Undo());
  EXPECT_EQ(text->Data(), std::u16string(5000, u'o'));
}

TEST(HtmlCommands, FormatsToggleLatchAndUndo) {
  // from and length count rendered characters, with a break as one. In "a", "b", "c" as list
  // items, 2 and 1 select "b". Inline formats get a separate element in each paragraph they touch,
  // as in the row that strikes "ab" and "cd".
  struct Case {
    DWORD id;
    const char* markup;
    LONG from, length;
    const char* after;
  } cases[] = {
      {IDM_BOLD, "<p>abc def</p>", 0, 3, "<P><STRONG>abc</STRONG> def</P>"},
      {IDM_ITALIC, "<p>abc def</p>", 4, 3, "<P>abc <EM>def</EM></P>"},
      {IDM_UNDERLINE, "<p>abc</p>", 1, 1, "<P>a<U>b</U>c</P>"},
      {IDM_STRIKETHROUGH, "<p>ab</p><p>cd</p>", 0, 5, "<P><STRIKE>ab</STRIKE></P><P><STRIKE>cd</STRIKE></P>"},
      {IDM_BOLD, "<p><b>abc</b></p>", 0, 3, "<P>abc</P>"},
      {IDM_ORDERLIST, "<p>one</p><p>two</p>", 0, 7, "<OL><LI>one</LI><LI>two</LI></OL>"},
      {IDM_UNORDERLIST, "<ul><li>one</li></ul>", 0, 3, "<P>one</P>"},
      // Items taken out of the middle of a list split it: the page keeps its order.
      {IDM_UNORDERLIST, "<ul class=k><li>a</li><li>b</li><li>c</li></ul>", 2, 1,
       "<UL class=\"k\"><LI>a</LI></UL><P>b</P><UL class=\"k\"><LI>c</LI></UL>"},
      {IDM_ORDERLIST, "<ol><li>a</li><li>b</li><li>c</li><li>d</li></ol>", 2, 3,
       "<OL><LI>a</LI></OL><P>b</P><P>c</P><OL><LI>d</LI></OL>"},
      {IDM_ORDERLIST, "<ol><li>a</li><li>b</li></ol>", 2, 1, "<OL><LI>a</LI></OL><P>b</P>"},
      {IDM_INDENT, "<p>one</p>", 0, 3, "<BLOCKQUOTE><P>one</P></BLOCKQUOTE>"},
      {IDM_OUTDENT, "<blockquote><p>one</p></blockquote>", 0, 3, "<P>one</P>"},
  };
  for (const auto& c : cases) {
    Page p(c.markup);
    std::string before = p.BodyHtml();
    SelectChars(p, c.from, c.length);
    EXPECT_EQ(p.Status(c.id) & OLECMDF_ENABLED, OLECMDF_ENABLED) << c.markup;
    EXPECT_EQ(p.Exec(c.id), S_OK) << c.markup;
    EXPECT_EQ(p.BodyHtml(), c.after) << c.markup;
    // One undo must bring back the exact markup from before, so each command, however many
    // elements it wraps, splits or moves, has to record its work as a single unit.
    EXPECT_EQ(p.Exec(IDM_UNDO), S_OK);
    EXPECT_EQ(p.BodyHtml(), before) << c.markup;
  }
  Page p("<p>abc</p>");
  SelectChars(p, 0, 3);
  // The latched flag is read before and after the same command on the same selection, so the
  // change comes from the format alone. The list command must stay unlatched, because bold text is
  // no list.
  EXPECT_EQ(p.Status(IDM_BOLD) & OLECMDF_LATCHED, 0u);
  p.Exec(IDM_BOLD);
  EXPECT_EQ(p.Status(IDM_BOLD) & OLECMDF_LATCHED, OLECMDF_LATCHED);
  EXPECT_EQ(p.Status(IDM_ORDERLIST) & OLECMDF_LATCHED, 0u);
}

// The text of the document's selection.
std::string SelectedText(const Page& p) {
  Com<IHTMLSelectionObject> sel;
  p.doc->get_selection(sel.Out());
  Com<IDispatch> made;
  sel->createRange(made.Out());
  Com<IHTMLTxtRange> tr;
  // A selection of elements gives no text range. The question mark makes such a case show up as a
  // wrong text in the check rather than as a call through an empty pointer.
  if (made.Query(IID_IHTMLTxtRange, tr) != S_OK) return "?";
  return Text(tr.get());
}

// The list commands and Indent move the selected text into new blocks: the selection
// follows it, so the command's state latches and a second Exec undoes the first; a
// command that changes nothing answers so and leaves no undo unit.
TEST(HtmlCommands, BlockCommandsKeepTheSelection) {
  struct Case {
    // back is the command that reverses id. The list commands reverse themselves, while Indent
    // needs Outdent, which is why only the list rows are asked for the latched state.
    DWORD id, back;
    const char* markup;
    LONG from, length;
    const char* selected;
  } cases[] = {
      {IDM_ORDERLIST, IDM_ORDERLIST, "<p>one</p><p>two</p>", 0, 7, "one\r\ntwo"},
      {IDM_UNORDERLIST, IDM_UNORDERLIST, "<p>one two</p>", 4, 2, "tw"},
      {IDM_INDENT, IDM_OUTDENT, "<p>one</p><p>two</p>", 1, 4, "ne\r\nt"},
  };
  for (const auto& c : cases) {
    Page p(c.markup);
    std::string before = p.BodyHtml();
    SelectChars(p, c.from, c.length);
    EXPECT_EQ(p.Exec(c.id), S_OK) << c.markup;
    // In the last row, 1 and 4 select "n", "e", the break and "t", a selection with both ends
    // inside words. It has to cover the same characters after the paragraphs are moved into the
    // new block, and again after they are moved back.
    EXPECT_EQ(SelectedText(p), c.selected) << c.markup;
    if (c.id == c.back) {
      EXPECT_EQ(p.Status(c.id) & OLECMDF_LATCHED, OLECMDF_LATCHED) << c.markup;
    }
    EXPECT_EQ(p.Exec(c.back), S_OK) << c.markup;
    EXPECT_EQ(p.BodyHtml(), before) << c.markup;
    EXPECT_EQ(SelectedText(p), c.selected) << c.markup;
  }
  Page p("<p>one</p>");
  SelectChars(p, 0, 3);
  // The paragraph lies in no block that could be taken away, so the command answers that it is
  // disabled. An empty unit left in the history would make the user's next undo appear to do
  // nothing, hence the check that follows.
  EXPECT_EQ(p.Exec(IDM_OUTDENT), OLECMDERR_E_DISABLED);
  EXPECT_EQ(p.Exec(IDM_UNDO), E_FAIL);  // nothing to undo
  EXPECT_EQ(p.BodyHtml(), "<P>one</P>");
}

TEST(HtmlCommands, FontValuesApplyAndRead) {
  Page p("<p>abc</p>");
  SelectChars(p, 0, 3);
  VARIANT in, out;
  in.vt = VT_BSTR;
  // The variant owns this string, so it has to be cleared before vt is set to a number. After that
  // change VariantClear would no longer see a string to free.
  in.bstrVal = platform::SysAllocString(u"Arial");
  EXPECT_EQ(p.Exec(IDM_FONTNAME, &in), S_OK);
  platform::VariantClear(&in);
  in.vt = VT_I4;
  in.lVal = 5;
  EXPECT_EQ(p.Exec(IDM_FONTSIZE, &in), S_OK);
  in.lVal = 9;
  // HTML font sizes run from 1 to 7, so 9 is refused. The markup checked below still has size 5,
  // which shows that the refused value left nothing behind.
  EXPECT_EQ(p.Exec(IDM_FONTSIZE, &in), E_INVALIDARG);
  // A COLORREF holds red in its lowest byte, so 0x0000FF is red, while HTML writes red first as
  // "#ff0000". The value has to be turned around when it is applied and again when it is read
  // back.
  in.lVal = 0x0000FF;  // red as a COLORREF
  EXPECT_EQ(p.Exec(IDM_FORECOLOR, &in), S_OK);
  // The three commands share one FONT element: each later one adds its attribute to the element
  // already around the text instead of nesting another.
  EXPECT_EQ(p.BodyHtml(), "<P><FONT face=\"Arial\" size=\"5\" color=\"#ff0000\">abc</FONT></P>");
  platform::VariantInit(&out);
  EXPECT_EQ(p.Exec(IDM_FORECOLOR, nullptr, &out), S_OK);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 0x0000FF);
  EXPECT_EQ(p.Exec(IDM_FONTSIZE, nullptr, &out), S_OK);
  EXPECT_EQ(out.lVal, 5);
  // The out variant now holds a string that the caller owns, so it is cleared at the end. The
  // numbers read before it needed no release.
  EXPECT_EQ(p.Exec(IDM_FONTNAME, nullptr, &out), S_OK);
  EXPECT_EQ(lvtest::Utf8(std::u16string(out.bstrVal)), "Arial");
  platform::VariantClear(&out);
}

TEST(HtmlCommands, StatusOfSeveralIdsSwitchesAndForwarding) {
  Page p("<p>abc</p>");
  // Nothing is selected and nothing was changed, so Copy and Undo are known but not enabled, while
  // Select All can run at any time here. The number 9999 stands for a command that the document
  // does not know, and its flags stay 0.
  OLECMD cmds[] = {{IDM_COPY, 0}, {IDM_SELECTALL, 0}, {IDM_UNDO, 0}, {IDM_PRINT, 0}, {9999, 0}};
  ASSERT_EQ(p.Commands()->QueryStatus(&CGID_MSHTML, 5, cmds, nullptr), S_OK);
  EXPECT_EQ(cmds[0].cmdf, OLECMDF_SUPPORTED);
  EXPECT_EQ(cmds[1].cmdf, OLECMDF_SUPPORTED | OLECMDF_ENABLED);
  EXPECT_EQ(cmds[2].cmdf, OLECMDF_SUPPORTED);
  EXPECT_EQ(cmds[3].cmdf, OLECMDF_SUPPORTED);
  EXPECT_EQ(cmds[4].cmdf, 0u);
  GUID other = IID_IDispatch;
  // A different command group is refused as a whole, with an error of its own. An unknown number
  // inside the right group, by contrast, still lets QueryStatus succeed.
  EXPECT_EQ(p.Commands()->QueryStatus(&other, 5, cmds, nullptr), OLECMDERR_E_UNKNOWNGROUP);
  EXPECT_EQ(p.Exec(9999), OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(p.Exec(IDM_PROPERTIES), S_OK);
  EXPECT_EQ(p.Exec(IDM_PRINT), OLECMDERR_E_DISABLED);
  DWORD forwarded = 0;
  // Before a handler is set, Print answers that it is disabled. Once it is set, Find reaches it
  // and its result becomes the command's. The handler writes to a local variable by reference, so
  // it must not be called after the test ends.
  html::SetHostCommandHandler(*p.d, [&](DWORD id, VARIANT*, VARIANT*) {
    forwarded = id;
    return S_OK;
  });
  EXPECT_EQ(p.Exec(IDM_FIND), S_OK);
  EXPECT_EQ(forwarded, IDM_FIND);
  // These four are switches of the document and not actions. Each starts off, is turned on by a
  // true VT_BOOL and then shows as latched, without a selection being needed.
  for (DWORD id : {IDM_SHOWZEROBORDERATDESIGNTIME, IDM_ATOMICSELECTION, IDM_DISABLE_EDITFOCUS_UI, IDM_KEEPSELECTION}) {
    EXPECT_EQ(p.Status(id) & OLECMDF_LATCHED, 0u);
    VARIANT on;
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    EXPECT_EQ(p.Exec(id, &on), S_OK);
    EXPECT_EQ(p.Status(id) & OLECMDF_LATCHED, OLECMDF_LATCHED) << id;
  }
  p.Exec(IDM_SELECTALL);
  Com<IHTMLSelectionObject> sel;
  p.doc->get_selection(sel.Out());
  Bstr type;
  sel->get_type(type.Out());
  EXPECT_EQ(lvtest::Utf8(type.Str()), "Text");
  p.Exec(IDM_CLEARSELECTION);
  sel->get_type(type.Out());
  EXPECT_EQ(lvtest::Utf8(type.Str()), "None");
}

TEST(HtmlClipboard, CopyCutPasteAndTheHtmlFormatBlock) {
  html::MemoryClipboard clip;
  // The clipboard is set for the whole process and is only borrowed here. The test has to set it
  // back to null before clip goes out of scope, or later tests would use a pointer to a dead
  // object.
  html::SetClipboard(&clip);
  Page p("<p>one <b>two</b> three</p>");
  auto r = SelectChars(p, 4, 3);
  EXPECT_EQ(p.Exec(IDM_COPY), S_OK);
  std::string block;
  ASSERT_TRUE(clip.ReadHtml(block));
  EXPECT_EQ(lvtest::Utf8(html::FragmentOfHtmlFormat(block)), "two");
  // The header's offsets point at the fragment.
  auto num = [&](const char* key) { return std::stoi(block.substr(block.find(key) + std::strlen(key), 10)); };
  EXPECT_EQ(block.substr(size_t(num("StartFragment:")), size_t(num("EndFragment:") - num("StartFragment:"))), "two");
  EXPECT_EQ(block.substr(size_t(num("StartHTML:")), 6), "<HTML>");
  std::u16string text;
  clip.ReadText(text);
  EXPECT_EQ(lvtest::Utf8(text), "two");
  EXPECT_EQ(p.Exec(IDM_CUT), S_OK);
  // Cutting takes the text and leaves the emptied B element where it was. The undo and later paste
  // steps therefore work on a page that still has its structure.
  EXPECT_EQ(p.BodyHtml(), "<P>one <B></B> three</P>");
  const int writes = clip.writes;
  EXPECT_EQ(writes, 2) << "copy and cut each write once";
  // The selected "one" is replaced by the clipboard's "two", which was put there by the cut. The
  // empty B is not touched, as it lies behind the selection.
  SelectChars(p, 0, 3);
  EXPECT_EQ(p.Exec(IDM_PASTE), S_OK);
  EXPECT_EQ(p.BodyHtml(), "<P>two <B></B> three</P>");
  // A block handed to paste is pasted without touching the clipboard, and scripts go.
  std::string kept = block;
  VARIANT in;
  in.vt = VT_BSTR;
  in.bstrVal = platform::SysAllocString(u"<span onmouseover=\"x()\">s</span><script>x()</script>");
  SelectChars(p, 0, 0);
  EXPECT_EQ(p.Exec(IDM_PASTE, &in), S_OK);
  platform::VariantClear(&in);
  EXPECT_EQ(p.BodyHtml(), "<P><SPAN>s</SPAN>two <B></B> three</P>");
  clip.ReadHtml(block);
  EXPECT_EQ(block, kept);
  EXPECT_EQ(clip.writes, writes) << "a paste never writes the clipboard";
  // An "HTML Format" block handed in pastes only its fragment: no header, no markers.
  std::u16string formatted = platform::FromUtf8(html::MakeHtmlFormat(u"<i>f</i>"));
  // The variant was cleared above and is empty, so it can take a new string without losing one.
  // The type must be set again, since clearing also resets vt.
  in.vt = VT_BSTR;
  in.bstrVal = platform::SysAllocString(formatted.c_str());
  SelectChars(p, 0, 0);
  EXPECT_EQ(p.Exec(IDM_PASTE, &in), S_OK);
  platform::VariantClear(&in);
  EXPECT_EQ(p.BodyHtml(), "<P><SPAN><I>f</I>s</SPAN>two <B></B> three</P>");
  // A header with lying numbers is never trusted; text pastes as text.
  EXPECT_EQ(
      lvtest::Utf8(html::FragmentOfHtmlFormat("StartFragment:0000099999<!--StartFragment-->ok<!--EndFragment-->")),
      "ok");
  // The two markers are in the wrong order, so there is no text between a start and an end. The
  // answer is an empty fragment, not a length that runs below zero.
  EXPECT_EQ(html::FragmentOfHtmlFormat("<!--EndFragment--><!--StartFragment-->"), u"");
  html::SetClipboard(nullptr);
}

// A designer that answers S_FALSE to every call, which leaves the event to others. The test needs
// it only as an object that can be added, listed in order and removed.
struct Designer : html::detail::ComObject<IHTMLEditDesigner> {
  HRESULT PreHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  // Maps an interface id to this object, or to null for one it does not have. The cast matters
  // because the caller gets a void pointer, which must already point at the right base.
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLEditDesigner
               ? static_cast<IHTMLEditDesigner*>(this)
               : nullptr;
  }
};

struct Log {
  std::vector<std::string> lines;
};

// Records its life in the log, so that a test can compare the order of calls as a list of strings.
// It offers IHTMLPainter besides IElementBehavior, which is how it comes to be counted among an
// element's painters.
struct Behavior : html::detail::ComObject<IElementBehavior, IHTMLPainter> {
  explicit Behavior(Log& l) : log(l) {}
  // A reference and not a copy: the behaviour writes to the test's log until it is detached or
  // destroyed. The log has to be declared outside the page's scope so that it outlives the page.
  Log& log;
  HRESULT Init(IElementBehaviorSite* site) override {
    Com<IHTMLElement> e;
    site->GetElement(e.Out());
    Bstr id;
    e->get_id(id.Out());
    Com<IHTMLPaintSite> paint;
    // The line tells which element the behaviour was put on and whether its site also offers the
    // paint interface. For the span s it reads "init s paint".
    log.lines.push_back("init " + lvtest::Utf8(id.Str()) +
                        (site->QueryInterface(IID_IHTMLPaintSite, paint.OutVoid()) == S_OK ? " paint" : ""));
    return S_OK;
  }
  HRESULT Notify(LONG event, VARIANT*) override {
    log.lines.push_back("notify " + std::to_string(event));
    return S_OK;
  }
  HRESULT Detach() override {
    log.lines.push_back("detach");
    return S_OK;
  }
  HRESULT Draw(RECT, RECT, LONG, HDC, void*) override { return S_OK; }
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO*) override { return E_NOTIMPL; }
  HRESULT HitTestPoint(POINT, BOOL*, LONG*) override { return E_NOTIMPL; }
  void* Find(REFIID riid) override {
    // The object has two COM bases and so could return two different IUnknown pointers. COM
    // compares objects by that pointer, so the answer always goes through IElementBehavior.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehavior)
      return static_cast<IElementBehavior*>(this);
    if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
    return nullptr;
  }
};

struct Factory : html::detail::ComObject<IElementBehaviorFactory> {
  explicit Factory(Log& l) : log(l) {}
  Log& log;
  // Makes a new behaviour for each call, with one reference that passes to the caller. The name is
  // logged as it arrives, so the test can see that the whole string "#lv#painter" reaches the
  // factory.
  HRESULT FindBehavior(BSTR name, BSTR, IElementBehaviorSite*, IElementBehavior** b) override {
    log.lines.push_back("find " + lvtest::Utf8(std::u16string(name)));
    *b = new Behavior(log);
    (*b)->AddRef();
    return S_OK;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehaviorFactory
               ? static_cast<IElementBehaviorFactory*>(this)
               : nullptr;
  }
};

// A factory as addBehavior takes it, with a reference of its own (VariantClear lets go).
VARIANT FactoryVariant(IElementBehaviorFactory* factory) {
  VARIANT v;
  v.vt = VT_UNKNOWN;
  v.punkVal = factory;
  factory->AddRef();
  return v;
}

// Records the ids of the events it is sent, in order. Events arrive through IDispatch, so Invoke
// is the only method that needs a body here.
struct Sink : html::detail::ComObject<IDispatch> {
  std::vector<DISPID> calls;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    calls.push_back(id);
    return S_OK;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
};

TEST(HtmlEditHooks, DesignersBehavioursAndEventSources) {
  // Declared before the inner block, because the second behaviour is detached only when the page
  // is destroyed at the end of that block. The line it writes then is part of the expected list.
  Log log;
  {
    Page p("<div id=d><span id=s>x</span></div>");
    Com<IServiceProvider> sp;
    p.doc.Query(IID_IServiceProvider, sp);
    Com<IHTMLEditServices> es;
    sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, es.OutVoid());
    Com<IHTMLEditDesigner> d1, d2;
    *d1.Out() = new Designer;
    d1->AddRef();
    *d2.Out() = new Designer;
    d2->AddRef();
    es->AddDesigner(d1.get());
    es->AddDesigner(d2.get());
    auto designers = html::DesignersOf(*p.d);
    ASSERT_EQ(designers.size(), 2u);
    // The list keeps the order in which the designers were added. That matters because the first
    // one is then removed, and a second removal of the same designer must be refused.
    EXPECT_EQ(designers[0], d1.get());
    EXPECT_EQ(es->RemoveDesigner(d1.get()), S_OK);
    EXPECT_EQ(es->RemoveDesigner(d1.get()), E_INVALIDARG);

    auto span = ById(p.doc, u"s");
    Com<IHTMLElement2> s2;
    span.Query(IID_IHTMLElement2, s2);
    VARIANT fv = FactoryVariant(new Factory(log));
    Bstr url(u"#lv#painter");
    LONG cookie = 0;
    ASSERT_EQ(s2->addBehavior(url, &fv, &cookie), S_OK);
    EXPECT_NE(cookie, 0);
    // The plain pointer stays good after the span is taken out of the page, because the span
    // variable above still holds a reference. That is what allows its painters to be read once
    // more below.
    auto* se = static_cast<html::Element*>(html::NodeFromInterface(span.get()));
    EXPECT_EQ(html::PaintersOf(*se).size(), 1u);
    // The element leaves: the behaviour is detached.
    Bstr empty(u"");
    ById(p.doc, u"d")->put_innerHTML(empty);
    // Detaching happens when the element leaves the tree and not when it is destroyed: the element
    // is still alive here and already has no painter.
    EXPECT_TRUE(html::PaintersOf(*se).empty());
    // A second behaviour stays until the document goes.
    auto div = ById(p.doc, u"d");
    Com<IHTMLElement2> d2e;
    div.Query(IID_IHTMLElement2, d2e);
    // The same factory variant serves a second element. It is cleared directly after this call, so
    // the test gives up its own reference while the behaviour lives on.
    ASSERT_EQ(d2e->addBehavior(url, &fv, &cookie), S_OK);
    platform::VariantClear(&fv);

    // The default event source.
    Com<IProvideClassInfo2> ci;
    ASSERT_EQ(div.Query(IID_IProvideClassInfo2, ci), S_OK);
    GUID g;
    // A script engine asks for the default source in this way to learn which event interface to
    // connect to. The id it gets is then used to find the connection point, so the two answers
    // must agree.
    ci->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &g);
    EXPECT_TRUE(g == DIID_HTMLElementEvents2);
    Com<IConnectionPointContainer> cpc;
    div.Query(IID_IConnectionPointContainer, cpc);
    Com<IConnectionPoint> cp;
    ASSERT_EQ(cpc->FindConnectionPoint(g, cp.Out()), S_OK);
    auto* sink = new Sink;
    sink->AddRef();
    DWORD adv = 0;
    ASSERT_EQ(cp->Advise(sink, &adv), S_OK);
    auto* de = static_cast<html::Element*>(html::NodeFromInterface(div.get()));
    // The result counts the sinks that were called: 1 for each event while the sink is connected,
    // and 0 once Unadvise has taken it off. A cookie is good for one Unadvise only.
    for (DISPID id : {-605, -606, -607}) EXPECT_EQ(html::FireElementEvent(*de, id), 1);
    EXPECT_EQ(sink->calls, (std::vector<DISPID>{-605, -606, -607}));
    EXPECT_EQ(cp->Unadvise(adv), S_OK);
    EXPECT_EQ(cp->Unadvise(adv), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(html::FireElementEvent(*de, -605), 0);
    // Gives back the reference taken after the sink was made. It comes last because the calls
    // recorded in the sink are read above.
    sink->Release();
  }
  // Both behaviours go through the same five steps: found, initialised, notified with 0 and then
  // 1, and detached. The first ends with the removal of the span and the second with the page.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"find #lv#painter", "init s paint", "notify 0", "notify 1", "detach",
                                      "find #lv#painter", "init d paint", "notify 0", "notify 1", "detach"}));
}

// Once a page's last reference goes its elements hear no more events: the sinks connected
// to them are let go of, also when something still holds the element (a behaviour holds
// its element and is the element's sink, and the two would keep each other and the page).
TEST(HtmlEditHooks, ConnectedSinksAreLetGoWithThePage) {
  std::vector<std::string> calls;
  Handler sink("sink", &calls);
  // Holds the element beyond the end of the page, so the connection cannot be dropped merely
  // because the element dies. It has to be dropped because the page goes.
  Com<IHTMLElement> kept;
  {
    Page p("<div id=d>x</div>");
    ASSERT_EQ(ById(p.doc, u"d").Query(IID_IHTMLElement, kept), S_OK);
    Com<IConnectionPointContainer> cpc;
    ASSERT_EQ(kept.Query(IID_IConnectionPointContainer, cpc), S_OK);
    Com<IConnectionPoint> cp;
    ASSERT_EQ(cpc->FindConnectionPoint(DIID_HTMLElementEvents2, cp.Out()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(cp->Advise(&sink, &cookie), S_OK);
    // The connection holds exactly one reference to the sink. The count falling to 0 after the
    // block shows that this one was released.
    EXPECT_EQ(sink.refs(), 1u);
  }
  EXPECT_EQ(sink.refs(), 0u) << "the page's element still calls its sink";
  // The element can still be used, but an event fired at it reaches nobody. This also shows that
  // the list of sinks was emptied and not left pointing at released objects.
  EXPECT_EQ(html::FireElementEvent(*static_cast<html::Element*>(html::NodeFromInterface(kept.get())), -605), 0);
  EXPECT_TRUE(calls.empty());
}

// A behaviour as the form painters are: it holds its element, is the element's sink and
// stays connected after Detach.
struct ConnectedBehavior : Behavior {
  using Behavior::Behavior;
  // Written when the object is destroyed, which "detach" does not show. It is the sign that no
  // cycle of references keeps the behaviour alive.
  ~ConnectedBehavior() override { log.lines.push_back("gone"); }
  // Sets up the cycle on purpose: the behaviour holds the element, the element's connection point
  // holds the behaviour as its sink, and the cookie is dropped so that the behaviour cannot
  // disconnect itself. It writes no "init" line, so the expected logs here start with the
  // notifications.
  HRESULT Init(IElementBehaviorSite* site) override {
    site->GetElement(element.Out());
    Com<IConnectionPointContainer> cpc;
    element.Query(IID_IConnectionPointContainer, cpc);
    cpc->FindConnectionPoint(DIID_HTMLElementEvents2, point.Out());
    DWORD cookie = 0;
    // The behaviour has two bases derived from IUnknown, so the cast has to name one of them. It
    // is the same one that Find returns for IUnknown.
    point->Advise(static_cast<IElementBehavior*>(this), &cookie);
    return S_OK;
  }
  Com<IHTMLElement> element;
  Com<IConnectionPoint> point;
};

struct ConnectedFactory : Factory {
  using Factory::Factory;
  // Unlike the factory it derives from, it does not log the lookup. The lists expected below
  // therefore contain no "find" lines.
  HRESULT FindBehavior(BSTR, BSTR, IElementBehaviorSite*, IElementBehavior** b) override {
    *b = new ConnectedBehavior(log);
    (*b)->AddRef();
    return S_OK;
  }
};

// A behaviour goes with its element's place in the page (the element taken out) or with the
// page, and with it its connection to the element's events: the two do not keep each other.
TEST(HtmlEditHooks, ABehaviourConnectedToItsElementGoesWithIt) {
  Log log;
  {
    Page p("<div id=d><span id=s>x</span></div><p id=q>y</p>");
    VARIANT fv = FactoryVariant(new ConnectedFactory(log));
    Bstr url(u"#lv#painter");
    for (const char16_t* id : {u"s", u"q"}) {
      Com<IHTMLElement2> e2;
      ById(p.doc, id).Query(IID_IHTMLElement2, e2);
      LONG cookie = 0;
      ASSERT_EQ(e2->addBehavior(url, &fv, &cookie), S_OK);
    }
    platform::VariantClear(&fv);
    Bstr empty(u"");
    // Only the span s is taken out, so one "detach" and one "gone" must follow at once, while the
    // behaviour on the paragraph q stays until the page goes.
    ById(p.doc, u"d")->put_innerHTML(empty);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"notify 0", "notify 1", "notify 0", "notify 1", "detach", "gone"}));
  }
  EXPECT_EQ(log.lines.back(), "gone") << "the page went with its behaviour";
  // Two behaviours were made, and both must have been destroyed by now. The last line alone would
  // not show that, as it would read the same if only one of them had gone.
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "gone"), 2);
}

// A page whose every field has a behaviour, its cells' texts taken out one by one (as a
// formats pass clears them): each removal looks at the nodes it takes out, not at every
// behaviour and live point of the page, and the behaviours of what is taken out go with it.
TEST(HtmlEditHooks, RemovalsLookAtTheNodesTheyTakeOut) {
  Log log;
  // The counts for 200 and for 400 rows are kept side by side, so the test can judge how the work
  // grows with the page. Unlike a measured time, the counts do not depend on the machine.
  size_t checks[2] = {};
  for (int i : {0, 1}) {
    const int rows = i == 0 ? 200 : 400;
    std::string markup = "<table>";
    for (int r = 0; r < rows; ++r)
      markup += "<tr><td id=c" + std::to_string(r) + "><span id=s" + std::to_string(r) + ">x</span>" +
                std::to_string(r) + "</td></tr>";
    Page p(markup + "</table>");
    VARIANT fv = FactoryVariant(new Factory(log));
    Bstr url(u"#lv#painter");
    // One live pointer for each cell, kept until the end of the round. With the behaviours they
    // make up the things that a careless removal would search through each time.
    std::vector<Com<IMarkupPointer>> points(static_cast<size_t>(rows));
    Com<IMarkupServices> ms;
    p.doc.Query(IID_IMarkupServices, ms);
    for (int r = 0; r < rows; ++r) {
      Com<IHTMLElement2> e2;
      ById(p.doc, platform::FromUtf8("s" + std::to_string(r)).c_str()).Query(IID_IHTMLElement2, e2);
      LONG cookie = 0;
      ASSERT_EQ(e2->addBehavior(url, &fv, &cookie), S_OK);
      ms->CreateMarkupPointer(points[size_t(r)].Out());
      points[size_t(r)]->MoveAdjacentToElement(ById(p.doc, platform::FromUtf8("c" + std::to_string(r)).c_str()).get(),
                                               ELEM_ADJ_AfterBegin);
    }
    platform::VariantClear(&fv);
    // Building the page and placing the pointers may count checks as well. Taking the difference
    // leaves only those made by the removals.
    const size_t before = html::MutationChecks(*p.d);
    for (int r = 0; r < rows; ++r) {
      html::Element* cell = p.d->FindById(platform::FromUtf8("c" + std::to_string(r)));
      ASSERT_TRUE(cell && cell->LastChild());
      // The last child of a cell is its number, a plain text behind the span. The spans stay, so
      // all the behaviours are still there at the next check.
      cell->RemoveChild(*cell->LastChild());
    }
    checks[i] = html::MutationChecks(*p.d) - before;
    EXPECT_EQ(html::PaintersOf(*p.d).size(), size_t(rows));
    html::Element* first = p.d->FindById(u"c0");
    first->RemoveChild(*first->FirstChild());  // the span, and its behaviour with it
    EXPECT_EQ(html::PaintersOf(*p.d).size(), size_t(rows - 1));
  }
  // Twice the rows should cost about twice the checks. If each removal went through the whole
  // page, it would be four times as many, so the limit of three separates the two.
  EXPECT_LT(checks[1], 3 * checks[0]) << checks[0] << " checks for 200 removals, " << checks[1] << " for 400";
  // Limits the work of a single removal too: fewer than 8 checks on average, or 3200 for the 400
  // rows. Growth in proportion alone would also allow a large fixed cost for each removal.
  EXPECT_LT(checks[1], 8u * 400) << "a removal of one text looks at more than its own nodes";
}

TEST(HtmlCaret, CaretFollowsDisplayPointersAndHasNoLocationWithoutLayout) {
  Page p("<p id=a>abc</p>");
  Com<IDisplayServices> ds;
  ASSERT_EQ(p.doc.Query(IID_IDisplayServices, ds), S_OK);
  Com<IMarkupServices> ms;
  p.doc.Query(IID_IMarkupServices, ms);
  Com<IMarkupPointer> mp;
  ms->CreateMarkupPointer(mp.Out());
  mp->MoveAdjacentToElement(ById(p.doc, u"a").get(), ELEM_ADJ_AfterBegin);
  Com<IDisplayPointer> dp;
  ds->CreateDisplayPointer(dp.Out());
  // The caret is placed by way of a display pointer, which in turn is placed from a markup
  // pointer. The markup pointer keeps its position and serves as the reference for the comparison
  // below.
  ASSERT_EQ(dp->MoveToMarkupPointer(mp.get(), nullptr), S_OK);
  Com<IHTMLCaret> caret;
  ASSERT_EQ(ds->GetCaret(caret.Out()), S_OK);
  // The second argument makes the caret visible along with the move, which the check after it
  // confirms. Hiding it later changes only that state and not its position.
  EXPECT_EQ(caret->MoveCaretToPointerEx(dp.get(), TRUE, FALSE, CARET_DIRECTION_FORWARD), S_OK);
  BOOL visible = FALSE;
  caret->IsVisible(&visible);
  EXPECT_TRUE(visible);
  caret->Hide();
  caret->IsVisible(&visible);
  EXPECT_FALSE(visible);
  POINT pt{5, 5};
  // Coordinates come from a layout, and this page has none, so the call must fail instead of
  // handing back a made-up point.
  EXPECT_EQ(caret->GetLocation(&pt, TRUE), E_FAIL);
  Com<IMarkupPointer> back;
  ms->CreateMarkupPointer(back.Out());
  // Goes the other way, from the caret to a markup pointer. The result must equal the place the
  // caret was sent to, although the caret is hidden by now.
  caret->MoveMarkupPointerToCaret(back.get());
  BOOL eq = FALSE;
  back->IsEqualTo(mp.get(), &eq);
  EXPECT_TRUE(eq);
  // A range from the selection is collapsed at the caret: typing there would go into "a".
  Com<IHTMLSelectionObject> sel;
  p.doc->get_selection(sel.Out());
  Com<IDispatch> rd;
  sel->createRange(rd.Out());
  Com<IHTMLTxtRange> r;
  rd.Query(IID_IHTMLTxtRange, r);
  Bstr x(u"x");
  r->put_text(x);
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">xabc</P>");
}

TEST(HtmlTextRange, SurrogatePairsAreOneCharacter) {
  // U+1F600 between two letters: three characters as shown, four UTF-16 code units.
  Page p(
      "<p>a\xF0\x9F\x98\x80"
      "b</p>");
  auto r = p.Body();
  r->collapse(VARIANT_TRUE);
  // Two characters are the letter and the whole pair, which is three code units of UTF-16. A count
  // by code units would have stopped in the middle of the pair.
  EXPECT_EQ(Move(r.get(), u"end", u"character", 2), 2);
  EXPECT_EQ(Text(r.get()), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(Move(r.get(), u"end", u"character", 1000), 1);
  EXPECT_EQ(Move(r.get(), u"start", u"character", 1), 1);
  EXPECT_EQ(Text(r.get()),
            "\xF0\x9F\x98\x80"
            "b");
  // Taking one character off the end removes the "b", so the range holds just the pair. The text
  // is compared as UTF-8, where half a pair could not be equal to it.
  EXPECT_EQ(Move(r.get(), u"end", u"character", -1), -1);
  EXPECT_EQ(Text(r.get()), "\xF0\x9F\x98\x80") << "never half a pair";
  r->collapse(VARIANT_TRUE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  Bstr unit(u"character");
  // The range is collapsed directly before the pair, and growing it to a character must take in
  // both halves. It is the same rule as for moves, reached through another call.
  r->expand(unit, &ok);
  EXPECT_EQ(Text(r.get()), "\xF0\x9F\x98\x80");
  auto all = p.Body();
  all->collapse(VARIANT_FALSE);
  EXPECT_EQ(Move(all.get(), u"move", u"character", -1000000), -3);
}

TEST(HtmlTextRange, ElementTextExpandComparisonsAndRangeCommands) {
  html::MemoryClipboard clip;
  html::SetClipboard(&clip);
  Page p("<p id=a>one two</p><p id=b>three four</p>");
  // An element's text is its own: no break before or after it.
  auto r = p.Body();
  // One range is moved to both paragraphs in turn, so the second text also shows that nothing of
  // the earlier position remains.
  for (auto [id, text] : {std::pair{u"a", "one two"}, std::pair{u"b", "three four"}}) {
    EXPECT_EQ(r->moveToElementText(ById(p.doc, id).get()), S_OK);
    EXPECT_EQ(Text(r.get()), text);
  }
  // Duplicates are equal and inside; "word" expands to the word and its blank.
  Com<IHTMLTxtRange> d;
  ASSERT_EQ(r->duplicate(d.Out()), S_OK);
  VARIANT_BOOL yes = VARIANT_FALSE;
  r->isEqual(d.get(), &yes);
  EXPECT_TRUE(yes);
  d->collapse(VARIANT_TRUE);
  Move(d.get(), u"move", u"character", 2);
  // A collapsed range two characters into "three" counts as lying inside r. Asked the other way
  // round, the small range does not contain the large one.
  r->inRange(d.get(), &yes);
  EXPECT_TRUE(yes);
  d->inRange(r.get(), &yes);
  EXPECT_FALSE(yes);
  Bstr word(u"word"), textedit(u"textedit"), bad(u"paragraph");
  EXPECT_EQ(d->expand(word, &yes), S_OK);
  EXPECT_EQ(Text(d.get()), "three ");
  EXPECT_EQ(d->expand(textedit, &yes), S_OK);
  EXPECT_EQ(Text(d.get()), "one two\r\nthree four");
  EXPECT_EQ(d->expand(bad, &yes), E_INVALIDARG);
  // Expanding by an unknown unit is reported as an error, and moving by one leaves the count at 0.
  // The helper does not show the HRESULT of the move, only that nothing was moved.
  EXPECT_EQ(Move(d.get(), u"move", u"paragraph", 1), 0);

  // The range's own commands act on its text and leave it where the command did.
  auto cmd = [&](IHTMLTxtRange* range, const char16_t* name) {
    Bstr n(name);
    VARIANT none;
    platform::VariantInit(&none);
    VARIANT_BOOL done = VARIANT_FALSE;
    EXPECT_EQ(range->execCommand(n, VARIANT_FALSE, none, &done), S_OK) << lvtest::Utf8(name);
    return done != VARIANT_FALSE;
  };
  // "one two" takes positions 0 to 6 and the break position 7, so "three" starts at 8.
  auto three = SelectChars(p, 8, 5);
  EXPECT_TRUE(cmd(three.get(), u"Copy"));
  std::u16string copied;
  clip.ReadText(copied);
  EXPECT_EQ(lvtest::Utf8(copied), "three");
  EXPECT_TRUE(cmd(three.get(), u"Cut"));
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">one two</P><P id=\"b\"> four</P>");
  auto one = SelectChars(p, 0, 3);
  EXPECT_TRUE(cmd(one.get(), u"Paste"));
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">three two</P><P id=\"b\"> four</P>");
  // The first paragraph now reads "three two", so position 5 with length 4 is the blank and "two".
  // Deleting both leaves "three" without a trailing blank.
  auto two = SelectChars(p, 5, 4);
  EXPECT_TRUE(cmd(two.get(), u"Delete"));
  EXPECT_EQ(p.BodyHtml(), "<P id=\"a\">three</P><P id=\"b\"> four</P>");
  EXPECT_TRUE(cmd(two.get(), u"Unselect"));
  Com<IHTMLSelectionObject> sel;
  p.doc->get_selection(sel.Out());
  Bstr type;
  sel->get_type(type.Out());
  EXPECT_EQ(lvtest::Utf8(type.Str()), "None");
  Bstr unknown(u"NoSuchCommand");
  VARIANT none;
  platform::VariantInit(&none);
  // An unknown name is refused, and the null for the result shows that a caller need not ask for
  // the flag.
  EXPECT_EQ(two->execCommand(unknown, VARIANT_FALSE, none, nullptr), E_INVALIDARG);
  html::SetClipboard(nullptr);
}

TEST(HtmlSelection, TextSegmentsAddUpAndAtomicElementsSelectWhole) {
  Page p("<p id=a>one two</p><p>x <span id=s atomicselection=true>whole <b id=in>part</b></span> y</p>");
  Com<ISelectionServices> ss = p.SelectionServices();
  ASSERT_TRUE(ss);
  Com<IMarkupServices> ms;
  ASSERT_EQ(p.doc.Query(IID_IMarkupServices, ms), S_OK);
  Com<IMarkupPointer> x, y;
  ms->CreateMarkupPointer(x.Out());
  ms->CreateMarkupPointer(y.Out());
  // The same two pointers are moved again for each segment. The earlier segments must keep their
  // places all the same, so they cannot rely on the pointers they were made from.
  auto addSegment = [&](const char16_t* from, ELEMENT_ADJACENCY fromAdj, const char16_t* to, ELEMENT_ADJACENCY toAdj) {
    x->MoveAdjacentToElement(ById(p.doc, from).get(), fromAdj);
    y->MoveAdjacentToElement(ById(p.doc, to).get(), toAdj);
    Com<ISegment> seg;
    EXPECT_EQ(ss->AddSegment(x.get(), y.get(), seg.Out()), S_OK);
  };
  Com<ISegmentList> list;
  ASSERT_EQ(ss.Query(IID_ISegmentList, list), S_OK);
  html::EditContext& ctx = html::detail::EditOf(*p.d);
  // Reads the segments from the engine and turns each pair of ends into positions in a text map.
  // The map is fetched on every call, since a command run in between may have changed the tree.
  auto segmentTexts = [&] {
    std::vector<std::string> out;
    const html::TextMap& map = ctx.MapOf(*ctx.TextScope());
    for (const auto& seg : ctx.Segments())
      out.push_back(lvtest::Utf8(map.Text(map.PositionOf(seg.start->Get()), map.PositionOf(seg.end->Get()))));
    return out;
  };
  // Without multiple selection a text segment replaces the selection; with it they add up.
  addSegment(u"a", ELEM_ADJ_AfterBegin, u"a", ELEM_ADJ_BeforeEnd);
  addSegment(u"in", ELEM_ADJ_AfterBegin, u"in", ELEM_ADJ_BeforeEnd);
  EXPECT_EQ(segmentTexts(), std::vector<std::string>{"part"});
  VARIANT on = VarBool(true);
  p.Exec(IDM_MULTIPLESELECTION, &on);
  addSegment(u"a", ELEM_ADJ_AfterBegin, u"a", ELEM_ADJ_BeforeEnd);
  // The segments come in the order they were added and not in that of the page: "part" is first
  // although "one two" stands before it.
  EXPECT_EQ(segmentTexts(), (std::vector<std::string>{"part", "one two"}));
  SELECTION_TYPE st;
  list->GetType(&st);
  EXPECT_EQ(st, SELECTION_TYPE_Text);
  // A format applies to every text segment, and is latched when all have it.
  EXPECT_EQ(p.Exec(IDM_BOLD), S_OK);
  // Only the first paragraph gets a new STRONG, because "part" is already bold by its B element.
  // The command is latched afterwards, as both segments now have the format.
  EXPECT_EQ(p.BodyHtml(),
            "<P id=\"a\"><STRONG>one two</STRONG></P><P>x <SPAN id=\"s\" atomicselection=\"true\">whole "
            "<B id=\"in\">part</B></SPAN> y</P>");
  EXPECT_EQ(p.Status(IDM_BOLD) & OLECMDF_LATCHED, OLECMDF_LATCHED);
  EXPECT_EQ(p.Exec(IDM_ITALIC), S_OK);
  EXPECT_EQ(p.BodyHtml(),
            "<P id=\"a\"><STRONG><EM>one two</EM></STRONG></P><P>x <SPAN id=\"s\" atomicselection=\"true\">"
            "whole <B id=\"in\"><EM>part</EM></B></SPAN> y</P>");
  // The commands put new elements around the text of each segment, and the ends must move with the
  // text. Otherwise the next command would act on something else.
  EXPECT_EQ(segmentTexts(), (std::vector<std::string>{"part", "one two"}));
  p.Exec(IDM_UNDO);
  p.Exec(IDM_UNDO);
  // The first undo takes back the italics and the second the bold. One segment is plain again, and
  // a single segment without the format is enough to clear the latched flag.
  EXPECT_EQ(p.Status(IDM_BOLD) & OLECMDF_LATCHED, 0u) << "only the segment in B had bold";

  // Atomic selection (turned on by the command without an input, and a second time stays
  // on): an end inside a marked element takes the whole element.
  EXPECT_EQ(p.Exec(IDM_ATOMICSELECTION), S_OK);
  EXPECT_EQ(p.Exec(IDM_ATOMICSELECTION), S_OK);
  EXPECT_EQ(p.Status(IDM_ATOMICSELECTION) & OLECMDF_LATCHED, OLECMDF_LATCHED);
  // Multiple selection is still switched on, so a new segment would join the two already there.
  // Clearing the selection first leaves only the one that is tested.
  ss->SetSelectionType(SELECTION_TYPE_None, nullptr);
  addSegment(u"in", ELEM_ADJ_AfterBegin, u"in", ELEM_ADJ_BeforeEnd);
  EXPECT_EQ(segmentTexts(), std::vector<std::string>{"whole part"});
  auto r = SelectChars(p, 10, 3);  // "x w|hol|e": inside the atomic span
  Com<IHTMLSelectionObject> sel;
  p.doc->get_selection(sel.Out());
  Com<IDispatch> made;
  sel->createRange(made.Out());
  Com<IHTMLTxtRange> tr;
  ASSERT_EQ(made.Query(IID_IHTMLTxtRange, tr), S_OK);
  // The selection made by a range follows the same rule as one made of segments: both ends fell
  // inside the marked span, and the document's selection covers the span's text from start to end.
  EXPECT_EQ(Text(tr.get()), "whole part");
  // Outside marked elements selection is unchanged.
  SelectChars(p, 0, 3);
  sel->createRange(made.Out());
  ASSERT_EQ(made.Query(IID_IHTMLTxtRange, tr), S_OK);
  EXPECT_EQ(Text(tr.get()), "one");
}

// ---- Outside checks of what the commands write ----

// The element nesting of a subtree as data/edit_nesting.py prints it.
std::string Nesting(const html::Node& n) {
  std::string out;
  for (const auto& c : n.Children()) {
    const auto* e = html::As<html::Element>(const_cast<html::Node*>(c.get()));
    // Text and other nodes that are not elements are passed over, so only the structure is
    // compared. For "<P>a<B>b</B><I>c</I></P>" the result is "P(B I)": children in brackets, with
    // a blank between siblings.
    if (!e) continue;
    if (!out.empty()) out += ' ';
    out += lvtest::Utf8(e->TagName());
    std::string inner = Nesting(*e);
    if (!inner.empty()) out += "(" + inner + ")";
  }
  return out;
}

int TidyErrors(const std::string& path) {
  // Tidy writes its messages to the error stream, so that is joined to the output that gets
  // searched. Each "Error:" counts once, and warnings are left out.
  std::string report = lvtest::RunTool("(tidy -q -e " + lvtest::ShellQuoted(path) + " 2>&1)");
  int errors = 0;
  for (size_t at = report.find("Error:"); at != std::string::npos; at = report.find("Error:", at + 1)) ++errors;
  return errors;
}

TEST(HtmlCommands, ResultsParseCleanlyOutside) {
  // Both tools are outside programs. When one of them is not there, the test ends at this point,
  // before any case is run.
  if (!lvtest::RequireTool("python3") || !lvtest::RequireTool("tidy")) return;
  struct Case {
    const char* markup;
    LONG from, length;  // the selected characters; -1: select all
    DWORD id;
    const char16_t* input;  // a text input, or null
    LONG number;            // else a number input when not 0
  } cases[] = {
      {"<p>one two</p>", -1, 0, IDM_BOLD, nullptr, 0},
      {"<p>one <b>two</b> three</p>", 2, 7, IDM_ITALIC, nullptr, 0},
      {"<p>a</p><p>b</p>", -1, 0, IDM_UNDERLINE, nullptr, 0},
      {"<p>strike me</p>", 0, 6, IDM_STRIKETHROUGH, nullptr, 0},
      {"<p><strong>bold</strong> and not</p>", 0, 4, IDM_BOLD, nullptr, 0},
      {"<p>font</p>", -1, 0, IDM_FONTNAME, u"Arial", 0},
      {"<p>size <em>it</em></p>", -1, 0, IDM_FONTSIZE, nullptr, 5},
      {"<p>colour</p>", 1, 3, IDM_FORECOLOR, nullptr, 0xFF},
      {"<p>one</p><p>two</p>", -1, 0, IDM_ORDERLIST, nullptr, 0},
      {"<ul><li>one</li><li>two</li><li>three</li></ul>", 4, 3, IDM_UNORDERLIST, nullptr, 0},
      {"<p>one</p><p>two</p>", -1, 0, IDM_INDENT, nullptr, 0},
      {"<blockquote><p>one</p></blockquote>", -1, 0, IDM_OUTDENT, nullptr, 0},
      {"<p>one <b>two</b> three</p>", 2, 7, IDM_DELETE, nullptr, 0},
      {"<p>one two</p>", 3, 0, IDM_PASTE, u"<b>x</b><i>y</i><script>z()</script>", 0},
      {"<table><tr><td>cell</td><td>next</td></tr></table>", -1, 0, IDM_BOLD, nullptr, 0},
  };
  std::vector<std::string> ours;
  std::string files;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.markup);
    // A complete page with a title is built around the markup, so that Tidy judges the part under
    // test and the outside parser has no missing elements to add by itself.
    const std::string input = std::string("<html><head><title>t</title></head><body>") + c.markup + "</body></html>";
    Page p(input);
    if (c.from < 0)
      p.Exec(IDM_SELECTALL);
    else
      SelectChars(p, c.from, c.length);
    VARIANT in;
    platform::VariantInit(&in);
    if (c.input)
      in = VarText(platform::SysAllocString(c.input));
    else if (c.number)
      in = VarI4(c.number);
    // When the case has neither a text nor a number the variant stays empty, and a null is passed
    // so that the command takes it as having no input.
    EXPECT_EQ(p.Exec(c.id, in.vt == VT_EMPTY ? nullptr : &in), S_OK);
    platform::VariantClear(&in);
    const std::string result = lvtest::Utf8(html::OuterHtml(*p.d->DocumentElement()));
    const std::string before = lvtest::Scratch("command" + std::to_string(i) + "-in.html");
    const std::string after = lvtest::Scratch("command" + std::to_string(i) + ".html");
    lvtest::WriteAll(before, input);
    lvtest::WriteAll(after, result);
    // The result is measured against the errors of its own input, not against zero. A command may
    // keep a fault the page already had, but it may not add one.
    EXPECT_LE(TidyErrors(after), TidyErrors(before)) << result;
    // Nesting prints only what is below the node it is given, so the root element's name and
    // brackets are added here to match the other side's form.
    ours.push_back("HTML(" + Nesting(*p.d->DocumentElement()) + ")");
    files += " " + lvtest::ShellQuoted(after);
  }
  lvtest::CommandResult r =
      lvtest::RunCommand("python3 " + lvtest::ShellQuoted(lvtest::DataFile("edit_nesting.py")) + files);
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<std::string> theirs;
  // Splits the output into lines, one for each file in the order they were passed. A last line
  // without a newline is still taken, as substr then runs to the end of the output.
  for (size_t at = 0; at < r.output.size();) {
    size_t nl = r.output.find('\n', at);
    theirs.push_back(r.output.substr(at, nl - at));
    at = nl == std::string::npos ? r.output.size() : nl + 1;
  }
  // The counts must agree before the loop below indexes both lists by the same number. A script
  // that stopped early would otherwise be read past its end.
  ASSERT_EQ(theirs.size(), ours.size()) << r.output;
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(theirs[i], ours[i]) << cases[i].markup;
}

TEST(HtmlClipboard, HtmlFormatOffsetsReadOutside) {
  if (!lvtest::RequireTool("python3")) return;
  html::MemoryClipboard clip;
  html::SetClipboard(&clip);
  struct Case {
    // The second row has letters that take two, three and four bytes in UTF-8, which is where an
    // offset counted in characters would differ from one counted in bytes. The third has entities,
    // whose markup is longer than the text it shows.
    const char* markup;
    LONG from, length;
  } cases[] = {
      {"<p>one <b>two</b> three</p>", 2, 7},
      {"<p>gr\xC3\xBC\xC3\x9F e <b>\xE2\x82\xAC zwei</b> drei</p><p>\xF0\x9F\x98\x80 next</p>", 0, 12},
      {"<ul><li>a &amp; b</li><li>c &lt; d</li></ul>", 0, 9},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].markup);
    Page p(cases[i].markup);
    auto r = SelectChars(p, cases[i].from, cases[i].length);
    Bstr html;
    // The markup of the selected range is the expected fragment. It is taken before the copy and
    // written to its own file, and the script compares it with what the block's offsets point at.
    r->get_htmlText(html.Out());
    ASSERT_EQ(p.Exec(IDM_COPY), S_OK);
    std::string block;
    ASSERT_TRUE(clip.ReadHtml(block));
    const std::string blockFile = lvtest::Scratch("block" + std::to_string(i) + ".txt");
    const std::string fragmentFile = lvtest::Scratch("fragment" + std::to_string(i) + ".txt");
    lvtest::WriteAll(blockFile, block);
    lvtest::WriteAll(fragmentFile, lvtest::Utf8(html.Str()));
    lvtest::CommandResult result =
        lvtest::RunCommand("python3 " + lvtest::ShellQuoted(lvtest::DataFile("html_format_offsets.py")) + " " +
                           lvtest::ShellQuoted(blockFile) + " " + lvtest::ShellQuoted(fragmentFile));
    EXPECT_EQ(result.output, "ok\n");
    EXPECT_EQ(result.status, 0);
  }
  // Takes the local clipboard out of use before it is destroyed, as the clipboard test above does
  // too.
  html::SetClipboard(nullptr);
}

}  // namespace editing_test

namespace editing_test {

// Without a layout the caret keys walk the text map: lines are what the breaks divide, Up
// and Down keep the column where the line is long enough, Ctrl reaches words and the ends.
TEST(CaretMoves, KeysWithoutALayoutFollowTheBreaks) {
  using html::browser::CaretKey;
  using html::browser::CaretReach;
  Page p("<p>abcd</p><p>ef</p><p>ghij kl</p>");
  // The map has one position for each break, not the two characters a range's text shows. Here
  // "abcd" starts at 0, "ef" at 5 and "ghij kl" at 8, and the end of the text is 15.
  html::TextMap map(*p.d->Body());  // "abcd\nef\nghij kl"
  // Down from 3 keeps column 3, but the line "ef" has only 2 letters, so the caret stops at its
  // end, 5 + 2 = 7. Down again from there uses column 2 and gives 8 + 2 = 10.
  struct Case {
    size_t from;
    CaretKey key;
    CaretReach reach;
    size_t to;
  } cases[] = {
      {3, CaretKey::kDown, CaretReach::kNear, 7},   // the shorter line's end
      {7, CaretKey::kDown, CaretReach::kNear, 10},  // the same column below
      {10, CaretKey::kUp, CaretReach::kNear, 7},
      {1, CaretKey::kUp, CaretReach::kNear, 0},      // the first line: its start
      {12, CaretKey::kDown, CaretReach::kNear, 15},  // the last line: the end
      {6, CaretKey::kHome, CaretReach::kNear, 5},
      {6, CaretKey::kEnd, CaretReach::kNear, 7},
      {6, CaretKey::kEnd, CaretReach::kFar, 15},
      {0, CaretKey::kLeft, CaretReach::kNear, 0},
      {8, CaretKey::kRight, CaretReach::kFar, 13},  // after the word and its blank
  };
  for (const Case& c : cases) {
    // The null stands for the missing layout, which makes the move work from the map alone. The
    // target comes back as a position in that map, and nothing in the document is changed by
    // asking for it.
    html::browser::CaretMove move{map, nullptr, *p.d->Body(), c.from, c.key, c.reach};
    EXPECT_EQ(html::browser::CaretTarget(move), c.to) << c.from << " key " << int(c.key);
  }
}

}  // namespace editing_test
