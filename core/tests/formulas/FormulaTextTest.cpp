// Formula text in the user's notation and the stored one, across locales.

#include <gtest/gtest.h>

#include <set>

#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaVariables.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Diagnostics.h"
#include "testkit/TestLocale.h"

namespace {

// Converts formula text between the user's locale notation and the stored one, and checks what is
// read out of formulas. A table drives both directions: the user text must give the raw text, and
// the raw text must give `back`, or the user text where `back` is null. The locale is set by a
// scoped object, so it lasts for one loop pass or block.
struct ConversionCase {
  const char* locale;
  const char16_t* user;
  const char16_t* raw;
  const char16_t* back;  // the raw text shown again; null: same as `user`
};

TEST(FormulaTextTest, ConversionsFollowTheUserLocale) {
  // The stored form uses a point for decimals and a comma between arguments. Outside quotes and
  // brackets, a point or comma with no role in the user's locale becomes `?`, and that step cannot
  // be undone: A.5 under de-DE comes back as A?5.
  const ConversionCase cases[] = {
      // decimal ",", list ";"
      {"de-DE", u"IF(A>1,5;2;3)", u"IF(A>1.5,2,3)", nullptr},
      {"de-DE", u"A.5", u"A?5", u"A?5"},  // a "." typed here is no decimal point
      {"de-DE", u"CONCAT('a,b';\"1.5\";[x,y.z])", u"CONCAT('a,b',\"1.5\",[x,y.z])", nullptr},
      {"de-DE", u"\"1,5;2", u"\"1,5;2", nullptr},  // an unclosed quote protects the rest
      // decimal ".", list ","
      {"en-US", u"IF(A>1.5,2,3)", u"IF(A>1.5,2,3)", nullptr},
      // decimal ".", list ";"
      {"de-CH", u"SUM(1.5;2)", u"SUM(1.5,2)", nullptr},
      {"de-CH", u"SUM(1,5)", u"SUM(1?5)", u"SUM(1?5)"},
      {"de-CH", u"CONCAT('a,b';[x,y])", u"CONCAT('a,b',[x,y])", nullptr},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + groundwork::ToUtf8(c.user));
    lvtest::ScopedUserLocale locale(c.locale);
    EXPECT_EQ(FormulaUserToRaw(c.user), c.raw);
    EXPECT_EQ(FormulaRawToUser(c.raw), c.back ? c.back : c.user);
  }
}

TEST(FormulaTextTest, ArgumentSeparatorAndNullTexts) {
  {
    lvtest::ScopedUserLocale locale("en-US");
    EXPECT_EQ(GetFormulaArgSeparator(), u",");
    EXPECT_EQ(FormulaUserToRaw(nullptr), u"");
  }
  {
    lvtest::ScopedUserLocale locale("de-DE");
    EXPECT_EQ(GetFormulaArgSeparator(), u";");
    EXPECT_EQ(FormulaRawToUser(nullptr), u"");
  }
  lvtest::ScopedUserLocale locale("de-CH");
  EXPECT_EQ(GetFormulaArgSeparator(), u";");
}

TEST(FormulaTextTest, VariablesOfAFormula) {
  // The old entry must vanish, as a formula that parses replaces the set. [Cost] loses its
  // brackets and is listed once.
  std::set<std::u16string> variables{u"old"};
  ExtractVariablesInFormula(u"[Cost] * RATE + [Cost]", variables);
  EXPECT_EQ(variables, (std::set<std::u16string>{u"Cost", u"RATE"}));
  // A formula that does not parse leaves the set as it was.
  ExtractVariablesInFormula(u"1 +* (", variables);
  EXPECT_EQ(variables, (std::set<std::u16string>{u"Cost", u"RATE"}));
}

TEST(FormulaTextTest, SemanticActionsGoToAMessageBox) {
  std::u16string shown;
  // The handler writes to a local by reference, so the previous one must be put back before the
  // test ends.
  auto previous = platform::SetMessageBoxHandler([&](std::u16string_view text, std::u16string_view, UINT) {
    shown = text;
    return 1;
  });
  ShowSemanticActions(u"1 +* (");
  EXPECT_EQ(shown, u"Parse Error !!!!!!!!!!!!!!!");
  ShowSemanticActions(u"A = B + 1");
  EXPECT_NE(shown.find(u"B"), std::u16string::npos);
  platform::SetMessageBoxHandler(previous);
}

}  // namespace
