// The name rules of controls, charts and data tables, and the message of each refusal.

#include <gtest/gtest.h>

#include "lv/htmlview/NameValidation.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::N;

// One name, the kind of object it is meant for, and the expected refusal. The kind matters because
// the wording differs: a space is reported as '<space>' for a control but as ' <space> ' for a
// graph.
struct NameCase {
  const char16_t* name;
  int kind;
  const char* message;  // empty when accepted
};

TEST(ValidateControlName, EveryRuleWithItsMessage) {
  // The names in use are in upper case, while the cases try "total" and "Risks": the comparison
  // ignores case, and the message quotes the name as it was typed.
  const std::set<std::u16string> inUse = {u"TOTAL", u"RISKS"};
  const NameCase cases[] = {
      {u"Total_2", kControlName, ""},
      {u"\u00c4nderung\u6570", kGraphName, ""},
      {u"2nd", kControlName, "Control name cannot start with a numeric character."},
      {u"my name", kControlName, "'<space>' is not allowed in control name."},
      {u"a\u3000b", kGraphName, "' <space> ' is not allowed in graph name."},
      {u"risk-list", kDataTableName, "' - ' is not allowed in data table name."},
      {u"9-a", kControlName, "'-' is not allowed in control name."},  // the character before the digit
      {u"total", kControlName, "Control with name '\u2068total\u2069' already exists."},
      {u"Risks", kDataTableName, "Data table with name '\u2068Risks\u2069' already exists."},
      {u"", kGraphName, "Graph name cannot be blank."},
      {u"", kDataTableName, "Data table name cannot be blank."},
  };
  for (const NameCase& c : cases) {
    // A marker text, so that the test also notices a message written for an accepted name.
    std::u16string message = u"untouched";
    const bool accepted = ValidateControlName(c.name, inUse, message, c.kind);
    EXPECT_EQ(accepted, *c.message == '\0') << N(c.name);
    EXPECT_EQ(N(message), accepted ? "untouched" : c.message) << N(c.name);
  }
}

TEST(CheckControlNameCharacters, FirstForbiddenPosition) {
  int position = -1;
  // Both '.' at index 2 and '!' at index 4 are forbidden; the first one is reported.
  EXPECT_EQ(CheckControlNameCharacters(u"ab.c!d", position), ENameCheck::kForbiddenCharacter);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(CheckControlNameCharacters(u"1a", position), ENameCheck::kStartsWithDigit);
  EXPECT_EQ(position, 0);
  // A null name counts as empty. The position is not checked for this result.
  EXPECT_EQ(CheckControlNameCharacters(nullptr, position), ENameCheck::kEmpty);
  EXPECT_EQ(CheckControlNameCharacters(u"tab\there", position), ENameCheck::kForbiddenCharacter);
}

}  // namespace
