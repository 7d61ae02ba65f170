/*
 * Checks the quick scan of task records against the full reader: the scan's result is compared
 * with the project that LoadFromContentsXml builds from the same text. Texts start as a saved
 * project and are varied by replacing one piece. A variant must either be indexed with equal
 * values and exact element positions, or get the verdict that sends the caller to the full reader.
 * The last two tests measure the scan's heap blocks and check how SetTaskRecordsAside splits a
 * text into contents and records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/globaldata/GlobalDataMonitor.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/tasks/TaskRecordScan.h"
#include "core/tests/ContentsXml.h"
#include "platform/base/Utf.h"
// The process map's tests of this binary replace its operators.
#define LVTEST_HEAP_BLOCKS_REPLACED_ELSEWHERE
#include "testkit/HeapBlocks.h"

namespace {

// Dates are serial day numbers whose fraction is the time of day, and 0 means no date. There is no
// completion field, because the setters derive that date: a row with status -4 is saved with the
// current date as its completion.
struct STaskRow {
  const char16_t* subject;
  const char16_t* owner;
  double due, start, actualStart;
  int status;
  double percent;
};

// Owners, states and dates of every kind, and subjects that need escaping.
const std::vector<STaskRow> kRows = {
    {u"Map the process", u"Ann Lee", 46010, 46000, 0, -2, 0},
    {u"R&D <fast> \"quoted\" 'single'", u"Bo \u00c5berg", 46020.5, 0, 46001, -3, 0.5},
    {u"Zo\u00eb \u65e5\u672c \U0001F600", u"", 0, 0, 0, -4, 1},
    {u"", u"Ann Lee", 2.25, 1, 0, 7, 0.25},
};

// Goes through the ordinary setters, so the status rules run and a saved value may differ from its
// row. Tests therefore compare with a full read of the text, not with the rows.
std::string SavedProject(const std::vector<STaskRow>& rows) {
  CProjectDocument project;
  for (const STaskRow& row : rows) {
    auto* task = new CTask();
    task->SetSubject(row.subject);
    task->SetAssignedTo(row.owner);
    task->SetDueDate(row.due);
    task->SetStartDate(row.start);
    task->SetActualStartDate(row.actualStart);
    task->SetStatus(row.status);
    task->SetPercentComplete(row.percent);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  return SaveToContentsXml(project);
}

// Changes only the first match: "Ann Lee" owns the first and the last row, and just the first task
// is altered. A piece that is not found fails the test, since the unchanged text would otherwise
// run as if it were the variant.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// The scan reads what a full read of the project reads, task for task, and places each
// task and the collection where their elements are.
void ExpectSameAsFullRead(const std::string& text, const std::string& what) {
  SCOPED_TRACE(what);
  // The ASSERT macros here leave only this helper, so a caller's remaining cases still run.
  const CTaskRecordScan scan = ScanTaskRecords(text);
  ASSERT_EQ(scan.verdict, ETaskScan::kIndexed);
  CProjectDocument project;
  ASSERT_TRUE(LoadFromContentsXml(project, text));
  CGlobalDataMonitor::Instance().EndMonitoring();
  CTasks* tasks = project.GetTaskDoc()->GetTasks();
  ASSERT_EQ(scan.tasks.size(), static_cast<std::size_t>(tasks->GetCount()));
  // The begin and end offsets are half-open byte positions in the UTF-8 text: begin is at the
  // opening bracket and end is just past the closing one.
  EXPECT_EQ(text.compare(scan.tasksBegin, 6, "<Tasks"), 0);
  const std::string collection = text.substr(scan.tasksBegin, scan.tasksEnd - scan.tasksBegin);
  // Only an empty collection may be a single self-closing element.
  EXPECT_TRUE(collection.ends_with("</Tasks>") || (tasks->GetCount() == 0 && collection.ends_with("/>")));
  for (std::size_t i = 0; i < scan.tasks.size(); ++i) {
    const STaskSummary& read = scan.tasks[i];
    const CTask& task = *tasks->GetAt(static_cast<uint32_t>(i));
    SCOPED_TRACE(Utf8(task.GetSubject()));
    EXPECT_EQ(Utf8(read.subject), Utf8(task.GetSubject()));
    EXPECT_EQ(Utf8(read.assignedTo), Utf8(task.GetAssignedTo()));
    // Dates and percentages are compared exactly, without a tolerance: both readers convert the
    // same characters, so any difference means they parse differently.
    EXPECT_EQ(read.dueDate, task.GetDueDate());
    EXPECT_EQ(read.startDate, task.GetStartDate());
    EXPECT_EQ(read.actualStart, task.GetActualStartDate());
    EXPECT_EQ(read.completion, task.GetCompletionDate());
    EXPECT_EQ(read.status, task.GetStatus());
    EXPECT_EQ(read.percentComplete, task.GetPercentComplete());
    const std::string element = text.substr(read.begin, read.end - read.begin);
    // The blank after the name matters, as "<Task" alone would also match "<Tasks" and
    // "<TaskDocument".
    EXPECT_EQ(element.rfind("<Task ", 0), 0u);
    EXPECT_EQ(element.substr(element.size() - 7), "</Task>");
  }
}

TEST(TaskRecordScanTest, ASavedProjectReadsAsAFullReadReadsIt) {
  ExpectSameAsFullRead(SavedProject(kRows), "as saved");
  ExpectSameAsFullRead(SavedProject({}), "no tasks");
  std::vector<STaskRow> many;
  // Every third task belongs to "Bo", and the due dates repeat after 40 tasks, running from 46000
  // to 46039.
  for (int i = 0; i < 300; ++i) many.push_back({u"Task", i % 3 ? u"Ann Lee" : u"Bo", 46000.0 + i % 40, 0, 0, -2, 0});
  ExpectSameAsFullRead(SavedProject(many), "300 tasks");
}

// Forms another writer or a hand may give the members, each read as the storage reads it.
TEST(TaskRecordScanTest, OtherFormsOfTheMembersReadAsTheStorageReadsThem) {
  const std::string saved = SavedProject(kRows);
  const std::string subject = "<Subject>Map the process</Subject>";
  const std::string owner = "<AssignedTo>Ann Lee</AssignedTo>";
  const std::size_t dueAt = saved.find("<DueDate>");
  // The due date is cut out of the saved text, so this test does not depend on how the storage
  // writes dates. The 10 is the length of the end tag, which keeps that tag in the piece.
  const std::string due = saved.substr(dueAt, saved.find("</DueDate>", dueAt) + 10 - dueAt);
  const struct {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"CDATA", subject, "<Subject><![CDATA[Map <the> & process]]></Subject>"},
      {"text and CDATA joined", subject, "<Subject>a &amp; <![CDATA[b]]> c</Subject>"},
      {"line ends and references", subject, "<Subject>a\r\nb\rc&#13;d&#x1F600;&#233;</Subject>"},
      {"names in other letter case", owner, "<ASSIGNEDTO>Ann Lee</ASSIGNEDTO>"},
      {"the first of a name", owner, owner + "<assignedto>Someone else</assignedto>"},
      {"a member missing", "<Status>-2</Status>", ""},
      {"an empty date", due, "<DueDate/>"},
      {"a date alone", due, "<DueDate> 2025-12-20</DueDate>"},
      {"a serial date", due, "<DueDate>46000.75</DueDate>"},
      {"a count in single quotes", "<Tasks count=\"4\">", "<Tasks count='4' >"},
      {"a blank before the end", subject, "<Subject>Map &amp; </Subject>"},
      {"a bracket and a tab", subject, "<Subject>a]b\tc ]</Subject>"},
      {"an attribute of references and tabs", "<Tasks count=\"4\">", "<Tasks count=\"4\" note=\"a&amp;b\tc]\">"},
  };
  // Each case starts again from the saved text. The table needs no expected values, because the
  // full reader supplies them; a new case must therefore be a text that the full reader accepts.
  for (const auto& c : cases) ExpectSameAsFullRead(Replaced(saved, c.from, c.to), c.what);
}

// Anything outside the plain form goes to the full reader, which reports damage as before.
TEST(TaskRecordScanTest, WhatThePlainFormDoesNotHoldTakesTheFullReader) {
  const std::string saved = SavedProject(kRows);
  const std::string subject = "<Subject>Map the process</Subject>";
  const std::size_t task = saved.find("<Task ");
  // The whole first element, with 7 for the length of its end tag, so that a case can replace the
  // task or alter something inside it.
  const std::string firstTask = saved.substr(task, saved.find("</Task>", task) + 7 - task);
  std::string deep;
  // Well-formed nesting, so it is the depth of 300 alone that must turn the scan away.
  for (int i = 0; i < 300; ++i) deep += "<x>";
  for (int i = 0; i < 300; ++i) deep += "</x>";
  // Some pieces rely on the saved layout, such as the line break and twelve blanks before the Tag
  // element. If the storage changes its indentation, Replaced reports the missing piece.
  const struct {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"a comment", subject, subject + "<!-- note -->"},
      {"a processing instruction", "<Package", "<?pi x?><Package"},
      {"a document type", "<Package", "<!DOCTYPE Package [<!ENTITY e \"x\">]><Package"},
      {"a prefixed name", subject, "<a:Subject xmlns:a=\"u\">x</a:Subject>"},
      {"a namespace", subject, "<Subject xmlns=\"u\">x</Subject>"},
      {"an unknown entity", subject, "<Subject>a&nbsp;b</Subject>"},
      {"a reference to no character", subject, "<Subject>a&#1;b</Subject>"},
      {"a byte that is no UTF-8", subject, "<Subject>a\xFF</Subject>"},
      {"a control character", subject, "<Subject>a\x01</Subject>"},
      {"a CDATA end in text", subject, "<Subject>a]]>b</Subject>"},
      {"a newer version", "version=\"1\">\n            <Tag>", "version=\"2\">\n            <Tag>"},
      {"a newer object inside a task", firstTask,
       Replaced(firstTask, "<AttachedDataItem valid=\"false\"/>",
                "<AttachedDataItem valid=\"true\"><X classtype=\"u\" id=\"3\" version=\"2\"/></AttachedDataItem>")},
      {"a count beyond the members", "<Tasks count=\"4\">", "<Tasks count=\"5\">"},
      {"a back-reference", firstTask, "<Task id=\"7\" oid=\"{00000000-0000-0000-0000-000000000007}\"/>"},
      {"an end tag that does not match", subject, "<Subject>x</subject>"},
      {"an end tag that runs on", subject, "<Subject>x</Subjects>"},
      {"an end tag cut short", subject, "<Subject>x</Subjec>"},
      {"a blank member", subject, "<Subject>   </Subject>"},
      {"a blank beside CDATA", subject, "<Subject> <![CDATA[a]]></Subject>"},
      {"markup inside a member", subject, "<Subject>a<b/>c</Subject>"},
      {"an attribute twice", "<Tasks count=\"4\">", "<Tasks count=\"4\" count=\"4\">"},
      {"another encoding", "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""},
      {"nesting past the bound", subject, subject + deep},
      {"no task document", "<TaskDocument valid=\"true\">", "<TaskDocument valid=\"false\">"},
  };
  // Only the verdict is checked. The full reader is not run, so these cases say nothing about
  // whether it accepts the text.
  for (const auto& c : cases)
    EXPECT_EQ(ScanTaskRecords(Replaced(saved, c.from, c.to)).verdict, ETaskScan::kFullReadNeeded) << c.what;
  // Cut anywhere before the task document ends.
  const std::size_t end = saved.find("</TaskDocument>");
  // Tries every 97th length, beginning with the empty text. Even a cut behind the last task needs
  // the full reader, because the task document is not closed yet.
  for (std::size_t cut = 0; cut < end; cut += 97)
    EXPECT_EQ(ScanTaskRecords(saved.substr(0, cut)).verdict, ETaskScan::kFullReadNeeded) << cut;
}

// The scan takes no heap block per element or text: a task costs only what its summary
// keeps (here nothing, short texts living in their strings).
TEST(TaskRecordScanTest, TheScanTakesNoHeapBlockPerElement) {
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer keeps its own allocator";
  std::vector<STaskRow> many;
  // "Ann Lee" has seven characters. A longer owner may no longer fit inside the string object and
  // would then cost a block for each task.
  for (int i = 0; i < 400; ++i) many.push_back({u"Task", u"Ann Lee", 46000.0 + i % 40, 0, 0, -2, 0});
  const std::string saved = SavedProject(many);
  CTaskRecordScan scan;
  // The text is built before the count starts, and the result lives outside the lambda, so only
  // the scan's own allocations are counted.
  const long news = lvtest::HeapBlocksOf([&] { scan = ScanTaskRecords(saved); }).first;
  ASSERT_EQ(scan.verdict, ETaskScan::kIndexed);
  ASSERT_EQ(scan.tasks.size(), many.size());
  // One block per task would already make 400. The bound leaves room for the growth of the task
  // vector, which reaches 512 places in ten blocks when it doubles from one.
  EXPECT_LT(news, 20) << "blocks for 400 tasks of 20 elements each";
}

// Setting the records aside leaves the contents a document without them, and the records
// a document of their own; the text is not copied where the tasks are most of it.
TEST(TaskRecordScanTest, SettingTasksAsideCopiesTheSmallerPart) {
  std::vector<STaskRow> many;
  for (int i = 0; i < 200; ++i) many.push_back({u"Task", u"Ann Lee", 46000.0 + i, 0, 0, -2, 0});
  const std::string mostlyTasks = SavedProject(many);
  const std::string pointer = "<TaskDocument valid=\"true\">";
  // The long note stands before the task document, so the four tasks are the smaller part and
  // their offsets lie far from the start.
  const std::string mostlyOther =
      Replaced(SavedProject(kRows), pointer, "<Notes>" + std::string(100000, 'n') + "</Notes>" + pointer);
  for (const auto& [what, saved, keptWhole] :
       {std::tuple{"mostly tasks", mostlyTasks, true}, std::tuple{"mostly other", mostlyOther, false}}) {
    SCOPED_TRACE(what);
    const CTaskRecordScan scan = ScanTaskRecords(saved);
    ASSERT_EQ(scan.verdict, ETaskScan::kIndexed);
    const std::string element = saved.substr(scan.tasksBegin, scan.tasksEnd - scan.tasksBegin);
    std::string contents = saved;
    // Taken before the call, because the address shows who keeps the original buffer. If the
    // records' text has the same address, the string was moved and not copied.
    const char* buffer = contents.data();
    std::unique_ptr<CXmlStorage2::CSetAside> kept = SetTaskRecordsAside(contents, 1000);
    // A view into the object that kept still owns; it must not be deleted or used after kept is
    // gone.
    auto* records = dynamic_cast<CTaskRecordsSetAside*>(kept.get());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->text.data() == buffer, keptWhole);
    // An empty collection stays in place of the tasks, so the contents can still be read as a
    // project.
    EXPECT_EQ(contents, saved.substr(0, scan.tasksBegin) + "<Tasks count=\"0\"/>" + saved.substr(scan.tasksEnd));
    // The element must be the same bytes whichever side kept the buffer.
    EXPECT_EQ(records->Element(), element);
    EXPECT_EQ(records->summaries.size(), scan.tasks.size());
    EXPECT_EQ(std::string(records->AsPackage()), "<Package>" + element + "</Package>");
  }
}

}  // namespace
