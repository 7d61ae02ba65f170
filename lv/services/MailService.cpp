/*
 * Builds a "mailto:" address from escaped parts, cuts it to the limit and hands it to a detached
 * xdg-email. Escaping each part on its own keeps a '&' or '?' in a subject from reading as a
 * separator of the address.
 */
#include "lv/services/MailService.h"

#include "groundwork/HttpUtil.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"

namespace {

// Every byte but the ASCII letters and digits escaped.
std::string PercentEncoded(const std::u16string& text) {
  return groundwork::HttpEscapeExcept(platform::ToUtf8(text), nullptr, /*keepEscapes=*/false);
}

// Cuts to the limit, and further back when the cut fell inside an escape.
void CutAddress(std::string& address) {
  if (address.size() <= kMaxMailAddress) return;
  address.resize(kMaxMailAddress);
  // Only the last '%' can be incomplete. After a cut to 2000, one at 1998 needs 2001 characters
  // and is dropped with what follows; one at 1997 ends exactly at 2000 and stays.
  const std::size_t percent = address.rfind('%');
  if (percent != std::string::npos && percent + 3 > address.size()) address.resize(percent);
}

}  // namespace

std::string MakeMailToAddress(const std::u16string& recipients, const std::u16string& subject,
                              const std::u16string& body) {
  std::string address = "mailto:" + PercentEncoded(recipients);
  if (subject.empty() && !body.empty())
    address += "?body=" + PercentEncoded(body);
  else if (!subject.empty() && body.empty())
    address += "?subject=" + PercentEncoded(subject);
  else if (!subject.empty())
    address += "?subject=" + PercentEncoded(subject) + "&body=" + PercentEncoded(body);
  CutAddress(address);
  return address;
}

bool CMailService::SendMail(const std::u16string& recipients, const std::u16string& subject,
                            const std::u16string& body) {
  platform::LaunchDetached({"xdg-email", MakeMailToAddress(recipients, subject, body)});
  return true;
}
