#pragma once
// The project service's user-interface handler while the server edition's proxy calls
// the service. The workflow has taken every decision before the call, so the handler asks
// nothing and shows nothing: each question gets the answer that lets the call go on, and
// only the custom data import summary reaches the main window.

#include "servicehub/IProjectService.h"

namespace presenters {

class IDependencyResolver;

class CProjectServiceUIHandler : public IProjectUIHandler {
 public:
  explicit CProjectServiceUIHandler(IDependencyResolver* resolver) : m_resolver(resolver) {}
  virtual ~CProjectServiceUIHandler() = default;

  // No name: the service does not save through the handler.
  bool GetSaveFileName(std::u16string&) override { return false; }
  void ShowErrorMessage(const char16_t*) override {}
  bool ConfirmFileInUse(const char16_t*, const char16_t*, const char16_t*, const char16_t*) override { return false; }
  bool AskUserName(std::u16string&) override { return false; }
  void ShowFileFormatError(int, const char16_t*) override {}
  // Go on closing; the workflow saved before.
  void QuerySaveChanges(const char16_t*, bool, bool* answer) override;
  // Requests raised during the call are dropped.
  void RequestAutoSave(bool) override {}
  bool ConfirmReplaceData(const char16_t*) override { return false; }
  // Shown by the main window's ICustomDataImportCallback; throws "Cannot resolve
  // dependency" without it. Nothing for a null summary or path.
  void ShowImportSummary(CImportLVDSummary* summary, const char16_t* path) override;

 private:
  IDependencyResolver* m_resolver;  // not owned
};

}  // namespace presenters
