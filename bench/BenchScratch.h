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

}  // namespace bench
