/*
 * Exercises a team document with its members and catalog item: registration in the parent's store,
 * change notices, shared roles with a single holder, XML round trips, access by key, suggestion
 * lists and the filling of blank fields. Most tests run on a fixture whose parent store also holds
 * a project summary, so a role change can be followed from a member's setter through the team to
 * the keys the summary announces. Members join through the team's list, and tests that count
 * notices clear the log after that setup. The last test repeats the role handling inside a whole
 * project, where the summary's own role fields read and write the team.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectSummary.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/DocTestParent.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

using Texts = std::vector<std::u16string>;

// The keys of the data-item notices of kind 0, in arrival order ("-" for none).
class KeyLog : public CObserver<CDataItem> {
 public:
  // For kind 0 the data value is a pointer to the key's text, and zero means that no key was
  // named. The text is copied, so the log does not depend on how long the pointer stays valid.
  // Other kinds are dropped.
  void OnNotify(CDataItem*, int kind, std::intptr_t data) override {
    if (kind == 0) keys.push_back(data ? reinterpret_cast<const char16_t*>(data) : u"-");
  }
  Texts keys;
};

// A team whose parent holds a store with a project summary, so that the members'
// notices to the summary can be heard.
class TeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The summary takes position 0 in the store's item list, so the item counts in the tests are
    // one higher than the number of members.
    parent.store.GetDataItems()->Add(&summary);
    summary.CSubject<CDataItem>::Attach(&summaryKeys);
  }
  void TearDown() override {
    // The team goes first, while the store and the summary its members report to still exist. A
    // test that has deleted the team itself leaves null here, and deleting null does nothing.
    delete team;
    team = nullptr;
    // The summary is a member of the fixture and is destroyed with it, so it is taken out of the
    // store's list before that happens.
    parent.store.GetDataItems()->Extract(&summary);
  }
  // Name and role are set before the member is listed, so the setters run while it belongs to no
  // team. Tests that count summary notices clear summaryKeys after their calls to this helper.
  CTeamMember* Add(const char16_t* name, const char16_t* role = u"") {
    auto* member = new CTeamMember();
    member->SetName(name);
    member->SetRole(role);
    team->GetTeamMembers()->Add(member);
    return member;
  }
  CTeamMember* At(uint32_t i) { return team->GetTeamMembers()->GetAt(i); }
  // Reduces a suggestion list to its display texts and checks on the way that each entry's second
  // part is empty, as these lists offer plain text with no separate value.
  Texts Names(const CListValues& list) {
    Texts names;
    for (const auto& entry : list) {
      names.push_back(entry.first);
      EXPECT_EQ(entry.second, u"");
    }
    return names;
  }

  CStoreParentDocument parent;
  CProjectSummary summary;
  KeyLog summaryKeys;
  // Held by pointer so that a test can destroy the team early and look at what remains in the
  // store.
  CTeamDocument* team = new CTeamDocument(&parent);
};

// Case is ignored but nothing is trimmed: the trailing space in one of the cases is enough to make
// it no shared role. Empty and null texts are refused as well.
TEST(SharedRoleTest, SevenRoleNamesInAnyCaseAndNothingElse) {
  const struct {
    const char16_t* text;
    bool shared;
  } cases[] = {
      // clang-format off
      {u"Project Leader", true},     {u"process owner", true},      {u"FINANCIAL ANALYST", true},
      {u"Champion", true},           {u"master black belt", true},  {u"General Manager", true},
      {u"Factory/Facility Manager", true}, {u"Master Black Belt ", false}, {u"Leader", false},
      {u"Facilitator", false},       {u"", false},                  {nullptr, false},
      // clang-format on
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSharedRole(c.text), c.shared) << (c.text ? groundwork::ToUtf8(c.text) : "null");
  // The largest unsigned value stands for "not found", and a null member list gives it too.
  EXPECT_EQ(GetSharedRoleIndex(u"Champion", nullptr), static_cast<unsigned>(-1));
}

TEST_F(TeamTest, DocumentRegistersMembersAndCatalogItem) {
  CTeamMember* ann = Add(u"Ann");
  EXPECT_EQ(ann->GetDocument(), team);
  EXPECT_EQ(parent.store.GetCatalogItemByType(u"teammember"), team->GetCatalogItem());
  // The summary and Ann.
  ASSERT_EQ(parent.store.GetDataItems()->GetCount(), 2);
  EXPECT_EQ(parent.store.GetDataItems()->GetAt(1), ann);
  // Setting the same parent again must not register the member or the catalog item a second time.
  team->SetParent(&parent);
  EXPECT_EQ(parent.store.GetDataItems()->GetCount(), 2);
  EXPECT_EQ(parent.store.GetCatalogItems()->GetCount(), 1);

  CNotifyRecorder<CTeamMembers> heard;
  team->GetTeamMembers()->Attach(&heard);
  // Deleting a member takes it out of both the team's list and the store, and the list's observers
  // hear exactly one notice, of kind 3.
  delete ann;  // directly
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 0);
  EXPECT_EQ(parent.store.GetDataItems()->GetCount(), 1);
  ASSERT_EQ(heard.notices.size(), 1u);
  EXPECT_EQ(heard.notices[0].kind, 3);
  team->GetTeamMembers()->Detach(&heard);

  Add(u"Bea");
  delete team;
  team = nullptr;
  // Only the summary is left: the team's end has removed Bea and the catalog item from the store.
  EXPECT_EQ(parent.store.GetDataItems()->GetCount(), 1);
  EXPECT_EQ(parent.store.GetCatalogItems()->GetCount(), 0);
}

// A plain text given to a memo is stored as HTML in which every character but the markup
// ones stays itself, and reads back as it was given.
TEST_F(TeamTest, PlainMemoTextKeepsEachCharacter) {
  struct Case {
    const char16_t* plain;
    const char16_t* stored;
  };
  // The dashes and the minus sign stay as they are. In the last case the first of two spaces
  // becomes &nbsp; and the second stays plain, the markup characters become entities and the line
  // break becomes <br/>; the plain reading has to undo all of it.
  const Case cases[] = {
      {u"2019\u20142021 - on hold", u"2019\u20142021 - on hold"},
      {u"a\u2013b \u2212 c \u2012 d", u"a\u2013b \u2212 c \u2012 d"},
      {u"x  <y> & \"z\"\r\nnext", u"x&nbsp; &lt;y&gt; &amp; &quot;z&quot;<br/>next"},
  };
  CTeamMember* m = Add(u"Ann");
  for (const Case& c : cases) {
    m->SetComments(c.plain, /*rich=*/false);
    EXPECT_EQ(m->GetComments(/*rich=*/true), c.stored);
    EXPECT_EQ(m->GetComments(/*rich=*/false), c.plain);
  }
  // Stored HTML of before, with its minus entities, still reads as hyphens.
  m->SetComments(u"a &minus; b", /*rich=*/true);
  EXPECT_EQ(m->GetComments(/*rich=*/false), u"a - b");
}

TEST_F(TeamTest, SettersNotifyTheirKeysAndAnEqualValueNothing) {
  CTeamMember* m = Add(u"Ann");
  KeyLog log;
  CNotifyRecorder<CTeamMember> own;
  m->CSubject<CDataItem>::Attach(&log);
  m->CSubject<CTeamMember>::Attach(&own);
  // With tracking on and the flag cleared, the dirty checks below show only what the setters did.
  m->SetTrackChanges(true);
  m->SetDirty(false);
  m->SetName(u"Ann");
  EXPECT_FALSE(m->IsDirty());
  // The comparison is exact, so a change of case alone counts as a new value.
  m->SetName(u"ann");
  m->SetJobTitle(u"Black Belt");
  m->SetDepartment(u"Ops");
  m->SetEmail(u"a@b.c");
  m->SetBusinessPhone(u"1");
  m->SetMobilePhone(u"2");
  m->SetAddress(u"Main St. <5>", /*rich=*/false);
  // The address is stored as HTML, yet giving the same plain text again is recognised as equal and
  // sends nothing.
  m->SetAddress(u"Main St. <5>", /*rich=*/false);
  m->SetComments(u"<p>x</p>", /*rich=*/true);
  // Null clears the name, which differs from "ann" and so is announced like another change.
  m->SetName(nullptr);
  EXPECT_EQ(log.keys, (Texts{u"name", u"jobtitle", u"department", u"email", u"businessphone", u"mobilephone",
                             u"address", u"comments", u"name"}));
  // Observers of the member itself hear as many notices as those of the data item.
  EXPECT_EQ(own.notices.size(), log.keys.size());
  EXPECT_TRUE(m->IsDirty());
  EXPECT_EQ(m->GetAddress(true), u"Main St. &lt;5&gt;");
  EXPECT_EQ(m->GetAddress(false), u"Main St. <5>");

  log.keys.clear();
  // The data-item observer receives this as kind 0 without a key: the log takes no other kind and
  // writes "-" when the data is zero.
  m->Notify(m, 7);
  EXPECT_EQ(log.keys, Texts{u"-"});
}

TEST_F(TeamTest, ASharedRoleHasOneHolderAndTheSummaryHearsBothSides) {
  CTeamMember* ann = Add(u"Ann", u"Project Leader");
  CTeamMember* bea = Add(u"Bea");
  KeyLog annLog;
  ann->CSubject<CDataItem>::Attach(&annLog);
  summaryKeys.keys.clear();
  // The role moves although the case differs. Ann is cleared first and tells her own observers
  // "role"; the summary then hears the key twice, once for the loss and once for the gain.
  bea->SetRole(u"project leader");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  EXPECT_EQ(std::u16string(bea->GetRole()), u"project leader");
  EXPECT_EQ(annLog.keys, Texts{u"role"});
  EXPECT_EQ(summaryKeys.keys, (Texts{u"projectleader", u"projectleader"}));
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"PROJECT LEADER")), u"Bea");

  // Renaming a holder is heard; renaming anyone else, or leaving a shared role for
  // another, only for the shared one.
  summaryKeys.keys.clear();
  bea->SetName(u"Beatrice");
  ann->SetRole(u"Facilitator");
  ann->SetName(u"Anna");
  EXPECT_EQ(summaryKeys.keys, Texts{u"projectleader"});
  summaryKeys.keys.clear();
  // One setter call touches two shared roles, so the summary hears the one given up and then the
  // one taken.
  bea->SetRole(u"Champion");
  EXPECT_EQ(summaryKeys.keys, (Texts{u"projectleader", u"champion"}));

  // The holder's destruction is heard once it has left the team.
  summaryKeys.keys.clear();
  delete bea;
  EXPECT_EQ(summaryKeys.keys, Texts{u"champion"});
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"Champion")), u"");
}

TEST_F(TeamTest, RoleTextsAreStoredWithPlainSpaces) {
  CTeamMember* ann = Add(u"Ann", u"Champion");
  CTeamMember* bea = Add(u"Bea");
  bea->SetRole(u"Project\u00A0Leader");  // not a shared role as passed: nobody is displaced
  EXPECT_EQ(std::u16string(bea->GetRole()), u"Project Leader");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"Champion");
  // The member itself may be the holder in another case: it gives the role up first.
  summaryKeys.keys.clear();
  ann->SetRole(u"CHAMPION");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"CHAMPION");
  EXPECT_EQ(summaryKeys.keys, (Texts{u"champion", u"champion"}));
}

TEST_F(TeamTest, SetSharedRoleFindsOrAddsTheMemberByName) {
  CTeamMember* ann = Add(u"Ann", u"Champion");
  // Ann loses the role to the new member, since a shared role set this way has one holder.
  team->SetSharedRole(u"Champion", u"bea");  // nobody of that name: added at the end
  ASSERT_EQ(team->GetTeamMembers()->GetCount(), 2);
  EXPECT_EQ(std::u16string(At(1)->GetName()), u"bea");
  EXPECT_EQ(std::u16string(At(1)->GetRole()), u"Champion");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  // The summary, Ann and bea.
  EXPECT_EQ(parent.store.GetDataItems()->GetCount(), 3);

  team->SetSharedRole(u"Process Owner", u"ANN");  // found ignoring case; name kept
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 2);
  EXPECT_EQ(std::u16string(ann->GetName()), u"Ann");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"Process Owner");

  summaryKeys.keys.clear();
  team->SetSharedRole(u"Process Owner", u"Ann");  // already the holder
  EXPECT_TRUE(summaryKeys.keys.empty());
  // An empty name clears the role of its holder and adds no member.
  team->SetSharedRole(u"process owner", u"");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  summaryKeys.keys.clear();
  team->SetSharedRole(u"Process Owner", nullptr);  // no holder: nothing
  EXPECT_TRUE(summaryKeys.keys.empty());
}

TEST_F(TeamTest, ANewcomerThatTheLockedListRefusesIsNotLeaked) {
  CTeamMember* ann = Add(u"Ann", u"Champion");
  // While the list is locked it refuses the new member. Ann has lost the role all the same, so the
  // role ends with no holder rather than going back to her.
  team->GetTeamMembers()->Lock();
  team->SetSharedRole(u"Champion", u"Bea");
  team->GetTeamMembers()->Unlock();
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 1);
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"Champion")), u"");
}

// Names that read as numbers and names that do not have no consistent order between them;
// the list still holds every entry once.
TEST_F(TeamTest, MixedSuggestionsKeepEveryEntry) {
  std::vector<std::u16string> departments;
  for (int i = 0; i < 40; ++i) {
    const std::u16string n = groundwork::BaseIntToStr(i, 10);
    // Gives texts such as "10.0", "10.1a" and "x2", all different. For i = 3 and i = 30 the
    // results are "10.3" and "10.30", equal as numbers but still two entries that must both
    // survive.
    departments.push_back(i % 3 == 0 ? u"10." + n : i % 3 == 1 ? u"10." + n + u"a" : u"x" + n);
  }
  for (const std::u16string& d : departments) Add(u"m")->SetDepartment(d.c_str());
  Texts listed = Names(team->GetCatalogItem()->GetListValues(u"department"));
  // Both sides are sorted as plain text before comparing, because the order within the list is not
  // what is tested.
  std::sort(listed.begin(), listed.end());
  std::sort(departments.begin(), departments.end());
  EXPECT_EQ(listed, departments);
}

TEST_F(TeamTest, LookupsTakeTheFirstHolderInListOrder) {
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"Champion")), u"");
  // Two holders, as a file may have them.
  CTeamMember* a = Add(u"A");
  Add(u"B", u"Champion");
  std::string text = SaveToContentsXml(*team);
  // B already has a role, so the first empty Role element belongs to A. Replacing its seven
  // characters makes both members Champion in the loaded copy, which the setters would have
  // prevented.
  const std::size_t at = text.find("<Role/>");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 7, "<Role>champion</Role>");
  CTeamDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(std::u16string(back.GetSharedRole(u"Champion")), u"A");
  EXPECT_EQ(GetSharedRoleIndex(u"Champion", back.GetTeamMembers()), 0u);
  // Facilitator is not a shared role. GetSharedRole still finds its holder by comparing texts,
  // while GetSharedRoleIndex answers "not found" for a role outside the shared ones.
  a->SetRole(u"Facilitator");
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"facilitator")), u"A");
  EXPECT_EQ(GetSharedRoleIndex(u"Facilitator", team->GetTeamMembers()), static_cast<unsigned>(-1));
}

TEST_F(TeamTest, RoundTripKeepsMembersInOrderAndRegistersThemOnSetParent) {
  for (const char16_t* name : {u"Ann", u"Bea", u"Carl"}) Add(name);
  At(1)->SetAddress(u"<p>Home</p>", /*rich=*/true);
  At(2)->SetRole(u"Champion");
  const std::string text = SaveToContentsXml(*team);
  EXPECT_NE(text.find("<TeamMembers count=\"3\""), std::string::npos) << text;

  CStoreParentDocument other;
  CTeamDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  ASSERT_EQ(back.GetTeamMembers()->GetCount(), 3);
  for (uint32_t i = 0; i < 3; ++i) {
    CTeamMember* m = back.GetTeamMembers()->GetAt(i);
    EXPECT_EQ(std::u16string(m->GetName()), std::u16string(At(i)->GetName()));
    // The GUID is stored with the member, so a loaded member keeps its identity.
    EXPECT_EQ(m->GetGUID(), At(i)->GetGUID());
    EXPECT_EQ(m->GetDocument(), &back);
  }
  EXPECT_EQ(back.GetTeamMembers()->GetAt(1)->GetAddress(true), u"<p>Home</p>");
  EXPECT_EQ(std::u16string(back.GetSharedRole(u"Champion")), u"Carl");
  // The copy was loaded without a parent, and its members reach a store only now. This store has
  // no summary, so the count is exactly the three members.
  back.SetParent(&other);
  EXPECT_EQ(other.store.GetDataItems()->GetCount(), 3);
  EXPECT_EQ(other.store.GetCatalogItems()->GetCount(), 1);
}

TEST_F(TeamTest, PropertiesByKey) {
  CTeamMember* m = Add(u"Ann");
  Add(u"Bea", u"Champion");
  // Setting the role by key follows the same rule as SetRole, so Bea loses it.
  m->SetProperty(u"role", u"Champion");
  EXPECT_EQ(std::u16string(At(1)->GetRole()), u"");
  EXPECT_EQ(m->GetProperty(u"role"), u"Champion");
  // Keys are matched with case: "Name" reads as empty, and the write to "NAME" below is ignored. A
  // write to "dataid" is ignored too, as that key only reads the member's GUID.
  EXPECT_EQ(m->GetProperty(u"Name"), u"");
  m->SetProperty(u"NAME", u"x");
  m->SetProperty(u"dataid", u"x");
  EXPECT_EQ(std::u16string(m->GetName()), u"Ann");
  EXPECT_EQ(m->GetProperty(u"dataid"), groundwork::GUIDToString(m->GetGUID(), false));
  // By key the address is taken as stored HTML, so the entity is kept and not escaped again.
  m->SetProperty(u"address", u"a &lt; b", CDataItem::paoDefault);
  EXPECT_EQ(m->GetAddress(true), u"a &lt; b");
  m->SetProperty(u"name", nullptr);
  EXPECT_EQ(std::u16string(m->GetName()), u"");
}

TEST_F(TeamTest, CatalogFlagsNewMembersAndValidation) {
  CCatalogTeamMember* catalog = team->GetCatalogItem();
  const char16_t* expected[] = {nullptr, u"teammember", u"1", u"Team Member", u"Team Members", u"1", u"1", nullptr};
  // Flags 0 and 7 have no text and read as empty.
  for (int flag = 0; flag < 8; ++flag) EXPECT_EQ(catalog->GetItemFlag(flag), expected[flag] ? expected[flag] : u"");
  EXPECT_EQ(catalog->GetPropertyList().size(), 9u);

  Add(u"teammember1");
  Add(u"teammember3");
  // Creating an item does not list it; the count changes only with AddItemToCollection.
  CDataItem* fresh = catalog->CreateNewItem();
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 2);
  catalog->AddItemToCollection(fresh);
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 3);
  // A nameless item gets its default name when it is added. With 1 and 3 taken, the number is 2.
  EXPECT_EQ(std::u16string(At(2)->GetName()), u"teammember2");
  CDataItem* named = catalog->CreateNewItem();
  named->SetProperty(u"name", u"Ann");
  // An item that already has a name keeps it.
  catalog->AddItemToCollection(named);
  EXPECT_EQ(std::u16string(At(3)->GetName()), u"Ann");
  CTask task;
  // An item of another type is ignored: the list stays at four and does not take in the task,
  // which lives on the stack.
  catalog->AddItemToCollection(&task);
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 4);

  // Only the exact key "name" with an empty text is refused. A single space passes, and so does
  // the key "Name", which the check does not recognise.
  EXPECT_FALSE(catalog->Validate(nullptr, u"name", u"", CCatalogItem::voListValue));
  EXPECT_EQ(std::u16string(catalog->GetValidateError()), u"Name cannot be blank.");
  EXPECT_TRUE(catalog->Validate(nullptr, u"name", u" ", CCatalogItem::voListValue));
  EXPECT_TRUE(catalog->Validate(nullptr, u"Name", u"", CCatalogItem::voListValue));
  // A validation that succeeds also clears the message left by the failed one.
  EXPECT_EQ(std::u16string(catalog->GetValidateError()), u"");
}

// "TeamMember1" does not block "teammember1", so the new member gets the number 1.
TEST_F(TeamTest, DefaultNamesCompareWithCase) {
  Add(u"TeamMember1");
  team->GetCatalogItem()->AddItemToCollection(team->GetCatalogItem()->CreateNewItem());
  EXPECT_EQ(std::u16string(At(1)->GetName()), u"teammember1");
}

TEST_F(TeamTest, SuggestionListsMergeFixedAndMemberTexts) {
  CCatalogTeamMember* catalog = team->GetCatalogItem();
  EXPECT_EQ(Names(catalog->GetListValues(u"role")),
            (Texts{u"Champion", u"Consultant", u"Facilitator", u"Factory/Facility Manager", u"Financial Analyst",
                   u"General Manager", u"Health and Safety Rep", u"Maintenance Rep", u"Master Black Belt",
                   u"Process Owner", u"Project Leader", u"Quality Manager", u"Team Member"}));
  EXPECT_EQ(Names(catalog->GetListValues(u"jobtitle")),
            (Texts{u"Black Belt", u"Green Belt", u"Master Black Belt", u"White Belt", u"Yellow Belt"}));
  // Departments have no fixed suggestions, so the list is empty until members supply some.
  EXPECT_TRUE(catalog->GetListValues(u"department").empty());

  const char16_t* departments[] = {u"Sales", u"", u"sales", u"Ops"};
  for (const char16_t* d : departments) Add(u"Ann", u"")->SetDepartment(d);
  At(0)->SetRole(u"champion");
  At(1)->SetName(u"");
  // The blank text is skipped, "sales" is merged into the earlier "Sales", and the rest is sorted.
  EXPECT_EQ(Names(catalog->GetListValues(u"department")), (Texts{u"Ops", u"Sales"}));
  // "champion" matches the fixed "Champion" regardless of case, so the thirteen entries stay
  // thirteen.
  EXPECT_EQ(catalog->GetListValues(u"role").size(), 13u);
  // The name list is not merged or sorted: it has one entry per member in list order, blanks and
  // repeats included.
  EXPECT_EQ(Names(catalog->GetListValues(u"name")), (Texts{u"Ann", u"", u"Ann", u"Ann"}));
  for (const char16_t* key : {u"Role", u"email", static_cast<const char16_t*>(nullptr)})
    EXPECT_TRUE(catalog->GetListValues(key).empty());
}

// The nine texts of a member in their stored order, address and comments rich.
Texts Fields(CTeamMember* m) {
  return {m->GetName(),          m->GetJobTitle(),    m->GetDepartment(),  m->GetRole(),        m->GetEmail(),
          m->GetBusinessPhone(), m->GetMobilePhone(), m->GetAddress(true), m->GetComments(true)};
}

// Takes the texts in the order Fields returns them and needs all nine. The members filled by the
// tests are in no team, so setting a role here displaces nobody.
void Fill(CTeamMember* m, const Texts& f) {
  m->SetName(f[0].c_str());
  m->SetJobTitle(f[1].c_str());
  m->SetDepartment(f[2].c_str());
  m->SetRole(f[3].c_str());
  m->SetEmail(f[4].c_str());
  m->SetBusinessPhone(f[5].c_str());
  m->SetMobilePhone(f[6].c_str());
  m->SetAddress(f[7].c_str(), /*rich=*/true);
  m->SetComments(f[8].c_str(), /*rich=*/true);
}

TEST_F(TeamTest, BlankFieldsAreCompletedWithOneNoticeAndNoSetterSteps) {
  CTeamMember full;
  const Texts all = {u"Bob", u"Analyst",           u"Ops",      u"Facilitator", u"bob@example.org", u"123",
                     u"456", u"Main St &lt;2&gt;", u"<b>ok</b>"};
  Fill(&full, all);
  CTeamMember empty;
  CNotifyRecorder<CTeamMember> own;
  KeyLog item;
  empty.CSubject<CTeamMember>::Attach(&own);
  empty.CSubject<CDataItem>::Attach(&item);
  empty.SetDirty(false);
  empty.UpdateBlankFields(&full);
  EXPECT_EQ(Fields(&empty), all);
  // Nine fields were filled, but observers hear one notice of kind 0 without a key, which the
  // data-item log shows as "-".
  ASSERT_EQ(own.notices.size(), 1u);
  EXPECT_EQ(own.notices[0].kind, 0);
  EXPECT_EQ(own.notices[0].data, 0);
  EXPECT_EQ(item.keys, Texts{u"-"});
  EXPECT_TRUE(empty.IsDirty());
  // The rich address was taken as stored; its plain reading decodes the entities.
  EXPECT_EQ(empty.GetAddress(false), u"Main St <2>");

  // Nothing blank that the other can fill: no notice, the dirty flag as it was; a single
  // space is no blank; null and the member itself change nothing.
  CTeamMember partial;
  Fill(&partial, {u"Ann", u" ", u"", u"", u"", u"", u"", u"", u""});
  CTeamMember sparse;
  Fill(&sparse, {u"Cy", u"Lead", u"", u"", u"", u"", u"", u"", u""});
  partial.CSubject<CTeamMember>::Attach(&own);
  own.notices.clear();
  partial.SetDirty(false);
  // The other member offers only a name and a job title. Both are taken here, the title by a
  // single space, so nothing is copied.
  partial.UpdateBlankFields(&sparse);
  partial.UpdateBlankFields(nullptr);
  partial.UpdateBlankFields(&partial);
  EXPECT_TRUE(own.notices.empty());
  EXPECT_FALSE(partial.IsDirty());
  // Now the seven empty fields are filled in one step, while "Ann" and the space stay.
  partial.UpdateBlankFields(&full);
  EXPECT_EQ(Fields(&partial), (Texts{u"Ann", u" ", u"Ops", u"Facilitator", u"bob@example.org", u"123", u"456",
                                     u"Main St &lt;2&gt;", u"<b>ok</b>"}));
  EXPECT_EQ(own.notices.size(), 1u);
  partial.CSubject<CTeamMember>::Detach(&own);
  empty.CSubject<CTeamMember>::Detach(&own);
  empty.CSubject<CDataItem>::Detach(&item);
}

TEST_F(TeamTest, ARoleTakenOverByCompletionDisplacesNobody) {
  CTeamMember* holder = Add(u"Ann", u"Champion");
  CTeamMember* newcomer = Add(u"Bea");
  CTeamMember source;
  source.SetRole(u"Champion");
  summaryKeys.keys.clear();
  // Completion writes the role directly and skips what SetRole does for a shared role: the earlier
  // holder keeps it and the summary hears nothing. The team then has two Champions, and the
  // lookups below give Ann because she comes first in the list.
  newcomer->UpdateBlankFields(&source);
  EXPECT_EQ(std::u16string(holder->GetRole()), u"Champion");
  EXPECT_EQ(std::u16string(newcomer->GetRole()), u"Champion");
  EXPECT_TRUE(summaryKeys.keys.empty());
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"Champion")), u"Ann");
  EXPECT_EQ(GetSharedRoleIndex(u"Champion", team->GetTeamMembers()), 0u);
}

}  // namespace

namespace {

TEST(TeamInProjectTest, TheProjectsSummaryHearsRoleChangesAndTheCatalogsKnowTheProject) {
  CProjectDocument project;
  CTeamDocument* team = project.GetTeamDoc();
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->GetCatalogItem()->GetProjectDoc(), &project);
  EXPECT_EQ(project.GetTaskDoc()->GetCatalogItem()->GetProjectDoc(), &project);
  KeyLog heard;
  project.GetProjectSummary()->CSubject<CDataItem>::Attach(&heard);
  team->SetSharedRole(u"Champion", u"Ann");
  // A member has one role text, so taking this role makes Ann give up Champion. That is the third
  // "champion" in the expected list, ahead of the new role's key, which is written without the
  // slash.
  team->SetSharedRole(u"Factory/Facility Manager", u"Ann");
  // A newcomer's role is announced once more when it is listed, then Ann gives it up.
  EXPECT_EQ(heard.keys, (Texts{u"champion", u"champion", u"champion", u"factoryfacilitymanager"}));
  EXPECT_EQ(std::u16string(team->GetSharedRole(u"factory/facility manager")), u"Ann");

  // The summary's role fields read and write the team.
  CProjectSummary* summary = project.GetProjectSummary();
  // No member is called Bea yet, so the summary's setter adds one to the team, as SetSharedRole
  // does.
  summary->SetChampion(u"Bea");
  EXPECT_EQ(std::u16string(summary->GetChampion()), u"Bea");
  EXPECT_EQ(team->GetTeamMembers()->GetCount(), 2);
  heard.keys.clear();
  summary->SetChampion(u"bea");  // the holder already: nothing
  EXPECT_TRUE(heard.keys.empty());
  // An empty name takes the role from Ann and leaves her in the team; the summary announces this
  // once.
  summary->SetFactoryFacilityManager(u"");
  EXPECT_EQ(std::u16string(summary->GetFactoryFacilityManager()), u"");
  EXPECT_EQ(heard.keys, Texts{u"factoryfacilitymanager"});
  summary->CSubject<CDataItem>::Detach(&heard);
}

}  // namespace
