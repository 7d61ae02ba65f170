#pragma once
// One row of the repository browser: a folder item as the server sent it, with its UTC
// time texts ("2011-02-28T12:30:15Z") as local date-times, its byte count as a kilobyte
// text ("2 KB") and whether it is a folder. Conversions run once and are cached (0 and
// the empty text mean "not yet"). The texts are the server's and may be anything: a date
// that does not parse gives 0, a time of day or a size that does not parse counts as 0.

#include <memory>
#include <string>

#include "dashlink/FolderContents.h"

namespace presenters {

class CFolderItemViewModel {
 public:
  explicit CFolderItemViewModel(std::unique_ptr<CFolderItem> item);

  const std::u16string& GetUniqueId() const { return m_item->GetUniqueId(); }
  const std::u16string& GetParentId() const { return m_item->GetParentId(); }
  const std::u16string& GetOwnerId() const { return m_item->GetOwnerId(); }
  const std::u16string& GetName() const { return m_item->GetName(); }
  const std::u16string& GetDescription() const { return m_item->GetDescription(); }
  // The byte count as sent.
  const std::u16string& GetSizeRaw() const { return m_item->GetSize(); }
  bool GetIsLocked() const { return m_item->GetIsLocked(); }
  const std::u16string& GetLockedBy() const { return m_item->GetLockedBy(); }
  bool GetIsPublic() const { return m_item->GetIsPublic(); }
  const std::u16string& GetItemType() const { return m_item->GetItemType(); }
  const std::u16string& GetItemTypeDescription() const { return m_item->GetItemTypeDescription(); }

  // Local automation dates.
  double GetCreated();
  double GetModified();
  const std::u16string& GetSizeFormatted();
  // The item type is exactly "0".
  bool GetIsFolder() const { return m_item->GetItemType() == u"0"; }

  // Date, "T", hours:minutes:seconds and a zone letter, in UTC -> the local date-time by the
  // zone's rules for that moment (midnight included); a text without "T" is a date alone.
  static double ConvertTimeToLocal(const std::u16string& text);
  // "hh:mm:ss[.fff]" -> seconds of the day; each part that does not parse counts as 0.
  static double ConvertMilitaryTimeToEpochTime(const std::u16string& text);
  // Bytes -> whole kilobytes rounded up, " KB" appended.
  static std::u16string ConvertFileSizeToString(const std::u16string& text);

 private:
  std::unique_ptr<CFolderItem> m_item;
  double m_created = 0;
  double m_modified = 0;
  std::u16string m_sizeText;
};

}  // namespace presenters
