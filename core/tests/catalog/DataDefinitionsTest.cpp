/*
 * Takes category and field definitions out of a project as XML through CreateLVD and back in
 * through LoadLVD. Most projects are built by CDefinedProject, and the imported text is either one
 * just written or one composed for the case. The import reports its categories and fields to an
 * event sink as imported, existing or in conflict: CImportLVDSummary turns the reports into counts
 * and display lines, while RecordingSink keeps their order and codes. The fields of a category are
 * reported before the category itself, which matters where a test goes by position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/DataDefinitions.h"
#include "core/catalog/ImportLVDSummary.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"

namespace {

using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
using Sink = IImportLVDEventSink;

// Builds a category, adds it to the project's document and returns it for further setup. The
// collection keeps the item, so callers must not delete it.
CCustomCatalogItem* AddCategory(CProjectDocument& project, const char16_t* type, const char16_t* name,
                                const char16_t* collectionType) {
  auto* item = new CCustomCatalogItem(nullptr);
  item->SetItemFlag(IF_TYPE, type);
  item->SetItemFlag(IF_UINAME, name);
  item->SetItemFlag(IF_UINAMEPLURAL, (std::u16string(name) + u"s").c_str());
  item->SetItemFlag(IF_COLLECTIONTYPE, collectionType);
  item->SetItemFlag(IF_CANCREATE, u"1");
  item->SetItemFlag(IF_CANDELETE, u"1");
  EXPECT_TRUE(project.GetDataDoc()->GetCustomCatalogItems()->Add(item));
  return item;
}

// Two user categories, and a formula field added to the built-in "project" type.
struct CDefinedProject {
  // The setup defines five fields that later counts rely on: _rating, _weight and _score under
  // _supplier, _address under _site, and _margin under project.
  CDefinedProject() {
    supplier = AddCategory(project, u"_supplier", u"Supplier", u"1");
    supplier->CreateProperty(u"_rating", u"Rating", u"Rating", DATAFORMAT_STRING, CONTROLTYPE_LIST, u"", u"", u"", u"",
                             u"");
    // The label "High | top" contains the separator of the packed form, so the text has to come
    // from MakeListValuesString, which packs it as "High /| top|3".
    supplier->SetPropertyFlag(
        u"_rating", PF_LISTVALUES,
        CCustomCatalogItem::MakeListValuesString({{u"Low", u"1"}, {u"High | top", u"3"}}).c_str());
    supplier->CreateProperty(u"_weight", u"Weight", u"Weight", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                             u"");
    supplier->CreateProperty(u"_score", u"Score", u"Score", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"", u"", u"",
                             u"");
    supplier->SetPropertyFlag(u"_score", PF_FORMULA, u"[/_supplier/_weight] * 2");
    site = AddCategory(project, u"_site", u"Site", u"2");
    site->CreateProperty(u"_address", u"Address", u"Address", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"",
                         u"");
    // An item whose type equals that of a built-in type defines no new category. It carries the
    // extra fields of that type, which is why it gets no collection type here.
    auto* extension = new CCustomCatalogItem(nullptr);
    extension->SetItemFlag(IF_TYPE, u"project");
    extension->SetItemFlag(IF_UINAME, u"Project");
    extension->CreateProperty(u"_margin", u"Margin", u"Margin", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"", u"",
                              u"", u"");
    extension->SetPropertyFlag(u"_margin", PF_FORMULA, u"[/_supplier/_weight] + 1");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(extension);
  }
  CProjectDocument project;
  CCustomCatalogItem* supplier;
  CCustomCatalogItem* site;
};

// The search resumes one character after a hit, so overlapping hits would count as well.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(DataDefinitionsTest, AProjectWithoutDefinitionsWritesNothing) {
  CProjectDocument project;
  // The flag starts as true, so the false below must come from CreateLVD.
  bool written = true;
  const std::string all = CreateLVD(&project, nullptr, written);
  EXPECT_FALSE(written);
  EXPECT_NE(all.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
  // Without definitions the result is still a whole XML document with an empty root, so callers
  // have to look at the flag and not at the length of the text.
  EXPECT_NE(all.find("<DataDefinitions/>"), std::string::npos) << all;

  // Asking for one built-in type writes its element even when it has no custom fields, but the
  // flag stays false. An unknown type gives no text at all.
  const std::string one = CreateLVD(&project, u"project", written);
  EXPECT_FALSE(written);
  EXPECT_NE(one.find("<Catalog Type=\"project\" BuiltIn=\"true\"/>"), std::string::npos) << one;

  EXPECT_EQ(CreateLVD(&project, u"nosuchtype", written), "");
  EXPECT_FALSE(written);
  EXPECT_EQ(CreateLVD(nullptr, u"", written), "");
  LVDSelection selection;
  EXPECT_EQ(CreateLVD(nullptr, selection, written), "");
  // Nothing can be asserted after this call; the test is that it returns with a null project and a
  // null sink.
  LoadLVD(nullptr, "<DataDefinitions/>", nullptr);
}

TEST(DataDefinitionsTest, WrittenDefinitionsCarryEveryAttributeInOrder) {
  CDefinedProject defined;
  bool written = false;
  // An empty type selects all definitions, as null does in the other tests.
  const std::string text = CreateLVD(&defined.project, u"", written);
  EXPECT_TRUE(written);
  // The search needs the attributes as one unbroken text, so their order and spacing are checked
  // along with their values.
  EXPECT_NE(text.find("<Catalog BuiltIn=\"false\" Type=\"_supplier\" UIName=\"Supplier\" CollectionType=\"1\" "
                      "UINamePlural=\"Suppliers\" CanCreate=\"1\" CanDelete=\"1\">"),
            std::string::npos)
      << text;
  // Properties that were never set are written as empty attributes and not left out.
  EXPECT_NE(text.find("<Property PropName=\"_weight\" UIName=\"Weight\" DataFormat=\"2\" ControlType=\"1\" Min=\"\" "
                      "Max=\"\" Type=\"\" ReadOnly=\"\" Default=\"\" LongName=\"Weight\"/>"),
            std::string::npos)
      << text;
  // The choice is written as an element of its own, so the escape slash of the packed form is
  // gone.
  EXPECT_NE(text.find("<ListValue Name=\"High | top\" Value=\"3\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Formula>[/_supplier/_weight] * 2</Formula>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Catalog Type=\"project\" BuiltIn=\"true\">"), std::string::npos) << text;
  // Built-in types without custom fields are left out.
  EXPECT_EQ(Count(text, "<Catalog "), 3u) << text;
}

TEST(DataDefinitionsTest, ImportIntoANewProjectRebuildsTheSameDefinitions) {
  CDefinedProject defined;
  // This formula holds characters that XML reserves, so the round trip also covers escaping on the
  // way out and unescaping on the way in.
  defined.supplier->SetPropertyFlag(u"_score", PF_FORMULA, u"[/_supplier/_weight] < 3 & \"a\"");
  bool written = false;
  const std::string text = CreateLVD(&defined.project, nullptr, written);
  EXPECT_NE(text.find("&lt; 3 &amp;"), std::string::npos) << text;

  CProjectDocument other;
  CImportLVDSummary summary;
  LoadLVD(&other, text, &summary);
  // Two categories, not three: the built-in project type gets no category report, though its field
  // is among the five.
  EXPECT_EQ(summary.GetCount(Sink::itCategory, Sink::irImported), 2);
  EXPECT_EQ(summary.GetCount(Sink::itField, Sink::irImported), 5);
  // Writing the imported project again and comparing the texts checks all attributes, choices,
  // formulas and their order in one step.
  EXPECT_EQ(CreateLVD(&other, nullptr, written), text);

  // The same text again finds everything in place and creates nothing.
  CImportLVDSummary again;
  LoadLVD(&other, text, &again);
  EXPECT_EQ(again.GetCount(Sink::itCategory, Sink::irExisting), 2);
  EXPECT_EQ(again.GetCount(Sink::itField, Sink::irExisting), 5);
  EXPECT_EQ(again.GetCount(Sink::itField, Sink::irImported), 0);
  EXPECT_EQ(CreateLVD(&other, nullptr, written), text);
}

TEST(DataDefinitionsTest, ASelectedFormulaBringsTheFieldsItReads) {
  CDefinedProject defined;
  // A cycle: the site's field reads the supplier's score, which reads the weight; the
  // weight is made a formula that reads the site's field back.
  defined.site->CreateProperty(u"_cost", u"Cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"", u"", u"",
                               u"");
  defined.site->SetPropertyFlag(u"_cost", PF_FORMULA, u"[/_supplier/_score] + [project/name] + [/nowhere/x]");
  LVDSelection selection = {{u"_site", {u"_cost"}}, {u"_unknown", {}}};
  bool written = false;
  // CreateLVD extends the selection it is given. _cost reads _score, which reads _weight, so both
  // join under _supplier. The built-in project/name and the path to an unknown category add
  // nothing.
  const std::string text = CreateLVD(&defined.project, selection, written);
  EXPECT_TRUE(written);
  const LVDSelection expected = {{u"_site", {u"_cost"}}, {u"_supplier", {u"_score", u"_weight"}}, {u"_unknown", {}}};
  EXPECT_EQ(selection, expected);
  EXPECT_NE(text.find("<Catalog/>"), std::string::npos) << text;  // the unknown id
  // The three are _cost, _score and _weight.
  EXPECT_EQ(Count(text, "<Property "), 3u) << text;

  defined.supplier->SetPropertyFlag(u"_weight", PF_CONTROLTYPE, u"5");
  defined.supplier->SetPropertyFlag(u"_weight", PF_FORMULA, u"[/_site/_cost]");
  // Starting at _weight, the walk goes to _cost, then to _score, and from there back to _weight.
  // It has to stop at a field already selected, or the cycle would never end.
  LVDSelection cyclic = {{u"_supplier", {u"_weight"}}};
  CreateLVD(&defined.project, cyclic, written);
  const LVDSelection closed = {{u"_site", {u"_cost"}}, {u"_supplier", {u"_score", u"_weight"}}};
  EXPECT_EQ(cyclic, closed);
}

TEST(DataDefinitionsTest, EveryConflictIsReportedWithItsSummaryLine) {
  CDefinedProject defined;
  CCustomCatalogItems* items = defined.project.GetDataDoc()->GetCustomCatalogItems();
  // The count before the import is also the index at which a new category will appear, since
  // additions go to the end.
  const int32_t before = items->GetCount();
  CImportLVDSummary summary;
  LoadLVD(&defined.project, lvtest::ReadAll(lvtest::DataFile("conflicts.lvd")), &summary);

  EXPECT_EQ(summary.GetCount(Sink::itCategory, Sink::irConflict), 3);
  EXPECT_EQ(summary.GetCount(Sink::itField, Sink::irConflict), 4);
  Lines conflicts;
  summary.GetDetails(Sink::irConflict, conflicts);
  // A category in parentheses is just a heading: its own result is of another kind, but fields
  // below it belong in this list. Audit was imported, so it has parentheses here and none in the
  // next list. Curly and straight quotes differ between the messages and are part of the compared
  // text.
  const Lines expectedConflicts = {
      {u"( Audit )", u""},
      {u"        Finding", u"This field already exists under 'Audit', but with a different property."},
      {u"Location", u"The category id (site) for this category already exists in the project."},
      {u"Site", u"This category already exists in the project, but with a different category id."},
      {u"( Supplier )", u""},
      {u"        Grade", u"The field id (rating) for this field already exists under \u2018Supplier\u2019."},
      {u"        Weight", u"This field already exists under \u2018Supplier\u2019, but with a different field id."},
      {u"        Weight", u"This field already exists under 'Supplier', but with a different property."},
  };
  EXPECT_EQ(conflicts, expectedConflicts);

  Lines imported;
  summary.GetDetails(Sink::irImported, imported);
  // Finding appears here and among the conflicts: Audit is new to the project, so the clash is
  // with the definition that the same import had just added.
  const Lines expectedImported = {
      // clang-format off
      {u"Audit", u""},          {u"        Finding", u""}, {u"( Project )", u""},
      {u"        Owner", u""},  {u"( Supplier )", u""},    {u"        Region", u""},
      // clang-format on
  };
  EXPECT_EQ(imported, expectedImported);

  Lines existing;
  summary.GetDetails(Sink::irExisting, existing);
  const Lines expectedExisting = {{u"( Project )", u""}, {u"        Margin", u""}, {u"Supplier", u""}};
  EXPECT_EQ(existing, expectedExisting);

  // Only the new category joined; the malformed and unknown elements created nothing.
  ASSERT_EQ(items->GetCount(), before + 1);
  CCustomCatalogItem* audit = items->GetAt(static_cast<uint32_t>(before));
  EXPECT_EQ(audit->GetItemFlag(IF_TYPE), u"_audit");
  EXPECT_EQ(audit->GetItemFlag(IF_CANCREATE), u"0");  // "true" is no number
  EXPECT_EQ(audit->GetItemFlag(IF_CANDELETE), u"1");
  EXPECT_EQ(audit->GetPropertyList(), std::vector<std::u16string>{u"_finding"});
  // The next two checks show that a conflict leaves the stored field as it was. The four fields
  // are the three from the setup and the imported _region.
  EXPECT_EQ(defined.supplier->GetPropertyFlag(u"_region", PF_LISTVALUES, nullptr), u"");
  EXPECT_EQ(defined.supplier->GetPropertyFlag(u"_weight", PF_DEFAULT, nullptr), u"");
  EXPECT_EQ(defined.supplier->GetPropertyList().size(), 4u);
}

TEST(DataDefinitionsTest, ABuiltInTypeWithoutCustomFieldsGetsAnItemForThem) {
  CProjectDocument project;
  CCustomCatalogItems* items = project.GetDataDoc()->GetCustomCatalogItems();
  const std::string text =
      "<DataDefinitions><Catalog Type=\"project\" BuiltIn=\"true\">"
      "<Property PropName=\"_owner\" UIName=\"Owner\" DataFormat=\"3\" ControlType=\"1\"/>"
      "<Property PropName=\"_sponsor\" UIName=\"Sponsor\" DataFormat=\"x\" ControlType=\"y\"/>"
      "</Catalog></DataDefinitions>";
  // The second field has codes that are no numbers: its data format becomes 0, but its control
  // type becomes 1, as the checks below expect.
  LoadLVD(&project, text, nullptr);  // no sink: imported all the same
  ASSERT_EQ(items->GetCount(), 1);
  CCustomCatalogItem* extension = items->GetAt(0);
  CCatalogItem* builtIn = project.GetDataStore()->GetCatalogItemByType(u"project");
  EXPECT_EQ(extension->GetItemFlag(IF_TYPE), u"project");
  // The element gives no display name, so the new item takes the name of the built-in type. The
  // plural stays empty.
  EXPECT_EQ(extension->GetItemFlag(IF_UINAME), builtIn->GetItemFlag(IF_UINAME));
  EXPECT_EQ(extension->GetItemFlag(IF_UINAMEPLURAL), u"");
  EXPECT_EQ(extension->GetPropertyList(), (std::vector<std::u16string>{u"_owner", u"_sponsor"}));
  EXPECT_EQ(extension->GetPropertyFlag(u"_sponsor", PF_DATAFORMAT, nullptr), u"0");
  EXPECT_EQ(extension->GetPropertyFlag(u"_sponsor", PF_CONTROLTYPE, nullptr), u"1");
  // The imported field can be reached through the built-in item too, where it is marked as custom.
  EXPECT_TRUE(builtIn->IsCustomProperty(u"_owner"));

  CImportLVDSummary none;
  // Text that breaks off inside a tag and empty text both end without a field report.
  LoadLVD(&project, "<DataDefinitions><Catalog", &none);
  LoadLVD(&project, "", &none);
  EXPECT_EQ(none.GetCount(Sink::itField, Sink::irImported) + none.GetCount(Sink::itField, Sink::irExisting), 0);
}

// A record of the sink: every report in order.
struct RecordingSink : IImportLVDEventSink {
  struct Report {
    EImportType type;
    EImportResult result;
    CImportDetail detail;
  };
  void OnImportItem(EImportType type, EImportResult result, CImportDetail detail) override {
    // The detail arrives by value, so it can be moved into the report without another copy.
    reports.push_back({type, result, std::move(detail)});
  }
  std::vector<Report> reports;
};

// Definitions whose DTD declares entities are refused as damaged: nothing is imported.
TEST(DataDefinitionsTest, DefinitionsThatDeclareEntitiesAreRefused) {
  CProjectDocument project;
  // Apart from the DTD and the reference to b, the catalog is one that would import, so the
  // refusal can be put down to the entities.
  const std::string text =
      "<!DOCTYPE DataDefinitions [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;\">]><DataDefinitions>"
      "<Catalog BuiltIn=\"false\" Type=\"_x\" UIName=\"X\" CollectionType=\"1\">"
      "<Property PropName=\"_p\" UIName=\"P\" DataFormat=\"3\" ControlType=\"5\"><Formula>&b;</Formula></Property>"
      "</Catalog></DataDefinitions>";
  RecordingSink sink;
  LoadLVD(&project, text, &sink);
  // The sink hears nothing, not even a conflict, because the refusal covers the whole document and
  // not single elements.
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_EQ(project.GetDataDoc()->GetCustomCatalogItems()->GetCount(), 0);
}

// The first category (and field) that shares the id or the name decides, in the order of
// the project, among those there before and those that the import adds; many categories
// and fields import in one pass each.
TEST(DataDefinitionsTest, TheFirstCategoryOrFieldSharingIdOrNameDecides) {
  CDefinedProject defined;  // _supplier "Supplier" (_rating Rating, _weight Weight, _score Score), _site "Site"
  std::string text =
      "<DataDefinitions>"
      "<Catalog BuiltIn=\"false\" Type=\"_site\" UIName=\"Supplier\" CollectionType=\"2\"/>"
      "<Catalog BuiltIn=\"false\" Type=\"_supplier\" UIName=\"Supplier\" CollectionType=\"1\">"
      "<Property PropName=\"_weight\" UIName=\"Rating\" DataFormat=\"3\" ControlType=\"1\"/>"
      "<Property PropName=\"_new\" UIName=\"Score\" DataFormat=\"3\" ControlType=\"1\"/>"
      "<Property PropName=\"_late\" UIName=\"Late\" DataFormat=\"3\" ControlType=\"2\">"
      "<ListValue Name=\"a\" Value=\"1\"/></Property>"
      "<Property PropName=\"_late2\" UIName=\"Late\" DataFormat=\"3\" ControlType=\"1\"/>"
      "<Property PropName=\"_late\" UIName=\"Late\" DataFormat=\"3\" ControlType=\"2\">"
      "<ListValue Name=\"a\" Value=\"1\"/></Property>"
      "<Property PropName=\"_score\" UIName=\"Fresh\" DataFormat=\"3\" ControlType=\"1\"/>"
      "</Catalog>"
      "<Catalog BuiltIn=\"false\" Type=\"_x\" UIName=\"Site\" CollectionType=\"1\"/>"
      "<Catalog BuiltIn=\"false\" Type=\"_n\" UIName=\"N\" CollectionType=\"2\"/>"
      "<Catalog BuiltIn=\"false\" Type=\"_n\" UIName=\"M\" CollectionType=\"2\"/>"
      "<Catalog BuiltIn=\"false\" Type=\"_m\" UIName=\"N\" CollectionType=\"2\"/>";
  const int many = 2000;
  std::string fields;
  for (int i = 0; i < many; ++i) {
    // For the first field the earlier number would be -1, but it is used only where i % 3 is 2, so
    // it never reaches the text.
    const std::string n = std::to_string(i), earlier = std::to_string(i - 1);
    // Every other category holds a single record, and a field for it.
    text += "<Catalog BuiltIn=\"false\" Type=\"_c" + n + "\" UIName=\"C" + n + "\" CollectionType=\"" +
            std::to_string(1 + i % 2) + "\">" +
            (i % 2 ? "<Property PropName=\"_v\" UIName=\"V\" DataFormat=\"3\" ControlType=\"1\"/>" : "") + "</Catalog>";
    // Every third field repeats the name of the one before under a new id.
    fields += "<Property PropName=\"_f" + n + "\" UIName=\"F" + (i % 3 == 2 ? earlier : n) +
              "\" DataFormat=\"3\" ControlType=\"" + (i % 2 ? "2" : "5") + "\"/>";
  }
  // The same field list goes into a new category and into the built-in project type, which is why
  // its counts are doubled below.
  text += "<Catalog BuiltIn=\"false\" Type=\"_fields\" UIName=\"Fields\" CollectionType=\"1\">" + fields + "</Catalog>";
  text += "<Catalog BuiltIn=\"true\" Type=\"project\">" + fields + "</Catalog></DataDefinitions>";
  RecordingSink sink;
  LoadLVD(&defined.project, text, &sink);

  struct Expected {
    Sink::EImportResult result;
    int code;
    const char16_t* existingId;
  };
  // The codes tell which part clashes. For categories, 1 is a known id with another name and 3 a
  // known name under another id; for fields these are 2 and 4. The existing id is filled in for
  // the category conflicts alone.
  const Expected first[] = {
      {Sink::irConflict, 3, u"_supplier"},  // the name of the first category, not the id of the second
      {Sink::irConflict, 4, u""},           // _weight "Rating": the name of _rating comes first
      {Sink::irConflict, 4, u""},           // _new "Score"
      {Sink::irImported, 0, u""},           // _late
      {Sink::irConflict, 4, u""},           // _late2: the name of _late, added just before
      {Sink::irExisting, 0, u""},           // _late again, the same
      {Sink::irConflict, 2, u""},           // _score "Fresh": the id alone
      {Sink::irExisting, 0, u""},           // the category _supplier
      {Sink::irConflict, 3, u"_site"},      // _x "Site"
      {Sink::irImported, 0, u""},           // _n "N"
      {Sink::irConflict, 1, u"_n"},         // _n "M": the id of the one just added
      {Sink::irConflict, 3, u"_n"},         // _m "N"
  };
  // Thousands of reports follow the listed ones, so this asks for at least that many before the
  // loop indexes into them.
  ASSERT_GE(sink.reports.size(), std::size(first));
  for (std::size_t i = 0; i < std::size(first); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sink.reports[i].result, first[i].result);
    EXPECT_EQ(sink.reports[i].detail.DetailCode, first[i].code);
    EXPECT_EQ(sink.reports[i].detail.ExistingCategoryId, first[i].existingId);
  }
  std::map<std::pair<int, int>, int> counts;
  for (const auto& report : sink.reports) ++counts[{report.type, report.result}];
  // Fields 2, 5, 8 and so on up to 1997 repeat a name, which makes 666 of 2000. Field _f2, for
  // example, is called F1 like _f1 and is refused.
  const int repeated = many / 3;
  // The new categories are _n, the 2000 from the loop and _fields, 2002 in all.
  EXPECT_EQ((counts[{Sink::itCategory, Sink::irImported}]), 1 + many + 1);
  // _late counts 1, the two lists 2 * (2000 - 666) = 2668, and the _v fields of the odd categories
  // 1000, together 3669.
  EXPECT_EQ((counts[{Sink::itField, Sink::irImported}]), 1 + 2 * (many - repeated) + many / 2);
  // The four are _weight, _new, _late2 and _score; the repeated names add 666 in each of the two
  // lists.
  EXPECT_EQ((counts[{Sink::itField, Sink::irConflict}]), 4 + 2 * repeated);
  CCatalogItem* extension = defined.project.GetDataStore()->GetCatalogItemByType(u"project")->GetAttachedCatalogItem();
  ASSERT_NE(extension, nullptr);
  // The 1 is _margin from the setup, which the import keeps: 1 + 2000 - 666 = 1335.
  EXPECT_EQ(extension->GetPropertyList().size(), 1u + many - repeated);
  // _f1 is a list field that came without choices, so its packed list is empty.
  EXPECT_EQ(extension->GetPropertyFlag(u"_f1", PF_LISTVALUES, nullptr), u"");
  // The single categories with a field got their record: _n had none, the others one each.
  CCustomDataItems* records = defined.project.GetDataDoc()->GetCustomDataItems();
  int singles = 0;
  // GetAt gives null past the last record, and that ends the loop. Calling rfind with position 0
  // tests for the prefix alone, so records of other categories are passed over.
  for (uint32_t i = 0; CCustomDataItem* record = records->GetAt(i); ++i)
    if (std::u16string(record->GetItemType()).rfind(u"_c", 0) == 0) ++singles;
  EXPECT_EQ(singles, many / 2);
}

TEST(DataDefinitionsTest, AFieldWithTheIdOfABuiltInFieldIsAConflict) {
  CProjectDocument project;
  CCatalogItem* builtIn = project.GetDataStore()->GetCatalogItemByType(u"project");
  // The label is read from the built-in field, so the test does not depend on its wording. It is
  // converted below because the definitions are UTF-8 text.
  const std::u16string nameLabel = builtIn->GetPropertyFlag(u"name", PF_UINAME, nullptr);
  const std::string text =
      "<DataDefinitions><Catalog Type=\"project\" BuiltIn=\"true\">"
      "<Property PropName=\"name\" UIName=\"Title\" DataFormat=\"3\" ControlType=\"1\"/>"
      "<Property PropName=\"name\" UIName=\"" +
      groundwork::ToUtf8(nameLabel) +
      "\" DataFormat=\"3\" ControlType=\"1\"/>"
      "<Property PropName=\"_title\" UIName=\"Title\" DataFormat=\"3\" ControlType=\"1\"/>"
      "</Catalog></DataDefinitions>";
  RecordingSink sink;
  LoadLVD(&project, text, &sink);
  ASSERT_EQ(sink.reports.size(), 3u);
  EXPECT_EQ(sink.reports[0].result, Sink::irConflict);
  // A built-in id under another name gives code 2. With the same name as well it gives 6, so even
  // a full match is refused and not taken as existing.
  EXPECT_EQ(sink.reports[0].detail.DetailCode, 2);
  EXPECT_EQ(sink.reports[1].result, Sink::irConflict);
  EXPECT_EQ(sink.reports[1].detail.DetailCode, 6);
  EXPECT_EQ(sink.reports[1].detail.ExistingFieldName, nameLabel);
  // "Title" is still free for _title, because the refused first element left nothing behind.
  EXPECT_EQ(sink.reports[2].result, Sink::irImported);
  // The built-in field keeps its key to itself.
  const std::vector<std::u16string> fields = builtIn->GetPropertyList();
  EXPECT_EQ(std::count(fields.begin(), fields.end(), u"name"), 1);
  EXPECT_TRUE(builtIn->IsCustomProperty(u"_title"));
}

}  // namespace
