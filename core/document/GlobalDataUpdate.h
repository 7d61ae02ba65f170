#pragma once
// Holds the re-evaluation of the formulas over global data for a scope: what changes
// meanwhile runs once when the outermost scope ends (the batches nest across documents).

#include "core/document/Document.h"

class CGlobalDataUpdate {
 public:
  // Null holds nothing.
  explicit CGlobalDataUpdate(CDocument* document) : m_document(document) {
    if (m_document) m_document->BeginGlobalDataUpdate();
  }
  ~CGlobalDataUpdate() {
    if (m_document) m_document->EndGlobalDataUpdate();
  }
  CGlobalDataUpdate(const CGlobalDataUpdate&) = delete;
  CGlobalDataUpdate& operator=(const CGlobalDataUpdate&) = delete;

 private:
  CDocument* m_document;
};
