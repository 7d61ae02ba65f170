#pragma once
// "Open from Dashboard": the server edition's file dialog over the folders of the dashboard
// repository. The dialog only shows: listing, ordering, navigation and committing belong to
// the repository view model it is given, which drives the dialog through IFileDialog once
// the dialog shows. Folder and file names come from the server and are shown as they are:
// an "&" in a breadcrumb is never a mnemonic.
//
// Bounds, column widths, positions, the visibility of the four hideable columns and the
// sorted column with its direction are kept under "General\Windows\TessarinFile\" and
// written on every close. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/dialogs/TessarinFileDialog.h"

class TTessarinFileDlg : public vcl::TForm, public presenters::IFileDialog, public presenters::IMessageUIHandler {
 public:
  // The grid's columns by index.
  enum EColumn : int {
    colImage = 0,
    colName = 1,
    colSize = 2,
    colCreated = 3,
    colModified = 4,
    colLockedBy = 5,
    colUniqueId = 6,
  };
  // The images of the first column, from the dashboard image list.
  enum EItemImage : int { imgFolder = 0, imgFile = 1, imgLockedFile = 2 };

  // The view model is borrowed; it must outlive the dialog.
  TTessarinFileDlg(vcl::TComponent* AOwner, presenters::ITessarinFileDialogViewModel* viewModel);
  ~TTessarinFileDlg() override;

  // IFileDialog.
  bool HasSingleSelection() override;
  std::u16string GetSelectedItemId() override;
  std::u16string GetFileNameText() override;
  void SetTitle(const std::u16string& title) override;
  void SetCommitButtonText(const std::u16string& text) override;
  void CloseDialog() override;
  void ShowFolderContents(const presenters::FolderItemList& items) override;
  void ShowNavigationStack(const presenters::NavigationStack& stack) override;
  // IMessageUIHandler: the program's message box with the caption.
  presenters::EDialogAnswer ShowMessage(const char16_t* caption, const char16_t* message,
                                        presenters::EMessageButtons buttons) override;

  // The sort property of a column and the column of a property; out of range gives name.
  static presenters::EFolderItemProperty PropertyOfColumn(int column);
  static int ColumnOfProperty(int property);

  // The breadcrumb labels, the root first; the ">" separators are not among them.
  const std::vector<vcl::TLabel*>& BreadCrumbs() const { return m_crumbs; }

  vcl::TPanel* pnlBreadCrumbs;
  vcl::TButton* btnDirectoryUp;
  vcl::TNextGrid* gvFiles;
  vcl::TNxImageColumn* gcImage;
  vcl::TNxTextColumn* gcName;
  vcl::TNxTextColumn* gcSize;
  vcl::TNxTextColumn* gcCreatedDate;
  vcl::TNxTextColumn* gcModifiedDate;
  vcl::TNxTextColumn* gcLockedBy;
  vcl::TNxTextColumn* gcUniqueId;
  vcl::TLabel* lblFileName;
  vcl::TEdit* ebFileName;
  vcl::TPanel* pnlBottom;
  vcl::TPaintBox* pbGripper;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TPopupMenu* pmColumns;
  vcl::TMenuItem* miName;
  vcl::TMenuItem* miFileSize;
  vcl::TMenuItem* miDateCreated;
  vcl::TMenuItem* miDateModified;
  vcl::TMenuItem* miLockedBy;

 private:
  void BuildGrid();
  void BuildColumnMenu();
  void LoadSettings();
  void SaveSettings();
  void ClearBreadCrumbs();
  vcl::TLabel* AddCrumbLabel(const std::u16string& caption, int left, int width);
  void OnCrumbClick(vcl::TObject* Sender);
  void OnRowSelected(int row);
  void OnFileNameChange();
  void OnGridDblClick();
  void OnColumnsPopup();
  void Commit();
  vcl::TNxCustomColumn* SortedColumn() const;

  presenters::ITessarinFileDialogViewModel* m_viewModel;  // not owned
  std::vector<vcl::TLabel*> m_crumbs;                     // owned by the form, freed as the stack changes
  std::vector<vcl::TLabel*> m_separators;                 // likewise
  std::vector<vcl::TLabel*> m_retired;                    // hidden, freed at a later rebuild
  vcl::TPoint m_lastMouseDown;
  bool m_eventsDetached = false;
  bool m_inCrumbClick = false;
};
