#pragma once
// Byte streams in the COM shape: IStream over memory, the form in which documents load
// from and save to bytes (IPersistStreamInit) and in which callers hand buffers around.

#include <string>
#include <string_view>

#include "platform/base/Com.h"

inline constexpr IID IID_ISequentialStream{
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
inline constexpr IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);

struct ISequentialStream : IUnknown {
  // S_OK with *read bytes (fewer than asked at the end, 0 past it).
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
};

struct IStream : ISequentialStream {
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
  virtual HRESULT SetSize(ULONGLONG size) = 0;
};

namespace platform {

// A stream over its own copy of `bytes`, positioned at 0, with one reference for the
// caller. Writes past the end grow it.
IStream* CreateMemoryStream(std::string bytes = {});
// The whole content of a stream made by CreateMemoryStream; empty for other streams.
std::string MemoryStreamBytes(IStream* stream);
// Reads from the stream's position to its end, at most `limit` bytes. False when the stream
// fails or holds more than `limit` bytes.
bool ReadRest(IStream* stream, std::string& bytes, size_t limit);

}  // namespace platform
