// Mail addresses of new messages, decoded by python's urllib as a mail program would.

#include <gtest/gtest.h>

#include "lv/services/MailService.h"
#include "platform/base/Launch.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// The address is shell-quoted because it contains characters such as "&" and "?", which the shell
// would act on. The script writes without a trailing newline, so the result can be compared
// exactly.
std::string Unquoted(const std::string& encoded) {
  return lvtest::RunTool("python3 -c 'import sys, urllib.parse; sys.stdout.write(urllib.parse.unquote(sys.argv[1]))' " +
                         lvtest::ShellQuoted(encoded));
}

}  // namespace

TEST(MailService, RecipientsSubjectAndBodyArePercentEncodedUtf8) {
  // An empty subject and an empty body leave out their parameters and the question mark too. Even
  // "@" and "." are escaped, as %40 and %2E.
  EXPECT_EQ(MakeMailToAddress(u"ann@example.org; bo@example.org", u"", u""),
            "mailto:ann%40example%2Eorg%3B%20bo%40example%2Eorg");
  EXPECT_EQ(MakeMailToAddress(u"a", u"", u"Hi"), "mailto:a?body=Hi");
  EXPECT_EQ(MakeMailToAddress(u"a", u"Plan", u""), "mailto:a?subject=Plan");
  const std::string address =
      MakeMailToAddress(u"ann@example.org", u"Qualit\u00e4t \u2013 Pr\u00fcfung", u"Zeile 1\r\n\u65e5");
  // Nothing outside ASCII letters, digits and the address's own punctuation may remain.
  EXPECT_EQ(address.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%:?=&"),
            std::string::npos);
  EXPECT_EQ(Unquoted(address),
            "mailto:ann@example.org?subject=Qualit\u00e4t \u2013 Pr\u00fcfung&body=Zeile 1\r\n\u65e5");
}

// A cut never leaves part of an escape such as "%4" at the end, which decodes to nothing
// sound.
TEST(MailService, ALongBodyIsCutBeforeAnIncompleteEscape) {
  // Each "." becomes the three characters %2E, while "x" stays one. Fillers of 0, 1 and 2 shift
  // the escapes so that the length limit falls on each of the three positions within an escape.
  for (std::size_t filler = 0; filler < 3; ++filler) {
    const std::u16string body = std::u16string(filler, u'x') + std::u16string(1200, u'.');
    const std::string address = MakeMailToAddress(u"a", u"", body);
    ASSERT_LE(address.size(), kMaxMailAddress);
    const std::size_t percent = address.rfind('%');
    // The last "%" has exactly two characters after it, so the final escape is whole.
    EXPECT_EQ(percent + 3, address.size()) << "filler " << filler << ": " << address.substr(address.size() - 6);
  }
}

TEST(MailService, SendMailOpensTheAddressWithTheDesktopsMailerAndNoAddressBookIsOffered) {
  std::vector<std::string> launched;
  // The replacement launcher records the arguments and reports success, so no mail program starts.
  // It refers to a local variable and is therefore taken out again right after the call.
  platform::SetLauncherForTesting([&](const std::vector<std::string>& argv) {
    launched = argv;
    return true;
  });
  CServiceObject<CMailService> service;
  EXPECT_TRUE(service.SendMail(u"ann@example.org", u"Plan", u"See you"));
  platform::SetLauncherForTesting({});
  EXPECT_EQ(launched,
            (std::vector<std::string>{"xdg-email", "mailto:ann%40example%2Eorg?subject=Plan&body=See%20you"}));
  EXPECT_FALSE(service.IsAvailable());
  EXPECT_FALSE(service.SelectRecipients(nullptr));
}
