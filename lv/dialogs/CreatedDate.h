#pragma once
// The creation date the template dialogs show: a document's own, or for a document that
// gives none (0 or below) the date of the program file itself.

#include <string>

// The date to show for a creation date.
double CreatedOrProgramDate(double created);
// The date in the user's short date form ("ddddd"), and with `ETimeShown::Shown` a blank
// and the locale's time; empty when it cannot be written.
enum class ETimeShown { Hidden, Shown };
std::u16string FormatCreatedDate(double created, ETimeShown time);
