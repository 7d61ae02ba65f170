// The program in a dark colour scheme, as a desk with a dark palette shows it: the lines
// and letters of the toolbar glyphs and of the project tree's icons stay visible on the
// dark buttons and rows (the pages may stay black on white).

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <string>
#include <string_view>

#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace dark_scheme {

using e2e::Utf8;

// A dark scheme as the desktop's colour settings give one: light text on dark faces.
QPalette DarkPalette() {
  QPalette dark;
  const QColor face(0x35, 0x35, 0x35), base(0x25, 0x25, 0x25), text(0xEE, 0xEE, 0xEE);
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Mid, QPalette::Dark})
    dark.setColor(role, face);
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase}) dark.setColor(role, base);
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText, QPalette::ToolTipText})
    dark.setColor(role, text);
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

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

class DarkScheme : public e2e::E2eTest {
 protected:
  void SetUp() override {
    desk = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    E2eTest::SetUp();
  }
  void TearDown() override {
    E2eTest::TearDown();
    QApplication::setPalette(desk);
  }
  QPalette desk;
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
    if (std::u16string_view(node) == u"Define") EXPECT_GE(ink.darkOnWhite, 4) << "the phase's page is a white block";
  }
  EXPECT_TRUE(Exit());
}

}  // namespace dark_scheme
