// The storage writes its text straight away; these tests hold every byte of it against the
// tree-building writer (core/tests/TreeXmlStorage.h), whose text is libxml2's dump.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/model/XmlStorage2.h"
#include "core/model/XmlStreamWriter.h"
#include "core/tests/TreeXmlStorage.h"
#include "core/tests/XmlTestModel.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

class XmlStorage2Write : public ::testing::Test {
 protected:
  void SetUp() override { CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228"); }
};

using Writes = std::function<void(CPersistStorage&)>;

// The text of the writes through the storage, after checking it against the tree's dump.
// Each runs in a pass of its own, as a save does.
std::string ExpectSameBytes(const Writes& writes, const std::string& label) {
  CXmlStorage2 storage;
  storage.NewDoc();
  CTreeXmlStorage tree;
  tree.NewDoc();
  for (CPersistStorage* target : {static_cast<CPersistStorage*>(&storage), static_cast<CPersistStorage*>(&tree)}) {
    CPersistPass pass;
    writes(*target);
  }
  const std::string text = storage.SaveToText();
  EXPECT_TRUE(text == tree.Text()) << label << "\n--- written:\n" << text << "\n--- tree:\n" << tree.Text();
  return text;
}

// Writes a member of every kind into the current element.
void Members(CPersistStorage& s, const char* narrow, const char16_t* wide) {
  s.WriteLong("Count", -2147483647 - 1);
  s.WriteDouble("Amount", 1e-300);
  s.WriteBool("Flag", /*value=*/true);
  s.WriteDateTime("When", 40602.5);
  s.WriteString("Narrow", narrow);
  s.WriteWideString("Name", wide);
}

void Object(CPersistStorage& s, ULONG id) {
  s.WriteObjectBegin(nullptr, kXNodeGuid);
  s.WriteGuid(kXNodeGuid);
  s.WriteMarker(id);
  s.WriteMarker(GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}});
  s.WriteVersion(1);
}

}  // namespace

TEST_F(XmlStorage2Write, AwkwardContentGivesTheBytesOfTheTreeDump) {
  CXNode target;
  target.m_count = 3;
  const struct {
    const char* label;
    Writes writes;
  } cases[] = {
      {"nothing", [](CPersistStorage&) {}},
      {"controls, carriage returns, markup",
       [](CPersistStorage& s) {
         Object(s, 1);
         Members(s, "a\x01\x0B\x1F\r\n\t<&>\"'z\x7F", u"\x01\x0B\r\n\t<b>&amp;\"'\x7F");
         s.WriteObjectEnd();
       }},
      {"non-ASCII and bytes that are not UTF-8",
       [](CPersistStorage& s) {
         Object(s, 2);
         Members(s,
                 "Gr\xC3\xBC\xC3\x9F"
                 "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF\xC3(\xED\xA0\x80\xEF\xBF\xBE",
                 u"J\u00F6rg \u20AC \U0001F600 \xD800 \uFFFE \uFFFF");
         s.WriteObjectEnd();
       }},
      {"CDATA ends in the text",
       [](CPersistStorage& s) {
         for (const char* text : {"]]>", "a]]>b", "]]]>", "]]>]]>", "]]", "x]]>", "]]>>", "] ]>", "]]]]>>"})
           s.WriteString("Narrow", text);
         s.WriteWideString("Name", u"]]> in text");
       }},
      {"empty values and empty containers",
       [](CPersistStorage& s) {
         s.WriteString("Empty", "");
         s.WriteString("Null", nullptr);
         s.WriteWideString("Wide", u"");
         s.WriteWideString("WideNull", nullptr);
         s.WriteDateTime("Never", 0);
         s.WriteCollectionBegin(nullptr, kXNodeGuid, 0);
         s.WriteCollectionEnd(kXNodeGuid);
         Object(s, 3);
         s.WriteObjectEnd();
         CPersistBase* none = nullptr;
         s.WritePointer("Ref", &none);
         s.WritePointer("Missing", nullptr);
       }},
      {"attribute values that need escaping",
       [](CPersistStorage& s) {
         s.WriteCollectionBegin("a\"b<c>&d\te\nf\rg \xC3\xA9 ' id=\"1\"", kXNodeGuid, 2);
         s.WriteGuid(" version=\"x\" \"");
         s.WriteMarker(7);
         s.WriteCollectionEnd(kXNodeGuid);
       }},
      {"attribute values that end like the start of another attribute",
       [](CPersistStorage& s) {
         s.WriteCollectionBegin("x id=", kXNodeGuid, 1);
         s.WriteMarker(7);
         s.WriteGuid(" count=");
         s.WriteVersion(2);
         Object(s, 8);
         s.WriteObjectEnd();
         s.WriteMarker(9);
         s.WriteCollectionEnd(kXNodeGuid);
       }},
      {"attributes set again and after the children",
       [](CPersistStorage& s) {
         Object(s, 4);
         s.WriteLong("Count", 1);
         s.WriteMarker(5);  // replaces id in its place
         s.WriteGuid("late \"guid\"");
         s.WriteVersion(4294967295u);
         s.WriteCollectionBegin("Shared", kXNodeGuid, 1);
         Object(s, 6);
         s.WriteObjectEnd();
         s.WriteMarker(8);  // a collection takes attributes after its members too
         s.WriteCollectionEnd(kXNodeGuid);
         s.WriteMarker(9);
         s.WriteObjectEnd();
       }},
      {"deep nesting beyond the indentation limit",
       [](CPersistStorage& s) {
         for (ULONG level = 0; level < 40; ++level) {
           Object(s, 100 + level);
           s.WriteLong("Level", static_cast<LONG>(level));
         }
         for (int level = 0; level < 40; ++level) {
           s.WriteBool("Closing", level % 2 == 0);
           s.WriteObjectEnd();
         }
       }},
      {"pointers with and without targets",
       [&target](CPersistStorage& s) {
         CPersistBase* pointer = &target;
         s.WritePointer("Owned", &pointer);
         s.WritePointer("Again", &pointer);  // a back-reference by now
         CPersistBase* none = nullptr;
         s.WritePointer("Help", &none);
       }},
      {"the root left, then more writes",
       [](CPersistStorage& s) {
         Object(s, 10);
         s.WriteObjectEnd();
         s.WriteObjectEnd();  // leaves the root
         s.WriteObjectEnd();  // one too many
         s.WriteLong("Lost", 1);
         Object(s, 11);
         s.WriteLong("Lost", 2);
         s.WriteObjectEnd();
       }},
  };
  for (const auto& c : cases) ExpectSameBytes(c.writes, c.label);
}

// An object of a class without a table row is left out with everything inside it, and so
// is a member without a name; what follows is written where it belongs.
TEST_F(XmlStorage2Write, LeftOutElementsTakeTheirContentWithThem) {
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  const std::string text = ExpectSameBytes(
      [](CPersistStorage& s) {
        s.WriteObjectBegin(nullptr, "00000000-1111-2222-3333-444444444444");
        s.WriteMarker(1);
        s.WriteLong("Inside", 1);
        Object(s, 2);
        s.WriteLong("InsideToo", 2);
        s.WriteObjectEnd();
        s.WriteCollectionBegin("x", "no class", 1);
        s.WriteLong("InCollection", 3);
        s.WriteCollectionEnd("no class");
        s.WriteObjectEnd();
        CPersistBase* none = nullptr;
        s.WritePointer(nullptr, &none);
        s.WriteLong(nullptr, 4);
        s.WriteLong("After", 5);
      },
      "left out");
  EXPECT_FALSE(answer.shown().empty());
  EXPECT_EQ(text.find("Inside"), std::string::npos);
  EXPECT_NE(text.find("<After>5</After>"), std::string::npos);
}

// The text may be asked for at any moment: the open elements close in it, and the writes
// that follow go on as if it had not been asked. Asked twice, it is the same text.
TEST_F(XmlStorage2Write, TextAskedForBetweenWritesIsTheTreeAtThatMoment) {
  CXmlStorage2 storage;
  storage.NewDoc();
  CTreeXmlStorage tree;
  tree.NewDoc();
  const Writes steps[] = {
      [](CPersistStorage& s) { Object(s, 1); },
      [](CPersistStorage& s) { s.WriteCollectionBegin("Shared", kXNodeGuid, 1); },
      [](CPersistStorage& s) { s.WriteMarker(2); },
      [](CPersistStorage& s) { Object(s, 3); },
      [](CPersistStorage& s) { s.WriteString("Narrow", "]]>"); },
      [](CPersistStorage& s) {
        s.WriteObjectEnd();
        s.WriteCollectionEnd(kXNodeGuid);
      },
      [](CPersistStorage& s) { s.WriteObjectEnd(); },
  };
  for (const auto& step : steps) {
    step(storage);
    step(tree);
    const std::string expected = tree.Text();
    EXPECT_EQ(storage.SaveToText(), expected);
    EXPECT_EQ(storage.SaveToText(), expected);
  }
  EXPECT_TRUE(storage.IsValidXml());
}

// Objects saved whole, with back-references, owned pointers, base parts and collections,
// and the package part as it lands in the zip file.
TEST_F(XmlStorage2Write, SavedObjectsAndTheirPackagePartAreTheTreeDump) {
  CXNode root;
  root.m_count = -5;
  root.m_amount = 0.1;
  root.m_kind = xkTwo;
  root.m_narrow = "a < b && c ]]> d";
  root.m_name = u"Gr\u00FC\u00DFe \u20AC";
  root.m_when = 40602.0 + 0.25;
  root.m_guid = groundwork::CreateGUID();
  auto* first = new CXNode;
  auto* second = new CXNode;
  second->m_narrow = std::string(9000000, 'Q') + "]]>" + std::string(7000000, 'R');  // sections
  second->m_name = std::u16string(8000000 - 1, u'w') + u"\u20AC\u20AC" + u"<&>";
  root.m_children.Add(first);
  root.m_children.Add(second);
  root.m_shared.Add(second);
  root.m_ref = second;
  root.m_owned = new CXNode;
  root.m_owned->m_ref = first;
  root.m_help = new CCustomHelp;
  root.m_help->SetTitle(u"Help \"quoted\"");
  CXStorage storage;
  storage.SetName(u"diagram");
  storage.SetUTF8("<a>]]></a>");
  storage.m_extra = 7;

  CXmlStorage2 written;
  written.NewDoc();
  CTreeXmlStorage tree;
  tree.NewDoc();
  for (CPersistStorage* target : {static_cast<CPersistStorage*>(&written), static_cast<CPersistStorage*>(&tree)}) {
    root.Save(target);
    storage.Save(target);
  }
  const std::string expected = tree.Text();
  ASSERT_TRUE(written.SaveToText() == expected);
  EXPECT_TRUE(written.IsValidXml());

  const std::string package = lvtest::FreshPath("xmlwrite/package.lvp");
  ASSERT_TRUE(written.SaveToArchive(package.c_str()));
  groundwork::CUnZip zip;
  ASSERT_TRUE(zip.Open(groundwork::FromUtf8(package).c_str()));
  ASSERT_EQ(zip.GetPartIndex(u"Contents.xml"), 0);
  std::string part(expected.size(), '\0');
  EXPECT_EQ(zip.GetPart(0, part.data(), static_cast<int>(part.size())), static_cast<int>(part.size()));
  EXPECT_TRUE(part == expected);

  const std::string plain = lvtest::FreshPath("xmlwrite/plain.xml");
  ASSERT_TRUE(written.SaveToFile(plain.c_str()));
  EXPECT_TRUE(lvtest::ReadAll(plain) == expected);
}

// Valid means: the root's first element is a container that holds an element.
TEST_F(XmlStorage2Write, ValidityOfTheWrittenShape) {
  const struct {
    const char* label;
    Writes writes;
    bool valid;
  } cases[] = {
      {"empty root", [](CPersistStorage&) {}, false},
      {"an empty object", [](CPersistStorage& s) { Object(s, 1), s.WriteObjectEnd(); }, false},
      {"a value first", [](CPersistStorage& s) { s.WriteLong("Count", 1), Object(s, 1), s.WriteLong("Count", 1); },
       false},
      {"an object with a member", [](CPersistStorage& s) { Object(s, 1), s.WriteLong("Count", 1); }, true},
      {"an empty object, then a full one",
       [](CPersistStorage& s) { Object(s, 1), s.WriteObjectEnd(), Object(s, 2), s.WriteLong("Count", 1); }, false},
  };
  for (const auto& c : cases) {
    CXmlStorage2 storage;
    storage.NewDoc();
    c.writes(storage);
    EXPECT_EQ(storage.IsValidXml(), c.valid) << c.label;
    // The same answer as the loaded text gives.
    CXmlStorage2 loaded;
    ASSERT_TRUE(loaded.LoadFromText(storage.SaveToText())) << c.label;
    EXPECT_EQ(loaded.IsValidXml(), c.valid) << c.label;
  }
}

// A large text leaves the heap for a mapping of its own, which the next large text takes
// over once the storage is gone instead of faulting in a new chain of buffers: the second
// save maps nothing new, a larger one grows the mapping, a smaller one after it keeps only
// what it used, and each writes the bytes of the tree's dump.
TEST_F(XmlStorage2Write, LargeTextsReuseOneMappingFromSaveToSave) {
  const auto large = [](std::size_t bytes) {
    return [bytes](CPersistStorage& s) {
      Object(s, 1);
      s.WriteCollectionBegin("Shared", kXNodeGuid, 2);
      for (int i = 0; i < 2; ++i) {
        Object(s, 2 + i);
        Members(s, std::string(bytes / 2, static_cast<char>('a' + i)).c_str(), u"w");
        s.WriteObjectEnd();
      }
      s.WriteCollectionEnd(kXNodeGuid);
      s.WriteObjectEnd();
    };
  };
  const std::size_t before = CXmlStreamWriter::MappedTextBytes();
  ExpectSameBytes(large(3000000), "first");
  const std::size_t spare = CXmlStreamWriter::SpareMappingBytes();
  EXPECT_GE(spare, 3000000U);
  EXPECT_EQ(CXmlStreamWriter::MappedTextBytes(), before);

  {
    CXmlStorage2 storage;
    storage.NewDoc();
    CPersistPass pass;
    large(3000000)(storage);
    EXPECT_EQ(CXmlStreamWriter::SpareMappingBytes(), 0U);
    EXPECT_EQ(CXmlStreamWriter::MappedTextBytes(), before + spare);
  }
  EXPECT_EQ(CXmlStreamWriter::SpareMappingBytes(), spare);

  // A larger text grows the mapping it took, which is kept in its place.
  const std::string text = ExpectSameBytes(large(spare + 1000000), "larger");
  EXPECT_GT(CXmlStreamWriter::SpareMappingBytes(), text.size());
  // A smaller one after it leaves only what it used.
  ExpectSameBytes(large(3000000), "smaller");
  EXPECT_EQ(CXmlStreamWriter::SpareMappingBytes(), spare);
}
