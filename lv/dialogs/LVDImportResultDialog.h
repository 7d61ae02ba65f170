#pragma once
// The summary of an import of custom data definitions ("Custom Data Import Summary"):
// one section each for what was imported, what was not (a conflict, with the reason) and
// what was already in the project. Each section shows a line of counts and expands to
// list its items; a section without items is hidden. Only the width can be changed; the
// lists follow it. User-interface thread only.

#include <string>

#include "core/catalog/ImportLVDSummary.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TLVDImportResultDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2906;
  static constexpr int kClientWidth = 364, kMinWidth = 355, kFailureWidening = 80, kExpandedFailWidth = 600;
  static constexpr int kHeaderHeight = 26, kDetailsHeight = 170, kButtonsHeight = 45;

  // Borrows the summary for the construction only.
  TLVDImportResultDialog(vcl::TComponent* AOwner, const CImportLVDSummary& summary);

  // "2 categories and 1 field were imported successfully." and the like; empty when
  // nothing has the result.
  static std::u16string SummaryText(const CImportLVDSummary& summary, IImportLVDEventSink::EImportResult result);

  // One section: its header with the summary and the expand and collapse pictures, and
  // its details with the list.
  struct TSection {
    vcl::TPanel* header;
    vcl::TLabel* label;
    vcl::TImage* plus;
    vcl::TImage* minus;
    vcl::TPanel* details;
    vcl::TListView* list;
  };
  TSection success, fail, alreadyIn;
  vcl::TPanel* pnlButtons;
  vcl::TButton* btnShowDetails;
  vcl::TButton* btnClose;
  vcl::TPaintBox* pbGripper;

  void Expand(TSection& section);
  void Collapse(TSection& section);
  void OnFormResize(vcl::TObject* Sender);
  void OnFormKeyUp(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  TSection BuildSection(const char16_t* name, const char16_t* caption, int columns);
  void BuildButtons();
  void Fill(TSection& section, const CImportLVDSummary& summary, IImportLVDEventSink::EImportResult result);
  void Layout();
  void Widen(int pixels);
  void FitHeadings();

  int FInitialWidth = 0;
  int FFailNameWidth = 0, FFailReasonWidth = 0, FSuccessWidth = 0, FAlreadyInWidth = 0;
};
