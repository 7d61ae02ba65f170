/*
 * Drives the data item of a tool document through its text-keyed property interface and checks the
 * effect on the document, its summary and its schedule. Writes go in through SetProperty and are
 * read back from the owning object or through Get, while setters called on those objects must show
 * up as notices of the item. The fixture first puts the item into a project's data store, because
 * list properties such as the status need a catalog to turn positions into values. The last test
 * leaves the store out to show what still works.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/Document.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/DocumentDataItem.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"

namespace {

// With this option a list property exchanges its stored value instead of its position in the
// catalog list: a new schedule's status reads "0" by default and "-2" with kRaw.
constexpr auto kRaw = CDataItem::paoListValue;

// A tool document whose data item is in a project's data store, so that it has the
// catalog item "tool".
class DocumentDataItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    item = document.GetDataItem();
    project.GetDataStore()->GetDataItems()->Add(item);
    schedule = document.GetSchedule();
  }
  // The item comes from the document, which is declared after the project and so destroyed first.
  // Extract takes it out of the store while both still exist.
  void TearDown() override { project.GetDataStore()->GetDataItems()->Extract(item); }
  std::u16string Get(const char16_t* key, CDataItem::EPropertyAccessOption option = CDataItem::paoDefault) {
    return item->GetProperty(key, option);
  }

  CProjectDocument project;
  CDocument document;
  CDataItem* item = nullptr;
  CDocumentSchedule* schedule = nullptr;
};

TEST_F(DocumentDataItemTest, ListPropertiesReadAsPositionsOrRawValues) {
  EXPECT_EQ(Get(u"status"), u"0");
  EXPECT_EQ(Get(u"status", kRaw), u"-2");
  EXPECT_EQ(Get(u"percentcomplete"), u"0");
  EXPECT_EQ(Get(u"percentcomplete", kRaw), u"0");
  // The positions count tenths from 0, so 0.5 reads as "5". 0.25 falls between two entries and
  // reads as "-1", the answer for a value that is not in the list.
  schedule->SetPercentComplete(0.5);
  EXPECT_EQ(Get(u"percentcomplete"), u"5");
  EXPECT_EQ(Get(u"percentcomplete", kRaw), u"0.5");
  schedule->SetPercentComplete(0.25);
  EXPECT_EQ(Get(u"percentcomplete"), u"-1");
}

// The same text means different things under the two options. "2" as a position picks status -4,
// which also sets the percentage to 1, but "-4" as a position names nothing and leaves -2 and 0.
// Position "3" of the percentage stores 0.3 and moves the status to -3.
TEST_F(DocumentDataItemTest, ListWritesTakePositions) {
  struct Case {
    const char16_t* key;
    const char16_t* value;
    CDataItem::EPropertyAccessOption option;
    int status;
    double percent;
  };
  // Each from a new schedule (not started, 0).
  const Case cases[] = {
      {u"status", u"2", CDataItem::paoDefault, -4, 1},
      {u"status", u"-4", CDataItem::paoDefault, -2, 0},
      {u"status", u"-4", kRaw, -4, 1},
      {u"status", u"abc", kRaw, -2, 0},
      {u"percentcomplete", u"3", CDataItem::paoDefault, -3, 0.3},
      {u"percentcomplete", u"0.3", CDataItem::paoDefault, -2, 0},
      {u"percentcomplete", u"0.7", kRaw, -3, 0.7},
  };
  for (const Case& c : cases) {
    // Only the first character of the key is copied, which is enough to tell "s" for status from
    // "p" for percentcomplete in a failure message.
    SCOPED_TRACE(std::string(c.key, c.key + 1) + std::to_string(c.option));
    // Going back to -2 also returns the percentage to 0. The cases rely on this, since they share
    // one schedule and the first one leaves it at 1.
    schedule->SetStatus(-2);
    item->SetProperty(c.key, c.value, c.option);
    EXPECT_EQ(schedule->GetStatus(), c.status);
    EXPECT_EQ(schedule->GetPercentComplete(), c.percent);
  }
  // Two cases passed through status -4, yet no completion date may remain once the schedule has
  // left it.
  EXPECT_EQ(schedule->GetCompletionDate(), 0);
}

// A position past the list names no value: a completed tool stays completed.
TEST_F(DocumentDataItemTest, PositionOutsideTheListChangesNothing) {
  schedule->SetStatus(-4);
  const double completed = schedule->GetCompletionDate();
  item->SetProperty(u"percentcomplete", u"11");
  item->SetProperty(u"status", u"99");
  EXPECT_EQ(schedule->GetStatus(), -4);
  EXPECT_EQ(schedule->GetPercentComplete(), 1);
  EXPECT_EQ(schedule->GetCompletionDate(), completed);
}

TEST_F(DocumentDataItemTest, DatesTextsAndReadOnlyKeys) {
  item->SetProperty(u"startdate", u"45000.5");
  EXPECT_EQ(Get(u"startdate"), u"45000.5");
  // Text that is not a number keeps the old date, while empty text clears it. A cleared start date
  // reads as "", unlike "created", which reads "0" when unset.
  item->SetProperty(u"startdate", u"soon");
  EXPECT_EQ(schedule->GetStartDate(), 45000.5);
  item->SetProperty(u"startdate", u"");
  EXPECT_EQ(Get(u"startdate"), u"");
  EXPECT_EQ(Get(u"created"), u"0");

  item->SetProperty(u"name", u"Fishbone");
  item->SetProperty(u"assignedto", u"ann");
  item->SetProperty(u"keywords", u"k");
  EXPECT_EQ(std::u16string(document.GetName()), u"Fishbone");
  EXPECT_EQ(Get(u"assignedto"), u"ann");
  EXPECT_EQ(std::u16string(document.GetSummary()->GetKeywords()), u"k");
  // Keys are case sensitive: "Name" finds nothing although "name" was just set.
  EXPECT_EQ(Get(u"Name"), u"");

  const std::u16string dataid = Get(u"dataid");
  EXPECT_EQ(dataid, groundwork::GUIDToString(document.GetPersistID(), false));
  // A GUID has 36 characters as text, and the two braces make 38. The id is the document's own,
  // not that of the data item.
  EXPECT_EQ(dataid.size(), 38u);
  EXPECT_NE(item->GetPersistID(), document.GetPersistID());

  // Each write must be dropped silently; the reads below would show "1" if one got through.
  for (const char16_t* key : {u"createdby", u"created", u"dataid", u"type", u"phase", u"displayorder"})
    item->SetProperty(key, u"1");
  EXPECT_EQ(Get(u"createdby"), u"");
  EXPECT_EQ(Get(u"created"), u"0");
  EXPECT_EQ(Get(u"type"), u"");
  item->SetItemType(u"project");
  EXPECT_EQ(std::u16string(item->GetItemType()), u"tool");
}

TEST_F(DocumentDataItemTest, RelaysPropertyChangesOfDocumentSummaryAndSchedule) {
  CNotifyRecorder<CDataItem> watcher;
  item->Attach(&watcher);
  document.SetName(u"n");
  document.GetSummary()->SetKeywords(u"k");
  document.GetSummary()->SetModifiedBy(u"m");
  schedule->SetAssigned(u"a");
  ASSERT_EQ(watcher.notices.size(), 4u);
  // The null entry belongs to SetModifiedBy, whose change is relayed without a property key.
  const char16_t* keys[] = {u"name", u"keywords", nullptr, u"assignedto"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(watcher.notices[i].subject, item);
    EXPECT_EQ(watcher.notices[i].kind, 0);
    const auto* key = reinterpret_cast<const char16_t*>(watcher.notices[i].data);
    // A std::u16string cannot be built from a null pointer, so null becomes empty text on both
    // sides before they are compared.
    EXPECT_EQ(key ? std::u16string(key) : u"", keys[i] ? std::u16string(keys[i]) : u"");
  }
  // The watcher is a local and dies before the fixture's item, so it has to be detached here.
  item->Detach(&watcher);
}

// Positions need the catalog reached through a store. Without one a position reads as "" and a
// write by position does nothing, so the schedule stays completed, while raw values still read
// normally.
TEST(DocumentDataItemNoStoreTest, WithoutCatalogPositionsReadEmptyAndWritesAreIgnored) {
  CDocument document;
  CDataItem* item = document.GetDataItem();
  document.GetSchedule()->SetStatus(-4);
  EXPECT_EQ(item->GetProperty(u"status"), u"");
  EXPECT_EQ(item->GetProperty(u"status", CDataItem::paoListValue), u"-4");
  item->SetProperty(u"percentcomplete", u"3");
  EXPECT_EQ(document.GetSchedule()->GetPercentComplete(), 1);
  EXPECT_EQ(document.GetSchedule()->GetStatus(), -4);
  auto* documentItem = dynamic_cast<CDocumentDataItem*>(item);
  ASSERT_NE(documentItem, nullptr);
  const char16_t* first = documentItem->GetDisplayOrder();
  EXPECT_EQ(std::u16string(first), u"0.");
  // This compares addresses, not text: a repeated call must hand back the same buffer.
  EXPECT_EQ(documentItem->GetDisplayOrder(), first);
}

}  // namespace
