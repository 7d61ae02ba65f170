#pragma once
// The files behind a related document that is stored inside the project package: its part
// in the package ("RelatedDocuments/{GUID}_name") and its working copy, the file that the
// user opens and edits with another program while the project is open.
//
// Working copies live in a folder of the current process, "<application data>/Corvanta/
// Lumivane/Temporary Related Files/<process id>/", created with mode 0700 and accepted only
// when it is the user's own. Process ids are reused, so a folder of that name may hold the
// copies of a process that ended long ago: it is emptied when this process first uses it.
// Working copies are written with mode 0600 and never made executable.
//
// Every name is derived from the related document's object tag (its GUID in braces) and
// the stored link, reduced to a safe base name. A part name read from a package never
// becomes a path. Parts are copied in bounded memory and a part larger than
// kMaxPartSize is refused.
//
// Times are compared as the file system's modification time in nanoseconds (UTC), so a
// change of the clock's zone or of daylight saving time never looks like an edit.

#include <cstdint>
#include <string>

#include "platform/base/Com.h"
#include "platform/base/WinTypes.h"

namespace groundwork {
class CUnZip;
}

class CRelatedWorkingCopy {
 public:
  // The largest part that is extracted or carried over (4 GiB).
  static constexpr uint64_t kMaxPartSize = uint64_t{4} << 30;

  // The file-name part of the source (split at "/" and at "\", since links made on Windows
  // carry backslashes), with control characters removed and ".mht" appended for a web page
  // (a web address, or an .htm or .html file in any letter case), shortened so that the
  // "{GUID}_" prefix and the name fit one file name. Empty for a null source or a name that
  // is empty, "." or "..": nothing can be stored under it.
  static std::u16string GenerateFileName(const char16_t* source);
  // The working-copy path of the source for the object tag; creates the process folder.
  // Empty for a null or unusable source, or when the folder cannot be made private.
  static std::u16string GenerateInternalLink(const GUID& tag, const char16_t* source);
  // "RelatedDocuments/{GUID}_name"; empty for a null or unusable source.
  static std::u16string GenerateZipPartName(const GUID& tag, const char16_t* source);
  // The process folder with its final "/", created private and emptied on first use; empty
  // when it cannot be made private.
  static std::u16string ProcessFolder();
  // Makes the next ProcessFolder() empty the folder again, as in a new process. For tests.
  static void ForgetProcessFolder();
  // Whether SaveToPackage opens the previous package as it is, or fails to as a file that
  // is unreadable for a moment does (a share gone, no file handle left). For tests.
  enum class EPreviousPackage { kOpened, kOpenFails };
  static void SetPreviousPackageForTesting(EPreviousPackage behaviour);

  // The working copy, the part name and the recorded time as last set.
  const std::u16string& GetTemporaryPath() const { return m_temporaryPath; }
  const std::u16string& GetPartName() const { return m_partName; }
  int64_t GetRecordedTime() const { return m_recordedTime; }
  // The working-copy path of the link, remembered; nothing is extracted.
  const std::u16string& PrepareTemporaryPath(const GUID& tag, const char16_t* link);

  // Copies the source file in as the working copy. The copy and its part are named after
  // the link when there is one (a web page is stored from a web archive of another name,
  // and every later operation looks for the copy under the link's names), else after the
  // source. The names and the recorded time are set whether or not the copy succeeds.
  bool LoadFromFile(const GUID& tag, const char16_t* link, const char16_t* source);
  // Extracts the stored part of the link from the package as the working copy, unless a
  // working copy already exists. False when nothing was written: the copy exists already,
  // the package cannot be read, holds no such part (under the link's name or the part name
  // last used), the part is too large or damaged, or the file cannot be written (no partial
  // file is left).
  bool ExtractFromPackage(const GUID& tag, const char16_t* link, const char16_t* package);
  // What became of a stored copy at a save.
  enum class EStoredCopy {
    kWritten,  // the part is in the new package
    kMissing,  // there is no working copy and the previous package (none, no zip at
               // all, or one that opens without the part) holds none: nothing to write
    kFailed,   // a copy there is could not be written completely, or the previous
               // package exists and cannot be read, so it may hold the copy
  };
  // Adds the stored copy to the package being written: the working copy when there is one
  // (one opened under an earlier link is renamed after the current one), else the part
  // carried over from the previously saved package. On kFailed the caller must keep the
  // previous package; on kMissing the rest of the project can still be saved.
  EStoredCopy SaveToPackage(const GUID& tag, const char16_t* link, const char16_t* newPackage,
                            const char16_t* oldPackage);
  // Records the time of the link's working copy (if one is left) without writing anything:
  // what a document that holds only a link does where a stored copy would be written, so
  // that a copy left from when it was stored is not taken as edited again and again.
  void RecordWithoutCopy(const GUID& tag, const char16_t* link);
  // True when the working copy of the link was modified after the recorded time.
  bool IsUpdated(const GUID& tag, const char16_t* link);

 private:
  void RecordTime();
  // The part of the link in the package: the link's own name, else the part name last read
  // or written (the link may have changed since). -1 when there is neither.
  static int FindPart(groundwork::CUnZip& zip, const std::u16string& linkPart, const std::u16string& lastPart);

  std::u16string m_temporaryPath;
  std::u16string m_partName;
  int64_t m_recordedTime = -1;  // -1: no file recorded
};
