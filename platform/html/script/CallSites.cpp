#include "platform/html/script/CallSites.h"

#include <cstdint>
#include <cstring>

namespace html::script {

namespace {

// A dump (duk_dump_function) opens with a marker byte and the function's header: counts of
// instructions, constants and inner functions, registers and arguments, two line numbers
// and the flags; the instructions follow, each four bytes, big-endian, opcode lowest.
constexpr unsigned char kDumpMarker = 0xBF;
constexpr size_t kDumpHeader = 1 + 4 + 4 + 4 + 2 + 2 + 4 + 4 + 4;

uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The opcode of instruction `pc` of the compiled function at `idx`, or -1. The dump is
// kept on the function (a hidden property), made once.
int OpcodeAt(duk_context* ctx, duk_idx_t idx, duk_uint_t pc) {
  idx = duk_normalize_index(ctx, idx);
  if (!duk_get_prop_string(ctx, idx, DUK_HIDDEN_SYMBOL("lvcode"))) {
    duk_pop(ctx);
    duk_dup(ctx, idx);
    duk_dump_function(ctx);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, idx, DUK_HIDDEN_SYMBOL("lvcode"));
  }
  duk_size_t size = 0;
  auto* bytes = static_cast<const unsigned char*>(duk_get_buffer_data(ctx, -1, &size));
  int op = -1;
  if (bytes && size >= kDumpHeader && bytes[0] == kDumpMarker) {
    uint32_t count = ReadU32(bytes + 1);
    if (pc < count && kDumpHeader + (size_t(pc) + 1) * 4 <= size)
      op = int(ReadU32(bytes + kDumpHeader + size_t(pc) * 4) & 0xFF);
  }
  duk_pop(ctx);
  return op;
}

// The opcode the function below the running trap is at; -1 when that is no script
// function (C code reading a property).
int CallerOpcode(duk_context* ctx) {
  duk_inspect_callstack_entry(ctx, -2);
  if (!duk_is_object(ctx, -1)) {
    duk_pop(ctx);
    return -1;
  }
  duk_get_prop_string(ctx, -1, "function");
  duk_get_prop_string(ctx, -2, "pc");
  duk_uint_t pc = duk_get_uint(ctx, -1);
  duk_pop(ctx);
  int op = duk_is_ecmascript_function(ctx, -1) ? OpcodeAt(ctx, -1, pc) : -1;
  duk_pop_2(ctx);
  return op;
}

// The probe: its trap answers every read with a function and notes the caller's opcode,
// as a call's ("c...") or as a plain read's (any other name).
struct Probe {
  std::bitset<256> calls, reads;
  bool failed = false;
};

duk_ret_t ProbeGet(duk_context* ctx) {
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, DUK_HIDDEN_SYMBOL("probe"));
  auto* probe = static_cast<Probe*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  const char* key = duk_is_string(ctx, 1) ? duk_get_string(ctx, 1) : "";
  int op = CallerOpcode(ctx);
  if (op < 0)
    probe->failed = true;
  else
    (key[0] == 'c' ? probe->calls : probe->reads).set(size_t(op));
  duk_push_c_function(
      ctx, [](duk_context*) -> duk_ret_t { return 0; }, DUK_VARARGS);
  return 1;
}

constexpr const char* kProbeScript =
    "(function (p) {"
    "  var k = 'ck', r = 'rk', x;"
    "  x = p.r; x = p[r]; x = p['r' + k]; p.c(); p[k](); p['c' + k](1, 2); x = p.r.length;"
    "  (function () { 'use strict'; x = p.r; x = p[r]; p.c(); p[k](); })();"
    "})";

duk_ret_t RunProbe(duk_context* ctx, void* data) {
  duk_push_string(ctx, kProbeScript);
  duk_eval(ctx);
  duk_push_object(ctx);  // the target
  duk_push_object(ctx);  // the handler
  duk_push_c_function(ctx, ProbeGet, 3);
  duk_push_pointer(ctx, data);
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("probe"));
  duk_put_prop_string(ctx, -2, "get");
  duk_push_proxy(ctx, 0);
  duk_call(ctx, 1);
  return 0;
}

}  // namespace

void CallSites::Learn(duk_context* ctx) {
  Probe probe;
  bool ran = duk_safe_call(ctx, RunProbe, &probe, 0, 1) == DUK_EXEC_SUCCESS;
  duk_pop(ctx);
  known_ = ran && !probe.failed && probe.calls.any() && (probe.calls & probe.reads).none();
  callOps_ = known_ ? probe.calls : std::bitset<256>();
}

bool CallSites::IsCallee(duk_context* ctx) const {
  if (!known_) return false;
  int op = CallerOpcode(ctx);
  return op >= 0 && callOps_.test(size_t(op));
}

}  // namespace html::script
