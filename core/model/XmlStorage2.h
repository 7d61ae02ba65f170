#pragma once
// The project contents XML: the storage that writes persistent objects as the text of a
// document rooted at "Package" and reads them back from a libxml2 tree of it, and the
// documents, files, zip packages and texts that carry it ("Contents.xml" of projects,
// templates and tool files, and the text form of copied objects).
//
// Writing builds no tree: each write goes straight into the formatted text
// (CXmlStreamWriter), which is byte for byte libxml2's formatted dump of the tree that the
// writes describe. A document written is only written: it is not read from.
//
// The stored form is fixed, so that files of every version of the program load and come
// back the same when saved:
// - an object is an element named after its class (the class table below) with the
//   attributes "classtype", "id", "oid", "version" in this order; an object already
//   written in the pass is an element with "id" and "oid" only (a back-reference); a
//   persisted base part is a nested element named after the base class with "id", "oid",
//   "version";
// - each member is a child element named by the persist map, in map order: bool as
//   "true"/"false", long in decimal, double in the raw number form, date-time as
//   "yyyy-MM-dd HH:mm:ss" (Gregorian, whatever the locale) or an empty element for 0,
//   narrow string as one CDATA section, wide string as escaped UTF-8 text;
// - a pointer member is an element with "valid" and, when "true", the target's element;
// - a collection is an element named after its member class plus "s", with "count" and
//   (when the collection has one) "alias", holding one element per member.
// Reading is tolerant: member, pointer and collection elements are found by name in any
// letter case and any order, and whatever is missing reads as its default.
//
// Characters that XML 1.0 cannot hold (C0 controls other than tab, line feed and carriage
// return, lone surrogates, U+FFFE and U+FFFF, bytes that are not UTF-8) are written as
// U+FFFD, so every written document parses again.
//
// Outside files are parsed through groundwork's readers: without entity substitution, DTD
// loading or network access, with libxml2's limits in force (nesting depth, text sizes);
// a document whose DTD declares entities is refused as damaged. A file that is not
// well-formed is read again in recovery mode; the storage then says so (WasRecovered),
// and the caller must warn and must not save over the original silently. Zip parts are
// read into memory, never into a shared temporary file, and only up to a size cap.

#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/PersistStorage.h"
#include "core/model/XmlStreamWriter.h"
#include "groundwork/XmlCompactTree.h"
#include "groundwork/XmlUtil.h"

class CXmlStorage2 : public CPersistStorage {
 public:
  // The largest "Contents.xml" part that LoadFromFile reads from a package.
  static constexpr uint64_t kDefaultMaxContentsSize = uint64_t(1) << 30;

  CXmlStorage2();
  ~CXmlStorage2() override;
  CXmlStorage2(const CXmlStorage2&) = delete;
  CXmlStorage2& operator=(const CXmlStorage2&) = delete;

  // ---- The storage interface ----
  // True when the storage holds a document and its root.
  bool IsReady() override;
  void WriteObjectBegin(CPersistBase* object, const char* classGuidText) override;
  void WriteObjectBase(CPersistBase* basePart, const char* name) override;
  void WriteObjectFooter() override;
  void WriteObjectEnd() override;
  void WriteMarker(ULONG id) override;
  void WriteMarker(GUID oid) override;
  void WriteGuid(const char* classGuidText) override;
  void WriteVersion(ULONG version) override;
  void WriteBool(const char* name, bool value) override;
  void WriteLong(const char* name, LONG value) override;
  void WriteDouble(const char* name, double value) override;
  void WriteDateTime(const char* name, double value) override;
  void WriteString(const char* name, const char* text) override;
  void WriteWideString(const char* name, const char16_t* text) override;
  // Byte blocks have no form in the contents XML: nothing is written.
  void WriteByte(const char* name, void* data, LONG size) override;
  void WritePointer(const char* name, CPersistBase** pointer) override;
  void WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) override;
  void WriteCollectionNext(UINT index) override;
  void WriteCollectionEnd(const char* classGuidText) override;

  // Objects read from this storage get no persist identity: always 0.
  ULONG ReadObjectBegin(const char* classGuidText, ULONG identity) override;
  void ReadObjectBase(CPersistBase* basePart, const char* name) override;
  void ReadObjectFooter() override;
  void ReadObjectEnd() override;
  ULONG ReadMarker() override;
  GUID ReadMarker2() override;
  const char* ReadGuid() override;
  ULONG ReadVersion() override;
  bool ReadBool(const char* name) override;
  LONG ReadLong(const char* name) override;
  double ReadDouble(const char* name) override;
  double ReadDateTime(const char* name) override;
  const char* ReadString(const char* name) override;
  const char16_t* ReadWideString(const char* name) override;
  // Always null (see WriteByte).
  void* ReadByte(const char* name, LONG size) override;
  void ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) override;
  UINT ReadCollectionBegin(const char* alias, const char* classGuidText) override;
  void ReadCollectionNext(UINT index) override;
  void ReadCollectionEnd(const char* classGuidText) override;
  ULONG MarkerOrIdentity(ULONG marker, ULONG identity) override;
  // 2 when the cursor is an object element ("classtype"), 1 a back-reference ("id"), else 0.
  int NextToken() override;

  // ---- The class table and the tree ----
  // The element name of a class GUID text (exact, letter case counts); empty when the
  // table has no row for it.
  static std::string GetTableFromGuid(const std::string& classGuidText);
  // The class GUID text of an element name (exact); empty when none.
  static std::string GetGuidFromTable(const std::string& elementName);
  // The first child element whose name equals the name ignoring ASCII letter case.
  static _xmlNode* FindChildNode(_xmlNode* parent, const char* name);
  // The child element of that index, counting element children only from 0.
  static _xmlNode* FindChildNode(_xmlNode* parent, int index);
  // The next sibling that is an element.
  static _xmlNode* FindNextNode(_xmlNode* node);

  // ---- Documents ----
  // Each of NewDoc, LoadFromFile and LoadFromText replaces the document the storage held
  // (its node stack and cursor go with it). A loaded document is read from compact records
  // (groundwork's CCompactXml), not from a libxml2 tree; the first write into it, or a
  // save of it, builds the tree back, the same node for node.
  //
  // A new contents document to write: root "Package" with "version" and "format" of the
  // runtime manager; the root is the current element.
  void NewDoc();
  // The contents of a project file: the part "Contents.xml" of a zip package (exact name),
  // or the file itself as bare XML. True with the cursor on the first stored object. A
  // package without that part, or whose part fails its check, gives false; so does a file
  // that yields no element. So does a part that is too large to open (WasTooLarge): larger
  // than the cap, expanding like a bomb (see CUnZip::FitsInMemory), or holding more nodes
  // than its packed size allows (PackedXmlNodeBudget).
  bool LoadFromFile(const char* path);
  // The document as formatted UTF-8 XML, replacing the file as a whole. False when there
  // is no document or the write failed.
  bool SaveToFile(const char* path);
  // A new zip package at the path whose only part is "Contents.xml", replacing the file
  // there only once the package is complete and on the disk. False when the text does not
  // end with the closing root tag, the package cannot be created, or the part or the
  // package directory cannot be written; the file at the path is then as it was.
  bool SaveToArchive(const char* path);
  // A document from a NUL-terminated UTF-8 text; strict: malformed text gives false, and
  // so does one of more nodes than `maxNodes` (WasTooLarge).
  bool LoadFromText(const char* text, std::size_t maxNodes = std::numeric_limits<std::size_t>::max());
  // The document as text (empty without a document); valid until the next call or the
  // storage's destruction.
  const char* SaveToText();
  // Drops the document once the objects are read from it (IsReady is false then). A large
  // tree takes a while to free, so it is freed on a worker thread; the storage may load or
  // start a new document at once.
  void ReleaseDocument();
  // The root is "Package" (any letter case) and its first element has a child element.
  bool IsValidXml();
  // The last 20 bytes of the file hold "</Package>".
  static bool CheckEndOfFile(const std::u16string& path);

  // ---- A part of the contents read later ----
  // What a rewrite of a package's contents kept of the text it took out.
  class CSetAside {
   public:
    virtual ~CSetAside() = default;
  };
  // Run by LoadFromFile on a package's contents before they are parsed, with the node
  // budget of the package: it may take a part of the text out, leaving a well-formed
  // document, and return what it kept (null: the text is left as it is). When the text so
  // changed does not parse without recovery, nothing is set aside: the part is read again
  // and parsed whole, as without a rewrite.
  using ContentsRewrite = std::function<std::unique_ptr<CSetAside>(std::string& contents, std::size_t maxNodes)>;
  void SetContentsRewrite(ContentsRewrite rewrite) { m_rewrite = std::move(rewrite); }
  // What the rewrite of the last load set aside, once; null when nothing was.
  std::unique_ptr<CSetAside> TakeSetAside() { return std::move(m_setAside); }

  // The last load had to recover a damaged document: the tree may be partial.
  bool WasRecovered() const { return m_recovered; }
  // The last load failed because the contents were too large to open; the caller reports
  // it as it reports a damaged file.
  bool WasTooLarge() const { return m_tooLarge; }
  void SetMaxContentsSize(uint64_t bytes) { m_maxContentsSize = bytes; }

 private:
  // A node being read: a record of m_compact while the document is compact, else an
  // _xmlNode of the tree.
  using Ref = const void*;
  using Record = groundwork::CCompactXml::Node;

  void Clear();
  bool TakeParsed(bool recovered);
  // A compact document becomes libxml2's tree, node for node (before a dump of it).
  void EnsureTree();
  bool IsCompact() const { return m_compact.IsCompact(); }
  Ref Top() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  void Enter(Ref node) { m_stack.push_back(node); }
  void Leave() {
    if (!m_stack.empty()) m_stack.pop_back();
  }
  // The element name of a class or of its collection (table row, terminated); null when
  // the table has none.
  static const char* ElementName(const char* classGuidText, bool collection);
  // The document as text: a written one as it stands, a loaded one dumped into m_output.
  std::string_view DocumentText();

  // ---- Writing (XmlStorage2Write.cpp) ----
  void StartWritten();
  void ClearWritten();
  bool SaveWrittenToFile(const char* path);
  // Writes reach the document: an element is open, and none of the elements entered
  // since was left out.
  bool Writable() const { return m_writeDepth > 0 && m_dropped == 0; }
  // Enters the element just opened, or (opened false) one that was left out, whose
  // content is left out with it.
  void EnterWritten(bool opened) { opened ? ++m_writeDepth : ++m_dropped; }
  void LeaveWritten();
  // A new container in the current element named after the class or after its
  // collection; false (and an assertion) for a class without a row in the table.
  bool OpenClassElement(const char* classGuidText, bool collection);
  // A member element holding the text (made XML characters) as character data or CDATA.
  void AddValue(const char* name, std::string_view text, bool cdata = false);
  // The content of the member element, or null when it is absent; `length` its bytes.
  const char* MemberText(const char* name, std::size_t& length);
  // Reading, on records or on the tree alike: FindChildNode by name and by index, the
  // next element, and an attribute's text (null when absent or not plain text; `present`
  // whether the element has it at all).
  Ref RootRef() const;
  Ref ChildNamed(Ref parent, const char* name) const;
  Ref ElementChild(Ref parent, UINT index) const;
  Ref NextElement(Ref node) const;
  const char* Attr(Ref node, const char* name, bool* present = nullptr) const;
  // ElementChild in amortised constant time for ascending indexes.
  Ref ChildAt(Ref parent, UINT index);

  groundwork::XmlDocHandle m_doc;
  groundwork::CCompactXml m_compact;
  _xmlNode* m_root = nullptr;
  Ref m_cursor = nullptr;
  std::deque<Ref> m_stack;
  std::string m_narrow;
  std::u16string m_wide;
  std::string m_output;
  std::string m_content;  // the content of the member element last read, when joined
  // The document being written; the root is the first of the m_writeDepth elements
  // entered, and m_dropped elements left out are entered above them.
  CXmlStreamWriter m_writer;
  std::size_t m_writeDepth = 0;
  std::size_t m_dropped = 0;
  ContentsRewrite m_rewrite;
  std::unique_ptr<CSetAside> m_setAside;
  bool m_recovered = false;
  bool m_tooLarge = false;
  uint64_t m_maxContentsSize = kDefaultMaxContentsSize;
  // The last child found by index in each of the collections read lately: a member's own
  // collections are read between two members of the one holding it, and each keeps its
  // place, so that reading nested collections stays linear. A collection read to its end
  // frees its mark; a new one takes a free mark, else the one replaced next.
  struct IndexMark {
    Ref parent = nullptr;
    UINT position = 0;
    Ref node = nullptr;
  };
  static constexpr std::size_t kIndexMarks = 8;
  std::array<IndexMark, kIndexMarks> m_indexMarks{};
  std::size_t m_nextIndexMark = 0;  // the mark replaced next when a new collection is read
  // The element children of a compact element by name, letter case ignored, the first of
  // each name: made for an element once a search by name has passed many of its children,
  // so that reading an object of many members by name stays linear. Open addressing over
  // the records; an empty slot is null. The few elements read lately keep theirs.
  struct MemberIndex {
    Ref parent = nullptr;
    std::vector<const Record*> buckets;
  };
  static constexpr std::size_t kMemberIndexes = 4;
  // Indexed once a search passed this many children.
  static constexpr std::size_t kIndexedAfter = 12;
  void ClearMemberIndexes();
  const MemberIndex& IndexMembers(const Record* parent) const;
  mutable std::array<MemberIndex, kMemberIndexes> m_memberIndexes{};
  mutable std::size_t m_nextMemberIndex = 0;
  // Readers ask for an object's members in the order they were written. The run of an
  // element read lately: the child found last, reached from its first child one element
  // after the other, and a mark of the name of each child up to it (filtered by bits of
  // the marks). The child after the last is the first of its name when no child of the run
  // has the same mark, which one test of a name mostly tells without a search. The
  // elements read lately keep theirs.
  struct MemberRun {
    static constexpr std::size_t kLength = 64;
    const Record* parent = nullptr;
    const Record* last = nullptr;
    uint64_t used = 0;
    std::size_t count = 0;
    std::array<uint64_t, 4> filter{};
    std::array<uint32_t, kLength> hashes{};
    bool Seen(uint32_t hash) const;
    // False when the run is full: it ends there.
    bool Extend(const Record* child, uint32_t hash);
  };
  static constexpr std::size_t kMemberRuns = 6;
  MemberRun* RunOf(const Record* parent) const;
  // A run of the parent that ends at `found`, the first child of its name, whose element
  // children before it are few.
  void StartRun(const Record* parent, const Record* found) const;
  mutable std::array<MemberRun, kMemberRuns> m_memberRuns{};
  mutable uint64_t m_runClock = 0;
};
