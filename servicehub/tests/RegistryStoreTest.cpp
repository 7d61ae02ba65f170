#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/CodePage.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/tests/OutsideChecks.h"
#include "servicehub/tests/ServiceDoubles.h"
#include "testkit/BoundedChild.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace {

using Store = lvtest::CCountedService<CRegistryService>;

class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = lvtest::FreshPath("settings/settings.xml");
    store.OpenSettings(File().c_str());
  }
  std::u16string File() const { return platform::FromUtf8(path); }
  std::string Bytes() const { return lvtest::ReadAll(path); }
  bool Exists() const { return std::filesystem::exists(path); }

  std::string path;
  Store store;
};

// Collects the debug output while alive.
class DebugLog {
 public:
  DebugLog() {
    m_previous = platform::SetDebugOutputSink([this](std::u16string_view text) { lines += platform::ToUtf8(text); });
  }
  ~DebugLog() { platform::SetDebugOutputSink(m_previous); }
  std::string lines;

 private:
  platform::DebugOutputSink m_previous;
};

TEST_F(RegistryStoreTest, TheFirstReadOfAMissingFileCreatesAnEmptyPreferencesFile) {
  EXPECT_EQ(std::u16string(store.GetString(u"\\General", u"Name", u"none")), u"none");
  const std::string text = Bytes();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("<Preferences version=\"1\"/>"), std::string::npos) << text;
}

TEST_F(RegistryStoreTest, WrittenFilesPassXmllintAndShowTheNestedStructure) {
  ASSERT_TRUE(store.SetBool(u"\\General\\Save", u"Backup", true));
  ASSERT_TRUE(store.SetString(u"\\General\\Save", u"AutoSaveTime", u"10"));
  ASSERT_TRUE(store.SetNumeric(u"\\General\\Save", u"Ratio", 2.5));
  lvtest::ExpectXmllintPasses(path);
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "head = open(sys.argv[1], 'rb').read(60)\n"
      "assert head.startswith(b'<?xml version=\"1.0\" encoding=\"UTF-8\"?>'), head\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "assert r.tag == 'Preferences' and r.get('version') == '1'\n"
      "g = r.find(\"Key[@name='General']\"); s = g.find(\"Key[@name='Save']\")\n"
      "print(','.join(i.get('name') + '=' + i.text for i in s.findall('Item')), len(list(r)), len(list(g)))\n";
  const std::string result = lvtest::RunPythonOn(script, path);
  if (!result.empty()) {
    EXPECT_EQ(result, "Backup=1,AutoSaveTime=10,Ratio=2.5 1 1\n");
  }
}

TEST_F(RegistryStoreTest, BackslashesAroundAndBetweenNamesDoNotMatter) {
  ASSERT_TRUE(store.SetString(u"General\\Windows\\Main", u"Left", u"12"));
  for (const char16_t* key : {u"\\General\\Windows\\Main", u"General\\Windows\\Main\\", u"General\\\\Windows\\Main",
                              u"\\\\General\\Windows\\\\Main\\\\"}) {
    EXPECT_EQ(std::u16string(store.GetString(key, u"Left", u"")), u"12") << platform::ToUtf8(key);
  }
  // A backslash in an item name adds key levels.
  EXPECT_EQ(std::u16string(store.GetString(u"\\General", u"Windows\\Main\\Left", u"")), u"12");
  ASSERT_TRUE(store.SetString(u"\\General", u"Windows\\Main", u"item"));
  EXPECT_TRUE(store.ItemExists(u"\\General\\Windows", u"Main"));
  EXPECT_TRUE(store.KeyExists(u"\\General\\Windows\\Main"));  // a key and an item of one name
  EXPECT_EQ(std::u16string(store.GetKeyNames(u"\\General")), u"Windows");
}

TEST_F(RegistryStoreTest, NamesAreExactAndMayHoldQuotes) {
  const std::vector<std::u16string> names = {u"it's", u"say \"hi\"", u"both ' and \"", u"a&b<c>", u"Ünïcode"};
  for (const std::u16string& name : names) ASSERT_TRUE(store.SetString(name.c_str(), name.c_str(), name.c_str()));
  for (const std::u16string& name : names)
    EXPECT_EQ(std::u16string(store.GetString(name.c_str(), name.c_str(), u"missing")), name) << platform::ToUtf8(name);
  store.SetString(u"\\Case", u"x", u"lower");
  EXPECT_FALSE(store.KeyExists(u"\\case"));
  EXPECT_FALSE(store.ItemExists(u"\\Case", u"X"));
  EXPECT_EQ(CRegistryService::KeyToXPath(u"\\General\\Save\\Backup", true),
            "/Preferences/Key[@name=\"General\"]/Key[@name=\"Save\"]/Item[@name=\"Backup\"]");
}

TEST_F(RegistryStoreTest, MissingKeysAreCreatedInPathOrderAndHandOrderIsKept) {
  lvtest::WriteAll(path,
                   "<?xml version=\"1.0\"?>\n<Preferences version=\"1\"><Item name=\"Z\">z</Item>"
                   "<Key name=\"A\"><Item name=\"i\">first</Item></Key><Key name=\"A\"><Item name=\"i\">second</Item>"
                   "<Item name=\"j\">j</Item></Key></Preferences>");
  EXPECT_EQ(std::u16string(store.GetString(u"\\A", u"i", u"")), u"first");
  ASSERT_TRUE(store.SetString(u"\\B\\C\\D", u"new", u"v"));
  ASSERT_TRUE(store.SetString(u"\\A", u"i", u"changed"));
  const std::string text = Bytes();
  const std::size_t z = text.find("name=\"Z\""), first = text.find("changed"), second = text.find("second"),
                    b = text.find("name=\"B\""), c = text.find("name=\"C\""), d = text.find("name=\"D\"");
  ASSERT_NE(d, std::string::npos) << text;
  EXPECT_TRUE(z < first && first < second && second < b && b < c && c < d) << text;
  EXPECT_NE(
      text.find(
          "  <Key name=\"B\">\n    <Key name=\"C\">\n      <Key name=\"D\">\n        <Item name=\"new\">v</Item>"),
      std::string::npos)
      << text;
}

TEST_F(RegistryStoreTest, AnUpdateReadsOnceAndWritesOnlyWhenChanged) {
  store.SetString(u"\\K", u"a", u"old");
  store.BeginUpdate();
  store.BeginUpdate();
  std::filesystem::remove(path);  // the update works on the document it read
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), u"old");
  store.EndUpdate();
  store.EndUpdate();
  EXPECT_FALSE(Exists()) << "nothing changed: nothing written";

  store.SetString(u"\\K", u"a", u"old");
  store.BeginUpdate();
  store.BeginUpdate();
  EXPECT_TRUE(store.SetString(u"\\K", u"a", u"new"));
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), u"new");
  std::filesystem::remove(path);
  store.EndUpdate();
  EXPECT_FALSE(Exists()) << "written only at the outermost EndUpdate";
  store.EndUpdate();
  EXPECT_NE(Bytes().find(">new<"), std::string::npos);

  store.EndUpdate();  // unbalanced: nothing happens
  EXPECT_EQ(store.GetUpdateDepth(), 0);
  EXPECT_TRUE(store.SetString(u"\\K", u"a", u"after"));
  EXPECT_NE(Bytes().find(">after<"), std::string::npos);
}

// A value written again as it stands writes no file: each write of the file replaces it,
// so its inode tells how often it was written. A new value, or a new item, writes it.
TEST_F(RegistryStoreTest, AValueWrittenAgainAsItStandsWritesNoFile) {
  const auto inode = [this] {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  ASSERT_TRUE(store.SetString(u"\\User", u"Name", u"Ann <Lee> & Co"));
  ASSERT_TRUE(store.SetBool(u"\\General", u"Backup", true));
  ASSERT_TRUE(store.SetNumeric(u"\\General", u"Width", 1.5));
  const ino_t written = inode();
  EXPECT_TRUE(store.SetString(u"\\User", u"Name", u"Ann <Lee> & Co"));
  EXPECT_TRUE(store.SetBool(u"\\General", u"Backup", true));
  store.BeginUpdate();
  EXPECT_TRUE(store.SetNumeric(u"\\General", u"Width", 1.5));
  EXPECT_TRUE(store.SetString(u"\\User", u"Name", u"Ann <Lee> & Co"));
  store.EndUpdate();
  EXPECT_EQ(inode(), written);
  EXPECT_EQ(std::u16string(store.GetString(u"\\User", u"Name", u"")), u"Ann <Lee> & Co");

  EXPECT_TRUE(store.SetString(u"\\User", u"Name", u"Ann Lee"));
  const ino_t renamed = inode();
  EXPECT_NE(renamed, written);
  EXPECT_TRUE(store.SetString(u"\\User", u"Email", u""));  // a new item, even empty
  EXPECT_NE(inode(), renamed);
  EXPECT_NE(Bytes().find(">Ann Lee<"), std::string::npos);
}

TEST_F(RegistryStoreTest, AnUpdateLeftOpenAtDestructionLosesItsChanges) {
  store.SetString(u"\\K", u"a", u"kept");
  {
    Store other;
    other.OpenSettings(File().c_str());
    other.BeginUpdate();
    other.SetString(u"\\K", u"a", u"lost");
  }
  // The library is still usable by the other store after one was destroyed.
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), u"kept");
}

TEST_F(RegistryStoreTest, TextValuesAndTheirDefaults) {
  EXPECT_EQ(std::u16string(store.GetString(u"\\V", u"missing", u"dflt")), u"dflt");
  store.SetString(u"\\V", u"empty", u"");
  EXPECT_EQ(std::u16string(store.GetString(u"\\V", u"empty", u"dflt")), u"");
  store.SetString(u"\\V", u"markup", u"a < b & \"c\"");
  EXPECT_EQ(std::u16string(store.GetString(u"\\V", u"markup", u"")), u"a < b & \"c\"");
  // The text answered lives in the store until the next GetString.
  const char16_t* first = store.GetString(u"\\V", u"markup", u"");
  store.GetString(u"\\V", u"missing", u"second");
  EXPECT_EQ(std::u16string(first), u"second");
}

TEST_F(RegistryStoreTest, NumbersAreWrittenInvariantUnderAnyLocale) {
  lvtest::ScopedUserLocale german("de-DE");
  ASSERT_TRUE(store.SetNumeric(u"\\N", u"x", 2.5));
  EXPECT_NE(Bytes().find(">2.5<"), std::string::npos);
  EXPECT_DOUBLE_EQ(store.GetNumeric(u"\\N", u"x", 0), 2.5);
  store.SetString(u"\\N", u"comma", u"1,5");
  EXPECT_DOUBLE_EQ(store.GetNumeric(u"\\N", u"comma", 7), 0);
  store.SetString(u"\\N", u"empty", u"");
  EXPECT_DOUBLE_EQ(store.GetNumeric(u"\\N", u"empty", 7), 7);
  EXPECT_DOUBLE_EQ(store.GetNumeric(u"\\N", u"missing", 7), 7);
  store.SetNumeric(u"\\N", u"big", -1234567.125);
  EXPECT_DOUBLE_EQ(store.GetNumeric(u"\\N", u"big", 0), -1234567.125);
}

TEST_F(RegistryStoreTest, WholeNumbersTypedIntoTheFileAreHeldToTheirRangeAndGarbageGivesTheDefault) {
  struct Case {
    const char16_t* text;
    int expected;
  };
  for (const Case& c :
       {Case{u"15", 15}, Case{u"15.9", 15}, Case{u"-3", 1}, Case{u"999999999999999999999", 120}, Case{u"1e300", 120},
        Case{u"-1e300", 1}, Case{u"ten", 10}, Case{u"", 10}, Case{u"nan", 10}, Case{u" 7", 7}, Case{u"0", 1}}) {
    store.SetString(u"\\General\\Save", u"AutoSaveTime", c.text);
    EXPECT_EQ(ReadSettingInt(&store, u"\\General\\Save", u"AutoSaveTime", 10, 1, 120), c.expected)
        << platform::ToUtf8(c.text);
  }
  EXPECT_EQ(ReadSettingInt(&store, u"\\General\\Save", u"Missing", 10), 10);
  store.SetString(u"\\W", u"Left", u"99999999999");
  EXPECT_EQ(ReadSettingInt(&store, u"\\W", u"Left", 0), INT_MAX);
  EXPECT_EQ(ReadSettingInt(nullptr, u"\\W", u"Left", 4), 4);
}

TEST_F(RegistryStoreTest, BoolsAreTrueOnlyForOne) {
  struct Case {
    const char16_t* text;
    bool expected;
  };
  for (const Case& c : {Case{u"1", true}, Case{u"0", false}, Case{u"2", false}, Case{u"-1", false},
                        Case{u"true", false}, Case{u"yes", false}, Case{u"1.0", true}}) {
    store.SetString(u"\\B", u"v", c.text);
    EXPECT_EQ(store.GetBool(u"\\B", u"v", !c.expected), c.expected) << platform::ToUtf8(c.text);
  }
  store.SetString(u"\\B", u"v", u"");
  EXPECT_TRUE(store.GetBool(u"\\B", u"v", true));
  EXPECT_FALSE(store.GetBool(u"\\B", u"missing", false));
  store.SetBool(u"\\B", u"w", /*value=*/true);
  EXPECT_EQ(std::u16string(store.GetString(u"\\B", u"w", u"")), u"1");
  EXPECT_DOUBLE_EQ(store.GetNumeric(u"\\B", u"w", 0), 1);
  store.SetBool(u"\\B", u"w", /*value=*/false);
  EXPECT_EQ(std::u16string(store.GetString(u"\\B", u"w", u"")), u"0");
}

TEST_F(RegistryStoreTest, ListsExistenceAndDeletion) {
  store.BeginUpdate();
  store.SetString(u"\\P\\A", u"x", u"1");
  store.SetString(u"\\P", u"B", u"2");
  store.SetString(u"\\P\\C", u"y", u"3");
  store.EndUpdate();
  EXPECT_EQ(std::u16string(store.GetKeyNames(u"\\P")), u"A,C");
  EXPECT_EQ(std::u16string(store.GetItemNames(u"\\P")), u"B");
  EXPECT_EQ(std::u16string(store.GetKeyNames(u"\\Nowhere")), u"");
  EXPECT_EQ(std::u16string(store.GetKeyNames(u"")), u"");

  EXPECT_TRUE(store.DeleteKey(u"\\P\\A"));
  EXPECT_FALSE(store.KeyExists(u"\\P\\A"));
  EXPECT_EQ(std::u16string(store.GetItemNames(u"\\P\\A")), u"");
  EXPECT_FALSE(store.DeleteKey(u"\\P\\A"));
  EXPECT_TRUE(store.DeleteItem(u"\\P", u"B"));
  EXPECT_FALSE(store.ItemExists(u"\\P", u"B"));

  const std::string before = Bytes();
  std::filesystem::remove(path);
  lvtest::WriteAll(path, before + "\n");  // a byte more: a rewrite would drop it
  EXPECT_FALSE(store.DeleteItem(u"\\P", u"B"));
  EXPECT_FALSE(store.RenameKey(u"\\P\\C", u"D"));
  EXPECT_FALSE(store.MoveKey(u"\\P\\C", u"\\Q"));
  EXPECT_FALSE(store.RenameItem(u"\\P\\C", u"y", u"z"));
  EXPECT_FALSE(store.MoveItem(u"\\P\\C", u"y", u"\\Q"));
  EXPECT_EQ(Bytes(), before + "\n");
}

TEST_F(RegistryStoreTest, APathWithoutNamesReadsAsMissingAndIsNeverWritten) {
  store.SetString(u"\\K", u"a", u"1");
  const std::string before = Bytes();
  for (const char16_t* key : {u"", u"\\", u"\\\\"}) {
    EXPECT_FALSE(store.SetString(key, u"", u"x"));
    EXPECT_FALSE(store.SetBool(key, u"\\", true));
    EXPECT_FALSE(store.DeleteKey(key));
    EXPECT_FALSE(store.DeleteItem(key, u""));
    EXPECT_FALSE(store.KeyExists(key));
    EXPECT_EQ(std::u16string(store.GetString(key, u"", u"d")), u"d");
  }
  EXPECT_EQ(Bytes(), before);
}

TEST_F(RegistryStoreTest, AStoreWithoutAPathKeepsNothing) {
  Store none;
  EXPECT_TRUE(none.SetString(u"\\K", u"a", u"1"));
  EXPECT_EQ(std::u16string(none.GetString(u"\\K", u"a", u"d")), u"d");
  none.BeginUpdate();
  none.SetString(u"\\K", u"a", u"1");
  EXPECT_EQ(std::u16string(none.GetString(u"\\K", u"a", u"d")), u"1");
  none.EndUpdate();
  EXPECT_EQ(std::u16string(none.GetString(u"\\K", u"a", u"d")), u"d");
}

// Damaged files: read as far as they go, never rewritten by a read, set aside before the
// first write.
TEST_F(RegistryStoreTest, ADamagedFileIsSetAsideBeforeItIsFirstWritten) {
  struct Case {
    const char* content;
    const char16_t* recovered;  // the value of \K a that survives
  };
  for (const Case& c :
       {Case{"<?xml version=\"1.0\"?><Preferences><Key name=\"K\"><Item name=\"a\">old</Item></Key><Key", u"old"},
        Case{"<Settings><Key name=\"K\"><Item name=\"a\">old</Item></Key></Settings>", u""},
        Case{"\x01\x02 not xml at all", u""}}) {
    path = lvtest::FreshPath("settings/damaged.xml");
    const std::string aside = path + ".damaged";
    std::filesystem::remove(aside);
    store.OpenSettings(File().c_str());
    lvtest::WriteAll(path, c.content);
    DebugLog log;
    EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), c.recovered) << c.content;
    EXPECT_EQ(Bytes(), c.content) << "a read never writes";
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_NE(log.lines.find("damaged"), std::string::npos);

    ASSERT_TRUE(store.SetString(u"\\K", u"b", u"new"));
    EXPECT_EQ(lvtest::ReadAll(aside), c.content);
    struct stat facts {};
    ASSERT_EQ(stat(aside.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), c.recovered);
    EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"b", u"")), u"new");
    // The file is sound now: the copy set aside is not replaced again.
    lvtest::WriteAll(aside, "kept");
    ASSERT_TRUE(store.SetString(u"\\K", u"c", u"more"));
    EXPECT_EQ(lvtest::ReadAll(aside), "kept");
  }
}

TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  std::filesystem::create_directories(path);  // something that is not a file stands there
  const std::string inside = path + "/keep";
  lvtest::WriteAll(inside, "x");
  DebugLog log;
  EXPECT_FALSE(store.SetString(u"\\K", u"a", u"memory"));
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), u"memory") << "kept in memory";
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(lvtest::ReadAll(inside), "x");
  EXPECT_NE(log.lines.find("cannot be read"), std::string::npos);

  if (geteuid() == 0) return;  // rights do not stop the superuser
  std::filesystem::remove_all(path);
  lvtest::WriteAll(path, "<Preferences><Item name=\"a\">secret</Item></Preferences>");
  chmod(path.c_str(), 0);
  Store locked;
  locked.OpenSettings(File().c_str());
  EXPECT_FALSE(locked.SetString(u"\\K", u"a", u"x"));
  chmod(path.c_str(), 0600);
  EXPECT_NE(Bytes().find("secret"), std::string::npos);
}

TEST_F(RegistryStoreTest, AFailedWriteIsReportedAndTriedAgain) {
  // The folder of the file is a file: nothing can be written there.
  const std::string folder = lvtest::FreshPath("settings/blocked");
  lvtest::WriteAll(folder, "a file");
  path = folder + "/settings.xml";
  store.OpenSettings(File().c_str());
  DebugLog log;
  EXPECT_FALSE(store.SetString(u"\\K", u"a", u"1"));
  store.BeginUpdate();
  EXPECT_TRUE(store.SetString(u"\\K", u"b", u"2"));  // deferred to EndUpdate
  store.EndUpdate();
  EXPECT_NE(log.lines.find("could not be written"), std::string::npos);

  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"b", u"")), u"2");  // and the next operation writes
  const std::string text = Bytes();
  EXPECT_NE(text.find(">1<"), std::string::npos) << text;
  EXPECT_NE(text.find(">2<"), std::string::npos) << text;
}

// A file edited by hand in Windows-1252 (or Latin-1): its text reads as meant, the user's
// bytes are set aside, and the file is written back as UTF-8, so that the next session
// finds nothing damaged and sets nothing aside again.
TEST_F(RegistryStoreTest, TextThatIsNotUtf8ReadsAsWindows1252AndIsWrittenBackAsUtf8) {
  const std::string original =
      "<?xml version=\"1.0\"?>\n<Preferences version=\"1\"><Key name=\"K\"><Item name=\"a\">caf\xE9</Item>"
      "<Item name=\"\x93q\x94\">quoted</Item><Key name=\"\xE9t\xE9\"/></Key><!-- r\xE9sum\xE9 --></Preferences>";
  lvtest::WriteAll(path, original);
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"a", u"")), u"caf\u00e9");
  EXPECT_EQ(std::u16string(store.GetString(u"\\K", u"\u201cq\u201d", u"")), u"quoted");
  EXPECT_EQ(std::u16string(store.GetKeyNames(u"\\K")), u"\u00e9t\u00e9");
  EXPECT_EQ(Bytes(), original) << "a read never writes";

  ASSERT_TRUE(store.SetString(u"\\K", u"b", u"new"));
  EXPECT_EQ(lvtest::ReadAll(path + ".damaged"), original);
  const std::string written = Bytes();
  EXPECT_TRUE(platform::IsValidUtf8(written)) << written;
  EXPECT_NE(written.find("caf\xC3\xA9"), std::string::npos) << written;
  lvtest::ExpectXmllintPasses(path);

  Store next;
  next.OpenSettings(File().c_str());
  DebugLog log;
  ASSERT_TRUE(next.SetString(u"\\K", u"c", u"more"));
  EXPECT_EQ(std::u16string(next.GetString(u"\\K", u"a", u"")), u"caf\u00e9");
  EXPECT_EQ(log.lines.find("damaged"), std::string::npos) << log.lines;
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged.2"));
}

// Every damaged file read is set aside under a name of its own: a copy that stands there
// (the user's original, say) is never replaced. With every name taken, nothing is written.
TEST_F(RegistryStoreTest, ACopySetAsideIsNeverWrittenOver) {
  lvtest::WriteAll(path + ".damaged", "the user's original");
  for (int copy = 2; copy <= kMaxDamagedCopies + 1; ++copy) {
    const std::string damaged = "<Preferences><Key name=\"K\">" + std::to_string(copy);
    lvtest::WriteAll(path, damaged);
    Store session;
    session.OpenSettings(File().c_str());
    const std::string aside = path + ".damaged." + std::to_string(copy);
    if (copy > kMaxDamagedCopies) {
      EXPECT_FALSE(session.SetString(u"\\K", u"a", u"1"));
      EXPECT_EQ(Bytes(), damaged) << "kept when it cannot be set aside";
      EXPECT_FALSE(std::filesystem::exists(aside));
      continue;
    }
    ASSERT_TRUE(session.SetString(u"\\K", u"a", u"1")) << copy;
    EXPECT_EQ(lvtest::ReadAll(aside), damaged);
  }
  EXPECT_EQ(lvtest::ReadAll(path + ".damaged"), "the user's original");
}

// The lookups by index give the answers of the XPath of each path, also over a file with
// duplicate names, elements in a namespace, a key inside an item and names that need
// quoting; writes and deletions inside an update keep the index right.
TEST_F(RegistryStoreTest, LookupsAnswerAsTheirXPath) {
  const std::string file =
      "<Preferences xmlns:x=\"urn:x\"><Key name=\"A\"><Item name=\"i\">1</Item></Key>"
      "<Key name=\"A\"><Key name=\"B\"><Item name=\"i\">2</Item></Key><Item name=\"j\">3</Item></Key>"
      "<x:Key name=\"N\"><Item name=\"i\">ns</Item></x:Key><Key x:name=\"M\"><Item name=\"i\">attr</Item></Key>"
      "<Key name=\"C\"><Item name=\"i\"><Key name=\"D\"><Item name=\"i\">in item</Item></Key></Item></Key>"
      "<Key name=\"q&quot;\'\"><Item name=\"i\">quotes</Item></Key><key name=\"A\"><Item name=\"k\">case</Item></key>"
      "</Preferences>";
  lvtest::WriteAll(path, file);
  xmlDoc* doc = ParseXML(file.c_str(), -1);
  ASSERT_NE(doc, nullptr);
  const auto expected = [doc](const std::u16string& key, const std::u16string& item) {
    xmlNode* node = SimpleDoXPath(CRegistryService::KeyToXPath(key + u"\\" + item, /*isItem=*/true).c_str(), doc);
    return node ? platform::FromUtf8(GetNodeValue(node)) : std::u16string(u"missing");
  };
  store.BeginUpdate();
  for (const char16_t* key : {u"\\A", u"\\A\\B", u"\\N", u"\\M", u"\\C", u"\\C\\i\\D", u"\\q\"'", u"\\B"})
    for (const char16_t* item : {u"i", u"j", u"k"})
      EXPECT_EQ(std::u16string(store.GetString(key, item, u"missing")), expected(key, item))
          << platform::ToUtf8(key) << " " << platform::ToUtf8(item);
  FreeXMLDoc(doc);

  EXPECT_TRUE(store.DeleteKey(u"\\A"));  // the first A goes, the second answers
  EXPECT_EQ(std::u16string(store.GetString(u"\\A", u"j", u"")), u"3");
  EXPECT_EQ(std::u16string(store.GetString(u"\\A", u"i", u"missing")), u"missing");
  EXPECT_TRUE(store.SetString(u"\\A\\B", u"new", u"4"));
  EXPECT_TRUE(store.SetString(u"\\E\\F", u"i", u"5"));
  EXPECT_EQ(std::u16string(store.GetString(u"\\A\\B", u"new", u"")), u"4");
  EXPECT_EQ(std::u16string(store.GetString(u"\\E\\F", u"i", u"")), u"5");
  EXPECT_TRUE(store.DeleteKey(u"\\E"));
  EXPECT_FALSE(store.KeyExists(u"\\E\\F"));
  EXPECT_TRUE(store.SetString(u"\\E\\F", u"i", u"6"));
  EXPECT_EQ(std::u16string(store.GetString(u"\\E\\F", u"i", u"")), u"6");
  EXPECT_TRUE(store.DeleteItem(u"\\E\\F", u"i"));
  EXPECT_FALSE(store.ItemExists(u"\\E\\F", u"i"));
  store.EndUpdate();
  EXPECT_EQ(std::u16string(store.GetString(u"\\A\\B", u"i", u"")), u"2");
  EXPECT_EQ(std::u16string(store.GetString(u"\\A\\B", u"new", u"")), u"4");
}

// One key with 100,000 items and 1,000 reads in one update: each read finds its item
// through the index, so the whole stays far inside the child's CPU limit (the XPath over
// every sibling took half a minute).
TEST_F(RegistryStoreTest, ReadsAmongManySiblingsStayBounded) {
  constexpr int kItems = 100'000;
  std::string file = "<Preferences><Key name=\"K\">";
  for (int i = 0; i < kItems; ++i) file += "<Item name=\"i" + std::to_string(i) + "\">" + std::to_string(i) + "</Item>";
  file += "</Key></Preferences>";
  lvtest::WriteAll(path, file);
  const std::string outcome = lvtest::RunBounded({.cpuSeconds = 8}, [this] {
    store.BeginUpdate();
    bool same = true;
    for (int n = 0; n < 1000; ++n) {
      const int i = (n * 7919) % kItems;
      const std::u16string name = u"i" + platform::FromUtf8(std::to_string(i));
      same =
          same && std::u16string(store.GetString(u"\\K", name.c_str(), u"")) == platform::FromUtf8(std::to_string(i));
      if (n % 100 == 0) same = same && store.SetString(u"\\K", (u"new" + name).c_str(), u"x");
    }
    store.EndUpdate();
    return same;
  });
  EXPECT_EQ(outcome, "passed");
}

}  // namespace
