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
// the diagram views through their base by the shape's, the page views whose fields the user
// types into, the form and Y Metrics, by the field's). Every view with an editor is a row of
// the contract test lv/tests/e2e/TypedEditContractTest.cpp. User-interface thread only.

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

// A page's field: the field that has the caret shows other text than when it took the focus
// or its text was last stored (a rich-text field's markup: a format counts). The view tells
// it when a field takes the focus and when the field's text is stored or it is left.
class CTypedFieldEdit {
 public:
  // The field took the focus, or its text was stored: what it shows now is no typing.
  void Remember(IHTMLElement* field);
  // The field was left.
  void Forget();
  bool Remembers(IHTMLElement* field) const;
  // `active`, the page's active element, is the field and shows other text.
  bool HasTypedEdit(IHTMLElement* active) const;

 private:
  platform::ComPtr<IHTMLElement> m_field;
  std::u16string m_shown;
};
