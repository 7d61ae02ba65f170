#pragma once
// Files that the services write, checked by outside tools: xmllint, and python3 scripts
// that read them with the standard library.

#include <gtest/gtest.h>

#include <string>

#include "testkit/TestFiles.h"

namespace lvtest {

// The file passes "xmllint --noout" (when xmllint is there).
inline void ExpectXmllintPasses(const std::string& path) {
  if (RequireTool("xmllint")) {
    EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuoted(path)).status, 0) << path;
  }
}

// What the python3 script prints given the file as its argument; empty without python3.
inline std::string RunPythonOn(const std::string& script, const std::string& path) {
  if (!RequireTool("python3")) return std::string();
  return RunTool("python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
}

}  // namespace lvtest
