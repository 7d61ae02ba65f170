#pragma once
// The result of the server edition's close, new and open runs, which also tells whether
// the project was closed, and the state of the team view's add-from-file dialog.

#include <string>

#include "presenters/dialogs/ResultInfo.h"

namespace presenters {

class ICloseProjectResultInfo : public virtual IResultInfo {
 public:
  ~ICloseProjectResultInfo() override = default;
  // False only when the run was cancelled (the active tool refused, related documents
  // kept open, Cancel in the save question); a failed server step shows in the code.
  virtual bool GetSucceeded() = 0;
};

class CCloseProjectResultInfo : public ICloseProjectResultInfo, public CResultInfo {
 public:
  bool GetSucceeded() override { return m_succeeded; }
  void SetSucceeded(bool succeeded) { m_succeeded = succeeded; }

 private:
  bool m_succeeded = true;
};

// Inputs and answer of the open dialog that adds team members from a file.
class CAddFromFileState {
 public:
  CAddFromFileState(const char16_t* title, const char16_t* filter, int defaultFilterIndex);
  virtual ~CAddFromFileState() = default;

  const char16_t* GetTitle() const { return m_title.c_str(); }
  // Pairs of a description and a pattern, all separated by "|".
  const char16_t* GetFilter() const { return m_filter.c_str(); }
  const char16_t* GetFilePath() const { return m_filePath.c_str(); }
  int GetDefaultFilterIndex() const { return m_defaultFilterIndex; }
  // Copies the text first, so a pointer into the current path is safe.
  void SetFilePath(const char16_t* path);

 private:
  int m_defaultFilterIndex;
  std::u16string m_title;
  std::u16string m_filter;
  std::u16string m_filePath;
};

}  // namespace presenters
