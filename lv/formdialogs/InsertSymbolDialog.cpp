#include "lv/formdialogs/InsertSymbolDialog.h"

#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 520, kClientHeight = 530, kCell = 26, kGridFrame = 6;
constexpr const char16_t* kDefaultFont = u"Times New Roman";
constexpr char16_t kCommonSymbols[] =
    u"\u20AC\u00A3\u00A5\u00A9\u00AE\u2122\u00B1\u2260\u2264\u2265\u00F7\u00D7"
    u"\u221E\u00B5\u03B1";
constexpr TGridRect kTopLeft{0, 0, 0, 0};

}  // namespace

TInsertSymbolDialog::TInsertSymbolDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"InsertSymbolDialog");
  SetCaption(u"Insert Symbol");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  for (char16_t c = 32; c <= 126; ++c) FSymbols.push_back(c);
  for (char16_t c = 161; c <= 255; ++c) FSymbols.push_back(c);
  MakeLabel(this, this, u"lblSymbols", u"&All Symbols", 8, 8);
  sgSymbols = MakeGrid(u"sgSymbols", 26, kRows);
  for (size_t i = 0; i < FSymbols.size(); ++i)
    sgSymbols->SetCells(static_cast<int>(i % kColumns), static_cast<int>(i / kColumns), std::u16string(1, FSymbols[i]));
  const int commonTop = 26 + kRows * (kCell + 1) + kGridFrame + 24;
  MakeLabel(this, this, u"lblCommonSymbols", u"&Common Symbols:", 8, commonTop - 18);
  sgCommonSymbols = MakeGrid(u"sgCommonSymbols", commonTop, 1);
  for (int i = 0; i < kColumns; ++i) sgCommonSymbols->SetCells(i, 0, std::u16string(1, kCommonSymbols[i]));
  sgCommonSymbols->SetSelection({});
  FSaved = {kTopLeft, kTopLeft};
  const int previewLeft = 8 + kColumns * (kCell + 1) + kGridFrame + 12;
  pnlPreview = MakePanel(this, this, u"pnlPreview", previewLeft, 26, kClientWidth - previewLeft - 8, 64);
  pnlPreview->SetColor(clWindow);
  pnlPreview->Font().SetName(kDefaultFont);
  pnlPreview->Font().SetSize(28);
  MakeLabel(this, this, u"lblFont", u"Font:", 8, commonTop + kCell + kGridFrame + 16);
  ebFontName = MakeControl<TEdit>(this, this, u"ebFontName", 48, commonTop + kCell + kGridFrame + 12, 200, 21);
  ebFontName->SetEnabled(false);
  // Insert leaves the dialog open for the next symbol; Close ends it.
  const CDialogFoot foot = MakeDialogFoot(
      *this, {.okName = u"btnInsert", .okCaption = u"&Insert", .okResult = mrNone, .cancelCaption = u"Close"});
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnInsert = foot.ok;
  btnCancel = foot.cancel;
  SetHelpContext(kHelpContext);
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

// No event may reach a dying dialog.
TInsertSymbolDialog::~TInsertSymbolDialog() {
  for (TStringGrid* grid : {sgSymbols, sgCommonSymbols}) {
    grid->OnEnter = nullptr;
    grid->OnSelectCell = nullptr;
  }
}

TStringGrid* TInsertSymbolDialog::MakeGrid(const char16_t* name, int top, int rows) {
  auto* grid = MakeControl<TStringGrid>(this, this, name, 8, top, kColumns * (kCell + 1) + kGridFrame,
                                        rows * (kCell + 1) + kGridFrame);
  grid->SetColCount(kColumns);
  grid->SetRowCount(rows);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetDefaultColWidth(kCell);
  grid->SetDefaultRowHeight(kCell);
  grid->SetOptions(goVertLine | goHorzLine | goDrawFocusSelected);
  grid->Font().SetName(kDefaultFont);
  grid->Font().SetSize(12);
  grid->OnSelectCell = [this, grid](TObject*, int col, int row, bool&) { OnSelectCell(*grid, col, row); };
  grid->OnDblClick = [this](TObject*) { btnInsert->Click(); };
  const EGrid which = rows == 1 ? kCommon : kAll;
  grid->OnEnter = [this, which](TObject*) { OnGridEnter(which); };
  return grid;
}

void TInsertSymbolDialog::SetOnInsert(TNotifyEvent handler) { btnInsert->OnClick = std::move(handler); }

std::u16string TInsertSymbolDialog::GetSymbol() {
  FFirstSymbol = false;
  return std::u16string(1, FSymbol);
}

void TInsertSymbolDialog::OnFormShow(TObject*) {
  const std::u16string font = sgSymbols->Font().Name();
  sgCommonSymbols->Font().SetName(font);
  pnlPreview->Font().SetName(font);
  ebFontName->SetText(font);
  sgSymbols->SetFocus();
}

// The five cells past the last symbol of the large grid offer nothing to insert.
void TInsertSymbolDialog::OnSelectCell(TStringGrid& grid, int col, int row) {
  const size_t index = static_cast<size_t>(col + row * grid.ColCount());
  if (index >= FSymbols.size()) {
    btnInsert->SetEnabled(false);
    return;
  }
  btnInsert->SetEnabled(true);
  FSymbol = grid.Cells(col, row).empty() ? u' ' : grid.Cells(col, row)[0];
  pnlPreview->SetCaption(FSymbol == u'&' ? u"&&" : std::u16string(1, FSymbol));
}

// The two grids share one selection: the grid left keeps its own for when it is entered
// again.
void TInsertSymbolDialog::OnGridEnter(EGrid entered) {
  TStringGrid* grid = Grid(entered);
  TStringGrid* other = Grid(entered == kAll ? kCommon : kAll);
  const int otherIndex = entered == kAll ? kCommon : kAll;
  if (!other->Selection().Empty()) FSaved[otherIndex] = other->Selection();
  other->SetSelection({});
  grid->SetSelection(FSaved[entered]);
  OnSelectCell(*grid, FSaved[entered].Left, FSaved[entered].Top);
  grid->Invalidate();
  other->Invalidate();
}

bool TInsertSymbolDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
