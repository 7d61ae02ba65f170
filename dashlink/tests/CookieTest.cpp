// The process's cookie store and the cookie cache over it.

#include <gtest/gtest.h>

#include <string>

#include "dashlink/CookieJar.h"
#include "dashlink/InternetCache.h"

namespace {

using dashlink::CookieHeaderFor;
using dashlink::StoreCookie;

// Stores cookies with StoreCookie and reads them back as the Cookie header text for a URL, then
// repeats the round trip through CInternetCache over the same store. The store belongs to the
// whole process, so the fixture empties it before and after every case. The date parser and the
// splitter of cookie text are checked directly, without the store.
class CookieTest : public ::testing::Test {
 protected:
  void SetUp() override { dashlink::ClearCookies(); }
  void TearDown() override { dashlink::ClearCookies(); }
};

TEST_F(CookieTest, DomainPathSecureAndPorts) {
  EXPECT_TRUE(StoreCookie("http://www.example.com:8080/app/page", "host=1"));
  EXPECT_TRUE(StoreCookie("http://www.example.com/app/page", "dom=2; Domain=.Example.com; Path=/"));
  EXPECT_TRUE(StoreCookie("https://www.example.com/", "sec=3; Secure; path=/app"));
  EXPECT_FALSE(StoreCookie("http://www.example.com/", "sec2=4; Secure"));  // a secure cookie needs https
  EXPECT_FALSE(StoreCookie("http://www.example.com/", "foreign=5; Domain=other.com"));
  EXPECT_FALSE(StoreCookie("http://www.example.com/", "no pair"));
  EXPECT_FALSE(StoreCookie("ftp://www.example.com/", "a=1"));
  // Ports are ignored; the default path is the folder of the request.
  EXPECT_EQ(CookieHeaderFor("http://www.example.com/app/other"), "host=1; dom=2");
  // The longer path comes first, then the order of storing: host=1 (default path /app) and sec=3
  // (/app) precede dom=2 (/), although dom=2 was stored before sec=3.
  EXPECT_EQ(CookieHeaderFor("https://www.example.com:9443/app/x"), "host=1; sec=3; dom=2");
  EXPECT_EQ(CookieHeaderFor("http://www.example.com/"), "dom=2");
  EXPECT_EQ(CookieHeaderFor("http://sub.example.com/app/x"), "dom=2");  // host-only stays on its host
  EXPECT_EQ(CookieHeaderFor("http://example.org/"), "");
  EXPECT_EQ(CookieHeaderFor("http://www.example.com/application"), "dom=2");  // "/app" is no prefix of it
}

TEST_F(CookieTest, ExpiryRemovesAndReplaces) {
  StoreCookie("http://h/", "a=1; path=/");
  StoreCookie("http://h/", "b=2; path=/; Max-Age=3600");
  StoreCookie("http://h/", "c=3; path=/; expires=Fri, 31 Dec 9999 23:59:59 GMT");
  // Same name, host and path replace the value in place, so a=9 keeps its position ahead of b and
  // c.
  StoreCookie("http://h/", "a=9; path=/");
  EXPECT_EQ(CookieHeaderFor("http://h/x"), "a=9; b=2; c=3");
  // Without a path attribute the folder of the request counts, here "/", so this hits the cookie
  // stored with path=/ and removes it.
  StoreCookie("http://h/", "b=; Max-Age=0");
  StoreCookie("http://h/", "c=x; expires=Sat,01-Jan-2000 00:00:00 GMT");
  EXPECT_EQ(CookieHeaderFor("http://h/x"), "a=9");
  StoreCookie("http://h/", "d=1; expires=Thu, 01-Jan-1970 00:00:01 GMT");  // expired on arrival
  EXPECT_EQ(CookieHeaderFor("http://h/x"), "a=9");
}

// The good texts cover dashes, blanks, a two-digit year (94 is 1994) and the form with the year
// last.
TEST_F(CookieTest, CookieDates) {
  struct Case {
    const char* text;
    long long seconds;
  } cases[] = {
      {"Sat,01-Jan-2000 00:00:00 GMT", 946684800},   {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777}, {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Thu, 01-Jan-1970 00:00:01 GMT", 1},
  };
  for (const Case& c : cases) {
    long long seconds = 0;
    EXPECT_TRUE(dashlink::ParseCookieDate(c.text, seconds)) << c.text;
    EXPECT_EQ(seconds, c.seconds) << c.text;
  }
  long long ignored;
  for (const char* bad : {"", "tomorrow", "32 Jan 2000 00:00:00", "01 Foo 2000 00:00:00", "01 Jan 2000"})
    EXPECT_FALSE(dashlink::ParseCookieDate(bad, ignored)) << bad;
}

TEST_F(CookieTest, StoreIsBounded) {
  // All names differ, so nothing is replaced. n0 to n999 fill the store and n1000 is turned away:
  // a full store keeps its old cookies. The literal names below tie the test to a limit of 1000.
  for (size_t i = 0; i < dashlink::kMaxCookies + 10; ++i) StoreCookie("http://h/", "n" + std::to_string(i) + "=v");
  const std::string header = CookieHeaderFor("http://h/");
  EXPECT_NE(header.find("n999=v"), std::string::npos);
  EXPECT_EQ(header.find("n1000=v"), std::string::npos);
  EXPECT_FALSE(StoreCookie("http://h/", "big=" + std::string(dashlink::kMaxCookieBytes, 'x')));
}

TEST_F(CookieTest, CookieParts) {
  CInternetCache cache;
  CookieParts parts;
  cache.GetCookieParts(u"FedAuth=77u/PD94; FedAuth1=PHNlY3VyaXR5;", parts);
  EXPECT_EQ(parts, (CookieParts{{u"FedAuth", u"77u/PD94"}, {u"FedAuth1", u"PHNlY3VyaXR5"}}));
  parts.clear();
  // Blanks around names and values go, a part without a name is dropped, and the second a replaces
  // the first, so one pair is left.
  cache.GetCookieParts(u" a = x=y ; secure;=skip; a=later\t", parts);
  EXPECT_EQ(parts, (CookieParts{{u"a", u"later"}}));
  for (const char16_t* name : {u"HttpOnly", u"EXPIRES", u"Path", u"domain", u"SECURE"})
    EXPECT_TRUE(cache.IsReservedName(name));
  for (const char16_t* name : {u"expire", u"paths", u""}) EXPECT_FALSE(cache.IsReservedName(name));
}

TEST_F(CookieTest, CacheStoresRestoresAndDeletes) {
  CInternetCache cache;
  IInternetCache& face = cache;
  face.SetCookie(u"http://dash.example/", u"");
  EXPECT_EQ(face.GetCookie(u"http://dash.example/"), u"");
  // Attribute pairs are no cookies; the comma of the date does not split.
  face.SetCookie(u"http://dash.example/", u"FedAuth=abc; path=/; expires=Wed, 01 Jan 2031 00:00:00 GMT; FedAuth1=def");
  EXPECT_EQ(face.GetCookie(u"http://dash.example/x"), u"FedAuth=abc; FedAuth1=def");
  EXPECT_EQ(face.GetCookie(u"http://other.example/"), u"");
  // Cookies the server set on "/" go as well when deleted from a deeper address.
  StoreCookie("http://dash.example/", "Server=1; path=/");
  // The address lies under /portal, yet the cookies on "/" must expire too; expiring only the path
  // of the address would leave all three.
  face.DeleteCookie(u"http://dash.example/portal/home");
  EXPECT_EQ(face.GetCookie(u"http://dash.example/"), u"");
  face.DeleteCookie(u"http://nothing.example/");  // nothing to expire: no harm
}

}  // namespace
