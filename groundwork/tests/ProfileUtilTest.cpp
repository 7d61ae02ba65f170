#include <gtest/gtest.h>

#include <string>

#include "groundwork/ProfileUtil.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

TEST(ProfileUtilTest, ValuesAreFoundBySectionAndKeyWhateverTheirCase) {
  const std::string path = lvtest::FreshPath("profile/lvan.ini");
  lvtest::WriteAll(path,
                   "\xEF\xBB\xBF; installation\r\n[General]\r\nPersonal=/wrong/\r\n[ folders ]\r\n"
                   "  personal =  /home/ann/Templates/  \r\n;Workgroup=/commented/\r\nWorkgroup=\r\n"
                   "Personal=/second/\r\nOdd\r\n");
  const std::u16string file = platform::FromUtf8(path);
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* expected;
  };
  for (const Case& c :
       {Case{u"Folders", u"Personal", u"/home/ann/Templates/"}, Case{u"Folders", u"Workgroup", u""},
        Case{u"General", u"personal", u"/wrong/"}, Case{u"Folders", u"Odd", u""}, Case{u"Missing", u"Personal", u""}}) {
    EXPECT_EQ(groundwork::ReadProfileString(file, c.section, c.key), c.expected)
        << platform::ToUtf8(c.section) << " " << platform::ToUtf8(c.key);
  }
  EXPECT_EQ(groundwork::ReadProfileString(u"/no/such/lvan.ini", u"Folders", u"Personal"), u"");
}

}  // namespace
