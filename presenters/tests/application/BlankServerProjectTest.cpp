// The server edition's blank project, a resource of presenters: a package of two parts,
// the blank project's contents and the edition's mark, judged by unzip, python's zipfile
// and xmllint, and read back as a server edition file.
#include <gtest/gtest.h>

#include <string>

#include "groundwork/ResourceUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/Edition.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/tests/FakeMainWindow.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

// Copies the resource's bytes to a file, because the edition check and the outside tools all work
// on a path, and then puts that one file through each of them. The assertions stop the test before
// a missing resource or an unwritten file is used. Without python3 the part list goes unchecked,
// and without unzip or xmllint the test returns before the contents are queried.
TEST(BlankServerProjectTest, HoldsTheBlankProjectAndTheServerMark) {
  void* data = nullptr;
  int size = 0;
  ASSERT_TRUE(groundwork::GetResourceData("IDT_BLANK_PROJECT", "ZIP", kPresentersModule, &data, &size));
  const std::string path = lvtest::FreshPath("blank/Untitled.lvp");
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string_view(static_cast<const char*>(data), size)));
  EXPECT_EQ(CLumivaneFileInfo(platform::FromUtf8(path)).GetSku(), skuTessarin);

  const std::string parts = test::RunPythonOn(
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(','.join(z.namelist()), z.read('FileVersion').decode())",
      path);
  if (!parts.empty()) {
    // namelist gives the parts in archive order, so this fixes their order as well as their names;
    // the newline comes from print.
    EXPECT_EQ(parts, std::string("Contents.xml,FileVersion ") + kTessarinPackageFileVersion + "\n");
  }
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + lvtest::ShellQuoted(path)).status, 0);
  // Left unfinished on purpose: the loop appends an expression, which brings its own shell quotes,
  // and a dash that makes xmllint read the piped part.
  const std::string contents = "unzip -p " + lvtest::ShellQuoted(path) + " Contents.xml | xmllint --xpath ";
  const struct {
    const char* xpath;
    const char* value;
  } checks[] = {
      {"'concat(name(/*), \" \", /*/@format, \" \", /*/@version)'", "Package 20110228 3"},
      {"'string(/Package/Project/Document/Name)'", "Project"},
      {"'string(/Package/Project/Document/TemplateKey)'", "Project"},
      {"'count(//Phases/Phase)'", "1"},
      {"'string(//Phases/Phase/Documents/@count)'", "0"},
      {"'count(//TeamDocument) > 0 and count(//TaskDocument) > 0 and count(//MetricDocument) > 0 and "
       "count(//DataDocument) > 0'",
       "true"},
  };
  for (const auto& check : checks)
    EXPECT_EQ(lvtest::RunTool(contents + check.xpath + " -"), std::string(check.value) + "\n") << check.xpath;
}

}  // namespace
}  // namespace presenters
