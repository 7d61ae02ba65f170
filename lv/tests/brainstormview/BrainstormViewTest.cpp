// The brainstorm view: construction, settings, idea nodes with the type rule, the binding
// kept through storing and reopening, a diagram that does not parse, undo and redo, and
// the layouts.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/document/DataStorage.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/TreeLayout.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/viewbase/FormatCommands.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/InterfaceIds.h"

using namespace vcl;
using namespace vcltest;

namespace {

TFlowShape* Shape(TBrainstormView& view, const CIdea* idea) { return view.FindIdeaNode(idea); }

}  // namespace

// For each kind the property map holds the name of a style, and GetDefaultStyle must answer the
// style of that name. The same idea type goes by different keys: Input in a critical-to tree, Idea
// in an idea map, Cause in a fishbone.
TEST_F(BrainstormViewTest, HelpContextAndDefaultStylesFollowTheKind) {
  struct Case {
    EBrainstormTypes kind;
    int help;
    const char16_t *cqKey, *ideaKey;
  };
  const Case cases[] = {
      {btCTTree, 190, u"\\Defaults\\Critical to", u"\\Defaults\\Input"},
      {btIdeaMap, 180, u"\\Defaults\\Central Question", u"\\Defaults\\Idea"},
      {btFishbone, 170, u"\\Defaults\\Effect", u"\\Defaults\\Cause"},
  };
  for (const Case& c : cases) {
    // The document lives for one pass of the loop, so the view on it is deleted at the end of the
    // pass, before the document goes out of scope.
    CBrainstormDocument doc;
    doc.SetType(c.kind);
    auto* view = New<TBrainstormView>(main, nullptr, &doc);
    EXPECT_EQ(view->HelpContext(), c.help) << c.kind;
    const char16_t* cq = doc.GetPropertyMap()->FindValue(c.cqKey);
    ASSERT_NE(cq, nullptr) << c.kind;
    EXPECT_EQ(std::u16string(doc.GetDefaultStyle(CIdea::itCentralQuestion)->GetName()), cq);
    EXPECT_EQ(std::u16string(doc.GetDefaultStyle(CIdea::itIdea)->GetName()),
              doc.GetPropertyMap()->FindValue(c.ideaKey));
    EXPECT_EQ(std::u16string(view->TitleStyle()->GetName()), u"Default Title");
    delete view;
  }
}

TEST_F(BrainstormViewTest, AnExistingStyleNamedLikeTheKindIsTakenAndAStaleKeyFallsBack) {
  brainstorm.SetType(btIdeaMap);
  // The user's style has to be in the document before the view is made, since opening the view is
  // what settles the default styles.
  auto* idea = new CStyle();
  idea->SetName(u"Idea");
  brainstorm.GetStyles()->Add(idea);
  // No style of this name exists in the document, so the key is stale: opening must replace its
  // value and not merely keep it because it is set.
  brainstorm.GetPropertyMap()->SetValue(u"\\Defaults\\Affinity", u"Gone");
  // Counted after the user's style went in, so the difference at the end is just what the opening
  // created. A second style named Idea would make it four instead of three.
  const int before = brainstorm.GetStyles()->GetCount();
  MakeBrainstormView();
  EXPECT_EQ(brainstorm.GetDefaultStyle(CIdea::itIdea), idea);
  EXPECT_EQ(Key(u"\\Defaults\\Idea"), u"Idea");
  EXPECT_EQ(Key(u"\\Defaults\\Affinity"), u"Default Affinity");
  // Title, affinity and central question are new; the idea style is the user's.
  EXPECT_EQ(brainstorm.GetStyles()->GetCount(), before + 3);
}

// A scroll bar that takes the focus hands it to the diagram, where the keys act on ideas.
TEST_F(BrainstormViewTest, AScrollBarThatTakesTheFocusGivesItToTheDiagram) {
  TBrainstormView* view = MakeBrainstormView();
  for (vcl::TScrollBar* bar : {view->scbHorz, view->scbVert}) {
    bar->SetFocus();
    EXPECT_TRUE(view->fcFlow->Focused()) << platform::ToUtf8(bar->Name());
    EXPECT_FALSE(bar->Focused());
  }
}

TEST_F(BrainstormViewTest, ResolveAnswersTheDocumentsProvidersOnly) {
  TBrainstormView* view = MakeBrainstormView();
  void* out = nullptr;
  EXPECT_TRUE(view->Resolve(presenters::IID_IBrainstormTypeProvider, &out));
  // The fixture sets no type, so this is also the kind a new document starts with.
  EXPECT_EQ(static_cast<IBrainstormTypeProvider*>(out)->GetType(), btFishbone);
  EXPECT_TRUE(view->Resolve(IID_INameProvider, &out));
  EXPECT_NE(out, nullptr);
  // At this point out still holds the name provider from the call before, so the null found next
  // shows that a refused request clears the pointer.
  EXPECT_FALSE(view->Resolve(GUID_NULL, &out));
  EXPECT_EQ(out, nullptr);
}

TEST_F(BrainstormViewTest, OpeningWritesTheMissingLayoutKeysOnceFromTheKindsDefaults) {
  // Set before the view opens and different from what the other keys expect, so the "3" found
  // under the direction key can be traced to the settings.
  settings->SetNumeric(u"\\General\\Brainstorm\\Brainstorm", u"LayoutDirection", 3);
  brainstorm.SetType(btIdeaMap);
  MakeBrainstormView();
  const std::pair<const char16_t*, const char16_t*> expected[] = {
      {u"\\Layout\\Type", u"1"},        {u"\\Layout\\Direction", u"3"},      {u"\\Layout\\ChangeOutlineLayout", u"1"},
      {u"\\Layout\\ChangeLevel", u"2"}, {u"\\Layout\\ShapeWidthType", u"0"}, {u"\\Layout\\GrowMaxWidth", u"1440"},
      {u"\\Layout\\FixWidth", u"1440"}, {u"\\Layout\\OverrideWidths", u"0"}, {u"\\View\\Priorities", u"1"},
      {u"\\View\\CommentIcons", u"1"},  {u"\\View\\HyperlinkIcons", u"1"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(Key(key), value) << platform::ToUtf8(key);
  // A stored value wins over the settings on the next opening.
  brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\Type", u"0");
  // The first view is still open on the same document. The direction stays at 3 because opening
  // only fills in missing keys; LayoutDirectionsOutsideTheirRangeAreMended shows a fishbone
  // bringing 3 to 1 when it is laid out.
  TBrainstormView* second = MakeBrainstormView();
  EXPECT_EQ(second->Options().layoutType, blFishbone);
  EXPECT_EQ(Key(u"\\Layout\\Direction"), u"3");
}

// The type rule of a new node under a parent, with the default captions of an idea map.
TEST_F(BrainstormViewTest, ANewNodeTakesTheTypeOfItsPlaceAndADefaultCaptionFollows) {
  brainstorm.SetType(btIdeaMap);
  TBrainstormView* view = MakeBrainstormView();
  CIdea* cq = Idea(u"Why late?", nullptr, CIdea::itCentralQuestion);
  TFlowShape* root = view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  struct Case {
    const char16_t* caption;
    CIdea::EIdeaTypes type;
    bool underAffinity;
    CIdea::EIdeaTypes expectedType;
    const char16_t* expectedCaption;
  };
  // The type follows the parent node: under the central question an idea becomes an affinity,
  // under an affinity it becomes an idea. The caption follows only if it is exactly the default of
  // the old type. "Idea" turns into "Affinity", while "idea", "Traffic" and the empty caption stay
  // as they are.
  const Case cases[] = {
      {u"Idea", CIdea::itIdea, false, CIdea::itAffinity, u"Affinity"},
      {u"idea", CIdea::itIdea, false, CIdea::itAffinity, u"idea"},  // letter case counts
      {u"Traffic", CIdea::itIdea, false, CIdea::itAffinity, u"Traffic"},
      {u"", CIdea::itIdea, false, CIdea::itAffinity, u""},
      {u"Central Question", CIdea::itCentralQuestion, true, CIdea::itIdea, u"Idea"},
      {u"Affinity", CIdea::itAffinity, true, CIdea::itIdea, u"Idea"},
  };
  CIdea* affinity = Idea(u"People", cq, CIdea::itAffinity);
  TFlowShape* affinityNode = view->AddIdeaNode(root, affinity, EPlace::kAfter, nullptr);
  for (const Case& c : cases) {
    // The idea is made without a parent, so the node it is placed under is what decides its new
    // type.
    CIdea* idea = Idea(c.caption, nullptr, c.type);
    TFlowShape* node = view->AddIdeaNode(c.underAffinity ? affinityNode : root, idea, EPlace::kAfter, nullptr);
    EXPECT_EQ(idea->GetType(), c.expectedType) << platform::ToUtf8(c.caption);
    EXPECT_EQ(std::u16string(idea->GetCaption()), c.expectedCaption) << platform::ToUtf8(c.caption);
    EXPECT_EQ(node->GetPlainText(), c.expectedCaption);
  }
  // Code that builds nodes in bulk switches the item-changed handler off and on again. An odd
  // number of switches would leave it off, and later edits in the diagram would go unnoticed.
  EXPECT_TRUE(view->ItemChangedEventsOn()) << "every bulk path toggles an even number of times";
}

TEST_F(BrainstormViewTest, WidthSettingsGiveTheNodeItsWidth) {
  // Each type picks another source for the width: 0 takes GrowMaxWidth, here 2000, 1 takes
  // FixWidth, here 1700, and 2 ignores both and takes the built-in default. The two stored widths
  // differ so that a mix-up shows.
  const std::pair<const char16_t*, int> cases[] = {{u"0", 2000}, {u"1", 1700}, {u"2", kDefaultIdeaWidth}};
  for (const auto& [type, width] : cases) {
    CBrainstormDocument doc;
    doc.GetPropertyMap()->SetValue(u"\\Layout\\ShapeWidthType", type);
    doc.GetPropertyMap()->SetValue(u"\\Layout\\GrowMaxWidth", u"2000");
    doc.GetPropertyMap()->SetValue(u"\\Layout\\FixWidth", u"1700");
    TBrainstormView* view = MakeBrainstormView(&doc);
    auto* idea = new CIdea(&doc);
    EXPECT_EQ(view->AddIdeaNode(nullptr, idea, EPlace::kAfter, nullptr)->GetWidth(), width) << platform::ToUtf8(type);
    // The view goes before the document it shows, which ends with this pass of the loop.
    view->Close();
    delete view;
  }
}

// A tree built in one view, stored, and reopened in another: the nodes carry the binding.
class BrainstormStoredTreeTest : public BrainstormViewTest {
 protected:
  // Makes seven ideas in the shown document: the central question, two affinities, three ideas
  // under them and one loose idea without a parent. A node is added for the central question only,
  // and its sub-ideas follow. The loose idea gets no node, so the diagram merely lists it as
  // unassigned. CommitEdits stores the diagram before the view is deleted.
  void BuildAndStore() {
    TBrainstormView* view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    Idea(u"Shifts", people);
    Idea(u"Checklist", methods);
    loose = Idea(u"Loose end");
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->CommitEdits(ECommitEdits::kEndEditing);
    delete view;
  }
  // The tree stored as a view lays it out (the store above keeps the shapes where they were
  // put down; an untouched open lays them out without storing them).
  void BuildAndStoreLaidOut() {
    // A second view opens the stored tree and lays it out. Its XML is taken while the view lives
    // and put into the document after the view is gone, so no view is open on the document when
    // its diagram is replaced.
    BuildAndStore();
    TBrainstormView* view = MakeBrainstormView();
    std::string laidOut;
    view->Flow()->Items().SaveToXml(laidOut, /*reset=*/false);
    delete view;
    shown->GetData()->SetUTF8(laidOut.c_str());
  }
  // Each build sets these anew, so they point into the tree built last.
  CIdea *cq = nullptr, *people = nullptr, *methods = nullptr, *training = nullptr, *loose = nullptr;
};

TEST_F(BrainstormStoredTreeTest, ReopeningRebuildsTheSameTreeFromTheNodes) {
  BuildAndStore();
  const std::string stored = brainstorm.GetData()->GetUTF8();
  // Scrambled in the document: the stored diagram is the master of the tree.
  people->GetSubIdeas()->Remove(training);
  // Training now sits under Methods in the document, while the stored diagram still has it under
  // People. Reopening has to side with the diagram.
  methods->GetSubIdeas()->Add(training);
  // Cleared after the scrambling, so that the flag checked below speaks for the opening alone.
  CRuntimeManager::Instance().SetDirty(false);
  TBrainstormView* view = MakeBrainstormView();
  EXPECT_EQ(training->GetParent(), people);
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "opening a view changes nothing";
  TFlowShape* node = Shape(*view, training);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ID, groundwork::GUIDToString(training->GetPersistID(), true));
  // Two kinds of reference are kept on a node: its own idea by persistent GUID in the ID, the
  // parent idea by its tag written as a decimal number.
  EXPECT_EQ(node->GetProperty(kParentProperty), std::to_string(people->GetTag()));
  // The central question's node carries the list of unassigned ideas. With one loose idea the list
  // is just that idea's GUID.
  EXPECT_EQ(Shape(*view, cq)->GetProperty(kUnassignedListProperty),
            platform::ToUtf8(groundwork::GUIDToString(loose->GetPersistID(), true)));
  EXPECT_NE(stored.find("UnassignedList"), std::string::npos);
}

// Reopened, the stored tree is the map as opened, and the open writes no copy of it to know
// that: closed untouched it stores nothing and leaves the project unchanged, while each kind
// of edit is a change that is stored (a delete undone too: the idea brought back is a new
// one).
TEST_F(BrainstormStoredTreeTest, OnlyAnEditedReopenedMapIsAChangeAtItsClose) {
  // Makes the named idea's node the only selected one, since the commands below act on the
  // selection. It looks the idea up by caption in the view's own document because each case builds
  // a new document.
  const auto select = [](TBrainstormView& view, const char16_t* caption) {
    view.Flow()->Selection().Clear();
    TFlowShape* node = view.FindIdeaNode(static_cast<CBrainstormDocument*>(view.GetDocument())->GetIdea(caption));
    view.Flow()->Selection().Add(node);
    return node;
  };
  const auto centre = [](TFlowShape* node) {
    const TRect box = node->GetBoundsRect();
    return TPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  };
  struct Case {
    const char* what;
    // Left null for the untouched case, so c.edit also tells below whether a change is expected.
    std::function<void(TBrainstormView&)> edit;
  } cases[] = {
      {"untouched", nullptr},
      {"renamed", [&](TBrainstormView& view) { select(view, u"Training")->SetText("Staffing"); }},
      {"sized",
       [&](TBrainstormView& view) {
         TFlowShape* node = select(view, u"Training");
         // Widened relative to its present width, so the size changes whatever width the layout
         // gave the node.
         node->SetWidth(node->GetWidth() + 720);
       }},
      {"made bold",
       [&](TBrainstormView& view) {
         select(view, u"Shifts");
         view.OnFormatEvent(fcBold);
       }},
      {"given an idea",
       [&](TBrainstormView& view) {
         select(view, u"Methods");
         view.OnInsertIdeaClick();
         // Ends the caption edit, so that the new idea is complete before the commit that follows.
         view.Flow()->EndEdit();
       }},
      {"an idea deleted",
       [&](TBrainstormView& view) {
         select(view, u"Checklist");
         view.OnEditDeleteClick();
       }},
      {"an idea deleted and the delete undone",
       [&](TBrainstormView& view) {
         select(view, u"Checklist");
         view.OnEditDeleteClick();
         view.OnEditUndo();
       }},
      {"pasted into",
       [&](TBrainstormView& view) {
         select(view, u"Shifts");
         view.OnClickIdeaCopy();
         select(view, u"Methods");
         view.OnClickIdeaPaste();
       }},
      {"an idea dragged",
       [&](TBrainstormView& view) {
         // The drop point is the middle of the Methods node, measured first; selecting Shifts then
         // decides what is dragged there.
         const TPoint onto = centre(view.FindIdeaNode(shown->GetIdea(u"Methods")));
         select(view, u"Shifts");
         view.OnDiagramDragDrop(onto);
       }},
  };
  for (const Case& c : cases) {
    CBrainstormDocument doc;
    // The helpers build ideas and open views on whatever shown points to, so it is turned to this
    // case's document first. It goes back to the fixture's document at the end of the pass, before
    // doc is destroyed.
    shown = &doc;
    BuildAndStoreLaidOut();
    // Taken together with the cleared dirty flag after the tree was built and before the view
    // opens, so both checks below measure only the opening, the edit and the commit.
    const std::string stored = doc.GetData()->GetUTF8();
    CRuntimeManager::Instance().SetDirty(false);
    TBrainstormView* view = MakeBrainstormView();
    // Possible only because the tree was stored laid out: the layout done on opening finds nothing
    // to move. The next test shows one write when it does.
    EXPECT_EQ(view->Flow()->Items().Writes(), 0u) << c.what << ": the open writes no copy of the map";
    if (c.edit) c.edit(*view);
    view->CommitEdits(ECommitEdits::kEndEditing);
    EXPECT_EQ(CRuntimeManager::Instance().IsDirty(), c.edit != nullptr) << c.what;
    EXPECT_EQ(doc.GetData()->GetUTF8() != stored, c.edit != nullptr) << c.what;
    delete view;
    shown = &brainstorm;
  }
}

// A stored map that its open lays out anew (a shape off its place, a node without the hint
// the layout gives it) is written out on opening: that is the map as opened, and closing it
// untouched is still no change.
TEST_F(BrainstormStoredTreeTest, AMapItsOpenLaysOutAnewIsNoChangeClosedUntouched) {
  struct Case {
    const char* what;
    std::string_view find, replace;
  } cases[] = {
      {"a shape off its place", " Left=\"", " Left=\"9"},
      {"a hint not yet written", " LayoutHint=\"1\"", " LayoutHint=\"0\""},
  };
  for (const Case& c : cases) {
    CBrainstormDocument doc;
    shown = &doc;
    BuildAndStoreLaidOut();
    std::string stored = doc.GetData()->GetUTF8();
    const std::size_t at = stored.find(c.find);
    ASSERT_NE(at, std::string::npos) << c.what;
    // Only the first match in the XML is altered. For the shape a digit is put in front of its
    // position, so a Left of 1200 would become 91200, far from where the layout wants it.
    stored.replace(at, c.find.size(), c.replace);
    doc.GetData()->SetUTF8(stored.c_str());
    CRuntimeManager::Instance().SetDirty(false);
    TBrainstormView* view = MakeBrainstormView();
    // The one write is the copy taken once the layout has changed the map. Later comparisons go
    // against that copy and not against the stored text, which is why the commit finds no change.
    EXPECT_EQ(view->Flow()->Items().Writes(), 1u) << c.what << ": the open changed the map";
    view->CommitEdits(ECommitEdits::kEndEditing);
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << c.what;
    // The document keeps the altered text: the new layout lives in the view and is not stored
    // without an edit.
    EXPECT_EQ(doc.GetData()->GetUTF8(), stored) << c.what;
    delete view;
    shown = &brainstorm;
  }
}

TEST_F(BrainstormStoredTreeTest, AnIdeaWhoseNodeVanishedGoesUnlessItIsListedAsUnassigned) {
  BuildAndStore();
  TBrainstormView* view = MakeBrainstormView();
  // The loose end is named as unassigned but now has a parent; Shifts loses its node.
  methods->GetSubIdeas()->Add(loose);
  // A shape's links are removed before the shape itself. Removing a link shortens the list, so the
  // loop takes index 0 until none is left instead of counting up.
  TFlowShape* shifts = Shape(*view, brainstorm.GetIdea(u"Shifts"));
  while (shifts->Links().GetCount() > 0) view->Flow()->Items().Remove(shifts->Links().GetItem(0), /*free=*/true);
  view->Flow()->Items().Remove(shifts, /*free=*/true);
  // Restoring carries the diagram over to the ideas. Shifts has neither a node nor a place in the
  // unassigned list and is dropped; the loose idea is listed, so it survives and loses the parent
  // it was just given.
  view->SyncIdeasWithDiagram(ESyncMode::kRestore);
  EXPECT_EQ(brainstorm.GetIdea(u"Shifts"), nullptr);
  EXPECT_EQ(brainstorm.GetIdea(u"Loose end"), loose);
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_EQ(training->GetParent(), people);
}

// Unlike the shape maps, a brainstorm records its steps whether or not its view is the
// main window's active child.
TEST_F(BrainstormViewTest, ASnapshotIsRecordedEvenWhenTheViewIsNotTheActiveChild) {
  TBrainstormView* view = MakeBrainstormView();
  // Making a second view activates it, which takes the first one out of the active place. The
  // assertion after it guards that precondition.
  MakeBrainstormView();
  ASSERT_NE(main->ActiveMDIChild(), view);
  view->SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  EXPECT_TRUE(view->UndoManager().CanUndo());
}

TEST_F(BrainstormViewTest, UndoOfAnInsertionDropsTheIdeaAndRedoBringsANewOne) {
  TBrainstormView* view = MakeBrainstormView();
  CIdea* cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
  TFlowShape* root = view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  // The state before the insertion, with the central question alone, which the undos must come
  // back to.
  view->SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  CIdea* cause = Idea(u"Heat", cq);
  cause->SetPriority(CIdea::ipHigh);
  // Copied now, because undo drops the idea and the pointer to it must not be used afterwards.
  const int tag = cause->GetTag();
  view->AddIdeaNode(root, cause, EPlace::kAfter, nullptr);
  view->SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  view->SaveUndoState(CSimpleUndoRedo::urtSnapshot);  // the same diagram: dropped
  // Three snapshots were asked for and two kept, so two undos use them up. Had the duplicate been
  // kept, CanUndo would still answer true below.
  view->OnEditUndo();
  view->OnEditUndo();
  EXPECT_EQ(brainstorm.GetIdea(u"Heat"), nullptr);
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 1);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  view->OnEditRedo();
  view->OnEditRedo();
  // Looked up by caption because redo makes a new object. Tag and priority must come back with it,
  // and its type is affinity although it was made as a plain idea, since it sits directly under
  // the central question.
  CIdea* back = brainstorm.GetIdea(u"Heat");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetTag(), tag);
  EXPECT_EQ(back->GetPriority(), CIdea::ipHigh);
  EXPECT_EQ(back->GetParent(), brainstorm.GetCQ());
  EXPECT_EQ(back->GetType(), CIdea::itAffinity);
}

TEST_F(BrainstormViewTest, LayoutDirectionsOutsideTheirRangeAreMended) {
  struct Case {
    const char16_t *type, *direction;
    int expected;
  };
  // The range depends on the layout type. For type 0 a direction of 3 is out of range and becomes
  // 1; for type 1 a direction of 7 becomes 0, while 2 is valid and stays.
  const Case cases[] = {{u"0", u"3", 1}, {u"1", u"7", 0}, {u"1", u"2", 2}};
  for (const Case& c : cases) {
    CBrainstormDocument doc;
    doc.GetPropertyMap()->SetValue(u"\\Layout\\Type", c.type);
    doc.GetPropertyMap()->SetValue(u"\\Layout\\Direction", c.direction);
    TBrainstormView* view = MakeBrainstormView(&doc);
    // A central question is needed here, because LayoutDiagram leaves a diagram without one alone
    // and the direction would not be mended.
    auto* cq = new CIdea(&doc);
    cq->SetType(CIdea::itCentralQuestion);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
    EXPECT_EQ(view->Options().layoutDirection, c.expected) << platform::ToUtf8(c.direction);
    delete view;
  }
}

TEST_F(BrainstormViewTest, ADiagramWithoutACentralQuestionIsNotLaidOut) {
  TBrainstormView* view = MakeBrainstormView();
  TFlowShape* node = view->AddIdeaNode(nullptr, Idea(u"Alone"), EPlace::kAfter, nullptr);
  // An arbitrary position that a layout would be expected to change, so finding it again shows
  // that nothing was moved.
  node->SetLeft(5000);
  view->LayoutDiagram();
  EXPECT_EQ(node->GetLeft(), 5000);
  EXPECT_EQ(view->Flow()->Layout(), nullptr);
}
