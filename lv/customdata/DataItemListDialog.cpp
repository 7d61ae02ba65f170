#include "lv/customdata/DataItemListDialog.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

TDataItemListDialog::TDataItemListDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"DataItemListDialog");
  SetCaption(u"Data Selection");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(360);
  SetClientHeight(300);
  SetHelpContext(kHelpContext);
  lblDataItemList = MakeLabel(this, this, u"lblDataItemList", u"List", 12, 10);
  lbDataItems = MakeControl<TCheckListBox>(this, this, u"lbDataItems", 12, 28, 250, 220);
  btnSelectAll = MakeButton(this, this, u"btnSelectAll", u"&Check All", 272, 28, mrNone);
  btnSelectAll->OnClick = [this](TObject* s) { OnSelectAllClick(s); };
  btnDeselectAll = MakeButton(this, this, u"btnDeselectAll", u"&Uncheck All", 272, 60, mrNone);
  btnDeselectAll->OnClick = [this](TObject* s) { OnDeselectAll(s); };
  btnToggle = MakeButton(this, this, u"btnToggle", u"&Toggle", 272, 92, mrNone);
  btnToggle->OnClick = [this](TObject* s) { OnToggleClick(s); };
  lblNoRowsMessage = MakeLabel(this, this, u"lblNoRowsMessage", u"", 12, 254);
  lblNoRowsMessage->SetVisible(false);
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 192, 266, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 272, 266, mrCancel, EButtonRole::Cancel);
}

void TDataItemListDialog::Initialize(CDataStore* dataStore, const std::u16string& category, int mode,
                                     std::vector<CDataItem*> items) {
  m_dataStore = dataStore;
  m_category = category;
  FillList();
  ApplyItems(mode, items);
  CCatalogItem* catalog =
      m_dataStore && !m_category.empty() ? m_dataStore->GetCatalogItemByType(m_category.c_str()) : nullptr;
  if (catalog) lblDataItemList->SetCaption(catalog->GetItemFlag(IF_UINAME) + u" List");
}

void TDataItemListDialog::FillList() {
  m_rows.clear();
  lbDataItems->Items().Clear();
  CCatalogItem* catalog =
      m_dataStore && !m_category.empty() ? m_dataStore->GetCatalogItemByType(m_category.c_str()) : nullptr;
  if (!catalog) return;
  const CDataTypeFilter ofCategory(m_category.c_str());
  CDataItems* items = m_dataStore->GetDataItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    CDataItem* item = items->GetAt(i);
    if (!ofCategory.IsValid(item)) continue;
    m_rows.push_back(item);
    lbDataItems->Items().Add(catalog->GetDisplayValue(u"name", item->GetProperty(u"name").c_str()));
  }
  ShowNoRowsWhenEmpty();
}

void TDataItemListDialog::ApplyItems(int mode, const std::vector<CDataItem*>& items) {
  for (size_t row = 0; row < m_rows.size();) {
    const bool given = std::find(items.begin(), items.end(), m_rows[row]) != items.end();
    if (given && mode == imCheck) lbDataItems->SetChecked(static_cast<int>(row), true);
    if (given && mode == imLeaveOut) {
      m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
      lbDataItems->Items().Delete(static_cast<int>(row));
      continue;
    }
    ++row;
  }
  ShowNoRowsWhenEmpty();
}

void TDataItemListDialog::ShowNoRowsWhenEmpty() {
  if (!m_rows.empty()) return;
  for (TControl* control : {static_cast<TControl*>(lbDataItems), static_cast<TControl*>(btnSelectAll),
                            static_cast<TControl*>(btnDeselectAll), static_cast<TControl*>(btnToggle)})
    control->SetEnabled(false);
  lblNoRowsMessage->SetCaption(u"There are currently no rows to select.");
  lblNoRowsMessage->SetVisible(true);
}

void TDataItemListDialog::GetSelectedItems(std::vector<CDataItem*>& items) const {
  for (size_t row = 0; row < m_rows.size(); ++row)
    if (lbDataItems->Checked(static_cast<int>(row))) items.push_back(m_rows[row]);
}

void TDataItemListDialog::OnSelectAllClick(TObject*) {
  for (size_t row = 0; row < m_rows.size(); ++row) lbDataItems->SetChecked(static_cast<int>(row), true);
}

void TDataItemListDialog::OnDeselectAll(TObject*) {
  for (size_t row = 0; row < m_rows.size(); ++row) lbDataItems->SetChecked(static_cast<int>(row), false);
}

void TDataItemListDialog::OnToggleClick(TObject*) {
  const int row = lbDataItems->ItemIndex();
  if (row >= 0) lbDataItems->SetChecked(row, !lbDataItems->Checked(row));
}
