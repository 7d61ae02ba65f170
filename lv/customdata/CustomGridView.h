#pragma once
// The grid view of one user-defined data category: a row per data item of the category's
// type, a column per field, column 0 an image column that holds no field. Each row's
// column-0 cell carries the CDataItem it shows; the input row makes new items through the
// template item.
//
// The view is made by the view factory and bound to its category once (SetCategory). It
// follows the store's data-item collection (rows come and go), each shown item (its row
// is refreshed) and global-data notifications (fields added, changed and removed become
// columns without reloading). Column visibility and position travel with the project in
// the document's property map under "\Visible\" and "\Position\" + type + field.
//
// Failure model: a type name that is no custom category leaves the view without field
// columns, clipboard format or captions, and every operation that needs the category does
// nothing; without a document or property map the column layout is neither read nor
// written. User-interface thread only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/GridUndo.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UndoRedoManager.h"

class CCatalogItem;
class CCustomCatalogItem;
class CDataDocument;
class CDataItem;
class CDataStore;
class CBitmapPageProducer;
class CCustomGridPane;
class CCustomGridSaveAs;
class CProjectDocument;
namespace presenters {
class IMultiValueDataViewModel;
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TMenuItem;
class TNextGrid;
class TNxImageColumn;
class TPopupMenu;
class TTBItemContainer;
}  // namespace vcl

// Posted to the view after the input row added an item: refresh the last row.
inline constexpr UINT WM_REFRESH_LAST_ROW = 4125;

class TCustomGridView : public TBaseView {
 public:
  // The tag of the header-menu items that need a field column under the mouse.
  static constexpr int kFieldColumnTag = 12345;

  TCustomGridView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TCustomGridView() override;

  void SetCategory(const std::u16string& type);
  std::u16string GetCategoryName() const;
  std::u16string CategoryName() const override { return GetCategoryName(); }
  std::u16string GetCategoryUIName() const;
  CCatalogItem* GetCatalogItem() const { return m_catalogItem; }
  // The item of the one selected row; null for no or several rows or while refreshing.
  CDataItem* GetSelectedDataItem() const;
  // The last column showing the field, or -1.
  int FindColumn(const std::u16string& field) const;
  const std::u16string& GetClipboardFormatName() const { return m_clipboardFormat; }

  void UpdateRow(int row, CDataItem* item);
  void AddItemRow(CDataItem* item);
  void AddItemRows(const std::vector<CDataItem*>& items);
  void OnItemsChanged(int hint, CDataItem* item);
  void OnItemChanged(CDataItem* item, int hint);
  void SaveColumnState();
  // The page of the grid (UTF-8 with its byte-order mark); selected rows only writes no
  // table while no row is selected.
  enum class EGridRows { kAll, kSelected };
  std::string BuildGridHtml(EGridRows rows) const;
  // The items of the exported rows in row order.
  std::vector<CDataItem*> ExportedItems(EGridRows rows) const;
  CDataDocument* DataDocument() const { return m_dataDocument; }
  CCustomGridSaveAs& SaveAs();
  // Save tool as (cmd::kSaveToolAs): the view model's save-as command for the category.
  void OnFileExport();
  void BuildColumnMenus();
  // The header's context menu at a client point of the grid; true when it opened.
  bool ShowHeaderMenu(vcl::TPoint clientPoint);
  void OnToggleColumn(int column);

  // Editing (CustomGridEdit.cpp).
  void OnEditUndoClick();
  void OnEditRedoClick();
  void OnEditDeleteClick();
  void OnEditSelectAllClick();
  void OnEditCopyClick();
  void OnEditCutClick();
  void OnEditPasteClick();
  void OnNewField();
  void OnEditField();
  // The field dialog for the named field of the category.
  void EditFieldByName(const std::u16string& field);
  void OnDeleteField();
  void PushItemChange(CDataItem* item);
  void BeginFieldEdit();
  void CommitFieldEdit();
  void CancelFieldEdit();
  void DoUndo(CCustomGridChangeUndoRedo* entry);
  void DoRedo(CCustomGridChangeUndoRedo* entry);

  vcl::TNextGrid* Grid() const { return gvGrid; }
  vcl::TPopupMenu* HeaderMenu() const { return pmHeaderMenu; }
  vcl::TMenuItem* ColumnsMenu() const { return miShowColumns; }
  CUndoRedoManager<CCustomGridChangeUndoRedo>& UndoManager() { return *m_undo; }

  CCustomGridPane* Pane() const { return m_pane.get(); }

  // TBaseView.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdateCommands() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnHasTypedEdit() override;
  void RegisterCommands() override;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  void GetViewTypeId(GUID& viewType) override;
  bool IsViewOf(CDocument* document, const GUID& viewType, const char16_t* name) override;
  void OnGlobalDataNotify(int hint, const char16_t* name) override;
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;

  // The observers' calls (CObserverHelper).
  void OnSubjectNotify(CDataItems* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data);

 protected:
  void Dispatch(vcl::TMessage& Message) override;

 private:
  void BuildForm();
  void BuildMenus();
  void MakeTemplateItem();
  void RememberFieldSignatures();
  void RestoreColumnState();
  void SetInputCaption();
  void CaptionSaveCommand();
  std::u16string CellText(CDataItem* item, const std::u16string& field, std::u16string& hint);
  void RemoveColumnsOf(std::vector<std::u16string>& oldKeys);
  void AddColumnsOf(const std::vector<std::u16string>& newKeys);
  void ApplyFieldChanges();
  void RebuildMaps();
  void AddHeaderMenuItem(const char16_t* name, unsigned int caption, int image, int tag,
                         void (TCustomGridView::*handler)());
  void BindGridEvents();
  std::vector<int> ExportedColumns() const;
  void AppendGridTable(std::string& html, EGridRows rows) const;
  void UpdateEditCommands();
  void OnEditAccept(int column, int row, std::u16string& value, bool& accept);
  void OnGridChange(int column, int row);
  void OnInputAccept(bool& accept);
  void OnInputAdded();
  void OnGridCellEditorKeyPress(char16_t& key);
  bool CheckValue(CDataItem* item, const std::u16string& field, int column, std::u16string& text,
                  std::u16string& value);
  bool IsInputRowNew();
  std::u16string StoredText(const std::u16string& field, int column, const std::u16string& text);
  std::vector<CDataItem*> SelectedItems();
  // The view's steps of the shared row commands (Delete, Paste).
  TGridRowHooks<CCustomGridChangeUndoRedo, CDataItem> RowHooks();
  void RunFieldDialog(const std::u16string& propertyType, const std::u16string& field);
  void ApplyHistory(EUndoDirection direction);
  void Restore(CCustomGridChangeUndoRedo* entry, EUndoDirection direction);
  void RemoveRestored(CCustomGridChangeUndoRedo* entry, EUndoDirection direction);
  void Recreate(CCustomGridChangeUndoRedo* entry, EUndoDirection direction);
  void RestoreChanged(CCustomGridChangeUndoRedo* entry, EUndoDirection direction);
  void RestoreCategory(CCustomGridChangeUndoRedo* entry, EUndoDirection direction);
  CCustomCatalogItem* Category() const;
  // A property flag of the field as a number (0 when it is not one).
  int FieldFlag(const std::u16string& field, int flag) const;

  // The form's parts; owned by the form.
  vcl::TNextGrid* gvGrid = nullptr;
  vcl::TNxImageColumn* gcImage = nullptr;
  vcl::TPopupMenu* pmGrid = nullptr;
  vcl::TPopupMenu* pmHeaderMenu = nullptr;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TMenuItem* miShowColumns = nullptr;

  CCatalogItem* m_catalogItem = nullptr;      // the category's catalog part; null when not found
  std::unique_ptr<CDataItem> m_templateItem;  // receives the input row's values
  GridColumnMap m_columnFields;               // column -> field name ("" for column 0)
  GridColumnMap m_columnKeys;                 // column -> the field's definition string
  std::set<std::u16string> m_fieldSignatures;
  CDataDocument* m_dataDocument = nullptr;  // not owned
  std::unique_ptr<CUndoRedoManager<CCustomGridChangeUndoRedo>> m_undo;
  presenters::IToolViewModelFactory* m_factory;  // not owned
  CDataStore* m_dataStore = nullptr;             // not owned
  std::unique_ptr<CObserverHelper<CDataItems, TCustomGridView>> m_collectionObserver;
  std::unique_ptr<CObserverHelper<CDataItem, TCustomGridView>> m_itemObserver;
  std::u16string m_clipboardFormat;
  unsigned int m_clipboardFormatId = 0;
  int m_headerColumn = -1;
  int m_inputCaptionColumn = 0;
  bool m_refreshing = false;
  bool m_suppressRowRefresh = false;
  // The field edit between BeginFieldEdit and its commit or cancel.
  struct CPendingFieldEdit {
    std::unique_ptr<CCustomGridChangeUndoRedo> catalogEntry;
    std::vector<std::unique_ptr<CCustomGridChangeUndoRedo>> itemEntries;
  };
  std::unique_ptr<CPendingFieldEdit> m_fieldEdit;
  std::u16string m_inputMessage;
  vcl::TPoint m_inputMessageAt{};
  bool m_firstUpdate = false;
  void PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings);
  void OnBeforeSelect(int row, bool& accept);
  void ShowPane(int flags);
  bool PaneShown() const;
  std::unique_ptr<CCustomGridSaveAs> m_saveAs;
  std::unique_ptr<CCustomGridPane> m_pane;
  std::unique_ptr<presenters::IMultiValueDataViewModel> m_viewModel;
  std::unique_ptr<CBitmapPageProducer> m_pageProducer;
};

TBaseView* CreateCustomGridView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory,
                                CDocument* document);
// The factory's follow-up: binds the view to the category named by the hint.
void SetCustomGridCategory(TBaseView* view, const std::u16string& hint, CProjectDocument* project);
