// Script dispatch of task panes: names, dispatch ids, argument order and conversion, and
// the IDispatch errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/viewbase/TaskPane.h"

using platform::SysAllocString;
using platform::SysFreeString;

namespace {

// Drives a small pane through IDispatch the way a page's script would, and checks both what
// reaches the C++ methods and what comes back. The pane's table ties script names to member
// functions; names are first turned into ids, then Invoke finds the entry for the id and the call
// kind, converts the arguments and stores the return value. The pane leaves its traces in calls
// and count. The fixture holds the arguments and the result between calls, so each test can look
// at them after the call has returned.
class CScriptPane : public CDispatchImpl<CScriptPane> {
 public:
  void close() { calls.push_back(u"close"); }
  bool insertTool(std::u16string name, int position) {
    // The position is written as one digit, so this trace reads correctly for 0 to 9 only.
    calls.push_back(name + u"@" + std::u16string(1, char16_t(u'0' + position)));
    return position > 0;
  }
  int Count() { return count; }
  void SetCount(int value) { count = value; }
  // The parameters differ in type and role, so arguments passed in the wrong order would change
  // the result.
  double scale(double factor, bool twice) { return twice ? factor * 2 : factor; }

  static const CDispatchEntry<CScriptPane>* DispatchTable() {
    // An entry without an id gets its place in the table, counted from 1: close is 1, insertTool 2
    // and scale 5, the two count entries taking places 3 and 4. Moving a row therefore changes the
    // ids the tests use. The put entry carries no id of its own for count, yet a put on 10 reaches
    // it.
    static const CDispatchEntry<CScriptPane> table[] = {
        DispEntry<&CScriptPane::close>(u"close"),
        DispEntry<&CScriptPane::insertTool>(u"insertTool"),
        DispEntry<&CScriptPane::Count>(u"count", 10, DISPATCH_PROPERTYGET),
        DispEntry<&CScriptPane::SetCount>(u"count", kDispIdPropertyPut, DISPATCH_PROPERTYPUT),
        DispEntry<&CScriptPane::scale>(u"scale"),
        DispEnd<CScriptPane>(),
    };
    return table;
  }
  std::vector<std::u16string> calls;
  int count = 0;
};

VARIANT Int(int value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// A string argument; freed by the caller's Clear.
VARIANT Text(const char16_t* text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

class Dispatch : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearArgs();
    platform::VariantClear(&result);
  }
  // Frees the strings made by Text. Call takes them over, so a caller must not free or reuse them
  // afterwards.
  void ClearArgs() {
    for (VARIANT& v : args) platform::VariantClear(&v);
    args.clear();
  }
  DISPID Id(const char16_t* name) {
    std::u16string copy(name);
    // GetIDsOfNames takes writable strings, hence the copy.
    LPOLESTR names[] = {copy.data()};
    DISPID id = 0;
    pane.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
  }
  // Arguments in the order the script wrote them; Invoke gets them last first.
  HRESULT Call(DISPID id, std::vector<VARIANT> written, WORD flags = DISPATCH_METHOD) {
    ClearArgs();
    // insertTool("Pareto", "3") is handed over as "3", "Pareto", the order IDispatch prescribes.
    args.assign(written.rbegin(), written.rend());
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return pane.Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
  }
  CScriptPane pane;
  std::vector<VARIANT> args;
  VARIANT result{};
};

}  // namespace

TEST_F(Dispatch, NamesMatchWithoutCaseAndPositionsStandForMissingIds) {
  EXPECT_EQ(Id(u"close"), 1);
  EXPECT_EQ(Id(u"CLOSE"), 1);
  EXPECT_EQ(Id(u"InsertTool"), 2);
  EXPECT_EQ(Id(u"count"), 10);
  EXPECT_EQ(Id(u"scale"), 5);

  std::u16string a = u"nothing", b = u"SCALE";
  LPOLESTR names[] = {a.data(), b.data()};
  DISPID ids[2] = {};
  EXPECT_EQ(pane.GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(ids[1], 5) << "the other names are still looked up";
}

TEST_F(Dispatch, ArgumentsArriveLastFirstAndAreConverted) {
  // The text "3" becomes the int 3, and the method's true comes back as VARIANT_TRUE, which is -1
  // and not 1.
  EXPECT_EQ(Call(2, {Text(u"Pareto"), Text(u"3")}), S_OK);
  EXPECT_EQ(pane.calls, (std::vector<std::u16string>{u"Pareto@3"}));
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  // 4 becomes the double 4.0 and 1 becomes true, so scale gives 8.0.
  EXPECT_EQ(Call(5, {Int(4), Int(1)}), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
  EXPECT_EQ(result.dblVal, 8.0);
  EXPECT_EQ(Call(1, {}), S_OK);
  // The result still held 8.0 from the call before; a method returning nothing must reset it.
  EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(Dispatch, ByReferenceArgumentsAreFollowed) {
  int position = 2;
  VARIANT inner = Int(position);
  VARIANT byVariant;
  byVariant.vt = VT_BYREF | VT_VARIANT;
  byVariant.pvarVal = &inner;
  LONG value = 6;
  VARIANT byLong;
  byLong.vt = VT_BYREF | VT_I4;
  byLong.plVal = &value;
  // Both references are followed before conversion: 6 becomes 6.0, and the inner 2, being nonzero,
  // becomes true, which gives 12.0.
  EXPECT_EQ(Call(5, {byLong, byVariant}), S_OK);
  EXPECT_EQ(result.dblVal, 12.0);
  args.clear();  // nothing here is owned
}

TEST_F(Dispatch, PropertyGetsAndPutsUseTheirEntries) {
  pane.count = 7;
  EXPECT_EQ(Call(10, {}, DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7);
  // A put hands over its value as an argument named DISPID_PROPERTYPUT. Call passes no named
  // arguments, so the parameters are built by hand here.
  DISPID named = DISPID_PROPERTYPUT;
  // Kept in args so that TearDown frees the string.
  args = {Text(u"12")};
  DISPPARAMS put{args.data(), &named, 1, 1};
  EXPECT_EQ(pane.Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(pane.count, 12);
}

TEST_F(Dispatch, FailuresCallNothing) {
  struct Case {
    const char* what;
    DISPID id;
    std::vector<VARIANT> written;
    HRESULT expected;
  };
  std::vector<Case> cases;
  cases.push_back({"one argument too many", 1, {Int(1)}, DISP_E_BADPARAMCOUNT});
  cases.push_back({"one argument too few", 2, {Text(u"Pareto")}, DISP_E_BADPARAMCOUNT});
  cases.push_back({"an argument that is no number", 2, {Text(u"Pareto"), Text(u"third")}, DISP_E_TYPEMISMATCH});
  cases.push_back({"an unknown id", 99, {}, DISP_E_MEMBERNOTFOUND});
  for (Case& c : cases) {
    EXPECT_EQ(Call(c.id, c.written), c.expected) << c.what;
  }
  // close takes no arguments, so the count is wrong here as well; the error expected shows that
  // the named argument is refused first.
  DISPID named = 1;
  VARIANT arg = Int(1);
  DISPPARAMS withName{&arg, &named, 1, 1};
  EXPECT_EQ(pane.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &withName, nullptr, nullptr, nullptr), DISP_E_NONAMEDARGS);
  EXPECT_TRUE(pane.calls.empty());
}

TEST_F(Dispatch, TheObjectAnswersItsInterfacesWithoutCounting) {
  void* object = nullptr;
  EXPECT_EQ(pane.QueryInterface(IID_IDispatch, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDispatch*>(&pane));
  EXPECT_EQ(pane.QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(pane.QueryInterface(GUID_NULL, &object), S_OK);
  EXPECT_EQ(pane.QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
  // The pointer still held the pane from the queries above, so a refused query has to null it.
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(pane.QueryInterface(IID_IDispatch, nullptr), E_POINTER);
  // The count stays at 1 both ways: the fixture owns the pane as a plain member, and no Release
  // may end its life.
  EXPECT_EQ(pane.AddRef(), 1u);
  EXPECT_EQ(pane.Release(), 1u);
  UINT count = 9;
  EXPECT_EQ(pane.GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(pane.GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
}
