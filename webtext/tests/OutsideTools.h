#pragma once
// Pages judged by html5lib: each page is written to a file of the test home and a script
// of the test data folder reads them all and prints what it found.

#include <fstream>
#include <string>
#include <vector>

#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace webtexttest {

inline bool HaveHtml5lib() {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status == 0) return true;
  lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  return false;
}

// The script's output over the pages (bytes written as they are).
inline lvtest::CommandResult RunHtml5lib(const std::string& script, const std::vector<std::string>& pages) {
  static int serial = 0;
  std::string args;
  for (const std::string& page : pages) {
    const std::string path = lvtest::HomeDir() + "page" + std::to_string(serial++) + ".html";
    std::ofstream(path, std::ios::binary) << page;
    args += " " + lvtest::ShellQuoted(path);
  }
  return lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile(script)) + args);
}

}  // namespace webtexttest
