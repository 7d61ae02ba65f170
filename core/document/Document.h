#pragma once
// The base of every tool document and of the project document: name, owner, template key,
// protection, and the parts every document owns (summary, schedule, page setup, property
// map, data storages, styles, child documents and the document data item), plus custom
// help, which the concrete classes that offer it create.
//
// A document passes the questions only the project can answer (QueryDocument,
// FindDocument, GetDataStore) up its parent chain; the project document answers them.
// A child becomes one by being added to the parent's child collection: the parent sets
// the child's parent and observes it; removing a child marks the parent dirty; a child
// destroyed directly while a member leaves the collection.
//
// Protection: the password field holds a digest that the caller made; protection is a
// lock of the user interface, not a security measure (the file can be edited). A document
// is never protected without a digest. The digest is never logged or shown.
//
// After a load every always-present part exists: a stream that stores one as absent gets
// a default part (a fresh data item of type "tool").

#include <string>

#include "core/document/Style.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"
#include "platform/base/Com.h"

class CCustomHelp;
class CDataItem;
class CDataStorage;
class CDataStorages;
class CDataStore;
class CDocument;
class CDocumentDataItem;
class CDocumentSchedule;
class CDocumentSummary;
class CPageSetup;
class CPhase;
class CPropertyMap;

using CDocuments = CObjectCollection<CDocument, CDefaultObjectPolicy<CDocument>>;

// The name of a document, for view models.
class INameProvider {
 public:
  virtual const char16_t* GetName() const = 0;
};
// {846C9AB7-EC7B-410B-8F0C-386623241637}
inline constexpr GUID IID_INameProvider = ParseClassGuid("846C9AB7-EC7B-410B-8F0C-386623241637");

// Documents that print or export as HTML pages and pictures, parts numbered from 0.
class IMarkupSource {
 public:
  virtual ~IMarkupSource() {}
  // The kind of a part as a file extension with its dot (".html", ".bmp").
  virtual std::string GetMarkupType(unsigned int part) = 0;
  virtual std::string GetMarkup(unsigned int part) = 0;
  virtual unsigned int GetPartCount() = 0;
};

class CDocument : public CPersist<CDocument>,
                  public CSubject<CDocument>,
                  public CObserver<CDocuments>,
                  public CObserver<CDocument>,
                  public INameProvider {
  DECLARE_PERSIST_CLASS(CDocument)
 public:
  explicit CDocument(CDocument* parent = nullptr);
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // Null counts as empty; an unchanged text does nothing. A change notifies kind 0 ("name"
  // for the name, null data otherwise) and marks the document dirty.
  virtual void SetName(const char16_t* name);
  const char16_t* GetName() const override { return m_name.c_str(); }
  virtual void SetOwner(const char16_t* owner);
  virtual const char16_t* GetOwner() const { return m_owner.c_str(); }
  virtual const char16_t* GetTemplateKey() const { return m_templateKey.c_str(); }
  // The digest of the protection password.
  virtual void SetPassword(const char16_t* digest);
  virtual const char16_t* GetPassword() const { return m_password.c_str(); }
  // 0 unprotected, above 0 protected; a negative level is 0. A positive level is refused
  // while the password digest is empty.
  virtual void SetProtection(int level);
  virtual int GetProtection() const { return m_protection; }

  virtual CDocument* GetParent() const { return m_parent; }
  virtual void SetParent(CDocument* parent) { m_parent = parent; }
  virtual void SetPhase(CPhase* phase) { m_phase = phase; }
  virtual CPhase* GetPhase() const { return m_phase; }

  virtual CDocumentSummary* GetSummary() const { return m_summary; }
  virtual CDocumentSchedule* GetSchedule() const { return m_schedule; }
  virtual CCustomHelp* GetCustomHelp() const { return m_customHelp; }
  virtual CPageSetup* GetPageSetup() const { return m_pageSetup; }
  virtual CDataStorages* GetStorages() const { return m_storages; }
  virtual CDocuments* GetDocs() const { return m_docs; }
  virtual CStyles* GetStyles() const { return m_styles; }
  // The main content storage; none in the base.
  virtual CDataStorage* GetData() { return nullptr; }

  // Asked of the parent; null without one.
  virtual CDocument* QueryDocument(const GUID& classGuid);
  virtual CDocument* FindDocument(const GUID& objectGuid);
  virtual CPropertyMap* GetPropertyMap() const { return m_propertyMap; }
  virtual CDataStore* GetDataStore();
  virtual CDataItem* GetDataItem() const;

  // Called by the project when it takes the document out.
  virtual void RemoveSharedData() {}
  // Bracket a batch of changes to global data; they nest across documents.
  virtual void BeginGlobalDataUpdate();
  virtual void EndGlobalDataUpdate();

  void OnNotify(CDocuments* collection, int kind, std::intptr_t data) override;
  void OnNotify(CDocument* child, int kind, std::intptr_t data) override;

 protected:
  // For the concrete classes that offer custom help: they create it, and delete it in
  // their destructor and set it back to null.
  void SetCustomHelp(CCustomHelp* help) { m_customHelp = help; }
  // For constructors of documents with a fixed template key: assigns without notifying
  // or marking anything dirty (the key is part of what the document is).
  void SetTemplateKey(const char16_t* key) { m_templateKey = key ? key : u""; }

 private:
  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);
  void AssignText(std::u16string& field, const char16_t* value, const char16_t* key);
  void Changed(const char16_t* key);

  // Beside the name: a tree of the project's tools reads both of every document.
  CCustomHelp* m_customHelp = nullptr;
  std::u16string m_name;
  std::u16string m_owner;
  std::u16string m_templateKey;
  std::u16string m_password;
  LONG m_protection = 0;
  CDocument* m_parent = nullptr;
  CDocumentSummary* m_summary = nullptr;
  CDocumentSchedule* m_schedule = nullptr;
  CPageSetup* m_pageSetup = nullptr;
  CPhase* m_phase = nullptr;
  CPropertyMap* m_propertyMap = nullptr;
  CDataStorages* m_storages = nullptr;
  CDocuments* m_docs = nullptr;
  CStyles* m_styles = nullptr;
  CDocumentDataItem* m_dataItem = nullptr;
  bool m_destroying = false;
};
