// A project opened from its package with its task records set aside: the open reads no
// task, Project Today lists the same rows as after a full read, every first use reads
// them all, and a save of the untouched project writes the same bytes as before.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/tasks/TaskRecordScan.h"
#include "groundwork/Zip.h"
#include "lv/homeview/StartPage.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

constexpr double kSetAsideToday = 46000;

struct SSetAsideRow {
  const char16_t* subject;
  const char16_t* owner;
  double due, start;
  int status;
  double percent;
};

// Owners, states, dates (none, overdue, equal due dates kept in file order) and subjects
// that need escaping.
const std::vector<SSetAsideRow> kSetAsideRows = {
    {u"Map the process", u"Ann Lee", 46010, 46000, -2, 0},
    {u"R&D <fast> \"quoted\"", u"Bo \u00c5berg", 45990.5, 0, -3, 0.5},
    {u"Zo\u00eb \u65e5\u672c \U0001F600", u"", 0, 0, -4, 1},
    {u"Same day A", u"Ann Lee", 46010, 1, 7, 0.25},
    {u"Same day B", u"Ann Lee", 46010, 2, -2, 0},
};

std::string SetAsideContents(const std::vector<SSetAsideRow>& rows) {
  CProjectDocument project;
  for (const SSetAsideRow& row : rows) {
    auto* task = new CTask();
    task->SetSubject(row.subject);
    task->SetAssignedTo(row.owner);
    task->SetDueDate(row.due);
    task->SetStartDate(row.start);
    task->SetStatus(row.status);
    task->SetPercentComplete(row.percent);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  return storage.SaveToText();
}

std::string SetAsideReplaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class SetAsideTasksTest : public vcltest::VclTest {
 protected:
  ~SetAsideTasksTest() override { CGlobalDataMonitor::Instance().EndMonitoring(); }

  std::string Package(const std::string& contents, const char* name) {
    const std::string path = ::testing::TempDir() + "set-aside-" + name + ".lvp";
    groundwork::CZip zip;
    EXPECT_TRUE(zip.Open(platform::FromUtf8(path).c_str(), /*append=*/false));
    EXPECT_TRUE(zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned int>(contents.size())));
    EXPECT_TRUE(zip.Close());
    return path;
  }

  // Opened as the program opens a project, with or without the task records set aside.
  std::unique_ptr<CProjectDocument> Open(const std::string& path, bool setAside) {
    CXmlStorage2 storage;
    if (setAside) storage.SetContentsRewrite(SetTaskRecordsAside);
    if (!storage.LoadFromFile(path.c_str())) return nullptr;
    auto project = std::make_unique<CProjectDocument>();
    project->Load(&storage);
    CGlobalDataMonitor::Instance().EndMonitoring();
    return project;
  }

  // The saved text; the ids of a pass are the objects' serial numbers, which differ from
  // one read of a file to the next, and are left out.
  static std::string Saved(CProjectDocument& project) {
    CXmlStorage2 storage;
    storage.NewDoc();
    project.Save(&storage);
    static const std::regex id(" id=\"-?[0-9]+\"");
    return std::regex_replace(std::string(storage.SaveToText()), id, " id=\"\"");
  }

  static std::u16string TasksSection(CProjectDocument& project) {
    SStartPageSettings settings;
    settings.tasks.shown = true;
    settings.tasks.all = true;
    settings.tasks.plannedDates = true;
    CStartPageBuilder builder{project, settings};
    builder.SetToday(kSetAsideToday);
    return builder.BuildTasksSection();
  }

  // The task links carry serial numbers after a full read and places among the summaries
  // before: the rows are compared without them.
  static std::u16string WithoutLinks(std::u16string html) {
    for (std::size_t at = html.find(u"task:"); at != std::u16string::npos; at = html.find(u"task:", at + 5)) {
      std::size_t end = at + 5;
      while (end < html.size() && html[end] >= u'0' && html[end] <= u'9') ++end;
      html.erase(at + 5, end - at - 5);
    }
    return html;
  }
};

// Variants of the plain form the scan reads, and one it refuses (a comment among the
// tasks), which is read whole at the open as before.
TEST_F(SetAsideTasksTest, TheOpenReadsNoTaskAndProjectTodayListsTheSameRows) {
  const std::string plain = SetAsideContents(kSetAsideRows);
  struct Case {
    const char* name;
    std::string contents;
    bool setAside;
  };
  const Case cases[] = {
      {"plain", plain, true},
      {"cdata-and-entities",
       SetAsideReplaced(plain, "<Subject>Map the process</Subject>",
                        "<subject><![CDATA[Map]]> the &#112;rocess</subject>"),
       true},
      {"comment",
       SetAsideReplaced(plain, "<Subject>Map the process</Subject>", "<Subject>Map the process</Subject><!-- -->"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Package(c.contents, c.name);
    std::unique_ptr<CProjectDocument> full = Open(path, /*setAside=*/false);
    const std::size_t loadsBefore = CTaskDocument::SetAsideLoads();
    std::unique_ptr<CProjectDocument> opened = Open(path, /*setAside=*/true);
    ASSERT_TRUE(full && opened);
    CTaskDocument& tasks = *opened->GetTaskDoc();
    EXPECT_EQ(tasks.GetLoadedTasks()->GetCount(), c.setAside ? 0 : static_cast<int32_t>(kSetAsideRows.size()));
    ASSERT_EQ(tasks.GetTaskSummaries() != nullptr, c.setAside);

    const std::u16string listed = TasksSection(*opened);
    EXPECT_EQ(CTaskDocument::SetAsideLoads(), loadsBefore) << "the list read the tasks";
    EXPECT_EQ(WithoutLinks(listed), WithoutLinks(TasksSection(*full)));

    EXPECT_EQ(Saved(*opened), Saved(*full)) << "an untouched save";
    EXPECT_EQ(tasks.GetLoadedTasks()->GetCount(), static_cast<int32_t>(kSetAsideRows.size()));
  }
}

// Every first use reads all the tasks, once, before it answers.
TEST_F(SetAsideTasksTest, EachFirstUseReadsEveryTask) {
  const std::string path = Package(SetAsideContents(kSetAsideRows), "first-use");
  std::unique_ptr<CProjectDocument> full = Open(path, /*setAside=*/false);
  const CTask& firstRead = *full->GetTaskDoc()->GetTasks()->GetAt(0);
  const GUID firstGuid = firstRead.GetGUID();
  struct Case {
    const char* use;
    std::function<bool(CProjectDocument&)> answers;
  };
  const Case cases[] = {
      {"the task collection", [](CProjectDocument& p) { return p.GetTaskDoc()->GetTasks()->GetCount() == 5; }},
      {"the page",
       [](CProjectDocument& p) { return p.GetTaskDoc()->GetMarkup(0).find("Same day B") != std::string::npos; }},
      {"a store look-up by GUID",
       [firstGuid](CProjectDocument& p) { return p.GetDataStore()->FindDataItem(firstGuid) != nullptr; }},
      {"the store's tasks",
       [](CProjectDocument& p) { return p.GetDataStore()->GetDataItemsOfType(u"task").size() == 5; }},
      {"every store item", [](CProjectDocument& p) { return p.GetDataStore()->GetDataItems()->GetCount() > 5; }},
      {"a link of Project Today",
       [](CProjectDocument& p) {
         CTask* task = p.GetTaskDoc()->TaskOfSummary(4);
         return task && std::u16string(task->GetSubject()) == u"Same day B";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    std::unique_ptr<CProjectDocument> opened = Open(path, /*setAside=*/true);
    ASSERT_NE(opened->GetTaskDoc()->GetTaskSummaries(), nullptr);
    // Another kind of item is found without the tasks, by its type or its GUID (as a form
    // restoring its locks finds them).
    const std::size_t before = CTaskDocument::SetAsideLoads();
    EXPECT_EQ(opened->GetDataStore()->GetDataItemsOfType(u"project").size(), 1u);
    const GUID projectItem = opened->GetProjectDataItem()->GetGUID();
    EXPECT_EQ(opened->GetDataStore()->FindDataItem(projectItem), opened->GetProjectDataItem());
    EXPECT_EQ(CTaskDocument::SetAsideLoads(), before);
    EXPECT_EQ(opened->GetTaskDoc()->GetLoadedTasks()->GetCount(), 0);
    EXPECT_TRUE(c.answers(*opened));
    EXPECT_EQ(CTaskDocument::SetAsideLoads(), before + 1);
    EXPECT_EQ(opened->GetTaskDoc()->GetTaskSummaries(), nullptr);
    CTasks* tasks = opened->GetTaskDoc()->GetTasks();
    ASSERT_EQ(tasks->GetCount(), static_cast<int32_t>(kSetAsideRows.size()));
    EXPECT_EQ(tasks->GetAt(0)->GetGUID(), firstGuid);
    EXPECT_EQ(opened->GetDataStore()->GetDataItemsOfType(u"task").size(), kSetAsideRows.size());
    EXPECT_EQ(CTaskDocument::SetAsideLoads(), before + 1);
  }
}

// An edit after the first use is saved as after a full read.
TEST_F(SetAsideTasksTest, AnEditedProjectSavesAsAfterAFullRead) {
  const std::string path = Package(SetAsideContents(kSetAsideRows), "edited");
  std::unique_ptr<CProjectDocument> full = Open(path, /*setAside=*/false);
  std::unique_ptr<CProjectDocument> opened = Open(path, /*setAside=*/true);
  for (CProjectDocument* project : {full.get(), opened.get()}) {
    CTasks* tasks = project->GetTaskDoc()->GetTasks();
    tasks->GetAt(1)->SetSubject(u"Edited");
    tasks->Remove(tasks->GetAt(3));
  }
  EXPECT_EQ(Saved(*opened), Saved(*full));
}

// Task records that cannot be read after all (here cut short after the open) are said
// damaged at their first use, the tasks read up to the fault stay, and a save under way
// fails rather than write the part over the whole.
TEST_F(SetAsideTasksTest, RecordsThatCannotBeReadAreReportedAndNotSavedOver) {
  const std::string path = Package(SetAsideContents(kSetAsideRows), "damaged");
  CXmlStorage2 storage;
  storage.SetContentsRewrite([](std::string& contents, std::size_t maxNodes) {
    std::unique_ptr<CXmlStorage2::CSetAside> kept = SetTaskRecordsAside(contents, maxNodes);
    auto* records = dynamic_cast<CTaskRecordsSetAside*>(kept.get());
    if (records) records->end = records->begin + (records->end - records->begin) / 2;
    return kept;
  });
  ASSERT_TRUE(storage.LoadFromFile(path.c_str()));
  CProjectDocument project;
  project.Load(&storage);
  CGlobalDataMonitor::Instance().EndMonitoring();
  int reports = 0;
  CTaskDocument::DamagedTasksReport() = [&reports] { ++reports; };
  ASSERT_NE(project.GetTaskDoc()->GetTaskSummaries(), nullptr);
  EXPECT_THROW(Saved(project), std::runtime_error);
  EXPECT_EQ(reports, 1);
  EXPECT_LT(project.GetTaskDoc()->GetTasks()->GetCount(), static_cast<int32_t>(kSetAsideRows.size()));
  CTaskDocument::DamagedTasksReport() = nullptr;
  CRuntimeManager::Instance().Reset();
}

}  // namespace
