/*
 * Checks the library from its COM boundary inwards: class objects, object lifetime, registration,
 * the interfaces of created objects, and the shared pictures and cursors. The first test starts at
 * the DLL entry points, registers the library halfway through and unregisters it at the end, so
 * the second calls RegisterLibrary before it creates anything by class id. The module's lock count
 * and the shared resources outlive a single test, which is why both are compared with a value read
 * beforehand instead of a fixed number.
 */
#include "editsurface/Module.h"
#include "editsurface/SharedResource.h"
#include "editsurface/tests/DesignerTestSupport.h"

namespace {

using namespace designertest;

TEST(EditSurfaceModule, EntryPointsAndRegistration) {
  // Starts as a non-null junk pointer, so the null check below proves that the failed call cleared
  // it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(CLSID_BehaviorFactory, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(DllGetClassObject(IID_IPagePainter, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);  // no class
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(DllGetClassObject(CLSID_DatePickerBehavior, IID_IClassFactory, &out), S_OK);
  auto factory = ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
  // The second request must return the same class object. It carries its own reference, released
  // by hand below, while the adopted one stays with `factory`.
  ASSERT_EQ(DllGetClassObject(CLSID_DatePickerBehavior, IID_IClassFactory, &out), S_OK);
  EXPECT_EQ(out, factory.get());
  static_cast<IUnknown*>(out)->Release();
  // Counted from here: pages of other tests keep their behaviours.
  const LONG before = editsurface::Module().LockCount();  // the standard class object holds no lock
  // The class factory merely serves as some non-null outer object; aggregation is refused.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory.get()), IID_IDatePickerBehavior, &out),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDatePickerBehavior, &out), S_OK);
  EXPECT_EQ(editsurface::Module().LockCount(), before + 1);  // a live object does
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  // This is the object's last reference, so the count must fall back to its starting value.
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(editsurface::Module().LockCount(), before);

  ASSERT_EQ(DllRegisterServer(), S_OK);
  CLSID clsid{};
  for (const auto& [progId, expected] :
       {std::pair{u"ZizeZuzozurad.BehaviorFactory", CLSID_BehaviorFactory},
        std::pair{u"ZizeZuzozurad.DatePickerBehavior", CLSID_DatePickerBehavior},
        std::pair{u"ZizeZuzozurad.BehaviorFactoryForPrint", CLSID_BehaviorFactoryForPrint}}) {
    EXPECT_EQ(platform::CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, expected);
  }
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  // Creation by class id depends on the registration, so it fails once that is gone.
  EXPECT_EQ(platform::CoCreateInstance(CLSID_BehaviorFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
}

// The interfaces of each class, the safety options that behaviours share, and the
// data-share interface answered by none of these classes.
TEST(EditSurfaceModule, InterfacesAndSafetyOptions) {
  RegisterLibrary();
  auto picker = Create<IUnknown>(CLSID_DatePickerBehavior, IID_IUnknown);
  for (const IID* iid : {&IID_IDatePickerBehavior, &IID_IDispatch, &IID_IElementBehavior, &platform::IID_IObjectSafety,
                         &IID_IHTMLPainter})
    EXPECT_TRUE(Query<IUnknown>(picker.get(), *iid)) << iid->Data1;
  auto factory = Create<IUnknown>(CLSID_BehaviorFactory, IID_IUnknown);
  auto print = Create<IUnknown>(CLSID_BehaviorFactoryForPrint, IID_IUnknown);
  for (IUnknown* object : {picker.get(), factory.get(), print.get()})
    EXPECT_FALSE(Query<IUnknown>(object, IID_IDataShareBehavior));
  EXPECT_FALSE(Query<IUnknown>(factory.get(), platform::IID_IObjectSafety));

  auto safety = Query<platform::IObjectSafety>(picker.get(), platform::IID_IObjectSafety);
  // The 9s are neither expected result, so the zeros below show that the failing call still wrote
  // both outputs.
  DWORD supported = 9, enabled = 9;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_ITablePainter, &supported, &enabled), E_NOINTERFACE);
  EXPECT_EQ(supported, 0u);
  EXPECT_EQ(enabled, 0u);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &enabled), E_POINTER);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_ITablePainter, 3, 1), S_OK);  // the interface plays no part
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, 3u);
  EXPECT_EQ(enabled, 1u);
  // The second argument is the mask of bits to change, the third their values. Mask 3 with value 1
  // left 1 enabled; mask 2 with value 2 adds bit 2 and keeps bit 1, giving 3.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 2, 2), S_OK);
  safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled);
  EXPECT_EQ(enabled, 3u);
}

// Every picture of the library at its size, one object per id; cursors at their size and
// hot spot; an id the library lacks gives an empty picture and no cursor.
TEST(EditSurfaceModule, SharedResources) {
  struct Picture {
    int id, width, height;
  };
  const Picture pictures[] = {{10001, 15, 15}, {10002, 15, 15}, {10004, 16, 16}, {10005, 13, 13}, {10006, 12, 10},
                              {10007, 19, 11}, {10008, 17, 10}, {10009, 12, 12}, {10010, 14, 14}, {10011, 12, 12},
                              {10012, 16, 16}, {10100, 15, 15}, {10101, 16, 16}, {10102, 16, 16}, {10103, 16, 16},
                              {10104, 16, 16}, {10105, 16, 16}, {10106, 16, 16}, {10107, 16, 16}};
  auto& shared = editsurface::CSharedResource::Instance();
  for (const Picture& p : pictures) {
    vcl::TBitmap* bitmap = shared.GetBitmap(p.id);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), p.width) << p.id;
    EXPECT_EQ(bitmap->Height(), p.height) << p.id;
    EXPECT_EQ(shared.GetBitmap(p.id), bitmap);
  }
  // A missing picture still comes back as a non-null object, so callers must ask Empty(); a
  // missing cursor is null.
  EXPECT_TRUE(shared.GetBitmap(10003)->Empty());
  for (int id : {10200, 10201, 10202}) {
    vcl::HCURSOR cursor = shared.GetCursor(id);
    ASSERT_TRUE(cursor) << id;
    EXPECT_EQ(cursor->image.Width(), 32);
    EXPECT_EQ(cursor->hotSpot, vcl::TPoint(15, 15));
    EXPECT_EQ(shared.GetCursor(id), cursor);
  }
  // Read after the three cursors are loaded, so an unchanged count shows that the failed lookup
  // stored no entry.
  const size_t kept = shared.CursorCount();
  EXPECT_FALSE(shared.GetCursor(10203));
  EXPECT_EQ(shared.CursorCount(), kept);
}

}  // namespace
