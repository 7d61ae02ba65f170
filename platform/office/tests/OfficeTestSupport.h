#pragma once
// What the office tests share: a small picture, packages written to the test HOME, and
// the outside reader (tests/data/office_reader.py) that turns a package back into lines.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/office/Package.h"
#include "testkit/TestFiles.h"

namespace officetest {

// A valid 1 × 1 PNG; the size the document shows it at is the picture's own.
inline office::Picture TestPicture(double widthPoints, double heightPoints) {
  static const char kPng[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
      "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xdf\xc0\x00\x00\x04\x01\x01\x80\xc5"
      "\x2a\x18\x5d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
  return {std::string(kPng, sizeof kPng - 1), office::PictureFormat::kPng, widthPoints, heightPoints};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The reader's lines for the package at the path ("check", "word" or "slides").
inline std::vector<std::string> ReadBack(const std::string& command, const std::string& path) {
  return Lines(lvtest::RunTool("python3 " + lvtest::DataFile("office_reader.py") + " " + command + " " +
                               lvtest::ShellQuoted(path)));
}

// Writes the package into the test HOME; the path.
inline std::string WriteToHome(const office::Package& package, const std::string& name) {
  const std::string path = lvtest::FreshPath(name);
  EXPECT_TRUE(package.Write(path)) << path;
  return path;
}

// The outside checks every package passes: the zip tool's test and the reader's checks.
inline void ExpectSoundPackage(const std::string& path) {
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + lvtest::ShellQuoted(path)).status, 0) << path;
  EXPECT_EQ(ReadBack("check", path), std::vector<std::string>{"ok"}) << path;
}

}  // namespace officetest
