#pragma once
// Dragged data in the COM shape: a data object offers blocks of bytes under numbered
// clipboard formats (the standard ones and the ids registered by name, as the clipboard
// of the user-interface layer numbers them) and hands each one out as a stream of its
// exact size. A memory data object holds its own copies; blocks over kMaxDataBlock are
// never taken in, as the clipboard refuses them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Stream.h"

inline constexpr IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumFORMATETC{0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1, TYMED_ISTREAM = 4;
constexpr DWORD DATADIR_GET = 1;
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);

struct FORMATETC {
  UINT cfFormat;
  void* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

// The medium of a block: always a stream here (the whole block, positioned at 0), which
// the receiver releases with ReleaseStgMedium.
struct STGMEDIUM {
  DWORD tymed;
  IStream* pstm;
  IUnknown* pUnkForRelease;
};

struct IEnumFORMATETC : IUnknown {
  // S_OK when `count` were given, S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
};

struct IDataObject : IUnknown {
  // The block of the format as a stream (a request for TYMED_HGLOBAL or TYMED_ISTREAM both
  // get TYMED_ISTREAM); DV_E_FORMATETC when the format is not offered.
  virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
  // S_OK when the format is offered, else DV_E_FORMATETC.
  virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
  // Only DATADIR_GET: the formats offered, in the order they were added.
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  // The exact size of the format's block; false when it is not offered.
  virtual bool BlockSize(UINT format, size_t& size) = 0;
};

namespace platform {

// The largest block a data object takes in (the clipboard's limit).
constexpr size_t kMaxDataBlock = size_t(256) << 20;

// A data object over copies of the blocks, with one reference for the caller. A block over
// kMaxDataBlock, an empty one or a second one of a format is left out.
IDataObject* CreateMemoryDataObject(std::vector<std::pair<UINT, std::string>> blocks);
// Reads the whole block of `format` from any data object; false when it is not offered or
// is larger than `limit`.
bool ReadDataBlock(IDataObject* data, UINT format, std::string& bytes, size_t limit = kMaxDataBlock);
void ReleaseStgMedium(STGMEDIUM* medium);

}  // namespace platform
