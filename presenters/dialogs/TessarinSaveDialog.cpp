/*
 * Turns the user's choice in the save dialog into a record of either an overwrite or a new file.
 * CanCommit makes the checks and asks the replace question; Commit calls it once, so the question
 * comes once, and then fills the state before it closes the window. Both look the choice up
 * through GetSelectedId.
 */
#include "presenters/dialogs/TessarinSaveDialog.h"

#include "groundwork/FileUtil.h"
#include "presenters/PresentersStrings.h"

namespace presenters {

namespace {

// One of these anywhere refuses a new name: "a/b" fails, "a-b" passes. Windows allows none of them
// in a file name.
constexpr char16_t kForbiddenCharacters[] = u"<>:\"/\\|?*";

}  // namespace

CTessarinSaveDialogState::CTessarinSaveDialogState(std::u16string serverUrl, std::u16string initialRepositoryId,
                                                   std::u16string initialRepositoryName, std::u16string dialogTitle,
                                                   IRepositoryProxy* proxy, std::u16string saveExtension)
    : CTessarinFileDialogState(std::move(serverUrl), std::move(initialRepositoryId), std::move(initialRepositoryName),
                               std::move(dialogTitle), proxy),
      m_saveExtension(std::move(saveExtension)) {
  SetCommitButtonText(LoadPresentersString(IDS_SAVE_COMMIT_BUTTON));
}

bool CTessarinSaveDialogViewModel::ValidateSelectedId(const std::u16string& id) const {
  if (!m_messageHandler) return false;
  CFolderItemViewModel* item = id.empty() ? nullptr : FindItem(id);
  if (!item) {
    ShowInformation(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_MAKE_A_SELECTION);
    return false;
  }
  // Tested before the question below, so the user is not asked to replace a file that is locked.
  if (item->GetIsLocked()) {
    ShowInformation(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_FILE_CHECKED_OUT);
    return false;
  }
  if (item->GetIsFolder()) return true;
  return ShowInformation(IDS_CONFIRM_SAVE_AS_CAPTION, IDS_CONFIRM_REPLACE, item->GetName(), mbYesNo) == daYes;
}

bool CTessarinSaveDialogViewModel::CanCommit() {
  std::u16string id;
  // Typed text that matches an item is treated like a selected row: with ".lvp" as extension,
  // "plan" finds an existing "Plan.lvp" and leads to the replace question, not to a second file.
  if (GetSelectedId(id)) return ValidateSelectedId(id);
  const std::u16string typed = m_fileDialog ? m_fileDialog->GetFileNameText() : std::u16string();
  if (typed.empty()) {
    ShowInformation(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_MAKE_A_SELECTION);
    return false;
  }
  if (typed.find_first_of(kForbiddenCharacters) != std::u16string::npos) {
    ShowInformation(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_INVALID_CHARACTERS);
    return false;
  }
  return true;
}

bool CTessarinSaveDialogViewModel::Commit() {
  if (!CanCommit()) return false;
  std::u16string id;
  if (GetSelectedId(id)) {
    if (IsItemAFolder(id)) {
      Navigate(id);
      return true;
    }
    m_saveState->SetIsOverwrite(true);
    m_saveState->SetSaveFileName(GetItemName(id));
    m_saveState->SetOverwriteFileId(id);
  } else {
    // No item matched, so the typed name, with the save extension ensured, goes into the folder
    // now shown.
    m_saveState->SetIsOverwrite(false);
    m_saveState->SetSaveFileName(
        groundwork::VerifyExt(m_fileDialog->GetFileNameText(), m_saveState->GetSaveExtension()));
    m_saveState->SetParentFolderId(m_currentFolderId);
  }
  m_fileDialog->CloseDialog();
  return true;
}

}  // namespace presenters
