#pragma once
// Files and folders that the program keeps for itself, such as the working copies of files
// stored in a project, the facts about a file that decide whether it may be opened, the
// one way in which a whole file is read (ReadFileCapped) and the one way in which a file is
// replaced (AtomicFileWriter).
//
// Paths are UTF-8. Nothing follows a symbolic link at the place of a private folder: such
// a place is refused. (A file that AtomicFileWriter replaces is reached through its links.)

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What stands at a path, links followed.
struct FileFacts {
  bool exists = false;
  bool regular = false;      // a regular file (not a folder, device, socket or pipe)
  bool executable = false;   // any execute bit set
  std::string resolvedPath;  // absolute, links and "." / ".." resolved; empty when missing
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

// Writes all bytes to the descriptor, retrying short writes. False on any error (errno).
bool WriteAll(int fd, const char* bytes, std::size_t size);

// The last modification time in nanoseconds since 1970 (UTC), or -1 for a missing path or
// a folder.
int64_t ModificationTimeNs(const std::string& path);

// ---- Reading a whole file -------------------------------------------------------------
//
// Every reader of a whole file goes through ReadFileCapped. It reads sequentially to the
// end, as files under /proc claim 0 bytes and a file may grow while it is read. More than
// `maxBytes` bytes answer kTooLarge, holding at most the cap and one block meanwhile; a
// regular file that claims more than the cap is refused unread (the one use of the
// claim). The file is opened without waiting and only a regular file is read: a folder,
// a named pipe, a device or a socket is kUnreadable, as is a file that cannot be read to
// its end; a path that names nothing (also a dangling link, or a file where a folder
// should be on the way) is kMissing. The bytes hold the content on kRead and are empty
// otherwise. Links are followed; the path is UTF-8. Nothing throws but std::bad_alloc.
enum class FileRead { kRead, kMissing, kUnreadable, kTooLarge };

// No cap beyond what memory holds, for readers whose contract has none.
inline constexpr std::size_t kNoReadCap = static_cast<std::size_t>(-1);

FileRead ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& bytes);
FileRead ReadFileCapped(const std::string& path, std::size_t maxBytes, std::vector<char>& bytes);
FileRead ReadFileCapped(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes);

// The first bytes of a file, at most `maxBytes` (fewer when the file is shorter), for a
// reader that looks at how a file begins before it reads it whole. Opened and refused as
// ReadFileCapped does; never kTooLarge.
FileRead ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

// ---- Replacing a file safely ----------------------------------------------------------
//
// Every write that replaces a file of the user (projects, templates, settings, exported
// pictures and pages, working copies, the credential key) goes through AtomicFileWriter:
// the new content is written into a file of its own in the target's folder and takes the
// target's name only once it is complete and on the disk. A failure, a full disk or a
// killed process leaves the old file or the new one, never a part of one.
//
// The rules:
// - The target is the file that the path finally names: a symbolic link (also one whose
//   target does not exist yet) is followed, so the link stays and the file it points to is
//   replaced. A path whose links do not end within 40 steps is refused (ELOOP).
// - A target that exists must be a regular file (a folder, device, pipe or socket is
//   refused: EISDIR or EINVAL) that the user may write (EACCES otherwise). A file without
//   any write permission bit counts as read-only for every user, the superuser included.
// - The new file is an unnamed file of the target's folder (O_TMPFILE, mode 0600), which
//   vanishes by itself if the process dies; Commit names it (".<name>.<random>~", the
//   random part eight hexadecimal digits) just before the rename, as the rename needs a
//   name. On a file system without unnamed files it is that hidden file from the start,
//   created with O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600. A name that exists is never
//   written over: another name is drawn.
// - The writer holds an exclusive flock on its new file from its creation until the file
//   has the target's name. A new file of that pattern which nobody holds was left by a
//   killed writer: every writer made for the target removes those of the target's folder
//   first, and so does RemoveAbandonedPartialFiles (called when a project is opened). Only
//   regular files of the effective user are removed; a file held by a running writer, any
//   other name and everything on a file system without flock stay.
// - Its mode on completion: an existing target's permission bits (0777; set-id and sticky
//   bits are not carried over). A new target: kDocument gets 0666 without the process's
//   umask, as any newly created file of the user would; kPrivate is always 0600, also
//   over an existing file with wider rights. SetMode sets the bits explicitly instead (a
//   copy takes its source's). The owner and group of an existing kDocument target are
//   kept where the user may set them (the group of a group the user belongs to; both for
//   the superuser); otherwise the new file is the user's. Mode and owner are taken when
//   the writer is made.
// - Commit writes the file to the disk (fsync), gives it the target's name (rename, which
//   replaces the target at once) and flushes the folder. Other names of the old file (hard
//   links) keep the old content, and extended attributes and ACLs are not carried over.
// - Any failure, and a writer destroyed without Commit, removes the new file; the target
//   is untouched. A folder that may not be written fails at once: nothing is written in
//   place.
// Paths are UTF-8 (native). Nothing throws.
enum class FileKind {
  kDocument,  // a user's file: an existing target keeps its mode, a new one is 0666 & ~umask
  kPrivate,   // the program's own file (keys, working copies): always 0600
  // The program's own file at a place that is the program's alone (recovery copies and
  // their records): 0600 as kPrivate, and a symbolic link at the path itself is never
  // followed: the new file takes its place as it would a missing file's, the file the link
  // named untouched, so that a planted link cannot turn the write onto a user's file.
  kPrivateNoLink,
};

class AtomicFileWriter {
 public:
  // Resolves the target, checks it and opens the new file. Check IsOpen().
  explicit AtomicFileWriter(const std::string& path, FileKind kind = FileKind::kDocument);
  // Abandons the new file unless Commit succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // True while the new file is open and nothing has failed.
  bool IsOpen() const { return m_fd >= 0 && m_error == 0; }
  // The errno of the first failure (ECANCELED once abandoned); 0 while all is well.
  int Error() const { return m_error; }
  // The file that Commit replaces (links followed); empty when the path was refused.
  const std::string& Target() const { return m_target; }
  // The new file's descriptor (close-on-exec, open for reading and writing), for writers
  // that write through a descriptor of their own (dup it before handing it to a stdio
  // stream); -1 when not open. A failure of such a writer is reported with Fail.
  int Descriptor() const { return IsOpen() ? m_fd : -1; }
  // A path that opens the new file again (its entry in /proc/self/fd), for writers that
  // insist on opening a path themselves; empty when not open. Such a writer must report
  // its failures with Fail, or the caller must check the content before Commit.
  std::string ReopenPath() const;

  // Appends the bytes. False (and the writer failed) on any error.
  bool Write(const void* bytes, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Appends the rest of the file open at `source` (read until its end).
  bool WriteFrom(int source);
  // Marks the write as failed (errno `error`, EIO when 0): Commit will refuse.
  void Fail(int error);
  // The permission bits that the file gets on completion, in place of the kind's rule.
  void SetMode(mode_t mode) { m_mode = mode & 0777; }

  // Puts the new file in place of the target: true once it stands at the target's name.
  // False, with the target untouched and the new file removed, on any failure before.
  // A folder that cannot be flushed after the rename still gives true (FolderSynced()).
  bool Commit();
  // Like Commit, but only where nothing stands at the target yet (not even a link); the
  // first of two writers wins. False with EEXIST when something is there.
  bool CommitIfAbsent();
  // Removes the new file; the target stays as it was.
  void Abandon();
  // After a successful commit: whether the folder was flushed too.
  bool FolderSynced() const { return m_folderSynced; }

 private:
  bool Prepare();  // mode, owner, fsync: the steps before the new file gets a name
  bool LinkAs(const std::string& name);
  void Close();

  std::string m_target;    // resolved
  std::string m_folder;    // the target's folder
  std::string m_name;      // the target's name in it
  std::string m_tempName;  // the named new file, empty for an unnamed one
  int m_dirFd = -1;
  int m_fd = -1;
  int m_error = 0;
  bool m_targetExists = false;
  bool m_private = false;
  bool m_folderSynced = false;
  mode_t m_mode = 0600;
  uid_t m_owner = 0;
  gid_t m_group = 0;
};

// Removes the new files that killed writers left beside the file at `path` (links followed
// as the writer follows them), by the rules above; the number removed. Nothing throws.
std::size_t RemoveAbandonedPartialFiles(const std::string& path);

// Replaces the file with the bytes through an AtomicFileWriter. False with errno on any
// failure; the file is then as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileKind kind = FileKind::kDocument);

// Replaces the target with a copy of the source file's bytes through an AtomicFileWriter
// of the kind. With `sourceAttributes` the copy takes the source's permission bits and
// modification time, as a copy of a folder tree does. A source that is not a regular
// file is refused (EINVAL). False with errno on any failure; the target is then as it was.
bool CopyFileAtomically(const std::string& source, const std::string& target, FileKind kind = FileKind::kDocument,
                        bool sourceAttributes = false);

// Test seam: how AtomicFileWriter makes its new files. `unnamedFirst` false makes it use
// named files at once, as on a file system without unnamed ones; `nameSuffix`, when set,
// gives the random part of each name drawn (".<name>.<suffix>~"). Returns the previous one.
struct TemporaryFilePolicy {
  bool unnamedFirst = true;
  std::function<std::string()> nameSuffix;
};
TemporaryFilePolicy SetTemporaryFilePolicyForTesting(TemporaryFilePolicy policy);

}  // namespace platform
