// The tools a task can link to: the fixed project-wide entries, the documents the project
// holds outside its phases, the user's data categories and the roadmap, as the task
// catalog's "tool" list gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/tests/CustomCategoryKit.h"
#include "core/tests/DocTestParent.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"

namespace {

using Entry = std::pair<std::u16string, std::u16string>;

std::u16string Id(const CDocument* document) {
  return groundwork::GUIDToString(document->GetPersistID(), /*withoutBraces=*/false);
}

// A project whose roadmap has two phases of two documents each, one related document held
// outside the phases, and three data categories.
struct ToolProject {
  CProjectDocument project;
  CFlowDocument* flow = new CFlowDocument();
  CVsmDocument* vsm = new CVsmDocument();
  CBrainstormDocument* brainstorm = new CBrainstormDocument();
  CSlideDocument* slides = new CSlideDocument();
  CRelatedDocument* attached = new CRelatedDocument();

  ToolProject() {
    const std::pair<CDocument*, const char16_t*> named[] = {{flow, u"Order flow"},
                                                            {vsm, u"Current state"},
                                                            {brainstorm, u"Causes"},
                                                            {slides, u"Review"},
                                                            {attached, u"Spec.pdf"}};
    for (const auto& [document, name] : named) {
      document->SetName(name);
      project.GetDocs()->Add(document);
    }
    AddPhase(u"Define", flow, vsm);
    AddPhase(u"Measure", brainstorm, slides);
    project.GetProjectDocs()->Add(attached);
    CCustomCatalogItems* categories = project.GetDataDoc()->GetCustomCatalogItems();
    categories->Add(MakeCategory(u"_suppliers", u"1"));
    categories->Add(MakeCategory(u"_site", u"2"));
    categories->Add(MakeCategory(u"_odd", u"x"));
  }

  void AddPhase(const char16_t* name, CDocument* first, CDocument* second) {
    auto* phase = new CPhase();
    phase->SetName(name);
    project.GetPhases()->Add(phase);
    phase->GetDocs()->Add(first);
    phase->GetDocs()->Add(second);
  }

  CCatalogTask* Catalog() { return project.GetTaskDoc()->GetCatalogItem(); }
};

TEST(TaskToolListTest, FixedEntriesLinkTheProjectWideTools) {
  ToolProject p;
  p.Catalog()->CreateFixedToolListValues();
  const CProjectDocument& project = p.project;
  const std::u16string self = Id(&project);
  const std::vector<Entry> expected = {
      {u"(None)", u"{00000000-0000-0000-0000-000000000000}"},
      {u"Project Data", self + u"{74B5D7CB-94EA-4011-8869-C88B4BB370C4}project"},
      {u"Project Today", self + u"{7C46CD15-2CBE-4A59-9EC5-1BA30057E2F4}Project Today"},
      {u"Team Members", Id(project.GetTeamDoc()) + u"{C540E4A7-44F9-428F-8AC7-841FCE56E493}Team Members"},
      {u"Tasks", Id(project.GetTaskDoc()) + u"{86882F18-8BB3-498E-9632-795BCCE9BB6A}Tasks"},
      {u"Financial Data", self + u"{74B5D7CB-94EA-4011-8869-C88B4BB370C4}financial"},
      {u"Process Map Data", Id(project.GetDataDoc()) + u"{088DCA00-55A8-4CD4-8826-35115ACED762}Process Map Data"},
      {u"Y Metrics", Id(project.GetMetricDoc()) + u"{004BE396-8C26-456E-BCCA-DECABA2FFEA0}Y Metrics"},
  };
  const CListValues tools = p.Catalog()->GetListValues(u"tool");
  ASSERT_GE(tools.size(), expected.size());
  EXPECT_EQ(CListValues(tools.begin(), tools.begin() + 8), expected);
  // "(None)" is the property's default: the null GUID alone.
  EXPECT_EQ(tools[0].second, p.Catalog()->GetPropertyFlag(u"tool", PF_DEFAULT, nullptr));
}

TEST(TaskToolListTest, RoadmapAndCustomDataFollowThePhasesAndCategories) {
  ToolProject p;
  const std::u16string data = Id(p.project.GetDataDoc());
  const std::vector<Entry> roadmap = {
      {u"Order flow", Id(p.flow) + u"{0E8D3697-A6E8-467E-913E-48FA72CCC596}Order flow"},
      {u"Current state", Id(p.vsm) + u"Current state"},  // no view class of its own here
      {u"Causes", Id(p.brainstorm) + u"{EBCA9C0F-534B-4CB0-9058-A436B2256743}Causes"},
      {u"Review", Id(p.slides) + u"{3DE0DAA4-7EB1-4CE6-9AD6-6FEE326C0FDA}Review"},
  };
  EXPECT_EQ(p.Catalog()->GetRoadmapToolListValues(), roadmap);
  const std::vector<Entry> custom = {
      {u"_suppliers", data + u"{ECB663B4-F84F-4D8E-A0FC-D003E04DDAEE}_suppliers"},
      {u"_site", data + u"{FA2834C1-DEDB-4041-BAF4-7D0323C52D48}_site"},
      {u"_odd", data + u"{ECB663B4-F84F-4D8E-A0FC-D003E04DDAEE}_odd"},
  };
  EXPECT_EQ(p.Catalog()->GetCustomDataListValues(), custom);

  // The whole list: fixed, the project's own documents, custom data, roadmap.
  const CListValues tools = p.Catalog()->GetListValues(u"tool");
  ASSERT_EQ(tools.size(), 8u + 1u + custom.size() + roadmap.size());
  EXPECT_EQ(tools[8], (Entry(u"Spec.pdf", Id(p.attached) + u"{3C8AA5C4-F325-4CAD-B3DD-30405971F12F}Spec.pdf")));
  EXPECT_EQ(CListValues(tools.begin() + 9, tools.begin() + 12), custom);
  EXPECT_EQ(CListValues(tools.begin() + 12, tools.end()), roadmap);

  // Both follow what changes; the related document in a phase gets its own view.
  p.flow->SetName(u"To-be flow");
  auto* memo = new CRelatedDocument();
  memo->SetName(u"Memo");
  p.project.GetDocs()->Add(memo);
  p.project.GetPhases()->GetAt(1)->GetDocs()->Add(memo);
  auto* form = new CFormDocument();
  form->SetName(u"Charter");
  p.project.GetDocs()->Add(form);
  p.project.GetPhases()->GetAt(1)->GetDocs()->Add(form);
  const CListValues again = p.Catalog()->GetRoadmapToolListValues();
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(again[0].second, Id(p.flow) + u"{0E8D3697-A6E8-467E-913E-48FA72CCC596}To-be flow");
  EXPECT_EQ(again[4].second, Id(memo) + u"{3C8AA5C4-F325-4CAD-B3DD-30405971F12F}Memo");
  EXPECT_EQ(again[5], (Entry(u"Charter", Id(form) + u"{19D22C95-7EF1-4ED7-8C7E-769F7C09FEA1}Charter")));
}

TEST(TaskToolListTest, ABallotInTheRoadmapOpensInTheConsensusView) {
  CProjectDocument project;
  auto* ballot = new CConsensusDocument();
  ballot->SetName(u"Vote");
  project.GetDocs()->Add(ballot);
  auto* phase = new CPhase();
  phase->SetName(u"Analyze");
  project.GetPhases()->Add(phase);
  phase->GetDocs()->Add(ballot);
  const CListValues roadmap = project.GetTaskDoc()->GetCatalogItem()->GetRoadmapToolListValues();
  ASSERT_EQ(roadmap.size(), 1u);
  EXPECT_EQ(roadmap[0], (Entry(u"Vote", Id(ballot) + u"{117DCE97-5CB2-4563-BC69-ED791D53B530}Vote")));
}

TEST(TaskToolListTest, BuiltInCategoriesAreNoTools) {
  CProjectDocument project;
  project.GetDataDoc()->GetCustomCatalogItems()->Add(MakeCategory(u"task"));
  EXPECT_TRUE(project.GetTaskDoc()->GetCatalogItem()->GetCustomDataListValues().empty());
}

TEST(TaskToolListTest, TheFixedEntriesAreBuiltOnceAndOnlyUnderAProject) {
  // Under a parent that is no project, or without a document, nothing is built.
  CProjectDocument project;  // outlives the document that moves into it
  CStoreParentDocument notAProject;
  CTaskDocument loose(&notAProject);
  CCatalogTask* catalog = loose.GetCatalogItem();
  EXPECT_TRUE(catalog->GetListValues(u"tool").empty());
  EXPECT_TRUE(catalog->GetRoadmapToolListValues().empty());
  EXPECT_TRUE(catalog->GetCustomDataListValues().empty());
  CCatalogTask orphan(nullptr);
  EXPECT_TRUE(orphan.GetListValues(u"tool").empty());

  // Once the project is there, the first call builds them and later ones keep them, also
  // after a document they name was renamed.
  loose.SetParent(&project);
  const CListValues first = catalog->GetListValues(u"tool");
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[4].second, Id(&loose) + u"{86882F18-8BB3-498E-9632-795BCCE9BB6A}Tasks");
  project.GetTeamDoc()->SetName(u"Core team");
  catalog->CreateFixedToolListValues();
  EXPECT_EQ(catalog->GetListValues(u"tool"), first);
}

// Under a project the "tool" key travels as a position in the tool list when the list-value
// option is not given, and validation takes only the links the list offers.
TEST(TaskToolListTest, TheToolKeyUsesTheListPositions) {
  ToolProject p;
  auto* task = new CTask();
  p.project.GetTaskDoc()->GetTasks()->Add(task);
  const CListValues tools = p.Catalog()->GetListValues(u"tool");
  EXPECT_EQ(task->GetProperty(u"tool", CDataItem::paoDefault), u"0");  // "(None)"
  task->SetProperty(u"tool", u"3", CDataItem::paoDefault);
  EXPECT_EQ(task->GetToolGUID(), p.project.GetTeamDoc()->GetPersistID());
  EXPECT_EQ(std::u16string(task->GetToolViewHint()), u"Team Members");
  EXPECT_EQ(task->GetProperty(u"tool", CDataItem::paoListValue), tools[3].second);
  EXPECT_EQ(task->GetProperty(u"tool", CDataItem::paoDefault), u"3");
  task->SetProperty(u"tool", tools.back().second.c_str(), CDataItem::paoListValue);
  EXPECT_EQ(task->GetToolGUID(), p.slides->GetPersistID());
  EXPECT_EQ(task->GetProperty(u"tool", CDataItem::paoDefault), groundwork::BaseIntToStr(int(tools.size()) - 1, 10));

  EXPECT_TRUE(p.Catalog()->Validate(task, u"tool", tools[12].second.c_str(), CCatalogItem::voListValue));
  EXPECT_FALSE(p.Catalog()->Validate(task, u"tool", (Id(p.flow) + u"x").c_str(), CCatalogItem::voListValue));
  EXPECT_EQ(std::u16string(p.Catalog()->GetValidateError()), u"A valid list item is required.");
}

}  // namespace
