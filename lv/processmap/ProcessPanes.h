#pragma once
// What the process map's data panes share: the Process Data and Lean Data panes (the
// activity of the selected shape), the Variables pane (that activity's X and Y variables)
// and the Variable pane (one variable). Each such pane has CFlowDataPaneFields as a base:
// the page binding of the data-entry panes (lv/viewbase/DataPaneFields.h) over the view's
// process map, told by the view which item to show, and the commands that move between
// the process map's panes and open the process data view.
//
// Failure model: a missing service, project, view or pane makes a command do nothing and
// report nothing. User-interface thread only.

#include <string>

#include "lv/processmap/FlowPaneLink.h"
#include "lv/viewbase/DataPaneFields.h"
#include "platform/base/Com.h"
#include "platform/base/ComPtr.h"

class CCatalogItem;
class CDataItem;
class CDataStore;
class TFlowView;
struct IHTMLDocument2;
struct IHTMLElement;
namespace vcl {
class TComponent;
}

// The pane identifiers of the process map's panes.
// {CCFBEA65-E985-4152-85C5-8C90F17A3AD0}
inline constexpr GUID kFlowTasksPaneId = {0xCCFBEA65, 0xE985, 0x4152, {0x85, 0xC5, 0x8C, 0x90, 0xF1, 0x7A, 0x3A, 0xD0}};
// {9C8A805F-9F44-4AA8-AE7D-D95E04100E84}
inline constexpr GUID kProcessDataPaneId = {
    0x9C8A805F, 0x9F44, 0x4AA8, {0xAE, 0x7D, 0xD9, 0x5E, 0x04, 0x10, 0x0E, 0x84}};
// {D28F849E-AD6F-412C-9CEE-9E4B9ED0FF2F}
inline constexpr GUID kLeanDataPaneId = {0xD28F849E, 0xAD6F, 0x412C, {0x9C, 0xEE, 0x9E, 0x4B, 0x9E, 0xD0, 0xFF, 0x2F}};
// {A8D5F184-8EEB-433D-B6C3-E8BDB86E0BE4}
inline constexpr GUID kVariablesPaneId = {0xA8D5F184, 0x8EEB, 0x433D, {0xB6, 0xC3, 0xE8, 0xBD, 0xB8, 0x6E, 0x0B, 0xE4}};
// {CAA0085C-4FE9-4B13-A254-1AF53A32C13C}
inline constexpr GUID kVariablePaneId = {0xCAA0085C, 0x4FE9, 0x4B13, {0xA2, 0x54, 0x1A, 0xF5, 0x3A, 0x32, 0xC1, 0x3C}};
// {B9C19BD9-FA9A-4343-BEE4-7EED14D95050}
inline constexpr GUID kFlowLayoutPaneId = {
    0xB9C19BD9, 0xFA9A, 0x4343, {0xBE, 0xE4, 0x7E, 0xED, 0x14, 0xD9, 0x50, 0x50}};
// {393FEB73-6774-4461-91AC-F7F7D9552DB3}
inline constexpr GUID kFlowInsertPaneId = {
    0x393FEB73, 0x6774, 0x4461, {0x91, 0xAC, 0xF7, 0xF7, 0xD9, 0x55, 0x2D, 0xB3}};

// The tabs of the process data view that the panes open it on.
enum EProcessDataTab : int { pdtXVariables = 0, pdtYVariables = 1, pdtProcessData = 2, pdtLeanData = 3 };

// Posted to the process data view's window: selects the tab of the first parameter.
inline constexpr UINT kSelectProcessDataTabMessage = 4127;

// Folds the page's section "<base>_section" again when the state the view stored for the
// pane is not "block" (RestoreSectionState of lv/viewbase/CustomFieldRows.h).
void RestoreSectionState(IDispatch* document, TFlowView& view, const std::u16string& pane, const std::u16string& base);

class CFlowDataPaneFields : public CDataPaneFields, public IFlowDataPane {
 public:
  // Takes the data store of the view's process map once; null for another document.
  explicit CFlowDataPaneFields(TFlowView* view);

  void ShowDataItem(CDataItem* item, const std::u16string& message, bool refresh) override {
    SetCurrentItem(item, message, refresh);
  }
  // "variables_tab", "process_tab" or "lean_tab".
  void ChangePane(const std::u16string& name);
  // Opens the project's process data view on an EProcessDataTab.
  void OpenDataStore(int tab);
  // Defines a custom field: of activities under the category, or of the variable type
  // ("xvariable", "yvariable") the text names.
  void AddData(const std::u16string& category);
  void EditData(const std::u16string& category, const std::u16string& name);

 protected:
  TFlowView* View() const { return m_view; }

 private:
  TFlowView* m_view = nullptr;  // not owned
};
