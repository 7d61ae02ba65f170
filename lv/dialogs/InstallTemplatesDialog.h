#pragma once
// "Install Templates": copies the template files (".lvt") that the user picks into the
// personal or the workgroup template folder. The dialog stays open while files remain in
// its list and closes by itself once the list is empty. A file that cannot be copied (the
// target exists without overwrite, the source is missing, a write fails) stays listed and
// its error shows in a balloon at the Install button; the others are still installed.
//
// A template installed into a workgroup folder on the network is also copied, best
// effort, into the user's cache of workgroup templates. User-interface thread only.

#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TInstallTemplatesDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2701;

  explicit TInstallTemplatesDialog(vcl::TComponent* AOwner);

  void OnBrowseClick(vcl::TObject* Sender);
  void OnInstallClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  // The files the browse dialog chose, as its OK hands them on: each listed, all selected.
  void AddFiles(const std::vector<std::u16string>& files);
  // The folder the choice names ("" for a workgroup folder that is not configured).
  std::u16string TargetFolder() const;

  vcl::TLabel* lblInstallTemplatesIntro;
  vcl::TLabel* lblSelectedFiles;
  vcl::TListView* lvInstallTemplatesFileList;
  vcl::TButton* btnBrowseLocalFiles;
  vcl::TButton* btnBrowseWebFiles;
  vcl::TLabel* lblChooseFolder;
  vcl::TComboBox* cbInstallToLocation;
  vcl::TCheckBox* xbOverwriteExistingTemplates;
  vcl::TPanel* pnlButtons;
  vcl::TPaintBox* pbGripper;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnInstallTemplates;
  vcl::TButton* btnClose;
  vcl::TOpenDialog* dlgInstallLocalTemplates;

 private:
  void UpdateInstallButton();
  // Copies one file into the folder; the error line when it failed, else empty.
  std::u16string Install(const std::u16string& source, const std::u16string& folder, bool networkWorkgroup) const;
};
