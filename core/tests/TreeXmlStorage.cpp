/*
 * Keeps a stack of open elements, whose top receives the next child or attribute. NewDoc has to
 * run first, because it creates the document and pushes the root. Begin calls push an element and
 * end calls pop it; where no element could be made a null is pushed instead, so that writes below
 * it are dropped and the pops still match. Values become child elements, while markers, class
 * GUIDs and versions become attributes of the open element.
 */
#include "core/tests/TreeXmlStorage.h"

#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/model/XmlStreamWriter.h"
#include "core/model/XmlValueText.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Com.h"

using groundwork::ToXmlChar;

namespace {

// Sections of a long text kept apart by empty comments, each its own text or CDATA node.
void AddContent(xmlDoc* doc, xmlNode* element, std::string_view text, bool cdata) {
  // The loop body runs once even for empty text, which is how WriteString gets an empty CDATA
  // section. AddValue tests for empty text itself and adds no content then.
  do {
    std::size_t n = text.size();
    if (n > CXmlStreamWriter::kMaxSection) {
      // A cut must not split a UTF-8 character. Bytes of the form 10xxxxxx continue one, so if the
      // limit falls on the second byte of a two-byte character, n steps back by one and the whole
      // character opens the next section.
      n = CXmlStreamWriter::kMaxSection;
      while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    const auto* bytes = ToXmlChar(text.data());
    const int length = static_cast<int>(n);
    xmlAddChild(element, cdata ? xmlNewCDataBlock(doc, bytes, length) : xmlNewDocTextLen(doc, bytes, length));
    text.remove_prefix(n);
    // Without a node in between, xmlAddChild would merge a text node into the text node before it
    // and the sections would become one.
    if (!text.empty()) xmlAddChild(element, xmlNewDocComment(doc, ToXmlChar("")));
  } while (!text.empty());
}

// Prints the value as signed, so the highest ULONG comes out as "-1".
std::string Decimal(ULONG value) { return std::to_string(static_cast<LONG>(value)); }

}  // namespace

void CTreeXmlStorage::NewDoc() {
  // The stack holds plain pointers into the old tree, so it is emptied before that document is
  // replaced.
  m_stack.clear();
  m_doc.reset(xmlNewDoc(ToXmlChar("1.0")));
  // Set before the first node is made: xmlNewDocNode then takes element names from the dictionary,
  // and a name used many times is stored once. xmlFreeDoc releases it with the document.
  m_doc->dict = xmlDictCreate();
  xmlNode* root = xmlNewDocNode(m_doc.get(), nullptr, ToXmlChar("Package"), nullptr);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  xmlNewProp(root, ToXmlChar("version"), ToXmlChar(manager.GetFileVersion()));
  xmlNewProp(root, ToXmlChar("format"), ToXmlChar(manager.GetFileFormat()));
  xmlDocSetRootElement(m_doc.get(), root);
  Enter(root);
}

std::string CTreeXmlStorage::Text() const { return GetXML(m_doc.get()); }

// Returns null when there is no open element or no name, which WritePointer relies on. Empty text
// gives an element without content.
_xmlNode* CTreeXmlStorage::AddValue(const char* name, std::string_view text) {
  xmlNode* parent = Current();
  if (!parent || !name) return nullptr;
  xmlNode* element = xmlNewDocNode(m_doc.get(), nullptr, ToXmlChar(name), nullptr);
  if (!text.empty()) {
    std::string repaired;
    AddContent(m_doc.get(), element, xmlvalue::XmlSafeText(text, repaired), /*cdata=*/false);
  }
  return xmlAddChild(parent, element);
}

// The name comes from the element table; a collection adds an "s", so "Milestone" becomes
// "Milestones". A GUID without a name gives null, and the callers push that null to keep the stack
// balanced.
_xmlNode* CTreeXmlStorage::AddClassElement(const char* classGuidText, bool collection) {
  xmlNode* parent = Current();
  std::string name = CXmlStorage2::GetTableFromGuid(classGuidText ? classGuidText : "");
  if (!parent || name.empty()) return nullptr;
  if (collection) name += 's';
  return xmlAddChild(parent, xmlNewDocNode(m_doc.get(), nullptr, ToXmlChar(name.c_str()), nullptr));
}

void CTreeXmlStorage::WriteObjectBegin(CPersistBase*, const char* classGuidText) {
  Enter(AddClassElement(classGuidText, /*collection=*/false));
}

void CTreeXmlStorage::WriteObjectBase(CPersistBase* basePart, const char*) {
  if (basePart) basePart->Write(this, /*checkReference=*/false);
}

void CTreeXmlStorage::WriteMarker(ULONG id) {
  // xmlSetProp replaces an attribute that is already there, so a second marker on the same element
  // overwrites the first.
  if (xmlNode* node = Current()) xmlSetProp(node, ToXmlChar("id"), ToXmlChar(Decimal(id).c_str()));
}

void CTreeXmlStorage::WriteMarker(GUID oid) {
  if (xmlNode* node = Current()) {
    // The text form has 32 hex digits, 4 hyphens and 2 braces, 38 characters, and the terminator
    // makes 39. They are ASCII, so narrowing them one by one loses nothing.
    OLECHAR wide[39];
    platform::StringFromGUID2(oid, wide, 39);
    char text[39];
    for (int i = 0; i < 39; ++i) text[i] = static_cast<char>(wide[i]);
    xmlSetProp(node, ToXmlChar("oid"), ToXmlChar(text));
  }
}

void CTreeXmlStorage::WriteGuid(const char* classGuidText) {
  if (xmlNode* node = Current())
    xmlSetProp(node, ToXmlChar("classtype"), ToXmlChar(classGuidText ? classGuidText : ""));
}

void CTreeXmlStorage::WriteVersion(ULONG version) {
  if (xmlNode* node = Current()) xmlSetProp(node, ToXmlChar("version"), ToXmlChar(Decimal(version).c_str()));
}

void CTreeXmlStorage::WriteBool(const char* name, bool value) { AddValue(name, value ? "true" : "false"); }

void CTreeXmlStorage::WriteLong(const char* name, LONG value) { AddValue(name, std::to_string(value)); }

void CTreeXmlStorage::WriteDouble(const char* name, double value) {
  AddValue(name, groundwork::ToUtf8(groundwork::DoubleToStr(value, groundwork::eRawFormat)));
}

void CTreeXmlStorage::WriteDateTime(const char* name, double value) { AddValue(name, xmlvalue::DateTimeText(value)); }

// Unlike AddValue it writes CDATA, and a null or empty text still gets its empty section.
void CTreeXmlStorage::WriteString(const char* name, const char* text) {
  xmlNode* parent = Current();
  if (!parent || !name) return;
  std::string repaired;
  const std::string_view safe = xmlvalue::XmlSafeText(text ? std::string_view(text) : std::string_view(), repaired);
  xmlNode* element = xmlNewDocNode(m_doc.get(), nullptr, ToXmlChar(name), nullptr);
  AddContent(m_doc.get(), element, safe, /*cdata=*/true);
  xmlAddChild(parent, element);
}

void CTreeXmlStorage::WriteWideString(const char* name, const char16_t* text) {
  AddValue(name, text && *text ? groundwork::ToUtf8(text) : std::string());
}

void CTreeXmlStorage::WritePointer(const char* name, CPersistBase** pointer) {
  xmlNode* element = AddValue(name, {});
  // The element is entered before the target writes itself, so the target nests inside it. A null
  // target leaves an element with valid="false", and Leave matches Enter even if no element was
  // made.
  Enter(element);
  CPersistBase* target = pointer ? *pointer : nullptr;
  if (element) xmlSetProp(element, ToXmlChar("valid"), ToXmlChar(target ? "true" : "false"));
  if (target) target->Write(this, /*checkReference=*/true);
  Leave();
}

void CTreeXmlStorage::WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) {
  xmlNode* element = AddClassElement(classGuidText, /*collection=*/true);
  if (element) {
    xmlNewProp(element, ToXmlChar("count"), ToXmlChar(std::to_string(count).c_str()));
    if (alias) xmlNewProp(element, ToXmlChar("alias"), ToXmlChar(alias));
  }
  // Entered even when null, because WriteCollectionEnd pops without a check.
  Enter(element);
}
