#include "groundwork/XmlCompactTree.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <deque>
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

// Builds the records from the parser's callbacks: libxml2 makes no node of the document
// but the skeleton's. Its builder's rules are kept, each where it acts:
// - Blank text is dropped or kept by the parser itself (XML_PARSE_NOBLANKS), which looks at
//   the open element's node: whether it has children at all and whether its first and its
//   last child are texts. Each open element therefore has a stand-in node on the parser's
//   node stack whose first and last child are stand-ins of those kinds.
// - A text or CDATA section joins the last child of the same kind; the run of the open
//   element collects them until anything else follows. A text beyond libxml2's limit on one
//   text node (without XML_PARSE_HUGE) gives up the records, as do a reference the builder
//   would keep as a node, an attribute value libxml2 would split into nodes, and the depth
//   limit of the node stack.
// - The root element is libxml2's own, with neither attributes nor children; what lies
//   beside it (and any document with a document type, whose declarations reach the readers
//   of a tree) is left to libxml2's builder.
// The parser leaves an element without its end callback when its start tag does not end
// (recovery) and then pops its node itself: each callback first closes the elements whose
// stand-ins are no longer on the stack.
class CCompactXml::CBuilder {
 public:
  explicit CBuilder(CCompactXml& tree) : m_tree(tree) {
    m_textShape.type = XML_TEXT_NODE;
    m_otherShape.type = XML_ELEMENT_NODE;
  }

  void Attach(xmlParserCtxt* ctxt) {
    m_tree.ClearRecords();
    m_frames.clear();
    m_runKind = Kind::kNone;
    m_run.clear();
    m_state = State::kActive;
    m_ctxt = ctxt;
    m_dict = nullptr;
    ctxt->_private = this;
    xmlSAXHandler* sax = ctxt->sax;
    // Blank text kept: the parser tells blanks apart only when the two callbacks differ.
    const bool keepBlanks = sax->ignorableWhitespace == sax->characters;
    sax->startElementNs = &Start;
    sax->endElementNs = &End;
    sax->characters = &Characters;
    if (keepBlanks) sax->ignorableWhitespace = &Characters;
    sax->cdataBlock = &CData;
    sax->comment = &Comment;
    sax->processingInstruction = &Instruction;
    sax->reference = &Reference;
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
  // Active: records are built. Passive: libxml2's builder makes the whole tree. Aborted: the
  // records cannot mirror the document; the rest of the parse builds nothing.
  enum class State { kActive, kPassive, kAborted };
  struct Frame {
    xmlNode* standIn;
    uint32_t record;
    uint32_t last;  // the record of the last child linked, 0 for none
  };

  // The builder of the callback's parse, or null when libxml2's builder is to act: for a
  // document left to it, and for an entity's content, parsed with a context of its own
  // that shares the callbacks.
  static CBuilder* Of(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
    auto* self = static_cast<CBuilder*>(ctxt->_private);
    return self && self->m_ctxt == ctxt && self->m_state != State::kPassive ? self : nullptr;
  }
  // Whether records are built now; false also once given up.
  bool Active() const { return m_state == State::kActive; }

  static void Start(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int namespaces,
                    const xmlChar** nsList, int attributes, int defaulted, const xmlChar** attributeList) {
    CBuilder* self = Of(ctx);
    if (self && self->Active())
      self->StartElement(localname, prefix, uri, namespaces, attributes, defaulted, attributeList);
    if (!Of(ctx))
      xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, nsList, attributes, defaulted, attributeList);
  }

  static void End(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    CBuilder* self = Of(ctx);
    if (!self) return xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    if (!self->Sync()) return;
    if (!self->m_frames.empty()) self->CloseTop();
    nodePop(self->m_ctxt);
  }

  static void Characters(void* ctx, const xmlChar* text, int length) {
    CBuilder* self = Of(ctx);
    if (!self) return xmlSAX2Characters(ctx, text, length);
    if (!self->Sync()) return;
    if (self->m_frames.empty()) return xmlSAX2Characters(ctx, text, length);  // outside the root: dropped
    self->AddText(Kind::kText, text, length);
  }

  static void CData(void* ctx, const xmlChar* text, int length) {
    CBuilder* self = Of(ctx);
    if (!self || (self->Sync() && self->m_frames.empty())) return xmlSAX2CDataBlock(ctx, text, length);
    if (self->Active()) self->AddText(Kind::kCData, text, length);
  }

  static void Comment(void* ctx, const xmlChar* text) {
    CBuilder* self = Of(ctx);
    if (!self || (self->Sync() && self->m_frames.empty())) return xmlSAX2Comment(ctx, text);
    if (self->Active()) self->AddOther(Kind::kComment, nullptr, text);
  }

  static void Instruction(void* ctx, const xmlChar* target, const xmlChar* text) {
    CBuilder* self = Of(ctx);
    if (!self || (self->Sync() && self->m_frames.empty())) return xmlSAX2ProcessingInstruction(ctx, target, text);
    if (self->Active()) self->AddOther(Kind::kPI, target, text);
  }

  // libxml2 keeps an entity it does not substitute as a node of its own.
  static void Reference(void* ctx, const xmlChar* name) {
    if (CBuilder* self = Of(ctx))
      self->Abort();
    else
      xmlSAX2Reference(ctx, name);
  }

  void Abort() {
    m_state = State::kAborted;
    m_frames.clear();
    m_runKind = Kind::kNone;
  }

  void StartElement(const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int namespaces, int attributes,
                    int defaulted, const xmlChar** attributeList) {
    xmlDoc* doc = m_ctxt->myDoc;
    const bool first = !m_ctxt->node && m_frames.empty() && m_tree.m_count == 0;
    if (first) {
      if (!doc || doc->intSubset || doc->extSubset || m_ctxt->hasExternalSubset || m_ctxt->hasPErefs) {
        m_state = State::kPassive;
        return;
      }
      // Names stay in the dictionary when the document keeps it beyond the parse.
      m_dict = doc->dict == m_ctxt->dict ? m_ctxt->dict : nullptr;
    }
    // Attributes a document type adds are left out, as libxml2's builder does.
    if (defaulted > 0 && (m_ctxt->loadsubset & XML_COMPLETE_ATTRS) == 0) attributes -= defaulted;
    bool plain = !prefix && !uri && namespaces == 0 && attributes >= 0 &&
                 attributes <= std::numeric_limits<uint16_t>::max() && attributes < static_cast<int>(kChunkSize);
    for (int i = 0; plain && i < attributes; ++i) plain = !attributeList[5 * i + 1] && !attributeList[5 * i + 2];
    if (!plain || !Sync()) return Abort();
    if (m_frames.empty() && !first) return Abort();  // a second root
    if (!m_frames.empty()) FlushRun(m_frames.back());
    const uint32_t index = m_tree.Allocate(1 + static_cast<uint32_t>(attributes));
    Node& element = m_tree.At(index);
    element.kind = Kind::kElement;
    element.name = Name(localname);
    element.attributes = static_cast<uint16_t>(attributes);
    for (int i = 0; i < attributes; ++i) {
      const xmlChar* const* attribute = attributeList + 5 * i;
      Node& record = m_tree.At(index + 1 + static_cast<uint32_t>(i));
      record.kind = Kind::kAttribute;
      record.name = Name(attribute[0]);
      if (!SetValue(record, attribute[3], attribute[4])) return Abort();
    }
    if (first) {
      // The skeleton's root, made and placed by libxml2; its stand-in takes its place.
      xmlSAX2StartElementNs(m_ctxt, localname, nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
      xmlNode* root = m_ctxt->node;
      if (!root || root->type != XML_ELEMENT_NODE || root->parent != reinterpret_cast<xmlNode*>(doc)) return Abort();
      nodePop(m_ctxt);
    } else {
      Frame& parent = m_frames.back();
      Link(parent, index);
      Shape(parent, /*text=*/false);
    }
    if (m_standIns.size() <= m_frames.size()) m_standIns.emplace_back().type = XML_ELEMENT_NODE;
    // A stand-in is reused at its depth: only what the parser reads is set.
    xmlNode& standIn = m_standIns[m_frames.size()];
    standIn.children = standIn.last = nullptr;
    standIn.name = localname;
    standIn.doc = doc;
    if (nodePush(m_ctxt, &standIn) < 0) return Abort();  // deeper than the parser allows
    m_frames.push_back({&standIn, index, 0});
  }

  // The frames whose stand-ins the parser has popped are closed; false when the records
  // are given up (now or before).
  bool Sync() {
    xmlNode* open = m_ctxt->node;
    while (Active() && !m_frames.empty() && m_frames.back().standIn != open) {
      bool below = false;
      for (const Frame& frame : m_frames) below = below || frame.standIn == open;
      if (!below && open)
        Abort();
      else
        CloseTop();
    }
    if (Active() && m_frames.empty() && open) Abort();  // a node the records do not know
    return Active();
  }

  void CloseTop() {
    Frame& frame = m_frames.back();
    Node& element = m_tree.At(frame.record);
    if (m_runKind != Kind::kNone && !element.child) {
      // An only text child goes into the element's record.
      element.text = Text(m_run.data(), m_run.size());
      element.length = static_cast<uint32_t>(m_run.size());
      element.textKind = m_runKind;
      m_runKind = Kind::kNone;
    }
    FlushRun(frame);
    m_frames.pop_back();
  }

  void AddText(Kind kind, const xmlChar* text, int length) {
    Frame& frame = m_frames.back();
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (m_runKind == kind) {
      // libxml2 refuses to grow one text node beyond its limit.
      if (kind == Kind::kText && m_run.size() + size > XML_MAX_TEXT_LENGTH && (m_ctxt->options & XML_PARSE_HUGE) == 0)
        return Abort();
      m_run.append(Chars(text), size);
      return;
    }
    FlushRun(frame);
    m_runKind = kind;
    m_run.assign(Chars(text), size);
    Shape(frame, kind == Kind::kText);
  }

  void AddOther(Kind kind, const xmlChar* name, const xmlChar* text) {
    Frame& frame = m_frames.back();
    FlushRun(frame);
    const uint32_t index = m_tree.Allocate(1);
    Node& record = m_tree.At(index);
    record.kind = kind;
    if (name) record.name = Name(name);
    if (text) {
      const std::size_t length = std::strlen(Chars(text));
      record.text = Text(Chars(text), length);
      record.length = static_cast<uint32_t>(length);
    }
    Link(frame, index);
    Shape(frame, /*text=*/false);
  }

  void FlushRun(Frame& frame) {
    if (m_runKind == Kind::kNone) return;
    const uint32_t index = m_tree.Allocate(1);
    Node& record = m_tree.At(index);
    record.kind = m_runKind;
    record.text = Text(m_run.data(), m_run.size());
    record.length = static_cast<uint32_t>(m_run.size());
    Link(frame, index);
    m_runKind = Kind::kNone;
  }

  // The open element's stand-in gains a child of that kind.
  void Shape(Frame& frame, bool text) {
    xmlNode* shape = text ? &m_textShape : &m_otherShape;
    if (!frame.standIn->children) frame.standIn->children = shape;
    frame.standIn->last = shape;
  }

  void Link(Frame& frame, uint32_t index) {
    if (frame.last)
      m_tree.At(frame.last).next = index;
    else
      m_tree.At(frame.record).child = index;
    frame.last = index;
  }

  // The attribute's value as libxml2's builder gives it. The parser marks a value that held
  // references by ending it with a zero: an ampersand is then written "&#38;", and any other
  // reference is read by libxml2, which must give one text.
  bool SetValue(Node& record, const xmlChar* value, const xmlChar* end) {
    const char* begin = Chars(value);
    const std::size_t length = static_cast<std::size_t>(end - value);
    const char* amp = *end == 0 ? static_cast<const char*>(std::memchr(begin, '&', length)) : nullptr;
    if (!amp) {
      record.text = Text(begin, length);
      record.length = static_cast<uint32_t>(length);
      return true;
    }
    m_value.assign(begin, amp);
    for (const char* at = amp; at < begin + length;) {
      if (*at != '&') {
        m_value.push_back(*at++);
      } else if (static_cast<std::size_t>(begin + length - at) >= 5 && std::memcmp(at, "&#38;", 5) == 0) {
        m_value.push_back('&');
        at += 5;
      } else {
        return SetParsedValue(record, value, static_cast<int>(length));
      }
    }
    record.text = Text(m_value.data(), m_value.size());
    record.length = static_cast<uint32_t>(m_value.size());
    return true;
  }

  bool SetParsedValue(Node& record, const xmlChar* value, int length) {
    xmlNode* list = xmlStringLenGetNodeList(m_ctxt->myDoc, value, length);
    const bool single = !list || (!list->next && list->type == XML_TEXT_NODE);
    if (single) {
      const char* text = list && list->content ? Chars(list->content) : "";
      record.length = static_cast<uint32_t>(std::strlen(text));
      record.text = Text(text, record.length);
    }
    xmlFreeNodeList(list);
    return single;
  }

  const char* Name(const xmlChar* name) {
    if (!name) return "";
    if (m_dict && xmlDictOwns(m_dict, name) == 1) return Chars(name);
    return Text(Chars(name), std::strlen(Chars(name)));
  }

  const char* Text(const char* text, std::size_t length) { return length ? m_tree.Store(text, length) : ""; }

  CCompactXml& m_tree;
  xmlParserCtxt* m_ctxt = nullptr;
  xmlDict* m_dict = nullptr;
  State m_state = State::kActive;
  std::vector<Frame> m_frames;
  std::deque<xmlNode> m_standIns;  // by depth; the parser's node stack points into it
  xmlNode m_textShape{}, m_otherShape{};
  Kind m_runKind = Kind::kNone;  // of the open element's last child while it may grow
  std::string m_run, m_value;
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
