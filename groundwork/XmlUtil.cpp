#include "groundwork/XmlUtil.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlreader.h>
#include <libxml/xpathInternals.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "groundwork/DebugHelper.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"
#include "platform/base/Ascii.h"
#include "platform/base/MarkupScan.h"
#include "platform/base/SafeFiles.h"

using groundwork::EscapeXmlAttribute;
using groundwork::FromXmlChar;
using groundwork::ToXmlChar;
using groundwork::XmlDocHandle;
using groundwork::XmlStringHandle;

namespace {

// Outside XML: no entity substitution (XML_PARSE_NOENT), no DTD loading or validation
// (XML_PARSE_DTDLOAD, XML_PARSE_DTDATTR, XML_PARSE_DTDVALID), no XInclude
// (XML_PARSE_XINCLUDE), no network; blank text between elements is dropped. Problems are
// reported by the results, not printed.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr int kUnsafeOptions =
    XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE;

// A parsed document, or null when it declares entities (it is freed then): the files of
// the system never do, and reading text through such declarations can grow without limit.
xmlDoc* Checked(xmlDoc* doc) {
  if (XmlDeclaresEntities(doc)) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return doc;
}

// A tree takes about 130 bytes a node (libxml2's node record, whatever the size of its
// markup); the system's files hold one node for 10 to 25 bytes of text.
constexpr uint64_t kFreeNodes = 1 << 18;
constexpr uint64_t kTextBytesPerNode = 8;
constexpr uint64_t kNodesPerPackedByte = 8;

// Whether the text may reach the parser: the library checks attributes for duplicates in
// quadratic time, so markup beyond the limits of the pre-scan is refused; and (tooLarge)
// a tree of it may hold neither more nodes than maxNodes nor more than 262,144 and one for
// each 8 bytes of the text.
bool WithinMarkupLimits(std::string_view text, std::size_t maxNodes, bool* tooLarge) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    if (tooLarge) *tooLarge = true;
    return false;
  }
  platform::CMarkupLimits limits;
  limits.maxNodes =
      static_cast<std::size_t>(std::min<uint64_t>(maxNodes, kFreeNodes + text.size() / kTextBytesPerNode));
  const platform::CMarkupScan scan = platform::ScanMarkup(text, platform::EMarkupKind::eXml, limits);
  if (tooLarge && scan.verdict == platform::EMarkupVerdict::eTooManyNodes) *tooLarge = true;
  return scan.WithinLimits();
}

// Whether the parser may read the text where it lies instead of a copy: a zero byte ends
// it (terminated) and none is inside it, and it is UTF-8 without a byte order mark, by
// its declaration too. The library reads an input it does not own only as it stands: any
// other encoding would have to be converted.
bool ReadableInPlace(std::string_view text, bool terminated) {
  if (!terminated || text.empty() || text.front() != '<' || std::memchr(text.data(), 0, text.size())) return false;
  if (text.substr(0, 5) != "<?xml") return true;
  const std::string_view declaration = text.substr(0, text.find("?>"));
  if (declaration.size() == text.size()) return false;
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  at += 8;
  const auto skipBlanks = [&] {
    while (at < declaration.size() && platform::IsAsciiSpace(declaration[at])) ++at;
  };
  skipBlanks();
  if (at >= declaration.size() || declaration[at] != '=') return false;
  ++at;
  skipBlanks();
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return false;
  const char quote = declaration[at++];
  const std::size_t end = declaration.find(quote, at);
  if (end == std::string_view::npos) return false;
  const std::string_view name = declaration.substr(at, end - at);
  return platform::EqualsNoCaseAscii(name, "UTF-8") || platform::EqualsNoCaseAscii(name, "UTF8");
}

// A parser context over the text: read in place where it may be, else over libxml2's
// copy of it.
xmlParserCtxt* NewContext(std::string_view text, bool inPlace) {
  if (!inPlace) return xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  xmlParserCtxt* ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  xmlParserInput* input = xmlNewStringInputStream(ctxt, ToXmlChar(text.data()));
  if (!input || inputPush(ctxt, input) < 0) {
    if (input) xmlFreeInputStream(input);
    xmlFreeParserCtxt(ctxt);
    return nullptr;
  }
  return ctxt;
}

// xmlReadMemory, with the caller's preparation of the context before the parse and its
// word once the parser has its own copy of the text.
xmlDoc* ReadPrepared(std::string_view text, const char* url, int options, const XmlParseRequest& request,
                     bool inPlace) {
  xmlParserCtxt* ctxt = NewContext(text, inPlace);
  if (request.taken && !inPlace) request.taken();
  if (!ctxt) return nullptr;
  xmlCtxtUseOptions(ctxt, options);
  if (url && ctxt->input && !ctxt->input->filename)
    ctxt->input->filename = reinterpret_cast<char*>(xmlStrdup(ToXmlChar(url)));
  if (request.prepare) request.prepare(ctxt);
  xmlParseDocument(ctxt);
  xmlDoc* doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  if (doc && !ctxt->wellFormed && !ctxt->recovery) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

xmlDoc* ParseBytes(std::string_view text, const char* url, int extraOptions, const XmlParseRequest* request = nullptr) {
  const int options = (kParseOptions | extraOptions) & ~kUnsafeOptions;
  if (request && (request->prepare || request->taken || request->terminated))
    return Checked(ReadPrepared(text, url, options, *request, ReadableInPlace(text, request->terminated)));
  return Checked(xmlReadMemory(text.data(), static_cast<int>(text.size()), url, nullptr, options));
}

xmlDoc* ParseText(const char* text, int length, int extraOptions) {
  if (!text || length < -1) return nullptr;
  const std::string_view bytes =
      length == -1 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(length));
  return WithinMarkupLimits(bytes, std::numeric_limits<std::size_t>::max(), nullptr)
             ? ParseBytes(bytes, nullptr, extraOptions)
             : nullptr;
}

// Names and the shortest texts go into the document's dictionary in any case (the parser
// keeps one unless told not to); a compact tree also keeps texts shorter than two pointers
// inside their nodes.
int CompactOption(bool compact) { return compact ? XML_PARSE_COMPACT : 0; }

// Strict first; a text that is not well-formed is read again in recovery mode.
xmlDoc* ParseRecovering(std::string_view text, const char* url, bool* recovered, std::size_t maxNodes, bool* tooLarge,
                        int extraOptions, const XmlParseRequest* request = nullptr) {
  if (recovered) *recovered = false;
  if (tooLarge) *tooLarge = false;
  if (!WithinMarkupLimits(text, maxNodes, tooLarge)) return nullptr;
  if (xmlDoc* doc = ParseBytes(text, url, extraOptions, request)) return doc;
  xmlDoc* doc = ParseBytes(text, url, extraOptions | XML_PARSE_RECOVER, request);
  if (doc && recovered) *recovered = true;
  return doc;
}

// The text of the text and CDATA sections below the node, in document order. Entity
// references are not followed (their declarations are refused on parsing anyway).
std::string JoinedText(const xmlNode* top) {
  std::string text;
  for (const xmlNode* node = top->children; node;) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content) text += FromXmlChar(node->content);
    } else if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (!node->next && node->parent != top) node = node->parent;
    node = node->next;
  }
  return text;
}

std::string TakeXmlString(xmlChar* text) {
  XmlStringHandle owned(text);
  return owned ? std::string(FromXmlChar(owned.get())) : std::string();
}

// ---- Saving ---------------------------------------------------------------------------

// libxml2 writes the document through these into the caller's sink.
int WriteToSink(void* context, const char* buffer, int length) {
  const auto& write = *static_cast<const std::function<bool(const char*, std::size_t)>*>(context);
  return write(buffer, static_cast<std::size_t>(length)) ? length : -1;
}

int CloseSink(void*) { return 0; }

bool WriteDocument(platform::AtomicFileWriter& file, xmlDoc* doc) {
  if (!WriteXML(doc, [&file](const char* bytes, std::size_t size) { return file.Write(bytes, size); }) && file.IsOpen())
    file.Fail(EIO);
  return file.IsOpen();
}

// ---- Transforms -----------------------------------------------------------------------

xsltDocLoaderFunc g_defaultLoader = nullptr;

// Documents that stylesheets load (imports, includes, document()) are parsed like all
// outside XML: libxslt's own options would substitute entities and load DTDs.
// While a restricted stylesheet compiles or runs on this thread, no document loads at all.
thread_local int t_restrictedDepth = 0;

struct CRestrictedScope {
  CRestrictedScope() { ++t_restrictedDepth; }
  ~CRestrictedScope() { --t_restrictedDepth; }
  CRestrictedScope(const CRestrictedScope&) = delete;
  CRestrictedScope& operator=(const CRestrictedScope&) = delete;
};

xmlDoc* SafeDocLoader(const xmlChar* uri, xmlDict* dict, int options, void* context, xsltLoadType type) {
  if (t_restrictedDepth > 0) return nullptr;
  return Checked(g_defaultLoader(uri, dict, (options & ~kUnsafeOptions) | XML_PARSE_NONET, context, type));
}

void InstallSafeLoader() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_defaultLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(&SafeDocLoader);
  });
}

struct SecurityPrefsFree {
  void operator()(xsltSecurityPrefs* prefs) const { xsltFreeSecurityPrefs(prefs); }
};
struct TransformContextFree {
  void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};
struct StylesheetFree {
  void operator()(xsltStylesheet* style) const { xsltFreeStylesheet(style); }
};

using StylesheetHandle = std::unique_ptr<xsltStylesheet, StylesheetFree>;

StylesheetHandle Compile(xmlDoc* stylesheet) {
  InstallSafeLoader();
  return StylesheetHandle(xsltParseStylesheetDoc(stylesheet));
}

// Stylesheets travel inside project files: they may read local files, nothing else; a
// restricted one not even that.
std::unique_ptr<xsltSecurityPrefs, SecurityPrefsFree> NewRestrictedPrefs(bool noReads) {
  std::unique_ptr<xsltSecurityPrefs, SecurityPrefsFree> prefs(xsltNewSecurityPrefs());
  if (!prefs) return prefs;
  for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                                    XSLT_SECPREF_WRITE_NETWORK}) {
    if (xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid) != 0) return nullptr;
  }
  if (noReads && xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, xsltSecurityForbid) != 0) return nullptr;
  return prefs;
}

// document() of a restricted stylesheet: an XPath error, which stops the transform. (The
// loader alone would still let document('') read the stylesheet itself.)
void RefuseDocumentFunction(xmlXPathParserContext* parser, int) { xmlXPathSetError(parser, XPATH_INVALID_OPERAND); }

// ---- The budget of a transform --------------------------------------------------------
//
// libxslt lets a debugger see every instruction before it runs; that hook counts the
// instructions of a transform, and libxml2's node hook of the thread counts the nodes it
// builds (the result, and the trees of its variables). Past either bound the hook stops
// the engine, and the transform gives no result.

constexpr std::size_t kBaseSteps = std::size_t(1) << 22;
constexpr std::size_t kStepsPerInputNode = 64;
constexpr std::size_t kBaseNodes = std::size_t(1) << 18;
constexpr std::size_t kNodesPerInputNode = 16;
constexpr int kMaxTemplateDepth = 1000;
// The XPath work of one transform, counted by libxml2 over all its evaluations.
constexpr unsigned long kXPathOpLimit = 100000000UL;

struct CTransformBudget {
  std::size_t maxSteps = 0;
  std::size_t maxNodes = 0;
  CTransformWork work;
};

thread_local CTransformBudget* t_budget = nullptr;
thread_local CTransformWork t_lastWork;

void SpendStep(xmlNode* instruction, xmlNode*, xsltTemplate*, xsltTransformContext* context) {
  CTransformBudget* budget = t_budget;
  if (!budget || !context || context->state == XSLT_STATE_STOPPED) return;
  ++budget->work.steps;
  if (budget->work.steps <= budget->maxSteps && budget->work.nodes <= budget->maxNodes) return;
  budget->work.spent = true;
  xsltTransformError(context, nullptr, instruction, "The transform was stopped: it spent its budget of work.\n");
  context->state = XSLT_STATE_STOPPED;
}

int AddCall(xsltTemplate*, xmlNode*) { return 0; }
void DropCall() {}

void CountNode(xmlNode*) {
  if (t_budget) ++t_budget->work.nodes;
}

void InstallBudgetHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* hooks[] = {reinterpret_cast<void*>(&SpendStep), reinterpret_cast<void*>(&AddCall),
                     reinterpret_cast<void*>(&DropCall)};
    xsltSetDebuggerCallbacks(3, hooks);
  });
}

std::size_t CountNodes(xmlNode* node) {
  std::size_t count = 0;
  for (xmlNode* n = node; n; n = n->next) {
    ++count;
    if (n->type == XML_ELEMENT_NODE) {
      for (xmlAttr* a = n->properties; a; a = a->next) ++count;
    }
    if (n->children && n->type != XML_ENTITY_REF_NODE) count += CountNodes(n->children);
  }
  return count;
}

// Holds the budget of one transform on this thread, with libxml2's node hook, and leaves
// what it spent for LastTransformWork.
class CBudgetScope {
 public:
  explicit CBudgetScope(std::size_t inputNodes) : m_outer(t_budget) {
    m_budget.maxSteps = kBaseSteps + kStepsPerInputNode * inputNodes;
    m_budget.maxNodes = kBaseNodes + kNodesPerInputNode * inputNodes;
    t_budget = &m_budget;
    m_previousHook = xmlRegisterNodeDefault(&CountNode);
  }
  ~CBudgetScope() {
    xmlRegisterNodeDefault(m_previousHook);
    t_budget = m_outer;
    t_lastWork = m_budget.work;
  }
  CBudgetScope(const CBudgetScope&) = delete;
  CBudgetScope& operator=(const CBudgetScope&) = delete;

  bool Spent() const { return m_budget.work.spent; }

 private:
  CTransformBudget m_budget;
  CTransformBudget* m_outer;
  xmlRegisterNodeFunc m_previousHook = nullptr;
};

xmlDoc* Transform(xsltStylesheet* style, xmlDoc* input, bool restricted = false) {
  if (!style || !input) return nullptr;
  auto prefs = NewRestrictedPrefs(restricted);
  std::unique_ptr<xsltTransformContext, TransformContextFree> context(xsltNewTransformContext(style, input));
  if (!prefs || !context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0) return nullptr;
  if (restricted) {
    xmlXPathContext* xpath = context->xpathCtxt;
    if (!xpath) return nullptr;
    xmlXPathRegisterFuncNS(xpath, ToXmlChar("document"), nullptr, nullptr);  // removes libxslt's
    if (xmlXPathRegisterFunc(xpath, ToXmlChar("document"), &RefuseDocumentFunction) != 0) return nullptr;
  }
  InstallBudgetHooks();
  context->debugStatus = XSLT_DEBUG_RUN;  // every instruction passes SpendStep
  context->maxTemplateDepth = kMaxTemplateDepth;
  context->opLimit = kXPathOpLimit;
  CBudgetScope budget(CountNodes(input->children));
  XmlDocHandle result(xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, context.get()));
  groundwork::ResetFPU();
  if (budget.Spent()) return nullptr;
  return result.release();
}

}  // namespace

CTransformWork LastTransformWork() { return t_lastWork; }

namespace {

// ---- Moving nodes between documents ----------------------------------------------------

// A string of the source dictionary replaced by a copy of its own, which either document
// frees as it frees any string that its dictionary does not own.
void AdoptString(const xmlChar*& text, xmlDict* source) {
  if (text && xmlDictOwns(source, text) == 1) text = xmlStrdup(text);
}

void AdoptNodeStrings(xmlNode* node, xmlDict* source) {
  AdoptString(node->name, source);
  const xmlElementType type = node->type;
  if (type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE || type == XML_COMMENT_NODE || type == XML_PI_NODE) {
    const xmlChar* content = node->content;
    AdoptString(content, source);
    node->content = const_cast<xmlChar*>(content);
  }
}

// A parsed document keeps names and some short texts in its dictionary. Before a subtree
// of it is linked into another document, those strings get copies of their own, so that
// freeing either document never frees or reads the other's strings.
void AdoptInto(xmlNode* tree, const xmlDoc* target) {
  if (!tree || !tree->doc || tree->doc == target) return;
  xmlDict* source = tree->doc->dict;
  if (!source || (target && source == target->dict)) return;
  for (xmlNode* node = tree; node;) {
    AdoptNodeStrings(node, source);
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        AdoptString(attribute->name, source);
        for (xmlNode* text = attribute->children; text; text = text->next) AdoptNodeStrings(text, source);
      }
    }
    // Pre-order without recursion; an entity reference's children are its declaration's.
    if (node->type != XML_ENTITY_REF_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (node != tree && !node->next) node = node->parent;
    node = node == tree ? nullptr : node->next;
  }
}

// ---- Attributes -----------------------------------------------------------------------

// Namespace URIs in an attribute of the inner-XML wrapper: '>' and white space stay as they are.
constexpr groundwork::XmlEscapeOptions kNamespaceUri{.greaterThan = false, .whitespaceReferences = false};

// The qualified name of an attribute: its prefix, ":" and local name when it has one.
std::string QualifiedName(const xmlAttr* attribute) {
  std::string name;
  if (attribute->ns && attribute->ns->prefix) {
    name = FromXmlChar(attribute->ns->prefix);
    name += ':';
  }
  name += FromXmlChar(attribute->name);
  return name;
}

// SetNodeAttrib for many attributes of one element in linear time. The library looks up
// each prefix from the element upwards, each attribute from the start of the list, and
// walks the list again to append: the prefixes and the attributes (by namespace URI and
// name, the first of a kind) are indexed here, and the library's calls are pointed at the
// place itself, the attribute to replace or the last one, through the head of the list,
// which is put back after each call.
class CAttributeSetter {
 public:
  explicit CAttributeSetter(xmlNode* element) : m_element(element), m_head(element->properties) {
    for (xmlAttr* attribute = m_head; attribute; attribute = attribute->next) {
      m_byKey.try_emplace(Key(attribute->ns, attribute->name), attribute);
      m_tail = attribute;
    }
  }

  void Set(const std::string& name, const std::string& value) {
    xmlNs* ns = nullptr;
    const xmlChar* local = ToXmlChar(name.c_str());
    int length = 0;
    if (const xmlChar* rest = xmlSplitQName3(local, &length)) {
      const std::string prefix = name.substr(0, static_cast<std::size_t>(length));
      auto found = m_prefixes.find(prefix);
      if (found == m_prefixes.end())
        found = m_prefixes.emplace(prefix, xmlSearchNs(m_element->doc, m_element, ToXmlChar(prefix.c_str()))).first;
      if (found->second) {
        ns = found->second;
        local = rest;
      }
    }
    if (ns && !ns->href) return;
    const auto [entry, added] = m_byKey.try_emplace(Key(ns, local), nullptr);
    m_element->properties = added ? m_tail : entry->second;
    xmlAttr* attribute = added ? xmlNewNsProp(m_element, ns, local, ToXmlChar(value.c_str()))
                               : xmlSetNsProp(m_element, ns, local, ToXmlChar(value.c_str()));
    if (added && attribute) {
      if (!m_head) m_head = attribute;
      m_tail = entry->second = attribute;
    } else if (added) {
      m_byKey.erase(entry);
    }
    m_element->properties = m_head;
  }

 private:
  static std::string Key(const xmlNs* ns, const xmlChar* name) {
    std::string key = ns && ns->href ? "+" + std::string(FromXmlChar(ns->href)) : "-";
    key += '\0';
    key += FromXmlChar(name);
    return key;
  }

  xmlNode* m_element;
  xmlAttr* m_head;
  xmlAttr* m_tail = nullptr;
  std::unordered_map<std::string, xmlAttr*> m_byKey;
  std::unordered_map<std::string, xmlNs*> m_prefixes;
};

}  // namespace

// ---- Documents ------------------------------------------------------------------------

_xmlDoc* NewXML(const char* rootName) {
  xmlDoc* doc = xmlNewDoc(ToXmlChar("1.0"));
  if (doc && rootName) SetXMLRoot(doc, CreateNode(nullptr, rootName, nullptr));
  return doc;
}

namespace {

// Whether the text, read in code units of `width` bytes, is white space up to a "<" or up
// to its end.
bool MarkupStarts(std::string_view text, std::size_t width, bool bigEndian) {
  for (std::size_t at = 0; at + width <= text.size(); at += width) {
    uint32_t unit = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const auto byte = static_cast<unsigned char>(text[at + (bigEndian ? i : width - 1 - i)]);
      unit = unit << 8 | byte;
    }
    if (unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n') continue;
    return unit == '<';
  }
  return true;
}

}  // namespace

bool MayStartXmlDocument(std::string_view head) {
  using namespace std::string_view_literals;
  // The byte-order marks first; a text without one is tried in every width and order.
  const struct {
    std::string_view mark;
    std::size_t width;
    bool bigEndian;
  } kEncodings[] = {
      {"\x00\x00\xFE\xFF"sv, 4, true},
      {"\xFF\xFE\x00\x00"sv, 4, false},
      {"\xFE\xFF"sv, 2, true},
      {"\xFF\xFE"sv, 2, false},
      {"\xEF\xBB\xBF"sv, 1, true},
      {""sv, 4, true},
      {""sv, 4, false},
      {""sv, 2, true},
      {""sv, 2, false},
      {""sv, 1, true},
  };
  if (head.substr(0, 4) == "\x4C\x6F\xA7\x94"sv) return true;  // "<?xm" in EBCDIC
  for (const auto& encoding : kEncodings) {
    if (head.substr(0, encoding.mark.size()) != encoding.mark) continue;
    if (MarkupStarts(head.substr(encoding.mark.size()), encoding.width, encoding.bigEndian)) return true;
  }
  return false;
}

_xmlDoc* LoadXML(const char16_t* path, bool* recovered, std::size_t maxNodes, bool compact) {
  if (recovered) *recovered = false;
  if (!path) return nullptr;
  const std::string file = groundwork::ToNativePath(path);
  std::string head;
  if (platform::ReadFileStart(file, kXmlStartBytes, head) != platform::FileRead::kRead || !MayStartXmlDocument(head))
    return nullptr;
  // Read whole and parsed from memory: the library would also inflate a compressed file.
  std::vector<char> bytes;
  if (platform::ReadFileCapped(file, kMaxXmlFileSize, bytes) != platform::FileRead::kRead) return nullptr;
  xmlDoc* doc = ParseRecovering(std::string_view(bytes.data(), bytes.size()), file.c_str(), recovered, maxNodes,
                                nullptr, CompactOption(compact));
  if (doc && !doc->children) {
    FreeXMLDoc(doc);
    if (recovered) *recovered = false;
    return nullptr;
  }
  return doc;
}

bool SaveXML(const char16_t* path, _xmlDoc* doc) {
  if (!path || !doc || !*path) return false;
  platform::AtomicFileWriter file(groundwork::ToNativePath(path));
  return WriteDocument(file, doc) && file.Commit();
}

_xmlDoc* ParseXML(const char* text, int length, bool compact) {
  return ParseText(text, length, CompactOption(compact));
}

_xmlDoc* ParseXMLRecovering(std::string_view text, bool* recovered, std::size_t maxNodes, bool* tooLarge,
                            bool compact) {
  return ParseRecovering(text, nullptr, recovered, maxNodes, tooLarge, CompactOption(compact));
}

_xmlDoc* ParseXMLWith(std::string_view text, const XmlParseRequest& request, bool* recovered, bool* tooLarge) {
  // Once the text is taken, only the one attempt reads it; a text read in place is never
  // taken.
  if (!request.recover || (request.taken && !ReadableInPlace(text, request.terminated))) {
    if (recovered) *recovered = false;
    if (tooLarge) *tooLarge = false;
    return WithinMarkupLimits(text, request.maxNodes, tooLarge) ? ParseBytes(text, request.url, 0, &request) : nullptr;
  }
  return ParseRecovering(text, request.url, recovered, request.maxNodes, tooLarge, 0, &request);
}

std::size_t PackedXmlNodeBudget(uint64_t compressedSize) {
  const uint64_t limit = std::numeric_limits<std::size_t>::max();
  if (compressedSize > (limit - kFreeNodes) / kNodesPerPackedByte) return static_cast<std::size_t>(limit);
  return static_cast<std::size_t>(kFreeNodes + kNodesPerPackedByte * compressedSize);
}

bool XmlWithinParseLimits(std::string_view text, std::size_t maxNodes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  return WithinMarkupLimits(text, maxNodes, tooLarge);
}

namespace {
void IgnoreReaderError(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}
}  // namespace

_xmlTextReader* NewXmlReader(std::string_view text, bool compact) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  const int options = (kParseOptions | CompactOption(compact)) & ~kUnsafeOptions;
  xmlTextReader* reader = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, options);
  if (reader) xmlTextReaderSetErrorHandler(reader, &IgnoreReaderError, nullptr);
  return reader;
}

bool XmlDeclaresEntities(const _xmlDoc* doc) {
  if (!doc) return false;
  for (const xmlDtd* dtd : {doc->intSubset, doc->extSubset})
    if (dtd && (dtd->entities || dtd->pentities)) return true;
  return false;
}

bool WriteXML(_xmlDoc* doc, const std::function<bool(const char*, std::size_t)>& write) {
  if (!doc) return false;
  xmlCharEncodingHandler* encoder = xmlFindCharEncodingHandler("UTF-8");
  xmlOutputBuffer* buffer = xmlOutputBufferCreateIO(
      &WriteToSink, &CloseSink, const_cast<std::function<bool(const char*, std::size_t)>*>(&write), encoder);
  if (!buffer) return false;
  return xmlSaveFormatFileTo(buffer, doc, "UTF-8", 1) >= 0;  // closes the buffer
}

std::string GetXML(_xmlDoc* doc) {
  if (!doc) return std::string();
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
  XmlStringHandle owned(text);
  return owned && size > 0 ? std::string(FromXmlChar(owned.get()), static_cast<size_t>(size)) : std::string();
}

void FreeXMLDoc(_xmlDoc* doc) {
  if (doc) xmlFreeDoc(doc);
}

namespace {

// One worker that frees the documents handed to it, in order. It starts with the first
// document and is joined when the program's statics are destroyed, after it has freed
// whatever was still queued, so no tree outlives the program's end half-freed.
class CBackgroundFreer {
 public:
  ~CBackgroundFreer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
  }

  void Add(xmlDoc* doc) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_stopping) {
        m_queue.push_back(doc);
        ++m_queued;
        if (!m_worker.joinable()) m_worker = std::thread([this] { Run(); });
        doc = nullptr;
      }
    }
    if (doc) {
      xmlFreeDoc(doc);  // the program is ending: no worker any more
      return;
    }
    m_wake.notify_all();
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t target = m_queued;
    m_done.wait(lock, [&] { return m_freed >= target; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) return;
      xmlDoc* doc = m_queue.front();
      m_queue.pop_front();
      lock.unlock();
      xmlFreeDoc(doc);
      lock.lock();
      if (m_queue.empty()) {
        // The last of a batch (an open frees its whole parse at once).
        lock.unlock();
        ReleaseFreedHeap();
        lock.lock();
      }
      ++m_freed;
      m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::deque<xmlDoc*> m_queue;
  uint64_t m_queued = 0;
  uint64_t m_freed = 0;
  bool m_stopping = false;
  std::thread m_worker;
};

CBackgroundFreer& BackgroundFreer() {
  static CBackgroundFreer freer;
  return freer;
}

}  // namespace

void FreeXMLDocInBackground(_xmlDoc* doc) {
  if (doc) BackgroundFreer().Add(doc);
}

void WaitForBackgroundXMLFrees() { BackgroundFreer().Wait(); }

void ReleaseFreedHeap() { malloc_trim(0); }

_xmlDoc* CopyXMLDoc(_xmlDoc* doc, int recursive) { return doc ? xmlCopyDoc(doc, recursive) : nullptr; }

void SetXMLRoot(_xmlDoc* doc, _xmlNode* root) {
  if (!doc || !root) return;
  AdoptInto(root, doc);
  xmlDocSetRootElement(doc, root);
}

_xmlNode* GetXMLRoot(_xmlDoc* doc) { return doc ? xmlDocGetRootElement(doc) : nullptr; }

// ---- Node structure -------------------------------------------------------------------

_xmlNode* CreateNode(_xmlNode* parent, const char* name, const char* text) {
  if (!name) return nullptr;
  if (parent) return xmlNewChild(parent, nullptr, ToXmlChar(name), ToXmlChar(text));
  xmlNode* node = xmlNewNode(nullptr, ToXmlChar(name));
  if (node) SetNodeValue(node, text, /*escape=*/true);
  return node;
}

_xmlNode* CreateTextNode(_xmlNode* parent, const char* name, const char* text) {
  if (!name) return nullptr;
  if (parent) return xmlNewTextChild(parent, nullptr, ToXmlChar(name), ToXmlChar(text));
  return CreateNode(nullptr, name, text);
}

_xmlNode* AddChildNode(_xmlNode* parent, _xmlNode* child) {
  if (!parent || !child) return nullptr;
  AdoptInto(child, parent->doc);
  return xmlAddChild(parent, child);
}

void MoveNode(_xmlNode* node, _xmlNode* newParent) {
  if (!node || !newParent) return;
  xmlUnlinkNode(node);
  AdoptInto(node, newParent->doc);
  xmlAddChild(newParent, node);
}

void UnlinkXMLNode(_xmlNode* node) {
  if (node) xmlUnlinkNode(node);
}

void DeleteNode(_xmlNode* node) {
  if (!node) return;
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

void FreeXMLNode(_xmlNode* node) {
  if (node) xmlFreeNode(node);
}

_xmlNode* CopyNode(_xmlNode* node, int mode) { return node ? xmlCopyNode(node, mode) : nullptr; }

void ReplaceNode(_xmlNode*& node, _xmlNode* newNode) {
  if (!node || !newNode || node == newNode) return;
  AdoptInto(newNode, node->doc);
  xmlReplaceNode(node, newNode);
  xmlFreeNode(node);
  node = newNode;
}

_xmlNode* EmptyNode(_xmlNode* node, bool dropAttributes) {
  if (!node) return nullptr;
  xmlNode* empty = xmlNewDocNode(node->doc, nullptr, node->name, nullptr);
  if (!empty) return nullptr;
  // Placed first, so that prefixed attributes find their namespace in scope.
  xmlReplaceNode(node, empty);
  if (!dropAttributes) CopyNodeAttributes(node, empty);
  xmlFreeNode(node);
  return empty;
}

_xmlNode* FindChildNode(_xmlNode* node, const char* name) {
  if (!node || !name) return nullptr;
  for (xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcasecmp(child->name, ToXmlChar(name)) == 0) return child;
  }
  return nullptr;
}

// ---- Names, values and attributes -----------------------------------------------------

std::string GetNodeName(_xmlNode* node) {
  return node && node->name ? std::string(FromXmlChar(node->name)) : std::string();
}

void SetNodeName(_xmlNode* node, const char* name) {
  if (node && name) xmlNodeSetName(node, ToXmlChar(name));
}

std::string GetNodeValue(_xmlNode* node) {
  if (!node) return std::string();
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: return JoinedText(node);
    case XML_ENTITY_REF_NODE: return std::string();
    default: return TakeXmlString(xmlNodeGetContent(node));
  }
}

void SetNodeValue(_xmlNode* node, const char* text, bool escape) {
  if (!node) return;
  if (!escape) {
    xmlNodeSetContent(node, ToXmlChar(text));
    return;
  }
  if (!text) return;
  XmlStringHandle escaped(xmlEncodeEntitiesReentrant(node->doc, ToXmlChar(text)));
  if (escaped) xmlNodeSetContent(node, escaped.get());
}

std::string GetCDataValue(_xmlNode* node) {
  if (!node || !node->children || node->children->type != XML_CDATA_SECTION_NODE) return std::string();
  return node->children->content ? std::string(FromXmlChar(node->children->content)) : std::string();
}

void SetCDataValue(_xmlNode* node, const char* text) {
  if (!node) return;
  const char* value = text ? text : "";
  if (!node->children) {
    xmlNode* section = xmlNewCDataBlock(node->doc, ToXmlChar(value), static_cast<int>(std::strlen(value)));
    if (section) xmlAddChild(node, section);
    return;
  }
  if (node->children->type == XML_CDATA_SECTION_NODE) xmlNodeSetContent(node->children, ToXmlChar(value));
}

std::string GetNodeAttrib(_xmlNode* node, const char* name) {
  if (!node || !name) return std::string();
  return TakeXmlString(xmlGetProp(node, ToXmlChar(name)));
}

_xmlAttr* NodeHasAttrib(_xmlNode* node, const char* name) {
  return node && name ? xmlHasProp(node, ToXmlChar(name)) : nullptr;
}

namespace {

// The text of an attribute node (not a declaration) compared with the value: one text
// child is its text, anything else is read as xmlGetProp reads it.
bool AttributeTextIs(_xmlAttr* attribute, std::string_view value) {
  const _xmlNode* text = attribute->children;
  if (!text) return value.empty();
  if (!text->next && (text->type == XML_TEXT_NODE || text->type == XML_CDATA_SECTION_NODE))
    return std::string_view(text->content ? FromXmlChar(text->content) : "") == value;
  return TakeXmlString(xmlNodeListGetString(attribute->doc, attribute->children, 1)) == value;
}

}  // namespace

bool NodeAttribIs(_xmlNode* node, const char* name, std::string_view value) {
  _xmlAttr* attribute = NodeHasAttrib(node, name);
  if (!attribute) return value.empty();
  // A default from the document type is a declaration, not an attribute node.
  if (attribute->type != XML_ATTRIBUTE_NODE) return GetNodeAttrib(node, name) == value;
  return AttributeTextIs(attribute, value);
}

bool NoNsNodeAttribIs(_xmlNode* node, const char* name, std::string_view value) {
  if (!node || !name || node->type != XML_ELEMENT_NODE) return false;
  for (_xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
    if (!attribute->ns && xmlStrEqual(attribute->name, ToXmlChar(name))) return AttributeTextIs(attribute, value);
  return false;
}

void SetNodeAttrib(_xmlNode* node, const char* name, const char* value) {
  if (node && name) xmlSetProp(node, ToXmlChar(name), ToXmlChar(value ? value : ""));
}

int RemoveNodeAttrib(_xmlNode* node, const char* name) {
  xmlAttr* attribute = NodeHasAttrib(node, name);
  // A default from a DTD declaration is not an attribute of the node.
  if (!attribute || attribute->type != XML_ATTRIBUTE_NODE) return 0;
  return xmlRemoveProp(attribute);
}

void CopyNodeAttributes(_xmlNode* source, _xmlNode* target) {
  if (!source || !target || source->type != XML_ELEMENT_NODE || target->type != XML_ELEMENT_NODE) return;
  CAttributeSetter setter(target);
  for (xmlAttr* attribute = source->properties; attribute; attribute = attribute->next)
    setter.Set(QualifiedName(attribute), GetNodeValue(reinterpret_cast<xmlNode*>(attribute)));
}

// ---- Serialising and replacing content ------------------------------------------------

std::string GetOuterXml(_xmlNode* node) {
  if (!node) return std::string();
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  if (!buffer) return std::string();
  xmlNodeDump(buffer.get(), node->doc, node, 0, 1);
  const xmlChar* content = xmlBufferContent(buffer.get());
  return content ? std::string(FromXmlChar(content), static_cast<size_t>(xmlBufferLength(buffer.get())))
                 : std::string();
}

std::string GetInnerXml(_xmlNode* node) {
  std::string inner;
  if (!node) return inner;
  for (xmlNode* child = node->children; child; child = child->next) inner += GetOuterXml(child);
  return inner;
}

bool SetInnerXml(_xmlNode*& node, const char* innerXml, std::vector<std::pair<std::string, std::string>> namespaces) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  const std::string name = FromXmlChar(node->name);
  // The prefixes in scope at the node are bound too (the caller's list wins), so that its
  // prefixed attributes keep their namespace and the inner XML may use them.
  if (xmlNs** inScope = xmlGetNsList(node->doc, node)) {
    for (xmlNs** ns = inScope; *ns; ++ns) {
      if (!(*ns)->prefix || !(*ns)->href) continue;
      const std::string prefix = FromXmlChar((*ns)->prefix);
      bool listed = false;
      for (const auto& pair : namespaces) listed = listed || pair.first == prefix;
      if (!listed) namespaces.emplace_back(prefix, EscapeXmlAttribute(FromXmlChar((*ns)->href), kNamespaceUri));
    }
    xmlFree(inScope);
  }
  std::string wrapper = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root";
  for (const auto& [prefix, uri] : namespaces) {
    wrapper += " xmlns:";
    wrapper += prefix;
    wrapper += "=\"";
    wrapper += uri;
    wrapper += "\" ";
  }
  wrapper += "><";
  wrapper += name;
  wrapper += '>';
  if (innerXml) wrapper += innerXml;
  wrapper += "</";
  wrapper += name;
  wrapper += "></Root>";

  // Parsed without a name dictionary: the new node moves into another document, whose
  // dictionary (if any) does not own the wrapper's names.
  XmlDocHandle parsed(ParseText(wrapper.c_str(), -1, XML_PARSE_NODICT));
  xmlNode* root = parsed ? xmlDocGetRootElement(parsed.get()) : nullptr;
  xmlNode* replacement = root ? xmlFirstElementChild(root) : nullptr;
  if (!replacement) return false;

  CopyNodeAttributes(node, replacement);
  xmlUnlinkNode(replacement);
  ReplaceNode(node, replacement);
  // Namespaces that the content takes from the wrapper are declared in the target document
  // before the wrapper goes.
  xmlReconciliateNs(node->doc, node);
  return true;
}

bool SetInnerXml(_xmlNode*& node, const char* innerXml) { return SetInnerXml(node, innerXml, {}); }

// ---- Transformations ------------------------------------------------------------------

_xmlDoc* DoXSLT(_xmlDoc* stylesheet, _xmlDoc* input) {
  return stylesheet ? Transform(Compile(stylesheet).get(), input) : nullptr;
}

namespace {

std::string TransformTexts(const char* stylesheet, const char* input, bool restricted) {
  XmlDocHandle styleDoc(ParseXML(stylesheet, -1));
  XmlDocHandle inputDoc(ParseXML(input, -1));
  if (!styleDoc || !inputDoc) return std::string();
  std::optional<CRestrictedScope> scope;
  if (restricted) scope.emplace();
  const auto style = Compile(styleDoc.get());
  // A compiled stylesheet owns its document; one that failed leaves it to us.
  if (!style) return std::string();
  styleDoc.release();
  XmlDocHandle result(Transform(style.get(), inputDoc.get(), restricted));
  return GetXML(result.get());
}

}  // namespace

std::string DoXSLT(const char* stylesheet, const char* input) {
  return TransformTexts(stylesheet, input, /*restricted=*/false);
}

_xmlDoc* DoRestrictedXSLT(_xmlDoc* stylesheet, _xmlDoc* input) {
  if (!stylesheet) return nullptr;
  CRestrictedScope restricted;
  return Transform(Compile(stylesheet).get(), input, /*restricted=*/true);
}

std::string DoRestrictedXSLT(const char* stylesheet, const char* input) {
  return TransformTexts(stylesheet, input, /*restricted=*/true);
}

CRestrictedStylesheet::CRestrictedStylesheet(_xmlDoc* stylesheet) {
  XmlDocHandle copy(stylesheet ? xmlCopyDoc(stylesheet, 1) : nullptr);
  if (!copy) return;
  CRestrictedScope restricted;
  // A compiled stylesheet owns its document; one that failed leaves it to us.
  m_style = Compile(copy.get()).release();
  if (m_style) copy.release();
}

CRestrictedStylesheet::~CRestrictedStylesheet() {
  if (m_style) xsltFreeStylesheet(m_style);
}

_xmlDoc* CRestrictedStylesheet::Apply(_xmlDoc* input) const {
  if (!m_style) return nullptr;
  CRestrictedScope restricted;
  return Transform(m_style, input, /*restricted=*/true);
}
