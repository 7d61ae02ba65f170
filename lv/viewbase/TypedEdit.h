#pragma once
// Typing is a change: text a user types into an editor of a view and has not yet stored (a
// page's field, a grid's cell, a shape's or a slide's text) makes the project changed from
// its first key, as a stored change does, so that the auto-save counts its seconds, its
// recovery copy holds the text (the auto-save copies the open edit and leaves it open, caret
// and selection as they were) and a close asks about it. Nothing typed is no change: a caret
// put into a field, an editor opened and left as it was.
//
// The main window's idle pass asks the active view (TBaseView::NoteTypedEdit), which answers
// through TBaseView::OnHasTypedEdit: false in the view base, for a view without an editor.
// The editors several views share answer by the rules below (the grid views by the cell's,
// the diagram views through their base by the shape's); a view with an editor of its own
// (the form's fields) answers by its own. Every view with an editor is a row of the contract
// test lv/tests/e2e/TypedEditContractTest.cpp. User-interface thread only.

class TFlowChart;
namespace vcl {
class TNextGrid;
}  // namespace vcl

// The grid's cell editor is open, has the focus and holds text the user changed.
bool HasTypedCellEdit(const vcl::TNextGrid& grid);
// The chart's in-place editor is open and its text (formats included) is no longer what it
// opened with.
bool HasTypedShapeEdit(const TFlowChart& chart);
