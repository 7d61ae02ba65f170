#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upgrade/Upgrade.h"
#include "upgrade/tests/OldFiles.h"

namespace {

using namespace upgradetest;

TEST(UpgradeInterfaceTest, FormatTextsGiveTheirCodes) {
  struct Case {
    const char* format;  // null: no "format" attribute
    int code;
  };
  const std::vector<Case> cases = {
      // clang-format off
      {"20110228", Upgrade::ucCurrent},    {"20100712", Upgrade::ucUpgradable}, {"2", Upgrade::ucUpgradable},
      {"20060801", Upgrade::ucUpgradable}, {"20061128", Upgrade::ucUpgradable}, {"20100801", Upgrade::ucUpgradable},
      {"1", Upgrade::ucTooOld},            {"0", Upgrade::ucTooOld},            {"2-b1", Upgrade::ucTooOld},
      {"abc", Upgrade::ucTooOld},          {"-5", Upgrade::ucTooOld},           {"20110301", Upgrade::ucTooNew},
      {"99999999999", Upgrade::ucTooNew},  {"", Upgrade::ucNoFormat},           {nullptr, Upgrade::ucNoFormat},
      // clang-format on
  };
  for (const Case& c : cases) {
    const std::string label = c.format ? c.format : "(none)";
    EXPECT_EQ(Upgrade::CanUpgradeFile(MakeBare("bare.xml", ContentsXml(c.format, "3")).c_str()), c.code) << label;
    const std::u16string zipped = MakePackage("zipped.lvp", {{u"Contents.xml", ContentsXml(c.format, "3")}});
    EXPECT_EQ(Upgrade::CanUpgradeFile(zipped.c_str()), c.code) << label << " zipped";
  }
}

TEST(UpgradeInterfaceTest, FilesWithoutContents) {
  EXPECT_EQ(Upgrade::CanUpgradeFile(Path("missing.lvp").c_str()), Upgrade::ucNoFormat);
  EXPECT_EQ(Upgrade::CanUpgradeFile(nullptr), Upgrade::ucNoFormat);
  EXPECT_EQ(Upgrade::CanUpgradeFile(MakeBare("other.xml", "<Project format=\"2\"/>").c_str()), Upgrade::ucNoFormat);
  EXPECT_EQ(Upgrade::CanUpgradeFile(MakeBare("text.lvp", "not a project").c_str()), Upgrade::ucNoFormat);
  EXPECT_EQ(Upgrade::CanUpgradeFile(MakePackage("empty.lvp", {{u"FileVersion", "{x}"}}).c_str()), Upgrade::ucNoFormat);

  // Custom data definitions alone count as current, and leave the version as it was.
  const std::vector<std::u16string> definitions = {MakeBare("defs.lvd", kDefinitions),
                                                   MakePackage("defs.lvp", {{u"CustomDataDef.xml", kDefinitions}})};
  for (const std::u16string& path : definitions) {
    EXPECT_EQ(Upgrade::CanUpgradeFile(path.c_str()), Upgrade::ucCurrent);
    std::u16string version = u"kept", format;
    Upgrade::GetFileVersion(path.c_str(), version, format);
    EXPECT_EQ(version, u"kept");
    EXPECT_EQ(format, u"20110228");
  }
}

TEST(UpgradeInterfaceTest, GetFileVersionReadsBothAttributes) {
  std::u16string version = u"x", format = u"y";
  Upgrade::GetFileVersion(MakePackage("v.lvp", {{u"Package.xml", ContentsXml("20070912", "2")}}).c_str(), version,
                          format);
  EXPECT_EQ(version, u"2");
  EXPECT_EQ(format, u"20070912");
  // Attributes that are absent read as empty; a file that is none keeps the strings.
  Upgrade::GetFileVersion(MakeBare("none.xml", ContentsXml(nullptr, nullptr)).c_str(), version, format);
  EXPECT_EQ(version, u"");
  EXPECT_EQ(format, u"");
  std::u16string kept = u"k", keptFormat = u"f";
  Upgrade::GetFileVersion(Path("absent.lvp").c_str(), kept, keptFormat);
  EXPECT_EQ(kept + keptFormat, u"kf");
}

// The version comes from the root's start tag alone: a package whose contents break off,
// or hold garbage, after it is still classified (its full read happens when it is opened).
TEST(UpgradeInterfaceTest, TheVersionIsReadFromTheRootStartTagAlone) {
  const std::string cut =
      "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<Package format=\"20070912\" version=\"2\"><Documents";
  std::u16string version, format;
  Upgrade::GetFileVersion(MakePackage("cut.lvp", {{u"Contents.xml", cut}}).c_str(), version, format);
  EXPECT_EQ(version, u"2");
  EXPECT_EQ(format, u"20070912");
  // A root whose start tag lies beyond the bytes read is found by reading the whole part.
  const std::string late = "<?xml version=\"1.0\"?><!--" + std::string(70000, 'x') + "--><Package format=\"2\"/>";
  EXPECT_EQ(Upgrade::CanUpgradeFile(MakePackage("late.lvp", {{u"Contents.xml", late}}).c_str()), Upgrade::ucUpgradable);
}

TEST(UpgradeInterfaceTest, LatestFormat) { EXPECT_EQ(Upgrade::GetLatestFormat(), u"20110228"); }

}  // namespace
