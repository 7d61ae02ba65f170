#pragma once
// Mail for the tool views: choosing people from an address book, and starting a new message
// in the desktop's mail program. The desktop offers no address book to a program, so the
// service is not available and SelectRecipients answers false; SendMail opens a "mailto:"
// address with xdg-email.
//
// The address carries the recipients, subject and body as the percent-encoded bytes of their
// UTF-8 form (every byte but the ASCII letters and digits). It is at most kMaxMailAddress
// characters; a cut never leaves an incomplete "%XX" behind. User-interface thread only.

#include <string>

#include "servicehub/ServiceBroker.h"

// The fields of SetRecipientField.
enum ERecipientField : int {
  rfDisplayName = 0,
  rfBusinessPhone = 1,
  rfMobilePhone = 2,
  rfDepartment = 3,
  rfPostalAddress = 4,
  rfEmailAddress = 5,
  rfJobTitle = 7,
};

class IRecipientCallback {
 public:
  // Starts a recipient for an e-mail address or a name; true when the caller takes it.
  virtual bool BeginRecipient(const char16_t* text) = 0;
  virtual void SetRecipientField(int field, const char16_t* text) = 0;
  virtual void EndRecipient() = 0;

 protected:
  ~IRecipientCallback() = default;
};

class IMailService : public IBaseService {
 public:
  virtual bool SelectRecipients(IRecipientCallback* callback) = 0;
  // Always true.
  virtual bool SendMail(const std::u16string& recipients, const std::u16string& subject,
                        const std::u16string& body) = 0;
  virtual ~IMailService() = default;
};

inline constexpr std::size_t kMaxMailAddress = 2000;

// The "mailto:" address of a new message.
std::string MakeMailToAddress(const std::u16string& recipients, const std::u16string& subject,
                              const std::u16string& body);

class CMailService : public IMailService {
 public:
  bool IsAvailable() override { return false; }
  bool SelectRecipients(IRecipientCallback*) override { return false; }
  bool SendMail(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body) override;
};
