#pragma once
// The running program and the other processes of the machine, read from procfs.
//
// Paths are UTF-8 as the file system gives them. A process whose executable cannot be
// read (another user's, a kernel thread, one that has just ended) has an empty path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

// The full path of the running program's executable (/proc/self/exe), read once: the
// program does not move while it runs (a behaviour made for each field of a page asks for
// it). Empty when it cannot be read.
std::string ExecutablePath();
// The times the executable's path was read from the system so far (at most once).
size_t ExecutablePathReads();
// The folder of ExecutablePath() with its final '/'; empty when the path cannot be read.
std::string ExecutableDir();
// The folder of the program's data (the locale folder "1033/", "lvan.ini", the machine
// settings), with its final '/': beside the executable when "1033/" is there (the build
// tree, a folder copied whole), else "../share/lumivane/" from it when that is a folder
// (an installation under a prefix), else ExecutableDir().
std::string ProgramDataDir();
// The path of one of the program's own shared libraries, which it loads by file name:
// beside the executable when the file is there, else under "../lib/lumivane/" from it
// when the file is there, else beside the executable.
std::string ProgramLibraryPath(const std::string& file);

// The id of the current process.
DWORD CurrentProcessId();

// Milliseconds since the current process started (its start in /proc/self/stat against the
// boot-time clock, so a suspend between counts), to the kernel's tick of 10 ms; 0 when the
// start cannot be read.
std::uint64_t ProcessAgeMs();

// Whether a process of that id runs now (its /proc entry exists, whoever owns it). Ids
// are reused: a live id may belong to another program than the one that used it before.
bool ProcessIsRunning(DWORD pid);

// The full path of the executable of process `pid`, or empty when it cannot be read.
std::string ProcessExecutablePath(DWORD pid);

struct ProcessEntry {
  DWORD pid;
  std::string executablePath;  // empty when unreadable
};

// Every process listed in /proc at the time of the call, in ascending id order, however
// many there are.
std::vector<ProcessEntry> ListProcesses();

// Whether a process other than this one holds the file open: one of its descriptors in
// /proc/<pid>/fd names the same file (device and inode). Only the processes whose
// descriptors this user may read are seen, which are this user's own; false for a file
// that does not exist.
bool FileIsOpenInAnotherProcess(const std::string& path);

// The login name of the account that the process acts as (the password database's entry
// for the effective user id); empty when the account has no entry.
std::string CurrentUserName();
// The home folder of that account in the password database, without a final '/'; empty
// when the account has no entry.
std::string CurrentUserHome();

}  // namespace platform
