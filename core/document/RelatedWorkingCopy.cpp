#include "core/document/RelatedWorkingCopy.h"

#include <cstdio>

#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"

namespace {

// A part carried over from the previous package is extracted beside the working copy as
// "<copy>.carry"; the name limit of groundwork::RelatedDocumentFileName leaves room for it.
constexpr char kCarrySuffix[] = ".carry";
static_assert(groundwork::kMaxRelatedFileNameBytes + 39 + (sizeof kCarrySuffix - 1) <= 255);

bool g_processFolderReady = false;
CRelatedWorkingCopy::EPreviousPackage g_previousPackage = CRelatedWorkingCopy::EPreviousPackage::kOpened;

std::string Native(const std::u16string& path) { return groundwork::ToUtf8(path); }

// Extracts the part into a new file that then takes the target's place, so that a failure
// leaves no partial file and the result has mode 0600. The extraction, which reports its
// own failures, opens the new file again by its path in /proc.
bool ExtractPart(groundwork::CUnZip& zip, int index, const std::u16string& target) {
  if (index < 0 || zip.GetPartSize64(index) > CRelatedWorkingCopy::kMaxPartSize) return false;
  platform::AtomicFileWriter copy(Native(target), platform::FileKind::kPrivate);
  if (!copy.IsOpen()) return false;
  return zip.SavePartToFile(index, groundwork::FromUtf8(copy.ReopenPath()).c_str()) && copy.Commit();
}

// Appends the whole file as one part of the package; true when the part and the package's
// directory were written completely.
bool AddFileAsPart(const char16_t* package, const std::u16string& partName, const std::u16string& file) {
  groundwork::CZip zip;
  if (!zip.Open(package, /*append=*/true)) return false;
  const bool added = zip.AddPartFromFile(partName.c_str(), file.c_str());
  return zip.Close() && added;
}

// What a previous package that does not open holds. A file that is not there, or is no zip
// at all (a project read from its bare contents), holds no part; one that cannot be read,
// or a zip that does not open, may hold the copy, and only the old file still has it.
CRelatedWorkingCopy::EStoredCopy UnopenedPackage(const char16_t* package) {
  using EStoredCopy = CRelatedWorkingCopy::EStoredCopy;
  std::string head;
  switch (platform::ReadFileStart(Native(package), 2, head)) {
    case platform::FileRead::kMissing: return EStoredCopy::kMissing;
    case platform::FileRead::kRead: return head == "PK" ? EStoredCopy::kFailed : EStoredCopy::kMissing;
    default: return EStoredCopy::kFailed;
  }
}

bool OpenPreviousPackage(groundwork::CUnZip& zip, const char16_t* package) {
  return g_previousPackage == CRelatedWorkingCopy::EPreviousPackage::kOpened && zip.Open(package);
}

}  // namespace

void CRelatedWorkingCopy::SetPreviousPackageForTesting(EPreviousPackage behaviour) { g_previousPackage = behaviour; }

std::u16string CRelatedWorkingCopy::GenerateFileName(const char16_t* source) {
  return groundwork::RelatedDocumentFileName(source);
}

std::u16string CRelatedWorkingCopy::ProcessFolder() {
  const std::string folder = groundwork::ProcessRelatedFilesFolder();
  if (folder.empty()) return {};
  if (!platform::EnsurePrivateFolder(folder)) return {};
  if (!g_processFolderReady) {
    // Left by an earlier process with the same id: none of it is ours.
    if (!platform::RemoveFilesInFolder(folder)) return {};
    g_processFolderReady = true;
  }
  return groundwork::FromUtf8(folder + "/");
}

void CRelatedWorkingCopy::ForgetProcessFolder() { g_processFolderReady = false; }

std::u16string CRelatedWorkingCopy::GenerateInternalLink(const GUID& tag, const char16_t* source) {
  const std::u16string name = GenerateFileName(source);
  if (name.empty()) return {};
  const std::u16string folder = ProcessFolder();
  if (folder.empty()) return {};
  return folder + groundwork::GUIDToString(tag, /*withoutBraces=*/false) + u"_" + name;
}

std::u16string CRelatedWorkingCopy::GenerateZipPartName(const GUID& tag, const char16_t* source) {
  const std::u16string name = GenerateFileName(source);
  if (name.empty()) return {};
  return u"RelatedDocuments/" + groundwork::GUIDToString(tag, /*withoutBraces=*/false) + u"_" + name;
}

const std::u16string& CRelatedWorkingCopy::PrepareTemporaryPath(const GUID& tag, const char16_t* link) {
  if (m_temporaryPath.empty()) m_temporaryPath = GenerateInternalLink(tag, link);
  return m_temporaryPath;
}

void CRelatedWorkingCopy::RecordTime() { m_recordedTime = platform::ModificationTimeNs(Native(m_temporaryPath)); }

int CRelatedWorkingCopy::FindPart(groundwork::CUnZip& zip, const std::u16string& linkPart,
                                  const std::u16string& lastPart) {
  int index = linkPart.empty() ? -1 : zip.GetPartIndex(linkPart.c_str());
  if (index < 0 && !lastPart.empty()) index = zip.GetPartIndex(lastPart.c_str());
  return index;
}

bool CRelatedWorkingCopy::LoadFromFile(const GUID& tag, const char16_t* link, const char16_t* source) {
  const char16_t* naming = link && *link ? link : source;
  m_temporaryPath = GenerateInternalLink(tag, naming);
  m_partName = GenerateZipPartName(tag, naming);
  const platform::FileFacts facts = platform::InspectFile(Native(source ? std::u16string(source) : std::u16string()));
  // Through a new file that then replaces the copy: the source may be the working copy
  // itself (chosen again), which opening it for writing would empty, and a failed copy
  // leaves the working copy that was there.
  const bool copied =
      !m_temporaryPath.empty() && facts.regular &&
      platform::CopyFileAtomically(facts.resolvedPath, Native(m_temporaryPath), platform::FileKind::kPrivate);
  RecordTime();
  return copied;
}

bool CRelatedWorkingCopy::ExtractFromPackage(const GUID& tag, const char16_t* link, const char16_t* package) {
  if (!m_temporaryPath.empty() && groundwork::FileExists(m_temporaryPath)) {
    RecordTime();
    return false;
  }
  m_temporaryPath = GenerateInternalLink(tag, link);
  const std::u16string linkPart = GenerateZipPartName(tag, link);
  bool written = false;
  groundwork::CUnZip zip;
  if (!m_temporaryPath.empty() && package && zip.Open(package)) {
    const int index = FindPart(zip, linkPart, m_partName);
    if (index >= 0 && ExtractPart(zip, index, m_temporaryPath)) {
      m_partName = zip.GetPartName(index);
      written = true;
    }
    zip.Close();
  }
  RecordTime();
  return written;
}

CRelatedWorkingCopy::EStoredCopy CRelatedWorkingCopy::SaveToPackage(const GUID& tag, const char16_t* link,
                                                                    const char16_t* newPackage,
                                                                    const char16_t* oldPackage) {
  const std::u16string previousCopy = m_temporaryPath;
  m_temporaryPath = GenerateInternalLink(tag, link);
  const std::u16string linkPart = GenerateZipPartName(tag, link);
  if (linkPart.empty() || !newPackage) return EStoredCopy::kFailed;
  // The link changed while the working copy was open: the copy, edits and all, takes the
  // new link's name instead of being passed over for the older part.
  if (!previousCopy.empty() && previousCopy != m_temporaryPath && !m_temporaryPath.empty() &&
      groundwork::FileExists(previousCopy) && !groundwork::FileExists(m_temporaryPath))
    std::rename(Native(previousCopy).c_str(), Native(m_temporaryPath).c_str());
  if (m_temporaryPath.empty()) return EStoredCopy::kFailed;
  EStoredCopy result = EStoredCopy::kMissing;
  if (groundwork::FileExists(m_temporaryPath)) {
    result = AddFileAsPart(newPackage, linkPart, m_temporaryPath) ? EStoredCopy::kWritten : EStoredCopy::kFailed;
  } else if (oldPackage && *oldPackage) {
    // Carried over through a file of the private folder, in bounded memory.
    groundwork::CUnZip old;
    if (!OpenPreviousPackage(old, oldPackage)) {
      result = UnopenedPackage(oldPackage);
    } else {
      const int index = FindPart(old, linkPart, m_partName);
      const std::u16string staging = m_temporaryPath + groundwork::FromUtf8(kCarrySuffix);
      if (index >= 0) {
        result = ExtractPart(old, index, staging) && AddFileAsPart(newPackage, linkPart, staging)
                     ? EStoredCopy::kWritten
                     : EStoredCopy::kFailed;
        std::remove(Native(staging).c_str());
      }
      old.Close();
    }
  }
  if (result == EStoredCopy::kWritten) m_partName = linkPart;
  RecordTime();
  return result;
}

void CRelatedWorkingCopy::RecordWithoutCopy(const GUID& tag, const char16_t* link) {
  m_temporaryPath = GenerateInternalLink(tag, link);
  RecordTime();
}

bool CRelatedWorkingCopy::IsUpdated(const GUID& tag, const char16_t* link) {
  const std::u16string path = GenerateInternalLink(tag, link);
  const int64_t time = platform::ModificationTimeNs(Native(path));
  return time >= 0 && time > m_recordedTime;
}
