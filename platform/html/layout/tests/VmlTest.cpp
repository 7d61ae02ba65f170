// VML drawings on the page: coordinate spaces of groups, the drawing elements with their
// strokes and fills, shapes of shape types and text along a line, on the recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/layout/Vml.h"

namespace {

using gfx::Color;
using gfx::CommandKind;
using gfx::PointD;
using gfx::RecordedCommand;
namespace lay = html::layout;

// A drawing painted on its own: the group `id` into the box given (page pixels).
std::vector<RecordedCommand> Draw(const std::string& markup, gfx::RectD box = {0, 0, 200, 100}) {
  auto doc = html::ParseDocument("<body>" + markup + "</body>");
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 400));
  html::Element* g = doc->FindById(u"g");
  EXPECT_NE(g, nullptr);
  if (g) lay::PaintVmlGroup(*g, box, lay::PaintCanvas(surface, gfx::Matrix()));
  return surface.Commands();
}

std::vector<PointD> Points(const RecordedCommand& c) {
  return c.Shape().device.empty() ? std::vector<PointD>{} : c.Shape().device[0].points;
}

void ExpectPoints(const RecordedCommand& c, std::vector<PointD> expected) {
  auto got = Points(c);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 0.01) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 0.01) << i;
  }
}

// A group maps its coordinate space (coordsize from coordorigin) onto its box; a nested
// group places its own space at its style's box in its parent's units.
TEST(Vml, GroupsMapTheirChildren) {
  auto cs = Draw(
      "<v:group id=g coordsize='1000,500' coordorigin='100,0'>"
      "<v:line from='100,0' to='1100,500'><v:stroke weight='2' color='#FF0000'></v:stroke></v:line>"
      "<v:group style='left:600;top:0;width:500;height:500' coordsize='10 10'>"
      "<v:polyline points='0,0,10,10'><v:fill on='false'></v:fill></v:polyline></v:group>"
      "</v:group>");
  ASSERT_EQ(cs.size(), 2u);
  ExpectPoints(cs[0], {{0, 0}, {200, 100}});
  EXPECT_EQ(cs[0].Shape().stroke.color, Color(0xFF, 0, 0));
  EXPECT_DOUBLE_EQ(cs[0].Shape().stroke.width, 2);  // page pixels whatever the scale
  ExpectPoints(cs[1], {{100, 0}, {200, 100}});      // (600 - 100) / 5 = 100
  EXPECT_EQ(cs[1].Shape().stroke.color, Color(0, 0, 0));
}

// Strokes: weight, colour, dash style, opacity as a percentage, and "on"; fills: colour
// and "on"; VML's defaults otherwise (black strokes, white fills).
TEST(Vml, StrokesAndFills) {
  auto cs = Draw(
      "<v:group id=g coordsize='200,100'>"
      "<v:polyline points='0,0,10,0,10,10'><v:stroke weight='3' color='#00FF00' dashstyle='dash' "
      "opacity='50%'></v:stroke><v:fill on='false'></v:fill></v:polyline>"
      "<v:rect style='left:10;width:11;top:20;height:5'><v:stroke weight='1' color='blue'></v:stroke>"
      "<v:fill color='#FFD700'></v:fill></v:rect>"
      "<v:rect style='left:0;width:5;top:0;height:5'><v:stroke on='false'></v:stroke>"
      "<v:fill on='false'></v:fill></v:rect>"
      "<v:rect style='left:0;width:5;top:0;height:5'></v:rect>"
      "<v:line from='0,0' to='5,5'><v:stroke on='f'></v:stroke></v:line></v:group>");
  ASSERT_EQ(cs.size(), 5u);
  EXPECT_EQ(cs[0].kind, CommandKind::Stroke);
  EXPECT_EQ(cs[0].Shape().stroke.color, Color(0x80, 0, 0xFF, 0));
  EXPECT_EQ(cs[0].Shape().stroke.dashPattern, (std::vector<float>{4, 3}));
  EXPECT_DOUBLE_EQ(cs[0].Shape().stroke.width, 3);
  ExpectPoints(cs[0], {{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(cs[1].kind, CommandKind::Fill);
  EXPECT_EQ(cs[1].Shape().fill.color, Color(0xFF, 0xD7, 0));
  ExpectPoints(cs[1], {{10, 20}, {21, 20}, {21, 25}, {10, 25}});
  EXPECT_EQ(cs[2].kind, CommandKind::Stroke);
  EXPECT_EQ(cs[2].Shape().stroke.color, Color(0, 0, 0xFF));
  // The bare rectangle: a white fill and a black outline.
  EXPECT_EQ(cs[3].Shape().fill.color, Color(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(cs[4].Shape().stroke.color, Color(0, 0, 0));
}

// Shapes of a type: the type's path in its coordsize, mapped onto the shape's box, filled
// and outlined in the shape's colours; a self-closed shape type serves as well.
TEST(Vml, ShapesOfShapeTypes) {
  auto cs = Draw(
      "<v:shapetype id='TriangleUp' coordsize='100,100' path='m 0,75 l 50,0 l 100,75 xe'></v:shapetype>"
      "<v:shapetype id='Square' coordsize='100 100' path='m 10,10 l 10,90 l 90,90 l 90,10 xe'/>"
      "<v:group id=g coordsize='200,100'>"
      "<v:shape style='left:10; width:20; top:30; height:20' type='#TriangleUp' fillcolor='#FF0000' "
      "strokecolor='#FF0000'></v:shape>"
      "<v:shape style='left:0;width:10;top:0;height:10' type='#Square' fillcolor='#008000' "
      "strokecolor='#000080'></v:shape><v:shape type='#Missing'></v:shape></v:group>");
  ASSERT_EQ(cs.size(), 4u);
  EXPECT_EQ(cs[0].Shape().fill.color, Color(0xFF, 0, 0));
  ExpectPoints(cs[0], {{10, 45}, {20, 30}, {30, 45}});
  EXPECT_EQ(cs[1].kind, CommandKind::Stroke);
  EXPECT_EQ(cs[2].Shape().fill.color, Color(0, 0x80, 0));
  ExpectPoints(cs[2], {{1, 1}, {1, 9}, {9, 9}, {9, 1}});
  EXPECT_EQ(cs[3].Shape().stroke.color, Color(0, 0, 0x80));
}

// Text along a line: the text path's string in its font, in the fill colour, placed by
// its alignment and turned with the line.
TEST(Vml, TextAlongALine) {
  auto cs = Draw(
      "<v:group id=g coordsize='200,100'>"
      "<v:line from='0,50' to='200,50' filled='t' fillcolor='black' stroked='f'>"
      "<v:fill color='#800080'></v:fill><v:stroke></v:stroke><v:path textpathok='t'></v:path>"
      "<v:textpath style='font: 12pt Arial; v-text-align:center' on='t' string='Title'></v:textpath>"
      "</v:line><v:line from='100,100' to='100,0'><v:path textpathok='t'></v:path>"
      "<v:textpath style='font: 9pt Tahoma; v-text-align:left' on='t' string='Up'></v:textpath>"
      "</v:line></v:group>");
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(cs[0].kind, CommandKind::Text);
  EXPECT_EQ(cs[0].Text().run.text, u"Title");
  EXPECT_EQ(cs[0].Text().run.color, Color(0x80, 0, 0x80));
  EXPECT_EQ(cs[0].Text().run.font.family, u"Arial");
  EXPECT_DOUBLE_EQ(cs[0].Text().run.font.emSize, 16);           // 12 pt
  EXPECT_NEAR(cs[0].Text().deviceOrigin.x, 100 - 5 * 4, 0.01);  // centred: five characters of 8 px
  EXPECT_NEAR(cs[0].Text().deviceOrigin.y, 50 - 8, 0.01);
  EXPECT_NEAR(cs[0].Text().angle, 0, 0.01);
  EXPECT_EQ(cs[1].Text().run.text, u"Up");
  EXPECT_NEAR(std::abs(cs[1].Text().angle), 90, 0.01);  // reads upwards
}

// Inside the page: the outermost group draws into its box, scrolled with the page.
TEST(Vml, DrawnInThePage) {
  auto doc = html::ParseDocument(
      "<body style='margin:0'><div style='height:10px'></div>"
      "<div style='width:300px;height:100px'><v:group id=g "
      "style='width:100%;height:100%' coordsize='600,200'><v:line from='0,0' "
      "to='600,200'></v:line></v:group></div></body>");
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 400));
  html::LitehtmlLayout layout(*doc, surface, 400, 400);
  layout.PaintContent(lay::PaintCanvas(surface, gfx::Matrix()), {0, 0, 400, 400});
  auto strokes = std::count_if(surface.Commands().begin(), surface.Commands().end(),
                               [](const RecordedCommand& c) { return c.kind == CommandKind::Stroke; });
  ASSERT_EQ(strokes, 1);
  const RecordedCommand& line = *std::find_if(surface.Commands().begin(), surface.Commands().end(),
                                              [](const RecordedCommand& c) { return c.kind == CommandKind::Stroke; });
  ExpectPoints(line, {{0, 10}, {300, 110}});
}

// The readers of attribute values, on good and hostile input.
TEST(Vml, AttributeReaders) {
  EXPECT_EQ(lay::VmlNumbers(u"1,2 3px,-4.5"), (std::vector<double>{1, 2, 3, -4.5}));
  EXPECT_EQ(lay::VmlNumbers(u"99999999999999999999"), (std::vector<double>{1e7}));
  EXPECT_EQ(lay::VmlNumbers(u"1,2,3", 2).size(), 2u);
  auto path = lay::VmlPath(u"m 0,0 l 10,0 20,5 x e m 1,1 l 2,2 e");
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].points.size(), 3u);
  EXPECT_TRUE(path[0].closed);
  EXPECT_FALSE(path[1].closed);
  EXPECT_TRUE(lay::VmlPath(u"l l x e garbage").empty());
  EXPECT_EQ(lay::VmlColor(u"#1E90FF"), Color(0x1E, 0x90, 0xFF));
  EXPECT_EQ(lay::VmlColor(u"#abc"), Color(0xAA, 0xBB, 0xCC));
  EXPECT_EQ(lay::VmlColor(u"Green"), Color(0, 0x80, 0));
  EXPECT_FALSE(lay::VmlColor(u"#12345G"));
  EXPECT_DOUBLE_EQ(lay::VmlOpacity(u"50%"), 0.5);
  EXPECT_DOUBLE_EQ(lay::VmlOpacity(u"32768f"), 0.5);
  EXPECT_DOUBLE_EQ(lay::VmlOpacity(u"7"), 1);
  EXPECT_TRUE(lay::VmlDashPattern(u"solid").empty());
  EXPECT_EQ(lay::VmlDashPattern(u"longdashdotdot").size(), 6u);
  EXPECT_EQ(lay::VmlDashPattern(u"2 1 1"), (std::vector<float>{2, 1, 1, 1}));
  EXPECT_EQ(lay::VmlStyleLength(u"left: 5; width:10pt", u"width"), 40.0 / 3);
  EXPECT_FALSE(lay::VmlStyleLength(u"left: 5", u"top"));
}

// Groups nested beyond the limit draw nothing, and do not exhaust the stack.
TEST(Vml, DeepNestingIsBounded) {
  std::string open, close;
  for (int i = 0; i < 200; ++i)
    open += "<v:group coordsize='10,10' style='left:0;top:0;width:10;height:10'>", close += "</v:group>";
  auto cs = Draw("<v:group id=g coordsize='10,10'>" + open + "<v:line from='0,0' to='1,1'></v:line>" + close +
                 "<v:line from='0,0' to='1,1'></v:line></v:group>");
  EXPECT_EQ(cs.size(), 1u);
}

}  // namespace

namespace {

// What a paint puts on the device, compared as a reader of the picture sees it.
struct Drawn {
  CommandKind kind;
  std::u16string text;
  uint32_t colour;
  std::vector<PointD> points;
  bool operator==(const Drawn&) const = default;
};

Drawn DrawnOf(const RecordedCommand& c) {
  Drawn d{c.kind,
          c.Text().run.text,
          c.kind == CommandKind::Fill ? c.Shape().fill.color.GetValue() : c.Shape().stroke.color.GetValue(),
          {}};
  if (c.kind == CommandKind::Text) {
    d.colour = c.Text().run.color.GetValue();
    d.points = {c.Text().deviceOrigin};
  } else {
    d.points = Points(c);
  }
  for (PointD& p : d.points) p = {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
  return d;
}

std::vector<Drawn> Paint(const lay::VmlDrawing& drawing, gfx::PointD at) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 400));
  drawing.Paint(at, lay::PaintCanvas(surface, gfx::Matrix()));
  std::vector<Drawn> out;
  for (const RecordedCommand& c : surface.Commands()) out.push_back(DrawnOf(c));
  return out;
}

gfx::RectD BoundsOf(const Drawn& d) {
  gfx::RectD r{1e9, 1e9, -1e9, -1e9};
  for (const PointD& p : d.points)
    r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
  return r;
}

// Tells a kept drawing every change of its document, as the page's layout does, and makes
// it again when it cannot take one in.
struct KeptDrawing final : html::MutationObserver {
  KeptDrawing(html::Document& d, const html::Element& g, gfx::PointD size, const gfx::Surface& measure)
      : doc(d), group(g), size(size), measure(measure) {
    doc.AddObserver(this);
  }
  ~KeptDrawing() { doc.RemoveObserver(this); }
  void OnMutation(const html::Mutation& m) override {
    gfx::RectD changed;
    if (!drawing->Change(m, changed)) {
      whole = true;
      drawing = std::make_unique<lay::VmlDrawing>(group, size, measure);
    } else if (!changed.IsEmpty()) {
      area = any ? gfx::RectD{std::min(area.left, changed.left), std::min(area.top, changed.top),
                              std::max(area.right, changed.right), std::max(area.bottom, changed.bottom)}
                 : changed;
      any = true;
    }
  }
  html::Document& doc;
  const html::Element& group;
  gfx::PointD size;
  const gfx::Surface& measure;
  std::unique_ptr<lay::VmlDrawing> drawing = std::make_unique<lay::VmlDrawing>(group, size, measure);
  gfx::RectD area;
  bool any = false, whole = false;
};

}  // namespace

// A drawing kept through changes of its items (attributes, items that come and go, a
// nested group's space, a shape's stroke) paints what a drawing made afresh paints, and
// what the paint shows differently lies inside the area the changes told; a change of a
// shape type or of the group's own space has the drawing made again.
TEST(Vml, ADrawingKeptThroughChangesPaintsWhatAFreshOnePaints) {
  auto doc = html::ParseDocument(
      "<body><v:shapetype id=Square coordsize='10,10' path='m0,0l10,0,10,10,0,10xe'></v:shapetype>"
      "<v:group id=g coordsize='1000,500'>"
      "<v:line id=a from='0,0' to='500,250'></v:line>"
      "<v:polyline id=p points='0,400,100,300,200,350' filled='t' fillcolor='#00FF00'></v:polyline>"
      "<v:shape id=s type='#Square' style='left:600;top:100;width:40;height:20' fillcolor='#FF0000'></v:shape>"
      "<v:group id=n style='left:700;top:300;width:200;height:100' coordsize='10,10'>"
      "<v:rect id=r style='left:1;top:1;width:4;height:4'></v:rect></v:group>"
      "<v:line id=t from='100,50' to='400,50'><v:path textpathok='t'></v:path>"
      "<v:textpath on='t' string='label' style='font: 10pt Arial'></v:textpath></v:line>"
      "</v:group></body>");
  gfx::RecordingSurface measure(gfx::DeviceInfo::Plain(400, 400));
  html::Element& g = *doc->FindById(u"g");
  const gfx::PointD size{200, 100}, at{10, 20};
  KeptDrawing kept(*doc, g, size, measure);
  const auto make = [&](const char16_t* markup) { return html::ParseFragment(*doc, markup, u"body").front(); };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool whole;         // the drawing is made again
    double widest = 0;  // when not 0, the area told is at most this wide
  };
  // A series' line across the drawing, its point k at x = 20 k.
  const auto series = [](int moved) {
    std::u16string points;
    for (int k = 0; k < 50; ++k)
      points +=
          (k ? u"," : u"") + platform::FromUtf8(std::to_string(20 * k) + "," + std::to_string(k == moved ? 100 : 200));
    return points;
  };
  g.AppendChild(
      *html::ParseFragment(*doc, u"<v:polyline id=long points='" + series(-1) + u"'></v:polyline>", u"body").front());
  const std::vector<Step> steps = {
      {"a line's end", [&] { doc->FindById(u"a")->SetAttribute(u"to", u"300,100"); }, false},
      {"a shape's box", [&] { doc->FindById(u"s")->SetAttribute(u"style", u"left:650;top:120;width:40;height:20"); },
       false},
      {"a polyline's points", [&] { doc->FindById(u"p")->SetAttribute(u"points", u"0,450,50,300"); }, false},
      // Its neighbours are 40 units (8 pixels) apart; the whole line spans 196 pixels.
      {"one point of a long line", [&] { doc->FindById(u"long")->SetAttribute(u"points", series(25)); }, false, 20},
      {"a label's text",
       [&] { html::As<html::Element>(doc->FindById(u"t")->LastChild())->SetAttribute(u"string", u"longer label"); },
       false},
      {"a stroke given to a shape",
       [&] { doc->FindById(u"s")->AppendChild(*make(u"<v:stroke color='#0000FF' weight='3'></v:stroke>")); }, false},
      {"an item removed", [&] { g.RemoveChild(*doc->FindById(u"a")); }, false},
      {"an item put first",
       [&] { g.InsertBefore(*make(u"<v:line from='900,0' to='1000,100'></v:line>"), g.FirstChild()); }, false},
      {"an item put last",
       [&] {
         g.AppendChild(*make(u"<v:rect style='left:10;top:10;width:50;height:50' fillcolor='#FFFF00'></v:rect>"));
       },
       false},
      {"an item put into the nested group",
       [&] { doc->FindById(u"n")->AppendChild(*make(u"<v:line from='0,0' to='10,10'></v:line>")); }, false},
      {"the nested group's space", [&] { doc->FindById(u"n")->SetAttribute(u"coordsize", u"20,20"); }, false},
      {"the nested group removed", [&] { g.RemoveChild(*doc->FindById(u"n")); }, false},
      {"something not drawn", [&] { g.AppendChild(*make(u"<v:textbox></v:textbox>")); }, false},
      {"the shape type", [&] { doc->FindById(u"Square")->SetAttribute(u"path", u"m0,0l10,10xe"); }, true},
      {"the group's own space", [&] { g.SetAttribute(u"coordsize", u"500,500"); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::vector<Drawn> before = Paint(*kept.drawing, at);
    kept.any = kept.whole = false;
    step.change();
    EXPECT_EQ(kept.whole, step.whole);
    const std::vector<Drawn> now = Paint(*kept.drawing, at);
    EXPECT_EQ(now, Paint(lay::VmlDrawing(g, size, measure), at));
    EXPECT_EQ(now != before, std::string_view(step.what) != "something not drawn");
    if (step.whole) continue;
    if (step.widest > 0) {
      EXPECT_LE(kept.area.Width(), step.widest);
    }
    // Whatever shows otherwise lies in the area told (moved by where the drawing is painted):
    // a figure that kept its style and number of points, about the points that moved.
    const gfx::RectD told{kept.area.left + at.x, kept.area.top + at.y, kept.area.right + at.x, kept.area.bottom + at.y};
    const auto expectInside = [&](const Drawn& d, const gfx::RectD& b) {
      ASSERT_TRUE(kept.any) << "a change that shows told no area";
      EXPECT_TRUE(b.left >= told.left && b.top >= told.top && b.right <= told.right && b.bottom <= told.bottom)
          << platform::ToUtf8(d.text) << " at " << b.left << "," << b.top << "-" << b.right << "," << b.bottom
          << " outside " << told.left << "," << told.top << "-" << told.right << "," << told.bottom;
    };
    // Commands drawn alike in both paints are passed over; the rest pair up in order by
    // kind, colour, text and number of points.
    std::vector<Drawn> gone = before, came;
    for (const Drawn& d : now)
      if (auto it = std::find(gone.begin(), gone.end(), d); it != gone.end())
        gone.erase(it);
      else
        came.push_back(d);
    for (const Drawn& x : gone) {
      auto y = std::find_if(came.begin(), came.end(), [&](const Drawn& d) {
        return d.kind == x.kind && d.colour == x.colour && d.text == x.text && d.points.size() == x.points.size();
      });
      if (y == came.end()) {
        expectInside(x, BoundsOf(x));
        continue;
      }
      for (size_t k = 0; k < x.points.size(); ++k)
        if (x.points[k] != y->points[k])
          for (const Drawn* d : {&x, static_cast<const Drawn*>(&*y)})
            expectInside(*d, BoundsOf(Drawn{d->kind,
                                            d->text,
                                            d->colour,
                                            {d->points[k > 0 ? k - 1 : k], d->points[k],
                                             d->points[std::min(k + 1, d->points.size() - 1)]}}));
      came.erase(y);
    }
    for (const Drawn& y : came) expectInside(y, BoundsOf(y));
  }
}

namespace {

// A page's paint of its content as drawn items.
std::vector<Drawn> PaintPage(html::LitehtmlLayout& layout, const gfx::RectD& area) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 400));
  layout.PaintContent(lay::PaintCanvas(surface, gfx::Matrix()), area);
  std::vector<Drawn> out;
  for (const RecordedCommand& c : surface.Commands()) out.push_back(DrawnOf(c));
  return out;
}

// A shape type changed (its outline, its id) or taken away, in a drawing of its own or
// outside any: the page's kept drawings whose shapes name it draw, after a paint of another
// part of the view, what a fresh layout of the same page draws, and the change's area is the
// whole view.
TEST(Vml, AChangedShapeTypeRedrawsEveryKeptShapeThatNamesIt) {
  struct Case {
    const char* what;
    const char* typeIn;  // where the type lies: in a drawing of its own, or in the body
    std::function<void(html::Document&)> change;
  };
  const auto type = [](html::Document& d) { return d.FindById(u"Square"); };
  const Case cases[] = {
      {"its outline, in a drawing", "drawing",
       [&](html::Document& d) { type(d)->SetAttribute(u"path", u"m0,0l10,10xe"); }},
      {"its id, in a drawing", "drawing", [&](html::Document& d) { type(d)->SetAttribute(u"id", u"Other"); }},
      {"taken away, in a drawing", "drawing", [&](html::Document& d) { type(d)->Parent()->RemoveChild(*type(d)); }},
      {"its outline, in the body", "body", [&](html::Document& d) { type(d)->SetAttribute(u"path", u"m0,0l10,10xe"); }},
      {"taken away, from the body", "body", [&](html::Document& d) { type(d)->Parent()->RemoveChild(*type(d)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string squareType =
        "<v:shapetype id=Square coordsize='10,10' path='m0,0l10,0,10,10,0,10xe'></v:shapetype>";
    const bool inDrawing = std::string_view(c.typeIn) == "drawing";
    const std::string markup =
        "<body style='margin:0'>" + (inDrawing ? std::string() : squareType) +
        "<div style='width:100px;height:100px'><v:group id=types style='width:100%;height:100%' coordsize='100,100'>" +
        (inDrawing ? squareType : std::string()) +
        "<v:line from='0,0' to='10,10'></v:line></v:group></div>"
        "<div style='width:200px;height:100px'><v:group id=shapes style='width:100%;height:100%' "
        "coordsize='200,100'><v:shape type='#Square' style='left:20;top:10;width:100;height:80' "
        "fillcolor='#FF0000'></v:shape></v:group></div></body>";
    auto kept = html::ParseDocument(markup);
    gfx::RecordingSurface measure(gfx::DeviceInfo::Plain(400, 400));
    html::LitehtmlLayout layout(*kept, measure, 400, 400);
    const gfx::RectD view{0, 0, 400, 400};
    PaintPage(layout, view);
    struct Told : html::MutationObserver {
      html::LitehtmlLayout* layout = nullptr;
      int wholeView = 0;
      void OnMutation(const html::Mutation& m) override {
        gfx::RectD area;
        if (!layout->ChangedArea(m, area)) ++wholeView;
      }
    } told;
    told.layout = &layout;
    kept->AddObserver(&told);
    c.change(*kept);
    kept->RemoveObserver(&told);
    EXPECT_EQ(told.wholeView, 1) << "the change may show anywhere";
    PaintPage(layout, {0, 0, 100, 100});  // the drawing of the types alone
    auto fresh = html::ParseDocument(markup);
    c.change(*fresh);
    html::LitehtmlLayout freshLayout(*fresh, measure, 400, 400);
    EXPECT_EQ(PaintPage(layout, view), PaintPage(freshLayout, view));
  }
}

}  // namespace
