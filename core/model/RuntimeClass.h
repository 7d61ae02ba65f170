#pragma once
// The registration record of one persistent class: class GUID, class GUID text and the
// function that makes a new object of the class. Constructing a record registers it with
// the runtime manager; every persistent class has one, a static object of its source unit
// (see IMPLEMENT_PERSIST_CLASS in core/model/Persist.h).

#include <string>

#include "platform/base/Com.h"
#include "platform/base/Utf.h"

class CPersistBase;

class CRuntimeClass {
 public:
  using CreateFunction = CPersistBase* (*)();

  CRuntimeClass(GUID guid, const char* guidText, CreateFunction create);
  CRuntimeClass(const CRuntimeClass&) = delete;
  CRuntimeClass& operator=(const CRuntimeClass&) = delete;

  const GUID& GetGuid() const { return m_guid; }
  const std::string& GetGuidText() const { return m_guidText; }
  CPersistBase* CreateObject() const { return m_create(); }

 private:
  GUID m_guid;
  std::string m_guidText;
  CreateFunction m_create;
};

// The GUID of a 36-character class GUID text (8-4-4-4-12 hexadecimal digits of either
// case, no braces). Used at compile time, where a malformed text does not compile.
constexpr GUID ParseClassGuid(const char* text) {
  auto digit = [](char c) -> unsigned {
    const int value = platform::HexDigitValue(static_cast<unsigned char>(c));
    if (value < 0) throw "class GUID text: not a hexadecimal digit";
    return unsigned(value);
  };
  unsigned pos = 0;
  auto read = [&](int digits) {
    unsigned long long value = 0;
    for (int i = 0; i < digits; ++i) value = (value << 4) | digit(text[pos++]);
    return value;
  };
  auto dash = [&] {
    if (text[pos++] != '-') throw "class GUID text: '-' expected";
  };
  GUID g{};
  g.Data1 = static_cast<uint32_t>(read(8));
  dash();
  g.Data2 = static_cast<uint16_t>(read(4));
  dash();
  g.Data3 = static_cast<uint16_t>(read(4));
  dash();
  g.Data4[0] = static_cast<uint8_t>(read(2));
  g.Data4[1] = static_cast<uint8_t>(read(2));
  dash();
  for (int i = 2; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(read(2));
  if (text[pos] != '\0') throw "class GUID text: too long";
  return g;
}
