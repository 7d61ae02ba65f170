#include "core/processmap/DiagramActivities.h"

#include <algorithm>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"

void CActivityNameIndex::Index(const void* member, const char16_t* name) {
  std::u16string folded = groundwork::ToLower(name ? name : u"");
  if (const auto own = m_indexedNames.find(member); own != m_indexedNames.end() && own->second == folded) return;
  Unindex(member);
  ++m_nameCounts[folded];
  m_indexedNames.emplace(member, std::move(folded));
}

void CActivityNameIndex::Unindex(const void* member) {
  const auto own = m_indexedNames.find(member);
  if (own == m_indexedNames.end()) return;
  if (const auto count = m_nameCounts.find(own->second); count != m_nameCounts.end() && --count->second <= 0) {
    m_nameCounts.erase(count);
    m_suffixFloors.clear();  // a number below a floor may be free again
  }
  m_indexedNames.erase(own);
}

bool CActivityNameIndex::IsTaken(const void* member, std::u16string_view name) const {
  return IsFoldedNameTaken(member, groundwork::ToLower(std::u16string(name).c_str()));
}

bool CActivityNameIndex::IsFoldedNameTaken(const void* member, const std::u16string& folded) const {
  const auto count = m_nameCounts.find(folded);
  if (count == m_nameCounts.end()) return false;
  int others = count->second;
  if (const auto own = m_indexedNames.find(member); own != m_indexedNames.end() && own->second == folded) --others;
  return others > 0;
}

int CActivityNameIndex::FreeSuffix(const void* member, const std::u16string& foldedBase) const {
  int& floor = m_suffixFloors[foldedBase];
  int n = std::max(floor, 2);
  // Below the floor every name is taken, the member's own perhaps only by itself: then
  // that one is free for it.
  if (const auto own = m_indexedNames.find(member); n > 2 && own != m_indexedNames.end()) {
    const std::u16string& name = own->second;
    const std::size_t digits = name.size() - foldedBase.size();
    if (name.size() > foldedBase.size() && digits <= 9 && name.compare(0, foldedBase.size(), foldedBase) == 0 &&
        name[foldedBase.size()] != u'0' &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(foldedBase.size()), name.end(),
                    [](char16_t c) { return platform::IsAsciiDigit(c); })) {
      const int m = groundwork::BaseStrToInt(name.c_str() + foldedBase.size(), 0);
      if (m >= 2 && m < n && !IsFoldedNameTaken(member, name)) return m;
    }
  }
  while (IsFoldedNameTaken(member, foldedBase + groundwork::BaseIntToStr(n, 10))) ++n;
  floor = n;
  return n;
}

std::u16string CActivityNameIndex::GenerateAutoName(const CActivityNameIndex* index, const void* member,
                                                    std::u16string base, const std::u16string& caption) {
  if (base.empty()) base = caption;
  groundwork::StringReplace(base, u"\r\n", u" ");
  if (base.empty()) base = u"Shape";
  const std::u16string first = base == u"Shape" ? u"Shape1" : base;
  if (!index || !index->IsTaken(member, first)) return first;
  return base + groundwork::BaseIntToStr(index->FreeSuffix(member, groundwork::ToLower(base.c_str())), 10);
}
