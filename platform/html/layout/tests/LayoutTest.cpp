// Geometry of laid-out pages, measured with the recording surface's fixed metrics: every
// character advances half an em, a line is one em high (16 px text: 8 px per character,
// 16 px lines; the ascent rounds to 13 and the descent to 3).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/layout/PaintCanvas.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace {

using html::Element;
using html::LayoutRect;

struct Page {
  explicit Page(const std::string& markup, int width = 800, int height = 600)
      : doc(html::ParseDocument(markup)),
        surface(gfx::DeviceInfo::Plain(width, height)),
        layout(*doc, surface, width, height) {}
  Element& Id(const char16_t* id) {
    Element* e = doc->FindById(id);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  LayoutRect Offset(const char16_t* id, Element** parent = nullptr) {
    LayoutRect r;
    Element* p = nullptr;
    EXPECT_TRUE(layout.OffsetBox(Id(id), r, p)) << "no box";
    if (parent) *parent = p;
    return r;
  }
  html::Ref<html::Document> doc;
  gfx::RecordingSurface surface;
  html::LitehtmlLayout layout;
};

void ExpectRect(const LayoutRect& r, LONG l, LONG t, LONG w, LONG h) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
}

// Boxes of a page: blocks and cells from litehtml, rows and sections as the union of
// their cells, inline elements as the union of their line fragments, offset parents.
TEST(Layout, ElementBoxes) {
  Page p(
      "<body><div id=a style='width:100px;height:20px;padding:3px;border:2px solid'>x</div>"
      "<span id=s>abc <b id=b>de</b></span>"
      "<table id=t cellspacing=2 cellpadding=1><tbody id=tb><tr id=r><td id=c1>ab</td>"
      "<td id=c2><div id=in>abcd</div></td></tr><tr id=r2><td id=c3>a</td><td>b</td></tr></tbody></table>"
      "<div id=pos style='position:relative;margin-left:5px;border:1px solid'><p id=pp "
      "style='margin:0;padding-left:4px'>"
      "x</p></div></body>");
  struct Case {
    const char16_t* id;
    LONG left, top, width, height;
    const char16_t* parent;  // tag of the offset parent
  } cases[] = {
      {u"a", 10, 15, 110, 30, u"BODY"},  // 100 + 2*3 padding + 2*2 border
      {u"s", 10, 45, 48, 16, u"BODY"},   // six characters of 8 px
      {u"b", 42, 45, 16, 16, u"BODY"},
      {u"t", 10, 61, 58, 42, u"BODY"},  // cells 18 and 34 wide, rows 18 high, spacing 2
      {u"tb", 2, 2, 54, 38, u"TABLE"},
      {u"r", 2, 2, 54, 18, u"TABLE"},
      {u"r2", 2, 22, 54, 18, u"TABLE"},
      {u"c1", 2, 2, 18, 18, u"TABLE"},
      {u"c2", 22, 2, 34, 18, u"TABLE"},
      {u"in", 1, 1, 32, 16, u"TD"},  // from the cell's padding edge: its 1 px cellpadding
      {u"c3", 2, 22, 18, 18, u"TABLE"},
      {u"pos", 15, 103, 800 - 20 - 5, 18, u"BODY"},  // the body is 780 wide
      {u"pp", 0, 0, 800 - 20 - 5 - 2, 16, u"DIV"},   // positioned parent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    Element* parent = nullptr;
    ExpectRect(p.Offset(c.id, &parent), c.left, c.top, c.width, c.height);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->TagName(), c.parent);
  }
}

// Presentational attributes litehtml leaves alone: table and cell heights, cellpadding and
// the border a table draws around its cells, and COL and COLGROUP widths with their spans
// applied to the grid columns they cover (spans and row spans of cells counted).
TEST(Layout, PresentationalAttributesAndColumns) {
  Page p(
      "<body><table id=t width=300 height=100 border=1 cellspacing=0 cellpadding=3 align=center>"
      "<tr><td id=a width=100>ab</td><td id=b>b</td></tr></table>"
      "<table id=g cellspacing=0 cellpadding=0><col width=50><colgroup span=2 width=70></colgroup>"
      "<colgroup><col width=20 span=1><col style='width: 30px'></colgroup>"
      "<tr><td id=r1 rowspan=2>a</td><td id=s1 colspan=2>b</td><td id=f1>c</td><td>d</td></tr>"
      "<tr><td id=r2c1>e</td><td id=r2c2>f</td><td id=r2c3>g</td><td id=r2c4>h</td></tr>"
      "<tr id=tall style='min-height: 25px'><td>i</td></tr><tr id=low style='min-height:5px'><td>j</td></tr></table>"
      "<img id=i width=40 height=30><v:group id=v style='width:100px;height:50px'></v:group></body>");
  struct Case {
    const char16_t* id;
    LONG left, top, width, height;
  } cases[] = {
      {u"t", 250, 15, 300, 100},  // centred in the body's 780 px
      {u"a", 0, 0, 100, 98},      // from inside the table's border; stretched to the table's height
      {u"b", 100, 0, 198, 98},
      {u"r1", 0, 0, 50, 32},      // the first column's COL
      {u"s1", 50, 0, 140, 16},    // across the two columns of the COLGROUP
      {u"f1", 190, 0, 20, 16},    // a COL inside a COLGROUP
      {u"r2c1", 50, 16, 70, 16},  // the second row starts after the row span
      {u"r2c2", 120, 16, 70, 16},
      {u"r2c3", 190, 16, 20, 16},
      {u"r2c4", 210, 16, 30, 16},              // a width from the COL's style
      {u"tall", 0, 32, 50, 25},                // a row's minimum height; its box the union of its one cell
      {u"low", 0, 57, 50, 16},                 // its content is taller
      {u"i", 10, 115 + 32 + 41 + 20, 40, 30},  // on the baseline of a line the VML group makes 50 px high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    ExpectRect(p.Offset(c.id), c.left, c.top, c.width, c.height);
  }
  // The runtime style's minimum height wins over the inline one.
  p.Id(u"low").SetRuntimeStyle(u"min-height", u"30px");
  EXPECT_EQ(p.Offset(u"low").height, 30);
  // A VML group is a box of the size its style gives.
  LayoutRect v = p.Offset(u"v");
  EXPECT_EQ(v.left, 10 + 40);  // beside the image
  EXPECT_EQ(v.width, 100);
  EXPECT_EQ(v.height, 50);
  // Cellpadding pads every cell, inside the one pixel border.
  LayoutRect r;
  ASSERT_TRUE(p.layout.ClientBox(p.Id(u"a"), r));
  ExpectRect(r, 1, 1, 98, 96);
}

// Form controls are replaced boxes of our own size: 13 px text (6.5 px a character, 13 px
// a line, an average character of 6 px), a 2 px border and 1 px of padding; a width the
// page gives holds both.
TEST(Layout, FormControlSizes) {
  Page p(
      "<body><div style='line-height:0'>"
      "<input id=t><input id=t5 size=5><input id=w style='width:100px;height:30px'>"
      "<input id=c type=checkbox><input id=b type=button value=abcd><button id=bb>ab</button>"
      "<select id=d><option>abc</option><option>abcdef</option></select>"
      "<select id=l size=3><option>a</option></select><select id=m multiple><option>a</option></select>"
      "<textarea id=ta cols=10 rows=3>x</textarea><input id=h type=hidden>"
      "<iframe id=f1></iframe>"
      "<iframe id=f3 width=200 height=50 frameborder=0></iframe></div></body>");
  struct Case {
    const char16_t* id;
    LONG width, height;
  } cases[] = {
      {u"t", 20 * 6 + 6, 13 + 6},  // 20 characters
      {u"t5", 5 * 6 + 6, 13 + 6},
      {u"w", 100, 30},
      {u"c", 13, 13},
      {u"b", 26 + 12 + 4, 13 + 6},  // its label, 6 px of padding at the sides
      {u"bb", 13 + 12 + 4, 13 + 6},
      {u"d", 39 + 20 + 4, 13 + 4},  // the widest option and the drop-down button; no padding
      {u"l", 7 + 20 + 4, 3 * 13 + 4},
      {u"m", 7 + 20 + 4, 4 * 13 + 4},
      {u"ta", 10 * 6 + 16 + 6, 3 * 13 + 6},  // columns of the average character, and a scroll bar
      {u"f1", 300 + 4, 150 + 4},             // frames: 300 x 150 and an inset border by default
      {u"f3", 200, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    LayoutRect r = p.Offset(c.id);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
  LayoutRect r;
  Element* parent = nullptr;
  EXPECT_FALSE(p.layout.OffsetBox(p.Id(u"h"), r, parent));
}

// A field with a percentage width takes that share of the line's width, in the body as
// in a block or a table cell (a pane's comments box as wide as the pane).
TEST(Layout, FieldsOfAPercentageWidthTakeTheirShareOfTheLine) {
  Page p(
      "<body style='margin:6px'><textarea id=a style='width:95%;height:120px'></textarea>"
      "<div><input id=b style='width:50%'></div>"
      "<table style='width:100%'><tr><td><textarea id=c style='width:100%'></textarea></td></tr></table></body>",
      206, 400);
  EXPECT_NEAR(p.Offset(u"a").width, 0.95 * 194, 1);
  EXPECT_NEAR(p.Offset(u"b").width, 0.5 * 194, 1);
  EXPECT_GT(p.Offset(u"c").width, 150);
}

// Pictures take the size the host gives them; the page's own sizes win.
TEST(Layout, PictureSizesFromTheHost) {
  Page p(
      "<body><img id=a src='zid://pictures/chart.png'><br><img id=b src='zid://pictures/chart.png' width=32>"
      "<br><img id=c src='http://example.com/x.png'><img id=d src='zid://pictures/chart.png' width=10 height=10>"
      "</body>");
  std::vector<std::u16string> asked;
  p.layout.SetImageSizer([&](std::u16string_view src, std::u16string_view, int& w, int& h) {
    asked.emplace_back(src);
    if (src != u"zid://pictures/chart.png") return false;
    w = 64;
    h = 32;
    return true;
  });
  struct Case {
    const char16_t* id;
    LONG width, height;
  } cases[] = {{u"a", 64, 32}, {u"b", 32, 16}, {u"c", 0, 0}, {u"d", 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    LayoutRect r = p.Offset(c.id);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
  EXPECT_FALSE(asked.empty());
}

// Undisplayed elements and elements outside the page have no box: the members answer 0
// and no offset parent, through the element interfaces as well.
TEST(Layout, UndisplayedElementsMeasureZero) {
  Page p(
      "<head><title id=ti>t</title></head><body><div id=n style='display:none'><span id=in>abc</span></div>"
      "<p id=v>x</p></body>");
  LayoutRect r;
  Element* parent = nullptr;
  for (auto id : {u"n", u"in", u"ti"}) EXPECT_FALSE(p.layout.OffsetBox(p.Id(id), r, parent)) << platform::ToUtf8(id);
  html::Ref<Element> detached = p.doc->CreateElement(u"DIV");
  EXPECT_FALSE(p.layout.OffsetBox(*detached, r, parent));

  auto element = [&](const char16_t* id) {
    IHTMLElement* e = nullptr;
    EXPECT_EQ(html::QueryNode(p.Id(id), IID_IHTMLElement, reinterpret_cast<void**>(&e)), S_OK);
    return e;
  };
  IHTMLElement* hidden = element(u"in");
  IHTMLElement* shown = element(u"v");
  LONG w = -1;
  IHTMLElement* op = shown;
  EXPECT_EQ(hidden->get_offsetWidth(&w), S_OK);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(hidden->get_offsetParent(&op), S_OK);
  EXPECT_EQ(op, nullptr);
  EXPECT_EQ(shown->get_offsetWidth(&w), S_OK);
  EXPECT_EQ(w, 780);
  EXPECT_EQ(shown->get_offsetTop(&w), S_OK);
  EXPECT_EQ(w, 16);  // the paragraph's 1 em margin collapses with the body's 15 px
  hidden->Release();
  shown->Release();
}

TEST(Layout, ClientBoxes) {
  Page p(
      "<body><div id=d style='width:50px;height:10px;padding:2px 3px;border-width:4px 1px;border-style:solid'>"
      "</div><span id=s style='padding:5px'>ab</span></body>",
      640, 480);
  LayoutRect r;
  ASSERT_TRUE(p.layout.ClientBox(p.Id(u"d"), r));
  ExpectRect(r, 1, 4, 56, 14);  // the padding box; left and top are the border widths
  ASSERT_TRUE(p.layout.ClientBox(p.Id(u"s"), r));
  ExpectRect(r, 0, 0, 0, 0);  // inline boxes have no client area
  // The body and the root element answer the view's size.
  ASSERT_TRUE(p.layout.ClientBox(*p.doc->Body(), r));
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  ASSERT_TRUE(p.layout.ClientBox(*p.doc->DocumentElement(), r));
  EXPECT_EQ(r.height, 480);
}

// One document scroll position, read and written through the body and the root element,
// limited to the page's extent; client points follow it.
TEST(Layout, DocumentScroll) {
  Page p("<body><div id=d style='height:2000px;width:1000px'>x</div></body>");
  Element& body = *p.doc->Body();
  Element& root = *p.doc->DocumentElement();
  LayoutRect r;
  ASSERT_TRUE(p.layout.ScrollBox(body, r));
  ExpectRect(r, 0, 0, 1010, 2030);  // the body's margins: 10 px at the left, 15 above and below
  ASSERT_TRUE(p.layout.SetScroll(root, 50, 5000));
  ASSERT_TRUE(p.layout.ScrollBox(body, r));
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 2030 - 600);
  ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"d"), r));
  ExpectRect(r, 10 - 50, 15 - 1430, 1000, 2000);
  EXPECT_TRUE(p.layout.SetScroll(body, -3, 100));
  ASSERT_TRUE(p.layout.ScrollBox(root, r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 100);
  EXPECT_FALSE(p.layout.SetScroll(p.Id(u"d"), 0, 10));

  // Through the interfaces: the view writes the root's and then the body's scrollTop.
  IHTMLElement2* b2 = nullptr;
  ASSERT_EQ(html::QueryNode(body, IID_IHTMLElement2, reinterpret_cast<void**>(&b2)), S_OK);
  EXPECT_EQ(b2->put_scrollTop(40), S_OK);
  LONG v = 0;
  EXPECT_EQ(b2->get_scrollTop(&v), S_OK);
  EXPECT_EQ(v, 40);
  EXPECT_EQ(b2->get_scrollHeight(&v), S_OK);
  EXPECT_EQ(v, 2030);
  EXPECT_EQ(b2->get_clientHeight(&v), S_OK);
  EXPECT_EQ(v, 600);
  b2->Release();

  // A short page's scroll height is its own; it cannot scroll.
  Page short_("<body><p style='margin:0'>x</p></body>");
  ASSERT_TRUE(short_.layout.SetScroll(*short_.doc->Body(), 0, 50));
  ASSERT_TRUE(short_.layout.ScrollBox(*short_.doc->Body(), r));
  ExpectRect(r, 0, 0, 800, 15 + 16 + 15);
}

// The body's runtime zoom lays the page out at the view's width divided by the zoom.
TEST(Layout, ZoomNarrowsThePage) {
  Page p("<body><p id=a style='margin:0'>x</p></body>", 600, 300);
  LayoutRect r;
  ASSERT_TRUE(p.layout.ClientBox(*p.doc->Body(), r));
  EXPECT_EQ(r.width, 600);
  p.doc->Body()->SetRuntimeStyle(u"zoom", u"150%");
  EXPECT_DOUBLE_EQ(p.layout.Zoom(), 1.5);
  ASSERT_TRUE(p.layout.ClientBox(*p.doc->Body(), r));
  EXPECT_EQ(r.width, 400);
  EXPECT_EQ(r.height, 200);
  ExpectRect(p.Offset(u"a"), 10, 15, 380, 16);
  p.doc->Body()->SetRuntimeStyle(u"zoom", u"bad");
  EXPECT_DOUBLE_EQ(p.layout.Zoom(), 1);
}

// The element under a point; a point between the cells of a table is the table's.
TEST(Layout, ElementFromPoint) {
  Page p(
      "<body><div id=d style='height:20px'>text</div>"
      "<table id=t cellspacing=4><tr><td id=c style='width:30px;height:30px'>a</td><td id=c2>b</td></tr></table>"
      "<div style='height:2000px'></div></body>");
  struct Case {
    LONG x, y;
    const char16_t* id;  // null: the body
  } cases[] = {
      {12, 18, u"d"},
      {300, 30, u"d"},                   // inside the div's box, on and beside its text
      {5, 5, nullptr},                   // the body's margin
      {10 + 5, 35 + 5, u"c"},            // a cell: the table starts at 35, its cell 4 px in
      {10 + 2, 35 + 2, u"t"},            // the cell spacing before the first cell
      {10 + 4 + 30 + 2, 35 + 10, u"t"},  // between the cells (a cell's width holds its padding)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Element* hit = p.layout.ElementFromPoint(c.x, c.y);
    EXPECT_EQ(hit, c.id ? &p.Id(c.id) : p.doc->Body());
  }
  EXPECT_EQ(p.layout.ElementFromPoint(-1, 10), nullptr);
  EXPECT_EQ(p.layout.ElementFromPoint(10, 600), nullptr);  // below the view
  // Client points are taken relative to the scrolled view.
  p.layout.SetScroll(*p.doc->Body(), 0, 20);
  EXPECT_EQ(p.layout.ElementFromPoint(10 + 5, 15 + 5), &p.Id(u"c"));

  IHTMLDocument2* d2 = nullptr;
  ASSERT_EQ(html::QueryNode(*p.doc, IID_IHTMLDocument2, reinterpret_cast<void**>(&d2)), S_OK);
  IHTMLElement* e = nullptr;
  EXPECT_EQ(d2->elementFromPoint(15, 20, &e), S_OK);
  EXPECT_EQ(html::NodeFromInterface(e), &p.Id(u"c"));
  if (e) e->Release();
  d2->Release();
}

// A point in a table cell that shows no text lies in the cell's empty field (or the cell),
// never in the text of the row's other cells.
TEST(Layout, APointInAnEmptyCellLiesInItsFieldNotInTheNeighboursText) {
  Page p(
      "<body><table style='table-layout:fixed'><tr>"
      "<td id=n style='width:160px'><span id=name contenteditable=true>Baseline</span></td>"
      "<td id=d style='width:120px'></td>"
      "<td id=v style='width:120px'>\n  <span id=value contenteditable=true></span>\n</td>"
      "</tr></table></body>");
  struct Case {
    const char16_t* cell;
    const char16_t* expected;
  } cases[] = {{u"v", u"value"}, {u"d", u"d"}};
  for (const Case& c : cases) {
    LayoutRect box;
    ASSERT_TRUE(p.layout.BoundingBox(p.Id(c.cell), box));
    html::Node* node = nullptr;
    int offset = -1;
    ASSERT_TRUE(p.layout.PointToPosition(box.left + box.width / 2, box.top + box.height / 2, node, offset));
    EXPECT_EQ(node, &p.Id(c.expected)) << platform::ToUtf8(c.cell);
    EXPECT_EQ(offset, 0);
  }
  // A cell with text keeps the nearest-character rule.
  LayoutRect name;
  ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"n"), name));
  html::Node* node = nullptr;
  int offset = -1;
  ASSERT_TRUE(p.layout.PointToPosition(name.left + name.width - 2, name.top + name.height / 2, node, offset));
  EXPECT_EQ(node, p.Id(u"name").FirstChild());
  EXPECT_EQ(offset, 8);
}

// A line that holds only a line break keeps a line's height, as a line of text has; a
// break after text ends that text's line and adds none. The caret stands on such a line
// before its break, as tall as a line, and a click on it puts the caret there.
TEST(Layout, AnEmptyLineKeepsALinesHeightAndTakesTheCaret) {
  Page p(
      "<body style='margin:0'><div id=only><br></div>"
      "<div id=blank>one<br><br id=second>three</div>"
      "<div id=trailing>one<br></div>"
      "<div id=inline><span> </span> <b><br></b></div>"
      "<div id=lines><div>one</div><div id=empty><br id=in></div><div>three</div></div>"
      "<div id=after>x</div></body>");
  struct Case {
    const char16_t* id;
    LONG top, height;
  } cases[] = {
      {u"only", 0, 16},   {u"blank", 16, 48},  {u"trailing", 64, 16}, {u"inline", 80, 16},
      {u"lines", 96, 48}, {u"empty", 112, 16}, {u"after", 144, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    const LayoutRect r = p.Offset(c.id);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.height, c.height);
  }
  Element& empty = p.Id(u"empty");
  LayoutRect bar;
  ASSERT_TRUE(p.layout.CaretBar(empty, 0, bar));
  ExpectRect(bar, 0, 112, 1, 16);
  html::Node* node = nullptr;
  int offset = -1;
  ASSERT_TRUE(p.layout.PointToPosition(200, 120, node, offset));
  EXPECT_EQ(node, &empty);
  EXPECT_EQ(offset, 0);
  ASSERT_TRUE(p.layout.PointToPosition(200, 40, node, offset)) << "the blank line between one and three";
  EXPECT_EQ(node, &p.Id(u"blank"));
  EXPECT_EQ(offset, 2);
  // Text typed before the break shows on that line, and the break adds none.
  empty.InsertBefore(*p.doc->CreateText(u"two"), &p.Id(u"in"));
  EXPECT_EQ(p.Offset(u"lines").height, 48);
  EXPECT_EQ(p.Offset(u"empty").height, 16);
}

// Caret places, text hit testing to the character, and the boxes of text ranges.
TEST(Layout, CaretAndTextPositions) {
  Page p("<body><p id=a style='margin:0'>abc defg</p><p style='margin:0'>xy</p></body>");
  html::Text* first = html::As<html::Text>(p.Id(u"a").FirstChild());
  ASSERT_NE(first, nullptr);
  POINT at{};
  struct Case {
    int offset;
    LONG x;
  } carets[] = {{0, 10}, {2, 26}, {3, 34}, {4, 42}, {6, 58}, {8, 74}};
  for (const Case& c : carets) {
    ASSERT_TRUE(p.layout.CaretLocation(*first, c.offset, at)) << c.offset;
    EXPECT_EQ(at.x, c.x) << c.offset;
    EXPECT_EQ(at.y, 15) << c.offset;
  }
  html::Node* node = nullptr;
  int offset = -1;
  ASSERT_TRUE(p.layout.PointToPosition(10 + 8 * 5 + 5, 20, node, offset));  // right half of "e"
  EXPECT_EQ(node, first);
  EXPECT_EQ(offset, 6);
  ASSERT_TRUE(p.layout.PointToPosition(10 + 3, 33, node, offset));  // the second line
  EXPECT_EQ(static_cast<html::Node*>(node)->Parent()->PreviousSibling(), &p.Id(u"a"));
  EXPECT_EQ(offset, 0);
  ASSERT_TRUE(p.layout.PointToPosition(500, 18, node, offset));  // past the end of the line
  EXPECT_EQ(node, first);
  EXPECT_EQ(offset, 8);

  // A text range moved to a point, then expanded to the word there.
  IHTMLBodyElement* body = nullptr;
  ASSERT_EQ(html::QueryNode(*p.doc->Body(), IID_IHTMLBodyElement, reinterpret_cast<void**>(&body)), S_OK);
  IHTMLTxtRange* range = nullptr;
  ASSERT_EQ(body->createTextRange(&range), S_OK);
  EXPECT_EQ(range->moveToPoint(10 + 8 * 5 + 2, 20), S_OK);
  BSTR unit = platform::SysAllocString(u"word");
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(range->expand(unit, &ok), S_OK);
  BSTR text = nullptr;
  EXPECT_EQ(range->get_text(&text), S_OK);
  EXPECT_EQ(std::u16string(text), u"defg");
  platform::SysFreeString(text);
  platform::SysFreeString(unit);
  IHTMLTextRangeMetrics* metrics = nullptr;
  ASSERT_EQ(range->QueryInterface(IID_IHTMLTextRangeMetrics, reinterpret_cast<void**>(&metrics)), S_OK);
  LONG box[6] = {};
  metrics->get_boundingLeft(&box[0]);
  metrics->get_boundingTop(&box[1]);
  metrics->get_boundingWidth(&box[2]);
  metrics->get_boundingHeight(&box[3]);
  metrics->get_offsetLeft(&box[4]);
  metrics->get_offsetTop(&box[5]);
  EXPECT_EQ(std::vector<LONG>(box, box + 6), (std::vector<LONG>{42, 15, 32, 16, 42, 15}));
  metrics->Release();
  range->Release();
  body->Release();

  // Range boxes: the union of the rendered text between the points; a collapsed range is
  // the caret's place.
  html::Text* second = html::As<html::Text>(p.Id(u"a").NextSibling()->FirstChild());
  ASSERT_NE(second, nullptr);
  struct RangeCase {
    html::Point start, end;
    LONG left, top, width, height;
  } ranges[] = {
      {{first, 1}, {first, 3}, 18, 15, 16, 16},
      {{first, 0}, {first, 8}, 10, 15, 64, 16},
      {{first, 2}, {second, 1}, 10, 15, 64, 32},  // across the paragraphs: both lines
      {{first, 2}, {first, 2}, 26, 15, 0, 0},
      {{&p.Id(u"a"), 0}, {&p.Id(u"a"), 1}, 10, 15, 64, 16},  // element points
  };
  for (const RangeCase& c : ranges) {
    LayoutRect r;
    ASSERT_TRUE(p.layout.TextBox(c.start, c.end, r));
    ExpectRect(r, c.left, c.top, c.width, c.height);
  }
}

// A run of white space that collapses is laid out as one piece (the indentation between a
// page's tags is one, not one for each of its characters) and shows as litehtml shows the
// run: one space, its first unit, the caret after it and in the rest of the run before
// the next word. Where white space does not collapse, by the element's style or by the
// page's style sheet (read after the page is mirrored), each unit stays a piece of its own;
// a text changed later is split by its styles too.
TEST(Layout, ARunOfCollapsingWhiteSpaceIsOnePiece) {
  struct Case {
    const char* markup;
    size_t pieces;
    LONG width;  // of the span
  } cases[] = {
      {"<body><span id=s>ab \n\t  cd</span></body>", 3, 40},  // "ab cd"
      {"<body><span id=s style='white-space:nowrap'>ab \n\t  cd</span></body>", 3, 40},
      {"<body><div>\n    <span id=s>ab</span>\n  </div>\n</body>", 4, 16},
      // Two spaces (one piece where spaces are kept), a tab of four and a space between the
      // words.
      {"<body><div style='white-space:pre'><span id=s>ab  \t cd</span></div></body>", 5, 88},
      {"<style>.k { white-space: pre-wrap }</style><body><span id=s class=k>ab  \t cd</span></body>", 5, 88},
  };
  for (const Case& c : cases) {
    Page p(c.markup);
    LayoutRect box;
    ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"s"), box)) << c.markup;
    EXPECT_EQ(box.width, c.width) << c.markup;
    EXPECT_EQ(p.layout.TextPieceCount(), c.pieces) << c.markup;
  }

  Page p("<body><span id=s>ab \n\t  cd</span></body>");
  html::Text* text = html::As<html::Text>(p.Id(u"s").FirstChild());
  ASSERT_NE(text, nullptr);
  // "ab" at 10, the run's space at 26, "cd" at 34.
  const LONG carets[] = {10, 18, 26, 34, 34, 34, 34, 34, 42, 50};
  for (int offset = 0; offset <= 9; ++offset) {
    POINT at{};
    ASSERT_TRUE(p.layout.CaretLocation(*text, offset, at)) << offset;
    EXPECT_EQ(at.x, carets[offset]) << offset;
  }
  html::Node* node = nullptr;
  int offset = -1;
  for (auto [x, expected] : {std::pair{28, 2}, std::pair{32, 3}}) {
    ASSERT_TRUE(p.layout.PointToPosition(x, 20, node, offset));
    EXPECT_EQ(node, text);
    EXPECT_EQ(offset, expected) << x;
  }
  LayoutRect space;
  ASSERT_TRUE(p.layout.TextBox({text, 2}, {text, 7}, space));
  ExpectRect(space, 26, 15, 8, 16);

  text->SetData(u"ab \n\n cd ef");
  p.layout.ensureLayout();
  EXPECT_EQ(p.layout.TextPieceCount(), 5u);  // ab, the run, cd, a space, ef
  ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"s"), space));
  EXPECT_EQ(space.width, 64);
}

// A run of kept spaces ("pre", "pre-wrap") is one piece, laid out as litehtml lays it out
// space by space: every space shows, a caret stands after each, a click finds the nearest
// boundary, and the run stays on its line however narrow the box ("pre-wrap" breaks before
// the next word). A long run costs a few pieces, not one for each space.
TEST(Layout, ARunOfKeptSpacesIsOnePiece) {
  for (const char* ws : {"pre-wrap", "pre"}) {
    const bool wraps = std::string_view(ws) == "pre-wrap";
    Page p(std::string("<body><div style='width:40px;white-space:") + ws +
           "'><span id=s>ab          cd</span><span id=e>x</span></div></body>");
    p.layout.ensureLayout();
    EXPECT_EQ(p.layout.TextPieceCount(), 4u) << ws;  // ab, the ten spaces, cd, x
    html::Text* text = html::As<html::Text>(p.Id(u"s").FirstChild());
    ASSERT_NE(text, nullptr);
    for (int offset = 0; offset <= 14; ++offset) {
      POINT at{};
      ASSERT_TRUE(p.layout.CaretLocation(*text, offset, at)) << ws << offset;
      const bool below = wraps && offset > 12;
      EXPECT_EQ(at.x, below ? 10 + 8 * (offset - 12) : 10 + 8 * offset) << ws << offset;
      EXPECT_EQ(at.y, below ? 31 : 15) << ws << offset;
    }
    html::Node* node = nullptr;
    int offset = -1;
    for (auto [x, expected] : {std::pair{45, 4}, std::pair{47, 5}, std::pair{103, 12}}) {
      ASSERT_TRUE(p.layout.PointToPosition(x, 20, node, offset)) << ws << x;
      EXPECT_EQ(node, text);
      EXPECT_EQ(offset, expected) << ws << x;
    }
    LayoutRect r;
    ASSERT_TRUE(p.layout.TextBox({text, 3}, {text, 7}, r));
    ExpectRect(r, 34, 15, 32, 16);
    ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"e"), r));
    if (wraps)
      ExpectRect(r, 26, 31, 8, 16);
    else
      ExpectRect(r, 122, 15, 8, 16);
  }

  // Two hundred thousand kept spaces between words, across lines: a piece for each run.
  std::string many = "<body><div id=s style='white-space:pre-wrap'>a";
  for (int line = 0; line < 4; ++line) many += std::string(50000, ' ') + "b\n";
  Page p(many + "</div></body>");
  p.layout.ensureLayout();
  EXPECT_LE(p.layout.TextPieceCount(), 13u);  // a, then a run, a word and a line end each line
  html::Text* text = html::As<html::Text>(p.Id(u"s").FirstChild());
  ASSERT_NE(text, nullptr);
  POINT at{};
  ASSERT_TRUE(p.layout.CaretLocation(*text, 50001 + 2 + 25000, at));  // mid-run, after the first line end
  EXPECT_EQ(at.x, 10 + 8 * 25000);
  EXPECT_EQ(at.y, 47);  // each run hangs past its line's end, its word on the line below
}

// The page's style rules are parsed once for the page, not once for each element they
// apply to: a table of 40 rows parses as many as one of 4, and its cells come out as each
// rule's own parse would style them (an important declaration holds against a later,
// more specific rule's).
TEST(Layout, StyleRulesAreParsedOnceForThePage) {
  auto page = [](int rows) {
    std::string s =
        "<style>td { padding: 2px 4px; border: 1px solid gray } td.k { padding-left: 9px !important }"
        " tr td.k { padding-left: 1px } span.v { display: inline-block; min-width: 3em }</style>"
        "<body><table cellspacing=0>";
    for (int r = 0; r < rows; ++r) {
      const std::string id = r == 0 ? " id=a" : "", next = r == 0 ? " id=b" : "";
      s += "<tr><td class=k" + id + "><span class=v>1</span></td><td" + next + "><span class=v>22</span></td></tr>";
    }
    return s + "</table></body>";
  };
  Page few(page(4)), many(page(40));
  for (Page* p : {&few, &many}) {
    ExpectRect(p->Offset(u"a"), 0, 0, 63, 24);  // 9 + 48 + 4 wide inside its border
    ExpectRect(p->Offset(u"b"), 63, 0, 58, 24);
  }
  EXPECT_EQ(many.layout.RuleParseCount(), few.layout.RuleParseCount());
  EXPECT_LT(many.layout.RuleParseCount(), 20u);
}

// The boxes are made without the attributes no box reads (a page's own "clv:" and "data-"
// ones, "aria-" ones, a title, a tab index): a table cell with such attributes makes its
// box with its id and class alone, and a change of one lays nothing out again. Where the
// page's style names one, the boxes hold them and are styled by them, and its change lays
// the page out again.
TEST(Layout, BoxesLeaveOutTheAttributesNoBoxReads) {
  const std::string cell =
      "<table cellspacing=0><tr><td id=a class=c clv:index=1 data-v=2 title=t tabindex=3 aria-label=x>1</td>"
      "</tr></table></body>";
  Page plain("<style>.c { width: 40px }</style><body>" + cell);
  Page named("<style>.c { width: 40px } td[data-v=\"2\"] { width: 60px }</style><body>" + cell);
  EXPECT_EQ(plain.Offset(u"a").width, 40);
  EXPECT_EQ(named.Offset(u"a").width, 60);
  EXPECT_EQ(plain.layout.BoxAttributeCount(), 3u);  // the table's cell spacing, the cell's id and class
  EXPECT_GE(named.layout.BoxAttributeCount(), 8u);

  const int plainLayouts = plain.layout.LayoutCount(), namedLayouts = named.layout.LayoutCount();
  plain.Id(u"a").SetAttribute(u"data-v", u"3");
  named.Id(u"a").SetAttribute(u"data-v", u"3");
  EXPECT_EQ(plain.Offset(u"a").width, 40);
  EXPECT_EQ(named.Offset(u"a").width, 40);
  EXPECT_EQ(plain.layout.LayoutCount(), plainLayouts);
  EXPECT_EQ(named.layout.LayoutCount(), namedLayouts + 1);
}

// Rendered text: white space collapsed, undisplayed content and scripts left out, one CR
// LF at each block boundary, at each BR and after each table row, nothing between cells.
TEST(Layout, RenderedText) {
  struct Case {
    const char* body;
    const char16_t* text;
  } cases[] = {
      {"  a \n  b  <b> c</b>  ", u"a b c"},
      {"a<div>b</div>c", u"a\r\nb\r\nc"},
      {"<div><div>a</div></div><div><p>b</p></div>", u"a\r\nb"},  // one break for nested boundaries
      {"a<br>b<br><br>c", u"a\r\nb\r\n\r\nc"},
      {"<table><tr><td>a</td> <td> b </td></tr>\n<tr><td>c</td><td>d</td></tr></table>after", u"ab\r\ncd\r\nafter"},
      {"a<span style='display:none'>hidden</span>b<script>x()</script><style>p{}</style>", u"ab"},
      {"<pre>a  b\n c</pre>d", u"a  b\r\n c\r\nd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Page p(std::string("<body>") + c.body + "</body>");
    std::u16string text;
    ASSERT_TRUE(p.layout.RenderedText(*p.doc->Body(), text));
    EXPECT_EQ(platform::ToUtf8(text), platform::ToUtf8(c.text));
  }
  // Through the element interface.
  Page p("<body><div id=d>x <i>y</i></div></body>");
  IHTMLElement* d = nullptr;
  ASSERT_EQ(html::QueryNode(p.Id(u"d"), IID_IHTMLElement, reinterpret_cast<void**>(&d)), S_OK);
  BSTR text = nullptr;
  EXPECT_EQ(d->get_innerText(&text), S_OK);
  EXPECT_EQ(std::u16string(text), u"x y");
  platform::SysFreeString(text);
  // Outer text reads the same; setting it puts a text in the element's place.
  EXPECT_EQ(d->get_outerText(&text), S_OK);
  EXPECT_EQ(std::u16string(text), u"x y");
  platform::SysFreeString(text);
  text = platform::SysAllocString(u"plain");
  EXPECT_EQ(d->put_outerText(text), S_OK);
  platform::SysFreeString(text);
  EXPECT_EQ(p.doc->FindById(u"d"), nullptr);
  EXPECT_EQ(p.doc->Body()->TextContent(), u"plain");
  d->Release();
}

TEST(Layout, ComputedStyle) {
  Page p(
      "<head><style>.w { width: 50%; padding: 0 5px; font-size: 20px }</style></head>"
      "<body><div id=d class=w style='border:2px solid'>x<span id=s>y</span></div>"
      "<div id=n style='display:none;width:30px'></div></body>",
      420, 300);
  struct Case {
    const char16_t* id;
    const char16_t* property;
    const char16_t* value;
  } cases[] = {
      {u"d", u"width", u"200px"},  // half the body's 400 px
      {u"d", u"paddingLeft", u"5px"}, {u"d", u"border-top-width", u"2px"},
      {u"d", u"display", u"block"},   {u"s", u"display", u"inline"},
      {u"s", u"fontSize", u"20px"},  // inherited
      {u"s", u"width", u"auto"},      {u"s", u"fontFamily", u"Times New Roman"},
      {u"n", u"display", u"none"},    {u"n", u"width", u"30px"},  // undisplayed: as specified
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(std::u16string(c.id) + u"." + c.property));
    std::u16string value;
    ASSERT_TRUE(p.layout.ComputedStyle(p.Id(c.id), c.property, value));
    EXPECT_EQ(platform::ToUtf8(value), platform::ToUtf8(c.value));
  }
  // Through the element interfaces: currentStyle and getBoundingClientRect.
  IHTMLElement2* d = nullptr;
  ASSERT_EQ(html::QueryNode(p.Id(u"d"), IID_IHTMLElement2, reinterpret_cast<void**>(&d)), S_OK);
  IHTMLCurrentStyle* style = nullptr;
  ASSERT_EQ(d->get_currentStyle(&style), S_OK);
  VARIANT width;
  ASSERT_EQ(style->get_width(&width), S_OK);
  ASSERT_EQ(width.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(width.bstrVal), u"200px");
  platform::VariantClear(&width);
  style->Release();
  IHTMLRect* rect = nullptr;
  ASSERT_EQ(d->getBoundingClientRect(&rect), S_OK);
  LONG v = 0;
  rect->get_right(&v);
  EXPECT_EQ(v, 10 + 214);  // 200 + 2 * 5 padding + 2 * 2 border
  rect->get_bottom(&v);
  EXPECT_EQ(v, 15 + 20 + 4);
  rect->Release();
  d->Release();
}

// Point transforms between the view's client area and an element's padding and content
// boxes.
TEST(Layout, DisplayServicesTransformPoints) {
  Page p("<body><div id=d style='margin-left:20px;border:3px solid;padding:5px'><b id=b>x</b></div></body>");
  IDisplayServices* ds = nullptr;
  ASSERT_EQ(html::QueryNode(*p.doc, IID_IDisplayServices, reinterpret_cast<void**>(&ds)), S_OK);
  IHTMLElement* d = nullptr;
  ASSERT_EQ(html::QueryNode(p.Id(u"d"), IID_IHTMLElement, reinterpret_cast<void**>(&d)), S_OK);
  IHTMLElement* b = nullptr;
  ASSERT_EQ(html::QueryNode(p.Id(u"b"), IID_IHTMLElement, reinterpret_cast<void**>(&b)), S_OK);
  struct Case {
    POINT in;
    COORD_SYSTEM from, to;
    IHTMLElement* element;
    POINT out;
  } cases[] = {
      {{0, 0}, COORD_SYSTEM_CONTENT, COORD_SYSTEM_GLOBAL, d, {10 + 20 + 3 + 5, 15 + 3 + 5}},
      {{40, 20}, COORD_SYSTEM_GLOBAL, COORD_SYSTEM_CONTAINER, d, {40 - 33, 20 - 18}},
      {{1, 1}, COORD_SYSTEM_PARENT, COORD_SYSTEM_GLOBAL, b, {39, 24}},  // the parent's content box
      {{7, 7}, COORD_SYSTEM_FRAME, COORD_SYSTEM_GLOBAL, nullptr, {7, 7}},
  };
  for (const Case& c : cases) {
    POINT pt = c.in;
    EXPECT_EQ(ds->TransformPoint(&pt, c.from, c.to, c.element), S_OK);
    EXPECT_EQ(pt.x, c.out.x);
    EXPECT_EQ(pt.y, c.out.y);
  }
  b->Release();
  d->Release();
  ds->Release();
}

// A new view size lays the same page out again: its boxes are those of a page laid out at
// that size from the start, media queries, floats, tables, percentages and wrapped text
// included, both wider and narrower, and one layout more is counted (none for a new height
// alone: nothing on this page lies by the view's height).
TEST(Layout, ResizingMatchesALayoutMadeAtTheNewSize) {
  const std::string markup =
      "<html><head><style>@media (max-width: 500px) { #m { height: 40px } }"
      "#m { height: 10px }</style></head><body>"
      "<div id=m>m</div><div id=f style='float:left;width:30%'>aaa bbb ccc ddd eee fff ggg</div>"
      "<div id=w>abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh</div>"
      "<table id=t width='100%'><tr><td id=c1 width='25%'>a</td><td id=c2 nowrap>b c d</td></tr></table>"
      "<div id=h style='height:50%'>h</div></body></html>";
  const char16_t* ids[] = {u"m", u"f", u"w", u"t", u"c1", u"c2", u"h"};
  struct Size {
    int width, height;
  };
  for (const Size& to : {Size{600, 400}, Size{400, 300}, Size{1200, 900}, Size{800, 200}}) {
    SCOPED_TRACE(to.width);
    Page resized(markup);
    resized.Offset(u"m");
    const int before = resized.layout.LayoutCount();
    resized.layout.SetViewSize(to.width, to.height);
    Page fresh(markup, to.width, to.height);
    for (const char16_t* id : ids) {
      SCOPED_TRACE(platform::ToUtf8(id));
      const LayoutRect a = resized.Offset(id), b = fresh.Offset(id);
      ExpectRect(a, b.left, b.top, b.width, b.height);
    }
    EXPECT_EQ(resized.layout.LayoutCount(), before + (to.width == 800 ? 0 : 1));
    EXPECT_EQ(resized.layout.PageHeight(), fresh.layout.PageHeight());
  }
}

// A new height alone lays out again only a page whose layout asked the view's size (a box
// fixed to the view, a root in percent of it): a long table whose view gains or loses a
// toolbar keeps its boxes, which are those of a page laid out at the new size anyway.
TEST(Layout, ANewHeightAloneLaysOutOnlyThePagesThatReadIt) {
  struct Case {
    const char* name;
    std::string markup;
    bool laidOutAgain;
  } cases[] = {
      {"table", "<body><table id=t><tr><td id=a>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table></body>",
       false},
      {"fixed box", "<body><div id=a style='position:fixed;bottom:0'>a</div><div id=t>t</div></body>", true},
      {"root in percent",
       "<html style='height:100%'><body><div id=a style='height:50%'>a</div><div id=t>t</div>"
       "</body></html>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page shown(c.markup);
    shown.Offset(u"a");
    const int before = shown.layout.LayoutCount();
    shown.layout.SetViewSize(800, 250);
    Page fresh(c.markup, 800, 250);
    for (const char16_t* id : {u"a", u"t"}) {
      const LayoutRect a = shown.Offset(id), b = fresh.Offset(id);
      ExpectRect(a, b.left, b.top, b.width, b.height);
    }
    EXPECT_EQ(shown.layout.LayoutCount(), before + (c.laidOutAgain ? 1 : 0));
    EXPECT_EQ(shown.layout.PageHeight(), fresh.layout.PageHeight());
  }
}

// A view widened to a page wider than it (or beyond a page that did not fill it) keeps the
// page's boxes where none of them follows the width offered: the blocks of no width of their
// own stretch, every other box stays. Each page's every box, and its extent, are those of a
// page laid out at the new width; pages with a width in percent, centred by auto margins,
// floated right, with a media query for the width, with lines that broke for want of room or
// a table that filled its width are laid out again.
TEST(Layout, AWiderViewLaysOutOnlyThePagesWhoseBoxesFollowIt) {
  const std::string wide =
      "<body><table><tr><td>Heading</td></tr></table>"
      "<table><tr><td><div style='width:200px;height:40px;overflow:hidden'><span style='padding-right:3px'>chart"
      "</span></div></td></tr></table><div id=title>Load</div>"
      "<table style='border-collapse:collapse'><colgroup><col width=300><col width=200><col width=200></colgroup>"
      "<tr><td>a</td><td>b</td><td><span style='display:inline-block;min-width:3em'>1.5</span></td></tr>"
      "<tr><td></td><td>c</td><td>d</td></tr></table></body>";
  struct Case {
    const char* name;
    std::string markup;
    int to;  // the new width; 0: the page's own, wider than the view
    bool laidOutAgain;
  } cases[] = {
      {"a table wider than the view", wide, 0, false},
      {"a table wider than the view, widened past it", wide, 1000, true},
      {"tables that fit", "<body><p>Some words</p><table border=1><tr><td>a b</td><td>c</td></tr></table>\n</body>",
       900, false},
      {"a table in percent", "<body><table width='50%'><tr><td>a</td><td>b</td></tr></table></body>", 900, true},
      {"a body centred", "<body style='width:400px;margin:0 auto'><div>a</div></body>", 900, true},
      {"a float right", "<body><div style='float:right'>a</div><div>b</div></body>", 900, true},
      {"a media query",
       "<html><head><style>@media (min-width: 700px) { div { height: 40px } }</style></head>"
       "<body><div>a</div></body></html>",
       900, true},
      {"lines broken for room", "<body><div>" + std::string(40, 'a') + " " + std::string(40, 'b') + "</div></body>",
       900, true},
      {"a table that fills its width",
       "<body><table><tr><td>" + std::string(50, 'a') + " " + std::string(50, 'b') + "</td></tr></table></body>", 900,
       true},
      {"text centred", "<body><div style='text-align:center'>a</div></body>", 900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page shown(c.markup, 600, 400);
    const int own = shown.layout.PageWidth();
    const int before = shown.layout.LayoutCount();
    const int to = c.to ? c.to : own;
    ASSERT_GT(to, 600);
    shown.layout.SetViewSize(to, 400);
    Page fresh(c.markup, to, 400);
    html::ForEachDescendant(*fresh.doc, [&](const html::Node& n) {
      auto* e = html::As<Element>(const_cast<html::Node*>(&n));
      LayoutRect b, a;
      Element *pb = nullptr, *pa = nullptr;
      if (!e || !fresh.layout.OffsetBox(*e, b, pb)) return;
      std::vector<size_t> path;
      for (const html::Node* at = &n; at->Parent(); at = at->Parent())
        path.push_back(size_t(std::find_if(at->Parent()->Children().begin(), at->Parent()->Children().end(),
                                           [&](const auto& k) { return k.get() == at; }) -
                              at->Parent()->Children().begin()));
      const html::Node* same = shown.doc.get();
      for (auto it = path.rbegin(); it != path.rend(); ++it) same = same->Children()[*it].get();
      SCOPED_TRACE(platform::ToUtf8(e->TagName()));
      ASSERT_TRUE(shown.layout.OffsetBox(*html::As<Element>(const_cast<html::Node*>(same)), a, pa));
      ExpectRect(a, b.left, b.top, b.width, b.height);
    });
    EXPECT_EQ(shown.layout.PageWidth(), fresh.layout.PageWidth());
    EXPECT_EQ(shown.layout.PageHeight(), fresh.layout.PageHeight());
    EXPECT_EQ(shown.layout.LayoutCount(), before + (c.laidOutAgain ? 1 : 0));
  }
}

// A table's cells take the columns that the cells spanning rows above leave free, the
// caption apart: each cell lies in its column, each row below the last. A cell spanning
// rows and columns covers the rows below in its first column only, as litehtml has always
// drawn it (k beside i, not after it).
TEST(Layout, CellsTakeTheColumnsThatSpansAboveLeaveFree) {
  Page p(
      "<body><table cellspacing=0 cellpadding=0><caption>c</caption>"
      "<tr><td id=a rowspan=3 style='width:10px'>a</td><td id=b style='width:20px'>b</td>"
      "<td id=c style='width:30px'>c</td></tr>"
      "<tr><td id=d colspan=2>d</td></tr>"
      "<tr><td id=e rowspan=2>e</td><td id=f>f</td></tr>"
      "<tr><td id=g>g</td><td id=h>h</td></tr>"
      "<tr><td id=i colspan=2 rowspan=2>i</td><td id=j>j</td></tr>"
      "<tr><td id=k>k</td></tr></table></body>");
  struct Case {
    const char16_t* id;
    LONG left;
    int row;
  } cases[] = {{u"a", 0, 0}, {u"b", 10, 0}, {u"c", 30, 0}, {u"d", 10, 1}, {u"e", 10, 2}, {u"f", 30, 2},
               {u"g", 0, 3}, {u"h", 30, 3}, {u"i", 0, 4},  {u"j", 30, 4}, {u"k", 10, 5}};
  LONG rowTop[6] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    const LayoutRect box = p.Offset(c.id);
    EXPECT_EQ(box.left, c.left);
    if (c.row > 0) EXPECT_GT(box.top, rowTop[c.row - 1]);
    if (rowTop[c.row] == 0) rowTop[c.row] = box.top;
    EXPECT_EQ(box.top, rowTop[c.row]);
  }
}

// A mutation marks the layout dirty; the next question lays the page out again.
TEST(Layout, FollowsMutations) {
  Page p("<body><div id=d>ab</div></body>");
  EXPECT_EQ(p.Offset(u"d").height, 16);
  int before = p.layout.LayoutCount();
  p.Offset(u"d");
  EXPECT_EQ(p.layout.LayoutCount(), before);
  p.Id(u"d").SetAttribute(u"style", u"height:40px");
  EXPECT_EQ(p.Offset(u"d").height, 40);
  // A text's new data replaces its own pieces, in their place among their siblings.
  p.Id(u"d").SetAttribute(u"style", u"width:48px");
  p.Id(u"d").InsertBefore(*p.doc->CreateText(u"[ "), p.Id(u"d").FirstChild());
  p.Id(u"d").AppendChild(*p.doc->CreateText(u" ]"));
  EXPECT_EQ(p.Offset(u"d").height, 16);  // "[ ab ]" fills the 48 px
  html::Text* middle = html::As<html::Text>(p.Id(u"d").Children()[1].get());
  middle->SetData(u"abcd efgh");
  EXPECT_EQ(p.Offset(u"d").height, 2 * 16);  // "[ abcd" and "efgh ]"
  POINT at{};
  ASSERT_TRUE(p.layout.CaretLocation(*middle, 6, at));  // after the "f"
  EXPECT_EQ(at.x, 10 + 8);
  EXPECT_EQ(at.y, 15 + 16);
  LayoutRect box;  // among the entries the changed text left behind
  ASSERT_TRUE(p.layout.TextBox({middle, 0}, {middle, 4}, box));
  ExpectRect(box, 10 + 16, 15, 32, 16);
  std::u16string text;
  ASSERT_TRUE(p.layout.RenderedText(p.Id(u"d"), text));
  EXPECT_EQ(text, u"[ abcd efgh ]");

  html::Ref<Element> d(&p.Id(u"d"));
  d->Remove();
  LayoutRect r;
  Element* parent = nullptr;
  EXPECT_FALSE(p.layout.OffsetBox(*d, r, parent));
}

// Typing rewords the typed text with every key, hundreds of times over, among texts that
// do not change: every text keeps its words' places, as in a page laid out afresh with
// the final texts.
TEST(Layout, ALongRunOfTypingKeepsEveryTextInItsPlace) {
  const char* markup = "<body><div id=d style='width:200px'>before it </div><p id=p>after it all</p></body>";
  Page typed(markup);
  Element& d = typed.Id(u"d");
  d.AppendChild(*typed.doc->CreateText(u""));
  d.AppendChild(*typed.doc->CreateText(u" end"));
  html::Text* field = html::As<html::Text>(d.Children()[1].get());
  ASSERT_NE(field, nullptr);
  std::u16string text;
  POINT at{};
  for (int key = 0; key < 400; ++key) {
    text.push_back(key % 5 == 4 ? u' ' : char16_t(u'a' + key % 26));
    field->SetData(text);
    ASSERT_TRUE(typed.layout.CaretLocation(*field, static_cast<int>(text.size()), at)) << key;
  }
  Page fresh(markup);
  fresh.Id(u"d").AppendChild(*fresh.doc->CreateText(text));
  fresh.Id(u"d").AppendChild(*fresh.doc->CreateText(u" end"));
  auto nodes = [](Page& page) {
    std::vector<html::Node*> all;
    for (const auto& child : page.Id(u"d").Children()) all.push_back(child.get());
    all.push_back(page.Id(u"p").FirstChild());
    return all;
  };
  const std::vector<html::Node*> mine = nodes(typed), theirs = nodes(fresh);
  for (size_t n = 0; n < mine.size(); ++n) {
    auto* a = html::As<html::Text>(mine[n]);
    auto* b = html::As<html::Text>(theirs[n]);
    ASSERT_TRUE(a && b);
    for (int offset = 0; offset <= static_cast<int>(a->Data().size()); offset += 7) {
      POINT mineAt{}, theirsAt{};
      ASSERT_TRUE(typed.layout.CaretLocation(*a, offset, mineAt)) << n << " " << offset;
      ASSERT_TRUE(fresh.layout.CaretLocation(*b, offset, theirsAt)) << n << " " << offset;
      EXPECT_EQ(mineAt.x, theirsAt.x) << n << " " << offset;
      EXPECT_EQ(mineAt.y, theirsAt.y) << n << " " << offset;
      html::Node* hit = nullptr;
      int hitOffset = -1;
      ASSERT_TRUE(typed.layout.PointToPosition(theirsAt.x + 1, theirsAt.y + 2, hit, hitOffset));
      EXPECT_EQ(hit, a) << n << " " << offset;
    }
  }
  std::u16string shown, expected;
  ASSERT_TRUE(typed.layout.RenderedText(d, shown));
  ASSERT_TRUE(fresh.layout.RenderedText(fresh.Id(u"d"), expected));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(typed.layout.PageHeight(), fresh.layout.PageHeight());
}

// A one-line field (no wrapping, as the forms' text boxes) holds 2,000 typed characters:
// typed key by key or set at once, its text is laid out in a few pieces, not one for each
// word and space, and every caret place, hit test and selection box is that of the same
// text in a block wide enough not to wrap it, laid out word by word. Double spaces, a tab
// and the spaces at either end keep litehtml's collapsing.
TEST(Layout, AOneLineFieldLaysOutTypedTextAsAWideBlockDoes) {
  const char* field =
      "<body><span id=f style='display:inline-block;width:240px;overflow:hidden;white-space:nowrap'>"
      "<b>a</b></span></body>";
  const char* wide = "<body><span id=f style='display:inline-block;width:20000px'><b>a</b></span></body>";
  static const char16_t* kWords[] = {u"the", u"quick", u"brown", u"fox", u"jumps", u"over", u"a", u"lazy", u"dog"};
  std::u16string text = u" ";
  for (size_t w = 0; text.size() < 2000; ++w) text += std::u16string(kWords[w % std::size(kWords)]) + u" ";
  text.insert(text.find(u' ', 500), u" ");
  text[text.find(u' ', 1200)] = u'\t';
  auto withText = [](Page& page, const std::u16string& data) {
    page.Id(u"f").AppendChild(*page.doc->CreateText(data));
    return html::As<html::Text>(page.Id(u"f").LastChild());
  };
  Page typed(field), once(field), reference(wide);
  html::Text* typedText = withText(typed, u"");
  POINT at{};
  for (size_t key = 0; key < text.size(); ++key) {
    typedText->ReplaceData(key, 0, text.substr(key, 1));
    ASSERT_TRUE(typed.layout.CaretLocation(*typedText, int(key + 1), at)) << key;
  }
  html::Text* onceText = withText(once, text);
  html::Text* referenceText = withText(reference, text);
  once.layout.ensureLayout();
  reference.layout.ensureLayout();
  EXPECT_LT(typed.layout.TextPieceCount(), 16u);
  EXPECT_EQ(once.layout.TextPieceCount(), typed.layout.TextPieceCount());
  EXPECT_GT(reference.layout.TextPieceCount(), text.size() / 5);

  for (auto [page, node] : {std::pair{&typed, typedText}, std::pair{&once, onceText}}) {
    for (int offset = 0; offset <= int(text.size()); offset += 3) {
      POINT mine{}, theirs{};
      ASSERT_TRUE(page->layout.CaretLocation(*node, offset, mine)) << offset;
      ASSERT_TRUE(reference.layout.CaretLocation(*referenceText, offset, theirs)) << offset;
      EXPECT_EQ(mine.x, theirs.x) << offset;
      EXPECT_EQ(mine.y, theirs.y) << offset;
      html::Node* hit = nullptr;
      html::Node* theirHit = nullptr;
      int hitOffset = -1, theirOffset = -1;
      for (LONG dx : {1, 3, 5}) {
        ASSERT_TRUE(page->layout.PointToPosition(theirs.x + dx, theirs.y + 2, hit, hitOffset));
        ASSERT_TRUE(reference.layout.PointToPosition(theirs.x + dx, theirs.y + 2, theirHit, theirOffset));
        EXPECT_EQ(hit, node) << offset;
        EXPECT_EQ(hitOffset, theirOffset) << offset << " +" << dx;
      }
      LayoutRect mineBox, theirsBox;
      const int end = std::min(int(text.size()), offset + 11);
      const bool shown = page->layout.TextBox({node, offset}, {node, end}, mineBox);
      EXPECT_EQ(shown, reference.layout.TextBox({referenceText, offset}, {referenceText, end}, theirsBox));
      if (shown) ExpectRect(mineBox, theirsBox.left, theirsBox.top, theirsBox.width, theirsBox.height);
    }
    std::u16string shown, expected;
    ASSERT_TRUE(page->layout.RenderedText(page->Id(u"f"), shown));
    ASSERT_TRUE(reference.layout.RenderedText(reference.Id(u"f"), expected));
    EXPECT_EQ(shown, expected);
  }
}

// A field whose CSS fixes its size and which clips its text (the forms' text boxes) lays out
// only itself when its text alone changes: no layout of the page, yet every caret place,
// scroll, neighbour and the page's height are those of the page laid out afresh with the
// same text. A field that would change size (no fixed height) lays the page out again.
TEST(Layout, TypingIntoAFixedFieldLaysOutTheFieldAlone) {
  const char* markup =
      "<body><table><tr><td id=label>Sponsor</td><td><span id=f style='display:inline-block;width:96px;"
      "height:17px;overflow:hidden;white-space:nowrap;border:1px solid;padding:1px'>x</span></td></tr>"
      "<tr><td id=below>next</td><td><span id=g style='display:inline-block;width:96px'>y</span></td></tr>"
      "</table><p id=after>after</p></body>";
  Page typed(markup);
  html::Text* field = html::As<html::Text>(typed.Id(u"f").FirstChild());
  ASSERT_NE(field, nullptr);
  LayoutRect bar;
  ASSERT_TRUE(typed.layout.CaretBar(*field, 1, bar));
  const int layouts = typed.layout.LayoutCount();
  std::u16string text = u"x";
  for (int key = 0; key < 60; ++key) {
    text.push_back(key % 6 == 5 ? u' ' : char16_t(u'a' + key % 26));
    field->ReplaceData(text.size() - 1, 0, text.substr(text.size() - 1));
    ASSERT_TRUE(typed.layout.CaretBar(*field, int(text.size()), bar)) << key;
    if (key == 30) {  // scrolled as the caret goes on
      ASSERT_TRUE(typed.layout.SetScroll(typed.Id(u"f"), 200, 0));
    }
  }
  EXPECT_EQ(typed.layout.LayoutCount(), layouts) << "a key laid out the page";

  LayoutRect scrolled;
  ASSERT_TRUE(typed.layout.ScrollBox(typed.Id(u"f"), scrolled));
  EXPECT_GT(scrolled.left, 0);
  Page fresh(markup);
  html::As<html::Text>(fresh.Id(u"f").FirstChild())->SetData(text);
  ASSERT_TRUE(fresh.layout.SetScroll(fresh.Id(u"f"), scrolled.left, 0));
  html::Text* freshField = html::As<html::Text>(fresh.Id(u"f").FirstChild());
  for (int offset = 0; offset <= int(text.size()); offset += 5) {
    LayoutRect mine, theirs;
    ASSERT_TRUE(typed.layout.CaretBar(*field, offset, mine));
    ASSERT_TRUE(fresh.layout.CaretBar(*freshField, offset, theirs));
    ExpectRect(mine, theirs.left, theirs.top, theirs.width, theirs.height);
  }
  for (const char16_t* id : {u"label", u"f", u"below", u"g", u"after"}) {
    SCOPED_TRACE(platform::ToUtf8(id));
    const LayoutRect a = typed.Offset(id), b = fresh.Offset(id);
    ExpectRect(a, b.left, b.top, b.width, b.height);
  }
  LayoutRect freshScrolled;
  ASSERT_TRUE(fresh.layout.ScrollBox(fresh.Id(u"f"), freshScrolled));
  ExpectRect(scrolled, freshScrolled.left, freshScrolled.top, freshScrolled.width, freshScrolled.height);
  EXPECT_EQ(typed.layout.PageHeight(), fresh.layout.PageHeight());

  // Without a fixed height the field grows with a line of taller text: the rows below and
  // the page follow.
  html::Text* other = html::As<html::Text>(typed.Id(u"g").FirstChild());
  typed.Id(u"g").SetAttribute(u"style", u"display:inline-block;width:96px;overflow:hidden");
  typed.Offset(u"g");
  const int before = typed.layout.LayoutCount();
  other->ReplaceData(other->Data().size(), 0, u" more words that wrap to a second line");
  EXPECT_GT(typed.Offset(u"g").height, 16);
  EXPECT_GT(typed.layout.LayoutCount() + typed.layout.BoxMoveCount(), before);
}

// A change inside a box whose CSS fixes its size and which clips its content (a chart's
// frame) mirrors and lays out that box's content alone: no layout of the page, yet every
// box is where a page laid out afresh puts it. A change inside a VML drawing (which draws
// what it holds from the document) and a prefixed attribute no selector names lay out
// nothing. Positioned content, or a change outside such a box, lays the page out again.
TEST(Layout, AChangeInsideABoxThatHoldsItsSizeLaysOutThatBoxAlone) {
  const std::string head =
      "<body><table><tr><td id=label>Load</td><td><div id=frame style='width:200px;height:60px;"
      "overflow:hidden;border:1px solid'>";
  const std::string tail =
      "</div></td></tr><tr><td id=below>next</td><td>y</td></tr></table><p id=after>after</p>"
      "<v:group id=chart style='width:100px;height:50px' coordsize='100,50'><v:line id=line from='0,0' "
      "to='10,10'/></v:group></body>";
  const std::string was = "<p id=old>old words</p>";
  const std::string now = "<p id=n1>some new words that wrap past the frame's width</p><span id=n2>x</span>";
  Page changed(head + was + tail);
  changed.Offset(u"after");
  const auto replace = [&](Page& page, std::u16string_view markup) {
    Element& frame = page.Id(u"frame");
    frame.RemoveAllChildren();
    for (const html::Ref<html::Node>& n : html::ParseFragment(*page.doc, markup, u"div")) frame.AppendChild(*n);
  };
  struct Case {
    const char* what;
    std::function<void(Page&)> change;
    int pageLayouts, boxLayouts;
  };
  const Case cases[] = {
      {"the frame's content replaced", [&](Page& p) { replace(p, platform::FromUtf8(now)); }, 0, 1},
      {"a prefixed attribute", [](Page& p) { p.Id(u"frame").SetAttribute(u"clv:hash", u"1f"); }, 0, 0},
      // Outside the frame: attributes for screen readers and a page's own data.
      {"a name for screen readers", [](Page& p) { p.Id(u"after").SetAttribute(u"aria-label", u"After"); }, 0, 0},
      {"a role", [](Page& p) { p.Id(u"below").SetAttribute(u"role", u"heading"); }, 0, 0},
      {"a page's data", [](Page& p) { p.Id(u"label").SetAttribute(u"data-section", u"Load"); }, 0, 0},
      {"a line of the drawing moved", [](Page& p) { p.Id(u"line").SetAttribute(u"to", u"40,20"); }, 0, 0},
      {"a shape added to the drawing", [](Page& p) { p.Id(u"chart").AppendChild(*p.doc->CreateElement(u"v:line")); }, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int layouts = changed.layout.LayoutCount(), boxes = changed.layout.BoxLayoutCount();
    c.change(changed);
    changed.Offset(u"after");
    EXPECT_EQ(changed.layout.LayoutCount() - layouts, c.pageLayouts);
    EXPECT_EQ(changed.layout.BoxLayoutCount() - boxes, c.boxLayouts);
  }
  Page fresh(head + now + tail);
  for (const char16_t* id : {u"label", u"frame", u"n1", u"n2", u"below", u"after", u"chart"}) {
    SCOPED_TRACE(platform::ToUtf8(id));
    const LayoutRect a = changed.Offset(id), b = fresh.Offset(id);
    ExpectRect(a, b.left, b.top, b.width, b.height);
  }
  LayoutRect mine, theirs;
  html::Text* words = html::As<html::Text>(changed.Id(u"n1").FirstChild());
  html::Text* freshWords = html::As<html::Text>(fresh.Id(u"n1").FirstChild());
  ASSERT_TRUE(changed.layout.TextBox({words, 20}, {words, 30}, mine));
  ASSERT_TRUE(fresh.layout.TextBox({freshWords, 20}, {freshWords, 30}, theirs));
  ExpectRect(mine, theirs.left, theirs.top, theirs.width, theirs.height);
  EXPECT_EQ(changed.layout.PageHeight(), fresh.layout.PageHeight());

  // Content positioned inside the frame, and a change beside it, lay the page out again.
  for (const char* what : {"positioned", "beside"}) {
    SCOPED_TRACE(what);
    const int layouts = changed.layout.LayoutCount();
    if (std::string_view(what) == "positioned")
      replace(changed, u"<div id=pos style='position:absolute;left:5px'>p</div>");
    else
      changed.Id(u"after").AppendChild(*changed.doc->CreateElement(u"B"));
    changed.Offset(u"after");
    EXPECT_EQ(changed.layout.LayoutCount() - layouts, 1);
  }
}

// Text typed into a cell of a table, or a cell's content replaced, lays out that cell alone
// while its column keeps its width; a change that makes the row higher moves the rows
// below and the page's boxes after the table. Either way every box is where a page laid
// out afresh with the same text puts it.
TEST(Layout, TypingIntoATableCellLaysOutTheCellAlone) {
  const auto markup = [](const std::string& value, const std::string& date) {
    return "<body><table><colgroup><col width=60><col width=120></colgroup><tr><td id=v><span id=f "
           "style='display:inline-block;min-width:24px'>" +
           value + "</span></td><td id=d>" + date + "</td></tr><tr><td id=next>7</td><td>x</td></tr></table>" +
           "<p id=after>after</p></body>";
  };
  Page typed(markup("12", "2000-01-01"));
  html::Text* value = html::As<html::Text>(typed.Id(u"f").FirstChild());
  ASSERT_NE(value, nullptr);
  typed.Offset(u"after");
  struct Case {
    const char* what;
    std::function<void()> change;
    int moves;
  };
  const Case cases[] = {
      {"a digit typed", [&] { value->ReplaceData(2, 0, u"5"); }, 0},
      {"a date written anew",
       [&] {
         Element& d = typed.Id(u"d");
         d.RemoveAllChildren();
         d.AppendChild(*typed.doc->CreateText(u"1/1/2000"));
       },
       0},
      {"a value that wraps the row to two lines", [&] { value->ReplaceData(3, 0, u" and more words"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int layouts = typed.layout.LayoutCount(), boxes = typed.layout.BoxLayoutCount();
    const int moves = typed.layout.BoxMoveCount();
    c.change();
    typed.Offset(u"after");
    EXPECT_EQ(typed.layout.LayoutCount(), layouts);
    EXPECT_EQ(typed.layout.BoxLayoutCount() - boxes, 1);
    EXPECT_EQ(typed.layout.BoxMoveCount() - moves, c.moves);
  }
  Page fresh(markup("125 and more words", "1/1/2000"));
  for (const char16_t* id : {u"v", u"f", u"d", u"next", u"after"}) {
    SCOPED_TRACE(platform::ToUtf8(id));
    const LayoutRect a = typed.Offset(id), b = fresh.Offset(id);
    ExpectRect(a, b.left, b.top, b.width, b.height);
  }
}

// Every element's box and every text's box of two pages of the same markup, in order.
void ExpectSameBoxes(Page& mine, Page& theirs) {
  std::vector<html::Node*> a, b;
  html::ForEachDescendant(*mine.doc, [&](const html::Node& n) { a.push_back(const_cast<html::Node*>(&n)); });
  html::ForEachDescendant(*theirs.doc, [&](const html::Node& n) { b.push_back(const_cast<html::Node*>(&n)); });
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    LayoutRect x, y;
    bool shown = false;
    if (Element* e = html::As<Element>(a[i])) {
      SCOPED_TRACE(platform::ToUtf8(e->TagName()) + " " + std::to_string(i));
      shown = mine.layout.BoundingBox(*e, x);
      ASSERT_EQ(shown, theirs.layout.BoundingBox(*html::As<Element>(b[i]), y));
    } else if (html::Text* t = html::As<html::Text>(a[i]); t && !t->Data().empty()) {
      SCOPED_TRACE(platform::ToUtf8(t->Data()));
      html::Text* u = html::As<html::Text>(b[i]);
      shown = mine.layout.TextBox({t, 0}, {t, int(t->Data().size())}, x);
      ASSERT_EQ(shown, theirs.layout.TextBox({u, 0}, {u, int(u->Data().size())}, y));
    }
    if (shown) ExpectRect(x, y.left, y.top, y.width, y.height);
  }
  EXPECT_EQ(mine.layout.PageHeight(), theirs.layout.PageHeight());
  EXPECT_EQ(mine.layout.PageWidth(), theirs.layout.PageWidth());
}

// A key typed into a cell of a long table lays out that cell alone while its column keeps
// its least and greatest widths: the same work in a table of 200 rows as in one of 400,
// and every box where a layout of the page afresh puts it.
TEST(Layout, AKeyInALongTableLaysOutItsCellAlone) {
  const auto markup = [](int rows, const std::string& typed) {
    std::string s = "<body><table width=600 border=1 cellpadding=2 cellspacing=0>";
    for (int r = 0; r < rows; ++r)
      s += "<tr><td>Row " + std::to_string(r) + "</td><td id=t" + std::to_string(r) + ">" +
           (r == rows / 2 ? typed : "some text in a cell") + "</td><td>" + std::to_string(r * 7) + "</td></tr>";
    return s + "</table><p id=after>after</p></body>";
  };
  size_t work[2] = {0, 0};
  const int sizes[] = {200, 400};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(sizes[i]);
    Page typed(markup(sizes[i], "a cell"));
    typed.Offset(u"after");
    const std::u16string id = u"t" + platform::FromUtf8(std::to_string(sizes[i] / 2));
    html::Text* text = html::As<html::Text>(typed.Id(id.c_str()).FirstChild());
    ASSERT_NE(text, nullptr);
    const int layouts = typed.layout.LayoutCount();
    const size_t cells = typed.layout.CellLayoutCount();
    text->ReplaceData(1, 0, u"x");
    typed.Offset(u"after");
    EXPECT_EQ(typed.layout.LayoutCount(), layouts) << "a key laid out the page";
    work[i] = typed.layout.CellLayoutCount() - cells;
    if (i == 0) {
      Page fresh(markup(sizes[i], "ax cell"));
      ExpectSameBoxes(typed, fresh);
    }
  }
  EXPECT_GT(work[0], 0u);
  EXPECT_EQ(work[0], work[1]);
}

// A change of a cell's text that changes its column's least or greatest width lays the
// table out again; one that changes its row's height moves the rows below and what
// follows the table. Either way every box is where a layout of the page afresh puts it.
TEST(Layout, ACellThatChangesItsColumnLaysOutItsTable) {
  const auto markup = [](const char* id, const std::string& text) {
    std::vector<std::pair<std::string, std::string>> cells = {
        {"a", "ab cd"}, {"b", "some longer text"}, {"c", "abcdef"}, {"d", "x"}, {"e", "ab"}, {"f", "y"}};
    std::string s = "<body><p>before</p><table width=150 border=1 cellpadding=2 cellspacing=0>";
    for (size_t i = 0; i < cells.size(); i += 2) {
      s += "<tr>";
      for (size_t k = i; k < i + 2; ++k)
        s += "<td id=" + cells[k].first + ">" + (cells[k].first == id ? text : cells[k].second) + "</td>";
      s += "</tr>";
    }
    return s + "</table><p id=after>after</p></body>";
  };
  struct Case {
    const char* what;
    const char* cell;
    const char *was, *now;
    int layouts, moves;
  };
  const Case cases[] = {
      {"a key in a cell narrower than its column", "a", "ab cd", "abx cd", 0, 0},
      {"a key that widens its column's widest word", "c", "abcdef", "abcdefg", 1, 0},
      {"a key that lengthens its column's longest line", "b", "some longer text", "some longer texts", 1, 0},
      {"a key taken out of its column's widest word", "c", "abcdef", "abcde", 1, 0},
      {"a key taken out of a word another cell is as wide as", "e", "abcdef", "abcde", 0, 0},
      {"words that wrap the row to a second line", "d", "x", "longer texts", 0, 1},
      {"the second line taken back", "d", "longer texts", "x", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page typed(markup(c.cell, c.was));
    typed.Offset(u"after");
    const int layouts = typed.layout.LayoutCount(), moves = typed.layout.BoxMoveCount();
    html::Text* text = html::As<html::Text>(typed.Id(platform::FromUtf8(c.cell).c_str()).FirstChild());
    ASSERT_NE(text, nullptr);
    text->SetData(platform::FromUtf8(c.now));
    typed.Offset(u"after");
    EXPECT_EQ(typed.layout.LayoutCount() - layouts, c.layouts);
    EXPECT_EQ(typed.layout.BoxMoveCount() - moves, c.moves);
    Page fresh(markup(c.cell, c.now));
    ExpectSameBoxes(typed, fresh);
  }
}

// A key typed into a long one-line field measures about the stretch of text it changed,
// with the fonts' own widths: what a key measures stays the same from 2,000 characters
// to 8,000, and after keys in the middle too, the text shown and every caret place are
// those of the field laid out afresh with the text.
TEST(Layout, AKeyTypedIntoALongFieldMeasuresWhatItChanged) {
  const char* markup =
      "<body><span id=f style='display:inline-block;width:240px;height:17px;overflow:hidden;"
      "white-space:nowrap;font:13px Arial'>x</span></body>";
  struct FontPage {
    html::Ref<html::Document> doc;
    gfx::RecordingSurface surface{gfx::DeviceInfo::Plain(800, 600), gfx::TextMetricsKind::Font};
    html::LitehtmlLayout layout;
    explicit FontPage(const char* markup) : doc(html::ParseDocument(markup)), layout(*doc, surface, 800, 600) {}
    html::Text* Field() { return html::As<html::Text>(doc->FindById(u"f")->FirstChild()); }
  };
  FontPage typed(markup);
  html::Text* field = typed.Field();
  ASSERT_NE(field, nullptr);
  std::u16string text = u"x";
  LayoutRect bar;
  size_t perKeyAt2000 = 0;
  for (size_t key = 0; text.size() < 8000; ++key) {
    text.push_back(key % 6 == 5 ? u' ' : char16_t(u'a' + key % 26));
    const size_t before = gfx::MeasuredTextUnits();
    field->ReplaceData(text.size() - 1, 0, text.substr(text.size() - 1));
    ASSERT_TRUE(typed.layout.CaretBar(*field, int(text.size()), bar)) << key;
    const size_t measured = gfx::MeasuredTextUnits() - before;
    if (text.size() == 2000) perKeyAt2000 = measured;
    if (text.size() == 8000) {
      EXPECT_LT(measured, 2000u) << "a key measured the field's text";
      EXPECT_LE(measured, perKeyAt2000 + 200) << "what a key measures grows with the text";
    }
  }
  // Keys in the middle, a letter beyond ASCII among them, and one taken back.
  const struct {
    size_t at, removed;
    std::u16string put;
  } edits[] = {{5000, 0, u"x"}, {3000, 0, u"\u00E9"}, {3001, 0, u"t"}, {3000, 1, u""}, {100, 1, u""}};
  for (const auto& e : edits) {
    field->ReplaceData(e.at, e.removed, e.put);
    text.replace(e.at, e.removed, e.put);
    ASSERT_TRUE(typed.layout.CaretBar(*field, int(e.at + e.put.size()), bar));
  }
  FontPage fresh(markup);
  fresh.Field()->SetData(text);
  std::u16string shown, expected;
  ASSERT_TRUE(typed.layout.RenderedText(*typed.doc->FindById(u"f"), shown));
  ASSERT_TRUE(fresh.layout.RenderedText(*fresh.doc->FindById(u"f"), expected));
  EXPECT_EQ(shown, expected);
  for (int offset = 0; offset <= int(text.size()); offset += 97) {
    LayoutRect mine, theirs;
    ASSERT_TRUE(typed.layout.CaretBar(*field, offset, mine));
    ASSERT_TRUE(fresh.layout.CaretBar(*fresh.Field(), offset, theirs));
    ExpectRect(mine, theirs.left, theirs.top, theirs.width, theirs.height);
  }
}

// A paint of part of a long table draws what reaches that part and nothing else: the
// cells it does not reach are left out whole, yet text that runs out of its cell and a
// cell's positioned content still draw where they show.
TEST(Layout, APaintOfPartOfATableDrawsWhatReachesThatPart) {
  std::string markup = "<body style='margin:0'><table cellspacing=0 cellpadding=0>";
  for (int row = 0; row < 60; ++row)
    markup += "<tr><td style='width:40px;height:20px'>a" + std::to_string(row) + "</td><td style='width:80px'>b" +
              std::to_string(row) + "</td></tr>";
  markup +=
      "<tr><td style='width:40px;height:20px'><div style='width:40px;height:16px;white-space:nowrap'>"
      "runs-out</div></td><td style='width:80px'></td></tr>"
      "<tr><td style='width:40px;height:20px'><span style='position:relative;left:60px'>moved</span></td>"
      "<td style='width:80px'></td></tr></table></body>";
  Page p(markup);
  p.layout.ensureLayout();
  auto textsIn = [&](const gfx::RectD& area) {
    gfx::RecordingSurface target(gfx::DeviceInfo::Plain(800, 2000));
    p.layout.PaintContent(html::layout::PaintCanvas(target, gfx::Matrix(), area), area);
    std::vector<std::string> texts;
    for (const gfx::RecordedCommand& c : target.Commands())
      if (c.kind == gfx::CommandKind::Text && !c.Text().run.text.empty())
        texts.push_back(platform::ToUtf8(c.Text().run.text));
    return texts;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(textsIn({50, 30 * 20 + 2, 90, 30 * 20 + 18}), Texts{"b30"});
  EXPECT_EQ(textsIn({0, 40 * 20 + 2, 30, 40 * 20 + 18}), Texts{"a40"});
  EXPECT_EQ(textsIn({50, 60 * 20 + 2, 110, 60 * 20 + 18}), Texts{"runs-out"}) << "the text beyond its cell";
  EXPECT_EQ(textsIn({70, 61 * 20 + 2, 110, 61 * 20 + 18}), Texts{"moved"}) << "the positioned text in the next cell";
  EXPECT_EQ(textsIn({0, 0, 120, 62 * 20}).size(), 2u * 60 + 2);
}

// A page nested 20,000 elements deep lays out without exhausting the stack: content below
// the mirror's depth limit is laid out flat in its last mirrored ancestor.
TEST(Layout, DeepPageAndHugeLengths) {
  Page p("<body><div id=after style='width:99999999999px;height:1e40px;padding-left:123456789012px'>x</div></body>");
  html::Ref<Element> top = p.doc->CreateElement(u"DIV");
  Element* inner = top.get();
  for (int i = 0; i < 20000; ++i) {
    html::Ref<Element> d = p.doc->CreateElement(u"DIV");
    inner->AppendChild(*d);
    inner = d.get();
  }
  html::Ref<html::Text> leaf = p.doc->CreateText(u"abc");
  inner->AppendChild(*leaf);
  p.doc->Body()->InsertBefore(*top, p.doc->Body()->FirstChild());
  LayoutRect r;
  ASSERT_TRUE(p.layout.ScrollBox(*p.doc->Body(), r));
  EXPECT_GT(r.height, 0);
  ExpectRect(p.Offset(u"after"), 10, 15 + 16, 2 * 16777216, 16777216);
  POINT at{};
  ASSERT_TRUE(p.layout.CaretLocation(*leaf, 1, at));  // the deep text, flat in its ancestor
  EXPECT_EQ(at.x, 10 + 8);
  EXPECT_EQ(at.y, 15);
  EXPECT_EQ(html::ClampLengths(u"width: 1e9px; margin: -99999999999.5em 5px; h1 x99999999 #123456"),
            u"width: 16777216px; margin: -16777216em 5px; h1 x99999999 #123456");
}

// Tables opened one inside a cell of the other: the work of their layout grows with their
// depth, not as a power of it (each table measures its cells before it places them), and
// every level keeps its columns: a form whose designer nests tables five or eight deep lays
// out as a form, its label beside its field at each level.
TEST(Layout, NestedTablesKeepTheirColumnsInWorkThatGrowsWithTheirDepth) {
  enum class EKind { kOneCell, kTwoCells, kCaptioned };
  const auto nested = [](int depth, EKind kind) {
    const bool twoCells = kind != EKind::kOneCell;
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      const std::string n = std::to_string(i);
      open += "<table width='100%' border=1 cellpadding=2>" +
              (kind == EKind::kCaptioned ? "<caption>Part " + n + "</caption>" : std::string()) + "<tr>" +
              (twoCells ? "<td id=a" + n + " width=60>Label " + n + "</td>" : std::string()) + "<td id=b" + n +
              "><input id=f" + n + " size=4>";
      close += "</td></tr></table>";
    }
    return "<body><form>" + open + "<span id=leaf>deep</span>" + close + "</form></body>";
  };
  for (EKind kind : {EKind::kOneCell, EKind::kTwoCells, EKind::kCaptioned}) {
    SCOPED_TRACE(kind == EKind::kOneCell ? "one cell a level" : kind == EKind::kTwoCells ? "two cells" : "captioned");
    // A cell measured at a width its content does not reach reports what it reported at
    // the widths met before, and a table only measured leaves its cells unplaced: the work
    // grows with the depth, not with the widths each level of tables around measures at.
    size_t work[3] = {};
    for (int i : {0, 1, 2}) {
      Page p(nested(10 << i, kind));
      // Forty levels pass the depth the page is laid out to (kMaxLayoutDepth).
      LayoutRect leaf;
      EXPECT_EQ(p.layout.BoundingBox(p.Id(u"leaf"), leaf), i < 2);
      if (i < 2) {
        EXPECT_EQ(leaf.width, 32);  // four characters
      }
      work[i] = p.layout.CellLayoutCount();
    }
    for (int i : {1, 2})
      EXPECT_LE(work[i], 11 * work[i - 1] / 5)
          << work[i - 1] << " cell layouts at depth " << (10 << (i - 1)) << ", " << work[i] << " at " << (10 << i);
  }
  for (int depth : {5, 8}) {
    SCOPED_TRACE(depth);
    Page p(nested(depth, EKind::kTwoCells));
    for (int i = 0; i < depth; ++i) {
      const std::u16string n = platform::FromUtf8(std::to_string(i));
      const LayoutRect label = p.Offset((u"a" + n).c_str()), field = p.Offset((u"b" + n).c_str());
      EXPECT_EQ(label.top, field.top) << i;
      EXPECT_LT(label.left + label.width, field.left) << i;
    }
  }
}

// A table with a caption keeps its rows, and the cells in them, below its caption inside
// itself however often the tables around it lay it out (litehtml moved its rows down by
// the caption's height from where its last layout left them).
TEST(Layout, ACaptionedTablesRowsStayInsideItAtAnyDepth) {
  std::optional<long> firstBelowTop;  // where the first row's cell stands in the table
  for (int depth : {0, 1, 3}) {
    SCOPED_TRACE(depth);
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<table><tr><td>", close += "</td></tr></table>";
    Page p("<body>" + open +
           "<table id=t border=1><caption id=cap>Parts</caption><tr id=r1><td id=c1>one</td></tr>"
           "<tr id=r2><td id=c2>two</td></tr></table>" +
           close + "</body>");
    const auto box = [&p](const char16_t* id) {
      LayoutRect r;
      EXPECT_TRUE(p.layout.BoundingBox(p.Id(id), r));
      return r;
    };
    const LayoutRect table = box(u"t"), caption = box(u"cap"), first = box(u"c1"), second = box(u"c2");
    EXPECT_GE(first.top, caption.top + caption.height);
    EXPECT_EQ(second.top, first.top + first.height + 2);  // the borders between
    EXPECT_EQ(box(u"r2").top, second.top);
    if (!firstBelowTop) firstBelowTop = long(first.top - table.top);
    EXPECT_EQ(long(first.top - table.top), *firstBelowTop);
  }
}

// The page's extent is reckoned from its boxes as they show: a box that shows a layout it
// kept from earlier in the page's layout lays its content out again, and the content it
// held at a later, wider measure no longer widens the page.
TEST(Layout, ThePageReachesAsFarAsItsBoxesShow) {
  Page p(
      "<body><form><table width='50%'><tr><td><table width='100%' cellspacing=0 cellpadding=0><tr>"
      "<td style='padding:0'><div style='float:left;width:40px'></div><table width='100%' align=center><tr>"
      "<td valign=top><table width='100%' cellspacing=0 cellpadding=0><tr><td width=60><table><tr><td>"
      "<table width=300><tr><td style='padding:0'><div style='margin-left:-5px'>ccc project eeeee ccc value "
      "ccc value</div></td></tr></table></td></tr><tr><td style='padding:0'></td><td style='padding:0'>"
      "<table width='100%'><tr><td>project</td></tr></table></td></tr></table></td></tr></table></td>"
      "<td width='30%'>project field eeeee name dddd eeeee name label field</td></tr></table></td></tr>"
      "<tr><td style='padding:0'></td><td align=right></td></tr></table></td></tr></table></form></body>");
  EXPECT_EQ(p.layout.PageWidth(), 800);
  EXPECT_EQ(p.layout.PageHeight(), 186);
}

// Boxes that shrink to fit what they hold (inline-blocks, floats, also as unknown elements)
// nested in each other, a word beside each: litehtml measures each before it places it, and
// then each level is offered one more width than the level around it; the work grows with
// their depth alone, and each box still fits its content and padding.
TEST(Layout, NestedShrinkToFitBoxesTakeWorkThatGrowsWithTheirDepth) {
  struct Case {
    const char* what;
    std::string open, close;
  };
  const Case cases[] = {
      {"inline-blocks", "<div style='display:inline-block;padding:0 2px'>a ", "</div>"},
      {"floats", "<div style='float:left;padding:0 2px'>a ", "</div>"},
      {"unknown elements", "<x-box style='display:inline-block;padding:0 2px'>a ", "</x-box>"},
      {"boxes that clip", "<span style='display:inline-block;overflow:hidden;padding:0 2px'>a ", "</span>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t work[3] = {};
    for (int i : {0, 1, 2}) {
      const int depth = 12 << i;
      std::string open, close;
      for (int k = 0; k < depth; ++k) open += c.open, close += c.close;
      Page p("<body><div id=outer style='float:left'>" + open + "<span id=leaf>deep</span>" + close + "</div></body>",
             1600);
      LayoutRect leaf, outer;
      ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"leaf"), leaf));
      ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"outer"), outer));
      EXPECT_EQ(leaf.width, 32);                      // four characters
      EXPECT_EQ(outer.width, 32 + (4 + 16) * depth);  // each level's padding and "a "
      work[i] = p.layout.KeptBoxLayoutCount();
    }
    // Twice as deep takes about twice the layouts, not four times.
    for (int i : {1, 2})
      EXPECT_LE(10 * work[i], 22 * work[i - 1])
          << work[i - 1] << " box layouts at depth " << (12 << (i - 1)) << ", " << work[i] << " at " << (12 << i);
  }
}

// A box that shrinks to fit, inside others that do, holding what is sized in percent of the
// width it is offered: each width it is offered gives its own layout, as the engine sizes it.
TEST(Layout, NestedShrinkToFitBoxesSizePercentsByTheWidthOffered) {
  struct Case {
    const char* inner;
    LONG width;  // of the innermost box that shrinks
  } cases[] = {
      {"<div style='width:50%'>x</div>", 68},
      {"<div style='padding-left:20%'>x</div>", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    std::string box = std::string("<div id=x style='display:inline-block'>b ") + c.inner + "</div>";
    for (int i = 0; i < 2; ++i) box = "<div style='display:inline-block;padding:0 3px'>a " + box + "</div>";
    Page p("<body><div style='float:left'>" + box + "</div></body>");
    EXPECT_EQ(p.Offset(u"x").width, c.width);
  }
}

// A point right after a unit ("1px.5px") is scanned past, in an inline style, a style rule
// and a length attribute alike; the text itself is left as written.
TEST(Layout, PointAfterAUnitLaysOut) {
  for (std::u16string_view t : {u"1px.5px", u"1x.5", u"a.", u"#1.2.3", u"h1.", u"x9..9e"})
    EXPECT_EQ(html::ClampLengths(t), t);
  for (const char* markup :
       {"<div id=d style=\"width:1px.5px\">x</div>", "<style>#d{width:1px.5px}</style><div id=d>x</div>",
        "<table><tr><td id=d width=\"1x.5\">x</td></tr></table>"}) {
    Page p(markup);
    EXPECT_GT(p.Offset(u"d").height, 0) << markup;
  }
}

// Under real fonts, text widths agree with the platform's FreeType measurement of the same
// strings (each word is measured alone, so rounding may differ by a pixel a word).
TEST(Layout, RealFontWidthsMatchTextMetrics) {
  html::Ref<html::Document> doc = html::ParseDocument(
      "<body><span id=a style='font-family:Arial;font-size:20px'>Measured</span><br>"
      "<span id=b style='font-family:Times New Roman;font-size:32px;font-weight:bold'>Wide</span></body>");
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600), gfx::TextMetricsKind::Font);
  html::LitehtmlLayout layout(*doc, surface, 800, 600);
  struct Case {
    const char16_t* id;
    const char16_t* face;
    int em, weight;
    const char16_t* text;
  } cases[] = {{u"a", u"Arial", 20, 400, u"Measured"}, {u"b", u"Times New Roman", 32, 700, u"Wide"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id));
    auto font = platform::Font::Create({c.face, -c.em, c.weight, false, 0});
    ASSERT_NE(font, nullptr);
    LayoutRect r;
    Element* parent = nullptr;
    ASSERT_TRUE(layout.OffsetBox(*doc->FindById(c.id), r, parent));
    EXPECT_NEAR(r.width, font->MeasureText(c.text, false).cx, 1);
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its configuration files, once per process;
// the leak checker of sanitizer builds is told so (one definition per test program).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

// Each row of a table has its own box: from its top to its bottom, not from the table's
// top, also with the white space a page written with its markup indented keeps between its
// rows and between their cells.
TEST(Layout, EachTableRowHasItsOwnBox) {
  for (const std::string gap : {"", "\n  "}) {
    SCOPED_TRACE(gap.empty() ? "rows and cells side by side" : "white space between the rows and cells");
    auto row = [&](const char* id, const char* height) {
      return "<tr id=" + std::string(id) + ">" + gap + "<td style='height:" + height + "'>a</td>" + gap + "<td>b</td>" +
             gap + "</tr>" + gap;
    };
    Page p("<body><table cellspacing=0><tbody>" + gap + row("r1", "20px") + row("r2", "30px") + row("r3", "40px") +
           "</tbody></table></body>");
    LayoutRect r1, r2, r3;
    ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"r1"), r1));
    ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"r2"), r2));
    ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"r3"), r3));
    EXPECT_EQ(r2.top, r1.top + r1.height);
    EXPECT_EQ(r3.top, r2.top + r2.height);
    EXPECT_LT(r3.height, r1.height + r2.height + r3.height);
  }
}

// A cell's spans are read as browsers read them: a column span of 1 to 1000 and a row span
// to the table's last row at most, 0 spanning to the last row; what is no number spans one.
// Each empty column a span makes takes the cell spacing (2 pixels), so the table's width
// counts the columns of its grid: a page's span of millions makes a thousand.
TEST(Layout, CellSpansAreBoundedAsBrowsersReadThem) {
  struct Case {
    const char* span;
    LONG tableWidth, cellHeight;  // the first row's columns; the rows cell c spans
  } cases[] = {
      {"1", 26, 18}, {"2", 38, 38},  {"5000", 2044, 38}, {"1001", 2044, 38},
      {"0", 38, 38}, {"-3", 26, 18}, {"abc", 26, 18},    {" +7x", 58, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    Page p(std::string("<table id=t><tr><td colspan='") + c.span + "'>a<td>b<tr><td id=c rowspan='" + c.span +
           "'>c<td>d<tr><td>e<td>f</table>");
    EXPECT_EQ(p.Offset(u"t").width, c.tableWidth);
    EXPECT_EQ(p.Offset(u"c").height, c.cellHeight);
  }
}

// Where a table collapses its borders, its rows and cells tile it as a browser reports
// them: each reaches to the middle of the borders it shares (the top and left halves
// rounded up), the first row starts at the table's client top, and a row starts where the
// one above it ends, whether the table has a border of its own or only its cells do. The
// expected boxes are a browser's for the same markup; the content of a cell keeps its place.
TEST(Layout, CollapsedTableRowsTouchAsInABrowser) {
  struct Case {
    int tableBorder, cellBorder, padding;
    LONG rowHeight, cellWidth;  // every row and cell alike: 16 px high and 10 px wide inside
    LONG tableHeight;
  } cases[] = {
      {1, 1, 0, 17, 11, 52}, {1, 1, 1, 19, 13, 58}, {2, 2, 0, 18, 12, 56}, {2, 2, 1, 20, 14, 62},
      {3, 3, 2, 23, 17, 72}, {0, 1, 0, 17, 11, 52}, {0, 1, 2, 21, 15, 64}, {0, 3, 0, 19, 13, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "table " << c.tableBorder << " px, cells " << c.cellBorder << " px, padding "
                                    << c.padding << " px");
    auto cell = [&](const char* id, const char* inner) {
      return std::string("<td ") + id + " style='border:" + std::to_string(c.cellBorder) +
             "px solid;padding:" + std::to_string(c.padding) + "px'><div " + inner +
             " style='width:10px;height:16px'></div></td>";
    };
    std::string markup = "<body><table id=t style='border-collapse:collapse;border:" + std::to_string(c.tableBorder) +
                         "px solid' cellspacing=0><tbody>";
    for (const char* row : {"r0", "r1", "r2"})
      markup += "<tr id=" + std::string(row) + ">" + cell("", "") +
                (row == std::string("r1") ? cell("id=c", "id=d") : cell("", "")) + "</tr>";
    Page p(markup + "</tbody></table></body>");
    EXPECT_EQ(p.Offset(u"t").height, c.tableHeight);
    const char16_t* rows[] = {u"r0", u"r1", u"r2"};
    for (int i = 0; i < 3; ++i) ExpectRect(p.Offset(rows[i]), 0, i * c.rowHeight, 2 * c.cellWidth, c.rowHeight);
    ExpectRect(p.Offset(u"c"), c.cellWidth, c.rowHeight, c.cellWidth, c.rowHeight);
    EXPECT_EQ(p.Offset(u"d").top, c.padding);  // from the cell's padding edge, as before
    LayoutRect client;
    ASSERT_TRUE(p.layout.ClientBox(p.Id(u"r1"), client));
    EXPECT_EQ(client.height, c.rowHeight);
  }
}

// A field the user types into holds, while empty, the line the caret stands in, as a
// browser lays it out: a measurement row added empty is as high as a filled one, and stays
// so once a value is typed into it, under the fonts of the program's pages. A field of a
// height of its own, and an empty box nobody types into, keep their heights.
TEST(Layout, AnEmptyFieldIsAsHighAsAFilledOne) {
  const std::string field = "<span class=f contenteditable=true";
  html::Ref<html::Document> doc = html::ParseDocument(
      "<style>body{font-family:Arial;font-size:10pt} td{padding:2px 4px;border:1px solid} "
      ".f{display:inline-block;min-width:3em;min-height:1.2em} .d{padding-right:16px}</style>"
      "<table style='table-layout:fixed;border-collapse:collapse'><col width=160><col width=120><tbody>"
      "<tr id=filled><td>" +
      field + " id=fd>1/31/2026</span><td>" + field + ">6.8</span>" + "<tr id=added><td>" + field +
      " id=ad></span><td>" + field +
      " id=av></span></tbody></table>"
      "<span id=high contenteditable=true style='display:inline-block;height:5px'></span>"
      "<span id=plain style='display:inline-block'></span>");
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600), gfx::TextMetricsKind::Font);
  html::LitehtmlLayout layout(*doc, surface, 800, 600);
  auto box = [&](const char16_t* id) {
    LayoutRect r;
    Element* parent = nullptr;
    EXPECT_TRUE(layout.OffsetBox(*doc->FindById(id), r, parent));
    return r;
  };
  const LONG filled = box(u"filled").height;
  EXPECT_EQ(box(u"added").height, filled);
  EXPECT_EQ(box(u"ad").top, box(u"fd").top);
  EXPECT_EQ(box(u"av").height, box(u"fd").height);
  EXPECT_EQ(box(u"high").height, 5);
  EXPECT_EQ(box(u"plain").height, 0);

  doc->FindById(u"av")->AppendChild(*doc->CreateText(u"7"));
  EXPECT_EQ(box(u"added").height, filled) << "typed into";
  EXPECT_EQ(box(u"av").height, box(u"fd").height);
}
