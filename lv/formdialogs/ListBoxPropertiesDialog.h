#pragma once
// The properties of a choice control of a form: a list box, a drop-down list or an option
// group. The user names it and either types its items (display name, value, default
// mark) with their data type, or binds it to a global-data property; an option group also
// gets its layout. For a new control the form view takes the markup from GetListHtml
// after OK; for an existing one OK replaces the element. Created for one use and shown
// modally; user-interface thread only.

#include <memory>
#include <string>

#include "core/document/Style.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormListBoxProxy.h"
#include "lv/formdialogs/ControlPropertiesDialog.h"
#include "lv/formdialogs/DataSharingPanel.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TListBoxPropertiesDialog : public CControlPropertiesDialog {
 public:
  static constexpr int kListHelpContext = 2123, kDropDownHelpContext = 2114;
  static constexpr int kOptionGeneralHelpContext = 2141, kOptionLayoutHelpContext = 2144;
  static constexpr int kNameLimit = 30;
  // Posted to the dialog to reopen the input row in a column (wParam: EReopen).
  static constexpr UINT kReopenInputMessage = 4125;
  enum EReopen : int { kReopenDisplay = 1, kReopenValue = 2 };
  // The columns of gvListItems.
  enum EColumn : int { kColChoice = 0, kColValue = 1, kColSelected = 2 };

  explicit TListBoxPropertiesDialog(vcl::TComponent* AOwner);
  ~TListBoxPropertiesDialog() override;

  // The kind of a new control; an option group starts without a border.
  void SetListType(CFormListBoxProxy::EListTypeControl kind);
  CFormListBoxProxy::EListTypeControl ListType() const { return FKind; }
  // The proposed name of a new control.
  void SetControlName(const std::u16string& name) { ebName->SetText(name); }
  void SetControlWidth(const std::u16string& width) { FWidth = width; }
  // The control's whole markup as the dialog shows it.
  std::u16string GetListHtml();
  // cbDataType's choice, or with a data source the bound property's type.
  EFormCtrlDataType DataType() const;
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);
  void Dispatch(vcl::TMessage& Message) override;

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TTabSheet* tsLayout;
  vcl::TEdit* ebName;
  vcl::TComboBox* cbDataType;
  vcl::TNextGrid* gvListItems;
  vcl::TBitBtn* btnSelectUp;
  vcl::TBitBtn* btnSelectDown;
  vcl::TBitBtn* btnSelectRemove;
  vcl::TRadioButton* rbOptionStack;
  vcl::TRadioButton* rbOptionFlow;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

  // Runs the enabling of the move and delete buttons (the dialog's idle handler).
  void OnIdle(vcl::TObject* Sender, bool& Done);

 private:
  void BuildGeneral();
  void BuildGrid(vcl::TWinControl* parent);
  void BuildLayout();
  void BuildButtons();
  void LoadFromElement() override;
  void LoadOptions();
  void LoadOptionButtons();
  void AddItemRow(const std::u16string& display, const std::u16string& value, bool selected);
  std::u16string ShownValue(const std::u16string& stored) const;
  std::u16string StoredValue(const std::u16string& shown) const;
  void AddItems(CFormListBoxProxy& proxy) const;
  // A value as a numeric data type takes it: kept, rounded or cleared.
  std::u16string NormalizeValue(const std::u16string& value) const;
  bool DisplayTaken(const std::u16string& display, int exceptRow) const;
  bool ValueFitsType(const std::u16string& value) const;
  void ReopenInput(EColumn column);
  void PostReopen(EReopen column);
  void MoveSelection(int step);
  // The first and last selected rows when they form one unbroken block.
  bool SelectedBlock(int& first, int& last) const;

  void OnDlgShow(vcl::TObject* Sender);
  void OnOKClick(vcl::TObject* Sender);
  void OnDataTypeChange(vcl::TObject* Sender);
  void OnGridViewInputAccept(vcl::TObject* Sender, bool& Accept);
  void OnGridViewInputAdded(vcl::TObject* Sender);
  void OnGridViewEditAccept(vcl::TObject* Sender, int ACol, int ARow, std::u16string& Value, bool& Accept);
  void OnGridViewChange(vcl::TObject* Sender, int ACol, int ARow);
  void OnGridViewCellEditorKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnGridEnter(vcl::TObject* Sender);
  void OnSelectRemoveClick(vcl::TObject* Sender);

  CFormListBoxProxy::EListTypeControl FKind = CFormListBoxProxy::eListBox;
  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
  bool FEnterPressed = false;                // the input row's editor saw Enter
  vcl::TApplicationEvents* FIdle = nullptr;  // owned by the dialog
};
