/*
 * Pins down how a storage keeps text, UTF-8 and binary data as one string with a type, and how a
 * collection finds storages by name. A change of either the string or the type is announced to
 * observers with kind 0, and the destruction of the storage with kind 1. Changes also mark the
 * process-wide runtime manager dirty unless tracking is off, which is why the fixture resets that
 * flag before each test. Binary data goes through base64, so the tests work with encoded lengths
 * as well as byte counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"

namespace {

// Counts the notifications of one storage.
class CStorageWatch : public CObserver<CDataStorage> {
 public:
  explicit CStorageWatch(CDataStorage& storage) { storage.Attach(this); }
  void OnNotify(CDataStorage*, int kind, std::intptr_t data) override {
    kinds.push_back(kind);
    EXPECT_EQ(data, 0);
  }
  std::vector<int> kinds;
};

class DataStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { CRuntimeManager::Instance().SetDirty(false); }
};

std::vector<unsigned char> Bytes(int count) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
  // The bytes wrap at 256, so index 37 gives 260 - 256 = 4. For the sizes used here they are all
  // different, so a lost or swapped byte shows.
  for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
  return bytes;
}

}  // namespace

TEST_F(DataStorageTest, SettersNotifyOnceForEachChangeAndMarkTheProjectDirty) {
  CDataStorage storage;
  CStorageWatch watch(storage);
  // Empty text and null both equal what a new storage holds, so neither counts as a change.
  storage.SetText(u"");
  storage.SetText(nullptr);
  EXPECT_TRUE(watch.kinds.empty());
  EXPECT_FALSE(storage.IsDirty());

  storage.SetText(u"Grüße");
  storage.SetText(u"Grüße");
  EXPECT_EQ(watch.kinds, std::vector<int>{0});
  EXPECT_TRUE(storage.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, the e would be read as part of \x9F.
  EXPECT_STREQ(storage.GetData(),
               "Gr\xC3\xBC\xC3\x9F"
               "e");
  EXPECT_EQ(storage.GetText(), std::u16string(u"Grüße"));

  // The same UTF-8 through another setter: only the type changes.
  watch.kinds.clear();
  storage.SetUTF8(
      "Gr\xC3\xBC\xC3\x9F"
      "e");
  EXPECT_EQ(watch.kinds, std::vector<int>{0});
  EXPECT_EQ(storage.GetType(), CDataStorage::ftUTF8);
  storage.SetText(u"Grüße");
  EXPECT_EQ(watch.kinds.size(), 2u);
  EXPECT_EQ(storage.GetType(), CDataStorage::ftText);

  // Clear is silent; names compare exactly.
  watch.kinds.clear();
  storage.Clear();
  EXPECT_TRUE(storage.IsEmpty());
  storage.SetName(u"diagram-xml");
  storage.SetName(u"diagram-xml");
  storage.SetName(u"DIAGRAM-XML");
  // The first name and the upper-case one each notify; the repeated name does not.
  EXPECT_EQ(watch.kinds, (std::vector<int>{0, 0}));
}

TEST_F(DataStorageTest, UntrackedChangesLeaveTheProjectCleanAndADyingStorageIsAnnounced) {
  auto storage = std::make_unique<CDataStorage>();
  storage->SetTrackChanges(false);
  storage->SetUTF8("x");
  EXPECT_TRUE(storage->IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  // The watcher is attached after SetUTF8, so the kind 1 sent on destruction is the one
  // notification it sees.
  CStorageWatch watch(*storage);
  storage.reset();
  EXPECT_EQ(watch.kinds, std::vector<int>{1});
  EXPECT_EQ(watch.GetSubjectCount(), 0u);
}

TEST_F(DataStorageTest, BinaryIsStoredAsBase64InLinesOf76) {
  CDataStorage storage;
  auto b56 = Bytes(56);
  ASSERT_TRUE(storage.SetBinary(b56.data(), 56));
  // 56 bytes are 18 groups of three and two bytes over, so 19 groups of four characters: exactly
  // one full line, with one padding sign and no line break after it.
  EXPECT_EQ(std::string(storage.GetData()).size(), 76u);
  EXPECT_EQ(std::string(storage.GetData()).back(), '=');
  EXPECT_EQ(std::string(storage.GetData()).find('\r'), std::string::npos);

  auto b58 = Bytes(58);
  ASSERT_TRUE(storage.SetBinary(b58.data(), 58));
  const std::string text = storage.GetData();
  // 58 bytes fill the line of 76 with the first 57; the last byte takes four characters after CR
  // and LF, so 76 + 2 + 4 = 82.
  ASSERT_EQ(text.size(), 82u);
  EXPECT_EQ(text.substr(76, 2), "\r\n");
  EXPECT_EQ(text.substr(78), text.substr(78, 2) + "==");

  // Two calls: the bound, then the bytes.
  int32_t count = 0;
  ASSERT_TRUE(storage.GetBinary(nullptr, &count));
  // The bound is the length of the stored text, not the 58 bytes it decodes to; the second call
  // sets count to the real number.
  EXPECT_EQ(count, 82);
  std::vector<unsigned char> out(static_cast<std::size_t>(count));
  ASSERT_TRUE(storage.GetBinary(out.data(), &count));
  EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + count), b58);

  // Too small a buffer: false, count 0, first byte 0.
  unsigned char small[4] = {9, 9, 9, 9};
  count = 4;
  EXPECT_FALSE(storage.GetBinary(small, &count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(small[0], 0);
}

TEST_F(DataStorageTest, BinaryEdgeCases) {
  CDataStorage storage;
  CStorageWatch watch(storage);
  const unsigned char one = 1;
  // Bytes and a count of 0 on an empty storage: only the type changes.
  EXPECT_TRUE(storage.SetBinary(&one, 0));
  EXPECT_EQ(watch.kinds, std::vector<int>{0});
  EXPECT_TRUE(storage.IsEmpty());
  // Null bytes on an empty storage: the encoder refuses.
  EXPECT_FALSE(storage.SetBinary(nullptr, 0));
  // A negative count is refused and changes nothing.
  storage.SetText(u"keep");
  watch.kinds.clear();
  EXPECT_FALSE(storage.SetBinary(&one, -1));
  EXPECT_FALSE(storage.SetBinary(nullptr, -5));
  EXPECT_TRUE(watch.kinds.empty());
  EXPECT_STREQ(storage.GetData(), "keep");
  // Null bytes on a storage that holds data empty it.
  EXPECT_TRUE(storage.SetBinary(nullptr, 0));
  EXPECT_TRUE(storage.IsEmpty());
  EXPECT_EQ(storage.GetType(), CDataStorage::ftBinary);
  int32_t count = 5;
  EXPECT_TRUE(storage.GetBinary(nullptr, &count));
  EXPECT_EQ(count, 0);
  // Text read as base64: whatever bytes its alphabet characters give.
  storage.SetText(u"QU JD!");
  unsigned char out[8];
  count = 8;
  EXPECT_TRUE(storage.GetBinary(out, &count));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(count)), "ABC");
}

TEST_F(DataStorageTest, StoragesAreFoundByExactNameAndUniqueNamesCountUp) {
  CDataStorages storages;
  auto add = [&](const char16_t* name) {
    auto* storage = new CDataStorage;
    storage->SetName(name);
    storages.Add(storage);
    return storage;
  };
  CDataStorage* diagram = add(u"diagram-xml");
  add(u"diagram-xml_1");
  EXPECT_EQ(storages.FindStorage(u"diagram-xml"), diagram);
  EXPECT_EQ(storages.FindStorage(u"DIAGRAM-XML"), nullptr);
  EXPECT_EQ(storages.FindStorage(u"diagram-xml "), nullptr);
  // The plain name and _1 are taken, so _2 is the first free one. Asking again gives the same
  // answer because a lookup reserves nothing.
  EXPECT_EQ(storages.FindUniqueName(u"diagram-xml"), std::u16string(u"diagram-xml_2"));
  EXPECT_EQ(storages.FindUniqueName(u"diagram-xml"), std::u16string(u"diagram-xml_2"));
  EXPECT_EQ(storages.FindUniqueName(u"data-xml"), std::u16string(u"data-xml"));
  storages.Remove(diagram);
  // With the plain name free again it is returned as it is, although _1 is still in use.
  EXPECT_EQ(storages.FindUniqueName(u"diagram-xml"), std::u16string(u"diagram-xml"));
}
