/*
 * Checks the read-only registry calls, which take their keys and values from an ini file. The
 * fixture names a data file through an environment variable, and a helper opens a key, reads one
 * value and closes the key, so most tests compare a status, a type and raw bytes. Other tests call
 * the functions directly for handles, access rights, buffer sizes and bad arguments. The last one
 * looks at how the file itself is found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Process.h"
#include "platform/base/Registry.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

using namespace platform;

namespace {

constexpr const char16_t* kKey = u"Software\\Corvanta\\Lumivane";

class RegistryTest : public ::testing::Test {
 protected:
  // A member, so the variable is set before the test body runs and the object lives until the body
  // has ended.
  lvtest::ScopedEnv m_file{"LV_REGISTRY_FILE", lvtest::DataFile("registry.ini")};
};

// The bytes of a value, or nothing when it cannot be read.
struct Read {
  LONG status = ERROR_SUCCESS;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// Reads in two steps, first the size and then the bytes. The status is that of the last call made,
// so a failed open or size query ends the work and leaves the bytes empty.
Read Query(LONG root, const char16_t* key, const char16_t* name) {
  HKEY h = nullptr;
  Read r;
  r.status = RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE, &h);
  if (r.status != ERROR_SUCCESS) return r;
  DWORD size = 0;
  // With a null buffer the call copies nothing and reports only the type and the size in bytes.
  r.status = RegQueryValueExW(h, name, nullptr, &r.type, nullptr, &size);
  if (r.status == ERROR_SUCCESS) {
    r.bytes.resize(size);
    r.status = RegQueryValueExW(h, name, nullptr, nullptr, r.bytes.data(), &size);
    // Keeps just the bytes that the second call reports as written.
    r.bytes.resize(size);
  }
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
  return r;
}

// Low byte first, as the values are stored: U+20AC becomes AC 20. The terminator adds two zero
// bytes, which count in the size of a text value.
std::vector<BYTE> Utf16Bytes(std::u16string_view text, bool terminator = true) {
  std::vector<BYTE> out;
  for (char16_t c : text) out.insert(out.end(), {BYTE(c & 0xFF), BYTE(c >> 8)});
  if (terminator) out.insert(out.end(), {0, 0});
  return out;
}

}  // namespace

TEST_F(RegistryTest, ValueForms) {
  // The text of Multi is built with its length, 5 + 1 + 6 = 12, because the zero inside would
  // otherwise end it after "first". Raw shows that binary data gets no terminator, and EmptyText
  // that a text without characters still has its two bytes. A null name and an empty one both
  // reach the default value of the key.
  const struct {
    const char16_t* name;
    std::vector<BYTE> bytes;
    DWORD type;
  } cases[] = {
      {u"InstallPath", Utf16Bytes(u"/opt/lumivane"), REG_SZ},
      {u"Caption", Utf16Bytes(u"  spaced \"quoted\"  "), REG_SZ},
      {u"Multi", Utf16Bytes(std::u16string(u"first\0second", 12)), REG_SZ},
      {u"Raw", {0x41, 0, 0x42, 0}, REG_BINARY},
      {u"Empty", {}, REG_BINARY},
      {u"EmptyText", {0, 0}, REG_SZ},
      {u"", Utf16Bytes(u"default"), REG_SZ},
      {nullptr, Utf16Bytes(u"default"), REG_SZ},
      {u"odd=name", Utf16Bytes(u"eq"), REG_SZ},
      {u"DUP", Utf16Bytes(u"first"), REG_SZ},  // the first of two counts
      {u"unicode", Utf16Bytes(u"caf\u00e9 \u20ac"), REG_SZ},
      {u"Later", Utf16Bytes(u"added"), REG_SZ},  // a later section of the same key
  };
  for (const auto& c : cases) {
    const std::string label = c.name ? lvtest::Utf8(c.name) : "(null)";
    Read r = Query(HKEY_LOCAL_MACHINE, kKey, c.name);
    ASSERT_EQ(r.status, ERROR_SUCCESS) << label;
    EXPECT_EQ(r.bytes, c.bytes) << label;
    EXPECT_EQ(r.type, c.type) << label;
  }
  // Lines of no known form are skipped, not misread.
  for (const char16_t* name : {u"Unterminated", u"NotHex", u"no equals sign here", u"Deep"})
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kKey, name).status, ERROR_FILE_NOT_FOUND) << lvtest::Utf8(name);
}

TEST_F(RegistryTest, KeysByRootAndPathWithoutRegardToCase) {
  // Case is ignored in the key path and in the value name alike.
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, u"SOFTWARE\\corvanta\\LUMIVANE\\sub", u"deep").bytes, Utf16Bytes(u"1"));
  EXPECT_EQ(Query(HKEY_CURRENT_USER, u"Software\\Corvanta", u"User").bytes, Utf16Bytes(u"u"));
  EXPECT_EQ(Query(HKEY_CURRENT_USER, kKey, u"InstallPath").status, ERROR_FILE_NOT_FOUND) << "roots are apart";

  HKEY h = nullptr;
  // A key above a section exists, with no values of its own; so does a root.
  for (const char16_t* path : {u"Software", u"Software\\Corvanta", u"", static_cast<const char16_t*>(nullptr)}) {
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
    // With neither a buffer nor a size the call only asks whether the value exists.
    EXPECT_EQ(RegQueryValueExW(h, u"InstallPath", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(h);
  }
  // A path must match whole key names; "Lumi" is merely the beginning of one.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Corvanta\\Lumi", 0, KEY_QUERY_VALUE, &h),
            ERROR_FILE_NOT_FOUND);
  // The handle still held the last key closed above, so this shows that a failed open resets it to
  // null.
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Other", 0, KEY_QUERY_VALUE, &h), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(0x12345, kKey, 0, KEY_QUERY_VALUE, &h), ERROR_INVALID_HANDLE);
  // Asking for write access as well fails the open, even though the key exists and may be read.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &h), ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &h), ERROR_SUCCESS);
  RegCloseKey(h);
}

TEST_F(RegistryTest, QueryReportsSizeAndRefusesShortBuffers) {
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueExW(h, u"Raw", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  BYTE buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // One byte less than the value needs. The call then reports the full size and leaves the buffer
  // untouched, so a caller can enlarge it and try again.
  size = 3;
  EXPECT_EQ(RegQueryValueExW(h, u"Raw", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[0], 9) << "nothing copied";
  // The size goes in as the capacity and comes out as the length, so it must be set again before
  // each read.
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExW(h, u"Raw", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueExW(h, u"Raw", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
  // A buffer without a size is refused, as its capacity would be unknown.
  EXPECT_EQ(RegQueryValueExW(h, u"Raw", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(nullptr, u"Raw", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

TEST(Registry, FileBesideTheProgramUnlessNamed) {
  {
    // Without the variable the file is looked for in the folder of the program.
    lvtest::ScopedEnv unset("LV_REGISTRY_FILE", nullptr);
    EXPECT_EQ(RegistryFilePath(), ExecutableDir() + "registry.ini");
  }
  lvtest::ScopedEnv missing("LV_REGISTRY_FILE", lvtest::HomeDir() + "no-such-registry.ini");
  HKEY h = nullptr;
  // Even a root cannot be opened when the named file is missing, while with a file present the
  // same empty path succeeds.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"", 0, KEY_QUERY_VALUE, &h), ERROR_FILE_NOT_FOUND);
}
