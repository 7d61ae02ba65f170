// The function catalogue of the formula editor: its order, argument lists and
// placeholders, a translation with a repeated display name, and python's UTF-16 sort as an
// outside judge of the order.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/FormulaCatalogue.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

using Placeholders = std::deque<std::u16string>;

// Copies the display names out in the container's own iteration order. Nothing is sorted here, so
// the order tests below judge the order the catalogue itself keeps.
std::vector<std::u16string> Keys(const FormulaCatalogue& catalogue) {
  std::vector<std::u16string> keys;
  for (const auto& entry : catalogue) keys.push_back(entry.first);
  return keys;
}

TEST(FormulaCatalogueTest, HoldsEveryFunctionOnceInDisplayNameOrder) {
  const FormulaCatalogue& catalogue = FunctionCatalogue();
  EXPECT_EQ(&FunctionCatalogue(), &catalogue);
  // A fatal check, because the iterator arithmetic below needs at least four keys.
  ASSERT_EQ(catalogue.size(), static_cast<size_t>(kCatalogueFunctionCount));
  const std::vector<std::u16string> keys = Keys(catalogue);
  // A name that begins another one sorts before it: "Array" before "Array if", and at the end
  // "Sum" before "Sum of product".
  EXPECT_EQ(std::vector<std::u16string>(keys.begin(), keys.begin() + 4),
            (std::vector<std::u16string>{u"Absolute value", u"And", u"Array", u"Array if"}));
  EXPECT_EQ(std::vector<std::u16string>(keys.end() - 3, keys.end()),
            (std::vector<std::u16string>{u"Sum", u"Sum of product", u"Year"}));
  // The shared catalogue is only reachable as const, so the second fill runs on a copy. With the
  // same loader each display name is already a key, and the size must stay as it was.
  FormulaCatalogue again = catalogue;
  FillFunctionCatalogue(again, LoadLvString);
  EXPECT_EQ(again.size(), catalogue.size()) << "a second fill adds nothing";
}

TEST(FormulaCatalogueTest, ArgumentsGiveTheListAndThePlaceholdersToVisit) {
  const FormulaCatalogue& catalogue = FunctionCatalogue();
  const struct {
    const char16_t* display;
    const char16_t* name;
    const char16_t* arguments;
    // The pieces between the commas, blank included: "(number, divisor)" gives "number" and "
    // divisor". The list can be shorter than the arguments: If has three arguments but one
    // placeholder, while Concatenate even counts " ..." as one.
    Placeholders placeholders;
    unsigned int category;
  } cases[] = {
      {u"Divide", u"DIV", u"(number, divisor)", {u"number", u" divisor"}, IDS_FUNC_CATEGORY_MATH},
      {u"Now", u"NOW", u"()", {}, IDS_FUNC_CATEGORY_DATE},
      {u"Index", u"INDEX", u"()", {}, IDS_FUNC_CATEGORY_MISC},
      {u"If", u"IF", u"(logical_test, value_if_true, value_if_false)", {u"logical_test"}, IDS_FUNC_CATEGORY_LOGICAL},
      {u"And", u"AND", u"(logical_test1, logical_test2, ...)", {u"logical_test1"}, IDS_FUNC_CATEGORY_LOGICAL},
      {u"Array if", u"ARRAYIF", u"(array, logical_test)", {u"array", u" logical_test"}, IDS_FUNC_CATEGORY_LOGICAL},
      {u"Concatenate", u"CONCATENATE", u"(text1, text2, ...)", {u"text1", u" text2", u" ..."}, IDS_FUNC_CATEGORY_TEXT},
      {u"Present value",
       u"PV",
       u"(rate, num_periods, payment, future_value, type)",
       {u"rate", u" num_periods", u" payment", u" future_value", u" type"},
       IDS_FUNC_CATEGORY_FINANCIAL},
  };
  for (const auto& c : cases) {
    const auto found = catalogue.find(c.display);
    // Fatal, since the lines after it dereference the iterator.
    ASSERT_NE(found, catalogue.end()) << groundwork::ToUtf8(c.display);
    EXPECT_EQ(found->second.Name, c.name);
    EXPECT_EQ(found->second.ArgumentList, c.arguments);
    EXPECT_EQ(found->second.Placeholders, c.placeholders) << groundwork::ToUtf8(c.display);
    EXPECT_EQ(found->second.Category, LoadLvString(c.category));
    EXPECT_FALSE(found->second.Description.empty());
  }
}

TEST(FormulaCatalogueTest, ATranslationThatRepeatsADisplayNameKeepsTheFirstFunction) {
  // "Divide" for both DIV and MOD, which comes later in the catalogue's rows.
  const auto translation = [](unsigned int id) {
    // Replaces a single id and loads the other strings as usual, so DIV still brings its own
    // "Divide" and the two rows compete for one key.
    return id == IDS_FUNC_NAME_BASE + 44 ? std::u16string(u"Divide") : LoadLvString(id);
  };
  FormulaCatalogue catalogue;
  FillFunctionCatalogue(catalogue, translation);
  // The later function is dropped, not stored under another key: 53 functions leave 52 entries,
  // and the surviving one is still DIV.
  EXPECT_EQ(catalogue.size(), static_cast<size_t>(kCatalogueFunctionCount - 1));
  EXPECT_EQ(catalogue.at(u"Divide").Name, u"DIV");
}

TEST(FormulaCatalogueTest, PythonSortsTheDisplayNamesInTheCataloguesOrder) {
  const std::string path = lvtest::HomeDir() + "catalogue_names.txt";
  {
    // The inner block closes the stream, and so flushes it, before python opens the file. Binary
    // mode keeps the line ends as written.
    std::ofstream out(path, std::ios::binary);
    for (const std::u16string& key : Keys(FunctionCatalogue())) out << groundwork::ToUtf8(key) << "\n";
  }
  // Python compares strings by code point, the catalogue by UTF-16 unit, and the two differ beyond
  // U+FFFF: U+1F600 starts with the unit D83D and so sorts before U+FF5E. Comparing the big-endian
  // UTF-16 bytes gives the unit order. The printed count also shows that no name was lost or split
  // over two lines.
  const auto result = lvtest::RunCommand(
      "/usr/bin/python3 -c \"import sys; n = open(sys.argv[1], encoding='utf-8').read().splitlines(); "
      "print(len(n), n == sorted(n, key=lambda s: s.encode('utf-16-be')))\" " +
      lvtest::ShellQuoted(path));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "53 True\n");
}

}  // namespace
