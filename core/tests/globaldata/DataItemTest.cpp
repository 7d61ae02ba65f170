/*
 * Drives data items through property access, locks and destruction, and compares what a reader
 * gets with the raw text the double holds. Put and Stored handle that raw text, markers included,
 * while SetProperty and GetProperty take it apart by access option and by the control type found
 * in the catalog. One fixture holds a bare store with an item, the other a project whose data
 * document extends a record's type, so that an attached item shares its properties. Recorders
 * attached to the items show which changes are announced, and in what order.
 */
#include <gtest/gtest.h>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "testkit/TestKit.h"

namespace {

// Held as std::u16string so that + can join the markers to the literals in the tests.
const std::u16string kPictures = kRichTextImageDataMarker;
const std::u16string kError = kFormulaErrorMessageMarker;

// A store with one type "thing": a memo, a formula, a list and a plain text.
class DataItemTest : public ::testing::Test {
 protected:
  DataItemTest() {
    catalog = new CTestCatalogItem(u"thing");
    catalog->AddProperty(u"memo", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    catalog->AddProperty(u"calc", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA);
    catalog->AddProperty(u"pick", DATAFORMAT_INT, CONTROLTYPE_LIST);
    catalog->AddProperty(u"text", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    catalog->lists[u"pick"] = {{u"Low", u"l"}, {u"High", u"h"}};
    store.GetCatalogItems()->Add(catalog);
    store.GetDataItems()->Add(&item);
  }
  // The store does not own the item, which is a member of this fixture, so it is taken out by hand
  // before the members are destroyed.
  ~DataItemTest() override { store.GetDataItems()->Remove(&item); }

  CDataStore store;
  CTestCatalogItem* catalog;
  CTestDataItem item{u"thing"};
};

TEST_F(DataItemTest, MemoBlocks) {
  // A stored memo is the HTML, then the marker, then picture entries parted by commas. Each option
  // reads one part: the default gives the HTML, paoImageData the entries, paoPlainText the HTML
  // without its tags.
  item.Put(u"memo", u"<p>{a}</p>" + kPictures + u"{a}AAA,{b}BBB");
  EXPECT_EQ(item.GetProperty(u"memo"), u"<p>{a}</p>");
  EXPECT_EQ(item.GetProperty(u"memo", CDataItem::paoImageData), u"{a}AAA,{b}BBB");
  EXPECT_EQ(item.GetProperty(u"memo", CDataItem::paoPlainText), u"{a}");

  // New HTML keeps only the pictures it still shows.
  item.SetProperty(u"memo", u"<b>{b}</b>");
  // The caller passed HTML only; the entries come from the old text. {a} no longer occurs in the
  // new HTML, so its entry is dropped and {b}BBB stays.
  EXPECT_EQ(item.Stored(u"memo"), u"<b>{b}</b>" + kPictures + u"{b}BBB");
  item.SetProperty(u"memo", u"plain");
  // With no entry left the marker goes too.
  EXPECT_EQ(item.Stored(u"memo"), u"plain");
}

TEST_F(DataItemTest, PictureDataIsAddedByWholeEntries) {
  item.Put(u"memo", u"<p/>" + kPictures + u"{a}AAAA");
  item.SetProperty(u"memo", u"{a}AAAA", CDataItem::paoImageData);
  // An entry equal to one already stored is not added twice.
  EXPECT_EQ(item.Stored(u"memo"), u"<p/>" + kPictures + u"{a}AAAA");
  // Data that only occurs inside an existing entry is a picture of its own.
  item.SetProperty(u"memo", u"AA", CDataItem::paoImageData);
  EXPECT_EQ(item.Stored(u"memo"), u"<p/>" + kPictures + u"{a}AAAA,AA");
  item.SetProperty(u"memo", u"{c}C", CDataItem::paoImageData);
  EXPECT_EQ(item.Stored(u"memo"), u"<p/>" + kPictures + u"{a}AAAA,AA,{c}C");

  item.Put(u"memo", u"<p/>");
  item.SetProperty(u"memo", u"{z}Z", CDataItem::paoImageData);
  // The memo had no pictures, so the write puts in the marker before the first entry.
  EXPECT_EQ(item.Stored(u"memo"), u"<p/>" + kPictures + u"{z}Z");
}

TEST_F(DataItemTest, PlainTextWrites) {
  item.Put(u"memo", u"<p>a&amp;b</p>");
  CDataItemRecorder recorder;
  item.Attach(&recorder);
  item.SetProperty(u"memo", u"a&b", CDataItem::paoPlainText);
  // The stored HTML already reads as "a&b", so the write is dropped: the paragraph tags survive
  // and nobody is notified.
  EXPECT_EQ(item.writes, 0);
  EXPECT_TRUE(recorder.heard.empty());
  item.SetProperty(u"memo", u"x<y", CDataItem::paoPlainText);
  // A text that differs replaces the HTML as a whole, escaped so that "<" reads back as a
  // character and not as the start of a tag.
  EXPECT_EQ(item.Stored(u"memo"), u"x&lt;y");
  ASSERT_EQ(recorder.heard.size(), 1u);
  EXPECT_EQ(recorder.heard[0].text, u"memo");
  item.Detach(&recorder);
}

TEST_F(DataItemTest, FormulaErrorMessages) {
  item.SetProperty(u"calc", u"division by zero", CDataItem::paoFormulaMessage);
  // The message sits in the property's own text behind the marker, so a plain read must give an
  // empty value rather than the message.
  EXPECT_EQ(item.Stored(u"calc"), kError + u"division by zero");
  EXPECT_EQ(item.GetProperty(u"calc"), u"");
  EXPECT_EQ(item.GetProperty(u"calc", CDataItem::paoFormulaMessage), u"division by zero");
  item.SetProperty(u"calc", u"4.5");
  // Value and message share one stored text, so writing 4.5 also clears the message.
  EXPECT_EQ(item.GetProperty(u"calc"), u"4.5");
  EXPECT_EQ(item.GetProperty(u"calc", CDataItem::paoFormulaMessage), u"");
  // Other control types keep the markers as text.
  item.Put(u"text", kError + u"x");
  EXPECT_EQ(item.GetProperty(u"text", CDataItem::paoFormulaMessage), kError + u"x");
}

TEST_F(DataItemTest, ListConversions) {
  // Indexes count from 0: "l" is 0 and "h" is 1. Text that is no number, an index past the end and
  // a property without a list all give an empty string.
  EXPECT_EQ(item.ConvertListIndexToValue(u"pick", u"1"), u"h");
  EXPECT_EQ(item.ConvertListIndexToValue(u"pick", u"x"), u"");
  EXPECT_EQ(item.ConvertListIndexToValue(u"pick", u"7"), u"");
  EXPECT_EQ(item.ConvertListIndexToValue(u"text", u"1"), u"");
  EXPECT_EQ(item.ConvertListValueToIndex(u"pick", u"l"), u"0");
  // The two failures differ: a value missing from the list gives "-1", while a property that has
  // no list gives an empty string. Case counts, so "L" is missing.
  EXPECT_EQ(item.ConvertListValueToIndex(u"pick", u"L"), u"-1");
  EXPECT_EQ(item.ConvertListValueToIndex(u"text", u"l"), u"");
}

TEST(DataItemWithoutStoreTest, NoCatalogNoBlocks) {
  CTestDataItem item;
  item.Put(u"memo", u"a" + kPictures + u"b");
  EXPECT_EQ(item.GetCatalogItem(), nullptr);
  // Without a catalog item no control type is known, so the text comes back whole, marker
  // included.
  EXPECT_EQ(item.GetProperty(u"memo"), u"a" + kPictures + u"b");
  EXPECT_EQ(item.ConvertListIndexToValue(u"pick", u"0"), u"");
  EXPECT_EQ(item.ConvertListValueToIndex(u"pick", u"l"), u"");
  item.CreateAttachedDataItem();
  EXPECT_EQ(item.GetAttachedDataItem(), nullptr);
}

// A built-in record in a project whose data document extends its type.
class AttachedDataItemTest : public ::testing::Test {
 protected:
  AttachedDataItemTest() {
    auto* custom = new CCustomCatalogItem(nullptr);
    custom->SetItemFlag(IF_TYPE, u"financial");
    custom->CreateProperty(u"budget", u"Budget", u"Budget", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                           u"7");
    custom->CreateProperty(u"trackingperiod", u"T", u"T", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    // Joining the store gives the record its attached item, made from the custom type with the
    // same type name, so that type has to be in the data document first.
    project.GetDataStore()->GetDataItems()->Add(&record);
  }
  ~AttachedDataItemTest() override { project.GetDataStore()->GetDataItems()->Remove(&record); }

  CProjectDocument project;
  CTestDataItem record{u"financial"};
};

TEST_F(AttachedDataItemTest, AdoptionCreatesTheAttachedItem) {
  CCustomDataItem* attached = record.GetAttachedDataItem();
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->GetAttachedTo(), &record);
  EXPECT_EQ(attached->GetDataStore(), project.GetDataStore());
  // The record holds no budget of its own; 7 is the default passed to CreateProperty, read through
  // the attached item.
  EXPECT_EQ(record.GetProperty(u"budget"), u"7");

  // An existing attached item is never replaced.
  record.CreateAttachedDataItem();
  EXPECT_EQ(record.GetAttachedDataItem(), attached);
}

TEST_F(AttachedDataItemTest, OwnValueWinsEmptyValueFallsBack) {
  record.Put(u"trackingperiod", u"");
  record.GetAttachedDataItem()->SetProperty(u"trackingperiod", u"24");
  // An empty value of the record's own counts as not set, so the attached item's 24 shows through
  // until 12 is put.
  EXPECT_EQ(record.GetProperty(u"trackingperiod"), u"24");
  record.Put(u"trackingperiod", u"12");
  EXPECT_EQ(record.GetProperty(u"trackingperiod"), u"12");
}

TEST_F(AttachedDataItemTest, WritesReachTheAttachedItemFirst) {
  CDataItemRecorder recorder;
  record.Attach(&recorder);
  record.SetProperty(u"budget", u"9");
  EXPECT_EQ(record.GetAttachedDataItem()->GetProperty(u"budget"), u"9");
  // The record keeps a copy as well. Its own value wins on reading, so the two copies must agree
  // after a write.
  EXPECT_EQ(record.Stored(u"budget"), u"9");
  // The attached item's change arrives as the record's, then the record's own.
  ASSERT_EQ(recorder.heard.size(), 2u);
  EXPECT_EQ(recorder.heard[0].text, u"budget");
  EXPECT_EQ(recorder.heard[1].text, u"budget");
  record.Detach(&recorder);
}

TEST_F(AttachedDataItemTest, DestructionAnnouncesBeforeTheAttachedItemGoes) {
  auto* doomed = new CTestDataItem(u"financial");
  project.GetDataStore()->GetDataItems()->Add(doomed);
  ASSERT_NE(doomed->GetAttachedDataItem(), nullptr);
  struct CCheck : CObserver<CDataItem> {
    void OnNotify(CDataItem* item, int hint, std::intptr_t) override {
      // Hint 1 announces the destruction. The attached item must still be reachable then, as
      // observers may read properties that only it holds.
      if (hint == 1) attachedAlive = item->GetAttachedDataItem() != nullptr;
    }
    bool attachedAlive = false;
  } check;
  doomed->Attach(&check);
  const int before = project.GetDataStore()->GetDataItems()->GetCount();
  delete doomed;
  EXPECT_TRUE(check.attachedAlive);
  // Destruction alone takes the record out of the collection; no Remove is needed.
  EXPECT_EQ(project.GetDataStore()->GetDataItems()->GetCount(), before - 1);
}

TEST(DataItemLockTest, FirstHolderKeepsTheLock) {
  CTestDataItem item;
  CDataItemRecorder recorder;
  item.Attach(&recorder);
  item.Lock(u"name", u"form1", u"Charter");
  item.Lock(u"name", u"form2", u"Other");    // refused silently
  item.Lock(u"name", u"form1", u"Charter");  // nothing changes
  item.Lock(u"name", u"form1", u"Charter Form");
  EXPECT_TRUE(item.IsLocked(u"name"));
  EXPECT_EQ(item.GetLockID(u"name"), u"form1");
  EXPECT_EQ(item.GetLockUIName(u"name"), u"Charter Form");
  EXPECT_FALSE(item.IsLocked(u"other"));
  EXPECT_EQ(item.GetLockID(u"other"), u"");
  item.Unlock(u"other");
  item.Unlock(u"name");
  EXPECT_FALSE(item.IsLocked(u"name"));
  // The three notices are the first lock, the changed UI name and the unlock. The refused lock,
  // the repeated one and the unlock of a key that was not locked stay silent.
  ASSERT_EQ(recorder.heard.size(), 3u);
  for (const CHeard& h : recorder.heard) {
    EXPECT_EQ(h.hint, 2);
    EXPECT_EQ(h.text, u"name");
  }
}

TEST(DataItemLockTest, HeldLockNoticesKeepTheirKey) {
  CTestDataItem item;
  CDataItemRecorder recorder;
  item.Attach(&recorder);
  item.BeginUpdate();
  // The temporary string is gone before EndUpdate sends the held notice, so the notice has to
  // carry its own copy of the key.
  item.Lock(std::u16string(u"field").c_str(), u"f", u"F");
  item.EndUpdate();
  ASSERT_EQ(recorder.heard.size(), 1u);
  EXPECT_EQ(recorder.heard[0].text, u"field");
}

}  // namespace

namespace {

TEST(DataItemDestructionTest, ObserversMeetAWholeItem) {
  auto* activity = new CFlowActivity();
  activity->SetProperty(u"name", u"Drill");
  struct CAsker : CObserver<CDataItem> {
    void OnNotify(CDataItem* item, int hint, std::intptr_t) override {
      if (hint != 1) return;
      // Inside a base class destructor virtual calls no longer reach CFlowActivity. The notice
      // must therefore go out while the derived object is whole, or its type and name would be
      // lost to observers.
      type = item->GetItemType();
      name = item->GetProperty(u"name");
    }
    std::u16string type, name;
  } asker;
  activity->Attach(&asker);
  delete activity;
  EXPECT_EQ(asker.type, u"activity");
  EXPECT_EQ(asker.name, u"Drill");
}

}  // namespace
