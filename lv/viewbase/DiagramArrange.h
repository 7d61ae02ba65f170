#pragma once
// Arrangement steps the diagram views share. No undo step is taken here: the caller
// records one first.

#include "core/model/SimpleUndoRedo.h"
#include "lv/viewbase/UndoRedoManager.h"

class TFlowChart;

// Rotates the text of every selected node and of every selected connector's label, ending
// the in-place edit each rotation starts, and selects the same items again. Recording is
// suspended throughout, so the command is one undo step.
void RotateSelectedTexts(TFlowChart& chart, CUndoRedoManager<CSimpleUndoRedo>& undo);

// The fit-to-text tags: every selected node fitted to its text, then all given the largest
// width and height (kFitSameSize), or each fitted in height only or in both.
enum EFitToText : int { kFitSameSize = 0, kFitHeight = 1, kFitBoth = 2 };
void FitSelectedToText(TFlowChart& chart, int tag);
