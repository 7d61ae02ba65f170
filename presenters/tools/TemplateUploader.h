#pragma once
// Saving a project or one tool as a template of the server edition's template repository:
// the user picks a place in the repository, the caller's ISaveAsTemplateCallback writes
// the template file locally, and a server job sends it as a new file or as a new content
// of the chosen one while the modal progress dialog runs.
//
// Failure model: a missing collaborator raises "Cannot resolve dependency" before any
// dialog; a template that was not written (or is not at its path) is never sent; a
// failing server step's code comes back as the result. The local file lives in a new
// private folder of its own under a safe base name of the chosen name (the server's name
// of an existing template never picks a path), and both are gone when Upload returns.

#include <string>

namespace presenters {

class IActionBatch;
class IDependencyResolver;

// Implemented by whoever writes the template: the tool view for a tool, the application
// view model for a whole project.
class ISaveAsTemplateCallback {
 public:
  // Writes the template file at `path`; true when it was written.
  virtual bool SaveAsTemplate(const char16_t* path) = 0;

 protected:
  ~ISaveAsTemplateCallback() = default;
};

// Raises "Cannot resolve dependency" when the resolver has none.
ISaveAsTemplateCallback* ResolveSaveAsTemplateCallback(IDependencyResolver* resolver);

// The results when the template was not written: nothing is sent.
inline constexpr int kNewTemplateNotWritten = 29210;
inline constexpr int kOverwriteTemplateNotWritten = 29211;

// Made on the caller's stack with its resolver, for one Upload.
class CTemplateUploader {
 public:
  explicit CTemplateUploader(IDependencyResolver* resolver) : m_resolver(resolver) {}

  // 0 when the user cancels or the upload succeeds; else the id of a presenters text.
  int Upload();
  // The modal progress dialog over the batch, until the batch completes.

 private:
  IDependencyResolver* m_resolver;  // not owned
};

}  // namespace presenters
