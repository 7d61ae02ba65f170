#pragma once
// "Header/Footer": the text of a custom page header or footer as three formatted
// sections, left, centre and right, into which the user types, formats and inserts field
// codes ("&[page]", "&[date]", ...). The text is "&[l]" + left RTF + "&[c]" + centre RTF
// + "&[r]" + right RTF; the page producer fills in the field codes when it prints.
//
// Callers set the caption ("Header" or "Footer"), then SetText, show the dialog modally
// and read GetText after OK. User-interface thread only.

#include <string>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

class THeaderFooterDialog : public vcl::TForm {
 public:
  static constexpr int kHeaderHelpContext = 1621;
  static constexpr int kFooterHelpContext = 1622;

  explicit THeaderFooterDialog(vcl::TComponent* AOwner);

  // After the caption: picks the help context by it and loads the three sections.
  void SetText(const std::u16string& text);
  // The composed text; empty until OK.
  const std::u16string& GetText() const { return m_text; }

  void OnOkClick(vcl::TObject* Sender);
  // Inserts the sender's field code at the section that last had the focus.
  void OnFieldClick(vcl::TObject* Sender);
  void OnFontClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);
  vcl::TRichEdit* LastSection() const { return m_lastSection; }

  vcl::TLabel* lblInstructions;
  vcl::TLabel* lblLeft;
  vcl::TLabel* lblCenter;
  vcl::TLabel* lblRight;
  vcl::TRichEdit* reLeft;
  vcl::TRichEdit* reCenter;
  vcl::TRichEdit* reRight;
  vcl::TButton* btnTntFont;
  vcl::TButton* btnTntPageNumber;
  vcl::TButton* btnTntNumPages;
  vcl::TButton* btnTntDate;
  vcl::TButton* btnTntTime;
  vcl::TButton* btnTntProjectName;
  vcl::TButton* btnTntToolName;
  vcl::TButton* btnTntName;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TBitBtn* btnHelp;

 private:
  void BuildSections();
  void BuildFieldButtons();
  // The section keeps its own alignment after any change, caret and selection kept.
  void Realign(vcl::TRichEdit& section);

  std::u16string m_text;
  bool m_realigning = false;
  vcl::TRichEdit* m_lastSection = nullptr;  // not owned; one of the three sections
};
