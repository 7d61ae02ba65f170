/*
 * Checks three XML dumps of a project's data: the custom data grouped by type together with the
 * custom categories, the whole catalog, and the list fields with their values. Each test that
 * needs content builds a project, adds categories through AddCustomType and reads the returned
 * text. Structure and attribute values are checked on the tree that libxml2 parses, while escaping
 * and exact attribute order are checked by searching the raw text. Categories pass to the
 * project's data document, whereas the data items in the grouping test stay with the test.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataDumps.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/StringUtil.h"

namespace {

// The dumps continue directly after this declaration with no line break, so it can be joined to
// the expected text as it stands.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// The parsed dump; null when it is not well-formed XML.
std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> Parse(const std::string& text) {
  // The parser's messages are silenced, so a malformed dump shows up only as a null result, which
  // the callers assert on. The deleter is not run for null.
  return {xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
          xmlFreeDoc};
}

// A missing attribute and an empty one both give "", so an expected "" does not prove that the
// attribute was written. The value from xmlGetProp is a copy that has to be freed here.
std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The type doubles as the display name. The collection owns the new category, but the returned
// pointer may be used to add fields while the project lives. Passing a built-in type name creates
// an extension of that type.
CCustomCatalogItem* AddCustomType(CProjectDocument& project, const char16_t* type) {
  auto* custom = new CCustomCatalogItem(nullptr);
  custom->SetItemFlag(IF_TYPE, type);
  custom->SetItemFlag(IF_UINAME, type);
  project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  return custom;
}

TEST(DataDumpsTest, NoDocumentOrStore) {
  EXPECT_EQ(DumpCGD(nullptr), "");
  EXPECT_EQ(DumpCatalogItems(nullptr), "");
  EXPECT_EQ(DumpGDListFields(nullptr), "");
  // With no parent this document has no store, and the dump is then an empty string without even
  // the XML declaration.
  CDataDocument orphan;
  EXPECT_EQ(DumpCGD(&orphan), "");
  EXPECT_EQ(DumpCatalogItems(&orphan), "");
}

TEST(DataDumpsTest, EmptyProject) {
  CProjectDocument project;
  // The project's catalog does have built-in types, yet both sections are empty: this dump lists
  // custom categories only.
  EXPECT_EQ(DumpCGD(project.GetDataDoc()),
            std::string(kDeclaration) +
                "<?xml-stylesheet type=\"text/xsl\" href=\"CGDDump.xsl\"?><CGD><CustomDataItems></CustomDataItems>"
                "<CustomCatalogItems></CustomCatalogItems></CGD>");
}

TEST(DataDumpsTest, CustomDataGroupedByType) {
  CProjectDocument project;
  AddCustomType(project, u"alpha");
  CCustomCatalogItem* zeta = AddCustomType(project, u"Zeta");
  zeta->CreateProperty(u"size", u"Size", u"Size", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"4");
  auto* extension = AddCustomType(project, u"financial");
  extension->CreateProperty(u"budget", u"Budget", u"Budget", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                            u"");

  // The test owns the items and the store only borrows them, which is why they are taken out again
  // at the end.
  std::vector<std::unique_ptr<CDataItem>> items;
  for (const char16_t* type : {u"alpha", u"Zeta", u"alpha", u"alpha"}) items.emplace_back(new CCustomDataItem(type));
  // Index 1 is the "Zeta" record of the list above. Its text contains <, & and double quotes,
  // which the dump has to escape.
  static_cast<CCustomDataItem*>(items[1].get())->AddCustomDataProperty(u"size", u"4 < 5 & \"x\"");
  items.emplace_back(new CTestDataItem(u"financial"));  // gets attached custom data
  items.emplace_back(new CTestDataItem(u"tool"));       // built-in without attached data
  for (auto& item : items) project.GetDataStore()->GetDataItems()->Add(item.get());

  const std::string dump = DumpCGD(project.GetDataDoc());
  auto doc = Parse(dump);
  ASSERT_TRUE(doc) << dump;
  // Takes the first child without checking its node type, which works because the dump has no
  // white space between elements. The loop below relies on the same.
  xmlNode* customData = xmlDocGetRootElement(doc.get())->children;
  ASSERT_STREQ(reinterpret_cast<const char*>(customData->name), "CustomDataItems");
  std::vector<std::string> categories;
  std::vector<int> counts;
  for (xmlNode* category = customData->children; category; category = category->next) {
    categories.push_back(Attribute(category, "name"));
    counts.push_back(static_cast<int>(xmlChildElementCount(category)));
  }
  // "Zeta" comes before "alpha" although it was added later, because a capital Z has a lower
  // character code than a small a. The category section checked further down starts with "alpha",
  // the first one added.
  EXPECT_EQ(categories, (std::vector<std::string>{"Zeta", "alpha", "financial"}));
  // Six items give five entries: one "Zeta", three "alpha" and the data attached to the
  // "financial" item. The "tool" item has no attached data and yields no category.
  EXPECT_EQ(counts, (std::vector<int>{1, 3, 1}));
  // The "alpha" type has no fields of its own, so its record is dumped with the id as its only
  // property.
  const std::string guid = groundwork::ToUtf8(items[0]->GetProperty(u"dataid"));
  EXPECT_NE(dump.find("<Category name=\"alpha\"><Item><Property><Name>PDP_ID</Name><Value>" + guid +
                      "</Value></Property></Item>"),
            std::string::npos);
  EXPECT_NE(dump.find("<Name>size</Name><Value>4 &lt; 5 &amp; &quot;x&quot;</Value>"), std::string::npos);
  EXPECT_NE(dump.find("<CustomCatalogItems><Category code-name=\"alpha\""), std::string::npos);
  // Empties the store's collection before the unique_ptrs delete the items, so the store is not
  // left with pointers to destroyed objects.
  project.GetDataStore()->GetDataItems()->RemoveAll();
}

TEST(DataDumpsTest, CatalogItems) {
  CProjectDocument project;
  CCustomCatalogItem* custom = AddCustomType(project, u"R&D");
  // An empty display name is dumped as "*", while the plural name, which was never set, stays
  // empty.
  custom->SetItemFlag(IF_UINAME, u"");
  custom->SetItemFlag(IF_COLLECTIONTYPE, u"2");
  // Format 6 and control type 0 have no name in the dump and give empty attributes, as does a
  // read-only flag of "0". The line break in the short name becomes one space, but the long name
  // keeps its own.
  custom->CreateProperty(u"odd", u"Line\r\nbreak", u"Tab\there\rcr\nlf\x01", 6, 0, u"", u"", u"", u"0", u"");
  // After the control type come minimum, maximum, activity type, read-only and default, in a
  // different order from the attributes in the dump.
  custom->CreateProperty(u"lock", u"Lock", u"Lock", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"1", u"9", u"lean", u"1", u"d");

  const std::string dump = DumpCatalogItems(project.GetDataDoc());
  // An XML parser turns a raw line break inside an attribute into a space. The one in the long
  // name must therefore be written as a character reference, leaving no raw newline in the text.
  EXPECT_EQ(dump.find('\n'), std::string::npos);
  auto doc = Parse(dump);
  ASSERT_TRUE(doc) << dump;
  // With position 0, rfind can match only at the very start, so a result of 0 means that the dump
  // begins with this text.
  EXPECT_EQ(dump.rfind(std::string(kDeclaration) +
                           "<?xml-stylesheet type=\"text/xsl\" href=\"CatalogItems.xsl\"?><CatalogItems>",
                       0),
            0u);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  // Eleven built-in categories and the one added here. The custom category follows the built-in
  // ones, so it is read as the last child.
  EXPECT_EQ(xmlChildElementCount(root), 12u);

  xmlNode* category = xmlLastElementChild(root);
  EXPECT_EQ(Attribute(category, "code-name"), "R&D");
  EXPECT_EQ(Attribute(category, "ui-name"), "*");
  EXPECT_EQ(Attribute(category, "ui-plural-name"), "");
  EXPECT_EQ(Attribute(category, "collection-type"), "COLLECTIONTYPE_SINGLE");
  xmlNode* odd = xmlFirstElementChild(category);
  EXPECT_EQ(Attribute(odd, "ui-name"), "Line break");
  // Tab, CR and LF survive the attribute normalisation; the control character is dropped.
  EXPECT_EQ(Attribute(odd, "long-ui-name"), "Tab\there\rcr\nlf");
  EXPECT_EQ(Attribute(odd, "data-format"), "");
  EXPECT_EQ(Attribute(odd, "control-type"), "");
  EXPECT_EQ(Attribute(odd, "read-only"), "");
  xmlNode* lock = xmlLastElementChild(category);
  const char* expected[][2] = {{"code-name", "lock"},
                               {"data-format", "DATAFORMAT_DATE"},
                               {"control-type", "CONTROLTYPE_DATE"},
                               {"min", "1"},
                               {"max", "9"},
                               {"read-only", "Yes"},
                               {"default", "d"},
                               {"activity-type", "lean"},
                               {"formula", ""}};
  for (const auto& [name, value] : expected) EXPECT_EQ(Attribute(lock, name), value) << name;

  EXPECT_NE(dump.find("<Category code-name=\"project\" ui-name=\"Project\" ui-plural-name=\"Projects\" "
                      "collection-type=\"COLLECTIONTYPE_SINGLE\"><Property code-name=\"name\" ui-name=\"Name\" "
                      "long-ui-name=\"Name\" data-format=\"DATAFORMAT_STRING\" control-type=\"CONTROLTYPE_SINGLE\" "
                      "min=\"\" max=\"\" read-only=\"\" default=\"\" activity-type=\"\" formula=\"\"/>"),
            std::string::npos);
  EXPECT_NE(dump.find("code-name=\"R&amp;D\""), std::string::npos);
}

TEST(DataDumpsTest, ListFields) {
  CProjectDocument project;
  AddCustomType(project, u"plain");  // no list property: left out
  CCustomCatalogItem* lists = AddCustomType(project, u"lists");
  // A list field without values is still dumped, as a ListValues element with nothing inside.
  lists->CreateProperty(u"empty", u"E", u"E", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"");
  lists->CreateProperty(u"grade", u"G", u"G", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"");
  // Commas separate the entries and a bar separates name from value, while "/," stands for a comma
  // inside a name. The text gives "Grün" with value 1 and "A,B" with value 2.
  lists->SetPropertyFlag(u"grade", PF_LISTVALUES, u"Gr\u00fcn|1,A/,B|2");

  const std::string dump = DumpGDListFields(project.GetDataDoc());
  auto doc = Parse(dump);
  ASSERT_TRUE(doc) << dump;
  std::vector<std::string> types;
  for (xmlNode* c = xmlFirstElementChild(xmlDocGetRootElement(doc.get())); c; c = xmlNextElementSibling(c))
    types.push_back(Attribute(c, "code-name"));
  // The built-in types that have list fields come first, and the custom "lists" type follows.
  // "plain" has no list field and is absent.
  EXPECT_EQ(types,
            (std::vector<std::string>{"task", "xvariable", "yvariable", "project", "tool", "activity", "lists"}));
  EXPECT_NE(
      dump.find("<Category code-name=\"lists\" ui-name=\"lists\"><ListValues name=\"empty\"></ListValues>"
                "<ListValues name=\"grade\"><Value name=\"Gr\xc3\xbcn\" value=\"1\"/><Value name=\"A,B\" value=\"2\"/>"
                "</ListValues></Category>"),
      std::string::npos);
  EXPECT_NE(dump.find("href=\"CDListValue.xsl\""), std::string::npos);
}

}  // namespace
