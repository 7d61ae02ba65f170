// The "res:" addresses of pages read from the resources compiled into the modules: the
// forms of address, case, escapes, and every way an address names nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/browser/ResProtocol.h"
#include "platform/html/browser/UrlMon.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using html::browser::ReadModuleResource;

const unsigned char kPage[] = "<title>Start</title><body>start page</body>";
const unsigned char kPicture[] = "GIF89a";
const unsigned char kOther[] = "other";
const unsigned char kData[] = "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"show.xsl\"?><r n='7'/>";
const unsigned char kSheet[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
    "<xsl:template match=\"/r\"><html><head><title>n=<xsl:value-of select=\"@n\"/></title></head></html>"
    "</xsl:template></xsl:stylesheet>";
const platform::NamedResource kResources[] = {
    {"HTML", "START.HTM", kPage, sizeof(kPage) - 1},
    {"GIF", "LOGO", kPicture, sizeof(kPicture) - 1},
    {"HTML", "DATA.XML", kData, sizeof(kData) - 1},
    {"HTML", "SHOW.XSL", kSheet, sizeof(kSheet) - 1},
};
const platform::NamedResource kOtherResources[] = {{"HTML", "OTHER.HTM", kOther, sizeof(kOther) - 1}};
// A module of pages, and the program's own module, which an address naming a module that
// is not loaded must not reach.
const platform::ModuleResources kPages{"pages.dll", false, u"", nullptr, 0, kResources, 4};
const platform::ModuleResources kMain{"probe_main.exe", true, u"", nullptr, 0, kOtherResources, 1};

class ResProtocol : public ::testing::Test {
 protected:
  platform::ModuleResourcesRegistration pages{kPages};
  platform::ModuleResourcesRegistration main{kMain};
};

TEST_F(ResProtocol, AddressesNameTheResourcesOfLoadedModulesOnly) {
  struct Case {
    const char16_t* path;
    const char* expected;  // null: not found
  };
  const std::string page(reinterpret_cast<const char*>(kPage)), picture("GIF89a");
  const Case cases[] = {
      {u"pages/HTML/START.HTM", page.c_str()},
      {u"PAGES/html/start.htm", page.c_str()},  // without case
      {u"pages.dll/HTML/START.HTM", page.c_str()},
      {u"pages/GIF/LOGO", picture.c_str()},
      {u"pages/START.HTM", page.c_str()},  // two parts: an "HTML" resource
      {u"pages/HTML/ST%41RT%2ehtm", page.c_str()},
      {u"p%61ges/%48TML/START.HTM", page.c_str()},
      {u"pages/HTML/START.HTM?x=1#top", page.c_str()},
      {u"probe_main/OTHER.HTM", "other"},
      {u"nosuch/HTML/OTHER.HTM", nullptr},  // no fall back to the program's module
      {u"nosuch/OTHER.HTM", nullptr},
      {u"pages/HTML/MISSING", nullptr},
      {u"pages/GIF/START.HTM", nullptr},  // another type
      {u"pages/HTML/../START.HTM", nullptr},
      {u"pages/../START.HTM", nullptr},
      {u"pages/HTML/..", nullptr},
      {u"pages/HTML/%2E%2E", nullptr},
      {u"pages/HTML/START.HTM%00", nullptr},
      {u"pages/HTML/START.HTM/", nullptr},
      {u"pages//START.HTM", nullptr},
      {u"pages", nullptr},
      {u"pages/", nullptr},
      {u"", nullptr},
      {u"etc/passwd", nullptr},
      {u"pages/HTML/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.path));
    std::string bytes = "stale";
    EXPECT_EQ(ReadModuleResource(c.path, bytes), c.expected != nullptr);
    EXPECT_EQ(bytes, c.expected ? c.expected : "");
  }
}

// Every browser reads "res:" pages and their stylesheets from the modules unless its
// owner says otherwise.
TEST_F(ResProtocol, BrowsersReadTheModulesByDefault) {
  html::browser::HtmlBrowser b;
  ASSERT_EQ(b.Navigate(u"res://pages/HTML/START.HTM"), S_OK);
  htmltest::Bstr title;
  ASSERT_EQ(b.Document()->get_title(title.Out()), S_OK);
  EXPECT_EQ(title.Str(), u"Start");
  // An XML page shows through the stylesheet it names beside it.
  ASSERT_EQ(b.Navigate(u"res://pages/HTML/DATA.XML"), S_OK);
  ASSERT_EQ(b.Document()->get_title(title.Out()), S_OK);
  EXPECT_EQ(title.Str(), u"n=7");
  EXPECT_EQ(b.Navigate(u"res://nosuch/HTML/START.HTM"), INET_E_RESOURCE_NOT_FOUND);
}

}  // namespace
