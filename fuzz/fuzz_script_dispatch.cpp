// Page scripts calling a task pane by name: GetIDsOfNames and Invoke of CDispatchImpl with
// any name, dispatch id, flags and arguments. A call either fails with an IDispatch error
// and calls nothing, or calls exactly one member with arguments of its parameter types;
// a result variant never holds anything but the member's result type.
//
// Input: flags byte, dispatch id (number), argument count byte (0 to 9), named-argument
// byte; per argument a type byte (I4, R8, BOOL, BSTR, EMPTY, by reference) and a number;
// then NUL-separated texts: the name to look up, then the string arguments.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "lv/viewbase/TaskPane.h"

namespace {

std::u16string Text16(fuzz::Reader& in) {
  const std::string text = in.Text();
  return fuzz::Utf16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

class CFuzzPane : public CDispatchImpl<CFuzzPane> {
 public:
  void close() { ++calls; }
  bool insertTool(std::u16string name, int position) {
    ++calls;
    return !name.empty() && position > 0;
  }
  int Count() {
    ++calls;
    return count;
  }
  void SetCount(int value) {
    ++calls;
    count = value;
  }
  double scale(double factor, bool twice) {
    ++calls;
    return twice ? factor * 2 : factor;
  }
  std::u16string title(std::u16string text) {
    ++calls;
    return text;
  }
  static const CDispatchEntry<CFuzzPane>* DispatchTable() {
    static const CDispatchEntry<CFuzzPane> table[] = {
        DispEntry<&CFuzzPane::close>(u"close"),
        DispEntry<&CFuzzPane::insertTool>(u"insertTool"),
        DispEntry<&CFuzzPane::Count>(u"count", 10, DISPATCH_PROPERTYGET),
        DispEntry<&CFuzzPane::SetCount>(u"count", kDispIdPropertyPut, DISPATCH_PROPERTYPUT),
        DispEntry<&CFuzzPane::scale>(u"scale"),
        DispEntry<&CFuzzPane::title>(u"title"),
        DispEnd<CFuzzPane>(),
    };
    return table;
  }
  int calls = 0;
  int count = 0;
};

// One argument as the script engine would hand it; by-reference ones point into `values`.
VARIANT MakeArgument(fuzz::Reader& in, std::vector<LONG>& values, std::vector<BSTR>& strings) {
  VARIANT v;
  platform::VariantInit(&v);
  const uint8_t type = in.Byte() % 6;
  const uint32_t number = in.Number();
  switch (type) {
    case 0: v.vt = VT_I4, v.lVal = static_cast<LONG>(number); break;
    case 1: v.vt = VT_R8, v.dblVal = static_cast<int32_t>(number) / 7.0; break;
    case 2: v.vt = VT_BOOL, v.boolVal = number & 1 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case 3: {
      const std::u16string text = Text16(in);
      v.vt = VT_BSTR;
      v.bstrVal = platform::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      strings.push_back(v.bstrVal);
      break;
    }
    case 4: break;  // empty
    default:
      values.push_back(static_cast<LONG>(number));
      v.vt = VT_BYREF | VT_I4;
      v.plVal = &values.back();
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const WORD flags = in.Byte() & 0x0F;
  const DISPID id = static_cast<DISPID>(in.Number());
  const UINT count = in.Byte() % 10;
  const UINT named = in.Byte() & 1;
  std::vector<LONG> values;
  values.reserve(count);
  std::vector<BSTR> strings;
  std::vector<VARIANT> args;
  for (UINT i = 0; i < count; ++i) args.push_back(MakeArgument(in, values, strings));

  CFuzzPane pane;
  std::u16string name = Text16(in);
  LPOLESTR names[] = {name.data()};
  DISPID looked = 0;
  const HRESULT found = pane.GetIDsOfNames(IID_NULL, names, 1, 0, &looked);
  FUZZ_CHECK((found == S_OK) == (looked != DISPID_UNKNOWN));

  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{args.data(), named ? &putId : nullptr, count, named && count ? 1u : 0u};
  VARIANT result;
  platform::VariantInit(&result);
  const HRESULT hr = pane.Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
  FUZZ_CHECK(pane.calls == (SUCCEEDED(hr) ? 1 : 0));
  if (FAILED(hr)) FUZZ_CHECK(result.vt == VT_EMPTY);
  FUZZ_CHECK(result.vt == VT_EMPTY || result.vt == VT_BOOL || result.vt == VT_I4 || result.vt == VT_R8 ||
             result.vt == VT_BSTR);
  platform::VariantClear(&result);
  for (BSTR s : strings) platform::SysFreeString(s);
  return 0;
}
