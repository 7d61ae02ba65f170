// A project built in code goes through a project package on disk, is checked by outside
// tools, and loads back into the same project.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/project/ProjectMetrics.h"
#include "core/project/ProjectSummary.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// Fills an empty project so that its file needs every kind of link the test checks: a tool listed
// in two phases, a tool in one phase, a phase with no tools, and a tool at project level. The
// third tool's name holds a non-ASCII letter, an ampersand and angle brackets, so a save or load
// that gets encoding or escaping wrong changes it.
void BuildProject(CProjectDocument& project) {
  project.SetName(u"Line 4 scrap");
  CSlideDocument* tools[3];
  const char16_t* toolNames[] = {u"Kick-off deck", u"Findings", u"Caf\u00e9 & <notes>"};
  for (int i = 0; i < 3; ++i) {
    tools[i] = new CSlideDocument();
    tools[i]->SetName(toolNames[i]);
    // Each tool joins the project's own list before a phase refers to it. That list deletes its
    // tools, while the phase and project-level lists below merely point at them.
    project.GetDocs()->Add(tools[i]);
  }
  const char16_t* phaseNames[] = {u"Define", u"Measure", u"Analyze"};
  for (const char16_t* name : phaseNames) {
    auto* phase = new CPhase();
    phase->SetName(name);
    project.GetPhases()->Add(phase);
  }
  // The first tool goes into phases 0 and 2 and phase 1 stays empty. After loading, the test
  // compares the two entries by address.
  project.GetPhases()->GetAt(0)->GetDocs()->Add(tools[0]);
  project.GetPhases()->GetAt(2)->GetDocs()->Add(tools[0]);
  project.GetPhases()->GetAt(2)->GetDocs()->Add(tools[1]);
  project.GetProjectDocs()->Add(tools[2]);

  project.GetProjectSummary()->SetProperty(u"projecty", u"Scrap rate below 2%");
  project.GetProjectFinancial()->SetProperty(u"hardsavings-estimate", u"125000.5");
  project.GetProjectMetrics()->SetProperty(u"dpmo-baseline", u"5400");
  for (const char16_t* subject : {u"Collect data", u"Map the process"}) {
    auto* task = new CTask();
    task->SetSubject(subject);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  auto* member = new CTeamMember();
  member->SetName(u"Ana Ruiz");
  project.GetTeamDoc()->GetTeamMembers()->Add(member);
}

// The contents without the alias ids, which each save numbers anew.
std::string WithoutIds(const std::string& text) { return std::regex_replace(text, std::regex(" id=\"-?[0-9]+\""), ""); }

// Saves into a fresh in-memory document on each call, so the texts of two projects can be compared
// without touching the disk.
std::string SaveText(CProjectDocument& project) {
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  return storage.SaveToText();
}

// Type and object GUID of every data item of the store, sorted.
std::vector<std::string> StoreItems(CProjectDocument& project) {
  std::vector<std::string> items;
  // The loop ends at the first null that GetAt returns, so it asks for no count.
  for (uint32_t i = 0; CDataItem* item = project.GetDataStore()->GetDataItems()->GetAt(i); ++i)
    items.push_back(groundwork::ToUtf8(std::u16string(item->GetItemType()) + u" " +
                                       groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false)));
  // Sorted so that two stores with the same items in a different order still compare equal.
  std::sort(items.begin(), items.end());
  return items;
}

TEST(ProjectDocumentPackageTest, APackageOnDiskPassesOutsideChecksAndLoadsBackTheSame) {
  // The manager is shared by the whole process, so the version and format are set before the first
  // save and stay set after this test.
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228");
  const std::string folder = lvtest::ScratchFolder("projectpackage");
  const std::string package = lvtest::FreshPath("projectpackage/Line 4.lvp");

  CProjectDocument original;
  BuildProject(original);
  // As an open project would, the original has its formula fields run.
  CCustomFormulaFieldExecutor::Instance().SetDataStore(original.GetDataStore());
  // Taken from the original before the package is written, as the text the loaded project is
  // measured against.
  const std::string text = SaveText(original);
  {
    CXmlStorage2 storage;
    storage.NewDoc();
    original.Save(&storage);
    ASSERT_TRUE(storage.SaveToArchive(package.c_str()));
  }

  // Without both tools this block is skipped, and the load below still runs.
  if (lvtest::RequireTool("unzip") && lvtest::RequireTool("xmllint")) {
    // The package name contains spaces, so the path must be quoted for the shell.
    const std::string quoted = "'" + package + "'";
    EXPECT_EQ(std::system(("unzip -tq " + quoted + " >/dev/null").c_str()), 0);
    const std::string contents = folder + "Contents.xml";
    // An ASSERT, because xmllint needs the extracted file.
    ASSERT_EQ(std::system(("unzip -p " + quoted + " Contents.xml > '" + contents + "'").c_str()), 0);
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + contents + "'").c_str()), 0);
  }

  CProjectDocument loaded;
  {
    CXmlStorage2 storage;
    ASSERT_TRUE(storage.LoadFromFile(package.c_str()));
    loaded.Load(&storage);
  }
  // Same documents, phases, records and data items: saved again, the contents are the same.
  EXPECT_EQ(WithoutIds(SaveText(loaded)), WithoutIds(text));
  EXPECT_EQ(StoreItems(loaded), StoreItems(original));
  ASSERT_EQ(loaded.GetPhases()->GetCount(), 3);
  CPhase* analyze = loaded.GetPhases()->GetAt(2);
  ASSERT_EQ(analyze->GetDocs()->GetCount(), 2);
  // The same address in both phases shows that the second entry was resolved to the tool already
  // read and not to a copy of it.
  EXPECT_EQ(analyze->GetDocs()->GetAt(0), loaded.GetPhases()->GetAt(0)->GetDocs()->GetAt(0));
  EXPECT_EQ(std::u16string(loaded.GetProjectDocs()->GetAt(0)->GetName()), u"Caf\u00e9 & <notes>");
  EXPECT_EQ(loaded.GetProjectFinancial()->GetProperty(u"hardsavings-estimate"), u"125000.5");
  EXPECT_EQ(loaded.GetProjectSummary()->GetProperty(u"projecty"), u"Scrap rate below 2%");
  EXPECT_EQ(loaded.GetTaskDoc()->GetTasks()->GetCount(), 2);
}

}  // namespace
