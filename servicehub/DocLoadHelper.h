#pragma once
// The loaders that bring a tool file, a tool template or a file of team members, tasks or
// custom data records into the open project, chosen by the class GUID of the storage's
// first object (CreateDocLoadHelper). A document loader makes a new tool that the caller
// adds to the project; a record loader merges what it reads into a document the project
// already owns (its task list, team list or data document) and answers that document.
//
// Every Load runs between BeginLoad and EndLoad: references to the stream's id 0 resolve
// to the open project and objects read take fresh object GUIDs. EndLoad runs on every way
// out, an exception included, so that fragment mode, the aliases and the running objects
// never outlive a load. Exceptions of the read itself reach the caller.

#include <string>

#include "platform/base/Com.h"

class CDocument;
class CPersistStorage;
class CProjectDocument;
class IProjectUIHandler;

class CDocLoadHelper {
 public:
  virtual ~CDocLoadHelper() = default;
  // The document that now holds what was read, or null.
  virtual CDocument* Load(CPersistStorage* storage) = 0;
  // Whether the document is a new tool that the caller adds to the project.
  virtual bool IsNewDocument() { return true; }
  virtual void BeginLoad();
  virtual void EndLoad();

 protected:
  // The open project of the registered project service, or null.
  static CProjectDocument* OpenProject();

  // BeginLoad now, EndLoad when it goes.
  class CLoadScope {
   public:
    explicit CLoadScope(CDocLoadHelper* helper) : m_helper(helper) { m_helper->BeginLoad(); }
    ~CLoadScope() { m_helper->EndLoad(); }
    CLoadScope(const CLoadScope&) = delete;
    CLoadScope& operator=(const CLoadScope&) = delete;

   private:
    CDocLoadHelper* m_helper;
  };
};

// A new document of the class T with no parent, loaded from the storage.
template <class T>
class CNewDocumentLoadHelper : public CDocLoadHelper {
 public:
  CDocument* Load(CPersistStorage* storage) override;
};

class CFlowLoadHelper;
class CFormLoadHelper;
class CBrainstormLoadHelper;
class CBallotLoadHelper;
class CSlideLoadHelper;
class CRelatedLoadHelper;
class CVsmLoadHelper;

// Tasks appended to the project's task list, each with the list's next free tag.
class CTaskLoadHelper : public CDocLoadHelper {
 public:
  CDocument* Load(CPersistStorage* storage) override;
  bool IsNewDocument() override { return false; }
};

// Team members appended to the project's team; a shared role already held in the
// project stays with its holder (the incoming member's role is emptied).
class CTeamLoadHelper : public CDocLoadHelper {
 public:
  CDocument* Load(CPersistStorage* storage) override;
  bool IsNewDocument() override { return false; }
};

// Custom data records merged into the project's data document: records of a collection
// category are appended; the one record of a single category is updated from the incoming
// one, after asking when a value set by the user would be replaced.
class CCustomDataItemLoadHelper : public CDocLoadHelper {
 public:
  CCustomDataItemLoadHelper(IProjectUIHandler* handler, std::u16string* lastCustomDataOpened)
      : m_handler(handler), m_lastCustomDataOpened(lastCustomDataOpened) {}
  CDocument* Load(CPersistStorage* storage) override;
  bool IsNewDocument() override { return false; }

 private:
  IProjectUIHandler* m_handler;
  std::u16string* m_lastCustomDataOpened;
};

// The loader for the class GUID, or null for a class that has none. The caller owns it.
CDocLoadHelper* CreateDocLoadHelper(const GUID& classGuid, IProjectUIHandler* handler,
                                    std::u16string* lastCustomDataOpened);
