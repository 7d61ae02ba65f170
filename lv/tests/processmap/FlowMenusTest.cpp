// The process-map view's menus: the merged Insert, Format, Actions and View items and the
// diagram's context menu, their states read back after a command-state pass for each kind
// of selection, and their clicks reaching the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"

namespace {

// What an item shows after a command-state pass.
enum class EItem { kEnabled, kDisabled, kShown, kHidden, kChecked, kUnchecked };

// One expected property of one item. An item with two properties to check takes two entries, as
// miShowDataLabels does for one shape: shown, then checked.
struct TItemState {
  const char16_t* item;
  EItem state;
  const char16_t* caption = nullptr;  // checked as well when given
};

// Each test starts from a fresh map holding one item of each kind the menus tell apart: plain
// shapes, a straight and a re-routed connector, a department, a shape with a picture, a shape with
// a link and a group. The tests pick selections from these, run the command-state pass and read
// the items by name.
class FlowMenusTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    a = AddShape(view, ntRectangle, "A");
    b = AddShape(view, ntRectangle, "B", 4320);
    c = AddShape(view, ntRectangle, "C", 7200);
    line = AddLink(a, b, ltLine);
    // The link type alone marks the route as changed, so no drag is needed before the reroute
    // items apply.
    tweaked = AddLink(b, c, ltOrthogonalTweaked);
    department = new TFlowDepartment(view->fcFlow);
    view->fcFlow->Items().Add(department);
    pictured = AddShape(view, ntRectangle, "Pictured", 1440, 4320);
    vcl::TBitmap bitmap;
    bitmap.SetSize(8, 8);
    vcl::TPicture picture;
    picture.SetGraphic(&bitmap);
    pictured->SetPicture(picture);
    linked = AddShape(view, ntRectangle, "Linked", 4320, 4320);
    // The link is set on the shape's activity, not on the shape.
    ActivityOf(linked)->GetHyperlink()->SetupHyperlink(u"Site", u"https://example.org/", nullptr);
    Select(view, {AddShape(view, ntRectangle, "D", 1440, 7200), AddShape(view, ntRectangle, "E", 4320, 7200)});
    view->fcFlow->GroupSelection();
    // Grouping leaves the new group as the selected item, which is how the fixture gets hold of
    // it. The group therefore stays selected when a test body begins, and a test that needs
    // another selection must set it.
    group = view->fcFlow->SelectedItem();
  }
  // Connects the right side of one shape to the left side of the other and adds the link to the
  // chart's items. The returned pointer is for selecting it later and is not deleted here.
  TFlowLink* AddLink(TFlowShape* from, TFlowShape* to, TLinkType type) {
    auto* link = new TFlowLink(view->fcFlow, type, from, hfRight, to, hfLeft, /*withCaption=*/false);
    view->fcFlow->Items().Add(link);
    return link;
  }
  vcl::TMenuItem& Item(const char16_t* name) {
    vcl::TMenuItem* item = view->MenuItem(name);
    EXPECT_NE(item, nullptr) << lvtest::Utf8(name);
    return *item;
  }
  // Checks one property and leaves the others alone, so a hidden item is not also tested for being
  // disabled. Failures are not fatal: the rest of a row is still checked, and the message names
  // the row and the item.
  void Expect(const TItemState& expected, const char* what) {
    vcl::TMenuItem& item = Item(expected.item);
    const std::string where = std::string(what) + ": " + lvtest::Utf8(expected.item);
    switch (expected.state) {
      case EItem::kEnabled: EXPECT_TRUE(item.Enabled()) << where; break;
      case EItem::kDisabled: EXPECT_FALSE(item.Enabled()) << where; break;
      case EItem::kShown: EXPECT_TRUE(item.Visible()) << where; break;
      case EItem::kHidden: EXPECT_FALSE(item.Visible()) << where; break;
      case EItem::kChecked: EXPECT_TRUE(item.Checked()) << where; break;
      case EItem::kUnchecked: EXPECT_FALSE(item.Checked()) << where; break;
    }
    // Captions are compared with their accelerator marks, so "&Copy" and "Copy" would differ. They
    // are turned into UTF-8 to be readable in a failure message.
    if (expected.caption) {
      EXPECT_EQ(lvtest::Utf8(item.Caption()), lvtest::Utf8(expected.caption)) << where;
    }
  }

  TFlowView* view = nullptr;
  TFlowShape *a = nullptr, *b = nullptr, *c = nullptr, *pictured = nullptr, *linked = nullptr;
  TFlowLink *line = nullptr, *tweaked = nullptr;
  TFlowDepartment* department = nullptr;
  // Holds shapes D and E, which have no pointers of their own.
  TFlowItem* group = nullptr;
};

using E = EItem;

TEST_F(FlowMenusTest, ItemStatesFollowTheSelection) {
  struct Case {
    const char* what;
    std::vector<TFlowItem*> selection;
    std::vector<TItemState> states;
  };
  // The table is built in the test body because SetUp has only then filled in the item pointers.
  // Rows grow the selection to find where commands switch: aligning is off for one shape and on
  // for two, spacing is off for two and on for three, and adding a department to the three turns
  // both off again.
  const Case cases[] = {
      {"nothing",
       {},
       {{u"miCopy", E::kEnabled, u"&Copy Process Map"},
        {u"miFormatText", E::kDisabled},
        {u"miFormatFill1", E::kDisabled},
        {u"miShapeBringToFront", E::kDisabled},
        {u"miInsertProcessData", E::kDisabled},
        {u"miEditText", E::kDisabled, u"&Edit Text"},
        {u"miShowDataLabels", E::kHidden},
        {u"miPositionLabel", E::kHidden},
        {u"miInsertShapeStart", E::kEnabled},
        {u"miInsertPhase", E::kEnabled}}},
      {"one shape",
       {a},
       {{u"miCopy", E::kEnabled, u"&Copy"},
        {u"miFormatLines", E::kEnabled},
        {u"miFormatPainter", E::kEnabled},
        {u"miInsertProcessData", E::kEnabled},
        {u"miProcessData", E::kEnabled},
        {u"miEditText", E::kEnabled},
        {u"miShapeAlignLeft", E::kDisabled},
        {u"miShapeSizeFitToText", E::kDisabled},
        {u"miShapeFitToTextHeight", E::kEnabled},
        {u"miShapeRotateLeft", E::kEnabled},
        {u"miShapeChangeDecision", E::kEnabled},
        {u"miShapeGroup", E::kDisabled},
        {u"miShapeUngroup", E::kDisabled},
        {u"miFormatPictureLayoutCenter", E::kDisabled},
        {u"miShowDataLabels", E::kShown},
        {u"miShowDataLabels", E::kChecked},
        {u"miDiagramHyperlink", E::kEnabled, u"&Hyperlink..."},
        {u"miInsertHyperlink", E::kEnabled},
        {u"miDiagramOpenHyperlink", E::kHidden},
        {u"miRerouteConnector", E::kHidden}}},
      // One node of two items: no single activity, while the painter still takes one node.
      {"a shape and a connector",
       {a, line},
       {{u"miInsertProcessData", E::kDisabled},
        {u"miInsertHyperlink", E::kDisabled},
        {u"miDiagramHyperlink", E::kDisabled},
        {u"miFormatPainter", E::kEnabled},
        {u"miEditText", E::kDisabled},
        {u"miPositionLabel", E::kShown},
        {u"miShapeRerouteConnector", E::kDisabled},
        {u"miShapeAlignLeft", E::kDisabled}}},
      {"two shapes",
       {a, b},
       {{u"miShapeAlignBottom", E::kEnabled},
        {u"miShapeSizeWidth", E::kEnabled},
        {u"miShapeSizeFitToText", E::kEnabled},
        {u"miShapeSpacingAcrossEdges", E::kDisabled},
        {u"miShapeGroup", E::kEnabled},
        {u"miFormatPainter", E::kDisabled}}},
      {"three shapes", {a, b, c}, {{u"miShapeSpacingDownEdges", E::kEnabled}, {u"miShapeAlignMiddle", E::kEnabled}}},
      {"three shapes and a department",
       {a, b, c, department},
       {{u"miShapeAlignLeft", E::kDisabled},
        {u"miShapeSizeBoth", E::kDisabled},
        {u"miShapeSpacingDownEdges", E::kDisabled},
        {u"miShapeFitToTextBoth", E::kDisabled},
        {u"miShapeSendToBack", E::kDisabled},
        {u"miShapeGroup", E::kDisabled},
        {u"miShapeChangeStart", E::kDisabled},
        {u"miShapeRotateRight", E::kDisabled},
        {u"miShapeRotateText", E::kEnabled},
        {u"miFormatText", E::kEnabled}}},
      {"a group",
       {group},
       {{u"miShapeUngroup", E::kEnabled},
        {u"miShapeChangeProcess", E::kEnabled},
        {u"miShapeRotateLeft", E::kDisabled},
        {u"miFormatPainter", E::kDisabled},
        {u"miEditText", E::kDisabled}}},
      {"a shape with a picture", {pictured}, {{u"miFormatPictureLayoutStretch", E::kEnabled}}},
      {"a connector whose route was changed",
       {tweaked},
       {{u"miShapeRerouteConnector", E::kEnabled},
        {u"miRerouteConnector", E::kShown},
        {u"miPositionLabel", E::kShown},
        {u"miShowDataLabels", E::kHidden}}},
      {"a shape with a link",
       {linked},
       {{u"miDiagramHyperlink", E::kEnabled, u"Edit &Hyperlink..."},
        {u"miDiagramOpenHyperlink", E::kShown},
        {u"miDiagramRemoveHyperlink", E::kShown}}},
  };
  for (const Case& row : cases) {
    // The rows share one view, so the last row's items must go before this row's are added.
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : row.selection) view->fcFlow->Selection().Add(item);
    // The current item is set apart from the selection and would otherwise still be the previous
    // row's. The empty row needs null, since front() must not be called on an empty vector.
    view->fcFlow->SetCurrentItem(row.selection.empty() ? nullptr : row.selection.front());
    // Item states are read as this pass leaves them, so it must follow the selection change and
    // come before the checks.
    view->OnUpdateCommands();
    for (const TItemState& state : row.states) Expect(state, row.what);
  }
}

TEST_F(FlowMenusTest, EditingModesAndViewTogglesShowInTheItems) {
  Select(view, {a});
  view->fcFlow->StartEdit();
  // Fatal, because the steps below work on the open editor.
  ASSERT_TRUE(view->fcFlow->IsEditing());
  view->OnUpdateCommands();
  Expect({u"miCopy", E::kEnabled}, "editing with the text selected");
  // Cut and copy follow the editor's selection while text is edited.
  view->fcFlow->Editor().SetSelLength(0);
  // A second pass is needed to carry the emptied text selection to the items: Copy goes from
  // enabled to disabled with the edit still open.
  view->OnUpdateCommands();
  for (const TItemState& state : std::vector<TItemState>{{u"miEditText", E::kEnabled, u"Exit &Edit Text"},
                                                         {u"miCopy", E::kDisabled},
                                                         {u"miCut", E::kDisabled},
                                                         {u"miFormatStyle", E::kDisabled},
                                                         // a tool taken ends the edit, keeping its text
                                                         {u"miInsertShapeEnd", E::kEnabled},
                                                         {u"miInsertConnectorStraight", E::kEnabled},
                                                         {u"miInsertPicture", E::kDisabled},
                                                         {u"miShapeRotateText", E::kDisabled}})
    Expect(state, "editing");
  view->fcFlow->EndEdit();

  // The handlers are called directly, and each flips its setting once: multi-insert goes on, the
  // ruler and the data graphics go off.
  view->OnLockMode(nullptr);
  view->OnViewRulerClick(nullptr);
  view->OnViewProcessDataShowClick(nullptr);
  view->OnUpdateCommands();
  Expect({u"miInsertLock", E::kChecked}, "multi-insert");
  Expect({u"miViewRuler", E::kUnchecked}, "ruler off");
  Expect({u"miViewProcessDataShow", E::kUnchecked}, "data graphics off");
  // No handler touched the comment icons, so they still show their initial state after the other
  // toggles.
  Expect({u"miViewIconsComments", E::kChecked}, "comment icons on");
  EXPECT_TRUE(view->actBirdsEyeView->Enabled()) << "the map has items";
  EXPECT_FALSE(view->actBirdsEyeView->Checked());
}

TEST_F(FlowMenusTest, ClicksReachTheViewAndTheContainersAreFoundByName) {
  EXPECT_EQ(view->GetMenuContainer(u"MAIN"), view->tbiMain);
  EXPECT_EQ(view->GetMenuContainer(u"view"), view->tbiView);
  EXPECT_EQ(view->GetMenuContainer(u"format"), nullptr);

  view->OnUpdateCommands();
  vcltest::ClickItem(*view, u"miInsertShapeDecision");
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(view->fcFlow->NodeType, ntDiamond);
  // Goes back to the select tool, so the shape tool does not stay active for the steps that
  // follow.
  vcltest::ClickItem(*view, u"miInsertSelect");

  Select(view, {a});
  view->OnUpdateCommands();
  vcltest::ClickItem(*view, u"miShapeChangeStart");
  // Read through the pointer from SetUp: the command changes the existing shape rather than
  // putting another in its place.
  EXPECT_EQ(a->Type(), ntTerminator) << "Start is the terminator shape";
  EXPECT_EQ(GetShapeCode(a), 1);

  // Edit Text starts and ends the text editor of the selected shape.
  view->OnUpdateCommands();
  vcltest::ClickItem(*view, u"miEditText");
  EXPECT_TRUE(view->fcFlow->IsEditing());
  // The same item is clicked again with no command-state pass in between, and this time it ends
  // the edit.
  vcltest::ClickItem(*view, u"miEditText");
  EXPECT_FALSE(view->fcFlow->IsEditing());
}

TEST_F(FlowMenusTest, TheContextMenuTakesTheSelectionItOpensOn) {
  view->fcFlow->Selection().Clear();
  view->OnUpdateCommands();
  // Without this the test would prove nothing: Delete has to be disabled before the menu opens.
  ASSERT_FALSE(Item(u"miDelete").Enabled());
  // Selected after the last pass: the menu's own pass enables Delete.
  Select(view, {c});
  const int before = view->fcFlow->Items().GetCount();
  // The choice is set up before the menu opens, because the menu is shown and answered within the
  // ContextPopup call below.
  vcltest::ExpectPopup(u"pmView", u"miDelete");
  EXPECT_TRUE(vcl::ContextPopup(*view->fcFlow, vcl::TPoint{20, 20}));
  // Checks for fewer items, not exactly one fewer, as the connector attached to C may go along
  // with it.
  EXPECT_LT(view->fcFlow->Items().GetCount(), before);
}

// The context menu as it opens over a selected shape, drawn into the map's picture.
TEST_F(FlowMenusTest, PictureOfTheContextMenuOnASelectedShape) {
  Select(view, {linked});
  view->OnUpdateCommands();
  // Each locale's run has its own file: the runs go side by side and this one reads it back.
  const char* locale = std::getenv("LV_LOCALE");
  // With LV_LOCALE set to "de" the files end in "-de.png"; with it unset they have no suffix.
  const std::string suffix = locale ? std::string("-") + locale : std::string();
  const std::string mapPath = vcltest::SaveScreenshot(*main, "processmap-context-menu-map" + suffix + ".png");
  ASSERT_NE(mapPath, "");
  QImage menuImage;
  // The timer is armed before the menu runs because RunPopupMenu returns once the menu has closed.
  // It fires while the menu is open, grabs its image and closes it, which lets the test go on.
  // With no active popup the image stays null and the check after the call fails.
  QTimer::singleShot(50, [&menuImage] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuImage = menu->grab().toImage();
      menu->close();
    }
  });
  vcl::peer::RunPopupMenu(*view->pmView, vcl::TPoint{0, 0});
  ASSERT_FALSE(menuImage.isNull());
  QImage picture(QString::fromStdString(mapPath));
  ASSERT_FALSE(picture.isNull());
  {
    // The inner block ends the painter before the picture is saved.
    QPainter painter(&picture);
    // Places the menu over the linked shape, whose corner is at 4320, 4320 on the page. Dividing
    // by 15 gives 288 pixels, and the offsets move the menu's corner to 348, 318.
    painter.drawImage(QPoint(4320 / 15 + 60, 4320 / 15 + 30), menuImage);
  }
  const std::filesystem::path folder = std::filesystem::path(mapPath).parent_path();
  EXPECT_TRUE(picture.save(QString::fromStdString((folder / ("processmap-context-menu" + suffix + ".png")).string())));
}

// Every item of the containers and the pop-up as built, with the states a pass over one
// shape leaves them in.
TEST_F(FlowMenusTest, TheMenusAreAsKept) {
  // Selected explicitly because SetUp leaves the group selected, which would give other states:
  // Ungroup, for one, is enabled for the group and disabled for this shape.
  Select(view, {a});
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "processmap");
}

}  // namespace
