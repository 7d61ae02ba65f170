#pragma once
// The services the views look up most, each found through the service broker: the open
// project, the task-pane host and any service that answers whether it is available. Each
// answers null when the service is not registered (a test without a main window, the
// program shutting down). User-interface thread only.

#include "servicehub/ServiceBroker.h"

class CProjectDocument;
class ITaskPaneService;

// The registered service of the id when it is available, else null.
template <class Service>
Service* AvailableService(const GUID& guid) {
  auto* service = servicehub::FindService<Service>(guid);
  return service && service->IsAvailable() ? service : nullptr;
}

// The project the project service has open; null without the service or a project.
CProjectDocument* OpenProjectDocument();

// The task-pane host (TaskPaneService.h); null without a main window.
ITaskPaneService* TaskPanes();

// Shows the pane the host shows again, its page built anew (the project's global data, say,
// changed the fields it lists); nothing while no pane is on show.
void ShowShownPaneAgain();
