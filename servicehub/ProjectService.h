#pragma once
// The project service: it holds the one open project of the process, tells its listeners
// when a project was opened or closed, and turns a storage that holds a project into the
// open project.
//
// This is the part that loading a project from storage needs: the open project and its
// file, the listeners, start-up and shutdown, and the loader with its storage-type query.
// Templates, lock files, holds on the file, the user's questions and saving join it
// where they are built.
//
// A load that fails leaves no project open: the half-read project is destroyed, global
// data is not monitored until the next good load, and the error reaches the caller.

#include <string>
#include <vector>

#include "platform/base/Com.h"

class CDocument;
class CPersistStorage;
class CProjectDocument;

// The listener of the project service. Each is called synchronously, in the order the
// listeners were advised.
class IProjectEvents {
 public:
  virtual bool SupportsService(const GUID& service, int mode) = 0;
  // The path is empty for a project without a file.
  virtual void OnProjectOpened(CProjectDocument* project, const char16_t* path) = 0;
  virtual void OnProjectEvent(CProjectDocument* project) = 0;
  // Before the project is destroyed; null when none was open.
  virtual void OnProjectClosed(CProjectDocument* project) = 0;

 protected:
  ~IProjectEvents() = default;
};

class CProjectService {
 public:
  // What a storage holds, by the class of its first object.
  enum EStorageType { stProject = 0, stOther = 1, stNone = 2 };

  CProjectService();
  virtual ~CProjectService();
  CProjectService(const CProjectService&) = delete;
  CProjectService& operator=(const CProjectService&) = delete;

  bool IsAvailable() const { return m_project != nullptr; }
  // A listener already advised is not added twice; an unknown one is ignored on Unadvise.
  void Advise(IProjectEvents* sink);
  void Unadvise(IProjectEvents* sink);
  CProjectDocument* GetProjectDoc() const { return m_project; }
  const char16_t* GetProjectFile() const { return m_projectFile.c_str(); }
  const char16_t* GetLockFilePath() const { return m_lockFilePath.c_str(); }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  bool GetReadOnly() const { return m_readOnly; }
  bool IsBusy() const { return false; }

  // Closes the open project and makes the project of the storage the open one, associated
  // with the path (null as empty). Returns the project's document part. Whatever the load
  // throws reaches the caller with no project open.
  CDocument* LoadProjectFromStorage(CPersistStorage* storage, const char16_t* path);
  // The class GUID of the storage's first object; the null GUID when there is none.
  GUID ReadGuidFromStorage(CPersistStorage* storage);
  int QueryStorageType(CPersistStorage* storage);

  // The loaded project becomes the open one: the file is set and the listeners hear of it.
  void StartupProject(std::u16string path);
  // Closes the open project without asking: the listeners hear of it, then it is destroyed.
  void ShutdownProject();

 private:
  CProjectDocument* m_project = nullptr;
  bool m_readOnly = false;
  std::u16string m_lockFilePath;
  std::u16string m_projectFile;
  std::vector<IProjectEvents*> m_sinks;
};
