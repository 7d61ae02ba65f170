// The process data view's rows and edits: cell texts from the items, the raw form of what
// is written back, the input rows, the percentage rules and the rows kept in step with
// the data items.

#include <string>
#include <vector>

#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/dialogs/VariableStatusDialog.h"
#include "lv/tests/processdataview/ProcessViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace lvtest {
namespace {

using ProcessEditingTest = ProcessViewFixture;
using namespace vcl;

// The user's form of a number, so that each case reads the same under every locale.
std::u16string UserNumber(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

// Goes through the grid's own editor instead of setting the cell, so that the conversion to the
// raw form and the write to the item run as they do for a user. The text must therefore be in the
// user's form, as UserNumber gives it. A failed assertion here leaves only this helper, and the
// calling test runs on.
void Type(TNextGrid* grid, int column, int row, const std::u16string& text) {
  ASSERT_TRUE(grid->EditCell(column, row));
  // The cast is unchecked, so this helper suits only columns whose editor is a TCustomEdit. Choice
  // columns such as lcUnits have a combo box and are edited through its item index.
  static_cast<TCustomEdit*>(grid->InplaceEditor())->SetText(text);
  grid->ApplyEditing();
}

// Hints are separate forms, so they are found among the screen's forms by their type. The list is
// empty when no hint is open, which the tests use to show that a refusal was silent.
std::vector<std::u16string> Balloons() {
  std::vector<std::u16string> open;
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) open.push_back(balloon->lblMessage->Caption());
  return open;
}
void CloseBalloons() {
  // Counts down because deleting a form takes it off the screen's list, and counting up would then
  // skip the form that moves into its place.
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) delete balloon;
}

// An empty part adds nothing, so "1" with two blanks is a full split. A split that is blank or
// zero throughout also holds, while 0.3 three times gives 0.9 and 0.7 + 0.2 + 0.2 gives 1.1, and
// both break the rule.
TEST(ProcessRulesTest, SumsOfFractionsAreComparedWithATolerance) {
  struct Case {
    const char16_t *va, *bva, *nva;
    bool holds;
  };
  // 0.6 + 0.3 + 0.1 is 0.9999999999999999 in doubles: a valid split.
  const Case split[] = {{u"0.6", u"0.3", u"0.1", true},   {u"0.3", u"0.3", u"0.3", false},
                        {u"1", u"", u"", true},           {u"", u"", u"", true},
                        {u"0", u"0", u"0", true},         {u"0.7", u"0.2", u"0.2", false},
                        {u"0.33", u"0.33", u"0.34", true}};
  for (const Case& c : split)
    EXPECT_EQ(ValueSplitRuleHolds(c.va, c.bva, c.nva), c.holds)
        << platform::ToUtf8(c.va) << " " << platform::ToUtf8(c.bva);
  struct Pair {
    const char16_t *scrap, *rework;
    bool holds;
  };
  // Here the sum has only an upper limit: 0.6 alone holds, 0.7 + 0.3 just reaches 1 and holds, and
  // 0.6 + 0.5 gives 1.1 and fails.
  const Pair pairs[] = {{u"0.6", u"0.5", false}, {u"0.6", u"", true},    {u"0", u"0", true},
                        {u"", u"", true},        {u"0.7", u"0.3", true}, {u"0.33", u"0.67", true}};
  for (const Pair& p : pairs) EXPECT_EQ(ScrapReworkRuleHolds(p.scrap, p.rework), p.holds) << platform::ToUtf8(p.scrap);
}

// The image index is one less than the shape number, so 5 gives 4 and 13 gives 12. Numbers outside
// the range (0 and 14) and text that is no number fall back to image 0, the same as shape 1.
TEST(ProcessRulesTest, ShapesGiveTheirImageIndex) {
  const std::pair<const char16_t*, int> cases[] = {{u"1", 0},  {u"13", 12}, {u"0", 0},
                                                   {u"14", 0}, {u"abc", 0}, {u"5", 4}};
  for (const auto& [shape, image] : cases) EXPECT_EQ(ActivityShapeImage(shape), image) << platform::ToUtf8(shape);
}

TEST_F(ProcessEditingTest, RowsShowPercentagesUnitsAndIcons) {
  CFlowActivity* drill = AddActivity(u"Drill");
  drill->SetProperty(u"scrap", u"0.05");
  drill->SetProperty(u"units", u"3");
  drill->SetShape(13);
  AddActivity(u"Paint");
  Open();
  ASSERT_EQ(view->gvProcess->RowCount(), 2);
  const int row = view->FindItemRow(drill, view->gvProcess);
  ASSERT_GE(row, 0);
  // The item holds the fraction 0.05 but the cell shows 5, formatted by the grid's catalog. Asking
  // the catalog for the expected text keeps the test independent of the locale.
  EXPECT_EQ(view->gvProcess->Cells(pcScrap, row),
            view->GetCatalogOfGrid(view->gvProcess)->GetDisplayValue(u"scrap", u"5"));
  // With two rows, 1 - row is the other one. Paint has no scrap value, and its cell must stay
  // blank instead of showing a zero.
  EXPECT_EQ(view->gvProcess->Cells(pcScrap, 1 - row), u"");
  // Units are stored as a list position, so the raw "3" has to appear as its text.
  EXPECT_EQ(view->gvLean->Cells(lcUnits, view->FindItemRow(drill, view->gvLean)), u"hours");
  // Shape 13 becomes image 12, held in the cell as text.
  EXPECT_EQ(view->gvProcess->Cells(pcIcon, row), u"12");
  EXPECT_TRUE(view->IsComputedCell(view->gvProcess, row, pcDefect));
  EXPECT_FALSE(view->IsComputedCell(view->gvProcess, row, pcScrap));
  EXPECT_FALSE(view->IsComputedCell(nullptr, row, pcDefect));
}

// The typed 12.5 is divided by 100 on its way to the item, and the raw form has a point as its
// decimal sign even where the user types a comma. The cell is then filled again from the
// percentage, not from the fraction.
TEST_F(ProcessEditingTest, APercentageTypedInTheUsersFormIsStoredAsARawFraction) {
  CFlowActivity* drill = AddActivity(u"Drill");
  Open();
  view->SetActiveTab(ptProcess);
  const int row = view->FindItemRow(drill, view->gvProcess);
  Type(view->gvProcess, pcScrap, row, UserNumber(12.5));
  EXPECT_EQ(drill->GetProperty(u"scrap"), u"0.125");
  EXPECT_EQ(view->gvProcess->Cells(pcScrap, row),
            view->GetCatalogOfGrid(view->gvProcess)->GetDisplayValue(u"scrap", u"12.5"));
  EXPECT_TRUE(view->UndoManager().CanUndo()) << "the edit was recorded first";
}

TEST_F(ProcessEditingTest, ADateIsStoredAsItsRawDayNumberAndNoDateAsEmpty) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Open();
  const int row = view->FindItemRow(speed, view->gvInput);
  std::u16string typed;
  // The typed text is produced from the day number itself, so the round trip back to 45292 can be
  // checked without a date written out for one locale.
  ASSERT_TRUE(groundwork::ConvertDateToStr(45292, u"ddddd", typed, 1024));
  Type(view->gvInput, icStatusDate, row, typed);
  EXPECT_EQ(speed->GetProperty(u"statusdate"), u"45292");
  // Clearing the cell must store an empty string, because a stored 0 would be a day number like
  // any other.
  Type(view->gvInput, icStatusDate, row, u"");
  EXPECT_EQ(speed->GetProperty(u"statusdate"), u"");
}

TEST_F(ProcessEditingTest, ValueSplitBreaksAreMarkedRedWithTheirHint) {
  CFlowActivity* drill = AddActivity(u"Drill");
  drill->SetProperty(u"vapct", u"0.6");
  drill->SetProperty(u"bvapct", u"0.3");
  drill->SetProperty(u"nvapct", u"0.1");
  CFlowActivity* paint = AddActivity(u"Paint");
  paint->SetProperty(u"vapct", u"0.3");
  paint->SetProperty(u"bvapct", u"0.3");
  paint->SetProperty(u"nvapct", u"0.3");
  Open();
  TNextGrid* lean = view->gvLean;
  const int good = view->FindItemRow(drill, lean), bad = view->FindItemRow(paint, lean);
  // The loop needs the three percentage columns to be neighbours, from lcVaPct to lcNvaPct. A
  // column put between them would be checked against this rule too.
  for (int column = lcVaPct; column <= lcNvaPct; ++column) {
    // The handler is called directly because nothing is painted here. It judges the whole row, so
    // each of the three cells gets the same mark: 0.6 + 0.3 + 0.1 passes within the tolerance and
    // 0.3 three times does not.
    view->OnCellFormatting(lean, column, good);
    view->OnCellFormatting(lean, column, bad);
    EXPECT_EQ(lean->Cell(column, good).Color(), clWindow);
    // A TColor keeps red in its lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(lean->Cell(column, bad).Color(), TColor(0x0000FF));
    EXPECT_EQ(lean->Cell(column, bad).Hint(), u"VA% + BVA% + NVA% must sum to 100");
  }
  view->OnCellFormatting(lean, lcVaCt, good);
  EXPECT_EQ(lean->Cell(lcVaCt, good).Color(), kProcessComputedColor);
}

// The input row has an item behind it before anything is typed. Accepting the row puts that same
// item into the store and gives the view a new pending one, so the pointer fetched at the start
// must be the item of the new row.
TEST_F(ProcessEditingTest, AVariableTypedIntoTheInputRowBecomesOneItemWithOneRow) {
  Open();
  TNextGrid* grid = view->gvInput;
  CDataItem* pending = view->PendingXVariable();
  ASSERT_NE(pending, nullptr);
  grid->InputColumn(icName, u"Feed");
  grid->ApplyEditing();
  ASSERT_TRUE(grid->AcceptInput());
  // Messages still queued by the acceptance are handled before the rows are counted, so that a
  // second row arriving late would be noticed.
  Application->ProcessMessages();
  ASSERT_EQ(grid->RowCount(), 1) << "the collection observer gave it no second row";
  EXPECT_EQ(view->RowItem(grid, 0), pending);
  EXPECT_EQ(pending->GetProperty(u"name"), u"Feed");
  // The status was never typed, so this is the default of a new variable, stored as the decimal
  // index of its name.
  EXPECT_EQ(pending->GetProperty(u"status"), groundwork::BaseIntToStr(view->StatusNameToIndex(u"Potential"), 10));
  EXPECT_NE(view->PendingXVariable(), pending);
  EXPECT_EQ(Store()->FindDataItem(pending->GetGUID()), pending);
  // A variable with no activity chosen holds the null GUID, written with its braces, and not an
  // empty string.
  EXPECT_EQ(pending->GetProperty(u"activity", CDataItem::paoListValue),
            groundwork::GUIDToString(GUID_NULL, /*withoutBraces=*/false));
  EXPECT_TRUE(view->UndoManager().CanUndo());
}

// The handler reports through its accept argument and compares with regard to case: "Critical"
// passes, "critical" is refused with a balloon.
TEST_F(ProcessEditingTest, AStatusTypedIntoTheInputRowMustBeOneOfTheChoicesExactly) {
  Open();
  TNextGrid* grid = view->gvInput;
  bool accept = true;
  std::u16string value = u"Critical";
  view->OnEditInputAccept(grid, icStatus, accept, value);
  EXPECT_TRUE(accept);
  value = u"critical";
  // Accept is still true from the first call, so the false below can only come from the handler.
  view->OnEditInputAccept(grid, icStatus, accept, value);
  EXPECT_FALSE(accept);
  EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Use the button to edit the status column."});
  CloseBalloons();
  // The name is filled in so that the refusal that follows cannot be the one for a missing name.
  grid->Columns()[icName]->SetInputValue(u"Feed");
  EXPECT_FALSE(grid->AcceptInput()) << "refused once after the refused status";
  // Nothing was changed in between, which shows that the refused status blocks one acceptance and
  // is then forgotten.
  EXPECT_TRUE(grid->AcceptInput());
  Application->ProcessMessages();
  CloseBalloons();
}

// No method of the view is called to refresh anything: the changes are made on the item and on the
// store's collection, and the rows must follow by notification. Each kind of variable goes to its
// own grid, so Yield adds a row to the output grid.
TEST_F(ProcessEditingTest, ItemsChangedAddedAndRemovedElsewhereReachTheRows) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Open();
  speed->SetProperty(u"target", u"12");
  EXPECT_EQ(view->gvInput->Cells(icTarget, 0),
            view->GetCatalogOfGrid(view->gvInput)->GetDisplayValue(u"target", u"12"));
  CDataItem* heat = Add(u"xvariable", u"Heat");
  ASSERT_EQ(view->gvInput->RowCount(), 2);
  EXPECT_GE(view->FindItemRow(heat, view->gvInput), 0);
  Add(u"yvariable", u"Yield");
  EXPECT_EQ(view->gvOutput->RowCount(), 1);
  Store()->GetDataItems()->Remove(heat);
  EXPECT_EQ(view->gvInput->RowCount(), 1);
  // An item without a row is reported as -1, which is why other tests check for 0 or more before
  // they use the result.
  EXPECT_EQ(view->FindItemRow(heat, view->gvInput), -1);
}

// The rebuild of the lists is delayed by a timer, and Advance moves the test's clock. At 999 ms
// the list is still empty. At 1001 ms it holds two entries, the unmapped one and Drill.
TEST_F(ProcessEditingTest, TheActivityListsFollowOneSecondAfterTheLastChange) {
  AddActivity(u"Drill");
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Open();
  auto* list = static_cast<TNxComboBoxColumn*>(view->gvInput->Columns()[icActivity]);
  vcltest::Advance(999);
  EXPECT_EQ(list->Items().Count(), 0);
  vcltest::Advance(2);
  ASSERT_EQ(list->Items().Count(), 2);
  EXPECT_EQ(list->Items().Strings(0), u"Unmapped Variable");
  EXPECT_EQ(view->gvInput->Columns()[icActivity]->InputValue(), u"Unmapped Variable");
  // Choosing an activity stores its GUID; "Unmapped Variable" the null GUID.
  const int row = view->FindItemRow(speed, view->gvInput);
  // Setting the cell text alone does not stand for a user's choice, so the change handler is
  // called after it to carry the choice over to the item.
  view->gvInput->SetCells(icActivity, row, list->Items().Strings(1));
  view->OnGridChange(view->gvInput, icActivity, row);
  // Each activity entry carries its data item as the attached object. Entry 0 is the unmapped one,
  // so Drill is at 1.
  auto* drill = reinterpret_cast<CDataItem*>(list->Items().Objects(1));
  EXPECT_EQ(speed->GetProperty(u"activity", CDataItem::paoListValue),
            groundwork::GUIDToString(drill->GetGUID(), false));
  view->gvInput->SetCells(icActivity, row, u"Unmapped Variable");
  view->OnGridChange(view->gvInput, icActivity, row);
  EXPECT_EQ(speed->GetProperty(u"activity", CDataItem::paoListValue), groundwork::GUIDToString(GUID_NULL, false));
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

TEST_F(ProcessEditingTest, TheStatusDialogWritesTheRowsStatusColumnsInOneUndoStep) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Open();
  TNextGrid* grid = view->gvInput;
  const int row = view->FindItemRow(speed, grid);
  grid->SetSelectedRow(row);
  ASSERT_TRUE(grid->EditCell(icStatus, row));
  // The script has to be registered before the click, because the modal dialog opens and closes
  // inside that call.
  vcltest::ExpectModal(u"VariableStatusDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TVariableStatusDialog&>(form);
    // The choice is looked up by its text, so the test does not depend on the order of the list.
    dialog.cbStatus->SetItemIndex(dialog.cbStatus->Items().IndexOf(u"Critical"));
    dialog.ebAnalysisTool->SetText(u"DOE");
    dialog.ebResult->SetText(u"Strong");
    dialog.mleComments->SetText(u"Check the feed");
    dialog.dtpDate->SetDate(45292);
    form.SetModalResult(mrOk);
  });
  vcltest::Click(*ButtonEditorButton(grid->InplaceEditor()));
  // A script left over would mean that the dialog never opened and that nothing below was set by
  // it.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->Cells(icStatus, row), u"Critical");
  EXPECT_EQ(speed->GetProperty(u"status"), groundwork::BaseIntToStr(view->StatusNameToIndex(u"Critical"), 10));
  EXPECT_EQ(speed->GetProperty(u"analysis"), u"DOE");
  EXPECT_EQ(speed->GetProperty(u"results"), u"Strong");
  EXPECT_EQ(speed->GetProperty(u"statusdate"), u"45292");
  // Read as plain text so that the comparison is with the words alone, whatever form the comments
  // are stored in.
  EXPECT_EQ(speed->GetProperty(u"statuscomments", CDataItem::paoPlainText), u"Check the feed");
  // One undo must take back every column the dialog wrote. The first and the last of them would
  // not both return to their old values if each write were a step of its own.
  view->OnEditUndoClick();
  EXPECT_EQ(speed->GetProperty(u"analysis"), u"");
  EXPECT_EQ(speed->GetProperty(u"status"), groundwork::BaseIntToStr(view->StatusNameToIndex(u"Potential"), 10));
}

// A missing name refuses the row in both cases. Only once another input column holds a value does
// the refusal speak up and open the editor on the name cell of the input row, so that the user can
// go on typing there.
TEST_F(ProcessEditingTest, ARefusedNameShowsItsBalloonOnlyWhenTheInputRowHoldsSomething) {
  Open();
  TNextGrid* grid = view->gvInput;
  EXPECT_FALSE(grid->AcceptInput()) << "an untouched input row without a name";
  EXPECT_TRUE(Balloons().empty());
  grid->Columns()[icTarget]->SetInputValue(u"5");
  EXPECT_FALSE(grid->AcceptInput());
  EXPECT_EQ(Balloons().size(), 1u);
  EXPECT_TRUE(grid->Editing());
  EXPECT_EQ(grid->EditingColumn(), icName);
  EXPECT_EQ(grid->EditingRow(), kNxInputRow);
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(grid->Columns()[icTarget]->InputValue(), u"5") << "the input values are kept";
  // The editor opened by the refusal is closed here, so that it does not stay open past the end of
  // the test.
  grid->EndEditing();
  CloseBalloons();
}

TEST_F(ProcessEditingTest, TheViewModelIsGivenTheProjectDocument) {
  Open();
  void* out = nullptr;
  // The project's custom-properties side, the interface that identifier names.
  EXPECT_TRUE(view->Resolve(ParseClassGuid("288085E8-7AC0-4577-8BE8-26B806E1A733"), &out));
  // The result comes back as a void pointer, so it must already point at the interface part of the
  // project. The cast matters because that address can differ from the address of the project
  // itself.
  EXPECT_EQ(out, static_cast<ISupportsCustomProperties*>(&project));
  // The pointer still holds the earlier result, so this also shows that a failed lookup resets it
  // to null.
  EXPECT_FALSE(view->Resolve(GUID_NULL, &out));
  EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// The item stores the zero-based position in the list while the cell shows the text: position 3 of
// the units reads "hours", position 2 of the types reads "SOP". Moving an entry within such a list
// would change the meaning of the values already stored.
TEST_F(ProcessEditingTest, AChoiceIsStoredAsItsListPosition) {
  CFlowActivity* drill = AddActivity(u"Drill");
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Open();
  view->SetActiveTab(ptLean);
  const int row = view->FindItemRow(drill, view->gvLean);
  ASSERT_TRUE(view->gvLean->EditCell(lcUnits, row));
  static_cast<TComboBox*>(view->gvLean->InplaceEditor())->SetItemIndex(3);
  ASSERT_TRUE(view->gvLean->ApplyEditing());
  EXPECT_EQ(drill->GetProperty(u"units"), u"3");
  EXPECT_EQ(view->gvLean->Cells(lcUnits, row), u"hours");
  view->SetActiveTab(ptInput);
  const int x = view->FindItemRow(speed, view->gvInput);
  ASSERT_TRUE(view->gvInput->EditCell(icType, x));
  static_cast<TComboBox*>(view->gvInput->InplaceEditor())->SetItemIndex(2);
  ASSERT_TRUE(view->gvInput->ApplyEditing());
  EXPECT_EQ(speed->GetProperty(u"type"), u"2");
  EXPECT_EQ(view->gvInput->Cells(icType, x), u"SOP");
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

TEST_F(ProcessEditingTest, AnActivityAddedOnTheMapGetsItsRowsAtOnceAndItsListEntryASecondLater) {
  AddActivity(u"Drill");
  Open();
  // Lets the rebuild started by opening the view run out, so that the list begins with two entries
  // and no timer is pending.
  vcltest::Advance(1001);
  auto* list = static_cast<TNxComboBoxColumn*>(view->gvOutput->Columns()[ocActivity]);
  ASSERT_EQ(list->Items().Count(), 2);
  AddActivity(u"Paint");
  EXPECT_EQ(view->gvProcess->RowCount(), 2);
  EXPECT_EQ(view->gvLean->RowCount(), 2);
  EXPECT_EQ(list->Items().Count(), 2);
  vcltest::Advance(500);
  AddActivity(u"Pack");  // pushes the rebuild back
  // Counted from Paint, this is 1100 ms, so a timer that had not been restarted by Pack would
  // already have fired. Counted from Pack it is 600 ms, and another 401 bring it to 1001.
  vcltest::Advance(600);
  EXPECT_EQ(list->Items().Count(), 2);
  vcltest::Advance(401);
  // The unmapped entry, Drill, Paint and Pack: one rebuild takes in both additions.
  EXPECT_EQ(list->Items().Count(), 4);
}

// The handlers take the key by reference, and setting it to 0 consumes it. A letter thus opens the
// status editor without leaving its character there, and the text can change only through the
// editor's button.
TEST_F(ProcessEditingTest, KeysInTheStatusColumnOpenItsEditorAndTypeNothing) {
  Add(u"xvariable", u"Speed");
  Open();
  TNextGrid* grid = view->gvInput;
  grid->SetSelectedRow(0);
  grid->SetSelectedColumn(icStatus);
  WORD key = 'A';
  view->OnGridKeyDown(grid, key, 0);
  EXPECT_EQ(key, 0);
  ASSERT_TRUE(grid->Editing());
  EXPECT_EQ(grid->EditingColumn(), icStatus);
  char16_t typed = u'x';
  view->OnGridEditKeyPress(grid, typed);
  EXPECT_EQ(typed, 0);
  WORD tab = VK_TAB;
  view->OnGridEditKeyDown(grid, tab, 0);
  EXPECT_EQ(tab, VK_TAB) << "Tab leaves the cell";
  WORD undo = 'Z';
  view->OnGridEditKeyDown(grid, undo, ssCtrl);
  EXPECT_EQ(undo, 0) << "a row's status editor swallows Ctrl+Z too";
  grid->EndEditing();
  // In the input row Ctrl+Z passes on to the view's undo and leaves the status text.
  grid->SetInputSelected(true);
  grid->SetSelectedColumn(icStatus);
  ASSERT_TRUE(grid->EditCell(icStatus, kNxInputRow));
  auto* editor = static_cast<TCustomEdit*>(grid->InplaceEditor());
  const std::u16string before = editor->Text();
  undo = 'Z';
  view->OnGridEditKeyDown(grid, undo, ssCtrl);
  EXPECT_EQ(undo, 'Z');
  // The key now goes to the editor itself, whose own undo would otherwise alter the text it shows.
  vcl::input::KeyDown(*editor, 'Z', ssCtrl);
  EXPECT_EQ(editor->Text(), before);
  for (TShiftState shift : {TShiftState(0), TShiftState(ssCtrl | ssShift)}) {
    // Set again on each pass, because the handler has put the variable to 0 the time before.
    undo = 'Z';
    view->OnGridEditKeyDown(grid, undo, shift);
    EXPECT_EQ(undo, 0) << "only Ctrl+Z itself passes";
  }
  grid->EndEditing();
}

}  // namespace
}  // namespace lvtest
