#pragma once
// A project service for pastes into the project tree: it loads each pasted object into the
// target project as the program's service does, without a project file behind it and
// keeping the object's own name, so that the tree's naming of pasted tools shows.

#include <memory>

#include "core/document/Document.h"
#include "core/document/RelatedDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "servicehub/ProjectService.h"

class CPasteProjectService : public CProjectService {
 public:
  bool IsAvailable() override { return true; }
  CDocument* LoadDocFromStorage(CPersistStorage* storage, const char16_t*) override {
    bool isReference = false;
    std::unique_ptr<CPersistBase> made(CRuntimeManager::Instance().Create(storage, isReference));
    auto* document = dynamic_cast<CDocument*>(made.get());
    if (!document || isReference || !target) return nullptr;
    made.release();
    document->Load(storage);
    // The tree files related documents itself; tools belong to the project's documents.
    if (!dynamic_cast<CRelatedDocument*>(document)) target->GetDocs()->Add(document);
    return document;
  }
  CProjectDocument* target = nullptr;
};
