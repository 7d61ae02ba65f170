#pragma once
// Developer checks shared by every deliverable: the assertion MASSERT, the stopwatch that
// writes elapsed times to the debugger output, and the floating-point control helpers.

#include <cstdint>
#include <string>

#include "platform/base/Diagnostics.h"
#include "platform/base/WinTypes.h"

// Asks what to do about a failed check. Returns IDNO (go on) or IDCANCEL (break into the
// debugger); on Yes it throws std::runtime_error("<condition> failed - <file>/<line>").
int DebugHlpr_MASSERT(const char* condition, const char* file, int line);

// The check stays active in every build. Unreachable branches are written as
// MASSERT(!"name of the case").
#define MASSERT(cond)                                                                       \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      if (DebugHlpr_MASSERT(#cond, __FILE__, __LINE__) == IDCANCEL) platform::DebugBreak(); \
    }                                                                                       \
  } while (0)

// Writes elapsed times to the debugger output: "<prefix>< label > :time[ seconds ]".
class CDisplayExecuteTime {
 public:
  explicit CDisplayExecuteTime(const char16_t* name);
  ~CDisplayExecuteTime();
  CDisplayExecuteTime(const CDisplayExecuteTime&) = delete;
  CDisplayExecuteTime& operator=(const CDisplayExecuteTime&) = delete;

  // Writes the time since construction or the previous Check, then restarts that interval.
  void Check(const char16_t* label);
  void Output(const char16_t* label, int32_t milliseconds);

 private:
  uint32_t m_start;
  uint32_t m_lastCheck;
  std::u16string m_prefix;
};

// The process-wide stopwatch: the first start wins; the end writes its "end" line.
void DebugStartTimer(const char16_t* name);
void DebugEndTimer();

namespace groundwork {

// Masks every floating-point exception, selects 64-bit precision, round to nearest and
// affine infinity (x87 control word 0x137F under the mask 0x1F3F).
void ResetFPU();
// Writes "FPU state: 0x%08x, precision: %i bits" to the debugger output.
void DiagnoseFPU();

}  // namespace groundwork
