/*
 * Serves the summary's properties through typed accessors and by text key; a keyed write ends in
 * the same setters, so it compares and notifies just as a direct call does. Plain and rich texts
 * live in fields of the object, while the role accessors pass through GetRole and SetRole to the
 * team document, addressed by a role name from the string table. News of a role change comes back
 * through NotifySharedRole, which turns that name into a property key. The keys in the lookup
 * table, in the setters and in the role table therefore have to agree in spelling.
 */
#include "core/project/ProjectSummary.h"

#include <string_view>

#include "core/CoreStrings.h"
#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectRecord.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

// The names in this map are the stored ones and are independent of the property keys below: the
// vendor is "ExtAppVendor" here but "externalapplicationvendor" as a key. Renaming one does not
// carry over to the other.
IMPLEMENT_PERSIST_CLASS(CProjectSummary, "FF2A8790-7F75-41AC-9F6E-1CB8826EA5EC")
// clang-format off
BEGIN_PERSIST_MAP(CProjectSummary)
  PersistEntry<&CProjectSummary::m_projectY>("ProjectY"),
  PersistEntry<&CProjectSummary::m_organization>("Organization"),
  PersistEntry<&CProjectSummary::m_location>("Location"),
  PersistEntry<&CProjectSummary::m_productService>("ProductService"),
  PersistEntry<&CProjectSummary::m_financialAnalyst>("FinancialAnalyst"),
  PersistEntry<&CProjectSummary::m_processOwner>("ProcessOwner"),
  PersistEntry<&CProjectSummary::m_champion>("Champion"),
  PersistEntry<&CProjectSummary::m_projectNumber>("ProjectNumber"),
  PersistEntry<&CProjectSummary::m_projectLeader>("ProjectLeader"),
  PersistEntry<&CProjectSummary::m_metrics>("Metrics", 2),
  PersistEntry<&CProjectSummary::m_criticalTo>("CriticalTo", 2),
  PersistEntry<&CProjectSummary::m_scope>("Scope", 2),
  PersistEntry<&CProjectSummary::m_defectDefinition>("DefectDefinition", 2),
  PersistEntry<&CProjectSummary::m_division>("Division"),
  PersistEntry<&CProjectSummary::m_factoryFacility>("FactoryFacility"),
  PersistEntry<&CProjectSummary::m_generalManager>("GeneralManager"),
  PersistEntry<&CProjectSummary::m_factoryFacilityManager>("FactoryFacilityManager"),
  PersistEntry<&CProjectSummary::m_masterBlackBelt>("MasterBlackBelt"),
  PersistEntry<&CProjectSummary::m_extAppVendor>("ExtAppVendor"),
  PersistEntry<&CProjectSummary::m_extAppVersion>("ExtAppVersion"),
  PersistEntry<&CProjectSummary::m_extAppRefID>("ExtAppRefID"),
  AttachedDataItemEntry<CProjectSummary, &CProjectSummary::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

// One property by key: a plain text (get, set), a rich text (getRich, setRich, always as
// the stored HTML) or, with no accessor at all, the item's identity.
struct SummaryKey {
  // Written in lower case because FindKey compares exactly: "projecty" finds its row, "ProjectY"
  // finds none.
  const char16_t* key;
  // A row fills get and set, or getRich and setRich, or neither pair; the property methods pick
  // their path by testing these pointers for null.
  const char16_t* (CProjectSummary::*get)() const;
  void (CProjectSummary::*set)(const char16_t*);
  std::u16string (CProjectSummary::*getRich)(bool) const;
  void (CProjectSummary::*setRich)(const char16_t*, bool);
};

using S = CProjectSummary;
// clang-format off
constexpr SummaryKey kKeys[] = {
    {u"projecty", &S::GetProjectY, &S::SetProjectY, nullptr, nullptr},
    {u"organization", &S::GetOrganization, &S::SetOrganization, nullptr, nullptr},
    {u"location", &S::GetLocation, &S::SetLocation, nullptr, nullptr},
    {u"productservice", &S::GetProductService, &S::SetProductService, nullptr, nullptr},
    {u"financialanalyst", &S::GetFinancialAnalyst, &S::SetFinancialAnalyst, nullptr, nullptr},
    {u"processowner", &S::GetProcessOwner, &S::SetProcessOwner, nullptr, nullptr},
    {u"projectnumber", &S::GetProjectNumber, &S::SetProjectNumber, nullptr, nullptr},
    {u"projectleader", &S::GetProjectLeader, &S::SetProjectLeader, nullptr, nullptr},
    {u"champion", &S::GetChampion, &S::SetChampion, nullptr, nullptr},
    {u"metrics", nullptr, nullptr, &S::GetMetrics, &S::SetMetrics},
    {u"criticalto", nullptr, nullptr, &S::GetCriticalTo, &S::SetCriticalTo},
    {u"scope", nullptr, nullptr, &S::GetScope, &S::SetScope},
    {u"defectdefinition", nullptr, nullptr, &S::GetDefectDefinition, &S::SetDefectDefinition},
    {u"dataid", nullptr, nullptr, nullptr, nullptr},
    {u"division", &S::GetDivision, &S::SetDivision, nullptr, nullptr},
    {u"factoryfacility", &S::GetFactoryFacility, &S::SetFactoryFacility, nullptr, nullptr},
    {u"factoryfacilitymanager", &S::GetFactoryFacilityManager, &S::SetFactoryFacilityManager, nullptr, nullptr},
    {u"generalmanager", &S::GetGeneralManager, &S::SetGeneralManager, nullptr, nullptr},
    {u"masterblackbelt", &S::GetMasterBlackBelt, &S::SetMasterBlackBelt, nullptr, nullptr},
    {u"externalapplicationvendor", &S::GetExtAppVendor, &S::SetExtAppVendor, nullptr, nullptr},
    {u"externalapplicationversion", &S::GetExtAppVersion, &S::SetExtAppVersion, nullptr, nullptr},
    {u"externalapplicationrefid", &S::GetExtAppRefID, &S::SetExtAppRefID, nullptr, nullptr},
};
// clang-format on

// The shared roles: the string id of the role name and the property key. A team member's
// change is matched against them in this order.
struct SharedRole {
  unsigned int id;
  // Has to be spelled as in kKeys, since observers receive it as the name of the changed property.
  const char16_t* key;
};

// The search stops at the first match, so if two role names differed only in case, just the
// earlier row's key would be announced.
constexpr SharedRole kRoles[] = {
    {IDS_ROLE_PROJECT_LEADER, u"projectleader"},       {IDS_ROLE_CHAMPION, u"champion"},
    {IDS_ROLE_FINANCIAL_ANALYST, u"financialanalyst"}, {IDS_ROLE_PROCESS_OWNER, u"processowner"},
    {IDS_ROLE_GENERAL_MANAGER, u"generalmanager"},     {IDS_ROLE_FACTORY_FACILITY_MANAGER, u"factoryfacilitymanager"},
    {IDS_ROLE_MASTER_BLACK_BELT, u"masterblackbelt"},
};

// Loaded at every use: the role names belong to the string table.

}  // namespace

// Only the link is stored; the item is not entered in the project's data items here, and the
// destructor copes with an item that was never entered.
CProjectSummary::CProjectSummary(CProjectDocument* project) : m_project(project) {}

// Both kinds of observers hear of the end while every field is still there; the data
// item's observers hear it once, the base part does not repeat it. Then the item leaves
// the project's store (which, watching the item, may have let it go already).
CProjectSummary::~CProjectSummary() {
  // The qualification selects the summary's own observer list; the data item part keeps a separate
  // one, which the next call serves.
  CSubject<CProjectSummary>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
  // The link is followed here, so at this moment it must be null or point to a project that still
  // exists.
  project_record::LeaveProjectStore(m_project, this);
}

// The key literal is what the data item's observers are told, so it repeats the spelling in kKeys;
// an observer can then use it unchanged to read the new value.
void CProjectSummary::SetProjectY(const char16_t* value) { AssignRecordText(*this, m_projectY, value, u"projecty"); }
void CProjectSummary::SetOrganization(const char16_t* value) {
  AssignRecordText(*this, m_organization, value, u"organization");
}
void CProjectSummary::SetLocation(const char16_t* value) { AssignRecordText(*this, m_location, value, u"location"); }
void CProjectSummary::SetProductService(const char16_t* value) {
  AssignRecordText(*this, m_productService, value, u"productservice");
}
void CProjectSummary::SetProjectNumber(const char16_t* value) {
  AssignRecordText(*this, m_projectNumber, value, u"projectnumber");
}
void CProjectSummary::SetDivision(const char16_t* value) { AssignRecordText(*this, m_division, value, u"division"); }
void CProjectSummary::SetFactoryFacility(const char16_t* value) {
  AssignRecordText(*this, m_factoryFacility, value, u"factoryfacility");
}
void CProjectSummary::SetExtAppVendor(const char16_t* value) {
  AssignRecordText(*this, m_extAppVendor, value, u"externalapplicationvendor");
}
void CProjectSummary::SetExtAppVersion(const char16_t* value) {
  AssignRecordText(*this, m_extAppVersion, value, u"externalapplicationversion");
}
void CProjectSummary::SetExtAppRefID(const char16_t* value) {
  AssignRecordText(*this, m_extAppRefID, value, u"externalapplicationrefid");
}

// The current text is read in the same form as the incoming one, so that like is compared with
// like. If the stored HTML shows the word Cost in bold and a caller sets plain "Cost", the two
// plain readings are equal and the bold survives; comparing with the HTML itself would see a
// change and lose it.
void CProjectSummary::SetMetrics(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_metrics, GetMetrics(rich), text, rich, u"metrics");
}
// Returns a string of its own, whereas a plain getter hands out a pointer into its field that is
// good only until that field changes.
std::u16string CProjectSummary::GetMetrics(bool rich) const { return MemoReading(m_metrics, rich); }
void CProjectSummary::SetCriticalTo(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_criticalTo, GetCriticalTo(rich), text, rich, u"criticalto");
}
std::u16string CProjectSummary::GetCriticalTo(bool rich) const { return MemoReading(m_criticalTo, rich); }
void CProjectSummary::SetScope(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_scope, GetScope(rich), text, rich, u"scope");
}
std::u16string CProjectSummary::GetScope(bool rich) const { return MemoReading(m_scope, rich); }
void CProjectSummary::SetDefectDefinition(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_defectDefinition, GetDefectDefinition(rich), text, rich, u"defectdefinition");
}
std::u16string CProjectSummary::GetDefectDefinition(bool rich) const { return MemoReading(m_defectDefinition, rich); }

// Both accessors of a role must name the same string id. With different ids, a name written
// through one would be stored under another role and not be read back by its partner.
void CProjectSummary::SetFinancialAnalyst(const char16_t* name) { SetRole(IDS_ROLE_FINANCIAL_ANALYST, name); }
const char16_t* CProjectSummary::GetFinancialAnalyst() const { return GetRole(IDS_ROLE_FINANCIAL_ANALYST); }
void CProjectSummary::SetProcessOwner(const char16_t* name) { SetRole(IDS_ROLE_PROCESS_OWNER, name); }
const char16_t* CProjectSummary::GetProcessOwner() const { return GetRole(IDS_ROLE_PROCESS_OWNER); }
void CProjectSummary::SetChampion(const char16_t* name) { SetRole(IDS_ROLE_CHAMPION, name); }
const char16_t* CProjectSummary::GetChampion() const { return GetRole(IDS_ROLE_CHAMPION); }
void CProjectSummary::SetProjectLeader(const char16_t* name) { SetRole(IDS_ROLE_PROJECT_LEADER, name); }
const char16_t* CProjectSummary::GetProjectLeader() const { return GetRole(IDS_ROLE_PROJECT_LEADER); }
void CProjectSummary::SetGeneralManager(const char16_t* name) { SetRole(IDS_ROLE_GENERAL_MANAGER, name); }
const char16_t* CProjectSummary::GetGeneralManager() const { return GetRole(IDS_ROLE_GENERAL_MANAGER); }
void CProjectSummary::SetFactoryFacilityManager(const char16_t* name) {
  SetRole(IDS_ROLE_FACTORY_FACILITY_MANAGER, name);
}
const char16_t* CProjectSummary::GetFactoryFacilityManager() const {
  return GetRole(IDS_ROLE_FACTORY_FACILITY_MANAGER);
}
void CProjectSummary::SetMasterBlackBelt(const char16_t* name) { SetRole(IDS_ROLE_MASTER_BLACK_BELT, name); }
const char16_t* CProjectSummary::GetMasterBlackBelt() const { return GetRole(IDS_ROLE_MASTER_BLACK_BELT); }

// The team document keeps the roles; the summary neither compares nor notifies here: the
// team member whose role changes does, and calls NotifySharedRole.
const char16_t* CProjectSummary::GetRole(unsigned int roleId) const {
  // The persisted role fields are deliberately not consulted, so a loaded text that differs from
  // the team's entry has no effect on what is read.
  CTeamDocument* team = m_project ? m_project->GetTeamDoc() : nullptr;
  // Without a project or team document the answer is an empty literal, not null. The temporary
  // holding the role name lives only to the end of this statement, so the returned pointer must
  // not point into it.
  return team ? team->GetSharedRole(CoreString(roleId).c_str()) : u"";
}

void CProjectSummary::SetRole(unsigned int roleId, const char16_t* name) {
  CTeamDocument* team = m_project ? m_project->GetTeamDoc() : nullptr;
  // Without a team document the name is dropped and nobody is notified; otherwise it is passed on
  // unchanged, null included.
  if (team) team->SetSharedRole(CoreString(roleId).c_str(), name);
}

void CProjectSummary::NotifySharedRole(const char16_t* roleName) {
  // Goes out before the name is looked up, so these observers hear of the change even if no role
  // matches. Unlike a field setter, this method sets no dirty flag itself, because no field of the
  // summary has changed.
  CSubject<CProjectSummary>::Notify(this, kNotifyChanged, 0);
  // A null name is treated as empty text, which matches no role unless the string table holds an
  // empty name.
  const std::u16string lower = groundwork::ToLower(roleName ? roleName : u"");
  for (const SharedRole& role : kRoles) {
    // Role names are compared without regard to case, unlike property keys. If the string table
    // says "Champion", a member reporting "CHAMPION" still matches, and the observers get the key
    // "champion".
    if (groundwork::ToLower(CoreString(role.id).c_str()) != lower) continue;
    CSubject<CDataItem>::NotifyText(this, kNotifyChanged, role.key);
    return;
  }
}

std::u16string CProjectSummary::GetPropertyImpl(const char16_t* key, EPropertyAccessOption) {
  const SummaryKey* row = project_record::FindKey(kKeys, key);
  // An unknown key reads as empty text, so a caller cannot tell it from a property that is empty.
  if (!row) return {};
  // The accessors are virtual, so a call through the member pointer reaches an override too. The
  // text is copied into the result, which requires the getter to return empty text rather than
  // null.
  if (row->get) return (this->*row->get)();
  if (row->getRich) return (this->*row->getRich)(true);
  // Only "dataid" gets this far; another row added without a getter would answer with the GUID as
  // well.
  return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
}

void CProjectSummary::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) {
  const SummaryKey* row = project_record::FindKey(kKeys, key);
  // An unknown key is ignored without a report. The "dataid" row is found but has no setter, so
  // writing it does nothing either and the identity stays read-only by key.
  if (!row) return;
  if (row->set) (this->*row->set)(value);
  // Keyed rich text is taken as HTML, matching what GetPropertyImpl returns, so a value read by
  // key can be written back without being escaped.
  if (row->setRich) (this->*row->setRich)(value, true);
}

// The attached data item is an entry of the persist map, so observing it has to wait until the map
// has been read.
void CProjectSummary::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }
void CProjectSummary::OnPostSave(CPersistStorage*) {}
