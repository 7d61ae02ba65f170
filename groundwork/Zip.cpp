#include "groundwork/Zip.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/DateTime.h"
#include "platform/base/SafeFiles.h"

namespace groundwork {

namespace {

constexpr std::size_t kCopyBufferSize = 1024 * 1024;
// Names usually fit this buffer; a longer one is read again with its own length.
constexpr std::size_t kNameBufferSize = 512;
// Parts from this size on are written with zip64 sizes, so that their sizes and the
// compressed stream, which may grow a little beyond them, cannot overflow 32 bits.
constexpr uint64_t kZip64Threshold = 0xF0000000u;

std::string NativePath(const char16_t* path) {
  return ToNativePath(path ? std::u16string_view(path) : std::u16string_view());
}

std::string PartName(const char16_t* name) { return ToUtf8(name ? std::u16string_view(name) : std::u16string_view()); }

// The local wall-clock time of the moment, as minizip takes it.
zip_fileinfo NowFileInfo() {
  SYSTEMTIME now{};
  platform::GetLocalTime(&now);
  zip_fileinfo info{};
  info.tmz_date.tm_sec = now.wSecond;
  info.tmz_date.tm_min = now.wMinute;
  info.tmz_date.tm_hour = now.wHour;
  info.tmz_date.tm_mday = now.wDay;
  info.tmz_date.tm_mon = now.wMonth - 1;
  info.tmz_date.tm_year = now.wYear;
  return info;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A new package is written through a stream over the descriptor of its replacement file:
// minizip hands the "path" it was given, here the writer, to the open function.
voidpf ZCALLBACK OpenReplacement(voidpf, const void* writer, int) {
  const int fd = static_cast<const platform::AtomicFileWriter*>(writer)->Descriptor();
  const int copy = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  std::FILE* stream = ::fdopen(copy, "wb");
  if (!stream) ::close(copy);
  return stream;
}

// A write error that the stream held back counts as a failure of closing.
int ZCALLBACK CloseReplacement(voidpf, voidpf stream) {
  auto* file = static_cast<std::FILE*>(stream);
  const bool failed = std::ferror(file) != 0;
  return std::fclose(file) != 0 || failed ? -1 : 0;
}

// An archive is read only from a regular file, opened without waiting: a named pipe or a
// device in its place is refused instead of blocking or reading without end.
voidpf ZCALLBACK OpenRegularForReading(voidpf, const void* path, int) {
  if (!path) return nullptr;
  const int fd = ::open(static_cast<const char*>(path), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* stream = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
  if (!stream) ::close(fd);
  return stream;
}

}  // namespace

// ---- CZip ----

struct CZip::State {
  zlib_filefunc64_def functions{};
  zlib_filefunc64_def replacementFunctions{};
  zipFile archive = nullptr;
  // The new package, which takes the target's place when the archive closes well.
  std::unique_ptr<platform::AtomicFileWriter> replacement;

  // The library releases the handle whether or not closing succeeds.
  bool CloseArchive() {
    const int result = zipClose(archive, nullptr);
    archive = nullptr;
    return result == ZIP_OK;
  }
};

CZip::CZip() : m_state(std::make_unique<State>()) {
  fill_fopen64_filefunc(&m_state->functions);
  m_state->replacementFunctions = m_state->functions;
  m_state->replacementFunctions.zopen64_file = &OpenReplacement;
  m_state->replacementFunctions.zclose_file = &CloseReplacement;
}

CZip::~CZip() { Close(); }

bool CZip::Open(const char16_t* path, bool append) {
  if (m_state->archive) return false;
  const std::string native = NativePath(path);
  if (native.empty()) return false;
  if (append) {
    m_state->archive = zipOpen2_64(native.c_str(), APPEND_STATUS_ADDINZIP, nullptr, &m_state->functions);
    return m_state->archive != nullptr;
  }
  auto replacement = std::make_unique<platform::AtomicFileWriter>(native);
  if (!replacement->IsOpen()) return false;
  m_state->archive = zipOpen2_64(replacement.get(), APPEND_STATUS_CREATE, nullptr, &m_state->replacementFunctions);
  if (!m_state->archive) return false;
  m_state->replacement = std::move(replacement);
  return true;
}

bool CZip::Close() {
  if (!m_state->archive) return false;
  const bool closed = m_state->CloseArchive();
  const auto replacement = std::move(m_state->replacement);
  // An incomplete package never takes the target's place; its file goes with the writer.
  return closed && (!replacement || replacement->Commit());
}

void CZip::Discard() {
  if (!m_state->archive) return;
  m_state->CloseArchive();
  m_state->replacement.reset();
}

bool CZip::OpenPart(const char16_t* name, unsigned long check, bool large) {
  if (!m_state->archive) return false;
  const std::string utf8 = PartName(name);
  const zip_fileinfo info = NowFileInfo();
  return zipOpenNewFileInZip4_64(m_state->archive, utf8.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, check,
                                 0 /* version made by */, 0 /* flags: names not marked UTF-8 */,
                                 large ? 1 : 0) == ZIP_OK;
}

bool CZip::AddPart(const char16_t* name, const char* bytes, unsigned int size) {
  if (size > 0 && !bytes) return false;
  const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes), size);
  if (!OpenPart(name, crc, size >= kZip64Threshold)) return false;
  bool written = size == 0 || zipWriteInFileInZip(m_state->archive, bytes, size) == ZIP_OK;
  const bool closed = zipCloseFileInZip(m_state->archive) == ZIP_OK;
  return written && closed;
}

bool CZip::AddPartStreamed(const char16_t* name, const std::function<bool(const PartWriter& write)>& produce) {
  if (!produce || !OpenPart(name, 0, /*large=*/false)) return false;
  uint64_t total = 0;
  bool failed = false;
  const PartWriter write = [&](const char* bytes, std::size_t size) {
    failed = failed || (size > 0 && !bytes) || size > kZip64Threshold - total;
    for (std::size_t done = 0; !failed && done < size;) {
      const auto piece = static_cast<unsigned>(std::min<std::size_t>(size - done, kCopyBufferSize));
      failed = zipWriteInFileInZip(m_state->archive, bytes + done, piece) != ZIP_OK;
      done += piece;
    }
    if (!failed) total += size;
    return !failed;
  };
  const bool produced = produce(write);
  const bool closed = zipCloseFileInZip(m_state->archive) == ZIP_OK;
  return produced && !failed && closed;
}

bool CZip::AddPartFromFile(const char16_t* name, const char16_t* sourcePath) {
  const std::string native = NativePath(sourcePath);
  FileHandle source(native.empty() ? nullptr : std::fopen(native.c_str(), "rbe"));
  bool large = false;
  if (source && std::fseek(source.get(), 0, SEEK_END) == 0) {
    const auto end = ftello(source.get());
    large = end >= 0 && static_cast<uint64_t>(end) >= kZip64Threshold;
    std::rewind(source.get());
  }
  if (!OpenPart(name, 0, large)) return false;

  bool complete = false;
  if (source) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
      const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), source.get());
      if (n > 0 && zipWriteInFileInZip(m_state->archive, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK) break;
      if (n < buffer.size()) {
        complete = !std::ferror(source.get());
        break;
      }
    }
  }
  const bool closed = zipCloseFileInZip(m_state->archive) == ZIP_OK;
  return complete && closed;
}

// ---- CUnZip ----

struct CUnZip::State {
  // Looks names up without copying them.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>()(name); }
  };

  struct Entry {
    std::u16string name;
    unz64_file_pos position;
    uint64_t size;
    uint64_t compressed;
    uint64_t dataStart = 0;  // where the stored bytes begin; 0 when the part cannot be opened
  };

  zlib_filefunc64_def functions{};
  unzFile archive = nullptr;
  std::vector<Entry> entries;
  // The first index of each name.
  std::unordered_map<std::u16string, int, NameHash, std::equal_to<>> indexByName;

  bool Valid(int index) const { return archive && index >= 0 && static_cast<std::size_t>(index) < entries.size(); }

  // Reads the directory entry at the current position; false when it cannot be read.
  bool ReadCurrentEntry(std::string& nameBuffer) {
    unz_file_info64 info{};
    nameBuffer.resize(kNameBufferSize);
    if (unzGetCurrentFileInfo64(archive, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
      return false;
    if (info.size_filename >= nameBuffer.size()) {
      nameBuffer.resize(info.size_filename + 1);
      if (unzGetCurrentFileInfo64(archive, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0, nullptr, 0) !=
          UNZ_OK)
        return false;
    }
    Entry entry;
    if (unzGetFilePos64(archive, &entry.position) != UNZ_OK) return false;
    // Opened raw, the part tells where its stored bytes begin, behind its local header.
    if (unzOpenCurrentFile2(archive, nullptr, nullptr, 1) == UNZ_OK) {
      entry.dataStart = unzGetCurrentFileZStreamPos64(archive);
      unzCloseCurrentFile(archive);
    }
    // A name ends at its first zero byte, as every lookup by a C string sees it.
    std::string_view name(nameBuffer.data(), info.size_filename);
    entry.name = FromUtf8(name.substr(0, name.find('\0')));
    entry.size = info.uncompressed_size;
    entry.compressed = info.compressed_size;
    indexByName.try_emplace(entry.name, static_cast<int>(entries.size()));
    entries.push_back(std::move(entry));
    return true;
  }

  // Walks the directory once. The count of the archive's global record bounds the walk,
  // so a crafted count cannot make it run on.
  void ReadDirectory() {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) return;
    const uint64_t limit = std::min<uint64_t>(global.number_entry, std::numeric_limits<int>::max());
    std::string nameBuffer;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK && entries.size() < limit;
         status = unzGoToNextFile(archive)) {
      if (!ReadCurrentEntry(nameBuffer)) break;
    }
  }

  // Whether the stored bytes of the parts overlap, or run past the end of the file: a
  // crafted archive can let many parts expand the same bytes. Sorted by where they begin,
  // each part's bytes end before the next part's local header (30 bytes at least).
  bool PartsOverlap(uint64_t fileSize) const {
    constexpr uint64_t kLocalHeaderSize = 30;
    std::vector<const Entry*> readable;
    for (const Entry& entry : entries)
      if (entry.dataStart != 0) readable.push_back(&entry);
    std::sort(readable.begin(), readable.end(),
              [](const Entry* a, const Entry* b) { return a->dataStart < b->dataStart; });
    for (std::size_t i = 0; i < readable.size(); ++i) {
      const Entry& entry = *readable[i];
      if (entry.compressed > fileSize || entry.dataStart > fileSize - entry.compressed) return true;
      const uint64_t end = entry.dataStart + entry.compressed;
      if (i + 1 < readable.size() &&
          (readable[i + 1]->dataStart < kLocalHeaderSize || end > readable[i + 1]->dataStart - kLocalHeaderSize))
        return true;
    }
    return false;
  }

  void Clear() {
    archive = nullptr;
    entries.clear();
    indexByName.clear();
  }
};

CUnZip::CUnZip() : m_state(std::make_unique<State>()) {
  fill_fopen64_filefunc(&m_state->functions);
  m_state->functions.zopen64_file = &OpenRegularForReading;
}

CUnZip::~CUnZip() { Close(); }

bool CUnZip::Open(const char16_t* path) {
  if (m_state->archive) return false;
  const std::string native = NativePath(path);
  if (native.empty()) return false;
  m_state->archive = unzOpen2_64(native.c_str(), &m_state->functions);
  if (!m_state->archive) return false;
  m_state->ReadDirectory();
  std::error_code error;
  const uint64_t fileSize = std::filesystem::file_size(native, error);
  if (error || m_state->PartsOverlap(fileSize)) {
    unzClose(m_state->archive);
    m_state->Clear();
    return false;
  }
  return true;
}

bool CUnZip::Close() {
  if (!m_state->archive) return false;
  const int result = unzClose(m_state->archive);
  m_state->Clear();
  return result == UNZ_OK;
}

int CUnZip::Count() const { return static_cast<int>(m_state->entries.size()); }

bool CUnZip::GoToPart(int index) {
  if (!m_state->Valid(index)) return false;
  return unzGoToFilePos64(m_state->archive, &m_state->entries[static_cast<std::size_t>(index)].position) == UNZ_OK;
}

std::u16string CUnZip::GetPartName(int index) const {
  return m_state->Valid(index) ? m_state->entries[static_cast<std::size_t>(index)].name : std::u16string();
}

int CUnZip::GetPartIndex(const char16_t* name) const {
  if (!name || !m_state->archive) return -1;
  const auto found = m_state->indexByName.find(std::u16string_view(name));
  return found == m_state->indexByName.end() ? -1 : found->second;
}

int CUnZip::GetPartSize(int index) const {
  if (!m_state->Valid(index)) return 0;
  const uint64_t size = m_state->entries[static_cast<std::size_t>(index)].size;
  return size > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(size);
}

uint64_t CUnZip::GetPartSize64(int index) const {
  return m_state->Valid(index) ? m_state->entries[static_cast<std::size_t>(index)].size : 0;
}

uint64_t CUnZip::GetCompressedSize64(int index) const {
  return m_state->Valid(index) ? m_state->entries[static_cast<std::size_t>(index)].compressed : 0;
}

bool CUnZip::FitsInMemory(int index, uint64_t cap) const {
  if (!m_state->Valid(index)) return false;
  const State::Entry& entry = m_state->entries[static_cast<std::size_t>(index)];
  return entry.size <= cap && ExpansionFits(entry.size, entry.compressed);
}

bool CUnZip::ExpansionFits(uint64_t size, uint64_t compressed) {
  if (size <= kFreeExpansion || compressed > std::numeric_limits<uint64_t>::max() / kMaxExpansionRatio) return true;
  return size - kFreeExpansion <= compressed * kMaxExpansionRatio;
}

int CUnZip::GetPart(int index, char* buffer, int bufferSize) {
  if (!buffer || bufferSize < 0) return UNZ_PARAMERROR;
  if (!GoToPart(index) || unzOpenCurrentFile(m_state->archive) != UNZ_OK) return 0;
  const int read = unzReadCurrentFile(m_state->archive, buffer, static_cast<unsigned>(bufferSize));
  // Closing checks the CRC once every byte of the part has been read.
  const int closed = unzCloseCurrentFile(m_state->archive);
  return read >= 0 && closed == UNZ_CRCERROR ? UNZ_CRCERROR : read;
}

namespace {

// A part inflated whole takes a buffer of its claimed size at once; it is inflated so only
// while that size stays within this many times the compressed bytes the file holds for it.
constexpr uint64_t kWholeInflateRatio = 64;

struct DecompressorFree {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The raw deflate stream of the current part (opened raw, `compressed` bytes long) inflated
// into `bytes` in one call, its size and CRC checked; false on any fault.
bool InflateWhole(unzFile archive, uint64_t compressed, uint64_t size, uint32_t crc, std::string& bytes) {
  std::string stream(static_cast<std::size_t>(compressed), '\0');
  if (compressed > std::numeric_limits<unsigned>::max() ||
      unzReadCurrentFile(archive, stream.data(), static_cast<unsigned>(compressed)) != static_cast<int>(compressed))
    return false;
  const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) return false;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t inflated = 0;
  std::size_t taken = 0;
  const libdeflate_result result = libdeflate_deflate_decompress_ex(decompressor.get(), stream.data(), stream.size(),
                                                                    bytes.data(), bytes.size(), &taken, &inflated);
  return result == LIBDEFLATE_SUCCESS && taken == stream.size() && inflated == bytes.size() &&
         libdeflate_crc32(0, bytes.data(), bytes.size()) == crc;
}

}  // namespace

bool CUnZip::ReadPart(int index, std::string& bytes, uint64_t cap) {
  bytes.clear();
  if (!FitsInMemory(index, cap) || !GoToPart(index)) return false;
  {
    // A deflated part of a plausible ratio is inflated in one call, its stream read raw.
    const State::Entry& entry = m_state->entries[static_cast<std::size_t>(index)];
    unz_file_info64 info{};
    int method = 0;
    if (entry.dataStart != 0 && entry.compressed != 0 && entry.size <= kWholeInflateRatio * entry.compressed &&
        entry.compressed <= std::numeric_limits<int>::max() &&
        unzGetCurrentFileInfo64(m_state->archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        (info.flag & 1) == 0 && unzOpenCurrentFile2(m_state->archive, &method, nullptr, 1) == UNZ_OK) {
      const bool ok = method == Z_DEFLATED && InflateWhole(m_state->archive, entry.compressed, entry.size,
                                                           static_cast<uint32_t>(info.crc), bytes);
      unzCloseCurrentFile(m_state->archive);
      if (ok) return true;
      // Stored, or found faulty: the stream reader below gives the verdict, as it always has.
      bytes.clear();
    }
  }
  if (unzOpenCurrentFile(m_state->archive) != UNZ_OK) return false;
  const uint64_t claimed = GetPartSize64(index);
  constexpr std::size_t kChunk = std::size_t(1) << 16;
  bytes.reserve(static_cast<std::size_t>(std::min<uint64_t>(claimed, kChunk)));
  char chunk[kChunk];
  bool ok = true;
  for (;;) {
    const int read = unzReadCurrentFile(m_state->archive, chunk, static_cast<unsigned>(kChunk));
    if (read <= 0) {
      ok = read == 0;
      break;
    }
    if (bytes.size() + static_cast<std::size_t>(read) > claimed) {
      ok = false;  // more data than the archive says the part holds
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(read));
  }
  // Closing checks the CRC once every byte of the part has been read.
  const int closed = unzCloseCurrentFile(m_state->archive);
  ok = ok && closed == UNZ_OK && bytes.size() == claimed;
  if (!ok) std::string().swap(bytes);
  return ok;
}

bool CUnZip::SavePartToFile(int index, const char16_t* targetPath) {
  if (!GoToPart(index) || unzOpenCurrentFile(m_state->archive) != UNZ_OK) return false;
  const std::string native = NativePath(targetPath);
  FileHandle target(native.empty() ? nullptr : std::fopen(native.c_str(), "wbe"));
  bool copied = false;
  if (target) {
    // One buffer for the call, no larger than the part, and not cleared first: archives of
    // many small parts are copied at the cost of their bytes.
    const std::size_t size = static_cast<std::size_t>(
        std::clamp<uint64_t>(m_state->entries[static_cast<std::size_t>(index)].size, 1, kCopyBufferSize));
    const std::unique_ptr<char[]> buffer(new char[size]);
    for (;;) {
      const int n = unzReadCurrentFile(m_state->archive, buffer.get(), static_cast<unsigned>(size));
      if (n == 0) {
        copied = true;
        break;
      }
      if (n < 0 ||
          std::fwrite(buffer.get(), 1, static_cast<std::size_t>(n), target.get()) != static_cast<std::size_t>(n))
        break;
    }
    copied = std::fclose(target.release()) == 0 && copied;
  }
  const bool closed = unzCloseCurrentFile(m_state->archive) == UNZ_OK;
  return copied && closed;
}

bool CZip::AddPartFromZip(const char16_t* name, CUnZip& source, int index) {
  if (!source.GoToPart(index) || unzOpenCurrentFile(source.m_state->archive) != UNZ_OK) return false;
  const uint64_t size = source.GetPartSize64(index);
  bool complete = false;
  if (OpenPart(name, 0, size >= kZip64Threshold)) {
    const std::size_t bufferSize = static_cast<std::size_t>(std::clamp<uint64_t>(size, 1, kCopyBufferSize));
    const std::unique_ptr<char[]> buffer(new char[bufferSize]);
    uint64_t copied = 0;
    for (;;) {
      const int n = unzReadCurrentFile(source.m_state->archive, buffer.get(), static_cast<unsigned>(bufferSize));
      if (n == 0) {
        complete = copied == size;
        break;
      }
      copied += static_cast<uint64_t>(n);
      if (n < 0 || copied > size ||
          zipWriteInFileInZip(m_state->archive, buffer.get(), static_cast<unsigned>(n)) != ZIP_OK)
        break;
    }
    complete = zipCloseFileInZip(m_state->archive) == ZIP_OK && complete;
  }
  // Closing checks the CRC once every byte of the part has been read.
  return unzCloseCurrentFile(source.m_state->archive) == UNZ_OK && complete;
}

}  // namespace groundwork
