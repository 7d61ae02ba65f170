#pragma once
// The repository open dialog of the server edition: the user picks one project file of
// the current folder, by selecting its row or by typing its name (".lvp" may be left out;
// letter case does not matter). Choosing a folder opens it in the browser.

#include <string>

#include "presenters/dialogs/TessarinFileDialog.h"

namespace presenters {

class CTessarinOpenDialogState : public CTessarinFileDialogState {
 public:
  // The commit button reads "Open".
  CTessarinOpenDialogState(std::u16string serverUrl, std::u16string initialRepositoryId,
                           std::u16string initialRepositoryName, std::u16string dialogTitle, IRepositoryProxy* proxy);

  const char16_t* GetSelectedFileId() const { return m_selectedFileId.c_str(); }
  const char16_t* GetSelectedFileName() const { return m_selectedFileName.c_str(); }
  void SetSelectedFileId(const std::u16string& id) { m_selectedFileId = id; }
  void SetSelectedFileName(const std::u16string& name) { m_selectedFileName = name; }
  // The chosen file's id and name (the base members are copied by the base).
  void Copy(const CTessarinOpenDialogState& other);

 private:
  std::u16string m_selectedFileId;
  std::u16string m_selectedFileName;
};

class CTessarinOpenDialogViewModel : public CTessarinFileDialogViewModel {
 public:
  explicit CTessarinOpenDialogViewModel(CTessarinOpenDialogState* state)
      : CTessarinFileDialogViewModel(state), m_openState(state) {}

  bool CanCommit() override;
  // A folder opens; a file is stored in the state, which then succeeded, and the window closes.
  bool Commit() override;
  bool GetSelectedId(std::u16string& id) const { return SelectedOrTypedId(kProjectFileExtension, id); }
  bool GetIdForName(const std::u16string& name, std::u16string& id) const {
    return FindIdForTypedName(name, kProjectFileExtension, id);
  }
  // An item of the current folder; otherwise the selection message (nothing without a
  // message handler).
  bool ValidateSelectedId(const std::u16string& id) const;

  static constexpr char16_t kProjectFileExtension[] = u".lvp";

 private:
  CTessarinOpenDialogState* m_openState;  // not owned; the base's state
};

}  // namespace presenters
