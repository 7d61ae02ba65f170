/*
 * Exercises the project service on files smaller than a project: saving tools, opening them again,
 * merging tasks, team members and custom records, and resolving template names. The fixture opens
 * a fresh project for each test and offers helpers that build tools, categories and record files.
 * Most checks look at what reached the open project, what the scripted user interface was asked,
 * and whether the runtime manager has left fragment mode. That manager is one shared instance, so
 * a mode left on would reach into later work.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/DocumentSummary.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MessageText.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/tests/ProjectFixture.h"

namespace tool_file_test {

using lvtest::U;

class ToolFileTest : public lvtest::ProjectServiceFixture {
 protected:
  void SetUp() override {
    // The base sets up the service and the doubles, so it has to come before the project is
    // opened.
    ProjectServiceFixture::SetUp();
    const std::string path = lvtest::FreshPath("tools/Plan.lvp");
    lvtest::WriteProject(path);
    project = Open(path);
    ASSERT_NE(project, nullptr);
  }

  // The project's collection holds the tool from here on; tests do not delete it themselves.
  CFlowDocument* AddFlow(const char16_t* name) {
    auto* flow = new CFlowDocument(project);
    flow->SetName(name);
    project->GetDocs()->Add(flow);
    return flow;
  }

  // A package of the objects written one after another, as a file of records is.
  template <class... T>
  void WriteRecords(const std::string& path, T*... objects) {
    // The expression below saves the objects in the order of the arguments. The merge tests depend
    // on it, as they check positions and which record came last.
    CXmlStorage2 storage;
    storage.NewDoc();
    {
      // Fragment mode lasts for the inner block alone, so it has ended before the package is
      // written out.
      servicehub::CFragmentScope fragment(1, project);
      (objects->Save(&storage), ...);
    }
    ASSERT_TRUE(storage.SaveToArchive(path.c_str()));
  }

  // Returns the document the service names: a new tool, or the project's own list when the file
  // was merged into it. Type 1 stands for such a document and 2 for none; an open project gives 0,
  // as the template test shows.
  CDocument* OpenTool(const std::string& path) {
    CDocument* document = nullptr;
    EXPECT_EQ(service->OpenFile(U(path).c_str(), &document), ocRead);
    EXPECT_EQ(service->QueryDocumentType(document), document ? 1 : 2);
    return document;
  }

  CCustomCatalogItem* AddCategory(const char16_t* type, const char16_t* name, const char16_t* collection) {
    auto* item = new CCustomCatalogItem(nullptr);
    item->SetItemFlag(IF_TYPE, type);
    item->SetItemFlag(IF_UINAME, name);
    // The plural is the name with an "s" added: "Site" becomes "Sites".
    item->SetItemFlag(IF_UINAMEPLURAL, (std::u16string(name) + u"s").c_str());
    item->SetItemFlag(IF_COLLECTIONTYPE, collection);
    EXPECT_TRUE(project->GetDataDoc()->GetCustomCatalogItems()->Add(item));
    // The texts passed after the key start one character into it, so "_city" is shown as "city".
    // Every category gets the same two properties, which Record fills.
    for (const char16_t* key : {u"_city", u"_zip"})
      item->CreateProperty(key, key + 1, key + 1, DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    return item;
  }

  // The caller owns the record until it is added to a collection.
  CCustomDataItem* Record(const char16_t* type, const char16_t* city, const char16_t* zip) {
    auto* record = new CCustomDataItem(type);
    record->AddCustomDataProperty(u"_city", city);
    record->AddCustomDataProperty(u"_zip", zip);
    return record;
  }

  CProjectDocument* project = nullptr;
};

TEST_F(ToolFileTest, NewToolsGetUniqueNamesAndForeignOnesAreNotDeleted) {
  // Differs from the new tool's name in case only and still counts as taken. "Team Charter 1" is
  // taken as well, so the new tool becomes "Team Charter 2".
  AddFlow(u"team charter");
  AddFlow(u"Team Charter 1");
  auto* added = new CFlowDocument(nullptr);
  added->SetName(u"Team Charter");
  service->AddDocToProject(added);
  EXPECT_EQ(std::u16string(added->GetName()), u"Team Charter 2");

  // It lives on the stack, so a service that trusted the parent pointer and deleted it would
  // corrupt memory. The unchanged count shows that membership in the collection decides.
  CFlowDocument stranger(project);  // parent set, but not in its collection
  const int count = project->GetDocs()->GetCount();
  service->DeleteDocFromProject(&stranger);
  service->DeleteDocFromProject(nullptr);
  EXPECT_EQ(project->GetDocs()->GetCount(), count);
  service->DeleteDocFromProject(added);
  EXPECT_EQ(project->GetDocs()->GetCount(), count - 1);
}

TEST_F(ToolFileTest, AToolFileComesBackAsANewToolWithFreshIdentity) {
  CFlowDocument* flow = AddFlow(u"Cause Map");
  const std::string path = lvtest::FreshPath("tools/Cause Map.lvf");
  ASSERT_EQ(service->SaveDocToFile(flow, U(path).c_str()), fsSaved);
  // Saving a tool switches fragment mode on for a while; it must be off again on return.
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  if (lvtest::RequireTool("unzip")) {
    EXPECT_EQ(lvtest::RunCommand("unzip -tq " + lvtest::ShellQuoted(path)).status, 0);
  }

  CDocument* loaded = OpenTool(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, static_cast<CDocument*>(flow));
  // The original is still in the project under "Cause Map", so the loaded tool gets the first free
  // number.
  EXPECT_EQ(std::u16string(loaded->GetName()), u"Cause Map 1");
  // Two objects of one project must not share an identity, so the loaded tool does not keep the
  // one it was saved from.
  EXPECT_NE(loaded->GetPersistID(), flow->GetPersistID());
  EXPECT_EQ(loaded->GetParent(), static_cast<CDocument*>(project));  // id 0 is the open project
  EXPECT_TRUE(project->GetDocs()->Contains(loaded));
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
}

TEST_F(ToolFileTest, AToolTemplateComesInAsANewDocumentNamedAfterItsFile) {
  CFlowDocument* unnamed = AddFlow(u"");
  const std::string path = lvtest::FreshPath("tools/Cause Map.lvt");
  ASSERT_EQ(service->SaveDocToFile(unnamed, U(path).c_str()), fsSaved);
  service->DeleteDocFromProject(unnamed);  // no other unnamed tool to number against
  // Set after saving and before opening, so "Dee" in the summary can only come from the session at
  // load time.
  session.m_name = u"Dee";
  CDocument* loaded = OpenTool(path);
  ASSERT_NE(loaded, nullptr);
  // The extension stays in the name, because the file name is taken whole.
  EXPECT_EQ(std::u16string(loaded->GetName()), u"Cause Map.lvt");
  EXPECT_EQ(std::u16string(loaded->GetSummary()->GetCreatedBy()), u"Dee");
  EXPECT_EQ(std::u16string(loaded->GetSummary()->GetModifiedBy()), u"Dee");
}

TEST_F(ToolFileTest, AFailedToolSaveIsReportedAndTheTargetStays) {
  CFlowDocument* flow = AddFlow(u"Map");
  // Names a path in a folder that does not exist, which makes the final move fail.
  const std::string missing = lvtest::Scratch("tools/missing/Map.lvf");
  EXPECT_EQ(service->SaveDocToFile(flow, U(missing).c_str()), fsMoveFailed);
  ASSERT_EQ(ui.calls.size(), 1u);
  // rfind with position 0 gives 0 only if the text starts with the expected words; what the system
  // adds after them is left open.
  EXPECT_EQ(ui.calls[0].rfind(u"error Error saving file:\n'" + groundwork::Isolated(U(missing)) + u"'\n\nThe folder '" +
                                  groundwork::Isolated(U(lvtest::Scratch("tools/missing/"))) + u"' is not there",
                              0),
            0u)
      << platform::ToUtf8(ui.calls[0]);
  // A failed tool save does not set the failure flag of the project.
  EXPECT_FALSE(service->GetSaveFailed());
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
}

TEST_F(ToolFileTest, DefinitionsTravelInsideTheToolFileAndComeInBeforeTheTool) {
  AddCategory(u"_site", u"Site", u"1");
  CFlowDocument* flow = AddFlow(u"Sites");
  const std::string path = lvtest::FreshPath("tools/Sites.lvf");
  ASSERT_EQ(service->SaveDocAndCustomDataDefToFile(flow, U(path).c_str(), u"_site", nullptr), fsSaved);
  if (lvtest::RequireTool("unzip")) {
    EXPECT_NE(lvtest::RunTool("unzip -l " + lvtest::ShellQuoted(path)).find("CustomDataDef.xml"), std::string::npos);
  }

  // Into a fresh project: the category arrives with the tool, and the summary is shown.
  const std::string other = lvtest::FreshPath("tools/Other.lvp");
  lvtest::WriteProject(other);
  // The service now has another project open, so the checks below use fresh and not the fixture's
  // pointer.
  CProjectDocument* fresh = Open(other);
  ASSERT_NE(fresh, nullptr);
  // Drops whatever opening the project recorded, so that the list holds the import alone.
  ui.calls.clear();
  ASSERT_NE(OpenTool(path), nullptr);
  EXPECT_EQ(ui.calls, std::vector<std::u16string>{u"import summary"});
  EXPECT_NE(fresh->GetDataStore()->GetCatalogItemByType(u"_site"), nullptr);
}

TEST_F(ToolFileTest, TasksAndTeamMembersMergeIntoTheProjectsLists) {
  CTask first, second;
  first.SetSubject(u"One");
  first.SetTag(7);
  second.SetSubject(u"Two");
  // The same tag as the first task on purpose: the merge has to give each task a tag of its own.
  second.SetTag(7);
  const std::string tasks = lvtest::FreshPath("tools/Tasks.lvf");
  WriteRecords(tasks, &first, &second);
  CTaskDocument* list = project->GetTaskDoc();
  const int before = list->GetTasks()->GetCount();
  // Merging creates no new tool; the answer is the project's own task list.
  EXPECT_EQ(OpenTool(tasks), static_cast<CDocument*>(list));
  ASSERT_EQ(list->GetTasks()->GetCount(), before + 2);
  // The new tasks stand behind those already there, from position before on, with consecutive tags
  // instead of twice 7.
  const int tagA = list->GetTasks()->GetAt(before)->GetTag();
  EXPECT_EQ(list->GetTasks()->GetAt(before + 1)->GetTag(), tagA + 1);

  auto* leader = new CTeamMember();
  leader->SetName(u"Ann");
  project->GetTeamDoc()->GetTeamMembers()->Add(leader);
  // Ann holds this role before the file is opened, which is what makes Bob's role a conflict.
  leader->SetRole(u"Champion");
  CTeamMember withHeld, withFree;
  withHeld.SetName(u"Bob");
  withHeld.SetRole(u"Champion");
  withFree.SetName(u"Cy");
  withFree.SetRole(u"Process Owner");
  const std::string team = lvtest::FreshPath("tools/Team.lvf");
  WriteRecords(team, &withHeld, &withFree);
  EXPECT_EQ(OpenTool(team), static_cast<CDocument*>(project->GetTeamDoc()));
  CTeamMembers* members = project->GetTeamDoc()->GetTeamMembers();
  ASSERT_EQ(members->GetCount(), 3);
  EXPECT_EQ(std::u16string(members->GetAt(0)->GetRole()), u"Champion");
  // Bob comes in without his role because Ann already holds it; Cy's role was free and is kept.
  EXPECT_EQ(std::u16string(members->GetAt(1)->GetRole()), u"");
  EXPECT_EQ(std::u16string(members->GetAt(2)->GetRole()), u"Process Owner");
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

// The two categories differ in their collection type: suppliers, with "1", are appended, while
// sites, with "2", are merged into the single record there is.
TEST_F(ToolFileTest, CustomRecordsAppendOrMergeAfterAskingOnce) {
  AddCategory(u"_supplier", u"Supplier", u"1");
  AddCategory(u"_site", u"Site", u"2");
  CCustomDataItems* records = project->GetDataDoc()->GetCustomDataItems();
  records->Add(Record(u"_supplier", u"Oslo", u"0150"));
  CCustomDataItem* site = Record(u"_site", u"Rome", u"");
  records->Add(site);

  // These records are only written to the file and not added to the project, so the test keeps
  // ownership of them.
  std::unique_ptr<CCustomDataItem> supplier(Record(u"_supplier", u"Oslo", u"0150"));
  std::unique_ptr<CCustomDataItem> incoming(Record(u"_site", u"Bern", u"3000"));
  // No category has this type, so the record is skipped when the file is opened.
  std::unique_ptr<CCustomDataItem> unknown(Record(u"_nowhere", u"X", u"Y"));
  const std::string path = lvtest::FreshPath("tools/Records.lvf");
  WriteRecords(path, supplier.get(), incoming.get(), unknown.get());

  // Refused: the one site keeps its city; the equal supplier is appended all the same.
  ui.confirmReplace = false;
  EXPECT_EQ(OpenTool(path), static_cast<CDocument*>(project->GetDataDoc()));
  EXPECT_EQ(ui.calls, std::vector<std::u16string>{u"replace Site"});
  // Two records were there and the supplier makes three; neither the refused site nor the unknown
  // record adds one.
  EXPECT_EQ(records->GetCount(), 3);
  EXPECT_EQ(site->GetProperty(u"_city"), u"Rome");
  // The last record with a known category counts, even though its data was refused and the unknown
  // record follows it.
  EXPECT_EQ(service->GetLastCustomDataOpened(), u"_site");

  ui.calls.clear();
  ui.confirmReplace = true;
  OpenTool(path);
  // City and postcode both differ, yet the record is asked about once and not once per value.
  EXPECT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(site->GetProperty(u"_city"), u"Bern");
  EXPECT_EQ(site->GetProperty(u"_zip"), u"3000");
  // The supplier is appended again on each opening, while the site is changed in place: 3 becomes
  // 4.
  EXPECT_EQ(records->GetCount(), 4);

  // Equal values now: no question, every value copied.
  ui.calls.clear();
  OpenTool(path);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ToolFileTest, TemplateNamesResolveInFolderOrderAndTheBuiltInReplacesNothing) {
  // A name that already has an extension comes back unchanged, even though no such file was
  // created.
  EXPECT_EQ(service->GetPathFromTemplateName(u"Plan.lvt"), u"Plan.lvt");
  EXPECT_EQ(service->GetPathFromTemplateName(u"Plan.txt"), u"Plan.txt");
  const std::string workgroup = lvtest::FreshFolder("tools/workgroup");
  const std::string personal = lvtest::FreshFolder("tools/personal");
  settings.Set(u"\\General\\Folders", u"WorkgroupTemplates", U(workgroup).c_str());
  settings.Set(u"\\General\\Folders", u"PersonalTemplates", U(personal).c_str());
  // Both folders hold this name, so the result shows that the workgroup folder is searched before
  // the personal one.
  lvtest::WriteAll(workgroup + "Six Sigma.lvt", "w");
  lvtest::WriteAll(personal + "Six Sigma.lvt", "p");
  lvtest::WriteAll(personal + "Lean.lvt", "p");
  EXPECT_EQ(service->GetPathFromTemplateName(u"Six Sigma"), U(workgroup + "Six Sigma.lvt"));
  EXPECT_EQ(service->GetPathFromTemplateName(u"Lean"), U(personal + "Lean.lvt"));

  // Found nowhere: the built-in project, in a private file of its own; the user's own
  // "Project.lvt" stays as it is.
  lvtest::WriteAll(personal + "Project.lvt", "mine");
  const std::u16string builtIn = service->GetPathFromTemplateName(u"Missing");
  EXPECT_NE(builtIn, U(personal + "Project.lvt"));
  EXPECT_EQ(lvtest::ReadAll(personal + "Project.lvt"), "mine");
  EXPECT_TRUE(groundwork::FileExists(builtIn));

  // A new project from it: named after the template, no file, every document new.
  settings.Set(u"\\User", u"Name", u"Ann");
  CDocument* document = nullptr;
  // An empty project name is refused before a project is made.
  EXPECT_EQ(service->NewProject(u"", u"Missing", &document), ocNothing);
  EXPECT_EQ(service->NewProject(u"Mine", u"Missing", &document), ocRead);
  auto* fresh = dynamic_cast<CProjectDocument*>(document);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(service->QueryDocumentType(document), 0);
  // The name is that of the built-in template, neither the "Mine" passed in nor the missing
  // template's.
  EXPECT_EQ(std::u16string(fresh->GetName()), u"Project");
  EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");
  EXPECT_EQ(std::u16string(fresh->GetSummary()->GetCreatedBy()), u"Ann");
  // The private file existed before the call and is removed once the project has been read from
  // it.
  EXPECT_FALSE(groundwork::FileExists(builtIn));
  EXPECT_EQ(fresh->GetPhases()->GetCount(), 1);
}

}  // namespace tool_file_test

namespace tool_file_test {

// A tool whose writing fails half way, as a full disk or a damaged object would make it.
class CThrowingFlow : public CFlowDocument {
 public:
  using CFlowDocument::CFlowDocument;
  // Fails on the first write, so both a tool save and a project save that reach this object are
  // interrupted by an exception.
  void Save(CPersistStorage*) override { throw std::runtime_error("write failed"); }
};

TEST_F(ToolFileTest, AWriteThatThrowsIsReportedAndRestoresFragmentMode) {
  auto* flow = new CThrowingFlow(project);
  flow->SetName(u"Broken");
  project->GetDocs()->Add(flow);
  const std::string path = lvtest::FreshPath("tools/Broken.lvf");
  // An existing target with known content shows that a failed save does not touch the file already
  // there.
  lvtest::WriteAll(path, "before");
  EXPECT_EQ(service->SaveDocToFile(flow, U(path).c_str()), fsMoveFailed);
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  // The project is entered under id 0 while a tool is written; the exception must not leave that
  // entry behind.
  EXPECT_EQ(CRuntimeManager::Instance().GetRunningObject(0), nullptr);
  EXPECT_EQ(lvtest::ReadAll(path), "before");
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.calls[0].rfind(u"error Error saving file:", 0), 0u);

  // The same failure inside a project save: reported, the project's file kept, held
  // again and still dirty.
  const std::u16string own = service->GetProjectFile();
  const std::string before = lvtest::ReadAll(own);
  // Set explicitly, so that the dirty flag checked below is known to have been on before the save.
  CRuntimeManager::Instance().SetDirty(true);
  // The broken tool is still in the project's collection, so saving the project runs into the same
  // exception.
  EXPECT_EQ(service->SaveProject(own.c_str(), false), fsMoveFailed);
  EXPECT_EQ(lvtest::ReadAll(own), before);
  // The project file must be held again after the failure, as the project stays open on it.
  EXPECT_TRUE(service->IsHolding());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

}  // namespace tool_file_test
