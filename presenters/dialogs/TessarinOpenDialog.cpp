/*
 * Checks the user's choice in the open dialog and carries it out. Commit runs CanCommit first,
 * which shows the message for a refusal, then either opens the chosen folder or fills the state
 * and closes the window. Both read the choice afresh through GetSelectedId.
 */
#include "presenters/dialogs/TessarinOpenDialog.h"

#include "presenters/PresentersStrings.h"

namespace presenters {

CTessarinOpenDialogState::CTessarinOpenDialogState(std::u16string serverUrl, std::u16string initialRepositoryId,
                                                   std::u16string initialRepositoryName, std::u16string dialogTitle,
                                                   IRepositoryProxy* proxy)
    : CTessarinFileDialogState(std::move(serverUrl), std::move(initialRepositoryId), std::move(initialRepositoryName),
                               std::move(dialogTitle), proxy) {
  SetCommitButtonText(LoadPresentersString(IDS_OPEN_COMMIT_BUTTON));
}

void CTessarinOpenDialogState::Copy(const CTessarinOpenDialogState& other) {
  m_selectedFileId = other.m_selectedFileId;
  m_selectedFileName = other.m_selectedFileName;
}

bool CTessarinOpenDialogViewModel::ValidateSelectedId(const std::u16string& id) const {
  if (!m_messageHandler) return false;
  if (!id.empty() && FindItem(id)) return true;
  ShowInformation(IDS_OPEN_INFORMATION_CAPTION, IDS_OPEN_MAKE_A_SELECTION);
  return false;
}

bool CTessarinOpenDialogViewModel::CanCommit() {
  std::u16string id;
  // A typed name that matches an item counts as a selection, so the code below deals only with
  // text that matches nothing, or with no text.
  if (GetSelectedId(id)) return ValidateSelectedId(id);
  if (!m_messageHandler || !m_fileDialog) return false;
  const std::u16string typed = m_fileDialog->GetFileNameText();
  if (typed.empty())
    ShowInformation(IDS_OPEN_INFORMATION_CAPTION, IDS_OPEN_MAKE_A_SELECTION);
  else
    ShowInformation(IDS_OPEN_INFORMATION_CAPTION, IDS_OPEN_FILE_NOT_FOUND, typed);
  return false;
}

bool CTessarinOpenDialogViewModel::Commit() {
  std::u16string id;
  if (!CanCommit() || !GetSelectedId(id)) return false;
  // A folder also gives true, but the window stays open and no file is stored.
  if (IsItemAFolder(id)) {
    Navigate(id);
    return true;
  }
  // The state is filled before the modal window ends, so that it is complete when control returns
  // to the caller.
  m_openState->SetSelectedFileId(id);
  m_openState->SetSelectedFileName(GetItemName(id));
  m_openState->SetSucceeded(true);
  m_fileDialog->CloseDialog();
  return true;
}

}  // namespace presenters
