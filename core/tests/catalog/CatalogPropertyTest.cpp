/*
 * Exercises a single field definition: its numbered flags written and read as text, its
 * descriptive text, its change notices, its saved form and its creation by class. Values go in
 * through SetPropertyFlag and come back through GetPropertyFlag or GetPropertyString. An attached
 * CChangeRecorder copies what the notices carry, so that their number, order and content can be
 * checked after the calls. ReadFlagNumber is also compared directly with the general number
 * parser.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomDefChange.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/RecordingStorage.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestKit.h"

namespace catalog_property_test {

// Records the change records that a property sends with kind 0.
class CChangeRecorder : public CObserver<CCatalogProperty> {
 public:
  // The integer carries the address of a change record, or zero when there is none. The record is
  // copied during the call, and a missing one is stored as nullopt, so hints and changes keep
  // matching indexes.
  void OnNotify(CCatalogProperty*, int hint, std::intptr_t data) override {
    hints.push_back(hint);
    const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
    changes.push_back(change ? std::optional<CCustomDefChange>(*change) : std::nullopt);
  }
  std::vector<int> hints;
  std::vector<std::optional<CCustomDefChange>> changes;
};

TEST(CatalogPropertyTest, NewDefinitionReadsZeroCodesAndEmptyTexts) {
  CCatalogProperty property;
  // The loop runs one past both ends of the valid flags 1 to 12; those outside read as empty text.
  for (int flag = -1; flag <= 13; ++flag) {
    const bool code = flag == PF_DATAFORMAT || flag == PF_CONTROLTYPE;
    EXPECT_EQ(property.GetPropertyFlag(flag), code ? u"0" : u"") << flag;
  }
  // Twelve fields give eleven commas. The two codes show as 0, and the list choices keep their
  // brackets even when empty.
  EXPECT_EQ(property.GetPropertyString(), u",,,0,0,,,,,,[],");
  EXPECT_FALSE(property.IsDirty());
}

TEST(CatalogPropertyTest, CodesAreReadAsTheLeadingInteger) {
  const struct {
    const char16_t* text;
    const char16_t* stored;
  } cases[] = {
      // clang-format off
      {u"2", u"2"},          {u"5abc", u"5"},        {u"abc", u"0"},         {u" -7", u"-7"},
      {u"\t+12x", u"12"},    {u"DATAFORMAT_FLOAT", u"0"}, {nullptr, u"0"},   {u"3.9", u"3"},
      // clang-format on
      // Wider numbers saturate at the 32-bit range instead of wrapping.
      {u"99999999999", u"2147483647"},
      {u"-99999999999", u"-2147483648"},
      {u"4294967298", u"2147483647"},
  };
  // A new property for each row keeps an earlier number from passing as the result. The row
  // 4294967298 is 2^32 + 2: a parser that wrapped would store 2, which looks like an ordinary
  // code, while saturation gives 2147483647.
  for (const auto& c : cases) {
    CCatalogProperty property;
    property.SetPropertyFlag(PF_CONTROLTYPE, c.text);
    EXPECT_EQ(property.GetPropertyFlag(PF_CONTROLTYPE), c.stored) << lvtest::Utf8(c.text ? c.text : u"(null)");
  }
  // The lowest 32-bit value has no positive counterpart, so a parser that collects the digits as a
  // positive int and negates them at the end would miss it.
  EXPECT_EQ(ReadLeadingLong(u"-2147483648"), INT_MIN);
}

// The short path for the catalog's own flag texts reads every text as the number parser does.
TEST(CatalogPropertyTest, FlagNumbersReadAsRawNumbers) {
  // These are the texts where a shortcut could part from the full parser: signs, leading zeros,
  // blanks, trailing characters, nine digits against ten, both 32-bit limits and a digit outside
  // ASCII.
  for (const char16_t* text :
       {u"",          u"0",          u"7",          u"12",          u"-1",         u"-0",          u"007", u"-05",
        u"+3",        u" 4",         u"4 ",         u"1.5",         u"1e3",        u"12a",         u"-",   u"--1",
        u"999999999", u"-999999999", u"2147483647", u"-2147483648", u"2147483648", u"99999999999", u"١",   u"0x10"}) {
    EXPECT_EQ(ReadFlagNumber(text), groundwork::BaseStrToInt(text, 0)) << lvtest::Utf8(text);
  }
}

TEST(CatalogPropertyTest, EveryFlagHasItsField) {
  CCatalogProperty property;
  // Flags start at 1, so the null at index 0 lets texts[flag] line up with the flag number.
  const char16_t* texts[] = {nullptr, u"cost", u"Cost Per Unit", u"2",    u"1",     u"0", u"9", u"lean",
                             u"1",    u"12",   u"a|1",           u"Long", u"[/x/y]"};
  for (int flag = 1; flag <= 12; ++flag) property.SetPropertyFlag(flag, texts[flag]);
  // Reading starts after the last write, so a setter that spilled into another flag's field would
  // show here.
  for (int flag = 1; flag <= 12; ++flag) EXPECT_EQ(property.GetPropertyFlag(flag), texts[flag]) << flag;
  // Long name is flag 11 but the third field of the descriptive text.
  EXPECT_EQ(property.GetPropertyString(), u"cost,Cost Per Unit,Long,2,1,0,9,lean,1,12,[a|1],[/x/y]");
}

TEST(CatalogPropertyTest, DescriptiveTextOfTheExample) {
  CCatalogProperty property;
  property.SetPropertyFlag(PF_NAME, u"cost");
  property.SetPropertyFlag(PF_UINAME, u"Cost Per Unit");
  property.SetPropertyFlag(PF_LONGNAME, u"Cost Per Unit");
  property.SetPropertyFlag(PF_DATAFORMAT, u"2");
  property.SetPropertyFlag(PF_CONTROLTYPE, u"1");
  property.SetPropertyFlag(PF_MIN, u"0");
  property.SetPropertyFlag(PF_TYPE, u"lean");
  // Unset fields keep their place: the gap after 0 is the maximum, and the two after lean are
  // read-only and default.
  EXPECT_EQ(property.GetPropertyString(), u"cost,Cost Per Unit,Cost Per Unit,2,1,0,,lean,,,[],");
}

TEST(CatalogPropertyTest, ChangesNotifyOnceWithTheirRecord) {
  CCatalogProperty property;
  property.SetPropertyFlag(PF_NAME, u"cost");
  property.SetPropertyFlag(PF_UINAME, u"Cost");
  property.SetPropertyFlag(PF_MIN, u"0");
  CChangeRecorder recorder;
  // Attaching after the three setup writes keeps their notices out of the record.
  property.Attach(&recorder);

  property.SetPropertyFlag(PF_DATAFORMAT, u"2");
  property.SetPropertyFlag(PF_DATAFORMAT, u"2");  // unchanged
  property.SetPropertyFlag(PF_NAME, u"Cost");     // case counts
  property.SetPropertyFlag(PF_UINAME, u"Unit Cost");
  // Null is stored as empty text, so the first call changes "0" to "" and notifies, while the
  // second finds nothing to change.
  property.SetPropertyFlag(PF_MIN, nullptr);
  property.SetPropertyFlag(PF_MIN, nullptr);  // unchanged
  // Flags outside 1 to 12 are ignored without a notice.
  property.SetPropertyFlag(0, u"x");
  property.SetPropertyFlag(13, u"x");

  // Eight writes give four notices: the data format, the name, the label and the cleared minimum.
  // The size is asserted first because the lines below index into the records.
  ASSERT_EQ(recorder.hints, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_FALSE(recorder.changes[0]);
  ASSERT_TRUE(recorder.changes[1]);
  // The first text is the field's name after the change, already "Cost"; the last two are the old
  // and the new value.
  EXPECT_EQ(*recorder.changes[1],
            CCustomDefChange(CCustomDefChange::ctPropertyNameChanged, u"Cost", u"", u"cost", u"Cost"));
  ASSERT_TRUE(recorder.changes[2]);
  EXPECT_EQ(*recorder.changes[2],
            CCustomDefChange(CCustomDefChange::ctUINameChanged, u"Cost", u"", u"Cost", u"Unit Cost"));
  EXPECT_FALSE(recorder.changes[3]);
  EXPECT_EQ(property.GetPropertyFlag(PF_MIN), u"");
  EXPECT_FALSE(property.IsDirty());
}

TEST(CatalogPropertyTest, HeldNotificationsKeepTheirChangeRecord) {
  CCatalogProperty property;
  CChangeRecorder recorder;
  property.Attach(&recorder);
  property.BeginUpdate();
  property.SetPropertyFlag(PF_NAME, u"rate");
  // The notice that was held back must still bring its record when the update ends, so the record
  // has to outlive the SetPropertyFlag call that made it.
  property.EndUpdate();
  ASSERT_EQ(recorder.changes.size(), 1u);
  ASSERT_TRUE(recorder.changes[0]);
  EXPECT_EQ(recorder.changes[0]->GetFourth(), u"rate");
}

TEST(CatalogPropertyTest, DestructionIsAnnounced) {
  // The recorder is declared outside the block so that it is still alive when the property's
  // destructor sends hint 1.
  CChangeRecorder recorder;
  {
    CCatalogProperty property;
    property.Attach(&recorder);
  }
  EXPECT_EQ(recorder.hints, (std::vector<int>{1}));
}

TEST(CatalogPropertyTest, ClassIdentity) {
  EXPECT_STREQ(CCatalogProperty::GetClassGuidString(), "4CAC92A3-3464-482A-865C-B917F6BBEBEE");
  CPersistBase* created = CCatalogProperty::CreateObject();
  EXPECT_NE(dynamic_cast<CCatalogProperty*>(created), nullptr);
  // CreateObject leaves the new object to its caller, so the test deletes it.
  delete created;
}

}  // namespace catalog_property_test

namespace catalog_property_test {

TEST(CatalogPropertyTest, SavedAndLoadedWithEveryField) {
  CCatalogProperty saved;
  const char16_t* texts[] = {nullptr, u"grade", u"Grade", u"1",       u"2",           u"0",     u"5",
                             u"tag",  u"1",     u"3",     u"A|1,B|2", u"Grade Level", u"[/x/y]"};
  for (int flag = 1; flag <= 12; ++flag) saved.SetPropertyFlag(flag, texts[flag]);
  CRecordingStorage storage(false);
  saved.Save(&storage);
  // The same storage is written and then read, so it has to go back to its start first.
  storage.Rewind();
  CCatalogProperty loaded;
  loaded.Load(&storage);
  EXPECT_EQ(loaded.GetPropertyString(), saved.GetPropertyString());
  EXPECT_EQ(loaded.GetPersistID(), saved.GetPersistID());
  // The saved order is that of the descriptive text and not of the flag numbers: LongName comes
  // third although its flag is 11.
  const char* names[] = {"Name", "UIName", "LongName", "DataFormat", "ControlType", "Min",
                         "Max",  "Type",   "ReadOnly", "Default",    "ListValues",  "Formula"};
  CRecordedNode* object = storage.Root().children.at(0).get();
  ASSERT_EQ(object->children.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(object->children[i]->name, names[i]);
}

}  // namespace catalog_property_test
