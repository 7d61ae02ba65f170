#pragma once
// Formula text as text: where its quoted text literals lie.

// Whether the character at the position (0-based) lies strictly inside a text literal,
// after its opening quote and before its closing one; a literal opened by a double or a
// single quote ends at the next quote of the same kind, and one that is never closed
// protects nothing. A null text is empty.
bool IsInsideQuotes(const char16_t* text, int position);

#include <string>

// Splits a shared-data formula, SETDATA(expression, "/type/property"), into its expression
// and the data-source path it writes. Only a formula that begins with SETDATA at its very
// first character (in any letter case) is split: the expression is the text between the
// first "(" and the last ",", as written; the target the text between the last "," and the
// last ")", without double quotes and trimmed. The expression may therefore hold commas of
// its own, the target none. Any other formula gives itself as the expression and leaves
// the target as it was. A null formula is empty.
void BreakUpFormula(const char16_t* formula, std::u16string& expression, std::u16string& target);
