#pragma once
// One step of a project's roadmap: a named group of tool documents shown in the project
// tree in its display order. The phase owns its custom help and its document collection;
// the documents belong to the project. Each document of the phase knows its phase, and
// notifies its own observers (kind 0) when the phase's name ("phase"), its display order
// ("displayorder") or its list of documents (no key) changes.
//
// The display order is not stored: the project sets it from the phase's position.

#include <string>

#include "core/document/Document.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CCustomHelp;

using CPhaseDocuments = CObjectCollection<CDocument, CSharedObjectPolicy<CDocument>>;

class CPhase : public CPersist<CPhase>, public CSubject<CPhase>, public CObserver<CPhaseDocuments> {
  DECLARE_PERSIST_CLASS(CPhase)
 public:
  CPhase();
  ~CPhase() override;
  CPhase(const CPhase&) = delete;
  CPhase& operator=(const CPhase&) = delete;

  // Null counts as empty; an unchanged name does nothing.
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetDisplayOrder(int order);
  virtual int GetDisplayOrder() const { return m_displayOrder; }
  virtual CCustomHelp* GetCustomHelp() { return m_customHelp; }
  // Documents join and leave the phase through the collection itself.
  virtual CPhaseDocuments* GetDocs() { return m_docs; }
  // Every document of the phase, first to last, notifies kind 0 with the key.
  void NotifyPhaseDocs(const char16_t* key);

  // While one lives, a phase whose list of documents changes tells its documents so once,
  // when the last one ends, instead of every document once for each document that joins
  // or leaves: many tools added to one phase (the pages of an import) would otherwise cost
  // a notice per tool already there for each tool added. Phases tell in the order their
  // lists first changed; a phase that goes meanwhile tells nothing more.
  class CDocsUpdate {
   public:
    CDocsUpdate();
    ~CDocsUpdate();
    CDocsUpdate(const CDocsUpdate&) = delete;
    CDocsUpdate& operator=(const CDocsUpdate&) = delete;
  };

  void OnNotify(CPhaseDocuments* collection, int kind, std::intptr_t data) override;

 private:
  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);
  void Changed(const char16_t* documentKey);
  // The list of documents changed: its documents hear it now, or when the last update ends.
  void DocsChanged();

  std::u16string m_name;
  int m_displayOrder = 0;
  CCustomHelp* m_customHelp = nullptr;
  CPhaseDocuments* m_docs = nullptr;
  bool m_batchDocs = false;  // the document collection is being read or emptied whole
  bool m_docsHeld = false;   // waits for the end of the updates (CDocsUpdate) to tell its documents
};
