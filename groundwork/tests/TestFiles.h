#pragma once
// Helpers of the groundwork tests: whole files, scratch paths in the test HOME, and the
// output of outside programs (xmllint, xsltproc, tidy, uuidgen) used as references.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/TestKit.h"

namespace gwtest {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteAll(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A path in the test HOME.
inline std::string Scratch(const std::string& name) { return lvtest::HomeDir() + name; }

inline std::string DataFile(const std::string& name) { return std::string(LV_TEST_DATA_DIR) + name; }

// The standard output of a shell command; empty when it cannot run.
inline std::string RunTool(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

}  // namespace gwtest
