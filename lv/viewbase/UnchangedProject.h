#pragma once
// A view's own bookkeeping that is no change of the user's (the defaults a view adds to its
// document when it opens) leaves the project as changed or unchanged as it was: the guard
// puts the project's changed state back when it goes.

#include "core/model/RuntimeManager.h"

class CUnchangedProject {
 public:
  CUnchangedProject() : m_wasDirty(CRuntimeManager::Instance().IsDirty()) {}
  ~CUnchangedProject() { CRuntimeManager::Instance().SetDirty(m_wasDirty); }
  CUnchangedProject(const CUnchangedProject&) = delete;
  CUnchangedProject& operator=(const CUnchangedProject&) = delete;

 private:
  bool m_wasDirty;
};
