/*
 * Exercises two maintenance steps on a form. The first compares the stored pictures with the names
 * used in the data XML and the stylesheet, takes the unused ones out of the collection and hands
 * them to the caller. The second decides whether a list of definition changes concerns a form by
 * matching the changes against the data sources bound in its fields and table rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CustomDefChange.h"
#include "core/document/DataStorage.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormUpkeep.h"
#include "core/tests/forms/FormDocKit.h"
#include "core/tests/forms/FormTestKit.h"

using namespace formtest;

namespace {

// The returned pointer lets a test recognise the storage later, both inside the collection and in
// the list of removed ones.
CDataStorage* AddPicture(CFormDocument& form, const char16_t* name) {
  auto* storage = new CDataStorage();
  storage->SetName(name);
  form.GetStorages()->Add(storage);
  return storage;
}

TEST(FormUpkeepTest, PicturesThatNeitherTextShowsLeaveTheForm) {
  CFormDocument form;
  // SetData has to come first, because it supplies both texts the test then edits: the data
  // document and the stylesheet.
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  SetFieldText(form.GetDataXmlDoc(), "K1", "<img src=\"zid://picture/{A1}\"/>");  // a rich-text value
  // The stylesheet names pictures with the braces hidden behind their markers.
  _xmlNode* title = SimpleDoXPath("//*[local-name()='title']", form.GetXsltDoc());
  SetNodeValue(title, (std::string(kFormLeftBraceMarker) + "B2" + kFormRightBraceMarker).c_str(), /*escape=*/true);
  SetNodeAttrib(title, "alt", "{C3}");  // braces as they stand do not count
  AddPicture(form, u"{A1}");
  AddPicture(form, u"{B2}");
  CDataStorage* c3 = AddPicture(form, u"{C3}");
  CDataStorage* pasted = AddPicture(form, u"pasted_image3");
  AddPicture(form, u"notes");  // not a picture
  std::vector<CDataStorage*> removed;
  RemoveUnusedImages(&form, removed);
  EXPECT_EQ(removed, (std::vector<CDataStorage*>{pasted, c3}));  // from the last to the first
  // Removal takes the storages out of the collection without deleting them, so from here on the
  // caller owns them.
  for (CDataStorage* storage : removed) {
    EXPECT_FALSE(form.GetStorages()->Contains(storage));
    delete storage;
  }
  for (const char16_t* kept : {u"{A1}", u"{B2}", u"notes", u"contents-xslt", u"data-xml"})
    EXPECT_NE(form.GetStorages()->FindStorage(kept), nullptr) << lvtest::Utf8(kept);

  // A locked collection keeps them.
  CDataStorage* orphan = AddPicture(form, u"{D4}");
  form.GetStorages()->Lock();
  // The vector still holds the pointers deleted above. Clearing it lets the emptiness check speak
  // for the second call alone.
  removed.clear();
  RemoveUnusedImages(&form, removed);
  form.GetStorages()->Unlock();
  EXPECT_TRUE(removed.empty());
  EXPECT_TRUE(form.GetStorages()->Contains(orphan));
  // A null form must simply be accepted; there is no result to compare.
  RemoveUnusedImages(nullptr, removed);
}

TEST(FormUpkeepTest, DefinitionChangesTouchTheFormsThatBindThem) {
  using Change = CCustomDefChange;
  // Three bindings to match against: a top-level field, the rows of a table and a field inside
  // such a row.
  auto data = Parse(
      "<Form><Field id=\"a\" datasrc=\"/risk/owner\"/>"
      "<DataTable id=\"t\" datasrc-row=\"/site/name\"><Body><Row><Field id=\"b\" datasrc=\"/plant/area\"/></Row>"
      "</Body></DataTable></Form>");
  struct Case {
    Change change;
    bool touches;
  };
  // The form still carries the old names, so renames match on the old value: "hazard" counts
  // because it was "risk", and /risk/holder counts because its former last part gives /risk/owner.
  // Other property changes compare the whole path, which is why /risk/owner2 does not match
  // /risk/owner. An unknown change type matches nothing, even with a bound path.
  const Case cases[] = {
      {Change(Change::ctItemUINameChanged, u"risk", u"", u"Risk", u"Risks"), true},
      {Change(Change::ctItemTypeChanged, u"hazard", u"", u"risk", u"hazard"), true},  // renamed from risk
      {Change(Change::ctItemTypeChanged, u"site2", u"", u"site", u"site2"), true},    // a table's rows
      {Change(Change::ctItemTypeChanged, u"x", u"", u"y", u"x"), false},
      {Change(Change::ctUINameChanged, u"owner", u"/risk/owner", u"Owner", u"Holder"), true},
      {Change(Change::ctDataFormatChanged, u"owner", u"/risk/owner2", u"1", u"2"), false},
      {Change(Change::ctPropertyNameChanged, u"holder", u"/risk/holder", u"owner", u"holder"), true},
      {Change(Change::ctPropertyNameChanged, u"size", u"/plant/size", u"area", u"size"), true},  // in a table
      {Change(Change::ctPropertyNameChanged, u"x", u"/risk/x", u"y", u"x"), false},
      {Change(Change::ctListValuesChanged, u"area", u"/plant/area", u"", u"1,0"), true},
      {Change(static_cast<Change::EChangeType>(7), u"risk", u"/risk/owner", u"risk", u"risk"), false},
  };
  // Each case gets its own list with one entry, so the verdict cannot come from a neighbouring
  // change.
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.change.GetFirst()) + " " + std::to_string(c.change.GetChangeType()));
    CCustomDefUpdateDetails changes;
    changes.Add(c.change);
    EXPECT_EQ(DoesDefinitionChangeAffectForm(data.get(), &changes), c.touches);
  }
  CCustomDefUpdateDetails none;
  EXPECT_FALSE(DoesDefinitionChangeAffectForm(data.get(), &none));
  EXPECT_FALSE(DoesDefinitionChangeAffectForm(nullptr, &none));
  EXPECT_FALSE(DoesDefinitionChangeAffectForm(data.get(), nullptr));
  auto unbound = Parse("<Form><Field id=\"a\"/></Form>");
  // The change has an empty name and the field has no source; the two empties must not count as a
  // match.
  none.Add(Change(Change::ctItemUINameChanged, u"", u"", u"", u""));
  EXPECT_FALSE(DoesDefinitionChangeAffectForm(unbound.get(), &none));
}

}  // namespace
