/*
 * Drives a project's financial record through text values written by key, through its typed
 * setters, and through a save and reload as contents XML. The shared fixture supplies the record
 * and a log of its notices, where "own" and "item" entries stand in the order they came, so tests
 * compare exact sequences. The record's own dirty flag and the runtime manager's are checked apart
 * from each other. The last two tests do without the fixture because they decide themselves when a
 * record is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/ProjectRecordTesting.h"
#include "groundwork/EncodingUtil.h"

namespace {

using Strings = std::vector<std::string>;

using ProjectFinancialTest = CProjectRecordTest<CProjectFinancial>;

struct FigureCase {
  const char16_t* key;
  // A pointer to a const getter, so one loop can check the text key and the typed access to the
  // same figure.
  double (CProjectFinancial::*get)() const;
};

TEST_F(ProjectFinancialTest, EveryFigureByKeyReachesItsGetterNotifiesAndMarksDirty) {
  using F = CProjectFinancial;
  const FigureCase cases[] = {
      {u"hardsavings-estimate", &F::GetHardSavingsEstimate}, {u"softsavings-estimate", &F::GetSoftSavingsEstimate},
      {u"implcosts-estimate", &F::GetImplCostsEstimate},     {u"hardsavings-final", &F::GetHardSavingsFinal},
      {u"softsavings-final", &F::GetSoftSavingsFinal},       {u"implcosts-final", &F::GetImplCostsFinal},
      {u"cashflow-estimate", &F::GetEstimatedCashFlow},      {u"cashflow-final", &F::GetFinalCashFlow},
  };
  // Each row first expects "0". A write that landed in the field of a later row would therefore
  // fail when that row's turn comes.
  for (const FigureCase& c : cases) {
    const std::string key = groundwork::ToUtf8(c.key);
    SCOPED_TRACE(key);
    EXPECT_EQ(record.GetProperty(c.key), u"0");
    ExpectChangeOnlyOnce(c.key, u"-1250.75", Strings{"own 0 -", "item 0 " + key});
    // -1250.75 has an exact binary form, so comparing doubles with == is sound here.
    EXPECT_EQ((record.*c.get)(), -1250.75);
    EXPECT_EQ(record.GetProperty(c.key), u"-1250.75");
  }
}

// The whole text must be a plain number: "1,000" gives 0, not 1. The tracking period is an integer
// and drops the fraction, so "12.7" is stored as 12, while a cash flow accepts an exponent and
// turns "1e3" into 1000.
TEST_F(ProjectFinancialTest, TextsThatAreNoRawNumbersWriteZero) {
  struct Case {
    const char16_t* key;
    const char16_t* value;
    const char16_t* stored;
  };
  const Case cases[] = {
      // clang-format off
      {u"trackingperiod", u"12", u"12"},        {u"trackingperiod", u"12.7", u"12"},
      {u"trackingperiod", u"1,000", u"0"},      {u"trackingperiod", u"abc", u"0"},
      {u"cashflow-final", u"1e3", u"1000"},     {u"cashflow-final", u"1,5", u"0"},
      {u"cashflow-final", u"", u"0"},           {u"hardsavings-final", u"0.1", u"0.1"},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.key) + " <- " + groundwork::ToUtf8(c.value));
    // The 7 goes in first so that reading "0" afterwards proves the second write stored a zero and
    // was not merely ignored.
    record.SetProperty(c.key, u"7");
    record.SetProperty(c.key, c.value);
    EXPECT_EQ(record.GetProperty(c.key), c.stored);
  }
}

TEST_F(ProjectFinancialTest, IdentityAndUnknownKeys) {
  const std::u16string id = record.GetProperty(u"dataid");
  EXPECT_EQ(id, groundwork::GUIDToString(record.GetPersistID(), false));
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(id.size(), 38u);
  Reset();
  // Keys are case-sensitive: "TrackingPeriod" is the name used in the XML, while the property key
  // is "trackingperiod". The identity can be read by key but not written.
  for (const char16_t* key : {u"dataid", u"TrackingPeriod", u"HardSavingsEstimate", u"", u"nosuchkey"}) {
    record.SetProperty(key, u"5");
    if (std::u16string(key) != u"dataid") {
      EXPECT_EQ(record.GetProperty(key), u"");
    }
  }
  // A null key must be accepted and change nothing.
  record.SetProperty(nullptr, u"5");
  EXPECT_EQ(record.GetProperty(u"dataid"), id);
  EXPECT_EQ(record.GetTrackingPeriod(), 0);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(record.IsDirty());
}

TEST_F(ProjectFinancialTest, WithoutTrackingOnlyTheRecordTurnsDirty) {
  // Turning tracking off cuts the link to the runtime manager's dirty flag only; observers are
  // still told and the record still marks itself.
  record.SetTrackChanges(false);
  Reset();
  record.SetTrackingPeriod(6);
  EXPECT_EQ(log.entries, (Strings{"own 0 -", "item 0 trackingperiod"}));
  EXPECT_TRUE(record.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(ProjectFinancialTest, RoundTripKeepsFiguresAndIdentityAndNotifiesNothing) {
  record.SetTrackingPeriod(12);
  record.SetHardSavingsEstimate(1500.5);
  record.SetFinalCashFlow(-20);
  const std::string xml = SaveToContentsXml(record);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // All nine figures are saved in this fixed order, zeros included, under names that differ from
  // the property keys: "cashflow-final" is saved as "CashFlowFinal".
  EXPECT_EQ(SavedFields(xml), (Fields{{"TrackingPeriod", "12"},
                                      {"HardSavingsEstimate", "1500.5"},
                                      {"SoftSavingsEstimate", "0"},
                                      {"ImplCostsEstimate", "0"},
                                      {"HardSavingsFinal", "0"},
                                      {"SoftSavingsFinal", "0"},
                                      {"ImplCostsFinal", "0"},
                                      {"CashFlowEstimate", "0"},
                                      {"CashFlowFinal", "-20"}}));

  std::unique_ptr<CProjectFinancial> loaded(dynamic_cast<CProjectFinancial*>(CProjectFinancial::CreateObject()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetProject(), nullptr);
  // Attached before the load, so any notice sent while the fields are being filled would show up
  // in the log.
  CRecordLog<CProjectFinancial> loadLog(*loaded);
  ASSERT_TRUE(LoadFromContentsXml(*loaded, xml));
  EXPECT_TRUE(loadLog.entries.empty());
  EXPECT_FALSE(loaded->IsDirty());
  EXPECT_EQ(loaded->GetTrackingPeriod(), 12);
  EXPECT_EQ(loaded->GetHardSavingsEstimate(), 1500.5);
  EXPECT_EQ(loaded->GetFinalCashFlow(), -20);
  EXPECT_EQ(loaded->GetProperty(u"dataid"), record.GetProperty(u"dataid"));
}

TEST(ProjectFinancialLifeTest, DestroyingLeavesTheStoreOnceUnlessItsItemsAreLocked) {
  CProjectDocument project;
  CDataItems* items = project.GetDataStore()->GetDataItems();
  CNotifyRecorder<CDataItems> itemsLog;
  items->Attach(&itemsLog);

  auto record = std::make_unique<CProjectFinancial>(&project);
  items->Add(record.get());
  // Kept as the base type because the collection reports a CDataItem address. After the reset it
  // serves only as an identity to compare and must not be dereferenced.
  CDataItem* part = record.get();
  // Drops whatever adding the record reported, so the single notice expected below belongs to the
  // destruction alone.
  itemsLog.notices.clear();
  CNotifyRecorder<CDataItem> partLog;
  part->Attach(&partLog);
  record.reset();
  EXPECT_FALSE(items->Contains(part));
  ASSERT_EQ(itemsLog.notices.size(), 1u);
  EXPECT_EQ(itemsLog.notices[0].kind, 3);
  EXPECT_EQ(itemsLog.notices[0].data, reinterpret_cast<std::intptr_t>(part));
  ASSERT_FALSE(partLog.notices.empty());
  EXPECT_EQ(partLog.notices[0].kind, 1);

  // A locked collection (a reader filling it) is left alone.
  auto locked = std::make_unique<CProjectFinancial>(&project);
  items->Add(locked.get());
  itemsLog.notices.clear();
  // The lock has to be in place before the record dies, since its destruction is what must leave
  // the collection silent.
  items->Lock();
  locked.reset();
  EXPECT_TRUE(itemsLog.notices.empty());
  items->Unlock();
  // The recorder is declared after the project and so dies before it; it is detached while both
  // still exist.
  items->Detach(&itemsLog);
}

// With no project there is no store to leave, so setting, reading and destroying must all work
// without one.
TEST(ProjectFinancialLifeTest, ARecordWithoutProjectIsDestroyedQuietly) {
  auto record = std::unique_ptr<CProjectFinancial>(dynamic_cast<CProjectFinancial*>(CProjectFinancial::CreateObject()));
  record->SetHardSavingsFinal(3);
  EXPECT_EQ(record->GetProperty(u"hardsavings-final"), u"3");
  record.reset();
}

}  // namespace
