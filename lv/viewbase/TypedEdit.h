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
// the diagram views through their base by the shape's, the page views, a form's, the
// data pages' and Y Metrics', by the page field's). A typed edit stays open until the user leaves it; a
// save, the auto-save's copy and a close store what it holds and leave it open under the
// caret. Every view with an editor is a row of the contract test
// lv/tests/e2e/TypedEditContractTest.cpp. User-interface thread only.

#include <string>

#include "platform/base/ComPtr.h"

class TFlowChart;
struct IHTMLElement;
namespace vcl {
class TNextGrid;
}  // namespace vcl

// The grid's cell editor is open, has the focus and holds text the user changed.
bool HasTypedCellEdit(const vcl::TNextGrid& grid);
// The chart's in-place editor is open and its text (formats included) is no longer what it
// opened with.
bool HasTypedShapeEdit(const TFlowChart& chart);

// The field of a page that has the caret, and the value it showed when it took the caret
// or was last stored: its text, a rich-text field's markup (a format counts).
class CTypedPageField {
 public:
  // The field took the caret, or what it shows was stored: that is no change.
  void Remember(IHTMLElement* field);
  // The caret left the field.
  void Forget() { Remember(nullptr); }
  // `active`, the page's active element, is the remembered field and shows another value.
  bool HasTypedEdit(IHTMLElement* active) const;
  // `field` is the remembered field.
  bool Remembers(IHTMLElement* field) const;
  // The remembered field, or null.
  IHTMLElement* Field() const { return m_field.get(); }

 private:
  platform::ComPtr<IHTMLElement> m_field;
  std::u16string m_shown;
};
