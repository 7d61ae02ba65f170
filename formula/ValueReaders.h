#pragma once
// Reading numbers and texts out of a value matrix, for the operators, the built-in
// functions and the callers that store formula results. The matrix is never changed;
// texts are never read as numbers, nor numbers as texts.

#include <string>
#include <vector>

#include "formula/FormulaValues.h"

// A vtInt (widened) or vtDouble value is a number; with `bMissingAsNumber`, a missing value
// reads as MISSING_NUMBER. Anything else: false, `out` untouched.
bool GetNumericValueAt(IFormulaValues* values, int index, double* out, bool bMissingAsNumber);
// A vtString value: true with its text; anything else: false, `out` untouched.
bool GetStringValueAt(IFormulaValues* values, int index, std::u16string& out);
// Append the readable numbers of the whole matrix, of one row or of one column, in order;
// the vector is not cleared first. A row or column outside the matrix appends nothing.
void GetAllNumericValues(IFormulaValues* values, std::vector<double>& out, bool bMissingAsNumber);
void GetNumericValuesAtRow(IFormulaValues* values, int row, std::vector<double>& out, bool bMissingAsNumber);
void GetNumericValuesAtCol(IFormulaValues* values, int col, std::vector<double>& out, bool bMissingAsNumber);
