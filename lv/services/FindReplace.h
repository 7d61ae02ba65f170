#pragma once
// One find and replace dialog for every view. The service runs the modal dialog for the
// active view's find/replace sink and remembers the last search (text, whole word, case,
// direction) between runs; the dialog searches through the sink, and the view decides what
// a match is, selects it and replaces it.
//
// A pass over the content ends with a message that says whether anything was found and
// whether the search stayed in the selection; the next search starts a new pass. The sink
// makes its search context at the first idle moment after the dialog shows, and the service
// ends it after the dialog closed, whatever happened between. User-interface thread only.

#include <memory>
#include <optional>
#include <string>

#include "lv/viewbase/ServiceInterfaces.h"
#include "platform/vcl/Dialogs.h"

class TFormIdle;
namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TRadioGroup;
}  // namespace vcl

enum EFindMode : int { fmFind = 0, fmReplace = 1 };

// "N replacements were made." and its forms for one and none.
std::u16string ReplacementsMadeMessage(int count);

class TFindAndReplaceDialog : public vcl::TTntForm {
 public:
  static constexpr int kFindHelpContext = 1605, kReplaceHelpContext = 1606;

  TFindAndReplaceDialog(vcl::TComponent* owner, IFindReplaceDialogViewModel* viewModel);
  void Setup(IFindReplaceEvents* sink, int mode, bool replaceAllowed);
  void* GetContext() const { return m_context; }
  int Mode() const { return m_mode; }

  void OnFindChange(vcl::TObject* sender);
  void OnReplaceChange(vcl::TObject* sender);
  void OnFindNextClick(vcl::TObject* sender);
  void OnReplaceClick(vcl::TObject* sender);
  void OnReplaceAllClick(vcl::TObject* sender);
  void OnIdle(vcl::TObject* sender);
  void OnFormShow(vcl::TObject* sender);
  void OnFormKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  // Form components, owned by the form.
  vcl::TLabel* lblFindWhat = nullptr;
  vcl::TEdit* ebFindWhat = nullptr;
  vcl::TLabel* lblReplaceWith = nullptr;
  vcl::TEdit* ebReplaceWith = nullptr;
  vcl::TButton* btnFindNext = nullptr;
  vcl::TButton* btnReplace = nullptr;
  vcl::TButton* btnReplaceAll = nullptr;
  vcl::TButton* btnClose = nullptr;
  vcl::TRadioGroup* gbDirection = nullptr;
  vcl::TCheckBox* xbMatchWholeWordOnly = nullptr;
  vcl::TCheckBox* xbMatchCase = nullptr;
  vcl::TButton* btnHelp = nullptr;
  TFormIdle* fiIdle = nullptr;

 private:
  void BuildControls();
  void SetMode(int mode);
  void BeginSearch();
  void TakeOptions();
  // The message of a pass's end; after a Replace All it also says how many were replaced.
  void EndOfPass(std::optional<int> replaced = std::nullopt);
  bool SupportsReplace() const;

  IFindReplaceDialogViewModel* m_viewModel;  // not owned
  IFindReplaceEvents* m_sink = nullptr;      // not owned
  void* m_context = nullptr;
  FINDREPLACEINFO m_options{};
  std::u16string m_selection;
  int m_mode = fmFind;
  bool m_replaceAllowed = true;
  bool m_found = false;
  bool m_searching = false;
  bool m_inEndMessage = false;
  bool m_showPending = false;
  bool m_helpAvailable = false;
};

class CFindReplaceService : public IFindReplaceService {
 public:
  bool IsAvailable() override { return true; }
  void ShowDialog(IFindReplaceEvents* sink, int mode) override;
  void SetDialogViewModel(IFindReplaceDialogViewModel* viewModel) override { m_viewModel = viewModel; }

 private:
  std::u16string m_findText;
  bool m_wholeWord = false;
  bool m_matchCase = false;
  int m_direction = 1;                                 // 1 down, 0 up
  IFindReplaceDialogViewModel* m_viewModel = nullptr;  // not owned
};
