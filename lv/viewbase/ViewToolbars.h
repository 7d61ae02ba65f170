#pragma once
// Which toolbars each kind of tool shows while it is the active view: one table, read by
// every view and by the main window when inactive toolbars are shown or hidden again.

#include <initializer_list>

#include "servicehub/ViewService.h"

class CDocument;

// The toolbar kinds a document's view uses, its own toolbar first; none for a document of
// another kind (or none). A consensus ballot shows none.
std::initializer_list<EViewToolbarType> ToolbarsOfDocument(CDocument* document);
