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

namespace {

// The number that follows `base` in `name` as a suffix would spell it (no leading zero, at
// most nine digits), or 0 when the name is not the base with such a number.
int SuffixAfter(const std::u16string& name, const std::u16string& base) {
  const std::size_t digits = name.size() - base.size();
  if (name.size() <= base.size() || digits > 9 || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] == u'0' ||
      !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()), name.end(),
                   [](char16_t c) { return platform::IsAsciiDigit(c); }))
    return 0;
  return groundwork::BaseStrToInt(name.c_str() + base.size(), 0);
}

}  // namespace

void CActivityNameIndex::Unindex(const void* member) {
  const auto own = m_indexedNames.find(member);
  if (own == m_indexedNames.end()) return;
  if (const auto count = m_nameCounts.find(own->second); count != m_nameCounts.end() && --count->second <= 0) {
    // The number of the name that left may be free again below its base's floor; other
    // bases keep theirs (a rename's old name leaves on every automatic name).
    for (auto& [base, floor] : m_suffixFloors)
      if (const int m = SuffixAfter(own->second, base); m >= 2 && m < floor) floor = m;
    m_nameCounts.erase(count);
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
    if (const int m = SuffixAfter(name, foldedBase); m >= 2 && m < n && !IsFoldedNameTaken(member, name)) return m;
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
