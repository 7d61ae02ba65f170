#pragma once
// File helpers of the tests: whole files, scratch paths and folders in the test HOME, the
// binary's test data, and the outside programs (xmllint, xsltproc, tidy, uuidgen, ...)
// whose output serves as a reference.

#include <gtest/gtest.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base/Utf.h"
#include "testkit/TestKit.h"

namespace lvtest {

// The bytes of a file; "" when it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
inline std::string ReadAll(std::u16string_view path) { return ReadAll(platform::ToUtf8(path)); }

// Replaces the file with the bytes; its folder is made when missing.
inline void WriteAll(const std::string& path, const std::string& content) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream(path, std::ios::binary) << content;
}
inline void WriteAll(std::u16string_view path, const std::string& content) {
  WriteAll(platform::ToUtf8(path), content);
}

// A path in the test HOME.
inline std::string Scratch(const std::string& name) { return HomeDir() + name; }

// A path in the test HOME with nothing at it (what an earlier test left there is removed);
// its folder is made when missing.
inline std::string FreshPath(const std::string& name) {
  const std::string path = Scratch(name);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return path;
}

// A folder in the test HOME, made when missing, with '/' at the end.
inline std::string ScratchFolder(const std::string& name) {
  const std::string folder = Scratch(name + "/");
  std::filesystem::create_directories(folder);
  return folder;
}

// Keeps what a folder holds (its files, at any depth) while it lives and puts exactly that
// back when it ends, whatever the scope's way out: what a test wrote there (settings, lists
// of recent files) is gone, what it removed is there again.
class KeptFolder {
 public:
  explicit KeptFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) m_files[it->path()] = ReadAll(it->path().string());
  }
  ~KeptFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    std::filesystem::create_directories(m_folder, ignored);
    for (const auto& [path, bytes] : m_files) WriteAll(path.string(), bytes);
  }
  KeptFolder(const KeptFolder&) = delete;
  KeptFolder& operator=(const KeptFolder&) = delete;

 private:
  std::filesystem::path m_folder;
  std::map<std::filesystem::path, std::string> m_files;
};

// An empty folder in the test HOME, with '/' at the end.
inline std::string FreshFolder(const std::string& name) {
  std::filesystem::remove_all(Scratch(name));
  return ScratchFolder(name);
}

// The binary's test data folder and the source tree, each with '/' at the end. The build
// defines both in one small source of every test binary, so that the other objects do not
// depend on where the tree is checked out (and are shared through the compiler cache).
const std::string& TestDataDir();
const std::string& SourceDir();

// A file of the binary's test data folder.
inline std::string DataFile(const std::string& name) { return TestDataDir() + name; }

// A file of the source tree, by its path from the top.
inline std::string SourceFile(const std::string& path) { return SourceDir() + path; }

// A text in single quotes for the shell.
inline std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command could not run or was killed
  std::string output;  // its standard output
};

// Runs a shell command, its standard error discarded.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The standard output of a shell command; empty when it cannot run.
inline std::string RunTool(const std::string& command) { return RunCommand(command).output; }

// Whether the tests run for continuous integration: the variable CI is set, to anything
// but "", "0" or "false".
inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::string_view(ci) != "0" && strcasecmp(ci, "false") != 0;
}

// Whether the program is found on PATH.
inline bool HaveTool(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return true;
  }
  return false;
}

// Marks the running test for a missing outside program (`what` names it and, where it
// helps, its Debian package): failed under continuous integration (InCi), where
// scripts/setup.sh has installed everything, and skipped elsewhere.
inline void ReportMissingTool(std::string_view what, std::source_location where = std::source_location::current()) {
  const std::string reason =
      "the outside program " + std::string(what) + " is not installed (scripts/setup.sh installs it)";
  if (InCi()) {
    GTEST_MESSAGE_AT_(where.file_name(), static_cast<int>(where.line()), "", ::testing::TestPartResult::kFatalFailure)
        << reason << "; CI is set, so a missing program fails the test";
  } else {
    GTEST_MESSAGE_AT_(where.file_name(), static_cast<int>(where.line()), "", ::testing::TestPartResult::kSkip)
        << reason;
  }
}

// For a test that needs the outside program: true when it is on PATH. When it is missing
// the running test is marked as ReportMissingTool says, and the caller leaves out what
// needs the program:
//   if (!lvtest::RequireTool("unzip")) return;
inline bool RequireTool(std::string_view name, std::source_location where = std::source_location::current()) {
  if (HaveTool(name)) return true;
  ReportMissingTool("'" + std::string(name) + "'", where);
  return false;
}

// The bytes this process has read from files so far (rchar of /proc/self/io): a test takes
// the difference around a call to see how much of a file it read.
inline long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// A file of `size` zero bytes that takes no room on the disk (a hole).
inline void WriteZeros(const std::string& path, off_t size) {
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary).flush();
  ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

}  // namespace lvtest
