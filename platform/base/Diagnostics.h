#pragma once
// Process facilities behind the developer checks: the message box that an assertion
// shows, the debugger output, the debugger break, the millisecond clock and the
// floating-point control state.
//
// Headless by default: the message box writes its text to stderr and answers IDNO, the
// debugger output goes to stderr. Programs with a user interface and tests replace them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

// Buttons and icon of a message box, as the MB_ flags of Windows.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_TASKMODAL = 0x2000;

// Shows a message box (text, caption, MB_ flags) and returns the ID of the button chosen.
using MessageBoxHandler = std::function<int(std::u16string_view text, std::u16string_view caption, UINT flags)>;

// Installs a handler and returns the previous one; an empty handler restores the default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT flags);

// Debugger output (OutputDebugString). The sink receives the text as given; no line
// break is added.
using DebugOutputSink = std::function<void(std::u16string_view text)>;
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
void OutputDebugText(std::u16string_view text);

// Breaks into the debugger when one is attached; otherwise notes it on stderr and goes on.
void DebugBreak();
bool IsDebuggerAttached();

// The system's millisecond clock (timeGetTime): milliseconds on a steady clock, wrapping
// at 2^32. Tests may replace the source.
uint32_t TimeGetTime();
using MillisecondClock = std::function<uint32_t()>;
MillisecondClock SetMillisecondClock(MillisecondClock clock);

// Floating-point control state. On x86 the x87 control word is the reference; the SSE
// state that carries double arithmetic on x86-64 follows it (all exceptions masked,
// round to nearest).
uint16_t GetFpuControlWord();
// Replaces the bits of `mask` in the control word by those of `value`.
void SetFpuControlWord(uint16_t value, uint16_t mask);

}  // namespace platform
