#include "lv/viewbase/GridCellEditor.h"

#include "platform/vcl/Clipbrd.h"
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
