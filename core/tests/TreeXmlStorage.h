#pragma once
// The contents XML written the way the storage wrote it before it wrote text straight
// away: each write adds a node to a libxml2 tree, and the text is libxml2's formatted dump
// of that tree. Tests and benchmarks hold the storage's text against it byte for byte. It
// only writes; every read gives the default.

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/model/PersistStorage.h"
#include "groundwork/XmlUtil.h"

class CTreeXmlStorage : public CPersistStorage {
 public:
  CTreeXmlStorage() = default;

  // A new document: root "Package" with "version" and "format" of the runtime manager.
  void NewDoc();
  // The dump of the tree (GetXML), the declaration included; empty without a document.
  std::string Text() const;
  _xmlDoc* Document() const { return m_doc.get(); }

  bool IsReady() override { return m_doc != nullptr; }
  void WriteObjectBegin(CPersistBase* object, const char* classGuidText) override;
  void WriteObjectBase(CPersistBase* basePart, const char* name) override;
  void WriteObjectFooter() override {}
  void WriteObjectEnd() override { Leave(); }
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
  void WriteByte(const char*, void*, LONG) override {}
  void WritePointer(const char* name, CPersistBase** pointer) override;
  void WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) override;
  void WriteCollectionNext(UINT) override {}
  void WriteCollectionEnd(const char*) override { Leave(); }

  ULONG ReadObjectBegin(const char*, ULONG) override { return 0; }
  void ReadObjectBase(CPersistBase*, const char*) override {}
  void ReadObjectFooter() override {}
  void ReadObjectEnd() override {}
  ULONG ReadMarker() override { return 0; }
  GUID ReadMarker2() override { return GUID{}; }
  const char* ReadGuid() override { return ""; }
  ULONG ReadVersion() override { return 0; }
  bool ReadBool(const char*) override { return false; }
  LONG ReadLong(const char*) override { return 0; }
  double ReadDouble(const char*) override { return 0; }
  double ReadDateTime(const char*) override { return 0; }
  const char* ReadString(const char*) override { return ""; }
  const char16_t* ReadWideString(const char*) override { return u""; }
  void* ReadByte(const char*, LONG) override { return nullptr; }
  void ReadPointer(const char*, CPersistBase**, const CPersistPointerRule&) override {}
  UINT ReadCollectionBegin(const char*, const char*) override { return 0; }
  void ReadCollectionNext(UINT) override {}
  void ReadCollectionEnd(const char*) override {}
  ULONG MarkerOrIdentity(ULONG marker, ULONG) override { return marker; }
  int NextToken() override { return 0; }

 private:
  _xmlNode* Current() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  void Enter(_xmlNode* node) { m_stack.push_back(node); }
  void Leave() {
    if (!m_stack.empty()) m_stack.pop_back();
  }
  _xmlNode* AddClassElement(const char* classGuidText, bool collection);
  _xmlNode* AddValue(const char* name, std::string_view text);

  groundwork::XmlDocHandle m_doc;
  std::vector<_xmlNode*> m_stack;
};
