#pragma once
// The properties of a data table of a form: its name and, separately for the repeating
// rows and the repeating column, whether they take their records from global data, from
// which item type, in which mode and with which filter. OK rewrites the table's start tag
// in the page, keeping its content, as one undo step; the caller then runs the binding
// check over the new table. Created for one use and shown modally; user-interface thread
// only.

#include <string>

#include "lv/formdialogs/HtmlElementProperties.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TDataTablePropertiesDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2156, kNameLimit = 30;
  enum EDirection : int { kRows = 0, kColumn = 1 };
  enum ESharing : int { kNoSharing = 0, kApplySharing = 1 };

  explicit TDataTablePropertiesDialog(vcl::TComponent* AOwner);
  ~TDataTablePropertiesDialog() override;

  void SetFormDocument(CFormDocument* form) { FForm = form; }
  // The table to edit and the view's form document (may be null); loads the controls.
  void Initialize(IHTMLElement* table, CFormDocument* form);
  // The working copy of the table's sharing settings, which the data-source dialog writes.
  CHtmlElementProperties& Properties() { return FMap; }
  // The table's new outer markup as the dialog shows it now.
  std::u16string ComposeTableHtml() const;
  void UpdateControls();
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TEdit* ebName;
  vcl::TComboBox* cbDataShareRow;
  vcl::TButton* btnDataSourceRow;
  vcl::TEdit* ebSourceNameRow;
  vcl::TComboBox* cbDataShareCol;
  vcl::TButton* btnDataSourceCol;
  vcl::TEdit* ebSourceNameCol;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  struct CDirectionNames {
    const char16_t *source, *mode, *filter, *manual;
  };
  static const CDirectionNames& Names(EDirection direction);
  void BuildControls();
  void BuildDirection(EDirection direction, int top);
  // Keeps the stored source of a direction only when it names an item type of the project.
  std::u16string KeepCatalogSource(EDirection direction);
  bool IsCatalogDataSource(const std::u16string& path) const;
  bool ValidateName();
  bool CheckSource(EDirection direction);
  void AppendDirection(std::u16string& html, EDirection direction) const;
  vcl::TComboBox* Choice(EDirection direction) const { return direction == kRows ? cbDataShareRow : cbDataShareCol; }

  void OnShowDlg(vcl::TObject* Sender);
  void OnDataSourceClick(vcl::TObject* Sender);
  void OnOKClick(vcl::TObject* Sender);

  platform::ComPtr<IHTMLElement> FTable;
  CFormDocument* FForm = nullptr;  // not owned
  CHtmlElementProperties FMap;
  std::u16string FOldName;
  std::u16string FOldSource[2];
  bool FHasRepeatCol = false;
};
