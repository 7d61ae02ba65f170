#pragma once
// Persistent classes for the storage tests. Their class GUIDs are the two rows of the
// element table that name no class of the system ("FormItem" and "Milestone"), so that
// the contents XML can name them: a node with a member of every value type, pointers and
// two collections, and a storage with a persisted base part.

#include <string>

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"

enum EXKind : int32_t { xkNone = 0, xkOne = 1, xkTwo = 2 };

class CXNode : public CPersist<CXNode> {
  DECLARE_PERSIST_CLASS(CXNode)
 public:
  CXNode() = default;
  ~CXNode() override;

  LONG m_count = 0;
  double m_amount = 0;
  bool m_flag = false;
  EXKind m_kind = xkNone;
  std::string m_narrow;
  std::u16string m_name;
  double m_when = 0;
  GUID m_guid{};
  CXNode* m_ref = nullptr;
  CXNode* m_owned = nullptr;
  CCustomHelp* m_help = nullptr;
  CObjectCollection<CXNode> m_children;
  CObjectCollection<CXNode, CSharedObjectPolicy<CXNode>> m_shared;

  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);
};

// A data storage with one member of its own; its storage part is a base part.
class CXStorage : public CPersist<CXStorage>, public CDataStorage {
  DECLARE_PERSIST_DERIVED_CLASS(CXStorage, CDataStorage)
 public:
  LONG m_extra = 0;
};

inline constexpr const char* kXNodeGuid = "F043BC5C-66D4-4605-BB86-D2C60122F137";
inline constexpr const char* kXStorageGuid = "068A435F-11A6-4B15-A223-ED1ED146065C";
