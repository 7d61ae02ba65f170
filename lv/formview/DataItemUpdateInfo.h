#pragma once
// One changed item of global data, as the form view collects them between two refreshes of
// its shared data: the item's GUID text (compared with "clv:dataid" of controls), its type
// (the word that stands first in data-source paths) and the changed property (empty when
// the whole item was added or removed). Ordered by GUID, type, then property.

#include <set>
#include <string>
#include <tuple>

struct CDataItemUpdateInfo {
  CDataItemUpdateInfo(const char16_t* guid, const char16_t* type, const char16_t* property)
      : m_guid(guid ? guid : u""), m_type(type ? type : u""), m_property(property ? property : u"") {}

  bool operator<(const CDataItemUpdateInfo& other) const {
    return std::tie(m_guid, m_type, m_property) < std::tie(other.m_guid, other.m_type, other.m_property);
  }

  std::u16string m_guid;
  std::u16string m_type;
  std::u16string m_property;
};

using CDataItemUpdateSet = std::set<CDataItemUpdateInfo>;
