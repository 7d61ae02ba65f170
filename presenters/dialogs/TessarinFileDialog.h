#pragma once
// The repository browser of the server edition: the state a caller fills for one use of
// it, the window's side (IFileDialog), and the view model that lists repository folders
// through the state's proxy, keeps every listing for the life of the dialog (a folder is
// asked for at most once), keeps the navigation stack behind the breadcrumbs, answers the
// window's questions about items, orders them for its sorting and turns repository
// failures into messages. Committing is the open and save dialogs' business
// (TessarinOpenDialog.h, TessarinSaveDialog.h); this base never commits.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/FolderItemViewModel.h"
#include "presenters/dialogs/FolderSortOrder.h"

class IRepositoryProxy;

namespace presenters {

class ITessarinFileDialogState {
 public:
  virtual ~ITessarinFileDialogState() = default;
  virtual const char16_t* GetServerUrl() const = 0;
  virtual const char16_t* GetInitialRepositoryId() const = 0;
  virtual const char16_t* GetInitialRepositoryName() const = 0;
  virtual IRepositoryProxy* GetRepositoryProxy() const = 0;
  virtual bool GetSucceeded() const = 0;
  virtual void SetSucceeded(bool succeeded) = 0;
  virtual const char16_t* GetDialogTitle() const = 0;
  virtual const char16_t* GetCommitButtonText() const = 0;
};

// Copies share the proxy, which belongs to whoever made the state.
class CTessarinFileDialogState : public ITessarinFileDialogState {
 public:
  CTessarinFileDialogState(std::u16string serverUrl, std::u16string initialRepositoryId,
                           std::u16string initialRepositoryName, std::u16string dialogTitle, IRepositoryProxy* proxy)
      : m_serverUrl(std::move(serverUrl)),
        m_initialRepositoryId(std::move(initialRepositoryId)),
        m_initialRepositoryName(std::move(initialRepositoryName)),
        m_dialogTitle(std::move(dialogTitle)),
        m_proxy(proxy) {}
  CTessarinFileDialogState(const CTessarinFileDialogState&) = default;
  CTessarinFileDialogState& operator=(const CTessarinFileDialogState&) = default;

  const char16_t* GetServerUrl() const override { return m_serverUrl.c_str(); }
  const char16_t* GetInitialRepositoryId() const override { return m_initialRepositoryId.c_str(); }
  const char16_t* GetInitialRepositoryName() const override { return m_initialRepositoryName.c_str(); }
  IRepositoryProxy* GetRepositoryProxy() const override { return m_proxy; }
  bool GetSucceeded() const override { return m_succeeded; }
  void SetSucceeded(bool succeeded) override { m_succeeded = succeeded; }
  const char16_t* GetDialogTitle() const override { return m_dialogTitle.c_str(); }
  const char16_t* GetCommitButtonText() const override { return m_commitButtonText.c_str(); }
  // Every member of the other state (the proxy pointer shared).
  void Copy(const CTessarinFileDialogState& other) { *this = other; }

 protected:
  void SetCommitButtonText(std::u16string text) { m_commitButtonText = std::move(text); }

 private:
  std::u16string m_serverUrl;
  std::u16string m_initialRepositoryId;
  std::u16string m_initialRepositoryName;
  std::u16string m_dialogTitle;
  std::u16string m_commitButtonText;
  IRepositoryProxy* m_proxy;  // not owned
  bool m_succeeded = false;
};

// The list's sort key; also the column numbers of the browser's list.
enum EFolderItemProperty : int {
  fipName = 1,
  fipSize = 2,
  fipDateCreated = 3,
  fipDateModified = 4,
  fipLockedBy = 5,
  fipUniqueId = 6,
};

using FolderItemList = std::vector<CFolderItemViewModel*>;
// (folder id, folder name), from the initial folder down to the current one.
using NavigationStack = std::vector<std::pair<std::u16string, std::u16string>>;

// The browser window as the view model sees it.
class IFileDialog {
 public:
  virtual bool HasSingleSelection() = 0;
  // The selected row's id when exactly one row is selected, else empty.
  virtual std::u16string GetSelectedItemId() = 0;
  virtual std::u16string GetFileNameText() = 0;
  virtual void SetTitle(const std::u16string& title) = 0;
  virtual void SetCommitButtonText(const std::u16string& text) = 0;
  // Ends the modal window with OK.
  virtual void CloseDialog() = 0;
  virtual void ShowFolderContents(const FolderItemList& items) = 0;
  virtual void ShowNavigationStack(const NavigationStack& stack) = 0;

 protected:
  ~IFileDialog() = default;
};

class ITessarinFileDialogViewModel {
 public:
  virtual ~ITessarinFileDialogViewModel() = default;
  // The window hands itself over when shown; both are required.
  virtual void Init(IMessageUIHandler* messages, IFileDialog* dialog) = 0;
  virtual const FolderItemList& GetCurrentFolderContents() = 0;
  virtual const NavigationStack& GetCurrentNavigationStack() = 0;
  virtual EFolderItemProperty GetSortProperty() = 0;
  virtual void SetSortProperty(EFolderItemProperty property) = 0;
  // Ascending order of two rows of the current folder: folders first, then by the sort key.
  virtual int CompareItems(const std::u16string& id1, const std::u16string& id2) = 0;
  // The ids in the order a stable sort with CompareItems gives them, each id read once.
  virtual void SortItems(std::vector<std::u16string>& ids) = 0;
  virtual bool NavigateUpFolder() = 0;
  // Opens a folder of the current list or a breadcrumb.
  virtual bool Navigate(const std::u16string& id) = 0;
  virtual bool IsItemLocked(const std::u16string& id) = 0;
  virtual bool IsItemAFolder(const std::u16string& id) = 0;
  virtual std::u16string GetItemName(const std::u16string& id) = 0;
  virtual bool CanCommit() = 0;
  virtual bool Commit() = 0;
};

class CTessarinFileDialogViewModel : public ITessarinFileDialogViewModel {
 public:
  // Lists nothing yet; the state is borrowed.
  explicit CTessarinFileDialogViewModel(CTessarinFileDialogState* state);
  ~CTessarinFileDialogViewModel() override;
  CTessarinFileDialogViewModel(const CTessarinFileDialogViewModel&) = delete;
  CTessarinFileDialogViewModel& operator=(const CTessarinFileDialogViewModel&) = delete;

  void Init(IMessageUIHandler* messages, IFileDialog* dialog) override;
  const FolderItemList& GetCurrentFolderContents() override;
  const NavigationStack& GetCurrentNavigationStack() override { return m_navigationStack; }
  EFolderItemProperty GetSortProperty() override { return m_sortProperty; }
  void SetSortProperty(EFolderItemProperty property) override { m_sortProperty = property; }
  int CompareItems(const std::u16string& id1, const std::u16string& id2) override;
  void SortItems(std::vector<std::u16string>& ids) override;
  bool NavigateUpFolder() override;
  bool Navigate(const std::u16string& id) override;
  bool IsItemLocked(const std::u16string& id) override;
  bool IsItemAFolder(const std::u16string& id) override;
  std::u16string GetItemName(const std::u16string& id) override;
  bool CanCommit() override { return false; }
  bool Commit() override { return CanCommit(); }

  // Lists the folder (from the cache when it was listed before) and shows it; a failure
  // shows its message and changes nothing.
  bool NavigateToFolder(const std::u16string& id);
  // The index of the first stack entry with the id, the initial folder 0; -1 for none.
  int GetFolderIndexInStack(const std::u16string& id) const;
  void UpdateMappings(const FolderItemList& items);
  // Shows the message of the status code when it has one, else the given ids; OK only.
  void ShowErrorMessage(double statusCode, unsigned int captionId, unsigned int messageId);

 protected:
  // The item of the current folder with the id, or null.
  CFolderItemViewModel* FindItem(const std::u16string& id) const;
  // The first item of the current folder (in the server's order) whose name, lower-cased,
  // equals the typed name given the extension (groundwork::VerifyExt) and lower-cased.
  bool FindIdForTypedName(const std::u16string& name, const std::u16string& extension, std::u16string& id) const;
  // The selected row's id, else the id FindIdForTypedName gives for the typed text.
  bool SelectedOrTypedId(const std::u16string& extension, std::u16string& id) const;
  // Shows a message of presenters' table, "%s" replaced by `argument`; nothing without a
  // message handler. The answer of the box.
  EDialogAnswer ShowInformation(unsigned int captionId, unsigned int messageId, const std::u16string& argument = {},
                                EMessageButtons buttons = mbOk) const;

  IMessageUIHandler* m_messageHandler = nullptr;  // not owned
  IFileDialog* m_fileDialog = nullptr;            // not owned
  std::u16string m_currentFolderId;
  EFolderItemProperty m_sortProperty = fipName;
  NavigationStack m_navigationStack;
  std::unordered_map<std::u16string, CFolderItemViewModel*> m_itemMap;  // of the current folder

 private:
  struct CachedFolder {
    std::vector<std::unique_ptr<CFolderItemViewModel>> owned;  // in the server's order
    FolderItemList items;                                      // the same, as handed out
  };
  // Lists the folder from the server into the cache; false, with the message shown, when
  // that fails.
  bool ListFolder(const std::u16string& id);
  // The sort order of the item map by the sort property, made when missing or stale.
  const CFolderSortOrder& SortOrder();

  // The items of the item map prepared for CompareItems by the sort property: made at the
  // first comparison after a new mapping or another property.
  std::unique_ptr<CFolderSortOrder> m_sortOrder;

  std::map<std::u16string, CachedFolder> m_folderCache;
  std::map<double, std::pair<unsigned int, unsigned int>> m_errorMap;
  CTessarinFileDialogState* m_state;  // not owned
};

}  // namespace presenters
