/*
 * Fills a check list from one table that pairs each caption with a pointer to a bool member of the
 * project manager's state. SetState copies the flags into the boxes and GetState copies the boxes
 * back, both by table index. The panel keeps no state object of its own between those calls.
 */
#include "lv/dialogs/CustomizeProjectManagerPanel.h"

#include "lv/dialogs/DialogSupport.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;
using presenters::ProjectManagerState;

namespace {

struct Item {
  const char16_t* caption;
  bool ProjectManagerState::*flag;
};
// A row's position is also its index in the check list. Add a row and raise kItemCount together:
// with too many rows the table does not compile, and with too few the last entries hold a null
// caption and a null member pointer.
constexpr Item kItems[TCustomizeProjectManagerTreePanel::kItemCount] = {
    {u"Project Data", &ProjectManagerState::ProjectData},
    {u"Project Summary Data", &ProjectManagerState::ProjectSummary},
    {u"Financial Data (project)", &ProjectManagerState::Financial},
    {u"Capability Metrics", &ProjectManagerState::CapabilityMetrics},
    {u"Project Today", &ProjectManagerState::ProjectToday},
    {u"Team Members", &ProjectManagerState::Team},
    {u"Tasks", &ProjectManagerState::Tasks},
    {u"Process Map Data", &ProjectManagerState::ProcessMap},
    {u"Y Metrics", &ProjectManagerState::YMetrics},
    {u"Related Documents", &ProjectManagerState::RelatedDocs},
    {u"Custom Categories", &ProjectManagerState::Custom},
};

}  // namespace

TCustomizeProjectManagerTreePanel::TCustomizeProjectManagerTreePanel(TComponent* AOwner) : TPanel(AOwner) {
  SetBevelOuter(TBevelCut::bvNone);
  SetCaption(u"");
  lblInstructions = MakeLabel(this, this, u"lblInstructions", u"Show these items in the 'Project Manager':", 8, 8);
  clbItems = MakeControl<TCheckListBox>(this, this, u"clbItems", 8, 28, 420, 260);
  for (const Item& item : kItems) clbItems->Items().Add(item.caption);
  lblInstructions->SetFocusControl(clbItems);
}

void TCustomizeProjectManagerTreePanel::SetState(const ProjectManagerState& state) {
  for (int i = 0; i < kItemCount; ++i) clbItems->SetChecked(i, state.*kItems[i].flag);
}

void TCustomizeProjectManagerTreePanel::GetState(ProjectManagerState& state) const {
  for (int i = 0; i < kItemCount; ++i) state.*kItems[i].flag = clbItems->Checked(i);
}
