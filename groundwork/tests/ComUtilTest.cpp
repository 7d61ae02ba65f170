/*
 * Checks that COM objects and factories are found by class id alone, that failures clear the
 * output pointer, and that the BSTR helpers cope with null and embedded zeros. The suite binds
 * class ids to libraries once before its tests: one class that works and three that fail at
 * different stages. A replacement for stat in this binary counts how often the server's library is
 * looked for.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "groundwork/ComUtil.h"
#include "groundwork/tests/server/ComServer.h"
#include "platform/base/ComActivation.h"

using groundwork::CreateCOMObj;
using groundwork::GetClassObj;

// The program's folders looked in for the test server's library, counted by this binary's
// own stat, which forwards to the C library's.
namespace {
// Only ever counts up and is shared by all tests, so a test must compare it with an earlier
// reading and not with a fixed number.
int g_serverLookups = 0;
}  // namespace

// The dynamic linker searches the executable before the shared libraries, so lookups of stat that
// go through it end here and are counted before they are passed on.
extern "C" int stat(const char* path, struct stat* facts) {
  using Stat = int (*)(const char*, struct stat*);
  // RTLD_NEXT finds the definition that comes after this one; calling stat by name would recurse
  // without end. The address is looked up once.
  static const auto real = reinterpret_cast<Stat>(::dlsym(RTLD_NEXT, "stat"));
  if (std::strstr(path, "libgroundwork_test_server.so")) ++g_serverLookups;
  return real(path, facts);
}

namespace {

// Stays out of SetUpTestSuite on purpose: it is the class that nothing binds. The three ids differ
// only in their third field.
constexpr CLSID kUnbound{0x0BADC0DE, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kMissingLibrary{0x0BADC0DE, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kNoEntryPoint{0x0BADC0DE, 0, 2, {1, 2, 3, 4, 5, 6, 7, 8}};

class ComUtilTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::RegisterInprocServer(CLSID_TestGreeter, "libgroundwork_test_server.so");
    platform::RegisterInprocServer(CLSID_TestUnserved, "libgroundwork_test_server.so");
    platform::RegisterInprocServer(kMissingLibrary, "libno_such_server.so");
    platform::RegisterInprocServer(kNoEntryPoint, "libplatform_base.so");
  }
};

}  // namespace

TEST_F(ComUtilTest, CreatesObjectsAndFactoriesByClassId) {
  void* object = nullptr;
  // The file name is not consulted: the class id finds the server.
  ASSERT_TRUE(CreateCOMObj(u"whatever.dll", CLSID_TestGreeter, IID_ITestGreeter, &object));
  auto* greeter = static_cast<ITestGreeter*>(object);
  EXPECT_EQ(greeter->Answer(), 42);
  // A factory still held would keep the server's count above 1.
  EXPECT_EQ(greeter->LiveObjects(), 1) << "the factory is released after creating";
  EXPECT_EQ(greeter->Release(), 0u) << "the caller holds the only reference";

  IClassFactory* factory = nullptr;
  ASSERT_TRUE(GetClassObj(nullptr, CLSID_TestGreeter, &factory));
  void* made = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &made), S_OK);
  static_cast<IUnknown*>(made)->Release();
  // A count of 0 shows that GetClassObj handed over exactly one reference and that the object made
  // above holds none on the factory.
  EXPECT_EQ(factory->Release(), 0u);
}

// A server's library is looked for in the program's folders once, however many of its
// objects are made (a page makes a behaviour for each of its fields; each looked again).
TEST_F(ComUtilTest, AServersLibraryIsLookedForOnce) {
  void* object = nullptr;
  ASSERT_TRUE(CreateCOMObj(u"", CLSID_TestGreeter, IID_ITestGreeter, &object));
  static_cast<ITestGreeter*>(object)->Release();
  // Read after a first creation, so the result does not depend on whether an earlier test already
  // loaded the library.
  const int afterFirst = g_serverLookups;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(CreateCOMObj(u"", CLSID_TestGreeter, IID_ITestGreeter, &object));
    EXPECT_EQ(static_cast<ITestGreeter*>(object)->Answer(), 42);
    static_cast<ITestGreeter*>(object)->Release();
  }
  EXPECT_EQ(g_serverLookups, afterFirst);
}

TEST_F(ComUtilTest, FailsForClassesThatCannotBeActivated) {
  struct Case {
    const char* what;
    CLSID clsid;
    IID iid;
  };
  const Case cases[] = {
      {"nothing binds the class", kUnbound, IID_IUnknown},
      {"the library is missing", kMissingLibrary, IID_IUnknown},
      {"the library exports no entry point", kNoEntryPoint, IID_IUnknown},
      {"the server does not serve the class", CLSID_TestUnserved, IID_IUnknown},
      {"the object refuses the interface", CLSID_TestGreeter, IID_IDispatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A pointer that is not null shows that the failing call itself writes null. It is never
    // dereferenced.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateCOMObj(u"libgroundwork_test_server.so", c.clsid, c.iid, &object));
    EXPECT_EQ(object, nullptr);
    // The greeter's own class has a factory, and only the interface asked of the object is
    // refused, so GetClassObj is not expected to fail for it.
    if (c.clsid != CLSID_TestGreeter) {
      IClassFactory* factory = reinterpret_cast<IClassFactory*>(1);
      EXPECT_FALSE(GetClassObj(u"libgroundwork_test_server.so", c.clsid, &factory));
      EXPECT_EQ(factory, nullptr);
    }
  }
}

TEST(ComStringTest, SafeBSTRPtrIsNeverNull) {
  ATL::CComBSTR empty;
  // An empty CComBSTR holds a null pointer, from which the string built below could not be
  // constructed.
  ASSERT_NE(groundwork::SafeBSTRPtr(empty), nullptr);
  EXPECT_EQ(std::u16string(groundwork::SafeBSTRPtr(empty)), u"");
  ATL::CComBSTR text(u"page");
  EXPECT_EQ(std::u16string(groundwork::SafeBSTRPtr(text)), u"page");
}

TEST(ComStringTest, VariantToBSTRCopiesStringsOnly) {
  // Filled beforehand so that the three refusals can be seen to leave the target alone. A number
  // is refused and not converted to text.
  ATL::CComBSTR target(u"kept");
  VARIANT number;
  platform::VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 5;
  EXPECT_FALSE(groundwork::VariantToBSTR(&number, target));
  VARIANT empty;
  platform::VariantInit(&empty);
  EXPECT_FALSE(groundwork::VariantToBSTR(&empty, target));
  EXPECT_FALSE(groundwork::VariantToBSTR(nullptr, target));
  EXPECT_EQ(std::u16string(groundwork::SafeBSTRPtr(target)), u"kept");

  VARIANT text;
  platform::VariantInit(&text);
  text.vt = VT_BSTR;
  // The zero in the middle shows that the copy goes by the stored length: one that stopped at a
  // terminator would hold only "a".
  const char16_t withNul[] = {u'a', 0, u'b'};
  text.bstrVal = platform::SysAllocStringLen(withNul, 3);
  ASSERT_TRUE(groundwork::VariantToBSTR(&text, target));
  EXPECT_NE(target.m_str, text.bstrVal) << "a separate copy";
  EXPECT_EQ(std::u16string(target.m_str, target.Length()), std::u16string(withNul, 3));
  platform::VariantClear(&text);

  // VariantClear freed the string and reset the type, so both fields are set again.
  text.vt = VT_BSTR;
  text.bstrVal = nullptr;
  // A null BSTR counts as an empty string: the call succeeds and replaces the earlier text with
  // null.
  ASSERT_TRUE(groundwork::VariantToBSTR(&text, target));
  EXPECT_EQ(target.m_str, nullptr);
}
