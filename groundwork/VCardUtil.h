#pragma once
// Reading a vCard file (".vcf", versions 2.1, 3.0 and 4.0) into team-member records, one
// record per card, handed out through a cursor. Only the properties a team member holds are
// read; every other line of a card is skipped, a photo's without being kept. A file larger
// than the whole-file bound is read as a stream in pieces, so that what the reader holds is
// the records and one logical line. ParseFile says what became of the file: an unreadable
// file, one over the size limit or one without a card yields no records.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace groundwork {

// What a card stands for: a person, or a group that names its members (a 4.0 KIND:group).
enum class CardKind { kPerson, kGroup };

// One card. The field order is a contract with the team view, which copies the fields by
// position into a new team member.
struct TeamMemberData {
  std::u16string Name;           // FN
  std::u16string Email;          // EMAIL with PREF, else of type WORK, else the first not HOME, else the first
  std::u16string JobTitle;       // TITLE
  std::u16string BusinessPhone;  // TEL of type WORK and not FAX, else the first TEL not CELL, FAX, HOME or PAGER
  std::u16string MobilePhone;    // TEL of type CELL
  std::u16string Department;     // ORG after its first part, or the whole ORG when it has one part
  std::u16string Role;           // ROLE
  std::u16string Address;        // ADR of type WORK and not FAX, its lines joined by CR LF
  std::u16string Comments;       // NOTE, its lines joined by CR LF
  CardKind Kind = CardKind::kPerson;
};

// What a vCard file gave.
enum class VCardRead {
  kRead,        // at least one card
  kNoCard,      // the file was read and holds no card
  kUnreadable,  // no such file, or it cannot be read to its end
  kTooLarge,    // over VCardParser::kMaxStreamedSize; nothing is read
};

class VCardParser {
 public:
  // Files up to this size are read whole; larger ones as a stream.
  static constexpr std::size_t kMaxFileSize = 16u << 20;
  // Files larger than this give no records (a thousand members with 40 KB photos take 40 MB).
  static constexpr std::size_t kMaxStreamedSize = std::size_t{1} << 30;
  // A logical line longer than this (a property folded over many lines) is passed over
  // whole; a line of a property no record takes is passed over at any length.
  static constexpr std::size_t kMaxLineSize = 1u << 20;
  // Cards nested deeper than this are skipped with their lines.
  static constexpr int kMaxDepth = 8;
  // A file over kMaxFileSize is read in pieces of this size.
  static constexpr std::size_t kPieceSize = 1u << 20;

  // The bounds of a read: the file's read keeps the constants; tests and the fuzz target give
  // small ones, so that a small input meets them.
  struct Bounds {
    std::size_t pieceSize = kPieceSize;
    std::size_t maxLineSize = kMaxLineSize;
  };

  VCardParser() = default;
  explicit VCardParser(Bounds bounds) : bounds_(bounds) {}

  // Appends one record per card of the file; a null path reads nothing (kUnreadable).
  VCardRead ParseFile(const char16_t* path);
  // The same on the file's bytes: UTF-16 LE or BE with a byte-order mark, else 8-bit text
  // (a UTF-8 byte-order mark skipped) whose folded lines are joined before each is decoded:
  // its value in the character set the line names, else as UTF-8 when valid and as
  // Windows-1252 when not.
  void ParseBuffer(std::string_view bytes);
  // The read of a file over kMaxFileSize, on the stream's bytes: a piece at a time, with what
  // follows a piece's last line feed waiting for the next. It gives the records ParseBuffer
  // gives on the same bytes. kTooLarge past kMaxStreamedSize.
  VCardRead ParseStream(std::istream& in);

  // Decodes one card of `lines` (unfolded logical lines). `pos` stands on the first line after
  // the card's BEGIN line; on return it stands on the card's END line, or on the end of the
  // list when the card has none. Records of nested cards are appended during the call.
  TeamMemberData LoadDataList(const std::vector<std::u16string>& lines, std::size_t& pos);

  void First() { cursor_ = 0; }
  bool IsLast() const { return cursor_ >= records_.size(); }
  TeamMemberData GetCurrent() const { return records_[cursor_]; }
  void Next() { ++cursor_; }

 private:
  VCardRead ParseLargeFile(const std::string& path);

  Bounds bounds_;
  std::vector<TeamMemberData> records_;
  std::size_t cursor_ = 0;
};

}  // namespace groundwork
