#pragma once
// The dialog of the form view's insert-data-table command: the new table's name, its
// number of columns and, if wanted, a data source for its rows. OK checks the name
// against the data tables of the form and builds the whole markup of the table (a
// header, a repeating body row of text boxes and a footer) with its element id; the form
// view inserts it. Touches neither the page nor the form document. Created for one use
// and shown modally; user-interface thread only.

#include <string>

#include "lv/formdialogs/HtmlElementProperties.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TInsertDataTableDlg : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2107;
  // The columns a new table may have, and the widths they get.
  static constexpr int kMinColumns = 1, kMaxColumns = 60;
  static constexpr int kColumnWidth = 120, kMinColumnWidth = 20, kRowHeight = 20;
  static constexpr const char16_t* kTempControlName = u"__TempControlID__";
  enum ESharing : int { kNoSharing = 0, kApplySharing = 1 };

  TInsertDataTableDlg(vcl::TComponent* AOwner, CFormDocument* form);
  ~TInsertDataTableDlg() override;

  void SetAvailableWidth(int width) { FAvailableWidth = width; }
  void SetTableName(const std::u16string& name) { ebName->SetText(name); }
  // The form's XML without data (UTF-8), read only for the names of its data tables.
  void SetFormXml(std::string xml) { FFormXml = std::move(xml); }
  const std::u16string& GetTableHtml() const { return FTableHtml; }
  const std::u16string& GetTableId() const { return FTableId; }
  // The map the data-source dialog writes the row source, filter and mode into.
  CHtmlElementProperties& Properties() { return FMap; }
  // The number of columns the table gets: the spin edit's text held to its range (one for
  // a text that is no number).
  int ColumnCount() const;
  // Each column's width for `columns` columns in the available width.
  int ColumnWidth(int columns) const;
  void UpdateDataSourceDisplay();
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TEdit* ebName;
  vcl::TSpinEdit* seNumCols;
  vcl::TComboBox* cbDataSharing;
  vcl::TButton* btnDataSource;
  vcl::TEdit* ebSourceName;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildControls();
  bool ValidateTableName();
  std::u16string BuildTableHtml(int columns);
  void AppendSection(std::u16string& html, const char16_t* section, int columns) const;

  void OnDataSourceClick(vcl::TObject* Sender);
  void OnOKClick(vcl::TObject* Sender);

  CFormDocument* FForm;  // not owned, may be null
  int FAvailableWidth = 0;
  std::string FFormXml;
  CHtmlElementProperties FMap;
  std::u16string FTableId;
  std::u16string FTableHtml;
};
