/*
 * Binds the test classes to their GUIDs and member maps and keeps the count of live objects. The
 * map entries cover plain values, embedded parts and pointers, while a node's two collections are
 * left out of its map and go through the post-save and post-load hooks. Both hooks also count
 * their calls, so a test can tell whether they ran.
 */
#include "core/tests/TestModel.h"

// The counter is a function-local static, so it exists from the first call on, even when a static
// object's constructor makes that call.
int& Live() {
  static int live = 0;
  return live;
}

IMPLEMENT_PERSIST_CLASS(CTestLeaf, "6B2D1F4E-8C35-4a7b-AD22-1E3F40516272")
// clang-format off
BEGIN_PERSIST_MAP(CTestLeaf)
  PersistEntry<&CTestLeaf::m_value>("Value"),
END_PERSIST_MAP()
// clang-format on

CTestLeaf::CTestLeaf() { ++Live(); }
// Counts the copy explicitly: a generated copy constructor would leave Live() alone while the
// destructor still takes one off, and the count would end too low.
CTestLeaf::CTestLeaf(const CTestLeaf& other) : CPersist<CTestLeaf>(other), m_value(other.m_value) { ++Live(); }
CTestLeaf::~CTestLeaf() { --Live(); }

IMPLEMENT_PERSIST_CLASS(CTestNode, "5A1C0E3D-7B24-4f6a-9C11-0D2E3F405161")
// clang-format off
BEGIN_PERSIST_MAP(CTestNode)
  PersistEntry<&CTestNode::m_count>("Count"),
  PersistEntry<&CTestNode::m_amount>("Amount"),
  PersistEntry<&CTestNode::m_flag>("Flag"),
  PersistEntry<&CTestNode::m_kind>("Kind"),
  PersistEntry<&CTestNode::m_narrow>("Narrow"),
  PersistEntry<&CTestNode::m_name>("Name"),
  PersistEntry<&CTestNode::m_when, ptDateTime>("When"),
  PersistEntry<&CTestNode::m_block>("Block"),
  PersistEntry<&CTestNode::m_guid>("Guid"),
  PersistEntry<&CTestNode::m_tag>("Tag", 1, kPersistKeepOnPaste),
  PersistEntry<&CTestNode::m_ref, ptReference>("Ref"),
  PersistEntry<&CTestNode::m_owned, ptOwnedObject>("Owned"),
  PersistEntry<&CTestNode::m_leaf, ptOwnedObject>("Leaf"),
END_PERSIST_MAP()
// clang-format on

CTestNode::CTestNode() { ++Live(); }
CTestNode::~CTestNode() {
  // m_ref is left alone because it refers to a node held elsewhere. Deleting an owned node runs
  // this destructor again for its own members.
  delete m_owned;
  delete m_leaf;
  --Live();
}

void CTestNode::OnPostSave(CPersistStorage* storage) {
  ++m_postSaves;
  // The unnamed collection goes first and "Shared" second; OnPostLoad reads them in the same order
  // under the same names, so change both together.
  storage->WriteCollection(m_children, nullptr);
  storage->WriteCollection(m_shared, "Shared");
}

void CTestNode::OnPostLoad(CPersistStorage* storage) {
  ++m_postLoads;
  storage->ReadCollection(m_children, nullptr);
  storage->ReadCollection(m_shared, "Shared");
}

IMPLEMENT_PERSIST_CLASS(CTestBase, "7C3E2A5F-9D46-4b8c-BE33-2F4051627383")
// clang-format off
BEGIN_PERSIST_MAP(CTestBase)
  PersistEntry<&CTestBase::m_baseValue>("BaseValue"),
  PersistEntry<&CTestBase::m_embedded>("Embedded"),
END_PERSIST_MAP()
// clang-format on

CTestBase::CTestBase() { ++Live(); }
CTestBase::~CTestBase() { --Live(); }

// Has no counting of its own: the CTestBase part counts once and its embedded leaf once more, so
// one derived object adds 2 to Live().
IMPLEMENT_PERSIST_CLASS(CTestDerived, "8D4F3B60-AE57-4c9d-CF44-305162738494")
// clang-format off
BEGIN_PERSIST_MAP(CTestDerived)
  PersistEntry<&CTestDerived::m_derivedValue>("DerivedValue"),
END_PERSIST_MAP()
// clang-format on
