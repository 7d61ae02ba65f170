/*
 * Drives a server module built from a two-class table through class object lookup, object
 * creation, unload checks and registration. Both tests use the one static module behind
 * TestModule, so each has to give back its references and locks and undo its registration. Counted
 * keeps a tally of living instances, which shows whether a refused creation leaves an object
 * behind.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/base/ComActivation.h"
#include "platform/base/ComServer.h"

namespace com_server_test {

constexpr CLSID CLSID_Counted{0x5B1C2D3E, 0x4F50, 0x4A61, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0x01}};
constexpr CLSID CLSID_Unlisted{0x5B1C2D3E, 0x4F50, 0x4A61, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0x02}};

// Declared early because the table names CreateCounted, which needs the module, which is built
// from the table.
platform::ServerModule& TestModule();

// An object of the test module that counts how many live.
class Counted final : public platform::ServerObject<IDispatch> {
 public:
  Counted(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) { ++live; }
  ~Counted() override { --live; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  // A plain int, so instances may be made on one thread only; the threads below fetch just the
  // class object.
  static inline int live = 0;

 private:
  // A null result refuses the interface, which CreateInstance reports as E_NOINTERFACE.
  void* Find(REFIID riid) override { return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr; }
};

HRESULT CreateCounted(IUnknown* outer, REFIID riid, void** out) {
  return platform::CreateServerObject<Counted>(TestModule(), outer, riid, out);
}

// Lists no member by name, yet gives the first class a non-null table. That alone sets it apart
// from the second class, where registration stops.
const platform::DispatchMember kNoMembers[] = {{nullptr, 0, nullptr}};
const platform::ServerClassEntry kClasses[] = {
    {&CLSID_Counted, u"Test.Counted", CreateCounted, nullptr, kNoMembers},
    {&CLSID_Unlisted, u"Test.Unlisted", CreateCounted, nullptr, nullptr},  // no member table
};

platform::ServerModule& TestModule() {
  // A local static is built exactly once even when several threads arrive together, as in the
  // first test.
  static platform::ServerModule module(kClasses, std::size(kClasses), kClasses);
  return module;
}

// Threads that ask at once get one class object; the standard one does not lock the module,
// its objects and LockServer do.
TEST(ComServer, OneClassObjectAndTheLockCount) {
  // Sized up front, so the slots the threads write to never move.
  std::vector<void*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (void*& slot : seen)
    threads.emplace_back([&slot] { TestModule().GetClassObject(CLSID_Counted, IID_IClassFactory, &slot); });
  for (std::thread& t : threads) t.join();
  for (void* object : seen) {
    EXPECT_EQ(object, seen[0]);
    // Each successful lookup took a reference of its own.
    static_cast<IUnknown*>(object)->Release();
  }
  EXPECT_EQ(TestModule().CanUnloadNow(), S_OK);
  // Starts non-null, so the check below proves that a failed lookup clears it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(TestModule().GetClassObject(IID_IDispatch, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);

  // The references from the lookups are already released, so this relies on the module keeping its
  // class object alive.
  auto* factory = static_cast<IClassFactory*>(seen[0]);
  int outerStandIn = 0;  // any pointer: the factory refuses before touching it
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(&outerStandIn), IID_IDispatch, &out),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &out), S_OK);
  EXPECT_EQ(Counted::live, 1);
  EXPECT_EQ(TestModule().CanUnloadNow(), S_FALSE);
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);  // made, refused, gone
  EXPECT_EQ(Counted::live, 0);
  factory->LockServer(TRUE);
  EXPECT_EQ(TestModule().CanUnloadNow(), S_FALSE);
  // Balances the lock above; the static module would otherwise stay locked for the rest of the
  // process.
  factory->LockServer(FALSE);
  EXPECT_EQ(TestModule().CanUnloadNow(), S_OK);
}

// Registration binds the classes in table order and stops at one without its members.
TEST(ComServer, RegistrationStopsAtAClassWithoutMembers) {
  EXPECT_EQ(TestModule().LibraryPath().front(), '/');
  EXPECT_EQ(TestModule().RegisterServer(), platform::TYPE_E_ELEMENTNOTFOUND);
  CLSID bound{};
  // The class bound before the stop stays bound, and its name is found regardless of case.
  EXPECT_EQ(platform::CLSIDFromProgID(u"test.counted", &bound), S_OK);
  EXPECT_EQ(bound, CLSID_Counted);
  EXPECT_EQ(platform::CLSIDFromProgID(u"Test.Unlisted", &bound), CO_E_CLASSSTRING);
  // Bound to this test program, which is no server library: found, but not served.
  void* out = nullptr;
  // Only "not registered" is ruled out; which other error comes back is left open.
  EXPECT_NE(platform::CoGetClassObject(CLSID_Counted, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(platform::CoGetClassObject(CLSID_Unlisted, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
            REGDB_E_CLASSNOTREG);
  // Succeeds although the second class was never bound.
  EXPECT_EQ(TestModule().UnregisterServer(), S_OK);
  EXPECT_EQ(platform::CoGetClassObject(CLSID_Counted, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
            REGDB_E_CLASSNOTREG);
}

}  // namespace com_server_test
