#pragma once
// The custom field dialog: adds a field to a catalog type of the open project (a user
// category or a built-in type), or edits or deletes one. The caller constructs it, calls
// Setup once, shows it modally and on OK reads GetDisplayName (empty: the field was
// deleted) and GetPropertyName (the field's key).
//
// Nothing is written before OK or a confirmed Delete. A refused input shows a balloon at
// its control, gives it the focus and keeps the dialog open. OK writes the property into
// the catalog of the project's data document and has the data document bring every data
// item of the type in line (CDataDocument::UpdateCustomDataItems); without a project,
// data document, data store or catalog item, OK and Delete close without writing.
//
// The List type's panel (its grid of display names, values and the default mark) is in
// NewFieldListValues.cpp. The Formula type's button opens the formula editor over the
// global data, which fills the memo on OK; a formula's variables are shown by their
// names and stored as data-source paths (CGlobalDataVariablesProvider).
// User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

class CCatalogItem;
class CCustomCatalogItem;
class CDataDocument;

// The field types of the type list, as the bits of Setup's mask.
enum EFieldTypeMask : std::uint8_t {
  ftmText = 0x01,
  ftmInteger = 0x02,
  ftmDecimal = 0x04,
  ftmDate = 0x08,
  ftmRichText = 0x10,
  ftmList = 0x20,
  ftmFormula = 0x40,
  ftmAll = 0x7F,
};

class TNewFieldDialog : public vcl::TForm {
 public:
  static constexpr int kHelpNewField = 2902, kHelpEditField = 2903;
  // The list grid's columns.
  static constexpr int kColName = 0, kColValue = 1, kColDefault = 2;
  static constexpr const char16_t* kBlankName = u"<Blank>";

  explicit TNewFieldDialog(vcl::TComponent* AOwner);

  // The catalog type, the property's Type flag and, for editing, the field's key (null
  // counts as empty), and the types offered. Editing needs the mask ftmAll.
  void Setup(const char16_t* catalogType, const char16_t* propertyType, const char16_t* fieldName,
             std::uint8_t typeMask);
  std::u16string GetDisplayName() const { return ebDisplayName->Text(); }
  // "_" followed by the Field ID; also remembered as the field's key.
  std::u16string GetPropertyName();

  // Main panel.
  vcl::TPanel* pnlMain;
  vcl::TComboBox* cbFieldType;
  vcl::TEdit* ebDisplayName;
  // Advanced area.
  vcl::TPanel* pnlAdvancedCollapsed;
  vcl::TImage* imgExpandAdvanced;
  vcl::TLabel* lblAdvanced;
  vcl::TPanel* pnlAdvancedExpanded;
  vcl::TGroupBox* gbAdvanced;
  vcl::TImage* imgMinus;
  vcl::TEdit* ebCodeName;
  vcl::TPanel* pnlCodeNameHint;
  vcl::TPanel* pnlText;
  vcl::TEdit* ebTextDefault;
  vcl::TPanel* pnlInteger;
  vcl::TEdit* ebIntegerDefault;
  vcl::TCheckBox* xbIntegerMin;
  vcl::TEdit* ebIntegerMin;
  vcl::TCheckBox* xbIntegerMax;
  vcl::TEdit* ebIntegerMax;
  vcl::TPanel* pnlDecimal;
  vcl::TEdit* ebDecimalDefault;
  vcl::TCheckBox* xbDecimalMin;
  vcl::TEdit* ebDecimalMin;
  vcl::TCheckBox* xbDecimalMax;
  vcl::TEdit* ebDecimalMax;
  vcl::TPanel* pnlDate;
  vcl::TDateTimePicker* dtpDateDefault;
  vcl::TPanel* pnlRichEdit;
  vcl::TMemo* mmRichEditDefault;
  // List panel.
  vcl::TPanel* pnlList;
  vcl::TComboBox* cbListDataType;
  vcl::TNextGrid* gvListValues;
  vcl::TBitBtn* btnMoveUp;
  vcl::TBitBtn* btnDelete;
  vcl::TBitBtn* btnMoveDown;
  vcl::TCheckBox* xbBlank;
  // Formula panel.
  vcl::TPanel* pnlFormula;
  vcl::TComboBox* cbFormulaDataType;
  vcl::TMemo* mmFormula;
  vcl::TButton* btnFormula;
  vcl::TRadioGroup* rgActivity;
  // Buttons.
  vcl::TPanel* pnlButtons;
  vcl::TPanel* pnlEditTypeWarning;
  vcl::TLabel* stEditTypeWarning;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnDeleteField;
  vcl::TBitBtn* btnHelp;

  void OnFieldTypeChange(vcl::TObject* Sender);
  void OnDisplayNameChange(vcl::TObject* Sender);
  void OnAdvancedClick(vcl::TObject* Sender);
  void OnIntegerMinClick(vcl::TObject* Sender);
  void OnIntegerMaxClick(vcl::TObject* Sender);
  void OnDecimalMinClick(vcl::TObject* Sender);
  void OnDecimalMaxClick(vcl::TObject* Sender);
  void OnIntegerKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnDecimalKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnMemoKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void OnFormulaDataTypeChange(vcl::TObject* Sender);
  void OnFormulaClick(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnDeleteClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  // The list panel (NewFieldListValues.cpp).
  void OnListDataTypeChange(vcl::TObject* Sender);
  void OnIncludeBlankClick(vcl::TObject* Sender);
  void OnGridMoveClick(vcl::TObject* Sender);
  void OnGridDeleteClick(vcl::TObject* Sender);
  void OnGridSelectCell(vcl::TObject* Sender, int ACol, int ARow);
  void OnGridInputSelected(vcl::TObject* Sender, int ACol);
  void OnGridInputAccept(vcl::TObject* Sender, bool& Accept);
  void OnGridInputAdded(vcl::TObject* Sender);
  void OnListValuesEditAccept(vcl::TObject* Sender, int ACol, int ARow, std::u16string& Value, bool& Accept);
  void OnGridBeforeEdit(vcl::TObject* Sender, int ACol, int ARow, bool& Accept);
  void OnGridChange(vcl::TObject* Sender, int ACol, int ARow);
  void OnListGridKeyPress(vcl::TObject* Sender, char16_t& Key);
  void EnsureDefaultRow();

  // What the list hands to OK: the (display name, value) pairs in row order, the default
  // row's index in decimal (empty without one) and the rows' loaded positions joined by
  // "," (-1 for a row added here).
  CListValues ListValuePairs() const;
  std::u16string ListDefaultIndex() const;
  std::u16string ListIndexMapping() const;

  int DataFormat() const { return FDataFormat; }
  int ControlType() const { return FControlType; }
  bool AdvancedExpanded() const { return FAdvancedExpanded; }

 private:
  // The values OK writes, all as text.
  struct FieldValues {
    std::u16string min, max, defaultValue, readOnly, formula, mapping;
    CListValues listValues;
  };
  enum class EFieldKind { Text, Integer, Decimal, Date, List, RichText, Formula, None };

  void BuildMainPanel();
  void BuildAdvancedArea();
  void BuildTypePanels();
  // The check box and edit of a minimum or maximum, filled in by the builder.
  struct BoundControls {
    vcl::TCheckBox*& box;
    vcl::TEdit*& edit;
  };
  void BuildBoundsRow(vcl::TPanel* panel, const std::u16string& name, const char16_t* caption, int top,
                      BoundControls bound);
  vcl::TPanel* BuildNumberPanel(const std::u16string& kind, vcl::TEdit*& defaultEdit, BoundControls min,
                                BoundControls max, const vcl::TKeyPressEvent& keys);
  vcl::TPanel* BuildDefaultPanel(const char16_t* name, int height);
  void BuildListPanel();
  void BuildFormulaPanel();
  void BuildButtons();
  vcl::TBitBtn* MakeGridButton(const char16_t* name, const char16_t* caption, int top, int tag);

  EFieldKind SelectedKind() const;
  vcl::TPanel* PanelOf(EFieldKind kind) const;
  void ApplyLayout();
  int ListDataFormat() const;
  int FormulaDataFormat() const;
  void ShowEditTypeWarning(bool lossless);
  void PlaceButtons();
  bool IsLosslessChange() const;
  void SelectType(int index);
  CCatalogItem* FindCatalogItem() const;
  void LoadField(CCatalogItem& item);
  void LoadSingleValue(CCatalogItem& item, const std::u16string& defaultValue);
  void LoadListValues(CCatalogItem& item);
  void LoadBounds(CCatalogItem& item, vcl::TCheckBox* minBox, vcl::TEdit* minEdit, vcl::TCheckBox* maxBox,
                  vcl::TEdit* maxEdit, bool raw);

  // Validation, in the order of its steps; each false ends it.
  bool ValidateInput(CCatalogItem& item);
  bool ValidateNameAndId();
  bool ValidateList();
  bool ValidateDate();
  bool ValidateInteger();
  bool ValidateDecimal();
  bool ValidateFormula();
  bool ValidateUniqueness(CCatalogItem& item);
  bool Refuse(unsigned int message, vcl::TControl* control, bool expand);
  bool RefuseFormatted(unsigned int message, vcl::TControl* control, const std::u16string& first,
                       const std::u16string& second);
  // The formula text without line breaks, trimmed.
  std::u16string StoredFormula() const;
  // The formula as the catalog keeps it: the user's references turned into stored ones,
  // then the user's numbers into raw ones; and the way back for showing a stored one.
  std::u16string FormulaToStore() const;
  std::u16string FormulaToShow(const std::u16string& stored) const;
  void Expand();

  FieldValues CollectValues() const;
  std::u16string CollectDefault() const;
  void WriteNewField(CCatalogItem& item, CDataDocument& dataDoc, const FieldValues& values);
  void WriteEditedField(CCatalogItem& item, CDataDocument& dataDoc, const FieldValues& values);

  // The list panel's parts.
  void ConvertListValues();
  void AddListRow(const std::u16string& name, const std::u16string& value, int loadedPosition);
  int LoadedPosition(int row) const;
  bool IsBlankRow(int row) const { return row == 0 && xbBlank->Checked(); }
  bool IsNumericList() const { return cbListDataType->ItemIndex() > 0; }
  void RefuseInput(unsigned int message, int column);
  void ReopenInput(int column);
  void SetBlankQuietly(bool checked);
  bool ListNameTaken(const std::u16string& name, int exceptRow) const;

  std::u16string FCatalogType;
  std::u16string FPropertyType;
  std::u16string FFieldName;
  int FDataFormat = 0;
  int FControlType = 0;
  int FInitialDataFormat = 0;
  int FInitialControlType = 0;
  bool FAdvancedExpanded = false;
};

// Runs the dialog modally for a new field (empty name) or the named one, every type
// offered; true when the user accepted it.
bool RunNewFieldDialog(vcl::TComponent* owner, const char16_t* catalogType, const char16_t* propertyType,
                       const std::u16string& fieldName);
