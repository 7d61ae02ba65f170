// Stored form data XML from project files through the refresh of its fields and data
// tables from global data (twice: the first fill and the steady state), the row and column
// operations on its first table, the name and key collectors, pastes into and sorts of the
// first table, the field validation and the three hyperlink passes; the repeat-column
// look-up of an index of the fields is compared with the walk's. The store holds three
// records of the category "risk" with a text, a list, a date and a rich-text field.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/formulas/FormFieldIndex.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Diagnostics.h"

namespace {

struct CFuzzStore {
  CFuzzStore() {
    auto* category = new CCustomCatalogItem();
    category->SetItemFlag(IF_TYPE, u"risk");
    category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
    category->CreateProperty(u"name", u"name", u"name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    category->CreateProperty(u"level", u"level", u"level", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"");
    category->CreateProperty(u"due", u"due", u"due", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u"");
    category->CreateProperty(u"notes", u"notes", u"notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"",
                             u"");
    category->SetPropertyFlag(u"level", PF_LISTVALUES,
                              CCustomCatalogItem::MakeListValuesString({{u"Low", u"1"}, {u"High", u"2"}}).c_str());
    store.GetCatalogItems()->Add(category);
    const char16_t* names[] = {u"alpha", u"beta", u"o'brien"};
    for (int i = 0; i < 3; ++i) {
      auto item = std::make_unique<CCustomDataItem>(u"risk");
      item->AddCustomDataProperty(u"name", names[i]);
      item->AddCustomDataProperty(u"level", i == 1 ? u"1" : u"0");
      item->AddCustomDataProperty(u"due", i == 2 ? u"40000" : u"junk");
      item->AddCustomDataProperty(u"notes", u"<p>a <b>b</b></p>");
      store.GetDataItems()->Add(item.get());
      items.push_back(std::move(item));
    }
  }
  CDataStore store;
  std::vector<std::unique_ptr<CCustomDataItem>> items;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::ToleratePreconditionAsserts();
  static CFuzzStore* fuzzStore = new CFuzzStore();
  groundwork::XmlDocHandle doc(ParseXML(std::string(reinterpret_cast<const char*>(data), size).c_str(), -1));
  if (!doc) return 0;
  ExecuteSharedData(doc.get(), &fuzzStore->store);
  ExecuteSharedData(doc.get(), &fuzzStore->store);

  const std::u16string id = groundwork::FromUtf8(GetNodeAttrib(SimpleDoXPath("/Form/DataTable", doc.get()), "id"));
  for (int n : {0, 1, 2}) {
    AddRowToXMLDoc(doc.get(), id.c_str(), n, n == 2, nullptr);
    AddColumnToXMLDoc(doc.get(), id.c_str(), n, n == 2);
    DeleteRowFromXMLDoc(doc.get(), id.c_str(), n + 1);
    DeleteColumnFromXMLDoc(doc.get(), id.c_str(), n + 1);
  }
  UpdateDataTable(doc.get(), groundwork::ToUtf8(id).c_str(), &fuzzStore->store, nullptr);
  std::set<std::u16string> names;
  std::vector<std::u16string> list;
  GetFieldNames(doc.get(), names, kAnyFieldType, kAnyFieldForm);
  GetFieldNamesGlobal(doc.get(), list, kAnyFieldType, kAnyFieldForm);
  GetFieldNamesInDataTable(doc.get(), u"t", list, kAnyFieldType, kAnyFieldForm);
  std::vector<_xmlNode*> fields;
  SimpleDoXPath("//Field", doc.get(), fields);
  for (size_t i = 0; i < fields.size() && i < 64; ++i) GetFieldValue(fields[i], true);

  // Pastes at the first body field, by field id and into its repeating column, and sorts by
  // it: every body row stays, once.
  const std::u16string field =
      groundwork::FromUtf8(GetNodeAttrib(SimpleDoXPath("/Form/DataTable/Body/Row/*", doc.get()), "id"));
  const std::vector<std::vector<std::u16string>> block = {{u"1", u"x<&", u"2.5"}, {u"", u"3"}, {u"12/31/2020"}};
  std::u16string message;
  PopulateDataTable(doc.get(), id.c_str(), 2, -1, field.c_str(), block, message);
  PopulateDataTable(doc.get(), id.c_str(), 0, 2, field.c_str(), block, message);
  PopulateDataTable(doc.get(), id.c_str(), 1, 1, field.c_str(), {}, message);
  int rows = 0;
  int columns = 0;
  GetDataTableSize(doc.get(), groundwork::ToUtf8(id).c_str(), &rows, &columns);
  for (int position : {-1, 2}) {
    for (bool ascending : {true, false}) {
      SortDataTable(doc.get(), id.c_str(), field.c_str(), ascending, position);
      int sorted = 0;
      GetDataTableSize(doc.get(), groundwork::ToUtf8(id).c_str(), &sorted, &columns);
      FUZZ_CHECK(sorted == rows);
    }
  }
  const std::string name = GetNodeAttrib(SimpleDoXPath("//Field", doc.get()), "name");
  IsInsideRepeatRow(doc.get(), name.c_str());
  const bool inside = IsInsideRepeatCol(doc.get(), name.c_str(), groundwork::ToUtf8(id).c_str());
  // The index of the fields answers as the walk does, or declines.
  const std::optional<bool> indexed = CFormFieldIndex(doc.get()).HasRepeatColField(name, groundwork::ToUtf8(id));
  FUZZ_CHECK(!indexed || *indexed == inside);
  std::vector<std::pair<std::u16string, std::u16string>> grouping;
  GetGroupingFieldValue(doc.get(), id.c_str(), 1, grouping);
  message.clear();
  ValidateFieldData(doc.get(), message);

  static CProjectDocument* project = new CProjectDocument();
  UpdateHyperlinksInFormXML(doc.get(), u"k2", u"k1", u"Name {1}", project);
  UpdateHyperlinksInFormXML(doc.get(), u"", u"", u"", project);
  UpdateHyperlinksOnViewOpenXML(doc.get(), project);
  DeleteHyperlinksNodeFormXML(doc.get(), u"k2", project);
  // The same document read as a stylesheet: every element may be a link.
  UpdateHyperlinksInFormXSLT(doc.get(), u"k2", u"k1", u"Name {1}", project);
  UpdateHyperlinksOnViewOpenXSLT(doc.get(), project);
  DeleteHyperlinksNodeFormXSLT(doc.get(), u"", project);
  return 0;
}
