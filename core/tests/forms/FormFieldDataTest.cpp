// The check of a form's stored values and of HTML that is to become a form.

#include <gtest/gtest.h>

#include "core/forms/FormDocUtil.h"
#include "core/tests/forms/FormTestKit.h"
#include "testkit/TestDateTime.h"
#include "testkit/TestLocale.h"

using formtest::Find;

namespace {

// The fields go into the root as raw text, so each must already be well-formed XML. The root
// declares the clv prefix for them.
std::string FormOf(const std::string& fields) { return "<Form xmlns:clv=\"urn:lumivane:clv\">" + fields + "</Form>"; }

// Nothing is escaped here: a caller writes an ampersand as an entity, and may pass child markup as
// the value, as the list field does with its Item.
std::string Field(const std::string& id, const std::string& attributes, const std::string& value) {
  return "<Field id=\"" + id + "\" " + attributes + ">" + value + "</Field>";
}

// The id is put between single quotes in the XPath, so it must not contain one itself.
std::string ValueOf(_xmlDoc* doc, const std::string& id) {
  return GetNodeValue(Find(doc, "//Field[@id='" + id + "']"));
}

TEST(ValidateFieldData, ClearsEveryFailingValueAndNamesTheFirst) {
  lvtest::ScopedUserLocale locale("en-US");
  lvtest::ScopedLocalTime now(lvtest::MakeSystemTime(2026, 3, 7, 15, 30));
  const std::string single = "dataform=\"single\" ";
  groundwork::XmlDocHandle doc = formtest::Parse(FormOf(
      Field("text", single + "datatype=\"text\"", "anything &amp; 12.5") +
      Field("int", single + "datatype=\"integer\"", "12.5") + Field("dec", single + "datatype=\"decimal\"", "1234.5") +
      Field("date", single + "datatype=\"date\"", "3/9/2026") +
      Field("baddate", single + "datatype=\"date\"", "31/31/2020") +
      Field("formula", single + "datatype=\"integer\" formula=\"=A+B\"", "1.5") +
      Field("bound", single + "datatype=\"integer\" datasrc=\"/risk/score\"", "2.5") +
      Field("list", "dataform=\"list\" datatype=\"integer\"", "<Item value=\"x\">x</Item>") +
      Field("empty", single + "datatype=\"integer\"", "") + "<DataTable id=\"T\"><Body><Row>" +
      Field("cell", single + "datatype=\"decimal\"", "abc") + "</Row></Body></DataTable>"));
  ASSERT_TRUE(doc);

  std::u16string message;
  EXPECT_FALSE(ValidateFieldData(doc.get(), message));
  // Three values fail: 12.5, 31/31/2020 and abc. The message belongs to the first in document
  // order; the later ones add nothing to it.
  EXPECT_EQ(message, u"12.5 is an invalid format.  Enter an integer value.");
  // Clearing does not stop at the first failure, and it reaches the cell inside the data table
  // too.
  for (const char* cleared : {"int", "baddate", "cell"}) EXPECT_EQ(ValueOf(doc.get(), cleared), "") << cleared;
  // 1.5 and 2.5 are no integers, yet they stay, because a formula or a datasrc exempts the field
  // from the check. The list keeps its x although its datatype is integer.
  const std::pair<const char*, const char*> kept[] = {
      {"text", "anything & 12.5"}, {"dec", "1234.5"}, {"date", "3/9/2026"},
      {"formula", "1.5"},          {"bound", "2.5"},  {"list", "x"}};
  for (const auto& [id, value] : kept) EXPECT_EQ(ValueOf(doc.get(), id), value) << id;

  // A second run finds nothing left to clear.
  message.clear();
  // The cleared fields are now empty, and an empty value passes in an integer, date or decimal
  // field.
  EXPECT_TRUE(ValidateFieldData(doc.get(), message));
  EXPECT_EQ(message, u"");
}

TEST(ValidateFieldData, DateHintShowsTodayInTheShortDateFormat) {
  // There is no month 31, so the value fails whether the locale puts the day or the month first.
  const std::string date = Field("d", "dataform=\"single\" datatype=\"date\"", "31/31/2020");
  const struct {
    const char* locale;
    const char16_t* expected;
  } cases[] = {
      {"en-US", u"31/31/2020 is an invalid format.  Use format: 3/7/2026."},
      {"de-DE", u"31/31/2020 is an invalid format.  Use format: 07.03.2026."},
  };
  for (const auto& c : cases) {
    lvtest::ScopedUserLocale locale(c.locale);
    // One minute before midnight the hint must still show 7 March, the local day.
    lvtest::ScopedLocalTime now(lvtest::MakeSystemTime(2026, 3, 7, 23, 59));
    groundwork::XmlDocHandle doc = formtest::Parse(FormOf(date));
    std::u16string message;
    EXPECT_FALSE(ValidateFieldData(doc.get(), message));
    EXPECT_EQ(message, c.expected) << c.locale;
  }
}

TEST(ValidateFieldData, StoredNumbersAreReadInStorageFormWhateverTheLocale) {
  lvtest::ScopedUserLocale locale("de-DE");
  // "1,5" is the German user form; the data XML holds the storage form only.
  groundwork::XmlDocHandle doc =
      formtest::Parse(FormOf(Field("a", "dataform=\"single\" datatype=\"decimal\"", "1.5") +
                             Field("b", "dataform=\"single\" datatype=\"decimal\"", "1,5") +
                             Field("c", "dataform=\"single\" datatype=\"integer\" format=\"min:10;max:20\"", "25")));
  std::u16string message;
  EXPECT_FALSE(ValidateFieldData(doc.get(), message));
  EXPECT_EQ(ValueOf(doc.get(), "a"), "1.5");
  EXPECT_EQ(ValueOf(doc.get(), "b"), "");
  // 25 is a valid integer but lies above max:20, so the bounds alone reject it.
  EXPECT_EQ(ValueOf(doc.get(), "c"), "") << "the field's format bounds apply";
  // The first 25 characters are exactly this sentence. The hint after it is left out of the
  // comparison.
  EXPECT_EQ(message.substr(0, 25), u"1,5 is an invalid format.");
}

TEST(ValidateFieldData, MessageKeptAndRejectedValueNeverAPattern) {
  lvtest::ScopedUserLocale locale("en-US");
  // The percent sequences would be expanded or would read stray arguments if the value served as a
  // printf format, and 5006 characters overrun a small fixed buffer.
  const std::string longValue = "%s%d%n" + std::string(5000, 'x');
  groundwork::XmlDocHandle doc =
      formtest::Parse(FormOf(Field("a", "dataform=\"single\" datatype=\"integer\"", longValue)));
  std::u16string message = u"earlier problem";
  EXPECT_FALSE(ValidateFieldData(doc.get(), message));
  // A message that is already filled is not replaced, but the result is still false and the value
  // is still cleared.
  EXPECT_EQ(message, u"earlier problem");
  EXPECT_EQ(ValueOf(doc.get(), "a"), "");

  // The first run emptied the field, so the value must be put back before the message for it can
  // be seen.
  SetNodeValue(Find(doc.get(), "//Field"), longValue.c_str(), /*escape=*/true);
  message.clear();
  EXPECT_FALSE(ValidateFieldData(doc.get(), message));
  EXPECT_EQ(message, groundwork::FromUtf8(longValue) + u" is an invalid format.  Enter an integer value.");

  // No document counts as valid, even though message still holds the text of the last failure.
  EXPECT_TRUE(ValidateFieldData(nullptr, message));
}

}  // namespace

// The HTML that tidy itself refuses (exit status 2) is no form; the fixture pages are.
TEST(ValidateHTMLOutside, AgreesWithTidyOnRepairableHtml) {
  FORMTEST_REQUIRE_TOOL("tidy");
  const struct {
    const char* html;
    bool form;
  } cases[] = {
      {"<p><foo>x</foo></p>", false},
      {"<table><tr><td><blink2>x</blink2></td></tr></table>", false},
      {"<table><tr><td>x</td></tr>", true},
      {"<p>plain page</p>", true},
  };
  for (const auto& c : cases) {
    const std::string path = formtest::WriteScratch("page.html", c.html);
    const int status = std::system(("tidy -q -asxhtml " + path + " >/dev/null 2>&1").c_str());
    // system returns a wait status, so the exit code has to be extracted. Tidy exits with 1 for
    // mere warnings, as for the unclosed table, and that still counts as a form.
    EXPECT_EQ(WEXITSTATUS(status) == 2, !c.form) << c.html;
    EXPECT_EQ(ValidateHTML(c.html), c.form) << c.html;
  }
  // The fixtures are not run through tidy here; this loop needs ValidateHTML alone.
  for (const char* fixture : {"every_kind.html", "every_kind.xhtml"}) {
    EXPECT_TRUE(ValidateHTML(formtest::Fixture(fixture).c_str())) << fixture;
  }
}
