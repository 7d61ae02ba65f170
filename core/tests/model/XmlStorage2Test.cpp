#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/model/XmlStorage2.h"
#include "core/tests/TestModel.h"
#include "core/tests/XmlTestModel.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// The version and format of a running system while a test writes.
class XmlStorage2Test : public ::testing::Test {
 protected:
  void SetUp() override { CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228"); }
};

std::string Scratch(const std::string& name) { return lvtest::FreshPath("xmlstore/" + name); }

// The outside check of every written text: xmllint reads it without a complaint. Without
// xmllint the test is marked (RequireTool) and the text goes unchecked.
bool XmllintAccepts(const std::string& text) {
  if (!lvtest::RequireTool("xmllint")) return true;
  const std::string path = Scratch("lint.xml");
  lvtest::WriteAll(path, text);
  return std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()) == 0;
}

template <class T>
std::string SaveText(T& object) {
  CXmlStorage2 storage;
  storage.NewDoc();
  object.Save(&storage);
  return storage.SaveToText();
}

template <class T>
std::unique_ptr<T> LoadText(const std::string& text) {
  CXmlStorage2 storage;
  EXPECT_TRUE(storage.LoadFromText(text.c_str())) << text;
  auto object = std::make_unique<T>();
  object->Load(&storage);
  return object;
}

// Ids are serial numbers: two texts are the same when they agree once each id is
// replaced by the order of its first appearance.
std::string CanonicalIds(const std::string& text) {
  static const std::regex id("id=\"(-?[0-9]+)\"");
  std::map<std::string, int> seen;
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    auto [entry, inserted] = seen.emplace((*it)[1].str(), static_cast<int>(seen.size()) + 1);
    out += "id=\"#" + std::to_string(entry->second) + "\"";
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

// The id as the file writes it: a signed 32-bit number.
std::string Id(const CPersistBase& object) { return std::to_string(static_cast<int32_t>(object.GetSerialNumber())); }

std::string Oid(const GUID& guid) {
  return groundwork::ToUtf8(groundwork::GUIDToString(guid, /*withoutBraces=*/false));
}

// A contents document holding the body under its root.
std::string Package(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Package version=\"3\" format=\"20110228\">" + body +
         "</Package>\n";
}

constexpr const char* kNodeOpen =
    "<FormItem classtype=\"F043BC5C-66D4-4605-BB86-D2C60122F137\" id=\"1\" "
    "oid=\"{00000000-0000-0000-0000-000000000001}\" version=\"1\">";

}  // namespace

TEST_F(XmlStorage2Test, CustomHelpIsWrittenInTheFixedFormAndComesBackTheSame) {
  CCustomHelp help;
  help.SetTitle(u"Getting started");
  help.SetLocation(u"https://example.org/help?a=1&b=<2>");
  const unsigned char bytes[] = {0x41, 0x42, 0x43};
  help.GetStorage()->SetBinary(bytes, 3);

  const std::string text = SaveText(help);
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Package version=\"3\" format=\"20110228\">\n"
      "  <CustomHelp classtype=\"DFAAA111-2E44-44AD-A966-130811CFD35F\" id=\"" +
      Id(help) + "\" oid=\"" + Oid(help.GetPersistID()) +
      "\" version=\"1\">\n"
      "    <Title>Getting started</Title>\n"
      "    <Location>https://example.org/help?a=1&amp;b=&lt;2&gt;</Location>\n"
      "    <SeparateWindow>false</SeparateWindow>\n"
      "    <Content valid=\"true\">\n"
      "      <Storage classtype=\"8B87BD08-8AC5-4C24-BE62-22508CD83FD2\" id=\"" +
      Id(*help.GetStorage()) + "\" oid=\"" + Oid(help.GetStorage()->GetPersistID()) +
      "\" version=\"1\">\n"
      "        <Name>CONTENT</Name>\n"
      "        <Type>1</Type>\n"
      "        <Data><![CDATA[QUJD]]></Data>\n"
      "      </Storage>\n"
      "    </Content>\n"
      "  </CustomHelp>\n"
      "</Package>\n";
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(XmllintAccepts(text));

  auto loaded = LoadText<CCustomHelp>(text);
  EXPECT_EQ(loaded->GetTitle(), std::u16string(u"Getting started"));
  EXPECT_EQ(loaded->GetLocation(), std::u16string(u"https://example.org/help?a=1&b=<2>"));
  EXPECT_TRUE(loaded->GetPersistID() == help.GetPersistID());
  ASSERT_NE(loaded->GetStorage(), nullptr);
  EXPECT_TRUE(loaded->GetStorage()->GetPersistID() == help.GetStorage()->GetPersistID());
  EXPECT_STREQ(loaded->GetStorage()->GetData(), "QUJD");
  EXPECT_EQ(CanonicalIds(SaveText(*loaded)), CanonicalIds(text));
}

TEST_F(XmlStorage2Test, ObjectGraphRoundTripsWithBackReferencesBasePartsAndCollections) {
  CXNode root;
  root.m_count = -5;
  root.m_amount = 0.1;
  root.m_flag = true;
  root.m_kind = xkTwo;
  root.m_narrow = "a < b && c ]]> d";
  root.m_name = u"Grüße \u20AC \U0001F600";
  root.m_when = 40602.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;
  root.m_guid = groundwork::CreateGUID();
  auto* first = new CXNode;
  first->m_count = 1;
  auto* second = new CXNode;
  second->m_count = 2;
  root.m_children.Add(first);
  root.m_children.Add(second);
  root.m_shared.Add(second);
  root.m_ref = second;
  root.m_owned = new CXNode;
  root.m_owned->m_count = 3;
  root.m_owned->m_ref = first;

  const std::string text = SaveText(root);
  EXPECT_TRUE(XmllintAccepts(text));
  // Members in map order, then the collections; a member written before is a
  // back-reference with id and oid only.
  EXPECT_NE(text.find("<Count>-5</Count>\n    <Amount>0.1</Amount>\n    <Flag>true</Flag>\n    <Kind>2</Kind>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<When>2011-02-28 13:05:09</When>"), std::string::npos);
  EXPECT_NE(text.find("<FormItems count=\"2\">"), std::string::npos);
  EXPECT_NE(text.find("<FormItems count=\"1\" alias=\"Shared\">"), std::string::npos);
  EXPECT_NE(text.find("<FormItem id=\"" + Id(*second) + "\" oid=\"" + Oid(second->GetPersistID()) + "\"/>"),
            std::string::npos);
  EXPECT_NE(text.find("<Help valid=\"false\"/>"), std::string::npos);

  auto loaded = LoadText<CXNode>(text);
  EXPECT_EQ(loaded->m_count, -5);
  EXPECT_EQ(loaded->m_amount, 0.1);
  EXPECT_TRUE(loaded->m_flag);
  EXPECT_EQ(loaded->m_kind, xkTwo);
  EXPECT_EQ(loaded->m_narrow, root.m_narrow);
  EXPECT_EQ(loaded->m_name, root.m_name);
  EXPECT_NEAR(loaded->m_when, root.m_when, 0.5 / 86400);
  EXPECT_TRUE(loaded->m_guid == root.m_guid);
  ASSERT_EQ(loaded->m_children.GetCount(), 2);
  ASSERT_EQ(loaded->m_shared.GetCount(), 1);
  EXPECT_EQ(loaded->m_shared.GetAt(0), loaded->m_children.GetAt(1));
  EXPECT_EQ(loaded->m_ref, loaded->m_children.GetAt(1));
  ASSERT_NE(loaded->m_owned, nullptr);
  EXPECT_EQ(loaded->m_owned->m_ref, loaded->m_children.GetAt(0));
  EXPECT_EQ(loaded->m_help, nullptr);
  EXPECT_EQ(CanonicalIds(SaveText(*loaded)), CanonicalIds(text));
}

// A loaded tree keeps short texts inside its nodes: it must write the very bytes it was
// read from, and once released it is gone from the storage, which loads again at once.
TEST_F(XmlStorage2Test, LoadedTreeWritesTheSameBytesAndIsReleasedAfterReading) {
  CXNode root;
  root.m_count = 7;  // a text of one byte
  root.m_narrow = "a < b && c ]]> d";
  root.m_name = u"Grüße, a text well longer than the two pointers a node can hold";
  root.m_children.Add(new CXNode);
  const std::string text = SaveText(root);
  const std::string path = Scratch("compact.xml");
  lvtest::WriteAll(path, text);

  for (const bool fromFile : {false, true}) {
    CXmlStorage2 storage;
    ASSERT_TRUE(fromFile ? storage.LoadFromFile(path.c_str()) : storage.LoadFromText(text.c_str()));
    EXPECT_EQ(storage.SaveToText(), text) << fromFile;
    ASSERT_TRUE(storage.LoadFromText(text.c_str()));
    CXNode loaded;
    loaded.Load(&storage);
    storage.ReleaseDocument();
    EXPECT_FALSE(storage.IsReady());
    EXPECT_STREQ(storage.SaveToText(), "");
    EXPECT_EQ(loaded.m_name, root.m_name);
    EXPECT_EQ(loaded.m_count, 7);
    ASSERT_TRUE(storage.LoadFromText(text.c_str()));
    EXPECT_EQ(storage.SaveToText(), text);
  }
  WaitForBackgroundXMLFrees();
}

// A loaded document is read from records; writing into it (here after reading its first
// object, a child collection included) builds its tree again, and the writes land where
// they would have landed in the tree itself.
// A document is either read or written: writes into a loaded one leave it as it was read.
TEST_F(XmlStorage2Test, WritesIntoALoadedDocumentLeaveItAsRead) {
  CXNode first;
  first.m_name = u"first";
  first.m_children.Add(new CXNode);
  CXNode second;
  second.m_count = 3;
  const std::string text = SaveText(first);

  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(text.c_str()));
  CXNode read;
  read.Load(&storage);
  EXPECT_EQ(read.m_name, u"first");
  EXPECT_EQ(read.m_children.GetCount(), 1);
  second.Save(&storage);
  EXPECT_EQ(storage.SaveToText(), text);
  EXPECT_TRUE(storage.IsValidXml());
}

TEST_F(XmlStorage2Test, BasePartIsNestedUnderTheClassElement) {
  CXStorage storage;
  storage.SetName(u"diagram-xml");
  storage.SetUTF8("<a/>");
  storage.m_extra = 7;
  const std::string text = SaveText(storage);
  EXPECT_TRUE(XmllintAccepts(text));
  const std::regex shape(
      "<Milestone classtype=\"068A435F-11A6-4B15-A223-ED1ED146065C\" id=\"-?[0-9]+\" oid=\"[^\"]+\" version=\"1\">\\s*"
      "<Storage id=\"-?[0-9]+\" oid=\"[^\"]+\" version=\"1\">\\s*<Name>diagram-xml</Name>\\s*<Type>2</Type>\\s*"
      "<Data><!\\[CDATA\\[<a/>\\]\\]></Data>\\s*</Storage>\\s*<Extra>7</Extra>\\s*</Milestone>");
  EXPECT_TRUE(std::regex_search(text, shape)) << text;

  auto loaded = LoadText<CXStorage>(text);
  EXPECT_EQ(loaded->m_extra, 7);
  EXPECT_EQ(loaded->GetName(), std::u16string(u"diagram-xml"));
  EXPECT_STREQ(loaded->GetUTF8(), "<a/>");
  EXPECT_EQ(loaded->GetType(), CDataStorage::ftUTF8);
}

TEST_F(XmlStorage2Test, HandMadeFilesReadTolerantly) {
  // Names in any letter case and order, members missing, the collection element in lower
  // case, bool texts other than "true" false, a bare serial date value.
  const std::string text =
      Package(std::string(kNodeOpen) +
              "<KIND>1</KIND><when>40602.25</when><flag>True</flag><COUNT> -12abc</COUNT>"
              "<Amount>2.5e3</Amount><name>x</name><formitems count=\"1\">"
              "<FormItem classtype=\"F043BC5C-66D4-4605-BB86-D2C60122F137\" id=\"2\" version=\"1\">"
              "<Flag>yes</Flag><Count></Count></FormItem></formitems></FormItem>");
  auto node = LoadText<CXNode>(text);
  EXPECT_EQ(node->m_kind, xkOne);
  EXPECT_EQ(node->m_when, 40602.25);
  EXPECT_TRUE(node->m_flag);
  EXPECT_EQ(node->m_count, -12);
  EXPECT_EQ(node->m_amount, 2500);
  EXPECT_EQ(node->m_name, u"x");
  EXPECT_EQ(node->m_narrow, "");
  ASSERT_EQ(node->m_children.GetCount(), 1);
  EXPECT_FALSE(node->m_children.GetAt(0)->m_flag);
  EXPECT_EQ(node->m_children.GetAt(0)->m_count, 0);
  // The stored oid becomes the object's GUID; a missing one reads as the null GUID.
  EXPECT_EQ(Oid(node->GetPersistID()), "{00000000-0000-0000-0000-000000000001}");
  EXPECT_TRUE(node->m_children.GetAt(0)->GetPersistID() == GUID{});

  // Non-finite texts are not numbers: they read as 0, like any other text without one.
  for (const char* bad : {"nan", "-inf", "infinity", " NaN(1)"}) {
    auto other = LoadText<CXNode>(
        Package(std::string(kNodeOpen) + "<Amount>" + bad + "</Amount><When>" + bad + "</When></FormItem>"));
    EXPECT_EQ(other->m_amount, 0) << bad;
    EXPECT_EQ(other->m_when, 0) << bad;
  }
}

// An object stored with many elements is read by name as one with few: any letter case and
// order, the first of two elements of one name, a missing member as its default, whether
// the member comes before or after many others.
TEST_F(XmlStorage2Test, MembersAmongManyElementsAreFoundAsAmongFew) {
  std::string padding;
  for (int i = 0; i < 40; ++i) padding += "<Extra" + std::to_string(i) + ">z</Extra" + std::to_string(i) + ">";
  const std::string members = "<NAME>first</NAME><count>7</count><Name>second</Name><FLAG>true</FLAG><Count>8</Count>";
  for (const std::string& body : {members + padding, padding + members, padding + members + padding}) {
    auto node = LoadText<CXNode>(Package(std::string(kNodeOpen) + body + "</FormItem>"));
    EXPECT_EQ(node->m_name, u"first") << body;
    EXPECT_EQ(node->m_count, 7) << body;
    EXPECT_TRUE(node->m_flag) << body;
    EXPECT_EQ(node->m_amount, 0) << body;
    EXPECT_EQ(node->m_children.GetCount(), 0) << body;
  }
}

// Members read in the order they are stored are found as by a search: a member asked for
// again after others is still the first of its name, though a second one follows the last
// found; one skipped, or missing, leaves the others found.
TEST_F(XmlStorage2Test, MembersReadInStoredOrderAreTheFirstOfTheirName) {
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(
      Package(std::string(kNodeOpen) +
              "<Count>7</Count><Name>n</Name><count>8</count><Flag>true</Flag><NAME>m</NAME><Amount>2</Amount>"
              "</FormItem>")
          .c_str()));
  storage.ReadObjectBegin(kXNodeGuid, 0);
  const struct {
    const char* name;
    LONG expected;
  } reads[] = {{"Count", 7},   {"Name", 0}, {"COUNT", 7}, {"Flag", 0}, {"Amount", 2},
               {"Missing", 0}, {"name", 0}, {"count", 7}, {"Count", 7}};
  for (const auto& read : reads) EXPECT_EQ(storage.ReadLong(read.name), read.expected) << read.name;
  EXPECT_STREQ(storage.ReadString("Name"), "n");
  EXPECT_TRUE(storage.ReadBool("Flag"));
  EXPECT_STREQ(storage.ReadString("NAME"), "n");
}

// Ids that are no GUIDs get fresh ones, each its own: they never all become one id.
TEST_F(XmlStorage2Test, IdsThatAreNoGuidsGetFreshOnes) {
  std::string items;
  const char* bad[] = {"x", "", "{00000000-0000-0000-0000-00000000000}", "00000000-0000-0000-0000-000000000002",
                       "{00000000-0000-0000-0000-00000000000G}"};
  for (const char* oid : bad)
    items += std::string("<FormItem classtype=\"F043BC5C-66D4-4605-BB86-D2C60122F137\" id=\"2\" oid=\"") + oid +
             "\" version=\"1\"/>";
  auto node =
      LoadText<CXNode>(Package(std::string(kNodeOpen) + "<FormItems count=\"5\">" + items + "</FormItems></FormItem>"));
  EXPECT_EQ(Oid(node->GetPersistID()), "{00000000-0000-0000-0000-000000000001}");
  ASSERT_EQ(node->m_children.GetCount(), 5);
  std::set<std::string> ids{Oid(node->GetPersistID())};
  for (int i = 0; i < 5; ++i) {
    const GUID id = node->m_children.GetAt(i)->GetPersistID();
    EXPECT_FALSE(id == GUID{}) << bad[i];
    ids.insert(Oid(id));
  }
  EXPECT_EQ(ids.size(), 6u);
}

TEST_F(XmlStorage2Test, NarrowStringsReadFromTextAndFromEveryCDataSection) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"<Narrow>plain &amp; text</Narrow>", "plain & text"},
      {"<Narrow><![CDATA[a]]]]><![CDATA[>b]]></Narrow>", "a]]>b"},
      {"<Narrow><x/>lost</Narrow>", ""},
      {"<Narrow/>", ""},
  };
  for (const auto& c : cases) {
    auto node = LoadText<CXNode>(Package(std::string(kNodeOpen) + c.stored + "</FormItem>"));
    EXPECT_EQ(node->m_narrow, c.expected) << c.stored;
  }
}

TEST_F(XmlStorage2Test, TextsBeyondTheParsersNodeLimitLoadAgain) {
  // A picture of 9 MB is 12 MB of base64; libxml2 reads no text node above 10 MB.
  CXNode node;
  node.m_narrow = std::string(12000000, 'Q') + "\xC3\xA9";
  node.m_narrow.insert(7999999, "\xE2\x82\xAC");  // a character across the cut
  node.m_name = std::u16string(11000000, u'w');
  const std::string text = SaveText(node);
  auto loaded = LoadText<CXNode>(text);
  EXPECT_TRUE(loaded->m_narrow == node.m_narrow);
  EXPECT_TRUE(loaded->m_name == node.m_name);
}

TEST_F(XmlStorage2Test, DateTimesUseTheFixedGregorianFormInEveryLocale) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, ""},
      {40602.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "2011-02-28 13:05:09"},
      {-1.25, "1899-12-29 06:00:00"},  // before the epoch the time counts forwards
      {-0.5, "1899-12-30 12:00:00"},
      {-657434, "0100-01-01 00:00:00"},
      {2958465.99999, "9999-12-31 23:59:59"},
      {1e9, ""},  // beyond 9999
  };
  for (const auto& c : cases) {
    CXNode node;
    node.m_when = c.value;
    const std::string text = SaveText(node);
    if (*c.text == '\0') {
      EXPECT_NE(text.find("<When/>"), std::string::npos) << c.value;
      continue;
    }
    EXPECT_NE(text.find(std::string("<When>") + c.text + "</When>"), std::string::npos) << c.text << "\n" << text;
    const double back = LoadText<CXNode>(text)->m_when;
    // -0.5 and 0.5 are the same moment; the reader gives the plain form.
    EXPECT_NEAR(back, c.value == -0.5 ? 0.5 : c.value, 1.0 / 86400) << c.text;
  }
  // A date alone and a time alone read too.
  EXPECT_EQ(LoadText<CXNode>(Package(std::string(kNodeOpen) + "<When>2011-02-28</When></FormItem>"))->m_when, 40602);
  EXPECT_EQ(LoadText<CXNode>(Package(std::string(kNodeOpen) + "<When>06:00</When></FormItem>"))->m_when, 0.25);
}

TEST_F(XmlStorage2Test, CharactersXmlCannotHoldAreReplacedSoTheTextLoadsAgain) {
  CXNode node;
  node.m_name = std::u16string(u"a\u000Bb\u0001c\tz") + char16_t(0xD800) + u"\uFFFE!";
  node.m_narrow = std::string("x\x0By\xFF\xC3(z\xED\xA0\x80", 11);
  const std::string text = SaveText(node);
  EXPECT_TRUE(XmllintAccepts(text));
  auto loaded = LoadText<CXNode>(text);
  EXPECT_EQ(loaded->m_name, u"a\uFFFDb\uFFFDc\tz\uFFFD\uFFFD!");
  EXPECT_EQ(loaded->m_narrow, "x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD(z\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(XmlStorage2Test, PointersAndCollectionsFromHandMadeFiles) {
  const std::string object = "classtype=\"F043BC5C-66D4-4605-BB86-D2C60122F137\" version=\"1\"";
  // valid="false" and a missing element leave no target; valid="true" without a child
  // creates none; the aliased collection is the later element that carries the alias.
  const std::string text = Package(std::string(kNodeOpen) + "<Owned valid=\"false\"><FormItem " + object +
                                   " id=\"9\"/></Owned>"
                                   "<Help valid=\"TRUE\"/>"
                                   "<FormItems count=\"1\"><FormItem " +
                                   object +
                                   " id=\"2\"><Count>2</Count></FormItem></FormItems>"
                                   "<FormItems count=\"2\" alias=\"Shared\"><FormItem id=\"2\"/><FormItem " +
                                   object +
                                   " id=\"3\"/></FormItems>"
                                   "<Ref valid=\"true\"><FormItem id=\"1\"/></Ref></FormItem>");
  auto node = LoadText<CXNode>(text);
  EXPECT_EQ(node->m_owned, nullptr);
  EXPECT_EQ(node->m_help, nullptr);
  ASSERT_EQ(node->m_children.GetCount(), 1);
  EXPECT_EQ(node->m_children.GetAt(0)->m_count, 2);
  // The shared collection refers; its second member is owned by nobody and is refused
  // only by owning collections, so it stays here and must be freed by the test.
  ASSERT_GE(node->m_shared.GetCount(), 1);
  EXPECT_EQ(node->m_shared.GetAt(0), node->m_children.GetAt(0));
  for (int i = 1; i < node->m_shared.GetCount(); ++i) delete node->m_shared.GetAt(static_cast<uint32_t>(i));
  // Members are read in map order, whatever the order in the file.
  EXPECT_EQ(node->m_ref, node.get());
}

// Collections nested deeper than the places the reader keeps, each member holding
// collections of its own and shared references to earlier members, and members that each
// hold more collections, one after the other, than the reader keeps places: every member
// comes back in its place.
TEST_F(XmlStorage2Test, DeeplyNestedCollectionsReadBackInOrder) {
  CXNode root;
  std::vector<CXNode*> level{&root};
  LONG next = 0;
  for (int depth = 0; depth < 12; ++depth) {
    std::vector<CXNode*> below;
    for (CXNode* parent : level)
      for (int i = 0; i < (depth < 9 ? 2 : 1); ++i) {
        auto* child = new CXNode;
        child->m_count = ++next;
        parent->m_children.Add(child);
        if (!below.empty()) parent->m_shared.Add(below.front());
        below.push_back(child);
      }
    level = std::move(below);
  }
  const std::string text = SaveText(root);
  auto loaded = LoadText<CXNode>(text);
  // The members' counts, depth first.
  const auto counts = [](const CXNode& top) {
    std::vector<LONG> out;
    std::function<void(const CXNode&)> walk = [&](const CXNode& node) {
      for (int i = 0; i < node.m_children.GetCount(); ++i) {
        out.push_back(node.m_children.GetAt(static_cast<uint32_t>(i))->m_count);
        walk(*node.m_children.GetAt(static_cast<uint32_t>(i)));
      }
    };
    walk(top);
    return out;
  };
  EXPECT_EQ(counts(*loaded).size(), static_cast<std::size_t>(next));
  EXPECT_EQ(counts(*loaded), counts(root));
  EXPECT_EQ(CanonicalIds(SaveText(*loaded)), CanonicalIds(text));

  CXNode wide;
  for (LONG i = 1; i <= 20; ++i) {
    auto* member = new CXNode;
    member->m_count = i;
    wide.m_children.Add(member);
    for (LONG j = 1; j <= 10; ++j) {
      auto* inner = new CXNode;
      inner->m_count = 100 * i + j;
      member->m_children.Add(inner);
      auto* leaf = new CXNode;
      leaf->m_count = 10000 * i + j;
      inner->m_children.Add(leaf);
    }
  }
  auto wideLoaded = LoadText<CXNode>(SaveText(wide));
  EXPECT_EQ(counts(*wideLoaded).size(), 20u * 21u);
  EXPECT_EQ(counts(*wideLoaded), counts(wide));
}

TEST_F(XmlStorage2Test, HostileContentsAreReadSafely) {
  const std::string object = "classtype=\"F043BC5C-66D4-4605-BB86-D2C60122F137\" version=\"1\"";
  // A count far above the members, a negative count, a member of another class, an
  // unknown class and a back-reference to nothing: the members that are there, of the
  // right class, are read.
  const std::string text =
      Package(std::string(kNodeOpen) +
              "<FormItems count=\"2147483647\">"
              "<CustomHelp classtype=\"DFAAA111-2E44-44AD-A966-130811CFD35F\" id=\"5\" version=\"1\"/>"
              "<Thing classtype=\"00000000-1111-2222-3333-444444444444\" id=\"6\"/>"
              "<FormItem id=\"77\"/>"
              "<FormItem " +
              object +
              " id=\"7\"><Count>7</Count></FormItem></FormItems>"
              "<FormItems count=\"-3\" alias=\"Shared\"><FormItem " +
              object +
              " id=\"8\"/></FormItems>"
              "</FormItem>");
  auto node = LoadText<CXNode>(text);
  ASSERT_EQ(node->m_children.GetCount(), 1);
  EXPECT_EQ(node->m_children.GetAt(0)->m_count, 7);
  for (int i = 0; i < node->m_shared.GetCount(); ++i) delete node->m_shared.GetAt(static_cast<uint32_t>(i));

  // A stored version above 1 is the reader's error; the pass is reset.
  const std::string newer = Package(
      "<FormItem classtype=\"F043BC5C-66D4-4605-BB86-D2C60122F137\" id=\"1\" "
      "version=\"2\"><Count>1</Count></FormItem>");
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(newer.c_str()));
  CXNode target;
  EXPECT_THROW(target.Load(&storage), std::runtime_error);
  EXPECT_FALSE(CRuntimeManager::Instance().IsStreaming());

  // Nesting beyond the parser's depth limit is refused, not followed.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  for (int i = 0; i < 5000; ++i) deep += "</a>";
  EXPECT_FALSE(storage.LoadFromText(Package(deep).c_str()));
}

TEST_F(XmlStorage2Test, IdsFromTwoToTheThirtyFirstAreWrittenNegativeAndReadBack) {
  CPersistBase::ResetSerialNumbers(0x80000005u);
  CXNode root;
  auto* child = new CXNode;
  root.m_children.Add(child);
  root.m_ref = child;
  CPersistBase::ResetSerialNumbers();
  const std::string text = SaveText(root);
  EXPECT_NE(text.find("id=\"-2147483643\""), std::string::npos) << text;
  auto loaded = LoadText<CXNode>(text);
  ASSERT_EQ(loaded->m_children.GetCount(), 1);
  EXPECT_EQ(loaded->m_ref, loaded->m_children.GetAt(0));
}

TEST_F(XmlStorage2Test, TopLevelObjectsAreReadInSequenceThroughTheCursor) {
  CXmlStorage2 writer;
  writer.NewDoc();
  CXNode a, b;
  a.m_count = 1;
  b.m_count = 2;
  a.Save(&writer);
  b.Save(&writer);
  CXmlStorage2 reader;
  ASSERT_TRUE(reader.LoadFromText(writer.SaveToText()));
  CRuntimeManager& manager = CRuntimeManager::Instance();
  EXPECT_EQ(manager.ReadType(&reader), kXNodeGuid);
  std::vector<LONG> counts;
  while (reader.NextToken() == 2) {
    bool isReference = false;
    std::unique_ptr<CPersistBase> object(manager.Create(&reader, isReference));
    auto* node = dynamic_cast<CXNode*>(object.get());
    ASSERT_NE(node, nullptr);
    node->Load(&reader);
    counts.push_back(node->m_count);
  }
  EXPECT_EQ(counts, (std::vector<LONG>{1, 2}));
}

TEST_F(XmlStorage2Test, NewDocumentAndTheTableLookups) {
  CXmlStorage2 storage;
  EXPECT_FALSE(storage.IsReady());
  EXPECT_STREQ(storage.SaveToText(), "");
  storage.NewDoc();
  EXPECT_TRUE(storage.IsReady());
  EXPECT_STREQ(storage.SaveToText(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Package version=\"3\" format=\"20110228\"/>\n");
  EXPECT_FALSE(storage.IsValidXml());

  EXPECT_EQ(CXmlStorage2::GetTableFromGuid("CA0B38B0-99D8-4ed8-A821-83AD83E21FD1"), "Summary");
  EXPECT_EQ(CXmlStorage2::GetTableFromGuid("CA0B38B0-99D8-4ED8-A821-83AD83E21FD1"), "");  // letter case counts
  EXPECT_EQ(CXmlStorage2::GetTableFromGuid("0C7DB804-CA17-4e41-8370-69E52169311C"), "VsmMapData");
  EXPECT_EQ(CXmlStorage2::GetGuidFromTable("FlowActivity"), "BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87");
  EXPECT_EQ(CXmlStorage2::GetGuidFromTable("flowactivity"), "");
}

TEST_F(XmlStorage2Test, ReplacingTheDocumentDropsTheOldNodeStack) {
  CXmlStorage2 storage;
  storage.NewDoc();
  CXNode node;
  storage.WriteObjectBegin(&node, kXNodeGuid);  // left open
  storage.NewDoc();
  // One leave too many: it must not reach into the freed document.
  storage.WriteObjectEnd();
  storage.WriteObjectEnd();
  storage.WriteLong("Count", 1);
  EXPECT_STREQ(storage.SaveToText(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Package version=\"3\" format=\"20110228\"/>\n");

  ASSERT_TRUE(storage.LoadFromText(Package(std::string(kNodeOpen) + "<Count>4</Count></FormItem>").c_str()));
  storage.ReadObjectBegin(kXNodeGuid, 0);  // left open
  ASSERT_TRUE(storage.LoadFromText(Package(std::string(kNodeOpen) + "<Count>5</Count></FormItem>").c_str()));
  CXNode loaded;
  loaded.Load(&storage);
  EXPECT_EQ(loaded.m_count, 5);
}

TEST_F(XmlStorage2Test, ValidityOfTheStoredShape) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"<Package><Project><Name>x</Name></Project></Package>", true},
      {"<package><Project><Name/></Project></package>", true},
      {"<Package><Project/></Package>", false},
      {"<Package/>", false},
      {"<Other><Project><Name>x</Name></Project></Other>", false},
  };
  for (const auto& c : cases) {
    CXmlStorage2 storage;
    ASSERT_TRUE(storage.LoadFromText(c.text)) << c.text;
    EXPECT_EQ(storage.IsValidXml(), c.valid) << c.text;
  }
  CXmlStorage2 storage;
  EXPECT_FALSE(storage.LoadFromText("not xml"));
  EXPECT_FALSE(storage.LoadFromText("<Package><a></Package>"));
  EXPECT_FALSE(storage.LoadFromText(nullptr));
  EXPECT_FALSE(storage.IsReady());
}

TEST_F(XmlStorage2Test, CheckEndOfFileLooksAtTheLastTwentyBytes) {
  const struct {
    std::string bytes;
    bool found;
  } cases[] = {
      {Package("<Project/>"), true},
      {std::string(1000, ' ') + "</Package>\r\n", true},
      {"</Package>", true},
      {std::string("</Package>") + std::string(11, ' '), false},  // the tag starts 21 bytes before the end
      {"<Package><Project>", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const std::string path = Scratch("tail.xml");
    lvtest::WriteAll(path, c.bytes);
    EXPECT_EQ(CXmlStorage2::CheckEndOfFile(groundwork::FromUtf8(path)), c.found) << c.bytes;
  }
  EXPECT_FALSE(CXmlStorage2::CheckEndOfFile(groundwork::FromUtf8(Scratch("missing.xml"))));
}

TEST_F(XmlStorage2Test, FilesAndPackagesSaveAndLoad) {
  CXNode node;
  node.m_count = 42;
  CXmlStorage2 writer;
  writer.NewDoc();
  node.Save(&writer);
  const std::string text = writer.SaveToText();

  // A plain file holds exactly the text.
  const std::string plain = Scratch("plain.xml");
  EXPECT_TRUE(writer.SaveToFile(plain.c_str()));
  EXPECT_EQ(lvtest::ReadAll(plain), text);

  // A package replaces an older one and holds "Contents.xml" alone.
  const std::string package = Scratch("package.lvp");
  {
    groundwork::CZip old;
    ASSERT_TRUE(old.Open(groundwork::FromUtf8(package).c_str(), false));
    ASSERT_TRUE(old.AddPart(u"Old.txt", "old", 3));
    ASSERT_TRUE(old.Close());
  }
  EXPECT_TRUE(writer.SaveToArchive(package.c_str()));
  groundwork::CUnZip zip;
  ASSERT_TRUE(zip.Open(groundwork::FromUtf8(package).c_str()));
  ASSERT_EQ(zip.Count(), 1);
  ASSERT_EQ(zip.GetPartIndex(u"Contents.xml"), 0);
  std::string part(static_cast<std::size_t>(zip.GetPartSize(0)), '\0');
  EXPECT_EQ(zip.GetPart(0, part.data(), static_cast<int>(part.size())), static_cast<int>(part.size()));
  EXPECT_EQ(part, text);
  zip.Close();

  for (const std::string& path : {plain, package}) {
    CXmlStorage2 reader;
    ASSERT_TRUE(reader.LoadFromFile(path.c_str())) << path;
    EXPECT_FALSE(reader.WasRecovered());
    CXNode loaded;
    loaded.Load(&reader);
    EXPECT_EQ(loaded.m_count, 42);
  }

  const std::string nowhere = lvtest::HomeDir() + "xmlstore/no/such/folder/p.lvp";
  EXPECT_FALSE(writer.SaveToArchive(nowhere.c_str()));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  CXmlStorage2 empty;
  EXPECT_FALSE(empty.SaveToArchive(Scratch("empty.lvp").c_str()));
  EXPECT_FALSE(empty.SaveToFile(Scratch("empty.xml").c_str()));
}

// The names in a folder, each with its kind: nothing more and nothing less may stand
// there after a save.
std::map<std::string, bool> Listing(const std::string& folder) {
  std::map<std::string, bool> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names[entry.path().filename()] = entry.is_symlink();
  return names;
}

// A save that runs out of room half way (a file size limit in a child process stands in for
// a full disk: the write fails with EFBIG) leaves the old package byte for byte; the save
// that then succeeds replaces it, through the link the user opened, keeping its mode.
TEST_F(XmlStorage2Test, AFailedSaveLeavesTheOldPackageWhole) {
  const std::string folder = lvtest::HomeDir() + "xmlstore/full/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string package = folder + "project.lvp";
  const std::string link = folder + "opened.lvp";
  {
    groundwork::CZip old;
    ASSERT_TRUE(old.Open(groundwork::FromUtf8(package).c_str(), false));
    ASSERT_TRUE(old.AddPart(u"Contents.xml", "old", 3));
    ASSERT_TRUE(old.Close());
  }
  ::chmod(package.c_str(), 0640);
  std::filesystem::create_symlink("project.lvp", link);
  const std::string oldBytes = lvtest::ReadAll(package);
  const auto names = Listing(folder);

  // Text that deflate cannot shrink much: far beyond the limit even once compressed.
  std::string noise;
  uint32_t state = 12345;
  static constexpr char kDigits[] = "0123456789abcdef";
  while (noise.size() < 512 * 1024) {
    state = state * 1664525u + 1013904223u;
    noise += kDigits[state >> 28];
  }
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(Package(std::string(kNodeOpen) + "<Note>" + noise + "</Note></FormItem>").c_str()));
  const std::string text = storage.SaveToText();

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(storage.SaveToArchive(link.c_str()) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save beyond the limit must fail";
  EXPECT_TRUE(lvtest::ReadAll(package) == oldBytes) << "the old package stays byte for byte";
  EXPECT_EQ(Listing(folder), names) << "no temporary is left behind";

  ASSERT_TRUE(storage.SaveToArchive(link.c_str()));
  EXPECT_EQ(Listing(folder), names) << "the link stays a link";
  struct stat info {};
  ASSERT_EQ(::stat(package.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  groundwork::CUnZip zip;
  ASSERT_TRUE(zip.Open(groundwork::FromUtf8(package).c_str()));
  std::string part(static_cast<std::size_t>(zip.GetPartSize(0)), '\0');
  EXPECT_EQ(zip.GetPart(0, part.data(), static_cast<int>(part.size())), static_cast<int>(part.size()));
  EXPECT_TRUE(part == text) << "the package holds the new contents";
}

TEST_F(XmlStorage2Test, PackagesAreReadFromTheirContentsPartOnly) {
  const std::string contents = Package(std::string(kNodeOpen) + "<Count>8</Count></FormItem>");
  auto makePackage = [&](const std::string& name, const char16_t* partName) {
    const std::string path = Scratch(name);
    groundwork::CZip zip;
    EXPECT_TRUE(zip.Open(groundwork::FromUtf8(path).c_str(), false));
    EXPECT_TRUE(zip.AddPart(u"FileVersion", "{x}", 3));
    EXPECT_TRUE(zip.AddPart(partName, contents.data(), static_cast<unsigned>(contents.size())));
    EXPECT_TRUE(zip.AddPart(u"RelatedDocuments/a.txt", "a", 1));
    EXPECT_TRUE(zip.Close());
    return path;
  };
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromFile(makePackage("good.lvp", u"Contents.xml").c_str()));
  CXNode node;
  node.Load(&storage);
  EXPECT_EQ(node.m_count, 8);

  EXPECT_FALSE(storage.LoadFromFile(makePackage("case.lvp", u"contents.xml").c_str()));
  EXPECT_FALSE(storage.LoadFromFile(makePackage("other.lvp", u"Package.xml").c_str()));
  EXPECT_FALSE(storage.IsReady());
  EXPECT_FALSE(storage.WasTooLarge());
  // A part larger than the cap is not read: too large to open.
  storage.SetMaxContentsSize(contents.size() - 1);
  EXPECT_FALSE(storage.LoadFromFile(makePackage("big.lvp", u"Contents.xml").c_str()));
  EXPECT_TRUE(storage.WasTooLarge());
  storage.SetMaxContentsSize(contents.size());
  EXPECT_TRUE(storage.LoadFromFile(makePackage("big.lvp", u"Contents.xml").c_str()));
  EXPECT_FALSE(storage.WasTooLarge());
  EXPECT_FALSE(storage.LoadFromFile(Scratch("missing.lvp").c_str()));
}

// A package that packs far more than its size into its contents is too large to open,
// below the cap, when its tree would hold more nodes than its packed size allows (tiny
// elements take a node record each, some thirty times their markup); the same contents load
// as a bare file. Dense text alone is no reason: a part of 24 MiB of blanks, which the
// writer packs 1,000 : 1, opens again.
TEST_F(XmlStorage2Test, OnlyPackagesWhoseTreeOutgrowsTheirPackedSizeAreTooLargeToOpen) {
  const std::string member = std::string(kNodeOpen) + "<Count>8</Count></FormItem>";
  const std::string blank = Package(member + std::string(24 << 20, ' '));
  std::string tiny = member;
  for (int i = 0; i < 300000; ++i) tiny += "<a/>";
  for (const bool dense : {true, false}) {
    const std::string contents = dense ? blank : Package(tiny);
    SCOPED_TRACE(dense ? "blanks" : "tiny elements");
    const std::string path = Scratch("bomb.lvp");
    groundwork::CZip zip;
    ASSERT_TRUE(zip.Open(groundwork::FromUtf8(path).c_str(), false));
    ASSERT_TRUE(zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size())));
    ASSERT_TRUE(zip.Close());
    CXmlStorage2 storage;
    EXPECT_EQ(storage.LoadFromFile(path.c_str()), dense);
    EXPECT_EQ(storage.WasTooLarge(), !dense);
    EXPECT_EQ(storage.IsReady(), dense);
  }
  const std::string bare = Scratch("tiny.xml");
  lvtest::WriteAll(bare, Package(tiny));
  CXmlStorage2 storage;
  EXPECT_TRUE(storage.LoadFromFile(bare.c_str()));
  EXPECT_FALSE(storage.WasTooLarge());
}

namespace {

// The contents as a package's only part, or as a bare file.
bool WriteContents(const std::string& path, const std::string& contents, bool zipped) {
  if (!zipped) {
    lvtest::WriteAll(path, contents);
    return true;
  }
  groundwork::CZip zip;
  return zip.Open(groundwork::FromUtf8(path).c_str(), /*append=*/false) &&
         zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size())) && zip.Close();
}

}  // namespace

// Contents that only libxml2's whole tree mirrors (a document type declaration, namespaces)
// load all the same, from a package as from a bare file, and write back what they hold.
TEST_F(XmlStorage2Test, ContentsThatNeedTheWholeTreeLoadFromEveryFile) {
  const std::string doctype = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Package>\n" +
                              Package(std::string(kNodeOpen) + "<Count>8</Count></FormItem>").substr(39);
  const std::string prefixed =
      Package(std::string(kNodeOpen) +
              "<Count xmlns:m=\"urn:m\" m:unit=\"x\">8</Count><m:Amount xmlns:m=\"urn:m\">2</m:Amount></FormItem>");
  const struct {
    const std::string& contents;
    double amount;
  } cases[] = {{doctype, 0}, {prefixed, 2}};
  for (const auto& [contents, amount] : cases) {
    for (const bool zipped : {false, true}) {
      const std::string path = Scratch(zipped ? "whole.lvp" : "whole.xml");
      ASSERT_TRUE(WriteContents(path, contents, zipped));
      CXmlStorage2 storage;
      ASSERT_TRUE(storage.LoadFromFile(path.c_str())) << contents;
      EXPECT_FALSE(storage.WasRecovered());
      CXNode node;
      node.Load(&storage);
      EXPECT_EQ(node.m_count, 8) << contents;
      EXPECT_EQ(node.m_amount, amount) << contents;
      groundwork::XmlDocHandle tree(ParseXML(contents.c_str(), -1));
      EXPECT_EQ(storage.SaveToText(), GetXML(tree.get())) << contents;
    }
  }
}

TEST_F(XmlStorage2Test, DamagedFilesOpenRecoveredAndSaySo) {
  const std::string whole = Package(std::string(kNodeOpen) + "<Count>8</Count><Amount>1.5</Amount></FormItem>");
  const std::string cut = whole.substr(0, whole.find("<Amount>") + 5);
  for (const bool zipped : {false, true}) {
    const std::string path = Scratch(zipped ? "cut.lvp" : "cut.xml");
    ASSERT_TRUE(WriteContents(path, cut, zipped));
    CXmlStorage2 storage;
    ASSERT_TRUE(storage.LoadFromFile(path.c_str()));
    EXPECT_TRUE(storage.WasRecovered());
    CXNode node;
    node.Load(&storage);
    EXPECT_EQ(node.m_count, 8);
    // Nothing on disk changed by opening it.
    if (!zipped) {
      EXPECT_EQ(lvtest::ReadAll(path), cut);
    }
  }
  // Garbage yields no element at all.
  const std::string garbage = Scratch("garbage.xml");
  lvtest::WriteAll(garbage, std::string("\x01\x02 nothing", 10));
  CXmlStorage2 storage;
  EXPECT_FALSE(storage.LoadFromFile(garbage.c_str()));
}

// Files of the system never declare entities; text read through nested declarations
// would grow without limit. A document whose DTD declares any is refused as damaged,
// whether it comes as text, as a bare file or in a package, well-formed or recovered.
TEST_F(XmlStorage2Test, DocumentsThatDeclareEntitiesAreRefusedAsDamaged) {
  std::string declarations = "<!ENTITY l0 \"lol\">";
  for (int level = 1; level <= 3; ++level)
    declarations += "<!ENTITY l" + std::to_string(level) + " \"" + [&] {
      std::string ten;
      for (int i = 0; i < 10; ++i) ten += "&l" + std::to_string(level - 1) + ";";
      return ten;
    }() + "\">";
  const std::string body = std::string(kNodeOpen) + "<Name>&l3;</Name><Tag>&l3;</Tag></FormItem></Package>\n";
  const std::string whole = "<?xml version=\"1.0\"?>\n<!DOCTYPE Package [" + declarations + "]>\n<Package>" + body;
  const std::string cut = whole.substr(0, whole.size() - 12);  // recovered
  CXmlStorage2 storage;
  EXPECT_FALSE(storage.LoadFromText(whole.c_str()));
  for (const std::string& text : {whole, cut}) {
    const std::string bare = Scratch("entities.xml");
    lvtest::WriteAll(bare, text);
    EXPECT_FALSE(storage.LoadFromFile(bare.c_str()));
    const std::string packaged = Scratch("entities.lvp");
    groundwork::CZip zip;
    ASSERT_TRUE(zip.Open(groundwork::FromUtf8(packaged).c_str(), false));
    ASSERT_TRUE(zip.AddPart(u"Contents.xml", text.data(), static_cast<unsigned>(text.size())));
    ASSERT_TRUE(zip.Close());
    EXPECT_FALSE(storage.LoadFromFile(packaged.c_str()));
    EXPECT_FALSE(storage.IsReady());
  }
  // Without declarations the same members read as before.
  auto node = LoadText<CXNode>(Package(std::string(kNodeOpen) + "<Name>a<b>b</b><![CDATA[c]]>d</Name></FormItem>"));
  EXPECT_EQ(node->m_name, u"abcd");
}

TEST_F(XmlStorage2Test, AClassWithoutATableRowIsLeftOutAndReported) {
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  CXmlStorage2 storage;
  storage.NewDoc();
  CTestLeaf leaf;  // a class that names no element
  leaf.m_value = 3;
  leaf.Save(&storage);
  CXNode node;
  node.m_count = 9;
  node.Save(&storage);
  EXPECT_FALSE(answer.shown().empty());
  const std::string text = storage.SaveToText();
  EXPECT_TRUE(XmllintAccepts(text));
  EXPECT_EQ(text.find("Value"), std::string::npos);
  EXPECT_EQ(LoadText<CXNode>(text)->m_count, 9);
}
