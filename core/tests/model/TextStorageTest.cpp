#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/document/CustomHelp.h"
#include "core/model/PersistError.h"
#include "core/model/TextStorage.h"
#include "core/tests/TextCopy.h"
#include "core/tests/XmlTestModel.h"

namespace {

class TextStorageTest : public ::testing::Test {};

template <class T>
std::string SaveText(T& object) {
  std::stringstream stream;
  CTextStorage storage(&stream);
  object.Save(&storage);
  return stream.str();
}

// Reads one value of each kind from a hand-made text.
struct CReader {
  explicit CReader(const std::string& text) : stream(text), storage(&stream) {}
  std::stringstream stream;
  CTextStorage storage;
};

}  // namespace

TEST_F(TextStorageTest, CustomHelpIsWrittenAsTheFixedTokenText) {
  CCustomHelp help;
  help.SetTitle(u"Coach");
  help.SetLocation(u"C:\\help\\page.htm");
  help.SetSeparateWindow(true);
  const unsigned char bytes[] = {0x41, 0x42, 0x43};
  help.GetStorage()->SetBinary(bytes, 3);

  const std::string expected = "G DFAAA111-2E44-44AD-A966-130811CFD35F M " + std::to_string(help.GetSerialNumber()) +
                               " V 1 5 Coach 16 C:\\help\\page.htm 1 1 G 8B87BD08-8AC5-4C24-BE62-22508CD83FD2 M " +
                               std::to_string(help.GetStorage()->GetSerialNumber()) + " V 1 7 CONTENT 1 4 QUJD ";
  EXPECT_EQ(SaveText(help), expected);

  CCustomHelp target;
  const GUID targetGuid = target.GetPersistID();
  CopyThroughText(help, target);
  EXPECT_EQ(target.GetTitle(), std::u16string(u"Coach"));
  EXPECT_EQ(target.GetLocation(), std::u16string(u"C:\\help\\page.htm"));
  EXPECT_TRUE(target.GetSeparateWindow());
  // The target keeps its GUID; the content is a new storage holding the copy.
  EXPECT_TRUE(target.GetPersistID() == targetGuid);
  ASSERT_NE(target.GetStorage(), nullptr);
  EXPECT_NE(target.GetStorage(), help.GetStorage());
  EXPECT_STREQ(target.GetStorage()->GetData(), "QUJD");
  EXPECT_EQ(target.GetStorage()->GetType(), CDataStorage::ftBinary);
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
}

TEST_F(TextStorageTest, ValuesKeepEveryDigitAndEveryByte) {
  CXNode node;
  node.m_count = -2147483647 - 1;
  node.m_amount = 1234.56789;
  node.m_when = 40602.545243055554;  // a date-time moves by no second on a copy
  node.m_flag = true;
  node.m_narrow = "G 12 M 3\n spaces  and\r\nbreaks ";
  node.m_name = u"";
  CXNode target;
  CopyThroughText(node, target);
  EXPECT_EQ(target.m_count, node.m_count);
  EXPECT_EQ(target.m_amount, node.m_amount);
  EXPECT_EQ(target.m_when, node.m_when);
  EXPECT_TRUE(target.m_flag);
  EXPECT_EQ(target.m_narrow, node.m_narrow);
  EXPECT_EQ(target.m_name, u"");

  // The written forms: shortest round-trip doubles, the empty string as "0" and two spaces.
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.1, "0.1 "}, {2.0, "2 "}, {1234.56789, "1234.56789 "}, {123456789, "123456789 "}, {0.00001, "1e-05 "}};
  for (const auto& d : doubles) {
    std::stringstream stream;
    CTextStorage storage(&stream);
    storage.WriteDouble("X", d.value);
    EXPECT_EQ(stream.str(), d.text);
    EXPECT_EQ(storage.ReadDouble("X"), d.value);
  }
  std::stringstream stream;
  CTextStorage storage(&stream);
  storage.WriteWideString("Name", u"");
  storage.WriteBool("Flag", /*value=*/true);
  EXPECT_EQ(stream.str(), "0  1 ");
}

TEST_F(TextStorageTest, CollectionsCarryCountsAndBackReferences) {
  CXNode root;
  auto* a = new CXNode;
  auto* b = new CXNode;
  auto* c = new CXNode;
  a->m_count = 1;
  b->m_count = 2;
  c->m_count = 3;
  root.m_children.Add(a);
  root.m_children.Add(b);
  root.m_children.Add(c);
  root.m_shared.Add(b);
  root.m_owned = new CXNode;
  root.m_owned->m_count = 4;
  const std::string text = SaveText(root);
  // The shared collection: its count, then the member already written as a marker alone.
  EXPECT_NE(text.find(" 1 M " + std::to_string(b->GetSerialNumber()) + " "), std::string::npos) << text;

  CXNode target;
  CopyThroughText(root, target);
  ASSERT_EQ(target.m_children.GetCount(), 3);
  EXPECT_EQ(target.m_children.GetAt(2)->m_count, 3);
  ASSERT_EQ(target.m_shared.GetCount(), 1);
  EXPECT_EQ(target.m_shared.GetAt(0), target.m_children.GetAt(1));
  ASSERT_NE(target.m_owned, nullptr);
  EXPECT_EQ(target.m_owned->m_count, 4);
  EXPECT_NE(target.m_owned, root.m_owned);
}

TEST_F(TextStorageTest, ReadingTokens) {
  CReader r("X 42 V 1 G 8B87BD08-8AC5-4C24-BE62-22508CD83FD2 -7 5 a b\nc 3 xyz M");
  EXPECT_EQ(r.storage.ReadMarker(), 42u);  // the letter is not checked
  EXPECT_EQ(r.storage.ReadVersion(), 1u);
  EXPECT_STREQ(r.storage.ReadGuid(), "8B87BD08-8AC5-4C24-BE62-22508CD83FD2");
  EXPECT_EQ(r.storage.ReadLong("L"), -7);
  EXPECT_STREQ(r.storage.ReadString("S"), "a b\nc");
  // A byte block read with a smaller size keeps its first bytes and skips the rest.
  const auto* block = static_cast<const char*>(r.storage.ReadByte("B", 2));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block, 2), "xy");
  EXPECT_EQ(r.storage.NextToken(), 1);
  r.storage.ReadMarker2();
  CReader end("1 ");
  EXPECT_TRUE(end.storage.ReadBool("F"));
  EXPECT_EQ(end.storage.NextToken(), 0);
}

TEST_F(TextStorageTest, AFailedStreamThrowsInsteadOfYieldingData) {
  const struct {
    const char* text;
  } cases[] = {{"7"}, {"abc "}, {"1 12 shor"}, {"1 0  99999999999 "}, {"1 0  5x "}, {""}};
  for (const auto& c : cases) {
    CReader r(c.text);
    EXPECT_THROW(
        {
          r.storage.ReadBool("A");
          r.storage.ReadString("B");
          r.storage.ReadLong("C");
        },
        CPersistError)
        << c.text;
    EXPECT_TRUE(r.stream.fail());
    // Once failed, every later read throws too.
    try {
      r.storage.ReadLong("D");
      ADD_FAILURE() << c.text;
    } catch (const CPersistError& e) {
      EXPECT_EQ(e.GetReason(), CPersistError::Reason::BrokenStream);
      EXPECT_STREQ(e.what(), "text storage: the stream failed");
    }
  }
  // The writer never writes a non-finite double: such a token is damage, not data.
  for (const char* text : {"nan ", "inf ", "-infinity "}) {
    CReader r(text);
    EXPECT_THROW(r.storage.ReadDouble("X"), CPersistError) << text;
  }

  // A copy from a text that breaks off: the load throws and the pass is reset.
  CCustomHelp help;
  help.SetTitle(u"Coach");
  const std::string text = SaveText(help);
  std::stringstream cut(text.substr(0, text.size() - 12));
  CTextStorage storage(&cut);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.IsFragment(/*fragment=*/true, 4);
  manager.ReadType(&storage);
  CCustomHelp target;
  EXPECT_THROW(target.Load(&storage), CPersistError);
  EXPECT_FALSE(manager.IsStreaming());
  EXPECT_FALSE(manager.IsFragment());
}
