#pragma once
// The library's error context: what is being evaluated at the moment (the upper-cased
// name of the running built-in, or an operator's symbol between apostrophes) and the code
// of the last failure that a built-in reported. Both belong to the one formula call that
// runs on the thread; neither is ever reset.

#include "formula/FormulaValues.h"

// Replaces the current operation text with a copy of `text` (which may point into it).
void SetCurrentOperation(const char16_t* text);
// The same for a text that lives as long as the thread (a literal): it is not copied.
void SetCurrentOperationLiteral(const char16_t* text);
// Valid until the next SetCurrentOperation.
const char16_t* GetCurrentOperation();
void SetFunctionErrorCode(int code);
int GetFunctionErrorCode();

// Appends the missing value at `index` of `source` to `result`: its message and code, or
// code 211 when its own code is 0. The value must be a missing value.
void CopyMissing(IFormulaValues* source, int index, IFormulaValues* result);
// Appends the missing value that stands for an unusable value: a missing value with a
// non-zero code passes on its message and code; one with code 0 gives the current
// operation text with 211; anything else the current operation text with `code`.
void AddNotNumeric(IFormulaValues* source, int index, IFormulaValues* result, int code);
