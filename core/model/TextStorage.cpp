/*
 * Turns each value of a persistent object into a space-terminated token and parses the tokens back
 * in the same order. The value writers format into a local buffer and end in Put; the readers are
 * built on TakeWord, TakeInteger and TakeBytes. Both sides work on the stream's buffer directly
 * and get it through Buffer, so a stream that has failed is refused before the next access. A
 * reader must consume the one separator after its token, because counted bytes and NextToken start
 * at the very next character. Text and blocks are returned from members that later reads
 * overwrite.
 */
#include "core/model/TextStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <stdexcept>
#include <streambuf>
#include <vector>

#include "core/model/PersistError.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"

namespace {

// Large blocks are read in pieces, so that a size that the text cannot back allocates
// no more than the text holds.
constexpr std::size_t kBlockPiece = std::size_t(1) << 20;

constexpr int kEof = std::char_traits<char>::eof();

}  // namespace

CTextStorage::CTextStorage(std::iostream* stream) : m_stream(stream) {}

CTextStorage::~CTextStorage() = default;

void CTextStorage::Fail() const {
  // The caller's stream shows the failure too.
  if (m_stream) m_stream->setstate(std::ios::failbit);
  throw CPersistError(CPersistError::Reason::BrokenStream, "text storage: the stream failed");
}

std::streambuf* CTextStorage::Buffer() const {
  // A null stream also ends here: Fail then throws without touching it.
  if (!m_stream || m_stream->fail() || !m_stream->rdbuf()) Fail();
  return m_stream->rdbuf();
}

// ---- Writing ----

void CTextStorage::Put(std::string_view token) {
  std::streambuf* buffer = Buffer();
  const auto size = static_cast<std::streamsize>(token.size());
  // Stream buffer calls report trouble only by their result and set no state on the stream, so a
  // short write has to be turned into a failure here.
  if (buffer->sputn(token.data(), size) != size || buffer->sputc(' ') == kEof) Fail();
}

void CTextStorage::WriteObjectBegin(CPersistBase*, const char*) {}

void CTextStorage::WriteObjectBase(CPersistBase* basePart, const char*) {
  if (basePart) basePart->Write(this, /*checkReference=*/false);
}

void CTextStorage::WriteObjectFooter() {}

void CTextStorage::WriteObjectEnd() {}

void CTextStorage::WriteMarker(ULONG id) {
  char buffer[16] = "M ";
  // The digits go in behind the two characters already there: id 7 gives "M 7", and Put adds the
  // closing space.
  auto end = std::to_chars(buffer + 2, buffer + sizeof buffer, id).ptr;
  Put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void CTextStorage::WriteMarker(GUID) {}

void CTextStorage::WriteGuid(const char* classGuidText) {
  std::string token = "G ";
  token += classGuidText ? classGuidText : "";
  Put(token);
}

void CTextStorage::WriteVersion(ULONG version) {
  char buffer[16] = "V ";
  auto end = std::to_chars(buffer + 2, buffer + sizeof buffer, version).ptr;
  Put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void CTextStorage::WriteBool(const char*, bool value) { Put(value ? "1" : "0"); }

void CTextStorage::WriteLong(const char*, LONG value) {
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  Put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void CTextStorage::WriteDouble(const char*, double value) {
  // The shortest text that reads back to the same double: a copy loses nothing.
  char buffer[32];
  // The longest such text, as in -2.2250738585072014e-308, has 24 characters, so it fits this
  // buffer and also m_word when it is read back.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  Put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void CTextStorage::WriteDateTime(const char* name, double value) { WriteDouble(name, value); }

// The length comes first because the text may itself hold spaces: "a b" becomes "3 a b ". A null
// text is written like an empty one, as "0" and two spaces, one for each Put.
void CTextStorage::WriteString(const char*, const char* text) {
  const std::string_view bytes = text ? text : "";
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, bytes.size()).ptr;
  Put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  Put(bytes);
}

void CTextStorage::WriteWideString(const char* name, const char16_t* text) {
  // The converted string is a temporary that lives until the WriteString call returns, so its
  // c_str() stays valid for the whole write.
  WriteString(name, text && *text ? groundwork::ToUtf8(text).c_str() : "");
}

void CTextStorage::WriteByte(const char*, void* data, LONG size) {
  // Null data or a negative size becomes an empty block, which ReadByte gives back as null.
  if (!data || size < 0) size = 0;
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, size).ptr;
  Put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  Put(std::string_view(static_cast<const char*>(data ? data : ""), static_cast<std::size_t>(size)));
}

void CTextStorage::WritePointer(const char* name, CPersistBase** pointer) {
  // A null slot and a slot holding null both write "0", with nothing after it.
  CPersistBase* target = pointer ? *pointer : nullptr;
  WriteBool(name, target != nullptr);
  if (target) target->Write(this, /*checkReference=*/true);
}

void CTextStorage::WriteCollectionBegin(const char* alias, const char*, LONG count) { WriteLong(alias, count); }

void CTextStorage::WriteCollectionNext(UINT) {}

void CTextStorage::WriteCollectionEnd(const char*) {}

// ---- Reading ----

char CTextStorage::TakeChar() {
  const int c = Buffer()->sbumpc();
  if (c == kEof) Fail();
  return static_cast<char>(c);
}

// The result is ignored on purpose, so the last token may lack its space.
void CTextStorage::TakeSeparator() { Buffer()->sbumpc(); }

int CTextStorage::SkipSpaces() {
  std::streambuf* buffer = Buffer();
  int c = buffer->sgetc();
  while (platform::IsAsciiSpace(c)) c = buffer->snextc();
  if (c == kEof) Fail();
  return c;
}

std::string_view CTextStorage::TakeWord() {
  std::streambuf* buffer = Buffer();
  std::size_t length = 0;
  // snextc moves on and then peeks, so the space that ends the word stays unread for
  // TakeSeparator. A word of 64 characters still fits; one more fails. The returned view points
  // into m_word and lasts until the next TakeWord.
  for (int c = SkipSpaces(); c != kEof && !platform::IsAsciiSpace(c); c = buffer->snextc()) {
    if (length == sizeof m_word) Fail();
    m_word[length++] = static_cast<char>(c);
  }
  return std::string_view(m_word, length);
}

int64_t CTextStorage::TakeInteger(int64_t low, int64_t high) {
  const std::string_view word = TakeWord();
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be the number and lie in the range: "12x" fails, and so does "2" when
  // ReadBool allows 0 to 1.
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) Fail();
  // Exactly one character goes. In "2  x " the second space is already the first byte of the
  // string " x", so skipping all white space here would shift the data.
  TakeSeparator();
  return value;
}

ULONG CTextStorage::TakeLetteredNumber() {
  SkipSpaces();
  TakeChar();  // the letter, not checked
  TakeChar();
  return static_cast<ULONG>(TakeInteger(0, std::numeric_limits<ULONG>::max()));
}

void CTextStorage::TakeBytes(char* out, std::size_t count) {
  const auto size = static_cast<std::streamsize>(count);
  if (Buffer()->sgetn(out, size) != size) Fail();
}

ULONG CTextStorage::ReadObjectBegin(const char*, ULONG identity) { return identity; }

void CTextStorage::ReadObjectBase(CPersistBase* basePart, const char*) {
  if (basePart) basePart->Read(this);
}

void CTextStorage::ReadObjectFooter() { m_bytes.reset(); }

void CTextStorage::ReadObjectEnd() {}

ULONG CTextStorage::ReadMarker() { return TakeLetteredNumber(); }

GUID CTextStorage::ReadMarker2() { return GUID{}; }

const char* CTextStorage::ReadGuid() {
  SkipSpaces();
  TakeChar();  // the letter, not checked
  TakeChar();
  char text[36];
  TakeBytes(text, sizeof text);
  TakeSeparator();
  // ReadGuid shares m_narrow with ReadString and ReadWideString, so a caller must copy the result
  // before calling any of them again.
  m_narrow.assign(text, sizeof text);
  return m_narrow.c_str();
}

ULONG CTextStorage::ReadVersion() { return TakeLetteredNumber(); }

bool CTextStorage::ReadBool(const char*) { return TakeInteger(0, 1) == 1; }

LONG CTextStorage::ReadLong(const char*) {
  return static_cast<LONG>(TakeInteger(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

double CTextStorage::ReadDouble(const char*) {
  const std::string_view word = TakeWord();
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The writer never writes a non-finite number, so "nan" or "inf" means a damaged stream.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) Fail();
  TakeSeparator();
  return value;
}

double CTextStorage::ReadDateTime(const char* name) { return ReadDouble(name); }

const char* CTextStorage::ReadString(const char*) {
  m_narrow.clear();
  const auto length = static_cast<std::size_t>(TakeInteger(0, std::numeric_limits<int32_t>::max()));
  std::string bytes;
  // A length of 2,500,000 is read as 1,048,576, 1,048,576 and 402,848 bytes; a text that ends
  // early throws in TakeBytes before the next piece is allocated.
  while (bytes.size() < length) {
    const std::size_t piece = std::min(length - bytes.size(), kBlockPiece);
    const std::size_t at = bytes.size();
    bytes.resize(at + piece);
    TakeBytes(bytes.data() + at, piece);
  }
  TakeSeparator();
  // A narrow text ends at its first NUL.
  m_narrow.assign(bytes.c_str());
  return m_narrow.c_str();
}

const char16_t* CTextStorage::ReadWideString(const char* name) {
  m_wide.clear();
  const char* text = ReadString(name);
  if (*text) m_wide = groundwork::FromUtf8(text);
  return m_wide.c_str();
}

void* CTextStorage::ReadByte(const char*, LONG size) {
  m_bytes.reset();
  const auto stored = static_cast<std::size_t>(TakeInteger(0, std::numeric_limits<LONG>::max()));
  if (stored == 0) {
    // An empty block still has two spaces after its "0": TakeInteger took the first, this takes
    // the second.
    TakeSeparator();
    return nullptr;
  }
  // With 5 bytes stored and size 3, 3 are kept; with 3 stored and size 5, all 3 are kept and the
  // result has 5 bytes. A size of zero or less keeps the whole block.
  const std::size_t kept =
      size > 0 && static_cast<std::size_t>(size) < stored ? static_cast<std::size_t>(size) : stored;
  // The whole block is read, what lies past the kept bytes dropped, so that the next token
  // is in place.
  std::vector<char> bytes;
  std::vector<char> piece(std::min(stored, kBlockPiece));
  for (std::size_t done = 0; done < stored;) {
    const std::size_t n = std::min(stored - done, piece.size());
    TakeBytes(piece.data(), n);
    if (bytes.size() < kept)
      bytes.insert(bytes.end(), piece.begin(),
                   piece.begin() + static_cast<std::ptrdiff_t>(std::min(n, kept - bytes.size())));
    done += n;
  }
  TakeSeparator();
  // The caller copies `size` bytes: a shorter stored block leaves the rest zero.
  m_bytes = std::make_unique<unsigned char[]>(std::max(kept, size > 0 ? static_cast<std::size_t>(size) : 0));
  std::memcpy(m_bytes.get(), bytes.data(), kept);
  return m_bytes.get();
}

void CTextStorage::ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) {
  // The bool is read before pointer is tested, so its token is consumed even when pointer is null.
  if (ReadBool(name) && pointer) ResolvePointer(pointer, rule);
}

UINT CTextStorage::ReadCollectionBegin(const char* alias, const char*) {
  const LONG count = ReadLong(alias);
  // A negative count is taken as an empty collection; cast to unsigned, -1 would become a huge
  // one.
  return count > 0 ? static_cast<UINT>(count) : 0;
}

void CTextStorage::ReadCollectionNext(UINT) {}

void CTextStorage::ReadCollectionEnd(const char*) {}

int CTextStorage::NextToken() {
  const int c = Buffer()->sgetc();
  // The end of the text gives 0 as well and does not throw.
  return c == 'G' ? 2 : c == 'M' ? 1 : 0;
}
