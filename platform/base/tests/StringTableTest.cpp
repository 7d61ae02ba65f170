/*
 * Checks the lookup of texts by id and of raw resources by type and name, in modules built into
 * the test binary and in one library loaded on the way. A lookup first picks the module, with the
 * main module standing in for an unknown one, and then searches that module alone. Something
 * missing gives an empty text or a null result, not an error.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Process.h"
#include "platform/base/StringTable.h"
#include "testkit/TestKit.h"

// The test binary carries two modules (tests/data/main.strings as its main module
// "platform_base_tests.exe", core.strings as "core.dll"); libplatform_base_probe.so carries
// "probe.dll".

using platform::FindResourceData;
using platform::LoadStringResource;

namespace {
constexpr const char* kMain = "platform_base_tests.exe";
}

TEST(StringTable, TextsOfOneBlockComeBackWhole) {
  // 9008 and 9015 share a block of sixteen ids; 9009 is an empty text between them.
  EXPECT_EQ(LoadStringResource(kMain, 9008), std::u16string(4000, u'a') + u"|9008");
  // The block starts at 563 * 16 = 9008, so 9015 is its eighth entry. Finding it means stepping
  // over the 4005 units of 9008 and the entries between.
  EXPECT_EQ(LoadStringResource(kMain, 9015), std::u16string(4000, u'b') + u"|9015");
  EXPECT_EQ(LoadStringResource(kMain, 9009), u"");
  EXPECT_EQ(LoadStringResource(kMain, 9010), u"") << "missing ids look like empty texts";
  EXPECT_EQ(LoadStringResource(kMain, 65535), u"last id");
  EXPECT_EQ(LoadStringResource(kMain, 65535 + 1), u"");
  // 0x10000 + 9008 is 74544; cut to 16 bits it would be 9008 again and find the long text.
  EXPECT_EQ(LoadStringResource(kMain, 0x10000 + 9008), u"") << "ids are 16-bit: no wrap-around";
}

TEST(StringTable, SourceEscapesAndUnicode) {
  EXPECT_EQ(LoadStringResource(kMain, 1), u"Tab\there\nnext \\ \u00e9 caf\u00e9 \u20ac \U0001F600");
  EXPECT_EQ(LoadStringResource(kMain, 2), u"  spaces kept  ");
}

TEST(StringTable, ModulesResolveByNameElseToTheMainModule) {
  EXPECT_TRUE(platform::IsModuleLoaded("core.dll"));
  EXPECT_TRUE(platform::IsModuleLoaded("CORE.DLL"));
  EXPECT_FALSE(platform::IsModuleLoaded("presenters.dll"));

  EXPECT_EQ(LoadStringResource("core.dll", 100), u"core text");
  EXPECT_EQ(LoadStringResource("Core.Dll", 100), u"core text");
  // A loaded module answers alone: its missing id does not fall back.
  EXPECT_EQ(LoadStringResource("core.dll", 9008), u"");
  // A module that is not loaded, or no name, means the main module.
  EXPECT_EQ(LoadStringResource("presenters.dll", 65535), u"last id");
  EXPECT_EQ(LoadStringResource("", 65535), u"last id");
  // The main module stands in here and has no id 100; the text in core.dll is not searched for.
  EXPECT_EQ(LoadStringResource("presenters.dll", 100), u"");
}

TEST(StringTable, NamedResourcesInPlace) {
  auto withNul = FindResourceData(kMain, "TEXT", "IDT_WITH_NUL");
  ASSERT_TRUE(withNul);
  // The size is 16: fifteen characters and the terminator, which belongs to the data. The next
  // resource has none, so callers must go by the size.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(withNul.data), withNul.size),
            std::string("with terminator\0", 16));
  // Type and name match in any case, and the unloaded module leads to the main one.
  auto plain = FindResourceData("not-loaded.dll", "text", "idt_plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data), plain.size), "no terminator");
  EXPECT_EQ(FindResourceData(kMain, "TEXT", "IDT_PLAIN").data, plain.data) << "the same bytes each time";

  auto empty = FindResourceData(kMain, "BINARY", "IDT_EMPTY");
  // An empty resource is true with size 0, so the size cannot tell whether a resource exists.
  EXPECT_TRUE(empty) << "a zero-byte resource exists";
  EXPECT_EQ(empty.size, 0u);

  EXPECT_FALSE(FindResourceData(kMain, "XML", "IDT_PLAIN")) << "type and name both count";
  EXPECT_FALSE(FindResourceData(kMain, "XML", "IDT_MISSING"));
  auto none = FindResourceData("core.dll", "XML", "IDT_BALLOT");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.size, 0u);
  EXPECT_EQ(none.data, nullptr);
}

TEST(StringTable, LibraryResourcesLiveWhileItIsLoaded) {
  // The file name is appended directly, so ExecutableDir has to end with a slash.
  const std::string path = platform::ExecutableDir() + "libplatform_base_probe.so";
  EXPECT_FALSE(platform::IsModuleLoaded("probe.dll"));
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_TRUE(platform::IsModuleLoaded("probe.dll"));
  EXPECT_EQ(LoadStringResource("probe.dll", 7), u"probe text");
  // Unloading takes the module out of the lookup; this needs the handle to be the last one on the
  // library.
  ASSERT_EQ(dlclose(handle), 0);
  EXPECT_FALSE(platform::IsModuleLoaded("probe.dll"));
  EXPECT_EQ(LoadStringResource("probe.dll", 7), u"") << "back to the main module, which has no id 7";
}
