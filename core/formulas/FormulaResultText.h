#pragma once
// The stored text of a formula's numeric result, one rule for every writer: the form's
// formula fields, SETDATA and the custom formula fields of global data.

#include <string>

// For a whole-number field or property: the number rounded to 0 digits as `Round` rounds
// (halves away from zero: 2.5 gives 3, -2.5 gives -3), written in the raw form.
std::u16string WholeNumberResultText(double number);
