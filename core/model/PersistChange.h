#pragma once
// Change records: the note that a persistent object which a storage had given a persist
// identity has been destroyed. The runtime manager keeps them in one owning collection.

#include <string>

#include "platform/base/WinTypes.h"

template <class T>
class CDefaultObjectPolicy;
template <class T, class P>
class CObjectCollection;

class CPersistChange {
 public:
  enum CChangeType { ctObjectDeleted = 3 };

  CPersistChange(const char* classGuidText, ULONG persistIdentity, CChangeType changeType);

  const std::string& GetClassGuidString() const { return m_classGuidText; }
  ULONG GetPersistIdentity() const { return m_persistIdentity; }
  CChangeType GetChangeType() const { return m_changeType; }

 private:
  std::string m_classGuidText;
  ULONG m_persistIdentity;
  CChangeType m_changeType;
};

using CPersistChanges = CObjectCollection<CPersistChange, CDefaultObjectPolicy<CPersistChange>>;
