// Idea markers: which image each idea gets, the view switches stored in the document, the
// hints over the markers and the properties pane's edits as undo steps.

#include <gtest/gtest.h>

#include "core/document/Hyperlink.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

namespace {

// Checks the markers of one affinity, People, through its three slots: 0 for priority, 1 for
// comments and 2 for the hyperlink. Edits go through the view or straight into the idea, and the
// tests then read back the slot's image index, where -1 means no marker, and its hint.
class IdeaMarkersTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    idea = Idea(u"People", cq, CIdea::itAffinity);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
    // The markers' images, so that the hints can tell them apart.
    icons.SetWidth(16);
    icons.SetHeight(16);
    vcl::TBitmap strip;
    // Nine 16-pixel images side by side, 144 pixels wide, giving indexes 0 to 8; the lowest
    // priority uses the last one.
    strip.SetSize(16 * 9, 16);
    icons.Add(&strip, nullptr);
    view->fcFlow->SetImages(&icons);
  }
  void TearDown() override {
    // The image list is a member of this fixture, so the chart must let go of it before the
    // fixture is destroyed.
    view->fcFlow->SetImages(nullptr);
    BrainstormViewTest::TearDown();
  }
  TFlowShape* Node() { return view->FindIdeaNode(idea); }
  int Marker(int slot) { return Node()->GetMarkerIndex(slot); }
  std::u16string Hint(int slot) {
    const vcl::TRect box = Node()->GetImageRect(slot);
    // A placeholder that shows whether the handler set a hint: if it comes back unchanged, the
    // handler left the text alone.
    std::u16string hint = u"<chart's>";
    view->OnDisplayHint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2, Node(), hint);
    return hint;
  }
  // The hint the chart shows with the pointer over the slot's middle.
  std::u16string ChartHint(int slot) {
    const vcl::TRect box = Node()->GetImageRect(slot);
    vcl::TPoint at((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    // Slot rectangles are in page coordinates, while the chart's hint takes a client position, so
    // the point is converted first.
    view->fcFlow->PageToClient(at);
    vcl::THintInfo info;
    info.cursorPos = at;
    view->fcFlow->HintShow(info);
    return info.hintStr;
  }
  vcl::TCustomImageList icons{nullptr};
  TBrainstormView* view = nullptr;
  CIdea *cq, *idea;
};

TEST_F(IdeaMarkersTest, ThePriorityMarkerShowsPrioritiesOneToFive) {
  // For priorities 1 to 5 the image is the priority plus 3, so 3 gives 6. Neither 0 nor 6 has an
  // image.
  struct Case {
    int priority;
    int image;
    const char16_t* hint;
  } cases[] = {{0, -1, u"Priority: None"},
               {1, 4, u"Priority: Highest"},
               {3, 6, u"Priority: Medium"},
               {5, 8, u"Priority: Lowest"},
               {6, -1, u"<chart's>"}};
  for (const Case& c : cases) {
    view->SetIdeaPriority(idea, c.priority);
    EXPECT_EQ(Marker(0), c.image) << c.priority;
    if (c.image >= 0) {
      EXPECT_EQ(Hint(0), c.hint) << c.priority;
    }
    // Priority 0 draws no marker, yet pointing at its slot names it.
    if (c.priority <= 5) {
      // Goes through the chart's own hint lookup, which must answer for priority 0 too; 6 is out
      // of range and skipped.
      EXPECT_EQ(ChartHint(0), c.hint) << c.priority;
    }
  }
  EXPECT_EQ(PriorityName(6), u"");
  // With priority markers off the slot says nothing.
  view->SetIdeaPriority(idea, 0);
  // The switch starts on, so one click turns the priority markers off.
  view->OnViewIconsPriorityClick();
  EXPECT_EQ(ChartHint(0), u"");
}

TEST_F(IdeaMarkersTest, CommentAndHyperlinkMarkersNeedText) {
  EXPECT_EQ(Marker(1), -1);
  EXPECT_EQ(Marker(2), -1);
  view->SetIdeaComments(idea, u"Check the rota");
  EXPECT_EQ(Marker(1), 0);
  EXPECT_EQ(Hint(1), u"Check the rota");
  idea->GetHyperlink()->SetupHyperlink(u"Rota", u"", &brainstorm);
  // The hyperlink was changed in the idea directly, so the node has to be refreshed before its
  // markers follow.
  view->UpdateNodeFromIdea(Node(), idea);
  EXPECT_EQ(Marker(2), -1) << "an empty link shows no marker";
  idea->GetHyperlink()->SetupHyperlink(u"Rota", u"https://example.org/rota", &brainstorm);
  view->UpdateNodeFromIdea(Node(), idea);
  EXPECT_EQ(Marker(2), 1);
  EXPECT_EQ(Hint(2), u"Rota");
}

TEST_F(IdeaMarkersTest, TheSwitchesHideTheMarkersAndAreStoredInTheDocument) {
  view->SetIdeaComments(idea, u"Note");
  view->SetIdeaPriority(idea, 2);
  view->OnViewIconsCommentsClick();
  EXPECT_EQ(Marker(1), -1);
  // The switch is written to the document as "0" or "1" with the click itself, and a second click
  // restores both the key and the marker.
  EXPECT_EQ(Key(u"\\View\\CommentIcons"), u"0");
  view->OnViewIconsPriorityClick();
  EXPECT_EQ(Marker(0), -1);
  EXPECT_EQ(Key(u"\\View\\Priorities"), u"0");
  view->OnViewIconsCommentsClick();
  EXPECT_EQ(Marker(1), 0);
  EXPECT_EQ(Key(u"\\View\\CommentIcons"), u"1");
}

TEST_F(IdeaMarkersTest, EachPaneEditIsOneUndoStep) {
  view->SetIdeaComments(idea, u"First");
  view->SetIdeaComments(idea, u"Second");
  EXPECT_EQ(Node()->Comments(), u"Second");
  // The two edits are taken back one at a time, latest first: "Second" to "First", then to no
  // comment.
  view->OnEditUndo();
  EXPECT_EQ(std::u16string(brainstorm.GetIdea(u"People")->GetComments()), u"First");
  view->OnEditUndo();
  EXPECT_EQ(std::u16string(brainstorm.GetIdea(u"People")->GetComments()), u"");
  // Created in the document only, without AddIdeaNode, so the view has no node for it.
  CIdea* loose = Idea(u"Loose");
  view->SetIdeaComments(loose, u"no node");
  EXPECT_EQ(std::u16string(loose->GetComments()), u"") << "an idea without a node is left alone";
}

}  // namespace
