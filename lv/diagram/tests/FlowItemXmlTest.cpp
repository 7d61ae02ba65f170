// Items in the diagram XML: the base part of every element, whole documents with ids and
// NextID, damaged and crafted files, pastes and their offsets, and the chart's settings.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/testkit/BoxItem.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

// A box that stores its position as a "Box" element and may list members, as groups do.
class TXmlBox : public lvdiagram_test::TBoxItem {
 public:
  // The item class is Other, so these boxes stand for neither nodes nor links.
  explicit TXmlBox(TFlowChart* chart) : TBoxItem(chart, {0, 0, 100, 100}, TItemClass::Other) {}
  // The base part is written first, then the element is named "Box", the name the fixture's
  // creator hook answers to when the document is read again.
  void SaveToXml(TDiagramElement& e) override {
    TFlowItem::SaveToXml(e);
    e.Name = "Box";
    e.SetInt("Left", box.Left);
    e.SetInt("Top", box.Top);
  }
  // Only the left and top edges are stored. The right and bottom are rebuilt by adding 100, so a
  // box comes back equal only if it was 100 by 100 when saved.
  void LoadFromXml(const TDiagramElement& e) override {
    TFlowItem::LoadFromXml(e);
    box = {e.GetInt("Left", 0), e.GetInt("Top", 0), e.GetInt("Left", 0) + 100, e.GetInt("Top", 0) + 100};
    // As groups find their members and nodes note their connectors.
    if (TDiagramReadState* state = TFlowItems::ReadState()) {
      // The lookup runs while the document is still being read, so it can only find items whose
      // elements came earlier.
      if (const std::string* member = e.Attribute("Member")) found = state->Find(std::stoi(*member));
      // The fix-up carries the PageID written in the element, not the item's own id, so it stays
      // the document's number even when a paste renumbers the item.
      if (const TDiagramElement* links = e.Child("Links"))
        for (const auto& link : links->Children)
          state->AddFixUp({e.GetInt("PageID", 0), link->GetInt("LinkID", 0), link->GetInt("Type", 0)});
      // A copy is kept because the read state exists only during the load. It holds the fix-ups
      // gathered so far from all elements, not just this box's.
      fixUps = state->FixUps();
    }
  }
  // Stays null when the element has no Member attribute or when no item was read under that id.
  TFlowItem* found = nullptr;
  std::vector<TFixUpItem> fixUps;
  // Lets a test make any box act as a group, whose members the writer has to put before it.
  std::vector<TFlowItem*> XmlMembers() const override { return members; }
  std::vector<TFlowItem*> members;
};

class DiagramDocument : public VclTest {
 protected:
  // The creator hook is shared by all charts, so it is set before any test loads a document. It
  // compares names exactly: "box" or "Item" gets null here.
  void SetUp() override {
    VclTest::SetUp();
    TFlowItems::ExtraItemCreator() = [](TFlowChart* chart, const std::string& name, bool) -> TFlowItem* {
      return name == "Box" ? new TXmlBox(chart) : nullptr;
    };
    chart = std::make_unique<TFlowChart>(nullptr);
  }
  // The hook is global and would outlive the test, so it is cleared once the chart is gone.
  void TearDown() override {
    chart.reset();
    TFlowItems::ExtraItemCreator() = nullptr;
    VclTest::TearDown();
  }
  // The chart's collection owns the box after the add; tests keep only a plain pointer to it.
  TXmlBox* Box(TFlowChart& into, TPoint at = {}) {
    auto* box = new TXmlBox(&into);
    box->Offset(at.X, at.Y, false);
    into.Items().Add(box);
    return box;
  }
  // The cast holds because every item these tests put or load into a chart is a TXmlBox.
  TXmlBox* At(TFlowChart& in, int index) { return static_cast<TXmlBox*>(in.Items().GetItem(index)); }
  // With reset set, the save acts as a copy and restarts the series of paste offsets.
  std::string Save(TFlowChart& from, bool reset = false) {
    std::string text;
    from.Items().SaveToXml(text, reset);
    return text;
  }
  std::unique_ptr<TFlowChart> chart;
};

TEST_F(DiagramDocument, RoundTripsTheBasePartAndIds) {
  TXmlBox* a = Box(*chart, {10, 20});
  a->ID = u"Step \u00e9\"1\"";
  a->SetVisible(false);
  a->Selectable = false;
  a->SizeableY = false;
  a->Preview = true;
  a->LayoutGroupingHint = lgTail;
  a->SetStyle(u"Decision");
  a->Tag = 42;
  a->SetComments(u"line 1\r\nline 2 & <more>");
  a->SetProperty("Owner", "J\xC3\xBCrgen");
  Box(*chart, {500, 600});
  // The two boxes have ids 1 and 2, so 40 can only come back from the stored counter, not from one
  // worked out from the ids.
  chart->Items().NextID = 40;
  const std::string text = Save(*chart);

  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(text, false));
  ASSERT_EQ(other.Items().GetCount(), 2);
  TXmlBox* b = At(other, 0);
  EXPECT_EQ(b->UniqueID(), a->UniqueID());
  EXPECT_EQ(At(other, 1)->UniqueID(), chart->Items().GetItem(1)->UniqueID());
  EXPECT_EQ(other.Items().NextID, 40);  // the stored value: the items kept their ids
  EXPECT_EQ(b->ID, a->ID);
  EXPECT_FALSE(b->GetVisible());
  EXPECT_FALSE(b->Selectable);
  EXPECT_TRUE(b->SizeableX);
  EXPECT_FALSE(b->SizeableY);
  EXPECT_TRUE(b->Preview);
  EXPECT_EQ(b->LayoutGroupingHint, lgTail);
  EXPECT_EQ(b->Style(), u"Decision");
  EXPECT_EQ(b->Tag, 42);
  EXPECT_EQ(b->Comments(), a->Comments());
  EXPECT_EQ(b->GetProperty("owner"), "J\xC3\xBCrgen");
  EXPECT_EQ(b->box, a->box);
  // Comparing the whole text also covers stored values that have no check of their own above.
  EXPECT_EQ(Save(other), text);  // a reload writes the same document
}

// A load reads its items as one bulk and keeps the stacking order it saved, restacked
// items included.
TEST_F(DiagramDocument, LoadsInBulkInTheSavedOrder) {
  std::vector<TXmlBox*> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(Box(*chart, {i * 100, 0}));
  // Sending index 4 to the back and then index 1 to the front turns 0 1 2 3 4 5 into 4 0 2 3 5 1,
  // so the ids are saved as 5, 1, 3, 4, 6, 2.
  boxes[4]->SendToBack();
  boxes[1]->BringToFront();
  const auto ids = [](TFlowChart& of) {
    std::vector<int> out;
    for (int i = 0; i < of.Items().GetCount(); ++i) out.push_back(of.Items().GetItem(i)->UniqueID());
    return out;
  };
  const std::string text = Save(*chart);

  TFlowChart other(nullptr);
  std::vector<bool> bulkAtRead;
  // Replaces the fixture's hook to note, at the moment each item is created, whether the
  // collection is in a bulk add. TearDown clears it as usual.
  TFlowItems::ExtraItemCreator() = [&](TFlowChart* into, const std::string& name, bool) -> TFlowItem* {
    bulkAtRead.push_back(into->Items().IsBulkAdding());
    return name == "Box" ? new TXmlBox(into) : nullptr;
  };
  ASSERT_TRUE(other.Items().LoadFromXml(text, false));
  // Six entries, all true: the hook ran once per element, and the bulk was open from the first to
  // the last.
  EXPECT_EQ(bulkAtRead, std::vector<bool>(6, true));
  EXPECT_FALSE(other.Items().IsBulkAdding());
  EXPECT_EQ(ids(other), ids(*chart));
  for (int i = 0; i < other.Items().GetCount(); ++i) EXPECT_EQ(other.Items().GetItem(i)->ZOrder(), i + 1);
  EXPECT_EQ(other.Items().ZCounter(), chart->Items().ZCounter());
}

TEST_F(DiagramDocument, DefaultsOfABareElement) {
  ASSERT_TRUE(chart->Items().LoadFromXml("<Diagram><Box/></Diagram>", false));
  TXmlBox* box = At(*chart, 0);
  EXPECT_TRUE(box->GetVisible() && box->Selectable && box->Moveable && box->SizeableX && box->SizeableY);
  EXPECT_FALSE(box->Preview);
  // A missing tag reads as -1 in a plain load, unlike a pasted item, whose tag becomes 0.
  EXPECT_EQ(box->Tag, -1);
  EXPECT_EQ(box->UniqueID(), 1);  // no stored id: a fresh one
  EXPECT_TRUE(box->ID.empty() && box->Comments().empty());
}

// A chart without items saves as an empty string, not as an empty root element. Loading a root
// without items does succeed and clears the chart, but the counter stays at 9 instead of taking
// the stored 3.
TEST_F(DiagramDocument, EmptyChartsAndEmptyDocuments) {
  EXPECT_EQ(Save(*chart), "");
  Box(*chart);
  chart->Items().NextID = 9;
  ASSERT_TRUE(chart->Items().LoadFromXml("<Diagram NextID='3'/>", false));
  EXPECT_EQ(chart->Items().GetCount(), 0);
  EXPECT_EQ(chart->Items().NextID, 9);
}

// The texts are an empty string, an unclosed element, two roots and bytes that are not valid XML.
// Each must fail both as a load and as a paste, before the existing box is touched.
TEST_F(DiagramDocument, ADamagedDocumentChangesNothing) {
  Box(*chart, {1, 2});
  const std::string kept = Save(*chart);
  for (const char* text : {"", "<Diagram><Box PageID='5'></Diagram>", "<Diagram/><Diagram/>", "\xFF\xFE<"}) {
    EXPECT_FALSE(chart->Items().LoadFromXml(text, false)) << text;
    EXPECT_FALSE(chart->Items().LoadFromXml(text, true)) << text;
  }
  EXPECT_EQ(Save(*chart), kept);
  // Nor did the failed pastes move the next paste.
  TFlowChart target(nullptr);
  ASSERT_TRUE(target.Items().LoadFromXml(Save(*chart, true), true));
  EXPECT_EQ(At(target, 0)->box.Left, 1 + 180);
}

TEST_F(DiagramDocument, StoredIdsAndCountersAreRepaired) {
  // A counter below the ids (as imports write it), ids that are no number or out of range,
  // an ordinal outside its enumeration, elements the reader does not know.
  const std::string text =
      "<Diagram NextID='1'><Box PageID='5'/><Box PageID='9'/><Item PageID='50'/><box PageID='60'/>"
      "<Box PageID='x' LayoutHint='7'/><Box PageID='2147483647' LayoutHint='-1'/></Diagram>";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  // Six elements give four items: "Item" and the lower-case "box" create nothing and are skipped
  // without failing the load.
  ASSERT_EQ(chart->Items().GetCount(), 4);
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(chart->Items().GetItem(i)->UniqueID());
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(ids[1], 9);
  EXPECT_GT(ids[2], 0);
  EXPECT_GT(ids[3], 0);
  // Read without ids of their own, they take new ones past every id read.
  EXPECT_NE(ids[2], ids[3]);
  for (int k : {2, 3}) EXPECT_GT(ids[static_cast<size_t>(k)], 9);
  // The hints 7 and -1 lie on either side of the enumeration, and both fall back to the
  // unspecified value.
  EXPECT_EQ(At(*chart, 2)->LayoutGroupingHint, lgUnspecified);
  EXPECT_EQ(At(*chart, 3)->LayoutGroupingHint, lgUnspecified);
  EXPECT_GE(chart->Items().NextID, 9);
  // An item added after the load must not meet an id that was read or repaired, which is why the
  // counter has to be raised past them.
  TXmlBox* added = Box(*chart);
  for (int id : ids) EXPECT_NE(added->UniqueID(), id);

  // The largest int is not taken over as the counter, since the next id would then overflow.
  ASSERT_TRUE(chart->Items().LoadFromXml("<Diagram NextID='2147483647'><Box/></Diagram>", false));
  EXPECT_LT(chart->Items().NextID, INT_MAX);
  EXPECT_LT(chart->Items().GetItem(0)->UniqueID(), INT_MAX);
}

// The character references df and e9 come out as the UTF-8 pairs C3 9F and C3 A9. The element's
// own name does not matter, as "Any" is read like "CustomProp", but an entry with an empty name is
// dropped.
TEST_F(DiagramDocument, OldCustomPropertiesReadAsWindows1252) {
  ASSERT_TRUE(chart->Items().LoadFromXml(
      "<Diagram><Box><CustomProps><CustomProp Name='Stra&#xdf;e'>caf&#xe9;</CustomProp><X Name=''>lost</X>"
      "<Any Name='n'>\xC3\xA9</Any></CustomProps></Box></Diagram>",
      false));
  TXmlBox* box = At(*chart, 0);
  std::vector<std::string> names;
  box->GetPropertyNames(names);
  // The literal is split because a hex escape takes in every hex digit that follows, so an "e"
  // right after 9F would become part of the escape.
  EXPECT_EQ(names, (std::vector<std::string>{"Stra\xC3\x9F"
                                             "e",
                                             "n"}));
  EXPECT_EQ(box->GetProperty("Stra\xC3\x9F"
                             "e"),
            "caf\xC3\xA9");
  EXPECT_EQ(box->GetProperty("n"), "\xC3\xA9");
}

TEST_F(DiagramDocument, PastesStepByTheGridAndRestartAfterACopy) {
  TXmlBox* source = Box(*chart, {100, 200});
  source->Tag = 7;
  const std::string copied = Save(*chart, true);
  TFlowChart target(nullptr);
  Box(target);
  // The same text is pasted three times. The target already holds one box at index 0, so paste
  // number n lands at index n, moved by n steps of 180: the left edges are 280, 460 and 640.
  for (int step = 1; step <= 3; ++step) ASSERT_TRUE(target.Items().LoadFromXml(copied, true));
  ASSERT_EQ(target.Items().GetCount(), 4);
  for (int step = 1; step <= 3; ++step) {
    EXPECT_EQ(At(target, step)->box.Left, 100 + 180 * step);
    EXPECT_EQ(At(target, step)->box.Top, 200 + 180 * step);
    EXPECT_EQ(At(target, step)->Tag, 0);
  }
  EXPECT_EQ(At(target, 1)->UniqueID(), 2);  // fresh ids, not the copied one
  EXPECT_EQ(At(target, 3)->UniqueID(), 4);
  // Only the width changes, so the next paste moves 360 across but still 180 down.
  target.Grid().SetMajorWidth(360);
  // The saved text is not needed here. The save is made on another chart than the target, yet it
  // restarts the target's offsets, so the series is shared between charts.
  Save(*chart, true);  // a copy restarts the series
  ASSERT_TRUE(target.Items().LoadFromXml(copied, true));
  EXPECT_EQ(At(target, 4)->box.Left, 100 + 360);
  EXPECT_EQ(At(target, 4)->box.Top, 200 + 180);
}

TEST_F(DiagramDocument, ElementsFindWhatWasReadBeforeThem) {
  // Members by the ids of the document, also when a paste renumbers them; fix-ups once each.
  const std::string text =
      "<Diagram><Box PageID='30'/><Box PageID='31' Member='30'><Links><Link LinkID='5' Type='1'/>"
      "<Link LinkID='5' Type='1'/><Link LinkID='5' Type='2'/></Links></Box><Box Member='31'/><Box "
      "Member='99'/></Diagram>";
  for (bool paste : {false, true}) {
    ASSERT_TRUE(chart->Items().LoadFromXml(text, paste));
    // The load replaces the chart's items and the paste then adds four more, so base is 0 in the
    // first round and 4 in the second.
    const int base = chart->Items().GetCount() - 4;
    EXPECT_EQ(At(*chart, base + 1)->found, At(*chart, base));
    EXPECT_EQ(At(*chart, base + 2)->found, At(*chart, base + 1));
    EXPECT_EQ(At(*chart, base + 3)->found, nullptr);
    // Of the three links the second repeats the first and is dropped, while the third differs in
    // type and stays. The last box sees them because the list is shared by the whole read, and 31
    // is the document's id in both rounds.
    EXPECT_EQ(At(*chart, base + 3)->fixUps, (std::vector<TFixUpItem>{{31, 5, 1}, {31, 5, 2}}));
  }
  EXPECT_NE(At(*chart, 5)->UniqueID(), 31);  // the paste gave fresh ids
  // The read state must be gone after a load, so that items read on their own do not look things
  // up in an old document.
  EXPECT_EQ(TFlowItems::ReadState(), nullptr);
}

TEST_F(DiagramDocument, ElementsFindTheFirstItemReadUnderAnyID) {
  // Small ids, ids far beyond the document's count and an id given twice (the first keeps it).
  const std::string text =
      "<Diagram><Box PageID='3'/><Box PageID='2000000000'/><Box PageID='3'/><Box PageID='77'/>"
      "<Box Member='3'/><Box Member='2000000000'/><Box Member='77'/><Box Member='78'/><Box Member='0'/></Diagram>";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  // Id 3 goes to the first of its two boxes. Nothing has id 78, and looking up 0 must not return
  // one of the earlier boxes that were stored without an id.
  const TFlowItem* expected[] = {At(*chart, 0), At(*chart, 1), At(*chart, 3), nullptr, nullptr};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(*chart, 4 + i)->found, expected[i]) << i;
}

TEST_F(DiagramDocument, MembersAreWrittenBeforeTheirGroupOnce) {
  TXmlBox* group = Box(*chart);
  TXmlBox* first = Box(*chart);
  TXmlBox* second = Box(*chart);
  // The group lies lowest and lists its members against their stacking order. The file must follow
  // the group's list, giving ids 3, 2, 1, so that a reader already has both members when it
  // reaches the group.
  group->members = {second, first};
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml(Save(*chart), root));
  std::vector<int> order;
  for (const auto& child : root.Children) order.push_back(child->GetInt("PageID", 0));
  EXPECT_EQ(order, (std::vector<int>{second->UniqueID(), first->UniqueID(), group->UniqueID()}));
}

TEST_F(DiagramDocument, ItemStateAndNonOwningCollections) {
  TXmlBox* box = Box(*chart, {30, 40});
  box->SetStyle(u"Start");
  const std::string state = box->GetStateAsXml();
  EXPECT_NE(state.find("<Box "), std::string::npos);
  // An item needs no chart to take over a state.
  TXmlBox copy(nullptr);
  // Text that does not parse is refused before anything is applied, so the style stays empty.
  EXPECT_FALSE(copy.SetStateAsXml("<Box"));
  EXPECT_TRUE(copy.Style().empty());
  ASSERT_TRUE(copy.SetStateAsXml(state));
  EXPECT_EQ(copy.Style(), u"Start");
  EXPECT_EQ(copy.box, box->box);
  // The selection only refers to items that the chart's main collection owns, so it refuses to
  // load a document.
  EXPECT_FALSE(chart->Selection().LoadFromXml(Save(*chart), false));
}

// The chart's settings: the printer's paper, the fallback without one, page breaks that
// follow the print settings.
class ChartSettings : public DiagramDocument {
 protected:
  void SetUp() override {
    DiagramDocument::SetUp();
    m_previous = vcl::SetPrintSystem(&system);
  }
  // The previous print system is put back first, because the fake one is a member of this fixture
  // and the global pointer must not outlast it.
  void TearDown() override {
    vcl::SetPrintSystem(m_previous);
    DiagramDocument::TearDown();
  }
  FakePrintSystem system;

 private:
  vcl::IPrintSystem* m_previous = nullptr;
};

TEST_F(ChartSettings, PaperFromThePrinterOrLetter) {
  // With no printer added yet the paper is letter, 12240 by 15840 twips. Margins of two inches in
  // total each way, 2880 twips, leave 9360 by 12960.
  EXPECT_EQ(chart->PrintSettings().GetPrintAreaSize(), (TPoint{9360, 12960}));
  TGridSettings grid(nullptr);
  grid.Assign(chart->Grid());
  EXPECT_EQ(grid.MajorWidth(), 180);
  EXPECT_EQ(chart->Handles().Size(), 90);
  EXPECT_EQ(chart->Defaults().MinWidth, 1440);

  FakePrinterSpec spec;
  spec.name = u"A4 printer";
  spec.papers = {*vcl::StandardPaper(vcl::DMPAPER_A4)};
  system.Add(spec);
  vcl::SetPrintSystem(&system);
  const TPoint paper = chart->PrintSettings().GetPaperSize();
  // A4 is 210 by 297 mm, about 11905.5 by 16837.8 twips at 1440 to the inch; the tolerance of 3
  // leaves room for rounding.
  EXPECT_NEAR(paper.X, 11906, 3);
  EXPECT_NEAR(paper.Y, 16838, 3);
  chart->PageBreaks().SetUsePrintSettings(true);
  EXPECT_EQ(chart->PageBreaks().Width(), paper.X);
  chart->PageBreaks().SetUsePrintSettings(false);
  chart->PageBreaks().SetWidth(100);
  // A changed margin would reach the page breaks if they still followed the print settings; with
  // that switched off the width set by hand stays.
  chart->PrintSettings().SetLeftMargin(10);
  EXPECT_EQ(chart->PageBreaks().Width(), 100);  // no longer follows
}

}  // namespace

namespace {

TEST_F(ChartSettings, CoordinatesSnapsAndWorkspace) {
  SetTwipsPerPixel(15, 15);
  chart->SetZoom(200);
  chart->SetScrollX(100);
  chart->SetScrollY(50);
  TPoint p{10, 20};
  // A pixel is 15 twips, halved at 200 percent, and the scroll position is added in page twips: 10
  // * 15 / 2 + 100 = 175 and 20 * 15 / 2 + 50 = 200.
  chart->ClientToPage(p);
  EXPECT_EQ(p, (TPoint{175, 200}));
  chart->PageToClient(p);
  EXPECT_EQ(p, (TPoint{10, 20}));

  // The minor step is 90 and the major 180. A value halfway between two lines goes to the greater
  // one: 45 becomes 90 but -45 becomes 0, and on the major grid 90 becomes 180 and 270 becomes
  // 360.
  const struct {
    TPoint in, minor, major;
  } snaps[] = {{{45, 44}, {90, 0}, {0, 0}}, {{-45, -46}, {0, -90}, {0, 0}}, {{90, 270}, {90, 270}, {180, 360}}};
  for (const auto& s : snaps) {
    TPoint minor = s.in, major = s.in;
    chart->PointToMinorGrid(minor);
    EXPECT_EQ(minor, s.in);  // no snapping while the grid does not snap
    chart->Grid().SetSnap(true);
    chart->PointToMinorGrid(minor);
    chart->PointToMajorGrid(major);
    // Switched off again so that the next row starts with a grid that does not snap.
    chart->Grid().SetSnap(false);
    EXPECT_EQ(minor, s.minor) << s.in.X;
    EXPECT_EQ(major, s.major) << s.in.X;
  }

  EXPECT_EQ(chart->WorkspaceRect(0), (TRect{0, 0, 0, 0}));
  TXmlBox* a = Box(*chart, {200, 300});
  Box(*chart, {1000, 50});
  Box(*chart, {5000, 5000})->SetVisible(false);
  // The union of the two visible boxes, 200,300 to 300,400 and 1000,50 to 1100,150. The hidden box
  // counts only with wrHidden, and wrFromOrigin pulls the left and top edges to 0.
  EXPECT_EQ(chart->WorkspaceRect(0), (TRect{200, 50, 1100, 400}));
  EXPECT_EQ(chart->WorkspaceRect(wrHidden), (TRect{200, 50, 5100, 5100}));
  EXPECT_EQ(chart->WorkspaceRect(wrFromOrigin), (TRect{0, 0, 1100, 400}));
  a->SetSelected(true);
  EXPECT_EQ(chart->WorkspaceRect(wrSelected), (TRect{200, 300, 300, 400}));
  // Going read-only empties the selection, so the rectangle around the selected items becomes
  // empty too.
  chart->SetReadOnly(true);
  EXPECT_EQ(chart->Selection().GetCount(), 0);
  EXPECT_EQ(chart->WorkspaceRect(wrSelected), (TRect{0, 0, 0, 0}));
}

}  // namespace
