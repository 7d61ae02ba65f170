// Double clicks on the diagram and its markers, Insert > Comments/Priority, and tool links
// of ideas that follow the project's tools and categories as they are renamed or removed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/CustomHelp.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/EncodingUtil.h"
#include "lv/brainstormview/BrainTaskPane.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/tests/brainstormview/BrainstormProjectFixture.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// Drives the view with mouse input, menu handlers and changes to the project, then checks idea
// links, node markers and task panes. The constants are marker slots of a node, and GetMarkerIndex
// gives -1 for a slot that shows nothing. An idea's link and its node's label and markers are held
// apart, so a test that writes to the idea directly must refresh the node as well. The fixture's
// host records the panes added, shown and removed, and views records the links followed.
constexpr int kPriorityMarker = 0, kCommentsMarker = 1, kHyperlinkMarker = 2;

// Gives the chart a blank image list in place of the program's marker images, so that markers have
// boxes that can be clicked. Its helpers link ideas to tools and turn marker boxes into mouse
// positions.
class IdeaToolLinksTest : public BrainstormProjectTest {
 protected:
  void SetUp() override {
    BrainstormProjectTest::SetUp();
    icons.SetWidth(16);
    icons.SetHeight(16);
    vcl::TBitmap strip;
    // The list cuts the strip into pieces of its own width, set above: 144 by 16 pixels make nine
    // images of 16 by 16.
    strip.SetSize(16 * 9, 16);
    icons.Add(&strip, nullptr);
    view->fcFlow->SetImages(&icons);
  }
  void TearDown() override {
    // The image list is a member of this fixture, so the chart lets go of it before the base class
    // takes down the rest.
    view->fcFlow->SetImages(nullptr);
    BrainstormProjectTest::TearDown();
  }
  // Links the idea to the tool (or a category of the hint) and shows its marker.
  void LinkTool(CIdea* to, CDocument* target, const char16_t* hint = u"") {
    CHyperlink& link = *to->GetHyperlink();
    link.SetType(CHyperlink::htInternal);
    link.SetDisplay(u"See it");
    // The link identifies its tool by persistent id, in braces, and therefore still finds it after
    // a rename. The tool name stored next to it is only a copy that has to be kept up to date.
    link.SetLink(groundwork::GUIDToString(target->GetPersistID(), /*withoutBraces=*/false).c_str());
    link.SetToolName(target->GetName());
    link.SetToolViewHint(hint);
    Node(to)->Hyperlink().SetLabel(u"See it");
    view->RefreshIdeaMarkers(Node(to), to, EMarkerState::kLeave);
  }
  // Takes a point in the page coordinates that node positions use; PageToClient converts the local
  // copy in place.
  void DoubleClickAt(vcl::TPoint page) {
    view->fcFlow->PageToClient(page);
    DoubleClickAtClient(page);
  }
  // Sends the messages of a real double click in their order: down, up, double click, up. If that
  // opened the text editor it is closed again, so the next click does not land in an open edit.
  void DoubleClickAtClient(vcl::TPoint at) {
    vcl::input::MouseDown(*view->fcFlow, vcl::TMouseButton::mbLeft, {}, at);
    vcl::input::MouseUp(*view->fcFlow, vcl::TMouseButton::mbLeft, {}, at);
    vcl::input::DoubleClick(*view->fcFlow, {}, at);
    vcl::input::MouseUp(*view->fcFlow, vcl::TMouseButton::mbLeft, {}, at);
    if (view->fcFlow->IsEditing()) view->fcFlow->EndEdit();
  }
  // The result is in page coordinates, as DoubleClickAt expects.
  vcl::TPoint MarkerCentre(CIdea* of, int slot) {
    const vcl::TRect box = Node(of)->GetImageRect(slot);
    return {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
  }
  std::u16string LinkText(CIdea* of) { return of->GetHyperlink()->GetLink(); }

  vcl::TCustomImageList icons{nullptr};
};

TEST_F(IdeaToolLinksTest, DoubleClicksOnMarkersOpenThePropertiesPaneOrFollowTheLink) {
  idea->SetPriority(CIdea::ipHigh);
  idea->SetComments(u"Why");
  LinkTool(idea, tool);
  // Without a hyperlink marker on the node there would be no box to click in the third case.
  ASSERT_GE(Node(idea)->GetMarkerIndex(kHyperlinkMarker), 0);
  struct Case {
    const char* what;
    int slot;
    bool pane;
    bool follows;
  } const cases[] = {
      {"priority marker", kPriorityMarker, true, false},
      {"comments marker", kCommentsMarker, true, false},
      {"hyperlink marker", kHyperlinkMarker, false, true},
  };
  for (const Case& c : cases) {
    // The records are emptied for each case, so the counts below belong to this double click
    // alone.
    host->showing.clear(), host->shown.clear(), views.followed.clear();
    DoubleClickAt(MarkerCentre(idea, c.slot));
    EXPECT_EQ(host->showing.size(), c.pane ? 1u : 0u) << c.what;
    // The second condition keeps a failed count above from turning into a read past the end of an
    // empty list.
    if (c.pane && !host->showing.empty()) {
      EXPECT_EQ(host->showing[0], static_cast<ITaskPane*>(view->PropertiesPane())) << c.what;
      EXPECT_EQ(host->shown[0], spOpenDock) << c.what;
    }
    EXPECT_EQ(views.followed.size(), c.follows ? 1u : 0u) << c.what;
  }
  EXPECT_EQ(cq->GetSubIdeas()->GetCount(), 1) << "no double click on a node adds an affinity";
}

TEST_F(IdeaToolLinksTest, DoubleClickOnEmptySpaceAddsAnAffinityAndOnTheNodeTextNothing) {
  TFlowShape* node = Node(idea);
  // A point 10 units in from the left edge and 10 up from the bottom edge, so inside the node but
  // away from its markers.
  DoubleClickAt({node->GetLeft() + 10, node->GetTop() + node->GetHeight() - 10});
  EXPECT_EQ(cq->GetSubIdeas()->GetCount(), 1);
  EXPECT_TRUE(host->showing.empty());
  // Measured from the lower right corner of the window rather than from a node, hence in client
  // coordinates.
  DoubleClickAtClient({view->fcFlow->Width() - 40, view->fcFlow->Height() - 40});
  ASSERT_EQ(cq->GetSubIdeas()->GetCount(), 2);
  EXPECT_EQ(std::u16string(cq->GetSubIdeas()->GetAt(1)->GetCaption()), u"Affinity");
}

TEST_F(IdeaToolLinksTest, InsertPropertiesAndTheListCommandShowTheirPanesInTheDock) {
  view->OnInsertPropertiesClick();
  view->OnDisplayBrainstormListClick();
  ASSERT_EQ(host->showing.size(), 2u);
  EXPECT_EQ(host->showing[0], static_cast<ITaskPane*>(view->PropertiesPane()));
  EXPECT_EQ(host->showing[1], static_cast<ITaskPane*>(view->ListPane()));
  EXPECT_EQ(host->shown, (std::vector<int>{spOpenDock, spOpenDock}));
}

TEST_F(IdeaToolLinksTest, TheViewComesBackWithThePaneItWasLeftWith) {
  // The host reports this pane as the one on show, and the view notes it when it is deactivated.
  host->active = view->ListPane();
  view->OnDeactivate();
  // The coach pane is not among the three: it has no content here and so was not added.
  EXPECT_EQ(host->removed.size(), 3u);
  // Nothing sets active again in this test, so the second deactivation below finds no pane on
  // show.
  host->active = nullptr;
  view->OnActivate();
  ASSERT_FALSE(host->showing.empty());
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->ListPane()));
  EXPECT_EQ(host->shown.back(), spOtherKindOnly);
  // Left with the dock hidden (no pane shown), it comes back with its tasks pane.
  view->OnDeactivate();
  view->OnActivate();
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->TasksPane()));
}

// Coach content for the pane comes with the view on every activation and, left on show,
// comes back with it; moved to a window of its own, the view comes back with its tasks.
TEST_F(IdeaToolLinksTest, ActivationAddsTheCoachPaneWhileTheCoachIsForThePane) {
  ITaskPane* coachPane = view->CoachPane();
  // The host records an added pane together with a flag, and both must match here.
  auto added = [&] {
    return std::find(host->added.begin(), host->added.end(), std::make_pair(coachPane, false)) != host->added.end();
  };
  auto removed = [&] {
    return std::find(host->removed.begin(), host->removed.end(), coachPane) != host->removed.end();
  };
  CCustomHelp* coach = shown->GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  view->OnDeactivate();
  // Cleared between leaving and coming back, so that added() tells about this activation only.
  host->added.clear();
  view->OnActivate();
  EXPECT_FALSE(added()) << "no coach yet";
  // With a title and a location the coach counts as enabled, which the next activation needs in
  // order to add its pane.
  coach->SetTitle(u"Fishbone coach");
  coach->SetLocation(u"https://example.org/coach.htm");
  ASSERT_TRUE(coach->IsEnabled());
  host->active = coachPane;
  host->removed.clear();
  view->OnDeactivate();
  EXPECT_TRUE(removed());
  host->added.clear();
  host->active = nullptr;
  view->OnActivate();
  EXPECT_TRUE(added());
  EXPECT_EQ(view->CoachPane()->CustomHelp(), coach);
  EXPECT_EQ(host->showing.back(), coachPane) << "left with it, back with it";

  // The pane is still the active one when the view is left, yet it cannot be brought back, because
  // the coach now has its own window. The view falls back to the tasks pane.
  coach->SetSeparateWindow(true);
  host->active = coachPane;
  view->OnDeactivate();
  host->added.clear();
  // Drops the removal just recorded, which was right because the pane had been added earlier. The
  // last check is then about the round in which it was not added.
  host->removed.clear();
  view->OnActivate();
  EXPECT_FALSE(added());
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->TasksPane()));
  view->OnDeactivate();
  EXPECT_FALSE(removed()) << "never added, never removed";
}

TEST_F(IdeaToolLinksTest, RenamingAToolRenamesItsLinksAndRemovingItClearsThem) {
  CIdea* other = Idea(u"Methods", cq, CIdea::itAffinity);
  CIdea* web = Idea(u"Site", cq, CIdea::itAffinity);
  view->AddIdeaNode(Node(cq), other, EPlace::kAfter, nullptr);
  view->AddIdeaNode(Node(cq), web, EPlace::kAfter, nullptr);
  LinkTool(idea, tool);
  LinkTool(other, tool);
  web->GetHyperlink()->SetDisplay(u"Site");
  web->GetHyperlink()->SetLink(u"https://example.org/a");
  // Setting the name is all that happens here; no view method is called, so the links must follow
  // the project's own change.
  tool->SetName(u"Project Charter");
  for (CIdea* linked : {idea, other})
    EXPECT_EQ(std::u16string(linked->GetHyperlink()->GetToolName()), u"Project Charter");
  project->GetDocs()->Remove(tool);
  // The tool is not to be used once it has left the project, so the fixture's pointer to it is
  // dropped at once.
  tool = nullptr;
  for (CIdea* linked : {idea, other}) {
    EXPECT_EQ(LinkText(linked), u"");
    // A cleared link returns to the external type and loses the tool name too, unlike a link
    // cleared while the diagram is being read, which keeps the name.
    EXPECT_EQ(linked->GetHyperlink()->GetType(), CHyperlink::htExternal);
    EXPECT_EQ(std::u16string(linked->GetHyperlink()->GetToolName()), u"");
    EXPECT_EQ(Node(linked)->GetMarkerIndex(kHyperlinkMarker), -1);
    EXPECT_EQ(Node(linked)->Hyperlink().Label(), u"");
  }
  EXPECT_EQ(LinkText(web), u"https://example.org/a") << "links to pages do not depend on tools";
}

// The links are checked whenever the diagram is read: here a link to a tool that left the
// project while no view watched, and one that still names the tool by its old name.
TEST_F(IdeaToolLinksTest, OpeningTheDiagramClearsLinksToGoneToolsAndRenamesStaleOnes) {
  CIdea* stale = Idea(u"Methods", cq, CIdea::itAffinity);
  view->AddIdeaNode(Node(cq), stale, EPlace::kAfter, nullptr);
  LinkTool(idea, tool);
  idea->SetComments(u"Why");
  // LinkTool refreshed the markers before the comment was set, so they are refreshed again to put
  // the comments marker into the stored diagram.
  view->RefreshIdeaMarkers(Node(idea), idea, EMarkerState::kLeave);
  // No tool in the project has this id. Only the idea is changed, so the node keeps its label and
  // marker and the next reading has something to clear.
  idea->GetHyperlink()->SetLink(u"{0B4F2C1E-9A77-4E0B-8D0E-3C2B1A090807}");
  LinkTool(stale, tool);
  // Set after LinkTool so that the id is right and only the name is out of date.
  stale->GetHyperlink()->SetToolName(u"Old charter");
  // Stored before the view is deleted, since the new view builds its nodes and markers from the
  // document.
  view->StoreDiagram();
  delete view;
  view = MakeBrainstormView();
  ASSERT_NE(Node(idea), nullptr);
  EXPECT_EQ(LinkText(idea), u"");
  EXPECT_EQ(idea->GetHyperlink()->GetType(), CHyperlink::htExternal);
  EXPECT_EQ(std::u16string(idea->GetHyperlink()->GetToolName()), u"Charter") << "the tool name stays";
  EXPECT_EQ(Node(idea)->GetMarkerIndex(kHyperlinkMarker), -1);
  EXPECT_GE(Node(idea)->GetMarkerIndex(kCommentsMarker), 0) << "the comments marker stays";
  EXPECT_EQ(Node(idea)->Hyperlink().Label(), u"");
  EXPECT_EQ(std::u16string(stale->GetHyperlink()->GetToolName()), u"Charter");
  EXPECT_NE(LinkText(stale), u"");
}

TEST_F(IdeaToolLinksTest, ACategoryRenamedOrRetypedRenamesItsLinksAndOneRemovedClearsThem) {
  auto* category = new CCustomCatalogItem();
  category->SetItemFlag(IF_TYPE, u"risks");
  category->SetItemFlag(IF_UINAME, u"Risks");
  CCatalogItems* catalog = project->GetDataStore()->GetCatalogItems();
  catalog->Add(category);
  // The third argument ties the link to the category with this type instead of to the tool as a
  // whole.
  LinkTool(idea, tool, u"risks");
  // The link now shows the category's display name, replacing the tool name that LinkTool had put
  // there.
  category->SetItemFlag(IF_UINAME, u"Risk Log");
  EXPECT_EQ(std::u16string(idea->GetHyperlink()->GetToolName()), u"Risk Log");
  // The hint is what ties the link to its category, so it has to take over the new type; the
  // removal below must still find the link.
  category->SetItemFlag(IF_TYPE, u"hazards");
  EXPECT_EQ(std::u16string(idea->GetHyperlink()->GetToolViewHint()), u"hazards");
  catalog->Remove(category);
  EXPECT_EQ(LinkText(idea), u"");
  EXPECT_EQ(Node(idea)->GetMarkerIndex(kHyperlinkMarker), -1);
}

// The markers as the program draws them, with the program's own marker images.
class IdeaMarkerPictureTest : public BrainstormProjectTest {};

TEST_F(IdeaMarkerPictureTest, ScreenshotOfIdeasWithTheirMarkers) {
  idea->SetPriority(CIdea::ipHigh);
  idea->SetComments(u"Shift changes");
  idea->GetHyperlink()->SetDisplay(u"Charter");
  idea->GetHyperlink()->SetLink(u"https://example.org/charter");
  CIdea* second = Idea(u"Methods", cq, CIdea::itAffinity);
  second->SetPriority(CIdea::ipLowest);
  view->AddIdeaNode(Node(cq), second, EPlace::kAfter, nullptr);
  // The program's shared module holds the marker images the chart shows.
  auto* module = vcl::New<TUIModule>(vcl::Application);
  view->fcFlow->SetImages(module->imlInsert);
  // The priorities, the comment and the link were written to the ideas directly, so the nodes show
  // no markers for them until this call.
  view->RefreshAllIdeaMarkers();
  view->LayoutDiagram();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "brainstorm-markers.png").empty());
  // The module belongs to Application and not to the view, so the chart gives up its images before
  // the fixture is taken down.
  view->fcFlow->SetImages(nullptr);
}

// Adds a selection of several ideas and a scripted hyperlink dialog. The script copies its texts,
// as it runs later, inside OnInsertHyperlinkClick.
class IdeaHyperlinksTest : public IdeaToolLinksTest {
 protected:
  void Select(std::vector<CIdea*> ideas) {
    view->fcFlow->Selection().Clear();
    for (CIdea* each : ideas) view->fcFlow->Selection().Add(Node(each));
  }
  void Insert(const std::u16string& display, const std::u16string& address, vcl::TModalResult button) {
    vcltest::ExpectModal(u"HyperlinkDialog", [=](vcl::TCustomForm& form) {
      auto& dialog = static_cast<THyperlinkDialog&>(form);
      dialog.ebDisplay->SetText(display);
      dialog.ebLink->SetText(address);
      // OK goes through the dialog's own handler so that what it does with the two texts is tested
      // as well; setting the result alone would skip it.
      if (button == vcl::mrOk)
        dialog.OnOkClick(dialog.btnOk);
      else
        dialog.SetModalResult(button);
    });
    view->OnInsertHyperlinkClick();
  }
};

TEST_F(IdeaHyperlinksTest, TheDialogSetsTheLinkAndCancelStillLeavesOneUndoStep) {
  CIdea* other = Idea(u"Methods", cq, CIdea::itAffinity);
  view->AddIdeaNode(Node(cq), other, EPlace::kAfter, nullptr);
  Select({idea, other});
  // No script is queued for this call, because with two shapes selected the dialog must not open.
  view->OnInsertHyperlinkClick();
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "two shapes: nothing, not even a snapshot";
  Select({idea});
  Insert(u"Site", u"https://example.org/a", vcl::mrOk);
  EXPECT_EQ(LinkText(idea), u"https://example.org/a");
  EXPECT_EQ(Node(idea)->Hyperlink().Label(), u"Site");
  EXPECT_EQ(Node(idea)->Hyperlink().HRef(), u"https://example.org/a");
  EXPECT_GE(Node(idea)->GetMarkerIndex(kHyperlinkMarker), 0);
  // Takes back the only step so far, so that the CanUndo below can come from nothing but the
  // cancelled dialog.
  view->OnEditUndo();
  Select({other});
  Insert(u"x", u"https://example.org/b", vcl::mrCancel);
  EXPECT_TRUE(view->UndoManager().CanUndo());
  EXPECT_EQ(LinkText(other), u"");
  // The selected idea still has an empty link, and it is passed on all the same.
  view->OnOpenHyperlinkClick();
  EXPECT_EQ(views.followed, (std::vector<std::u16string>{u""})) << "the view service decides about an empty link";
}

TEST_F(IdeaHyperlinksTest, DeletingKeepsTheCommentMarkerAndTheSwitchRoundTrips) {
  idea->SetComments(u"Why");
  idea->GetHyperlink()->SetDisplay(u"Site");
  idea->GetHyperlink()->SetLink(u"https://example.org/a");
  view->RefreshAllIdeaMarkers();
  Select({idea});
  view->OnRemoveHyperlinkClick();
  EXPECT_EQ(LinkText(idea), u"");
  EXPECT_EQ(Node(idea)->GetMarkerIndex(kHyperlinkMarker), -1);
  EXPECT_GE(Node(idea)->GetMarkerIndex(kCommentsMarker), 0);
  EXPECT_EQ(Node(idea)->Hyperlink().Label(), u"");
  // The start value is read rather than assumed, so the test holds whichever way the icons are
  // switched at first.
  const std::u16string before = Key(u"\\View\\HyperlinkIcons");
  view->OnViewIconsHyperlinkClick();
  EXPECT_NE(Key(u"\\View\\HyperlinkIcons"), before);
  view->OnViewIconsHyperlinkClick();
  EXPECT_EQ(Key(u"\\View\\HyperlinkIcons"), before);
}

}  // namespace
