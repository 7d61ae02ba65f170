// The services the views look up most.

#include "lv/viewbase/ViewServices.h"

#include "lv/viewbase/TaskPaneService.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"

// A project service that is registered but answers that it is unavailable counts as missing here
// and gives null.
CProjectDocument* OpenProjectDocument() {
  auto* projects = AvailableService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects ? projects->GetProjectDoc() : nullptr;
}

// Looked up by FindService alone; the IsAvailable test of AvailableService is not made here.
ITaskPaneService* TaskPanes() { return servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid); }

void ShowShownPaneAgain() {
  ITaskPaneService* panes = TaskPanes();
  if (ITaskPane* shown = panes ? panes->GetActivePane() : nullptr) panes->ShowPane(shown, spShow);
}
