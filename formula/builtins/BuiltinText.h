#pragma once
// Element functions of the text built-ins. Lengths, positions and counts are in UTF-16
// code units, positions start at 1, and texts compare code unit by code unit (no case
// folding, no locale). Counts and positions must be whole numbers (IsInteger).

#include <string>
#include <vector>

// LEFT, RIGHT: the first or last n characters (all of them when n exceeds the length).
// 1050 / 1052 for an empty text, 1051 / 1053 for n below 1, 1058 when n is not whole.
std::u16string BuiltinLeft(const std::u16string& text, double n);
std::u16string BuiltinRight(const std::u16string& text, double n);
// MID: at most n characters from position start on. 1054 for an empty text, 1055 for a
// start below 1 or past the end, 1056 for n below 1, 1057 / 1058 when start / n is not whole.
std::u16string BuiltinMid(const std::u16string& text, double start, double n);
double BuiltinLength(const std::u16string& text);                             // LENGTH
std::u16string BuiltinConcatenate(const std::vector<std::u16string>& texts);  // CONCATENATE
// REPT: the text n times; 1061 for n below 0 or above 1000, 1060 when n is not whole.
std::u16string BuiltinRept(const std::u16string& text, double n);
// FIND: the position of the first occurrence of `sought` in `searched`, 1 for an empty
// `sought`; 1062 when it does not occur.
double BuiltinFind(const std::u16string& sought, const std::u16string& searched);
