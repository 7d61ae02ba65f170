#pragma once
// The clipboard commands of a grid's open cell editor, shared by the grid views: while a
// cell is being edited, Copy, Cut and Paste act on the editor's text through the
// clipboard's plain text instead of on whole rows. User-interface thread only.

#include <string>

class CCatalogItem;
namespace vcl {
class TCustomEdit;
class TNextGrid;
}  // namespace vcl

// Copies the editor's selected text; an empty selection leaves the clipboard as it is.
void CopyCellEditorText(vcl::TCustomEdit& editor);
// Copies the selected text, then removes it from the editor.
void CutCellEditorText(vcl::TCustomEdit& editor);
// The editor pastes the clipboard's text over its selection as Ctrl+V in it does (a
// single-line editor takes the text's first line).
void PasteCellEditorText(vcl::TCustomEdit& editor);
// A key typed into the grid's open text editor for a field of the catalog: an integer or a
// decimal field takes only what such a number may hold (IsNumericKeyAllowed), a minus not
// when the field's minimum is 0. Other fields, other editors and no catalog take every key.
void FilterNumericCellKey(vcl::TNextGrid& grid, CCatalogItem* catalog, const std::u16string& field, char16_t& key);
