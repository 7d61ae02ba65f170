#pragma once
// The scripts of our own pages, run by Duktape over the engine's IDispatch tables: one heap
// per document, made with the engine and destroyed with it (after the page's "onunload").
// Scripts reach the page only through GetIDsOfNames and Invoke, so they see exactly the
// members the C++ side sees; `window.external` is the host's object, reached the same way.
//
// What runs here is decided by the browser: only pages we made ourselves (see
// browser/HtmlBrowser.h for the trust rules). Duktape, as Debian builds it, has no
// execution time-out, so a script that loops for ever cannot be stopped; the heap is held to
// kMemoryLimit bytes, beyond which an allocation fails as a catchable RangeError.
// Scripts have no file, network or process access: the globals are the language's own
// plus those listed at ScriptEngine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/html/mshtml/MsHtml.h"

namespace html::script {

class ScriptEngine {
 public:
  static constexpr size_t kMemoryLimit = 64u << 20;

  // Globals: window (the global object itself, also `self`), document, external, event,
  // alert (through the message box of platform/base), setTimeout, setInterval,
  // clearTimeout, clearInterval, close, attachEvent and detachEvent (window events).
  explicit ScriptEngine(IHTMLDocument2* document);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // The object scripts see as window.external (null: reading it gives null).
  void SetExternal(IDispatch* external);
  // What window.close() does (the browser destroys its window).
  void SetCloseHandler(std::function<void()> handler);
  // Told each time a script sets a timer (the host then asks NextTimer when to run them).
  void SetTimerHandler(std::function<void()> handler);

  // Runs code in the page's global scope. False when it throws (or fails to compile); the
  // error text goes to `error` and to the debug sink.
  bool Execute(std::u16string_view code, std::u16string* error = nullptr);
  // Runs the SCRIPT elements of the document in source order: those without a type or
  // language, or of a JavaScript/JScript kind; a script with "src" is not fetched.
  void RunPageScripts();
  // Calls the global function `name` with `count` arguments (in call order). S_OK with the
  // result in *result (may be null); DISP_E_UNKNOWNNAME when there is no such function,
  // DISP_E_EXCEPTION when it throws, the error text written to the debug sink either way.
  HRESULT CallFunction(std::u16string_view name, const VARIANT* args, UINT count, VARIANT* result);
  // Fires a window event ("onload", "onunload"): handlers attached to the window, the
  // global onxxx function and the BODY's inline attribute, in that order.
  void FireWindowEvent(std::u16string_view name);

  // Runs the timers due at `now` (milliseconds of platform::TimeGetTime), earliest first,
  // each at most once per call; returns how many ran.
  int RunTimers(uint32_t now);
  // Milliseconds from `now` to the next timer, 0 if one is due; -1 when none is set.
  long NextTimer(uint32_t now) const;
  // The same over every live engine of the thread (every page that can still run a script):
  // what a wait for a page asks to know whether anything is left to run.
  static long NextTimerOfAnyPage(uint32_t now);
  // How many times the program has run page script (Execute and CallFunction) on this
  // thread: what a test of a program at rest reads before and after a quiet spell.
  static uint64_t HostCallsForTesting();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);

}  // namespace html::script
