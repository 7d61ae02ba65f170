// The cell selection of tables, row heights after a split and data ids (declared in
// HtmlTable.h).
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Saturate.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/io/SharedUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// An empty pointer covers both a null element and a failed call, so the callers need just one
// test.
ComPtr<IDispatch> DocumentOf(IHTMLElement* element) {
  IDispatch* owner = nullptr;
  if (!element || FAILED(element->get_document(&owner))) return {};
  return ComPtr<IDispatch>::Adopt(owner);
}

// The first element segment of the selection that holds a table cell.
ComPtr<IHTMLTableCell> FirstSelectedCell(ISelectionServices* services) {
  // Gives an empty pointer when the selection has no segments or none of them holds a cell.
  auto segments = QueryAs<ISegmentList>(services, IID_ISegmentList);
  ISegmentListIterator* raw = nullptr;
  if (!segments || FAILED(segments->CreateIterator(&raw)) || !raw) return {};
  auto iterator = ComPtr<ISegmentListIterator>::Adopt(raw);
  // IsDone answers S_OK at the end and S_FALSE before it. Both are success codes, so SUCCEEDED
  // could not tell them apart. The `continue` statements below still run Advance.
  for (; iterator->IsDone() == S_FALSE; iterator->Advance()) {
    ISegment* segment = nullptr;
    if (FAILED(iterator->Current(&segment)) || !segment) continue;
    auto element = QueryAs<IElementSegment>(ComPtr<ISegment>::Adopt(segment).get(), IID_IElementSegment);
    IHTMLElement* held = nullptr;
    if (!element || FAILED(element->GetElement(&held))) continue;
    if (auto cell = QueryAs<IHTMLTableCell>(ComPtr<IHTMLElement>::Adopt(held).get(), IID_IHTMLTableCell)) return cell;
  }
  return {};
}

// Collects all tables first and then visits them one by one, each with a fresh visitor in the
// given mode.
void WalkEveryTable(IDispatch* document, CHtmlTableCellSelection::ESelectionMode mode) {
  CHtmlElemFindByTagName tables(u"TABLE", /*stopAtFirst=*/false);
  IterateHtmlDoc(document, &tables);
  for (int i = 0; i < tables.GetNumberOfElements(); ++i) {
    IHTMLElement* table = nullptr;
    tables.GetElement(&table, i);
    CHtmlTableCellSelection selection(mode);
    IterateHtmlTable(ComPtr<IHTMLElement>::Adopt(table).get(), &selection);
  }
}

// The elements at or below the table whose attribute holds the number.
std::vector<ComPtr<IHTMLElement>> Numbered(IHTMLTable* table, const char16_t* name, int number) {
  auto element = QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  std::vector<ComPtr<IHTMLElement>> found;
  if (!element) return found;
  // The attribute search takes text, so row 3 is looked up as "3".
  const std::u16string text = Corvanta::IntToStr(number);
  CHtmlElemFindByAttribute matches(name, text.c_str(), /*stopAtFirst=*/false);
  IterateHtmlDocDown(element.get(), &matches);
  for (int i = 0; i < matches.GetNumberOfElements(); ++i) {
    IHTMLElement* match = nullptr;
    matches.GetElement(&match, i);
    found.push_back(ComPtr<IHTMLElement>::Adopt(match));
  }
  return found;
}

}  // namespace

// Brings a row's min-height in line with the height it is rendered at. A min-height worth 30
// pixels on a row rendered at 48 becomes 48; equal heights and rows without a min-height text are
// left alone. Each path returns true, so one failing row does not end the walk.
bool CHtmlTableAdjustRowHeight::OnTableRowFound(IHTMLTableRow* row) {
  auto element = QueryAs<IHTMLElement>(row, IID_IHTMLElement);
  LONG rendered = 0;
  IHTMLStyle* raw = nullptr;
  if (!element || FAILED(element->get_offsetHeight(&rendered)) || FAILED(element->get_style(&raw))) return true;
  auto style = QueryAs<IHTMLStyle4>(ComPtr<IHTMLStyle>::Adopt(raw).get(), IID_IHTMLStyle4);
  VARIANT value;
  platform::VariantInit(&value);
  if (!style || FAILED(style->get_minHeight(&value))) return true;
  // Only a non-empty text counts as a set min-height.
  const bool set = value.vt == VT_BSTR && platform::SysStringLen(value.bstrVal) > 0;
  const int height = set ? platform::TruncatedInt(ConvertHTMLLengthUnit(value.bstrVal, CUnitConvert::PixelsY)) : 0;
  // Frees the text, so the conversion above must be finished by now; from here on only `set` and
  // `height` are used.
  platform::VariantClear(&value);
  if (!set || height == rendered) return true;
  VARIANT pixels;
  platform::VariantInit(&pixels);
  // Written as a plain integer, the same pixel unit that get_offsetHeight reports.
  pixels.vt = VT_I4;
  pixels.lVal = rendered;
  style->put_minHeight(pixels);
  return true;
}

// Clears cell marks only in the table around the first selected cell, then resets the selection
// itself.
void ClearTableSelection(IDispatch* document) {
  ISelectionServices* raw = nullptr;
  GetSelectionServices(&raw, document);
  auto services = ComPtr<ISelectionServices>::Adopt(raw);
  if (!services) return;
  // Has to run before SetSelectionType below, because the cell is found through the segments of
  // the current selection.
  if (ComPtr<IHTMLTableCell> cell = FirstSelectedCell(services.get())) {
    IHTMLTable* table = nullptr;
    GetContainingTable(cell.get(), &table);
    CHtmlTableCellSelection none(CHtmlTableCellSelection::eNoCells);
    IterateHtmlTable(QueryAs<IHTMLElement>(ComPtr<IHTMLTable>::Adopt(table).get(), IID_IHTMLElement).get(), &none);
  }
  // Reached without a selected cell too, so a plain text selection is dropped as well.
  services->SetSelectionType(SELECTION_TYPE_None, nullptr);
}

void ClearTableSelection(IHTMLElement* element) {
  if (ComPtr<IDispatch> document = DocumentOf(element)) ClearTableSelection(document.get());
}

// Unlike ClearTableSelection, it visits each table of the document and does not reset the
// selection type.
void ClearTableSelection2(IHTMLElement* element) {
  if (ComPtr<IDispatch> document = DocumentOf(element))
    WalkEveryTable(document.get(), CHtmlTableCellSelection::eNoCells);
}

void SelectAllTableCells(IDispatch* document) { WalkEveryTable(document, CHtmlTableCellSelection::eAllCells); }

// Selects the cells of one table only; an element that is no table changes nothing.
void SelectAllTableCells(IHTMLElement* table) {
  ComPtr<IDispatch> document = DocumentOf(table);
  if (!document || !QueryAs<IHTMLTable>(table, IID_IHTMLTable)) return;
  // Must come before the marking pass, as it resets the selection that the pass then builds up.
  ClearTableSelection(table);
  CHtmlTableCellSelection all(CHtmlTableCellSelection::eAllCells);
  IterateHtmlTable2(table, &all);
  HideCaret(document.get());
}

// The index has to be unique below the table: no match, or two rows with the same number, gives
// GUID_NULL instead of an arbitrary id.
GUID GetDataIDFromRow(IHTMLTable* table, int row) {
  std::vector<ComPtr<IHTMLElement>> rows = Numbered(table, u"clv:repeatrowindex", row);
  if (rows.size() != 1) return GUID_NULL;
  CHtmlFindDataIDInRow finder;
  IterateHtmlDocDown(rows.front().get(), &finder);
  return finder.GetDataID();
}

// One column index can sit on several cells, so all of them are searched and the last id found
// wins: cells yielding A, GUID_NULL and B give B.
GUID GetDataIDFromCol(IHTMLTable* table, int column) {
  GUID result = GUID_NULL;
  for (const ComPtr<IHTMLElement>& cell : Numbered(table, u"clv:repeatcolindex", column)) {
    CHtmlFindDataIDInCol finder;
    IterateHtmlDocDown(cell.get(), &finder);
    if (finder.GetDataID() != GUID_NULL) result = finder.GetDataID();
  }
  return result;
}
