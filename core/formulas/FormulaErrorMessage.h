#pragma once
// The text that users see in place of a value that a formula could not produce: the
// message of the missing value's code, with its detail text (a function name, a variable,
// a data path) put in where the message has "%s", or in front of the message otherwise.

#include <string>

// Empty for a code without a message (101, the empty formula, among them). Code 102 gives
// the detail itself; code 216 drops the detail.
std::u16string GetFormulaErrorMessage(int code, const char16_t* detail);
