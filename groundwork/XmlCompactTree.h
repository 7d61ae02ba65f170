#pragma once
// A parsed XML document held for reading in about a third of the memory of libxml2's tree.
//
// The document is parsed by libxml2 with the options, limits and refusals of
// ParseXMLRecovering (or of ParseXML, strict), and its parser decides every text as it
// always does (blank text dropped or kept, texts joined, references read). The records of
// 32 bytes (texts in blocks of their own) are made straight from the parser's callbacks:
// libxml2 makes no node but the skeleton's, the document node, what lies beside the root
// element, and the root element itself, empty.
//
// A document that the records cannot mirror is left as libxml2 builds it (the whole tree,
// IsCompact false): one with a document type declaration (its attribute defaults and
// entity references reach the readers of a tree), with namespaces, or with a text joined
// beyond the length libxml2 lets one text node grow to. Materialize turns a compact
// document back into the very tree libxml2 would have built: it writes the same bytes.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "groundwork/XmlUtil.h"

namespace groundwork {

class CCompactXml {
 public:
  enum class Kind : uint8_t { kNone, kElement, kAttribute, kText, kCData, kComment, kPI };

  struct Node {
    // Element and attribute: the name; processing instruction: the target.
    const char* name = nullptr;
    // Attribute: the value; text, CDATA section, comment, processing instruction: the
    // content (may be null for the last two); element: the content of its only child when
    // that is a text or CDATA section (see textKind), else null. Terminated by a zero.
    const char* text = nullptr;
    uint32_t length = 0;      // of text
    uint32_t next = 0;        // the index of the next sibling; 0: none (the root has index 0)
    uint32_t child = 0;       // element: the index of the first child; 0: none
    uint16_t attributes = 0;  // element: the attributes, the records right after it
    Kind kind = Kind::kNone;
    Kind textKind = Kind::kNone;  // element: kText or kCData when text is its only child
  };

  CCompactXml();
  ~CCompactXml();
  CCompactXml(const CCompactXml&) = delete;
  CCompactXml& operator=(const CCompactXml&) = delete;

  // Parses the text as the request says (its `prepare` is the builder's own). The result
  // is false when libxml2 gives no document or the document has no root element; else
  // Document() is the skeleton or, when not IsCompact, the whole tree. With the request's
  // `taken`, a document that needs libxml2's whole tree also gives false (its text would
  // have to be read again).
  bool Parse(std::string_view text, XmlParseRequest request, bool* recovered = nullptr, bool* tooLarge = nullptr);

  bool IsCompact() const { return m_count > 0; }
  _xmlDoc* Document() const { return m_doc.get(); }
  // Hands the document over to the caller; the records stay until Clear.
  _xmlDoc* ReleaseDocument() { return m_doc.release(); }
  void Clear();

  // ---- Reading a compact document ----
  const Node* Root() const { return m_count ? &At(0) : nullptr; }
  const Node* FirstChild(const Node* element) const {
    return element && element->child ? &At(element->child) : nullptr;
  }
  const Node* Next(const Node* node) const { return node && node->next ? &At(node->next) : nullptr; }
  // The first attribute of that name (exact), or null.
  static const Node* Attribute(const Node* element, const char* name);
  // The text of every text and CDATA section below the element, in document order.
  std::string JoinedText(const Node* element) const;

  // Rebuilds the attributes and content of every element under the skeleton's root
  // element, so that Document() is the whole tree again; the records are dropped.
  bool Materialize() { return MaterializeInto(m_doc.get(), {}, nullptr); }
  // The same into the skeleton once handed over (ReleaseDocument). `track` lists records
  // whose element the caller needs: each gets its rebuilt element at the same place in
  // `found` (null for a record that is no element of the tree).
  bool MaterializeInto(_xmlDoc* doc, const std::vector<const Node*>& track, std::vector<_xmlNode*>* found);

  // Records and text blocks in bytes, for measurements.
  std::size_t MemoryUse() const;

 private:
  class CBuilder;
  static constexpr uint32_t kChunkBits = 13;
  static constexpr uint32_t kChunkSize = uint32_t(1) << kChunkBits;

  // Room for a record in a chunk: a chunk is not cleared when it is made, each record is
  // made as it is allocated (the records are written once, not twice).
  struct alignas(Node) Slot {
    unsigned char bytes[sizeof(Node)];
  };
  Slot& SlotAt(uint32_t index) const { return m_chunks[index >> kChunkBits][index & (kChunkSize - 1)]; }
  Node& At(uint32_t index) const { return *std::launder(reinterpret_cast<Node*>(&SlotAt(index))); }
  // `count` records in a row, in one chunk; their first index.
  uint32_t Allocate(uint32_t count);
  // The text copied into a block of its own, zero-terminated.
  const char* Store(const char* text, std::size_t length);
  void ClearRecords();

  XmlDocHandle m_doc;
  std::vector<std::unique_ptr<Slot[]>> m_chunks;
  uint32_t m_count = 0;
  std::vector<std::unique_ptr<char[]>> m_blocks;
  std::size_t m_blockUsed = 0, m_blockSize = 0, m_blockBytes = 0;
};

}  // namespace groundwork
