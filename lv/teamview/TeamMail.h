#pragma once
// Team members from the address book: the recipient sink that the mail service fills, one
// new member per entry it takes. An entry is named by its text before the first "@" (the
// whole text without one), shown as the team catalog shows names and trimmed; an empty
// name refuses the entry. Fields of an entry replace the member's values; unknown field
// codes are ignored. EndRecipient hands the member to the team list, which then owns it;
// a member not handed over is freed with the sink or by the next BeginRecipient.
// User-interface thread only.

#include <memory>

#include "lv/services/MailService.h"

class CTeamDocument;
class CTeamMember;

// The field codes past the mail service's own.
enum ETeamRecipientField : int { trfRole = 8, trfComments = 9 };

class CRecipientCallback : public IRecipientCallback {
 public:
  explicit CRecipientCallback(CTeamDocument* document);
  ~CRecipientCallback();
  CRecipientCallback(const CRecipientCallback&) = delete;
  CRecipientCallback& operator=(const CRecipientCallback&) = delete;

  bool BeginRecipient(const char16_t* text) override;
  void SetRecipientField(int field, const char16_t* text) override;
  void EndRecipient() override;

 private:
  CTeamDocument* m_document;              // not owned
  std::unique_ptr<CTeamMember> m_member;  // the entry being filled
  bool m_overwrite = false;
};
