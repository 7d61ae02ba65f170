/*
 * Keeps a byte stream in a std::string with one position that reading, writing and seeking share,
 * so a caller who writes and then wants to read back must seek first. MemoryStreamBytes gets from
 * an IStream to its string by asking for an interface id that is private to this code and answered
 * by Find. ReadRest works with other streams too, since it relies on Read alone.
 */
#include "platform/base/Stream.h"

#include <algorithm>
#include <cstring>

#include "platform/base/ComObject.h"

namespace platform {

namespace {

// The identity of memory streams, for MemoryStreamBytes.
constexpr IID IID_MemoryStream{0x5E0C7B51, 0x93A2, 0x4C1D, {0x8F, 0x3E, 0x61, 0x2A, 0xD4, 0x07, 0xB9, 0x18}};

class MemoryStream final : public ComObject<IStream> {
 public:
  // Handed out with the creator's reference.
  explicit MemoryStream(std::string bytes) : ComObject(1), bytes_(std::move(bytes)) {}
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (!buffer && size) return E_POINTER;
    // The position may lie past the end after Seek or a shrinking SetSize; the test then yields 0
    // bytes instead of letting the subtraction wrap.
    size_t n = position_ < bytes_.size() ? std::min<size_t>(size, bytes_.size() - position_) : 0;
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (read) *read = ULONG(n);
    return S_OK;
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (!buffer && size) return E_POINTER;
    // Compared by subtraction, so position_ + size is formed only once it is known to fit.
    if (position_ > bytes_.max_size() - size) return STG_E_MEDIUMFULL;
    // Writing past the end fills the gap with zero bytes: with 3 bytes held and position 5,
    // writing 2 gives 7 bytes, of which 3 and 4 are zero.
    if (bytes_.size() < position_ + size) bytes_.resize(position_ + size);
    if (size) std::memcpy(bytes_.data() + position_, buffer, size);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
    LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                    : origin == STREAM_SEEK_CUR ? LONGLONG(position_)
                    : origin == STREAM_SEEK_END ? LONGLONG(bytes_.size())
                                                : -1;
    if (base < 0) return STG_E_INVALIDFUNCTION;
    if ((move < 0 && -move > base) || (move > 0 && base > INT64_MAX - move)) return STG_E_INVALIDFUNCTION;
    position_ = size_t(base + move);
    if (position) *position = position_;
    return S_OK;
  }
  HRESULT SetSize(ULONGLONG size) override {
    if (size > bytes_.max_size()) return STG_E_MEDIUMFULL;
    // The position stays where it was, even beyond a shortened end.
    bytes_.resize(size_t(size));
    return S_OK;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  void* Find(REFIID riid) override {
    const bool known = riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream;
    // The pointer leaves as an IStream* for the private id too, which is why MemoryStreamBytes
    // casts back through IStream*.
    return known || riid == IID_MemoryStream ? static_cast<IStream*>(this) : nullptr;
  }

  std::string bytes_;
  size_t position_ = 0;
};

}  // namespace

IStream* CreateMemoryStream(std::string bytes) { return new MemoryStream(std::move(bytes)); }

std::string MemoryStreamBytes(IStream* stream) {
  void* p = nullptr;
  if (!stream || stream->QueryInterface(IID_MemoryStream, &p) != S_OK) return {};
  auto* m = static_cast<MemoryStream*>(static_cast<IStream*>(p));
  // Copied before Release, because Bytes() refers into the object.
  std::string bytes = m->Bytes();
  m->Release();
  return bytes;
}

bool ReadRest(IStream* stream, std::string& bytes, size_t limit) {
  if (!stream) return false;
  char buffer[8192];
  for (;;) {
    ULONG read = 0;
    if (FAILED(stream->Read(buffer, sizeof buffer, &read))) return false;
    if (read == 0) return true;
    if (read > sizeof buffer) read = sizeof buffer;  // a stream that claims more than it was given
    // What `bytes` held on entry counts towards the limit, and on failure the chunks appended so
    // far stay in it.
    if (bytes.size() + read > limit) return false;
    bytes.append(buffer, read);
  }
}

}  // namespace platform
