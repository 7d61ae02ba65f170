#pragma once
// The conditional formats of one form control: an ordered list of conditions, each with
// the formatting the control takes while it holds (the first that holds wins). The dialog
// edits its own copy of the list; a row's edits are stored when another row is chosen, a
// button is used or OK is pressed. OK checks every condition with the form's validator.
// Created for one use and shown modally; user-interface thread only.

#include <string>

#include "core/forms/FormCondFormatProxy.h"
#include "lv/viewbase/FormatPages.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

// Whether the option to overwrite the formula result is offered (formula controls only).
enum class EOverwriteOption { kHidden, kShown };

class TConditionalFormatDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2145;
  static constexpr int kOverwriteTextLimit = 30;

  // New conditions start with `controlName` as their text.
  TConditionalFormatDialog(vcl::TComponent* AOwner, EOverwriteOption overwrite, const std::u16string& controlName);
  ~TConditionalFormatDialog() override;

  void SetCondFormats(const CFormCondFormatProxy& formats) { FFormats = formats; }
  const CFormCondFormatProxy& GetCondFormats() const { return FFormats; }
  // The form whose fields the conditions name; borrowed, may be null.
  void SetFormDocument(CFormDocument* form) { FForm = form; }

  vcl::TListView* lvConditions;
  vcl::TButton* btnAdd;
  vcl::TButton* btnUp;
  vcl::TButton* btnDown;
  vcl::TButton* btnDelete;
  vcl::TEdit* ebCondition;
  vcl::TButton* btnFormula;
  vcl::TLabel* lblFormat;
  TColorDropDown bgColor;
  TColorDropDown fontColor;
  vcl::TCheckBox* xbBold;
  vcl::TCheckBox* xbItalic;
  vcl::TCheckBox* xbUnderline;
  vcl::TCheckBox* xbStrikeThrough;
  vcl::TCheckBox* xbOverwrite;
  vcl::TEdit* ebOverwriteText;
  vcl::TLabel* lblConditionsNote;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildList();
  void BuildEditors();
  TColorDropDown BuildColor(const char16_t* kind, const char16_t* caption, int left, int top);
  void BuildButtons();

  void FillList(int index);
  void ShowCondition(const CFormCondFormatCore& condition);
  void StoreCondition(CFormCondFormatCore& condition) const;
  void StoreSelected();
  void UpdateControls();
  int SelectedIndex() const;
  bool ValidateConditions();
  void Refuse(int index, const std::u16string& message);

  void OnShowDlg(vcl::TObject* Sender);
  void OnLvSelectItem(vcl::TObject* Sender, vcl::TListItem* Item, bool Selected);
  void OnConditionChange(vcl::TObject* Sender);
  void OnClickAdd(vcl::TObject* Sender);
  void OnMove(int step);
  void OnClickDelete(vcl::TObject* Sender);
  void OnFormulaBtnClick(vcl::TObject* Sender);
  void OnClickOk(vcl::TObject* Sender);

  CFormCondFormatProxy FFormats;
  EOverwriteOption FOverwrite;
  std::u16string FControlName;
  std::u16string FPlaceholder;
  CFormDocument* FForm = nullptr;  // not owned
};
