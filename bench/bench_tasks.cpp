// Task lists under load.
//
// Assignees: the "assignedto" list of a project with 200 team members and n tasks, each
// assigned to a name of its own, against a baseline that does the same work on plain
// strings: the member names and then every assignee not seen yet (an unordered_set), sorted
// with the same natural comparison (groundwork::CompareStringA). The growth per doubling of
// n shows whether gathering stays linear beside the sort (aim: at most 2.5x).
//
// Markup: the HTML table of n tasks, against libxml2 building and writing a table of the
// same cell texts (htmlNewDoc, xmlNewChild, htmlDocDumpMemory). Aim: at most 2.2x per
// doubling.

#include <benchmark/benchmark.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr int kMembers = 200;

std::u16string Numbered(const char16_t* stem, int i) { return stem + groundwork::BaseIntToStr(i, 10); }

void AddMembers(CProjectDocument& project) {
  for (int i = 0; i < kMembers; ++i) {
    auto* member = new CTeamMember();
    member->SetName(Numbered(u"Member ", i).c_str());
    project.GetTeamDoc()->GetTeamMembers()->Add(member);
  }
}

void AddTasks(CProjectDocument& project, int count) {
  for (int i = 0; i < count; ++i) {
    auto* task = new CTask();
    task->SetSubject(Numbered(u"Check valve & seal <", i).c_str());
    task->SetAssignedTo(Numbered(u"Assignee ", i).c_str());
    task->SetStartDate(46000 + i % 300);
    task->SetDueDate(46100 + i % 300);
    task->SetPercentComplete((i % 11) / 10.0);
    task->SetPriority(1 + i % 5);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
}

void BM_AssigneeList(benchmark::State& state) {
  CProjectDocument project;
  AddMembers(project);
  AddTasks(project, static_cast<int>(state.range(0)));
  CCatalogTask* catalog = project.GetTaskDoc()->GetCatalogItem();
  for (auto _ : state) benchmark::DoNotOptimize(catalog->GetListValues(u"assignedto").size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AssigneeList)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_AssigneeBaselinePlainStrings(benchmark::State& state) {
  std::vector<std::u16string> members, assignees;
  for (int i = 0; i < kMembers; ++i) members.push_back(Numbered(u"Member ", i));
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) assignees.push_back(Numbered(u"Assignee ", i));
  for (auto _ : state) {
    std::vector<std::u16string> names = members;
    std::unordered_set<std::u16string> seen(names.begin(), names.end());
    for (const std::u16string& a : assignees)
      if (seen.insert(a).second) names.push_back(a);
    std::stable_sort(names.begin(), names.end(), groundwork::CompareStringPredicate());
    benchmark::DoNotOptimize(names.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AssigneeBaselinePlainStrings)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_TaskMarkup(benchmark::State& state) {
  CProjectDocument project;
  AddTasks(project, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(project.GetTaskDoc()->GetMarkup(0).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TaskMarkup)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same ten cells per row, already as text, written by libxml2's HTML serializer.
void BM_TaskMarkupBaselineLibxml2(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back({"PICTURE", "Normal", "", std::to_string(i + 1),
                    groundwork::ToUtf8(Numbered(u"Check valve & seal <", i)),
                    groundwork::ToUtf8(Numbered(u"Assignee ", i)), "12/9/2025", "3/19/2026", "In Progress", "50%"});
  for (auto _ : state) {
    htmlDocPtr doc = htmlNewDoc(nullptr, nullptr);
    xmlNodePtr html = xmlNewNode(nullptr, BAD_CAST "HTML");
    xmlDocSetRootElement(doc, html);
    xmlNodePtr table =
        xmlNewChild(xmlNewChild(html, nullptr, BAD_CAST "Body", nullptr), nullptr, BAD_CAST "Table", nullptr);
    xmlNewProp(table, BAD_CAST "Border", nullptr);
    for (const auto& row : rows) {
      xmlNodePtr tr = xmlNewChild(table, nullptr, BAD_CAST "TR", nullptr);
      for (const std::string& cell : row) xmlNewTextChild(tr, nullptr, BAD_CAST "TD", BAD_CAST cell.c_str());
    }
    xmlChar* text = nullptr;
    int size = 0;
    htmlDocDumpMemory(doc, &text, &size);
    benchmark::DoNotOptimize(size);
    xmlFree(text);
    xmlFreeDoc(doc);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TaskMarkupBaselineLibxml2)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
