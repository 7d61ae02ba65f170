#pragma once
// How the server edition's view models and actions open, save and close projects in the
// project service. Every call that could ask the user runs under the proxy's own handler
// (ProjectServiceUIHandler.h), and the handler the service had before is back in place
// when the call ends, by return or by exception. Files of the desktop edition are refused
// before the service sees them; a project made from a template is stamped with the user
// and the time; the service's statuses become view-model codes (0 for success).
//
// The SharePoint proxy of the desktop edition opens a document of a SharePoint library
// when the program is started to edit one.

#include <memory>
#include <string>

class CDocument;
class IProjectService;
class IViewService;

namespace presenters {

class CProjectServiceUIHandler;
class IDependencyResolver;

// Built on the stack for one or a few calls.
class CTessarinProjectServiceProxy {
 public:
  // Throws "Cannot resolve dependency IProjectService." or "... IViewService." when the
  // resolver lacks one.
  explicit CTessarinProjectServiceProxy(IDependencyResolver* resolver);
  ~CTessarinProjectServiceProxy();
  CTessarinProjectServiceProxy(const CTessarinProjectServiceProxy&) = delete;
  CTessarinProjectServiceProxy& operator=(const CTessarinProjectServiceProxy&) = delete;

  // 29050 for a file of the other edition, else 0 or the open map's code.
  int Open(const std::u16string& path);
  // As Open, then the project is stamped as new and marked not dirty.
  int OpenNewProject(const std::u16string& path);
  // Opens a tool file into the open project and shows its view.
  int OpenTool(const std::u16string& path);
  int Save(const std::u16string& path);
  int SaveAsTemplate(const std::u16string& path);
  // 0, or 29104 whatever the service's status.
  int SaveRecoveryFile(const std::u16string& path);
  bool CloseProject();
  bool IsProjectOpen();
  void SetProjectFileTimeStamp(double fileTime);

 private:
  enum class EOpenKind { kProject, kNewProject, kTool };
  int OpenAs(const std::u16string& path, EOpenKind kind);
  // Runs the call with the proxy's handler installed.
  template <class Call>
  auto UnderOwnHandler(Call call);
  void StampAsNew(CDocument* project);

  IProjectService* m_projectService;  // not owned
  IViewService* m_viewService;        // not owned
  IDependencyResolver* m_resolver;    // not owned
  std::unique_ptr<CProjectServiceUIHandler> m_handler;
};

class CSharepointProjectServiceProxy {
 public:
  // The services are borrowed and may be null (Open then does nothing).
  CSharepointProjectServiceProxy(const std::u16string& documentUrl, const std::u16string& serverVersion,
                                 IProjectService* projectService, IViewService* viewService);
  // 0 when opened (a tool document's view is shown), else the desktop open map's code.
  int Open();
  const char16_t* GetProjectFile();

 private:
  std::u16string m_documentUrl;
  std::u16string m_serverVersion;
  IProjectService* m_projectService;  // not owned
  IViewService* m_viewService;        // not owned
};

}  // namespace presenters
