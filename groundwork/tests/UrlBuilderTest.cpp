/*
 * Checks how UrlBuilder splits a URL into parts and composes it again. Init and the setters change
 * parts kept in the builder, and GetUrl joins them, with query values sorted by name. The parts
 * outlive a further Init: query values are merged into those already there, so the order of calls
 * within a test decides what is expected.
 */
#include <gtest/gtest.h>

#include "groundwork/UrlBuilder.h"
#include "testkit/TestKit.h"

namespace {

// A failed Init is reported with its URL but does not stop the caller's loop. The returned string
// is a copy, so it stays valid after the builder is gone.
std::u16string Compose(const char16_t* url) {
  UrlBuilder builder;
  EXPECT_TRUE(builder.Init(url)) << lvtest::Utf8(url);
  return builder.GetUrl();
}

}  // namespace

TEST(UrlBuilder, InitThenGetUrl) {
  // A repeated name keeps its last value, and a default port or a user name is dropped. In
  // "a=1&&b=2&flag&=x&c=d=e" the empty piece and the nameless "=x" vanish, "flag" gains an "=",
  // and c keeps only "d", the text up to its second "=".
  struct Case {
    const char16_t* url;
    const char16_t* composed;
  } cases[] = {
      {u"http://server/p?b=2&a=1", u"http://server/p?a=1&b=2"},
      {u"http://server/p?b=2&a=1&b=3", u"http://server/p?a=1&b=3"},
      {u"https://server:443/p", u"https://server/p"},
      {u"http://server:8080/p", u"http://server:8080/p"},
      {u"http://server/p?q=a%20b#top", u"http://server/p?q=a%20b#top"},  // escapes kept as they stand
      {u"http://server/p#part%202", u"http://server/p#part%202"},
      {u"http://server", u"http://server/"},
      {u"http://server/p?a=1&&b=2&flag&=x&c=d=e", u"http://server/p?a=1&b=2&c=d&flag="},
      {u"http://server/p?", u"http://server/p"},
      {u"http://user:pw@server/p", u"http://server/p"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compose(c.url), c.composed) << lvtest::Utf8(c.url);
}

TEST(UrlBuilder, SettersAndQueryValues) {
  UrlBuilder builder;
  ASSERT_TRUE(builder.Init(u"https://server/app/api?x=1"));
  builder.SetPath(u"Repository/Items/42/Locked");
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"https://server/Repository/Items/42/Locked?x=1");
  builder.SetHostName(u"other");
  builder.SetPortNumber(8080);
  builder.SetScheme(UrlBuilder::SCHEME_HTTP);
  // Of the three setters just called only the host name shows here: scheme and port are still
  // those Init read.
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"https://other/Repository/Items/42/Locked?x=1");

  UrlBuilder help;
  ASSERT_TRUE(help.Init(u"http://server:8080/help.htm"));
  help.AddQueryStringValue(u"vn", u"6.1");
  help.AddQueryStringValue(u"hid", u"17");
  EXPECT_EQ(std::u16string(help.GetUrl()), u"http://server:8080/help.htm?hid=17&vn=6%2E1");

  help.AddQueryStringValue(u"my name", u"a&b");
  EXPECT_EQ(help.GetQueryStringMap().at(u"my%20name"), u"a%26b");
  // Names are stored escaped and removal compares them as given, so the plain name matches nothing
  // and the entry stays until "my%20name" is passed.
  help.RemoveQueryStringValueByName(u"my name");
  EXPECT_EQ(help.GetQueryStringMap().count(u"my%20name"), 1u);
  help.RemoveQueryStringValueByName(u"my%20name");
  EXPECT_EQ(help.GetQueryStringMap().count(u"my%20name"), 0u);

  help.SetAnchor(u"part 2");
  EXPECT_EQ(std::u16string(help.GetUrl()), u"http://server:8080/help.htm?hid=17&vn=6%2E1#part%202");
  help.ClearAnchor();
  help.ClearQueryStringValues();
  EXPECT_EQ(std::u16string(help.GetUrl()), u"http://server:8080/help.htm");
  EXPECT_EQ(std::u16string(help.GetExtraInfoString()), u"");
  help.ClearPath();
  help.ClearHostName();
  EXPECT_EQ(std::u16string(help.GetUrl()), u"");  // no host: nothing to compose
}

TEST(UrlBuilder, RepeatedAndFailedInit) {
  UrlBuilder builder;
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"");  // nothing split yet
  ASSERT_TRUE(builder.Init(u"http://server/p?a=1#top"));
  ASSERT_TRUE(builder.Init(u"http://server/p?b=2"));
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"http://server/p?a=1&b=2");  // anchor replaced by none
  ASSERT_TRUE(builder.Init(u"http://server/q#end"));
  ASSERT_TRUE(builder.Init(u"http://server/r"));  // no "?" or "#": the anchor stays
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"http://server/r?a=1&b=2#end");

  // Three ways to fail: text that is no URL, a host of 300 characters and a path of 2100. Each
  // leaves the parts of the last successful Init as they were.
  EXPECT_FALSE(builder.Init(u"not a url"));
  EXPECT_FALSE(builder.Init((u"http://" + std::u16string(300, u'h') + u"/").c_str()));
  EXPECT_FALSE(builder.Init((u"http://h/" + std::u16string(2100, u'p')).c_str()));
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"http://server/r?a=1&b=2#end");

  builder.SeparateQueryStringValues(u"#x?y=1");   // after an anchor: no query values
  builder.SeparateQueryStringValues(u"c=3&d=4");  // the part before the first "&" is no value
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"http://server/r?a=1&b=2&d=4#end");

  // The setter takes the long path without complaint; it is GetUrl that then returns an empty
  // string.
  builder.SetPath(std::u16string(2100, u'p').c_str());
  EXPECT_EQ(std::u16string(builder.GetUrl()), u"");  // never a cut URL
}
