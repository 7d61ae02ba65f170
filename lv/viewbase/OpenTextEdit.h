#pragma once
// Text typed in place into a node, at the view's commits: what the diagram views (through
// CDiagramDocumentBinding) and the slide view share. The auto-save's commit, which keeps
// the edit going, writes the editor's text into its node and leaves the editor open; the
// state before the edit is recorded at the edit's first such write, and the edit's end then
// records nothing more, so one edit stays one undo step however many auto-saves fall into
// it. How a view records its state is its own: the hooks below. User-interface thread only.

#include <functional>

#include "lv/diagram/FlowChart.h"

// Records the state before the edit's first write: takes it now and gives back what adds
// the record once the write has changed the node; an empty function records nothing.
using TRecordBeforeEdit = std::function<std::function<void()>()>;

// The open edit's write at a commit that keeps the edit going; true when an edit was open
// and its node took new text.
inline bool WriteOpenEdit(TFlowChart& chart, const TRecordBeforeEdit& recordBefore) {
  if (!chart.IsEditing()) return false;
  const std::function<void()> record = chart.EditTextWritten() ? nullptr : recordBefore();
  if (!chart.WriteEditText()) return false;
  if (record) record();
  return true;
}

// The edit's end (the chart's OnEdited): `record` records the state before the edit,
// unless a write during the edit recorded it already.
inline void RecordAtEditEnd(const TFlowChart& chart, const std::function<void()>& record) {
  if (!chart.EditTextWritten()) record();
}
