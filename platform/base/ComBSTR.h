#pragma once
// ATL::CComBSTR: the owning holder of one automation string. Null stands for the empty
// string; copies are deep (embedded NULs kept) and the string is freed with the holder.

#include <utility>

#include "platform/base/Com.h"

namespace ATL {

class CComBSTR {
 public:
  CComBSTR() = default;
  // A copy of the NUL-terminated text; null gives the null string.
  CComBSTR(const OLECHAR* text) : m_str(platform::SysAllocString(text)) {}  // NOLINT: ATL converts implicitly
  CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
  CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
  CComBSTR& operator=(const CComBSTR& other) {
    if (this != &other) Attach(other.Copy());
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != &other) Attach(std::exchange(other.m_str, nullptr));
    return *this;
  }
  CComBSTR& operator=(const OLECHAR* text) {
    Attach(platform::SysAllocString(text));
    return *this;
  }
  ~CComBSTR() { platform::SysFreeString(m_str); }

  operator BSTR() const { return m_str; }  // NOLINT: the string itself, as ATL hands it out
  // The length in characters; 0 for the null string.
  UINT Length() const { return platform::SysStringLen(m_str); }
  // A new copy that the caller owns (null for the null string).
  BSTR Copy() const { return m_str ? platform::SysAllocStringLen(m_str, platform::SysStringLen(m_str)) : nullptr; }
  // Frees the string and holds `text` instead (taking ownership).
  void Attach(BSTR text) {
    if (text == m_str) return;
    platform::SysFreeString(m_str);
    m_str = text;
  }
  // Gives up the string to the caller.
  BSTR Detach() { return std::exchange(m_str, nullptr); }
  void Empty() { Attach(nullptr); }

  BSTR m_str = nullptr;
};

}  // namespace ATL
