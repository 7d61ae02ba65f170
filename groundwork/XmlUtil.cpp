#include "groundwork/XmlUtil.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xpathInternals.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include "groundwork/DebugHelper.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"
#include "platform/base/SafeFiles.h"

using groundwork::EscapeXmlAttribute;
using groundwork::FromXmlChar;
using groundwork::ToXmlChar;
using groundwork::XmlDocHandle;
using groundwork::XmlStringHandle;

namespace {

// Outside XML: no entity substitution, no DTD loading, no network; blank text between
// elements is dropped. Problems are reported by the results, not printed.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlDoc* ParseText(const char* text, int length, int extraOptions) {
  if (!text) return nullptr;
  if (length == -1) return xmlReadDoc(ToXmlChar(text), nullptr, nullptr, kParseOptions | extraOptions);
  if (length < 0) return nullptr;
  return xmlReadMemory(text, length, nullptr, nullptr, kParseOptions | extraOptions);
}

std::string TakeXmlString(xmlChar* text) {
  XmlStringHandle owned(text);
  return owned ? std::string(FromXmlChar(owned.get())) : std::string();
}

// ---- Saving ---------------------------------------------------------------------------

// libxml2 writes the document through these into the new file.
int WriteToSink(void* context, const char* buffer, int length) {
  return static_cast<platform::AtomicFileWriter*>(context)->Write(buffer, static_cast<std::size_t>(length)) ? length
                                                                                                             : -1;
}

int CloseSink(void*) { return 0; }

bool WriteDocument(platform::AtomicFileWriter& file, xmlDoc* doc) {
  xmlCharEncodingHandler* encoder = xmlFindCharEncodingHandler("UTF-8");
  xmlOutputBuffer* buffer = xmlOutputBufferCreateIO(&WriteToSink, &CloseSink, &file, encoder);
  if (!buffer) return false;
  const int written = xmlSaveFormatFileTo(buffer, doc, "UTF-8", 1);  // closes the buffer
  if (written < 0) file.Fail(EIO);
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
  options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE);
  options |= XML_PARSE_NONET;
  return g_defaultLoader(uri, dict, options, context, type);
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
  for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                    XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    if (xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid) != 0) return nullptr;
  }
  if (noReads && xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, xsltSecurityForbid) != 0) return nullptr;
  return prefs;
}

// document() of a restricted stylesheet: an XPath error, which stops the transform. (The
// loader alone would still let document('') read the stylesheet itself.)
void RefuseDocumentFunction(xmlXPathParserContext* parser, int) { xmlXPathSetError(parser, XPATH_INVALID_OPERAND); }

// Bounds the XPath work of one restricted transform, so that a hostile stylesheet cannot
// keep the program busy with an endless evaluation.
constexpr unsigned long kRestrictedOpLimit = 200000000UL;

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
    context->opLimit = kRestrictedOpLimit;
  }
  xmlDoc* result = xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, context.get());
  groundwork::ResetFPU();
  return result;
}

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

}  // namespace

// ---- Documents ------------------------------------------------------------------------

_xmlDoc* NewXML(const char* rootName) {
  xmlDoc* doc = xmlNewDoc(ToXmlChar("1.0"));
  if (doc && rootName) SetXMLRoot(doc, CreateNode(nullptr, rootName, nullptr));
  return doc;
}

_xmlDoc* LoadXML(const char16_t* path, bool* recovered) {
  if (recovered) *recovered = false;
  if (!path) return nullptr;
  const std::string file = groundwork::ToNativePath(path);
  xmlDoc* doc = xmlReadFile(file.c_str(), nullptr, kParseOptions);
  if (!doc) {
    doc = xmlReadFile(file.c_str(), nullptr, kParseOptions | XML_PARSE_RECOVER);
    if (doc && recovered) *recovered = true;
  }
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

_xmlDoc* ParseXML(const char* text, int length) { return ParseText(text, length, 0); }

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
  if (node) SetNodeValue(node, text, true);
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

std::string GetNodeValue(_xmlNode* node) { return node ? TakeXmlString(xmlNodeGetContent(node)) : std::string(); }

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
  if (!source || !target || source->type != XML_ELEMENT_NODE) return;
  for (xmlAttr* attribute = source->properties; attribute; attribute = attribute->next) {
    const std::string value = TakeXmlString(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute)));
    SetNodeAttrib(target, QualifiedName(attribute).c_str(), value.c_str());
  }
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

std::string DoXSLT(const char* stylesheet, const char* input) { return TransformTexts(stylesheet, input, false); }

_xmlDoc* DoRestrictedXSLT(_xmlDoc* stylesheet, _xmlDoc* input) {
  if (!stylesheet) return nullptr;
  CRestrictedScope restricted;
  return Transform(Compile(stylesheet).get(), input, true);
}

std::string DoRestrictedXSLT(const char* stylesheet, const char* input) {
  return TransformTexts(stylesheet, input, true);
}
