/*
 * Exercises CPropertyMap, a text-to-text map kept as an ordered CProperties collection, through
 * its own calls and through that collection. Adding and removing reach observers of the
 * collection, whereas replacing a value is silent, and neither marks anything dirty. Lookups are
 * exact and case-sensitive unless a partial match is asked for. The storage tests save a map, load
 * it into a second one and compare names, order and values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/model/PersistError.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/RecordingStorage.h"

namespace property_map_test {

// The names of the map's properties, in order.
std::vector<std::u16string> Names(const CPropertyMap& map) {
  // Each name is copied into a string of its own, so the result stays valid after properties are
  // removed from the map.
  std::vector<std::u16string> names;
  const CProperties* properties = map.GetProperties();
  for (int32_t i = 0; i < properties->GetCount(); ++i) names.emplace_back(properties->GetAt(uint32_t(i))->GetName());
  return names;
}

using Recorder = CNotifyRecorder<CProperties>;

// The second store under \View\Zoom changes the value from 100 to 150 but keeps the property at
// index 0. \view\zoom is a different key and is appended at index 2.
TEST(PropertyMapTest, SetValueReplacesInPlaceAndKeepsFirstStoreOrder) {
  CPropertyMap map;
  map.SetValue(u"\\View\\Zoom", u"100");
  map.SetValue(u"\\Layout\\Type", u"2");
  map.SetValue(u"\\View\\Zoom", u"150");
  map.SetValue(u"\\view\\zoom", u"75");  // letter case makes another key

  EXPECT_EQ(Names(map), (std::vector<std::u16string>{u"\\View\\Zoom", u"\\Layout\\Type", u"\\view\\zoom"}));
  EXPECT_EQ(std::u16string(map.GetValue(u"\\View\\Zoom")), u"150");
  EXPECT_EQ(std::u16string(map.GetValue(u"\\view\\zoom")), u"75");
  EXPECT_EQ(map.GetProperties()->Find(CPropertyFind(u"\\view\\zoom")), map.GetProperties()->GetAt(2));
  // \View is only the beginning of a stored name, and CPropertyFind needs the whole name.
  EXPECT_EQ(map.GetProperties()->Find(CPropertyFind(u"\\View")), nullptr);
}

// A null key is the same key as the empty text. The second SetValue with null therefore replaces
// the value and the count stays at 1.
TEST(PropertyMapTest, NullKeyAndValueStoreEmptyTexts) {
  CPropertyMap map;
  map.SetValue(nullptr, nullptr);
  ASSERT_EQ(map.GetProperties()->GetCount(), 1);
  EXPECT_TRUE(map.Contains(u"", false));
  EXPECT_EQ(std::u16string(map.GetValue(u"")), u"");
  map.SetValue(nullptr, u"x");
  EXPECT_EQ(map.GetProperties()->GetCount(), 1);
  EXPECT_EQ(std::u16string(map.GetValue(u"")), u"x");
}

// The three lookups report a missing key differently: GetValue throws, FindValue returns null and
// Contains returns false. None of them adds the key, so the count is still 1 at the end.
TEST(PropertyMapTest, MissingKeyThrowsAndChangesNothing) {
  CPropertyMap map;
  map.SetValue(u"\\A", u"1");
  try {
    map.GetValue(u"\\a");
    FAIL() << "no exception";
  } catch (const CPersistError& e) {
    EXPECT_STREQ(e.what(), "missing property");
    EXPECT_EQ(e.GetReason(), CPersistError::Reason::MissingMember);
  }
  EXPECT_FALSE(map.Contains(u"\\a", false));
  EXPECT_EQ(map.FindValue(u"\\a"), nullptr);
  EXPECT_EQ(std::u16string(map.FindValue(u"\\A")), u"1");
  EXPECT_EQ(map.GetProperties()->GetCount(), 1);
}

// Partial matching finds the key text at any position, so \Old\Desktop\Left goes along with the
// two names that start with \Desktop\. It remains case-sensitive: Zoo matches \View\Zoom, zoom
// does not.
TEST(PropertyMapTest, PartialMatchIsASubstringAnywhereInTheName) {
  CPropertyMap map;
  map.SetValue(u"\\Desktop\\Tree\\Phase1\\Expanded", u"1");
  map.SetValue(u"\\View\\Zoom", u"100");
  map.SetValue(u"\\Old\\Desktop\\Left", u"5");  // the group text after the start
  map.SetValue(u"\\Desktop\\Split", u"200");

  EXPECT_TRUE(map.Contains(u"\\Desktop\\", true));
  EXPECT_FALSE(map.Contains(u"\\Desktop\\", false));
  EXPECT_TRUE(map.Contains(u"Zoo", true));
  EXPECT_FALSE(map.Contains(u"zoom", true));

  Recorder recorder;
  map.GetProperties()->Attach(&recorder);
  // The addresses are taken before the removal and afterwards only compared with the notices,
  // never followed, because the properties are no longer in the map by then.
  const CProperty* last = map.GetProperties()->GetAt(3);
  const CProperty* third = map.GetProperties()->GetAt(2);
  map.Remove(u"\\Desktop\\", /*partial=*/true);
  EXPECT_EQ(Names(map), (std::vector<std::u16string>{u"\\View\\Zoom"}));
  // From the last property to the first, each reported while still alive.
  ASSERT_EQ(recorder.notices.size(), 3u);
  // Kind 3 reports a removal, with the address of the property as its data. Indexes 3, 2 and 0 go
  // in that order; working from the back leaves the positions still to be visited unchanged.
  for (const auto& n : recorder.notices) EXPECT_EQ(n.kind, 3);
  EXPECT_EQ(recorder.notices[0].data, reinterpret_cast<std::intptr_t>(last));
  EXPECT_EQ(recorder.notices[1].data, reinterpret_cast<std::intptr_t>(third));
}

// Every name contains the empty text, so an empty partial key matches whatever is stored and
// Remove with it clears the whole map. In an empty map there is no name to match, so Contains is
// still false.
TEST(PropertyMapTest, EmptyKeyPartialMatchesEveryProperty) {
  CPropertyMap map;
  EXPECT_FALSE(map.Contains(u"", true));
  map.SetValue(u"\\A", u"1");
  map.SetValue(u"\\B", u"2");
  EXPECT_TRUE(map.Contains(u"", true));
  map.Remove(u"", /*partial=*/true);
  EXPECT_EQ(map.GetProperties()->GetCount(), 0);
}

TEST(PropertyMapTest, AddsAndRemovalsNotifyButNothingIsMarkedDirty) {
  CRuntimeManager::Instance().SetDirty(false);
  CPropertyMap map;
  Recorder recorder;
  map.GetProperties()->Attach(&recorder);
  map.SetValue(u"\\A", u"1");
  map.SetValue(u"\\A", u"2");  // a value update is silent
  map.SetValue(u"\\B", u"3");
  map.Remove(u"\\A", /*partial=*/false);
  map.Remove(u"\\Missing", /*partial=*/false);
  map.Clear();

  std::vector<int> kinds;
  for (const auto& n : recorder.notices) kinds.push_back(n.kind);
  // Traced through the calls: adding \A gives 2, its new value nothing, adding \B gives 2,
  // removing \A gives 3, the missing key nothing, and Clear gives 3 for the remaining \B.
  EXPECT_EQ(kinds, (std::vector<int>{2, 2, 3, 3}));
  EXPECT_FALSE(map.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// While the lock is held, adding \C, both removals and Clear have no effect and raise no error.
// Storing under the existing \A still works, since it leaves the membership alone.
TEST(PropertyMapTest, LockedCollectionRefusesMembershipChangesButTakesValues) {
  CPropertyMap map;
  map.SetValue(u"\\A", u"1");
  map.SetValue(u"\\B", u"2");
  {
    // The lock lasts until the end of this block, so the checks below run on an unlocked
    // collection.
    CCollectionLock<CProperties> lock(*map.GetProperties());
    map.SetValue(u"\\C", u"3");
    map.SetValue(u"\\A", u"changed");
    map.Remove(u"\\A", /*partial=*/false);
    map.Remove(u"\\", /*partial=*/true);
    map.Clear();
  }
  EXPECT_EQ(Names(map), (std::vector<std::u16string>{u"\\A", u"\\B"}));
  EXPECT_EQ(std::u16string(map.GetValue(u"\\A")), u"changed");
}

TEST(PropertyMapTest, SavedMapReloadsWithItsPropertiesInOrder) {
  CPropertyMap map;
  map.SetValue(u"\\View\\Zoom", u"100");
  map.SetValue(u"\\ActiveSlide", u"");
  map.SetValue(u"\\Sort\\Column", u"Name \u00e4\u4e2d");
  CRecordingStorage storage(false);
  map.Save(&storage);

  const CRecordedNode* element = storage.Root().Child(CPropertyMap::GetClassGuidString());
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->children.size(), 1u);  // no fields of its own, then the collection
  // The collection's element is named after the class of its items, with an s appended to the GUID
  // text.
  EXPECT_EQ(element->children[0]->name, std::string(CProperty::GetClassGuidString()) + "s");
  EXPECT_EQ(element->children[0]->count, 3u);

  storage.Rewind();
  CPropertyMap loaded;
  loaded.SetValue(u"\\Stale", u"x");  // reading replaces what the map held
  loaded.Load(&storage);
  EXPECT_EQ(Names(loaded), Names(map));
  EXPECT_EQ(std::u16string(loaded.GetValue(u"\\Sort\\Column")), u"Name \u00e4\u4e2d");
  EXPECT_FALSE(loaded.IsDirty());
}

// SetValue replaces an existing key, so the duplicates are added directly to the collection, which
// takes over the new objects. Loading keeps both. An exact Remove takes out only the first match,
// so "second" answers after one call and the key is gone after two.
TEST(PropertyMapTest, StoredDuplicatesAreKeptAndTheFirstAnswers) {
  CPropertyMap map;
  map.GetProperties()->Add(new CProperty(u"\\Dup", u"first"));
  map.GetProperties()->Add(new CProperty(u"\\Other", u"o"));
  map.GetProperties()->Add(new CProperty(u"\\Dup", u"second"));
  CRecordingStorage storage(false);
  map.Save(&storage);
  storage.Rewind();

  CPropertyMap loaded;
  loaded.Load(&storage);
  ASSERT_EQ(loaded.GetProperties()->GetCount(), 3);
  EXPECT_EQ(std::u16string(loaded.GetValue(u"\\Dup")), u"first");
  loaded.Remove(u"\\Dup", /*partial=*/false);
  EXPECT_EQ(std::u16string(loaded.GetValue(u"\\Dup")), u"second");
  loaded.Remove(u"\\Dup", /*partial=*/false);
  EXPECT_FALSE(loaded.Contains(u"\\Dup", false));
  EXPECT_EQ(Names(loaded), (std::vector<std::u16string>{u"\\Other"}));
}

TEST(PropertyMapTest, ClassesAreRegisteredByTheirGuidTexts) {
  for (const char* text : {CProperty::GetClassGuidString(), CPropertyMap::GetClassGuidString()}) {
    // The caller owns what Create returns and has to delete it.
    CPersistBase* made = CRuntimeManager::Instance().Create(text);
    ASSERT_NE(made, nullptr) << text;
    delete made;
  }
  EXPECT_STREQ(CProperty::GetClassGuidString(), "7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE");
  EXPECT_STREQ(CPropertyMap::GetClassGuidString(), "5FDCE811-6DFA-49b2-8DBE-A8AC285D4ADC");
  IPropertyMap* asInterface = new CPropertyMap;
  asInterface->SetValue(u"\\K", u"v");
  EXPECT_EQ(std::u16string(asInterface->GetValue(u"\\K")), u"v");
  // Deleting through the interface pointer is defined only if IPropertyMap has a virtual
  // destructor.
  delete asInterface;
}

TEST(PropertyMapTest, ContentsXmlRoundTrip) {
  CPropertyMap map;
  map.SetValue(u"\\View\\Zoom", u"100");
  // The value holds characters that XML reserves and one outside ASCII, so it comes back intact
  // only if writing escapes it and reading reverses that.
  map.SetValue(u"\\Filter", u"a < b & \"c\" \u00e4");
  map.SetValue(u"\\Empty", u"");
  const std::string text = SaveToContentsXml(map);
  EXPECT_NE(text.find("<PropertyMap classtype=\"5FDCE811-6DFA-49b2-8DBE-A8AC285D4ADC\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Property classtype=\"7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Name>\\View\\Zoom</Name>"), std::string::npos) << text;
  // The map's own element holds nothing but the collection.
  const std::string body = ElementBody(text, "PropertyMap");
  // 21 is the length of the expected tag. Searching for the first '<' skips any white space before
  // it.
  EXPECT_EQ(body.substr(body.find('<'), 21), "<Propertys count=\"3\">") << text;

  CPropertyMap loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  EXPECT_EQ(Names(loaded), Names(map));
  EXPECT_EQ(std::u16string(loaded.GetValue(u"\\Filter")), u"a < b & \"c\" \u00e4");
  EXPECT_EQ(std::u16string(loaded.GetValue(u"\\Empty")), u"");
  EXPECT_EQ(loaded.GetPersistID(), map.GetPersistID());
}

}  // namespace property_map_test
