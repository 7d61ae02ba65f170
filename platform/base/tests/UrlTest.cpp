/*
 * Checks URL handling from the UTF-8 splitter up to the UTF-16 crack, create, canonicalize and
 * combine calls. Expected results are spelled out literally, and rejected or damaged input is
 * tested beside the valid forms.
 */
#include <gtest/gtest.h>

#include "platform/base/Url.h"

TEST(Url, SplitsTheParts) {
  platform::UrlParts p;
  ASSERT_TRUE(platform::SplitUrl("HTTPS://user:pw@[::1]:8443/a/b?q=1#top", p));
  EXPECT_EQ(p.scheme, "HTTPS");
  EXPECT_EQ(p.schemeNumber, INTERNET_SCHEME_HTTPS);
  EXPECT_EQ(p.userName, "user");
  EXPECT_EQ(p.password, "pw");
  EXPECT_EQ(p.host, "[::1]");
  EXPECT_EQ(p.port, 8443);
  EXPECT_EQ(p.path, "/a/b");
  EXPECT_EQ(p.extra, "?q=1#top");

  ASSERT_TRUE(platform::SplitUrl("http://h#frag", p));
  // The URL names no port, so the number comes from the scheme: 80 for http.
  EXPECT_EQ(p.port, 80);
  EXPECT_EQ(p.path, "");
  EXPECT_EQ(p.extra, "#frag");
  ASSERT_TRUE(platform::SplitUrl("file:///C:/x.htm", p));
  EXPECT_EQ(p.host, "");
  EXPECT_EQ(p.path, "/C:/x.htm");

  // Each entry breaks one rule. Ports 0 and 65536, for instance, lie just outside the accepted
  // range of 1 to 65535, and 8x has a trailing non-digit.
  for (const char* bad : {"", "h/x", "1http://h/", "http:/h", "http://", "http://h:0/", "http://h:65536/",
                          "http://h:8x/", "http://[::1/", "http://a b/", "http://h\\evil/", "mailto:x@y"})
    EXPECT_FALSE(platform::SplitUrl(bad, p)) << bad;
}

TEST(Url, CrackIntoBuffersOrPointers) {
  const char16_t* url = u"http://h\u00E9st:81/p\u00E4th?x";
  char16_t host[8];
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = 8;
  // With lpszUrlPath null, a nonzero length asks for a pointer instead of a copy. The result is
  // not terminated at the end of the part, so it must be read with the returned length, as below.
  parts.dwUrlPathLength = 1;  // a pointer into the URL
  ASSERT_TRUE(platform::InternetCrackUrlW(url, 0, 0, &parts));
  EXPECT_EQ(std::u16string(host), u"h\u00E9st");
  EXPECT_EQ(std::u16string(parts.lpszUrlPath, parts.dwUrlPathLength), u"/p\u00E4th?x");  // extra not asked for
  EXPECT_EQ(parts.nPort, 81);

  parts.dwHostNameLength = 4;  // too small for "hést" and its terminator
  EXPECT_FALSE(platform::InternetCrackUrlW(url, 0, 0, &parts));

  URL_COMPONENTSW compose{};
  compose.lpszScheme = const_cast<char16_t*>(u"https");
  compose.lpszHostName = const_cast<char16_t*>(u"h");
  compose.lpszUserName = const_cast<char16_t*>(u"u");
  // 443 is the default for https and is left out of the result, whereas 444 below is written. The
  // path "p" gains its leading slash in both.
  compose.nPort = 443;
  compose.lpszUrlPath = const_cast<char16_t*>(u"p");
  EXPECT_EQ(platform::InternetCreateUrlW(compose), u"https://u@h/p");
  compose.nPort = 444;
  EXPECT_EQ(platform::InternetCreateUrlW(compose), u"https://u@h:444/p");
}

TEST(Url, DecodingAndDotSegments) {
  // Only a percent sign with two hex digits is decoded: %zz and the cut-off %4 stay as they are.
  EXPECT_EQ(platform::PercentDecode("a%20b%zz%4"), "a b%zz%4");
  // The first ".." removes "a", the second finds nothing above the root and is dropped. %C3%A9 is
  // decoded as one UTF-8 character, and the query is unescaped too.
  EXPECT_EQ(platform::CanonicalizeUrl(u"http://h/a/../../b/./c%C3%A9?q=%2E"), u"http://h/b/c\u00E9?q=.");
  EXPECT_EQ(platform::CanonicalizeUrl(u"x%FFy"), u"x\uFFFDy");  // not a URL: only unescaped
  // A reference that is only a fragment keeps the last segment "b"; a relative path would replace
  // it.
  EXPECT_EQ(platform::CombineUrl(u"http://h/a/b", u"#x"), u"http://h/a/b#x");
  EXPECT_EQ(platform::CombineUrl(u"http://h/a/b", u""), u"http://h/a/b");
}
