// The picture storages a save set aside, returned to the form when undo or redo brings
// their pictures back; and the highlight of a data-table column while the ballot dialog
// picks its columns.

#include <cstdlib>

#include "core/document/DataStorage.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormUpkeep.h"
#include "groundwork/StringUtil.h"
#include "lv/formview/FormView.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

void TFormView::SetAsideUnusedPictures() {
  std::vector<CDataStorage*> removed;
  RemoveUnusedImages(m_formDoc, removed);
  for (CDataStorage* storage : removed) m_removedPictureStorages.emplace_back(storage);
}

// A picture's storage is named by its source address from the first brace on.
void TFormView::RestorePictureStorages() {
  auto document = Document();
  if (!document || !m_formDoc || m_removedPictureStorages.empty()) return;
  CHtmlElemFindByTagName pictures(u"IMG", /*stopAtFirst=*/false);
  IterateHtmlDoc(document.get(), &pictures);
  for (int i = 0; i < pictures.GetNumberOfElements(); ++i) {
    IHTMLElement* raw = nullptr;
    pictures.GetElement(&raw, i);
    auto picture = ComPtr<IHTMLElement>::Adopt(raw);
    const std::u16string source = GetHTMLNodeAttributeText(picture.get(), u"src");
    const size_t brace = source.find(u'{');
    if (brace == std::u16string::npos) continue;
    const std::u16string name = source.substr(brace);
    for (auto it = m_removedPictureStorages.begin(); it != m_removedPictureStorages.end(); ++it) {
      if (name != (*it)->GetName()) continue;
      m_formDoc->GetStorages()->Add(it->release());
      m_removedPictureStorages.erase(it);
      break;
    }
  }
}

void TFormView::HighlightCandidateColumn(const std::u16string& cellRef, const std::u16string& colour) {
  const size_t colon = cellRef.find(u':');
  if (colon == std::u16string::npos) return;
  ComPtr<IHTMLElement> element = TableById(cellRef.substr(0, colon));
  IHTMLTableCell* rawCell = nullptr;
  if (element) GetEnclosingTableCell(element.get(), &rawCell);
  auto cell = ComPtr<IHTMLTableCell>::Adopt(rawCell);
  IHTMLTable* rawTable = nullptr;
  if (cell) GetContainingTable(cell.get(), &rawTable);
  auto table = ComPtr<IHTMLTable>::Adopt(rawTable);
  if (!cell || !table) return;
  const int offset = std::atoi(groundwork::ToUtf8(cellRef.substr(colon + 1)).c_str());
  if (colour == kRemoveAllColours) {
    TReleasedList<IHTMLElement> columns;
    GetTableColElements(table.get(), columns.items);
    for (IHTMLElement* column : columns.items) RemoveHTMLNodeAttribute(column, u"clv:highlight");
    InvalidateDocumentRect(nullptr);
    return;
  }
  LONG cellIndex = -1;
  cell->get_cellIndex(&cellIndex);
  if (cellIndex >= 0 && offset >= 0) {
    IHTMLTableCol* rawColumn = nullptr;
    GetTableColElement(table.get(), static_cast<int>(cellIndex) + offset - 1, &rawColumn);
    auto column = webtext::QueryAs<IHTMLElement>(ComPtr<IHTMLTableCol>::Adopt(rawColumn).get(), IID_IHTMLElement);
    if (column && colour.empty()) RemoveHTMLNodeAttribute(column.get(), u"clv:highlight");
    if (column && !colour.empty()) {
      SetHTMLNodeAttribute(column.get(), u"clv:highlight", colour.c_str());
      ScrollElementIntoView(element.get());
    }
  }
  InvalidateDocumentRect(nullptr);
}
