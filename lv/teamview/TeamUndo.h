#pragma once
// The team view's undo records: the grid views' shared entry (GridUndo.h) over a member's
// data item or over the team's custom catalog, with the same kinds, groups and twins.

#include "lv/viewbase/GridUndo.h"

using CTeamGridUndoRedo = CCustomGridChangeUndoRedo;
