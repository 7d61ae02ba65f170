#pragma once
// What the fuzz targets share: reading a structured input piece by piece, text forms of
// the input, a private scratch folder for targets that go through files, and the check
// that ends a run.
//
// Linked into every target (FuzzSupport.cpp), the assertion handler of the system is
// replaced: a failed MASSERT aborts the run instead of answering "No" and going on, so
// that an input which breaks an invariant counts as a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Com.h"

namespace fuzz {

// Aborts with the message when the condition does not hold: a property the target checks
// was broken by the input.
#define FUZZ_CHECK(cond)                                         \
  do {                                                           \
    if (!(cond)) ::fuzz::CheckFailed(#cond, __FILE__, __LINE__); \
  } while (0)
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

// For targets whose code reports damaged input through MASSERT by design (the forms check
// their templates that way): a failed assertion then answers "No", as the headless
// default does, and the run goes on. Call it at the start of each input.
void ToleratePreconditionAsserts();

// The input as bytes of narrow text (NULs kept).
inline std::string Bytes(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
// The input as UTF-16, two bytes a unit, low byte first; an odd last byte is dropped.
std::u16string Utf16(const uint8_t* data, std::size_t size);
// The text up to its first NUL, as callers that take C strings see it.
std::u16string UpToNul(std::u16string text);
std::string UpToNul(std::string text);

// The text with each "{0}" to "{9}" replaced by the braced GUID text of that entry of the
// list (the digit taken modulo its size), so that inputs can name objects that exist only
// at run time; the text unchanged for an empty list.
std::u16string WithGuids(std::u16string text, const std::vector<GUID>& guids);

// Reads a structured input from the front: selector bytes and numbers first, then
// NUL-separated texts, then the rest. Past the end everything reads as zero or empty.
class Reader {
 public:
  Reader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  uint8_t Byte();
  uint32_t Number();  // four bytes, low first
  bool Bool() { return Byte() & 1; }
  // The bytes up to the next NUL (which is consumed) or the end.
  std::string Text();
  std::string Rest();
  std::size_t Left() const { return m_size - m_position; }

 private:
  const uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
};

// A folder of this process for files a target writes, created on first use (0700, below
// the system's temporary folder) and removed when the process ends; ends with '/'.
const std::string& ScratchFolder();
// Writes the bytes to the file (replacing it); false when it cannot be written.
bool WriteFile(const std::string& path, std::string_view bytes);

}  // namespace fuzz
