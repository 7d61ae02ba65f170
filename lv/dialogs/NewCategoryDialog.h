#pragma once
// The category dialog: creates a user category of the open project's global data, or
// renames one, changes its Category ID or deletes it with all its data. The caller
// constructs it, optionally calls SetCategory, shows it modally and on OK reads GetName
// (empty: the category was deleted) and GetCategoryType.
//
// Nothing is written before OK or a confirmed Delete. A refused input shows an error
// balloon at its control and keeps the dialog open. Without a project or data document,
// OK and Delete close without writing. User-interface thread only.

#include <string>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CCatalogItem;
class CDataStore;

// The kinds SetCategory preselects.
enum ECategoryKind : int { ckKeep = -1, ckMultipleEntry = 1, ckSingleValue = 2 };

class TNewCategoryDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2901;
  static constexpr int kEditNarrowing = 50;

  explicit TNewCategoryDialog(vcl::TComponent* AOwner);

  // Edits the category of that type when the project has one (null counts as empty),
  // preselects the kind and hides the kind choice in any case.
  void SetCategory(const char16_t* categoryType, int kind);
  std::u16string GetName() const { return ebName->Text(); }
  // "_" followed by the Category ID.
  std::u16string GetCategoryType() const { return u"_" + ebCodeName->Text(); }
  CCatalogItem* Category() const { return FCategory; }

  vcl::TPanel* pnlData;
  vcl::TEdit* ebName;
  vcl::TPanel* pnlAdvancedCollapsed;
  vcl::TImage* imgExpandAdvanced;
  vcl::TPanel* pnlAdvancedExpanded;
  vcl::TGroupBox* gbAdvanced;
  vcl::TImage* imgMinus;
  vcl::TEdit* ebCodeName;
  vcl::TPanel* pnlCodeNameHint;
  vcl::TPanel* pnlSelectType;
  vcl::TImage* imgList;
  vcl::TImage* imgSingleValue;
  vcl::TRadioButton* rbList;
  vcl::TRadioButton* rbSingleValue;
  vcl::TLabel* lblListType;
  vcl::TLabel* lblSingleType;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnCreate;
  vcl::TButton* btnCancel;
  vcl::TButton* btnDelete;

  void OnFieldChange(vcl::TObject* Sender);
  void OnAdvancedClick(vcl::TObject* Sender);
  void OnChooseList(vcl::TObject* Sender);
  void OnChooseSingle(vcl::TObject* Sender);
  void OnListLabelClick(vcl::TObject* Sender);
  void OnSingleLabelClick(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnDeleteClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  void BuildDataAndAdvanced();
  void BuildSelectType();
  void BuildButtons();
  void ApplyLayout();
  void Expand();
  bool ValidateInput(CDataStore& store);
  bool ValidateCategoryId(CDataStore& store, bool nameClash);
  bool Refuse(unsigned int message, vcl::TControl* control, bool expand);
  void WriteNew();
  void WriteEdited(class CCustomDefUpdateDetails& details);

  CCatalogItem* FCategory = nullptr;  // not owned
};
