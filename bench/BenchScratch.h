#pragma once
// A folder of one benchmark run below /tmp, removed with everything in it when the program
// ends; its path ends with '/'.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

struct CScratchFolder {
  CScratchFolder() {
    char name[] = "/tmp/lvbench-XXXXXX";
    path = std::string(::mkdtemp(name) ? name : "/tmp/lvbench-failed") + "/";
  }
  ~CScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;
  std::string path;
};

// A private HOME (and XDG folders) for the whole run, made on first use and removed when the
// program ends, so that working copies, lock files and settings stay out of the user's.
inline const std::string& PrivateHome() {
  static const CScratchFolder folder;
  static const std::string home = [] {
    const std::string made = folder.path.substr(0, folder.path.size() - 1);
    ::setenv("HOME", made.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (made + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (made + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (made + "/.cache").c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    return made;
  }();
  return home;
}

}  // namespace bench
