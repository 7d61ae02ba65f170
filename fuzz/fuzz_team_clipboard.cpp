// The text that any program may put on the clipboard under "CLV Team Format", pasted into
// the team view. The reader keeps its promise: only team members, within the bound, none
// of them in the team list yet, and fragment mode is off again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "fuzz/FuzzSupport.h"
#include "lv/teamview/TeamClipboard.h"

namespace {

CProjectDocument* g_project = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  CTeamDocument* team = g_project->GetTeamDoc();
  const int before = team->GetTeamMembers()->GetCount();
  const auto members = ReadTeamFragment(input, team);
  FUZZ_CHECK(members.size() <= kMaxPastedTeamMembers);
  for (const auto& member : members) {
    FUZZ_CHECK(member != nullptr);
    FUZZ_CHECK(!team->GetTeamMembers()->Contains(member.get()));
  }
  FUZZ_CHECK(!CRuntimeManager::Instance().IsFragment());
  FUZZ_CHECK(team->GetTeamMembers()->GetCount() == before);
  return 0;
}
