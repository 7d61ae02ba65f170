// The grid state of the process data view as a project file may carry it: lines of
// "key<TAB>value" stored in the data document's property map, then read by the view as it
// opens. The reader keeps its promise: every column keeps a width from 0 to 5,000 pixels
// unless the form gave it more, the positions stay a permutation of the columns, and the
// sort column of each grid is -1 or a column of the grid.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "lv/processdataview/ProcessView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr std::size_t kMaxLines = 2000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string input = platform::FromUtf8(fuzz::Bytes(data, size));
  CProjectDocument project;
  CPropertyMap* map = project.GetDataDoc()->GetPropertyMap();
  std::size_t begin = 0, lines = 0;
  while (begin < input.size() && lines++ < kMaxLines) {
    std::size_t end = input.find(u'\n', begin);
    if (end == std::u16string::npos) end = input.size();
    const std::u16string line = input.substr(begin, end - begin);
    const std::size_t tab = line.find(u'\t');
    if (tab != std::u16string::npos) map->SetValue(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
    begin = end + 1;
  }
  std::unique_ptr<TProcessView> view(vcl::New<TProcessView>(nullptr, nullptr, project.GetDataDoc()));
  std::unique_ptr<TProcessView> plain(vcl::New<TProcessView>(nullptr, nullptr, nullptr));
  view->InitView();
  for (int tab = 0; tab < kProcessTabCount; ++tab) {
    vcl::TNextGrid* grid = view->GridOfTab(tab);
    const int count = grid->Columns().Count();
    std::set<int> positions;
    for (int n = 0; n < count; ++n) {
      const int width = grid->Columns()[n]->Width();
      FUZZ_CHECK(width >= 0 && (width <= 5000 || width == plain->GridOfTab(tab)->Columns()[n]->Width()));
      positions.insert(grid->Columns()[n]->Position());
    }
    FUZZ_CHECK(static_cast<int>(positions.size()) == count && *positions.begin() == 0 &&
               *positions.rbegin() == count - 1);
    const int sorted = view->GetSortColumn(grid);
    FUZZ_CHECK(sorted >= -1 && sorted < count);
  }
  view->OnCommitEdits(ECommitEdits::kEndEditing);
  return 0;
}
