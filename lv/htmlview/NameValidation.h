#pragma once
// The one rule set for the names of controls, charts and data tables: letters, digits and
// "_" of ASCII and every character above U+007F but the ideographic space, not starting
// with a digit, not in use (names in use are compared in upper case).

#include <set>
#include <string>

// A letter, digit or "_" of ASCII, or any character above U+007F but the ideographic space:
// the characters of names, and of the identifiers that formulas use to name controls.
bool IsNameCharacter(char16_t c);

enum class ENameCheck : int { kAcceptable = 0, kEmpty = 1, kForbiddenCharacter = 2, kStartsWithDigit = 3 };
// `position` is the index of the first forbidden character, 0 for the other answers.
ENameCheck CheckControlNameCharacters(const char16_t* name, int& position);

enum ENameKind : int { kControlName = 0, kGraphName = 1, kDataTableName = 2 };
// True when the name may be used; otherwise false with the message to show. `namesInUse`
// holds upper-case names.
bool ValidateControlName(const char16_t* name, const std::set<std::u16string>& namesInUse, std::u16string& message,
                         int kind);
