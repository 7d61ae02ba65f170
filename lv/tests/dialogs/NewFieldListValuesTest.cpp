// The List type's panel of the custom field dialog: loading a stored list, the blank
// option, the single default, the data-type conversion, the input row's refusals, edited
// cells, moves and deletes, and what OK stores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Works the value grid of a List field and compares whole columns of it with what is expected.
// Rows get into the grid either from a packed list that StoreListField writes to the catalog and
// Setup loads, or by being typed into the input row through EnterRow. One test presses OK through
// the modal driver; the others use the grid and the dialog's handlers without a modal loop. The
// constants are the grid's column numbers, which the cell and editor calls take before the row.
constexpr int kName = TNewFieldDialog::kColName, kValue = TNewFieldDialog::kColValue,
              kDefault = TNewFieldDialog::kColDefault;

// Gives each test a "_risk" category and helpers for the grid. The dialogs are locals of the tests
// and so are gone before the base class tears down, which is why there is no TearDown here.
class ListValuesTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    category = AddCategory(u"_risk", u"Risk");
  }

  // A stored List field "_colour" with the packed list and default.
  void StoreListField(const char16_t* packed, const char16_t* defaultValue, int dataFormat = DATAFORMAT_INT) {
    // The list is written by the separate call below, once there is a property to hold it. In the
    // packed form a comma parts the rows and a bar parts name and value: "Red|1,Blue|2" is two
    // rows.
    category->CreateProperty(u"_colour", u"Colour", u"Colour", dataFormat, CONTROLTYPE_LIST, u"", u"", u"", u"",
                             defaultValue);
    category->SetPropertyFlag(u"_colour", 10, packed);
  }

  // A new List field's dialog, shown.
  static void SetupNewList(TNewFieldDialog& dialog) {
    // A new list starts out with the Text data type, so values such as "abc" or an empty one are
    // accepted until that is changed.
    dialog.Setup(u"_risk", u"", u"", ftmAll);
    dialog.Show();
    Choose(*dialog.cbFieldType, u"List");
  }

  static bool EnterRow(TNewFieldDialog& dialog, const std::u16string& name, const std::u16string& value) {
    // The base class must be named, because this overload hides the one it forwards to.
    return DataDialogTest::EnterRow(*dialog.gvListValues, name, value);
  }

  // Returns one entry per row from top to bottom, with a ticked default shown as "x". Comparing
  // the whole result therefore checks the number and order of the rows as well.
  static std::vector<std::u16string> Column(const TNewFieldDialog& dialog, int col) {
    std::vector<std::u16string> cells;
    for (int row = 0; row < dialog.gvListValues->RowCount(); ++row)
      cells.push_back(col == kDefault ? (dialog.gvListValues->Cell(col, row).AsBoolean() ? u"x" : u"")
                                      : dialog.gvListValues->Cells(col, row));
    return cells;
  }

  // Writes a number as the user would type it, so the tests also hold with a decimal comma.
  static std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

  CCustomCatalogItem* category = nullptr;
};

TEST_F(ListValuesTest, AStoredListWithAnEmptyFirstNameLoadsWithTheBlankOptionLocked) {
  StoreListField(u"|,Red|1,Blue|2", u"1");
  TNewFieldDialog dialog(Application);
  dialog.Setup(u"_risk", u"", u"_colour", ftmAll);
  EXPECT_EQ(dialog.cbFieldType->Text(), u"List");
  EXPECT_TRUE(dialog.xbBlank->Checked());
  EXPECT_EQ(dialog.cbListDataType->ItemIndex(), 1);
  EXPECT_EQ(dialog.DataFormat(), DATAFORMAT_INT);
  EXPECT_EQ(Column(dialog, kName), (std::vector<std::u16string>{u"<Blank>", u"Red", u"Blue"}));
  EXPECT_EQ(Column(dialog, kValue), (std::vector<std::u16string>{u"", u"1", u"2"}));
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"", u"x", u""}));
  // The blank row's name and value cannot be edited, but it can still be made the default; ticking
  // it takes the mark away from Red, as only one row may have it.
  EXPECT_FALSE(dialog.gvListValues->EditCell(kName, 0));
  EXPECT_FALSE(dialog.gvListValues->EditCell(kValue, 0));
  EXPECT_TRUE(dialog.gvListValues->EditCell(kName, 1));
  dialog.gvListValues->EndEditing();
  EXPECT_TRUE(dialog.gvListValues->ToggleCheck(kDefault, 0));
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"x", u"", u""}));
  // Loading the stored type must not count as a change of type.
  EXPECT_FALSE(dialog.pnlEditTypeWarning->Visible());
}

// The stored default is a row position counted from 0 and not one of the values: "2" marks High,
// whose value is 3. Position 7 lies past the last row and marks nothing.
TEST_F(ListValuesTest, TheStoredDefaultPicksItsRowOrNone) {
  struct Case {
    const char16_t* stored;
    std::vector<std::u16string> marks;
  };
  const Case cases[] = {
      {u"0", {u"x", u"", u""}},
      {u"2", {u"", u"", u"x"}},
      {u"high", {u"", u"x", u""}},  // not a number: the second row
      {u"7", {u"", u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.stored));
    // Each case creates the field again under the same key, so the one from the previous case has
    // to go first. On the first pass there is none yet.
    category->DeleteProperty(u"_colour");
    StoreListField(u"Low|1,Mid|2,High|3", c.stored);
    TNewFieldDialog dialog(Application);
    dialog.Setup(u"_risk", u"", u"_colour", ftmAll);
    EXPECT_EQ(Column(dialog, kDefault), c.marks);
  }
}

// The position 7 leaves no row marked, and OK does not pick one by itself but refuses and keeps
// the dialog open.
TEST_F(ListValuesTest, ADefaultOutsideTheRowsMakesOkReportThatADefaultIsNeeded) {
  StoreListField(u"Low|1,Mid|2,High|3", u"7");
  TNewFieldDialog dialog(Application);
  dialog.Setup(u"_risk", u"", u"_colour", ftmAll);
  ExpectModal(u"NewFieldDialog", [&](TCustomForm&) {
    Click(*dialog.btnOk);
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(IDS_LIST_NEEDS_DEFAULT)}));
    // The refused OK left no result, so the script must close the dialog itself for ShowModal to
    // return.
    dialog.SetModalResult(mrCancel);
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

// For integers 2.5 becomes 3 and -1.5 becomes -1, so a half goes to the higher neighbour. A word
// or an empty value becomes 0, while the blank row keeps its empty value.
TEST_F(ListValuesTest, SwitchingTheDataTypeConvertsEveryValueButTheBlankRows) {
  TNewFieldDialog dialog(Application);
  SetupNewList(dialog);
  Check(*dialog.xbBlank);
  for (const auto& [name, value] : std::vector<std::pair<std::u16string, std::u16string>>{
           {u"Half", User(2.5)}, {u"Word", u"abc"}, {u"Empty", u""}, {u"Low", User(-1.5)}})
    ASSERT_TRUE(EnterRow(dialog, name, value)) << lvtest::Utf8(name);
  Choose(*dialog.cbListDataType, u"Integer");
  EXPECT_EQ(dialog.DataFormat(), DATAFORMAT_INT);
  EXPECT_EQ(Column(dialog, kValue), (std::vector<std::u16string>{u"", u"3", u"0", u"0", u"-1"}));
  // Writing the cell directly bypasses the editor's check and puts a fraction into an integer
  // list, which shows that the change to Decimal keeps it.
  dialog.gvListValues->SetCells(kValue, 1, User(3.25));
  Choose(*dialog.cbListDataType, u"Decimal");
  EXPECT_EQ(dialog.DataFormat(), DATAFORMAT_FLOAT);
  EXPECT_EQ(Column(dialog, kValue), (std::vector<std::u16string>{u"", User(3.25), u"0", u"0", u"-1"}));
  Choose(*dialog.cbListDataType, u"Text");
  EXPECT_EQ(dialog.DataFormat(), DATAFORMAT_STRING);
  EXPECT_EQ(dialog.gvListValues->Cells(kValue, 1), User(3.25));
}

TEST_F(ListValuesTest, TheBlankOptionKeepsOneDefaultRow) {
  TNewFieldDialog dialog(Application);
  SetupNewList(dialog);
  Check(*dialog.xbBlank);
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"x"}));  // the only row
  ASSERT_TRUE(EnterRow(dialog, u"Red", u"r"));
  ASSERT_TRUE(EnterRow(dialog, u"Blue", u"b"));
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"x", u"", u""}));
  Check(*dialog.xbBlank, false);  // the blank row was the default: the next row takes it
  EXPECT_EQ(Column(dialog, kName), (std::vector<std::u16string>{u"Red", u"Blue"}));
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"x", u""}));
  // The blank row comes back at the top without the mark; Red keeps it and moves from row 0 to row
  // 1.
  Check(*dialog.xbBlank);
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"", u"x", u""}));
  // Deleting the selected blank row unchecks the option.
  ASSERT_TRUE(dialog.gvListValues->SelectCell(0, 0));
  // The blank row has to stay first, so it can be moved neither up nor down.
  EXPECT_FALSE(dialog.btnMoveUp->Enabled());
  EXPECT_FALSE(dialog.btnMoveDown->Enabled());
  dialog.OnGridDeleteClick(dialog.btnDelete);
  EXPECT_FALSE(dialog.xbBlank->Checked());
  EXPECT_EQ(Column(dialog, kName), (std::vector<std::u16string>{u"Red", u"Blue"}));
  // Deleting every row leaves the buttons off and the input row open.
  dialog.gvListValues->SelectCell(0, 1);
  dialog.OnGridDeleteClick(dialog.btnDelete);
  dialog.gvListValues->SelectCell(0, 0);
  dialog.OnGridDeleteClick(dialog.btnDelete);
  EXPECT_EQ(dialog.gvListValues->RowCount(), 0);
  EXPECT_FALSE(dialog.btnDelete->Enabled());
  EXPECT_TRUE(dialog.gvListValues->InputSelected());
}

// Each case starts with the single row Red, and a refusal must leave it at that. Names are trimmed
// before they are compared, so " Red " counts as listed already. Where a column is reopened, it is
// the one the user has to fill in again.
TEST_F(ListValuesTest, TheInputRowRefusesWhatTheListCannotHold) {
  struct Case {
    const char* what;
    int listType;
    std::u16string name, value;
    unsigned int message;  // 0: refused silently
    int reopened;          // the column reopened, -1 none
  };
  const Case cases[] = {
      {"both empty", 0, u"  ", u" ", 0, -1},
      {"a value without a name", 0, u"", u"5", 0, kName},
      {"a name already listed", 0, u" Red ", u"9", IDS_LIST_NAMES_UNIQUE, kName},
      {"an empty value for numbers", 1, u"Green", u"", IDS_LIST_TYPE_NEEDS_VALUE, kValue},
      {"a fraction for integers", 1, u"Green", User(1.5), IDS_LIST_VALUE_MISMATCH, kValue},
      {"a word for decimals", 2, u"Green", u"many", IDS_LIST_VALUE_MISMATCH, kValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNewFieldDialog dialog(Application);
    SetupNewList(dialog);
    // The value 1 is valid as text, integer and decimal, so the change of type below leaves this
    // row as it is.
    ASSERT_TRUE(EnterRow(dialog, u"Red", u"1"));
    dialog.cbListDataType->SetItemIndex(c.listType);
    // Setting the index from code does not fire the change event, so the handler is called by
    // hand.
    dialog.OnListDataTypeChange(dialog.cbListDataType);
    EXPECT_FALSE(EnterRow(dialog, c.name, c.value));
    EXPECT_EQ(dialog.gvListValues->RowCount(), 1);
    EXPECT_EQ(Balloons(),
              c.message ? std::vector<std::u16string>{LoadLvString(c.message)} : std::vector<std::u16string>{});
    if (c.reopened >= 0) {
      EXPECT_EQ(dialog.gvListValues->EditingColumn(), c.reopened);
      // The reopened column starts empty; the refused text is not kept in it.
      EXPECT_EQ(dialog.gvListValues->Columns()[c.reopened]->InputValue(), u"");
    }
    CloseBalloons();
  }
}

TEST_F(ListValuesTest, AnAcceptedInputRowIsTrimmedAndTheFirstRowBecomesTheDefault) {
  TNewFieldDialog dialog(Application);
  SetupNewList(dialog);
  ASSERT_TRUE(EnterRow(dialog, u"  Red ", u" 1 "));
  ASSERT_TRUE(EnterRow(dialog, u"Blue", u""));  // text lists take empty values
  EXPECT_EQ(Column(dialog, kName), (std::vector<std::u16string>{u"Red", u"Blue"}));
  EXPECT_EQ(Column(dialog, kValue), (std::vector<std::u16string>{u"1", u""}));
  EXPECT_EQ(Column(dialog, kDefault), (std::vector<std::u16string>{u"x", u""}));
  // After an accepted row the input row opens again at the name, ready for the next entry.
  EXPECT_EQ(dialog.gvListValues->EditingColumn(), kName);
  // The mapping gives each row's position in the loaded list, and -1 stands for a row that was not
  // loaded.
  EXPECT_EQ(dialog.ListIndexMapping(), u"-1,-1");
}

// An edited name cell is compared with the other rows only: accepting a row's own name
// again is no clash.
TEST_F(ListValuesTest, AnEditedNameClashesWithOtherRowsOnly) {
  TNewFieldDialog dialog(Application);
  SetupNewList(dialog);
  ASSERT_TRUE(EnterRow(dialog, u"Red", u"1"));
  ASSERT_TRUE(EnterRow(dialog, u"Blue", u"2"));
  TNextGrid& grid = *dialog.gvListValues;
  // Returns whether the new text was accepted. The editor is closed either way, since a refused
  // one would otherwise still be open at the next call.
  const auto edit = [&](int col, int row, const std::u16string& text) {
    EXPECT_TRUE(grid.EditCell(col, row));
    static_cast<TCustomEdit*>(grid.InplaceEditor())->SetText(text);
    const bool kept = grid.ApplyEditing();
    grid.EndEditing();
    return kept;
  };
  EXPECT_TRUE(edit(kName, 1, u"Blue"));
  EXPECT_TRUE(Balloons().empty());
  EXPECT_FALSE(edit(kName, 1, u"Red"));
  EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(IDS_LIST_NAMES_UNIQUE)}));
  CloseBalloons();
  EXPECT_FALSE(edit(kName, 0, u""));
  EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(IDS_NAME_BLANK)}));
  CloseBalloons();
  dialog.cbListDataType->SetItemIndex(1);
  dialog.OnListDataTypeChange(dialog.cbListDataType);
  // An edited cell refuses an empty number without a message, whereas the input row reports
  // IDS_LIST_TYPE_NEEDS_VALUE for it.
  EXPECT_FALSE(edit(kValue, 0, u""));  // silently
  EXPECT_TRUE(Balloons().empty());
  EXPECT_FALSE(edit(kValue, 0, u"x"));
  EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(IDS_LIST_VALUE_MISMATCH)}));
  EXPECT_TRUE(edit(kValue, 0, u"7"));
  EXPECT_EQ(Column(dialog, kName), (std::vector<std::u16string>{u"Red", u"Blue"}));
  EXPECT_EQ(Column(dialog, kValue), (std::vector<std::u16string>{u"7", u"2"}));
}

TEST_F(ListValuesTest, TheValueEditorTakesOnlyNumberKeysForNumericLists) {
  TNewFieldDialog dialog(Application);
  SetupNewList(dialog);
  ASSERT_TRUE(EnterRow(dialog, u"Red", u"1"));
  char16_t key = u'a';
  // The sender is the grid itself and not a cell editor, so the key passes through unchanged.
  dialog.OnListGridKeyPress(dialog.gvListValues, key);  // no editor: left alone
  EXPECT_EQ(key, u'a');
  dialog.cbListDataType->SetItemIndex(1);
  ASSERT_TRUE(dialog.gvListValues->EditCell(kValue, 0));
  for (const auto& [typed, kept] : std::vector<std::pair<char16_t, bool>>{{u'a', false}, {u'5', true}}) {
    key = typed;
    dialog.OnListGridKeyPress(dialog.gvListValues->InplaceEditor(), key);
    // The handler takes the key by reference and swallows it by setting it to 0.
    EXPECT_EQ(key != 0, kept);
  }
  dialog.gvListValues->EndEditing();
  // The same integer list still takes letters in the name column, as the filter applies to values
  // only.
  ASSERT_TRUE(dialog.gvListValues->EditCell(kName, 0));
  key = u'a';
  dialog.OnListGridKeyPress(dialog.gvListValues->InplaceEditor(), key);
  EXPECT_EQ(key, u'a');
}

TEST_F(ListValuesTest, MovesCarryTheLoadedPositionsIntoTheMapping) {
  StoreListField(u"Low|1,Mid|2,High|3", u"0");
  TNewFieldDialog dialog(Application);
  dialog.Setup(u"_risk", u"", u"_colour", ftmAll);
  ASSERT_TRUE(dialog.gvListValues->SelectCell(0, 2));
  EXPECT_TRUE(dialog.btnMoveUp->Enabled());
  EXPECT_FALSE(dialog.btnMoveDown->Enabled());
  // High moves from row 2 to row 1 and the selection goes with it, so a further click would move
  // the same row again.
  dialog.OnGridMoveClick(dialog.btnMoveUp);
  EXPECT_EQ(dialog.gvListValues->SelectedRow(), 1);
  ASSERT_TRUE(EnterRow(dialog, u"Top", u"4"));
  EXPECT_EQ(Column(dialog, kName), (std::vector<std::u16string>{u"Low", u"High", u"Mid", u"Top"}));
  // High was loaded at position 2 and Mid at 1, so their swap shows as "2,1" in the middle, and
  // the typed row Top adds -1. Low has not moved, so both its entry and the default remain 0.
  EXPECT_EQ(dialog.ListIndexMapping(), u"0,2,1,-1");
  EXPECT_EQ(dialog.ListDefaultIndex(), u"0");
  EXPECT_EQ(dialog.ListValuePairs(), (CListValues{{u"Low", u"1"}, {u"High", u"3"}, {u"Mid", u"2"}, {u"Top", u"4"}}));
}

}  // namespace
