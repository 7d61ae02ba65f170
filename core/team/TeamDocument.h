#pragma once
// The team list tool: the document that owns a project's team members in list order,
// owns the catalog item of the type "teammember" and keeps every member it holds
// registered as a data item in the project's data store (as the task document does with
// its tasks).
//
// It also answers for the seven shared roles that the project summary shows: who holds a
// role (the first member, in list order, whose role equals it ignoring case) and giving
// a role to a member by name, adding the member when the team has none of that name.
//
// The document prints and exports as one HTML page: a bordered table of its members in
// list order (name, job title, department, e-mail, phones, role).

#include <cstdint>
#include <string>

#include "core/document/Document.h"
#include "core/model/ObjectCollection.h"
#include "core/team/CatalogTeam.h"
#include "core/team/TeamMember.h"

using CTeamMembers = CObjectCollection<CTeamMember, CPersistDefaultObjectPolicy<CTeamMember>>;

class CTeamDocument : public CPersist<CTeamDocument>,
                      public CObserver<CTeamMembers>,
                      public CObserver<CTeamMember>,
                      public CDocument,
                      public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CTeamDocument, CDocument)
 public:
  explicit CTeamDocument(CDocument* parent = nullptr);
  ~CTeamDocument() override;

  void SetParent(CDocument* parent) override;

  CTeamMembers* GetTeamMembers() { return m_members; }
  CCatalogTeamMember* GetCatalogItem() const { return m_catalogItem; }

  // The name of the first member whose role equals the text ignoring case (any role, not
  // only shared ones); "" when none. The text belongs to the member. Null reads as "".
  const char16_t* GetSharedRole(const char16_t* roleName);
  // With a name: the first member of that name (case ignored) gets the role, or a new
  // member of that name with the role joins the team (and, once listed, is announced to
  // the project summary as the holder). With an empty name: the first holder of the role
  // loses it. Null reads as "".
  void SetSharedRole(const char16_t* roleName, const char16_t* memberName);

  void OnNotify(CTeamMembers* members, int kind, std::intptr_t data) override;
  void OnNotify(CTeamMember* member, int kind, std::intptr_t data) override;

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  // One part, ".html"; every part number gives the same page, made anew at each call.
  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override;

 private:
  CTeamMembers* m_members = nullptr;
  CCatalogTeamMember* m_catalogItem = nullptr;
  CDataStore* m_dataStore = nullptr;
};

// Whether the text, case ignored, is one of the seven shared role names (texts
// IDS_ROLE_FIRST to IDS_ROLE_LAST of core's string table, loaded at every call). Null is
// no role.
bool IsSharedRole(const char16_t* roleName);
// The index of the first member holding the shared role (case ignored); all bits set
// when the text is no shared role, the list is null or nobody holds it.
unsigned GetSharedRoleIndex(const char16_t* roleName, CTeamMembers* members);
