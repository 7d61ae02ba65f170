#pragma once
// The task view's undo record: the grid views' shared entry (lv/viewbase/GridUndo.h) over one
// task's data item or over the custom task category, which remembers whether it restores
// the category. Groups and the field-change group are those of lv/viewbase/GridEditing.h.
// User-interface thread only.

#include "lv/viewbase/GridUndo.h"

using CTaskGridUndoRedo = CCustomGridChangeUndoRedo;
