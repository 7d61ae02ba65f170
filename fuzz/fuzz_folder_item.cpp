// The time, size and category texts of the dashboard's folder and template replies: the
// local time of a server time must be a number, a size a kilobyte text, and a template
// must land in "All" and in at most as many categories as its text names.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "groundwork/StringUtil.h"
#include "presenters/dialogs/FolderItemViewModel.h"
#include "presenters/dialogs/TemplateCollectionViewModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the zone; then the time, the size and the category, NUL-separated.
  fuzz::Reader reader(data, size);
  constexpr const char* kZones[] = {"UTC", "Europe/Berlin", "America/New_York"};
  setenv("TZ", kZones[reader.Byte() % 3], 1);
  tzset();
  const std::u16string time = groundwork::FromUtf8(reader.Text());
  const std::u16string bytes = groundwork::FromUtf8(reader.Text());
  const std::u16string category = groundwork::FromUtf8(reader.Text());

  FUZZ_CHECK(!std::isnan(presenters::CFolderItemViewModel::ConvertTimeToLocal(time)));
  FUZZ_CHECK(std::isfinite(presenters::CFolderItemViewModel::ConvertMilitaryTimeToEpochTime(time)));
  const std::u16string kilobytes = presenters::CFolderItemViewModel::ConvertFileSizeToString(bytes);
  FUZZ_CHECK(kilobytes.size() > 3 && kilobytes.ends_with(u" KB"));

  std::vector<std::unique_ptr<CTemplateInfo>> records;
  records.push_back(std::make_unique<CTemplateInfo>(u"T", u"id", u"Project", u"", u"", u"", category));
  presenters::CTemplateCollectionViewModel collection(std::move(records));
  const size_t pieces = static_cast<size_t>(std::count(category.begin(), category.end(), u';')) + 1;
  FUZZ_CHECK(collection.GetCategories().size() <= pieces + 2);
  FUZZ_CHECK(collection.GetTemplatesForCategory(presenters::kAllCategoryId)->size() == 1);
  return 0;
}
