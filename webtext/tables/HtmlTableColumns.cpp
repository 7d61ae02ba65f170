// Column widths, row heights and the sharing of spans (declared in HtmlTable.h).
#include <algorithm>
#include <limits>
#include <string>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Saturate.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/SharedUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// Raises one entry after the other, wrapping around, `count` times.
void Share(std::vector<int>& entries, int count) {
  // The modulo hands out the units in turn, so earlier entries end at most one above later ones: 4
  // units over {1, 1, 1} give {3, 2, 2}. A negative count never enters the loop, and the empty
  // test comes before the modulo, which would otherwise divide by zero.
  for (int i = 0; i < count && !entries.empty(); ++i) ++entries[static_cast<std::size_t>(i) % entries.size()];
}

// Comes back empty when the object is no element or its style cannot be read, so callers test the
// result before using it. Adopt takes over the reference that get_style handed out.
ComPtr<IHTMLStyle> StyleOf(IUnknown* object) {
  auto element = QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style))) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

// A length of a style value in whole pixels of that direction; 0 when it is not a length.
int Pixels(const VARIANT& value, CUnitConvert::CMeasurementUnits unit) {
  // Only text can be a length here; an unset width or height arrives as another variant type and
  // counts as 0.
  if (value.vt != VT_BSTR || !value.bstrVal) return 0;
  return platform::TruncatedInt(ConvertHTMLLengthUnit(value.bstrVal, unit));
}

// The result tells whether the width is stored as text, not whether it is a length: "50%" answers
// true with 0 pixels. Without a readable style `pixels` is not written, so callers set it to 0
// beforehand.
bool TextWidth(IUnknown* column, int* pixels) {
  ComPtr<IHTMLStyle> style = StyleOf(column);
  VARIANT value;
  platform::VariantInit(&value);
  if (!style || FAILED(style->get_width(&value))) return false;
  // The type has to be noted before VariantClear, which resets it to VT_EMPTY.
  const bool text = value.vt == VT_BSTR;
  *pixels = Pixels(value, CUnitConvert::PixelsX);
  platform::VariantClear(&value);
  return text;
}

// Builds for example "120px" from 120. The variant owns a freshly allocated string, so each caller
// clears it after handing it to the style.
VARIANT PixelText(int pixels) {
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = platform::SysAllocString((Corvanta::IntToStr(pixels) + u"px").c_str());
  return value;
}

// Writes the width as given; the lower bound of kMinColumnWidth is applied by the callers that
// want it.
void SetWidth(IUnknown* column, int pixels) {
  ComPtr<IHTMLStyle> style = StyleOf(column);
  if (!style) return;
  VARIANT value = PixelText(pixels);
  style->put_width(value);
  platform::VariantClear(&value);
}

// Clearing the list together with the releases leaves no dangling pointers behind and makes a
// second call harmless.
void ReleaseAll(std::vector<IHTMLElement*>& elements) {
  for (IHTMLElement* element : elements) element->Release();
  elements.clear();
}

// Every element of that tag below the element, in document order.
std::vector<ComPtr<IHTMLElement>> Descendants(IUnknown* root, const char16_t* tag) {
  // The collection follows the tree as it changes, so its items are copied into owning pointers.
  // Callers can then insert or remove elements without the positions in their list shifting.
  std::vector<ComPtr<IHTMLElement>> elements;
  auto element = QueryAs<IHTMLElement2>(root, IID_IHTMLElement2);
  IHTMLElementCollection* raw = nullptr;
  if (!element || FAILED(element->getElementsByTagName(ATL::CComBSTR(tag), &raw))) return elements;
  auto found = ComPtr<IHTMLElementCollection>::Adopt(raw);
  const LONG count = webtext::CollectionLength(found.get());
  elements.reserve(static_cast<std::size_t>(count));
  for (LONG i = 0; i < count; ++i)
    if (auto item = QueryAs<IHTMLElement>(webtext::CollectionItem(found.get(), i).get(), IID_IHTMLElement))
      elements.push_back(item);
  return elements;
}

// A failed read answers -1, which sorts before every real position in the document.
LONG SourceIndex(IHTMLElement* element) {
  LONG index = -1;
  if (FAILED(element->get_sourceIndex(&index))) index = -1;
  return index;
}

ComPtr<IHTMLDOMNode> NodeOf(IUnknown* object) { return QueryAs<IHTMLDOMNode>(object, IID_IHTMLDOMNode); }

}  // namespace

// resize fills only the entries it adds, so the list is expected to be empty on entry. With total
// 7 and parts 3 the spans become {3, 2, 2}, which add up to 7, and the answer is 4. With total 2
// and parts 3 they stay {1, 1, 1} and the answer is -1.
int CalcSpan(int total, int parts, std::vector<int>& spans) {
  spans.resize(static_cast<std::size_t>(std::max(parts, 0)), 1);
  Share(spans, total - parts);
  return total - parts;
}

// Takes its counts in the opposite order to CalcSpan. With parts 3 and total 7 the 4 extra columns
// are shared as {2, 1, 1}. The list is expected to be empty on entry here too.
int CalcColsToAdd(int parts, int total, std::vector<int>& additions) {
  additions.resize(static_cast<std::size_t>(std::max(parts, 0)), 0);
  Share(additions, total - parts);
  return total - parts;
}

// Gives back the references taken in OnElementFound; a pointer meant to outlive the walker needs a
// reference of its own.
CHtmlElemFindTableCols::~CHtmlElemFindTableCols() { ReleaseAll(m_columns); }

bool CHtmlElemFindTableCols::OnElementFound(IHTMLElement* element) {
  const std::u16string tag = platform::AsciiLower(webtext::TagName(element));
  // A nested table met before any COL does not end the walk, so COL elements inside it are
  // collected as well.
  if (tag == u"table") return !m_found;
  if (tag != u"col") return true;
  element->AddRef();
  m_columns.push_back(element);
  m_found = true;
  return true;
}

bool HasTableColGroup(IHTMLTable* table) { return table && !Descendants(table, u"COL").empty(); }

namespace {

// The place in the document's element list after the elements below `root` (an element
// of its tree): that of the first element to follow them, found among the next siblings
// of the root and of its ancestors.
std::size_t ElementsEnd(const html::Element& root, const html::Document& document) {
  // With the list body, table, col, tr, td, p, where p is the table's next sibling, the table
  // stands at 1 and the answer is 5, so its descendants are entries 2 to 4. Sibling nodes that are
  // not elements are passed over, as they have no place in the list. When nothing follows at any
  // level, the run reaches the end of the list.
  const std::size_t size = document.AllElements().size();
  for (const html::Node* node = &root; node; node = node->Parent())
    for (const html::Node* next = node->NextSibling(); next; next = next->NextSibling())
      if (next->IsElement()) {
        const long at = document.SourceIndex(static_cast<const html::Element&>(*next));
        return at < 0 ? size : std::min(static_cast<std::size_t>(at), size);
      }
  return size;
}

// GetTableColElements for a table of the engine: for one of a document's tree, the
// elements below the table are the run that follows it in the document's element list
// (kept by the document until its tree changes), read in one pass; a detached table is
// walked. False, with nothing found, for a table of no engine node.
bool EngineTableColElements(IHTMLTable* table, std::vector<IHTMLElement*>& columns) {
  // Answering false here sends GetTableColElements to its slower search through the element
  // collections.
  auto* root = html::As<html::Element>(html::NodeFromInterface(table));
  if (!root) return false;
  bool found = false;
  // False at the first table after a COL, which ends the list.
  auto take = [&](html::Element& element) {
    const std::u16string& tag = element.TagName();
    if (found && platform::EqualsNoCaseAscii(tag, u"TABLE")) return false;
    void* column = nullptr;
    // QueryNode hands out a reference, which passes to the list unchanged; whoever owns the list
    // releases it.
    if (platform::EqualsNoCaseAscii(tag, u"COL") && html::QueryNode(element, IID_IHTMLElement, &column) == S_OK &&
        column) {
      columns.push_back(static_cast<IHTMLElement*>(column));
      found = true;
    }
    return true;
  };
  const html::Document& document = root->OwnerDocument();
  const long at = document.SourceIndex(*root);
  // A negative index means the table is not in the document's element list, so there is no run to
  // read and its subtree is walked instead. Nodes that are not elements answer true to keep that
  // walk going.
  if (at < 0) {
    html::ForEachDescendant(*root, [&](const html::Node& node) {
      return !node.IsElement() || take(const_cast<html::Element&>(static_cast<const html::Element&>(node)));
    });
    return true;
  }
  const std::vector<html::Element*>& all = document.AllElements();
  const std::size_t end = ElementsEnd(*root, document);
  // The work happens in the condition: `take` collects the element and its false ends the loop.
  // The bound is tested first, so the list is never read past the run. Starting one past the table
  // leaves the table itself out.
  for (std::size_t i = static_cast<std::size_t>(at) + 1; i < end && take(*all[i]);) ++i;
  return true;
}

}  // namespace

// As a walk with CHtmlElemFindTableCols over the table's descendants would find them: in
// document order, up to the first nested table that follows a COL. The engine's own lists
// of the table's COL and TABLE elements give the same answer without walking every cell.
void GetTableColElements(IHTMLTable* table, std::vector<IHTMLElement*>& columns) {
  if (!table || EngineTableColElements(table, columns)) return;
  std::vector<ComPtr<IHTMLElement>> cols = Descendants(table, u"COL");
  if (cols.empty()) return;
  // Rebuilds the walk's stopping point from positions in the document. With COLs at 5, 6 and 10
  // and nested tables at 3 and 9, the table at 3 lies before the first COL and is ignored, the one
  // at 9 becomes the stop, and only the COLs at 5 and 6 are kept.
  const LONG first = SourceIndex(cols.front().get());
  LONG stop = std::numeric_limits<LONG>::max();
  for (const ComPtr<IHTMLElement>& nested : Descendants(table, u"TABLE")) {
    const LONG at = SourceIndex(nested.get());
    if (at > first) {
      stop = at;
      break;
    }
  }
  // Detach moves the reference into the caller's list; the COLs past the stop are released with
  // `cols`.
  for (ComPtr<IHTMLElement>& col : cols)
    if (SourceIndex(col.get()) < stop) columns.push_back(col.Detach());
}

// An index outside the list leaves `*column` as it was, so callers start it at null. The interface
// handed out carries its own reference, which is why the whole list can be released afterwards.
void GetTableColElement(IHTMLTable* table, int index, IHTMLTableCol** column) {
  std::vector<IHTMLElement*> columns;
  GetTableColElements(table, columns);
  if (column && index >= 0 && index < static_cast<int>(columns.size()))
    *column = QueryAs<IHTMLTableCol>(columns[static_cast<std::size_t>(index)], IID_IHTMLTableCol).Detach();
  ReleaseAll(columns);
}

int GetTableCellWidth(IHTMLTable* table, int column) {
  IHTMLTableCol* found = nullptr;
  GetTableColElement(table, column, &found);
  auto held = ComPtr<IHTMLTableCol>::Adopt(found);
  int pixels = 0;
  if (held) TextWidth(held.get(), &pixels);
  return pixels;
}

int GetTableColWidth(IHTMLElement* column) {
  int pixels = 0;
  if (column) TextWidth(column, &pixels);
  return pixels;
}

int SetTableCellWidth(IHTMLTable* table, int column, long width) {
  // The minimum is applied before the COL is looked up, so a request for 5 answers 20 whether or
  // not the column exists.
  const int pixels = width < kMinColumnWidth ? kMinColumnWidth : platform::TruncatedInt(static_cast<double>(width));
  IHTMLTableCol* found = nullptr;
  GetTableColElement(table, column, &found);
  // The temporary owner lives until the end of the statement, so the COL is released only after
  // its width is written.
  if (found) SetWidth(ComPtr<IHTMLTableCol>::Adopt(found).get(), pixels);
  return pixels;
}

void GetTableCellIndex(IHTMLTableCell* cell, int* column) {
  IHTMLTableRow* raw = nullptr;
  GetContainingTableRow(cell, &raw);
  auto row = ComPtr<IHTMLTableRow>::Adopt(raw);
  if (!row || !column) return;
  LONG index = 0;
  if (FAILED(cell->get_cellIndex(&index))) index = 0;
  IHTMLElementCollection* rawCells = nullptr;
  if (FAILED(row->get_cells(&rawCells))) rawCells = nullptr;
  auto cells = ComPtr<IHTMLElementCollection>::Adopt(rawCells);
  int sum = 0;
  // An index at or past the row's cell count leaves the sum at 0. Otherwise the spans before the
  // cell are added: in a row with spans 2, 3 and 1 the third cell answers 5. Cells reaching down
  // from rows above are not counted, so this can differ from the column in the grid model.
  if (index < webtext::CollectionLength(cells.get())) {
    for (LONG i = 0; i < index; ++i) {
      int span = 0;
      auto before = QueryAs<IHTMLTableCell>(webtext::CollectionItem(cells.get(), i).get(), IID_IHTMLTableCell);
      if (before) GetTableCellSpans(before.get(), nullptr, &span);
      // The addition is done in double and then held to the int range, because spans read from
      // markup can be large enough to overflow an int sum.
      sum = platform::TruncatedInt(static_cast<double>(sum) + span);
    }
  }
  *column = sum;
}

int GetTableRowHeight(IHTMLTableRow* row) {
  auto style = QueryAs<IHTMLStyle4>(StyleOf(row).get(), IID_IHTMLStyle4);
  VARIANT value;
  platform::VariantInit(&value);
  if (!style || FAILED(style->get_minHeight(&value))) return 0;
  const int pixels = Pixels(value, CUnitConvert::PixelsY);
  platform::VariantClear(&value);
  return pixels;
}

int SetTableRowHeight(IHTMLTableRow* row, long height) {
  auto style = QueryAs<IHTMLStyle4>(StyleOf(row).get(), IID_IHTMLStyle4);
  auto element = QueryAs<IHTMLElement>(row, IID_IHTMLElement);
  if (!style || !element) return 0;
  VARIANT value = PixelText(platform::TruncatedInt(static_cast<double>(height)));
  style->put_minHeight(value);
  platform::VariantClear(&value);
  LONG rendered = 0;
  // Must be read after the new minimum is set, since it reports the height the row takes with it.
  // If 10 is asked for and the content needs 24, "10px" is written first, 24 is read back, "24px"
  // replaces it and 24 is the answer.
  element->get_offsetHeight(&rendered);
  if (rendered != height) {
    value = PixelText(rendered);
    style->put_minHeight(value);
    platform::VariantClear(&value);
  }
  return rendered;
}

void InsertTableColElement(IHTMLTable* table, long column, TColPlace place, int width, IHTMLElement** added) {
  auto tableElement = QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  IDispatch* owner = nullptr;
  if (!tableElement || FAILED(tableElement->get_document(&owner))) return;
  auto document = QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
  IHTMLElement* made = nullptr;
  if (!document || FAILED(document->createElement(ATL::CComBSTR(u"COL"), &made)) || !made) return;
  auto col = ComPtr<IHTMLElement>::Adopt(made);
  const int pixels = width <= kMinColumnWidth ? kMinColumnWidth : width;
  // Turns both placements into the index the new COL will have: after column 2 and before column 3
  // both give 3.
  const long position = place == TColPlace::kBefore ? column : column + 1;

  std::vector<ComPtr<IHTMLElement>> groups = Descendants(table, u"COLGROUP");
  ComPtr<IHTMLElement> group = groups.empty() ? ComPtr<IHTMLElement>() : groups.front();
  const bool madeGroup = !group;
  IHTMLDOMNode* appended = nullptr;
  if (madeGroup) {
    IHTMLElement* newGroup = nullptr;
    if (FAILED(document->createElement(ATL::CComBSTR(u"COLGROUP"), &newGroup)) || !newGroup) return;
    group = ComPtr<IHTMLElement>::Adopt(newGroup);
    NodeOf(table)->appendChild(NodeOf(group.get()).get(), &appended);
    if (appended) appended->Release();
  }
  // Positions count only the COLs of this first group, whereas RemoveTableColElement counts those
  // of the whole table; the two numberings agree as long as the table's COLs all lie in that
  // group.
  std::vector<ComPtr<IHTMLElement>> present = Descendants(group.get(), u"COL");
  IHTMLDOMNode* inserted = nullptr;
  // A position outside the group's COLs appends, so adding after the last column needs no case of
  // its own.
  if (madeGroup || position < 0 || position >= static_cast<long>(present.size())) {
    NodeOf(group.get())->appendChild(NodeOf(col.get()).get(), &inserted);
  } else {
    VARIANT before;
    platform::VariantInit(&before);
    before.vt = VT_DISPATCH;
    before.pdispVal = NodeOf(present[static_cast<std::size_t>(position)].get()).get();
    NodeOf(group.get())->insertBefore(NodeOf(col.get()).get(), before, &inserted);
  }
  if (inserted) inserted->Release();
  SetWidth(col.get(), pixels);
  // Passes the reference to the caller; without an out pointer it is dropped here and the tree
  // alone keeps the COL.
  if (added) *added = col.Detach();
}

void RemoveTableColElement(IHTMLTable* table, long column, TColWidth width) {
  std::vector<ComPtr<IHTMLElement>> columns = Descendants(table, u"COL");
  if (column < 0 || column >= static_cast<long>(columns.size())) return;
  const auto at = static_cast<std::size_t>(column);
  int own = 0, previous = 0;
  // The neighbour takes the width over only when both widths are stored as text: 60px removed
  // beside 100px leaves 160px. The first column has no neighbour before it, so its width is
  // dropped. This has to come before the removal, while both elements are in place.
  if (width == TColWidth::kGiveToPrevious && column > 0 && TextWidth(columns[at].get(), &own) &&
      TextWidth(columns[at - 1].get(), &previous))
    SetWidth(columns[at - 1].get(), platform::TruncatedInt(static_cast<double>(own) + previous));
  IHTMLDOMNode* removed = nullptr;
  if (auto node = NodeOf(columns[at].get())) node->removeNode(VARIANT_TRUE, &removed);
  if (removed) removed->Release();
}

void ClearContentsOfSelectedCells(const TABLECELL_VECTOR& cells) {
  for (IHTMLTableCell* cell : cells)
    if (auto element = QueryAs<IHTMLElement>(cell, IID_IHTMLElement)) element->put_innerHTML(ATL::CComBSTR(u""));
}

void ClearContentsOfSelectedCells(IDispatch* document) {
  TABLECELL_VECTOR cells;
  // The caret's own cell is not taken, so a caret without selected cells clears nothing. The
  // listed cells arrive with a reference each, released below once they are emptied.
  GetSelectedTableCells(cells, document, TCaretCell::kIgnore, TElementCells::kCellsOnly);
  ClearContentsOfSelectedCells(cells);
  for (IHTMLTableCell* cell : cells) cell->Release();
}
