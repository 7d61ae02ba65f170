#pragma once
// The "Data Selection" dialog: the data items of one category in a grid, a tick box and a
// column per field (rich-text fields have none), for the caller to pick some of. The
// caller may tick given items first or leave them out of the list; after OK it reads the
// ticked items back. The dialog changes no data.
//
// Rows are in store order; sorting by a header compares the shown texts by the locale.
// Column width, position and visibility are kept per category and field under
// "General\Windows\DataSelection\<category>\<field>" and read back when the same category
// is listed again; closing stores them and the dialog's size, whatever button closed it.
//
// Failure model: no data store or an empty category lists nothing and keeps no column
// settings; a category without a catalog item lists nothing and says nothing; without the
// settings store nothing is listed and nothing is written. A category without rows (or
// whose rows were all left out) disables the list and its buttons and says so. A stored
// position at or past the column count puts the column last. User-interface thread only.

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CDataItem;
class CDataStore;
namespace vcl {
class TNextGrid;
class TNxCheckBoxColumn;
class TImage;
class TPaintBox;
class TPanel;
class TPopupMenu;
}  // namespace vcl

class TDataItemListDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2151;
  static constexpr int kMinWidth = 440;
  static constexpr int kMinHeight = 320;

  // What Initialize does with the given items.
  enum EItemMode : int { imNone = 0, imCheck = 1, imLeaveOut = 2 };

  explicit TDataItemListDialog(vcl::TComponent* AOwner);
  ~TDataItemListDialog() override;

  void Initialize(CDataStore* dataStore, const std::u16string& category, int mode, std::vector<CDataItem*> items);
  // Appends the ticked items, in the grid's row order.
  void GetSelectedItems(std::vector<CDataItem*>& items) const;

  // The shown "name" of a row (else its first field) and its tick, for the callers' checks.
  int RowCount() const;
  std::u16string RowText(int row) const;
  bool Checked(int row) const;
  void SetChecked(int row, bool checked);

  vcl::TLabel* lblDataItemList;
  vcl::TNextGrid* gvDataItems;
  vcl::TNxCheckBoxColumn* gcCheckBoxColumn;
  vcl::TButton* btnSelectAll;
  vcl::TButton* btnDeselectAll;
  vcl::TButton* btnToggle;
  vcl::TPanel* pnlNoRowsError;
  vcl::TImage* imgNoRows;
  vcl::TLabel* lblNoRowsMessage;
  vcl::TPaintBox* pbGripper;
  vcl::TButton* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TPopupMenu* pmHeaderMenu;

  void OnSelectAllClick(vcl::TObject* Sender);
  void OnDeselectAll(vcl::TObject* Sender);
  // Inverts the tick of every selected row.
  void OnToggleClick(vcl::TObject* Sender);
  // Shows or hides the column and flips the menu item's check mark.
  void OnToggleColumn(int column);
  // The header menu over the header band; true when it opened.
  bool OnGridContextPopup(vcl::TPoint at);
  // The dialog's help requests go ahead only where help is offered.
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

 protected:
  void Dispatch(vcl::TMessage& Message) override;

 private:
  void BuildForm();
  void FillGrid();
  void AddFieldColumns();
  void RestoreColumns();
  void StoreSettings();
  void ApplyItems(int mode, const std::vector<CDataItem*>& items);
  void ShowNoRowsWhenEmpty();
  CDataItem* RowItem(int row) const;
  std::u16string ColumnKey(int column) const;

  CDataStore* m_dataStore = nullptr;  // not owned
  std::u16string m_category;
  std::vector<std::u16string> m_columnFields;  // column -> field key ("" for the tick box)
};
