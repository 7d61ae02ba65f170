/*
 * Gives message boxes, debugger text and the millisecond clock replaceable handlers, and reads or
 * changes the floating-point control state. One mutex guards the three handlers: a setter swaps
 * its handler under the lock, while a user copies it under the lock and calls the copy after
 * release. An empty handler selects the built-in behaviour, stderr for texts and the steady clock
 * for time. The control word functions come in an x86 and a general form; they take no lock
 * because the state belongs to the calling thread.
 */
#include "platform/base/Diagnostics.h"

#include <cfenv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/base/Utf.h"

namespace platform {
namespace {

std::mutex g_mutex;

// A function-local static is built on first use, so a setter that runs during another file's
// static initialisation still finds a constructed handler.
MessageBoxHandler& BoxHandler() {
  static MessageBoxHandler handler;
  return handler;
}

DebugOutputSink& OutputSink() {
  static DebugOutputSink sink;
  return sink;
}

MillisecondClock& ClockSource() {
  static MillisecondClock clock;
  return clock;
}

int HeadlessMessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) {
  std::string line = ToUtf8(caption) + ": " + ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // The low four bits select the button set, so MB_YESNO with MB_ICONQUESTION (0x0024) masks to
  // 0x0004 and answers IDNO.
  switch (flags & 0x000F) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDNO;
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(g_mutex);
  MessageBoxHandler old = std::move(BoxHandler());
  BoxHandler() = std::move(handler);
  return old;
}

int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) {
  MessageBoxHandler handler;
  {
    std::lock_guard lock(g_mutex);
    // Calling a copy outside the lock lets a handler install another one without deadlocking on
    // the non-recursive mutex. A replaced handler may therefore still be running when the setter
    // returns.
    handler = BoxHandler();
  }
  return handler ? handler(text, caption, flags) : HeadlessMessageBox(text, caption, flags);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
  std::lock_guard lock(g_mutex);
  DebugOutputSink old = std::move(OutputSink());
  OutputSink() = std::move(sink);
  return old;
}

void OutputDebugText(std::u16string_view text) {
  DebugOutputSink sink;
  {
    std::lock_guard lock(g_mutex);
    sink = OutputSink();
  }
  if (sink) {
    sink(text);
    return;
  }
  std::string bytes = ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      // "TracerPid:" is ten characters long, so parsing starts just after it; strtol skips the
      // white space, and 0 means that no process is tracing.
      return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
  }
  return false;
}

void DebugBreak() {
  if (IsDebuggerAttached()) {
    std::raise(SIGTRAP);
  } else {
    static const char kNote[] = "debug break requested; no debugger attached\n";
    std::fwrite(kNote, 1, sizeof kNote - 1, stderr);
  }
}

uint32_t TimeGetTime() {
  MillisecondClock clock;
  {
    std::lock_guard lock(g_mutex);
    clock = ClockSource();
  }
  if (clock) return clock();
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits: 4294967297 ms reads as 1. Intervals stay right across the wrap
  // when subtracted as uint32_t.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

MillisecondClock SetMillisecondClock(MillisecondClock clock) {
  std::lock_guard lock(g_mutex);
  MillisecondClock old = std::move(ClockSource());
  ClockSource() = std::move(clock);
  return old;
}

#if defined(__i386__) || defined(__x86_64__)

uint16_t GetFpuControlWord() {
  uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}

void SetFpuControlWord(uint16_t value, uint16_t mask) {
  uint16_t cw = static_cast<uint16_t>((GetFpuControlWord() & ~mask) | (value & mask));
  __asm__ __volatile__("fldcw %0" : : "m"(cw));
  // Mirror exception masks and rounding into MXCSR: doubles are computed by SSE here.
  uint32_t mxcsr;
  __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
  const uint32_t excMask = (cw & 0x3Fu) << 7;           // x87 bits 0-5 -> MXCSR bits 7-12
  const uint32_t rounding = ((cw >> 10) & 0x3u) << 13;  // x87 bits 10-11 -> MXCSR bits 13-14
  // For a control word of 0x0F7F, excMask is 0x1F80 and rounding is 0x6000; the other MXCSR bits
  // keep their values.
  mxcsr = (mxcsr & ~((0x3Fu << 7) | (0x3u << 13))) | excMask | rounding;
  mxcsr &= ~0x3Fu;  // clear sticky exception flags
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

#else

// Without an x87 unit the control word is synthesised from the floating-point
// environment: exception masks from the trapping state, rounding from fegetround.
uint16_t GetFpuControlWord() {
  // The bits set here and 0x02 below are reported whatever was last set. With no traps enabled and
  // rounding to nearest the result is 0x133F.
  uint16_t cw = 0x0300 | 0x1000;
  int excepts = fegetexcept();
  if (!(excepts & FE_INVALID)) cw |= 0x01;
  cw |= 0x02;
  if (!(excepts & FE_DIVBYZERO)) cw |= 0x04;
  if (!(excepts & FE_OVERFLOW)) cw |= 0x08;
  if (!(excepts & FE_UNDERFLOW)) cw |= 0x10;
  if (!(excepts & FE_INEXACT)) cw |= 0x20;
  switch (fegetround()) {
    case FE_DOWNWARD: cw |= 0x0400; break;
    case FE_UPWARD: cw |= 0x0800; break;
    case FE_TOWARDZERO: cw |= 0x0C00; break;
    default: break;
  }
  return cw;
}

void SetFpuControlWord(uint16_t value, uint16_t mask) {
  uint16_t cw = static_cast<uint16_t>((GetFpuControlWord() & ~mask) | (value & mask));
  // feenableexcept only adds traps, so all are dropped first; otherwise an exception that cw masks
  // would stay enabled.
  fedisableexcept(FE_ALL_EXCEPT);
  int enable = 0;
  if (!(cw & 0x01)) enable |= FE_INVALID;
  if (!(cw & 0x04)) enable |= FE_DIVBYZERO;
  if (!(cw & 0x08)) enable |= FE_OVERFLOW;
  if (!(cw & 0x10)) enable |= FE_UNDERFLOW;
  if (!(cw & 0x20)) enable |= FE_INEXACT;
  if (enable) feenableexcept(enable);
  // Indexed by bits 10-11 in the order GetFpuControlWord reports them: 0x0800 gives index 2,
  // FE_UPWARD.
  static const int kRound[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  fesetround(kRound[(cw >> 10) & 3]);
  feclearexcept(FE_ALL_EXCEPT);
}

#endif

}  // namespace platform
