/*
 * Describes team members to a generic catalog: the table of their properties, the flags that name
 * the item type, and the creation, checking and storing of members in a team document. A new
 * member is made against the document first and joins its collection in a separate step, which
 * also supplies a name if there is none. For four of the properties it also offers lists of
 * suggested values, gathered afresh from the document's current members on each request. The
 * catalog object holds the document pointer throughout, and without a document the lists shrink to
 * the fixed texts or to nothing.
 */
#include "core/team/CatalogTeam.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/team/TeamDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// clang-format off
constexpr CCatalogPropertyRow kMemberRows[] = {
    {u"name", u"Name", u"Name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"jobtitle", u"Job Title", u"Job Title", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"department", u"Department", u"Department", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"role", u"Role", u"Role", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"email", u"E-mail", u"E-mail", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"businessphone", u"Business Phone", u"Business Phone", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"mobilephone", u"Mobile Phone", u"Mobile Phone", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"address", u"Address", u"Address", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
    {u"comments", u"Comments", u"Comments", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
};
// clang-format on

// clang-format off
constexpr const char16_t* kRoles[] = {u"Champion",        u"Master Black Belt",     u"Process Owner",
                                      u"Financial Analyst", u"Consultant",          u"Facilitator",
                                      u"Project Leader",  u"Quality Manager",       u"Maintenance Rep",
                                      u"Health and Safety Rep", u"Team Member",     u"Factory/Facility Manager",
                                      u"General Manager"};
// clang-format on
constexpr const char16_t* kJobTitles[] = {u"Black Belt", u"Green Belt", u"White Belt", u"Yellow Belt",
                                          u"Master Black Belt"};

// The suggestions of one member property: the fixed texts, then each member's text that
// no earlier entry has in any letter case, sorted.
CListValues GatherTexts(CTeamDocument* document, const char16_t* const* fixed, std::size_t fixedCount,
                        const char16_t* (CTeamMember::*get)() const) {
  // With a null pointer and a count of 0, as for departments, this range is empty and the list
  // comes from the members alone.
  std::vector<std::u16string> texts(fixed, fixed + fixedCount);
  // Holds the lower-case form of each entry in texts and serves only for comparison, so the list
  // shows the spelling that came first. With the fixed "Green Belt", a member's "green belt" is
  // skipped; a new "Welder" is added and a later "WELDER" is not.
  std::vector<std::u16string> folded;
  for (const std::u16string& t : texts) folded.push_back(groundwork::ToLower(t.c_str()));
  CTeamMembers* members = document ? document->GetTeamMembers() : nullptr;
  // A null document or collection ends the loop before its first pass, leaving the fixed texts.
  for (uint32_t i = 0; members && i < static_cast<uint32_t>(members->GetCount()); ++i) {
    const char16_t* text = (members->GetAt(i)->*get)();
    if (!text || !*text) continue;
    std::u16string lower = groundwork::ToLower(text);
    if (std::find(folded.begin(), folded.end(), lower) != folded.end()) continue;
    folded.push_back(std::move(lower));
    texts.emplace_back(text);
  }
  CListValues list;
  for (std::u16string& t : texts) list.emplace_back(std::move(t), std::u16string());
  // Names that mix numbers and texts may have no consistent order, which std::sort
  // cannot take.
  std::stable_sort(list.begin(), list.end(), &CCatalogTeamMember::ListValueSort);
  return list;
}

}  // namespace

CCatalogTeamMember::CCatalogTeamMember(CTeamDocument* document) : m_document(document) {
  // The keys "name", "role", "department" and "jobtitle" from these rows are spelled out again in
  // the methods below, so a key renamed in the table has to change there too.
  CreateProperties(kMemberRows);
}

CCatalogTeamMember::~CCatalogTeamMember() = default;

std::u16string CCatalogTeamMember::GetItemFlag(int flag) const {
  switch (flag) {
    case IF_TYPE: return u"teammember";
    case IF_COLLECTIONTYPE: return groundwork::BaseIntToStr(COLLECTIONTYPE_COLLECTION, 10);
    case IF_UINAME: return u"Team Member";
    case IF_UINAMEPLURAL: return u"Team Members";
    case IF_CANCREATE:
    case IF_CANDELETE: return u"1";
    default: return {};
  }
}

CDataItem* CCatalogTeamMember::CreateNewItemImpl() { return new CTeamMember(m_document); }

// Ignores an item whose type text is not the one GetItemFlag gives for IF_TYPE.
void CCatalogTeamMember::AddItemToCollection(CDataItem* item) {
  if (!m_document || !item) return;
  const char16_t* type = item->GetItemType();
  if (!type || std::u16string_view(type) != u"teammember") return;
  CTeamMembers* members = m_document->GetTeamMembers();
  if (item->GetProperty(u"name", CDataItem::paoDefault).empty()) {
    // Takes the lowest free number, counting from 1: beside "teammember1" and "teammember3" the
    // new member becomes "teammember2". The comparison is exact, so "TeamMember1" does not occupy
    // a number.
    for (int n = 1;; ++n) {
      const std::u16string candidate = u"teammember" + groundwork::BaseIntToStr(n, 10);
      if (!members->Find([&candidate](CTeamMember* m) { return candidate == m->GetName(); })) {
        item->SetProperty(u"name", candidate.c_str(), CDataItem::paoDefault);
        break;
      }
    }
  }
  if (auto* member = dynamic_cast<CTeamMember*>(item)) members->Add(member);
}

bool CCatalogTeamMember::Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) {
  // The base check runs first and its refusal stands; the rule below only adds to it, refusing a
  // null or empty name.
  if (!CCatalogItem::Validate(item, key, value, option)) return false;
  if (!key || std::u16string_view(key) != u"name" || (value && *value)) return true;
  SetValidateError(u"Name cannot be blank.");
  return false;
}

bool CCatalogTeamMember::ListValueSort(const std::pair<std::u16string, std::u16string>& a,
                                       const std::pair<std::u16string, std::u16string>& b) {
  return groundwork::CompareStringPredicate()(a.first, b.first);
}

CListValues CCatalogTeamMember::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = key ? key : u"";
  // Names are listed in collection order with duplicates kept, unlike the other lists, which are
  // merged and sorted.
  if (k == u"name") {
    CListValues list;
    CTeamMembers* members = m_document ? m_document->GetTeamMembers() : nullptr;
    for (uint32_t i = 0; members && i < static_cast<uint32_t>(members->GetCount()); ++i)
      list.emplace_back(members->GetAt(i)->GetName(), std::u16string());
    return list;
  }
  if (k == u"role") return GatherTexts(m_document, kRoles, std::size(kRoles), &CTeamMember::GetRole);
  if (k == u"department") return GatherTexts(m_document, nullptr, 0, &CTeamMember::GetDepartment);
  if (k == u"jobtitle") return GatherTexts(m_document, kJobTitles, std::size(kJobTitles), &CTeamMember::GetJobTitle);
  return {};
}
