// IsInsideRepeatCol walks the data XML instead of running its XPath, and an index of the
// form's fields answers from the fields of the name; on every shape of table, namespace and
// attribute both answer as the XPath does, or the index declines.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/formulas/FormFieldIndex.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/XPathUtil.h"

namespace {

bool AnswerOfXPath(_xmlDoc* doc, const std::string& field, const std::string& table) {
  return SimpleDoXPath(("//DataTable[@id=" + formxml::XPathLiteral(table) +
                        "]/*/Row/Field[@repeatcol and @name=" + formxml::XPathLiteral(field) + "]")
                           .c_str(),
                       doc) != nullptr;
}

TEST(RepeatColLookup, AnswersAsTheXPathOnTrickyData) {
  // Each entry bends one condition of the path. In the entry with namespaced names each field
  // misses by a single prefix, on the table, its id, the row, the field or one of its attributes,
  // so the answer there is false for every pair; only the n:Body section is accepted.
  const struct {
    const char* what;
    const char* xml;
  } docs[] = {
      {"plain table",
       "<Form><DataTable id=\"T\"><Body><Row><Field name=\"A\" repeatcol=\"1\"/>"
       "<Field name=\"B\"/></Row></Body></DataTable></Form>"},
      {"header and footer sections",
       "<Form><DataTable id=\"T\"><Header><Row><Field name=\"H\" repeatcol=\"\"/></Row></Header>"
       "<Footer><Row><Field name=\"F\" repeatcol=\"x\"/></Row></Footer></DataTable></Form>"},
      {"any element as section",
       "<Form><DataTable id=\"T\"><Other><Row><Field name=\"A\" repeatcol=\"1\"/></Row>"
       "</Other></DataTable></Form>"},
      {"field too deep or too shallow",
       "<Form><DataTable id=\"T\"><Row><Field name=\"A\" repeatcol=\"1\"/></Row><Body><Row><X><Field name=\"B\" "
       "repeatcol=\"1\"/></X></Row></Body></DataTable></Form>"},
      {"nested and repeated tables",
       "<Form><Group><DataTable id=\"U\"><Body><Row><Field name=\"A\" repeatcol=\"1\"/></Row></Body></DataTable>"
       "<DataTable id=\"T\"><Body><Row><Field name=\"B\"/></Row></Body>"
       "<Body><Row><Field name=\"C\" repeatcol=\"1\"/></Row></Body></DataTable></Group>"
       "<DataTable id=\"T\"><Body><Row><Field name=\"A\" repeatcol=\"1\"/></Row></Body></DataTable></Form>"},
      {"namespaced names and attributes",
       "<Form xmlns:n=\"urn:n\"><n:DataTable id=\"T\"><Body><Row><Field name=\"A\" repeatcol=\"1\"/></Row></Body>"
       "</n:DataTable><DataTable n:id=\"T\"><Body><Row><Field name=\"B\" repeatcol=\"1\"/></Row></Body></DataTable>"
       "<DataTable id=\"T\"><n:Body><Row><Field n:name=\"C\" repeatcol=\"1\"/><Field name=\"D\" n:repeatcol=\"1\"/>"
       "<n:Field name=\"E\" repeatcol=\"1\"/></Row><n:Row><Field name=\"F\" repeatcol=\"1\"/></n:Row></n:Body>"
       "</DataTable></Form>"},
      {"default namespace",
       "<Form xmlns=\"urn:d\"><DataTable id=\"T\"><Body><Row><Field name=\"A\" repeatcol=\"1\"/>"
       "</Row></Body></DataTable></Form>"},
      {"quotes, entities and character references",
       "<Form><DataTable id=\"a'b&quot;c\"><Body><Row><Field name=\"x&amp;y\" repeatcol=\"1\"/>"
       "<Field name=\"&#233;t&#233;\" repeatcol=\"1\"/></Row></Body></DataTable></Form>"},
      {"empty id and name",
       "<Form><DataTable id=\"\"><Body><Row><Field name=\"\" repeatcol=\"1\"/></Row></Body>"
       "</DataTable></Form>"},
      {"no table", "<Form><Field name=\"A\" repeatcol=\"1\"/></Form>"},
  };
  // Crossed with the fields below, giving 6 * 11 = 66 questions for each document. "t" tests case
  // and "V" is in no document. The id with both kinds of quote fits in neither kind of XPath
  // literal by itself.
  const std::string tables[] = {"T", "U", "", "a'b\"c", "t", "V"};
  // Names are given as the parser delivers them: x&y for the entity and the UTF-8 bytes of é for
  // the character reference &#233;.
  const std::string fields[] = {"A", "B", "C", "D", "E", "F", "H", "x&y", "\xC3\xA9t\xC3\xA9", "", "a"};
  for (const auto& doc : docs) {
    groundwork::XmlDocHandle parsed = formtest::Parse(doc.xml);
    ASSERT_TRUE(parsed) << doc.what;
    // Built once for each document and asked about all pairs, so an answer must not depend on the
    // questions before it.
    const CFormFieldIndex index(parsed.get());
    // Tells the one document with a prefixed name attribute from the rest. There the index has to
    // decline every question, even about fields that have a plain name.
    const bool namespacedName = std::string(doc.xml).find("n:name") != std::string::npos;
    for (const std::string& table : tables)
      for (const std::string& field : fields) {
        const bool expected = AnswerOfXPath(parsed.get(), field, table);
        // The walk has no way to decline, so it must agree with the XPath on each pair, the
        // namespaced document included.
        EXPECT_EQ(IsInsideRepeatCol(parsed.get(), field.c_str(), table.c_str()), expected)
            << doc.what << ": table '" << table << "', field '" << field << "'";
        const std::optional<bool> indexed = index.HasRepeatColField(field, table);
        // Checks both directions: declining too often would quietly lose the benefit of the index,
        // and answering where it should decline could be wrong.
        EXPECT_EQ(indexed.has_value(), !namespacedName) << doc.what;
        if (indexed) {
          EXPECT_EQ(*indexed, expected) << doc.what << ": table '" << table << "', field '" << field << "'";
        }
      }
  }
  // Without a document there is no table to be inside of, so the answer is false.
  EXPECT_FALSE(IsInsideRepeatCol(nullptr, "A", "T"));
}

}  // namespace
