#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "groundwork/FileUtil.h"
#include "groundwork/LVFileHelper.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "testkit/TestFiles.h"

using groundwork::FromUtf8;

namespace {

constexpr const char* kContents = "<?xml version=\"1.0\"?>\n<Package><Project name=\"A\"/></Package>\n";
constexpr const char* kDefinitions = "<DataDefinitions><Item id=\"1\"/></DataDefinitions>";
constexpr const char* kVersion = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

using Parts = std::vector<std::pair<std::u16string, std::string>>;

std::u16string MakePackage(const std::string& name, const Parts& parts) {
  const std::string path = lvtest::Scratch(name);
  std::filesystem::remove(path);
  groundwork::CZip zip;
  EXPECT_TRUE(zip.Open(FromUtf8(path).c_str(), false));
  for (const auto& [part, bytes] : parts) zip.AddPart(part.c_str(), bytes.data(), static_cast<unsigned>(bytes.size()));
  EXPECT_TRUE(zip.Close());
  return FromUtf8(path);
}

std::u16string MakeFile(const std::string& name, const std::string& content) {
  lvtest::WriteAll(lvtest::Scratch(name), content);
  return FromUtf8(lvtest::Scratch(name));
}

// The name of the root of a document, which the test then frees.
std::string RootOf(_xmlDoc* doc) {
  if (!doc) return "<null>";
  std::string name = GetNodeName(GetXMLRoot(doc));
  if (_xmlNode* first = GetXMLRoot(doc)->children) name += "/" + GetNodeName(first);
  FreeXMLDoc(doc);
  return name;
}

std::size_t TempFileCount() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(groundwork::ToUtf8(groundwork::GetTempFileDir()))) {
    (void)entry;
    ++count;
  }
  return count;
}

// Overwrites the 32-bit field at `offset` of the first central directory entry.
void PatchCentralEntry(const std::u16string& path, std::size_t offset, uint32_t value) {
  const std::string file = groundwork::ToUtf8(path);
  std::string bytes = lvtest::ReadAll(file);
  const std::size_t entry = bytes.find("PK\x01\x02");
  ASSERT_NE(entry, std::string::npos);
  for (int i = 0; i < 4; ++i) bytes[entry + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  lvtest::WriteAll(file, bytes);
}

}  // namespace

TEST(LVFileHelperTest, ReadsThePartsOfAPackage) {
  // A package named like XML is still a package.
  const std::u16string path = MakePackage("server.xml", {{u"Contents.xml", kContents},
                                                         {u"RelatedDocuments/{1}_a.txt", "related"},
                                                         {u"FileVersion", kVersion},
                                                         {u"CustomDataDef.xml", kDefinitions}});
  CLVFileHelper file;
  ASSERT_TRUE(file.Open(path.c_str()));
  EXPECT_TRUE(file.IsZipped());
  EXPECT_EQ(file.GetPartIndex(CLVFileHelper::xffContents), 0);
  EXPECT_EQ(file.GetPartIndex(CLVFileHelper::xffFileVersion), 2);
  EXPECT_EQ(file.GetPartIndex(static_cast<CLVFileHelper::EXmlFileFormat>(3)), -1);
  EXPECT_FALSE(file.HasXmlDoc(static_cast<CLVFileHelper::EXmlFileFormat>(-1)));

  const std::size_t tempFiles = TempFileCount();
  bool recovered = true;
  EXPECT_EQ(RootOf(file.GetXmlDoc(CLVFileHelper::xffContents, &recovered)), "Package/Project");
  EXPECT_FALSE(recovered);
  EXPECT_EQ(RootOf(file.GetXmlDoc(CLVFileHelper::xffCustomDataDef)), "DataDefinitions/Item");
  EXPECT_EQ(TempFileCount(), tempFiles) << "the scratch files are deleted";

  std::string text = "before";
  file.GetXml(CLVFileHelper::xffFileVersion, text);
  EXPECT_EQ(text, kVersion);
  file.GetXml(CLVFileHelper::xffCustomDataDef, text);
  EXPECT_EQ(text, kDefinitions);
}

TEST(LVFileHelperTest, PackageXmlWinsAndUnknownPartsAreAbsent) {
  const std::u16string both =
      MakePackage("both.lvp", {{u"Contents.xml", kContents}, {u"Package.xml", "<Package><Preferred/></Package>"}});
  CLVFileHelper file;
  ASSERT_TRUE(file.Open(both.c_str()));
  EXPECT_EQ(RootOf(file.GetXmlDoc(CLVFileHelper::xffContents)), "Package/Preferred");
  std::string text = "kept";
  file.GetXml(CLVFileHelper::xffFileVersion, text);
  EXPECT_EQ(text, "kept") << "the desktop edition writes no marker";

  const std::u16string other = MakePackage("other.lvp", {{u"readme.txt", "x"}});
  ASSERT_TRUE(file.Open(other.c_str()));
  EXPECT_TRUE(file.IsZipped());
  for (auto kind : {CLVFileHelper::xffContents, CLVFileHelper::xffCustomDataDef, CLVFileHelper::xffFileVersion}) {
    EXPECT_FALSE(file.HasXmlDoc(kind));
    EXPECT_EQ(file.GetPartIndex(kind), -1);
    EXPECT_EQ(file.GetXmlDoc(kind), nullptr);
  }
}

TEST(LVFileHelperTest, ReadsBareXmlByItsRoot) {
  // Bare XML named like a project is still bare XML.
  const std::u16string contents = MakeFile("bare.lvp", kContents);
  CLVFileHelper file;
  ASSERT_TRUE(file.Open(contents.c_str()));
  EXPECT_FALSE(file.IsZipped());
  EXPECT_TRUE(file.HasXmlDoc(CLVFileHelper::xffContents));
  EXPECT_FALSE(file.HasXmlDoc(CLVFileHelper::xffCustomDataDef));
  EXPECT_FALSE(file.HasXmlDoc(CLVFileHelper::xffFileVersion));
  for (auto kind : {CLVFileHelper::xffContents, CLVFileHelper::xffCustomDataDef, CLVFileHelper::xffFileVersion})
    EXPECT_EQ(file.GetPartIndex(kind), -1);
  _xmlDoc* first = file.GetXmlDoc(CLVFileHelper::xffContents);
  _xmlDoc* second = file.GetXmlDoc(CLVFileHelper::xffContents);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(RootOf(first), "Package/Project");
  EXPECT_EQ(RootOf(second), "Package/Project");
  EXPECT_EQ(file.GetXmlDoc(CLVFileHelper::xffCustomDataDef), nullptr);

  const std::u16string definitions = MakeFile("bare.lvd", kDefinitions);
  ASSERT_TRUE(file.Open(definitions.c_str()));
  EXPECT_TRUE(file.HasXmlDoc(CLVFileHelper::xffCustomDataDef));
  std::string text;
  file.GetXml(CLVFileHelper::xffCustomDataDef, text);
  EXPECT_EQ(text, kDefinitions);
  text = "kept";
  file.GetXml(CLVFileHelper::xffContents, text);
  EXPECT_EQ(text, "kept");
  file.Init();
  EXPECT_FALSE(file.HasXmlDoc(CLVFileHelper::xffCustomDataDef));
}

TEST(LVFileHelperTest, RefusesOtherFiles) {
  const std::u16string cases[] = {
      MakeFile("lower.lvp", "<package/>"),
      MakeFile("other-root.lvp", "<Project/>"),
      MakeFile("text.lvp", "neither zip nor XML"),
      FromUtf8(lvtest::Scratch("no-such-file.lvp")),
  };
  for (const std::u16string& path : cases) {
    CLVFileHelper file;
    EXPECT_FALSE(file.Open(path.c_str())) << groundwork::ToUtf8(path);
    EXPECT_FALSE(file.IsZipped());
    EXPECT_FALSE(file.HasXmlDoc(CLVFileHelper::xffContents));
    EXPECT_EQ(file.GetXmlDoc(CLVFileHelper::xffContents), nullptr);
  }
}

TEST(LVFileHelperTest, PartsThatFailTheirCrcCheckAreNotHandedOut) {
  const std::u16string path = MakePackage("damaged.lvp", {{u"FileVersion", kVersion}, {u"Contents.xml", kContents}});
  // Every part's CRC, in its local and its central header alike, no longer fits its bytes.
  std::string bytes = lvtest::ReadAll(groundwork::ToUtf8(path));
  for (const auto& [signature, offset] : {std::pair<std::string, std::size_t>{"PK\x03\x04", 14}, {"PK\x01\x02", 16}})
    for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
      bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ 0x5A);
  lvtest::WriteAll(groundwork::ToUtf8(path), bytes);

  CLVFileHelper file;
  ASSERT_TRUE(file.Open(path.c_str()));
  std::string text = "kept";
  file.GetXml(CLVFileHelper::xffFileVersion, text);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(file.GetXmlDoc(CLVFileHelper::xffContents), nullptr);
}

TEST(LVFileHelperTest, OversizedPartsAreRefusedBeforeAllocation) {
  for (uint32_t claimed : {0x80000000u, 0x50000000u, 0xFFFFFFF0u}) {
    const std::u16string path = MakePackage("huge.lvp", {{u"CustomDataDef.xml", kDefinitions}});
    PatchCentralEntry(path, 24, claimed);  // the uncompressed size
    CLVFileHelper file;
    ASSERT_TRUE(file.Open(path.c_str()));
    std::string text = "kept";
    file.GetXml(CLVFileHelper::xffCustomDataDef, text);
    EXPECT_EQ(text, "kept") << claimed;
  }
}

// A part of a quarter million tiny elements packed into a few kilobytes is text, but no
// document: its tree would take some thirty times its markup (the expansion rule itself
// is the zip reader's).
TEST(LVFileHelperTest, PartsPackingTooManyNodesAreNoDocument) {
  std::string tiny = "<Package>";
  for (int i = 0; i < 300000; ++i) tiny += "<a/>";
  tiny += "</Package>";
  const std::u16string path = MakePackage("tiny.lvp", {{u"Contents.xml", tiny}});
  CLVFileHelper file;
  ASSERT_TRUE(file.Open(path.c_str()));
  std::string text;
  file.GetXml(CLVFileHelper::xffContents, text);
  EXPECT_EQ(text.size(), tiny.size());
  EXPECT_EQ(file.GetXmlDoc(CLVFileHelper::xffContents), nullptr);
}

TEST(LVFileHelperTest, DamagedXmlIsRecoveredWithAWarning) {
  const std::string truncated = lvtest::ReadAll(lvtest::DataFile("truncated.xml"));
  std::string package = "<Package>" + truncated.substr(truncated.find("<Project"));
  const std::u16string path = MakePackage("truncated.lvp", {{u"Contents.xml", package}});
  CLVFileHelper file;
  ASSERT_TRUE(file.Open(path.c_str()));
  bool recovered = false;
  EXPECT_EQ(RootOf(file.GetXmlDoc(CLVFileHelper::xffContents, &recovered)), "Package/Project");
  EXPECT_TRUE(recovered);
}
