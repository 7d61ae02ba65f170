// One row of the repository browser: server times to local ones (checked against python's
// zoneinfo in three zones, midnight and both sides of a daylight-saving change), sizes,
// folders and the caches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "groundwork/StringUtil.h"
#include "presenters/dialogs/FolderItemViewModel.h"
#include "presenters/tests/FakeMainWindow.h"
#include "testkit/ScopedEnv.h"

namespace presenters {
namespace {

using test::U8;

using ScopedZone = lvtest::ScopedTimeZone;

// Converts the same UTC times once with the view model and once with a python script, and compares
// the two lists as text, one line of whole seconds per time; the later tests check single values
// worked out by hand. Pairs one second apart enclose the clock changes of 2011: 27 March at 01:00
// UTC for Berlin, 13 March at 07:00 and 6 November at 06:00 for New York. Both sides walk this
// array in order, so a new time needs no other change.
constexpr const char* kTimes[] = {"2011-02-28T00:00:00Z", "2011-02-28T12:30:15Z", "2011-03-27T00:59:59Z",
                                  "2011-03-27T01:00:00Z", "2011-03-13T06:59:59Z", "2011-03-13T07:00:00Z",
                                  "2011-07-13T00:00:00Z", "2011-11-06T05:59:59Z", "2011-11-06T06:00:00Z",
                                  "2011-12-31T23:59:59Z"};

// Days since 30 December 1899 of each time's local wall clock, by python's zoneinfo.
std::string PythonLocalDays(const char* zone) {
  // The script prints whole seconds rather than days. Dropping the zone after the conversion keeps
  // the local wall clock and lets it be subtracted from the base date, which has no zone either.
  std::string script =
      "import sys\nfrom datetime import datetime, timezone\nfrom zoneinfo import ZoneInfo\n"
      "base = datetime(1899, 12, 30)\n"
      "for t in sys.argv[1].split(','):\n"
      "  u = datetime.strptime(t, '%Y-%m-%dT%H:%M:%SZ').replace(tzinfo=timezone.utc)\n"
      "  l = u.astimezone(ZoneInfo('" +
      std::string(zone) +
      "')).replace(tzinfo=None)\n"
      "  print(round((l - base).total_seconds()))\n";
  std::string times;
  for (const char* t : kTimes) times += (times.empty() ? "" : ",") + std::string(t);
  return test::RunPythonOn(script, times);
}

TEST(FolderItemViewModelTest, ServerTimesAgreeWithZoneinfoInEveryZone) {
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
    const std::string expected = PythonLocalDays(zone);
    // An empty answer means the script could not run, and the whole test is then skipped instead
    // of compared with nothing.
    if (expected.empty()) GTEST_SKIP() << "python3 with zoneinfo is needed";
    ScopedZone scoped(zone);
    std::string actual;
    for (const char* t : kTimes) {
      const double days = CFolderItemViewModel::ConvertTimeToLocal(groundwork::FromUtf8(t));
      // A fraction of a day is seldom exact in a double, so the value is turned back into seconds
      // and rounded before it is compared with python's integers.
      actual += std::to_string(static_cast<long long>(std::llround(days * 86400))) + "\n";
    }
    EXPECT_EQ(actual, expected) << zone;
  }
}

TEST(FolderItemViewModelTest, MidnightIsConvertedLikeAnyOtherTime) {
  ScopedZone zone("Europe/Berlin");
  // 28 February 2011 is day 40602; Berlin is an hour ahead in winter.
  EXPECT_DOUBLE_EQ(CFolderItemViewModel::ConvertTimeToLocal(u"2011-02-28T00:00:00Z"), 40602 + 1 / 24.0);
  // 12:30:15.5 is 43200 + 1800 + 15.5 = 45015.5 seconds, and Berlin's winter hour adds 3600. The
  // half second has to survive the conversion.
  EXPECT_NEAR(CFolderItemViewModel::ConvertTimeToLocal(u"2011-02-28T12:30:15.5Z"), 40602 + (45015.5 + 3600) / 86400,
              1e-9);
  // A date without a time counts as midnight UTC, so it too moves on by Berlin's hour.
  EXPECT_DOUBLE_EQ(CFolderItemViewModel::ConvertTimeToLocal(u"2011-02-28"), 40602 + 1 / 24.0);
  // An unreadable date gives 0 even though the time after it is valid.
  EXPECT_EQ(CFolderItemViewModel::ConvertTimeToLocal(u"not a date T12:00:00Z"), 0);
  EXPECT_EQ(CFolderItemViewModel::ConvertTimeToLocal(u""), 0);
}

TEST(FolderItemViewModelTest, TimesOfDayAndSizes) {
  // A part that is missing or unreadable counts as 0 and the others still add up: "xx:30:15" is 30
  // * 60 + 15 = 1815, and "1" alone is one hour.
  const std::pair<const char16_t*, double> times[] = {
      {u"12:30:15", 45015}, {u"00:00:00", 0}, {u"xx:30:15", 1815}, {u"1", 3600}, {u"", 0}, {u"10:00:07.25", 36007.25}};
  for (auto [text, seconds] : times)
    EXPECT_DOUBLE_EQ(CFolderItemViewModel::ConvertMilitaryTimeToEpochTime(text), seconds) << U8(text);
  // Sizes are rounded up to whole kilobytes, so 1 byte is already 1 KB and 1025 bytes are 2 KB;
  // text that is no number counts as 0.
  const std::pair<const char16_t*, const char*> sizes[] = {{u"0", "0 KB"},    {u"1", "1 KB"},    {u"1024", "1 KB"},
                                                           {u"1025", "2 KB"}, {u"1536", "2 KB"}, {u"", "0 KB"},
                                                           {u"many", "0 KB"}};
  for (auto [text, formatted] : sizes) EXPECT_EQ(U8(CFolderItemViewModel::ConvertFileSizeToString(text)), formatted);
}

TEST(FolderItemViewModelTest, FoldersAreExactlyTypeZeroAndTheSizeIsFormattedOnce) {
  // The type is compared as text and not as a number, so "00" and " 0" are not folders.
  for (auto [type, folder] : {std::pair{u"0", true}, {u"00", false}, {u" 0", false}, {u"1", false}, {u"", false}}) {
    auto item = std::make_unique<CFolderItem>();
    item->SetItemType(type);
    EXPECT_EQ(CFolderItemViewModel(std::move(item)).GetIsFolder(), folder) << U8(type);
  }
  auto item = std::make_unique<CFolderItem>();
  item->SetSize(u"2048");
  CFolderItemViewModel model(std::move(item));
  const std::u16string* first = &model.GetSizeFormatted();
  EXPECT_EQ(*first, u"2 KB");
  // The getter returns a reference, so the same address on the second call shows that the stored
  // string is handed out again.
  EXPECT_EQ(&model.GetSizeFormatted(), first);
  EXPECT_EQ(model.GetSizeRaw(), u"2048");
}

}  // namespace
}  // namespace presenters
