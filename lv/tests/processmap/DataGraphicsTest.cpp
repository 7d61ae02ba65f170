// The data graphics of process-map shapes: their texts from the activity and its
// variables, the pruning of unknown fields, the default data display and the exchange with
// the data-display dialog's rows.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/ProcessVariables.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "platform/base/Utf.h"

namespace {

// The dialog's rows, four lists of (category, field, position).
class CRows : public IDataDisplayRows {
 public:
  using Row = std::tuple<std::u16string, std::u16string, int>;
  int GetPositionCount() override { return 4; }
  int GetRowCount(int index) override { return static_cast<int>(lists[index].size()); }
  bool GetRow(int index, int row, std::u16string& category, std::u16string& field, int& position) override {
    // The index is tested first because GetRowCount uses it on the array unchecked. On false the
    // output arguments keep their old values.
    if (index < 0 || index > 3 || row >= GetRowCount(index)) return false;
    std::tie(category, field, position) = lists[index][row];
    return true;
  }
  void AddRow(const std::u16string& category, const std::u16string& field, int position) override {
    // Positions 1 to 4 go to lists 0 to 3 and any other to list 2, the bottom. The row keeps the
    // position it was given: 7 lands in list 2 and still says 7.
    lists[position >= 1 && position <= 4 ? position - 1 : 2].push_back({category, field, position});
  }
  std::vector<Row> lists[4];
};

// Each test starts with one process shape, "Mill", and its activity. The activity field also
// decides who owns the variables made by AddInput, so a test that points it at another activity
// redirects the inputs added after that.
class DataGraphicsTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    shape = AddShape(view, ntRectangle, "Mill");
    activity = ActivityOf(shape);
  }
  // Leaves the shape with exactly one graphic and returns a reference into the shape's own list.
  // The next call clears that list, so an earlier result must not be read after it.
  TFlowDataGraphic& Show(const std::u16string& key, const std::u16string& fields, bool hideLabel = false) {
    shape->DataGraphics().Clear();
    shape->DataGraphics().HideLabel = hideLabel;
    shape->DataGraphics().Add(MakeDataGraphic(key, fields, 3));
    // Adding a graphic does not fill its texts, so they are asked for here.
    view->UpdateDataGraphicTexts(shape);
    return shape->DataGraphics().Item(0);
  }
  CProcessInput* AddInput(const char16_t* name, const char16_t* units) {
    CDataDocument* data = project.GetDataDoc();
    auto* input = static_cast<CProcessInput*>(data->GetCatalogInput()->CreateNewItem());
    input->SetProperty(u"name", name);
    input->SetProperty(u"units", units);
    // The owner is set before the input joins the collection, so it is already tied to its
    // activity when it is added.
    input->SetActivityGUID(activity->GetGUID());
    data->GetCatalogInput()->AddItemToCollection(input);
    return input;
  }
  CCatalogItem& Catalog(const char16_t* type) { return *project.GetDataStore()->GetCatalogItemByType(type); }
  // Labels are asked from the catalog, so the expected texts follow its field names and do not
  // repeat them.
  std::u16string UIName(const char16_t* type, const char16_t* field) {
    return Catalog(type).GetPropertyFlag(field, 2, nullptr);
  }

  TFlowView* view = nullptr;
  TFlowShape* shape = nullptr;
  CFlowActivity* activity = nullptr;
};

TEST_F(DataGraphicsTest, AnXVariableShowsItsNameAndItsFilledFields) {
  AddInput(u"Feed", u"mm/s");
  const TFlowDataGraphic& entry = Show(u"xvariable", u"name|units|target");
  EXPECT_EQ(entry.LabelText, u"X Feed\n   " + UIName(u"xvariable", u"units")) << "the empty target adds no line";
  EXPECT_EQ(entry.ValueText, u"\nmm/s");
  EXPECT_TRUE(entry.ShowIfEmpty);

  const TFlowDataGraphic& hidden = Show(u"xvariable", u"name|units|target", /*hideLabel=*/true);
  EXPECT_EQ(hidden.LabelText, u"Feed") << "no prefix, a blank line for the row, the last line feeds dropped";
  EXPECT_EQ(hidden.ValueText, u"mm/s");
}

TEST_F(DataGraphicsTest, TheVariablesOfTheActivityFollowEachOtherInStoreOrder) {
  AddInput(u"First", u"a");
  AddInput(u"Second", u"b");
  const TFlowDataGraphic& entry = Show(u"xvariable", u"name|units");
  const std::u16string units = UIName(u"xvariable", u"units");
  EXPECT_EQ(entry.LabelText, u"X First\n   " + units + u"\nX Second\n   " + units);
  // Four lines for the four label lines: empty beside "X First", then a, empty beside "X Second",
  // then b. One line feed less would move b up to the wrong row.
  EXPECT_EQ(entry.ValueText, u"\na\n\nb");

  // A change of a variable reaches the shape's texts.
  CDataItems* items = project.GetDataStore()->GetDataItems();
  // The variables are changed through the store and the view is not asked to refresh, so the new
  // texts have to come from the change itself.
  for (int i = 0; i < items->GetCount(); ++i)
    if (std::u16string(items->GetAt(i)->GetItemType()) == u"xvariable") items->GetAt(i)->SetProperty(u"units", u"z");
  EXPECT_EQ(shape->DataGraphics().Item(0).ValueText, u"\nz\n\nz");
}

// A variable's change makes again the texts of the one shape that shows it; a move to
// another activity makes both shapes' texts again.
TEST_F(DataGraphicsTest, AChangedVariableRefreshesOnlyTheShapeThatShowsIt) {
  CProcessInput* feed = AddInput(u"Feed", u"mm");
  Show(u"xvariable", u"units");
  TFlowShape* other = AddShape(view, ntRectangle, "Lathe", 4320);
  other->DataGraphics().Add(MakeDataGraphic(u"xvariable", u"units", 3));
  TFlowDataGraphic& untouched = other->DataGraphics().Item(0);
  const std::u16string kMarker = u"not made again";
  // A text that no refresh would produce. As long as it is there, this graphic has not been made
  // again.
  untouched.ValueText = kMarker;

  feed->SetProperty(u"units", u"cm");
  EXPECT_EQ(shape->DataGraphics().Item(0).ValueText, u"\ncm");
  EXPECT_EQ(untouched.ValueText, kMarker) << "a shape of another activity was made again";

  // The move concerns two shapes: the old owner loses its only variable and its value becomes
  // empty, while the new owner's marker gives way to the real value.
  feed->SetActivityGUID(ActivityOf(other)->GetGUID());
  EXPECT_EQ(shape->DataGraphics().Item(0).ValueText, u"") << "the old shape still shows the variable";
  EXPECT_EQ(untouched.ValueText, u"\ncm");
}

TEST_F(DataGraphicsTest, TheActivitysOwnDataRelabelsUnitsAndShowsSharesAsPercentages) {
  activity->SetCycleTime(u"12");
  activity->SetProperty(u"units", u"1");
  activity->SetVAPercent(u"0.25");
  const TFlowDataGraphic& entry = Show(u"activity", u"cycletime|units|vapct");
  const std::u16string cycle = UIName(u"activity", u"cycletime");
  // The units row carries the cycle time label a second time, because it shows the cycle time
  // together with its unit.
  EXPECT_EQ(entry.LabelText, cycle + u"\n" + cycle + u"\n" + UIName(u"activity", u"vapct"));
  const std::u16string units = Catalog(u"activity").GetDisplayValue(u"units", activity->GetProperty(u"units").c_str());
  // The share is stored as a fraction and shown times 100, so 0.25 becomes 25. The unit's word
  // comes from the catalog, which translates the stored code 1.
  EXPECT_EQ(entry.ValueText, u"12\n12 " + units + u"\n25");

  const TFlowDataGraphic& hidden = Show(u"activity", u"cycletime|units|vapct", /*hideLabel=*/true);
  // Hidden labels still take up their lines: two line feeds make three lines, level with the three
  // values.
  EXPECT_EQ(hidden.LabelText, u" \n\n");
}

TEST_F(DataGraphicsTest, FieldsAndEntriesTheDefinitionsDoNotKnowArePruned) {
  TFlowDataGraphics& graphics = shape->DataGraphics();
  graphics.Clear();
  graphics.Add(MakeDataGraphic(u"activity", u"cycletime|gone|units", 0));
  graphics.Add(MakeDataGraphic(u"activity", u"gone", 1));
  graphics.Add(MakeDataGraphic(u"nocategory", u"name", 2));
  // The first graphic loses only its unknown field. The second has no field left and the third
  // names an unknown category, so both are removed whole and 1 of 3 remains.
  view->PruneDataGraphics(shape);
  ASSERT_EQ(graphics.Count(), 1);
  EXPECT_EQ(graphics.Item(0).Tag, u"cycletime|units");
}

TEST_F(DataGraphicsTest, NewShapesTakeTheDefaultDisplayOfTheirKind) {
  // Entries are parted by commas. The quoted one has a colon too many and the last has no
  // category, so only "activity:cycletime|units" is used. The default is stored before the shape
  // is added, because a shape takes it on being added.
  view->SetDefaultDataDisplay(u"Process", u"Right", u"activity:cycletime|units,\"activity:a:b\",:name");
  view->SetDefaultDataDisplay(u"Decision", u"Top", u"activity:cost");
  TFlowShape* process = AddShape(view, ntRectangle, "Cut", 4320);
  ASSERT_EQ(process->DataGraphics().Count(), 1) << "malformed entries are skipped";
  EXPECT_EQ(process->DataGraphics().Item(0).Tag, u"cycletime|units");
  EXPECT_EQ(process->DataGraphics().Item(0).Placement, 3);
  TFlowShape* decision = AddShape(view, ntDiamond, "OK?", 7200);
  ASSERT_EQ(decision->DataGraphics().Count(), 1);
  EXPECT_EQ(decision->DataGraphics().Item(0).Placement, 0);
  // A terminator is neither a Process nor a Decision shape, and no default for its kind is stored
  // here.
  EXPECT_EQ(AddShape(view, ntTerminator, "Go", 9000)->DataGraphics().Count(), 0);

  std::map<std::u16string, std::u16string> defaults;
  // Two defaults were stored, and emptying this one leaves only the Process key to be read back.
  view->SetDefaultDataDisplay(u"Decision", u"Top", u"");
  view->ReadDefaultDataDisplay(defaults);
  EXPECT_EQ(defaults.size(), 1u) << "an empty value removes the key";
  EXPECT_TRUE(defaults.contains(u"\\Defaults\\Display\\Process\\Right"));
}

TEST_F(DataGraphicsTest, ApplyingTheDefaultsLeavesOtherKindsAndTheSelectionAlone) {
  TFlowShape* selected = AddShape(view, ntTerminator, "Start", 4320);
  TFlowShape* other = AddShape(view, ntTerminator, "End", 7200);
  view->fcFlow->Selection().Clear();
  view->fcFlow->SetSelected(selected);
  // Stored only after both terminators exist. A new shape takes the default of its kind at once,
  // and the counts would then not show what applying it does.
  view->SetDefaultDataDisplay(u"All", u"Left", u"activity:cost");
  view->ApplyDefaultDataDisplay(u"All");
  EXPECT_EQ(other->DataGraphics().Count(), 1);
  // It is of the kind being applied, just like the other terminator, and is passed over only
  // because it is selected.
  EXPECT_EQ(selected->DataGraphics().Count(), 0);
  EXPECT_EQ(shape->DataGraphics().Count(), 0) << "a Process shape is of another kind";
}

TEST_F(DataGraphicsTest, ShowDataLabelsFollowsTheCurrentShape) {
  TFlowShape* second = AddShape(view, ntRectangle, "Drill", 4320);
  shape->DataGraphics().HideLabel = true;
  view->fcFlow->Selection().Clear();
  view->fcFlow->SetSelected(shape);
  view->fcFlow->Selection().Add(second);
  // Adding the second shape to the selection must not make it the current one, since the current
  // shape decides the outcome.
  ASSERT_EQ(view->fcFlow->GetSelectedNode(), shape);
  ASSERT_EQ(view->fcFlow->Selection().GetCount(), 2);
  // The new setting is the reverse of the current shape's and goes to the whole selection. Shapes
  // are not switched one by one, so both end with their labels shown.
  view->OnShowDataLabelsClick(nullptr);
  EXPECT_FALSE(shape->DataGraphics().HideLabel);
  EXPECT_FALSE(second->DataGraphics().HideLabel);
}

// An open refreshes every shape from its own activity and variables in one pass, which
// reads what is the same for all shapes once: each shape still shows its own values, as a
// refresh of that shape alone makes them, and carries its activity's values as changed
// while the map was closed (a value emptied meanwhile is no longer carried).
TEST_F(DataGraphicsTest, AnOpenShowsEachShapeItsOwnDataChangedWhileTheMapWasClosed) {
  struct TCase {
    const char* text;
    const char16_t* cycle;
    int units;
    const char16_t* share;
    std::vector<const char16_t*> inputs;
    const char16_t* shown;  // the activity's values as its graphic shows them
  };
  // The expected texts follow from the values: "Mill" has cycle time 12, unit code 1 and share
  // 0.25, which gives 12, "12 sec" and 25. "Saw" has neither cycle time nor share, so only the
  // word for its unit is left and no empty lines.
  const std::vector<TCase> cases = {{"Mill", u"12", 1, u"0.25", {u"Feed", u"Speed"}, u"12\n12 sec\n25"},
                                    {"Drill", u"7", 2, u"0.5", {}, u"7\n7 min\n50"},
                                    {"Saw", u"", 3, u"", {u"Blade"}, u"hours"}};
  std::vector<TFlowShape*> shapes = {shape};
  // Index 0 is the fixture's own shape. The others are placed at 1440 + 2880 * i, which is 4320
  // and 7200.
  for (std::size_t i = 1; i < cases.size(); ++i)
    shapes.push_back(AddShape(view, ntRectangle, cases[i].text, 1440 + 2880 * static_cast<int>(i)));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // AddInput gives its variables to this activity, so it has to be moved on with each shape.
    activity = ActivityOf(shapes[i]);
    // The values 99 and 0.75 occur in none of the cases, so anything left over from before the
    // closing shows up at once.
    activity->SetCycleTime(u"99");
    activity->SetVAPercent(u"0.75");
    for (const char16_t* name : cases[i].inputs) AddInput(name, u"mm");
    // The unknown field "gone" is there to be pruned, which the tag is checked for after the map
    // is opened again.
    shapes[i]->DataGraphics().Add(MakeDataGraphic(u"activity", u"cycletime|units|vapct|gone", 2));
    shapes[i]->DataGraphics().Add(MakeDataGraphic(u"xvariable", u"name|units", 3));
    view->UpdateDataGraphicTexts(shapes[i]);
  }
  view->CommitEdits(ECommitEdits::kEndEditing);
  view->Release();
  // Lets the release of the view finish before the activities are changed, so that no open view
  // can pass the changes on to its shapes.
  vcl::Application->ProcessMessages();
  // Changed while no view shows the map.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Activities stand in the order in which their shapes were added, so one index serves the
    // cases, the activities and the shapes.
    CFlowActivity* bound = map.GetActivities()->GetAt(static_cast<uint32_t>(i));
    bound->SetCycleTime(cases[i].cycle);
    bound->SetUnits(cases[i].units);
    bound->SetVAPercent(cases[i].share);
  }

  view = Open();
  // The shapes are taken from the new view; the pointers collected above belonged to the one that
  // was released.
  TFlowItems& items = view->fcFlow->Items();
  ASSERT_EQ(items.GetCount(), 3);
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* opened = static_cast<TFlowShape*>(items.GetItem(i));
    const TCase& expected = cases[static_cast<std::size_t>(i)];
    SCOPED_TRACE(expected.text);
    EXPECT_EQ(opened->GetProperty("cycletime"), platform::ToUtf8(expected.cycle));
    // Looks at the first character of the share: an empty text has only the terminating zero, and
    // then the property has to be gone and not merely empty.
    EXPECT_EQ(opened->HasProperty("vapct"), *expected.share != u'\0') << "an emptied value is no longer carried";
    TFlowDataGraphics& graphics = opened->DataGraphics();
    ASSERT_EQ(graphics.Count(), 2);
    EXPECT_EQ(graphics.Item(0).Tag, u"cycletime|units|vapct");
    std::vector<std::u16string> texts;
    for (int g = 0; g < graphics.Count(); ++g)
      texts.insert(texts.end(), {graphics.Item(g).LabelText, graphics.Item(g).ValueText});
    // The texts are collected as label and value of graphic 0, then label and value of graphic 1,
    // so index 1 is the activity's value text.
    EXPECT_EQ(texts[1], expected.shown);
    // The shape refreshed alone.
    graphics.Item(0).LabelText.clear(), graphics.Item(1).ValueText.clear();
    view->UpdateDataGraphicTexts(opened);
    std::vector<std::u16string> alone;
    for (int g = 0; g < graphics.Count(); ++g)
      alone.insert(alone.end(), {graphics.Item(g).LabelText, graphics.Item(g).ValueText});
    EXPECT_EQ(texts, alone);
  }
}

// A graphic that names its variables shows even when empty: one stored before its texts were
// made is changed by the open, which then writes the chart out once as it opened (so that
// closing it untouched stores nothing); one stored as the texts leave it is no change. The
// open reads no shape's state to know it.
TEST_F(DataGraphicsTest, AnOpenThatMakesAVariableGraphicShowWhenEmptyWritesTheChartOutOnce) {
  AddInput(u"Feed", u"mm");
  const struct {
    const char* name;
    bool textsMade;  // the texts made before the map was stored
  } cases[] = {{"stored as its texts leave it", true}, {"stored bare", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* shown = static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0));
    // Both cases run on the same map, the second on the view opened by the first, so each begins
    // by dropping the graphics of the one before.
    shown->DataGraphics().Clear();
    shown->DataGraphics().Add(MakeDataGraphic(u"xvariable", u"name|units", 3));
    // Making the texts also turns ShowIfEmpty on for this graphic, so the map is stored just as an
    // open would leave it and nothing is left to change.
    if (c.textsMade) view->UpdateDataGraphicTexts(shown);
    view->StoreDiagram();
    // Taken after the explicit store, as the state that opening and closing again must reproduce
    // to the letter.
    const std::string stored = Stored();
    view->Release();
    vcl::Application->ProcessMessages();
    view = Open();
    EXPECT_EQ(view->BoundStateReads(), 0);
    EXPECT_TRUE(static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0))->DataGraphics().Item(0).ShowIfEmpty);
    EXPECT_EQ(view->fcFlow->Items().Writes(), c.textsMade ? 0u : 1u) << "written out on opening";
    view->CommitEdits(ECommitEdits::kEndEditing);
    EXPECT_EQ(Stored(), stored) << "closing stores nothing";
  }
}

TEST(DataGraphicsUtilTest, RowsAndGraphicsConvertBothWays) {
  TFlowDataGraphics graphics;
  graphics.Add(MakeDataGraphic(u"process", u"cycletime|cost", 2));
  graphics.Add(MakeDataGraphic(u"xvariable", u"name", 3));
  CRows rows;
  ReadDataGraphicsIntoDialog(&rows, &graphics);
  // The key "process" is read as the category "activity", and each field gets a row of its own.
  // Lists are numbered by placement and rows by position, so placement 2 gives list 2 and position
  // 3.
  EXPECT_EQ(rows.lists[2], (std::vector<CRows::Row>{{u"activity", u"cycletime", 3}, {u"activity", u"cost", 3}}));
  EXPECT_EQ(rows.lists[3], (std::vector<CRows::Row>{{u"xvariable", u"name", 4}}));

  CRows top;
  // The two activity rows are not neighbours, yet they join into one graphic at the place of the
  // first: "cost|fte", followed by the X variable.
  top.lists[0] = {{u"activity", u"cost", 1}, {u"xvariable", u"name", 1}, {u"activity", u"fte", 1}};
  // Position 7 is no side and goes to the bottom, while the row without a category gives no
  // graphic.
  top.lists[2] = {{u"activity", u"odd", 7}, {u"", u"skipped", 3}};
  WriteDataGraphicsFromDialog(&top, &graphics);
  // The two graphics from the first half are replaced and not added to: two from the top list and
  // one from the bottom make 3.
  ASSERT_EQ(graphics.Count(), 3);
  EXPECT_EQ(graphics.Item(0).Tag, u"cost|fte");
  EXPECT_EQ(graphics.Item(1).Key, u"xvariable");
  EXPECT_EQ(graphics.Item(2).Placement, 2) << "an unexpected position lands at the bottom";
  // Key and placement must both match. The X variable's graphic is the second one and lies at the
  // top, so placement 0 finds index 1 and placement 1 finds nothing.
  EXPECT_EQ(FindDataGraphic(&graphics, u"xvariable", 0), 1);
  EXPECT_EQ(FindDataGraphic(&graphics, u"xvariable", 1), -1);
  // Categories are parted by commas and fields by bars, the same form that SetDefaultDataDisplay
  // takes.
  EXPECT_EQ(GetDataGraphicsDefaultText(&top, 0), u"activity:cost|fte,xvariable:name");
}

TEST(DataGraphicsUtilTest, SidesConvertBetweenPlacementsAndPositions) {
  // Placements 0 to 3 are positions 1 to 4, and anything outside gives 0, which is no position.
  const std::pair<int, int> placements[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 0}};
  for (const auto& [placement, position] : placements) EXPECT_EQ(PlacementToPosition(placement), position);
  // The way back subtracts one, but an unknown position falls to placement 2, the bottom. The two
  // are therefore inverse only within the four sides: placement 4 gives position 0, which comes
  // back as 2.
  const std::pair<int, int> positions[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 2}, {9, 2}};
  for (const auto& [position, placement] : positions) EXPECT_EQ(PositionToPlacement(position), placement);
}

TEST_F(DataGraphicsTest, ARenamedFieldIsReplacedOnlyWhereItIsExactlyEqual) {
  TFlowDataGraphics& graphics = shape->DataGraphics();
  graphics.Clear();
  graphics.Add(MakeDataGraphic(u"activity", u"cost|costly", 0));
  graphics.Add(MakeDataGraphic(u"xvariable", u"cost", 1));
  // The new name is given before the old one. Fields are compared whole, so "costly" stays
  // although it begins with "cost", and the category has to match too, which spares the X
  // variable's field.
  view->ReplaceDataGraphicField(shape, u"activity", u"price", u"cost");
  EXPECT_EQ(graphics.Item(0).Tag, u"price|costly");
  EXPECT_EQ(graphics.Item(1).Tag, u"cost");
}

TEST_F(DataGraphicsTest, TheDropPositionIsTheSideOfTheShape) {
  const TRect bounds = shape->GetBoundsRect();
  const struct {
    // Each outer point lies just 1 beyond an edge. Left is 2, right 4 and above 1, while a point
    // inside the shape counts as below, 3.
    int x, y, position;
  } cases[] = {{bounds.Left - 1, bounds.Top, 2},
               {bounds.Right + 1, bounds.Top, 4},
               {bounds.Left, bounds.Top - 1, 1},
               {bounds.Left + 10, bounds.Top + 10, 3}};
  for (const auto& c : cases) EXPECT_EQ(CAnnotationDragDropHelper(c.x, c.y).GetDropPosition(shape), c.position);
}

}  // namespace
