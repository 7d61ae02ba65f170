#pragma once
// The formula editor: the one dialog in which a formula is written, for a formula control,
// a conditional format's condition or a calculated custom data field. It offers the
// function catalogue by category with a description and the syntax of the chosen
// function, buttons for digits and operators, and the variables of its caller's provider
// (the form's controls as a flat list, or the global data's properties by item). Inserting
// a function selects its first argument placeholder; each later insertion selects the
// next. On OK the formula is checked with the caller's validator host and kept in the
// form the user wrote it. Created for one use and shown modally; user-interface thread.

#include <deque>
#include <memory>
#include <string>

#include "lv/formdialogs/FormulaCatalogue.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

class IFormulaDlgVariableProvider;
class IFormulaValidatorHost;

// What the formula's variables are: the form's controls or the global data's fields.
enum EFormulaMode : int { kFormControlFormula = 0, kGlobalDataFormula = 1 };

class TFormulaDialog : public vcl::TForm {
 public:
  static constexpr int kMinWidth = 700, kMinHeight = 485;
  static constexpr int kControlsHelpContext = 2118, kFieldsHelpContext = 2907, kDataSourceHelpContext = 2163;

  // The host and the provider are borrowed and may be null; they outlive the dialog.
  TFormulaDialog(vcl::TComponent* AOwner, IFormulaValidatorHost* host, IFormulaDlgVariableProvider* variables,
                 int mode);
  ~TFormulaDialog() override;

  void SetFormula(const std::u16string& text);
  void SetDataSourceButtonVisible(bool visible) { FDataSourceButton = visible; }
  void SetRepeatItemType(const std::u16string& type) { FRepeatItemType = type; }
  // The accepted formula in the user's form; empty until OK accepts one.
  const std::u16string& GetFormula() const { return FResult; }
  // A help request (F1) goes ahead only where the edition offers help.
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPanel* pnlButtons;
  vcl::TPaintBox* pbGripper;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TLabel* lblField;
  vcl::TListView* lvControls;
  vcl::TTreeView* tvFields;
  vcl::TButton* btnSelectField;
  vcl::TButton* btnSelectGlobalData;
  vcl::TLabel* lblFormula;
  vcl::TRichEdit* mleFormula;
  vcl::TLabel* lblFunctions;
  vcl::TComboBox* cbCategory;
  vcl::TListView* lvFunctions;
  vcl::TMemo* mleDescOutput;
  vcl::TLabel* lblFormulaPreview;
  vcl::TButton* btnSelectFunction;
  vcl::TButton* btnDecimal;

 private:
  void BuildVariables();
  void BuildFormula();
  void BuildOperators();
  void BuildFunctions();
  void BuildButtons();
  void FillVariables();

  void OnShowDlg(vcl::TObject* Sender);
  void OnDlgResize(vcl::TObject* Sender);
  void OnCategoryChange(vcl::TObject* Sender);
  void OnFunctionChange(vcl::TObject* Sender);
  void OnSelectFunction(vcl::TObject* Sender);
  void OnSelectCtrlClick(vcl::TObject* Sender);
  void OnClickOperator(vcl::TObject* Sender);
  void OnSelectGlobalDataClick(vcl::TObject* Sender);
  void OnFormulaKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnOKClick(vcl::TObject* Sender);

  // The selected function's catalogue entry, or null.
  const FormulaData* SelectedFunction() const;
  // The entry's name and argument list with the locale's argument separator.
  static std::u16string SyntaxText(const FormulaData& entry);
  // Replaces the formula's selection (the caret when none) and focuses the formula.
  void InsertText(const std::u16string& text);
  // Selects the next pending placeholder where it first occurs in the formula.
  void SelectNextPlaceholder();

  IFormulaValidatorHost* FHost;             // not owned
  IFormulaDlgVariableProvider* FVariables;  // not owned
  int FMode;
  std::u16string FOutputName;
  std::u16string FResult;
  std::deque<std::u16string> FPlaceholders;
  bool FDataSourceButton = false;
  std::u16string FRepeatItemType;
  // The text each variable inserts, by list item or tree node (Data points into it).
  std::deque<std::u16string> FInsertedTexts;
};
