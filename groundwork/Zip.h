#pragma once
// Zip packages: project files, templates, tool files and exported lists are zip archives
// whose entries ("parts") are addressed by name. CZip writes such a package part by part,
// CUnZip reads it; both over minizip with zlib and with the archive settings that every
// package of the system shares:
// - every part is deflated at zlib's default level as a raw stream (window bits -15,
//   memory level 8, default strategy), without password, extra fields or comments, with
//   attributes 0 and the local wall-clock time of writing as its DOS time stamp; the
//   archive has no comment;
// - part names are UTF-16 at the interface and stored as their UTF-8 bytes (the flag that
//   marks names as UTF-8 stays clear); they are compared exactly, case included; a "/"
//   makes a folder path inside the archive ("RelatedDocuments/...");
// - copies between files and parts go through one buffer of at most 1 MiB, so parts of
//   any size are copied in bounded memory.
//
// Part names read from an archive are outside input. Never build a file path from one as
// it stands ("..", absolute paths, "\" and drive letters would reach outside the target
// folder): reduce it to a safe base name first (ReplaceInvalidFileCharacters, and refuse
// "." and ".."), then check that the final path lies inside its folder.
//
// Paths are UTF-16 with '/' as separator ('\' is read as '/'). Nothing throws: failures
// show in the result (false, 0, -1, a negative code or an empty text).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace groundwork {

class CUnZip;

class CZip {
 public:
  CZip();
  ~CZip();
  CZip(const CZip&) = delete;
  CZip& operator=(const CZip&) = delete;

  // append false creates the package anew: it is written into a new file beside the path
  // (platform::AtomicFileWriter: links followed, the mode of a file there kept) that takes
  // the path's place only when Close succeeds, so until then, and after any failure, a
  // file at the path stays as it was. append true opens an existing zip file so that new
  // parts follow the parts it holds; that changes the file in place, and is meant for a
  // package still being built (a temporary that its writer moves into place once
  // complete), never for a user's file. False when an archive is already open (that
  // archive stays open and untouched), or the file cannot be created, may not be written,
  // is missing or is not a zip file.
  bool Open(const char16_t* path, bool append);
  // Writes the central directory and closes the archive; a new package then replaces the
  // file at its path. False when none is open, the library reports an error or the new
  // package cannot be put in place (the old file then stays); the object is closed
  // afterwards in every case.
  bool Close();
  // Closes the archive without keeping it: a new package is dropped and the file at its
  // path stays as it was (an appended one keeps what was written, as Close leaves it).
  // Nothing happens when no archive is open.
  void Discard();
  // One part holding exactly `size` bytes (size 0 gives an empty part). True only when the
  // part was opened, all bytes written and the part closed without error.
  bool AddPart(const char16_t* name, const char* bytes, unsigned int size);
  // One part holding the whole content of the source file. A source that cannot be opened
  // leaves an empty part of that name and gives false.
  bool AddPartFromFile(const char16_t* name, const char16_t* sourcePath);
  // One part holding the bytes of the part at `index` of the open archive `source`,
  // streamed through one bounded buffer. True only when every byte was read, its CRC
  // matched, the count agreed with the stored size and the new part was closed without
  // error; otherwise false, and the package may hold a partial part (Discard it).
  bool AddPartFromZip(const char16_t* name, CUnZip& source, int index);
  // One part whose bytes `produce` makes in pieces, handing each to the writer it is given
  // (which answers false once the part cannot take them). For parts too large to be held
  // whole. True only when `produce` answered true, every piece was written, the part stayed
  // below the size that would need zip64 sizes and it was closed without error; otherwise
  // false, and the package may hold a partial part (Discard it).
  using PartWriter = std::function<bool(const char* bytes, std::size_t size)>;
  bool AddPartStreamed(const char16_t* name, const std::function<bool(const PartWriter& write)>& produce);

 private:
  // Starts a new part with the settings above; `check` is handed to the library as the
  // CRC of enciphering, which is never applied. `large` asks for zip64 sizes.
  bool OpenPart(const char16_t* name, unsigned long check, bool large);

  struct State;
  std::unique_ptr<State> m_state;
};

class CUnZip {
  friend class CZip;

 public:
  CUnZip();
  ~CUnZip();
  CUnZip(const CUnZip&) = delete;
  CUnZip& operator=(const CUnZip&) = delete;

  // Opens the zip file and reads its directory once. False when the file is missing, is
  // not a zip file or an archive is already open, and when the stored bytes of its parts
  // overlap or run past the end of the file (a crafted archive whose parts expand the same
  // bytes many times). A directory that breaks off part-way still opens, with the parts
  // before the break.
  bool Open(const char16_t* path);
  // False when no archive is open or the library reports an error; closed afterwards.
  bool Close();
  // The number of parts; 0 until an archive is open.
  int Count() const;
  // Makes the part at the index the current one. False for an index outside 0..Count()-1
  // or when no archive is open.
  bool GoToPart(int index);
  // The part's name (its UTF-8 bytes read as UTF-8, whatever their length); empty for an
  // invalid index.
  std::u16string GetPartName(int index) const;
  // The index of the first part whose name equals `name` exactly, or -1. Constant time:
  // the names are indexed when the archive is opened.
  int GetPartIndex(const char16_t* name) const;
  // The part's uncompressed size in bytes; 0 for an invalid index, -1 for a size that
  // does not fit an int (callers treat it as a failure).
  int GetPartSize(int index) const;
  // The uncompressed size as stored, for callers that copy parts of any size.
  uint64_t GetPartSize64(int index) const;
  // The compressed size as stored; 0 for an invalid index.
  uint64_t GetCompressedSize64(int index) const;
  // Whether the part may be read whole into memory: its stored size lies within the cap
  // and its sizes are ones that deflate can give. Up to the first 16 MiB a part may claim
  // any expansion; beyond them at most 1,032 : 1 over its compressed size, the most that
  // deflate reaches (a 258-byte match in two bits; zlib gives 1,029 : 1 on a run of one
  // byte). So whatever a deflate writer made, this one included, passes: a project whose
  // long repeated text packs 400 : 1 opens again. The cap bounds what a part may take, and
  // the read grows only as data comes, so a claim that lies costs no more than the bytes
  // that are there. False for an invalid index.
  bool FitsInMemory(int index, uint64_t cap) const;
  // The expansion rule of FitsInMemory for a part of these sizes.
  static bool ExpansionFits(uint64_t size, uint64_t compressed);
  static constexpr uint64_t kFreeExpansion = uint64_t(16) << 20;
  static constexpr uint64_t kMaxExpansionRatio = 1032;
  // Reads up to bufferSize uncompressed bytes of the part into the buffer: the number of
  // bytes read, or a negative error code (also when the whole part was read and its CRC
  // does not match). 0 when the part cannot be positioned or opened.
  int GetPart(int index, char* buffer, int bufferSize);
  // Reads the whole part into `bytes`. A deflated part whose claimed size is at most 64
  // times its compressed bytes in the file is inflated in one call into a buffer of that
  // size; any other grows only as data actually comes, so a size the archive claims never
  // drives an allocation beyond 64 times the bytes the file holds. False (with `bytes`
  // emptied) when the part does not pass FitsInMemory with `cap`, cannot be read, holds
  // another number of bytes than the archive says, or fails its CRC.
  bool ReadPart(int index, std::string& bytes, uint64_t cap);
  // Extracts the part into the target file, created anew. True when the target was
  // created, every byte written and the part's CRC matched.
  bool SavePartToFile(int index, const char16_t* targetPath);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace groundwork
