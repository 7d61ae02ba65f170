// The value stream map's data display: the label and value texts each field rule gives,
// the category defaults new shapes take, the upkeep against the catalog, and the data
// display dialog's scopes; and a picture of a map with data beside its shapes.

#include <functional>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "core/vsm/VsmActivity.h"
#include "groundwork/NumberUtil.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/DataDisplayDefaults.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "platform/vcl/Menus.h"

namespace {

// Follows activity properties into the label and value texts that data graphics show beside a
// shape. Most tests take the same path: add a shape, give it graphics directly or through category
// defaults, set properties on its activity, then read Tag, Placement and the texts back. The
// defaults live in the map's property map and are taken when a shape is added, so they must be
// stored first. The dialog tests go through Manage, which hands a script to the modal driver
// before the view opens the dialog, and then compare graphics, stored defaults and undo depth.
class VsmDataDisplayTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
  }
  // Writes the default straight into the property map, without the dialog or SaveDefaultDisplay,
  // so tests of new shapes depend on the stored text alone.
  void Default(const char16_t* category, const char16_t* side, const char16_t* value) {
    map.GetPropertyMap()->SetValue(DefaultDisplayKey(category, side).c_str(), value);
  }
  // Turns a raw number into the text the user's number format gives, so an expectation such as 2.5
  // also holds where the decimal separator is a comma.
  static std::u16string User(const char* raw) {
    return groundwork::DoubleToStr(groundwork::StrToDouble(platform::FromUtf8(raw).c_str(), groundwork::eRawFormat, 0),
                                   groundwork::eUserFormat);
  }
  // Runs the dialog from a menu item or from elsewhere: the script arranges it, then OK
  // (or Cancel).
  void Manage(const std::function<void(TManageDataDisplayDialog&)>& script, vcl::TModalResult result = vcl::mrOk,
              TVsmView::EDisplayOrigin origin = TVsmView::EDisplayOrigin::kMenu) {
    // The expectation has to be in place before ManageDataDisplay runs, because that call does not
    // return until the modal dialog has its result. The cast relies on the form name given here
    // matching the dialog type.
    vcltest::ExpectModal(u"ManageDataDisplayDialog", [&](vcl::TCustomForm& form) {
      script(static_cast<TManageDataDisplayDialog&>(form));
      // Set after the script, so a result chosen inside the script would be overwritten by the one
      // passed to Manage.
      form.SetModalResult(result);
    });
    view->ManageDataDisplay(origin);
  }

  TVsmView* view = nullptr;
};

TEST_F(VsmDataDisplayTest, EachFieldRuleGivesItsLabelAndValueLines) {
  struct Case {
    const char* what;
    const char16_t* fields;
    std::function<void(CVsmActivity&)> fill;
    std::u16string labels, values;
  };
  // A unit code is read against its field's own list: code 1 gives min for a cycle time but ft for
  // a distance. Code 17 is in no time unit list, so rows that use it expect the bare number. The
  // share 0.85 is shown as 85.
  const Case cases[] = {
      {"a time with its unit's name", u"cycletime",
       [](CVsmActivity& a) { a.SetProperty(u"cycletime", u"30"), a.SetProperty(u"cycletimeunits", u"1"); },
       u"Cycle Time", u"30 min"},
      {"a unit code outside the list shows no unit word", u"changeovertime",
       [](CVsmActivity& a) { a.SetProperty(u"changeovertime", u"4"), a.SetProperty(u"changeovertimeunits", u"17"); },
       u"Changeover", u"4"},
      {"the distance with the distance unit", u"distance",
       [](CVsmActivity& a) { a.SetProperty(u"distance", u"12"), a.SetProperty(u"distanceunits", u"1"); }, u"Distance",
       u"12 ft"},
      {"a share as a percentage", u"uptimepct", [](CVsmActivity& a) { a.SetProperty(u"uptimepct", u"0.85"); },
       u"Uptime %", User("85")},
      {"a memo's extra lines pad its label", u"comments|cycletime",
       [](CVsmActivity& a) {
         // The memo has three lines, so its label gets two extra breaks besides the one that ends
         // it. That puts Cycle Time on the fourth line, level with the value 5.
         a.SetComments(u"one\ntwo\nthree"), a.SetProperty(u"cycletime", u"5"), a.SetProperty(u"cycletimeunits", u"17");
       },
       u"Comments\n\n\nCycle Time", u"one\ntwo\nthree\n5"},
      {"an empty value takes no line", u"batchsize|cycletime|inventory",
       [](CVsmActivity& a) { a.SetProperty(u"cycletime", u"2.5"), a.SetProperty(u"cycletimeunits", u"17"); },
       u"Cycle Time", User("2.5")},
      {"all empty keeps the graphic with empty texts", u"batchsize|inventory", [](CVsmActivity&) {}, u"", u""},
  };
  // Each case gets a fresh shape and so a fresh activity; properties set by an earlier row cannot
  // leak into a later one.
  for (const Case& c : cases) {
    TFlowShape* shape = AddShape(view, ntVsmProcess, "Press");
    shape->DataGraphics().Add(MakeDataGraphic(u"vsmshapedata", c.fields, 0));
    c.fill(*ActivityOf(shape));
    view->RefreshDataGraphics(shape);
    // Guards the Item(0) reads below. It matters most for the last row, where both texts are empty
    // and the graphic must still exist.
    ASSERT_EQ(shape->DataGraphics().Count(), 1) << c.what;
    EXPECT_EQ(shape->DataGraphics().Item(0).LabelText, c.labels) << c.what;
    EXPECT_EQ(shape->DataGraphics().Item(0).ValueText, c.values) << c.what;
  }
}

TEST_F(VsmDataDisplayTest, AChangedActivityRedrawsItsShapesTexts) {
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld");
  shape->DataGraphics().Add(MakeDataGraphic(u"vsmshapedata", u"batchsize", 2));
  view->RefreshDataGraphics(shape);
  // No refresh follows this change: the new text has to arrive through the activity's own change
  // notice.
  ActivityOf(shape)->SetProperty(u"batchsize", u"40");
  EXPECT_EQ(shape->DataGraphics().Item(0).ValueText, u"40");
}

TEST_F(VsmDataDisplayTest, NewShapesTakeTheirCategorysDefaultsAndInventoriesHideTheirLabels) {
  Default(kVsmDisplayProcess, u"Top", u"vsmshapedata:cycletime");
  // A stored default is a comma-separated list of type:fields items, with the fields split by
  // bars. This one parses into three items, of which only the quoted first has both a type and
  // fields.
  Default(kVsmDisplayProcess, u"Right", u"\"vsmshapedata:batchsize|operators\",nocolon,:empty");
  Default(kVsmDisplayInventory, u"Bottom", u"vsmshapedata:inventory");
  // The general category is a fallback: the truck takes it, while the process and inventory shapes
  // keep to their own categories, as their counts of 2 and 1 show.
  Default(kVsmDisplayAll, u"Left", u"vsmshapedata:name");
  TFlowShape* process = AddShape(view, ntVsmProcess, "Drill");
  TFlowShape* inventory = AddShape(view, ntVsmInventory, "", 4320);
  TFlowShape* fifo = AddShape(view, ntVsmFifoSequenceFlow, "", 7200);
  TFlowShape* truck = AddShape(view, ntVsmTruck, "", 10080);

  TFlowDataGraphics& graphics = process->DataGraphics();
  ASSERT_EQ(graphics.Count(), 2) << "an item without a colon or with an empty side is skipped";
  EXPECT_EQ(graphics.Item(0).Tag, u"cycletime");
  // The sides map to placements as Top 0, Left 1, Bottom 2 and Right 3; the four defaults above
  // cover each of them once.
  EXPECT_EQ(graphics.Item(0).Placement, 0);
  EXPECT_EQ(graphics.Item(1).Tag, u"batchsize|operators");
  EXPECT_EQ(graphics.Item(1).Placement, 3);
  EXPECT_FALSE(graphics.HideLabel);
  EXPECT_EQ(graphics.Item(1).LabelText, u"Operators") << "a new activity has one operator";

  // The FIFO shape has no category of its own here and takes the inventory default, hidden labels
  // included.
  for (TFlowShape* stock : {inventory, fifo}) {
    ASSERT_EQ(stock->DataGraphics().Count(), 1);
    EXPECT_EQ(stock->DataGraphics().Item(0).Placement, 2);
    EXPECT_TRUE(stock->DataGraphics().HideLabel);
  }
  ActivityOf(inventory)->SetProperty(u"inventory", u"300");
  // With labels hidden the field's name is replaced by a bare line break, while the value text is
  // unaffected.
  EXPECT_EQ(inventory->DataGraphics().Item(0).LabelText, u"\n");
  EXPECT_EQ(inventory->DataGraphics().Item(0).ValueText, u"300");
  ASSERT_EQ(truck->DataGraphics().Count(), 1);
  EXPECT_EQ(truck->DataGraphics().Item(0).Placement, 1);
}

TEST_F(VsmDataDisplayTest, UnknownTypesAndWholeFieldNamesArePrunedAndRenamesFollowTheirType) {
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Paint");
  TFlowDataGraphics& graphics = shape->DataGraphics();
  graphics.Add(MakeDataGraphic(u"nosuchtype", u"cycletime", 0));
  graphics.Add(MakeDataGraphic(u"vsmshapedata", u"cycle|cycletime|gone", 1));
  graphics.Add(MakeDataGraphic(u"vsmshapedata", u"gone", 2));
  // Three graphics go in and one comes out. The first has an unknown type, the third loses its
  // only field, and the second drops cycle and gone but keeps cycletime. Cutting cycle out as
  // plain text would have left only time.
  view->PruneDataGraphics(shape);
  ASSERT_EQ(graphics.Count(), 1);
  EXPECT_EQ(graphics.Item(0).Tag, u"cycletime") << "a missing name inside a longer one leaves that one whole";
  graphics.Add(MakeDataGraphic(u"othertype", u"cycletime", 3));

  // The new name comes before the old one in the argument list, so this turns cycletime into
  // cycle.
  view->RenameDataGraphicField(shape, u"vsmshapedata", u"cycle", u"cycletime");
  EXPECT_EQ(graphics.Item(0).Tag, u"cycle");
  EXPECT_EQ(graphics.Item(1).Tag, u"cycletime") << "another type's graphic keeps its names";
  view->RenameDataGraphicField(shape, u"vsmshapedata", u"", u"cycle");
  EXPECT_EQ(graphics.Item(0).Tag, u"cycle") << "nothing without a new name";
}

TEST_F(VsmDataDisplayTest, SavingAnEmptyDefaultRemovesIt) {
  view->SaveDefaultDisplay(kVsmDisplayProcess, u"Top", u"vsmshapedata:cycletime");
  EXPECT_EQ(Value(u"\\Defaults\\Display\\VsmProcess\\Top"), u"vsmshapedata:cycletime");
  view->SaveDefaultDisplay(kVsmDisplayProcess, u"Top", u"");
  // Value answers <missing> for a key that is absent, which tells a removed default from one
  // stored as empty text.
  EXPECT_EQ(Value(u"\\Defaults\\Display\\VsmProcess\\Top"), u"<missing>");
}

TEST_F(VsmDataDisplayTest, ChoosingProcessShapesChangesTheUnselectedProcessesAndTheDefaultInOneStep) {
  TFlowShape* selected = AddShape(view, ntVsmProcess, "Cut");
  TFlowShape* other = AddShape(view, ntVsmProcess, "Mill", 4320);
  TFlowShape* truck = AddShape(view, ntVsmTruck, "", 7200);
  // A control: the truck is neither selected nor a process, so its one graphic must survive the
  // dialog untouched.
  truck->DataGraphics().Add(MakeDataGraphic(u"vsmshapedata", u"name", 0));
  Select(view, {selected});
  const int before = UndoDepth(view);
  Manage([](TManageDataDisplayDialog& dialog) {
    EXPECT_EQ(dialog.GetDefaultType(), ddtSelectedShapes);
    EXPECT_EQ(dialog.cbDefaultType->Items().Count(), 5);
    dialog.OnRemoveAllClick(nullptr);
    dialog.AddListItem(u"vsmshapedata", u"cycletime", apRight);
    // All four scope boxes are set explicitly, so the outcome does not depend on which ones the
    // dialog ticks at the start.
    dialog.xbSelectedShapes->SetChecked(false);
    dialog.xbAllShapes->SetChecked(false);
    dialog.xbInventoryShapes->SetChecked(false);
    dialog.xbProcessShapes->SetChecked(true);
  });
  // The stored default and the change to the other process shape share one undo step.
  EXPECT_EQ(UndoDepth(view), before + 1);
  EXPECT_EQ(Value(u"\\Defaults\\Display\\VsmProcess\\Right"), u"vsmshapedata:cycletime");
  // Only the side that has an item in the list gets a default; the other sides stay without a key.
  EXPECT_EQ(Value(u"\\Defaults\\Display\\VsmProcess\\Top"), u"<missing>");
  EXPECT_EQ(selected->DataGraphics().Count(), 0) << "the selection is left alone without its scope";
  ASSERT_EQ(other->DataGraphics().Count(), 1);
  EXPECT_EQ(other->DataGraphics().Item(0).Tag, u"cycletime");
  EXPECT_EQ(other->DataGraphics().Item(0).Placement, 3);
  EXPECT_EQ(truck->DataGraphics().Count(), 1);
  EXPECT_EQ(Value(u"\\Defaults\\Display\\VsmAll\\Right"), u"<missing>");
}

TEST_F(VsmDataDisplayTest, TheSelectedScopeWritesIntoSelectedShapesAndGroupMembers) {
  TFlowShape* first = AddShape(view, ntVsmProcess, "Cut");
  TFlowShape* second = AddShape(view, ntVsmKaizenBurst, "Idea", 4320);
  Select(view, {first, second});
  Manage([](TManageDataDisplayDialog& dialog) {
    dialog.OnRemoveAllClick(nullptr);
    dialog.AddListItem(u"vsmshapedata", u"operators", apBelow);
    dialog.xbSelectedShapes->SetChecked(true);
    dialog.xbAllShapes->SetChecked(false);
    dialog.xbProcessShapes->SetChecked(false);
    dialog.xbInventoryShapes->SetChecked(false);
  });
  for (TFlowShape* shape : {first, second}) {
    ASSERT_EQ(shape->DataGraphics().Count(), 1);
    // Neither activity was given a number of operators, so the 1 is the value a new activity
    // starts with.
    EXPECT_EQ(shape->DataGraphics().Item(0).ValueText, u"1");
  }
}

TEST_F(VsmDataDisplayTest, TheStartingScopeFollowsTheOriginAndTheFocusedShape) {
  struct Case {
    const char* what;
    bool withShape;
    TVsmView::EDisplayOrigin origin;
    // A selection adds one choice to the list, 5 against 4. The pane starts at its own scope
    // either way, while the menu falls back from the selected shapes to the whole map.
    int scope, choices;
  };
  const Case cases[] = {
      {"a menu item over a shape", true, TVsmView::EDisplayOrigin::kMenu, ddtSelectedShapes, 5},
      {"the pane over a shape", true, TVsmView::EDisplayOrigin::kPane, ddtTaskPane, 5},
      {"a menu item without a shape", false, TVsmView::EDisplayOrigin::kMenu, ddtVsmAll, 4},
      {"the pane without a shape", false, TVsmView::EDisplayOrigin::kPane, ddtTaskPane, 4},
  };
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Cut");
  for (const Case& c : cases) {
    if (c.withShape)
      Select(view, {shape});
    else
      Select(view, {});
    // Taken after the selection is set, so only the dialog's own effect is measured.
    const int before = UndoDepth(view);
    Manage(
        [&c](TManageDataDisplayDialog& dialog) {
          EXPECT_EQ(dialog.GetDefaultType(), c.scope) << c.what;
          EXPECT_EQ(dialog.cbDefaultType->Items().Count(), c.choices) << c.what;
        },
        vcl::mrCancel, c.origin);
    EXPECT_EQ(UndoDepth(view), before) << c.what << ": a cancel records no step";
  }
}

TEST_F(VsmDataDisplayTest, APictureOfTheMapShowsTheDataBesideItsShapes) {
  Default(kVsmDisplayProcess, u"Bottom", u"vsmshapedata:cycletime|uptimepct|operators");
  Default(kVsmDisplayInventory, u"Bottom", u"vsmshapedata:inventory");
  TFlowShape* press = AddShape(view, ntVsmProcess, "Press", 1440, 1440);
  TFlowShape* stock = AddShape(view, ntVsmInventory, "", 4320, 1440);
  TFlowShape* weld = AddShape(view, ntVsmProcess, "Weld", 7200, 1440);
  ActivityOf(press)->SetProperty(u"cycletime", u"30");
  ActivityOf(press)->SetProperty(u"cycletimeunits", u"0");
  ActivityOf(press)->SetProperty(u"uptimepct", u"0.85");
  ActivityOf(stock)->SetProperty(u"inventory", u"1200");
  ActivityOf(weld)->SetProperty(u"cycletime", u"45.5");
  ActivityOf(weld)->SetProperty(u"cycletimeunits", u"0");
  // Lets pending messages, repaints among them, run before the picture is taken.
  vcl::Application->ProcessMessages();
  // Checks only that a picture was produced; its content is left to the eye.
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-data-display.png"), "");
}

}  // namespace
