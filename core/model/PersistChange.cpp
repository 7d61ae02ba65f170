/*
 * Builds a change record; null text becomes empty, as std::string cannot take null.
 */
#include "core/model/PersistChange.h"

CPersistChange::CPersistChange(const char* classGuidText, ULONG persistIdentity, CChangeType changeType)
    : m_classGuidText(classGuidText ? classGuidText : ""),
      m_persistIdentity(persistIdentity),
      m_changeType(changeType) {}
