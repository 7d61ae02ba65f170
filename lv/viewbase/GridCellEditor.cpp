/*
 * Gives an open grid cell its Copy, Cut and Paste, and screens typed characters by the catalog's
 * data format for the field. Cut runs Copy first, because the selection must reach the clipboard
 * before it is removed.
 */
#include "lv/viewbase/GridCellEditor.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "groundwork/NumberUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

void CopyCellEditorText(TCustomEdit& editor) {
  if (editor.SelLength() > 0) Clipboard().SetAsText(editor.SelText());
}

void CutCellEditorText(TCustomEdit& editor) {
  CopyCellEditorText(editor);
  editor.ClearSelection();
}

void PasteCellEditorText(TCustomEdit& editor) { editor.PasteFromClipboard(); }

void FilterNumericCellKey(TNextGrid& grid, CCatalogItem* catalog, const std::u16string& field, char16_t& key) {
  auto* editor = dynamic_cast<TCustomEdit*>(grid.InplaceEditor());
  if (!editor || !catalog || field.empty()) return;
  const int format =
      groundwork::BaseStrToInt(catalog->GetPropertyFlag(field.c_str(), PF_DATAFORMAT, nullptr).c_str(), 0);
  if (format != DATAFORMAT_INT && format != DATAFORMAT_FLOAT) return;
  const std::u16string minimum = catalog->GetPropertyFlag(field.c_str(), PF_MIN, nullptr);
  // The fallback of 1 makes an unreadable minimum count as non-zero, so a minus is barred by a
  // readable 0 alone; a minimum of -5 leaves it to the other checks.
  const bool noNegatives = !minimum.empty() && groundwork::StrToDouble(minimum.c_str(), groundwork::eRawFormat, 1) == 0;
  // The answer is not used here, so a refusal reaches the grid through key, which is passed by
  // reference.
  IsNumericKeyAllowed(key, editor->Text(), editor->SelStart(), editor->SelStart() + editor->SelLength(),
                      /*noDecimals=*/format == DATAFORMAT_INT, noNegatives);
}
