#pragma once
// The template property dialog: the name and description of one tool document, with who
// created it and when. The caller constructs it, calls Setup, shows it modally and frees
// it; the document is written only on an accepted OK. A blank name is refused through the
// missing-fields dialog, as is a coach location without a title. Read-only when not
// editable.
//
// The Coach page edits the document's custom coach, and shows only for a document that
// has one; a coach the page refuses to take keeps the dialog open. User-interface thread
// only.

#include <memory>
#include <string>

#include "lv/viewbase/DialogHelp.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CDocument;
class IServiceBroker;
class TCoachPage;
// Whether Setup leaves the form editable.
enum class EPropertyEditing { ReadOnly, Editable };

class TTemplatePropertyDialog : public vcl::TForm {
 public:
  static constexpr int kGeneralPage = 0, kCoachPage = 1;
  static constexpr int kMaxNameLength = 256;

  explicit TTemplatePropertyDialog(vcl::TComponent* AOwner);
  ~TTemplatePropertyDialog() override;

  // Borrows the document; page kCoachPage shows Coach first, any other General. The
  // broker is not used.
  void Setup(IServiceBroker* broker, CDocument* document, int page, EPropertyEditing editing);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TTabSheet* tsCoach;
  vcl::TEdit* ebName;
  vcl::TLabel* lblCreatedText;
  vcl::TLabel* lblCreatedByText;
  vcl::TMemo* mleDescription;
  TCoachPage* CoachPage;
  vcl::TPanel* pnlButtons;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;

  void OnFormShow(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnMemoKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  void BuildGeneral();
  void BuildButtons();
  bool RequiredFieldsMissing();

  CDocument* FDocument = nullptr;  // not owned
  bool FEditable = false;
  CDialogHelp FHelp;  // the help rule and the view model it holds
};
