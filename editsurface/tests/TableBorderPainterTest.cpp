// The border painter of a page being designed: the faint cell outlines of every table,
// clipped to the cells that hold a nested table, and the borderless sides of SPAN and DIV
// controls.

#include "editsurface/TableBorderPainter.h"
#include "editsurface/tests/LaidOutPage.h"

namespace {

using namespace designertest;

class TableBorderPainter : public ::testing::Test {
 protected:
  void SetUp() override { RegisterLibrary(); }
  // The faint strokes of a paint, with the clip they were drawn in.
  static std::vector<gfx::RecordedCommand> Outlines(const std::vector<gfx::RecordedCommand>& all) {
    std::vector<gfx::RecordedCommand> out;
    for (const auto& c : all)
      if (c.kind == gfx::CommandKind::Stroke && c.Shape().stroke.color == editsurface::kTempBorderColor)
        out.push_back(c);
    return out;
  }
  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_FormPainter, u"FORMPAINTER"}, {&CLSID_PagePainter, u"PAGEPAINTER"}}, log};
};

// Every cell is outlined, also in a table with visible borders; the cells of a table
// nested in a cell are outlined inside that cell only.
TEST_F(TableBorderPainter, CellsOfEveryTableClippedToTheirHolders) {
  LaidOutPage page(
      "<body style='margin:0'><table id=outer border=1 cellspacing=0><tr><td id=holder style='width:100px;"
      "height:40px'><table id=inner cellspacing=0><tr><td style='width:300px;height:20px'>wide</td></tr></table>"
      "</td><td>b</td></tr></table></body>",
      /*design=*/true);
  page.AttachBehaviors(nullptr);
  const auto outlines = Outlines(page.Paint());
  ASSERT_EQ(outlines.size(), 3u);  // two outer cells, one inner
  EXPECT_FALSE(outlines[0].clip && outlines[0].clip->Width() < 400);
  ASSERT_TRUE(outlines[2].clip);
  const html::LayoutRect holder = page.Box(u"holder");
  EXPECT_NEAR(outlines[2].clip->left, holder.left, 1);
  EXPECT_NEAR(outlines[2].clip->right, holder.left + holder.width, 1);
}

// A control laid out as DIV or SPAN gets its borderless sides outlined; a SPAN without a
// control and the body of an optional section get nothing.
TEST_F(TableBorderPainter, BorderlessSidesOfControls) {
  struct Case {
    const char* element;
    size_t sides;
  };
  const Case cases[] = {
      {"<div clv:control=text style='width:80px;height:20px'>x</div>", 4},
      {"<div clv:control=text style='width:80px;height:20px;border-left:1px solid black'>x</div>", 3},
      {"<div clv:control=text style='width:80px;height:20px;border-style:none'>x</div>", 4},
      {"<span clv:control=formula>x</span>", 4},
      {"<span>x</span>", 0},
      {"<div clv:control=optionalsectionbody style='height:20px'>x</div>", 0},
  };
  for (const Case& c : cases) {
    LaidOutPage page(std::string("<body style='margin:0'>") + c.element + "</body>", /*design=*/true);
    page.AttachBehaviors(nullptr);
    EXPECT_EQ(Outlines(page.Paint()).size(), c.sides) << c.element;
  }
  auto painter = Create<IHTMLPainter>(CLSID_TableBorderPainter, IID_IHTMLPainter);
  HTML_PAINTER_INFO info{};
  EXPECT_EQ(painter->GetPainterInfo(&info), S_OK);
  EXPECT_EQ(info.lFlags, 0x22);
  EXPECT_EQ(info.lZOrder, 6);
}

// With the body's margin the outlines lie on the cells as laid out.
TEST_F(TableBorderPainter, OutlinesLieOnTheCellsWithTheBodysMargin) {
  LaidOutPage page(
      "<body style='margin:8px'><p>x</p><table cellspacing=0><tr><td id=a style='width:100px;height:20px'>a</td>"
      "</tr></table></body>",
      /*design=*/true);
  page.AttachBehaviors(nullptr);
  const auto outlines = Outlines(page.Paint());
  ASSERT_EQ(outlines.size(), 1u);
  const gfx::RectD box = gfx::FiguresBounds(outlines[0].Shape().logical);
  const html::LayoutRect a = page.Box(u"a");
  EXPECT_NEAR(box.left, a.left, 1);
  EXPECT_NEAR(box.top, a.top, 1);
}

}  // namespace
