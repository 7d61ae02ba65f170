#pragma once
// One person of a project's team: nine texts (name, job title, department, role, e-mail,
// business and mobile phone, and the rich-text address and comments). It is also the
// global data item of type "teammember", read and written by lower-case key.
//
// A setter that changes its field notifies the member's observers (kind 0, no data),
// then its data-item observers (kind 0, the field's key), and marks the member dirty and,
// while changes are tracked, the project. Texts compare exactly; no setter trims or
// validates.
//
// Seven roles are shared (IsSharedRole): the project summary shows their holders. A
// shared role has at most one holder, so giving it to a member first takes it from the
// member who held it. The project summary hears of every change of who holds a shared
// role: a role gained or lost, a holder renamed or destroyed.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CTeamDocument;

class CTeamMember : public CPersist<CTeamMember>, public CSubject<CTeamMember>, public CDataItem {
  DECLARE_PERSIST_CLASS(CTeamMember)
 public:
  explicit CTeamMember(CTeamDocument* document = nullptr);
  ~CTeamMember() override;

  // Takes a document only while the member has none; null changes nothing.
  virtual void SetDocument(CTeamDocument* document);
  virtual CTeamDocument* GetDocument() const { return m_document; }

  const char16_t* GetItemType() const override { return u"teammember"; }
  GUID GetGUID() const override { return GetPersistID(); }
  GUID GetPersistID() override { return CPersist<CTeamMember>::GetPersistGuid(); }

  virtual void SetName(const char16_t* value);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetJobTitle(const char16_t* value);
  virtual const char16_t* GetJobTitle() const { return m_jobTitle.c_str(); }
  virtual void SetDepartment(const char16_t* value);
  virtual const char16_t* GetDepartment() const { return m_department.c_str(); }
  // Non-breaking spaces of the role are stored as plain spaces.
  virtual void SetRole(const char16_t* value);
  virtual const char16_t* GetRole() const { return m_role.c_str(); }
  virtual void SetEmail(const char16_t* value);
  virtual const char16_t* GetEmail() const { return m_email.c_str(); }
  virtual void SetBusinessPhone(const char16_t* value);
  virtual const char16_t* GetBusinessPhone() const { return m_businessPhone.c_str(); }
  virtual void SetMobilePhone(const char16_t* value);
  virtual const char16_t* GetMobilePhone() const { return m_mobilePhone.c_str(); }
  // Rich text as given; plain text (rich false) is stored HTML-escaped and read back in
  // its plain-text reading. The comparison uses the argument's form.
  virtual void SetAddress(const char16_t* text, bool rich);
  virtual std::u16string GetAddress(bool rich) const;
  virtual void SetComments(const char16_t* text, bool rich);
  virtual std::u16string GetComments(bool rich) const;

  // Completes this member from the other (null does nothing): each empty field takes the
  // other's text, address and comments in their stored rich form; fields with a text keep
  // it. The texts are stored as they are, past the setters: a role taken over displaces no
  // earlier holder and is not announced to the project summary. When anything changed,
  // one notice to each group of observers (kind 0, no data or key) and the dirty mark.
  virtual void UpdateBlankFields(CTeamMember* other);

  // Announces a change of the member given to this member's observers (kind 0, no data or
  // key) without storing anything or marking anything dirty.
  virtual void Notify(CTeamMember* member, int unused);

  // Tells the project summary again that this member holds its shared role, for a member
  // that got the role before it was listed in the team (nothing for other roles).
  void AnnounceSharedRole();

  void OnNotify(CDataItem* subject, int kind, std::intptr_t data) override { CDataItem::OnNotify(subject, kind, data); }

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  void OnPostLoad(CPersistStorage* storage);
  void Changed(const char16_t* key);
  void AssignText(std::u16string& field, const char16_t* value, const char16_t* key);
  // Tells the project summary, when the project has one, that the holder of the role
  // changed.
  void NotifyProjectSummary(const std::u16string& role);

  CTeamDocument* m_document = nullptr;
  std::u16string m_name;
  std::u16string m_jobTitle;
  std::u16string m_department;
  std::u16string m_role;
  std::u16string m_email;
  std::u16string m_businessPhone;
  std::u16string m_mobilePhone;
  std::u16string m_address;
  std::u16string m_comments;
};
