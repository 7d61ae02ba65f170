#pragma once
// The Variables and Variable panes of the process map. The Variables pane lists the X
// ("xvariable") and Y ("yvariable") variables of the activity behind the single selected
// shape, and moves or copies variables of other activities to it; a variable belongs to an
// activity through its list property "activity", the activity's GUID text. The Variable
// pane, owned by the Variables pane, creates, names, edits, reverts and deletes one
// variable; the host shows the two alternately.
//
// Failure model: a missing service, data store, catalog item, page or element makes a
// command do nothing. A name the catalog refuses is never stored: the error is shown at the
// element the page names, and a new variable is not created. A name clash while moving or
// copying leaves the other variables moved or copied and shows one error. User-interface
// thread only.

#include <map>
#include <memory>
#include <string>

#include "core/model/Subject.h"
#include "lv/processmap/ProcessPanes.h"
#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"

namespace presenters {
class IProcessMapVariableTaskPaneViewModel;
class IProcessMapVariableListTaskPaneViewModel;
}  // namespace presenters

class CVariablePane : public CDataTaskPane,
                      public CDispatchImpl<CVariablePane>,
                      public CFlowDataPaneFields,
                      public CObserver<CDataItem> {
 public:
  // `lists` is the owning Variables pane's shared part, through which the pane goes back.
  CVariablePane(TFlowView* view, CFlowDataPaneFields& lists);
  ~CVariablePane() override;

  // CDataTaskPane.
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void LeavePage() override { DetachDocument(); }
  // Commits every input field; false when the catalog refused one.
  bool CanLeave() override;
  void IsDatePickerElement(const char16_t* elementId, int* bits) override;

  // CFlowDataPaneFields.
  void ReloadPage() override;
  const char16_t* GetItemType() override;
  void OnCurrentItemChanged() override;
  // A new variable shows the catalog's default status.
  void AdjustFieldValue(const std::u16string& name, std::u16string& value, bool& disabled) override;

  // CObserver: the variable's destruction sends the host back to the Variables pane.
  void OnNotify(CDataItem* subject, int kind, std::intptr_t data) override;

  // The variable to show (null: a new one of `itemType`) for the owner activity; a new
  // owner forces a refresh.
  void SetVariable(CDataItem* variable, const std::u16string& message, bool force, const std::u16string& itemType,
                   CDataItem* owner);
  void SetViewModel(presenters::IProcessMapVariableTaskPaneViewModel* viewModel) { m_viewModel = viewModel; }
  CDataItem* Owner() const { return m_owner; }
  const std::map<std::u16string, std::u16string>& SavedValues() const { return m_savedValues; }

  // The script methods.
  bool setDataProperty(const std::u16string& name, const std::u16string& text) { return SetDataProperty(name, text); }
  void validateData(const std::u16string& name, const std::u16string& text) { ValidateKey(name, text); }
  void closePane() { m_lists.ReloadPage(); }
  void deleteVariable();
  void newVariable();
  bool confirmVariableName(const std::u16string& name, const std::u16string& elementId, bool close);
  void revertVariable();
  void updateStatus();
  void showHelp(const std::u16string& topic);
  void addData(const std::u16string& category);
  void editData(const std::u16string& category, const std::u16string& name) { EditData(category, name); }
  void setSectionDisplay(const std::u16string& section, const std::u16string& display);
  static const CDispatchEntry<CVariablePane>* DispatchTable();

 private:
  CCatalogItem* CatalogOfType();
  void Observe(CDataItem* variable);
  void TakeSavedValues();
  void BuildCustomSection(IHTMLDocument2* document);
  // Creates the named variable of the owner; false, with nothing created, when refused.
  bool CreateVariable(CCatalogItem& catalog, const std::u16string& name);
  void ShowSection();

  CDataItem* m_owner = nullptr;  // not owned
  std::u16string m_itemType;
  CFlowDataPaneFields& m_lists;
  std::map<std::u16string, std::u16string> m_savedValues;
  presenters::IProcessMapVariableTaskPaneViewModel* m_viewModel = nullptr;  // not owned
  CDataItem* m_observed = nullptr;                                          // not owned
};

class CVariableListsPane : public CDataTaskPane, public CDispatchImpl<CVariableListsPane>, public CFlowDataPaneFields {
 public:
  explicit CVariableListsPane(TFlowView* view);
  ~CVariableListsPane() override;

  // CDataTaskPane.
  // The Variable pane joins and leaves the host with this pane.
  void OnAdded() override;
  void OnRemoved() override;
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void LeavePage() override { DetachDocument(); }

  // CFlowDataPaneFields.
  // Shows the lists again while they or the Variable pane are on show.
  void ReloadPage() override;
  // Rebuilds both lists for the current activity.
  void OnCurrentItemChanged() override;

  void SetViewModel(presenters::IProcessMapVariableListTaskPaneViewModel* viewModel) { m_viewModel = viewModel; }
  void SetVariablePaneViewModel(presenters::IProcessMapVariableTaskPaneViewModel* viewModel);
  CVariablePane& VariablePane() { return *m_variablePane; }

  // The script methods.
  bool setDataProperty(const std::u16string& name, const std::u16string& text) { return SetDataProperty(name, text); }
  void validateData(const std::u16string& name, const std::u16string& text) { ValidateKey(name, text); }
  void changePane(const std::u16string& name) { ChangePane(name); }
  // Opens the variable of the GUID text, or starts a new one of the item type given instead.
  void editVariable(const std::u16string& variable);
  // Attaches variables of other activities, ticked in a dialog, to the current activity.
  void moveVariable(const std::u16string& itemType);
  // Copies ticked variables of the source type as new variables of the target type.
  void copyVariable(const std::u16string& sourceType, const std::u16string& targetType);
  void openDataStore() { OpenDataStore(pdtXVariables); }
  void showHelp();
  static const CDispatchEntry<CVariableListsPane>* DispatchTable();

 private:
  void FillList(const char16_t* itemType, const std::u16string& activity);
  // The variables of the type offered by the dialog, or an empty selection on Cancel.
  std::vector<CDataItem*> PickVariables(const std::u16string& type, const std::u16string& attachedType,
                                        const std::u16string& activity, bool& accepted);
  // Copies one source variable as a new one of the catalog's type; false on a refused name.
  bool CopyVariable(CCatalogItem& target, CDataItem& source, const std::u16string& activity);

  presenters::IProcessMapVariableListTaskPaneViewModel* m_viewModel = nullptr;  // not owned
  std::unique_ptr<CVariablePane> m_variablePane;
};
