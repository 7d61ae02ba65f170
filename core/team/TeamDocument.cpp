/*
 * Links the list of team members to the data store of the parent document and finds or moves the
 * holder of a role. Changes of the list arrive in one OnNotify, which passes them on with the
 * store; the end of a member arrives in the other, which takes it off the list. Searches run from
 * the start of the list, so list order decides between equals. The handover of a role is left to
 * CTeamMember::SetRole, which calls back into GetSharedRoleIndex.
 */
#include "core/team/TeamDocument.h"

#include "core/CoreStrings.h"
#include "core/document/HtmlTableCells.h"
#include "core/globaldata/RegisteredItems.h"
#include "groundwork/StringUtil.h"

IMPLEMENT_PERSIST_CLASS(CTeamDocument, "5D7C00A3-78B5-4A10-A633-C8783385C5C1")
// clang-format off
BEGIN_PERSIST_MAP(CTeamDocument)
END_PERSIST_MAP()
// clang-format on

namespace {

// CTeamMember::SetRole tests for this same value, written out there, so the two must change
// together.
constexpr unsigned kNoIndex = static_cast<unsigned>(-1);

// Null and empty text are equal here, so a search for an empty role finds the first member without
// a role.
bool EqualNoCase(const char16_t* a, const char16_t* b) {
  return groundwork::ToLower(a ? a : u"") == groundwork::ToLower(b ? b : u"");
}

template <class Pred>
CTeamMember* FirstMember(CTeamMembers* members, Pred pred) {
  return members ? members->Find(pred) : nullptr;
}

}  // namespace

bool IsSharedRole(const char16_t* roleName) {
  const std::u16string role = groundwork::ToLower(roleName ? roleName : u"");
  if (role.empty()) return false;
  // Both ends belong to the range. The ids must stay consecutive, as any other text between them
  // would count as a shared role.
  for (unsigned int id = IDS_ROLE_FIRST; id <= IDS_ROLE_LAST; ++id)
    if (groundwork::ToLower(CoreString(id).c_str()) == role) return true;
  return false;
}

unsigned GetSharedRoleIndex(const char16_t* roleName, CTeamMembers* members) {
  if (!members || !IsSharedRole(roleName)) return kNoIndex;
  for (uint32_t i = 0; CTeamMember* member = members->GetAt(i); ++i)
    if (EqualNoCase(member->GetRole(), roleName)) return i;
  return kNoIndex;
}

CTeamDocument::CTeamDocument(CDocument* parent) : CDocument(parent) {
  m_members = new CTeamMembers();
  m_members->Attach(static_cast<CObserver<CTeamMembers>*>(this));
  m_catalogItem = new CCatalogTeamMember(this);
  // While the CDocument constructor runs, a virtual call cannot reach this class's override, so
  // the registration is done here, once the list and the catalog item it needs exist.
  SetParent(parent);
}

CTeamDocument::~CTeamDocument() {
  // Each member leaves the store as it leaves the collection.
  delete m_members;
  m_members = nullptr;
  DeleteRegisteredCatalogItem(m_dataStore, m_catalogItem);
  m_catalogItem = nullptr;
}

void CTeamDocument::SetParent(CDocument* parent) {
  CDocument::SetParent(parent);
  RegisterWithParentStore(parent, m_dataStore, *m_members, m_catalogItem);
}

const char16_t* CTeamDocument::GetSharedRole(const char16_t* roleName) {
  CTeamMember* holder =
      FirstMember(m_members, [roleName](CTeamMember* m) { return EqualNoCase(m->GetRole(), roleName); });
  return holder ? holder->GetName() : u"";
}

void CTeamDocument::SetSharedRole(const char16_t* roleName, const char16_t* memberName) {
  const char16_t* role = roleName ? roleName : u"";
  const char16_t* name = memberName ? memberName : u"";
  // With both texts empty the search finds a member whose role is already empty, and its SetRole
  // returns without a notice.
  if (!*name) {
    if (CTeamMember* holder =
            FirstMember(m_members, [role](CTeamMember* m) { return EqualNoCase(m->GetRole(), role); }))
      holder->SetRole(u"");
    return;
  }
  if (CTeamMember* member =
          FirstMember(m_members, [name](CTeamMember* m) { return EqualNoCase(m->GetName(), name); })) {
    member->SetRole(role);
    return;
  }
  // The role goes to the newcomer before it is listed: the previous holder, among the
  // members already listed, gives it up. Whoever read the role while the newcomer was not
  // listed yet read it empty, so the summary announces the holder once more.
  auto* member = new CTeamMember(this);
  member->SetName(name);
  member->SetRole(role);
  if (!m_members->Add(member)) {
    delete member;
    return;
  }
  member->AnnounceSharedRole();
}

void CTeamDocument::OnNotify(CTeamMembers*, int kind, std::intptr_t data) {
  FollowCollectionEvent<CTeamMember>(this, m_dataStore, kind, data, [](CTeamMember*) {});
}

void CTeamDocument::OnNotify(CTeamMember* member, int kind, std::intptr_t) {
  // The member is already in its destructor, so it has to leave the list without being deleted a
  // second time.
  if (kind == kNotifyDestroying && m_members) m_members->Extract(member);
}

void CTeamDocument::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(*m_members, nullptr); }

void CTeamDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_members, nullptr); }

unsigned int CTeamDocument::GetPartCount() { return 1; }

std::string CTeamDocument::GetMarkupType(unsigned int) { return ".html"; }

std::string CTeamDocument::GetMarkup(unsigned int) {
  static constexpr char head[] =
      "<HTML><Body><Table Border><TR><TD>*Pic*</TD><TD>Full Name</TD><TD>Job Title</TD><TD>Department</TD>"
      "<TD>E-mail</TD><TD>Business Phone</TD><TD>Mobile Phone</TD><TD>Role</TD></TR>";
  return BuildHtmlListTable(head, *m_members, [](std::string& html, CTeamMember& member) {
    // The texts follow the headings from Full Name to Role in the same order, so a new column
    // needs a change in both places.
    for (const char16_t* text : {member.GetName(), member.GetJobTitle(), member.GetDepartment(), member.GetEmail(),
                                 member.GetBusinessPhone(), member.GetMobilePhone(), member.GetRole()})
      AppendHtmlCell(html, text);
  });
}
