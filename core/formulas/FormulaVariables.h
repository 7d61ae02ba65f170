#pragma once
// The data that a form or field formula reads.

#include <set>
#include <string>

// Adds every data-source path that the formula refers to into the set ("[/task/cost]"
// gives "/task/cost"). Nothing is added when the formula cannot be read.
void ExtractVariablesInFormula(const char16_t* formula, std::set<std::u16string>& variables);
