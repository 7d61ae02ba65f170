#pragma once
// Fragments judged by html5lib: what a python script prints given a page file. The
// system's python3 carries the python3-html5lib package; another python3 on PATH may not.

#include <gtest/gtest.h>

#include <string>

#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace presenters::test {

inline constexpr char kSystemPython[] = "/usr/bin/python3";

// Empty, with the test marked as the test kit says, when html5lib is missing; a script
// that fails fails the test.
inline std::string RunHtml5libOn(const std::string& script, const std::string& path) {
  if (lvtest::RunCommand(std::string(kSystemPython) + " -c 'import html5lib'").status != 0) {
    lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
    return std::string();
  }
  const lvtest::CommandResult result = lvtest::RunCommand(
      std::string(kSystemPython) + " -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
  EXPECT_EQ(result.status, 0) << result.output;
  return result.output;
}

}  // namespace presenters::test
