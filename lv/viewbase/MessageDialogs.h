#pragma once
// Three small modal dialogs: a long text (such as a page's source) to read, save as a text
// file or print; the notice that a file is locked by someone else, with the offer to open it
// read-only (OK); and the editor of the words the user added to the spelling dictionary (one
// word a line; a line's text up to its first blank is the word). Cancel or Escape leaves the
// words as they were. User-interface thread only.

#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"

namespace vcl {
class TButton;
class TLabel;
class TMemo;
class TPanel;
class TPrintDialog;
class TRichEdit;
class TSaveDialog;
}  // namespace vcl

class TErrorMessageDialog : public vcl::TTntForm {
 public:
  explicit TErrorMessageDialog(vcl::TComponent* owner);
  void SetText(const std::u16string& text);
  void OnSaveAsClick(vcl::TObject* sender);
  void OnPrintClick(vcl::TObject* sender);

  vcl::TPanel* tbTools = nullptr;
  vcl::TButton* btnSave = nullptr;
  vcl::TButton* btnPrint = nullptr;
  vcl::TRichEdit* reSource = nullptr;
  vcl::TButton* btnClose = nullptr;
  vcl::TSaveDialog* dlgSaveAs = nullptr;
  vcl::TPrintDialog* dlgPrint = nullptr;
};

class TFileInUseDialog : public vcl::TTntForm {
 public:
  explicit TFileInUseDialog(vcl::TComponent* owner);
  // An own message replaces the two lines about the file and who holds it; a caption
  // replaces the dialog's.
  void SetFileInfo(const std::u16string& fileName, const std::u16string& lockedBy, const std::u16string& caption,
                   const std::u16string& message);

  vcl::TLabel* lblFileLocked = nullptr;
  vcl::TLabel* lblOpenedBy = nullptr;
  vcl::TLabel* lblCustomMsg = nullptr;
  vcl::TLabel* lblReadOnlyMsg = nullptr;
  vcl::TButton* btnReadOnly = nullptr;
  vcl::TButton* btnCancel = nullptr;
};

class TDictionaryDialog : public vcl::TTntForm {
 public:
  explicit TDictionaryDialog(vcl::TComponent* owner);
  // The caller's word list (not owned), shown sorted; OK writes the memo's words into it.
  void SetDictionary(std::vector<std::u16string>* words);
  void OnOkClick(vcl::TObject* sender);
  void OnMemoKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);

  vcl::TLabel* lblWordList = nullptr;
  vcl::TMemo* mleWordList = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;

 private:
  std::vector<std::u16string>* m_words = nullptr;
};
