/*
 * Builds the node tree while writing and walks it again while reading. A stack holds the nodes now
 * open: objects, pointers and collections enter a node at their start and leave it at their end,
 * so these calls must pair. Member reads look up a name in the top node, while a separate cursor
 * marks the object whose class, id and version are read next. Returned texts and bytes lie in two
 * buffers of the storage, and a later read into the same buffer replaces them.
 */
#include "core/tests/RecordingStorage.h"

#include <strings.h>

#include <cstring>

namespace {

bool SameName(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// If several children share the name, the one written first is returned, as with two collections
// of one class. The node stays owned by the tree.
CRecordedNode* CRecordedNode::Child(const std::string& childName) const {
  for (const auto& child : children)
    if (SameName(child->name, childName.c_str())) return child.get();
  return nullptr;
}

CRecordedNode* CRecordedNode::Add(std::string childName) {
  auto node = std::make_unique<CRecordedNode>();
  node->name = std::move(childName);
  node->parent = this;
  // Taken before the node is appended, so it equals the node's position: the third child gets 2.
  // NextSibling relies on this.
  node->index = children.size();
  children.push_back(std::move(node));
  // The raw pointer stays good when more children are added, since a growing vector moves the
  // owning pointers and not the nodes.
  return children.back().get();
}

void CRecordingStorage::Rewind() {
  // Replaces the whole stack, so nodes left open by an unfinished pass do not affect the reading.
  m_stack.assign(1, &m_root);
  m_cursor = m_root.children.empty() ? nullptr : m_root.children.front().get();
}

void CRecordingStorage::Record(const char* op, const std::string& detail) {
  if (!m_record) return;
  m_calls.push_back(detail.empty() ? std::string(op) : std::string(op) + " " + detail);
}

// The top may be null, because reads enter a null node for whatever was not stored. Members of
// such an object then fall back to their defaults.
CRecordedNode* CRecordingStorage::Member(const char* name) const {
  CRecordedNode* top = Top();
  return top && name ? top->Child(name) : nullptr;
}

// For three children, index 1 leads to the child at 2, and index 2 to null. The root has no parent
// and so no sibling.
CRecordedNode* CRecordingStorage::NextSibling(const CRecordedNode* node) {
  if (!node || !node->parent) return nullptr;
  const auto& siblings = node->parent->children;
  return node->index + 1 < siblings.size() ? siblings[node->index + 1].get() : nullptr;
}

// ---- Writing ----

void CRecordingStorage::WriteObjectBegin(CPersistBase*, const char* classGuidText) {
  Record("WriteObjectBegin");
  // The new node becomes the top, and the marker, class and version calls that follow fill that
  // node.
  Enter(Top()->Add(classGuidText));
}

void CRecordingStorage::WriteObjectBase(CPersistBase* basePart, const char*) {
  Record("WriteObjectBase");
  basePart->Write(this, /*checkReference=*/false);
}

void CRecordingStorage::WriteObjectFooter() { Record("WriteObjectFooter"); }

void CRecordingStorage::WriteObjectEnd() {
  Record("WriteObjectEnd");
  Leave();
}

void CRecordingStorage::WriteMarker(ULONG id) {
  // The number is turned into text only when calls are recorded, which spares an unrecorded run
  // the work.
  Record("WriteMarker", m_record ? "id=" + std::to_string(id) : std::string());
  Top()->hasId = true;
  Top()->id = id;
}

void CRecordingStorage::WriteMarker(GUID oid) {
  Record("WriteMarker", "oid");
  Top()->hasOid = true;
  Top()->oid = oid;
}

void CRecordingStorage::WriteGuid(const char* classGuidText) {
  Record("WriteGuid");
  Top()->hasClass = true;
  Top()->classtype = classGuidText;
}

void CRecordingStorage::WriteVersion(ULONG version) {
  Record("WriteVersion");
  Top()->hasVersion = true;
  Top()->version = version;
}

void CRecordingStorage::WriteBool(const char* name, bool value) {
  Record("WriteBool", name);
  Top()->Add(name)->value = value;
}

void CRecordingStorage::WriteLong(const char* name, LONG value) {
  Record("WriteLong", name);
  Top()->Add(name)->value = value;
}

void CRecordingStorage::WriteDouble(const char* name, double value) {
  Record("WriteDouble", name);
  Top()->Add(name)->value = value;
}

void CRecordingStorage::WriteDateTime(const char* name, double value) {
  Record("WriteDateTime", name);
  // Dates share the double alternative of the value with WriteDouble, so either of the two reads
  // accepts them.
  Top()->Add(name)->value = value;
}

void CRecordingStorage::WriteString(const char* name, const char* text) {
  Record("WriteString", name);
  // A null text is stored as an empty one; reading cannot tell them apart.
  Top()->Add(name)->value = std::string(text ? text : "");
}

void CRecordingStorage::WriteWideString(const char* name, const char16_t* text) {
  Record("WriteWideString", name);
  Top()->Add(name)->value = std::u16string(text ? text : u"");
}

void CRecordingStorage::WriteByte(const char* name, void* data, LONG size) {
  Record("WriteByte", name);
  // The explicit size keeps zero bytes inside the block; it must not be negative.
  Top()->Add(name)->value = std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

void CRecordingStorage::WritePointer(const char* name, CPersistBase** pointer) {
  Record("WritePointer", name);
  CRecordedNode* node = Top()->Add(name);
  Enter(node);
  // The node is added for a null pointer too, and this flag lets ReadPointer tell the two cases
  // apart.
  node->valid = *pointer != nullptr;
  if (*pointer) (*pointer)->Write(this, /*checkReference=*/true);
  Leave();
}

void CRecordingStorage::WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) {
  Record("WriteCollectionBegin", m_record ? std::to_string(count) : std::string());
  CRecordedNode* node = Top()->Add(std::string(classGuidText) + "s");
  node->count = static_cast<ULONG>(count);
  // Collections of one class get the same node name, so the alias is what distinguishes them on
  // reading.
  if (alias) {
    node->hasAlias = true;
    node->alias = alias;
  }
  Enter(node);
}

void CRecordingStorage::WriteCollectionNext(UINT index) {
  Record("WriteCollectionNext", m_record ? std::to_string(index) : std::string());
}

void CRecordingStorage::WriteCollectionEnd(const char*) {
  Record("WriteCollectionEnd");
  Leave();
}

// ---- Reading ----

int CRecordingStorage::NextToken() {
  Record("NextToken");
  if (!m_cursor) return 0;
  // The class is tested first because a node may carry both a class and an id; 1 is left for an id
  // alone.
  if (m_cursor->hasClass) return 2;
  return m_cursor->hasId ? 1 : 0;
}

const char* CRecordingStorage::ReadGuid() {
  Record("ReadGuid");
  m_narrow = m_cursor && m_cursor->hasClass ? m_cursor->classtype : std::string();
  return m_narrow.c_str();
}

ULONG CRecordingStorage::ReadObjectBegin(const char* classGuidText, ULONG identity) {
  Record("ReadObjectBegin");
  // A set cursor is entered without comparing its name with the class GUID. Without one, the
  // object is looked up in the top node. A failed lookup enters null, so that ReadObjectEnd still
  // has an entry to remove.
  if (m_cursor) {
    Enter(m_cursor);
  } else {
    m_cursor = Member(classGuidText);
    Enter(m_cursor);
  }
  if (m_keepIdentity) return identity;
  return m_identity;
}

void CRecordingStorage::ReadObjectBase(CPersistBase* basePart, const char*) {
  Record("ReadObjectBase");
  // Clearing the cursor makes ReadObjectBegin search the open object for the base part by class
  // GUID, instead of entering the derived object again.
  m_cursor = nullptr;
  basePart->Read(this);
}

void CRecordingStorage::ReadObjectFooter() { Record("ReadObjectFooter"); }

void CRecordingStorage::ReadObjectEnd() {
  Record("ReadObjectEnd");
  // The sibling is fetched before Leave, while the finished object is still on top.
  m_cursor = NextSibling(Top());
  Leave();
}

ULONG CRecordingStorage::ReadMarker() {
  Record("ReadMarker");
  return m_cursor && m_cursor->hasId ? m_cursor->id : 0;
}

GUID CRecordingStorage::ReadMarker2() {
  Record("ReadMarker2");
  return m_cursor && m_cursor->hasOid ? m_cursor->oid : GUID{};
}

ULONG CRecordingStorage::ReadVersion() {
  Record("ReadVersion");
  return m_cursor && m_cursor->hasVersion ? m_cursor->version : 0;
}

bool CRecordingStorage::ReadBool(const char* name) {
  Record("ReadBool", name);
  // Nothing is converted: a member written as the LONG 1 reads as false here, just like a missing
  // one.
  const CRecordedNode* node = Member(name);
  return node && std::holds_alternative<bool>(node->value) && std::get<bool>(node->value);
}

LONG CRecordingStorage::ReadLong(const char* name) {
  Record("ReadLong", name);
  const CRecordedNode* node = Member(name);
  return node && std::holds_alternative<LONG>(node->value) ? std::get<LONG>(node->value) : 0;
}

double CRecordingStorage::ReadDouble(const char* name) {
  Record("ReadDouble", name);
  const CRecordedNode* node = Member(name);
  return node && std::holds_alternative<double>(node->value) ? std::get<double>(node->value) : 0.0;
}

double CRecordingStorage::ReadDateTime(const char* name) {
  Record("ReadDateTime", name);
  const CRecordedNode* node = Member(name);
  return node && std::holds_alternative<double>(node->value) ? std::get<double>(node->value) : 0.0;
}

const char* CRecordingStorage::ReadString(const char* name) {
  Record("ReadString", name);
  const CRecordedNode* node = Member(name);
  m_narrow =
      node && std::holds_alternative<std::string>(node->value) ? std::get<std::string>(node->value) : std::string();
  return m_narrow.c_str();
}

const char16_t* CRecordingStorage::ReadWideString(const char* name) {
  Record("ReadWideString", name);
  const CRecordedNode* node = Member(name);
  m_wide = node && std::holds_alternative<std::u16string>(node->value) ? std::get<std::u16string>(node->value)
                                                                       : std::u16string();
  return m_wide.c_str();
}

void* CRecordingStorage::ReadByte(const char* name, LONG size) {
  Record("ReadByte", name);
  const CRecordedNode* node = Member(name);
  if (!node || !std::holds_alternative<std::string>(node->value)) return nullptr;
  m_narrow = std::get<std::string>(node->value);
  // A shorter block is refused: three stored bytes give null for a size of 4. For a size of 2 the
  // pointer leads to all three.
  if (m_narrow.size() < static_cast<std::size_t>(size)) return nullptr;
  return m_narrow.data();
}

void CRecordingStorage::ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) {
  Record("ReadPointer", name);
  CRecordedNode* node = Member(name);
  // Entered even when null, to match the Leave below. For a missing or null pointer node the
  // caller's pointer is not touched.
  Enter(node);
  if (node && node->valid) {
    m_cursor = node->children.empty() ? nullptr : node->children.front().get();
    ResolvePointer(pointer, rule);
  }
  Leave();
}

UINT CRecordingStorage::ReadCollectionBegin(const char* alias, const char* classGuidText) {
  Record("ReadCollectionBegin");
  CRecordedNode* node = Member((std::string(classGuidText) + "s").c_str());
  // The lookup gives the first collection of the class; from there the siblings are passed over
  // until one carries the alias. If none does, the count is 0.
  if (alias) {
    while (node && !(node->hasAlias && node->alias == alias)) node = NextSibling(node);
  }
  Enter(node);
  const UINT count = node ? node->count : 0;
  if (count != 0) m_cursor = node->children.empty() ? nullptr : node->children.front().get();
  return count;
}

void CRecordingStorage::ReadCollectionNext(UINT index) {
  Record("ReadCollectionNext", m_record ? std::to_string(index) : std::string());
  CRecordedNode* top = Top();
  // The cursor is set from the index, wherever reading the previous item left it; an index past
  // the last child gives null.
  m_cursor = top && index < top->children.size() ? top->children[index].get() : nullptr;
}

void CRecordingStorage::ReadCollectionEnd(const char*) {
  Record("ReadCollectionEnd");
  // A collection that was not found leaves the cursor where it was, but its null entry is still
  // removed.
  if (CRecordedNode* top = Top()) m_cursor = NextSibling(top);
  Leave();
}
