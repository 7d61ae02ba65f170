// Every dialog class of the program is made somewhere in the program's own code (not only
// by its tests): a dialog nothing creates is a window no user can open. The classes that
// are only bases of other dialogs are named with their reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The program's sources under lv/, the tests left out.
std::vector<fs::path> ProgramFiles(const char* extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(lvtest::SourceFile("lv"))) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && path.extension() == extension &&
        path.generic_string().find("/lv/tests/") == std::string::npos)
      files.push_back(path);
  }
  return files;
}

TEST(DialogCreation, EveryDialogClassIsMadeByTheProgram) {
  struct Base {
    const char* name;
    const char* reason;
  };
  static const Base kBases[] = {
      {"TAutoResizeDialog", "the base of the About box and the dialogs that fit their text"},
      {"TExportOptionsDialog", "the base of the Word and PowerPoint export dialogs"},
      {"TMetricsGridDialog", "the base of the Metrics and Milestones dialogs"},
  };
  const std::regex declared(R"(^class (T\w*(?:Dialog|Dlg))\s*(?:final\s*)?:\s*public)", std::regex::multiline);
  std::map<std::string, fs::path> dialogs;
  for (const fs::path& header : ProgramFiles(".h")) {
    const std::string text = lvtest::ReadAll(header.string());
    for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it) dialogs[(*it)[1]] = header;
  }
  ASSERT_GT(dialogs.size(), 50u) << "the dialogs are found";
  // The program's lines, each searched only where it names a dialog.
  std::vector<std::string> lines;
  for (const fs::path& source : ProgramFiles(".cpp")) {
    std::istringstream text(lvtest::ReadAll(source.string()));
    for (std::string line; std::getline(text, line);)
      if (line.find("Dialog") != std::string::npos || line.find("Dlg") != std::string::npos) lines.push_back(line);
  }
  for (const auto& [name, header] : dialogs) {
    if (std::any_of(std::begin(kBases), std::end(kBases), [&](const Base& b) { return name == b.name; })) continue;
    // Made with New, new or make_unique, or a local of the class.
    const std::regex made("(New<" + name + ">|new " + name + "\\(|make_unique<" + name + ">|<" + name + ">\\(|\\b" +
                          name + "\\s+\\w+\\s*[({])");
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(name) != std::string::npos && std::regex_search(line, made);
    });
    EXPECT_TRUE(found) << name << " (" << header.filename() << ") is made nowhere";
  }
}

}  // namespace
