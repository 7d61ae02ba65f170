// What a screen reader finds of a form's controls through Qt's accessibility: each control
// and each part a control draws itself with its role, name, value and states; the actions
// a user has on them; the events told when the focus or a value moves.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/AccessibleWalk.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Each test gets a fresh form from SetUp, with one sample of every kind of control the suite asks
// about. Tests read it in two ways: Walk takes a flat list of what a client would see, for checks
// of names, states and order, while Find gives a live interface on which actions can be run. The
// pointers below let a test compare the accessible side with the control itself.
class Accessibility : public VclTest {
 protected:
  // The bounds are part of the test data, as the reading order is checked against them. The form
  // is shown last, when all its controls and their states are in place.
  void SetUp() override {
    VclTest::SetUp();
    form = new TForm(Application);
    form->SetCaption(u"Meeting");
    form->SetBounds(0, 0, 640, 480);
    auto* label = new TLabel(form);
    label->SetParent(form);
    // The edit has no caption of its own, so its expected name, "Subject", comes from this text
    // without the "&" and the colon.
    label->SetCaption(u"&Subject:");
    label->SetBounds(8, 8, 60, 16);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(72, 6, 160, 21);
    edit->SetText(u"Kick-off");
    check = new TCheckBox(form);
    check->SetParent(form);
    check->SetCaption(u"&Weekly");
    check->SetBounds(8, 36, 120, 17);
    // Starts checked, so that the toggle action and the later Check(false) are real changes.
    check->SetChecked(true);
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetCaption(u"OK");
    ok->SetDefault(true);
    ok->SetBounds(8, 440, 75, 25);
    auto* apply = new TButton(form);
    apply->SetParent(form);
    apply->SetCaption(u"&Apply");
    apply->SetEnabled(false);
    apply->SetBounds(90, 440, 75, 25);

    tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(8, 64, 200, 160);
    project = tree->Items().Add(nullptr, u"Project");
    roadmap = tree->Items().AddChild(project, u"Roadmap");
    tree->Items().AddChild(roadmap, u"Phase 1");  // hidden: its parent is collapsed
    // Only this node is expanded, so the shown nodes are Project (0) and Roadmap (1). The focus
    // test counts on that numbering.
    project->SetExpanded(true);

    grid = new TNextGrid(form);
    grid->SetParent(form);
    grid->SetBounds(220, 64, 400, 160);
    for (const char16_t* caption : {u"Task", u"Owner"}) {
      auto* column = new TNxTextColumn(grid);
      column->Header().SetCaption(caption);
      column->SetWidth(120);
      grid->Columns().AddColumn(column);
    }
    grid->AddRow();
    // SetCells takes the column first, then the row: (1, 0) below is "Ann" under Owner. The
    // accessible table takes them the other way round, as cellAt(0, 1).
    grid->SetCells(0, 0, u"Plan");
    grid->SetCells(1, 0, u"Ann");

    auto* dock = new TTBXDock(form);
    dock->SetParent(form);
    dock->SetAlign(alBottom);
    bar = new TTBXToolbar(form);
    bar->SetCaption(u"Format");
    bold = new TTBXItem(form);
    bold->SetCaption(u"Bold");
    // Checking by itself is what makes the item a CheckBox to a client, not a plain Button.
    bold->SetAutoCheck(true);
    bold->OnClick = [this](TObject*) { ++boldClicks; };
    bar->Items()->Add(bold);
    bar->SetCurrentDock(dock);

    pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(8, 240, 300, 150);
    for (const char16_t* caption : {u"General", u"Advanced"}) {
      auto* sheet = new TTabSheet(form);
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages);
    }
    pages->SetActivePageIndex(0);
    form->Show();
  }
  void TearDown() override {
    // A test's sink holds references to locals of its body, which are gone by now. It is taken off
    // before the base tears down, so that no event told meanwhile reaches them.
    SetAccessibleEventSinkForTesting({});
    VclTest::TearDown();
  }
  std::vector<AccessibleSeen> Walk() { return WalkAccessible(); }
  // The part of that role and name under the form, as an interface to act on.
  QAccessibleInterface* Find(QAccessible::Role role, std::u16string_view name) {
    // A depth-first search with its own stack. The last child pushed is looked at first, so where
    // two parts share role and name, the one found need not be the first in reading order.
    std::vector<QAccessibleInterface*> stack{QAccessible::queryAccessibleInterface(peer::WidgetOf(*form))};
    while (!stack.empty()) {
      QAccessibleInterface* at = stack.back();
      stack.pop_back();
      // Both the query for the form and child() may give null, which is passed over here.
      if (!at) continue;
      if (at->role() == role && at->text(QAccessible::Name).toStdU16String() == name) return at;
      for (int i = 0; i < at->childCount(); ++i) stack.push_back(at->child(i));
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so callers check the result for
    // null before they use it.
    ADD_FAILURE() << "nothing of that role is named " << QString::fromStdU16String(std::u16string(name)).toStdString();
    return nullptr;
  }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TCheckBox* check = nullptr;
  TTreeView* tree = nullptr;
  TTreeNode *project = nullptr, *roadmap = nullptr;
  TNextGrid* grid = nullptr;
  TTBXToolbar* bar = nullptr;
  TTBXItem* bold = nullptr;
  TPageControl* pages = nullptr;
  int boldClicks = 0;
};

struct Expected {
  QAccessible::Role role;
  std::u16string name;
  std::u16string value;  // "*": any
  const char* states;    // letters that must be set: f focusable, c checked, d disabled,
                         // s selected, e expanded, x expandable, D default button
  const char* what;
};

// Every letter must be set, so "ex" asks for a node both expandable and expanded. States that are
// set but not listed are not looked at, an empty string accepts anything, and an unknown letter
// fails.
bool HasStates(const QAccessible::State& state, const char* letters) {
  for (const char* c = letters; *c; ++c) {
    const bool set = (*c == 'f' && state.focusable) || (*c == 'c' && state.checked) || (*c == 'd' && state.disabled) ||
                     (*c == 's' && state.selected) || (*c == 'e' && state.expanded) ||
                     (*c == 'x' && state.expandable) || (*c == 'D' && state.defaultButton);
    if (!set) return false;
  }
  return true;
}

TEST_F(Accessibility, EveryControlAndPartIsFoundByItsRoleAndName) {
  // A "*" value is not compared, for parts whose value does not matter here.
  const std::vector<Expected> expected = {
      {QAccessible::Window, u"Meeting", u"*", "", "the form by its caption"},
      {QAccessible::StaticText, u"Subject:", u"*", "", "a label without its hot key's \"&\""},
      {QAccessible::EditableText, u"Subject", u"Kick-off", "f", "an edit named by the label before it"},
      {QAccessible::CheckBox, u"Weekly", u"*", "c", "a checked check box"},
      {QAccessible::Button, u"OK", u"*", "D", "the default button"},
      {QAccessible::Button, u"Apply", u"*", "d", "a disabled button"},
      {QAccessible::Tree, u"", u"*", "f", "the tree"},
      {QAccessible::TreeItem, u"Project", u"*", "ex", "an expanded node"},
      {QAccessible::TreeItem, u"Roadmap", u"*", "x", "a collapsed node with children"},
      {QAccessible::Table, u"", u"*", "", "the grid"},
      {QAccessible::ColumnHeader, u"Owner", u"Owner", "", "a column header"},
      {QAccessible::Cell, u"Ann", u"Ann", "", "a cell, named by its text"},
      {QAccessible::ToolBar, u"Format", u"*", "", "a toolbar"},
      {QAccessible::CheckBox, u"Bold", u"*", "", "a toolbar button that checks"},
      {QAccessible::PageTabList, u"Meeting", u"*", "", "the page control, named by its window"},
      {QAccessible::PageTab, u"General", u"*", "s", "the chosen tab"},
      {QAccessible::PageTab, u"Advanced", u"*", "", "another tab"},
  };
  const std::vector<AccessibleSeen> seen = Walk();
  for (const Expected& e : expected) {
    const AccessibleSeen* found = FindAccessible(seen, e.role, e.name);
    // A missing part ends the test with the whole tree printed, as there is nothing to compare. A
    // wrong value or state below lets the other rows go on.
    ASSERT_NE(found, nullptr) << e.what << " is missing; the tree holds:\n" << DescribeAccessible(seen);
    if (e.value != u"*") {
      EXPECT_EQ(found->value, e.value) << e.what;
    }
    EXPECT_TRUE(HasStates(found->state, e.states)) << e.what << " lacks one of \"" << e.states << "\"";
  }
  // Phase 1 exists in the tree but its parent Roadmap is collapsed, so a client must not meet it.
  EXPECT_EQ(FindAccessible(seen, QAccessible::TreeItem, u"Phase 1"), nullptr) << "a node its parent hides";
  // Checked for all parts the walk saw, not just for those in the table.
  for (const AccessibleSeen& one : seen) {
    EXPECT_TRUE(one.parentMatches) << QString::fromStdU16String(one.name).toStdString() << " has another parent";
  }
}

TEST_F(Accessibility, ChildrenComeInReadingOrder) {
  const std::vector<AccessibleSeen> seen = Walk();
  // The place of a part in the walk: FindAccessible points into the list, so the difference from
  // its start is the index, and -1 stands for a part not found.
  auto at = [&](QAccessible::Role role, std::u16string_view name) {
    const AccessibleSeen* one = FindAccessible(seen, role, name);
    return one ? one - seen.data() : -1;
  };
  // The label first, then the edit to its right on the same line, then the next line.
  EXPECT_LT(at(QAccessible::StaticText, u"Subject:"), at(QAccessible::EditableText, u"Subject"));
  // The edit's top is 6 and the check box's is 36, so the check box comes on a later line.
  EXPECT_LT(at(QAccessible::EditableText, u"Subject"), at(QAccessible::CheckBox, u"Weekly"));
  EXPECT_LT(at(QAccessible::CheckBox, u"Weekly"), at(QAccessible::Button, u"OK"));
  // Both buttons have top 440, so their left edges, 8 and 90, decide.
  EXPECT_LT(at(QAccessible::Button, u"OK"), at(QAccessible::Button, u"Apply"));
}

TEST_F(Accessibility, ActionsDoWhatTheUserWouldDo) {
  QAccessibleInterface* weekly = Find(QAccessible::CheckBox, u"Weekly");
  ASSERT_TRUE(weekly && weekly->actionInterface());
  // From checked, as SetUp left it, to unchecked.
  weekly->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_FALSE(check->Checked());

  QAccessibleInterface* node = Find(QAccessible::TreeItem, u"Roadmap");
  ASSERT_TRUE(node && node->actionInterface());
  // Pressing a node selects it and no more. Expanding is a second action, run below by its place
  // in the list of names.
  node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(tree->Selected(), roadmap);
  // Guards the index 1 on the next line.
  ASSERT_TRUE(node->actionInterface()->actionNames().size() >= 2);
  node->actionInterface()->doAction(node->actionInterface()->actionNames()[1]);
  EXPECT_TRUE(roadmap->Expanded());

  QAccessibleInterface* button = Find(QAccessible::CheckBox, u"Bold");
  ASSERT_TRUE(button && button->actionInterface());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(boldClicks, 1);

  QAccessibleInterface* tab = Find(QAccessible::PageTab, u"Advanced");
  ASSERT_TRUE(tab && tab->actionInterface());
  tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  // The interface found before the press answers with the new state, without another search.
  EXPECT_TRUE(tab->state().selected);
}

TEST_F(Accessibility, FocusAndValueChangesAreTold) {
  struct Heard {
    TControl* control;
    TAccessibleEvent event;
    int part;
  };
  std::vector<Heard> heard;
  // Events are kept with the control's address, so they can be matched to the fixture's pointers
  // later.
  SetAccessibleEventSinkForTesting([&](TControl& control, TAccessibleEvent event, int part) {
    heard.push_back({&control, event, part});
  });
  // Looks for one matching event anywhere in the record. Other events and their order do not
  // matter, so extra notices do not fail the test.
  auto told = [&](TControl* control, TAccessibleEvent event, int part) {
    for (const Heard& h : heard)
      if (h.control == control && h.event == event && h.part == part) return true;
    return false;
  };
  tree->SetFocus();
  // The tree already has the focus, so moving the selection moves the focus to another part. Part
  // 1 is Roadmap's index among the shown nodes, and -1 in the checks below means the control as a
  // whole.
  tree->SetSelected(roadmap);  // the second shown node
  EXPECT_TRUE(told(tree, aeFocus, 1)) << "the focus on the node";
  edit->SetFocus();
  TypeText(*edit, u"!");
  EXPECT_TRUE(told(edit, aeValueChanged, -1)) << "the edit's new text";
  Check(*check, false);
  EXPECT_TRUE(told(check, aeStateChanged, -1)) << "the check box's state";
  // The grid has not the focus, so the move of its chosen cell is told for the grid.
  grid->SelectCell(1, 0);
  EXPECT_TRUE(told(grid, aeFocus, -1)) << "the grid's chosen cell";
}

// A client's hold on a part follows what it stands for: a node expanded above a held node
// leaves the hold on its node (not on the node that now has its place), and a node that
// goes leaves the hold invalid.
TEST_F(Accessibility, AHeldPartStaysOnItsNodeWhileNodesAboveComeAndGo) {
  // The third shown node, at index 2 after Project and Roadmap. Expanding Roadmap puts Phase 1 at
  // 2 and moves Budget to 3.
  TTreeNode* budget = tree->Items().Add(nullptr, u"Budget");
  QAccessibleInterface* held = Find(QAccessible::TreeItem, u"Budget");
  ASSERT_NE(held, nullptr);
  roadmap->SetExpanded(true);  // "Phase 1" now shows where "Budget" was
  EXPECT_TRUE(held->isValid());
  EXPECT_EQ(held->text(QAccessible::Name).toStdU16String(), u"Budget");
  QAccessibleInterface* treeFace = held->parent();
  ASSERT_NE(treeFace, nullptr);
  // There and back: the index the tree gives for the held part must lead to the same interface,
  // not just to one with an equal name.
  EXPECT_EQ(treeFace->child(treeFace->indexOfChild(held)), held) << "the tree finds the held part at its new place";
  EXPECT_EQ(Find(QAccessible::TreeItem, u"Phase 1") == held, false);
  EXPECT_EQ(Find(QAccessible::TreeItem, u"Budget"), held) << "one interface per node";
  // Its place found again after each change, the rows remembered from the last search
  // never answering for rows that moved.
  for (const bool expanded : {false, true, false}) {
    // Budget goes from 3 to 2, to 3 and to 2 again, so an index kept from the round before would
    // be wrong each time.
    roadmap->SetExpanded(expanded);
    EXPECT_EQ(treeFace->child(treeFace->indexOfChild(held)), held) << expanded;
  }
  // The held interface must outlive its node, as it is still asked whether it is valid.
  budget->Delete();
  EXPECT_FALSE(held->isValid()) << "the node is gone";
}

// A grid is a table: its rows and columns of cells, each cell's place and column header.
TEST_F(Accessibility, AGridIsATableOfCellsWithTheirHeaders) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(peer::WidgetOf(*grid));
  ASSERT_TRUE(table && table->tableInterface());
  EXPECT_EQ(table->tableInterface()->rowCount(), 1);
  EXPECT_EQ(table->tableInterface()->columnCount(), 2);
  // Row 0, column 1: the cell that SetUp filled as SetCells(1, 0).
  QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
  ASSERT_TRUE(cell && cell->tableCellInterface() && cell->textInterface());
  EXPECT_EQ(cell->textInterface()->text(0, -1).toStdU16String(), u"Ann");
  EXPECT_EQ(cell->editableTextInterface(), nullptr) << "a cell is edited in its editor";
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
  const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
  // One header only, that of the cell's own column. The check also guards headers[0] below.
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers[0]->text(QAccessible::Name).toStdU16String(), u"Owner");
}

}  // namespace
