// The views' one fragment pass: the text the grid, task and team writers give, and the
// runtime manager left as it was found on every way out of a pass.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/PersistError.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/taskview/TaskClipboard.h"
#include "lv/teamview/TeamClipboard.h"
#include "lv/viewbase/FragmentPass.h"
#include "lv/viewbase/GridClipboard.h"

namespace {

// The grid views' former writing pass, which also registered the document as a running
// object: the text it gave is the one the writers keep.
template <class T>
std::string WrittenWithTheDocumentRegistered(CDocument* document, const std::vector<T*>& objects) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    const CFragmentPass pass(document, CFragmentPass::EReading::kNo);
    CRuntimeManager::Instance().SetRunningObject(CRuntimeManager::GetRunningKey(document), document);
    for (T* object : objects) object->Save(&storage);
  }
  return storage.SaveToText();
}

TEST(FragmentPassTest, TheWritersGiveTheTextTheyGaveWhenTheDocumentWasRegistered) {
  CProjectDocument project;
  CTask task(project.GetTaskDoc());
  task.SetSubject(u"Charter");
  CTask other(project.GetTaskDoc());
  CTeamMember member(project.GetTeamDoc());
  member.SetName(u"Ann");
  CCustomDataItem item(u"projectsummary");
  const struct {
    const char* what;
    std::string written, former;
  } cases[] = {
      {"tasks", WriteTaskFragment(project.GetTaskDoc(), {&task, nullptr, &other}),
       WrittenWithTheDocumentRegistered<CTask>(project.GetTaskDoc(), {&task, &other})},
      {"team members", WriteTeamFragment(project.GetTeamDoc(), {&member}),
       WrittenWithTheDocumentRegistered<CTeamMember>(project.GetTeamDoc(), {&member})},
      {"data items", WriteGridItems(project.GetDataDoc(), {&item}),
       WrittenWithTheDocumentRegistered<CDataItem>(project.GetDataDoc(), {&item})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.written.empty()) << c.what;
    EXPECT_EQ(c.written, c.former) << c.what;
  }
}

// A pass leaves fragment mode and forgets the document whether it ends normally or by an
// error of the storage; without a document it is fragment mode alone.
TEST(FragmentPassTest, APassEndsWithTheRunningObjectsClearedOnEveryWayOut) {
  CTaskDocument tasks;
  CDocument& document = tasks;
  CRuntimeManager& manager = CRuntimeManager::Instance();
  const ULONG key = CRuntimeManager::GetRunningKey(&document);
  const CPersistBase* registeredDocument = &document;
  for (CDocument* passed : {&document, static_cast<CDocument*>(nullptr)}) {
    for (const auto reading : {CFragmentPass::EReading::kNo, CFragmentPass::EReading::kYes}) {
      {
        const CFragmentPass pass(passed, reading);
        EXPECT_TRUE(manager.IsFragment());
        const bool registered = passed && reading == CFragmentPass::EReading::kYes;
        EXPECT_EQ(manager.GetRunningObject(0), registered ? registeredDocument : nullptr);
        EXPECT_EQ(manager.GetRunningObjectAlias(key), passed ? 0u : key);
      }
      EXPECT_FALSE(manager.IsFragment());
      EXPECT_EQ(manager.GetRunningObject(0), nullptr);
      EXPECT_EQ(manager.GetRunningObjectAlias(key), key);
    }
  }
  try {
    const CFragmentPass pass(document, CFragmentPass::EReading::kYes);
    throw CPersistError(CPersistError::Reason::BrokenStream, "damaged");
  } catch (const CPersistError&) {
  }
  EXPECT_FALSE(manager.IsFragment());
  EXPECT_EQ(manager.GetRunningObject(0), nullptr);
}

}  // namespace
