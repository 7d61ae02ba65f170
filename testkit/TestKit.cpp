/*
 * Each scoped object installs a replacement platform hook on construction and puts the previous
 * one back on destruction. Nested scopes of one kind must therefore end in reverse order.
 */
#include "testkit/TestKit.h"

#include "platform/base/Utf.h"

namespace lvtest {

std::string Utf8(std::u16string_view text) { return platform::ToUtf8(text); }

ScopedMessageBoxAnswer::ScopedMessageBoxAnswer(int answer) {
  m_previous =
      platform::SetMessageBoxHandler([this, answer](std::u16string_view text, std::u16string_view caption, UINT flags) {
        // The views are copied into strings, as the record outlives the call.
        m_shown.push_back({std::u16string(text), std::u16string(caption), flags});
        return answer;
      });
}

ScopedMessageBoxAnswer::~ScopedMessageBoxAnswer() { platform::SetMessageBoxHandler(std::move(m_previous)); }

ScopedDebugOutput::ScopedDebugOutput() {
  m_previous = platform::SetDebugOutputSink([this](std::u16string_view text) { m_lines.emplace_back(text); });
}

ScopedDebugOutput::~ScopedDebugOutput() { platform::SetDebugOutputSink(std::move(m_previous)); }

ScopedManualClock::ScopedManualClock(uint32_t start) : m_now(start) {
  // Captures the object, not the start value, so each reading returns the current m_now.
  m_previous = platform::SetMillisecondClock([this] { return m_now; });
}

ScopedManualClock::~ScopedManualClock() { platform::SetMillisecondClock(std::move(m_previous)); }

}  // namespace lvtest
