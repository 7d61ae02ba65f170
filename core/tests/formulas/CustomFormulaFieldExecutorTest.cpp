#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/formulas/FormulaErrorMessage.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/GlobalDataFormulaHost.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/CatalogProjectRecords.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "formula/FormulaValueImp.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr auto kMessage = CDataItem::paoFormulaMessage;

// A store with catalog items it owns and data items the fixture owns; the executor serves
// it for the test and lets go at the end.
class FormulaFieldTest : public ::testing::Test {
 protected:
  void TearDown() override {
    executor.SetDataStore(nullptr);
    while (executor.GetUpdateCount() > 0) executor.EndUpdate();
  }

  CTestCatalogItem* Type(const char16_t* type) {
    auto* catalogItem = new CTestCatalogItem(type);
    catalogItem->flags[IF_UINAME] = std::u16string(u"UI ") + type;
    store.GetCatalogItems()->Add(catalogItem);
    return catalogItem;
  }
  static void Formula(CTestCatalogItem* catalogItem, const char16_t* key, const char16_t* formula,
                      int dataFormat = DATAFORMAT_FLOAT) {
    catalogItem->AddProperty(key, dataFormat, CONTROLTYPE_FORMULA);
    catalogItem->GetProperty(key)->SetPropertyFlag(PF_FORMULA, formula);
  }
  CTestDataItem* Item(const char16_t* type,
                      std::initializer_list<std::pair<const char16_t*, const char16_t*>> values = {}) {
    items.push_back(std::make_unique<CTestDataItem>(type));
    for (const auto& [key, value] : values) items.back()->Put(key, value);
    store.GetDataItems()->Add(items.back().get());
    return items.back().get();
  }
  static std::u16string Value(CDataItem* item, const char16_t* key) { return item->GetProperty(key); }
  static std::u16string Error(CDataItem* item, const char16_t* key) { return item->GetProperty(key, kMessage); }

  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  CDataStore store;
  std::vector<std::unique_ptr<CTestDataItem>> items;
};

// The capability-metrics record's reduction is computed when the store is handed over and
// again after each change of the values it reads.
TEST_F(FormulaFieldTest, DpmoReductionFollowsItsInputs) {
  store.GetCatalogItems()->Add(new CCatalogProjectMetrics());
  CTestDataItem* metrics = Item(u"capabilitymetric", {{u"dpmo-baseline", u"1000"}, {u"dpmo-final", u"250"}});
  CTestDataItem* other = Item(u"projectsummary", {{u"dpmo-final", u"1"}});
  executor.SetDataStore(&store);
  EXPECT_EQ(executor.GetDataStore(), &store);
  EXPECT_EQ(Value(metrics, u"percentdpmoreduce"), u"0.75");
  // Only the items of the type that the formula reads are followed.
  EXPECT_EQ(executor.GetObservedItemCount(), 1u);

  metrics->SetProperty(u"dpmo-final", u"500");
  EXPECT_EQ(Value(metrics, u"percentdpmoreduce"), u"0.5");
  other->SetProperty(u"dpmo-final", u"900");
  EXPECT_EQ(Value(metrics, u"percentdpmoreduce"), u"0.5");

  metrics->SetProperty(u"dpmo-baseline", u"");
  EXPECT_EQ(Value(metrics, u"percentdpmoreduce"), u"");
  EXPECT_EQ(Error(metrics, u"percentdpmoreduce"), u"Data is missing from 'Capability Metrics / DPMO(LT) Baseline'");

  metrics->SetProperty(u"dpmo-baseline", u"0");
  EXPECT_EQ(Error(metrics, u"percentdpmoreduce"), u"DIVISION: Cannot divide a number by 0");
  metrics->SetProperty(u"dpmo-baseline", u"2000");
  EXPECT_EQ(Value(metrics, u"percentdpmoreduce"), u"0.75");
  EXPECT_EQ(Error(metrics, u"percentdpmoreduce"), u"");

  // Without a store, changes run nothing.
  executor.SetDataStore(nullptr);
  EXPECT_EQ(executor.GetObservedItemCount(), 0u);
  EXPECT_TRUE(executor.GetDependents().empty());
  metrics->SetProperty(u"dpmo-final", u"0");
  EXPECT_EQ(Value(metrics, u"percentdpmoreduce"), u"0.75");
}

// A formula over its own type fills each item from its own row.
TEST_F(FormulaFieldTest, OwnTypeFormulaFillsEveryItemFromItsRow) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Formula(part, u"twice", u"[/part/a] * 2");
  CTestDataItem* p1 = Item(u"part", {{u"a", u"1"}});
  CTestDataItem* p2 = Item(u"part", {{u"a", u"2.5"}});
  CTestDataItem* p3 = Item(u"part", {{u"a", u"3"}});
  executor.SetDataStore(&store);
  EXPECT_EQ(Value(p1, u"twice"), u"2");
  EXPECT_EQ(Value(p2, u"twice"), u"5");
  EXPECT_EQ(Value(p3, u"twice"), u"6");
  EXPECT_TRUE(executor.GetOtherTypeFormulas().empty());

  p2->SetProperty(u"a", u"10");
  EXPECT_EQ(Value(p1, u"twice"), u"2");
  EXPECT_EQ(Value(p2, u"twice"), u"20");
  EXPECT_EQ(Value(p3, u"twice"), u"6");

  // A new item gets its own result.
  CTestDataItem* p4 = Item(u"part", {{u"a", u"-4"}});
  EXPECT_EQ(Value(p4, u"twice"), u"-8");
}

// A total over another type: one value for every item; items of either type that come or
// go run it again.
TEST_F(FormulaFieldTest, TotalOverAnotherTypeFollowsBothTypes) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  CTestCatalogItem* order = Type(u"order");
  Formula(order, u"total", u"SUM([/part/cost])");
  Item(u"part", {{u"cost", u"2"}});
  CTestDataItem* cheap = Item(u"part", {{u"cost", u"3"}});
  CTestDataItem* o1 = Item(u"order");
  CTestDataItem* o2 = Item(u"order");
  executor.SetDataStore(&store);
  EXPECT_EQ(Value(o1, u"total"), u"5");
  EXPECT_EQ(Value(o2, u"total"), u"5");
  EXPECT_EQ(executor.GetOtherTypeFormulas().count(u"/order/total"), 1u);

  CTestDataItem* o3 = Item(u"order");
  EXPECT_EQ(Value(o3, u"total"), u"5");
  Item(u"part", {{u"cost", u"10"}});
  EXPECT_EQ(Value(o1, u"total"), u"15");
  EXPECT_EQ(Value(o3, u"total"), u"15");
  store.GetDataItems()->Remove(cheap);
  EXPECT_EQ(Value(o2, u"total"), u"12");
  cheap->SetProperty(u"cost", u"100");  // no longer in the store, no longer followed
  EXPECT_EQ(Value(o2, u"total"), u"12");
}

// Held changes run once, at the end of the outermost hold.
TEST_F(FormulaFieldTest, HeldChangesRunAtTheOutermostEnd) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Formula(part, u"twice", u"[/part/a] * 2");
  CTestCatalogItem* order = Type(u"order");
  Formula(order, u"count", u"COUNT([/part/a])");
  CTestDataItem* p1 = Item(u"part", {{u"a", u"1"}});
  CTestDataItem* o1 = Item(u"order");
  executor.SetDataStore(&store);
  ASSERT_EQ(Value(o1, u"count"), u"1");

  const int writesBefore = o1->writes;
  executor.BeginUpdate();
  executor.BeginUpdate();
  for (int i = 2; i <= 11; ++i) p1->SetProperty(u"a", std::u16string(1, static_cast<char16_t>(u'0' + i % 10)).c_str());
  executor.EndUpdate();
  EXPECT_EQ(Value(p1, u"twice"), u"2");
  EXPECT_EQ(o1->writes, writesBefore);
  executor.EndUpdate();
  EXPECT_EQ(Value(p1, u"twice"), u"2");  // 11 % 10 == 1
  EXPECT_EQ(o1->writes, writesBefore + 1);

  // An item added while held gets its results, and the totals count it, at the end.
  executor.BeginUpdate();
  CTestDataItem* p2 = Item(u"part", {{u"a", u"4"}});
  EXPECT_EQ(Value(p2, u"twice"), u"");
  EXPECT_EQ(Value(o1, u"count"), u"1");
  executor.EndUpdate();
  EXPECT_EQ(Value(p2, u"twice"), u"8");
  EXPECT_EQ(Value(o1, u"count"), u"2");

  // An unpaired end neither goes below zero nor keeps later changes waiting.
  executor.EndUpdate();
  EXPECT_EQ(executor.GetUpdateCount(), 0);
  p1->SetProperty(u"a", u"7");
  EXPECT_EQ(Value(p1, u"twice"), u"14");
}

// Fields that read each other, and one that reads them, show the cycle instead of a value.
TEST_F(FormulaFieldTest, CircularFieldsShowTheirMessage) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Formula(part, u"x", u"[/part/y] + 1");
  Formula(part, u"y", u"[/part/x] + 1");
  Formula(part, u"z", u"[/part/x] * 2");
  Formula(part, u"fine", u"[/part/a] + 1");
  CTestDataItem* p1 = Item(u"part", {{u"a", u"1"}});
  executor.SetDataStore(&store);
  for (const char16_t* key : {u"x", u"y", u"z"}) {
    EXPECT_EQ(Error(p1, key), u"Circular dependencies");
    EXPECT_EQ(Value(p1, key), u"");
  }
  EXPECT_EQ(Value(p1, u"fine"), u"2");
}

// What lands in the items when the results do not fit them.
TEST_F(FormulaFieldTest, ResultsThatDoNotFit) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  CTestCatalogItem* order = Type(u"order");
  Formula(order, u"column", u"[/part/a]");
  Formula(order, u"text", u"\"abc\"");
  Formula(order, u"label", u"1 + 2", DATAFORMAT_STRING);
  Formula(order, u"word", u"\"ok\"", DATAFORMAT_STRING);
  Formula(order, u"broken", u"1 +");
  Formula(order, u"whole", u"3");
  Item(u"part", {{u"a", u"1"}});
  Item(u"part", {{u"a", u"2"}});
  Item(u"part", {{u"a", u"3"}});
  CTestDataItem* o1 = Item(u"order");
  CTestDataItem* o2 = Item(u"order");
  executor.SetDataStore(&store);
  for (CDataItem* o : {o1, o2}) {
    EXPECT_EQ(Error(o, u"column"), u"The number of calculated values does not match the number of formula outputs");
    EXPECT_EQ(Error(o, u"text"), u"Data type mismatch");
    EXPECT_EQ(Value(o, u"text"), u"");
    EXPECT_EQ(Error(o, u"label"), u"Data type mismatch");
    EXPECT_EQ(Value(o, u"word"), u"ok");
    EXPECT_EQ(Error(o, u"broken"), u"Syntax error");
    EXPECT_EQ(Value(o, u"whole"), u"3");
  }
  // A formula that does not parse reads nothing; it runs with the items of its type.
  EXPECT_EQ(executor.GetNoVariableFormulas().count(u"/order/broken"), 1u);
}

// A property's new name follows into the formulas that read it, except inside quotes.
TEST_F(FormulaFieldTest, RenamedPropertyFollowsIntoFormulas) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  CTestCatalogItem* order = Type(u"order");
  order->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Formula(order, u"note", u"IF([/part/a] > 0, \"[/part/a]\", [/order/a])", DATAFORMAT_STRING);
  executor.SetDataStore(&store);
  part->GetProperty(u"a")->SetPropertyFlag(PF_NAME, u"b");
  // Only part's "a" follows: the quoted text and order's own "a" stay.
  EXPECT_EQ(order->GetPropertyFlag(u"note", PF_FORMULA, nullptr), u"IF([/part/b] > 0, \"[/part/a]\", [/order/a])");
}

// A store handed over in place of another is the only one served: a rename in the
// schema of the store given up reaches no formula of the new one.
TEST_F(FormulaFieldTest, TheStoreGivenUpIsNoLongerFollowed) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  executor.SetDataStore(&store);

  CDataStore other;
  auto* otherPart = new CTestCatalogItem(u"part");
  otherPart->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  other.GetCatalogItems()->Add(otherPart);
  auto* otherOrder = new CTestCatalogItem(u"order");
  Formula(otherOrder, u"total", u"SUM([/part/a])");
  other.GetCatalogItems()->Add(otherOrder);
  executor.SetDataStore(&other);

  part->GetProperty(u"a")->SetPropertyFlag(PF_NAME, u"b");
  store.GetCatalogItems()->Add(Type(u"late"));
  EXPECT_EQ(otherOrder->GetPropertyFlag(u"total", PF_FORMULA, nullptr), u"SUM([/part/a])");
  // The store served now is still followed.
  otherPart->GetProperty(u"a")->SetPropertyFlag(PF_NAME, u"c");
  EXPECT_EQ(otherOrder->GetPropertyFlag(u"total", PF_FORMULA, nullptr), u"SUM([/part/c])");
  executor.SetDataStore(nullptr);
}

// A store destroyed while the executor serves it leaves no pointer behind.
TEST(FormulaFieldStoreTest, DestroyedStoreIsForgotten) {
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  CTestDataItem survivor(u"capabilitymetric");
  {
    CDataStore store;
    store.GetCatalogItems()->Add(new CCatalogProjectMetrics());
    store.GetDataItems()->Add(&survivor);
    executor.SetDataStore(&store);
    ASSERT_EQ(executor.GetDataStore(), &store);
  }
  EXPECT_EQ(executor.GetDataStore(), nullptr);
  EXPECT_TRUE(executor.GetDependents().empty());
  survivor.SetProperty(u"dpmo-final", u"1");
  executor.SetDataStore(nullptr);
}

// A new name of an item type follows into every formula that reads the type, that of the
// renamed type's own field included, but not into quoted text.
TEST_F(FormulaFieldTest, RenamedItemTypeFollowsIntoFormulas) {
  auto* risk = new CCustomCatalogItem();
  risk->SetItemFlag(IF_TYPE, u"risk");
  risk->CreateProperty(u"score", u"Score", u"Score", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  risk->CreateProperty(u"double", u"Double", u"Double", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"", u"", u"", u"");
  risk->GetProperty(u"double")->SetPropertyFlag(PF_FORMULA, u"[/risk/score] * 2");
  store.GetCatalogItems()->Add(risk);
  CTestCatalogItem* order = Type(u"order");
  Formula(order, u"note", u"IF(SUM([/risk/score]) > 0, \"[/risk/score]\", \"none\")", DATAFORMAT_STRING);
  executor.SetDataStore(&store);
  risk->SetItemFlag(IF_TYPE, u"hazard");
  EXPECT_EQ(order->GetPropertyFlag(u"note", PF_FORMULA, nullptr),
            u"IF(SUM([/hazard/score]) > 0, \"[/risk/score]\", \"none\")");
  EXPECT_EQ(risk->GetPropertyFlag(u"double", PF_FORMULA, nullptr), u"[/hazard/score] * 2");
}

// The data document's notice after an edit of the definitions hands its store over.
TEST(FormulaFieldDocumentTest, DataDocumentNoticeReadsTheFormulasAgain) {
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  auto project = std::make_unique<CProjectDocument>();
  CDataStore* store = project->GetDataStore();
  ASSERT_NE(store->GetCatalogItemByType(u"capabilitymetric"), nullptr);
  CTestDataItem metrics(u"capabilitymetric");
  metrics.Put(u"dpmo-baseline", u"400");
  metrics.Put(u"dpmo-final", u"100");
  store->GetDataItems()->Add(&metrics);

  CDataDocument* document = project->GetDataDoc();
  document->CSubject<CDataDocument>::Attach(&executor);
  document->UpdateCustomDataItems(nullptr);
  EXPECT_EQ(executor.GetDataStore(), store);
  EXPECT_EQ(metrics.GetProperty(u"percentdpmoreduce"), u"0.75");

  executor.SetDataStore(nullptr);
  store->GetDataItems()->Remove(&metrics);
  project.reset();
  EXPECT_EQ(executor.GetDataStore(), nullptr);
}

TEST(FormulaErrorMessageTest, CodesAndDetails) {
  struct Case {
    int code;
    const char16_t* detail;
    const char16_t* expected;
  } cases[] = {
      {211, u"/Project/Cost", u"Data is missing from '/Project/Cost'"},
      {100, u"near +", u"near +: Syntax error"},
      {100, nullptr, u"Syntax error"},
      {216, u"Cost", u"One or more of the formula arguments are undefined"},
      {102, u"as it stands", u"as it stands"},
      {102, nullptr, u""},
      {101, u"x", u""},
      {205, u"x", u""},
      {-1, u"x", u""},
      {1203, u"exactly this", u"exactly this"},
      {1034, u"", u"Cannot divide a number by 0"},
      {1013, u"STDEV", u"STDEV requires at least two values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GetFormulaErrorMessage(c.code, c.detail), c.expected);
  }
}

TEST(FormulaTextTest, InsideQuotes) {
  const char16_t* text = u"a\"bc\"d";
  const bool expected[] = {false, false, true, true, false, false, false, false};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(IsInsideQuotes(text, i), expected[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(IsInsideQuotes(u"a\"bcd", i)) << i;
  EXPECT_TRUE(IsInsideQuotes(u"\"a'b\"", 3));  // a single quote inside double quotes is plain
  EXPECT_TRUE(IsInsideQuotes(u"'x\"y'", 2));
  EXPECT_FALSE(IsInsideQuotes(nullptr, 0));
  EXPECT_FALSE(IsInsideQuotes(u"\"ab\"", -1));
}

TEST(FormulaTextTest, BreakUpFormula) {
  struct Case {
    const char16_t* formula;
    const char16_t* expression;
    const char16_t* target;  // "keep" stands for the target passed in
  };
  const Case cases[] = {
      {u"setdata( A + B , \" /Project/Cost \" )", u" A + B ", u"/Project/Cost"},
      {u"SETDATA(IF(A>1,2,3),\"/X/Y\")", u"IF(A>1,2,3)", u"/X/Y"},
      {u" SETDATA(A,\"/X/Y\")", u" SETDATA(A,\"/X/Y\")", u"keep"},
      {u"A+SETDATA(A,\"/X/Y\")", u"A+SETDATA(A,\"/X/Y\")", u"keep"},
      {u"", u"", u"keep"},
      // Pieces that are missing run to the end of the text.
      {u"SETDATA(A,\"/X/Y\"", u"A", u"/X/Y"},
      // Without a comma there is no target.
      {u"SETDATA(A)", u"A)", u""},
      {u"SETDATA", u"SETDATA", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.formula));
    std::u16string expression = u"old", target = u"keep";
    BreakUpFormula(c.formula, expression, target);
    EXPECT_EQ(expression, c.expression);
    EXPECT_EQ(target, c.target);
  }
  std::u16string expression, target = u"keep";
  BreakUpFormula(nullptr, expression, target);
  EXPECT_EQ(expression, u"");
  EXPECT_EQ(target, u"keep");
}

// The host answers a variable with the column of the property over the type's items.
TEST_F(FormulaFieldTest, HostGivesColumnsAndOutputCounts) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"v", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  part->AddProperty(u"s", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  part->AddProperty(u"g", DATAFORMAT_GUID, CONTROLTYPE_SINGLE);
  Type(u"empty")->AddProperty(u"v", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Item(u"part", {{u"v", u"1.5"}, {u"s", u"one"}, {u"g", u"{x}"}});
  Item(u"part", {{u"s", u""}});
  Item(u"part", {{u"v", u"x"}, {u"s", u"three"}});

  CGlobalDataFormulaHost host(&store, u"/part/v");
  auto column = [&](const char16_t* name) {
    auto* values = new CFormulaValues();
    host.GetVariable(name, values);
    return std::unique_ptr<IFormulaValues, void (*)(IFormulaValues*)>(values, [](IFormulaValues* v) { v->Release(); });
  };
  auto numbers = column(u"/part/v");
  ASSERT_EQ(numbers->GetCount(), 3);
  EXPECT_EQ(numbers->GetRows(), 3);
  EXPECT_EQ(numbers->GetDouble(0), 1.5);
  for (int row : {1, 2}) {
    EXPECT_EQ(numbers->GetType(row), vtMissing);
    EXPECT_EQ(numbers->GetMissingCode(row), 211);
    EXPECT_EQ(std::u16string(numbers->GetMissingMessage(row)), u"UI part / v");
  }
  auto texts = column(u"part/s");
  ASSERT_EQ(texts->GetCount(), 3);
  EXPECT_EQ(std::u16string(texts->GetString(0)), u"one");
  EXPECT_EQ(std::u16string(texts->GetString(1)), u"");
  EXPECT_EQ(std::u16string(texts->GetString(2)), u"three");
  EXPECT_EQ(column(u"/part/g")->GetType(0), vtMissing);

  auto none = column(u"/empty/v");
  ASSERT_EQ(none->GetCount(), 1);
  EXPECT_EQ(none->GetMissingCode(0), 211);
  EXPECT_EQ(none->GetRows(), 1);
  EXPECT_EQ(column(u"/part/nothing")->GetCount(), 0);
  EXPECT_EQ(column(u"/nothing/v")->GetCount(), 0);

  EXPECT_EQ(host.GetOutputCount(), 3);
  EXPECT_EQ(CGlobalDataFormulaHost(&store, u"/empty/v").GetOutputCount(), 0);
  EXPECT_EQ(CGlobalDataFormulaHost(nullptr, nullptr).GetOutputCount(), 1);
  EXPECT_EQ(host.GetOutputRepeat(), 0);
  // The count covers the whole collection, wherever the iterator stands.
  CDataTypeFilter parts(u"part");
  CObjectIterator<CDataItem, CDataItems, CDataTypeFilter> walk(store.GetDataItems(), &parts);
  walk.First();
  walk.Next();
  EXPECT_EQ(CGlobalDataFormulaHost::CountFilteredItems(walk), 3);
}

}  // namespace

namespace {

// A chain of fields, stored last to first: a full run takes them in level order, once each,
// and a change runs every dependent once, on the finished column before it.
TEST_F(FormulaFieldTest, ChainsRunInLevelOrderOnceEach) {
  CTestCatalogItem* part = Type(u"part");
  part->AddProperty(u"a", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Formula(part, u"d", u"[/part/c] * 3");
  Formula(part, u"c", u"[/part/b] + 1");
  Formula(part, u"b", u"[/part/a] * 2 + [/part/a]");      // two variables: still one run
  Formula(part, u"n", u"[/part/a] / 2", DATAFORMAT_INT);  // whole-number fields take numbers, rounded
  std::vector<CTestDataItem*> parts;
  for (int i = 1; i <= 4; ++i) {
    const std::u16string a = groundwork::DoubleToStr(i, groundwork::eRawFormat);
    parts.push_back(Item(u"part", {{u"a", a.c_str()}}));
  }
  executor.SetDataStore(&store);
  for (int i = 1; i <= 4; ++i) {
    CTestDataItem* p = parts[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(Value(p, u"d"), groundwork::DoubleToStr((3 * i + 1) * 3, groundwork::eRawFormat));
    EXPECT_EQ(Error(p, u"n"), u"");
    const char16_t* halves[] = {u"1", u"1", u"2", u"2"};  // 0.5, 1, 1.5 and 2 rounded as SETDATA rounds
    EXPECT_EQ(Value(p, u"n"), halves[i - 1]);
    EXPECT_EQ(p->writes, 4);  // b, c, d and n once each
  }
  for (CTestDataItem* p : parts) p->writes = 0;
  parts[1]->SetProperty(u"a", u"10");
  EXPECT_EQ(Value(parts[1], u"d"), u"93");
  EXPECT_EQ(Value(parts[0], u"d"), u"12");
  EXPECT_EQ(parts[0]->writes, 4);  // b, c, d, n: one column write each
  EXPECT_EQ(parts[1]->writes, 5);  // and the change itself
}

}  // namespace
