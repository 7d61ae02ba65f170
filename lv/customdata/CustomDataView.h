#pragma once
// The data page of a single-value category: an HTML view of the locale page
// "views/customdataview.htm" into which the category's field table is built, one editing
// control per custom field of the category's one data item. A control's value is checked
// and stored when it loses the focus (a list at once); a refused value shows its message
// in a balloon at the field, which shows the stored value again and keeps the focus. Each
// stored value and each added or edited field leaves an undo record.
//
// Changes of the same category's data by other views are collected by path and the
// controls of those paths refreshed 1000 ms after the last one; a rebuild notice of the
// data document rebuilds the whole table. User-interface thread only. The view owns its
// undo history and monitor observer; the data document is borrowed.

#include <memory>
#include <set>
#include <string>

#include "core/globaldata/GlobalDataMonitor.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/customdata/CustomDataSaveAs.h"
#include "lv/customdata/CustomDataVwTaskPane.h"
#include "lv/customdata/FieldPageView.h"
#include "lv/viewbase/EventSinks.h"

class CCatalogItem;
class CDataDocument;
class CDataItem;
namespace presenters {
class IMultiValueDataViewModel;
class IToolViewModelFactory;
}  // namespace presenters
class TCustomDataView : public TFieldPageView {
 public:
  TCustomDataView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TCustomDataView() override;

  static constexpr int kHelpContext = 220;
  static constexpr int kLabelWidth = 150;

  void SetDataItemName(const std::u16string& type);
  // The category's type and display names from the catalog; empty without the category.
  std::u16string GetDataItemName() const;
  std::u16string CategoryName() const override { return GetDataItemName(); }
  std::u16string GetDataItemUIName() const;
  const std::u16string& GetStoredDataItemName() const { return m_dataItemName; }

  // TBaseView.
  void OnInitialize() override;
  void OnActivate() override;
  void OnUpdateCommands() override;
  void GetViewTypeId(GUID& viewType) override;
  bool IsViewOf(CDocument* document, const GUID& viewType, const char16_t* name) override;
  void OnGlobalDataNotify(int hint, const char16_t* name) override;
  // Printed pages name the category.
  std::u16string PrintTitle(const GUID& viewClass) override;

  // The page content, always rebuilt in this order.
  void UpdateTitle();
  void BuildCustomDataTable();
  void AttachLinkHandlers();
  void InsertControls();

  // Lets the user define a new field of a user-made category.
  void AddNewField();
  // Validates and stores one control's value; false only when it was refused with a message.
  bool CommitElement(IHTMLElement* element, ERefusedValue refused = ERefusedValue::kShowStored) override;

  // Handlers of the page's controls and links.
  void OnControlFocus();
  void OnLinkEvent(int eventId, IDispatch* element, VARIANT* result);
  void OnAddNewEvent(int eventId, IDispatch* element, VARIANT* result);
  void OnUndoOrRedo(EUndoDirection direction) override;

  // The global data monitor's notices, and the refresh of the collected paths.
  void OnSubjectNotify(CGlobalDataMonitor* monitor, int kind, std::intptr_t data);
  void OnSharedDataTimerExpired() override;

  const std::set<std::u16string>& ChangedPaths() const { return m_changedPaths; }
  bool FirstFocusPending() const { return m_firstFocusPending; }
  CCustomDataVwTaskPane* Pane() const { return m_pane.get(); }
  // The view model's requests: the save-as callback.
  bool Resolve(const GUID& iid, void** out) override { return m_saveAs.Resolve(iid, out); }
  CCustomDataSaveAs& SaveAs() { return m_saveAs; }
  // Runs the view model's save-as command for the category.
  void OnFileExport() override;
  CDataDocument* DataDocument() const { return m_dataDocument; }
  CDataStore* Store() const;

 private:
  void SetCommandCaptions();
  // The shown category, or null.
  CCatalogItem* Category() const;
  platform::ComPtr<IHTMLElement> TableElement() const;
  ITaskPane* FieldPane() const override { return m_pane.get(); }
  std::u16string FieldDataType() const override { return GetDataItemName(); }
  void RunFieldDialog(const std::u16string& property);

  CDataDocument* m_dataDocument;                 // not owned; null for another document
  presenters::IToolViewModelFactory* m_factory;  // not owned
  std::u16string m_dataItemName;
  std::set<std::u16string> m_changedPaths;
  std::unique_ptr<CCustomDataVwTaskPane> m_pane;
  CCustomDataSaveAs m_saveAs{*this};
  std::unique_ptr<presenters::IMultiValueDataViewModel> m_viewModel;
  bool m_emptyCheckPending = false;
  bool m_firstFocusPending = false;
  bool m_scrollToEndPending = false;
  // Declared last: detaches before the members above go.
  std::unique_ptr<CObserverHelper<CGlobalDataMonitor, TCustomDataView>> m_monitorObserver;
};

TBaseView* CreateCustomDataView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory,
                                CDocument* document);
void SetCustomDataCategory(TBaseView* view, const std::u16string& hint, CProjectDocument* project);
