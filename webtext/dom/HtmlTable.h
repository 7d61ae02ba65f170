#pragma once
// Table cells as the table helpers see them.

#include "platform/html/mshtml/MsHtml.h"

// True when the cell's own inline style hides it ("display: none"); a style sheet rule
// does not count. False for a null cell or a style that cannot be read.
bool IsHiddenCell(IHTMLTableCell* cell);
