// The process map's part of its data panes: the binding over the view's process map, the
// moves between its panes and the field dialog of activities and variables.

#include "lv/processmap/ProcessPanes.h"

#include "core/globaldata/DataDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

namespace {

CDataStore* FlowDataStore(TFlowView* view) {
  auto* map = view ? dynamic_cast<CFlowDocument*>(view->GetDocument()) : nullptr;
  return map ? map->GetDataStore() : nullptr;
}

// The data panes' names of the panes ChangePane shows.
const GUID& PaneOfTab(const std::u16string& name) {
  if (name == u"variables_tab") return kVariablesPaneId;
  if (name == u"process_tab") return kProcessDataPaneId;
  if (name == u"lean_tab") return kLeanDataPaneId;
  return GUID_NULL;
}

}  // namespace

void RestoreSectionState(IDispatch* document, TFlowView& view, const std::u16string& pane, const std::u16string& base) {
  RestoreSectionState(document, view.GetPaneSectionState(PaneSectionKey(pane, base + u"_section")), base);
}

CFlowDataPaneFields::CFlowDataPaneFields(TFlowView* view)
    : CDataPaneFields(view, FlowDataStore(view), RunNewFieldDialog), m_view(view) {}

void CFlowDataPaneFields::ChangePane(const std::u16string& name) {
  auto* panes = TaskPanes();
  if (!panes) return;
  if (ITaskPane* pane = panes->FindPaneByGuid(PaneOfTab(name))) panes->ShowPane(pane, spShow);
}

void CFlowDataPaneFields::OpenDataStore(int tab) {
  CProjectDocument* project = OpenProjectDocument();
  if (!project) return;
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!views || !views->IsAvailable()) return;
  TBaseView* dataView = views->ShowDocument(project->GetDataDoc(), nullptr, u"");
  if (dataView) vcl::PostMessage(dataView->Handle(), kSelectProcessDataTabMessage, tab, 0);
}

// A category naming a variable type ("xvariable", "yvariable") is that catalog type;
// any other is a category of the activities' custom fields.
void CFlowDataPaneFields::AddData(const std::u16string& category) {
  if (category.find(u"var") != std::u16string::npos)
    AddField(category.c_str(), u"");
  else
    AddField(u"activity", category.c_str());
}

void CFlowDataPaneFields::EditData(const std::u16string& category, const std::u16string& name) {
  if (category.find(u"var") != std::u16string::npos)
    EditField(category.c_str(), u"", name);
  else
    EditField(u"activity", category.c_str(), name);
}
