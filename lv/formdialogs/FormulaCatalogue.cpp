/*
 * Turns a constant table of functions into the sorted map behind the formula editor's function
 * list. A row carries the spelling used in formulas, the argument names and the numbers from which
 * the string ids are made; display name, category and description are loaded as strings while the
 * map is filled. FunctionCatalogue runs FillFunctionCatalogue over its static map on the first
 * call and hands out the same map from then on. FormulaData's constructor derives both the shown
 * argument list and the queue of placeholders from one argument string.
 */
#include "lv/formdialogs/FormulaCatalogue.h"

#include <utility>
#include <vector>

#include "groundwork/RegexUtil.h"
#include "lv/LvStrings.h"

namespace {

// One function: its display name and description are IDS_FUNC_NAME_BASE + text and
// IDS_FUNC_DESC_BASE + text.
struct CatalogueRow {
  // The spelling that goes into the formula. It is not loaded from the string table, so it stays
  // the same in every language while the display name may differ.
  const char16_t* name;
  // These numbers do not follow the row order, so a row can be moved without touching its texts.
  unsigned int text;
  // The editor filters by the loaded category text, so a category can be picked on its own only if
  // its id is also in FunctionCategoryIds.
  unsigned int category;
  // Separated by commas whatever the locale; the editor swaps in the locale's separator when it
  // shows or inserts the text. Empty for NOW and INDEX, which gives "()" and no placeholders.
  const char16_t* arguments;
};

// clang-format off
constexpr CatalogueRow kRows[] = {
    {u"ABS", 3, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"DIV", 43, IDS_FUNC_CATEGORY_MATH, u"number, divisor"},
    {u"EXP", 4, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"FACT", 42, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"INV", 41, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"LN", 6, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"LOG", 5, IDS_FUNC_CATEGORY_MATH, u"number, base"},
    {u"LOGTEN", 7, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"MOD", 44, IDS_FUNC_CATEGORY_MATH, u"number, divisor"},
    {u"PARP", 11, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"PARS", 12, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"POWER", 2, IDS_FUNC_CATEGORY_MATH, u"number, exponent"},
    {u"PRODUCT", 9, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"ROUND", 45, IDS_FUNC_CATEGORY_MATH, u"number, num_digits"},
    {u"SQRT", 1, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"SUM", 8, IDS_FUNC_CATEGORY_MATH, u"number"},
    {u"SUMPRODUCT", 10, IDS_FUNC_CATEGORY_MATH, u"number1, number2"},
    {u"COUNT", 19, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"MAX", 18, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"MEAN", 13, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"MEDIAN", 15, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"MIN", 17, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"NORMSDIST", 27, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"NORMSINV", 28, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"RANGE", 16, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"STDEV", 14, IDS_FUNC_CATEGORY_STATISTICS, u"number"},
    {u"PMT", 59, IDS_FUNC_CATEGORY_FINANCIAL, u"rate, num_periods, present_value, future_value, type"},
    {u"FV", 60, IDS_FUNC_CATEGORY_FINANCIAL, u"rate, num_periods, payment, present_value, type"},
    {u"PV", 61, IDS_FUNC_CATEGORY_FINANCIAL, u"rate, num_periods, payment, future_value, type"},
    {u"AND", 29, IDS_FUNC_CATEGORY_LOGICAL, u"logical_test1, logical_test2, ..."},
    {u"IF", 21, IDS_FUNC_CATEGORY_LOGICAL, u"logical_test, value_if_true, value_if_false"},
    {u"OR", 30, IDS_FUNC_CATEGORY_LOGICAL, u"logical_test1, logical_test2, ..."},
    {u"NOT", 48, IDS_FUNC_CATEGORY_LOGICAL, u"logical_test"},
    {u"COUNTIF", 49, IDS_FUNC_CATEGORY_LOGICAL, u"logical_test"},
    {u"ARRAYIF", 50, IDS_FUNC_CATEGORY_LOGICAL, u"array, logical_test"},
    {u"CONCATENATE", 26, IDS_FUNC_CATEGORY_TEXT, u"text1, text2, ..."},
    {u"LEFT", 22, IDS_FUNC_CATEGORY_TEXT, u"text, num_chars"},
    {u"LENGTH", 25, IDS_FUNC_CATEGORY_TEXT, u"text"},
    {u"MID", 23, IDS_FUNC_CATEGORY_TEXT, u"text, start_num, num_chars"},
    {u"RIGHT", 24, IDS_FUNC_CATEGORY_TEXT, u"text, num_chars"},
    {u"REPT", 40, IDS_FUNC_CATEGORY_TEXT, u"text, num_chars"},
    {u"FIND", 46, IDS_FUNC_CATEGORY_TEXT, u"find_text, within_text"},
    {u"NOW", 31, IDS_FUNC_CATEGORY_DATE, u""},
    {u"YEAR", 32, IDS_FUNC_CATEGORY_DATE, u"date"},
    {u"MONTH", 33, IDS_FUNC_CATEGORY_DATE, u"date"},
    {u"DAY", 34, IDS_FUNC_CATEGORY_DATE, u"date"},
    {u"DATE", 35, IDS_FUNC_CATEGORY_DATE, u"year, month, day"},
    {u"DATEDIF", 47, IDS_FUNC_CATEGORY_DATE, u"date1, date2"},
    {u"ARRAY", 20, IDS_FUNC_CATEGORY_MISC, u"number1, number2, ..."},
    {u"ERROR", 37, IDS_FUNC_CATEGORY_MISC, u"tooltip_text"},
    {u"ISMISSING", 36, IDS_FUNC_CATEGORY_MISC, u"value"},
    {u"INDEX", 51, IDS_FUNC_CATEGORY_MISC, u""},
    {u"SEQUENCE", 58, IDS_FUNC_CATEGORY_MISC, u"num_start, increment"},
};
// clang-format on
static_assert(std::size(kRows) == kCatalogueFunctionCount);

}  // namespace

FormulaData::FormulaData(std::u16string name, std::u16string category, std::u16string description,
                         const std::u16string& arguments)
    : Name(std::move(name)),
      Category(std::move(category)),
      Description(std::move(description)),
      ArgumentList(u"(" + arguments + u")") {
  // "text, num_chars" gives the runs "text" and " num_chars". The leading blank is kept because
  // the run is later searched for, as it stands, in the inserted formula.
  std::vector<std::u16string> runs;
  regex_tokenize(arguments.c_str(), u"[^,]+", runs);
  for (std::u16string& run : runs) {
    // Tested before the run is moved away. IF queues only "logical_test", while ARRAYIF queues
    // "array" and then " logical_test".
    const bool last = run.find(u"logical_test") != std::u16string::npos;
    Placeholders.push_back(std::move(run));
    if (last) break;
  }
}

// The category and description are stored as loaded text, so the entries stay in the language that
// was current when they were filled.
void FillFunctionCatalogue(FormulaCatalogue& catalogue, const std::function<std::u16string(unsigned int)>& loadString) {
  for (const CatalogueRow& row : kRows) {
    FormulaData entry(row.name, loadString(row.category), loadString(IDS_FUNC_DESC_BASE + row.text), row.arguments);
    catalogue.emplace(loadString(IDS_FUNC_NAME_BASE + row.text), std::move(entry));
  }
}

// The flag is set only after the fill, so a fill that throws is run again on the next call, and
// emplace skips the keys already there. Once filled, the map is not changed here, so pointers to
// its entries stay valid.
const FormulaCatalogue& FunctionCatalogue() {
  static FormulaCatalogue catalogue;
  static bool filled = false;
  if (!filled) {
    FillFunctionCatalogue(catalogue, LoadLvString);
    filled = true;
  }
  return catalogue;
}

const std::vector<unsigned int>& FunctionCategoryIds() {
  // "All" has to stay first: the editor selects index 0 when it is built.
  static const std::vector<unsigned int> ids = {
      IDS_FUNC_CATEGORY_ALL,     IDS_FUNC_CATEGORY_MATH, IDS_FUNC_CATEGORY_STATISTICS, IDS_FUNC_CATEGORY_FINANCIAL,
      IDS_FUNC_CATEGORY_LOGICAL, IDS_FUNC_CATEGORY_TEXT, IDS_FUNC_CATEGORY_DATE,       IDS_FUNC_CATEGORY_MISC};
  return ids;
}
