// The insert symbol dialog: the two grids and their shared selection, the cells that
// offer nothing, the preview of an ampersand, the font at the caret, and the symbols
// handed to the caller one after another with the first-symbol flag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/formdialogs/InsertSymbolDialog.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace insert_symbol_dialog_test {

using namespace vcl;
using vcltest::Click;
using Dialog = TInsertSymbolDialog;

// Exercises a symbol picker made of a large grid and a row of common symbols that act as one
// selection. Scripts move the focus and the current cell, then check the preview, the Insert
// button and the font. Insert does not close the dialog: it calls a handler set by the caller, who
// fetches the symbol and asks whether it is the first one. The dialog is created anew for each
// test and destroyed before the base fixture is torn down.
class InsertSymbolDialogTest : public vcltest::VclTest {
 protected:
  void SetUp() override { dialog = std::make_unique<Dialog>(Application); }
  void TearDown() override {
    dialog.reset();
    vcltest::VclTest::TearDown();
  }
  int Show(const std::function<void(Dialog&)>& script) {
    return formdialogtest::ShowWithScript<Dialog>(dialog->Name(), *dialog, script);
  }
  std::unique_ptr<Dialog> dialog;
};

TEST_F(InsertSymbolDialogTest, TheLargeGridHoldsTheSymbolsRowByRowAndTheLastCellsOfferNothing) {
  // The 190 symbols are two runs of 95, codes 32 to 126 and 161 to 255. The checks stop here on
  // another size, since the cell positions below depend on it.
  ASSERT_EQ(dialog->Symbols().size(), 190u);
  EXPECT_EQ(dialog->sgSymbols->Cells(0, 0), u" ");
  // Cells takes the column first. With 15 columns, column 4 of row 6 is index 6 * 15 + 4 = 94, the
  // last of the first run.
  EXPECT_EQ(dialog->sgSymbols->Cells(4, 6), u"~") << "126 is the 95th symbol";
  EXPECT_EQ(dialog->sgSymbols->Cells(5, 6), u"\u00A1") << "then 161";
  // Index 12 * 15 + 9 = 189 is the last symbol, so columns 10 to 14 of this row are empty and must
  // disable Insert.
  EXPECT_EQ(dialog->sgSymbols->Cells(9, 12), u"\u00FF");
  EXPECT_EQ(dialog->sgCommonSymbols->Cells(0, 0), u"\u20AC");
  EXPECT_EQ(dialog->sgCommonSymbols->Cells(14, 0), u"\u03B1");
  const struct {
    bool common;
    int col, row;
    bool enabled;
  } cases[] = {
      {false, 9, 12, true}, {false, 10, 12, false}, {false, 14, 12, false},
      {false, 3, 2, true},  {true, 14, 0, true},    {true, 0, 0, true},
  };
  Show([&](Dialog& d) {
    for (const auto& c : cases) {
      TStringGrid& grid = c.common ? *d.sgCommonSymbols : *d.sgSymbols;
      // The grid takes the focus before its cell is set, because the selection belongs to the grid
      // that has the focus.
      grid.SetFocus();
      grid.FocusCell(c.col, c.row);
      EXPECT_EQ(d.btnInsert->Enabled(), c.enabled) << c.common << " " << c.col << "," << c.row;
    }
  });
}

TEST_F(InsertSymbolDialogTest, InsertHandsEachChosenSymbolToTheCallerAndOnlyTheFirstIsFirst) {
  std::vector<std::pair<std::u16string, bool>> taken;
  dialog->SetOnInsert([&](TObject* sender) {
    EXPECT_EQ(sender, dialog->btnInsert);
    // The flag is read into a local first. Within the call below, the order of the two arguments
    // would not be fixed, and fetching the symbol could come before the flag is read.
    const bool first = dialog->IsFirstSymbol();
    taken.emplace_back(dialog->GetSymbol(), first);
  });
  EXPECT_EQ(Show([](Dialog& d) {
              // "&" is code 38, so it stands at index 38 - 32 = 6. A VCL caption takes a single
              // ampersand as an accelerator mark, so the preview doubles it, while the caller
              // still receives just one.
              d.sgSymbols->FocusCell(6, 0);  // "&"
              EXPECT_EQ(d.pnlPreview->Caption(), u"&&") << "the panel shows one ampersand";
              Click(*d.btnInsert);
              EXPECT_EQ(d.ModalResult(), mrNone) << "Insert leaves the dialog open";
              d.sgCommonSymbols->SetFocus();
              d.sgCommonSymbols->FocusCell(5, 0);
              // A double click inserts the current cell the same way as the button: the handler
              // still sees btnInsert as the sender.
              d.sgCommonSymbols->OnDblClick(d.sgCommonSymbols);
              Click(*d.btnCancel);
            }),
            mrCancel);
  const std::vector<std::pair<std::u16string, bool>> expected = {{u"&", true}, {u"\u2122", false}};
  EXPECT_EQ(taken, expected);
}

TEST_F(InsertSymbolDialogTest, TheGridsShareOneSelectionAndTheOpeningCellIsTheBlank) {
  Show([](Dialog& d) {
    EXPECT_EQ(d.pnlPreview->Caption(), u" ");
    d.sgSymbols->FocusCell(4, 3);
    d.sgCommonSymbols->SetFocus();
    EXPECT_TRUE(d.sgSymbols->Selection().Empty()) << "the large grid's highlight goes";
    // Entering the small grid selects its first cell, and the preview follows at once.
    EXPECT_EQ(d.sgCommonSymbols->Selection(), (TGridRect{0, 0, 0, 0}));
    EXPECT_EQ(d.pnlPreview->Caption(), u"\u20AC");
    d.sgSymbols->SetFocus();
    // The large grid remembers its cell while the other grid has the selection, so returning to it
    // restores column 4, row 3 and the preview.
    EXPECT_EQ(d.sgSymbols->Selection(), (TGridRect{4, 3, 4, 3})) << "and comes back";
    EXPECT_TRUE(d.sgCommonSymbols->Selection().Empty());
    EXPECT_EQ(d.pnlPreview->Caption(), d.sgSymbols->Cells(4, 3));
  });
}

TEST_F(InsertSymbolDialogTest, TheFontAtTheCaretReachesBothGridsThePreviewAndTheFontBox) {
  // Only the large grid is given the font, before the dialog is shown; the other controls must
  // take it over from there.
  dialog->sgSymbols->Font().SetName(u"Arial");
  Show([](Dialog& d) {
    EXPECT_EQ(d.sgCommonSymbols->Font().Name(), u"Arial");
    EXPECT_EQ(d.pnlPreview->Font().Name(), u"Arial");
    EXPECT_EQ(d.ebFontName->Text(), u"Arial");
    EXPECT_FALSE(d.ebFontName->Enabled());
  });
}

TEST_F(InsertSymbolDialogTest, Pictured) {
  Show([](Dialog& d) {
    d.sgSymbols->FocusCell(3, 11);
    lvtest::Picture(d, "insert_symbol.png");
  });
}

}  // namespace insert_symbol_dialog_test
