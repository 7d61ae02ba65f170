#include "core/processmap/DiagramActivities.h"

#include <algorithm>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"

namespace {

// The number that follows `base` in `name` as a suffix would spell it (no leading zero, at
// most nine digits), or 0 when the name is not the base with such a number.
int SuffixAfter(std::u16string_view name, std::u16string_view base) {
  const std::size_t digits = name.size() - base.size();
  if (name.size() <= base.size() || digits > 9 || !name.starts_with(base) || name[base.size()] == u'0' ||
      !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()), name.end(),
                   [](char16_t c) { return platform::IsAsciiDigit(c); }))
    return 0;
  int value = 0;
  for (const char16_t c : name.substr(base.size())) value = value * 10 + (c - u'0');
  return value;
}

// Appends the decimal digits of a positive number.
void AppendNumber(std::u16string& text, int n) {
  char16_t digits[10];
  char16_t* start = std::end(digits);
  do {
    *--start = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n > 0);
  text.append(start, std::end(digits));
}

}  // namespace

std::u16string_view CActivityNameIndex::Fold(std::u16string_view name) const {
  // As groundwork::ToLower reads it: up to the first NUL.
  name = name.substr(0, name.find(u'\0'));
  m_folded.assign(name);
  platform::CharLowerBuff(m_folded.data(), m_folded.size());
  return m_folded;
}

void CActivityNameIndex::Index(const void* member, const char16_t* name) {
  const std::u16string_view folded = Fold(name ? name : u"");
  const auto own = m_indexedNames.find(member);
  if (own != m_indexedNames.end() && own->second->first == folded) return;
  Unindex(member);
  auto count = m_nameCounts.find(folded);
  if (count == m_nameCounts.end()) count = m_nameCounts.emplace(std::u16string(folded), 0).first;
  ++count->second;
  m_indexedNames.emplace(member, &*count);
}

void CActivityNameIndex::Unindex(const void* member) {
  const auto own = m_indexedNames.find(member);
  if (own == m_indexedNames.end()) return;
  CNameCount* count = own->second;
  m_indexedNames.erase(own);
  if (--count->second > 0) return;
  // The number of the name that left may be free again below its base's floor; other
  // bases keep theirs (a rename's old name leaves on every automatic name).
  for (auto& [base, floor] : m_suffixFloors)
    if (const int m = SuffixAfter(count->first, base); m >= 2 && m < floor) floor = m;
  m_nameCounts.erase(m_nameCounts.find(count->first));
}

bool CActivityNameIndex::IsTaken(const void* member, std::u16string_view name) const {
  return IsFoldedNameTaken(member, Fold(name));
}

bool CActivityNameIndex::IsFoldedNameTaken(const void* member, std::u16string_view folded) const {
  const auto count = m_nameCounts.find(folded);
  if (count == m_nameCounts.end()) return false;
  int others = count->second;
  if (const auto own = m_indexedNames.find(member); own != m_indexedNames.end() && own->second == &*count) --others;
  return others > 0;
}

int CActivityNameIndex::FreeSuffix(const void* member, std::u16string_view foldedBase) const {
  auto floorEntry = m_suffixFloors.find(foldedBase);
  if (floorEntry == m_suffixFloors.end()) floorEntry = m_suffixFloors.emplace(std::u16string(foldedBase), 0).first;
  int& floor = floorEntry->second;
  int n = std::max(floor, 2);
  // Below the floor every name is taken, the member's own perhaps only by itself: then
  // that one is free for it.
  if (const auto own = m_indexedNames.find(member); n > 2 && own != m_indexedNames.end()) {
    const std::u16string& name = own->second->first;
    if (const int m = SuffixAfter(name, foldedBase); m >= 2 && m < n && !IsFoldedNameTaken(member, name)) return m;
  }
  // foldedBase may be m_folded itself, which the look-ups below leave alone.
  for (;; ++n) {
    m_candidate.assign(foldedBase);
    AppendNumber(m_candidate, n);
    if (!IsFoldedNameTaken(member, m_candidate)) break;
  }
  floor = n;
  return n;
}

std::u16string CActivityNameIndex::GenerateAutoName(const CActivityNameIndex* index, const void* member,
                                                    std::u16string base, const std::u16string& caption) {
  if (base.empty()) base = caption;
  groundwork::StringReplace(base, u"\r\n", u" ");
  if (base.empty()) base = u"Shape";
  std::u16string name = base == u"Shape" ? u"Shape1" : base;
  if (!index || !index->IsTaken(member, name)) return name;
  name = base;
  AppendNumber(name, index->FreeSuffix(member, index->Fold(base)));
  return name;
}
