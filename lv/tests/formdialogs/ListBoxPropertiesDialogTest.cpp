// The list box properties dialog: the choice controls it reads and writes back, the item
// grid's entry rules (duplicates, values of the data type, the default mark), the data
// type's normalising of values, moving and deleting rows, and the checks of OK.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "groundwork/NumberUtil.h"
#include "lv/formdialogs/ListBoxPropertiesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Diagnostics.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace list_box_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using platform::ComPtr;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TListBoxPropertiesDialog;
using Proxy = CFormListBoxProxy;

// Tests the dialog that edits list boxes, drop-downs and option groups. Some tests load an
// existing control from a page, check what the grid shows and let OK write it back; others start a
// new control, type rows into the grid and read the generated markup. The chosen data type decides
// which values the grid accepts and how existing ones are changed. Numbers are compared in the
// user's format, since that is how the grid shows them, while the markup stores them with a point.
// The list type is set before the dialog is shown.
std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

// Adds grid helpers to the shared control dialog fixture. They read cells by column and row, so a
// test can compare a whole column, or all default marks, in one check.
class ListBoxPropertiesDialogTest : public formdialogtest::ControlDialogTest<Dialog> {
 protected:
  // Prepares a dialog for a control that does not exist yet. The name is one that OK accepts, so a
  // refusal in a test comes from something else unless the test sets its own name.
  Dialog& MakeNew(Proxy::EListTypeControl kind) {
    Make().SetListType(kind);
    dialog->SetControlName(u"Choice");
    return *dialog;
  }
  // Enters each pair through the grid's input row, so the dialog's own entry rules apply, and a
  // row may be refused. A failed assertion leaves only this helper; the calling test carries on.
  static void AddRows(Dialog& d, const std::vector<std::pair<std::u16string, std::u16string>>& rows) {
    for (const auto& [display, value] : rows)
      ASSERT_TRUE(vcltest::EnterInputRow(*d.gvListItems, {{Dialog::kColChoice, display}, {Dialog::kColValue, value}}));
    // Lets queued messages run, so that what the grid does after an entry has happened before the
    // caller looks.
    vcl::Application->ProcessMessages();
  }
  static std::vector<std::u16string> Column(const Dialog& d, int col) {
    std::vector<std::u16string> cells;
    for (int row = 0; row < d.gvListItems->RowCount(); ++row) cells.push_back(d.gvListItems->Cells(col, row));
    return cells;
  }
  // Reads the mark column as booleans, one per row, in row order.
  static std::vector<bool> Defaults(const Dialog& d) {
    std::vector<bool> marks;
    for (int row = 0; row < d.gvListItems->RowCount(); ++row)
      marks.push_back(d.gvListItems->Cell(Dialog::kColSelected, row).AsBoolean());
    return marks;
  }
  static bool Has(const std::u16string& html, const char16_t* part) { return html.find(part) != std::u16string::npos; }
};

TEST_F(ListBoxPropertiesDialogTest, StoredChoiceControlsOpenAsSavedAndOkWritesThemBack) {
  // One stored control per kind, each with a different data type. The decimal case stores 1.5 and
  // -2 with a point and expects them in the user's format. The option group also stores its flow
  // layout, which must tick rbOptionFlow.
  const struct {
    const char* markup;
    Proxy::EListTypeControl kind;
    EFormCtrlDataType type;
    std::vector<std::u16string> displays, values;
    std::vector<bool> defaults;
    bool flow;
  } cases[] = {
      {"<select id=k clv:control=list clv:controlname=Pick clv:datatype=text size=2>"
       "<option value=a>Alpha</option><option value=b selected>Beta</option></select>",
       Proxy::eListBox,
       eCtrlDataTypeText,
       {u"Alpha", u"Beta"},
       {u"a", u"b"},
       {false, true},
       false},
      {"<select id=k clv:control=dropdown clv:controlname=Pick clv:datatype=decimal>"
       "<option value=1.5 selected>One</option><option value=-2>Two</option></select>",
       Proxy::eDropDown,
       eCtrlDataTypeDecimal,
       {u"One", u"Two"},
       {User(1.5), User(-2)},
       {true, false},
       false},
      {"<span id=k clv:control=optiongroup clv:controlname=Pick clv:datatype=integer clv:controllayout=flow>"
       "<input type=radio value=1><label>Low</label><input type=radio value=3 checked><label>High</label></span>",
       Proxy::eOptionGroup,
       eCtrlDataTypeInteger,
       {u"Low", u"High"},
       {u"1", u"3"},
       {false, true},
       true},
  };
  for (const auto& c : cases) {
    const Page page(std::string("<html><body>") + c.markup + "</body></html>");
    // A new dialog is made for each case, so nothing can be carried over from the kind before it.
    Make().SetElement(page.ById(u"k").get(), form);
    EXPECT_EQ(dialog->ListType(), c.kind) << c.markup;
    EXPECT_EQ(dialog->DataType(), c.type) << c.markup;
    EXPECT_EQ(Column(*dialog, Dialog::kColChoice), c.displays) << c.markup;
    EXPECT_EQ(Column(*dialog, Dialog::kColValue), c.values) << c.markup;
    EXPECT_EQ(Defaults(*dialog), c.defaults) << c.markup;
    EXPECT_EQ(dialog->rbOptionFlow->Checked(), c.flow) << c.markup;
    // OK is pressed without any edit, so what is written to the element is what the dialog read
    // from it.
    EXPECT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
    const std::u16string written = formviewtest::Outer(page.ById(u"k").get());
    for (const std::u16string& display : c.displays) EXPECT_TRUE(Has(written, display.c_str())) << c.markup;
    // Each case has two rows and one default. The attribute holds the row's index, counted from 0,
    // not its value: in the first case Beta is marked and "1" is expected, although its value is
    // "b".
    const int defaultRow = c.defaults[0] ? 0 : 1;
    EXPECT_EQ(Attribute(page.ById(u"k").get(), u"clv:default-value"), defaultRow == 0 ? u"0" : u"1") << c.markup;
  }
}

// No row is marked. A drop-down then gets default index 0, while a list box and an option group
// must not get it.
TEST_F(ListBoxPropertiesDialogTest, ADropDownWithoutADefaultSelectsItsFirstItemAListBoxNone) {
  for (const auto kind : {Proxy::eDropDown, Proxy::eListBox, Proxy::eOptionGroup}) {
    MakeNew(kind);
    std::u16string html;
    Show([&](Dialog& d) {
      AddRows(d, {{u"Red", u"r"}, {u"Green", u"g"}});
      // The markup is read while the dialog is still open, so the rows have been through the input
      // row but OK has not run.
      html = d.GetListHtml();
    });
    EXPECT_EQ(Has(html, u"clv:default-value=\"0\""), kind == Proxy::eDropDown) << lvtest::Utf8(html);
  }
}

// Text left in the input row must not be lost when the markup is built. "Blue" is new and is
// added; "Red" repeats an existing name and is dropped.
TEST_F(ListBoxPropertiesDialogTest, ATypedButUnacceptedItemIsAddedLastUnlessItRepeatsAName) {
  for (const char16_t* typed : {u"Blue", u"Red"}) {
    MakeNew(Proxy::eListBox);
    std::u16string html;
    Show([&](Dialog& d) {
      AddRows(d, {{u"Red", u"r"}});
      // Only the text of the input cell is set; the row is not accepted.
      d.gvListItems->Columns()[Dialog::kColChoice]->SetInputValue(typed);
      html = d.GetListHtml();
    });
    const bool added = std::u16string(typed) == u"Blue";
    EXPECT_EQ(Has(html, u">Blue</option>"), added) << lvtest::Utf8(html);
    // The first and last match are the same position, so "Red" occurs no more than once.
    EXPECT_EQ(html.find(u">Red</option>") == html.rfind(u">Red</option>"), true) << lvtest::Utf8(html);
  }
}

TEST_F(ListBoxPropertiesDialogTest, TheInputRowRefusesDuplicatesAndValuesThatDoNotFitTheType) {
  MakeNew(Proxy::eListBox);
  Show([&](Dialog& d) {
    Choose(*d.cbDataType, u"Integer");
    AddRows(d, {{u"One", u"1"}});
    // Clears earlier balloons, so the count below belongs to the duplicate alone.
    CloseBalloons();
    // The value differs, so the refusal must come from the repeated display text.
    AddRows(d, {{u"One", u"2"}});
    EXPECT_EQ(d.gvListItems->RowCount(), 1);
    EXPECT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(d.gvListItems->EditingColumn(), Dialog::kColChoice) << "the display cell reopens";
    // The reopened cell has to be closed before the next entry is set up.
    d.gvListItems->EndEditing();
    d.gvListItems->Columns()[Dialog::kColChoice]->SetInputValue(u"Half");
    // One half is a valid number but not an integer. Setting the input value directly gets it to
    // the acceptance check without any typing.
    d.gvListItems->Columns()[Dialog::kColValue]->SetInputValue(User(0.5));
    EXPECT_FALSE(d.gvListItems->AcceptInput());
    // The input row reopens only after queued messages have run, so they are processed before
    // Editing is checked.
    vcl::Application->ProcessMessages();
    EXPECT_EQ(d.gvListItems->RowCount(), 1) << "no whole number";
    EXPECT_TRUE(d.gvListItems->Editing()) << "the input row reopens";
    d.gvListItems->EndEditing();
  });
}

TEST_F(ListBoxPropertiesDialogTest, EditingACellRefusesAnotherRowsNameAndAValueOfTheWrongType) {
  MakeNew(Proxy::eListBox);
  Show([&](Dialog& d) {
    AddRows(d, {{u"One", u"1"}, {u"Two", u"2"}});
    Choose(*d.cbDataType, u"Integer");
    // Row 1 may not take the name of row 0, so it keeps "Two". The editor is then closed
    // explicitly before the next edit.
    vcltest::EditCell(*d.gvListItems, Dialog::kColChoice, 1, u"One");
    d.gvListItems->EndEditing();
    // A row may keep its own name: the duplicate check must leave out the row being edited.
    vcltest::EditCell(*d.gvListItems, Dialog::kColChoice, 0, u"One");
    // In an integer column the decimal separator is not taken as a key, so typing 2.5 leaves "25".
    vcltest::EditCell(*d.gvListItems, Dialog::kColValue, 0, User(2.5));
    vcltest::EditCell(*d.gvListItems, Dialog::kColValue, 1, u"7");
    EXPECT_EQ(Column(d, Dialog::kColChoice), (std::vector<std::u16string>{u"One", u"Two"}));
    EXPECT_EQ(Column(d, Dialog::kColValue), (std::vector<std::u16string>{u"25", u"7"})) << "the separator is no key";
    for (const auto& [type, value, accepted] : {std::tuple{u"Integer", User(2.5), false},
                                                {u"Integer", u"", true},
                                                {u"Decimal", User(2.5), true},
                                                {u"Decimal", u"x", false}}) {
      Choose(*d.cbDataType, type);
      std::u16string edited = value;
      bool accept = true;
      // The handler is called directly because typing cannot bring a value such as 2.5 into an
      // integer cell. It reports through accept. An empty value passes for Integer, while "x"
      // fails for Decimal.
      d.gvListItems->OnEditAccept(d.gvListItems, Dialog::kColValue, 0, edited, accept);
      EXPECT_EQ(accept, accepted) << lvtest::Utf8(type) << " " << lvtest::Utf8(value);
    }
  });
}

// At most one row can be the default: marking the third row removes the mark from the first.
TEST_F(ListBoxPropertiesDialogTest, CheckingADefaultClearsTheOtherMark) {
  MakeNew(Proxy::eListBox);
  Show([&](Dialog& d) {
    AddRows(d, {{u"A", u""}, {u"B", u""}, {u"C", u""}});
    d.gvListItems->ToggleCheck(Dialog::kColSelected, 0);
    d.gvListItems->ToggleCheck(Dialog::kColSelected, 2);
    EXPECT_EQ(Defaults(d), (std::vector<bool>{false, false, true}));
  });
}

TEST_F(ListBoxPropertiesDialogTest, ANumericDataTypeRoundsOrClearsTheValues) {
  MakeNew(Proxy::eListBox);
  Show([&](Dialog& d) {
    // The rows are entered before a numeric type is chosen, so "many" is accepted here as a value.
    AddRows(d, {{u"A", User(2.6)}, {u"B", u"many"}, {u"C", User(2.5)}});
    Choose(*d.cbDataType, u"Decimal");
    // Decimal keeps both numbers and empties "many", which is no number; the row itself stays.
    EXPECT_EQ(Column(d, Dialog::kColValue), (std::vector<std::u16string>{User(2.6), u"", User(2.5)}));
    Choose(*d.cbDataType, u"Integer");
    // Integer rounds, with halves going up: 2.6 and 2.5 both become 3. The value that is already
    // empty stays empty.
    EXPECT_EQ(Column(d, Dialog::kColValue), (std::vector<std::u16string>{User(3), u"", User(3)}));
    // Writes the cell directly, past the entry check, so that a value which is no number is
    // present when the type goes back to text.
    d.gvListItems->SetCells(Dialog::kColValue, 1, u"x");
    Choose(*d.cbDataType, u"Text");
    EXPECT_EQ(d.gvListItems->Cells(Dialog::kColValue, 1), u"x") << "text changes nothing";
  });
}

// Goes the whole way round: a value typed in the user's format, the markup with a point, and a
// second dialog that shows the user's format again.
TEST_F(ListBoxPropertiesDialogTest, ADecimalIsStoredWithAPointAndShownInTheUsersForm) {
  MakeNew(Proxy::eDropDown);
  std::u16string html;
  Show([&](Dialog& d) {
    Choose(*d.cbDataType, u"Decimal");
    AddRows(d, {{u"Half", User(1.5)}});
    html = d.GetListHtml();
  });
  EXPECT_TRUE(Has(html, u"value=\"1.5\"")) << lvtest::Utf8(html);
  // Skips the four characters of id=" to reach the id. The dialog generates it, so the test has to
  // take it from the markup to find the control on the new page.
  const size_t idAt = html.find(u"id=\"") + 4;
  const std::u16string id = html.substr(idAt, html.find(u'"', idAt) - idAt);
  const Page page("<html><body>" + lvtest::Utf8(html) + "</body></html>");
  // Make replaces the dialog, so the value checked next can only have come from the markup.
  Make().SetElement(page.ById(id.c_str()).get(), form);
  EXPECT_EQ(Column(*dialog, Dialog::kColValue), std::vector<std::u16string>{User(1.5)});
}

TEST_F(ListBoxPropertiesDialogTest, MovingAndDeletingFollowTheSelectedBlock) {
  MakeNew(Proxy::eListBox);
  Show([&](Dialog& d) {
    bool done = true;
    // The buttons are enabled and disabled in the idle handler. It is called by hand before each
    // check, because a script cannot count on the application becoming idle.
    d.OnIdle(nullptr, done);
    EXPECT_FALSE(d.btnSelectRemove->Enabled());
    AddRows(d, {{u"1", u""}, {u"2", u""}, {u"3", u""}, {u"4", u""}, {u"5", u""}});
    // Rows count from 0, so this selects "2" and "3". The selection moves along with the block,
    // which is why the buttons can be pressed repeatedly.
    vcltest::SelectRows(*d.gvListItems, {1, 2});
    d.OnIdle(nullptr, done);
    EXPECT_TRUE(d.btnSelectUp->Enabled() && d.btnSelectDown->Enabled() && d.btnSelectRemove->Enabled());
    Click(*d.btnSelectUp);
    EXPECT_EQ(Column(d, Dialog::kColChoice), (std::vector<std::u16string>{u"2", u"3", u"1", u"4", u"5"}));
    d.OnIdle(nullptr, done);
    EXPECT_FALSE(d.btnSelectUp->Enabled()) << "the block holds the first row";
    Click(*d.btnSelectDown);
    Click(*d.btnSelectDown);
    // From 2 3 1 4 5, the first step down gives 1 2 3 4 5 and the second gives 1 4 2 3 5.
    EXPECT_EQ(Column(d, Dialog::kColChoice), (std::vector<std::u16string>{u"1", u"4", u"2", u"3", u"5"}));
    vcltest::SelectRows(*d.gvListItems, {0, 2});
    d.OnIdle(nullptr, done);
    EXPECT_FALSE(d.btnSelectUp->Enabled() || d.btnSelectDown->Enabled()) << "a broken block moves nowhere";
    // Deleting, unlike moving, works on a selection with gaps: rows 1 and 3 hold "4" and "3",
    // which leaves 1 2 5.
    vcltest::SelectRows(*d.gvListItems, {1, 3});
    Click(*d.btnSelectRemove);
    EXPECT_EQ(Column(d, Dialog::kColChoice), (std::vector<std::u16string>{u"1", u"2", u"5"}));
    // The selection passes to the row that followed the last deleted one, now at index 2.
    EXPECT_TRUE(d.gvListItems->Selected(2)) << "the row that was fifth";
  });
}

// A group whose buttons and labels differ in number (a pasted or hand-written page) lists
// the pairs it has, without a developer's box (the test main fails on any message box).
TEST_F(ListBoxPropertiesDialogTest, AnOptionGroupWhoseLabelsAndButtonsDifferListsWhatPairsUp) {
  // The first group has two buttons and one label, the second has one button and three labels.
  // Each gives a single row, because the shorter of the two lists sets the number of pairs.
  const Page page(
      "<html><body><span id=k clv:control=optiongroup clv:controlname=Pick>"
      "<input type=radio value=1><label>Low</label><input type=radio value=2></span>"
      "<span id=m clv:control=optiongroup clv:controlname=More>"
      "<input type=radio value=1 checked><label>A</label><label>B</label><label>C</label></span></body></html>");
  Make().SetElement(page.ById(u"k").get(), form);
  EXPECT_EQ(Column(*dialog, Dialog::kColChoice), (std::vector<std::u16string>{u"Low"}));
  Make().SetElement(page.ById(u"m").get(), form);
  EXPECT_EQ(Column(*dialog, Dialog::kColChoice), (std::vector<std::u16string>{u"A"}));
  EXPECT_EQ(Column(*dialog, Dialog::kColValue), (std::vector<std::u16string>{u"1"}));
}

// Each refused case must show a balloon. "Cost" comes with an item, so only its name can be the
// reason. The last case has neither an item nor a data source for the sharing it asks for.
TEST_F(ListBoxPropertiesDialogTest, OkNeedsANameAnItemAndWithSharingASource) {
  const struct {
    const char16_t* name;
    bool item, share;
    bool accepted;
  } cases[] = {
      {u"Pick", true, false, true},
      {u"Cost", true, false, false},
      {u"Pick", false, false, false},
      {u"Pick", false, true, false},
  };
  for (const auto& c : cases) {
    MakeNew(Proxy::eListBox);
    // Replaces the valid name that MakeNew has set.
    dialog->SetControlName(c.name);
    CloseBalloons();
    const int result = Show([&](Dialog& d) {
      if (c.item) AddRows(d, {{u"A", u"a"}});
      if (c.share) Choose(*d.sharing->cbDataSharing, u"Apply data sharing");
      Click(*d.btnOk);
    });
    EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << lvtest::Utf8(c.name) << c.item << c.share;
    EXPECT_EQ(Balloons().empty(), c.accepted) << lvtest::Utf8(c.name) << c.item << c.share;
  }
}

// The list type alone sets the caption and help context, and the layout page is visible only for
// an option group, so only that kind is pictured here.
TEST_F(ListBoxPropertiesDialogTest, TheKindChoosesCaptionHelpAndTheLayoutPage) {
  const struct {
    Proxy::EListTypeControl kind;
    const char16_t* caption;
    int help;
    bool layout;
  } cases[] = {
      {Proxy::eListBox, u"List Properties", Dialog::kListHelpContext, false},
      {Proxy::eDropDown, u"Drop Down Properties", Dialog::kDropDownHelpContext, false},
      {Proxy::eOptionGroup, u"Option Properties", Dialog::kOptionGeneralHelpContext, true},
  };
  for (const auto& c : cases) {
    MakeNew(c.kind);
    Show([&](Dialog& d) {
      EXPECT_EQ(d.Caption(), c.caption);
      EXPECT_EQ(d.HelpContext(), c.help);
      EXPECT_EQ(d.tsLayout->TabVisible(), c.layout);
      if (c.layout) lvtest::Picture(d, "option_group_properties.png");
    });
  }
}

TEST_F(ListBoxPropertiesDialogTest, Pictured) {
  MakeNew(Proxy::eListBox);
  Show([&](Dialog& d) {
    AddRows(d, {{u"Alpha", u"a"}, {u"Beta", u"b"}});
    lvtest::Picture(d, "list_box_properties.png");
  });
}

}  // namespace list_box_properties_dialog_test
