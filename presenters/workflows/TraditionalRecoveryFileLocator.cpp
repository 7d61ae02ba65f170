/*
 * Builds the path of this process's recovery file, finds the files that ended runs left in the
 * same folder, and keeps each copy's origin with it. The instance holds the folder, fixed at
 * construction, and the path, built on first request; a listing filters directory entries by name,
 * then asks the process checker about the number in each. The static methods work on any given
 * path without that state: they look for an origin inside the copy before the record beside it.
 */
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/PathBuilder.h"
#include "groundwork/ProcessChecker.h"
#include "groundwork/Zip.h"
#include "platform/base/Ascii.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"

namespace presenters {
namespace {

constexpr int kApplicationDataFolder = 26;
constexpr std::u16string_view kPrefix = u"as";
constexpr std::u16string_view kExtension = u".lvp";

// Empty when the application-data folder is unknown. Otherwise the result has to end in a
// separator, because callers append the bare file name to it.
std::u16string RecoveryFolder() {
  const std::u16string appData = groundwork::GetSpecialFolder(kApplicationDataFolder);
  if (appData.empty()) return {};
  groundwork::CPathBuilder path(appData.c_str());
  path.AddFolder(u"Corvanta");
  path.AddFolder(LoadPresentersString(IDS_PRODUCT_NAME_DESKTOP).c_str());
  return path.GetDirectory();
}

// "as*.lvp" in any letter case.
bool MatchesPattern(std::u16string_view name) {
  // The length is tested first because the subtraction below would wrap on a shorter name. The
  // shortest match, "as.lvp", has no number and is turned down later by IsOrphanRecoveryFile.
  return name.size() >= kPrefix.size() + kExtension.size() &&
         platform::EqualsNoCaseAscii(name.substr(0, kPrefix.size()), kPrefix) &&
         platform::EqualsNoCaseAscii(name.substr(name.size() - kExtension.size()), kExtension);
}

std::vector<std::u16string> MatchingFileNames(const std::u16string& folder) {
  std::vector<std::u16string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(groundwork::ToNativePath(folder), error);
  if (error) return names;
  for (const std::filesystem::directory_entry& entry : it) {
    // A link is no copy of ours, wherever it points: claiming it would write through it.
    if (!std::filesystem::is_regular_file(entry.symlink_status(error))) continue;
    std::u16string name = platform::FromUtf8(entry.path().filename().string());
    if (MatchesPattern(name)) names.push_back(std::move(name));
  }
  // Directory order is unspecified, so sorting makes the listing repeatable. It compares
  // characters, not numbers: "as10.lvp" comes before "as9.lvp".
  std::sort(names.begin(), names.end());
  return names;
}

std::string OriginRecordOf(const std::u16string& recoveryFile) {
  return groundwork::ToNativePath(recoveryFile) + ".origin";
}

// A record is two names; anything larger is no record of ours.
constexpr std::size_t kLargestRecord = 256 * 1024;

// The record the copy carries as its part; empty when it has none.
std::string RecordInCopy(const std::u16string& recoveryFile) {
  groundwork::CUnZip copy;
  std::string bytes;
  if (!copy.Open(recoveryFile.c_str())) return bytes;
  const int part = copy.GetPartIndex(kRecoveryOriginPart);
  if (part < 0 || !copy.ReadPart(part, bytes, kLargestRecord)) bytes.clear();
  copy.Close();
  return bytes;
}

// Two texts, each ended by a zero byte; anything else is no record.
SRecoveryOrigin ParseOriginRecord(std::string_view bytes) {
  const std::size_t end = bytes.find('\0');
  if (end == std::string::npos || bytes.empty() || bytes.back() != '\0') return {};
  // For "a.lvp", zero, "Plan", zero the size is 11 and end is 5: the name starts at 6 and has 11 -
  // 5 - 2 = 4 bytes, the 2 being the zero bytes. A project never saved has end 0 and so an empty
  // file.
  return SRecoveryOrigin{platform::FromUtf8(bytes.substr(0, end)),
                         platform::FromUtf8(bytes.substr(end + 1, bytes.size() - end - 2))};
}

}  // namespace

SRecoveryOrigin CTraditionalRecoveryFileLocator::ReadOrigin(const std::u16string& recoveryFile) {
  if (recoveryFile.empty()) return {};
  // A record inside the copy wins even when it does not parse: the one beside it is read only if
  // these bytes are empty.
  std::string bytes = RecordInCopy(recoveryFile);
  if (bytes.empty() &&
      platform::ReadFileCapped(OriginRecordOf(recoveryFile), kLargestRecord, bytes) != platform::FileRead::kRead)
    return {};
  return ParseOriginRecord(bytes);
}

std::string CTraditionalRecoveryFileLocator::OriginRecord(const SRecoveryOrigin& origin) {
  std::string bytes = platform::ToUtf8(origin.file);
  bytes.push_back('\0');
  bytes += platform::ToUtf8(origin.name);
  bytes.push_back('\0');
  return bytes;
}

bool CTraditionalRecoveryFileLocator::WriteOrigin(const std::u16string& recoveryFile, const SRecoveryOrigin& origin) {
  return !recoveryFile.empty() && platform::WriteFileAtomically(OriginRecordOf(recoveryFile), OriginRecord(origin),
                                                                platform::FileKind::kPrivateNoLink);
}

void CTraditionalRecoveryFileLocator::DropOrigin(const std::u16string& recoveryFile) {
  if (!recoveryFile.empty()) std::remove(OriginRecordOf(recoveryFile).c_str());
}

void CTraditionalRecoveryFileLocator::DeleteRecoveryFile(const std::u16string& recoveryFile) {
  groundwork::DeleteFile(recoveryFile);
  DropOrigin(recoveryFile);
}

bool CTraditionalRecoveryFileLocator::MoveRecoveryFile(const std::u16string& from, const std::u16string& to) {
  if (std::rename(groundwork::ToNativePath(from).c_str(), groundwork::ToNativePath(to).c_str()) != 0) return false;
  // The copy has moved by now, so the result stays true even if no record follows. A record
  // already lying at the target is then removed, or the moved copy would be paired with another
  // file's origin.
  if (std::rename(OriginRecordOf(from).c_str(), OriginRecordOf(to).c_str()) != 0)
    std::remove(OriginRecordOf(to).c_str());
  return true;
}

bool CTraditionalRecoveryFileLocator::CopyRecoveryFile(const std::u16string& from, const std::u16string& to) {
  if (!platform::CopyFileAtomically(groundwork::ToNativePath(from), groundwork::ToNativePath(to),
                                    platform::FileKind::kPrivateNoLink))
    return false;
  // A copy without the record opens as a recovery file of unknown origin.
  if (!platform::CopyFileAtomically(OriginRecordOf(from), OriginRecordOf(to), platform::FileKind::kPrivateNoLink))
    std::remove(OriginRecordOf(to).c_str());
  return true;
}

CTraditionalRecoveryFileLocator::CTraditionalRecoveryFileLocator(IDependencyResolver* resolver)
    : m_folder(RecoveryFolder()), m_processChecker(ResolveRequired<IProcessChecker>(resolver, IID_IProcessChecker)) {}

const char16_t* CTraditionalRecoveryFileLocator::GetRecoveryFileName() {
  if (m_recoveryFile.empty()) {
    const std::u16string name = std::u16string(kPrefix) +
                                platform::FromUtf8(std::to_string(m_processChecker->GetProcessId())) +
                                std::u16string(kExtension);
    // Process 4712 gets the folder plus "as4712.lvp". The member is not changed after this, so the
    // returned pointer holds for the locator's lifetime.
    m_recoveryFile = m_folder + name;
  }
  return m_recoveryFile.c_str();
}

void CTraditionalRecoveryFileLocator::FindRecoveryFiles(std::vector<std::u16string>& files) {
  if (m_folder.empty()) return;
  for (const std::u16string& name : MatchingFileNames(m_folder)) {
    if (IsOrphanRecoveryFile(name.c_str())) files.push_back(m_folder + name);
  }
}

bool CTraditionalRecoveryFileLocator::IsOrphanRecoveryFile(const char16_t* name) {
  if (!name) return false;
  const std::u16string fileName = groundwork::ExtractFileName(name);
  const std::size_t dot = fileName.find(u'.');
  // The number lies between the prefix and the first dot: "as4712.old.lvp" has its dot at 6 and
  // gives "4712". A dot at 2 or earlier leaves no digits. The prefix itself is skipped here, not
  // compared.
  if (dot == std::u16string::npos || dot <= kPrefix.size()) return false;
  const std::u16string number = fileName.substr(kPrefix.size(), dot - kPrefix.size());
  if (!groundwork::IsInteger(number.c_str(), groundwork::eRawFormat)) return false;
  int processId = 0;
  // A negative number is stopped here because the cast below would turn -5 into the process id
  // 4294967291.
  if (!groundwork::BaseStrToInt(number.c_str(), &processId) || processId < 0) return false;
  return !m_processChecker->IsAnotherApplicationInstance(static_cast<DWORD>(processId));
}

}  // namespace presenters
