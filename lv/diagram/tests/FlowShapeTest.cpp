// Shapes and text areas: the annotation lists kept on the shape's edges, the data-graphic
// texts laid out around it and the room they take, the hyperlink, and the "Shape" and
// "TextArea" elements of the diagram XML.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

// Each test gets a fresh chart whose change handler appends the kind of every reported change to a
// log. A test builds shapes through the factory method, which empties that log, and then checks
// geometry, texts or the link, so the log holds only what the test's own calls caused.
class FlowShapes : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    chart = std::make_unique<TFlowChart>(nullptr);
    chart->OnItemChanged = [this](TFlowChart*, TFlowItem*, TChangeType kind) { changes.push_back(kind); };
  }
  void TearDown() override {
    // Members are destroyed in reverse order of declaration, so without this reset the log would
    // go before the chart whose handler writes to it. The reset also ends the chart before the
    // base class tears down.
    chart.reset();
    VclTest::TearDown();
  }
  // The default bounds are 1440 wide and 900 high, which the edge positions below are worked out
  // from. The item list gets the raw pointer, and the tests never delete it.
  TFlowShape* Shape(TRect bounds = {1000, 2000, 2440, 2900}) {
    auto* shape = new TFlowShape(chart.get(), ntRectangle, bounds);
    chart->Items().Add(shape);
    // Drops whatever adding the shape has logged, so that a test can expect an empty log at its
    // start.
    changes.clear();
    return shape;
  }
  // The result is in the order above, left, below, right. The lists are dereferenced unchecked, so
  // only the four real positions may be asked for here.
  static std::vector<TPoint> Origins(const TFlowShape& shape) {
    std::vector<TPoint> origins;
    for (int position : {apAbove, apLeft, apBelow, apRight})
      origins.push_back(shape.GetAnnotationListByPosition(position)->Origin());
    return origins;
  }
  std::unique_ptr<TFlowChart> chart;
  std::vector<int> changes;
};

TEST_F(FlowShapes, AnnotationListsStayOnTheShapesEdges) {
  TFlowShape* shape = Shape();
  EXPECT_EQ(shape->GetMinWidth(), 144);
  EXPECT_EQ(shape->GetMinHeight(), 144);
  // Positions just outside the four edges give null instead of a list, so a caller with an
  // unchecked position must test the result.
  EXPECT_EQ(shape->GetAnnotationListByPosition(0), nullptr);
  EXPECT_EQ(shape->GetAnnotationListByPosition(5), nullptr);
  for (int position : {apAbove, apLeft, apBelow, apRight}) {
    ASSERT_NE(shape->GetAnnotationListByPosition(position), nullptr);
    EXPECT_EQ(shape->GetAnnotationListByPosition(position)->Position(), position);
  }
  // Above, left, below, right: the top-left corner, except the below list on the bottom
  // edge and the right list on the right edge.
  using P = std::vector<TPoint>;
  EXPECT_EQ(Origins(*shape), (P{{1000, 2000}, {1000, 2000}, {1000, 2900}, {2440, 2000}}));
  // A move keeps the size of 1440 by 900: the right list goes to 500 + 1440 = 1940 and the below
  // list to 700 + 900 = 1600.
  shape->SetLeft(500);
  shape->SetTop(700);
  EXPECT_EQ(Origins(*shape), (P{{500, 700}, {500, 700}, {500, 1600}, {1940, 700}}));
  // A resize leaves the top-left corner alone, so just two lists move: the right one to 500 + 2000
  // and the below one to 700 + 1000.
  shape->SetWidth(2000);
  shape->SetHeight(1000);
  EXPECT_EQ(Origins(*shape), (P{{500, 700}, {500, 700}, {500, 1700}, {2500, 700}}));
  shape->Offset(100, 50, false);
  EXPECT_EQ(Origins(*shape), (P{{600, 750}, {600, 750}, {600, 1750}, {2600, 750}}));
  // An empty list offers a strip beside its edge to drop rows on.
  EXPECT_EQ(shape->GetAnnotationListByPosition(apRight)->GetBoundsRect(), (TRect{2700, 750, 3700, 750}));
}

TEST_F(FlowShapes, DataGraphicTextsAreLaidOutAroundTheShapeAndWidenItsExtraSpace) {
  TFlowShape* shape = Shape({1000, 2000, 2000, 2500});
  TFlowDataGraphics& graphics = shape->DataGraphics();
  // The fields run key, tag, label, value, placement, show when empty. Placement 3 puts a row to
  // the right of the shape and 2 puts it below.
  graphics.Add({u"activity", u"Owner", u"Owner", u"Quality team", 3, false});
  graphics.Add({u"activity", u"Cycle", u"Cycle time", u"", 3, false});  // empty value: left out
  graphics.Add({u"activity", u"Wait", u"Wait time", u"", 3, true});     // unless shown when empty
  graphics.Add({u"activity", u"Blank", u"", u"12", 3, true});           // no label: never shown
  graphics.Add({u"activity", u"Other", u"Elsewhere", u"x", 7, true});   // no such placement
  graphics.Add({u"activity", u"Note", u"Note", u"Check", 2, false});
  // Taken before the layout, as the baseline for the sides that get no text.
  const TRect before = shape->GetExtraSpace();
  // Adding records does not compute margins; they stay empty until a layout has run.
  EXPECT_EQ(shape->DataGraphicMargins(), TRect{});

  const std::vector<TDataGraphicText> texts = shape->LayOutDataGraphics();
  ASSERT_EQ(texts.size(), 4u);  // below, then right: label and value columns each
  EXPECT_EQ(texts[0].Text, u"Note");
  // The rows of one side are joined with line breaks into a single label text and a single value
  // text, in the order they were added.
  EXPECT_EQ(texts[2].Text, u"Owner\nWait time");
  // The empty value of "Wait time" still adds its line break, so both columns have two lines and
  // each value stays level with its label.
  EXPECT_EQ(texts[3].Text, u"Quality team\n");
  // Text sizes depend on the font, so the expected positions are built from measured extents and
  // not from fixed numbers.
  const TTextExtent noteLabel = MeasureDiagramDataTextExact(u"Note");
  const TTextExtent label = MeasureDiagramDataTextExact(texts[2].Text);
  const TTextExtent value = MeasureDiagramDataTextExact(texts[3].Text);
  // Below: under the bottom edge by the offset; the value one label and 90 further.
  EXPECT_DOUBLE_EQ(texts[0].X, 1000);
  EXPECT_DOUBLE_EQ(texts[0].Y, 2500 + 90);
  EXPECT_DOUBLE_EQ(texts[1].X, 1000 + noteLabel.Width + 90);
  // Right: beside the right edge, level with the top.
  EXPECT_DOUBLE_EQ(texts[2].X, 2000 + 90);
  EXPECT_DOUBLE_EQ(texts[2].Y, 2000);
  EXPECT_DOUBLE_EQ(texts[3].X, 2000 + 90 + label.Width + 90);
  const TRect margins = shape->DataGraphicMargins();
  // The margin reaches to the far end of the value column: the offset of 90, the label, the gap of
  // 90 and the value. The sum is truncated once, as a whole; truncating each part could come out
  // smaller.
  EXPECT_EQ(margins.Right, static_cast<int>(90 + label.Width + value.Width + 90));
  EXPECT_GE(margins.Bottom, static_cast<int>(90 + noteLabel.Height));
  EXPECT_EQ(margins.Left, 0);
  EXPECT_EQ(margins.Top, 0);
  const TRect extra = shape->GetExtraSpace();
  // Extra space is the larger of the shape's former need and the text margin, not their sum.
  EXPECT_EQ(extra.Right, std::max(before.Right, margins.Right));
  EXPECT_EQ(extra.Left, before.Left);

  // A drawing pass rebuilds the margins only with the data shown.
  graphics.Clear();
  // The records are gone, yet the old margins stay, because this pass does not lay out data
  // graphics while the chart hides them.
  shape->Draw(nullptr, dmNormal);
  EXPECT_EQ(shape->DataGraphicMargins(), margins);
  chart->SetShowDataGraphics(true);
  graphics.Add({u"activity", u"Owner", u"Owner", u"Quality team", 0, false});
  // Showing the data is not enough: an outline pass also keeps the margins of the last layout.
  shape->Draw(nullptr, dmOutline);
  EXPECT_EQ(shape->DataGraphicMargins(), margins);
  shape->Draw(nullptr, dmNormal);
  // The one record left has placement 0, above the shape, so the top margin is the offset of 90
  // plus the text's height. The bottom margin falls back to 0, which shows that a rebuild starts
  // afresh and does not add to the old margins.
  EXPECT_GT(shape->DataGraphicMargins().Top, 90);
  EXPECT_EQ(shape->DataGraphicMargins().Bottom, 0);
}

TEST_F(FlowShapes, TheHyperlinkRepaintsOnlyWhenItChanges) {
  TFlowShape* shape = Shape();
  // A new link is already empty, so setting empty texts is no change and must not be reported.
  shape->Hyperlink().SetLabel(u"");
  shape->Hyperlink().SetHRef(u"");
  EXPECT_TRUE(changes.empty());
  shape->Hyperlink().SetLabel(u"Procedure");
  shape->Hyperlink().SetHRef(u"https://example.org/p?a=1&b=2");
  shape->Hyperlink().SetHRef(u"https://example.org/p?a=1&b=2");
  // Three calls give two entries: one for the label and one for the first address. The repeated
  // address is equal to the stored one and reports nothing.
  EXPECT_EQ(changes, (std::vector<int>{ctGeneral, ctGeneral}));
  EXPECT_EQ(shape->Hyperlink().Owner(), shape);
}

TEST_F(FlowShapes, ShapesAndTextAreasRoundTripThroughTheDocument) {
  TFlowShape* shape = Shape();
  shape->ID = u"s1";
  shape->SetPlainText(u"Fill \u00e9");
  shape->DataGraphics().Visible = false;
  shape->DataGraphics().Offset = 120;
  shape->DataGraphics().HideLabel = true;
  // The accent, the bar and the quotes check that attribute values are escaped on saving and come
  // back unaltered.
  shape->DataGraphics().Add({u"activit\u00e9", u"Owner|Cycle \"time\"", u"not stored", {}, 3, true});
  // A record with an empty tag and no texts must survive as well; loading may not drop it.
  shape->DataGraphics().Add({u"activity", u"", {}, {}, 1, false});
  shape->Hyperlink().SetLabel(u"Caf\u00e9 <notes>");
  shape->Hyperlink().SetHRef(u"file:///srv/a&b.doc");
  auto* text = new TFlowText(chart.get(), {0, 0, 800, 400});
  text->SetPlainText(u"Free text");
  chart->Items().Add(text);
  Shape({10, 10, 200, 200});  // no records, no link: neither child is written

  std::string saved;
  chart->Items().SaveToXml(saved, false);
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml(saved, root));
  ASSERT_EQ(root.Children.size(), 3u);
  EXPECT_EQ(root.Children[0]->Name, "Shape");
  EXPECT_EQ(root.Children[1]->Name, "TextArea");
  EXPECT_EQ(root.Children[2]->Child("DataGraphics"), nullptr);
  EXPECT_EQ(root.Children[2]->Child("Hyperlink"), nullptr);

  // Loading into a second chart makes sure that what is compared below came from the XML and not
  // from the first chart's items.
  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(saved, false));
  ASSERT_EQ(other.Items().GetCount(), 3);
  auto* shape2 = dynamic_cast<TFlowShape*>(other.Items().GetItem(0));
  ASSERT_NE(shape2, nullptr);
  EXPECT_NE(dynamic_cast<TFlowText*>(other.Items().GetItem(1)), nullptr);
  EXPECT_EQ(shape2->GetBoundsRect(), shape->GetBoundsRect());
  EXPECT_EQ(shape2->GetPlainText(), shape->GetPlainText());
  EXPECT_FALSE(shape2->DataGraphics().Visible);
  EXPECT_EQ(shape2->DataGraphics().Offset, 120);
  EXPECT_TRUE(shape2->DataGraphics().HideLabel);
  // Stops the test here if records were lost, before they are fetched by index.
  ASSERT_EQ(shape2->DataGraphics().Count(), 2);
  TFlowDataGraphic first = shape->DataGraphics().Item(0);
  first.LabelText.clear();  // view texts are not stored
  EXPECT_EQ(shape2->DataGraphics().Item(0), first);
  EXPECT_EQ(shape2->DataGraphics().Item(1), shape->DataGraphics().Item(1));
  EXPECT_EQ(shape2->Hyperlink().Label(), shape->Hyperlink().Label());
  EXPECT_EQ(shape2->Hyperlink().HRef(), shape->Hyperlink().HRef());
  // The annotation lists are not merely created on loading but placed by the loaded bounds: 2000 +
  // 900 = 2900 for the bottom edge.
  EXPECT_EQ(shape2->GetAnnotationListByPosition(apBelow)->Origin(), (TPoint{1000, 2900}));
  std::string again;
  other.Items().SaveToXml(again, false);
  // A second save must repeat the first from the first shape on; the text before that element is
  // left out of the comparison.
  EXPECT_EQ(again.substr(again.find("<Shape")), saved.substr(saved.find("<Shape")));
}

TEST_F(FlowShapes, HandWrittenShapeElements) {
  // Names in any case, raw UTF-8 and references, children of any name, the boolean rules.
  const std::string text =
      "<Diagram><shape Type='1' Left='5' Top='6' Width='700' Height='800'>"
      "<DATAGRAPHICS Visible='1' HideLabel='-1'><Anything Key='Caf\xC3\xA9' Placement='3' ShowIfEmpty='TRUE'/>"
      "<DataGraphic Tag='a|b' ShowIfEmpty='yes'/></DATAGRAPHICS>"
      "<hyperlink href='http://x/?a=1&amp;b=2'>Caf&#xc3;&#xA9; &#195;&#169;</hyperlink></shape>"
      "<Shape><DataGraphics Visible='yes'/></Shape><Shape/><textarea Left='1'/><Unknown/></Diagram>";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  // Five elements give four items, because the unknown one is skipped without failing the load.
  ASSERT_EQ(chart->Items().GetCount(), 4);
  auto* first = dynamic_cast<TFlowShape*>(chart->Items().GetItem(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Type(), ntRectangle);
  // The element holds a size, not far edges: 5 + 700 = 705 and 6 + 800 = 806.
  EXPECT_EQ(first->GetBoundsRect(), (TRect{5, 6, 705, 806}));
  TFlowDataGraphics& graphics = first->DataGraphics();
  EXPECT_TRUE(graphics.Visible);
  // Written as -1 in the text, which counts as true just as 1 does.
  EXPECT_TRUE(graphics.HideLabel);
  EXPECT_EQ(graphics.Offset, 0);  // absent from a present element
  ASSERT_EQ(graphics.Count(), 2);
  EXPECT_EQ(graphics.Item(0).Key, u"Caf\u00e9");
  EXPECT_EQ(graphics.Item(0).Placement, 3);
  EXPECT_TRUE(graphics.Item(0).ShowIfEmpty);
  EXPECT_EQ(graphics.Item(1).Tag, u"a|b");
  // An unrecognised word reads as false, while "TRUE" in capitals was accepted for the record
  // before.
  EXPECT_FALSE(graphics.Item(1).ShowIfEmpty);
  // Each numeric reference stands for one byte of UTF-8, not for a code point, so two references
  // together make one letter.
  EXPECT_EQ(first->Hyperlink().Label(), u"Caf\u00e9 \u00e9");  // the bytes C3 A9 in hex and in decimal
  EXPECT_EQ(first->Hyperlink().HRef(), u"http://x/?a=1&b=2");
  auto* second = dynamic_cast<TFlowShape*>(chart->Items().GetItem(1));
  ASSERT_NE(second, nullptr);
  // The present element replaces the constructor's true with false, unlike the shape without the
  // element below.
  EXPECT_FALSE(second->DataGraphics().Visible);  // "yes" is no boolean
  auto* bare = dynamic_cast<TFlowShape*>(chart->Items().GetItem(2));
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->DataGraphics().Visible);  // no element: the constructor's values
  EXPECT_EQ(bare->DataGraphics().Offset, 90);
  EXPECT_TRUE(bare->Hyperlink().Label().empty());
  EXPECT_NE(dynamic_cast<TFlowText*>(chart->Items().GetItem(3)), nullptr);
}

}  // namespace
