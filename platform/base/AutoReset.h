#pragma once
// Sets a variable for the length of a scope and gives it back its earlier value when the
// scope ends, also through an exception. Re-entrance guards, "busy" flags and passes that
// hold a setting while they run use it in place of restoring by hand at every exit:
//
//   if (m_tracking) return;
//   const platform::AutoReset busy(m_tracking, true);
//
// The variable must outlive the guard. Neither copied nor moved.

#include <utility>

namespace platform {

template <class T>
class [[nodiscard]] AutoReset {
 public:
  AutoReset(T& variable, T value) : m_variable(variable), m_earlier(std::exchange(variable, std::move(value))) {}
  ~AutoReset() { m_variable = std::move(m_earlier); }
  AutoReset(const AutoReset&) = delete;
  AutoReset& operator=(const AutoReset&) = delete;

 private:
  T& m_variable;
  T m_earlier;
};

}  // namespace platform
