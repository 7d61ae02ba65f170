#pragma once
// Whether a property read of a script is the callee of a call ("o.m()", "o[k]()"), asked from inside a Proxy's get
// trap. Duktape reads a callee through call-setup instructions of its own, and a trap can see which instruction its
// caller is at (the call stack's program counter and the function's bytecode dump). Which opcodes set up calls is
// learnt once per heap from a probe script, so no opcode numbers of a Duktape version are written here; when the probe
// gives no clear answer, no read counts as a callee and the reads behave as before.

#include <duktape.h>

#include <bitset>

namespace html::script {

class CallSites {
 public:
  // Learns the call-setup opcodes of `ctx`'s heap; run once, before any page script.
  void Learn(duk_context* ctx);
  // True when the get trap running on `ctx` reads the callee of a call. The trap must be
  // the innermost function of the call stack.
  bool IsCallee(duk_context* ctx) const;

 private:
  std::bitset<256> callOps_;
  bool known_ = false;
};

}  // namespace html::script
