// The page's context menu: before it opens, every item is set from the edit status of the
// page and from what lies under the mouse, and the elements its commands act on are noted.
// Nothing of an earlier pop-up survives: with nothing under the mouse the items of the
// clicked element hide and the noted elements clear.

#include <cstdlib>

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/vcl/Menus.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using vcl::TMenuItem;

// What lies under the mouse.
struct TFormView::TPopupContext {
  // Filled by NoteContextElements and handed to the update steps, so they all judge the same
  // click. sortHere and groupingHere can be true only over a data table in fill-out mode; inCell
  // is true over any table cell.
  bool graph = false, rotatedText = false, hyperlink = false;
  bool inCell = false, sortHere = false, groupingHere = false;
};

namespace {

template <class Finder>
ComPtr<IHTMLElement> FirstUp(IHTMLElement* from, Finder&& finder) {
  // Walks from the element towards the root and takes the finder's first match, which is the
  // nearest one. The result is empty if nothing was found, and owns the reference that GetElement
  // handed out.
  IterateHtmlDocUp(from, &finder);
  IHTMLElement* found = nullptr;
  finder.GetElement(&found, 0);
  return ComPtr<IHTMLElement>::Adopt(found);
}

}  // namespace

void TFormView::ShowItem(const char16_t* name, bool shown) {
  // A name without a menu item is skipped silently.
  if (TMenuItem* item = MenuItem(name)) item->SetVisible(shown);
}

void TFormView::OnViewPopup(vcl::TObject*) {
  ComPtr<IHTMLElement> clicked;
  // Without a page the clicked element stays empty, and UpdateViewPopup still runs to refresh the
  // commands.
  if (auto document = Document()) GetElementFromLastEvent2(document.get(), ComOut(clicked));
  UpdateViewPopup(clicked.get());
}

void TFormView::UpdateViewPopup(IHTMLElement* clicked) {
  // Comes before the page test, so the general command states are refreshed even when there is no
  // page to inspect.
  OnUpdateCommands();
  auto document = Document();
  if (!document) return;
  CHtmlEditStatus status;
  // The status is read for the current mode, and only for the groups of flags named here. Every
  // step below works from this one reading.
  GetHtmlEditStatus(document.get(), &status, IsDesignMode() ? TEditMode::kDesign : TEditMode::kFillOut,
                    kStatusFormat | kStatusClipboard | kStatusUndo | kStatusTable);
  // Has to run before the updates: the delete items read m_contextCell, and the rotated text item
  // reads m_contextRotatedText.
  const TPopupContext context = NoteContextElements(clicked);
  UpdatePopupClipboardItems(status);
  UpdatePopupSelectItems(status, context);
  UpdatePopupDeleteItems(status);
  UpdatePopupTableItems(status, context);
  UpdatePopupElementItems(status, context);
}

// The chart, rotated text, cell and hyperlink under the mouse, each cleared when absent.
TFormView::TPopupContext TFormView::NoteContextElements(IHTMLElement* clicked) {
  TPopupContext context;
  // Cleared before the early return, so a click on nothing can't leave a command acting on the
  // element of an earlier pop-up.
  m_contextChart = m_contextRotatedText = m_contextHyperlink = nullptr;
  m_contextCell = nullptr;
  if (!clicked) return context;
  // The nearest control around the click decides. It is kept only if it is a chart or a rotated
  // text; other kinds leave both members empty.
  if (ComPtr<IHTMLElement> control = FirstUp(clicked, CHtmlElemFindCLVControls())) {
    const ESelectedHtmlItem kind = CheckSelectedControlType(control.get(), nullptr);
    context.graph = kind == eSelChart;
    context.rotatedText = kind == eSelRotatedText;
    if (context.graph) m_contextChart = control;
    if (context.rotatedText) m_contextRotatedText = control;
  }
  // Stops at the innermost cell, so in a nested table the inner cell and its table count. inCell
  // is set for layout tables too; sorting and grouping are looked at only once the table proves to
  // be a data table.
  if (ComPtr<IHTMLElement> cell = FirstUp(clicked, CHtmlElemFindByTagName(u"TD", /*stopAtFirst=*/true))) {
    context.inCell = true;
    m_contextCell = webtext::QueryAs<IHTMLTableCell>(cell.get(), IID_IHTMLTableCell);
    IHTMLTable* rawTable = nullptr;
    if (m_contextCell) GetContainingTable(m_contextCell.get(), &rawTable);
    auto table = ComPtr<IHTMLTable>::Adopt(rawTable);
    if (table && IsDataTable(table.get())) {
      const bool fillOut = !IsDesignMode();
      // Asks about the column of the clicked cell alone, not about the selection, which the edit
      // status covers.
      context.sortHere = fillOut && CDataTableHelper(table.get()).CanSortCol({m_contextCell.get()});
      // Searches down from the whole table, not just the clicked cell, and can stop at the first
      // match, because only the existence of a merged cell matters.
      CHtmlElemFindByAttribute merged(u"clv:merge-cells", u"true", /*stopAtFirst=*/true);
      IterateHtmlDocDown(webtext::QueryAs<IHTMLElement>(table.get(), IID_IHTMLElement).get(), &merged);
      context.groupingHere = fillOut && merged.GetNumberOfElements() > 0;
    }
  }
  // Searched separately from the controls above, since the nearest control need not be the
  // hyperlink: a link can lie further out on the same path.
  m_contextHyperlink = FirstUp(clicked, CHtmlElemFindByAttribute(u"clv:control", u"hyperlink", /*stopAtFirst=*/true));
  context.hyperlink = static_cast<bool>(m_contextHyperlink);
  return context;
}

void TFormView::UpdatePopupClipboardItems(const CHtmlEditStatus& status) {
  TMenuItem* copy = MenuItem(u"miCopy");
  copy->SetEnabled(status.canCopy || status.canCopyForm);
  // The form caption appears only when copying the form is the sole possibility. If both flags are
  // set, or neither is, the ordinary caption stays, and in the latter case the item is disabled.
  copy->SetCaption(LoadLvString(status.canCopy || !status.canCopyForm ? IDS_FORM_COPY : IDS_FORM_COPY_FORM));
  // Pasting cells takes precedence: when both kinds of paste are possible, the caption names
  // cells.
  const bool cells = CanPasteCells(status);
  TMenuItem* paste = MenuItem(u"miPaste");
  paste->SetEnabled(cells || status.canPaste);
  paste->SetCaption(LoadLvString(cells ? IDS_FORM_PASTE_CELLS : IDS_FORM_PASTE));
  EnableItem(u"miCut", status.canCut);
  EnableItem(u"miDelete", status.canDelete);
}

void TFormView::UpdatePopupSelectItems(const CHtmlEditStatus& status, const TPopupContext& context) {
  // Decides between the submenu and the single root item, which are never shown together. A click
  // in a cell with all the status flags false still gives the submenu, with table, row, column and
  // cell offered because of inCell.
  const bool select = status.canSelectTable || status.canSelectRow || status.canSelectColumn || status.canSelectCell ||
                      context.graph || context.inCell;
  ShowItem(u"miSelectAllRoot", !select);
  ShowItem(u"miSelect", select);
  ShowItem(u"miSelectGraph", select && context.graph);
  // The submenu is hidden here, so its inner items need no update.
  if (!select) {
    EnableItem(u"miSelectAllRoot", status.canSelectAll);
    return;
  }
  // The cell under the mouse is enough to offer these, even when the selection lies elsewhere or
  // is empty.
  EnableItem(u"miSelectAll", status.canSelectAll || context.inCell);
  ShowItem(u"miSelectTable", status.canSelectTable || context.inCell);
  ShowItem(u"miSelectRow", status.canSelectRow || context.inCell);
  ShowItem(u"miSelectColumn", status.canSelectColumn || context.inCell);
  ShowItem(u"miSelectCell", status.canSelectCell || context.inCell);
}

void TFormView::UpdatePopupDeleteItems(const CHtmlEditStatus& status) {
  // At most one of the three top-level deletes is shown: the table submenu first, then the
  // data-table submenu, then the plain delete. If a design table and a data table could both be
  // cut down, only miDelete shows.
  const bool designTable = status.canDeleteTable || status.canDeleteRow || status.canDeleteColumn;
  const bool fillOutTable = status.canDeleteDataTableRows || status.canDeleteDataTableColumns;
  ShowItem(u"miDelete", designTable);
  ShowItem(u"miDeleteDataTableItems", !designTable && fillOutTable);
  ShowItem(u"miDeleteRoot", !designTable && !fillOutTable && status.canDelete);
  // Sets the item again after UpdatePopupClipboardItems has set it from canDelete. The order of
  // the two calls matters, as this later value is the one that holds.
  EnableItem(u"miDelete", designTable);
  EnableItem(u"miDeleteRoot", status.canDelete);
  EnableItem(u"miDeleteSelection", status.canDelete);
  EnableItem(u"miDeleteTable", status.canDeleteTable);
  EnableItem(u"miDeleteRowRcm", status.canDeleteRow);
  EnableItem(u"miDeleteColRcm", status.canDeleteColumn);
  // Refines the submenu shown above and may hide it again if neither rows nor columns leave an
  // item in it.
  if (!designTable && fillOutTable) UpdateDataTableDeleteItems(status);
}

// The fill-out delete of data-table rows and columns: a bound table of a known item type
// offers the delete from the table (a manual list) and from the project (a type that
// allows it); any other table (no cell, no data store, an unknown type) the plain delete.
void TFormView::UpdateDataTableDeleteItems(const CHtmlEditStatus& status) {
  // The cell under the mouse wins; only without one does the first selected cell, or the caret's
  // cell, stand for the table.
  ComPtr<IHTMLTableCell> cell = m_contextCell;
  if (!cell) {
    TReleasedList<IHTMLTableCell> cells;
    GetSelectedTableCells(cells.items, Document().get(), TCaretCell::kTake, TElementCells::kCellsOnly);
    if (!cells.items.empty()) cell = cells.items.front();
  }
  IHTMLTable* rawTable = nullptr;
  if (cell) GetContainingTable(cell.get(), &rawTable);
  // Stays empty when no cell or table was found. UpdateDataTableDeleteLine accepts that and falls
  // back to the plain delete.
  auto table = webtext::QueryAs<IHTMLElement>(ComPtr<IHTMLTable>::Adopt(rawTable).get(), IID_IHTMLElement);
  // Both results are taken before they are combined. Written as one || expression, a shown row
  // item would skip the column call and leave the column items as the previous pop-up had set
  // them.
  const bool shownRows = UpdateDataTableDeleteLine(table.get(), ELine::kRow, status.canDeleteDataTableRows);
  const bool shownCols = UpdateDataTableDeleteLine(table.get(), ELine::kColumn, status.canDeleteDataTableColumns);
  ShowItem(u"miDeleteDataTableItems", shownRows || shownCols);
}

// True when one of the line's items shows.
bool TFormView::UpdateDataTableDeleteLine(IHTMLElement* table, ELine line, bool canDelete) {
  const bool rows = line == ELine::kRow;
  const char16_t* plain = rows ? u"miDeleteDataTableRows" : u"miDeleteDataTableCols";
  const char16_t* fromTable = rows ? u"miDeleteDataTableRowsFromTable" : u"miDeleteDataTableColsFromTable";
  const char16_t* fromProject = rows ? u"miDeleteDataTableRowsFromProject" : u"miDeleteDataTableColsFromProject";
  // Looked up only when deletion is allowed and there is a table, so a null type covers a
  // forbidden delete as well as an unbound table.
  CCatalogItem* type = canDelete && table ? BoundType(table, line) : nullptr;
  if (!type) {
    // The plain item follows canDelete, and the two bound items are hidden explicitly because they
    // may still be visible from an earlier pop-up.
    ShowItem(plain, canDelete);
    ShowItem(fromTable, false);
    ShowItem(fromProject, false);
    return canDelete;
  }
  const bool manual = GetHTMLNodeAttributeText(table, rows ? u"clv:datamode-row" : u"clv:datamode-col") == u"manual";
  // The flag is text: "1" allows the delete, while an empty or non-numeric text converts to 0 and
  // hides the item.
  const bool deletable = std::atoi(groundwork::ToUtf8(type->GetItemFlag(IF_CANDELETE)).c_str()) != 0;
  const std::u16string plural = type->GetItemFlag(IF_UINAMEPLURAL);
  ShowItem(plain, false);
  ShowItem(fromTable, manual);
  ShowItem(fromProject, deletable);
  // The captions carry the type's plural name and are set even for a hidden item, since the same
  // menu items serve tables of different types.
  MenuItem(fromTable)->SetCaption(
      FormatStringResource(rows ? IDS_FORM_ROWS_FROM_TABLE : IDS_FORM_COLS_FROM_TABLE, {plural}));
  MenuItem(fromProject)
      ->SetCaption(FormatStringResource(rows ? IDS_FORM_ROWS_FROM_PROJECT : IDS_FORM_COLS_FROM_PROJECT, {plural}));
  // A known type with neither a manual list nor permission to delete yields false, although
  // canDelete was true; the submenu then shows only if the other line has an item.
  return manual || deletable;
}

void TFormView::UpdatePopupTableItems(const CHtmlEditStatus& status, const TPopupContext& context) {
  ShowItem(u"miInsertRowOrCol", status.canInsertRow || status.canInsertColumn);
  EnableItem(u"miInsertRow", status.canInsertRow);
  EnableItem(u"miInsertCol", status.canInsertColumn);
  ShowItem(u"miMergeCells", status.canMergeCells);
  ShowItem(u"miSplitCell", status.canSplitCell);
  // These four depend on one status flag each and are simply shown or hidden by it.
  const std::pair<const char16_t*, bool> sizes[] = {{u"miSetColumnWidth", status.canSetColumnWidth},
                                                    {u"miDistributeCols", status.canDistributeColumns},
                                                    {u"miSetRowHeight", status.canSetRowHeight},
                                                    {u"miDistributeRows", status.canDistributeRows}};
  for (const auto& [name, shown] : sizes) ShowItem(name, shown);
  ShowItem(u"miSetAsRepeatCol", status.canSetRepeatingColumn);
  ShowItem(u"miRemoveRepeatCol", status.canRemoveRepeatingColumn);
  ShowItem(u"miDataTableProperties", IsDesignMode() && status.isInDataTable);
  // Offered either for the selection, through the status, or for the column under the mouse.
  ShowItem(u"miSort", status.canSortColumn || context.sortHere);
  const bool fillOut = !IsDesignMode();
  ShowItem(u"miApplyGrouping", fillOut && context.groupingHere);
  // The check mark repeats the flag that OnApplyColumnGrouping flips, and is set even while the
  // item is hidden.
  if (TMenuItem* grouping = MenuItem(u"miApplyGrouping")) grouping->SetChecked(m_columnGrouping);
  auto document = Document();
  ShowItem(u"miConvertToBallot", fillOut && document && IsDataTableActive(document.get()));
}

void TFormView::UpdatePopupElementItems(const CHtmlEditStatus& status, const TPopupContext& context) {
  const bool fillOut = !IsDesignMode();
  // The parent item shows if at least one of its three children can be used; the children are only
  // enabled or disabled.
  ShowItem(u"mipmFormat", status.canFormatText || status.canSetBorders || status.canSetShading);
  EnableItem(u"mipmFormatText", status.canFormatText);
  EnableItem(u"mipmFormatBorders", status.canSetBorders);
  EnableItem(u"mipmFormatShading", status.canSetShading);
  ShowItem(u"miCondFormat", status.canConditionalFormat);
  ShowItem(u"miProperties", status.canShowProperties);
  ShowItem(u"miOpenChartInWindow", context.graph && fillOut);
  EnableItem(u"miOpenChartInWindow", context.graph && fillOut);
  // The order of the conditions matters: context.rotatedText guarantees that m_contextRotatedText
  // is set before it is passed on.
  ShowItem(u"miEditRotatedText", context.rotatedText && fillOut && !IsControlReadOnly(m_contextRotatedText.get()));
  ShowItem(u"miEditHyperlink", status.canEditHyperlink);
  // A hyperlink under the mouse can be opened during fill-out even if the selection is not on it.
  ShowItem(u"miOpenHyperlink", status.canOpenHyperlink || (context.hyperlink && fillOut));
  ShowItem(u"miRemoveHyperlink", status.canRemoveHyperlink);
}
