// Fills and shadows of nodes: transparency over patterns, change notices (the brush's own
// included), and what Assign copies.
#include <gtest/gtest.h>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowAttributes.h"
#include "lv/diagram/FlowItem.h"

namespace {

// Exercises the paint objects of a node without a chart, building each from nullptr and driving it
// through its setters. A counter in the change callback tells real changes from calls that repeat
// the present value. Assign and the XML functions are judged by a second object that starts with
// other values, so a field that was not carried over shows. Expected counts and values build on
// the calls before them, so the order of the lines matters.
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
  // The fill is still clWindow, so this repeats its value and sends no notice; red alone takes the
  // count from 3 to 4.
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
  // Both calls repeat the defaults checked above, which is why the count stays 0.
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
  // The diagonal cross set above gives way to the solid brush of the source, while the offset of
  // 120 stayed although the source has 240.
  EXPECT_EQ(shadow.Brush().Style(), vcl::bsSolid);
}

TEST(FlowPaintXml, RoundTripsAndReadsCraftedValues) {
  TFlowBackground fill(nullptr);
  fill.SetColor(0x123456);
  fill.Brush().SetColor(vcl::clRed);
  fill.Brush().SetStyle(vcl::bsBDiagonal);
  TFlowShadow shadow(nullptr);
  shadow.SetVisible(false);
  shadow.SetOffset(240);
  shadow.SetPlacement(spTopRight);
  vcl::TPen pen;
  pen.SetColor(vcl::clBtnFace);
  pen.SetStyle(vcl::psDashDot);
  pen.SetWidth(30);
  TFlowPoints points;
  points.Add({{1, -2}, {300, 400}});

  TDiagramElement node("Node");
  fill.SaveToXml(*node.AddChild("Background"));
  shadow.SaveToXml(*node.AddChild("Shadow"));
  SavePenToXml(*node.AddChild("Pen"), pen);
  points.SaveToXml(*node.AddChild("Points"));
  TDiagramElement read;
  ASSERT_TRUE(ParseDiagramXml(WriteDiagramXml(node), read));

  TFlowBackground fill2(nullptr);
  // The element was written as Background, so this lookup also shows that child names match
  // without regard to case.
  fill2.LoadFromXml(*read.Child("background"));
  EXPECT_EQ(fill2.Color(), 0x123456);
  EXPECT_EQ(fill2.Brush().Color(), vcl::clRed);
  EXPECT_EQ(fill2.Brush().Style(), vcl::bsBDiagonal);
  TFlowShadow shadow2(nullptr);
  shadow2.LoadFromXml(*read.Child("Shadow"));
  EXPECT_FALSE(shadow2.Visible());
  EXPECT_EQ(shadow2.Offset(), 240);
  EXPECT_EQ(shadow2.Placement(), spTopRight);
  vcl::TPen pen2;
  LoadPenFromXml(read.Child("Pen"), pen2);
  EXPECT_EQ(pen2.Color(), vcl::clBtnFace);
  EXPECT_EQ(pen2.Style(), vcl::psDashDot);
  EXPECT_EQ(pen2.Width(), 30);
  TFlowPoints points2;
  points2.Add(TPoint{9, 9});
  points2.LoadFromXml(*read.Child("Points"));
  ASSERT_EQ(points2.Count(), 3);  // appended to what was there
  // Index 0 holds {9, 9} and index 1 holds {1, -2}, so the last loaded point is at 2.
  EXPECT_EQ(points2.Item(2), (TPoint{300, 400}));

  // Ordinals outside their enumerations read as the defaults; an absent pen stays.
  ASSERT_TRUE(ParseDiagramXml(
      "<Node><Background PatternStyle='8'/><Shadow Placement='4' Style='-1'/><Pen Style='7' Width='-5'/></Node>",
      read));
  // fill2 still holds the hatch and 0x123456 of the first read, so the values below show that
  // loading also overwrites what the element leaves out: the colour becomes 0, not the clWindow of
  // a new fill.
  fill2.LoadFromXml(*read.Child("Background"));
  EXPECT_EQ(fill2.Brush().Style(), vcl::bsSolid);
  EXPECT_EQ(fill2.Color(), 0);
  shadow2.LoadFromXml(*read.Child("Shadow"));
  EXPECT_EQ(shadow2.Placement(), spTopLeft);
  EXPECT_EQ(shadow2.Brush().Style(), vcl::bsSolid);
  EXPECT_TRUE(shadow2.Visible());
  LoadPenFromXml(read.Child("Pen"), pen2);
  EXPECT_EQ(pen2.Style(), vcl::psSolid);
  EXPECT_EQ(pen2.Width(), 0);
  vcl::TPen kept;
  LoadPenFromXml(read.Child("Missing"), kept);
  EXPECT_EQ(kept.Width(), 1);
}

}  // namespace
