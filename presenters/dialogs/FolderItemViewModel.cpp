#include "presenters/dialogs/FolderItemViewModel.h"

#include <cmath>

#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/DateTime.h"

namespace presenters {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kUnixEpochDay = 25569;  // 1 January 1970

// The raw number of part of a text; 0 when it does not parse.
double PartNumber(const std::u16string& text, size_t from, size_t count) {
  if (from >= text.size()) return 0;
  return groundwork::StrToDouble(text.substr(from, count).c_str(), groundwork::eRawFormat, 0);
}

}  // namespace

CFolderItemViewModel::CFolderItemViewModel(std::unique_ptr<CFolderItem> item) : m_item(std::move(item)) {}

double CFolderItemViewModel::GetCreated() {
  if (m_created == 0) m_created = ConvertTimeToLocal(m_item->GetCreated());
  return m_created;
}

double CFolderItemViewModel::GetModified() {
  if (m_modified == 0) m_modified = ConvertTimeToLocal(m_item->GetModified());
  return m_modified;
}

const std::u16string& CFolderItemViewModel::GetSizeFormatted() {
  if (m_sizeText.empty()) m_sizeText = ConvertFileSizeToString(m_item->GetSize());
  return m_sizeText;
}

double CFolderItemViewModel::ConvertTimeToLocal(const std::u16string& text) {
  const size_t t = text.find(u'T');
  const std::u16string datePart = text.substr(0, t);
  // The time of day without the zone letter.
  const std::u16string timePart =
      t == std::u16string::npos || t + 1 >= text.size() ? std::u16string() : text.substr(t + 1, text.size() - t - 2);
  double date = 0;
  if (!groundwork::ConvertStrToDate(datePart.c_str(), &date, LOCALE_USER_DEFAULT)) return 0;
  const double seconds = ConvertMilitaryTimeToEpochTime(timePart);
  const double utc = (date - kUnixEpochDay) * kSecondsPerDay + seconds;
  const double whole = std::trunc(utc);
  DATE local = 0;
  // A moment the zone rules cannot place (far outside the calendar) stays as sent.
  if (!std::isfinite(utc) || std::fabs(whole) > 1e15 ||
      !platform::UtcSecondsToLocalDate(static_cast<int64_t>(whole), &local))
    return date + seconds / kSecondsPerDay;
  // The automation date's fraction counts the time of day away from day 0 on both sides.
  const double fraction = (utc - whole) / kSecondsPerDay;
  return local + (local < 0 ? -fraction : fraction);
}

double CFolderItemViewModel::ConvertMilitaryTimeToEpochTime(const std::u16string& text) {
  return PartNumber(text, 0, 2) * 3600 + PartNumber(text, 3, 2) * 60 + PartNumber(text, 6, std::u16string::npos);
}

std::u16string CFolderItemViewModel::ConvertFileSizeToString(const std::u16string& text) {
  const double bytes = groundwork::StrToDouble(text.c_str(), groundwork::eRawFormat, 0);
  return groundwork::DoubleToStr(std::ceil(bytes / 1024), groundwork::eRawFormat) + u" KB";
}

}  // namespace presenters
