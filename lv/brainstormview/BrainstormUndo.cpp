// Undo and redo by snapshots of the whole diagram: restoring one rebuilds the idea tree
// from the restored nodes, so undone insertions drop their ideas and undone deletions
// bring back new idea objects with the nodes' contents.

#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"

using namespace vcl;

namespace {

constexpr const char* kSnapshotTag = "diagram";

}  // namespace

void TBrainstormView::SaveUndoState(CSimpleUndoRedo::EUndoRedoType kind) {
  // A change is coming: the diagram the user sees becomes the one to store.
  m_keepStoredDiagram = false;
  std::string xml;
  fcFlow->Items().SaveToXml(xml, /*reset=*/false);
  m_undo->Add(new CSimpleUndoRedo(kind, kSnapshotTag, xml.c_str()));
}

void TBrainstormView::OnEditUndo() {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  if (CSimpleUndoRedo* record = m_undo->Undo()) ApplyUndoRecord(record);
}

void TBrainstormView::OnEditRedo() {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  if (CSimpleUndoRedo* record = m_undo->Redo()) ApplyUndoRecord(record);
}

// The record takes the diagram it replaces, so that it leads back the other way.
void TBrainstormView::ApplyUndoRecord(CSimpleUndoRedo* record) {
  if (record->GetType() == CSimpleUndoRedo::urtSnapshot) {
    std::string current;
    fcFlow->Items().SaveToXml(current, /*reset=*/false);
    ToggleItemChangedEvents();
    // An empty diagram is stored as no text at all.
    const std::string_view state = record->GetState();
    const bool loaded = state.empty() ? (fcFlow->Clear(), true) : fcFlow->Items().LoadFromXml(state, /*paste=*/false);
    ToggleItemChangedEvents();
    if (loaded) {
      record->SetState(current.c_str());
      SyncIdeasWithDiagram(ESyncMode::kRestore);
      LayoutDiagram();
    }
  }
  RefreshPanWindow();
}
