// The Duktape binding. Objects of the engine (and the host's external object) appear in
// scripts as Proxy objects whose traps look names up with GetIDsOfNames and read, write
// and call through Invoke; script functions handed to the engine become IDispatch objects
// whose default member calls them.
//
// Duktape reports script errors by longjmp. The C functions below therefore do their work
// in helpers that return before an error is thrown, so no C++ object is alive in a frame
// that a throw leaves.
#include "platform/html/script/ScriptEngine.h"

#include <duktape.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComObject.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Diagnostics.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/script/CallSites.h"

namespace html::script {

using platform::ComPtr;

namespace {

class ScriptFunction;

struct Timer {
  long id;
  uint32_t due;
  uint32_t interval;
  bool repeat;
};

}  // namespace

struct ScriptEngine::Core {
  duk_context* ctx = nullptr;
  ComPtr<IHTMLDocument2> document;
  Document* documentNode = nullptr;
  ComPtr<IDispatch> external;
  std::function<void()> onClose;
  std::function<void()> onTimerSet;
  bool closeRequested = false;
  // The engine was destroyed while a script ran: the heap goes when the outermost call
  // returns (TearDown), never under the running script.
  bool retired = false;
  bool tornDown = false;
  int depth = 0;
  size_t allocated = 0;
  // Proxy (heap pointer) to the object it stands for; each entry holds a reference.
  std::unordered_map<void*, IDispatch*> proxies;
  std::unordered_map<IUnknown*, void*> proxyOf;  // identity to proxy
  // The objects by the key their proxy's target and method functions carry (no reference:
  // the proxies entry holds it). A dropped object's key is gone, so a script that kept its
  // proxy or a method of it fails instead of reaching the object.
  std::unordered_map<uint32_t, IDispatch*> objectOfKey;
  std::unordered_map<void*, uint32_t> keyOfProxy;
  std::unordered_map<void*, ScriptFunction*> functionOf;  // script function to its dispatch (no reference)
  uint32_t nextKey = 1;
  std::vector<Timer> timers;
  long nextTimer = 1;
  CallSites callSites;
};

namespace {

using Core = ScriptEngine::Core;

// ---- Allocation within the limit ----

struct Block {
  size_t size;
  max_align_t align;
};
constexpr size_t kHeader = offsetof(Block, align);

void* Alloc(void* udata, duk_size_t size) {
  auto* core = static_cast<Core*>(udata);
  if (size == 0) return nullptr;
  if (core->allocated + size > ScriptEngine::kMemoryLimit) return nullptr;
  auto* b = static_cast<Block*>(std::malloc(kHeader + size));
  if (!b) return nullptr;
  b->size = size;
  core->allocated += size;
  return reinterpret_cast<char*>(b) + kHeader;
}

void Free(void* udata, void* p) {
  if (!p) return;
  auto* b = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeader);
  static_cast<Core*>(udata)->allocated -= b->size;
  std::free(b);
}

void* Realloc(void* udata, void* p, duk_size_t size) {
  auto* core = static_cast<Core*>(udata);
  if (!p) return Alloc(udata, size);
  if (size == 0) {
    Free(udata, p);
    return nullptr;
  }
  auto* b = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeader);
  size_t old = b->size;
  if (size > old && core->allocated + (size - old) > ScriptEngine::kMemoryLimit) return nullptr;
  auto* n = static_cast<Block*>(std::realloc(b, kHeader + size));
  if (!n) return nullptr;
  n->size = size;
  core->allocated = core->allocated - old + size;
  return reinterpret_cast<char*>(n) + kHeader;
}

void Fatal(void*, const char* message) {
  platform::OutputDebugText(u"script engine: fatal error: ");
  std::string m = message ? message : "";
  platform::OutputDebugText(std::u16string(m.begin(), m.end()));
  std::abort();
}

Core& CoreOf(duk_context* ctx) {
  duk_memory_functions f;
  duk_get_memory_functions(ctx, &f);
  return *static_cast<Core*>(f.udata);
}

// ---- Text: Duktape keeps strings as CESU-8 ----

void PushText(duk_context* ctx, std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  duk_push_lstring(ctx, out.data(), out.size());
}

std::u16string TextAt(duk_context* ctx, duk_idx_t idx) {
  duk_size_t n = 0;
  const char* p = duk_get_lstring(ctx, idx, &n);
  std::u16string out;
  if (!p) return out;
  out.reserve(n);
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n;) {
    unsigned c = s[i];
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + len > n) {
      out += u'\uFFFD';
      break;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out += char16_t(0xD800 | (cp >> 10));
      out += char16_t(0xDC00 | (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::u16string ErrorText(duk_context* ctx, duk_idx_t idx) {
  duk_dup(ctx, idx);
  duk_safe_to_string(ctx, -1);
  std::u16string text = TextAt(ctx, -1);
  duk_pop(ctx);
  return text;
}

void ReportError(std::u16string_view where, std::u16string_view text) {
  std::u16string line = u"script error";
  if (!where.empty()) {
    line += u" in ";
    line += where;
  }
  line += u": ";
  line += text;
  line += u"\n";
  platform::OutputDebugText(line);
}

std::u16string HexText(HRESULT hr) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string s = u"0x";
  for (int shift = 28; shift >= 0; shift -= 4) s += kHex[(uint32_t(hr) >> shift) & 0xF];
  return s;
}

// Pushes an Error for a failed member access: message "name: 0x8002000E", `number` the
// HRESULT (as JScript's errors carry it), `description` the host's, when it gave one.
void PushHrError(duk_context* ctx, std::u16string_view name, HRESULT hr, const EXCEPINFO* info) {
  std::u16string text(name);
  text += u": ";
  if (info && info->bstrDescription) {
    text += detail::View(info->bstrDescription);
  } else {
    switch (hr) {
      case DISP_E_UNKNOWNNAME: text += u"unknown name"; break;
      case DISP_E_MEMBERNOTFOUND: text += u"member not found"; break;
      case DISP_E_BADPARAMCOUNT: text += u"wrong number of arguments"; break;
      case DISP_E_TYPEMISMATCH: text += u"type mismatch"; break;
      default: text += u"call failed"; break;
    }
  }
  text += u" (" + HexText(hr) + u")";
  duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", "");
  PushText(ctx, text);
  duk_put_prop_string(ctx, -2, "message");
  duk_push_int(ctx, int32_t(hr));
  duk_put_prop_string(ctx, -2, "number");
  PushText(ctx, text);
  duk_put_prop_string(ctx, -2, "description");
}

void ClearExcep(EXCEPINFO& e) {
  platform::SysFreeString(e.bstrSource);
  platform::SysFreeString(e.bstrDescription);
  platform::SysFreeString(e.bstrHelpFile);
  e = EXCEPINFO{};
}

// ---- Values both ways ----

void PushVariant(duk_context* ctx, const VARIANT& v, bool strict);
HRESULT ToVariant(duk_context* ctx, duk_idx_t idx, VARIANT* out, void* thisProxy = nullptr);

// An IDispatch of the engine: no type information, IUnknown and IDispatch only.
class EngineDispatch : public platform::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
};

// A script function as an IDispatch: its default member calls it.
class ScriptFunction final : public EngineDispatch {
 public:
  ScriptFunction(std::shared_ptr<Core> core, uint32_t key, void* function, void* thisProxy, bool handler)
      : core_(std::move(core)), key_(key), function_(function), this_(thisProxy), handler_(handler) {}
  // The last reference gone: the script function leaves the stash, unless the engine went
  // first.
  ~ScriptFunction() override {
    duk_context* ctx = core_->ctx;
    if (!ctx) return;
    core_->functionOf.erase(function_);
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, "f");
    duk_del_prop_index(ctx, -1, key_);
    duk_pop_2(ctx);
  }

  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override;

  void* Function() const { return function_; }

 private:
  std::shared_ptr<Core> core_;
  uint32_t key_;
  void* function_;  // kept alive by the stash entry under key_
  void* this_;      // a proxy kept by the core, or null for the global object
  bool handler_;
};

// Calls what is on the stack (function, this, args...) under a depth count; after the
// outermost call a requested window.close() runs. Leaves the result or error on the stack.
duk_int_t GuardedCall(Core& core, duk_idx_t nargs) {
  ++core.depth;
  duk_int_t rc = duk_pcall_method(core.ctx, nargs);
  --core.depth;
  return rc;
}

void TearDown(Core& core);

void AfterOutermost(const std::shared_ptr<Core>& keep) {
  Core& core = *keep;
  if (core.depth != 0) return;
  if (core.closeRequested && !core.retired) {
    core.closeRequested = false;
    if (core.onClose) core.onClose();  // may destroy the engine; `keep` holds the core
  }
  if (core.retired) TearDown(core);
}

HRESULT ScriptFunction::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
  if (result) platform::VariantInit(result);
  if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
  std::shared_ptr<Core> keep = core_;
  duk_context* ctx = core_->ctx;
  if (!ctx) return E_UNEXPECTED;
  ComPtr<IDispatch> self(this);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "f");
  duk_get_prop_index(ctx, -1, key_);
  duk_remove(ctx, -2);
  duk_remove(ctx, -2);
  if (this_)
    duk_push_heapptr(ctx, this_);
  else
    duk_push_global_object(ctx);
  UINT n = params ? params->cArgs : 0;
  for (UINT i = 0; i < n; ++i) PushVariant(ctx, params->rgvarg[n - 1 - i], /*strict=*/false);
  HRESULT hr = S_OK;
  if (GuardedCall(*core_, duk_idx_t(n)) != DUK_EXEC_SUCCESS) {
    ReportError(u"handler", ErrorText(ctx, -1));
    hr = DISP_E_EXCEPTION;
  } else {
    // A handler that returns false cancels the event's default action.
    if (handler_ && duk_is_boolean(ctx, -1) && !duk_get_boolean(ctx, -1) && core_->documentNode)
      if (IHTMLEventObj* ev = detail::BindingOf(*core_->documentNode).Doc().currentEvent) {
        VARIANT f;
        platform::VariantInit(&f);
        f.vt = VT_BOOL;
        f.boolVal = VARIANT_FALSE;
        ev->put_returnValue(f);
      }
    if (result) ToVariant(ctx, -1, result);
  }
  duk_pop(ctx);
  AfterOutermost(keep);
  return hr;
}

std::shared_ptr<Core> SharedOf(duk_context* ctx);

// Wraps the script function at `idx` (the same dispatch for the same function while it
// lives).
IDispatch* FunctionDispatch(duk_context* ctx, duk_idx_t idx, void* thisProxy, bool handler) {
  Core& core = CoreOf(ctx);
  void* fn = duk_get_heapptr(ctx, idx);
  if (!thisProxy && !handler) {
    auto it = core.functionOf.find(fn);
    if (it != core.functionOf.end()) {
      it->second->AddRef();
      return it->second;
    }
  }
  uint32_t key = core.nextKey++;
  duk_idx_t abs = duk_normalize_index(ctx, idx);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "f");
  duk_dup(ctx, abs);
  duk_put_prop_index(ctx, -2, key);
  duk_pop_2(ctx);
  auto* f = new ScriptFunction(SharedOf(ctx), key, fn, thisProxy, handler);
  f->AddRef();
  if (!thisProxy && !handler) core.functionOf[fn] = f;
  return f;
}

HRESULT ToVariant(duk_context* ctx, duk_idx_t idx, VARIANT* out, void* thisProxy) {
  platform::VariantInit(out);
  switch (duk_get_type(ctx, idx)) {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE: return S_OK;
    case DUK_TYPE_NULL: out->vt = VT_NULL; return S_OK;
    case DUK_TYPE_BOOLEAN:
      out->vt = VT_BOOL;
      out->boolVal = duk_get_boolean(ctx, idx) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case DUK_TYPE_NUMBER: {
      double d = duk_get_number(ctx, idx);
      if (d == double(int32_t(d)) && !(d == 0 && std::signbit(d))) {
        out->vt = VT_I4;
        out->lVal = int32_t(d);
      } else {
        out->vt = VT_R8;
        out->dblVal = d;
      }
      return S_OK;
    }
    case DUK_TYPE_STRING: {
      std::u16string s = TextAt(ctx, idx);
      out->vt = VT_BSTR;
      out->bstrVal = platform::SysAllocStringLen(s.data(), UINT(s.size()));
      return S_OK;
    }
    case DUK_TYPE_OBJECT: {
      Core& core = CoreOf(ctx);
      auto it = core.proxies.find(duk_get_heapptr(ctx, idx));
      if (it != core.proxies.end()) {
        it->second->AddRef();
        out->vt = VT_DISPATCH;
        out->pdispVal = it->second;
        return S_OK;
      }
      if (duk_is_function(ctx, idx)) {
        out->vt = VT_DISPATCH;
        out->pdispVal = FunctionDispatch(ctx, idx, thisProxy, /*handler=*/false);
        return S_OK;
      }
      return DISP_E_TYPEMISMATCH;  // plain script objects do not cross
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

duk_ret_t GetTrap(duk_context* ctx);
duk_ret_t SetTrap(duk_context* ctx);
HRESULT IdOf(IDispatch* object, const std::u16string& name, DISPID* id);

duk_ret_t CollectionTarget(duk_context*) { return 0; }  // only reached through the apply trap

// Pushes the proxy for `object` (one per identity).
void PushObject(duk_context* ctx, IDispatch* object, bool strict) {
  Core& core = CoreOf(ctx);
  ComPtr<IUnknown> identity;
  {
    void* p = nullptr;
    if (object->QueryInterface(IID_IUnknown, &p) == S_OK) identity = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(p));
  }
  IUnknown* key = identity ? identity.get() : object;
  auto found = core.proxyOf.find(key);
  if (found != core.proxyOf.end()) {
    duk_push_heapptr(ctx, found->second);
    return;
  }
  // Collections (objects with an "item" member) are callable, as coll("id") or coll(2)
  // calls coll.item: their target is a function, which the apply trap serves.
  DISPID item = DISPID_UNKNOWN;
  if (IdOf(object, u"item", &item) == S_OK)
    duk_push_c_function(ctx, CollectionTarget, DUK_VARARGS);
  else
    duk_push_object(ctx);  // target
  const uint32_t key32 = core.nextKey++;
  duk_push_uint(ctx, key32);
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("d"));
  duk_push_boolean(ctx, strict);
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("s"));
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "handler");
  duk_remove(ctx, -2);
  duk_push_proxy(ctx, 0);
  void* proxy = duk_get_heapptr(ctx, -1);
  // The stash keeps the proxy; the core keeps the object.
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "p");
  duk_dup(ctx, -3);
  duk_put_prop_index(ctx, -2, key32);
  duk_pop_2(ctx);
  object->AddRef();
  core.proxies[proxy] = object;
  core.proxyOf[key] = proxy;
  core.objectOfKey[key32] = object;
  core.keyOfProxy[proxy] = key32;
}

// Forgets the proxy of `object` (by its identity) and releases the object: a script that
// still holds the proxy, or a method taken from it, gets an error from then on.
void DropProxyOf(Core& core, IDispatch* object) {
  ComPtr<IUnknown> identity;
  void* p = nullptr;
  if (object->QueryInterface(IID_IUnknown, &p) == S_OK) identity = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(p));
  const auto found = core.proxyOf.find(identity ? identity.get() : static_cast<IUnknown*>(object));
  if (found == core.proxyOf.end()) return;
  void* proxy = found->second;
  core.proxyOf.erase(found);
  if (const auto key = core.keyOfProxy.find(proxy); key != core.keyOfProxy.end()) {
    core.objectOfKey.erase(key->second);
    if (core.ctx) {  // the stash lets the proxy go
      duk_push_global_stash(core.ctx);
      duk_get_prop_string(core.ctx, -1, "p");
      duk_del_prop_index(core.ctx, -1, key->second);
      duk_pop_2(core.ctx);
    }
    core.keyOfProxy.erase(key);
  }
  if (const auto held = core.proxies.find(proxy); held != core.proxies.end()) {
    IDispatch* released = held->second;
    core.proxies.erase(held);
    released->Release();
  }
}

void PushVariant(duk_context* ctx, const VARIANT& given, bool strict) {
  const VARIANT& v = (given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal) ? *given.pvarVal : given;
  switch (v.vt) {
    case VT_EMPTY: duk_push_undefined(ctx); return;
    case VT_NULL: duk_push_null(ctx); return;
    case VT_BOOL: duk_push_boolean(ctx, v.boolVal != VARIANT_FALSE); return;
    case VT_BSTR:
      PushText(ctx, std::u16string_view(v.bstrVal ? v.bstrVal : u"", platform::SysStringLen(v.bstrVal)));
      return;
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      if (!v.punkVal) {
        duk_push_null(ctx);
        return;
      }
      ComPtr<IDispatch> d;
      void* p = nullptr;
      if (v.punkVal->QueryInterface(IID_IDispatch, &p) == S_OK)
        d = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(p));
      if (!d) {
        duk_push_null(ctx);
        return;
      }
      // One of our own script functions comes back as itself.
      Core& core = CoreOf(ctx);
      for (const auto& [fn, f] : core.functionOf)
        if (f == d.get()) {
          duk_push_heapptr(ctx, fn);
          return;
        }
      PushObject(ctx, d.get(), strict);
      return;
    }
    default: {
      VARIANT n;
      platform::VariantInit(&n);
      if (platform::VariantChangeType(&n, &v, 0, VT_R8) == S_OK)
        duk_push_number(ctx, n.dblVal);
      else
        duk_push_undefined(ctx);
    }
  }
}

// ---- Proxy traps and member calls ----

struct Target {
  IDispatch* object = nullptr;
  bool strict = false;
};

// The error of a member reached through the proxy of an object the engine let go.
int PushGone(duk_context* ctx) {
  duk_push_error_object(ctx, DUK_ERR_REFERENCE_ERROR, "the host object is no longer available");
  return -1;
}

Target TargetAt(duk_context* ctx, duk_idx_t idx) {
  Target t;
  duk_get_prop_string(ctx, idx, DUK_HIDDEN_SYMBOL("d"));
  const Core& core = CoreOf(ctx);
  const auto found = core.objectOfKey.find(duk_get_uint(ctx, -1));
  t.object = found == core.objectOfKey.end() ? nullptr : found->second;
  duk_pop(ctx);
  duk_get_prop_string(ctx, idx, DUK_HIDDEN_SYMBOL("s"));
  t.strict = duk_get_boolean(ctx, -1);
  duk_pop(ctx);
  return t;
}

HRESULT IdOf(IDispatch* object, const std::u16string& name, DISPID* id) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
  return object->GetIDsOfNames(IID_NULL, names, 1, 0, id);
}

// Invokes and pushes the result; on failure pushes the error and returns false.
bool InvokePush(duk_context* ctx, IDispatch* object, std::u16string_view name, DISPID id, WORD flags,
                std::vector<VARIANT>& args, bool strict, HRESULT* failed = nullptr) {
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{args.empty() ? nullptr : args.data(), (flags & DISPATCH_PROPERTYPUT) ? &put : nullptr,
                    UINT(args.size()), (flags & DISPATCH_PROPERTYPUT) ? 1u : 0u};
  VARIANT result;
  platform::VariantInit(&result);
  EXCEPINFO info{};
  UINT argErr = 0;
  HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, &result, &info, &argErr);
  for (auto& a : args) platform::VariantClear(&a);
  args.clear();
  if (failed) *failed = hr;
  if (FAILED(hr)) {
    if (!failed) PushHrError(ctx, name, hr, &info);
    ClearExcep(info);
    platform::VariantClear(&result);
    return false;
  }
  ClearExcep(info);
  PushVariant(ctx, result, strict);
  platform::VariantClear(&result);
  return true;
}

duk_ret_t MethodCall(duk_context* ctx);

// Pushes a function that calls member `id` of the object.
// A method of the proxy's object at `target` (the target's key goes with the function).
void PushMethod(duk_context* ctx, duk_idx_t target, DISPID id, bool strict, const std::u16string& name) {
  target = duk_normalize_index(ctx, target);
  duk_push_c_function(ctx, MethodCall, DUK_VARARGS);
  duk_get_prop_string(ctx, target, DUK_HIDDEN_SYMBOL("d"));
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("d"));
  duk_push_int(ctx, id);
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("i"));
  duk_push_boolean(ctx, strict);
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("s"));
  PushText(ctx, name);
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("n"));
}

bool IsIndex(const std::u16string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char16_t c : s)
    if (c < u'0' || c > u'9') return false;
  return s.size() == 1 || s[0] != u'0';
}

// The functions of members called before, kept on the target by name apart from its
// properties, so that a call does not look its member up again and a read still reads.
bool PushKeptCallee(duk_context* ctx) {
  if (!duk_get_prop_string(ctx, 0, DUK_HIDDEN_SYMBOL("calls"))) {
    duk_pop(ctx);
    return false;
  }
  duk_dup(ctx, 1);
  if (duk_get_prop(ctx, -2)) {
    duk_remove(ctx, -2);
    return true;
  }
  duk_pop_2(ctx);
  return false;
}

// Keeps the function on top of the stack as the callee of the name at index 1.
void KeepCallee(duk_context* ctx) {
  if (!duk_get_prop_string(ctx, 0, DUK_HIDDEN_SYMBOL("calls"))) {
    duk_pop(ctx);
    duk_push_object(ctx);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, 0, DUK_HIDDEN_SYMBOL("calls"));
  }
  duk_dup(ctx, 1);
  duk_dup(ctx, -3);
  duk_put_prop(ctx, -3);
  duk_pop(ctx);
}

// Returns 1 with the value pushed, or -1 with an error pushed.
int GetImpl(duk_context* ctx) {
  if (duk_is_number(ctx, 1)) duk_to_string(ctx, 1);  // coll[3] may come as a number
  if (!duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) {
    duk_dup(ctx, 1);
    duk_get_prop(ctx, 0);
    return 1;
  }
  duk_dup(ctx, 1);
  bool functionOwn = duk_is_function(ctx, 0) && (TextAt(ctx, 1) == u"length" || TextAt(ctx, 1) == u"name");
  if (!functionOwn && duk_has_prop(ctx, 0)) {  // expandos and methods met before
    duk_dup(ctx, 1);
    duk_get_prop(ctx, 0);
    return 1;
  }
  bool callee = CoreOf(ctx).callSites.IsCallee(ctx);
  if (callee && PushKeptCallee(ctx)) return 1;
  Target t = TargetAt(ctx, 0);
  if (!t.object) return PushGone(ctx);
  std::u16string name = TextAt(ctx, 1);
  DISPID id = DISPID_UNKNOWN;
  std::vector<VARIANT> args;
  HRESULT hr = IdOf(t.object, name, &id);
  if (FAILED(hr) && IsIndex(name)) {  // coll[3] is coll.item(3)
    if (SUCCEEDED(IdOf(t.object, u"item", &id))) {
      VARIANT index;
      platform::VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = LONG(std::stol(std::string(name.begin(), name.end())));
      args.push_back(index);
      return InvokePush(ctx, t.object, name, id, DISPATCH_METHOD, args, t.strict) ? 1 : -1;
    }
  }
  if (FAILED(hr)) {
    if (!t.strict && name != u"toJSON") {
      duk_push_undefined(ctx);
      return 1;
    }
    if (name == u"toJSON" || name == u"then") {
      duk_push_undefined(ctx);
      return 1;
    }
    PushHrError(ctx, name, hr, nullptr);
    return -1;
  }
  // The callee of a call is invoked once, as a method, when it is called (a host object
  // may answer by id alone, whatever the kind of the invoke).
  if (callee) {
    PushMethod(ctx, 0, id, t.strict, name);
    KeepCallee(ctx);
    return 1;
  }
  HRESULT failed = S_OK;
  if (InvokePush(ctx, t.object, name, id, DISPATCH_PROPERTYGET, args, t.strict, &failed)) return 1;
  if (failed == DISP_E_MEMBERNOTFOUND || failed == DISP_E_BADPARAMCOUNT) {
    PushMethod(ctx, 0, id, t.strict, name);
    duk_dup(ctx, 1);
    duk_dup(ctx, -2);
    duk_put_prop(ctx, 0);  // the same function on every read
    return 1;
  }
  PushHrError(ctx, name, failed, nullptr);
  return -1;
}

duk_ret_t GetTrap(duk_context* ctx) {
  int rc = GetImpl(ctx);
  if (rc < 0) (void)duk_throw(ctx);
  return rc;
}

int SetImpl(duk_context* ctx) {
  if (duk_is_number(ctx, 1)) duk_to_string(ctx, 1);
  if (!duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) {
    duk_dup(ctx, 1);
    duk_dup(ctx, 2);
    duk_put_prop(ctx, 0);
    duk_push_true(ctx);
    return 1;
  }
  Target t = TargetAt(ctx, 0);
  if (!t.object) return PushGone(ctx);
  std::u16string name = TextAt(ctx, 1);
  DISPID id = DISPID_UNKNOWN;
  if (SUCCEEDED(IdOf(t.object, name, &id))) {
    VARIANT v;
    HRESULT hr = ToVariant(ctx, 2, &v);
    if (FAILED(hr)) {
      PushHrError(ctx, name, hr, nullptr);
      return -1;
    }
    std::vector<VARIANT> args{v};
    if (!InvokePush(ctx, t.object, name, id, DISPATCH_PROPERTYPUT, args, t.strict)) return -1;
    duk_pop(ctx);
    duk_push_true(ctx);
    return 1;
  }
  // Handler properties of nodes ("onmouseover") go where the event dispatch finds them.
  if (name.size() > 2 && platform::EqualsNoCaseAscii(std::u16string_view(name).substr(0, 2), u"on") &&
      (duk_is_function(ctx, 2) || duk_is_null_or_undefined(ctx, 2)))
    if (Node* node = NodeFromInterface(t.object)) {
      auto& handlers = detail::BindingOf(*node).propertyHandlers;
      std::u16string lower = platform::AsciiLower(name);
      auto it = handlers.find(lower);
      if (it != handlers.end()) {
        it->second->Release();
        handlers.erase(it);
      }
      if (duk_is_function(ctx, 2)) handlers[lower] = FunctionDispatch(ctx, 2, nullptr, /*handler=*/true);
      duk_push_true(ctx);
      return 1;
    }
  if (t.strict) {
    PushHrError(ctx, name, DISP_E_UNKNOWNNAME, nullptr);
    return -1;
  }
  duk_dup(ctx, 1);
  duk_dup(ctx, 2);
  duk_put_prop(ctx, 0);  // an expando
  duk_push_true(ctx);
  return 1;
}

duk_ret_t SetTrap(duk_context* ctx) {
  int rc = SetImpl(ctx);
  if (rc < 0) (void)duk_throw(ctx);
  return rc;
}

// apply(target, this, arguments): a collection called as a function calls its item.
int ApplyImpl(duk_context* ctx) {
  Target t = TargetAt(ctx, 0);
  if (!t.object) return PushGone(ctx);
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = IdOf(t.object, u"item", &id);
  if (FAILED(hr)) {
    PushHrError(ctx, u"item", hr, nullptr);
    return -1;
  }
  duk_size_t n = duk_is_array(ctx, 2) ? duk_get_length(ctx, 2) : 0;
  std::vector<VARIANT> args(n);
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, 2, duk_uarridx_t(i));
    hr = ToVariant(ctx, -1, &args[n - 1 - i]);
    duk_pop(ctx);
    if (FAILED(hr)) {
      for (auto& a : args) platform::VariantClear(&a);
      PushHrError(ctx, u"item", hr, nullptr);
      return -1;
    }
  }
  return InvokePush(ctx, t.object, u"item", id, DISPATCH_METHOD, args, t.strict) ? 1 : -1;
}

duk_ret_t ApplyTrap(duk_context* ctx) {
  int rc = ApplyImpl(ctx);
  if (rc < 0) (void)duk_throw(ctx);
  return rc;
}

// A member without a method called as one ("document.all('a')"): its value, read as a
// property, is called with the `count` arguments at the bottom of the stack.
int CallPropertyValue(duk_context* ctx, const Target& t, DISPID id, const std::u16string& name, duk_idx_t count) {
  std::vector<VARIANT> none;
  if (!InvokePush(ctx, t.object, name, id, DISPATCH_PROPERTYGET, none, t.strict)) return -1;
  if (!duk_is_callable(ctx, -1)) {
    duk_pop(ctx);
    PushHrError(ctx, name, DISP_E_MEMBERNOTFOUND, nullptr);
    return -1;
  }
  duk_insert(ctx, 0);
  duk_push_undefined(ctx);
  duk_insert(ctx, 1);
  duk_set_top(ctx, count + 2);
  return duk_pcall_method(ctx, count) == DUK_EXEC_SUCCESS ? 1 : -1;
}

int MethodImpl(duk_context* ctx) {
  duk_idx_t n = duk_get_top(ctx);
  duk_push_current_function(ctx);
  Target t = TargetAt(ctx, -1);
  if (!t.object) return PushGone(ctx);
  duk_get_prop_string(ctx, -1, DUK_HIDDEN_SYMBOL("i"));
  DISPID id = duk_get_int(ctx, -1);
  duk_pop(ctx);
  duk_get_prop_string(ctx, -1, DUK_HIDDEN_SYMBOL("n"));
  std::u16string name = TextAt(ctx, -1);
  duk_pop_2(ctx);
  std::vector<VARIANT> args(static_cast<size_t>(n));
  for (duk_idx_t i = 0; i < n; ++i) {
    HRESULT hr = ToVariant(ctx, i, &args[size_t(n - 1 - i)]);
    if (FAILED(hr)) {
      for (auto& a : args) platform::VariantClear(&a);
      PushHrError(ctx, name, hr, nullptr);
      return -1;
    }
  }
  HRESULT failed = S_OK;
  if (InvokePush(ctx, t.object, name, id, DISPATCH_METHOD, args, t.strict, &failed)) return 1;
  if (failed != DISP_E_MEMBERNOTFOUND) {
    PushHrError(ctx, name, failed, nullptr);
    return -1;
  }
  return CallPropertyValue(ctx, t, id, name, n);
}

duk_ret_t MethodCall(duk_context* ctx) {
  int rc = MethodImpl(ctx);
  if (rc < 0) (void)duk_throw(ctx);
  return rc;
}

// ---- Globals ----

duk_ret_t GetDocument(duk_context* ctx) {
  Core& core = CoreOf(ctx);
  PushObject(ctx, core.document.get(), /*strict=*/false);
  return 1;
}

duk_ret_t GetFrames(duk_context* ctx) {
  Core& core = CoreOf(ctx);
  IHTMLFramesCollection2* frames = nullptr;
  if (!core.document || core.document->get_frames(&frames) != S_OK || !frames) {
    duk_push_null(ctx);
    return 1;
  }
  PushObject(ctx, frames, /*strict=*/false);
  frames->Release();
  return 1;
}

duk_ret_t GetExternal(duk_context* ctx) {
  Core& core = CoreOf(ctx);
  if (core.external)
    PushObject(ctx, core.external.get(), /*strict=*/true);
  else
    duk_push_null(ctx);
  return 1;
}

duk_ret_t GetEvent(duk_context* ctx) {
  Core& core = CoreOf(ctx);
  IHTMLEventObj* ev = core.documentNode ? detail::BindingOf(*core.documentNode).Doc().currentEvent : nullptr;
  if (ev)
    PushObject(ctx, ev, /*strict=*/false);
  else
    duk_push_null(ctx);
  return 1;
}

int AlertImpl(duk_context* ctx) {
  std::u16string text;
  if (duk_get_top(ctx) > 0) {
    duk_dup(ctx, 0);
    duk_safe_to_string(ctx, -1);
    text = TextAt(ctx, -1);
    duk_pop(ctx);
  }
  platform::ShowMessageBox(text, u"Lumivane", 0 /* MB_OK */);
  return 0;
}
duk_ret_t Alert(duk_context* ctx) { return AlertImpl(ctx); }

duk_ret_t Close(duk_context* ctx) {
  CoreOf(ctx).closeRequested = true;
  return 0;
}

int AddTimer(duk_context* ctx, bool repeat) {
  Core& core = CoreOf(ctx);
  if (core.timers.size() >= 10000) {
    duk_push_error_object(ctx, DUK_ERR_RANGE_ERROR, "too many timers");
    return -1;
  }
  long id = core.nextTimer++;
  double ms = duk_get_top(ctx) > 1 ? duk_to_number(ctx, 1) : 0;
  if (!(ms >= 0)) ms = 0;
  if (ms > 0x7FFFFFFF) ms = 0x7FFFFFFF;
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "t");
  duk_dup(ctx, 0);
  duk_put_prop_index(ctx, -2, duk_uarridx_t(id));
  duk_pop_2(ctx);
  uint32_t interval = uint32_t(ms);
  if (repeat && interval == 0) interval = 1;
  core.timers.push_back({id, platform::TimeGetTime() + interval, interval, repeat});
  if (core.onTimerSet) core.onTimerSet();
  duk_push_number(ctx, double(id));
  return 1;
}
duk_ret_t SetTimeout(duk_context* ctx) {
  int rc = AddTimer(ctx, /*repeat=*/false);
  if (rc < 0) (void)duk_throw(ctx);
  return rc;
}
duk_ret_t SetInterval(duk_context* ctx) {
  int rc = AddTimer(ctx, /*repeat=*/true);
  if (rc < 0) (void)duk_throw(ctx);
  return rc;
}

void DropTimer(duk_context* ctx, long id) {
  Core& core = CoreOf(ctx);
  auto it = std::find_if(core.timers.begin(), core.timers.end(), [&](const Timer& t) { return t.id == id; });
  if (it == core.timers.end()) return;
  core.timers.erase(it);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "t");
  duk_del_prop_index(ctx, -1, duk_uarridx_t(id));
  duk_pop_2(ctx);
}

duk_ret_t ClearTimer(duk_context* ctx) {
  if (duk_is_number(ctx, 0)) DropTimer(ctx, long(duk_get_number(ctx, 0)));
  return 0;
}

int WindowEventImpl(duk_context* ctx, bool attach) {
  Core& core = CoreOf(ctx);
  if (!core.documentNode || !duk_is_string(ctx, 0) || !duk_is_function(ctx, 1)) {
    duk_push_false(ctx);
    return 1;
  }
  std::u16string name = TextAt(ctx, 0);
  ComPtr<IHTMLWindow2> window = ComPtr<IHTMLWindow2>::Adopt(detail::WindowOf(*core.documentNode));
  void* p = nullptr;
  window->QueryInterface(IID_IHTMLWindow3, &p);
  ComPtr<IHTMLWindow3> w3 = ComPtr<IHTMLWindow3>::Adopt(static_cast<IHTMLWindow3*>(p));
  ComPtr<IDispatch> f = ComPtr<IDispatch>::Adopt(FunctionDispatch(ctx, 1, nullptr, /*handler=*/false));
  BSTR n = platform::SysAllocStringLen(name.data(), UINT(name.size()));
  VARIANT_BOOL ok = VARIANT_TRUE;
  if (w3) {
    if (attach)
      w3->attachEvent(n, f.get(), &ok);
    else
      w3->detachEvent(n, f.get());
  }
  platform::SysFreeString(n);
  duk_push_boolean(ctx, ok != VARIANT_FALSE);
  return 1;
}
duk_ret_t AttachWindowEvent(duk_context* ctx) { return WindowEventImpl(ctx, /*attach=*/true); }
duk_ret_t DetachWindowEvent(duk_context* ctx) { return WindowEventImpl(ctx, /*attach=*/false); }

void DefineGetter(duk_context* ctx, const char* name, duk_c_function getter) {
  duk_push_string(ctx, name);
  duk_push_c_function(ctx, getter, 0);
  duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE);
}

void DefineFunction(duk_context* ctx, const char* name, duk_c_function f, duk_idx_t nargs) {
  duk_push_c_function(ctx, f, nargs);
  duk_put_prop_string(ctx, -2, name);
}

}  // namespace

namespace {
// The engine's shared core, for objects that outlive a call (script functions).
std::unordered_map<Core*, std::weak_ptr<Core>>& Registry() {
  static std::unordered_map<Core*, std::weak_ptr<Core>> registry;
  return registry;
}
std::shared_ptr<Core> SharedOf(duk_context* ctx) { return Registry()[&CoreOf(ctx)].lock(); }

// Whether the page's global scope has a function of that name.
bool IsGlobalFunction(Core& core, std::u16string_view name) {
  duk_context* ctx = core.ctx;
  if (!ctx) return false;
  duk_push_global_object(ctx);
  PushText(ctx, name);
  duk_get_prop(ctx, -2);
  bool function = duk_is_function(ctx, -1);
  duk_pop_2(ctx);
  return function;
}

thread_local uint64_t hostCalls = 0;  // ScriptEngine::HostCallsForTesting

// Calls the global function `name` with the arguments in call order (ScriptEngine::CallFunction).
HRESULT CallGlobal(const std::shared_ptr<Core>& keep, std::u16string_view name, const VARIANT* args, UINT count,
                   VARIANT* result) {
  ++hostCalls;
  if (result) platform::VariantInit(result);
  duk_context* ctx = keep->ctx;
  if (!ctx) return E_UNEXPECTED;
  duk_push_global_object(ctx);
  PushText(ctx, name);
  duk_get_prop(ctx, -2);
  if (!duk_is_function(ctx, -1)) {
    duk_pop_2(ctx);
    ReportError(name, u"no such function");
    return DISP_E_UNKNOWNNAME;
  }
  duk_swap(ctx, -1, -2);  // function, this (the global object)
  for (UINT i = 0; i < count; ++i) PushVariant(ctx, args[i], /*strict=*/false);
  HRESULT hr = S_OK;
  if (GuardedCall(*keep, duk_idx_t(count)) != DUK_EXEC_SUCCESS) {
    ReportError(name, ErrorText(ctx, -1));
    hr = DISP_E_EXCEPTION;
  } else if (result) {
    ToVariant(ctx, -1, result);
  }
  duk_pop(ctx);
  AfterOutermost(keep);
  return hr;
}

// The document's script object (IHTMLDocument2::get_Script): the page's global functions
// as its methods. Names get their identifiers in the order they are first asked for; the
// object outlives the engine only as a shell whose calls fail.
class ScriptObject final : public EngineDispatch {
 public:
  explicit ScriptObject(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = i == 0 ? IdOf(detail::View(names[i])) : DISPID_UNKNOWN;  // no named arguments
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (result) platform::VariantInit(result);
    if (id < 1 || size_t(id) > names_.size() || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    UINT n = params ? params->cArgs : 0;
    if (n && !params->rgvarg) return E_POINTER;
    if (params && params->cNamedArgs) return DISP_E_NONAMEDARGS;
    std::vector<VARIANT> args(params ? params->rgvarg : nullptr, params ? params->rgvarg + n : nullptr);
    std::reverse(args.begin(), args.end());  // DISPPARAMS hold the last argument first
    return CallGlobal(core_, names_[size_t(id) - 1], args.data(), n, result);
  }

 private:
  DISPID IdOf(std::u16string_view name) {
    if (!IsGlobalFunction(*core_, name)) return DISPID_UNKNOWN;
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) it = names_.insert(names_.end(), std::u16string(name));
    return DISPID(it - names_.begin() + 1);
  }

  std::shared_ptr<Core> core_;
  std::vector<std::u16string> names_;  // identifier i + 1 is names_[i]
};
}  // namespace

ScriptEngine::ScriptEngine(IHTMLDocument2* document) : core_(std::make_shared<Core>()) {
  Core& core = *core_;
  Registry()[&core] = core_;
  core.document = document;
  core.documentNode = document ? &NodeFromInterface(document)->OwnerDocument() : nullptr;
  core.ctx = duk_create_heap(Alloc, Realloc, Free, &core, Fatal);
  duk_context* ctx = core.ctx;
  duk_push_global_stash(ctx);
  for (const char* slot : {"f", "p", "t"}) {
    duk_push_object(ctx);
    duk_put_prop_string(ctx, -2, slot);
  }
  duk_push_object(ctx);
  duk_push_c_function(ctx, GetTrap, 3);
  duk_put_prop_string(ctx, -2, "get");
  duk_push_c_function(ctx, SetTrap, 4);
  duk_put_prop_string(ctx, -2, "set");
  duk_push_c_function(ctx, ApplyTrap, 3);
  duk_put_prop_string(ctx, -2, "apply");
  duk_put_prop_string(ctx, -2, "handler");
  duk_pop(ctx);
  core.callSites.Learn(ctx);

  duk_push_global_object(ctx);
  duk_push_global_object(ctx);
  duk_put_prop_string(ctx, -2, "window");
  duk_push_global_object(ctx);
  duk_put_prop_string(ctx, -2, "self");
  DefineGetter(ctx, "document", GetDocument);
  DefineGetter(ctx, "frames", GetFrames);
  DefineGetter(ctx, "external", GetExternal);
  DefineGetter(ctx, "event", GetEvent);
  DefineFunction(ctx, "alert", Alert, DUK_VARARGS);
  DefineFunction(ctx, "close", Close, 0);
  DefineFunction(ctx, "setTimeout", SetTimeout, DUK_VARARGS);
  DefineFunction(ctx, "setInterval", SetInterval, DUK_VARARGS);
  DefineFunction(ctx, "clearTimeout", ClearTimer, 1);
  DefineFunction(ctx, "clearInterval", ClearTimer, 1);
  DefineFunction(ctx, "attachEvent", AttachWindowEvent, 2);
  DefineFunction(ctx, "detachEvent", DetachWindowEvent, 2);
  // Duktape's own console-less extras that reach outside the page are not there to begin
  // with; nothing else is added.
  duk_pop(ctx);

  if (core.documentNode) {
    detail::Binding& binding = detail::BindingOf(*core.documentNode);
    if (binding.Doc().script) binding.Doc().script->Release();
    binding.Doc().script = new ScriptObject(core_);
    binding.Doc().script->AddRef();
    std::weak_ptr<Core> weak = core_;
    binding.Doc().inlineHandler = [weak](Element& element, const std::u16string& name) -> IDispatch* {
      auto c = weak.lock();
      if (!c || !c->ctx) return nullptr;
      const std::u16string* code = element.GetAttribute(name);
      if (!code) return nullptr;
      duk_context* ctx = c->ctx;
      std::u16string source = u"(function(event){" + *code + u"\n})";
      PushText(ctx, source);
      if (duk_peval(ctx) != DUK_EXEC_SUCCESS) {
        ReportError(name, ErrorText(ctx, -1));
        duk_pop(ctx);
        return nullptr;
      }
      void* p = nullptr;
      ComPtr<IDispatch> el;
      if (QueryNode(element, IID_IDispatch, &p) == S_OK) el = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(p));
      PushObject(ctx, el.get(), /*strict=*/false);
      void* proxy = duk_get_heapptr(ctx, -1);
      duk_pop(ctx);
      IDispatch* f = FunctionDispatch(ctx, -1, proxy, /*handler=*/true);
      duk_pop(ctx);
      return f;
    };
  }
}

ScriptEngine::~ScriptEngine() {
  Core& core = *core_;
  core.retired = true;
  // Whoever destroys the engine is done with its page: nothing of it reaches the owner.
  core.onClose = nullptr;
  core.onTimerSet = nullptr;
  core.timers.clear();
  // The document may take another engine at once (content loaded in place).
  if (core.documentNode) {
    detail::Binding& binding = detail::BindingOf(*core.documentNode);
    binding.Doc().inlineHandler = nullptr;
    if (binding.Doc().script) binding.Doc().script->Release();  // callers still holding it now fail
    binding.Doc().script = nullptr;
  }
  // A page replaced by its own handler (a link that changes the pane or the project): the
  // heap stays until the running script's outermost call has returned.
  if (core.depth > 0) return;
  TearDown(core);
}

namespace {
void TearDown(Core& core) {
  if (core.tornDown) return;
  core.tornDown = true;
  duk_context* ctx = core.ctx;
  core.ctx = nullptr;  // script functions still held elsewhere now fail
  duk_destroy_heap(ctx);
  for (auto& [proxy, object] : core.proxies) object->Release();
  core.proxies.clear();
  core.proxyOf.clear();
  core.objectOfKey.clear();
  core.keyOfProxy.clear();
  core.functionOf.clear();
  core.external.Reset();
  core.document.Reset();
  core.documentNode = nullptr;
  Registry().erase(&core);
}
}  // namespace

// The old object is dropped with its proxy: its owner may destroy it once it is no longer
// the page's external object.
void ScriptEngine::SetExternal(IDispatch* external) {
  ComPtr<IDispatch> old = core_->external;
  core_->external = external;
  if (old && old.get() != external) DropProxyOf(*core_, old.get());
}

void ScriptEngine::SetCloseHandler(std::function<void()> handler) { core_->onClose = std::move(handler); }
void ScriptEngine::SetTimerHandler(std::function<void()> handler) { core_->onTimerSet = std::move(handler); }

uint64_t ScriptEngine::HostCallsForTesting() { return hostCalls; }

bool ScriptEngine::Execute(std::u16string_view code, std::u16string* error) {
  ++hostCalls;
  std::shared_ptr<Core> keep = core_;
  duk_context* ctx = keep->ctx;
  PushText(ctx, code);
  ++keep->depth;
  duk_int_t rc = duk_peval(ctx);
  --keep->depth;
  bool ok = rc == DUK_EXEC_SUCCESS;
  if (!ok) {
    std::u16string text = ErrorText(ctx, -1);
    ReportError(u"page script", text);
    if (error) *error = text;
  }
  duk_pop(ctx);
  AfterOutermost(keep);
  return ok;
}

namespace {
bool IsJavaScript(std::u16string_view kind) {
  using platform::EqualsNoCaseAscii;
  if (kind.empty()) return true;
  for (const char16_t* k : {u"javascript", u"jscript", u"text/javascript", u"text/jscript", u"application/javascript",
                            u"ecmascript", u"text/ecmascript"})
    if (EqualsNoCaseAscii(kind, k)) return true;
  return false;
}
}  // namespace

void ScriptEngine::RunPageScripts() {
  Core& core = *core_;
  if (!core.documentNode) return;
  std::vector<Ref<Element>> scripts;
  std::vector<Node*> stack{core.documentNode};
  // Source order: depth first, children in order.
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (auto* e = As<Element>(n); e && e->Kind() == Tag::Script) scripts.emplace_back(e);
    const auto& children = n->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
  std::shared_ptr<Core> keep = core_;
  for (const auto& e : scripts) {
    if (!core.ctx || core.closeRequested || core.retired) break;
    const std::u16string* type = e->GetAttribute(u"type");
    const std::u16string* language = e->GetAttribute(u"language");
    if (!IsJavaScript(type ? *type : u"") || !IsJavaScript(language ? *language : u"")) continue;
    if (e->HasAttribute(u"src")) continue;  // nothing is fetched
    Execute(e->TextContent());
  }
}

HRESULT ScriptEngine::CallFunction(std::u16string_view name, const VARIANT* args, UINT count, VARIANT* result) {
  std::shared_ptr<Core> keep = core_;  // the engine may go during the call
  return CallGlobal(keep, name, args, count, result);
}

void ScriptEngine::FireWindowEvent(std::u16string_view name) {
  std::shared_ptr<Core> keep = core_;
  Core& core = *keep;
  if (!core.documentNode) return;
  EventInfo info;
  info.type = std::u16string(name);
  DispatchWindowEvent(*core.documentNode, info);
  duk_context* ctx = core.ctx;
  if (!ctx) return;
  duk_push_global_object(ctx);
  PushText(ctx, platform::AsciiLower(name));
  duk_get_prop(ctx, -2);
  if (duk_is_function(ctx, -1)) {
    duk_swap(ctx, -1, -2);
    if (GuardedCall(core, 0) != DUK_EXEC_SUCCESS) ReportError(name, ErrorText(ctx, -1));
    duk_pop(ctx);
  } else {
    duk_pop_2(ctx);
  }
  ComPtr<IHTMLElement> body;
  if (core.document && core.document->get_body(reinterpret_cast<IHTMLElement**>(&body)) == S_OK && body) {
    Node* node = NodeFromInterface(body.get());
    if (node && node->IsElement() && !core.closeRequested)
      if (auto& compile = detail::BindingOf(*core.documentNode).Doc().inlineHandler)
        if (IDispatch* h = compile(static_cast<Element&>(*node), platform::AsciiLower(name))) {
          DISPPARAMS none{nullptr, nullptr, 0, 0};
          h->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
          h->Release();
        }
  }
  AfterOutermost(keep);
}

int ScriptEngine::RunTimers(uint32_t now) {
  std::shared_ptr<Core> keep = core_;
  Core& core = *keep;
  std::vector<Timer> due;
  for (const Timer& t : core.timers)
    if (int32_t(now - t.due) >= 0) due.push_back(t);
  std::stable_sort(due.begin(), due.end(),
                   [&](const Timer& a, const Timer& b) { return int32_t(a.due - now) < int32_t(b.due - now); });
  int ran = 0;
  for (const Timer& t : due) {
    duk_context* ctx = core.ctx;
    if (!ctx || core.closeRequested || core.retired) break;
    auto it = std::find_if(core.timers.begin(), core.timers.end(), [&](const Timer& x) { return x.id == t.id; });
    if (it == core.timers.end()) continue;  // cleared by an earlier timer
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, "t");
    duk_get_prop_index(ctx, -1, duk_uarridx_t(t.id));
    duk_remove(ctx, -2);
    duk_remove(ctx, -2);
    if (it->repeat)
      it->due = now + it->interval;
    else
      DropTimer(ctx, t.id);
    ++ran;
    if (duk_is_function(ctx, -1)) {
      duk_push_global_object(ctx);
      if (GuardedCall(core, 0) != DUK_EXEC_SUCCESS) ReportError(u"timer", ErrorText(ctx, -1));
      duk_pop(ctx);
    } else if (duk_is_string(ctx, -1)) {
      ++core.depth;
      if (duk_peval(ctx) != DUK_EXEC_SUCCESS) ReportError(u"timer", ErrorText(ctx, -1));
      --core.depth;
      duk_pop(ctx);
    } else {
      duk_pop(ctx);
    }
  }
  AfterOutermost(keep);
  return ran;
}

namespace {
long NextTimerOf(const Core& core, uint32_t now) {
  long best = -1;
  for (const Timer& t : core.timers) {
    long wait = std::max<long>(0, int32_t(t.due - now));
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}
}  // namespace

long ScriptEngine::NextTimer(uint32_t now) const { return NextTimerOf(*core_, now); }

long ScriptEngine::NextTimerOfAnyPage(uint32_t now) {
  long best = -1;
  for (const auto& [core, shared] : Registry()) {
    if (core->retired || core->closeRequested) continue;
    const long wait = NextTimerOf(*core, now);
    if (wait >= 0 && (best < 0 || wait < best)) best = wait;
  }
  return best;
}

}  // namespace html::script
