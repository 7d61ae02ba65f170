// Searching the open project for a text.
#include <algorithm>

#include "core/document/DocumentSummary.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "servicehub/ProjectService.h"

namespace {

// An exact, case-sensitive match. An empty pattern is found at position 0 of every text, so it
// matches everything it is tested against.
bool Holds(std::u16string_view text, const std::u16string& pattern) {
  return text.find(pattern) != std::u16string_view::npos;
}

void AddHit(std::vector<std::unique_ptr<SEARCHRESULTSINFO>>& results, const std::u16string& path, int flags) {
  if (flags == 0) return;
  auto hit = std::make_unique<SEARCHRESULTSINFO>();
  // A path longer than the fixed array is cut, with one unit kept for the terminator.
  const std::size_t length = std::min<std::size_t>(path.size(), std::size(hit->path) - 1);
  std::copy_n(path.data(), length, hit->path);
  hit->path[length] = 0;
  hit->flags = flags;
  results.push_back(std::move(hit));
}

}  // namespace

// Earlier results are dropped even when the call then returns false. The bits in a hit tell where
// the text was found: 1 a name or subject, 2 a category or keyword, 4 a task's description, 8
// comments or a document summary's description. Bits 1 and 4 are tested without being asked for; 2
// and 8 only when the caller's flags hold them. With request 8, a task matching in subject and
// comments but not in description gets 1 | 8 = 9.
bool CProjectService::SearchProject(const char16_t* patternText, SEARCHINFO* info) {
  m_searchResults.clear();
  m_searchIndex = -1;
  if (!m_project || !patternText) return false;
  const std::u16string pattern = patternText;
  const int request = info ? info->flags : 0;
  if (CTaskDocument* tasks = m_project->GetTaskDoc()) {
    CTasks* list = tasks->GetTasks();
    for (uint32_t i = 0; CTask* task = list->GetAt(i); ++i) {
      int flags = 0;
      if (Holds(task->GetSubject(), pattern)) flags |= 1;
      if (Holds(task->GetDescription(false), pattern)) flags |= 4;
      if ((request & 8) && Holds(task->GetComments(false), pattern)) flags |= 8;
      AddHit(m_searchResults, std::u16string(u".\\Tasks\\") + task->GetSubject(), flags);
    }
  }
  if (CTeamDocument* team = m_project->GetTeamDoc()) {
    CTeamMembers* members = team->GetTeamMembers();
    for (uint32_t i = 0; CTeamMember* member = members->GetAt(i); ++i) {
      int flags = 0;
      if (Holds(member->GetName(), pattern)) flags |= 1;
      if ((request & 8) && Holds(member->GetComments(false), pattern)) flags |= 8;
      AddHit(m_searchResults, std::u16string(u".\\TeamMembers\\") + member->GetName(), flags);
    }
  }
  CPhases* phases = m_project->GetPhases();
  for (uint32_t i = 0; CPhase* phase = phases->GetAt(i); ++i) {
    CPhaseDocuments* documents = phase->GetDocs();
    for (uint32_t j = 0; CDocument* document = documents->GetAt(j); ++j) {
      int flags = 0;
      if (Holds(document->GetName(), pattern)) flags |= 1;
      // Without a summary a document can match by name only.
      if (CDocumentSummary* summary = document->GetSummary()) {
        if ((request & 2) && (Holds(summary->GetCategory(), pattern) || Holds(summary->GetKeywords(), pattern)))
          flags |= 2;
        if ((request & 8) &&
            (Holds(summary->GetDescription(false), pattern) || Holds(summary->GetComments(false), pattern)))
          flags |= 8;
      }
      AddHit(m_searchResults, std::u16string(u".\\") + phase->GetName() + u"\\" + document->GetName(), flags);
    }
  }
  return !m_searchResults.empty();
}

// The index starts at -1, so the first call after a search gives hit 0. With two hits the calls
// give 0, 1, then false, which puts the index back to -1 and lets the next call start over. A null
// result still moves on by one.
bool CProjectService::EnumSearchResults(SEARCHRESULTSINFO* result) {
  ++m_searchIndex;
  if (m_searchIndex < static_cast<int>(m_searchResults.size())) {
    if (result) *result = *m_searchResults[static_cast<std::size_t>(m_searchIndex)];
    return true;
  }
  m_searchIndex = -1;
  return false;
}
