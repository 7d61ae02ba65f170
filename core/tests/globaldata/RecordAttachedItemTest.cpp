// Tasks and team members keep the values of the user's fields on their built-in types
// across a save and a load of the project.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "core/tests/ContentsXml.h"

namespace {

// Gives a built-in type one more text field by adding a custom catalog item that carries that
// type's name. The tests call it before any attached data item is created for the type.
void ExtendType(CProjectDocument& project, const char16_t* type, const char16_t* field) {
  auto* category = new CCustomCatalogItem();
  category->SetItemFlag(IF_TYPE, type);
  category->SetItemFlag(IF_UINAME, type);
  category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
  category->CreateProperty(field, field, field, DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
}

TEST(RecordAttachedItemTest, TasksAndMembersKeepTheirCustomFieldsThroughAProjectRoundTrip) {
  // Only this text leaves the inner block. The first project is gone before the second is loaded,
  // so no value can come from a shared object.
  std::string text;
  {
    CProjectDocument project;
    ExtendType(project, u"task", u"_cost");
    ExtendType(project, u"teammember", u"_site");
    auto* task = new CTask();
    project.GetTaskDoc()->GetTasks()->Add(task);
    task->SetSubject(u"Measure scrap");
    auto* member = new CTeamMember();
    project.GetTeamDoc()->GetTeamMembers()->Add(member);
    member->SetName(u"Dana");
    // The attached data item holds the user's fields beside the task's built-in ones, so it has to
    // exist before "_cost" is set.
    task->CreateAttachedDataItem();
    member->CreateAttachedDataItem();
    ASSERT_NE(task->GetAttachedDataItem(), nullptr);
    ASSERT_NE(member->GetAttachedDataItem(), nullptr);
    task->SetProperty(u"_cost", u"120");
    member->SetProperty(u"_site", u"Plant 2");
    text = SaveToContentsXml(project);
  }
  CProjectDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text)) << text;
  ASSERT_EQ(loaded.GetTaskDoc()->GetTasks()->GetCount(), 1);
  CTask* task = loaded.GetTaskDoc()->GetTasks()->GetAt(0);
  // Nothing here calls CreateAttachedDataItem on the loaded project, so loading itself must have
  // made the item.
  ASSERT_NE(task->GetAttachedDataItem(), nullptr);
  // The link back must lead to the loaded task, since an item restored without it would not belong
  // to its record.
  EXPECT_EQ(task->GetAttachedDataItem()->GetAttachedTo(), task);
  EXPECT_EQ(task->GetProperty(u"_cost"), u"120");
  ASSERT_EQ(loaded.GetTeamDoc()->GetTeamMembers()->GetCount(), 1);
  CTeamMember* member = loaded.GetTeamDoc()->GetTeamMembers()->GetAt(0);
  ASSERT_NE(member->GetAttachedDataItem(), nullptr);
  EXPECT_EQ(member->GetProperty(u"_site"), u"Plant 2");
}

}  // namespace
