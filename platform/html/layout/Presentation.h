#pragma once
// The presentational attributes that litehtml does not apply itself, turned into style
// declarations the layout puts before an element's own style (which wins over them):
// heights of tables, rows and cells, a table's cellpadding and border on its cells, the
// alignment and "nowrap" of cells, the widths of COL and COLGROUP on the cells of the
// grid columns they cover, the sizes of frames, and prefixed (VML) elements as boxes sized by their style.

#include <string>

#include "platform/html/dom/Node.h"
#include "platform/html/layout/AddressMap.h"

namespace html::layout {

// Declarations ("name:value;...") for every element that needs some, keyed by element.
using PresentationMap = AddressMap<const Element*, std::u16string>;
// Adds those `e` gives: its own, and for a table those it gives its cells. Taken for the
// elements of a tree in document order (a table before its cells), as its boxes are made,
// each is complete by the time its element comes.
void AddPresentationalStyles(const Element& e, PresentationMap& map);

// A length attribute as CSS: "12" and "12px" give "12px", "50%" gives "50%"; empty for
// anything else.
std::u16string AttributeLength(std::u16string_view value);

}  // namespace html::layout
