#include "webtext/dom/HtmlEditStatus.h"

#include "core/document/Style.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Clipbrd.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlFormat.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// Where the selection stands, and what the selection formatter read of it.
struct Context {
  bool design = false;
  bool richText = false, textBox = false, hyperlink = false, optionalSection = false, optionText = false;
  bool editable = false;  // design mode or a rich text box
  bool plainTextBox = false;
  int type = CFormatHtml::eSelTypeNone;
  ESelectedHtmlItem kind = eSelNone;
  bool several = false;
  CScratchStyle style;
  TABLECELL_VECTOR cells;
  // Found by the table group.
  bool occupied = false;
  bool dataTable = false;
  ~Context() {
    for (IHTMLTableCell* cell : cells) cell->Release();
  }
};

void ReadContext(IDispatch* document, Context& c) {
  c.richText = IsInsideRichEdit(document);
  c.textBox = IsInsideTextBox(document);
  c.hyperlink = IsInsideHyperlink(document);
  c.optionalSection = IsInsideOptionalSection(document);
  c.optionText = IsTextSelectedInOptionOrCheckBoxCtrl(document);
  c.editable = c.design || c.richText;
  if (c.textBox) {
    auto document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
    IHTMLElement* active = nullptr;
    if (document2 && SUCCEEDED(document2->get_activeElement(&active)) && active) {
      std::u16string type;
      GetHTMLNodeAttribute(ComPtr<IHTMLElement>::Adopt(active).get(), u"clv:datatype", type);
      c.plainTextBox = type == u"text";
    }
  }
  CFormatHtml format(document);
  format.GetStyle(&c.style, nullptr, /*forceMask=*/true);
  c.type = format.GetSelectionType();
  c.kind = format.GetSelectedItem();
  c.several = format.IsMultipleCtrlsSelected();
  GetSelectedTableCells(c.cells, document, TCaretCell::kTake, TElementCells::kEnclosingCell);
}

void FormatGroup(const Context& c, CHtmlEditStatus& s) {
  const CStyle& st = c.style;
  const uint32_t mask = st.GetMask();
  const bool d = c.design;
  s.canInsertBreak = d && c.type != CFormatHtml::eSelTypeCells && !c.several;
  s.canFormatText = c.editable && (mask & CStyle::mskBold);
  s.isBold = st.GetBold();
  s.isItalic = st.GetItalic();
  s.isUnderline = st.GetUnderline();
  s.fontName = st.GetFontName() ? st.GetFontName() : u"";
  s.fontSize = st.GetFontSize();
  s.textColor = st.GetColor();
  s.canAlign = c.editable && (mask & CStyle::mskTextAlign);
  s.textAlign = st.GetTextAlign();
  s.canNumber = c.editable && (mask & CStyle::mskNumbering);
  s.isNumbered = st.GetNumbering() == CStyle::numNumbers;
  s.isBulleted = st.GetNumbering() == CStyle::numBullets;
  s.canIndent = d && c.type != CFormatHtml::eSelTypeControls && (mask & CStyle::mskIndentLeft);
  s.canOutdent = s.canIndent && (st.GetIndentLeft() > 0 || s.isNumbered || s.isBulleted);
  s.canSetBorders = d && (mask & CStyle::mskBorderStyle);
  s.borderColor = st.GetBorderColor();
  s.canSetShading = d && (mask & CStyle::mskBackgroundColor);
  s.backgroundColor = st.GetBackgroundColor();
  s.canQuickFormat = d && c.type != CFormatHtml::eSelTypeNone;
  s.canShowProperties = d && c.type == CFormatHtml::eSelTypeControls && c.kind != eSelImage && !c.several;
}

void DataTableGroup(Context& c, CHtmlEditStatus& s, CTableHelper& grid, int rows, int columns, bool square,
                    IHTMLTable* table) {
  s.isInDataTable = true;
  c.dataTable = true;
  s.canInsertLayoutTable = s.canInsertDataTable = false;
  CDataTableHelper data;
  data.SetCurrentTableCells(table, grid.GetCurrentTableCells());
  if (c.design) {
    s.canInsertRow = rows < kMaxDataRows;
    s.canInsertColumn = columns < kMaxDataColumns;
    s.canDeleteRow = data.CanDeleteRow(c.cells);
    s.canDeleteColumn = data.CanDeleteColumn(c.cells);
    s.canSetRepeatingColumn = data.CanSetAsRepeatCol(c.cells, nullptr);
    s.canRemoveRepeatingColumn = data.HasRepeatCol(nullptr);
    const bool repeat = data.IsRepeatSectionSelected(c.cells);
    s.canMergeCells = square && c.cells.size() >= 2 && !repeat;
    s.canSplitCell = !repeat;
    c.occupied = !data.DoesContainControl(c.cells);
  } else {
    s.canSortColumn = data.CanSortCol(c.cells);
    s.canPopulateFromClipboard = data.CanPopulateFromClipboard(c.cells.front());
    const bool cells = c.type == CFormatHtml::eSelTypeCells;
    s.canDeleteDataTableRows = cells && data.CanDeleteRowInFillout(c.cells);
    s.canDeleteDataTableColumns = cells && data.CanDeleteColInFillout(c.cells);
  }
}

void TableGroup(Context& c, CHtmlEditStatus& s) {
  const bool d = c.design;
  s.canInsertLayoutTable = s.canInsertDataTable = s.canInsertBreak;
  if (c.cells.empty()) return;
  s.canDeleteTable = d;
  s.canSelectTable = s.canSelectRow = s.canSelectColumn = true;
  s.canSelectCell = c.cells.size() == 1;
  s.canSetColumnWidth = s.canSetRowHeight = d;
  IHTMLTable* raw = nullptr;
  GetContainingTable(c.cells.front(), &raw);
  auto table = ComPtr<IHTMLTable>::Adopt(raw);
  if (!table) return;
  CTableHelper grid(table.get());
  int rows = 0, columns = 0, spannedRows = 0, spannedColumns = 0;
  grid.GetTableSize(&rows, &columns);
  const bool square = grid.IsSelectionSquare(c.cells, nullptr, &spannedRows, nullptr, &spannedColumns);
  s.canDistributeColumns = d && spannedColumns > 1;
  s.canDistributeRows = d && spannedRows > 1;
  if (IsDataTable(table.get())) {
    DataTableGroup(c, s, grid, rows, columns, square, table.get());
    return;
  }
  s.canMergeCells = d && square && c.cells.size() > 1;
  s.canSplitCell = d;
  s.canInsertRow = d && rows < kMaxLayoutRows;
  s.canInsertColumn = d && columns < kMaxLayoutColumns;
  s.canDeleteRow = d && grid.CanDeleteRow(c.cells);
  s.canDeleteColumn = d && grid.CanDeleteColumn(c.cells);
}

void AlwaysGroup(const Context& c, CHtmlEditStatus& s) {
  const bool d = c.design, cells = c.type == CFormatHtml::eSelTypeCells;
  const bool free = !c.several && !c.optionText;
  s.canInsertControl =
      d && !cells && free && (!c.occupied || (c.type == CFormatHtml::eSelTypeControls && c.kind != eSelImage));
  s.canInsertOptionalSection = d && !cells && !c.optionalSection && !c.dataTable && free;
  s.canInsertSymbol = ((d && !cells) || c.richText || c.plainTextBox) && free;
  s.canInsertPicture = s.canInsertHyperlink = ((d && !cells) || c.richText) && free;
  s.canInsertPageBreak = d && !c.optionalSection && c.cells.empty() && free;
  s.canEditHyperlink = s.canRemoveHyperlink = c.hyperlink && c.editable;
  s.canOpenHyperlink = c.hyperlink && !d;
  const bool conditional = c.kind == eSelTextBox || c.kind == eSelRotatedText || c.kind == eSelFormula;
  s.canConditionalFormat = c.type == CFormatHtml::eSelTypeControls && conditional && !c.several && d;
  s.isFormControlSelected = c.type == CFormatHtml::eSelTypeControls && IsFormControl(c.kind) && d;
}

bool ClipboardHoldsPicture() {
  return vcl::IsClipboardFormatAvailable(vcl::CF_DIB) || vcl::IsClipboardFormatAvailable(vcl::CF_ENHMETAFILE) ||
         vcl::IsClipboardFormatAvailable(vcl::CF_METAFILEPICT);
}

// The states of the commands in one query; false when it fails.
bool CommandStates(IDispatch* document, OLECMD* commands, ULONG count) {
  auto target = QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  return target && SUCCEEDED(target->QueryStatus(&CGID_MSHTML, count, commands, nullptr));
}

bool Enabled(const OLECMD& command) { return (command.cmdf & OLECMDF_ENABLED) != 0; }

void DesignClipboard(IDispatch* document, const Context& c, CHtmlEditStatus& s) {
  const bool holds = vcl::IsClipboardFormatAvailable(vcl::CF_UNICODETEXT) ||
                     vcl::IsClipboardFormatAvailable(vcl::RegisterClipboardFormat(u"HTML Format")) ||
                     ClipboardHoldsPicture();
  bool copyable = c.type != CFormatHtml::eSelTypeRange;
  if (!copyable) {
    IHTMLTxtRange* raw = nullptr;
    GetSelectedItem(document, nullptr, &raw);
    auto range = ComPtr<IHTMLTxtRange>::Adopt(raw);
    LONG order = 0;
    if (range && SUCCEEDED(range->compareEndPoints(ATL::CComBSTR(u"StartToEnd"), range.get(), &order))) {
      copyable = order < 0;
      s.canCopyForm = !copyable;
    }
  }
  s.canCopy = copyable;
  s.canPaste = holds && c.type != CFormatHtml::eSelTypeCells && !c.several && !c.optionText;
  s.canCut = s.canDelete = copyable && !c.optionText;
}

void FillOutClipboard(IDispatch* document, const Context& c, CHtmlEditStatus& s) {
  OLECMD commands[4] = {{IDM_COPY, 0}, {IDM_PASTE, 0}, {IDM_CUT, 0}, {IDM_DELETE, 0}};
  if (CommandStates(document, commands, 4)) {
    s.canCopy = Enabled(commands[0]);
    s.canPaste = Enabled(commands[1]);
    s.canCut = Enabled(commands[2]);
    s.canDelete = Enabled(commands[3]);
  }
  if (c.richText && ClipboardHoldsPicture()) {
    auto document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
    IHTMLElement* active = nullptr;
    if (document2 && SUCCEEDED(document2->get_activeElement(&active)) && active) {
      CHtmlElemFindCLVControls controls;
      IterateHtmlDocUp(ComPtr<IHTMLElement>::Adopt(active).get(), &controls);
      IHTMLElement* first = nullptr;
      controls.GetElement(&first, 0);
      if (first && IsElementContentEditable(ComPtr<IHTMLElement>::Adopt(first).get())) s.canPaste = true;
    }
  }
  s.canCopyForm = !s.canCopy;
}

void UndoGroup(IDispatch* document, CHtmlEditStatus& s) {
  OLECMD commands[2] = {{IDM_UNDO, 0}, {IDM_REDO, 0}};
  if (!CommandStates(document, commands, 2)) return;
  s.canUndo = Enabled(commands[0]);
  s.canRedo = Enabled(commands[1]);
}

}  // namespace

void GetHtmlEditStatus(IDispatch* document, CHtmlEditStatus* status, TEditMode mode, int groups) {
  if (!status) return;
  *status = CHtmlEditStatus{};
  if (!document) return;
  Context c;
  c.design = mode == TEditMode::kDesign;
  ReadContext(document, c);
  if ((groups & kStatusFormat) && !c.optionText) FormatGroup(c, *status);
  if (groups & kStatusTable) TableGroup(c, *status);
  AlwaysGroup(c, *status);
  if (groups & kStatusClipboard) {
    status->canSelectAll = true;
    if (c.design)
      DesignClipboard(document, c, *status);
    else
      FillOutClipboard(document, c, *status);
  }
  if (groups & kStatusUndo) UndoGroup(document, *status);
}
