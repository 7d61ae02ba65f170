#pragma once
// The XML document functions of the system over libxml2 (and libxslt for transforms). They
// fix the parser options, the output form (UTF-8, formatted) and the ownership rules:
// - a document returned by NewXML, LoadXML, ParseXML, CopyXMLDoc or the document form of
//   DoXSLT belongs to the caller and is released with FreeXMLDoc;
// - a node linked into a document belongs to it; a node created without a parent or
//   unlinked belongs to the caller until linked again, else it is released with
//   FreeXMLNode;
// - ReplaceNode, EmptyNode and SetInnerXml free the old node (pointers into it die).
// Names, values and XML texts are UTF-8; paths are UTF-16. XML is parsed without entity
// substitution, DTD loading, XInclude or network access, and blank text between elements
// is dropped. A document whose DTD declares entities is refused as damaged (the files of
// the system never declare any), and no text is read through an entity reference; so is a
// text with more attributes on an element, or deeper nesting, than the limits of
// platform/base/MarkupScan.h, and a text whose tree would hold more than 262,144 nodes and
// one for each 8 bytes of the text (a node takes about 130 bytes, whatever the size of its
// markup; the system's files hold one node for 10 to 25 bytes).
// Nothing throws: failure is a null result, an empty text or false.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Documents.
inline constexpr std::size_t kMaxXmlFileSize = std::size_t(1) << 30;  // as a package's XML part
_xmlDoc* NewXML(const char* rootName);
// Reads a file. A file that is not well-formed is read again in recovery mode; recovered
// (when given) then tells the caller that the tree may be partial, so that it is not saved
// over the original unasked. Null when nothing could be read or no node was found, or
// when the tree would hold more than maxNodes nodes, and for a file larger than
// kMaxXmlFileSize, one that is no regular file (a pipe, a device) or one whose first bytes
// cannot start a document (MayStartXmlDocument). Compact: as for ParseXML.
_xmlDoc* LoadXML(const char16_t* path, bool* recovered = nullptr,
                 std::size_t maxNodes = std::numeric_limits<std::size_t>::max(), bool compact = false);
// Whether bytes that start a file can start an XML document: after an optional byte-order
// mark, white space and then "<", in one of the encodings that the parser tells by itself
// (UTF-8 and the 8-bit ones, UTF-16 and UTF-32 in either byte order, EBCDIC's "<?xm"); or
// white space to their end, which a document may still follow. A file that fails this
// (200 MB of zeros, a picture) is refused from its first bytes, unread: LoadXML does so
// with the first kXmlStartBytes.
bool MayStartXmlDocument(std::string_view head);
inline constexpr std::size_t kXmlStartBytes = 1024;
// Writes the document as formatted UTF-8 with its declaration. The file is replaced as a
// whole through platform::AtomicFileWriter (a user's document: links followed, mode kept),
// so a failed write leaves the old file. A file that the user may not write is not
// replaced. False when anything failed.
bool SaveXML(const char16_t* path, _xmlDoc* doc);
// Length -1: the text runs to its terminating zero; else exactly that many bytes. No
// recovery: malformed text gives null. A compact tree (for documents that are read, then
// dropped) holds short texts inside their nodes instead of in blocks of their own: the
// same tree to every reader and to the libxml2 calls, in less memory.
_xmlDoc* ParseXML(const char* text, int length, bool compact = false);
// Outside XML from memory as LoadXML reads a file: strict first, then in recovery mode,
// which recovered (when given) reports. Null also when the tree would hold more nodes
// than maxNodes or the bound above allow, which tooLarge (when given) reports.
_xmlDoc* ParseXMLRecovering(std::string_view text, bool* recovered,
                            std::size_t maxNodes = std::numeric_limits<std::size_t>::max(), bool* tooLarge = nullptr,
                            bool compact = false);
// A parse shaped by its caller, with the limits and refusals of ParseXMLRecovering:
// strict, then (recover) in recovery mode; the file name (url) the document records;
// `prepare`, given libxml2's parser context of each attempt once its options are set and
// before it parses, so that a caller may wrap the library's own tree builder; and `taken`,
// called as soon as the parser holds its own copy of the text, so that the caller may
// release the text during the parse. With `taken` the parse is strict, one attempt only:
// a caller that wants recovery reads the text again and asks without it. `terminated`
// says that a zero byte follows the text: a text in UTF-8 is then read where it lies,
// without the parser's copy (and is never taken).
struct XmlParseRequest {
  bool recover = true;
  bool terminated = false;
  const char* url = nullptr;
  std::size_t maxNodes = std::numeric_limits<std::size_t>::max();
  std::function<void(struct _xmlParserCtxt*)> prepare;
  std::function<void()> taken;
};
_xmlDoc* ParseXMLWith(std::string_view text, const XmlParseRequest& request, bool* recovered = nullptr,
                      bool* tooLarge = nullptr);
// The most nodes that the tree of an XML part packed into so many bytes may hold, so that
// a part packing millions of tiny elements into a few kilobytes is not expanded into
// gigabytes: 262,144 nodes, and 8 more for each packed byte (the system's own packages
// hold about 1).
std::size_t PackedXmlNodeBudget(uint64_t compressedSize);
// Whether ParseXMLRecovering would let the text reach the parser with that budget of
// nodes (tooLarge, when given, says the budget was the reason), for a reader of its own
// that keeps to the same limits.
bool XmlWithinParseLimits(std::string_view text, std::size_t maxNodes, bool* tooLarge = nullptr);
// A pull reader over the text (which must outlive it) with the options of the parse
// functions: no entities substituted, no DTD loaded, no network, blank text dropped,
// problems not printed; compact as for ParseXML. Null when none could be made; the caller
// frees it with xmlFreeTextReader. A DTD's declarations are still read: a caller that meets
// a document type node decides whether to go on.
struct _xmlTextReader* NewXmlReader(std::string_view text, bool compact = false);
// The document's DTD declares entities: readers that build their own parser (the streaming
// reader) refuse such a document too.
bool XmlDeclaresEntities(const _xmlDoc* doc);
// The whole document with its XML declaration; empty for a null document.
std::string GetXML(_xmlDoc* doc);
// The same bytes as GetXML, handed to `write` in pieces as they are made, so that a large
// document is never held whole as text. False for a null document or when `write` answered
// false (nothing more is written then).
bool WriteXML(_xmlDoc* doc, const std::function<bool(const char*, std::size_t)>& write);
void FreeXMLDoc(_xmlDoc* doc);
// Frees the document on a worker thread, so that whoever is done with a large tree does
// not wait for its release. Documents still queued when the program ends are freed before
// it does.
void FreeXMLDocInBackground(_xmlDoc* doc);
// Returns once every document handed to FreeXMLDocInBackground so far has been freed.
void WaitForBackgroundXMLFrees();
// Gives the heap's free pages back to the system: after a whole document was freed (an
// open's parse, a save's written copy) the process would otherwise keep them resident.
void ReleaseFreedHeap();
// recursive 1 copies the tree, 0 the document record alone.
_xmlDoc* CopyXMLDoc(_xmlDoc* doc, int recursive);
// The previous root is unlinked, not freed.
void SetXMLRoot(_xmlDoc* doc, _xmlNode* root);
_xmlNode* GetXMLRoot(_xmlDoc* doc);

// Node structure.
// With a parent: a child element in the parent's namespace whose text is XML character
// data ("&amp;" stores "&"). Without: an unattached element whose text is stored literally.
_xmlNode* CreateNode(_xmlNode* parent, const char* name, const char* text);
// A child element whose text is stored literally. Without a parent, an unattached element.
_xmlNode* CreateTextNode(_xmlNode* parent, const char* name, const char* text);
// Appends the child (adjacent text nodes may merge); the result of xmlAddChild.
_xmlNode* AddChildNode(_xmlNode* parent, _xmlNode* child);
void MoveNode(_xmlNode* node, _xmlNode* newParent);
void UnlinkXMLNode(_xmlNode* node);
void DeleteNode(_xmlNode* node);
void FreeXMLNode(_xmlNode* node);
// mode 1: with attributes, namespaces and descendants; 2: attributes and namespaces only;
// 0: the node alone. The copy is unattached.
_xmlNode* CopyNode(_xmlNode* node, int mode);
// Puts newNode in node's place, frees the old node and points node at the new one.
void ReplaceNode(_xmlNode*& node, _xmlNode* newNode);
// Replaces the node by an element of its local name without content (and without
// attributes when dropAttributes); returns it.
_xmlNode* EmptyNode(_xmlNode* node, bool dropAttributes);
// The first child element whose name equals name ignoring ASCII case.
_xmlNode* FindChildNode(_xmlNode* node, const char* name);

// Names, values and attributes.
std::string GetNodeName(_xmlNode* node);
void SetNodeName(_xmlNode* node, const char* name);
// The text of all descendant text and CDATA nodes (or of the text or attribute node);
// entity references give nothing.
std::string GetNodeValue(_xmlNode* node);
// escape true: text is stored literally (null leaves the content); false: entity and
// character references in text are resolved (null clears the content).
void SetNodeValue(_xmlNode* node, const char* text, bool escape);
std::string GetCDataValue(_xmlNode* node);
// Creates the CDATA section when the node has no children; sets it when it is the first
// child; else changes nothing.
void SetCDataValue(_xmlNode* node, const char* text);
// Attributes are matched by local name whatever their namespace.
std::string GetNodeAttrib(_xmlNode* node, const char* name);
_xmlAttr* NodeHasAttrib(_xmlNode* node, const char* name);
// Whether GetNodeAttrib(node, name) == value, without a copy of an attribute that is one
// text (as a parsed one without references is): for tests over many nodes.
bool NodeAttribIs(_xmlNode* node, const char* name, std::string_view value);
// The same for the attribute of the name in no namespace, as XPath's "@name" reads it;
// false without one.
bool NoNsNodeAttribIs(_xmlNode* node, const char* name, std::string_view value);
// The value is stored literally; "prefix:name" with a prefix bound in scope sets the
// attribute in that namespace.
void SetNodeAttrib(_xmlNode* node, const char* name, const char* value);
// 0 when removed or absent.
int RemoveNodeAttrib(_xmlNode* node, const char* name);
void CopyNodeAttributes(_xmlNode* source, _xmlNode* target);

// Serialising and replacing content.
std::string GetOuterXml(_xmlNode* node);
std::string GetInnerXml(_xmlNode* node);
// Replaces the node by an element of its local name with its attributes and the parsed
// inner XML; the pairs (prefix, URI) bind prefixes used by the inner XML, as do the prefixes
// in scope at the node where the list does not name them. False, with the
// node unchanged, when the inner XML is not well-formed.
bool SetInnerXml(_xmlNode*& node, const char* innerXml, std::vector<std::pair<std::string, std::string>> namespaces);
bool SetInnerXml(_xmlNode*& node, const char* innerXml);

// Transformations. Every transform may read local files but never write files, create
// folders or use the network.
//
// Every transform has a budget of work, so that no stylesheet keeps the program busy or
// fills its memory, however it loops or recurses; a transform that spends it stops with
// no result (null, or an empty text), and LastTransformWork says so. For an input of n
// nodes (attributes count) the budget is:
// - 4,194,304 + 64 n steps, a step being one instruction run (a literal result element,
//   a text, an xsl: instruction, a variable), counted however templates are reached;
// - 262,144 + 16 n nodes built: the result and the trees of its variables;
// - templates nested 1,000 deep;
// - 100,000,000 XPath operations over all the evaluations of the transform.
// The system's own stylesheets stay far inside it: the starter metric page spends 126
// steps and builds 349 nodes.
// The compiled stylesheet takes over the stylesheet document when it compiles (the caller
// must not free it then); when it does not compile, null is returned and the stylesheet
// document stays the caller's. The input stays the caller's; the result is the caller's.
_xmlDoc* DoXSLT(_xmlDoc* stylesheet, _xmlDoc* input);
// The result as text (GetXML); empty when either text does not parse or nothing results.
std::string DoXSLT(const char* stylesheet, const char* input);
// The same for stylesheets that come from project files and templates (form stylesheets):
// besides what DoXSLT forbids, they may not read files or load any document, so that
// xsl:import, xsl:include and document() fail and the stylesheet sees only its input.
// A stylesheet that imports or includes does not compile; a document() call stops the
// transform with no result.
_xmlDoc* DoRestrictedXSLT(_xmlDoc* stylesheet, _xmlDoc* input);
std::string DoRestrictedXSLT(const char* stylesheet, const char* input);

// What the last transform on this thread did: its steps and the nodes it built (as the
// budget above counts them), and whether it stopped because it spent its budget.
struct CTransformWork {
  std::size_t steps = 0;
  std::size_t nodes = 0;
  bool spent = false;
};
CTransformWork LastTransformWork();

// A stylesheet from a project file or a template compiled once from a copy of the
// caller's document (which stays the caller's), applied as DoRestrictedXSLT applies it.
struct _xsltStylesheet;
class CRestrictedStylesheet {
 public:
  explicit CRestrictedStylesheet(_xmlDoc* stylesheet);
  ~CRestrictedStylesheet();
  CRestrictedStylesheet(const CRestrictedStylesheet&) = delete;
  CRestrictedStylesheet& operator=(const CRestrictedStylesheet&) = delete;
  // False when the copy did not compile.
  bool IsValid() const { return m_style != nullptr; }
  // The result is the caller's; null when the stylesheet did not compile or nothing results.
  _xmlDoc* Apply(_xmlDoc* input) const;

 private:
  _xsltStylesheet* m_style = nullptr;
};

namespace groundwork {

inline const xmlChar* ToXmlChar(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
inline const char* FromXmlChar(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

struct XmlStringFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
struct XmlDocFree {
  void operator()(_xmlDoc* doc) const { FreeXMLDoc(doc); }
};
// Owning handles for texts that libxml2 allocated and for documents.
using XmlStringHandle = std::unique_ptr<xmlChar, XmlStringFree>;
using XmlDocHandle = std::unique_ptr<_xmlDoc, XmlDocFree>;

}  // namespace groundwork
