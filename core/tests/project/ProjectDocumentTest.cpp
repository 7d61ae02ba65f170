/*
 * Exercises CProjectDocument from construction through editing, saving, loading and destruction,
 * with contents built in code or read from XML text. AddPhase and AddTool put heap objects into a
 * project's lists, and CatalogTypes, DataItems and CountOf read its data store back for
 * comparison. The load tests start from kHandMadeProject, and the damaged variants edit a copy of
 * it by text search, so its ids, attribute order and indentation matter to them. A load also
 * changes state shared by the process: it starts CGlobalDataMonitor and hands the store to
 * CCustomFormulaFieldExecutor, while CRuntimeManager keeps a dirty flag that tests clear before
 * they rely on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/DocumentDataItem.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/metrics/MetricDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/project/ProjectMetrics.h"
#include "core/project/ProjectSummary.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/tests/ContentsXml.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// Reads the type flag of each catalog item in store order, up to the first null from GetAt, so
// that a test can compare the order as well as the content.
std::vector<std::u16string> CatalogTypes(CDataStore* store) {
  std::vector<std::u16string> types;
  for (uint32_t i = 0; CCatalogItem* item = store->GetCatalogItems()->GetAt(i); ++i)
    types.push_back(item->GetItemFlag(IF_TYPE));
  return types;
}

// Copies the pointers in store order. The items still belong to whoever owned them before, and the
// list is a snapshot that later changes to the store do not reach.
std::vector<CDataItem*> DataItems(CDataStore* store) {
  std::vector<CDataItem*> items;
  for (uint32_t i = 0; CDataItem* item = store->GetDataItems()->GetAt(i); ++i) items.push_back(item);
  return items;
}

// Compares addresses and never reads through item, so it may be asked about an item that has
// already been deleted. A result above 1 means that the item was added twice.
int CountOf(CDataStore* store, CDataItem* item) {
  const std::vector<CDataItem*> items = DataItems(store);
  return static_cast<int>(std::count(items.begin(), items.end(), item));
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The phase is named before it joins, so the project's list receives it complete. The project
// takes it over, and the returned pointer must not be deleted by the caller.
CPhase* AddPhase(CProjectDocument& project, const char16_t* name) {
  auto* phase = new CPhase();
  phase->SetName(name);
  project.GetPhases()->Add(phase);
  return phase;
}

// Adds the tool to the project's document list only. It is then owned and in the store, but in no
// phase and not at project level until a test lists it there.
CSlideDocument* AddTool(CProjectDocument& project, const char16_t* name) {
  auto* tool = new CSlideDocument();
  tool->SetName(name);
  project.GetDocs()->Add(tool);
  return tool;
}

// Holds no state and resets nothing between tests, so whatever a test leaves in the shared
// managers is still there for the next one.
class ProjectDocumentTest : public ::testing::Test {};

TEST_F(ProjectDocumentTest, ANewProjectHoldsItsTypesAndItemsInOrder) {
  CProjectDocument project;
  CDataStore* store = project.GetDataStore();
  ASSERT_NE(store, nullptr);
  // The comparison covers the order too, so a type that is added, dropped or moved in a new
  // project's catalog fails here.
  EXPECT_EQ(CatalogTypes(store), (std::vector<std::u16string>{u"task", u"teammember", u"xvariable", u"yvariable",
                                                              u"project", u"tool", u"projectsummary", u"financial",
                                                              u"capabilitymetric", u"activity", u"vsmshapedata"}));
  // Compared by address: the store must list the very objects that the project's getters return,
  // each once and in this order.
  EXPECT_EQ(DataItems(store), (std::vector<CDataItem*>{project.GetProjectDataItem(), project.GetProjectSummary(),
                                                       project.GetProjectFinancial(), project.GetProjectMetrics()}));
  EXPECT_EQ(std::u16string(project.GetProjectDataItem()->GetItemType()), u"project");
  EXPECT_EQ(project.GetPhases()->GetCount(), 0);
  EXPECT_EQ(project.GetProjectDocs()->GetCount(), 0);
  // The owned documents reach the store through the project.
  EXPECT_EQ(project.GetTaskDoc()->GetDataStore(), store);
  EXPECT_EQ(project.GetTeamDoc()->GetParent(), static_cast<CDocument*>(&project));
  EXPECT_NE(project.GetCustomHelp(), nullptr);
  // An unknown type and a built-in type that nobody has extended both answer false.
  EXPECT_FALSE(project.HasCustomProperties(u"nosuchtype"));
  EXPECT_FALSE(project.HasCustomProperties(u"project"));
}

TEST_F(ProjectDocumentTest, ABuiltInTypeExtendedByTheUserHasCustomProperties) {
  CProjectDocument project;
  // The custom item repeats the name of a built-in type and goes into the data document's list,
  // not straight into the store. The project has to look there to answer true.
  auto* custom = new CCustomCatalogItem(nullptr);
  custom->SetItemFlag(IF_TYPE, u"activity");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  EXPECT_TRUE(project.HasCustomProperties(u"activity"));
  EXPECT_FALSE(project.HasCustomProperties(u"vsmshapedata"));
  // The same question through the interface must reach the same implementation, as callers may
  // hold nothing but that base.
  EXPECT_TRUE(static_cast<ISupportsCustomProperties&>(project).HasCustomProperties(u"activity"));
}

TEST_F(ProjectDocumentTest, QueryDocumentAnswersByClass) {
  CProjectDocument project;
  // Pairs a class with the document the project should give for it. The project answers for itself
  // as well as for the documents it owns, and a slide document's class gives null at this point,
  // before any tool was added.
  const struct {
    GUID classGuid;
    CDocument* expected;
  } cases[] = {
      {CTaskDocument::GetClassGuid(), project.GetTaskDoc()},
      {CTeamDocument::GetClassGuid(), project.GetTeamDoc()},
      {CMetricDocument::GetClassGuid(), project.GetMetricDoc()},
      {CDataDocument::GetClassGuid(), project.GetDataDoc()},
      {CProjectDocument::GetClassGuid(), static_cast<CDocument*>(&project)},
      {CSlideDocument::GetClassGuid(), nullptr},
      {GUID{}, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(project.QueryDocument(c.classGuid), c.expected);
  // A tool asks its parent, which is the project.
  CSlideDocument* tool = AddTool(project, u"Deck");
  // The deck is no task document and has none of its own, so the answer has to come from the
  // project above it.
  EXPECT_EQ(tool->QueryDocument(CTaskDocument::GetClassGuid()), project.GetTaskDoc());
}

TEST_F(ProjectDocumentTest, FindDocumentSearchesOwnedPhasesAndProjectLevelOnly) {
  CProjectDocument project;
  CSlideDocument* inPhase = AddTool(project, u"In a phase");
  CSlideDocument* atProject = AddTool(project, u"At project level");
  CSlideDocument* unlisted = AddTool(project, u"Listed nowhere");
  AddPhase(project, u"Define");
  // The tool sits in the second phase behind an empty one, so a search that stopped at the first
  // phase would miss it.
  AddPhase(project, u"Measure")->GetDocs()->Add(inPhase);
  project.GetProjectDocs()->Add(atProject);

  EXPECT_EQ(project.FindDocument(project.GetPersistID()), static_cast<CDocument*>(&project));
  EXPECT_EQ(project.FindDocument(project.GetMetricDoc()->GetPersistID()), project.GetMetricDoc());
  EXPECT_EQ(project.FindDocument(project.GetDataDoc()->GetPersistID()), project.GetDataDoc());
  EXPECT_EQ(project.FindDocument(inPhase->GetPersistID()), inPhase);
  EXPECT_EQ(project.FindDocument(atProject->GetPersistID()), atProject);
  // This tool is owned by the project and would be found by walking GetDocs(). Null shows that the
  // search goes through the phases and the project-level list instead.
  EXPECT_EQ(project.FindDocument(unlisted->GetPersistID()), nullptr);
  // Asked of a tool that has no documents itself, the search still finds one elsewhere in the
  // project.
  EXPECT_EQ(unlisted->FindDocument(inPhase->GetPersistID()), inPhase);
}

TEST_F(ProjectDocumentTest, PhasesAreRenumberedAndOnlyARemovalMarksTheProject) {
  CProjectDocument project;
  CPhase* define = AddPhase(project, u"Define");
  CPhase* measure = AddPhase(project, u"Measure");
  CPhase* analyze = AddPhase(project, u"Analyze");
  EXPECT_EQ(analyze->GetDisplayOrder(), 2);
  // Naming and numbering the phases has marked them, so the flags are cleared to make the checks
  // below see the effect of the next step alone.
  for (CPhase* phase : {define, measure, analyze}) phase->SetDirty(false);
  project.SetDirty(false);

  // An addition at the end changes nobody's order: nothing becomes dirty.
  CPhase* improve = AddPhase(project, u"Improve");
  // Display orders count from 0, so the fourth phase gets 3.
  EXPECT_EQ(improve->GetDisplayOrder(), 3);
  EXPECT_FALSE(project.IsDirty());
  EXPECT_FALSE(define->IsDirty());
  // Naming the new phase marked the manager as well. Without this reset the check after the
  // removal would pass whatever the removal did.
  CRuntimeManager::Instance().SetDirty(false);

  // Takes out position 1 of 4. Define stays at 0 and keeps its clean flag, Analyze moves from 2 to
  // 1 and becomes dirty, and Improve moves from 3 to 2.
  project.GetPhases()->Remove(measure);
  EXPECT_TRUE(project.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(define->GetDisplayOrder(), 0);
  EXPECT_FALSE(define->IsDirty());
  EXPECT_EQ(analyze->GetDisplayOrder(), 1);
  EXPECT_TRUE(analyze->IsDirty());
  EXPECT_EQ(improve->GetDisplayOrder(), 2);
}

TEST_F(ProjectDocumentTest, ClosingAProjectWithPhasesAndToolsMarksNothingDirty) {
  auto* project = new CProjectDocument();
  AddPhase(*project, u"Define");
  AddPhase(*project, u"Measure");
  auto* tool = new CDocument();
  project->GetDocs()->Add(tool);
  // The tool is now in two lists, the project's and the phase's, so closing has to take it out of
  // both without reporting an edit.
  project->GetPhases()->GetAt(0)->GetDocs()->Add(tool);
  tool->GetDocs()->Add(new CDocument());  // a child of a tool goes with it too
  // Building the project has marked the manager, so the flag is cleared as the last step before
  // the deletion that is under test.
  CRuntimeManager::Instance().SetDirty(false);
  // Taking a tool out of an open project does mark the manager, as the next test checks. Tearing
  // the whole project down runs similar removals and must not, or closing would look like an
  // unsaved change.
  delete project;
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(ProjectDocumentTest, ToolsLeavingTheProjectLeaveEveryListAndTheStore) {
  CProjectDocument project;
  CSlideDocument* tool = AddTool(project, u"Deck");
  CSlideDocument* other = AddTool(project, u"Other");
  EXPECT_EQ(tool->GetParent(), static_cast<CDocument*>(&project));
  EXPECT_EQ(CountOf(project.GetDataStore(), tool->GetDataItem()), 1);

  CPhase* define = AddPhase(project, u"Define");
  CPhase* measure = AddPhase(project, u"Measure");
  define->GetDocs()->Add(tool);
  measure->GetDocs()->Add(other);
  // The tool stands second in this phase and first at project level, each time beside another
  // tool, so the checks can tell removing one entry from emptying the list.
  measure->GetDocs()->Add(tool);
  project.GetProjectDocs()->Add(tool);
  project.GetProjectDocs()->Add(other);

  // Fetched while the tool still exists. After the removal it serves as an address to look for and
  // must not be dereferenced.
  CDataItem* item = tool->GetDataItem();
  CRuntimeManager::Instance().SetDirty(false);
  project.GetDocs()->Remove(tool);  // deletes the tool
  EXPECT_EQ(define->GetDocs()->GetCount(), 0);
  ASSERT_EQ(measure->GetDocs()->GetCount(), 1);
  EXPECT_EQ(measure->GetDocs()->GetAt(0), other);
  ASSERT_EQ(project.GetProjectDocs()->GetCount(), 1);
  EXPECT_EQ(project.GetProjectDocs()->GetAt(0), other);
  // No entry may remain, since it would point to an item that went with its tool.
  EXPECT_EQ(CountOf(project.GetDataStore(), item), 0);
  EXPECT_EQ(CountOf(project.GetDataStore(), other->GetDataItem()), 1);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(ProjectDocumentTest, DisplayOrderOfProjectLevelTools) {
  CProjectDocument project;
  CSlideDocument* first = AddTool(project, u"First");
  CSlideDocument* second = AddTool(project, u"Second");
  CSlideDocument* loose = AddTool(project, u"Loose");
  project.GetProjectDocs()->Add(first);
  project.GetProjectDocs()->Add(second);
  CSlideDocument outside;
  // The part before the dot is 0 for a tool outside the phases, and the part after it is the
  // position at project level counted from 1. A tool of the project that is in no such list gets
  // position 0, and one that belongs to no project gets nothing after the dot.
  const struct {
    CDocument* document;
    const char16_t* expected;
  } cases[] = {{first, u"0.1"}, {second, u"0.2"}, {loose, u"0.0"}, {&outside, u"0."}};
  for (const auto& c : cases)
    EXPECT_EQ(c.document->GetDataItem()->GetProperty(u"displayorder"), c.expected) << groundwork::ToUtf8(c.expected);
  // The project's own item has no position in its list either, so it ends at the dot like the
  // outside document.
  EXPECT_EQ(project.GetProjectDataItem()->GetProperty(u"displayorder"), u"0.");
}

TEST_F(ProjectDocumentTest, TheStoreGoesBeforeTheToolsAndLeavesNoPointerBehind) {
  auto* project = new CProjectDocument();
  // The executor outlives the project, so it must let go of this store when the store is
  // destroyed. The last check looks for that.
  CCustomFormulaFieldExecutor::Instance().SetDataStore(project->GetDataStore());
  CSlideDocument outside;
  // The item belongs to a document on the stack. The store must therefore not delete it on
  // closing, yet must clear the item's pointer back to the store.
  project->GetDataStore()->GetDataItems()->Add(outside.GetDataItem());
  EXPECT_EQ(outside.GetDataItem()->GetDataStore(), project->GetDataStore());
  AddTool(*project, u"Deck");
  // Both outside and the executor are still alive here, which is what lets the next checks see
  // whether either kept the old store.
  delete project;
  EXPECT_EQ(outside.GetDataItem()->GetDataStore(), nullptr);
  EXPECT_EQ(CCustomFormulaFieldExecutor::Instance().GetDataStore(), nullptr);
}

TEST_F(ProjectDocumentTest, EachToolIsWrittenOnceAndReferencedElsewhere) {
  CProjectDocument project;
  CSlideDocument* deck = AddTool(project, u"Deck");
  CSlideDocument* loose = AddTool(project, u"Loose");
  // The deck ends up in three lists, the project's own and two phases. It should be written in
  // full in the first and as a reference in the other two.
  AddPhase(project, u"Define")->GetDocs()->Add(deck);
  AddPhase(project, u"Measure")->GetDocs()->Add(deck);
  project.GetProjectDocs()->Add(loose);

  const std::string text = SaveToContentsXml(project);
  // In the text the class type appears on full objects and not on references, so two tools give 2
  // however many lists name them.
  EXPECT_EQ(Occurrences(text, "<SlideDocument classtype="), 2u);
  EXPECT_EQ(Occurrences(text, "<Name>Deck</Name>"), 1u);
  // Back-references carry the id and the object GUID only.
  const std::string deckRef =
      "\" oid=\"" + groundwork::ToUtf8(groundwork::GUIDToString(deck->GetPersistID(), /*withoutBraces=*/false)) +
      "\"/>";
  // The searched text closes the tag right after the object GUID. A full object goes on with a
  // version there, so the two matches are the entries in Define and Measure.
  EXPECT_EQ(Occurrences(text, deckRef), 2u) << text;
  // The alias tells the project-level list from the tool list, which uses the same element name.
  EXPECT_NE(text.find("<Documents count=\"1\" alias=\"ProjectDocuments\">"), std::string::npos);
  // The phases and "ProjectDocuments" come after the fields of the project.
  EXPECT_LT(text.find("<ProjectDocDataItem"), text.find("<Phases count=\"2\">"));
}

// A project written by hand: two tools in the document part, one in the second phase and
// one at project level, and a summary with a value.
constexpr char kHandMadeProject[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Package version="3" format="20110228">
  <Project classtype="C821B3F0-108C-4baf-9905-F61C4337D4E1" id="1" oid="{11111111-0000-0000-0000-000000000001}" version="1">
    <Document id="2" oid="{11111111-0000-0000-0000-000000000002}" version="1">
      <Name>Plan</Name>
      <Documents count="2">
        <SlideDocument classtype="FD13ECEB-D79E-491F-9EC3-90F270880B31" id="3" oid="{22222222-0000-0000-0000-000000000003}" version="1">
          <Document id="4" oid="{22222222-0000-0000-0000-000000000004}" version="1"><Name>Deck</Name></Document>
          <Slides count="0"/>
        </SlideDocument>
        <SlideDocument classtype="FD13ECEB-D79E-491F-9EC3-90F270880B31" id="5" oid="{22222222-0000-0000-0000-000000000005}" version="1">
          <Document id="6" oid="{22222222-0000-0000-0000-000000000006}" version="1"><Name>Loose</Name></Document>
        </SlideDocument>
      </Documents>
    </Document>
    <TaskDocument valid="true">
      <TaskDocument classtype="D99791F3-426D-410d-B367-84BAE2063F3B" id="7" oid="{33333333-0000-0000-0000-000000000007}" version="1">
        <Document id="8" oid="{33333333-0000-0000-0000-000000000008}" version="1"/>
      </TaskDocument>
    </TaskDocument>
    <ProjectSummary valid="true">
      <ProjectSummary classtype="FF2A8790-7F75-41AC-9F6E-1CB8826EA5EC" id="9" oid="{44444444-0000-0000-0000-000000000009}" version="1">
        <ProjectY>Fewer defects</ProjectY>
      </ProjectSummary>
    </ProjectSummary>
    <ProjectDocDataItem valid="true">
      <DocumentDataItem classtype="C7BBEA9A-43E7-427e-B632-0A0C47A08CEE" id="10" oid="{55555555-0000-0000-0000-00000000000A}" version="1"/>
    </ProjectDocDataItem>
    <Phases count="2">
      <Phase classtype="1F85DEDC-602D-47c2-8D97-B2950945D42B" id="11" oid="{66666666-0000-0000-0000-00000000000B}" version="1">
        <Name>Define</Name>
        <Documents count="0"/>
      </Phase>
      <Phase classtype="1F85DEDC-602D-47c2-8D97-B2950945D42B" id="12" oid="{66666666-0000-0000-0000-00000000000C}" version="1">
        <Name>Measure</Name>
        <Documents count="1"><SlideDocument id="3" oid="{22222222-0000-0000-0000-000000000003}"/></Documents>
      </Phase>
    </Phases>
    <Documents count="1" alias="ProjectDocuments"><SlideDocument id="5" oid="{22222222-0000-0000-0000-000000000005}"/></Documents>
  </Project>
</Package>
)";

TEST_F(ProjectDocumentTest, LoadsAHandMadeProjectAndSavesItBack) {
  CProjectDocument project;
  // Gives the project a phase from before the load. The count of 2 below shows that loading
  // replaces the phases and does not add to them.
  AddPhase(project, u"Old")->SetDisplayOrder(7);
  ASSERT_TRUE(LoadFromContentsXml(project, kHandMadeProject));

  EXPECT_EQ(std::u16string(project.GetName()), u"Plan");
  EXPECT_EQ(project.GetPersistID(), groundwork::StringToGUID(u"11111111-0000-0000-0000-000000000001"));
  ASSERT_EQ(project.GetPhases()->GetCount(), 2);
  CPhase* measure = project.GetPhases()->GetAt(1);
  EXPECT_EQ(std::u16string(measure->GetName()), u"Measure");
  // The file stores no display order, so 0 and 1 come from the phases' positions after reading.
  EXPECT_EQ(project.GetPhases()->GetAt(0)->GetDisplayOrder(), 0);
  EXPECT_EQ(measure->GetDisplayOrder(), 1);

  ASSERT_EQ(project.GetDocs()->GetCount(), 2);
  CDocument* deck = project.GetDocs()->GetAt(0);
  CDocument* loose = project.GetDocs()->GetAt(1);
  ASSERT_EQ(measure->GetDocs()->GetCount(), 1);
  // The phase holds just a reference with id 3. It must lead to the object read earlier from the
  // document part, so the addresses are compared and not the names.
  EXPECT_EQ(measure->GetDocs()->GetAt(0), deck);
  EXPECT_EQ(deck->GetPhase(), measure);
  ASSERT_EQ(project.GetProjectDocs()->GetCount(), 1);
  EXPECT_EQ(project.GetProjectDocs()->GetAt(0), loose);
  EXPECT_EQ(deck->GetParent(), static_cast<CDocument*>(&project));
  // The deck is first in the second phase: display order 1 gives 2 before the dot, and index 0
  // gives 1 after it.
  EXPECT_EQ(deck->GetDataItem()->GetProperty(u"displayorder"), u"2.1");
  // First at project level: 0 before the dot for no phase, then 1 for its position.
  EXPECT_EQ(loose->GetDataItem()->GetProperty(u"displayorder"), u"0.1");
  EXPECT_EQ(project.FindDocument(loose->GetPersistID()), loose);

  // The records and the project's item are the ones read, linked and in the store.
  ASSERT_NE(project.GetProjectSummary(), nullptr);
  EXPECT_EQ(std::u16string(project.GetProjectSummary()->GetProjectY()), u"Fewer defects");
  // The record read from the file replaces the one the constructor made, so its link to the
  // project has to be set again.
  EXPECT_EQ(project.GetProjectSummary()->GetProject(), &project);
  EXPECT_NE(project.GetProjectFinancial(), nullptr);  // absent from the file: made new
  CDataStore* store = project.GetDataStore();
  // Exactly 1 rules out two errors at once: the item read from the file missing from the store,
  // and the same item added twice.
  EXPECT_EQ(CountOf(store, project.GetProjectDataItem()), 1);
  EXPECT_EQ(CountOf(store, project.GetProjectSummary()), 1);
  EXPECT_EQ(CountOf(store, deck->GetDataItem()), 1);
  // The item in the file carries no name, so this value has to come from the project it is linked
  // to.
  EXPECT_EQ(project.GetProjectDataItem()->GetProperty(u"name"), u"Plan");
  EXPECT_EQ(project.GetTaskDoc()->GetDataStore(), store);
  ASSERT_NE(project.GetTeamDoc(), nullptr);  // absent from the file: made new
  EXPECT_EQ(project.GetTeamDoc()->GetDataStore(), store);
  // An opened project is watched and serves the formula fields.
  EXPECT_TRUE(CGlobalDataMonitor::Instance().IsMonitoring());
  EXPECT_EQ(CCustomFormulaFieldExecutor::Instance().GetDataStore(), store);
  EXPECT_NE(project.GetDataDoc(), nullptr);  // absent from the file: made new

  const std::string saved = SaveToContentsXml(project);
  // The load started the shared monitor, so it is stopped here while the project still exists.
  CGlobalDataMonitor::Instance().EndMonitoring();
  // The tag ends right after the object GUID, which makes this the phase's reference to the deck
  // and not the full object in the tool list.
  EXPECT_NE(saved.find("oid=\"{22222222-0000-0000-0000-000000000003}\"/>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<ProjectY>Fewer defects</ProjectY>"), std::string::npos);
  EXPECT_NE(saved.find("<Documents count=\"1\" alias=\"ProjectDocuments\">"), std::string::npos);
}

TEST_F(ProjectDocumentTest, AFailedLoadResetsTheRuntimeManagerAndPassesTheError) {
  std::string text = kHandMadeProject;
  // The attributes are matched as one piece, so the edit changes the version of the second phase
  // and of nothing else.
  const std::string phase = "id=\"12\" oid=\"{66666666-0000-0000-0000-00000000000C}\" version=\"1\"";
  text.replace(text.find(phase), phase.size(),
               "id=\"12\" oid=\"{66666666-0000-0000-0000-00000000000C}\" version=\"2\"");
  CProjectDocument project;
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(text.c_str()));
  // The error must reach the caller, and by then everything stored before the second phase has
  // already been read.
  EXPECT_THROW(project.Load(&storage), std::runtime_error);
  // The manager is clean again: a good load goes through.
  CProjectDocument other;
  // This text repeats the ids of the failed one and is read through the same shared manager, so
  // state left over from the broken pass could disturb it.
  EXPECT_TRUE(LoadFromContentsXml(other, kHandMadeProject));
  EXPECT_EQ(other.GetPhases()->GetCount(), 2);
}

}  // namespace

namespace {

// A stored object that claims a newer version stops the load wherever it stands; the
// project keeps what was read until then and can still be destroyed cleanly.
TEST_F(ProjectDocumentTest, ALoadThatFailsAnywhereLeavesAProjectThatCanBeDestroyed) {
  // One id for each place where reading can stop: the project, its document part, either tool, the
  // task document, the summary, the project's data item and either phase.
  const char* const failingIds[] = {"id=\"1\"", "id=\"2\"",  "id=\"3\"",  "id=\"5\"", "id=\"7\"",
                                    "id=\"9\"", "id=\"10\"", "id=\"11\"", "id=\"12\""};
  for (const char* id : failingIds) {
    std::string text = kHandMadeProject;
    // The tools' ids occur again in references further down. The first match is the full object,
    // which comes before them and is the one that has a version.
    const std::size_t at = text.find(std::string(id) + " oid=");
    ASSERT_NE(at, std::string::npos) << id;
    // Searched from the object's own id onwards, so the match is the version in the same start
    // tag. The number 11 below is the length of version="1".
    const std::size_t version = text.find("version=\"1\"", at);
    text.replace(version, 11, "version=\"2\"");
    auto* project = new CProjectDocument();
    // The failed load meets a project that already holds a tool, so the deletion has to cope with
    // old and newly read content together.
    AddTool(*project, u"Before");
    CXmlStorage2 storage;
    ASSERT_TRUE(storage.LoadFromText(text.c_str()));
    EXPECT_THROW(project->Load(&storage), std::runtime_error) << id;
    // This is the step the test is about, repeated for every stopping point. A double deletion or
    // a dangling list entry would show here.
    delete project;
    // The monitor is shared by all rounds, so it is stopped before the next project is made.
    CGlobalDataMonitor::Instance().EndMonitoring();
  }
}

}  // namespace

namespace {

// A damaged file that lists in its phases or at project level documents that are not the
// project's tool documents: the owned task document, the project itself and a document
// stored in full in a phase that nobody owns. The references are dropped on load, and the
// project closes cleanly (under the sanitizers: nothing used after its deletion, nothing
// leaked), also when the load fails after such a phase was read.
TEST_F(ProjectDocumentTest, PhasesAndProjectLevelListKeepOnlyTheProjectsToolDocuments) {
  std::string text = kHandMadeProject;
  // The line break and the eight spaces must match kHandMadeProject exactly. If they do not, find
  // returns npos and replace throws std::out_of_range.
  const std::string define = "<Name>Define</Name>\n        <Documents count=\"0\"/>";
  // Of the three entries the middle one is valid: the deck is a tool of the project. The first
  // names the owned task document, and the last is a complete slide document that appears in no
  // tool list.
  text.replace(text.find(define), define.size(),
               "<Name>Define</Name>\n        <Documents count=\"3\">"
               "<TaskDocument id=\"7\" oid=\"{33333333-0000-0000-0000-000000000007}\"/>"
               "<SlideDocument id=\"3\" oid=\"{22222222-0000-0000-0000-000000000003}\"/>"
               "<SlideDocument classtype=\"FD13ECEB-D79E-491F-9EC3-90F270880B31\" id=\"40\" "
               "oid=\"{22222222-0000-0000-0000-000000000040}\" version=\"1\">"
               "<Document id=\"41\" oid=\"{22222222-0000-0000-0000-000000000041}\" version=\"1\"/>"
               "</SlideDocument></Documents>");
  const std::string level = "<Documents count=\"1\" alias=\"ProjectDocuments\">";
  // The reference to the project goes in front of the existing entry for Loose, which stays in the
  // text, hence the count of 2.
  text.replace(text.find(level), level.size(),
               "<Documents count=\"2\" alias=\"ProjectDocuments\">"
               "<Project id=\"1\" oid=\"{11111111-0000-0000-0000-000000000001}\"/>");
  {
    CProjectDocument project;
    ASSERT_TRUE(LoadFromContentsXml(project, text)) << text;
    CPhase* first = project.GetPhases()->GetAt(0);
    // Three entries were read and the deck alone remains, so a valid reference between two dropped
    // ones survives.
    ASSERT_EQ(first->GetDocs()->GetCount(), 1);
    EXPECT_EQ(std::u16string(first->GetDocs()->GetAt(0)->GetName()), u"Deck");
    // Dropping the entry must also clear the phase that the task document was given when it was
    // listed, otherwise it would go on naming a phase it is not in.
    EXPECT_EQ(project.GetTaskDoc()->GetPhase(), nullptr);
    ASSERT_EQ(project.GetProjectDocs()->GetCount(), 1);
    EXPECT_EQ(std::u16string(project.GetProjectDocs()->GetAt(0)->GetName()), u"Loose");
  }
  // The second phase claims a newer version: the first, with its stray reference, was read.
  const std::string phase = "id=\"12\" oid=\"{66666666-0000-0000-0000-00000000000C}\" version=\"1\"";
  // The second phase now stops the load after the first was read with its stray entries, so
  // destruction has to work even if the lists were never cleaned up.
  text.replace(text.find(phase), phase.size(),
               "id=\"12\" oid=\"{66666666-0000-0000-0000-00000000000C}\" version=\"2\"");
  // On the heap, so that the deletion happens at a known point after the failed load.
  auto* project = new CProjectDocument();
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(text.c_str()));
  EXPECT_THROW(project->Load(&storage), std::runtime_error);
  delete project;  // under the sanitizers: no use of the deleted task document
}

}  // namespace

namespace {

// A damaged file that stores owned parts as absent still opens into a whole project.
TEST_F(ProjectDocumentTest, OwnedPartsStoredAsAbsentAreMadeNew) {
  std::string text = kHandMadeProject;
  // Replaces the whole field, from its opening tag to its own end tag, with an empty one marked as
  // not valid. For ProjectDocDataItem the first end tag is the right one, as the object inside is
  // a DocumentDataItem. For TaskDocument the first end tag belongs to the inner object, so the
  // search goes on to the second.
  auto makeAbsent = [&text](const std::string& field) {
    const std::string open = "<" + field + " valid=\"true\">";
    const std::size_t begin = text.find(open);
    const std::string close = "</" + field + ">";
    std::size_t end = text.find(close, begin);
    // The stored object inside may carry the field's name too; then the second end tag closes it.
    if (text.substr(begin + open.size(), end - begin - open.size()).find("<" + field + " ") != std::string::npos)
      end = text.find(close, end + close.size());
    // Moves from the start of the end tag to just behind it, so the tag is replaced along with the
    // rest.
    end += close.size();
    text.replace(begin, end - begin, "<" + field + " valid=\"false\"/>");
  };
  makeAbsent("TaskDocument");
  makeAbsent("ProjectSummary");
  makeAbsent("ProjectDocDataItem");
  CProjectDocument project;
  ASSERT_TRUE(LoadFromContentsXml(project, text)) << text;
  ASSERT_NE(project.GetTaskDoc(), nullptr);
  ASSERT_NE(project.GetProjectSummary(), nullptr);
  ASSERT_NE(project.GetProjectDataItem(), nullptr);
  // A part made during the load needs the same links as one made by the constructor: parent,
  // project and store.
  EXPECT_EQ(project.GetTaskDoc()->GetParent(), static_cast<CDocument*>(&project));
  EXPECT_EQ(project.GetProjectDataItem()->GetProperty(u"name"), u"Plan");
  // The file holds no summary, so the store must have received the new one.
  EXPECT_TRUE(project.GetDataStore()->GetDataItems()->Contains(project.GetProjectSummary()));
  // The task type has to be in the catalog although the file brought no task document.
  EXPECT_NE(project.GetDataStore()->GetCatalogItemByType(u"task"), nullptr);
  // And it saves whole again.
  const std::string saved = SaveToContentsXml(project);
  EXPECT_NE(saved.find("<TaskDocument valid=\"true\">"), std::string::npos);
  EXPECT_NE(saved.find("<ProjectSummary valid=\"true\">"), std::string::npos);
}

}  // namespace

namespace {

// A crafted file whose tool list holds a back-reference to the project that owns the list
// would make that project its own parent, and the walk up its parents for the document
// that nobody owns in its project-level list would never end. The adoption is refused, so
// the file opens with the reference dropped: the project at project level of a loaded
// project (a stray, as nobody owns it), and the project read on its own, as the fuzz
// target reads objects.
TEST_F(ProjectDocumentTest, AToolListThatNamesItsOwnProjectOpensWithTheReferenceDropped) {
  // Project 50 names itself twice: directly in its tool list, and in the document list of its tool
  // 52, which would close a loop through that tool. Its project-level list stores document 54 in
  // full, which no tool list owns, so deciding whether to keep it means walking up from there.
  constexpr char kInner[] =
      "<Project classtype=\"C821B3F0-108C-4baf-9905-F61C4337D4E1\" id=\"50\" "
      "oid=\"{11111111-0000-0000-0000-000000000050}\" version=\"1\">"
      "<Document id=\"51\" oid=\"{11111111-0000-0000-0000-000000000051}\" version=\"1\"><Name>Inner</Name>"
      "<Documents count=\"2\"><Project id=\"50\" oid=\"{11111111-0000-0000-0000-000000000050}\"/>"
      "<SlideDocument classtype=\"FD13ECEB-D79E-491F-9EC3-90F270880B31\" id=\"52\" "
      "oid=\"{22222222-0000-0000-0000-000000000052}\" version=\"1\">"
      "<Document id=\"53\" oid=\"{22222222-0000-0000-0000-000000000053}\" version=\"1\">"
      "<Documents count=\"1\"><Project id=\"50\" oid=\"{11111111-0000-0000-0000-000000000050}\"/></Documents>"
      "</Document></SlideDocument></Documents></Document>"
      "<Documents count=\"1\" alias=\"ProjectDocuments\">"
      "<SlideDocument classtype=\"FD13ECEB-D79E-491F-9EC3-90F270880B31\" id=\"54\" "
      "oid=\"{22222222-0000-0000-0000-000000000054}\" version=\"1\">"
      "<Document id=\"55\" oid=\"{22222222-0000-0000-0000-000000000055}\" version=\"1\"/></SlideDocument>"
      "</Documents></Project>";
  std::string text = kHandMadeProject;
  const std::string level = "<Documents count=\"1\" alias=\"ProjectDocuments\">";
  // The inner project goes in front of the reference to Loose, so the list has two entries with
  // the stray one first.
  text.replace(text.find(level), level.size(),
               "<Documents count=\"2\" alias=\"ProjectDocuments\">" + std::string(kInner));
  {
    CProjectDocument project;
    ASSERT_TRUE(LoadFromContentsXml(project, text));
    // The inner project is dropped because it is not in the outer project's tool list, and the
    // valid entry behind it is kept.
    ASSERT_EQ(project.GetProjectDocs()->GetCount(), 1);
    EXPECT_EQ(std::u16string(project.GetProjectDocs()->GetAt(0)->GetName()), u"Loose");
  }  // the stray inner project goes with the project

  CXmlStorage2 storage;
  // The second half reads the same text as a lone object, wrapped in a root element, so no outer
  // project is there to sort out the strays.
  ASSERT_TRUE(storage.LoadFromText((std::string("<Package>") + kInner + "</Package>").c_str()));
  bool isReference = false;
  // Create makes the object from the stored element but does not fill it. The contents arrive with
  // Read below, and the unique_ptr owns the object if a check fails in between.
  std::unique_ptr<CPersistBase> object(CRuntimeManager::Instance().Create(&storage, isReference));
  auto* inner = dynamic_cast<CProjectDocument*>(object.get());
  ASSERT_NE(inner, nullptr);
  {
    // The pass surrounds the read and ends with this block, so the checks below see the project
    // after both are finished.
    CPersistPass pass;
    object->Read(&storage);
  }
  // Had the list adopted its own project, the parent would be the project itself and any walk
  // upwards would go round for ever.
  EXPECT_EQ(inner->GetParent(), nullptr);
  // Two entries were stored, the project itself and tool 52. The tool is kept, so refusing one
  // entry does not end the reading of the list.
  ASSERT_EQ(inner->GetDocs()->GetCount(), 1);
  CDocument* deck = inner->GetDocs()->GetAt(0);
  EXPECT_EQ(deck->GetParent(), static_cast<CDocument*>(inner));
  // Adopting the project here would have made a longer loop, from the project to the deck and
  // back, so the refusal has to look beyond the direct parent.
  EXPECT_EQ(deck->GetDocs()->GetCount(), 0);
  // Destroys the project before the monitor is stopped. The pointers inner and deck are invalid
  // from here on.
  object.reset();
  CGlobalDataMonitor::Instance().EndMonitoring();
}

}  // namespace
