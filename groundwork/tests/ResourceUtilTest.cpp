#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "groundwork/ResourceUtil.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

// The test binary is the main module "groundwork_tests.exe" (tests/data/main.strings and
// four resources) and also carries "core.dll" (core.strings).

using namespace groundwork;

namespace {

std::u16string Repeat(std::u16string_view piece, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

TEST(GetResourceString, TextsOfOneBlockWholeAndEmptyIds) {
  EXPECT_EQ(GetResourceString(9008, "groundwork_tests.exe"), Repeat(u"Long text of 9008. ", 200));
  EXPECT_EQ(GetResourceString(9015, "groundwork_tests.exe"), Repeat(u"Other long text of 9015. ", 300));
  EXPECT_EQ(GetResourceString(9009, "groundwork_tests.exe"), u"");
  EXPECT_EQ(GetResourceString(9010, "groundwork_tests.exe"), u"");
}

TEST(GetResourceString, ModuleNotLoadedMeansTheExecutable) {
  EXPECT_EQ(GetResourceString(9001, "core.dll"), u"Core text 9001");
  EXPECT_EQ(GetResourceString(9001, "presenters.dll"), u"Main text 9001");
  EXPECT_EQ(GetResourceString(9001, nullptr), u"Main text 9001");
  EXPECT_EQ(GetResourceString(9008, "core.dll"), u"") << "a loaded module answers alone";
  EXPECT_EQ(GetResourceString(4, "presenters.dll"), u"");
}

TEST(GetResourceData, FoundInPlaceOrNullAndZero) {
  void* data = reinterpret_cast<void*>(1);
  int size = -1;
  ASSERT_TRUE(GetResourceData("IDT_BLANK_PROJECT", "ZIP", "servicehub.dll", &data, &size));
  EXPECT_EQ(size, 22);
  EXPECT_EQ(std::string(static_cast<const char*>(data), 4), "PK\x05\x06");

  for (const char* name : {"IDT_MISSING", static_cast<const char*>(nullptr)}) {
    data = reinterpret_cast<void*>(1);
    size = -1;
    EXPECT_FALSE(GetResourceData(name, "ZIP", "groundwork_tests.exe", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
  }
  EXPECT_FALSE(GetResourceData("IDT_BLANK_PROJECT", "XML", nullptr, &data, &size)) << "wrong type";
  EXPECT_FALSE(GetResourceData("IDT_BLANK_PROJECT", "ZIP", "core.dll", &data, &size)) << "not in that module";
}

TEST(GetRichTextResource, AnsiTextUpToItsNul) {
  EXPECT_EQ(GetRichTextResource("IDT_ABOUT", "presenters.dll"),
            u"{\\rtf1\\ansi\\ansicpg1252 Caf\u00e9 \u20ac \u201cQ\u201d}");
  EXPECT_EQ(GetRichTextResource("IDT_PLAIN", nullptr), u"no NUL: \u00e9");
  EXPECT_EQ(GetRichTextResource("IDT_CUT", nullptr), u"ab");
  EXPECT_EQ(GetRichTextResource("IDT_BLANK_PROJECT", nullptr), u"") << "only TEXT resources";
  EXPECT_EQ(GetRichTextResource("IDT_NONE", nullptr), u"");
}

TEST(GetLocaleResourcePath, ExecutableFolderAndLanguageFolder) {
  const std::u16string folder = GetLocaleResourcePath(false);
  EXPECT_EQ(folder, platform::FromUtf8(platform::ExecutableDir()));
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'/');
  EXPECT_EQ(GetLocaleResourcePath(true), folder + u"1033/");
}

namespace {

constexpr const char16_t* kKey = u"Software\\Corvanta\\Lumivane";

class RegistryStringTest : public ::testing::Test {
 protected:
  lvtest::ScopedEnv m_file{"LV_REGISTRY_FILE", lvtest::DataFile("registry.ini")};
};

}  // namespace

TEST_F(RegistryStringTest, ValuesAsText) {
  const struct {
    const char16_t* name;
    const char16_t* expected;
  } cases[] = {
      {u"Terminated", u"C:\\Program Files\\Lumivane"},  // stored with its NUL: the text before it
      {u"Bare", u"LV"},                                 // no NUL: exactly its characters
      {u"Odd", u"L"},                                   // an odd last byte is no character
      {u"Multi", u"first"},                             // the first of several strings
      {u"Expandable", u"%HOME%/x"},                     // nothing is expanded
      {u"Zero", u""},                                   // zero bytes
      {u"EmptyText", u""},
      {u"Missing", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetRegistryString(HKEY_LOCAL_MACHINE, kKey, c.name, 0), c.expected) << lvtest::Utf8(c.name);
  EXPECT_EQ(GetRegistryString(HKEY_LOCAL_MACHINE, kKey, u"bare", KEY_WOW64_32KEY), u"LV");
}

TEST_F(RegistryStringTest, MissingKeysAndFilesGiveEmpty) {
  EXPECT_EQ(GetRegistryString(HKEY_LOCAL_MACHINE, u"Software\\Corvanta\\Other", u"Bare", 0), u"");
  EXPECT_EQ(GetRegistryString(HKEY_CURRENT_USER, kKey, u"Bare", 0), u"");
  lvtest::ScopedEnv missing("LV_REGISTRY_FILE", lvtest::HomeDir() + "none.ini");
  EXPECT_EQ(GetRegistryString(HKEY_LOCAL_MACHINE, kKey, u"Bare", 0), u"");
}

TEST_F(RegistryStringTest, ProxyAnswersAsTheFunction) {
  std::unique_ptr<IWindowsRegistryProxy> proxy(new CWindowsRegistryProxy);
  EXPECT_EQ(proxy->GetString(HKEY_LOCAL_MACHINE, kKey, u"Terminated", 0), u"C:\\Program Files\\Lumivane");
  EXPECT_EQ(proxy->GetString(HKEY_LOCAL_MACHINE, kKey, u"Missing", 0), u"");
}
