// Undo and redo by snapshots of the whole diagram: restoring one rebuilds the idea tree
// from the restored nodes, so undone insertions drop their ideas and undone deletions
// bring back new idea objects with the nodes' contents.

#include <cstdint>
#include <vector>

#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/AutoReset.h"

using namespace vcl;

namespace {

// The grouping hints of the items in order: plain fields the layout writes into the nodes
// it places, of which the chart hears nothing.
std::vector<EGroupingHint> HintsOf(TFlowItems& items) {
  std::vector<EGroupingHint> hints;
  hints.reserve(static_cast<std::size_t>(items.GetCount()));
  for (int i = 0; i < items.GetCount(); ++i) hints.push_back(items.GetItem(i)->LayoutGroupingHint);
  return hints;
}

// The open of a stored brainstorm binds its ideas, lays the ideas out and checks their
// hyperlinks. Read back from our own store, that mostly finds every shape where it was: the
// chart is then the text read, but for the shapes' bound state, which the binding compares
// itself, and it keeps that text as the diagram opened rather than writing the chart out
// again. The chart's revision tells whether the open moved, added, took away or showed
// anything again, and the hints whether the layout wrote any; when either did, the chart is
// written out on opening as before. (Telling too much only costs that write.)
class CBrainstormBinding : public CDiagramDocumentBinding {
 public:
  using CDiagramDocumentBinding::CDiagramDocumentBinding;

 protected:
  void Bind(EBindDirection direction) override {
    const uint64_t revision = Chart().Revision();
    const std::vector<EGroupingHint> hints = HintsOf(Chart().Items());
    CDiagramDocumentBinding::Bind(direction);
    m_bindChanged = Chart().Revision() != revision || HintsOf(Chart().Items()) != hints;
  }
  bool OpenChangesOnlyBoundState() const override { return !m_bindChanged; }

 private:
  bool m_bindChanged = false;
};

}  // namespace

std::unique_ptr<CDiagramDocumentBinding> TBrainstormView::MakeBinding() {
  CDiagramDocumentBinding::THooks hooks;
  hooks.storage = [this] { return m_doc ? m_doc->GetData() : nullptr; };
  // The stored diagram is read with the layout held off; a snapshot with the item-changed
  // events off, so that the restored nodes commit nothing to the ideas they replace.
  hooks.quiet = [this](EBindDirection direction, const std::function<bool()>& parse) {
    if (direction == EBindDirection::kFromActivities) {
      const platform::AutoReset<bool> quiet(m_layoutRunning, true);
      return parse();
    }
    ToggleItemChangedEvents();
    const bool loaded = parse();
    ToggleItemChangedEvents();
    return loaded;
  };
  hooks.bind = [this](EBindDirection direction) {
    const bool restore = direction == EBindDirection::kFromShapes;
    SyncIdeasWithDiagram(restore ? ESyncMode::kRestore : ESyncMode::kInitial);
    LayoutDiagram();
    if (!restore) RevalidateIdeaHyperlinks();
  };
  hooks.tellDamaged = [this] { TellUnreadableDiagram(); };
  return std::make_unique<CBrainstormBinding>(*fcFlow, *m_undo, std::move(hooks));
}

void TBrainstormView::SaveUndoState(CSimpleUndoRedo::EUndoRedoType) { m_binding->Snapshot(); }

void TBrainstormView::OnEditUndo() { StepHistory(CDiagramDocumentBinding::EHistoryStep::kUndo); }

void TBrainstormView::OnEditRedo() { StepHistory(CDiagramDocumentBinding::EHistoryStep::kRedo); }

// The list pane on show lists the unassigned ideas of the diagram restored: an undone
// unassign or import takes its ideas out of the list again.
void TBrainstormView::StepHistory(CDiagramDocumentBinding::EHistoryStep step) {
  ITaskPaneService* panes = m_binding->Step(step) ? TaskPanes() : nullptr;
  if (panes && panes->GetActivePane() == m_listPane.get()) m_listPane->Refresh();
  RefreshPanWindow();
}
