// The activity text of copied value stream shapes, as any program may put it on the
// clipboard: read into a map of a project, then every pasted activity taken out again.
// What is read holds to the reader's promise: only activities of the map, each with a tag
// of its own that the map had not given before, at most the reader's bound of them.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmDocument.h"
#include "fuzz/FuzzSupport.h"
#include "lv/vsmview/VsmActivityFragment.h"

namespace {

CProjectDocument* g_project = nullptr;
CVsmDocument* g_map = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  g_map = new CVsmDocument();
  g_map->SetParent(g_project);
  // One activity of the map's own, whose tag no pasted one may take.
  g_map->GetActivities()->Add(new CVsmActivity(g_map));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int before = g_map->GetActivities()->GetCount();
  const int ownTag = g_map->GetActivities()->GetAt(0)->GetTag();
  std::vector<CVsmActivity*> pasted = ReadVsmActivityFragment(fuzz::Bytes(data, size), *g_map);
  FUZZ_CHECK(pasted.size() <= kMaxFragmentActivities);
  FUZZ_CHECK(g_map->GetActivities()->GetCount() == before + static_cast<int>(pasted.size()));
  std::set<int> tags{ownTag};
  for (CVsmActivity* activity : pasted) {
    FUZZ_CHECK(activity->GetDocument() == g_map);
    FUZZ_CHECK(tags.insert(activity->GetTag()).second);
  }
  for (CVsmActivity* activity : pasted) g_map->GetActivities()->Remove(activity);
  FUZZ_CHECK(g_map->GetActivities()->GetCount() == before);
  return 0;
}
