#pragma once
// The panel that chooses which items the project manager shows: one check box a line for
// the eleven items of the project manager's state, in the order the tree shows them.
// User-interface thread only.

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace presenters {
class ProjectManagerState;
}

class TCustomizeProjectManagerTreePanel : public vcl::TPanel {
 public:
  static constexpr int kItemCount = 11;

  explicit TCustomizeProjectManagerTreePanel(vcl::TComponent* AOwner);
  void SetState(const presenters::ProjectManagerState& state);
  void GetState(presenters::ProjectManagerState& state) const;

  vcl::TLabel* lblInstructions;
  vcl::TCheckListBox* clbItems;
};
