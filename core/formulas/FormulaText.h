#pragma once
// Formula text as text: where its quoted text literals lie.

// Whether the character at the position (0-based) lies strictly inside a text literal,
// after its opening quote and before its closing one; a literal opened by a double or a
// single quote ends at the next quote of the same kind, and one that is never closed
// protects nothing. A null text is empty.
bool IsInsideQuotes(const char16_t* text, int position);
