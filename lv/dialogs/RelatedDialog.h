#pragma once
// Adds or edits a related document of the project: a named link to a file or a web page,
// kept as a link or as a copy stored inside the project. The copy of a web page (or HTML
// file) is a web archive written by the MHT writer; its bytes pass through a new file of
// the private temporary folder, made with O_EXCL and removed on every path.
//
// "&Web Page..." shows the instructions and opens the desktop's browser; when the program
// is activated again, the address is taken from the clipboard if that holds exactly one
// http or https address, and the display name is proposed from it. Refused input (an empty name, a missing file to
// store) keeps the dialog open with the user's input. User-interface thread only.

#include <string>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CRelatedDocument;

// Whether the dialog may change the document.
enum class ERelatedEditing { ReadOnly, Editable };
// Where the focus goes when the dialog shows.
enum class ERelatedFocus { Name, Link };

class TRelatedDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1101, kLinkHelpTopic = 1102;

  explicit TRelatedDialog(vcl::TComponent* AOwner);

  // The document (not owned; may be null) is shown and, on OK, changed.
  void SetDocument(CRelatedDocument* document, ERelatedEditing editing, ERelatedFocus focus);

  vcl::TEdit* ebDisplay;
  vcl::TEdit* ebRelatedDocument;
  vcl::TButton* btnFile;
  vcl::TButton* btnWebPage;
  vcl::TPanel* pnlOptions;
  vcl::TRadioButton* rbSaveInside;
  vcl::TRadioButton* rbLinkToDocument;
  vcl::TLabel* lblLearnMore;
  vcl::TButton *btnOk, *btnCancel, *btnHelp;
  vcl::TOpenDialog* dlgOpen;
  vcl::TTimer* tmUpdate;
  vcl::TApplicationEvents* aeEvents;

  void OnFileClick(vcl::TObject* Sender);
  void OnWebPageClick(vcl::TObject* Sender);
  void OnApplicationActivate(vcl::TObject* Sender);
  void OnLinkChange(vcl::TObject* Sender);
  void OnTimer(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);

 private:
  void BuildButtons();
  void ProposeDisplayName(const std::u16string& text);
  void UpdateSaveOptions(const std::u16string& link);
  bool Accept();
  bool StoreCopy(const std::u16string& link);
  bool StoreWebArchive(const std::u16string& link);
  void MakeNameUnique(const std::u16string& name);

  CRelatedDocument* m_document = nullptr;  // not owned
  bool m_editable = false;
  bool m_waitingForBrowser = false;
  std::u16string m_shownLink;
  bool m_focusLink = false;
};
