/*
 * Upgrades whole project files, zipped and bare, and checks the written package, the files left in
 * the upgrade folder and what a failed upgrade leaves behind. The fixture makes the process forget
 * its upgrade folder before each test, so that the first look at the folder empties it, while
 * later looks keep the files. The tests towards the end run the real steps and read the result
 * back through the package helpers or with outside programs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "upgrade/FileUpgrade.h"
#include "upgrade/PackageUpgrade.h"
#include "upgrade/Upgrade.h"
#include "upgrade/UpgradeFolder.h"
#include "upgrade/tests/OldFiles.h"

namespace {

using namespace upgradetest;
namespace fs = std::filesystem;

// No step runs for this format, so these tests see the package alone.
const std::string kOld = ContentsXml("20100801", "3", "<Documents count=\"0\"/>");

// Not a plain getter: the first call after ForgetUpgradeFolder deletes the files in the folder, so
// a test that plants files there takes the path first and forgets the folder afterwards.
std::string Folder() { return Upgrade::UpgradeFolder(); }

std::vector<std::string> FolderFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int Mode(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself, not at what it points to. Only the nine permission bits are
  // kept, and -1, which equals no mode, stands for a path that cannot be read.
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Flips a byte inside the stored data of the named part, so that reading it fails its CRC.
void DamagePart(const std::u16string& package, const std::string& part) {
  std::string bytes = lvtest::ReadAll(package);
  const std::size_t name = bytes.find(part);  // the local header's copy comes first
  ASSERT_NE(name, std::string::npos);
  // In a zip file's local header the name is followed by the extra field and then the data. With
  // no extra field, the name's position plus its length plus 2 is the third byte of the data, so
  // the header stays intact and the damage shows only when the part is read.
  const std::size_t data = name + part.size() + 2;
  bytes[data] = static_cast<char>(bytes[data] ^ 0x5A);
  lvtest::WriteAll(package, bytes);
}

class UpgradePackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Upgrade::ForgetUpgradeFolder();
    // This call does the emptying too, so each test starts without files from the one before.
    ASSERT_FALSE(Folder().empty());
  }
};

TEST_F(UpgradePackageTest, NewPackageHoldsRelatedPartsThenDocuments) {
  const std::u16string old = MakePackage("old.lvp", {{u"RelatedDocuments/{A}_b.txt", "second"},
                                                     {u"Package.xml", kOld},
                                                     {u"FileVersion", "{00000000-0000-0000-0000-000000000000}"},
                                                     {u"relateddocuments/{C}_c.txt", "other case"},
                                                     {u"RelatedDocuments/{B}_a.txt", "first"},
                                                     {u"CustomDataDef.xml", kDefinitions}});
  const std::u16string target = Path("new.lvp");
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str()));
  // Related parts keep their order and names and come before the contents. Package.xml is written
  // as Contents.xml, FileVersion is dropped, and so is the part under the lower-case
  // relateddocuments, because the prefix is matched with its case.
  EXPECT_EQ(PartNames(target),
            (std::vector<std::u16string>{u"RelatedDocuments/{A}_b.txt", u"RelatedDocuments/{B}_a.txt", u"Contents.xml",
                                         u"CustomDataDef.xml"}));
  EXPECT_EQ(PartText(target, u"RelatedDocuments/{A}_b.txt"), "second");
  xmlDoc* contents = ParseXML(PartText(target, u"Contents.xml").c_str(), -1);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(GetNodeAttrib(GetXMLRoot(contents), "format"), "20100801");
  FreeXMLDoc(contents);
  EXPECT_NE(PartText(target, u"CustomDataDef.xml").find("<Field name=\"a\"/>"), std::string::npos);

  // The related documents wait, extracted and private, in the upgrade folder.
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"{A}_b.txt", "{B}_a.txt"}));
  EXPECT_EQ(lvtest::ReadAll(Folder() + "{B}_a.txt"), "first");
  EXPECT_EQ(Mode(Folder() + "{A}_b.txt"), 0600);
  EXPECT_EQ(Mode(Folder().substr(0, Folder().size() - 1)), 0700);
  EXPECT_EQ(Folder(), groundwork::UpgradeRelatedFilesFolder() + "/");
}

TEST_F(UpgradePackageTest, BareFileBecomesPackage) {
  const std::u16string old = MakeBare("old.xml", kOld);
  const std::u16string target = Path("bare.lvp");
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str()));
  EXPECT_EQ(PartNames(target), (std::vector<std::u16string>{u"Contents.xml"}));
  EXPECT_EQ(lvtest::ReadAll(old), kOld);
  EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(UpgradePackageTest, TargetIsReplacedOnlyByACompletePackage) {
  const std::u16string old = MakePackage("old.lvp", {{u"Contents.xml", kOld}});
  const std::u16string target = MakeBare("existing.lvp", "earlier");
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str()));
  EXPECT_EQ(PartNames(target), (std::vector<std::u16string>{u"Contents.xml"}));
  // The old file itself as the target.
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), old.c_str()));
  EXPECT_EQ(PartNames(old), (std::vector<std::u16string>{u"Contents.xml"}));

  // Nothing reaches the target when the upgrade fails.
  struct Case {
    const char* what;
    std::u16string source;
  };
  // The damaged part comes first and the contents are whole, so the failed check of a related part
  // is the one thing that can make this case fail.
  const std::u16string damagedRelated = MakePackage(
      "crc.lvp", {{u"RelatedDocuments/{A}_x.txt", std::string(4000, 'r') + "unique tail"}, {u"Contents.xml", kOld}});
  DamagePart(damagedRelated, "RelatedDocuments/{A}_x.txt");
  // Each source fails for another reason: nothing to upgrade, a format above the latest, no
  // project, elements left open, a part that cannot be read. A file already at the latest format
  // counts as a failure and is not simply copied.
  const std::vector<Case> failures = {
      {"current", MakePackage("current.lvp", {{u"Contents.xml", ContentsXml("20110228", "3")}})},
      {"too new", MakeBare("new.xml", ContentsXml("20990101", "3"))},
      {"no project", MakeBare("none.txt", "plain")},
      {"damaged contents", MakeBare("damaged.xml", ContentsXml("20100801", "3", "<Documents><Open>"))},
      {"related part fails its check", damagedRelated},
  };
  for (const Case& c : failures) {
    lvtest::WriteAll(target, "earlier");
    EXPECT_FALSE(Upgrade::UpgradeFile(c.source.c_str(), target.c_str())) << c.what;
    EXPECT_EQ(lvtest::ReadAll(target), "earlier") << c.what;
  }
  // A target that cannot be written.
  const std::u16string unreachable = Path("no-such-folder/x/new.lvp");
  // Removes the folder that would hold the target, if there is one, so the package has nowhere to
  // go.
  fs::remove_all(fs::path(groundwork::ToUtf8(unreachable)).parent_path());
  EXPECT_FALSE(Upgrade::UpgradeFile(old.c_str(), unreachable.c_str()));
  EXPECT_FALSE(fs::exists(groundwork::ToUtf8(unreachable)));
  // No partial packages are left beside the target.
  for (const auto& entry : fs::directory_iterator(fs::path(groundwork::ToUtf8(target)).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".lvp."), std::string::npos) << entry.path();
}

TEST_F(UpgradePackageTest, PartNamesNeverChoosePathsOutsideTheFolder) {
  const std::u16string old = MakePackage("names.lvp", {{u"RelatedDocuments/../../escaped.txt", "a"},
                                                       {u"RelatedDocuments/sub/inner.txt", "b"},
                                                       {u"RelatedDocuments/..", "c"},
                                                       {u"RelatedDocuments/", "d"},
                                                       {u"RelatedDocuments/back\\slash.txt", "e"},
                                                       {u"RelatedDocuments/ctl\x01.txt", "f"},
                                                       {u"RelatedDocuments/" + std::u16string(256, u'n'), "g"},
                                                       {u"RelatedDocuments/ok.txt", "h"},
                                                       {u"Contents.xml", kOld}});
  const std::u16string target = Path("names-new.lvp");
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str()));
  // Every part travels; only the single safe name is extracted.
  EXPECT_EQ(PartNames(target).size(), 9u);
  // Refused are two names with a slash, "..", the empty name, a backslash, a control character and
  // 256 letters, one byte over the limit of 255.
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"ok.txt"}));
  // Folder() ends in a slash, so the first parent_path only strips that and the second goes one
  // level up. From the folder, ../../escaped.txt would land two levels up, the path checked last;
  // the level between is checked as well.
  const fs::path parent = fs::path(Folder()).parent_path().parent_path();
  EXPECT_FALSE(fs::exists(parent / "escaped.txt"));
  EXPECT_FALSE(fs::exists(parent.parent_path() / "escaped.txt"));
}

TEST_F(UpgradePackageTest, StaleFilesOfAnEndedProcessAreRemoved) {
  const std::string folder = Folder();
  lvtest::WriteAll(folder + "stale.txt", "from an ended process with the same id");
  // A link under the name of a part about to be extracted. Were it followed, the write would reach
  // the file it points to.
  fs::create_symlink("/etc/passwd", folder + "ok.txt");
  // Stands for a new process: the next use of the folder, inside UpgradeFile, empties it, which
  // takes away both the stale file and the link.
  Upgrade::ForgetUpgradeFolder();
  const std::u16string old = MakePackage("stale.lvp", {{u"RelatedDocuments/ok.txt", "new"}, {u"Contents.xml", kOld}});
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), Path("stale-new.lvp").c_str()));
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"ok.txt"}));
  EXPECT_FALSE(fs::is_symlink(folder + "ok.txt"));
  EXPECT_EQ(lvtest::ReadAll(folder + "ok.txt"), "new");
  // A second upgrade of the same process keeps what the first left, replacing same names.
  const std::u16string again =
      MakePackage("again.lvp",
                  {{u"RelatedDocuments/ok.txt", "newer"}, {u"RelatedDocuments/two.txt", "2"}, {u"Contents.xml", kOld}});
  ASSERT_TRUE(Upgrade::UpgradeFile(again.c_str(), Path("again-new.lvp").c_str()));
  EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"ok.txt", "two.txt"}));
  EXPECT_EQ(lvtest::ReadAll(folder + "ok.txt"), "newer");
}

TEST_F(UpgradePackageTest, UpgradeToATargetBelowTheFileRunsNothing) {
  const std::u16string old = MakeBare("below.xml", kOld);
  const std::u16string target = Path("below.lvp");
  // One target format earlier than the file's, and three texts that are not whole numbers. None is
  // an error: the package is written, and the contents keep the format 20100801.
  for (const char16_t* format : {u"20070606", u"abc", u"", u"20070606.5"}) {
    ASSERT_TRUE(Upgrade::UpgradeFileTo(old.c_str(), target.c_str(), format));
    EXPECT_NE(PartText(target, u"Contents.xml").find("format=\"20100801\""), std::string::npos);
  }
}

TEST_F(UpgradePackageTest, WritePackageDocumentsWithAPackageOfItsOwn) {
  xmlDoc* contents = ParseXML(kOld.c_str(), -1);
  xmlDoc* definitions = ParseXML(kDefinitions.c_str(), -1);
  const std::u16string target = Path("own.lvp");
  // With null as the last argument the function makes the package at the path itself. The
  // documents stay with the caller, which uses contents for a second call and frees both at the
  // end.
  EXPECT_TRUE(Upgrade::WritePackageDocuments(target.c_str(), contents, definitions, nullptr));
  EXPECT_EQ(PartNames(target), (std::vector<std::u16string>{u"Contents.xml", u"CustomDataDef.xml"}));
  // Below a file, no package can be made.
  const std::u16string blocked = MakeBare("blocker", "a file") + u"/own.lvp";
  EXPECT_FALSE(Upgrade::WritePackageDocuments(blocked.c_str(), contents, nullptr, nullptr));
  FreeXMLDoc(contents);
  FreeXMLDoc(definitions);
}

TEST_F(UpgradePackageTest, EndToEndFromTheFirstFormat) {
  // A related document held inside the contents: its data sits in the DOCUMENT storage, its name
  // in Link. The upgrade is expected to turn it into a part of its own.
  const std::string embedded =
      "<Project><Document><PropertyMap><PropertyMap><Propertys count='0'/></PropertyMap></PropertyMap>"
      "<Documents><Related classtype='4A950BB7-B82D-4f18-B805-36ACCA40D6D9' "
      "oid='{0A1B2C3D-0000-1111-2222-333344445555}'>"
      "<InternalStorage>true</InternalStorage><Link>C:\\Docs\\plan.doc</Link><Document><Storages count='1'><Storage>"
      "<Name>DOCUMENT</Name><Data><![CDATA[aGVsbG8=]]></Data></Storage></Storages></Document></Related></Documents>"
      "</Document></Project>";
  const std::u16string old = MakePackage("format2.lvp", {{u"RelatedDocuments/{B}_old.txt", "old"},
                                                         {u"Contents.xml", ContentsXml("2", "2", embedded)},
                                                         {u"CustomDataDef.xml", kDefinitions}});
  EXPECT_EQ(Upgrade::CanUpgradeFile(old.c_str()), Upgrade::ucUpgradable);
  const std::u16string target = Path("format2-new.lvp");
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str()));
  // The new part is named by the oid, an underscore and the last component of the Windows path, so
  // C:\Docs\plan.doc gives plan.doc. It follows the related part that the old package already had.
  EXPECT_EQ(PartNames(target),
            (std::vector<std::u16string>{u"RelatedDocuments/{B}_old.txt",
                                         u"RelatedDocuments/{0A1B2C3D-0000-1111-2222-333344445555}_plan.doc",
                                         u"Contents.xml", u"CustomDataDef.xml"}));
  EXPECT_EQ(Upgrade::CanUpgradeFile(target.c_str()), Upgrade::ucCurrent);
  std::u16string version, format;
  Upgrade::GetFileVersion(target.c_str(), version, format);
  EXPECT_EQ(version + u" " + format, u"3 20110228");
  const std::string contents = PartText(target, u"Contents.xml");
  // The search minds case, so RelatedDocuments or Document does not match; the storage itself must
  // be gone once its data is a part.
  EXPECT_EQ(contents.find("DOCUMENT"), std::string::npos);
  EXPECT_NE(contents.find("\\View\\CapabilityMetrics"), std::string::npos);
  EXPECT_EQ(FolderFiles(),
            (std::vector<std::string>{"{0A1B2C3D-0000-1111-2222-333344445555}_plan.doc", "{B}_old.txt"}));

  // A stop on the way: "20070606" ends after the step that produces it.
  ASSERT_TRUE(Upgrade::UpgradeFileTo(old.c_str(), target.c_str(), u"20070606"));
  Upgrade::GetFileVersion(target.c_str(), version, format);
  // The format has moved on from 2 while the version is still 2; it becomes 3 in a later step.
  EXPECT_EQ(version + u" " + format, u"2 20070606");
}

TEST_F(UpgradePackageTest, MinimalFileOfEveryFormat) {
  std::vector<int> formats;
  for (const auto& step : Upgrade::CFileUpgrade::Instance().GetCases()) formats.push_back(step.fromFormat);
  // Of these, 20100801 lies above the start of the last step and must come out unchanged; the
  // other three must reach the latest format.
  formats.insert(formats.end(), {20060801, 20061127, 20061128, 20100801});
  const std::u16string target = Path("every.lvp");
  for (const int format : formats) {
    const std::string text = std::to_string(format);
    const std::u16string old = MakeBare("every.xml", ContentsXml(text.c_str(), format >= 20070918 ? "3" : "2"));
    ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str())) << format;
    std::u16string version, result;
    Upgrade::GetFileVersion(target.c_str(), version, result);
    // Formats above the last step's start run no step and keep their attributes.
    EXPECT_EQ(result, format > 20100712 ? groundwork::FromUtf8(text) : u"20110228") << format;
    EXPECT_EQ(version, u"3") << format;
  }
}

TEST_F(UpgradePackageTest, OutsideToolsAcceptThePackage) {
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint") || !lvtest::RequireTool("python3")) return;
  // The stylesheet has a CDATA section of its own, whose end would also end the outer one. It is
  // therefore split: the first outer section ends after "]]", the second begins with ">", and
  // joined they give "]]>" back.
  const std::string form =
      "<Form><Document><Storages count='1'><Storage><Name>contents-xslt</Name><Data><![CDATA[<xsl:stylesheet "
      "xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='urn:clv'><script><![CDATA[if (a<b) "
      "f();]]]]><![CDATA["
      "></script><a clv:control='text'/></xsl:stylesheet>]]></Data></Storage></Storages></Document></Form>";
  const std::u16string old = MakePackage("tools.lvp", {{u"RelatedDocuments/{A}_b.txt", "b"},
                                                       {u"Contents.xml", ContentsXml("2", "2", form)},
                                                       {u"CustomDataDef.xml", kDefinitions}});
  const std::u16string target = Path("tools-new.lvp");
  ASSERT_TRUE(Upgrade::UpgradeFile(old.c_str(), target.c_str()));
  const std::string quoted = lvtest::ShellQuoted(groundwork::ToUtf8(target));
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + quoted).status, 0);
  EXPECT_EQ(
      lvtest::RunTool("python3 -c 'import sys, zipfile; print(\",\".join(zipfile.ZipFile(sys.argv[1]).namelist()))' " +
                      quoted),
      "RelatedDocuments/{A}_b.txt,Contents.xml,CustomDataDef.xml\n");
  const std::string contents = lvtest::Scratch("upgrade/tools-contents.xml");
  lvtest::WriteAll(contents, PartText(target, u"Contents.xml"));
  const std::string quotedContents = lvtest::ShellQuoted(contents);
  EXPECT_EQ(lvtest::RunTool("xmllint --xpath 'string(/Package/@format)' " + quotedContents), "20110228\n");
  EXPECT_EQ(lvtest::RunTool("xmllint --xpath 'string(/Package/@version)' " + quotedContents), "3\n");
  // The rewritten stylesheet, read back whole by another parser, and checked by xmllint.
  const std::string stylesheet = lvtest::Scratch("upgrade/tools-stylesheet.xml");
  // Joins the text of the first Data element as the outside parser sees it, saves it and parses it
  // again. It prints the script text and the class of the a element, which had none in the input.
  const std::string script =
      "import sys, xml.dom.minidom as m\n"
      "d = m.parse(sys.argv[1]).getElementsByTagName('Data')[0]\n"
      "text = ''.join(n.data for n in d.childNodes)\n"
      "open(sys.argv[2], 'w').write(text)\n"
      "s = m.parseString(text.encode())\n"
      "print(s.getElementsByTagName('script')[0].firstChild.data, "
      "s.getElementsByTagName('a')[0].getAttribute('class'))\n";
  lvtest::WriteAll(lvtest::Scratch("upgrade/storage.py"), script);
  // The script text has come through the split whole, and textbox is the class that the upgrade
  // set for clv:control='text'.
  EXPECT_EQ(lvtest::RunTool("python3 " + lvtest::ShellQuoted(lvtest::Scratch("upgrade/storage.py")) + " " +
                            quotedContents + " " + lvtest::ShellQuoted(stylesheet)),
            "if (a<b) f(); textbox\n");
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(stylesheet)).status, 0);
}

}  // namespace
