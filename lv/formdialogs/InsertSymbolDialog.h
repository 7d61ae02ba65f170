#pragma once
// Special characters for the text of a form page, inserted one after another while the
// dialog stays open: a fixed table of characters in the font of the text at the caret,
// a row of common symbols, and a preview of the chosen one. The dialog never touches the
// page; its Insert button runs the caller's handler, which asks for the chosen symbol.
// Created for one use and shown modally; user-interface thread only.

#include <array>
#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

class TInsertSymbolDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2120;
  static constexpr int kColumns = 15, kRows = 13;

  explicit TInsertSymbolDialog(vcl::TComponent* AOwner);
  ~TInsertSymbolDialog() override;

  // The handler of "Insert", called with the button as its sender (the dialog owns it).
  void SetOnInsert(vcl::TNotifyEvent handler);
  // True until GetSymbol is first called.
  bool IsFirstSymbol() const { return FFirstSymbol; }
  // The chosen character, one code unit; clears the first-symbol flag.
  std::u16string GetSymbol();
  // The characters of "All Symbols": 32 to 126, then 161 to 255.
  const std::vector<char16_t>& Symbols() const { return FSymbols; }
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TStringGrid* sgSymbols;
  vcl::TStringGrid* sgCommonSymbols;
  vcl::TPanel* pnlPreview;
  vcl::TEdit* ebFontName;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnInsert;
  vcl::TButton* btnCancel;

 private:
  enum EGrid : int { kAll = 0, kCommon = 1 };
  vcl::TStringGrid* MakeGrid(const char16_t* name, int top, int rows);
  vcl::TStringGrid* Grid(EGrid grid) const { return grid == kAll ? sgSymbols : sgCommonSymbols; }
  void OnFormShow(vcl::TObject* Sender);
  void OnSelectCell(vcl::TStringGrid& grid, int col, int row);
  void OnGridEnter(EGrid entered);

  std::vector<char16_t> FSymbols;
  std::array<vcl::TGridRect, 2> FSaved{};  // the selection each grid had when left
  char16_t FSymbol = u' ';
  bool FFirstSymbol = true;
};
