#pragma once
// The project's charter record: one per project, owned by the project document and at the
// same time the global data item of the type "projectsummary".
//
// It stores ten plain texts and four rich texts (HTML, optionally followed by the picture
// data of a memo value). The seven role properties (project leader, process owner, ...) are
// not kept here: they are the names of the team members who hold these roles in the
// project's team document, read and written through it. The persisted role texts are only
// carried through load and save.
//
// A setter that changes its field notifies the summary's own observers (kind 0, no key),
// then the observers of its data-item part (kind 0, the property's key), sets the dirty
// flag and, while changes are tracked, marks the project dirty. An unchanged value does
// nothing; texts compare exactly, case counting.
//
// Without a project (a summary made by the runtime manager and dropped before it was
// linked) the role getters read empty, the role setters do nothing and the destructor has
// no store to leave.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CProjectDocument;

class CProjectSummary : public CPersist<CProjectSummary>, public CSubject<CProjectSummary>, public CDataItem {
  DECLARE_PERSIST_CLASS(CProjectSummary)
 public:
  explicit CProjectSummary(CProjectDocument* project = nullptr);
  ~CProjectSummary() override;
  CProjectSummary(const CProjectSummary&) = delete;
  CProjectSummary& operator=(const CProjectSummary&) = delete;

  const char16_t* GetItemType() const override { return u"projectsummary"; }
  // The object GUID.
  GUID GetGUID() const override { return CPersist<CProjectSummary>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CProjectSummary>::GetPersistGuid(); }

  virtual void SetProjectY(const char16_t* value);
  virtual const char16_t* GetProjectY() const { return m_projectY.c_str(); }
  virtual void SetOrganization(const char16_t* value);
  virtual const char16_t* GetOrganization() const { return m_organization.c_str(); }
  virtual void SetLocation(const char16_t* value);
  virtual const char16_t* GetLocation() const { return m_location.c_str(); }
  virtual void SetProductService(const char16_t* value);
  virtual const char16_t* GetProductService() const { return m_productService.c_str(); }

  // The role accessors: the holder's name in the team, "" when nobody holds the role.
  virtual void SetFinancialAnalyst(const char16_t* name);
  virtual const char16_t* GetFinancialAnalyst() const;
  virtual void SetProcessOwner(const char16_t* name);
  virtual const char16_t* GetProcessOwner() const;
  virtual void SetChampion(const char16_t* name);
  virtual const char16_t* GetChampion() const;

  virtual void SetProjectNumber(const char16_t* value);
  virtual const char16_t* GetProjectNumber() const { return m_projectNumber.c_str(); }

  virtual void SetProjectLeader(const char16_t* name);
  virtual const char16_t* GetProjectLeader() const;

  // Rich texts: rich true passes and returns the stored HTML, rich false plain text (the
  // setter escapes it; an unchanged plain text keeps the stored HTML as it is).
  virtual void SetMetrics(const char16_t* text, bool rich);
  virtual std::u16string GetMetrics(bool rich) const;
  virtual void SetCriticalTo(const char16_t* text, bool rich);
  virtual std::u16string GetCriticalTo(bool rich) const;
  virtual void SetScope(const char16_t* text, bool rich);
  virtual std::u16string GetScope(bool rich) const;
  virtual void SetDefectDefinition(const char16_t* text, bool rich);
  virtual std::u16string GetDefectDefinition(bool rich) const;

  virtual void SetDivision(const char16_t* value);
  virtual const char16_t* GetDivision() const { return m_division.c_str(); }
  virtual void SetFactoryFacility(const char16_t* value);
  virtual const char16_t* GetFactoryFacility() const { return m_factoryFacility.c_str(); }

  virtual void SetGeneralManager(const char16_t* name);
  virtual const char16_t* GetGeneralManager() const;
  virtual void SetFactoryFacilityManager(const char16_t* name);
  virtual const char16_t* GetFactoryFacilityManager() const;
  virtual void SetMasterBlackBelt(const char16_t* name);
  virtual const char16_t* GetMasterBlackBelt() const;

  virtual void SetExtAppVendor(const char16_t* value);
  virtual const char16_t* GetExtAppVendor() const { return m_extAppVendor.c_str(); }
  virtual void SetExtAppVersion(const char16_t* value);
  virtual const char16_t* GetExtAppVersion() const { return m_extAppVersion.c_str(); }
  virtual void SetExtAppRefID(const char16_t* value);
  virtual const char16_t* GetExtAppRefID() const { return m_extAppRefID.c_str(); }

  // Stores the link only: nothing is notified, nothing marked dirty.
  virtual void SetProject(CProjectDocument* project) { m_project = project; }
  CProjectDocument* GetProject() const { return m_project; }

  // Called by a team member whose shared role or name changed: the summary's own observers
  // hear kind 0 without key, and the data item's observers kind 0 with the property key of
  // the role (none for a name that is no shared role).
  void NotifySharedRole(const char16_t* roleName);

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  const char16_t* GetRole(unsigned int roleId) const;
  void SetRole(unsigned int roleId, const char16_t* name);

  std::u16string m_projectY;
  std::u16string m_organization;
  std::u16string m_location;
  std::u16string m_productService;
  std::u16string m_financialAnalyst;
  std::u16string m_processOwner;
  std::u16string m_champion;
  std::u16string m_projectNumber;
  std::u16string m_projectLeader;
  std::u16string m_metrics;
  std::u16string m_criticalTo;
  std::u16string m_scope;
  std::u16string m_defectDefinition;
  std::u16string m_extAppVendor;
  std::u16string m_extAppVersion;
  std::u16string m_extAppRefID;
  std::u16string m_division;
  std::u16string m_factoryFacility;
  std::u16string m_generalManager;
  std::u16string m_factoryFacilityManager;
  std::u16string m_masterBlackBelt;
  CProjectDocument* m_project = nullptr;
};
