// "Select Existing" on the row or column menu of a bound data table: the user ticks which
// items of the bound category the table lists, and the ticked items become the table's
// manual list.

#include "core/forms/FormDoc.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/Filter.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/StringUtil.h"
#include "lv/dialogs/DataItemListDialog.h"
#include "lv/formview/FormUndo.h"
#include "lv/formview/FormView.h"
#include "platform/vcl/Cursors.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

// The manual list of exactly the items. No items still lists none (an empty list would
// stand for no list at all), so the value is then two apostrophes.
std::u16string ManualListOf(const std::vector<CDataItem*>& items) {
  if (items.empty()) return u"dataid IN ''''";
  return GetFilterStringFromDataItems(items);
}

}  // namespace

void TFormView::OnSelectExistingItemClick(vcl::TObject* sender) {
  SaveActiveElementValue();
  auto table = webtext::QueryAs<IHTMLElement>(m_clickedTable.get(), IID_IHTMLElement);
  CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
  if (!table || !store) return;
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  const bool columns = component && component->Tag() == kSelectExistingColumns;
  const char16_t* source = columns ? u"clv:datasrc-col" : u"clv:datasrc-row";
  const char* filterName = columns ? "filter-col-manual" : "filter-row-manual";
  const std::u16string path = GetHTMLNodeAttributeText(table.get(), source);
  const std::string id = groundwork::ToUtf8(GetHTMLNodeAttributeText(table.get(), u"id"));
  std::u16string category, property;
  SplitDataSrcPath(path.c_str(), category, property);
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  const std::u16string current = groundwork::FromUtf8(GetAttribFromDataTable(data, id.c_str(), filterName));
  if (category.empty()) return;
  auto dialog = std::unique_ptr<TDataItemListDialog>(vcl::New<TDataItemListDialog>(this));
  dialog->Initialize(store, category, TDataItemListDialog::imCheck, GetDataItemsFromString(current.c_str(), store));
  if (dialog->ShowModal() != vcl::mrOk) return;
  std::vector<CDataItem*> chosen;
  dialog->GetSelectedItems(chosen);
  vcl::TCursorGuard busy;
  PushFormUndo(*m_undo, table.get(), CFormUndoRedo::kDataTable, nullptr, data);
  UpdateManualFilter(data, id.c_str(), filterName, groundwork::ToUtf8(ManualListOf(chosen)).c_str());
  UpdateDataTable(data, id.c_str(), store, nullptr);
  CRuntimeManager::Instance().SetDirty(true);
  RefreshDataTable(table.get(), ECaret::kLeave, EUndoHistory::kKeep);
}
