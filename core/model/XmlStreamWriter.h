#pragma once
// Formatted XML written straight into one text as it is made: exactly the bytes that
// libxml2's formatted dump in UTF-8 (xmlDocDumpFormatMemoryEnc, format 1) gives for the tree
// that the same calls would have built, without building that tree.
//
// The contents XML has two shapes of element, and the writer knows only those:
// - containers hold attributes and elements; each child stands on a line of its own,
//   indented by two spaces per level (at most 60, as libxml2 caps it); a container without
//   children is an empty-element tag;
// - values hold character data and nothing else, on the line of their tag: escaped text, or
//   CDATA sections (a text holding "]]>" goes into two of them); a value without text is an
//   empty-element tag.
// Texts, names and attribute values are taken as they are given (UTF-8): whoever writes
// makes them XML characters first.
//
// The document can be read at any moment (Text): the containers still open are closed in
// the returned text only, and writing goes on after it as if it had not been asked.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CXmlStreamWriter {
 public:
  // libxml2 refuses a text node above 10,000,000 bytes (unless given its "huge" option,
  // which outside files never get). A longer text is written in sections, cut between two
  // characters and kept apart by empty comments (adjacent ones would be read back as one
  // node); readers join the sections' text.
  static constexpr std::size_t kMaxSection = 8000000;

  // Starts a new document (the declaration and the root container, which stays open until
  // the document is dropped), dropping the one before.
  void StartDocument(std::string_view root);
  // Drops the document and the memory that held it.
  void Clear();
  bool HasDocument() const { return !m_open.empty(); }

  // A new container at the end of the current one, which it becomes.
  void OpenContainer(std::string_view name);
  // Closes the current container; the root stays open.
  void CloseContainer();
  // An attribute of the current container: a new name goes after the others, a name it has
  // already takes the new value in its place (as xmlSetProp does). Also after the container
  // has children, though that costs a move of what follows its start tag.
  void SetAttribute(std::string_view name, std::string_view value);
  // A value at the end of the current container: the text as character data, or (cdata) as
  // CDATA sections, one empty section for an empty text. Without text and cdata the value
  // is an empty-element tag.
  void AddValue(std::string_view name, std::string_view text, bool cdata);

  // The open containers, the root included; 0 without a document.
  std::size_t Depth() const { return m_open.size(); }
  // The root's first element is a container that has an element.
  bool FirstChildHasElement() const { return m_firstChildHasElement; }
  // For measurements (these bytes are not the heap's): the mappings that hold the texts
  // of large documents in the process, and the one kept for the next document.
  static std::size_t MappedTextBytes();
  static std::size_t SpareMappingBytes();
  // Gives back the mapping kept for the next document.
  static void ReleaseSpareMapping();

  // The whole document as it stands, NUL-terminated; empty without a document. Valid until
  // the next change of the writer.
  std::string_view Text();

 private:
  struct COpen {
    std::size_t start;  // where its start tag begins ('<')
    uint32_t nameLength;
    bool hasChildren;
  };
  // Takes back the closing tags that the last Text added.
  void Reopen() {
    if (m_closedAt != kNone) {
      m_text.Truncate(m_closedAt);
      m_closedAt = kNone;
    }
  }
  // The current container gets a child: its start tag ends, and the child's line begins.
  void BeginChild();
  void Indent(std::size_t level);
  // The end tag of the container at that level, and the line's end.
  void Close(std::size_t level);
  void AppendCData(std::string_view text);

  // The text as it is written. A small one is a block of the heap; a large one a mapping of
  // its own, which the kernel extends (or moves by its page tables) without copying the
  // text or faulting in again the pages written, and which is kept for the next document
  // when the text is dropped (one, up to 256 MB, without the pages past the text's end): a
  // new block each time the text outgrew the last would fault in the whole chain of them on
  // every save.
  class CText {
   public:
    CText() = default;
    ~CText() { Release(); }
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    std::size_t size() const { return m_size; }
    // The text followed by a zero byte.
    const char* Terminated();
    operator std::string_view() const { return {m_data ? m_data : "", m_size}; }
    void append(std::string_view text);
    void append(const char* text, std::size_t length) { append(std::string_view(text, length)); }
    CText& operator+=(std::string_view text) {
      append(text);
      return *this;
    }
    CText& operator+=(char c) {
      if (m_size == m_capacity) Reserve(m_size + 1);
      m_data[m_size++] = c;
      return *this;
    }
    // Appends `length` bytes of the text itself, from `start`.
    void AppendOwn(std::size_t start, std::size_t length);
    // Drops what follows the first `length` bytes.
    void Truncate(std::size_t length) {
      if (length < m_size) m_size = length;
    }
    std::size_t find(char c, std::size_t start) const;
    void Replace(std::size_t start, std::size_t length, std::string_view text);
    void Insert(std::size_t at, std::string_view text) { Replace(at, 0, text); }
    // Empty: the heap block freed, a mapping kept for the next text or unmapped.
    void Release();

   private:
    // Room for at least `bytes` bytes and the zero after them.
    void Reserve(std::size_t bytes);
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;  // the bytes the text may take; the block has one more
    bool m_mapped = false;       // the block is a mapping of its own, not the heap's
  };

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  CText m_text;
  std::vector<COpen> m_open;
  std::size_t m_closedAt = kNone;
  std::size_t m_rootChildren = 0;
  bool m_firstChildHasElement = false;
};
