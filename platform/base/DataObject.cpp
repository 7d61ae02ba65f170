/*
 * Keeps blocks of bytes in memory, one per format, and offers them through the data object
 * interface. Blocks are filtered once, at construction, and do not change afterwards; each request
 * looks its format up in that list and gets a new stream over the block. The reading helper works
 * against the interface alone, so it checks size and medium itself and gives the medium back when
 * done.
 */
#include "platform/base/DataObject.h"

#include "platform/base/ComObject.h"

namespace platform {

namespace {

// An object of one interface, answering IUnknown and that interface's id.
template <class I, const IID& kOwn>
class SingleInterface : public ComObject<I> {
 protected:
  void* Find(REFIID riid) override { return riid == IID_IUnknown || riid == kOwn ? static_cast<I*>(this) : nullptr; }
};

class FormatEnum final : public SingleInterface<IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  explicit FormatEnum(std::vector<UINT> formats) : formats_(std::move(formats)) {}
  HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    if (count && !out) return E_POINTER;
    ULONG n = 0;
    // With three formats, Next(2) gives two and S_OK; a second Next(2) gives one and S_FALSE, with
    // *fetched set to 1.
    for (; n < count && at_ < formats_.size(); ++n, ++at_)
      out[n] = FORMATETC{formats_[at_], nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM | TYMED_HGLOBAL};
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // Clamping keeps the position within the list, so a Next after a long skip finds nothing
    // instead of reading past the end.
    at_ = std::min(formats_.size(), at_ + count);
    return at_ < formats_.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }

 private:
  std::vector<UINT> formats_;
  size_t at_ = 0;
};

class MemoryDataObject final : public SingleInterface<IDataObject, IID_IDataObject> {
 public:
  explicit MemoryDataObject(std::vector<std::pair<UINT, std::string>> blocks) {
    // Find searches the blocks accepted so far, so the first usable block of a format wins; an
    // empty one does not keep a later one out.
    for (auto& b : blocks)
      if (!b.second.empty() && b.second.size() <= kMaxDataBlock && !Find(b.first)) blocks_.push_back(std::move(b));
  }
  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_POINTER;
    *medium = STGMEDIUM{0, nullptr, nullptr};
    const std::string* block = Find(format->cfFormat);
    if (!block) return DV_E_FORMATETC;
    // Tested after the format, so a format that is not offered gives DV_E_FORMATETC whatever
    // medium was asked for.
    if (!(format->tymed & (TYMED_ISTREAM | TYMED_HGLOBAL))) return DV_E_TYMED;
    medium->tymed = TYMED_ISTREAM;
    // The stream's reference passes to the medium, and ReleaseStgMedium gives it back.
    medium->pstm = CreateMemoryStream(*block);
    return S_OK;
  }
  HRESULT QueryGetData(const FORMATETC* format) override {
    if (!format) return E_POINTER;
    return Find(format->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // The enumerator gets its own list of ids, so it stays usable after the data object is gone.
    std::vector<UINT> formats;
    for (const auto& b : blocks_) formats.push_back(b.first);
    *out = new FormatEnum(std::move(formats));
    (*out)->AddRef();
    return S_OK;
  }
  bool BlockSize(UINT format, size_t& size) override {
    const std::string* block = Find(format);
    if (block) size = block->size();
    return block != nullptr;
  }

 private:
  // Separate from the interface lookup of the same name, which QueryInterface still reaches as a
  // virtual call. The pointer returned stays valid while the object lives, since blocks_ is filled
  // only in the constructor.
  const std::string* Find(UINT format) const {
    for (const auto& b : blocks_)
      if (b.first == format) return &b.second;
    return nullptr;
  }
  std::vector<std::pair<UINT, std::string>> blocks_;
};

}  // namespace

IDataObject* CreateMemoryDataObject(std::vector<std::pair<UINT, std::string>> blocks) {
  IDataObject* object = new MemoryDataObject(std::move(blocks));
  // The count starts at 0, so this takes the reference the caller will own.
  object->AddRef();
  return object;
}

bool ReadDataBlock(IDataObject* data, UINT format, std::string& bytes, size_t limit) {
  bytes.clear();
  size_t size = 0;
  // The size is asked for first, so a block over the limit is refused before a stream is made.
  if (!data || !data->BlockSize(format, size) || size > limit) return false;
  FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  STGMEDIUM m{0, nullptr, nullptr};
  if (data->GetData(&f, &m) != S_OK) return false;
  // Another data object may answer with a different medium or no stream, so both are checked
  // before reading. The result is kept in a variable because the medium must be released even when
  // the read fails.
  bool ok = m.tymed == TYMED_ISTREAM && m.pstm && ReadRest(m.pstm, bytes, limit);
  ReleaseStgMedium(&m);
  return ok;
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pstm) medium->pstm->Release();
  if (medium->pUnkForRelease) medium->pUnkForRelease->Release();
  *medium = STGMEDIUM{0, nullptr, nullptr};
}

}  // namespace platform
