/*
 * Helps debugging with an assertion box that can end in an exception, a stopwatch that writes
 * elapsed seconds to the debug output, and two calls on the floating-point control word. The
 * stopwatch keeps its start and its last check apart, so a check reports the time since the one
 * before and destruction reports the whole span. The free timer functions drive one shared
 * stopwatch held in a global pointer.
 */
#include "groundwork/DebugHelper.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/base/Utf.h"

namespace {

// Texts are composed in growing strings: a long condition or path is never cut.
std::string Compose(const char* condition, const char* file, int line, const char* middle, const char* lineSep) {
  std::string text = condition ? condition : "";
  text += middle;
  text += file ? file : "";
  text += lineSep;
  text += std::to_string(line);
  return text;
}

}  // namespace

// MB_DEFBUTTON2: the second button, No, is the one Enter presses.
constexpr UINT kDefaultButtonNo = 0x0100;

int DebugHlpr_MASSERT(const char* condition, const char* file, int line) {
  std::string block = "Condition: ";
  block += condition ? condition : "";
  block += " \nFile: ";
  block += file ? file : "";
  block += " \nLine: ";
  block += std::to_string(line);
  std::string message = block + "\n\nPress [Y]es to terminate, [N]o to continue or [C]ancel to Debug";

  // No is the default: a key pressed while the box comes up goes on with the program rather
  // than ending it.
  int answer = platform::ShowMessageBox(
      platform::FromUtf8(message), u"MASSERT",
      platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION | platform::MB_TASKMODAL | kDefaultButtonNo);
  if (answer == IDYES) {
    throw std::runtime_error(Compose(condition, file, line, " failed - ", "/"));
  }
  // Any answer other than Yes and Cancel counts as No, so the program goes on.
  return answer == IDCANCEL ? IDCANCEL : IDNO;
}

CDisplayExecuteTime::CDisplayExecuteTime(const char16_t* name)
    : m_start(platform::TimeGetTime()), m_lastCheck(m_start) {
  if (name) {
    m_prefix = name;
    m_prefix += u": ";
  }
}

CDisplayExecuteTime::~CDisplayExecuteTime() { Output(u"end", static_cast<int32_t>(platform::TimeGetTime() - m_start)); }

void CDisplayExecuteTime::Check(const char16_t* label) {
  const uint32_t now = platform::TimeGetTime();
  // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to 4
  // gives 10.
  Output(label, static_cast<int32_t>(now - m_lastCheck));
  m_lastCheck = now;
}

// With the name "Load", the label "parse" and 1500 milliseconds the line reads "Load: < parse >
// :time[ 1.5 ]".
void CDisplayExecuteTime::Output(const char16_t* label, int32_t milliseconds) {
  // A wide stream's default: general notation with six significant digits.
  char digits[32];
  auto res = std::to_chars(digits, digits + sizeof digits, milliseconds * 0.001, std::chars_format::general, 6);
  std::u16string text = m_prefix;
  text += u"< ";
  if (label) text += label;
  text += u" > :time[ ";
  for (const char* p = digits; p != res.ptr; ++p) text.push_back(static_cast<char16_t>(*p));
  text += u" ]";
  platform::OutputDebugText(text);
}

namespace {
CDisplayExecuteTime* g_stopwatch = nullptr;
}

void DebugStartTimer(const char16_t* name) {
  // A start while the stopwatch runs is ignored: the first name and start time stand.
  if (!g_stopwatch) g_stopwatch = new CDisplayExecuteTime(name);
}

void DebugEndTimer() {
  if (g_stopwatch) {
    // Deleting writes the "end" line. Clearing the pointer makes a second end do nothing and lets
    // a later start create a new stopwatch.
    delete g_stopwatch;
    g_stopwatch = nullptr;
  }
}

namespace groundwork {

// The value 0x137F has 3 in bits 8 and 9, which DiagnoseFPU reports as 64 bits.
void ResetFPU() { platform::SetFpuControlWord(0x137F, 0x1F3F); }

void DiagnoseFPU() {
  const uint16_t cw = platform::GetFpuControlWord();
  int bits;
  // Bits 8 and 9 select the precision: 0x027F has 2 there and is reported as 53 bits. The value 1
  // shares the default with 3.
  switch ((cw >> 8) & 3) {
    case 0: bits = 24; break;
    case 2: bits = 53; break;
    default: bits = 64; break;
  }
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "FPU state: 0x%08x, precision: %i bits", static_cast<unsigned>(cw), bits);
  platform::OutputDebugText(platform::FromUtf8(buffer));
}

}  // namespace groundwork
