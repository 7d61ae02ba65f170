#pragma once
// The project-wide changed flag of the process, for view models that must not reach the
// document model's singleton themselves.

#include "core/model/RuntimeManager.h"

namespace presenters {

class IProjectRuntimeManager {
 public:
  virtual ~IProjectRuntimeManager() = default;
  virtual bool IsDirty() = 0;
  // True marks the whole project as changed.
  virtual void SetDirty(bool dirty) = 0;
};

class CProjectRuntimeManager : public IProjectRuntimeManager {
 public:
  bool IsDirty() override { return CRuntimeManager::Instance().IsDirty(); }
  void SetDirty(bool dirty) override { CRuntimeManager::Instance().SetDirty(dirty); }
};

}  // namespace presenters
