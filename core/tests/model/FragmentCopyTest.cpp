// Copies made in fragment mode (copy and paste, clone, working copies): a reference member
// never takes the place of the full write of an object that the fragment holds, and every
// member read keeps the stored tokens in step.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/Persist.h"
#include "core/model/TextStorage.h"
#include "core/model/XmlStorage2.h"
#include "core/tests/RecordingStorage.h"
#include "core/tests/TestModel.h"
#include "core/tests/TextCopy.h"
#include "core/tests/XmlTestModel.h"

// A byte block kept on paste, followed by an ordinary member.
class CStampedRecord : public CPersist<CStampedRecord> {
  DECLARE_PERSIST_CLASS(CStampedRecord)
 public:
  std::array<uint8_t, 3> m_stamp{};
  LONG m_after = 0;
};

IMPLEMENT_PERSIST_CLASS(CStampedRecord, "9E5A4C71-BF68-4DAE-9055-4162738495A6")
// clang-format off
BEGIN_PERSIST_MAP(CStampedRecord)
  PersistEntry<&CStampedRecord::m_stamp>("Stamp", 1, kPersistKeepOnPaste),
  PersistEntry<&CStampedRecord::m_after>("After"),
END_PERSIST_MAP()
// clang-format on

namespace {

// A node whose reference member and whose first child both name its second child, which
// its children collection writes after them; the second child refers to an object outside.
template <class Node>
struct CReferencedChild {
  explicit CReferencedChild(Node* outside) {
    root.m_children.Add(first);
    root.m_children.Add(second);
    root.m_ref = second;
    first->m_ref = second;
    second->m_ref = outside;
    second->m_count = 2;
  }
  Node root;
  Node* first = new Node;
  Node* second = new Node;
};

// Checks that the copy owns objects of its own in place of the source's, and takes the
// source's object out of the copy if it does not, so that a failure stays a failure and
// not a double delete.
template <class Node>
void ExpectOwnChildren(Node& copy, const CReferencedChild<Node>& source, const Node* outside) {
  ASSERT_EQ(copy.m_children.GetCount(), 2);
  for (uint32_t i = 0; i < 2; ++i) {
    Node* child = copy.m_children.GetAt(i);
    const bool shared = child == source.first || child == source.second;
    EXPECT_FALSE(shared) << "the copy holds the source's child " << i;
    if (shared) copy.m_children.Extract(child);
  }
  Node* second = copy.m_children.GetAt(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_count, 2);
  EXPECT_EQ(copy.m_ref, second);
  EXPECT_EQ(copy.m_children.GetAt(0)->m_ref, second);
  EXPECT_EQ(second->m_ref, outside);
}

using FragmentCopy = PersistTest;

TEST_F(FragmentCopy, AReferenceAheadOfItsTargetLeavesTheFullWriteToTheOwner) {
  CTestNode outside;
  CReferencedChild<CTestNode> source(&outside);
  Manager().IsFragment(/*fragment=*/true, 1);
  CRecordingStorage storage;
  source.root.Save(&storage);

  CRecordedNode* stored = storage.Root().children.at(0).get();
  CRecordedNode* ref = stored->Child("Ref")->children.at(0).get();
  EXPECT_FALSE(ref->hasClass);  // id and oid only
  EXPECT_EQ(ref->id, source.second->GetSerialNumber());
  CRecordedNode* children = stored->Child(std::string(kNodeGuid) + "s");
  ASSERT_TRUE(children);
  ASSERT_EQ(children->children.size(), 2u);
  CRecordedNode* second = children->children[1].get();
  EXPECT_EQ(second->id, source.second->GetSerialNumber());
  EXPECT_EQ(source.second->m_postSaves, 1);
  ASSERT_TRUE(second->hasClass);                                 // in full where its owner writes it
  EXPECT_FALSE(second->Child("Ref")->children.at(0)->hasClass);  // outside: not copied
  EXPECT_EQ(outside.m_postSaves, 0);

  // Read back in the same fragment, as a clone does.
  storage.Rewind();
  bool isReference = false;
  std::unique_ptr<CPersistBase> made(Manager().Create(&storage, isReference));
  auto* copy = dynamic_cast<CTestNode*>(made.get());
  ASSERT_TRUE(copy);
  copy->Load(&storage);
  Manager().ClearRunningObjects();
  Manager().IsFragment(/*fragment=*/false, 0);
  ExpectOwnChildren(*copy, source, &outside);
}

TEST_F(FragmentCopy, AWorkingCopyOwnsItsChildren) {
  CTestNode outside;
  CReferencedChild<CTestNode> source(&outside);
  CTestNode copy;
  CopyThroughText(source.root, copy);
  ExpectOwnChildren(copy, source, &outside);
}

// A paste reads what an earlier copy wrote, in a fragment of its own: references read
// ahead of their targets are resolved once the targets have been read, also from one
// top-level object to the next.
TEST_F(FragmentCopy, APasteResolvesReferencesReadAheadOfTheirTargets) {
  CXNode receiver;
  CReferencedChild<CXNode> source(&receiver);
  CXNode next;  // a second object copied with the first, which the first refers to
  next.m_count = 7;
  source.first->m_owned = new CXNode;
  source.first->m_owned->m_ref = &next;

  Manager().IsFragment(/*fragment=*/true, 4);
  Manager().SetRunningObjectAlias(CRuntimeManager::GetRunningKey(&receiver), 0);
  CXmlStorage2 clipboard;
  clipboard.NewDoc();
  source.root.Save(&clipboard);
  next.Save(&clipboard);
  const std::string text = clipboard.SaveToText();
  Manager().ClearRunningObjects();
  Manager().IsFragment(/*fragment=*/false, 0);
  const std::string full = "<FormItem classtype=\"" + std::string(kXNodeGuid) + "\" id=\"";
  EXPECT_NE(text.find(full + std::to_string(source.second->GetSerialNumber()) + "\""), std::string::npos) << text;
  EXPECT_NE(text.find(full + std::to_string(next.GetSerialNumber()) + "\""), std::string::npos) << text;

  // Pasted objects, read as long as the storage offers them; with `dropFirst` the paste
  // discards the first object before it reads the second, which that object awaited.
  for (const bool dropFirst : {false, true}) {
    Manager().IsFragment(/*fragment=*/true, 4);
    Manager().SetRunningObjectAlias(CRuntimeManager::GetRunningKey(&receiver), 0);
    Manager().SetRunningObject(CRuntimeManager::GetRunningKey(&receiver), &receiver);
    CXmlStorage2 reader;
    ASSERT_TRUE(reader.LoadFromText(text.c_str()));
    std::vector<std::unique_ptr<CXNode>> pasted;
    while (reader.NextToken() == 2) {
      bool isReference = false;
      std::unique_ptr<CPersistBase> made(Manager().Create(&reader, isReference));
      ASSERT_TRUE(dynamic_cast<CXNode*>(made.get()));
      pasted.emplace_back(static_cast<CXNode*>(made.release()))->Load(&reader);
      if (dropFirst && pasted.size() == 1) pasted.front().reset();
    }
    Manager().ClearRunningObjects();
    Manager().IsFragment(/*fragment=*/false, 0);
    ASSERT_EQ(pasted.size(), 2u) << dropFirst;
    EXPECT_EQ(pasted[1]->m_count, 7);
    if (dropFirst) continue;
    ExpectOwnChildren(*pasted[0], source, &receiver);
    ASSERT_TRUE(pasted[0]->m_children.GetAt(0)->m_owned);
    EXPECT_EQ(pasted[0]->m_children.GetAt(0)->m_owned->m_ref, pasted[1].get());
  }
}

// A byte block kept on paste is still taken from the text, so that the members after it
// read their own tokens.
TEST_F(FragmentCopy, AKeptByteBlockKeepsTheTokensInStep) {
  CStampedRecord source, target;
  source.m_stamp = {1, 2, 3};
  source.m_after = 42;
  target.m_stamp = {7, 8, 9};
  CopyThroughText(source, target);
  EXPECT_EQ(target.m_stamp, (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_EQ(target.m_after, 42);

  // A stored block shorter than the member: the buffer still holds the member's size,
  // the missing bytes zero.
  std::stringstream stream("2 ab ");
  CTextStorage storage(&stream);
  const auto* block = static_cast<const char*>(storage.ReadByte("Stamp", 4));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "ab\0\0", 4), 0);
}

}  // namespace
