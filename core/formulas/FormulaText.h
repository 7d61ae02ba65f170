#pragma once
// Formula text as text: the user's notation and the stored one, where its quoted text
// literals lie, how a shared-data formula splits, the parser's trace for diagnosis.
//
// Formulas are stored with "." as the decimal point and "," between arguments; users read
// and type them with the decimal and list separators of their locale. Text in quotes (single
// or double) and bracketed variable names are never converted.

#include <string>

// The stored form of a formula that the user typed. Where the locale's decimal point is not
// ".", a "." typed by the user becomes "?" and "," becomes "."; where the argument separator
// is ";", a "," left outside protected text becomes "?" and ";" becomes ",". A null text
// is empty.
std::u16string FormulaUserToRaw(const char16_t* formula);
// The user form of a stored formula: the argument separators first, then the decimal points.
std::u16string FormulaRawToUser(const char16_t* formula);
// "," when the locale writes "." for decimals and "," between list items, else ";".
std::u16string GetFormulaArgSeparator();

// Whether the character at the position (0-based) lies strictly inside a text literal,
// after its opening quote and before its closing one; a literal opened by a double or a
// single quote ends at the next quote of the same kind, and one that is never closed
// protects nothing. A null text is empty.
bool IsInsideQuotes(const char16_t* text, int position);

// Splits a shared-data formula, SETDATA(expression, "/type/property"), into its expression
// and the data-source path it writes. Only a formula that begins with SETDATA at its very
// first character (in any letter case) is split: the expression is the text between the
// first "(" and the last ",", as written; the target the text between the last "," and the
// last ")", without double quotes and trimmed. The expression may therefore hold commas of
// its own, the target none. Any other formula gives itself as the expression and leaves
// the target as it was; one without a comma gets an empty target. A null formula is empty.
void BreakUpFormula(const char16_t* formula, std::u16string& expression, std::u16string& target);

// Shows the parser's trace of a stored formula in a message box, for diagnosis.
void ShowSemanticActions(const char16_t* formula);
