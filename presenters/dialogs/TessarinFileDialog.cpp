/*
 * Drives the file dialog over a remote repository: it lists folders through the state's proxy,
 * caches them, and keeps the trail of opened folders. The cache owns the item view models; the id
 * map and the sort order describe only the folder now shown and are renewed on each move. Init
 * must run before Navigate or NavigateUpFolder, which use the dialog without testing it. Failures
 * are reported through the message handler and returned as false.
 */
#include "presenters/dialogs/TessarinFileDialog.h"

#include "dashlink/Proxies.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MessageText.h"
#include "groundwork/StringUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/UICallbacks.h"

namespace presenters {

namespace {

// Status passed to ShowErrorMessage when there is no response object to ask for an error code.
constexpr double kNoResponse = -1;

}  // namespace

// The map gives particular status codes their own caption and message. The state is dereferenced
// without a test by Init and ListFolder, so it must not be null.
CTessarinFileDialogViewModel::CTessarinFileDialogViewModel(CTessarinFileDialogState* state)
    : m_errorMap{{kDashEmptyReply, {IDS_REPOSITORY_ERROR_CAPTION, IDS_REPOSITORY_NOT_CONNECTED}},
                 {kDashAuthorizationFailed, {IDS_REPOSITORY_ERROR_CAPTION, IDS_REPOSITORY_AUTHORIZATION_ERROR}},
                 {kDashUnexpectedReply, {IDS_REPOSITORY_ERROR_CAPTION, IDS_REPOSITORY_UNREADABLE_REPLY}},
                 {kDashFolderNotFound, {IDS_REPOSITORY_ERROR_CAPTION, IDS_LISTED_FOLDER_NOT_FOUND}},
                 {kDashFolderBadGuid, {IDS_REPOSITORY_ERROR_CAPTION, IDS_REPOSITORY_BAD_ID}}},
      m_state(state) {}

CTessarinFileDialogViewModel::~CTessarinFileDialogViewModel() = default;

// The handler is stored first so that a failure to list the initial folder can be shown. In that
// case the trail stays empty and ShowNavigationStack is not called.
void CTessarinFileDialogViewModel::Init(IMessageUIHandler* messages, IFileDialog* dialog) {
  m_messageHandler = messages;
  m_fileDialog = dialog;
  m_fileDialog->SetTitle(m_state->GetDialogTitle());
  m_fileDialog->SetCommitButtonText(m_state->GetCommitButtonText());
  if (!NavigateToFolder(m_state->GetInitialRepositoryId())) return;
  m_navigationStack.emplace_back(m_state->GetInitialRepositoryId(), m_state->GetInitialRepositoryName());
  m_fileDialog->ShowNavigationStack(m_navigationStack);
}

const FolderItemList& CTessarinFileDialogViewModel::GetCurrentFolderContents() {
  // Static, so that the returned reference stays valid when the current folder has no cache entry.
  static const FolderItemList kNone;
  auto it = m_folderCache.find(m_currentFolderId);
  return it == m_folderCache.end() ? kNone : it->second.items;
}

// Leaves the trail to the callers, which change it only after this succeeds. When listing fails,
// the current folder and its mappings remain as they were.
bool CTessarinFileDialogViewModel::NavigateToFolder(const std::u16string& id) {
  if (!m_folderCache.count(id) && !ListFolder(id)) return false;
  // Mappings and current id are switched before the dialog is filled, so lookups it makes while
  // showing the contents already meet the new folder.
  UpdateMappings(m_folderCache[id].items);
  m_currentFolderId = id;
  if (m_fileDialog) m_fileDialog->ShowFolderContents(m_folderCache[id].items);
  return true;
}

bool CTessarinFileDialogViewModel::ListFolder(const std::u16string& id) {
  IRepositoryProxy* proxy = m_state->GetRepositoryProxy();
  std::unique_ptr<IGetFolderContentsResponse> response(proxy ? proxy->GetFolderContents(m_state->GetServerUrl(), id)
                                                             : nullptr);
  if (!response || !response->GetSucceeded()) {
    ShowErrorMessage(response ? response->GetErrorCode() : kNoResponse, IDS_REPOSITORY_ERROR_CAPTION,
                     IDS_REPOSITORY_ACTION_FAILED);
    return false;
  }
  std::vector<CFolderItem*> items;
  response->GetFolderContents(items);
  // The entry is made only after a successful reply, so a failed folder is asked for again next
  // time. An empty folder gets an entry too and is not listed twice.
  CachedFolder& folder = m_folderCache[id];
  for (CFolderItem* item : items) {
    // The response hands out raw pointers, and each item is owned by its view model from here on.
    folder.owned.push_back(std::make_unique<CFolderItemViewModel>(std::unique_ptr<CFolderItem>(item)));
    folder.items.push_back(folder.owned.back().get());
  }
  return true;
}

// Accepts an id from the folder shown or from the trail; any other id is reported as not found.
bool CTessarinFileDialogViewModel::Navigate(const std::u16string& id) {
  CFolderItemViewModel* item = FindItem(id);
  const int index = GetFolderIndexInStack(id);
  if (!item && index < 0) {
    ShowErrorMessage(0, IDS_REPOSITORY_ERROR_CAPTION, IDS_FOLDER_NOT_FOUND);
    return false;
  }
  if (item && !item->GetIsFolder()) {
    ShowErrorMessage(0, IDS_REPOSITORY_ERROR_CAPTION, IDS_SELECT_A_FOLDER);
    return false;
  }
  const std::u16string name = item ? item->GetName() : std::u16string();
  if (!NavigateToFolder(id)) return false;
  // A folder already on the trail cuts it back: with Root, A, B open, going to Root has index 0
  // and leaves one entry. A new folder C would instead be appended as the fourth.
  if (index >= 0)
    m_navigationStack.resize(static_cast<size_t>(index) + 1);
  else
    m_navigationStack.emplace_back(id, name);
  m_fileDialog->ShowNavigationStack(m_navigationStack);
  return true;
}

bool CTessarinFileDialogViewModel::NavigateUpFolder() {
  // At the first folder, or with an empty trail, there is nowhere to go, and this counts as
  // success.
  if (m_navigationStack.size() < 2) return true;
  if (!NavigateToFolder(m_navigationStack[m_navigationStack.size() - 2].first)) return false;
  m_navigationStack.pop_back();
  m_fileDialog->ShowNavigationStack(m_navigationStack);
  return true;
}

const CFolderSortOrder& CTessarinFileDialogViewModel::SortOrder() {
  // Built on first use and kept for further comparisons until the sort property changes or
  // UpdateMappings drops it. The returned reference lasts only until then.
  if (!m_sortOrder || m_sortOrder->Property() != m_sortProperty) {
    FolderItemList items;
    items.reserve(m_itemMap.size());
    for (const auto& [id, item] : m_itemMap) items.push_back(item);
    m_sortOrder = std::make_unique<CFolderSortOrder>(items, m_sortProperty);
  }
  return *m_sortOrder;
}

int CTessarinFileDialogViewModel::CompareItems(const std::u16string& id1, const std::u16string& id2) {
  return SortOrder().Compare(id1, id2);
}

void CTessarinFileDialogViewModel::SortItems(std::vector<std::u16string>& ids) { SortOrder().Sort(ids); }

// Looks only at the folder shown: an id known just from the trail gives false, unlike in the next
// two methods.
bool CTessarinFileDialogViewModel::IsItemLocked(const std::u16string& id) {
  CFolderItemViewModel* item = FindItem(id);
  return item && item->GetIsLocked();
}

bool CTessarinFileDialogViewModel::IsItemAFolder(const std::u16string& id) {
  if (CFolderItemViewModel* item = FindItem(id)) return item->GetIsFolder();
  // Entries of the trail are folders, so being on it is answer enough once the item lookup fails.
  return GetFolderIndexInStack(id) >= 0;
}

std::u16string CTessarinFileDialogViewModel::GetItemName(const std::u16string& id) {
  if (CFolderItemViewModel* item = FindItem(id)) return item->GetName();
  const int index = GetFolderIndexInStack(id);
  return index >= 0 ? m_navigationStack[static_cast<size_t>(index)].second : std::u16string();
}

int CTessarinFileDialogViewModel::GetFolderIndexInStack(const std::u16string& id) const {
  for (size_t i = 0; i < m_navigationStack.size(); ++i)
    if (m_navigationStack[i].first == id) return static_cast<int>(i);
  return -1;
}

void CTessarinFileDialogViewModel::UpdateMappings(const FolderItemList& items) {
  m_itemMap.clear();
  // The old order was built from the previous folder's items and would not know the new ids.
  m_sortOrder.reset();
  m_itemMap.reserve(items.size());
  for (CFolderItemViewModel* item : items) m_itemMap[item->GetUniqueId()] = item;
}

void CTessarinFileDialogViewModel::ShowErrorMessage(double statusCode, unsigned int captionId, unsigned int messageId) {
  auto mapped = m_errorMap.find(statusCode);
  // A mapped status replaces both ids given by the caller, which are therefore only the fallback.
  if (mapped != m_errorMap.end()) std::tie(captionId, messageId) = mapped->second;
  ShowInformation(captionId, messageId);
}

CFolderItemViewModel* CTessarinFileDialogViewModel::FindItem(const std::u16string& id) const {
  auto it = m_itemMap.find(id);
  return it == m_itemMap.end() ? nullptr : it->second;
}

// Compares in lower case after VerifyExt has treated the typed name, and takes the first match in
// listing order. On false, id is left untouched.
bool CTessarinFileDialogViewModel::FindIdForTypedName(const std::u16string& name, const std::u16string& extension,
                                                      std::u16string& id) const {
  const std::u16string wanted = groundwork::ToLower(groundwork::VerifyExt(name, extension).c_str());
  auto folder = m_folderCache.find(m_currentFolderId);
  if (folder == m_folderCache.end()) return false;
  for (CFolderItemViewModel* item : folder->second.items) {
    if (groundwork::ToLower(item->GetName().c_str()) != wanted) continue;
    id = item->GetUniqueId();
    return true;
  }
  return false;
}

bool CTessarinFileDialogViewModel::SelectedOrTypedId(const std::u16string& extension, std::u16string& id) const {
  if (!m_fileDialog) return false;
  // A single selected item wins over the text in the name box, which is consulted only otherwise.
  if (m_fileDialog->HasSingleSelection()) {
    id = m_fileDialog->GetSelectedItemId();
    return true;
  }
  return FindIdForTypedName(m_fileDialog->GetFileNameText(), extension, id);
}

// Without a handler nothing is shown and the answer is daCancel. An empty argument skips the
// replacement, so a "%s" in the message would stay visible.
EDialogAnswer CTessarinFileDialogViewModel::ShowInformation(unsigned int captionId, unsigned int messageId,
                                                            const std::u16string& argument,
                                                            EMessageButtons buttons) const {
  if (!m_messageHandler) return daCancel;
  std::u16string message = LoadPresentersString(messageId);
  if (!argument.empty()) groundwork::StringReplace(message, u"%s", groundwork::Isolated(argument).c_str());
  return m_messageHandler->ShowMessage(LoadPresentersString(captionId).c_str(), message.c_str(), buttons);
}

}  // namespace presenters
