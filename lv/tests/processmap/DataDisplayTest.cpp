// The data display dialog (its tree, lists, defaults, check boxes and drags) and the
// process map's data display management through it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/StringUtil.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/testkit/ColorScheme.h"

namespace {

using Defaults = std::map<std::u16string, std::u16string>;

// Drives the data display dialog directly and by simulated drags, then through the view, where OK,
// Cancel and undo are checked against the shapes and the stored defaults. A field moves between
// the dialog's tree and its side lists, so the tests look in both places after a move. Sides are
// named by positions that count from 1, while the list calls take an index from 0. The second
// fixture opens the dialog with the view's own command and arranges it from a script while it is
// modal.
class DataDisplayDialogTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    dialog = std::make_unique<TManageDataDisplayDialog>(main, ddkProcessMap, project.GetDataStore());
  }
  void TearDown() override {
    // The dialog was built on the main form and the project's data store, so it goes before the
    // base fixture is torn down.
    dialog.reset();
    FlowViewTest::TearDown();
  }
  // The rows of the list at the position as "category:field".
  std::vector<std::u16string> Rows(int position) {
    std::vector<std::u16string> rows;
    // Position p is list p - 1 for both the count and the items; a position passed unchanged would
    // read the next side's rows.
    for (int i = 0; i < dialog->GetListItemCount(position - 1); ++i) {
      std::u16string category, field;
      int at = 0;
      dialog->GetListItem(position - 1, i, category, field, at);
      rows.push_back(category + u":" + field);
    }
    return rows;
  }
  // FieldNode gives null for a field that is not in the tree, and the pointer becomes the answer.
  bool InTree(const char16_t* category, const char16_t* field) { return dialog->FieldNode(category, field); }

  std::unique_ptr<TManageDataDisplayDialog> dialog;
};

TEST_F(DataDisplayDialogTest, TheTreeListsTheFieldsNotShownAndTakesEachBackOnce) {
  EXPECT_TRUE(InTree(u"activity", u"cycletime"));
  EXPECT_TRUE(InTree(u"xvariable", u"name"));
  for (auto [category, field] : {std::pair{u"activity", u"caption"},
                                 {u"activity", u"processmap"},
                                 {u"xvariable", u"comments"},
                                 {u"yvariable", u"activity"}})
    EXPECT_FALSE(InTree(category, field)) << platform::ToUtf8(field) << " is never offered";
  // A node is looked up by its field name, while the text it shows can be quite different. Lookups
  // must not use the shown text.
  EXPECT_EQ(dialog->FieldNode(u"activity", u"units")->Text(), u"Cycle Time with Units");

  dialog->AddListItem(u"activity", u"cycletime", apRight);
  dialog->AddListItem(u"nocategory", u"name", apRight);
  dialog->AddListItem(u"activity", u"cost", 7);
  // Only the first of the three calls adds a row: the second names an unknown category and the
  // third an unknown position.
  EXPECT_EQ(Rows(apRight), std::vector<std::u16string>{u"activity:cycletime"});
  EXPECT_FALSE(InTree(u"activity", u"cycletime"));
  // A refused row must leave its field in the tree, or the field would be in neither place and
  // could not be chosen again.
  EXPECT_TRUE(InTree(u"activity", u"cost")) << "no list at position 7";

  dialog->AddField(u"activity", u"cycletime");
  // The second return of the same field must find the node already there and add no other.
  dialog->AddField(u"activity", u"cycletime");
  int copies = 0;
  // GetNext walks the whole tree through all levels, so a second node would be counted wherever it
  // had been put.
  for (vcl::TTreeNode* node = dialog->tvGlobalData->Items().GetFirstNode(); node; node = node->GetNext())
    copies += node->Text() == dialog->FieldNode(u"activity", u"cycletime")->Text();
  EXPECT_EQ(copies, 1);

  // Every level stays in alphabetical order.
  vcl::TTreeNode* category = dialog->tvGlobalData->Items().GetFirstNode();
  for (vcl::TTreeNode* node = category->GetFirstChild(); node && node->GetNextSibling(); node = node->GetNextSibling())
    EXPECT_LE(groundwork::CompareStringA(node->Text().c_str(), node->GetNextSibling()->Text().c_str()), 0);
}

TEST_F(DataDisplayDialogTest, WithoutAProjectTheTreeStaysEmptyAndNothingIsAdded) {
  // Built without a data store, so there are no field definitions to fill the tree or to accept a
  // row.
  TManageDataDisplayDialog lonely(main, ddkProcessMap);
  EXPECT_EQ(lonely.tvGlobalData->Items().Count(), 0);
  lonely.AddListItem(u"activity", u"cycletime", apAbove);
  EXPECT_EQ(lonely.GetListItemCount(0), 0);
}

TEST_F(DataDisplayDialogTest, DefaultsLoadByTypeNameAndSide) {
  // The last part of a key is the side, and a value is a category with its fields:
  // "activity:cycletime|cost" becomes the two rows activity:cycletime and activity:cost. The
  // second key is picked up for the process type as well, because "VsmProcess" contains "Process".
  dialog->SetDefaults({{u"\\Defaults\\Display\\Process\\Left", u"activity:cycletime|cost"},
                       {u"\\Defaults\\Display\\VsmProcess\\Top", u"activity:vapct"},
                       {u"\\Defaults\\Display\\Process\\Middle", u"activity:units"},
                       {u"\\Defaults\\Display\\Decision\\Top", u"activity:nvapct"}});
  for (int type : {ddtSelectedShapes, ddtProcess, ddtDecision, ddtAll}) dialog->AddDefaultType(u"kind", type);
  // A type that is already present and an empty caption are both refused, so the four types of the
  // loop stay the only entries.
  dialog->AddDefaultType(u"again", ddtProcess);
  dialog->AddDefaultType(u"", ddtVsmAll);
  EXPECT_EQ(dialog->cbDefaultType->Items().Count(), 4) << "one entry per type, none without a caption";

  dialog->SelectDefaultType(ddtProcess);
  EXPECT_EQ(dialog->GetDefaultType(), ddtProcess);
  EXPECT_EQ(Rows(apLeft), (std::vector<std::u16string>{u"activity:cycletime", u"activity:cost"}));
  EXPECT_EQ(Rows(apAbove), std::vector<std::u16string>{u"activity:vapct"}) << "a key holding the name anywhere";
  EXPECT_TRUE(Rows(apBelow).empty() && Rows(apRight).empty()) << "an unknown side word is no list";
  // The units field stood only under the unknown side "Middle". It was not loaded anywhere and
  // therefore stays on offer.
  EXPECT_TRUE(InTree(u"activity", u"units"));

  dialog->SelectDefaultType(ddtDecision);
  EXPECT_EQ(dialog->GetDefaultType(), ddtDecision);
  // The two rows are still those of the process default; the stored decision default has only a
  // Top side.
  EXPECT_EQ(Rows(apLeft).size(), 2u) << "selecting decision in code loads nothing";
  dialog->SelectDefaultType(99);
  EXPECT_EQ(dialog->GetDefaultType(), ddtSelectedShapes) << "an unknown type selects the first entry";
}

TEST_F(DataDisplayDialogTest, TheCheckBoxesFollowTheSelectionsShapeType) {
  TFlowView* view = Open();
  TFlowShape* process = AddShape(view, ntRectangle, "Cut");
  TFlowShape* other = AddShape(view, ntDiamond, "OK?", 4320);
  struct Case {
    const char* what;
    TFlowShape* shape;
    std::vector<TFlowItem*> items;
    int targets;
  };
  // The expected value is a set of flags. One shape gives the selection plus its own kind, and a
  // mixed selection drops the kind even though a process shape is current. With no shape only the
  // choice of all shapes is left.
  const Case cases[] = {
      {"a process shape", process, {process}, atSelectedShapes | atProcessShapes},
      {"a decision shape", other, {other}, atSelectedShapes | atInventoryShapes},
      {"two kinds", process, {process, other}, atSelectedShapes},
      {"no shape", nullptr, {}, atAllShapes},
  };
  for (const Case& c : cases) {
    dialog->SetSelection(c.shape, c.items);
    EXPECT_EQ(dialog->GetApplyTargets(), c.targets) << c.what;
    EXPECT_EQ(dialog->xbSelectedShapes->Enabled(), c.shape != nullptr) << c.what;
  }
  // On a process map the inventory box serves the decision shapes, which is why the diamond above
  // gives atInventoryShapes.
  EXPECT_EQ(dialog->xbInventoryShapes->Caption(), u"&Decision shapes");
}

TEST_F(DataDisplayDialogTest, FieldsAreDraggedOntoASideAndRowsBackToTheTree) {
  dialog->SetBounds(0, 0, 840, 800);
  dialog->Show();
  // The size and the pending messages come first, because the rectangles and page coordinates read
  // below depend on the finished layout.
  vcl::Application->ProcessMessages();
  vcl::TTreeNode* node = dialog->FieldNode(u"activity", u"cycletime");
  ASSERT_NE(node, nullptr);
  // A node that is scrolled away or under a closed parent has no usable rectangle, so it is
  // brought into view before its label is measured.
  node->MakeVisible();
  const vcl::TRect label = node->DisplayRect(/*textOnly=*/true);
  const TRect shape = dialog->PreviewShape()->GetBoundsRect();
  // The point is in page coordinates, 400 to the right of the preview shape, and is converted in
  // place to the client coordinates that the drag takes.
  vcl::TPoint right(shape.Right + 400, shape.Top + 100);
  dialog->fcFlow->PageToClient(right);
  vcltest::Drag(*dialog->tvGlobalData, {label.Left + 4, label.Top + 4}, *dialog->fcFlow, right);
  EXPECT_EQ(Rows(apRight), std::vector<std::u16string>{u"activity:cycletime"});
  EXPECT_FALSE(InTree(u"activity", u"cycletime"));
  EXPECT_EQ(dialog->DropPosition(), 0) << "reset after the drop";

  // The row is dragged back to the tree and its field returns there.
  vcl::Application->ProcessMessages();
  TFlowAnnotation* row = dialog->PreviewShape()->GetAnnotationListByPosition(apRight)->Item(0);
  const TRect bounds = row->GetBoundsRect();
  vcl::TPoint at(bounds.Left + 20, bounds.Top + bounds.Height() / 2 + dialog->fcFlow->ScrollY());
  dialog->fcFlow->PageToClient(at);
  // Checks that the computed point really hits the row, so that a wrong coordinate fails here and
  // not later as a drag that moved nothing.
  ASSERT_EQ(dialog->RowAt(at), row);
  // The drop point only has to lie in the tree. The field is then looked for under its own
  // category, wherever it was let go.
  vcltest::Drag(*dialog->fcFlow, at, *dialog->tvGlobalData, {20, 20});
  EXPECT_TRUE(Rows(apRight).empty());
  EXPECT_TRUE(InTree(u"activity", u"cycletime"));
}

// A dragged field's picture is smoothed onto transparent pixels: over a grey or a blue the
// edges of its letters blend with what is behind and keep nothing of a white key, in a
// light and a dark scheme.
TEST_F(DataDisplayDialogTest, ADraggedFieldsPictureKeepsNoKeyColourAtItsLettersEdges) {
  dialog->SetBounds(0, 0, 840, 800);
  dialog->Show();
  enum class EScheme { kLight, kDark };
  const struct {
    EScheme scheme;
    // The colour of the letters, which the fringe check needs to tell a proper blend of ink and
    // background from a trace of the key colour.
    unsigned ink;
  } cases[] = {{EScheme::kLight, 0x000000}, {EScheme::kDark, vcltest::TDarkScheme::kText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme == EScheme::kDark ? "dark scheme" : "light scheme");
    // Lives for one pass of the loop, so the dark scheme ends with the case that asked for it.
    std::optional<vcltest::TDarkScheme> dark;
    if (c.scheme == EScheme::kDark) dark.emplace();
    // Lets the controls take over the scheme before the drag makes its picture.
    vcl::Application->ProcessMessages();
    vcl::TTreeNode* node = dialog->FieldNode(u"activity", u"cycletime");
    ASSERT_NE(node, nullptr);
    node->MakeVisible();
    const vcl::TRect label = node->DisplayRect(/*textOnly=*/true);
    // The button stays down, because the drag object and its picture are there to be read only
    // while the drag is under way.
    vcltest::Drag(*dialog->tvGlobalData, {label.Left + 4, label.Top + 4}, *dialog->tvGlobalData,
                  {label.Left + 40, label.Top + 60}, 2, /*release=*/false);
    ASSERT_NE(vcl::CurrentDragObject(), nullptr);
    vcl::TDragImageList* images = vcl::CurrentDragObject()->GetDragImages();
    ASSERT_EQ(images->Count(), 1);
    // Converted before the drag is cancelled, so the checks below work on an image of their own.
    const QImage picture = gfx::ToQImage(images->Image(0));
    vcl::CancelDrag();
    for (const unsigned background : {0x808080u, 0x4060A0u}) {
      // An empty picture would have no fringe either and pass the next check; at least 20 ink
      // pixels show that there are letters to judge.
      EXPECT_GE(vcltest::InkPixels(picture, background), 20) << "the names do not show over " << std::hex << background;
      EXPECT_EQ(vcltest::KeyFringePixels(picture, c.ink, background), 0) << "over " << std::hex << background;
    }
  }
}

// The view's management of the data display through the dialog.
class DataDisplayViewTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    process = AddShape(view, ntRectangle, "Cut");
    otherProcess = AddShape(view, ntRectangle, "Mill", 4320);
    decision = AddShape(view, ntDiamond, "OK?", 7200);
    // The decision shape gets a graphic of its own, so that a shape left alone can be told from
    // one that was cleared.
    decision->DataGraphics().Add(MakeDataGraphic(u"activity", u"cost", 0));
  }
  // Runs the dialog: the script arranges it, then OK (or Cancel).
  void Manage(const std::function<void(TManageDataDisplayDialog&)>& script, vcl::TModalResult result = vcl::mrOk) {
    // The handler has to be in place before the click, since the click runs the dialog modally and
    // returns only after it has closed. For the same reason the script can be captured by
    // reference.
    vcltest::ExpectModal(u"ManageDataDisplayDialog", [&](vcl::TCustomForm& form) {
      script(static_cast<TManageDataDisplayDialog&>(form));
      form.SetModalResult(result);
    });
    view->OnManageDataDisplayClick(nullptr);
  }
  static void Arrange(TManageDataDisplayDialog& dialog) {
    // Clears what the dialog loaded from the shape or the defaults, so the lists hold exactly the
    // three rows added here.
    dialog.OnRemoveAllClick(nullptr);
    dialog.AddListItem(u"activity", u"cycletime", apRight);
    dialog.AddListItem(u"activity", u"units", apRight);
    dialog.AddListItem(u"activity", u"cost", apBelow);
  }

  TFlowView* view = nullptr;
  TFlowShape *process = nullptr, *otherProcess = nullptr, *decision = nullptr;
};

TEST_F(DataDisplayViewTest, TheSelectionAndTheProcessDefaultTakeTheArrangementInOneStep) {
  Select(view, {process});
  const int before = UndoDepth(view);
  Manage([](TManageDataDisplayDialog& dialog) {
    EXPECT_EQ(dialog.GetDefaultType(), ddtSelectedShapes);
    EXPECT_EQ(dialog.cbDefaultType->Items().Count(), 4);
    Arrange(dialog);
    dialog.xbProcessShapes->SetChecked(true);
  });
  // Three rows make two graphics, because the fields of one category on one side are joined:
  // cycletime and units on the right become a single entry.
  ASSERT_EQ(process->DataGraphics().Count(), 2);
  EXPECT_EQ(process->DataGraphics().Item(0).Tag, u"cost") << "lists are read top, left, bottom, right";
  EXPECT_EQ(process->DataGraphics().Item(1).Tag, u"cycletime|units");
  EXPECT_EQ(process->DataGraphics().Item(1).Placement, 3);
  EXPECT_EQ(otherProcess->DataGraphics().Count(), 2) << "the unselected process shape takes the new default";
  EXPECT_EQ(Value(u"\\Defaults\\Display\\Process\\Right"), u"activity:cycletime|units");
  EXPECT_EQ(Value(u"\\Defaults\\Display\\Process\\Bottom"), u"activity:cost");
  EXPECT_EQ(Value(u"\\Defaults\\Display\\Process\\Top"), u"<missing>") << "an empty side stores no key";
  ASSERT_EQ(decision->DataGraphics().Count(), 1) << "decision shapes keep theirs";
  // The changes to both process shapes and to the defaults count as one step, so the single undo
  // below has to take all of them back.
  EXPECT_EQ(UndoDepth(view), before + 1);

  view->OnEditUndo(nullptr);
  TFlowItems& nodes = view->fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    // The shapes are read from the view again and not through the pointers saved earlier. Only the
    // diamond had a graphic before the dialog, hence 1 for it and 0 for the others.
    auto* restored = static_cast<TFlowShape*>(nodes.GetItem(i));
    EXPECT_EQ(restored->DataGraphics().Count(), restored->Type() == ntDiamond ? 1 : 0) << i;
  }
}

TEST_F(DataDisplayViewTest, CancelChangesNothingAndWithoutAShapeTheDefaultsAreOffered) {
  // Stored before the undo depth is taken, so that this change is not counted against the dialog.
  view->SetDefaultDataDisplay(u"All", u"Left", u"activity:cost");
  const int before = UndoDepth(view);
  Manage(
      [](TManageDataDisplayDialog& dialog) {
        EXPECT_EQ(dialog.cbDefaultType->Items().Count(), 3) << "no selected-shapes choice";
        EXPECT_EQ(dialog.GetDefaultType(), ddtAll);
        EXPECT_EQ(dialog.GetListItemCount(apLeft - 1), 1) << "the All default is shown";
        EXPECT_FALSE(dialog.xbSelectedShapes->Enabled());
        // Empties the lists before Cancel, so that an arrangement taken over by mistake would show
        // as a lost default.
        dialog.OnRemoveAllClick(nullptr);
      },
      vcl::mrCancel);
  EXPECT_EQ(UndoDepth(view), before);
  EXPECT_EQ(Value(u"\\Defaults\\Display\\All\\Left"), u"activity:cost");

  // OK with the emptied lists removes the key.
  Manage([](TManageDataDisplayDialog& dialog) { dialog.OnRemoveAllClick(nullptr); });
  EXPECT_EQ(Value(u"\\Defaults\\Display\\All\\Left"), u"<missing>");
}

TEST_F(DataDisplayViewTest, ASelectedGroupPassesTheArrangementToItsOwnShapesOnly) {
  auto* inner = new TFlowGroup(view->fcFlow);
  view->fcFlow->Items().Add(inner);
  // The outer group holds one process shape directly and the other only through the inner group,
  // which is the difference under test.
  inner->Members().Add(otherProcess);
  auto* outer = new TFlowGroup(view->fcFlow);
  view->fcFlow->Items().Add(outer);
  outer->Members().Add(process);
  outer->Members().Add(inner);
  Select(view, {outer});
  ASSERT_EQ(view->fcFlow->SelectedItem(), outer);
  // The shape is selected beside its group and made current, so the dialog has a shape to work on.
  // It is then reached twice, by itself and as a member, and must still end with 2 graphics and
  // not 4.
  view->fcFlow->Selection().Add(process);
  view->fcFlow->SetCurrentItem(process);
  Manage([](TManageDataDisplayDialog& dialog) {
    Arrange(dialog);
    // With the box checked the arrangement would become the process default and reach the nested
    // shape that way, which would hide whether the group passed it on.
    dialog.xbProcessShapes->SetChecked(false);
  });
  EXPECT_EQ(process->DataGraphics().Count(), 2);
  EXPECT_EQ(otherProcess->DataGraphics().Count(), 0) << "a nested group's shape is left alone";
}

}  // namespace
