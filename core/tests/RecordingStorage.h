#pragma once
// A storage for tests and benchmarks: it keeps what is written as a tree of nodes shaped
// like the project contents XML (object nodes with classtype, id, oid and version, member
// nodes, pointer nodes, collection nodes), reads it back by the same navigation rules,
// and can record every call it receives as one line ("WriteLong Count", "WriteMarker id=7").

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/model/PersistStorage.h"

struct CRecordedNode {
  std::string name;  // objects: class GUID text; members and pointers: stored name; collections: GUID + "s"
  CRecordedNode* parent = nullptr;
  std::size_t index = 0;  // position among the parent's children

  bool hasClass = false;
  std::string classtype;
  bool hasId = false;
  ULONG id = 0;
  bool hasOid = false;
  GUID oid{};
  bool hasVersion = false;
  ULONG version = 0;

  std::variant<std::monostate, bool, LONG, double, std::string, std::u16string> value;

  bool valid = false;  // pointer nodes
  bool hasAlias = false;
  std::string alias;
  ULONG count = 0;  // collection nodes

  std::vector<std::unique_ptr<CRecordedNode>> children;

  CRecordedNode* Child(const std::string& childName) const;  // letter case ignored
  CRecordedNode* Add(std::string childName);
};

class CRecordingStorage : public CPersistStorage {
 public:
  explicit CRecordingStorage(bool recordCalls = true) : m_record(recordCalls) {}

  // Starts reading what was written: the cursor stands on the first stored object.
  void Rewind();
  CRecordedNode& Root() { return m_root; }
  // The recorded calls, and a way to start afresh.
  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // The persist identity that ReadObjectBegin hands out: by default 0, as the contents
  // storage does; with KeepIdentities the one passed in; else this fixed value.
  void GiveIdentity(ULONG identity) { m_identity = identity; }
  void KeepIdentities() { m_keepIdentity = true; }

  bool IsReady() override { return true; }
  void WriteObjectBegin(CPersistBase* object, const char* classGuidText) override;
  void WriteObjectBase(CPersistBase* basePart, const char* name) override;
  void WriteObjectFooter() override;
  void WriteObjectEnd() override;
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
  void WriteByte(const char* name, void* data, LONG size) override;
  void WritePointer(const char* name, CPersistBase** pointer) override;
  void WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) override;
  void WriteCollectionNext(UINT index) override;
  void WriteCollectionEnd(const char* classGuidText) override;

  ULONG ReadObjectBegin(const char* classGuidText, ULONG identity) override;
  void ReadObjectBase(CPersistBase* basePart, const char* name) override;
  void ReadObjectFooter() override;
  void ReadObjectEnd() override;
  ULONG ReadMarker() override;
  GUID ReadMarker2() override;
  const char* ReadGuid() override;
  ULONG ReadVersion() override;
  bool ReadBool(const char* name) override;
  LONG ReadLong(const char* name) override;
  double ReadDouble(const char* name) override;
  double ReadDateTime(const char* name) override;
  const char* ReadString(const char* name) override;
  const char16_t* ReadWideString(const char* name) override;
  void* ReadByte(const char* name, LONG size) override;
  void ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) override;
  UINT ReadCollectionBegin(const char* alias, const char* classGuidText) override;
  void ReadCollectionNext(UINT index) override;
  void ReadCollectionEnd(const char* classGuidText) override;
  ULONG MarkerOrIdentity(ULONG marker, ULONG identity) override { return marker; }
  int NextToken() override;

 private:
  void Record(const char* op, const std::string& detail = {});
  CRecordedNode* Top() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  void Enter(CRecordedNode* node) { m_stack.push_back(node); }
  void Leave() {
    if (!m_stack.empty()) m_stack.pop_back();
  }
  CRecordedNode* Member(const char* name) const;
  static CRecordedNode* NextSibling(const CRecordedNode* node);

  bool m_record;
  CRecordedNode m_root;
  std::vector<CRecordedNode*> m_stack{&m_root};
  CRecordedNode* m_cursor = nullptr;
  std::vector<std::string> m_calls;
  ULONG m_identity = 0;
  bool m_keepIdentity = false;
  std::string m_narrow;
  std::u16string m_wide;
};
