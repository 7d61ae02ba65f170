/*
 * Checks a project summary through its typed getters and setters and through its string keys,
 * which must reach the same stored values. The fixture tests share one record and one log, in
 * which "own" entries come from the summary itself and "item" entries from its data-item part.
 * Reset leaves the log empty and the record clean, so a step that is judged alone has to follow
 * it. The last two tests do without the fixture, because one needs a summary with no project and
 * the other watches the item collection while summaries are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectSummary.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/ProjectRecordTesting.h"
#include "groundwork/EncodingUtil.h"

namespace {

using Strings = std::vector<std::string>;

// The summary's own key interface, without the conversions of the data-item part.
class CExposedSummary : public CProjectSummary {
 public:
  using CProjectSummary::CProjectSummary;
  using CProjectSummary::GetPropertyImpl;
};

// The catalog item makes the four rich texts memo properties.
using ProjectSummaryTest = CProjectRecordTest<CExposedSummary, CProjectSummary>;

// Pairs a key with the getter of the same value, so that one loop can prove that writing by key
// and reading by getter meet in one field.
struct TextCase {
  const char16_t* key;
  const char16_t* (CProjectSummary::*get)() const;
};

// Writes by key and reads back both ways, so a key wired to the wrong field fails at the getter.
TEST_F(ProjectSummaryTest, PlainTextsByKeyReachTheirGettersNotifyInOrderAndMarkDirty) {
  using S = CProjectSummary;
  // The key is not always the getter's name in lower case: externalapplicationvendor belongs to
  // GetExtAppVendor, and the short form is no key at all.
  const TextCase cases[] = {
      {u"projecty", &S::GetProjectY},
      {u"organization", &S::GetOrganization},
      {u"location", &S::GetLocation},
      {u"productservice", &S::GetProductService},
      {u"projectnumber", &S::GetProjectNumber},
      {u"division", &S::GetDivision},
      {u"factoryfacility", &S::GetFactoryFacility},
      {u"externalapplicationvendor", &S::GetExtAppVendor},
      {u"externalapplicationversion", &S::GetExtAppVersion},
      {u"externalapplicationrefid", &S::GetExtAppRefID},
  };
  // The loop works on one record, so the empty read at its start also shows that writes to the
  // earlier keys did not spill into this one.
  for (const TextCase& c : cases) {
    const std::string key = groundwork::ToUtf8(c.key);
    SCOPED_TRACE(key);
    EXPECT_EQ(record.GetProperty(c.key), u"");
    // The summary's own notice comes first and carries no key; the data-item notice follows and
    // names the property, for example "item 0 location". The vectors are compared in sequence, so
    // swapped notices fail.
    ExpectChangeOnlyOnce(c.key, u"Line <3> & more", Strings{"own 0 -", "item 0 " + key});
    // The getter returns a pointer. Wrapping it in a string compares the characters and not the
    // addresses.
    EXPECT_EQ(std::u16string((record.*c.get)()), u"Line <3> & more");
    EXPECT_EQ(record.GetProperty(c.key), u"Line <3> & more");

    // Letter case counts.
    record.SetProperty(c.key, u"LINE <3> & MORE");
    // One change gives two entries, one from each part, so 2 stands for a single reported change.
    EXPECT_EQ(log.entries.size(), 2u);
  }
}

// The summary's flag and the runtime manager's flag are separate: switching tracking off cuts the
// step from the first to the second and still lets the summary know that it changed.
TEST_F(ProjectSummaryTest, WithoutTrackingOnlyTheSummaryTurnsDirty) {
  record.SetTrackChanges(false);
  record.SetOrganization(u"Plant 4");
  EXPECT_TRUE(record.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  // Null is stored as an empty text. The getter must hand out a valid pointer even then, since a
  // string cannot be built from null.
  record.SetOrganization(nullptr);
  EXPECT_EQ(std::u16string(record.GetOrganization()), u"");
}

TEST_F(ProjectSummaryTest, PlainRichTextIsEscapedAndReadBackAsPlainText) {
  // HTML folds a run of spaces into one, so the first of the two spaces is stored as &nbsp; and
  // becomes a space again on the plain read. Single spaces stay as they are.
  record.SetScope(u"a  b - c", /*rich=*/false);
  EXPECT_EQ(record.GetScope(true), u"a&nbsp; b - c");
  EXPECT_EQ(record.GetScope(false), u"a  b - c");
  EXPECT_EQ(log.entries, (Strings{"own 0 -", "item 0 scope"}));

  // The pair of carriage return and line feed is one line break and gives one tag, not two.
  record.SetCriticalTo(u"x\r\ny", /*rich=*/false);
  EXPECT_EQ(record.GetCriticalTo(true), u"x<br/>y");
  // With rich set, the tags are taken as markup and not escaped; the plain read then drops them,
  // leaving "late".
  record.SetDefectDefinition(u"<b>late</b>", /*rich=*/true);
  EXPECT_EQ(record.GetDefectDefinition(true), u"<b>late</b>");
  EXPECT_EQ(record.GetDefectDefinition(false), u"late");
}

// Writing back the plain text that was read must not cost the formatting. The plain setter
// therefore has to compare with the plain form of what is stored, not with the stored HTML.
TEST_F(ProjectSummaryTest, AnUnchangedPlainTextKeepsTheStoredHtmlAndPictures) {
  // Markup and picture data share one stored string, with the marker between them. The plain read
  // leaves out what stands behind the marker.
  const std::u16string html = std::u16string(u"<p><b>Cycle</b> time</p>") + kRichTextImageDataMarker + u"pic1";
  record.SetMetrics(html.c_str(), /*rich=*/true);
  const std::u16string plain = record.GetMetrics(false);
  EXPECT_EQ(plain.find(u"pic1"), std::u16string::npos);
  // Storing the HTML has already notified and set the dirty flag; without this the checks below
  // would see that change instead of the plain write.
  Reset();
  record.SetMetrics(plain.c_str(), /*rich=*/false);
  EXPECT_EQ(record.GetMetrics(true), html);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(record.IsDirty());

  // The same text as HTML differs from the stored HTML: it replaces it, pictures and all.
  record.SetMetrics(plain.c_str(), /*rich=*/true);
  EXPECT_EQ(record.GetMetrics(true), plain);
  EXPECT_EQ(log.entries, (Strings{"own 0 -", "item 0 metrics"}));
}

// Two layers answer a read by key. GetPropertyImpl gives the stored string, and GetProperty passes
// it through the data item, which applies the option.
TEST_F(ProjectSummaryTest, RichTextsByKeyAreStoredAsTheyComeAndConvertedByTheDataItem) {
  for (const char16_t* key : {u"metrics", u"criticalto", u"scope", u"defectdefinition"}) {
    SCOPED_TRACE(groundwork::ToUtf8(key));
    // Unlike the plain setter, a write by key does not escape: the tags come back as tags, and the
    // plain read turns them into "a - b".
    record.SetProperty(key, u"<i>a - b</i>");
    EXPECT_EQ(record.GetPropertyImpl(key, CDataItem::paoDefault), u"<i>a - b</i>");
    EXPECT_EQ(record.GetProperty(key, CDataItem::paoPlainText), u"a - b");
  }
  EXPECT_EQ(record.GetScope(true), u"<i>a - b</i>");

  // Picture data written by key is kept behind the HTML and read back apart.
  record.SetProperty(u"scope", u"pic1", CDataItem::paoImageData);
  EXPECT_EQ(record.GetProperty(u"scope", CDataItem::paoImageData), u"pic1");
  EXPECT_EQ(record.GetProperty(u"scope"), u"<i>a - b</i>");
  // Even when asked for plain text, the summary's own layer returns the whole string of HTML,
  // marker and picture data. Splitting it is the work of the data item alone.
  EXPECT_EQ(record.GetPropertyImpl(u"scope", CDataItem::paoPlainText),
            std::u16string(u"<i>a - b</i>") + kRichTextImageDataMarker + u"pic1");
}

TEST_F(ProjectSummaryTest, IdentityAndKeysTheTableDoesNotHold) {
  const std::u16string id = record.GetProperty(u"dataid");
  // A GUID in braces has 38 characters: 32 hexadecimal digits, 4 hyphens and 2 braces.
  ASSERT_EQ(id.size(), 38u);
  EXPECT_EQ(id, groundwork::GUIDToString(record.GetPersistID(), false));
  // The letters among the hexadecimal digits are upper case, which matters wherever the identity
  // is compared as text.
  for (char16_t c : id) EXPECT_FALSE(c >= u'a' && c <= u'z');

  record.SetProjectY(u"Fewer defects");
  // Drops the notices of the write above, so that the empty log at the end speaks for the rejected
  // writes alone.
  Reset();
  // Keys match exactly. A getter's name, another letter case and the empty text all miss, and
  // dataid can be read but not written.
  for (const char16_t* key : {u"dataid", u"ProjectY", u"ExtAppVendor", u"PROJECTY", u""}) {
    SCOPED_TRACE(groundwork::ToUtf8(key));
    record.SetProperty(key, u"changed");
    // dataid is left out here because it reads back as the identity; the other keys in the list
    // are unknown and read empty.
    if (std::u16string(key) != u"dataid") {
      EXPECT_EQ(record.GetPropertyImpl(key, CDataItem::paoDefault), u"");
    }
  }
  // A null key is handled like an unknown one: the write is dropped and the read gives an empty
  // text.
  record.SetProperty(nullptr, u"changed");
  EXPECT_EQ(record.GetPropertyImpl(nullptr, CDataItem::paoDefault), u"");
  EXPECT_EQ(record.GetProperty(u"dataid"), id);
  EXPECT_EQ(std::u16string(record.GetProjectY()), u"Fewer defects");
  EXPECT_TRUE(log.entries.empty());

  // The summary itself answers alike whatever the option.
  for (auto option :
       {CDataItem::paoPlainText, CDataItem::paoListValue, CDataItem::paoImageData, CDataItem::paoFormulaMessage}) {
    EXPECT_EQ(record.GetPropertyImpl(u"projecty", option), u"Fewer defects");
    EXPECT_EQ(record.GetPropertyImpl(u"dataid", option), id);
  }
}

// The caller passes a role's display name and the notice carries its property key, so
// "factory/facility manager" is reported as factoryfacilitymanager, without the slash and the
// space.
TEST_F(ProjectSummaryTest, NotifySharedRoleNamesTheRolesKeyIgnoringCase) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"Project Leader", "projectleader"},
      {u"process owner", "processowner"},
      {u"FINANCIAL ANALYST", "financialanalyst"},
      {u"Champion", "champion"},
      {u"Master Black Belt", "masterblackbelt"},
      {u"General Manager", "generalmanager"},
      {u"factory/facility manager", "factoryfacilitymanager"},
  };
  for (const auto& [role, key] : cases) {
    SCOPED_TRACE(key);
    Reset();
    record.NotifySharedRole(role);
    EXPECT_EQ(log.entries, (Strings{"own 0 -", std::string("item 0 ") + key}));
    // Announcing a role stores nothing in the summary, so it must not look like an edit.
    EXPECT_FALSE(record.IsDirty());
  }
  // The cast gives the three list elements one type; a bare nullptr would keep the list from being
  // deduced. A name that matches no role still gives the summary's own notice, but no property is
  // named.
  for (const char16_t* role : {u"Sponsor", u"", static_cast<const char16_t*>(nullptr)}) {
    Reset();
    record.NotifySharedRole(role);
    EXPECT_EQ(log.entries, (Strings{"own 0 -"}));
  }
}

TEST_F(ProjectSummaryTest, RoundTripKeepsTextsIdentityAndStoredRoleTexts) {
  record.SetProjectY(u"Fewer defects");
  record.SetExtAppRefID(u"R-17");
  record.SetScope(u"<p>Line 3</p>", /*rich=*/true);
  std::string xml = SaveToContentsXml(record);

  const auto fields = SavedFields(xml);
  // The lambda is called on the spot, so the list of names can be const although it is filled in a
  // loop.
  const Strings names = [&] {
    Strings n;
    for (const auto& field : fields) n.push_back(field.first);
    return n;
  }();
  // clang-format off
  EXPECT_EQ(names, (Strings{"ProjectY", "Organization", "Location", "ProductService", "FinancialAnalyst",
                            "ProcessOwner", "Champion", "ProjectNumber", "ProjectLeader", "Metrics", "CriticalTo",
                            "Scope", "DefectDefinition", "Division", "FactoryFacility", "GeneralManager",
                            "FactoryFacilityManager", "MasterBlackBelt", "ExtAppVendor", "ExtAppVersion",
                            // clang-format on
                            "ExtAppRefID"}));

  // A file that names a financial analyst in the summary itself: the text is carried
  // through load and save, while the property comes from the team.
  const std::string empty = "<FinancialAnalyst/>";
  // The record holds no text for this role, so the element was saved empty and can be swapped for
  // a filled one. The assertion guards the replace, which would throw on a position of npos.
  const std::size_t at = xml.find(empty);
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, empty.size(), "<FinancialAnalyst>Ann Lee</FinancialAnalyst>");

  std::unique_ptr<CProjectSummary> loaded(dynamic_cast<CProjectSummary*>(CProjectSummary::CreateObject()));
  ASSERT_TRUE(loaded);
  // Listens before the load starts, so a notice sent while the values are read in would be caught.
  CRecordLog<CProjectSummary> loadLog(*loaded);
  ASSERT_TRUE(LoadFromContentsXml(*loaded, xml));
  EXPECT_TRUE(loadLog.entries.empty());
  EXPECT_FALSE(loaded->IsDirty());
  EXPECT_EQ(std::u16string(loaded->GetProjectY()), u"Fewer defects");
  EXPECT_EQ(std::u16string(loaded->GetExtAppRefID()), u"R-17");
  EXPECT_EQ(loaded->GetScope(true), u"<p>Line 3</p>");
  EXPECT_EQ(loaded->GetProperty(u"dataid"), record.GetProperty(u"dataid"));
  // The loaded summary belongs to no project, so there is no team to ask and the property is
  // empty. The stored text shows up again only in the saved file.
  EXPECT_EQ(std::u16string(loaded->GetFinancialAnalyst()), u"");
  EXPECT_NE(SaveToContentsXml(*loaded).find("<FinancialAnalyst>Ann Lee</FinancialAnalyst>"), std::string::npos);
}

// A summary that the runtime manager made and that no project ever linked (a load that
// failed before the project took it over).
TEST(ProjectSummaryWithoutProjectTest, RolesReadEmptyIgnoreWritesAndTheSummaryDiesQuietly) {
  std::unique_ptr<CProjectSummary> summary(dynamic_cast<CProjectSummary*>(CProjectSummary::CreateObject()));
  ASSERT_TRUE(summary);
  ASSERT_EQ(summary->GetProject(), nullptr);
  CRecordLog<CProjectSummary> log(*summary);
  using S = CProjectSummary;
  // Setter and getter of a role sit side by side as member pointers, so all seven roles go through
  // the same check.
  const std::pair<void (S::*)(const char16_t*), const char16_t* (S::*)() const> roles[] = {
      {&S::SetProjectLeader, &S::GetProjectLeader},
      {&S::SetProcessOwner, &S::GetProcessOwner},
      {&S::SetFinancialAnalyst, &S::GetFinancialAnalyst},
      {&S::SetChampion, &S::GetChampion},
      {&S::SetMasterBlackBelt, &S::GetMasterBlackBelt},
      {&S::SetGeneralManager, &S::GetGeneralManager},
      {&S::SetFactoryFacilityManager, &S::GetFactoryFacilityManager},
  };
  for (const auto& [set, get] : roles) {
    (summary.get()->*set)(u"Ann Lee");
    EXPECT_EQ(std::u16string((summary.get()->*get)()), u"");
  }
  // Access by key must ignore the write just as the setter does.
  summary->SetProperty(u"champion", u"Ann Lee");
  EXPECT_EQ(summary->GetProperty(u"champion"), u"");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(summary->IsDirty());

  // A plain text needs no project and is accepted. Its notices are cleared so that only those of
  // the destruction remain.
  summary->SetLocation(u"Lyon");
  log.entries.clear();
  summary.reset();
  // Destruction reports kind 1 from both parts, the summary's own first.
  EXPECT_EQ(log.entries, (Strings{"own 1 -", "item 1 -"}));
}

TEST(ProjectSummaryLifeTest, DestroyingTakesTheItemOutOfTheStoreOnce) {
  CProjectDocument project;
  CDataItems* items = project.GetDataStore()->GetDataItems();
  auto summary = std::make_unique<CProjectSummary>(&project);
  items->Add(summary.get());
  // The data-item address is taken while the summary lives. After the reset it serves for
  // comparison and must not be followed.
  const CDataItem* part = summary.get();
  CNotifyRecorder<CDataItems> itemsLog;
  items->Attach(&itemsLog);
  summary.reset();
  EXPECT_FALSE(items->Contains(part));
  // One notice and not two: the collection must not hear of the same removal from the store and
  // again from the summary.
  ASSERT_EQ(itemsLog.notices.size(), 1u);
  EXPECT_EQ(itemsLog.notices[0].kind, 3);

  // The summary takes itself out even where the store no longer watches it.
  itemsLog.notices.clear();
  summary = std::make_unique<CProjectSummary>(&project);
  items->Add(summary.get());
  // The qualified name picks the data-item subject, which is the one the store watches. With the
  // store detached, the removal can come only from the summary.
  summary->CSubject<CDataItem>::Detach(project.GetDataStore());
  part = summary.get();
  itemsLog.notices.clear();
  summary.reset();
  EXPECT_FALSE(items->Contains(part));
  EXPECT_EQ(itemsLog.notices.size(), 1u);

  // Not in the store: destroyed without a word to the collection.
  itemsLog.notices.clear();
  summary = std::make_unique<CProjectSummary>(&project);
  summary.reset();
  EXPECT_TRUE(itemsLog.notices.empty());
  // The recorder was declared after the project and dies before it, so it has to be detached while
  // both still live.
  items->Detach(&itemsLog);
}

}  // namespace
