// Page scripts over the engine's IDispatch tables: the DOM seen by name, window.external
// with its error codes, page functions called from C++, inline and attached handlers,
// timers on the test clock, window.close.
#include <gtest/gtest.h>

#include <map>

#include "platform/base/Diagnostics.h"
#include "platform/html/script/ScriptEngine.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using html::script::ScriptEngine;
using htmltest::Bstr;
using htmltest::Com;

// A host object with a few members of each result kind.
class External final : public IDispatch {
 public:
  // The count exists for the tests to read: Release deletes nothing, even at zero, so refs can
  // still be checked after the engine is gone.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *p = this;
      AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetTypeInfoCount(UINT* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Looks up the first name only, by exact case: "add" would not find "Add". An unknown name
  // writes DISPID_UNKNOWN besides returning the error.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    static const std::map<std::u16string, DISPID> kIds = {{u"Add", 1},    {u"Name", 2}, {u"Flag", 3},    {u"Half", 4},
                                                          {u"Helper", 5}, {u"Fail", 6}, {u"Nothing", 7}, {u"Store", 8}};
    auto it = kIds.find(names[0]);
    if (it == kIds.end()) {
      *ids = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    *ids = it->second;
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* r, EXCEPINFO*, UINT*) override {
    ++calls;
    // Emptied before the checks, so Nothing() leaves VT_EMPTY, which the script sees as undefined.
    // r is written untested, so it must not be null.
    platform::VariantInit(r);
    bool method = flags & DISPATCH_METHOD;
    switch (id) {
      case 1: {  // Add(a, b): arguments come last first
        if (!method) return DISP_E_MEMBERNOTFOUND;
        // The count is checked before the types, so a call with one argument is refused before
        // rgvarg[1] is read.
        if (p->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        if (p->rgvarg[0].vt != VT_I4 || p->rgvarg[1].vt != VT_I4) return DISP_E_TYPEMISMATCH;
        r->vt = VT_I4;
        // The factor of ten makes the argument order visible: Add(1, 2) arrives as rgvarg[0] = 2
        // and rgvarg[1] = 1 and gives 12; taken the wrong way round it would give 21.
        r->lVal = p->rgvarg[1].lVal * 10 + p->rgvarg[0].lVal;
        return S_OK;
      }
      case 2:
        if (flags & DISPATCH_PROPERTYPUT) {
          name = std::u16string(p->rgvarg[0].bstrVal, platform::SysStringLen(p->rgvarg[0].bstrVal));
          return S_OK;
        }
        r->vt = VT_BSTR;
        r->bstrVal = platform::SysAllocStringLen(name.data(), UINT(name.size()));
        return S_OK;
      case 3:
        r->vt = VT_BOOL;
        r->boolVal = VARIANT_TRUE;
        return S_OK;
      case 4:
        r->vt = VT_R8;
        r->dblVal = 0.5;
        return S_OK;
      case 5:
        if (!method) return DISP_E_MEMBERNOTFOUND;
        r->vt = VT_DISPATCH;
        r->pdispVal = this;
        // The result carries its own reference, which the receiver releases. Without it the count
        // would fall below the owner's one.
        AddRef();
        return S_OK;
      case 6: return method ? E_FAIL : DISP_E_MEMBERNOTFOUND;
      case 7: return method ? S_OK : DISP_E_MEMBERNOTFOUND;
      case 8:  // Store(callback): keeps a script function to call later
        if (!method) return DISP_E_MEMBERNOTFOUND;
        if (p->cArgs != 1 || p->rgvarg[0].vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
        stored = p->rgvarg[0].pdispVal;
        // Arguments are only lent for the length of the call, so keeping the function takes a
        // reference. This class does not give it back: the test that calls Store releases it.
        stored->AddRef();
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  // Starts with the owner's own reference, so 1 means that nobody else holds the object.
  ULONG refs = 1;
  int calls = 0;
  std::u16string name = u"host";
  IDispatch* stored = nullptr;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text piles up in debug_, where tests look for a message or for none. The sink captures
    // the fixture, so TearDown has to put the old one back before the fixture is destroyed.
    previous_ = platform::SetDebugOutputSink([this](std::u16string_view t) { debug_ += t; });
  }
  void TearDown() override { platform::SetDebugOutputSink(previous_); }

  // Runs `code` and returns the global `r` as text.
  std::u16string Eval(ScriptEngine& engine, const std::u16string& code) {
    std::u16string error;
    // Code that fails to run fails the test here, with the engine's message; cases that expect an
    // exception therefore catch it in the script.
    EXPECT_TRUE(engine.Execute(code, &error)) << std::string(error.begin(), error.end());
    VARIANT r;
    EXPECT_EQ(engine.CallFunction(u"String", nullptr, 0, &r), S_OK);  // warms the path
    platform::VariantClear(&r);
    // Converted inside the script, so undefined, null and numbers come back as JavaScript spells
    // them. r is a global that outlasts the call: code that does not assign it would show the
    // previous result.
    engine.Execute(u"__r = String(r);");
    return Read(engine, u"__r");
  }
  std::u16string Read(ScriptEngine& engine, const std::u16string& global) {
    VARIANT name;
    Bstr b(global.c_str());
    name = htmltest::VarText(b);
    VARIANT r;
    // The name goes in as an argument and is looked up on `this`, the global object in a plain
    // non-strict call. An undeclared global thus reads as "undefined", where naming it in code
    // would throw.
    EXPECT_EQ(engine.Execute(u"function __get(n){ return String(this[n]); }"), true);
    EXPECT_EQ(engine.CallFunction(u"__get", &name, 1, &r), S_OK);
    std::u16string out = r.vt == VT_BSTR ? std::u16string(r.bstrVal, platform::SysStringLen(r.bstrVal)) : u"?";
    platform::VariantClear(&r);
    return out;
  }

  std::u16string debug_;
  platform::DebugOutputSink previous_;
};

TEST_F(ScriptTest, PageSeesTheDomByName) {
  auto doc = htmltest::Load(
      "<body><div id=a class=k>x<b>y</b></div><table id=t><tr><td>1</td></tr></table>"
      "<select id=s><option>p<option selected>q</select><input id=i type=checkbox></body>");
  ScriptEngine engine(doc.get());
  // The cases share one page and one engine, so their order counts. The inserted row holds 'z',
  // and deleteRow(0) then takes away the row with '1', which is why a later case finds 'z' in the
  // first td. The expando is set through one lookup of 'a' and read through two: 7 + 7 = 14.
  struct Case {
    const char16_t* code;
    const char16_t* expected;
  } cases[] = {
      {u"r = document.getElementById('a').className", u"k"},
      {u"r = document.getElementById('a').tagName", u"DIV"},
      {u"r = document.getElementById('a').innerText", u"xy"},
      {u"r = document.getElementById('a').children.length", u"1"},
      {u"r = document.getElementById('a').childNodes[1].nodeName", u"B"},
      {u"r = document.getElementById('a').parentElement.tagName", u"BODY"},
      {u"r = document.getElementsByTagName('td')[0].innerText", u"1"},
      {u"r = document.getElementById('a') === document.getElementById('a')", u"true"},
      {u"r = document.getElementById('nope')", u"null"},
      {u"var t = document.getElementById('t'); t.insertRow(-1).insertCell(-1).innerText = 'z';"
       u" r = t.rows.length + ':' + t.rows[1].cells[0].innerText",
       u"2:z"},
      {u"document.getElementById('t').deleteRow(0); r = document.getElementById('t').rows.length", u"1"},
      {u"r = document.getElementById('s').selectedIndex + ':' + document.getElementById('s').options.length"
       u" + ':' + document.getElementById('s').options[0].innerText",
       u"1:2:p"},
      {u"var i = document.getElementById('i'); i.checked = true; i.disabled = 1; r = i.checked + ':' + i.disabled",
       u"true:true"},
      {u"var e = document.createElement('span'); e.id = 'n'; e.setAttribute('data-x', 5);"
       u" document.body.appendChild(e); r = document.getElementById('n').getAttribute('data-x')",
       u"5"},
      {u"var d = document.getElementById('a'); d.style.color = 'red'; d.style.width = 12;"
       u" r = d.style.color + ' ' + d.style.width",
       u"red 12px"},
      {u"var d = document.getElementById('a'); d.contentEditable = 'true'; r = d.isContentEditable", u"true"},
      {u"var d = document.getElementById('a'); d.expando = 7; r = d.expando + document.getElementById('a').expando",
       u"14"},
      {u"r = document.getElementById('a').ID", u"a"},  // names without case, as the tables
      {u"r = document.getElementById('a').noSuchMember", u"undefined"},
      // Collections called as functions call their item.
      {u"r = document.all('a').tagName + ':' + document.all.item('t').tagName", u"DIV:TABLE"},
      {u"r = document.getElementsByTagName('td')(0).innerText + ':' + (document.all.length > 10)", u"z:true"},
      {u"r = document.getElementById('s').options(1).innerText + ':' + document.getElementById('s').options.length",
       u"q:2"},
      {u"r = document.all('nope')", u"null"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(engine, c.code), c.expected) << std::string(c.code, c.code + 40);
}

TEST_F(ScriptTest, ExternalValuesAndErrors) {
  auto doc = htmltest::Load("<body></body>");
  // Outside the block, so that it outlives the engine and its count can be read after the
  // teardown.
  External host;
  {
    ScriptEngine engine(doc.get());
    engine.SetExternal(&host);
    EXPECT_EQ(Eval(engine, u"r = external.Add(1, 2)"), u"12");
    EXPECT_EQ(Eval(engine, u"r = external.Name"), u"host");
    EXPECT_EQ(Eval(engine, u"external.Name = 'ünï'; r = external.Name"), u"ünï");
    EXPECT_EQ(host.name, u"ünï");
    // typeof binds tighter than +, so this is "boolean" + true. A VT_BOOL passed on as a plain
    // number would show -1, the value of VARIANT_TRUE.
    EXPECT_EQ(Eval(engine, u"r = typeof external.Flag + external.Flag"), u"booleantrue");
    EXPECT_EQ(Eval(engine, u"r = external.Half * 4"), u"2");
    EXPECT_EQ(Eval(engine, u"r = external.Nothing()"), u"undefined");
    // Each Helper() hands out the host again with one more reference, and Add gives 3 * 10 + 4 =
    // 34. The final count shows whether those references were released.
    EXPECT_EQ(Eval(engine, u"r = external.Helper().Helper().Add(3, 4)"), u"34");
    // x.number is the HRESULT as a signed 32-bit value: 0x80020006 is 2147614726 unsigned, and
    // less 4294967296 that is -2147352570. An unknown member throws on a plain read too, while an
    // unknown member of an element reads as undefined.
    struct Case {
      const char16_t* call;
      const char16_t* number;
    } errors[] = {
        {u"external.Missing()", u"-2147352570"},                                          // DISP_E_UNKNOWNNAME
        {u"external.Missing", u"-2147352570"},     {u"external.Add(1)", u"-2147352562"},  // DISP_E_BADPARAMCOUNT
        {u"external.Add('a', 1)", u"-2147352571"},                                        // DISP_E_TYPEMISMATCH
        {u"external.Fail()", u"-2147467259"},                                             // E_FAIL
    };
    // Without an exception r becomes 'no error', so a call that succeeds cannot pass on a number
    // left in r by the case before.
    for (const auto& e : errors)
      EXPECT_EQ(Eval(engine, std::u16string(u"try { ") + e.call + u"; r = 'no error'; } catch (x) { r = x.number; }"),
                e.number)
          << std::string(e.call, e.call + 12);
  }
  EXPECT_EQ(host.refs, 1u);  // the heap let go of every reference
}

// An external object replaced (or set to none) is let go at once with its proxy, so that its
// owner may destroy it before the engine: a script that kept it, or a method of it, gets an
// error from then on, and the engine's teardown never touches it again.
TEST_F(ScriptTest, AReplacedExternalIsLetGoAtOnce) {
  auto doc = htmltest::Load("<body></body>");
  ScriptEngine engine(doc.get());
  auto host = std::make_unique<External>();
  engine.SetExternal(host.get());
  // add is called without its object and still reaches it: a method read from external stays
  // bound. 1 * 10 + 2 joined with the name gives "12host".
  EXPECT_EQ(Eval(engine, u"var kept = external; var add = kept.Add; r = add(1, 2) + kept.Name"), u"12host");
  EXPECT_GT(host->refs, 1u);
  // kept and add are still live globals here, so the references have to be dropped by this call
  // itself, not by a later garbage collection.
  engine.SetExternal(nullptr);
  EXPECT_EQ(host->refs, 1u) << "the engine holds no reference to the old external object";
  host.reset();  // its owner destroys it while the engine lives on
  EXPECT_EQ(Eval(engine, u"try { kept.Name; r = 'reached' } catch (x) { r = x.name }"), u"ReferenceError");
  EXPECT_EQ(Eval(engine, u"try { add(1, 2); r = 'reached' } catch (x) { r = x.name }"), u"ReferenceError");
  EXPECT_EQ(Eval(engine, u"r = external"), u"null");

  External next;
  engine.SetExternal(&next);
  EXPECT_EQ(Eval(engine, u"r = external.Name"), u"host");
  engine.SetExternal(nullptr);  // `next` goes before the engine
}

// A host object that answers by id and argument count alone, whatever the kind of the
// invoke (as the program's own dispatch tables do): Nothing() takes no argument,
// ShowHelp(topic) one, Version is read. Every invoke is logged as "kind/count".
class KindBlindExternal final : public IDispatch {
 public:
  // Nothing is counted, so the object has to outlive the engine; the test declares it first for
  // that reason.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = riid == IID_IUnknown || riid == IID_IDispatch ? this : nullptr;
    return *p ? S_OK : E_NOINTERFACE;
  }
  HRESULT GetTypeInfoCount(UINT* c) override { return *c = 0, S_OK; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    static const std::map<std::u16string, DISPID> kIds = {{u"Nothing", 1}, {u"ShowHelp", 2}, {u"Version", 3}};
    auto it = kIds.find(names[0]);
    *ids = it == kIds.end() ? DISPID_UNKNOWN : it->second;
    return it == kIds.end() ? DISP_E_UNKNOWNNAME : S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* r, EXCEPINFO*, UINT*) override {
    // Logged before the argument check, so refused invokes show as well. DISPATCH_METHOD is 1 and
    // DISPATCH_PROPERTYGET is 2: "1/2 " is a call with two arguments, "2/0 " a read.
    log += std::to_string(flags) + "/" + std::to_string(p->cArgs) + " ";
    platform::VariantInit(r);
    // Indexed by id; entry 0 only pads, as the ids start at 1. An id outside 1 to 3 must not get
    // here, which holds while callers use only ids that GetIDsOfNames found.
    static const UINT kCounts[] = {0, 0, 1, 0};
    if (p->cArgs != kCounts[id]) return DISP_E_BADPARAMCOUNT;
    if (id == 3) {
      r->vt = VT_I4;
      r->lVal = 7;
    }
    return S_OK;
  }
  std::string log;
};

// A called member is invoked once, as a method, with the arguments as given; a read is
// one property get.
TEST_F(ScriptTest, CalledMembersAreInvokedOnceAsMethods) {
  auto doc = htmltest::Load("<body></body>");
  KindBlindExternal host;
  ScriptEngine engine(doc.get());
  engine.SetExternal(&host);
  // Members are reached by dot, by index, from strict code and inside an array literal. A wrong
  // argument count must arrive as given and be refused by the host, with no second try by the
  // engine.
  struct Case {
    const char16_t* code;
    const char16_t* result;
    const char* invokes;
  } cases[] = {
      {u"r = external.Nothing()", u"undefined", "1/0 "},
      {u"r = external.ShowHelp('a')", u"undefined", "1/1 "},
      {u"try { external.ShowHelp(1, 2); r = 'ran' } catch (x) { r = x.number }", u"-2147352562", "1/2 "},
      {u"try { external.ShowHelp(); r = 'ran' } catch (x) { r = x.number }", u"-2147352562", "1/0 "},
      {u"r = external['Nothing']()", u"undefined", "1/0 "},
      {u"r = (function () { 'use strict'; return external.ShowHelp(3); })()", u"undefined", "1/1 "},
      {u"r = external.Version", u"7", "2/0 "},
      {u"r = [external.Version][0] + 1", u"8", "2/0 "},
  };
  for (const Case& c : cases) {
    host.log.clear();
    EXPECT_EQ(Eval(engine, c.code), c.result) << std::string(c.code, c.code + 30);
    // Compared whole, so an extra probe such as "2/0 1/0 " fails even when the script's result is
    // right; this host would answer a get of Nothing with success.
    EXPECT_EQ(host.log, c.invokes) << std::string(c.code, c.code + 30);
  }
}

TEST_F(ScriptTest, CallingPageFunctions) {
  auto doc = htmltest::Load(
      "<body><script>function twice(a){ return a + a; }"
      "function boom(){ throw new Error('kaput'); } var seen = 0;</script></body>");
  ScriptEngine engine(doc.get());
  engine.RunPageScripts();
  VARIANT arg = htmltest::VarI4(21), r;
  EXPECT_EQ(engine.CallFunction(u"twice", &arg, 1, &r), S_OK);
  // A whole number comes back as VT_I4, not as a double.
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 42);
  Bstr s(u"ab");
  VARIANT text = htmltest::VarText(s);
  // The same function joins strings, so the argument's type survives the way in. The result is a
  // BSTR, which the caller has to clear.
  EXPECT_EQ(engine.CallFunction(u"twice", &text, 1, &r), S_OK);
  EXPECT_EQ(std::u16string(r.bstrVal), u"abab");
  platform::VariantClear(&r);
  // The code tells a missing function from one that throws. Both also leave a message in the debug
  // output, with the function's name or the error's text.
  EXPECT_EQ(engine.CallFunction(u"missing", nullptr, 0, &r), DISP_E_UNKNOWNNAME);
  EXPECT_NE(debug_.find(u"missing"), std::u16string::npos);
  EXPECT_EQ(engine.CallFunction(u"boom", nullptr, 0, &r), html::script::DISP_E_EXCEPTION);
  EXPECT_NE(debug_.find(u"kaput"), std::u16string::npos);
  EXPECT_EQ(r.vt, VT_EMPTY);
}

// The document's script object reaches the same functions by identifier: arguments come
// last first, as Invoke takes them; the object goes with the engine.
TEST_F(ScriptTest, TheDocumentsScriptObjectCallsPageFunctions) {
  auto doc =
      htmltest::Load("<body><script>function join(a, b){ return a + '-' + b; } var notAFunction = 1;</script></body>");
  Com<IDispatch> script;
  ASSERT_EQ(doc->get_Script(script.Out()), S_OK);
  EXPECT_EQ(script.get(), nullptr);  // no engine runs the page
  {
    ScriptEngine engine(doc.get());
    engine.RunPageScripts();
    ASSERT_EQ(doc->get_Script(script.Out()), S_OK);
    ASSERT_NE(script.get(), nullptr);
    DISPID id = 0;
    Bstr name(u"join");
    LPOLESTR names[] = {name};
    ASSERT_EQ(script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    // A global that exists but is no function is refused like a missing name. `none` starts at 0,
    // so finding DISPID_UNKNOWN in it proves that the lookup wrote it.
    for (const char16_t* unknown : {u"missing", u"notAFunction"}) {
      Bstr other(unknown);
      LPOLESTR otherNames[] = {other};
      DISPID none = 0;
      EXPECT_EQ(script->GetIDsOfNames(IID_NULL, otherNames, 1, LOCALE_SYSTEM_DEFAULT, &none), DISP_E_UNKNOWNNAME);
      EXPECT_EQ(none, DISPID_UNKNOWN);
    }
    VARIANT args[2] = {htmltest::VarI4(2), htmltest::VarI4(1)};  // last first
    DISPPARAMS p{args, nullptr, 2, 0};
    VARIANT r;
    ASSERT_EQ(script->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &p, &r, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(r.bstrVal), u"1-2");
    platform::VariantClear(&r);
    // Of the names looked up, only join was given an id, so the next one stands for nothing; the
    // failed lookups must not have used it up.
    EXPECT_EQ(script->Invoke(id + 1, IID_NULL, 0, DISPATCH_METHOD, &p, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    DISPID named = 0;
    // One of the two arguments is marked as named, and the call is refused as a whole.
    DISPPARAMS withNames{args, &named, 2, 1};
    EXPECT_EQ(script->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &withNames, &r, nullptr, nullptr),
              html::script::DISP_E_NONAMEDARGS);
    Com<IDispatch> again;
    ASSERT_EQ(doc->get_Script(again.Out()), S_OK);
    // Asking again gives the same object, not a second one.
    EXPECT_EQ(again.get(), script.get());
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The held reference keeps the object alive but not the engine, so Invoke has to notice that and
  // answer with an error. It must also accept the null result pointer.
  EXPECT_EQ(script->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_UNEXPECTED);
  Com<IDispatch> after;
  ASSERT_EQ(doc->get_Script(after.Out()), S_OK);
  EXPECT_EQ(after.get(), nullptr);
}

TEST_F(ScriptTest, ScriptsOfOtherLanguagesAndSourcesDoNotRun) {
  auto doc = htmltest::Load(
      "<body><script type='text/vbscript'>x</script><script src='http://x/a.js'>var a=1;</script>"
      "<script language='JScript'>var b = 2;</script></body>");
  ScriptEngine engine(doc.get());
  engine.RunPageScripts();
  // The element with a src is passed over whole: its inline text does not run in place of the
  // source, so `a` stays undefined. Skipping is silent, as the empty debug text shows.
  EXPECT_EQ(Read(engine, u"a"), u"undefined");
  EXPECT_EQ(Read(engine, u"b"), u"2");
  EXPECT_TRUE(debug_.empty()) << std::string(debug_.begin(), debug_.end());
}

TEST_F(ScriptTest, InlineAttachedAndPropertyHandlers) {
  auto doc = htmltest::Load(
      "<body><div id=a onclick=\"log += 'inline:' + this.id + ':' + window.event.srcElement.id + ';'\">"
      "<span id=b onclick='return false'>x</span></div>"
      "<script>var log = ''; function h(){ log += 'attached;'; }"
      "document.getElementById('a').attachEvent('onclick', h);"
      "document.getElementById('a').onmouseover = function(){ log += 'over;'; };</script></body>");
  ScriptEngine engine(doc.get());
  engine.RunPageScripts();
  html::Node* a = html::NodeFromInterface(htmltest::ById(doc, u"a").get());
  html::Node* b = html::NodeFromInterface(htmltest::ById(doc, u"b").get());
  html::EventInfo click;
  click.type = u"onclick";
  // Cancelling does not stop the bubbling: the click goes on to the div, where `this` is a while
  // srcElement remains b, hence "inline:a:b". The inline handler runs before the attached one.
  EXPECT_FALSE(html::DispatchEvent(*b, click));  // the span's handler cancelled it
  EXPECT_EQ(Read(engine, u"log"), u"inline:a:b;attached;");
  html::EventInfo over;
  over.type = u"onmouseover";
  html::DispatchEvent(*a, over);
  EXPECT_EQ(Read(engine, u"log"), u"inline:a:b;attached;over;");
  // With h detached only the inline handler is left. Nothing cancels the click this time, so the
  // dispatch returns true, and as it starts at the div both ids are a.
  engine.Execute(u"document.getElementById('a').detachEvent('onclick', h); log = '';");
  EXPECT_TRUE(html::DispatchEvent(*a, click));
  EXPECT_EQ(Read(engine, u"log"), u"inline:a:a;");
}

TEST_F(ScriptTest, WindowEventsAndTimersOnTheTestClock) {
  uint32_t now = 1000;
  // The clock reads `now` by reference, so moving the variable moves the time. It is set before
  // the scripts start their timers, so that these count from 1000, and put back once the engine is
  // gone.
  auto previous = platform::SetMillisecondClock([&] { return now; });
  {
    auto doc = htmltest::Load(
        "<body onload=\"log += 'body;'\"><script>var log = '';"
        "window.attachEvent('onload', function(){ log += 'attached;'; });"
        "window.onload = function(){ log += 'prop;'; };"
        "var t1 = setTimeout(function(){ log += 't50;'; }, 50);"
        "var t2 = setTimeout(\"log += 't10;'\", 10);"
        "var t3 = setTimeout(function(){ log += 'never;'; }, 20); clearTimeout(t3);"
        "var n = 0; var iv = setInterval(function(){ if (++n == 3) clearInterval(iv); }, 5);"
        "</script></body>");
    ScriptEngine engine(doc.get());
    engine.RunPageScripts();
    engine.FireWindowEvent(u"onload");
    // Assigning window.onload does not replace the body's onload attribute: both run, after the
    // attached handler.
    EXPECT_EQ(Read(engine, u"log"), u"attached;prop;body;");
    EXPECT_EQ(engine.NextTimer(now), 5);
    // At 1010 the interval has been due since 1005 and t2 is due just now. The interval's second
    // period is over too, but one pass runs it once, or the count would be 3.
    now += 10;
    EXPECT_EQ(engine.RunTimers(now), 2);  // the interval and the 10 ms timeout
    // 1050 is exactly when t1 is due. The passes from here on give the interval its remaining
    // runs; in the third it clears itself from inside its own callback, and NextTimer then answers
    // -1, as nothing waits.
    now += 40;
    engine.RunTimers(now);
    now += 40;
    engine.RunTimers(now);
    now += 40;
    engine.RunTimers(now);
    EXPECT_EQ(Read(engine, u"log"), u"attached;prop;body;t10;t50;");
    EXPECT_EQ(Read(engine, u"n"), u"3");
    EXPECT_EQ(engine.NextTimer(now), -1);
  }
  platform::SetMillisecondClock(previous);
}

TEST_F(ScriptTest, CloseAndAlertReachTheHost) {
  auto doc = htmltest::Load("<body></body>");
  std::u16string shown;
  // Returns at once, so the script does not wait for a user. It refers to a local, so the old
  // handler is put back before the test ends.
  auto previous = platform::SetMessageBoxHandler([&](std::u16string_view text, std::u16string_view, UINT) {
    shown = text;
    return 1;
  });
  auto engine = std::make_unique<ScriptEngine>(doc.get());
  bool closed = false;
  engine->SetCloseHandler([&] {
    closed = true;
    engine.reset();  // the browser destroys its window, and the heap with it
  });
  // close() comes from inside a function, with a script still to finish, and the handler destroys
  // the engine. Execute has to return from that in good order; after it only the test's own locals
  // are looked at.
  engine->Execute(u"alert('hi ' + 1); function f(){ close(); } f(); var after = 1;");
  platform::SetMessageBoxHandler(previous);
  EXPECT_EQ(shown, u"hi 1");
  EXPECT_TRUE(closed);
  EXPECT_EQ(engine, nullptr);
}

TEST_F(ScriptTest, FunctionsHandedToTheHostOutliveNothing) {
  auto doc = htmltest::Load("<body></body>");
  External host;
  {
    ScriptEngine engine(doc.get());
    engine.SetExternal(&host);
    engine.Execute(u"var got = 0; external.Store(function(a, b){ got = a + b; return 'ok'; });");
    ASSERT_NE(host.stored, nullptr);
    VARIANT args[2] = {htmltest::VarI4(2), htmltest::VarI4(5)};  // last first
    DISPPARAMS p{args, nullptr, 2, 0};
    VARIANT r;
    // DISPID_VALUE calls the function itself. 'ok' is its return value, and 5 + 2 = 7 in `got`
    // shows that its body changed the page's own global.
    EXPECT_EQ(host.stored->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &p, &r, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(r.bstrVal), u"ok");
    platform::VariantClear(&r);
    EXPECT_EQ(Read(engine, u"got"), u"7");
  }
  // The page is gone: the function answers, without a crash, that it cannot run.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(host.stored->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            E_UNEXPECTED);
  // Gives back the reference that Store took, which has to work with the engine already gone.
  host.stored->Release();
}

TEST_F(ScriptTest, ReadyStateAndTablesByName) {
  auto doc = htmltest::Load("<body><p id=p>t</p></body>");
  VARIANT r;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(doc->Invoke(-525, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr), S_OK);
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 4);
  auto p = htmltest::ById(doc, u"p");
  DISPID id = 0;
  // Capitals on purpose: the element's names are found without regard to case, unlike those in
  // External's table.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"INNERTEXT")};
  ASSERT_EQ(p->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(p->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(r.bstrVal), u"t");
  platform::VariantClear(&r);
  LPOLESTR bad[] = {const_cast<LPOLESTR>(u"nonesuch")};
  EXPECT_EQ(p->GetIDsOfNames(IID_NULL, bad, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // id still held the member found before; a failed lookup has to overwrite it, so that the old id
  // is not used by mistake.
  EXPECT_EQ(id, DISPID_UNKNOWN);
  LPOLESTR click[] = {const_cast<LPOLESTR>(u"click")};
  ASSERT_EQ(p->GetIDsOfNames(IID_NULL, click, 1, 0, &id), S_OK);
  // click is a method only: a get is refused for its kind, and the call below for an argument it
  // does not take.
  EXPECT_EQ(p->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  VARIANT extra = htmltest::VarI4(1);
  DISPPARAMS one{&extra, nullptr, 1, 0};
  EXPECT_EQ(p->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &one, &r, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
}

}  // namespace
