// Validating typed formulas with the two hosts, and the conditions of conditional formats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formulas/ConditionTest.h"
#include "core/formulas/FormulaValidation.h"
#include "core/globaldata/DataStore.h"
#include "core/tests/forms/FormDocKit.h"
#include "formula/FormulaValues.h"
#include "groundwork/StringUtil.h"

using namespace formtest;

namespace {

// Checks formula validation through two kinds of host, then the evaluation of condition lists over
// a form's cells. The validation tests give a host its result type, pass it with a formula to
// ValidateFormula, and compare the returned flag and the message. The condition tests build a form
// from XML and ask TestCondition for the index of the first condition that holds at a cell, or -1
// for none. The values pointer starts out null, is filled by the first call, is passed on to the
// later ones and is released by the test.
TEST(FormulaValidationTest, MessagesOfTheFormHost) {
  CFormFormulaValidatorHost host(nullptr);
  // The last case relies on this type: a text literal as the result does not match vtDouble.
  host.SetResultValueType(u"Total", vtDouble);
  struct Case {
    const char16_t* formula;
    const char16_t* message;  // empty: valid
  };
  // Two cases depend on letter case: `total` on the right counts as the output Total, and the
  // unknown function foo is reported as FOO.
  const Case cases[] = {
      {u"Total = A + 1", u""},
      {u"Total = 1 +* (", u"Formula contains a syntax error."},
      {u"Total = total * 2", u"Total cannot refer to itself in the formula."},
      {u"Total = foo(1)", u"FOO is an invalid function name."},
      {u"Total = \"a\" + 1", u"'+' cannot be used with a text data type."},
      {u"Total = IF(1 = \"a\", 1, 2)", u"'=' cannot be used with mixed data types."},
      {u"Total = \"text\"", u"The formula result does not match the specified data type."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.formula));
    // Starting from a filled text shows that a valid formula clears the message, since the first
    // case expects an empty one.
    std::u16string message = u"old";
    EXPECT_EQ(ValidateFormula(c.formula, &host, u"Total", message), *c.message == 0);
    EXPECT_EQ(message, c.message);
  }
  // A null formula or a null host returns false without touching the message, so a caller may
  // still hold an earlier text there.
  std::u16string message = u"kept";
  EXPECT_FALSE(ValidateFormula(nullptr, &host, u"Total", message));
  EXPECT_FALSE(ValidateFormula(u"Total = 1", nullptr, u"Total", message));
  EXPECT_EQ(message, u"kept");
}

TEST(FormulaValidationTest, TheGlobalDataHostKnowsPathsAndTheirTypes) {
  FormProject kit;  // risk: owner (text), cost (number)
  CGlobalDataFormulaValidatorHost host(kit.project.GetDataStore());
  host.SetResultValueType(vtDouble);
  // A path alone is no assignment, so the host's dummy output name supplies the left side.
  const std::u16string out = std::u16string(CGlobalDataFormulaValidatorHost::GetDummyOutputName()) + u" = ";
  std::u16string message;
  EXPECT_TRUE(ValidateFormula((out + u"[/risk/cost] * 2").c_str(), &host, u"", message)) << groundwork::ToUtf8(message);
  // Either half of a path can make it unknown: here the category exists and the field does not,
  // while below the category itself is missing. The message quotes the path without its brackets.
  EXPECT_FALSE(ValidateFormula((out + u"[/risk/nothing] * 2").c_str(), &host, u"", message));
  EXPECT_EQ(message, u"'/risk/nothing' is an invalid variable.");
  EXPECT_FALSE(ValidateFormula((out + u"[/gone/cost]").c_str(), &host, u"", message));
  EXPECT_EQ(message, u"'/gone/cost' is an invalid variable.");
  // A user category's fields are values of any type.
  EXPECT_TRUE(ValidateFormula((out + u"[/risk/owner]").c_str(), &host, u"", message));
  // Even the number field cost reports vtNone, which is how the text field owner could pass above
  // against a double result.
  EXPECT_EQ(host.OnVariableType(u"/risk/cost"), vtNone);
  // With a null store the path known above is refused, while the dummy output name is still
  // accepted.
  CGlobalDataFormulaValidatorHost none(nullptr);
  EXPECT_FALSE(none.OnVariable(u"/risk/cost"));
  EXPECT_TRUE(none.OnVariable(u"dummy_output_var_name"));
}

// Supplies both condition tests with the same three rows: A=2, B=-1, then A=0, B=-1, then A=0,
// B=5. For A>1 and B<0 this gives one row where both hold, one where the second alone holds, and
// one where neither does.
class ConditionTestTest : public ::testing::Test {
 protected:
  // A data-table column "A" and "B" over three body rows, and a repeating body column "R" of
  // two cells a row.
  CFormDocument* Form() {
    CFormDocument* form = kit.AddForm();
    std::string xml = "<Form><DataTable><Body>";
    const char* a[] = {"2", "0", "0"};
    const char* b[] = {"-1", "-1", "5"};
    // R occurs twice in a row with the values row and -row, so row 2 holds 2 and -2, and row 0
    // holds 0 twice.
    for (int row = 0; row < 3; ++row)
      xml += std::string("<Row><Field name=\"A\" key=\"A\" datatype=\"decimal\">") + a[row] +
             "</Field><Field name=\"B\" key=\"B\" datatype=\"decimal\">" + b[row] +
             "</Field><Field name=\"R\" key=\"R\" datatype=\"decimal\" repeatcol=\"true\">" + std::to_string(row) +
             "</Field><Field name=\"R\" key=\"R\" datatype=\"decimal\" repeatcol=\"true\">" + std::to_string(-row) +
             "</Field></Row>";
    form->SetDataXML((xml + "</Body></DataTable></Form>").c_str());
    return form;
  }
  FormProject kit;
};

TEST_F(ConditionTestTest, FirstConditionThatHoldsPerCell) {
  CFormDocument* form = Form();
  const std::vector<std::u16string> conditions{u"A>1", u"B<0"};
  IFormulaValues* values = nullptr;
  EXPECT_EQ(TestCondition(u"A", &conditions, form, &values, 0, 0, 0), 0);  // both hold
  ASSERT_NE(values, nullptr);
  // The conditions may be null here because the values object already carries the list given to
  // the first call.
  EXPECT_EQ(TestCondition(u"A", nullptr, form, &values, 1, 0, 0), 1);   // only B<0
  EXPECT_EQ(TestCondition(u"A", nullptr, form, &values, 2, 0, 0), -1);  // neither
  // Rows outside 0 to 2 give -1, the same answer as a row where nothing holds, so a caller cannot
  // tell the two apart.
  EXPECT_EQ(TestCondition(u"A", nullptr, form, &values, -1, 0, 0), -1);
  EXPECT_EQ(TestCondition(u"A", nullptr, form, &values, 3, 0, 0), -1);
  values->Release();
}

TEST_F(ConditionTestTest, AConditionWithoutAValueGivesWayToTheNext) {
  CFormDocument* form = Form();
  // 1/A has no value where A is 0; the next condition still answers there.
  const std::vector<std::u16string> conditions{u"1/A > 0", u"B > 0", u"1 +* ("};
  IFormulaValues* values = nullptr;
  // A is 2 in row 0, so 1/A is 0.5 and condition 0 holds.
  EXPECT_EQ(TestCondition(u"A", &conditions, form, &values, 0, 0, 0), 0);
  EXPECT_EQ(TestCondition(u"A", &conditions, form, &values, 2, 0, 0), 1);
  // In row 1 the division has no value and B=-1 fails the second condition. The third text does
  // not parse and counts as not holding, without spoiling the rest of the list.
  EXPECT_EQ(TestCondition(u"A", &conditions, form, &values, 1, 0, 0), -1);
  values->Release();
  // Repeated columns: row 2, column 1 of two columns is cell 5.
  const std::vector<std::u16string> negative{u"R < 0"};
  // The old object was released above, so the pointer goes back to null and the next call builds
  // one for the new list.
  values = nullptr;
  // The cell number is 2 * 2 + 1 = 5, which holds -2. Column 0 of the same row is cell 4 with the
  // value 2, so R < 0 fails there.
  EXPECT_EQ(TestCondition(u"R", &negative, form, &values, 2, 1, 2), 0);
  EXPECT_EQ(TestCondition(u"R", &negative, form, &values, 2, 0, 2), -1);
  values->Release();
  // No condition: nothing holds anywhere.
  const std::vector<std::u16string> none;
  values = nullptr;
  EXPECT_EQ(TestCondition(u"A", &none, form, &values, 0, 0, 0), -1);
  values->Release();
}

}  // namespace
