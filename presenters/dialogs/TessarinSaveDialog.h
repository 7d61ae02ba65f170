#pragma once
// The repository save dialog of the server edition: the user picks an existing file of
// the current folder to replace (after a question) or types a new name, which gets the
// state's save extension; a locked file cannot be chosen, nor a name with a character a
// file name cannot hold. Choosing a folder opens it in the browser.

#include <string>

#include "presenters/dialogs/TessarinFileDialog.h"

namespace presenters {

class CTessarinSaveDialogState : public CTessarinFileDialogState {
 public:
  // The commit button reads "Save"; every saved name carries `saveExtension` (".lvp").
  CTessarinSaveDialogState(std::u16string serverUrl, std::u16string initialRepositoryId,
                           std::u16string initialRepositoryName, std::u16string dialogTitle, IRepositoryProxy* proxy,
                           std::u16string saveExtension);

  const std::u16string& GetFileName() const { return m_fileName; }
  void SetSaveFileName(const std::u16string& name) { m_fileName = name; }
  // The folder that receives a new file.
  const std::u16string& GetParentFolderId() const { return m_parentFolderId; }
  void SetParentFolderId(const std::u16string& id) { m_parentFolderId = id; }
  // The file replaced.
  const std::u16string& GetOverwriteFileId() const { return m_overwriteFileId; }
  void SetOverwriteFileId(const std::u16string& id) { m_overwriteFileId = id; }
  const std::u16string& GetSaveExtension() const { return m_saveExtension; }
  bool GetIsOverwrite() const { return m_isOverwrite; }
  void SetIsOverwrite(bool overwrite) { m_isOverwrite = overwrite; }
  // The base state and the five fields of the save.
  void Copy(const CTessarinSaveDialogState& other) { *this = other; }

 private:
  std::u16string m_fileName;
  std::u16string m_parentFolderId;
  std::u16string m_overwriteFileId;
  std::u16string m_saveExtension;
  bool m_isOverwrite = false;
};

class CTessarinSaveDialogViewModel : public CTessarinFileDialogViewModel {
 public:
  explicit CTessarinSaveDialogViewModel(CTessarinSaveDialogState* state)
      : CTessarinFileDialogViewModel(state), m_saveState(state) {}

  bool CanCommit() override;
  // A folder opens; otherwise the overwrite or the new file is recorded and the window closes.
  bool Commit() override;
  bool GetSelectedId(std::u16string& id) const { return SelectedOrTypedId(m_saveState->GetSaveExtension(), id); }
  bool GetIdForName(const std::u16string& name, std::u16string& id) const {
    return FindIdForTypedName(name, m_saveState->GetSaveExtension(), id);
  }
  // An unlocked file of the current folder that the user agrees to replace, or a folder;
  // false without a message handler.
  bool ValidateSelectedId(const std::u16string& id) const;

 private:
  CTessarinSaveDialogState* m_saveState;  // not owned; the base's state
};

}  // namespace presenters
