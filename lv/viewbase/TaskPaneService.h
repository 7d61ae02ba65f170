#pragma once
// The task-pane host as the views reach it: registered with the service broker under
// servicehub::kTaskPaneServiceGuid by the main window. The host shows one added pane at a
// time; it never owns a pane (the view that made a pane frees it, after RemovePane).
// User-interface thread only.

#include "platform/base/Com.h"
#include "servicehub/ServiceBroker.h"

class ITaskPane;

// The bits of ShowPane's flags.
enum EShowPaneFlags : int {
  spShow = 1,           // show the pane
  spOpenDock = 2,       // open the task-pane dock, then show the pane
  spOtherKindOnly = 4,  // show only when the shown pane is of another kind or none is shown
  spReload = 8,         // read the pane's title and page again
};

class ITaskPaneService : public IBaseService {
 public:
  // Adds the pane to the Panes menu (a pane added before is not added twice); nothing is
  // shown yet. With `show`, the pane becomes the home pane when there is none, else the
  // view's pane when there is none; with both taken it is only added.
  virtual void AddPane(ITaskPane* pane, bool show) = 0;
  // Takes the pane out of the menu and of the history back and forward. When it was on
  // show, the view's pane, else the home pane, is shown at once; with neither left the
  // dock hides.
  virtual void RemovePane(ITaskPane* pane) = 0;
  // The added pane whose GetInfo gives the GUID; null for none.
  virtual ITaskPane* FindPaneByGuid(const GUID& paneId) = 0;
  // The pane shown in the visible dock; null for none.
  virtual ITaskPane* GetActivePane() = 0;
  // EShowPaneFlags. Leaving the shown pane asks its CanLeave first and stays on a refusal.
  virtual void ShowPane(ITaskPane* pane, int flags) = 0;
  virtual ~ITaskPaneService() = default;
};
