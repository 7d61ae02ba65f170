/*
 * Exercises reading a document's template key and summary from a package or a bare XML file, and
 * the cache that spares a second reading. Open fills the static map m_mapDocProps, keyed by path,
 * and answers from it while the file time is unchanged; SaveCacheFile and LoadCacheFile carry that
 * map to disk and back. Because the map outlives each object, the fixture clears it before and
 * after each test, and loops that rewrite one file clear it themselves. The helpers build the
 * contents, write it packed or plain, and turn dates into day counts for comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/document/DocumentProperties.h"
#include "groundwork/DateUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/DateTime.h"
#include "testkit/TestDateTime.h"
#include "testkit/TestFiles.h"

namespace {

std::u16string U16(const std::string& text) { return groundwork::FromUtf8(text); }

// Contents as the package writer stores a tool document with its summary.
std::string Contents(const std::string& summary, const std::string& templateKey = "TK-1") {
  // The declaration and its line break take 22 characters, 21 and 1; tests that put a document
  // type after it cut them off with substr(22), so the two must change together.
  return "<?xml version=\"1.0\"?>\n<Project><Classes/><Document id=\"1\"><TemplateKey>" + templateKey +
         "</TemplateKey><Other>x</Other>" + summary + "</Document></Project>";
}

// The text is escaped twice. Parsing turns &amp;lt; into &lt;, which is what the category keeps;
// the description is decoded once more and ends as a plain less-than sign.
const std::string kFullSummary =
    "<Summary id=\"2\"><CreatedBy>Ann</CreatedBy><Created>2023-03-14 15:30:00</Created>"
    "<ModifiedBy>Bob</ModifiedBy><Category>a &amp;lt; b</Category><Keywords>k</Keywords>"
    "<Description>x &amp;lt; y &amp;amp; z</Description><Comments>c</Comments></Summary>";

class DocumentPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDocumentProperties::m_mapDocProps.clear();
    // HOME must be set, since std::string cannot be built from a null pointer.
    folder = U16(std::getenv("HOME")) + u"/docprops/";
    groundwork::CreateFolder(folder);
  }
  void TearDown() override { CDocumentProperties::m_mapDocProps.clear(); }

  std::u16string WritePlain(const char* name, const std::string& text) {
    const std::u16string path = folder + U16(name);
    lvtest::WriteAll(path, text);
    return path;
  }
  // A package whose first part is `first` (when given) and which holds the contents.
  std::u16string WritePackage(const char* name, const std::string& contents, const char* first = nullptr) {
    const std::u16string path = folder + U16(name);
    groundwork::CZip zip;
    EXPECT_TRUE(zip.Open(path.c_str(), false));
    // The four bytes are no real image; the part is there to stand before the contents, so that a
    // reader taking the first part would fail.
    if (first) zip.AddPart(U16(first).c_str(), "junk", 4);
    zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size()));
    zip.Close();
    return path;
  }

  std::u16string folder;
};

// Gives a date as a day count with the time as its fraction: 14 March 2023, 15:30 is about
// 44999.6458, because 15.5 / 24 is 0.6458.
double Date(int y, int mo, int d, int h = 0, int mi = 0) {
  const SYSTEMTIME t = lvtest::MakeSystemTime(y, mo, d, h, mi);
  DATE value = 0;
  platform::SystemTimeToVariantTime(&t, &value);
  return value;
}

// The contents is found by name even when another part comes first; the description
// alone has its character references turned back.
TEST_F(DocumentPropertiesTest, PackageYieldsKeyAndSummary) {
  for (const char* first : {static_cast<const char*>(nullptr), "Thumbnail.png"}) {
    SCOPED_TRACE(first ? first : "contents first");
    // Both passes write the same path within moments, so without this the second could be answered
    // from the first one's cache entry.
    CDocumentProperties::m_mapDocProps.clear();
    const std::u16string path = WritePackage("full.lvt", Contents(kFullSummary), first);
    CDocumentProperties props;
    ASSERT_TRUE(props.Open(path.c_str()));
    EXPECT_EQ(std::u16string(props.GetTemplateKey()), u"TK-1");
    EXPECT_EQ(std::u16string(props.GetCreatedBy()), u"Ann");
    // The tolerance is in days: 1e-6 is a little under a tenth of a second, enough for the
    // rounding of the time fraction.
    EXPECT_NEAR(props.GetCreated(), Date(2023, 3, 14, 15, 30), 1e-6);
    EXPECT_EQ(std::u16string(props.GetCategory()), u"a &lt; b");
    EXPECT_EQ(std::u16string(props.GetKeywords()), u"k");
    EXPECT_EQ(std::u16string(props.GetDescription()), u"x < y & z");
  }
}

// The summary may lie beyond the first chunk of a large package that is read.
TEST_F(DocumentPropertiesTest, SummaryFarIntoALargePackageIsFound) {
  // 300,000 characters push the summary far from the start, so a reader that stopped after one
  // small read would find the key but no summary.
  const std::string filler = "<Filler>" + std::string(300000, 'f') + "</Filler>";
  const std::u16string path = WritePackage("large.lvt", Contents(filler + kFullSummary));
  CDocumentProperties props;
  ASSERT_TRUE(props.Open(path.c_str()));
  EXPECT_EQ(std::u16string(props.GetDescription()), u"x < y & z");

  // A description cut by a chunk boundary is read whole.
  const std::string longText(200000, 'd');
  const std::u16string cut =
      WritePackage("cut.lvt", Contents("<Summary><Description>" + longText + "</Description></Summary>"));
  CDocumentProperties cutProps;
  ASSERT_TRUE(cutProps.Open(cut.c_str()));
  EXPECT_EQ(std::u16string(cutProps.GetDescription()).size(), longText.size());
}

TEST_F(DocumentPropertiesTest, WalkEndsAndSkipsAsStored) {
  // Each case gives a contents and what must have been gathered when the walk stopped.
  struct Case {
    const char* name;
    std::string contents;
    const char16_t* key;
    const char16_t* createdBy;
    const char16_t* description;
  };
  const Case cases[] = {
      {"empty description ends the walk",
       Contents("<Summary><CreatedBy>Ann</CreatedBy><Description></Description><Keywords>late</Keywords></Summary>"),
       u"TK-1", u"Ann", u""},
      {"no summary", Contents(""), u"TK-1", u"", u""},
      {"CDATA is not taken", Contents("<Summary><CreatedBy><![CDATA[Ann]]></CreatedBy></Summary>"), u"TK-1", u"", u""},
      {"broken after the creator",
       Contents("<Summary><CreatedBy>Ann</CreatedBy><Filler>" + std::string(100000, 'f') +
                "</Filler><Category>c</Summary>"),
       u"TK-1", u"Ann", u""},
      {"not XML", "plain words", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file. OpenImpl is therefore called directly, as Open takes
    // times within a second as equal and could answer with an earlier case.
    const std::u16string path = WritePlain("case.xml", c.contents);
    CDocumentProperties props;
    // Even broken XML and plain words give true: what was read before the error is kept. In the
    // broken case 100,000 characters of filler keep the creator well ahead of the faulty end tag.
    ASSERT_TRUE(props.OpenImpl(path.c_str()));
    EXPECT_EQ(std::u16string(props.GetTemplateKey()), c.key);
    EXPECT_EQ(std::u16string(props.GetCreatedBy()), c.createdBy);
    EXPECT_EQ(std::u16string(props.GetDescription()), c.description);
    // This matters for the first case, whose keywords lie after the empty description that ends
    // the walk.
    EXPECT_EQ(std::u16string(props.GetKeywords()), u"");
    EXPECT_EQ(props.GetCreated(), 0);
  }
}

// Contents whose DTD declares entities are refused as damaged, packaged or bare.
TEST_F(DocumentPropertiesTest, ContentsThatDeclareEntitiesAreRefused) {
  // The entity b expands to two copies of a, so an accepted file would give lollol as its creator;
  // the refusal must come before that.
  const std::string declaring =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;\">]>" +
      Contents("<Summary><CreatedBy>&b;</CreatedBy><Description>d</Description></Summary>").substr(22);
  CDocumentProperties props;
  EXPECT_FALSE(props.Open(WritePackage("declaring.lvt", declaring).c_str()));
  EXPECT_FALSE(props.Open(WritePlain("declaring.xml", declaring).c_str()));
  // A refused file leaves no entry, so a later Open cannot find a half-read result.
  EXPECT_TRUE(CDocumentProperties::m_mapDocProps.empty());
  EXPECT_EQ(std::u16string(props.GetCreatedBy()), u"");
  // A document type without entities is no reason to refuse.
  const std::string plain =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [<!ELEMENT Project ANY>]>" +
      Contents("<Summary><CreatedBy>Ann</CreatedBy><Description>d</Description></Summary>").substr(22);
  EXPECT_TRUE(props.Open(WritePlain("plain-doctype.xml", plain).c_str()));
  EXPECT_EQ(std::u16string(props.GetCreatedBy()), u"Ann");
}

// An element with more than 1000 attributes before the summary is refused before it
// reaches the library, packaged or bare; up to the limit the summary is read.
TEST_F(DocumentPropertiesTest, ContentsBeyondTheMarkupLimitsAreRefused) {
  for (const int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    std::string element = "<Other";
    // The names run a0, a1 and so on because XML forbids two attributes of one name in an element;
    // a repeat would fail for that reason instead of the limit.
    for (int i = 0; i < count; ++i) element += " a" + std::to_string(i) + "=\"\"";
    const std::string contents = Contents(element + "/>" + kFullSummary);
    // Both counts use the same two file names, so the entries of the accepted 1000 could otherwise
    // answer for the refused 1001.
    CDocumentProperties::m_mapDocProps.clear();
    CDocumentProperties props;
    EXPECT_EQ(props.Open(WritePackage("attributes.lvt", contents).c_str()), count == 1000);
    EXPECT_EQ(props.Open(WritePlain("attributes.xml", contents).c_str()), count == 1000);
  }
}

// A contents part that packs densely, as the writer packs long runs of one text (here 1,000
// : 1 beyond the first 16 MiB), still gives its summary.
TEST_F(DocumentPropertiesTest, DenselyPackedContentsStillGiveTheirSummary) {
  // 24 << 20 is 25,165,824 spaces, so 8 MiB of the contents lie beyond the first 16. They follow
  // the summary inside the document element.
  const std::string contents = Contents(kFullSummary + std::string(24 << 20, ' '));
  CDocumentProperties props;
  EXPECT_TRUE(props.Open(WritePackage("dense.lvt", contents).c_str()));
  EXPECT_FALSE(CDocumentProperties::m_mapDocProps.empty());
}

TEST_F(DocumentPropertiesTest, UnreadableSourcesGiveFalseAndLeaveTheCache) {
  CDocumentProperties props;
  EXPECT_FALSE(props.Open((folder + u"missing.lvt").c_str()));
  // A folder is no readable source either, and the package below has a contents part of zero
  // bytes. Unlike the plain words above, all three give false.
  EXPECT_FALSE(props.Open(folder.c_str()));
  const std::u16string empty = WritePackage("empty.lvt", "");
  EXPECT_FALSE(props.Open(empty.c_str()));
  EXPECT_TRUE(CDocumentProperties::m_mapDocProps.empty());
}

// Current means the same time to within a second: a time that went back, or a file that
// is gone, is not answered from the cache.
TEST_F(DocumentPropertiesTest, CacheAnswersOnlyForAnUnchangedFile) {
  const std::u16string path = WritePlain("t.xml", Contents(kFullSummary));
  const double time = groundwork::FileGetTime(path);
  {
    CDocumentProperties props;
    ASSERT_TRUE(props.Open(path.c_str()));
  }
  // A changed cache entry shows whether Open used the cache.
  CDocumentProperties::m_mapDocProps[path].CreatedBy = u"cached";
  auto creator = [&] {
    CDocumentProperties props;
    const bool ok = props.Open(path.c_str());
    return ok ? std::u16string(props.GetCreatedBy()) : u"<false>";
  };
  EXPECT_EQ(creator(), u"cached");
  // Another spelling of the path is another entry.
  const std::u16string other = folder + u"./t.xml";
  // The dot segment leads to the same file, but the key is the path as passed, so the map grows to
  // two entries.
  CDocumentProperties props;
  ASSERT_TRUE(props.Open(other.c_str()));
  EXPECT_EQ(CDocumentProperties::m_mapDocProps.size(), 2u);

  for (double shift : {-5.0, 2.0}) {
    SCOPED_TRACE(shift);
    CDocumentProperties::m_mapDocProps[path].CreatedBy = u"cached";
    // File times are in days, so a shift in seconds is divided by 86400. Minus 5 and plus 2 both
    // lie outside the one second allowed.
    groundwork::FileSetTime(path, time + shift / 86400);
    EXPECT_EQ(creator(), u"Ann");
    // The fresh reading also replaces the stale entry, which is why the loop plants the marker
    // again on each pass.
    EXPECT_EQ(CDocumentProperties::m_mapDocProps[path].CreatedBy, u"Ann");
  }
  std::remove(groundwork::ToUtf8(path).c_str());
  // The entry for the path is still in the map, yet a file that is gone gives false.
  EXPECT_EQ(creator(), u"<false>");
}

TEST_F(DocumentPropertiesTest, CacheFileRoundTripAndMerge) {
  CDocumentProperties::CDocProps props;
  props.Created = 45000.5;
  props.FileTime = 45001.25;
  props.TemplateKey = u"TK";
  props.CreatedBy = u"Ann & Bob";
  props.Description = u"a < b";
  CDocumentProperties::m_mapDocProps[u"/b"] = props;
  CDocumentProperties::m_mapDocProps[u"/a"] = CDocumentProperties::CDocProps{};
  const std::u16string cache = folder + u"TemplateMetadataCache.xml";
  CDocumentProperties::SaveCacheFile(cache.c_str());

  CDocumentProperties::m_mapDocProps.clear();
  // Loading merges: an entry already in memory wins over the one from the file, and /b, which is
  // absent here, is added.
  CDocumentProperties::m_mapDocProps[u"/a"].CreatedBy = u"this run";
  CDocumentProperties::LoadCacheFile(cache.c_str());
  ASSERT_EQ(CDocumentProperties::m_mapDocProps.size(), 2u);
  EXPECT_EQ(CDocumentProperties::m_mapDocProps[u"/a"].CreatedBy, u"this run");
  const auto& loaded = CDocumentProperties::m_mapDocProps[u"/b"];
  // Exact comparison works because .5 and .25 have exact binary forms, so their decimal text reads
  // back to the same value.
  EXPECT_EQ(loaded.Created, 45000.5);
  EXPECT_EQ(loaded.FileTime, 45001.25);
  EXPECT_EQ(loaded.TemplateKey, u"TK");
  EXPECT_EQ(loaded.CreatedBy, u"Ann & Bob");
  EXPECT_EQ(loaded.Description, u"a < b");

  // An entry that lacks a field is dropped; of two entries for one file the first stays.
  CDocumentProperties::m_mapDocProps.clear();
  // These fields and the tail complete an entry. The one for /y has just a creation date and is
  // dropped, and the second /x does not replace the first.
  const std::string fields = "<Created>1</Created><LastModified>2</LastModified><TemplateKey/><CreatedBy>";
  const std::string tail = "</CreatedBy><Category/><Keywords/><Description/>";
  WritePlain("cache2.xml", "<Templates><Template><File>/x</File>" + fields + "first" + tail +
                               "</Template><Template><File>/x</File>" + fields + "second" + tail +
                               "</Template><Template><File>/y</File><Created>1</Created></Template></Templates>");
  CDocumentProperties::LoadCacheFile((folder + u"cache2.xml").c_str());
  ASSERT_EQ(CDocumentProperties::m_mapDocProps.size(), 1u);
  EXPECT_EQ(CDocumentProperties::m_mapDocProps[u"/x"].CreatedBy, u"first");

  CDocumentProperties::m_mapDocProps.clear();
  // Saving an empty map overwrites the earlier file, so the load that follows brings back neither
  // /a nor /b.
  CDocumentProperties::SaveCacheFile(cache.c_str());
  CDocumentProperties::LoadCacheFile(cache.c_str());
  EXPECT_TRUE(CDocumentProperties::m_mapDocProps.empty());
  CDocumentProperties::LoadCacheFile((folder + u"none.xml").c_str());
  EXPECT_TRUE(CDocumentProperties::m_mapDocProps.empty());
}

TEST(DocumentPropertiesConvertTest, CreatedTextAsDateTimeOrDayCount) {
  EXPECT_NEAR(CDocumentProperties::ConvertCreated(u"2023-03-14 15:30:00"), Date(2023, 3, 14, 15, 30), 1e-6);
  EXPECT_EQ(CDocumentProperties::ConvertCreated(u"45000.5"), 45000.5);
  // Some number parsers accept nan as a value; here it must give 0, like words that are no number.
  EXPECT_EQ(CDocumentProperties::ConvertCreated(u"nan"), 0);
  EXPECT_EQ(CDocumentProperties::ConvertCreated(u"words"), 0);
}

}  // namespace
