/*
 * Binds the two storage test classes to their GUIDs and member maps. As the map of a node leaves
 * out its collections, the post-save hook writes them and the post-load hook reads them back.
 */
#include "core/tests/XmlTestModel.h"

IMPLEMENT_PERSIST_CLASS(CXNode, "F043BC5C-66D4-4605-BB86-D2C60122F137")
// clang-format off
BEGIN_PERSIST_MAP(CXNode)
  PersistEntry<&CXNode::m_count>("Count"),
  PersistEntry<&CXNode::m_amount>("Amount"),
  PersistEntry<&CXNode::m_flag>("Flag"),
  PersistEntry<&CXNode::m_kind>("Kind"),
  PersistEntry<&CXNode::m_narrow>("Narrow"),
  PersistEntry<&CXNode::m_name>("Name"),
  PersistEntry<&CXNode::m_when, ptDateTime>("When"),
  PersistEntry<&CXNode::m_guid>("Guid"),
  PersistEntry<&CXNode::m_ref, ptReference>("Ref"),
  PersistEntry<&CXNode::m_owned, ptOwnedObject>("Owned"),
  PersistEntry<&CXNode::m_help, ptOwnedObject>("Help"),
END_PERSIST_MAP()
// clang-format on

CXNode::~CXNode() {
  // m_ref is not deleted, since it refers to a node that something else holds.
  delete m_owned;
  delete m_help;
}

void CXNode::OnPostSave(CPersistStorage* storage) {
  storage->WriteCollection(m_children, nullptr);
  storage->WriteCollection(m_shared, "Shared");
}

void CXNode::OnPostLoad(CPersistStorage* storage) {
  // Same order and names as in OnPostSave; the two must change together.
  storage->ReadCollection(m_children, nullptr);
  storage->ReadCollection(m_shared, "Shared");
}

IMPLEMENT_PERSIST_CLASS(CXStorage, "068A435F-11A6-4B15-A223-ED1ED146065C")
// clang-format off
BEGIN_PERSIST_MAP(CXStorage)
  PersistEntry<&CXStorage::m_extra>("Extra"),
END_PERSIST_MAP()
// clang-format on
