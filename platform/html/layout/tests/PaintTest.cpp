// Painting pages onto the recording surface: what is drawn, in which colours, where on the
// device and in which order. Text is measured with the recording surface's fixed metrics
// (16 px text: 8 px a character, 16 px lines, the ascent 13).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/PagePainter.h"
#include "platform/html/layout/ReplacedElements.h"
#include "platform/html/layout/Vml.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace paint_test {

using gfx::Color;
using gfx::CommandKind;
using gfx::RecordedCommand;

struct Page {
  explicit Page(const std::string& markup, int width = 400, int height = 300)
      : doc(html::ParseDocument(markup)),
        surface(gfx::DeviceInfo::Plain(width, height)),
        layout(*doc, surface, width, height),
        painter(*doc, layout),
        width(width),
        height(height) {}
  const std::vector<RecordedCommand>& Paint(const gfx::Matrix& toDevice = {}, bool overlays = true, uint32_t now = 0) {
    surface.Clear();
    html::layout::PaintRequest r;
    r.viewToDevice = toDevice;
    r.viewWidth = width;
    r.viewHeight = height;
    r.overlays = overlays;
    r.now = now;
    painter.Paint(surface, r);
    return surface.Commands();
  }
  html::Element& Id(const char16_t* id) { return *doc->FindById(id); }
  html::Ref<html::Document> doc;
  gfx::RecordingSurface surface;
  html::LitehtmlLayout layout;
  html::layout::PagePainter painter;
  int width, height;
};

gfx::RectD DeviceBounds(const RecordedCommand& c) {
  gfx::RectD r{1e9, 1e9, -1e9, -1e9};
  for (const auto& f : c.Shape().device)
    for (const auto& p : f.points) {
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x);
      r.bottom = std::max(r.bottom, p.y);
    }
  return r;
}

std::vector<const RecordedCommand*> Find(const std::vector<RecordedCommand>& cs, CommandKind kind,
                                         const std::function<bool(const RecordedCommand&)>& pred = {}) {
  std::vector<const RecordedCommand*> out;
  for (const auto& c : cs)
    if (c.kind == kind && (!pred || pred(c))) out.push_back(&c);
  return out;
}

std::vector<const RecordedCommand*> Fills(const std::vector<RecordedCommand>& cs, Color color) {
  return Find(cs, CommandKind::Fill, [&](const RecordedCommand& c) { return c.Shape().fill.color == color; });
}

const RecordedCommand* TextOf(const std::vector<RecordedCommand>& cs, std::u16string_view text) {
  auto found = Find(cs, CommandKind::Text, [&](const RecordedCommand& c) { return c.Text().run.text == text; });
  return found.empty() ? nullptr : found.front();
}

size_t IndexOf(const std::vector<RecordedCommand>& cs, const RecordedCommand* c) { return size_t(c - cs.data()); }

void ExpectBounds(const gfx::RectD& r, double l, double t, double rr, double b) {
  EXPECT_NEAR(r.left, l, 0.01);
  EXPECT_NEAR(r.top, t, 0.01);
  EXPECT_NEAR(r.right, rr, 0.01);
  EXPECT_NEAR(r.bottom, b, 0.01);
}

// Text runs with their fonts, colours and decorations; backgrounds under them; the view's
// white background first.
TEST(Paint, TextAndBackgrounds) {
  Page p(
      "<body style='margin:0'><div style='background:#ff0000;width:100px;height:20px'>"
      "<b style='color:#0000ff'>ab</b> <u>cd</u></div></body>");
  const auto& cs = p.Paint();
  ASSERT_FALSE(cs.empty());
  EXPECT_EQ(cs.front().Shape().fill.color, Color(0xFF, 0xFF, 0xFF));
  auto red = Fills(cs, Color(0xFF, 0, 0));
  ASSERT_EQ(red.size(), 1u);
  ExpectBounds(DeviceBounds(*red[0]), 0, 0, 100, 20);
  const RecordedCommand* ab = TextOf(cs, u"ab");
  const RecordedCommand* cd = TextOf(cs, u"cd");
  ASSERT_TRUE(ab && cd);
  EXPECT_EQ(ab->Text().run.color, Color(0, 0, 0xFF));
  EXPECT_TRUE(ab->Text().run.font.style & gfx::FontStyleBold);
  EXPECT_EQ(ab->Text().run.font.emSize, 16);
  EXPECT_TRUE(cd->Text().run.font.style & gfx::FontStyleUnderline);
  EXPECT_NEAR(ab->Text().deviceOrigin.x, 0, 0.01);
  EXPECT_NEAR(ab->Text().deviceOrigin.y, 0, 0.01);
  EXPECT_NEAR(cd->Text().deviceOrigin.x, 24, 0.01);  // "ab" and a space
  EXPECT_LT(IndexOf(cs, red[0]), IndexOf(cs, ab));
}

// The document's scroll position and the body's zoom make one transform of the page.
TEST(Paint, ScrollAndZoomAreOneTransform) {
  Page p(
      "<body style='margin:0'><div style='height:1000px'><p id=x style='margin:0;padding-top:100px'>xy</p></div>"
      "</body>",
      200, 100);
  p.layout.SetScroll(*p.doc->Body(), 0, 40);
  const RecordedCommand* t = TextOf(p.Paint(), u"xy");
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->Text().deviceOrigin.y, 60, 0.01);
  // At 200% the view shows 50 CSS pixels of the page.
  p.doc->Body()->SetRuntimeStyle(u"zoom", u"200%");
  p.layout.SetScroll(*p.doc->Body(), 0, 80);
  t = TextOf(p.Paint(), u"xy");
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->Text().deviceOrigin.y, 40, 0.01);  // (100 - 80) * 2
  EXPECT_NEAR(t->Text().deviceEm, 32, 0.01);
  // A target's own offset and scale come on top (a picture's or a printer's device).
  t = TextOf(p.Paint(gfx::Matrix(2, 0, 0, 2, 5, 7)), u"xy");
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->Text().deviceOrigin.y, 7 + 80, 0.01);
}

// Borders: solid sides as mitred bands, dotted and dashed as dashed lines along the side,
// double as two bands, inset and outset in shaded and lit halves.
TEST(Paint, BorderStyles) {
  struct Case {
    const char* style;
    size_t fills, strokes;
  } cases[] = {
      {"4px solid #008000", 4, 0},  {"3px dotted #008000", 0, 4}, {"3px dashed #008000", 0, 4},
      {"6px double #008000", 8, 0}, {"2px inset #008000", 8, 0},  {"2px outset #008000", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Page p(std::string("<body style='margin:0'><div style='width:50px;height:30px;border:") + c.style +
           "'></div></body>");
    const auto& cs = p.Paint();
    auto fills = Find(cs, CommandKind::Fill,
                      [](const RecordedCommand& r) { return r.Shape().fill.color != Color(0xFF, 0xFF, 0xFF); });
    auto strokes = Find(cs, CommandKind::Stroke);
    EXPECT_EQ(fills.size(), c.fills);
    EXPECT_EQ(strokes.size(), c.strokes);
    for (auto* s : strokes) EXPECT_FALSE(s->Shape().stroke.dashPattern.empty());
  }
  // Solid: the top band runs over the whole width, mitred into the side bands.
  Page p("<body style='margin:0'><div style='width:50px;height:30px;border:4px solid #008000'></div></body>");
  auto bands = Fills(p.Paint(), Color(0, 0x80, 0));
  ASSERT_EQ(bands.size(), 4u);
  ExpectBounds(DeviceBounds(*bands[1]), 0, 0, 58, 4);
  // Inset: the top and left are shaded, the bottom and right lit.
  Page q("<body style='margin:0'><div style='width:50px;height:30px;border:2px inset #808080'></div></body>");
  const auto& qs = q.Paint();
  auto dark = Fills(qs, Color(0x40, 0x40, 0x40)), light = Fills(qs, Color(0xC0, 0xC0, 0xC0));
  ASSERT_EQ(dark.size(), 2u);   // left and top outer halves
  ASSERT_EQ(light.size(), 2u);  // right and bottom
  EXPECT_NEAR(DeviceBounds(*dark[1]).top, 0, 0.01);
  EXPECT_NEAR(DeviceBounds(*light[1]).bottom, 34, 0.01);
}

// List markers: a disc, a square and numbers before their items.
TEST(Paint, ListMarkers) {
  Page p(
      "<body><ul><li>a</li></ul><ul style='list-style-type:square'><li>b</li></ul>"
      "<ol style='color:#008000'><li>c</li><li>d</li></ol><ol style='list-style-type:upper-roman'><li>e</li>"
      "<li>f</li><li>g</li><li>h</li></ol></body>");
  const auto& cs = p.Paint();
  auto numbers = Find(cs, CommandKind::Text, [](const RecordedCommand& c) { return c.Text().run.text.back() == u'.'; });
  std::vector<std::u16string> texts;
  for (auto* n : numbers) texts.push_back(n->Text().run.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"1.", u"2.", u"I.", u"II.", u"III.", u"IV."}));
  EXPECT_EQ(numbers[0]->Text().run.color, Color(0, 0x80, 0));
  // The disc is an ellipse (many points), the square a rectangle, left of their items.
  auto black = Fills(cs, Color(0, 0, 0));
  ASSERT_EQ(black.size(), 2u);
  EXPECT_GT(black[0]->Shape().device.front().points.size(), 4u);
  EXPECT_EQ(black[1]->Shape().device.front().points.size(), 4u);
  EXPECT_LT(DeviceBounds(*black[0]).right, TextOf(cs, u"a")->Text().deviceOrigin.x);
}

// Overflow clips what a box holds; the runtime style's highlight colours are the system's.
TEST(Paint, ClippingAndHighlightColours) {
  Page p(
      "<body style='margin:0'><div style='width:30px;height:16px;overflow:hidden'>"
      "<div style='width:300px'>abcdefghij</div></div><table cellspacing=0><tr><td id=c>cell</td></tr></table>"
      "</body>");
  p.Id(u"c").SetRuntimeStyle(u"background-color", u"highlight");
  p.Id(u"c").SetRuntimeStyle(u"color", u"highlighttext");
  const auto& cs = p.Paint();
  const RecordedCommand* clipped = TextOf(cs, u"abcdefghij");
  ASSERT_TRUE(clipped && clipped->clip);
  ExpectBounds(*clipped->clip, 0, 0, 30, 16);
  EXPECT_EQ(Fills(cs, html::layout::kHighlight).size(), 1u);
  ASSERT_TRUE(TextOf(cs, u"cell"));
  EXPECT_EQ(TextOf(cs, u"cell")->Text().run.color, html::layout::kHighlightText);
}

}  // namespace paint_test

namespace paint_test {

// Form controls: each kind's look inside the page's own border, with its state read from
// the markup.
TEST(Paint, FormControls) {
  Page p(
      "<body style='margin:0'>"
      "<input id=t value='hello'><input id=pw type=password value='abc'><input id=cb type=checkbox checked>"
      "<input id=r type=radio><input id=b type=button value='Go'><input id=h type=hidden value='secret'>"
      "<select id=dd><option>one<option selected>two</select>"
      "<select id=lb size=3><option>a1<option selected>a2<option>a3<option>a4</select>"
      "<textarea id=ta>line1\nline2</textarea><button id=bt>Push</button><hr id=rule></body>");
  const auto& cs = p.Paint();
  using html::layout::kButtonFace;
  using html::layout::kHighlight;
  // The page's 2 px inset border around the field, in the system's grey edges.
  html::LayoutRect field;
  ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"t"), field));
  auto edges = Find(cs, CommandKind::Fill, [&](const RecordedCommand& c) {
    return c.Shape().fill.color == html::layout::kButtonShadow && DeviceBounds(c).left == field.left &&
           DeviceBounds(c).top == field.top;
  });
  EXPECT_EQ(edges.size(), 2u);  // its left and top outer halves
  // Text: the value in the field; the password as one bullet a character; nothing hidden.
  ASSERT_TRUE(TextOf(cs, u"hello"));
  ASSERT_TRUE(TextOf(cs, u"\u25CF\u25CF\u25CF"));
  EXPECT_FALSE(TextOf(cs, u"abc"));
  EXPECT_FALSE(TextOf(cs, u"secret"));
  // The check mark of the checked box; the unchecked radio has no dot.
  auto marks = Find(cs, CommandKind::Stroke,
                    [](const RecordedCommand& c) { return c.Shape().device.front().points.size() == 3; });
  EXPECT_EQ(marks.size(), 1u);
  // Buttons: grey faces with their labels centred; a drop-down shows its selected option.
  ASSERT_TRUE(TextOf(cs, u"Go") && TextOf(cs, u"Push") && TextOf(cs, u"two"));
  EXPECT_FALSE(TextOf(cs, u"one"));
  EXPECT_GE(Fills(cs, kButtonFace).size(), 3u);  // two buttons and the drop-down's arrow button
  // The list: its rows, the selected one in the highlight colours, the fourth row clipped
  // away below the three rows it shows (still drawn, clipped).
  const RecordedCommand* a2 = TextOf(cs, u"a2");
  ASSERT_TRUE(a2 && TextOf(cs, u"a1"));
  EXPECT_EQ(a2->Text().run.color, html::layout::kHighlightText);
  EXPECT_EQ(Fills(cs, kHighlight).size(), 1u);
  // The text area's lines one below the other.
  const RecordedCommand* l1 = TextOf(cs, u"line1");
  const RecordedCommand* l2 = TextOf(cs, u"line2");
  ASSERT_TRUE(l1 && l2);
  EXPECT_GT(l2->Text().deviceOrigin.y, l1->Text().deviceOrigin.y);
  EXPECT_EQ(l1->Text().run.font.family, u"Courier New");
  // The rule: its inset border, shaded above and lit below, over the page's width.
  html::LayoutRect rule;
  ASSERT_TRUE(p.layout.BoundingBox(p.Id(u"rule"), rule));
  auto ruleBands = Find(cs, CommandKind::Fill, [&](const RecordedCommand& c) {
    return std::abs(DeviceBounds(c).top - rule.top) < 0.5 && DeviceBounds(c).Width() > 300;
  });
  EXPECT_FALSE(ruleBands.empty());
}

// Pictures come from the host; every address it has none for is a broken-picture frame
// with the alternative text, and nothing is fetched.
TEST(Paint, PicturesAndBrokenFrames) {
  Page p(
      "<body style='margin:0'><img src='zid://picture/a.png' width=20 height=10>"
      "<img src='http://example.com/x.png' width=60 height=40 alt='Logo'></body>");
  gfx::Bitmap picture(4, 2, Color(0xFF, 0, 0xFF, 0));
  std::vector<std::u16string> asked;
  p.layout.SetPictureSource([&](std::u16string_view src, std::u16string_view) -> const gfx::Bitmap* {
    asked.emplace_back(src);
    return src.starts_with(u"zid://") ? &picture : nullptr;
  });
  const auto& cs = p.Paint();
  auto images = Find(cs, CommandKind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->Picture().image.destination, (gfx::RectD{0, 30, 20, 40}));  // on the line's base line
  EXPECT_EQ(images[0]->Picture().bitmap.Width(), 4);
  ASSERT_TRUE(TextOf(cs, u"Logo"));
  auto cross = Find(cs, CommandKind::Stroke,
                    [](const RecordedCommand& c) { return c.Shape().stroke.color == Color(0xFF, 0, 0); });
  EXPECT_EQ(cross.size(), 2u);
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"zid://picture/a.png", u"http://example.com/x.png"}));
}

// Background pictures: tiled as the repeat says, inside the box; a picture the host does
// not have draws nothing but the colour.
TEST(Paint, BackgroundPictures) {
  Page p(
      "<body style='margin:0'><div style='width:20px;height:10px;background:#00ff00 url(zid://b.png) repeat-x'>"
      "</div><div style='width:20px;height:10px;background:url(zid://b.png) no-repeat'></div>"
      "<div style='width:20px;height:10px;background:#0000ff url(zid://none.png)'></div>"
      "<div style='width:2000px;height:2000px;background:url(zid://b.png)'></div></body>");
  gfx::Bitmap tile(4, 2, Color(0xFF, 0xFF, 0, 0));
  p.layout.SetPictureSource([&](std::u16string_view src, std::u16string_view) -> const gfx::Bitmap* {
    return src == u"zid://b.png" ? &tile : nullptr;
  });
  const auto& cs = p.Paint();
  std::vector<gfx::RectD> tiles;
  for (const auto* c : Find(cs, CommandKind::Image)) tiles.push_back(c->Picture().image.destination);
  // Five across the first box, one in the second, the first tile alone over the large
  // box (500 x 1000 tiles would be too many).
  ASSERT_EQ(tiles.size(), 7u);
  EXPECT_EQ(tiles[0], (gfx::RectD{0, 0, 4, 2}));
  EXPECT_EQ(tiles[4], (gfx::RectD{16, 0, 20, 2}));
  EXPECT_EQ(tiles[5], (gfx::RectD{0, 10, 4, 12}));
  EXPECT_EQ(Fills(cs, Color(0, 0xFF, 0)).size(), 1u);
  EXPECT_EQ(Fills(cs, Color(0, 0, 0xFF)).size(), 1u);
}

}  // namespace paint_test
namespace paint_test {

// Lists inside lists: no blank line above or below, and the bullets go disc, circle,
// square (the marker in front of each item's line).
TEST(Paint, NestedListsTakeTheirOwnBullets) {
  Page p("<body style='margin:0'><ul><li>one<ul><li>two<ul><li>three</ul></ul></ul></body>");
  const auto& cs = p.Paint();
  std::vector<std::string> bullets;
  double previousTop = -1;
  for (const char16_t* item : {u"one", u"two", u"three"}) {
    const RecordedCommand* text = TextOf(cs, item);
    ASSERT_NE(text, nullptr);
    gfx::RectD at{text->Text().deviceOrigin.x, text->Text().deviceOrigin.y, 0, 0};
    if (previousTop >= 0) {
      EXPECT_EQ(at.top - previousTop, 16) << platform::ToUtf8(item);  // the next line
    }
    previousTop = at.top;
    std::string kind = "none";
    for (const auto& c : cs) {
      gfx::RectD b = DeviceBounds(c);
      if (c.kind == CommandKind::Text || b.right > at.left || b.right < at.left - 30 || b.top < at.top ||
          b.bottom > at.top + 16)
        continue;
      size_t points = c.Shape().device.empty() ? 0 : c.Shape().device.front().points.size();
      kind = c.kind == CommandKind::Stroke ? "circle" : points > 5 ? "disc" : "square";
    }
    bullets.push_back(kind);
  }
  EXPECT_EQ(bullets, (std::vector<std::string>{"disc", "circle", "square"}));
}

// A table with a border and collapsed borders draws every line of its grid in one colour:
// the outer right and bottom edges are not lit.
TEST(Paint, CollapsedTableBordersAreOneColour) {
  Page p(
      "<body style='margin:0'><table border=1 style='border-collapse:collapse'><tr><td>a</td><td>b</td></tr>"
      "<tr><td>c</td><td>d</td></tr></table></body>");
  std::vector<uint32_t> colours;
  for (const auto& c : p.Paint())
    if (c.kind == CommandKind::Fill && c.Shape().fill.color != Color(0xFF, 0xFF, 0xFF) &&
        std::find(colours.begin(), colours.end(), c.Shape().fill.color.GetValue()) == colours.end())
      colours.push_back(c.Shape().fill.color.GetValue());
  EXPECT_EQ(colours.size(), 1u);
  // Separated, the cells keep their sunken look.
  Page separate("<body style='margin:0'><table border=1><tr><td>a</td></tr></table></body>");
  EXPECT_FALSE(Fills(separate.Paint(), Color(0xC0, 0xC0, 0xC0)).empty());
}

// A paint of part of a long table draws there what a paint of the whole view draws there:
// rows far from the part are passed over, but not a cell spanning down into it from a row
// above, a row's own background, nor content that reaches out of its cell.
TEST(Paint, APartOfALongTableShowsWhatTheWholePaintShowsThere) {
  std::string rows;
  for (int i = 0; i < 60; ++i) {
    rows += "<tr" + std::string(i % 2 ? " style='background:#C0FFC0'" : "") + ">";
    if (i == 20) rows += "<td rowspan=6 style='background:#FFC0C0'>span</td>";
    if (i < 20 || i > 25) rows += "<td>s" + std::to_string(i) + "</td>";
    rows += "<td>r" + std::to_string(i) + "</td><td>";
    if (i == 10) rows += "<div style='height:16px'><div style='height:200px;background:#0000FF'>tall</div></div>";
    rows += "</td></tr>";
  }
  Page p("<body style='margin:0'><table cellspacing=2>" + rows + "</table></body>", 400, 2000);
  struct Shown {
    CommandKind kind;
    std::u16string text;
    uint32_t colour;
    gfx::RectD box;
    bool operator==(const Shown& o) const {
      return kind == o.kind && text == o.text && colour == o.colour && std::abs(box.left - o.box.left) < 0.01 &&
             std::abs(box.top - o.box.top) < 0.01 && std::abs(box.right - o.box.right) < 0.01 &&
             std::abs(box.bottom - o.box.bottom) < 0.01;
    }
  };
  const auto shownIn = [](const std::vector<RecordedCommand>& cs, const gfx::RectD& area) {
    std::vector<Shown> out;
    for (const auto& c : cs) {
      gfx::RectD box = c.kind == CommandKind::Text
                           ? gfx::RectD{c.Text().deviceOrigin.x, c.Text().deviceOrigin.y, c.Text().deviceOrigin.x + 1,
                                        c.Text().deviceOrigin.y + 16}
                           : DeviceBounds(c);
      if (box.right <= area.left || box.left >= area.right || box.bottom <= area.top || box.top >= area.bottom)
        continue;
      out.push_back(
          {c.kind, c.Text().run.text, c.kind == CommandKind::Fill ? c.Shape().fill.color.GetValue() : 0u, box});
    }
    return out;
  };
  const std::vector<RecordedCommand> whole = p.Paint();
  for (const gfx::RectD area : {gfx::RectD{0, 500, 400, 530}, gfx::RectD{0, 280, 400, 300}, gfx::RectD{0, 0, 400, 4}}) {
    SCOPED_TRACE(area.top);
    html::layout::PaintRequest r;
    r.viewWidth = p.width;
    r.viewHeight = p.height;
    r.update = area;
    p.surface.Clear();
    p.painter.Paint(p.surface, r);
    const std::vector<Shown> expected = shownIn(whole, area), painted = shownIn(p.surface.Commands(), area);
    EXPECT_FALSE(expected.empty());
    for (const Shown& s : expected)
      EXPECT_NE(std::find(painted.begin(), painted.end(), s), painted.end())
          << platform::ToUtf8(s.text) << " at " << s.box.top << " colour " << std::hex << s.colour;
  }
}

// A table's caption is drawn above its rows, in the table's paint as in a partial one.
TEST(Paint, ATablesCaptionIsDrawnAboveItsRows) {
  Page p("<body style='margin:0'><table border=1><caption>Parts</caption><tr><td>one</td></tr></table></body>");
  for (bool part : {false, true}) {
    SCOPED_TRACE(part ? "a part" : "the whole");
    std::vector<RecordedCommand> cs = p.Paint();
    if (part) {
      html::layout::PaintRequest r;
      r.viewWidth = p.width;
      r.viewHeight = p.height;
      r.update = gfx::RectD{0, 0, 400, 60};
      p.surface.Clear();
      p.painter.Paint(p.surface, r);
      cs = p.surface.Commands();
    }
    const RecordedCommand* caption = TextOf(cs, u"Parts");
    const RecordedCommand* cell = TextOf(cs, u"one");
    ASSERT_TRUE(caption && cell);
    EXPECT_LT(caption->Text().deviceOrigin.y + 16, cell->Text().deviceOrigin.y + 1);
  }
}

}  // namespace paint_test
