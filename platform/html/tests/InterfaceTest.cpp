// The MSHTML-shaped interfaces, used the way the system's code uses them: identity through
// QueryInterface, queries that must fail, reference counts, attribute nodes, editing state,
// markup setters, styles and geometry without layout.
#include <gtest/gtest.h>

#include "platform/html/dom/Style.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using namespace htmltest;

// The reference is dropped before returning, so the result serves for comparison only. The caller
// must keep the object alive meanwhile, or its address could be reused and two different objects
// look the same.
IUnknown* Identity(IUnknown* p) {
  IUnknown* u = nullptr;
  EXPECT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u)), S_OK);
  u->Release();
  return u;
}

// COM requires an object to answer IID_IUnknown with the same pointer whichever interface is
// asked; the other interface pointers may differ among themselves.
TEST(HtmlInterfaces, OneIdentityThroughEveryInterface) {
  auto doc = Load("<table><tr><td id=c>x</td></tr></table>");
  auto cell = ById(doc, u"c");
  IUnknown* id = Identity(cell.get());
  for (const IID* iid :
       {&IID_IHTMLElement, &IID_IHTMLElement2, &IID_IHTMLElement3, &IID_IHTMLElement4, &IID_IHTMLDOMNode,
        &IID_IHTMLDOMNode2, &IID_IHTMLTableCell, &IID_IHTMLControlElement, &IID_IDispatch}) {
    // Holding any of these interfaces as IUnknown works because each begins with IUnknown's three
    // methods, and no others are called here.
    Com<IUnknown> other;
    ASSERT_EQ(cell.Query(*iid, other), S_OK);
    EXPECT_EQ(Identity(other.get()), id);
  }
  // The same element found another way has the same identity.
  Com<IHTMLDOMNode> node;
  ASSERT_EQ(cell.Query(IID_IHTMLDOMNode, node), S_OK);
  Com<IHTMLDOMNode> row, again;
  ASSERT_EQ(node->get_parentNode(row.Out()), S_OK);
  ASSERT_EQ(row->get_firstChild(again.Out()), S_OK);
  EXPECT_EQ(Identity(again.get()), id);
  // The document too.
  Com<IHTMLDocument3> d3;
  ASSERT_EQ(doc.Query(IID_IHTMLDocument3, d3), S_OK);
  EXPECT_EQ(Identity(d3.get()), Identity(doc.get()));
  Com<IDispatch> owner;
  // The document comes back as IDispatch, so only the identity can show that it is the one that
  // was loaded.
  ASSERT_EQ(cell->get_document(owner.Out()), S_OK);
  EXPECT_EQ(Identity(owner.get()), Identity(doc.get()));
}

TEST(HtmlInterfaces, QueriesForOtherKindsFail) {
  auto doc = Load(
      "<div id=div></div><p id=p></p><table id=t><tr id=r><td id=td></td></tr></table><img id=img>"
      "<input id=text><input id=box type=checkbox><select id=sel></select><textarea id=ta></textarea>"
      "<col id=col>");
  struct Query {
    const char16_t* id;
    const IID* iid;
    bool answers;
  };
  // Both answers matter. The checkbox, for example, is an IHTMLInputElement but not an
  // IHTMLInputTextElement, while the input without a type is a text field.
  const Query queries[] = {
      // clang-format off
      {u"div", &IID_IHTMLTableCell, false},  {u"div", &IID_IHTMLTable, false},
      {u"div", &IID_IHTMLControlElement, true}, {u"div", &IID_IHTMLParaElement, false},
      {u"p", &IID_IHTMLParaElement, true},    {u"t", &IID_IHTMLTable, true},
      {u"t", &IID_IHTMLTableRow, false},      {u"r", &IID_IHTMLTableRow, true},
      {u"r", &IID_IHTMLTableCell, false},     {u"td", &IID_IHTMLTableCell, true},
      {u"img", &IID_IHTMLImgElement, true},   {u"img", &IID_IHTMLInputElement, false},
      // clang-format on
      {u"text", &IID_IHTMLInputTextElement, true},
      {u"box", &IID_IHTMLInputTextElement, false},
      {u"box", &IID_IHTMLInputElement, true},
      {u"sel", &IID_IHTMLSelectElement, true},
      {u"ta", &IID_IHTMLTextAreaElement, true},
      {u"div", &IID_IHTMLDOMTextNode, false},
      {u"div", &IID_IHTMLDocument2, false},
      {u"div", &IID_IHTMLDOMAttribute, false},
  };
  for (const Query& q : queries) {
    auto e = ById(doc, q.id);
    // Starts as a non-null marker, so that a failing query has to write null itself to pass the
    // check below.
    void* p = reinterpret_cast<void*>(1);
    HRESULT hr = e->QueryInterface(*q.iid, &p);
    EXPECT_EQ(hr == S_OK, q.answers) << lvtest::Utf8(q.id);
    if (hr == S_OK)
      static_cast<IUnknown*>(p)->Release();
    else
      EXPECT_EQ(p, nullptr) << lvtest::Utf8(q.id);
  }
  Com<IHTMLElement> body;
  doc->get_body(body.Out());
  Com<IHTMLBodyElement> b;
  EXPECT_EQ(body.Query(IID_IHTMLBodyElement, b), S_OK);
  Com<IHTMLElement> none;
  // The document is a node but not an element, and a null out pointer gets its own error, distinct
  // from an unsupported interface.
  EXPECT_EQ(doc.Query(IID_IHTMLElement, none), E_NOINTERFACE);
  EXPECT_EQ(doc->QueryInterface(IID_IHTMLElement, nullptr), E_POINTER);
}

TEST(HtmlInterfaces, ReferenceCountsBelongToTheNode) {
  auto doc = Load("<div id=d>x</div>");
  auto div = ById(doc, u"d");
  // Only differences from this value are checked, since the engine may hold references of its own.
  // Two more interfaces make it base + 2, read through either of them.
  LONG base = RefCountOf(div.get());
  {
    Com<IHTMLElement2> e2;
    ASSERT_EQ(div.Query(IID_IHTMLElement2, e2), S_OK);
    Com<IHTMLDOMNode> n;
    ASSERT_EQ(div.Query(IID_IHTMLDOMNode, n), S_OK);
    EXPECT_EQ(RefCountOf(div.get()), base + 2);
    EXPECT_EQ(RefCountOf(n.get()), base + 2);
  }
  EXPECT_EQ(RefCountOf(div.get()), base);

  // An element taken out of the tree lives on while referenced; so does its document.
  Com<IHTMLDOMNode> node;
  ASSERT_EQ(div.Query(IID_IHTMLDOMNode, node), S_OK);
  Com<IHTMLDOMNode> removed;
  // VARIANT_TRUE takes the children along, which is why the text "x" can still be read from the
  // removed element below.
  ASSERT_EQ(node->removeNode(VARIANT_TRUE, removed.Out()), S_OK);
  Com<IHTMLElement> parent;
  ASSERT_EQ(div->get_parentElement(parent.Out()), S_OK);
  EXPECT_FALSE(parent);
  // Drops the test's only direct reference to the document; the calls that follow go through the
  // detached element alone.
  doc.Reset();
  Bstr tag;
  ASSERT_EQ(div->get_tagName(tag.Out()), S_OK);
  EXPECT_EQ(tag.Str(), u"DIV");
  Bstr text;
  ASSERT_EQ(div->get_innerText(text.Out()), S_OK);
  EXPECT_EQ(text.Str(), u"x");
}

TEST(HtmlInterfaces, AttributeNodes) {
  auto doc = Load("<div id=d CLV:ControlName=\" Box A \" clv:control=text></div>");
  auto div = ById(doc, u"d");
  Com<IHTMLElement4> e4;
  ASSERT_EQ(div.Query(IID_IHTMLElement4, e4), S_OK);

  // By name, whatever the case; the name reported in lower case, the value exactly.
  Com<IHTMLDOMAttribute> attr;
  Bstr mixed(u"clv:CONTROLNAME");
  ASSERT_EQ(e4->getAttributeNode(mixed, attr.Out()), S_OK);
  ASSERT_TRUE(attr);
  Bstr name;
  attr->get_nodeName(name.Out());
  EXPECT_EQ(name.Str(), u"clv:controlname");
  VARIANT v;
  ASSERT_EQ(attr->get_nodeValue(&v), S_OK);
  ASSERT_EQ(v.vt, VT_BSTR);
  // The spaces at both ends of the value must survive parsing and reading.
  EXPECT_EQ(std::u16string(v.bstrVal), u" Box A ");
  // The getter hands over a string that the caller owns, so it is cleared here, unlike the
  // variants made by VarText.
  platform::VariantClear(&v);
  Bstr missing(u"clv:nothing");
  Com<IHTMLDOMAttribute> none;
  // A missing attribute is not an error: the call succeeds and yields null.
  EXPECT_EQ(e4->getAttributeNode(missing, none.Out()), S_OK);
  EXPECT_FALSE(none);

  // The collection: specified attributes in order, then unspecified ones.
  Com<IHTMLDOMNode> node;
  ASSERT_EQ(div.Query(IID_IHTMLDOMNode, node), S_OK);
  Com<IDispatch> attrs;
  ASSERT_EQ(node->get_attributes(attrs.Out()), S_OK);
  Com<IHTMLAttributeCollection> coll;
  ASSERT_EQ(attrs.Query(IID_IHTMLAttributeCollection, coll), S_OK);
  LONG length = 0;
  coll->get_length(&length);
  // The markup specifies three attributes, so a greater length proves that unspecified ones are
  // listed as well.
  ASSERT_GT(length, 3);
  std::vector<std::u16string> specified;
  int unspecified = 0;
  for (LONG i = 0; i < length; ++i) {
    // This collection takes the index by pointer, so the variant needs a name; the element and
    // namespace collections take theirs by value.
    VARIANT index = VarI4(i);
    Com<IDispatch> item;
    ASSERT_EQ(coll->item(&index, item.Out()), S_OK);
    Com<IHTMLDOMAttribute> a;
    ASSERT_EQ(item.Query(IID_IHTMLDOMAttribute, a), S_OK);
    VARIANT_BOOL spec;
    a->get_specified(&spec);
    Bstr n;
    a->get_nodeName(n.Out());
    if (spec)
      specified.push_back(n.Str());
    else
      ++unspecified;
  }
  EXPECT_EQ(specified, (std::vector<std::u16string>{u"id", u"clv:controlname", u"clv:control"}));
  EXPECT_GT(unspecified, 0);
  // Indexes run from 0, so the length itself is the first one outside.
  VARIANT outside = VarI4(length);
  Com<IDispatch> beyond;
  EXPECT_NE(coll->item(&outside, beyond.Out()), S_OK);
  EXPECT_FALSE(beyond);

  // Create, attach, change, remove.
  Com<IHTMLDocument5> d5;
  ASSERT_EQ(doc.Query(IID_IHTMLDocument5, d5), S_OK);
  Com<IHTMLDOMAttribute> fresh;
  Bstr freshName(u"clv:Datatype");
  ASSERT_EQ(d5->createAttribute(freshName, fresh.Out()), S_OK);
  Bstr emptyValue(u"");
  // The variant only borrows the string, which emptyValue keeps alive beyond the call.
  fresh->put_nodeValue(VarText(emptyValue));
  Com<IHTMLDOMAttribute> replaced;
  ASSERT_EQ(e4->setAttributeNode(fresh.get(), replaced.Out()), S_OK);
  EXPECT_FALSE(replaced);
  VARIANT_BOOL spec;
  // Setting even an empty value makes the attribute specified, and it is later written out as
  // clv:datatype="".
  fresh->get_specified(&spec);
  EXPECT_EQ(spec, VARIANT_TRUE);
  // Asked from the collection object fetched before the new attribute was attached, which still
  // acts on the element's current attributes.
  Com<IHTMLAttributeCollection2> coll2;
  ASSERT_EQ(attrs.Query(IID_IHTMLAttributeCollection2, coll2), S_OK);
  Com<IHTMLDOMAttribute> gone;
  Bstr ctrl(u"CLV:CONTROL");
  ASSERT_EQ(coll2->removeNamedItem(ctrl, gone.Out()), S_OK);
  ASSERT_TRUE(gone);
  // The removed attribute is gone, the new one stands last, and its name is in lower case although
  // it was created as clv:Datatype.
  EXPECT_EQ(Outer(div.get()), u"<DIV id=\"d\" clv:controlname=\" Box A \" clv:datatype=\"\"></DIV>");
  // A number put as a value is stored as its text.
  attr->put_nodeValue(VarI4(42));
  // The node fetched at the start is still tied to the element: writing through it changes the
  // element's markup.
  EXPECT_EQ(Outer(div.get()), u"<DIV id=\"d\" clv:controlname=\"42\" clv:datatype=\"\"></DIV>");
}

TEST(HtmlInterfaces, AllAndSourceIndex) {
  auto doc = Load("<div id=a><span id=b></span></div><p id=c></p>");
  Com<IHTMLElementCollection> all;
  ASSERT_EQ(doc->get_all(all.Out()), S_OK);
  LONG n = 0;
  all->get_length(&n);
  ASSERT_EQ(n, 6);  // HTML, HEAD, BODY, a, b, c
  for (LONG i = 0; i < n; ++i) {
    Com<IDispatch> item;
    // The two arguments are a name or index and a sub-index; with a number in the first, both are
    // given the same value here.
    ASSERT_EQ(all->item(VarI4(i), VarI4(i), item.Out()), S_OK);
    Com<IHTMLElement> e;
    ASSERT_EQ(item.Query(IID_IHTMLElement, e), S_OK);
    // -2 is no valid index and also differs from -1, so a getter that writes nothing cannot pass
    // by chance.
    LONG source = -2;
    e->get_sourceIndex(&source);
    EXPECT_EQ(source, i);
  }
  // Live: a new element shows up in its place.
  auto a = ById(doc, u"a");
  // With HTML 0, HEAD 1, BODY 2 and a 3, markup put just inside a's start tag takes index 4 and
  // pushes the old child b to 5.
  Bstr markup(u"<b id=x></b>");
  Bstr where(u"afterBegin");
  ASSERT_EQ(a->insertAdjacentHTML(where, markup), S_OK);
  all->get_length(&n);
  EXPECT_EQ(n, 7);
  LONG source;
  // The temporary holder lives until the end of the full statement, so the element is still
  // referenced during the chained call.
  ById(doc, u"x")->get_sourceIndex(&source);
  EXPECT_EQ(source, 4);
}

TEST(HtmlInterfaces, ContentEditableAndDesignMode) {
  auto doc = Load(
      "<div id=outer contenteditable=true><p id=inner>x</p><span id=off contenteditable=false>"
      "<b id=deep>y</b></span></div><p id=plain></p>");
  // Looks the element up again on each call, so it reports the state after whatever change came
  // before.
  auto editable = [&](const char16_t* id) {
    Com<IHTMLElement3> e3;
    EXPECT_EQ(ById(doc, id).Query(IID_IHTMLElement3, e3), S_OK);
    VARIANT_BOOL b = 0;
    e3->get_isContentEditable(&b);
    return b == VARIANT_TRUE;
  };
  // The nearest explicit setting decides: inner takes true from outer, deep takes false from off
  // although outer lies above both, and plain has no setting at all.
  EXPECT_TRUE(editable(u"outer"));
  EXPECT_TRUE(editable(u"inner"));
  EXPECT_FALSE(editable(u"off"));
  EXPECT_FALSE(editable(u"deep"));
  EXPECT_FALSE(editable(u"plain"));

  Com<IHTMLElement3> inner;
  ASSERT_EQ(ById(doc, u"inner").Query(IID_IHTMLElement3, inner), S_OK);
  Bstr value;
  inner->get_contentEditable(value.Out());
  // The property reports the element's own setting, not the effective one: inner is editable, yet
  // its value is "inherit".
  EXPECT_EQ(value.Str(), u"inherit");
  Bstr no(u"false"), bad(u"maybe");
  EXPECT_EQ(inner->put_contentEditable(no), S_OK);
  EXPECT_FALSE(editable(u"inner"));
  EXPECT_EQ(inner->put_contentEditable(bad), E_INVALIDARG);

  Bstr on(u"On");
  // Design mode makes the whole document editable by default, so plain changes from false to true
  // without any attribute.
  ASSERT_EQ(doc->put_designMode(on), S_OK);
  EXPECT_TRUE(editable(u"plain"));
  EXPECT_FALSE(editable(u"off"));  // an explicit "false" still wins
  Bstr mode;
  doc->get_designMode(mode.Out());
  EXPECT_EQ(mode.Str(), u"On");
}

TEST(HtmlInterfaces, OuterAndInnerHtmlSetters) {
  auto doc = Load("<div id=box><p id=p1>a</p><p id=p2>b</p></div><table><tr><td id=cell>c</td></tr></table>");
  // Setting outerHTML to its own value rebuilds the element: same markup, a new node.
  auto p1 = ById(doc, u"p1");
  // Outer returns a temporary string; the Bstr makes its own copy before that temporary is
  // destroyed.
  Bstr own(Outer(p1.get()).c_str());
  // p1 keeps holding the old element, so its address cannot be reused and a different identity
  // later really means a new node.
  IUnknown* before = Identity(p1.get());
  ASSERT_EQ(p1->put_outerHTML(own), S_OK);
  auto rebuilt = ById(doc, u"p1");
  EXPECT_NE(Identity(rebuilt.get()), before);
  auto box = ById(doc, u"box");
  EXPECT_EQ(Inner(box.get()), u"<P id=\"p1\">a</P><P id=\"p2\">b</P>");
  // The old element lives on, detached.
  Com<IHTMLElement> oldParent;
  p1->get_parentElement(oldParent.Out());
  EXPECT_FALSE(oldParent);

  // "" removes the element.
  Bstr empty(u"");
  // Looked up by id again rather than taken from a holder, so the call acts on the element now in
  // the tree.
  ASSERT_EQ(ById(doc, u"p2")->put_outerHTML(empty), S_OK);
  EXPECT_EQ(Inner(box.get()), u"<P id=\"p1\">a</P>");

  // innerHTML on a cell and on a DIV, with prefixed elements.
  auto cell = ById(doc, u"cell");
  // The self-closing slash counts for a prefixed element, so "2" lands after v:rect and not inside
  // it. Its name keeps its case, while b is written as B.
  Bstr cellHtml(u"<b>1</b><v:rect/>2");
  ASSERT_EQ(cell->put_innerHTML(cellHtml), S_OK);
  EXPECT_EQ(Inner(cell.get()), u"<B>1</B><v:rect></v:rect>2");
  Bstr divHtml(u"<span clv:control=\"text\">t</span>");
  ASSERT_EQ(box->put_innerHTML(divHtml), S_OK);
  EXPECT_EQ(Inner(box.get()), u"<SPAN clv:control=\"text\">t</SPAN>");

  // Text is never parsed as markup.
  Bstr text(u"<i>\nx</i>");
  // The line break also stays a plain newline character; no BR element takes its place.
  ASSERT_EQ(box->put_innerText(text), S_OK);
  EXPECT_EQ(Inner(box.get()), u"&lt;i&gt;\nx&lt;/i&gt;");

  // The root element has no parent element to be replaced in.
  Com<IHTMLDocument3> d3;
  doc.Query(IID_IHTMLDocument3, d3);
  Com<IHTMLElement> root;
  d3->get_documentElement(root.Out());
  EXPECT_EQ(root->put_outerHTML(empty), E_FAIL);
}

TEST(HtmlInterfaces, TablesSectionsRowsAndCells) {
  auto doc = Load(
      "<table id=t><thead><tr><th>h</th></tr></thead><tr><td id=a colspan=2>1</td><td rowspan=x>2"
      "</td></tr><tfoot><tr><td>f</td></tr></tfoot></table><table id=bare></table>"
      "<table><colgroup><col id=col span=3><col id=col1></colgroup></table>");
  Com<IHTMLTable> table;
  ASSERT_EQ(ById(doc, u"t").Query(IID_IHTMLTable, table), S_OK);
  Com<IHTMLElementCollection> rows, bodies;
  table->get_rows(rows.Out());
  table->get_tBodies(bodies.Out());
  LONG n = 0;
  rows->get_length(&n);
  // One row each in head, body and foot. The middle row is written straight under the table, and
  // the parser supplies the TBODY counted next.
  EXPECT_EQ(n, 3);
  bodies->get_length(&n);
  EXPECT_EQ(n, 1);
  Com<IHTMLTableSection> head, foot;
  table->get_tHead(head.Out());
  table->get_tFoot(foot.Out());
  EXPECT_TRUE(head);
  EXPECT_TRUE(foot);

  Com<IHTMLTableCell> a;
  ASSERT_EQ(ById(doc, u"a").Query(IID_IHTMLTableCell, a), S_OK);
  LONG span = 0, index = -2;
  a->get_colSpan(&span);
  EXPECT_EQ(span, 2);
  a->get_rowSpan(&span);
  // The cell has no rowspan of its own, so the default 1 is returned; span held 2 before, so the
  // getter must have written it.
  EXPECT_EQ(span, 1);
  a->get_cellIndex(&index);
  EXPECT_EQ(index, 0);
  // A span of zero is refused, while any larger value such as 3 is accepted.
  EXPECT_EQ(a->put_rowSpan(0), E_INVALIDARG);
  ASSERT_EQ(a->put_rowSpan(3), S_OK);

  // Append a row (to the last body, before the footer's rows), then a cell into it.
  Com<IDispatch> rowDisp;
  // Before this the rows are h at 0, the body row at 1 and f at 2. The appended row takes index 2
  // and moves the footer row to 3.
  ASSERT_EQ(table->insertRow(-1, rowDisp.Out()), S_OK);
  Com<IHTMLTableRow> row;
  ASSERT_EQ(rowDisp.Query(IID_IHTMLTableRow, row), S_OK);
  Com<IDispatch> cellDisp;
  ASSERT_EQ(row->insertCell(-1, cellDisp.Out()), S_OK);
  Com<IHTMLTableCell> cell;
  ASSERT_EQ(cellDisp.Query(IID_IHTMLTableCell, cell), S_OK);
  row->get_rowIndex(&index);
  EXPECT_EQ(index, 2);  // the footer's row comes last however it is written
  // With four rows, 9 is out of range. The null out pointer is no obstacle in itself, as the
  // successful insertRow on the bare table shows.
  EXPECT_EQ(table->insertRow(9, nullptr), E_INVALIDARG);
  // Index 1 is the row that held cell a, so the body is left with just the appended row and its
  // one empty cell.
  ASSERT_EQ(table->deleteRow(1), S_OK);
  Com<IHTMLElement> te;
  table.Query(IID_IHTMLElement, te);
  EXPECT_EQ(Outer(te.get()),
            u"<TABLE id=\"t\"><THEAD><TR><TH>h</TH></TR></THEAD><TBODY><TR><TD></TD></TR></TBODY>"
            u"<TFOOT><TR><TD>f</TD></TR></TFOOT></TABLE>");

  // A table without a body gets one for its first row.
  Com<IHTMLTable> bare;
  ASSERT_EQ(ById(doc, u"bare").Query(IID_IHTMLTable, bare), S_OK);
  ASSERT_EQ(bare->insertRow(-1, nullptr), S_OK);
  EXPECT_EQ(Outer(ById(doc, u"bare").get()), u"<TABLE id=\"bare\"><TBODY><TR></TR></TBODY></TABLE>");
  // The bare table has a single row by now, so only index 0 would exist.
  EXPECT_EQ(bare->deleteRow(5), E_INVALIDARG);

  Com<IHTMLTableCol> col, col1;
  ASSERT_EQ(ById(doc, u"col").Query(IID_IHTMLTableCol, col), S_OK);
  ASSERT_EQ(ById(doc, u"col1").Query(IID_IHTMLTableCol, col1), S_OK);
  // The span attribute gives 3 for the first column; the second has no such attribute and reports
  // 1.
  col->get_span(&span);
  EXPECT_EQ(span, 3);
  col1->get_span(&span);
  EXPECT_EQ(span, 1);
}

TEST(HtmlInterfaces, RuntimeStyleIsNeverSaved) {
  auto doc = Load("<div id=d style=\"color: red\"></div>");
  auto div = ById(doc, u"d");
  Com<IHTMLStyle> style;
  div->get_style(style.Out());
  // A bare number is taken as pixels, so 120 is written as "120px". New properties follow the
  // existing color in the order they were set.
  ASSERT_EQ(style->put_width(VarI4(120)), S_OK);
  style->put_textDecorationUnderline(VARIANT_TRUE);
  Com<IHTMLStyle4> style4;
  ASSERT_EQ(style.Query(IID_IHTMLStyle4, style4), S_OK);
  Bstr minHeight(u"20px");
  style4->put_minHeight(VarText(minHeight));
  EXPECT_EQ(Outer(div.get()),
            u"<DIV id=\"d\" style=\"color: red; width: 120px; text-decoration: underline; min-height: 20px\"></DIV>");

  Com<IHTMLElement2> e2;
  div.Query(IID_IHTMLElement2, e2);
  Com<IHTMLStyle> runtime;
  ASSERT_EQ(e2->get_runtimeStyle(runtime.Out()), S_OK);
  // The runtime style is an object of its own, which is what lets a value be readable from it and
  // yet be absent from the markup checked below.
  EXPECT_NE(Identity(runtime.get()), Identity(style.get()));
  Bstr highlight(u"highlight");
  runtime->put_backgroundColor(VarText(highlight));
  VARIANT back;
  runtime->get_backgroundColor(&back);
  EXPECT_EQ(std::u16string(back.bstrVal), u"highlight");
  platform::VariantClear(&back);
  EXPECT_EQ(Outer(div.get()),
            u"<DIV id=\"d\" style=\"color: red; width: 120px; text-decoration: underline; min-height: 20px\"></DIV>");

  Bstr none(u"");
  // Emptying the text removes the style attribute altogether instead of leaving style="" behind.
  style->put_cssText(none);
  EXPECT_EQ(Outer(div.get()), u"<DIV id=\"d\"></DIV>");
}

TEST(HtmlInterfaces, ColourNames) {
  COLORREF c = 0;
  EXPECT_TRUE(html::ParseColor(u"#0000FF", &c));
  // COLORREF holds red in the lowest byte and blue in the third, so the markup's #0000FF, pure
  // blue, becomes 0xFF0000. In the same way rgb(1, 2, 3) becomes 0x030201.
  EXPECT_EQ(c, 0xFF0000u);
  EXPECT_TRUE(html::ParseColor(u"HighlightText", &c));
  EXPECT_EQ(c, 0xFFFFFFu);
  EXPECT_TRUE(html::ParseColor(u"highlight", &c));
  EXPECT_TRUE(html::ParseColor(u"rgb(1, 2, 3)", &c));
  EXPECT_EQ(c, 0x030201u);
  // Being transparent is not a colour that a COLORREF can express, and two hex digits are too few,
  // so both are reported as failures.
  EXPECT_FALSE(html::ParseColor(u"transparent", &c));
  EXPECT_FALSE(html::ParseColor(u"#12", &c));
}

// Even the explicit width of 100px does not show up in the measured sizes, since nothing computes
// positions or boxes.
TEST(HtmlInterfaces, GeometryWithoutLayoutIsZero) {
  auto doc = Load("<div id=d style=\"width: 100px\">x</div>");
  auto div = ById(doc, u"d");
  Com<IHTMLElement2> e2;
  div.Query(IID_IHTMLElement2, e2);
  LONG values[8];
  div->get_offsetLeft(&values[0]);
  div->get_offsetTop(&values[1]);
  div->get_offsetWidth(&values[2]);
  div->get_offsetHeight(&values[3]);
  e2->get_clientWidth(&values[4]);
  e2->get_clientHeight(&values[5]);
  e2->get_scrollWidth(&values[6]);
  e2->get_scrollHeight(&values[7]);
  for (LONG v : values) EXPECT_EQ(v, 0);
  Com<IHTMLElement> at;
  // Finding no element at a point is a success with a null result, not an error.
  EXPECT_EQ(doc->elementFromPoint(10, 10, at.Out()), S_OK);
  EXPECT_FALSE(at);
  EXPECT_EQ(html::GetIEMajorVersion(), 8);
}

TEST(HtmlInterfaces, TextNodesAndChildren) {
  auto doc = Load("<p id=p>one<b>two</b><br>three</p>");
  auto p = ById(doc, u"p");
  Com<IHTMLDOMNode> node;
  p.Query(IID_IHTMLDOMNode, node);
  Com<IDispatch> kids;
  node->get_childNodes(kids.Out());
  Com<IHTMLDOMChildrenCollection> children;
  ASSERT_EQ(kids.Query(IID_IHTMLDOMChildrenCollection, children), S_OK);
  LONG n = 0;
  children->get_length(&n);
  // The direct children are the text "one", B, BR and the text "three"; the text inside B belongs
  // to B and is not counted.
  ASSERT_EQ(n, 4);
  Com<IDispatch> first;
  ASSERT_EQ(children->item(0, first.Out()), S_OK);
  Com<IHTMLDOMTextNode> text;
  ASSERT_EQ(first.Query(IID_IHTMLDOMTextNode, text), S_OK);
  Bstr data;
  text->get_data(data.Out());
  EXPECT_EQ(data.Str(), u"one");
  Com<IHTMLElement> notElement;
  // Text nodes share the node interfaces with elements but must not pass for elements, so code
  // walking children can tell them apart by this query.
  EXPECT_EQ(first.Query(IID_IHTMLElement, notElement), E_NOINTERFACE);
  Com<IDispatch> beyond;
  EXPECT_EQ(children->item(4, beyond.Out()), E_INVALIDARG);

  // createTextNode + appendChild keeps markup characters as text.
  Com<IHTMLDocument3> d3;
  doc.Query(IID_IHTMLDocument3, d3);
  Com<IHTMLDOMNode> t;
  Bstr raw(u"<x>\n");
  ASSERT_EQ(d3->createTextNode(raw, t.Out()), S_OK);
  Com<IHTMLDOMNode> appended;
  ASSERT_EQ(node->appendChild(t.get(), appended.Out()), S_OK);
  // appendChild returns the very node that was passed in, not a copy.
  EXPECT_EQ(Identity(appended.get()), Identity(t.get()));
  // The new text node follows the old one "three" directly, so the two run together in the markup.
  EXPECT_EQ(Inner(p.get()), u"one<B>two</B><BR>three&lt;x&gt;\n");
  // A node cannot be made a child of itself.
  Com<IHTMLDOMNode> self;
  // Allowing this would make a cycle in the tree, and walks up or down it would never end.
  EXPECT_EQ(node->appendChild(node.get(), self.Out()), E_INVALIDARG);
}

}  // namespace

namespace {

using namespace htmltest;

TEST(HtmlInterfaces, NamespacesOfThePage) {
  auto doc = Load(
      "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"><head>"
      "<?import namespace=\"clv\" urn=\"urn:lumivane\" implementation=\"#default#x\" ?></head>"
      "<body></body></html>");
  Com<IHTMLDocument4> d4;
  ASSERT_EQ(doc.Query(IID_IHTMLDocument4, d4), S_OK);
  Com<IDispatch> disp;
  ASSERT_EQ(d4->get_namespaces(disp.Out()), S_OK);
  Com<IHTMLNamespaceCollection> spaces;
  ASSERT_EQ(disp.Query(IID_IHTMLNamespaceCollection, spaces), S_OK);
  LONG n = 0;
  spaces->get_length(&n);
  // One namespace comes from the xmlns:v attribute on the root and one from the import instruction
  // in the head. Both end up in the same collection, in page order.
  ASSERT_EQ(n, 2);
  std::vector<std::u16string> found;
  for (LONG i = 0; i < n; ++i) {
    Com<IDispatch> item;
    ASSERT_EQ(spaces->item(VarI4(i), item.Out()), S_OK);
    Com<IHTMLNamespace> ns;
    ASSERT_EQ(item.Query(IID_IHTMLNamespace, ns), S_OK);
    Bstr name, urn;
    ns->get_name(name.Out());
    ns->get_urn(urn.Out());
    found.push_back(name.Str() + u"=" + urn.Str());
  }
  EXPECT_EQ(found, (std::vector<std::u16string>{u"v=urn:schemas-microsoft-com:vml", u"clv=urn:lumivane"}));
  Com<IDispatch> beyond;
  EXPECT_EQ(spaces->item(VarI4(2), beyond.Out()), E_INVALIDARG);
}

}  // namespace

namespace {

using namespace htmltest;

TEST(HtmlInterfaces, FormFieldsKeepTheirStateInTheMarkup) {
  auto doc = Load(
      "<input id=box type=checkbox><input id=text value=a maxlength=5>"
      "<select id=sel><option value=l>Low</option><option>High</option></select>"
      "<textarea id=ta>old</textarea>");
  Com<IHTMLInputElement> box;
  ASSERT_EQ(ById(doc, u"box").Query(IID_IHTMLInputElement, box), S_OK);
  // State set through the interfaces is expected to show as attributes or content in the markup
  // compared at the end, here as checked="".
  box->put_checked(VARIANT_TRUE);
  Bstr type;
  box->get_type(type.Out());
  EXPECT_EQ(type.Str(), u"checkbox");

  Com<IHTMLInputTextElement> text;
  ASSERT_EQ(ById(doc, u"text").Query(IID_IHTMLInputTextElement, text), S_OK);
  Bstr value(u"b & c");
  // Stored as plain text; the ampersand is escaped only when the markup is written, as "b &amp;
  // c".
  text->put_value(value);
  LONG max = 0;
  text->get_maxLength(&max);
  EXPECT_EQ(max, 5);
  EXPECT_EQ(text->put_maxLength(-1), E_INVALIDARG);

  Com<IHTMLSelectElement> sel;
  ASSERT_EQ(ById(doc, u"sel").Query(IID_IHTMLSelectElement, sel), S_OK);
  LONG index = -2, length = 0;
  sel->get_selectedIndex(&index);
  sel->get_length(&length);
  EXPECT_EQ(index, 0);  // a single-choice list shows its first option
  EXPECT_EQ(length, 2);
  Bstr high(u"High");
  // The second option has no value attribute, so its text "High" serves as its value and selects
  // index 1.
  sel->put_value(high);
  sel->get_selectedIndex(&index);
  EXPECT_EQ(index, 1);
  // There are two options, so 2 is one past the last valid index.
  EXPECT_EQ(sel->put_selectedIndex(2), E_INVALIDARG);

  Com<IHTMLTextAreaElement> ta;
  ASSERT_EQ(ById(doc, u"ta").Query(IID_IHTMLTextAreaElement, ta), S_OK);
  Bstr lines(u"one\n<two>");
  // Replaces the parsed content "old". The newline is kept and the angle brackets are written as
  // entities.
  ta->put_value(lines);

  EXPECT_EQ(BodyHtml(doc),
            u"<INPUT id=\"box\" type=\"checkbox\" checked=\"\"><INPUT id=\"text\" value=\"b &amp; c\" maxlength=\"5\">"
            u"<SELECT id=\"sel\"><OPTION value=\"l\">Low</OPTION><OPTION selected=\"\">High</OPTION></SELECT>"
            u"<TEXTAREA id=\"ta\">one\n&lt;two&gt;</TEXTAREA>");
}

TEST(HtmlInterfaces, DocumentProperties) {
  auto doc = Load("<p name=n id=one></p><p name=n></p>");
  Bstr title(u"Ballot");
  ASSERT_EQ(doc->put_title(title), S_OK);
  Bstr back;
  doc->get_title(back.Out());
  EXPECT_EQ(back.Str(), u"Ballot");
  Bstr state;
  doc->get_readyState(state.Out());
  EXPECT_EQ(state.Str(), u"complete");

  Com<IHTMLElement> made;
  Bstr bad(u"<div>"), good(u"clv:Section");
  // Only a name is accepted here, not markup, so the angle brackets are refused. A prefixed name
  // keeps its capitals, whereas a plain tag such as DIV is reported in upper case.
  EXPECT_EQ(doc->createElement(bad, made.Out()), E_INVALIDARG);
  ASSERT_EQ(doc->createElement(good, made.Out()), S_OK);
  Bstr tag;
  made->get_tagName(tag.Out());
  EXPECT_EQ(tag.Str(), u"clv:Section");

  Com<IHTMLDocument3> d3;
  doc.Query(IID_IHTMLDocument3, d3);
  Com<IHTMLElementCollection> named;
  Bstr n(u"n");
  // Both paragraphs share the name n, and only one of them also has an id, so the count shows that
  // names are matched.
  d3->getElementsByName(n, named.Out());
  LONG count = 0;
  named->get_length(&count);
  EXPECT_EQ(count, 2);
  Com<IHTMLElement> missing;
  Bstr nobody(u"nobody");
  EXPECT_EQ(d3->getElementById(nobody, missing.Out()), S_OK);
  EXPECT_FALSE(missing);

  // The active element is the body until an element takes the focus.
  Com<IHTMLElement> active;
  doc->get_activeElement(active.Out());
  EXPECT_EQ(Outer(active.get()).substr(0, 5), u"<BODY");
  Com<IHTMLElement2> one;
  ById(doc, u"one").Query(IID_IHTMLElement2, one);
  // A paragraph without any tabindex can take the focus here and becomes the active element.
  one->focus();
  doc->get_activeElement(active.Out());
  EXPECT_EQ(Outer(active.get()), u"<P name=\"n\" id=\"one\"></P>");
}

// Every node a walk of the page reaches keeps its interface state, so that state is small:
// what only a document has (its window, focus, current event, charset and script) is made
// for the document alone, never for an element focused and blurred.
TEST(HtmlInterfaces, AnElementKeepsNoneOfTheDocumentsState) {
  auto doc = Load("<p id=one></p>");
  Com<IHTMLElement2> one;
  // The holder returned by ById is gone after this statement; the reference in one keeps the
  // element alive.
  ById(doc, u"one").Query(IID_IHTMLElement2, one);
  one->focus();
  // Giving up the focus makes the body the active element again, so the element has gone through
  // both changes before its state is inspected.
  one->blur();
  Com<IHTMLElement> active;
  doc->get_activeElement(active.Out());
  EXPECT_EQ(Outer(active.get()).substr(0, 5), u"<BODY");
  // The node owns its extension and these are plain pointers into it, so one and doc must stay
  // held while they are used. The cast gives null if there is no extension or it is of another
  // type.
  auto* element = dynamic_cast<html::detail::Binding*>(html::NodeFromInterface(one.get())->extension.get());
  auto* document = dynamic_cast<html::detail::Binding*>(html::NodeFromInterface(doc.get())->extension.get());
  ASSERT_TRUE(element && document);
  // The document-only part is reached through a member that stays empty for elements, so focus
  // handling must not fill it on the element's own binding.
  EXPECT_FALSE(element->document);
  EXPECT_TRUE(document->document);
  // A new field in Binding costs its size for each node reached and can break this limit; data
  // that only a document needs belongs behind the document member.
  EXPECT_LE(sizeof(html::detail::Binding), 176u) << "on 64-bit Linux";
}

}  // namespace
