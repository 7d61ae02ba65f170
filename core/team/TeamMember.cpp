/*
 * Stores the texts of a team member and turns their changes into notices. The plain text setters
 * share AssignText, while SetName and SetRole do their own comparing and storing because the
 * project summary may have to hear of them too. SetRole also reaches into the document's list to
 * clear the current holder, which runs SetRole a second time inside the first. Access by key ends
 * in the same setters, so an edit made through the data item sends the same notices;
 * UpdateBlankFields writes the fields directly and sends its own.
 */
#include "core/team/TeamMember.h"

#include <string_view>

#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RecordFields.h"
#include "core/project/ProjectSummary.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

IMPLEMENT_PERSIST_CLASS(CTeamMember, "265F0C7B-3F53-41b2-A405-87CDCF52FEDB")
// clang-format off
BEGIN_PERSIST_MAP(CTeamMember)
  PersistEntry<&CTeamMember::m_name>("Name"),
  PersistEntry<&CTeamMember::m_jobTitle>("JobTitle"),
  PersistEntry<&CTeamMember::m_department>("Department"),
  PersistEntry<&CTeamMember::m_role>("Role"),
  PersistEntry<&CTeamMember::m_email>("Email"),
  PersistEntry<&CTeamMember::m_businessPhone>("BusinessPhone"),
  PersistEntry<&CTeamMember::m_mobilePhone>("MobilePhone"),
  PersistEntry<&CTeamMember::m_address>("Address"),
  PersistEntry<&CTeamMember::m_comments>("Comments"),
  AttachedDataItemEntry<CTeamMember, &CTeamMember::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

void ReplaceNonBreakingSpaces(std::u16string& text) {
  for (char16_t& c : text)
    if (c == u'\u00A0') c = u' ';
}

}  // namespace

CTeamMember::CTeamMember(CTeamDocument* document) { SetDocument(document); }

// The team document takes the member out at the first notice, so by the time the project
// summary hears of the role the member no longer holds it.
CTeamMember::~CTeamMember() {
  CSubject<CTeamMember>::Notify(this, kNotifyDestroying, 0);
  // Called here while the overrides of this class still work: in the CDataItem destructor,
  // GetItemType and GetGUID would no longer reach them.
  NotifyDestroying();
  if (IsSharedRole(m_role.c_str())) NotifyProjectSummary(m_role);
}

void CTeamMember::SetDocument(CTeamDocument* document) {
  if (!m_document && document) m_document = document;
}

void CTeamMember::SetName(const char16_t* value) {
  const std::u16string_view text = RecordText(value);
  if (m_name == text) return;
  m_name.assign(text);
  Changed(u"name");
  // The summary is given the role, not the new name, so a renamed holder of "Champion" is
  // announced as "Champion".
  if (IsSharedRole(m_role.c_str())) NotifyProjectSummary(m_role);
}

void CTeamMember::SetJobTitle(const char16_t* value) { AssignText(m_jobTitle, value, u"jobtitle"); }
void CTeamMember::SetDepartment(const char16_t* value) { AssignText(m_department, value, u"department"); }

void CTeamMember::SetRole(const char16_t* value) {
  // A copy, not a view: the argument may point into the role text of the current holder, as in
  // SetRole(other->GetRole()), and that text is cleared below before the new role is stored.
  const std::u16string text(RecordText(value));
  if (m_role == text) return;
  // One holder per shared role: the current holder (possibly this member, in another
  // letter case) gives it up first, with all its own notices.
  if (m_document && IsSharedRole(text.c_str())) {
    CTeamMembers* members = m_document->GetTeamMembers();
    const unsigned index = GetSharedRoleIndex(text.c_str(), members);
    // The inner call goes no deeper, since an empty text is not a shared role.
    if (index != static_cast<unsigned>(-1)) members->GetAt(index)->SetRole(u"");
  }
  // Read only after the handover, which may have emptied this member's own role. Going from
  // "champion" to "Champion", the inner call announces the loss of "champion"; the old role is
  // then empty here, so only the gain of "Champion" is left to announce.
  std::u16string oldRole = m_role;
  m_role = text;
  ReplaceNonBreakingSpaces(m_role);
  ReplaceNonBreakingSpaces(oldRole);
  Changed(u"role");
  // A change between two shared roles sends two announcements, the lost role first: "Champion" to
  // "Process Owner" announces both, "Champion" to an unshared role just the first.
  if (IsSharedRole(oldRole.c_str())) NotifyProjectSummary(oldRole);
  if (IsSharedRole(m_role.c_str())) NotifyProjectSummary(m_role);
}

void CTeamMember::SetEmail(const char16_t* value) { AssignText(m_email, value, u"email"); }
void CTeamMember::SetBusinessPhone(const char16_t* value) { AssignText(m_businessPhone, value, u"businessphone"); }
void CTeamMember::SetMobilePhone(const char16_t* value) { AssignText(m_mobilePhone, value, u"mobilephone"); }

void CTeamMember::SetAddress(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_address, GetAddress(rich), text, rich, u"address");
}
std::u16string CTeamMember::GetAddress(bool rich) const { return MemoReading(m_address, rich); }

void CTeamMember::SetComments(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_comments, GetComments(rich), text, rich, u"comments");
}
std::u16string CTeamMember::GetComments(bool rich) const { return MemoReading(m_comments, rich); }

void CTeamMember::UpdateBlankFields(CTeamMember* other) {
  if (!other) return;
  bool changed = false;
  auto complete = [&changed](std::u16string& field, std::u16string_view theirs) {
    // The flag is set only when a text is really taken over, so two members with nothing to
    // exchange cause no notices. Passing the member itself changes nothing either: where its field
    // is empty, so is the other's.
    if (!field.empty() || theirs.empty()) return;
    field.assign(theirs);
    changed = true;
  };
  complete(m_name, other->GetName());
  complete(m_jobTitle, other->GetJobTitle());
  complete(m_department, other->GetDepartment());
  complete(m_role, other->GetRole());
  complete(m_email, other->GetEmail());
  complete(m_businessPhone, other->GetBusinessPhone());
  complete(m_mobilePhone, other->GetMobilePhone());
  // The returned string is a temporary that lives until the call ends, long enough for the view
  // the lambda takes.
  complete(m_address, other->GetAddress(true));
  complete(m_comments, other->GetComments(true));
  if (!changed) return;
  CSubject<CTeamMember>::Notify(this, kNotifyChanged, 0);
  CSubject<CDataItem>::Notify(this, kNotifyChanged, 0);
  CPersist<CTeamMember>::SetDirty(true);
}

void CTeamMember::Notify(CTeamMember* member, int) {
  // The Notify of this class hides the inherited ones, so each call must name the subject whose
  // observers it means.
  CSubject<CTeamMember>::Notify(member, kNotifyChanged, 0);
  CSubject<CDataItem>::Notify(member, kNotifyChanged, 0);
}

void CTeamMember::AnnounceSharedRole() {
  if (IsSharedRole(m_role.c_str())) NotifyProjectSummary(m_role);
}

void CTeamMember::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }

void CTeamMember::Changed(const char16_t* key) { NotifyRecordChange(*this, key); }

void CTeamMember::AssignText(std::u16string& field, const char16_t* value, const char16_t* key) {
  AssignRecordText(*this, field, value, key);
}

void CTeamMember::NotifyProjectSummary(const std::u16string& role) {
  CDataStore* store = m_document ? m_document->GetDataStore() : nullptr;
  // A member without a document, or whose document has no store, announces nothing.
  if (!store) return;
  CDataItems* items = store->GetDataItems();
  for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) {
    const char16_t* type = item->GetItemType();
    if (!type || groundwork::ToLower(type) != u"projectsummary") continue;
    if (auto* summary = dynamic_cast<CProjectSummary*>(item)) summary->NotifySharedRole(role.c_str());
    // The search ends at the first item of that type, even when the cast fails and nobody is told.
    return;
  }
}

std::u16string CTeamMember::GetPropertyImpl(const char16_t* keyText, EPropertyAccessOption) {
  // Keys are compared exactly: "name" finds the field, "Name" gives an empty text.
  const std::u16string_view key = RecordText(keyText);
  if (key == u"name") return m_name;
  if (key == u"jobtitle") return m_jobTitle;
  if (key == u"department") return m_department;
  if (key == u"role") return m_role;
  if (key == u"email") return m_email;
  if (key == u"businessphone") return m_businessPhone;
  if (key == u"mobilephone") return m_mobilePhone;
  if (key == u"address") return GetAddress(true);
  if (key == u"comments") return GetComments(true);
  // Can be read but not written: SetPropertyImpl has no branch for this key and ignores it, as it
  // does unknown keys.
  if (key == u"dataid") return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
  return {};
}

void CTeamMember::SetPropertyImpl(const char16_t* keyText, const char16_t* valueText, EPropertyAccessOption) {
  const std::u16string_view key = RecordText(keyText);
  // Null clears the field, just as an empty text does.
  const char16_t* value = valueText ? valueText : u"";
  if (key == u"name")
    SetName(value);
  else if (key == u"jobtitle")
    SetJobTitle(value);
  else if (key == u"department")
    SetDepartment(value);
  else if (key == u"role")
    SetRole(value);
  else if (key == u"email")
    SetEmail(value);
  else if (key == u"businessphone")
    SetBusinessPhone(value);
  else if (key == u"mobilephone")
    SetMobilePhone(value);
  else if (key == u"address")
    SetAddress(value, /*rich=*/true);
  else if (key == u"comments")
    SetComments(value, /*rich=*/true);
}
