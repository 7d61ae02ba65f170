// Align and Anchors, and the scaling of 96-dpi units to the widgets.

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {
class Layout : public VclTest {};
}  // namespace

// The top and bottom strips take the form's full width, the left strip gets the height between
// them, and the client panel gets what is left. On 400x300 that is 0 to 40, 280 to 300, and 40 to
// 280 for both left and client.
TEST_F(Layout, AlignedPanelsFillTheirStripsAndFollowResize) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 400, 300);
  auto* top = new TTestPanel(form, form, u"pnlTop");
  top->SetHeight(40);
  top->SetAlign(alTop);
  auto* bottom = new TTestPanel(form, form, u"pnlBottom");
  bottom->SetHeight(20);
  bottom->SetAlign(alBottom);
  auto* left = new TTestPanel(form, form, u"pnlLeft");
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* client = new TTestPanel(form, form, u"pnlClient");
  client->SetAlign(alClient);
  // Counting starts after the panels have settled, so only later resizes of the client count.
  int clientResizes = 0;
  client->OnResize = [&](TObject*) { ++clientResizes; };

  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 40));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 280, 400, 300));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 40, 100, 280));
  EXPECT_EQ(client->BoundsRect(), Rect(100, 40, 400, 280));

  // One resize of the form must reach the client as one OnResize, with its final bounds: 500x440
  // at (100, 40).
  form->SetBounds(0, 0, 600, 500);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 600, 40));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 480, 600, 500));
  EXPECT_EQ(client->BoundsRect(), Rect(100, 40, 600, 480));
  EXPECT_EQ(clientResizes, 1);

  // A second top panel placed below the first stacks under it; hiding one closes the gap.
  auto* top2 = new TTestPanel(form, form, u"pnlTop2");
  // Its top of 50 lies below the first panel's 0, which ranks it second in the stack. Of these
  // bounds only the height of 30 survives aligning: the strip becomes 40 to 70 and 600 wide.
  top2->SetBounds(0, 50, 10, 30);
  top2->SetAlign(alTop);
  EXPECT_EQ(top2->BoundsRect(), Rect(0, 40, 600, 70));
  EXPECT_EQ(client->Top(), 70);
  top->Hide();
  EXPECT_EQ(top2->Top(), 0);
  EXPECT_EQ(client->BoundsRect(), Rect(100, 30, 600, 480));

  // Shrinking below the strips leaves the client empty, never negative.
  form->SetBounds(0, 0, 50, 40);
  // The strips ask for more than there is: 100 of 50 across, and 30 + 20 of 40 down.
  EXPECT_EQ(client->Width(), 0);
  EXPECT_EQ(client->Height(), 0);
}

TEST_F(Layout, NestedAlignmentAndDisabledAlign) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 300, 200);
  auto* outer = new TTestPanel(form, form, u"pnlOuter");
  outer->SetAlign(alClient);
  auto* inner = new TTestPanel(form, outer, u"pnlInner");
  inner->SetWidth(50);
  inner->SetAlign(alRight);
  EXPECT_EQ(inner->BoundsRect(), Rect(250, 0, 300, 200));

  // Only the panels inside outer are held back. Outer itself still follows the form to 400 wide,
  // and EnableAlign then makes up for the missed pass: 400 - 50 = 350.
  outer->DisableAlign();
  form->SetBounds(0, 0, 400, 200);
  EXPECT_EQ(inner->Left(), 250);  // waits
  outer->EnableAlign();
  EXPECT_EQ(inner->BoundsRect(), Rect(350, 0, 400, 200));
}

// An anchored side keeps its distance to the parent's same side. The box starts 150 from the right
// and 50 from the bottom, so with akRight and akBottom it moves by the growth of 100 and 50; with
// opposite sides anchored it stretches instead. With akTop alone its centre stays at 40/200 of the
// width, which is 60 of 300, so it spans 50 to 70.
TEST_F(Layout, AnchorsKeepTheirDistances) {
  struct Case {
    TAnchors anchors;
    TRect after;  // the 20x10 box at (30, 40) of a 200x100 parent, once it is 300x150
  };
  const Case cases[] = {
      {akLeft | akTop, Rect(30, 40, 50, 50)},
      {akRight | akBottom, Rect(130, 90, 150, 100)},
      {akLeft | akRight | akTop, Rect(30, 40, 150, 50)},
      {akLeft | akTop | akRight | akBottom, Rect(30, 40, 150, 100)},
      {akTop, Rect(50, 40, 70, 50)},  // neither side: the centre keeps its proportion
  };
  for (const Case& c : cases) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    // Declared after the form, the box is destroyed before its parent.
    TTestPanel box(nullptr, &form);
    box.SetBounds(30, 40, 20, 10);
    box.SetAnchors(c.anchors);
    form.SetBounds(0, 0, 300, 150);
    EXPECT_EQ(box.BoundsRect(), c.after) << "anchors " << c.anchors;
    // Back to the first size gives the first bounds: the rules do not drift.
    form.SetBounds(0, 0, 200, 100);
    EXPECT_EQ(box.BoundsRect(), Rect(30, 40, 50, 50)) << "anchors " << c.anchors;
  }
}

TEST_F(Layout, SizeConstraintsHoldForEverySizing) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  // A limit of 0 means no limit on that side, so the width has a minimum only. A request for
  // 100x900 therefore ends at 250x400.
  form.SetConstraints({/*MinWidth=*/250, /*MinHeight=*/180, /*MaxWidth=*/0, /*MaxHeight=*/400});
  EXPECT_EQ(form.BoundsRect(), Rect(0, 0, 300, 200)) << "already within";
  form.SetBounds(0, 0, 100, 900);
  EXPECT_EQ(form.BoundsRect(), Rect(0, 0, 250, 400));
  // The whole set is replaced: the old height limits go, and the width grows from 250 to the new
  // minimum without another SetBounds.
  form.SetConstraints({400, 0, 0, 0});
  EXPECT_EQ(form.Width(), 400) << "new limits size the control at once";
  TTestPanel client(nullptr, &form);
  // The form is 400 high here, so alClient alone would stretch the panel far past 50.
  client.SetConstraints({0, 0, 0, 50});
  client.SetAlign(alClient);
  EXPECT_EQ(client.Height(), 50) << "aligning keeps the limits too";
  form.SetConstraints({});
  form.SetWidth(10);
  EXPECT_EQ(form.Width(), 10);
}

TEST_F(Layout, UnitsScaleToPixelsOnTheWidget) {
  // 144 / 96 is 1.5, so the bounds (10, 20, 100, 50) become (15, 30, 150, 75) on the widget.
  Screen->SetPixelsPerInch(144);
  TForm form(nullptr);
  TTestPanel panel(nullptr, &form, u"pnlScaled");
  panel.SetBounds(10, 20, 100, 50);
  QWidget* w = peer::WidgetOf(panel);
  EXPECT_EQ(w->geometry(), QRect(15, 30, 150, 75));
  EXPECT_EQ(w->objectName(), QStringLiteral("pnlScaled"));
  EXPECT_EQ(w->parentWidget(), peer::WidgetOf(form));
  EXPECT_EQ(panel.Width(), 100);  // the control keeps its units
}

TEST_F(Layout, ParentFontAndColorFollowTheParent) {
  TForm form(nullptr);
  TTestPanel outer(nullptr, &form, u"pnlOuter");
  TTestPanel inner(nullptr, &outer, u"pnlInner");
  TTestPanel own(nullptr, &outer, u"pnlOwn");
  own.Font().SetSize(12);  // a font of its own ends ParentFont
  EXPECT_FALSE(own.ParentFont());
  inner.SetParentColor(true);

  form.Font().SetName(u"Verdana");
  form.Font().SetStyle(fsBold);
  outer.SetColor(clNavy);
  EXPECT_EQ(inner.Font().Name(), u"Verdana");
  EXPECT_EQ(inner.Font().Style(), static_cast<TFontStyles>(fsBold));
  EXPECT_TRUE(inner.ParentFont());
  // Only the size was set on this font, yet its name does not follow the form either: ending
  // ParentFont detaches the whole font, not just the property that changed.
  EXPECT_EQ(own.Font().Name(), u"Tahoma");
  EXPECT_EQ(own.Font().Size(), 12);
  EXPECT_EQ(peer::WidgetOf(inner)->font().family(), QStringLiteral("Verdana"));
  // COLORREF holds red in the low byte and blue in the third, so half-bright blue reads 0x800000.
  // The button face below is packed in the same order.
  EXPECT_EQ(ColorToRGB(clNavy), 0x800000u);
  QColor face = peer::WidgetOf(inner)->palette().color(QPalette::Button);  // the desktop's
  EXPECT_EQ(ColorToRGB(clBtnFace), COLORREF(face.red() | face.green() << 8 | face.blue() << 16));
}
