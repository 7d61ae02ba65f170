// Data graphics and annotation lists: the record collection, measured captions, the
// placement strategies, the list's dimensions as rows come and go, rows moving between
// lists, and where rows are placed and hit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowDataGraphics.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

class Annotations : public VclTest {
 protected:
  // A row of known sizes: captions are measured, so tests that count twips set them.
  static TFlowAnnotation* Row(int labelWidth, int valueWidth, int height) {
    auto* row = new TFlowAnnotation;
    row->Label().Width = labelWidth;
    row->Label().Height = height;
    row->Value().Width = valueWidth;
    return row;
  }
  static std::vector<TFlowAnnotation*> Rows(const TFlowAnnotationList& list) {
    std::vector<TFlowAnnotation*> rows;
    for (int i = 0; i < list.Count(); ++i) rows.push_back(list.Item(i));
    return rows;
  }
  static std::unique_ptr<TFlowAnnotationList> List(TAnnotationPosition position,
                                                   std::unique_ptr<IFlowAnnotationDrawingStrategy> s) {
    auto list = std::make_unique<TFlowAnnotationList>(position);
    list->SetDrawingStrategy(std::move(s));
    return list;
  }
};

TEST_F(Annotations, DataGraphicRecords) {
  TFlowDataGraphics graphics;
  EXPECT_EQ(graphics.Owner(), nullptr);
  EXPECT_TRUE(graphics.Visible);
  EXPECT_EQ(graphics.Offset, 90);
  EXPECT_FALSE(graphics.HideLabel);
  graphics.Add({u"activity", u"Owner|Cycle time", {}, {}, 1, true});
  graphics.Add({u"activity", u"Owner", {}, {}, 3, false});
  graphics.Add({u"activity", u"Owner|Cycle time", u"L", u"V", 2, false});
  graphics.Remove(graphics.Count());
  graphics.Remove(-1);
  ASSERT_EQ(graphics.Count(), 3);
  const auto found = graphics.Find(u"activity", u"Owner|Cycle time");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Placement, 1);
  EXPECT_EQ(found[1].ValueText, u"V");
  EXPECT_TRUE(graphics.Find(u"activity", u"Cycle time").empty());  // the key alone does not match
  EXPECT_TRUE(graphics.Find(u"Activity", u"Owner").empty());       // exact comparison
  graphics.Remove(0);
  EXPECT_EQ(graphics.Item(0).Tag, u"Owner");
  graphics.Clear();
  EXPECT_EQ(graphics.Count(), 0);
}

TEST_F(Annotations, CaptionsMeasureIn8PointVerdanaTwipsAtEveryScreen) {
  std::vector<TPoint> sizes;
  for (int ppi : {96, 120}) {
    vcl::Screen->SetPixelsPerInch(ppi);
    TFlowAnnotationString caption;
    caption.SetCaption(u"Cycle time");
    sizes.push_back({caption.Width, caption.Height});
    TFlowAnnotationString longer;
    longer.SetCaption(u"Cycle time (s)");
    EXPECT_GT(longer.Width, caption.Width);
    EXPECT_EQ(longer.Height, caption.Height);
    caption.SetCaption(u"");
    EXPECT_EQ(caption.Width, 0);
  }
  vcl::Screen->SetPixelsPerInch(96);
  // Eight points are 160 twips; a line is a little more than its em.
  EXPECT_GE(sizes[0].Y, 160);
  EXPECT_LE(sizes[0].Y, 240);
  EXPECT_GT(sizes[0].X, 500);
  EXPECT_NEAR(sizes[0].X, sizes[1].X, 20);
  EXPECT_NEAR(sizes[0].Y, sizes[1].Y, 20);
}

TEST_F(Annotations, StrategiesPlaceListsBesideTheShape) {
  struct Case {
    std::unique_ptr<IFlowAnnotationDrawingStrategy> strategy;
    TPoint origin;
    TRect empty;
    TPoint start;  // of a list 150 + 300 + 200 wide and 400 high
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<TDrawLeftStrategy>(), {1000, 500}, {-250, 500, 750, 500}, {250, 500}});
  cases.push_back({std::make_unique<TDrawRightStrategy>(), {3000, 500}, {3100, 500, 4100, 500}, {3100, 500}});
  cases.push_back({std::make_unique<TDrawAboveStrategy>(), {1000, 500}, {1000, 400, 2000, 400}, {1000, 0}});
  cases.push_back({std::make_unique<TDrawBelowStrategy>(), {1000, 1500}, {1000, 1600, 2000, 1600}, {1000, 1600}});
  for (Case& c : cases) {
    const auto owned = List(apAbove, std::move(c.strategy));
    TFlowAnnotationList& list = *owned;
    list.SetOriginLeft(c.origin.X);
    list.SetOriginTop(c.origin.Y);
    const TRect empty = list.GetBoundsRect();
    EXPECT_EQ(empty, c.empty) << c.origin.X;
    list.Add(Row(300, 200, 250));
    list.Add(Row(100, 150, 150));
    EXPECT_EQ(list.GetExtent(), (TPoint{650, 400}));
    list.Draw(nullptr);
    EXPECT_EQ(list.Item(0)->Position(), c.start);
    EXPECT_EQ(list.Item(1)->Position(), (TPoint{c.start.X, c.start.Y + 250}));
    EXPECT_EQ(list.GetBoundsRect(), (TRect{c.start.X, c.start.Y, c.start.X + 650, c.start.Y + 400}));
  }
}

TEST_F(Annotations, DimensionsFollowTheRows) {
  TFlowAnnotationList list(apLeft);
  TFlowAnnotation* wide = Row(500, 100, 200);
  TFlowAnnotation* next = Row(300, 400, 180);
  TFlowAnnotation* small = Row(100, 50, 150);
  list.Add(wide);
  list.Add(wide);  // a row already here is not added again
  list.Add(next);
  list.Add(nullptr);
  list.Add(small);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetLabelColumnWidth(), 500);
  EXPECT_EQ(list.GetValueColumnWidth(), 400);
  EXPECT_EQ(list.GetTotalHeight(), 530);
  list.Remove(wide, true);
  EXPECT_EQ(list.GetLabelColumnWidth(), 300);  // the next widest
  EXPECT_EQ(list.GetTotalHeight(), 330);
  list.Remove(next, true);
  list.Remove(small, false);
  EXPECT_EQ(small->List(), nullptr);  // a row let go forgets its list
  EXPECT_EQ(list.GetExtent(), (TPoint{150, 0}));
  EXPECT_EQ(list.GetValueColumnWidth(), 0);
  delete small;
}

TEST_F(Annotations, InsertPlacesBeforeOrAfterAndAppendsOtherwise) {
  TFlowAnnotationList list(apBelow);
  TFlowAnnotation* a = Row(10, 10, 10);
  TFlowAnnotation* b = Row(10, 10, 10);
  list.Add(a);
  list.Add(b);
  TFlowAnnotation* before = Row(1, 1, 1);
  TFlowAnnotation* afterLast = Row(1, 1, 1);
  TFlowAnnotation* stranger = Row(1, 1, 1);
  TFlowAnnotation* orphan = Row(1, 1, 1);
  TFlowAnnotation* afterFirst = Row(1, 1, 1);
  list.Insert(before, b, true);
  list.Insert(afterLast, b, false);
  list.Insert(orphan, stranger, true);  // a reference from no list
  list.Insert(afterFirst, a, false);
  list.Insert(nullptr, a, true);
  list.Insert(a, b, true);  // already here
  TFlowAnnotation* unplaced = Row(1, 1, 1);
  list.Insert(unplaced, nullptr, true);
  EXPECT_EQ(Rows(list), (std::vector<TFlowAnnotation*>{a, afterFirst, before, b, afterLast, orphan}));
  EXPECT_EQ(list.GetTotalHeight(), 24);
  EXPECT_EQ(unplaced->List(), nullptr);
  delete stranger;
  delete unplaced;
}

// A row belongs to one list: adding or inserting it elsewhere takes it from the first, so
// the two lists never both own (and free) it.
TEST_F(Annotations, ARowMovesBetweenListsInsteadOfSittingInTwo) {
  auto first = std::make_unique<TFlowAnnotationList>(apLeft);
  auto second = std::make_unique<TFlowAnnotationList>(apRight);
  TFlowAnnotation* row = Row(400, 300, 200);
  TFlowAnnotation* stays = Row(100, 100, 100);
  first->Add(row);
  first->Add(stays);
  second->Add(row);
  EXPECT_EQ(Rows(*first), std::vector<TFlowAnnotation*>{stays});
  EXPECT_EQ(first->GetLabelColumnWidth(), 100);
  EXPECT_EQ(first->GetTotalHeight(), 100);
  EXPECT_EQ(row->List(), second.get());
  TFlowAnnotation* anchor = Row(1, 1, 1);
  first->Add(anchor);
  first->Insert(row, anchor, true);
  EXPECT_EQ(second->Count(), 0);
  EXPECT_EQ(Rows(*first), (std::vector<TFlowAnnotation*>{stays, row, anchor}));
  row->Detach();
  EXPECT_EQ(first->Count(), 2);
  second->Add(row);
  delete anchor;  // a row destroyed in a list leaves it
  EXPECT_EQ(Rows(*first), std::vector<TFlowAnnotation*>{stays});
  first.reset();
  second.reset();  // each frees only its own rows
}

TEST_F(Annotations, HitsAndClear) {
  const auto owned = List(apRight, std::make_unique<TDrawRightStrategy>());
  TFlowAnnotationList& list = *owned;
  list.SetOriginLeft(2000);
  list.SetOriginTop(300);
  TFlowAnnotation* top = Row(200, 100, 150);
  TFlowAnnotation* bottom = Row(100, 300, 150);
  TFlowAnnotation loose;
  EXPECT_EQ(loose.GetBoundsRect(), TRect{});
  list.Add(top);
  list.Add(bottom);
  list.Draw(nullptr);
  // Rows start at (2100, 300); each is a label column, the padding and its own value wide.
  EXPECT_EQ(top->GetBoundsRect(), (TRect{2100, 300, 2550, 450}));
  EXPECT_EQ(bottom->GetBoundsRect(), (TRect{2100, 450, 2750, 600}));
  EXPECT_EQ(list.HitTest({2100, 300}), top);
  EXPECT_EQ(list.HitTest({2549, 449}), top);
  EXPECT_EQ(list.HitTest({2100, 450}), bottom);
  EXPECT_EQ(list.HitTest({2600, 300}), nullptr);
  EXPECT_EQ(list.HitTest({2100, 600}), nullptr);
  list.Clear();  // the rows are the caller's again
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(top->List(), nullptr);
  EXPECT_EQ(list.GetExtent(), (TPoint{150, 0}));
  list.Add(top);
  EXPECT_EQ(list.GetTotalHeight(), 150);
  delete bottom;
}

}  // namespace
