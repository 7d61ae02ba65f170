#pragma once
// The task-pane service: how the views and the main window offer their panes to the task-pane
// host and bring them on screen. The host registers it under kTaskPaneServiceGuid for its
// life; without a host the registered object does nothing and answers null. Panes are not
// owned: a pane's owner removes it before freeing it. User-interface thread only.

#include "lv/viewbase/TaskPane.h"
#include "servicehub/ServiceBroker.h"

// Flags of UpdatePane.
enum ETaskPaneUpdate : int {
  tpuShow = 1,             // show the pane
  tpuShowWithPanel = 2,    // make the "Task Pane" dock panel visible, then show the pane
  tpuShowIfOtherKind = 4,  // show it when no pane is shown or the shown one is of another kind
  tpuRefresh = 8,          // read the pane's info again, rebuild the menu, reload it when shown
};

class ITaskPaneService : public IBaseService {
 public:
  // Adds the pane once; with `activate` the first such pane becomes the home pane and the
  // second the view pane. Adding does not show it.
  virtual void AddPane(ITaskPane* pane, bool activate) = 0;
  virtual void RemovePane(ITaskPane* pane) = 0;
  virtual ITaskPane* FindPaneByCaption(const char16_t* caption) = 0;
  virtual ITaskPane* FindPaneByGuid(GUID paneId) = 0;
  // The pane on show while the dock panel is visible, else null.
  virtual ITaskPane* GetActivePane() = 0;
  virtual void UpdatePane(ITaskPane* pane, int flags) = 0;

 protected:
  ~ITaskPaneService() = default;
};
