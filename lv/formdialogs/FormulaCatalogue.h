#pragma once
// The built-in functions that the formula editor offers: for each its name as formulas
// spell it, its category, a one-line description, its argument list and the argument
// placeholders the editor visits after inserting it. One catalogue per process, keyed by
// display name in UTF-16 code-unit order (so the list follows the current language),
// filled once from the string table the first time it is asked for. The catalogue only
// presents functions: the formula language knows more, which can only be typed.
// User-interface thread only; filled and read without locking.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FormulaData {
  // The argument text is kept in parentheses; the placeholders are its comma-separated
  // runs, blanks kept, up to and including the first that contains "logical_test".
  FormulaData(std::u16string name, std::u16string category, std::u16string description,
              const std::u16string& arguments);

  std::u16string Name;
  std::u16string Category;
  std::u16string Description;
  std::u16string ArgumentList;
  std::deque<std::u16string> Placeholders;
};

using FormulaCatalogue = std::map<std::u16string, FormulaData>;

// How many functions the catalogue lists.
inline constexpr int kCatalogueFunctionCount = 53;

// The process's catalogue, filled on first use from the program's string table.
const FormulaCatalogue& FunctionCatalogue();
// Adds every function whose display name is not yet a key, in the catalogue's own row
// order, with its texts from `loadString`: a translation in which two functions share a
// display name keeps the first.
void FillFunctionCatalogue(FormulaCatalogue& catalogue, const std::function<std::u16string(unsigned int)>& loadString);

// The string ids of the category "All" and of each category, in the order the editor
// offers them.
const std::vector<unsigned int>& FunctionCategoryIds();
