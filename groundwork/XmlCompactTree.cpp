#include "groundwork/XmlCompactTree.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace groundwork {

namespace {

// Texts up to this size share blocks; a longer one gets a block of its own.
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::size_t kSharedText = 16 * 1024;

bool IsText(CCompactXml::Kind kind) { return kind == CCompactXml::Kind::kText || kind == CCompactXml::Kind::kCData; }

const char* Chars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }
const xmlChar* XmlChars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

// Wraps libxml2's start and end of an element. The library's builder makes every node as
// it always does; what this one frees must not change any of its later decisions. Those
// look at the open element only: whether it has children at all, whether its first and its
// last child are texts (blank text is dropped or kept by that), and its last child, onto
// which a text or CDATA section that follows is joined. So each open element keeps its
// first child and, from the start of its next child element on, nothing else of what went
// before; a closed element stays in its parent as an empty element for as long as it is
// the last child, and the nodes that follow it wait until the next child element starts or
// the parent ends.
class CCompactXml::CBuilder {
 public:
  explicit CBuilder(CCompactXml& tree) : m_tree(tree) {}

  void Attach(xmlParserCtxt* ctxt) {
    m_tree.ClearRecords();
    m_frames.clear();
    m_state = State::kActive;
    m_ctxt = ctxt;
    m_dict = ctxt->dict;  // the document's too: it outlives the parser context
    ctxt->_private = this;
    ctxt->sax->startElementNs = &Start;
    ctxt->sax->endElementNs = &End;
  }

  // The elements still open when the parser stopped (a recovered document) are closed.
  // The parser context is gone by then.
  void Finish() {
    m_ctxt = nullptr;
    while (m_state == State::kActive && !m_frames.empty()) CloseTop();
  }

  bool Aborted() const { return m_state == State::kAborted; }
  bool Passive() const { return m_state == State::kPassive; }

 private:
  enum class State { kActive, kPassive, kAborted };
  struct Frame {
    xmlNode* node;
    uint32_t record;
    uint32_t last;       // the record of the last child linked, 0 for none
    xmlNode* converted;  // the last child of the node copied into records
  };

  static CBuilder* Of(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
    auto* self = static_cast<CBuilder*>(ctxt->_private);
    // Entity content is parsed with a context of its own that shares the callbacks.
    return self && self->m_ctxt == ctxt && self->m_state == State::kActive ? self : nullptr;
  }

  static void Start(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int namespaces,
                    const xmlChar** nsList, int attributes, int defaulted, const xmlChar** attributeList) {
    if (CBuilder* self = Of(ctx)) self->BeforeStart(prefix, uri, namespaces, attributes, attributeList);
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, nsList, attributes, defaulted, attributeList);
    if (CBuilder* self = Of(ctx)) self->AfterStart();
  }

  static void End(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    CBuilder* self = Of(ctx);
    if (self) self->SyncTo(self->m_ctxt->node);
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    if (self && self->m_state == State::kActive && !self->m_frames.empty()) self->CloseTop();
  }

  void Abort() {
    m_state = State::kAborted;
    m_frames.clear();
  }

  void BeforeStart(const xmlChar* prefix, const xmlChar* uri, int namespaces, int attributes,
                   const xmlChar** attributeList) {
    xmlNode* parent = m_ctxt->node;
    xmlDoc* doc = m_ctxt->myDoc;
    if (!parent && m_frames.empty() && m_tree.m_count == 0 &&
        (!doc || doc->intSubset || doc->extSubset || m_ctxt->hasExternalSubset || m_ctxt->hasPErefs)) {
      m_state = State::kPassive;
      return;
    }
    bool plain = !prefix && !uri && namespaces == 0 && attributes <= std::numeric_limits<uint16_t>::max() &&
                 attributes < static_cast<int>(kChunkSize);
    for (int i = 0; plain && i < attributes; ++i) plain = !attributeList[5 * i + 1] && !attributeList[5 * i + 2];
    if (!plain) return Abort();
    SyncTo(parent);
    if (m_state != State::kActive) return;
    if (!parent) {
      if (!m_frames.empty() || m_tree.m_count != 0) Abort();  // a second root
      return;
    }
    Frame& frame = m_frames.back();
    if (!Flush(frame)) return Abort();
    // Only the first child stays; the element that starts now becomes the last.
    if (xmlNode* first = frame.node->children) {
      for (xmlNode* node = first->next; node;) {
        xmlNode* next = node->next;
        xmlUnlinkNode(node);
        xmlFreeNode(node);
        node = next;
      }
      frame.converted = first;
    }
  }

  void AfterStart() {
    xmlNode* node = m_ctxt->node;
    xmlNode* parent = m_frames.empty() ? nullptr : m_frames.back().node;
    if (!node || node == parent || node->type != XML_ELEMENT_NODE) return;  // not pushed
    if (node->parent != (parent ? parent : reinterpret_cast<xmlNode*>(m_ctxt->myDoc))) return Abort();
    uint32_t count = 0;
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) ++count;
    if (count >= kChunkSize) return Abort();
    const uint32_t index = m_tree.Allocate(1 + count);
    if (!parent && index != 0) return Abort();
    Node& element = m_tree.At(index);
    element.kind = Kind::kElement;
    element.name = Name(node->name);
    element.attributes = static_cast<uint16_t>(count);
    uint32_t at = index;
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
      xmlNode* value = attribute->children;
      if (attribute->ns || (value && (value->next || value->type != XML_TEXT_NODE))) return Abort();
      Node& record = m_tree.At(++at);
      record.kind = Kind::kAttribute;
      record.name = Name(attribute->name);
      SetText(record, value ? value->content : nullptr, /*emptyForNull=*/true);
    }
    if (!m_frames.empty()) Link(m_frames.back(), index);
    m_frames.push_back({node, index, 0, nullptr});
  }

  // The parser leaves an element without its end callback when its start tag does not end
  // (recovery): the frames above the parser's open element are closed as if they had ended.
  void SyncTo(xmlNode* open) {
    while (m_state == State::kActive && !m_frames.empty() && m_frames.back().node != open) {
      bool below = false;
      for (const Frame& frame : m_frames) below = below || frame.node == open;
      if (!below && open) return Abort();
      CloseTop();
    }
  }

  void CloseTop() {
    Frame frame = m_frames.back();
    m_frames.pop_back();
    if (!Flush(frame)) return Abort();
    Node& element = m_tree.At(frame.record);
    // An only text child goes into the element's record: it is the last record made.
    if (element.child && element.child == frame.last && element.child + 1 == m_tree.m_count &&
        IsText(m_tree.At(element.child).kind)) {
      Node& text = m_tree.At(element.child);
      element.text = text.text;
      element.length = text.length;
      element.textKind = text.kind;
      element.child = 0;
      text = Node{};
      --m_tree.m_count;
    }
    xmlNode* node = frame.node;
    xmlFreeNodeList(node->children);
    node->children = node->last = nullptr;
    xmlFreePropList(node->properties);
    node->properties = nullptr;
    if (!m_frames.empty()) m_frames.back().converted = node;
  }

  // Copies the children not yet copied: everything after the last child element.
  bool Flush(Frame& frame) {
    for (xmlNode* node = frame.converted ? frame.converted->next : frame.node->children; node; node = node->next) {
      Kind kind;
      switch (node->type) {
        case XML_TEXT_NODE: kind = Kind::kText; break;
        case XML_CDATA_SECTION_NODE: kind = Kind::kCData; break;
        case XML_COMMENT_NODE: kind = Kind::kComment; break;
        case XML_PI_NODE: kind = Kind::kPI; break;
        default: return false;  // entity references, elements the builder did not see
      }
      const uint32_t index = m_tree.Allocate(1);
      Node& record = m_tree.At(index);
      record.kind = kind;
      if (kind == Kind::kPI) record.name = Name(node->name);
      SetText(record, node->content, IsText(kind));
      Link(frame, index);
      frame.converted = node;
    }
    return true;
  }

  void Link(Frame& frame, uint32_t index) {
    if (frame.last)
      m_tree.At(frame.last).next = index;
    else
      m_tree.At(frame.record).child = index;
    frame.last = index;
  }

  bool Owned(const xmlChar* text) const { return m_dict && xmlDictOwns(m_dict, text) == 1; }

  const char* Name(const xmlChar* name) {
    if (!name) return "";
    return Owned(name) ? Chars(name) : m_tree.Store(Chars(name), std::strlen(Chars(name)));
  }

  // Texts, CDATA and attribute values read "" for no content; comments and processing
  // instructions keep a null one.
  void SetText(Node& record, const xmlChar* content, bool emptyForNull) {
    if (!content) {
      record.text = emptyForNull ? "" : nullptr;
      return;
    }
    const std::size_t length = std::strlen(Chars(content));
    record.text = Owned(content) ? Chars(content) : m_tree.Store(Chars(content), length);
    record.length = static_cast<uint32_t>(length);
  }

  CCompactXml& m_tree;
  xmlParserCtxt* m_ctxt = nullptr;
  xmlDict* m_dict = nullptr;
  State m_state = State::kActive;
  std::vector<Frame> m_frames;
};

CCompactXml::CCompactXml() = default;
CCompactXml::~CCompactXml() = default;

void CCompactXml::ClearRecords() {
  m_chunks.clear();
  m_count = 0;
  m_blocks.clear();
  m_blockUsed = m_blockSize = m_blockBytes = 0;
}

void CCompactXml::Clear() {
  ClearRecords();
  m_doc.reset();
}

bool CCompactXml::Parse(std::string_view text, XmlParseRequest request, bool* recovered, bool* tooLarge) {
  Clear();
  CBuilder builder(*this);
  request.prepare = [&builder](xmlParserCtxt* ctxt) { builder.Attach(ctxt); };
  bool taken = false;
  if (request.taken) {
    request.taken = [&taken, release = std::move(request.taken)] {
      taken = true;
      release();
    };
  }
  m_doc.reset(ParseXMLWith(text, request, recovered, tooLarge));
  if (m_doc) builder.Finish();
  if (m_doc && builder.Aborted() && taken) {
    Clear();  // the text is gone: the caller reads it again and asks without `taken`
  } else if (m_doc && builder.Aborted()) {
    // A document the records cannot mirror is read again into libxml2's own tree.
    Clear();
    request.prepare = nullptr;
    m_doc.reset(ParseXMLWith(text, request, recovered, tooLarge));
  } else if (!m_doc || builder.Passive()) {
    ClearRecords();
  }
  if (m_doc && !xmlDocGetRootElement(m_doc.get())) Clear();
  return m_doc != nullptr;
}

// A chunk holds records that are never destroyed one by one.
static_assert(std::is_trivially_destructible_v<CCompactXml::Node>);

uint32_t CCompactXml::Allocate(uint32_t count) {
  // The records of an element and its attributes lie in one chunk.
  if ((m_count & (kChunkSize - 1)) + count > kChunkSize) m_count = (m_count | (kChunkSize - 1)) + 1;
  while ((m_count + count - 1) >> kChunkBits >= m_chunks.size())
    m_chunks.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkSize));
  const uint32_t index = m_count;
  for (uint32_t i = index; i < index + count; ++i) ::new (static_cast<void*>(&SlotAt(i))) Node();
  m_count += count;
  return index;
}

const char* CCompactXml::Store(const char* text, std::size_t length) {
  char* target;
  if (length + 1 > kSharedText) {
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(length + 1));
    m_blockBytes += length + 1;
    target = m_blocks.back().get();
    // The shared block in use stays last.
    if (m_blocks.size() > 1 && m_blockSize) std::swap(m_blocks[m_blocks.size() - 1], m_blocks[m_blocks.size() - 2]);
  } else {
    if (m_blockUsed + length + 1 > m_blockSize) {
      m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
      m_blockBytes += kBlockSize;
      m_blockSize = kBlockSize;
      m_blockUsed = 0;
    }
    target = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += length + 1;
  }
  std::memcpy(target, text, length);
  target[length] = '\0';
  return target;
}

const CCompactXml::Node* CCompactXml::Attribute(const Node* element, const char* name) {
  if (!element || !name || element->kind != Kind::kElement) return nullptr;
  for (const Node* attribute = element + 1; attribute <= element + element->attributes; ++attribute)
    if (std::strcmp(attribute->name, name) == 0) return attribute;
  return nullptr;
}

std::string CCompactXml::JoinedText(const Node* element) const {
  std::string text;
  if (!element) return text;
  std::vector<const Node*> pending{element};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (IsText(node->kind)) {
      text.append(node->text, node->length);
    } else if (node->kind == Kind::kElement) {
      if (IsText(node->textKind)) text.append(node->text, node->length);
      // Children in document order: the first is taken next.
      const std::size_t mark = pending.size();
      for (const Node* child = FirstChild(node); child; child = Next(child)) pending.push_back(child);
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
  }
  return text;
}

bool CCompactXml::MaterializeInto(_xmlDoc* doc, const std::vector<const Node*>& track, std::vector<_xmlNode*>* found) {
  if (found) found->assign(track.size(), nullptr);
  xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
  if (!IsCompact() || !root) return false;
  std::vector<std::pair<const Node*, xmlNode*>> pending;  // the next child to make, and its parent
  const auto fill = [&](const Node* record, xmlNode* element) {
    for (std::size_t i = 0; found && i < track.size(); ++i)
      if (track[i] == record) (*found)[i] = element;
    for (const Node* attribute = record + 1; attribute <= record + record->attributes; ++attribute)
      xmlNewProp(element, XmlChars(attribute->name), XmlChars(attribute->text));
    if (record->textKind == Kind::kText)
      xmlAddChild(element, xmlNewDocTextLen(doc, XmlChars(record->text), static_cast<int>(record->length)));
    else if (record->textKind == Kind::kCData)
      xmlAddChild(element, xmlNewCDataBlock(doc, XmlChars(record->text), static_cast<int>(record->length)));
    if (const Node* child = FirstChild(record)) pending.emplace_back(child, element);
  };
  fill(Root(), root);
  while (!pending.empty()) {
    const auto [record, parent] = pending.back();
    if (!record) {
      pending.pop_back();
      continue;
    }
    pending.back().first = Next(record);
    const xmlChar* text = XmlChars(record->text);
    const int length = static_cast<int>(record->length);
    xmlNode* made = nullptr;
    switch (record->kind) {
      case Kind::kElement: made = xmlNewDocNode(doc, nullptr, XmlChars(record->name), nullptr); break;
      case Kind::kText: made = xmlNewDocTextLen(doc, text, length); break;
      case Kind::kCData: made = xmlNewCDataBlock(doc, text, length); break;
      case Kind::kComment: made = xmlNewDocComment(doc, text); break;
      case Kind::kPI: made = xmlNewDocPI(doc, XmlChars(record->name), text); break;
      default: break;
    }
    if (!made) continue;
    xmlAddChild(parent, made);
    if (record->kind == Kind::kElement) fill(record, made);
  }
  ClearRecords();
  return true;
}

std::size_t CCompactXml::MemoryUse() const { return m_chunks.size() * kChunkSize * sizeof(Node) + m_blockBytes; }

}  // namespace groundwork
