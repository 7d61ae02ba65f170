// Lock marks of controls bound to properties that a SETDATA formula sets: which controls
// are marked in each lookup mode, which are never touched, and how a gone lock unmarks.

#include <gtest/gtest.h>

#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/SetDataLockStatus.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::TestCatalogItem;
using formviewtest::TestDataItem;
using formviewtest::TitleOf;
using formviewtest::Walk;
using Lookup = CHtmlUpdateSETDATALockStatus;
using Background = CHtmlUpdateSETDATALockStatus::EBackground;

constexpr GUID kFirst{0x11111111, 0x1111, 0x4111, {0x81, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}};
constexpr GUID kNobody{0x33333333, 0x3333, 0x4333, {0x83, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}};
constexpr GUID kSecond{0x22222222, 0x2222, 0x4222, {0x82, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}};

TestCatalogItem* Catalog(const char16_t* type, TestCatalogItem::EItems items) {
  auto* catalog = new TestCatalogItem(type, items);
  catalog->AddProperty(u"text", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  catalog->AddProperty(u"when", DATAFORMAT_STRING, CONTROLTYPE_DATE);
  catalog->AddProperty(u"pick", DATAFORMAT_INT, CONTROLTYPE_LIST);
  catalog->AddProperty(u"calc", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA);
  return catalog;
}

// Two single items of type "thing" (the first locks "text", "when" with an empty name, and
// the list and formula), one item of the collection type "many" with "text" locked.
class SetDataLockStatusTest : public ::testing::Test {
 protected:
  SetDataLockStatusTest() {
    store.GetCatalogItems()->Add(Catalog(u"thing", TestCatalogItem::EItems::kSingle));
    store.GetCatalogItems()->Add(Catalog(u"many", TestCatalogItem::EItems::kCollection));
    for (TestDataItem* item : {&first, &second, &many}) store.GetDataItems()->Add(item);
    first.Lock(u"text", u"f1", u"Charter form");
    first.Lock(u"when", u"f1", u"");
    first.Lock(u"pick", u"f1", u"Charter form");
    first.Lock(u"calc", u"f1", u"Charter form");
    many.Lock(u"text", u"f1", u"Charter form");
  }
  ~SetDataLockStatusTest() override {
    for (TestDataItem* item : {&first, &second, &many}) store.GetDataItems()->Remove(item);
  }

  static std::string Control(const char* id, const char* path, const GUID* item, const char* extra = "") {
    std::string markup = std::string("<span id=") + id + " clv:control=text clv:datasrc='" + path + "'";
    if (item) markup += " clv:dataid='" + N(groundwork::GUIDToString(*item, false)) + "'";
    return markup + " " + extra + ">v</span>";
  }
  static std::string Locked(const Page& page, const char16_t* id) {
    return AttrOf(page, id, u"clv:datashared-to-locked-field");
  }

  CDataStore store;
  TestDataItem first{u"thing", kFirst};
  TestDataItem second{u"thing", kSecond};
  TestDataItem many{u"many", GUID_NULL};
};

TEST_F(SetDataLockStatusTest, ByDataIdMarksOnlyLockedSingleValues) {
  Page page(Control("L1", "/thing/text", &kFirst) + Control("L2", "/thing/when", &kFirst) +
            Control("S1", "/thing/text", &kSecond) + Control("P1", "/thing/pick", &kFirst) +
            Control("C1", "/thing/calc", &kFirst) + Control("M1", "/many/text", &kFirst) +
            Control("I1", "/thing/text", &kFirst, "clv:invalid-datasrc=false") + Control("N1", "/thing/text", nullptr) +
            Control("U1", "/thing/text", &kNobody));
  Lookup visitor(&store, Lookup::kByDataId, Background::kLeave);
  Walk(page, visitor);
  EXPECT_EQ(Locked(page, u"L1"), "true");
  EXPECT_EQ(TitleOf(page, u"L1"), "The value of this field is set by the Charter form.");
  EXPECT_EQ(AttrOf(page, u"L1", u"contenteditable"), "false");
  EXPECT_EQ(TitleOf(page, u"L2"), "The value of this field is set by the .");
  EXPECT_EQ(AttrOf(page, u"S1", u"contenteditable"), "true");
  for (const char16_t* untouched : {u"S1", u"P1", u"C1", u"M1", u"I1", u"N1", u"U1"}) {
    EXPECT_EQ(Locked(page, untouched), "<absent>") << N(untouched);
    if (std::u16string(untouched) != u"S1") {
      EXPECT_EQ(AttrOf(page, untouched, u"contenteditable"), "<absent>");
    }
  }
}

TEST_F(SetDataLockStatusTest, FirstOfTypeDecidesAndGoneLocksUnmark) {
  Page page(Control("A", "/thing/text", &kSecond) + Control("B", "/thing/text", nullptr) +
            Control("R", "/thing/text", nullptr, "clv:read-only=true"));
  Lookup locked(&store, Lookup::kFirstOfType, Background::kPaint);
  Walk(page, locked);
  EXPECT_EQ(Locked(page, u"A"), "true");  // the first item of the type, whatever the id
  EXPECT_NE(N(formviewtest::Outer(page.ById(u"A").get())).find("#c0c0c0"), std::string::npos);

  first.Unlock(u"text");
  SetHTMLNodeAttribute(page.ById(u"B").get(), u"clv:datashared-to-locked-field", u"yes");
  page.ById(u"B")->put_title(ATL::CComBSTR(u"own"));
  Lookup unlocked(&store, Lookup::kFirstOfType, Background::kPaint);
  Walk(page, unlocked);
  EXPECT_EQ(Locked(page, u"A"), "<absent>");
  EXPECT_EQ(TitleOf(page, u"A"), "");
  EXPECT_EQ(AttrOf(page, u"A", u"contenteditable"), "true");
  EXPECT_NE(N(formviewtest::Outer(page.ById(u"A").get())).find("#ffffff"), std::string::npos);
  // Only a mark that read "true" is removed with its tooltip.
  EXPECT_EQ(Locked(page, u"B"), "yes");
  EXPECT_EQ(TitleOf(page, u"B"), "own");
  EXPECT_EQ(AttrOf(page, u"R", u"contenteditable"), "false");  // read-only stays so
}

TEST_F(SetDataLockStatusTest, NoStoreOrUnknownModeChangesNothing) {
  const std::string markup = Control("L1", "/thing/text", &kFirst);
  struct Run {
    CDataStore* store;
    int mode;
  };
  for (Run run : {Run{nullptr, Lookup::kByDataId}, Run{&store, 7}}) {
    Page page(markup);
    const std::u16string before = formviewtest::Outer(page.ById(u"L1").get());
    Lookup visitor(run.store, run.mode, Background::kPaint);
    Walk(page, visitor);
    EXPECT_EQ(formviewtest::Outer(page.ById(u"L1").get()), before);
  }
}

}  // namespace
