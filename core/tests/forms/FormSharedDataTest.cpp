// Fields and data tables of the form data XML filled from global data: the field fill,
// filters, binding look-ups, row and column synchronisation and the update entry points.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "core/tests/CustomCategoryKit.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"

using formtest::Attr;
using formtest::Count;
using formtest::Find;

namespace {

// Only the first part varies, so Guid(1) prints as {00000001-1111-2222-3344-5566778899AA}. The hex
// letters at the end let a test build the same id in another letter case.
constexpr GUID Guid(uint32_t n) { return GUID{n, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}}; }
// The id in the form the dataid attribute holds it, braces included. Key(n) belongs to the item
// made by AddItem(n, ...).
std::string Key(uint32_t n) { return groundwork::ToUtf8(groundwork::GUIDToString(Guid(n), /*withoutBraces=*/false)); }

// A catalog item that counts how often its lists are built.
class CCountingCatalogItem : public CTestCatalogItem {
 public:
  using CTestCatalogItem::CTestCatalogItem;
  // Lets a test prove that the cache spares the catalog a second build of the same list.
  int listReads = 0;

 protected:
  CListValues GetListValuesImpl(const char16_t* key) override {
    ++listReads;
    return CTestCatalogItem::GetListValuesImpl(key);
  }
};

// A store with the type "risk": name (text), cost (decimal), level (list of three), due
// (date), notes (memo), calc (formula), activity (list by value), and records of it.
class SharedDataTest : public ::testing::Test {
 protected:
  // Each property stands for one way a field can be filled or refused. The level list has three
  // entries, whose stored form is a zero-based index: a stored 1 means Mid, whose value is 2.
  void SetUp() override {
    catalog = new CCountingCatalogItem(u"risk");
    catalog->AddProperty(u"name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    catalog->AddProperty(u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
    catalog->AddProperty(u"count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    catalog->AddProperty(u"level", DATAFORMAT_INT, CONTROLTYPE_LIST);
    catalog->AddProperty(u"due", DATAFORMAT_DATE, CONTROLTYPE_DATE);
    catalog->AddProperty(u"notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    catalog->AddProperty(u"calc", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA);
    catalog->AddProperty(u"activity", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    catalog->AddProperty(u"owner", DATAFORMAT_GUID, CONTROLTYPE_SINGLE);
    catalog->lists[u"level"] = {{u"Low", u"1"}, {u"Mid", u"2"}, {u"High", u"3"}};
    // The value a1 occurs twice on purpose: a choice made by value must mark both entries.
    catalog->lists[u"activity"] = {{u"Draw", u"a1"}, {u"Check", u"a2"}, {u"Again", u"a1"}};
    store.GetCatalogItems()->Add(catalog);
  }

  // The fixture keeps the item alive and the store gets a plain pointer to it. The order of the
  // calls is the store order, on which the expected row and column orders rest.
  CTestDataItem* AddItem(uint32_t n, const std::u16string& name, const std::u16string& type = u"risk") {
    items.push_back(std::make_unique<CTestDataItem>(type, Guid(n)));
    CTestDataItem* item = items.back().get();
    item->Put(u"name", name);
    store.GetDataItems()->Add(item);
    return item;
  }

  // Replaces the previous document, so node pointers taken from it are dead afterwards. A failed
  // parse ends this helper but not the calling test.
  void Load(const std::string& xml) {
    doc = formtest::Parse(xml);
    ASSERT_TRUE(doc) << xml;
  }
  _xmlNode* Node(const std::string& expression) { return Find(doc.get(), expression); }
  std::string Value(const std::string& expression) { return GetNodeValue(Node(expression)); }
  // The texts of the field with the id in every body row, joined by "|".
  std::string Column(const char* id) {
    // A separator is added only once there is text before it, so leading empty cells leave no
    // trace: no row at all and one cleared row both give an empty string. Tests that care about
    // the difference count the rows as well.
    std::vector<std::string> values;
    GetDataFromXML(doc.get(), id, "T", "Body", values);
    std::string joined;
    for (const std::string& v : values) joined += (joined.empty() ? "" : "|") + v;
    return joined;
  }

  CDataStore store;
  CCountingCatalogItem* catalog = nullptr;
  std::vector<std::unique_ptr<CTestDataItem>> items;
  groundwork::XmlDocHandle doc;
};

// ---- Filling one field ----------------------------------------------------------------------

TEST_F(SharedDataTest, SingleValuesFormulaAndBindingChecks) {
  // The characters that XML reserves check that the fill escapes the value; unescaped, they would
  // break the field's content.
  CTestDataItem* item = AddItem(1, u"Leak <a&b>");
  item->Put(u"cost", u"12.5");
  item->Put(u"count", u"3");
  // A formula value may carry its error behind the marker. The fill splits it there: what comes
  // after the marker goes to the error attribute, and the cell shows a star instead of 42.
  item->Put(u"calc", std::u16string(u"42") + kFormulaErrorMessageMarker + u"Division by zero");
  Load(
      "<Form><Field id='a' datatype='text' dataform='single' datasrc='/risk/name'>old</Field>"
      "<Field id='b' datatype='decimal' dataform='single' datasrc='/risk/cost' invalid-datasrc='true'/>"
      "<Field id='c' datatype='integer' dataform='single' datasrc='/risk/name'>kept</Field>"
      "<Field id='d' datatype='decimal' dataform='single' datasrc='/risk/calc'/>"
      "<Field id='e' datatype='text' dataform='single' datasrc='/risk/unknown'>kept</Field>"
      "<Field id='f' datatype='text' dataform='single' default-value='dflt'/>"
      "<Field id='g' datatype='text' dataform='single'>typed</Field></Form>");
  for (const char* id : {"a", "b", "c", "d", "e", "f", "g"}) {
    PopulateFieldNode(Node(std::string("//Field[@id='") + id + "']"), item, nullptr);
  }
  EXPECT_EQ(Value("//Field[@id='a']"), "Leak <a&b>");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='a']", "dataid"), Key(1));
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='a']", "disabled"), "false");
  EXPECT_EQ(Value("//Field[@id='b']"), "12.5");
  // The field came with an invalid-datasrc mark from earlier. A binding that fits removes it, so
  // the mark reflects the latest fill.
  EXPECT_FALSE(NodeHasAttrib(Node("//Field[@id='b']"), "invalid-datasrc"));
  // A text property in an integer field, and an unknown property: marked, value kept.
  EXPECT_EQ(Value("//Field[@id='c']"), "kept");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='c']", "invalid-datasrc"), "true");
  EXPECT_EQ(Value("//Field[@id='e']"), "kept");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='e']", "invalid-datasrc"), "true");
  // Even a field whose binding failed is tied to the item; only its value is left alone.
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='e']", "dataid"), Key(1));
  // A formula with an error shows "*" and the error text.
  EXPECT_EQ(Value("//Field[@id='d']"), "*");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='d']", "error"), "Division by zero");
  item->Put(u"calc", u"42");
  PopulateFieldNode(Node("//Field[@id='d']"), item, nullptr);
  EXPECT_EQ(Value("//Field[@id='d']"), "42");
  // Once the formula works again the attribute stays but is emptied, so code reading it has to
  // test its text, not its presence.
  EXPECT_TRUE(NodeHasAttrib(Node("//Field[@id='d']"), "error"));
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='d']", "error"), "");
  // Unbound fields take their default only when empty.
  EXPECT_EQ(Value("//Field[@id='f']"), "dflt");
  EXPECT_EQ(Value("//Field[@id='g']"), "typed");

  // Without an item: cleared and disabled, the marks stay.
  PopulateFieldNode(Node("//Field[@id='c']"), nullptr, nullptr);
  // The clearing also hits the value that the failed binding had kept. Without an item the binding
  // is not checked again, which is why the mark remains.
  EXPECT_EQ(Value("//Field[@id='c']"), "");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='c']", "dataid"), "");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='c']", "disabled"), "true");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='c']", "invalid-datasrc"), "true");
  // A null field node is accepted and ignored.
  PopulateFieldNode(nullptr, item, nullptr);
}

TEST_F(SharedDataTest, DateFill) {
  CTestDataItem* item = AddItem(1, u"x");
  // Stored dates are day numbers counted from 1899-12-30, so -1 is the day before that. The
  // fraction .75 is a time of day and is dropped. A comma, a word or a number beyond 2958465, the
  // last day of 9999, leaves the field as it was, while an empty value clears it.
  struct Case {
    const char16_t* stored;
    const char* shown;
  } cases[] = {{u"40000", "2009-07-06"}, {u"40000.75", "2009-07-06"}, {u"40,000", "before"},
               {u"soon", "before"},      {u"3000000", "before"},      {u"", ""},
               {u"-1", "1899-12-29"},    {u"2958465", "9999-12-31"}};
  for (const Case& c : cases) {
    // A fresh field for each case, so that the text before can only survive where the fill refused
    // the stored value.
    Load("<Form><Field datatype='date' dataform='single' datasrc='/risk/due'>before</Field></Form>");
    item->Put(u"due", c.stored);
    PopulateFieldNode(Node("//Field"), item, nullptr);
    EXPECT_EQ(Value("//Field"), c.shown) << lvtest::Utf8(c.stored);
  }
}

TEST_F(SharedDataTest, ListFillWithAndWithoutCache) {
  CTestDataItem* item = AddItem(1, u"x");
  Load(
      "<Form><Field id='L' datatype='integer' dataform='list' datasrc='/risk/level' dataid='' x='y'>"
      "<Item value='9'>Nine</Item></Field>"
      "<Field id='M' datatype='integer' dataform='list' datasrc='/risk/level'/>"
      "<Field id='A' datatype='text' dataform='list' datasrc='/risk/activity'/></Form>");
  // Each digit tells whether the entry at that place is selected. The stored value is a zero-based
  // index: 1 selects the second of three. -1 and 7 select nothing, while an empty or unreadable
  // value counts as 0 and selects the first.
  struct Case {
    const char16_t* stored;
    const char* selected;
  } cases[] = {{u"1", "010"}, {u"-1", "000"}, {u"7", "000"}, {u"", "100"}, {u"x", "100"}};
  for (const Case& c : cases) {
    item->Put(u"level", c.stored);
    _xmlNode* before = Node("//Field[@id='L']");
    PopulateFieldNode(before, item, nullptr);
    // The node is looked up again rather than reused, because the fill may put a new element in
    // its place. The attribute x shows that foreign attributes come through.
    _xmlNode* after = Node("//Field[@id='L']");
    std::string selected;
    for (_xmlNode* entry : formdoc::ElementChildren(after))
      selected += GetNodeAttrib(entry, "selected") == "true" ? '1' : '0';
    EXPECT_EQ(selected, c.selected) << lvtest::Utf8(c.stored);
    EXPECT_EQ(GetNodeAttrib(after, "x"), "y");
    EXPECT_EQ(GetNodeAttrib(after, "dataid"), Key(1));
  }
  EXPECT_EQ(Value("//Field[@id='L']/Item[3]"), "High");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='L']/Item[3]", "value"), "3");

  // The activity is read by value: every list value equal to it is chosen.
  item->Put(u"activity", u"a1");
  PopulateFieldNode(Node("//Field[@id='A']"), item, nullptr);
  // Draw and Check differ in value, but Draw and Again are both a1, which makes two selected
  // entries.
  EXPECT_EQ(Count(doc.get(), "//Field[@id='A']/Item[@selected='true']"), 2);

  // With a cache the catalog builds the list once and later changes are not seen.
  ListValuesCache cache;
  const int reads = catalog->listReads;
  PopulateFieldNode(Node("//Field[@id='L']"), item, &cache);
  // The change falls between the two fills. M is another field but bound to the same property, so
  // it gets the three cached entries and not the single new one. A cache should therefore live no
  // longer than one pass.
  catalog->lists[u"level"] = {{u"Only", u"1"}};
  PopulateFieldNode(Node("//Field[@id='M']"), item, &cache);
  EXPECT_EQ(catalog->listReads, reads + 1);
  EXPECT_EQ(Count(doc.get(), "//Field[@id='M']/Item"), 3);

  // Cleared without an item: a bound list loses its items, a fixed one its selection.
  PopulateFieldNode(Node("//Field[@id='M']"), nullptr, nullptr);
  // The entries of a bound list come from the catalog, so without an item they go. The fixed list
  // below has no datasrc, and its entries could not be restored.
  EXPECT_EQ(Count(doc.get(), "//Field[@id='M']/Item"), 0);
  Load("<Form><Field dataform='list' datatype='text'><Item selected='true'>a</Item><Item>b</Item></Field></Form>");
  PopulateFieldNode(Node("//Field"), nullptr, nullptr);
  EXPECT_EQ(Count(doc.get(), "//Field/Item"), 2);
  EXPECT_EQ(Count(doc.get(), "//Field/Item[@selected]"), 0);
}

TEST_F(SharedDataTest, RichTextAndRepeatingBodyCells) {
  CTestDataItem* item = AddItem(1, u"x");
  item->Put(u"notes", u"<p>Hello <b>there</b></p>");
  Load(
      "<Form><Field id='R' datatype='richtext' dataform='single' datasrc='/risk/notes'><p>old</p></Field>"
      "<DataTable id='T'><Header><Row><Field id='H' repeatcol='false' datatype='text' dataform='single' "
      "datasrc='/risk/name'/></Row></Header><Body><Row><Field id='B' repeatcol='false' datatype='text' "
      "dataform='single' datasrc='/risk/name'>typed</Field></Row></Body></DataTable></Form>");
  PopulateFieldNode(Node("//Field[@id='R']"), item, nullptr);
  // The stored markup became child elements of the field; as escaped text it would leave nothing
  // for this path to find.
  EXPECT_EQ(Value("//Field[@id='R']/p/b"), "there");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='R']", "dataid"), Key(1));
  // Any non-empty repeatcol marks a repeating cell: in the body only enabled, in the header filled.
  PopulateFieldNode(Node("//Field[@id='B']"), item, nullptr);
  PopulateFieldNode(Node("//Field[@id='H']"), item, nullptr);
  EXPECT_EQ(Value("//Field[@id='B']"), "typed");
  // The missing dataid matters: a repeating body cell that carried an id would be taken by the
  // look-ups for a column bound to that item.
  EXPECT_FALSE(NodeHasAttrib(Node("//Field[@id='B']"), "dataid"));
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='B']", "disabled"), "false");
  EXPECT_EQ(Value("//Field[@id='H']"), "x");
}

TEST_F(SharedDataTest, BindingRules) {
  // Data type and data form must both fit. The rows with odd values show what is not looked at: a
  // date property takes any dataform, a memo field needs only richtext, and a GUID property takes
  // any datatype. A formula is accepted in a single field but not in a list.
  struct Case {
    const char16_t* property;
    const char* dataType;
    const char* dataForm;
    bool fits;
  } cases[] = {
      // clang-format off
      {u"name", "text", "single", true},     {u"name", "integer", "single", false}, {u"name", "text", "list", false},
      {u"cost", "decimal", "single", true},  {u"cost", "integer", "single", false}, {u"count", "integer", "single", true},
      {u"calc", "decimal", "single", true},  {u"calc", "decimal", "list", false},   {u"level", "integer", "list", true},
      {u"level", "text", "list", false},     {u"due", "date", "anything", true},    {u"due", "text", "single", false},
      {u"notes", "richtext", "", true},      {u"notes", "text", "single", false},   {u"owner", "anything", "single", true},
      {u"unknown", "text", "single", false},
      // clang-format on
  };
  for (const Case& c : cases) {
    Load(std::string("<Form><Field datatype='") + c.dataType + "' dataform='" + c.dataForm + "'/></Form>");
    EXPECT_EQ(ValidateFieldDataSrc(Node("//Field"), catalog, c.property), c.fits) << lvtest::Utf8(c.property);
    // The check also writes its answer to the field: the mark is there exactly when the result is
    // false.
    EXPECT_EQ(NodeHasAttrib(Node("//Field"), "invalid-datasrc") != nullptr, !c.fits);
  }
  EXPECT_FALSE(ValidateFieldDataSrc(Node("//Field"), nullptr, u"name"));
  // A type without a catalog item cannot be bound, so the field is marked in that case too.
  EXPECT_EQ(Attr(doc.get(), "//Field", "invalid-datasrc"), "true");
  EXPECT_FALSE(ValidateFieldDataSrc(nullptr, catalog, u"name"));
}

TEST_F(SharedDataTest, SharedFieldsTakeTheFirstItemOfTheirType) {
  // An item of another type is put in first, so taking simply the first item of the store would
  // give the wrong name.
  AddItem(1, u"other type", u"issue");
  AddItem(2, u"first");
  AddItem(3, u"second");
  Load(
      "<Form><Field id='a' datatype='text' dataform='single' datasrc='/risk/name'/>"
      "<Field id='n' datatype='text' dataform='single' datasrc='/none/name' dataid='{K}' disabled='true'>keep</Field>"
      "<DataTable><Header><Row><Field id='h' datatype='text' dataform='single' datasrc='/risk/name'/>"
      "<Field id='r' repeatcol='true' datatype='text' dataform='single' datasrc='/risk/name'/></Row></Header>"
      "<Body><Row><Field id='b' datatype='text' dataform='single' datasrc='/risk/name'/></Row></Body>"
      "<Footer><Row><Field id='f' datatype='text' dataform='single' datasrc='/risk/name'/></Row></Footer>"
      "</DataTable></Form>");
  // With either argument null nothing is filled, as the empty value below confirms.
  PopulateSharedFields(doc.get(), nullptr);
  PopulateSharedFields(nullptr, &store);
  EXPECT_EQ(Value("//Field[@id='a']"), "");
  PopulateSharedFields(doc.get(), &store);
  EXPECT_EQ(Value("//Field[@id='a']"), "first");
  EXPECT_EQ(Value("//Field[@id='h']"), "first");
  EXPECT_EQ(Value("//Field[@id='f']"), "first");
  // Repeating header cells and body cells stay empty here, because the column pass and the row
  // pass decide which item each of them shows.
  EXPECT_EQ(Value("//Field[@id='r']"), "");
  EXPECT_EQ(Value("//Field[@id='b']"), "");
  // No item and no catalog entry has the type none. The field is then skipped entirely, without
  // the clearing that a missing item would otherwise bring.
  EXPECT_EQ(Value("//Field[@id='n']"), "keep");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='n']", "dataid"), "{K}");
  EXPECT_EQ(Attr(doc.get(), "//Field[@id='n']", "disabled"), "true");
}

// ---- Filters --------------------------------------------------------------------------------------

TEST_F(SharedDataTest, FilterOperatorsByDataFormat) {
  CTestDataItem* item = AddItem(1, u"Testing");
  item->Put(u"cost", u"2.5");
  item->Put(u"due", u"40000");
  item->Put(u"activity", u"a1");  // the kind answers list values as text here
  item->Put(u"notes", u"<p>Plain <b>Words</b></p>");
  item->Put(u"owner", u"{AB}");
  // Dates in the user's short form (4-digit years in both test locales).
  std::u16string dueDate, laterDate;
  // Filter values for dates are written as the user types them, whereas the item stores a day
  // number. The test therefore formats days 40000 and 40001 with the current user locale instead
  // of fixing a text.
  ASSERT_TRUE(groundwork::ConvertDateToStr(40000, u"ddddd", dueDate, LOCALE_USER_DEFAULT));
  ASSERT_TRUE(groundwork::ConvertDateToStr(40001, u"ddddd", laterDate, LOCALE_USER_DEFAULT));
  const std::u16string id = groundwork::GUIDToString(Guid(1), /*withoutBraces=*/false);
  // Text ignores letter case, GUIDs do not. An empty value is contained in every text, so
  // does-not-contain fails for it. Numbers are compared as doubles, so 2.5000000000000001 equals
  // 2.5. IN disregards the key and looks for the item's braced id anywhere in the value: extra
  // characters around it do no harm, but the 36 characters without braces are not found.
  struct Case {
    std::u16string key, op, value;
    bool holds;
  } cases[] = {
      // clang-format off
      {u"name", u"=", u"testing", true},         {u"name", u"<>", u"TESTING", false},
      {u"name", u"starts", u"TEST", true},       {u"name", u"starts", u"Testing more", false},
      {u"name", u"ends", u"ing", true},          {u"name", u"contains", u"", true},
      {u"name", u"does-not-contain", u"", false}, {u"name", u"does-not-contain", u"x", true},
      {u"name", u"missing", u"", false},         {u"name", u"non-missing", u"", true},
      {u"name", u">", u"a", false},              {u"notes", u"contains", u"plain words", true},
      {u"activity", u"=", u"A1", true},            {u"cost", u"=", u"2.5000000000000001", true},
      {u"cost", u">=", u"2.5", true},            {u"cost", u"<=", u"2.5", true},
      {u"cost", u">", u"2", true},               {u"cost", u"<", u"2", false},
      {u"cost", u"<>", u"3", true},              {u"cost", u"=", u"2,5", false},
      {u"cost", u"missing", u"", false},         {u"cost", u"starts", u"2", false},
      {u"due", u"=", dueDate, true},             {u"due", u"<", laterDate, true},
      {u"due", u">", laterDate, false},          {u"due", u"=", u"no date", false},
      {u"owner", u"=", u"{AB}", true},           {u"owner", u"=", u"{ab}", false},
      {u"owner", u"<>", u"{ab}", true},          {u"owner", u"contains", u"A", false},
      // clang-format on
      {u"dataid", u"IN", u"'" + id + u",{X}'", true},
      {u"anything", u"IN", u"x" + id + u"y", true},
      {u"dataid", u"IN", id.substr(1, 36), false},
      {u"unknown", u"=", u"", false},
      {u"name", u"", u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoesDataItemPassFilter({{c.key, c.op, c.value}}, item), c.holds)
        << lvtest::Utf8(c.key) << ' ' << lvtest::Utf8(c.op) << ' ' << lvtest::Utf8(c.value);
  }
  // Conditions are joined by OR; an empty list and an item without catalog never pass.
  EXPECT_TRUE(DoesDataItemPassFilter({{u"name", u"=", u"no"}, {u"name", u"=", u"Testing"}}, item));
  // No condition means no match here. Showing all items when there is no filter is decided one
  // level up, in DoesItemGetRow and DoesItemGetColumn.
  EXPECT_FALSE(DoesDataItemPassFilter({}, item));
  CTestDataItem* stray = AddItem(2, u"Testing", u"notype");
  // The value names this very item, yet the test fails because its type has no catalog item.
  EXPECT_FALSE(DoesDataItemPassFilter({{u"dataid", u"IN", groundwork::GUIDToString(Guid(2), false)}}, stray));
  EXPECT_FALSE(DoesDataItemPassFilter({{u"name", u"non-missing", u""}}, nullptr));
  // A stored value that is no number fails.
  item->Put(u"cost", u"n/a");
  // Not equal would hold if an unreadable number were simply treated as different from 1. Instead
  // the condition fails whatever the operator.
  EXPECT_FALSE(DoesDataItemPassFilter({{u"cost", u"<>", u"1"}}, item));
}

TEST_F(SharedDataTest, SelectionRules) {
  CTestDataItem* item = AddItem(1, u"b-item");
  const CFilters passing{{u"name", u"starts", u"b"}}, failing{{u"name", u"starts", u"a"}}, none;
  const CFilters listed{{u"dataid", u"IN", groundwork::GUIDToString(Guid(1), /*withoutBraces=*/false)}};
  // Mode all ignores both filters. Without any filter an item is shown unless the mode is manual.
  // Rows and columns differ in one case: when the automatic filter fails and the manual one
  // passes, the item gets a column but no row. A lone manual filter that fails hides the item.
  struct Case {
    const char16_t* mode;
    const CFilters& automatic;
    const CFilters& manual;
    bool row, column;
  } cases[] = {
      // clang-format off
      {u"all", failing, failing, true, true},   {u"", none, none, true, true},
      {u"manual", none, none, false, false},    {u"manual", none, listed, true, true},
      {u"", passing, none, true, true},         {u"", failing, none, false, false},
      {u"", failing, listed, false, true},      {u"", none, failing, false, false},
      {u"manual", passing, none, true, true},   {u"All", none, none, true, true},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoesItemGetRow(c.automatic, c.manual, c.mode, item), c.row) << lvtest::Utf8(c.mode);
    EXPECT_EQ(DoesItemGetColumn(c.automatic, c.manual, c.mode, item), c.column) << lvtest::Utf8(c.mode);
  }
}

// ---- Binding look-ups -------------------------------------------------------------------------

TEST_F(SharedDataTest, BindingLookups) {
  // Row 1 has {A} in its second cell, row 2 has no id, row 3 has {b} and two repeating cells, the
  // latter with {C}, and row 4 has {A} again. The loose text between the rows shows that places
  // are counted in elements, not in nodes.
  Load(
      "<Form><DataTable id='T'><Header><Row><Field repeatcol='true'/></Row></Header><Body>"
      "<Row><Field dataid=''/><Field dataid='{A}'/></Row>text<Row><Field dataid=''/></Row>more"
      "<Row><Field dataid='{b}'/><Field repeatcol='true' dataid=''/><Field repeatcol='true' dataid='{C}'/></Row>"
      "<Row><Field dataid='{A}'/></Row></Body>"
      "<Footer><Row><Field repeatcol='true' dataid='{F}'/></Row></Footer></DataTable></Form>");
  _xmlNode* table = Node("//DataTable");
  // Rows are counted from 1. Row 5 does not exist and 0 is out of range, and both simply give
  // false.
  EXPECT_TRUE(DoesBodyRowHaveDataID(table, 1));
  EXPECT_FALSE(DoesBodyRowHaveDataID(table, 2));
  EXPECT_FALSE(DoesBodyRowHaveDataID(table, 5));
  EXPECT_FALSE(DoesBodyRowHaveDataID(table, 0));
  EXPECT_TRUE(DoesSectionColHaveDataID(table, u"Body", 2));  // rows with fewer cells skipped
  EXPECT_FALSE(DoesSectionColHaveDataID(table, u"Body", 1));
  EXPECT_FALSE(DoesSectionColHaveDataID(table, u"Header", 1));
  EXPECT_FALSE(DoesSectionColHaveDataID(table, u"Body", 0));
  EXPECT_TRUE(DoesColHaveDataID(table, 1));  // the footer's
  EXPECT_FALSE(DoesColHaveDataID(table, 3));

  DataIDIndex index;
  MapDataIDsToRows(table, index);
  // {A} is in rows 1 and 4, and the later row overwrites the earlier one in the index. Ids in
  // repeating cells are entered as well, hence {C} for row 3.
  EXPECT_EQ(index, (DataIDIndex{{u"{A}", 4}, {u"{C}", 3}, {u"{b}", 3}}));  // text between rows not counted
  int row = -7;
  EXPECT_TRUE(FindDataIDRow(table, u"{A}", row, &index));
  // The index and the direct search disagree on a repeated id: the index gives row 4, the search
  // the first hit, row 1. They also differ on letter case, so a caller cannot swap one for the
  // other freely.
  EXPECT_EQ(row, 4);
  EXPECT_TRUE(FindDataIDRow(table, u"{A}", row, nullptr));
  EXPECT_EQ(row, 1);  // the first without the index
  EXPECT_FALSE(FindDataIDRow(table, u"{B}", row, &index));
  EXPECT_TRUE(FindDataIDRow(table, u"{B}", row, nullptr));  // letter case ignored
  EXPECT_EQ(row, 3);
  row = -7;
  EXPECT_FALSE(FindDataIDRow(table, u"{Z}", row, nullptr));
  // When nothing is found the output keeps its old value, so the return value must be tested
  // first.
  EXPECT_EQ(row, -7);

  DataIDIndex columns;
  MapDataIDsToCols(table, columns);
  // Places count repeating cells alone: {C} is in the third cell of its row but in the second
  // repeating one. The footer contributes {F}.
  EXPECT_EQ(columns, (DataIDIndex{{u"{C}", 2}, {u"{F}", 1}}));
  int column = 0;
  EXPECT_TRUE(FindDataIDCol(table, u"{C}", column, nullptr));
  EXPECT_EQ(column, 2);
  // Unlike the row search without an index, the column search respects letter case.
  EXPECT_FALSE(FindDataIDCol(table, u"{c}", column, nullptr));
  // {A} occurs in ordinary cells only, and those bind rows, not columns.
  EXPECT_FALSE(FindDataIDCol(table, u"{A}", column, nullptr));
  std::set<std::u16string> rowKeys, colKeys;
  CollectRowDataIDs(table, rowKeys);
  CollectColDataIDs(table, colKeys);
  // The two sets divide the cells by repeatcol: {C} is missing from the row keys although it is in
  // a body row. Empty ids are collected too.
  EXPECT_EQ(rowKeys, (std::set<std::u16string>{u"", u"{A}", u"{b}"}));
  EXPECT_EQ(colKeys, (std::set<std::u16string>{u"", u"{C}", u"{F}"}));
}

// ---- Row and column synchronisation -----------------------------------------------------

// A body row whose name field shows the item of the key (none when empty).
std::string BodyRow(const std::string& key, const std::string& text = "") {
  // The key is written to the name cell alone; the list cell starts without a dataid and gets one
  // when the row is filled.
  return "<Row><Field id='N' datatype='text' dataform='single' datasrc='/risk/name' dataid='" + key + "'>" + text +
         "</Field><Field id='L' datatype='integer' dataform='list' datasrc='/risk/level' default-value=''/></Row>";
}
std::string RowTable(const std::string& attributes, const std::string& rows) {
  // The attributes go on the table element, where the passes read the binding, the mode and the
  // filters.
  return "<Form><DataTable id='T' " + attributes + "><Header/><Body>" + rows + "</Body><Footer/></DataTable></Form>";
}

TEST_F(SharedDataTest, RowsFollowTheItemsInStoreOrder) {
  AddItem(1, u"one");
  AddItem(2, u"two")->Put(u"level", u"2");
  AddItem(3, u"three");
  AddItem(9, u"other", u"issue");
  // The unbound row serves as the pattern for the new rows and does not survive itself: three
  // items give three rows, not four.
  Load(RowTable("datasrc-row='/risk/name'", BodyRow("", "unbound")));
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Column("N"), "one|two|three");
  // Item two stores the index 2, which is the third entry, High, with the value 3.
  EXPECT_EQ(Count(doc.get(), "//Body/Row[2]/Field[@id='L']/Item[@selected='true' and @value='3']"), 1);
  EXPECT_EQ(Attr(doc.get(), "//Body/Row[3]/Field[@id='N']", "dataid"), Key(3));
  // Three rows with two cells each make 6, so both cells of every new row are marked.
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field[@modified='true']"), 6);

  // Steady state: nothing changes.
  const std::string settled = GetXML(doc.get());
  ExecuteSharedData(doc.get(), &store);
  // A second pass over unchanged input must leave the XML identical to the last character,
  // including the modified marks.
  EXPECT_EQ(GetXML(doc.get()), settled);

  // Items that stop passing lose their rows; the last row stays, cleared and disabled.
  SetNodeAttrib(Node("//DataTable"), "filter-row", "name starts t");
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Column("N"), "two|three");
  // New items come last even when the store has them first; rows are never reordered.
  SetNodeAttrib(Node("//DataTable"), "filter-row", "");
  ExecuteSharedData(doc.get(), &store);
  // Rows that are already bound keep their place, and one, which lost its row to the filter, is
  // appended as if it were new.
  EXPECT_EQ(Column("N"), "two|three|one");
  SetNodeAttrib(Node("//DataTable"), "filter-row", "name = nothing");
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Column("N"), "");
  // The last row is kept as the pattern from which later passes copy. Removed, it would leave a
  // table that can never grow again.
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 1);
  // Both cells of the remaining row lose their item, so the row counts as unbound from here on.
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field[@disabled='true' and @dataid='']"), 2);
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field[@id='L']/Item"), 0);
}

// A settled table (a pass has changed nothing) follows every later change of what it shows:
// of the items, of their values, of the table's filters and mode, of the category's fields
// and list values, and of the cells themselves.
TEST_F(SharedDataTest, SettledTableFollowsEveryChangeOfItsInputs) {
  struct Case {
    const char* what;
    // Runs after the table has settled. The lambdas capture by reference and read doc and items
    // when called, because each round loads a new document and creates new items.
    std::function<void()> change;
    const char* names;  // the name column afterwards
    std::string match;  // an expression that must then find exactly `count` nodes, if any
    int count;
  };
  // An untouched copy of the list, from which each round restores what an earlier case changed in
  // the catalog.
  const CListValues levels = {{u"Low", u"1"}, {u"Mid", u"2"}, {u"High", u"3"}};
  const std::string selected = "//Body/Row[1]/Field[@id='L']/Item[@selected='true']";
  const std::vector<Case> cases = {
      {"an item added", [&] { AddItem(3, u"three"); }, "one|two|three", "//Body/Row[3]/Field[@dataid]", 2},
      {"an item removed", [&] { store.GetDataItems()->Remove(items[1].get()); }, "one", "//Body/Row", 1},
      {"a value", [&] { items[1]->Put(u"name", u"deux"); }, "one|deux", "", 0},
      {"a list choice", [&] { items[0]->Put(u"level", u"2"); }, "one|two", selected + "[@value='3']", 1},
      {"a filter", [&] { SetNodeAttrib(Node("//DataTable"), "filter-row", "name starts t"); }, "two", "", 0},
      {"the data mode", [&] { SetNodeAttrib(Node("//DataTable"), "datamode-row", "manual"); }, "", "//Body/Row", 1},
      {"a field's control type",
       [&] {
         // The flag is a text of one character, the digit of the control type. The binding check
         // then refuses the list field in both rows, while the name column is unaffected.
         catalog->GetProperty(u"level")->SetPropertyFlag(
             PF_CONTROLTYPE, std::u16string(1, char16_t(u'0' + CONTROLTYPE_SINGLE)).c_str());
       },
       "one|two", "//Body/Row/Field[@id='L' and @invalid-datasrc='true']", 2},
      {"a list's names",
       [&] {
         catalog->lists[u"level"] = {{u"Low", u"1"}, {u"Mitt\u00e9", u"2"}, {u"High", u"3"}};
       },
       "one|two", "//Body/Row/Field[@id='L']/Item[2][.='Mitt\xc3\xa9']", 2},
      {"a list's values",
       [&] {
         catalog->lists[u"level"] = {{u"Low", u"1"}, {u"Mid", u"20"}, {u"High", u"3"}};
       },
       "one|two", "//Body/Row/Field[@id='L']/Item[@value='20']", 2},
      {"a list growing", [&] { catalog->lists[u"level"].emplace_back(u"Top", u"4"); }, "one|two",
       "//Body/Row/Field[@id='L' and count(Item)=4]", 2},
      {"a cell typed over", [&] { SetNodeValue(Node("//Body/Row[2]/Field[@id='N']"), "typed", /*escape=*/true); },
       "one|two", "", 0},
      {"a choice cleared in the page", [&] { RemoveNodeAttrib(Node(selected), "selected"); }, "one|two",
       selected + "[@value='1']", 1},
      {"an item's row given away", [&] { SetNodeAttrib(Node("//Body/Row[1]/Field[@id='N']"), "dataid", ""); },
       "one|two", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store holds plain pointers, so the items are taken out before clear() destroys them. One
    // case has already removed its second item by then.
    for (auto& item : items) store.GetDataItems()->Remove(item.get());
    items.clear();
    catalog->lists[u"level"] = levels;
    // Undoes the case that turned the list into a single value; otherwise the later rounds would
    // start with a refused binding.
    catalog->GetProperty(u"level")->SetPropertyFlag(PF_CONTROLTYPE,
                                                    std::u16string(1, char16_t(u'0' + CONTROLTYPE_LIST)).c_str());
    AddItem(1, u"one");
    AddItem(2, u"two");
    Load(RowTable("datasrc-row='/risk/name'", BodyRow("", "unbound")));
    ExecuteSharedData(doc.get(), &store);
    const std::string settled = GetXML(doc.get());
    ExecuteSharedData(doc.get(), &store);
    // Asserted, not just expected: the case is about a table for which a pass had nothing to do,
    // where a shortcut that skips unchanged tables could wrongly apply.
    ASSERT_EQ(GetXML(doc.get()), settled);
    ASSERT_EQ(Column("N"), "one|two");
    // Item one has no level, which counts as index 0, so Low with the value 1 is selected. Several
    // cases measure their change against this.
    ASSERT_EQ(Count(doc.get(), selected + "[@value='1']"), 1);

    c.change();
    ExecuteSharedData(doc.get(), &store);
    EXPECT_EQ(Column("N"), c.names);
    // An empty expression means that the name column says enough for this case.
    if (!c.match.empty()) {
      EXPECT_EQ(Count(doc.get(), c.match), c.count) << c.match;
    }
    // And the table is settled again.
    const std::string refreshed = GetXML(doc.get());
    ExecuteSharedData(doc.get(), &store);
    // One pass must be enough to take in the change; a second one that still altered something
    // would show it was left half done.
    EXPECT_EQ(GetXML(doc.get()), refreshed);
  }
}

TEST_F(SharedDataTest, RowPassEdgeCases) {
  AddItem(1, u"one");
  AddItem(2, u"two");
  // Manual mode without filters: one row remains, cleared.
  Load(RowTable("datasrc-row='/risk/name' datamode-row='manual'", BodyRow(Key(1), "one") + BodyRow(Key(2), "two")));
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Column("N"), "");
  // Manual mode without any filter picks no item. Both rows were bound, so one goes and the last
  // is cleared.
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 1);
  // A manual list shows the listed items.
  SetNodeAttrib(Node("//DataTable"), "filter-row-manual", ("dataid IN '" + Key(2) + "'").c_str());
  ExecuteSharedData(doc.get(), &store);
  // The cleared row from the pass before is the pattern for the new one, which is why it had to
  // stay.
  EXPECT_EQ(Column("N"), "two");

  // No binding any more: bound rows go, the last is cleared, unbound rows stay.
  Load(RowTable("", BodyRow(Key(1), "one") + BodyRow("", "free") + BodyRow(Key(2), "two")));
  ExecuteSharedData(doc.get(), &store);
  // With an unbound row left there is no need to keep a bound one, so both go and the user's own
  // row is untouched.
  EXPECT_EQ(Column("N"), "free");
  Load(RowTable("", BodyRow(Key(1), "one")));
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Column("N"), "");
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 1);

  // No body row to copy: nothing is added. No catalog item: bound rows go all the same.
  Load(RowTable("datasrc-row='/risk/name'", ""));
  ExecuteSharedData(doc.get(), &store);
  // Both items pass, but new rows are copies of an existing one, and an empty body offers none.
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 0);
  // No catalog item has the type ghost, so no item can claim a row and the two bound ones are
  // handled like rows whose items are gone.
  Load(RowTable("datasrc-row='/ghost/name'", BodyRow(Key(1), "one") + BodyRow(Key(2), "two")));
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Column("N"), "");
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 1);

  // The orphan search ignores letter case in the id, the index does not: a row whose id
  // differs in case is refilled as new and the old one deleted.
  std::string lower = Key(1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char may have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Load(RowTable("datasrc-row='/risk/name'", BodyRow(lower, "old")));
  ExecuteSharedData(doc.get(), &store);
  // Both items end up with one row each and the text old is gone, so the differing case causes no
  // duplicate.
  EXPECT_EQ(Column("N"), "one|two");
}

// A table bound by columns: a label cell, then repeating cells in header, body and footer.
std::string ColumnTable(const std::string& attributes, int headerCells, int bodyCells,
                        const std::string& bodyKey = "") {
  // Builds n repeating cells with the texts c1, c2 and so on, all with the same dataid.
  auto cells = [](int n, const char* id, const std::string& key) {
    std::string text;
    for (int i = 0; i < n; ++i) {
      text += std::string("<Field id='") + id +
              "' repeatcol='true' datatype='text' dataform='single' datasrc='/risk/name' dataid='" + key + "'>c" +
              std::to_string(i + 1) + "</Field>";
    }
    return text;
  };
  // The header and the footer get the same number of repeating cells, the body its own. The label
  // cells do not repeat and must come through the column pass unchanged. A bodyKey binds the row
  // through its first cell.
  return "<Form><DataTable id='T' " + attributes + "><Header><Row><Field id='HL'>label</Field>" +
         cells(headerCells, "H", "") +
         "</Row></Header><Body><Row><Field id='BL' datasrc='/risk/name' datatype='text' dataform='single' dataid='" +
         bodyKey + "'/>" + cells(bodyCells, "B", "") + "</Row></Body><Footer><Row>" + cells(headerCells, "F", "") +
         "</Row></Footer></DataTable></Form>";
}

TEST_F(SharedDataTest, ColumnsFollowTheItems) {
  AddItem(1, u"one");
  AddItem(2, u"two");
  AddItem(3, u"three");
  Load(ColumnTable("datasrc-col='/risk/name'", 1, 1));
  ExecuteSharedData(doc.get(), &store);
  // One unbound column was the pattern; three items replace it with three columns.
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"), 3);
  // The position counts repeating cells only, so the label cell in front does not shift it.
  EXPECT_EQ(Value("//Header/Row/Field[@repeatcol][3]"), "three");
  EXPECT_EQ(Value("//Footer/Row/Field[@repeatcol][2]"), "two");
  EXPECT_EQ(Value("//Header/Row/Field[@id='HL']"), "label");
  // Rows unbound: the body cells are cleared and disabled.
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field[@repeatcol and @disabled='true' and .='']"), 3);
  const std::string settled = GetXML(doc.get());
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(GetXML(doc.get()), settled);
  // The last argument chooses the direction: true asks about rows, false about columns. This table
  // is bound by columns alone.
  EXPECT_FALSE(DoesDataTableHaveSharedData(doc.get(), "T", true));
  EXPECT_TRUE(DoesDataTableHaveSharedData(doc.get(), "T", false));

  // Columns of items no longer shown go; the last one stays, cleared.
  SetNodeAttrib(Node("//DataTable"), "filter-col", "name = two");
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"), 1);
  EXPECT_EQ(Value("//Header/Row/Field[@repeatcol]"), "two");
  SetNodeAttrib(Node("//DataTable"), "datamode-col", "manual");
  SetNodeAttrib(Node("//DataTable"), "filter-col", "name = none");
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"), 1);
  // As with rows, the last column stays as a pattern for later and is emptied and disabled.
  EXPECT_EQ(Value("//Header/Row/Field[@repeatcol]"), "");
  EXPECT_EQ(Attr(doc.get(), "//Header/Row/Field[@repeatcol]", "disabled"), "true");
}

TEST_F(SharedDataTest, ColumnPassEdgeCases) {
  AddItem(1, u"one");
  AddItem(2, u"two");
  // Rows bound as well: the body cells are enabled (the unbound first column goes).
  Load(ColumnTable("datasrc-col='/risk/name' datasrc-row='/risk/name' filter-row='name = one'", 1, 1, Key(1)));
  // The row is already bound to item one, and the filter keeps two out, so a single row crosses
  // two columns. Their body cells are enabled because both directions are bound.
  UpdateDataTable(doc.get(), "T", &store, nullptr);
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 1);
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field[@repeatcol and @disabled='false']"), 2);
  EXPECT_EQ(Value("//Header/Row/Field[@repeatcol][1]"), "one");

  // Header with two bound columns, body with three cells: the new column is copied from
  // the second cell of each row and placed right after it; the column count comes from the
  // header, so the body's fourth cell stays.
  AddItem(3, u"three");
  const auto cell = [](const char* text, const std::string& key) {
    return "<Field repeatcol='true' datatype='text' dataform='single' datasrc='/risk/name' dataid='" + key + "'>" +
           text + "</Field>";
  };
  // The sections disagree on purpose: two repeating cells in the header, three in the body. Items
  // 1 and 2 already have their columns, so the pass adds one, for item 3.
  Load("<Form><DataTable id='T' datasrc-col='/risk/name'><Header><Row>" + cell("h1", Key(1)) + cell("h2", Key(2)) +
       "</Row></Header><Body><Row>" + cell("b1", "") + cell("b2", "") + cell("b3", "") +
       "</Row></Body></DataTable></Form>");
  ExecuteSharedData(doc.get(), &store);
  EXPECT_EQ(Value("//Header/Row/Field[3]"), "three");
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field"), 4);
  // The insertion takes place at the header's count of two. b3 moves from place 3 to place 4 and
  // keeps its text.
  EXPECT_EQ(Value("//Body/Row/Field[4]"), "b3");
  // The cell that was copied is marked as well as the copy beside it.
  EXPECT_EQ(Attr(doc.get(), "//Body/Row/Field[2]", "modified"), "true");
  EXPECT_EQ(Attr(doc.get(), "//Body/Row/Field[3]", "modified"), "true");

  // No repeating cell in the first rows: nothing changes at all.
  Load(ColumnTable("datasrc-col='/risk/name'", 0, 0));
  const std::string before = GetXML(doc.get());
  ExecuteSharedData(doc.get(), &store);
  // Without a repeating cell there is no pattern column, and the pass must not even set marks.
  EXPECT_EQ(GetXML(doc.get()), before);
}

TEST_F(SharedDataTest, UpdateEntryPoints) {
  AddItem(1, u"one");
  // Cuts the six characters of the opening Form tag from RowTable, so its table and closing tag
  // complete the form begun here.
  Load("<Form><Field id='P' datatype='text' dataform='single' datasrc='/risk/name'/>" +
       RowTable("datasrc-row='/risk/name'", BodyRow("")).substr(6, std::string::npos));
  ASSERT_TRUE(doc);
  // Null store or document: nothing happens.
  const std::string before = GetXML(doc.get());
  ExecuteSharedData(doc.get(), nullptr);
  ExecuteSharedData(nullptr, &store);
  UpdateDataTable(doc.get(), "T", nullptr, nullptr);
  UpdateDataTable(doc.get(), "none", &store, nullptr);
  // Taken as a plain id, this matches no table. Pasted into a quoted XPath literal it would be
  // true for every table, and T would be filled.
  UpdateDataTable(doc.get(), "T' or '1'='1", &store, nullptr);
  EXPECT_EQ(GetXML(doc.get()), before);
  // UpdateDataTable leaves the plain fields alone.
  ListValuesCache cache;
  UpdateDataTable(doc.get(), "T", &store, &cache);
  EXPECT_EQ(Value("//Field[@id='P']"), "");
  EXPECT_EQ(Column("N"), "one");
  // The cache is keyed by property name. The caller's cache is filled by the call, so it can serve
  // further tables of the same pass.
  EXPECT_EQ(cache.count(u"level"), 1u);
  EXPECT_TRUE(DoesDataTableHaveSharedData(doc.get(), "T", true));
  EXPECT_FALSE(DoesDataTableHaveSharedData(doc.get(), "T", false));
  EXPECT_FALSE(DoesDataTableHaveSharedData(doc.get(), "T' or '1'='1", true));
  EXPECT_FALSE(DoesDataTableHaveSharedData(nullptr, "T", true));
  ExecuteSharedData(doc.get(), &store);
  // The plain field outside the table is filled by the full pass only, which runs
  // PopulateSharedFields as well as the tables.
  EXPECT_EQ(Value("//Field[@id='P']"), "one");

  EXPECT_EQ(GetAttribFromDataTable(doc.get(), "T", "filter-row-manual"), "");
  UpdateManualFilter(doc.get(), "T", "filter-row-manual", "dataid IN 'x'");
  UpdateManualFilter(doc.get(), "T", "filter-row-manual", "dataid IN 'y'");
  UpdateManualFilter(nullptr, "T", "filter-row-manual", "z");
  // The second text replaces the first; conditions are not appended.
  EXPECT_EQ(GetAttribFromDataTable(doc.get(), "T", "filter-row-manual"), "dataid IN 'y'");
  EXPECT_EQ(GetAttribFromDataTable(doc.get(), "T", "datasrc-row"), "/risk/name");
  EXPECT_EQ(GetAttribFromDataTable(doc.get(), "none", "datasrc-row"), "");
  EXPECT_EQ(GetAttribFromDataTable(nullptr, "T", "datasrc-row"), "");
  EXPECT_EQ(Column("N"), "one");  // the filter alone refills nothing

  // The path splits into item type and property. A missing part or a null path gives an empty
  // string, so a binding without a property can be recognised.
  EXPECT_EQ(GetDataItemFromDataSrc(u"/teammember/name"), u"teammember");
  EXPECT_EQ(GetDataPropFromDataSrc(u"/teammember/name"), u"name");
  EXPECT_EQ(GetDataItemFromDataSrc(u"/teammember"), u"teammember");
  EXPECT_EQ(GetDataPropFromDataSrc(u"/teammember"), u"");
  EXPECT_EQ(GetDataItemFromDataSrc(nullptr), u"");
}

TEST_F(SharedDataTest, TwoTablesInDocumentOrderAndRealCategories) {
  // A user category with its records, as a project holds them.
  CCustomCatalogItem* category = MakeCategory(u"_r");
  AddField(category, u"title", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  AddField(category, u"grade", DATAFORMAT_INT, CONTROLTYPE_LIST);
  // A custom category keeps its list as one text in a flag, which MakeListValuesString builds from
  // the name and value pairs.
  category->SetPropertyFlag(u"grade", PF_LISTVALUES,
                            CCustomCatalogItem::MakeListValuesString({{u"Good", u"10"}, {u"Bad", u"20"}}).c_str());
  store.GetCatalogItems()->Add(category);
  std::vector<std::unique_ptr<CCustomDataItem>> records;
  for (const char16_t* title : {u"first", u"second"}) {
    records.push_back(std::make_unique<CCustomDataItem>(u"_r"));
    records.back()->AddCustomDataProperty(u"title", title);
    // Index 1 is the second entry, Bad, with the value 20, the same zero-based rule as in the test
    // catalog.
    records.back()->AddCustomDataProperty(u"grade", u"1");
    store.GetDataItems()->Add(records.back().get());
  }
  AddItem(1, u"risk one");
  Load(
      "<Form><DataTable id='A' datasrc-row='/_r/title'><Body><Row><Field id='t' datatype='text' dataform='single' "
      "datasrc='/_r/title'/><Field id='g' datatype='integer' dataform='list' datasrc='/_r/grade'/></Row></Body>"
      "</DataTable><DataTable id='T' datasrc-row='/risk/name'><Body>" +
      BodyRow("") + "</Body></DataTable></Form>");
  ExecuteSharedData(doc.get(), &store);
  std::vector<std::string> titles;
  GetDataFromXML(doc.get(), "t", "A", "Body", titles);
  EXPECT_EQ(titles, (std::vector<std::string>{"first", "second"}));
  // One match per record shows that real records follow the index rule too.
  EXPECT_EQ(Count(doc.get(), "//DataTable[@id='A']//Field[@id='g']/Item[2][@selected='true' and @value='20']"), 2);
  EXPECT_EQ(Column("N"), "risk one");
  // The records are destroyed with the local vector when the test ends, while the store belongs to
  // the fixture and lives longer. They are taken out so that it keeps no dangling pointers.
  for (auto& record : records) store.GetDataItems()->Remove(record.get());
}

}  // namespace
