// The grid's button column: its editor is an edit with a button at the cell's right edge;
// the button fires the column's OnButtonClick with the editor open, the handler may close
// the editor, and typing is left to the grid's key filters.

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A form with a two-column grid is built for each test: a text column at index 0 and the button
// column at index 1, whose cell in row 0 holds "Potential". The tests open the in-place editor
// with EditCell, reach its button through ButtonEditorButton, and check what ends up in the cell.
// An editor must be open before its button can be fetched.
class ButtonColumn : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 200);
    form->Show();
    grid = new TNextGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 300, 150);
    auto* name = new TNxTextColumn(grid);
    name->SetWidth(100);
    grid->Columns().AddColumn(name);
    status = new TNxButtonColumn(grid);
    status->SetWidth(90);
    grid->Columns().AddColumn(status);
    grid->AddRow();
    grid->SetCells(1, 0, u"Potential");
    // The input row has to be shown for the test that opens an editor in kNxInputRow.
    grid->SetShowInput(true);
  }
  void TearDown() override {
    // The form owns the grid and the grid its columns, so this one delete frees them all, before
    // the base class tears down.
    delete form;
    VclTest::TearDown();
  }
  TForm* form = nullptr;
  TNextGrid* grid = nullptr;
  TNxButtonColumn* status = nullptr;
};

TEST_F(ButtonColumn, TheEditorShowsTheTextAndAButtonInsideTheCell) {
  EXPECT_EQ(status->ButtonCaption(), u"...");
  // Set before EditCell, so the editor opened next carries the new caption.
  status->SetButtonCaption(u"Edit");
  ASSERT_TRUE(grid->EditCell(1, 0));
  auto* edit = dynamic_cast<TCustomEdit*>(grid->InplaceEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), u"Potential");
  TButton* button = ButtonEditorButton(grid->InplaceEditor());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), u"Edit");
  const TRect cell = grid->GetCellRect(1, 0);
  // The button's width stands on both sides, so this holds only if the button starts where the
  // edit ends: an edit at 100 with width 70 needs a button at 170.
  EXPECT_EQ(button->Left() + button->Width(), edit->Left() + edit->Width() + button->Width());
  EXPECT_LE(button->Left() + button->Width(), cell.Right);
  EXPECT_GE(edit->Left(), cell.Left);
  EXPECT_EQ(ButtonEditorButton(nullptr), nullptr);
  grid->EndEditing();
  ASSERT_TRUE(grid->EditCell(0, 0));
  EXPECT_EQ(ButtonEditorButton(grid->InplaceEditor()), nullptr) << "a text column has no button";
}

TEST_F(ButtonColumn, TheButtonFiresWithTheEditorOpenAndItsHandlerMayCloseIt) {
  int clicks = 0;
  TObject* sender = nullptr;
  status->OnButtonClick = [&](TObject* s) {
    ++clicks;
    sender = s;
    EXPECT_TRUE(grid->Editing());
    grid->SetCells(1, 0, u"Critical");
    // Closing here ends the editor from inside its own button's click. The cell must keep
    // "Critical", so ending the edit may not write the editor's old text back.
    grid->EndEditing();
  };
  ASSERT_TRUE(grid->EditCell(1, 0));
  Click(*ButtonEditorButton(grid->InplaceEditor()));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sender, status);
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->Cells(1, 0), u"Critical");
  // The input row's cell opens the same editor.
  ASSERT_TRUE(grid->EditCell(1, kNxInputRow));
  // The first editor was closed by the handler, so the button is fetched again from the one now
  // open.
  Click(*ButtonEditorButton(grid->InplaceEditor()));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonColumn, TypingIsLeftToTheKeyFilters) {
  // Setting the key to 0 drops the character before it reaches the edit.
  grid->OnCellEditorKeyPress = [](TObject*, char16_t& key) { key = 0; };
  ASSERT_TRUE(grid->EditCell(1, 0));
  auto* edit = static_cast<TCustomEdit*>(grid->InplaceEditor());
  TypeText(*edit, u"xyz");
  EXPECT_EQ(edit->Text(), u"Potential");
  grid->OnCellEditorKeyPress = nullptr;
  // With everything selected, typing replaces "Potential" instead of adding to it.
  edit->SelectAll();
  TypeText(*edit, u"Noise");
  EXPECT_EQ(edit->Text(), u"Noise");
  // The typed text reaches the cell through this call.
  EXPECT_TRUE(grid->ApplyEditing());
  EXPECT_EQ(grid->Cells(1, 0), u"Noise");
}

}  // namespace
