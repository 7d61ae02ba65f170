// Fills and shadows of nodes: transparency over patterns, change notices (the brush's own
// included), and what Assign copies.
#include <gtest/gtest.h>

#include "lv/diagram/FlowAttributes.h"

namespace {

TEST(FlowBackground, TransparencyKeepsPatternsAndNoticesChanges) {
  TFlowBackground fill(nullptr);
  int changes = 0;
  fill.SetOnChange([&](vcl::TPersistent* sender) {
    EXPECT_EQ(sender, &fill);
    ++changes;
  });
  EXPECT_EQ(fill.Color(), vcl::clWindow);
  EXPECT_FALSE(fill.GetTransparent());
  fill.Brush().SetStyle(vcl::bsCross);
  fill.SetTransparent(false);  // a hatch stays
  EXPECT_EQ(fill.Brush().Style(), vcl::bsCross);
  fill.SetTransparent(true);
  EXPECT_TRUE(fill.GetTransparent());
  fill.SetTransparent(true);
  fill.SetTransparent(false);
  EXPECT_EQ(fill.Brush().Style(), vcl::bsSolid);
  EXPECT_EQ(changes, 3);  // cross, clear, solid
  fill.SetColor(vcl::clWindow);
  fill.SetColor(vcl::clRed);
  EXPECT_EQ(changes, 4);

  TFlowBackground copy(nullptr);
  copy.Assign(fill);
  EXPECT_EQ(copy.Color(), vcl::clRed);
  EXPECT_EQ(copy.Brush().Style(), vcl::bsSolid);
  TFlowShadow other(nullptr);
  copy.SetColor(vcl::clBlue);
  copy.Assign(other);  // another class: nothing
  EXPECT_EQ(copy.Color(), vcl::clBlue);
}

TEST(FlowShadow, SettersNoticeAndAssignKeepsTheOffset) {
  TFlowShadow shadow(nullptr);
  int changes = 0;
  shadow.SetOnChange([&](vcl::TPersistent*) { ++changes; });
  EXPECT_TRUE(shadow.Visible());
  EXPECT_EQ(shadow.Placement(), spBottomRight);
  EXPECT_EQ(shadow.Offset(), 120);
  EXPECT_EQ(shadow.Brush().Color(), vcl::clBtnShadow);
  shadow.SetOffset(120);
  shadow.SetVisible(true);
  EXPECT_EQ(changes, 0);
  vcl::TBrush brush;
  brush.SetStyle(vcl::bsDiagCross);
  shadow.SetBrush(brush);
  EXPECT_EQ(changes, 1);

  TFlowShadow source(nullptr);
  source.SetOffset(240);
  source.SetVisible(false);
  source.SetPlacement(spTopLeft);
  shadow.Assign(source);
  EXPECT_EQ(shadow.Offset(), 120);
  EXPECT_FALSE(shadow.Visible());
  EXPECT_EQ(shadow.Placement(), spTopLeft);
  EXPECT_EQ(shadow.Brush().Style(), vcl::bsSolid);
}

}  // namespace
