// The deflated texts of a page's finished items (see VisioItemTexts in
// VisioImportInternal.h).

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <deque>

#include "groundwork/VisioImportInternal.h"

namespace groundwork {

namespace {

// The deflated stream grows in blocks of this size, so that nothing is moved as it grows.
constexpr std::size_t kBlockSize = 16 * 1024;
// What inflating hands out at a time.
constexpr std::size_t kReadChunk = 16 * 1024;
// Items are short and much alike, so a window of a few of them compresses them nearly as
// well as a large one, and keeps the compressor's own state near 40 KB. The stream is raw
// (negative window bits): it never leaves memory, so it needs no checksum.
constexpr int kWindowBits = -13;
constexpr int kMemLevel = 6;
// Every this many bytes of text the stream is flushed in full at an item's start, where
// inflating can begin afresh: an item asked for out of order (a department sorted by its
// place) is read from the restart point before it, not from the stream's start, so reading
// every item backwards costs about one such stretch each, not the whole stream.
constexpr std::uint64_t kRestartEvery = 16 * 1024;

}  // namespace

struct VisioItemTexts::Impl {
  struct Entry {
    Item Record;
    std::uint64_t Offset;  // where its head starts in the stream's text
    std::uint32_t HeadSize, TailSize;
  };

  // A place where inflating can begin: the text's offset and the stream's byte there.
  struct Restart {
    std::uint64_t TextOffset;
    std::size_t Block, InBlock;
  };

  std::deque<Entry> Entries;                     // never moved as it grows
  std::vector<Restart> Restarts;                 // ascending; the first at the start
  std::vector<std::unique_ptr<Bytef[]>> Blocks;  // the deflated stream
  std::size_t LastUsed = 0;                      // the bytes of the last block in use
  std::uint64_t Written = 0;                     // the stream's text so far
  z_stream Deflate{};
  bool Deflating = false;
  bool Failed = false;
  // Reading back: the stream's text from ReadAt on, the part of it inflated and not yet
  // handed out at Chunk[ChunkAt, ChunkSize).
  bool Reading = false;
  z_stream Inflate{};
  std::size_t NextBlock = 0;
  std::uint64_t ReadAt = 0;
  std::unique_ptr<Bytef[]> Chunk;
  std::size_t ChunkAt = 0, ChunkSize = 0;

  ~Impl() { End(); }

  void End() {
    if (Deflating) deflateEnd(&Deflate);
    if (Reading) inflateEnd(&Inflate);
    Deflating = Reading = false;
  }

  std::size_t BlockSize(std::size_t block) const { return block + 1 == Blocks.size() ? LastUsed : kBlockSize; }

  // Feeds the bytes to the deflater, taking new blocks as they fill.
  bool Deflated(std::string_view bytes, int flush) {
    Deflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    Deflate.avail_in = static_cast<uInt>(bytes.size());
    while (Deflate.avail_in > 0 || flush != Z_NO_FLUSH) {
      if (Blocks.empty() || LastUsed == kBlockSize) {
        Blocks.emplace_back(new Bytef[kBlockSize]);
        LastUsed = 0;
      }
      Deflate.next_out = Blocks.back().get() + LastUsed;
      Deflate.avail_out = static_cast<uInt>(kBlockSize - LastUsed);
      const int result = deflate(&Deflate, flush);
      LastUsed = kBlockSize - Deflate.avail_out;
      if (result == Z_STREAM_END) return true;
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      // A full flush is complete once it left room in the block.
      if (flush == Z_FULL_FLUSH && Deflate.avail_in == 0 && Deflate.avail_out > 0) break;
    }
    Written += bytes.size();
    return true;
  }

  bool Append(std::string_view head, std::string_view tail) {
    if (Failed || Reading) return false;
    if (!Deflating) {
      Deflating = deflateInit2(&Deflate, Z_BEST_SPEED, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
      if (!Deflating) return false;
      Restarts.push_back({0, 0, 0});
    } else if (Written - Restarts.back().TextOffset >= kRestartEvery) {
      if (!Deflated({}, Z_FULL_FLUSH)) return Failed = true, false;
      if (LastUsed == kBlockSize) {
        Blocks.emplace_back(new Bytef[kBlockSize]);
        LastUsed = 0;
      }
      Restarts.push_back({Written, Blocks.size() - 1, LastUsed});
    }
    if (!Deflated(head, Z_NO_FLUSH) || !Deflated(tail, Z_NO_FLUSH)) Failed = true;
    return !Failed;
  }

  // The last restart point at or before `offset`.
  Restart RestartBefore(std::uint64_t offset) const {
    auto after = std::upper_bound(Restarts.begin(), Restarts.end(), offset,
                                  [](std::uint64_t at, const Restart& r) { return at < r.TextOffset; });
    return after == Restarts.begin() ? Restart{0, 0, 0} : *std::prev(after);
  }

  // Ends the stream and reads it again from the restart point.
  bool RestartAt(const Restart& from) {
    if (Failed) return false;
    if (Deflating) {
      Deflating = false;
      const bool finished = Deflated({}, Z_FINISH);
      deflateEnd(&Deflate);
      if (!finished) return Failed = true, false;
    }
    if (Reading) {
      if (inflateReset(&Inflate) != Z_OK) return false;
    } else {
      Inflate = z_stream{};
      if (inflateInit2(&Inflate, kWindowBits) != Z_OK) return Failed = true, false;
      Reading = true;
      Chunk.reset(new Bytef[kReadChunk]);
    }
    if (from.Block < Blocks.size()) {
      Inflate.next_in = Blocks[from.Block].get() + from.InBlock;
      Inflate.avail_in = static_cast<uInt>(BlockSize(from.Block) - from.InBlock);
    } else {
      Inflate.avail_in = 0;
    }
    NextBlock = from.Block + 1;
    ReadAt = from.TextOffset;
    ChunkAt = ChunkSize = 0;
    return true;
  }

  // Inflates the next part of the text into the chunk; false at the stream's end or when
  // it cannot be read.
  bool Refill() {
    ChunkAt = ChunkSize = 0;
    Inflate.next_out = Chunk.get();
    Inflate.avail_out = static_cast<uInt>(kReadChunk);
    while (Inflate.avail_out == kReadChunk) {
      while (Inflate.avail_in == 0) {
        if (NextBlock >= Blocks.size()) return false;
        Inflate.next_in = Blocks[NextBlock].get();
        Inflate.avail_in = static_cast<uInt>(BlockSize(NextBlock));
        ++NextBlock;
      }
      const int result = inflate(&Inflate, Z_NO_FLUSH);
      if (result == Z_STREAM_END) break;
      if (result != Z_OK) return false;
    }
    ChunkSize = kReadChunk - Inflate.avail_out;
    return ChunkSize > 0;
  }

  // Hands the next `size` bytes of the text to `out`, or passes over them without one.
  bool Read(std::uint64_t size, const VisioTextSink* out) {
    while (size > 0) {
      if (ChunkAt == ChunkSize && !Refill()) return false;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, ChunkSize - ChunkAt));
      if (out) (*out)(std::string_view(reinterpret_cast<const char*>(Chunk.get()) + ChunkAt, take));
      ChunkAt += take;
      ReadAt += take;
      size -= take;
    }
    return true;
  }
};

VisioItemTexts::VisioItemTexts() : m_impl(std::make_unique<Impl>()) {}

VisioItemTexts::~VisioItemTexts() = default;

std::size_t VisioItemTexts::Add(std::string_view head, std::string_view tail, int32_t pageId, bool hasLinks) {
  if (head.size() > UINT32_MAX || tail.size() > UINT32_MAX) return 0;
  const std::uint64_t offset = m_impl->Written;
  if (!m_impl->Append(head, tail)) return 0;
  Impl::Entry entry{
      {pageId, hasLinks, {}}, offset, static_cast<std::uint32_t>(head.size()), static_cast<std::uint32_t>(tail.size())};
  m_impl->Entries.push_back(std::move(entry));
  return m_impl->Entries.size();
}

std::size_t VisioItemTexts::Size() const { return m_impl->Entries.size(); }

VisioItemTexts::Item* VisioItemTexts::At(std::size_t place) {
  return place == 0 || place > m_impl->Entries.size() ? nullptr : &m_impl->Entries[place - 1].Record;
}

bool VisioItemTexts::Write(std::size_t place, const VisioTextSink& out, const std::function<void()>& links) {
  Impl& impl = *m_impl;
  if (place == 0 || place > impl.Entries.size()) return false;
  const Impl::Entry& entry = impl.Entries[place - 1];
  // Behind the reader, or past a restart point ahead of it: from the restart point.
  const Impl::Restart from = impl.RestartBefore(entry.Offset);
  const bool restart = !impl.Reading || entry.Offset < impl.ReadAt || from.TextOffset > impl.ReadAt;
  if (restart && !impl.RestartAt(from)) return false;
  if (!impl.Read(entry.Offset - impl.ReadAt, nullptr) || !impl.Read(entry.HeadSize, &out)) return false;
  if (links) links();
  return impl.Read(entry.TailSize, &out);
}

void VisioItemTexts::Clear() { m_impl = std::make_unique<Impl>(); }

}  // namespace groundwork
