#pragma once
// Files, folders and temporary files of the system.
//
// Paths are UTF-16. '/' is the separator; '\' is accepted on input wherever a path reaches
// the file system, and the drive-letter and UNC forms of Windows-made paths are understood
// by the path splitting functions. Folders handed out end with '/'. Failures are reported
// by the result (false, an empty text, 0 or an error number), never by an exception.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace groundwork {

// The form in which a path reaches the file system: UTF-8 with every '\' read as '/'.
std::string ToNativePath(std::u16string_view path);

// ---- Existence and path parts ----

// An existing entry that is not a folder.
bool FileExists(const std::u16string& path);
bool DirectoryExists(const std::u16string& path);
// A UNC path ("\\server\share..."), or an absolute path on a network file system (NFS,
// SMB/CIFS, AFS, Coda, Ceph). FUSE mounts count as local: they cannot be told apart.
bool IsNetworkPath(const std::u16string& path);
// Test seam: a path that starts with the folder counts as a network path too (an empty
// text clears the marks).
void MarkNetworkFolderForTests(const std::u16string& folder);
// From the last "." that has no "\", "/" or space after it to the end; empty when there
// is none.
std::u16string ExtractFileExt(const std::u16string& path);
// The text after the last "\", "/" or ":" that is followed by a character other than "\"
// and "/": the name of "C:\dir\" is "dir\", of "C:\" the whole text.
std::u16string ExtractFileName(const std::u16string& path);
// Everything before ExtractFileName, the final separator included.
std::u16string ExtractFilePath(const std::u16string& path);
// "c" of "c:\...", "\\srv\share" of "\\srv\share\...", the whole text of "\\srv" or
// "\\srv\share"; empty for anything else (a Linux path has no drive).
std::u16string ExtractFileDrive(const std::u16string& path);

// ---- Times ----

// The last-write time as a local automation date in whole seconds; 0 for a folder or a
// missing file.
double FileGetTime(const std::u16string& path);
// Sets the last-write time (to the second) of an existing file that can be opened for
// reading and writing; the access time stays.
void FileSetTime(const std::u16string& path, double localDate);

// ---- Folders ----

// Creates an absolute folder with every missing folder above it. True when the folder
// exists afterwards; a relative path gives false.
bool CreateFolder(const std::u16string& path);
// The user's folder of a CSIDL id (26 application data, 28 local data, 32 browser cache),
// created when missing, with a final '/'; empty for any other id or on failure.
std::u16string GetSpecialFolder(int csidl);
// Removes an empty folder.
bool DeleteFolder(const std::u16string& path);
// A folder that holds no entry; a folder that cannot be listed is not empty.
bool IsFolderEmpty(const std::u16string& path);
// Copies the source folder into the target folder (created one level when missing): files
// with overwriting (each replaced whole, platform::CopyFileAtomically) and with their
// permissions and last-write time, sub-folders recursively, links to folders as links. Entries whose names begin with
// "." are skipped. 0 on success, else the system's error number of the first failure (a source that cannot be listed
// included).
DWORD CopyFolder(const std::u16string& source, const std::u16string& target);
// Copies the files directly inside source (not its sub-folders) into the existing target
// folder with overwriting; stops at the first failure (false).
bool CopyFolderContents(const std::u16string& source, const std::u16string& target);
// Deletes the files directly inside the folder (read-only ones too), stopping at the first
// that cannot be deleted, and then removes the folder when it is empty. True only when the
// folder is gone; sub-folders are never entered, so a folder that holds one stays (false).
bool EmptyAndDeleteFolder(const std::u16string& folder);

// ---- Names and attributes ----

// Replaces each of / * : ? < > | \ and the double quote by the replacement, then trims.
void ReplaceInvalidFileCharacters(std::u16string& name, const char16_t* replacement);
// An existing file without the owner's write permission.
bool IsFileReadOnly(const std::u16string& path);
// Gives the owner write permission back; other permissions stay.
void RemoveReadOnly(const std::u16string& path);
// Removes every write permission; other permissions stay.
void SetFileReadOnly(const std::u16string& path);

// ---- Reading ----

// The whole content as bytes, every CR LF read as LF (text mode); no byte-order mark is
// removed and nothing is converted. Empty when the file cannot be opened. The narrow path
// is UTF-8.
std::string ReadFile(const char* path);
std::string ReadTextFile(const char16_t* path);
// The whole content unchanged; the vector is emptied first and stays empty on failure.
void ReadBinaryFile(const char16_t* path, std::vector<char>& data);

// The name unchanged when it is empty, quoted ("...") or its lower-cased extension is one
// of the comma-separated list (".htm,.html"); otherwise the name with the first extension
// of the list appended. An empty list leaves the name unchanged.
std::u16string VerifyExt(const std::u16string& name, const std::u16string& extensions);

// ---- Temporary files ----

// The user's private temporary folder (mode 0700, owner checked) with its final '/'; empty
// when it is unusable or its path is longer than 260 characters.
std::u16string GetTempFileDir();
// A path "LVxxxx.tmp" (up to four upper-case hexadecimal digits) in the folder (the
// temporary folder when empty) that named no file at the time of the call; no file is left
// at it. When no name can be had (folder missing or not writable, every number taken),
// the folder itself with its final separator.
std::u16string BuildTempFileName(const std::u16string& folder);

}  // namespace groundwork

// Owns the path of a temporary file in the private temporary folder and deletes the file
// when destroyed. The file itself is created by whoever uses the path. Not copyable.
class CTempFile {
 public:
  // A new GUID without braces as the file name (36 characters, no extension).
  CTempFile();
  // The given file name; a name that the path builder refuses is not set, and the path is
  // the temporary folder itself (which the destructor never deletes). Both constructors
  // throw std::runtime_error when the temporary folder is unusable.
  explicit CTempFile(const std::u16string& fileName);
  ~CTempFile();
  CTempFile(const CTempFile&) = delete;
  CTempFile& operator=(const CTempFile&) = delete;

  const std::u16string& GetFile() const { return m_file; }

 private:
  std::u16string m_file;
};
