#pragma once
// Files and folders that the program keeps for itself, such as the working copies of files
// stored in a project, and the facts about a file that decide whether it may be opened.
//
// Paths are UTF-8. Nothing follows a symbolic link at the place of a private folder or
// file: such a place is refused.

#include <cstdint>
#include <string>

namespace platform {

// What stands at a path, links followed.
struct FileFacts {
  bool exists = false;
  bool regular = false;     // a regular file (not a folder, device, socket or pipe)
  bool executable = false;  // any execute bit set
  std::string resolvedPath; // absolute, links and "." / ".." resolved; empty when missing
};
FileFacts InspectFile(const std::string& path);

// Creates the folder with mode 0700 when missing (its parent must exist) and accepts it only
// when it is a real folder (not a link) owned by the effective user with no rights for group
// or others. False otherwise.
bool EnsurePrivateFolder(const std::string& path);

// Removes every entry directly inside the folder that is not itself a folder (files and
// links; a link is removed, never followed). False when the folder cannot be listed or an
// entry cannot be removed.
bool RemoveFilesInFolder(const std::string& path);

// Opens the file for writing, created with mode 0600 or emptied when it exists; a link at
// the path is refused (O_NOFOLLOW). The descriptor (close-on-exec), or -1 with errno.
int OpenPrivateFileForWriting(const std::string& path);

// Writes all bytes to the descriptor, retrying short writes. False on any error.
bool WriteAll(int fd, const char* bytes, std::size_t size);

// The last modification time in nanoseconds since 1970 (UTC), or -1 for a missing path or
// a folder.
int64_t ModificationTimeNs(const std::string& path);

}  // namespace platform
