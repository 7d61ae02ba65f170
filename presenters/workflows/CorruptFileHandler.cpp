/*
 * Derives a source and a target folder from the record and copies one into the other, returning
 * early when either cannot be settled.
 */
#include "presenters/workflows/CorruptFileHandler.h"

#include "groundwork/FileUtil.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/workflows/LocalFileLocator.h"
#include "presenters/workflows/ProjectInfo.h"

namespace presenters {

std::u16string CCorruptFileHandler::SaveCorruptFile(const ITessarinProjectInfo* record,
                                                    const std::u16string& destination) {
  if (!record || !m_settings) return {};
  const char16_t* download = m_settings->GetDownloadFilePath();
  // A null download path becomes empty text, since a std::u16string cannot be built from null.
  const std::u16string source =
      OwnedRecordFolder(download ? download : u"", record->GetRecordId(), record->GetLocalPath());
  // Tested before the target is made, so a record without a local folder leaves nothing at the
  // destination.
  if (source.empty() || !groundwork::DirectoryExists(source)) return {};
  const std::u16string target = RecordFolder(destination, record->GetRecordId());
  if (target.empty()) return {};
  // A failed copy leaves what it made; the caller only needs the place.
  if (groundwork::CreateFolder(target)) groundwork::CopyFolder(source, target);
  return target;
}

}  // namespace presenters
