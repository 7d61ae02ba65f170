#pragma once
// The text storage: copies the state of a persistent object into another object of the
// same class within the process (the working copies of custom data items and styles),
// through a flat token text on a narrow character stream that the caller owns.
//
// Every token is followed by one space; there are no names, so writer and reader must
// walk the same persist maps, which holds within one process (the text is never stored):
//   class token    "G" space, the 36 characters of the class GUID text
//   marker token   "M" space, the id in unsigned decimal
//   version token  "V" space, the version in unsigned decimal
//   bool           "1" or "0"
//   long           signed decimal; also the count of a collection
//   double         the shortest text that reads back to the same double (date-times too)
//   string         its byte length in decimal, a space, the bytes exactly
//   byte block     its size in decimal, a space, the bytes exactly
// Object GUIDs are not carried; a pointer is a bool, then (when 1) the target in full or
// as a marker token alone (a back-reference).
//
// Numbers are written and read by the storage itself, so the stream's locale plays no
// part. Once the stream fails (a token that does not parse, a text that ends early), every
// operation throws CPersistError: nothing read from a failed stream is taken as data,
// and the reader's pass is reset by the exception.
//
// Copying an object: clear the running objects, switch fragment mode on with flags 4,
// save the source into one storage, put the text into a second stream, consume the class
// token with CRuntimeManager::ReadType, load the target, switch fragment mode off and
// clear the running objects.

#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/model/PersistStorage.h"

class CTextStorage : public CPersistStorage {
 public:
  // The stream must stay alive while the storage is used.
  explicit CTextStorage(std::iostream* stream);
  ~CTextStorage() override;
  CTextStorage(const CTextStorage&) = delete;
  CTextStorage& operator=(const CTextStorage&) = delete;

  bool IsReady() override { return true; }
  void WriteObjectBegin(CPersistBase* object, const char* classGuidText) override;
  void WriteObjectBase(CPersistBase* basePart, const char* name) override;
  void WriteObjectFooter() override;
  void WriteObjectEnd() override;
  void WriteMarker(ULONG id) override;
  // Object GUIDs are not carried: nothing is written.
  void WriteMarker(GUID oid) override;
  void WriteGuid(const char* classGuidText) override;
  void WriteVersion(ULONG version) override;
  void WriteBool(const char* name, bool value) override;
  void WriteLong(const char* name, LONG value) override;
  void WriteDouble(const char* name, double value) override;
  void WriteDateTime(const char* name, double value) override;
  void WriteString(const char* name, const char* text) override;
  void WriteWideString(const char* name, const char16_t* text) override;
  void WriteByte(const char* name, void* data, LONG size) override;
  void WritePointer(const char* name, CPersistBase** pointer) override;
  void WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) override;
  void WriteCollectionNext(UINT index) override;
  void WriteCollectionEnd(const char* classGuidText) override;

  // Reads nothing; the identity passed in is the object's.
  ULONG ReadObjectBegin(const char* classGuidText, ULONG identity) override;
  void ReadObjectBase(CPersistBase* basePart, const char* name) override;
  // Frees the buffer of the last ReadByte.
  void ReadObjectFooter() override;
  void ReadObjectEnd() override;
  ULONG ReadMarker() override;
  // Always the null GUID.
  GUID ReadMarker2() override;
  const char* ReadGuid() override;
  ULONG ReadVersion() override;
  bool ReadBool(const char* name) override;
  LONG ReadLong(const char* name) override;
  double ReadDouble(const char* name) override;
  double ReadDateTime(const char* name) override;
  const char* ReadString(const char* name) override;
  const char16_t* ReadWideString(const char* name) override;
  // The stored block, or its first `size` bytes when size is positive and smaller (the
  // rest is skipped); null for an empty block. Valid until the next ReadByte,
  // ReadObjectFooter or the storage's destruction.
  void* ReadByte(const char* name, LONG size) override;
  void ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) override;
  UINT ReadCollectionBegin(const char* alias, const char* classGuidText) override;
  void ReadCollectionNext(UINT index) override;
  void ReadCollectionEnd(const char* classGuidText) override;
  ULONG MarkerOrIdentity(ULONG marker, ULONG) override { return marker; }
  // The next character, unread and without skipping white space: "G" 2, "M" 1, else 0.
  int NextToken() override;

 private:
  // Marks the stream failed and throws.
  [[noreturn]] void Fail() const;
  // The stream's buffer; throws when the stream has failed.
  std::streambuf* Buffer() const;
  void Put(std::string_view token);
  // One character, whatever it is.
  char TakeChar();
  // The separator after a token; the end of the text serves as well.
  void TakeSeparator();
  // Skips white space; the character then at the position (there must be one).
  int SkipSpaces();
  // White space skipped, then the characters up to the next white space.
  std::string_view TakeWord();
  // A lettered token ("M 7"): the letter (not checked), a character, the number.
  ULONG TakeLetteredNumber();
  int64_t TakeInteger(int64_t low, int64_t high);
  void TakeBytes(char* out, std::size_t count);

  std::iostream* m_stream;
  std::string m_narrow;
  std::u16string m_wide;
  std::unique_ptr<unsigned char[]> m_bytes;
  char m_word[64];
};
