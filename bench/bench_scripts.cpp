// Page scripts: window.external calls against plain Duktape C function calls, and loading
// a task-pane page with scripts up to "onload" against parsing the same markup alone.
#include <benchmark/benchmark.h>
#include <duktape.h>

#include <string>

#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace {

// Lives on the benchmark's stack, so AddRef and Release return fixed numbers and nothing deletes
// it. It has to outlive the engine it is given to, which the declaration order in BM_ExternalCalls
// ensures.
class Host final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID, void** p) override {
    *p = this;
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    *ids = std::u16string_view(names[0]) == u"Add" ? 1 : DISPID_UNKNOWN;
    return *ids == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  // IDispatch passes arguments last first, so for Add(s, 1) rgvarg[0] is the 1 and rgvarg[1] is s;
  // a sum comes out the same either way. The caller must pass two VT_I4 values and a result to
  // fill.
  HRESULT Invoke(DISPID, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* r, EXCEPINFO*, UINT*) override {
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    r->vt = VT_I4;
    r->lVal = p->rgvarg[0].lVal + p->rgvarg[1].lVal;
    return S_OK;
  }
};

// s starts at 0 on each run, so every iteration makes the same 10,000 calls. BM_PlainDuktapeCalls
// evaluates the same text; change both together or the rows no longer compare.
const char16_t kLoop[] = u"var s = 0; for (var i = 0; i < 10000; ++i) s = external.Add(s, 1);";

void BM_ExternalCalls(benchmark::State& state) {
  IHTMLDocument2* doc = nullptr;
  html::LoadDocument("<body></body>", &doc);
  Host host;
  html::script::ScriptEngine engine(doc);
  engine.SetExternal(&host);
  for (auto _ : state) engine.Execute(kLoop);
  doc->Release();
}
BENCHMARK(BM_ExternalCalls)->Unit(benchmark::kMillisecond);

// Registered with two arguments, so Duktape pads or cuts each call to indices 0 and 1. Returning 1
// makes the top stack value the result.
duk_ret_t Add(duk_context* ctx) {
  duk_push_int(ctx, duk_get_int(ctx, 0) + duk_get_int(ctx, 1));
  return 1;
}

void BM_PlainDuktapeCalls(benchmark::State& state) {
  duk_context* ctx = duk_create_heap_default();
  duk_push_global_object(ctx);
  duk_push_object(ctx);
  duk_push_c_function(ctx, Add, 2);
  // Each put pops the value and leaves its target on top: the function goes into the object, then
  // the object into the global object.
  duk_put_prop_string(ctx, -2, "Add");
  duk_put_prop_string(ctx, -2, "external");
  duk_pop(ctx);
  for (auto _ : state) {
    duk_peval_string(ctx, "var s = 0; for (var i = 0; i < 10000; ++i) s = external.Add(s, 1);");
    // The evaluation leaves one value, result or error, so this pop keeps the stack from growing
    // with the iterations.
    duk_pop(ctx);
  }
  duk_destroy_heap(ctx);
}
BENCHMARK(BM_PlainDuktapeCalls)->Unit(benchmark::kMillisecond);

// About 200 KB: a table of tasks with inline handlers, and a script that fills a list at onload.
std::string TaskPane() {
  std::string page =
      "<html><head><script>var n = 0; function pick(e){ n++; }"
      "function init(){ var l = document.getElementById('list');"
      " for (var i = 0; i < 50; ++i) { var d = document.createElement('div'); d.innerText = 'item ' + i;"
      " l.appendChild(d); } }</script></head><body onload='init()'><div id=list></div><table>";
  for (int i = 0; page.size() < 200 * 1024; ++i)
    page += "<tr><td class=task onclick='pick(this)'>Task " + std::to_string(i) + "</td><td><input type=checkbox id=c" +
            std::to_string(i) + "></td><td>Owner</td></tr>";
  return page + "</table></body></html>";
}

void BM_LoadTaskPaneWithScripts(benchmark::State& state) {
  std::string page = TaskPane();
  html::browser::HtmlBrowser browser;
  for (auto _ : state) browser.Load(page, u"res://lv/taskpane.htm", true);
}
BENCHMARK(BM_LoadTaskPaneWithScripts)->Unit(benchmark::kMillisecond);

void BM_LoadDocumentOnly(benchmark::State& state) {
  std::string page = TaskPane();
  for (auto _ : state) {
    IHTMLDocument2* doc = nullptr;
    html::LoadDocument(page, &doc);
    // The release is timed along with the parse.
    doc->Release();
  }
}
BENCHMARK(BM_LoadDocumentOnly)->Unit(benchmark::kMillisecond);

}  // namespace
