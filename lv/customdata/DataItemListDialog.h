#pragma once
// The "Data Selection" dialog: the data items of one category with a tick box each, for
// the caller to pick some of. The caller may tick given items first or leave them out of
// the list; after OK it reads the ticked items back. The dialog changes no data.
//
// Rows are in store order and show each item's "name" as the category's catalog item
// displays it. A category without rows (or whose rows were all left out) disables the
// list and its buttons and says so. No data store, an empty category or one without a
// catalog item lists nothing. User-interface thread only.

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CDataItem;
class CDataStore;

class TDataItemListDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2151;

  // What Initialize does with the given items.
  enum EItemMode : int { imNone = 0, imCheck = 1, imLeaveOut = 2 };

  explicit TDataItemListDialog(vcl::TComponent* AOwner);

  void Initialize(CDataStore* dataStore, const std::u16string& category, int mode, std::vector<CDataItem*> items);
  // Appends the ticked items, in list order.
  void GetSelectedItems(std::vector<CDataItem*>& items) const;

  vcl::TLabel* lblDataItemList;
  vcl::TCheckListBox* lbDataItems;
  vcl::TButton* btnSelectAll;
  vcl::TButton* btnDeselectAll;
  vcl::TButton* btnToggle;
  vcl::TLabel* lblNoRowsMessage;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

  void OnSelectAllClick(vcl::TObject* Sender);
  void OnDeselectAll(vcl::TObject* Sender);
  // Inverts the tick of the selected row.
  void OnToggleClick(vcl::TObject* Sender);

 private:
  void FillList();
  void ApplyItems(int mode, const std::vector<CDataItem*>& items);
  void ShowNoRowsWhenEmpty();

  CDataStore* m_dataStore = nullptr;  // not owned
  std::u16string m_category;
  std::vector<CDataItem*> m_rows;  // the item of each row; not owned
};
