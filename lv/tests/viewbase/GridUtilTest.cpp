// The grid helpers: columns from property definitions, row selection and cell points, the
// input row, drop-down items and the schedule controls kept consistent by a status rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "groundwork/NumberUtil.h"
#include "lv/viewbase/GridUtil.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

// Checks the grid helpers on a real grid in a shown form. Most tests describe properties on a
// catalog item, let the fill helpers turn them into columns, and then look at the columns, the
// selection, screen points or the input row. The fill also records which property each column came
// from, and later steps address columns by those positions. The last test uses no grid: it passes
// four schedule controls through a scripted status rule. List items carry plain integers in their
// object slots, converted by the two casts here, so such a pointer must never be dereferenced.
TObject* IntObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
int ObjectInt(const TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

class GridUtil : public vcltest::VclTest {
 protected:
  // The application owns the form and the form owns the grid, so the fixture deletes neither. The
  // input row is switched on here because the selection and input tests rely on it.
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
    form->Show();
    grid = new TNextGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 20, 500, 300);
    grid->SetShowInput(true);
  }
  // The type is the text that the fill helpers filter on, and the default is in stored form, such
  // as 1234.5, whatever the user's number format is.
  void AddProperty(const char16_t* name, const char16_t* caption, int dataFormat, int controlType, const char16_t* type,
                   const char16_t* defaultValue) {
    item.CreateProperty(name, caption, caption, dataFormat, controlType, u"", u"", type, u"", defaultValue);
  }
  // One property of each control type, and a memo, which shows no column.
  void AddEveryKind() {
    // The order fixes the column numbers used below. The memo gets no column, so the properties
    // after it move down by one: the start date is the fifth property but column 3. The types
    // differ in letter case for the filter test.
    AddProperty(u"_note", u"Note", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"process", u"abc");
    AddProperty(u"_cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"Lean", u"1234.5");
    AddProperty(u"_due", u"Due", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"");
    AddProperty(u"_memo", u"Memo", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"lean", u"");
    AddProperty(u"_start", u"Start", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"lean", u"0");
    AddProperty(u"_level", u"Level", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"1");
    // Each choice pairs a text with a number, and the number ends up as the item's object, 3 for
    // High. The default of 1 counts positions from zero, so it selects Mid and not Low, whose
    // number is 1.
    item.SetPropertyFlag(u"_level", 10, u"Low|1,Mid|2,High|3");
    AddProperty(u"_score", u"Score", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"");
  }
  TNxCustomColumn* Column(int index) { return grid->Columns()[index]; }

  TForm* form = nullptr;
  TNextGrid* grid = nullptr;
  CCustomCatalogItem item;
  // Both maps are keyed by column index: one gives the property's name, the other its definition
  // string. They must stay the same size as columns are added.
  GridColumnMap names, definitions;
};

TEST_F(GridUtil, EachControlTypeGivesItsColumn) {
  AddEveryKind();
  FillGridColumns(grid, &item, names, nullptr, definitions);
  ASSERT_EQ(grid->Columns().Count(), 6) << "the memo has no column";
  EXPECT_EQ(names, (GridColumnMap{
                       {0, u"_note"}, {1, u"_cost"}, {2, u"_due"}, {3, u"_start"}, {4, u"_level"}, {5, u"_score"}}));
  ASSERT_EQ(definitions.size(), 6u);
  EXPECT_EQ(definitions[4], item.GetPropertyString(u"_level"));

  EXPECT_EQ(Column(0)->Header().Caption(), u"Note");
  EXPECT_EQ(Column(0)->Header().Hint(), u"Sort by Note");
  EXPECT_GT(Column(0)->Width(), 40);
  EXPECT_EQ(Column(0)->DefaultValue(), u"abc");
  EXPECT_EQ(Column(0)->InputValue(), u"abc");
  EXPECT_EQ(Column(0)->SortType(), TNxSortType::stCustom);
  for (TNxColumnOption option : {coEditing, coCanInput, coCanClick, coCanSort})
    EXPECT_TRUE(Column(0)->HasOption(option)) << option;
  EXPECT_TRUE(Column(0)->Visible());

  std::u16string shown;
  // The expected text is converted rather than written out, because it depends on the user's
  // number settings.
  ASSERT_TRUE(groundwork::RawToUser(u"1234.5", shown));
  EXPECT_EQ(Column(1)->DefaultValue(), shown) << "a number's default shows in the user's form";

  // Dates: an empty or zero default leaves the cells empty, shown as "None".
  for (int i : {2, 3}) {
    // The two date columns start from different defaults, an empty text and a zero, and must end
    // up alike. Otherwise the zero would show as a real date.
    auto* date = dynamic_cast<TNxDateColumn*>(Column(i));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->DefaultValue(), u"");
    EXPECT_EQ(date->InputValue(), u"");
    EXPECT_EQ(date->EmptyCaption(), u"None");
    EXPECT_TRUE(date->HideWhenEmpty());
    EXPECT_EQ(date->SortType(), TNxSortType::stDate);
  }

  auto* list = dynamic_cast<TNxComboBoxColumn*>(Column(4));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Style(), TNxComboBoxStyle::cbsDropDownList);
  ASSERT_EQ(list->Items().Count(), 3);
  EXPECT_EQ(list->Items().Strings(2), u"High");
  EXPECT_EQ(ObjectInt(list->Items().Objects(2)), 3);
  EXPECT_EQ(list->DefaultValue(), u"Mid") << "the default is an index into the list";

  EXPECT_EQ(Column(5)->Color(), kComputedColumnColor);
  // A formula's value is computed, so its column must refuse input in the input row.
  EXPECT_FALSE(Column(5)->HasOption(coCanInput));
}

TEST_F(GridUtil, TheTypeFilterIgnoresCaseAndOneColumnMayBeAddedLater) {
  AddEveryKind();
  // The filter matches both Lean and lean. The note's type is process and the due date's is empty,
  // so both stay out.
  FillGridColumns(grid, &item, names, u"lean", definitions);
  EXPECT_EQ(names, (GridColumnMap{{0, u"_cost"}, {1, u"_start"}})) << "the memo's type matches but it has no column";

  // Adding one column by name ignores the type filter of the earlier fill: the note goes in as
  // column 2, after the two already there. Asking for the memo must leave the grid's maps at three
  // entries.
  FillGridColumn(grid, &item, names, u"_note", definitions);
  EXPECT_EQ(names[2], u"_note");
  FillGridColumn(grid, &item, names, u"_memo", definitions);
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(definitions.size(), 3u);
}

TEST_F(GridUtil, SelectingRows) {
  struct Row {
    int rows, asked, selected;
    bool input;
  };
  // An empty grid falls back to its input row. With three rows, asking for row 5 is clamped to the
  // last one, row 2, and asking for -1 selects nothing at all.
  const Row rows[] = {{0, 2, -1, true}, {3, 5, 2, false}, {3, 1, 1, false}, {3, -1, -1, false}};
  AddProperty(u"_note", u"Note", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"");
  FillGridColumns(grid, &item, names, nullptr, definitions);
  for (const Row& r : rows) {
    grid->ClearRows();
    grid->AddRow(r.rows);
    // Row 0 is selected beforehand so that the count checks also show the old selection being
    // dropped.
    if (r.rows > 0) grid->SetSelected(0, true);
    SelectGridRow(grid, r.asked);
    EXPECT_EQ(grid->InputSelected(), r.input) << r.rows << " rows, row " << r.asked;
    EXPECT_EQ(grid->SelectedCount(), r.selected >= 0 ? 1 : 0) << r.rows << " rows, row " << r.asked;
    if (r.selected >= 0) {
      EXPECT_TRUE(grid->Selected(r.selected));
    }
  }
  // A null grid only has to be tolerated; reaching the next line is the whole check.
  SelectGridRow(nullptr, 0);

  grid->ClearRows();
  grid->AddRow(3);
  // Only the address of this variable matters. The row is found by comparing the cell's object
  // reference with it.
  int task = 0;
  grid->Cell(0, 2).SetObjectReference(&task);
  SelectGridRowByObject(grid, 0, &task);
  EXPECT_EQ(grid->SelectedRow(), 2);
  SelectGridRowByObject(grid, 1, &task);
  EXPECT_EQ(grid->SelectedRow(), 2) << "a column out of range selects nothing";
}

TEST_F(GridUtil, CellPointsForMessages) {
  AddProperty(u"_note", u"Note", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"");
  FillGridColumns(grid, &item, names, nullptr, definitions);
  grid->AddRow(2);
  const TPoint origin = grid->ClientToScreen({0, 0});
  const TRect cell = grid->GetCellRect(0, 1);
  // The expected point is the cell's top left corner moved to screen coordinates and then 5 pixels
  // down.
  EXPECT_EQ(GetGridCellScreenPos(grid, 0, 1), (TPoint{cell.Left + origin.X, cell.Top + origin.Y + 5}));
  grid->SetShowInput(true);
  EXPECT_EQ(GetGridCellScreenPos(grid, 0, -1).Y, grid->GetCellRect(0, kNxInputRow).Top + origin.Y + 5)
      << "row -1 is the input row, wherever the grid shows it";
  grid->SetShowInput(false);
  EXPECT_EQ(GetGridCellScreenPos(grid, 0, -1).Y, grid->HeaderSize() + origin.Y + 5) << "below the header without one";
  // For a missing column the result is a plain 0, without the grid's screen origin added.
  EXPECT_EQ(GetGridCellScreenPos(grid, 3, -1).Y, 0) << "the header of a column that does not exist";
  EXPECT_EQ(GetGridCellScreenPos(nullptr, 0, 0), (TPoint{0, 0}));
}

TEST_F(GridUtil, TheInputRowAndDropDownItems) {
  AddEveryKind();
  FillGridColumns(grid, &item, names, nullptr, definitions);
  EXPECT_TRUE(IsGridInputRowUnchanged(grid)) << "every input is its default";
  // The default here is abc, yet an empty input still counts as unchanged, so clearing a field
  // does not make the input row look filled in. The due date's default is empty, so any text there
  // is a change.
  Column(0)->SetInputValue(u"");
  EXPECT_TRUE(IsGridInputRowUnchanged(grid)) << "an emptied input";
  Column(2)->SetInputValue(u"x");
  EXPECT_FALSE(IsGridInputRowUnchanged(grid));

  auto* list = static_cast<TNxComboBoxColumn*>(Column(4));
  // The lower-case word tells the sort orders apart: by character code it would come after High,
  // while ignoring case it comes first. The numbers must travel with their texts, or a choice
  // would store another item's value.
  list->Items().AddObject(u"average", IntObject(7));
  SortComboStrings(list);
  ASSERT_EQ(list->Items().Count(), 4);
  EXPECT_EQ(list->Items().Strings(0), u"average");
  EXPECT_EQ(ObjectInt(list->Items().Objects(0)), 7);
  EXPECT_EQ(list->Items().Strings(1), u"High");
  EXPECT_EQ(ObjectInt(list->Items().Objects(1)), 3);
}

// A rule that does what the test tells it.
class CScriptedRule : public CStatusLogic {
 public:
  explicit CScriptedRule(std::function<void(double&, double&, double&, CStatusLevel&)> script)
      : m_script(std::move(script)) {}
  // The arguments are references, so a script can both record what the controls held and replace
  // it.
  void OnStatusChange(double& start, double& done, double& percent, CStatusLevel& status) override {
    m_script(start, done, percent, status);
  }

 private:
  std::function<void(double&, double&, double&, CStatusLevel&)> m_script;
};

TEST_F(GridUtil, TheStatusRuleAdjustsTheScheduleControls) {
  auto* start = new TDateTimePicker(form);
  auto* done = new TDateTimePicker(form);
  auto* status = new TComboBox(form);
  auto* percent = new TComboBox(form);
  for (TWinControl* c : std::initializer_list<TWinControl*>{start, done, status, percent}) c->SetParent(form);
  // Without this a picker could not stand for a missing date, which the rule receives and returns
  // as 0.
  start->SetAllowEmpty(true);
  done->SetAllowEmpty(true);
  status->Items().AddObject(u"Not Started", IntObject(CStatusLogic::slNotStarted));
  status->Items().AddObject(u"Completed", IntObject(CStatusLogic::slCompleted));
  // The items hold 0, 25, 50, 75 and 100 but are captioned 0 to 4, so the percentage can only be
  // right if it is read from the object and not from the text.
  for (int p = 0; p <= 100; p += 25) percent->Items().AddObject(std::u16string(1, u'0' + p / 25), IntObject(p));
  // The fraction .75 is a time of day, 18:00, which must be cut off before the rule sees the date.
  start->SetDate(45000.75);
  done->SetDate(0);
  status->SetItemIndex(0);
  percent->SetItemIndex(1);

  // The starting values of -1 cannot come from these controls, so the checks below fail if the
  // rule is never called.
  double seenStart = -1, seenPercent = -1;
  CStatusLogic::CStatusLevel seenStatus{};
  CScriptedRule rule([&](double& s, double& d, double& p, CStatusLogic::CStatusLevel& level) {
    seenStart = s, seenPercent = p, seenStatus = level;
    EXPECT_EQ(d, 0) << "an empty picker reads as 0";
    // Every value is changed so that each control has to be written back. The rule works in
    // fractions: item 1 holds 25 and arrives as 0.25, and the 1.0 returned must select the item
    // holding 100.
    d = 45010;
    s = 0;
    p = 1.0;
    level = CStatusLogic::slCompleted;
  });
  UpdateStatusDateControls(start, done, status, percent, rule);
  EXPECT_EQ(seenStart, 45000) << "the whole day";
  EXPECT_DOUBLE_EQ(seenPercent, 0.25);
  EXPECT_EQ(seenStatus, CStatusLogic::slNotStarted);
  EXPECT_EQ(done->Date(), 45010);
  // The rule's 0 must empty the start picker, although it held a date before the call.
  EXPECT_EQ(start->Date(), 0);
  EXPECT_EQ(ObjectInt(percent->Items().Objects(percent->ItemIndex())), 100);
  EXPECT_EQ(status->ItemIndex(), 1);
}

}  // namespace
