// The grid views' shared editing: the parts of the row commands that need no entry type.

#include "lv/viewbase/GridEditing.h"

#include <cstdint>
#include <optional>

#include "lv/viewbase/GridCellEditor.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

TCustomEdit* CellEditor(TNextGrid* grid) { return grid ? dynamic_cast<TCustomEdit*>(grid->InplaceEditor()) : nullptr; }

}  // namespace

bool PasteIntoCellEditor(TNextGrid* grid) {
  TCustomEdit* editor = CellEditor(grid);
  if (editor) PasteCellEditorText(*editor);
  return editor != nullptr;
}

std::string GridClipboardText(unsigned int format) {
  if (!format) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = Clipboard().GetBuffer(format);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void BeginGridUpdate(TNextGrid* grid) {
  if (grid) grid->BeginUpdate();
}

void EndGridUpdate(TNextGrid* grid) {
  if (grid) grid->EndUpdate();
}

void CutGridSelection(TNextGrid* grid, const std::function<void()>& copyRows, const std::function<void()>& deleteRows) {
  if (TCustomEdit* editor = CellEditor(grid)) return CutCellEditorText(*editor);
  copyRows();
  deleteRows();
}
