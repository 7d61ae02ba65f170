// The formulas of a form: the host's view of fields and global data, and the run that
// evaluates them in dependency order and writes the results back.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/formulas/FormFormulaHost.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/globaldata/DataStore.h"
#include "core/tests/forms/FormDocKit.h"
#include "formula/FormulaEngine.h"
#include "formula/FormulaValueImp.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/ComPtr.h"

using namespace formtest;

namespace {

// A top-level field of the form's data XML.
std::string FieldXml(const char* name, const char* datatype, const char* formula = nullptr, const char* value = "",
                     const char* extra = "") {
  // The key is the name in upper case, so "Total" gets key "TOTAL". The name, datatype, value and
  // extra go in as they are, so a caller passes text that is already valid XML.
  std::string xml = std::string("<Field name=\"") + name + "\" key=\"" +
                    groundwork::ToUtf8(groundwork::ToUpper(groundwork::FromUtf8(name).c_str())) + "\" datatype=\"" +
                    datatype + "\"";
  // A null formula leaves the attribute out altogether, which makes a plain input field. Only
  // double quotes are escaped, since formulas such as SETDATA carry quoted paths that would
  // otherwise end the attribute early.
  if (formula) {
    std::string escaped = formula;
    groundwork::StringReplace(escaped, "\"", "&quot;");
    xml += " formula=\"" + escaped + "\"";
    // An XML element may carry an attribute only once, so the empty error is added only when extra
    // doesn't bring its own.
    if (std::string(extra).find("error=") == std::string::npos) xml += " error=\"\"";
  }
  return xml + " " + extra + ">" + value + "</Field>";
}

// GoogleTest builds a new fixture for each TEST_F, so records, locks and catalog changes made in
// one test never reach the next.
class FormFormulaTest : public ::testing::Test {
 protected:
  // Each form built here is named Charter, and the lock messages checked in
  // SetDataWritesAndRefuses quote that name. Fields passed outside a table end up directly under
  // the Form element.
  CFormDocument* Form(const std::string& body) {
    CFormDocument* form = kit.AddForm();
    form->SetName(u"Charter");
    form->SetDataXML(("<Form>" + body + "</Form>").c_str());
    return form;
  }
  static std::string Value(CFormDocument* form, const char* name, int index = 0) {
    std::vector<_xmlNode*> fields;
    SimpleDoXPath(("//Field[@name='" + std::string(name) + "']").c_str(), form->GetDataXmlDoc(), fields);
    return index < static_cast<int>(fields.size()) ? GetNodeValue(fields[static_cast<std::size_t>(index)]) : "<none>";
  }
  // Same lookup as Value, but for the message a run leaves on the field; an empty string means
  // that the formula succeeded.
  static std::string Error(CFormDocument* form, const char* name, int index = 0) {
    std::vector<_xmlNode*> fields;
    SimpleDoXPath(("//Field[@name='" + std::string(name) + "']").c_str(), form->GetDataXmlDoc(), fields);
    return index < static_cast<int>(fields.size()) ? GetNodeAttrib(fields[static_cast<std::size_t>(index)], "error")
                                                   : "<none>";
  }
  CCustomCatalogItem* Risk() {
    return dynamic_cast<CCustomCatalogItem*>(kit.project.GetDataStore()->GetCatalogItemByType(u"risk"));
  }

  FormProject kit;
};

// A data table: a body column "V" (one cell a row), a repeating body column "M" (three cells
// a row) and a repeating footer column "F" (three cells), over four body rows.
std::string TableXml(const std::string& extraBodyCell = "", const std::string& footerCell = "") {
  // V holds 1 to 4, M holds 10 to 12 in the first row up to 40 to 42 in the last, and F holds 1 to
  // 3. Each number tells its row and column, so a misplaced read shows up in the expected values.
  // The extra body cell is repeated in each row, so one formula passed in becomes a column of four
  // outputs.
  std::string xml = "<DataTable><Body>";
  for (int row = 1; row <= 4; ++row) {
    xml += "<Row>" + FieldXml("V", "decimal", nullptr, std::to_string(row).c_str());
    for (int col = 0; col < 3; ++col)
      xml += FieldXml("M", "decimal", nullptr, std::to_string(row * 10 + col).c_str(), "repeatcol=\"true\"");
    xml += extraBodyCell + "</Row>";
  }
  xml += "</Body><Footer><Row>";
  for (int col = 0; col < 3; ++col)
    xml += FieldXml("F", "decimal", nullptr, std::to_string(col + 1).c_str(), "repeatcol=\"true\"");
  return xml + footerCell + "</Row></Footer></DataTable>";
}

// Asks the host directly, without a run, so that shapes are tested apart from evaluation.
TEST_F(FormFormulaTest, HostShapesFieldsByWhereTheyLie) {
  CFormDocument* form = Form(FieldXml("Total", "decimal", nullptr, "7") + TableXml() + "<Row>" +
                             FieldXml("Lost", "decimal", nullptr, "1", "repeatcol=\"true\"") + "</Row>");
  CFormFormulaHost host(form);
  struct Case {
    const char16_t* name;
    int rows, cols;
    double first, last;
  };
  const Case cases[] = {
      {u"total", 1, 1, 7, 7},  // names match without regard to case
      {u"v", 4, 1, 1, 4},      // body column
      {u"M", 4, 3, 10, 42},    // repeating body column, row by row
      {u"f", 1, 3, 1, 3},      // repeating footer column
      {u"LOST", 1, 1, 1, 1},   // a row outside any table section: in no table at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.name));
    auto values = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues());
    host.GetVariable(c.name, values.get());
    EXPECT_EQ(values->GetRows(), c.rows);
    EXPECT_EQ(values->GetCols(), c.cols);
    // Stops the test on a wrong count, because the reads below index from 0 to count - 1 and an
    // empty result would ask for index -1.
    ASSERT_EQ(values->GetCount(), c.rows * c.cols);
    EXPECT_EQ(values->GetDouble(0), c.first);
    // The index is flat across rows and columns: M has 4 * 3 = 12 values, and index 11 is 42.
    EXPECT_EQ(values->GetDouble(values->GetCount() - 1), c.last);
  }
  auto none = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues());
  host.GetVariable(u"nothing", none.get());
  // An unknown name gives no values at all, whereas a known field without a usable value gives one
  // value marked missing.
  EXPECT_EQ(none->GetCount(), 0);
  // The output's repeat kind drives the aggregates.
  host.SetOutputField(u"V");
  // The kind is 1 for a column that runs down the body rows, 2 for cells that run across one
  // footer row, and 0 for M, which repeats both ways.
  EXPECT_EQ(host.GetOutputRepeat(), 1);
  EXPECT_EQ(host.GetOutputCount(), 4);
  host.SetOutputField(u"F");
  EXPECT_EQ(host.GetOutputRepeat(), 2);
  host.SetOutputField(u"M");
  EXPECT_EQ(host.GetOutputRepeat(), 0);
  host.SetOutputField(u"absent");  // keeps what it had
  // Still M's 4 * 3 cells, since the unknown name did not replace the output.
  EXPECT_EQ(host.GetOutputCount(), 12);
}

TEST_F(FormFormulaTest, FieldValuesThatCannotBeUsedAreMissing) {
  CFormDocument* form = Form(FieldXml("Empty", "decimal") + FieldXml("Failed", "decimal", nullptr, "*") +
                             FieldXml("Bad", "text", nullptr, "x", "error=\"broken\"") +
                             FieldXml("Gone", "text", nullptr, "x", "invalid-datasrc=\"true\"") +
                             FieldXml("Pic", "image", nullptr, "x") + FieldXml("Out", "decimal", "Empty + 1"));
  CFormFormulaHost host(form);
  // An empty number, the "*" of a failed formula, a field with an error and one with an invalid
  // data source share one code; an image field has a code of its own.
  const std::pair<const char16_t*, int> cases[] = {
      {u"Empty", 211}, {u"Failed", 211}, {u"Bad", 211}, {u"Gone", 211}, {u"Pic", 218}};
  for (const auto& [name, code] : cases) {
    auto values = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues());
    host.GetVariable(name, values.get());
    // The missing value still takes up a place, so a formula can tell which input failed.
    ASSERT_EQ(values->GetCount(), 1);
    EXPECT_EQ(values->GetMissingCode(0), code) << groundwork::ToUtf8(name);
  }
  // The missing input passes through the addition: Out gets "*" and a message that names the field
  // it came from.
  ExecuteFormula(form);
  EXPECT_EQ(Value(form, "Out"), "*");
  EXPECT_EQ(Error(form, "Out"), "Data is missing from 'Empty'");
}

// Several formulas stand before the ones they read, so document order would fail: R gives 3, then
// Q = 3 * 2 = 6, then P = 6 + 1 = 7.
TEST_F(FormFormulaTest, RunFollowsLevelsAndMarksCycles) {
  CFormDocument* form =
      Form(FieldXml("A", "decimal", "B + 1") + FieldXml("B", "decimal", "2") + FieldXml("X", "decimal", "Y") +
           FieldXml("Y", "decimal", "X") + FieldXml("C5", "decimal", "5") +
           // Names order formulas without regard to case: P reads q's new value.
           FieldXml("P", "decimal", "q + 1") + FieldXml("Q", "decimal", "R * 2") + FieldXml("R", "decimal", "3") +
           FieldXml("Off", "decimal", "1", "old", "disabled=\"true\"") +
           FieldXml("On", "decimal", "1", "old", "disabled=\"True\"") + FieldXml("Word", "text", "1") +
           FieldXml("Num", "decimal", "\"a\""));
  ExecuteFormula(form);
  EXPECT_EQ(Value(form, "A"), "3");
  EXPECT_EQ(Error(form, "A"), "");
  // Both members of the cycle are marked, while the other formulas of the same form still get
  // their results.
  for (const char* name : {"X", "Y"}) {
    EXPECT_EQ(Value(form, name), "*");
    EXPECT_EQ(Error(form, name), "Circular dependencies");
  }
  EXPECT_EQ(Value(form, "C5"), "5");
  EXPECT_EQ(Value(form, "P"), "7");
  // Only the exact lower-case "true" disables a formula. Off keeps its old value, and On, with
  // "True", is calculated.
  EXPECT_EQ(Value(form, "Off"), "old");
  EXPECT_EQ(Value(form, "On"), "1");
  // The mismatch is checked both ways: a number for a text field, and text for a decimal one.
  EXPECT_EQ(Error(form, "Word"), "Data type mismatch");
  EXPECT_EQ(Error(form, "Num"), "Data type mismatch");
}

// One value fills all four cells, four values go one to a cell, and F's three values fit neither
// case, so each cell of that column fails. Late starts with an old error and reads B, which stands
// after it.
TEST_F(FormFormulaTest, FormulaColumnsAndAGoodRunClearingAnError) {
  CFormDocument* form = Form(TableXml(FieldXml("One", "decimal", "1") + FieldXml("Twice", "decimal", "V * 2") +
                                      FieldXml("Three", "decimal", "F") + FieldXml("RowSum", "decimal", "SUM(M)")) +
                             FieldXml("Mean", "decimal", "MEAN(V)") + FieldXml("Sd", "decimal", "STDEV(M)") +
                             FieldXml("Late", "decimal", "B", "*", "error=\"old\"") + FieldXml("B", "decimal", "2"));
  ExecuteFormula(form);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Value(form, "One", row), "1");
    EXPECT_EQ(Value(form, "Twice", row), std::to_string(2 * (row + 1)));
    EXPECT_EQ(Value(form, "Three", row), "*");
    EXPECT_EQ(Error(form, "Three", row),
              "The number of calculated values does not match the number of formula outputs");
    // One sum per row: 10+11+12, 20+21+22, ...
    EXPECT_EQ(Value(form, "RowSum", row), std::to_string(30 * (row + 1) + 3));
  }
  // Outside the table an aggregate takes every cell, unlike RowSum, which stays within its row.
  // Mean is (1 + 2 + 3 + 4) / 4. Sd is the sample deviation: twelve cells with mean 26 and squared
  // differences of 1508, divided by 11 before the root.
  EXPECT_EQ(Value(form, "Mean"), "2.5");
  // statistics.stdev over 10..12, 20..22, 30..32, 40..42
  EXPECT_NEAR(std::stod(Value(form, "Sd")), 11.708582710597772, 1e-9);
  EXPECT_EQ(Value(form, "Late"), "2");
  EXPECT_EQ(Error(form, "Late"), "");
}

// An integer field takes numbers as a decimal one does, rounded to a whole number as
// SETDATA rounds for an integer property.
TEST_F(FormFormulaTest, IntegerFieldsTakeNumbersRounded) {
  // Halves go away from zero: 12.5 gives 13, where rounding to even would give 12, and -2.5 gives
  // -3. The result is written as plain digits, so -0.4 has no minus sign and 1e6 no exponent.
  const std::pair<const char*, const char*> cases[] = {
      {"2+3", "5"}, {"12.5", "13"}, {"-2.5", "-3"}, {"2.4", "2"}, {"0.4", "0"}, {"-0.4", "0"}, {"1e6", "1000000"},
  };
  std::string body;
  // The case's index becomes part of the field name, which lets the loop after the run find each
  // result again.
  for (size_t i = 0; i < std::size(cases); ++i)
    body += FieldXml(("N" + std::to_string(i)).c_str(), "integer", cases[i].first);
  CFormDocument* form =
      Form(TableXml(FieldXml("Half", "integer", "V * 1.5")) + body + FieldXml("Word", "integer", "\"a\""));
  ExecuteFormula(form);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "N" + std::to_string(i);
    EXPECT_EQ(Value(form, name.c_str()), cases[i].second) << cases[i].first;
    EXPECT_EQ(Error(form, name.c_str()), "") << cases[i].first;
  }
  // 1.5, 3, 4.5 and 6, one per cell of the column.
  const char* halves[] = {"2", "3", "5", "6"};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Value(form, "Half", row), halves[row]);
    EXPECT_EQ(Error(form, "Half", row), "");
  }
  EXPECT_EQ(Value(form, "Word"), "*");
  EXPECT_EQ(Error(form, "Word"), "Data type mismatch");
}

// The forms run in order over the same two records, and later steps rely on the values and locks
// left by earlier ones.
TEST_F(FormFormulaTest, SetDataWritesAndRefuses) {
  CCustomDataItem* first = kit.AddRecord(u"risk", u"owner", u"Ann");
  CCustomDataItem* second = kit.AddRecord(u"risk", u"owner", u"Bob");
  // Three values for two items: nothing stored, and the field says why.
  CFormDocument* three =
      Form(std::string("<DataTable><Body><Row>") + FieldXml("V", "decimal", nullptr, "1") + "</Row><Row>" +
           FieldXml("V", "decimal", nullptr, "2") + "</Row><Row>" + FieldXml("V", "decimal", nullptr, "3") +
           "</Row></Body></DataTable>" + FieldXml("Two", "decimal", "SETDATA(V, \"/risk/cost\")"));
  ExecuteFormula(three);
  // The count is checked before anything is stored, so not even the first record receives a value.
  EXPECT_EQ(first->GetProperty(u"cost"), u"");
  EXPECT_EQ(Error(three, "Two"), "The number of calculated values does not match the number of formula outputs");

  // A single value goes to both records and also becomes the field's own result. Names fails for
  // the opposite reason: two owners come back for one cell.
  CFormDocument* form = Form(FieldXml("Total", "decimal", "SETDATA(2.5, \"/risk/cost\")") +
                             FieldXml("Name", "decimal", "SETDATA(4, \"/risk/owner\")") +
                             FieldXml("Names", "text", "GETDATA(\"/risk/owner\")"));
  ExecuteFormula(form);
  EXPECT_EQ(first->GetProperty(u"cost"), u"2.5");
  EXPECT_EQ(second->GetProperty(u"cost"), u"2.5");
  EXPECT_EQ(Value(form, "Total"), "2.5");
  EXPECT_EQ(first->GetLockUIName(u"cost"), u"Total formula in the Charter form");
  // Both records stay locked after the run ends, which is what the next form runs into.
  EXPECT_EQ(form->GetLockedDataItems().size(), 2u);
  // Another formula meets the lock of the first.
  CFormDocument* other = Form(FieldXml("Grab", "decimal", "SETDATA(9, \"/risk/cost\")"));
  ExecuteFormula(other);
  EXPECT_EQ(first->GetProperty(u"cost"), u"2.5");
  EXPECT_EQ(
      Error(other, "Grab"),
      "Failed to set value to \"risk / cost\" because this field is locked by the Total formula in the Charter form.");
  // A number has no place in a text property.
  EXPECT_EQ(first->GetProperty(u"owner"), u"Ann");
  EXPECT_EQ(Error(form, "Name"), "Failed to set value to \"risk / owner\". Data type mismatch");
  EXPECT_EQ(Error(form, "Names"), "The number of calculated values does not match the number of formula outputs");
  // Read-only properties refuse.
  Risk()->SetPropertyFlag(u"cost", PF_READONLY, u"1");
  CFormDocument* third = Form(FieldXml("Total", "decimal", "SETDATA(1, \"/risk/cost\")"));
  ExecuteFormula(third);
  // Nothing has released the first form's locks, yet the read-only refusal is the one reported.
  EXPECT_EQ(Error(third, "Total"), "Failed to set value to \"risk / cost\" because it is a read only field.");
}

TEST_F(FormFormulaTest, IntegersRoundAndDatesRoundDown) {
  CCustomCatalogItem* risk = Risk();
  AddField(risk, u"count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
  AddField(risk, u"due", DATAFORMAT_DATE, CONTROLTYPE_SINGLE);
  CCustomDataItem* item = kit.AddRecord(u"risk", u"owner", u"Ann");
  // The record was made with an owner only, so it gets the two new properties, still empty, before
  // a formula writes to them.
  item->AddCustomDataProperty(u"count", u"");
  item->AddCustomDataProperty(u"due", u"");
  const std::pair<const char*, const char16_t*> cases[] = {{"2.5", u"3"}, {"-2.5", u"-3"}, {"2.4", u"2"}};
  for (const auto& [number, rounded] : cases) {
    CFormDocument* form =
        Form(FieldXml("N", "decimal", ("SETDATA(" + std::string(number) + ", \"/risk/count\")").c_str()) +
             FieldXml("D", "decimal", ("SETDATA(" + std::string(number) + " + 40000, \"/risk/due\")").c_str()));
    ExecuteFormula(form);
    EXPECT_EQ(item->GetProperty(u"count"), rounded) << number;
    // Each pass makes a new form. Without this, the locks of the previous one would refuse the
    // next write to the same properties.
    form->UnlockDataItems();
  }
  EXPECT_EQ(item->GetProperty(u"due"), u"40002");  // 40002.4 rounded down
}

TEST_F(FormFormulaTest, BoundRowsOfAnotherTypeAreLeftAlone) {
  CCustomDataItem* risk = kit.AddRecord(u"risk", u"owner", u"Ann");
  CCustomDataItem* site = kit.AddRecord(u"site", u"name", u"Plant");
  // The ids keep their braces, the form in which dataid is written here.
  const std::string siteId = groundwork::ToUtf8(groundwork::GUIDToString(site->GetGUID(), /*withoutBraces=*/false));
  const std::string riskId = groundwork::ToUtf8(groundwork::GUIDToString(risk->GetGUID(), /*withoutBraces=*/false));
  // The rows are bound to the site record: the risk path falls back to all risk records.
  CFormDocument* form =
      Form("<DataTable><Body><Row dataid=\"" + siteId + "\">" +
           FieldXml("Who", "text", "GETDATA(\"/risk/owner\")", "", ("dataid=\"" + siteId + "\"").c_str()) +
           "</Row></Body></DataTable>");
  // Only one risk record exists at this point, so falling back to all of them still gives one
  // value for the one cell.
  ExecuteFormula(form);
  EXPECT_EQ(Value(form, "Who"), "Ann");
  // Bound to the risk record itself, among others: that one.
  kit.AddRecord(u"risk", u"owner", u"Bob");
  // With two risk records, a fallback would now return two owners and fail on the count. Getting
  // Ann without an error shows that the binding picked one record. Here the dataid is on the field
  // alone, not on its row.
  CFormDocument* bound =
      Form("<DataTable><Body><Row>" +
           FieldXml("Who", "text", "GETDATA(\"/risk/owner\")", "", ("dataid=\"" + riskId + "\"").c_str()) +
           "</Row></Body></DataTable>");
  ExecuteFormula(bound);
  EXPECT_EQ(Value(bound, "Who"), "Ann");
  EXPECT_EQ(Error(bound, "Who"), "");
}

TEST_F(FormFormulaTest, CraftedNamesStayLiterals) {
  // A name that would close the XPath literal and add a condition that every field meets.
  CFormDocument* form = Form(FieldXml("A", "decimal", nullptr, "1") + FieldXml("B", "decimal", nullptr, "2"));
  CFormFormulaHost host(form);
  auto values = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues());
  // Pasted in unescaped, the name would match both A and B and return two values instead of none.
  host.GetVariable(u"x' or '1'='1", values.get());
  EXPECT_EQ(values->GetCount(), 0);
  // The same with double quotes, for the output field. No output was set before, so a name that
  // matches nothing leaves the count at 0.
  host.SetOutputField(u"x\" or \"1\"=\"1");
  EXPECT_EQ(host.GetOutputCount(), 0);
}

// ExecuteFormula is never called here: asking for the markup has to trigger the run by itself.
TEST_F(FormFormulaTest, MarkupRunsTheFormulasFirst) {
  CFormDocument* form = kit.AddForm();
  SetNodeAttrib(SimpleDoXPath("//Field[@id='A2']", form->GetDataXmlDoc()), "formula", "2 * 21");
  const std::string markup = form->GetMarkup(0);
  // The result must be in the data XML as well as in the markup, so the run writes back to the
  // form itself.
  EXPECT_EQ(GetNodeValue(SimpleDoXPath("//Field[@id='A2']", form->GetDataXmlDoc())), "42");
  EXPECT_NE(markup.find("42"), std::string::npos);
}

}  // namespace
