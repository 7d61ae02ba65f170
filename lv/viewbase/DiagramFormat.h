#pragma once
// The format commands of the main window's toolbar as the diagram views carry them out on
// their selection: each selected item gets a fresh style made from its own look with the
// one attribute the command sets, and the style goes through the document's shared style
// list (an equal style already held is taken instead). Bold, italic and underline toggle
// each item from its own state, so a mixed selection stays mixed; a list command switches
// the list off where the item has it, else on (with the text left-aligned, unless the
// caller keeps the alignment). The values come from the command router. No undo step is taken here: the caller records
// one.

#include <memory>
#include <string>

#include "lv/viewbase/FormatCommands.h"

class CFormatPainterHelper;
class CStyle;
class TDiagramView;

// Sets the command's attribute on every selected item; the quick style (`cmd::kQuickFormat`) applies the
// document's style named by the router's text, and nothing when there is none. `align`
// says whether a list turned on also aligns the text to the left.
void FormatSelectedItems(TDiagramView& view, int command, ENumberingAlign align = ENumberingAlign::kLeft);

// The router's states of the format commands: enabled with a selection; the font name and
// size, bold, italic, underline, alignment and lists from the selection's merged style (a
// mixed attribute shows unchecked, empty or -1); the colours of the focused item's look
// (clDefault without one). The format painter's state is the view's own.
void UpdateFormatCommandStates(TDiagramView& view, bool anySelected);

// Switches the painter off when it is on; else on, with the focused item's whole look.
// Nothing on a read-only diagram.
void ToggleFormatPainter(TDiagramView& view, CFormatPainterHelper& painter);

// While a text is edited in place its whole text, else every item of the chart.
void SelectAllItemsOrText(TDiagramView& view);

// A freshly named style with the focused item's look; null without a selection.
std::unique_ptr<CStyle> FocusedItemStyle(TDiagramView& view);
