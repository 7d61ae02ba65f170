// The program in a dark colour scheme, as a desk with a dark palette shows it: the lines
// and letters of the toolbar glyphs and of the project tree's icons stay visible on the
// dark buttons and rows (the pages may stay black on white), and so does a dragged node's
// picture, its letters smoothed onto the dark rows without a white edge; a drawing keeps its white
// page and dark ink while its rulers follow the scheme and stay readable; a disabled tool
// button looks disabled and an enabled one enabled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRuler.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/ColorScheme.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace dark_scheme {

using e2e::Utf8;

// The pixels of a widget's area that stand out from the dark face (lines a user sees),
// and the dark pixels among them on the glyphs' own white fills.
struct Ink {
  int light = 0, darkOnWhite = 0;
};
Ink InkIn(const vcl::TControl& control, const vcl::TRect& r) {
  const QImage picture = vcl::peer::WidgetOf(control)->grab(QRect(r.Left, r.Top, r.Width(), r.Height())).toImage();
  Ink ink;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int gray = qGray(picture.pixel(x, y));
      if (gray > 0x35 + 80) ++ink.light;
      const bool besideWhite = (x > 0 && qGray(picture.pixel(x - 1, y)) > 0xF0) ||
                               (x + 1 < picture.width() && qGray(picture.pixel(x + 1, y)) > 0xF0);
      if (gray < 0x70 && besideWhite) ++ink.darkOnWhite;
    }
  return ink;
}

// A picture's commonest colour (a face or a page), as 0xRRGGBB.
unsigned Commonest(const QImage& picture) {
  std::map<unsigned, int> counts;
  unsigned commonest = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const unsigned rgb = picture.pixel(x, y) & 0xFFFFFFu;
      if (++counts[rgb] > counts[commonest]) commonest = rgb;
    }
  return commonest;
}

// How far the brightest or darkest line of a button stands out from its face: the
// greatest contrast ratio of a pixel with the face.
double GlyphContrast(const vcl::TControl& bar, const vcl::TRect& r) {
  const QImage picture = vcl::peer::WidgetOf(bar)->grab(QRect(r.Left, r.Top, r.Width(), r.Height())).toImage();
  const unsigned face = Commonest(picture);
  double most = 1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      most = std::max(most, vcltest::ContrastRatio(picture.pixel(x, y) & 0xFFFFFFu, face));
  return most;
}

class DarkScheme : public e2e::E2eTest {
 protected:
  void SetUp() override {
    dark.emplace();
    E2eTest::SetUp();
  }
  void TearDown() override {
    E2eTest::TearDown();
    dark.reset();
  }
  std::optional<vcltest::TDarkScheme> dark;
};

// The formatting buttons (Bold, Italic, Underline, alignment, numbering), the Save disk
// and the form's chart buttons draw their lines in the palette's light button text, and
// the tree's icons theirs beside each node.
TEST_F(DarkScheme, TheToolbarGlyphsAndTheTreeIconsStayVisible) {
  Start();
  DoubleClickTreeNode(u"Order Risks");
  Pump();
  Screenshot("dark");
  for (const char16_t* name : {u"tbiFileSave", u"tbiFormatBold", u"tbiFormatItalic", u"tbiFormatUnderline",
                               u"tbiFormatAlignLeft", u"tbiFormatAlignCenter", u"tbiFormatListNumber"}) {
    SCOPED_TRACE(Utf8(name));
    auto& item = vcltest::Find<vcl::TMenuItem>(Main(), name);
    vcl::TTBXToolbar* bar = vcl::ItemToolbar(item);
    if (!bar || !bar->Showing()) {
      ADD_FAILURE() << "the button is on no shown toolbar";
      continue;
    }
    EXPECT_GE(InkIn(*bar, bar->ItemRect(&item)).light, 6) << "the glyph's lines vanish in the dark face";
  }
  vcl::TTreeView& tree = *Tree().tvProject;
  // A phase is a white page with its line: a white block in the dark tree if the line
  // took the light ink.
  for (const char16_t* node : {u"Order Risks", u"Current Process", u"Define", u"Tasks"}) {
    SCOPED_TRACE(Utf8(node));
    vcl::TTreeNode* shown = nullptr;
    for (int i = 0; i < tree.Items().Count() && !shown; ++i)
      if (tree.Items().Item(i)->Text() == node) shown = tree.Items().Item(i);
    if (!shown) {
      ADD_FAILURE() << "the tree shows no node " << Utf8(node);
      continue;
    }
    const vcl::TRect label = shown->DisplayRect(/*textOnly=*/true);
    const Ink ink = InkIn(tree, {label.Left - 19, label.Top, label.Left - 2, label.Bottom});
    EXPECT_GE(ink.light, 6) << "the icon beside the node vanishes";
    if (std::u16string_view(node) == u"Define") {
      EXPECT_GE(ink.darkOnWhite, 4) << "the phase's page is a white block";
    }
  }
  EXPECT_TRUE(Exit());
}

// The picture that the drag's window carries along with the cursor.
QImage DragPicture() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* label = qobject_cast<QLabel*>(window); label && label->objectName() == QLatin1String("DragImage"))
      return label->pixmap().toImage();
  return {};
}

// A node dragged along the tree shows its name in the light ink, the smoothed edges of its
// letters blending with the dark rows it passes over: no pale edge left of a white key.
TEST_F(DarkScheme, ADraggedTreeNodeShowsItsNameWithoutAWhiteEdge) {
  Start();
  vcl::TTreeView& tree = *Tree().tvProject;
  const vcl::TPoint from = TreeNodePoint(u"Order Risks");
  const vcl::TPoint to{from.X + 30, from.Y + 60};
  DragAt(tree, from, to, EDragEnd::kHold);
  const QImage carried = DragPicture();
  Screenshot("dragging");
  PressKey(vcl::VK_ESCAPE);
  QWidget* widget = vcl::peer::WidgetOf(tree);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(vcl::TControl::ScaleToPixels(to.X), vcl::TControl::ScaleToPixels(to.Y)));
  Pump();
  ASSERT_FALSE(carried.isNull()) << "the drag shows no picture";
  // The name: the picture's end beside the icon.
  const int name = TreeNode(u"Order Risks").DisplayRect(/*textOnly=*/true).Width();
  const QImage picture = carried.copy(carried.width() - name, 0, name, carried.height());
  EXPECT_GE(vcltest::InkPixels(picture, vcltest::TDarkScheme::kField), 20) << "the name does not show";
  EXPECT_EQ(vcltest::KeyFringePixels(picture, vcltest::TDarkScheme::kText, vcltest::TDarkScheme::kField), 0)
      << "the letters keep a pale edge of the white they were smoothed onto";
  EXPECT_FALSE(vcl::CurrentDragObject()) << "Escape ends the drag";
  EXPECT_TRUE(Exit());
}

// The process map as the window shows it: a white page with dark lines and letters, as in
// a light scheme; the rulers in the scheme's colours, their numbers readable on them (not
// only their ticks).
TEST_F(DarkScheme, TheProcessMapKeepsItsWhitePageAndItsRulersTheirNumbers) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  Pump();
  Screenshot("map");
  auto* view = dynamic_cast<TDiagramView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  ASSERT_GT(view->Flow()->Nodes().GetCount(), 0);
  const QImage page = vcl::peer::WidgetOf(*view->Flow())->grab().toImage();
  int white = 0, ink = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const unsigned rgb = page.pixel(x, y) & 0xFFFFFFu;
      white += rgb == 0xFFFFFF;
      ink += vcltest::ContrastRatio(rgb, 0xFFFFFF) >= 4.5;
    }
  EXPECT_GT(white, page.width() * page.height() / 2) << "the page is not white";
  EXPECT_GE(ink, 500) << "the shapes' lines and letters do not stand out on the page";
  // The ticks run down to the ruler's foot; a number's pixels lie between them.
  const QImage ruler = vcl::peer::WidgetOf(*view->rulHorz)->grab().toImage();
  const unsigned face = Commonest(ruler);
  EXPECT_NE(face, 0xFFFFFFu) << "the ruler's face does not follow the scheme";
  const auto stands = [&](int x, int y) { return vcltest::ContrastRatio(ruler.pixel(x, y) & 0xFFFFFFu, face) >= 4.5; };
  int ticks = 0, numbers = 0;
  for (int x = 0; x < ruler.width(); ++x) {
    if (stands(x, ruler.height() - 3)) {
      ++ticks;
      continue;
    }
    for (int y = 0; y < ruler.height(); ++y) numbers += stands(x, y);
  }
  EXPECT_GE(ticks, 5) << "the ruler's ticks vanish";
  EXPECT_GE(numbers, 20) << "the ruler's numbers vanish";
  EXPECT_TRUE(Exit());
}

// Cut, disabled while nothing is selected, is drawn dimmer than Cut enabled once a shape is;
// "Go To", enabled, stands out as the enabled buttons do, more than a disabled one.
TEST_F(DarkScheme, ADisabledToolButtonLooksDisabledAndGoToLooksEnabled) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  Pump();
  auto* view = dynamic_cast<TDiagramView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  vcl::TMenuItem* cut = FindToolButton(u"Cut");
  vcl::TMenuItem* goTo = FindToolButton(u"Go To");
  ASSERT_TRUE(cut && goTo);
  vcl::TTBXToolbar* cutBar = vcl::ItemToolbar(*cut);
  vcl::TTBXToolbar* goToBar = vcl::ItemToolbar(*goTo);
  ASSERT_TRUE(cutBar && goToBar);
  view->Flow()->Selection().Clear();
  Pump();
  ASSERT_FALSE(cut->Enabled());
  ASSERT_TRUE(goTo->Enabled());
  Screenshot("nothing-selected");
  const double disabled = GlyphContrast(*cutBar, cutBar->ItemRect(cut));
  const double goToLook = GlyphContrast(*goToBar, goToBar->ItemRect(goTo));
  view->Flow()->SetSelected(view->Flow()->Nodes().GetItem(0));
  Pump();
  ASSERT_TRUE(cut->Enabled());
  Screenshot("shape-selected");
  const double enabled = GlyphContrast(*cutBar, cutBar->ItemRect(cut));
  EXPECT_LT(disabled, enabled * 0.6) << "disabled Cut looks as enabled Cut";
  EXPECT_GT(goToLook, enabled * 0.8) << "enabled Go To looks dimmer than enabled Cut";
  EXPECT_GT(goToLook, disabled * 1.5) << "enabled Go To looks as a disabled button";
  EXPECT_TRUE(Exit());
}

// The colour buttons show their glyph above the colour chosen: the "A" of Font Color, the
// pen of Line Color and the bucket of Fill Color stand out above the button's bottom bar.
TEST_F(DarkScheme, TheColourButtonsShowTheirGlyphsAboveTheirColours) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  Pump();
  for (const char16_t* caption : {u"Font Color", u"Line Color", u"Fill Color"}) {
    SCOPED_TRACE(Utf8(caption));
    vcl::TMenuItem* button = FindToolButton(caption);
    ASSERT_NE(button, nullptr);
    vcl::TTBXToolbar* bar = vcl::ItemToolbar(*button);
    ASSERT_NE(bar, nullptr);
    vcl::TRect above = bar->ItemRect(button);
    above.Bottom = above.Top + above.Height() / 2;
    EXPECT_GT(GlyphContrast(*bar, above), 3.0) << "no glyph above the colour";
  }
  EXPECT_TRUE(Exit());
}

}  // namespace dark_scheme
