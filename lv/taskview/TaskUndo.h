#pragma once
// The task view's undo record: the grid views' shared entry (lv/viewbase/GridUndo.h) over one
// task's data item or over the custom task category, which remembers whether it restores
// the category. Groups are those of lv/viewbase/UndoRedoManager.h, the field-change group
// that of lv/viewbase/GridEditing.h.
// User-interface thread only.

#include "lv/viewbase/GridUndo.h"

using CTaskGridUndoRedo = CCustomGridChangeUndoRedo;
