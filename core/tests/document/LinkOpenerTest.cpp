/*
 * Checks how CheckLinkToOpen sorts a link into web address, plain file or refused, and which
 * argument list it prepares for xdg-open. The tests build real files with chosen modes in a
 * scratch folder, because the verdict depends on the name, the execute bits and the file a
 * symbolic link leads to. OpenCheckedLink is called here with a refused result only and has to
 * answer false.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/document/LinkOpener.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// The mode is set by chmod after the write, so the process umask cannot alter it. The name is
// appended directly, which needs the scratch folder's path to end in a slash.
std::string MakeFile(const std::string& name, mode_t mode, const char* content = "text") {
  const std::string path = lvtest::ScratchFolder("links") + name;
  lvtest::WriteAll(path, content);
  ::chmod(path.c_str(), mode);
  return path;
}

TEST(LinkOpenerTest, OnlyWebAndMailAddressesAndPlainFilesAreOpened) {
  const std::string document = MakeFile("minutes.pdf", 0644);
  const std::string script = MakeFile("install.sh", 0644);
  const std::string launcher = MakeFile("Report.desktop", 0644);
  const std::string program = MakeFile("tool", 0755);
  // A harmless name that becomes a symbolic link to install.sh. The plain file has to be unlinked
  // first, since symlink fails on an existing path. The expected refusal shows that the link's
  // destination counts, not its own name.
  const std::string disguised = MakeFile("notes.txt", 0644);
  ::unlink(disguised.c_str());
  ::symlink(script.c_str(), disguised.c_str());
  struct Case {
    std::string link;
    ELinkTarget expected;
  };
  const std::vector<Case> cases = {
      {"http://example.org/a?b=c;d", ELinkTarget::ltWebAddress},
      {"HTTPS://example.org/", ELinkTarget::ltWebAddress},
      {"mailto:team@example.org", ELinkTarget::ltWebAddress},
      {"mailto:", ELinkTarget::ltRefused},
      {"file:///etc/passwd", ELinkTarget::ltRefused},
      {"javascript:alert(1)", ELinkTarget::ltRefused},
      {"ftp://example.org/", ELinkTarget::ltRefused},
      {"", ELinkTarget::ltRefused},
      {"http://example.org/\nsecond line", ELinkTarget::ltRefused},
      {document, ELinkTarget::ltFile},
      {script, ELinkTarget::ltRefused},
      {launcher, ELinkTarget::ltRefused},
      {program, ELinkTarget::ltRefused},
      {disguised, ELinkTarget::ltRefused},
      {lvtest::HomeDir(), ELinkTarget::ltRefused},  // a folder
      {lvtest::HomeDir() + "/links/missing.pdf", ELinkTarget::ltRefused},
      {"C:\\Reports\\minutes.pdf", ELinkTarget::ltRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const CLinkToOpen check = CheckLinkToOpen(groundwork::FromUtf8(c.link).c_str());
    EXPECT_EQ(check.target, c.expected);
    // A refused link carries no arguments, so a caller that skips the target check still has
    // nothing to run.
    if (c.expected == ELinkTarget::ltRefused) {
      EXPECT_TRUE(check.argv.empty());
    }
  }
  EXPECT_EQ(CheckLinkToOpen(nullptr).target, ELinkTarget::ltRefused);
  EXPECT_FALSE(OpenCheckedLink(CheckLinkToOpen(u"file:///bin/sh")));
}

TEST(LinkOpenerTest, TheOpenerGetsTheTargetAsOneArgument) {
  const CLinkToOpen web = CheckLinkToOpen(u"http://example.org/$(id) `x` a b");
  EXPECT_EQ(web.argv, (std::vector<std::string>{"xdg-open", "http://example.org/$(id) `x` a b"}));

  // A relative name is made absolute, so that it can never pass for an option.
  const std::string file = MakeFile("-minutes.txt", 0600);
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  // The working directory belongs to the whole process. It is restored before the result is
  // examined, so a failed assertion below cannot leave later tests in the scratch folder.
  ASSERT_EQ(::chdir((lvtest::HomeDir() + "/links").c_str()), 0);
  const CLinkToOpen local = CheckLinkToOpen(u"-minutes.txt");
  ASSERT_EQ(::chdir(previous), 0);
  ASSERT_EQ(local.target, ELinkTarget::ltFile);
  ASSERT_EQ(local.argv.size(), 2u);
  EXPECT_EQ(local.argv[1].front(), '/');
  // 13 is the length of "/-minutes.txt", the slash included.
  EXPECT_EQ(local.argv[1].substr(local.argv[1].size() - 13), "/-minutes.txt");
}

TEST(LinkOpenerTest, LauncherTypesIgnoreLetterCase) {
  EXPECT_TRUE(IsLauncherFileType(u"/x/Setup.EXE"));
  EXPECT_TRUE(IsLauncherFileType(u"a.AppImage"));
  EXPECT_FALSE(IsLauncherFileType(u"a.docx"));
  EXPECT_FALSE(IsLauncherFileType(u"Makefile"));
}

}  // namespace
