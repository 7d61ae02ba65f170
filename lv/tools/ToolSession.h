#pragma once
// The program's project and settings services for a build tool that writes projects and
// templates: the settings live in a private folder for the run, with an empty personal
// templates folder, so nothing of the user's is read or written and every new project
// starts from the built-in project template. One session per process.

#include <string>

class CDocument;
class CPhase;
class CProjectDocument;
class CProjectService;
class CRegistryService;

class CToolSession {
 public:
  // `tool` names the program in messages.
  explicit CToolSession(const char* tool);
  ~CToolSession();
  CToolSession(const CToolSession&) = delete;
  CToolSession& operator=(const CToolSession&) = delete;

  // False when the private settings could not be opened (reported).
  bool IsOpen() const { return m_service != nullptr; }
  CProjectService& Service() { return *m_service; }

  // A new project from the built-in template, replacing the open one; null on failure.
  CProjectDocument* NewProject(const char16_t* name);
  // Names the tool and adds it to the project and to the phase.
  void AddTool(CPhase& phase, CDocument* tool, const std::u16string& name);
  // Closes the open project without a question.
  void CloseProject();

 private:
  const char* m_tool;
  std::string m_folder;
  CProjectService* m_service = nullptr;
};

// A new phase at the end of the project's phases.
CPhase* AddPhase(CProjectDocument& project, const std::u16string& name);
