#pragma once
// A value matrix as readable text for diagnostics: its size and shape, then one line per
// value with its type and content.

#include <string>

#include "formula/FormulaValues.h"

// "Count: n,  Row: r,  Col: c" and an empty line, then per value "vtInt    : 7",
// "vtDouble : 2.5" (raw number text), "vtString : text", "vtMissing: 216, X" or
// "vtNone   :", each ending in CR LF. Empty for a null matrix.
std::u16string CreateDebugString(IFormulaValues* values);
