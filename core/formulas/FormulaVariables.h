#pragma once
// The data that a form or field formula reads.

#include <set>
#include <string>

// Replaces the set's content by the names of the variables that the formula reads, each
// once, brackets removed and case kept ("[/task/cost]" gives "/task/cost"). The set is
// left as it was when the formula cannot be read.
void ExtractVariablesInFormula(const char16_t* formula, std::set<std::u16string>& variables);
