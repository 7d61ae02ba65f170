#pragma once
// The session service of the program (see ISessionService). It keeps no data of its own:
// the user's name is read from the shared settings at every call, the project's name from
// the project service's open document.

#include <string>

#include "servicehub/SessionService.h"

class IProjectService;

class CSessionService : public ISessionService {
 public:
  // Destroyed through the wrapper that registers the service (CServiceObject), which
  // also gives AddRef and Release.
  virtual ~CSessionService() = default;
  // Binds the project service on the first call that finds one; always true.
  bool IsAvailable() override;
  const char16_t* GetName() override;
  const char16_t* GetProject() override;

 private:
  IProjectService* m_projectService = nullptr;  // not owned, no reference held
  std::u16string m_projectName;
  std::u16string m_userName;
};
