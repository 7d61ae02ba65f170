#pragma once
// Small persistent classes for the tests: a node with a member of every value type, an
// owned and a referenced node, an owned leaf, an owning and a shared collection of nodes;
// a leaf class; a base class with a persisted derived class. Every object counts itself
// in Live(), so that leaks and double deletes show.

#include <array>
#include <string>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"

class CTestLeaf : public CPersist<CTestLeaf> {
  DECLARE_PERSIST_CLASS(CTestLeaf)
 public:
  CTestLeaf();
  CTestLeaf(const CTestLeaf& other);
  ~CTestLeaf() override;
  LONG m_value = 0;
};

enum ETestKind : int32_t { tkNone = 0, tkFirst = 1, tkSecond = 2 };

class CTestNode : public CPersist<CTestNode> {
  DECLARE_PERSIST_CLASS(CTestNode)
 public:
  CTestNode();
  ~CTestNode() override;

  LONG m_count = 0;
  double m_amount = 0;
  bool m_flag = false;
  ETestKind m_kind = tkNone;
  std::string m_narrow;
  std::u16string m_name;
  double m_when = 0;
  std::array<uint8_t, 4> m_block{};
  GUID m_guid{};
  LONG m_tag = 0;  // kept on paste
  CTestNode* m_ref = nullptr;
  CTestNode* m_owned = nullptr;
  CTestLeaf* m_leaf = nullptr;
  CObjectCollection<CTestNode> m_children;
  CObjectCollection<CTestNode, CSharedObjectPolicy<CTestNode>> m_shared;

  int m_preSaves = 0, m_postSaves = 0, m_preLoads = 0, m_postLoads = 0;

  void OnPreSave(CPersistStorage*) { ++m_preSaves; }
  void OnPostSave(CPersistStorage* storage);
  void OnPreLoad(CPersistStorage*) { ++m_preLoads; }
  void OnPostLoad(CPersistStorage* storage);
};

class CTestBase : public CPersist<CTestBase> {
  DECLARE_PERSIST_CLASS(CTestBase)
 public:
  CTestBase();
  ~CTestBase() override;
  LONG m_baseValue = 0;
  CTestLeaf m_embedded;
  int m_postLoads = 0;
  void OnPostLoad(CPersistStorage*) { ++m_postLoads; }
};

class CTestDerived : public CPersist<CTestDerived>, public CTestBase {
  DECLARE_PERSIST_DERIVED_CLASS(CTestDerived, CTestBase)
 public:
  LONG m_derivedValue = 0;
};

// Objects of the test classes alive now.
int& Live();

inline constexpr const char* kNodeGuid = "5A1C0E3D-7B24-4f6a-9C11-0D2E3F405161";
inline constexpr const char* kLeafGuid = "6B2D1F4E-8C35-4a7b-AD22-1E3F40516272";
inline constexpr const char* kBaseGuid = "7C3E2A5F-9D46-4b8c-BE33-2F4051627383";
inline constexpr const char* kDerivedGuid = "8D4F3B60-AE57-4c9d-CF44-305162738494";

#include <gtest/gtest.h>

// Every test starts with known serial numbers (and, as every test of core, from an idle
// runtime manager).
class PersistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPersistBase::ResetSerialNumbers(100);
    m_live = Live();
  }
  void TearDown() override { EXPECT_EQ(Live(), m_live) << "objects leaked or deleted twice"; }
  CRuntimeManager& Manager() { return CRuntimeManager::Instance(); }

 private:
  int m_live = 0;
};
